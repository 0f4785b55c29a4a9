#pragma once
// A headless game for the offline screens' tests: the built content with both game packs, the
// metrics of a 16:9 screen, a recording audio player and host, a private settings store, a
// seeded random stream, every screen registered, and the dialog state and roster reset. Time
// only moves when a test advances the virtual clock.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessAudio.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "frame/BreloRes.h"
#include "frame/ScreenRegistry.h"
#include "screens/ScenePlayOff.h"
#include "screens/ScreenFactories.h"
#include "state/CustomVar.h"
#include "tests/engine/ServiceTestSupport.h"
#include "tests/host/RecordingHost.h"

namespace playtest {

class PlayFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FileUtils::setResourceRoot(HALMA_RESOURCE_DIR);
        app_ = std::make_unique<engine::HeadlessApp>();
        GlobalVar::setMetrics(engine::Director::shared().getVisibleSize());
        engine::Audio::setPlayer(audio);
        engine::Settings::shared().open(profile.path());
        engine::Random::shared().seed(20261223);
        BreloRes::loadTexturePack("HalmaNuvi-0");
        BreloRes::loadTexturePack("HalmaNuvi-1");
        registerGameScreens();
        resetState();
    }
    void TearDown() override {
        app_.reset();
        ScreenRegistry::clear();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::Audio::setPlayer(nullptr);
        engine::Settings::shared().reset();
        resetState();
    }
    static void resetState() {
        BreloGUI::STATE = BreloGUI::STATE_NONE;
        BreloGUI::HELP_SHOWN = false;
        BreloGUI::HELP_READY_CLOSE = false;
        CustomVar::resetGame();
        CustomVar::aniSpeed = 1.0f;
    }

    engine::HeadlessApp& app() { return *app_; }
    // A fresh game on a screen of another shape (frame pixels), with its metrics.
    void useScreen(const engine::Size& frame) {
        app_.reset();
        app_ = std::make_unique<engine::HeadlessApp>(frame);
        GlobalVar::setMetrics(engine::Director::shared().getVisibleSize());
    }
    void advance(double seconds) { app_->advance(seconds); }
    template <class Predicate>
    bool advanceUntil(Predicate done, double maxSeconds) {
        return app_->advanceUntil(done, maxSeconds);
    }

    // The running scene's screen layer (tag 1), as T when it is one.
    template <class T = engine::Node>
    static T* screen() {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        return scene != nullptr ? dynamic_cast<T*>(scene->getChildByTag(1)) : nullptr;
    }
    template <class T = engine::Node>
    static T* find(const std::string& name) {
        engine::Node* root = screen();
        return root != nullptr ? dynamic_cast<T*>(root->findDescendantByName(name)) : nullptr;
    }

    // Starts the play scene on the roster as it stands, and lets the pawns drop in.
    ScenePlayOff* startPlay(double settle = 1.5) {
        engine::Director::shared().runWithScene(ScenePlayOff::scene());
        app_->step();
        advance(settle);
        return screen<ScenePlayOff>();
    }
    // A new game of these seat types (TYPE_NONE, TYPE_COMP, TYPE_HUMAN by seat).
    ScenePlayOff* startGame(std::initializer_list<int32_t> types, double settle = 1.5) {
        int32_t seats[CustomVar::SEAT_COUNT] = {};
        int k = 0;
        for (int32_t t : types) seats[k++] = t;
        CustomVar::setupRoster(seats);
        return startPlay(settle);
    }

    // Taps a node's middle (its bounding box in the screen layer, which sits at the origin).
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 world = node->getParent()->convertToWorldSpace(
            {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
        app_->tap(world.x, world.y);
        app_->step();
    }
    // A tapped pawn pops to almost twice its size for half a unit, covering the holes around
    // it; this waits for it to settle, as a player's next tap would.
    void tapPawn(ScenePlayOff* play, int seat, int pawn) {
        tapNode(play->getSeat(seat).pawns[pawn]);
        advance(0.5 * play->getAnimationUnit());
    }
    void tapHole(ScenePlayOff* play, int hole) { tapNode(play->getTile(hole).getBase()); }
    // Taps the named button of the running screen (or of a dialog on it).
    void tapButton(const std::string& name) { tapNode(find(name)); }

    // Host calls, effects and toasts recorded so far.
    std::vector<std::string> toasts() const {
        std::vector<std::string> texts;
        for (const RecordedCall& call : host.host->calls) {
            if (call.method == "showToast") texts.push_back(std::get<std::string>(call.args[0]));
        }
        return texts;
    }
    int effectCount(const std::string& name) const {
        int count = 0;
        for (const auto& call : audio->callsOf("playEffect")) {
            count += call.path == name + ".ogg" ? 1 : 0;
        }
        return count;
    }

    enginetest::TempDir profile;
    std::shared_ptr<engine::HeadlessAudio> audio = std::make_shared<engine::HeadlessAudio>();
    WithRecordingHost host;
    enginetest::LogCapture log;

  private:
    std::unique_ptr<engine::HeadlessApp> app_;
};

// Places a seat's ten pawns on the given holes (a roster for a crafted position).
inline void placeSeat(int seat, int32_t type, std::initializer_list<int32_t> holes) {
    CustomVar::Player& player = CustomVar::Players[seat];
    player.type = type;
    int pawn = 0;
    for (int32_t hole : holes) player.posPawn[pawn++] = hole;
}

}  // namespace playtest
