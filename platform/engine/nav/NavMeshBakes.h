#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/nav/NavMeshSettings.h"

namespace engine {

// The navigation meshes this process has built, by exactly what they were built from, so a
// level loaded again (a restart, the next level of the same map, the next mission of a
// benchmark) gets its mesh without building it: the build is a quarter of a mission's time
// headless, and seconds of a phone's loading bar.
//
// The key is the whole input of a build, byte for byte: every setting and every vertex and
// triangle that went in. A mesh is reused only for the same input, and the same input always
// builds the same mesh, so a reused mesh is the one a build would make; any change to the
// level's static colliders (one box moved a millimetre) is another key and builds afresh.
// What is kept is Detour's mesh data as it came out of the build, before a mesh was made of
// it: each reuse makes its own mesh from a copy. Thread-safe; a few recent meshes are kept.
//
// The game also keeps its bakes in its data folder for the launches to come (KeepOnDisk): one
// file per input, named by the key's digest alone, holding the game's version, the whole key
// and the bake under a checksum. A file is used only when every byte of that holds and the
// mesh data's own header accounts for its size; anything else (damaged, cut short, another
// version's, another input's) is said in one line, removed and built afresh.
class NavMeshBakes {
public:
    struct Bake {
        std::vector<unsigned char> data;  // Detour's tile data, untouched
        Vector3 boundsMin;
        Vector3 boundsMax;
        int polygonCount = 0;
    };

    // Meshes kept; the oldest goes when another comes.
    static constexpr std::size_t kCapacity = 8;

    // The key of a build from these settings, vertices (x, y, z each) and triangles.
    static std::string KeyOf(const NavMeshSettings& settings, const std::vector<float>& vertices,
                             const std::vector<int>& triangles);
    // The bake of `key`, or nullptr.
    static std::shared_ptr<const Bake> Find(const std::string& key);
    static void Store(std::string key, Bake bake);

    // How many builds were served from a bake since the process started (tests).
    static std::size_t Reused();
    // Forgets every bake in memory (tests that need a build to run); the files stay.
    static void Clear();

    // Keeps every bake in `folder` too (created when first written to) and looks there for an
    // input not in memory. `version` is the game's: a file written by another version is
    // remade. An empty folder keeps bakes in memory only, as at launch.
    static void KeepOnDisk(std::filesystem::path folder, std::string version);
    // The file under `folder` that keeps the bake of `key`.
    static std::filesystem::path FileOf(const std::filesystem::path& folder, const std::string& key);
    // How many bakes were read from files since the process started (tests).
    static std::size_t ReadFromDisk();
};

}  // namespace engine
