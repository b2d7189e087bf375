#pragma once

namespace adsdk {

enum class AdKind { Interstitial, Rewarded };

}  // namespace adsdk
