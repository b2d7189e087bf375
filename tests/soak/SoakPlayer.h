#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/script/ScenarioWorld.h"
#include "tests/soak/SoakMeter.h"
#include "tests/support/TouchPlayer.h"

namespace engine {
class Engine;
}

namespace soak {

// The player stopped: a control never became tappable, a scene never came. The message says
// where and what is on screen; the soak ends with it.
class Stuck : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Somebody left the arena or fell through its ground in a mission; the soak ends with it.
class LeftTheArena : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Tally {
    int missions = 0;
    int won = 0;
    int lost = 0;
    int revived = 0;      // revive offers taken with a rewarded ad
    int doubled = 0;      // rewards doubled with a rewarded ad
    int viaNext = 0;      // missions started from the results screen's NEXT
    int viaRestart = 0;   // ... from its RESTART
    int viaMenu = 0;      // ... from the main menu, through a mode, a map and the gun shop
    int paused = 0;       // missions in which the pause screen was opened and left
    int idle = 0;         // missions in which the player never fired
    int settings = 0;     // difficulty changes in the settings panel
};

// A player of the whole game who only taps what is on screen, by its object path, with a
// finger through the pointer routing (the scenarios' own way to find where a control is and
// whether it is covered), and hunts in a level with a thumb on the fire button and a finger
// dragging the view onto the nearest creature it can see. Every choice where the game offers
// several (next level or main menu, revive or not, double the coins or not) is random, from
// its own seed.
class SoakPlayer {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    SoakPlayer(engine::Engine& engine, FrameTimes& frames, std::uint64_t seed);

    // From the boot scene to the main menu, with the daily reward closed.
    void Boot();
    // One mission from the main menu or the results screen of the last one, through the
    // menus a player takes, to the results screen of this one.
    void PlayMission();

    const Tally& Counts() const { return tally_; }

private:
    void Frame();
    void Frames(double seconds);
    // Steps until `done` holds; throws Stuck after `seconds` of frames.
    void WaitUntil(const std::function<bool()>& done, double seconds, std::string_view what);
    // Waits until the control can be tapped (shown and not covered), then taps it.
    void Tap(std::string_view path, double seconds = 20.0);
    bool Visible(std::string_view path) const { return world_.Visible(path); }
    std::string Scene() const { return world_.SceneName(); }
    bool InLevel() const;
    bool Chance(double share);

    void StartFromMainMenu();
    void LeaveResults();
    void Hunt();
    void AnswerRevive(bool first);
    void PauseAndResume();
    void CountOutcome();

    engine::Engine& engine_;
    FrameTimes& frames_;
    script::ScenarioWorld world_;
    std::mt19937_64 random_;
    testsupport::TouchPlayer touch_;
    Tally tally_;
};

}  // namespace soak
