/*
 * Sets up the recorder of a session and passes it what the window does between frames.
 * StartRecording fills the replay header from the options and the current engine, so that engine
 * has to exist first. Its result, null included, can go straight to NoteHostAction.
 */
#include "SessionRecording.h"

#include "platform/engine/Engine.h"
#include "sim/replay/ContentHash.h"
#include "sim/replay/Recorder.h"

namespace Hotel {

Sim::Replay::Recorder* StartRecording(const HostOptions& options) {
    if (options.record.empty()) {
        return nullptr;
    }
    Platform::Engine& engine = Platform::Engine::Current();
    Sim::Replay::ReplayHeader header;
    header.contentHash = Sim::Replay::HashContentFolder(options.content);
    header.seed = options.seed;
    header.frameTime = engine.Options().frameTime;
    header.recordedBy = "hotel";
    header.options = Sim::Json{{"autoplay", options.autoplay}, {"screenshot", !options.screenshot.empty()}};
    // The recorder is reached through the engine by reference: the caller borrows the returned
    // pointer and must not delete it.
    auto& recorder = engine.System<Sim::Replay::Recorder>();
    recorder.Begin(options.record, std::move(header));
    return &recorder;
}

void NoteHostAction(Sim::Replay::Recorder* recorder, HostAction action) {
    if (recorder == nullptr) {
        return;
    }
    using Kind = Sim::Replay::ReplayEvent::Kind;
    Sim::Replay::ReplayEvent event;
    switch (action) {
    case HostAction::CloseAd:
        event.kind = Kind::CloseAd;
        break;
    case HostAction::Consent:
    case HostAction::NoConsent:
        // Both answers share one event kind, and the flag tells them apart: NoConsent records
        // consent as false.
        event.kind = Kind::Consent;
        event.consent = action == HostAction::Consent;
        break;
    case HostAction::Foreground:
    case HostAction::Background:
        event.kind = Kind::AppState;
        event.foreground = action == HostAction::Foreground;
        break;
    }
    recorder->OnHostAction(event);
}

} // namespace Hotel
