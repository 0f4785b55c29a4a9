// libFuzzer entry point for the nearby parsers.
#include "desktop/nearby/fuzz/NearbyParsersFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    desktop::fuzzNearbyParsers(data, size);
    return 0;
}
