#pragma once
// A headless game for the dialog, menu and play-screen tests: the built content as resources with
// the two game packs loaded, the screen metrics of a 16:9 screen, a recording audio player, a
// private settings store, a recording host, a seeded random stream, and the kit's state reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessAudio.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/SpriteFrameCache.h"
#include "engine/headless/HeadlessApp.h"
#include "frame/BreloRes.h"
#include "frame/ScreenRegistry.h"
#include "state/CustomVar.h"
#include "tests/engine/ServiceTestSupport.h"
#include "tests/host/RecordingHost.h"

namespace menutest {

class GameFixture : public ::testing::Test {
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
        resetKit();
        CustomVar::resetGame();
    }
    void TearDown() override {
        app_.reset();
        ScreenRegistry::clear();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::Audio::setPlayer(nullptr);
        engine::Settings::shared().reset();
        BreloGUI::onlineResult = nullptr;
        resetKit();
        CustomVar::resetGame();
    }
    static void resetKit() {
        BreloGUI::STATE = BreloGUI::STATE_NONE;
        BreloGUI::HELP_SHOWN = false;
        BreloGUI::HELP_READY_CLOSE = false;
    }

    engine::HeadlessApp& app() { return *app_; }
    void advance(double seconds) { app_->advance(seconds); }

    // A plain screen layer running alone in a scene, tag 1, for dialogs to open on.
    engine::Layer* runBareScreen() {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer, 0, 1);
        engine::Director::shared().runWithScene(scene);
        app_->step();
        return layer;
    }
    // The running scene's screen layer.
    static engine::Node* runningScreen() {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        return scene != nullptr ? scene->getChildByTag(1) : nullptr;
    }

    template <class T = engine::Node>
    static T* find(engine::Node* root, const std::string& name) {
        return root != nullptr ? dynamic_cast<T*>(root->findDescendantByName(name)) : nullptr;
    }
    // Taps the middle of a node, in world coordinates.
    void tapOn(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size& size = node->getContentSize();
        const engine::Vec2 centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
        app_->tap(centre.x, centre.y);
        app_->step();
    }

    // Host calls recorded so far, by Java method name.
    int hostCalls(const std::string& method) const {
        int count = 0;
        for (const RecordedCall& call : host.host->calls) count += call.method == method ? 1 : 0;
        return count;
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> texts;
        for (const RecordedCall& call : host.host->calls) {
            if (call.method == "showToast") texts.push_back(std::get<std::string>(call.args[0]));
        }
        return texts;
    }
    void hostAnswers(const std::string& method, engine::JValue value) {
        host.host->answers[method] = std::move(value);
    }
    std::vector<std::string> effects() const {
        std::vector<std::string> paths;
        for (const auto& call : audio->callsOf("playEffect")) paths.push_back(call.path);
        return paths;
    }

    enginetest::TempDir profile;
    std::shared_ptr<engine::HeadlessAudio> audio = std::make_shared<engine::HeadlessAudio>();
    WithRecordingHost host;
    enginetest::LogCapture log;

  protected:
    std::unique_ptr<engine::HeadlessApp> app_;
};

}  // namespace menutest
