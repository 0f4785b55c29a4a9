#pragma once
// The halma executable's body: sets up the engine services from the command line, opens the
// window (or the headless surface), calls the game's start sequence and runs the frame loop with
// the script driver until the game ends. Typed text (the keyboard, or a script's `text`) goes to
// the text field attached to engine::TextInput; the window's text input is on while one is.
#include <functional>
#include <string>

#include "desktop/driver/HalmaOptions.h"

namespace engine {
class Node;
}

namespace desktop {

class DirectorTarget;

// What the application layer does when the engine tells it about its life.
struct AppHooks {
    // Runs once the engine is up: builds and runs the first scene. False ends the run (status 1).
    std::function<bool()> start;
    // The window was minimised / shown again (the phone's background and foreground).
    std::function<void()> didEnterBackground;
    std::function<void()> willEnterForeground;
    // Once a frame before the game advances by dt, with the driver's view of the game (the
    // stand-in player taps through it). May be empty.
    std::function<void(double dt, DirectorTarget& game)> everyFrame;
    // The running screen as text for a script's save-board; empty when it shows no board.
    std::function<std::string(engine::Node* screen)> boardText;
    // The window's close button (or a script's `close`): true when the game takes it and goes
    // on; false, or unset, ends the run.
    std::function<bool()> closeRequested;
};

// Runs the game; answers the process's exit status: 0 when the game or the script ended it, the
// window was closed or SIGINT or SIGTERM came (each ends the run as a close the game does not
// take: the settings are written and everything shut down), 1 when the script failed or the game
// could not start. --help and --version are answered here too.
int runHalma(const HalmaOptions& options, const AppHooks& hooks);

}  // namespace desktop
