/*
 * Holds the current review backend for the whole process, along with the desktop and scripted
 * implementations. Both steps hand the caller a ReviewOperation that is still open. DesktopReview
 * settles the result at once and posts only the completion to the main thread, while
 * ScriptedReview keeps its operations until the test answers them.
 */
#include "platform/review/Review.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/device/Settings.h"
#include "platform/engine/MainThread.h"

namespace gd {
namespace {
std::mutex backendMutex;
// Hold backendMutex while using the returned reference, because SetBackend replaces the pointer
// behind it.
std::shared_ptr<IReviewBackend>& Current() {
    static std::shared_ptr<IReviewBackend> backend = std::make_shared<DesktopReview>();
    return backend;
}

// A missing section, a missing key or a value that is not an integer gives 0, so the step
// succeeds.
int SettingError(const char* key) {
    const auto& doc = Settings::Document();
    auto it = doc.find("review_simulator");
    if (it == doc.end() || !it->is_object()) return 0;
    auto v = it->find(key);
    return v != it->end() && v->is_number_integer() ? v->get<int>() : 0;
}

// The lambda's copy of `op` keeps the operation alive until it completes, even if the caller drops
// its own.
std::shared_ptr<ReviewOperation> CompleteNextFrame(int error, std::shared_ptr<ReviewInfo> info) {
    auto op = std::make_shared<ReviewOperation>();
    op->error = error;
    if (error == 0) op->info = std::move(info);
    MainThread::Post([op] { op->Complete(); });
    return op;
}

// Answered operations stay in the list and are skipped, so requests() and launches() count them
// too.
bool AnswerOldest(std::vector<std::shared_ptr<ReviewOperation>>& ops, int error) {
    for (auto& op : ops) {
        if (op->isDone()) continue;
        op->error = error;
        if (error == 0) op->info = std::make_shared<ReviewInfo>(ReviewInfo{"scripted"});
        op->Complete();
        return true;
    }
    return false;
}
}  // namespace

void Review::SetBackend(std::shared_ptr<IReviewBackend> backend) {
    std::lock_guard lock(backendMutex);
    Current() = backend ? std::move(backend) : std::make_shared<DesktopReview>();
}

std::shared_ptr<IReviewBackend> Review::Backend() {
    std::lock_guard lock(backendMutex);
    return Current();
}

std::shared_ptr<ReviewOperation> DesktopReview::RequestReviewFlow() {
    return CompleteNextFrame(SettingError("request_error"),
                             std::make_shared<ReviewInfo>(ReviewInfo{"desktop"}));
}

std::shared_ptr<ReviewOperation> DesktopReview::LaunchReviewFlow(const ReviewInfo&) {
    return CompleteNextFrame(SettingError("launch_error"), nullptr);
}

std::shared_ptr<ReviewOperation> ScriptedReview::RequestReviewFlow() {
    requests_.push_back(std::make_shared<ReviewOperation>());
    return requests_.back();
}

std::shared_ptr<ReviewOperation> ScriptedReview::LaunchReviewFlow(const ReviewInfo& info) {
    tokens_.push_back(info.token);
    launches_.push_back(std::make_shared<ReviewOperation>());
    return launches_.back();
}

bool ScriptedReview::AnswerRequest(int error) {
    return AnswerOldest(requests_, error);
}
bool ScriptedReview::AnswerLaunch(int error) {
    return AnswerOldest(launches_, error);
}

}  // namespace gd
