#pragma once
// Owner of the content tables and the player's progress record.
#include "data/GameData.h"
#include "framework/core/BaseComponent.h"

namespace LW {

class DataComponent : public BaseComponent {
public:
    GameData mDataGame;

    // Writes the progress record to the save file once the first-run guide is finished.
    void Save_Json() {}
};

}  // namespace LW
