// halma: the game on the desktop, a host of the game library. See desktop/driver/HalmaOptions.h
// for the command line and desktop/driver/Script.h for driver scripts.
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "desktop/HalmaApp.h"

int main(int argc, char** argv) {
    // The user's character set, for the window system's texts: the window's title ("Halma Nuvi
    // — device 2") reaches the window manager as UTF-8 only under it. Numbers keep the C locale.
    std::setlocale(LC_CTYPE, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    const desktop::ParsedOptions parsed = desktop::parseHalmaOptions(args);
    if (!parsed.ok()) {
        std::cerr << "halma: " << parsed.error << "\n" << desktop::halmaUsage();
        return 2;
    }
    return desktop::runHalma(parsed.options);
}
