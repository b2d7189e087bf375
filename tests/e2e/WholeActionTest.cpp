// What a player does is saved whole. Each action of the table below (a purchase, each day's
// daily reward, a level and a map opened for an ad, a won level's results with and without
// the one-time prize, the doubled reward, the gun offer, the fire button's layout put back,
// a revive) is played by the shipped game in a child process on a save file, and cut short:
//
// - by SIGKILL at every write the store makes to its files during the action, in turn, and
//   once after the last one: the next launch must find the save exactly as it was before the
//   action or exactly as the action leaves it (so no coin is paid twice and none is lost),
//   and as it leaves it whenever the screen had already shown the action as done;
// - by a full disk (a small tmpfs with a little room left, swept from none to enough): the
//   same, the save is never moved aside, one line says why, and the run itself goes on with
//   the whole action.

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/boot/SceneMap.h"
#include "game/gameplay/CustomUiManager.h"
#include "game/scenes/GameScenes.h"
#include "game/content/GunTable.h"
#include "game/content/MenuContent.h"
#include "game/state/FirstStartDefaults.h"
#include "game/state/PrefKeys.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Clock.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PlayerHealth.h"
#include "tests/platform/engine/prefs/TempDirectory.h"
#include "tests/platform/engine/prefs/WriteTrap.h"

namespace {

namespace fs = std::filesystem;
namespace PrefKeys = game::PrefKeys;
using game::SceneMap;
using Contents = std::map<std::string, std::string>;

constexpr float kFrame = 1.0f / 60.0f;
// The player's morning: every launch of a test sees the same local time.
const engine::LocalDateTime kMorning{2026, 12, 24, 9, 0, 0};
// Far more writes than any action makes: a run past it is an action that never ends.
constexpr int kMostWrites = 60;
// A child that hangs is ended by the system after this long.
constexpr unsigned kChildSeconds = 60;

// ---------------------------------------------------------------------------------------------
// The game as a launch starts it, on a save file, in a child process.

class Launch {
public:
    explicit Launch(const fs::path& file) {
        engine::EngineConfig config;
        config.prefs = engine::PreferenceStore::Open(file);
        config.clock = std::make_unique<engine::ManualClock>(kMorning);
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        engine_->Service<engine::Screen>().SetSize(1920, 1080);
        auto& ads = engine_->Service<adsdk::AdBridge>();
        ads.Configure(adsdk::AdSettings::AlwaysReady());
        ads.LockToFrames();
        game::SetUpGame(*engine_);
        // The boot scene brings the ad manager; three frames initialise its SDK.
        engine_->Scenes().LoadScene(SceneMap::kBoot);
        Frames(3);
    }
    // An ordinary quit: the engine and its store close.
    void Quit() { engine_.reset(); }

    engine::Engine& Game() { return *engine_; }
    engine::PreferenceStore& Prefs() { return engine_->Prefs(); }
    void Frame() {
        engine_->Service<adsdk::AdBridge>().AdvanceFrame(kFrame);
        engine_->Step(kFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    void PlayFor(double seconds) { Frames(static_cast<int>(seconds / static_cast<double>(kFrame) + 0.5)); }
    void Open(int scene) {
        engine_->Scenes().LoadScene(scene);
        Frame();
    }
    bool Shown(std::string_view path) { return engine_->Find(path) != nullptr; }
    // A press of the control at `path`; one that is not on screen ends the child.
    void Press(std::string_view path);
    // Frames until the next rewarded ad has loaded and nothing covers the screen.
    void AwaitAdReady() {
        const auto& sdk = engine_->Service<adsdk::AdBridge>().Sdk();
        for (int i = 0; i < 600 && !(sdk.IsRewardReady() && !sdk.FullScreenAdOnScreen()); ++i) {
            Frame();
        }
    }

private:
    std::unique_ptr<engine::Engine> engine_;
};

// ---------------------------------------------------------------------------------------------
// What the child tells the test, one message after another on a pipe.

int reportPipe = -1;

void Report(const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(reportPipe, text.data() + done, text.size() - done);
        if (n <= 0) {
            _exit(4);
        }
        done += static_cast<std::size_t>(n);
    }
}

// What a child cannot do ends it; in the test's own process it is an exception.
[[noreturn]] void Fail(const std::string& why) {
    if (reportPipe < 0) {
        throw std::runtime_error(why);
    }
    Report("error " + why + "\n");
    _exit(5);
}

void Launch::Press(std::string_view path) {
    engine::SceneObject* object = engine_->Find(path);
    engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        Fail("no control on screen at " + std::string(path));
    }
    button->Click();
}

std::string Text(const engine::PreferenceValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return fmt::format("int {}", *number);
    }
    if (const auto* real = std::get_if<float>(&value)) {
        return fmt::format("float {}", *real);
    }
    return "text " + std::get<std::string>(value);
}

Contents Read(const engine::PreferenceStore& store) {
    Contents contents;
    for (const std::string& key : store.Keys()) {
        contents[key] = Text(*store.Value(key));
    }
    return contents;
}

// One key a line, "key=value"; neither holds a line break here.
std::string Lines(const Contents& contents) {
    std::string text;
    for (const auto& [key, value] : contents) {
        text += key + "=" + value + "\n";
    }
    return text;
}

void ReportContents(std::string_view name, const Contents& contents) {
    Report(fmt::format("{}\n{}end\n", name, Lines(contents)));
}

// ---------------------------------------------------------------------------------------------
// The table.

struct Deed {
    std::string name;
    // The save the launch starts from, beyond a player past the first start.
    std::function<void(engine::PreferenceStore&)> save;
    // From the launch to the moment just before the action.
    std::function<void(Launch&)> reach;
    // The action itself, and the frames it takes to finish.
    std::function<void(Launch&)> act;
    double seconds = 2.0;
    // The screen shows the action as done.
    std::function<bool(Launch&)> shownAsDone;
    // What the whole action stores, beside the coins it pays (negative: takes).
    std::vector<std::pair<std::string, engine::PreferenceValue>> stores;
    std::int32_t coins = 0;
};

void PrintTo(const Deed& deed, std::ostream* out) {
    *out << deed.name;
}

constexpr std::string_view kShopBuy = "Canvas/BuyButton";
constexpr std::string_view kShopPlay = "Canvas/PlayButton";
constexpr std::string_view kDaily = "DailyRewardCanvas/DailyRewardScreen";
constexpr std::string_view kMenuPlay = "MenuCanvas/MainMenu/PlayButton";
constexpr std::string_view kYes = "MenuCanvas/AdConfirmationPanel/Box/YesButton";
constexpr std::string_view kFirstPanel = "MenuCanvas/Screens/LevelPanel0/";
constexpr std::string_view kSecondMode = "MenuCanvas/Screens/ModeSelection2/";
constexpr std::string_view kOffer = "Canvas/UnlockWithRewardGuns/Box/";
constexpr std::string_view kPrize = "Canvas/RewardScreen";
constexpr std::string_view kDouble = "Canvas/GameWinDialoug/Box/DoubleCoinsButton";

// A mission of `level` just ended with a win, and the game froze for the results.
void WonMission(engine::PreferenceStore& prefs, int level) {
    prefs.SetInt(PrefKeys::LevelSelected, level);
    prefs.SetInt(PrefKeys::PlayerWin, 1);
    prefs.SetInt(PrefKeys::PlayerLost, 0);
}
void ArriveAtTheResults(Launch& game) {
    game.Game().GetTime().SetTimeScale(0.0f);
    game.Open(SceneMap::kResults);
}
std::int32_t LevelReward(int level) {
    return level * 500 + 500;
}

std::vector<std::pair<std::string, engine::PreferenceValue>> ResultConsumed(
    std::vector<std::pair<std::string, engine::PreferenceValue>> stores) {
    stores.emplace_back(std::string(PrefKeys::PlayerWin), std::int32_t{0});
    stores.emplace_back(std::string(PrefKeys::PlayerLost), std::int32_t{0});
    return stores;
}

Deed Daily(int day) {
    Deed deed;
    deed.name = fmt::format("DailyRewardDay{}", day);
    deed.save = [day](engine::PreferenceStore& prefs) {
        prefs.SetInt(PrefKeys::LastReward, day - 1);
        // The day before's claim, a little over a day ago.
        prefs.SetString(PrefKeys::LastRewardTime, kMorning.PlusSeconds(-25 * 3600).ToIso8601());
    };
    deed.reach = [](Launch& game) {
        game.Open(SceneMap::kMainMenu);
        game.PlayFor(0.5);
        if (!game.Shown(kDaily)) {
            Fail("the daily reward is not offered");
        }
    };
    deed.act = [day](Launch& game) {
        game.Press(fmt::format("{}/Box/Day{}", kDaily, day));
    };
    deed.shownAsDone = [](Launch& game) { return !game.Shown(kDaily); };
    deed.stores = {{std::string(PrefKeys::LastReward), std::int32_t{day}},
                   {std::string(PrefKeys::LastRewardTime), kMorning.ToIso8601()}};
    deed.coins = game::MenuContent::kDailyRewardAmounts[static_cast<std::size_t>(day) - 1];
    return deed;
}

std::vector<Deed> Deeds() {
    std::vector<Deed> deeds;
    {
        const game::GunOffer& gun = game::GunTable::Of(1);
        Deed deed;
        deed.name = "PurchaseOfAGun";
        deed.save = [price = gun.price](engine::PreferenceStore& prefs) {
            prefs.SetInt(PrefKeys::Coins, price + 250);
        };
        deed.reach = [](Launch& game) {
            game.Open(SceneMap::kGunShop);
            game.Press("Canvas/GunShowBox0/GunButton1");
            if (!game.Shown(kShopBuy)) {
                Fail("gun 1 is not for sale");
            }
        };
        deed.act = [](Launch& game) { game.Press(kShopBuy); };
        deed.seconds = 0.5;
        deed.shownAsDone = [](Launch& game) {
            return !game.Shown(kShopBuy) && game.Shown(kShopPlay);
        };
        deed.stores = {{PrefKeys::Gun(1), std::int32_t{1}},
                       {std::string(PrefKeys::SelectedGun), std::int32_t{gun.id}}};
        deed.coins = -gun.price;
        deeds.push_back(std::move(deed));
    }
    for (int day = 1; day <= 7; ++day) {
        deeds.push_back(Daily(day));
    }
    {
        Deed deed;
        deed.name = "LevelOpenedForAnAd";
        deed.reach = [](Launch& game) {
            game.Open(SceneMap::kMainMenu);
            game.PlayFor(0.5);
            game.Press(kMenuPlay);
            game.Press("MenuCanvas/ModeChoice/Box/Mode1Button");
            game.Press("MenuCanvas/Screens/ModeSelection1/Map1");
            game.PlayFor(1.2);
            game.Press(std::string(kFirstPanel) + "Lock2/UnlockLevelButton");
            game.AwaitAdReady();
        };
        deed.act = [](Launch& game) { game.Press(kYes); };
        deed.shownAsDone = [](Launch& game) {
            return !game.Shown(std::string(kFirstPanel) + "Lock2");
        };
        deed.stores = {{PrefKeys::Level(1), std::int32_t{1}}};
        // The main menu below listens too and pays a rewarded ad's coins.
        deed.coins = 500;
        deeds.push_back(std::move(deed));
    }
    {
        Deed deed;
        deed.name = "MapOpenedForAnAd";
        deed.reach = [](Launch& game) {
            game.Open(SceneMap::kMainMenu);
            game.PlayFor(0.5);
            game.Press(kMenuPlay);
            game.Press("MenuCanvas/ModeChoice/Box/Mode2Button");
            game.Press(std::string(kSecondMode) + "Map3Lock/UnlockButton");
            game.AwaitAdReady();
        };
        deed.act = [](Launch& game) { game.Press(kYes); };
        deed.shownAsDone = [](Launch& game) {
            return !game.Shown(std::string(kSecondMode) + "Map3Lock");
        };
        deed.stores = {{PrefKeys::Level(35), std::int32_t{1}}};
        deed.coins = 500;
        deeds.push_back(std::move(deed));
    }
    {
        Deed deed;
        deed.name = "ResultsOfAWonLevel";
        deed.save = [](engine::PreferenceStore& prefs) { WonMission(prefs, 7); };
        deed.reach = [](Launch&) {};
        deed.act = ArriveAtTheResults;
        deed.seconds = 1.5;
        deed.shownAsDone = [](Launch& game) { return game.Shown("Canvas/UnlockWithRewardGuns"); };
        deed.stores = ResultConsumed({{PrefKeys::Level(8), std::int32_t{1}}});
        deed.coins = LevelReward(7);
        deeds.push_back(std::move(deed));
    }
    {
        Deed deed;
        deed.name = "ResultsOfTheFirstWinOfLevelOneWithItsPrize";
        deed.save = [](engine::PreferenceStore& prefs) { WonMission(prefs, 1); };
        deed.reach = [](Launch&) {};
        deed.act = ArriveAtTheResults;
        deed.seconds = 1.5;
        deed.shownAsDone = [](Launch& game) { return game.Shown(kPrize); };
        deed.stores = ResultConsumed({{PrefKeys::Level(2), std::int32_t{1}},
                                      {std::string(PrefKeys::GunRewarded), std::int32_t{1}},
                                      {PrefKeys::Gun(3), std::int32_t{1}}});
        deed.coins = LevelReward(1);
        deeds.push_back(std::move(deed));
    }
    {
        Deed deed;
        deed.name = "DoubledReward";
        deed.save = [](engine::PreferenceStore& prefs) { WonMission(prefs, 7); };
        deed.reach = [](Launch& game) {
            ArriveAtTheResults(game);
            game.Press(std::string(kOffer) + "RewardClaimPanel/NoThanksButton");
            game.PlayFor(1.0);
            game.AwaitAdReady();
        };
        deed.act = [](Launch& game) { game.Press(kDouble); };
        deed.shownAsDone = [](Launch& game) {
            engine::SceneObject* button = game.Game().Find(kDouble);
            return button != nullptr && !button->GetComponent<engine::Button>()->Interactable();
        };
        deed.coins = LevelReward(7);
        deeds.push_back(std::move(deed));
    }
    {
        Deed deed;
        deed.name = "GunOfferAfterAWin";
        deed.save = [](engine::PreferenceStore& prefs) { WonMission(prefs, 7); };
        deed.reach = [](Launch& game) {
            ArriveAtTheResults(game);
            game.PlayFor(1.0);
            game.AwaitAdReady();
        };
        deed.act = [](Launch& game) {
            game.Press(std::string(kOffer) + "RewardClaimPanel/UnlockGunButton");
        };
        deed.shownAsDone = [](Launch& game) {
            return game.Shown(std::string(kOffer) + "RewardSuccessPanel");
        };
        deed.stores = {{PrefKeys::Gun(1), std::int32_t{1}}};
        // The results screen listens too and doubles the level's reward.
        deed.coins = LevelReward(7);
        deeds.push_back(std::move(deed));
    }
    {
        Deed deed;
        deed.name = "FireButtonLayoutReset";
        deed.save = [](engine::PreferenceStore& prefs) {
            prefs.SetFloat(PrefKeys::FireButtonX, 300.0f);
            prefs.SetFloat(PrefKeys::FireButtonY, 120.0f);
            prefs.SetFloat(PrefKeys::FireButtonScale, 1.5f);
        };
        deed.reach = [](Launch& game) {
            game.Open(SceneMap::kMainMenu);
            game.PlayFor(0.5);
            game.Press("MenuCanvas/MainMenu/SettingsButton");
            game.Press("MenuCanvas/SettingsPanel/Box/ControlsButton");
        };
        deed.act = [](Launch& game) { game.Press("ResetButton"); };
        deed.seconds = 0.5;
        deed.shownAsDone = [](Launch& game) {
            engine::SceneObject* fire = game.Game().Find("ControlsCanvas/ControlsEditor/FireButton");
            return fire != nullptr &&
                   fire->GetComponent<engine::RectTransform>()->AnchoredPosition().x == -55.0f;
        };
        deed.stores = {{std::string(PrefKeys::FireButtonX), -55.0f},
                       {std::string(PrefKeys::FireButtonY), 45.0f},
                       {std::string(PrefKeys::FireButtonScale), 1.0f}};
        deeds.push_back(std::move(deed));
    }
    {
        Deed deed;
        deed.name = "ReviveForAnAd";
        deed.save = [](engine::PreferenceStore& prefs) {
            prefs.SetInt(PrefKeys::LevelSelected, 0);
        };
        deed.reach = [](Launch& game) {
            game.Open(*SceneMap::LevelScene(0));
            shooter::MatchManager* match = nullptr;
            for (int i = 0; i < 600 && (match == nullptr || match->LocalPlayer() == nullptr); ++i) {
                game.Frame();
                match = game.Game().FindObjectOfType<shooter::MatchManager>();
            }
            if (match == nullptr || match->LocalPlayer() == nullptr) {
                Fail("no player in the level");
            }
            match->LocalPlayer()->GetComponent<shooter::PlayerHealth>()->ApplyDamage(
                shooter::PlayerHealth::kMaxHealth * 2, {0.0f, 0.0f, 1.0f}, {});
            game.PlayFor(4.0);
            game.AwaitAdReady();
        };
        deed.act = [](Launch& game) {
            auto* mission = game.Game().FindObjectOfType<game::CustomUiManager>();
            engine::SceneObject* revive =
                mission != nullptr && mission->RevivePanel.Get() != nullptr &&
                        mission->RevivePanel->ActiveInHierarchy()
                    ? mission->RevivePanel->FindChild("Revive")
                    : nullptr;
            if (revive == nullptr) {
                Fail("no revive offer after the player's death");
            }
            revive->GetComponent<engine::Button>()->Click();
        };
        deed.shownAsDone = [](Launch& game) {
            auto* mission = game.Game().FindObjectOfType<game::CustomUiManager>();
            return mission != nullptr && !mission->RevivePanel->ActiveInHierarchy();
        };
        deeds.push_back(std::move(deed));
    }
    return deeds;
}

// A player past the first start, with the consent answered and nothing due.
void WriteSave(const fs::path& file, const Deed& deed) {
    auto prefs = engine::PreferenceStore::Open(file);
    prefs->SetString(PrefKeys::Npa, "0");
    game::FirstStartDefaults::WriteMainMenuGroup(*prefs);
    game::FirstStartDefaults::WriteSoundGroup(*prefs);
    game::FirstStartDefaults::WriteDifficultyGroup(*prefs);
    prefs->SetInt(PrefKeys::Coins, 100);
    prefs->SetInt(PrefKeys::LastReward, 1);
    prefs->SetString(PrefKeys::LastRewardTime, kMorning.PlusSeconds(-3600).ToIso8601());
    if (deed.save) {
        deed.save(*prefs);
    }
}

// The save as the whole action leaves it.
Contents Done(const Deed& deed, Contents before) {
    for (const auto& [key, value] : deed.stores) {
        before[key] = Text(value);
    }
    std::int32_t coins = 0;
    if (const auto found = before.find(std::string(PrefKeys::Coins)); found != before.end()) {
        coins = std::stoi(found->second.substr(4));
    }
    before[std::string(PrefKeys::Coins)] = Text(coins + deed.coins);
    return before;
}

// What differs between two saves, for a failure's message.
std::string Difference(const Contents& expected, const Contents& actual) {
    std::string text;
    for (const auto& [key, value] : expected) {
        const auto found = actual.find(key);
        if (found == actual.end() || found->second != value) {
            text += fmt::format("  {}: {} instead of {}\n", key,
                                found == actual.end() ? "absent" : found->second, value);
        }
    }
    for (const auto& [key, value] : actual) {
        if (!expected.contains(key)) {
            text += fmt::format("  {}: {} instead of absent\n", key, value);
        }
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// A run of the child, as the test sees it.

struct ChildRun {
    bool killed = false;           // ended by SIGKILL
    int status = 0;
    std::string error;             // what the child could not do
    std::optional<Contents> before;
    bool shown = false;            // the screen showed the action as done
    std::optional<Contents> after; // the child's own store once the action was done
    std::map<std::string, Contents> more;  // further named contents
    std::vector<std::string> lines;        // log lines the child reported
    std::string other;                     // anything else it said
};

ChildRun Parse(const std::string& text) {
    ChildRun run;
    std::size_t at = 0;
    auto nextLine = [&](std::string& line) {
        if (at >= text.size()) {
            return false;
        }
        const std::size_t end = text.find('\n', at);
        line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        return true;
    };
    std::string line;
    while (nextLine(line)) {
        if (line.starts_with("error ")) {
            run.error = line.substr(6);
        } else if (line == "shown") {
            run.shown = true;
        } else if (line.starts_with("line ")) {
            run.lines.push_back(line.substr(5));
        } else if (line.starts_with("contents ")) {
            Contents contents;
            std::string row;
            bool ended = false;
            while (nextLine(row)) {
                if (row == "end") {
                    ended = true;
                    break;
                }
                const std::size_t equals = row.find('=');
                contents[row.substr(0, equals)] = row.substr(equals + 1);
            }
            if (!ended) {
                continue;  // cut off by the kill
            }
            const std::string name = line.substr(9);
            if (name == "before") {
                run.before = std::move(contents);
            } else if (name == "after") {
                run.after = std::move(contents);
            } else {
                run.more[name] = std::move(contents);
            }
        } else {
            run.other += line + "\n";
        }
    }
    return run;
}

ChildRun InChild(const std::function<void()>& body) {
    int ends[2];
    if (pipe(ends) != 0) {
        ChildRun failed;
        failed.error = "no pipe";
        return failed;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        reportPipe = ends[1];
        alarm(kChildSeconds);
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        body();
        _exit(0);
    }
    close(ends[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(ends[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildRun run = Parse(text);
    run.status = status;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return run;
}

std::size_t AsideCopies(const fs::path& folder) {
    std::size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        count += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    return count;
}

// Reaches the action, reports the save, arms the cut, acts and plays on, reporting the moment
// the screen shows the action as done and then the save as the run holds it.
void Play(const Deed& deed, Launch& game, const std::function<void()>& armed) {
    deed.reach(game);
    ReportContents("contents before", Read(game.Prefs()));
    armed();
    deed.act(game);
    bool shown = false;
    for (int frame = 0; frame * static_cast<double>(kFrame) < deed.seconds; ++frame) {
        game.Frame();
        if (!shown && deed.shownAsDone(game)) {
            shown = true;
            Report("shown\n");
        }
    }
    if (!shown) {
        Fail("the screen never showed the action as done");
    }
    ReportContents("contents after", Read(game.Prefs()));
}

class WholeAction : public ::testing::TestWithParam<Deed> {
protected:
    static void SetUpTestSuite() {
        // The pictures the game draws in code are made once a process; made here, every child
        // starts with them instead of drawing them again. The engine is gone before any fork.
        const engine::LogCapture quiet;
        engine::TempDirectory warm;
        Launch game(warm / "prefs.db");
        game.Open(SceneMap::kMainMenu);
        game.Open(SceneMap::kGunShop);
        game.Open(SceneMap::kResults);
    }
    void SetUp() override {
        WriteSave(save, GetParam());
    }
    // A copy of the save in a folder of its own.
    fs::path Copy(const fs::path& folder) const {
        fs::create_directories(folder);
        fs::copy_file(save, folder / "prefs.db", fs::copy_options::overwrite_existing);
        return folder / "prefs.db";
    }

    engine::TempDirectory dir;
    fs::path save = dir / "template" / "prefs.db";
};

TEST_P(WholeAction, AKillAtAnyWriteLeavesTheActionWholeOrAbsent) {
    const Deed& deed = GetParam();
    int absent = 0;
    int whole = 0;
    for (int kill = 1;; ++kill) {
        SCOPED_TRACE(fmt::format("killed at write {} of the action", kill));
        ASSERT_LE(kill, kMostWrites) << "the action never stops writing";
        const fs::path file = Copy(dir / fmt::format("kill{}", kill));
        const ChildRun run = InChild([&] {
            engine::WriteTrap::Install();
            Launch game(file);
            Play(deed, game, [&] { engine::WriteTrap::KillAt(kill); });
            Report(fmt::format("writes {}\n", engine::WriteTrap::Writes()));
            raise(SIGKILL);  // after the last write
        });
        ASSERT_EQ(run.error, "");
        ASSERT_TRUE(run.killed) << "the child ended with status " << run.status << "\n" << run.other;
        ASSERT_TRUE(run.before) << "killed before the action began";
        const Contents done = Done(deed, *run.before);

        // The next launch: the save opens quietly where it was and holds all or nothing.
        engine::LogCapture log;
        const auto next = engine::PreferenceStore::Open(file);
        EXPECT_EQ(next->File(), file);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{});
        EXPECT_EQ(AsideCopies(file.parent_path()), 0u);
        const Contents found = Read(*next);
        if (found == *run.before && found != done) {
            ++absent;
            EXPECT_FALSE(run.shown) << "the screen showed the action as done, the save lost it:\n"
                                    << Difference(done, found);
        } else if (found == done) {
            ++whole;
        } else {
            ADD_FAILURE() << "half of the action is saved; against the save before it:\n"
                          << Difference(*run.before, found) << "against the whole action:\n"
                          << Difference(done, found);
        }
        if (run.after) {
            // The child got through the whole action: its own store holds all of it.
            EXPECT_EQ(*run.after, done) << Difference(done, *run.after);
            EXPECT_EQ(found, done);
            break;
        }
    }
    // The kills really cut the action short, and the last one came after all of it.
    EXPECT_GT(whole, 0);
    if (!GetParam().stores.empty() || GetParam().coins != 0) {
        EXPECT_GT(absent, 0);
    }
}

// Fills the disk, then frees `pages` pages of 4 KiB again.
bool FillLeaving(const fs::path& filler, int pages) {
    {
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
    }
    std::error_code error;
    const std::uintmax_t size = fs::file_size(filler, error);
    const std::uintmax_t room = static_cast<std::uintmax_t>(pages) * 4096;
    fs::resize_file(filler, size > room ? size - room : 0, error);
    return !error;
}

// Room for none of the action, part of it, and all of it: each of the action's writes
// appends a frame of 4 KiB and a little to the journal.
constexpr int kMostPagesOfRoom = 3;

TEST_P(WholeAction, AFullDiskInTheMiddleLeavesTheActionWholeOrAbsentAndTheSaveInPlace) {
    const Deed& deed = GetParam();
    int absent = 0;
    int whole = 0;
    for (int pages = 0; pages <= kMostPagesOfRoom; ++pages) {
        SCOPED_TRACE(fmt::format("{} pages of room left", pages));
        const fs::path disk = dir / fmt::format("disk{}", pages);
        fs::create_directories(disk);
        const fs::path file = disk / "prefs.db";
        const ChildRun run = InChild([&] {
            // A small disk of the child's own, gone with it.
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
                Report("no tmpfs\n");
                _exit(0);
            }
            fs::copy_file(save, file);
            auto game = std::make_unique<Launch>(file);
            std::vector<std::string> lines;
            Play(deed, *game, [&] {
                if (!FillLeaving(disk / "filler", pages)) {
                    Fail("cannot fill the disk");
                }
                engine::Log::SetSink([&](engine::LogLevel, std::string_view line) {
                    if (line.starts_with("Preferences:")) {
                        lines.emplace_back(line);
                    }
                });
            });
            for (const std::string& line : lines) {
                Report("line " + line + "\n");
            }
            fs::remove(disk / "filler");
            {
                // What a launch would find now, while this run still goes on.
                engine::LogCapture log;
                const auto next = engine::PreferenceStore::Open(file);
                ReportContents("contents file", Read(*next));
                for (const std::string& line : log.Lines()) {
                    Report("the next launch said: " + line + "\n");
                }
                Report(fmt::format("aside {}\n", AsideCopies(disk)));
            }
            // With room again, the run's ordinary quit saves what the disk refused.
            game->Quit();
            ReportContents("contents quit", Read(*engine::PreferenceStore::Open(file)));
        });
        if (run.other == "no tmpfs\n") {
            GTEST_SKIP() << "mounting a tmpfs is not allowed here";
        }
        ASSERT_EQ(run.error, "");
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
            << "the child ended with status " << run.status;
        ASSERT_TRUE(run.before && run.after && run.more.contains("file") &&
                    run.more.contains("quit"))
            << run.other;
        const Contents done = Done(deed, *run.before);
        EXPECT_EQ(*run.after, done) << "the run goes on with the whole action:\n"
                                    << Difference(done, *run.after);
        EXPECT_EQ(run.other, "aside 0\n") << "the save was moved aside";
        const Contents& found = run.more.at("file");
        if (found == done) {
            ++whole;
            EXPECT_EQ(run.lines, std::vector<std::string>{});
        } else if (found == *run.before) {
            ++absent;
            ASSERT_EQ(run.lines.size(), 1u) << ::testing::PrintToString(run.lines);
            EXPECT_TRUE(run.lines[0].starts_with("Preferences: could not save ")) << run.lines[0];
            EXPECT_NE(run.lines[0].find("full"), std::string::npos) << run.lines[0];
        } else {
            ADD_FAILURE() << "half of the action is saved; against the save before it:\n"
                          << Difference(*run.before, found) << "against the whole action:\n"
                          << Difference(done, found);
        }
        EXPECT_EQ(run.more.at("quit"), done) << Difference(done, run.more.at("quit"));
    }
    EXPECT_GT(whole, 0) << "no room was enough for the action";
    if (!GetParam().stores.empty() || GetParam().coins != 0) {
        EXPECT_GT(absent, 0) << "the disk never refused the action";
    }
}

// The one-time prize is the player's from the moment its screen shows it: an ordinary quit
// there, without the claim button pressed, keeps the gun, and the prize is not offered again.
TEST(PrizeScreen, AnOrdinaryQuitAtThePrizeScreenKeepsTheGunForTheNextLaunch) {
    engine::TempDirectory dir;
    const fs::path file = dir / "prefs.db";
    Deed firstWin;
    firstWin.save = [](engine::PreferenceStore& prefs) { WonMission(prefs, 1); };
    WriteSave(file, firstWin);
    {
        Launch game(file);
        ArriveAtTheResults(game);
        game.PlayFor(1.0);
        ASSERT_TRUE(game.Shown(kPrize));
        game.Game().Service<engine::Application>().Quit();
        game.Frame();
        game.Quit();
    }
    {
        const auto next = engine::PreferenceStore::Open(file);
        EXPECT_EQ(next->GetInt(PrefKeys::Gun(3)), 1);
        EXPECT_EQ(next->GetInt(PrefKeys::GunRewarded), 1);
        WonMission(*next, 1);
    }
    // Level 1 won again: the gun offer instead, and gun 3 is not what it offers.
    Launch again(file);
    ArriveAtTheResults(again);
    again.PlayFor(1.0);
    EXPECT_FALSE(again.Shown(kPrize));
    EXPECT_TRUE(again.Shown(std::string(kOffer) + "RewardClaimPanel/Gun1"));
    EXPECT_FALSE(again.Shown(std::string(kOffer) + "RewardClaimPanel/Gun3"));
}

INSTANTIATE_TEST_SUITE_P(Actions, WholeAction, ::testing::ValuesIn(Deeds()),
                         [](const ::testing::TestParamInfo<Deed>& tested) {
                             return tested.param.name;
                         });

}  // namespace
