#include "platform/render/DrawList.h"

#include <algorithm>

namespace gd {
namespace {
struct Source {
    int id;
    int order;
    std::function<void(DrawList&)> fn;
};
std::vector<Source>& Sources() {
    static std::vector<Source> sources;
    return sources;
}
int nextId = 1;
}  // namespace

int DrawSources::Add(int sortingOrder, std::function<void(DrawList&)> source) {
    Sources().push_back({nextId, sortingOrder, std::move(source)});
    return nextId++;
}

void DrawSources::SetOrder(int id, int sortingOrder) {
    for (auto& s : Sources())
        if (s.id == id) s.order = sortingOrder;
}

void DrawSources::Remove(int id) {
    std::erase_if(Sources(), [id](const Source& s) { return s.id == id; });
}

void DrawSources::Collect(DrawList& out) {
    auto sorted = Sources();  // a source may add or remove sources while it draws
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Source& a, const Source& b) { return a.order < b.order; });
    for (auto& s : sorted)
        if (s.fn) s.fn(out);
}

void DrawSources::Clear() {
    Sources().clear();
}

}  // namespace gd
