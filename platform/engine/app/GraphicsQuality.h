#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/core/EngineSystem.h"

namespace engine {

class Engine;

// How much the device is asked to draw: LOW, MEDIUM or HIGH, and what each means (the sun's
// shadows and their reach, the share of the window the 3-D scene is drawn at, the share of
// particles effects emit). The renderer reads it every frame and emitters when they emit; the
// game chooses the level and stores it. Reach it with engine.Service<GraphicsQuality>().
class GraphicsQuality final : public EngineSystem {
public:
    enum class Level { Low, Medium, High };

    struct Figures {
        bool shadows = true;
        // Texels along each side of the shadow map.
        int shadowMapSize = 2048;
        // Metres from the eye the shadow map reaches.
        float shadowDistance = 60.0f;
        // Above 0: a second, finer map of the same size over the view out to this many metres
        // (the near cascade), the first one covering the rest of the reach.
        float nearShadowDistance = 0.0f;
        // The 3-D scene is drawn at this share of the window's width and height, then scaled
        // up; the interface is always drawn at the window's own size.
        float renderScale = 1.0f;
        // Share of the particles an effect asks for that it emits.
        float particleShare = 1.0f;
        // Metres from the eye beyond which a mesh is drawn with its simpler far shape (0:
        // never): on a smaller 3-D view its detail covers fewer pixels sooner.
        float farMeshDistance = 0.0f;
    };

    explicit GraphicsQuality(Engine& engine);

    Level Current() const { return level_; }
    void Set(Level level) { level_ = level; }
    const Figures& Get() const { return FiguresOf(level_); }

    static const Figures& FiguresOf(Level level);
    // "LOW", "MEDIUM", "HIGH".
    static std::string_view Name(Level level);
    static std::optional<Level> FromName(std::string_view name);
    // The level a device earns from its typical frame time (in seconds) drawing at MEDIUM
    // before any choice was made: HIGH when it keeps well inside a 60 Hz frame, LOW when it
    // falls under 30 frames a second, MEDIUM between.
    static Level ForFrameTime(float seconds);

private:
    Level level_ = Level::High;
};

}  // namespace engine
