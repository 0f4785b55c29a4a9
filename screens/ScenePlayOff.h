#pragma once
// The offline game: two to six seats, each a person on this device or the computer, sharing one
// board. Built from the roster (CustomVar::Players, the seat to move in CustomVar::currentPlayer):
// a new game from the player selection, a saved game from the play-mode dialog, or a replay of
// itself. Seat k plays from star point k.
//
// The board and the turn cycle are PlayScene's; this scene adds who moves next (endTurn: the
// next seat still playing, rules::nextSeat), the computer player and saving. The computer plays
// through the same selectPawn / selectHelper path (aiTurn); its think pauses run on the
// background picture, so pausing that picture holds a pending computer move while the pause
// dialog is open. When every seat has finished the result dialog ranks them (endGame).
//
// Dialog states (BreloGUI::STATE): PlayScene's, and 2 for the replay confirmation.
#include <cstdint>

#include "screens/PlayScene.h"

class ScenePlayOff : public PlayScene {
  public:
    static constexpr const char* NAME = "ScenePlayOff";
    // Next-screen selectors.
    static constexpr int32_t NEXT_MENU = 0;
    static constexpr int32_t NEXT_REPLAY = 1;
    static constexpr int32_t STATE_REPLAY = 2;

    static constexpr const char* TOAST_SAVED = "Game has been saved";
    static constexpr const char* TOAST_NOT_SAVED = "Could not save the game";

    ScenePlayOff();
    static engine::Scene* scene();

    // ---- Lifecycle ----
    void playOpening() override;
    void afterOpening() override;

    // ---- Turn cycle ----
    void endTurn();
    void endGame();
    // The computer's move for the current seat (a random legal one when its weighting keeps
    // no candidate; it passes only when no pawn can move).
    void aiTurn();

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

    // The window's close button while the game is played opens the pause dialog (at once, or
    // when the running move has ended); with a dialog up, or a pause already waiting, the game
    // quits.
    bool onCloseRequest() override;

  protected:
    bool build() override;
    void takeLeave() override;
    void onBack() override { ButtonPauseCallback(nullptr); }
    void onBackInDialog(int32_t dialogState) override;
    bool acceptsTouches() const override;
    void afterMove() override { endTurn(); }

  private:
    void pausePressed() override { ButtonPauseCallback(nullptr); }
    void resultDone() override { callDone(nullptr); }
    void openPause();
    // Runs aiTurn on the background picture after `units` animation units when the current
    // seat is the computer's.
    void scheduleComputer(double units);
    void leave(int32_t selector);
};
