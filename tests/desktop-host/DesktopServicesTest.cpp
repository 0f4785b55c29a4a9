// The desktop's services in front of the real game library, in this process: the host calls the
// game makes from its start-up on are answered (the nearby identity, given before the services
// choose their nearby component, included), and the host's settings and the game's settings
// notices cross the library's interface.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/host/DesktopHostSettings.h"
#include "desktop/host/DesktopServices.h"
#include "desktop/host/JoinedHost.h"
#include "host/HostClasses.h"
#include "tests/engine/ServiceTestSupport.h"

namespace {

namespace Keys = desktop::HostSettings;

class DesktopServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove_all(profile);
        std::filesystem::create_directories(profile);
        // One table of the services and the game's log, joined as halma joins its own.
        HalmaNuviHost part{};
        services.fillHost(part);
        joined.add(part);
        HalmaNuviHost logPart{};
        logPart.user = &gameLog;
        logPart.log = [](void* user, const char* line) {
            static_cast<std::vector<std::string>*>(user)->push_back(line);
        };
        joined.add(logPart);
    }
    void TearDown() override {
        if (game != nullptr) {
            services.stopping(game);
            EXPECT_EQ(halma_nuvi_destroy(game), HALMA_NUVI_OK);
        }
        std::filesystem::remove_all(profile);
    }
    static desktop::DesktopServicesOptions loopback() {
        desktop::DesktopServicesOptions options;
        options.nearby.discoveryPort = 0;             // any free port: tests run side by side
        options.nearby.targets = {{"127.0.0.1", 1}};  // never a broadcast
        return options;
    }
    void start() {
        HalmaNuviConfig config = HALMA_NUVI_CONFIG_INIT;
        config.resourceDir = HALMA_RESOURCE_DIR;
        config.profileDir = profileText.c_str();
        config.seed = 7;
        config.width = 1366;
        config.height = 768;
        config.host = &host;
        ASSERT_EQ(halma_nuvi_create(&config, &game), HALMA_NUVI_OK) << halma_nuvi_last_error();
        services.started(game);
    }
    void frame() {
        services.frame(game, 1.0 / 60.0);
        ASSERT_EQ(halma_nuvi_step(game, 1.0 / 60.0), HALMA_NUVI_OK);
    }
    // A yes-or-no host method, called as the game calls it.
    bool ask(const char* classPath, const char* method) {
        HalmaNuviValue result{};
        result.type = HALMA_NUVI_BOOLEAN;
        EXPECT_EQ(host.callStatic(host.user, classPath, method, "()Z", nullptr, 0, &result), 1);
        return result.i != 0;
    }

    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() /
        ("halma-services-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::string profileText = profile.string();
    desktop::DesktopServices services{loopback()};
    std::vector<std::string> gameLog;
    desktop::JoinedHost joined;
    const HalmaNuviHost& host = joined.table();
    HalmaNuvi* game = nullptr;
};

TEST_F(DesktopServicesTest, theGameFindsEveryHostClassItCallsFromStartUpToTheMenu) {
    start();
    ASSERT_NE(services.nearby(), nullptr);
    HalmaNuviStatus status{};
    for (int i = 0; i < 60 * 20 && std::string(status.screen) != "SceneMenu"; ++i) {
        frame();
        ASSERT_EQ(halma_nuvi_status(game, &status), HALMA_NUVI_OK);
    }
    EXPECT_STREQ(status.screen, "SceneMenu");
    for (const std::string& line : gameLog) {
        EXPECT_EQ(line.find("the host has no"), std::string::npos) << line;
        EXPECT_EQ(line.find("answered another type"), std::string::npos) << line;
    }
    services.stopping(game);
    EXPECT_EQ(services.nearby(), nullptr);
    EXPECT_EQ(halma_nuvi_destroy(game), HALMA_NUVI_OK);
    game = nullptr;
}

TEST_F(DesktopServicesTest, aGrantIsStoredInTheGameAndASetAsideFileIsToldAsAToast) {
    std::ofstream(profile / "settings.ini") << "\x7f"
                                            << "ELF";
    enginetest::LogCapture hostLog;
    start();
    HalmaNuviValue off{};
    off.type = HALMA_NUVI_BOOLEAN;
    ASSERT_EQ(halma_nuvi_setting_set(game, Keys::LOCATION_PERMITTED, &off), HALMA_NUVI_OK)
        << halma_nuvi_last_error();
    ASSERT_NE(services.standIn().toasts().current(), nullptr);
    EXPECT_EQ(*services.standIn().toasts().current(),
              "The settings file could not be read; it is kept as settings.ini.bad");
    services.stopping(game);  // read again at the next start
    services.started(game);
    EXPECT_FALSE(ask(HostClasses::GOOGLE_SERVICES, "isLocationAccessPermitted"));

    HalmaNuviValue none{};
    ASSERT_EQ(host.callStatic(host.user, HostClasses::GOOGLE_SERVICES, "requestLocationAccess",
                              "()V", nullptr, 0, &none),
              1);
    frame();  // the answer and the grant go to the game before this step
    EXPECT_TRUE(ask(HostClasses::GOOGLE_SERVICES, "isLocationAccessPermitted"));
    HalmaNuviValue stored{};
    ASSERT_EQ(halma_nuvi_setting_get(game, Keys::LOCATION_PERMITTED, HALMA_NUVI_BOOLEAN, &stored,
                                     nullptr, 0, nullptr),
              1);
    EXPECT_EQ(stored.i, 1);
    // The toast went to the game's overlay without a refusal.
    EXPECT_FALSE(hostLog.contains("halma_nuvi_set_overlay"))
        << ::testing::PrintToString(hostLog.lines);
}

}  // namespace
