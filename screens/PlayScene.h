#pragma once
// PlayScene: what the offline and the online play scenes share — the board with its seats and
// pawns, and the turn cycle that animates a move on it. ScenePlayOff and ScenePlayOn derive from
// it and add only what differs: who chooses the move (a person or the computer on this device,
// or a person on another device whose move arrives as messages), who decides the next seat, and
// how the scene leaves.
//
// Seats and points. A seat plays from the star point its seat table gives (rules/SeatTable.h):
// its pawns start on that point's holes, it plays towards the opposite point, and the point
// chooses the pawns' and the turn character's skeleton, the statistics tile, the seat's sounds
// and where its name stands. Seat numbers stay the roster's: the turn order, the statistics
// slots and the result dialog count seats, not points.
//
// A move: a touch on one of the current seat's pawns selects it and marks every hole it may
// reach (selectPawn); a touch on a marked hole commits the move (selectHelper) and the pawn hops
// along the recorded path, one hop every half time unit (runTurn). The pawn's closing step
// counts arrivals in the target point, and a seat with all ten home gets its finishing rank
// (evaluateFinish, addNumberComplete); half a second later the scene's afterMove() decides who
// moves next and plays the turn character's change (runTurnChange). At the end of the game
// finishGame() books the counters into a roster and opens the result dialog.
//
// The derived scene is told of each step through the hooks below (a pawn selected, a move
// chosen, a hop counted) and decides whether a touch may move (acceptsTouches).
//
// Durations are multiples of the animation unit, CustomVar::aniSpeed copied at creation.
// Dialog states (BreloGUI::STATE): 0 playing, 1 pause dialog, 3 result, 99 a dialog moving;
// the offline scene adds 2, its replay confirmation.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/NuviTile.h"
#include "frame/Screen.h"
#include "rules/ComputerPlayer.h"
#include "rules/MoveSearch.h"
#include "rules/SeatTable.h"
#include "state/CustomVar.h"

namespace engine {
class ClippingNode;
class Label;
class Menu;
class Node;
class Ref;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

class PlayScene : public Screen {
  public:
    // Dialog states of the play scenes.
    static constexpr int32_t STATE_PLAYING = 0;
    static constexpr int32_t STATE_PAUSE = 1;
    static constexpr int32_t STATE_RESULT = 3;

    static constexpr int SEAT_COUNT = CustomVar::SEAT_COUNT;
    // The turn character's scale in the monster panel, and the radius (design units, from the
    // window's centre) that a larger monster is fitted into: just inside the window's rim.
    static constexpr float TURN_CHARACTER_SCALE = 0.55f;
    static constexpr float TURN_WINDOW_RADIUS = 72.0f;
    static constexpr int PAWN_COUNT = CustomVar::PAWN_COUNT;

    using Roster = std::array<CustomVar::Player, SEAT_COUNT>;
    using Callback = std::function<void(engine::Ref*)>;

    // One seat of the running game: the roster's fields (idx holds the seat's statistics slot,
    // -1 for a seat that does not take part) and what shows it.
    struct SeatRecord {
        CustomVar::Player player;
        std::array<engine::SkeletonAnimation*, PAWN_COUNT> pawns{};
        engine::Label* nameLabel = nullptr;
        engine::Sprite* statisticsTile = nullptr;
        engine::Label* arrivalLabel = nullptr;
    };

    // ---- Turn cycle ----
    // Selects pawn i of the current seat, or deselects it when it is the selected one, and
    // marks its destinations. The caller clears the previous marks first.
    void selectPawn(int pawn);
    // Commits the selected pawn's move to hole (a marked one) and starts it.
    void selectHelper(int hole);
    // Carries out and animates the committed move, counts arrivals, then afterMove().
    void runTurn();
    void evaluateFinish();
    // The finishing rank of the seat that just finished, on its target point.
    void addNumberComplete();
    // The rank numbers of a restored game: fewest moves, then fewest hops.
    void addNumberCompleteForSavedGame();
    void showPanelResult();

    // ---- Move search, on this scene's holes (delegating to rules/) ----
    void resetStateTile();
    void setHelper();
    void setPath(const std::vector<NuviTile*>& path);

    // ---- What the game shows (for the host's driver and tests) ----
    int getCurrentSeat() const { return currentSeat_; }
    int getSelectedPawn() const { return selectedPawn_; }
    int getTargetHole() const { return targetHole_; }
    bool isHelperFound() const { return helperFound_; }
    const SeatRecord& getSeat(int seat) const { return seats_[seat]; }
    const NuviTile& getTile(int hole) const { return tiles_[hole]; }
    // The star point seat plays from, and the one it plays towards.
    int startPointOf(int seat) const { return seatTable_[seat]; }
    int targetPointOf(int seat) const { return rules::targetPointOf(seatTable_[seat]); }
    engine::Sprite* getBackgroundPicture() const { return background_; }
    engine::Menu* getPauseMenu() const { return pauseMenu_; }
    engine::Node* getTurnCharacter() const { return turnCharacter_; }
    engine::Label* getTurnLabel() const { return turnLabel_; }
    engine::Label* getCountLabel() const { return countLabel_; }
    float getAnimationUnit() const { return aniSpeed_; }

    // ---- For a stand-in player on this device (the host's autoplay) ----
    // True when a touch may start a move now: the screen is live, no move or dialog is under
    // way, and the current seat is one this device plays by touch.
    bool awaitsTouchMove() const { return !isFrozen() && acceptsTouches(); }
    // The move the computer player picks for the current seat, playing from its start point:
    // its choice among the kept entries, else a random legal move; nothing when no pawn can
    // move. draw supplies every random number.
    std::optional<rules::AiEntry> computerChoice(const rules::RandomInt& draw);

  protected:
    // `online` chooses the online forms of the shared dialogs (pause without save and replay,
    // result with the own row marked) and the online timing of dialog moves and celebrations,
    // which do not scale with the animation unit.
    PlayScene(std::string screenName, const rules::SeatTable& seatTable, bool online);

    // The board, the HUD, every seat of `roster`, the pause button and the turn character of
    // `firstSeat`. False when a picture is missing or firstSeat is not a seat.
    bool buildBoard(const Roster& roster, int firstSeat);

    // ---- Hooks of the derived scene ----
    // Whether a touch on the board may select and move now (the freeze flag aside).
    virtual bool acceptsTouches() const = 0;
    // After every selectPawn, a deselection included (getSelectedPawn() is then -1).
    virtual void onPawnSelected() {}
    // A move to hole is committed and about to be animated.
    virtual void onMoveChosen(int /*hole*/) {}
    // The current seat's jmlJump was raised by one.
    virtual void onHopCounted() {}
    // Half a second after a move's arrivals were counted: pass the turn.
    virtual void afterMove() = 0;
    // Whose name the turn label shows for seat ("%s Turn").
    virtual std::string turnOwnerName(int seat) const { return seats_[seat].player.name; }

    // ---- Shared steps ----
    // The turn character changes to the current seat's (set by the caller) and the HUD
    // follows; `atEnd` runs when the new character has settled.
    void runTurnChange(std::function<void()> atEnd);
    // Stops play, books the counters of every seat that finished with at least one move into
    // `results`, and opens the result dialog.
    void finishGame(Roster& results);
    // The pause dialog: sound effects held, banner shown, pause button disabled, STATE 99 while
    // it moves, then STATE_PAUSE. The callbacks not offered by the dialog's form may be empty.
    void openPauseDialog(Callback save, Callback home, Callback replay, Callback resume,
                         Callback music, Callback sfx);
    // And back: after it has moved out the pause button works again and STATE is
    // STATE_PLAYING; `atEnd` runs then.
    void closePauseDialog(std::function<void()> atEnd = nullptr);
    void runAfterDialogMove(std::function<void()> then);
    void showTurnTexts();
    // Seconds for a multiple of the animation unit.
    double units(double multiple) const { return multiple * aniSpeed_; }

    bool touchBegan(const engine::Vec2& location) override;
    double dialogMoveTime() const override { return online_ ? DIALOG_MOVE_TIME : units(0.5); }

    static constexpr int DIALOG_Z = 100;

    const rules::SeatTable seatTable_;
    const bool online_;
    float aniSpeed_ = 1.0f;
    int currentSeat_ = 0;
    int selectedPawn_ = -1;
    int targetHole_ = -1;
    bool helperFound_ = false;

    std::array<SeatRecord, SEAT_COUNT> seats_{};
    std::array<NuviTile, NuviTile::jmlTile> tiles_{};
    std::array<NuviTile*, NuviTile::jmlTile> tileList_{};
    rules::MoveSearch search_;

    engine::Sprite* background_ = nullptr;
    engine::Menu* pauseMenu_ = nullptr;

  private:
    // Build steps.
    bool addDecoration();
    bool addHudLabels();
    bool addSeat(const CustomVar::Player& roster, int seat, int& statisticsSlot);
    bool addPauseButton();
    bool addTurnCharacter();
    // The pause button's action (each scene's ButtonPauseCallback) and the result dialog's done
    // button (callDone).
    virtual void pausePressed() = 0;
    virtual void resultDone() = 0;

    // The large character of `seat`, as the monster panel shows it.
    engine::SkeletonAnimation* createTurnSkeleton(int seat) const;
    // A rank number (0 first) on the target point of `seat`.
    void addRankNumber(int seat, int rank);

    engine::Sprite* monsterPanel_ = nullptr;
    std::array<engine::Sprite*, SEAT_COUNT> pointBases_{};
    engine::Label* countLabel_ = nullptr;
    engine::Label* turnLabel_ = nullptr;
    engine::ClippingNode* characterClip_ = nullptr;
    // Carries the turn character's change animation; the skeleton inside is swapped per seat.
    engine::Node* turnCharacter_ = nullptr;
};
