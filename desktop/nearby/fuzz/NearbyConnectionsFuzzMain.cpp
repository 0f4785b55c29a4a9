// libFuzzer entry point for whole room connections.
#include <cstddef>
#include <cstdint>

#include "desktop/nearby/fuzz/NearbyConnectionsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    desktop::fuzzNearbyConnections(data, size);
    return 0;
}
