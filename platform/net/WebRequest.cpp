// What a web request is, whichever client carries it (libcurl on the desktop, the browser's
// fetch on the web): its parts, its ending, which addresses it may reach and what keeps it from
// being sent; each client carries only the transfer itself.
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"

namespace gd {
namespace {

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.rfind(prefix, 0) == 0;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// "/a b/c" -> "file:///a%20b/c": a plain absolute path names a file.
std::string FileUrlOf(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Marks the engine hook: when the engine that holds it goes away, so do the transfers it would
// have delivered.
struct HookToken {
    ~HookToken() { WebClient::DropAll(); }
};

// Polls the transfers in the running engine's frames, hooked once per engine; true when it
// hooked this engine now.
bool EnsureHook() {
    static auto* hook = new std::weak_ptr<HookToken>;  // never destroyed, as the clients are not
    if (!hook->expired() || !Engine::HasCurrent()) return false;
    auto token = std::make_shared<HookToken>();
    *hook = token;
    Engine::Current().AddHook(FrameStage::PollEvents, [token] { WebClient::Poll(); });
    return true;
}

// Why a request may not start a transfer, in any client, or empty with `address` set to what
// the transfer fetches. Files are still read when the device is offline.
std::string RefusalOf(const WebRequest& r, std::string& address) {
    if (!Engine::HasCurrent()) return "no engine is running to deliver the answer";
    std::string refusal;
    address = r.TransferAddress(refusal);
    if (address.empty()) return refusal;
    if (!WebRequest::IsFileAddress(address) && Device::offline()) return "offline: no network";
    for (const auto& h : r.requestHeaders()) {
        // A header value may not carry a line break: it would start another header.
        if (h.name.find_first_of("\r\n:") != std::string::npos ||
            h.value.find_first_of("\r\n") != std::string::npos)
            return "refused header " + h.name;
    }
    return {};
}

}  // namespace

WebRequest::WebRequest(std::string method, std::string url, std::string body,
                       std::vector<WebHeader> headers, WebAnswer answer)
    : method_(std::move(method)),
      url_(std::move(url)),
      requestBody_(std::move(body)),
      headers_(std::move(headers)),
      answer_(answer) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebAnswer answer) {
    return std::make_shared<WebRequest>("GET", std::move(url), std::string(),
                                        std::vector<WebHeader>{}, answer);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::vector<WebHeader> headers, WebAnswer answer) {
    return std::make_shared<WebRequest>("POST", std::move(url), std::move(body), std::move(headers),
                                        answer);
}

void WebRequest::Finish(bool ok, long code, std::string error) {
    succeeded_ = ok;
    responseCode_ = code;
    error_ = std::move(error);
    Complete();
}

std::string WebRequest::TransferAddress(std::string& refusal) const {
    std::string address = url_;
    if (StartsWith(address, "/")) address = FileUrlOf(address);
    const std::string lower = Lower(address);
    if (StartsWith(lower, "http://") || StartsWith(lower, "https://")) return address;
    if (IsFileAddress(address)) {
        if (allowFiles_) return address;
        refusal = "refused: only http and https addresses may be fetched here: " + url_;
        return {};
    }
    refusal = "unsupported address: " + url_;
    return {};
}

bool WebRequest::IsFileAddress(const std::string& address) {
    return StartsWith(Lower(address.substr(0, 7)), "file://");
}

std::string WebRequest::FilePathOf(const std::string& address) {
    if (!IsFileAddress(address)) return {};
    std::string rest = address.substr(7);
    if (StartsWith(Lower(rest.substr(0, 10)), "localhost/")) rest = rest.substr(9);
    if (rest.empty() || rest.front() != '/') return {};
    std::string out;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
            out += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += rest[i];
        }
    }
    return out;
}

// Sent once; whatever keeps it from a transfer completes it as failed in a later frame, as a
// transfer's own failure would.
std::shared_ptr<WebRequest> WebRequest::Send() {
    auto self = shared_from_this();
    if (sent_) return self;
    sent_ = true;
    if (EnsureHook()) WebClient::Hooked(Engine::Current());
    std::string address;
    std::string refusal = RefusalOf(*this, address);
    if (refusal.empty())
        WebClient::Start(self, address);
    else
        WebClient::FailLater(self, std::move(refusal));
    return self;
}

}  // namespace gd
