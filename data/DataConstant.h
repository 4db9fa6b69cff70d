#pragma once
// The paths of the content tables in the built-in store.
#include <string>

namespace LW {

struct DataConstant {
    static inline const std::string monsterDataPath = "Data/monster";
    static inline const std::string front_pageDataPath = "Data/front_page";
    static inline const std::string initialDataPath = "Data/initial";
    static inline const std::string resDataPath = "Data/res";
    static inline const std::string storyDataPath = "Data/story";
    // The dialogue lines of the language in use; languages without their own table share one.
    static std::string contantDataPath();
    // The localized text table of the language in use: "Data/" + its name.
    static std::string localDataPath();
};

}  // namespace LW
