/*
 * Checks how an event stores, calls and drops its handlers. Handlers are member functions, free
 * functions or closures; the first two are removed by naming them again, a closure by the token it
 * was given. Each test counts calls on the receiving side, so it sees what a raise really reached.
 * The last one adds an engine, because a component's handler has to stop counting once the
 * component is freed.
 */
#include "platform/engine/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/Engine.h"

namespace {

using engine::Event;

struct Listener {
    std::vector<bool> seen;
    void OnShot(bool value) { seen.push_back(value); }
    void Other(bool) {}
};

TEST(EventTest, MemberHandlersAreRemovedByIdentity) {
    Event<bool> event;
    Listener a;
    Listener b;
    event.Add(&a, &Listener::OnShot);
    event.Add(&b, &Listener::OnShot);
    // Object and method must both match, so this leaves the handler of a in place.
    event.Remove(&a, &Listener::Other);  // another method: no match
    event.Remove(&a, &Listener::OnShot);
    event.Raise(true);
    EXPECT_TRUE(a.seen.empty());
    EXPECT_EQ(b.seen, std::vector<bool>{true});
    EXPECT_FALSE(event.Contains(&a, &Listener::OnShot));
}

TEST(EventTest, AddingTwiceCallsTwiceAndRemoveDropsOne) {
    Event<bool> event;
    Listener a;
    event.Add(&a, &Listener::OnShot);
    event.Add(&a, &Listener::OnShot);
    event.Raise(false);
    EXPECT_EQ(a.seen.size(), 2u);
    event.Remove(&a, &Listener::OnShot);
    event.Raise(false);
    // Two calls from the first raise and one from the second: the removal took away one of the two
    // entries.
    EXPECT_EQ(a.seen.size(), 3u);
}

int freeCalls = 0;
void FreeHandler(int amount) {
    freeCalls += amount;
}

TEST(EventTest, FreeFunctionsAndClosures) {
    Event<int> event;
    int closureTotal = 0;
    event.Add(&FreeHandler);
    // A closure cannot be named again for removal, so the token has to be kept.
    const auto token = event.AddClosure([&](int amount) { closureTotal += amount; });
    event.Raise(5);
    event.Remove(&FreeHandler);
    event.Remove(token);
    event.Raise(5);
    // The second raise adds nothing; a handler still attached would have made this 10.
    EXPECT_EQ(freeCalls, 5);
    EXPECT_EQ(closureTotal, 5);
    EXPECT_TRUE(event.Empty());
}

TEST(EventTest, RaiseRunsOverASnapshot) {
    Event<> event;
    int first = 0;
    int late = 0;
    engine::Event<>::Token lateToken{};
    event.AddClosure([&] {
        ++first;
        // Adds to the event while it is being raised. The running raise works on its snapshot, so
        // the new handler is not part of it.
        lateToken = event.AddClosure([&] { ++late; });
    });
    event.Raise();
    EXPECT_EQ(late, 0) << "added during the raise: from the next raise on";
    event.Remove(lateToken);
    EXPECT_EQ(first, 1);
}

struct Subscriber : engine::Component {
    int calls = 0;
    void Handle(bool) { ++calls; }
};

TEST(EventTest, HandlersOfDestroyedComponentsAreSkippedAndDropped) {
    engine::Engine engine;
    Event<bool> event;
    auto& subscriber = engine.CreateObject("Dino").AddComponent<Subscriber>();
    event.Add(&subscriber, &Subscriber::Handle);
    event.Raise(true);
    EXPECT_EQ(subscriber.calls, 1);
    // Destroy marks the object and the step frees it. The raise after that skips the dead handler
    // and also removes its entry, which brings the count to 0.
    engine.Destroy(subscriber.GetSceneObject());
    engine.Step(0.02f);
    event.Raise(true);  // would touch freed memory if it called the handler
    EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
