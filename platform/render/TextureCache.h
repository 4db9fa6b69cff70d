#pragma once
// Pictures of one renderer, loaded from PNG by content address on first use and kept until
// released. An address is found as a content path ("Bundle/UI/common/shade.png"), then as a
// built-in resource ("Res/portrait" -> "resources/Res/portrait.png"). A picture that cannot be
// found or decoded draws nothing and is logged once; Release forgets that too, so a file that
// appears later is picked up.
//
// With resampled copies on (the software renderer), a picture drawn at another size than its
// own is drawn from a copy made at that size, and its full-size pixels are kept only while they
// are needed: a picture that is only ever drawn through its copies gives them up as soon as the
// copy is made (the copy stays), and loads them again if a copy of a new size is asked for; from
// then on (it is being resized) they stay five seconds after each use, so that a picture whose
// size is animated is not decoded every frame, and then go. A picture drawn at full size gives
// up its texture once it has not been drawn for ten seconds' worth of frames. Until a picture is
// drawn at full size its pixels stay as decoded (the source of its copies, with no texture of
// their own); drawn at full size they move into a streaming texture, whose pixels the software
// renderer hands out as they are, so a picture is never in memory twice. A copy goes when the
// next frame does not draw it if it was drawn in one frame only, or if another size of the same
// part was drawn in its place (the steps of a size animation), or if the frame made a screenful
// of new copies (a new screen came up: what it did not draw belongs to the screen it left, and
// goes, with the pictures not held, before the new screen's first large copy is decoded); the
// others go one second after they were last drawn, or earlier, the longest unused first, once
// they take more than their budget.
#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace gd {

struct CachedTexture {
    SDL_Texture* texture = nullptr;  // null while only resampled copies of the picture are kept
    int width = 0, height = 0;
};

class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture at `address` with its full-size texture, loading it (again) when needed; null
    // when it is missing.
    const CachedTexture* Get(const std::string& address);
    // The picture's size, read from its file's header on first use without decoding it; its
    // texture may be null (see above). Null when it is missing.
    const CachedTexture* Find(const std::string& address);
    // A part of a picture resampled to w x h pixels, made once and kept while it is used, so
    // that the software renderer copies it 1:1 instead of stretching it every frame (which it
    // does slowly, through a temporary surface). A tint other than white is multiplied into the
    // copy's pixels (colour and alpha), made from the untinted copy of the same size. Null when
    // resampled copies are off, and for a copy of more than kMaxScaledPixels (a picture zoomed far
    // past the screen is stretched instead).
    const CachedTexture* Scaled(const std::string& address, const SDL_Rect& part, int w, int h,
                                SDL_Color tint = {255, 255, 255, 255});
    // Has the picture's full-size pixels decoded once the frame being made is drawn (at once
    // when it draws the picture itself), unless they are at hand, and keeps them until as many
    // Unhold calls: a screen about to resize its pictures (a battle's fighters, its effects and
    // bars) has them decoded as it starts instead of at its first blows, but not while its first
    // frame makes its copies. Counted, so screens may hold the same picture. Let go, a picture
    // stays as one being resized does: five seconds after its last use as the source of a copy
    // (for what still moves behind the next screen), so one not resized lately goes at once.
    // False when the picture is missing.
    bool Hold(const std::string& address);
    void Unhold(std::string_view address);
    void ResampleCopies(bool on) { resample_ = on; }
    // Bytes of resampled copies kept beyond those drawn in the last frame.
    void ScaledBudget(size_t bytes) { scaledBudget_ = bytes; }
    // Frees the picture (the next Get loads it again). Safe while a frame is being drawn: the
    // texture is freed once that frame is done.
    void Release(std::string_view address);
    bool IsLoaded(std::string_view address) const;
    // Whether the picture's full-size pixels are in memory (as a texture or as decoded).
    bool FullSizeKept(std::string_view address) const;
    // Whether the frame last drawn made a screenful of new copies: a new screen, which let the
    // old one's pictures and copies go.
    bool leftScreen() const { return leftScreen_; }
    // Pictures decoded from files or made from registered ones, since the cache was made.
    size_t decodes() const { return decodes_; }
    // Pictures held (see Hold), and the resampled copies kept of one picture.
    size_t held() const;
    size_t copiesOf(std::string_view address) const;
    size_t size() const { return textures_.size(); }
    // Pixel bytes held: full-size textures and resampled copies.
    size_t bytes() const { return fullBytes_ + scaledBytes_; }
    size_t scaledBytes() const { return scaledBytes_; }
    // The most pixel bytes held at once, a copy being made counted with its source.
    size_t peakBytes() const { return peakBytes_; }
    void ResetPeak() { peakBytes_ = bytes(); }
    size_t scaledCount() const { return scaled_.size(); }
    void Clear();

    // Set by the renderer around a frame, so releases in the middle of it are deferred.
    void BeginFrame() { drawing_ = true; }
    void EndFrame();

    // The file an address stands for, or empty.
    static std::string FileOf(std::string_view address);
    // A decoded picture as the cache keeps it, ARGB8888 without a colour key; takes `s` (freed
    // or reused) and gives null when it cannot be converted.
    static SDL_Surface* AsArgb(SDL_Surface* s);

    // Frames a picture's full-size pixels stay after its last use as a source while it is being
    // resized or was held (5 s at 30 fps: longer than a fighter's turn, whose parts are resized at
    // every blow and were decoded again at each one when this was 1 s), and after it was last
    // drawn at full size (10 s).
    static constexpr long long kWarmFrames = 150;
    static constexpr long long kIdleFrames = 300;
    // Frames a resampled copy stays once it is no longer drawn (1 s): what blinks is drawn from
    // it again, while the copies of a screen that was left go with it instead of filling their
    // budget with pictures of screens no longer shown (they were 11 MB of a battle's heap).
    static constexpr long long kUnusedFrames = 30;
    // Bytes of new copies in one frame past which it showed a new screen (a background resampled
    // to the window is 2 MB at 540x960): the copies it did not draw go with the screen it left.
    static constexpr size_t kNewScreenBytes = 3u << 19;
    static constexpr long long kMaxScaledPixels = 4096LL * 4096;
    // Pixel bytes freed in a frame past which the free memory is handed back to the system.
    static constexpr size_t kReturnBytes = 1u << 20;
    // Blocks from which the allocator maps memory of their own (glibc's M_MMAP_THRESHOLD).
    static constexpr int kOwnMappingBytes = 128 << 10;

  private:
    struct Picture {
        CachedTexture c;
        // The decoded pixels (ARGB8888) of a picture only drawn through copies so far: the
        // source of its copies, without a texture of its own.
        SDL_Surface* source = nullptr;
        long long lastDrawn = -1;   // frame its full-size texture was last drawn directly
        long long lastSource = -1;  // frame it was last resampled from
        int loads = 0;
        int held = 0;    // Hold calls not yet undone: the full-size pixels stay
        int copies = 0;  // resampled copies kept
        // Held, or asked for at a new size while it had a copy: its full-size pixels stay a
        // while after each use as a source, until they go.
        bool warm = false;
    };
    struct ScaledEntry {
        CachedTexture texture;
        long long lastUsed = 0;
        int frames = 1;            // frames it was drawn in
        Picture* owner = nullptr;  // the picture it was made from
    };
    struct ScaledKey {
        std::string address;
        int x, y, w, h, dw, dh;
        Uint32 tint;
        // Spelt out: not every standard library that the game builds with gives std::string a
        // three-way comparison.
        bool operator<(const ScaledKey& o) const {
            return std::tie(address, x, y, w, h, dw, dh, tint) <
                   std::tie(o.address, o.x, o.y, o.w, o.h, o.dw, o.dh, o.tint);
        }
    };
    static constexpr Uint32 kUntinted = 0xffffffffu;
    const CachedTexture* Tinted(const ScaledKey& key, Picture& p, SDL_Color tint);
    Picture* Entry(const std::string& address);
    // Loads the picture's full-size pixels unless they are at hand; false when it is missing.
    bool Pixels(const std::string& address, Picture& p);
    bool Load(const std::string& address, Picture& p);
    SDL_Texture* MakeTexture(SDL_Surface* picture, const std::string& what);
    // Frees the picture's full-size pixels; `now`, a texture no command of this frame refers to
    // goes at once rather than once the frame is drawn.
    void Drop(Picture& p, bool now = false);
    void Free(SDL_Texture* t);
    std::map<ScaledKey, ScaledEntry>::iterator EraseCopy(
        std::map<ScaledKey, ScaledEntry>::iterator it);
    void TrimScaled();
    void LeaveOldScreen(const Picture* source);

    SDL_Renderer* renderer_;
    std::map<std::string, Picture, std::less<>> textures_;
    std::set<std::string, std::less<>> missing_;
    std::map<ScaledKey, ScaledEntry> scaled_;
    size_t scaledBytes_ = 0, fullBytes_ = 0, decodes_ = 0;
    size_t madeBytes_ = 0;  // bytes of the copies made this frame
    bool leftScreen_ = false;
    size_t released_ = 0;  // pixel bytes freed since the last frame ended
    size_t scaledBudget_ = 16u << 20;
    long long frame_ = 0;
    bool resample_ = false;
    std::vector<SDL_Texture*> deferred_;
    bool drawing_ = false;
    size_t peakBytes_ = 0;
    std::vector<std::string> toDecode_;  // held while a frame was made, decoded once it is drawn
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
    // Hold and Unhold on every renderer's cache.
    static void Hold(const std::string& address);
    static void Unhold(std::string_view address);
};

}  // namespace gd
