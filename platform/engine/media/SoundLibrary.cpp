/*
 * Keeps makers and finished clips in two maps under the same names. Find looks among the clips
 * first and runs a maker only on a miss; Play and PlayAt go through it, so a sound's first play
 * also pays for making it.
 */
#include "platform/engine/media/SoundLibrary.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/media/AudioListener.h"

namespace engine {

SoundLibrary::SoundLibrary(Engine& engine) : engine_(engine) {}

void SoundLibrary::Register(std::string name, Maker maker) {
    // Must come before the name is moved from below; a clip left here would hide the new maker
    // from Find.
    if (const auto made = made_.find(name); made != made_.end()) {
        made_.erase(made);
    }
    makers_.insert_or_assign(std::move(name), std::move(maker));
}

bool SoundLibrary::Has(std::string_view name) const {
    return makers_.find(name) != makers_.end();
}

std::shared_ptr<const AudioClip> SoundLibrary::Find(std::string_view name) {
    if (const auto made = made_.find(name); made != made_.end()) {
        return made->second;
    }
    const auto maker = makers_.find(name);
    if (maker == makers_.end()) {
        if (reported_.insert(std::string(name)).second) {
            Log::Warningf("No sound named \"{}\"", name);
        }
        return nullptr;
    }
    std::shared_ptr<const AudioClip> clip = maker->second ? maker->second() : nullptr;
    // A null result is kept too, so a maker that failed is not run again until its name is
    // registered anew.
    made_.emplace(std::string(name), clip);
    return clip;
}

void SoundLibrary::Play(std::string_view name, float volume) {
    if (Empty()) {
        return;
    }
    engine_.Service<AudioListener>().PlayOneShot(Find(name), volume);
}

void SoundLibrary::PlayAt(std::string_view name, Vector3 position, float volume) {
    if (Empty()) {
        return;
    }
    engine_.Service<AudioListener>().PlayOneShotAt(Find(name), position, volume);
}

}  // namespace engine
