// What a web request is, whichever client carries it (libcurl on the desktop, the browser's
// fetch on the web): its parts, its ending and which addresses it may reach.
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cctype>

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
    if (StartsWith(lower, "file://")) {
        if (allowFiles_) return address;
        refusal = "refused: only http and https addresses may be fetched here: " + url_;
        return {};
    }
    refusal = "unsupported address: " + url_;
    return {};
}

}  // namespace gd
