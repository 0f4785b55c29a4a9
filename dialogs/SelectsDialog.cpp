// The play-mode choice: offline (new game, load game) beside online (join or create a room, or
// the Facebook login and help while the player is not logged in).
#include "dialogs/BreloGUI.h"
#include "dialogs/DialogBuilder.h"
#include "dialogs/DialogMotion.h"
#include "dialogs/LayoutFrame.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "host/BreloFacebook.h"
#include "state/CustomVar.h"

namespace {

// The two side panels come in slightly smaller than drawn.
constexpr float SIDE_PANEL_SCALE = 0.8f;
// Logged in, the online panel holds three buttons (join, create, help) at these frame heights,
// all inside the panel.
constexpr float LOGGED_IN_JOIN_Y = 438.0f;
constexpr float LOGGED_IN_CREATE_Y = 344.0f;
constexpr float LOGGED_IN_HELP_Y = 250.0f;

// A side heading hanging from its bottom edge, springing up from flat.
void springHeading(engine::Sprite* heading, double delay) {
    if (heading == nullptr) return;
    heading->setAnchorPoint({0.5f, 0.0f});
    heading->setScale(1.0f, 0.0f);
    heading->runAction(DialogMotion::spring(delay, 0.75));
}

void sidePanel(engine::Sprite* panel) {
    if (panel == nullptr) return;
    panel->setScale(SIDE_PANEL_SCALE);
    DialogMotion::runFadeIn(panel);
}

}  // namespace

void BreloGUI::showSelects(engine::Node* layer, int z, Callback newGame, Callback loadGame,
                           Callback joinRoom, Callback createRoom) {
    DialogBuilder dialog(layer, z, SELECTS, 0);
    if (dialog.overlay() == nullptr) return;

    sidePanel(dialog.picture("PanelDialog.png", 275, 350));
    sidePanel(dialog.picture("PanelDialog.png", 745, 350));
    DialogMotion::runTitleDrop(dialog.picture("DialogPlaySelects/TextPlaySelects.png", 512, 787),
                               0.25, 0.25, 20);
    springHeading(dialog.picture("DialogPlayOffline/TextPlayOffLine.png", 274, 509), 0.15);
    springHeading(dialog.picture("DialogPlayOnline/TextPlayOnline.png", 746, 509), 0.25);

    DialogMotion::runPop(dialog.button("DialogPlayOffline/ButtonNewGame1.png", std::move(newGame),
                                       LayoutFrame::centred(277, 407), BUTTON_NEW_GAME),
                         0.25);
    engine::MenuItemSprite* load = dialog.button(
        "DialogPlayOffline/ButtonLoadGame1.png", "DialogPlayOffline/ButtonLoadGame0.png",
        std::move(loadGame), LayoutFrame::centred(274, 303), BUTTON_LOAD_GAME);
    DialogMotion::runPop(load, 0.35);
    engine::MenuItemSprite* join =
        dialog.button("DialogPlayOnline/ButtonJoinRoom1.png", std::move(joinRoom),
                      LayoutFrame::centred(748, 407), BUTTON_JOIN_ROOM);
    DialogMotion::runPop(join, 0.35);
    engine::MenuItemSprite* create =
        dialog.button("DialogPlayOnline/ButtonCreateRoom1.png", std::move(createRoom),
                      LayoutFrame::centred(750, 303), BUTTON_CREATE_ROOM);
    DialogMotion::runPop(create, 0.45);
    engine::MenuItemSprite* login = dialog.button("DialogPlaySelects/ButtonLoginFb.png", FBCallback,
                                                  LayoutFrame::centred(748, 407), BUTTON_LOGIN_FB);
    DialogMotion::runPop(login, 0.35);
    engine::MenuItemSprite* help = dialog.button("DialogPlaySelects/ButtonHelp.png", helpCallback,
                                                 LayoutFrame::centred(750, 303), BUTTON_HELP);
    DialogMotion::runPop(help, 0.45);
    DialogMotion::runPop(dialog.button("ButtonHome1.png", homeCallback,
                                       LayoutFrame::rightEdge(944, 688), BUTTON_HOME),
                         0.55);

    // Without a saved game that loading would accept, the load button shows its disabled look
    // and takes no taps.
    if (load != nullptr) load->setEnabled(CustomVar::isSavedGamePlayable());
    // Online play needs a Facebook login: until then the login and help buttons stand where
    // the room buttons go; logged in, the three online buttons share the panel.
    if (BreloFacebook::FBgetLoginStatus()) {
        if (login != nullptr) login->setVisible(false);
        if (join != nullptr) join->setPositionY(LayoutFrame::centred(0, LOGGED_IN_JOIN_Y).y);
        if (create != nullptr) create->setPositionY(LayoutFrame::centred(0, LOGGED_IN_CREATE_Y).y);
        if (help != nullptr) help->setPositionY(LayoutFrame::centred(0, LOGGED_IN_HELP_Y).y);
    } else {
        if (join != nullptr) join->setVisible(false);
        if (create != nullptr) create->setVisible(false);
    }
    dialog.finish(false);
}
