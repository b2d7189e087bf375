/*
 * Builds the dialog under the given canvas, adds a RewardAdWait to its root and returns a
 * reference to that component, through which the calling screen uses the dialog.
 */
#include "game/scenes/AdWaitDialog.h"

#include "game/scenes/WidgetKit.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace game {

RewardAdWait& AddAdWaitDialog(engine::SceneObject& canvas) {
    WidgetKit::Dialog adWait =
        WidgetKit::AddDialog(canvas, "AdsPrefab", "LOADING AD", {1100.0f, 600.0f});
    engine::Text& failed =
        WidgetKit::AddLabel(*adWait.box, "LoadFailedText", {0.5f, 0.5f}, {0.0f, 20.0f},
                            "No ad is available right now. Try again later.",
                            {.size = {950.0f, 80.0f}});
    engine::Button& cross = WidgetKit::AddCloseButton(*adWait.box);
    RewardAdWait& dialog = adWait.root->AddComponent<RewardAdWait>([&](RewardAdWait& d) {
        d.loadFailedText = failed.GetSceneObject();
        d.crossButton = cross.GetSceneObject();
    });
    // Connected only now because the listener needs the finished component as its target.
    cross.onClick.AddSceneListener(dialog, &RewardAdWait::CancelDialog);
    // Switching off the root hides the box, the text and the cross together.
    adWait.root->SetActive(false);
    return dialog;
}

}  // namespace game
