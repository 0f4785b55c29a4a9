/*
 * Works through the script by running its current command once a frame. frame() is the loop and
 * runCurrent() the dispatcher: true means the command is over and the next may start in the same
 * frame, false means the game must advance first. The game is reached only through the
 * DriverTarget. started_ and elapsed_ describe the current command alone, so frame() resets them
 * between commands. Once status_ has left RUNNING nothing sets it back, and later calls of frame()
 * just return it.
 */
#include "desktop/driver/ScriptRunner.h"

#include <sstream>
#include <utility>

namespace desktop {

namespace {

using Kind = ScriptCommand::Kind;

// Game time accumulates in steps of 1/60 s; a wait counts as over within this margin so that
// 60 steps make exactly one second.
constexpr double TIME_EPSILON = 1e-6;

// Stream formatting drops trailing zeros: 2.0 becomes "2 s", where std::to_string would give
// "2.000000".
std::string seconds(double value) {
    std::ostringstream out;
    out << value << " s";
    return out.str();
}

}  // namespace

// The target is held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, DriverTarget& target)
    : commands_(std::move(commands)), target_(target) {
    // runCurrent() indexes commands_ unchecked, so an empty script has to be over before the first
    // frame.
    if (commands_.empty()) status_ = Status::FINISHED;
}

// Only records the failure; the loop in frame() stops when it sees the changed status.
void ScriptRunner::fail(const ScriptCommand& command, const std::string& message) {
    status_ = Status::FAILED;
    failureLine_ = command.line;
    failure_ = "line " + std::to_string(command.line) + ": " + message;
}

ScriptRunner::Status ScriptRunner::frame(double dt) {
    while (status_ == Status::RUNNING) {
        if (!runCurrent(dt)) break;
        // A command that fails or quits also returns true. Without this check, such a command at
        // the end of the script would have its status overwritten with FINISHED below.
        if (status_ != Status::RUNNING) break;
        ++next_;
        started_ = false;
        elapsed_ = 0.0;
        if (next_ == commands_.size()) status_ = Status::FINISHED;
    }
    return status_;
}

bool ScriptRunner::runCurrent(double dt) {
    const ScriptCommand& c = commands_[next_];
    const bool first = !started_;
    started_ = true;
    switch (c.kind) {
        case Kind::WAIT:
            // The test comes before the addition because the game advances by dt only after this
            // call. With dt 0.25, `wait 1` adds up in calls one to four and is over in the fifth,
            // after four game steps. `wait 0` is over at once.
            if (elapsed_ + TIME_EPSILON >= c.numbers[0]) return true;
            elapsed_ += dt;
            return false;
        case Kind::TAP: {
            const auto x = static_cast<float>(c.numbers[0]);
            const auto y = static_cast<float>(c.numbers[1]);
            if (first) {
                target_.touchBegan(x, y);
                return false;  // the finger lifts next frame
            }
            target_.touchEnded(x, y);
            return true;
        }
        case Kind::DRAG: {
            // With dt 0.25, a drag of 0.5 seconds touches down in the first call, moves to the
            // midpoint in the second (0.25 / 0.5) and ends in the third.
            const double duration = c.numbers[4];
            auto at = [&](double t) {
                return std::pair<float, float>{
                    static_cast<float>(c.numbers[0] + (c.numbers[2] - c.numbers[0]) * t),
                    static_cast<float>(c.numbers[1] + (c.numbers[3] - c.numbers[1]) * t)};
            };
            if (first) {
                target_.touchBegan(static_cast<float>(c.numbers[0]),
                                   static_cast<float>(c.numbers[1]));
                elapsed_ = 0.0;
                return false;
            }
            elapsed_ += dt;
            // A duration of 0 ends here in the second call, so the division below never sees it.
            if (elapsed_ + TIME_EPSILON >= duration) {
                // Moves to the written end point first, so the path ends exactly there whatever
                // the frame times were.
                target_.touchMoved(static_cast<float>(c.numbers[2]),
                                   static_cast<float>(c.numbers[3]));
                target_.touchEnded(static_cast<float>(c.numbers[2]),
                                   static_cast<float>(c.numbers[3]));
                return true;
            }
            const auto [x, y] = at(elapsed_ / duration);
            target_.touchMoved(x, y);
            return false;
        }
        case Kind::KEY_BACK:
            target_.keyBack();
            return true;
        case Kind::TEXT:
            target_.insertText(c.text);
            return true;
        case Kind::SCREENSHOT: {
            std::string error;
            if (!target_.screenshot(c.text, error)) fail(c, "screenshot " + c.text + ": " + error);
            return true;
        }
        case Kind::SAVE_BOARD: {
            std::string error;
            if (!target_.saveBoard(c.text, error)) fail(c, "save-board " + c.text + ": " + error);
            return true;
        }
        case Kind::EXPECT_SCREEN: {
            const std::string actual = target_.screenClassName();
            if (actual != c.text) {
                fail(c, "expect-screen " + c.text + ": the screen is " +
                            (actual.empty() ? std::string("none") : actual));
            }
            return true;
        }
        case Kind::EXPECT_NODE:
            if (!target_.screenHasNode(c.text)) {
                fail(c, "expect-node " + c.text + ": the screen " + target_.screenClassName() +
                            " has no such node");
            }
            return true;
        case Kind::WAIT_NODE:
            // Success is tested before the timeout, so a node that turns up in the last frame
            // still counts, and a limit of 0 seconds still gets one look.
            if (target_.screenHasNode(c.text) && target_.inputReady()) return true;
            if (elapsed_ + TIME_EPSILON >= c.numbers[0]) {
                // Tells a missing node from one that is there while the game still drops input.
                const std::string what = target_.screenHasNode(c.text)
                                             ? " appeared, but the screen was still changing"
                                             : ": none appeared on " + target_.screenClassName();
                fail(c, "wait-node " + c.text + what + " within " + seconds(c.numbers[0]));
                return true;
            }
            elapsed_ += dt;
            return false;
        case Kind::EXPECT_NO_NODE:
            if (target_.screenHasNode(c.text)) {
                fail(c, "expect-no-node " + c.text + ": the screen " + target_.screenClassName() +
                            " has one");
            }
            return true;
        case Kind::EXPECT_TEXT: {
            // nullopt means there is no such label; a label with empty text is a value and is
            // compared like any other.
            const std::optional<std::string> shown = target_.labelText(c.text);
            if (!shown) {
                fail(c, "expect-text " + c.text + ": the screen " + target_.screenClassName() +
                            " has no such label");
            } else if (*shown != c.expected) {
                fail(c, "expect-text " + c.text + ": it shows \"" + *shown + "\"");
            }
            return true;
        }
        case Kind::WAIT_SCREEN:
            if (target_.screenClassName() == c.text && target_.inputReady()) return true;
            if (elapsed_ + TIME_EPSILON >= c.numbers[0]) {
                const std::string actual = target_.screenClassName();
                fail(c, "wait-screen " + c.text + ": the screen is " +
                            (actual.empty() ? std::string("none") : actual) + " after " +
                            seconds(c.numbers[0]));
                return true;
            }
            elapsed_ += dt;
            return false;
        case Kind::WAIT_NO_NODE:
            // Unlike the other two waits, this one does not ask inputReady(), so the next command
            // may run during a transition.
            if (!target_.screenHasNode(c.text)) return true;
            if (elapsed_ + TIME_EPSILON >= c.numbers[0]) {
                fail(c, "wait-no-node " + c.text + ": " + target_.screenClassName() +
                            " still has one after " + seconds(c.numbers[0]));
                return true;
            }
            elapsed_ += dt;
            return false;
        case Kind::CLOSE:
            // When the game takes the close, the script goes on with the next command in the same
            // frame; otherwise the remaining commands are dropped.
            if (!target_.closeWindow()) status_ = Status::QUIT;
            return true;
        case Kind::QUIT:
            status_ = Status::QUIT;
            return true;
    }
    return true;
}

}  // namespace desktop
