/*
 * Forwards timing and application calls to the current engine; no state is kept here. Apart from
 * isQuitting, each call goes to Engine::Current() without asking HasCurrent first.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace gd {

float Time::deltaTime() {
    return Engine::Current().deltaTime();
}
float Time::unscaledDeltaTime() {
    return Engine::Current().unscaledDeltaTime();
}
double Time::time() {
    return Engine::Current().time();
}
double Time::unscaledTime() {
    return Engine::Current().unscaledTime();
}
double Time::realtimeSinceStartup() {
    // Asks the clock itself, so two calls within a frame can differ.
    return Engine::Current().clock().Now();
}
long long Time::frameCount() {
    return Engine::Current().frameCount();
}
float Time::timeScale() {
    return Engine::Current().timeScale();
}
void Time::timeScale(float scale) {
    Engine::Current().timeScale(scale);
}

int Application::targetFrameRate() {
    return Engine::Current().targetFrameRate();
}
void Application::targetFrameRate(int fps) {
    Engine::Current().targetFrameRate(fps);
}
void Application::Quit() {
    Engine::Current().RequestQuit();
}
bool Application::isQuitting() {
    // The order matters: without an engine the answer is false and Current() is not reached.
    return Engine::HasCurrent() && Engine::Current().quitRequested();
}

}  // namespace gd
