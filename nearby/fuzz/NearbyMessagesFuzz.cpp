// libFuzzer entry: arbitrary deliveries to the nearby message handling, on a room master and on
// a client (see NearbyMessagesFuzzInput.h for the input's shape).
#include "nearby/fuzz/NearbyMessagesFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runNearbyMessagesFuzzInput(data, size);
}
