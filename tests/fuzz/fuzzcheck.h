// What a fuzz target asserts: a broken promise stops the run at once, where
// libFuzzer keeps the input that broke it.
#ifndef TESTS_FUZZCHECK_H
#define TESTS_FUZZCHECK_H

#include <cstdlib>

#define CHECK(condition) \
    do { \
        if (!(condition)) \
            abort(); \
    } while (0)

#endif
