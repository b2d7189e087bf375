#include "game/art/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/art/SoundShaping.h"
#include "platform/engine/media/AudioClip.h"
#include "platform/shooter/GameContract.h"

namespace {

using game::SoundBank;
namespace framework = shooter::contract::sounds;

// The span owns nothing: it relies on the bank keeping the clip after this local handle is gone.
// An unknown name fails the test and gives an empty span.
std::span<const float> SamplesOf(std::string_view name) {
    const auto clip = SoundBank::Make(name);
    EXPECT_NE(clip, nullptr) << name;
    return clip ? clip->Samples() : std::span<const float>{};
}

// Root mean square, the average loudness. The samples 0.3 and -0.4 give the root of 0.25 / 2,
// about 0.35. An empty stretch counts as silent instead of dividing by zero.
double Rms(std::span<const float> samples) {
    double sum = 0.0;
    for (const float s : samples) {
        sum += static_cast<double>(s) * static_cast<double>(s);
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Where the sound's energy sits, in hertz: for a signal x, the energy of its slope against
// its own energy grows with its frequencies (exactly 2 pi f / rate for one sine), so a bright
// snap scores high and a low boom low.
double Brightness(std::span<const float> samples) {
    // Summed in doubles, as a long clip adds up very many tiny squares that a float would round
    // away.
    double energy = 0.0;
    double slope = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double d = static_cast<double>(samples[i]) - static_cast<double>(samples[i - 1]);
        slope += d * d;
        energy += static_cast<double>(samples[i]) * static_cast<double>(samples[i]);
    }
    // Turns the ratio back into hertz: a root of 0.0628 is a hundredth of the sample rate. The
    // sound must not be all zeros, or this is 0 / 0.
    return std::sqrt(slope / energy) * game::SoundShaping::kSampleRate / (2.0 * 3.14159265);
}

// Seconds until the level (in 10 ms windows) has fallen for good below 1/30 of its peak.
double RingSeconds(std::span<const float> samples) {
    // Averaging over windows keeps the wave's own zero crossings from looking like silence. A
    // remainder shorter than a window is dropped, and the sound must fill at least one window for
    // a peak to exist.
    const std::size_t window = game::SoundShaping::Frames(0.01f);
    std::vector<double> levels;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        levels.push_back(Rms(samples.subspan(at, window)));
    }
    const double peak = *std::max_element(levels.begin(), levels.end());
    // Keeps the last loud window and not the first quiet one, so a gap followed by an echo does
    // not end the ring early. If the last loud window is 37, the answer is 0.38 s.
    std::size_t last = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] > peak / 30.0) {
            last = i;
        }
    }
    return static_cast<double>(last + 1) * 0.01;
}

// Zero crossings a second over a stretch: a rough pitch for a tonal sound.
double CrossingsPerSecond(std::span<const float> samples) {
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // Zero counts as positive, so a sample resting exactly on zero does not add a crossing of
        // its own. A sine crosses twice a cycle: 440 Hz gives about 880.
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) {
            ++crossings;
        }
    }
    return static_cast<double>(crossings) * game::SoundShaping::kSampleRate /
           static_cast<double>(samples.size());
}

TEST(SoundBankTest, EverySoundIsMonoAtTheGamesRateAudibleOfItsLengthAndBelowFullScale) {
    // Expected length of each sound in seconds. A new sound in the bank needs a row here.
    const std::map<std::string_view, double> seconds{
        {framework::ShotPistol, 0.22},
        {framework::ShotRifle, 0.38},
        {framework::ShotShotgun, 0.8},
        {framework::ShotSniper, 1.5},
        {framework::ShotHeavy, 0.45},
        {framework::Reload, 1.0},
        {framework::Empty, 0.09},
        {framework::FootstepLeft, 0.2},
        {framework::FootstepRight, 0.2},
        {framework::ImpactFlesh, 0.2},
        {framework::ImpactSurface, 0.3},
        {game::sounds::Roars[0], 1.4},
        {game::sounds::Roars[1], 1.1},
        {game::sounds::Roars[2], 0.8},
        {game::sounds::DeathCries[0], 1.3},
        {game::sounds::DeathCries[1], 1.3},
        {game::sounds::Click, 0.06},
        {game::sounds::CoinTick, 0.09},
        {game::sounds::CoinsCounted, 0.7},
        {game::sounds::WinSting, 1.6},
        {game::sounds::LossSting, 1.9},
        {"Ambience.Birds", 1.6},
        {"Ambience.Wind", 3.0},
        {"Ambience.Insects", 1.2},
        {"Ambience.DistantRoar", 1.8},
        {"Ambience.Leaves", 1.4}, {"Ambience.Hawk", 1.1}, {"Ambience.FallingStones", 1.2},
        {"Ambience.Owl", 1.2}, {"Ambience.GeneratorHum", 2.0},
        {"MenuMusic", 19.2},
    };
    const std::vector<std::string_view> names = SoundBank::Names();
    // Equal sizes here and the contains check in the loop together catch a missing row as well as
    // one left over from a removed sound.
    ASSERT_EQ(names.size(), seconds.size()) << "a sound without its expected length here";
    for (const std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        const auto clip = SoundBank::Make(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->SampleRate(), game::SoundShaping::kSampleRate);
        EXPECT_EQ(clip->Channels(), 1);
        ASSERT_TRUE(seconds.contains(name));
        EXPECT_NEAR(clip->Length(), seconds.at(name), 0.001);
        const float peak = game::SoundShaping::Peak(clip->Samples());
        // The upper limit leaves headroom below full scale; the lower one and the loudness check
        // catch a clip that is nearly silent.
        EXPECT_LT(peak, 0.9f);
        EXPECT_GT(peak, 0.1f);
        EXPECT_GT(Rms(clip->Samples()), 0.005);
    }
    // Asked again, the same clip: made once.
    EXPECT_EQ(SoundBank::Make(framework::ShotRifle), SoundBank::Make(framework::ShotRifle));
    // An unknown name is answered with null, not with a silent clip.
    EXPECT_EQ(SoundBank::Make("No.Such.Sound"), nullptr);
}

TEST(SoundBankTest, TheMenuMusicFlowsFromItsLastSampleIntoItsFirst) {
    const std::span<const float> music = SamplesOf("MenuMusic");
    ASSERT_GT(music.size(), 1000u);
    // The largest jump between neighbouring samples inside the tune is the measure for the seam,
    // so the limit adapts to the music and needs no fixed number.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < music.size(); ++i) {
        largestStep = std::max(largestStep, std::fabs(music[i] - music[i - 1]));
    }
    // The seam is a step like any other inside the tune, not a jump.
    EXPECT_LE(std::fabs(music.front() - music.back()), largestStep);
    // And it is not hidden in silence: the pad and the last bar's tails sound across it.
    const std::size_t edge = game::SoundShaping::Frames(0.05f);
    // The first and last 50 ms, the stretches that meet when the music loops.
    const double head = Rms(music.first(edge));
    const double tail = Rms(music.last(edge));
    EXPECT_GT(head, 0.01);
    EXPECT_GT(tail, 0.01);
    EXPECT_EQ(SoundBank::MenuMusic(), SoundBank::Make("MenuMusic"));
}

TEST(SoundBankTest, EachGunClassHasAShotOfItsOwn) {
    struct Shot {
        std::string_view name;
        double brightness;
        double ring;
    };
    // Filled in the order of the list below, which the later checks use by index: 0 is the pistol,
    // 2 the shotgun, 3 the sniper.
    std::vector<Shot> shots;
    for (const std::string_view name :
         {framework::ShotPistol, framework::ShotRifle, framework::ShotShotgun,
          framework::ShotSniper, framework::ShotHeavy}) {
        const std::span<const float> samples = SamplesOf(name);
        shots.push_back({name, Brightness(samples), RingSeconds(samples)});
    }
    // Any two classes differ by a fifth in colour or in how long they ring.
    for (std::size_t a = 0; a < shots.size(); ++a) {
        for (std::size_t b = a + 1; b < shots.size(); ++b) {
            const double colour = shots[a].brightness / shots[b].brightness;
            const double ring = shots[a].ring / shots[b].ring;
            // The logarithm makes the test the same whichever shot is on top: ratios of 1.25 and
            // 0.8 both give 0.223, over the 0.182 of log 1.2. One of the two measures is enough.
            const bool differ = std::fabs(std::log(colour)) > std::log(1.2) ||
                                std::fabs(std::log(ring)) > std::log(1.2);
            EXPECT_TRUE(differ) << shots[a].name << " and " << shots[b].name << ": colour "
                                << shots[a].brightness << "/" << shots[b].brightness << " Hz, ring "
                                << shots[a].ring << "/" << shots[b].ring << " s";
        }
    }
    // The pistol snaps brighter than the shotgun booms; the sniper's report rings longest.
    EXPECT_GT(shots[0].brightness, 2.0 * shots[2].brightness);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // The sniper is skipped, as it cannot ring longer than itself.
        if (i != 3) {
            EXPECT_GT(shots[3].ring, shots[i].ring) << shots[i].name;
        }
    }
}

TEST(SoundBankTest, TheWinStingRisesAndTheLossStingFalls) {
    // Pitch of the last third over that of the first; the middle is ignored. Above 1 the sound
    // rises. Being a ratio, it is free of the two crossings per cycle, so crossings can stand in
    // for hertz.
    const auto pitchChange = [](std::string_view name) {
        const std::span<const float> s = SamplesOf(name);
        const std::size_t third = s.size() / 3;
        return CrossingsPerSecond(s.last(third)) / CrossingsPerSecond(s.first(third));
    };
    EXPECT_GT(pitchChange(game::sounds::WinSting), 1.1);
    EXPECT_LT(pitchChange(game::sounds::LossSting), 0.95);
}

TEST(SoundBankTest, EveryArenaHasItsOwnQuietAmbience) {
    // Equal lists collapse into one entry of the set, so its size reaches five only if every arena
    // differs. The lists compare in order.
    std::set<std::vector<std::string>> sets;
    for (int arena = 0; arena < 5; ++arena) {
        SCOPED_TRACE("arena " + std::to_string(arena));
        const auto ambience = SoundBank::Ambience(arena);
        ASSERT_GE(ambience.size(), 2u);
        std::vector<std::string> names;
        for (const auto& clip : ambience) {
            ASSERT_NE(clip, nullptr);
            // Ambience may peak at 0.3 at most, well under the 0.9 allowed to sounds in general,
            // so it stays behind the effects.
            EXPECT_LE(game::SoundShaping::Peak(clip->Samples()), 0.3f) << clip->Name();
            names.push_back(clip->Name());
        }
        sets.insert(names);
    }
    EXPECT_EQ(sets.size(), 5u) << "no two arenas sound alike";
    // Arena 7 gives the clips of arena 2, since 7 mod 5 is 2.
    EXPECT_EQ(SoundBank::Ambience(7), SoundBank::Ambience(2)) << "other numbers wrap";
}

}  // namespace

// Sounds made ahead on a worker while other threads ask for them: each is made once (every
// asker gets the one clip), with the samples it has when made on its own; a sound asked for
// ahead again, or after it is made, starts nothing; an unknown name gives nothing and is not
// kept. Runs under ThreadSanitizer in `make test`.
TEST(SoundBankThreads, ASoundMadeAheadIsMadeOnceAndIsTheSoundMadeWhenAsked) {
    const std::vector<std::string_view> names{"Ambience.Owl", "Ambience.Hawk", "NoSuchSound",
                                              "Ambience.FallingStones"};
    game::SoundBank::MakeAhead(names);
    game::SoundBank::MakeAhead(names);
    // Three askers and the worker: within the web page's four threads.
    std::vector<std::vector<std::shared_ptr<const engine::AudioClip>>> got(3);
    std::vector<std::thread> askers;
    for (std::size_t t = 0; t < got.size(); ++t) {
        askers.emplace_back([&names, &got, t] {
            // Each asker in its own order.
            for (std::size_t i = 0; i < names.size(); ++i) {
                got[t].push_back(game::SoundBank::Make(names[(i + t) % names.size()]));
            }
        });
    }
    for (std::thread& asker : askers) {
        asker.join();
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(std::string(names[i]));
        const auto clip = game::SoundBank::Make(names[i]);
        for (std::size_t t = 0; t < got.size(); ++t) {
            EXPECT_EQ(got[t][(i + names.size() - t) % names.size()], clip) << "asker " << t;
        }
        if (names[i] == "NoSuchSound") {
            EXPECT_EQ(clip, nullptr);
            continue;
        }
        ASSERT_NE(clip, nullptr);
        const auto alone = game::SoundBank::MakeAfresh(names[i]);
        ASSERT_EQ(clip->Samples().size(), alone->Samples().size());
        EXPECT_TRUE(std::equal(clip->Samples().begin(), clip->Samples().end(), alone->Samples().begin()));
    }
    game::SoundBank::MakeAhead(names);
    EXPECT_EQ(game::SoundBank::Make("Ambience.Owl"), got[0][0]);
}
