#pragma once
// The halma executable's body: a host of the game library (embed/halma_nuvi.h). It opens the
// window (or none, headless), gives the game its host table (the desktop's services, the sound,
// the log and the keyboard), creates the game and runs the frame loop with the script driver
// until the game, the script, the window or a signal ends the run, then destroys the game.
#include "desktop/driver/HalmaOptions.h"

namespace desktop {

// Runs the game; answers the process's exit status: 0 when the game or the script ended it, the
// window was closed or SIGINT or SIGTERM came (each ends the run as a close the game does not
// take: the settings are written and everything shut down), 1 when the script failed or the game
// could not start. --help and --version are answered here too. One run at a time (the game
// library holds one game per process).
int runHalma(const HalmaOptions& options);

}  // namespace desktop
