#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Texture.h"

namespace engine {
class Engine;
}

namespace game {

// The interface's pictures, drawn in code once per process and added to an engine's picture
// library by name: icons (256 x 256, white on clear so an image's colour tints them, the coin
// in its own gold), button faces and the panel frame (shading only: the image's colour gives
// the hue and its corner radius the 24-unit rounding), the main menu's jungle backdrop and one
// top-down picture per arena in its own colours and cover.
struct InterfacePictures {
    static constexpr std::string_view kLock = "IconLock";
    static constexpr std::string_view kCoin = "IconCoin";
    static constexpr std::string_view kAd = "IconAd";
    static constexpr std::string_view kSettings = "IconSettings";
    static constexpr std::string_view kSoundOn = "IconSoundOn";
    static constexpr std::string_view kSoundOff = "IconSoundOff";
    static constexpr std::string_view kBack = "IconBack";
    static constexpr std::string_view kClose = "IconClose";
    static constexpr std::string_view kTick = "IconTick";
    static constexpr std::string_view kCreature = "IconCreature";
    static constexpr std::string_view kPlay = "IconPlay";
    // The move stick: its base (a ring round a faint disc, with a chevron at each side) and
    // its knob (a disc with a rim and a shine), white for the image's colour to tint.
    static constexpr std::string_view kStickBase = "StickBase";
    static constexpr std::string_view kStickKnob = "StickKnob";
    static constexpr std::string_view kPanelFrame = "PanelFrame";
    static constexpr std::string_view kButtonPrimary = "ButtonPrimary";
    static constexpr std::string_view kButtonSecondary = "ButtonSecondary";
    static constexpr std::string_view kButtonRewarded = "ButtonRewarded";
    static constexpr std::string_view kMenuBackdrop = "MenuBackdrop";
    // "Arena1" to "Arena5": the map cards' pictures, which the menus add from ArenaCardArt.
    static std::string Arena(int map);

    // Every name above; adding them again to the same engine does nothing.
    static void AddTo(engine::Engine& engine);
};

}  // namespace game
