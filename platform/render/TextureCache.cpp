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
        return &(textures_[address] = CachedTexture{t, picture->w, picture->h});
    }
    const std::string file = FileOf(address);
    if (file.empty()) {
        Debug::LogError("missing picture '" + address + "': no such file in the content folders");
        missing_.insert(address);
        return nullptr;
    }
    SDL_Texture* t = IMG_LoadTexture(renderer_, file.c_str());
    if (!t) {
        Debug::LogError("cannot load picture " + file + ": " + IMG_GetError());
        missing_.insert(address);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    CachedTexture c{t, 0, 0};
    SDL_QueryTexture(t, nullptr, nullptr, &c.width, &c.height);
    return &(textures_[address] = c);
}

void TextureCache::Release(std::string_view address) {
    if (auto m = missing_.find(address); m != missing_.end()) missing_.erase(m);
    auto it = textures_.find(address);
    if (it == textures_.end()) return;
    if (drawing_)
        deferred_.push_back(it->second.texture);
    else
        SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

bool TextureCache::IsLoaded(std::string_view address) const {
    return textures_.find(address) != textures_.end();
}

void TextureCache::EndFrame() {
    drawing_ = false;
    for (SDL_Texture* t : deferred_) SDL_DestroyTexture(t);
    deferred_.clear();
}

void TextureCache::Clear() {
    for (auto& [address, c] : textures_) {
        if (drawing_)
            deferred_.push_back(c.texture);
        else
            SDL_DestroyTexture(c.texture);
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
