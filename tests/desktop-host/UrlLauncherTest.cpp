// The opener is started directly with the address as its single argument.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/host/UrlLauncher.h"
#include "tests/engine/ServiceTestSupport.h"

namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(UrlLauncher, theAddressReachesTheOpenerAsOneUntouchedArgument) {
    enginetest::TempDir dir;
    const std::filesystem::path opener = dir.path() / "fake-opener";
    const std::filesystem::path out = dir.path() / "args.txt";
    // Writes its argument count and each argument on a line.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$HALMA_TEST_OUT\"\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    setenv("HALMA_TEST_OUT", out.c_str(), 1);

    const std::filesystem::path marker = dir.path() / "pwned";
    const std::string address = "https://example.com/a b?x=1&y=2;touch " + marker.string() +
                                " $(touch " + marker.string() + ") 'q' \"dq\" `touch " +
                                marker.string() + "`";
    desktop::UrlLauncher launcher(opener.string());
    enginetest::LogCapture log;
    ASSERT_TRUE(launcher.open(address));
    launcher.reap(true);

    EXPECT_EQ(readAll(out), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
    unsetenv("HALMA_TEST_OUT");
}

TEST(UrlLauncher, refusesWhatTheOpenerWouldReadAsAnOptionAndReportsAMissingProgram) {
    enginetest::LogCapture log;
    desktop::UrlLauncher launcher("/nonexistent/opener");
    EXPECT_FALSE(launcher.open(""));
    EXPECT_FALSE(launcher.open("--help"));
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_FALSE(launcher.open("https://example.com/"));
    EXPECT_TRUE(log.contains("cannot start /nonexistent/opener"));
}

TEST(UrlLauncher, anOpenerThatFailsIsReportedAndNoneIsLeftAsAZombie) {
    enginetest::TempDir dir;
    const std::filesystem::path opener = dir.path() / "no-browser";
    // What xdg-open does when no program can open the address.
    std::ofstream(opener) << "#!/bin/sh\nexit 3\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    desktop::UrlLauncher launcher(opener.string());
    std::vector<std::string> failed;
    launcher.onFailed = [&](const std::string& url) { failed.push_back(url); };

    ASSERT_TRUE(launcher.open("https://example.com/one"));
    EXPECT_EQ(launcher.running(), 1u);
    launcher.reap(true);
    EXPECT_EQ(launcher.running(), 0u);
    EXPECT_EQ(failed, std::vector<std::string>{"https://example.com/one"});
    // Reaped: the child is gone from the process table.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);

    // A missing program is reported the same way.
    desktop::UrlLauncher missing("/nonexistent/opener");
    missing.onFailed = launcher.onFailed;
    EXPECT_FALSE(missing.open("https://example.com/two"));
    EXPECT_EQ(failed.back(), "https://example.com/two");
}

}  // namespace
