// The room list: six rows fit its mask, seven scroll and spring back; whatever names and counts
// other devices send, rows stay whole and the screen never indexes past its list.
#include "engine/LayerColor.h"
#include "engine/Utf8.h"
#include "tests/screens-rooms/RoomsFixture.h"

namespace roomstest {
namespace {

using RoomListView = RoomsFixture;

// Ids and names differ ("ep0" against "room0"), so a mix-up of the two would show.
std::vector<Room> roomsNamed(int count) {
    std::vector<Room> listed;
    for (int i = 0; i < count; ++i) {
        listed.push_back({"ep" + std::to_string(i), "room" + std::to_string(i)});
    }
    return listed;
}

// Touching edges count as inside. Both rectangles must be in the same coordinate space, because
// their corners are compared as they stand.
bool inside(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

TEST_F(RoomListView, sixRowsFitTheMaskAndDoNotScroll) {
    listRooms(roomsNamed(6));
    advance(0.5);
    const RoomList& list = screen->roomList();
    ASSERT_EQ(list.size(), 6u);
    const engine::Rect mask = list.mask()->getBoundingBox();
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(inside(mask, list.rowAt(i)->getBoundingBox())) << "row " << i;
    }
    const float first = list.rowAt(0)->getPositionY();
    // Touches are given in world coordinates, so a point inside the row is converted first. This
    // keeps the test independent of where the list lies on the screen.
    const engine::Vec2 centre = list.rowAt(2)->convertToWorldSpace({160, 23});
    app().touchDown(centre.x, centre.y);
    app().touchMove(centre.x, centre.y + 40);
    app().touchUp(centre.x, centre.y + 40);
    advance(0.3);
    EXPECT_FLOAT_EQ(list.rowAt(0)->getPositionY(), first);
}

TEST_F(RoomListView, sevenRowsFollowTheFingerAndSpringBack) {
    listRooms(roomsNamed(7));
    advance(0.5);
    const RoomList& list = screen->roomList();
    ASSERT_EQ(list.size(), 7u);
    // The seventh row reaches past the mask, which is what makes the list scroll.
    EXPECT_FALSE(inside(list.mask()->getBoundingBox(), list.rowAt(6)->getBoundingBox()));
    const float first = list.rowAt(0)->getPositionY();
    const engine::Vec2 start = list.rowAt(3)->convertToWorldSpace({160, 23});
    app().touchDown(start.x, start.y);
    app().touchMove(start.x, start.y + 30);
    app().step();
    EXPECT_FLOAT_EQ(list.rowAt(0)->getPositionY(), first + 30) << "follows the finger";
    app().touchMove(start.x, start.y + 60);
    app().touchUp(start.x, start.y + 60);
    // No frame is stepped after the last move, so the row's position has to follow from the touch
    // handling itself. The spring back then gets 0.3 s to finish.
    EXPECT_FLOAT_EQ(list.rowAt(0)->getPositionY(), first + 60);
    advance(0.3);
    // Dragged up past the top: the last row rests 37.5 above the mask's bottom.
    const float bottom = list.mask()->getPositionY();
    EXPECT_NEAR(list.rowAt(6)->getPositionY(), bottom + 37.5f, 0.01f);

    // Dragged down and out of the list: the first row goes back under the top.
    const engine::Vec2 again = list.rowAt(3)->convertToWorldSpace({160, 23});
    app().touchDown(again.x, again.y);
    app().touchMove(again.x, again.y - 40);
    // Leaving the mask ends the drag without waiting for the finger to lift, so the later touchUp
    // finds nothing to end and the first row is already on its way back to where it started.
    app().touchMove(again.x, 20);  // below the mask: the drag ends there
    app().touchUp(again.x, 20);
    advance(0.3);
    EXPECT_NEAR(list.rowAt(0)->getPositionY(), first, 0.01f);
    EXPECT_FALSE(list.dragging());
}

TEST_F(RoomListView, namesFromOtherDevicesAreCutToFitAndMadeReadable) {
    const std::string longName(300, 'W');
    // The length is given explicitly: seven bytes, four of them bad. \xFF can never occur in
    // UTF-8, \xC3 lacks its second byte because "(" follows, and the newline and \x01 are control
    // characters.
    const std::string badBytes = std::string("a\xFF\xC3(b\n\x01", 7);
    listRooms({{"ep-long", longName}, {"ep-bad", badBytes}, {"", ""}});
    const RoomList& list = screen->roomList();
    ASSERT_EQ(list.size(), 3u);
    const std::vector<std::string> texts = rowTexts();
    for (size_t i = 0; i < 3; ++i) {
        auto* label = list.rowAt(i)->getChildByName(RoomList::ROW_LABEL);
        EXPECT_LE(label->getContentSize().width, list.rowAt(i)->getContentSize().width)
            << "row " << i;
        // Decoding and encoding again gives the same text only if the label holds well-formed
        // UTF-8.
        EXPECT_EQ(engine::utf8::encode(engine::utf8::decode(texts[i])), texts[i]) << "valid";
        EXPECT_EQ(texts[i].find('\n'), std::string::npos);
    }
    EXPECT_EQ(texts[0].substr(texts[0].size() - 2), "..");
    EXPECT_EQ(texts[1],
              "a??"
              "(b??")
        << "one mark per bad byte";
    // The join still reaches the room by its own id and full name.
    selectRow(0);
    screen->callJoinRoom(nullptr);
    EXPECT_EQ(std::get<std::string>(rooms->calls.back().args.at(0)), "ep-long");
    EXPECT_EQ(CustomVar::w_roomName, longName);
}

TEST_F(RoomListView, aHostCountingMoreRoomsThanItNamesCannotOverrunTheList) {
    openJoinView();
    rooms->rooms = roomsNamed(2);
    // Only indexes 0 and 1 have a room; beyond them RoomsHost answers empty strings. The list
    // therefore fills with 62 nameless rows until it reaches its limit of 64.
    rooms->countOverride = 1000000;
    NearbyCallbacks::onStartDiscoveryResult(true);
    advance(0.3);
    const RoomList& list = screen->roomList();
    EXPECT_EQ(list.size(), 64u) << "a search lists at most 64 rooms";
    // Row 63 exists and has an empty id, whereas 5000 is past the end. Both give an empty string,
    // so only rowAt tells them apart.
    EXPECT_EQ(list.idAt(63), "");
    EXPECT_EQ(list.idAt(5000), "") << "lookups past the end answer nothing";
    EXPECT_EQ(list.rowAt(5000), nullptr);
    advance(5.0);
    EXPECT_EQ(list.size(), 64u) << "examined once per search";
}

}  // namespace
}  // namespace roomstest
