#pragma once

#include <cstdio>
#include <cstdlib>

namespace vorn::fuzz {

// A broken invariant: named on stderr, then abort(), which libFuzzer reports
// as a crash and keeps the input that caused it.
inline void Require(bool holds, const char* invariant) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", invariant);
        std::abort();
    }
}

}  // namespace vorn::fuzz
