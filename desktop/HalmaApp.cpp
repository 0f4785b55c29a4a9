#include "desktop/HalmaApp.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

#include "desktop/FramePacer.h"
#include "desktop/QuitSignals.h"
#include "desktop/driver/GameTarget.h"
#include "desktop/driver/Script.h"
#include "desktop/driver/ScriptRunner.h"
#include "desktop/host/DesktopServices.h"
#include "desktop/host/JoinedHost.h"
#include "desktop/window/HostSound.h"
#include "desktop/window/HostWindow.h"
#include "desktop/window/PngFile.h"
#include "desktop/window/StartupFailure.h"
#include "embed/halma_nuvi.h"
#include "engine/Log.h"
#include "engine/ProfileDir.h"
#include "engine/RateReport.h"

#ifndef HALMA_RESOURCE_DIR
// Used when the build defines no folder; being relative, it depends on the directory halma is
// started from.
#define HALMA_RESOURCE_DIR "resources"
#endif
#ifndef HALMA_VERSION
#define HALMA_VERSION "0.0.0"
#endif

namespace desktop {

namespace {

// The game's window icon, a picture of the content.
constexpr const char* ICON = "halma-nuvi.png";

// Installed (cmake --install), PREFIX/bin/halma loads PREFIX/share/halma-nuvi; run from the
// build, the build's content folder.
std::filesystem::path defaultResourceDir() {
    // The error-code overloads keep an unreadable link or a missing folder from throwing; either
    // one leads to the fallback below.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // The first parent_path drops the program name and the second drops bin: /usr/bin/halma
        // gives /usr/share/halma-nuvi.
        const std::filesystem::path installed =
            exe.parent_path().parent_path() / "share" / "halma-nuvi";
        if (std::filesystem::is_directory(installed / "tpack", error)) return installed;
    }
    return HALMA_RESOURCE_DIR;
}

// Every log line, the game's and halma's own, with the wall-clock time in front, so that the
// logs of several devices line up.
void logWithTime(const std::string& line) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Nanoseconds are cut to microseconds and padded to six digits: 3 s and 5000000 ns print as
    // 3.005000, where without the padding they would read as 3.5000.
    std::fprintf(stderr, "%lld.%06ld %s\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000,
                 line.c_str());
}

// halma's own part of the host table: the game's log lines go through halma's log sink, and the
// keyboard is the window's text input.
HalmaNuviHost ownHost(HostWindow& window) {
    HalmaNuviHost host{};
    host.user = &window;
    // The line is passed as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    host.log = [](void*, const char* line) { engine::log("%s", line); };
    // A lambda without captures converts to the plain function pointer the table needs, so the
    // window has to come in through user, as the HostWindow pointer stored above.
    host.showKeyboard = [](void* user, int shown) {
        static_cast<HostWindow*>(user)->setTextInput(shown != 0);
    };
    return host;
}

DesktopServicesOptions servicesOptions(const HalmaOptions& options) {
    DesktopServicesOptions services;
    services.nearby.discoveryPort = options.nearbyPort;
    services.nearby.roomPort = options.nearbyRoomPort;
    services.nearby.targets = options.nearbyTargets;
    services.broker = options.nearbyBroker;
    return services;
}

WindowConfig windowConfig(const HalmaOptions& options, const std::filesystem::path& resources) {
    WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.fullscreen = options.fullscreen;
    config.headless = options.headless;
    config.title = options.title;
    config.tileIndex = options.tileIndex - 1;
    config.tileCount = options.tileCount;
    config.drawing = options.drawing == "gpu"   ? WindowConfig::Drawing::GPU
                     : options.drawing == "cpu" ? WindowConfig::Drawing::CPU
                                                : WindowConfig::Drawing::AUTO;
    std::error_code error;
    if (std::filesystem::is_regular_file(resources / ICON, error)) config.icon = resources / ICON;
    return config;
}

// The running game's loop: one frame after another until something ends the run.
class Run {
  public:
    // Options, window, services and signals are kept by reference and must outlive the run. A
    // speed of 0 makes the pacer run headless frames without rests; with a window the pacer
    // ignores the speed.
    Run(const HalmaOptions& options, HalmaNuvi* game, HostWindow& window, DesktopServices& services,
        QuitSignals& quitSignals, const Script& script)
        : options_(options),
          game_(game),
          window_(window),
          services_(services),
          quitSignals_(quitSignals),
          target_(game, [game](const std::string& path,
                               std::string& error) { return saveFramePng(game, path, error); }),
          runner_(script.commands, target_),
          pacer_(!window.headless(), options.realTime ? options.speed : 0.0),
          rates_(options.showFps && !window.headless() ? 5.0 : 0.0) {}

    // The exit status.
    int run() {
        const bool scripted = !options_.scriptPath.empty();
        // Headless without a script there is nothing to play.
        if (window_.headless() && !scripted) return 0;
        while (true) {
            // Looked at once a frame, so a signal that comes in the middle of one lets it finish,
            // and the normal shutdown in runHalma follows.
            if (quitSignals_.requested()) {
                engine::log("halma: ending on signal %d", quitSignals_.signal());
                return 0;
            }
            if (!window_.headless() && !window_.pumpEvents(game_)) return 0;
            // One dt serves the services, the script and the game, so all three advance by the
            // same time: 1/60 s headless, the measured time held between 0.001 and 0.25 s with a
            // window.
            const double dt = pacer_.frameStarts();
            services_.frame(game_, dt);
            if (scripted) {
                ScriptRunner::Status script = runner_.status();
                // The runner is advanced only while it is running; after a script has finished
                // under a window, the loop goes on without calling it again.
                if (script == ScriptRunner::Status::RUNNING) script = runner_.frame(dt);
                switch (script) {
                    case ScriptRunner::Status::FAILED:
                        std::cerr << "halma: " << options_.scriptPath << ": " << runner_.failure()
                                  << "\n";
                        return 1;
                    case ScriptRunner::Status::QUIT:
                        return 0;
                    case ScriptRunner::Status::FINISHED:
                        // A person may go on playing in the window; a headless run is over.
                        if (window_.headless()) return 0;
                        break;
                    case ScriptRunner::Status::RUNNING:
                        break;
                }
            }
            const int stepped = halma_nuvi_step(game_, dt);
            // The game ending by itself is a normal exit with status 0; any other answer than OK
            // is reported as an error.
            if (stepped == HALMA_NUVI_ENDED) return 0;
            if (stepped != HALMA_NUVI_OK) {
                std::cerr << "halma: the game stopped: " << halma_nuvi_last_error() << "\n";
                return 1;
            }
            // The frame is presented before frameEnds reads the clock, so a wait for vsync counts
            // as time spent. A shown frame that took 12 ms is past half the interval (8.3 ms) and
            // gets no rest; one that took 3 ms is paced by the schedule.
            pacer_.frameEnds(present());
        }
    }

  private:
    // Shows the frame in the window; false when nothing was shown (headless, or the game does not
    // run: minimised, or an ad covers it), and then waits a little for the window's events.
    bool present() {
        if (window_.headless()) return false;
        HalmaNuviStatus status{};
        halma_nuvi_status(game_, &status);
        if (!status.running) {
            // With a null event pointer SDL leaves the event in the queue, so pumpEvents still
            // gets it on the next turn. The timeout of 100 ms keeps the loop stepping the game
            // meanwhile.
            SDL_WaitEventTimeout(nullptr, 100);
            return false;
        }
        window_.present(game_);
        rates_.frameShown();
        return true;
    }

    const HalmaOptions& options_;
    HalmaNuvi* game_;
    HostWindow& window_;
    DesktopServices& services_;
    QuitSignals& quitSignals_;
    // Members are built in the order of declaration, and runner_ is given target_, so target_ has
    // to stay ahead of it.
    GameTarget target_;
    ScriptRunner runner_;
    FramePacer pacer_;
    engine::RateReport rates_;
};

}  // namespace

int runHalma(const HalmaOptions& options) {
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
            // A script file that cannot be read is a bad command line; a bad line in it is not.
            return script.errorLine == 0 ? 2 : 1;
        }
    }

    const engine::LogSink previousSink =
        options.logTime ? engine::setLogSink(logWithTime) : engine::LogSink();
    struct SinkBack {
        bool put;
        engine::LogSink previous;
        ~SinkBack() {
            if (put) engine::setLogSink(previous);
        }
    } sinkBack{options.logTime, previousSink};

    // One level for the game's lines and halma's own: the flag's, else the profile's (which the
    // game reads when it starts), else info.
    engine::LogLevel level = engine::LogLevel::INFO;
    if (engine::parseLogLevel(options.logLevel, level)) {
        halma_nuvi_set_log_level(level == engine::LogLevel::DEBUG ? HALMA_NUVI_LOG_DEBUG
                                                                  : HALMA_NUVI_LOG_INFO);
    }
    engine::setLogLevel(level);

    const std::filesystem::path resources = options.resourceDir.empty()
                                                ? defaultResourceDir()
                                                : std::filesystem::path(options.resourceDir);
    const std::filesystem::path profile = options.profileDir.empty()
                                              ? engine::profileDirFromArgs({})
                                              : std::filesystem::path(options.profileDir);
    engine::log("halma: content from %s", resources.c_str());

    // Before SDL starts, so that its own handlers stay out.
    QuitSignals quitSignals;
    std::string windowError;
    std::unique_ptr<HostWindow> window =
        HostWindow::open(windowConfig(options, resources), windowError);
    if (!window) {
        if (!windowError.empty()) engine::log("halma: %s", windowError.c_str());
        sayStartupFailure(options.headless ? "cannot open the offscreen surface"
                                           : "cannot open a window (try --headless)",
                          !options.headless);
        return 1;
    }

    DesktopServices services(servicesOptions(options));
    // Headless runs make no sound; the game still keeps its audio state.
    std::unique_ptr<HostSound> sound;
    if (!window->headless()) sound = std::make_unique<HostSound>(resources);

    JoinedHost host;
    HalmaNuviHost part{};
    services.fillHost(part);
    host.add(part);
    if (sound) {
        part = HalmaNuviHost{};
        sound->fillHost(part);
        host.add(part);
    }
    host.add(ownHost(*window));

    const std::string resourceText = resources.string();
    const std::string profileText = profile.string();
    HalmaNuviConfig config = HALMA_NUVI_CONFIG_INIT;
    config.resourceDir = resourceText.c_str();
    config.profileDir = profileText.c_str();
    config.seed = options.seed ? *options.seed : std::random_device{}();
    config.width = window->pixelWidth();
    config.height = window->pixelHeight();
    config.host = &host.table();
    window->setTextInput(false);
    HalmaNuvi* game = nullptr;
    if (halma_nuvi_create(&config, &game) != HALMA_NUVI_OK) {
        const std::string why = std::string("the game did not start: ") + halma_nuvi_last_error();
        const bool windowed = !window->headless();
        window.reset();  // the box alone, not over an empty window
        sayStartupFailure(why, windowed);
        return 1;
    }
    engine::setLogLevel(halma_nuvi_log_level() == HALMA_NUVI_LOG_DEBUG ? engine::LogLevel::DEBUG
                                                                       : engine::LogLevel::INFO);
    services.started(game);
    if (!services.startProblem().empty()) {
        std::cerr << "halma: " << services.startProblem() << "\n";
        services.stopping(game);
        halma_nuvi_destroy(game);
        return 2;
    }
    if (options.autoplay && halma_nuvi_set_autoplay(game, 1) != HALMA_NUVI_OK) {
        engine::log("halma: no stand-in player: %s", halma_nuvi_last_error());
    }

    const int status = Run(options, game, *window, services, quitSignals, script).run();

    services.stopping(game);
    halma_nuvi_destroy(game);
    return status;
}

}  // namespace desktop
