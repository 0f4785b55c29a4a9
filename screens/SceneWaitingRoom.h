#pragma once
// SceneWaitingRoom: the room between creating or joining it and the online game. Every device of
// the room shows it: the room's name and six seats around the board picture (RoomSeats.h); a seat
// fills with its player's character and name as players arrive. The room master alone gets Start
// once two players are in; it closes the room to newcomers, tells the clients to start and opens
// the online play scene. Clients follow when the start message has arrived. Leave goes back to
// the play-mode screen (the room master has it only while alone), and so does a lost room.
//
// The screen handles no messages itself: the message handling keeps the online roster up to date
// (CustomVar::w_...), and a watch on the screen reads it every 0.1 s and redraws the seats. It
// sends four messages: a client's end of data (60:1;) when built, each device's ready message
// ({531 + own index}:1;) 0.7 s after every redraw, a client's index request (109:1;) when the
// roster changed, and the room master's start (30:1;).
//
// Unlike other screens, closing waits for the transition that brought the screen in: a close
// asked for meanwhile is decided afresh from the room's state once it has ended. The back key
// does nothing here.
#include <array>
#include <cstdint>

#include "frame/Screen.h"

namespace engine {
class Label;
class MenuItemSprite;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

class SceneWaitingRoom : public Screen {
  public:
    static constexpr const char* NAME = "SceneWaitingRoom";
    static constexpr int32_t NEXT_ROOM_DIALOG = 0;
    static constexpr int32_t NEXT_PLAY_ON = 1;
    // Ticks of 0.5 s a client may wait for its index, in all, while the screen lives (90 s).
    static constexpr int32_t INDEX_WAIT_LIMIT = 180;
    static constexpr const char* YOU = "You";
    static constexpr const char* EMPTY_SEAT = "none";

    SceneWaitingRoom();
    static engine::Scene* scene();

    void playOpening() override;
    void afterOpening() override;
    void playClosing() override;

    // Redraws the seats from the roster, sends the ready message 0.7 s later and restarts the
    // watch.
    void prepareRoom();
    void updatePlayers();
    // A seat fills: its label, its character dropping onto it, and Start for the room master.
    void peopleJoined(int32_t index, const std::string& name);
    // The watch, every 0.1 s while nothing changes.
    void listenRoomState();
    // A client waits for its index after the roster changed, every 0.5 s.
    void listenIdxPlayer();
    void actionTimeout();
    void waitDoneTransition(float dt);

    void ButtonStartCallback(engine::Ref* button);
    void ButtonLeaveCallback(engine::Ref* button);

    // For tests and scripts.
    int32_t playerCount() const { return playerCount_; }
    bool transitionDone() const { return transitionDone_; }
    engine::Label* seatLabel(int32_t seat) const { return seats_.at(seat).label; }
    engine::SkeletonAnimation* seatCharacter(int32_t seat) const {
        return seats_.at(seat).character;
    }
    engine::Sprite* seatSpinner(int32_t seat) const { return seats_.at(seat).spinner; }
    engine::MenuItemSprite* startButton() const { return startButton_; }
    engine::MenuItemSprite* leaveButton() const { return leaveButton_; }
    engine::SkeletonAnimation* readyText() const { return readyText_; }
    engine::SkeletonAnimation* waitingText() const { return waitingText_; }

  protected:
    bool build() override;
    void takeLeave() override;

  private:
    void buildScenery();
    void buildSeats();
    void buildButtons();
    // The room is lost: the toast and service calls of this device's role.
    void reportLostRoom();
    // The text seat k's label should show.
    std::string seatText(int32_t seat) const;
    void armWatch();

    struct Seat {
        engine::Sprite* base = nullptr;
        engine::Sprite* spinner = nullptr;
        engine::Label* label = nullptr;
        engine::SkeletonAnimation* character = nullptr;
    };
    std::array<Seat, 6> seats_{};
    engine::MenuItemSprite* leaveButton_ = nullptr;
    engine::MenuItemSprite* startButton_ = nullptr;
    engine::Label* roomLabel_ = nullptr;
    engine::SkeletonAnimation* readyText_ = nullptr;
    engine::SkeletonAnimation* waitingText_ = nullptr;
    bool transitionDone_ = false;
    int32_t playerCount_ = 0;
    int32_t indexWaitTicks_ = 0;
    // Seconds since the watch last logged.
    double watchedFor_ = 0.0;
};
