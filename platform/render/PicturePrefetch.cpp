/*
 * Decodes a list of pictures on one worker thread and hands each to whoever asks for its file.
 * Start fills a shared list and launches the worker, which walks it in order and marks each entry
 * done; Take and Wait sleep on a condition variable until the entries they need are marked. The
 * mutex guards the entries while the worker runs, and the list changes length only when no worker
 * is running.
 */
#include "platform/render/PicturePrefetch.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/assets/ContentPaths.h"
#include "platform/render/TextureCache.h"

namespace gd {
namespace {

struct Pending {
    std::string file;
    SDL_Surface* picture = nullptr;
    // Set after a failed decode too, with `picture` left null, so that waiting ends either way.
    bool done = false;
};

struct State {
    std::mutex mutex;
    std::condition_variable decoded;
    std::vector<Pending> pictures;
    SDL_Thread* worker = nullptr;

    ~State() { Reset(); }
    void Reset() {
        // The worker must have ended before the surfaces and the list it writes to go. With no
        // worker SDL returns at once.
        SDL_WaitThread(worker, nullptr);
        worker = nullptr;
        for (Pending& p : pictures) SDL_FreeSurface(p.picture);
        pictures.clear();
    }
};

State& Shared() {
    static State state;
    return state;
}

// Decoded as the texture cache keeps it, so that the frame that draws it converts nothing.
// (The browser build decodes nothing ahead.)
[[maybe_unused]] SDL_Surface* Decode(const std::string& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    return s ? TextureCache::AsArgb(s) : nullptr;
}

// Keys other than "children" are searched first, at any depth, and repeats are kept: {"children":
// [{"sprite": "b"}], "sprite": "a"} gives a, b.
void Collect(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        // An object's own components before its children, as they are drawn.
        for (const auto& [key, value] : node.items()) {
            if (key == "sprite" && value.is_string() && !value.get<std::string>().empty())
                out.push_back(value.get<std::string>());
            else if (key != "children")
                Collect(value, out);
        }
        if (auto children = node.find("children"); children != node.end()) Collect(*children, out);
    } else if (node.is_array()) {
        for (const auto& v : node) Collect(v, out);
    }
}

}  // namespace

void PicturePrefetch::Start(const std::vector<std::string>& addresses) {
#if defined(__EMSCRIPTEN__)
    (void)addresses;
#else
    State& s = Shared();
    // Joins an earlier worker, so the list can be refilled below without the lock.
    s.Reset();
    for (const std::string& address : addresses) {
        std::string file = TextureCache::FileOf(address);
        if (!file.empty()) s.pictures.push_back({std::move(file)});
    }
    if (s.pictures.empty()) return;
    // SDL_image sets its PNG decoder up on first use, unguarded: here, before the thread.
    IMG_Init(IMG_INIT_PNG);
    // An SDL thread: SDL frees what it keeps per thread (its error text) when the thread ends.
    s.worker = SDL_CreateThread(
        [](void* data) -> int {
            State& s = *static_cast<State*>(data);
            for (size_t i = 0;; ++i) {
                std::string file;
                {
                    std::lock_guard lock(s.mutex);
                    if (i >= s.pictures.size()) return 0;
                    file = s.pictures[i].file;
                }
                // Decoded outside the lock, so that Take can fetch a finished picture meanwhile.
                SDL_Surface* picture = Decode(file);
                {
                    std::lock_guard lock(s.mutex);
                    s.pictures[i].picture = picture;
                    s.pictures[i].done = true;
                }
                s.decoded.notify_all();
            }
        },
        "pictures", &s);
    // With no worker nothing would mark the entries done and Take would wait forever; with an
    // empty list it returns null at once.
    if (!s.worker) {  // decoded when drawn, as without this
        s.pictures.clear();
        return;
    }
#endif
}

SDL_Surface* PicturePrefetch::Take(const std::string& file) {
    State& s = Shared();
    std::unique_lock lock(s.mutex);
    for (Pending& p : s.pictures)
        if (p.file == file) {
            s.decoded.wait(lock, [&p] { return p.done; });
            // The entry stays with a null picture, so Reset does not free what the caller now
            // owns, and a second Take of the same file gets null.
            return std::exchange(p.picture, nullptr);
        }
    return nullptr;
}

void PicturePrefetch::Wait() {
    State& s = Shared();
    std::unique_lock lock(s.mutex);
    // An empty list counts as all done, so this returns at once when nothing was started.
    s.decoded.wait(lock, [&s] {
        return std::all_of(s.pictures.begin(), s.pictures.end(),
                           [](const Pending& p) { return p.done; });
    });
}

void PicturePrefetch::Clear() {
    Shared().Reset();
}

std::vector<std::string> PicturePrefetch::SpritesOf(const std::string& prefabAddress) {
    std::vector<std::string> out;
    const auto text = ContentPaths::ReadText(prefabAddress);
    if (!text) return out;
    // Parsed without exceptions: malformed text gives a discarded value, and so an empty list.
    const nlohmann::json tree = nlohmann::json::parse(*text, nullptr, false);
    if (!tree.is_discarded()) Collect(tree, out);
    return out;
}

}  // namespace gd
