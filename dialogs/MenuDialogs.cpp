// The main menu's two dialogs: settings (the music and effects switches) and information
// (credits, rate, more games, mail, the studio's page).
#include "dialogs/BreloGUI.h"
#include "dialogs/DialogBuilder.h"
#include "dialogs/DialogMotion.h"
#include "dialogs/LayoutFrame.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MenuItemToggle.h"
#include "engine/Sprite.h"
#include "frame/BreloAudio.h"

namespace {

constexpr const char* LABEL_FONT = "fonts/SNAPHAND-V1-FREE.ttf";

// The settings labels sit on the light panel: dark brown, like the panel's own outline, so that
// they read.
engine::Label* styled(engine::Label* label) {
    if (label == nullptr) return nullptr;
    label->setTextColor({61, 27, 5, 255});
    return label;
}

// Room across for a settings label: from inside the panel's edge (the panel is drawn at 0.8, its
// inner edge at frame x 302) to short of the toggles, around the labels' centre at 403.
constexpr float SETTINGS_LABEL_ROOM = 176.0f;

// The font size, at most `size`, at which `text` fits in `room` units: the hand-lettered font is
// wide, and "Sound Effect" at its full size would touch the panel's edge.
float fittingSize(const std::string& text, float size, float room) {
    engine::Label* probe = engine::Label::createWithTTF(text, LABEL_FONT, size);
    if (probe == nullptr) return size;
    const float width = probe->getContentSize().width;
    return width > room ? size * room / width : size;
}

}  // namespace

void BreloGUI::showSettings(engine::Node* layer, int z, Callback close, Callback music,
                            Callback effects) {
    DialogBuilder dialog(layer, z, SETTINGS, 0);
    if (dialog.overlay() == nullptr) return;
    dialog.fadeOverlayTo(120);

    DialogMotion::runPanelOpen(dialog.picture("PanelDialog.png", 512, 345), 0.8f);
    // The labels grow-fade in, a little slower than the pictures.
    DialogMotion::runGrowFade(
        styled(dialog.label("Music", LABEL_FONT, fittingSize("Music", 40, SETTINGS_LABEL_ROOM), 403,
                            383)),
        0.15, 0.35);
    DialogMotion::runGrowFade(
        styled(dialog.label("Sound Effect", LABEL_FONT,
                            fittingSize("Sound Effect", 35, SETTINGS_LABEL_ROOM), 403, 296)),
        0.25, 0.45);
    // The settings title drops further than the others to sit inside the panel.
    DialogMotion::runTitleDrop(dialog.picture("DialogSettings/TextSettings.png", 512, 630), 0.15,
                               0.35, 10, 150);

    DialogMotion::runPop(
        dialog.button("ButtonClose1.png", std::move(close), LayoutFrame::centred(718, 475)), 0);
    DialogMotion::runPop(
        dialog.toggle("DialogSettings/ToogleOn1.png", "DialogSettings/ToogleOn2.png",
                      "DialogSettings/ToogleOff1.png", "DialogSettings/ToogleOff2.png",
                      std::move(music), LayoutFrame::centred(598, 383),
                      BreloAudio::isMusicEnabled(), BUTTON_MUSIC),
        0.15);
    DialogMotion::runPop(
        dialog.toggle("DialogSettings/ToogleOn1.png", "DialogSettings/ToogleOn2.png",
                      "DialogSettings/ToogleOff1.png", "DialogSettings/ToogleOff2.png",
                      std::move(effects), LayoutFrame::centred(598, 295),
                      BreloAudio::isEffectEnabled(), BUTTON_SFX),
        0.25);
    dialog.finish(false);
}

void BreloGUI::showInfo(engine::Node* layer, int z, Callback close, Callback studioPage,
                        Callback rate, Callback moreGames, Callback mail) {
    DialogBuilder dialog(layer, z, INFO, 120);
    if (dialog.overlay() == nullptr) return;

    DialogMotion::runFadeIn(dialog.picture("PanelDialog.png", 512, 347));
    const float rowY[3] = {426, 346, 264};
    const double rowDelay[3] = {0.1, 0.15, 0.2};
    for (int i = 0; i < 3; ++i) {
        DialogMotion::runGrowFade(dialog.picture("DialogInfo/PanelInfo.png", 609, rowY[i]),
                                  rowDelay[i]);
    }
    DialogMotion::runPop(dialog.picture("DialogInfo/TextCreadit.png", 367, 455), 0.15);
    DialogMotion::runPop(dialog.picture("DialogInfo/TextLinkPindo.png", 367, 232), 0);
    DialogMotion::runGrowFade(dialog.picture("DialogInfo/TextRate.png", 635, 424), 0.25);
    DialogMotion::runGrowFade(dialog.picture("DialogInfo/TextMore.png", 635, 344), 0.33);
    DialogMotion::runGrowFade(dialog.picture("DialogInfo/TextMail.png", 635, 263), 0.35);
    DialogMotion::runTitleDrop(dialog.picture("DialogInfo/TextInfo.png", 512, 623), 0.25, 0.25, 10);

    DialogMotion::runPop(
        dialog.button("ButtonClose1.png", std::move(close), LayoutFrame::centred(762, 498)), 0);
    // The star of the rate row is drawn smaller than the other row buttons.
    DialogMotion::runPop(
        dialog.button("ButtonRate1.png", std::move(rate), LayoutFrame::centred(508, 426)), 0.15,
        DialogMotion::QUICK, 0.6f);
    DialogMotion::runPop(dialog.button("DialogInfo/ButtonMore1.png", std::move(moreGames),
                                       LayoutFrame::centred(508, 346)),
                         0.25);
    DialogMotion::runPop(dialog.button("DialogInfo/ButtonMail1.png", std::move(mail),
                                       LayoutFrame::centred(508, 264)),
                         0.3);
    DialogMotion::runGrowFade(dialog.button("DialogInfo/LogoPindo.png", std::move(studioPage),
                                            LayoutFrame::centred(367, 341)),
                              0.2);
    dialog.finish(false);
}
