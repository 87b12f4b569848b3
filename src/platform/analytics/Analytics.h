#pragma once

#include "platform/storage/DataFolder.h"

#include <cstddef>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The simulated analytics service: it takes named events. Each event is written to the info log,
// appended as one JSON line to analytics.jsonl in the data folder (when the service has one), and
// kept in memory in the order it was sent, so that a run can report the events it sent. Memory
// keeps the latest `KeptEvents` only: a game left running sends events for as long as it plays,
// and the file has them all.
class Analytics {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";
    // Several playthroughs' worth (one sends about 80).
    static constexpr std::size_t KeptEvents = 256;

    // Without a data folder the events are logged and kept in memory only.
    explicit Analytics(std::optional<DataFolder> folder = std::nullopt);
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void LogEvent(std::string_view name);

    // The names of the latest events sent to this service (at most KeptEvents), oldest first.
    const std::vector<std::string>& Events() const { return _events; }
    // Every event sent to this service, the ones no longer kept included.
    std::size_t SentCount() const { return _sent; }
    // The file the events are appended to; empty without a data folder.
    std::filesystem::path File() const;

    // The service the game uses. Install replaces an earlier one.
    static void Install(std::unique_ptr<Analytics> analytics);
    // Throws std::logic_error when no service is installed.
    static Analytics& Current();
    static bool IsInstalled();
    static std::unique_ptr<Analytics> Uninstall();

    // Sends the event to the installed service. Without one (a run that has no analytics, a test)
    // the event is only written to the info log.
    static void Send(std::string_view name);

private:
    void Append(std::string_view line);

    std::optional<DataFolder> _folder;
    std::ofstream _file;
    // Set after the file failed to open, so the failure is reported once and not retried.
    bool _fileFailed = false;
    std::vector<std::string> _events;
    std::size_t _sent = 0;
};

} // namespace Platform
