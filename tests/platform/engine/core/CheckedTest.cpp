/*
 * Runs the lookups of Checked against one prepared component: Get for a Ref or a plain pointer, At
 * for an array entry, and RefAt for an entry that is itself a Ref. The fixture sets up an owner
 * whose three enemy entries are alive, freed and being destroyed. The tests call a lookup through
 * Logged, which swaps the log sink for a collecting one, and then compare the returned pointer and
 * the collected lines. A failed lookup must give nullptr and exactly one warning; a good one gives
 * the address asked for and no line.
 */
#include "platform/engine/core/Checked.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"

namespace {

using engine::Checked;
using engine::Engine;
using engine::Ref;
using engine::SceneObject;

// Logged lines with their severity: a checked lookup's line must be a warning, the level that
// the level scenes' test fails on.
using Lines = std::vector<std::pair<engine::LogLevel, std::string>>;

// Turns a table's expected text into the list that Logged returns. A nullptr becomes an empty
// list, so one comparison also proves that a good lookup wrote nothing.
Lines Warned(const char* line) {
    return line == nullptr ? Lines{} : Lines{{engine::LogLevel::Warning, line}};
}

// The type name is part of the expected warnings, so renaming it means changing those strings.
// Field names reach a warning through the text each test passes in.
struct LevelObjects : engine::Component {
    std::vector<Ref<SceneObject>> LevelEnemies;
    std::vector<std::int32_t> TartgetsCount;
    Ref<SceneObject> Spawn;
};

// A component on "Level/Controller" with three enemy entries: the middle one is freed, the
// last one is being destroyed this frame.
class CheckedTest : public ::testing::Test {
protected:
    CheckedTest() {
        SceneObject& level = engine.CreateObject("Level");
        owner = &level.CreateChild("Controller").AddComponent<LevelObjects>();
        first = &engine.CreateObject("Enemies 0");
        SceneObject& freed = engine.CreateObject("Enemies 1");
        dying = &engine.CreateObject("Enemies 2");
        // The refs are taken while all three objects are alive, so entry 1 becomes a stale
        // reference at the step below instead of being empty from the start.
        owner->LevelEnemies = {*first, freed, *dying};
        owner->TartgetsCount = {10, 12};
        owner->Spawn = *first;
        engine.Destroy(freed);
        engine.Step(0.02f);  // freed at the end of the frame
        // No step follows, so this object stays marked but not yet freed while a test body runs.
        // That is the difference between entries 1 and 2.
        engine.Destroy(*dying);
    }

    // The lines the lookup wrote, each with its severity.
    Lines Logged(const std::function<void()>& look) {
        Lines lines;
        // The old sink is kept and put back after the call, because the temporary one refers to
        // the local list and must not be used once this function returns.
        engine::Log::Sink previous =
            engine::Log::SetSink([&lines](engine::LogLevel level, std::string_view line) {
                lines.emplace_back(level, line);
            });
        look();
        engine::Log::SetSink(std::move(previous));
        return lines;
    }

    Engine engine;
    LevelObjects* owner = nullptr;
    SceneObject* first = nullptr;
    // A plain pointer into an object the engine owns. It stays valid because no test here steps
    // the engine again.
    SceneObject* dying = nullptr;
};

constexpr auto kWarning = engine::LogLevel::Warning;

TEST_F(CheckedTest, ARefThatIsThereIsReturnedQuietly) {
    SceneObject* found = nullptr;
    EXPECT_TRUE(Logged([&] { found = Checked::Get(*owner, "Spawn", owner->Spawn); }).empty());
    EXPECT_EQ(found, first);
}

TEST_F(CheckedTest, AnEmptyGoneOrDyingReferenceIsOneWarningNamingOwnerAndField) {
    const std::string line = "LevelObjects on \"Level/Controller\": Spawn is missing; skipped";
    const struct {
        const char* name;
        // The cases share one owner and run in order. Each overwrites Spawn completely, so none
        // depends on what the one before left behind.
        std::function<void()> breakIt;
    } cases[] = {
        {"never set", [&] { owner->Spawn.Reset(); }},
        {"freed", [&] { owner->Spawn = owner->LevelEnemies[1]; }},
        {"being destroyed", [&] { owner->Spawn = *dying; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        // Starts non-null, so the nullptr expected below can only have come from the lookup.
        SceneObject* found = first;
        EXPECT_EQ(Logged([&] { found = Checked::Get(*owner, "Spawn", owner->Spawn); }),
                  (Lines{{kWarning, line}}));
        EXPECT_EQ(found, nullptr);
    }
}

TEST_F(CheckedTest, APointerIsCheckedLikeARef) {
    SceneObject* found = first;
    const auto lines = Logged(
        [&] { found = Checked::Get(*owner, "MatchManager", static_cast<SceneObject*>(nullptr)); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second,
              "LevelObjects on \"Level/Controller\": MatchManager is missing; skipped");
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(Checked::Get(*owner, "First", first), first);
}

TEST_F(CheckedTest, AnIndexOutsideTheArrayIsOneWarningWithTheEntryCount) {
    const struct {
        std::int64_t index;
        // Compared by address: a good index must give the entry inside the owner's own vector, not
        // a copy of it. With two entries, 2 is the first index past the end, and -1 must be
        // reported as -1.
        const std::int32_t* expected;
        const char* line;  // nullptr: nothing logged
    } cases[] = {
        {0, &owner->TartgetsCount[0], nullptr},
        {1, &owner->TartgetsCount[1], nullptr},
        {2, nullptr,
         "LevelObjects on \"Level/Controller\": TartgetsCount[2] is missing (2 entries); skipped"},
        {-1, nullptr,
         "LevelObjects on \"Level/Controller\": TartgetsCount[-1] is missing (2 entries); "
         "skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const std::vector<std::int32_t>& targets = owner->TartgetsCount;
        const std::int32_t* found = nullptr;
        const auto lines =
            Logged([&] { found = Checked::At(*owner, "TartgetsCount", targets, c.index); });
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(lines, Warned(c.line));
    }
}

TEST_F(CheckedTest, IndexesOfAnyWidthAndArraysOfAnyKindAreChecked) {
    std::array<int, 1> one{7};
    std::vector<int> none;
    EXPECT_EQ(Checked::At(*owner, "One", one, std::size_t{0}), &one[0]);
    // The largest index there is: twenty digits where an index is 64 bits wide, ten where 32.
    const std::string kHugeIndexLine =
        "One[" + std::to_string(static_cast<std::size_t>(-1)) + "] is missing (1 entry)";
    const struct {
        // Each row wraps its own call because the array type and the index type differ from row to
        // row. The uint8_t row must print the number 200, not a character.
        std::function<const int*()> look;
        const char* line;
    } cases[] = {
        {[&] { return Checked::At(*owner, "One", one, 1); }, "One[1] is missing (1 entry)"},
        {[&] { return Checked::At(*owner, "One", one, std::uint8_t{200}); },
         "One[200] is missing (1 entry)"},
        // A huge unsigned index is past the end, never wrapped round to a small one.
        {[&] { return Checked::At(*owner, "One", one, static_cast<std::size_t>(-1)); },
         kHugeIndexLine.c_str()},
        {[&] { return Checked::At(*owner, "None", none, 0); }, "None[0] is missing (0 entries)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int* found = &one[0];
        const auto lines = Logged([&] { found = c.look(); });
        EXPECT_EQ(found, nullptr);
        // The table holds only the middle of each line; the owner's name and the ending are the
        // same for all rows and are added here.
        EXPECT_EQ(lines, (Lines{{kWarning, std::string("LevelObjects on \"Level/Controller\": ") +
                                               c.line + "; skipped"}}));
    }
}

// Two different failures: index 3 is outside the array, so its line gives the entry count, while 1
// and 2 are inside it but refer to a freed and a dying object, so their lines leave the count out.
TEST_F(CheckedTest, AnEntryOfReferencesIsCheckedForItsIndexAndItsObject) {
    const struct {
        int index;
        SceneObject* expected;
        const char* line;
    } cases[] = {
        {0, first, nullptr},
        {1, nullptr, "LevelObjects on \"Level/Controller\": LevelEnemies[1] is missing; skipped"},
        {2, nullptr, "LevelObjects on \"Level/Controller\": LevelEnemies[2] is missing; skipped"},
        {3, nullptr,
         "LevelObjects on \"Level/Controller\": LevelEnemies[3] is missing (3 entries); skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        SceneObject* found = nullptr;
        const auto lines = Logged(
            [&] { found = Checked::RefAt(*owner, "LevelEnemies", owner->LevelEnemies, c.index); });
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(lines, Warned(c.line));
    }
}

}  // namespace
