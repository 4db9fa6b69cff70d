#pragma once
// Pictures of one renderer, loaded from PNG by content address on first use and kept until
// released. An address is found as a content path ("Bundle/UI/common/shade.png"), then as a
// built-in resource ("Res/portrait" -> "resources/Res/portrait.png"). A picture that cannot be
// found or decoded draws nothing and is logged once; Release forgets that too, so a file that
// appears later is picked up.
#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace gd {

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    SDL_Surface* pixels = nullptr;  // ARGB8888 copy, kept only when scaled copies are made
};

class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture at `address`, loading it on first use; null when it is missing.
    const CachedTexture* Get(const std::string& address);
    // A part of a picture resampled to w x h pixels, made once and kept while it is used, so
    // that the software renderer copies it 1:1 instead of stretching it every frame (which it
    // does slowly, through a temporary surface). Null when the picture has no kept pixels.
    const CachedTexture* Scaled(const std::string& address, const SDL_Rect& part, int w, int h);
    void KeepPixels(bool on) { keepPixels_ = on; }
    // Frees the picture (the next Get loads it again). Safe while a frame is being drawn: the
    // texture is freed once that frame is done.
    void Release(std::string_view address);
    bool IsLoaded(std::string_view address) const;
    size_t size() const { return textures_.size(); }
    void Clear();

    // Set by the renderer around a frame, so releases in the middle of it are deferred.
    void BeginFrame() { drawing_ = true; }
    void EndFrame();

    // The file an address stands for, or empty.
    static std::string FileOf(std::string_view address);

  private:
    SDL_Renderer* renderer_;
    std::map<std::string, CachedTexture, std::less<>> textures_;
    std::set<std::string, std::less<>> missing_;
    struct ScaledEntry {
        CachedTexture texture;
        long long lastUsed = 0;
    };
    struct ScaledKey {
        std::string address;
        int x, y, w, h, dw, dh;
        auto operator<=>(const ScaledKey&) const = default;
    };
    void Free(SDL_Texture* t);

    std::map<ScaledKey, ScaledEntry> scaled_;
    size_t scaledBytes_ = 0;
    long long frame_ = 0;
    bool keepPixels_ = false;
    std::vector<SDL_Texture*> deferred_;
    bool drawing_ = false;
};

// Pictures by address for those without a renderer at hand: the asset store frees them
// everywhere they are cached; a picture that is no content file (a downloaded promotion
// picture) is registered under an address of its own and then drawn like any other.
class Textures {
  public:
    static void Release(std::string_view address);
    static bool IsLoaded(std::string_view address);
    // Keeps a copy of `picture` as `address` (replacing what it named) until Release(address).
    static bool Register(const std::string& address, SDL_Surface* picture);
    // The registered picture of an address, or null.
    static SDL_Surface* Registered(std::string_view address);
};

}  // namespace gd
