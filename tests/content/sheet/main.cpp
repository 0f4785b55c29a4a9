// halma_contact_sheet: the halma executable's window and driver showing ContactSheetScene.
// Takes the same command line (so --headless --script FILE with "screenshot" lines saves the
// pages); the manifest comes from the build unless HALMA_MANIFEST names another one.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "desktop/HalmaApp.h"
#include "engine/Director.h"
#include "tests/content/sheet/ContactSheetScene.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const desktop::ParsedOptions parsed = desktop::parseHalmaOptions(args);
    if (!parsed.ok()) {
        std::cerr << "halma_contact_sheet: " << parsed.error << "\n" << desktop::halmaUsage();
        return 2;
    }
    const char* manifest = std::getenv("HALMA_MANIFEST");
    content::SheetContent sheet =
        content::ContactSheetScene::readManifest(manifest ? manifest : HALMA_MANIFEST);
    if (sheet.frames.empty()) {
        std::cerr << "halma_contact_sheet: no frames in the manifest\n";
        return 1;
    }
    desktop::AppHooks hooks;
    hooks.start = [sheet] {
        engine::Director::shared().runWithScene(content::ContactSheetScene::scene(sheet));
        return true;
    };
    return desktop::runHalma(parsed.options, hooks);
}
