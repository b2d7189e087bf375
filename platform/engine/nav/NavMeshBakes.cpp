#include "platform/engine/nav/NavMeshBakes.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

#include "platform/engine/log/Log.h"

namespace engine {
namespace {

struct Kept {
    std::string key;
    std::shared_ptr<const NavMeshBakes::Bake> bake;
};

struct Shelf {
    std::mutex mutex;
    std::deque<Kept> kept;  // oldest first
    std::size_t reused = 0;
    std::size_t readFromDisk = 0;
    std::filesystem::path folder;  // empty: memory only
    std::string version;
    bool folderRefused = false;  // said once
};

// Created on first use, which C++ makes safe across threads.
Shelf& TheShelf() {
    static Shelf store;
    return store;
}

template <typename T>
void Put(std::string& key, const T& value) {
    // Copying raw bytes is only defined for such types.
    static_assert(std::is_trivially_copyable_v<T>);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

// Component by component, so any padding in Vector3 stays out of the key.
void Put(std::string& key, Vector3 v) {
    Put(key, v.x);
    Put(key, v.y);
    Put(key, v.z);
}


// --- The files: "DINO-NAV", the format, the game's version, the whole key, the bake, and an
// FNV-1a checksum of every byte before it. Numbers in the machine's own byte order (a file
// from a machine of the other order fails the format's check and is remade).
constexpr char kMagic[8] = {'D', 'I', 'N', 'O', '-', 'N', 'A', 'V'};
constexpr std::uint32_t kFormat = 1;
// A level's mesh is well under a megabyte, its key a few; a file beyond this is not ours.
constexpr std::uintmax_t kLargestFile = 256u << 20;

std::uint64_t Fnv1a(const char* bytes, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The cache's version: the game's, the file format's and Detour's mesh data's.
std::string FullVersion(const std::string& game) {
    return game + "/" + std::to_string(kFormat) + "/detour-" + std::to_string(DT_NAVMESH_VERSION);
}

std::string Encode(const std::string& version, const std::string& key, const NavMeshBakes::Bake& bake) {
    std::string file(kMagic, sizeof(kMagic));
    Put(file, kFormat);
    Put(file, static_cast<std::uint32_t>(version.size()));
    file += version;
    Put(file, static_cast<std::uint64_t>(key.size()));
    file += key;
    Put(file, bake.boundsMin);
    Put(file, bake.boundsMax);
    Put(file, static_cast<std::int32_t>(bake.polygonCount));
    Put(file, static_cast<std::uint64_t>(bake.data.size()));
    file.append(reinterpret_cast<const char*>(bake.data.data()), bake.data.size());
    Put(file, Fnv1a(file.data(), file.size()));
    return file;
}

// Reads what Encode wrote, every byte checked against its length.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    template <typename T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (bytes_.size() - at_ < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool Get(Vector3& v) { return Get(v.x) && Get(v.y) && Get(v.z); }
    // The next `size` bytes, or nullptr when fewer are left.
    const char* Take(std::uint64_t size) {
        if (bytes_.size() - at_ < size) {
            return nullptr;
        }
        const char* taken = bytes_.data() + at_;
        at_ += static_cast<std::size_t>(size);
        return taken;
    }
    std::size_t At() const { return at_; }
    std::size_t Left() const { return bytes_.size() - at_; }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

// The size Detour lays a tile of this header's counts out in, or nullopt for counts no tile has.
std::optional<std::size_t> TileSize(const dtMeshHeader& h) {
    for (const int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount,
                            h.detailVertCount, h.detailTriCount, h.bvNodeCount, h.offMeshConCount}) {
        if (count < 0 || count > (1 << 24)) {
            return std::nullopt;
        }
    }
    auto size = [](std::size_t each, int count) {
        return static_cast<std::size_t>(dtAlign4(static_cast<int>(each * static_cast<std::size_t>(count))));
    };
    return size(sizeof(dtMeshHeader), 1) + size(sizeof(float) * 3, h.vertCount) +
           size(sizeof(dtPoly), h.polyCount) + size(sizeof(dtLink), h.maxLinkCount) +
           size(sizeof(dtPolyDetail), h.detailMeshCount) + size(sizeof(float) * 3, h.detailVertCount) +
           size(4, h.detailTriCount) + size(sizeof(dtBVNode), h.bvNodeCount) +
           size(sizeof(dtOffMeshConnection), h.offMeshConCount);
}

// The bake in `bytes` if it is whole and is `key`'s under `version`; else why not.
std::optional<NavMeshBakes::Bake> Decode(const std::string& bytes, const std::string& version,
                                         const std::string& key, std::string& why) {
    Reader in(bytes);
    const char* magic = in.Take(sizeof(kMagic));
    std::uint32_t format = 0;
    if (magic == nullptr || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0 || !in.Get(format) ||
        format != kFormat) {
        why = "not a navigation mesh file of this format";
        return std::nullopt;
    }
    std::uint32_t versionSize = 0;
    const char* written = in.Get(versionSize) ? in.Take(versionSize) : nullptr;
    if (written == nullptr) {
        why = "cut short";
        return std::nullopt;
    }
    if (std::string_view(written, versionSize) != version) {
        why = "written by another version of the game";
        return std::nullopt;
    }
    std::uint64_t keySize = 0;
    const char* keyBytes = in.Get(keySize) ? in.Take(keySize) : nullptr;
    if (keyBytes == nullptr) {
        why = "cut short";
        return std::nullopt;
    }
    if (std::string_view(keyBytes, keySize) != key) {
        why = "the mesh of another level";
        return std::nullopt;
    }
    NavMeshBakes::Bake bake;
    std::int32_t polygons = 0;
    std::uint64_t dataSize = 0;
    const char* data = nullptr;
    if (in.Get(bake.boundsMin) && in.Get(bake.boundsMax) && in.Get(polygons) && in.Get(dataSize)) {
        data = in.Take(dataSize);
    }
    const std::size_t summed = in.At();
    std::uint64_t checksum = 0;
    if (data == nullptr || !in.Get(checksum)) {
        why = "cut short";
        return std::nullopt;
    }
    if (in.Left() != 0) {
        why = "longer than its contents";
        return std::nullopt;
    }
    if (checksum != Fnv1a(bytes.data(), summed)) {
        why = "damaged (its checksum does not match)";
        return std::nullopt;
    }
    dtMeshHeader header{};
    if (dataSize < sizeof(header)) {
        why = "its mesh data is cut short";
        return std::nullopt;
    }
    std::memcpy(&header, data, sizeof(header));
    const std::optional<std::size_t> laidOut = TileSize(header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION || !laidOut ||
        *laidOut != dataSize || polygons != header.polyCount) {
        why = "its mesh data does not hold together";
        return std::nullopt;
    }
    bake.polygonCount = polygons;
    bake.data.assign(reinterpret_cast<const unsigned char*>(data),
                     reinterpret_cast<const unsigned char*>(data) + dataSize);
    return bake;
}

// Whether `folder` may hold the bakes: a folder of its own, or nothing yet (it is made when
// first written to). A link, even to a folder, is not used: what the game writes stays in its
// data folder.
bool UsableFolder(const std::filesystem::path& folder) {
    std::error_code failed;
    const std::filesystem::file_status status = std::filesystem::symlink_status(folder, failed);
    return status.type() == std::filesystem::file_type::not_found ||
           status.type() == std::filesystem::file_type::directory;
}

// The bake kept in `file` for `key`, or nullptr; a file that is there but unusable is said,
// and removed so that the build writes it afresh.
std::shared_ptr<const NavMeshBakes::Bake> Read(const std::filesystem::path& file,
                                               const std::string& version, const std::string& key) {
    std::error_code failed;
    const std::uintmax_t size = std::filesystem::file_size(file, failed);
    if (failed) {
        return nullptr;  // not kept yet
    }
    std::string why;
    std::optional<NavMeshBakes::Bake> bake;
    if (size > kLargestFile) {
        why = "too large to be a navigation mesh";
    } else {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            why = "unreadable";
        } else {
            bake = Decode(bytes, version, key, why);
        }
    }
    if (!bake) {
        Log::Warningf("Navigation mesh cache {} is built afresh: {}", file.string(), why);
        std::filesystem::remove(file, failed);
        return nullptr;
    }
    return std::make_shared<const NavMeshBakes::Bake>(std::move(*bake));
}

// Writes the file whole or not at all: a new file beside it, then renamed over it.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code failed;
    // Made as the data folder is: only its owner may enter it.
    if (std::filesystem::create_directories(file.parent_path(), failed)) {
        std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, failed);
    }
    std::filesystem::path partial = file;
    partial += ".new-" + std::to_string(static_cast<long>(::getpid()));
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(partial, failed);
            Log::Warningf("Navigation mesh cache {} not written; the next launch builds it again",
                          file.string());
            return;
        }
    }
    std::filesystem::rename(partial, file, failed);
    if (failed) {
        std::filesystem::remove(partial, failed);
        Log::Warningf("Navigation mesh cache {} not written; the next launch builds it again",
                      file.string());
    }
}

}  // namespace

std::string NavMeshBakes::KeyOf(const NavMeshSettings& s, const std::vector<float>& vertices,
                                const std::vector<int>& triangles) {
    std::string key;
    key.reserve(128 + vertices.size() * sizeof(float) + triangles.size() * sizeof(int));
    // Field by field: the struct's padding is not part of the input.
    for (const float value :
         {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
          s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxEdgeError,
          s.detailSampleDistance, s.detailSampleMaxError, s.regionTileSize}) {
        Put(key, value);
    }
    Put(key, s.detailOnGeometry);
    Put(key, s.detailFromGeometry);
    Put(key, s.boundsMin);
    Put(key, s.boundsMax);
    Put(key, vertices.size());
    key.append(reinterpret_cast<const char*>(vertices.data()), vertices.size() * sizeof(float));
    Put(key, triangles.size());
    key.append(reinterpret_cast<const char*>(triangles.data()), triangles.size() * sizeof(int));
    return key;
}

std::shared_ptr<const NavMeshBakes::Bake> NavMeshBakes::Find(const std::string& key) {
    Shelf& store = TheShelf();
    std::filesystem::path folder;
    std::string version;
    {
        const std::lock_guard lock(store.mutex);
        const auto found = std::find_if(store.kept.begin(), store.kept.end(),
                                        [&](const Kept& kept) { return kept.key == key; });
        if (found != store.kept.end()) {
            ++store.reused;
            return found->bake;
        }
        folder = store.folder;
        version = store.version;
    }
    if (folder.empty() || !UsableFolder(folder)) {
        return nullptr;
    }
    std::shared_ptr<const Bake> read = Read(FileOf(folder, key), version, key);
    if (read == nullptr) {
        return nullptr;
    }
    const std::lock_guard lock(store.mutex);
    ++store.reused;
    ++store.readFromDisk;
    store.kept.push_back({key, read});
    while (store.kept.size() > kCapacity) {
        store.kept.pop_front();
    }
    return read;
}

void NavMeshBakes::Store(std::string key, Bake bake) {
    auto kept = std::make_shared<const Bake>(std::move(bake));
    Shelf& store = TheShelf();
    std::filesystem::path folder;
    std::string version;
    {
        const std::lock_guard lock(store.mutex);
        folder = store.folder;
        version = store.version;
    }
    if (!folder.empty() && UsableFolder(folder)) {
        Write(FileOf(folder, key), Encode(version, key, *kept));
    } else if (!folder.empty()) {
        const std::lock_guard lock(store.mutex);
        if (!store.folderRefused) {
            store.folderRefused = true;
            Log::Warningf("Navigation mesh cache {} is not a folder of its own; meshes are kept for "
                          "this run only", folder.string());
        }
    }
    const std::lock_guard lock(store.mutex);
    std::erase_if(store.kept, [&](const Kept& k) { return k.key == key; });
    store.kept.push_back({std::move(key), std::move(kept)});
    while (store.kept.size() > kCapacity) {
        store.kept.pop_front();
    }
}

void NavMeshBakes::KeepOnDisk(std::filesystem::path folder, std::string version) {
    Shelf& store = TheShelf();
    const std::lock_guard lock(store.mutex);
    store.folder = std::move(folder);
    store.version = FullVersion(version);
    store.folderRefused = false;
}

std::filesystem::path NavMeshBakes::FileOf(const std::filesystem::path& folder, const std::string& key) {
    // The name is the digest alone: nothing of the level's own data reaches the path.
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.navmesh",
                  static_cast<unsigned long long>(Fnv1a(key.data(), key.size())));
    return folder / name;
}

std::size_t NavMeshBakes::ReadFromDisk() {
    Shelf& store = TheShelf();
    const std::lock_guard lock(store.mutex);
    return store.readFromDisk;
}

std::size_t NavMeshBakes::Reused() {
    Shelf& store = TheShelf();
    const std::lock_guard lock(store.mutex);
    return store.reused;
}

void NavMeshBakes::Clear() {
    Shelf& store = TheShelf();
    const std::lock_guard lock(store.mutex);
    // The reuse count is left as it is.
    store.kept.clear();
}

}  // namespace engine
