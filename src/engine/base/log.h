#pragma once
// Game-wide log with levels. Lines go to stderr by default; tests install a capture.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void Log(LogLevel level, std::string_view message);
inline void LogDebug(std::string_view m) { Log(LogLevel::Debug, m); }
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

// Lines below this level are dropped before reaching the sink (default: Info).
void SetLogLevel(LogLevel level);
// Replaces the sink; returns the previous one. An empty sink restores stderr.
LogSink SetLogSink(LogSink sink);

// Collects every line logged while it lives (all levels), for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
    LogSink previous_;
    LogLevel previousLevel_;
};

}  // namespace eng
