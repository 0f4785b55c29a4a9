#pragma once
// The offline game: two to six seats, each a person on this device or the computer, sharing one
// board. Built from the roster (CustomVar::Players, the seat to move in CustomVar::currentPlayer):
// a new game from the player selection, a saved game from the play-mode dialog, or a replay of
// itself.
//
// A turn: a touch on one of the current seat's pawns selects it and marks every hole it may
// reach (selectPawn); a touch on a marked hole commits the move (selectHelper) and the pawn hops
// along the recorded path, one hop every half time unit (runTurn). Then arrivals in the target
// point are counted and a seat with all ten home gets its finishing rank (evaluateFinish,
// addNumberComplete), and the turn passes to the next seat still playing with the turn
// character's change animation (endTurn). The computer plays through the same selectPawn /
// selectHelper path (aiTurn); its think pauses run on the background picture, so pausing that
// picture holds a pending computer move while the pause dialog is open. When every seat has
// finished the result dialog ranks them (endGame, showPanelResult).
//
// What a move may do, what counts as an arrival, who moves next and what the computer picks
// are decided by rules/; this scene animates and shows it.
//
// Durations are multiples of the animation unit, CustomVar::aniSpeed copied at creation.
// Dialog states (BreloGUI::STATE): 0 playing, 1 pause dialog, 2 replay confirmation, 3 result,
// 99 a dialog moving.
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

class ScenePlayOff : public Screen {
  public:
    static constexpr const char* NAME = "ScenePlayOff";
    // Next-screen selectors.
    static constexpr int32_t NEXT_MENU = 0;
    static constexpr int32_t NEXT_REPLAY = 1;
    // Dialog states of this screen.
    static constexpr int32_t STATE_PLAYING = 0;
    static constexpr int32_t STATE_PAUSE = 1;
    static constexpr int32_t STATE_REPLAY = 2;
    static constexpr int32_t STATE_RESULT = 3;

    static constexpr int SEAT_COUNT = CustomVar::SEAT_COUNT;
    static constexpr int PAWN_COUNT = CustomVar::PAWN_COUNT;
    static constexpr const char* TOAST_SAVED = "Game has been saved";
    static constexpr const char* TOAST_NOT_SAVED = "Could not save the game";

    // One seat of the running game: the roster's fields (idx holds the seat's statistics slot,
    // -1 for a seat that does not take part) and what shows it.
    struct SeatRecord {
        CustomVar::Player player;
        std::array<engine::SkeletonAnimation*, PAWN_COUNT> pawns{};
        engine::Label* nameLabel = nullptr;
        engine::Sprite* statisticsTile = nullptr;
        engine::Label* arrivalLabel = nullptr;
    };

    ScenePlayOff();
    static engine::Scene* scene();

    // ---- Lifecycle ----
    void playOpening() override;
    void afterOpening() override;

    // ---- Turn cycle ----
    // Selects pawn i of the current seat, or deselects it when it is the selected one, and
    // marks its destinations. The caller clears the previous marks first.
    void selectPawn(int pawn);
    // Commits the selected pawn's move to hole (a marked one) and starts it.
    void selectHelper(int hole);
    // Carries out and animates the committed move, then counts arrivals and passes the turn.
    void runTurn();
    void evaluateFinish();
    // The finishing rank of the seat that just finished, on its target point.
    void addNumberComplete();
    // The rank numbers of a restored game: fewest moves, then fewest hops.
    void addNumberCompleteForSavedGame();
    void endTurn();
    void endGame();
    void showPanelResult();
    // The computer's move for the current seat (a random legal one when its weighting keeps
    // no candidate; it passes only when no pawn can move).
    void aiTurn();

    // ---- Move search, on this scene's holes (delegating to rules/) ----
    void resetStateTile();
    void setHelper();
    void setPath(const std::vector<NuviTile*>& path);

    // ---- Buttons ----
    void ButtonPauseCallback(engine::Ref* item);
    void callResume(engine::Ref* item);
    void callReplay(engine::Ref* item);
    void callNo(engine::Ref* item);
    void callYes(engine::Ref* item);
    void callSave(engine::Ref* item);
    void callHome(engine::Ref* item);
    void callDone(engine::Ref* item);
    void callMusic(engine::Ref* item);
    void callSfx(engine::Ref* item);
    // Copies the running game into the roster and stores it.
    void saveGame();

    // ---- What the game shows (for the host's driver and tests) ----
    int getCurrentSeat() const { return currentSeat_; }
    int getSelectedPawn() const { return selectedPawn_; }
    int getTargetHole() const { return targetHole_; }
    bool isHelperFound() const { return helperFound_; }
    const SeatRecord& getSeat(int seat) const { return seats_[seat]; }
    const NuviTile& getTile(int hole) const { return tiles_[hole]; }
    engine::Sprite* getBackgroundPicture() const { return background_; }
    engine::Menu* getPauseMenu() const { return pauseMenu_; }
    engine::Node* getTurnCharacter() const { return turnCharacter_; }
    engine::Label* getTurnLabel() const { return turnLabel_; }
    engine::Label* getCountLabel() const { return countLabel_; }
    float getAnimationUnit() const { return aniSpeed_; }

  protected:
    bool build() override;
    void takeLeave() override;
    void onBack() override { ButtonPauseCallback(nullptr); }
    void onBackInDialog(int32_t dialogState) override;
    bool touchBegan(const engine::Vec2& location) override;
    double dialogMoveTime() const override { return 0.5 * aniSpeed_; }

  private:
    // Build steps.
    bool addDecoration();
    bool addHudLabels();
    bool addSeats();
    bool addSeat(int seat, int& statisticsSlot);
    bool addPauseButton();
    bool addTurnCharacter();

    // The large character of `seat`, as the monster panel shows it.
    engine::SkeletonAnimation* createTurnSkeleton(int seat) const;
    void showTurnTexts();
    // A rank number (0 first) on the target point of `seat`.
    void addRankNumber(int seat, int rank);
    void runAfterDialogMove(std::function<void()> then);
    void openPauseDialog();
    void leave(int32_t selector);
    int targetPointOf(int seat) const { return (seat + 3) % SEAT_COUNT; }
    // Seconds for a multiple of the animation unit.
    double units(double multiple) const { return multiple * aniSpeed_; }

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
    engine::Sprite* monsterPanel_ = nullptr;
    std::array<engine::Sprite*, SEAT_COUNT> pointBases_{};
    engine::Label* countLabel_ = nullptr;
    engine::Label* turnLabel_ = nullptr;
    engine::Menu* pauseMenu_ = nullptr;
    engine::ClippingNode* characterClip_ = nullptr;
    // Carries the turn character's change animation; the skeleton inside is swapped per seat.
    engine::Node* turnCharacter_ = nullptr;
};
