#include "embed/EmbeddedGame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <utility>

#include "dialogs/BreloGUI.h"
#include "embed/LogLevelSetting.h"
#include "embed/OnlineWaitSettings.h"
#include "embed/ScreenQueries.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/FileUtils.h"
#include "engine/NodeInfo.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/TextInput.h"
#include "frame/Screen.h"
#include "screens/ScreenFactories.h"

namespace embed {

std::unique_ptr<EmbeddedGame> EmbeddedGame::start(const GameOptions& options, HostServices services,
                                                  std::string& error) {
    std::error_code ec;
    if (options.resourceDir.empty() || !std::filesystem::is_directory(options.resourceDir, ec)) {
        error = "the resource folder \"" + options.resourceDir.string() + "\" does not exist";
        return nullptr;
    }
    if (options.profileDir.empty()) {
        error = "no profile folder given";
        return nullptr;
    }
    std::filesystem::create_directories(options.profileDir, ec);
    if (ec || !std::filesystem::is_directory(options.profileDir, ec)) {
        error = "the profile folder \"" + options.profileDir.string() + "\" cannot be made";
        return nullptr;
    }
    if (!validSurface(options.width, options.height)) {
        error = "the surface must be 1 to " + std::to_string(MAX_SURFACE) + " pixels each way";
        return nullptr;
    }
    return std::unique_ptr<EmbeddedGame>(new EmbeddedGame(options, std::move(services)));
}

EmbeddedGame::EmbeddedGame(const GameOptions& options, HostServices services)
    : width_(options.width),
      height_(options.height),
      services_(std::move(services)),
      audio_(std::make_shared<HostAudio>(services_.audio)),
      renderer_(options.width, options.height),
      autoplay_([this](const engine::Vec2& at) {
          follow({Finger::Source::AUTOPLAY}, TouchPhase::BEGAN, at);
          follow({Finger::Source::AUTOPLAY}, TouchPhase::ENDED, at);
      }) {
    if (services_.log) previousLog_ = engine::setLogSink(services_.log);
    if (services_.staticCalls) {
        previousStaticCalls_ = engine::StaticCall::setHost(services_.staticCalls);
    }
    if (services_.urls) engine::OpenUrl::setService(services_.urls);
    engine::Audio::setPlayer(audio_);
    engine::TextInput::shared().setKeyboardListener([this](bool shown) {
        keyboardShown_ = shown;
        if (services_.keyboard) services_.keyboard(shown);
    });

    engine::Settings::shared().open(options.profileDir);
    applyLogLevelSetting(engine::Settings::shared());
    applyOnlineWaitSettings(engine::Settings::shared());
    notices_.listen(engine::Settings::shared());
    engine::Random::shared().seed(options.seed);
    engine::FileUtils::setResourceRoot(options.resourceDir);

    engine::Director& director = engine::Director::shared();
    // The host's callbacks made since the library was loaded (or since the last game ended)
    // run at the first step.
    director.reset(engine::Director::Posted::KEEP);
    // Frames are drawn when the host asks (render), not on every step.
    director.setRenderer(nullptr);
    director.setFrameSize({static_cast<float>(width_), static_cast<float>(height_)});
    overlay_.install(director);
    registerGameScreens();
    application_.applicationDidFinishLaunching();
    // The visible area is known now; a surface narrower than the game's narrowest shows bars.
    fitArea();
}

EmbeddedGame::~EmbeddedGame() {
    engine::TextInput::shared().setKeyboardListener(nullptr);
    engine::Audio::player().end();
    engine::Director::shared().reset(engine::Director::Posted::KEEP);
    engine::Settings::shared().flush();
    engine::Audio::setPlayer(nullptr);
    if (services_.urls) engine::OpenUrl::setService(nullptr);
    if (services_.staticCalls) engine::StaticCall::setHost(std::move(previousStaticCalls_));
    if (services_.log) engine::setLogSink(std::move(previousLog_));
}

// Both sizes must have passed validSurface(): a width of 0 would give std::clamp in fitArea() the
// upper bound -1 under the lower bound 0, which it does not allow.
void EmbeddedGame::resize(int width, int height) {
    width_ = width;
    height_ = height;
    // The game laid out its screens for the visible area it saw at start-up; a surface of
    // another shape shows the same area whole, with bars (the director maps touches back the
    // same way).
    engine::Director::shared().setFrameSize(
        {static_cast<float>(width), static_cast<float>(height)});
    fitArea();
}

// Rounds the edges, not the size: on a surface 800 wide, edges at 100.4 and 700.6 become 100 and
// 701, a width of 601. The clamps keep the box on the surface and at least one pixel each way, as
// x0 stops at width_ - 1 and x1 starts at x0 + 1.
void EmbeddedGame::fitArea() {
    const engine::Rect shown = engine::Director::shared().getLetterbox().pixelRect();
    const int x0 = std::clamp(static_cast<int>(std::lround(shown.getMinX())), 0, width_ - 1);
    const int y0 = std::clamp(static_cast<int>(std::lround(shown.getMinY())), 0, height_ - 1);
    const int x1 = std::clamp(static_cast<int>(std::lround(shown.getMaxX())), x0 + 1, width_);
    const int y1 = std::clamp(static_cast<int>(std::lround(shown.getMaxY())), y0 + 1, height_);
    area_ = {x0, y0, x1 - x0, y1 - y0};
    renderer_.resize(area_.width, area_.height);
}

bool EmbeddedGame::step(double dt) {
    engine::Director& director = engine::Director::shared();
    if (!director.isEnded()) {
        // The stand-in player taps before the frame runs, as a finger's touches arrive; it
        // rests while the game is stopped (the background, an ad over it).
        if (director.isAnimating()) autoplay_.frame(dt);
        director.mainLoop(dt);
    }
    return director.isEnded();
}

const std::vector<engine::PixelBox>& EmbeddedGame::render(const FrameTarget& target, bool keep) {
    engine::Director::shared().draw(renderer_);
    // What the host's overlay let go of since the last step goes now, not at the next step: a
    // host may draw many frames without stepping (a still game), each with new items.
    engine::AutoreleasePool::shared().drain();
    const engine::PixelBox area{area_.x, area_.y, area_.x + area_.width, area_.y + area_.height};
    return frames_.write(renderer_, area, target, keep);
}

void EmbeddedGame::touch(TouchPhase phase, int64_t id, float x, float y) {
    follow({Finger::Source::HOST, id}, phase,
           engine::Director::shared().convertFrameToDesign({x, y}));
}

void EmbeddedGame::touchDesign(TouchPhase phase, float x, float y) {
    follow({Finger::Source::DESIGN}, phase, {x, y});
}

// An empty finger_ equals no finger, so phases without an accepted BEGAN are dropped. Say host
// finger 1 is down and 2 begins: 2 is ignored, and stays so after 1 lifts, until it begins anew.
void EmbeddedGame::follow(const Finger& finger, TouchPhase phase, engine::Vec2 at) {
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
    switch (phase) {
        case TouchPhase::BEGAN:
            if (finger_) return;
            finger_ = finger;
            dispatcher.touchBegan(at);
            return;
        case TouchPhase::MOVED:
            if (finger_ == finger) dispatcher.touchMoved(at);
            return;
        case TouchPhase::ENDED:
            if (finger_ != finger) return;
            // Cleared before dispatching, so a handler that calls back into this class finds no
            // finger and cannot have the same touch ended or cancelled twice.
            finger_.reset();
            dispatcher.touchEnded(at);
            return;
        case TouchPhase::CANCELLED:
            if (finger_ != finger) return;
            finger_.reset();
            dispatcher.touchCancelled();
            return;
    }
}

void EmbeddedGame::back() {
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
    dispatcher.keyPressed(engine::KEY_BACK);
    dispatcher.keyReleased(engine::KEY_BACK);
}

EmbeddedGame::Typed EmbeddedGame::text(const std::string& utf8) {
    engine::TextInput& input = engine::TextInput::shared();
    if (input.getAttachedField() == nullptr) return Typed::NO_FIELD;
    return input.insertText(utf8) ? Typed::TAKEN : Typed::REFUSED;
}

bool EmbeddedGame::deleteBackward() {
    return engine::TextInput::shared().deleteBackward();
}

void EmbeddedGame::background() {
    // The phone never says it twice; a host that does would otherwise note the paused music as
    // "was playing" a second time and lose nothing, but the room rule must see the first call.
    if (inBackground_) return;
    inBackground_ = true;
    // A finger down when the application leaves is gone for the game.
    if (finger_) {
        finger_.reset();
        engine::Director::shared().getEventDispatcher().touchCancelled();
    }
    application_.applicationDidEnterBackground();
}

void EmbeddedGame::foreground() {
    // Without a background() before it the call does nothing, so the application sees the two
    // strictly in turn.
    if (!inBackground_) return;
    inBackground_ = false;
    application_.applicationWillEnterForeground();
}

EmbeddedGame::VisibleArea EmbeddedGame::visibleArea() const {
    const engine::Director& director = engine::Director::shared();
    VisibleArea area;
    area.width = director.getVisibleSize().width;
    area.height = director.getVisibleSize().height;
    // The height is fixed: 768 units always span the area's pixels from top to bottom.
    area.scale = director.getLetterbox().scaleY;
    area.x = area_.x;
    area.y = area_.y;
    area.pixelWidth = area_.width;
    area.pixelHeight = area_.height;
    return area;
}

GameState EmbeddedGame::state() const {
    const engine::Director& director = engine::Director::shared();
    GameState state;
    state.running = director.isAnimating();
    state.ended = director.isEnded();
    state.musicPlaying = audio_->isBackgroundMusicPlaying();
    state.musicPaused = audio_->musicPaused();
    state.effectsPaused = audio_->effectsPaused();
    state.keyboardShown = keyboardShown_;
    state.frames = director.getTotalFrames();
    state.gameTime = director.getTotalTime();
    // The name stays empty while no screen is shown.
    if (const engine::Node* screen = shownScreen()) state.screen = engine::className(*screen);
    state.dialog = BreloGUI::STATE;
    return state;
}

}  // namespace embed
