/*
 * Builds a single HTML page with inline SVG charts from a run's record and outcome, and saves it.
 * Html joins the parts, each made by a function that reads the record and returns finished markup;
 * Write puts the result in a file. The charts go through Svg, which gathers elements until Finish
 * closes the figure and gives the text away. LineChart and BarChart take plain labels, titles and
 * captions and escape them where they enter the markup, so callers must not escape them first.
 * Times are kept in seconds in the record and put on the axis unit, seconds or minutes, by
 * TimeAxis.
 */
#include "sim/report/ReportWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Sim::ReportWriter {

namespace {

// The drawing area of every chart, in SVG units.
constexpr double Width = 760.0;
// The margins around the plot. The left one holds the tick labels and the upright axis title, the
// top one the chart's title and legend, the bottom one the ticks and the axis title below them.
// They leave 760 - 78 - 24 = 658 units of width for a line chart.
constexpr double Left = 78.0;
constexpr double Right = 24.0;
constexpr double Top = 30.0;
constexpr double Bottom = 48.0;
// Line charts draw at most this many points; a longer series is thinned evenly.
constexpr std::size_t MaxPoints = 1200;

// Indexed like ActivityNames and the record's `activity`. A new activity needs a colour here too:
// a missing one would be a null pointer, which TimeUseChart appends to a string.
constexpr std::array<const char*, ActivityCount> ActivityColours = {"#4e79a7", "#f28e2b", "#59a14f",
                                                                    "#76b7b2", "#edc948", "#bab0ac"};

// `format` must take exactly one double. A result longer than 63 characters is cut.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A coordinate: one decimal, and never "-0.0".
std::string Coord(double value) {
    // -0.04 is printed as "-0.0" and comes back as "0.0"; -0.06 stays "-0.1".
    const std::string text = Format("%.1f", value);
    return text == "-0.0" ? "0.0" : text;
}

std::string Int(long long value) {
    return std::to_string(value);
}

// The seconds of the run on the axis unit: minutes for runs of three minutes or more.
struct TimeAxis {
    // Short runs stay in seconds. A run of exactly 180 s is already drawn in minutes, up to 3.
    double divisor = 1.0;
    const char* unit = "s";

    explicit TimeAxis(double endTime) {
        if (endTime >= 180.0) {
            divisor = 60.0;
            unit = "min";
        }
    }
    double Of(double seconds) const { return seconds / divisor; }
};

// 75.25 s as "1:15.2" (minutes and seconds of simulated time).
std::string Clock(double seconds) {
    // Rounded to tenths before the minutes are split off, so the seconds can never show as 60.0:
    // 59.96 s is 600 tenths and gives "1:00.0", not "0:60.0". There are no hours: 3725 s is
    // "62:05.0".
    const long long tenths = std::llround(seconds * 10.0);
    const long long minutes = tenths / 600;
    const double rest = static_cast<double>(tenths - minutes * 600) / 10.0;
    return Int(minutes) + ":" + Format("%04.1f", rest);
}

// A round step for about `count` ticks over [0, span]: 1, 2 or 5 times a power of ten.
double TickStep(double span, int count) {
    // Written as a negation so that NaN is caught too. The callers add the step in a loop, which
    // needs it to be above 0.
    if (!(span > 0.0)) {
        return 1.0;
    }
    // A span of 23 with 5 ticks gives raw 4.6 and power 1, so the step is 5; a span of 37 gives
    // raw 7.4 and the step 10. The step is never smaller than raw, so there are not many more
    // ticks than asked for.
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= factor * power) {
            return factor * power;
        }
    }
    // Reached only when rounding in the logarithm leaves raw a trace above ten times the power.
    return 10.0 * power;
}

// As many decimals as the step needs: 0.25 steps of 0.05 give "0.25", steps of 0.002 "0.004".
std::string TickText(double value, double step) {
    // Steps of 1 and more from TickStep are whole numbers, so their ticks need no decimals.
    if (step >= 1.0) {
        return Int(std::llround(value));
    }
    // The 1e-9 keeps an exact power of ten from gaining a decimal when its logarithm comes out
    // slightly off: a step of 0.01 gets 2 decimals, not 3. The clamp to one digit also makes sure
    // that the format, such as "%.6f", fits its 8 characters.
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 1, 6);
    char format[8];
    std::snprintf(format, sizeof format, "%%.%df", decimals);
    const std::string text = Format(format, value);
    // A text of nothing but minus, zeros and the point is a zero: "-0.00" is written as "0.00".
    return text.find_first_not_of("-0.") == std::string::npos ? Format(format, 0.0) : text;
}

struct Range {
    double min = 0.0;
    double max = 1.0;
};

// The rounded range [0 or below, max] that holds every value.
Range NiceRange(double low, double high, int ticks) {
    // Values from -3 to 37 with 5 ticks span 40, so the step is 10 and the range -10 to 40. When
    // all values are 0 the range is widened first, so max is above min and the charts can divide
    // by the difference.
    low = std::min(0.0, low);
    if (!(high > low)) {
        high = low + 1.0;
    }
    const double step = TickStep(high - low, ticks);
    return Range{std::floor(low / step) * step, std::ceil(high / step) * step};
}

// One chart in the making: the constructor opens the figure, Add and the helpers append to it, and
// Finish closes it. Elements added later are drawn over earlier ones.
class Svg {
public:
    // The id goes into the markup as it stands, so it must be a plain name; the title is escaped.
    // The body reads _id because the parameter has been moved from.
    Svg(std::string id, std::string title, double height) : _id(std::move(id)), _height(height) {
        _text += "<figure class=\"chart\">\n<svg id=\"" + _id + "\" class=\"chart\" viewBox=\"0 0 " +
                 Coord(Width) + " " + Coord(height) + "\" width=\"" + Coord(Width) + "\" height=\"" +
                 Coord(height) + "\" role=\"img\" aria-label=\"" + Escape(title) +
                 "\" xmlns=\"http://www.w3.org/2000/svg\">\n";
        _text += "<text class=\"title\" x=\"" + Coord(Left) + "\" y=\"18\">" + Escape(title) + "</text>\n";
    }

    double Height() const { return _height; }
    // SVG's y grows downward, so the bottom of the plot is the larger number: 232 in a chart 280
    // high, with the top at 30.
    double PlotBottom() const { return _height - Bottom; }
    double PlotWidth() const { return Width - Left - Right; }
    double PlotHeight() const { return _height - Top - Bottom; }

    // Takes finished markup: text inside the element must be escaped already.
    void Add(const std::string& element) { _text += element + "\n"; }

    // Stands in for the plot with an empty frame and the reason, so that a chart without data
    // still appears in its place. The callers go straight on to Finish.
    void NoData(const std::string& why) {
        Add("<rect class=\"frame\" x=\"" + Coord(Left) + "\" y=\"" + Coord(Top) + "\" width=\"" +
            Coord(PlotWidth()) + "\" height=\"" + Coord(PlotHeight()) + "\"/>");
        Add("<text class=\"no-data\" x=\"" + Coord(Left + PlotWidth() / 2) + "\" y=\"" +
            Coord(Top + PlotHeight() / 2) + "\" text-anchor=\"middle\">no data: " + Escape(why) + "</text>");
    }

    // The axes' titles: along the bottom and up the left side.
    void AxisTitles(const std::string& x, const std::string& y) {
        Add("<text class=\"axis-title\" x=\"" + Coord(Left + PlotWidth() / 2) + "\" y=\"" +
            Coord(_height - 8) + "\" text-anchor=\"middle\">" + Escape(x) + "</text>");
        // The text has no x and y of its own: it is turned about the origin first and then moved
        // to its place, so the turn cannot swing it out of the chart.
        Add("<text class=\"axis-title\" transform=\"translate(16," + Coord(Top + PlotHeight() / 2) +
            ") rotate(-90)\" text-anchor=\"middle\">" + Escape(y) + "</text>");
    }

    // Moves the text out, so it must be the last call, made once. An empty caption gives no
    // figcaption.
    std::string Finish(const std::string& caption) {
        _text += "</svg>\n";
        if (!caption.empty()) {
            _text += "<figcaption>" + Escape(caption) + "</figcaption>\n";
        }
        _text += "</figure>\n";
        return std::move(_text);
    }

private:
    std::string _id;
    double _height;
    std::string _text;
};

// For LineChart, x is on the axis unit already, so the caller has put it through TimeAxis.
struct Point {
    double x = 0.0;
    double y = 0.0;
};

// A line without points is skipped by LineChart, in the plot and in the legend.
struct Line {
    std::string name;
    std::string colour;
    std::vector<Point> points;
    bool dashed = false;
};

// Unlike a Point's, this x is in seconds: LineChart puts it on the axis unit itself, and
// converting it before would divide by 60 twice in a long run.
struct Marker {
    double x = 0.0;
    std::string label;
};

// Every point when few, else an even thinning that keeps the first and the last.
std::vector<Point> Thin(const std::vector<Point>& points) {
    if (points.size() <= MaxPoints) {
        return points;
    }
    std::vector<Point> thin;
    thin.reserve(MaxPoints + 1);
    // The stride spreads MaxPoints picks over the whole series: 2399 points give 2398 / 1199 = 2,
    // so the picks are 0, 2, 4 and so on to 2398. It is above 1 whenever this is reached, so no
    // point is taken twice.
    const double stride = static_cast<double>(points.size() - 1) / static_cast<double>(MaxPoints - 1);
    for (std::size_t i = 0; i < MaxPoints; ++i) {
        thin.push_back(points[static_cast<std::size_t>(std::llround(static_cast<double>(i) * stride))]);
    }
    return thin;
}

// A line chart over simulated time; `step` draws each value held until the next (a level).
std::string LineChart(const std::string& id, const std::string& title, const TimeAxis& axis, double endTime,
                      const std::string& yTitle, const std::vector<Line>& lines,
                      const std::vector<Marker>& markers, bool step, const std::string& caption) {
    Svg svg(id, title, 280.0);
    svg.AxisTitles("simulated time (" + std::string(axis.unit) + ")", yTitle);
    bool any = false;
    double low = 0.0;
    double high = 0.0;
    // The first point sets both bounds, so the 0 they start with is not mistaken for a value.
    // NiceRange brings 0 into the range afterwards.
    for (const Line& line : lines) {
        for (const Point& p : line.points) {
            low = any ? std::min(low, p.y) : p.y;
            high = any ? std::max(high, p.y) : p.y;
            any = true;
        }
    }
    if (!any) {
        svg.NoData("the run never showed a hotel being played");
        return svg.Finish(caption);
    }
    // With whole values the top is at least 5, which for 5 ticks makes the step at least 1. A
    // level that stays at 1 is thus drawn on a scale from 0 to 5 and not in steps of 0.2.
    bool whole = true;
    for (const Line& line : lines) {
        for (const Point& p : line.points) {
            whole = whole && p.y == std::floor(p.y);
        }
    }
    // Whole numbers (cash, points, levels) get whole ticks.
    const Range ys = NiceRange(low, whole ? std::max(high, 5.0) : high, 5);
    // The end is rounded up to a full step: a run of 540 s is 9 minutes, the step for 8 ticks is
    // 2, and the axis goes to 10.
    const Range xs = NiceRange(0.0, axis.Of(endTime), 8);
    const auto X = [&](double x) { return Left + (x - xs.min) / (xs.max - xs.min) * svg.PlotWidth(); };
    // Turned over, as SVG counts y downward: on a range of 0 to 40 the value 10 lies at 232 - 0.25
    // * 202 = 181.5.
    const auto Y = [&](double y) {
        return svg.PlotBottom() - (y - ys.min) / (ys.max - ys.min) * svg.PlotHeight();
    };
    // Grid and ticks.
    const double yStep = TickStep(ys.max - ys.min, 5);
    // Adding the step again and again gathers rounding errors, so the last tick may land a trace
    // above the maximum. The small allowance keeps it from being dropped.
    for (double y = ys.min; y <= ys.max + yStep * 1e-6; y += yStep) {
        svg.Add("<line class=\"grid\" x1=\"" + Coord(Left) + "\" x2=\"" + Coord(Width - Right) + "\" y1=\"" +
                Coord(Y(y)) + "\" y2=\"" + Coord(Y(y)) + "\"/>");
        svg.Add("<text class=\"tick\" x=\"" + Coord(Left - 6) + "\" y=\"" + Coord(Y(y) + 4) +
                "\" text-anchor=\"end\">" + TickText(y, yStep) + "</text>");
    }
    const double xStep = TickStep(xs.max - xs.min, 8);
    for (double x = xs.min; x <= xs.max + xStep * 1e-6; x += xStep) {
        svg.Add("<line class=\"tick-mark\" x1=\"" + Coord(X(x)) + "\" x2=\"" + Coord(X(x)) + "\" y1=\"" +
                Coord(svg.PlotBottom()) + "\" y2=\"" + Coord(svg.PlotBottom() + 5) + "\"/>");
        svg.Add("<text class=\"tick\" x=\"" + Coord(X(x)) + "\" y=\"" + Coord(svg.PlotBottom() + 18) +
                "\" text-anchor=\"middle\">" + TickText(x, xStep) + "</text>");
    }
    svg.Add("<line class=\"axis\" x1=\"" + Coord(Left) + "\" x2=\"" + Coord(Left) + "\" y1=\"" + Coord(Top) +
            "\" y2=\"" + Coord(svg.PlotBottom()) + "\"/>");
    svg.Add("<line class=\"axis\" x1=\"" + Coord(Left) + "\" x2=\"" + Coord(Width - Right) + "\" y1=\"" +
            Coord(svg.PlotBottom()) + "\" y2=\"" + Coord(svg.PlotBottom()) + "\"/>");
    // Drawn before the lines, so the data lies over the markers. The label stands just right of
    // its upright line, at the top of the plot.
    for (const Marker& marker : markers) {
        const double x = X(axis.Of(marker.x));
        svg.Add("<line class=\"hotel-change\" x1=\"" + Coord(x) + "\" x2=\"" + Coord(x) + "\" y1=\"" +
                Coord(Top) + "\" y2=\"" + Coord(svg.PlotBottom()) + "\"/>");
        svg.Add("<text class=\"marker-label\" x=\"" + Coord(x + 3) + "\" y=\"" + Coord(Top + 10) + "\">" +
                Escape(marker.label) + "</text>");
    }
    // The legend is filled from the right edge leftward while the lines are taken from last to
    // first, so it reads in the order of `lines`. It also means that the first line is drawn last,
    // on top: the progress lies over the dashed line of what the level needs.
    double legendX = Width - Right;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->points.empty()) {
            continue;
        }
        std::string path;
        const std::vector<Point> points = Thin(line->points);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& p = points[i];
            if (i == 0) {
                path += "M" + Coord(X(p.x)) + " " + Coord(Y(p.y));
            } else if (step) {
                // First across at the old value to the new point's time, then up or down to the
                // new value, so a level is held until the sample that changed it.
                path += " H" + Coord(X(p.x)) + " V" + Coord(Y(p.y));
            } else {
                path += " L" + Coord(X(p.x)) + " " + Coord(Y(p.y));
            }
        }
        // A path that only moves to a point draws nothing, so a single sample gets a dot.
        if (points.size() == 1) {
            svg.Add("<circle class=\"mark point\" cx=\"" + Coord(X(points[0].x)) + "\" cy=\"" +
                    Coord(Y(points[0].y)) + "\" r=\"3\" fill=\"" + line->colour + "\"/>");
        }
        svg.Add("<path class=\"mark line\" d=\"" + path + "\" stroke=\"" + line->colour + "\"" +
                (line->dashed ? " stroke-dasharray=\"5 4\"" : "") + "/>");
        if (lines.size() > 1) {
            // The width of a name is estimated at 8 units a character, plus 26 for the key and the
            // gaps. "progress" takes 90 units and "progress of the level" 194, so their keys start
            // at 452 and 542. A chart with one line needs no legend, its title names it.
            legendX -= 8.0 * static_cast<double>(line->name.size()) + 26.0;
            svg.Add("<rect class=\"legend-key\" x=\"" + Coord(legendX) +
                    "\" y=\"10\" width=\"12\" height=\"4\" fill=\"" + line->colour + "\"/>");
            svg.Add("<text class=\"legend\" x=\"" + Coord(legendX + 16) + "\" y=\"16\">" +
                    Escape(line->name) + "</text>");
        }
    }
    return svg.Finish(caption);
}

// `value` gives only the length of the bar, in the unit of the axis, and `text` is what is read
// beside it. The two may be written differently, as minutes and a clock time.
struct Bar {
    std::string label;
    double value = 0.0;
    std::string text; // the value as written beside the bar
};

// Horizontal bars, one a row, from 0.
std::string BarChart(const std::string& id, const std::string& title, const std::string& valueTitle,
                     const std::string& categoryTitle, const std::vector<Bar>& bars,
                     const std::string& noData, const std::string& caption) {
    // Each bar gets a row of this height, and the chart grows with the number of bars.
    constexpr double RowHeight = 22.0;
    constexpr double LabelWidth = 190.0;
    // Room under the title for the categories' title.
    constexpr double top = Top + 16.0;
    // At least four rows high, so that a chart with few bars, or with none but the reason for it,
    // keeps a usable size: 46 + 48 + 4 * 22 = 182.
    const double height =
        top + Bottom + RowHeight * static_cast<double>(std::max<std::size_t>(bars.size(), 4));
    Svg svg(id, title, height);
    if (bars.empty()) {
        svg.AxisTitles(valueTitle, categoryTitle);
        svg.NoData(noData);
        return svg.Finish(caption);
    }
    // Starts at 0, so a chart of nothing but zeros still has a range, and a negative value would
    // not widen it.
    double high = 0.0;
    bool counts = true;
    for (const Bar& bar : bars) {
        high = std::max(high, bar.value);
        counts = counts && bar.value == std::floor(bar.value);
    }
    if (counts) {
        // Whole numbers get whole ticks.
        high = std::max(high, 5.0);
    }
    // The bars start right of the label column, at 78 + 190 = 268. The 60 units kept free on the
    // right are for the value written after the longest bar, which leaves 408 for the bars.
    const double left = Left + LabelWidth;
    const double plotWidth = Width - Right - left - 60.0;
    const Range xs = NiceRange(0.0, high, 6);
    const auto X = [&](double x) { return left + (x - xs.min) / (xs.max - xs.min) * plotWidth; };
    svg.Add("<text class=\"axis-title\" x=\"" + Coord(left + plotWidth / 2) + "\" y=\"" + Coord(height - 8) +
            "\" text-anchor=\"middle\">" + Escape(valueTitle) + "</text>");
    svg.Add("<text class=\"axis-title\" x=\"" + Coord(left - 8) + "\" y=\"" + Coord(top - 4) +
            "\" text-anchor=\"end\">" + Escape(categoryTitle) + "</text>");
    const double xStep = TickStep(xs.max - xs.min, 6);
    const double bottom = height - Bottom;
    for (double x = xs.min; x <= xs.max + xStep * 1e-6; x += xStep) {
        svg.Add("<line class=\"grid\" x1=\"" + Coord(X(x)) + "\" x2=\"" + Coord(X(x)) + "\" y1=\"" +
                Coord(top) + "\" y2=\"" + Coord(bottom) + "\"/>");
        svg.Add("<text class=\"tick\" x=\"" + Coord(X(x)) + "\" y=\"" + Coord(bottom + 18) +
                "\" text-anchor=\"middle\">" + TickText(x, xStep) + "</text>");
    }
    svg.Add("<line class=\"axis\" x1=\"" + Coord(left) + "\" x2=\"" + Coord(left) + "\" y1=\"" + Coord(top) +
            "\" y2=\"" + Coord(bottom) + "\"/>");
    // The rows are drawn in the order given: sorting is up to the caller.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        const double y = top + RowHeight * static_cast<double>(i);
        const double w = X(bar.value) - left;
        svg.Add("<text class=\"category\" x=\"" + Coord(left - 8) + "\" y=\"" + Coord(y + 15) +
                "\" text-anchor=\"end\">" + Escape(bar.label) + "</text>");
        // A bar is at least 1 unit wide, so a value of 0 still shows where its row begins. The
        // title inside the rect is what a browser shows when the pointer rests on the bar.
        svg.Add("<rect class=\"mark bar\" x=\"" + Coord(left) + "\" y=\"" + Coord(y + 4) + "\" width=\"" +
                Coord(std::max(w, 1.0)) + "\" height=\"" + Coord(RowHeight - 8) + "\"><title>" +
                Escape(bar.label + ": " + bar.text) + "</title></rect>");
        svg.Add("<text class=\"value\" x=\"" + Coord(left + std::max(w, 1.0) + 5) + "\" y=\"" +
                Coord(y + 15) + "\">" + Escape(bar.text) + "</text>");
    }
    return svg.Finish(caption);
}

// A whole of 0 gives "0.0 %" instead of a division by zero; 25 of 200 gives "12.5 %".
std::string Percent(double part, double whole) {
    return Format("%.1f", whole > 0.0 ? 100.0 * part / whole : 0.0) + " %";
}

// One bar split into the shares of the activities, with a legend below that repeats them as
// numbers. The shares are of the sampled time in a hotel, the sum of the activities, not of the
// length of the run.
std::string TimeUseChart(const RunRecord& record) {
    Svg svg("chart-time-use", "Where the player's time went", 190.0);
    double total = 0.0;
    for (const double seconds : record.activity) {
        total += seconds;
    }
    // The sampling interval is part of the text and not read from the record, so whoever changes
    // the sampling must change it here too. The same goes for the captions of the other charts.
    const std::string caption =
        "Share of the " + Format("%.1f", total) +
        " s of simulated time that showed the player in a hotel, sampled every 0.25 s.";
    // Nothing sampled: returns before the shares are worked out, as they divide by the total.
    if (!(total > 0.0)) {
        svg.AxisTitles("share of the time in a hotel (%)", "player");
        svg.NoData("the run never showed the player in a hotel");
        return svg.Finish(caption);
    }
    const double barTop = Top + 10.0;
    const double barHeight = 36.0;
    const double plotWidth = svg.PlotWidth();
    svg.Add("<text class=\"axis-title\" x=\"" + Coord(Left + plotWidth / 2) + "\" y=\"" +
            Coord(barTop + barHeight + 34) +
            "\" text-anchor=\"middle\">share of the time in a hotel (%)</text>");
    for (int tick = 0; tick <= 100; tick += 20) {
        const double x = Left + plotWidth * tick / 100.0;
        svg.Add("<text class=\"tick\" x=\"" + Coord(x) + "\" y=\"" + Coord(barTop + barHeight + 16) +
                "\" text-anchor=\"middle\">" + Int(tick) + "</text>");
    }
    // Each segment starts where the last one ended, and together they fill the plot's 658 units: a
    // quarter of the time is 164.5 wide. An activity without time gets no segment, and so no hover
    // title.
    double x = Left;
    for (int i = 0; i < ActivityCount; ++i) {
        const double seconds = record.activity[static_cast<std::size_t>(i)];
        if (!(seconds > 0.0)) {
            continue;
        }
        const double w = plotWidth * seconds / total;
        svg.Add("<rect class=\"mark segment\" x=\"" + Coord(x) + "\" y=\"" + Coord(barTop) + "\" width=\"" +
                Coord(w) + "\" height=\"" + Coord(barHeight) + "\" fill=\"" +
                ActivityColours[static_cast<std::size_t>(i)] + "\"><title>" +
                Escape(std::string(ActivityNames[static_cast<std::size_t>(i)])) + ": " +
                Percent(seconds, total) + "</title></rect>");
        x += w;
    }
    // The legend: every activity, with its share and seconds, also those at 0.
    const double legendTop = barTop + barHeight + 56.0;
    // Three entries a row, 220 units apart: entry 4 is in the second column of the second row, at
    // x 298 and y 152. The chart's fixed height of 190 has room for three such rows.
    for (int i = 0; i < ActivityCount; ++i) {
        const double seconds = record.activity[static_cast<std::size_t>(i)];
        const double lx = Left + static_cast<double>(i % 3) * 220.0;
        const double ly = legendTop + static_cast<double>(i / 3) * 20.0;
        svg.Add("<rect class=\"legend-key\" x=\"" + Coord(lx) + "\" y=\"" + Coord(ly - 10) +
                "\" width=\"12\" height=\"12\" fill=\"" + ActivityColours[static_cast<std::size_t>(i)] +
                "\"/>");
        svg.Add("<text class=\"legend\" x=\"" + Coord(lx + 18) + "\" y=\"" + Coord(ly) + "\">" +
                Escape(std::string(ActivityNames[static_cast<std::size_t>(i)])) + " " +
                Percent(seconds, total) + " (" + Format("%.1f", seconds) + " s)</text>");
    }
    return svg.Finish(caption);
}

// States how the run ended, then the note and the problems, which are shown for every kind of end
// when there are any, a complete run included. An end without a case here would give no sentence,
// so a new one needs its own.
std::string OutcomeText(const RunRecord& record, const RunOutcome& outcome) {
    const std::string at = "frame " + Int(record.endFrame) + " of " + Int(record.plannedFrames) + ", " +
                           Clock(record.endTime) + " of simulated time";
    std::string text;
    switch (outcome.end) {
    case RunOutcome::End::Complete:
        text = "<p class=\"outcome complete\">The run went to its end: " + Escape(at) + ".</p>\n";
        break;
    case RunOutcome::End::ContentFailed:
        text = "<p class=\"outcome cut\">The run ended early, at " + Escape(at) +
               ": the content failed. This report shows the run as far as it got.</p>\n";
        break;
    case RunOutcome::End::Stopped:
        text = "<p class=\"outcome cut\">The run stopped, at " + Escape(at) +
               ", on an error. This report shows the run as far as it got.</p>\n";
        break;
    }
    if (!outcome.note.empty()) {
        text += "<p class=\"note\">" + Escape(outcome.note) + "</p>\n";
    }
    if (!outcome.problems.empty()) {
        text += "<ul class=\"problems\">\n";
        for (const std::string& problem : outcome.problems) {
            text += "<li>" + Escape(problem) + "</li>\n";
        }
        text += "</ul>\n";
    }
    return text;
}

// The run's key figures as rows of name and value; `row` escapes both, so the values are passed as
// plain text.
std::string FactsTable(const RunRecord& record) {
    std::string text = "<table class=\"facts\">\n";
    const auto row = [&text](const std::string& name, const std::string& value) {
        text += "<tr><th>" + Escape(name) + "</th><td>" + Escape(value) + "</td></tr>\n";
    };
    row("seed", Int(record.seed));
    // Six decimals, as frame times are small fractions: a sixtieth of a second is shown as
    // 0.016667 s.
    row("frame time", Format("%.6f", record.frameTime) + " s");
    row("frames", Int(record.endFrame) + " of " + Int(record.plannedFrames));
    row("simulated time", Clock(record.endTime) + " (" + Format("%.1f", record.endTime) + " s)");
    // The last sample stands for the state at the end. A run without samples leaves the row out,
    // as there is no last element to read.
    if (!record.series.empty()) {
        const SeriesPoint& last = record.series.back();
        row("at the end", "hotel " + Int(last.hotel) + ", level " + Int(last.level) + ", progress " +
                              Int(last.progress) + "/" + Int(last.maxProgress) + ", cash " + Int(last.cash));
    }
    return text + "</table>\n";
}

// The times stay in seconds here, as a Marker wants them.
std::vector<Marker> HotelMarkers(const RunRecord& record) {
    std::vector<Marker> markers;
    for (const HotelChange& change : record.hotelChanges) {
        markers.push_back(Marker{change.time, "to hotel " + Int(change.to)});
    }
    return markers;
}

// The three charts share one time axis and the same markers, so they can be read one above the
// other.
std::string EconomySection(const RunRecord& record) {
    const TimeAxis axis(record.endTime);
    const std::vector<Marker> markers = HotelMarkers(record);
    // The name is used in the legend only, which the chart with both progress lines is the only
    // one to show.
    Line cash{"cash", "#4e79a7", {}, false};
    Line progress{"progress", "#59a14f", {}, false};
    Line needed{"progress of the level", "#bab0ac", {}, true};
    Line level{"level", "#e15759", {}, false};
    // One pass fills all four lines from the same samples. The time is put on the axis unit here,
    // since LineChart takes the points as they are.
    for (const SeriesPoint& p : record.series) {
        const double x = axis.Of(p.time);
        cash.points.push_back(Point{x, static_cast<double>(p.cash)});
        progress.points.push_back(Point{x, static_cast<double>(p.progress)});
        needed.points.push_back(Point{x, static_cast<double>(p.maxProgress)});
        level.points.push_back(Point{x, static_cast<double>(p.level)});
    }
    // Added to the captions only when there is a marker to explain.
    const std::string marked = markers.empty() ? "" : " Dashed upright lines: hotel changes (the elevator).";
    std::string text = "<section id=\"economy\">\n<h2>Cash, progress and hotel level</h2>\n";
    // Cash is drawn with slopes between the samples, the other two charts as steps, since progress
    // and level hold until they change.
    text += LineChart("chart-cash", "The player's cash", axis, record.endTime, "cash", {cash}, markers, false,
                      "The player's cash (the saved model's Cash), sampled every second." + marked);
    text += LineChart("chart-progress", "Hotel progress", axis, record.endTime, "progress (points)",
                      {progress, needed}, markers, true,
                      "The hotel's progress toward its next level, and the progress that level needs; it "
                      "starts again at each level." +
                          marked);
    text += LineChart("chart-level", "Hotel level", axis, record.endTime, "level", {level}, markers, true,
                      "The level of the hotel being played." + marked);
    return text + "</section>\n";
}

// Shows the levels twice: as a table with exact times, and as bars. The table gives way to a
// sentence when no level was seen, and the chart then says the same.
std::string LevelsSection(const RunRecord& record) {
    const TimeAxis axis(record.endTime);
    std::string text = "<section id=\"levels\">\n<h2>Time to reach each level</h2>\n";
    if (record.levels.empty()) {
        text += "<p class=\"no-data\">no data: the run never showed a hotel being played</p>\n";
    } else {
        text += "<table class=\"levels\">\n<tr><th>hotel</th><th>level</th><th>reached at</th><th>time "
                "(s)</th><th>after the level before (s)</th></tr>\n";
        // The time of the latest row of each hotel, so the wait is counted within one hotel even
        // when the rows of several are mixed.
        std::map<int, double> previous;
        for (const LevelReached& level : record.levels) {
            const auto before = previous.find(level.hotel);
            // A level held on arrival was not waited for, and a hotel's first row has nothing
            // before it, so both get a dash. Level 1 at 30.0 s and level 2 at 95.0 s of one hotel
            // give "65.0" for the second.
            const std::string after = level.onArrival || before == previous.end()
                                          ? "–"
                                          : Format("%.1f", level.time - before->second);
            text += "<tr><td>" + Int(level.hotel) + "</td><td>" + Int(level.level) + "</td><td>" +
                    Clock(level.time) + (level.onArrival ? " (held on arrival)" : "") + "</td><td>" +
                    Format("%.1f", level.time) + "</td><td>" + after + "</td></tr>\n";
            // Done for a level held on arrival as well, so the next one is counted from the
            // arrival.
            previous[level.hotel] = level.time;
        }
        text += "</table>\n";
    }
    std::vector<Bar> bars;
    // The length is on the axis unit and the text a clock time: in a run of ten minutes a level
    // reached at 150 s has a bar of 2.5 marked "2:30.0".
    for (const LevelReached& level : record.levels) {
        bars.push_back(Bar{"hotel " + Int(level.hotel) + " level " + Int(level.level), axis.Of(level.time),
                           Clock(level.time) + (level.onArrival ? " (on arrival)" : "")});
    }
    text += BarChart("chart-level-times", "When each level was reached",
                     "simulated time (" + std::string(axis.unit) + ")", "hotel and level", bars,
                     "the run never showed a hotel being played",
                     "The simulated time at which each level of each hotel was first seen.");
    return text + "</section>\n";
}

// Sums the same places in two ways, one by one and by kind. Both lists come from one filter, so
// the shares of the kinds are parts of the total shown above the charts.
std::string IncomeSection(const RunRecord& record) {
    std::vector<PlaceIncome> places;
    std::vector<std::pair<std::string, long long>> kinds; // in the order first seen
    for (const PlaceIncome& place : record.income) {
        // A place that earned nothing gets no bar and adds no kind. When this drops every place,
        // both charts show the reason instead.
        if (place.cash <= 0) {
            continue;
        }
        places.push_back(place);
        // A plain search, which keeps the kinds in the order first seen; a map would sort them by
        // name.
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [&place](const auto& each) { return each.first == place.kind; });
        if (kind == kinds.end()) {
            kinds.emplace_back(place.kind, place.cash);
        } else {
            kind->second += place.cash;
        }
    }
    // Largest first. The sort is stable, so places that earned the same keep the record's order
    // and the same record gives the same page.
    std::stable_sort(places.begin(), places.end(),
                     [](const PlaceIncome& a, const PlaceIncome& b) { return a.cash > b.cash; });
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    long long total = 0;
    std::vector<Bar> placeBars;
    for (const PlaceIncome& place : places) {
        total += place.cash;
        placeBars.push_back(Bar{place.id, static_cast<double>(place.cash), Int(place.cash)});
    }
    std::vector<Bar> kindBars;
    for (const auto& [kind, cash] : kinds) {
        // With kinds of 300 and 100 the first reads "300 (75.0 %)". The total cannot be 0 here, as
        // each kind holds at least one place with cash.
        kindBars.push_back(
            Bar{kind, static_cast<double>(cash),
                Int(cash) + " (" + Percent(static_cast<double>(cash), static_cast<double>(total)) + ")"});
    }
    std::string text = "<section id=\"income\">\n<h2>Income</h2>\n<p>Cash earned onto the places' piles over "
                       "the run: " +
                       Int(total) + " in all.</p>\n";
    const std::string why = "no place earned cash in this run";
    text += BarChart("chart-income-place", "Income per place", "cash earned", "place", placeBars, why,
                     "What each place's pile took in (the rises of its Cash, sampled every second).");
    text += BarChart("chart-income-kind", "Income per kind of place", "cash earned", "kind", kindBars, why,
                     "The same income summed by kind of place, with each kind's share.");
    return text + "</section>\n";
}

// The table shows the four counts even when all are 0; only the chart turns to its "no data" form
// then.
std::string CustomersSection(const RunRecord& record) {
    const CustomerCounts& c = record.customers;
    std::string text = "<section id=\"customers\">\n<h2>Customers</h2>\n<table class=\"customers\">\n";
    text += "<tr><th>served (given a room)</th><td>" + Int(c.served) + "</td></tr>\n";
    text += "<tr><th>lost (sent home without a room)</th><td>" + Int(c.lost) + "</td></tr>\n";
    text += "<tr><th>went home from their room without a toilet visit</th><td>" + Int(c.homeWithoutToilet) +
            "</td></tr>\n";
    text += "<tr><th>toilet visits</th><td>" + Int(c.toiletVisits) + "</td></tr>\n</table>\n";
    std::vector<Bar> bars;
    // One count above 0 is enough for all four bars, so a 0 beside the others is seen as a 0.
    if (c.served + c.lost + c.homeWithoutToilet + c.toiletVisits > 0) {
        bars = {
            Bar{"served", static_cast<double>(c.served), Int(c.served)},
            Bar{"lost", static_cast<double>(c.lost), Int(c.lost)},
            Bar{"home without a toilet", static_cast<double>(c.homeWithoutToilet), Int(c.homeWithoutToilet)},
            Bar{"toilet visits", static_cast<double>(c.toiletVisits), Int(c.toiletVisits)}};
    }
    text += BarChart("chart-customers", "Customers served and lost", "customers", "outcome", bars,
                     "no customer was served or sent home in this run",
                     "Customers followed through the reception's list, sampled every half second.");
    return text + "</section>\n";
}

// Lists the purchases in the order of the record, numbered from 1, with a line of totals below. A
// run without any returns early with a sentence in place of the table.
std::string PurchasesSection(const RunRecord& record) {
    std::string text = "<section id=\"purchases\">\n<h2>Purchases</h2>\n";
    if (record.purchases.empty()) {
        return text +
               "<p class=\"no-data\">no data: nothing was bought or upgraded in this run</p>\n</section>\n";
    }
    long long total = 0;
    text +=
        "<table class=\"purchases\">\n<tr><th>#</th><th>time</th><th>time (s)</th><th>place</th><th>kind</th>"
        "<th>what</th><th>price</th></tr>\n";
    for (std::size_t i = 0; i < record.purchases.size(); ++i) {
        const Purchase& p = record.purchases[i];
        // A purchase without a known price counts as 0 in the sum and is written as "unknown" in
        // its row, so the sum covers the known prices only.
        total += p.price.value_or(0);
        // Levels as the game's labels show them: the model's Lvl 1 is "Lvl 2".
        const std::string what = p.bought ? "bought" : "level " + Int(p.level + 1);
        text += "<tr><td>" + Int(static_cast<long long>(i + 1)) + "</td><td>" + Clock(p.time) + "</td><td>" +
                Format("%.1f", p.time) + "</td><td>" + Escape(p.id) + "</td><td>" + Escape(p.kind) +
                "</td><td>" + what + "</td><td>" + (p.price ? Int(*p.price) : std::string("unknown")) +
                "</td></tr>\n";
    }
    text += "</table>\n<p>" + Int(static_cast<long long>(record.purchases.size())) + " purchases, " +
            Int(total) +
            " cash in all. Levels are written as the game's labels show them (the first level is level "
            "1); times are those of the first sample that showed the purchase, at most a second late.</p>\n";
    return text + "</section>\n";
}

// The rules go by the class names written into the markup above, so a class renamed there must be
// renamed here. Bars get their fill from here, while lines and the segments of the time bar carry
// their own colours. The dashes of .hotel-change are what the captions call dashed upright lines.
constexpr const char* Style =
    R"(body{font-family:sans-serif;margin:24px auto;max-width:820px;color:#222;background:#fff}
h1{font-size:1.6em;margin-bottom:.2em}h2{font-size:1.25em;margin-top:1.6em;border-bottom:1px solid #ddd}
table{border-collapse:collapse;margin:.6em 0}th,td{border:1px solid #ddd;padding:3px 8px;text-align:left;font-size:.9em}
td:last-child{text-align:right}table.facts td:last-child{text-align:left}
figure{margin:.8em 0}figcaption{font-size:.85em;color:#555}
svg.chart{display:block;max-width:100%;height:auto;background:#fafafa;border:1px solid #eee}
svg .title{font-size:14px;font-weight:bold;fill:#222}svg .tick,svg .category,svg .value,svg .legend{font-size:11px;fill:#333}
svg .axis-title{font-size:12px;fill:#222}svg .axis{stroke:#444;stroke-width:1}svg .grid{stroke:#e3e3e3;stroke-width:1}
svg .tick-mark{stroke:#444}svg .line{fill:none;stroke-width:2}svg .bar{fill:#4e79a7}
svg .hotel-change{stroke:#9c27b0;stroke-width:1.5;stroke-dasharray:6 4}svg .marker-label{font-size:11px;fill:#9c27b0}
svg .frame{fill:none;stroke:#ddd}svg .no-data,p.no-data{fill:#999;color:#999;font-style:italic}
.outcome{padding:6px 10px;border-radius:4px}.complete{background:#e8f5e9}.cut{background:#fff3e0;font-weight:bold}
)";

} // namespace

// Goes through the text once, so the ampersands it writes are not escaped again: "a<b" becomes
// "a&lt;b". Calling it on its own result would, giving "a&amp;lt;b". Both kinds of quotes are
// replaced, so the result also fits inside an attribute. Other bytes pass unchanged, which keeps
// UTF-8 characters whole.
std::string Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The order of the calls is the order on the page. The style and the charts are inside it, so the
// report is a single file that can be moved freely. The empty data icon keeps a browser from
// asking for a favicon.
std::string Html(const RunRecord& record, const RunOutcome& outcome) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<link rel=\"icon\" href=\"data:,\">\n<title>Hotel run report</title>\n<style>\n";
    html += Style;
    html += "</style>\n</head>\n<body>\n<h1>Hotel run report</h1>\n";
    html += OutcomeText(record, outcome);
    html += FactsTable(record);
    html += EconomySection(record);
    html += LevelsSection(record);
    html += "<section id=\"time-use\">\n<h2>Where the player's time went</h2>\n" + TimeUseChart(record) +
            "</section>\n";
    html += IncomeSection(record);
    html += CustomersSection(record);
    html += PurchasesSection(record);
    html += "</body>\n</html>\n";
    return html;
}

void Write(const RunRecord& record, const RunOutcome& outcome, const std::filesystem::path& file) {
    // Built in full before the file is opened, since opening empties it: an exception while
    // building leaves an earlier report as it was.
    const std::string html = Html(record, outcome);
    // Binary, so line ends are written as they are on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << html;
    // Flushed before the check, because a write may fail only when the buffer is emptied, and the
    // destructor would not report that. A file that could not be opened is caught by the same
    // check. After a failed write a partial file may remain.
    out.flush();
    if (!out) {
        throw std::runtime_error("cannot write the report " + file.string());
    }
}

} // namespace Sim::ReportWriter
