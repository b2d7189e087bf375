/*
 * Builds two boxes as children on waking, a frame and a fill, then each late update scales and
 * shifts the fill to the image's fill amount and turns the whole object to the camera. Nothing is
 * written back to the image.
 */
#include "game/gameplay/HealthBarView.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/shooter/GameContract.h"

namespace game {
namespace {

const engine::render::MeshPtr& UnitBox() {
    // Built on first use and shared by all bars; size comes from each object's scale.
    static const engine::render::MeshPtr mesh =
        engine::render::MeshBuilder().Box({1.0f, 1.0f, 1.0f}).Build("Bar");
    return mesh;
}

const engine::render::MaterialPtr& Flat(bool frame) {
    static const engine::render::MaterialPtr back = engine::render::Material::Make(
        {.name = "Bar Frame", .color = {0.1f, 0.1f, 0.1f, 1.0f}, .lit = false});
    static const engine::render::MaterialPtr front = engine::render::Material::Make(
        {.name = "Bar Fill", .color = {0.85f, 0.25f, 0.18f, 1.0f}, .lit = false});
    return frame ? back : front;
}

}  // namespace

void HealthBarView::OnWake() {
    engine::SceneObject& self = GetSceneObject();
    engine::SceneObject& frame = self.CreateChild("Bar Frame");
    // The extra 0.06 leaves a rim of 0.03 on each side of a full bar.
    frame.GetTransform().SetLocalScale({kWidth + 0.06f, kHeight + 0.06f, 0.02f});
    frame.AddComponent<engine::render::MeshRenderer>([](engine::render::MeshRenderer& r) {
        r.mesh = UnitBox();
        r.material = Flat(true);
    });
    engine::SceneObject& fill = self.CreateChild("Bar Fill");
    // Moved by its own thickness towards -Z, so the fill's front stands clear of the frame's.
    fill.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.02f});
    fill.AddComponent<engine::render::MeshRenderer>([](engine::render::MeshRenderer& r) {
        r.mesh = UnitBox();
        r.material = Flat(false);
    });
    fill_ = fill;
}

void HealthBarView::OnLateUpdate() {
    const engine::Image* image = bar.Get();
    engine::SceneObject* fill = fill_.Get();
    if (fill == nullptr) {
        return;
    }
    // Without an image the bar shows empty; the 0.0001 below keeps its width from being exactly
    // zero.
    const float share = image != nullptr ? image->FillAmount() : 0.0f;
    // Grows from the left edge, as the image fills from its left.
    fill->GetTransform().SetLocalScale({kWidth * share + 0.0001f, kHeight, 0.02f});
    // The box scales about its centre, so the centre moves left by half the lost width: at share
    // 0.5 it is 0.8 wide, centred at -0.4, and spans -0.8 to 0.
    fill->GetTransform().SetLocalPosition({-0.5f * kWidth * (1.0f - share), 0.0f, -0.02f});
    if (const engine::SceneObject* camera = camera_.Get(GetEngine())) {
        // Its back to the camera: the bar's front (-Z) faces the viewer.
        const engine::Vector3 away = GetTransform().Position() - camera->GetTransform().Position();
        // With the camera almost at the bar there is no usable direction, so the last rotation
        // stays.
        if (away.SquaredLength() > 1e-4f) {
            GetTransform().SetRotation(engine::Quaternion::LookRotation(away));
        }
    }
}

}  // namespace game
