#pragma once

// Assertions that log and recover instead of crashing: the condition's value is
// returned so the caller can take a safe path.

#include <cstdio>

namespace px3 {

inline bool checkFailed(const char *cond, const char *file, int line)
{
    std::fprintf(stderr, "px3: assertion \"%s\" failed at %s:%d\n", cond, file, line);
    return false;
}

} // namespace px3

#define PX3_CHECK(cond) ((cond) ? true : ::px3::checkFailed(#cond, __FILE__, __LINE__))
