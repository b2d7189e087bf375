// The game's sounds: what making each costs the first time it is played (the main menu makes
// its music as it is built, a level its guns' shots on the first shot), and what mixing one
// frame of a firefight costs the main thread. Each is set against a baseline measured in the
// same run: writing as many samples as the sound holds, and mixing silence.
// Targets (release build): the menu music within 50 ms, every other sound within 5 ms, a
// frame's mix of 24 voices over the music within 0.5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/art/SoundBank.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/host/AudioMixer.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/shooter/GameContract.h"

namespace {

// One frame of a 60 Hz game at the device's 48 kHz, in stereo.
constexpr std::size_t kFrameSamples = 2 * 800;

void BM_MakeSound(benchmark::State& state, std::string name) {
    std::size_t samples = 0;
    for (auto _ : state) {
        const auto clip = game::SoundBank::MakeAfresh(name);
        benchmark::DoNotOptimize(clip.get());
        samples = clip ? clip->Samples().size() : 0;
    }
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / static_cast<double>(48000);
}

// The baseline: only writing as many samples as the menu music holds.
void BM_WriteSamplesOfTheMusic(benchmark::State& state) {
    const std::size_t size = game::SoundBank::Make("MenuMusic")->Samples().size();
    for (auto _ : state) {
        std::vector<float> samples(size);
        std::fill(samples.begin(), samples.end(), 0.25f);
        benchmark::DoNotOptimize(samples.data());
    }
}

void BM_MakeEverySound(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string_view name : game::SoundBank::Names()) {
            benchmark::DoNotOptimize(game::SoundBank::MakeAfresh(name).get());
        }
    }
}

// The voices of a firefight: the music and `state.range(0)` one-shots of the guns, roars and
// impacts, each part way through.
std::vector<engine::AudioVoice> Firefight(int oneShots) {
    const std::vector<std::string_view> names = game::SoundBank::Names();
    std::vector<engine::AudioVoice> voices;
    voices.push_back({{}, game::SoundBank::MenuMusic(), 3.0, true, 0.8f, 1});
    for (int i = 0; i < oneShots; ++i) {
        const auto clip = game::SoundBank::Make(names[static_cast<std::size_t>(i) % 16]);
        voices.push_back({{}, clip, 0.01 * i, false, 1.0f, static_cast<std::uint64_t>(i + 2)});
    }
    return voices;
}

void BM_MixAFrame(benchmark::State& state) {
    const std::vector<engine::AudioVoice> voices = Firefight(static_cast<int>(state.range(0)));
    std::vector<float> out(kFrameSamples);
    for (auto _ : state) {
        // A fresh mixer each time, so every voice plays its opening, the loudest part.
        engine::host::AudioMixer mixer(48000, 2);
        mixer.Mix(voices, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_MixSilenceBaseline(benchmark::State& state) {
    std::vector<float> out(kFrameSamples);
    for (auto _ : state) {
        engine::host::AudioMixer mixer(48000, 2);
        mixer.MixSilence(out);
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

BENCHMARK(BM_WriteSamplesOfTheMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeSound, MenuMusic, std::string("MenuMusic"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeSound, RifleShot, std::string(shooter::contract::sounds::ShotRifle))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeSound, SniperShot, std::string(shooter::contract::sounds::ShotSniper))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeSound, BigRoar, std::string(game::sounds::Roars[0]))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeEverySound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixSilenceBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixAFrame)->Arg(0)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);
