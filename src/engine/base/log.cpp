/*
 * Filters log lines by level and passes them to one replaceable sink, or to stderr when none is
 * set. Sink and level are shared by the whole process and are touched under LogMutex. LogCapture
 * swaps in its own sink and level and puts the old ones back when it ends, so nested captures must
 * end in reverse order.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {

std::mutex& LogMutex() {
    // Made on first use, so logging works even while other files' globals are being constructed.
    static std::mutex m;
    return m;
}
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
LogLevel& MinLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log(LogLevel level, std::string_view message) {
    // Worker threads may log too; the lock keeps lines whole.
    std::lock_guard lock(LogMutex());
    if (level < MinLevel()) return;
    if (Sink()) {
        // Runs with the lock held, and the mutex is not recursive: a sink must not log or change
        // the level or sink.
        Sink()(level, message);
        return;
    }
    // The length is passed along because a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

void SetLogLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinLevel() = level;
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(LogMutex());
    return std::exchange(Sink(), std::move(sink));
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    // The sink points at this object, which therefore must stay in place until the destructor
    // removes it.
    previous_ = std::exchange(Sink(), [this](LogLevel level, std::string_view m) {
        lines_.emplace_back(level, std::string(m));
    });
    previousLevel_ = std::exchange(MinLevel(), LogLevel::Debug);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    Sink() = std::move(previous_);
    MinLevel() = previousLevel_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& [level, line] : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& [l, line] : lines_)
        if (l == level && line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace eng
