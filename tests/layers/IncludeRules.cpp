/*
 * Checks a source tree against the layer rules by reading its text, without compiling anything.
 * ReadIncludes turns the files into one flat list of Include records, and CheckLayers goes through
 * that list once, reporting forbidden targets as it meets them and collecting the edges between
 * platform parts. A depth-first walk over those edges then looks for circles, so circle messages
 * come after the forbidden includes. The order of the folder list, the sorted files and the
 * ordered maps together make the output the same on every run, which the tests rely on when they
 * compare messages by position.
 */
#include "layers/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace gdtest::layers {
namespace {

// The order here is also the order of the messages, since the folders are read one after another:
// a broken include in framework/ is reported before one in data/, and both before one in battle/.
const std::vector<std::string> kGame = {"framework", "data",    "battle",
                                        "equipment", "screens", "services"};
// These are forbidden as targets for platform/ but are not scanned themselves, so app/main.cpp may
// include SDL.
const std::vector<std::string> kAboveGame = {"app", "tools"};

// The first folder of a relative path ("platform/ui/Text.h" -> "platform").
std::string Head(const std::string& path, size_t from = 0) {
    // The result is empty when no slash follows `from`, so a bare "Hub.h" belongs to no folder.
    // With from = 9, "platform/ui/Text.h" gives "ui".
    const size_t slash = path.find('/', from);
    return slash == std::string::npos ? std::string() : path.substr(from, slash - from);
}

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

std::string Where(const Include& inc) {
    return inc.file + ":" + std::to_string(inc.line);
}

// The outside library a game file may not include itself, or "".
std::string OutsideLibrary(const Include& inc) {
    // rfind with position 0 can match at the very start only, which makes each test a prefix test:
    // "SDL_ttf.h" counts as SDL, "platform/SDL.h" does not.
    const std::string& t = inc.target;
    if (t.rfind("SDL", 0) == 0 || t.rfind("SDL2/", 0) == 0) return "SDL";
    if (t.rfind("curl/", 0) == 0) return "libcurl";
    if (t.rfind("nlohmann/", 0) == 0) return "nlohmann/json";
    return "";
}

// Reads `#include "x"` and `#include <x>`, with any spaces around '#'.
bool ParseInclude(const std::string& text, std::string& target, bool& angled) {
    // Each search moves i to the next non-blank character: in `  #  include "services/Hub.h"` it
    // stops at 2 for '#', at 5 for the keyword and at 13 for the quote. A line that begins with //
    // fails at the first step, so an include mentioned there is not counted.
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos || text[i] != '#') return false;
    i = text.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || text.compare(i, 7, "include") != 0) return false;
    i = text.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (text[i] != '"' && text[i] != '<')) return false;
    angled = text[i] == '<';
    // The closing mark has to match the opening one. On failure target keeps its old value, but
    // angled may already be set, so callers use both only after a true result.
    const size_t end = text.find(angled ? '>' : '"', i + 1);
    if (end == std::string::npos) return false;
    target = text.substr(i + 1, end - i - 1);
    return true;
}

}  // namespace

std::vector<Include> ReadIncludes(const std::filesystem::path& root,
                                  const std::vector<std::string>& folders) {
    static const std::set<std::string> kSources = {".h", ".hpp", ".cpp", ".cc"};
    std::vector<Include> out;
    for (const std::string& folder : folders) {
        std::error_code ec;
        const auto dir = root / folder;
        // A folder missing from the tree is skipped without an error, which lets a test tree hold
        // just the folders it needs.
        if (!std::filesystem::is_directory(dir, ec)) continue;
        std::vector<std::filesystem::path> files;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && kSources.count(it->path().extension().string()))
                files.push_back(it->path());
        // Directory iteration has no defined order; sorting is what makes the records, and so the
        // messages, stable.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            std::ifstream in(path);
            const std::string rel = std::filesystem::relative(path, root).generic_string();
            std::string text;
            bool inComment = false;
            for (int line = 1; std::getline(in, text); ++line) {
                // An include inside a block comment is not one.
                if (inComment) {
                    if (text.find("*/") == std::string::npos) continue;
                    inComment = false;
                    continue;
                }
                // A comment that opens and closes on one line leaves the state alone. The line
                // that opens a longer one is still parsed below, so an include written before the
                // opening mark counts.
                const size_t open = text.find("/*");
                if (open != std::string::npos && text.find("*/", open) == std::string::npos)
                    inComment = true;
                Include inc;
                if (ParseInclude(text, inc.target, inc.angled)) {
                    inc.file = rel;
                    inc.line = line;
                    out.push_back(std::move(inc));
                }
            }
        }
    }
    return out;
}

std::vector<std::string> CheckLayers(const std::filesystem::path& root) {
    std::vector<std::string> folders = kGame;
    folders.push_back("platform");
    // The edges below hold pointers into this vector, so it has to stay alive and unchanged until
    // the last message is built.
    const std::vector<Include> includes = ReadIncludes(root, folders);

    std::vector<std::string> broken;
    // part -> included part -> the first include that makes the edge
    std::map<std::string, std::map<std::string, const Include*>> parts;
    for (const Include& inc : includes) {
        const std::string from = Head(inc.file);
        // An angled include gets an empty folder, which matches no layer and makes no edge.
        const std::string to = inc.angled ? std::string() : Head(inc.target);
        if (from == "platform") {
            if (Contains(kGame, to) || Contains(kAboveGame, to))
                broken.push_back(Where(inc) + ": platform/ includes " + to + "/ (" + inc.target +
                                 "); the platform never includes the layers above it");
            if (to == "platform") {
                // 9 is the length of "platform/", so these are the part names. A file directly
                // under platform/ has none, and an include within one part is no edge. emplace
                // keeps the first include found for a pair, the one a circle message then cites.
                const std::string a = Head(inc.file, 9), b = Head(inc.target, 9);
                if (!a.empty() && !b.empty() && a != b) parts[a].emplace(b, &inc);
            }
        } else if (const std::string lib = OutsideLibrary(inc); !lib.empty()) {
            broken.push_back(Where(inc) + ": the game includes " + lib + " directly (" +
                             inc.target + "); it reaches " + lib + " only through platform/");
        }
    }

    // A circle among the parts: a depth-first walk that meets a part still on its path.
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<std::string> reported;
    std::function<void(const std::string&)> visit = [&](const std::string& part) {
        state[part] = 1;
        path.push_back(part);
        // parts[part] adds an empty entry for a part that includes no other. Doing so during the
        // recursion is fine because inserting into a std::map leaves existing iterators valid.
        for (const auto& [next, inc] : parts[part]) {
            if (state[next] == 1) {
                // The circle is the stretch of the path from `next` to its end: with path a, b, c
                // and an edge from c to a, it is a, b, c.
                auto start = std::find(path.begin(), path.end(), next);
                std::vector<std::string> circle(start, path.end());
                // One message per circle, whichever part the walk entered it by.
                std::vector<std::string> key = circle;
                // Starting the key at the smallest name gives b, c, a and a, b, c the same id. The
                // message itself keeps the order of the walk.
                std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
                std::string id;
                for (const auto& k : key) id += k + " ";
                if (!reported.insert(id).second) continue;
                std::string chain, where;
                for (size_t i = 0; i < circle.size(); ++i) {
                    const std::string& a = circle[i];
                    // The modulo joins the last part back to the first. The lookup below finds an
                    // include for each pair, because the path grows along recorded edges only.
                    const std::string& b = circle[(i + 1) % circle.size()];
                    chain += a + " -> ";
                    where += (i ? ", " : "") + Where(*parts[a][b]);
                }
                broken.push_back("platform parts include each other in a circle: " + chain +
                                 circle.front() + " (" + where + ")");
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[part] = 2;
    };
    // The names are copied first because visit can add entries to parts. They come out in
    // alphabetical order, which is why a circle of ui and tween is reported starting from tween.
    std::vector<std::string> names;
    for (const auto& [part, edges] : parts) names.push_back(part);
    for (const std::string& part : names)
        if (state[part] == 0) visit(part);
    return broken;
}

}  // namespace gdtest::layers
