/*
 * Gathers what reaches the game from outside into one pending frame and writes it out when the
 * frame ends. Begin opens the writer and hooks the recorder into the event system as its tap; from
 * then on whichever comes first, an input, a host action or PreUpdate, opens the frame, and
 * EndFrame closes it. Before Begin and after Finish the callbacks do nothing.
 */
#include "sim/replay/Recorder.h"

#include "platform/ads/AdService.h"
#include "platform/consent/ConsentService.h"
#include "platform/log/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "sim/HotelProbe.h"

#include <exception>

namespace Sim::Replay {

Recorder::Recorder() : _probe(std::make_unique<HotelProbe>()) {}

// The tap is released first, and only if it is still this recorder, so the event system is not
// left pointing at a destroyed object. Finish may throw, which must not leave a destructor, so the
// error is logged instead.
Recorder::~Recorder() {
    if (Platform::Engine* engine = Platform::Engine::TryCurrent()) {
        if (auto* events = engine->FindSystem<Platform::EventSystem>();
            events != nullptr && events->Tap() == this) {
            events->SetTap(nullptr);
        }
    }
    try {
        Finish();
    } catch (const std::exception& e) {
        Platform::Log::Exception(e);
    }
}

void Recorder::Begin(const std::filesystem::path& file, ReplayHeader header) {
    header.store.clear();
    if (Platform::KeyValueStore::IsInstalled()) {
        header.store = Platform::KeyValueStore::Current().Entries();
    }
    header.screen = {Platform::Screen::Width(), Platform::Screen::Height()};
    Platform::Engine& engine = Platform::Engine::Current();
    header.adOverlayTakesInput = engine.System<Platform::Ads::AdService>().Settings().overlayTakesInput;
    header.consentAutoAnswer = engine.System<Platform::Consent::ConsentService>().Settings().autoAnswer;
    // The writer takes the header before it is moved into the member; the other way round it would
    // be given an emptied one.
    _writer = std::make_unique<ReplayWriter>(file, header);
    _header = std::move(header);
    // The baseline for the first frame: only changes made after this point are noted as the
    // host's.
    _timeScale = Platform::Time::TimeScale();
    _screen = _header.screen;
    Platform::Engine::Current().System<Platform::EventSystem>().SetTap(this);
}

void Recorder::Checkpoint(ReplayFrame& frame) const {
    frame.checksum = StateChecksum::Take(_probe.get());
}

// The host's changes between frames: Escape's pause sets the time scale, a resized window the
// screen. The game's own changes happen inside frames and replay by themselves.
void Recorder::NoteHostChanges() {
    if (Platform::Time::TimeScale() != _timeScale) {
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::TimeScale;
        event.timeScale = Platform::Time::TimeScale();
        _current.events.push_back(event);
    }
    const glm::ivec2 screen(Platform::Screen::Width(), Platform::Screen::Height());
    if (screen != _screen) {
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::Screen;
        event.screen = screen;
        _current.events.push_back(event);
    }
}

void Recorder::Started() {
    if (!Recording() || _started) {
        return;
    }
    // Set before writing, so frame 0 is written once, whether the program calls this or the first
    // OpenFrame does.
    _started = true;
    ReplayFrame first;
    first.frame = 0;
    Checkpoint(first);
    _writer->Write(first);
}

void Recorder::OpenFrame() {
    if (!Recording() || _noted) {
        return;
    }
    Started();
    _noted = true;
    // EndFrame has not counted this frame yet, hence the + 1. Host changes are noted before the
    // caller adds its own event, which keeps them ahead of the frame's input in the list.
    _current.frame = _frame + 1;
    NoteHostChanges();
}

void Recorder::PreUpdate() {
    OpenFrame();
}

void Recorder::EndFrame() {
    if (!Recording()) {
        return;
    }
    ++_frame;
    _current.frame = _frame;
    // Only a differing length is stored; a frame without one ran for the header's frame time.
    if (_nextDt && *_nextDt != _header.frameTime) {
        _current.dt = *_nextDt;
    }
    _nextDt.reset();
    // With checkEvery at 60, frames 60, 120 and so on carry a checksum.
    if (_frame % _header.checkEvery == 0) {
        Checkpoint(_current);
    }
    // Quiet frames are not written, so frame numbers in the file may jump; Finish passes on the
    // total count.
    if (!_current.events.empty() || _current.dt || _current.checksum) {
        _writer->Write(_current);
    }
    _current = ReplayFrame{};
    _noted = false;
    // Taken again at the frame's end, so what the game changed during the frame is not mistaken
    // for a host change in the next.
    _timeScale = Platform::Time::TimeScale();
    _screen = {Platform::Screen::Width(), Platform::Screen::Height()};
}

void Recorder::Finish() {
    // A second call does nothing, as Recording is false once the writer has finished; the
    // destructor relies on this.
    if (Recording()) {
        _writer->Finish(_frame);
    }
}

void Recorder::OnPointerEvent(const Platform::RawPointerEvent& event) {
    if (!Recording()) {
        return;
    }
    OpenFrame();
    ReplayEvent recorded;
    recorded.kind = ReplayEvent::Kind::Pointer;
    recorded.pointer = event;
    _current.events.push_back(recorded);
}

void Recorder::OnHostAction(const ReplayEvent& event) {
    if (!Recording()) {
        return;
    }
    OpenFrame();
    _current.events.push_back(event);
}

void Recorder::OnClickByPath(std::string_view path) {
    if (!Recording()) {
        return;
    }
    OpenFrame();
    ReplayEvent recorded;
    recorded.kind = ReplayEvent::Kind::Click;
    recorded.path = std::string(path);
    _current.events.push_back(recorded);
}

} // namespace Sim::Replay
