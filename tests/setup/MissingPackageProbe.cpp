// One test that finds a package missing, for missing_package_check.sh: it must be skipped, or
// failed when the environment has HALMA_REQUIRE_ALL=1.
#include "tests/support/MissingPackage.h"

TEST(MissingPackageProbe, APackageIsMissing) {
    HALMA_SKIP_WITHOUT_PACKAGE("halma-no-such-package", "halma-no-such-program");
    ADD_FAILURE() << "the test went on past a missing package";
}
