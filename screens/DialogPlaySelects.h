#pragma once
// The play-mode screen the menu's play button opens. It shows the dialog kit's play-mode choice
// over the menu scenery: New game goes on to the player selection, Load game straight into the
// saved game; Join room and Create room are gated by the Facebook login and lead to the room
// views. Close (and the back key) goes back to the menu, or closes the help panel when that is
// up.
//
// The room views (join list, create form) and the room operations build on this class: they
// fill in openRoomView() and the view branch of callClose().
#include <cstdint>
#include <string>

#include "frame/Screen.h"
#include "host/RoomDialogActions.h"

namespace engine {
class Ref;
}

class DialogPlaySelects : public Screen, public RoomDialogActions {
  public:
    static constexpr const char* NAME = "DialogPlaySelects";
    // Next-screen selectors.
    static constexpr int32_t NEXT_MENU = 0;
    static constexpr int32_t NEXT_WAITING_ROOM = 1;
    static constexpr int32_t NEXT_PLAYER_SELECTS = 2;
    static constexpr int32_t NEXT_PLAY_OFF = 3;
    // Dialog states of this screen (the play-mode choice is up while STATE is 0).
    static constexpr int32_t STATE_JOIN_VIEW = 3;
    static constexpr int32_t STATE_CREATE_VIEW = 4;
    // updateView's views.
    static constexpr int VIEW_JOIN = 1;
    static constexpr int VIEW_CREATE = 2;

    DialogPlaySelects();
    static engine::Scene* scene();

    void playOpening() override;

    // ---- The play-mode choice ----
    void callNew(engine::Ref* item);
    void callLoad(engine::Ref* item);
    void callJoin(engine::Ref* item);
    void callCreate(engine::Ref* item);
    // Close button and back key.
    void callClose(engine::Ref* item);

    void setNameWithFBName();

    // ---- The host bridge's view (RoomDialogActions) ----
    void onFBConnected() override;
    void callCreate() override { callCreate(nullptr); }
    void callJoin() override { callJoin(nullptr); }

  protected:
    bool build() override;
    void takeLeave() override;
    void onBack() override { callClose(nullptr); }

    // Shows the play-mode choice (at opening and back from a room view).
    void showPlayModes();
    // The online gate shared by Join room and Create room; answers whether the room view may
    // open now (the player is logged in and the screen is idle on the play-mode choice).
    bool passOnlineGate(bool create);
    // Opens a room view once the gate is passed. Answers whether it did.
    virtual bool openRoomView(int view);
    // Makes the online player name "<first name>_<100..999>" from the Facebook first name.
    std::string makeOnlineName();

    std::string facebookFirstName_;
};
