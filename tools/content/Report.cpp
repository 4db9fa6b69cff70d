/*
 * Renders stored problems as text, one per line, in the order they were added.
 */
#include "Report.h"

namespace LW {

std::string Report::Format(const Problem& problem) {
    std::string out = problem.file;
    if (problem.line > 0) out += ":" + std::to_string(problem.line);
    out += ": ";
    if (problem.column >= 0) {
        out += "column " + std::to_string(problem.column);
        if (!problem.columnName.empty()) out += " (" + problem.columnName + ")";
        out += ": ";
    }
    return out + problem.message;
}

void Report::Print(std::ostream& out) const {
    for (const Problem& problem : problems_) out << Format(problem) << '\n';
}

}  // namespace LW
