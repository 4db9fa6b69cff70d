#pragma once
// Decoding pictures that come from outside the shipped content (downloaded promotion pictures):
// PNG or JPEG only, bounded in bytes and in pixels before any pixel is decoded.
#include <cstdint>
#include <span>
#include <string>

struct SDL_Surface;

namespace gd {

struct PictureLimits {
    size_t maxBytes = 4u << 20;
    int maxWidth = 4096;
    int maxHeight = 4096;
};

class PictureDecoder {
  public:
    // A new surface (free it with SDL_FreeSurface), or null with `error` saying why.
    static SDL_Surface* Decode(std::span<const uint8_t> bytes, const PictureLimits& limits,
                               std::string& error);
};

}  // namespace gd
