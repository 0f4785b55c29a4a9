// halma_contact_sheet: ContactSheetScene in the engine's own desktop window (or headless), with
// halma's command line and script driver, so that --headless --script FILE with "screenshot"
// lines saves the pages. It runs the engine directly, not the game: the sheet shows the content
// as the engine draws it. The manifest comes from the build unless HALMA_MANIFEST names another.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/driver/HalmaOptions.h"
#include "desktop/driver/Script.h"
#include "desktop/driver/ScriptRunner.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/NodeInfo.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlFrameLoop.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlScreenshot.h"
#include "engine/sdl/SdlWindowSurface.h"
#include "tests/content/sheet/ContactSheetScene.h"

namespace {

// What a sheet script may ask: screenshots, the scene's class and its page nodes. The sheet takes
// no input.
class SheetTarget : public desktop::DriverTarget {
  public:
    SheetTarget(engine::Director& director, engine::SdlDisplay& display,
                engine::SdlRenderer* sdlRenderer)
        : director_(director), display_(display), sdlRenderer_(sdlRenderer) {}

    // The driver's interface requires these, and a script that sends input to the sheet changes
    // nothing.
    void touchBegan(float, float) override {}
    void touchMoved(float, float) override {}
    void touchEnded(float, float) override {}
    void keyBack() override {}
    void insertText(const std::string&) override {}
    bool screenshot(const std::string& path, std::string& error) override {
        // The CPU surface's renderer is preferred when the display has one. Otherwise sdlRenderer_
        // is dereferenced, so a display must offer one or the other before a screenshot is asked
        // for.
        if (engine::SdlWindowSurface* cpu = display_.cpuSurface()) {
            return engine::saveScreenshot(cpu->renderer(), director_, path, error);
        }
        return engine::saveScreenshot(*sdlRenderer_, director_, path, error);
    }
    std::string screenClassName() const override {
        const engine::Scene* scene = engine::shownScene(director_);
        return scene ? engine::className(*scene) : std::string();
    }
    bool screenHasNode(const std::string& name) const override {
        const engine::Scene* scene = engine::shownScene(director_);
        return scene && scene->findDescendantByName(name);
    }

  private:
    engine::Director& director_;
    engine::SdlDisplay& display_;
    // Owned by main, and null when the display has no SDL renderer.
    engine::SdlRenderer* sdlRenderer_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const desktop::ParsedOptions parsed = desktop::parseHalmaOptions(args);
    if (!parsed.ok()) {
        std::cerr << "halma_contact_sheet: " << parsed.error << "\n" << desktop::halmaUsage();
        // A bad command line exits with 2; later failures, including a script that fails while
        // running, exit with 1.
        return 2;
    }
    const desktop::HalmaOptions& options = parsed.options;
    desktop::Script script;
    // With no script path the script stays empty, and the frame loop below checks the path before
    // it consults the runner.
    if (!options.scriptPath.empty()) {
        script = desktop::loadScript(options.scriptPath);
        if (!script.ok()) {
            std::cerr << "halma_contact_sheet: " << script.error << "\n";
            return 1;
        }
    }
    // The environment variable is looked up at run time; the macro of the same name is the path
    // fixed by the build.
    const char* manifest = std::getenv("HALMA_MANIFEST");
    const content::SheetContent sheet =
        content::ContactSheetScene::readManifest(manifest ? manifest : HALMA_MANIFEST);
    // Also catches an unreadable manifest, which comes back as empty lists. A manifest with
    // skeletons but no frames is refused as well.
    if (sheet.frames.empty()) {
        std::cerr << "halma_contact_sheet: no frames in the manifest\n";
        return 1;
    }
    // Set before the scene is made, since building it loads packs and fonts by paths relative to
    // this root.
    engine::FileUtils::setResourceRoot(options.resourceDir.empty() ? HALMA_RESOURCE_DIR
                                                                   : options.resourceDir);

    engine::DisplayConfig config;
    config.width = options.width;
    config.height = options.height;
    config.fullscreen = options.fullscreen;
    config.headless = options.headless;
    std::unique_ptr<engine::SdlDisplay> display = engine::SdlDisplay::open(config);
    if (!display) {
        std::cerr << "halma_contact_sheet: cannot open a window (try --headless)\n";
        return 1;
    }
    engine::Director& director = engine::Director::shared();
    // Declared after the display, so it is destroyed before the display whose renderer it wraps.
    std::unique_ptr<engine::SdlRenderer> sdlRenderer;
    if (display->renderer()) {
        sdlRenderer = std::make_unique<engine::SdlRenderer>(display->renderer());
    }
    // A headless run gives the director no renderer; the pages are drawn when a screenshot passes
    // one in.
    if (!display->headless()) {
        engine::SdlWindowSurface* cpu = display->cpuSurface();
        // The cast gives both branches one common type, which the conditional needs.
        director.setRenderer(cpu ? static_cast<engine::Renderer*>(&cpu->renderer())
                                 : sdlRenderer.get());
    }
    // Sizes come before the scene, because the sheet asks for the visible size while it is being
    // set up. The height is held at 768 units and the width follows the window's shape, so 1920 x
    // 1200 gives about 1229 units across.
    director.setFrameSize(display->pixelSize());
    director.setDesignResolutionSize(1366, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    director.setAnimationInterval(1.0 / 60.0);
    std::unique_ptr<engine::SdlInput> input;
    if (!display->headless()) {
        input = std::make_unique<engine::SdlInput>(*display, director);
        input->updateFrameSize();
    }
    director.runWithScene(content::ContactSheetScene::scene(sheet));

    SheetTarget target(director, *display, sdlRenderer.get());
    desktop::ScriptRunner runner(script.commands, target);
    int status = 0;
    engine::SdlFrameLoop loop(*display, input.get(), director);
    // Returning false ends the loop. Without a script, or once it has finished, a window stays
    // open for looking at, but a headless run stops, as nobody could close it.
    loop.run([&](double dt) {
        if (options.scriptPath.empty()) return !options.headless;
        if (runner.status() == desktop::ScriptRunner::Status::FINISHED) return !options.headless;
        // The frame on which the script finishes falls under the default and goes on; the check
        // above acts on it one frame later.
        switch (runner.frame(dt)) {
            case desktop::ScriptRunner::Status::FAILED:
                std::cerr << "halma_contact_sheet: " << runner.failure() << "\n";
                status = 1;
                return false;
            case desktop::ScriptRunner::Status::QUIT:
                return false;
            default:
                return true;
        }
    });
    // The director is shared and outlives main's locals, so it is reset while the display,
    // renderer and input it worked with still exist.
    director.reset();
    return status;
}
