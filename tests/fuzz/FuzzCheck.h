#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A harness's own check: a broken promise of the code under test aborts, which the fuzzer
// reports as a crash and the corpus replay as a failed test.
inline void Check(bool held, const char* promise) {
    if (!held) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

}  // namespace fuzz
