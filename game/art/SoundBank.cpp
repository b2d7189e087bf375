/*
 * Synthesises the game's sounds from code and hands them out by name, making a clip when it is
 * first needed and sharing it afterwards. Each recipe starts from a silent buffer, mixes voices
 * and noise into it and ends by setting the peak; the catalogue ties names to recipes. Make and
 * MakeAhead meet in one table of futures under a mutex: a name enters the table before its samples
 * are made, so a second request waits for the first instead of repeating the work. MakeAhead
 * passes its list to a worker thread, while the menu music, the ambience and the registered sounds
 * all go through Make.
 */
#include "game/art/SoundBank.h"

#include <array>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "game/art/AheadWorkers.h"
#include "game/art/SoundShaping.h"
#include "platform/engine/media/AudioSynth.h"
#include "platform/engine/media/SoundLibrary.h"
#include "platform/shooter/GameContract.h"

namespace game {
namespace {

using Samples = std::vector<float>;
using Voice = SoundShaping::Voice;
using Noise = SoundShaping::Noise;
using Wave = SoundShaping::Wave;
namespace framework = shooter::contract::sounds;

// Effects are made loud and the mixer's limiter keeps the sum in bounds; each clip alone
// peaks here, a little under full scale.
constexpr float kEffectPeak = 0.85f;

// Notes count in half steps, so adding or taking 12 moves a note by an octave; the stings and the
// music rely on this to double or halve a pitch.
float Midi(int note) {
    return engine::AudioSynth::MidiNoteFrequency(note);
}

// --- Guns. Each class differs in where its energy sits and how long it rings: the pistol
// is a short bright snap, the rifle a sharper crack with a body, the shotgun a low boom, the
// sniper a crack with a long rolling report, the heavy gun a deep thump with a clank.

Samples PistolShot() {
    // The levels below matter only relative to each other, because the last step scales the
    // finished mix to its peak. Raising one layer therefore makes the others quieter in the
    // result.
    Samples s = SoundShaping::Silence(0.22f);
    SoundShaping::Add(s, 0.0f, 0.22f,
                      Noise{.level = 1.0f, .decay = 0.022f, .highpass = 1400.0f, .seed = 11});
    SoundShaping::Add(s, 0.0f, 0.12f,
                      Voice{.from = 420.0f, .to = 150.0f, .level = 0.5f, .decay = 0.02f});
    SoundShaping::Normalise(s, kEffectPeak);
    return s;
}

Samples RifleShot() {
    Samples s = SoundShaping::Silence(0.38f);
    // Every noise layer has a fixed seed, so the clip comes out the same on each run. The crack
    // and the body use different seeds, or the two layers would be the same noise filtered twice.
    SoundShaping::Add(s, 0.0f, 0.05f,
                      Noise{.level = 1.0f, .decay = 0.006f, .highpass = 2500.0f, .seed = 21});
    SoundShaping::Add(
        s, 0.0f, 0.38f,
        Noise{.level = 0.7f, .attack = 0.002f, .decay = 0.06f, .lowpass = 3200.0f, .seed = 22});
    // The falling tone under the noise gives the shot its weight. It stops at 0.2 s, while the
    // noise of the body runs to the clip's end.
    SoundShaping::Add(s, 0.0f, 0.2f,
                      Voice{.from = 160.0f, .to = 70.0f, .level = 0.6f, .decay = 0.04f});
    SoundShaping::Normalise(s, kEffectPeak);
    return s;
}

Samples ShotgunShot() {
    Samples s = SoundShaping::Silence(0.8f);
    SoundShaping::Add(
        s, 0.0f, 0.8f,
        Noise{.level = 1.0f, .attack = 0.003f, .decay = 0.16f, .lowpass = 700.0f, .seed = 31});
    SoundShaping::Add(
        s, 0.0f, 0.6f,
        Voice{.from = 95.0f, .to = 40.0f, .level = 0.9f, .attack = 0.003f, .decay = 0.12f});
    // A faint, very brief layer of high noise marks the start of the blast, which would otherwise
    // be all low rumble after the 700 low-pass above.
    SoundShaping::Add(s, 0.0f, 0.03f,
                      Noise{.level = 0.3f, .decay = 0.008f, .highpass = 1500.0f, .seed = 32});
    SoundShaping::Normalise(s, kEffectPeak);
    return s;
}

Samples SniperShot() {
    Samples s = SoundShaping::Silence(1.5f);
    SoundShaping::Add(s, 0.0f, 0.06f,
                      Noise{.level = 1.0f, .decay = 0.008f, .highpass = 3000.0f, .seed = 41});
    SoundShaping::Add(
        s, 0.0f, 1.2f,
        Noise{.level = 0.8f, .attack = 0.004f, .decay = 0.3f, .lowpass = 1400.0f, .seed = 42});
    SoundShaping::Add(s, 0.0f, 0.4f,
                      Voice{.from = 120.0f, .to = 55.0f, .level = 0.7f, .decay = 0.09f});
    // The report rolls back off the hills.
    SoundShaping::Echo(s, 0.23f, 0.35f, 3);
    // The peak is set after the echo, because the repeats overlap the report and change its
    // loudest point.
    SoundShaping::Normalise(s, kEffectPeak);
    return s;
}

Samples HeavyShot() {
    Samples s = SoundShaping::Silence(0.45f);
    SoundShaping::Add(
        s, 0.0f, 0.45f,
        Noise{.level = 1.0f, .attack = 0.002f, .decay = 0.08f, .lowpass = 1800.0f, .seed = 51});
    SoundShaping::Add(
        s, 0.0f, 0.3f,
        Voice{.from = 85.0f, .to = 45.0f, .level = 1.0f, .attack = 0.002f, .decay = 0.07f});
    // The belt's mechanism, a metallic clank a moment after the blast.
    SoundShaping::Add(
        s, 0.05f, 0.08f,
        Voice{
            .wave = Wave::Square, .from = 1250.0f, .to = 1150.0f, .level = 0.12f, .decay = 0.015f});
    SoundShaping::Normalise(s, kEffectPeak);
    return s;
}

// A short metallic tick: the parts of a gun meeting.
void Tick(Samples& s, float at, float pitch, float level, std::uint32_t seed) {
    // One level drives both layers, the tone at half the noise, so a caller can make a part louder
    // or softer without changing its character. The tick lasts 0.05 s from its start, and the
    // callers leave that much room: the last one in Reload starts at 0.84 s of a 1 s clip.
    SoundShaping::Add(s, at, 0.04f,
                      Noise{.level = level, .decay = 0.004f, .highpass = 2000.0f, .seed = seed});
    SoundShaping::Add(
        s, at, 0.05f,
        Voice{.from = pitch, .to = pitch * 0.97f, .level = 0.5f * level, .decay = 0.008f});
}

Samples Reload() {
    Samples s = SoundShaping::Silence(1.0f);
    Tick(s, 0.0f, 1800.0f, 0.8f, 61);  // the catch
    // The magazine sliding out.
    SoundShaping::Add(s, 0.06f, 0.2f,
                      Noise{.level = 0.25f,
                            .attack = 0.05f,
                            .decay = 0.0f,
                            .release = 0.06f,
                            .lowpass = 2500.0f,
                            .highpass = 500.0f,
                            .seed = 62});
    Tick(s, 0.5f, 1300.0f, 1.0f, 63);   // the new one seated
    Tick(s, 0.72f, 2200.0f, 0.7f, 64);  // the bolt back
    Tick(s, 0.84f, 1600.0f, 1.0f, 65);  // and home
    SoundShaping::Normalise(s, 0.8f);
    return s;
}

Samples EmptyClick() {
    Samples s = SoundShaping::Silence(0.09f);
    // Two ticks 25 ms apart, the second lower and at half the level, are heard as one small
    // mechanism and not as two events.
    Tick(s, 0.0f, 3200.0f, 1.0f, 71);
    Tick(s, 0.025f, 2600.0f, 0.5f, 72);
    SoundShaping::Normalise(s, 0.7f);
    return s;
}

// --- The player and the bullets.

Samples Footstep(float pitch, std::uint32_t seed) {
    // Pitch and seed are what set the two feet apart. With a pitch of 95 the thud falls to 57,
    // with 85 to 51, and the different seeds keep the grit from being identical at every step.
    Samples s = SoundShaping::Silence(0.2f);
    SoundShaping::Add(
        s, 0.0f, 0.12f,
        Voice{.from = pitch, .to = pitch * 0.6f, .level = 0.8f, .attack = 0.004f, .decay = 0.025f});
    // Grit under the boot.
    SoundShaping::Add(s, 0.005f, 0.19f,
                      Noise{.level = 0.5f,
                            .attack = 0.01f,
                            .decay = 0.04f,
                            .lowpass = 1800.0f,
                            .highpass = 200.0f,
                            .seed = seed});
    SoundShaping::Normalise(s, 0.6f);
    return s;
}

Samples FleshImpact() {
    Samples s = SoundShaping::Silence(0.2f);
    SoundShaping::Add(
        s, 0.0f, 0.2f,
        Noise{.level = 1.0f, .attack = 0.001f, .decay = 0.03f, .lowpass = 900.0f, .seed = 81});
    // The tone falls from 150 to 80 beneath the dull noise and gives the hit a body; with no
    // high-passed layer here, it stays apart from the sharper surface impact.
    SoundShaping::Add(s, 0.0f, 0.15f,
                      Voice{.from = 150.0f, .to = 80.0f, .level = 0.6f, .decay = 0.035f});
    SoundShaping::Normalise(s, 0.75f);
    return s;
}

Samples SurfaceImpact() {
    Samples s = SoundShaping::Silence(0.3f);
    SoundShaping::Add(s, 0.0f, 0.12f,
                      Noise{.level = 1.0f, .decay = 0.015f, .highpass = 1200.0f, .seed = 91});
    // A ricochet's whine.
    SoundShaping::Add(
        s, 0.01f, 0.28f,
        Voice{.from = 2900.0f, .to = 1700.0f, .level = 0.18f, .attack = 0.01f, .decay = 0.08f});
    SoundShaping::Normalise(s, 0.7f);
    return s;
}

// --- Creatures: a sawtooth throat through a low-pass, with breath and a rattle.

Samples Roar(float pitch, float seconds, std::uint32_t seed) {
    Samples s = SoundShaping::Silence(seconds);
    // The first 35% of the roar climbs and the rest falls. For the 1.4 s roar at pitch 70 that is
    // 0.49 s from 56 up to 87.5, then 0.91 s down to 49.
    const float rise = 0.35f * seconds;
    SoundShaping::Add(s, 0.0f, rise,
                      Voice{.wave = Wave::Saw,
                            .from = pitch * 0.8f,
                            .to = pitch * 1.25f,
                            .level = 0.8f,
                            .attack = 0.12f,
                            .release = 0.0f,
                            .wobbleDepth = 0.5f,
                            .wobbleRate = 28.0f});
    // This part takes over exactly where the climb ends: the same pitch (1.25 times), the same
    // level, no release before and no attack here. Changing one side alone would leave a jump or a
    // dip at the join.
    SoundShaping::Add(s, rise, seconds - rise,
                      Voice{.wave = Wave::Saw,
                            .from = pitch * 1.25f,
                            .to = pitch * 0.7f,
                            .level = 0.8f,
                            .attack = 0.0f,
                            .decay = 0.6f * seconds,
                            .release = 0.2f,
                            .wobbleDepth = 0.5f,
                            .wobbleRate = 24.0f});
    // The breath runs under both parts of the throat, which helps to cover the join. Its decay
    // grows with the length of the roar, so a short roar does not end on a breath that is still
    // strong.
    SoundShaping::Add(s, 0.0f, seconds,
                      Noise{.level = 0.5f,
                            .attack = 0.1f,
                            .decay = 0.5f * seconds,
                            .release = 0.2f,
                            .lowpass = 1200.0f,
                            .highpass = 150.0f,
                            .seed = seed});
    // The filter covers the throat and the breath together and takes energy away, so the peak has
    // to be set after it.
    SoundShaping::Lowpass(s, 1600.0f);
    SoundShaping::Normalise(s, kEffectPeak);
    return s;
}

Samples DeathCry(float pitch, std::uint32_t seed) {
    constexpr float kSeconds = 1.3f;
    Samples s = SoundShaping::Silence(kSeconds);
    // The pitch drops to less than a third over the cry: for 90 it goes from 144 to 40.5. The
    // breath that follows starts at 0.3 s and lasts 1 s, ending with the clip at 1.3 s, so a
    // change of length must move both.
    SoundShaping::Add(s, 0.0f, kSeconds,
                      Voice{.wave = Wave::Saw,
                            .from = pitch * 1.6f,
                            .to = pitch * 0.45f,
                            .level = 0.8f,
                            .attack = 0.03f,
                            .decay = 0.5f,
                            .release = 0.25f,
                            .wobbleDepth = 0.4f,
                            .wobbleRate = 11.0f});
    // The last breath.
    SoundShaping::Add(s, 0.3f, 1.0f,
                      Noise{.level = 0.35f,
                            .attack = 0.1f,
                            .decay = 0.35f,
                            .release = 0.2f,
                            .lowpass = 700.0f,
                            .seed = seed});
    SoundShaping::Lowpass(s, 1800.0f);
    SoundShaping::Normalise(s, 0.8f);
    return s;
}

// --- The interface.

Samples Click() {
    Samples s = SoundShaping::Silence(0.06f);
    SoundShaping::Add(
        s, 0.0f, 0.06f,
        Voice{.from = 1500.0f, .to = 1400.0f, .level = 0.8f, .attack = 0.001f, .decay = 0.012f});
    SoundShaping::Add(
        s, 0.0f, 0.03f,
        Voice{.from = 3000.0f, .to = 2900.0f, .level = 0.25f, .attack = 0.001f, .decay = 0.006f});
    SoundShaping::Normalise(s, 0.6f);
    return s;
}

Samples CoinTick() {
    Samples s = SoundShaping::Silence(0.09f);
    SoundShaping::Add(
        s, 0.0f, 0.09f,
        Voice{.from = 2637.0f, .to = 2637.0f, .level = 0.7f, .attack = 0.001f, .decay = 0.025f});
    // The upper tone is about 1.5 times the lower one, the same interval of seven half steps that
    // separates the two bells of CoinsCounted, so the ticks and the final chime sound related.
    SoundShaping::Add(
        s, 0.0f, 0.09f,
        Voice{.from = 3951.0f, .to = 3951.0f, .level = 0.35f, .attack = 0.001f, .decay = 0.018f});
    SoundShaping::Normalise(s, 0.5f);
    return s;
}

// A bell-like note: a sine with a quieter partial above.
void Bell(Samples& s, float at, float seconds, float frequency, float level) {
    SoundShaping::Add(s, at, seconds,
                      Voice{.from = frequency,
                            .to = frequency,
                            .level = level,
                            .attack = 0.004f,
                            .decay = 0.35f,
                            .release = 0.05f});
    // The partial is not a whole multiple of the note, which is what makes it sound like struck
    // metal. It also dies away about three times sooner, leaving a bright strike and a plain tail.
    SoundShaping::Add(s, at, seconds,
                      Voice{.from = 2.76f * frequency,
                            .to = 2.76f * frequency,
                            .level = 0.25f * level,
                            .attack = 0.002f,
                            .decay = 0.12f,
                            .release = 0.05f});
}

Samples CoinsCounted() {
    Samples s = SoundShaping::Silence(0.7f);
    Bell(s, 0.0f, 0.5f, Midi(88), 0.6f);
    // The second bell starts while the first still rings and ends at 0.69 s, just inside the 0.7 s
    // clip.
    Bell(s, 0.09f, 0.6f, Midi(95), 0.6f);
    SoundShaping::Normalise(s, 0.6f);
    return s;
}

Samples WinSting() {
    Samples s = SoundShaping::Silence(1.6f);
    const std::array<int, 4> notes{72, 76, 79, 84};  // C major, rising
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The notes enter 0.12 s apart and each lasts to the end of the clip, so they pile up into
        // the full chord. The last starts at 0.36 s and rings for 1.24 s. A triangle an octave
        // below each bell fills out the sound.
        const float at = 0.12f * static_cast<float>(i);
        Bell(s, at, 1.6f - at, Midi(notes[i]), 0.5f);
        SoundShaping::Add(s, at, 1.6f - at,
                          Voice{.wave = Wave::Triangle,
                                .from = Midi(notes[i] - 12),
                                .to = Midi(notes[i] - 12),
                                .level = 0.2f,
                                .attack = 0.01f,
                                .decay = 0.5f,
                                .release = 0.1f});
    }
    SoundShaping::Normalise(s, 0.75f);
    return s;
}

Samples LossSting() {
    Samples s = SoundShaping::Silence(1.9f);
    const std::array<int, 4> notes{67, 66, 65, 64};  // falling by half steps
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The first three notes last exactly one step of 0.32 s, so each ends where the next
        // begins. The last starts at 0.96 s and runs 0.9 s, to 1.86 s of the 1.9 s clip.
        const float at = 0.32f * static_cast<float>(i);
        const bool last = i + 1 == notes.size();
        const float seconds = last ? 0.9f : 0.32f;
        // Played an octave below the listed notes. The final sag to 0.94 is close to one more half
        // step (a factor of about 0.944), so it carries on the falling line.
        const float frequency = Midi(notes[i] - 12);
        // The last note sags as it dies away.
        SoundShaping::Add(s, at, seconds,
                          Voice{.wave = Wave::Saw,
                                .from = frequency,
                                .to = last ? frequency * 0.94f : frequency,
                                .level = 0.5f,
                                .attack = 0.02f,
                                .decay = last ? 0.5f : 0.0f,
                                .release = 0.06f,
                                .wobbleDepth = last ? 0.3f : 0.0f,
                                .wobbleRate = 6.0f});
    }
    SoundShaping::Lowpass(s, 1100.0f);
    SoundShaping::Normalise(s, 0.75f);
    return s;
}

// --- Ambience: quiet, so it sits under everything.

constexpr float kAmbiencePeak = 0.3f;

Samples Birds() {
    Samples s = SoundShaping::Silence(1.6f);
    const std::array<float, 5> starts{0.0f, 0.14f, 0.28f, 0.8f, 0.95f};
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // The remainder gives starting pitches of 3800, 4100, 4400 and then 3800, 4100: with the
        // gap before 0.8 s that makes a call of three chirps and an answer of two. Each chirp
        // itself slides down to 0.7 of its start.
        const float high = 3800.0f + 300.0f * static_cast<float>(i % 3);
        SoundShaping::Add(s, starts[i], 0.09f,
                          Voice{.from = high,
                                .to = high * 0.7f,
                                .level = 0.6f,
                                .attack = 0.01f,
                                .release = 0.03f,
                                .wobbleDepth = 0.3f,
                                .wobbleRate = 60.0f});
    }
    SoundShaping::Normalise(s, kAmbiencePeak);
    return s;
}

Samples Wind() {
    Samples s = SoundShaping::Silence(3.0f);
    // The swell takes 1.2 s and the fade 1.4 s of the 3 s, leaving about 0.4 s at full strength,
    // so the gust has no audible edge at either end.
    SoundShaping::Add(s, 0.0f, 3.0f,
                      Noise{.level = 1.0f,
                            .attack = 1.2f,
                            .decay = 0.0f,
                            .release = 1.4f,
                            .lowpass = 500.0f,
                            .highpass = 120.0f,
                            .seed = 201});
    SoundShaping::Normalise(s, kAmbiencePeak);
    return s;
}

Samples Insects() {
    Samples s = SoundShaping::Silence(1.2f);
    for (int chirp = 0; chirp < 6; ++chirp) {
        // Chirps start every 0.2 s, and six of them fill the 1.2 s clip. Played back to back, it
        // would keep the same beat across the seam.
        SoundShaping::Add(s, 0.2f * static_cast<float>(chirp), 0.09f,
                          Voice{.from = 4700.0f,
                                .to = 4650.0f,
                                .level = 0.5f,
                                .attack = 0.01f,
                                .release = 0.02f,
                                .wobbleDepth = 0.9f,
                                .wobbleRate = 90.0f});
    }
    SoundShaping::Normalise(s, 0.6f * kAmbiencePeak);
    return s;
}

Samples DistantRoar() {
    // Roar has already set its own, louder peak; the darker filter and the echoes then make the
    // roar seem far off, and the last step brings it down to the ambience level. Without that step
    // it would be as loud as a creature close by.
    Samples s = Roar(65.0f, 1.8f, 211);
    SoundShaping::Lowpass(s, 500.0f);
    SoundShaping::Echo(s, 0.31f, 0.3f, 2);
    SoundShaping::Normalise(s, kAmbiencePeak);
    return s;
}

Samples Leaves() {
    Samples s = SoundShaping::Silence(1.4f);
    SoundShaping::Add(s, 0.0f, 1.4f,
                      Noise{
                          .level = 1.0f,
                          .attack = 0.3f,
                          .decay = 0.6f,
                          .release = 0.4f,
                          .lowpass = 6000.0f,
                          .highpass = 1800.0f,
                          .seed = 221,
                      });
    SoundShaping::Normalise(s, 0.7f * kAmbiencePeak);
    return s;
}

Samples Hawk() {
    Samples s = SoundShaping::Silence(1.1f);
    // Two falling screeches.
    for (const float at : {0.0f, 0.5f}) {
        // Each screech lasts 0.45 s, so the first is over 0.05 s before the second starts.
        SoundShaping::Add(s, at, 0.45f,
                          Voice{.wave = Wave::Saw, .from = 2400.0f, .to = 1500.0f, .level = 0.5f,
                                .attack = 0.03f, .release = 0.15f, .wobbleDepth = 0.3f,
                                .wobbleRate = 35.0f});
    }
    SoundShaping::Lowpass(s, 3500.0f);
    SoundShaping::Normalise(s, 0.8f * kAmbiencePeak);
    return s;
}

Samples FallingStones() {
    Samples s = SoundShaping::Silence(1.2f);
    const std::array<float, 6> knocks{0.0f, 0.17f, 0.31f, 0.52f, 0.66f, 0.9f};
    for (std::size_t i = 0; i < knocks.size(); ++i) {
        // The knocks fall in pitch from 500 to 250 and in noise level from 1 to 0.4, as if the
        // stones were settling. More than nine knocks would take the noise level to zero or below,
        // so a longer list needs a gentler slope.
        const float pitch = 500.0f - 50.0f * static_cast<float>(i);
        SoundShaping::Add(s, knocks[i], 0.12f,
                          Noise{.level = 1.0f - 0.12f * static_cast<float>(i), .decay = 0.02f,
                                .lowpass = 2500.0f, .highpass = 300.0f,
                                .seed = 231 + static_cast<std::uint32_t>(i)});
        SoundShaping::Add(s, knocks[i], 0.08f,
                          Voice{.from = pitch, .to = 0.8f * pitch, .level = 0.4f, .decay = 0.015f});
    }
    SoundShaping::Normalise(s, kAmbiencePeak);
    return s;
}

Samples Owl() {
    Samples s = SoundShaping::Silence(1.2f);
    SoundShaping::Add(s, 0.0f, 0.35f,
                      Voice{.from = Midi(64), .to = Midi(63), .level = 0.6f, .attack = 0.06f,
                            .release = 0.12f});
    // The answering hoot starts 0.15 s after the first ends, lies lower, falls further and wavers
    // a little.
    SoundShaping::Add(s, 0.5f, 0.6f,
                      Voice{.from = Midi(62), .to = Midi(60), .level = 0.6f, .attack = 0.08f,
                            .release = 0.25f, .wobbleDepth = 0.2f, .wobbleRate = 7.0f});
    SoundShaping::Add(s, 0.0f, 1.2f,
                      Noise{.level = 0.04f, .attack = 0.2f, .release = 0.3f, .lowpass = 800.0f,
                            .seed = 241});
    SoundShaping::Normalise(s, 0.8f * kAmbiencePeak);
    return s;
}

Samples GeneratorHum() {
    // Loops well as a bed: a mains hum with its harmonics, and the motor's rattle.
    Samples s = SoundShaping::Silence(2.0f);
    for (const float harmonic : {1.0f, 2.0f, 3.0f}) {
        // The higher the harmonic, the weaker it is: 50 at level 0.5, 100 at 0.25 and 150 at about
        // 0.17.
        SoundShaping::Add(s, 0.0f, 2.0f,
                          Voice{.from = 50.0f * harmonic, .to = 50.0f * harmonic,
                                .level = 0.5f / harmonic, .attack = 0.3f, .release = 0.4f});
    }
    SoundShaping::Add(s, 0.0f, 2.0f,
                      Noise{.level = 0.15f, .attack = 0.3f, .release = 0.4f, .lowpass = 400.0f,
                            .seed = 251});
    SoundShaping::Normalise(s, 0.8f * kAmbiencePeak);
    return s;
}

// --- The menu music: 8 bars of 4 beats at 100 beats a minute over Am F C G, twice. A pad of
// chord tones, a bass on the beats, a plucked arpeggio in eighths and a soft kick. Every part
// is written with wrap, so the tails of the last bar ring on into the first.

Samples MenuMusicSamples() {
    // A beat of 0.6 s is 60 s over 100 beats. A bar is then 2.4 s, the repeated half 9.6 s and the
    // whole loop 19.2 s.
    constexpr float kBeat = 0.6f;
    constexpr int kBars = 8;
    constexpr float kBar = 4.0f * kBeat;
    // Chord roots and their triads, as MIDI notes.
    const std::array<std::array<int, 3>, 4> chords{
        {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}};
    // The pad, the bass and the kick repeat every four bars: made once over four bars (with
    // wrap, so that half loops on its own) and laid down twice, which halves the work of
    // making the music as the menu opens.
    constexpr int kHalfBars = kBars / 2;
    // The buffer is exactly four bars long, which is what makes the wrapped tails land on the
    // right beat when it is laid down again. Anything that should differ between the two halves
    // cannot go in here.
    Samples half = SoundShaping::Silence(kBar * static_cast<float>(kHalfBars));
    for (int bar = 0; bar < kHalfBars; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar % 4)];
        const float start = kBar * static_cast<float>(bar);
        for (const int note : chord) {
            // Each chord note is played twice, slightly flat and slightly sharp, so the pair beats
            // slowly and the pad seems to move. At 220 Hz the two are about 219.3 and 220.7, a
            // beat of roughly 1.3 a second.
            for (const float detune : {0.997f, 1.003f}) {
                const float f = Midi(note) * detune;
                // The note lasts 0.6 s longer than its bar, so one chord fades under the next. In
                // the fourth bar it runs from 7.2 s to 10.2 s, and the part beyond 9.6 s is
                // wrapped to the start of the buffer.
                SoundShaping::Add(half, start, kBar + 0.6f,
                                  Voice{.wave = Wave::Triangle,
                                        .from = f,
                                        .to = f,
                                        .level = 0.06f,
                                        .attack = 0.5f,
                                        .decay = 0.0f,
                                        .release = 0.9f},
                                  true);
            }
        }
        for (int beat = 0; beat < 4; ++beat) {
            const float at = start + kBeat * static_cast<float>(beat);
            // The bass takes the chord's first note an octave down, so the root has to stay first
            // in each triad of the table.
            const float bass = Midi(chord[0] - 12);
            SoundShaping::Add(half, at, kBeat,
                              Voice{.from = bass,
                                    .to = bass,
                                    .level = 0.3f,
                                    .attack = 0.01f,
                                    .decay = 0.35f,
                                    .release = 0.05f},
                              true);
            // The kick falls on the first and third beats of the bar only.
            if (beat % 2 == 0) {
                SoundShaping::Add(half, at, 0.25f,
                                  Voice{.from = 120.0f,
                                        .to = 45.0f,
                                        .level = 0.35f,
                                        .attack = 0.002f,
                                        .decay = 0.06f},
                                  true);
            }
        }
    }
    Samples s = half;
    // The second copy is read from the separate half buffer, because a vector must not be given a
    // range of its own elements to insert.
    s.insert(s.end(), half.begin(), half.end());
    // The arpeggio is written over the full eight bars and not in the half buffer, since its
    // octave changes between the halves. Its wrap therefore goes round the whole 19.2 s loop.
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar % 4)];
        const float start = kBar * static_cast<float>(bar);
        // The arpeggio climbs the chord and back in eighths; the second half of the tune an
        // octave up, so the loop has a shape.
        const std::array<int, 8> order{0, 1, 2, 1, 0, 1, 2, 1};
        // Bars 0 to 3 play an octave above the chord table and bars 4 to 7 two octaves. The first
        // note of the tune is 57 + 12 = 69, and the same place in the second half is 81.
        const int octave = bar >= 4 ? 24 : 12;
        for (std::size_t step = 0; step < order.size(); ++step) {
            // Eight steps of 0.3 s fill the bar. Each note lasts 0.5 s and so overlaps the next;
            // the very last starts at 18.9 s and its final 0.2 s wraps to the beginning.
            const float at = start + 0.5f * kBeat * static_cast<float>(step);
            const float f = Midi(chord[static_cast<std::size_t>(order[step])] + octave);
            SoundShaping::Add(s, at, 0.5f,
                              Voice{.wave = Wave::Triangle,
                                    .from = f,
                                    .to = f,
                                    .level = 0.12f,
                                    .attack = 0.004f,
                                    .decay = 0.16f,
                                    .release = 0.05f},
                              true);
        }
    }
    // The level is set once, on the finished loop, so both halves keep their balance and the pad
    // does not change in loudness where the tune repeats.
    SoundShaping::Normalise(s, 0.55f);
    return s;
}

// A sound's name and the recipe that makes its samples from nothing on each call; keeping the
// result is left to Make. The name is only a view, so its text has to outlast the catalogue, as
// the constants and literals used here do.
struct Entry {
    std::string_view name;
    std::function<Samples()> make;
};

// Built once, on the first call, and constant from then on, so the worker and other threads read
// it without a lock. A new sound needs an entry here: a name used in the ambience table or asked
// for elsewhere without one gives a null clip.
const std::vector<Entry>& Catalogue() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        e.push_back({framework::ShotPistol, PistolShot});
        e.push_back({framework::ShotRifle, RifleShot});
        e.push_back({framework::ShotShotgun, ShotgunShot});
        e.push_back({framework::ShotSniper, SniperShot});
        e.push_back({framework::ShotHeavy, HeavyShot});
        e.push_back({framework::Reload, Reload});
        e.push_back({framework::Empty, EmptyClick});
        e.push_back({framework::FootstepLeft, [] { return Footstep(95.0f, 101); }});
        e.push_back({framework::FootstepRight, [] { return Footstep(85.0f, 102); }});
        e.push_back({framework::ImpactFlesh, FleshImpact});
        e.push_back({framework::ImpactSurface, SurfaceImpact});
        // The three roars get shorter as they get higher, from 1.4 s at 70 to 0.8 s at 220.
        e.push_back({sounds::Roars[0], [] { return Roar(70.0f, 1.4f, 111); }});
        e.push_back({sounds::Roars[1], [] { return Roar(110.0f, 1.1f, 112); }});
        e.push_back({sounds::Roars[2], [] { return Roar(220.0f, 0.8f, 113); }});
        e.push_back({sounds::DeathCries[0], [] { return DeathCry(90.0f, 121); }});
        e.push_back({sounds::DeathCries[1], [] { return DeathCry(170.0f, 122); }});
        e.push_back({sounds::Click, Click});
        e.push_back({sounds::CoinTick, CoinTick});
        e.push_back({sounds::CoinsCounted, CoinsCounted});
        e.push_back({sounds::WinSting, WinSting});
        e.push_back({sounds::LossSting, LossSting});
        e.push_back({"Ambience.Birds", Birds});
        e.push_back({"Ambience.Wind", Wind});
        e.push_back({"Ambience.Insects", Insects});
        e.push_back({"Ambience.DistantRoar", DistantRoar});
        e.push_back({"Ambience.Leaves", Leaves});
        e.push_back({"Ambience.Hawk", Hawk});
        e.push_back({"Ambience.FallingStones", FallingStones});
        e.push_back({"Ambience.Owl", Owl});
        e.push_back({"Ambience.GeneratorHum", GeneratorHum});
        e.push_back({"MenuMusic", MenuMusicSamples});
        return e;
    }();
    return entries;
}

// Each arena's ambience, by the arena's number.
const std::array<std::vector<std::string_view>, 5> kAmbience{{
    {"Ambience.Birds", "Ambience.Insects", "Ambience.Leaves", "Ambience.DistantRoar"},
    {"Ambience.Wind", "Ambience.Hawk", "Ambience.Leaves"},
    {"Ambience.Wind", "Ambience.FallingStones", "Ambience.DistantRoar"},
    {"Ambience.Wind", "Ambience.Owl", "Ambience.Insects"},
    {"Ambience.GeneratorHum", "Ambience.Wind"},
}};

}  // namespace

namespace {

using ClipPtr = std::shared_ptr<const engine::AudioClip>;

// Every sound made or being made, by name: made once for the whole run and shared by every
// engine (tests make many), since the same name always gives the same samples.
struct Made {
    // Guards the map below. It is held only to look up, add or remove entries, not while samples
    // are made or waited for; otherwise one long sound would hold up every other request.
    std::mutex mutex;
    // An entry may stand for a clip still being made, so finding a name means waiting on its
    // future. The transparent comparison lets a string view be looked up without building a
    // string.
    std::map<std::string, std::shared_future<ClipPtr>, std::less<>> clips;
};

// Created on first use. MakeAhead depends on that: it calls this before creating its workers,
// which fixes the order in which they are destroyed.
Made& TheMade() {
    static Made made;
    return made;
}

}  // namespace

// Returns the clip for a name, or null for an unknown one. The first caller makes the sound on its
// own thread; later callers get the same clip at once, or block until it is ready.
ClipPtr SoundBank::Make(std::string_view name) {
    Made& made = TheMade();
    std::promise<ClipPtr> making;
    std::shared_future<ClipPtr> madeElsewhere;
    {
        // Looking up and adding happen under one lock. If the lock were released between them, two
        // callers could both miss the name and both make the sound.
        const std::lock_guard lock(made.mutex);
        if (const auto found = made.clips.find(name); found != made.clips.end()) {
            madeElsewhere = found->second;
        } else {
            // From here on, other callers find the entry and wait, so this call has to go on and
            // fulfil the promise.
            made.clips.emplace(std::string(name), making.get_future().share());
        }
    }
    // Valid only if the name was already in the map; the future is copied out, so it stays usable
    // even if the entry is erased meanwhile.
    if (madeElsewhere.valid()) {
        // Waited for outside the lock: other sounds may be made meanwhile.
        return madeElsewhere.get();
    }
    ClipPtr clip = MakeAfresh(name);
    // The value is set before an unknown name is removed, so whoever was already waiting gets the
    // null as well.
    making.set_value(clip);
    if (!clip) {
        // An unknown name is not kept.
        const std::lock_guard lock(made.mutex);
        // The name is sure to be found, because only the call that added an entry removes it.
        made.clips.erase(made.clips.find(name));
    }
    return clip;
}

// Starts making the listed sounds before they are asked for. Names already made or being made are
// skipped, and a name listed twice is promised once, since its first occurrence is in the map by
// the time the second is checked. Work begins in the order of the list, so what is needed soonest
// belongs first.
void SoundBank::MakeAhead(std::vector<std::string_view> names) {
    // What the worker uses exists before the workers do, so it outlives them.
    Catalogue();
    Made& made = TheMade();
    // Each sound not made nor being made is promised here, so that nothing makes it twice.
    using Promised = std::pair<std::string, std::shared_ptr<std::promise<ClipPtr>>>;
    std::vector<Promised> promised;
    {
        // The lock covers the whole list, so no other caller can claim a name between its check
        // and its entry.
        const std::lock_guard lock(made.mutex);
        for (const std::string_view name : names) {
            if (made.clips.find(name) == made.clips.end()) {
                // A promise cannot be copied, but the function below is, along with its list;
                // shared pointers let both copies keep the same promise.
                auto promise = std::make_shared<std::promise<ClipPtr>>();
                made.clips.emplace(std::string(name), promise->get_future().share());
                // The name is stored as a string of its own, because the caller's view may be gone
                // by the time the worker reaches it.
                promised.emplace_back(std::string(name), std::move(promise));
            }
        }
    }
    // Everything is already made or on its way, so no thread is needed.
    if (promised.empty()) {
        return;
    }
    // Keeps each promise: whoever asked meanwhile gets the sound.
    auto keep = [promised] {
        // Each promise is kept as soon as its own clip is done, so someone waiting for the first
        // sound does not wait for the whole list. The lock is taken only to drop an unknown name,
        // as in Make.
        for (const auto& [name, promise] : promised) {
            ClipPtr clip = MakeAfresh(name);
            promise->set_value(clip);
            if (!clip) {
                Made& kept = TheMade();
                const std::lock_guard lock(kept.mutex);
                kept.clips.erase(kept.clips.find(name));
            }
        }
    };
    // Made after the catalogue and the list of sounds, so its thread is joined before they go.
    static AheadWorkers workers;
    // The function is passed without being moved from, because it is still needed if no thread
    // starts. One of the two paths must run it: the names are already in the map, and a Make call
    // for one of them relies on its promise being kept.
    if (!workers.Start(keep)) {
        // No thread here: the sounds are made now, as they would have been when asked for.
        keep();
    }
}

// Builds the clip from its recipe without looking at the shared map, so the worker and a caller
// can each make a different sound at once. Calling it directly would repeat the work; Make is the
// way to the shared clip.
std::shared_ptr<const engine::AudioClip> SoundBank::MakeAfresh(std::string_view name) {
    for (const Entry& entry : Catalogue()) {
        if (entry.name == name) {
            return engine::AudioClip::Create(std::string(name), SoundShaping::kSampleRate, 1,
                                             entry.make());
        }
    }
    return nullptr;
}

// The names come in catalogue order, and no sound is made to list them.
std::vector<std::string_view> SoundBank::Names() {
    std::vector<std::string_view> names;
    for (const Entry& entry : Catalogue()) {
        names.push_back(entry.name);
    }
    return names;
}

void SoundBank::RegisterAll(engine::SoundLibrary& library) {
    for (const Entry& entry : Catalogue()) {
        // Only a function is registered; the samples wait until it is called. It captures the name
        // itself and not the loop's entry, and goes through Make, so several libraries share one
        // clip.
        library.Register(std::string(entry.name), [name = entry.name] { return Make(name); });
    }
}

// If the music is neither made nor begun, this call makes it and takes that long; naming it in
// MakeAhead beforehand moves the work off this thread.
std::shared_ptr<const engine::AudioClip> SoundBank::MenuMusic() {
    return Make("MenuMusic");
}

std::vector<std::shared_ptr<const engine::AudioClip>> SoundBank::Ambience(int arena) {
    const auto count = static_cast<int>(kAmbience.size());
    // Any arena number is brought into the table, negative ones too: with five arenas, 5 gives 0,
    // and -1 gives (-1 + 5) % 5 = 4. The plain remainder of -1 would be negative and could not be
    // an index.
    const auto which = static_cast<std::size_t>(((arena % count) + count) % count);
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (const std::string_view name : kAmbience[which]) {
        // The clips are fetched one after another in the table's order, so a first visit may make
        // or wait for several sounds here.
        clips.push_back(Make(name));
    }
    return clips;
}

}  // namespace game
