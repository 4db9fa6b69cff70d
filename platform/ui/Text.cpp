/*
 * Lays out marked-up text as pieces, each of one style on one line with its own box, and turns
 * them into draw commands. RichText supplies the runs, the base style decides the line breaks, and
 * intersecting runs with lines gives the pieces, which the alignment then places. Drawing and
 * preferredHeight share the cached result of Layout. The y axis points up, so lines are stacked by
 * subtracting their heights from the top.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace gd {

GD_REGISTER_TYPE(gd::Text, gd::Graphic);

namespace {
// Length of a UTF-8 sequence from its first byte: 0xC3 >> 5 is 6, so two bytes. An invalid first
// byte counts as 1, so a caller's loop still advances.
size_t Utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

// The leading bytes of `s` that hold at most `n` visible characters.
size_t PrefixBytes(const std::string& s, int n) {
    size_t i = 0;
    while (i < s.size()) {
        // Line breaks cost nothing, so for "ab\ncd" and n = 2 the prefix is the three bytes up to
        // and including the break.
        if (s[i] != '\n') {
            if (n <= 0) break;
            --n;
        }
        i += Utf8Len(static_cast<unsigned char>(s[i]));
    }
    // A sequence cut short at the end of the string could carry i past it.
    return std::min(i, s.size());
}

struct Segment {
    size_t begin, end;  // bytes of the plain text
};
}  // namespace

// Shows all of the new text, so a limit for a gradual reveal has to be set after the text, not
// before.
void Text::text(std::string value) {
    text_ = std::move(value);
    maxVisibleCharacters = -1;
}

int Text::visibleLength() const {
    return RichText::VisibleLength(plainText());
}

// Honours supportRichText: with it off, the tags are part of the result, as they are in the
// layout.
std::string Text::plainText() const {
    std::string out;
    for (const auto& r : RichText::Parse(text_, Color::white(), fontSize, supportRichText))
        out += r.text;
    return out;
}

// Recomputes only when an input differs. A new setting that affects the layout must join the
// comparison, or old pieces will be returned. The tint is left out because Populate applies it
// while drawing. The reference is to the cache, whose contents the next recomputation replaces.
const std::vector<TextPiece>& Text::Layout() const {
    const RectTransform* rt = rectTransform();
    const LayoutKey key{
        fontSize,        maxVisibleCharacters, alignment, horizontalOverflow,      verticalOverflow,
        supportRichText, lineSpacing,          color(),   rt ? rt->rect() : Rect{}};
    if (!hasCache_ || !(key == cachedKey_) || cachedText_ != text_ || cachedFont_ != font) {
        cached_ = ComputeLayout();
        cachedKey_ = key;
        cachedText_ = text_;
        cachedFont_ = font;
        hasCache_ = true;
    }
    return cached_;
}

std::vector<TextPiece> Text::ComputeLayout() const {
    const auto runs = RichText::Parse(text_, color(), fontSize, supportRichText);
    std::string plain;
    // Byte offset in `plain` at which each run begins, parallel to `runs`.
    std::vector<size_t> runStart;
    for (const auto& r : runs) {
        runStart.push_back(plain.size());
        plain += r.text;
    }
    const TextStyle base{font, fontSize};
    const RectTransform* rt = rectTransform();
    const Rect area = rt ? rt->rect() : Rect{};

    // Lines come from the base style's wrapping; each is then found again in the plain text so
    // that the runs' styles can be laid over it.
    std::vector<std::string> lines;
    if (horizontalOverflow == HorizontalWrapMode::Wrap && area.width > 0) {
        lines = Fonts::Wrap(base, plain, area.width);
    } else {
        // Splits at explicit breaks only; "a\n" gives "a" and an empty last line.
        size_t s = 0;
        while (true) {
            const size_t nl = plain.find('\n', s);
            lines.push_back(plain.substr(s, nl == std::string::npos ? std::string::npos : nl - s));
            if (nl == std::string::npos) break;
            s = nl + 1;
        }
    }
    std::vector<Segment> lineRanges;
    size_t pos = 0;
    for (const auto& line : lines) {
        // Searching from pos keeps equal lines apart: when "ab ab" wraps into two lines "ab", the
        // second is found at byte 3, not 0.
        size_t at = line.empty() ? std::string::npos : plain.find(line, pos);
        if (at == std::string::npos) {
            // An empty line: it sits right after the break that ended the previous one.
            while (pos < plain.size() && plain[pos] == ' ') ++pos;
            if (pos < plain.size() && plain[pos] == '\n' && !lineRanges.empty()) ++pos;
            lineRanges.push_back({pos, pos});
            continue;
        }
        lineRanges.push_back({at, at + line.size()});
        pos = at + line.size();
        if (pos < plain.size() && plain[pos] == '\n') ++pos;
    }

    // The limit is applied after line breaking, so words do not jump between lines as more
    // characters are revealed.
    const size_t visibleEnd =
        maxVisibleCharacters < 0 ? plain.size() : PrefixBytes(plain, maxVisibleCharacters);

    struct LinePieces {
        std::vector<TextPiece> pieces;
        float width = 0, height = 0;
    };
    std::vector<LinePieces> laid;
    for (size_t li = 0; li < lineRanges.size(); ++li) {
        LinePieces lp;
        // The base height is the minimum, so a line without pieces still takes up room; larger
        // runs raise it below.
        lp.height = Fonts::LineHeight(base) * lineSpacing;
        const Segment seg = lineRanges[li];
        for (size_t ri = 0; ri < runs.size(); ++ri) {
            const size_t rb = runStart[ri], re = rb + runs[ri].text.size();
            // The overlap of run, line and visible part: a run at bytes 0 to 5 and a line at 3 to
            // 9 share 3 to 5.
            const size_t b = std::max(rb, seg.begin), e = std::min({re, seg.end, visibleEnd});
            if (b >= e) continue;
            TextPiece p;
            p.text = plain.substr(b, e - b);
            // Bold selects another font only in place of the default one; a named font stays as it
            // is.
            p.style = {runs[ri].bold && (font == "default" || font.empty()) ? "bold" : font,
                       runs[ri].size};
            p.color = runs[ri].color;
            p.line = static_cast<int>(li);
            const Vector2 m = Fonts::Measure(p.style, p.text);
            // x counts from the start of the line for now; the alignment and y are added once all
            // the lines are measured.
            p.box = {lp.width, 0, m.x, Fonts::LineHeight(p.style)};
            lp.width += m.x;
            lp.height = std::max(lp.height, p.box.height * lineSpacing);
            lp.pieces.push_back(std::move(p));
        }
        laid.push_back(std::move(lp));
    }

    float total = 0;
    for (auto& l : laid) total += l.height;
    const int a = static_cast<int>(alignment);
    // The alignment values run row by row: 5 gives h = 2 and v = 1, which is right and middle.
    const int h = a % 3, v = a / 3;
    // For an area from 0 to 100 and a total of 40, middle gives a top of 50 + 20 = 70, and the
    // lines fill 70 down to 30.
    float top = area.y + area.height;
    if (v == 1) top = area.y + area.height / 2 + total / 2;
    if (v == 2) top = area.y + total;
    std::vector<TextPiece> out;
    float y = top;
    for (auto& l : laid) {
        // The first line that sticks out by more than half a unit ends the output, along with the
        // lines after it.
        if (verticalOverflow == VerticalWrapMode::Truncate && area.height > 0 &&
            y - l.height < area.y - 0.5f)
            break;
        float x = area.x;
        if (h == 1) x = area.x + (area.width - l.width) / 2;
        if (h == 2) x = area.x + area.width - l.width;
        for (auto& p : l.pieces) {
            p.box.x += x;
            // Pieces hang from the top of their line, and box.y is the lower edge.
            p.box.y = y - p.box.height;
            out.push_back(std::move(p));
        }
        y -= l.height;
    }
    return out;
}

// The width the text needs without wrapping, so only explicit breaks end a line.
float Text::preferredWidth() const {
    float w = 0;
    const auto runs = RichText::Parse(text_, color(), fontSize, supportRichText);
    std::string line;
    // Carried over from run to run, because a line may continue in the next style; a break inside
    // a run resets it.
    float cur = 0;
    for (const auto& r : runs) {
        const TextStyle s{r.bold && (font == "default" || font.empty()) ? "bold" : font, r.size};
        size_t start = 0;
        while (true) {
            const size_t nl = r.text.find('\n', start);
            cur += Fonts::Measure(
                       s, std::string_view(r.text).substr(
                              start, nl == std::string::npos ? std::string::npos : nl - start))
                       .x;
            if (nl == std::string::npos) break;
            w = std::max(w, cur);
            cur = 0;
            start = nl + 1;
        }
    }
    return std::max(w, cur);
}

float Text::preferredHeight() const {
    float total = 0;
    int lastLine = -1;
    float lineH = 0;
    for (const auto& p : Layout()) {
        // Pieces come in line order, so a new line number means the previous line's height is
        // final and can be added. The last line is added on return.
        if (p.line != lastLine) {
            total += lineH;
            lineH = 0;
            lastLine = p.line;
        }
        lineH = std::max(lineH, p.box.height * lineSpacing);
    }
    return total + lineH;
}

void Text::Populate(const UIDrawContext& ctx) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !ctx.list || rt->IsDegenerate() || text_.empty()) return;
    const Color t = tint();
    const std::vector<TextPiece>& pieces = Layout();
    auto emit = [&](const TextPiece& p, Color c, float outline) {
        // Skips pieces that would show nothing: fully transparent ones and those of spaces only.
        if (c.a <= 0 || p.text.find_first_not_of(' ') == std::string::npos) return;
        DrawCommand& cmd = MakeQuad(ctx, p.box, c);
        cmd.text = p.text;
        cmd.textStyle = p.style;
        cmd.textOutline = outline;
    };
    // The outline has its own colour but is multiplied by the text's alpha, so the two fade
    // together.
    if (outlineWidth > 0)
        // Every run's outline first, so that one run's outline never covers its neighbour's face.
        for (const auto& p : pieces)
            emit(p,
                 Color{outlineColor.r, outlineColor.g, outlineColor.b,
                       outlineColor.a * p.color.a * t.a * ctx.alpha},
                 outlineWidth);
    for (const auto& p : pieces)
        emit(p,
             Color{p.color.r * t.r, p.color.g * t.g, p.color.b * t.b, p.color.a * t.a * ctx.alpha},
             0);
}

}  // namespace gd
