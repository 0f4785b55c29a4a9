// The component in the running game: the game's nearby calls reach it through the host's
// registry, its service client is up from the start, and what it reports is delivered by the
// frame loop. The only room made here listens on the machine and sends nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "app/NearbyIdentity.h"
#include "desktop/nearby-glue/NearbyGlue.h"
#include "engine/Director.h"
#include "engine/StaticCall.h"
#include "engine/headless/HeadlessApp.h"
#include "nearby/NearbyVar.h"
#include "state/CustomVar.h"

namespace {

using N = NearbyVar;

class NearbyGlueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CustomVar::resetWifiVariable();
        N::state = N::STATE_IDLE;
        N::serviceStarted = false;
        engine::StaticCall::setHost(registry);
    }
    void TearDown() override {
        glue.reset();
        engine::StaticCall::setHost(nullptr);
        N::state = N::STATE_IDLE;
        N::serviceStarted = false;
    }

    void install() {
        desktop::NearbySettings settings;
        settings.discoveryPort = 0;             // any free port: tests run side by side
        settings.targets = {{"127.0.0.1", 1}};  // never a broadcast
        glue =
            std::make_unique<desktop::NearbyGlue>(settings, registry, engine::Director::shared());
    }

    // Steps frames until `done` holds or two seconds of real time have gone by: the component
    // answers from its own network thread.
    template <class Done>
    bool stepUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            app.step(1.0 / 60.0);
        }
        return true;
    }

    engine::HeadlessApp app;
    std::shared_ptr<engine::StaticCallRegistry> registry =
        std::make_shared<engine::StaticCallRegistry>();
    std::unique_ptr<desktop::NearbyGlue> glue;
};

TEST_F(NearbyGlueTest, theServiceIsUpFromTheStartAndReportsSoOnAFrame) {
    install();
    EXPECT_TRUE(N::jniIsServiceAvailable());
    EXPECT_FALSE(N::serviceStarted);  // nothing is delivered outside the frame loop
    EXPECT_TRUE(stepUntil([] { return N::serviceStarted; }));
}

TEST_F(NearbyGlueTest, aRoomCreatedByTheGameIsConfirmedThroughTheCallbacks) {
    install();
    NearbyIdentity::configure();
    N::state = N::STATE_CREATING_ROOM;
    N::jniCreateRoom("Kamar Dewi");
    ASSERT_TRUE(stepUntil([] { return N::state != N::STATE_CREATING_ROOM; }));
    EXPECT_EQ(N::state, N::STATE_CREATED_ROOM);
    EXPECT_NE(glue->component().roomAddress(), "0 0");
}

TEST_F(NearbyGlueTest, onceStoppedTheGameFindsNoComponentAndFramesGoOn) {
    install();
    glue.reset();
    EXPECT_FALSE(N::jniIsServiceAvailable());
    N::jniCreateRoom("Kamar Dewi");  // a missing host class does nothing
    app.step(1.0 / 60.0);
    EXPECT_FALSE(N::serviceStarted);
}

}  // namespace
