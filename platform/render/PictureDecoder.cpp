/*
 * Turns PNG or JPEG bytes into an SDL surface in steps that go from cheap to costly: byte count,
 * signature, the size declared in the header, then SDL_image's decode. The surface's own size is
 * compared with the declared one at the end, so the limits hold for what is returned. Each refusal
 * leaves its reason in `error`.
 */
#include "platform/render/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace gd {
namespace {
uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The size a JPEG declares in its first start-of-frame marker; false when none is found.
bool JpegSize(std::span<const uint8_t> b, int& w, int& h) {
    size_t i = 2;
    // The furthest byte read below is b[i + 8], so this bound covers a whole frame header.
    while (i + 9 < b.size()) {
        if (b[i] != 0xFF) return false;
        const uint8_t marker = b[i + 1];
        // These markers stand alone, with no length after them.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const size_t len = (size_t{b[i + 2]} << 8) | b[i + 3];
        if (len < 2) return false;
        // C4, C8 and CC lie in the same range but do not start a frame.
        const bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            // Height comes before width: 01 E0 02 80 gives h = 480, w = 640.
            h = (b[i + 5] << 8) | b[i + 6];
            w = (b[i + 7] << 8) | b[i + 8];
            return true;
        }
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        i += 2 + len;
    }
    return false;
}
}  // namespace

SDL_Surface* PictureDecoder::Decode(std::span<const uint8_t> bytes, const PictureLimits& limits,
                                    std::string& error) {
    if (bytes.size() > limits.maxBytes) {
        error = "picture larger than " + std::to_string(limits.maxBytes) + " bytes";
        return nullptr;
    }
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach the end of the height: signature 8, chunk length 4, chunk type 4, width 4,
    // height 4.
    const bool isPng = bytes.size() >= 24 && std::equal(png, png + 8, bytes.begin());
    const bool isJpeg = bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8;
    int w = 0, h = 0;
    if (isPng) {
        if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') {
            error = "PNG without a header chunk";
            return nullptr;
        }
        const uint32_t pw = Be32(&bytes[16]), ph = Be32(&bytes[20]);
        // A size past 2^30 becomes -1, which the range check below refuses, so the cast cannot
        // wrap.
        w = pw > 1u << 30 ? -1 : static_cast<int>(pw);
        h = ph > 1u << 30 ? -1 : static_cast<int>(ph);
    } else if (isJpeg) {
        if (!JpegSize(bytes, w, h)) {
            error = "JPEG without a frame header";
            return nullptr;
        }
    } else {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) {
        error = "picture of " + std::to_string(w) + "x" + std::to_string(h) +
                " pixels is outside " + std::to_string(limits.maxWidth) + "x" +
                std::to_string(limits.maxHeight);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = isPng ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!s) {
        error = std::string("cannot decode the picture: ") + IMG_GetError();
        return nullptr;
    }
    if (s->w != w || s->h != h) {  // the decoder read another size than the header declared
        SDL_FreeSurface(s);
        error = "picture size does not match its header";
        return nullptr;
    }
    return s;
}

}  // namespace gd
