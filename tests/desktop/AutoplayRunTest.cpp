// The real executable with --autoplay: the computer plays the seats a person would, by taps, and
// save-board writes what the board shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "ServiceTestSupport.h"

namespace {

// From the splash to an offline game of person seats 0 and 3 and a computer on seat 2.
const char* const START_GAME = R"(wait 7.75
expect-screen SceneMenu
wait-node buttonPlay 1
tap 683 288
wait 1.5
tap 448 407
wait 1.5
expect-screen ScenePlayerSelects
tap 683 663
wait 0.6
tap 683 663
wait 0.6
tap 924 244
wait 0.6
tap 683 106
wait 0.6
tap 683 106
wait 0.6
tap 683 384
wait 2
expect-screen ScenePlayOff
)";

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The report's lines that start with `word`.
std::vector<std::string> linesOf(const std::string& report, const std::string& word) {
    std::vector<std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(word + " ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

class AutoplayRunTest : public ::testing::Test {
  protected:
    int run(const std::string& script, std::vector<std::string> extra, std::string& errors) {
        const std::string path = (dir.path() / "script.txt").string();
        std::ofstream(path) << script;
        std::vector<std::string> args{HALMA_EXECUTABLE, "--headless",
                                      "--seed",         "11",
                                      "--profile",      (dir.path() / "profile").string(),
                                      "--script",       path};
        args.insert(args.end(), extra.begin(), extra.end());
        return enginetest::runProgram(args, errors, dir.path() / "stderr.txt");
    }
    std::string file(const char* name) const { return (dir.path() / name).string(); }

    enginetest::TempDir dir;
};

TEST_F(AutoplayRunTest, playsEveryPersonSeatToTheResult) {
    std::string errors;
    const std::string script = std::string(START_GAME) + "save-board " + file("start.txt") +
                               "\nwait-node result 3000\nsave-board " + file("end.txt") + "\n";
    ASSERT_EQ(run(script, {"--autoplay"}, errors), 0) << errors;

    const std::string start = readFile(file("start.txt"));
    // Seats 0, 2 and 3 on their start points: holes 0-9 are point 0, holes 111-120 point 3.
    const std::string board = linesOf(start, "board").at(0).substr(6);
    ASSERT_EQ(board.size(), 121u) << start;
    EXPECT_EQ(board.substr(0, 10), std::string(10, '0')) << start;
    EXPECT_EQ(board.substr(111), std::string(10, '3')) << start;
    EXPECT_EQ(std::count(board.begin(), board.end(), '2'), 10) << start;
    const std::string end = readFile(file("end.txt"));
    const std::vector<std::string> seats = linesOf(end, "seat");
    ASSERT_EQ(seats.size(), 3u) << end;
    for (const std::string& seat : seats) {
        EXPECT_NE(seat.find(" home 10"), std::string::npos) << seat;
        EXPECT_NE(seat.find(" type 0 "), std::string::npos) << seat;  // finished
    }
    EXPECT_EQ(linesOf(end, "rank").size(), 3u) << end;
}

TEST_F(AutoplayRunTest, withoutItAPersonSeatWaitsForTouchesAndNoBoardIsNoReport) {
    std::string errors;
    const std::string script = std::string(START_GAME) + "save-board " + file("a.txt") +
                               "\nwait 20\nsave-board " + file("b.txt") + "\n";
    ASSERT_EQ(run(script, {}, errors), 0) << errors;
    EXPECT_EQ(linesOf(readFile(file("a.txt")), "board"), linesOf(readFile(file("b.txt")), "board"));

    EXPECT_EQ(run("wait 1\nsave-board " + file("none.txt") + "\n", {"--autoplay"}, errors), 1);
    EXPECT_NE(errors.find("line 2: save-board"), std::string::npos) << errors;
    EXPECT_NE(errors.find("no board"), std::string::npos) << errors;
}

}  // namespace
