#pragma once
// A picture (or a solid colour when it has no sprite), optionally filled partway: horizontal,
// vertical or radial fills reveal `fillAmount` of it (only when `type` is Filled, as authored
// layouts set it).
#include <functional>
#include <optional>
#include <string>

#include "platform/assets/Sprite.h"
#include "platform/ui/Graphic.h"

namespace gd {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// fillOrigin values per method (the same integers as authored layouts use):
//   Horizontal: 0 left, 1 right.  Vertical: 0 bottom, 1 top.
//   Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner it turns about).
//   Radial180: 0 bottom, 1 left, 2 top, 3 right (the edge whose middle it turns about).
//   Radial360: 0 bottom, 1 right, 2 top, 3 left (where the sweep starts).

class Image : public Graphic {
  public:
    // Content address of the picture ("Bundle/Equip/x.png", or a built-in "Res/x"); empty draws
    // a solid rectangle of the colour.
    const std::string& sprite() const { return sprite_; }
    void sprite(std::string address) {
        sprite_ = std::move(address);
        knownSize_.reset();
    }
    // A loaded picture (from the asset stores, or made from a download): its address and its
    // size, which SetNativeSize uses without looking the file up.
    void SetSprite(const Sprite& s) {
        sprite_ = s.address;
        knownSize_ = s.width > 0 && s.height > 0 ? std::optional<Vector2>(s.size()) : std::nullopt;
    }

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float fillAmount() const { return fillAmount_; }
    void fillAmount(float v);  // clamped to 0..1

    // Sizes the rectangle to the picture's own size (nothing when the size is unknown).
    void SetNativeSize();

    // Finds a picture's size in pixels; the render or asset layer may replace it. The default
    // reads the PNG header of the content file the address names.
    using SpriteSizeFn = std::function<std::optional<Vector2>(const std::string& address)>;
    static void SpriteSizes(SpriteSizeFn fn);
    static std::optional<Vector2> SpriteSize(const std::string& address);
    static std::optional<Vector2> ReadPngSize(const std::string& address);

    void Populate(const UIDrawContext& ctx) const override;

  private:
    std::optional<Vector2> PictureSize() const;
    std::string sprite_;
    std::optional<Vector2> knownSize_;
    float fillAmount_ = 1;
};

}  // namespace gd
