/*
 * Checks the three writers of first-start defaults against in-memory stores. Each writer looks for
 * one key: FirstStart for the main menu group, Volume for the sound group and Difficulty for its
 * own. If that key is absent it writes its whole group and returns true; otherwise it leaves the
 * store alone and returns false. The tests compare the returned flag, the values and the number of
 * keys, so a stray extra key fails as surely as a missing one. No store is shared between tests or
 * cases.
 */
#include "game/state/FirstStartDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "game/state/PrefKeys.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace {

namespace Defaults = game::FirstStartDefaults;
namespace PrefKeys = game::PrefKeys;
using engine::PreferenceStore;

class FirstStartDefaultsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with an empty store.
    std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
};

TEST_F(FirstStartDefaultsTest, FreshStoreGetsTheWholeMainMenuGroupAndNothingElse) {
    EXPECT_TRUE(Defaults::WriteMainMenuGroup(*store));

    EXPECT_EQ(store->GetInt(PrefKeys::FirstStart), 1);
    EXPECT_EQ(store->GetInt(PrefKeys::Gun(0)), 1);
    EXPECT_EQ(store->GetInt(PrefKeys::Level(0)), 1);
    EXPECT_EQ(store->GetInt(PrefKeys::Level(25)), 1);
    // Read back as floats: the fire-button reader asks for floats and would get 0 from ints.
    EXPECT_FLOAT_EQ(store->GetFloat(PrefKeys::FireButtonX), -55.0f);
    EXPECT_FLOAT_EQ(store->GetFloat(PrefKeys::FireButtonY), 45.0f);
    EXPECT_FLOAT_EQ(store->GetFloat(PrefKeys::FireButtonScale), 1.0f);
    // Seven keys: the marker, one gun, two levels and the three fire-button floats.
    EXPECT_EQ(store->Size(), 7u) << "the sound and difficulty groups are not the main menu's";
}

TEST_F(FirstStartDefaultsTest, SecondMainMenuStartKeepsTheLayoutThePlayerChose) {
    ASSERT_TRUE(Defaults::WriteMainMenuGroup(*store));
    // All three values differ from the defaults of -55, 45 and 1, so a second write of any of them
    // would show.
    store->SetFloat(PrefKeys::FireButtonX, 120.0f);
    store->SetFloat(PrefKeys::FireButtonY, -30.0f);
    store->SetFloat(PrefKeys::FireButtonScale, 1.6f);

    EXPECT_FALSE(Defaults::WriteMainMenuGroup(*store));

    EXPECT_FLOAT_EQ(store->GetFloat(PrefKeys::FireButtonX), 120.0f);
    EXPECT_FLOAT_EQ(store->GetFloat(PrefKeys::FireButtonY), -30.0f);
    EXPECT_FLOAT_EQ(store->GetFloat(PrefKeys::FireButtonScale), 1.6f);
    EXPECT_EQ(store->Size(), 7u);
}

TEST_F(FirstStartDefaultsTest, FreshStoreGetsFullVolumeAndAutomaticFire) {
    EXPECT_TRUE(Defaults::WriteSoundGroup(*store));

    EXPECT_FLOAT_EQ(store->GetFloat(PrefKeys::Volume), 1.0f);
    EXPECT_EQ(store->GetInt(PrefKeys::AutoFire), 1);
    EXPECT_EQ(store->Size(), 2u);
}

TEST_F(FirstStartDefaultsTest, LosingVolumeAloneSwitchesAutomaticFireBackOn) {
    ASSERT_TRUE(Defaults::WriteSoundGroup(*store));
    store->SetInt(PrefKeys::AutoFire, 0);
    store->SetFloat(PrefKeys::Volume, 0.4f);
    // AutoFire is already 0 here and the group is still refused, which shows that Volume alone
    // decides.
    ASSERT_FALSE(Defaults::WriteSoundGroup(*store));
    ASSERT_EQ(store->GetInt(PrefKeys::AutoFire), 0);

    store->DeleteKey(PrefKeys::Volume);

    // With Volume gone the group is written whole, so the stored AutoFire of 0 is replaced by 1
    // along with the volume. The player's choice to switch it off does not survive the loss of the
    // other key.
    EXPECT_TRUE(Defaults::WriteSoundGroup(*store));
    EXPECT_EQ(store->GetInt(PrefKeys::AutoFire), 1);
    EXPECT_FLOAT_EQ(store->GetFloat(PrefKeys::Volume), 1.0f);
}

// Each group asks whether its key was ever written, not what it holds: a value test would
// reset a muted player's volume or rewrite the first-start unlocks.
struct PresentKey {
    const char* label;
    // The writer under test; its result says whether it wrote anything.
    bool (*write)(PreferenceStore&);
    // Stores just the key that the writer looks for, with a value that a test for zero or empty
    // would take for unset.
    std::function<void(PreferenceStore&)> store;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PresentKey& testCase, std::ostream* out) {
    *out << testCase.label;
}

class FirstStartDefaultsPresence : public ::testing::TestWithParam<PresentKey> {};

TEST_P(FirstStartDefaultsPresence, KeyPresentWithAZeroLikeValueWritesNothing) {
    const PresentKey& key = GetParam();
    const std::unique_ptr<PreferenceStore> prefs = PreferenceStore::InMemory();
    key.store(*prefs);

    // For the difficulty group this result is what counts: it has a single key, so the size below
    // would be 1 even after an overwrite. The main menu group would grow to 7 and the sound group
    // to 2.
    EXPECT_FALSE(key.write(*prefs));
    EXPECT_EQ(prefs->Size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, FirstStartDefaultsPresence,
    ::testing::Values(PresentKey{"FirstStartZero", Defaults::WriteMainMenuGroup,
                                 [](PreferenceStore& p) { p.SetInt(PrefKeys::FirstStart, 0); }},
                      PresentKey{"VolumeMuted", Defaults::WriteSoundGroup,
                                 [](PreferenceStore& p) { p.SetFloat(PrefKeys::Volume, 0.0f); }},
                      PresentKey{
                          "DifficultyEmptyText", Defaults::WriteDifficultyGroup,
                          [](PreferenceStore& p) { p.SetString(PrefKeys::Difficulty, ""); }}),
    [](const ::testing::TestParamInfo<PresentKey>& testCase) {
        // GoogleTest accepts only letters, digits and underscores in these names, so a label must
        // not contain spaces or hyphens, and must be unique in its suite.
        return std::string(testCase.param.label);
    });

// One starting state and what must follow from it. The stored texts are deliberately not "Easy",
// so an overwrite could not go unnoticed.
struct DifficultyCase {
    const char* label;
    const char* stored;  // nullptr: never written
    bool wrote;
    const char* after;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DifficultyCase& testCase, std::ostream* out) {
    *out << testCase.label;
}

class FirstStartDefaultsDifficulty : public ::testing::TestWithParam<DifficultyCase> {};

TEST_P(FirstStartDefaultsDifficulty, EasyOnlyWhenAbsent) {
    const DifficultyCase& c = GetParam();
    const std::unique_ptr<PreferenceStore> prefs = PreferenceStore::InMemory();
    // A null pointer skips the write altogether, which leaves the key absent; an empty text would
    // count as present.
    if (c.stored != nullptr) {
        prefs->SetString(PrefKeys::Difficulty, c.stored);
    }

    EXPECT_EQ(Defaults::WriteDifficultyGroup(*prefs), c.wrote);
    // The fallback is a text that no case stores, so a key that was never written cannot pass for
    // a difficulty.
    EXPECT_EQ(prefs->GetString(PrefKeys::Difficulty, "<absent>"), c.after);
    EXPECT_EQ(prefs->Size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stored, FirstStartDefaultsDifficulty,
                         ::testing::Values(DifficultyCase{"Absent", nullptr, true, "Easy"},
                                           DifficultyCase{"Medium", "Medium", false, "Medium"},
                                           DifficultyCase{"Hard", "Hard", false, "Hard"}),
                         [](const ::testing::TestParamInfo<DifficultyCase>& testCase) {
                             return std::string(testCase.param.label);
                         });

}  // namespace
