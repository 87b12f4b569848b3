/*
 * Drives sounds along the whole audio path: an AudioSource's settings and the decibels of its
 * mixer group reach the AudioSystem, which hands each play to a backend. Most checks read the
 * event list of the headless backend, which records plays and stops that nobody has to hear. The
 * SDL backend is tested by itself on the dummy driver, with its samples measured directly. The
 * helpers need a live Engine, since they create objects in its active scene.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/ToneBank.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

namespace {

using Platform::AudioEvent;
using Platform::AudioMixer;
using Platform::AudioSource;
using Platform::AudioSystem;
using Platform::Engine;
using Platform::GameObject;

// The game's mixer: a sound-effect group and a music group, each driven by a parameter.
AudioMixer& MakeMixer() {
    auto& mixer = GameObject::Create("Mixer").AddComponent<AudioMixer>();
    // Each entry gives the group's name, the parameter that drives it and its starting decibels. A
    // source's Output must match the name, while SetFloat and GetFloat take the parameter.
    mixer.Groups = {{"Sound", "SoundVolume", 0.0f}, {"Music", "MusicVolume", 0.0f}};
    return mixer;
}

// Sources get their settings before they join the scene, as a scene file gives them.
AudioSource& MakeSource(std::string name, std::string clip, std::string output, bool loop, bool playOnAwake) {
    // The object is built outside the scene so that a source with PlayOnAwake already has its
    // clip, group and loop flag when it wakes.
    auto object = std::make_unique<GameObject>(std::move(name));
    auto& source = object->AddComponent<AudioSource>();
    source.Clip = std::move(clip);
    source.Output = std::move(output);
    source.Loop = loop;
    source.PlayOnAwake = playOnAwake;
    // Joining the scene comes last, as it can start the sound at once. Moving the pointer does not
    // move the object, so the returned reference stays good while the scene keeps it.
    Engine::Current().ActiveScene().AddRoot(std::move(object));
    return source;
}

TEST(HeadlessRecord, KeepsTheLatestEventsOldestFirstAcrossWrapsAndClears) {
    Engine engine;
    // Room for three events: after the five plays A to E, the first two have been pushed out and
    // C, D, E remain.
    Platform::HeadlessAudioBackend backend(3);
    const std::string clips[] = {"A", "B", "C", "D", "E", "F", "G"};
    const auto play = [&](const std::string& clip) {
        Platform::AudioPlay p;
        p.clip = clip;
        p.oneShot = true;
        backend.Play(p);
    };
    // Copies the clip names in the order Events() yields them, so a wrong starting point after a
    // wrap shows up as a wrong order.
    const auto recorded = [&] {
        std::vector<std::string> out;
        for (const AudioEvent& e : backend.Events()) {
            out.push_back(e.clip);
        }
        return out;
    };
    for (int i = 0; i < 5; ++i) {
        play(clips[i]);
    }
    EXPECT_EQ(recorded(), (std::vector<std::string>{"C", "D", "E"}));
    EXPECT_EQ(backend.Events().front().clip, "C");
    EXPECT_EQ(backend.Events().back().clip, "E");
    // A was played, but its event has been dropped: the count covers only the events still held.
    EXPECT_EQ(backend.PlayCount("A"), 0u);
    backend.ClearEvents();
    EXPECT_TRUE(backend.Events().empty());
    play(clips[5]);
    play(clips[6]);
    // Two events after a clear, fewer than the room for three, must come out without leftovers
    // from before it.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"F", "G"}));

    // With room for no events a play is still accepted and simply leaves no record.
    Platform::HeadlessAudioBackend silent(0);
    silent.Play(Platform::AudioPlay{});
    EXPECT_TRUE(silent.Events().empty());
}

TEST(HeadlessAudio, RecordsPlaysOneShotsAndStopsAndEndsSoundsAfterTheirTone) {
    Engine engine;
    MakeMixer();
    AudioSource& music = MakeSource("Music", "Level1Music", "Music", true, true);
    AudioSource& landing = MakeSource("Landing", "SpriteEnd", "Sound", false, false);
    auto* headless = AudioSystem::Current().Headless();
    ASSERT_NE(headless, nullptr) << "headless is the default";

    // No frame has run yet, so the play must have been made while the source joined the scene.
    ASSERT_EQ(headless->Events().size(), 1u) << "play on awake";
    const AudioEvent& first = headless->Events()[0];
    EXPECT_EQ(first.kind, AudioEvent::Kind::Play);
    EXPECT_EQ(first.clip, "Level1Music");
    EXPECT_EQ(first.group, "Music");
    EXPECT_TRUE(first.loop);
    EXPECT_FALSE(landing.IsPlaying());

    landing.Play();
    landing.PlayOneShot("Collect", 0.5f);
    EXPECT_TRUE(landing.IsPlaying());
    // Both sounds run on one source, which counts as playing until the longer of them ends.
    const double length =
        std::max(Platform::ToneForClip("SpriteEnd").Duration(), Platform::ToneForClip("Collect").Duration());
    int frames = 0;
    // The limit of 600 frames, ten seconds at 60 per second, keeps a sound that never ends from
    // hanging the test.
    while (landing.IsPlaying() && frames < 600) {
        engine.Step();
        ++frames;
    }
    // Sounds end on whole frames. A tone of 0.26 s, for example, must take 16 frames (0.267 s): 15
    // would cut it short and 17 would be a frame too late.
    EXPECT_GE(frames / 60.0, length - 1e-4);
    EXPECT_LT(frames / 60.0, length + 1.0 / 60.0 + 1e-4) << "a sound ends in the frame its tone ends";
    EXPECT_TRUE(music.IsPlaying()) << "a loop plays until stopped";

    music.gameObject().SetActive(false); // disabling a source stops it
    EXPECT_FALSE(music.IsPlaying());
    const auto& events = headless->Events();
    // Music start, landing play, one-shot and music stop make four. The two sounds that ran out by
    // themselves add no Stop event.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].clip, "SpriteEnd");
    EXPECT_EQ(events[2].kind, AudioEvent::Kind::PlayOneShot);
    EXPECT_EQ(events[2].volume, 0.5f);
    EXPECT_EQ(events[3].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(events[3].clip, "Level1Music");
    EXPECT_EQ(headless->PlayCount("Level1Music"), 1u);
}

TEST(HeadlessAudio, ADisabledSourceDoesNotPlayAndANewPlayReplacesTheOldSound) {
    Engine engine;
    AudioSource& walk = MakeSource("Walk", "Footstep", "Sound", true, false);
    walk.Play();
    walk.Play();
    auto* headless = AudioSystem::Current().Headless();
    // The second play took over the source's voice instead of adding one, though both plays stay
    // in the record.
    EXPECT_EQ(headless->VoiceCount(), 1u);

    Platform::LogCapture log;
    walk.SetEnabled(false);
    walk.Play();
    EXPECT_FALSE(walk.IsPlaying());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "disabled audio source: Walk"));
    // Still the two plays from before: the refused one is logged but never reaches the backend.
    EXPECT_EQ(headless->PlayCount("Footstep"), 2u);
}

TEST(AudioMixer, ExposedParametersRoundTripAndReachTheSoundsOfTheirGroup) {
    Engine engine;
    AudioMixer& mixer = MakeMixer();
    EXPECT_TRUE(mixer.SetFloat("SoundVolume", -80.0f));
    float value = 123.0f;
    EXPECT_TRUE(mixer.GetFloat("SoundVolume", value));
    EXPECT_EQ(value, -80.0f);
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, 0.0f);

    // A marker value no group holds, so a failed GetFloat that wrote anything would be noticed.
    value = 123.0f;
    EXPECT_FALSE(mixer.SetFloat("MasterVolume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("MasterVolume", value));
    EXPECT_EQ(value, 123.0f) << "an unknown parameter leaves the value alone";
    EXPECT_FALSE(mixer.GetFloat("Sound", value)) << "groups are found by their parameter, not their name";
    // NaN is refused outright, because it compares false with both limits and could slip through a
    // clamp. An excessive number such as 40 is accepted and cut to 20.
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", 40.0f));
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, 20.0f) << "kept within -80..20 dB";

    AudioSource& click = MakeSource("Click", "ButtonClick", "Sound", false, false);
    AudioSource& song = MakeSource("Song", "Level2Music", "Music", true, false);
    // Set before the plays, since each event carries the group volume that held when its sound
    // started. The Sound group is still at -80 from above.
    mixer.SetFloat("MusicVolume", -6.0f);
    click.Play();
    song.Play();
    const auto& events = AudioSystem::Current().Headless()->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].groupDecibels, -80.0f);
    // The usual formula would give 10^(-80/20) = 0.0001, so the lowest volume has to be treated as
    // exactly zero.
    EXPECT_EQ(events[0].gain, 0.0f) << "-80 dB is silence";
    EXPECT_EQ(events[1].groupDecibels, -6.0f);
    // 10^(-6/20) is about 0.501.
    EXPECT_NEAR(events[1].gain, 0.501187f, 1e-5f);
    EXPECT_EQ(AudioSystem::Current().GroupVolume("Music"), -6.0f);

    // A new backend learns the live mixers' group volumes.
    AudioSystem::Current().UseBackend(nullptr);
    // Nothing has set the volume since the switch, so the fresh headless backend can only have got
    // it from the mixer that was already there.
    EXPECT_EQ(AudioSystem::Current().Headless()->GroupVolume("Sound"), -80.0f);
}

TEST(ToneBank, EveryClipHasAFixedAudibleToneThatStaysInRange) {
    for (const char* clip : {"Level1Music", "Footstep", "CashCollect", "LowCash", "SpriteStart", ""}) {
        const Platform::Tone tone = Platform::ToneForClip(clip);
        const Platform::Tone again = Platform::ToneForClip(clip);
        // Two separate lookups must agree, so a tone may not depend on chance or on what was asked
        // for earlier.
        EXPECT_EQ(tone.notes, again.notes) << clip;
        ASSERT_GT(tone.Duration(), 0.0f) << clip;
        float loudest = 0.0f;
        // Walks the whole tone in steps of 1/8000 s. The assertion inside stops at the first
        // sample out of range instead of reporting thousands.
        for (double t = 0.0; t < tone.Duration(); t += 1.0 / 8000.0) {
            const float s = Platform::ToneSample(tone, t);
            ASSERT_LE(std::abs(s), 1.0f) << clip;
            loudest = std::max(loudest, std::abs(s));
        }
        EXPECT_GT(loudest, 0.01f) << clip;
        EXPECT_EQ(Platform::ToneSample(tone, tone.Duration() + 0.01), 0.0f) << clip;
    }
    EXPECT_GT(Platform::ToneForClip("Level1Music").Duration(), 1.0f) << "music is a melody";
}

TEST(SdlAudio, OpensMixesWithTheGroupVolumeAndClosesOnTheDummyDriver) {
    // Must come before Open, because SDL picks its driver when its audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = Platform::SdlAudioBackend::Open();
    if (!backend) {
        GTEST_SKIP() << "SDL cannot start audio here";
    }
    // Only the address matters: it identifies the sound in Play, IsPlaying and Stop.
    const int key = 0;
    Platform::AudioPlay play;
    play.source = &key;
    play.clip = "Level1Music";
    play.group = "Music";
    play.loop = true;
    backend->Play(play);
    EXPECT_TRUE(backend->IsPlaying(&key));

    // The device thread asks for samples on its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Mixing happens on another thread at its own pace, so the test polls, and gives up after five
    // seconds.
    while (backend->FramesMixed() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(backend->FramesMixed(), 0u);

    // Render fills every channel of every frame, so the buffer needs frames times channels: 8192
    // floats for stereo.
    std::vector<float> buffer(static_cast<std::size_t>(4096 * backend->Channels()));
    auto loudest = [&] {
        backend->Render(buffer.data(), 4096);
        float peak = 0.0f;
        for (float s : buffer) {
            peak = std::max(peak, std::abs(s));
        }
        return peak;
    };
    EXPECT_GT(loudest(), 0.01f);
    // The same buffer is used again, so Render has to overwrite the loud samples with zeros, and
    // the new volume has to hold from the first frame.
    backend->SetGroupVolume("Music", -80.0f);
    EXPECT_EQ(loudest(), 0.0f);

    EXPECT_TRUE(backend->Stop(&key));
    EXPECT_FALSE(backend->IsPlaying(&key));
    backend.reset();
    // The backend must be gone before this check. SDL counts the users of its audio, so one left
    // open elsewhere would keep the flag set.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closing ends SDL's audio";
}

} // namespace
