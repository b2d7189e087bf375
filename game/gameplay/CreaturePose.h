#pragma once

#include <vector>

#include "game/art/CreatureArt.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/render/MeshRenderer.h"

namespace game {

class EnemyResponse;

// Moves a creature's model parts from its animator's state, each frame: walking and running
// swing the legs and bob the head (flyers beat their wings), an attack rears back with the jaw
// wide open in a roar, then lunges forward and bites, death topples the model onto its side (a flyer folds its wings while it
// falls). A hit makes the model glow red for a moment. The parts are children of the
// creature's body; only their local poses change, so a creature still draws as its few
// shared part meshes.
class CreaturePose final : public engine::Component {
public:
    static constexpr float kHitFlashSeconds = 0.12f;

    struct Joint {
        engine::Ref<engine::SceneObject> part;
        CreatureArt::Role role = CreatureArt::Role::Body;
        engine::Vector3 rest{};  // the part's local position at rest
    };

    engine::Ref<engine::Animator> animator;
    // Watched for lost health: every loss flashes the model.
    engine::Ref<EnemyResponse> response;
    // The rig's root under the body: lunges and falls move it whole.
    engine::Ref<engine::SceneObject> model;
    std::vector<Joint> joints;
    std::vector<engine::Ref<engine::render::MeshRenderer>> renderers;
    bool flying = false;
    // How far the model rises while it lies on its side, metres: half its girth.
    float fallLift = 0.35f;

    void OnUpdate() override;

    bool Flashing() const { return flashLeft_ > 0.0f; }

private:
    void Flash(bool on);

    float phase_ = 0.0f;  // radians through the walk or wing cycle
    float flashLeft_ = 0.0f;
    int lastHealth_ = 0;
    bool watching_ = false;
    bool flashShown_ = false;
};

}  // namespace game
