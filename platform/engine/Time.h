#pragma once
// Frame timing, read by game and engine code (never std::chrono directly).
namespace gd {

class Time {
  public:
    // Seconds of game time the current frame stands for (scaled).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Game time since start (scaled) and unscaled time since start, as of this frame.
    static double time();
    static double unscaledTime();
    // Real seconds since the engine started, read now.
    static double realtimeSinceStartup();
    static long long frameCount();
    static float timeScale();
    static void timeScale(float scale);
};

// Process-level settings of the engine.
class Application {
  public:
    static int targetFrameRate();
    static void targetFrameRate(int fps);
    // Asks the host loop to stop after the current frame.
    static void Quit();
    static bool isQuitting();
};

}  // namespace gd
