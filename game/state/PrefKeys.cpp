#include "game/state/PrefKeys.h"

namespace game::PrefKeys {
namespace {

std::string Join(std::string_view prefix, int n) {
    // std::to_string of an int ignores the locale, so a key never picks up grouping marks
    // on a phone set to another language.
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

}  // namespace

std::string Gun(int n) {
    return Join(GunPrefix, n);
}

std::string Level(int n) {
    return Join(LevelPrefix, n);
}

}  // namespace game::PrefKeys
