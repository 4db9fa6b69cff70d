#pragma once
// Desktop file dialogs through the Windows common-dialog library. Elsewhere (Linux, Android)
// there is no such library and both operations return an empty result.
#include <cstdint>
#include <string>
#include <vector>

namespace LW {

// The Windows OPENFILENAME record, field for field.
struct OpenFileName {
    int structSize = 0;
    std::intptr_t dlgOwner = 0;
    std::intptr_t instance = 0;
    std::string filter;
    std::string customFilter;
    int maxCustFilter = 0;
    int filterIndex = 0;
    std::string file;
    int maxFile = 0;
    std::string fileTitle;
    int maxFileTitle = 0;
    std::string initialDir = "C:\\";
    std::string title;
    int flags = 0;
    std::int16_t fileOffset = 0;
    std::int16_t fileExtension = 0;
    std::string defExt;
    std::intptr_t custData = 0;
    std::intptr_t hook = 0;
    std::string templateName;
    std::intptr_t reservedPtr = 0;
    int reservedInt = 0;
    int flagsEx = 0;
};

class WindowGetPath {
  public:
    static std::vector<std::string> OpenFile();
    static std::string SaveFile();
};

}  // namespace LW
