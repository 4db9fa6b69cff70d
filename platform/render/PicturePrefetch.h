#pragma once
// Pictures decoded ahead on a thread of their own: the launch screen's pictures are decoded while
// the window opens, so that its first frame only has to make their textures. A picture asked for
// (Take) before its decode is done waits for it; one never asked for is freed by Clear or at exit.
// The decoded pixels are ARGB8888 (what the texture cache keeps) unless the file decodes to a
// palette or a colour key, which the cache converts itself. Without threads (the browser build)
// nothing is decoded ahead and every Take finds nothing.
#include <string>
#include <vector>

struct SDL_Surface;

namespace gd {

class PicturePrefetch {
  public:
    // Starts decoding the pictures at these content addresses (those missing are left out: the
    // cache logs them when they are drawn). Replaces what an earlier Start left untaken.
    static void Start(const std::vector<std::string>& addresses);
    // The decoded picture of `file` (a path as TextureCache::FileOf gives it), waiting for its
    // decode if it is under way; the caller frees it. Null when it was not decoded ahead or its
    // file could not be decoded (the caller decodes it itself and reports why).
    static SDL_Surface* Take(const std::string& file);
    // Waits until every picture started is decoded (or failed to be).
    static void Wait();
    // Waits for the thread and frees what was not taken.
    static void Clear();
    // The picture addresses a prefab's objects show ("sprite" fields), in the file's order.
    static std::vector<std::string> SpritesOf(const std::string& prefabAddress);
};

}  // namespace gd
