/*
 * Maps names to textures in a flat list with one entry per name. An entry holds a finished
 * texture, a maker still to run, or neither once a maker has given nothing. Find runs the maker on
 * the first request and keeps its result in the entry. Failed lookups return null and pass through
 * Report, which remembers the names it has logged.
 */
#include "platform/engine/render/PictureLibrary.h"

#include <algorithm>

#include "platform/engine/log/Log.h"

namespace engine::render {

PictureLibrary::PictureLibrary(Engine& /*engine*/) {}

// The pointer is into pictures_, so it must not be used after anything is appended to the list.
PictureLibrary::Entry* PictureLibrary::Named(std::string_view name) {
    for (Entry& entry : pictures_) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

void PictureLibrary::Add(std::string name, std::shared_ptr<Texture> texture) {
    if (!texture) {
        Log::Warningf("Picture \"{}\" refused: it has no texture", name);
        return;
    }
    if (Entry* known = Named(name)) {
        known->texture = std::move(texture);
        known->make = nullptr;
        return;
    }
    pictures_.push_back({std::move(name), std::move(texture), nullptr});
}

void PictureLibrary::AddMaker(std::string name, Maker make) {
    if (!make) {
        Log::Warningf("Picture \"{}\" refused: it has no maker", name);
        return;
    }
    if (Entry* known = Named(name)) {
        known->texture = nullptr;
        known->make = std::move(make);
        return;
    }
    pictures_.push_back({std::move(name), nullptr, std::move(make)});
}

bool PictureLibrary::Has(std::string_view name) const {
    return std::any_of(pictures_.begin(), pictures_.end(),
                       [&](const Entry& entry) { return entry.name == name; });
}

bool PictureLibrary::Drawn(std::string_view name) const {
    return std::any_of(pictures_.begin(), pictures_.end(),
                       [&](const Entry& entry) { return entry.name == name && entry.texture != nullptr; });
}

void PictureLibrary::Report(std::string_view name, std::string_view why) {
    // One list serves both reasons, so a name logged as unknown stays silent if its maker later
    // draws nothing.
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        Log::Warningf("{} \"{}\"; its image draws as a plain rectangle", why, name);
    }
}

std::shared_ptr<Texture> PictureLibrary::Find(std::string_view name) {
    Entry* entry = Named(name);
    if (entry == nullptr) {
        Report(name, "No picture is named");
        return nullptr;
    }
    if (entry->texture == nullptr && entry->make) {
        // Moved out first: a maker that finds pictures of its own may add to the library.
        Maker make = std::move(entry->make);
        entry->make = nullptr;
        std::shared_ptr<Texture> drawn = make();
        // Looked up again because the maker may have grown the list and moved its entries.
        entry = Named(name);
        // If the maker itself registered something under this name, that newer entry stays and the
        // drawn texture is dropped.
        if (entry != nullptr && entry->texture == nullptr && !entry->make) {
            entry->texture = std::move(drawn);
        }
    }
    if (entry == nullptr || entry->texture == nullptr) {
        Report(name, "Nothing was drawn for the picture");
        return nullptr;
    }
    return entry->texture;
}

}  // namespace engine::render
