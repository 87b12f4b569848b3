#pragma once

// A replay file: JSON lines, versioned.
//   line 1   the header: {"format": "hotel-replay", "version": 1, "contentHash", "seed",
//            "frameTime", "checkEvery", "screen": [w, h], "store": {every key at the start},
//            "recordedBy", "options"}
//   then     one line per frame that has input or a checksum, frames rising:
//            {"frame": N, "dt" (only when not the header's frameTime), "events": [...],
//             "checksum": "16 hex digits", "sections": {"model": "16 hex digits", ...},
//             "entries": {"store": 8 hex digits per entry of the section, ...}}
//            frame 0 is the state right after the start scene is live; frame N the state after
//            the N-th frame.
//   last     {"end": N}: the frame count of the session.
// An event is {"pointer": "down"|"move"|"drag"|"up"|"upInPlace", "id", "value": [x, y]}
// (a position, a drag's delta; none for upInPlace), {"click": "HUD/..."} (a button clicked by
// path), {"timeScale": s} (the host changed the time scale between frames: a pause) or
// {"screen": [w, h]} (the window's size changed between frames), {"closeAd": true} (the window's
// Close button on a shown ad), {"consent": true|false} (the window's consent form answered) or
// {"appState": "foreground"|"background"} (the window gained or lost the focus).
// The header's "services" says how the simulated services were set: {"adOverlayTakesInput",
// "consentAutoAnswer"}.

#include "platform/storage/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "sim/GameProbe.h"
#include "sim/replay/StateChecksum.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Sim::Replay {

struct ReplayEvent {
    enum class Kind { Pointer, Click, TimeScale, Screen, CloseAd, Consent, AppState };
    Kind kind = Kind::Pointer;
    Platform::RawPointerEvent pointer{Platform::PointerEventKind::Down, 0, glm::vec2(0.0f)};
    std::string path;
    float timeScale = 1.0f;
    glm::ivec2 screen{0};
    bool consent = false;
    bool foreground = true;

    // Done by the host between frames, before the frame's step.
    bool BeforeStep() const { return kind != Kind::Pointer && kind != Kind::Click; }
};

struct ReplayFrame {
    int frame = 0;
    std::optional<double> dt;
    std::vector<ReplayEvent> events;
    std::optional<Checksum> checksum;
};

struct ReplayHeader {
    static constexpr std::string_view Format = "hotel-replay";
    static constexpr int Version = 1;

    std::uint64_t contentHash = 0;
    std::uint32_t seed = 0;
    double frameTime = 1.0 / 60.0;
    int checkEvery = 60;
    glm::ivec2 screen{540, 960};
    std::vector<Platform::KeyValueStore::Entry> store;
    // The simulated services as the session set them (the window waits for the consent form and
    // lets a shown ad take the input).
    bool adOverlayTakesInput = false;
    bool consentAutoAnswer = true;
    std::string recordedBy;
    // What the session was started with, for the reader (not replayed).
    Json options = Json::object();
};

struct ReplayFileData {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    // The session's frame count; missing when the session ended without closing its file.
    std::optional<int> end;
};

// A file that is not a replay this build can play; the message names the file and the line.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Json ToJson(const ReplayHeader& header);
Json ToJson(const ReplayFrame& frame);
Json ToJson(const ReplayEvent& event);

// Throws ReplayError naming the file and the line of the first problem.
ReplayFileData ReadReplay(const std::filesystem::path& file);

// Writes a replay line by line; the lines reach the disk at every checksum and at the end.
class ReplayWriter {
public:
    // Throws std::runtime_error naming the file when it cannot be written.
    ReplayWriter(const std::filesystem::path& file, const ReplayHeader& header);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    void Write(const ReplayFrame& frame);
    // Writes the end line and closes the file; later calls do nothing.
    void Finish(int frames);
    bool Finished() const { return _finished; }

private:
    void Line(const Json& line);

    std::filesystem::path _file;
    std::ofstream _out;
    bool _finished = false;
};

} // namespace Sim::Replay
