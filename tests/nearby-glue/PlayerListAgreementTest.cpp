// The room master's transport numbers its clients as the game numbers its players: for every
// delivery a joining device may send first, the transport's player list takes the device exactly
// when the game's roster takes a player from it.
#include <string>

#include "desktop/nearby/RoomPlayerList.h"
#include "tests/nearby/NearbyTestSupport.h"

namespace {

using namespace std::string_literals;

class PlayerListAgreementTest : public NearbyTest {};

TEST_F(PlayerListAgreementTest, theTransportTakesAPlayerExactlyWhenTheGameDoes) {
    const std::string deliveries[] = {
        "10:1:Budi;",      "10:1:Budi",           "60:1;10:1:Budi;", "10:1:Budi;10:1:Cici;",
        "010:1:Budi;",     "10::1:Budi;",         "10:1:Budi Dwi;",  "10:-1:Budi;",
        "10:1;",           "10:abc:Budi;",        "10:1:Budi:x;",    "10:1:Bu\tdi;",
        "10:1:Bu\0di;"s,   "10:99999999999:Budi", "11:1:Budi;",      "10x:1:Budi;",
        "10:1:Budi\n60:1", "10:1:Budi\n60:1;",    ";;10:1:Budi;;",   "",
    };
    for (const std::string& delivery : deliveries) {
        resetNearby();
        beRoomMaster({"Ana"});
        CustomVar::checkDoubleMessages(delivery, "ep1");
        const bool gameTook = CustomVar::w_jmlBermain == 2;
        desktop::RoomPlayerList list;
        list.noteMessage("ep1", delivery);
        EXPECT_EQ(list.contains("ep1"), gameTook) << "delivery '" << delivery << "'";
    }
}

}  // namespace
