// The real game through a real broker: headless halma processes paced to the wall clock, each
// with its own profile that names the broker and holds its account, driven by the same scripts
// as the LAN's room test. Every screen works unchanged: a room is created and joined; a refused
// account is told in a toast and a log line and the menus stay usable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "RunProgram.h"
#include "tests/nearby-mqtt/BrokerProcess.h"
#include "tests/nearby-mqtt/ClusterProcess.h"
#include "tests/support/MissingPackage.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string SCRIPTS = ROOMS_LAN_SCRIPTS;

// Headless halma devices, each with its own profile naming the broker(s) and its account.
class GameDevices : public ::testing::Test {
  protected:
    // The folder of the devices' profiles, and the broker address of each device.
    virtual std::string folder() const = 0;
    virtual std::string addressFor(const std::string& user) const = 0;

    // Runs halma with the profile of `user` and a script of the given parts; answers its exit
    // status, with its log in `log`.
    int play(const std::string& user, const std::string& password,
             const std::vector<std::string>& parts, const std::string& end, std::string& log,
             std::vector<std::string> extra = {}) {
        std::string profile;
        {
            // The engine's settings store is one per process: devices write theirs in turn.
            static std::mutex writing;
            std::lock_guard<std::mutex> lock(writing);
            profile =
                writeBrokerProfile(folder(), "game-" + user, addressFor(user), user, password);
        }
        std::string script;
        // A part is a script of the LAN room test, or text of its own after a '!'.
        for (const std::string& part : parts) {
            script += part.starts_with("!") ? part.substr(1) : readFile(SCRIPTS + "/" + part);
        }
        script += end;
        std::string path = profile + "/script.txt";
        std::ofstream(path) << script;
        // Each device its own seed, as each phone has its own random numbers.
        std::string seed = std::to_string(1 + std::hash<std::string>{}(user) % 100000);
        // At the debug level: the checks read the messages each device received.
        std::vector<std::string> args = {HALMA_PATH, "--headless", "--log-level", "debug",
                                         "--seed",   seed,         "--profile",   profile,
                                         "--script", path};
        args.insert(args.end(), pace.begin(), pace.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return enginetest::runProgram(args, log, profile + "/log.txt");
    }

    // A whole game, six game seconds to a wall second (all three devices at the same pace): all
    // start together; the joiners come in one after another and the room master starts once
    // both are in. Every device plays its own seat (--autoplay) to the result and writes its
    // board; the room master stays a while, as its leaving ends the room for everyone.
    // `midGame` runs once every device plays. Expects the same board and ranks everywhere.
    void playThreeDevicesToTheSameBoard(const std::function<void()>& midGame);

    // How the game's clock runs: every device of a room at the same pace.
    std::vector<std::string> pace = {"--real-time"};
};

const BrokerProcess::Accounts PLAYERS = {
    {"alice", "alice-secret"}, {"bob", "bob-secret"}, {"carol", "carol-secret"}};

class GameOverBroker : public GameDevices {
  protected:
    void SetUp() override {
        if (!broker.ok() && broker.why() == "mosquitto is not installed") {
            HALMA_SKIP_WITHOUT_PACKAGE("mosquitto", "the mosquitto broker");
        }
        ASSERT_TRUE(broker.ok()) << broker.why();
    }
    std::string folder() const override { return broker.folder(); }
    std::string addressFor(const std::string&) const override { return broker.address(); }

    BrokerProcess broker{PLAYERS};
};

// The same devices on the shipped nats-server cluster, each first on a node of its own.
class GameOverCluster : public GameDevices {
  protected:
    void SetUp() override {
        if (!cluster.ok() && cluster.why() == "nats-server is not installed") {
            HALMA_SKIP_WITHOUT_PACKAGE("nats-server", "nats-server");
        }
        ASSERT_TRUE(cluster.ok()) << cluster.why();
    }
    std::string folder() const override { return cluster.folder(); }
    std::string addressFor(const std::string& user) const override {
        return cluster.addresses(user == "alice" ? 0 : user == "bob" ? 1 : 2);
    }

    ClusterProcess cluster{PLAYERS};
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

// The driver's line about a failed script command, if any.
std::string scriptFailure(const std::string& log) {
    size_t at = log.find("script.txt: line");
    return at == std::string::npos ? "" : log.substr(at, log.find('\n', at) - at);
}

// Waits until the file holds `text`, up to `seconds`.
bool waitForText(const std::string& path, const std::string& text, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (readFile(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST_F(GameOverBroker, TheBrokerStoppedMidGameShowsEveryDeviceTheRoomLostToastForItsRole) {
    std::string masterLog;
    std::string clientLog;
    std::thread master([&] {
        play("alice", "alice-secret", {"to_play_modes.txt", "create_alpha.txt"},
             "wait 12\n" + readFile(SCRIPTS + "/start_game.txt") + "wait 30\nquit\n", masterLog,
             {"--autoplay"});
    });
    std::this_thread::sleep_for(std::chrono::seconds(9));
    std::thread client([&] {
        play("bob", "bob-secret", {"to_play_modes.txt", "join_alpha.txt"}, "wait 40\nquit\n",
             clientLog, {"--autoplay"});
    });
    const std::string playing = "analytics: screen ScenePlayOn";
    bool bothPlay = waitForText(broker.folder() + "/game-alice/log.txt", playing, 40) &&
                    waitForText(broker.folder() + "/game-bob/log.txt", playing, 10);
    if (bothPlay) {
        std::this_thread::sleep_for(std::chrono::seconds(3));  // a move or two
        broker.kill();
    }
    master.join();
    client.join();
    ASSERT_TRUE(bothPlay) << masterLog << clientLog;
    EXPECT_NE(masterLog.find("toast: Disconnected, try re-enable your bluetooth and wifi"),
              std::string::npos)
        << masterLog;
    EXPECT_NE(clientLog.find("toast: Disconnected from room"), std::string::npos) << clientLog;
    // Both went back to the menu and stayed usable until their scripts ended.
    EXPECT_NE(masterLog.find("analytics: screen SceneMenu", masterLog.find("toast: Disconnected")),
              std::string::npos);
}

// The lines of a save-board report that start with `word`.
std::vector<std::string> linesOf(const std::string& report, const std::string& word) {
    std::vector<std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(word + " ", 0) == 0) lines.push_back(line);
    }
    return lines;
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

// A hand-edited profile whose account could write as another device: the game does not run.
TEST_F(GameOverBroker, AnAccountNamedLikeATopicIsRefusedBeforeAnythingRuns) {
    for (const char* user : {"bob/to/alice", "bob+", "bob#"}) {
        std::string log;
        int status = play(user, "secret", {}, "wait 1\nquit\n", log);
        EXPECT_EQ(status, 2) << user << log;
        EXPECT_NE(log.find(std::string("halma: desktop.nearby_broker_user '") + user +
                           "' is not a usable account"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("secret"), std::string::npos);
    }
}

void GameDevices::playThreeDevicesToTheSameBoard(const std::function<void()>& midGame) {
    pace = {"--speed", "6", "--log-time"};
    std::string logs[3];
    std::string boards[3];
    int status[3] = {-1, -1, -1};
    const char* users[3] = {"alice", "bob", "carol"};
    std::vector<std::thread> devices;
    for (int i = 0; i < 3; ++i) {
        boards[i] = folder() + "/board-" + users[i] + ".txt";
        std::vector<std::string> parts = {"to_play_modes.txt"};
        std::string end = "wait-screen ScenePlayOn 40\nwait-node result 1500\nwait 1\nsave-board " +
                          boards[i] + (i == 0 ? "\nwait 40\nquit\n" : "\nwait 2\nquit\n");
        if (i == 0) {
            parts.push_back("create_alpha.txt");
            end = "wait 40\n" + readFile(SCRIPTS + "/start_game.txt") + end;
        } else {
            parts.push_back("!wait " + std::to_string(10 + 6 * i) + "\n");
            parts.push_back("join_alpha.txt");
        }
        devices.emplace_back([&, i, parts, end] {
            status[i] = play(users[i], std::string(users[i]) + "-secret", parts, end, logs[i],
                             {"--autoplay"});
        });
    }
    const std::string playing = "analytics: screen ScenePlayOn";
    bool allPlay = true;
    for (const char* user : users) {
        allPlay = allPlay && waitForText(folder() + "/game-" + user + "/log.txt", playing, 120);
    }
    if (allPlay && midGame) midGame();
    for (std::thread& device : devices) device.join();
    // On a failure, each device's way through the screens, its toasts and broker lines.
    for (int i = 0; i < 3 && (status[0] != 0 || status[1] != 0 || status[2] != 0); ++i) {
        std::istringstream in(logs[i]);
        for (std::string line; std::getline(in, line);) {
            if (line.find("toast:") != std::string::npos ||
                line.find("broker") != std::string::npos ||
                line.find("analytics: screen") != std::string::npos) {
                std::printf("%s %s\n", users[i], line.c_str());
            }
        }
    }
    std::string reports[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(status[i], 0) << users[i] << ": " << scriptFailure(logs[i]) << "\n"
                                << logs[i].substr(logs[i].size() > 4000 ? logs[i].size() - 4000
                                                                        : 0);
        reports[i] = readFile(boards[i]);
        ASSERT_FALSE(linesOf(reports[i], "board").empty()) << users[i];
        size_t dropped = logs[i].find("dropped");
        EXPECT_EQ(dropped, std::string::npos) << users[i] << ": "
                                              << logs[i].substr(dropped == std::string::npos ? 0
                                                                : dropped > 2000 ? dropped - 2000
                                                                                 : 0,
                                                                2200);
    }
    EXPECT_EQ(linesOf(reports[0], "seat").size(), 3u) << reports[0];
    EXPECT_EQ(linesOf(reports[0], "rank").size(), 3u) << reports[0];
    for (int i = 1; i < 3; ++i) EXPECT_EQ(reports[i], reports[0]) << users[i];
}

TEST_F(GameOverBroker, ThreeDevicesPlayAGameByThemselvesToTheSameBoard) {
    playThreeDevicesToTheSameBoard({});
}

// The room master's node is killed a few moves in: every device that was on it goes on through
// another node, and the game still ends on one board.
TEST_F(GameOverCluster, ThreeDevicesPlayToTheSameBoardThroughAKilledNode) {
    playThreeDevicesToTheSameBoard([this] {
        std::this_thread::sleep_for(std::chrono::seconds(4));  // a few moves
        cluster.kill(0);
    });
}

}  // namespace
