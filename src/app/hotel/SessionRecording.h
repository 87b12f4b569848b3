#pragma once

#include "HostOptions.h"

namespace Sim::Replay {
class Recorder;
}

namespace Hotel {

// hotel --record FILE: the session's recorder, made once the saved store is open and before the
// start scene loads, so that the file starts from the store the game starts from. Null when the
// session is not recorded. Throws std::runtime_error naming the file or the content folder
// when the file cannot be written or the content cannot be read.
Sim::Replay::Recorder* StartRecording(const HostOptions& options);

// What the window does to the game between frames: the shown ad's Close button, the consent
// form's answers, the app going to the background and back (focus). Recorded for the next frame;
// nothing without a recorder.
enum class HostAction { CloseAd, Consent, NoConsent, Foreground, Background };
void NoteHostAction(Sim::Replay::Recorder* recorder, HostAction action);

} // namespace Hotel
