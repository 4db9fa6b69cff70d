// The desktop's web client: transfers on a libcurl multi handle, polled on the main thread.
#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>

#include "platform/engine/Engine.h"

namespace gd {
namespace {}  // namespace

// What one transfer needs while libcurl works on it. libcurl holds raw pointers to this object and
// its error buffer, so it must keep its address and outlive the easy handle; the shared request
// keeps the answer buffer alive even if the caller lets go.
struct WebRequest::Transfer {
    std::shared_ptr<WebRequest> request;
    // libcurl uses this list without copying it, so it is freed only after the easy handle.
    curl_slist* headers = nullptr;
    // Set by OnWrite so that Poll can tell a refused size from other write errors.
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

struct Client {
    CURLM* multi = nullptr;
    // Keyed by easy handle, which is how Poll gets from a libcurl message to its transfer.
    std::map<CURL*, std::unique_ptr<WebRequest::Transfer>> transfers;
    // Requests that failed before reaching libcurl: completed at the next poll like any other.
    std::vector<std::pair<std::shared_ptr<WebRequest>, std::string>> early;

    Client() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~Client() {
        Release();
        curl_multi_cleanup(multi);
    }
    // Frees everything without calling Finish. Each easy handle leaves the multi handle before its
    // cleanup, as libcurl requires.
    void Release() {
        for (auto& [easy, t] : transfers) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            curl_slist_free_all(t->headers);
        }
        transfers.clear();
        early.clear();
    }
};

// Never destroyed: an engine torn down during static destruction may still drop its transfers.
Client& client() {
    static Client* c = new Client;
    return *c;
}

// What a headless run's virtual clock waits on: the transfers keep real time, so the game may
// not see more time pass than they do.
class TransfersUnderWay final : public RealTimeWork {
  public:
    bool UnderWay() override { return WebClient::pending() > 0; }
    bool Wait(double seconds) override {
        Client& c = client();
        // Nothing to wait for: early failures are ready for the next poll, or no transfer exists.
        if (!c.early.empty() || c.transfers.empty()) return true;
        if (Ended(c)) return true;
        // Rounded and kept within 1 to 1000 ms: 0.25 s waits up to 250 ms, 5 s up to 1000.
        // Clamping before the cast also keeps a huge wait from overflowing int.
        const int ms = static_cast<int>(std::clamp(seconds * 1000 + 0.5, 1.0, 1000.0));
        curl_multi_poll(c.multi, nullptr, 0, ms, nullptr);
        // The poll only waits for socket activity or the time limit; Ended then moves the data and
        // looks again.
        return Ended(c);
    }

  private:
    // A transfer that has ended stays in the multi handle, no longer running, until the next
    // poll collects it.
    static bool Ended(Client& c) {
        int running = 0;
        curl_multi_perform(c.multi, &running);
        // With 3 transfers held and 2 still running, one has ended and awaits collection.
        return static_cast<std::size_t>(running) < c.transfers.size();
    }
};

std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<WebRequest::Transfer*>(user);
    const std::size_t n = size * count;
    std::string& body = t->request->bodyBuffer();
    // Checked before appending, so the body cannot pass the limit: with 1040000 bytes held and a
    // limit of 1048576, a chunk of 16384 is refused. Exactly the limit is accepted.
    if (body.size() + n > t->request->answerLimit()) {
        t->tooLarge = true;
        return 0;  // libcurl stops the transfer with a write error
    }
    body.append(data, n);
    return n;
}

std::string LimitText(std::size_t limit) {
    // Whole MiB by integer division: 4194304 gives "4 MiB".
    return std::to_string(limit / (1u << 20)) + " MiB";
}

}  // namespace

void WebClient::Hooked(Engine& engine) {
    static TransfersUnderWay* transfers = new TransfersUnderWay;  // as long-lived as the client
    engine.clock().Follow(transfers);
}

void WebClient::FailLater(const std::shared_ptr<WebRequest>& request, std::string error) {
    client().early.emplace_back(request, std::move(error));
}

void WebClient::Start(const std::shared_ptr<WebRequest>& request, const std::string& address) {
    Client& c = client();
    CURL* easy = curl_easy_init();
    if (!easy) {
        c.early.emplace_back(request, "could not start a transfer");
        return;
    }
    auto t = std::make_unique<WebRequest::Transfer>();
    t->request = request;
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR,
                     request->allowFiles() ? "http,https,file" : "http,https");
    // Leaves out file even for requests that allow files, so a web server cannot redirect one to a
    // local path.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 makes libcurl require that the certificate matches the host name.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // At least 1 ms, because libcurl reads 0 as no time limit; 10 s becomes 10000.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max(1.0, request->timeoutSeconds() * 1000)));
    // Lets libcurl refuse a too large answer by its announced size; OnWrite counts what really
    // arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request->answerLimit()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    if (request->method() == "POST") {
        const std::string& body = request->requestBody();
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl does not copy the body; it stays valid because the transfer holds the request.
        // The explicit size lets a body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    for (const auto& h : request->requestHeaders())
        t->headers = curl_slist_append(t->headers, (h.name + ":" + h.value).c_str());
    if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);

    if (curl_multi_add_handle(c.multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        curl_slist_free_all(t->headers);
        // Queued rather than finished here, so the completion callback does not run inside Send.
        c.early.emplace_back(request, "could not start a transfer");
        return;
    }
    // Moving the unique_ptr leaves the Transfer at the same address, so the pointers given to
    // libcurl stay valid.
    c.transfers.emplace(easy, std::move(t));
}

// Looks the request up among the running transfers; one that is unsent, finished or waiting in
// early is left as it is.
void WebRequest::Abort() {
    Client& c = client();
    for (auto it = c.transfers.begin(); it != c.transfers.end(); ++it) {
        if (it->second->request.get() != this) continue;
        // Keeps the request alive through the erase, which may drop the last other reference.
        // Finish comes last because its callback may change the map.
        auto self = it->second->request;
        curl_multi_remove_handle(c.multi, it->first);
        curl_easy_cleanup(it->first);
        curl_slist_free_all(it->second->headers);
        c.transfers.erase(it);
        self->Finish(false, 0, "aborted");
        return;
    }
}

void WebClient::Poll() {
    Client& c = client();
    std::vector<std::pair<std::shared_ptr<WebRequest>, std::string>> failedEarly;
    // Emptied by swapping, so a failure queued by a callback below waits for the next poll instead
    // of changing the list being walked.
    failedEarly.swap(c.early);

    // A result copied out of libcurl, since the handle and its Transfer are gone when Finish runs.
    struct Done {
        std::shared_ptr<WebRequest> request;
        bool ok;
        long code;
        std::string error;
    };
    std::vector<Done> done;
    if (!c.transfers.empty()) {
        int running = 0;
        curl_multi_perform(c.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(c.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Handle and result are copied now: the message is no longer valid once the handle is
            // removed.
            CURL* easy = msg->easy_handle;
            const CURLcode result = msg->data.result;
            auto it = c.transfers.find(easy);
            if (it == c.transfers.end()) continue;
            WebRequest::Transfer& t = *it->second;
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            char* scheme = nullptr;
            curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
            // Compares four letters in any case, so https matches too. A file transfer has no HTTP
            // status and must not be judged by its code of 0.
            const bool http = scheme && curl_strnequal(scheme, "http", 4);
            Done d{t.request, false, code, {}};
            const std::string limit = LimitText(t.request->answerLimit());
            // Comes before the general failure branch, where OnWrite's refusal would show up as a
            // plain write error.
            if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
                d.error = "answer larger than " + limit + " refused";
                t.request->bodyBuffer().clear();
            } else if (result != CURLE_OK) {
                d.error =
                    t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(result);
                if (result == CURLE_OPERATION_TIMEDOUT) d.error = "timed out: " + d.error;
            } else if (http && (code < 200 || code >= 300)) {
                // The body is kept, so the caller can still read the page sent with a 404.
                d.error = "HTTP " + std::to_string(code);
            } else {
                d.ok = true;
            }
            curl_multi_remove_handle(c.multi, easy);
            curl_easy_cleanup(easy);
            curl_slist_free_all(t.headers);
            // Ends the life of t; d holds its own reference to the request.
            c.transfers.erase(it);
            done.push_back(std::move(d));
        }
    }
    // Completion callbacks may start new requests: they run once the bookkeeping is settled.
    for (auto& [request, error] : failedEarly) request->Finish(false, 0, std::move(error));
    for (auto& d : done) d.request->Finish(d.ok, d.code, std::move(d.error));
}

int WebClient::pending() {
    Client& c = client();
    // Early failures count too, so UnderWay stays true until they are delivered.
    return static_cast<int>(c.transfers.size() + c.early.size());
}

void WebClient::DropAll() {
    // The multi handle stays open, ready for requests made under a later engine.
    client().Release();
}

}  // namespace gd
