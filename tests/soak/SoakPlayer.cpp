#include "tests/soak/SoakPlayer.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <variant>

#include "game/boot/SceneMap.h"
#include "game/content/ArenaTable.h"
#include "game/state/PrefKeys.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Button.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PlayerPrefab.h"
#include "tests/support/ArenaBounds.h"
#include "tests/support/LevelSession.h"

namespace soak {

namespace {

// The finger that taps controls; the hunter's look finger and thumb are TouchPlayer's.
constexpr int kTapFinger = 0;

// Paths of objects in the scenes, which must match the names there letter for letter.
constexpr std::string_view kDailyReward = "DailyRewardCanvas/DailyRewardScreen";
constexpr std::string_view kDailyRewardClose = "DailyRewardCanvas/DailyRewardScreen/Box/CloseButton";
constexpr std::string_view kRevivePanel = "Canvas/RevivePanel";
constexpr std::string_view kLevelAdWait = "Canvas/AdWait";
constexpr std::string_view kWinDialog = "Canvas/GameWinDialoug";
constexpr std::string_view kLossDialog = "Canvas/GameOverDialoug";
constexpr std::string_view kResultsAdWait = "Canvas/AdsPrefab";

// How far the view turns in a frame while no creature is in sight: a full turn in two
// seconds, as a player looks around for the next one.
constexpr float kSearchDegreesPerFrame = 3.0f;
// The longest mission: the longest clock, a revive's fresh minute and the waits around them.
constexpr double kLongestMissionSeconds = 420.0;
constexpr int kLevelCount = 50;
// How often the soak looks that everybody is still in the arena.
constexpr int kFramesPerBoundsLook = 15;

}  // namespace

SoakPlayer::SoakPlayer(engine::Engine& engine, FrameTimes& frames, std::uint64_t seed)
    : engine_(engine), frames_(frames), world_(engine), random_(seed), touch_(engine) {}

// The ads advance by the same fixed time as the game, ahead of its step, and the recorded duration
// covers both.
void SoakPlayer::Frame() {
    const auto start = std::chrono::steady_clock::now();
    engine_.Service<adsdk::AdBridge>().AdvanceFrame(kFrame);
    engine_.Step(kFrame);
    frames_.Add(std::chrono::steady_clock::now() - start);
}

// Rounds to whole frames, so less than half a frame's time steps nothing.
void SoakPlayer::Frames(double seconds) {
    for (int i = static_cast<int>(std::lround(seconds / static_cast<double>(kFrame))); i > 0; --i) {
        Frame();
    }
}

// The condition is tested before each step, so one that already holds costs no frame, and it is
// tested once more after the last frame before giving up.
void SoakPlayer::WaitUntil(const std::function<bool()>& done, double seconds,
                           std::string_view what) {
    for (int frame = static_cast<int>(std::lround(seconds / static_cast<double>(kFrame)));
         !done(); --frame) {
        if (frame <= 0) {
            // Finished missions are tallied at their end, so the one under way is the tally plus
            // one.
            throw Stuck(fmt::format("mission {}: waited {} s for {} (scene {})",
                                    tally_.missions + 1, seconds, what, Scene()));
        }
        Frame();
    }
}

void SoakPlayer::Tap(std::string_view path, double seconds) {
    engine::Vector2 at{};
    std::string why;
    WaitUntil(
        [&] {
            // The answer is either a point to press or a text saying why there is none yet; the
            // text keeps the wait going.
            auto point = world_.TapPoint(path);
            if (const auto* found = std::get_if<engine::Vector2>(&point)) {
                at = *found;
                return true;
            }
            why = std::get<std::string>(point);
            return false;
        },
        seconds, fmt::format("{} to take a tap ({})", path, why));
    // No frame passes between finding the point and pressing it, so the control cannot have moved.
    // Press and release each get a frame of their own.
    engine::Input& input = engine_.Service<engine::Input>();
    input.FeedPointerDown(kTapFinger, at);
    Frame();
    input.FeedPointerUp(kTapFinger, at);
    Frame();
}

bool SoakPlayer::InLevel() const {
    const int index = engine_.Scenes().ActiveScene().BuildIndex();
    // A scene counts as a level when the scene map knows a first level for its build index.
    return game::SceneMap::FirstLevelOf(index).has_value();
}

bool SoakPlayer::Chance(double share) {
    return std::bernoulli_distribution(share)(random_);
}

void SoakPlayer::Boot() {
    WaitUntil([this] { return Scene() == "MainMenu"; }, 30.0, "the main menu after the boot");
}

// Either way in ends with the tap that sends the player off, so the wait for the level is shared.
void SoakPlayer::PlayMission() {
    if (Scene() == game::SceneMap::kResultsSceneName) {
        LeaveResults();
    } else {
        StartFromMainMenu();
    }
    WaitUntil([this] { return InLevel(); }, 60.0, "the level after its loading screen");
    // Returns once the active scene is no longer a level, which may be before the results screen
    // is up.
    Hunt();
    WaitUntil([this] { return Scene() == game::SceneMap::kResultsSceneName; }, 30.0,
              "the results screen after the mission");
    ++tally_.missions;
    CountOutcome();
}

void SoakPlayer::StartFromMainMenu() {
    WaitUntil([this] { return Scene() == "MainMenu"; }, 30.0, "the main menu");
    // The daily reward comes up over the menu a moment after it opens, when one is due.
    Frames(1.0);
    if (Visible(kDailyReward)) {
        Tap(kDailyRewardClose);
    }
    // Now and then the player tries another difficulty in the settings.
    if (Chance(0.15)) {
        static constexpr const char* kDifficulties[] = {"Easy", "Medium", "Hard"};
        Tap("MenuCanvas/MainMenu/SettingsButton");
        Tap(fmt::format("MenuCanvas/SettingsPanel/Box/{}Button",
                        kDifficulties[std::uniform_int_distribution<int>(0, 2)(random_)]));
        Tap("MenuCanvas/SettingsPanel/Box/CloseButton");
        ++tally_.settings;
    }
    // Two modes of five maps with five levels each. Level 37 gives mode 2, map 3 (12 / 5 + 1) and
    // first level 35, so the taps go to LevelPanel35 and its Level3 button.
    const int level = std::uniform_int_distribution<int>(0, kLevelCount - 1)(random_);
    const int mode = level / 25 + 1;
    const int map = level % 25 / 5 + 1;
    const int first = level - level % 5;
    Tap("MenuCanvas/MainMenu/PlayButton");
    Tap(fmt::format("MenuCanvas/ModeChoice/Box/Mode{}Button", mode));
    Tap(fmt::format("MenuCanvas/Screens/ModeSelection{}/Map{}", mode, map));
    Tap(fmt::format("MenuCanvas/Screens/LevelPanel{}/Level{}", first, level % 5 + 1));
    WaitUntil([this] { return Scene() == "GunShop"; }, 30.0, "the gun shop");
    Tap("Canvas/PlayButton");
    // Also counts the missions that came here from the results screen, by its main menu button or
    // by NEXT after the last level.
    ++tally_.viaMenu;
}

void SoakPlayer::CountOutcome() {
    // The dialogs come up with the scene: the prize or the gun offer over the win dialog.
    Frames(0.2);
    if (Visible(kLossDialog)) {
        ++tally_.lost;
    } else {
        // Whatever does not show the loss dialog is taken as a win.
        ++tally_.won;
    }
}

// The screens lying over the dialog are dealt with first, the reward and then the gun offer, and
// only then are the dialog's own buttons tapped.
void SoakPlayer::LeaveResults() {
    if (Visible("Canvas/RewardScreen")) {
        Tap("Canvas/RewardScreen/Box/ClaimButton");
    }
    if (Visible("Canvas/UnlockWithRewardGuns")) {
        if (Chance(0.2)) {
            Tap("Canvas/UnlockWithRewardGuns/Box/RewardClaimPanel/UnlockGunButton");
            // The longer wait leaves time for the rewarded ad to play.
            Tap("Canvas/UnlockWithRewardGuns/Box/RewardSuccessPanel/ContinueButton", 30.0);
        } else {
            Tap("Canvas/UnlockWithRewardGuns/Box/RewardClaimPanel/NoThanksButton");
        }
    }
    const bool won = Visible(kWinDialog);
    const std::string dialog(won ? kWinDialog : kLossDialog);
    // A reward on this screen (the gun offer's too) doubles the coins and greys the button out.
    engine::SceneObject* doubleCoins = world_.Find(dialog + "/Box/DoubleCoinsButton");
    auto* doubleButton =
        doubleCoins != nullptr ? doubleCoins->GetComponent<engine::Button>() : nullptr;
    // The draw comes last, so it is made only when the button can really be used.
    if (won && doubleButton != nullptr && doubleButton->Interactable() && Chance(0.15)) {
        // Read before the tap, so that the wait below can tell the payout from the coins already
        // there.
        const int coins = engine_.Prefs().GetInt(game::PrefKeys::Coins);
        Tap(dialog + "/Box/DoubleCoinsButton");
        WaitUntil([&] { return engine_.Prefs().GetInt(game::PrefKeys::Coins) > coins; }, 30.0,
                  "the doubled reward");
        WaitUntil([this] { return !Visible(kResultsAdWait); }, 10.0, "the ad dialog to close");
        ++tally_.doubled;
    }
    // One draw decides the way on: below 0.35 the main menu, then up to 0.75 the next level after
    // a win, and RESTART for the rest. After a loss there is no NEXT, so everything from 0.35 up
    // restarts.
    const double pick = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    if (pick < 0.35) {
        Tap(dialog + "/Box/MainMenuButton");
        StartFromMainMenu();
        return;
    }
    if (won && pick < 0.75) {
        Tap(dialog + "/Box/NextLevelButton");
        // The last level has no next one: NEXT goes to the main menu there.
        if (engine_.Prefs().GetInt(game::PrefKeys::LevelSelected) >= kLevelCount) {
            StartFromMainMenu();
            return;
        }
        // Reached only when a next level exists; otherwise StartFromMainMenu has already counted
        // the start.
        ++tally_.viaNext;
    } else {
        Tap(dialog + "/Box/RestartButton");
        ++tally_.viaRestart;
    }
    // The briefing of the level to play, behind the pretend ad-loading screen after RESTART.
    Tap("Canvas/MissionDialoug/Box/PlayButton", 30.0);
}

void SoakPlayer::Hunt() {
    auto* match = engine_.FindObjectOfType<shooter::MatchManager>();
    if (match == nullptr) {
        throw Stuck(fmt::format("mission {}: the level {} has no match", tally_.missions + 1,
                                Scene()));
    }
    const bool pause = Chance(0.05);
    // Some missions the player only looks around and never fires, and so loses them: to the
    // clock, or to the creatures and the bots.
    const bool idle = Chance(0.12);
    tally_.idle += idle ? 1 : 0;
    bool firing = false;
    int revivesOffered = 0;
    const int level = engine_.Prefs().GetInt(game::PrefKeys::LevelSelected, 0);
    const game::ArenaPlan& arena = game::ArenaTable::ForScene(level);
    for (int frame = 0; InLevel(); ++frame) {
        // Everybody keeps inside the arena, a look every quarter of a second.
        if (frame % kFramesPerBoundsLook == 0) {
            if (const auto outside = testsupport::ArenaBounds::FirstOutside(engine_, arena)) {
                throw LeftTheArena(fmt::format("mission {} (level {}): {}", tally_.missions + 1, level, *outside));
            }
        }
        if (frame * static_cast<double>(kFrame) > kLongestMissionSeconds) {
            throw Stuck(fmt::format("mission {}: {} still runs after {} s", tally_.missions + 1,
                                    Scene(), kLongestMissionSeconds));
        }
        if (Visible(kRevivePanel)) {
            touch_.LiftFingers();
            firing = false;
            AnswerRevive(revivesOffered++ == 0);
            continue;
        }
        if (pause && frame == 600) {
            touch_.LiftFingers();
            firing = false;
            PauseAndResume();
            continue;
        }
        engine::SceneObject* player = match->LocalPlayer().Get();
        auto* controller =
            player != nullptr ? player->GetComponent<shooter::FirstPersonController>() : nullptr;
        engine::SceneObject* camera =
            player != nullptr ? player->FindChild(shooter::PlayerPrefab::kCameraName) : nullptr;
        if (controller != nullptr && camera != nullptr) {
            if (!firing && !idle) {
                firing = touch_.HoldFire(true);
            }
            const engine::Vector3 eye = camera->GetTransform().Position();
            const float yaw = (controller->Yaw() + kSearchDegreesPerFrame) / engine::kDegreesPerRadian;
            const engine::Vector3 around = eye + engine::Vector3{std::sin(yaw), 0.0f, std::cos(yaw)};
            const auto creature =
                idle ? std::nullopt : testsupport::LevelSession::VisibleCreature(engine_, *player);
            touch_.LookTowards(*controller, creature.value_or(around));
        }
        Frame();
    }
    touch_.LiftFingers();
}

void SoakPlayer::AnswerRevive(bool first) {
    // One first offer in three is taken; a player who falls again after a revive lets the
    // mission go.
    if (first && Chance(1.0 / 3.0)) {
        Tap(std::string(kRevivePanel) + "/Revive");
        // Leaving the level ends both waits too, so a mission that finishes meanwhile does not
        // count as stuck.
        WaitUntil([this] { return !Visible(kRevivePanel) || !InLevel(); }, 30.0,
                  "the revive after the rewarded ad");
        WaitUntil([this] { return !Visible(kLevelAdWait) || !InLevel(); }, 10.0,
                  "the ad dialog to close");
        ++tally_.revived;
        return;
    }
    Tap(std::string(kRevivePanel) + "/NoThanks");
    // Hunt's loop then finds the level gone and stops.
    WaitUntil([this] { return !InLevel(); }, 30.0, "the end of the mission after no revive");
}

void SoakPlayer::PauseAndResume() {
    Tap("Canvas/PauseButton");
    WaitUntil([this] { return Visible("Canvas/PauseScreen"); }, 5.0, "the pause screen");
    // Frames go on being stepped while the game is paused, so the pause screen runs for half a
    // second before the tap on Resume.
    Frames(0.5);
    Tap("Canvas/PauseScreen/Resume");
    ++tally_.paused;
}

}  // namespace soak
