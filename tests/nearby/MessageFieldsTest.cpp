// Strict fields: a message is acted on only when every field is whole and of its code's shape;
// anything else is dropped, logged and never relayed, on the room master and on a client alike.
#include <string>

#include "nearby/MessageFields.h"
#include "tests/nearby/NearbyTestSupport.h"

namespace {

using C = CustomVar;
using namespace std::string_literals;

TEST(MessageFields, strictIntReadsTheWholeField) {
    struct Case {
        std::string field;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"87", 87},
        {"-1", -1},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+3", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"3.0", std::nullopt},
        {"3_", std::nullopt},
        {"3\0"s, std::nullopt},
        {"0x10", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageFields::strictInt(c.field), c.value) << "field '" << c.field << "'";
    }
}

class StrictFieldsTest : public NearbyTest {};

// On the room master of a started room of three, client ep1 to move: what the handling makes of
// each text from ep1.
TEST_F(StrictFieldsTest, onlyWholeMessagesOfTheirShapeAreTaken) {
    struct Case {
        std::string delivery;
        const char* loggedDrop;  // nullptr: taken (relayed as the honest text)
    };
    // The room master takes only a legal move: one of the first holes pawn 4 of seat 1 reaches.
    resetNearby();
    beRoomMaster({"Ana", "Budi", "Citra"});
    startGame();
    openRoomBoard(1);
    int legal = 0;
    while (legal <= 120 && !C::w_room.board.isLegal(1, 4, legal)) ++legal;
    ASSERT_LE(legal, 120);
    const std::string move = "501:4:" + std::to_string(legal);
    const Case cases[] = {
        {move + ";", nullptr},
        {move, nullptr},
        {"504:7;", nullptr},
        {"502:1;", nullptr},
        {"501:abc:def;", "msg_code 501 dropped: field 1 is not a number"},
        {"501:4:def;", "msg_code 501 dropped: field 2 is not a number"},
        {"501:3:5:7:9;", "msg_code 501 dropped: extra field"},
        {"501:3\0:5;"s, "msg_code 501 dropped: field 1 is not a number"},
        {"501:3;", "msg_code 501 dropped: missing field"},
        {"501:3:5x;", "msg_code 501 dropped: field 2 is not a number"},
        {"501:+3:5;", "msg_code 501 dropped: field 1 is not a number"},
        {"501:3 4:5;", "msg_code 501 dropped: field 1 is not a number"},
        {"501:3:99999999999;", "msg_code 501 dropped: field 2 is not a number"},
        {"501:3:121;", "msg_code 501 dropped: field 2 is 121, not 0 to 120"},
        {"504:7:1;", "msg_code 504 dropped: extra field"},
        {"504;", "msg_code 504 dropped: missing field"},
        {"502:x;", "msg_code 502 dropped: field 1 is not a number"},
        {"512:1:0;", "msg_code 512 dropped: extra field"},
        {"10:1;", "msg_code 10 dropped: missing field"},
        {"10:1:Dedi:x;", "msg_code 10 dropped: extra field"},
        {"10:one:Dedi;", "msg_code 10 dropped: field 1 is not a number"},
        {"10:1:De\0di;"s, "msg_code 10 dropped: a NUL byte in the name"},
        {"5O1:3:5;", "msg_code dropped: the code is not a number"},
        {"501abc:3:5;", "msg_code dropped: the code is not a number"},
    };
    for (const Case& c : cases) {
        resetNearby();
        beRoomMaster({"Ana", "Budi", "Citra"});
        startGame();
        openRoomBoard(1);
        host().calls.clear();
        log.lines.clear();
        C::checkDoubleMessages(c.delivery, "ep1");
        const std::vector<std::string> sends = takeSends();
        if (c.loggedDrop == nullptr) {
            EXPECT_EQ(sends.size(), 1u) << c.delivery;
            EXPECT_FALSE(log.contains("dropped")) << c.delivery;
            continue;
        }
        EXPECT_TRUE(log.contains(c.loggedDrop)) << c.delivery << " should log: " << c.loggedDrop;
        EXPECT_TRUE(sends.empty()) << c.delivery;
        EXPECT_EQ(C::w_pawn, -1) << c.delivery;
        EXPECT_EQ(C::w_helper, -1) << c.delivery;
        EXPECT_FALSE(C::w_paused) << c.delivery;
        EXPECT_EQ(C::w_jmlBermain, 3) << c.delivery;
    }
}

// A client reads what the room master relays by the same rule: the move is never half-read.
TEST_F(StrictFieldsTest, aClientDropsMalformedRelays) {
    for (const std::string& delivery :
         {"501:abc:def;"s, "501:3:5:7:9;"s, "501:3\0:5;"s, "510:2x;"s, "510:2:2;"s}) {
        resetNearby();
        beClient({"Ana", "Budi", "Citra"}, 1);
        startGame();
        C::w_currentPlayer = 0;
        log.lines.clear();
        C::checkDoubleMessages(delivery, "SERVER");
        EXPECT_TRUE(log.contains("dropped")) << delivery;
        EXPECT_EQ(C::w_pawn, -1) << delivery;
        EXPECT_EQ(C::w_helper, -1) << delivery;
        EXPECT_EQ(C::w_currentPlayer, 0) << delivery;
    }
}

// Every text an honest device sends keeps its meaning: one of each shape, glued together.
TEST_F(StrictFieldsTest, honestTextsAreTaken) {
    beClient({"Ana", "Budi"}, 1);
    C::checkDoubleMessages("10:1:Citra_7;209:2;501:9:120;510:-1;502:1;", "SERVER");
    EXPECT_FALSE(log.contains("dropped"));
    EXPECT_EQ(C::w_jmlBermain, 3);
    EXPECT_EQ(C::w_idxPlayer, 2);
    EXPECT_EQ(C::w_pawn, 9);
    EXPECT_EQ(C::w_helper, 120);
    EXPECT_TRUE(C::w_paused);
}

}  // namespace
