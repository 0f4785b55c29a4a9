#pragma once
// The play-mode screen's room views headless, over a fake nearby host: the recording host of the
// menu tests answers as a logged-in, nearby-ready device and lists the rooms the test puts in
// `rooms`; the host's results (discovery, connection, creation) are delivered by the test through
// the nearby callbacks, or not at all.
#include <string>
#include <utility>
#include <vector>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TextInput.h"
#include "nearby/NearbyCallbacks.h"
#include "nearby/NearbyVar.h"
#include "screens/DialogPlaySelects.h"
#include "tests/nearby/NearbyTestSupport.h"
#include "tests/screens-menu/MenuTestSupport.h"

namespace roomstest {

struct Room {
    std::string id;
    std::string name;
};

// Lists `rooms` by index as the host's discovery would (empty strings past the end); every
// other call is recorded and answered as the recording host does.
class RoomsHost : public RecordingHost {
  public:
    engine::JValue call(const std::string& classPath, const std::string& method,
                        const std::vector<engine::JValue>& args, engine::JType result) override {
        engine::JValue answer = RecordingHost::call(classPath, method, args, result);
        auto at = [&]() -> const Room* {
            const int32_t i = std::get<int32_t>(args.at(0));
            return i >= 0 && static_cast<size_t>(i) < rooms.size() ? &rooms[i] : nullptr;
        };
        if (method == "getRoomCount")
            return countOverride >= 0 ? countOverride : static_cast<int32_t>(rooms.size());
        if (method == "getRoomIdByIndex") return at() ? at()->id : std::string();
        if (method == "getRoomNameByIndex") return at() ? at()->name : std::string();
        return answer;
    }
    std::vector<Room> rooms;
    int32_t countOverride = -1;  // a host that counts more rooms than it can name
};

struct Toast {
    std::string text;
    int32_t duration;
    bool operator==(const Toast&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Toast& toast) {
    return out << "\"" << toast.text << "\" [" << toast.duration << "]";
}

class RoomsFixture : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        resetNearby();
        rooms = std::make_shared<RoomsHost>();
        host.host = rooms;
        engine::StaticCall::setHost(rooms);
        for (const char* yes : {"getLoginStatus", "isGoogleApiClientAvailable",
                                "isLocationAccessPermitted", "isLocationEnabled"}) {
            hostAnswers(yes, true);
        }
        hostAnswers("getFirstName", std::string("Sari"));
    }
    void TearDown() override {
        resetNearby();
        MenuFixture::TearDown();
    }

    DialogPlaySelects* openScreen() {
        screen = run<DialogPlaySelects>(DialogPlaySelects::scene());
        advance(0.6);
        return screen;
    }
    // The join view up, its first search asked of the host (1.0 s after the view came in).
    void openJoinView() {
        openScreen();
        screen->callJoin(nullptr);
        advance(1.05);
        ASSERT_EQ(hostCalls("startRoomDiscovery"), 1);
    }
    // The join view with these rooms listed.
    void listRooms(std::vector<Room> listed) {
        openJoinView();
        rooms->rooms = std::move(listed);
        NearbyCallbacks::onStartDiscoveryResult(true);
        advance(0.25);
    }
    void openCreateView() {
        openScreen();
        screen->callCreate(nullptr);
        advance(0.6);
        ASSERT_EQ(BreloGUI::STATE, DialogPlaySelects::STATE_CREATE_VIEW);
    }
    // Types into the room-name field as a player would, and presses create.
    void createWithName(const std::string& name) {
        tapOn(screen->getChildByName("namePanel"));
        for (char c : name) engine::TextInput::shared().insertText(std::string(1, c));
        screen->callCreateRoom(nullptr);
    }
    void selectRow(size_t row) {
        tapOn(screen->roomList().rowAt(row));
        advance(0.2);
    }

    std::vector<Toast> toastsSeen() const {
        std::vector<Toast> seen;
        for (const RecordedCall& call : rooms->calls) {
            if (call.method == "showToast") {
                seen.push_back(
                    {std::get<std::string>(call.args[0]), std::get<int32_t>(call.args[1])});
            }
        }
        return seen;
    }
    std::vector<std::string> sends() const { return sendsIn(rooms->calls); }
    bool loading() const { return screen->getChildByName("layerLoading") != nullptr; }
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> texts;
        for (size_t i = 0; i < screen->roomList().size(); ++i) {
            auto* label = dynamic_cast<engine::Label*>(
                screen->roomList().rowAt(i)->getChildByName(RoomList::ROW_LABEL));
            texts.push_back(label != nullptr ? label->getString() : "");
        }
        return texts;
    }

    std::shared_ptr<RoomsHost> rooms;
    DialogPlaySelects* screen = nullptr;
};

}  // namespace roomstest
