/*
 * Turns the progress record into a list of named values for saving and builds it back when
 * loading. ToRecord wraps the list from Fields with the class and library names; FromRecord checks
 * the class name and leaves the members to FromFields. Fields also serves as the pattern a loaded
 * list is checked against, but FromFields copies the members by name, so a new member has to be
 * added in both.
 */
#include "data/GameData.h"

namespace LW {

std::vector<gd::RecordField> GameData::Fields() const {
    return {{"NoviceGuide", NoviceGuide},
            {"Gold", Gold},
            {"Level", Level},
            {"AdCount", AdCount},
            {"newEquipCount", newEquipCount}};
}

gd::ClassRecord GameData::ToRecord() const {
    return {kClassName, kLibraryName, Fields()};
}

bool GameData::FromFields(const std::vector<gd::RecordField>& fields, GameData& out,
                          std::string& error) {
    GameData g;
    // Only the names and value types of this default record's fields are used, so a loaded member
    // is found by name, in whatever order it comes, and names not listed here are ignored.
    const std::vector<gd::RecordField> shape = g.Fields();
    for (const gd::RecordField& want : shape) {
        const gd::RecordField* got = nullptr;
        for (const gd::RecordField& f : fields)
            if (f.name == want.name) got = &f;
        if (!got) {
            error = "member " + want.name + " is missing";
            return false;
        }
        if (got->value.index() != want.value.index()) {
            error = "member " + want.name + " should be " +
                    (std::holds_alternative<int32_t>(want.value) ? "a whole number"
                                                                 : "a list of whole numbers");
            return false;
        }
    }
    auto number = [&](const char* name) {
        for (const gd::RecordField& f : fields)
            if (f.name == name) return std::get<int32_t>(f.value);
        return 0;
    };
    auto list = [&](const char* name) {
        for (const gd::RecordField& f : fields)
            if (f.name == name) return std::get<std::vector<int32_t>>(f.value);
        return std::vector<int32_t>{};
    };
    g.NoviceGuide = number("NoviceGuide");
    g.Gold = number("Gold");
    g.Level = number("Level");
    g.AdCount = list("AdCount");
    g.newEquipCount = list("newEquipCount");
    // The caller's record is assigned only here, so a failed load leaves it as it was.
    out = std::move(g);
    return true;
}

bool GameData::FromRecord(const gd::ClassRecord& record, GameData& out, std::string& error) {
    if (record.className != kClassName) {
        error = "the saved object is a " + record.className + ", not a " + kClassName;
        return false;
    }
    return FromFields(record.members, out, error);
}

}  // namespace LW
