#pragma once

#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "sim/GameProbe.h"
#include "sim/replay/ReplayFile.h"

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>

namespace Sim::Replay {

// Records a session into a replay file: the store as it is when Begin is called (before the
// start scene loads), then per frame its time, the pointer events the UI event system handled
// and the buttons clicked by path, the host's changes of time scale and screen size between
// frames, and every `checkEvery` frames the state checksum. It runs last in each phase, so the
// checksum of a frame is taken at its very end.
class Recorder final : public Platform::EngineSystem, public Platform::InputTap {
public:
    Recorder();
    ~Recorder() override;

    int Priority() const override { return INT_MAX; }
    void PreUpdate() override;
    void EndFrame() override;

    // Opens the file and writes the header with the store's keys. Throws std::runtime_error
    // naming the file when it cannot be written. The header's store is filled here.
    void Begin(const std::filesystem::path& file, ReplayHeader header);
    // The start scene is live: writes the checksum of frame 0, the state the first frame starts
    // from. The first frame does it when the program did not.
    void Started();
    // The length of the frame about to be stepped, when it is not the header's frame time (a
    // window on the wall clock).
    void SetNextFrameTime(double seconds) { _nextDt = seconds; }
    // Writes the end line and closes the file (the destructor does it too).
    void Finish();
    bool Recording() const { return _writer != nullptr && !_writer->Finished(); }
    int Frames() const { return _frame; }

    void OnPointerEvent(const Platform::RawPointerEvent& event) override;
    void OnClickByPath(std::string_view path) override;
    // What the host did to the game between frames (a dialog of its own answered); recorded for
    // the next frame.
    void OnHostAction(const ReplayEvent& event);

private:
    void Checkpoint(ReplayFrame& frame) const;
    void NoteHostChanges();
    // The first thing heard in a frame notes what the host changed before it.
    void OpenFrame();

    std::unique_ptr<GameProbe> _probe;
    std::unique_ptr<ReplayWriter> _writer;
    ReplayHeader _header;
    ReplayFrame _current;
    std::optional<double> _nextDt;
    int _frame = 0;
    bool _started = false;
    bool _noted = false;
    float _timeScale = 1.0f;
    glm::ivec2 _screen{0};
};

} // namespace Sim::Replay
