#include "data/Language.h"

#include <algorithm>

#include "platform/assets/Resources.h"
#include "platform/device/Device.h"
#include "platform/engine/Debug.h"

namespace LW {

gd::SystemLanguage Language::GetLanguage() {
    if (!loaded_) {
        loaded_ = true;
        langList.clear();
        auto asset = gd::Resources::Load<gd::TextAsset>("Language");
        // A build without its list would quietly play in English on every device.
        if (!asset)
            gd::Debug::LogError(
                "the language list \"Language\" is missing from the built-in resources: "
                "every device plays in English");
        std::string text = asset ? asset->text : std::string();
        gd::Debug::Log(text);
        // One name a line with CR LF ends reads like a comma-separated list; a bare LF does not
        // separate names.
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1))
            text.replace(at, 2, ",");
        size_t start = 0;
        while (true) {
            size_t comma = text.find(',', start);
            langList.push_back(
                text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    const gd::SystemLanguage device = gd::Device::systemLanguage();
    const std::string name(gd::SystemLanguageName(device));
    if (std::find(langList.begin(), langList.end(), name) != langList.end()) return device;
    return gd::SystemLanguage::English;
}

std::string Language::GetLanguageName() {
    return std::string(gd::SystemLanguageName(GetLanguage()));
}

void Language::Reset() {
    langList.clear();
    loaded_ = false;
}

}  // namespace LW
