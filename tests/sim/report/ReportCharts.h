#pragma once

#include <array>
#include <string>

namespace ReportTest {

// The ids of the report's charts, each an <svg> whose data marks carry the class "mark".
inline constexpr std::array<const char*, 8> ChartIds = {
    "chart-cash",     "chart-progress",     "chart-level",       "chart-level-times",
    "chart-time-use", "chart-income-place", "chart-income-kind", "chart-customers"};

// The text of the <svg> element with this id, up to its end tag; empty when there is none.
inline std::string Chart(const std::string& html, const std::string& id) {
    const std::size_t start = html.find("<svg id=\"" + id + "\"");
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t end = html.find("</svg>", start);
    return end == std::string::npos ? std::string() : html.substr(start, end - start);
}

inline bool HasMarks(const std::string& chart) {
    return chart.find("class=\"mark") != std::string::npos;
}

} // namespace ReportTest
