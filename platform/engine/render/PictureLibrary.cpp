/*
 * Keeps pictures as a list of name and texture pairs in the order added, searched from the front
 * by exact, case-sensitive name. Add replaces a known name in place, so a name has at most one
 * entry.
 */
#include "platform/engine/render/PictureLibrary.h"

#include <algorithm>

#include "platform/engine/log/Log.h"

namespace engine::render {

PictureLibrary::PictureLibrary(Engine& /*engine*/) {}

void PictureLibrary::Add(std::string name, std::shared_ptr<Texture> texture) {
    if (!texture) {
        Log::Warningf("Picture \"{}\" refused: it has no texture", name);
        return;
    }
    for (auto& [known, current] : pictures_) {
        if (known == name) {
            current = std::move(texture);
            return;
        }
    }
    pictures_.emplace_back(std::move(name), std::move(texture));
}

bool PictureLibrary::Has(std::string_view name) const {
    return std::any_of(pictures_.begin(), pictures_.end(),
                       [&](const auto& entry) { return entry.first == name; });
}

std::shared_ptr<Texture> PictureLibrary::Find(std::string_view name) {
    for (const auto& [known, texture] : pictures_) {
        if (known == name) {
            return texture;
        }
    }
    // A name stays in reported_ even after Add supplies its picture, so a repeated lookup of a
    // missing name logs nothing more.
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        Log::Warningf("No picture is named \"{}\"; its image draws as a plain rectangle", name);
    }
    return nullptr;
}

}  // namespace engine::render
