// Decoding a picture from outside (PNG or JPEG, bounded) over any bytes.
#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/render/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    gd::PictureLimits limits;
    limits.maxWidth = limits.maxHeight = 1024;  // keeps each run small; the bound is what is tested
    if (SDL_Surface* s =
            gd::PictureDecoder::Decode(std::span<const uint8_t>(data, size), limits, error))
        SDL_FreeSurface(s);
    return 0;
}
