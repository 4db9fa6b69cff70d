// Text: which face draws which script, measuring and drawing agreeing, the glyph atlas, and
// characters no font has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "RenderSupport.h"

namespace rendertest {
namespace {

struct Ink {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
};
Ink InkOf(SDL_Surface* s, Rgba background) {
    Ink ink;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (!PixelAt(s, x, y).Near(background, 30)) {
                ink.x0 = std::min(ink.x0, x);
                ink.x1 = std::max(ink.x1, x);
                ink.y0 = std::min(ink.y0, y);
                ink.y1 = std::max(ink.y1, y);
                ++ink.count;
            }
    return ink;
}

// "folder/file#face" of each character's face: "fonts/..." for the shipped cuts, "dejavu/..."
// and "noto/..." for the system's full fonts.
std::vector<std::string> FacesOf(const gd::TextStyle& style, const std::string& text) {
    std::vector<std::string> out;
    for (const gd::LaidGlyph& g : gd::Fonts::Layout(style, text).glyphs) {
        const std::string name = gd::Fonts::FaceName(g.face);
        const size_t file = name.rfind('/');
        out.push_back(name.substr(name.rfind('/', file - 1) + 1));
    }
    return out;
}

TEST(Fonts, EachCharacterTakesTheFaceOfItsScript) {
    struct Case {
        const char* font;
        std::string text;
        std::vector<std::string> faces;
    };
    const std::string latin = "fonts/DejaVuSans.ttf#0",
                      cjkJp = "fonts/NotoSansCJK-Regular-JP.otf#0",
                      cjkKr = "fonts/NotoSansCJK-Regular-KR.otf#0",
                      cjkSc = "fonts/NotoSansCJK-Regular-SC.otf#0";
    // Characters no shipped text holds come from the system's full fonts.
    const std::string systemLatin = "dejavu/DejaVuSans.ttf#0",
                      systemJp = "noto/NotoSansCJK-Regular.ttc#0";
    const Case cases[] = {
        {"default", "Ab", {latin, latin}},
        {"default", "设置", {cjkSc, cjkSc}},
        {"default", "たたかう", {cjkJp, cjkJp, cjkJp, cjkJp}},
        {"default", "設定を", {cjkJp, cjkJp, cjkJp}},  // kana make the line Japanese, its kanji too
        {"default", "설정", {cjkKr, cjkKr}},
        {"default", "Lv.1 攻", {latin, latin, latin, latin, latin, cjkSc}},
        {"default",
         "开战，",
         {cjkSc, cjkSc, cjkSc}},  // full-width punctuation stays with the ideographs
        {"default", "Привет", std::vector<std::string>(6, systemLatin)},
        {"default", "Aщ", {latin, systemLatin}},
        {"default", "鬱を", {systemJp, cjkJp}},  // a rare kanji, typed at run time
        {"bold", "A设", {"fonts/DejaVuSans-Bold.ttf#0", "fonts/NotoSansCJK-Bold-SC.otf#0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FacesOf({c.font, 32}, c.text), c.faces);
    }
}

// The shipped cuts (tools/fonts/subset.py) must hold every character of the shipped text, or
// the game opens the system's 41 MB of fonts for it (and the web build has none to open): a
// table edited without cutting the fonts again fails here, naming the file and the line. Each
// line is laid out whole and each character alone, since a wrapped line may lose the kana that
// made it Japanese.
TEST(Fonts, EveryShippedTextIsSetInTheShippedCuts) {
    namespace fs = std::filesystem;
    const fs::path root = gd::ContentPaths::authoredRoot();
    const std::string shipped = (root / "fonts").string() + "/";
    const std::set<std::string> kinds = {".txt", ".prefab", ".scene", ".json", ".asset"};
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path rel = fs::relative(entry.path(), root);
        if (!entry.is_regular_file() || !kinds.count(entry.path().extension().string()) ||
            *rel.begin() == "art" || *rel.begin() == "fonts")
            continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::vector<std::string> pieces = {line};
            for (size_t i = 0; i < line.size();) {  // each character of 2 bytes or more alone
                size_t len = 1;
                const auto b = static_cast<unsigned char>(line[i]);
                if (b >= 0xF0)
                    len = 4;
                else if (b >= 0xE0)
                    len = 3;
                else if (b >= 0xC0)
                    len = 2;
                if (len > 1) pieces.push_back(line.substr(i, len));
                i += len;
            }
            for (const char* font : {"default", "bold"})
                for (const std::string& piece : pieces)
                    for (const gd::LaidGlyph& g : gd::Fonts::Layout({font, 30}, piece).glyphs)
                        if (gd::Fonts::FaceName(g.face).rfind(shipped, 0) != 0) {
                            ADD_FAILURE() << rel.string() << ":" << n << ": U+" << std::hex
                                          << static_cast<unsigned>(g.codepoint) << " (" << font
                                          << ") comes from " << gd::Fonts::FaceName(g.face)
                                          << ": run make fonts";
                            return;
                        }
        }
    }
    EXPECT_GT(files, 20);
}

TEST(Fonts, CharactersNoFontHasNeverBreakLayout) {
    const gd::TextStyle style{"default", 32};
    // An emoji, a private-use character, invalid UTF-8 and a control character.
    const std::string text =
        "A\xF0\x9F\x98\x80"
        "B\xEE\x80\x80\xFF\xFE\x01"
        "C";
    const gd::LineLayout l = gd::Fonts::Layout(style, text);
    ASSERT_EQ(l.glyphs.size(), 7u);  // two replacement characters; the control character dropped
    EXPECT_GT(l.width, gd::Fonts::Measure(style, "ABC").x);
    for (size_t i = 1; i < l.glyphs.size(); ++i) EXPECT_GT(l.glyphs[i].x, l.glyphs[i - 1].x);
    EXPECT_EQ(gd::Fonts::Measure(style, text).x, l.width);
    EXPECT_EQ(gd::Fonts::Measure(style, "").x, 0);
    EXPECT_EQ(gd::Fonts::Measure(style, "").y, gd::Fonts::LineHeight(style));
}

TEST(Fonts, LinesShareOneHeightWhateverTheScript) {
    const gd::TextStyle style{"default", 30};
    const float h = gd::Fonts::LineHeight(style);
    for (const char* text : {"abc", "中文", "한국어", "mixed 混合"})
        EXPECT_EQ(gd::Fonts::Measure(style, text).y, h) << text;
    EXPECT_GT(gd::Fonts::LineHeight({"default", 60}), h * 1.8f);
}

TEST(Fonts, WrappedLinesFitTheWidth) {
    const gd::TextStyle style{"default", 28};
    struct Case {
        std::string text;
        float width;
        size_t minLines;
    };
    const Case cases[] = {
        {"The quick brown fox jumps over the lazy dog again and again", 300, 3},
        {"勇者は剣を取り、魔王の城へと向かった。長い旅が始まる。", 250, 3},
        {"第一行\nsecond line", 1000, 2},
        {"Supercalifragilisticexpialidocious", 150, 3},  // one word wider than the line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto lines = gd::Fonts::Wrap(style, c.text, c.width);
        EXPECT_GE(lines.size(), c.minLines);
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(gd::Fonts::Measure(style, line).x, c.width) << line;
            joined += line;
        }
        std::string expected;
        for (char ch : c.text)
            if (ch != ' ' && ch != '\n') expected += ch;
        std::erase(joined, ' ');
        EXPECT_EQ(joined, expected);
    }
}

// Japanese and Chinese break between any two characters, but never before closing punctuation,
// the prolonged sound mark or small kana, and never after an opening bracket: the character
// that would break the rule moves to the next line with its neighbour.
TEST(Fonts, WrappingKeepsPunctuationAndSoundMarksWithTheirCharacters) {
    const gd::TextStyle style{"default", 28};
    auto wide = [&](int n) {  // n full-width characters
        std::string s;
        for (int i = 0; i < n; ++i) s += "国";
        return gd::Fonts::Measure(style, s).x + 0.5f;
    };
    struct Case {
        std::string text;
        int chars;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"カラー", 2, {"カ", "ラー"}},
        {"そうです、はい。", 4, {"そうで", "す、は", "い。"}},
        {"彼は「はい」と言った", 3, {"彼は", "「は", "い」と", "言った"}},
        {"你好，世界。", 2, {"你", "好，", "世", "界。"}},
        {"ちょっとまって", 3, {"ちょっ", "とまっ", "て"}},
        {"スーパーヒーロー", 3, {"スー", "パー", "ヒー", "ロー"}},
        // A space no longer decides where a Japanese line breaks.
        {"ねえ Pipちゃん、みて", 4, {"ねえ Pip", "ちゃん、", "みて"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto lines = gd::Fonts::Wrap(style, c.text, wide(c.chars));
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines)
            EXPECT_LE(gd::Fonts::Measure(style, line).x, wide(c.chars));
    }
    // Latin text still breaks at its spaces, punctuation staying with its word.
    EXPECT_EQ(gd::Fonts::Wrap(style, "Hello, (big) world!",
                              gd::Fonts::Measure(style, "Hello, (big)").x + 1),
              (std::vector<std::string>{"Hello, (big)", "world!"}));
}

// The box the UI measured is where the glyphs land, for every script and at every output scale.
TEST_F(RenderTest, DrawnTextStaysInsideItsMeasuredBox) {
    struct Case {
        std::string text;
        int outputWidth;
    };
    const Case cases[] = {
        {"Hello, World", 720},
        {"こんにちは世界", 720},
        {"안녕하세요", 720},
        {"你好，世界！", 720},
        {"Lv.12 勇者 Ájq", 720},
        {"Hello, World", 360},
        {"こんにちは世界", 1080},
        {"A\xF0\x9F\x98\x80"
         "B",
         720},
    };
    const gd::TextStyle style{"default", 40};
    for (const Case& c : cases)
        for (bool copies : {true, false}) {
            SCOPED_TRACE(c.text + " at " + std::to_string(c.outputWidth) +
                         (copies ? ", copied" : ", as triangles"));
            OpenDisplay(c.outputWidth, c.outputWidth * 16 / 9);
            display->renderer().copiesRects(copies);
            gd::DrawList list;
            list.clearColor = gd::Color::black();
            const gd::Vector2 size = gd::Fonts::Measure(style, c.text);
            list.commands.push_back(TextLine(c.text, style, {60, 700}, gd::Color::white()));
            gd::SurfacePtr s = Shot(list);
            const SDL_Rect box = Pixels({60, 700 - size.y, size.x, size.y});
            const Ink ink = InkOf(s.get(), {0, 0, 0, 255});
            ASSERT_GT(ink.count, 0);
            EXPECT_GE(ink.x0, box.x - 1);
            EXPECT_LE(ink.x1, box.x + box.w + 1);
            EXPECT_GE(ink.y0, box.y - 1);
            EXPECT_LE(ink.y1, box.y + box.h + 1);
            // and it fills the box's width: the measurement is not padded
            EXPECT_GT(ink.x1 - ink.x0, box.w * 0.85)
                << "ink " << ink.x0 << ".." << ink.x1 << " box " << box.w;
        }
}

TEST_F(RenderTest, TextTakesItsColourAndScalesWithItsBox) {
    OpenDisplay();
    const gd::TextStyle style{"default", 40};
    auto draw = [&](float scale) {
        gd::DrawList list;
        list.clearColor = gd::Color::black();
        // The line in a box `scale` times as large, as a scaled canvas makes it.
        gd::DrawCommand cmd = TextLine("Hi", style, {100, 1000}, {1, 0, 0, 1});
        for (auto& v : cmd.vertices)
            v.position = gd::Vector2{100, 1000} + (v.position - gd::Vector2{100, 1000}) * scale;
        list.commands.push_back(cmd);
        return Shot(list);
    };
    gd::SurfacePtr normal = draw(1), big = draw(2);
    const Ink a = InkOf(normal.get(), {0, 0, 0, 255}), b = InkOf(big.get(), {0, 0, 0, 255});
    EXPECT_NEAR(double(b.x1 - b.x0 + 1) / (a.x1 - a.x0 + 1), 2.0, 0.15);
    EXPECT_NEAR(double(b.y1 - b.y0 + 1) / (a.y1 - a.y0 + 1), 2.0, 0.15);
    EXPECT_EQ(CountIf(big.get(), {0, 0, 720, 1280},
                      [](Rgba p) { return p.r > 60 && (p.g > 30 || p.b > 30); }),
              0);
}

// Thousands of distinct CJK characters (far more than SDL_ttf's own cache holds, and more
// than the atlas keeps) draw, and a character drawn afterwards looks as it did at first.
TEST_F(RenderTest, GlyphAtlasCopesWithThousandsOfCharacters) {
    OpenDisplay();
    const gd::TextStyle style{"default", 60};
    auto draw = [&](const std::vector<std::string>& lines) {
        gd::DrawList list;
        list.clearColor = gd::Color::black();
        float y = 1270;
        for (const std::string& line : lines) {
            list.commands.push_back(TextLine(line, style, {0, y}, gd::Color::white()));
            y -= 70;
        }
        return Shot(list);
    };
    gd::SurfacePtr first = draw({"永"});
    const SDL_Rect probe{0, 0, 80, 80};
    std::vector<Rgba> before;
    for (int y = 0; y < probe.h; ++y)
        for (int x = 0; x < probe.w; ++x) before.push_back(PixelAt(first.get(), x, y));

    char32_t cp = 0x4E00;
    for (int frame = 0; frame < 6; ++frame) {
        std::vector<std::string> lines;
        for (int l = 0; l < 18; ++l) {
            std::string line;
            for (int i = 0; i < 24; ++i, ++cp) {  // U+4E00..: three-byte UTF-8
                line += static_cast<char>(0xE0 | (cp >> 12));
                line += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                line += static_cast<char>(0x80 | (cp & 0x3F));
            }
            lines.push_back(line);
        }
        gd::SurfacePtr s = draw(lines);
        EXPECT_GT(InkOf(s.get(), {0, 0, 0, 255}).count, 100000);
    }
    EXPECT_GT(display->renderer().glyphs().glyphCount(), 0u);
    gd::SurfacePtr again = draw({"永"});
    int differing = 0;
    for (int y = 0, i = 0; y < probe.h; ++y)
        for (int x = 0; x < probe.w; ++x, ++i)
            differing += !PixelAt(again.get(), x, y).Near(before[static_cast<size_t>(i)], 2);
    EXPECT_EQ(differing, 0);
}

// An outline command draws the run grown by its radius, under the face drawn after it, the same
// on every path (the software renderer's baked runs and the glyph quads).
TEST_F(RenderTest, AnOutlineSurroundsItsRunOnEveryPath) {
    const gd::TextStyle style{"default", 48};
    const gd::Color red{1, 0, 0, 1};
    for (const std::string text : {"Hello, World", "LV. 3", "勇者"})
        for (bool copies : {true, false}) {
            SCOPED_TRACE(text + (copies ? ", copied" : ", as triangles"));
            OpenDisplay();  // 720 wide: a unit is a pixel
            display->renderer().copiesRects(copies);
            gd::DrawList list;
            list.clearColor = gd::Color::black();
            const gd::DrawCommand face = TextLine(text, style, {60, 700}, gd::Color::white());
            list.commands.push_back(face);
            gd::SurfacePtr plain = Shot(list);
            gd::DrawCommand outline = TextLine(text, style, {60, 700}, red);
            outline.textOutline = 4;
            list.commands.insert(list.commands.begin(), outline);
            gd::SurfacePtr outlined = Shot(list);

            const Ink f = InkOf(plain.get(), {0, 0, 0, 255}),
                      o = InkOf(outlined.get(), {0, 0, 0, 255});
            ASSERT_GT(f.count, 0);
            for (int grown : {f.x0 - o.x0, o.x1 - f.x1, f.y0 - o.y0, o.y1 - f.y1}) {
                EXPECT_GE(grown, 3);
                EXPECT_LE(grown, 5);
            }
            const SDL_Rect all{0, 0, 720, 1280};
            auto white = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; };
            auto outlineRed = [](Rgba p) { return p.r > 200 && p.g < 40 && p.b < 40; };
            // The face stays whole on top, ringed in red.
            const int faceWhite = CountIf(plain.get(), all, white);
            EXPECT_NEAR(CountIf(outlined.get(), all, white), faceWhite, faceWhite * 0.05);
            EXPECT_GT(CountIf(outlined.get(), all, outlineRed), faceWhite);
            EXPECT_EQ(CountIf(plain.get(), all, outlineRed), 0);
        }
}

// A label's colour and fade are the copy's modulation: drawing it in another colour, or half
// faded, bakes nothing new, and each run is one copy.
TEST_F(RenderTest, ARunIsBakedOnceWhateverItsColourAndFade) {
    OpenDisplay();
    gd::Renderer& r = display->renderer();
    const gd::TextStyle style{"default", 40};
    auto label = [&](gd::Color face) {
        gd::DrawList list;
        list.clearColor = gd::Color::black();
        gd::DrawCommand outline = TextLine("LV. 12", style, {100, 900}, {0, 0, 1, face.a});
        outline.textOutline = 3;
        list.commands.push_back(outline);
        list.commands.push_back(TextLine("LV. 12", style, {100, 900}, face));
        return Shot(list);
    };
    gd::SurfacePtr first = label(gd::Color::white());
    const long long baked = r.runs().baked();
    EXPECT_EQ(baked, 2);
    EXPECT_EQ(r.stats().copies, 2);
    // Pixels the face covers fully, to read its colour at.
    std::vector<std::pair<int, int>> solid;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x)
            if (PixelAt(first.get(), x, y).Near({255, 255, 255, 255}, 0)) solid.push_back({x, y});
    ASSERT_GT(solid.size(), 50u);

    // Faded, the blue outline under the face shows through it as much as the face lets it.
    struct Case {
        gd::Color color;
        Rgba expected;
    };
    for (const Case& c :
         {Case{{0, 1, 0, 1}, {0, 255, 0, 255}}, Case{{1, 0, 0, 0.5f}, {128, 0, 64, 255}},
          Case{{1, 1, 0, 0.25f}, {64, 64, 48, 255}}}) {
        gd::SurfacePtr s = label(c.color);
        EXPECT_EQ(r.stats().copies, 2);
        int wrong = 0;
        for (auto [x, y] : solid) wrong += !PixelAt(s.get(), x, y).Near(c.expected, 3);
        EXPECT_EQ(wrong, 0) << "of " << solid.size();
    }
    EXPECT_EQ(r.runs().baked(), baked);
}

// Baked runs take at most their budget once they are no longer drawn, and go when not drawn for
// a while; a frame with more new runs than it may bake draws the rest glyph by glyph and looks
// as the later frames do.
TEST_F(RenderTest, BakedRunsStayWithinTheirBudgetAndAFrameOfNewOnesLooksTheSame) {
    OpenDisplay();
    gd::Renderer& r = display->renderer();
    const gd::TextStyle big{"default", 80};
    size_t largest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        gd::DrawList list;
        list.commands.push_back(TextLine("Run number " + std::to_string(frame) + " of sixty", big,
                                         {0, 1200}, gd::Color::white()));
        display->Draw(list);
        largest = std::max(largest, r.runs().bytes());
    }
    EXPECT_LT(r.runs().runCount(), 60u) << "runs past the budget go";
    EXPECT_GT(largest, gd::TextRuns::kBudget / 2);
    EXPECT_LE(largest, gd::TextRuns::kBudget + (1u << 20));
    for (int frame = 0; frame <= gd::TextRuns::kIdleFrames; ++frame) display->Draw(gd::DrawList{});
    EXPECT_EQ(r.runs().runCount(), 0u);
    EXPECT_EQ(r.runs().bytes(), 0u);

    const gd::TextStyle style{"default", 40};
    gd::DrawList page;
    page.clearColor = gd::Color::black();
    for (int line = 0; line < 30; ++line)
        page.commands.push_back(
            TextLine("Line " + std::to_string(line) + ": the quick brown fox jumps", style,
                     {10, 1270.0f - line * 42}, gd::Color::white()));
    const long long before = r.runs().baked();
    gd::SurfacePtr first = Shot(page);
    EXPECT_LT(r.runs().baked() - before, 30) << "the frame baked only its share";
    gd::SurfacePtr later;
    for (int frame = 0; frame < 12; ++frame) later = Shot(page);
    EXPECT_EQ(r.runs().baked() - before, 30);
    EXPECT_EQ(r.stats().copies, 30);
    const Ink a = InkOf(first.get(), {0, 0, 0, 255}), b = InkOf(later.get(), {0, 0, 0, 255});
    EXPECT_NEAR(a.count, b.count, b.count * 0.03);
    EXPECT_NEAR(a.x0, b.x0, 1);
    EXPECT_NEAR(a.x1, b.x1, 1);
    EXPECT_NEAR(a.y0, b.y0, 1);
    EXPECT_NEAR(a.y1, b.y1, 1);
}

// A frame that shows a new screen lets the runs it did not draw go at once rather than after
// their idle time, so that they do not share the new screen's first frames with its pictures;
// an ordinary frame keeps them, and the new screen's own runs stay baked.
TEST_F(RenderTest, ANewScreenLetsTheOldScreensRunsGo) {
    OpenDisplay();
    gd::Renderer& r = display->renderer();
    const gd::TextStyle style{"default", 40};
    gd::DrawList old;
    old.commands.push_back(TextLine("The old screen", style, {20, 600}, gd::Color::white()));
    display->Draw(old);
    ASSERT_EQ(r.runs().runCount(), 1u);
    display->Draw(gd::DrawList{});
    EXPECT_FALSE(r.textures().leftScreen());
    EXPECT_EQ(r.runs().runCount(), 1u) << "kept through a frame that does not draw it";

    gd::DrawList next;
    next.commands.push_back(Quad({0, 0, 720, 1280}, gd::Color::white(), "Bundle/test/white.png"));
    next.commands.push_back(TextLine("The new screen", style, {20, 600}, gd::Color::black()));
    display->Draw(next);
    ASSERT_TRUE(r.textures().leftScreen());
    EXPECT_EQ(r.runs().runCount(), 1u) << "only the new screen's run";
    const long long baked = r.runs().baked();
    display->Draw(next);
    EXPECT_FALSE(r.textures().leftScreen());
    EXPECT_EQ(r.runs().baked(), baked) << "the new screen's run stays baked";
    EXPECT_EQ(r.runs().runCount(), 1u);
}

}  // namespace
}  // namespace rendertest
