/*
 * Reads a picture's size from the start of its PNG file, without decoding any pixels, and
 * registers Sprite as a resource kind that relies on it.
 */
#include "platform/assets/Sprite.h"

#include <array>
#include <fstream>

namespace gd {

std::optional<Vector2> ReadPngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // Just enough for the size: 8 signature bytes, 4 of chunk length, 4 of chunk type, then 4 each
    // for width and height. A shorter file fails the read and gives nullopt.
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (h[static_cast<size_t>(i)] != sig[i]) return std::nullopt;
    // PNG stores numbers high byte first, so the bytes 0, 0, 1, 24 give 256 + 24 = 280.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned>(h[at]) << 24) | (static_cast<unsigned>(h[at + 1]) << 16) |
               (static_cast<unsigned>(h[at + 2]) << 8) | h[at + 3];
    };
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return std::nullopt;
    return Vector2(static_cast<float>(be32(16)), static_cast<float>(be32(20)));
}

}  // namespace gd

#include "platform/assets/Resources.h"

namespace gd {
namespace {
// Pictures in the built-in store ("Res/hero" -> resources/Res/hero.png).
const bool registered = [] {
    Resources::RegisterKind<Sprite>(
        {".png"}, [](const std::string& file, std::string_view path) -> std::shared_ptr<void> {
            auto size = ReadPngSize(file);
            // A null result tells Resources::Load that there is no such sprite.
            if (!size) return nullptr;
            return std::make_shared<Sprite>(Sprite{"resources/" + std::string(path) + ".png",
                                                   static_cast<int>(size->x),
                                                   static_cast<int>(size->y)});
        });
    return true;
}();
}  // namespace
}  // namespace gd
