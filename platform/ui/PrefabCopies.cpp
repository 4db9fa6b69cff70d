// Copies of objects that came from a prefab or scene file are rebuilt from that file, so every
// component (the game's own types included) gets the values its template was authored with.
// Other objects are copied component by component.
#include "platform/assets/Prefab.h"
#include "platform/ui/ObjectCloner.h"

namespace gd {
namespace {
const bool installed = [] {
    ObjectCloner::SetInstantiator([](const GameObject* original, Transform* parent) {
        if (PrefabLoader::BuiltFromFile(original))
            return PrefabLoader::InstantiateCopy(original, parent);
        return ObjectCloner::CopyTree(original, parent);
    });
    return true;
}();
}  // namespace
}  // namespace gd
