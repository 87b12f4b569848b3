/*
 * Plays a recorded session again and compares the state at the recorded checksums. PlayReplay
 * reads the file, refuses content with another hash, starts a Simulation with the recorded seed
 * and store, and steps it frame by frame. Load applies a frame's host events and keeps the frame,
 * PreUpdate feeds in its pointer events and clicks, and Compare turns a checksum that differs into
 * messages. Load must come before the step, because PreUpdate uses the frame left there and then
 * clears it. The outcome's status becomes 1 for a difference or a warning on saving, and 2 when
 * the replay cannot be started or its content fails.
 */
#include "sim/replay/ReplayPlayer.h"

#include "platform/ads/AdService.h"
#include "platform/consent/ConsentService.h"
#include "platform/resources/ContentError.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "sim/DumpWriter.h"
#include "sim/Simulation.h"
#include "sim/replay/ContentHash.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace Sim::Replay {

void ReplayPlayer::Load(const ReplayFrame* frame) {
    // Keeps a pointer and no copy, so the frame must stay in place until PreUpdate has run. Null
    // means a frame without a line in the file; storing it also makes PreUpdate do nothing.
    _frame = frame;
    if (frame == nullptr) {
        return;
    }
    // Handles the kinds for which BeforeStep is true, in the order they were recorded. Pointer
    // events and clicks fall through untouched and wait for PreUpdate.
    for (const ReplayEvent& event : frame->events) {
        if (event.kind == ReplayEvent::Kind::TimeScale) {
            Platform::Time::SetTimeScale(event.timeScale);
        } else if (event.kind == ReplayEvent::Kind::Screen) {
            Platform::Screen::SetResolution(event.screen.x, event.screen.y);
        } else if (event.kind == ReplayEvent::Kind::CloseAd) {
            Platform::Engine::Current().System<Platform::Ads::AdService>().CloseShown();
        } else if (event.kind == ReplayEvent::Kind::Consent) {
            Platform::Engine::Current().System<Platform::Consent::ConsentService>().Answer(event.consent);
        } else if (event.kind == ReplayEvent::Kind::AppState) {
            Platform::Engine::Current().System<Platform::Ads::AdService>().NotifyAppState(
                event.foreground ? Platform::Ads::AppState::Foreground : Platform::Ads::AppState::Background);
        }
    }
}

void ReplayPlayer::PreUpdate() {
    if (_frame == nullptr) {
        return;
    }
    Platform::EventSystem& events = Platform::Engine::Current().System<Platform::EventSystem>();
    // The counterpart of the loop in Load: only pointer events and clicks, again in recorded
    // order, so that a click between two pointer events keeps its place.
    for (const ReplayEvent& event : _frame->events) {
        if (event.kind == ReplayEvent::Kind::Pointer) {
            events.Inject(event.pointer);
        } else if (event.kind == ReplayEvent::Kind::Click && !Platform::ClickByPath(event.path)) {
            // A click that finds no button is noted and the replay goes on. PlayReplay adds these
            // notes to the messages at the end.
            _missed.push_back("frame " + std::to_string(_frame->frame) + ": " + event.path);
        }
    }
    // Cleared so that the same input cannot be fed in twice if no new frame is loaded before the
    // next call.
    _frame = nullptr;
}

namespace {

// "the first entry that differs is 'HotelLvl1' (entry 3 of 40)": where the recorded and the
// replayed entry hashes of a section part, named by the replayed key (or the id of a listed
// object); empty when the recording has no entry hashes for it.
std::string FirstEntryThatDiffers(const SectionHash& recorded, const SectionHash& replayed,
                                  const Json* value) {
    // Nothing to say if neither side has entry hashes. If just one side has them, the code goes on
    // and reports that zero entries are common, along with both counts.
    if (recorded.entries.empty() && replayed.entries.empty()) {
        return {};
    }
    // Compares as far as the shorter list goes. With a, b, c recorded and a, x, c, d replayed,
    // `common` is 3 and the loop stops at 1, which gives "entry 1 of 4 replayed, 3 recorded";
    // positions count from zero.
    const std::size_t common = std::min(recorded.entries.size(), replayed.entries.size());
    std::size_t at = 0;
    while (at < common && recorded.entries[at] == replayed.entries[at]) {
        ++at;
    }
    const std::string counts = " of " + std::to_string(replayed.entries.size()) + " replayed, " +
                               std::to_string(recorded.entries.size()) + " recorded";
    // One list is the beginning of the other, so what differs is the length: entries were added or
    // are missing at the end.
    if (at == common) {
        return "; the entries agree as far as both go (" + std::to_string(common) + counts + ")";
    }
    std::string name;
    // `value` is the replayed section and can be shorter than the position, or null if the state
    // has no such section. The message then gives the position alone.
    if (value != nullptr && at < value->size()) {
        if (value->is_object()) {
            auto it = value->begin();
            // Takes the hash at position n to belong to the n-th key in iteration order. The name
            // is right only as long as the hashes are made in that same order.
            std::advance(it, static_cast<std::ptrdiff_t>(at));
            name = "'" + it.key() + "'";
        } else {
            const Json& element = (*value)[at];
            if (element.is_object() && element.contains("id") && element["id"].is_string()) {
                name = "'" + element["id"].get<std::string>() + "'";
            }
        }
    }
    return "; the first entry that differs is " + (name.empty() ? std::string("entry ") : name + ", entry ") +
           std::to_string(at) + counts;
}

// "frame 120: the checksum differs at section 'model' (recorded 0123..., replayed 4567...)".
void Compare(const Checksum& recorded, const Checksum& replayed, const Json& state, int frame,
             ReplayOutcome& outcome) {
    // Equal totals settle the matter without a look at the sections.
    if (recorded.total == replayed.total) {
        ++outcome.checksumsEqual;
        return;
    }
    outcome.status = 1;
    outcome.failedFrame = frame;
    std::string first;
    std::string others;
    // Goes in the recorded order, so the "first" section is the first in the recording. That one
    // gets the full message and becomes failedSection; later ones are collected by name in
    // `others`.
    for (const SectionHash& section : recorded.sections) {
        const SectionHash* now = replayed.Find(section.name);
        if (now != nullptr && now->hash == section.hash) {
            continue;
        }
        std::string line = "section '" + section.name + "': recorded " + StateChecksum::Hex(section.hash) +
                           ", replayed " + (now ? StateChecksum::Hex(now->hash) : std::string("(missing)"));
        // The search for the entry is made for the first differing section only, and only if the
        // replay has that section at all.
        if (first.empty() && now != nullptr) {
            const auto found = state.find(section.name);
            line += FirstEntryThatDiffers(section, *now, found != state.end() ? &*found : nullptr);
        }
        if (first.empty()) {
            first = section.name;
            outcome.failedSection = section.name;
            outcome.messages.push_back(
                "frame " + std::to_string(frame) + ": the checksum differs (recorded " +
                StateChecksum::Hex(recorded.total) + ", replayed " + StateChecksum::Hex(replayed.total) +
                "); the first section that differs is " + line);
        } else {
            others += (others.empty() ? "" : ", ") + section.name;
        }
    }
    // Sections that only the replay has. This second pass is needed because the loop above sees
    // the recorded names alone; such a section is the headline only if no recorded one differs.
    for (const SectionHash& section : replayed.sections) {
        if (recorded.Find(section.name) == nullptr) {
            if (first.empty()) {
                first = section.name;
                outcome.failedSection = section.name;
                outcome.messages.push_back(
                    "frame " + std::to_string(frame) + ": the checksum differs; section '" + section.name +
                    "' was not recorded, replayed " + StateChecksum::Hex(section.hash));
            } else {
                others += (others.empty() ? "" : ", ") + section.name;
            }
        }
    }
    // The totals differ but no section does, in either direction. The placeholder name keeps
    // failedSection from being empty on a failed comparison.
    if (first.empty()) {
        outcome.failedSection = "(total)";
        outcome.messages.push_back("frame " + std::to_string(frame) + ": the checksum differs (recorded " +
                                   StateChecksum::Hex(recorded.total) + ", replayed " +
                                   StateChecksum::Hex(replayed.total) + ") though every section is equal");
        return;
    }
    if (!others.empty()) {
        outcome.messages.push_back("sections that differ too: " + others);
    }
    // Shows the replayed contents of the first section, cut to 600 characters to keep the message
    // readable. A section missing from the replay is not found here, so nothing is added.
    if (const auto found = state.find(first); found != state.end()) {
        std::string text = found->dump();
        constexpr std::size_t Shown = 600;
        if (text.size() > Shown) {
            text = text.substr(0, Shown) + "...";
        }
        outcome.messages.push_back("replayed " + first + ": " + text);
    }
}

void RestoreStore(const ReplayHeader& header) {
    Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    // Emptied first, so that keys left in the data folder from an earlier run cannot influence the
    // replay. Afterwards the store holds just the entries of the header.
    store.DeleteAll();
    for (const Platform::KeyValueStore::Entry& entry : header.store) {
        if (const int* number = std::get_if<int>(&entry.value)) {
            store.SetInt(entry.key, *number);
        } else {
            store.SetString(entry.key, std::get<std::string>(entry.value));
        }
    }
    store.Flush();
    // The screen and the two service settings belong to the recorded start conditions as well, and
    // are set here so that they hold before the start scene.
    Platform::Screen::SetResolution(header.screen.x, header.screen.y);
    Platform::Engine& engine = Platform::Engine::Current();
    engine.System<Platform::Ads::AdService>().Settings().overlayTakesInput = header.adOverlayTakesInput;
    engine.System<Platform::Consent::ConsentService>().Settings().autoAnswer = header.consentAutoAnswer;
}

} // namespace

ReplayOutcome PlayReplay(const ReplayRunOptions& options) {
    ReplayOutcome outcome;
    ReplayFileData data;
    try {
        data = ReadReplay(options.file);
    } catch (const ReplayError& e) {
        outcome.status = 2;
        outcome.messages.push_back(e.what());
        return outcome;
    }
    const ReplayHeader& header = data.header;
    std::uint64_t contentHash = 0;
    try {
        // Done before the simulation is built, so that a wrong or unreadable folder is reported
        // without starting anything.
        contentHash = HashContentFolder(options.content);
    } catch (const std::exception& e) {
        outcome.status = 2;
        outcome.messages.push_back(std::string("--content: ") + e.what());
        return outcome;
    }
    // On other content the checksums could differ for reasons that have nothing to do with the
    // run, so the replay is refused with status 2 and not played to a misleading difference.
    if (contentHash != header.contentHash) {
        outcome.status = 2;
        outcome.messages.push_back(options.file.string() + ": recorded on other content (content hash " +
                                   StateChecksum::Hex(header.contentHash) + "), but " +
                                   options.content.string() + " hashes to " +
                                   StateChecksum::Hex(contentHash) +
                                   "; a replay plays only on the content it was recorded on (re-record it)");
        return outcome;
    }
    // Without an end line the last frame listed is the best known length, or 0 if there is none.
    // Quiet frames that came after it are lost, since they have no line of their own.
    const int frames = data.end.value_or(data.frames.empty() ? 0 : data.frames.back().frame);
    if (!data.end) {
        outcome.messages.push_back("warning: " + options.file.string() +
                                   " has no end line (the session did not close it); replaying to frame " +
                                   std::to_string(frames));
    }

    SimOptions sim;
    sim.contentDir = options.content;
    sim.dataDir = options.data;
    sim.seed = header.seed;
    sim.frameTime = header.frameTime;
    sim.frames = frames;
    Simulation simulation(sim);
    // Registered before Start, which is what brings up the start scene. The caller's own hook runs
    // after RestoreStore and so sees the recorded store. The references stay valid because `data`
    // and `options` outlive the simulation.
    simulation.BeforeStartScene([&header, &options] {
        RestoreStore(header);
        if (options.beforeStartScene) {
            options.beforeStartScene();
        }
    });
    try {
        simulation.Start();
    } catch (const Platform::ContentError& e) {
        outcome.status = 2;
        // A content error can carry several problems, and each becomes a message of its own.
        outcome.messages.insert(outcome.messages.end(), e.Problems().begin(), e.Problems().end());
        return outcome;
    } catch (const Platform::DataFolderError& e) {
        outcome.status = 2;
        outcome.messages.push_back(std::string("--data: ") + e.what());
        return outcome;
    } catch (const Platform::StoreError& e) {
        outcome.status = 2;
        outcome.messages.push_back(std::string("--data: ") + e.what());
        return outcome;
    }
    ReplayPlayer& player = simulation.Engine().System<ReplayPlayer>();

    // Index of the next recorded frame not yet used. It only moves forward, which works because
    // ReadFrame accepts rising numbers only.
    std::size_t next = 0;
    // Returns whether the replay may go on. The state is gathered only for frames with a recorded
    // checksum, so the frames between them cost nothing extra.
    auto check = [&](const ReplayFrame& frame) {
        if (!frame.checksum) {
            return true;
        }
        const Json state = StateChecksum::State(simulation.Probe());
        Compare(*frame.checksum, StateChecksum::OfDump(state), state, frame.frame, outcome);
        return outcome.status == 0;
    };
    // Frame 0 is the state after the start and before any step, so it is compared here, outside
    // the loop that steps.
    if (next < data.frames.size() && data.frames[next].frame == 0) {
        if (!check(data.frames[next++])) {
            return outcome;
        }
    }
    for (int f = 1; f <= frames; ++f) {
        // Most frames may have no line. With lines for 0, 3 and 60, `next` points at frame 3 after
        // the start, frames 1 and 2 get null, and frame 3 takes its line and moves `next` on to
        // 60.
        const ReplayFrame* frame =
            next < data.frames.size() && data.frames[next].frame == f ? &data.frames[next++] : nullptr;
        player.Load(frame);
        // The step must have the recorded length, because a different one would change the
        // simulated state even with the same input.
        const double dt = frame != nullptr && frame->dt ? *frame->dt : header.frameTime;
        if (!simulation.StepFor(dt)) {
            outcome.status = 2;
            outcome.messages.push_back("the content failed at frame " + std::to_string(f) +
                                       "; the replay stops");
            outcome.messages.insert(outcome.messages.end(), simulation.Problems().begin(),
                                    simulation.Problems().end());
            return outcome;
        }
        // Set before the comparison, so a frame whose checksum differs still counts as played.
        outcome.framesPlayed = f;
        if (frame != nullptr && !check(*frame)) {
            // Leaves the loop and not the function, so that the warnings, the dump and the saving
            // below still happen for the state at the difference.
            break;
        }
    }
    // These are warnings and leave the status alone: whether a missed click mattered is shown by
    // the checksums.
    for (const std::string& missed : player.Missed()) {
        outcome.messages.push_back("warning: a recorded click found no button to click at " + missed);
    }
    if (!options.dump.empty()) {
        // Taken before Quit, while the simulation is still in the state of the last frame played.
        DumpWriter::Write(simulation.Dump(), options.dump);
    }
    simulation.Quit();
    if (const std::optional<std::string> warning = simulation.FinishSaving()) {
        outcome.messages.push_back("warning: " + *warning);
        // Raises a success to 1. Where a checksum already differed the status is 1 in any case,
        // and the paths with status 2 have returned before this point.
        if (outcome.status == 0) {
            outcome.status = 1;
        }
    }
    return outcome;
}

} // namespace Sim::Replay
