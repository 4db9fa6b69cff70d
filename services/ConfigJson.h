#pragma once
// Text <-> records of the configuration document, the recommendation body and the promotion
// list. A parse either hands out a complete record or nothing; `error` then says which member
// broke the mapping.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/serial/JsonParseError.h"
#include "services/OpenScreenData.h"
#include "services/RootObject.h"
#include "services/Spread.h"

namespace LW {

class ConfigJson {
  public:
    // Every document here nests a few levels; one nested deeper than this is refused before it
    // is built (the bound of every JSON text the program reads).
    static constexpr int kMaxNesting = gd::kMaxJsonNesting;
    // The longest network label, application id or placement id a document may give (real ones
    // are a few dozen characters); a longer one fails the document.
    static constexpr std::size_t kMaxText = 1024;

    // Every U+FEFF is removed first, wherever it stands. A placement text longer than kMaxText
    // fails the parse as a wrong type does.
    static std::shared_ptr<RootObject> ParseRootObject(std::string_view text,
                                                       std::string* error = nullptr);
    static std::shared_ptr<OpenScreenData> ParseOpenScreenData(std::string_view text,
                                                               std::string* error = nullptr);
    // The recommendation service's answer: when "errorCode" reads as "0" (the number or the
    // string), the text at "result" / "result" / "dataJson" parsed as a promotion list. Anything
    // else (not JSON, nested deeper than kMaxNesting, another code, a missing key, a list that
    // does not map) gives none, with `error` saying why.
    static std::shared_ptr<OpenScreenData> ParseRecommendation(std::string_view answer,
                                                               std::string* error = nullptr);
    // Compact, members in the order sectionName, os.
    static std::string Serialize(const Spread& spread);

    // The product's recommendation body, {"sectionName":"Tally58","os":2}.
    static Spread ProductSpread();
};

}  // namespace LW
