#include "platform/render/DrawList.h"

#include <algorithm>
#include <memory>

namespace gd {
namespace {
struct Source {
    int id;
    int order;
    // Shared, so that copying the list to walk it copies no function objects.
    std::shared_ptr<std::function<void(DrawList&)>> fn;
};
std::vector<Source>& Sources() {
    static std::vector<Source> sources;
    return sources;
}
int nextId = 1;
}  // namespace

void DrawList::Clear() {
    for (DrawCommand& c : commands) spare_.push_back(std::move(c));
    commands.clear();
}

DrawCommand& DrawList::Add() {
    if (spare_.empty()) return commands.emplace_back();
    DrawCommand& c = commands.emplace_back(std::move(spare_.back()));
    spare_.pop_back();
    // A spare still holds an earlier frame's command: emptied, its buffers stay allocated.
    c.texture.clear();
    c.vertices.clear();
    c.indices.clear();
    c.clipped = false;
    c.clip = {};
    c.sourceObjectId = 0;
    c.text.clear();
    c.textStyle.font.assign("default");
    c.textStyle.size = TextStyle{}.size;
    c.textOutline = 0;
    return c;
}

// The sources are kept sorted by order, registration order (their ids) among equals, so
// collecting sorts nothing.
namespace {
void Insert(Source s) {
    auto& all = Sources();
    const auto at =
        std::upper_bound(all.begin(), all.end(), s, [](const Source& a, const Source& b) {
            return a.order != b.order ? a.order < b.order : a.id < b.id;
        });
    all.insert(at, std::move(s));
}
}  // namespace

int DrawSources::Add(int sortingOrder, std::function<void(DrawList&)> source) {
    Insert({nextId, sortingOrder,
            std::make_shared<std::function<void(DrawList&)>>(std::move(source))});
    return nextId++;
}

void DrawSources::SetOrder(int id, int sortingOrder) {
    auto& all = Sources();
    const auto it =
        std::find_if(all.begin(), all.end(), [id](const Source& s) { return s.id == id; });
    if (it == all.end() || it->order == sortingOrder) return;
    Source moved = std::move(*it);
    all.erase(it);
    moved.order = sortingOrder;
    Insert(std::move(moved));
}

void DrawSources::Remove(int id) {
    std::erase_if(Sources(), [id](const Source& s) { return s.id == id; });
}

void DrawSources::Collect(DrawList& out) {
    // A source may add or remove sources while it draws: the walk is over a copy, kept between
    // frames so that copying it allocates nothing once it has grown.
    static std::vector<Source> walk;
    walk = Sources();
    for (auto& s : walk)
        if (s.fn && *s.fn) (*s.fn)(out);
}

void DrawSources::Clear() {
    Sources().clear();
}

}  // namespace gd
