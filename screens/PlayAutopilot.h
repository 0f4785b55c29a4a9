#pragma once
// A stand-in player for this device: whenever a play scene waits for a touch to start a move
// (offline on a person's seat, online on this device's own seat), the computer player picks the
// move and the autopilot plays it as a person would, a tap on the pawn and then a tap on the
// marked hole, through the same input path as a finger. So it never changes what other devices
// see: they receive the same messages a person's taps send.
//
// The caller feeds it once a frame with the running screen and a tap function that delivers a
// touch at design coordinates (origin bottom-left). Taps are spaced by THINK_TIME of game time so
// the selection shows before the move. A tap that does not take (the scene froze, a dialog
// opened, another seat's turn came) is not repeated blindly: the move is planned again the next
// time the scene waits for a touch.
#include <functional>
#include <optional>

#include "engine/Geometry.h"
#include "rules/ComputerPlayer.h"

namespace engine {
class Node;
}

class PlayScene;

class PlayAutopilot {
  public:
    using TapFunction = std::function<void(const engine::Vec2& designPoint)>;
    // Draws an integer in lo..hi (both included): the computer's random choices.
    using DrawFunction = rules::RandomInt;

    static constexpr double THINK_TIME = 0.4;

    PlayAutopilot(TapFunction tap, DrawFunction draw);

    // One frame: dt of game time has passed; screen is the running screen layer (or null).
    void frame(double dt, engine::Node* screen);

    // Where a touch lands on the pawn of the current seat, and on hole so that it reaches the
    // hole rather than one of the current seat's pawns (the scene looks at pawns first).
    static std::optional<engine::Vec2> pawnTapPoint(const PlayScene& scene, int pawn);
    static std::optional<engine::Vec2> holeTapPoint(const PlayScene& scene, int hole);

  private:
    enum class Step { IDLE, PAWN_TAPPED };

    void reset();

    TapFunction tap_;
    DrawFunction draw_;
    Step step_ = Step::IDLE;
    double waited_ = 0.0;
    const PlayScene* scene_ = nullptr;  // the scene the plan is for
    int seat_ = -1;
    rules::AiEntry move_{};
};
