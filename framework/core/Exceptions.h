#pragma once
// Programmer errors of the framework, thrown and caught by the frame driver like any other.
#include <stdexcept>

namespace LW {

class InvalidOperationException : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class InvalidCastException : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

}  // namespace LW
