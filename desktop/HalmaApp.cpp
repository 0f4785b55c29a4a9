#include "desktop/HalmaApp.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>

#include "desktop/QuitSignals.h"
#include "desktop/driver/DirectorTarget.h"
#include "desktop/driver/Script.h"
#include "desktop/driver/ScriptRunner.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/TextInput.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlFrameLoop.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlScreenshot.h"
#include "engine/sdl/SdlWindowSurface.h"

#ifndef HALMA_RESOURCE_DIR
#define HALMA_RESOURCE_DIR "resources"
#endif
#ifndef HALMA_VERSION
#define HALMA_VERSION "0.0.0"
#endif

namespace desktop {

namespace {

// The design size the game is drawn at: 768 units always span the screen's height.
constexpr float DESIGN_WIDTH = 1366.0f;
constexpr float DESIGN_HEIGHT = 768.0f;

// The game's window icon, a picture of the content.
constexpr const char* ICON = "halma-nuvi.png";

// Installed (cmake --install), PREFIX/bin/halma loads PREFIX/share/halma-nuvi; run from the
// build, the build's content folder.
std::filesystem::path defaultResourceDir() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            exe.parent_path().parent_path() / "share" / "halma-nuvi";
        if (std::filesystem::is_directory(installed / "tpack", error)) return installed;
    }
    return HALMA_RESOURCE_DIR;
}

void setUpServices(const HalmaOptions& options) {
    engine::Settings::shared().open(options.profileDir.empty()
                                        ? engine::Settings::dirFromArgs({})
                                        : std::filesystem::path(options.profileDir));
    if (options.seed) engine::Random::shared().seed(*options.seed);
    const std::filesystem::path resources = options.resourceDir.empty()
                                                ? defaultResourceDir()
                                                : std::filesystem::path(options.resourceDir);
    engine::FileUtils::setResourceRoot(resources);
    engine::log("halma: content from %s", resources.c_str());
}

// Everything that must go when the run ends, in this order.
void shutDown(engine::Director& director) {
    engine::TextInput::shared().setKeyboardListener(nullptr);
    engine::Audio::player().end();
    director.reset();
    engine::Settings::shared().flush();
    engine::Audio::setPlayer(nullptr);
}

}  // namespace

int runHalma(const HalmaOptions& options, const AppHooks& hooks) {
    if (options.help) {
        std::cout << halmaUsage();
        return 0;
    }
    if (options.version) {
        std::cout << "halma " << HALMA_VERSION << "\n";
        return 0;
    }

    Script script;
    if (!options.scriptPath.empty()) {
        script = loadScript(options.scriptPath);
        if (!script.ok()) {
            std::cerr << "halma: " << options.scriptPath << ": " << script.error << "\n";
            return 1;
        }
    }

    if (options.logTime) {
        engine::setLogSink([](const std::string& line) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::fprintf(stderr, "%lld.%06ld %s\n", static_cast<long long>(now.tv_sec),
                         now.tv_nsec / 1000, line.c_str());
        });
    }
    setUpServices(options);
    // Before SDL starts, so that its own handlers stay out.
    QuitSignals quitSignals;
    engine::DisplayConfig config;
    config.width = options.width;
    config.height = options.height;
    config.fullscreen = options.fullscreen;
    config.headless = options.headless;
    config.drawing = options.drawing == "gpu"   ? engine::DisplayConfig::Drawing::GPU
                     : options.drawing == "cpu" ? engine::DisplayConfig::Drawing::CPU
                                                : engine::DisplayConfig::Drawing::AUTO;
    std::unique_ptr<engine::SdlDisplay> display = engine::SdlDisplay::open(config);
    if (!display) {
        std::cerr << "halma: cannot open "
                  << (options.headless ? "the offscreen surface" : "a window (try --headless)")
                  << "\n";
        return 1;
    }

    if (!display->headless() && engine::FileUtils::isFileExist(ICON)) {
        display->setIcon(engine::FileUtils::fullPath(ICON).string());
    }
    engine::Director& director = engine::Director::shared();
    // SDL draws headless runs and windows with a graphics card; the engine's CPU renderer draws
    // windows without one.
    std::unique_ptr<engine::SdlRenderer> sdlRenderer;
    if (display->renderer())
        sdlRenderer = std::make_unique<engine::SdlRenderer>(display->renderer());
    engine::SdlWindowSurface* cpuSurface = display->cpuSurface();
    // A window shows every frame. A headless run draws only for its screenshots: software
    // drawing costs far more than the game's logic, and nothing else looks at the pixels.
    if (!display->headless()) {
        director.setRenderer(cpuSurface ? static_cast<engine::Renderer*>(&cpuSurface->renderer())
                                        : sdlRenderer.get());
    }
    director.setFrameSize(display->pixelSize());
    director.setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT,
                                     engine::ResolutionPolicy::FIXED_HEIGHT);
    director.setAnimationInterval(1.0 / 60.0);
    // Headless runs make no sound; the silent player still keeps the game's audio state.
    engine::Audio::setPlayer(options.headless ? nullptr : engine::createSdlAudio());

    std::unique_ptr<engine::SdlInput> input;
    if (!display->headless()) {
        input = std::make_unique<engine::SdlInput>(*display, director);
        input->onText = [](const std::string& text) {
            engine::TextInput::shared().insertText(text);
        };
        input->onDeleteBackward = [] { engine::TextInput::shared().deleteBackward(); };
        // The window delivers typed text only while a field has the keyboard.
        SDL_StopTextInput();
        engine::TextInput::shared().setKeyboardListener([](bool shown) {
            if (shown) {
                SDL_StartTextInput();
            } else {
                SDL_StopTextInput();
            }
        });
        input->onBackground = hooks.didEnterBackground;
        input->onForeground = hooks.willEnterForeground;
        input->onCloseRequest = hooks.closeRequested;
        input->updateFrameSize();
    }

    if (!hooks.start || !hooks.start()) {
        std::cerr << "halma: the game did not start\n";
        shutDown(director);
        return 1;
    }

    DirectorTarget target(
        director,
        [&](const std::string& path, std::string& error) {
            return cpuSurface
                       ? engine::saveScreenshot(cpuSurface->renderer(), director, path, error)
                       : engine::saveScreenshot(*sdlRenderer, director, path, error);
        },
        [](const std::string& text) {
            if (!engine::TextInput::shared().insertText(text)) {
                engine::log("halma: no text field has the keyboard for \"%s\"", text.c_str());
            }
        },
        [&hooks] { return hooks.closeRequested && hooks.closeRequested(); });
    if (hooks.boardText) target.setBoardFunction(hooks.boardText);
    ScriptRunner runner(script.commands, target);
    const bool scripted = !options.scriptPath.empty();
    int status = 0;

    engine::SdlFrameLoop loop(*display, input.get(), director);
    loop.setPace(options.realTime ? options.speed : 0.0);
    if (options.showFps) loop.setRateReport(5.0);
    loop.run([&](double dt) {
        if (quitSignals.requested()) {
            engine::log("halma: ending on signal %d", quitSignals.signal());
            return false;
        }
        if (hooks.everyFrame) hooks.everyFrame(dt, target);
        if (!scripted) return !options.headless;  // headless without a script: nothing to play
        if (runner.status() == ScriptRunner::Status::FINISHED) return !options.headless;
        switch (runner.frame(dt)) {
            case ScriptRunner::Status::RUNNING:
                return true;
            case ScriptRunner::Status::FAILED:
                std::cerr << "halma: " << options.scriptPath << ": " << runner.failure() << "\n";
                status = 1;
                return false;
            case ScriptRunner::Status::QUIT:
                return false;
            case ScriptRunner::Status::FINISHED:
                // A person may go on playing in the window; a headless run is over.
                return !options.headless;
        }
        return true;
    });

    shutDown(director);
    return status;
}

}  // namespace desktop
