#include "platform/render/Fonts.h"

#include <SDL_ttf.h>

#include <map>
#include <set>

#include "platform/engine/Debug.h"

namespace gd {
namespace {
std::map<std::pair<std::string, int>, TTF_Font*>& Cache() {
    static std::map<std::pair<std::string, int>, TTF_Font*> cache;
    return cache;
}
bool EnsureInit() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Debug::LogError(std::string("TTF_Init failed: ") + TTF_GetError());
        return false;
    }
    return true;
}
// Length in bytes of the UTF-8 sequence starting with byte c.
size_t Utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}
}  // namespace

std::string Fonts::PathOf(const std::string& font) {
    if (font == "default" || font.empty()) return "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (font == "bold") return "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    return font;
}

TTF_Font* Fonts::Get(const TextStyle& style) {
    if (!EnsureInit()) return nullptr;
    const int size = style.size < 1 ? 1 : style.size;
    auto key = std::make_pair(style.font, size);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(PathOf(style.font).c_str(), size);
    if (!f) {
        static std::set<std::string> reported;
        if (reported.insert(style.font).second)
            Debug::LogError("cannot open font " + PathOf(style.font) + ": " + TTF_GetError());
    }
    cache[key] = f;
    return f;
}

Vector2 Fonts::Measure(const TextStyle& style, std::string_view utf8) {
    TTF_Font* f = Get(style);
    if (!f) return {static_cast<float>(utf8.size()) * style.size * 0.5f, static_cast<float>(style.size)};
    int w = 0, h = 0;
    const std::string s(utf8);
    if (s.empty()) return {0, static_cast<float>(TTF_FontHeight(f))};
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

float Fonts::LineHeight(const TextStyle& style) {
    TTF_Font* f = Get(style);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : style.size * 1.2f;
}

std::vector<std::string> Fonts::Wrap(const TextStyle& style, std::string_view utf8, float maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = utf8.find('\n', start);
        const std::string_view para = utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Greedy fill: extend by a character, remember the last space; on overflow break there
        // (or before the character that overflowed when there is no space on the line).
        std::string line;
        size_t lastSpace = std::string::npos;
        for (size_t i = 0; i < para.size();) {
            const size_t len = Utf8Len(static_cast<unsigned char>(para[i]));
            const std::string_view ch = para.substr(i, len);
            std::string candidate = line + std::string(ch);
            if (!line.empty() && maxWidth > 0 && Measure(style, candidate).x > maxWidth) {
                if (ch == " ") {
                    lines.push_back(line);
                    line.clear();
                    lastSpace = std::string::npos;
                    i += len;
                    continue;
                }
                if (lastSpace != std::string::npos) {
                    lines.push_back(line.substr(0, lastSpace));
                    line = line.substr(lastSpace + 1) + std::string(ch);
                } else {
                    lines.push_back(line);
                    line = std::string(ch);
                }
                lastSpace = std::string::npos;
                for (size_t k = 0; k < line.size(); ++k)
                    if (line[k] == ' ') lastSpace = k;
            } else {
                if (ch == " ") lastSpace = line.size();
                line = std::move(candidate);
            }
            i += len;
        }
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

void Fonts::CloseAll() {
    for (auto& [k, f] : Cache())
        if (f) TTF_CloseFont(f);
    Cache().clear();
}

}  // namespace gd
