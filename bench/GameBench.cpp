// The game's own costs: parsing the content tables, encoding and decoding the save, and one
// frame of the home screen and of a battle (the frame loop, collecting the draw list, drawing it
// offscreen with the software renderer).
//
// The frame benchmarks share one game started on the headless host, as the flow tests start it:
// the home screen first, then a battle started from it with the start button. Filtering one out
// still works; asking for the home screen after the battle has begun is reported as an error.
// The draw-list benchmarks report what the frame holds (quads, text lines, triangles, covered
// area) so that bench/compare.sh can give its floor program the same work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "data/DataComponent.h"
#include "data/DataSetDict.h"
#include "data/GameData.h"
#include "data/contantData.h"
#include "data/front_pageData.h"
#include "data/initialData.h"
#include "data/localData.h"
#include "data/monsterData.h"
#include "data/resData.h"
#include "data/storyData.h"
#include "equipment/Equip.h"
#include "equipment/EquipMent.h"
#include "equipment/Lattice.h"
#include "framework/core/GameComponent.h"
#include "framework/core/GameEntity.h"
#include "framework/core/InIt.h"
#include "framework/ui/UIComponent.h"
#include "platform/device/Device.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Host.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Display.h"
#include "platform/render/DrawList.h"
#include "platform/render/Fonts.h"
#include "platform/serial/Nrbf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerScript.h"
#include "screens/UIBattleScenePanel.h"
#include "screens/UIDialogSystemPanel.h"
#include "screens/UIPlayerModelInfoPanel.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- content tables

std::string ReadTable(const std::string& name) {
    const std::string path = std::string(GD_BENCH_DATA) + "/" + name + ".txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

template <class T>
void BM_ParseTable(benchmark::State& state, const char* name) {
    const std::string text = ReadTable(name);
    int rows = 0;
    for (auto _ : state) {
        LW::DataSetDict<T> table;
        table.ParseData(text, name);
        rows = table.Count();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// Every table the game parses at start-up, and the two languages of the widest alphabets.
[[maybe_unused]] const bool tablesRegistered = [] {
    benchmark::RegisterBenchmark("BM_ParseTable/monster", BM_ParseTable<LW::monsterData>,
                                 "monster");
    benchmark::RegisterBenchmark("BM_ParseTable/front_page", BM_ParseTable<LW::front_pageData>,
                                 "front_page");
    benchmark::RegisterBenchmark("BM_ParseTable/res", BM_ParseTable<LW::resData>, "res");
    benchmark::RegisterBenchmark("BM_ParseTable/initial", BM_ParseTable<LW::initialData>,
                                 "initial");
    benchmark::RegisterBenchmark("BM_ParseTable/story", BM_ParseTable<LW::storyData>, "story");
    benchmark::RegisterBenchmark("BM_ParseTable/contant", BM_ParseTable<LW::contantData>,
                                 "contant");
    benchmark::RegisterBenchmark("BM_ParseTable/English", BM_ParseTable<LW::localData>, "English");
    benchmark::RegisterBenchmark("BM_ParseTable/ChineseSimplified", BM_ParseTable<LW::localData>,
                                 "ChineseSimplified");
    return true;
}();

// ---------------------------------------------------------------- the save

// A player well into the game: a full board's worth of advert counts and badges.
LW::GameData LateSave() {
    LW::GameData d;
    d.NoviceGuide = 1;
    d.Gold = 123456;
    d.Level = 20037;
    for (int i = 0; i < 64; ++i) {
        d.AdCount.push_back(i % 4);
        d.newEquipCount.push_back(i % 2);
    }
    return d;
}

void BM_SaveEncode(benchmark::State& state) {
    const LW::GameData d = LateSave();
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = gd::nrbf::Encode(d.ToRecord());
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveEncode);

void BM_SaveDecode(benchmark::State& state) {
    const auto bytes = gd::nrbf::Encode(LateSave().ToRecord());
    std::string error;
    for (auto _ : state) {
        LW::GameData d;
        if (!LW::GameData::FromRecord(gd::nrbf::Decode(bytes), d, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(d.Level);
    }
}
BENCHMARK(BM_SaveDecode);

// ---------------------------------------------------------------- frames of the running game

class Game {
  public:
    enum class Stage { Starting, Home, Battle, Failed };

    static Game& Get() {
        if (!instance_) instance_.reset(new Game);
        return *instance_;
    }
    // Shuts the game down while everything it reaches still exists (before static destruction).
    static void Close() { instance_.reset(); }

    // Brings the game to the home screen; false with `why` when it cannot be reached.
    bool Home(std::string& why) {
        if (stage_ == Stage::Starting) {
            if (Until([] { return Ui() && Ui()->Get<LW::UIPlayerModelInfoPanel>(); }, 15)) {
                host_.Advance(2);  // the panel's entrance is over
                stage_ = Stage::Home;
            } else {
                Fail("the home screen did not open within 15 s of game time");
            }
        }
        if (stage_ == Stage::Home) return true;
        why = stage_ == Stage::Battle ? "the battle has begun; run the home screen benchmarks first"
                                      : failure_;
        return false;
    }

    // Brings the game into a battle's exchange of blows, started from the home screen.
    bool Battle(std::string& why) {
        if (stage_ != Stage::Battle && Home(why)) {
            // The start button wakes once a piece is worn: the board's first one, dragged onto
            // the model.
            auto* home = Ui()->Get<LW::UIPlayerModelInfoPanel>();
            auto* board = home->GetObj<LW::EquipMent>("equipment_Content");
            gd::Transform* first = board ? board->equipStart() : nullptr;
            auto* cell =
                first ? first->gameObject()->GetComponentInChildren<LW::Lattice>(true) : nullptr;
            if (LW::Equip* piece = cell ? cell->equip.get() : nullptr)
                gd::pointer::Drag(host_, piece->equipUI->gameObject(),
                                  gd::GameObject::Find("role_Model"));
            host_.RunFrames(2);
            gd::Button* start = home->start_Btn.get();
            if (!start || !start->interactable() || !gd::pointer::Tap(host_, start->gameObject())) {
                Fail("the home screen's start button cannot be pressed");
            } else if (!Until([] { return Ui()->Get<LW::UIBattleScenePanel>() != nullptr; }, 5)) {
                Fail("the battle screen did not open");
            } else {
                // The pre-battle story, tapped through; then the taunt and the countdown.
                Until([] { return Ui()->Get<LW::UIDialogSystemPanel>() != nullptr; }, 2);
                for (int i = 0; i < 40 && Ui()->Get<LW::UIDialogSystemPanel>(); ++i) {
                    gd::pointer::Tap(host_, "DialogBtn");
                    host_.RunFrames(1);
                }
                host_.Advance(3);
                stage_ = Stage::Battle;
            }
        }
        if (stage_ == Stage::Battle) return true;
        why = failure_;
        return false;
    }

    gd::Host& host() { return host_; }
    gd::Display& display() { return *display_; }

    ~Game() {
        host_.engine().DestroyAll();
        LW::GameComponent::Clear();
        LW::GameEntity::Reset();
        display_.reset();
        gd::Fonts::CloseAll();
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }

  private:
    Game() : host_(Start()) {
        gd::DisplaySettings s;
        s.headless = true;
        std::string error;
        display_ = gd::Display::Open(s, error);
        if (!display_) throw std::runtime_error(error);
        gd::Random::InitState(7);
        LW::InIt::Main();
        // A returning player: no first-run guide or introduction story over the home screen.
        LW::GameEntity::Data()->mDataGame.NoviceGuide = 1;
    }
    // Before the host exists: the drivers and the fresh data folder it starts on.
    bool Start() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dataDir_ = fs::temp_directory_path() / ("gd-bench-" + std::to_string(::getpid()));
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        gd::Device::persistentDataPath(dataDir_.string());
        gd::Device::SetLanguageOverride(gd::SystemLanguage::English);
        return true;
    }
    static LW::UIComponent* Ui() { return LW::GameEntity::UI(); }
    bool Until(const std::function<bool()>& done, double seconds) {
        return host_.RunUntil(done, seconds);
    }
    void Fail(std::string why) {
        stage_ = Stage::Failed;
        failure_ = std::move(why);
    }

    static inline std::unique_ptr<Game> instance_;
    fs::path dataDir_;
    gd::Host host_;
    std::unique_ptr<gd::Display> display_;
    Stage stage_ = Stage::Starting;
    std::string failure_;
};

// Whether a quad is an upright rectangle the right way round (its corners bottom left, bottom
// right, top right, top left, as the UI makes them); a skeleton's parts are turned or mirrored.
bool Upright(const gd::DrawCommand& c) {
    if (c.vertices.size() != 4) return false;
    const auto &bl = c.vertices[0].position, &br = c.vertices[1].position,
               &tr = c.vertices[2].position, &tl = c.vertices[3].position;
    return bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x && br.x > bl.x &&
           tl.y > bl.y;
}

// What a frame's list holds, as counters: the floor program draws as much. The turned quads'
// area is their own (a turned rectangle's bounding box is larger than it); the other quads' is
// what reaches the screen of their bounding boxes.
void Describe(benchmark::State& state, const gd::DrawList& list) {
    double quads = 0, tinted = 0, texts = 0, triangles = 0, area = 0, turned = 0, turnedArea = 0;
    for (const auto& c : list.commands) {
        if (c.vertices.empty()) continue;
        if (c.isText()) {
            ++texts;
            continue;
        }
        {
            ++quads;
            triangles += static_cast<double>(c.indices.size() / 3);
            // A tint or a fade makes the renderer modulate every pixel it copies.
            for (const auto& v : c.vertices)
                if (v.color.r != 1 || v.color.g != 1 || v.color.b != 1 || v.color.a != 1) {
                    ++tinted;
                    break;
                }
            if (c.vertices.size() == 4 && !Upright(c)) {
                ++turned;
                const gd::Vector2 a = c.vertices[1].position - c.vertices[0].position;
                const gd::Vector2 b = c.vertices[3].position - c.vertices[0].position;
                turnedArea += std::fabs(static_cast<double>(a.x * b.y - a.y * b.x));
                continue;
            }
        }
        // What reaches the screen: the bounding box within the clip and the screen.
        float x0 = c.vertices[0].position.x, x1 = x0, y0 = c.vertices[0].position.y, y1 = y0;
        for (const auto& v : c.vertices) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
        const gd::Rect bound = c.clipped ? c.clip : gd::Rect{0, 0, 720, 1280};
        x0 = std::max({x0, bound.x, 0.0f}), x1 = std::min({x1, bound.x + bound.width, 720.0f});
        y0 = std::max({y0, bound.y, 0.0f}), y1 = std::min({y1, bound.y + bound.height, 1280.0f});
        if (x1 > x0 && y1 > y0) area += static_cast<double>((x1 - x0) * (y1 - y0));
    }
    constexpr double kScreen = 720.0 * 1280.0;  // the reference screen: 1.0 is one screenful
    state.counters["quads"] = quads;
    state.counters["tinted"] = tinted;
    state.counters["texts"] = texts;
    state.counters["triangles"] = triangles;
    state.counters["coverage"] = area / kScreen;  // the upright quads
    state.counters["turned"] = turned;
    state.counters["turned_coverage"] = turnedArea / kScreen;
}

using Enter = bool (Game::*)(std::string&);

void BM_Step(benchmark::State& state, Enter enter) {
    Game& g = Game::Get();
    std::string why;
    if (!(g.*enter)(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) g.host().Step();
}
void BM_Collect(benchmark::State& state, Enter enter) {
    Game& g = Game::Get();
    std::string why;
    if (!(g.*enter)(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    gd::DrawList list;
    for (auto _ : state) {
        list.Clear();
        gd::DrawSources::Collect(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    Describe(state, list);
}
void BM_Draw(benchmark::State& state, Enter enter) {
    Game& g = Game::Get();
    std::string why;
    if (!(g.*enter)(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    gd::DrawList list;
    gd::DrawSources::Collect(list);
    for (auto _ : state) g.display().Draw(list);
    const auto& s = g.display().renderer().stats();
    state.counters["commands"] = s.commands;
    state.counters["batches"] = s.batches;
    state.counters["copies"] = s.copies;
    state.counters["turned"] = s.turned;
    // What the frame's text keeps: runs baked whole (software renderer), in kB, and glyph pages.
    state.counters["runs_kB"] = static_cast<double>(g.display().renderer().runs().bytes()) / 1024;
    state.counters["glyph_pages"] = g.display().renderer().glyphs().pageCount();
}

// The home screen idles, so its frames can be repeated at will. A battle moves on: its frame
// loop is timed over a fixed ten seconds of game time, within the exchange of blows.
BENCHMARK_CAPTURE(BM_Step, home, &Game::Home)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Collect, home, &Game::Home)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Draw, home, &Game::Home)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Collect, battle, &Game::Battle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Draw, battle, &Game::Battle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Step, battle, &Game::Battle)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    Game::Close();
    benchmark::Shutdown();
    return 0;
}
