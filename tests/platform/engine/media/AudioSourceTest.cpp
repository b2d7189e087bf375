/*
 * Follows an AudioSource through its states (playing, paused, stopped) by calling its methods,
 * stepping the engine by whole frames and reading the playback time. Time moves only in the
 * engine's audio step, so a test must run frames between a call and the time it expects. The
 * source's own pause and the listener's global pause are checked apart, because they differ in
 * what IsPlaying says. Other tests cover the end of the clip, enabling and disabling, refused
 * calls with their log lines, and the voices that the listener hands to a mixer.
 */
#include "platform/engine/media/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/media/AudioSynth.h"

namespace {

using engine::AudioListener;
using engine::AudioSource;

// Exact in binary, so playback times can be compared without a tolerance. Eight frames run the
// two-second clip from start to end.
constexpr float kFrame = 0.25f;

class AudioSourceTest : public ::testing::Test {
protected:
    // Puts a source with the shared clip on a new object. The engine keeps the object, and the
    // caller gets a plain reference that must not be used once the object is destroyed.
    AudioSource& Make(const char* name, bool loop = false) {
        return engine_.CreateObject(name).AddComponent<AudioSource>([&](AudioSource& source) {
            source.SetClip(clip_);
            source.loop = loop;
        });
    }
    AudioListener& Listener() { return engine_.Service<AudioListener>(); }
    void Frames(int count) { engine_.StepFrames(count, kFrame); }

    engine::Engine engine_;
    // Two seconds at a low rate keeps the samples small.
    std::shared_ptr<const engine::AudioClip> clip_ =
        engine::AudioSynth::Tone("hum", 110.0f, 2.0f, {.sampleRate = 8000});
};

TEST_F(AudioSourceTest, PauseHoldsThePlaybackTimeAndUnPauseGoesOnFromIt) {
    AudioSource& source = Make("Music");
    source.Play();
    Frames(1);
    EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.25);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    // A full second goes by without moving the time, so UnPause has to resume from 0.25 s and not
    // from where the clip would have been.
    Frames(4);
    EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.25);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.5);
    // Play after Pause goes on from the paused point too; Stop rewinds.
    source.Pause();
    // Only a paused source goes on from its place; Play on one that is already playing starts it
    // over from 0.
    source.Play();
    Frames(1);
    EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.75);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.0);
}

TEST_F(AudioSourceTest, AStartedSourceFirstMovesOnInTheNextFrame) {
    // Played from an update or from a physics step (which comes before the frame's audio
    // step), a sound has been heard for 0 s at the end of that frame.
    struct Gun : engine::Component {
        // Fire uses this without a null check, so it has to be set in the AddComponent callback,
        // before the first frame.
        AudioSource* source = nullptr;
        // Picks the one callback that fires, so each round tests a single path.
        bool fromPhysics = false;
        void OnUpdate() override {
            if (!fromPhysics) {
                Fire();
            }
        }
        void OnPhysicsStep() override {
            if (fromPhysics) {
                Fire();
            }
        }
        void Fire() {
            // Play on a playing source rewinds it. Without this check the gun would restart the
            // sound in every frame and the time would never reach the 0.25 s expected below.
            if (!source->IsPlaying()) {
                source->Play();
            }
        }
    };
    for (const bool fromPhysics : {false, true}) {
        AudioSource& source = Make("Shot");
        engine::SceneObject& gun = engine_.CreateObject("Gun");
        gun.AddComponent<Gun>([&](Gun& g) {
            g.source = &source;
            g.fromPhysics = fromPhysics;
        });
        // Updates start in the first frame; physics steps in the next, after OnStart.
        Frames(fromPhysics ? 2 : 1);
        EXPECT_TRUE(source.IsPlaying()) << "physics " << fromPhysics;
        EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.0) << "physics " << fromPhysics;
        Frames(1);
        EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.25) << "physics " << fromPhysics;
        // The gun goes first because it holds a plain pointer to the source.
        engine_.Destroy(gun);
        engine_.Destroy(source.GetSceneObject());
        Frames(1);
    }
}

TEST_F(AudioSourceTest, TheGlobalPauseHoldsEverySourceWhichStillCountsAsPlaying) {
    AudioSource& music = Make("Music", true);
    AudioSource& ambience = Make("Birds");
    music.Play();
    ambience.Play();
    Frames(2);
    Listener().SetPaused(true);
    // Eight frames are the whole 2 s of the clip, so the source that does not loop would have
    // stopped if the pause did not hold it.
    Frames(8);
    EXPECT_TRUE(music.IsPlaying());  // so the music player does not restart it
    EXPECT_TRUE(ambience.IsPlaying());
    EXPECT_DOUBLE_EQ(music.PlaybackTime(), 0.5);
    EXPECT_DOUBLE_EQ(ambience.PlaybackTime(), 0.5);
    // To a mixer the global pause shows as volume 0, while the sources go on reporting that they
    // play.
    for (const engine::AudioVoice& voice : Listener().Voices()) {
        EXPECT_EQ(voice.volume, 0.0f);
    }
    Listener().SetPaused(false);
    // Both go on from 0.5 s; the time spent paused is not made up.
    Frames(1);
    EXPECT_DOUBLE_EQ(music.PlaybackTime(), 0.75);
    EXPECT_DOUBLE_EQ(ambience.PlaybackTime(), 0.75);
}

TEST_F(AudioSourceTest, TheEndOfTheClipStopsOrLoops) {
    struct Case {
        bool loop;
        double from;
        int frames;
        bool playing;
        double time;
    };
    // Seven frames reach 1.75 s, just short of the end. The eighth lands on 2 s exactly, where a
    // plain source stops and rewinds and a looping one goes on from 0. From 1.875 s one frame
    // leads to 2.125 s: the loop keeps the overshoot and stands at 0.125 s.
    for (const Case c : {Case{false, 0.0, 7, true, 1.75}, Case{false, 0.0, 8, false, 0.0},
                         Case{false, 1.875, 1, false, 0.0}, Case{true, 0.0, 8, true, 0.0},
                         Case{true, 1.875, 1, true, 0.125}}) {
        AudioSource& source = Make("Sound", c.loop);
        // Set before Play, which starts from this time and does not rewind a stopped source.
        source.SetPlaybackTime(c.from);
        source.Play();
        Frames(c.frames);
        EXPECT_EQ(source.IsPlaying(), c.playing) << "loop " << c.loop << ", " << c.frames;
        EXPECT_DOUBLE_EQ(source.PlaybackTime(), c.time) << "loop " << c.loop << ", " << c.frames;
        engine_.Destroy(source.GetSceneObject());
    }
}

TEST_F(AudioSourceTest, PlaybackRunsInRealTimeWhileTheGameIsFrozen) {
    AudioSource& source = Make("Music");
    source.Play();
    engine_.GetTime().SetTimeScale(0.0f);
    Frames(3);
    EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.75);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsAndANewClipStops) {
    AudioSource& source = Make("Ambience");
    source.Play();
    Frames(3);
    source.Play();  // the same clip drawn again starts over
    EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.0);
    EXPECT_TRUE(source.IsPlaying());
    Frames(2);
    source.SetClip(clip_);  // the same clip: nothing changes
    EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.5);
    // Another clip stops the source and rewinds it at once, with no frame run in between; the
    // caller has to call Play again.
    source.SetClip(engine::AudioSynth::Tone("chirp", 880.0f, 0.5f, {.sampleRate = 8000}));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.0);
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakePlaysOnEveryEnable) {
    AudioSource& source = Make("Panel");
    source.playOnAwake = true;
    // Started by hand here; the flag itself is put to the test by the SetActive(true) below.
    source.Play();
    Frames(2);
    // Disabling acts like Stop, not like Pause: the time goes back to 0 and the voice leaves the
    // listener's list, all before the next frame.
    source.GetSceneObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.0);
    EXPECT_TRUE(Listener().Voices().empty());
    source.GetSceneObject().SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Listener().Voices().size(), 1u);
}

TEST_F(AudioSourceTest, WhatCannotPlayLogsOneLineAndChangesNothing) {
    engine::LogCapture log;
    AudioSource& silent = engine_.CreateObject("Silent").AddComponent<AudioSource>();
    silent.Play();
    AudioSource& off = Make("Off");
    // This source has a clip, so being disabled is the only reason left for Play to refuse.
    off.SetEnabled(false);
    off.Play();
    // A volume that is not a number is refused and leaves the old value of 1 in place, unlike one
    // out of range, which is clamped.
    off.SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(silent.IsPlaying());
    EXPECT_FALSE(off.IsPlaying());
    EXPECT_EQ(off.Volume(), 1.0f);
    // Comparing the whole list checks the wording, the order and that nothing else was logged.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "AudioSource on \"Silent\" has no clip to play",
                  "AudioSource on \"Off\" cannot play: it is disabled or its object inactive",
                  "AudioSource on \"Off\": volume nan refused, it is not a number"}));
}

TEST_F(AudioSourceTest, AMixerSeesThePlayingSourcesWithTheirVolumeAndTime) {
    AudioSource& music = Make("Music", true);
    AudioSource& paused = Make("Paused");
    Make("Idle");
    music.SetVolume(0.5f);
    music.Play();
    paused.Play();
    paused.Pause();
    Listener().SetVolume(0.5f);
    Frames(1);
    const auto voices = Listener().Voices();
    // Of the three sources only the playing one is a voice; a source that is paused itself is left
    // out, unlike under the global pause.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].source.Get(), &music);
    EXPECT_EQ(voices[0].clip, clip_);
    EXPECT_TRUE(voices[0].loop);
    // The source's 0.5 times the listener's 0.5.
    EXPECT_FLOAT_EQ(voices[0].volume, 0.25f);
    EXPECT_DOUBLE_EQ(voices[0].time, 0.25);
    // 0.25 s at the clip's 8000 Hz is frame 2000.
    EXPECT_EQ(music.PlaybackFrame(), 2000u);
    // Both volumes are clamped to the range 0 to 1: 3 becomes 1 and -1 becomes 0.
    music.SetVolume(3.0f);
    Listener().SetVolume(-1.0f);
    EXPECT_EQ(music.Volume(), 1.0f);
    EXPECT_EQ(Listener().Volume(), 0.0f);
}

}  // namespace
