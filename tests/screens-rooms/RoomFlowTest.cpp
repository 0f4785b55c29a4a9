// The room views when things go right: joining and creating lead to the waiting room with the
// room's data; the search filter; the text fields' rules; closing a view.
#include "engine/TextInput.h"
#include "host/BreloGMSListener.h"
#include "tests/screens-rooms/RoomsFixture.h"

namespace roomstest {
namespace {

using RoomFlow = RoomsFixture;

// Nothing is connected for real: the test plays the host and the room master by hand, so each step
// of the join waits for the callback that the test delivers next.
TEST_F(RoomFlow, aJoinSendsOneNewPlayerMessageAndOpensTheWaitingRoomOnceTheDataIsIn) {
    listRooms({{"ep-a", "alpha"}, {"ep-b", "beta"}});
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_FALSE(loading()) << "the first rooms release the screen";
    selectRow(1);
    EXPECT_EQ(screen->roomList().selected(), 1);
    screen->callJoinRoom(nullptr);
    // calls.back() is the newest recorded call, so the join request has to be the last thing
    // callJoinRoom asks of the host. It carries the room's id, while the name is kept apart in
    // w_roomName.
    EXPECT_EQ(std::get<std::string>(rooms->calls.back().args.at(0)), "ep-b");
    EXPECT_EQ(CustomVar::w_roomName, "beta");

    NearbyCallbacks::onConnectingResult(true);
    advance(0.5);
    const std::string me = CustomVar::playerName;
    // The prefix comes from SetUp, which answers getFirstName with "Sari". What follows the
    // underscore is not pinned down, so the full name is read from CustomVar and reused in the
    // messages.
    ASSERT_EQ(me.substr(0, 5), "Sari_");
    EXPECT_EQ(sends(), std::vector<std::string>{"all 10:1:" + me + ";"}) << "exactly one";
    // A good connection alone does not change the screen; the roster has to arrive first.
    EXPECT_EQ(standInName(), "");

    // The room master's answer: its roster with this device last, the index, the end of data.
    NearbyCallbacks::onMessageReceived("SERVER", "10:1:Host;10:1:" + me + ";209:1;60:1;");
    advance(0.15);
    EXPECT_EQ(hostCalls("stopRoomDiscovery"), 1) << "discovery ends towards the waiting room";
    advance(0.6);
    EXPECT_EQ(standInName(), "SceneWaitingRoom");
    EXPECT_FALSE(CustomVar::w_roomMaster);
    // Two 10 records in the answer make two players. The host sits at 0 and this device at 1,
    // which is the index that 209:1 delivers.
    EXPECT_EQ(CustomVar::w_jmlBermain, 2);
    EXPECT_EQ(CustomVar::w_idxPlayer, 1);
    EXPECT_EQ(sends().size(), 1u);
}

TEST_F(RoomFlow, aConfirmedRoomMakesThisDeviceItsMasterWithOnePlayer) {
    openCreateView();
    createWithName("alpha");
    EXPECT_EQ(hostCalls("resetServerState"), 1);
    ASSERT_EQ(hostCalls("createRoom"), 1);
    NearbyCallbacks::onStartRoomResult(true);
    advance(0.15);
    EXPECT_TRUE(CustomVar::w_roomMaster);
    EXPECT_EQ(CustomVar::w_roomName, "alpha");
    EXPECT_EQ(CustomVar::w_jmlBermain, 1);
    // The master's own seat is seat 0 and carries the id "SERVER", the same id from which clients
    // receive its messages.
    EXPECT_EQ(CustomVar::w_playerId[0], "SERVER");
    EXPECT_EQ(CustomVar::w_Players[0].name, CustomVar::playerName);
    EXPECT_EQ(hostCalls("setRoomStarted"), 1);
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_CREATED_ROOM);
    advance(0.6);
    EXPECT_EQ(standInName(), "SceneWaitingRoom");
}

TEST_F(RoomFlow, theSearchIsCaseSensitiveAndListsEachMatchOnce) {
    listRooms({{"ep-a", "alpha"}, {"ep-b", "Alpine"}});
    screen->searchField()->setString("alp");
    screen->callSearch(nullptr);
    EXPECT_TRUE(loading());
    EXPECT_EQ(screen->roomList().size(), 0u) << "a new search starts from an empty list";
    NearbyCallbacks::onStartDiscoveryResult(true);
    advance(0.5);
    // Rooms heard later in the same listing are examined once each.
    rooms->rooms.push_back({"ep-c", "salpa"});
    advance(2.0);
    // The match may lie anywhere in the name: "alp" starts "alpha" and sits inside "salpa", but
    // "Alpine" has a capital A.
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"alpha", "salpa"}));
    advance(3.0);
    EXPECT_TRUE(toastsSeen().empty());

    screen->searchField()->setString("ALP");
    screen->callSearch(nullptr);
    NearbyCallbacks::onStartDiscoveryResult(true);
    // "ALP" is in none of the three names, so this search runs out at about five seconds with the
    // toast. The search before it ran 5.5 s without one, because it had matches.
    advance(5.2);
    EXPECT_EQ(screen->roomList().size(), 0u);
    EXPECT_EQ(toastsSeen(),
              (std::vector<Toast>{{"No room found, click refresh or start creating one", 0}}));
    EXPECT_FALSE(loading());
    EXPECT_FALSE(screen->isFrozen());
}

TEST_F(RoomFlow, closingTheJoinViewRemovesItsRowsAndReopeningSearchesAfresh) {
    listRooms({{"ep-a", "alpha"}});
    app().key(engine::KEY_BACK);
    app().step();
    EXPECT_EQ(screen->roomList().size(), 0u);
    EXPECT_EQ(screen->getChildByName("room-alpha"), nullptr);
    // Back again while the choice swaps in does nothing, not even the touch sound.
    const size_t sounds = effects().size();
    app().key(engine::KEY_BACK);
    app().step();
    EXPECT_EQ(effects().size(), sounds);
    advance(0.6);
    EXPECT_EQ(BreloGUI::STATE, BreloGUI::STATE_NONE);
    EXPECT_EQ(hostCalls("stopRoomDiscovery"), 0) << "discovery is not stopped";

    screen->callJoin(nullptr);
    advance(0.9);
    // The one call is from openJoinView. At 0.9 s the reopened view has not asked yet; at 1.1 s it
    // has, which brackets the 1.0 s delay.
    EXPECT_EQ(hostCalls("startRoomDiscovery"), 1);
    advance(0.2);
    EXPECT_EQ(hostCalls("startRoomDiscovery"), 2) << "1.0 s after the view came in";
}

TEST_F(RoomFlow, fieldsRefuseMessageCharactersAndANinthCharacter) {
    openCreateView();
    engine::TextFieldTTF* field = screen->roomNameField();
    tapOn(screen->getChildByName("namePanel"));
    ASSERT_TRUE(field->isAttachedWithIME());
    EXPECT_FLOAT_EQ(screen->getPositionY(), 90.0f) << "the screen rises above the keyboard";
    // Colon and semicolon separate the parts of a message such as "10:1:Host;", so a name
    // containing them would break the roster apart.
    for (const char* refused : {" ", "\t", "#", ":", ";"}) {
        EXPECT_FALSE(engine::TextInput::shared().insertText(refused)) << "'" << refused << "'";
    }
    EXPECT_EQ(field->getString(), "");
    // Nine inserts, of which the eighth is one character in two bytes. The field ends with eight
    // characters in nine bytes, and only the "i" is turned away, so a limit counted in bytes would
    // fail here.
    for (const char* c : {"a", "b", "c", "d", "e", "f", "g", "\xC3\xA9", "i"}) {
        engine::TextInput::shared().insertText(c);
    }
    EXPECT_EQ(field->getString(), "abcdefg\xC3\xA9") << "eight characters, counted as such";
    field->detachWithIME();
    EXPECT_FLOAT_EQ(screen->getPositionY(), 0.0f);
    EXPECT_TRUE(toastsSeen().empty());
}

TEST_F(RoomFlow, textPlacedOtherwiseIsCutToEightAndCleanedWhenTheKeyboardGoes) {
    openCreateView();
    engine::TextFieldTTF* field = screen->roomNameField();
    // setString does not pass through the keyboard's filter, so the fourteen characters all get
    // in. Creating the room then keeps the first eight, "a:b;c d#", and puts an underscore for
    // each refused one.
    field->setString("a:b;c d#efghij");
    screen->callCreateRoom(nullptr);
    EXPECT_EQ(field->getString(), "a_b_c_d_");
    EXPECT_EQ(toastsSeen(), (std::vector<Toast>{{"Max length 8 characters", 0}}));
    EXPECT_EQ(hostCalls("createRoom"), 1);
    // The cut is announced but does not stop the creation, and the host gets the cleaned name as
    // its last call.
    EXPECT_EQ(std::get<std::string>(rooms->calls.back().args.at(0)), "a_b_c_d_");
}

}  // namespace
}  // namespace roomstest

namespace roomstest {
namespace {

TEST_F(RoomFlow, aViewOpensOnlyOnceNearbyPlayIsReadyAndTheAnswerRepeatsTheStep) {
    // SetUp grants every permission, so this one is withdrawn before the screen opens.
    hostAnswers("isLocationAccessPermitted", false);
    openScreen();
    screen->callJoin(nullptr);
    EXPECT_EQ(hostCalls("requestLocationAccess"), 1);
    advance(0.6);
    EXPECT_EQ(BreloGUI::STATE, BreloGUI::STATE_NONE) << "still on the play-mode choice";
    EXPECT_NE(screen->getChildByName(BreloGUI::SELECTS), nullptr);
    // The permission comes back granted: the join step runs again and the view opens.
    hostAnswers("isLocationAccessPermitted", true);
    BreloGMSListener::onRequestLocationAccessResult(true);
    advance(0.6);
    EXPECT_EQ(BreloGUI::STATE, DialogPlaySelects::STATE_JOIN_VIEW);
}

}  // namespace
}  // namespace roomstest
