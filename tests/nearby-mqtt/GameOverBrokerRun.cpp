// The real game through a real broker: headless halma processes paced to the wall clock, each
// with its own profile that names the broker and holds its account, driven by the same scripts
// as the LAN's room test. Every screen works unchanged: a room is created and joined; a refused
// account is told in a toast and a log line and the menus stay usable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "RunProgram.h"
#include "tests/nearby-mqtt/BrokerProcess.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string SCRIPTS = ROOMS_LAN_SCRIPTS;

class GameOverBroker : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!broker.ok() && broker.why() == "mosquitto is not installed") GTEST_SKIP();
        ASSERT_TRUE(broker.ok()) << broker.why();
    }

    // Runs halma with the profile of `user` and a script of the given parts; answers its exit
    // status, with its log in `log`.
    int play(const std::string& user, const std::string& password,
             const std::vector<std::string>& parts, const std::string& end, std::string& log,
             std::vector<std::string> extra = {}) {
        std::string profile =
            writeBrokerProfile(broker.folder(), "game-" + user, broker.address(), user, password);
        std::string script;
        for (const std::string& part : parts) script += readFile(SCRIPTS + "/" + part);
        script += end;
        std::string path = profile + "/script.txt";
        std::ofstream(path) << script;
        std::vector<std::string> args = {HALMA_PATH,  "--headless", "--real-time", "--seed", "7",
                                         "--profile", profile,      "--script",    path};
        args.insert(args.end(), extra.begin(), extra.end());
        return enginetest::runProgram(args, log, profile + "/log.txt");
    }

    BrokerProcess broker{{{"alice", "alice-secret"}, {"bob", "bob-secret"}}};
};

TEST_F(GameOverBroker, ARoomIsCreatedAndJoinedThroughTheRealScreens) {
    std::string masterLog;
    std::thread master([&] {
        play("alice", "alice-secret", {"to_play_modes.txt", "create_alpha.txt"}, "wait 20\nquit\n",
             masterLog);
    });
    std::this_thread::sleep_for(std::chrono::seconds(9));  // the room is up by then
    std::string joinerLog;
    int joined = play("bob", "bob-secret", {"to_play_modes.txt", "join_alpha.txt"},
                      "wait 1\nquit\n", joinerLog);
    master.join();
    EXPECT_EQ(joined, 0) << joinerLog;
    EXPECT_NE(joinerLog.find("nearby: rooms through the broker " + broker.address()),
              std::string::npos);
    EXPECT_NE(joinerLog.find("toast: Joined room, retrieving room data"), std::string::npos);
    EXPECT_NE(masterLog.find("RECEIVE: 10:1:"), std::string::npos) << masterLog;
    EXPECT_EQ(masterLog.find("alice-secret"), std::string::npos);
}

TEST_F(GameOverBroker, ARefusedAccountIsToldAndTheScreenStaysUsable) {
    std::string log;
    // Join Room on the online choice: the search fails at once and the choice stays.
    int status = play("alice", "not-her-password", {"to_play_modes.txt"},
                      "tap 919 438\nwait 7\nexpect-screen DialogPlaySelects\nquit\n", log);
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("toast: The room server 127.0.0.1 refused this device"), std::string::npos)
        << log;
    EXPECT_NE(log.find("broker: cannot connect to " + broker.address() +
                       ": the broker refused the connection"),
              std::string::npos);
    EXPECT_EQ(log.find("not-her-password"), std::string::npos);
}

}  // namespace
