#pragma once
// Web requests: GET of a text or a picture, POST of a raw body with headers. Addresses may be
// http:// or https://, and, for a request that allows files, file:// (an absolute path without a
// scheme counts as a file). Transfers
// run in one libcurl multi handle that the engine polls once a frame, on the main thread, so
// completion callbacks (AsyncOperation::OnCompleted, or a routine's WaitForOperation) always run
// on the main thread in a later frame. Transfers keep real time: a headless run's virtual clock
// does not run past one under way (Clock::Follow), so the game sees the answer or the time
// limit after as much game time as a window would.
//
// Limits: 10 s per request unless set otherwise; answers above 1 MiB (text) or 4 MiB (pictures)
// are refused; TLS peers and host names are verified; redirects are followed (at most 5) only to
// http and https. With the device set offline (--offline) every http(s) request fails at once;
// files are still read.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace gd {

class Engine;

enum class WebAnswer { Text, Picture };

struct WebHeader {
    std::string name;
    std::string value;
};

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
  public:
    static constexpr std::size_t kTextLimit = 1u << 20;
    static constexpr std::size_t kPictureLimit = 4u << 20;
    static constexpr double kDefaultTimeoutSeconds = 10;

    static std::shared_ptr<WebRequest> Get(std::string url, WebAnswer answer = WebAnswer::Text);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::vector<WebHeader> headers = {},
                                            WebAnswer answer = WebAnswer::Text);

    // Before Send.
    void timeoutSeconds(double s) { timeout_ = s; }
    double timeoutSeconds() const { return timeout_; }
    // Whether the address may name a local file. Off unless the caller says so: the game's own
    // packaged files are read this way, while an address that came from outside (a delivered
    // document, a server's answer) may only ever reach http and https.
    void allowFiles(bool allow) { allowFiles_ = allow; }
    bool allowFiles() const { return allowFiles_; }

    // The address as a transfer fetches it (an absolute path becomes a file:// address), or
    // empty with `refusal` saying why this request may not fetch it.
    std::string TransferAddress(std::string& refusal) const;
    // Whether an address is a file:// one (the scheme in any case).
    static bool IsFileAddress(const std::string& address);
    // The path a file:// address names ("file:///a%20b" -> "/a b", file://localhost/ too), or
    // empty when it names no local file.
    static std::string FilePathOf(const std::string& address);

    // Starts the transfer and returns this request; the engine must be running (it polls the
    // transfers). An address it cannot or may not fetch (relative paths included: a file is
    // named by an absolute path or a file:// address) completes as failed in the next frame all
    // the same.
    std::shared_ptr<WebRequest> Send();
    // Stops a transfer under way; it completes as failed with the error "aborted".
    void Abort();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    WebAnswer answerKind() const { return answer_; }
    std::size_t answerLimit() const {
        return answer_ == WebAnswer::Picture ? kPictureLimit : kTextLimit;
    }

    // After completion. A transfer succeeds when it finished and, for http(s), the status is 2xx.
    bool succeeded() const { return succeeded_; }
    // The answer's bytes (text or picture data); kept for failed http statuses too.
    const std::string& text() const { return body_; }
    const std::string& data() const { return body_; }
    long responseCode() const { return responseCode_; }
    // Empty on success; otherwise what went wrong, for the log.
    const std::string& error() const { return error_; }

    // Called by the transfer machinery only.
    struct Transfer;
    void Finish(bool ok, long code, std::string error);
    std::string& bodyBuffer() { return body_; }
    const std::string& requestBody() const { return requestBody_; }
    const std::vector<WebHeader>& requestHeaders() const { return headers_; }

    WebRequest(std::string method, std::string url, std::string body,
               std::vector<WebHeader> headers, WebAnswer answer);

  private:
    std::string method_, url_, requestBody_;
    std::vector<WebHeader> headers_;
    WebAnswer answer_;
    double timeout_ = kDefaultTimeoutSeconds;
    bool allowFiles_ = false;
    bool sent_ = false;
    bool succeeded_ = false;
    long responseCode_ = 0;
    std::string body_, error_;
};

// The transfer machinery, for the host and for tests.
class WebClient {
  public:
    // Advances every transfer and completes those that ended. The engine hook calls it.
    static void Poll();
    // Number of transfers under way.
    static int pending();
    // Drops every transfer without completing it (the engine that would deliver them is gone).
    static void DropAll();

  private:
    friend class WebRequest;
    // Each client's own part of WebRequest::Send, once the request has passed the checks that
    // every client makes: starts the transfer of `address` (as TransferAddress gives it).
    static void Start(const std::shared_ptr<WebRequest>& request, const std::string& address);
    // Completes the request as failed at the next poll.
    static void FailLater(const std::shared_ptr<WebRequest>& request, std::string error);
    // Each client's own part of hooking onto an engine, once Poll runs in its frames.
    static void Hooked(Engine& engine);
};

}  // namespace gd
