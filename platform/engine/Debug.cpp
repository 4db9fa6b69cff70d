/*
 * Fans each log line out to a process-wide list of sinks. The per-level calls funnel into one
 * writer, which copies the list under a mutex and calls the sinks after releasing it. That mutex
 * guards only the list, so a sink whose own data needs protection brings its own lock, as the
 * in-memory one does.
 */
#include "platform/engine/Debug.h"

#include <algorithm>
#include <cstdio>

namespace gd {
namespace {

// Function-local statics are built on first use, so a log call made while another source file's
// statics initialise still finds a working mutex and list.
std::mutex& SinksMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::shared_ptr<ILogSink>>& Sinks() {
    static std::vector<std::shared_ptr<ILogSink>> sinks;
    return sinks;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warn] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, std::string_view text) {
    std::vector<std::shared_ptr<ILogSink>> sinks;
    {
        // The lock ends with this block, before any sink runs: a sink that logs or changes the
        // list from its own Write would otherwise deadlock on this non-recursive mutex.
        std::lock_guard lock(SinksMutex());
        sinks = Sinks();
    }
    const LogLine line{level, std::string(text)};
    for (auto& s : sinks) s->Write(line);
}

void Debug::AddSink(std::shared_ptr<ILogSink> sink) {
    std::lock_guard lock(SinksMutex());
    Sinks().push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    std::lock_guard lock(SinksMutex());
    auto& v = Sinks();
    // Matches by pointer and drops duplicates too: a sink added twice gets each line twice until
    // one call here removes both entries.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void ConsoleLogSink::Write(const LogLine& line) {
    std::FILE* out = line.level == LogLevel::Info ? stdout : stderr;
    std::fprintf(out, "%s%s\n", Prefix(line.level), line.text.c_str());
    std::fflush(out);
}

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}
FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}
void FileLogSink::Write(const LogLine& line) {
    if (!file_) return;
    std::fprintf(file_, "%s%s\n", Prefix(line.level), line.text.c_str());
    std::fflush(file_);
}

void CaptureLogSink::Write(const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}
std::vector<LogLine> CaptureLogSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}
std::vector<std::string> CaptureLogSink::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}
bool CaptureLogSink::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    });
}
int CaptureLogSink::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    // Counts lines, not occurrences: the line "a b a" adds 1 for "a".
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}
void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace gd
