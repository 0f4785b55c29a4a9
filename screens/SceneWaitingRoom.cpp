#include "screens/SceneWaitingRoom.h"

#include <string>

#include "dialogs/LayoutFrame.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "state/CustomVar.h"

SceneWaitingRoom::SceneWaitingRoom() : Screen(NAME, BackKeyRule::IGNORED) {}

engine::Scene* SceneWaitingRoom::scene() {
    return Screen::scene<SceneWaitingRoom>(NAME);
}

bool SceneWaitingRoom::build() {
    addChild(engine::LayerColor::create({55, 42, 33, 255}), -100);
    std::string text = "Room: " + CustomVar::w_roomName;
    for (int32_t k = 0; k < CustomVar::w_jmlBermain && k < CustomVar::SEAT_COUNT; ++k) {
        text += "\n" + CustomVar::w_Players[k].name;
    }
    if (engine::Label* label = engine::Label::createWithTTF(text, "fonts/comicbd.ttf", 30)) {
        label->setPosition(LayoutFrame::centred(512, 384));
        label->setName("roomText");
        addChild(label);
    }
    return true;
}
