// The window's side of the frame (under SDL's dummy video driver): the pointer, pause and quit,
// and the screenshot files.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Camera.h"
#include "support/TempDir.h"

namespace rendertest {
namespace {

// Keeps the notifications in the order they came, so a repeated pause or resume shows up as an
// extra entry.
class PauseRecorder : public gd::Behaviour {
  public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// The event makers only push onto SDL's queue; nothing reaches the display until Frames runs the
// engine. A test therefore pushes its events, runs a frame, and then looks at the input, the pause
// state or the counters.
class WindowTest : public gdtest::EngineTest {
  protected:
    // The settings leave headless at its default, unlike RenderTest::OpenDisplay, because these
    // tests need a window to address their events to. The frame run here counts in the display's
    // totals, which matters to tests that check absolute numbers.
    void Open(int w, int h) {
        gd::DisplaySettings s;
        s.width = w;
        s.height = h;
        std::string error;
        display = gd::Display::Open(s, error);
        ASSERT_TRUE(display) << error;
        display->Attach(host.engine());
        gd::Input::multiTouchEnabled(false);
        Frames(1);  // the window's own start-up events
        // Throws away pointer events from the start-up frame, so that a test's first TakeEvents
        // returns its own events and no others.
        gd::Input::TakeEvents();
    }
    // The display is attached to the engine of the base fixture's host, so it is released here,
    // while that host still exists.
    ~WindowTest() override { display.reset(); }

  public:  // the event makers are used from the cases' lambdas
    Uint32 WindowId() const { return SDL_GetWindowID(display->window()); }
    // SDL_Event is a union, so only the member that matches the type may be filled: motion for
    // moves, button for presses and releases. Positions are window pixels counted from the
    // top-left corner.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = WindowId();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = WindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // SDL gives touch positions as fractions of the window, from 0 to 1, not as pixels. The id
    // tells the fingers apart, so a release must carry the id of its press.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // SDL puts every window change under the one type SDL_WINDOWEVENT; which change it was is in
    // the event field.
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = WindowId();
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    // The application's background and foreground events carry nothing but their type, so no
    // window id is set.
    void App(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }

  protected:
    std::unique_ptr<gd::Display> display;
};

// Turns the events into one line of text, so that a single comparison checks their number, order,
// phase and position. Positions are cut to whole pixels.
std::string Describe(const std::vector<gd::PointerEvent>& events) {
    std::string out;
    for (const auto& e : events) {
        const char* phase = e.phase == gd::PointerPhase::Down ? "down"
                            : e.phase == gd::PointerPhase::Up ? "up"
                                                              : "move";
        out += std::string(out.empty() ? "" : " ") + phase + "(" +
               std::to_string(static_cast<int>(e.position.x)) + "," +
               std::to_string(static_cast<int>(e.position.y)) + ")";
    }
    return out;
}

TEST_F(WindowTest, MouseAndTheFirstTouchAreTheOnePointer) {
    Open(540, 960);
    EXPECT_EQ(gd::Screen::width(), 540);
    EXPECT_EQ(gd::Screen::height(), 960);
    // All four are pushed before the one frame, so they are read in the same poll. The two moves
    // become one at the later position, while the press and the release stay separate on either
    // side of it.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEMOTION, 110, 210);
    Mouse(SDL_MOUSEMOTION, 120, 220);  // merged with the move before it
    Mouse(SDL_MOUSEBUTTONUP, 120, 220);
    Frames(1);
    EXPECT_EQ(Describe(gd::Input::TakeEvents()), "down(100,200) move(120,220) up(120,220)");

    // In a 540x960 window the fractions 0.5 and 0.25 come out as x = 270 and y = 240. Finger 8
    // goes down and up while finger 7 is held, and must neither add events nor end the press.
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);  // a second finger is not the pointer
    Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frames(1);
    EXPECT_EQ(Describe(gd::Input::TakeEvents()), "down(270,240) up(270,480)");
}

// The pointer and the screen are in the same pixels as the drawing: a press on a point drawn
// at a reference position maps back to that reference position through the UI's mapping.
TEST_F(WindowTest, PointerAndScreenShareTheDrawingsPixels) {
    Open(1080, 960);  // the reference area is the 540x960 in the middle
    EXPECT_EQ(gd::Screen::width(), 1080);
    EXPECT_EQ(gd::Screen::height(), 960);
    gd::DrawList list;
    display->Draw(list);
    const gd::Vector2 p = display->renderer().ToPixels({100, 200});
    // The 540 pixel wide area sits (1080 - 540) / 2 = 270 from the left, at a scale of 960 / 1280
    // = 0.75. Reference y counts up from the bottom and pixels count down from the top, so (100,
    // 200) lands on (345, 810). Both are whole numbers, so the casts below lose nothing.
    EXPECT_EQ(p.x, 270 + 100 * 0.75f);
    EXPECT_EQ(p.y, 960 - 200 * 0.75f);
    Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(p.x), static_cast<int>(p.y));
    Frames(1);
    const auto events = gd::Input::TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    // Goes back the way the UI does, from window to screen and from screen to reference units. A
    // difference in scale, offset or y direction between drawing and input would show here.
    const gd::Vector2 screen = gd::ReferenceSpace::WindowToScreen(events[0].position);
    const gd::Vector2 reference = gd::ReferenceSpace::FromScreen(screen);
    EXPECT_NEAR(reference.x, 100, 0.01);
    EXPECT_NEAR(reference.y, 200, 0.01);
}

TEST_F(WindowTest, LeavingAndComingBackArePauseNotifications) {
    // The events of one case and the full list of notifications they must cause. The lambdas take
    // the fixture as an argument, so the table can be built without capturing it.
    struct Case {
        const char* name;
        std::vector<std::function<void(WindowTest&)>> events;
        std::vector<bool> pauses;
    };
    const Case cases[] = {
        {"focus",
         {[](WindowTest& t) { t.Window(SDL_WINDOWEVENT_FOCUS_LOST); },
          [](WindowTest& t) { t.Window(SDL_WINDOWEVENT_FOCUS_GAINED); }},
         {true, false}},
        {"minimised, then focus back before restore",
         {[](WindowTest& t) { t.Window(SDL_WINDOWEVENT_FOCUS_LOST); },
          [](WindowTest& t) { t.Window(SDL_WINDOWEVENT_MINIMIZED); },
          [](WindowTest& t) { t.Window(SDL_WINDOWEVENT_FOCUS_GAINED); },
          [](WindowTest& t) { t.Window(SDL_WINDOWEVENT_RESTORED); }},
         {true, false}},
        {"background",
         {[](WindowTest& t) { t.App(SDL_APP_WILLENTERBACKGROUND); },
          [](WindowTest& t) { t.App(SDL_APP_DIDENTERBACKGROUND); },
          [](WindowTest& t) { t.App(SDL_APP_DIDENTERFOREGROUND); }},
         {true, false}},
        {"gaining what was never lost",
         {[](WindowTest& t) { t.Window(SDL_WINDOWEVENT_SHOWN); },
          [](WindowTest& t) { t.Window(SDL_WINDOWEVENT_FOCUS_GAINED); }},
         {}},
        {"hidden, still away", {[](WindowTest& t) { t.Window(SDL_WINDOWEVENT_HIDDEN); }}, {true}},
    };
    Open(540, 960);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new recorder, so its list starts empty.
        auto* recorder = gd::GameObject::Create("recorder")->AddComponent<PauseRecorder>();
        for (const auto& push : c.events) {
            push(*this);
            Frames(1);  // one event a frame: the notification comes in that frame's poll
        }
        // The whole list is compared, so losing focus and then being minimised must give one
        // pause, not two, and coming back in two steps must give one resume.
        EXPECT_EQ(recorder->calls, c.pauses);
        // Back to the foreground for the next case.
        for (Uint8 w :
             {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED})
            Window(w);
        // Undoes the application's way of leaving, as the window events above undo the others. The
        // hidden case ends paused, so without this the next case would start away. The
        // notifications this causes reach the old recorder after its list was compared.
        App(SDL_APP_DIDENTERFOREGROUND);
        Frames(1);
        EXPECT_FALSE(display->paused());
        // The frame after this lets the engine deal with the destruction before another recorder
        // is made.
        gd::Object::Destroy(recorder->gameObject());
        Frames(1);
    }
}

// An idle screen is presented once; a change, or the window being exposed, draws again.
TEST_F(WindowTest, UnchangedFramesAreNotDrawnAgain) {
    Open(540, 960);
    gd::Color color{1, 0, 0, 1};
    // The source captures color by reference, so assigning to color below changes what the next
    // frame draws.
    gd::DrawSources::Add(0, [&](gd::DrawList& list) {
        list.commands.push_back(Quad({0, 0, 100, 100}, color));
    });
    Frames(1);
    // Later checks are relative to this count, because the frame run by Open may have been
    // presented too.
    const long long first = display->framesPresented();
    Frames(5);
    EXPECT_EQ(display->framesPresented(), first);
    color = {0, 1, 0, 1};
    Frames(1);
    EXPECT_EQ(display->framesPresented(), first + 1);
    Window(SDL_WINDOWEVENT_EXPOSED);
    // Two frames but only one more presentation: being exposed forces a single redraw, after which
    // the unchanged picture is idle again.
    Frames(2);
    EXPECT_EQ(display->framesPresented(), first + 2);
    // Unlike framesPresented, this also counts frames found unchanged: 1 in Open, then 1 + 5 + 1 +
    // 2 here.
    EXPECT_EQ(display->framesDrawn(), 10);
    gd::SurfacePtr s = display->Capture();
    // The window's scale is 0.75, so the 100 unit square in the bottom-left corner covers x from 0
    // to 75 and y from 885 to 960, and (10, 950) is inside it.
    EXPECT_TRUE(PixelAt(s.get(), 10, 950).Near({0, 255, 0, 255}));

    // Minimised, it draws nothing however the screen changes; back, it shows the latest.
    Window(SDL_WINDOWEVENT_MINIMIZED);
    color = {0, 0, 1, 1};
    Frames(3);
    EXPECT_EQ(display->framesPresented(), first + 2);
    Window(SDL_WINDOWEVENT_RESTORED);
    Frames(1);
    EXPECT_EQ(display->framesPresented(), first + 3);
    s = display->Capture();
    EXPECT_TRUE(PixelAt(s.get(), 10, 950).Near({0, 0, 255, 255}));
    // The source refers to the local color, so it must be gone before the test returns; this
    // fixture does not clear the sources itself.
    gd::DrawSources::Clear();
}

// The close event only raises the engine's quit request; the test can still read the engine
// afterwards.
TEST_F(WindowTest, ClosingTheWindowQuits) {
    Open(540, 960);
    Window(SDL_WINDOWEVENT_CLOSE);
    Frames(1);
    EXPECT_TRUE(host.engine().quitRequested());
}

// Opens the display by hand, since OpenDisplay has no way to pass the screenshot settings.
TEST_F(RenderTest, ScreenshotEveryNFramesWritesNumberedFiles) {
    // The display makes the folder it is given.
    const gdtest::TempDir base("gd_render_every");
    const auto dir = base / "every";
    gd::DisplaySettings s;
    s.headless = true;
    s.screenshotEvery = 2;
    s.screenshotDir = dir.string();
    std::string error;
    display = gd::Display::Open(s, error);
    ASSERT_TRUE(display) << error;
    display->Attach(host.engine());
    int frame = 0;
    gd::DrawSources::Add(0, [&](gd::DrawList& list) {
        ++frame;  // a square that moves each frame: each file holds its own frame
        list.commands.push_back(Quad({frame * 50.0f, 0, 50, 50}, {1, 0, 0, 1}));
    });
    // Five frames at every second one must write 2 and 4, counted from 1.
    Frames(5);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before comparing.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"frame_000002.png", "frame_000004.png"}));
    gd::SurfacePtr loaded(IMG_Load((dir / "frame_000004.png").string().c_str()));
    ASSERT_TRUE(loaded);
    // PixelAt reads four bytes per pixel, and a loaded PNG may have another layout, so it is
    // converted first.
    gd::SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    EXPECT_EQ(shot->w, 720);
    EXPECT_EQ(shot->h, 1280);
    // At 720x1280 one unit is one pixel, so frame 4's square spans x from 200 to 250 and its
    // centre is at 225. The check at 275 is where frame 5's square would be, so a file holding the
    // wrong frame fails.
    EXPECT_TRUE(PixelAt(shot.get(), 4 * 50 + 25, 1280 - 25).Near({255, 0, 0, 255}));
    EXPECT_FALSE(PixelAt(shot.get(), 5 * 50 + 25, 1280 - 25).Near({255, 0, 0, 255}));
}

// Nobody can create folders under /proc, so the save fails whatever rights the tests run with.
TEST_F(RenderTest, UnwritableScreenshotIsLoggedWithItsPath) {
    OpenDisplay();
    EXPECT_FALSE(display->SaveScreenshot("/proc/no/such/dir/shot.png"));
    EXPECT_TRUE(Logged("/proc/no/such/dir/shot.png"));
}

}  // namespace
}  // namespace rendertest
