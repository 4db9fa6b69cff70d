/*
 * Appends each vibration to a list, stamped with the current engine's unscaled time, or 0 without
 * an engine.
 */
#include "platform/haptics/RecordingHapticsBackend.h"

#include "platform/engine/Engine.h"

namespace gd {

void RecordingHapticsBackend::Vibrate(float amplitude, float frequency, double seconds) {
    const double now = Engine::HasCurrent() ? Engine::Current().unscaledTime() : 0.0;
    events_.push_back({now, amplitude, frequency, seconds});
}

}  // namespace gd
