/*
 * Takes named events and spreads each one to the info log, a bounded list in memory and, with a
 * data folder, a file of JSON lines. The static Send hands a name to the one installed instance,
 * or just logs it when there is none. LogEvent updates the memory list before it touches the file,
 * so a file failure costs only the file copy. The file opens on the first event and stays open;
 * after one failure this instance leaves it alone.
 */
#include "platform/analytics/Analytics.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <stdexcept>

namespace Platform {

namespace {

// Built on first use, so a call made during static initialisation still finds a valid, empty slot.
std::unique_ptr<Analytics>& Installed() {
    static std::unique_ptr<Analytics> analytics;
    return analytics;
}

// The wall-clock time of an event, UTC, to the millisecond: 2024-05-01T12:00:00.000Z.
std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder is the part of the current second: 1714564800007 ms leaves 7, printed as .007.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char result[48];
    std::snprintf(result, sizeof result, "%.*s.%03dZ", static_cast<int>(length), text,
                  static_cast<int>(millis));
    return result;
}

} // namespace

Analytics::Analytics(std::optional<DataFolder> folder) : _folder(std::move(folder)) {}

void Analytics::LogEvent(std::string_view name) {
    Log::Info("Analytics event " + std::string(name));
    // Dropping the oldest name first means event 257 pushes out event 1, while _sent goes on to
    // 257.
    if (_events.size() >= KeptEvents) {
        _events.erase(_events.begin());
    }
    _events.emplace_back(name);
    ++_sent;
    if (!_folder) {
        return;
    }
    nlohmann::ordered_json line;
    line["event"] = std::string(name);
    line["time"] = UtcNow();
    // Names come from game data; replace rather than throw on bytes that are not UTF-8.
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::filesystem::path Analytics::File() const {
    return _folder ? _folder->Path() / FileName : std::filesystem::path();
}

// Relies on _folder being set; LogEvent returns earlier without one.
void Analytics::Append(std::string_view line) {
    if (_fileFailed) {
        return;
    }
    if (!_file.is_open()) {
        // Stands when the stream fails to open without throwing; an exception replaces it with its
        // own text.
        std::string reason = "cannot open the file";
        try {
            _file.open(_folder->File(FileName), std::ios::out | std::ios::app | std::ios::binary);
        } catch (const std::exception& error) {
            reason = error.what();
        }
        if (!_file.is_open()) {
            _fileFailed = true;
            Log::Error("Analytics: " + File().string() + ": " + reason + "; events are kept in memory only");
            return;
        }
    }
    _file << line << '\n';
    // Flushed per event, so the file holds every event sent before a crash.
    _file.flush();
    if (!_file) {
        _fileFailed = true;
        Log::Error("Analytics: cannot write " + File().string() + "; events are kept in memory only");
    }
}

void Analytics::Install(std::unique_ptr<Analytics> analytics) {
    if (!analytics) {
        throw std::invalid_argument("Analytics::Install needs a service");
    }
    Installed() = std::move(analytics);
}

Analytics& Analytics::Current() {
    if (!Installed()) {
        throw std::logic_error("no analytics service is installed (Analytics::Install)");
    }
    return *Installed();
}

bool Analytics::IsInstalled() {
    return Installed() != nullptr;
}

std::unique_ptr<Analytics> Analytics::Uninstall() {
    // Moving out leaves the slot null, so IsInstalled is false afterwards and the caller owns the
    // service.
    return std::move(Installed());
}

void Analytics::Send(std::string_view name) {
    if (Installed()) {
        Installed()->LogEvent(name);
    } else {
        Log::Info("Analytics event " + std::string(name) + " (no analytics service installed)");
    }
}

} // namespace Platform
