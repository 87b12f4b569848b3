/*
 * Sends log lines to spdlog and also to the innermost live LogCapture, if there is one. Captures
 * form a stack linked through _previous, with its top in the static pointer of Innermost: the
 * constructor pushes and the destructor pops. They must therefore end in the reverse order of
 * their creation, as scoped locals do.
 */
#include "platform/log/Log.h"

#include <spdlog/spdlog.h>

namespace Platform {

LogCapture*& LogCapture::Innermost() {
    static LogCapture* innermost = nullptr;
    return innermost;
}

void LogCapture::Record(LogLevel level, std::string_view text) {
    if (LogCapture* capture = Innermost()) {
        capture->_lines.push_back({level, std::string(text)});
    }
}

// Info lines are diagnostics only: they go to spdlog's debug level, which is off by default.
void Log::Info(std::string_view message) {
    spdlog::debug("{}", message);
    LogCapture::Record(LogLevel::Info, message);
}

bool Log::IsInfoWritten() {
    return LogCapture::Innermost() != nullptr || spdlog::should_log(spdlog::level::debug);
}

void Log::Warning(std::string_view message) {
    spdlog::warn("{}", message);
    LogCapture::Record(LogLevel::Warning, message);
}

void Log::Error(std::string_view message) {
    spdlog::error("{}", message);
    LogCapture::Record(LogLevel::Error, message);
}

void Log::Exception(const std::exception& exception) {
    Exception(std::string_view(exception.what()));
}

void Log::Exception(std::string_view description) {
    // The prefix goes to spdlog only. A capture holds the bare description, so Contains has to be
    // asked without it.
    spdlog::error("exception: {}", description);
    LogCapture::Record(LogLevel::Exception, description);
}

LogCapture::LogCapture() : _previous(Innermost()) {
    Innermost() = this;
}

LogCapture::~LogCapture() {
    Innermost() = _previous;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const Line& line : _lines) {
        // A substring match that respects case; an empty text matches the first line of that
        // level.
        if (line.level == level && line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const Line& line : _lines) {
        n += line.level == level ? 1 : 0;
    }
    return n;
}

} // namespace Platform
