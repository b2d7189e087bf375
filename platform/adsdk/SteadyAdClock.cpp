/*
 * Counts real seconds from the moment the clock object was constructed.
 */
#include "platform/adsdk/SteadyAdClock.h"

namespace adsdk {

double SteadyAdClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace adsdk
