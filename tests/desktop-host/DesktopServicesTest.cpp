// The desktop's services in front of the real game library, in this process: every host call
// the game makes from its start-up to the menu is answered, the nearby identity included,
// which the game gives before the services have chosen their nearby component.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/host/DesktopServices.h"

namespace {

TEST(DesktopServices, theGameFindsEveryHostClassItCallsFromStartUpToTheMenu) {
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("halma-services-" + std::to_string(::getpid()));
    std::filesystem::remove_all(profile);

    desktop::DesktopServicesOptions options;
    options.nearby.discoveryPort = 0;             // any free port: tests run side by side
    options.nearby.targets = {{"127.0.0.1", 1}};  // never a broadcast
    desktop::DesktopServices services(options);
    std::vector<std::string> log;
    services.setUserData(&log);
    HalmaNuviHost host{};
    services.fillHost(host);
    host.log = [](void* user, const char* line) {
        auto* services = static_cast<desktop::DesktopServices*>(user);
        static_cast<std::vector<std::string>*>(services->userData())->push_back(line);
    };

    HalmaNuviConfig config = HALMA_NUVI_CONFIG_INIT;
    config.resourceDir = HALMA_RESOURCE_DIR;
    const std::string profileText = profile.string();
    config.profileDir = profileText.c_str();
    config.seed = 7;
    config.width = 1366;
    config.height = 768;
    config.host = &host;
    HalmaNuvi* game = nullptr;
    ASSERT_EQ(halma_nuvi_create(&config, &game), HALMA_NUVI_OK) << halma_nuvi_last_error();
    services.started(game);
    ASSERT_NE(services.nearby(), nullptr);

    HalmaNuviStatus status{};
    for (int frame = 0; frame < 60 * 20; ++frame) {
        services.frame(game, 1.0 / 60.0);
        ASSERT_EQ(halma_nuvi_step(game, 1.0 / 60.0), HALMA_NUVI_OK);
        ASSERT_EQ(halma_nuvi_status(game, &status), HALMA_NUVI_OK);
        if (std::string(status.screen) == "SceneMenu") break;
    }
    EXPECT_STREQ(status.screen, "SceneMenu");
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("the host has no"), std::string::npos) << line;
        EXPECT_EQ(line.find("answered another type"), std::string::npos) << line;
    }

    services.stopping(game);
    EXPECT_EQ(services.nearby(), nullptr);
    EXPECT_EQ(halma_nuvi_destroy(game), HALMA_NUVI_OK);
    std::filesystem::remove_all(profile);
}

}  // namespace
