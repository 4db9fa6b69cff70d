/*
 * Checks the game's content and collects every finding in one report instead of stopping at the
 * first. Run loads the shared tables, then compares them with each other, with the dialogue and
 * label tables, and with the pictures, skeletons, configuration and layouts they lead to. Later
 * checks use what earlier ones leave in members: the language list selects the dialogue and label
 * tables, stories need the dialogues, and layouts need the labels. The have flags keep a table
 * that could not be opened from causing follow-up problems in the tables that refer to it.
 */
#include "ContentChecker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <any>
#include <array>
#include <fstream>
#include <sstream>

#include "data/DataConfig.h"
#include "data/DataConstant.h"
#include "platform/assets/Prefab.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/skeleton/SkeletonJson.h"
#include "services/ConfigJson.h"

namespace LW {

namespace {

// These names serve twice: as the values allowed in spine_act and as the skin names looked up in
// skeletons.
const std::array<std::string, 4> kParts = {"head", "body", "arm", "leg"};
constexpr int kPageSize = 14;
// The message for an unknown trigger in CheckStories spells these numbers out, so the two must
// change together.
constexpr int kLaunch = 40001, kBackHome = 40002, kBattleStart = 40003;
const std::string kFrontBase = "front_spine_moster_1";
const std::string kSideBase = "side_spine_moster_1";
// What the combat states play on every fighter, and what only one side plays.
const std::vector<std::string> kFighterAnimations = {
    "await",  "kick",   "punch",  "jump", "defense", "hit_1",   "hit_2",
    "start1", "start2", "start3", "win",  "fail",    "attack1", "be_attacked"};

bool IsPart(const std::string& s) {
    return std::find(kParts.begin(), kParts.end(), s) != kParts.end();
}

// Asset names become parts of addresses: keep them to plain file-name characters.
bool IsPlainName(const std::string& s) {
    // The dot is an allowed character, so the two directory names need their own test, and all_of
    // is true for an empty string, so that does too.
    if (s.empty() || s == "." || s == "..") return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The name is used as folder and as file prefix: "a" gives Bundle/Spine/a/a_SkeletonData.asset.
std::string SkeletonAddress(const std::string& name) {
    return "Bundle/Spine/" + name + "/" + name + "_SkeletonData.asset";
}

// The ids of a story's lines, or nullopt with the offending piece.
struct LineIds {
    // Ids read before a bad piece stay here, so a caller has to look at `bad` before using them.
    std::vector<int32_t> ids;
    std::string bad;  // the first piece that is not a line id
};

// "12%34" gives the ids 12 and 34. "12%" gives 12 and then stops with "(empty)" as the bad piece,
// as does an empty text, because the part after the last % is always examined.
LineIds SplitLineIds(const std::string& text) {
    LineIds out;
    size_t start = 0;
    while (true) {
        size_t at = text.find('%', start);
        std::string piece =
            text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        // Nine digits are the limit because 999999999 still fits a 32-bit int, so std::stoi below
        // cannot overflow. Signs and blanks are refused as well.
        const bool digits =
            !piece.empty() && piece.size() <= 9 &&
            std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) {
            out.bad = piece.empty() ? std::string("(empty)") : piece;
            return out;
        }
        out.ids.push_back(std::stoi(piece));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// A field of a layout's Localization component, read through the fields the type registers
// (names of its enumeration included), as the game reads it: 0 when the component leaves it
// out, `unreadable` for a name the game does not know.
int ReadLocalizationField(const nlohmann::json& component, const char* name, int unreadable) {
    const auto it = component.find(name);
    // A value of another JSON kind, such as a boolean, a fraction or null, is treated like a field
    // left out.
    if (it == component.end() || (!it->is_number_integer() && !it->is_string())) return 0;
    auto& registry = gd::TypeRegistry::Instance();
    const gd::TypeInfo* type = registry.Find("Localization");
    const gd::FieldInfo* field = type ? registry.FindField(*type, name) : nullptr;
    if (!field || !type->createComponent) return unreadable;
    // Setting a field requires a context. This one finds no objects and ignores deferred work and
    // failures, since only a plain number is wanted here.
    struct NoReferences : gd::FieldContext {
        gd::GameObject* FindObject(std::string_view) override { return nullptr; }
        void Defer(std::function<void()>) override {}
        void Fail(const std::string&) override {}
    } context;
    // The value is written into a throwaway component and read back, so that turning an
    // enumeration name into its number is left to the registered field.
    auto scratch = type->createComponent();
    std::string error;
    if (!field->set(*scratch, *it, context, error)) return unreadable;
    const std::any value = field->get(*scratch).value;
    // any_cast matches the exact type only, so both integer types are tried. Anything else counts
    // as unreadable.
    if (auto* e = std::any_cast<long long>(&value)) return static_cast<int>(*e);
    if (auto* i = std::any_cast<int>(&value)) return *i;
    return unreadable;
}

}  // namespace

// Several languages can share one table: a name not listed here, "German" for example, gets
// Data/contant. CheckDialogues relies on this to check a shared table once.
std::string ContentChecker::DialogueTableFor(const std::string& languageName) {
    if (languageName == "English") return "Data/contant_English";
    if (languageName == "Indonesian") return "Data/contant_Indonesia";
    if (languageName == "Japanese") return "Data/contant_Japanese";
    if (languageName == "Korean") return "Data/contant_Korean";
    if (languageName == "Portuguese") return "Data/contant_Portuguese";
    if (languageName == "Spanish") return "Data/contant_Spanish";
    return "Data/contant";
}

std::string ContentChecker::Shown(const std::string& relative) const {
    return (options_.content / relative).string();
}

// The generated tree, when one is given, is searched before the content tree. The error code
// overload makes a path that cannot be examined count as not found instead of throwing.
std::optional<std::string> ContentChecker::FindFile(const std::string& relative) const {
    std::error_code ec;
    if (options_.generated) {
        auto path = *options_.generated / relative;
        if (std::filesystem::is_regular_file(path, ec)) return path.string();
    }
    auto path = options_.content / relative;
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
    return std::nullopt;
}

// Reads from the content tree only, unlike FindFile. Binary mode keeps CR LF as it stands in the
// file, which the language list needs, because there CR LF separates names and a bare LF does not.
std::optional<std::string> ContentChecker::ReadRelative(const std::string& relative) const {
    std::ifstream in(options_.content / relative, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A picture also counts as present when its drawing is: for Bundle/Equip/a.png the file
// art/Bundle/Equip/a.svg in the content tree is enough.
bool ContentChecker::PictureExists(const std::string& relative) const {
    if (FindFile(relative)) return true;
    std::string source = relative;
    if (source.size() > 4 && source.compare(source.size() - 4, 4, ".png") == 0) {
        source.replace(source.size() - 4, 4, ".svg");
        std::error_code ec;
        return std::filesystem::is_regular_file(options_.content / "art" / source, ec);
    }
    return false;
}

// The result only says whether the file could be opened. A table with bad rows or too few header
// lines is reported by Check and still returns true, and the later checks then work on the rows
// that were accepted.
template <class T>
bool ContentChecker::LoadTable(CheckedTable<T>& table, const std::string& address) {
    const std::string relative = "resources/" + address + ".txt";
    auto text = ReadRelative(relative);
    if (!text) {
        report_.Add(Shown(relative), "missing: the game reads this table as " + Quoted(address));
        return false;
    }
    table.Check(*text, Shown(relative), report_);
    return true;
}

Report ContentChecker::Run() {
    report_ = Report{};
    // The language list comes first because CheckDialogues and CheckLabels choose their tables by
    // it.
    CheckLanguageList();
    // These tables are all loaded before the first cross-check, since monsters refer to gear and
    // board, the board to gear and levels, and stories to levels.
    haveGear_ = LoadTable(gear_, DataConstant::resDataPath);
    haveMonsters_ = LoadTable(monsters_, DataConstant::monsterDataPath);
    haveBoard_ = LoadTable(board_, DataConstant::front_pageDataPath);
    if (LoadTable(initial_, DataConstant::initialDataPath)) CheckInitial();
    haveStories_ = LoadTable(stories_, DataConstant::storyDataPath);

    // CheckDialogues has to run before CheckStories and CheckAssets, which go through dialogues_,
    // and CheckLabels before CheckLayouts, which goes through labels_. In another order those
    // loops would find nothing and report nothing.
    CheckGear();
    CheckMonsters();
    CheckBoard();
    CheckDialogues();
    CheckStories();
    CheckLabels();
    CheckAssets();
    CheckConfiguration();
    CheckLayouts();
    return report_;
}

// Splits the list into entries first and judges each afterwards, so that a problem can name the
// line its entry starts on. When the file is missing, languages_ stays empty and the later checks
// cover English only.
void ContentChecker::CheckLanguageList() {
    const std::string relative = "resources/Language.txt";
    auto text = ReadRelative(relative);
    languages_.clear();
    if (!text) {
        report_.Add(Shown(relative), "missing: the game reads the language list as \"Language\"");
        return;
    }
    // The game turns CR LF into a comma and splits on commas; anything else stays in a name.
    std::string list = *text;
    int line = 1, startLine = 1;
    std::vector<std::pair<std::string, int>> entries;  // name, line it starts on
    std::string current;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '\r' && i + 1 < list.size() && list[i + 1] == '\n') {
            entries.emplace_back(current, startLine);
            current.clear();
            startLine = ++line;
            // Skips the LF of the pair, which would otherwise become the first character of the
            // next name.
            ++i;
        } else if (list[i] == ',') {
            entries.emplace_back(current, startLine);
            current.clear();
            startLine = line;
        } else {
            // A bare line break stays in the name but still moves the line count, so the entries
            // after it are placed correctly.
            if (list[i] == '\n' || list[i] == '\r') ++line;
            current += list[i];
        }
    }
    // The last entry has no separator behind it. If the text ends with one, this entry is empty
    // and is passed over below.
    entries.emplace_back(current, startLine);
    for (const auto& [name, at] : entries) {
        if (name.empty()) continue;  // a trailing separator: matches no language, harms nothing
        if (!gd::SystemLanguageFromName(name)) {
            // Line breaks are written out as \n and \r so that the quoted name stays on one line
            // of the report.
            std::string shown;
            for (char c : name)
                shown += c == '\n'   ? std::string("\\n")
                         : c == '\r' ? std::string("\\r")
                                     : std::string(1, c);
            // Only the first matching hint is given. The byte-order mark is tested first, as it
            // can only stand at the start of the file and so spoils the first name alone.
            std::string hint =
                name.rfind("\xEF\xBB\xBF", 0) == 0
                    ? " (it starts with a byte-order mark: save the list as UTF-8 without one)"
                : name.find_first_of("\r\n") != std::string::npos
                    ? " (a bare line break does not separate names: use a comma or CR LF)"
                : name.find(' ') != std::string::npos ? " (names have no spaces)"
                                                      : "";
            report_.Add(Shown(relative), at, Quoted(shown) + " is not a language name" + hint);
            continue;
        }
        // A language named twice is kept once, in its first position, so its tables are not
        // checked twice.
        if (std::find(languages_.begin(), languages_.end(), name) == languages_.end())
            languages_.push_back(name);
    }
    if (languages_.empty())
        report_.Add(Shown(relative), "names no language: every device falls back to English");
}

// Only the row for Game_Player_ID is judged; other rows of the table are not looked at.
void ContentChecker::CheckInitial() {
    const auto* row = initial_.Find(DataConfig::Game_Player_ID);
    if (!row) {
        report_.Add(initial_.shownPath(), "no row " + std::to_string(DataConfig::Game_Player_ID) +
                                              ": the fighter's base attributes are read from it");
        return;
    }
    const int line = initial_.LineOf(row->keyInt);
    // Hit points must be above 0, while the three attributes below may be 0 and are only refused
    // when negative.
    if (row->d_hp <= 0)
        report_.Add(initial_.shownPath(), line, 4, "d_hp", "the fighter needs hit points above 0");
    const std::pair<int32_t, const char*> others[] = {
        {row->d_atk, "d_atk"}, {row->d_def, "d_def"}, {row->d_dex, "d_dex"}};
    // The entries stand in column order from column 1, so i + 1 is the column to report: index 2,
    // d_dex, is column 3.
    for (int i = 0; i < 3; ++i)
        if (others[i].first < 0)
            report_.Add(initial_.shownPath(), line, i + 1, others[i].second,
                        "negative base attribute");
}

// Judges each gear row by itself. Whether the files it names exist is left to CheckAssets, which
// skips the names and parts refused here so that one mistake is not reported twice.
void ContentChecker::CheckGear() {
    if (!haveGear_) return;
    for (const resData& row : gear_) {
        const int line = gear_.LineOf(row.keyInt);
        const std::string& file = gear_.shownPath();
        // The monster columns use 0 for an empty slot, and CheckMonsters skips it there, so a gear
        // row with that id could not be referred to.
        if (row.res_id == 0)
            report_.Add(file, line, 0, "res_id", "0 means \"no gear\" and cannot be a gear id");
        if (!IsPart(row.spine_act))
            report_.Add(file, line, 3, "spine_act",
                        Quoted(row.spine_act) + " is not a part name (head, body, arm or leg)");
        // Each value is paired with its column number, from which the report takes the column's
        // name. The numbers have to follow the column layout of resData.
        const std::pair<const std::string*, int> names[] = {
            {&row.front_spine_na, 1}, {&row.side_spine_na, 2}, {&row.icon_na, 4}};
        for (const auto& [name, column] : names)
            if (!IsPlainName(*name))
                report_.Add(file, line, column, CheckedTable<resData>::ColumnName(column),
                            Quoted(*name) + " is not a plain asset name (letters, digits, _ - .)");
        const std::pair<int32_t, int> bonuses[] = {
            {row.c_atk, 5}, {row.c_def, 6}, {row.c_dex, 7}, {row.c_hp, 8}};
        for (const auto& [value, column] : bonuses)
            if (value < 0)
                report_.Add(file, line, column, CheckedTable<resData>::ColumnName(column),
                            "negative bonus: the attribute bars cannot show it");
    }
}

// Checks the numbering of the levels first, then every row's gear references and attributes. The
// references are compared with the gear and board tables only if those were loaded.
void ContentChecker::CheckMonsters() {
    if (!haveMonsters_) return;
    const std::string& file = monsters_.shownPath();
    // Reached when the file exists but gave no usable row. Without levels there is nothing further
    // to compare.
    if (monsters_.Count() == 0) {
        report_.Add(file, "no levels: the table needs a row for level number " +
                              std::to_string(DataConfig::Game_Level_ID));
        return;
    }
    // The level is looked up by number and stops rising at the row count, so the rows must be the
    // numbers 20001, 20002, ... in order.
    int32_t expected = DataConfig::Game_Level_ID;
    for (int32_t key : monsters_.Keys()) {
        if (key != expected) {
            report_.Add(file, monsters_.LineOf(key), 0, "level_id",
                        "level number " + std::to_string(key) + " where " +
                            std::to_string(expected) + " belongs: levels run from " +
                            std::to_string(DataConfig::Game_Level_ID) +
                            " upwards without gaps, in order");
            // One gap shifts all numbers after it, so only the first is reported: with 20001,
            // 20003, 20004 the problem names 20003 where 20002 belongs and says nothing of 20004.
            break;
        }
        ++expected;
    }
    for (const monsterData& row : monsters_) {
        const int line = monsters_.LineOf(row.keyInt);
        const std::pair<int32_t, int> ids[] = {{row.get_res_id, 1},
                                               {row.res_id_head, 2},
                                               {row.res_id_hand, 3},
                                               {row.res_id_leg, 4},
                                               {row.res_id_body, 5}};
        // Indexed by column number. Columns 0 and 1 have no entry because column 0 is the key and
        // the reward in column 1 may be a piece for any part. The order is that of the columns,
        // not that of kParts.
        static const char* kWornPart[] = {nullptr, nullptr, "head", "arm", "leg", "body"};
        for (const auto& [id, column] : ids) {
            // 0 stands for no gear, so an empty slot or a level without a reward is fine.
            if (id == 0) continue;
            const std::string name = CheckedTable<monsterData>::ColumnName(column);
            // Null has two causes: the id has no row, which is reported next, or the gear table
            // was not loaded, in which case the board test further down still runs.
            const resData* piece = haveGear_ ? gear_.Find(id) : nullptr;
            if (haveGear_ && !piece) {
                report_.Add(file, line, column, name,
                            "gear " + std::to_string(id) + " has no row in " + gear_.shownPath());
                continue;
            }
            // A spine_act that is no part name at all was already reported by CheckGear, hence the
            // IsPart test before the comparison.
            if (piece && kWornPart[column] && IsPart(piece->spine_act) &&
                piece->spine_act != kWornPart[column])
                report_.Add(file, line, column, name,
                            "gear " + std::to_string(id) + " is a piece for " +
                                Quoted(piece->spine_act) + ", this column is for " +
                                Quoted(kWornPart[column]));
            // Only the reward has to be on the board. Gear that a monster merely wears does not.
            if (column == 1 && haveBoard_ && !board_.ContainsKey(id))
                report_.Add(file, line, column, name,
                            "the reward " + std::to_string(id) + " has no cell on the board (" +
                                board_.shownPath() + "), so the player never gets it");
        }
        if (row.m_hp <= 0)
            report_.Add(file, line, 9, "m_hp", "the monster needs hit points above 0");
        const std::pair<int32_t, int> others[] = {{row.m_atk, 6}, {row.m_def, 7}, {row.m_dex, 8}};
        for (const auto& [value, column] : others)
            if (value < 0)
                report_.Add(file, line, column, CheckedTable<monsterData>::ColumnName(column),
                            "negative attribute");
    }
}

// Checks that the cells fill whole pages, then that each cell names existing gear and a level that
// can be reached.
void ContentChecker::CheckBoard() {
    if (!haveBoard_) return;
    const std::string& file = board_.shownPath();
    const int cells = board_.Count();
    if (cells < kPageSize || cells % kPageSize != 0) {
        // Rounds up to whole pages: 30 cells give (30 + 13) / 14 = 3 pages, so 12 more are asked
        // for. An empty board would give 0 pages, and the lower limit of 1 turns that into 14 more
        // cells for 1 page.
        const int pages = std::max(1, (cells + kPageSize - 1) / kPageSize);
        // Points at the end of the file, where the additional cells would go.
        report_.Add(file, board_.lastLine(),
                    std::to_string(cells) + " cells: the board takes whole pages of " +
                        std::to_string(kPageSize) + " (" +
                        std::to_string(pages * kPageSize - cells) + " more for " +
                        std::to_string(pages) + (pages == 1 ? " page)" : " pages)"));
    }
    const int32_t first = DataConfig::Game_Level_ID;
    // With 12 levels the last number is the first plus 11. The lower limit keeps `last` from
    // falling below `first` for an empty table, and the comparison with it is skipped then anyway.
    const int32_t last = first + std::max(0, monsters_.Count() - 1);
    for (const front_pageData& row : board_) {
        const int line = board_.LineOf(row.keyInt);
        if (haveGear_ && !gear_.ContainsKey(row.res_id))
            report_.Add(
                file, line, 0, "res_id",
                "gear " + std::to_string(row.res_id) + " has no row in " + gear_.shownPath());
        // A small value here is usually a bare ordinal, which is why the message gives the
        // formula: level 3 is written 20003.
        if (row.level_id < first)
            report_.Add(file, line, 1, "level_id",
                        std::to_string(row.level_id) + " is below the first level number " +
                            std::to_string(first) + " (write 20000 + the level ordinal)");
        else if (haveMonsters_ && monsters_.Count() > 0 && row.level_id > last)
            report_.Add(file, line, 1, "level_id",
                        "level " + std::to_string(row.level_id) +
                            " never comes: the last level is " + std::to_string(last));
        if (row.times < 0)
            report_.Add(file, line, 2, "times",
                        "a negative advert count can never be met: the piece could not be worn");
    }
}

// Loads each distinct dialogue table once, checks every row by itself, and then compares it with
// the row of the same key in the English table.
void ContentChecker::CheckDialogues() {
    // English goes first even when the list does not name it, because its table is the reference
    // for the others.
    std::vector<std::string> addresses = {DialogueTableFor("English")};
    for (const std::string& language : languages_) {
        std::string address = DialogueTableFor(language);
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(address);
    }
    dialogues_.clear();
    for (const std::string& address : addresses) {
        auto dialogue = std::make_unique<Dialogue>();
        dialogue->address = address;
        // A table that cannot be opened is reported and left out of dialogues_, so CheckStories
        // does not go on to report every line id as missing from it.
        if (LoadTable(dialogue->table, address)) dialogues_.push_back(std::move(dialogue));
    }
    const CheckedTable<contantData>* reference = nullptr;
    // The address is compared because the first entry is another language's table when the English
    // one could not be opened. There is no reference then, and only the checks within a row are
    // made.
    if (!dialogues_.empty() && dialogues_.front()->address == DialogueTableFor("English"))
        reference = &dialogues_.front()->table;
    for (const auto& dialogue : dialogues_) {
        const auto& table = dialogue->table;
        for (const contantData& row : table) {
            const int line = table.LineOf(row.keyInt);
            if (!IsPlainName(row.hero_res))
                report_.Add(table.shownPath(), line, 2, "hero_res",
                            Quoted(row.hero_res) + " is not a plain portrait name");
            if (row.hero_name.empty())
                report_.Add(table.shownPath(), line, 3, "hero_name", "the speaker has no name");
            if (row.contant.empty())
                report_.Add(table.shownPath(), line, 4, "contant", "the line is empty");
            // The reference is recognised by its address in memory and is not compared with
            // itself.
            if (!reference || reference == &table) continue;
            const contantData* same = reference->Find(row.keyInt);
            // A line that the English table lacks has nothing to be compared with. Whether a line
            // id exists matters only where a story uses it, and CheckStories looks at that.
            if (!same) continue;
            const std::string where = " in " + reference->shownPath() + " line " +
                                      std::to_string(reference->LineOf(row.keyInt));
            // Only zero against non-zero counts as a different side, so 1 and 2 are the same
            // position here.
            if ((same->hero_pos != 0) != (row.hero_pos != 0))
                report_.Add(table.shownPath(), line, 1, "hero_pos",
                            "the speaker stands on the other side" + where);
            if (same->hero_res != row.hero_res)
                report_.Add(table.shownPath(), line, 2, "hero_res",
                            "portrait " + Quoted(row.hero_res) + " differs from " +
                                Quoted(same->hero_res) + where);
        }
    }
}

// Checks when each story plays, whether another one displaces it, and whether its lines exist in
// every loaded dialogue table.
void ContentChecker::CheckStories() {
    if (!haveStories_) return;
    const std::string& file = stories_.shownPath();
    // 0 means that the number of levels is not known, which switches off the upper limit below but
    // not the lower one.
    const int levels = haveMonsters_ ? monsters_.Count() : 0;
    std::map<std::pair<int32_t, int32_t>, int32_t> shown;  // (trigger, level) -> story that plays
    for (const storyData& row : stories_) {
        const int line = stories_.LineOf(row.keyInt);
        const bool knownTrigger = row.trigger_pos == kLaunch || row.trigger_pos == kBackHome ||
                                  row.trigger_pos == kBattleStart;
        if (!knownTrigger)
            report_.Add(
                file, line, 1, "trigger_pos",
                std::to_string(row.trigger_pos) +
                    " is not a trigger (40001 launch, 40002 back home, 40003 battle start)");
        // The branches exclude each other, so a row gets at most one level message. A launch story
        // with level 20001 is told about level 1 and not also about the range.
        if (row.trigger_pos == kLaunch && row.level_id != 1)
            report_.Add(file, line, 2, "level_id",
                        "the launch story only plays on level 1 (the first-run guide ends with the "
                        "first battle)");
        else if (row.trigger_pos == kBackHome && row.level_id == 1)
            report_.Add(
                file, line, 2, "level_id",
                "never plays: coming home from a battle, the level ordinal is already 2 or more");
        else if (row.level_id < 1 || (levels > 0 && row.level_id > levels))
            report_.Add(file, line, 2, "level_id",
                        "level ordinal " + std::to_string(row.level_id) +
                            " never comes (levels 1 to " + std::to_string(levels) +
                            "; write the ordinal, not 20000 + it)");
        // Rows with an unknown trigger stay out of the map, since they play at no moment and so
        // cannot displace another story.
        if (knownTrigger) {
            auto key = std::make_pair(row.trigger_pos, row.level_id);
            auto it = shown.find(key);
            // The problem is placed on the earlier row, the one that loses, and names the later
            // one.
            if (it != shown.end())
                report_.Add(file, stories_.LineOf(it->second), 0, "storyid",
                            "story " + std::to_string(it->second) + " never plays: story " +
                                std::to_string(row.storyid) + " on line " + std::to_string(line) +
                                " has the same trigger and level, and the later row wins");
            // The newest story replaces the entry, so with three stories on one moment the first
            // is reported against the second and the second against the third.
            shown[key] = row.keyInt;
        }
        const LineIds ids = SplitLineIds(row.contant_id);
        if (!ids.bad.empty()) {
            // The valid ids in front of the bad piece are not looked up; they are checked once the
            // cell is readable as a whole.
            report_.Add(file, line, 3, "contant_id",
                        Quoted(ids.bad) + " is not a line id (line ids are separated by %)");
            continue;
        }
        // A line is needed in each language, so an id absent from two tables gives two problems,
        // one for each table.
        for (int32_t id : ids.ids)
            for (const auto& dialogue : dialogues_)
                if (!dialogue->table.ContainsKey(id))
                    report_.Add(file, line, 3, "contant_id",
                                "line " + std::to_string(id) + " has no row in " +
                                    dialogue->table.shownPath());
    }
}

// Loads one label table for each language, looks for empty texts, and compares the keys of every
// other table with the English one in both directions. The tables stay in labels_ for the layout
// check.
void ContentChecker::CheckLabels() {
    // As with the dialogues, English is added first whether or not the list names it. Here every
    // language has a file of its own, so removing repeated names is enough.
    std::vector<std::string> names = {"English"};
    for (const std::string& language : languages_)
        if (std::find(names.begin(), names.end(), language) == names.end())
            names.push_back(language);
    labels_.clear();
    for (const std::string& language : names) {
        auto labels = std::make_unique<Labels>();
        labels->language = language;
        labels->address = "Data/" + language;
        if (LoadTable(labels->table, labels->address)) labels_.push_back(std::move(labels));
    }
    for (const auto& labels : labels_)
        for (const localData& row : labels->table)
            if (row.content.empty())
                report_.Add(labels->table.shownPath(), labels->table.LineOf(row.keyInt), 1,
                            "content", "empty text");
    // LoadTable may have failed for English, and then the first entry is another language or there
    // is none. The comparison needs English, so it is left out.
    if (labels_.empty() || labels_.front()->language != "English") return;
    const auto& english = labels_.front()->table;
    for (size_t i = 1; i < labels_.size(); ++i) {
        const auto& table = labels_[i]->table;
        // A missing text has no row in this table, so the problem carries no line. A surplus text,
        // in the loop after this one, does have a line to name.
        for (const localData& row : english)
            if (!table.ContainsKey(row.keyInt))
                report_.Add(table.shownPath(), "text " + std::to_string(row.keyInt) + " (" +
                                                   Quoted(row.content) + " in " +
                                                   english.shownPath() + ") is missing");
        for (const localData& row : table)
            if (!english.ContainsKey(row.keyInt))
                report_.Add(
                    table.shownPath(), table.LineOf(row.keyInt), 0, "id",
                    "text " + std::to_string(row.keyInt) + " is not in " + english.shownPath());
    }
}

// Loads a skeleton once and keeps the result under its name. A failure is kept too: later calls
// return null without a second report, so ten gear rows naming the same missing skeleton give one
// problem, at the first of them. A line of 0 marks a base skeleton, which no table row names and
// which is therefore reported under its own path. The data is held by skeletons_, and the caller
// only borrows the pointer.
const gd::SkeletonData* ContentChecker::Skeleton(const std::string& name, const std::string& file,
                                                 int line, int column,
                                                 const std::string& columnName) {
    // try_emplace creates an empty entry only for a new name, and `added` tells that apart from a
    // name already tried.
    auto [it, added] = skeletons_.try_emplace(name);
    LoadedSkeleton& loaded = it->second;
    if (added) {
        const std::string address = SkeletonAddress(name);
        auto path = FindFile(address);
        std::string error;
        if (!path) {
            error = line > 0 ? "skeleton " + address + " is missing"
                             : std::string("missing: the base skeleton of the fighters");
        } else {
            std::ifstream in(*path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            auto result = gd::SkeletonJson::Read(text.str(), address);
            if (result)
                loaded.data = result.data;
            else
                error = "skeleton does not load: " + result.error;
        }
        if (!error.empty()) {
            if (line > 0)
                report_.Add(file, line, column, columnName, error);
            else
                report_.Add(Shown(address), error);
            // Set for a failed load only, after its problem has been added.
            loaded.reported = true;
        }
    }
    // Null after any failure, so a caller has to test it before looking for skins or animations.
    return loaded.data.get();
}

// Looks for the skins that the base skeletons must have, and for the combat animations only where
// `fighter` is set.
void ContentChecker::CheckBaseSkeleton(const std::string& name, bool fighter) {
    const gd::SkeletonData* data = Skeleton(name, {}, 0, -1, {});
    if (!data) return;
    const std::string shown = Shown(SkeletonAddress(name));
    for (const std::string& skin :
         {kParts[0], kParts[1], kParts[2], kParts[3], std::string("skin_1")})
        if (!data->FindSkin(skin))
            report_.Add(shown, "the base skeleton has no skin " + Quoted(skin));
    if (!fighter) return;
    for (const std::string& animation : kFighterAnimations)
        if (!data->FindAnimation(animation))
            report_.Add(shown, "the fighters' skeleton has no animation " + Quoted(animation));
}

// Finds out which gear is shown in which view, and then looks only for the files those views need.
// Gear that neither the board nor a monster refers to is not asked for any file.
void ContentChecker::CheckAssets() {
    if (!haveGear_) return;
    // One set of gear ids for each view. A board cell needs the front skeleton, the side skeleton
    // and the icon; gear worn by a monster needs the side skeleton; a reward needs the icon.
    std::set<int32_t> front, side, icons;
    if (haveBoard_)
        for (const front_pageData& row : board_)
            front.insert(row.res_id), side.insert(row.res_id), icons.insert(row.res_id);
    if (haveMonsters_)
        for (const monsterData& row : monsters_) {
            for (int32_t id : {row.res_id_head, row.res_id_hand, row.res_id_leg, row.res_id_body})
                if (id != 0) side.insert(id);
            if (row.get_res_id != 0) icons.insert(row.get_res_id);
        }
    const std::string& file = gear_.shownPath();
    for (const resData& row : gear_) {
        const int line = gear_.LineOf(row.keyInt);
        const int32_t id = row.keyInt;
        // Names that CheckGear refused are skipped, as no address can be built from them.
        if (options_.icons && icons.count(id) && IsPlainName(row.icon_na)) {
            const std::string address = "Bundle/Equip/" + row.icon_na + ".png";
            if (!PictureExists(address))
                report_.Add(file, line, 4, "icon_na", "icon " + address + " is missing");
        }
        // The part name is also the skin to look for, so without a valid one the skeletons of this
        // row cannot be judged.
        if (!options_.skeletons || !IsPart(row.spine_act)) continue;
        const std::pair<const std::string*, int> views[] = {{&row.front_spine_na, 1},
                                                            {&row.side_spine_na, 2}};
        for (const auto& [name, column] : views) {
            // Column 1 is looked up in the front set and column 2 in the side set, so a piece worn
            // only by monsters is not asked for a front skeleton.
            if (!(column == 1 ? front.count(id) : side.count(id)) || !IsPlainName(*name)) continue;
            const std::string columnName = CheckedTable<resData>::ColumnName(column);
            const gd::SkeletonData* data = Skeleton(*name, file, line, column, columnName);
            // Null means that the skeleton failed to load. Skeleton has reported that already,
            // here or at an earlier row.
            if (data && !data->FindSkin(row.spine_act))
                report_.Add(file, line, column, columnName,
                            "skeleton " + *name + " has no skin " + Quoted(row.spine_act) +
                                " for this " + row.spine_act + " piece");
        }
    }
    // This comes after the gear rows, so a broken base skeleton that a row also names has been
    // reported at that row and is not reported again.
    if (options_.skeletons) {
        CheckBaseSkeleton(kFrontBase, false);
        CheckBaseSkeleton(kSideBase, true);
    }
    if (!options_.portraits) return;
    // Shared by all dialogue tables, so a missing portrait is reported once, at the first row that
    // uses it.
    std::set<std::string> seen;
    for (const auto& dialogue : dialogues_)
        for (const contantData& row : dialogue->table) {
            if (!IsPlainName(row.hero_res) || !seen.insert(row.hero_res).second) continue;
            const std::string address = "resources/Res/" + row.hero_res + ".png";
            if (!PictureExists(address))
                report_.Add(dialogue->table.shownPath(), dialogue->table.LineOf(row.keyInt), 2,
                            "hero_res",
                            "portrait Res/" + row.hero_res + " is missing (" + address + ")");
        }
}

// Checks that the parts read without a fallback are present, and then that the level ordinals in
// the document can be reached with the levels of the monster table.
void ContentChecker::CheckConfiguration() {
    const std::string relative = "packaged/config.json";
    auto text = ReadRelative(relative);
    const std::string file = Shown(relative);
    if (!text) {
        report_.Add(file,
                    "missing: the game reads the packaged configuration document config.json");
        return;
    }
    std::string error;
    auto root = ConfigJson::ParseRootObject(*text, &error);
    if (!root) {
        report_.Add(file, "the configuration document does not parse: " + error);
        return;
    }
    // The advert slots and the feature switches are read without a fallback.
    if (!root->ad) {
        report_.Add(file, "ad: missing");
    } else {
        // The pointers are borrowed from `root`, which outlives the loop. Each is paired with the
        // name that the messages show.
        const std::pair<const AdCommon*, const char*> sections[] = {
            {root->ad->banner.get(), "banner"},
            {root->ad->autobanner.get(), "autobanner"},
            {root->ad->reward.get(), "reward"},
            {root->ad->interaction.get(), "interaction"}};
        for (const auto& [section, name] : sections) {
            const std::string at = std::string("ad.") + name;
            // Each missing piece ends the check of its own section only, so the other sections are
            // still looked at.
            if (!section) {
                report_.Add(file, at + ": missing");
                continue;
            }
            if (!section->network) {
                report_.Add(file, at + ".network: missing");
                continue;
            }
            for (size_t i = 0; i < section->network->size(); ++i) {
                const auto& network = (*section->network)[i];
                // An entry has to exist and carry a placement id that is not empty. An empty
                // network list passes, because there is no entry to judge.
                if (!network || !network->placementid || network->placementid->empty())
                    report_.Add(file,
                                at + ".network[" + std::to_string(i) + "].placementid: missing");
            }
        }
    }
    // All checks that remain read from this section, so there is nothing left to do without it.
    if (!root->fea) {
        report_.Add(file, "fea: missing");
        return;
    }
    // The limits come from the number of levels, and without it no ordinal can be called
    // unreachable.
    if (!haveMonsters_ || monsters_.Count() == 0) return;
    // With 10 levels, reviewLevel may be 1 to 9, as the ordinal it waits for is one higher and
    // must lie between 2 and 10.
    const int levels = monsters_.Count();
    // The review is asked for when the ordinal reached on the way home is reviewLevel + 1.
    if (root->fea->reviewLevel + 1 < 2 || root->fea->reviewLevel + 1 > levels)
        report_.Add(file, "fea.reviewLevel: " + std::to_string(root->fea->reviewLevel) +
                              " never asks for a review: the level ordinal reached after a battle "
                              "runs from 2 to " +
                              std::to_string(levels) + " (" + monsters_.shownPath() + ")");
    if (root->fea->interactionLoca)
        for (size_t i = 0; i < root->fea->interactionLoca->size(); ++i) {
            // The message counts entries from 0, as the list is indexed. With 10 levels the values
            // 1 to 10 are accepted, and 20003 is refused because ordinals are expected here.
            const int ordinal = (*root->fea->interactionLoca)[i];
            if (ordinal < 1 || ordinal > levels)
                report_.Add(file, "fea.interactionLoca[" + std::to_string(i) + "]: level ordinal " +
                                      std::to_string(ordinal) + " never comes (levels 1 to " +
                                      std::to_string(levels) +
                                      "; write the ordinal, not 20000 + it)");
        }
}

// Checks one Localization component against every loaded label table, since the same id must have
// a text in each language. For pictures and skeletons that text is the name of the asset, so the
// file is looked for as well.
void ContentChecker::CheckLocalizedWidget(const std::string& file, const std::string& object,
                                          int localType, int id) {
    constexpr int kText = 1, kImage = 2, kSpine = 3;
    // A localType name that the game does not know arrives here as -1 and is reported by this
    // range test.
    if (localType < 0 || localType > kSpine) {
        report_.Add(file, "object " + Quoted(object) + ": Localization localType " +
                              std::to_string(localType) + " is not None, Text, Image or Spine");
        return;
    }
    if (localType == 0) return;
    for (const auto& labels : labels_) {
        const localData* row = labels->table.Find(id);
        if (!row) {
            report_.Add(file, "object " + Quoted(object) + ": Localization text " +
                                  std::to_string(id) + " has no row in " +
                                  labels->table.shownPath());
            continue;
        }
        // A text widget needs only its row. For the other two kinds, content that is not a plain
        // name cannot form an address, so no file is looked for.
        if (localType == kText || !IsPlainName(row->content)) continue;
        const std::string folder = "Bundle/UI/" + labels->language + "/";
        // The option governs only the search for files; a missing row is reported regardless of
        // it.
        if (localType == kImage && options_.localized) {
            const std::string address = folder + row->content + ".png";
            if (!PictureExists(address))
                report_.Add(file, "object " + Quoted(object) + ": localized picture " + address +
                                      " is missing");
        } else if (localType == kSpine && options_.localized) {
            const std::string address =
                folder + row->content + "/" + row->content + "_SkeletonData.asset";
            // Only the presence of the file is checked here. Unlike the skeletons of gear, it is
            // not loaded.
            if (!FindFile(address))
                report_.Add(file, "object " + Quoted(object) + ": localized skeleton " + address +
                                      " is missing");
        }
    }
}

// Gathers all prefabs and scenes, parses each, and walks its object tree to hand every
// Localization component to CheckLocalizedWidget.
void ContentChecker::CheckLayouts() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const char* folder : {"Bundle", "scenes"}) {
        const auto root = options_.content / folder;
        // A content tree without one of these folders is accepted without a problem.
        if (!std::filesystem::is_directory(root, ec)) continue;
        // The error code overloads keep an unreadable directory from throwing; an error ends the
        // walk of that folder, and the files found so far are still checked.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const auto ext = it->path().extension();
            if (it->is_regular_file(ec) && (ext == ".prefab" || ext == ".scene"))
                files.push_back(it->path());
        }
    }
    // Directory iteration has no defined order, so sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string shown = path.string();
        std::vector<std::string> errors;
        auto prefab = gd::PrefabLoader::Parse(text.str(), shown, &errors);
        // A file that does not parse gives one problem with the first error, and the remaining
        // layouts are still checked.
        if (!prefab || !prefab->tree) {
            report_.Add(shown, "the layout does not parse" +
                                   (errors.empty() ? std::string() : ": " + errors.front()));
            continue;
        }
        // A prefab is one object; a scene holds its root objects under "objects" (or is a list).
        std::vector<std::pair<const nlohmann::json*, std::string>> pending;
        const nlohmann::json& tree = *prefab->tree;
        // Queues a node with its path from the root, such as "Canvas/Panel/Title", so that a
        // message can tell apart objects of the same name. A node without a usable name appears as
        // "?", and anything that is not an object is ignored.
        auto push = [&](const nlohmann::json& node, const std::string& parent) {
            if (!node.is_object()) return;
            const auto name = node.find("name");
            const std::string own =
                name != node.end() && name->is_string() ? name->get<std::string>() : "?";
            // Stores a pointer into the parsed tree, valid because `prefab` lives until the end of
            // this pass of the loop.
            pending.emplace_back(&node, parent.empty() ? own : parent + "/" + own);
        };
        if (tree.is_array()) {
            for (const auto& node : tree) push(node, "");
        } else if (tree.is_object() && tree.contains("objects") && tree["objects"].is_array()) {
            for (const auto& node : tree["objects"]) push(node, "");
        } else {
            push(tree, "");
        }
        // The list serves as a stack in place of recursion, so the depth of a layout does not use
        // up the call stack.
        while (!pending.empty()) {
            // The entry is copied, not referenced, because pop_back destroys it and push may move
            // the storage.
            auto [node, objectPath] = pending.back();
            pending.pop_back();
            if (auto components = node->find("components");
                components != node->end() && components->is_array())
                for (const auto& component : *components) {
                    if (!component.is_object() ||
                        component.value("type", std::string()) != "Localization")
                        continue;
                    // -1 lies outside the known types, so an unreadable value is reported as a bad
                    // localType. An unreadable id becomes 0 instead and is looked up like any
                    // other id.
                    const int localType = ReadLocalizationField(component, "localType", -1);
                    const int id = ReadLocalizationField(component, "id", 0);
                    CheckLocalizedWidget(shown, objectPath, localType, id);
                }
            // Children are pushed last to first, so the first child is taken off next and siblings
            // are visited in the order of the file.
            if (auto children = node->find("children");
                children != node->end() && children->is_array())
                for (auto child = children->rbegin(); child != children->rend(); ++child)
                    push(*child, objectPath);
        }
    }
}

}  // namespace LW
