/*
 * Chooses table paths by the language in use at each call, so a path kept by a caller does not
 * follow a later language change.
 */
#include "data/DataConstant.h"

#include "data/Language.h"

namespace LW {

std::string DataConstant::contantDataPath() {
    switch (Language::GetLanguage()) {
        case gd::SystemLanguage::English:
            return "Data/contant_English";
        case gd::SystemLanguage::Indonesian:
            // The suffix differs from the enumerator's name, so these paths cannot be built from
            // it.
            return "Data/contant_Indonesia";
        case gd::SystemLanguage::Japanese:
            return "Data/contant_Japanese";
        case gd::SystemLanguage::Korean:
            return "Data/contant_Korean";
        case gd::SystemLanguage::Portuguese:
            return "Data/contant_Portuguese";
        case gd::SystemLanguage::Spanish:
            return "Data/contant_Spanish";
        default:
            return "Data/contant";
    }
}

std::string DataConstant::localDataPath() {
    return "Data/" + Language::GetLanguageName();
}

}  // namespace LW
