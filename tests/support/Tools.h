#pragma once
// Running a program to its end and reading what it said: the game's tools, gearduel itself, a
// peer such as mono. Arguments go to the program as they are, with no shell between, so a path
// with spaces or quotes is one argument.
#include <filesystem>
#include <string>
#include <vector>

namespace gdtest {

struct ToolCall {
    ToolCall(std::filesystem::path program, std::vector<std::string> args = {})
        : program(std::move(program)), args(std::move(args)) {}

    std::filesystem::path program;  // a path, or a bare name looked up on PATH
    std::vector<std::string> args;
    std::string input;            // the program's standard input
    bool separateErrors = false;  // errors apart from the output, instead of interleaved in it
};

struct ToolResult {
    // The exit status; 128 + the signal's number when a signal ended it, -1 when it did not
    // start (`errors` says why).
    int exitCode = -1;
    std::string output;
    std::string errors;
    // The output's lines, without their line ends.
    std::vector<std::string> Lines() const;
};

// A program built beside the test programs (gearduel, gearduel-save, ...).
std::filesystem::path BuiltProgram(const std::string& name);
// Whether a bare program name is found on PATH.
bool OnPath(const std::string& name);

ToolResult RunTool(const ToolCall& call);
// All of them at the same time; the results in the calls' order.
std::vector<ToolResult> RunTogether(const std::vector<ToolCall>& calls);

}  // namespace gdtest
