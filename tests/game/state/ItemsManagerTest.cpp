/*
 * Checks that ItemsManager, on waking, shows or hides its listed pick-ups by random draws, and
 * leaves them alone when LoadRandom is clear. Level builds a scene on an engine with a known seed,
 * and DrawnShown replays that seed in a separate generator to get the expected pattern. The two
 * agree as long as the manager's draws are the first ones taken from the engine's generator and go
 * in list order. Some tests edit the list handed to the manager, to see how it treats a pick-up
 * that no longer exists.
 */
#include "game/state/ItemsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/log/Log.h"

namespace {

using engine::Engine;
using engine::EngineConfig;
using engine::Ref;
using engine::SceneBuildContext;
using engine::SceneObject;
using game::ItemsManager;
using Items = std::vector<Ref<SceneObject>>;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevelScene = 2;
constexpr std::uint64_t kSeed = 20240611;

EngineConfig Seeded(std::uint64_t seed) {
    EngineConfig config;
    config.randomSeed = seed;
    return config;
}

// What a run seeded with `seed` must show: pick-up i is shown when the i-th draw is 0.
std::vector<bool> DrawnShown(std::uint64_t seed, std::size_t count) {
    // A generator of its own leaves the engine's sequence untouched. The range and the order of
    // these calls must mirror the manager's, or every later entry would shift.
    engine::Random random(seed);
    std::vector<bool> shown;
    for (std::size_t i = 0; i < count; ++i) {
        shown.push_back(random.Range(0, 2) == 0);
    }
    return shown;
}

std::vector<bool> Not(std::vector<bool> values) {
    // Elements of vector<bool> come as temporary proxy objects, which auto& cannot bind to;
    // assigning through the proxy still changes the stored bit.
    for (auto&& value : values) {
        value = !value;
    }
    return values;
}

// A level whose "Items" object lists the pick-ups under "PickUps", each active or not as the
// scene was built; loading it wakes the ItemsManager.
class Level {
public:
    explicit Level(std::uint64_t seed) : engine(Seeded(seed)) {}

    // `editList` may change the list the manager is given after the pick-ups are built.
    void Load(std::vector<bool> activeInScene, bool loadRandom,
              std::function<void(Items&)> editList = {}) {
        // The builder captures `this` and fills `items`, so the Level must stay where it is until
        // its scene is built. The result is kept and asserted after the call.
        const bool registered = engine.Scenes().Registry().Register(
            kLevelScene, "Level",
            [this, activeInScene = std::move(activeInScene), loadRandom,
             editList = std::move(editList)](SceneBuildContext& build) {
                SceneObject& manager = build.GetScene().CreateObject("Items");
                SceneObject& pickUps = build.GetScene().CreateObject("PickUps");
                for (std::size_t i = 0; i < activeInScene.size(); ++i) {
                    SceneObject& item = pickUps.CreateChild("PickUp" + std::to_string(i));
                    item.SetActive(activeInScene[i]);
                    items.emplace_back(item);
                }
                // The manager gets a copy, so `items` still names each pick-up built here when
                // `editList` has blanked or replaced an entry, and Shown() can report on all of
                // them.
                Items list = items;
                if (editList) {
                    editList(list);
                }
                // Filled in through the initialiser so that both fields are set by the time the
                // manager wakes and reads them.
                manager.AddComponent<ItemsManager>([&](ItemsManager& m) {
                    m.LoadRandom = loadRandom;
                    m.PickUpItems = std::move(list);
                });
            });
        ASSERT_TRUE(registered);
        ASSERT_TRUE(engine.Scenes().LoadScene(kLevelScene));
        engine.Step(kFrame);
    }

    // Each pick-up's own active flag; a pick-up that is gone reads hidden.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const Ref<SceneObject>& item : items) {
            // The Ref is tested first, because a freed pick-up has no flag to read.
            shown.push_back(item && item->ActiveSelf());
        }
        return shown;
    }

    Engine engine;
    Items items;
};

TEST(ItemsManager, LoadRandomClearLeavesEveryPickUpAsTheSceneHadItAndDrawsNothing) {
    // Built as the opposite of what the draws would give, so any toss shows.
    const std::vector<bool> asBuilt = Not(DrawnShown(kSeed, 16));
    Level level(kSeed);

    level.Load(asBuilt, /*loadRandom=*/false);

    EXPECT_EQ(level.Shown(), asBuilt);
    // The engine's next number equals the first number of a new generator with the same seed just
    // when nothing was drawn. The comparison itself takes a draw, so it has to come after the
    // load.
    EXPECT_EQ(level.engine.GetRandom().NextU32(), engine::Random(kSeed).NextU32())
        << "the engine's random sequence was drawn from";
}

class ItemsManagerSeeded : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(ItemsManagerSeeded, LoadRandomShowsEachPickUpOnADrawOfZero) {
    constexpr std::size_t kCount = 64;
    std::vector<bool> asBuilt;
    for (std::size_t i = 0; i < kCount; ++i) {
        // Half start shown and half hidden, so a manager that could just hide, or just show, would
        // leave wrong entries behind.
        asBuilt.push_back(i % 2 == 0);
    }
    Level level(GetParam());

    level.Load(asBuilt, /*loadRandom=*/true);

    const std::vector<bool> shown = level.Shown();
    EXPECT_EQ(shown, DrawnShown(GetParam(), kCount));
    // The match above would also hold for a generator stuck on one value.
    const auto shownCount = std::count(shown.begin(), shown.end(), true);
    // With these two bounds at least one of the 64 pick-ups is shown and at least one is hidden.
    EXPECT_GT(shownCount, 0);
    EXPECT_LT(shownCount, static_cast<std::ptrdiff_t>(kCount));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ItemsManagerSeeded,
                         ::testing::Values(std::uint64_t{1}, std::uint64_t{0x5eed}, kSeed,
                                           std::uint64_t{987654321}));

// One way for a list entry to be gone when the manager wakes. Each case uses the arguments it
// needs: `freed` is a handle whose object no longer exists, and the engine is there for the case
// that destroys an object itself.
struct MissingSlot {
    const char* label;
    // Makes entry `index` of the list refer to nothing that exists.
    void (*remove)(Engine&, Items&, std::size_t index, const Ref<SceneObject>& freed);
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MissingSlot& testCase, std::ostream* out) {
    *out << testCase.label;
}

class ItemsManagerMissing : public ::testing::TestWithParam<MissingSlot> {};

TEST_P(ItemsManagerMissing, MissingPickUpIsSkippedWithOneLineAndTheOthersKeepTheirDraws) {
    constexpr std::size_t kCount = 8;
    constexpr std::size_t kMissing = 3;
    Level level(kSeed);
    SceneObject& leftOver = level.engine.CreateObject("PickedUpLastRun");
    const Ref<SceneObject> freed(leftOver);
    // Destroyed and then stepped, so the handle refers to an object that is really freed and not
    // merely marked.
    level.engine.Destroy(leftOver);
    level.engine.Step(kFrame);
    ASSERT_FALSE(freed);
    // Has to exist before the load, since the lines counted below are logged while the manager
    // wakes.
    const engine::LogCapture log;

    // Every pick-up starts shown, so a hidden one among the others was hidden by its draw.
    level.Load(std::vector<bool>(kCount, true), /*loadRandom=*/true,
               [&](Items& list) { GetParam().remove(level.engine, list, kMissing, freed); });

    const std::vector<bool> drawn = DrawnShown(kSeed, kCount);
    const std::vector<bool> shown = level.Shown();
    for (std::size_t i = 0; i < kCount; ++i) {
        // Entry 3 is left out, as what it shows depends on the kind of case. The others are
        // compared by index: entry 4 must match the fifth draw, so the skipped entry still uses up
        // the fourth.
        if (i != kMissing) {
            EXPECT_EQ(shown[i], drawn[i]) << "pick-up " << i;
        }
    }
    // One line mentions a slot, and the next check says that it names slot 3; either check alone
    // would let a wrong index or an extra line through.
    EXPECT_EQ(log.CountContaining("PickUpItems["), 1u);
    EXPECT_EQ(log.CountContaining("PickUpItems[3]"), 1u);
}

// The last case destroys the object while the scene is being built, so the manager meets a pick-up
// that is marked for destruction but was listed normally.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ItemsManagerMissing,
    ::testing::Values(MissingSlot{"EmptySlot", [](Engine&, Items& list, std::size_t i,
                                                  const Ref<SceneObject>&) { list[i] = nullptr; }},
                      MissingSlot{"FreedObject",
                                  [](Engine&, Items& list, std::size_t i,
                                     const Ref<SceneObject>& freed) { list[i] = freed; }},
                      MissingSlot{"DestroyedInTheFrameItWakes",
                                  [](Engine& e, Items& list, std::size_t i,
                                     const Ref<SceneObject>&) { e.Destroy(*list[i]); }}),
    [](const ::testing::TestParamInfo<MissingSlot>& testCase) {
        return std::string(testCase.param.label);
    });

}  // namespace
