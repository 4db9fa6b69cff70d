#pragma once
// The output surface's size in pixels (the window, or the offscreen surface when headless) and
// the safe area, set by the host's backend. The UI scales its 720x1280 reference into it.
#include "platform/engine/Math.h"

namespace gd {

class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
        safeX_ = 0;
        safeY_ = 0;
        safeW_ = static_cast<float>(w);
        safeH_ = static_cast<float>(h);
    }
    // Pixels, origin bottom left; the whole screen unless a device reports notches.
    static void SetSafeArea(float x, float y, float w, float h) {
        safeX_ = x;
        safeY_ = y;
        safeW_ = w;
        safeH_ = h;
    }
    static float safeX() { return safeX_; }
    static float safeY() { return safeY_; }
    static float safeWidth() { return safeW_; }
    static float safeHeight() { return safeH_; }

  private:
    static inline int width_ = 720, height_ = 1280;
    static inline float safeX_ = 0, safeY_ = 0, safeW_ = 720, safeH_ = 1280;
};

}  // namespace gd
