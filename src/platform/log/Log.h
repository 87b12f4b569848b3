#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The engine log. Warnings, errors and exceptions go to spdlog's default logger; tests can
// read back what was written through LogCapture.
class Log {
public:
    static void Info(std::string_view message);
    // Whether an Info line would be written anywhere (the debug level of the log is on, or a
    // LogCapture is listening). Callers test it before composing a costly Info line.
    static bool IsInfoWritten();
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception& exception);
    // For a caught non-std exception (catch (...)).
    static void Exception(std::string_view description);
};

enum class LogLevel { Info, Warning, Error, Exception };

// Collects every line written while it lives (innermost capture wins). Used by tests and by
// the simulator to report problems.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    static void Record(LogLevel level, std::string_view text);
    static LogCapture*& Innermost();

    std::vector<Line> _lines;
    LogCapture* _previous;
};

} // namespace Platform
