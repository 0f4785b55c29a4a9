#pragma once
// Plays a parsed script against the running game, one frame at a time.
//
// The frame loop calls frame(dt) at the start of every frame, before the game advances by dt.
// The runner performs every command that is due (input, screenshots, expectations) and returns
// as soon as a command needs game time to pass: `wait` and `wait-node` hold it for their seconds,
// a `tap` lifts the finger one frame after touching down, a `drag` moves the finger once a frame.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "desktop/driver/Script.h"

namespace desktop {

// What the runner needs of the game. Coordinates are design units of the visible area with the
// origin at the bottom-left.
class DriverTarget {
  public:
    virtual ~DriverTarget() = default;
    virtual void touchBegan(float x, float y) = 0;
    virtual void touchMoved(float x, float y) = 0;
    virtual void touchEnded(float x, float y) = 0;
    // A press and a release of the back key.
    virtual void keyBack() = 0;
    virtual void insertText(const std::string& text) = 0;
    // The window's close button; true when the game took it and goes on, false when it quits.
    virtual bool closeWindow() { return false; }
    // Saves what the screen shows as a PNG; false with a reason when it cannot.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    // Writes the running play scene as text (its board, counters and result rows); false with
    // a reason when no board is shown or the file cannot be written.
    virtual bool saveBoard(const std::string& /*path*/, std::string& error) {
        error = "this run shows no board";
        return false;
    }
    // The class of the running screen (the running scene's layer with tag 1), empty when there
    // is none.
    virtual std::string screenClassName() const = 0;
    // True when the running screen has a descendant with that name.
    virtual bool screenHasNode(const std::string& name) const = 0;
    // The text of the screen's descendant label with that name; nullopt when there is none.
    virtual std::optional<std::string> labelText(const std::string& name) const {
        (void)name;
        return std::nullopt;
    }
    // False while the game drops input (a scene transition); wait-node waits for it too, so
    // that the next tap lands.
    virtual bool inputReady() const { return true; }
};

class ScriptRunner {
  public:
    enum class Status {
        RUNNING,   // more commands to come
        FINISHED,  // every command ran
        QUIT,      // the script asked the game to end
        FAILED,    // an expectation failed: see failure()
    };

    ScriptRunner(std::vector<ScriptCommand> commands, DriverTarget& target);

    Status frame(double dt);
    Status status() const { return status_; }
    // "line N: ..." after a failure.
    const std::string& failure() const { return failure_; }
    int failureLine() const { return failureLine_; }

  private:
    // Runs the current command for this frame; true when it is done and the next may start.
    bool runCurrent(double dt);
    void fail(const ScriptCommand& command, const std::string& message);

    std::vector<ScriptCommand> commands_;
    DriverTarget& target_;
    std::size_t next_ = 0;
    Status status_ = Status::RUNNING;
    std::string failure_;
    int failureLine_ = 0;

    // Progress of the current command.
    bool started_ = false;
    double elapsed_ = 0.0;
};

}  // namespace desktop
