/*
 * Checks the replay file format from both sides: what ReplayWriter writes must come back unchanged
 * from ReadReplay, and damaged text must be refused with an error that names the file and the
 * line. The round trip goes through the writer, while the other tests write raw text so that they
 * control each byte. The damage cases share one header line, followed by the broken line, and
 * compare the whole message, so rewording an error in the reader means changing the table too.
 */
#include "sim/SimTestSupport.h"

#include "sim/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sim::Replay::ReplayError;
using Sim::Replay::ReplayEvent;
using Sim::Replay::ReplayFrame;
using Sim::Replay::ReplayHeader;

const char* const Header =
    R"({"format":"hotel-replay","version":1,"contentHash":"00112233445566ff","seed":7,)"
    R"("frameTime":0.016666666666666666,"checkEvery":60,"screen":[540,960],"store":{}})";

TEST(ReplayFile, WhatIsWrittenReadsBackExactlyFloatsAndFrameTimesIncluded) {
    const SimTest::TempDir dir;
    ReplayHeader header;
    // Both numbers lie above the signed ranges: the hash has its top bit set, and 4000000000
    // exceeds 2147483647, the largest signed 32-bit value. Passing through a signed type on the
    // way would change them.
    header.contentHash = 0xfedcba9876543210ull;
    header.seed = 4000000000u;
    header.frameTime = 1.0 / 60.0;
    header.screen = {600, 1000};
    // One value is a number and the other a string that contains quotes, so both the type and the
    // escaping have to survive the file.
    header.store = {{"HotelLvl1", 3}, {"model", std::string("{\"Cash\":5}")}};
    header.adOverlayTakesInput = true;
    header.consentAutoAnswer = false;
    ReplayFrame frame;
    frame.frame = 3;
    frame.dt = 0.0171234567891; // a window's frame
    ReplayEvent down;
    down.pointer = {Platform::PointerEventKind::Down, 0, {270.123456f, 300.1f}};
    ReplayEvent drag;
    // One third has no exact binary form, so the file must carry enough digits to give back the
    // very same float; the comparison below is exact, not approximate.
    drag.pointer = {Platform::PointerEventKind::Drag, 0, {1.0f / 3.0f, -85.0f}};
    ReplayEvent up;
    up.pointer = {Platform::PointerEventKind::UpInPlace, 2, {0.0f, 0.0f}};
    ReplayEvent click;
    click.kind = ReplayEvent::Kind::Click;
    click.path = "HUD/LevelUp/Panel/Close";
    ReplayEvent pause;
    pause.kind = ReplayEvent::Kind::TimeScale;
    pause.timeScale = 0.0f;
    ReplayEvent screen;
    screen.kind = ReplayEvent::Kind::Screen;
    screen.screen = {720, 1280};
    ReplayEvent closeAd;
    closeAd.kind = ReplayEvent::Kind::CloseAd;
    ReplayEvent noConsent;
    noConsent.kind = ReplayEvent::Kind::Consent;
    noConsent.consent = false;
    ReplayEvent background;
    background.kind = ReplayEvent::Kind::AppState;
    background.foreground = false;
    // The checks below go by position: 0 to 2 are the pointer events, 3 the click, 4 the pause, 5
    // the screen, 6 the closed ad, 7 the consent and 8 the app state. A new event belongs at the
    // end, or the indices must move with it.
    frame.events = {down, drag, up, click, pause, screen, closeAd, noConsent, background};
    // The sections cover a list without entries and one whose entries are zero, a mixed value and
    // all bits set, so leading zeros and the full 32-bit width are both tried.
    frame.checksum = Sim::Replay::Checksum{
        0x1234ull,
        {{"model", 0x1ull, {}}, {"store", 0xffffffffffffffffull, {0x0u, 0xdeadbeefu, 0xffffffffu}}}};
    {
        Sim::Replay::ReplayWriter writer(dir / "r.jsonl", header);
        writer.Write(frame);
        // The end is larger than the last written frame, 3, so it has to be read from its own line
        // and cannot be taken from the frames.
        writer.Finish(10);
    }

    const Sim::Replay::ReplayFileData read = Sim::Replay::ReadReplay(dir / "r.jsonl");
    EXPECT_EQ(read.header.contentHash, header.contentHash);
    EXPECT_EQ(read.header.seed, header.seed);
    EXPECT_EQ(read.header.frameTime, header.frameTime);
    EXPECT_EQ(read.header.screen, header.screen);
    EXPECT_EQ(read.header.store, header.store);
    EXPECT_TRUE(read.header.adOverlayTakesInput);
    EXPECT_FALSE(read.header.consentAutoAnswer);
    ASSERT_EQ(read.frames.size(), 1u);
    const ReplayFrame& back = read.frames[0];
    EXPECT_EQ(back.frame, 3);
    EXPECT_EQ(back.dt, frame.dt);
    ASSERT_EQ(back.events.size(), frame.events.size());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.events[i].kind, ReplayEvent::Kind::Pointer) << i;
        EXPECT_EQ(back.events[i].pointer.kind, frame.events[i].pointer.kind) << i;
        EXPECT_EQ(back.events[i].pointer.pointerId, frame.events[i].pointer.pointerId) << i;
        EXPECT_EQ(back.events[i].pointer.value, frame.events[i].pointer.value) << "bit for bit, " << i;
    }
    EXPECT_EQ(back.events[3].path, click.path);
    EXPECT_EQ(back.events[4].timeScale, 0.0f);
    EXPECT_TRUE(back.events[4].BeforeStep());
    EXPECT_EQ(back.events[5].screen, screen.screen);
    EXPECT_EQ(back.events[6].kind, ReplayEvent::Kind::CloseAd);
    EXPECT_EQ(back.events[7].kind, ReplayEvent::Kind::Consent);
    EXPECT_FALSE(back.events[7].consent);
    EXPECT_TRUE(back.events[7].BeforeStep());
    EXPECT_EQ(back.events[8].kind, ReplayEvent::Kind::AppState);
    EXPECT_FALSE(back.events[8].foreground);
    EXPECT_EQ(back.checksum, frame.checksum);
    EXPECT_EQ(read.end, 10);
}

TEST(ReplayFile, AFileWithoutItsEndLineStillReads) {
    const SimTest::TempDir dir;
    // Frames may leave gaps, here from 0 to 60, and a missing end line leaves the end without a
    // value instead of raising an error.
    SimTest::WriteText(dir / "r.jsonl", std::string(Header) + "\n{\"frame\":0}\n{\"frame\":60}\n");
    const auto read = Sim::Replay::ReadReplay(dir / "r.jsonl");
    EXPECT_EQ(read.frames.size(), 2u);
    EXPECT_FALSE(read.end.has_value());
}

// One broken file: the name becomes the suffix of the test's name, the text is the whole file, and
// the expected message starts with the line number.
struct Damage {
    const char* name;
    std::string text;
    std::string expected; // after "FILE:"
};

class ReplayFileDamage : public testing::TestWithParam<Damage> {};

TEST_P(ReplayFileDamage, IsRefusedNamingTheLine) {
    const SimTest::TempDir dir;
    const std::filesystem::path file = dir / "r.jsonl";
    SimTest::WriteText(file, GetParam().text);
    // A read that succeeds reaches FAIL, which records the failure and returns. Only ReplayError
    // is caught, so an exception of another type also fails the test.
    try {
        Sim::Replay::ReadReplay(file);
        FAIL() << "read a damaged file";
    } catch (const ReplayError& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ":" + GetParam().expected);
    }
}

const std::string H = std::string(Header) + "\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayFileDamage,
    testing::Values(
        Damage{"Empty", "", "1: the file is empty: no header line"},
        Damage{"NotAReplay",
               R"({"format":"dump","version":1})"
               "\n",
               "1: not a replay file: the format is \"dump\", expected \"hotel-replay\""},
        Damage{"UnknownVersion",
               R"({"format":"hotel-replay","version":2})"
               "\n",
               "1: version 2 is not known (this build reads version 1)"},
        Damage{"FramesNotRising", H + "{\"frame\":5}\n{\"frame\":5}\n",
               "3: frame 5 does not come after frame 5"},
        Damage{"BadChecksum", H + "{\"frame\":60,\"checksum\":\"xyz\",\"sections\":{}}\n",
               "2: the field 'checksum' must be 16 hex digits, got \"xyz\""},
        Damage{
            "UnknownEvent", H + "{\"frame\":1,\"events\":[{\"jump\":1}]}\n",
            "2: events[0] is no known event (pointer, click, timeScale, screen, closeAd, consent, appState): "
            "{\"jump\":1}"},
        Damage{"UnknownPhase", H + "{\"frame\":1,\"events\":[{\"pointer\":\"hover\",\"id\":0}]}\n",
               "2: events[0].pointer: unknown phase \"hover\""},
        Damage{"PointerWithoutPosition", H + "{\"frame\":1,\"events\":[{\"pointer\":\"down\",\"id\":0}]}\n",
               "2: the field 'value' is missing"},
        Damage{"BadFrameTime", H + "{\"frame\":1,\"dt\":-1}\n",
               "2: the field 'dt' must lie in (0, 1] seconds, got -1"},
        Damage{"LineAfterTheEnd", H + "{\"end\":3}\n{\"frame\":4}\n", "3: a line after the end line"},
        Damage{"MissingContentHash",
               R"({"format":"hotel-replay","version":1})"
               "\n",
               "1: the field 'contentHash' is missing"},
        Damage{"ServiceSettingNotABoolean",
               R"({"format":"hotel-replay","version":1,"contentHash":"00112233445566ff","seed":7,)"
               R"("frameTime":0.016666666666666666,"checkEvery":60,"screen":[540,960],"store":{},)"
               R"("services":{"consentAutoAnswer":"yes"}})"
               "\n",
               "1: the field 'consentAutoAnswer' must be true or false, got \"yes\""}),
    [](const testing::TestParamInfo<Damage>& c) { return std::string(c.param.name); });

// The cut-short line's message carries the parser's words; its start is what matters.
TEST(ReplayFile, ALineCutShortIsNamedAsDamaged) {
    const SimTest::TempDir dir;
    const std::filesystem::path file = dir / "r.jsonl";
    SimTest::WriteText(file, H + "{\"frame\":0}\n{\"frame\":60,\"events\":[{\"cli");
    try {
        Sim::Replay::ReadReplay(file);
        FAIL();
    } catch (const ReplayError& e) {
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means that the message begins with this text.
        EXPECT_EQ(
            std::string(e.what()).rfind(file.string() + ":3: not a JSON line (damaged or cut short)", 0), 0u)
            << e.what();
    }
}

} // namespace
