// Web requests in the browser: http(s) through the page's fetch(), files from the virtual file
// system (the content pack and the data folder). The same rules as the desktop's libcurl
// client: answers above the limit are refused, a request that outlives its time-out fails, an
// offline device fetches nothing, header values may not carry line breaks, and completions are
// delivered on the main thread from the engine's poll, in a later frame.
#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/net/WebRequest.h"

// The transfer itself, on the page: fetch() with an AbortController for the time-out, the
// answer read chunk by chunk so that an oversized one is dropped as soon as it is known to be.
// The page hands the bytes back through gd_web_fetch_done.
// clang-format off
EM_JS(void, gd_fetch_start, (int id, const char* method, const char* url, const char* body,
                             int bodyLength, const char* headers, int timeoutMs, int limit), {
    const controller = new AbortController();
    let timedOut = false;
    const timer = setTimeout(function() { timedOut = true; controller.abort(); }, timeoutMs);
    Module.gdFetches = Module.gdFetches || {};
    Module.gdFetches[id] = controller;
    // The browser follows redirects up to its own limit (20), only to http(s); "manual" would
    // give an opaque answer that cannot be followed here, so the desktop's 5 cannot be kept.
    const init = {method: UTF8ToString(method), signal: controller.signal, redirect: "follow",
                  credentials: "omit", cache: "no-store", headers: JSON.parse(UTF8ToString(headers))};
    if (init.method === "POST") init.body = HEAPU8.slice(body, body + bodyLength);
    function done(status, outcome, bytes, message) {
        clearTimeout(timer);
        if (!Module.gdFetches[id]) return;  // aborted by the game: nobody waits for it
        delete Module.gdFetches[id];
        const data = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, data);
        const size = lengthBytesUTF8(message) + 1;
        const text = _malloc(size);
        stringToUTF8(message, text, size);
        _gd_web_fetch_done(id, status, outcome, data, bytes.length, text);
        _free(data);
        _free(text);
    }
    const none = new Uint8Array(0);
    fetch(UTF8ToString(url), init).then(async function(response) {
        const declared = Number(response.headers.get("Content-Length"));
        if (declared > limit) {
            controller.abort();
            return done(response.status, 1, none, "");
        }
        const reader = response.body ? response.body.getReader() : null;
        const chunks = [];
        let total = 0;
        while (reader) {
            const part = await reader.read();
            if (part.done) break;
            total += part.value.length;
            if (total > limit) {
                controller.abort();
                return done(response.status, 1, none, "");
            }
            chunks.push(part.value);
        }
        const all = new Uint8Array(total);
        let at = 0;
        for (const c of chunks) { all.set(c, at); at += c.length; }
        done(response.status, 0, all, "");
    }).catch(function(error) {
        if (timedOut) return done(0, 2, none, "");
        done(0, 3, none, String(error && error.message ? error.message : error));
    });
});

EM_JS(void, gd_fetch_abort, (int id), {
    const controller = Module.gdFetches && Module.gdFetches[id];
    if (!controller) return;
    delete Module.gdFetches[id];
    controller.abort();
});
// clang-format on

namespace gd {
namespace {

// What the page's side reports about a transfer (see gd_fetch_start).
enum FetchOutcome { kAnswered = 0, kTooLarge = 1, kTimedOut = 2, kNetworkError = 3 };

std::string LimitText(std::size_t limit) {
    return std::to_string(limit / (1u << 20)) + " MiB";
}

struct Finished {
    std::shared_ptr<WebRequest> request;
    bool ok;
    long code;
    std::string error;
};

struct Client {
    int nextId = 1;
    std::map<int, std::shared_ptr<WebRequest>> running;
    // Completions wait here for the engine's next poll, whether the page answered between two
    // frames or the request failed before it started.
    std::vector<Finished> finished;
};

Client& client() {
    static Client* c = new Client;
    return *c;
}

void FailLater(const std::shared_ptr<WebRequest>& r, std::string error) {
    client().finished.push_back({r, false, 0, std::move(error)});
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static const char* kHex = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void ReadFileAnswer(const std::shared_ptr<WebRequest>& r, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FailLater(r, "cannot read " + path);
    std::string& body = r->bodyBuffer();
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        if (body.size() + static_cast<size_t>(in.gcount()) > r->answerLimit()) {
            body.clear();
            return FailLater(r, "answer larger than " + LimitText(r->answerLimit()) + " refused");
        }
        body.append(buf, static_cast<size_t>(in.gcount()));
    }
    client().finished.push_back({r, true, 0, {}});
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void gd_web_fetch_done(int id, int status, int outcome,
                                                       const char* data, int length,
                                                       const char* message) {
    Client& c = client();
    auto it = c.running.find(id);
    if (it == c.running.end()) return;
    auto request = it->second;
    c.running.erase(it);
    Finished f{request, false, status, {}};
    const std::string limit = LimitText(request->answerLimit());
    switch (outcome) {
        case kAnswered:
            request->bodyBuffer().assign(data, static_cast<size_t>(length));
            if (status < 200 || status >= 300)
                f.error = "HTTP " + std::to_string(status);
            else
                f.ok = true;
            break;
        case kTooLarge:
            f.error = "answer larger than " + limit + " refused";
            break;
        case kTimedOut:
            f.error = "timed out: no answer within " +
                      std::to_string(static_cast<int>(request->timeoutSeconds() * 1000)) + " ms";
            break;
        default:
            // The browser says little on purpose (a refused connection, a CORS refusal and a
            // name that does not resolve all read "Failed to fetch").
            f.error = std::string("could not fetch ") + request->url() + ": " + message;
            break;
    }
    c.finished.push_back(std::move(f));
}

// The browser's client asks nothing more of the engine than its poll.
void WebClient::Hooked(Engine&) {}

void WebClient::FailLater(const std::shared_ptr<WebRequest>& request, std::string error) {
    gd::FailLater(request, std::move(error));
}

void WebClient::Start(const std::shared_ptr<WebRequest>& request, const std::string& address) {
    Client& c = client();
    if (WebRequest::IsFileAddress(address)) {
        const std::string path = WebRequest::FilePathOf(address);
        if (path.empty())
            gd::FailLater(request, "unsupported address: " + request->url());
        else
            ReadFileAnswer(request, path);
        return;
    }
    std::string headers = "[";
    for (const auto& h : request->requestHeaders()) {
        if (headers.size() > 1) headers += ",";
        headers += "[" + JsonString(h.name) + "," + JsonString(h.value) + "]";
    }
    headers += "]";
    const std::string& body = request->requestBody();
    const int id = c.nextId++;
    c.running.emplace(id, request);
    gd_fetch_start(id, request->method().c_str(), address.c_str(), body.data(),
                   static_cast<int>(body.size()), headers.c_str(),
                   static_cast<int>(std::max(1.0, request->timeoutSeconds() * 1000)),
                   static_cast<int>(request->answerLimit()));
}

void WebRequest::Abort() {
    Client& c = client();
    for (auto it = c.running.begin(); it != c.running.end(); ++it) {
        if (it->second.get() != this) continue;
        auto self = it->second;
        gd_fetch_abort(it->first);
        c.running.erase(it);
        self->Finish(false, 0, "aborted");
        return;
    }
}

void WebClient::Poll() {
    std::vector<Finished> done;
    done.swap(client().finished);
    // Completion callbacks may start new requests: they run once the bookkeeping is settled.
    for (auto& d : done) d.request->Finish(d.ok, d.code, std::move(d.error));
}

int WebClient::pending() {
    Client& c = client();
    return static_cast<int>(c.running.size() + c.finished.size());
}

void WebClient::DropAll() {
    Client& c = client();
    for (auto& [id, request] : c.running) gd_fetch_abort(id);
    c.running.clear();
    c.finished.clear();
}

}  // namespace gd
