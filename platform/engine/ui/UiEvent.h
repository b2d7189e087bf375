#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/log/Log.h"
#include "platform/engine/core/Object.h"

namespace engine {

// The listeners of a widget's event (a button's click, a slider's or a toggle's new value),
// in two lists kept apart:
//   - scene listeners, bound by the scene's builder as the designers wired the widget;
//   - code listeners, added by components at run time.
// RemoveAllListeners drops only the code listeners, so a screen that takes over a shared
// button (the ad confirmation panel's yes button) replaces what code added before and keeps
// what the scene wired.
//
// Invoke calls the scene listeners and then the code listeners, each list in the order
// added, over a snapshot taken when it starts: listeners added or removed by a listener take
// effect from the next invoke. A listener bound to an engine object (a component's member
// function, or a closure given an owner) is skipped from the moment that object is marked for
// destruction, and dropped once it is gone. A listener that throws is logged in one line and
// the others still run.
template <typename... Args>
class UiEvent {
public:
    using Function = std::function<void(Args...)>;

    // Identity of a code listener, for removing that one alone.
    struct Token {
        std::uint64_t id = 0;
        constexpr bool operator==(const Token&) const = default;
    };

    // ----- bound in the scene -----
    void AddSceneListener(Function call) { Add(true, {}, std::move(call)); }
    template <typename T>
    void AddSceneListener(T& target, void (T::*method)(Args...)) {
        Add(true, LivenessOf(target), Bind(target, method));
    }
    // An operation with a fixed argument, as the designers bind a level button to
    // LoadLevel(7): only for events that carry no value of their own.
    template <typename T, typename Parameter>
    requires(sizeof...(Args) == 0) void AddSceneListener(T& target, void (T::*method)(Parameter),
                                                         std::type_identity_t<Parameter> argument) {
        Add(true, LivenessOf(target), BindArgument(target, method, std::move(argument)));
    }

    // ----- added by code -----
    Token AddListener(Function call) { return Add(false, {}, std::move(call)); }
    // The closure is dropped once `owner` is gone, so a listener that captures its
    // component never runs after that component was destroyed.
    Token AddListener(const Object& owner, Function call) {
        return Add(false, owner.GetHandle(), std::move(call));
    }
    template <typename T>
    Token AddListener(T& target, void (T::*method)(Args...)) {
        return Add(false, LivenessOf(target), Bind(target, method));
    }
    // As the gun shop binds button i to GunsSelection(i).
    template <typename T, typename Parameter>
    requires(sizeof...(Args) == 0) Token AddListener(T& target, void (T::*method)(Parameter),
                                                     std::type_identity_t<Parameter> argument) {
        return Add(false, LivenessOf(target), BindArgument(target, method, std::move(argument)));
    }
    // Removes one code listener; a token already removed does nothing.
    void RemoveListener(Token token) {
        std::erase_if(listeners_, [&](const Listener& l) { return !l.scene && l.token == token; });
    }
    // Removes every code listener; the scene listeners stay.
    void RemoveAllListeners() {
        std::erase_if(listeners_, [](const Listener& l) { return !l.scene; });
    }

    std::size_t SceneListenerCount() const { return CountWhere(true); }
    // Code listeners.
    std::size_t ListenerCount() const { return CountWhere(false); }

    void Invoke(Args... args) {
        if (listeners_.empty()) {
            return;
        }
        const std::vector<Listener> snapshot = listeners_;
        bool sawDead = false;
        for (const bool sceneList : {true, false}) {
            for (const Listener& listener : snapshot) {
                if (listener.scene != sceneList) {
                    continue;
                }
                if (!listener.IsAlive()) {
                    sawDead = true;
                    continue;
                }
                if (!listener.IsBeingDestroyed()) {
                    Call(listener, args...);
                }
            }
        }
        if (sawDead) {
            std::erase_if(listeners_, [](const Listener& l) { return !l.IsAlive(); });
        }
    }

private:
    struct Listener {
        bool scene = false;
        Token token;
        Handle liveness;  // set when bound to an engine object
        Function call;

        bool IsAlive() const {
            return liveness.IsNull() || ObjectRegistry::Resolve(liveness) != nullptr;
        }
        // Marked for destruction this frame: it takes no more part, as for its other hooks.
        bool IsBeingDestroyed() const {
            const Object* object = ObjectRegistry::Resolve(liveness);
            return object != nullptr && object->IsBeingDestroyed();
        }
    };

    template <typename T>
    static Handle LivenessOf(const T& target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return target.GetHandle();
        } else {
            return {};
        }
    }
    template <typename T>
    static Function Bind(T& target, void (T::*method)(Args...)) {
        T* self = &target;
        return [self, method](Args... args) { (self->*method)(args...); };
    }
    template <typename T, typename Parameter>
    static Function BindArgument(T& target, void (T::*method)(Parameter),
                                 std::decay_t<Parameter> argument) {
        T* self = &target;
        return [self, method, argument = std::move(argument)] { (self->*method)(argument); };
    }

    Token Add(bool scene, Handle liveness, Function call) {
        const Token token{scene ? 0 : ++nextToken_};
        if (call) {
            listeners_.push_back({scene, token, liveness, std::move(call)});
        }
        return token;
    }

    std::size_t CountWhere(bool scene) const {
        std::size_t count = 0;
        for (const Listener& listener : listeners_) {
            count += listener.scene == scene ? 1 : 0;
        }
        return count;
    }

    static void Call(const Listener& listener, Args... args) {
        try {
            listener.call(args...);
        } catch (const std::exception& error) {
            Log::Errorf("An interface listener failed: {}", error.what());
        }
    }

    std::vector<Listener> listeners_;
    std::uint64_t nextToken_ = 0;
};

}  // namespace engine
