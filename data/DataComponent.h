#pragma once
// Owner of the content tables and the player's progress record (built out by the data issue).
#include "framework/core/BaseComponent.h"

namespace LW {


class DataComponent : public BaseComponent {
public:
    // Writes the progress record to the save file (nothing yet: the record comes with the data issue).
    void Save_Json() {}
};

}  // namespace LW
