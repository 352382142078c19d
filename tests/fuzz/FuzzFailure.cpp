/*
 * Reports the broken rule on stderr, then aborts the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

void FuzzFailure(const char* rule) {
    std::fprintf(stderr, "fuzz rule broken: %s\n", rule);
    std::abort();
}
