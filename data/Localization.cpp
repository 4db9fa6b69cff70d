/*
 * Fills a widget's text, picture or skeleton from one row of the localized text table. Onlocal
 * picks the loader by localType, and each loader gets its row through Row, which logs a missing
 * id. For a text the row's content is shown as it is; for the other two it is a name from which an
 * asset path is built with the current language. The handles of loaded assets stay in sprite_ and
 * skeleton_ until another load replaces them or OnDestroy releases them.
 */
#include "data/Localization.h"

#include "data/DataComponent.h"
#include "data/DataConstant.h"
#include "data/Language.h"
#include "framework/core/GameComponent.h"
#include "platform/assets/FieldBinding.h"
#include "platform/assets/Sprite.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace LW {

GD_REGISTER_TYPE(LW::Localization, gd::Behaviour);
// A new LocalType value needs a name in this list as well as a case in Onlocal, which has no
// default branch.
GD_REGISTER_FIELDS(LW::Localization,
                   gd::EnumField("localType", &LW::Localization::localType,
                                 std::vector<std::pair<std::string, LocalType>>{
                                     {"None", LocalType::None},
                                     {"Text", LocalType::Text},
                                     {"Image", LocalType::Image},
                                     {"Spine", LocalType::Spine}}),
                   gd::Field("id", &LW::Localization::id));

void Localization::Onlocal() {
    switch (localType) {
        case LocalType::Text:
            LoadText();
            break;
        case LocalType::Image:
            LoadImage();
            break;
        case LocalType::Spine:
            LoadSpine();
            break;
        case LocalType::None:
            break;
    }
}

// A missing data component and a missing id both end as null with the same message, so callers
// only have to return.
const localData* Localization::Row() const {
    DataComponent* data = GameComponent::GetComponent<DataComponent>();
    const localData* row = data ? data->LocalData.Find(id) : nullptr;
    if (!row)
        gd::Debug::LogError("Localization on " + name() + ": text id " + std::to_string(id) +
                            " is not in " + DataConstant::localDataPath());
    return row;
}

void Localization::LoadText() {
    auto* label = GetComponent<gd::Text>();
    if (!label) {
        gd::Debug::LogError("Localization on " + name() + ": the widget has no Text");
        return;
    }
    if (const localData* row = Row()) label->text(row->content);
}

void Localization::LoadImage() {
    const localData* row = Row();
    if (!row) return;
    // With the language "German" and the content "title" this gives "Bundle/UI/German/title.png".
    const std::string path =
        "Bundle/UI/" + Language::GetLanguageName() + "/" + row->content + ".png";
    gd::Debug::Log(path);
    auto handle = gd::Addressables::LoadAssetAsync<gd::Sprite>(path);
    // Blocks until the load has ended, so the sprite can be tested and shown in this same call.
    auto sprite = handle.WaitForCompletion();
    auto* image = GetComponent<gd::Image>();
    // On either failure the new handle is released and the widget keeps what it showed; only the
    // missing Image is logged here.
    if (!sprite || !image) {
        if (!image) gd::Debug::LogError("Localization on " + name() + ": the widget has no Image");
        gd::Addressables::Release(handle);
        return;
    }
    // The previous picture is given up only once its replacement has loaded, so calling Onlocal
    // again after a failed load still finds sprite_ holding the old one.
    gd::Addressables::Release(sprite_);
    sprite_ = handle;
    image->sprite(sprite->address);
    image->SetNativeSize();
}

void Localization::LoadSpine() {
    const localData* row = Row();
    if (!row) return;
    // The content is used twice, as folder and as file prefix: "hero" in English gives
    // "Bundle/UI/English/hero/hero_SkeletonData.asset".
    const std::string path = "Bundle/UI/" + Language::GetLanguageName() + "/" + row->content + "/" +
                             row->content + "_SkeletonData.asset";
    auto handle = gd::Addressables::LoadAssetAsync<gd::SkeletonDataAsset>(path);
    auto asset = handle.WaitForCompletion();
    auto* graphic = GetComponent<gd::SkeletonGraphic>();
    if (!asset || !graphic) {
        if (!graphic)
            gd::Debug::LogError("Localization on " + name() +
                                ": the widget has no SkeletonGraphic");
        gd::Addressables::Release(handle);
        return;
    }
    gd::Addressables::Release(skeleton_);
    skeleton_ = handle;
    graphic->skeletonDataAsset(asset);
    // Initialize comes after the asset is set, since the graphic is built from it; true forces a
    // rebuild even if it was already initialized with another skeleton.
    graphic->Initialize(true);
}

void Localization::OnDestroy() {
    gd::Addressables::Release(sprite_);
    gd::Addressables::Release(skeleton_);
}

}  // namespace LW
