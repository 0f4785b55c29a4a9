// The play scenes' dialogs: pause (offline and online columns) and the replay confirmation.
#include <string>

#include "dialogs/BreloGUI.h"
#include "dialogs/DialogBuilder.h"
#include "dialogs/DialogMotion.h"
#include "dialogs/LayoutFrame.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/LayerColor.h"
#include "engine/MenuItemToggle.h"
#include "engine/Sprite.h"
#include "frame/BreloAudio.h"

namespace {

constexpr uint8_t PLAY_OVERLAY_ALPHA = 155;

// The four places of the pause dialog, left to right: text x and y, button y, and the delays
// of the text's grow-fade and the button's pop.
struct PauseColumn {
    float x;
    float labelY;
    float buttonY;
    double labelDelay;
    double buttonDelay;
};
constexpr PauseColumn PAUSE_PLACES[4] = {
    {350, 291, 372, 0.24, 0.2},
    {458, 291, 372, 0.26, 0.25},
    {566, 291, 374, 0.28, 0.27},
    {674, 289, 374, 0.31, 0.3},
};

// What one pause column does: its text, its button (nullptr for the switches, made apart),
// and where it stands offline and online (-1: not shown then).
struct PauseEntry {
    const char* text;
    int offlinePlace;
    int onlinePlace;
};
// In the order of BreloGUI::PAUSE_COLUMNS: save, home, replay, resume, music, effects.
constexpr PauseEntry PAUSE_ENTRIES[6] = {
    {"DialogPause/TextSave.png", 0, -1},   {"DialogPause/TextHome.png", 1, 2},
    {"DialogPause/TextReplay.png", 2, -1}, {"DialogPause/TextResume.png", 3, 3},
    {"DialogPause/TextMusic.png", -1, 0},  {"DialogPause/TextSfx.png", -1, 1},
};

// A switch of the pause dialog: one picture for on, one for off, unchanged while pressed.
engine::MenuItemToggle* pauseSwitch(DialogBuilder& dialog, const std::string& on,
                                    const std::string& off, BreloGUI::Callback callback,
                                    bool enabled, const char* name) {
    return dialog.toggle(on, on, off, off, std::move(callback), {}, enabled, name);
}

}  // namespace

void BreloGUI::showPause(engine::Node* layer, int z, Callback save, Callback home, Callback replay,
                         Callback resume, Callback music, Callback effects, bool online) {
    DialogBuilder dialog(layer, z, PAUSE, 0);
    if (dialog.overlay() == nullptr) return;
    dialog.fadeOverlayTo(PLAY_OVERLAY_ALPHA);

    DialogMotion::runPanelOpen(dialog.picture("PanelDialog.png", 512, 378), 0.85f);
    DialogMotion::runTitleDrop(dialog.picture("DialogPause/TextPause.png", 513, 596), 0.15, 0.5,
                               10);

    engine::MenuItem* buttons[6] = {
        dialog.button("DialogPause/ButtonSave.png", std::move(save), {}),
        dialog.button("ButtonHome1.png", std::move(home), {}),
        dialog.button("DialogPause/ButtonReplay1.png", std::move(replay), {}),
        dialog.button("DialogPause/ButtonResume1.png", std::move(resume), {}),
        pauseSwitch(dialog, "DialogPause/ButtonMusic1.png", "DialogPause/ButtonMusic0.png",
                    std::move(music), BreloAudio::isMusicEnabled(), BUTTON_MUSIC),
        pauseSwitch(dialog, "DialogPause/ButtonSfx1.png", "DialogPause/ButtonSfx0.png",
                    std::move(effects), BreloAudio::isEffectEnabled(), BUTTON_SFX),
    };
    for (int i = 0; i < 6; ++i) {
        const PauseEntry& entry = PAUSE_ENTRIES[i];
        const int shownAt = online ? entry.onlinePlace : entry.offlinePlace;
        // A column the other mode shows is made at its own place, hidden, its button disabled.
        const int place = shownAt >= 0
                              ? shownAt
                              : (entry.offlinePlace >= 0 ? entry.offlinePlace : entry.onlinePlace);
        const PauseColumn& at = PAUSE_PLACES[place];
        engine::Sprite* label = dialog.picture(entry.text, at.x, at.labelY);
        if (label != nullptr) label->setName(std::string("label") + PAUSE_COLUMNS[i]);
        DialogMotion::runGrowFade(label, at.labelDelay);
        engine::MenuItem* button = buttons[i];
        if (button != nullptr) {
            if (button->getName().empty())
                button->setName(std::string("column") + PAUSE_COLUMNS[i]);
            button->setPosition(LayoutFrame::centred(at.x, at.buttonY));
            DialogMotion::runPop(button, at.buttonDelay);
        }
        if (shownAt < 0) {
            if (label != nullptr) label->setVisible(false);
            if (button != nullptr) {
                button->setVisible(false);
                button->setEnabled(false);
            }
        }
    }
    dialog.finish(true);
}

void BreloGUI::showReplay(engine::Node* layer, int z, Callback yes, Callback no) {
    DialogBuilder dialog(layer, z, REPLAY, 0);
    if (dialog.overlay() == nullptr) return;
    dialog.fadeOverlayTo(PLAY_OVERLAY_ALPHA);

    DialogMotion::runPanelOpen(dialog.picture("PanelDialog.png", 512, 378), 0.8f);
    if (engine::Sprite* info = dialog.picture("DialogReplay/TextReplayInfo.png", 512, 382)) {
        info->setScale(0.0f);
        info->setOpacity(0);
        info->runAction(DialogMotion::growFade(0.3));
    }
    DialogMotion::runTitleDrop(dialog.picture("DialogReplay/TextReplay.png", 514, 594), 0.15, 0.5,
                               10);
    DialogMotion::runPop(dialog.button("DialogReplay/ButtonYes1.png", std::move(yes),
                                       LayoutFrame::centred(448, 296)),
                         0.35);
    DialogMotion::runPop(
        dialog.button("DialogReplay/ButtonNo1.png", std::move(no), LayoutFrame::centred(573, 296)),
        0.25);
    dialog.finish(true);
}
