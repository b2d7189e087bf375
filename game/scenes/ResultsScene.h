#pragma once

namespace engine {
class SceneBuildContext;
}

namespace game {

// The builder of the results scene, where every mission ends: the win and loss dialogs with
// the counted-up reward and its doubling for an ad, the rewarded gun offer, the one-time gun
// prize, the next level's briefing with its loading overlay, the pretend ad-loading screen and
// the rewarded-ad dialog, all run by GameWinManager.
class ResultsScene {
public:
    ResultsScene() = delete;
    static void Build(engine::SceneBuildContext& build);
};

}  // namespace game
