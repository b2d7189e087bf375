#include "platform/engine/prefs/SaveSync.h"

namespace engine {

void SaveCommitted() {}

}  // namespace engine
