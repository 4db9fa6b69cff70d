#pragma once
// The panel manager's constants and records.
#include <string>

#include "platform/engine/Object.h"

namespace gd {
class GameObject;
}

namespace LW {

class BaseUI;

// The three stacked layers, drawn Low under Middle under High.
enum class enmUILevel : int { Low = 0, Middle = 1, High = 2 };

struct UIDefine {
    static inline const std::string ParentName = "UICamera";
    static inline const std::string ResourcesPath = "Bundle/UIPrefab/";
};

// One open panel.
struct UIData {
    gd::Ref<BaseUI> uI;
    gd::Ref<gd::GameObject> obj;
    enmUILevel level = enmUILevel::Low;  // not filled: the panel's own level decides its layer
};

}  // namespace LW
