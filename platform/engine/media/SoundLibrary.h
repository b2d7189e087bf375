#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/media/AudioClip.h"

namespace engine {

class Engine;

// Sounds by name, as the picture library holds pictures by name: the game registers how to
// make each one, and whoever plays a sound (the shooter framework's guns, a creature, a
// button) asks for it by the name both sides agree on. A sound is made the first time it
// is asked for and kept, so starting the game costs nothing for sounds nobody plays yet.
// Reach it with engine.Service<SoundLibrary>().
class SoundLibrary final : public EngineSystem {
public:
    using Maker = std::function<std::shared_ptr<const AudioClip>()>;

    explicit SoundLibrary(Engine& engine);

    // A second registration of a name replaces the first (and drops what it made).
    void Register(std::string name, Maker maker);
    bool Has(std::string_view name) const;
    bool Empty() const { return makers_.empty(); }

    // The clip of that name, made now if it was not yet. Nothing for a name nobody
    // registered (one log line per name, so a typo is seen without flooding the log), or for
    // a maker that gave nothing.
    std::shared_ptr<const AudioClip> Find(std::string_view name);

    // Plays the named sound once on the audio listener at `volume`. A library with nothing
    // registered (a test that did not set up the game's sounds) plays nothing, quietly.
    void Play(std::string_view name, float volume = 1.0f);
    // The same, placed in the world: quieter further from the listener's ears.
    void PlayAt(std::string_view name, Vector3 position, float volume = 1.0f);

private:
    Engine& engine_;
    std::map<std::string, Maker, std::less<>> makers_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> made_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
