#pragma once
// The headless game of the dialog tests with every screen registered, for the offline screens'
// tests. Time only moves when a test advances the virtual clock.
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
#include "tests/dialogs/GameFixture.h"
#include "tests/engine/ServiceTestSupport.h"
#include "tests/host/RecordingHost.h"

namespace playtest {

class PlayFixture : public menutest::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameScreens();
        CustomVar::aniSpeed = 1.0f;
    }
    void TearDown() override {
        GameFixture::TearDown();
        CustomVar::aniSpeed = 1.0f;
    }

    // A fresh game on a screen of another shape (frame pixels), with its metrics.
    void useScreen(const engine::Size& frame) {
        app_.reset();
        app_ = std::make_unique<engine::HeadlessApp>(frame);
        GlobalVar::setMetrics(engine::Director::shared().getVisibleSize());
    }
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
    void tapPawn(PlayScene* play, int seat, int pawn) {
        tapNode(play->getSeat(seat).pawns[pawn]);
        advance(0.5 * play->getAnimationUnit());
    }
    void tapHole(PlayScene* play, int hole) { tapNode(play->getTile(hole).getBase()); }
    // Taps the named button of the running screen (or of a dialog on it).
    void tapButton(const std::string& name) { tapNode(find(name)); }

    // Effects of this name played so far.
    int effectCount(const std::string& name) const {
        int count = 0;
        for (const auto& call : audio->callsOf("playEffect")) {
            count += call.path == name + ".ogg" ? 1 : 0;
        }
        return count;
    }
};

// Places a seat's ten pawns on the given holes (a roster for a crafted position).
inline void placeSeat(int seat, int32_t type, std::initializer_list<int32_t> holes) {
    CustomVar::Player& player = CustomVar::Players[seat];
    player.type = type;
    int pawn = 0;
    for (int32_t hole : holes) player.posPawn[pawn++] = hole;
}

}  // namespace playtest
