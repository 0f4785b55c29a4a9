/*
 * Marks the room as playing, then puts one name label at each taken seat's place. Going back names
 * the next screen and starts the closing, while the room itself is given up in takeLeave.
 */
#include "screens/OnlinePlayStandIn.h"

#include <string>

#include "dialogs/LayoutFrame.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "nearby/NearbyVar.h"
#include "screens/FitText.h"
#include "screens/RoomSeats.h"
#include "state/CustomVar.h"

namespace {
constexpr const char* FONT = "fonts/SNAPHAND-V1-FREE.ttf";
}

OnlinePlayStandIn::OnlinePlayStandIn() : Screen(NAME, BackKeyRule::BUTTON) {}

engine::Scene* OnlinePlayStandIn::scene() {
    return Screen::scene<OnlinePlayStandIn>(NAME);
}

bool OnlinePlayStandIn::build() {
    NearbyVar::state = NearbyVar::STATE_PLAYING;
    addChild(engine::LayerColor::create({55, 42, 33, 255}), -100);
    // The second bound holds when the player count is larger than SEAT_COUNT: the surplus is not
    // shown.
    for (int32_t k = 0; k < CustomVar::w_jmlBermain && k < CustomVar::SEAT_COUNT; ++k) {
        // The other names pass through fitText at the same font and size as the label, so the
        // measured width of 200 holds for what is drawn.
        const std::string text = k == CustomVar::w_idxPlayer
                                     ? std::string("You")
                                     : fitText(CustomVar::w_Players[k].name, FONT, 30, 200);
        // A label that cannot be made leaves its seat blank without failing the build.
        if (engine::Label* label = engine::Label::createWithTTF(text, FONT, 30)) {
            label->setColor(ROOM_SEATS[k].labelTint);
            label->setPosition(LayoutFrame::centred(ROOM_SEATS[k].label.x, ROOM_SEATS[k].label.y));
            label->setName("seatName" + std::to_string(k));
            addChild(label);
        }
    }
    return true;
}

void OnlinePlayStandIn::onBack() {
    setNextScreen(0);
    playClosing();
}

void OnlinePlayStandIn::takeLeave() {
    NearbyVar::state = NearbyVar::STATE_IDLE;
    NearbyVar::jniLeaveRoom();
    CustomVar::resetWifiVariable();
}
