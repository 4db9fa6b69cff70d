/*
 * Translates between language values, their English names and the locale strings of the system.
 * Names are found by position in one table, and locales by a language code in another. Chinese is
 * decided apart from the code table, because its script or territory selects among three values.
 * Input that is not recognised ends as Unknown, except in the lookup by name, which returns no
 * value.
 */
#include "platform/device/SystemLanguage.h"

#include <array>
#include <string>

namespace gd {
namespace {
// The position of a name is the numeric value of its language, so the order must match the enum
// exactly and a new language needs its name at the same place. "Unknown" must stay last, as it
// also serves for values out of range.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

// Codes must be in lower case, because they are compared with a lowered locale. Several codes may
// lead to one language.
struct Iso {
    std::string_view code;
    SystemLanguage language;
};
// ISO 639 codes, including the older ones some systems still report (iw, in, no, sh).
constexpr Iso kIso[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

// Changes ASCII letters only, so the result does not depend on the C locale, where a Turkish
// setting could treat "I" differently.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
}  // namespace

// The cast to an unsigned type turns a negative value into a very large one, so a single
// comparison covers both ends of the range.
std::string_view SystemLanguageName(SystemLanguage language) {
    const auto i = static_cast<size_t>(language);
    return i < kNames.size() ? kNames[i] : kNames.back();
}

// The match is exact and case-sensitive: "German" is found and "german" is not. "Unknown" is a
// valid name and gives the Unknown value, not nullopt.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

// The codeset and modifier are cut off first, then the rest is lowered and split at the first
// separator. "de_DE.UTF-8" becomes "de_de", its language part is "de", and the result is German.
// "C" matches no code and gives Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; a script may also follow: zh_Hant_TW.
    std::string value = Lower(locale.substr(0, locale.find_first_of(".@")));
    const std::string lang = value.substr(0, value.find_first_of("_-"));
    // Without a separator there is nothing to skip, and starting one past the end would make
    // substr throw.
    const std::string rest =
        lang.size() < value.size() ? value.substr(lang.size() + 1) : std::string();
    if (lang == "zh") {
        // A script is searched for anywhere in the rest, but a territory must be all of it. So
        // zh_Hant_TW, with rest "hant_tw", is Traditional by its script, and zh_Hans_HK is
        // Simplified although "hk" alone means Traditional.
        if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo")
            return SystemLanguage::ChineseTraditional;
        if (rest.find("hans") != std::string::npos || rest == "cn" || rest == "sg")
            return SystemLanguage::ChineseSimplified;
        // A plain "zh", or one with another territory, does not tell the script.
        return SystemLanguage::Chinese;
    }
    for (const Iso& iso : kIso)
        if (iso.code == lang) return iso.language;
    return SystemLanguage::Unknown;
}

}  // namespace gd
