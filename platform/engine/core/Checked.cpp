/*
 * Writes the warning lines for failed lookups of scene content, naming the component's type and
 * its object's path.
 */
#include "platform/engine/core/Checked.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/TypeName.h"
#include "platform/engine/log/Log.h"

namespace engine {

void Checked::ReportMissing(const Component& owner, std::string_view field) {
    Log::Warningf("{} on \"{}\": {} is missing; skipped", TypeNameOf(owner),
                  owner.GetSceneObject().Path(), field);
}

// The index comes as text, so one function serves every integer type and a negative index prints
// as it was given: "Field[-1] is missing (4 entries)".
void Checked::ReportOutside(const Component& owner, std::string_view field, std::string_view index,
                            std::size_t entries) {
    Log::Warningf("{} on \"{}\": {}[{}] is missing ({} {}); skipped", TypeNameOf(owner),
                  owner.GetSceneObject().Path(), field, index, entries,
                  entries == 1 ? "entry" : "entries");
}

}  // namespace engine
