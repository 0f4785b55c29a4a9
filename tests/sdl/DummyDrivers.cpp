// Every SDL test runs on SDL's dummy drivers: CI has neither a display nor a sound card.
#include <cstdlib>

namespace {

const bool DUMMY_DRIVERS = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}();

}  // namespace
