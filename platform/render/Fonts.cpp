#include "platform/render/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/assets/ContentPaths.h"
#include "platform/engine/Debug.h"
#include "platform/render/LineBreaker.h"
#include "platform/render/Utf8.h"

namespace gd {
namespace {
// The system's full fonts: what the shipped cuts (content/fonts, made by tools/fonts/subset.py
// from these) lack, such as text typed at run time, falls back to them. They are opened only
// when a character asks for them.
constexpr const char* kLatinRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kLatinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

// Faces inside the Noto Sans CJK collections.
enum CjkVariant { Japanese = 0, Korean = 1, SimplifiedChinese = 2, kCjkVariants = 3 };

struct FaceFile {
    std::string path;
    long index = 0;
};

struct StyleFaces {
    int primary;
    int latin;
    std::array<int, kCjkVariants> cjk;
    // The system's faces behind the shipped ones (the same ids when nothing is shipped).
    int systemLatin;
    std::array<int, kCjkVariants> systemCjk;
};

std::vector<FaceFile>& FaceFiles() {
    static std::vector<FaceFile> files;
    return files;
}

int FaceId(const std::string& path, long index) {
    auto& files = FaceFiles();
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].path == path && files[i].index == index) return static_cast<int>(i);
    files.push_back({path, index});
    return static_cast<int>(files.size() - 1);
}

// One opening per face, whatever sizes it is used at: each opening holds its own FreeType tables
// (about 1 MB for a Noto CJK face), so opening one per size grew with every new size drawn. The
// size is switched on use (TTF_SetFontSize) and remembered, so a face used at one size in a row
// is not switched at all. Fonts are used from the main thread only; nothing here is locked.
struct OpenFace {
    TTF_Font* font = nullptr;
    int size = 0;
    bool failed = false;  // not retried: the file does not become openable while the game runs
};
std::map<int, OpenFace>& OpenFonts() {
    static std::map<int, OpenFace> fonts;
    return fonts;
}
// Line skip and ascent of a face at a size, so that laying out text at many sizes does not
// switch the faces' sizes back and forth.
struct LineMetrics {
    int lineSkip = 0;
    int ascent = 0;
    bool open = false;
};
std::map<std::pair<int, int>, LineMetrics>& MetricsCache() {
    static std::map<std::pair<int, int>, LineMetrics> cache;
    return cache;
}
std::unordered_map<unsigned long long, int>& KerningCache() {
    static std::unordered_map<unsigned long long, int> cache;
    return cache;
}
std::unordered_map<unsigned long long, bool>& ProvidedCache() {
    static std::unordered_map<unsigned long long, bool> cache;
    return cache;
}
std::unordered_map<unsigned long long, float>& AdvanceCache() {
    static std::unordered_map<unsigned long long, float> cache;
    return cache;
}

bool EnsureInit() {
    if (TTF_WasInit()) return true;
    // Constructed before the exit handler is registered, so it is still alive when that runs.
    OpenFonts();
    MetricsCache();
    KerningCache();
    ProvidedCache();
    AdvanceCache();
    static const bool closeAtExit = std::atexit([] {
                                        Fonts::CloseAll();
                                        TTF_Quit();
                                    }) == 0;
    (void)closeAtExit;
    if (TTF_Init() != 0) {
        static bool reported = false;
        if (!reported) Debug::LogError(std::string("TTF_Init failed: ") + TTF_GetError());
        reported = true;
        return false;
    }
    return true;
}

int ClampSize(int size) {
    return std::clamp(size, 1, 4095);
}

// The shipped cuts of one weight: content paths, then resolved to files.
struct ShippedFiles {
    std::string latin;
    std::array<std::string, kCjkVariants> cjk;
};
ShippedFiles ResolveShipped(bool bold) {
    static constexpr std::array<const char*, kCjkVariants> kVariant = {"JP", "KR", "SC"};
    const std::string weight = bold ? "Bold" : "Regular";
    auto find = [](const std::string& relative) {
        return ContentPaths::Resolve(relative).value_or(std::string());
    };
    ShippedFiles f;
    f.latin = find(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
    for (int v = 0; v < kCjkVariants; ++v)
        f.cjk[v] = find("fonts/NotoSansCJK-" + weight + "-" + kVariant[v] + ".otf");
    return f;
}

StyleFaces DefaultFaces(bool bold) {
    const ShippedFiles ours = ResolveShipped(bold);
    const char* latin = bold ? kLatinBold : kLatinRegular;
    const char* cjk = bold ? kCjkBold : kCjkRegular;
    StyleFaces f;
    f.systemLatin = FaceId(latin, 0);
    f.latin = ours.latin.empty() ? f.systemLatin : FaceId(ours.latin, 0);
    f.primary = f.latin;
    for (int v = 0; v < kCjkVariants; ++v) {
        f.systemCjk[v] = FaceId(cjk, v);
        f.cjk[v] = ours.cjk[v].empty() ? f.systemCjk[v] : FaceId(ours.cjk[v], 0);
    }
    return f;
}

StyleFaces FacesOf(const std::string& font) {
    const bool bold = font == "bold";
    // Looked up again only when the content folders change (tests and --content move them).
    static std::string authored, generated;
    static std::array<StyleFaces, 2> faces;
    if (authored != ContentPaths::authoredRoot() || generated != ContentPaths::generatedRoot() ||
        FaceFiles().empty()) {
        authored = ContentPaths::authoredRoot();
        generated = ContentPaths::generatedRoot();
        faces = {DefaultFaces(false), DefaultFaces(true)};
    }
    StyleFaces f = faces[bold ? 1 : 0];
    if (!font.empty() && font != "default" && !bold) f.primary = FaceId(font, 0);
    return f;
}

bool IsKana(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
           (c >= 0xFF66 && c <= 0xFF9F);
}
bool IsHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF);
}
// Characters Noto Sans CJK should draw even where the Latin face has a glyph of its own
// (full-width forms and CJK punctuation look wrong in a Latin face next to ideographs).
bool IsCjk(char32_t c) {
    return IsKana(c) || IsHangul(c) || (c >= 0x2E80 && c <= 0x2FDF) ||
           (c >= 0x3000 && c <= 0x303F) || (c >= 0x3100 && c <= 0x312F) ||
           (c >= 0x3190 && c <= 0x31EF) || (c >= 0x3200 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

CjkVariant VariantOf(std::string_view utf8) {
    bool hangul = false;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCodepoint(utf8, i);
        if (IsKana(c)) return Japanese;
        hangul = hangul || IsHangul(c);
    }
    return hangul ? Korean : SimplifiedChinese;
}

bool Provides(int face, char32_t cp, int size) {
    const unsigned long long key = (static_cast<unsigned long long>(face) << 32) | cp;
    auto& cache = ProvidedCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    TTF_Font* f = Fonts::Open(face, size);
    if (!f) return false;  // not cached: the font may become openable (it never does today)
    const bool provided = TTF_GlyphIsProvided32(f, cp) != 0;
    cache[key] = provided;
    return provided;
}

float Advance(int face, int size, char32_t cp) {
    const unsigned long long key = (static_cast<unsigned long long>(face) << 40) |
                                   (static_cast<unsigned long long>(size) << 21) | cp;
    auto& cache = AdvanceCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    TTF_Font* f = Fonts::Open(face, size);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!f || TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    return cache[key] = static_cast<float>(advance);
}

LineMetrics MetricsOf(int face, int size) {
    const auto key = std::make_pair(face, size);
    auto& cache = MetricsCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    LineMetrics m;
    if (TTF_Font* f = Fonts::Open(face, size)) m = {TTF_FontLineSkip(f), TTF_FontAscent(f), true};
    return cache[key] = m;
}

int Kerning(int face, int size, char32_t prev, char32_t cp) {
    // face (8 bits), size (12), two codepoints (21 each); larger face ids are not cached.
    const bool cacheable = face < 256;
    const unsigned long long key = (static_cast<unsigned long long>(face) << 54) |
                                   (static_cast<unsigned long long>(size) << 42) |
                                   (static_cast<unsigned long long>(prev) << 21) | cp;
    auto& cache = KerningCache();
    if (cacheable)
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    TTF_Font* f = Fonts::Open(face, size);
    const int k = f ? TTF_GetFontKerningSizeGlyphs32(f, prev, cp) : 0;
    if (cacheable) cache[key] = k;
    return k;
}

// The face that draws `cp`, or -1 when no face of the style can be opened. The system's faces
// come last, so a character the shipped cuts have never opens them.
int Choose(const StyleFaces& faces, int cjk, char32_t cp, int size) {
    const int systemCjk = faces.systemCjk[static_cast<size_t>(cjk)];
    const int ownCjk = faces.cjk[static_cast<size_t>(cjk)];
    const std::array<int, 5> order =
        IsCjk(cp)
            ? std::array<int, 5>{ownCjk, faces.primary, faces.latin, systemCjk, faces.systemLatin}
            : std::array<int, 5>{faces.primary, faces.latin, ownCjk, faces.systemLatin, systemCjk};
    for (int face : order)
        if (Provides(face, cp, size)) return face;
    for (int face : order)
        if (Fonts::Open(face, size)) return face;
    return -1;
}

}  // namespace

TTF_Font* Fonts::Open(int face, int pixelSize) {
    if (face < 0 || face >= static_cast<int>(FaceFiles().size()) || !EnsureInit()) return nullptr;
    const int size = ClampSize(pixelSize);
    OpenFace& open = OpenFonts()[face];
    if (open.failed) return nullptr;
    const FaceFile& file = FaceFiles()[static_cast<size_t>(face)];
    if (!open.font) {
        open.font = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
        if (!open.font) {
            open.failed = true;
            static std::set<std::string> reported;  // once per file, not per face of a collection
            if (reported.insert(file.path).second)
                Debug::LogError("cannot open font " + file.path + ": " + TTF_GetError());
            return nullptr;
        }
        open.size = size;
        return open.font;
    }
    if (open.size != size) {
        if (TTF_SetFontSize(open.font, size) != 0) {
            // The face keeps the size it had; report this size as unavailable, as an opening
            // at it would have failed.
            static std::set<std::pair<int, int>> reported;
            if (reported.insert({face, size}).second)
                Debug::LogError("cannot set font " + file.path + " to size " +
                                std::to_string(size) + ": " + TTF_GetError());
            return nullptr;
        }
        open.size = size;
    }
    return open.font;
}

int Fonts::OpenFontCount() {
    int n = 0;
    for (const auto& [face, open] : OpenFonts()) n += open.font ? 1 : 0;
    return n;
}

std::string Fonts::PathOf(const std::string& font) {
    return FaceFiles()[static_cast<size_t>(FacesOf(font).primary)].path;
}

std::string Fonts::FaceName(int face) {
    if (face < 0 || face >= static_cast<int>(FaceFiles().size())) return {};
    const FaceFile& f = FaceFiles()[static_cast<size_t>(face)];
    return f.path + "#" + std::to_string(f.index);
}

TTF_Font* Fonts::Get(const TextStyle& style) {
    return Open(FacesOf(style.font).primary, style.size);
}

LineLayout Fonts::Layout(const TextStyle& style, std::string_view utf8) {
    const StyleFaces faces = FacesOf(style.font);
    const int size = ClampSize(style.size);
    const int cjk = VariantOf(utf8);
    LineLayout out;
    out.height = LineHeight(style);
    out.ascent = Ascent(style);
    float pen = 0;
    int prevFace = -1;
    char32_t prev = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodepoint(utf8, i);
        if (cp == '\t') cp = ' ';
        if (cp < 0x20 || cp == 0x7F) continue;
        const int face = Choose(faces, cjk, cp, size);
        if (face < 0) {
            pen += size * 0.5f;  // no font at all: keep the width a rough guess
            continue;
        }
        if (face == prevFace) pen += static_cast<float>(Kerning(face, size, prev, cp));
        out.glyphs.push_back({face, cp, pen});
        pen += Advance(face, size, cp);
        prevFace = face;
        prev = cp;
    }
    out.width = pen;
    return out;
}

Vector2 Fonts::Measure(const TextStyle& style, std::string_view utf8) {
    const LineLayout l = Layout(style, utf8);
    return {l.width, l.height};
}

float Fonts::LineHeight(const TextStyle& style) {
    const StyleFaces faces = FacesOf(style.font);
    const int size = ClampSize(style.size);
    int best = 0;
    for (int face : {faces.primary, faces.latin, faces.cjk[SimplifiedChinese]})
        if (const LineMetrics m = MetricsOf(face, size); m.open) best = std::max(best, m.lineSkip);
    return best > 0 ? static_cast<float>(best) : size * 1.2f;
}

float Fonts::Ascent(const TextStyle& style) {
    const StyleFaces faces = FacesOf(style.font);
    const int size = ClampSize(style.size);
    int best = 0;
    for (int face : {faces.primary, faces.latin, faces.cjk[SimplifiedChinese]})
        if (const LineMetrics m = MetricsOf(face, size); m.open) best = std::max(best, m.ascent);
    return best > 0 ? static_cast<float>(best) : size * 0.95f;
}

std::vector<std::string> Fonts::Wrap(const TextStyle& style, std::string_view utf8,
                                     float maxWidth) {
    return LineBreaker::Wrap(utf8, maxWidth,
                             [&style](std::string_view line) { return Measure(style, line).x; });
}

void Fonts::CloseAll() {
    for (auto& [face, open] : OpenFonts())
        if (open.font) TTF_CloseFont(open.font);
    OpenFonts().clear();
    MetricsCache().clear();
    KerningCache().clear();
    ProvidedCache().clear();
    AdvanceCache().clear();
}

}  // namespace gd
