#pragma once
// One localized text (or, for image and skeleton widgets, an asset name). Keyed by text id.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSet.h"

namespace LW {

struct localData : DataSet {
    int32_t id = 0;
    std::string content;

    static const std::vector<DataField>& Fields() {
        static const std::vector<DataField> fields = {
            Bind("id", &localData::id, ParseAttribute(0, true)),
            Bind("content", &localData::content, ParseAttribute(1)),
        };
        return fields;
    }
};

}  // namespace LW
