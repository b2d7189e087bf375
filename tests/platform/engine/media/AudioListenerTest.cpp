/*
 * Drives the listener through a real engine, stepping frames of fixed length and reading back the
 * voices a mixer would get. The tests start one-shots on the listener, step the engine, then
 * filter the one-shots out of Voices() to check their time, volume and order. They cover real-time
 * playback, the global pause and volume, scene changes, the limit on one-shots, and how volume
 * falls with distance from the ears. The engine fixture is built anew for each test, so one-shot
 * ids start again at 1.
 */
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/media/AudioSource.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/media/AudioSynth.h"

namespace {

using engine::AudioListener;
using engine::AudioVoice;
using engine::Vector3;

// A quarter is exact in binary, so sums of frames can be compared without a tolerance; four frames
// run the one-second clip out.
constexpr float kFrame = 0.25f;

// Picks the one-shots out of the listener's voices by their nonzero id and keeps the order
// Voices() gives, which the tests index by. The result is a copy: call it again after a step or a
// change of volume, since an earlier list does not follow.
std::vector<AudioVoice> OneShots(const AudioListener& listener) {
    std::vector<AudioVoice> shots;
    for (const AudioVoice& voice : listener.Voices()) {
        if (voice.oneShot != 0) {
            shots.push_back(voice);
        }
    }
    return shots;
}

class AudioListenerTest : public ::testing::Test {
protected:
    // Must stay above listener_: members are built in the order they are declared, and listener_
    // refers to a service of this engine.
    engine::Engine engine_;
    AudioListener& listener_ = engine_.Service<AudioListener>();
    // One second at a low rate.
    std::shared_ptr<const engine::AudioClip> clip_ =
        engine::AudioSynth::Tone("shot", 220.0f, 1.0f, {.sampleRate = 8000});
};

TEST_F(AudioListenerTest, OneShotsOverlapRunInRealTimeAndEndWithTheirClip) {
    listener_.PlayOneShot(clip_, 0.5f);
    engine_.StepFrames(1, kFrame);
    listener_.PlayOneShot(clip_);
    engine_.GetTime().SetTimeScale(0.0f);  // a frozen game still sounds
    engine_.StepFrames(1, kFrame);
    std::vector<AudioVoice> shots = OneShots(listener_);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_LT(shots[0].oneShot, shots[1].oneShot);
    EXPECT_FALSE(shots[0].source);
    // The first shot has had two frames and the second one, so they stand at 0.5 s and 0.25 s
    // although the time scale was 0 for the second frame.
    EXPECT_DOUBLE_EQ(shots[0].time, 0.5);
    EXPECT_DOUBLE_EQ(shots[1].time, 0.25);
    EXPECT_FLOAT_EQ(shots[0].volume, 0.5f);

    // The global pause holds them; the global volume scales them.
    listener_.SetPaused(true);
    // Four frames are a full second, more than the 0.5 s the first shot has left; it would be gone
    // if the pause did not hold it.
    engine_.StepFrames(4, kFrame);
    EXPECT_DOUBLE_EQ(OneShots(listener_)[0].time, 0.5);
    EXPECT_FLOAT_EQ(OneShots(listener_)[0].volume, 0.0f);
    listener_.SetPaused(false);
    listener_.SetVolume(0.5f);
    // The second shot was played at the default volume, which comes out as 1, so the global 0.5 is
    // all that shows here.
    EXPECT_FLOAT_EQ(OneShots(listener_)[1].volume, 0.5f);

    // Two more frames take the first shot from 0.5 s to its end at 1 s, and the second from 0.25 s
    // to 0.75 s.
    engine_.StepFrames(2, kFrame);
    shots = OneShots(listener_);
    ASSERT_EQ(shots.size(), 1u) << "the first ran its second out";
    EXPECT_DOUBLE_EQ(shots[0].time, 0.75);
    engine_.StepFrames(1, kFrame);
    EXPECT_TRUE(OneShots(listener_).empty());
}

TEST_F(AudioListenerTest, AOneShotOutlivesTheSceneThatPlayedIt) {
    engine_.Scenes().Registry().Register(0, "First", [](engine::SceneBuildContext&) {});
    engine_.Scenes().Registry().Register(1, "Second", [](engine::SceneBuildContext&) {});
    engine_.Scenes().LoadScene(0);
    engine_.StepFrames(1, kFrame);
    listener_.PlayOneShot(clip_);  // a button's click that loads the next scene
    engine_.Scenes().LoadScene(1);
    engine_.StepFrames(2, kFrame);
    ASSERT_EQ(OneShots(listener_).size(), 1u);
    EXPECT_DOUBLE_EQ(OneShots(listener_)[0].time, 0.5);
}

TEST_F(AudioListenerTest, TheQuietestOneShotMakesWayAndSilentOnesNeverStart) {
    // A full house: one quiet roar far off among loud shots.
    listener_.PlayOneShot(clip_, 1.0f);
    listener_.PlayOneShot(clip_, 0.1f);
    // Counts from 2 because two shots are already in; the loop ends with exactly kMaxOneShots
    // playing, with ids 1 to kMaxOneShots.
    for (std::size_t i = 2; i < AudioListener::kMaxOneShots; ++i) {
        listener_.PlayOneShot(clip_, 0.5f);
    }
    // A refused shot uses up no id: the next one played gets kMaxOneShots + 1, which the checks
    // below rely on.
    listener_.PlayOneShot(clip_, 0.05f);  // quieter than all: not played
    listener_.PlayOneShot(clip_, 0.9f);   // takes the quiet roar's place
    listener_.PlayOneShot(clip_, 0.5f);   // takes the oldest of the 0.5s'
    std::vector<std::uint64_t> ids;
    for (const AudioVoice& shot : OneShots(listener_)) {
        ids.push_back(shot.oneShot);
    }
    ASSERT_EQ(ids.size(), AudioListener::kMaxOneShots);
    EXPECT_EQ(ids[0], 1u) << "the loud first shot stays";
    EXPECT_EQ(ids[1], 4u) << "2 (the quiet one) and 3 (the oldest of the rest) made way";
    EXPECT_EQ(ids[ids.size() - 2], AudioListener::kMaxOneShots + 1);
    EXPECT_EQ(ids.back(), AudioListener::kMaxOneShots + 2);

    // A second engine brings a listener of its own with no shots yet, so a count of 0 means that
    // all three calls were turned down.
    engine::Engine other;
    AudioListener& fresh = other.Service<AudioListener>();
    fresh.PlayOneShot(nullptr);
    fresh.PlayOneShot(clip_, 0.0f);
    fresh.PlayOneShot(clip_, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(fresh.OneShotCount(), 0u);
}

TEST_F(AudioListenerTest, ASoundInTheWorldFallsWithItsDistanceFromTheEars) {
    // Without ears, every sound plays at its own volume.
    EXPECT_FLOAT_EQ(listener_.VolumeAt(Vector3(100.0f, 0.0f, 0.0f), 0.8f), 0.8f);
    engine::SceneObject& ears = engine_.CreateObject("Camera");
    ears.GetTransform().SetPosition(Vector3(0.0f, 1.6f, 0.0f));
    listener_.SetEars(engine::Ref<engine::SceneObject>(ears));
    struct Case {
        float distance;
        float volume;
    };
    // Volume is full up to kFullVolumeDistance and then falls as that distance over the real one:
    // at twice the distance 0.8 becomes 0.4, at ten times 0.08. At kSilentDistance it is exactly
    // 0.
    for (const Case c : {Case{0.0f, 0.8f}, Case{AudioListener::kFullVolumeDistance, 0.8f},
                         Case{2.0f * AudioListener::kFullVolumeDistance, 0.4f},
                         Case{10.0f * AudioListener::kFullVolumeDistance, 0.08f},
                         Case{AudioListener::kSilentDistance, 0.0f}}) {
        // The point shares the ears' x and height of 1.6, so its z alone is the distance.
        EXPECT_FLOAT_EQ(listener_.VolumeAt(Vector3(0.0f, 1.6f, c.distance), 0.8f), c.volume)
            << c.distance << " m";
    }
    // At 8 m a shot of volume 1 comes out at 0.5, the share the table gives for twice the
    // full-volume distance. The one at 500 m is never started, rather than kept as a silent voice.
    listener_.PlayOneShotAt(clip_, Vector3(0.0f, 1.6f, 8.0f), 1.0f);
    listener_.PlayOneShotAt(clip_, Vector3(0.0f, 1.6f, 500.0f), 1.0f);
    ASSERT_EQ(OneShots(listener_).size(), 1u) << "too far away to be heard at all";
    EXPECT_FLOAT_EQ(OneShots(listener_)[0].volume, 0.5f);
}

}  // namespace
