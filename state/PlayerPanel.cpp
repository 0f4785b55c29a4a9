// The small user panel at the top left of the menu-type screens, showing the local player's name.
#include <string>

#include "app/GlobalVar.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "frame/BreloRes.h"
#include "state/CustomVar.h"

namespace {
constexpr const char* PANEL_NAME = "PanelUser";
constexpr const char* LABEL_NAME = "LblUser";
// The panel starts mostly off the left edge (unshifted: it hugs that edge) and slides in.
constexpr float PANEL_X = -106.0f;
constexpr float PANEL_Y = 739.0f;
constexpr float SLIDE_IN = 200.0f;
}  // namespace

void CustomVar::addPanelPlayerName(engine::Node* layer) {
    playerName = getGPlayUsername();
    if (layer == nullptr) return;
    engine::Sprite* panel = BreloRes::createSprite("PanelUser.png");
    if (panel == nullptr) {
        engine::log("addPanelPlayerName: no panel picture, the screen shows no user panel");
        return;
    }
    panel->setName(PANEL_NAME);
    panel->setPosition(PANEL_X, PANEL_Y);
    layer->addChild(panel);

    engine::Label* label =
        engine::Label::createWithTTF(playerName, "fonts/SNAPHAND-V1-FREE.ttf", 23, {130, 39},
                                     engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    if (label != nullptr) {
        label->setName(LABEL_NAME);
        GlobalVar::addChildFromParent(label, panel, 27, 0);
    }

    // The icon looks like a button but does nothing in the game.
    engine::MenuItemSprite* icon = BreloRes::createButton("IconUser1.png", [](engine::Ref*) {});
    if (icon != nullptr) {
        engine::Menu* menu = engine::Menu::create({icon});
        menu->setPosition(0, 0);
        GlobalVar::addChildFromParent(menu, panel, -65, 0);
    }

    panel->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5),
        engine::EaseSineOut::create(engine::MoveBy::create(0.5, {SLIDE_IN, 0}))));
}

void CustomVar::setPanelPlayerName(engine::Node* layer, const std::string& name) {
    if (layer == nullptr) return;
    engine::Node* panel = layer->getChildByName(PANEL_NAME);
    if (panel == nullptr) return;
    auto* label = dynamic_cast<engine::Label*>(panel->getChildByName(LABEL_NAME));
    if (label == nullptr) return;
    label->setString(name);
}
