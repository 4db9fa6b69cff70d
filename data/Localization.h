#pragma once
// Fills its widget from the localized text table when the widget starts: a text label gets the
// row's text; an image gets the picture "Bundle/UI/<language>/<content>.png" at its own size; a
// skeleton graphic gets "Bundle/UI/<language>/<content>/<content>_SkeletonData.asset". Which
// widgets carry one, with which text id, belongs to the screen design.
#include <memory>

#include "data/LocalType.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/Component.h"

namespace gd {
struct Sprite;
class SkeletonDataAsset;
}  // namespace gd

namespace LW {

struct localData;

class Localization : public gd::Behaviour {
  public:
    LocalType localType = LocalType::None;
    int id = 0;

    void Start() override { Onlocal(); }
    void OnDestroy() override;

    void Onlocal();
    void LoadText();
    void LoadImage();
    void LoadSpine();

  private:
    // The row `id` of the localized text table; null (and an error logged) when it is missing.
    const localData* Row() const;

    // Held while the widget shows what they loaded.
    gd::AssetHandle<gd::Sprite> sprite_;
    gd::AssetHandle<gd::SkeletonDataAsset> skeleton_;
};

}  // namespace LW
