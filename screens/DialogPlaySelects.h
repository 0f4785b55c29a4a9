#pragma once
// The play-mode screen the menu's play button opens. It shows the dialog kit's play-mode choice
// over the menu scenery: New game goes on to the player selection, Load game straight into the
// saved game; Join room and Create room are gated by the Facebook login and lead to the room
// views. Close (and the back key) goes back to the menu, or closes the help panel when that is
// up.
//
// Online, the play-mode choice gives way to one of two room views: the join view lists the rooms
// a search finds (DialogPlaySelectsViews.cpp, RoomList.h) and the create view asks for a room
// name. The room operations behind them (DialogPlaySelectsRooms.cpp) each ask the nearby bridge,
// then poll NearbyVar::state every 0.1 s with a time-out; while one runs the screen is frozen
// and the loading layer dims it. Every failure returns to the live view it came from, with a
// toast where the user must know; success closes the screen towards the waiting room, with the
// room's data in the online state (CustomVar::w_...).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/TextField.h"
#include "frame/Screen.h"
#include "host/RoomDialogActions.h"
#include "screens/RoomList.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

class DialogPlaySelects : public Screen,
                          public RoomDialogActions,
                          public engine::TextFieldDelegate {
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

    // ---- The room views ----
    // Brings a view in (VIEW_JOIN or VIEW_CREATE); the join view starts a search 1 s later.
    void updateView(int view);
    void callSearch(engine::Ref* item);
    void callRefresh(engine::Ref* item);
    void callJoinRoom(engine::Ref* item);
    void callCreateRoom(engine::Ref* item);

    // ---- Room operations ----
    void tryFindRoom();
    void addNewPanelRoom(const std::string& roomId, const std::string& roomName);
    void joinRoom(const std::string& roomId, const std::string& roomName);
    void createRoom(const std::string& name);
    // The polls, every 0.1 s while their operation waits.
    void listenTryFindRoom(float dt);
    void listenFindRoom(float dt);
    void listenJoinRoom(float dt);
    void listenGetData(float dt);
    void listenCreateRoom(float dt);

    // ---- Text fields: at most 8 characters, none that would break a message ----
    static constexpr std::size_t FIELD_MAX_CHARS = 8;
    bool onTextFieldAttachWithIME(engine::TextFieldTTF* field) override;
    bool onTextFieldDetachWithIME(engine::TextFieldTTF* field) override;
    bool onTextFieldInsertText(engine::TextFieldTTF* field, const std::string& text) override;

    const RoomList& roomList() const { return rooms_; }
    engine::TextFieldTTF* searchField() const { return searchField_; }
    engine::TextFieldTTF* roomNameField() const { return roomNameField_; }

    // ---- The host bridge's view (RoomDialogActions) ----
    void onFBConnected() override;
    void callCreate() override { callCreate(nullptr); }
    void callJoin() override { callJoin(nullptr); }

  protected:
    bool build() override;
    void takeLeave() override;
    void onBack() override { callClose(nullptr); }
    bool touchBegan(const engine::Vec2& location) override;
    void touchMoved(const engine::Vec2& location) override;
    void touchEnded(const engine::Vec2& location) override;

    // Shows the play-mode choice (at opening and back from a room view).
    void showPlayModes();
    // The online gate shared by Join room and Create room; answers whether the room view may
    // open now (the player is logged in and the screen is idle on the play-mode choice).
    bool passOnlineGate(bool create);
    // Opens a room view once the gate is passed and nearby play is ready. Answers whether it
    // did.
    bool openRoomView(int view);
    // Makes the online player name "<first name>_<100..999>" from the Facebook first name.
    std::string makeOnlineName();

  private:
    void buildGroundBelow();
    void buildJoinView();
    void buildCreateView();
    void buildButtons();
    // Takes the keyboard away from a field; its text is cut to 8 characters and cleaned (also
    // when no keyboard was up).
    void takeKeyboard(engine::TextFieldTTF* field);
    void finishFieldText(engine::TextFieldTTF* field);
    // Back from a room view to the play-mode choice.
    void closeRoomView();
    // A poll of the current room operation, every 0.1 s.
    void startPoll(const char* key, void (DialogPlaySelects::*poll)(float), int32_t timeoutSeconds);
    // Answers false when the poll is no longer scheduled (its tick then does nothing).
    bool stopPoll(const char* key);
    // Stops every room poll; a join given up this way leaves its room.
    void stopRoomPolls();
    // Ticks a poll may wait before it gives up.
    int32_t pollTickLimit() const;
    // The loading layer goes, the buttons work again (when asked) and the screen is live.
    void releaseScreen(bool enableButtons);

    std::string facebookFirstName_;

    // The join view.
    engine::Sprite* joinPanel_ = nullptr;
    engine::Sprite* listPanel_ = nullptr;
    engine::Sprite* searchBox_ = nullptr;
    engine::Sprite* joinTitle_ = nullptr;
    engine::MenuItemSprite* searchButton_ = nullptr;
    engine::MenuItemSprite* joinButton_ = nullptr;
    engine::MenuItemSprite* refreshButton_ = nullptr;
    engine::TextFieldTTF* searchField_ = nullptr;
    RoomList rooms_;
    // The create view.
    engine::Sprite* createPanel_ = nullptr;
    engine::Sprite* namePanel_ = nullptr;
    engine::Sprite* createTitle_ = nullptr;
    engine::Label* namePrompt_ = nullptr;
    engine::MenuItemSprite* createButton_ = nullptr;
    engine::TextFieldTTF* roomNameField_ = nullptr;
    engine::MenuItemSprite* closeButton_ = nullptr;

    float lastTouchY_ = 0.0f;
    // The list is filtered by searchText_; the rooms of this search examined so far.
    bool searching_ = false;
    std::string searchText_;
    int32_t roomsExamined_ = 0;
    int32_t pollTicks_ = 0;
    int32_t pollTimeout_ = 5;
};
