// Every live text of the story, the prompt and every localized label fits its box in every
// language: the boxes and text settings are read from the layout files, the texts from the
// dialogue and label tables, and measured by the UI's own text layout (the wrapping the screen
// draws).
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/Localization.h"
#include "platform/assets/Prefab.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Fonts.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/UIBattleScenePanel.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = GD_SOURCE_CONTENT_DIR;
const fs::path kGenerated = GD_GENERATED_CONTENT_DIR;

nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

const nlohmann::json* Find(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (const auto* hit = Find(child, name)) return hit;
    return nullptr;
}

// A text box of a layout: a child stretched inside a parent of fixed size, and its settings.
struct Box {
    float width = 0, height = 0;
    std::string font = "default";
    int fontSize = 32;
    float lineSpacing = 1;
};

Box BoxOf(const nlohmann::json& layout, const std::string& parent, const std::string& label) {
    Box box;
    const auto* p = Find(layout, parent);
    const auto* l = Find(layout, label);
    if (!p || !l) {
        ADD_FAILURE() << "no " << parent << "/" << label << " in the layout";
        return box;
    }
    const auto size = (*p)["rect"]["size"];
    const auto& r = (*l)["rect"];
    const auto lo = r.value("offsetMin", std::vector<float>{0, 0});
    const auto hi = r.value("offsetMax", std::vector<float>{0, 0});
    box.width = size[0].get<float>() - lo[0] + hi[0];
    box.height = size[1].get<float>() - lo[1] + hi[1];
    for (const auto& c : (*l)["components"])
        if (c.value("type", "") == "Text") {
            box.font = c.value("font", box.font);
            box.fontSize = c.value("fontSize", box.fontSize);
            box.lineSpacing = c.value("lineSpacing", box.lineSpacing);
        }
    return box;
}

struct Line {
    std::string file;
    std::string id, speaker, text;
};

// The dialogue tables: line id, side, portrait, speaker, line ("#" shows as a comma).
std::vector<Line> DialogueLines() {
    std::vector<Line> out;
    for (const auto& entry : fs::directory_iterator(kContent / "resources" / "Data")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("contant", 0) != 0) continue;
        std::ifstream in(entry.path());
        std::string row;
        for (int n = 0; std::getline(in, row); ++n) {
            if (n < 3 || row.empty()) continue;  // type, description and header lines
            if (row.back() == '\r') row.pop_back();
            std::vector<std::string> cells;
            std::stringstream ss(row);
            std::string cell;
            while (cells.size() < 4 && std::getline(ss, cell, ',')) cells.push_back(cell);
            std::string rest;
            std::getline(ss, rest);
            for (char& ch : rest)
                if (ch == '#') ch = ',';
            if (cells.size() == 4) out.push_back({name, cells[0], cells[3], rest});
        }
    }
    return out;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The shipped languages ("Language": names separated by commas or CR LF).
std::vector<std::string> Languages() {
    std::string list = ReadText(kContent / "resources" / "Language.txt");
    std::vector<std::string> out;
    std::string name;
    for (size_t i = 0; i <= list.size(); ++i) {
        const bool end = i == list.size();
        if (end || list[i] == ',' || list[i] == '\n') {
            if (!name.empty() && name.back() == '\r') name.pop_back();
            if (!name.empty()) out.push_back(name);
            name.clear();
        } else {
            name += list[i];
        }
    }
    return out;
}

// One language's label table: id -> text (the three header lines skipped).
std::map<int, std::string> Labels(const std::string& language) {
    std::map<int, std::string> out;
    std::stringstream in(ReadText(kContent / "resources" / "Data" / (language + ".txt")));
    std::string row;
    for (int n = 0; std::getline(in, row); ++n) {
        if (row.size() && row.back() == '\r') row.pop_back();
        const size_t comma = row.find(',');
        if (n < 3 || comma == std::string::npos) continue;
        out[std::stoi(row.substr(0, comma))] = row.substr(comma + 1);
    }
    return out;
}

// Characters of a line that no face of its style draws (they would show as boxes).
std::string MissingGlyphs(const gd::TextStyle& style, const std::string& text) {
    std::string missing;
    for (const gd::LaidGlyph& g : gd::Fonts::Layout(style, text).glyphs) {
        TTF_Font* face = gd::Fonts::Open(g.face, style.size);
        if (!face || !TTF_GlyphIsProvided32(face, g.codepoint))
            missing += " U+" + std::to_string(static_cast<unsigned>(g.codepoint));
    }
    return missing;
}

// Every layout file the game ships: prefabs, and the root objects of scenes.
std::vector<std::pair<std::string, nlohmann::json>> Layouts() {
    std::vector<std::pair<std::string, nlohmann::json>> out;
    for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
        const std::string ext = entry.path().extension().string();
        const std::string rel = fs::relative(entry.path(), kContent).string();
        if (ext == ".prefab") out.emplace_back(rel, ReadJson(entry.path()));
        if (ext == ".scene")
            for (const auto& object :
                 ReadJson(entry.path()).value("objects", nlohmann::json::array()))
                out.emplace_back(rel + ":" + object.value("name", ""), object);
    }
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// Every node of a layout that has a child of the given name, with the file it is in.
void ParentsOf(const nlohmann::json& node, const std::string& child, const std::string& file,
               std::vector<std::pair<std::string, const nlohmann::json*>>& out) {
    if (!node.contains("children")) return;
    for (const auto& c : node["children"]) {
        if (c.value("name", "") == child) out.emplace_back(file, &node);
        ParentsOf(c, child, file, out);
    }
}

// The rightmost column of a picture that holds its star's gold, in the picture's pixels; -1
// without one.
int GoldRightEdge(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int right = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + 4 * x;
            if (p[3] > 128 && p[0] > 200 && p[1] > 120 && p[2] < 100) right = std::max(right, x);
        }
    SDL_FreeSurface(rgba);
    return right;
}

std::string PathOf(const gd::Transform* t, const gd::Transform* root) {
    std::string path;
    for (; t && t != root; t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

class TextFit : public gdtest::EngineTest {
  protected:
    gd::Text* Label(const Box& box) {
        auto* rect = gd::RectTransform::Create("label", nullptr, {box.width, box.height});
        auto* text = rect->gameObject()->AddComponent<gd::Text>();
        text->font = box.font;
        text->fontSize = box.fontSize;
        text->lineSpacing = box.lineSpacing;
        return text;
    }
};

TEST_F(TextFit, EveryStoryLineAndSpeakerFitsItsBoxInEveryLanguage) {
    const auto layout = ReadJson(kContent / "Bundle" / "UIPrefab" / "UIDialogSystemPanel.prefab");
    const Box story = BoxOf(layout, "DialogSystem", "ConversationalText");
    const Box left = BoxOf(layout, "NamePlate_L", "InfoText_L");
    const Box right = BoxOf(layout, "NamePlate_R", "InfoText_R");
    ASSERT_GT(story.width, 0);
    gd::Text* storyText = Label(story);
    gd::Text* leftName = Label(left);
    gd::Text* rightName = Label(right);
    const auto lines = DialogueLines();
    ASSERT_GE(lines.size(), 7u * 40u);  // seven languages of the story
    for (const Line& line : lines) {
        SCOPED_TRACE(line.file + " line " + line.id);
        storyText->text(line.text);
        EXPECT_LE(storyText->preferredHeight(), story.height) << line.text;
        for (gd::Text* name : {leftName, rightName}) {
            name->text(line.speaker);
            EXPECT_LE(name->preferredWidth(), left.width) << line.speaker;
        }
    }
}

// The prompt shows the label of a missing reward video, or the English text when a table lacks it.
TEST_F(TextFit, ThePromptFitsItsPlateInEveryLanguage) {
    const auto layout = ReadJson(kContent / "Bundle" / "UIPrefab" / "UIGeneralPromptPanel.prefab");
    const Box box = BoxOf(layout, "Prompt", "Label");
    gd::Text* text = Label(box);
    std::vector<std::string> prompts{"Reward Video Not Available"};
    for (const std::string& language : Languages()) prompts.push_back(Labels(language)[24]);
    for (const std::string& prompt : prompts) {
        text->text(prompt);
        EXPECT_LE(text->preferredHeight(), box.height) << prompt;
        for (const std::string& line : gd::Fonts::Wrap({box.font, box.fontSize}, prompt, box.width))
            EXPECT_LE(gd::Fonts::Measure({box.font, box.fontSize}, line).x, box.width) << prompt;
    }
}

// Every label of every layout, in every shipped language: its row exists, each of its characters
// has a glyph, and it fits its box with its outline (on one line when the box holds one line).
TEST_F(TextFit, EveryLocalizedLabelFitsItsBoxInEveryLanguage) {
    std::vector<std::pair<std::string, std::map<int, std::string>>> tables;
    for (const std::string& language : Languages()) tables.emplace_back(language, Labels(language));
    ASSERT_GE(tables.size(), 7u);

    // Built under an inactive screen-sized parent: rectangles resolve, nothing wakes.
    auto* screen = gd::RectTransform::Create("screen", nullptr, {720, 1280});
    screen->gameObject()->SetActive(false);
    int labels = 0;
    for (const auto& [file, tree] : Layouts()) {
        gd::PrefabAsset asset{file, std::make_shared<const nlohmann::json>(tree)};
        gd::GameObject* root = gd::PrefabLoader::Instantiate(asset, screen);
        ASSERT_NE(root, nullptr) << file;
        for (LW::Localization* local : root->GetComponentsInChildren<LW::Localization>(true)) {
            if (local->localType != LW::LocalType::Text) continue;
            auto* text = local->GetComponent<gd::Text>();
            auto* rect = dynamic_cast<gd::RectTransform*>(local->transform());
            const std::string where = file + " " + PathOf(local->transform(), screen->transform());
            ASSERT_TRUE(text && rect) << where << " has no Text or no rectangle";
            ++labels;
            const gd::Vector2 size = rect->size();
            const gd::TextStyle style{text->font, text->fontSize};
            const bool oneLine = size.y < 2 * gd::Fonts::LineHeight(style) * text->lineSpacing;
            for (const auto& [language, table] : tables) {
                SCOPED_TRACE(where + " id " + std::to_string(local->id) + " in " + language);
                const auto row = table.find(local->id);
                if (row == table.end()) {
                    ADD_FAILURE() << "no row";
                    continue;
                }
                text->text(row->second);
                EXPECT_EQ(MissingGlyphs(style, row->second), "") << row->second;
                // The outline is drawn around the text and must fit as well.
                const float ink = 2 * text->outlineWidth;
                if (oneLine) {
                    EXPECT_LE(text->preferredWidth() + ink, size.x) << row->second;
                }
                EXPECT_LE(text->preferredHeight() + ink, size.y) << row->second;
            }
        }
    }
    EXPECT_GE(labels, 1);
}

// The level plates of the home and battle screens: the label of the last level, in every shipped
// language ("NVL. 040" is the longest), stays on one line between the plate's star and its rim,
// and both plates letter it alike. The level under a locked cell's padlock fits its box too.
TEST_F(TextFit, EveryLevelLabelFitsBesideItsStarInEveryLanguage) {
    const fs::path plate = kGenerated / "Bundle" / "UI" / "home" / "level_plate.png";
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG) << IMG_GetError();
    const int star = GoldRightEdge(plate);
    ASSERT_GT(star, 0) << "no star found in " << plate;
    int last = 0;
    {
        std::stringstream in(ReadText(kContent / "resources" / "Data" / "monster.txt"));
        std::string row;
        for (int n = 0; std::getline(in, row); ++n)
            if (n >= 3 && !row.empty()) last = std::max(last, std::stoi(row) % 20000);
    }
    ASSERT_GE(last, 10);

    std::vector<std::pair<std::string, const nlohmann::json*>> plates;
    const auto layouts = Layouts();
    for (const auto& [file, tree] : layouts) ParentsOf(tree, "level_text", file, plates);
    ASSERT_EQ(plates.size(), 2u) << "the home and the battle plate";
    std::string lettering;
    for (const auto& [file, node] : plates) {
        const Box box = BoxOf(*node, node->value("name", ""), "level_text");
        const auto& rect = (*Find(*node, "level_text"))["rect"];
        const float left = rect.value("offsetMin", std::vector<float>{0, 0})[0];
        const std::string style = box.font + " " + std::to_string(box.fontSize);
        if (lettering.empty()) lettering = style;
        EXPECT_EQ(style, lettering) << file << ": the plates letter their labels alike";
        gd::Text* text = Label(box);
        for (const std::string& language : Languages()) {
            const std::string label = LW::UIBattleScenePanel::LevelLabel(
                20000 + last, language == "Spanish" || language == "Portuguese");
            SCOPED_TRACE(file + " in " + language + ": " + label);
            text->text(label);
            const float width = text->preferredWidth();
            EXPECT_LE(width, box.width);
            EXPECT_LE(text->preferredHeight(), box.height);
            // Centred in its box; the plate's picture is drawn at its own size.
            EXPECT_GE(left + (box.width - width) / 2, static_cast<float>(star + 1))
                << "the label runs into the star";
        }
    }

    // Under a padlock: the level that unlocks the piece, from the label table, for the highest
    // level of the shipped board.
    const auto home = ReadJson(kContent / "Bundle" / "UIPrefab" / "UIPlayerModelInfoPanel.prefab");
    const auto* lock = Find(home, "Lock");
    ASSERT_TRUE(lock && lock->contains("children"));
    const auto& lockLabel = (*lock)["children"][0];
    Box box;
    box.width = lockLabel["rect"]["size"][0].get<float>();
    box.height = lockLabel["rect"]["size"][1].get<float>();
    float outline = 0;
    for (const auto& c : lockLabel["components"])
        if (c.value("type", "") == "Text") {
            box.font = c.value("font", box.font);
            box.fontSize = c.value("fontSize", box.fontSize);
            outline = c.value("outlineWidth", 0.0f);
        }
    int highest = 0;
    {
        std::stringstream in(ReadText(kContent / "resources" / "Data" / "front_page.txt"));
        std::string row;
        for (int n = 0; std::getline(in, row); ++n)
            if (n >= 3 && row.find(',') != std::string::npos)
                highest = std::max(highest, std::stoi(row.substr(row.find(',') + 1)) % 20000);
    }
    ASSERT_GT(highest, 10);
    gd::Text* text = Label(box);
    for (const std::string& language : Languages()) {
        std::string label = Labels(language)[25];
        SCOPED_TRACE("the padlock's label in " + language + ": " + label);
        const size_t at = label.find("{0}");
        ASSERT_NE(at, std::string::npos);
        label.replace(at, 3, std::to_string(highest));
        text->text(label);
        EXPECT_EQ(MissingGlyphs({box.font, box.fontSize}, label), "");
        EXPECT_LE(text->preferredWidth() + 2 * outline, box.width);
        EXPECT_LE(text->preferredHeight() + 2 * outline, box.height);
    }
}

}  // namespace
