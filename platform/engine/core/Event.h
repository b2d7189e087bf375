#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/core/Object.h"

namespace engine {

// A multicast event. Handlers are removed by identity: the same object bound to the same
// member function compares equal however often it is bound, so a component can add its
// handler in OnEnable and remove it in OnDisable. Adding twice calls it twice; removing
// drops the most recent matching one. A raise runs over a snapshot of the handlers taken
// when it starts, so handlers added or removed by a handler take effect from the next
// raise. Handlers on engine objects that have been destroyed are skipped and dropped.
template <typename... Args>
class Event {
public:
    using Function = void (*)(Args...);

    // Identity of a handler added as a plain closure, for removing it later.
    struct Token {
        std::uint64_t id = 0;
        constexpr bool operator==(const Token&) const = default;
    };

    template <typename T>
    void Add(T* target, void (T::*method)(Args...)) {
        handlers_.push_back(MakeMember(target, method));
    }
    template <typename T>
    void Remove(T* target, void (T::*method)(Args...)) {
        RemoveLast(MakeMember(target, method).key);
    }

    void Add(Function function) { handlers_.push_back(MakeFunction(function)); }
    void Remove(Function function) { RemoveLast(MakeFunction(function).key); }

    // A closure has no identity of its own; keep the token to remove it.
    Token AddClosure(std::function<void(Args...)> closure) {
        Handler handler;
        handler.key.token = ++nextToken_;
        handler.call = std::move(closure);
        handlers_.push_back(std::move(handler));
        return Token{nextToken_};
    }
    void Remove(Token token) {
        Key key;
        key.token = token.id;
        RemoveLast(key);
    }

    // Calls every handler present when the raise starts, in the order they were added.
    void Raise(Args... args) {
        if (handlers_.empty()) {
            return;
        }
        const std::vector<Handler> snapshot = handlers_;
        bool sawDead = false;
        for (const Handler& handler : snapshot) {
            if (!handler.IsAlive()) {
                sawDead = true;
                continue;
            }
            handler.call(args...);
        }
        if (sawDead) {
            std::erase_if(handlers_, [](const Handler& h) { return !h.IsAlive(); });
        }
    }

    std::size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }
    void Clear() { handlers_.clear(); }

    template <typename T>
    bool Contains(T* target, void (T::*method)(Args...)) const {
        const Key key = MakeMember(target, method).key;
        for (const Handler& handler : handlers_) {
            if (handler.key == key) {
                return true;
            }
        }
        return false;
    }

private:
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

    struct Key {
        const void* target = nullptr;
        const void* type = nullptr;
        std::array<unsigned char, kMethodBytes> method{};
        std::uint64_t token = 0;
        bool operator==(const Key&) const = default;
    };

    struct Handler {
        Key key;
        std::function<void(Args...)> call;
        Handle liveness;  // set when the target is an engine object

        bool IsAlive() const {
            return liveness.IsNull() || ObjectRegistry::Resolve(liveness) != nullptr;
        }
    };

    template <typename T>
    static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }

    template <typename T>
    static Handler MakeMember(T* target, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= kMethodBytes, "member function pointer too large");
        Handler handler;
        handler.key.target = target;
        handler.key.type = TypeTag<T>();
        std::memcpy(handler.key.method.data(), &method, sizeof(method));
        handler.call = [target, method](Args... args) { (target->*method)(args...); };
        if constexpr (std::is_base_of_v<Object, T>) {
            handler.liveness = target->GetHandle();
        }
        return handler;
    }

    static Handler MakeFunction(Function function) {
        Handler handler;
        handler.key.type = TypeTag<Function>();
        std::memcpy(handler.key.method.data(), &function, sizeof(function));
        handler.call = function;
        return handler;
    }

    void RemoveLast(const Key& key) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->key == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Handler> handlers_;
    std::uint64_t nextToken_ = 0;
};

}  // namespace engine
