/*
 * Checks which listeners an interface event runs, in what order and with which arguments. An event
 * keeps two lists, one for the scene's listeners and one for those added from code, and an invoke
 * runs the scene's list first. Listeners here write to a shared record, which the fixture clears
 * before an invoke and returns after it. Later tests change the lists during an invoke, destroy a
 * listener's component and let a listener throw.
 */
#include "platform/engine/ui/UiEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"

namespace {

using engine::UiEvent;
using Calls = std::vector<std::string>;

class MenuScreen : public engine::Component {
public:
    // Has to be set before a method is called, as they write through it unchecked; AddScreen sets
    // it during setup.
    Calls* calls = nullptr;
    void Yes() { calls->push_back(Name() + ".Yes"); }
    void PlayButton(int mode) {
        calls->push_back(Name() + ".PlayButton(" + std::to_string(mode) + ")");
    }
    void OpenUrl(const std::string& url) { calls->push_back(Name() + ".OpenUrl(" + url + ")"); }
    void SetVolume(float volume) {
        // std::to_string gives six decimals, so 0.5 becomes "0.500000" and its first three
        // characters are "0.5".
        calls->push_back(Name() + ".SetVolume(" + std::to_string(volume).substr(0, 3) + ")");
    }
};

class UiEventListeners : public ::testing::Test {
protected:
    MenuScreen& AddScreen(const char* name) {
        return engine.CreateObject(name).AddComponent<MenuScreen>(
            [&](MenuScreen& s) { s.calls = &calls; });
    }
    // Returns a copy of what this one invoke wrote, so results of earlier invokes do not mix in.
    Calls Invoke(UiEvent<>& event) {
        calls.clear();
        event.Invoke();
        return calls;
    }

    // Declared before the engine and so destroyed after it, which keeps the screens' pointers to
    // it valid while the engine shuts down.
    Calls calls;
    engine::Engine engine;
};

TEST_F(UiEventListeners, RemoveAllListenersDropsOnlyWhatCodeAdded) {
    UiEvent<> click;
    MenuScreen& panel = AddScreen("Panel");
    // Added in mixed order on purpose: the scene's listener comes second here but has to run
    // first.
    click.AddListener([&] { calls.push_back("code.first"); });
    click.AddSceneListener(panel, &MenuScreen::Yes);
    click.AddListener([&] { calls.push_back("code.second"); });

    EXPECT_EQ(Invoke(click), (Calls{"Panel.Yes", "code.first", "code.second"}))
        << "the scene's listeners run first, each list in the order added";
    EXPECT_EQ(click.SceneListenerCount(), 1u);
    EXPECT_EQ(click.ListenerCount(), 2u);

    click.RemoveAllListeners();
    EXPECT_EQ(Invoke(click), (Calls{"Panel.Yes"}));
    EXPECT_EQ(click.SceneListenerCount(), 1u);
    EXPECT_EQ(click.ListenerCount(), 0u);
}

TEST_F(UiEventListeners, RemoveListenerDropsThatCodeListenerAlone) {
    UiEvent<> click;
    const auto first = click.AddListener([&] { calls.push_back("first"); });
    click.AddListener([&] { calls.push_back("second"); });
    click.RemoveListener(first);
    // Removing the same token again must do nothing, and above all not take the second listener.
    click.RemoveListener(first);
    EXPECT_EQ(Invoke(click), (Calls{"second"}));
    click.RemoveListener({});  // a scene listener's empty token removes nothing
    click.AddSceneListener([&] { calls.push_back("scene"); });
    click.RemoveListener({});
    EXPECT_EQ(Invoke(click), (Calls{"scene", "second"}));
}

TEST_F(UiEventListeners, SceneBindingsPassTheirFixedArgumentOrTheEventsValue) {
    MenuScreen& menu = AddScreen("Menu");
    UiEvent<> click;
    // The argument is fixed when the listener is added, since this event passes no value of its
    // own.
    click.AddSceneListener(menu, &MenuScreen::PlayButton, 1);
    click.AddSceneListener(menu, &MenuScreen::OpenUrl, std::string("store"));
    click.AddListener(menu, &MenuScreen::PlayButton, 2);
    EXPECT_EQ(Invoke(click),
              (Calls{"Menu.PlayButton(1)", "Menu.OpenUrl(store)", "Menu.PlayButton(2)"}));

    UiEvent<float> changed;
    // No argument is fixed here, so the method receives the value given to Invoke.
    changed.AddSceneListener(menu, &MenuScreen::SetVolume);
    calls.clear();
    changed.Invoke(0.5f);
    EXPECT_EQ(calls, (Calls{"Menu.SetVolume(0.5)"}));
}

TEST_F(UiEventListeners, ListenersChangedDuringAnInvokeTakeEffectFromTheNextOne) {
    UiEvent<> click;
    engine::UiEvent<>::Token self;
    // The closure captures the token by reference, as it is assigned only after AddListener
    // returns; by the time the closure runs, it is set.
    self = click.AddListener([&] {
        calls.push_back("once");
        // The listener removes itself while it is running and then uses its captures again, so the
        // event must keep the closure alive until it returns.
        click.RemoveListener(self);
        click.AddListener([&] { calls.push_back("added"); });
    });
    EXPECT_EQ(Invoke(click), (Calls{"once"}));
    EXPECT_EQ(Invoke(click), (Calls{"added"}));
}

TEST_F(UiEventListeners, ListenersOfADestroyedComponentNoLongerRun) {
    UiEvent<> click;
    MenuScreen& closing = AddScreen("Closing");
    MenuScreen& staying = AddScreen("Staying");
    click.AddSceneListener(closing, &MenuScreen::Yes);
    // Naming a component as owner ties a plain closure to its lifetime, just like a bound method.
    click.AddListener(closing, [&] { calls.push_back("closure of Closing"); });
    click.AddListener(staying, &MenuScreen::Yes);

    engine::Component::Destroy(closing.GetSceneObject());
    EXPECT_EQ(Invoke(click), (Calls{"Staying.Yes"})) << "marked for destruction: skipped at once";
    // The step completes the destruction; before it the listeners are skipped but may still be in
    // the lists.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(Invoke(click), (Calls{"Staying.Yes"}));
    EXPECT_EQ(click.SceneListenerCount(), 0u) << "dropped once the object is gone";
    EXPECT_EQ(click.ListenerCount(), 1u);
}

TEST_F(UiEventListeners, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    engine::LogCapture log;
    UiEvent<> click;
    // A scene listener runs before the one from code, so the exception comes while another
    // listener is still waiting.
    click.AddSceneListener([] { throw std::runtime_error("no panel"); });
    click.AddListener([&] { calls.push_back("after"); });
    // Invoke returns normally: the exception is caught inside it and does not reach the caller.
    EXPECT_EQ(Invoke(click), (Calls{"after"}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"An interface listener failed: no panel"}));
}

}  // namespace
