/*
 * Runs short Lua scenarios against a real engine holding a tiny menu, and checks how each run
 * ends, what it reports and how many frames it took. Most tests hand a script to the fixture's
 * Play, which builds a fresh runner from Settings, loads the source, then alternates BeforeFrame,
 * where the script runs until it waits, with an engine step that delivers what the script fed in.
 * Tests that look at single frames or need a screenshot callback drive that loop themselves.
 * Engine, scene and save last for a whole test, so later scripts see what earlier ones left.
 * Whatever Settings passes on must be set before the runner is built.
 */
#include "platform/script/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/core/Clock.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/script/Transcript.h"
#include "platform/script/TranscriptRecorder.h"

namespace {

using script::ScenarioStatus;
// The frame counts expected below rest on this step: 0.25 s of dragging is 15 frames and wait(1)
// is 60.
constexpr float kFrame = 1.0f / 60.0f;

// Hands the clock over inside the config and leaves a plain pointer to it in the caller's
// variable, so that Settings can give the runner the very clock the engine reads. The pointer does
// not own anything and must not be used once the engine is gone.
engine::EngineConfig WithClock(engine::ManualClock*& clock) {
    engine::EngineConfig config;
    auto owned = std::make_unique<engine::ManualClock>(engine::LocalDateTime{2026, 12, 24, 9, 0, 0});
    // Taken before the move below, after which owned is empty.
    clock = owned.get();
    config.clock = std::move(owned);
    return config;
}

// A menu of one canvas: a Play button that counts its clicks in the save, a Title text, a
// hidden panel, and a Dialog that can be put over the button.
class Scenario : public ::testing::Test {
protected:
    // Play and Dialog share the centre (0, -200) from the middle of the canvas. Play spans x
    // -150..150 and y -250..-150, Dialog x -300..300 and y -400..0, so an active Dialog covers the
    // whole button. It is also created after Menu, which puts it on top within the canvas.
    void SetUp() override {
        engine::SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& menu = Element(canvas, "Menu", {0, 0}, {1920, 1080});
        engine::SceneObject& play = Element(menu, "Play", {0, -200}, {300, 100});
        play.AddComponent<engine::Image>();
        // The click handler adds one to the saved number, so a test can tell one press from two
        // and not just that a press happened. An unset key reads as 0 here, while pref() in a
        // script gives nil for it.
        play.AddComponent<engine::Button>().onClick.AddListener([this] {
            engine.Prefs().SetInt("Clicks", engine.Prefs().GetInt("Clicks") + 1);
        });
        // The button's caption is on a child: text() on Play has to find it there, and a tap on
        // the label has to reach the button above it.
        Element(play, "Label", {0, 0}, {300, 100}).AddComponent<engine::Text>().SetText("PLAY");
        Element(menu, "Title", {0, 300}, {800, 100}).AddComponent<engine::Text>().SetText("Dinos");
        Element(menu, "Hidden", {0, 0}, {100, 100}).SetActive(false);
        // Kept in a member because the test of covered buttons switches it on; every other test
        // runs with it inactive.
        dialog = &Element(canvas, "Dialog", {0, -200}, {600, 400});
        dialog->AddComponent<engine::Image>();
        dialog->SetActive(false);
        // One frame passes before any script starts. It does not count in frames, but it does
        // shift the frame numbers in a transcript, where a script's first frame is 2.
        engine.Step(kFrame);
    }

    // Sizes and positions are in the parent's units. The RectTransform is configured inside the
    // AddComponent callback, so callers get back an object that is already laid out and can chain
    // further components onto it.
    engine::SceneObject& Element(engine::SceneObject& parent, std::string name,
                                 engine::Vector2 at, engine::Vector2 size) {
        engine::SceneObject& object = parent.CreateChild(std::move(name));
        object.AddComponent<engine::RectTransform>([&](engine::RectTransform& rect) {
            rect.SetAnchoredPosition(at);
            rect.SetSizeDelta(size);
        });
        return object;
    }

    // Read afresh for each runner: changing library, stuckStepSeconds or recorder affects the next
    // runner, not the present one. The recorder may be null, which is the case in most tests. No
    // screenshot callback is set, so a script's screenshot() is skipped with a log line.
    script::ScenarioSettings Settings() {
        script::ScenarioSettings settings;
        settings.clock = clock;
        settings.recorder = recorder.get();
        // This number appears in the message that the runaway-loop cases expect ("ran 2000000
        // instructions"), so the two must change together.
        settings.instructionsPerFrame = 2'000'000;
        // 8 MiB. The table-filling script has to hit this before it has spent its instructions,
        // since its case expects a message about memory.
        settings.memoryLimitBytes = 8u << 20;
        settings.libraryDirectory = library;
        settings.stuckStepSeconds = stuckStepSeconds;
        return settings;
    }

    // Plays a script to its end (or 20 s of frames) and returns how it ended.
    ScenarioStatus Play(const std::string& source) {
        // The runner stays in the member after Play returns, so that callers can still read its
        // Message and ExpectationsMet. The next Play replaces it and with it all Lua globals.
        runner = std::make_unique<script::ScenarioRunner>(engine, Settings());
        runner->LoadSource(source, "menu.lua");
        // BeforeFrame comes first, so a script that ends without waiting costs no engine step, and
        // a source that does not compile shows up as a ScriptError status on the first turn. If
        // 1200 frames go by without an end, the status returned is still Running and fails the
        // caller's comparison.
        for (int frame = 0; frame < 20 * 60; ++frame) {
            if (runner->BeforeFrame() != ScenarioStatus::Running) {
                break;
            }
            engine.Step(kFrame);
            // Added up over all Play calls of a test; a test that compares it for several scripts
            // sets it back to 0 before each one.
            ++frames;
        }
        return runner->Status();
    }

    // Must be declared before engine. Members are initialised in order of declaration, and
    // WithClock writes this pointer while engine is being built; declared later, its nullptr
    // initialiser would wipe the value out again.
    engine::ManualClock* clock = nullptr;
    std::filesystem::path library;
    double stuckStepSeconds = 5.0;
    engine::Engine engine{WithClock(clock)};
    engine::SceneObject* dialog = nullptr;
    std::unique_ptr<script::TranscriptRecorder> recorder;
    // Declared after engine and recorder and therefore destroyed before both, which matters
    // because it is built with a reference to the engine and a plain pointer to the recorder.
    std::unique_ptr<script::ScenarioRunner> runner;
    int frames = 0;
};

TEST_F(Scenario, ChecksWhatIsOnScreenAndInTheSave) {
    EXPECT_EQ(Play(R"(
        expect(text("Canvas/Menu/Title"), "Dinos")
        expect(text("Canvas/Menu/Play"), "PLAY")      -- a button's label
        expect(visible("Canvas/Menu/Play"))
        expect(not visible("Canvas/Menu/Hidden"))
        expect(text("Canvas/Menu/Hidden"), nil)
        expect(visible("Canvas/Nowhere"), false)
        expect(pref("Clicks"), nil)
        local width, height = screen_size()
        expect(width > 0 and height > 0)
    )"),
              ScenarioStatus::Passed)
        << runner->Message();
    // Each met expect() counts once, including those that compare with nil or false. Comparing the
    // total shows that the script ran to its last line instead of ending early with a pass.
    EXPECT_EQ(runner->ExpectationsMet(), 8);
}

TEST_F(Scenario, ATapPressesTheButtonThroughThePointerRouting) {
    EXPECT_EQ(Play(R"(
        tap("Canvas/Menu/Play")
        expect(pref("Clicks"), 1)
        tap("Canvas/Menu/Play/Label")                 -- the label passes the press to its button
        expect(pref("Clicks"), 2)
    )"),
              ScenarioStatus::Passed)
        << runner->Message();
    // Two taps of two frames each. The click comes with the release, and the script resumes only
    // after that frame, which is why pref() already shows the new count on the line after tap().
    EXPECT_EQ(frames, 4) << "a tap is a press in one frame and a release in the next";
}

TEST_F(Scenario, FailuresNameTheLineAndBothValues) {
    // The message is looked for as a part of the runner's text, so a case may give just the piece
    // that matters, such as "memory".
    struct Case {
        const char* script;
        ScenarioStatus status;
        const char* message;
    };
    const Case cases[] = {
        {"expect(1, 1)\nexpect(text('Canvas/Menu/Title'), 'Dino')\nexpect(1, 1)",
         ScenarioStatus::Failed, "menu.lua:2: expected \"Dino\", got \"Dinos\""},
        {"expect(pref('Clicks') == 3, 'three clicks')", ScenarioStatus::Failed,
         "menu.lua:1: three clicks: expected a true value, got false"},
        {"expect(text('Canvas/Menu/Title'), 'Dinos', 'title')\nexpect(visible('Canvas/Menu/Hidden'), true, 'hidden')",
         ScenarioStatus::Failed, "menu.lua:2: hidden: expected true, got false"},
        {"\n\nexpect(nil)", ScenarioStatus::Failed, "menu.lua:3: expected a true value, got nil"},
        {"expect(0.7, 0.75, 'volume')", ScenarioStatus::Failed,
         "menu.lua:1: volume: expected 0.75, got 0.7"},
        {"tap('Canvas/Menu/Missing')", ScenarioStatus::Failed,
         "menu.lua:1: tap: there is no \"Canvas/Menu/Missing\" in the scene"},
        {"tap('Canvas/Menu/Hidden')", ScenarioStatus::Failed,
         "menu.lua:1: tap: \"Canvas/Menu/Hidden\" is not on screen"},
        {"wait_until(function() return pref('Clicks') == 1 end, 0.5)", ScenarioStatus::Failed,
         "menu.lua:1: wait_until: the condition was not met within 0.5 s"},
        // A failure the script catches still fails the run.
        {"pcall(expect, false)\nexpect(true)", ScenarioStatus::Failed,
         "menu.lua:1: expected a true value, got false"},
        {"error('no such level')", ScenarioStatus::ScriptError, "menu.lua:1: no such level"},
        {"expect(", ScenarioStatus::ScriptError, "menu.lua:1:"},
        {"key('Banana')", ScenarioStatus::ScriptError, "there is no key named \"Banana\""},
        {"wait(-1)", ScenarioStatus::ScriptError, "seconds from 0 to a day"},
        {"set_clock('2026-02-30T09:00:00')", ScenarioStatus::ScriptError,
         "set_clock: \"2026-02-30T09:00:00\" is not a local date and time"},
        {"wait_until(function() wait(1) return true end)", ScenarioStatus::ScriptError,
         "yield across a C-call boundary"},
        {"while true do end", ScenarioStatus::ScriptError, "without waiting"},
        // The stop at the instruction limit is not an error a script can catch and go on from.
        {"while true do pcall(function() while true do end end) end", ScenarioStatus::ScriptError,
         "menu.lua:1: the script ran 2000000 instructions without waiting"},
        {"expect(true)\nlocal n = 0\nwhile true do n = n + (pcall(error, 'again') and 0 or 1) end",
         ScenarioStatus::ScriptError, "menu.lua:3: the script ran"},
        {"pcall(expect, false)\nwhile true do pcall(function() while true do end end) end",
         ScenarioStatus::Failed, "menu.lua:1: expected a true value, got false"},
        // A NUL would cut the path short and tap the button it starts with.
        {"tap('Canvas/Menu/Play\\0/Nowhere')", ScenarioStatus::ScriptError, "no NUL byte"},
        {"expect(text('Canvas/Menu/Title\\0x'), nil)", ScenarioStatus::ScriptError, "no NUL byte"},
        {"expect(pref('Clicks\\0'), nil)", ScenarioStatus::ScriptError, "no NUL byte"},
        {"local t = {} for i = 1, 1e9 do t[i] = {i} end", ScenarioStatus::ScriptError, "memory"},
        {"screenshot('../../home/player/x.png')", ScenarioStatus::ScriptError,
         "is not a .png file name inside the output folder"},
    };
    // All cases share one save, and several count on Clicks being unset. That holds because no
    // case gets as far as pressing the button; a new case that does would change the results of
    // those after it.
    for (const Case& c : cases) {
        frames = 0;
        EXPECT_EQ(Play(c.script), c.status) << c.script << "\n" << runner->Message();
        EXPECT_NE(runner->Message().find(c.message), std::string::npos)
            << c.script << "\n" << runner->Message();
    }
}

// What Lua's own C code runs (a pattern that backtracks for ever) counts no instructions: the
// step's watch ends the process, with the line that says why.
#if GTEST_HAS_DEATH_TEST  // a process of its own: not in a browser's
TEST_F(Scenario, AStepThatNeverReturnsEndsTheProcessWithOneLine) {
    // In this style the child process starts the test binary again and runs this test from its
    // beginning, rather than carrying on from a fork of a process that may have threads. The
    // fixture and the shorter limit below are thus set up anew in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    stuckStepSeconds = 0.5;
    // Twenty "a*" items can share out forty letters in C(60, 20) ways, about 4 * 10^15, and as no
    // "b" follows, the matcher tries them all. The whole search is one call into C, so the
    // instruction limit does not get a chance to stop it. The third argument is matched against
    // what the child writes to stderr.
    EXPECT_EXIT(Play("local s = ('a'):rep(40)\nreturn s:find(('a*'):rep(20) .. 'b')"),
                ::testing::ExitedWithCode(2),
                "Scenario menu.lua script error: one step of it ran 0.5 s without waiting");
}
#endif

// Lua runs finalisers with the instruction count off, and at the latest when the state closes,
// after the game may be gone: a scenario's tables have none.
TEST_F(Scenario, ATableWithAFinaliserIsRefused) {
    // The recorder is built on the local writer, so it has to be reset before this test returns;
    // the fixture member would otherwise outlive what it writes to.
    std::ostringstream out;
    script::TranscriptWriter writer(out);
    writer.Start({});
    recorder = std::make_unique<script::TranscriptRecorder>(engine, writer);
    // The third script has a __gc that is not even a function. Lua marks a table for finalising
    // when the field is present as its metatable is set, and a function could be stored there
    // afterwards, so the presence alone must be refused.
    const char* const scripts[] = {
        "setmetatable({}, {__gc = function() tap('Canvas/Menu/Play') end})",
        "setmetatable({}, {__gc = function() while true do end end})",
        "local finalise = {__gc = true}\nsetmetatable({}, finalise)",
    };
    for (const char* script : scripts) {
        EXPECT_EQ(Play(script), ScenarioStatus::ScriptError) << script;
        EXPECT_NE(runner->Message().find("a scenario's tables have no finaliser (__gc)"),
                  std::string::npos)
            << runner->Message();
    }
    recorder.reset();
    // Dropping the runner ends the last script's state with the recorder already gone. A finaliser
    // from the first script that had been accepted would have tapped Play, so the count below has
    // to be 0.
    runner.reset();
    EXPECT_EQ(engine.Prefs().GetInt("Clicks"), 0);
    // Metatables without one still work, protected ones stay protected.
    EXPECT_EQ(Play(R"(
        local counted = setmetatable({}, {__index = function() return 7 end})
        expect(counted.anything, 7)
        local meta = {}
        local t = setmetatable({}, meta)
        meta.__gc = function() end            -- added later: never a finaliser
        expect(getmetatable(t), meta)
        local sealed = setmetatable({}, {__metatable = "sealed"})
        expect(pcall(setmetatable, sealed, {}), false)
        expect(setmetatable(t, nil), t)
    )"),
              ScenarioStatus::Passed)
        << runner->Message();
}

// A failed check lists what it found on its way out of Lua: nothing of that list may stay
// behind (the sanitizer build checks for leaks at the end), however often a script catches it.
// The fixture's Play button is smaller than a touch target.
TEST_F(Scenario, ACheckScreenThatFailsNamesItsFindingsEveryTime) {
    // The first script line catches fifty failures in a row and the second one still runs, so
    // exactly one expectation is met although the run as a whole is Failed. Each failed check
    // writes its own log lines, hence at least 50, while the message remains that of the first
    // failure.
    engine::LogCapture log;
    EXPECT_EQ(Play("for i = 1, 50 do pcall(check_screen) end\n"
                   "expect(#screen_findings() > 0, 'listed')"),
              ScenarioStatus::Failed);
    EXPECT_NE(runner->Message().find("menu.lua:1: check_screen: "), std::string::npos)
        << runner->Message();
    EXPECT_NE(runner->Message().find("Canvas/Menu/Play is a control"), std::string::npos)
        << runner->Message();
    EXPECT_GE(log.CountContaining("Scenario: check_screen: "), 50u);
    EXPECT_EQ(runner->ExpectationsMet(), 1);
}

// A tap is checked against what is really on top at that point before it is fed. With Dialog over
// the button, the script must fail and name the cover instead of quietly pressing the dialog, and
// the click count must stay 0.
TEST_F(Scenario, ATapOnACoveredButtonFailsAndNamesWhatCoversIt) {
    dialog->SetActive(true);
    EXPECT_EQ(Play("tap('Canvas/Menu/Play')"), ScenarioStatus::Failed);
    EXPECT_NE(runner->Message().find("\"Canvas/Menu/Play\" is covered by \"Canvas/Dialog\""),
              std::string::npos)
        << runner->Message();
    EXPECT_EQ(engine.Prefs().GetInt("Clicks"), 0);
}

// Each of these is an ordinary Lua call that would reach outside the scenario, load or dump code,
// or disturb the runner's own control of the script, as coroutine.yield and collectgarbage would.
// They must end in a script error, while string, table, math and utf8 still work.
TEST_F(Scenario, OnlyTheScenarioFunctionsAndThePlainLibrariesAreOpen) {
    const char* const shut[] = {
        "os.exit(3)", "io.open('/etc/passwd')", "require('socket')", "dofile('/tmp/x.lua')",
        "loadfile('/tmp/x.lua')", "load('return 1')", "string.dump(print)",
        "debug.getinfo(1)", "package.loadlib('libc.so.6', 'system')", "collectgarbage('stop')",
        "coroutine.yield()",
    };
    for (const char* script : shut) {
        EXPECT_EQ(Play(script), ScenarioStatus::ScriptError) << script;
    }
    EXPECT_EQ(Play("expect(string.format('%03d', 7), '007')\n"
                   "expect(table.concat({1, 2}, ','), '1,2')\n"
                   "expect(math.max(2, 3), 3)\nexpect(utf8.len('dino'), 4)"),
              ScenarioStatus::Passed)
        << runner->Message();
    // The literal becomes a std::string that ends at its \x00, so five bytes are loaded. The
    // leading escape byte is what marks a Lua chunk as precompiled.
    EXPECT_EQ(Play("\x1bLua\x54\x00"), ScenarioStatus::ScriptError) << "precompiled chunks are refused";
}

TEST_F(Scenario, RequireLoadsAHelperOfTheLibraryFolderOnceByAPlainName) {
    // The seed and the fixture's address go into the name to keep test processes that run at the
    // same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("scenario-lib-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const char* text) {
        // The stream is a temporary, so it is closed at the end of the statement and the file is
        // complete before a script requires it.
        std::ofstream(folder / name) << text;
    };
    write("taps.lua",
          "loads = (loads or 0) + 1\n"
          "local taps = {}\n"
          "function taps.play(times) for _ = 1, times do tap('Canvas/Menu/Play') end end\n"
          "return taps\n");
    write("quiet.lua", "quiet_loaded = true\n");
    write("itself.lua", "require('itself')\n");
    write("broken.lua", "local = 3\n");
    write("waits.lua", "wait_frames(1)\n");
    // A real file just outside the library: require('../outside') would find it if the name were
    // used as a path, so its refusal shows that the name is checked and not merely that nothing is
    // there.
    std::ofstream(folder.parent_path() / "outside.lua") << "return {}\n";
    // Set before the first Play, since the runner gets the folder through Settings.
    library = folder;

    // The global loads goes up each time the body of taps.lua runs, so 1 after two requires means
    // that the second was answered from the first result. A module that returns nothing, like
    // quiet, gives true. The taps inside taps.play may wait because the script calls that function
    // directly; a wait in a module's own body, as in waits.lua, cannot yield through require.
    EXPECT_EQ(Play("local taps = require('taps')\n"
                   "expect(require('taps') == taps, 'the same table the second time')\n"
                   "taps.play(2)\nwait_frames(1)\n"
                   "expect(pref('Clicks'), 2)\nexpect(loads, 1, 'the module ran once')\n"
                   "expect(require('quiet'), true)\nexpect(quiet_loaded, true)"),
              ScenarioStatus::Passed)
        << runner->Message();

    struct Case {
        const char* script;
        const char* message;
    };
    // The first five are refused by their name alone, even where a file of that name exists, as
    // with taps.lua. The last four have a good name, and the message tells what went wrong with
    // the module.
    const Case refused[] = {
        {"require('../outside')", "is not a module name"},
        {"require('/etc/passwd')", "is not a module name"},
        {"require('taps.lua')", "is not a module name"},
        {"require('')", "is not a module name"},
        {"require('Taps')", "is not a module name"},
        {"require('missing')", "there is no module missing"},
        {"require('itself')", "requires itself"},
        {"require('broken')", "broken.lua:1"},
        {"require('waits')", "yield"},
    };
    for (const Case& test : refused) {
        EXPECT_EQ(Play(test.script), ScenarioStatus::ScriptError) << test.script;
        EXPECT_NE(runner->Message().find(test.message), std::string::npos)
            << test.script << ": " << runner->Message();
    }
    library.clear();
    EXPECT_EQ(Play("require('taps')"), ScenarioStatus::ScriptError);
    EXPECT_NE(runner->Message().find("no library folder"), std::string::npos) << runner->Message();
    // The checks above are all EXPECT and not ASSERT, so a failed one does not skip this cleanup.
    // outside.lua lies beside the folder and needs a removal of its own.
    std::filesystem::remove_all(folder);
    std::filesystem::remove(folder.parent_path() / "outside.lua");
}

TEST_F(Scenario, FastForwardLastsUntilItIsTurnedOffOrAPictureIsTaken) {
    struct Step {
        const char* script;
        bool fastForwarding;
    };
    int shots = 0;
    // Built by hand because Play uses Settings as it is, and this test needs a screenshot
    // callback. The lambda is called on the spot to add it. The callback counts the pictures and
    // reports success; it refers to the local shots, and the Play at the end of the test replaces
    // the runner that holds it.
    runner = std::make_unique<script::ScenarioRunner>(engine, [&] {
        script::ScenarioSettings settings = Settings();
        settings.screenshot = [&shots](const std::filesystem::path&) { return ++shots > 0; };
        return settings;
    }());
    runner->LoadSource("fast_forward(true) wait_frames(1)\n"
                       "screenshot('menu.png') wait_frames(1)\n"
                       "fast_forward(true) wait_frames(1)\n"
                       "fast_forward(false) wait_frames(1)\n",
                       "fast.lua");
    // One entry for each wait_frames(1) in the script: switched on, ended by the picture, switched
    // on again, switched off. The fifth BeforeFrame finds nothing left to run and passes.
    const bool expected[] = {true, false, true, false};
    for (const bool fast : expected) {
        ASSERT_EQ(runner->BeforeFrame(), ScenarioStatus::Running) << runner->Message();
        EXPECT_EQ(runner->FastForwarding(), fast);
        engine.Step(kFrame);
    }
    EXPECT_EQ(runner->BeforeFrame(), ScenarioStatus::Passed);
    EXPECT_FALSE(runner->FastForwarding()) << "a finished scenario fast-forwards nothing";
    EXPECT_EQ(shots, 1);
    // The argument has to be a boolean; a number is refused even though Lua would treat it as
    // true.
    EXPECT_EQ(Play("fast_forward(1)"), ScenarioStatus::ScriptError);
}

// A picture from above: view_from() puts a camera there that draws over every other one, moves
// it when called again, and takes it away when called with nothing.
TEST_F(Scenario, ViewFromPlacesAViewOverEveryCameraAndTakesItAway) {
    engine.CreateObject("Main").AddComponent<engine::render::Camera>(
        [](engine::render::Camera& c) { c.depth = 5.0f; });
    // Collects every camera that is not on Main, so the test does not depend on how the runner
    // names its own.
    const auto views = [this] {
        std::vector<engine::render::Camera*> found;
        for (engine::render::Camera* camera : engine.FindObjectsOfType<engine::render::Camera>()) {
            if (camera->GetSceneObject().Name() != "Main") {
                found.push_back(camera);
            }
        }
        return found;
    };
    // The frame between the two calls lets the first view exist for a full step before it is
    // moved, so the count below would show a second camera if one were added.
    ASSERT_EQ(Play("view_from(0, 90, 10, 90, 0)\nwait_frames(1)\nview_from(3, 50, -80, 30, 180)"),
              ScenarioStatus::Passed)
        << runner->Message();
    ASSERT_EQ(views().size(), 1u) << "a second call moves the one view";
    const engine::render::Camera& view = *views().front();
    EXPECT_GT(view.depth, 5.0f) << "drawn after the game's cameras";
    const engine::Transform& t = view.GetSceneObject().GetTransform();
    EXPECT_NEAR((t.Position() - engine::Vector3{3.0f, 50.0f, -80.0f}).Length(), 0.0f, 1e-4f);
    // With a pitch of 30 and a yaw of 180 degrees, forward is about (0, -0.5, -0.87): y is minus
    // the sine of 30 and z is minus its cosine. The limits below leave room around these values
    // but would catch a swapped or reversed angle.
    const engine::Vector3 forward = t.Forward();
    EXPECT_LT(forward.y, -0.4f) << "pitched down";
    EXPECT_LT(forward.z, -0.5f) << "turned round to look along -z";

    // The second view_from() has nothing left to take away and must still pass.
    ASSERT_EQ(Play("view_from()\nwait_frames(1)\nview_from()"), ScenarioStatus::Passed) << runner->Message();
    EXPECT_TRUE(views().empty());
    EXPECT_EQ(engine.FindObjectsOfType<engine::render::Camera>().size(), 1u) << "the game's camera stays";
    // Infinity, not-a-number and a wrong count of arguments. They are refused before a camera is
    // made, as the check after the loop shows.
    for (const char* bad : {"view_from(0, 1/0, 0, 90, 0)", "view_from(0, 0/0, 0, 90, 0)", "view_from(1, 2)"}) {
        EXPECT_EQ(Play(bad), ScenarioStatus::ScriptError) << bad;
    }
    EXPECT_TRUE(views().empty()) << "a refused view leaves nothing";
}

TEST_F(Scenario, WaitsStepTheEngine) {
    struct Case {
        const char* script;
        int frames;
    };
    // Even wait(0) gives up one frame, while wait_until tests its condition first and costs none
    // if it already holds. A key held for 0.5 s takes 30 frames and one more for the release, 31
    // in all. hold, slide and release take one frame each, so the script goes on only after the
    // engine has seen the input.
    const Case cases[] = {
        {"wait_frames(3)", 3},
        {"wait(1)", 60},
        {"wait(0)", 1},
        {"wait_until(function() return true end)", 0},
        {"key('Escape')", 2},
        {"key('Y', 0.5)", 31},
        {"drag({100, 100}, {500, 100}, 0.25)", 16},  // the press, then 15 frames of sliding
        {"local f = hold({100, 100}) release(f)", 2},
        {"local f = hold({100, 100}) slide(f, {200, 100}) release(f)", 3},
    };
    for (const Case& c : cases) {
        frames = 0;
        EXPECT_EQ(Play(c.script), ScenarioStatus::Passed) << c.script << runner->Message();
        EXPECT_EQ(frames, c.frames) << c.script;
    }
}

TEST_F(Scenario, KeysAndFingersReachTheInputService) {
    auto& input = engine.Service<engine::Input>();
    runner = std::make_unique<script::ScenarioRunner>(engine, Settings());
    runner->LoadSource("finger = hold({100, 200}) key('Escape', 1) release(finger)", "keys.lua");
    runner->BeforeFrame();
    engine.Step(kFrame);
    // The first finger a script holds is pointer 3. BeforeFrame only feeds the press; the service
    // reports it after the step.
    EXPECT_TRUE(input.PointerHeld(3));
    EXPECT_EQ(input.PointerPosition(3), (engine::Vector2{100, 200}));
    runner->BeforeFrame();
    engine.Step(kFrame);
    EXPECT_TRUE(input.KeyPressedThisFrame(engine::KeyCode::Escape));
    // Runs out the one second of the key and then the release of the finger. release waits for a
    // frame too, so both inputs are up by the time the script has passed.
    while (runner->BeforeFrame() == ScenarioStatus::Running) {
        engine.Step(kFrame);
    }
    EXPECT_EQ(runner->Status(), ScenarioStatus::Passed) << runner->Message();
    EXPECT_FALSE(input.KeyHeld(engine::KeyCode::Escape));
    EXPECT_FALSE(input.PointerHeld(3));
}

TEST_F(Scenario, SlideMovesAHeldFingerAndRefusesOneThatIsNot) {
    auto& input = engine.Service<engine::Input>();
    runner = std::make_unique<script::ScenarioRunner>(engine, Settings());
    runner->LoadSource("finger = hold({100, 200}) slide(finger, {300, 250}) wait_frames(5)", "slide.lua");
    // Frame one delivers the hold, frame two the slide, and frame three falls within
    // wait_frames(5). The script is therefore still running when the finger is checked.
    for (int frame = 0; frame < 3; ++frame) {
        runner->BeforeFrame();
        engine.Step(kFrame);
    }
    EXPECT_TRUE(input.PointerHeld(3));
    EXPECT_EQ(input.PointerPosition(3), (engine::Vector2{300, 250}));

    // A finger that was not held, an id other than the one hold returned, and a target that does
    // not exist. The reason differs, so only the lack of a pass is checked.
    for (const char* script : {"slide(4, {10, 10})", "local f = hold({1, 1}) slide(1, {10, 10})",
                               "local f = hold({1, 1}) slide(f, 'Canvas/Nowhere')"}) {
        EXPECT_NE(Play(script), ScenarioStatus::Passed) << script;
    }
}

// The runner moves the same clock object that the engine owns, so the new time is read back
// through the engine. The script does not wait, so no frame is stepped between setting and
// reading.
TEST_F(Scenario, SetClockMovesTheLocalTimeTheGameReads) {
    EXPECT_EQ(Play("set_clock('2027-01-01T00:00:05')"), ScenarioStatus::Passed)
        << runner->Message();
    EXPECT_EQ(engine.GetClock().LocalNow(), (engine::LocalDateTime{2027, 1, 1, 0, 0, 5}));
}

TEST_F(Scenario, LogLinesAndTheHeadlessScreenshotGoToTheGameLog) {
    engine::LogCapture log;
    // log joins its arguments with spaces and print goes to the same place. Without a screenshot
    // callback the picture is skipped with a line that says so, and the run still passes, so one
    // script can serve with and without a window.
    EXPECT_EQ(Play("log('coins', 500, true)\nprint('printed')\nscreenshot('menu.png')"),
              ScenarioStatus::Passed);
    EXPECT_EQ(log.Count("Scenario: coins 500 true"), 1u);
    EXPECT_EQ(log.Count("Scenario: printed"), 1u);
    EXPECT_EQ(log.Count("Scenario: screenshot(\"menu.png\") skipped: a headless run has no window"),
              1u);
}

TEST_F(Scenario, TheTranscriptHoldsTheTapItsInputsAndTheWrites) {
    std::ostringstream out;
    script::TranscriptWriter writer(out);
    writer.Start({});
    // Has to exist before Play, because Settings hands its pointer to the runner.
    recorder = std::make_unique<script::TranscriptRecorder>(engine, writer);
    ASSERT_EQ(Play("tap('Canvas/Menu/Play')\nlog('done')"), ScenarioStatus::Passed);
    recorder.reset();
    std::istringstream in(out.str());
    auto read = script::Transcript::Read(in);
    // Read gives either a transcript or a text that says why it could not. The text is fetched
    // only when the assertion fails, which is the one case in which the variant holds it.
    ASSERT_TRUE(std::holds_alternative<script::Transcript>(read)) << std::get<std::string>(read);
    const auto& transcript = std::get<script::Transcript>(read);
    ASSERT_EQ(transcript.inputs.size(), 2u);
    EXPECT_EQ(transcript.inputs[0].second.kind, script::InputEvent::Kind::PointerDown);
    EXPECT_EQ(transcript.inputs[1].second.kind, script::InputEvent::Kind::PointerUp);
    // The release is recorded one frame after the press, the same two frames that a tap takes.
    EXPECT_EQ(transcript.inputs[1].first, transcript.inputs[0].first + 1);
    // SetUp has already stepped frame 1, so the tap falls in frame 2. The save is written on the
    // release, in frame 3.
    EXPECT_NE(out.str().find("\"event\":\"tap\",\"frame\":2"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"event\":\"pref\",\"frame\":3"), std::string::npos) << out.str();
    // The write is the game's; the script's own log line is in the transcript, but a replay
    // (which has no script) is not held to it.
    ASSERT_EQ(transcript.observations.size(), 1u);
    EXPECT_NE(transcript.observations[0].event.find("\"key\":\"Clicks\""), std::string::npos);
    EXPECT_NE(out.str().find("Scenario: done"), std::string::npos);
}

}  // namespace
