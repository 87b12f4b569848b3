/*
 * Runs the sound and music switches against a real settings file and a real mix, from start-up
 * through toggles to a store it cannot write. The fixture installs a store on a temporary folder;
 * a test may prepare entries in it and then calls Load(), which makes a scene live and finds the
 * switch and the mixer in it. Results are checked in three places: what the switch reports, what
 * the audio system uses for a group, and what a second store object reads from the same file. A
 * stored 0 goes with 0 dB and a stored 1 with -80 dB.
 */
#include "ui/audio/AudioController.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempFolder.h"
#include "ui/UiComponents.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

using Game::UI::AudioController;
using Platform::KeyValueStore;

// The switch sits on an object before the mixer's, so it runs before the mixer joins the mix.
constexpr const char* kFullMixer = R"({ "objects": [
  { "name": "Audio", "components": [ { "type": "AudioController", "fields": { "AudioMixer": "mixer" } } ] },
  { "name": "Mixer", "components": [ { "type": "AudioMixer", "id": "mixer", "fields": { "Groups": [
      { "Name": "Sound", "Parameter": "SoundVolume" }, { "Name": "Music", "Parameter": "MusicVolume" } ] } } ] }
] })";

// Here Music has a fixed volume of -3 and no parameter, so a switch that asks for "MusicVolume"
// finds nothing to set. The mixer also comes before the switch, the reverse of the order above.
constexpr const char* kSoundOnlyMixer = R"({ "objects": [
  { "name": "Mixer", "components": [ { "type": "AudioMixer", "id": "mixer", "fields": { "Groups": [
      { "Name": "Sound", "Parameter": "SoundVolume" }, { "Name": "Music", "Volume": -3 } ] } } ] },
  { "name": "Audio", "components": [ { "type": "AudioController", "fields": { "AudioMixer": "mixer" } } ] }
] })";

class AudioSwitches : public testing::Test {
protected:
    // The component types have to be known before Load() parses a scene that names them, and the
    // store has to be installed before the switch starts and reads it.
    AudioSwitches() {
        Game::UI::RegisterUiComponents();
        KeyValueStore::Install(std::make_unique<KeyValueStore>(File()));
    }
    // The destructor body runs before the members are destroyed, so the store is uninstalled while
    // its folder still exists.
    ~AudioSwitches() override { KeyValueStore::Uninstall(); }

    std::filesystem::path File() const { return folder / "settings.db"; }
    KeyValueStore& Store() { return KeyValueStore::Current(); }

    // Makes the scene live, which creates the switch.
    void Load(const char* scene = kFullMixer) {
        engine.ActiveScene().AddRoots(Platform::SceneFile::Parse(scene, "audio.json"));
        audio = engine.ActiveScene().FindRoot("Audio")->GetComponent<AudioController>();
        mixer = engine.ActiveScene().FindRoot("Mixer")->GetComponent<Platform::AudioMixer>();
    }
    // What another connection finds on disk.
    std::optional<int> OnDisk(const char* key) const {
        // A store object of its own sees what has reached the file, not what the installed store
        // still holds as pending. The HasKey check keeps a missing entry apart from a stored 0.
        KeyValueStore reader(File());
        if (!reader.HasKey(key)) {
            return std::nullopt;
        }
        return reader.GetInt(key);
    }
    float Group(const char* name) { return engine.System<Platform::AudioSystem>().GroupVolume(name); }

    // Declared before the engine and so destroyed after it.
    StorageTest::TempFolder folder;
    Platform::Engine engine;
    // Null until Load(); the scene's objects own both components.
    AudioController* audio = nullptr;
    Platform::AudioMixer* mixer = nullptr;
};

struct StartCase {
    const char* name;
    std::optional<int> sound; // stored before start; nullopt: no entry
    std::optional<int> music;
    float soundDecibels;
    float musicDecibels;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioStart : public AudioSwitches, public testing::WithParamInterface<StartCase> {};

TEST_P(AudioStart, AppliesTheStoredSwitches) {
    const StartCase& c = GetParam();
    // An absent entry is left unwritten, so the start has to cope with a missing key as well as
    // with a value.
    if (c.sound) {
        Store().SetInt("SoundVolume", *c.sound);
    }
    if (c.music) {
        Store().SetInt("MusicVolume", *c.music);
    }
    Load();
    ASSERT_NE(audio, nullptr);

    EXPECT_EQ(audio->GetVolumeParameterValue("SoundVolume"), c.soundDecibels);
    EXPECT_EQ(audio->GetVolumeParameterValue("MusicVolume"), c.musicDecibels);
    EXPECT_EQ(Group("Sound"), c.soundDecibels) << "what the mix hears";
    EXPECT_EQ(Group("Music"), c.musicDecibels);
    // Every switch is stored as 0 (on) or 1 (off).
    EXPECT_EQ(OnDisk("SoundVolume"), c.soundDecibels == 0.0f ? 0 : 1);
    // Start-up also writes the entries back in normal form: a missing one becomes 0, and the 7 and
    // -1 of the last case both become 1.
    EXPECT_EQ(OnDisk("MusicVolume"), c.musicDecibels == 0.0f ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioStart,
                         testing::Values(StartCase{"NothingStored", {}, {}, 0.0f, 0.0f},
                                         StartCase{"SoundOffMusicAbsent", 1, {}, -80.0f, 0.0f},
                                         StartCase{"SoundOnMusicOff", 0, 1, 0.0f, -80.0f},
                                         StartCase{"AnyValueButZeroIsOff", 7, -1, -80.0f, -80.0f}),
                         [](const testing::TestParamInfo<StartCase>& c) {
                             return std::string(c.param.name);
                         });

TEST_F(AudioSwitches, TogglesSetTheMixerStoreTheChoiceAndWriteItToDisk) {
    Load();
    // Opened after Load(), so the four lines expected at the end come from the four toggles alone.
    Platform::LogCapture log;

    audio->SetSoundOff();
    EXPECT_EQ(Group("Sound"), -80.0f);
    EXPECT_EQ(Group("Music"), 0.0f);
    // The toggle has flushed by itself; no call to Flush() is needed for the value to be on disk.
    EXPECT_FALSE(Store().HasPendingChanges());
    EXPECT_EQ(OnDisk("SoundVolume"), 1);

    audio->SetMusicOff();
    audio->SetSoundOn();
    EXPECT_EQ(Group("Sound"), 0.0f);
    EXPECT_EQ(Group("Music"), -80.0f);
    EXPECT_EQ(OnDisk("SoundVolume"), 0);
    EXPECT_EQ(OnDisk("MusicVolume"), 1);

    audio->SetMusicOn();
    EXPECT_EQ(Group("Music"), 0.0f);
    EXPECT_EQ(OnDisk("MusicVolume"), 0);

    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0].text, "Sound is turned Off");
    EXPECT_EQ(log.Lines()[1].text, "Music is turned Off");
    EXPECT_EQ(log.Lines()[2].text, "Sound is turned On");
    EXPECT_EQ(log.Lines()[3].text, "Music is turned On");
    EXPECT_EQ(log.Count(Platform::LogLevel::Info), 4u);
}

TEST_F(AudioSwitches, AMixerWithoutTheParameterIsLeftAloneButTheChoiceIsStored) {
    // Stored as off before the start, so start-up tries to silence a group that it cannot reach
    // and logs the warning.
    Store().SetInt("MusicVolume", 1);
    Platform::LogCapture log;
    Load(kSoundOnlyMixer);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "MusicVolume"));
    EXPECT_EQ(Group("Music"), -3.0f);
    EXPECT_EQ(audio->GetVolumeParameterValue("MusicVolume"), 0.0f) << "no such parameter reads as 0";
    EXPECT_EQ(OnDisk("MusicVolume"), 1);

    audio->SetMusicOn();
    EXPECT_EQ(Group("Music"), -3.0f);
    EXPECT_EQ(OnDisk("MusicVolume"), 0);

    // The value goes straight to the group that names the parameter, and it need not be one of the
    // two switch levels.
    audio->SetVolumeParameterValue("SoundVolume", -12.5f);
    EXPECT_EQ(audio->GetVolumeParameterValue("SoundVolume"), -12.5f);
    EXPECT_EQ(mixer->Groups[0].Volume, -12.5f);
}

TEST_F(AudioSwitches, ALockedStoreKeepsTheChoicePendingInsteadOfFailingTheToggle) {
    Load();
    // Replaces the store after the switch has started, with a wait of 10 ms so that the blocked
    // write gives up quickly.
    KeyValueStore::Install(
        std::make_unique<KeyValueStore>(File(), Platform::StoreOptions{.busyTimeoutMilliseconds = 10}));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so a write through the store's own
    // connection fails until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    Platform::LogCapture log;
    EXPECT_NO_THROW(audio->SetSoundOff());
    EXPECT_EQ(Group("Sound"), -80.0f);
    EXPECT_EQ(log.Count(Platform::LogLevel::Exception), 1u);
    // The failed write is logged, but the value stays in the store, so the Flush() after the lock
    // is gone can still deliver it.
    EXPECT_TRUE(Store().HasPendingChanges());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Store().Flush();
    EXPECT_EQ(OnDisk("SoundVolume"), 1);
}

} // namespace
