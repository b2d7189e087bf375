#include "platform/script/ScenarioRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/script/InputFile.h"
#include "platform/script/ScenarioState.h"

namespace script {
namespace {

// Caps what the script's Lua state may hold; a refused allocation is a memory error in Lua.
void* Allocate(void* user, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& state = *static_cast<ScenarioRunner::State*>(user);
    // For a new block Lua passes a type tag in oldSize instead of a size, so counting it would
    // corrupt memoryUsed.
    const std::size_t old = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        state.memoryUsed -= old;
        return nullptr;
    }
    // Only growth is checked against the cap. With 100 bytes used, growing a block from 40 to 80
    // is judged as 100 - 40 + 80 = 140.
    if (newSize > old && state.memoryUsed - old + newSize > state.settings.memoryLimitBytes) {
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (grown != nullptr) {
        state.memoryUsed = state.memoryUsed - old + newSize;
    }
    return grown;
}

constexpr int kHookEvery = 10'000;

// Past the instructions for a frame the script is stuck: where it can yield (its own code,
// also inside a pcall) it is stopped there and never resumed, so no pcall can catch the stop
// and loop; where it cannot (a function a C function calls, such as table.sort's comparison),
// each count from then on raises an error, and the step's watch ends what still does not
// return.
void CountInstructions(lua_State* lua, lua_Debug* /*debug*/) {
    auto& state = StateOf(lua);
    state.instructions += kHookEvery;
    if (state.instructions <= state.settings.instructionsPerFrame) {
        return;
    }
    if (!state.stuck && state.status == ScenarioStatus::Running) {
        state.stuck = true;
        luaL_where(lua, 0);
        state.message = fmt::format(
            "{}the script ran {} instructions without waiting (a loop with no wait?)",
            lua_tostring(lua, -1), state.settings.instructionsPerFrame);
        lua_pop(lua, 1);
    }
    if (lua_isyieldable(lua)) {
        lua_yield(lua, 0);
        return;
    }
    luaL_error(lua, "the script ran %d instructions without waiting (a loop with no wait?)",
               static_cast<int>(std::min<std::uint64_t>(state.instructions, 1u << 30)));
}

// setmetatable without finalisers. Lua runs a table's __gc whenever it collects it, with the
// instruction count off, and at the latest when the state closes, after the frame that ended
// the scenario: a finaliser could loop for ever out of reach, or call the game once its
// objects are gone. Only a metatable that has __gc when it is set makes a finaliser, so
// refusing it here leaves none.
int SetMetatable(lua_State* lua) {
    const int type = lua_type(lua, 2);
    luaL_checktype(lua, 1, LUA_TTABLE);
    luaL_argexpected(lua, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table");
    if (type == LUA_TTABLE) {
        lua_pushliteral(lua, "__gc");
        const bool finaliser = lua_rawget(lua, 2) != LUA_TNIL;
        lua_pop(lua, 1);
        if (finaliser) {
            return luaL_error(lua, "setmetatable: a scenario's tables have no finaliser (__gc)");
        }
    }
    if (luaL_getmetafield(lua, 1, "__metatable") != LUA_TNIL) {
        return luaL_error(lua, "cannot change a protected metatable");
    }
    lua_settop(lua, 2);
    lua_setmetatable(lua, 1);
    return 1;
}

// Only what a scenario needs: the base functions without files or code loading, and the
// string, table, math and utf8 libraries.
void OpenSandbox(lua_State* lua, std::uint64_t seed) {
    constexpr std::pair<const char*, lua_CFunction> kLibraries[] = {
        {LUA_GNAME, luaopen_base},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_UTF8LIBNAME, luaopen_utf8},
    };
    for (const auto& [name, open] : kLibraries) {
        luaL_requiref(lua, name, open, 1);
        lua_pop(lua, 1);
    }
    for (const char* removed : {"dofile", "loadfile", "load", "require", "collectgarbage", "print"}) {
        lua_pushnil(lua);
        lua_setglobal(lua, removed);
    }
    lua_register(lua, "setmetatable", SetMetatable);
    lua_getglobal(lua, LUA_STRLIBNAME);
    lua_pushnil(lua);
    lua_setfield(lua, -2, "dump");  // turns functions into loadable bytecode
    lua_pop(lua, 1);
    // Lua seeds its random numbers from the time; a scenario's must repeat with the run.
    lua_getglobal(lua, LUA_MATHLIBNAME);
    lua_getfield(lua, -1, "randomseed");
    lua_pushinteger(lua, static_cast<lua_Integer>(seed & 0x7fffffffffffffffULL));
    lua_call(lua, 1, 0);
    lua_pop(lua, 1);
}

// A module's name is a plain word: it can name no file outside the library folder.
bool IsModuleName(std::string_view name) {
    // The name must have 1 to 64 characters and start with a letter: "menu_2" passes, "2menu",
    // "Menu" and "../menu" do not.
    if (name.empty() || name.size() > 64 || !(name[0] >= 'a' && name[0] <= 'z')) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

// Reads the module's text into the state's scratch, or a reason into it and false. Its C++
// objects are gone before the caller can raise a Lua error.
bool ReadModule(ScenarioRunner::State& state, std::string_view name) {
    if (state.settings.libraryDirectory.empty()) {
        state.scratch = fmt::format("require: no library folder is set for this scenario, so "
                                    "there is no module {}", name);
        return false;
    }
    const std::filesystem::path file =
        state.settings.libraryDirectory / (std::string(name) + ".lua");
    std::string source;
    if (const auto refused = ReadInputFile(file, kLongestScriptBytes, source)) {
        state.scratch = fmt::format("require: there is no module {} ({} cannot be read: {})",
                                    name, file.string(), *refused);
        return false;
    }
    state.scratch = std::move(source);
    return true;
}

constexpr const char* kModules = "scenario modules";

// require(name): runs lib/name.lua once and gives back what it returns (true when it returns
// nothing); later calls give back the same value.
int Require(lua_State* lua) {
    const char* name = luaL_checkstring(lua, 1);
    if (!IsModuleName(name)) {
        return luaL_error(lua, "require: \"%s\" is not a module name (small letters, digits, _)",
                          name);
    }
    lua_getfield(lua, LUA_REGISTRYINDEX, kModules);
    lua_getfield(lua, -1, name);
    // The stack now holds the modules table and, above it, the entry for this name. A true value
    // is a finished module and is returned as it is.
    if (lua_toboolean(lua, -1)) {
        return 1;
    }
    // False is stored before a module runs, so a cycle such as a, b, a stops here instead of
    // recursing without end. A module not asked for yet is nil and goes on below.
    if (lua_isboolean(lua, -1)) {
        return luaL_error(lua, "require: module %s requires itself while it loads", name);
    }
    lua_pop(lua, 1);
    lua_pushboolean(lua, 0);  // loading
    lua_setfield(lua, -2, name);
    auto& state = StateOf(lua);
    if (!ReadModule(state, name)) {
        lua_pushlstring(lua, state.scratch.data(), state.scratch.size());
        return lua_error(lua);
    }
    // The string stays on the stack while its pointer is in use, so Lua cannot collect it. The
    // leading @ makes Lua report errors as name.lua and a line.
    const char* chunk = lua_pushfstring(lua, "@%s.lua", name);
    // The whole text is compiled before the module runs, so a nested require may overwrite
    // scratch. Mode "t" refuses precompiled chunks; on failure the compiler's message is on top of
    // the stack for lua_error.
    if (luaL_loadbufferx(lua, state.scratch.data(), state.scratch.size(), chunk, "t") != LUA_OK) {
        return lua_error(lua);
    }
    // No continuation is given, so a yield in the module's top-level code is a Lua error.
    // Functions the module returns can wait when the script calls them later.
    lua_call(lua, 0, 1);
    if (lua_isnil(lua, -1)) {
        lua_pop(lua, 1);
        lua_pushboolean(lua, 1);
    }
    lua_pushvalue(lua, -1);
    lua_setfield(lua, -4, name);  // the modules table, under the chunk name and the value
    return 1;
}

// Opens the state in protected mode: a memory error while opening is an error, not an abort.
int OpenProtected(lua_State* lua) {
    const auto seed = static_cast<std::uint64_t>(lua_tointeger(lua, 1));
    lua_pop(lua, 1);
    OpenSandbox(lua, seed);
    RegisterScenarioApi(lua);
    lua_newtable(lua);
    lua_setfield(lua, LUA_REGISTRYINDEX, kModules);
    // This comes after OpenSandbox, which sets the global require to nil and would otherwise erase
    // this one.
    lua_register(lua, "require", Require);
    return 0;
}

// Added to the memory limit before the trace is made: 1 MiB, so the default 64 MiB becomes 65 MiB.
constexpr std::size_t kRoomAfterTheEnd = 1u << 20;

// Runs on the main state but walks the coroutine's stack, which lua_resume leaves in place after
// an error.
int PushTrace(lua_State* lua) {
    auto* thread = static_cast<lua_State*>(lua_touserdata(lua, 1));
    luaL_traceback(lua, thread, nullptr, 0);
    return 1;
}

}  // namespace

int ExitStatusOf(ScenarioStatus status) {
    switch (status) {
        case ScenarioStatus::Passed:
            return 0;
        case ScenarioStatus::Failed:
            return 1;
        // ScriptError lands here, and so does Running: a run that has not ended is not reported as
        // a success.
        default:
            return 2;
    }
}

std::string_view NameOf(ScenarioStatus status) {
    switch (status) {
        case ScenarioStatus::Running:
            return "running";
        case ScenarioStatus::Passed:
            return "passed";
        case ScenarioStatus::Failed:
            return "failed";
        case ScenarioStatus::ScriptError:
            break;
    }
    return "script error";
}

// Members are initialised in the order the struct declares them. The feed must read the settings
// member, since settingsIn has been moved from by then, and settings must stay declared before
// feed.
ScenarioRunner::State::State(engine::Engine& engineIn, ScenarioSettings settingsIn)
    : engine(engineIn),
      settings(std::move(settingsIn)),
      world(engineIn),
      feed(engineIn, settings.clock, settings.recorder) {}

// The extra space holds a pointer to the State, hence the double indirection. LoadSource fills it
// before any Lua code runs.
ScenarioRunner::State& StateOf(lua_State* lua) {
    return **static_cast<ScenarioRunner::State**>(lua_getextraspace(lua));
}

ScenarioRunner::ScenarioRunner(engine::Engine& engine, ScenarioSettings settings)
    : state_(std::make_unique<State>(engine, std::move(settings))) {}

ScenarioRunner::~ScenarioRunner() {
    Close();
}

void ScenarioRunner::Close(std::string_view reason) {
    State& state = *state_;
    if (state.status == ScenarioStatus::Running) {
        state.status = ScenarioStatus::ScriptError;
        state.message = std::string(reason);
    }
    if (state.lua == nullptr) {
        return;
    }
    // A scenario's tables have no finalisers (see SetMetatable): closing runs none of its code.
    lua_close(state.lua);
    state.lua = nullptr;
    state.thread = nullptr;
}

std::optional<std::string> ScenarioRunner::CheckFile(const std::filesystem::path& file) {
    std::string source;
    return ReadInputFile(file, kLongestScriptBytes, source);
}

ScenarioStatus ScenarioRunner::LoadFile(const std::filesystem::path& file) {
    std::string source;
    if (const auto refused = ReadInputFile(file, kLongestScriptBytes, source)) {
        state_->status = ScenarioStatus::ScriptError;
        state_->message = fmt::format("{}: the scenario cannot be read ({})", file.string(), *refused);
        return state_->status;
    }
    if (state_->settings.libraryDirectory.empty()) {
        state_->settings.libraryDirectory = file.parent_path() / "lib";
    }
    return LoadSource(source, file.string());
}

ScenarioStatus ScenarioRunner::LoadSource(std::string_view source, std::string_view name) {
    State& state = *state_;
    if (state.lua != nullptr || state.status != ScenarioStatus::Running) {
        state.status = ScenarioStatus::ScriptError;
        state.message = "a runner plays one scenario";
        return state.status;
    }
    state.name = std::string(name);
    state.lua = lua_newstate(Allocate, &state);
    if (state.lua == nullptr) {
        state.status = ScenarioStatus::ScriptError;
        state.message = fmt::format("{}: no memory for the scenario", name);
        return state.status;
    }
    *static_cast<State**>(lua_getextraspace(state.lua)) = &state;
    // Counted from the start: the scenario's coroutine takes the hook over from the main state.
    lua_sethook(state.lua, CountInstructions, LUA_MASKCOUNT, kHookEvery);
    lua_pushcfunction(state.lua, OpenProtected);
    lua_pushinteger(state.lua, static_cast<lua_Integer>(state.settings.seed & 0x7fffffffffffffffULL));
    if (lua_pcall(state.lua, 1, 0, 0) != LUA_OK) {
        state.status = ScenarioStatus::ScriptError;
        state.message = fmt::format("{}: the scenario's functions could not be set up", name);
        return state.status;
    }
    state.thread = lua_newthread(state.lua);
    lua_setfield(state.lua, LUA_REGISTRYINDEX, "scenario");  // keeps the coroutine alive
    lua_sethook(state.thread, CountInstructions, LUA_MASKCOUNT, kHookEvery);
    const std::string chunkName = fmt::format("@{}", name);
    // Text only: precompiled chunks can crash the Lua machine.
    if (luaL_loadbufferx(state.thread, source.data(), source.size(), chunkName.c_str(), "t") !=
        LUA_OK) {
        state.status = ScenarioStatus::ScriptError;
        const char* error = lua_tostring(state.thread, -1);
        state.message = error != nullptr ? error : "the scenario does not compile";
    }
    return state.status;
}

ScenarioStatus ScenarioRunner::BeforeFrame() {
    State& state = *state_;
    if (state.status != ScenarioStatus::Running) {
        return state.status;
    }
    if (state.thread == nullptr) {
        state.status = ScenarioStatus::ScriptError;
        state.message = "no scenario was loaded";
        return state.status;
    }
    const double now = state.engine.GetTime().RealTime();
    if (state.engine.GetTime().FrameCount() == 0 || state.startedAt > now) {
        state.startedAt = now;
    }
    if (now - state.startedAt > state.settings.timeoutSeconds) {
        state.status = ScenarioStatus::ScriptError;
        state.message = fmt::format("the scenario was still running after {:.0f} s",
                                    state.settings.timeoutSeconds);
        Close();
        return state.status;
    }
    const ScenarioStatus status = Resume(state);
    if (status != ScenarioStatus::Running) {
        Close();
    }
    return status;
}

ScenarioStatus ScenarioRunner::Resume(State& state) {
    state.instructions = 0;
    int results = 0;
    if (state.stuckLine.empty()) {
        state.stuckLine = fmt::format(
            "Scenario {} script error: one step of it ran {:g} s without waiting (a pattern "
            "that never ends?); the game is stopped",
            state.name, state.settings.stuckStepSeconds);
    }
    state.watch.Start(state.settings.stuckStepSeconds, state.stuckLine);
    const int outcome = lua_resume(state.thread, state.lua, 0, &results);
    state.watch.Stop();
    if (state.stuck) {
        // Stopped at the instruction limit, whatever the script caught: it never runs again.
        state.status = ScenarioStatus::ScriptError;
        return state.status;
    }
    if (outcome == LUA_YIELD && state.status != ScenarioStatus::Running) {
        // A failed expectation the script caught, then a stop at the instruction limit after
        // it: the failure is the outcome.
        return state.status;
    }
    if (outcome == LUA_YIELD) {
        lua_pop(state.thread, results);
        return state.status;
    }
    if (outcome == LUA_OK) {
        // A failure caught by the script's own pcall still fails the run.
        if (state.status == ScenarioStatus::Running) {
            state.status = ScenarioStatus::Passed;
        }
        return state.status;
    }
    if (lua_touserdata(state.thread, -1) == FailureMarker() ||
        state.status == ScenarioStatus::Failed) {
        state.status = ScenarioStatus::Failed;
        return state.status;
    }
    state.status = ScenarioStatus::ScriptError;
    const char* error = lua_tostring(state.thread, -1);
    state.message = error != nullptr ? error : "the scenario raised an error that is not a text";
    // The error may be the memory running out: the trace gets room of its own, and is made in
    // protected mode so that nothing here can bring the game down.
    state.settings.memoryLimitBytes += kRoomAfterTheEnd;
    lua_pushcfunction(state.lua, PushTrace);
    lua_pushlightuserdata(state.lua, state.thread);
    if (lua_pcall(state.lua, 1, 1, 0) == LUA_OK) {
        if (const char* trace = lua_tostring(state.lua, -1)) {
            engine::Log::Infof("Scenario: {}", trace);
        }
    }
    lua_pop(state.lua, 1);
    return state.status;
}

ScenarioStatus ScenarioRunner::Status() const {
    return state_->status;
}

const std::string& ScenarioRunner::Message() const {
    return state_->message;
}

int ScenarioRunner::ExpectationsMet() const {
    return state_->met;
}

// The flag may outlive the script, so a finished run reports false whatever it holds.
bool ScenarioRunner::FastForwarding() const {
    return state_->fastForward && state_->status == ScenarioStatus::Running;
}

}  // namespace script
