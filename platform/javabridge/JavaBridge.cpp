/*
 * Keeps one process-wide bridge behind a mutex. Current returns a shared_ptr copy, so a bridge in
 * use survives an Install that replaces it.
 */
#include "platform/javabridge/JavaBridge.h"

#include <mutex>

namespace gd {
namespace {
std::mutex bridgeMutex;
std::shared_ptr<IJavaBridge>& Installed() {
    static std::shared_ptr<IJavaBridge> bridge;
    return bridge;
}
}  // namespace

void JavaBridge::Install(std::shared_ptr<IJavaBridge> bridge) {
    std::lock_guard lock(bridgeMutex);
    Installed() = std::move(bridge);
}

std::shared_ptr<IJavaBridge> JavaBridge::Current() {
    std::lock_guard lock(bridgeMutex);
    return Installed();
}

}  // namespace gd
