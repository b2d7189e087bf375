#pragma once

#include <type_traits>

#include "game/state/GenericSingletonClass.h"
#include "platform/engine/core/Event.h"

namespace game {

// The one data object that lives for the whole run, reached through GameData::Instance().
// None of it is saved.
class GameData final : public GenericSingletonClass<GameData> {
public:
    // The shape of an OnShotFired handler: it takes the new value and returns nothing.
    // Components subscribe a member function of that shape (EnemyResponse its ProvokeAI).
    using OnVariableChangeDelegate = void (*)(bool firstShotFired);

    // Whether the first shot has been fired. Public so that a scene can set the starting value;
    // code writes it through SetFirstShotFired, which is what tells the subscribers.
    bool firstShotFired = false;
    // Seconds the pretend ad-loading screen takes to fill its bar; the results screen waits
    // this plus 0.3 seconds behind it.
    float FakeAdLoadingScreenTime = 3.0f;
    // Raised with the new value whenever FirstShotFired changes. Handlers are added and removed
    // by identity (object and member function).
    engine::Event<bool> OnShotFired;

    bool FirstShotFired() const { return firstShotFired; }
    // Writing the value already stored does nothing. A different value is stored first and
    // then raised, so handlers that read FirstShotFired() see the new value.
    void SetFirstShotFired(bool value);
};

static_assert(std::is_same_v<GameData::OnVariableChangeDelegate, engine::Event<bool>::Function>,
              "OnShotFired takes OnVariableChangeDelegate handlers");

}  // namespace game
