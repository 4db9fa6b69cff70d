#pragma once
// The engine's information and error log. Lines go to every installed sink; the console sink is
// installed by the host, a file sink by --log, and tests install a capture.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace gd {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class ILogSink {
  public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

class Debug {
  public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Sinks are shared so that a sink removed while another thread logs stays alive for that write.
    static void AddSink(std::shared_ptr<ILogSink> sink);
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
};

// Writes to stdout (information) and stderr (warnings, errors).
class ConsoleLogSink : public ILogSink {
  public:
    void Write(const LogLine& line) override;
};

// Appends to a file, flushing each line so that a crash loses nothing already logged.
class FileLogSink : public ILogSink {
  public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    bool ok() const { return file_ != nullptr; }
    void Write(const LogLine& line) override;

  private:
    std::FILE* file_ = nullptr;
};

// Keeps every line in memory; tests read it.
class CaptureLogSink : public ILogSink {
  public:
    void Write(const LogLine& line) override;
    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view fragment) const;
    // How many lines hold `fragment`: what is said once must not be said per frame.
    int Count(std::string_view fragment) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace gd
