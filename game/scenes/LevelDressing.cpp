/*
 * Furnishes a level scene around an already built canvas: props, scenery, ambient sound and sky
 * lists in the world, gun buttons and a performance overlay on the screen. The first level's
 * number gives a map, and the map modulo the arena count gives an arena; shapes, props and sounds
 * follow the arena, while box and ground materials follow the map. Props, the beacon's lamp, the
 * in-hand mark and the overlay are built inactive and handed to components that hold a reference
 * to them. Those components sit on objects that stay active, apart from what they switch. The
 * build runs once per scene, and the work after it belongs to the attached components.
 */
#include "game/scenes/LevelDressing.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "game/art/ArenaArt.h"
#include "game/art/DressingArt.h"
#include "game/art/SceneryArt.h"
#include "game/content/DressingTable.h"
#include "game/content/GameSizes.h"
#include "game/content/GunTable.h"
#include "game/content/SceneryTable.h"
#include "game/diagnostics/InGameProfiler.h"
#include "game/diagnostics/PerformanceOverlaySwitch.h"
#include "game/gameplay/GunButtonsRow.h"
#include "game/gameplay/EnableEnviromentAtAwake.h"
#include "game/gameplay/SkyBoxManager.h"
#include "game/gameplay/shakeMe.h"
#include "game/gameplay/someAudios.h"
#include "game/scenes/WidgetKit.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleEmitter.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// The beacon stands on the far wall's top, in the middle.
constexpr Vector3 kBeaconFoot{0.0f, 4.0f, 50.5f};
// Full sizes, not half sizes. With the foot at height 4 the post's centre is at 5 and its top at
// 6; the lamp's centre is at 6.25, so it rests on the post without overlapping it.
constexpr Vector3 kBeaconPost{0.4f, 2.0f, 0.4f};
constexpr Vector3 kBeaconLamp{0.9f, 0.5f, 0.9f};

// The gun buttons: two rows of five, left of the fire button in the bottom-right corner.
constexpr int kGunColumns = 5;
// Centre-to-centre distance between neighbouring buttons, used both across and up. The buttons
// themselves are sized by kIconButton, so a larger icon button would eat into the gap unless this
// grows too.
constexpr float kGunStep = WidgetKit::kMinTouch + WidgetKit::kGap;
// The fire button reaches 275 units in from the right edge and 265 up from the bottom.
constexpr Vector2 kFirstGunButton{-275.0f - WidgetKit::kGap - WidgetKit::kMinTouch / 2.0f,
                                  45.0f + WidgetKit::kMinTouch / 2.0f};

// The gun in hand: its button's face lit and a bar under its number.
constexpr Vector2 kInHandMark{64.0f, 10.0f};
constexpr float kInHandMarkBelow = 44.0f;
// Both face colours take the kit's red, green and blue and set their own alpha, so the arena shows
// faintly through the buttons; the lit face is the more solid of the two.
constexpr engine::Color kGunFace{WidgetKit::kSecondary.r, WidgetKit::kSecondary.g,
                                 WidgetKit::kSecondary.b, 0.85f};
constexpr engine::Color kGunFaceInHand{WidgetKit::kPrimary.r, WidgetKit::kPrimary.g,
                                       WidgetKit::kPrimary.b, 0.95f};

// The overlay: a column of small lines at the left edge, below the kill counter and the
// health bar.
constexpr float kOverlayTop = -215.0f;
constexpr float kOverlayLine = 40.0f;
// Eight lines of 40 plus 10 units of padding above and below make 340. The 8 has to match the
// number of label calls in AddOverlay, or the last lines run out of the box.
constexpr Vector2 kOverlaySize{440.0f, 8 * kOverlayLine + 20.0f};

// The setup lambdas here capture parameters and locals by reference, so they are only valid while
// the adding function is still running; do not keep one for later.
void AddMesh(SceneObject& object, Vector3 size, int map) {
    object.AddComponent<engine::render::MeshRenderer>([&](engine::render::MeshRenderer& r) {
        r.mesh = ArenaArt::Box(size);
        r.material = ArenaArt::Material(map, ArenaArt::Surface::Prop);
    });
}

// A prop that has a model of its own (the windmill) wears it; the others are boxes.
void AddPropMesh(SceneObject& object, std::string_view name, Vector3 size, int map) {
    // A null model means the name has none of its own, and the box below is used. With a model,
    // size has no effect on the mesh, but AddProp still places the object by it. Another named
    // model would also get the windmill's material unless a choice is added here.
    if (engine::render::MeshPtr model = SceneryArt::DressingModel(name)) {
        object.AddComponent<engine::render::MeshRenderer>([&](engine::render::MeshRenderer& r) {
            r.mesh = std::move(model);
            r.material = SceneryArt::Material(SceneryKind::Windmill);
        });
        return;
    }
    AddMesh(object, size, map);
}

// The arena's look: the growth and rubble on its ground, what stands in the side bands and
// beyond the walls, the ground out there, and the river's water. None of it is solid.
void AddScenery(engine::Scene& scene, int map) {
    // Maps beyond the last arena start over: map kArenas uses arena 0 again. Both numbers are
    // needed below, because the meshes go by arena and the ground material by map.
    const int arena = map % GameSizes::kArenas;
    SceneObject& scenery = scene.CreateObject(LevelDressing::kScenery);
    // One running number per kind, so children are named by kind and count, starting at 1. The
    // kind's value is the index, so kSceneryKindCount must stay above every kind's value.
    std::array<int, kSceneryKindCount> counts{};
    for (const SceneryPiece& piece : SceneryTable::Pieces(arena)) {
        const int number = ++counts[static_cast<std::size_t>(piece.kind)];
        SceneObject& object = scenery.CreateChild(engine::Format("{} {}", SceneryTable::Name(piece.kind), number));
        engine::Transform& t = object.GetTransform();
        // A little into the ground, so a slope leaves no gap under a foot.
        t.SetLocalPosition(piece.position - Vector3{0.0f, 0.05f, 0.0f});
        // Pieces turn only about the vertical and scale evenly, so they stay upright and keep
        // their proportions whatever the table holds.
        t.SetLocalRotation(engine::Quaternion::Euler(0.0f, piece.yaw, 0.0f));
        t.SetLocalScale({piece.scale, piece.scale, piece.scale});
        object.AddComponent<engine::render::MeshRenderer>([&](engine::render::MeshRenderer& r) {
            r.mesh = SceneryArt::Model(piece.kind, arena);
            r.material = SceneryArt::Material(piece.kind);
        });
    }
    // The mesh belongs to the arena but the material to the map, the same Ground surface that the
    // map number selects, so the land outside is coloured by map even where two maps share an
    // arena.
    scenery.CreateChild(LevelDressing::kSurround).AddComponent<engine::render::MeshRenderer>([&](engine::render::MeshRenderer& r) {
        r.mesh = SceneryArt::Surround(arena);
        r.material = ArenaArt::Material(map, ArenaArt::Surface::Ground);
    });
    // The canyon's wind carries its dust across the floor in slow, thin clouds.
    if (SceneryTable::LookOf(arena) == ArenaLook::Canyon) {
        for (const auto& [name, at] : {std::pair{"Drifting Dust 1", Vector3{-22.0f, 1.2f, -8.0f}},
                                       std::pair{"Drifting Dust 2", Vector3{12.0f, 1.2f, 18.0f}}}) {
            SceneObject& dust = scenery.CreateChild(name);
            dust.GetTransform().SetLocalPosition(at);
            dust.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 80.0f, 0.0f));
            dust.AddComponent<engine::render::ParticleEmitter>([](engine::render::ParticleEmitter& e) {
                // Six particles a second living five seconds make about 30 alive at once, within
                // the capacity of 40; raising the rate or lifetime needs a larger capacity. Each
                // cloud grows from 2 to 5 while its alpha falls to zero, so it fades out instead
                // of vanishing at the end of its life.
                e.settings = {.material = engine::render::ParticleMaterial::Dust,
                              .capacity = 40,
                              .rate = 6.0f,
                              .lifetime = 5.0f,
                              .speedMin = 1.0f,
                              .speedMax = 2.5f,
                              .spread = 20.0f,
                              .sizeStart = 2.0f,
                              .sizeEnd = 5.0f,
                              .colorStart = {0.86f, 0.62f, 0.44f, 0.45f},
                              .colorEnd = {0.86f, 0.62f, 0.44f, 0.0f},
                              .radius = 18.0f};
                e.playing = true;
            });
        }
    }
    // An arena without a river returns a null mesh and gets no river object, so code looking for
    // kRiver must cope with finding none.
    if (engine::render::MeshPtr river = SceneryArt::River(arena)) {
        scenery.CreateChild(LevelDressing::kRiver).AddComponent<engine::render::MeshRenderer>([&](engine::render::MeshRenderer& r) {
            r.mesh = std::move(river);
            r.material = SceneryArt::Water();
        });
    }
}

// Attaches the component for the prop's kind of motion. Wheel receives the whole turn vector,
// while the two turning kinds read a single part of it, z or y, and ignore the rest. A still prop
// gets no component.
void AddMotion(SceneObject& object, const DressingProp& prop) {
    switch (prop.motion) {
        case PropMotion::Still:
            break;
        case PropMotion::Wheel:
            object.AddComponent<Wheel>([&](Wheel& w) { w.Axis = prop.turn; });
            break;
        case PropMotion::TurnForward:
            object.AddComponent<RotateAlongZ>([&](RotateAlongZ& r) { r.speed = prop.turn.z; });
            break;
        case PropMotion::TurnUp:
            object.AddComponent<RotatScript>([&](RotatScript& r) { r.speed = prop.turn.y; });
            break;
        case PropMotion::Shake:
            object.AddComponent<shakeMe>([&](shakeMe& s) {
                s.shake_intensity = prop.shakeIntensity;
                s.shake_decay = prop.shakeDecay;
            });
            break;
    }
}

// The table gives the foot of a prop, but objects are placed by their centre, hence the half
// height added. A base 3 high with its foot at height 0 has its centre at 1.5.
void AddProp(SceneObject& environment, const DressingProp& prop, int map) {
    SceneObject& base = environment.CreateChild(std::string(prop.name));
    base.GetTransform().SetLocalPosition(prop.foot + Vector3{0.0f, prop.baseSize.y / 2.0f, 0.0f});
    AddPropMesh(base, prop.name, prop.baseSize, map);
    // Without a part the base itself moves; with one, the base stands still and only the part gets
    // the motion.
    if (prop.partName.empty()) {
        AddMotion(base, prop);
        return;
    }
    SceneObject& part = base.CreateChild(std::string(prop.partName));
    // The part's offset is measured from the foot, but a child's position counts from the base's
    // centre, so the half height comes off again. For a base 3 high, an offset of 4 becomes 2.5
    // locally, which is 4 above the foot.
    part.GetTransform().SetLocalPosition(prop.partOffset - Vector3{0.0f, prop.baseSize.y / 2.0f, 0.0f});
    AddPropMesh(part, prop.partName, prop.partSize, map);
    AddMotion(part, prop);
}

// The post on the far wall with its lamp, dark until ActivateAfterTime lights it.
SceneObject& AddBeacon(SceneObject& environment, int map) {
    SceneObject& post = environment.CreateChild("Alarm Beacon");
    post.GetTransform().SetLocalPosition(kBeaconFoot + Vector3{0.0f, kBeaconPost.y / 2.0f, 0.0f});
    AddMesh(post, kBeaconPost, map);
    SceneObject& lamp = post.CreateChild(LevelDressing::kBeaconLight);
    // Half of each height added together: 1 for the post and 0.25 for the lamp put the lamp's
    // underside exactly on the post's top.
    lamp.GetTransform().SetLocalPosition({0.0f, (kBeaconPost.y + kBeaconLamp.y) / 2.0f, 0.0f});
    lamp.AddComponent<engine::render::MeshRenderer>([](engine::render::MeshRenderer& r) {
        r.mesh = ArenaArt::Box(kBeaconLamp);
        r.material = DressingArt::BeaconLight();
    });
    lamp.AddComponent<RotatScript>([](RotatScript& r) { r.speed = DressingTable::kBeaconTurn; });
    // Switched off separately from the environment around it, because the environment comes on as
    // the scene wakes and the lamp must wait for its own delay.
    lamp.SetActive(false);
    return lamp;
}

void AddWorld(engine::Scene& scene, int map) {
    const int arena = map % GameSizes::kArenas;
    SceneObject& dressing = scene.CreateObject(LevelDressing::kDressing);
    // The props are built switched off, as the arena's editor keeps them, and come on as the
    // scene wakes.
    SceneObject& environment = dressing.CreateChild(LevelDressing::kEnvironment);
    for (const DressingProp& prop : DressingTable::Props(arena)) {
        AddProp(environment, prop, map);
    }
    SceneObject& lamp = AddBeacon(environment, map);
    environment.SetActive(false);
    // This component and the timer below sit on the dressing object, which stays active, since the
    // environment and the lamp they refer to both start inactive.
    dressing.AddComponent<EnableEnviromentAtAwake>(
        [&](EnableEnviromentAtAwake& e) { e.ToShow = environment; });
    dressing.AddComponent<ActivateAfterTime>([&](ActivateAfterTime& a) {
        // TextObj holds the lamp here, not a text: it is the object the timer switches on.
        a.TextObj = lamp;
        a.Time = DressingTable::kBeaconSeconds;
    });

    SceneObject& ambience = dressing.CreateChild(LevelDressing::kAmbience);
    // Only the volume is set on the source; the clips go to someAudios on the same object, chosen
    // by arena.
    ambience.AddComponent<engine::AudioSource>(
        [](engine::AudioSource& s) { s.SetVolume(DressingTable::kAmbienceVolume); });
    ambience.AddComponent<someAudios>(
        [arena](someAudios& a) { a.audioClips = DressingArt::AmbientClips(arena); });
}

// Shop order, left to right, no gaps; the gun in hand marked.
void AddGunButtonsRow(SceneObject& panel, const std::vector<engine::Ref<SceneObject>>& buttons) {
    SceneObject& mark = panel.CreateChild("InHandMark");
    WidgetKit::Place(mark, {1.0f, 0.0f}, kFirstGunButton, kInHandMark);
    mark.AddComponent<engine::Image>([](engine::Image& bar) {
        bar.SetColor(engine::Color::White());
        // Half the bar's height, 5 of 10 units, rounds its ends fully. The bar also ignores
        // touches, so it never takes a press meant for the button under it.
        bar.SetCornerRadius(kInHandMark.y / 2.0f);
        bar.SetRaycastTarget(false);
    });
    mark.SetActive(false);
    panel.AddComponent<GunButtonsRow>([&](GunButtonsRow& row) {
        row.buttons = buttons;
        // The ids are pushed in gun index order, the order in which AddGunButtons filled the
        // button list, so entry i of both lists means the same gun. Changing one loop's order
        // means changing the other.
        for (int gun = 0; gun < GameSizes::kGuns; ++gun) {
            row.ids.push_back(GunTable::Of(gun).id);
        }
        row.mark = mark;
        row.columns = kGunColumns;
        row.step = kGunStep;
        // The row gets the same corner, step and column count that AddGunButtons used for the
        // first placement, so both work on one grid.
        row.lastAt = kFirstGunButton;
        row.markBelow = kInHandMarkBelow;
        row.face = kGunFace;
        row.lit = kGunFaceInHand;
    });
}

void AddGunButtons(SceneObject& canvas) {
    SceneObject& panel = canvas.CreateChild(LevelDressing::kGunsPanel);
    WidgetKit::Stretch(panel);
    auto& guns = panel.AddComponent<GameplayGunsActiveScript>();
    for (int gun = 0; gun < GameSizes::kGuns; ++gun) {
        // Gun 0 takes the bottom-right cell, and the index runs leftwards, then up a row. Gun 7
        // has column 7 % 5 = 2 and row 7 / 5 = 1, so it stands two steps left and one step up.
        const Vector2 at{kFirstGunButton.x - kGunStep * static_cast<float>(gun % kGunColumns),
                         kFirstGunButton.y + kGunStep * static_cast<float>(gun / kGunColumns)};
        // One object a button, its number drawn over its face: ten of them are drawn and
        // hit-tested every frame of a level.
        SceneObject& object = panel.CreateChild(engine::Format("GunButton{}", gun));
        WidgetKit::Place(object, {1.0f, 0.0f}, at, WidgetKit::kIconButton);
        object.AddComponent<engine::Image>([](engine::Image& face) {
            face.SetColor(kGunFace);
            face.SetCornerRadius(WidgetKit::kButtonCorner);
        });
        // The number ignores touches, leaving the face image on the same object to catch them for
        // the button.
        object.AddComponent<engine::Text>([gun](engine::Text& number) {
            number.SetText(std::to_string(gun + 1));
            number.SetFontSize(WidgetKit::kButtonFont);
            number.SetFont(std::string(WidgetKit::kBoldFont));
            number.SetAlignment(engine::TextAnchor::MiddleCenter);
            number.SetColor(WidgetKit::kLightText);
            number.SetRaycastTarget(false);
        });
        auto& button = object.AddComponent<engine::Button>();
        // The listener is bound to the index from 0, not the number shown: the button reading 1
        // sends 0.
        button.onClick.AddSceneListener(guns, &GameplayGunsActiveScript::SwitchWeapon, gun);
        guns.GunsPanel.emplace_back(object);
    }
    // Called after the loop because the row is given the button list as it stands, and it must
    // already hold every button.
    AddGunButtonsRow(panel, guns.GunsPanel);
}

void AddOverlay(engine::Scene& scene, SceneObject& canvas) {
    SceneObject& overlay = canvas.CreateChild(LevelDressing::kOverlay);
    WidgetKit::PlacePivot(overlay, {0.0f, 1.0f}, {0.0f, 1.0f}, {WidgetKit::kSafeMargin, kOverlayTop},
                          kOverlaySize);
    overlay.AddComponent<engine::Image>([](engine::Image& image) {
        image.SetColor({0.0f, 0.0f, 0.0f, 0.45f});
        image.SetRaycastTarget(false);  // looking works through it
    });
    int line = 0;
    auto label = [&](const char* name) -> engine::Text& {
        const float y = -10.0f - kOverlayLine * (static_cast<float>(line++) + 0.5f);
        engine::Text& text = WidgetKit::AddLabel(
            overlay, name, {0.0f, 1.0f}, {20.0f + (kOverlaySize.x - 40.0f) / 2.0f, y}, "",
            {.size = {kOverlaySize.x - 40.0f, kOverlayLine},
             .fontSize = WidgetKit::kSmallFont,
             .alignment = engine::TextAnchor::MiddleLeft});
        text.SetRaycastTarget(false);
        return text;
    };
    engine::Text& fps = label("FPS");
    engine::Text& average = label("AverageFPS");
    engine::Text& batches = label("Batches");
    engine::Text& setPass = label("SetPass");
    engine::Text& tries = label("Tries");
    engine::Text& verts = label("Verts");
    engine::Text& ram = label("RAM");
    engine::Text& quality = label("Quality");
    overlay.AddComponent<InGameProfiler>([&](InGameProfiler& p) {
        p.text_RAM = ram;
        p.text_FPS = fps;
        p.text_Batches = batches;
        p.text_Verts = verts;
        p.text_Tries = tries;
        p.text_SetPass = setPass;
        p.text_AverageFPS = average;
        p.text_Quality = quality;
    });
    // The overlay starts hidden, so its switch lives on a separate scene object, which stays
    // active and can hold the reference to it.
    overlay.SetActive(false);
    scene.CreateObject(LevelDressing::kOverlaySwitch)
        .AddComponent<PerformanceOverlaySwitch>(
            [&](PerformanceOverlaySwitch& s) { s.Overlay = overlay; });
}

}  // namespace

// Adds everything to the scene and the given canvas, which must already exist. Whole division
// turns the level into its map: levels 0 to kLevelsPerMap - 1 give map 0, the next kLevelsPerMap
// give map 1. The map is passed on unreduced, and AddWorld and AddScenery each work out the arena
// themselves. Calling it twice on one scene would add a second set of everything.
void LevelDressing::Build(engine::Scene& scene, int firstLevel, SceneObject& canvas) {
    const int map = firstLevel / GameSizes::kLevelsPerMap;
    // The first level scene of a run brings the chooser, which stays; the copy of every later
    // load removes itself as it wakes.
    scene.CreateObject(kSkyChooser).AddComponent<SkyBoxManager>([](SkyBoxManager& sky) {
        // Both sky lists are the same for every map, so it does not matter which level scene
        // happens to bring the chooser that stays.
        sky.DaySkyBoxes = DressingTable::DaySkies();
        sky.SkyBoxes = DressingTable::OtherSkies();
    });
    AddWorld(scene, map);
    AddScenery(scene, map);
    AddGunButtons(canvas);
    canvas.AddComponent<GetMainCamera>();
    AddOverlay(scene, canvas);
}

}  // namespace game
