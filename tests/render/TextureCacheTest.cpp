// Pictures drawn at another size than their own on the software renderer: what the resampled
// copy shows, which pixels the cache keeps afterwards, and how much of them.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "RenderSupport.h"
#include "platform/render/PicturePrefetch.h"
#include "platform/render/TextureCache.h"
#include "support/TempDir.h"

namespace rendertest {
namespace {

constexpr const char* kPicture = "Bundle/test/gradient.png";

// A render test over a content folder of its own holding an opaque 64x48 gradient, so that a
// copy made from the wrong pixels (or from none) shows.
class TextureCacheTest : public RenderTest {
  protected:
    TextureCacheTest() {
        std::filesystem::create_directories(root_ / "Bundle/test");
        gd::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888));
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                    SDL_MapRGBA(s->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 5),
                                static_cast<Uint8>((x * y) & 255), 255);
        file_ = (root_ / kPicture).string();
        EXPECT_EQ(IMG_SavePNG(s.get(), file_.c_str()), 0) << IMG_GetError();
        gd::ContentPaths::authoredRoot(root_.str());  // the fixture restores the old one
    }
    // What the picture's file (or a part of it, in texels) looks like stretched to w x h, as a
    // test computes it.
    gd::SurfacePtr Expected(int w, int h, SDL_Rect part = {0, 0, 64, 48}) const {
        gd::SurfacePtr loaded(IMG_Load(file_.c_str()));
        gd::SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        gd::SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        EXPECT_EQ(SDL_SoftStretchLinear(argb.get(), &part, out.get(), nullptr), 0);
        return out;
    }

    // A picture drawn w x h output pixels large with its top-left corner at (10, 10).
    static gd::DrawCommand Draw(const std::string& address, int w, int h,
                                gd::Rect uv = {0, 0, 1, 1}) {
        return Quad(
            {10, 1280 - 10 - static_cast<float>(h), static_cast<float>(w), static_cast<float>(h)},
            gd::Color::white(), address, uv);
    }
    static gd::DrawList List(std::initializer_list<gd::DrawCommand> commands) {
        gd::DrawList list;
        list.clearColor = gd::Color::black();
        list.commands = commands;
        return list;
    }
    static gd::DrawList At(int w, int h, gd::Rect uv = {0, 0, 1, 1}) {
        return List({Draw(kPicture, w, h, uv)});
    }
    // Another picture of the content folder: the gradient's file again under another name.
    std::string Another(const std::string& name) {
        const std::string address = "Bundle/test/" + name + ".png";
        std::filesystem::copy_file(file_, root_ / address,
                                   std::filesystem::copy_options::overwrite_existing);
        return address;
    }

    // Output pixels at (10, 10) that differ from `expected`.
    static int Differing(SDL_Surface* shot, SDL_Surface* expected) {
        int n = 0;
        for (int y = 0; y < expected->h; ++y)
            for (int x = 0; x < expected->w; ++x)
                n += !PixelAt(shot, 10 + x, 10 + y).Near(PixelAt(expected, x, y), 1);
        return n;
    }

    gd::TextureCache& cache() { return display->renderer().textures(); }
    bool FullSizeKept() { return cache().FullSizeKept(kPicture); }

    gdtest::TempDir root_{"gd_texture_cache"};
    std::string file_;
};

// The copy shows the picture stretched, and once it is made the full-size pixels go: only the
// copy is kept, and drawing the same size again needs nothing else (not even the file).
TEST_F(TextureCacheTest, ACopyAtAnotherSizeIsThePictureStretchedAndAllThatIsKept) {
    OpenDisplay();
    const gd::SurfacePtr expected = Expected(100, 75);
    gd::SurfacePtr first = Shot(At(100, 75));
    EXPECT_EQ(Differing(first.get(), expected.get()), 0);
    EXPECT_FALSE(FullSizeKept());
    EXPECT_EQ(cache().scaledCount(), 1u);
    EXPECT_EQ(cache().bytes(), 100u * 75 * 4);

    std::filesystem::remove(file_);
    gd::SurfacePtr again = Shot(At(100, 75));
    EXPECT_EQ(Differing(again.get(), expected.get()), 0);
    EXPECT_FALSE(Logged("gradient"));

    // A new size needs the file again: gone, it draws nothing and says so once.
    gd::SurfacePtr other = Shot(At(90, 60));
    Shot(At(90, 60));
    EXPECT_TRUE(PixelAt(other.get(), 50, 40).Near({0, 0, 0, 255}));
    EXPECT_EQ(log->Count("gradient"), 1);
}

// A picture zoomed far past the screen (upright or turned) gets no copy of that size: a copy of
// 8000x6000 would hold 192 MB. It is stretched from its own pixels instead and still shows.
TEST_F(TextureCacheTest, APictureZoomedFarPastTheScreenIsStretchedNotCopied) {
    OpenDisplay();
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "upright");
        gd::DrawList list = At(8000, 6000);
        if (turned) {
            // The same quad turned a little about its top-left corner.
            auto& v = list.commands[0].vertices;
            const gd::Vector2 o = v[3].position;
            const float c = std::cos(0.1f), s = std::sin(0.1f);
            for (auto& p : v) {
                const gd::Vector2 d = p.position - o;
                p.position = o + gd::Vector2{d.x * c - d.y * s, d.x * s + d.y * c};
            }
        }
        gd::SurfacePtr shot = Shot(list);
        EXPECT_EQ(cache().scaledCount(), 0u);
        EXPECT_EQ(display->renderer().stats().turned, 0);
        // Near the quad's top-left corner the picture's first texel fills many pixels.
        const Rgba first = PixelAt(Expected(64, 48).get(), 0, 0);
        EXPECT_TRUE(PixelAt(shot.get(), 20, 20).Near(first, 8));
    }
}

// A picture that had to be loaded again for a new size is being resized (a tween): its pixels
// stay a moment after their last use, then go. A picture drawn at its own size keeps its
// texture while it is drawn, and gives it up after some seconds of not being drawn.
TEST_F(TextureCacheTest, FullSizePixelsStayWhileTheyAreUsedThenGo) {
    OpenDisplay();
    Shot(At(100, 75));
    EXPECT_FALSE(FullSizeKept());
    gd::SurfacePtr resized = Shot(At(120, 90));
    EXPECT_EQ(Differing(resized.get(), Expected(120, 90).get()), 0);
    EXPECT_TRUE(FullSizeKept());
    for (long long i = 0; i < gd::TextureCache::kWarmFrames; ++i) display->Draw(At(120, 90));
    EXPECT_FALSE(FullSizeKept());
    // The smaller copy went when the same part was drawn at another size in its place.
    EXPECT_EQ(cache().bytes(), 120u * 90 * 4);
    // A part of the picture (its lower right quarter) is resampled from that part only.
    gd::SurfacePtr quarter = Shot(At(70, 50, {0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Differing(quarter.get(), Expected(70, 50, {32, 24, 32, 24}).get()), 0);

    const gd::SurfacePtr own = Expected(64, 48);
    EXPECT_EQ(Differing(Shot(At(64, 48)).get(), own.get()), 0);
    for (long long i = 0; i < gd::TextureCache::kWarmFrames + 2; ++i) display->Draw(At(64, 48));
    EXPECT_TRUE(FullSizeKept());
    for (long long i = 0; i < gd::TextureCache::kIdleFrames; ++i) display->Draw(At(120, 90));
    EXPECT_FALSE(FullSizeKept());
    EXPECT_EQ(Differing(Shot(At(64, 48)).get(), own.get()), 0);
    EXPECT_TRUE(FullSizeKept());
}

// A size animation makes a copy every frame from pixels kept warm (not decoded again: the file
// may even be gone), and leaves no trail of copies behind it.
TEST_F(TextureCacheTest, ASizeAnimationIsDrawnFromWarmPixelsAndLeavesNoCopiesBehind) {
    OpenDisplay();
    const gd::SurfacePtr last = Expected(200 + 7 * 19, 150 + 5 * 19);
    display->Draw(At(200, 150));
    display->Draw(At(207, 155));
    std::filesystem::remove(file_);
    for (int i = 2; i < 20; ++i) {
        display->Draw(At(200 + 7 * i, 150 + 5 * i));
        EXPECT_LE(cache().scaledCount(), 2u) << i;
    }
    EXPECT_EQ(Differing(display->Capture().get(), last.get()), 0);
    EXPECT_FALSE(Logged("gradient"));
}

// Copies that go off screen are worth keeping a moment (what blinks, what comes back between
// blows), up to their budget (a few screenfuls), the longest unused going first past it; a
// second later they are gone, so a screen that was left takes its copies with it. A copy whose
// part is drawn at another size in its place goes at once (it was a step of a size animation),
// and so do all copies not drawn in a frame that made a screenful of new ones (a new screen).
TEST_F(TextureCacheTest, CopiesNoLongerDrawnStayAMomentWithinTheirBudget) {
    OpenDisplay();
    const size_t budget = 720u * 1280 * 4 * gd::Renderer::kScaledScreens;
    // Parts of the picture, 1.3 MB each at 600x540, each drawn in two frames, one new a frame:
    // 36 MB made within the moment copies are kept.
    auto parts = [](std::initializer_list<int> ks) {
        gd::DrawList list;
        for (int k : ks)
            list.commands.push_back(Quad({10, 100, 600, 540}, gd::Color::white(), kPicture,
                                         {k / 64.0f, 0, 16 / 64.0f, 12 / 48.0f}));
        return list;
    };
    ASSERT_LT(600u * 540 * 4, gd::TextureCache::kNewScreenBytes);
    ASSERT_LT(28, gd::TextureCache::kUnusedFrames);
    size_t most = 0;
    for (int k = 0; k < 28; ++k) {
        display->Draw(k == 0 ? parts({0}) : parts({k - 1, k}));
        most = std::max(most, cache().scaledBytes());
    }
    EXPECT_GT(most, budget - 2 * 600u * 540 * 4);
    EXPECT_LE(most, budget + 2 * 600u * 540 * 4);
    EXPECT_LT(cache().scaledCount(), 28u);
    EXPECT_GT(cache().scaledCount(), 10u);
    for (long long i = 0; i < gd::TextureCache::kUnusedFrames; ++i) display->Draw(gd::DrawList{});
    EXPECT_EQ(cache().scaledCount(), 0u);

    for (int i = 0; i < 3; ++i) display->Draw(At(100, 75));
    display->Draw(At(120, 90));
    EXPECT_EQ(cache().scaledCount(), 1u);
    EXPECT_EQ(Differing(Shot(At(120, 90)).get(), Expected(120, 90).get()), 0);
    // A new screen: 700x700 of a new part, and the copy it does not draw goes at once.
    display->Draw(At(700, 700, {0, 0, 0.5f, 0.5f}));
    EXPECT_EQ(cache().scaledCount(), 1u);
    EXPECT_EQ(cache().scaledBytes(), 700u * 700 * 4);
}

// A screen shown again after its copies went decodes its pictures again, and gives their
// full-size pixels up as soon as its copies are made, as it did the first time: nothing is
// being resized, so nothing is kept warm.
TEST_F(TextureCacheTest, AScreenShownAgainDecodesItsPicturesAgainAndKeepsOnlyTheirCopies) {
    OpenDisplay();
    display->Draw(At(100, 75));
    display->Draw(At(100, 75));
    EXPECT_EQ(cache().decodes(), 1u);
    EXPECT_FALSE(FullSizeKept());
    for (long long i = 0; i < gd::TextureCache::kUnusedFrames; ++i) display->Draw(gd::DrawList{});
    EXPECT_EQ(cache().scaledCount(), 0u);
    EXPECT_EQ(Differing(Shot(At(100, 75)).get(), Expected(100, 75).get()), 0);
    EXPECT_EQ(cache().decodes(), 2u);
    EXPECT_FALSE(FullSizeKept());
    EXPECT_EQ(cache().bytes(), 100u * 75 * 4);
}

// A tinted copy holds the stretched picture with every channel (alpha too) multiplied by the
// tint's and rounded to the nearest: a fade's steps and a hit's flash are these copies.
TEST_F(TextureCacheTest, ATintedCopyIsEveryChannelTimesTheTintRounded) {
    OpenDisplay();
    const gd::SurfacePtr plain = Expected(103, 75);  // rows of a width no multiple of four
    std::vector<SDL_Color> tints = {
        {128, 64, 255, 200}, {0, 0, 0, 0}, {255, 255, 255, 1}, {3, 250, 77, 128}};
    for (int m = 0; m < 256; m += 3)
        tints.push_back({static_cast<Uint8>(m), static_cast<Uint8>(255 - m),
                         static_cast<Uint8>(m / 2), static_cast<Uint8>((m * 7) & 255)});
    const SDL_Rect whole{0, 0, 64, 48};
    for (const SDL_Color& tint : tints) {
        SCOPED_TRACE(testing::Message() << int(tint.r) << "," << int(tint.g) << "," << int(tint.b)
                                        << "," << int(tint.a));
        const gd::CachedTexture* copy = cache().Scaled(kPicture, whole, 103, 75, tint);
        ASSERT_NE(copy, nullptr);
        void* pixels = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(copy->texture, nullptr, &pixels, &pitch), 0) << SDL_GetError();
        int wrong = 0;
        for (int y = 0; y < 75; ++y)
            for (int x = 0; x < 103; ++x) {
                const Uint32 got = static_cast<Uint32*>(pixels)[y * pitch / 4 + x];
                const Uint32 from = static_cast<Uint32*>(plain->pixels)[y * plain->pitch / 4 + x];
                const Uint32 m[4] = {tint.b, tint.g, tint.r, tint.a};
                for (int k = 0; k < 4; ++k)
                    wrong += (got >> (8 * k) & 255) != ((from >> (8 * k) & 255) * m[k] + 127) / 255;
            }
        SDL_UnlockTexture(copy->texture);
        EXPECT_EQ(wrong, 0);
    }
}

// A hit's flash tints a turned part anew every frame (a skeleton's slot colours animate). Each
// tinted copy is made from the part's untinted copy, which stays through the flash: the flash
// needs neither the picture's full-size pixels nor its file, keeps no more than the untinted copy
// and the frame's tint, and every frame shows exactly what that tint drawn from a fresh cache
// shows. After it the untinted copy is drawn again as it was.
TEST_F(TextureCacheTest, AHitsFlashIsTintedFromThePartsOwnCopyPixelForPixel) {
    OpenDisplay();
    auto turned = [](gd::Color tint) {
        gd::DrawCommand q = Quad({0, 0, 1, 1}, tint, kPicture);
        const float r = 30 * 3.14159265f / 180;
        const gd::Vector2 centre{360, 640};
        const gd::Vector2 ax = gd::Vector2{std::cos(r), std::sin(r)} * 91.0f,
                          ay = gd::Vector2{-std::sin(r), std::cos(r)} * 63.0f;
        const gd::Vector2 corners[4] = {centre - ax - ay, centre + ax - ay, centre + ax + ay,
                                        centre - ax + ay};
        for (int i = 0; i < 4; ++i) q.vertices[i].position = corners[i];
        gd::DrawList list;
        list.clearColor = {0.2f, 0.3f, 0.4f, 1};
        list.commands.push_back(q);
        return list;
    };
    auto differing = [](SDL_Surface* a, SDL_Surface* b) {
        int n = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) n += !PixelAt(a, x, y).Near(PixelAt(b, x, y), 0);
        return n;
    };
    std::vector<gd::Color> flash;  // towards red and a little faded, and back
    for (int i : {1, 3, 5, 8, 6, 4, 2})
        flash.push_back({1, 1 - 0.09f * i, 1 - 0.11f * i, 1 - 0.04f * i});
    std::vector<gd::SurfacePtr> expected;
    for (const gd::Color& tint : flash) {
        cache().Clear();
        expected.push_back(Shot(turned(tint)));
        EXPECT_EQ(display->renderer().stats().turned, 1);
    }
    cache().Clear();
    const gd::SurfacePtr plain = Shot(turned(gd::Color::white()));
    EXPECT_GT(differing(plain.get(), expected[3].get()), 1000) << "the flash shows";
    EXPECT_FALSE(FullSizeKept());
    const size_t decodes = cache().decodes();
    std::filesystem::remove(file_);
    for (size_t i = 0; i < flash.size(); ++i) {
        SCOPED_TRACE(i);
        const gd::SurfacePtr shot = Shot(turned(flash[i]));
        EXPECT_EQ(display->renderer().stats().turned, 1);
        EXPECT_EQ(differing(shot.get(), expected[i].get()), 0);
        EXPECT_EQ(cache().copiesOf(kPicture), 2u) << "the untinted copy and this frame's tint";
    }
    EXPECT_EQ(differing(Shot(turned(gd::Color::white())).get(), plain.get()), 0);
    EXPECT_EQ(cache().copiesOf(kPicture), 1u);
    EXPECT_EQ(cache().decodes(), decodes);
    EXPECT_FALSE(Logged("gradient"));
}

// A picture decoded ahead (the loading screen's, while the window opens) is what the cache draws
// when it is first asked for: the same pixels, without decoding the file again. One never asked
// for goes with Clear; an address with no file is left out, and one decoded ahead is taken once.
TEST_F(TextureCacheTest, APictureDecodedAheadIsDrawnWithoutDecodingItsFileAgainAndTakenOnce) {
    gd::PicturePrefetch::Start({kPicture, "Bundle/test/none.png"});
    const gd::SurfacePtr expected = Expected(100, 75);
    gd::PicturePrefetch::Wait();
    // The file now holds another picture: what shows was decoded before.
    gd::SurfacePtr black(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(black.get(), nullptr, SDL_MapRGBA(black->format, 0, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(black.get(), file_.c_str()), 0);
    OpenDisplay();
    display->Draw(At(100, 75));
    EXPECT_EQ(Differing(display->Capture().get(), expected.get()), 0);
    EXPECT_FALSE(Logged("gradient"));
    EXPECT_EQ(gd::PicturePrefetch::Take(gd::TextureCache::FileOf(kPicture)), nullptr);
    gd::PicturePrefetch::Clear();

    // Decoded ahead and never drawn: Clear frees it (the leak check sees it otherwise).
    gd::PicturePrefetch::Start({kPicture});
    gd::PicturePrefetch::Clear();
    EXPECT_EQ(gd::PicturePrefetch::Take(gd::TextureCache::FileOf(kPicture)), nullptr);
}

// The loading screen's pictures, decoded ahead in the order it draws them: its background first.
TEST(PicturePrefetch, TheLoadingScreensPicturesAreItsSpritesBackgroundFirst) {
    const std::string authored = gd::ContentPaths::authoredRoot();
    gd::ContentPaths::authoredRoot(GD_TEST_DATA_DIR "/../content");
    const std::vector<std::string> sprites =
        gd::PicturePrefetch::SpritesOf("Bundle/UIPrefab/UILoadingPanel.prefab");
    gd::ContentPaths::authoredRoot(authored);
    ASSERT_GE(sprites.size(), 3u);
    EXPECT_EQ(sprites[0], "Bundle/UI/bg/bg_loading.png");
    EXPECT_EQ(sprites[1], "Bundle/UI/common/logo.png");
    EXPECT_TRUE(gd::PicturePrefetch::SpritesOf("Bundle/UIPrefab/none.prefab").empty());
}

// A held picture is decoded when it is held and keeps its full-size pixels through its copies:
// new sizes are made without the file (a battle's blows decode nothing). Let go, it follows the
// rules of a picture loaded again: its pixels stay a while after their last use as a source.
TEST_F(TextureCacheTest, AHeldPictureIsDecodedOnceAndResizedWithoutItsFile) {
    OpenDisplay();
    const std::string other = Another("other");
    EXPECT_TRUE(cache().Hold(kPicture));
    EXPECT_FALSE(FullSizeKept()) << "decoded once the frame being made is drawn";
    display->Draw(gd::DrawList{});
    EXPECT_TRUE(FullSizeKept());
    EXPECT_EQ(cache().decodes(), 1u);
    const gd::SurfacePtr larger = Expected(120, 90);
    std::filesystem::remove(file_);
    display->Draw(At(100, 75));
    EXPECT_TRUE(FullSizeKept());
    for (long long i = 0; i < gd::TextureCache::kWarmFrames + 2; ++i) display->Draw(At(100, 75));
    EXPECT_TRUE(FullSizeKept());
    EXPECT_EQ(Differing(Shot(At(120, 90)).get(), larger.get()), 0) << "not from the held pixels";
    EXPECT_FALSE(Logged("gradient"));

    // Held twice (two screens), let go once: still kept.
    EXPECT_TRUE(cache().Hold(kPicture));
    cache().Unhold(kPicture);
    display->Draw(At(120, 90));
    EXPECT_TRUE(FullSizeKept());
    cache().Unhold(kPicture);
    cache().Unhold(kPicture);    // one too many changes nothing
    display->Draw(At(130, 95));  // a new size, from the pixels still at hand
    EXPECT_FALSE(Logged("gradient"));
    for (long long i = 0; i < gd::TextureCache::kWarmFrames - 1; ++i) display->Draw(At(130, 95));
    EXPECT_TRUE(FullSizeKept()) << "let go, it stays warm a while";
    display->Draw(At(130, 95));
    display->Draw(At(130, 95));
    EXPECT_FALSE(FullSizeKept());
    EXPECT_FALSE(cache().Hold("Bundle/test/none.png"));
    EXPECT_EQ(cache().decodes(), 1u);

    // Held and drawn by the same frame, a picture is decoded once, for its copy, and kept.
    EXPECT_TRUE(cache().Hold(other));
    display->Draw(List({Draw(other, 100, 75)}));
    display->Draw(gd::DrawList{});
    EXPECT_TRUE(cache().FullSizeKept(other));
    EXPECT_EQ(cache().decodes(), 2u);
}

// A picture is measured from its file's header, not decoded, until its pixels are needed. A file
// that is no PNG is decoded to learn its size (and named when it cannot be); one whose header
// reads well but whose pixels do not draws nothing and is named once.
TEST_F(TextureCacheTest, APictureIsMeasuredWithoutBeingDecoded) {
    OpenDisplay();
    const gd::CachedTexture* found = cache().Find(kPicture);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->width, 64);
    EXPECT_EQ(found->height, 48);
    EXPECT_EQ(cache().decodes(), 0u);
    EXPECT_FALSE(FullSizeKept());
    EXPECT_EQ(Differing(Shot(At(64, 48)).get(), Expected(64, 48).get()), 0);
    EXPECT_EQ(cache().decodes(), 1u);

    const std::string garbage = "Bundle/test/garbage.png", broken = "Bundle/test/broken.png";
    {
        std::ofstream(root_ / garbage, std::ios::binary) << "not a picture at all";
        std::ifstream in(file_, std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        png.resize(40);  // the header and the start of the pixels
        std::ofstream(root_ / broken, std::ios::binary) << png;
    }
    EXPECT_EQ(cache().Find(garbage), nullptr);
    EXPECT_TRUE(Logged("garbage.png"));
    const gd::CachedTexture* measured = cache().Find(broken);
    ASSERT_NE(measured, nullptr);
    EXPECT_EQ(measured->width, 64);
    for (int i = 0; i < 3; ++i) {
        gd::SurfacePtr shot = Shot(List({Draw(broken, 100, 75), Draw(broken, 64, 48)}));
        EXPECT_TRUE(PixelAt(shot.get(), 40, 40).Near({0, 0, 0, 255}));
    }
    EXPECT_EQ(log->Count("broken.png"), 1);
}

// An opaque picture (a background) decodes as three bytes a pixel and is widened to four in
// place: its copies and the picture drawn at its own size show what SDL's converter makes of
// it, an odd width (rows padded in the decoded picture) included.
TEST_F(TextureCacheTest, AnOpaquePictureShowsAsConverted) {
    OpenDisplay();
    const std::string address = "Bundle/test/opaque.png";
    const std::string file = (root_ / address).string();
    {
        gd::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 63, 47, 24, SDL_PIXELFORMAT_RGB24));
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + 3 * x;
                p[0] = static_cast<Uint8>(x * 4);
                p[1] = static_cast<Uint8>(y * 5);
                p[2] = static_cast<Uint8>((x * y) & 255);
            }
        ASSERT_EQ(IMG_SavePNG(s.get(), file.c_str()), 0) << IMG_GetError();
        gd::SurfacePtr decoded(IMG_Load(file.c_str()));
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->format->format, SDL_PIXELFORMAT_RGB24) << "decoded as three bytes";
        ASSERT_NE(decoded->pitch, 63 * 3) << "rows padded";
    }
    auto expected = [&](int w, int h) {
        gd::SurfacePtr loaded(IMG_Load(file.c_str()));
        gd::SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        gd::SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        EXPECT_EQ(SDL_SoftStretchLinear(argb.get(), nullptr, out.get(), nullptr), 0);
        return out;
    };
    for (auto [w, h] : {std::pair{100, 75}, std::pair{40, 30}, std::pair{63, 47}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        gd::SurfacePtr shot = Shot(List({Draw(address, w, h)}));
        EXPECT_EQ(Differing(shot.get(), expected(w, h).get()), 0);
    }
    EXPECT_FALSE(Logged("opaque"));
}

// A frame that makes a screenful of new copies shows a new screen: what it has not drawn before
// its first large copy (the old screen's copies and pictures) goes before that copy's picture
// is decoded, and a picture held meanwhile is decoded once the frame is drawn, so the old
// screen, the new one's copies and the held pictures are never in memory together. What the
// new screen draws of the old one further on is made again, right.
TEST_F(TextureCacheTest, ANewScreenLetsTheOldOneGoBeforeItsPicturesAreDecoded) {
    OpenDisplay();
    const std::string own = Another("own"), held = Another("held");
    const size_t picture = 64u * 48 * 4;
    for (int i = 0; i < 3; ++i) display->Draw(List({Draw(kPicture, 700, 700), Draw(own, 64, 48)}));
    ASSERT_GE(700u * 700 * 4, gd::TextureCache::kNewScreenBytes);
    ASSERT_TRUE(cache().FullSizeKept(own));
    ASSERT_EQ(cache().scaledBytes(), 700u * 700 * 4);

    EXPECT_TRUE(cache().Hold(held));
    cache().ResetPeak();
    const gd::SurfacePtr shot =
        Shot(List({Draw(kPicture, 720, 720, {0, 0, 0.5f, 0.5f}), Draw(own, 64, 48)}));
    // The new copy with its source, the old screen's picture drawn again at its own size and,
    // once the frame is drawn, the held one: never the old screen's copy besides.
    EXPECT_LE(cache().peakBytes(), 720u * 720 * 4 + 3 * picture);
    EXPECT_LT(cache().peakBytes(), 720u * 720 * 4 + 700u * 700 * 4);
    EXPECT_EQ(cache().scaledBytes(), 720u * 720 * 4);
    EXPECT_EQ(Differing(shot.get(), Expected(64, 48).get()), 0) << "drawn again on top";
    EXPECT_TRUE(cache().FullSizeKept(held));
    EXPECT_TRUE(cache().FullSizeKept(own));

    // The old screen's copy is made again when it comes back.
    EXPECT_EQ(Differing(Shot(At(700, 700)).get(), Expected(700, 700).get()), 0);
}

}  // namespace
}  // namespace rendertest
