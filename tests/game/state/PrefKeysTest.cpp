/*
 * Checks the names under which the game stores its preferences: built keys are a prefix followed
 * by a plain decimal number, and fixed keys must not clash with each other or with the shooter
 * framework's. Stored values are found again by these exact names, so the expected strings are
 * written out in full instead of being put together from the prefixes.
 */
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <string>

#include "platform/shooter/SoundSettings.h"

namespace {

namespace PrefKeys = game::PrefKeys;

// `build` points at one of the key builders, so a single test body serves both Gun and Level.
struct BuiltKey {
    const char* label;
    std::string (*build)(int);
    int n;
    const char* expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BuiltKey& testCase, std::ostream* out) {
    *out << testCase.label;
}

class PrefKeysBuilders : public ::testing::TestWithParam<BuiltKey> {};

TEST_P(PrefKeysBuilders, JoinPrefixAndPlainDecimal) {
    const BuiltKey& key = GetParam();
    EXPECT_EQ(key.build(key.n), key.expected);
}

// The two extremes check the sign and the full width of the number; their texts assume a 32-bit
// int.
INSTANTIATE_TEST_SUITE_P(
    Keys, PrefKeysBuilders,
    ::testing::Values(BuiltKey{"Gun0", PrefKeys::Gun, 0, "Gun0"},
                      BuiltKey{"Gun9", PrefKeys::Gun, 9, "Gun9"},
                      BuiltKey{"Level25", PrefKeys::Level, 25, "Level25"},
                      // Winning the last level writes one past it.
                      BuiltKey{"Level50", PrefKeys::Level, 50, "Level50"},
                      BuiltKey{"Level7NoLeadingZero", PrefKeys::Level, 7, "Level7"},
                      BuiltKey{"Level1000NoGrouping", PrefKeys::Level, 1000, "Level1000"},
                      BuiltKey{"LevelMinus1", PrefKeys::Level, -1, "Level-1"},
                      BuiltKey{"GunLowestInt", PrefKeys::Gun, INT_MIN, "Gun-2147483648"},
                      BuiltKey{"GunHighestInt", PrefKeys::Gun, INT_MAX, "Gun2147483647"}),
    [](const ::testing::TestParamInfo<BuiltKey>& testCase) {
        return std::string(testCase.param.label);
    });

TEST(PrefKeysCatalogue, NoTwoFixedKeysShareAName) {
    std::set<std::string_view> seen;
    for (const std::string_view key : PrefKeys::FixedKeys) {
        EXPECT_FALSE(key.empty());
        // insert() gives false in `second` when the name is already in the set, which is what
        // marks a duplicate.
        EXPECT_TRUE(seen.insert(key).second) << "\"" << key << "\" is listed twice";
    }
}

// The shooter framework keeps its own sound settings in the same store: a shared name would
// have one side overwrite the other's value.
TEST(PrefKeysCatalogue, TheFrameworksOwnKeysShareNoNameWithTheGames) {
    for (const std::string_view frameworkKey :
         {shooter::SoundSettings::kVolumeKey, shooter::SoundSettings::kAudioKey}) {
        for (const std::string_view key : PrefKeys::FixedKeys) {
            EXPECT_NE(frameworkKey, key);
        }
        // Numbered keys are too many to list, so ruling out the prefix covers every number at
        // once.
        EXPECT_FALSE(frameworkKey.starts_with(PrefKeys::GunPrefix)) << frameworkKey;
        EXPECT_FALSE(frameworkKey.starts_with(PrefKeys::LevelPrefix)) << frameworkKey;
    }
}

}  // namespace
