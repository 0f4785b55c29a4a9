#pragma once
// The online game: the board of a room, shown on every device of it. Each device runs its own
// ScenePlayOn, built from the room's roster (CustomVar::w_Players); seat k is the player with
// roster index k and plays from star point ONLINE_SEAT_TABLE[k] (0, 2, 4, 1, 3, 5), so two
// players sit on points 0 and 2, three on 0, 2 and 4. Seat 0 is the room master and moves
// first. Every seat is a person; there is no computer player online.
//
// The board and the turn cycle are PlayScene's. What this scene adds is the room:
//  - Own moves. Only the device whose seat has the turn takes touches (the seat of
//    CustomVar::w_idxPlayer, labelled "you"). 0.1 s after its player selects a pawn it sends
//    504:{pawn}; unless a hole was chosen meanwhile; choosing the hole sends 501:{pawn}:{hole};
//    and plays the move.
//  - Remote moves. The message handling appends what it hears to the room's events
//    (nearby/RoomEvents.h): selections, moves, turns announced, the room master's digest and
//    board. Every frame the scene shows them, each once and in order, as soon as the turn they
//    belong to is open here. The room master's board takes one move a turn (RoomAuthority);
//    a client plays only the moves the room master sent on. A move this board does not allow is
//    logged, not played, and the device asks for the room master's board.
//  - Divergence. With each announcement the room master sends its board's digest; a device
//    whose board differs logs it, asks for the room master's board and takes it, turn and all.
//    A digest made before a seat was lost is not compared (this board no longer has the seat);
//    a board taken in a turn whose mover was lost passes that turn, as every device does.
//  - Waits. After the start, after every move and after every turn change the devices meet:
//    each client reports {511 + k}:1; (at the start {531 + k}:1;) and the room master waits for
//    every client still in the game, then announces the next seat (510:{seat};). A report that
//    comes before its wait is kept for it (RoomState::reports). A client that stays silent gets
//    a miss every 10 s of waiting; after more than 10 it is dropped (host removeClient, message
//    508). A client that waits that long for the room master asks what it missed
//    ({511 + k}:0;). Only one waiting loop runs at a time; a later wait takes over a pending one.
//  - Pause. Any device's pause (502:1;) opens the pause dialog on every device, any resume
//    (503:1;) closes it everywhere; the game goes on under the dialog, whose buttons answer at any
//    time. The room master keeps each device to one change a second and one pause a turn, and
//    ends a pause after a minute.
//  - Lost players. A player the message handling retired (roster type 0) leaves the board: a
//    toast, its pawns turn sad and fade away, its statistics tile closes up; if it had the turn
//    the turn passes. A finished player who leaves is simply out of the waits. A client told
//    that its own seat is out (508 for it) ends its game as when the others have left.
//  - The end: the result dialog when every seat has finished; back to the menu after 2 s when
//    fewer than two players remain or the room is lost.
//
// Leaving always ends this device's part in the room (jniLeaveRoom, the online state reset) and
// returns to the main menu.
#include <array>
#include <cstdint>
#include <string>

#include "nearby/OnlineBoard.h"
#include "nearby/OnlinePlayActions.h"
#include "nearby/RoomEvents.h"
#include "screens/PlayScene.h"

class ScenePlayOn : public PlayScene, public OnlinePlayActions {
  public:
    static constexpr const char* NAME = OnlinePlayActions::SCENE_NAME;
    static constexpr int32_t NEXT_MENU = 0;

    static constexpr const char* OWN_SEAT_NAME = "you";
    static constexpr const char* OWN_TURN_NAME = "Your";
    static constexpr const char* TOAST_PLAYER_LOST = "%s is disconnected";
    static constexpr const char* TOAST_ALL_LOST =
        "All other players are disconnected, cancelling the game";
    static constexpr const char* TOAST_LEFT_ROOM = "Disconnected from room";
    static constexpr const char* TOAST_ROOM_LOST =
        "Disconnected, try re-enable your bluetooth and wifi";
    static constexpr const char* TOAST_ROOM_LOST_BEFORE_START =
        "Disconnected from room. You are leaving room";

    // Seconds of silence that count one miss against a client, and the misses after which the
    // room master drops it (dropped at the one after).
    static constexpr int32_t WAIT_LIMIT = 10;
    static constexpr int32_t MAX_WAIT_MISSES = 10;
    // The limits in force; the game's constants unless a test shortens them.
    struct WaitLimits {
        double missSeconds = WAIT_LIMIT;
        int32_t maxMisses = MAX_WAIT_MISSES;
    };
    static WaitLimits waitLimits;

    ScenePlayOn();
    static engine::Scene* scene();

    // ---- Lifecycle ----
    void playOpening() override;
    void afterOpening() override;

    // ---- Turn cycle, online ----
    void endTurn();
    void endGame();
    // Sends the selected pawn 0.1 s from now unless a hole is chosen first.
    void scheduleSendPawn();
    void timerSendPawn(float dt);

    // ---- The room ----
    void listenRoomState(float dt);  // the room tick
    void listenRoomState();          // the room listener
    void waitToStartGame();
    void waitToEndTurn();
    void waitToPlayAgain();
    // No seat is still playing (every player finished or is gone).
    bool isGameOver() const;
    // Fewer than two seats are still in the game (playing, or finished with moves made).
    bool isAllDC() const;
    void resetWaitMiss(int32_t player) override;

    // ---- Buttons and their mirror on every device ----
    void ButtonPauseCallback(engine::Ref* item);
    void callResume(engine::Ref* item);
    // Pause (true) or resume the room from this device.
    void askPause(bool pause);
    void simulateButtonPauseCallback();
    void simulateButtonClosePausedCallback();
    void callHome(engine::Ref* item);
    void callDone(engine::Ref* item);
    void callMusic(engine::Ref* item);
    void callSfx(engine::Ref* item);
    // An online game is not saved.
    void saveGame() {}

    // ---- What the game shows (for tests) ----
    int32_t getOwnSeat() const { return ownSeat_; }
    int32_t getWaitMiss(int32_t seat) const { return waitMiss_[seat]; }
    bool isGameOverFlag() const { return gameOver_; }

  protected:
    bool build() override;
    void takeLeave() override;
    // The desktop window's close button: the game ends at once, leaving the room as Home leaves
    // it, so that the other devices hear of it and play on.
    bool onCloseRequest() override;
    void onBack() override { ButtonPauseCallback(nullptr); }
    void onBackInDialog(int32_t dialogState) override;
    // The pause dialog's back key answers while a move plays under it.
    bool takesBackInDialogWhileFrozen() const override { return true; }
    bool acceptsTouches() const override;
    void onPawnSelected() override;
    void onMoveChosen(int hole) override;
    void onHopCounted() override;
    void afterMove() override;
    std::string turnOwnerName(int seat) const override;

  private:
    enum class Wait { NONE, START, END_TURN, PLAY_AGAIN };

    void pausePressed() override { ButtonPauseCallback(nullptr); }
    void resultDone() override { callDone(nullptr); }

    // The waiting loops: `wait` becomes the pending wait, checked now and every 0.5 s until it
    // completes.
    void startWait(Wait wait);
    void waitStep();
    // The room master counts misses against the clients that have not answered; on a client,
    // the wait for the next seat asks the room master what it missed.
    void countMisses(Wait wait);
    bool waitSatisfied(Wait wait) const;
    // Every frame: the room's events, and the wait if it is now complete.
    void roomFrame(float dt);
    RoomEvents::Taken takeEvent(const RoomEvent& event);
    // A remote seat's move the room master sent on.
    void playRemoteMove(int pawn, int hole);
    // This device's board as the room compares it, and taking the room master's.
    OnlineBoard boardNow() const;
    void adoptBoard(const OnlineBoard& board);
    void askForBoard(const char* why);
    bool busy() const { return moving_ || changingTurn_; }
    void completeWait(Wait wait);
    void clearWaitMisses() { waitMiss_.fill(0); }
    // Whether seat i still answers the room master's waits.
    bool answersWaits(int seat) const;
    // This device's report that it has shown a step: the room master marks itself, a client
    // marks itself and tells the room master. After a move (`awaitNextSeat`) a client also
    // forgets the current player until the room master announces the next one.
    void reportDone(bool awaitNextSeat);

    // Takes the lost seats off the board; true when one was lost. A client whose own seat the
    // room master took out of the game ends it as when the others have left.
    bool takeLostPlayers();
    // A seat of `seatsInGame` (bit k: roster entry k) has been lost since: a digest made then
    // is of a board that still has it.
    bool lostSinceDigest(uint32_t seatsInGame) const;
    // The current seat is lost: its turn passes once every device has answered.
    void passLostTurn();
    void removeLostSeat(int seat);
    void closeUpStatistics(const std::array<bool, SEAT_COUNT>& lost);
    void endForLackOfPlayers();
    void roomLost();
    // The common end of both: reconnect the service, dim the board, back to the menu in 2 s.
    void leaveAfterLoss();
    void stopRoomTick();
    // Out of the room and the online state reset: Home, done, a lost room and the window's close.
    void leaveRoom();
    void leave();
    void send(const std::string& text) const;

    int32_t ownSeat_ = -1;
    int32_t waitTicks_ = 0;
    // A client's ticks in this wait for the next seat, towards asking what it missed.
    int32_t askTicks_ = 0;
    // A client's room ticks in a remote seat's open turn, towards the same question.
    int32_t openTurnTicks_ = 0;
    std::array<int32_t, SEAT_COUNT> waitMiss_{};
    int32_t pawnSendPending_ = 0;
    bool gameOver_ = false;
    Wait wait_ = Wait::NONE;
    bool waitLoopRunning_ = false;
    // The current seat's turn is open on this device: from the end of the wait before it until
    // its move is chosen. Only then do touches (own seat) or the mirror (another seat) move.
    bool turnOpen_ = false;
    // A loss or the end is under way: the room tick and listener are done.
    bool leaving_ = false;
    // The turn this scene shows, as this device counts the announcements, and the last turn
    // whose move it played (each turn's move is played once).
    int32_t sceneTurn_ = 0;
    int32_t movePlayedTurn_ = -1;
    // A move or the turn character's change is animating: the room's board events wait.
    bool moving_ = false;
    bool changingTurn_ = false;
};
