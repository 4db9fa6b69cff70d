// gearduel-save: shows a save file as one line of JSON, or writes one from such a line.
//     gearduel-save show FILE
//     gearduel-save write FILE < record.json
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "data/GameData.h"
#include "data/StandaloneSaveManager.h"
#include "platform/serial/JsonRecord.h"

namespace {
// Returns 1, the same exit status as a failed read or write.
int Usage() {
    std::fprintf(
        stderr,
        "usage: gearduel-save show FILE    print the saved record as one line of JSON\n"
        "       gearduel-save write FILE   write the record read as JSON from standard input\n");
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string command = argv[1], file = argv[2];
    std::string error;
    if (command == "show") {
        LW::GameData data;
        if (!LW::StandaloneSaveManager::ReadFile(file, data, error)) {
            std::fprintf(stderr, "gearduel-save: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
        // Only the record goes to standard output and errors go to stderr, so the line can be
        // piped into write.
        std::printf("%s\n", gd::JsonRecord::Write(data.Fields()).c_str());
        return 0;
    }
    if (command == "write") {
        // The extra parentheses keep this from being parsed as a function declaration. Input is
        // read to its end, line breaks included.
        const std::string text((std::istreambuf_iterator<char>(std::cin)),
                               std::istreambuf_iterator<char>());
        auto fields = gd::JsonRecord::Read(text, LW::GameData{}.Fields(), error);
        LW::GameData data;
        // When Read yields nothing, the || stops before FromFields, so an empty result is never
        // dereferenced; either failure leaves its text in error.
        if (!fields || !LW::GameData::FromFields(*fields, data, error)) {
            std::fprintf(stderr, "gearduel-save: standard input: %s\n", error.c_str());
            return 1;
        }
        // Reached only once the whole input has been converted, so bad JSON leaves an existing
        // save untouched.
        if (!LW::StandaloneSaveManager::WriteFile(file, data, error)) {
            std::fprintf(stderr, "gearduel-save: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return Usage();
}
