#pragma once
// A test that cannot run because a program of a package that scripts/packages.txt lists is
// missing. It is skipped, so that a developer without the package still runs the rest; a run
// that must hold the whole suite (HALMA_REQUIRE_ALL=1 in the environment, as ./run.sh test and
// CI set it) fails it instead, since a suite that shrinks for a missing package proves nothing.
// Skips for any other reason (no root, no display) stay GTEST_SKIP.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace halma_tests {

inline bool wholeSuiteRequired() {
    const char* value = std::getenv("HALMA_REQUIRE_ALL");
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

}  // namespace halma_tests

// Ends the test (from its body or SetUp): skipped, or failed under HALMA_REQUIRE_ALL=1.
// PACKAGE is the Debian package, WHAT what is missing ("mosquitto_pub").
#define HALMA_SKIP_WITHOUT_PACKAGE(PACKAGE, WHAT)                                         \
    do {                                                                                  \
        if (::halma_tests::wholeSuiteRequired()) {                                        \
            GTEST_FAIL() << (WHAT) << " is missing: install the package " << (PACKAGE)    \
                         << " (scripts/setup.sh does); HALMA_REQUIRE_ALL=1 fails a test " \
                            "that would be skipped for it";                               \
        }                                                                                 \
        GTEST_SKIP() << (WHAT) << " is missing (the package " << (PACKAGE) << ")";        \
    } while (false)
