// Every live text of the story and the prompt fits its box in every language: the boxes and
// text settings are read from the panels' layout files, the texts from the dialogue tables, and
// measured by the UI's own text layout (the wrapping the screen draws).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = GD_SOURCE_CONTENT_DIR;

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

TEST_F(TextFit, ThePromptFitsOnOneLineOfItsPlate) {
    const auto layout = ReadJson(kContent / "Bundle" / "UIPrefab" / "UIGeneralPromptPanel.prefab");
    const Box box = BoxOf(layout, "Prompt", "Label");
    gd::Text* text = Label(box);
    text->text("Reward Video Not Available");
    EXPECT_LE(text->preferredWidth(), box.width);
    EXPECT_LE(text->preferredHeight(), box.height);
}

}  // namespace
