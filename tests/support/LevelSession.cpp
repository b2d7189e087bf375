#include "tests/support/LevelSession.h"

#include <cmath>

#include "game/boot/SceneMap.h"
#include "game/gameplay/CustomUiManager.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/shooter/MatchManager.h"

namespace testsupport {

namespace {

engine::EngineConfig Seeded(std::uint64_t seed) {
    engine::EngineConfig config;
    config.randomSeed = seed;
    return config;
}

// The framework spawns the local player a frame or two after the level's scene wakes.
constexpr int kFramesToSpawn = 10;

}  // namespace

LevelSession::LevelSession(int level, std::uint64_t randomSeed)
    : engine(Seeded(randomSeed)), ads(engine.Service<adsdk::AdBridge>()), level_(level) {
    using game::SceneMap;
    // A phone held sideways; the touch controls are laid out for it.
    engine.Service<engine::Screen>().SetSize(1920, 1080);
    ads.LockToFrames();
    game::SetUpGame(engine);
    engine.Prefs().SetString(game::PrefKeys::Npa, "0");
    engine.Prefs().SetInt(game::PrefKeys::LevelSelected, level);
    engine.Scenes().LoadScene(SceneMap::kBoot);
    Frame();
    const auto scene = SceneMap::LevelScene(level);
    if (!scene) {
        return;
    }
    engine.Scenes().LoadScene(*scene);
    for (int i = 0; i < kFramesToSpawn && (match_ == nullptr || !match_->LocalPlayer()); ++i) {
        Frame();
        match_ = engine.FindObjectOfType<shooter::MatchManager>();
    }
    mission_ = engine.FindObjectOfType<game::CustomUiManager>();
}

bool LevelSession::Started() const {
    return match_ != nullptr && match_->LocalPlayer() && mission_ != nullptr;
}

engine::SceneObject& LevelSession::Player() const {
    return *match_->LocalPlayer();
}

void LevelSession::Frame() {
    ads.AdvanceFrame(kFrame);
    engine.Step(kFrame);
}

void LevelSession::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

void LevelSession::PlayFor(double seconds) {
    Frames(static_cast<int>(std::lround(seconds / static_cast<double>(kFrame))));
}

}  // namespace testsupport
