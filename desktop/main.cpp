// halma: the game on the desktop. See desktop/driver/HalmaOptions.h for the command line and
// desktop/driver/Script.h for driver scripts.
#include <iostream>
#include <string>
#include <vector>

#include "desktop/HalmaApp.h"
#include "desktop/TestScene.h"

namespace {

// The application's hooks into the engine. The start sequence of the game's application layer
// belongs here; until it exists, the executable shows the test scene.
desktop::AppHooks applicationHooks() {
    desktop::AppHooks hooks;
    hooks.start = desktop::runTestScene;
    return hooks;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const desktop::ParsedOptions parsed = desktop::parseHalmaOptions(args);
    if (!parsed.ok()) {
        std::cerr << "halma: " << parsed.error << "\n" << desktop::halmaUsage();
        return 2;
    }
    return desktop::runHalma(parsed.options, applicationHooks());
}
