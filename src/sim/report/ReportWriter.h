#pragma once

#include "sim/report/RunRecord.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Sim {

// How the run ended, as the page tells it.
struct RunOutcome {
    enum class End { Complete, ContentFailed, Stopped };
    End end = End::Complete;
    // The content's problems, or the error that stopped the run.
    std::vector<std::string> problems;
    // What the player program said of the run: "autoplay: finished every hotel at 1:20:55 of game time".
    std::string note;
};

// The balance report of a run: one self-contained HTML page (inline CSS and SVG charts, no
// scripts, nothing fetched) with the cash, progress and hotel level over simulated time, the time
// to each level, where the player's time went, income per place and per kind, the customers and
// the purchases in order. The same record gives the same bytes: numbers have a fixed format and
// the page holds no wall-clock time or path.
namespace ReportWriter {

std::string Html(const RunRecord& record, const RunOutcome& outcome);
// Writes the page; throws std::runtime_error naming the file when it cannot be written.
void Write(const RunRecord& record, const RunOutcome& outcome, const std::filesystem::path& file);

// Text made safe for HTML element content and attribute values.
std::string Escape(std::string_view text);

} // namespace ReportWriter

} // namespace Sim
