#pragma once
// Opens a web page in the system browser. Only http and https addresses are opened; anything
// else (another scheme, blanks or control characters) is logged and refused. The address is
// handed to the opener as one argument of a new process (no shell), so nothing in it can
// change what runs.
#include <functional>
#include <string>
#include <vector>

namespace gd {

class Browser {
  public:
    // Starts the opener with the address; false when the address was refused or the opener
    // could not be started.
    static bool OpenURL(const std::string& url);

    // Whether an address would be opened.
    static bool IsOpenable(const std::string& url);

    // The program that opens addresses ("xdg-open", looked up on PATH).
    static inline std::string opener = "xdg-open";

    // Starts a program with its arguments (argv[0] is the program); the default spawns it
    // without a shell and reaps it in the background. Tests replace it to see the call.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncher(Launcher launcher);
    static bool Spawn(const std::vector<std::string>& argv);
};

}  // namespace gd
