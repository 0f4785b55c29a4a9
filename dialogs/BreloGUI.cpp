// The kit's shared state, taking dialogs down, the help panel and the buttons the kit wires
// itself. The dialogs are built in their own files (MenuDialogs, SelectsDialog, PlayDialogs,
// ResultDialog).
#include "dialogs/BreloGUI.h"

#include "app/GlobalVar.h"
#include "dialogs/DialogMotion.h"
#include "dialogs/LayoutFrame.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "frame/BreloAudio.h"
#include "frame/BreloRes.h"
#include "frame/Screen.h"
#include "host/BreloFacebook.h"

namespace {

// The help panel may be closed once it has come in, and opened again once it has gone.
constexpr double HELP_GUARD_TIME = 0.5;
// Out of 255, so the screen behind the panel is darkened by about half (125 / 255 = 0.49).
constexpr uint8_t HELP_SHADE_ALPHA = 125;

// Climbs the given number of parents; 0 levels gives the item itself. The result is null when the
// item is not a node or the chain ends early, and the callbacks then do nothing.
engine::Node* parentOf(engine::Ref* item, int levels) {
    auto* node = dynamic_cast<engine::Node*>(item);
    for (int i = 0; i < levels && node != nullptr; ++i) node = node->getParent();
    return node;
}

// The node removes itself at the end of the sequence, so it stays in the tree, and can be found by
// name, until the shrinking is done.
void shrinkAndRemove(engine::Node* node) {
    if (node == nullptr) return;
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(DialogMotion::QUICK, 0.0f),
                                             engine::RemoveSelf::create()));
}

void fadeAndRemove(engine::Node* node) {
    if (node == nullptr) return;
    node->runAction(engine::Sequence::create(engine::FadeOut::create(DialogMotion::QUICK),
                                             engine::RemoveSelf::create()));
}

}  // namespace

void BreloGUI::closeDialog(engine::Node* layer, const std::string& name) {
    engine::Node* overlay = layer != nullptr ? layer->getChildByName(name) : nullptr;
    if (overlay == nullptr) {
        engine::log("BreloGUI: no dialog named %s to close", name.c_str());
        return;
    }
    // The direct children shrink while the overlay fades over the same time; removing the overlay
    // at the end takes them along, so they need no removal of their own.
    for (engine::Node* child : overlay->getChildren()) {
        child->runAction(
            engine::EaseSineIn::create(engine::ScaleTo::create(DialogMotion::QUICK, 0.0f)));
    }
    fadeAndRemove(overlay);
}

// ---- Help panel ----

void BreloGUI::showHelp(engine::Node* layer) {
    if (layer == nullptr) return;
    const engine::Size& window = engine::Director::shared().getWinSize();
    engine::LayerColor* shade =
        engine::LayerColor::create({0, 0, 0, HELP_SHADE_ALPHA}, window.width, window.height);
    const engine::Vec2 centre = LayoutFrame::centred(512, 384);
    // The position is the shade's corner, so half the window is taken off the centre: with the
    // centre at x 512 and a window 1024 wide, the shade starts at 0.
    shade->setPosition(centre.x - window.width * 0.5f, centre.y - window.height * 0.5f);
    // The shade was created at its final alpha; it is set to clear here so that the fade has
    // somewhere to start.
    shade->setOpacity(0);
    shade->runAction(engine::FadeTo::create(DialogMotion::QUICK, HELP_SHADE_ALPHA));
    // The shade, the panel and the menu are siblings on the layer, found again by these names in
    // closeHelp(). They share one z value, so the order of adding puts the close button on top.
    layer->addChild(shade, DIALOG_Z, std::string(HELP_SHADE));

    if (engine::Sprite* panel = BreloRes::createSprite("DialogPlaySelects/PanelHelp.png")) {
        panel->setPosition(centre);
        panel->setScale(0.0f);
        panel->runAction(
            engine::EaseBackOut::create(engine::ScaleTo::create(DialogMotion::QUICK, 1.0f)));
        layer->addChild(panel, DIALOG_Z, std::string(HELP_PANEL));
    }

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    if (engine::MenuItemSprite* close =
            BreloRes::createButton("ButtonClose1.png", closeDialogCallback, 0, 0)) {
        close->setName(HELP_CLOSE_BUTTON);
        close->setPosition(LayoutFrame::centred(742, 634));
        DialogMotion::runPop(close, 0.25);
        menu->addChild(close);
    }
    layer->addChild(menu, DIALOG_Z, std::string(HELP_CLOSE_MENU));

    // The wait runs on the layer, not on the panel, so closing becomes possible even if the
    // panel's image could not be loaded.
    layer->runAction(
        engine::Sequence::create(engine::DelayTime::create(HELP_GUARD_TIME),
                                 engine::CallFunc::create([] { HELP_READY_CLOSE = true; })));
}

void BreloGUI::helpCallback(engine::Ref* item) {
    if (HELP_SHOWN) return;
    // item -> its container -> the dialog's overlay -> the screen layer.
    engine::Node* layer = parentOf(item, 3);
    if (layer == nullptr) return;
    BreloAudio::playEffect(BreloAudio::TOUCH);
    // Raised before the panel is built, so a second tap during the opening is ignored. The same
    // flag silences the home and Facebook buttons while help is up.
    HELP_SHOWN = true;
    showHelp(layer);
}

void BreloGUI::closeDialogCallback(engine::Ref* item) {
    // The first flag holds off a tap while the panel is still coming in, the second a repeated tap
    // while it is already going out.
    if (!HELP_READY_CLOSE || !HELP_SHOWN) return;
    // item -> the help panel's own container -> the screen layer.
    engine::Node* layer = parentOf(item, 2);
    if (layer == nullptr) return;
    BreloAudio::playEffect(BreloAudio::TOUCH);
    closeHelp(layer);
}

void BreloGUI::closeHelp(engine::Node* layer) {
    if (layer == nullptr) return;
    HELP_SHOWN = false;
    // The helpers accept null, so a part that was not created or is already gone is passed over.
    shrinkAndRemove(layer->getChildByName(HELP_PANEL));
    shrinkAndRemove(layer->getChildByName(HELP_CLOSE_MENU));
    fadeAndRemove(layer->getChildByName(HELP_SHADE));
    layer->runAction(
        engine::Sequence::create(engine::DelayTime::create(HELP_GUARD_TIME),
                                 engine::CallFunc::create([] { HELP_READY_CLOSE = false; })));
}

// ---- Home and Facebook ----

void BreloGUI::homeCallback(engine::Ref*) {
    if (HELP_SHOWN) return;
    BreloAudio::playEffect(BreloAudio::TOUCH);
    Screen::goHomeFromDialog();
}

void BreloGUI::FBCallback(engine::Ref*) {
    if (HELP_SHOWN) return;
    BreloAudio::playEffect(BreloAudio::TOUCH);
    // A player who is already logged in hears the touch sound and nothing else happens.
    if (BreloFacebook::FBgetLoginStatus()) return;
    if (!GlobalVar::jniHasInternet()) {
        GlobalVar::jniDisplayToast("No Internet, facebook login failed", 2000);
        return;
    }
    // The coming login derives a fresh player name from the Facebook first name.
    engine::Settings::shared().setBool(CustomVar::VAR_HAS_SAVED_OFFLINE_NAME, false);
    BreloFacebook::FBlogin();
}
