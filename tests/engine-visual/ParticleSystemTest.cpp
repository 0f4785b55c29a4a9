// The splash's particle burst: a flower preset emitting for its duration, seeded, and leaving
// its parent when the last particle dies.
#include <gtest/gtest.h>

#include "engine/LayerColor.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SoftwareRenderer.h"
#include "engine/TextureCache.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// Runs a flower-shaped particle burst over simulated time and checks its counts, its look and its
// end. A helper builds the same burst for each test but leaves it out of the scene, so the caller
// first seeds the shared random source and then adds it. Advancing the app emits and ages the
// particles; after the duration emission stops, and the system leaves its parent once the last
// particle is gone.
struct Particles : enginetest::SceneFixture {
    engine::ParticleSystem* burst() {
        engine::ParticleSystem* p = engine::ParticleSystem::createFlower();
        p->setTexture(engine::TextureCache::shared().addImage(
            "burst-test", engine::Image(8, 8, {255, 255, 255, 255})));
        p->setSpeed(200);
        p->setSpeedVar(20);
        p->setLife(1);
        p->setLifeVar(0.2f);
        p->setDuration(1);
        p->setAutoRemoveOnFinish(true);
        p->setPosition(50, 50);
        return p;
    }
};

TEST_F(Particles, BurstEmitsForItsDurationThenRemovesItself) {
    engine::Random::shared().seed(7);
    engine::ParticleSystem* p = burst();
    EXPECT_EQ(p->getTotalParticles(), 250);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 62.5f);
    EXPECT_TRUE(p->isBlendAdditive());
    scene_->addChild(p);
    app().advance(0.5);
    // 62.5 a second for 0.5 s makes about 31, and none has died yet, as the shortest life is 1 -
    // 0.2 = 0.8 s.
    EXPECT_NEAR(static_cast<double>(p->getParticleCount()), 31, 2);
    for (const auto& particle : p->getParticles()) {
        EXPECT_GT(particle.timeToLive, 0);
        EXPECT_LE(particle.timeToLive, 1.2f);
    }
    // Particles fly outwards at about their speed.
    const auto& first = p->getParticles().front();
    EXPECT_GT(first.position.length(), 40);
    // The petals glow: drawn additively over grey they brighten it and never darken it.
    engine::LayerColor* grey = engine::LayerColor::create({100, 100, 100, 255});
    // Order -1 puts the grey behind the burst, so it is painted first and the particles add to it.
    scene_->addChild(grey, -1);
    engine::SoftwareRenderer renderer(100, 100);
    renderer.beginFrame({100, 100});
    scene_->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
    int lit = 0, darker = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const engine::Rgba px = renderer.image().pixelAt(x, y);
            lit += px.r > 100 || px.g > 100 || px.b > 100;
            darker += px.r < 100 || px.g < 100 || px.b < 100;
        }
    }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(darker, 0);
    // The child counts below must see the burst alone.
    grey->removeFromParent();

    // At 1.1 s the duration of 1 s is over.
    app().advance(0.6);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(scene_->getChildrenCount(), 1u);  // the last particles still fly
    // At 2.4 s all are dead: the last were born by 1 s and live 1.2 s at most.
    app().advance(1.3);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(Particles, TheSameSeedGivesTheSameBurst) {
    std::vector<float> runs[2];
    for (auto& run : runs) {
        engine::Random::shared().seed(42);
        engine::ParticleSystem* p = burst();
        scene_->addChild(p);
        app().advance(0.3);
        for (const auto& particle : p->getParticles()) run.push_back(particle.position.x);
        // Left in the scene, this burst would go on drawing random numbers during the second run.
        p->removeFromParent();
    }
    EXPECT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
