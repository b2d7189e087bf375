#pragma once

// Inside the runner only: the Lua state behind a ScenarioRunner and the functions a
// scenario calls. Lua raises errors with longjmp, which skips C++ destructors, so the
// functions keep every C++ object in an inner block and call Lua only once those are gone
// (text they need to hand over goes through State::scratch).

#include <lua5.4/lua.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/script/InputFeed.h"
#include "platform/script/ScenarioRunner.h"
#include "platform/script/ScenarioWorld.h"
#include "platform/script/StepWatch.h"

namespace script {

struct ScenarioRunner::State {
    State(engine::Engine& engineIn, ScenarioSettings settingsIn);

    engine::Engine& engine;
    ScenarioSettings settings;
    ScenarioWorld world;
    InputFeed feed;
    lua_State* lua = nullptr;
    lua_State* thread = nullptr;
    ScenarioStatus status = ScenarioStatus::Running;
    std::string message;
    std::string scratch;  // text handed to Lua, see above
    int met = 0;
    std::size_t memoryUsed = 0;
    std::uint64_t instructions = 0;
    double startedAt = 0.0;  // real time at the first frame
    bool fastForward = false;  // see fast_forward()
    // The script ran past its instructions for a frame: it is stopped at the next point it
    // can be, whatever it catches, and never resumed.
    bool stuck = false;
    std::string name;  // what failures call the script
    std::string stuckLine;  // what the step's watch says when it ends the game
    std::vector<std::string> findings;  // screen_findings(), handed to Lua from here
    StepWatch watch;
};

// The runner's state, kept in the Lua state's extra space (copied into every thread).
ScenarioRunner::State& StateOf(lua_State* lua);
// Puts the scenario functions into the global table.
void RegisterScenarioApi(lua_State* lua);
// The light userdata a failed expectation raises, so the runner tells it from a Lua error.
void* FailureMarker();

}  // namespace script
