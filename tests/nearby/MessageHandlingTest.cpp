// Every message code on the room master and on a client: its effect on the online state and the
// replies and relays it sends.
#include <functional>

#include "nearby/MessageFields.h"
#include "nearby/OnlinePlayActions.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/nearby/NearbyTestSupport.h"

namespace {

using C = CustomVar;
using Lines = std::vector<std::string>;

// A message is its code, its fields after colons, and a closing semicolon. A request has no value
// of its own and carries a 1 as its field.
TEST(MessageTexts, buildTheWireTexts) {
    EXPECT_EQ(C::getIntMessage(510, 3), "510:3;");
    EXPECT_EQ(C::getIntMessage(510, -1), "510:-1;");
    EXPECT_EQ(C::getReqMessage(C::CODE_DONE_LOAD_DATA), "60:1;");
    EXPECT_EQ(C::getIntStringMessage(C::CODE_NEW_PLAYER, 1, "Dewi_7"), "10:1:Dewi_7;");
    EXPECT_EQ(C::getMoveMessage(9, 120), "501:9:120;");
}

TEST(MessageFields, splitAtSeparatorsAndWhitespace) {
    // A space inside a name comes back as an underscore, while a tab next to a separator leaves
    // nothing behind. Empty pieces are dropped, so the doubled separators at the end add no field
    // and no message.
    EXPECT_EQ(MessageFields::split("10:1:Ana Maria::", ':'), (Lines{"10", "1", "Ana_Maria"}));
    EXPECT_EQ(MessageFields::split("502:1;\t510:3;;", ';'), (Lines{"502:1", "510:3"}));
}

class MessageHandlingTest : public NearbyTest {
  protected:
    // Hands one delivery to the message handling and answers what it sent.
    Lines deliver(const std::string& delivery, const std::string& sender) {
        // Setup and earlier deliveries may have left calls in the recording; without this they
        // would count as replies to this delivery.
        host().calls.clear();
        C::checkDoubleMessages(delivery, sender);
        return takeSends();
    }
};

// One delivery to a device in a room of three (master "Ana", clients "Budi" ep1 and "Citra" ep2).
struct CodeCase {
    // Names the row in a failure message, as all rows run inside one test.
    const char* what;
    bool roomMaster;
    // Runs after the room is set up, so it can override what the setup chose, such as the current
    // player or the own index.
    std::function<void()> before;
    const char* sender;
    const char* delivery;
    // The exact sends in order. "to ep1" goes to that endpoint alone; "relay ep1" goes to every
    // client but ep1, so a sender does not hear its own message back. An empty list means that the
    // device must stay silent.
    Lines sends;
    // Checks the online state after the delivery. Rows that just return true are judged by their
    // sends alone.
    std::function<bool()> after;
};

// The table is built once, on the first call. Its lambdas capture nothing and read the static room
// state when they run, so the same rows work after each reset. Several codes carry a seat as an
// offset: 511 plus the seat for done, 531 for ready, 541 for alive. Thus ep1 in seat 1 sends 512,
// 532 and 542, and ep2 sends 513 and 533.
const std::vector<CodeCase>& codeCases() {
    static const std::vector<CodeCase> cases = {
        // ---- room master ----
        {"new player joins",
         true,
         [] {},
         "ep3",
         "10:1:Dedi;",
         {"to ep3 10:1:Ana;", "to ep3 10:1:Budi;", "to ep3 10:1:Citra;", "to ep3 10:1:Dedi;",
          "to ep3 209:3;", "to ep3 60:1;", "relay ep3 10:1:Dedi;"},
         [] {
             // The newcomer takes index 3, the first free seat. It is sent the whole roster in
             // order with itself last, then its index, then 60:1 to close the room data. The
             // seated clients learn of it through the relay alone.
             return C::w_jmlBermain == 4 && C::w_Players[3].name == "Dedi" &&
                    C::w_playerId[3] == "ep3";
         }},
        {"client loaded the room data", true, [] {}, "ep1", "60:1;", {}, [] { return true; }},
        {"count asked", true, [] {}, "ep1", "100:1;", {"to ep1 200:3;"}, [] { return true; }},
        {"name asked", true, [] {}, "ep2", "103:1;", {"to ep2 203:1:Citra;"}, [] { return true; }},
        {"status asked",
         true,
         [] { C::w_isRoomStarted = true; },
         "ep1",
         "108:1;",
         {"to ep1 208:1;"},
         [] { return true; }},
        {"index asked", true, [] {}, "ep2", "109:1;", {"to ep2 209:2;"}, [] { return true; }},
        {"index asked by a stranger",
         true,
         [] {},
         "ep9",
         "109:1;",
         {"to ep9 209:-1;"},
         [] { return true; }},
        {"move of the current player",
         true,
         [] { openRoomBoard(1); },
         "ep1",
         "501:4:73;",
         {"relay ep1 501:4:73;"},
         [] { return C::w_pawn == 4 && C::w_helper == 73; }},
        {"second move of the turn",
         true,
         [] {
             // Playing on the board directly uses up the turn of seat 1, so the delivered 501:9:94
             // comes second and is neither played nor relayed.
             openRoomBoard(1);
             C::w_room.board.play(4, 73);
         },
         "ep1",
         "501:9:94;",
         {},
         [] { return C::w_room.board.seats[1].posPawn[9] != 94; }},
        {"move the room's board does not allow",
         true,
         [] { openRoomBoard(1); },
         "ep1",
         "501:4:87;",
         {},
         [] { return !C::w_room.board.moveTaken; }},
        {"pause", true, [] {}, "ep2", "502:1;", {"relay ep2 502:1;"}, [] { return C::w_paused; }},
        {"resume",
         true,
         [] { C::w_paused = true; },
         "ep2",
         "503:1;",
         {"relay ep2 503:1;"},
         [] { return !C::w_paused; }},
        {"pawn of the current player",
         true,
         [] { C::w_currentPlayer = 2; },
         "ep2",
         "504:7;",
         {"relay ep2 504:7;"},
         [] { return C::w_pawn == 7; }},
        {"pawn deselected",
         true,
         [] {
             // The turn must be with seat 2, as ep2 is the sender. Pawn 7 is set beforehand so
             // that the -1 is a visible change; -1 is also the value without a selection.
             C::w_currentPlayer = 2;
             C::w_pawn = 7;
         },
         "ep2",
         "504:-1;",
         {"relay ep2 504:-1;"},
         [] { return C::w_pawn == -1; }},
        {"pawn while a hole is pending",
         true,
         [] {
             // A chosen hole means that a move is still waiting to be played. Taking pawn 7 now
             // would pair it with hole 40, which was chosen for pawn 3, so the selection is
             // ignored and not relayed.
             C::w_currentPlayer = 2;
             C::w_pawn = 3;
             C::w_helper = 40;
         },
         "ep2",
         "504:7;",
         {},
         [] { return C::w_pawn == 3 && C::w_helper == 40; }},
        {"nothing to do", true, [] {}, "ep1", "509:1;", {}, [] { return true; }},
        {"done listen",
         true,
         [] {},
         "ep2",
         "513:1;",
         {},
         [] { return C::w_doneListen[2] && !C::w_doneListen[1]; }},
        {"missed the move, none chosen",
         true,
         [] { C::w_currentPlayer = 2; },
         "ep1",
         "512:0;",
         {"to ep1 510:2;"},
         [] { return !C::w_doneListen[1]; }},
        {"missed the move",
         true,
         [] {
             // With a move pending, a client that reports 512:0 is sent that move again. In the
             // row before, no move is chosen, and the same report is answered with the current
             // player, 510:2.
             C::w_pawn = 5;
             C::w_helper = 66;
         },
         "ep1",
         "512:0;",
         {"to ep1 501:5:66;"},
         [] { return true; }},
        {"ready to play", true, [] {}, "ep1", "532:1;", {}, [] { return C::w_readyToPlay[1]; }},
        {"missed the start",
         true,
         [] {},
         "ep2",
         "533:0;",
         {"to ep2 30:1;"},
         [] { return !C::w_readyToPlay[2]; }},
        {"alive",
         true,
         [] {
             // Both values start as for a client that has been silent for a while, to show that
             // one sign of life resets the flag and the counter together.
             C::w_isAlive[1] = false;
             C::w_aliveCounter[1] = 4;
         },
         "ep1",
         "542:1;",
         {},
         [] { return C::w_isAlive[1] && C::w_aliveCounter[1] == 0; }},
        {"unknown code", true, [] {}, "ep1", "77:1;", {}, [] { return true; }},
        // ---- client (Budi, index 1) ----
        {"another player joins",
         false,
         [] {},
         "SERVER",
         "10:1:Dedi;",
         {},
         [] {
             // A client stores the sender as the new player's id. Its messages come from the room
             // master, so the id is SERVER and not the newcomer's own endpoint.
             return C::w_jmlBermain == 4 && C::w_Players[3].name == "Dedi" &&
                    C::w_playerId[3] == "SERVER";
         }},
        {"start", false, [] {}, "SERVER", "30:1;", {}, [] { return C::w_isRoomStarted; }},
        {"prepare", false, [] {}, "SERVER", "50:1;", {}, [] { return C::w_isRoomStarted; }},
        {"room data complete",
         false,
         [] {},
         "SERVER",
         "60:1;",
         {},
         [] { return C::w_selfDoneListen; }},
        {"count", false, [] {}, "SERVER", "200:5;", {}, [] { return C::w_jmlBermain == 5; }},
        {"player data",
         false,
         [] {},
         "SERVER",
         "202:1:Citra_2;",
         {},
         [] { return C::w_Players[1].name == "Citra_2" && C::w_Players[1].type == C::TYPE_COMP; }},
        {"status", false, [] {}, "SERVER", "208:1;", {}, [] { return C::w_isRoomStarted; }},
        {"status not started",
         false,
         [] { C::w_isRoomStarted = true; },
         "SERVER",
         "208:0;",
         {},
         [] { return !C::w_isRoomStarted; }},
        {"own index",
         false,
         [] { C::w_idxPlayer = -1; },
         "SERVER",
         "209:1;",
         {},
         [] { return C::w_idxPlayer == 1; }},
        {"own index unknown to the master",
         false,
         [] {},
         "SERVER",
         "209:-1;",
         {},
         [] { return C::w_idxPlayer == -1; }},
        {"move",
         false,
         [] {},
         "SERVER",
         "501:9:120;",
         {},
         [] { return C::w_pawn == 9 && C::w_helper == 120; }},
        {"pause", false, [] {}, "SERVER", "502:1;", {}, [] { return C::w_paused; }},
        {"resume",
         false,
         [] { C::w_paused = true; },
         "SERVER",
         "503:0;",
         {},
         [] { return !C::w_paused; }},
        {"pawn", false, [] {}, "SERVER", "504:0;", {}, [] { return C::w_pawn == 0; }},
        {"player lost in the waiting room",
         false,
         [] {},
         "SERVER",
         "508:2;",
         {},
         [] { return C::w_jmlBermain == 2; }},
        {"next player",
         false,
         [] { C::w_currentPlayer = -1; },
         "SERVER",
         "510:2;",
         {},
         [] { return C::w_currentPlayer == 2; }},
        {"no next player",
         false,
         [] { C::w_currentPlayer = 1; },
         "SERVER",
         "510:-1;",
         {},
         [] { return C::w_currentPlayer == 1; }},
        {"done listen is the master's business",
         false,
         [] {},
         "SERVER",
         "511:1;",
         {},
         [] { return !C::w_doneListen[0]; }},
        {"asked if done, it is",
         false,
         [] { C::w_doneListen[1] = true; },
         "SERVER",
         "521:1;",
         {"to SERVER 512:1;"},
         [] { return true; }},
        {"asked if done at the start",
         false,
         [] { C::w_isRoomStarted = true; },
         "SERVER",
         "521:1;",
         {"to SERVER 512:1;"},
         [] { return true; }},
        {"asked if done, it is not",
         false,
         [] {
             // A jump count left on one seat is enough for the answer 512:0. The row before has
             // the room started too, but no such count, and answers 512:1.
             C::w_isRoomStarted = true;
             C::w_Players[0].jmlJump = 3;
         },
         "SERVER",
         "521:1;",
         {"to SERVER 512:0;"},
         [] { return true; }},
        {"asked if ready, not on the play scene",
         false,
         [] { C::w_readyToPlay[1] = true; },
         "SERVER",
         "530:1;",
         {"to SERVER 532:0;"},
         [] { return true; }},
        {"asked if alive in a game",
         false,
         [] { C::w_isRoomStarted = true; },
         "SERVER",
         "540:1;",
         {"to SERVER 542:1;"},
         [] { return NearbyVar::state != NearbyVar::STATE_IDLE; }},
        {"asked if alive before the start",
         false,
         [] {},
         "SERVER",
         "540:1;",
         {},
         [] { return NearbyVar::state == NearbyVar::STATE_IDLE; }},
        {"alive is the master's business",
         false,
         [] {},
         "SERVER",
         "542:1;",
         {},
         [] { return true; }},
    };
    return cases;
}

// Runs the table from both sides, since one code can mean different things: 10 makes the room
// master answer and relay, but only extends a client's roster.
TEST_F(MessageHandlingTest, everyCodeOnBothSides) {
    for (const CodeCase& row : codeCases()) {
        // The room state is static and outlives a row; without the reset, a pause or a pawn from
        // one row would leak into the next.
        resetNearby();
        if (row.roomMaster) {
            beRoomMaster({"Ana", "Budi", "Citra"});
        } else {
            beClient({"Ana", "Budi", "Citra"}, 1);
        }
        // Has to follow the seating above, which would otherwise overwrite what the row prepares.
        row.before();
        // The delivery happens inside this check, so the state check below must stay after it.
        EXPECT_EQ(deliver(row.delivery, row.sender), row.sends)
            << (row.roomMaster ? "room master: " : "client: ") << row.what;
        EXPECT_TRUE(row.after()) << (row.roomMaster ? "room master: " : "client: ") << row.what;
    }
}

// The acceptance is a host call but not a send, so the table's row for 60:1 shows an empty list of
// sends. Here the called methods are compared instead.
TEST_F(MessageHandlingTest, theRoomMasterCompletesAClientsAcceptance) {
    beRoomMaster({"Ana", "Budi"});
    C::checkDoubleMessages("60:1;", "ep1");
    EXPECT_EQ(calledMethods(), (Lines{"acceptClientComplete"}));
}

TEST_F(MessageHandlingTest, gluedMessagesAreHandledInOrder) {
    // Four players are needed: 510:3 names the fourth seat and would be dropped in a room of
    // three.
    beClient({"Ana", "Budi", "Citra", "Dedi"}, 1);
    // Starts away from 3, so that the later value can only come from the delivery.
    C::w_currentPlayer = 0;
    deliver("502:1;510:3;", "SERVER");
    EXPECT_TRUE(C::w_paused);
    EXPECT_EQ(C::w_currentPlayer, 3);
    // Comparing the whole log shows the order, and also that each message was handled once and
    // nothing else was logged.
    EXPECT_EQ(log.lines, (Lines{"msg_code: 502", "msg_code: 510"}));

    // Order matters: the pawn first, then the hole; a pawn after the hole would be ignored.
    deliver("504:2;501:2:50;504:6;", "SERVER");
    // 504:2 selects the pawn and 501:2:50 sets pawn and hole. When 504:6 arrives, hole 50 is
    // pending, so the pawn stays 2.
    EXPECT_EQ(C::w_pawn, 2);
    EXPECT_EQ(C::w_helper, 50);
}

// The semicolon separates messages, so the last one in a delivery may go without it and is still
// handled.
TEST_F(MessageHandlingTest, aDeliveryWithoutTheEndMarkIsOneMessage) {
    beClient({"Ana", "Budi"}, 1);
    deliver("60:1", "SERVER");
    EXPECT_TRUE(C::w_selfDoneListen);
    EXPECT_TRUE(log.contains("msg_code: 60"));
}

TEST_F(MessageHandlingTest, unknownCodesAreLoggedAndIgnored) {
    beClient({"Ana", "Budi"}, 1);
    // The two pieces fail at different points: 777 is a number without a handler, while hello is
    // no number at all and is dropped before any code is looked up. The first does not keep the
    // second from being read.
    deliver("777:1;hello;", "SERVER");
    EXPECT_TRUE(log.contains("I dont know what to do with code: 777"));
    EXPECT_TRUE(log.contains("msg_code dropped: the code is not a number"));
}

// Messages a device must not act on: bad or missing fields, a full room, and on the room master
// a message speaking for a player from another device or for the room master itself.
struct Rejected {
    const char* what;
    // Picks the receiving side: true for the room master, false for the client Budi with index 1.
    bool roomMaster;
    // The endpoint the delivery comes from. On the room master many rows fail on this alone: 512:1
    // is fine from ep1, but from ep2 it speaks for seat 1.
    const char* sender;
    const char* delivery;
};

TEST_F(MessageHandlingTest, rejectedMessagesChangeNothingAndAreNotRelayed) {
    // The room has three players, so index 3 is the first one beyond the roster, and 515 stands
    // for the empty seat 4. The huge pawn is 2^32 + 3: cut to 32 bits it would pass as the valid
    // pawn 3, so the range has to be checked on the whole number.
    const std::vector<Rejected> table = {
        {"pawn above 9", false, "SERVER", "501:10:60;"},
        {"pawn below 0", false, "SERVER", "501:-1:60;"},
        {"hole above 120", false, "SERVER", "501:3:121;"},
        {"negative hole", false, "SERVER", "501:3:-5;"},
        {"move without hole", false, "SERVER", "501:3;"},
        {"huge pawn", false, "SERVER", "501:4294967299:60;"},
        {"selection below -1", false, "SERVER", "504:-2;"},
        {"selection without pawn", false, "SERVER", "504;"},
        {"count above 6", false, "SERVER", "200:7;"},
        {"negative count", false, "SERVER", "200:-1;"},
        {"own index beyond the roster", false, "SERVER", "209:3;"},
        {"next player beyond the roster", false, "SERVER", "510:3;"},
        {"lost player beyond the roster", false, "SERVER", "508:5;"},
        {"player data without a name", false, "SERVER", "202:1;"},
        {"new player without a name", false, "SERVER", "10:1;"},
        {"new player without anything", true, "ep1", "10;"},
        {"move from a player not to move", true, "ep2", "501:4:87;"},
        {"move from a stranger", true, "ep9", "501:4:87;"},
        {"selection from a player not to move", true, "ep2", "504:4;"},
        {"done for another player", true, "ep2", "512:1;"},
        {"done for the room master", true, "ep1", "511:1;"},
        {"done for an empty seat", true, "ep1", "515:1;"},
        {"done with a flag of 2", true, "ep1", "512:2;"},
        {"ready for another player", true, "ep1", "533:1;"},
        {"missed start for another player", true, "ep2", "532:0;"},
        {"alive for another player", true, "ep2", "542:1;"},
        {"pause without value", true, "ep1", "502;"},
        {"pause from a device without a seat", true, "ep9", "502:1;"},
        {"resume from a device without a seat", true, "ep9", "503:1;"},
        {"second new player from a seated device", true, "ep1", "10:1:Budi2;"},
        {"new player for the room master's own seat", true, "SERVER", "10:1:Ana2;"},
        {"start from a client", true, "ep1", "30:1;"},
        {"count from a client", true, "ep1", "200:1;"},
        {"player data from a client", true, "ep1", "201:1:Mallory;"},
        {"status from a client", true, "ep1", "208:1;"},
        {"index from a client", true, "ep1", "209:2;"},
        {"player lost, from a client", true, "ep1", "508:2;"},
        {"next player from a client", true, "ep1", "510:1;"},
        {"liveness question from a client", true, "ep1", "540:1;"},
    };
    for (const Rejected& row : table) {
        resetNearby();
        if (row.roomMaster) {
            beRoomMaster({"Ana", "Budi", "Citra"});
        } else {
            beClient({"Ana", "Budi", "Citra"}, 1);
        }
        // Gives Budi the turn, so that a move or selection from ep2 is refused for its sender. It
        // also gives the 510 rows a known value to leave alone.
        C::w_currentPlayer = 1;
        // Copies taken after the setup, so the comparisons below show changes made by the delivery
        // and not by the seating.
        const auto roster = C::w_Players;
        const auto ids = C::w_playerId;
        const int32_t state = NearbyVar::state;
        // Drops what the setup logged; the last check must find this row's own message.
        log.lines.clear();
        EXPECT_EQ(deliver(row.delivery, row.sender), Lines{}) << row.what;
        EXPECT_EQ(C::w_Players, roster) << row.what;
        EXPECT_EQ(C::w_playerId, ids) << row.what;
        EXPECT_EQ(C::w_jmlBermain, 3) << row.what;
        // The index the setup gave the device: 0 for the room master, 1 for the client.
        EXPECT_EQ(C::w_idxPlayer, row.roomMaster ? 0 : 1) << row.what;
        EXPECT_EQ(C::w_currentPlayer, 1) << row.what;
        EXPECT_EQ(C::w_pawn, -1) << row.what;
        EXPECT_EQ(C::w_helper, -1) << row.what;
        EXPECT_FALSE(C::w_isRoomStarted) << row.what;
        EXPECT_FALSE(C::w_paused) << row.what;
        // An empty initializer sets all six flags to false, so no seat may have been marked, not
        // just the sender's.
        EXPECT_EQ(C::w_doneListen, (std::array<bool, 6>{})) << row.what;
        EXPECT_EQ(C::w_readyToPlay, (std::array<bool, 6>{})) << row.what;
        EXPECT_EQ(NearbyVar::state, state) << row.what;
        // Silence is not enough: a message that is merely ignored, such as 509, would pass the
        // checks above as well.
        EXPECT_TRUE(log.contains("dropped")) << row.what;
    }
}

TEST_F(MessageHandlingTest, aNewPlayerForAFullRoomIsIgnored) {
    for (bool master : {true, false}) {
        resetNearby();
        // Six names fill every seat, so a seventh player would be written past the end of the
        // roster's arrays.
        const Lines six = {"A", "B", "C", "D", "E", "F"};
        if (master) {
            beRoomMaster(six);
        } else {
            beClient(six, 2);
        }
        // The room master seats SERVER and ep1 to ep5, so ep6 is new to it. A seated endpoint
        // would be refused for a different reason, and the full room would go untested.
        EXPECT_EQ(deliver("10:1:Seventh;", master ? "ep6" : "SERVER"), Lines{});
        EXPECT_EQ(C::w_jmlBermain, 6);
        EXPECT_EQ(C::w_Players[5].name, "F");
        EXPECT_TRUE(log.contains("the room is full"));
    }
}

TEST_F(MessageHandlingTest, aStartedGameTakesNoNewPlayer) {
    beRoomMaster({"Ana", "Budi"});
    startGame();
    // ep7 holds no seat and four seats are free, so only the started game can be the reason for
    // refusing it.
    EXPECT_EQ(deliver("10:1:Late;", "ep7"), Lines{});
    EXPECT_EQ(C::w_jmlBermain, 2);
    // The endpoint must not be kept either, or later messages from ep7 would count as coming from
    // a player.
    EXPECT_EQ(C::getIdx("ep7"), -1);
    EXPECT_TRUE(log.contains("the game has started"));
}

// A name of pages is cut before the roster keeps it, so that every device gets the short one;
// a cut never splits a character.
TEST_F(MessageHandlingTest, longNamesAreCutToTheRoomsLimit) {
    const std::string limit(MessageFields::MAX_PLAYER_NAME_BYTES, 'n');
    const std::string accent = "\xC3\xA9";  // one character in two bytes
    struct Case {
        const char* what;
        std::string name;
        std::string kept;
    };
    // In the third case the name is one byte too long, and a cut at the limit would leave half of
    // the accent, so the whole character goes and the result is one byte short of the limit. In
    // the fourth, the accent ends exactly at the limit and stays.
    for (const Case& c :
         {Case{"4000 bytes", std::string(4000, 'n'), limit}, Case{"at the limit", limit, limit},
          Case{"a character across the limit", limit.substr(1) + accent, limit.substr(1)},
          Case{"characters up to the limit", limit.substr(2) + accent, limit.substr(2) + accent}}) {
        resetNearby();
        // Only Ana is seated, so the newcomer gets index 1 and its name is the second message
        // sent, after hers.
        beRoomMaster({"Ana"});
        Lines sent = deliver("10:1:" + c.name + ";", "ep1");
        EXPECT_EQ(C::w_Players[1].name, c.kept) << c.what;
        // The relay comes last, after the room data for the newcomer. Both it and the newcomer's
        // own copy must carry the cut name, or the devices would show different rosters.
        EXPECT_EQ(sent.back(), "relay ep1 10:1:" + c.kept + ";") << c.what;
        EXPECT_EQ(sent[1], "to ep1 10:1:" + c.kept + ";") << c.what;
    }
    // A client cuts names by itself too and does not rely on the room master having done so. 202
    // is the player data of seat 1.
    beClient({"Ana", "Budi"}, 1);
    deliver("202:1:" + std::string(100, 'm') + ";", "SERVER");
    EXPECT_EQ(C::w_Players[1].name.size(), MessageFields::MAX_PLAYER_NAME_BYTES);
}

TEST_F(MessageHandlingTest, answersCarryingTheOwnIndexNeedIt) {
    // The answer codes are sums with the own index. With -1 they would come out as 510, 530 and
    // 540, which are other messages altogether, so no answer may be sent.
    beClient({"Ana", "Budi"}, -1);
    // A device whose game has not started does not answer 540 in any case; starting it leaves the
    // missing index as the only reason for silence.
    C::w_isRoomStarted = true;
    for (const char* question : {"521:1;", "530:1;", "540:1;"}) {
        EXPECT_EQ(deliver(question, "SERVER"), Lines{}) << question;
    }
    EXPECT_TRUE(log.contains("no roster index"));
}

// The online play scene, noting whose wait-miss counter the message handling clears.
class FakePlayScene : public engine::Layer, public OnlinePlayActions {
  public:
    static FakePlayScene* create() {
        auto* scene = new FakePlayScene();
        scene->autorelease();
        // The message handling tells the play scene by this name; the last test renames the node
        // and gets a different answer.
        scene->setName("ScenePlayOn");
        return scene;
    }
    void resetWaitMiss(int32_t player) override { cleared.push_back(player); }
    // Keeps call order and repeats, so a test can see that two answers cleared the same player
    // twice.
    std::vector<int32_t> cleared;
};

// Puts a play scene into a running scene tree. It does not build on NearbyTest, so it brings its
// own recording host, log capture and resets.
class PlaySceneMessagesTest : public enginetest::SceneFixture {
  protected:
    // The base setup comes first, because scene_ is needed for adding the child.
    void SetUp() override {
        SceneFixture::SetUp();
        resetNearby();
        play = FakePlayScene::create();
        scene_->addChild(play, 0, 1);
    }
    // The room state is static and would otherwise reach the next test, here with a room master or
    // a ready flag still set.
    void TearDown() override {
        resetNearby();
        SceneFixture::TearDown();
    }
    WithRecordingHost hostGuard;
    enginetest::LogCapture log;
    // Not deleted here: the node is autoreleased when created and then belongs to the scene tree.
    FakePlayScene* play = nullptr;
};

TEST_F(PlaySceneMessagesTest, aLateAnswerClearsThatClientsMisses) {
    C::w_roomMaster = true;
    C::w_jmlBermain = 3;
    // With a count of 3, only the first three ids are in use; the rest merely fill the array.
    C::w_playerId = {"SERVER", "ep1", "ep2", "who", "who", "who"};
    C::checkDoubleMessages("513:0;533:0;512:1;", "ep2");  // the third one speaks for player 1
    C::checkDoubleMessages("512:0;", "ep1");
    // 513 and 533 both speak for seat 2, which gives 2 twice. The dropped 512:1 clears nothing,
    // and the 1 comes from ep1's own answer.
    EXPECT_EQ(play->cleared, (std::vector<int32_t>{2, 2, 1}));
    // Each 0 is answered with what the client missed: 510 with the current player, which is 0
    // after the reset, or 30:1 for the start.
    EXPECT_EQ(sendsIn(hostGuard.host->calls),
              (Lines{"to ep2 510:0;", "to ep2 30:1;", "to ep1 510:0;"}));
}

TEST_F(PlaySceneMessagesTest, readyOnlyOnThePlayScene) {
    C::w_idxPlayer = 2;
    C::w_jmlBermain = 3;
    // The flag stays true for both questions, so the scene's name alone turns the answer from
    // 533:1 to 533:0.
    C::w_readyToPlay[2] = true;
    C::checkDoubleMessages("530:1;", "SERVER");
    play->setName("SceneWaitingRoom");
    C::checkDoubleMessages("530:1;", "SERVER");
    EXPECT_EQ(sendsIn(hostGuard.host->calls), (Lines{"to SERVER 533:1;", "to SERVER 533:0;"}));
}

}  // namespace
