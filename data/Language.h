#pragma once
// The language the game uses: the device's, when the shipped list "Language" names it, else
// English. The list is read once per run, so the language never changes during one.
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/SystemLanguage.h"

namespace LW {

class Language {
  public:
    static gd::SystemLanguage GetLanguage();
    // The name of GetLanguage(): "English", "German", ...
    static std::string GetLanguageName();

    // The parsed list; built by the first GetLanguage().
    static inline std::vector<std::string> langList;
    // Forgets the list (a new run in the same process).
    static void Reset();

  private:
    static void ReportUnknownNames();
    static std::string Shown(const std::string& name);

    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    static inline bool loaded_ = false;
};

}  // namespace LW
