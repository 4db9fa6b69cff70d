/*
 * Starts programs with posix_spawn and collects their exit codes and output through files in a
 * temporary folder. RunTogether starts every call before it waits for the first, and RunTool is
 * the same path with a single call. Each call's index names its stream files, so programs running
 * side by side do not share one. With files instead of pipes, no child blocks on a full pipe while
 * the parent waits for another.
 */
#include "support/Tools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

extern char** environ;

namespace gdtest {
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A started program: its process id and the files its streams go to.
struct Running {
    pid_t pid = -1;
    fs::path out, err;
    bool separate = false;
    // Handed back when the program did not start; its exit code keeps the default of -1.
    ToolResult failed;
};

Running Start(const ToolCall& call, const TempDir& dir, int index) {
    Running r;
    const std::string base = (dir / std::to_string(index)).string();
    const std::string in = base + ".in";
    r.out = base + ".out";
    r.err = base + ".err";
    r.separate = call.separateErrors;
    // The stream is a temporary, so the input is flushed and closed at the end of this statement,
    // before the child opens the file.
    std::ofstream(in, std::ios::binary) << call.input;

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, r.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order added, so descriptor 1 is already the output file when 2 is
    // made a copy of it. The copy shares one file position, which lets errors and output
    // interleave instead of overwriting each other.
    if (call.separateErrors)
        posix_spawn_file_actions_addopen(&files, 2, r.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    else
        posix_spawn_file_actions_adddup2(&files, 1, 2);

    const std::string program = call.program.string();
    std::vector<std::string> args{program};
    args.insert(args.end(), call.args.begin(), call.args.end());
    // These pointers reach into the strings of args, which must stay unchanged until the spawn
    // call has returned. The list ends with a null, as argv requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const bool bare = program.find('/') == std::string::npos;
    const int error =
        bare ? posix_spawnp(&r.pid, program.c_str(), &files, nullptr, argv.data(), environ)
             : posix_spawn(&r.pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) {
        r.pid = -1;
        r.failed.errors = "cannot start " + program + ": " + std::strerror(error);
    }
    return r;
}

ToolResult Finish(Running& r) {
    if (r.pid < 0) return r.failed;
    ToolResult result;
    int status = 0;
    // A signal to this process can interrupt the wait; only that error is worth another try.
    while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by SIGKILL, signal 9, gives 128 + 9 = 137.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitCode = 128 + WTERMSIG(status);
    result.output = ReadAll(r.out);
    if (r.separate) result.errors = ReadAll(r.err);
    return result;
}

}  // namespace

std::vector<std::string> ToolResult::Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

fs::path BuiltProgram(const std::string& name) {
    // The link names the running test program, so the result does not depend on the working
    // directory.
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
    return false;
}

ToolResult RunTool(const ToolCall& call) {
    return RunTogether({call}).front();
}

std::vector<ToolResult> RunTogether(const std::vector<ToolCall>& calls) {
    // Holds the stream files until Finish has read them into the results, then goes with them.
    TempDir dir("gd-tool");
    std::vector<Running> running;
    for (size_t i = 0; i < calls.size(); ++i)
        running.push_back(Start(calls[i], dir, static_cast<int>(i)));
    std::vector<ToolResult> results;
    for (auto& r : running) results.push_back(Finish(r));
    return results;
}

}  // namespace gdtest
