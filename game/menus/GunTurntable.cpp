/*
 * Fits the shop camera to the interface's display area on each update, then matches the visible
 * gun model to the display that is active and advances the spin. The displays are polled, so the
 * shop's code needs no call into the turntable. Models are switched just when the active index
 * changes, while the camera fit and the rotation are redone each time.
 */
#include "game/menus/GunTurntable.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

// Leaves the camera as it was when a reference is missing or the screen or area has no usable
// size. The size checks also protect the divisions below.
void GunTurntable::FitView() {
    engine::SceneObject* camera = view.Get();
    const engine::RectTransform* area = frame.Get();
    const engine::Screen& screen = GetEngine().Service<engine::Screen>();
    if (camera == nullptr || area == nullptr || screen.Height() <= 0) {
        return;
    }
    const engine::Rect rect = area->ScreenRect();
    if (rect.width <= 1.0f || rect.height <= 1.0f) {
        return;
    }
    // At distance d a metre is H / (2 d tan(fov / 2)) pixels: the nearest d at which the
    // table fits the area both ways, then the camera slid so the table sits on the area's
    // middle instead of the screen's.
    const float screenHigh = static_cast<float>(screen.Height());
    const float screenWide = static_cast<float>(screen.Width());
    const float halfTan = std::tan(0.5f * viewFieldOfView * engine::kRadiansPerDegree);
    // The axis needing more metres per pixel decides. With the default size and a 525 by 620 pixel
    // area, width needs 0.002 and height 0.001, so width wins; on a screen 1000 pixels high with a
    // 40 degree view the distance is about 2.75 m.
    const float distance = std::max(shownSize.x / rect.width, shownSize.y / rect.height) * screenHigh / (2.0f * halfTan);
    const float metresPerPixel = 2.0f * distance * halfTan / screenHigh;
    // An area whose middle lies 150 pixels right of the screen's gives +0.3 m at 0.002 m per
    // pixel. The camera moves that far left, which makes the table appear to the right.
    const float offsetX = (rect.x + 0.5f * rect.width - 0.5f * screenWide) * metresPerPixel;
    const float offsetY = (rect.y + 0.5f * rect.height - 0.5f * screenHigh) * metresPerPixel;
    const engine::Quaternion turn = engine::Quaternion::Euler(viewPitch, 0.0f, 0.0f);
    const engine::Vector3 centre = GetTransform().Position();
    camera->GetTransform().SetRotation(turn);
    camera->GetTransform().SetPosition(centre - turn * engine::Vector3::Forward() * distance -
                                       turn * engine::Vector3::Right() * offsetX -
                                       turn * engine::Vector3::Up() * offsetY);
}

void GunTurntable::OnUpdate() {
    FitView();
    int active = -1;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const engine::SceneObject* display = displays[i].Get();
        if (display != nullptr && display->ActiveInHierarchy()) {
            active = static_cast<int>(i);
            break;
        }
    }
    // The initial -2 equals neither an index nor the -1 for no display, so the first update sets
    // all models even when no display is active.
    if (active != shown_) {
        shown_ = active;
        for (std::size_t i = 0; i < models.size(); ++i) {
            if (engine::SceneObject* model = models[i].Get()) {
                model->SetActive(static_cast<int>(i) == active);
            }
        }
    }
    // Wrapping at 360 keeps the angle small, so float precision does not fade during a long stay
    // in the shop.
    angle_ = std::fmod(angle_ + degreesPerSecond * GetEngine().GetTime().UnscaledDeltaTime(), 360.0f);
    GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, angle_, 0.0f));
}

}  // namespace game
