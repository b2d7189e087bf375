#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"

namespace game {

// The main menu scene's host: restores normal speed when the menu starts, draws the daily
// reward canvas over the menus, and holds the ad confirmation panel that the level select
// and the mode select fill with their question and their own yes action.
class CoreArchitectureManager final : public engine::Component {
public:
    // The registered host, or nullptr in a scene without one. Valid for this frame only.
    static CoreArchitectureManager* Instance();
    // The same; an empty instance writes one line naming what was skipped.
    static CoreArchitectureManager* InstanceFor(std::string_view use);

    // Editor fields.
    engine::Ref<engine::SceneObject> DailyRewardScreen;  // not changed by the host
    engine::Ref<engine::SceneObject> MainMenu;           // no operation reads it
    engine::Ref<engine::Canvas> DailyRewardCanvas;
    engine::Ref<engine::SceneObject> adConfirmationPanel;
    engine::Ref<engine::Text> adText;
    engine::Ref<engine::Button> adYesButton;

    void OnWake() override;
    void OnStart() override;

    // The confirmation panel contract, in its order: open the panel, ask the question, drop
    // every yes action code added before (the scene's own bindings stay), add this one. The
    // action belongs to `owner` (the asking screen) and is dropped once that screen is gone.
    void AskForAd(std::string question, const engine::Object& owner,
                  std::function<void()> yesAction);

private:
    inline static engine::Ref<CoreArchitectureManager> instance_;
};

}  // namespace game
