#pragma once
// The stand-in player of a game inside a host: off until the host turns it on, then once a frame,
// before the frame runs, it lets the computer play the seats this device's players sit in
// (screens/PlayAutopilot.h), with draws from the shared random generator. Its taps go through
// the game's own input, as a finger of its own, so a seeded run plays the same moves on every
// host. Turning it off drops a half-played move: the seat then waits for its player.
#include <memory>

#include "screens/PlayAutopilot.h"

namespace embed {

class Autoplay {
  public:
    explicit Autoplay(PlayAutopilot::TapFunction tap);
    ~Autoplay();

    void setOn(bool on);
    bool isOn() const { return pilot_ != nullptr; }
    // dt of game time is about to pass; plays on the shown screen when on.
    void frame(double dt);

  private:
    PlayAutopilot::TapFunction tap_;
    std::unique_ptr<PlayAutopilot> pilot_;
};

}  // namespace embed
