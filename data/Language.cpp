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
        // An editor's byte-order mark is not part of the first name.
        while (text.rfind(kByteOrderMark, 0) == 0) text.erase(0, kByteOrderMark.size());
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
        if (asset) ReportUnknownNames();
    }
    const gd::SystemLanguage device = gd::Device::systemLanguage();
    const std::string name(gd::SystemLanguageName(device));
    if (std::find(langList.begin(), langList.end(), name) != langList.end()) return device;
    return gd::SystemLanguage::English;
}

std::string Language::GetLanguageName() {
    return std::string(gd::SystemLanguageName(GetLanguage()));
}

// A list that names no language, or a name spelt wrong, would quietly send devices to English.
void Language::ReportUnknownNames() {
    const std::string list = "the language list \"Language\"";
    std::vector<std::string> unknown;
    bool any = false;
    for (const std::string& name : langList) {
        if (name.empty()) continue;
        if (gd::SystemLanguageFromName(name))
            any = true;
        else
            unknown.push_back(name);
    }
    if (!any && unknown.empty()) {
        gd::Debug::LogError(list + " is empty: every device plays in English");
    } else if (!any) {
        gd::Debug::LogError(list + " names no language (it reads \"" + Shown(unknown.front()) +
                            "\"" + (unknown.size() > 1 ? ", ..." : "") +
                            "): every device plays in English");
    } else {
        for (const std::string& name : unknown)
            gd::Debug::LogError(list + ": \"" + Shown(name) +
                                "\" is not a language name, so no device plays in it");
    }
}

// Control bytes and bytes outside ASCII as \xNN, at most 40 characters.
std::string Language::Shown(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < name.size() && i < 40; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (name.size() > 40) out += "...";
    return out;
}

void Language::Reset() {
    langList.clear();
    loaded_ = false;
}

}  // namespace LW
