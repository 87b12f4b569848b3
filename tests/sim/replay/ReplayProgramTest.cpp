/*
 * Runs the hotel-sim program as a separate process to record sessions and replay them, and judges
 * the result by its exit status, its error output and the files it leaves. Each test works in its
 * own temporary folder; most record r.jsonl first and then replay it as it is or after an edit.
 * Status 0 means that all checksums agreed, 1 that the replay ran but came to another state, and 2
 * that the file or the arguments were refused.
 */
#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

const std::string Content = std::string(HOTEL_SOURCE_DIR) + "/content";

// Two pushes of the stick after the splash screen, and a walk back.
const char* const Walk = R"({ "steps": [
    { "at": 2.0, "stick": [0.0, 1.0], "for": 1.0 },
    { "at": 3.2, "stick": [1.0, 0.0], "for": 0.8 } ] })";

// Puts the real content folder and --quiet in front of the test's own arguments. Tests that look
// for the summary line of a replay call RunProgram directly, because a quiet replay that succeeds
// prints nothing.
SimTest::ProgramResult Sim(const SimTest::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"--content", Content, "--quiet"});
    return SimTest::RunProgram(HOTEL_SIM_PROGRAM, args, dir.Path());
}

// Parses each line as a JSON value of its own. A line that does not parse throws, which fails the
// calling test.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    for (const std::string& line : SimTest::Lines(SimTest::ReadText(file))) {
        lines.push_back(Json::parse(line));
    }
    return lines;
}

// Writes the lines back in the same one-value-per-line form, so a test can edit a recording and
// replay it.
void WriteLines(const std::filesystem::path& file, const std::vector<Json>& lines) {
    std::string text;
    for (const Json& line : lines) {
        text += line.dump() + "\n";
    }
    SimTest::WriteText(file, text);
}

TEST(ReplayProgram, AScriptedRunRecordsAndReplaysWithEveryChecksumEqualAndTheSameDump) {
    const SimTest::TempDir dir;
    SimTest::WriteText(dir / "walk.json", Walk);
    const SimTest::ProgramResult recorded =
        Sim(dir, {"--seconds", "5", "--seed", "3", "--input", (dir / "walk.json").string(), "--record",
                  (dir / "r.jsonl").string(), "--dump", (dir / "recorded.json").string()});
    ASSERT_EQ(recorded.status, 0) << recorded.err;

    const std::vector<Json> lines = ReadLines(dir / "r.jsonl");
    // A header, at least one frame and the end line; front and back below rely on the list not
    // being empty.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front()["format"], "hotel-replay");
    EXPECT_EQ(lines.front()["version"], 1);
    EXPECT_EQ(lines.front()["seed"], 3);
    EXPECT_EQ(lines.front()["recordedBy"], "hotel-sim");
    // Five seconds at 60 frames a second give 300 frames.
    EXPECT_EQ(lines.back(), Json::parse(R"({"end": 300})"));
    // Collects the frames that carry a checksum and notes whether a pointer went down. Frame 0
    // counts too, so 300 frames yield six checksums.
    std::vector<int> checked;
    bool pressed = false;
    for (const Json& line : lines) {
        if (line.contains("checksum")) {
            checked.push_back(line["frame"]);
            EXPECT_TRUE(line["sections"].contains("model") && line["sections"].contains("store") &&
                        line["sections"].contains("random"))
                << line;
        }
        // Lines without events fall back to an empty array, and events without a pointer to an
        // empty string, so neither needs a check of its own.
        for (const Json& event : line.value("events", Json::array())) {
            pressed = pressed || event.value("pointer", "") == "down";
        }
    }
    EXPECT_EQ(checked, (std::vector<int>{0, 60, 120, 180, 240, 300}));
    EXPECT_TRUE(pressed) << "the stick's presses are recorded";

    const SimTest::ProgramResult replayed =
        Sim(dir, {"--replay", (dir / "r.jsonl").string(), "--dump", (dir / "replayed.json").string()});
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.err, "");
    // The final dumps must match byte for byte, a stricter test than the checksums, which round
    // floats.
    EXPECT_EQ(SimTest::ReadText(dir / "replayed.json"), SimTest::ReadText(dir / "recorded.json"));

    const SimTest::ProgramResult told = SimTest::RunProgram(
        HOTEL_SIM_PROGRAM, {"--content", Content, "--replay", (dir / "r.jsonl").string()}, dir.Path());
    EXPECT_EQ(told.status, 0);
    EXPECT_NE(told.err.find("replay " + (dir / "r.jsonl").string() + ": 300 frames, 6 checksums equal"),
              std::string::npos)
        << told.err;
}

// Another frame time is the header's, and the replay steps it.
TEST(ReplayProgram, ARunAtAnotherFrameTimeReplaysAtIt) {
    const SimTest::TempDir dir;
    SimTest::WriteText(dir / "walk.json", Walk);
    // Four seconds in steps of 0.025 s make 160 frames. The replay gets no --dt, so it can take
    // the step only from the file.
    ASSERT_EQ(Sim(dir, {"--seconds", "4", "--dt", "0.025", "--input", (dir / "walk.json").string(),
                        "--record", (dir / "r.jsonl").string()})
                  .status,
              0);
    const std::vector<Json> lines = ReadLines(dir / "r.jsonl");
    EXPECT_EQ(lines.front()["frameTime"], 0.025);
    EXPECT_EQ(lines.back(), Json::parse(R"({"end": 160})"));
    const SimTest::ProgramResult replayed = SimTest::RunProgram(
        HOTEL_SIM_PROGRAM, {"--content", Content, "--replay", (dir / "r.jsonl").string()}, dir.Path());
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    // The checksums stay 60 frames apart whatever the frame time: 0, 60 and 120, since 180 lies
    // beyond the end.
    EXPECT_NE(replayed.err.find(": 160 frames, 3 checksums equal"), std::string::npos) << replayed.err;
}

// The bot's presses and clicks are in the file; the replay plays them, not the bot.
TEST(ReplayProgram, AnAutoplayRunReplaysFromItsEventsAlone) {
    const SimTest::TempDir dir;
    const SimTest::ProgramResult recorded =
        Sim(dir, {"--autoplay", "--seconds", "20", "--record", (dir / "r.jsonl").string()});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const SimTest::ProgramResult replayed = Sim(dir, {"--replay", (dir / "r.jsonl").string()});
    EXPECT_EQ(replayed.status, 0) << replayed.err;

    std::vector<Json> lines = ReadLines(dir / "r.jsonl");
    // Erasing a key that a line does not have does nothing, so the header and end lines pass
    // through unchanged. The checksums stay, and still describe the run that was played.
    for (Json& line : lines) {
        line.erase("events");
    }
    WriteLines(dir / "idle.jsonl", lines);
    const SimTest::ProgramResult idle = Sim(dir, {"--replay", (dir / "idle.jsonl").string()});
    EXPECT_EQ(idle.status, 1) << "without its events nobody plays: " << idle.err;
    EXPECT_NE(idle.err.find(": the checksum differs"), std::string::npos) << idle.err;
}

// The store of the data folder is the replay's start; a changed one fails at frame 0 naming the section.
TEST(ReplayProgram, TheRecordedStoreIsWhereTheReplayStartsAndADifferenceIsNamed) {
    const SimTest::TempDir dir;
    // The first session saves into the data folder and the second starts from that save while
    // recording, so the header must hold a store that is not empty.
    ASSERT_EQ(Sim(dir, {"--seconds", "4", "--cash", "300", "--data", (dir / "data").string()}).status, 0);
    const SimTest::ProgramResult recorded = Sim(
        dir, {"--seconds", "3", "--data", (dir / "data").string(), "--record", (dir / "r.jsonl").string()});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    std::vector<Json> lines = ReadLines(dir / "r.jsonl");
    ASSERT_TRUE(lines.front()["store"].contains("model")) << "the first session's save is in the header";

    const SimTest::ProgramResult replayed = Sim(dir, {"--replay", (dir / "r.jsonl").string()});
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    // A data folder that holds a later save gets the recorded store in its place.
    const SimTest::ProgramResult onData =
        Sim(dir, {"--replay", (dir / "r.jsonl").string(), "--data", (dir / "data").string()});
    // The folder's own save must not leak into the replay; otherwise the state would differ from
    // the recorded one.
    EXPECT_EQ(onData.status, 0) << onData.err;

    // The save is JSON text inside a JSON string, so it is parsed, changed and turned back into
    // text. Only the starting store changes while the recorded checksums stay, so the very first
    // comparison, at frame 0, has to fail.
    Json model = Json::parse(lines.front()["store"]["model"].get<std::string>());
    model["Cash"] = model["Cash"].get<int>() + 1;
    lines.front()["store"]["model"] = model.dump();
    WriteLines(dir / "changed.jsonl", lines);
    const SimTest::ProgramResult changed = Sim(dir, {"--replay", (dir / "changed.jsonl").string()});
    EXPECT_EQ(changed.status, 1);
    const std::string prefix =
        "hotel-sim: replay " + (dir / "changed.jsonl").string() + ": frame 0: the checksum differs";
    // Stops here if nothing was printed, since the checks below index the first line.
    ASSERT_FALSE(changed.ErrLines().empty()) << changed.err;
    EXPECT_EQ(changed.ErrLines()[0].rfind(prefix, 0), 0u) << changed.err;
    EXPECT_NE(changed.ErrLines()[0].find("the first section that differs is section 'model': recorded "),
              std::string::npos)
        << changed.err;
    // Cash is the first of the model's three entries, hence entry 0, and the report can name the
    // key and not just the section.
    EXPECT_NE(changed.ErrLines()[0].find(
                  "; the first entry that differs is 'Cash', entry 0 of 3 replayed, 3 recorded"),
              std::string::npos)
        << changed.err;
}

TEST(ReplayProgram, AReplayOfOtherContentOrADamagedFileIsRefused) {
    const SimTest::TempDir dir;
    ASSERT_EQ(Sim(dir, {"--seconds", "1", "--record", (dir / "r.jsonl").string()}).status, 0);

    const std::filesystem::path other = dir / "content";
    std::filesystem::copy(Content, other, std::filesystem::copy_options::recursive);
    // One extra line break in a file that is only text is enough to change the content hash.
    SimTest::WriteText(other / "README.md", SimTest::ReadText(other / "README.md") + "\n");
    const SimTest::ProgramResult otherContent = SimTest::RunProgram(
        HOTEL_SIM_PROGRAM, {"--content", other.string(), "--replay", (dir / "r.jsonl").string()}, dir.Path());
    EXPECT_EQ(otherContent.status, 2);
    EXPECT_NE(otherContent.err.find(": recorded on other content (content hash "), std::string::npos)
        << otherContent.err;

    const std::string text = SimTest::ReadText(dir / "r.jsonl");
    const std::size_t lastLines = SimTest::Lines(text).size();
    // Six characters less cut into the end line without removing it: {"end":60} and its line break
    // are 11 characters, which leaves 5. The number of lines therefore stays the same, and the
    // error must name the last one.
    SimTest::WriteText(dir / "cut.jsonl", text.substr(0, text.size() - 6));
    const SimTest::ProgramResult cut = Sim(dir, {"--replay", (dir / "cut.jsonl").string()});
    EXPECT_EQ(cut.status, 2);
    EXPECT_NE(cut.err.find((dir / "cut.jsonl").string() + ":" + std::to_string(lastLines) +
                           ": not a JSON line (damaged or cut short)"),
              std::string::npos)
        << cut.err;

    // Options that would alter the run are refused next to --replay. The first element spells out
    // its type because the bare braces after it cannot supply the list's element type.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--autoplay"}, {"--seed", "4"}, {"--seconds", "2"}, {"--cash", "5"}}) {
        std::vector<std::string> args{"--replay", (dir / "r.jsonl").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(Sim(dir, args).status, 2) << "a replay plays the file as it is, not with " << extra[0];
    }
}

} // namespace
