#pragma once
// The in-app review service, shaped like the store's: first ask for a review flow (the answer
// brings the information needed to show it), then launch the flow with that information. Each
// step completes in a later frame, on the main thread, with an error code (0: none).
//
// Backends: the desktop stand-in (completes both steps, or fails them as the settings say) by
// default, the scripted one in tests.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace gd {

// What a granted request hands to the launch.
struct ReviewInfo {
    std::string token;
};

class ReviewOperation : public AsyncOperation {
  public:
    // After completion: 0 on success, else the service's error code.
    int error = 0;
    // Set by a request that succeeded.
    std::shared_ptr<ReviewInfo> info;
};

class IReviewBackend {
  public:
    virtual ~IReviewBackend() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

class Review {
  public:
    // None restores the desktop stand-in.
    static void SetBackend(std::shared_ptr<IReviewBackend> backend);
    static std::shared_ptr<IReviewBackend> Backend();
};

// Desktop: both steps complete in the next frame with the error codes of the settings
// "review_simulator": {"request_error": 0, "launch_error": 0} (0: success).
class DesktopReview final : public IReviewBackend {
  public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;
};

// Tests: every step waits until the test answers it.
class ScriptedReview final : public IReviewBackend {
  public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

    int requests() const { return static_cast<int>(requests_.size()); }
    int launches() const { return static_cast<int>(launches_.size()); }
    // The token handed to each launch, oldest first.
    const std::vector<std::string>& launchedTokens() const { return tokens_; }
    // Completes the oldest open request / launch with `error` (0: granted, with a token).
    bool AnswerRequest(int error);
    bool AnswerLaunch(int error);

  private:
    std::vector<std::shared_ptr<ReviewOperation>> requests_, launches_;
    std::vector<std::string> tokens_;
};

}  // namespace gd
