// What prefab and scene files may set on the skeleton components, and how the addressable store
// reads skeleton data assets.
#include <fstream>
#include <sstream>

#include "platform/assets/Addressables.h"
#include "platform/assets/FieldBinding.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/skeleton/SkeletonRenderer.h"

namespace gd {
namespace {

// "skeletonDataAsset": the content address of a skeleton file, read when the prefab loads.
template <class T>
FieldInfo DataField() {
    return FieldFn<T>(
        "skeletonDataAsset",
        [](T& c, const nlohmann::json& j, FieldContext&, std::string& err) {
            if (j.is_null()) {
                c.skeletonDataAsset(nullptr);
                return true;
            }
            if (!j.is_string()) return err = "expected the address of a skeleton file", false;
            c.skeletonDataAddress(j.get<std::string>());
            return true;
        },
        &T::skeletonDataAsset, &T::skeletonDataAsset);
}

// A file that is there but does not load is a content error: logged (by FromText) with the
// element at fault; the load then fails like a missing file.
[[maybe_unused]] const bool registered = [] {
    Addressables::RegisterKind<SkeletonDataAsset>(
        [](const std::string& file, std::string_view address) -> std::shared_ptr<void> {
            std::ifstream in(file, std::ios::binary);
            if (!in) return nullptr;
            std::ostringstream text;
            text << in.rdbuf();
            auto asset = SkeletonDataAsset::FromText(address, text.str());
            return asset->valid() ? asset : nullptr;
        });
    return true;
}();

}  // namespace

GD_REGISTER_FIELDS(SkeletonRenderer, DataField<SkeletonRenderer>(),
                   Field("initialSkinName", &SkeletonRenderer::initialSkinName,
                         &SkeletonRenderer::initialSkinName),
                   Field("sortingOrder", &SkeletonRenderer::sortingOrder,
                         &SkeletonRenderer::sortingOrder),
                   Field("color", &SkeletonRenderer::color, &SkeletonRenderer::color));
GD_REGISTER_FIELDS(SkeletonAnimation,
                   Field("AnimationName", &SkeletonAnimation::AnimationName,
                         &SkeletonAnimation::AnimationName),
                   Field("loop", &SkeletonAnimation::loop, &SkeletonAnimation::loop),
                   Field("timeScale", &SkeletonAnimation::timeScale,
                         &SkeletonAnimation::timeScale));
GD_REGISTER_FIELDS(SkeletonGraphic, DataField<SkeletonGraphic>(),
                   Field("initialSkinName", &SkeletonGraphic::initialSkinName,
                         &SkeletonGraphic::initialSkinName),
                   Field("startingAnimation", &SkeletonGraphic::startingAnimation,
                         &SkeletonGraphic::startingAnimation),
                   Field("startingLoop", &SkeletonGraphic::startingLoop,
                         &SkeletonGraphic::startingLoop),
                   Field("timeScale", &SkeletonGraphic::timeScale, &SkeletonGraphic::timeScale));

}  // namespace gd
