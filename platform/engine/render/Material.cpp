/*
 * Numbers each material made from settings out of one atomic counter, so concurrent construction
 * cannot repeat an id.
 */
#include "platform/engine/render/Material.h"

#include <atomic>
#include <utility>

namespace engine::render {
namespace {

std::uint64_t NextMaterialId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

Material::Material(Settings settings) : settings_(std::move(settings)), id_(NextMaterialId()) {}

}  // namespace engine::render
