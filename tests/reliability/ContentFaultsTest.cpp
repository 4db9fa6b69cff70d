// Broken content on the headless host: a copy of the shipped content (the authored folder and
// the build's generated pictures) with one file harmed at a time, then the whole game as gearduel
// runs it: the launch, the start-up to the game scene, the first run's guide and stories, one
// battle tapped through to its result, and the way home. Each case names the exact lines the
// harm must leave in the log, and whether the game can still be played; no case may crash, hang
// or throw out of a callback. Also the data folder the game cannot write to.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "battle/Player.h"
#include "battle/VsBattle.h"
#include "data/DataComponent.h"
#include "data/DataConfig.h"
#include "data/GameData.h"
#include "data/Language.h"
#include "data/StandaloneSaveManager.h"
#include "equipment/Equip.h"
#include "equipment/EquipMent.h"
#include "equipment/Lattice.h"
#include "equipment/RoleModel.h"
#include "framework/core/GameEntity.h"
#include "framework/core/InIt.h"
#include "framework/scene/SceneComponent.h"
#include "framework/ui/UIComponent.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/ContentPaths.h"
#include "platform/assets/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Host.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Display.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerScript.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "screens/UIBattleScenePanel.h"
#include "screens/UIDialogSystemPanel.h"
#include "screens/UIGameOverPanel.h"
#include "screens/UIGuidePanel.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace gdtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

// --- harms: each changes one file of the copy in place ---------------------------------------

using Harm = std::function<void(const fs::path& file)>;

Harm Missing() {
    return [](const fs::path& f) { fs::remove(f); };
}
// Cut where a copy or a download stopped: the first half of the bytes.
Harm Truncated() {
    return [](const fs::path& f) {
        const std::string bytes = ReadAll(f);
        WriteAll(f, bytes.substr(0, bytes.size() / 2));
    };
}
Harm Bytes(std::string bytes) {
    return [bytes](const fs::path& f) { WriteAll(f, bytes); };
}
// Noise of a fixed seed, as a disk or a bad merge leaves it.
Harm Garbage(size_t n) {
    return [n](const fs::path& f) {
        std::string bytes(n, '\0');
        uint32_t x = 2463534242u;
        for (char& c : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x & 0xff);
        }
        WriteAll(f, bytes);
    };
}
// A prefab whose object at `objectPath` ("Root/Child") has a component of `type` whose `field`
// is given a value of the wrong kind.
Harm WrongField(std::string objectPath, std::string type, std::string field, json value) {
    return [=](const fs::path& f) {
        json tree = json::parse(ReadAll(f));
        std::function<json*(json&, const std::string&)> find = [&](json& node,
                                                                   const std::string& at) -> json* {
            const std::string name = node.value("name", "GameObject");
            const std::string path = at.empty() ? name : at + "/" + name;
            if (path == objectPath)
                for (json& c : node["components"])
                    if (c.value("type", "") == type && c.contains(field)) return &c;
            if (node.contains("children"))
                for (json& child : node["children"])
                    if (json* hit = find(child, path)) return hit;
            return nullptr;
        };
        json* component = find(tree, "");
        ASSERT_NE(component, nullptr)
            << f << " has no " << type << "." << field << " on " << objectPath;
        (*component)[field] = value;
        WriteAll(f, tree.dump(2));
    };
}
// A scene or prefab whose top-level `key` holds a value of the wrong kind.
Harm WrongKey(std::string key, json value) {
    return [=](const fs::path& f) {
        json tree = json::parse(ReadAll(f));
        ASSERT_TRUE(tree.contains(key)) << f << " has no " << key;
        tree[key] = value;
        WriteAll(f, tree.dump(2));
    };
}
// A table whose row with key `key` is replaced by `row`.
Harm Row(std::string key, std::string row) {
    return [=](const fs::path& f) {
        std::istringstream in(ReadAll(f));
        std::string out, line;
        bool found = false;
        while (std::getline(in, line)) {
            if (line.rfind(key + ",", 0) == 0 && !found) {
                line = row;
                found = true;
            }
            out += line + "\n";
        }
        ASSERT_TRUE(found) << f << " has no row " << key;
        WriteAll(f, out);
    };
}
// Only the first `n` bytes: a download that stopped inside the file's header.
Harm Head(size_t n) {
    return [n](const fs::path& f) { WriteAll(f, ReadAll(f).substr(0, n)); };
}
// A WAV whose data chunk claims far more bytes than the file has.
Harm WavDataOverstated() {
    return [](const fs::path& f) {
        std::string bytes = ReadAll(f);
        const size_t at = bytes.find("data");
        ASSERT_NE(at, std::string::npos) << f;
        for (int i = 0; i < 4; ++i) bytes[at + 4 + static_cast<size_t>(i)] = '\x7f';
        WriteAll(f, bytes);
    };
}

// --- the cases ----------------------------------------------------------------------------------

enum class Goes {
    On,           // a battle is played to its result and the home screen comes back
    Fights,       // the battle begins and blows are struck; its end is not promised
    NoResult,     // the game scene opens, but no battle can be played to its result
    NoGameScene,  // start-up cannot reach the game scene
};

struct Case {
    std::string name;
    std::string file;  // content path: "Bundle/...", "resources/...", "scenes/..."
    Harm harm;
    std::vector<std::string>
        lines;  // exact log lines the harm must leave; {file} is the harmed file
    Goes goes = Goes::On;
    bool draw = false;  // draw the home screen offscreen (pictures are read when drawn)
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

const std::string kPanels = "Bundle/UIPrefab/";

// The shipped first cell's piece (the guide's): gear 1001, the leather cap.
const std::string kFirstIcon = "Bundle/Equip/cap_leather.png";
const std::string kFirstFront =
    "Bundle/Spine/front_cap_leather/front_cap_leather_SkeletonData.asset";
const std::string kFirstSide = "Bundle/Spine/side_cap_leather/side_cap_leather_SkeletonData.asset";
const std::string kFrontBase =
    "Bundle/Spine/front_spine_moster_1/front_spine_moster_1_SkeletonData.asset";
const std::string kSideBase =
    "Bundle/Spine/side_spine_moster_1/side_spine_moster_1_SkeletonData.asset";

std::string NotJson(const std::string& address) {
    return address + ": not a JSON object";
}
std::string PanelMissing(const std::string& address) {
    return "panel asset not found: " + address;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // Every panel of a first run, each missing, cut short, not JSON at all, and with a field of
    // the wrong kind. Panels that a battle cannot do without stop the game where they are needed;
    // a dialogue panel that cannot load skips its story, and what was to follow it (the battle's
    // start after its opening story) goes on.
    struct Panel {
        std::string name;
        Goes withoutIt;
        std::string object, type, field;
        json wrong;
        std::string wrongLine;  // after "<address>: <object>: field \"<field>\": "
    };
    const std::vector<Panel> panels = {
        {"UILoadingPanel", Goes::On, "UILoadingPanel", "UILoadingPanel", "BarVaule", 3,
         "expected a reference {\"ref\": \"path\"}"},
        {"UIPlayerModelInfoPanel", Goes::NoResult, "UIPlayerModelInfoPanel/attr_panel", "Capacity",
         "blueFillHp", "blue", "expected a reference {\"ref\": \"path\"}"},
        {"UIGuidePanel", Goes::On, "UIGuidePanel/hand", "Image", "sprite", 12, "expected a string"},
        {"UIDialogSystemPanel", Goes::On, "UIDialogSystemPanel", "Canvas", "overrideSorting", 1,
         "expected true or false"},
        {"UIBattleScenePanel", Goes::NoResult, "UIBattleScenePanel/Fighters/Player", "Player",
         "_Skeleton", "SkeletonAnimation", "expected a reference {\"ref\": \"path\"}"},
        {"UIGameOverPanel", Goes::NoResult, "UIGameOverPanel/Results/win_tog", "Toggle", "graphic",
         false, "expected a reference {\"ref\": \"path\"}"},
    };
    for (const Panel& p : panels) {
        const std::string address = kPanels + p.name + ".prefab";
        cases.push_back(
            {p.name + "Missing", address, Missing(), {PanelMissing(address)}, p.withoutIt});
        cases.push_back({p.name + "Truncated",
                         address,
                         Truncated(),
                         {NotJson(address), PanelMissing(address)},
                         p.withoutIt});
        // A file that is not JSON at all goes the way of a cut one; shown once.
        if (p.name == "UILoadingPanel")
            cases.push_back({p.name + "NotJson",
                             address,
                             Bytes("PK\x03\x04 a zip file, not a prefab"),
                             {NotJson(address), PanelMissing(address)},
                             p.withoutIt});
        cases.push_back(
            {p.name + "WrongFieldType",
             address,
             WrongField(p.object, p.type, p.field, p.wrong),
             {address + ": " + p.object + ": field \"" + p.field + "\": " + p.wrongLine}});
    }
    // The UI root: without it a bare one is built and the game goes on.
    const std::string root = "resources/UICamera.prefab";
    const std::string noRoot = "the UI root template \"UICamera\" is missing; building a bare one";
    cases.push_back({"UICameraMissing", root, Missing(), {noRoot}});
    cases.push_back({"UICameraTruncated", root, Truncated(), {NotJson(root), noRoot}});
    cases.push_back(
        {"UICameraWrongFieldType",
         root,
         WrongField("UICamera/Canvas", "CanvasScaler", "referenceResolution", "720x1280"),
         {root +
          ": UICamera/Canvas: field \"referenceResolution\": expected a list of 2 numbers"}});
    // The scenes: the launch scene is empty, the game scene carries the screens' start.
    for (const std::string scene : {"Menu", "Game"}) {
        const std::string file = "scenes/" + scene + ".scene";
        const Goes without = scene == "Game" ? Goes::NoGameScene : Goes::On;
        cases.push_back({scene + "SceneMissing",
                         file,
                         Missing(),
                         {"scene \"" + scene + "\" not found (" + file + ")"},
                         without});
        cases.push_back({scene + "SceneTruncated", file, Truncated(), {NotJson(file)}, without});
        cases.push_back({scene + "SceneWrongFieldType",
                         file,
                         WrongKey("objects", "SceneConfig"),
                         {file + ": : a scene file needs an \"objects\" list"},
                         scene == "Game" ? Goes::NoResult : Goes::On});
    }

    // Pictures. The first piece's icon is the guide's: a piece whose picture cannot be loaded is
    // logged and shown as a plain square, which can still be touched, so the guide goes on. A
    // dialogue portrait (built-in store) and a picture a panel names (read when drawn) are logged
    // by name, and the game goes on without them.
    const std::string button = "Bundle/UI/common/button_start.png";
    const std::string portrait = "portrait Res/nana is missing from the built-in resources";
    const std::string noIcon = "board gear 1001: icon " + kFirstIcon +
                               " cannot be loaded; the piece is shown without its picture";
    cases.push_back({"GearIconPngMissing", kFirstIcon, Missing(), {noIcon}, Goes::On, true});
    cases.push_back({"GearIconPngGarbage", kFirstIcon, Garbage(5000), {noIcon}, Goes::On, true});
    cases.push_back(
        {"PortraitPngMissing", "resources/Res/nana.png", Missing(), {portrait}, Goes::On, true});
    cases.push_back({"PortraitPngGarbage",
                     "resources/Res/nana.png",
                     Garbage(5000),
                     {portrait},
                     Goes::On,
                     true});
    cases.push_back({"StartButtonPngMissing",
                     button,
                     Missing(),
                     {"missing picture '" + button + "': no such file in the content folders"},
                     Goes::On,
                     true});
    cases.push_back({"StartButtonPngGarbage",
                     button,
                     Garbage(5000),
                     {"cannot load picture {file}: Unsupported image format"},
                     Goes::On,
                     true});

    // Clips: the home music and a battle sound. A missing clip plays nothing and says nothing; a
    // clip that is there but cannot be played is a content error that names its file. A data
    // chunk claiming more than the file holds plays what there is.
    const std::string music = "Bundle/Music/Audio/main.wav",
                      sound = "Bundle/Music/Sound/countdown.wav";
    cases.push_back({"MusicClipMissing", music, Missing(), {}});
    cases.push_back({"MusicClipCutInItsHeader",
                     music,
                     Head(30),
                     {"audio clip " + music + ": {file}: truncated fmt chunk"}});
    cases.push_back({"SoundClipMissing", sound, Missing(), {}});
    cases.push_back({"SoundClipNotWav",
                     sound,
                     Garbage(3000),
                     {"audio clip " + sound + ": {file}: not a RIFF/WAVE file"}});
    cases.push_back({"SoundClipDataOverstated", sound, WavDataOverstated(), {}});

    // Skeletons: the two base fighters, the first piece's two views, the countdown's animation.
    // Without the side-view base skeleton the fighters are not shown, but their animations,
    // whose ends drive the battle, end at once: the battle still reaches its end. Without the
    // countdown's, the countdown ends at once and the first blow can land while the monster still
    // taunts; the battle goes on all the same.
    const std::string countdown = "Bundle/Spine/start_countdown/start_countdown_SkeletonData.asset";
    const std::string noPlay = "skeleton " + countdown + ": no animation \"play\"";
    const std::string noFighter =
        "fighter \"Player\" has no loadable skeleton (_Skeleton); \"await\" and later animations "
        "are not played";
    for (const auto& [what, address] :
         std::vector<std::pair<std::string, std::string>>{{"FrontBase", kFrontBase},
                                                          {"SideBase", kSideBase},
                                                          {"GearFront", kFirstFront},
                                                          {"GearSide", kFirstSide}}) {
        std::vector<std::string> lines = {"skeleton data not found: " + address};
        if (address == kSideBase) lines.push_back(noFighter);
        cases.push_back({what + "SkeletonMissing", address, Missing(), lines});
        // A cut file is shown for the base skeletons; a piece's goes through the same load.
        if (what.rfind("Base") != std::string::npos)
            cases.push_back({what + "SkeletonTruncated", address, Truncated(), lines});
    }
    cases.push_back({"CountdownSkeletonMissing",
                     countdown,
                     Missing(),
                     {countdown + ": skeleton file not found", noPlay}});
    cases.push_back({"CountdownSkeletonTruncated", countdown, Truncated(), {noPlay}});
    const std::string victory = "Bundle/Spine/result_victory/result_victory_SkeletonData.asset";
    cases.push_back({"VictorySkeletonMissing",
                     victory,
                     Missing(),
                     {victory + ": skeleton file not found",
                      "skeleton " + victory + ": no animation \"show\""}});
    cases.push_back({"GearSideSkeletonWrongFieldType",
                     kFirstSide,
                     [](const fs::path& f) {
                         json tree = json::parse(ReadAll(f));
                         tree["bones"][1]["y"] = "high";
                         WriteAll(f, tree.dump(1));
                     },
                     {"skeleton data not found: " + kFirstSide}});

    // Tables: a row of each that the first battle reads, with a cell that is not a number.
    cases.push_back({"MonsterRowBroken",
                     "resources/Data/monster.txt",
                     Row("20001", "20001,1005,1005,0,0,0,twenty-five,3,40,126"),
                     {"table Data/monster, line 4, column 6: 'twenty-five' is not a whole number "
                      "of the column's size; the row is left out"}});
    cases.push_back(
        {"ResRowBroken",
         "resources/Data/res.txt",
         Row("1001", "1001,front_cap_leather,side_cap_leather,head,cap_leather,0,2,0,x"),
         {"table Data/res, line 4, column 8: 'x' is not a whole number of the column's size; the "
          "row is left out"}});
    cases.push_back({"FrontPageRowBroken",
                     "resources/Data/front_page.txt",
                     Row("1001", "1001,first,0"),
                     {"table Data/front_page, line 4, column 1: 'first' is not a whole number of "
                      "the column's size; the row is left out"}});
    cases.push_back({"InitialRowBroken",
                     "resources/Data/initial.txt",
                     Row("30001", "30001,20,5,60"),
                     {"table Data/initial, line 4, column 4: the row has 4 cells, column 4 is "
                      "missing; the row is left out",
                      "table Data/initial has no row 30001: the base attributes stay 0"}});
    cases.push_back({"StoryRowBroken",
                     "resources/Data/story.txt",
                     Row("2", "2,battle,1,201%202%203"),
                     {"table Data/story, line 5, column 1: 'battle' is not a whole number of the "
                      "column's size; the row is left out"}});
    cases.push_back({"DialogueRowBroken",
                     "resources/Data/contant_English.txt",
                     Row("201", "201"),
                     {"table Data/contant_English, line 8, column 1: the row has 1 cells, column 1 "
                      "is missing; the row is left out",
                      "story 40003/1: line id \"201\" is not in Data/contant_English"}});
    // Whole tables: without monsters the fight is against a fighter of no strength; without the
    // gear table no piece can be worn, so the start never opens; without the language list every
    // device plays in English.
    cases.push_back({"MonsterTableEmpty",
                     "resources/Data/monster.txt",
                     Bytes(""),
                     {"fighter \"Monster\": no monster row for level 20001"}});
    cases.push_back({"ResTableMissing",
                     "resources/Data/res.txt",
                     Missing(),
                     {"table Data/res is missing from the built-in resources",
                      "board gear 1001 has no row in the gear table"},
                     Goes::NoResult});
    cases.push_back({"LanguageListMissing",
                     "resources/Language.txt",
                     Missing(),
                     {"the language list \"Language\" is missing from the built-in resources: "
                      "every device plays in English"}});
    cases.push_back({"TextTableMissing",
                     "resources/Data/English.txt",
                     Missing(),
                     {"table Data/English is missing from the built-in resources"}});
    // Tables and the language list that are there but empty, cut short or not text at all: each
    // is named in the log, not left to be found by what goes wrong later. A cut story table plays
    // what it has; a cut dialogue table that stopped between the CR and the LF of its last line.
    const auto cutAt = [](const std::string& table, int line) {
        return "table " + table + " ends in line " + std::to_string(line) +
               " without a whole line break: the file looks cut short";
    };
    const std::string list = "the language list \"Language\"";
    cases.push_back({"LanguageListEmpty",
                     "resources/Language.txt",
                     Bytes(""),
                     {list + " is empty: every device plays in English"}});
    cases.push_back({"LanguageListAPicture",
                     "resources/Language.txt",
                     Bytes(std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)),
                     {list + " names no language (it reads \"\\x89PNG\", ...): every device "
                             "plays in English"}});
    cases.push_back(
        {"StoryTableEmpty", "resources/Data/story.txt", Bytes(""), {"table Data/story is empty"}});
    cases.push_back(
        {"StoryTableTruncated", "resources/Data/story.txt", Truncated(), {cutAt("Data/story", 9)}});
    cases.push_back({"DialogueTableTruncated",
                     "resources/Data/contant_English.txt",
                     Truncated(),
                     {cutAt("Data/contant_English", 28)}});
    cases.push_back({"FrontPageTableEmpty",
                     "resources/Data/front_page.txt",
                     Bytes(""),
                     {"table Data/front_page is empty"},
                     Goes::NoResult});
    cases.push_back({"ResTableEmpty",
                     "resources/Data/res.txt",
                     Bytes(""),
                     {"table Data/res is empty"},
                     Goes::NoResult});
    return cases;
}

// --- the game on a harmed copy ------------------------------------------------------------------

struct Reached {
    bool gameScene = false;
    bool home = false;
    bool battle = false;
    bool result = false;
    bool homeAgain = false;
    std::string Describe() const {
        return std::string("game scene ") + (gameScene ? "yes" : "no") + ", home " +
               (home ? "yes" : "no") + ", battle " + (battle ? "yes" : "no") + ", result " +
               (result ? "yes" : "no") + ", home again " + (homeAgain ? "yes" : "no");
    }
};

class GameOnCopy {
  protected:
    GameOnCopy() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        gd::Debug::AddSink(log);
        authored = gd::ContentPaths::authoredRoot();
        generated = gd::ContentPaths::generatedRoot();
        gd::Device::SetLanguageOverride(gd::SystemLanguage::English);
    }
    ~GameOnCopy() {
        Shutdown();
        // GD_FAULTS_LOG=1 shows what the game logged, for a case being looked into.
        if (std::getenv("GD_FAULTS_LOG"))
            for (const gd::LogLine& l : log->Lines()) std::printf("  | %s\n", l.text.c_str());
        ResetFramework();
        gd::ContentPaths::authoredRoot(authored);
        gd::ContentPaths::generatedRoot(generated);
        gd::Device::SetLanguageOverride(std::nullopt);
        gd::Device::persistentDataPath("");
        LW::Language::Reset();
        gd::Debug::RemoveSink(log);
    }

    // The shipped content into root/content and root/generated (the authored art sources stay
    // behind: the game reads only what the build made of them).
    void CopyContent() {
        const fs::path to = root / "content";
        for (auto it = fs::recursive_directory_iterator(authored);
             it != fs::recursive_directory_iterator(); ++it) {
            const fs::path rel = fs::relative(it->path(), authored);
            if (rel == "art") {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_directory())
                fs::create_directories(to / rel);
            else
                fs::copy_file(it->path(), to / rel);
        }
        fs::copy(generated, root / "generated", fs::copy_options::recursive);
        gd::ContentPaths::authoredRoot((root / "content").string());
        gd::ContentPaths::generatedRoot((root / "generated").string());
    }
    // Where the game finds a content path in the copy: the generated folder first.
    fs::path InCopy(const std::string& file) const {
        const fs::path g = root / "generated" / file;
        return fs::exists(g) ? g : root / "content" / file;
    }

    // Launches as gearduel does: the framework, then the empty launch scene.
    void Launch(const fs::path& dataDir, bool draw) {
        ResetFramework();
        LW::Language::Reset();
        gd::Random::InitState(7);
        gd::Host::ClearStop();
        gd::Device::SetOffline(true);
        analytics = std::make_shared<gd::RecordingAnalytics>();
        gd::Analytics::SetBackend(analytics);
        gd::Device::persistentDataPath(dataDir.string());
        host.emplace(true);
        if (draw) {
            std::string error;
            gd::DisplaySettings settings;
            settings.headless = true;
            display = gd::Display::Open(settings, error);
            ASSERT_TRUE(display) << error;
        }
        LW::InIt::Main();
        auto menu = gd::SceneManager::LoadSceneAsync("Menu");
        menu->OnCompleted([menu] {
            if (menu->scene()) gd::Engine::Current().SetActiveScene(menu->scene());
        });
    }
    void Shutdown() {
        if (!host) return;
        host->Quit();
        host->engine().DestroyAll();
        display.reset();
        host.reset();
    }

    void Frames(int n) { host->RunFrames(n); }
    bool LoggedLine(const std::string& text) const {
        for (const std::string& t : log->Texts())
            if (t == text) return true;
        return false;
    }
    std::vector<std::string> Matching(const std::string& fragment) const {
        std::vector<std::string> out;
        for (const std::string& t : log->Texts())
            if (t.find(fragment) != std::string::npos) out.push_back(t);
        return out;
    }
    std::string Errors() const {
        std::string out;
        for (const gd::LogLine& l : log->Lines())
            if (l.level == gd::LogLevel::Error) out += "  " + l.text + "\n";
        return out;
    }

    static LW::Equip* FirstPiece(LW::UIPlayerModelInfoPanel* home) {
        auto* board = home->GetObj<LW::EquipMent>("equipment_Content");
        if (!board) return nullptr;
        if (gd::Transform* first = board->equipStart())
            if (auto* cell = first->gameObject()->GetComponentInChildren<LW::Lattice>(true))
                if (LW::Equip* piece = cell->equip.get(); piece && piece->IsLock()) return piece;
        for (const auto& cell : board->EquipList)
            if (LW::Equip* piece = cell ? cell->equip.get() : nullptr;
                piece && piece->IsLock() && piece->WatchADunlock() &&
                piece->gameObject()->activeInHierarchy())
                return piece;
        return nullptr;
    }

    // Plays as a player would, within `seconds` of game time: reads every dialogue, follows the
    // guide (the first piece onto the model), starts, taps the duel inside its window, and goes
    // home from the result screen.
    Reached Play(double seconds) {
        Reached r;
        const double end = gd::Time::time() + seconds;
        double nextTap = 0, homeSince = -1;
        bool duelTapped = false, wentHome = false;
        int wearTries = 0, drawn = 0;
        while (gd::Time::time() < end) {
            Frames(1);
            const double now = gd::Time::time();
            if (auto* scene = LW::GameEntity::Scene(); scene &&
                                                       scene->CurScene == LW::SceneType::ST_GAME &&
                                                       host->engine().FindScene("Game"))
                r.gameScene = true;
            LW::UIComponent* ui = LW::GameEntity::UI();
            if (!ui) continue;
            auto* home = ui->Get<LW::UIPlayerModelInfoPanel>();
            auto* battle = ui->Get<LW::UIBattleScenePanel>();
            auto* result = ui->Get<LW::UIGameOverPanel>();
            if (wentHome && home && !result && !battle) {
                r.homeAgain = true;
                break;
            }
            if (auto* dialog = ui->Get<LW::UIDialogSystemPanel>()) {
                gd::Button* btn = dialog->DialogBtn.get();
                if (btn && btn->gameObject()->activeInHierarchy() && now >= nextTap) {
                    gd::pointer::Tap(*host, btn->gameObject());
                    nextTap = now + 0.35;
                }
                continue;
            }
            if (result) {
                r.result = true;
                gd::Button* btn = result->home_btn.get();
                if (!wentHome && btn && btn->transform()->localScale().x >= 0.99f &&
                    now >= nextTap) {
                    wentHome = gd::pointer::Tap(*host, btn->gameObject());
                    nextTap = now + 0.5;
                }
                continue;
            }
            if (battle) {
                r.battle = true;
                LW::Player* player = battle->player.get();
                LW::VsBattle* duel = player ? player->vsBattle.get() : nullptr;
                if (!duel || !duel->gameObject()->activeInHierarchy()) {
                    duelTapped = false;
                    continue;
                }
                const gd::Slider* bar = duel->slider.get();
                if (duelTapped || !duel->isPlaying || !bar) continue;
                const float v = bar->value();
                if (v > duel->failureRange + 0.02f && v < duel->successRange - 0.02f)
                    duelTapped = gd::pointer::Tap(*host, duel->gameObject());
                continue;
            }
            if (!home) continue;
            r.home = true;
            if (homeSince < 0) homeSince = now;
            // The home screen and its story are drawn for three frames: their pictures are read
            // at the first. The rest is played undrawn, which is many times faster.
            if (display && drawn == 0) display->Attach(host->engine());
            if (display && ++drawn == 3) display->Detach();
            if (now < nextTap) continue;
            if (gd::Button* start = home->start_Btn.get(); start && start->interactable()) {
                gd::pointer::Tap(*host, start->gameObject());
                nextTap = now + 2;
                continue;
            }
            LW::RoleModel* model = home->role_Model.get();
            auto* guide = ui->Get<LW::UIGuidePanel>();
            if (model) {
                // Start opens once something is worn: the guide's piece (the first cell's), else
                // the first free piece on the board; dragged onto the model, or tapped twice.
                const bool hand = guide && guide->Hand && guide->Hand->gameObject()->activeSelf();
                if (guide && !hand && now - homeSince < 6) continue;
                LW::Equip* piece = FirstPiece(home);
                if (piece && piece->equipUI) {
                    if (++wearTries % 2)
                        gd::pointer::Drag(*host, piece->equipUI->gameObject(), model->gameObject());
                    else
                        for (int tap = 0; tap < 2; ++tap) {
                            gd::pointer::Tap(*host, piece->equipUI->gameObject());
                            Frames(5);
                        }
                }
                nextTap = now + 1;
            }
        }
        if (std::getenv("GD_FAULTS_LOG"))
            std::printf("played to %.1f s of game time in %lld frames: %s\n", gd::Time::time(),
                        static_cast<long long>(gd::Time::frameCount()), r.Describe().c_str());
        return r;
    }

    std::shared_ptr<gd::CaptureLogSink> log = std::make_shared<gd::CaptureLogSink>();
    std::shared_ptr<gd::RecordingAnalytics> analytics;
    std::optional<gd::Host> host;
    std::unique_ptr<gd::Display> display;
    TempDir root{"gd-contentfaults"};
    std::string authored, generated;
};

// Every line a case must not leave: a callback or routine that threw.
void ExpectNothingThrew(const std::vector<std::string>& threw) {
    EXPECT_TRUE(threw.empty()) << threw.size() << " exceptions, the first: " << threw.front();
}

class ContentFaults : public GameOnCopy, public ::testing::TestWithParam<Case> {};

TEST_P(ContentFaults, TheFaultIsLoggedAndTheGameGoesOnWhereItCan) {
    const Case& c = GetParam();
    CopyContent();
    const fs::path file = InCopy(c.file);
    ASSERT_TRUE(fs::exists(file)) << c.file << " is not in the shipped content";
    c.harm(file);
    if (HasFatalFailure()) return;
    Launch(root / "data", c.draw);
    if (HasFatalFailure()) return;

    // A whole first run takes about 40 to 50 s of game time; a case that cannot get through is
    // given more than half as long again.
    const Reached r = Play(c.goes == Goes::On ? 240 : c.goes == Goes::NoGameScene ? 20 : 80);
    for (std::string line : c.lines) {
        if (auto at = line.find("{file}"); at != std::string::npos)
            line.replace(at, 6, file.string());
        EXPECT_TRUE(LoggedLine(line)) << "no log line: " << line << "\nerrors:\n" << Errors();
    }
    ExpectNothingThrew(Matching("exception in "));
    switch (c.goes) {
        case Goes::On:
            EXPECT_TRUE(r.homeAgain) << r.Describe() << "\nerrors:\n" << Errors();
            break;
        case Goes::Fights:
            EXPECT_TRUE(r.battle) << r.Describe();
            EXPECT_FALSE(Matching("HurtState").empty()) << "no blow was struck\nerrors:\n"
                                                        << Errors();
            break;
        case Goes::NoResult:
            EXPECT_TRUE(r.gameScene) << r.Describe();
            EXPECT_FALSE(r.result) << r.Describe();
            break;
        case Goes::NoGameScene:
            EXPECT_FALSE(r.gameScene) << r.Describe();
            break;
    }
    // Whatever happened, the game still runs its frames and quits cleanly.
    Frames(30);
}

// The guide's piece (the first cell's) whose front-view skeleton cannot be loaded, for each way a
// file goes bad. The bot that `gearduel --autoplay` runs follows the guide: the piece must still
// be worn (the model shows its part's base look), the guide must finish, and the battle must be
// fought in it, as the result screen reports.
struct BrokenSkeleton {
    std::string name;
    Harm harm;
};

std::ostream& operator<<(std::ostream& os, const BrokenSkeleton& c) {
    return os << c.name;
}

class GuidePieceWithoutItsSkeleton : public GameOnCopy,
                                     public ::testing::TestWithParam<BrokenSkeleton> {};

TEST_P(GuidePieceWithoutItsSkeleton, IsWornAndTheGuideAndTheFirstBattleGoOn) {
    CopyContent();
    GetParam().harm(InCopy(kFirstFront));
    if (HasFatalFailure()) return;
    Launch(root / "data", false);
    if (HasFatalFailure()) return;
    std::vector<std::string> lines;
    app::Autoplay bot(host->engine(), app::AutoplaySettings{1, 0.0, 30},
                      [&](const std::string& line) { lines.push_back(line); });
    for (int frame = 0; frame < 30 * 240 && !host->engine().quitRequested() && !bot.stuck();
         ++frame)
        Frames(1);
    EXPECT_TRUE(bot.finished() && !bot.stuck()) << bot.Summary() << "\nerrors:\n" << Errors();

    EXPECT_TRUE(LoggedLine("skeleton data not found: " + kFirstFront)) << Errors();
    EXPECT_TRUE(
        LoggedLine("gear 1001: front skeleton \"front_cap_leather\" cannot be loaded; "
                   "the piece is worn without its look"))
        << Errors();
    EXPECT_TRUE(LoggedLine("新手引导完成!"));
    std::vector<std::string> worn;
    for (const auto& e : analytics->events)
        if (e.name == "EndLevel")
            for (const auto& [key, value] : e.parameters)
                if (key == "equipid_1") worn.push_back(value);
    EXPECT_EQ(worn, std::vector<std::string>{"1001"}) << "the first battle's worn piece";
    ExpectNothingThrew(Matching("exception in "));
}

INSTANTIATE_TEST_SUITE_P(FrontCapLeather, GuidePieceWithoutItsSkeleton,
                         ::testing::Values(BrokenSkeleton{"Missing", Missing()},
                                           BrokenSkeleton{"Empty", Bytes("")},
                                           BrokenSkeleton{"Truncated", Truncated()},
                                           BrokenSkeleton{"Garbage", Garbage(4000)}),
                         [](const ::testing::TestParamInfo<BrokenSkeleton>& info) {
                             return info.param.name;
                         });

// A data folder the game cannot write to: read-only (permissions 0500, or the immutable flag
// where permissions do not stop the process, as for root), or one that cannot be made at all.
class DataFolder : public GameOnCopy, public ::testing::Test {
  protected:
    ~DataFolder() override {
        if (immutable) SetImmutable(dir, false);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    static bool SetImmutable(const fs::path& p, bool on) {
        const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    // The error a new file in `folder` meets (0 when it can be made after all).
    static int CreateError(const fs::path& folder) {
        const fs::path probe = folder / "probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            return 0;
        }
        return errno;
    }
    // Plays one battle from `level` on the folder `dir`, where every save fails with `error`.
    void PlayAndFailEverySave(int error, int level) {
        const std::string failed = "BinarySerialize failed: cannot create " +
                                   (dir / LW::DataConfig::Game_Data()).string() +
                                   ".tmp: " + std::strerror(error);
        Launch(dir, false);
        const Reached r = Play(240);
        EXPECT_TRUE(r.homeAgain) << r.Describe() << "\nerrors:\n" << Errors();
        // The level goes up in play although it cannot be kept; each save says why it failed.
        EXPECT_EQ(LW::GameEntity::Data()->ChangeLevel(), level + 1);
        EXPECT_TRUE(LoggedLine(failed)) << failed << "\nsaves:\n"
                                        << [&] {
                                               std::string s;
                                               for (const auto& l : Matching("BinarySerialize"))
                                                   s += "  " + l + "\n";
                                               return s;
                                           }();
        ExpectNothingThrew(Matching("exception in "));
        const size_t failures = Matching("BinarySerialize failed").size();
        Shutdown();  // the quit handler saves once more, and fails once more
        EXPECT_EQ(Matching("BinarySerialize failed").size(), failures + 1);
    }

    fs::path dir;
    bool immutable = false;
};

TEST_F(DataFolder, AReadOnlyFolderStillPlaysLogsEveryFailedSaveAndKeepsTheOldSave) {
    fs::create_directories(root);
    dir = root / "data";
    gd::Device::persistentDataPath(dir.string());
    // A player three levels in, whose folder then became read-only.
    LW::GameData before;
    before.NoviceGuide = 1;
    before.Level = 20003;
    LW::StandaloneSaveManager().BinarySerialize(LW::DataConfig::Game_Data(), before);
    ASSERT_TRUE(fs::exists(dir / LW::DataConfig::Game_Data()));
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    int error = CreateError(dir);
    if (error == 0) {
        // Permissions do not stop this process (root): the folder is made immutable instead.
        immutable = SetImmutable(dir, true);
        error = CreateError(dir);
    }
    if (error == 0)
        GTEST_SKIP() << "nothing stops this process writing into " << dir
                     << " (not even an immutable flag)";
    RecordProperty("readOnlyBy", immutable ? "immutable flag" : "permissions 0500");

    PlayAndFailEverySave(error, 20003);

    // What was kept is still there, whole: the player's level three, and no half-written file.
    if (immutable) immutable = !SetImmutable(dir, false);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    auto kept = LW::StandaloneSaveManager().BinaryDeserialize(LW::DataConfig::Game_Data());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Level, 20003);
    EXPECT_FALSE(fs::exists(dir / (LW::DataConfig::Game_Data() + ".tmp")));
}

// A data folder that cannot even be made (its place is below a plain file): a first run that
// plays through, saving nowhere.
TEST_F(DataFolder, AFolderThatCannotBeMadeStillPlaysAFirstRunAndLogsEveryFailedSave) {
    fs::create_directories(root);
    WriteAll(root / "file", "a file, not a folder");
    dir = root / "file" / "data";
    PlayAndFailEverySave(ENOTDIR, LW::DataConfig::Game_Level_ID);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ContentFaults, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace gdtest
