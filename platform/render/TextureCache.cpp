#include "platform/render/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "platform/assets/ContentPaths.h"
#include "platform/engine/Debug.h"

namespace gd {
namespace {
std::vector<TextureCache*>& Caches() {
    static std::vector<TextureCache*> caches;
    return caches;
}
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
std::map<std::string, std::unique_ptr<SDL_Surface, SurfaceFree>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<SDL_Surface, SurfaceFree>, std::less<>> pictures;
    return pictures;
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    Caches().push_back(this);
}

TextureCache::~TextureCache() {
    std::erase(Caches(), this);
    drawing_ = false;
    Clear();
}

std::string TextureCache::FileOf(std::string_view address) {
    if (auto p = ContentPaths::Resolve(address)) return *p;
    std::string builtin = "resources/" + std::string(address);
    if (auto p = ContentPaths::Resolve(builtin)) return *p;
    const auto slash = address.rfind('/');
    const auto dot = address.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        if (auto p = ContentPaths::Resolve(builtin + ".png")) return *p;
    return {};
}

const CachedTexture* TextureCache::Get(const std::string& address) {
    if (auto it = textures_.find(address); it != textures_.end()) return &it->second;
    if (missing_.count(address)) return nullptr;
    if (SDL_Surface* picture = Textures::Registered(address)) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, picture);
        if (!t) {
            Debug::LogError("cannot make a texture of picture '" + address + "': " + SDL_GetError());
            missing_.insert(address);
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        CachedTexture c{t, picture->w, picture->h, nullptr};
        if (keepPixels_) c.pixels = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
        return &(textures_[address] = c);
    }
    const std::string file = FileOf(address);
    if (file.empty()) {
        Debug::LogError("missing picture '" + address + "': no such file in the content folders");
        missing_.insert(address);
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    SDL_Texture* t = argb ? SDL_CreateTextureFromSurface(renderer_, argb) : nullptr;
    if (!t) {
        Debug::LogError("cannot load picture " + file + ": " + (argb ? SDL_GetError() : IMG_GetError()));
        SDL_FreeSurface(argb);
        missing_.insert(address);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    CachedTexture c{t, argb->w, argb->h, nullptr};
    if (keepPixels_)
        c.pixels = argb;
    else
        SDL_FreeSurface(argb);
    return &(textures_[address] = c);
}

void TextureCache::Free(SDL_Texture* t) {
    if (drawing_)
        deferred_.push_back(t);
    else
        SDL_DestroyTexture(t);
}

const CachedTexture* TextureCache::Scaled(const std::string& address, const SDL_Rect& part, int w, int h) {
    const CachedTexture* source = Get(address);
    if (!source || !source->pixels || w <= 0 || h <= 0) return nullptr;
    const ScaledKey key{address, part.x, part.y, part.w, part.h, w, h};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect from = part;
    if (!out || SDL_SoftStretchLinear(source->pixels, &from, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, out);
    SDL_FreeSurface(out);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    scaledBytes_ += static_cast<size_t>(w) * h * 4;
    ScaledEntry& e = scaled_[key];
    e.texture = {t, w, h, nullptr};
    e.lastUsed = frame_;
    return &e.texture;
}

void TextureCache::Release(std::string_view address) {
    if (auto m = missing_.find(address); m != missing_.end()) missing_.erase(m);
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->first.address == address) {
            scaledBytes_ -= static_cast<size_t>(it->second.texture.width) * it->second.texture.height * 4;
            Free(it->second.texture.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    auto it = textures_.find(address);
    if (it == textures_.end()) return;
    Free(it->second.texture);
    SDL_FreeSurface(it->second.pixels);
    textures_.erase(it);
}

bool TextureCache::IsLoaded(std::string_view address) const {
    return textures_.find(address) != textures_.end();
}

void TextureCache::EndFrame() {
    drawing_ = false;
    // Scaled copies not used this frame go once they take more than their budget.
    constexpr size_t kScaledBudget = 96u << 20;
    if (scaledBytes_ > kScaledBudget)
        for (auto it = scaled_.begin(); it != scaled_.end();) {
            if (it->second.lastUsed < frame_) {
                scaledBytes_ -= static_cast<size_t>(it->second.texture.width) * it->second.texture.height * 4;
                deferred_.push_back(it->second.texture.texture);
                it = scaled_.erase(it);
            } else {
                ++it;
            }
        }
    ++frame_;
    for (SDL_Texture* t : deferred_) SDL_DestroyTexture(t);
    deferred_.clear();
}

void TextureCache::Clear() {
    for (auto& [key, e] : scaled_) Free(e.texture.texture);
    scaled_.clear();
    scaledBytes_ = 0;
    for (auto& [address, c] : textures_) {
        Free(c.texture);
        SDL_FreeSurface(c.pixels);
    }
    textures_.clear();
    missing_.clear();
    if (!drawing_) EndFrame();
}

void Textures::Release(std::string_view address) {
    for (TextureCache* c : Caches()) c->Release(address);
    if (auto it = Registry().find(address); it != Registry().end()) Registry().erase(it);
}

bool Textures::Register(const std::string& address, SDL_Surface* picture) {
    if (!picture) return false;
    SDL_Surface* copy = SDL_DuplicateSurface(picture);
    if (!copy) {
        Debug::LogError("cannot keep picture '" + address + "': " + SDL_GetError());
        return false;
    }
    Release(address);
    Registry()[address].reset(copy);
    return true;
}

SDL_Surface* Textures::Registered(std::string_view address) {
    auto it = Registry().find(address);
    return it == Registry().end() ? nullptr : it->second.get();
}

bool Textures::IsLoaded(std::string_view address) {
    return std::any_of(Caches().begin(), Caches().end(),
                       [&](TextureCache* c) { return c->IsLoaded(address); });
}

}  // namespace gd
