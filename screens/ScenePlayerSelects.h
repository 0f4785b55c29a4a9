#pragma once
// The screen on which a new offline game is set up. The six star points of the board are the
// seats: a tap on a point cycles it between nobody, the computer and a person. Play writes the
// choice into the roster and opens the offline play scene; home (and the back key, whatever is
// moving) goes back to the play-mode dialog.
#include <array>
#include <cstdint>

#include "frame/Screen.h"

namespace engine {
class Label;
class Ref;
class Sprite;
}  // namespace engine

class ScenePlayerSelects : public Screen {
  public:
    static constexpr const char* NAME = "ScenePlayerSelects";
    // Next-screen selectors.
    static constexpr int32_t NEXT_PLAY_SELECTS = 0;
    static constexpr int32_t NEXT_PLAY_OFF = 1;
    // A seat label's tag holds the seat's choice; the roster's type is the tag - 1.
    static constexpr int CHOICE_NONE = 1;
    static constexpr int CHOICE_COMP = 2;
    static constexpr int CHOICE_HUMAN = 3;
    // The change hint's tag: shown until the first change.
    static constexpr int HINT_SHOWN = 1;
    static constexpr int HINT_GONE = 99;
    static constexpr const char* TOAST_TOO_FEW = "Select at least two player";

    ScenePlayerSelects();
    static engine::Scene* scene();

    // Home button and back key: back to the play-mode dialog.
    void ButtonHomeCallback(engine::Ref* item);
    // Play button: at least two seats taken starts the game, otherwise a toast.
    void ButtonPlayCallback(engine::Ref* item);

    // The seat's choice (CHOICE_NONE, CHOICE_COMP or CHOICE_HUMAN).
    int getSeatChoice(int seat) const;
    engine::Sprite* getSeatBase(int seat) const { return seatBases_[seat]; }
    engine::Label* getSeatLabel(int seat) const { return seatLabels_[seat]; }
    engine::Sprite* getChangeHint() const { return changeHint_; }

  protected:
    bool build() override;
    void onBack() override { ButtonHomeCallback(nullptr); }
    bool touchBegan(const engine::Vec2& location) override;

  private:
    bool addDecoration();
    bool addSeats();
    bool addCharacters();
    bool addButtons();
    // Cycles the seat's choice with its tint and label pulse.
    void toggleSeat(int seat);

    std::array<engine::Sprite*, 6> seatBases_{};
    std::array<engine::Label*, 6> seatLabels_{};
    engine::Sprite* changeHint_ = nullptr;
};
