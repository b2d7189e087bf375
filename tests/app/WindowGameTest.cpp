// The real game in a real window, under the X server `make test` starts (Xvfb, Mesa's
// software GL). Without a display these are skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/gameplay/CustomUiManager.h"
#include "platform/adsdk/AdListeners.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/adsdk/desktop/DesktopAdPresenter.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/host/DesktopHost.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/PauseMenu.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/app/Picture.h"
#include "tests/app/XWindows.h"
#include "tests/support/LevelSession.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::Picture;

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The game's own process, as a player starts it, with its standard error in a file.
class GameProcess {
public:
    GameProcess(std::vector<std::string> arguments, const fs::path& root) : errors_(root / "stderr.txt") {
        arguments.insert(arguments.begin(), DINO_SHOOTER_BINARY);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> environment = {
            "HOME=" + (root / "home").string(), std::string("DISPLAY=") + std::getenv("DISPLAY"),
            "SDL_AUDIODRIVER=dummy",
            // No session bus under Xvfb: without an address the desktop libraries fork a bus
            // launcher from inside the running game, which now and then ended the game early.
            // A desktop always has a bus; an address that refuses keeps the test's game on the
            // same path.
            "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"};
        // The X server's key, and the sanitizers' settings of the build under test.
        for (const char* passed : {"XAUTHORITY", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
            if (const char* value = std::getenv(passed)) {
                environment.push_back(std::string(passed) + "=" + value);
            }
        }
        std::vector<char*> envp;
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        fs::create_directories(root / "home");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (pid_ != 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // The exit status, or -1 when it did not end in time (it is then killed).
    int Wait(std::chrono::seconds limit = 120s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (pid_ != 0 && std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    std::string Errors() const {
        std::ifstream in(errors_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    pid_t Pid() const { return pid_; }

private:
    fs::path errors_;
    pid_t pid_ = 0;
};

class WindowGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) {
            GTEST_SKIP() << "no display (make test runs these under Xvfb)";
        }
        // The process id keeps runs apart: builds of other checkouts run these tests at the
        // same time on the same machine, and one run must not clear another's folder.
        root = fs::path(testing::TempDir()) /
               ("window-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    // A failed test's folder stays, for its save file and pictures.
    void TearDown() override {
        if (!root.empty() && !HasFailure()) {
            fs::remove_all(root);
        }
    }
    fs::path root;
};

// The boot scene is its title and loading bar on the backdrop; the main menu fills the
// screen with its panels and buttons.
struct Shot {
    const char* file;
    double mostInOneColour;
};

void ExpectDrawn(const fs::path& root, const Shot& shot, const std::string& log) {
    Picture picture;
    ASSERT_TRUE(picture.Load(root / shot.file)) << shot.file << "\n" << log;
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    EXPECT_GE(picture.Colours(), 16u) << shot.file << " is blank or nearly so";
    EXPECT_LT(picture.DominantShare(), shot.mostInOneColour) << shot.file << " is mostly one colour";
}

TEST_F(WindowGame, StartedInAWindowItShowsTheBootSceneAndReachesTheMainMenu) {
    GameProcess game({"--data-dir", (root / "saves").string(), "--consent", "accept", "--frames",
                      "320", "--screenshot", "40:" + (root / "boot.png").string()},
                     root);
    ASSERT_EQ(game.Wait(), 0) << game.Errors();
    EXPECT_NE(game.Errors().find("active scene: MainMenu"), std::string::npos) << game.Errors();
    EXPECT_EQ(game.Errors().find("running headless"), std::string::npos) << game.Errors();
    ExpectDrawn(root, {"boot.png", 0.985}, game.Errors());
}

TEST_F(WindowGame, TheMainMenuIsDrawn) {
    GameProcess game({"--data-dir", (root / "saves").string(), "--consent", "accept", "--frames",
                      "320", "--screenshot", "310:" + (root / "menu.png").string()},
                     root);
    ASSERT_EQ(game.Wait(), 0) << game.Errors();
    ExpectDrawn(root, {"menu.png", 0.9}, game.Errors());
}

TEST_F(WindowGame, AClickOnAButtonChangesTheSceneAndClosingTheWindowEndsTheGameWithStatusZero) {
    // A first launch: the consent dialog waits on the boot scene until it is answered.
    GameProcess game({"--data-dir", (root / "saves").string()}, root);
    testsupport::XWindows windows;
    ASSERT_TRUE(windows.Open());
    unsigned long window = 0;
    for (auto until = std::chrono::steady_clock::now() + 60s;
         window == 0 && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms)) {
        window = windows.Find("Dino Shooter");
    }
    ASSERT_NE(window, 0u) << game.Errors();

    // ACCEPT, where the boot scene puts it in a 1280x720 window (its canvas is 2/3 of the
    // 1920x1080 reference): the dialog's centre plus (230, -170) reference units. On a busy
    // machine the dialog may not be up at the first click, so click again, as a player would,
    // until two seconds of loading have brought the main menu. The menu is known by its ad
    // manager starting: the boot scene's says "Initialization succeeded." first, the menu's
    // a second time.
    const std::string click = "xdotool mousemove --window " + std::to_string(window) +
                              " 793 473 click 1";
    const auto inMenu = [&game] {
        const std::string log = game.Errors();
        const std::string started = "QV>> Initialization succeeded.";
        const std::size_t first = log.find(started);
        return first != std::string::npos &&
               log.find(started, first + started.size()) != std::string::npos;
    };
    for (auto until = std::chrono::steady_clock::now() + 90s;
         !inMenu() && std::chrono::steady_clock::now() < until;) {
        ASSERT_EQ(std::system(click.c_str()), 0);
        for (auto wait = std::chrono::steady_clock::now() + 5s;
             !inMenu() && std::chrono::steady_clock::now() < wait;) {
            std::this_thread::sleep_for(100ms);
        }
    }
    windows.Close(window);
    ASSERT_EQ(game.Wait(60s), 0) << game.Errors();
    EXPECT_NE(game.Errors().find("active scene: MainMenu"), std::string::npos) << game.Errors();
}

// Waits until the game's standard error holds `text`, or the time is up.
bool WaitForLine(const GameProcess& game, const std::string& text, std::chrono::seconds limit) {
    for (const auto until = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms)) {
        if (game.Errors().find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A scenario in the window with a rewarded ad on screen when the player closes the window:
// the run ends as a script error that says why, not with an empty reason.
TEST_F(WindowGame, ClosingTheWindowUnderAScenarioSaysWhyTheScenarioEnded) {
    const fs::path script = root / "ad.lua";
    std::ofstream(script) << R"(wait_until(function() return scene() == "MainMenu" end, 60)
wait(0.6)
if visible("DailyRewardCanvas/DailyRewardScreen") then
  tap("DailyRewardCanvas/DailyRewardScreen/Box/CloseButton")
  wait(0.3)
end
tap("MenuCanvas/MainMenu/MoreCoinsButton")
wait_until(function() return visible("MenuCanvas/MainMenu/MoreCoinsWindow") end)
tap("MenuCanvas/MainMenu/MoreCoinsWindow/Box/WatchButton")
wait(600)
)";
    // --verbose: the test waits for the ad manager's line on the terminal.
    GameProcess game({"--data-dir", (root / "saves").string(), "--consent", "accept", "--window",
                      "1280x720", "--script", script.string(), "--verbose"},
                     root);
    testsupport::XWindows windows;
    ASSERT_TRUE(windows.Open());
    ASSERT_TRUE(WaitForLine(game, "Show Rewarded ad", 120s)) << game.Errors();
    const unsigned long window = windows.Find("Dino Shooter");
    ASSERT_NE(window, 0u) << game.Errors();
    windows.Close(window);
    ASSERT_EQ(game.Wait(60s), 2) << game.Errors();
    EXPECT_NE(game.Errors().find("ad.lua script error: the window closed before the scenario ended"),
              std::string::npos)
        << game.Errors();
}

// The X server going away under the game (killed, the session ended): the game's log says so
// before the game ends with status 1. The test starts an X server of its own to take away.
TEST_F(WindowGame, TheLossOfTheXServerIsSaidInTheLog) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string readyFd = std::to_string(ready[1]);
    std::vector<std::string> arguments{"Xvfb", "-displayfd", readyFd, "-screen", "0",
                                       "1280x720x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t server = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (spawned != 0) {
        close(ready[0]);
        GTEST_SKIP() << "no Xvfb to start";
    }
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
    const std::string display = ":" + number;

    const std::string ours = std::getenv("DISPLAY");
    setenv("DISPLAY", display.c_str(), 1);
    // --verbose: the test waits for the ad manager's line on the terminal.
    GameProcess game({"--data-dir", (root / "saves").string(), "--consent", "accept", "--verbose"},
                     root);
    setenv("DISPLAY", ours.c_str(), 1);
    const bool up = WaitForLine(game, "QV>> Initialization succeeded.", 120s);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    ASSERT_TRUE(up) << game.Errors();
    EXPECT_EQ(game.Wait(60s), 1) << game.Errors();
    const std::string line = "The connection to the display " + display + " was lost; the game ends";
    EXPECT_NE(game.Errors().find(line), std::string::npos) << game.Errors();
    std::ifstream logFile(root / "saves" / "dino-shooter.log");
    std::stringstream logged;
    logged << logFile.rdbuf();
    EXPECT_NE(logged.str().find(line), std::string::npos) << logged.str();
    EXPECT_EQ(game.Errors().find("Sanitizer"), std::string::npos) << game.Errors();
}

// A shipped level in a window: the HUD, with text in the kill counter's and the
// clock's rectangles.
TEST_F(WindowGame, ALevelShowsItsKillCounterAndClockAndCapturesTheMouse) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::LevelSession session(0);
    ASSERT_TRUE(session.Started());
    std::string error;
    auto host = engine::host::DesktopHost::Open({.width = 1280, .height = 720, .vsync = false}, error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_TRUE(host->Attach(session.engine, error)) << error;
    const fs::path shot = root / "level.png";
    host->RequestScreenshot({host->FramesRun() + 20, shot});
    host->Run(21);

    Picture picture;
    ASSERT_TRUE(picture.Load(shot));
    EXPECT_GE(picture.Colours(), 16u) << "the level is blank or nearly so";
    game::CustomUiManager* mission = session.Mission();
    ASSERT_NE(mission, nullptr);
    for (const engine::Text* text : {mission->KillCount.Get(), mission->ClockTimer.Get()}) {
        ASSERT_NE(text, nullptr);
        const auto* rect = text->GetSceneObject().GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_GE(picture.LightPixelsIn(rect->ScreenRect()), 30)
            << "no text drawn in " << text->GetSceneObject().Path() << " (\"" << text->GetText()
            << "\")";
    }

    // The desktop's way of playing a level: the mouse captured for looking, Esc pauses and
    // gives the cursor back.
    auto* controller = session.Player().GetComponent<shooter::FirstPersonController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(SDL_GetRelativeMouseMode()) << "the mouse is not captured in the level";
    const float yaw = controller->Yaw();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 40;
    SDL_PushEvent(&motion);
    host->Run(2);
    EXPECT_NEAR(controller->Yaw(), yaw + 40.0f * controller->lookDegreesPerPixel, 1e-3f);

    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    escape.type = SDL_KEYUP;
    SDL_PushEvent(&escape);
    host->Run(3);
    const auto* menu = session.engine.FindObjectOfType<shooter::PauseMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "paused, the cursor is free";
    host.reset();
}

TEST_F(WindowGame, ALevelsWorldIsDrawn) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::LevelSession session(0);
    ASSERT_TRUE(session.Started());
    std::string error;
    auto host = engine::host::DesktopHost::Open({.width = 1280, .height = 720, .vsync = false}, error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_TRUE(host->Attach(session.engine, error)) << error;
    const fs::path shot = root / "world.png";
    host->RequestScreenshot({host->FramesRun() + 20, shot});
    host->Run(21);
    Picture picture;
    ASSERT_TRUE(picture.Load(shot));
    EXPECT_GE(picture.Colours(), 64u) << "the level is blank or nearly so";
    EXPECT_LT(picture.DominantShare(), 0.6) << "the level is mostly one colour: no world drawn";
}

// The desktop's pretend ad over a level in a window: it covers everything, the level stands
// still behind it, a click under it reaches nothing, and its skip control closes it.
TEST_F(WindowGame, APretendAdCoversTheLevelHoldsItStillAndTakesTheClicks) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::LevelSession session(0);
    ASSERT_TRUE(session.Started());
    auto presenter = std::make_shared<adsdk::DesktopAdPresenter>(session.engine);
    adsdk::AdSettings settings = adsdk::AdSettings::AlwaysReady();
    settings.presenter = presenter;
    session.ads.Configure(settings);  // real time, as in a window
    std::string error;
    auto host = engine::host::DesktopHost::Open({.width = 1280, .height = 720, .vsync = false}, error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_TRUE(host->Attach(session.engine, error)) << error;
    host->SetOverlay(presenter.get());
    adsdk::AdSdk& sdk = session.ads.Sdk();
    sdk.Init("test", true);
    for (auto until = std::chrono::steady_clock::now() + 10s;
         !sdk.IsInitialized() && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(10ms);
    }
    auto loaded = std::make_shared<adsdk::LoadListener>();
    sdk.LoadReward(loaded);
    for (auto until = std::chrono::steady_clock::now() + 10s;
         !sdk.IsRewardReady() && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(sdk.IsRewardReady());
    auto earned = std::make_shared<std::atomic<bool>>(false);
    auto listener = std::make_shared<adsdk::RewardShowListener>();
    listener->onUserEarnedReward = [earned](const adsdk::AdReward&) { *earned = true; };
    sdk.ShowReward(listener);
    for (int i = 0; i < 200 && !presenter->SkipShown(); ++i) {
        host->Run(1);
    }
    ASSERT_TRUE(presenter->SkipShown());
    EXPECT_TRUE(session.engine.Held());
    const double gameTime = session.engine.GetTime().GameTime();

    const fs::path shot = root / "ad.png";
    host->RequestScreenshot({host->FramesRun() + 2, shot});
    // A click in the middle of the screen (on the level's look area) goes nowhere.
    auto click = [](engine::Vector2 pixels) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(pixels.x);
        event.button.y = static_cast<int>(720.0f - pixels.y);
        SDL_PushEvent(&event);
        event.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&event);
    };
    click({640.0f, 360.0f});
    host->Run(3);
    EXPECT_TRUE(presenter->Covers());
    EXPECT_DOUBLE_EQ(session.engine.GetTime().GameTime(), gameTime) << "the level ran behind the ad";
    EXPECT_FALSE(session.engine.Service<engine::Input>().MouseButtonHeld(engine::MouseButton::Left));
    Picture picture;
    ASSERT_TRUE(picture.Load(shot));
    EXPECT_GT(picture.DominantShare(), 0.5) << "the ad's backdrop covers the screen";
    EXPECT_GE(picture.Colours(), 16u);

    click(presenter->SkipCentre());
    host->Run(2);
    EXPECT_FALSE(presenter->Covers());
    for (int i = 0; i < 20 && session.engine.Held(); ++i) {
        host->Run(1);
    }
    EXPECT_FALSE(session.engine.Held());
    EXPECT_FALSE(*earned) << "skipped: no reward";
    host->SetOverlay(nullptr);
    host.reset();
}

}  // namespace
