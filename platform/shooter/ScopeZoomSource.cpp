#include "platform/shooter/ScopeZoomSource.h"

namespace shooter {

ScopeZoomSource::ScopeZoomSource(engine::Engine& /*engine*/) {}

}  // namespace shooter
