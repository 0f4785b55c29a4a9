// The pause dialog's states: opening, resuming, the replay confirmation, saving, and the back key
// in each state; the computer's pending move held while the dialog is open.
#include "app/AppDelegate.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "tests/screens-play/PlayFixture.h"

namespace playtest {
namespace {

// Drives a headless play screen through its pause dialog and checks the shared BreloGUI::STATE,
// the named dialog nodes and the saved settings after each step. A test starts a game on a
// six-seat roster, triggers the dialog by key, callback, button or window close, then advances the
// virtual clock, since nothing moves by itself. Dialog moves take half a unit, so the repeated
// advance(0.55) lands just after one has ended. Checks made before that advance see the moving
// state instead.
constexpr int32_t NONE = CustomVar::TYPE_NONE;
constexpr int32_t COMP = CustomVar::TYPE_COMP;
constexpr int32_t HUMAN = CustomVar::TYPE_HUMAN;

using PauseDialogTest = PlayFixture;

// The three table steps toggle the dialog open, closed and open again, so the code after the loop
// starts with the pause showing. Changing the number of steps to an even one would break the
// checks that follow.
TEST_F(PauseDialogTest, TheBackKeyFollowsTheDialogStates) {
    ScenePlayOff* play = startGame({HUMAN, NONE, NONE, HUMAN, NONE, NONE});
    struct Step {
        const char* what;
        double wait;  // before the key
        int32_t stateAfterKey;
        int32_t stateLater;  // 0.5 units after the key
    };
    // A key during a move of the dialog (state 99) does nothing.
    const Step steps[] = {
        {"pause", 0.0, 99, ScenePlayOff::STATE_PAUSE},
        {"resume", 0.0, 99, ScenePlayOff::STATE_PLAYING},
        {"pause again", 0.0, 99, ScenePlayOff::STATE_PAUSE},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        advance(step.wait);
        app().key(engine::KEY_BACK);
        EXPECT_EQ(BreloGUI::STATE, step.stateAfterKey);
        // No time passes between the two keys, so this one arrives in the moving state. If it
        // counted, the dialog would turn back and stateLater would not be reached.
        app().key(engine::KEY_BACK);  // while it moves
        advance(0.55);
        EXPECT_EQ(BreloGUI::STATE, step.stateLater);
        EXPECT_FALSE(play->isFrozen());
    }
    EXPECT_FALSE(play->getPauseMenu()->isEnabled());
    EXPECT_TRUE(play->getBackgroundPicture()->isPaused());

    // From the pause dialog to the replay confirmation and back with the key.
    play->callReplay(nullptr);
    advance(0.55);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOff::STATE_REPLAY);
    EXPECT_NE(find("replay"), nullptr);
    // Back on the replay question returns to the pause dialog rather than to the game, so a second
    // key is needed to resume.
    app().key(engine::KEY_BACK);
    advance(0.55);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOff::STATE_PAUSE);
    EXPECT_EQ(find("replay"), nullptr);
    EXPECT_NE(find("pause"), nullptr);

    app().key(engine::KEY_BACK);
    advance(0.55);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOff::STATE_PLAYING);
    EXPECT_EQ(find("pause"), nullptr);
    EXPECT_TRUE(play->getPauseMenu()->isEnabled());
    EXPECT_FALSE(play->getBackgroundPicture()->isPaused());

    // The board under an open dialog takes no touches.
    app().key(engine::KEY_BACK);
    advance(0.55);
    tapPawn(play, 0, 6);
    EXPECT_EQ(play->getSelectedPawn(), -1);
}

TEST_F(PauseDialogTest, ThePauseHoldsTheComputersPendingMove) {
    // Settling for 0.3 instead of the default 1.5 lets the pause come before the computer in seat
    // 0 has selected a pawn.
    ScenePlayOff* play = startGame({COMP, NONE, NONE, HUMAN, NONE, NONE}, 0.3);
    play->ButtonPauseCallback(nullptr);
    advance(20);
    EXPECT_EQ(play->getSeat(0).player.jmlTurn, 0);
    EXPECT_EQ(play->getSelectedPawn(), -1);
    play->callResume(nullptr);
    // 0.4 is still inside the half unit the dialog takes to leave, so the computer must not have
    // selected anything yet.
    advance(0.4);
    EXPECT_EQ(play->getSelectedPawn(), -1) << "the timer goes on only after the dialog left";
    ASSERT_TRUE(advanceUntil([&] { return play->getSeat(0).player.jmlTurn == 1; }, 3));
}

// The desktop window's close button, as the application hears it.
bool closeWindow() {
    AppDelegate application;
    return application.applicationCloseRequested();
}

TEST_F(PauseDialogTest, TheWindowsCloseButtonPausesTheGameAndASecondCloseQuits) {
    ScenePlayOff* play = startGame({HUMAN, NONE, NONE, HUMAN, NONE, NONE});
    EXPECT_TRUE(closeWindow()) << "the game takes the first close";
    EXPECT_EQ(BreloGUI::STATE, BreloGUI::STATE_MOVING);
    EXPECT_FALSE(closeWindow()) << "closing again while the pause comes in quits";
    advance(0.55);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOff::STATE_PAUSE);
    EXPECT_FALSE(closeWindow()) << "and so does closing with the pause dialog open";
    play->callReplay(nullptr);
    advance(0.55);
    EXPECT_FALSE(closeWindow()) << "or the replay question";
    play->callNo(nullptr);
    advance(0.55);
    play->callResume(nullptr);
    advance(0.55);
    EXPECT_TRUE(closeWindow()) << "back in the game, a close pauses it again";
}

TEST_F(PauseDialogTest, AClosePressedDuringAMoveOpensThePauseWhenTheMoveEnds) {
    ScenePlayOff* play = startGame({HUMAN, NONE, NONE, COMP, NONE, NONE});
    tapPawn(play, 0, 6);
    tapHole(play, 14);
    // The close must arrive while the pawn is still travelling; this stops the test if the tap
    // started no move.
    ASSERT_TRUE(play->isFrozen());
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOff::STATE_PLAYING) << "not over a running move";
    EXPECT_FALSE(closeWindow()) << "a second close while the pause waits quits";
    // The refused second close does not cancel the waiting pause, which still opens once the pawn
    // has landed and its turn is counted.
    ASSERT_TRUE(advanceUntil([&] { return BreloGUI::STATE == ScenePlayOff::STATE_PAUSE; }, 5));
    EXPECT_EQ(play->getSeat(0).player.jmlTurn, 1);
    // The computer's move waits behind the dialog.
    advance(10);
    EXPECT_EQ(play->getSeat(3).player.jmlTurn, 0);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOff::STATE_PAUSE);
}

TEST_F(PauseDialogTest, OtherScreensLetTheWindowClose) {
    startGame({HUMAN, NONE, NONE, HUMAN, NONE, NONE});
    engine::Scene* scene = engine::Scene::create();
    // A plain layer under the screen tag gives the application a running screen that is not a
    // game, so there is nothing to pause.
    scene->addChild(engine::Layer::create(), 0, Screen::SCREEN_TAG);
    engine::Director::shared().replaceScene(scene);
    advance(0.1);
    EXPECT_FALSE(closeWindow());
}

TEST_F(PauseDialogTest, SavingTwiceInOnePauseOverwritesAndKeepsTheDialog) {
    ScenePlayOff* play = startGame({HUMAN, NONE, COMP, NONE, NONE, NONE});
    tapPawn(play, 0, 6);
    tapHole(play, 14);
    // Waits until the turn has passed to seat 2 and nothing moves, so the save holds a finished
    // first move: current player 2, and pawn 6 of seat 0 on hole 14.
    ASSERT_TRUE(advanceUntil([&] { return play->getCurrentSeat() == 2 && !play->isFrozen(); }, 5));
    play->ButtonPauseCallback(nullptr);
    advance(0.55);
    engine::Settings& store = engine::Settings::shared();
    tapButton("columnSave");
    EXPECT_TRUE(CustomVar::isSavedGameExist());
    EXPECT_EQ(store.getInt("save_current_player", -1), 2);
    EXPECT_EQ(store.getInt("save_Player_pos_pawn_0_6", -1), 14);
    // Spoils the stored value so that the second save has to write 2 again; otherwise a save that
    // did nothing would pass.
    store.setInt("save_current_player", 5);
    tapButton("columnSave");
    EXPECT_EQ(store.getInt("save_current_player", -1), 2);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Game has been saved", "Game has been saved"}));
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOff::STATE_PAUSE);
    EXPECT_NE(find("pause"), nullptr);
    // Every field of every seat, the empty ones included.
    EXPECT_EQ(store.getString("save_player_name_1", ""), "none");
    // The index counts occupied seats from zero: seat 0 has 0, seat 1 is empty, so seat 2 has 1.
    // The default of -9 makes a missing key fail.
    EXPECT_EQ(store.getInt("save_Player_idx_2", -9), 1);
    EXPECT_EQ(store.getInt("save_Player_type_2", -9), COMP);
    EXPECT_EQ(store.getInt("save_Player_jml_jump_0", -9), 2);
    EXPECT_EQ(store.getInt("save_Player_jml_turn_0", -9), 1);
}

TEST_F(PauseDialogTest, ASaveThatDoesNotReachTheDiskSaysSo) {
    ScenePlayOff* play = startGame({HUMAN, NONE, NONE, HUMAN, NONE, NONE});
    play->ButtonPauseCallback(nullptr);
    advance(0.55);
    engine::Settings& store = engine::Settings::shared();
    int storeNotices = 0;
    store.setWriteFailedListener([&] { ++storeNotices; });
    // A folder where the store's temporary file goes makes every write fail, even for root.
    const std::filesystem::path blocker = store.dir() / "settings.ini.tmp" / "blocker";
    std::filesystem::create_directories(blocker);
    tapButton("columnSave");
    advance(0.1);  // the frame's own flush fails again
    std::filesystem::remove_all(store.dir() / "settings.ini.tmp");
    tapButton("columnSave");
    EXPECT_EQ(toasts(),
              (std::vector<std::string>{"Could not save the game", "Game has been saved"}));
    EXPECT_EQ(storeNotices, 0) << "the failed save was told once, by its own toast";
    EXPECT_FALSE(store.dirty());
    // A second Settings object reads the folder anew, which shows that the save reached the disk
    // and not only the shared store's memory.
    engine::Settings reread;
    reread.open(store.dir());
    EXPECT_TRUE(reread.getBool(CustomVar::VAR_SAVE_EXIST, false));
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOff::STATE_PAUSE);
}

// Seat 0 has nine pawns within holes 111 to 120 and lacks only 114, so moving pawn 9 from 105
// finishes it and empties the seat before the replay.
TEST_F(PauseDialogTest, AConfirmedReplayStartsAFreshBoardWithoutTheFinishedSeats) {
    placeSeat(0, HUMAN, {120, 118, 119, 115, 116, 117, 111, 112, 113, 105});
    // placeSeat sets only the type and the holes, so the count of finished pawns has to be set to
    // match them.
    CustomVar::Players[0].jmlFinish = 9;
    placeSeat(1, COMP, {22, 21, 34, 20, 33, 45, 19, 32, 44, 55});
    placeSeat(4, HUMAN, {98, 86, 99, 75, 87, 100, 65, 76, 88, 101});
    CustomVar::currentPlayer = 0;
    ScenePlayOff* play = startPlay();
    tapPawn(play, 0, 9);
    tapHole(play, 114);
    ASSERT_TRUE(advanceUntil([&] { return play->getCurrentSeat() == 1 && !play->isFrozen(); }, 5));
    ASSERT_EQ(play->getSeat(0).player.type, NONE);
    play->ButtonPauseCallback(nullptr);
    advance(0.55);
    play->callReplay(nullptr);
    advance(0.55);
    play->callYes(nullptr);
    advance(0.5);
    ScenePlayOff* replay = screen<ScenePlayOff>();
    ASSERT_NE(replay, nullptr);
    // The confirmed replay builds another screen; the old pointer is only compared from here on,
    // not followed.
    ASSERT_NE(replay, play);
    EXPECT_EQ(replay->getSeat(0).player.type, NONE);
    EXPECT_EQ(replay->getSeat(0).statisticsTile, nullptr);
    EXPECT_EQ(replay->getCurrentSeat(), 1);
    EXPECT_EQ(replay->getSeat(4).player.posPawn[0], 98);
    EXPECT_EQ(replay->getSeat(4).player.jmlTurn, 0);
    // With seat 0 gone, seats 1 and 4 are numbered 0 and 1; had the finished seat been kept, seat
    // 4 would have 2.
    EXPECT_EQ(replay->getSeat(4).player.idx, 1);
}

}  // namespace
}  // namespace playtest
