// The balance report's page from records made up for the case: charts with their data or a
// "no data" note, escaped texts, and how the run ended.

#include "sim/report/ReportWriter.h"
#include "sim/report/ReportCharts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A run that fits together: 600 frames at 1/60 s are the 10.0 s of endTime, and endFrame equals
// plannedFrames, so it counts as complete. Cases that need an early end change a copy. Several
// expected texts below are worked out from these numbers, so a change here has to be carried over
// to them.
Sim::RunRecord Played() {
    Sim::RunRecord record;
    record.seed = 7;
    record.frameTime = 1.0 / 60.0;
    record.plannedFrames = 600;
    record.endFrame = 600;
    record.endTime = 10.0;
    // One point a second, with cash rising from 110 to 200. The third value turns to 2 at i = 6,
    // with the hotel change at 6.0, and the fourth at i = 4, with the level reached at 4.0.
    for (int i = 1; i <= 10; ++i) {
        record.series.push_back(
            Sim::SeriesPoint{static_cast<double>(i), 100 + 10 * i, i < 6 ? 1 : 2, i < 4 ? 1 : 2, i % 4, 10});
    }
    record.levels = {{1, 1, 0.25, true}, {1, 2, 4.0, false}, {2, 1, 6.0, true}};
    record.hotelChanges = {{6.0, 1, 2}};
    // Seconds for each activity, in the order of the Sim::Activity values; they add up to 9.75,
    // the total from which the shares are taken. One entry is zero on purpose.
    record.activity = {2.0, 1.0, 3.0, 0.5, 0.0, 3.25};
    // The second id holds all five characters that need escaping in HTML, and the third place has
    // earned nothing.
    record.income = {
        {"Hotel1Room0", "Room", 30}, {"Hotel1<Lobby>&\"Co'", "Reception", 15}, {"Hotel1Area2", "Area", 0}};
    // One purchase with a known price and one upgrade without, so that both ways of filling the
    // price cell are used.
    record.purchases = {{3.0, "Hotel1Creation1", "Creation", 0, true, 250},
                        {5.0, "Hotel1Room0", "Room", 1, false, std::nullopt}};
    record.customers = {3, 1, 2, 1};
    return record;
}

// The empty second argument is a default outcome, which the page reports as a run that went to its
// end.
TEST(ReportWriter, EveryChartDrawsItsDataWithAxesAndTheTablesListTheRun) {
    const std::string html = Sim::ReportWriter::Html(Played(), {});
    for (const char* id : ReportTest::ChartIds) {
        SCOPED_TRACE(id);
        const std::string chart = ReportTest::Chart(html, id);
        // Fatal, since the checks on the content say nothing useful about a chart that was not
        // found; SCOPED_TRACE names the id in the message.
        ASSERT_FALSE(chart.empty());
        EXPECT_TRUE(ReportTest::HasMarks(chart));
        EXPECT_EQ(chart.find("no data"), std::string::npos);
        EXPECT_NE(chart.find("class=\"axis-title\""), std::string::npos) << "every chart names its axes";
    }
    EXPECT_NE(ReportTest::Chart(html, "chart-cash").find("simulated time (s)"), std::string::npos);
    EXPECT_NE(ReportTest::Chart(html, "chart-cash").find("class=\"hotel-change\""), std::string::npos)
        << "the elevator's change of hotel is marked";
    // 3.0 / 9.75 = 0.3077, printed with one decimal as 30.8 %.
    EXPECT_NE(ReportTest::Chart(html, "chart-time-use").find("serving 30.8 % (3.0 s)"), std::string::npos)
        << "3 of 9.75 s, rounded";
    EXPECT_NE(html.find("<td>Hotel1Creation1</td><td>Creation</td><td>bought</td><td>250</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td>Hotel1Room0</td><td>Room</td><td>level 2</td><td>unknown</td>"),
              std::string::npos)
        << "Lvl 1 is what the game's label calls level 2; a price not seen is not made up";
    EXPECT_NE(html.find("The run went to its end"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos) << "no scripts";
    EXPECT_EQ(html.find("http://www.w3.org/2000/svg\">"), html.find("http"))
        << "nothing is fetched: the only address is the SVG namespace";
}

// Checks the escaping twice: in the finished page, through the place id made up for it, and on
// Escape directly.
TEST(ReportWriter, TextsAreEscaped) {
    const std::string html = Sim::ReportWriter::Html(Played(), {});
    EXPECT_NE(html.find("Hotel1&lt;Lobby&gt;&amp;&quot;Co&#39;"), std::string::npos);
    EXPECT_EQ(html.find("<Lobby>"), std::string::npos);
    EXPECT_EQ(Sim::ReportWriter::Escape("a<b>&\"'"), "a&lt;b&gt;&amp;&quot;&#39;");
}

// The record keeps its defaults except for the length of the run, so there are no samples, no
// income and no counted time. Shares and scales then have a total of zero to divide by, which must
// end in a note and not in a number.
TEST(ReportWriter, AnIdleRunWithoutAHotelGivesANoDataNoteInEveryChart) {
    Sim::RunRecord record;
    record.plannedFrames = 60;
    record.endFrame = 60;
    record.endTime = 1.0;
    const std::string html = Sim::ReportWriter::Html(record, {});
    for (const char* id : ReportTest::ChartIds) {
        SCOPED_TRACE(id);
        const std::string chart = ReportTest::Chart(html, id);
        ASSERT_FALSE(chart.empty());
        EXPECT_FALSE(ReportTest::HasMarks(chart));
        EXPECT_NE(chart.find("class=\"no-data\""), std::string::npos);
    }
    EXPECT_NE(html.find("nothing was bought or upgraded"), std::string::npos);
    // A zero divided by zero would be printed as nan, and another number divided by zero as inf.
    // The search covers the whole page, so no fixed text or style in it may contain these letters
    // either.
    EXPECT_EQ(html.find("nan"), std::string::npos);
    EXPECT_EQ(html.find("inf"), std::string::npos);
}

// ContentFailed and Stopped share the frame count and the list of problems but open with different
// sentences. Problem texts go through the same escaping as ids, as the <Hotel> in the first one
// shows.
TEST(ReportWriter, ARunThatEndedEarlySaysSoWithItsProblems) {
    Sim::RunRecord record = Played();
    record.endFrame = 300;
    record.endTime = 5.0;
    const std::string failed = Sim::ReportWriter::Html(
        record, {Sim::RunOutcome::End::ContentFailed, {"scenes/Hotel2.json: <Hotel>: bad field"}});
    EXPECT_NE(failed.find("The run ended early, at frame 300 of 600"), std::string::npos);
    EXPECT_NE(failed.find("as far as it got"), std::string::npos);
    EXPECT_NE(failed.find("<li>scenes/Hotel2.json: &lt;Hotel&gt;: bad field</li>"), std::string::npos);
    const std::string stopped =
        Sim::ReportWriter::Html(record, {Sim::RunOutcome::End::Stopped, {"disk full"}});
    EXPECT_NE(stopped.find("The run stopped, at frame 300 of 600"), std::string::npos);
    EXPECT_NE(stopped.find("<li>disk full</li>"), std::string::npos);
}

// 36000 samples, one a second for ten hours, must be reduced before they are drawn. The upper
// bound of 1200 segments means about one segment for every 30 samples; the lower bound of 500
// keeps the line from being thinned until its shape is lost.
TEST(ReportWriter, ALongSeriesIsThinnedToADrawableLine) {
    Sim::RunRecord record;
    record.endTime = 36000.0;
    for (int i = 0; i < 36000; ++i) {
        record.series.push_back(Sim::SeriesPoint{static_cast<double>(i), i, 1, 1, 0, 10});
    }
    const std::string chart = ReportTest::Chart(Sim::ReportWriter::Html(record, {}), "chart-cash");
    std::size_t segments = 0;
    // Each " L" in the chart's text is taken as one line-to command of an SVG path, so the count
    // depends on the writer putting a space before the letter.
    for (std::size_t at = chart.find(" L"); at != std::string::npos; at = chart.find(" L", at + 1)) {
        ++segments;
    }
    EXPECT_GT(segments, 500u);
    EXPECT_LE(segments, 1200u);
    EXPECT_NE(chart.find("simulated time (min)"), std::string::npos) << "a long run counts in minutes";
}

} // namespace
