#pragma once
// Shared pieces of the engine core's tests: a headless app with a running scene.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessApp.h"

namespace enginetest {

constexpr double FRAME = 1.0 / 60.0;

// A running scene on a fresh headless app; checks that every node made during the test is
// released when the scene goes.
class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        nodesBefore_ = engine::Node::getLiveCount();
        app_ = std::make_unique<engine::HeadlessApp>();
        scene_ = engine::Scene::create();
        engine::Director::shared().runWithScene(scene_);
        app_->step();
    }
    void TearDown() override {
        app_.reset();
        EXPECT_EQ(engine::Node::getLiveCount(), nodesBefore_) << "nodes leaked";
    }
    // A node added to the running scene.
    engine::Node* addNode(int z = 0) {
        engine::Node* node = engine::Node::create();
        scene_->addChild(node, z);
        return node;
    }
    engine::HeadlessApp& app() { return *app_; }
    void frames(int count) {
        for (int i = 0; i < count; ++i) app_->step();
    }

    std::unique_ptr<engine::HeadlessApp> app_;
    engine::Scene* scene_ = nullptr;

  private:
    int64_t nodesBefore_ = 0;
};

}  // namespace enginetest
