#pragma once
// The problems found in a content folder, each with the place it was found: a file, and where it
// helps a line (1-based, as an editor counts them) and a column (0-based, as the tables number
// their columns) with the column's name.
#include <ostream>
#include <string>
#include <vector>

namespace LW {

struct Problem {
    std::string file;        // as shown: the content folder joined with the relative path
    int line = 0;            // 0: the file as a whole
    int column = -1;         // -1: the row (or file) as a whole
    std::string columnName;  // the field bound to the column, when known
    std::string message;
};

class Report {
  public:
    void Add(Problem problem) { problems_.push_back(std::move(problem)); }
    void Add(const std::string& file, int line, int column, const std::string& columnName,
             const std::string& message) {
        problems_.push_back(Problem{file, line, column, columnName, message});
    }
    void Add(const std::string& file, int line, const std::string& message) {
        Add(file, line, -1, {}, message);
    }
    void Add(const std::string& file, const std::string& message) { Add(file, 0, -1, {}, message); }

    const std::vector<Problem>& problems() const { return problems_; }
    bool empty() const { return problems_.empty(); }

    // "<file>:<line>: column <c> (<name>): <message>", leaving out what a problem has not.
    static std::string Format(const Problem& problem);
    void Print(std::ostream& out) const;

  private:
    std::vector<Problem> problems_;
};

}  // namespace LW
