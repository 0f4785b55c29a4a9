#pragma once
// The game inside a host that owns the window and the loop: the start sequence at creation, one
// frame per step, drawing on the host's schedule into the host's buffer, input in surface
// pixels, the application's background and foreground, and an orderly end. The C interface
// (embed/halma_nuvi.h) and its Java twin are thin checks around this class; they keep the
// thread rule, this class assumes it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "embed/Autoplay.h"
#include "embed/FrameOutput.h"
#include "embed/HostAudio.h"
#include "embed/HostNotices.h"
#include "embed/HostOverlay.h"
#include "engine/Log.h"
#include "engine/OpenUrl.h"
#include "engine/SoftwareRenderer.h"
#include "engine/StaticCall.h"

namespace embed {

// The host's services, as the engine takes them. Empty members keep what is installed (the
// JNI static-call host that loading into a Java VM put in place, say) or the engine's default
// (the log to stderr, addresses recorded and not opened, sound kept silently).
struct HostServices {
    std::shared_ptr<engine::StaticCallHost> staticCalls;
    AudioFunctions audio;
    std::shared_ptr<engine::UrlOpener> urls;
    engine::LogSink log;
    std::function<void(bool shown)> keyboard;
};

struct GameOptions {
    std::filesystem::path resourceDir;
    std::filesystem::path profileDir;
    uint32_t seed = 0;
    int width = 0;
    int height = 0;
};

struct GameState {
    bool running = false;
    bool ended = false;
    bool musicPlaying = false;
    bool musicPaused = false;
    bool effectsPaused = false;
    bool keyboardShown = false;
    uint64_t frames = 0;
    double gameTime = 0.0;
    int32_t dialog = 0;
    std::string screen;
};

class EmbeddedGame {
  public:
    enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };
    static constexpr int MAX_SURFACE = 16384;

    // Checks the options, installs the services and runs the start sequence; nullptr with
    // `error` set when the game cannot start. Only one game may live at a time.
    static std::unique_ptr<EmbeddedGame> start(const GameOptions& options, HostServices services,
                                               std::string& error);
    // The running screen closes, the stored settings are written and the services installed by
    // start() are taken away again.
    ~EmbeddedGame();
    EmbeddedGame(const EmbeddedGame&) = delete;
    EmbeddedGame& operator=(const EmbeddedGame&) = delete;

    static bool validSurface(int width, int height) {
        return width > 0 && height > 0 && width <= MAX_SURFACE && height <= MAX_SURFACE;
    }
    void resize(int width, int height);
    // One frame of dt seconds; answers whether the game has ended.
    bool step(double dt);
    // The current frame into the host's buffer of the surface's size: all of it, or with keep
    // only what changed since that buffer's last frame (FrameOutput.h). Answers the boxes
    // written, in surface pixels.
    const std::vector<engine::PixelBox>& render(const FrameTarget& target, bool keep);
    void touch(TouchPhase phase, int64_t id, float x, float y);
    // A touch in design units (origin bottom-left): a finger of its own, under the same
    // one-finger rule as the host's.
    void touchDesign(TouchPhase phase, float x, float y);
    void back();
    enum class Typed { TAKEN, NO_FIELD, REFUSED };
    // Whether the field that has the keyboard took the text; REFUSED when it took none of it
    // (it is full, or refuses those characters).
    Typed text(const std::string& utf8);
    bool deleteBackward();
    void background();
    void foreground();
    // The window's close button: true when the running screen took it and the game goes on.
    bool closeRequested() { return application_.applicationCloseRequested(); }
    Autoplay& autoplay() { return autoplay_; }

    // The visible design area and where it lies on the surface.
    struct VisibleArea {
        float width = 0, height = 0;  // design units
        float scale = 1;              // surface pixels per design unit
        int x = 0, y = 0, pixelWidth = 0, pixelHeight = 0;
    };
    VisibleArea visibleArea() const;

    int width() const { return width_; }
    int height() const { return height_; }
    GameState state() const;
    // The host's items drawn over the game, and what it must tell the player.
    HostOverlay& overlay() { return overlay_; }
    HostNotices& notices() { return notices_; }

  private:
    EmbeddedGame(const GameOptions& options, HostServices services);
    // Where the visible design area lies on the surface, in pixels; the renderer draws that.
    void fitArea();
    // Who a finger belongs to: the host's by their ids, the design-unit finger and the stand-in
    // player's are one each.
    struct Finger {
        enum class Source { HOST, DESIGN, AUTOPLAY } source = Source::HOST;
        int64_t id = 0;
        bool operator==(const Finger&) const = default;
    };
    void follow(const Finger& finger, TouchPhase phase, engine::Vec2 at);

    int width_;
    int height_;
    HostServices services_;
    std::shared_ptr<HostAudio> audio_;
    // What start() replaced, put back at the end.
    std::shared_ptr<engine::StaticCallHost> previousStaticCalls_;
    engine::LogSink previousLog_;
    engine::SoftwareRenderer renderer_;
    struct Area {
        int x = 0, y = 0, width = 1, height = 1;
    } area_;
    FrameOutput frames_;
    HostOverlay overlay_;
    HostNotices notices_;
    AppDelegate application_;
    bool inBackground_ = false;
    // The finger the game follows; the others are not seen (one touch at a time).
    std::optional<Finger> finger_;
    Autoplay autoplay_;
    bool keyboardShown_ = false;
};

}  // namespace embed
