#pragma once
// Checks a content folder: every table against the game's table format and the rules that tie
// the tables together (levels, board, gear, stories, dialogue lines in every language, labels,
// the language list), the level ordinals of the packaged configuration document, the text ids
// of the localized widgets in the layouts, and the pictures and skeletons all of them name.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CheckedTable.h"
#include "Report.h"
#include "data/contantData.h"
#include "data/front_pageData.h"
#include "data/initialData.h"
#include "data/localData.h"
#include "data/monsterData.h"
#include "data/resData.h"
#include "data/storyData.h"

namespace gd {
class SkeletonData;
}

namespace LW {

struct ContentOptions {
    std::filesystem::path content = "content";  // the authored folder
    // What the build generates (rasterised art); pictures are looked up there too.
    std::optional<std::filesystem::path> generated;
    bool icons = true;      // Bundle/Equip/<icon>.png of the gear on the board and the rewards
    bool skeletons = true;  // front and side skeletons of the gear, and the two base skeletons
    bool portraits = true;  // Res/<portrait> of the dialogue lines
    bool localized =
        true;  // Bundle/UI/<language>/... of the localized picture and skeleton widgets
};

class ContentChecker {
  public:
    explicit ContentChecker(ContentOptions options) : options_(std::move(options)) {}

    Report Run();

    // The dialogue table the game reads for a language name ("Data/contant_Korean").
    static std::string DialogueTableFor(const std::string& languageName);

  private:
    std::string Shown(const std::string& relative) const;
    std::optional<std::string> ReadRelative(const std::string& relative) const;
    // A picture exists as a PNG in the content or generated folder, or as the SVG source the
    // build rasterises into the generated folder.
    bool PictureExists(const std::string& relative) const;
    std::optional<std::string> FindFile(const std::string& relative) const;

    template <class T>
    bool LoadTable(CheckedTable<T>& table, const std::string& address);

    void CheckLanguageList();
    void CheckGear();
    void CheckMonsters();
    void CheckBoard();
    void CheckInitial();
    void CheckStories();
    void CheckDialogues();
    void CheckLabels();
    void CheckAssets();
    void CheckConfiguration();
    // Localized widgets in the layouts (prefabs and scenes) against the label tables.
    void CheckLayouts();
    void CheckLocalizedWidget(const std::string& file, const std::string& object, int localType,
                              int id);
    // Loads a skeleton once; reports a missing or broken file at the place given.
    const gd::SkeletonData* Skeleton(const std::string& name, const std::string& file, int line,
                                     int column, const std::string& columnName);
    void CheckBaseSkeleton(const std::string& name, bool fighter);

    ContentOptions options_;
    Report report_;

    CheckedTable<monsterData> monsters_;
    CheckedTable<front_pageData> board_;
    CheckedTable<initialData> initial_;
    CheckedTable<resData> gear_;
    CheckedTable<storyData> stories_;
    bool haveMonsters_ = false, haveBoard_ = false, haveGear_ = false, haveStories_ = false;

    std::vector<std::string> languages_;  // the listed languages that the game knows
    struct Dialogue {
        std::string address;
        CheckedTable<contantData> table;
    };
    std::vector<std::unique_ptr<Dialogue>> dialogues_;  // English's first
    struct Labels {
        std::string language;
        std::string address;
        CheckedTable<localData> table;
    };
    std::vector<std::unique_ptr<Labels>> labels_;  // English's first

    struct LoadedSkeleton {
        std::shared_ptr<const gd::SkeletonData> data;
        bool reported = false;
    };
    std::map<std::string, LoadedSkeleton> skeletons_;
};

}  // namespace LW
