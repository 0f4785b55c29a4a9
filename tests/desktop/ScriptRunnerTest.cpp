/*
 * Plays short driver scripts against a fake game and checks what reaches it and on which frame. A
 * script's text goes through parseScript into a runner tied to the fake; run() then calls the
 * runner once per frame, and the fake stamps what it receives with its own frame counter. run()
 * moves that counter and the fake only reads it, so the tests compare frame numbers and need no
 * real time.
 */
#include <gtest/gtest.h>

#include <set>

#include "desktop/driver/ScriptRunner.h"

namespace {

using desktop::parseScript;
using Status = desktop::ScriptRunner::Status;

constexpr double FRAME = 1.0 / 60.0;

// Records what the runner does, frame by frame; nodes "appear" at a chosen frame.
class FakeGame : public desktop::DriverTarget {
  public:
    void touchBegan(float x, float y) override { record("down", x, y); }
    void touchMoved(float x, float y) override { record("move", x, y); }
    void touchEnded(float x, float y) override { record("up", x, y); }
    void keyBack() override { record("back", 0, 0); }
    void insertText(const std::string& text) override { events.push_back({"text " + text, frame}); }
    bool screenshot(const std::string& path, std::string& error) override {
        events.push_back({"shot " + path, frame});
        // Filled in even when the shot works, so the runner has to go by the returned bool and not
        // by the text.
        error = "disk full";
        return screenshotWorks;
    }
    bool closeWindow() override {
        record("close", 0, 0);
        // Compares before it counts down: with 1, the first close is taken and leaves 0, the
        // second is refused.
        return closesTaken-- > 0;
    }
    std::string screenClassName() const override { return screen; }
    std::optional<std::string> labelText(const std::string& name) const override {
        if (name == "seat") return std::string("Budi 217");
        return std::nullopt;
    }
    bool screenHasNode(const std::string& name) const override {
        // nodeFrame holds back the whole set, and a node is already there on that very frame.
        return nodes.count(name) && frame >= nodeFrame;
    }

    struct Event {
        std::string what;
        int frame;
        float x = 0, y = 0;
    };
    void record(const char* what, float x, float y) { events.push_back({what, frame, x, y}); }

    std::vector<Event> events;
    int frame = 0;
    std::string screen = "SceneMenu";
    std::set<std::string> nodes;
    int nodeFrame = 0;
    bool screenshotWorks = true;
    int closesTaken = 0;  // closes the game takes before it quits
};

// Runs frames until the runner stops or the frame limit passes; answers the last status.
Status run(desktop::ScriptRunner& runner, FakeGame& game, int maxFrames = 10000) {
    Status status = Status::RUNNING;
    for (; game.frame < maxFrames; ++game.frame) {
        status = runner.frame(FRAME);
        // Leaving here skips the increment, so game.frame stays on the frame that ended the
        // script. A script that never ends comes back as RUNNING at the limit and fails the
        // caller's check.
        if (status != Status::RUNNING) break;
    }
    return status;
}

// The runner goes on using the game in later frame calls, so the game must outlive it. A parse
// error is reported with EXPECT because ASSERT can't be used in a function that returns a value.
desktop::ScriptRunner makeRunner(const std::string& text, FakeGame& game) {
    auto script = parseScript(text);
    EXPECT_TRUE(script.ok()) << script.error;
    return desktop::ScriptRunner(script.commands, game);
}

TEST(ScriptRunner, waitsInGameTimeAndTapsOverOneFrame) {
    FakeGame game;
    auto runner = makeRunner("wait 1\ntap 10 20\nwait 0.5\nkey back\ntext hi\n", game);
    EXPECT_EQ(run(runner, game), Status::FINISHED);
    ASSERT_EQ(game.events.size(), 4u);
    // One second is 60 frames of 1/60 s: the touch lands on frame 60 and lifts on frame 61.
    EXPECT_EQ(game.events[0].what, "down");
    EXPECT_EQ(game.events[0].frame, 60);
    EXPECT_EQ(game.events[0].x, 10);
    EXPECT_EQ(game.events[0].y, 20);
    EXPECT_EQ(game.events[1].what, "up");
    EXPECT_EQ(game.events[1].frame, 61);
    EXPECT_EQ(game.events[2].what, "back");
    // The half second counts from the lift: 61 + 30 = 91. The text shares that frame because
    // neither the key nor the text uses one up.
    EXPECT_EQ(game.events[2].frame, 91);
    EXPECT_EQ(game.events[3].what, "text hi");
    EXPECT_EQ(game.events[3].frame, 91);
}

TEST(ScriptRunner, dragsInAStraightLineOverItsSeconds) {
    FakeGame game;
    auto runner = makeRunner("drag 0 0 60 30 0.1\n", game);
    EXPECT_EQ(run(runner, game), Status::FINISHED);
    ASSERT_GE(game.events.size(), 3u);
    EXPECT_EQ(game.events.front().what, "down");
    EXPECT_EQ(game.events.back().what, "up");
    EXPECT_EQ(game.events.back().x, 60);
    EXPECT_EQ(game.events.back().y, 30);
    EXPECT_EQ(game.events.back().frame, 6);  // 0.1 s after the touch went down
    // Checks the moves between the first and last event. The line runs from 0,0 to 60,30, so x is
    // twice y at each point.
    for (std::size_t i = 1; i + 1 < game.events.size(); ++i) {
        EXPECT_EQ(game.events[i].what, "move");
        EXPECT_NEAR(game.events[i].y * 2, game.events[i].x, 1e-3);  // on the line
        EXPECT_GE(game.events[i].x, game.events[i - 1].x);
    }
}

TEST(ScriptRunner, aCloseTheGameTakesGoesOnAndOneItDoesNotEndsTheScript) {
    FakeGame game;
    game.closesTaken = 1;
    // The first close is taken, 0.1 s passes as 6 frames, and the second is refused on frame 6.
    // That ends the script, so the key press never arrives.
    auto runner = makeRunner("close\nwait 0.1\nclose\nkey back\n", game);
    EXPECT_EQ(run(runner, game), Status::QUIT);
    ASSERT_EQ(game.events.size(), 2u);
    EXPECT_EQ(game.events[0].what, "close");
    EXPECT_EQ(game.events[1].what, "close");
    EXPECT_EQ(game.events[1].frame, 6) << "the wait ran between them";
}

TEST(ScriptRunner, expectationsPassOrFailWithTheirLine) {
    struct Case {
        std::string script;
        Status status;
        int line;
        std::string messagePart;
    };
    const Case cases[] = {
        {"expect-screen SceneMenu\nexpect-node result\nquit\n", Status::QUIT, 0, ""},
        {"wait 0.1\n\nexpect-screen ScenePlayOff\nquit\n", Status::FAILED, 3,
         "the screen is SceneMenu"},
        {"expect-node missing\n", Status::FAILED, 1, "has no such node"},
        {"wait-node late 2\nquit\n", Status::QUIT, 0, ""},
        {"wait-node late 0.5\nquit\n", Status::FAILED, 1, "within 0.5 s"},
        {"screenshot a.png\n", Status::FINISHED, 0, ""},
        {"expect-no-node gone\nquit\n", Status::QUIT, 0, ""},
        {"expect-no-node result\n", Status::FAILED, 1, "has one"},
        {"wait-screen SceneMenu 0.5\nquit\n", Status::QUIT, 0, ""},
        {"wait-screen ScenePlayOff 0.5\n", Status::FAILED, 1,
         "the screen is SceneMenu after 0.5 s"},
        {"wait-no-node gone 0.5\nquit\n", Status::QUIT, 0, ""},
        {"wait-no-node result 0.5\n", Status::FAILED, 1, "still has one after 0.5 s"},
        {"expect-text seat Budi 217\nquit\n", Status::QUIT, 0, ""},
        {"expect-text seat You\n", Status::FAILED, 1, "it shows \"Budi 217\""},
        {"expect-text missing You\n", Status::FAILED, 1, "has no such label"},
    };
    for (const Case& c : cases) {
        FakeGame game;
        game.nodes = {"result", "late"};
        game.nodeFrame = 0;
        // Frame 60 lies inside a wait of 2 s (120 frames) but beyond one of 0.5 s (30 frames),
        // which gives one pass and one timeout.
        if (c.script.find("late") != std::string::npos) game.nodeFrame = 60;  // appears at 1 s
        auto runner = makeRunner(c.script, game);
        EXPECT_EQ(run(runner, game), c.status) << c.script;
        EXPECT_EQ(runner.failureLine(), c.line) << c.script;
        EXPECT_NE(runner.failure().find(c.messagePart), std::string::npos) << runner.failure();
    }
}

TEST(ScriptRunner, aFailedScreenshotFailsTheScriptAndNothingAfterItRuns) {
    FakeGame game;
    game.screenshotWorks = false;
    auto runner = makeRunner("screenshot shot.png\nkey back\n", game);
    EXPECT_EQ(run(runner, game), Status::FAILED);
    EXPECT_EQ(runner.failure(), "line 1: screenshot shot.png: disk full");
    // The one event is the failed shot itself, which the fake records before it answers false.
    ASSERT_EQ(game.events.size(), 1u);
    EXPECT_EQ(runner.frame(FRAME), Status::FAILED);  // stays failed
    EXPECT_EQ(game.events.size(), 1u);
}

TEST(ScriptRunner, anEmptyScriptIsFinishedAtOnce) {
    FakeGame game;
    desktop::ScriptRunner runner({}, game);
    EXPECT_EQ(runner.frame(FRAME), Status::FINISHED);
}

}  // namespace
