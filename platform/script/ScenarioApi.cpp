// The functions a scenario calls. Every function that waits yields the scenario's coroutine
// with a continuation: the runner resumes it once per frame, and the continuation decides
// whether the wait is over. See ScenarioState.h for why C++ objects live in inner blocks.

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ScreenAudit.h"
#include "platform/script/ScenarioState.h"
#include "platform/script/TranscriptRecorder.h"

namespace script {
namespace {

constexpr int kTapFinger = 1;
constexpr int kDragFinger = 2;
constexpr int kFirstHeldFinger = 3;
constexpr int kLastFinger = 9;
constexpr double kLongestWaitSeconds = 24.0 * 3600.0;

int failureMarker = 0;

using State = ScenarioRunner::State;

double Now(lua_State* lua) {
    return StateOf(lua).engine.GetTime().RealTime();
}

// Pushes "file:line: " of the nearest line of the script up the stack (a function such as
// expect may be called through pcall, which has no line).
void PushWhere(lua_State* lua) {
    lua_Debug where;
    for (int level = 1; lua_getstack(lua, level, &where) != 0; ++level) {
        lua_getinfo(lua, "Sl", &where);
        if (where.currentline > 0) {
            lua_pushfstring(lua, "%s:%d: ", where.short_src, where.currentline);
            return;
        }
    }
    lua_pushliteral(lua, "");
}

// Ends the run as a failed expectation: the script's file and line, then State::scratch.
int Fail(lua_State* lua) {
    State& state = StateOf(lua);
    PushWhere(lua);
    if (state.status == ScenarioStatus::Running) {
        state.status = ScenarioStatus::Failed;
        state.message = lua_tostring(lua, -1);
        state.message += state.scratch;
    }
    lua_pop(lua, 1);
    lua_pushlightuserdata(lua, FailureMarker());
    return lua_error(lua);
}

// Ends the run as a script error with State::scratch (Lua adds the file and line).
int ScriptError(lua_State* lua) {
    return luaL_error(lua, "%s", StateOf(lua).scratch.c_str());
}

void Feed(State& state, const InputEvent& input) {
    state.feed.Feed(input);
}

// A seconds argument: present, finite, not negative, at most a day.
double SecondsArg(lua_State* lua, int index, double fallback) {
    const double seconds = luaL_optnumber(lua, index, fallback);
    luaL_argcheck(lua, std::isfinite(seconds) && seconds >= 0.0 && seconds <= kLongestWaitSeconds,
                  index, "seconds from 0 to a day");
    return seconds;
}

// A path, a key or a file name: a text without NUL bytes, which would cut it short in C++
// and name something else than the script wrote.
const char* PlainTextArg(lua_State* lua, int index) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(lua, index, &length);
    luaL_argcheck(lua, std::char_traits<char>::length(text) == length, index,
                  "a text with no NUL byte in it");
    return text;
}

// A place on the screen: an object path (the centre of that widget, which a tap must reach)
// or a table {x, y} in pixels from the bottom left. False with the reason in scratch.
bool PointArg(lua_State* lua, int index, const char* function, engine::Vector2& point) {
    State& state = StateOf(lua);
    if (lua_type(lua, index) == LUA_TTABLE) {
        lua_geti(lua, index, 1);
        lua_geti(lua, index, 2);
        int xOk = 0;
        int yOk = 0;
        const double x = lua_tonumberx(lua, -2, &xOk);
        const double y = lua_tonumberx(lua, -1, &yOk);
        lua_pop(lua, 2);
        luaL_argcheck(lua, xOk && yOk && std::isfinite(x) && std::isfinite(y), index,
                      "a point is {x, y} in pixels");
        point = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }
    const char* path = PlainTextArg(lua, index);
    {
        const auto where = state.world.TapPoint(path);
        if (const auto* at = std::get_if<engine::Vector2>(&where)) {
            point = *at;
            return true;
        }
        state.scratch = fmt::format("{}: {}", function, std::get<std::string>(where));
    }
    return false;
}

// "Boot", 42, true, nil: how a value reads in a failure line.
std::string Describe(lua_State* lua, int index) {
    switch (lua_type(lua, index)) {
        case LUA_TNIL:
        case LUA_TNONE:
            return "nil";
        case LUA_TBOOLEAN:
            return lua_toboolean(lua, index) ? "true" : "false";
        case LUA_TNUMBER:
            if (lua_isinteger(lua, index)) {
                return fmt::format("{}", lua_tointeger(lua, index));
            }
            return fmt::format("{}", lua_tonumber(lua, index));
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(lua, index, &length);
            return fmt::format("\"{}\"", std::string_view(text, length));
        }
        default:
            return luaL_typename(lua, index);
    }
}

bool Same(lua_State* lua, int a, int b) {
    if (lua_type(lua, a) == LUA_TNUMBER && lua_type(lua, b) == LUA_TNUMBER) {
        const double x = lua_tonumber(lua, a);
        const double y = lua_tonumber(lua, b);
        // Stored floats are 32-bit: 0.7 read back is 0.699999988.
        return std::fabs(x - y) <= 1e-6 * std::fmax(1.0, std::fmax(std::fabs(x), std::fabs(y)));
    }
    return lua_rawequal(lua, a, b) != 0;
}

// ----- waiting -----

int WaitK(lua_State* lua, int /*status*/, lua_KContext /*context*/) {
    if (Now(lua) >= lua_tonumber(lua, 1)) {
        return 0;
    }
    return lua_yieldk(lua, 0, 0, WaitK);
}

// wait(seconds): real seconds, which go on while the game is paused.
int Wait(lua_State* lua) {
    const double seconds = SecondsArg(lua, 1, 0.0);
    lua_settop(lua, 0);
    lua_pushnumber(lua, Now(lua) + seconds - 1e-9);
    return lua_yieldk(lua, 0, 0, WaitK);
}

int WaitFramesK(lua_State* lua, int /*status*/, lua_KContext target) {
    if (StateOf(lua).engine.GetTime().FrameCount() >= static_cast<std::uint64_t>(target)) {
        return 0;
    }
    return lua_yieldk(lua, 0, target, WaitFramesK);
}

int WaitFrames(lua_State* lua) {
    const lua_Integer frames = luaL_optinteger(lua, 1, 1);
    luaL_argcheck(lua, frames >= 1 && frames <= 10'000'000, 1, "frames from 1 to 10,000,000");
    const auto target = static_cast<lua_KContext>(StateOf(lua).engine.GetTime().FrameCount()) +
                        static_cast<lua_KContext>(frames);
    lua_settop(lua, 0);
    return lua_yieldk(lua, 0, target, WaitFramesK);
}

// Stack: condition, timeout, deadline.
int WaitUntilK(lua_State* lua, int /*status*/, lua_KContext /*context*/) {
    lua_pushvalue(lua, 1);
    lua_call(lua, 0, 1);  // a condition that waits is an error: it must only look
    const bool met = lua_toboolean(lua, -1) != 0;
    lua_pop(lua, 1);
    if (met) {
        return 0;
    }
    if (Now(lua) >= lua_tonumber(lua, 3)) {
        StateOf(lua).scratch = fmt::format("wait_until: the condition was not met within {} s",
                                           lua_tonumber(lua, 2));
        return Fail(lua);
    }
    return lua_yieldk(lua, 0, 0, WaitUntilK);
}

// wait_until(condition, timeout = 10): waits, frame by frame, until condition() is true; a
// timeout fails the scenario at this line.
int WaitUntil(lua_State* lua) {
    luaL_checktype(lua, 1, LUA_TFUNCTION);
    const double timeout = SecondsArg(lua, 2, 10.0);
    lua_settop(lua, 1);
    lua_pushnumber(lua, timeout);
    lua_pushnumber(lua, Now(lua) + timeout - 1e-9);
    return WaitUntilK(lua, LUA_OK, 0);
}

// ----- fingers and keys -----

void FeedPointer(State& state, InputEvent::Kind kind, int finger, engine::Vector2 at) {
    InputEvent input;
    input.kind = kind;
    input.finger = finger;
    input.at = at;
    Feed(state, input);
}

engine::Vector2 PointOnStack(lua_State* lua, int index) {
    return {static_cast<float>(lua_tonumber(lua, index)),
            static_cast<float>(lua_tonumber(lua, index + 1))};
}

// Stack: x, y. Stage 1: the finger is down; stage 2: it is up again.
int TapK(lua_State* lua, int /*status*/, lua_KContext stage) {
    if (stage == 1) {
        FeedPointer(StateOf(lua), InputEvent::Kind::PointerUp, kTapFinger, PointOnStack(lua, 1));
        return lua_yieldk(lua, 0, 2, TapK);
    }
    return 0;
}

// tap(path or {x, y}): a finger presses the widget's centre and lets go a frame later.
int Tap(lua_State* lua) {
    engine::Vector2 at;
    if (!PointArg(lua, 1, "tap", at)) {
        return Fail(lua);
    }
    State& state = StateOf(lua);
    if (lua_type(lua, 1) == LUA_TSTRING && state.feed.Recorder() != nullptr) {
        state.feed.Recorder()->Tap(lua_tostring(lua, 1), at);
    }
    FeedPointer(state, InputEvent::Kind::PointerDown, kTapFinger, at);
    lua_settop(lua, 0);
    lua_pushnumber(lua, at.x);
    lua_pushnumber(lua, at.y);
    return lua_yieldk(lua, 0, 1, TapK);
}

// Stack: from x, y, to x, y, start, seconds. Stage 1: moving; stage 2: let go.
int DragK(lua_State* lua, int /*status*/, lua_KContext stage) {
    if (stage == 2) {
        return 0;
    }
    State& state = StateOf(lua);
    const engine::Vector2 from = PointOnStack(lua, 1);
    const engine::Vector2 to = PointOnStack(lua, 3);
    const double seconds = lua_tonumber(lua, 6);
    const double done = seconds > 0.0 ? (Now(lua) - lua_tonumber(lua, 5)) / seconds : 1.0;
    if (done < 1.0) {
        const auto t = static_cast<float>(done);
        FeedPointer(state, InputEvent::Kind::PointerMove, kDragFinger, from + (to - from) * t);
        return lua_yieldk(lua, 0, 1, DragK);
    }
    FeedPointer(state, InputEvent::Kind::PointerMove, kDragFinger, to);
    FeedPointer(state, InputEvent::Kind::PointerUp, kDragFinger, to);
    return lua_yieldk(lua, 0, 2, DragK);
}

// drag(from, to, seconds = 0.3): a finger presses at `from`, slides to `to` over that time,
// and lets go there. Places are paths or {x, y}.
int Drag(lua_State* lua) {
    engine::Vector2 from;
    engine::Vector2 to;
    if (!PointArg(lua, 1, "drag", from) || !PointArg(lua, 2, "drag", to)) {
        return Fail(lua);
    }
    const double seconds = SecondsArg(lua, 3, 0.3);
    FeedPointer(StateOf(lua), InputEvent::Kind::PointerDown, kDragFinger, from);
    lua_settop(lua, 0);
    lua_pushnumber(lua, from.x);
    lua_pushnumber(lua, from.y);
    lua_pushnumber(lua, to.x);
    lua_pushnumber(lua, to.y);
    lua_pushnumber(lua, Now(lua));
    lua_pushnumber(lua, seconds);
    return lua_yieldk(lua, 0, 1, DragK);
}

int ReturnFingerK(lua_State* lua, int /*status*/, lua_KContext finger) {
    lua_pushinteger(lua, static_cast<lua_Integer>(finger));
    return 1;
}

// hold(place [, finger]): a finger presses there and stays down; returns the finger for
// release(). Fingers 3 to 9 are the script's to hold.
int Hold(lua_State* lua) {
    engine::Vector2 at;
    if (!PointArg(lua, 1, "hold", at)) {
        return Fail(lua);
    }
    State& state = StateOf(lua);
    auto& input = state.engine.Service<engine::Input>();
    lua_Integer finger = luaL_optinteger(lua, 2, 0);
    if (finger == 0) {
        for (finger = kFirstHeldFinger; finger <= kLastFinger; ++finger) {
            if (!input.PointerHeld(static_cast<int>(finger))) {
                break;
            }
        }
    }
    luaL_argcheck(lua, finger >= kFirstHeldFinger && finger <= kLastFinger, 2,
                  "a finger from 3 to 9 that is not held");
    FeedPointer(state, InputEvent::Kind::PointerDown, static_cast<int>(finger), at);
    lua_settop(lua, 0);
    return lua_yieldk(lua, 0, static_cast<lua_KContext>(finger), ReturnFingerK);
}

int FrameK(lua_State* /*lua*/, int /*status*/, lua_KContext /*context*/) {
    return 0;
}

// release(finger [, place]): that finger lets go where it is (or at `place`).
int Release(lua_State* lua) {
    const lua_Integer finger = luaL_checkinteger(lua, 1);
    luaL_argcheck(lua, finger >= kFirstHeldFinger && finger <= kLastFinger, 1,
                  "a finger from 3 to 9");
    State& state = StateOf(lua);
    engine::Vector2 at = state.engine.Service<engine::Input>().PointerPosition(static_cast<int>(finger));
    if (!lua_isnoneornil(lua, 2) && !PointArg(lua, 2, "release", at)) {
        return Fail(lua);
    }
    FeedPointer(state, InputEvent::Kind::PointerUp, static_cast<int>(finger), at);
    return lua_yieldk(lua, 0, 0, FrameK);
}

// slide(finger, place): a held finger moves there, and the game sees it in the next frame
// (a thumb pushing the move stick while a picture is taken).
int Slide(lua_State* lua) {
    const lua_Integer finger = luaL_checkinteger(lua, 1);
    luaL_argcheck(lua, finger >= kFirstHeldFinger && finger <= kLastFinger, 1,
                  "a finger from 3 to 9");
    State& state = StateOf(lua);
    luaL_argcheck(lua, state.engine.Service<engine::Input>().PointerHeld(static_cast<int>(finger)), 1,
                  "a finger that is held");
    engine::Vector2 at;
    if (!PointArg(lua, 2, "slide", at)) {
        return Fail(lua);
    }
    FeedPointer(state, InputEvent::Kind::PointerMove, static_cast<int>(finger), at);
    return lua_yieldk(lua, 0, 0, FrameK);
}

// A yield leaves the C function by a long jump that runs no destructor: every event is made
// and gone inside these helpers, so nothing with a destructor is alive when a function yields.
void FeedKey(State& state, InputEvent::Kind kind, engine::KeyCode key) {
    InputEvent input;
    input.kind = kind;
    input.key = key;
    Feed(state, input);
}

// Stack: key code, release time. Stage 1: held; stage 2: let go.
int KeyK(lua_State* lua, int /*status*/, lua_KContext stage) {
    if (stage == 2) {
        return 0;
    }
    if (Now(lua) < lua_tonumber(lua, 2)) {
        return lua_yieldk(lua, 0, 1, KeyK);
    }
    FeedKey(StateOf(lua), InputEvent::Kind::KeyUp, static_cast<engine::KeyCode>(lua_tointeger(lua, 1)));
    return lua_yieldk(lua, 0, 2, KeyK);
}

// key(name [, seconds]): presses a key ("Escape" is a phone's back button, "Y", "Alpha1")
// and lets go after that long (the next frame by default).
int Key(lua_State* lua) {
    const char* name = luaL_checkstring(lua, 1);
    const auto key = engine::ParseKeyCode(name);
    if (!key || *key == engine::KeyCode::None) {
        return luaL_error(lua, "key: there is no key named \"%s\"", name);
    }
    const double seconds = SecondsArg(lua, 2, 0.0);
    FeedKey(StateOf(lua), InputEvent::Kind::KeyDown, *key);
    lua_settop(lua, 0);
    lua_pushinteger(lua, static_cast<lua_Integer>(*key));
    lua_pushnumber(lua, Now(lua) + seconds - 1e-9);
    return lua_yieldk(lua, 0, 1, KeyK);
}

// ----- looking -----

int SceneName(lua_State* lua) {
    State& state = StateOf(lua);
    state.scratch = state.world.SceneName();
    lua_pushlstring(lua, state.scratch.data(), state.scratch.size());
    return 1;
}

int Text(lua_State* lua) {
    const char* path = PlainTextArg(lua, 1);
    State& state = StateOf(lua);
    bool shown = false;
    {
        const auto text = state.world.Text(path);
        shown = text.has_value();
        state.scratch = text.value_or("");
    }
    if (!shown) {
        lua_pushnil(lua);
    } else {
        lua_pushlstring(lua, state.scratch.data(), state.scratch.size());
    }
    return 1;
}

int Visible(lua_State* lua) {
    const char* path = PlainTextArg(lua, 1);
    lua_pushboolean(lua, StateOf(lua).world.Visible(path) ? 1 : 0);
    return 1;
}

int Pref(lua_State* lua) {
    const char* key = PlainTextArg(lua, 1);
    State& state = StateOf(lua);
    int type = -1;
    lua_Integer integer = 0;
    double number = 0.0;
    {
        const auto value = state.world.Pref(key);
        if (value) {
            type = static_cast<int>(value->index());
            if (const auto* i = std::get_if<std::int32_t>(&*value)) {
                integer = *i;
            } else if (const auto* f = std::get_if<float>(&*value)) {
                number = static_cast<double>(*f);
            } else {
                state.scratch = std::get<std::string>(*value);
            }
        }
    }
    switch (type) {
        case 0:
            lua_pushinteger(lua, integer);
            break;
        case 1:
            lua_pushnumber(lua, number);
            break;
        case 2:
            lua_pushlstring(lua, state.scratch.data(), state.scratch.size());
            break;
        default:
            lua_pushnil(lua);
    }
    return 1;
}

int ScreenSize(lua_State* lua) {
    const engine::Vector2 size = StateOf(lua).world.ScreenSize();
    lua_pushinteger(lua, static_cast<lua_Integer>(size.x));
    lua_pushinteger(lua, static_cast<lua_Integer>(size.y));
    return 2;
}

// expect(condition [, what]): the condition must be true (anything but false and nil).
// expect(actual, expected [, what]): actual must equal expected (numbers to 32-bit float
// precision). A true or false condition followed by a text is the first form: comparing a
// boolean with a text is never what a scenario means.
// Either fails the scenario at this line with what was expected and what was found.
int Expect(lua_State* lua) {
    const int arguments = lua_gettop(lua);
    if (arguments == 0) {
        return luaL_error(lua, "expect: nothing to check");
    }
    State& state = StateOf(lua);
    const bool condition =
        arguments == 1 || (arguments == 2 && lua_type(lua, 1) == LUA_TBOOLEAN &&
                           lua_type(lua, 2) == LUA_TSTRING) ||
        lua_type(lua, 1) == LUA_TNONE;
    const int whatIndex = condition ? 2 : 3;
    const bool met = condition ? lua_toboolean(lua, 1) != 0 : Same(lua, 1, 2);
    if (met) {
        ++state.met;
        return 0;
    }
    {
        const std::string what = lua_type(lua, whatIndex) == LUA_TSTRING
                                     ? std::string(lua_tostring(lua, whatIndex)) + ": "
                                     : "";
        const std::string expected = condition ? "a true value" : Describe(lua, 2);
        state.scratch = fmt::format("{}expected {}, got {}", what, expected, Describe(lua, 1));
    }
    return Fail(lua);
}

// ----- the world around the game -----

// set_clock("2026-12-24T09:00:00"): the local date and time the game reads from now on.
int SetClock(lua_State* lua) {
    const char* local = PlainTextArg(lua, 1);
    State& state = StateOf(lua);
    bool refused = false;
    {
        InputEvent input;
        input.kind = InputEvent::Kind::SetClock;
        input.clock = local;
        if (const auto error = state.feed.Feed(input)) {
            state.scratch = "set_clock: " + *error;
            refused = true;
        }
    }
    return refused ? ScriptError(lua) : 0;
}

// A file name under the output folder: relative, no "..", letters, digits and - _ . / only,
// ending in .png.
bool IsSafePictureName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || !name.ends_with(".png")) {
        return false;
    }
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '/';
        if (!plain) {
            return false;
        }
    }
    for (const auto& part : std::filesystem::path(name)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// screenshot(file): a picture of the window in the output folder; a headless run has none and
// says so in the log.
int Screenshot(lua_State* lua) {
    const char* name = PlainTextArg(lua, 1);
    State& state = StateOf(lua);
    bool refused = false;
    {
        if (!IsSafePictureName(name)) {
            state.scratch = fmt::format(
                "screenshot: \"{}\" is not a .png file name inside the output folder", name);
            refused = true;
        } else if (!state.settings.screenshot) {
            engine::Log::Infof("Scenario: screenshot(\"{}\") skipped: a headless run has no window",
                               name);
        } else if (state.fastForward = false;
                   !state.settings.screenshot(state.settings.outputDirectory / name)) {
            engine::Log::Infof("Scenario: screenshot(\"{}\") could not be saved", name);
        }
    }
    return refused ? ScriptError(lua) : 0;
}

// fast_forward(on): in the window, the frames after this are played unseen, each a 60th of a
// second of game time, as fast as the machine goes, until fast_forward(false) or a
// screenshot(). A headless run plays every frame that way already.
int FastForward(lua_State* lua) {
    luaL_checktype(lua, 1, LUA_TBOOLEAN);
    StateOf(lua).fastForward = lua_toboolean(lua, 1) != 0;
    return 0;
}

// check_screen(): the screen as laid out now has nothing a player would notice first: no text
// overflowing its rectangle or below the smallest size, no widget off screen, no control inside
// the safe margins or below a touch target, no picture name nobody made. Each finding is a log
// line; any fails the scenario at this line, the first of them in the message.
int CheckScreen(lua_State* lua) {
    State& state = StateOf(lua);
    {
        const std::vector<std::string> findings =
            engine::render::ScreenAudit::Interface(state.engine);
        if (findings.empty()) {
            ++state.met;
            return 0;
        }
        for (const std::string& finding : findings) {
            engine::Log::Infof("Scenario: check_screen: {}", finding);
        }
        state.scratch = fmt::format("check_screen: {} finding{}, the first: {}", findings.size(),
                                    findings.size() == 1 ? "" : "s", findings.front());
    }
    return Fail(lua);
}

// screen_findings(): the same findings as a list of texts, for a script that reports them its
// own way. They wait in the state while Lua copies them: running out of memory on the way
// leaves nothing behind.
int ScreenFindings(lua_State* lua) {
    State& state = StateOf(lua);
    state.findings = engine::render::ScreenAudit::Interface(state.engine);
    lua_createtable(lua, static_cast<int>(state.findings.size()), 0);
    for (std::size_t i = 0; i < state.findings.size(); ++i) {
        lua_pushlstring(lua, state.findings[i].data(), state.findings[i].size());
        lua_rawseti(lua, -2, static_cast<lua_Integer>(i + 1));
    }
    state.findings.clear();
    return 1;
}

// The camera view_from() places: drawn after every other camera, over the whole screen.
constexpr const char* kScenarioView = "ScenarioView";
constexpr float kScenarioViewDepth = 1000.0f;

engine::render::Camera* ScenarioView(engine::Engine& engine) {
    for (engine::render::Camera* camera : engine.FindObjectsOfType<engine::render::Camera>()) {
        if (camera->GetSceneObject().Name() == kScenarioView) {
            return camera;
        }
    }
    return nullptr;
}

// view_from(x, y, z, pitch, yaw): the world is seen from that point (metres), turned `pitch`
// degrees down and `yaw` degrees round from looking along +z, without the interface (its own
// camera draws over everything); view_from() gives the screen back to the game's cameras. The
// view belongs to the scene of now and goes with it.
int ViewFrom(lua_State* lua) {
    State& state = StateOf(lua);
    engine::render::Camera* view = ScenarioView(state.engine);
    if (lua_gettop(lua) == 0) {
        if (view != nullptr) {
            state.engine.Destroy(view->GetSceneObject());
        }
        return 0;
    }
    const auto number = [lua](int i) { return static_cast<float>(luaL_checknumber(lua, i)); };
    const engine::Vector3 at{number(1), number(2), number(3)};
    const float pitch = number(4);
    const float yaw = number(5);
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) || !std::isfinite(pitch) ||
        !std::isfinite(yaw)) {
        state.scratch = "view_from: every number must be finite";
        return ScriptError(lua);
    }
    if (view == nullptr) {
        view = &state.engine.CreateObject(kScenarioView).AddComponent<engine::render::Camera>(
            [](engine::render::Camera& camera) {
                camera.depth = kScenarioViewDepth;
                camera.farClipPlane = 1000.0f;
            });
    }
    engine::Transform& t = view->GetSceneObject().GetTransform();
    t.SetPosition(at);
    t.SetRotation(engine::Quaternion::Euler(pitch, yaw, 0.0f));
    return 0;
}

// log(...): one line in the game's log, the values joined by spaces; a notice, so the one who
// runs the scenario reads it on the terminal too.
int LogLine(lua_State* lua) {
    const int count = lua_gettop(lua);
    luaL_Buffer buffer;
    luaL_buffinit(lua, &buffer);
    luaL_addstring(&buffer, "Scenario: ");
    for (int i = 1; i <= count; ++i) {
        if (i > 1) {
            luaL_addchar(&buffer, ' ');
        }
        luaL_tolstring(lua, i, nullptr);
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    std::size_t length = 0;
    const char* line = lua_tolstring(lua, -1, &length);
    engine::Log::Notice(std::string_view(line, length));
    return 0;
}

constexpr luaL_Reg kFunctions[] = {
    {"tap", Tap},
    {"drag", Drag},
    {"hold", Hold},
    {"release", Release},
    {"slide", Slide},
    {"key", Key},
    {"wait", Wait},
    {"wait_frames", WaitFrames},
    {"wait_until", WaitUntil},
    {"scene", SceneName},
    {"text", Text},
    {"visible", Visible},
    {"pref", Pref},
    {"screen_size", ScreenSize},
    {"expect", Expect},
    {"set_clock", SetClock},
    {"screenshot", Screenshot},
    {"check_screen", CheckScreen},
    {"fast_forward", FastForward},
    {"view_from", ViewFrom},
    {"screen_findings", ScreenFindings},
    {"log", LogLine},
    {"print", LogLine},
    {nullptr, nullptr},
};

}  // namespace

void* FailureMarker() {
    return &failureMarker;
}

void RegisterScenarioApi(lua_State* lua) {
    lua_pushglobaltable(lua);
    luaL_setfuncs(lua, kFunctions, 0);
    lua_pop(lua, 1);
}

}  // namespace script
