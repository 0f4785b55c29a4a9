// The play-mode screen's room operations: searching for rooms and listing them, joining one and
// fetching its data, and creating a room. Each asks the nearby bridge, then polls
// NearbyVar::state every 0.1 s (the host's callbacks move it between two ticks) and gives up
// after its time-out: 5 s to start a search and 5 s of listing, 30 s to connect and 30 s for the
// room data, 10 s to confirm a new room.
#include <algorithm>

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "engine/ActionComposite.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "frame/BreloAudio.h"
#include "nearby/NearbyVar.h"
#include "screens/DialogPlaySelects.h"
#include "state/CustomVar.h"

namespace {

// The keys tie startPoll and stopPoll together. A tick that stops itself under a key it was not
// started with would find nothing scheduled, return early and keep running.
constexpr const char* POLL_TRY_FIND_ROOM = "listenTryFindRoom";
constexpr const char* POLL_FIND_ROOM = "listenFindRoom";
constexpr const char* POLL_JOIN_ROOM = "listenJoinRoom";
constexpr const char* POLL_GET_DATA = "listenGetData";
constexpr const char* POLL_CREATE_ROOM = "listenCreateRoom";

constexpr int32_t FIND_TIMEOUT = 5;
constexpr int32_t JOIN_TIMEOUT = 30;
constexpr int32_t CREATE_TIMEOUT = 10;
// Counted in characters after the field's text is cleaned. With FIELD_MAX_CHARS at 8, a room name
// that passes has 4 to 8 characters.
constexpr std::size_t MIN_ROOM_NAME = 4;
// A search lists at most this many rooms, however many the host counts.
constexpr int32_t MAX_LISTED_ROOMS = 64;

}  // namespace

// ---- Polls ----

void DialogPlaySelects::startPoll(const char* key, void (DialogPlaySelects::*poll)(float),
                                  int32_t timeoutSeconds) {
    // pollTimeout_ and pollTicks_ are shared by the polls, so an operation must stop the previous
    // poll before it starts its own. The reset here also gives the second phase of a search or
    // join its full time, whatever the first phase used up.
    pollTimeout_ = timeoutSeconds;
    pollTicks_ = 0;
    schedule([this, poll](float dt) { (this->*poll)(dt); }, NearbyVar::DELAY_URGENT, key);
}

// Callers leave at once on false, and they unschedule before they act on an outcome. That way a
// time-out or answer is handled once, even if a further tick were still to come.
bool DialogPlaySelects::stopPoll(const char* key) {
    if (!isScheduled(key)) return false;
    unschedule(key);
    return true;
}

void DialogPlaySelects::stopRoomPolls() {
    // A join given up for another operation leaves the room it may still reach.
    const bool connecting = stopPoll(POLL_JOIN_ROOM);
    // Both results are stored before they are combined. Written as one "or" expression, a stopped
    // join poll would skip this call and leave the data poll running.
    const bool fetching = stopPoll(POLL_GET_DATA);
    if (connecting || fetching) NearbyVar::jniLeaveRoom();
    for (const char* poll : {POLL_TRY_FIND_ROOM, POLL_FIND_ROOM, POLL_CREATE_ROOM}) stopPoll(poll);
}

int32_t DialogPlaySelects::pollTickLimit() const {
    // Whole ticks of 0.1 s: 50 for 5 s, 100 for 10 s, 300 for 30 s.
    return pollTimeout_ * 10;
}

// With enableButtons false the buttons keep the state they have. callSearch and callRefresh use
// that when they drop a pending search, because tryFindRoom disables the buttons again anyway.
void DialogPlaySelects::releaseScreen(bool enableButtons) {
    CustomVar::removeLoadingLayer(this);
    if (enableButtons && getButtonContainer() != nullptr) getButtonContainer()->setEnabled(true);
    unfreeze();
}

// ---- Searching ----

void DialogPlaySelects::tryFindRoom() {
    stopRoomPolls();
    CustomVar::addLoadingLayer(this);
    if (getButtonContainer() != nullptr) getButtonContainer()->setEnabled(false);
    // The list and the count of examined rooms must be reset together. listenFindRoom reads the
    // host's rooms from index roomsExamined_ on, so a count of 3 left from an earlier search would
    // hide the first three rooms of this one.
    rooms_.clear();
    roomsExamined_ = 0;
    // The state is set before the bridge is asked. A leftover STATE_IDLE would read as a refusal
    // on the first tick, and setting it after the call could overwrite an answer that came at
    // once.
    NearbyVar::state = NearbyVar::STATE_STARTING_FIND_ROOM;
    NearbyVar::jniStartRoomDiscovery();
    onfreeze();
    startPoll(POLL_TRY_FIND_ROOM, &DialogPlaySelects::listenTryFindRoom, FIND_TIMEOUT);
}

void DialogPlaySelects::listenTryFindRoom(float) {
    if (NearbyVar::state == NearbyVar::STATE_STARTED_FIND_ROOM) {
        // The host has started searching, so the wait for the start ends and the listing begins
        // with its own 50 ticks. The screen stays frozen until listenFindRoom has something to
        // show or gives up.
        if (!stopPoll(POLL_TRY_FIND_ROOM)) return;
        startPoll(POLL_FIND_ROOM, &DialogPlaySelects::listenFindRoom, FIND_TIMEOUT);
        return;
    }
    if (NearbyVar::state == NearbyVar::STATE_IDLE) {
        // The host refused; it says nothing more, and neither do we.
        if (!stopPoll(POLL_TRY_FIND_ROOM)) return;
        releaseScreen(true);
        return;
    }
    ++pollTicks_;
    // With a limit of 50, ticks 1 to 49 return here and the 50th gives up.
    if (pollTicks_ < pollTickLimit()) {
        engine::logDebug("listen tryfindroom: %d", pollTicks_);
        return;
    }
    if (!stopPoll(POLL_TRY_FIND_ROOM)) return;
    releaseScreen(true);
    GlobalVar::jniDisplayToast("Cannot find room. Try re-enable your bluetooth and click refresh",
                               0);
}

void DialogPlaySelects::listenFindRoom(float) {
    // closeRoomView moves STATE on, so a listing that outlives its view ends here, before it can
    // add rows to the cleared list or release a screen that is busy moving.
    if (BreloGUI::STATE != STATE_JOIN_VIEW) {
        stopPoll(POLL_FIND_ROOM);
        return;
    }
    const int32_t found = std::min(NearbyVar::jniGetRoomCount(), MAX_LISTED_ROOMS);
    engine::logDebug("PanelRoom: %d | found: %d", static_cast<int>(rooms_.size()), found);
    // roomsExamined_ is a cursor into the host's list. With 2 examined and 5 found, rooms 2, 3 and
    // 4 are fetched and the cursor moves to 5. This relies on a room keeping its index during a
    // search.
    if (found > roomsExamined_) {
        // Without a filter the first new room is enough to make the screen live, and further rooms
        // are added while the player can already select one.
        if (!searching_) {
            releaseScreen(true);
            engine::log("masuk");
        }
        for (int32_t i = roomsExamined_; i < found; ++i) {
            const std::string id = NearbyVar::jniGetRoomIdByIndex(i);
            const std::string name = NearbyVar::jniGetRoomNameByIndex(i);
            // The filter is a plain, case-sensitive substring test: "ab" finds "xaby" but not
            // "ABxy".
            if (!searching_) {
                addNewPanelRoom(id, name);
            } else if (name.find(searchText_) != std::string::npos) {
                // In a filtered search the screen stays frozen until the first match. Later
                // matches find it live and just add their row.
                if (isFrozen()) releaseScreen(true);
                addNewPanelRoom(id, name);
            }
        }
        // Rooms that did not match the filter count as examined too, so they are not fetched again
        // on the next tick.
        roomsExamined_ = found;
    }
    ++pollTicks_;
    if (pollTicks_ >= pollTickLimit()) {
        if (!stopPoll(POLL_FIND_ROOM)) return;
        // A listed room has already released the screen, so the listing ends quietly. With an
        // empty list the screen is still frozen and must be released below.
        if (rooms_.size() > 0) return;
        releaseScreen(true);
        GlobalVar::jniDisplayToast("No room found, click refresh or start creating one", 0);
        return;
    }
    if (NearbyVar::state == NearbyVar::STATE_STARTED_FIND_ROOM) {
        engine::logDebug("listen find room: %d", pollTicks_);
    }
}

void DialogPlaySelects::addNewPanelRoom(const std::string& roomId, const std::string& roomName) {
    rooms_.add(roomId, roomName);
}

void DialogPlaySelects::callSearch(engine::Ref*) {
    BreloAudio::playEffect(BreloAudio::TOUCH);
    if (!CustomVar::isNearbyReady()) return;
    // A search may replace the one the join view is about to start, or one still running.
    if (getNumberOfRunningActions() > 0) {
        releaseScreen(false);
        // This cancels the delayed tryFindRoom that updateView queued. Left alone, it would fire
        // after this search had begun, clear its rows and start over.
        stopAllActions();
        NearbyVar::state = NearbyVar::STATE_IDLE;
    }
    // Taking the keyboard cuts and cleans the text, so the field must be read after this call, not
    // before.
    takeKeyboard(searchField_);
    const std::string text = searchField_ != nullptr ? searchField_->getString() : "";
    if (text.empty()) {
        GlobalVar::jniDisplayToast("Require at least one character", 0);
        return;
    }
    // The filter must be in place before tryFindRoom, since the listing reads searching_ and
    // searchText_ on its ticks.
    searching_ = true;
    searchText_ = text;
    tryFindRoom();
}

void DialogPlaySelects::callRefresh(engine::Ref*) {
    if (BreloGUI::STATE == STATE_JOIN_VIEW) BreloAudio::playEffect(BreloAudio::TOUCH);
    if (!CustomVar::isNearbyReady()) return;
    if (getNumberOfRunningActions() > 0) {
        releaseScreen(false);
        stopAllActions();
        NearbyVar::state = NearbyVar::STATE_IDLE;
    }
    takeKeyboard(searchField_);
    // Refresh drops the filter, so whatever text is in the search field no longer limits the list.
    searching_ = false;
    tryFindRoom();
}

// ---- Joining ----

void DialogPlaySelects::callJoinRoom(engine::Ref*) {
    takeKeyboard(searchField_);
    const int selected = rooms_.selected();
    if (selected < 0) {
        GlobalVar::jniDisplayToast("Select a room to Join", 0);
    } else {
        // The cast to an unsigned row is valid because a negative selection was turned away above.
        const auto row = static_cast<std::size_t>(selected);
        joinRoom(rooms_.idAt(row), rooms_.nameAt(row));
    }
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

void DialogPlaySelects::joinRoom(const std::string& roomId, const std::string& roomName) {
    // The listing ends before the readiness check, so a join that is refused there still leaves
    // the list as it stands, with no more rooms added.
    stopPoll(POLL_FIND_ROOM);
    if (!CustomVar::isNearbyReady()) return;
    // A join pressed again while one waits starts that join anew.
    stopRoomPolls();
    CustomVar::addLoadingLayer(this);
    onfreeze();
    // The reset comes before the room name is stored, so that it cannot wipe the name of the room
    // being joined.
    CustomVar::resetWifiVariable();
    CustomVar::w_roomName = roomName;
    NearbyVar::state = NearbyVar::STATE_JOINING_ROOM;
    NearbyVar::jniJoinRoom(roomId);
    startPoll(POLL_JOIN_ROOM, &DialogPlaySelects::listenJoinRoom, JOIN_TIMEOUT);
}

void DialogPlaySelects::listenJoinRoom(float) {
    if (NearbyVar::state == NearbyVar::STATE_JOINED_ROOM) {
        if (!stopPoll(POLL_JOIN_ROOM)) return;
        // The room master answers with its roster, this device's index and the end of data.
        NearbyVar::jniSendMessage(
            CustomVar::getIntStringMessage(CustomVar::CODE_NEW_PLAYER, 1, CustomVar::playerName));
        // listenGetData takes this flag as the end of the room data. A value left true by an
        // earlier join would end the fetch on its first tick.
        CustomVar::w_selfDoneListen = false;
        GlobalVar::jniDisplayToast("Joined room, retrieving room data", 0);
        // Fetching gets a fresh 30 s, so connecting and fetching together may take up to about a
        // minute.
        startPoll(POLL_GET_DATA, &DialogPlaySelects::listenGetData, JOIN_TIMEOUT);
        return;
    }
    if (NearbyVar::state == NearbyVar::STATE_IDLE) {
        if (!stopPoll(POLL_JOIN_ROOM)) return;
        // joinRoom did not disable the buttons, so removing the layer and unfreezing is enough
        // here and releaseScreen is not needed.
        CustomVar::removeLoadingLayer(this);
        NearbyVar::jniLeaveRoom();
        unfreeze();
        return;
    }
    ++pollTicks_;
    if (pollTicks_ < pollTickLimit()) {
        engine::logDebug("listen join room: %d", pollTicks_);
        return;
    }
    if (!stopPoll(POLL_JOIN_ROOM)) return;
    CustomVar::removeLoadingLayer(this);
    // The room is left on a time-out as well, because the connection may still be under way when
    // the poll gives up.
    NearbyVar::jniLeaveRoom();
    GlobalVar::jniDisplayToast("Join room timeout, make sure you are in range and try again", 0);
    unfreeze();
}

void DialogPlaySelects::listenGetData(float) {
    // Completion is tested before the state, so data that has fully arrived counts even when the
    // connection is already idle by this tick.
    if (CustomVar::w_selfDoneListen) {
        if (!stopPoll(POLL_GET_DATA)) return;
        // The loading layer stays until the waiting room replaces this screen.
        onfreeze();
        setNextScreen(NEXT_WAITING_ROOM);
        playClosing();
        return;
    }
    // The connection was lost after joining. Unlike a failed connect in listenJoinRoom, this is
    // shown to the player, who has already been told that the room was joined.
    if (NearbyVar::state == NearbyVar::STATE_IDLE) {
        if (!stopPoll(POLL_GET_DATA)) return;
        GlobalVar::jniDisplayToast(
            "Failed retrieving room data, make sure you are in range and try join again", 0);
        NearbyVar::jniLeaveRoom();
        CustomVar::removeLoadingLayer(this);
        unfreeze();
        return;
    }
    ++pollTicks_;
    if (pollTicks_ < pollTickLimit()) {
        engine::logDebug("listen get data: %d", pollTicks_);
        return;
    }
    if (!stopPoll(POLL_GET_DATA)) return;
    CustomVar::removeLoadingLayer(this);
    NearbyVar::jniLeaveRoom();
    GlobalVar::jniDisplayToast(
        "Retrieve room data timeout, make sure you are in range and try join again", 0);
    unfreeze();
}

// ---- Creating ----

void DialogPlaySelects::callCreateRoom(engine::Ref*) {
    // A second press while a creation waits is ignored, whereas joinRoom starts anew when pressed
    // again.
    if (isFrozen()) return;
    takeKeyboard(roomNameField_);
    const std::string name = roomNameField_ != nullptr ? roomNameField_->getString() : "";
    // A missing field is handled like a name that is too short. "abc" is refused with 3
    // characters, "abcd" passes with 4.
    if (roomNameField_ == nullptr || roomNameField_->getCharCount() < MIN_ROOM_NAME) {
        GlobalVar::jniDisplayToast("Require at least four characters", 1);
    } else if (CustomVar::isNearbyReady()) {
        onfreeze();
        NearbyVar::jniResetServerState();
        engine::log("creating room");
        createRoom(name);
    }
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

void DialogPlaySelects::createRoom(const std::string& name) {
    // This also leaves the room of a join that is still connecting or fetching, so the device does
    // not create one room while entering another.
    stopRoomPolls();
    NearbyVar::state = NearbyVar::STATE_CREATING_ROOM;
    CustomVar::addLoadingLayer(this);
    CustomVar::resetWifiVariable();
    NearbyVar::jniCreateRoom(name);
    onfreeze();
    startPoll(POLL_CREATE_ROOM, &DialogPlaySelects::listenCreateRoom, CREATE_TIMEOUT);
}

void DialogPlaySelects::listenCreateRoom(float) {
    engine::logDebug("listen create room");
    // w_roomMaster is set in this branch, so the success steps cannot run a second time for the
    // same room.
    if (NearbyVar::state == NearbyVar::STATE_CREATED_ROOM && !CustomVar::w_roomMaster) {
        if (!stopPoll(POLL_CREATE_ROOM)) return;
        engine::log("room created");
        CustomVar::w_roomMaster = true;
        CustomVar::w_roomName = roomNameField_ != nullptr ? roomNameField_->getString() : "";
        // The creator is the first player of the room and takes slot 0, with the fixed id "SERVER"
        // in place of a device id.
        CustomVar::w_jmlBermain = 1;
        CustomVar::w_playerId[0] = "SERVER";
        CustomVar::w_Players[0].name = CustomVar::playerName;
        NearbyVar::jniSetRoomStarted(false);
        setNextScreen(NEXT_WAITING_ROOM);
        playClosing();
        return;
    }
    // An idle state counts as a failed creation while the screen is still frozen for it; on a live
    // screen it is passed over.
    if (NearbyVar::state == NearbyVar::STATE_IDLE && isFrozen()) {
        if (!stopPoll(POLL_CREATE_ROOM)) return;
        engine::log("fail create room");
        CustomVar::removeLoadingLayer(this);
        unfreeze();
        return;
    }
    ++pollTicks_;
    if (pollTicks_ < pollTickLimit()) {
        engine::logDebug("listening create room: %d", pollTicks_);
        return;
    }
    if (!isFrozen()) return;
    if (!stopPoll(POLL_CREATE_ROOM)) return;
    engine::log("api client not responding");
    CustomVar::removeLoadingLayer(this);
    GlobalVar::jniDisplayToast("Create room failed. Try re-enable your bluetooth and try again", 0);
    unfreeze();
}
