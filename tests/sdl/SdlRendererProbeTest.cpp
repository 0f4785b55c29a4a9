// The start-up choice of how a window is drawn: which machines have a graphics device, and the
// probe that runs in a child process so that OpenGL never loads into the game's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/sdl/SdlRendererProbe.h"

namespace {

namespace fs = std::filesystem;

TEST(SdlRendererProbeTest, aGraphicsDeviceIsARenderNodeNotJustAnyDeviceFile) {
    const fs::path dir = fs::temp_directory_path() / ("halma-dri-" + std::to_string(getpid()));
    fs::remove_all(dir);
    // No folder at all (a container, a virtual machine without a GPU).
    EXPECT_FALSE(engine::hasRenderNode(dir.c_str()));
    fs::create_directories(dir);
    EXPECT_FALSE(engine::hasRenderNode(dir.c_str()));
    // A display controller alone (card0) renders nothing.
    std::ofstream(dir / "card0").put('x');
    EXPECT_FALSE(engine::hasRenderNode(dir.c_str()));
    std::ofstream(dir / "renderD128").put('x');
    EXPECT_TRUE(engine::hasRenderNode(dir.c_str()));
    fs::remove_all(dir);
}

TEST(SdlRendererProbeTest, theProbeInAChildAnswersAndLeavesNoChildBehind) {
    // SDL's dummy video driver has no accelerated renderer: the child says so.
    const engine::RendererProbe probe = engine::probeAcceleratedRendererApart(320, 200);
    EXPECT_FALSE(probe.accelerated);
    EXPECT_EQ(probe.cpuMsPerFrame, 0.0);
    // The child was waited for: no child of this process is left, running or not.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
