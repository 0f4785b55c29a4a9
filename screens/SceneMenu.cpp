/*
 * Builds the title screen with its moving parts hidden or scaled to nothing, and lets timed
 * actions bring them in. After that, the monsters and the ad character run on delayed callbacks
 * that schedule their own next round, while touches, buttons and the back key act on the same
 * nodes. A monster's tag is the state shared by its automatic animation and its touch reaction, so
 * that neither cuts across the other. Dialogs are tracked by BreloGUI::STATE together with the
 * button menu's enabled flag, which the touch and back-key code read to tell whether a dialog is
 * up.
 */
#include "screens/SceneMenu.h"

#include <cstdio>
#include <string>

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "dialogs/DialogMotion.h"
#include "dialogs/LayoutFrame.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "frame/BreloAudio.h"
#include "frame/BreloRes.h"
#include "host/BreloFacebook.h"
#include "state/CustomVar.h"

namespace {

// The title's settling, the monsters' entrance and their touch reaction share this value, so the
// three springs wobble alike.
constexpr float ELASTIC_PERIOD = 0.3f;

// The row number is the monster's identity: it indexes monsters_, spaces the entrance delays and,
// plus one, picks the touch sound. Moving a row changes all of these.
struct MonsterPlace {
    const char* skeleton;  // file base: ".json" and ".atlas" follow
    float scale;           // skeleton scale
    float x, y;            // frame position
};
// In list order: Ruru, Coco, Nana, Kaka, Lala, Viri.
constexpr MonsterPlace MONSTERS[SceneMenu::MONSTER_COUNT] = {
    {"spine/Ruru", 0.35f, 119, 545}, {"spine/Coco", 0.6f, 919, 478}, {"spine/Nana", 0.6f, 184, 105},
    {"spine/Kaka", 1.0f, 146, 384},  {"spine/Lala", 0.5f, 920, 71},  {"spine/Viri", 0.7f, 819, 289},
};

// Returns null and adds nothing when the sprite cannot be made, so a caller that goes on to use
// the picture must test the result.
engine::Sprite* addPicture(engine::Node* layer, const char* frame, const engine::Vec2& at) {
    engine::Sprite* sprite = BreloRes::createSprite(frame);
    if (sprite == nullptr) return nullptr;
    sprite->setPosition(at);
    layer->addChild(sprite);
    return sprite;
}

// This scale goes into loading the skeleton and is separate from the node's own scale. Ruru, for
// instance, loads at 0.35 and its node still grows from 0 to 1.0.
engine::SkeletonAnimation* loadSkeleton(const std::string& base, float scale) {
    return engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", scale);
}

// The title's squash and stretch, every 4 s.
engine::Action* titleLoop() {
    // The steps last 0.25 + 0.25 + 1.0 + 2.5 s. The scales are absolute targets, so the loop can
    // start from whatever stretch the title has at that moment and still settle at 1.0.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.25, 0.8f, 1.2f), engine::ScaleTo::create(0.25, 1.2f, 0.8f),
        engine::EaseElasticOut::create(engine::ScaleTo::create(1.0, 1.0f), ELASTIC_PERIOD),
        engine::DelayTime::create(2.5)));
}

// The play button crouches, jumps, lands where it started and rests.
engine::Action* playLoop(const engine::Vec2& home) {
    // The crouch lowers the button by 30 and the jump has no net displacement, so it comes down 30
    // below home. Place then puts it back; without it the button would sink another 30 on each
    // round of 3.25 s. The first ScaleTo also serves as the entrance, since addButtons makes the
    // button at scale 0.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.75, 1.0f, 0.8f),
                              engine::MoveBy::create(0.75, {0.0f, -30.0f})),
        engine::Spawn::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.5, 1.0f)),
                              engine::JumpBy::create(0.5, {0.0f, 0.0f}, 115.0f, 1)),
        engine::Place::create(home), engine::DelayTime::create(2.0)));
}

}  // namespace

SceneMenu::SceneMenu() : Screen(NAME, BackKeyRule::DIALOGS) {}

engine::Scene* SceneMenu::scene() {
    return Screen::scene<SceneMenu>();
}

bool SceneMenu::build() {
    // The state outlives a screen and its numbers are reused: 2 means the settings here and the
    // replay question in ScenePlayOff. Without this reset, callClose could take a leftover value
    // for one of its own dialogs.
    BreloGUI::STATE = BreloGUI::STATE_NONE;
    exitConfirming_ = false;
    addMenuBackground();
    addDecor();
    CustomVar::addPanelPlayerName(this);
    addMonsters();
    addButtons();
    return true;
}

void SceneMenu::addDecor() {
    addPicture(this, "OrnamenAwan.png", LayoutFrame::centred(512, 620));
    addPicture(this, "FGMenu.png", LayoutFrame::centred(512, 252));
    if (engine::Sprite* panel =
            addPicture(this, "PanelButtonMenu.png", LayoutFrame::centred(512, 64))) {
        // The panel starts flat and pops with 0.35, ahead of the four buttons on it, which use 0.4
        // to 0.47.
        panel->setScaleY(0.0f);
        panel->runAction(DialogMotion::pop(0.35));
    }
    // The title waits above the screen and drops in.
    title_ = addPicture(this, "TitleGame.png", LayoutFrame::centred(512, 1068));
    if (title_ != nullptr) {
        title_->setName("title");
        title_->setVisible(false);
        title_->setScale(1.0f, 1.5f);
        const engine::Vec2 rest = LayoutFrame::centred(512, 586);
        // The local copy lets the lambda capture the sprite alone. The action runs on that same
        // sprite.
        engine::Sprite* title = title_;
        // The loop is started by a callback and runs beside the drop. Placed in the sequence
        // itself, an endless action would keep the MoveTo after it from ever starting.
        title_->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.25), engine::Show::create(),
            engine::CallFunc::create([title] { title->runAction(titleLoop()); }),
            engine::EaseBackOut::create(engine::MoveTo::create(1.0, rest))));
    }
}

void SceneMenu::addMonsters() {
    adCharacter_ = loadSkeleton("spine/Ads", 1.0f);
    if (adCharacter_ != nullptr) {
        adCharacter_->setAnimation(0, "Ads", true);
        adCharacter_->setPosition(LayoutFrame::centred(784, 86));
        // At scale 0 the character is invisible and also deaf to taps, because touchBegan demands
        // AD_READY_SCALE. checkAds makes it grow once an ad is ready.
        adCharacter_->setScale(0.0f);
        addChild(adCharacter_);
    }
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const MonsterPlace& place = MONSTERS[i];
        engine::SkeletonAnimation* monster = loadSkeleton(place.skeleton, place.scale);
        // Stored even when loading failed, so that the indexes stay in step with MONSTERS.
        // aniCharaIdle and touchBegan skip the null entries.
        monsters_[i] = monster;
        if (monster == nullptr) continue;
        monster->setAnimation(0, "BayanganIdle", true);
        monster->setPosition(LayoutFrame::centred(place.x, place.y));
        // Anchored at the bottom middle, the monster grows upwards from its feet.
        GlobalVar::setAnchor(monster, {0.5f, 0.0f});
        monster->setTag(MONSTER_IDLE);
        monster->setScale(0.0f);
        addChild(monster);
        // A random wait of up to 2 s keeps the monsters out of step. Monster 3, for example, waits
        // 0.8 s, springs up for 0.75 s and begins its automatic animation 1.55 to 3.55 s after
        // this sequence starts.
        const double rest = 2.0 * engine::Random::shared().unit();
        monster->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5 + 0.1 * i),
            engine::EaseElasticOut::create(engine::ScaleTo::create(0.75, 1.0f), ELASTIC_PERIOD),
            engine::DelayTime::create(rest),
            engine::CallFunc::create([this, i] { aniCharaIdle(i); })));
    }
}

void SceneMenu::addButtons() {
    // Makes a button at scale 0, so the caller must also give it an action that scales it up. The
    // result is null if the button could not be created, and the caller then leaves it out.
    auto make = [this](const char* frame, void (SceneMenu::*handler)(engine::Ref*), float x,
                       float y) -> engine::MenuItemSprite* {
        engine::MenuItemSprite* button = BreloRes::createButton(frame, callbackFor(handler), 0, 0);
        if (button == nullptr) return nullptr;
        button->setPosition(LayoutFrame::centred(x, y));
        button->setScale(0.0f);
        return button;
    };
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin, the positions given to the buttons are also their positions on
    // the screen.
    menu->setPosition(0.0f, 0.0f);
    struct Entrance {
        engine::MenuItemSprite* button;
        double delay;
    };
    // The delays do not follow the order along the panel: rate comes first, then settings,
    // information and Facebook.
    const Entrance row[] = {
        {make("SceneMenu/ButtonFacebook1.png", &SceneMenu::ButtonFacebookCallback, 669, 64), 0.47},
        {make("ButtonRate1.png", &SceneMenu::ButtonRateCallback, 564, 64), 0.4},
        {make("SceneMenu/ButtonInfo1.png", &SceneMenu::ButtonInfoCallback, 459, 64), 0.45},
        {make("SceneMenu/ButtonSetting1.png", &SceneMenu::ButtonSettingCallback, 354, 64), 0.42},
    };
    for (const Entrance& entrance : row) {
        if (entrance.button == nullptr) continue;
        entrance.button->runAction(DialogMotion::pop(entrance.delay));
        menu->addChild(entrance.button);
    }
    // The play button gets no pop, as its loop scales it up. Its position is read before the loop
    // has moved it, so that playLoop returns it to the true home.
    if (engine::MenuItemSprite* play =
            make("ButtonPlay1.png", &SceneMenu::ButtonPlayCallback, 512, 288)) {
        play->setName("buttonPlay");
        play->runAction(playLoop(play->getPosition()));
        menu->addChild(play);
    }
    addChild(menu);
    // touchBegan and onBack fetch this menu through getButtonContainer and read its enabled flag
    // to detect a dialog.
    setButtonContainer(menu);
}

// The closure holds a plain this pointer, so it must not be called after the screen is gone.
engine::MenuCallback SceneMenu::callbackFor(void (SceneMenu::*handler)(engine::Ref*)) {
    return [this, handler](engine::Ref* item) { (this->*handler)(item); };
}

// ---- Lifecycle ----

void SceneMenu::playOpening() {
    // The host's counter makes this an ad on every second visit only.
    GlobalVar::jniShowInterstitialAds();
    onfreeze();
    if (BreloAudio::isMusicEnabled()) BreloAudio::playMainTheme();
    afterOpening();
    setNameWithFBName();
}

// checkAds keeps rescheduling itself until an ad is ready, so a call from outside starts a
// separate polling chain. One is started here, the next after the ad character was tapped.
void SceneMenu::afterOpening() {
    Screen::afterOpening();
    checkAds();
}

// The login is checked once per opening. In the logged-out case a missing panel is simply passed
// over.
void SceneMenu::setNameWithFBName() {
    if (BreloFacebook::FBgetLoginStatus()) {
        CustomVar::setPanelPlayerName(this, CustomVar::getSavedOfflineName());
    } else if (engine::Node* panel = getChildByName("PanelUser")) {
        panel->setVisible(false);
    }
}

// ---- Buttons ----

void SceneMenu::ButtonPlayCallback(engine::Ref*) {
    // The destination is stored before the closing begins, the order that ScenePlayOff::leave
    // keeps too.
    setNextScreen(NEXT_PLAY_SELECTS);
    playClosing();
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

void SceneMenu::ButtonFacebookCallback(engine::Ref*) {
    BreloAudio::playEffect(BreloAudio::TOUCH);
    GlobalVar::jniLogAction("Button", "ShareFB");
    BreloFacebook::FBshareCurrentApp("Halma Nuvi", SHARE_PICTURE_URL);
}

// Serves two places: the menu's own rate button and the one in the information dialog.
void SceneMenu::ButtonRateCallback(engine::Ref*) {
    BreloAudio::playEffect(BreloAudio::TOUCH);
    GlobalVar::jniLogAction("Button", "Rate");
    GlobalVar::jniShowRate();
}

void SceneMenu::callMore(engine::Ref*) {
    BreloAudio::playEffect(BreloAudio::TOUCH);
    GlobalVar::jniLogAction("Button", "More");
    GlobalVar::jniShowMore();
}

void SceneMenu::callSubscribe(engine::Ref*) {
    BreloAudio::playEffect(BreloAudio::TOUCH);
    GlobalVar::jniLogAction("Button", "Subscribe");
    GlobalVar::jniShowMail();
}

void SceneMenu::callPindo(engine::Ref*) {
    BreloAudio::playEffect(BreloAudio::TOUCH);
    GlobalVar::jniLogAction("Button", "WebPindoGames");
    GlobalVar::jniShowUrl(STUDIO_PAGE_URL);
}

// Passes the main theme, which is what this screen plays; the play scene passes GAME to the same
// function.
void SceneMenu::callMusic(engine::Ref*) {
    BreloAudio::toggleMusic(BreloAudio::Theme::MAIN);
}

void SceneMenu::callSfx(engine::Ref*) {
    BreloAudio::toggleEffect();
}

// The dialog's buttons are callbacks into this screen. callClose is shared with the settings, so
// the state is what later tells the two dialogs apart.
void SceneMenu::ButtonInfoCallback(engine::Ref*) {
    openDialog(STATE_INFO, [this] {
        BreloAudio::playEffect(BreloAudio::TOUCH);
        BreloGUI::showInfo(
            this, BreloGUI::DIALOG_Z, callbackFor(&SceneMenu::callClose),
            callbackFor(&SceneMenu::callPindo), callbackFor(&SceneMenu::ButtonRateCallback),
            callbackFor(&SceneMenu::callMore), callbackFor(&SceneMenu::callSubscribe));
    });
}

void SceneMenu::ButtonSettingCallback(engine::Ref*) {
    // The result is kept so that the host's login button is not put up when the dialog did not
    // open.
    const bool opened = openDialog(STATE_SETTINGS, [this] {
        BreloAudio::playEffect(BreloAudio::TOUCH);
        BreloGUI::showSettings(this, BreloGUI::DIALOG_Z, callbackFor(&SceneMenu::callClose),
                               callbackFor(&SceneMenu::callMusic),
                               callbackFor(&SceneMenu::callSfx));
    });
    // The host's own Facebook button shows inside the settings while logged in.
    if (opened && BreloFacebook::FBgetLoginStatus()) BreloFacebook::FBshowLoginButton(0, -250);
}

void SceneMenu::callClose(engine::Ref*) {
    // Copied before the closing starts: the lambda picks the dialog by this value, whatever
    // BreloGUI::STATE holds when it runs.
    const int32_t state = BreloGUI::STATE;
    // In any other state, such as BreloGUI::STATE_MOVING, the press is dropped.
    if (state != STATE_SETTINGS && state != STATE_INFO) return;
    closeDialog(state, [this, state] {
        BreloAudio::playEffect(BreloAudio::TOUCH);
        // Runs for the information dialog as well, although this screen shows that button with the
        // settings alone.
        BreloFacebook::FBhideLoginButton();
        BreloGUI::closeDialog(this, state == STATE_SETTINGS ? BreloGUI::SETTINGS : BreloGUI::INFO);
    });
}

void SceneMenu::callExit() {
    onfreeze();
    GlobalVar::jniExitApp();
}

// Closes the window that onBack opened, so a later back press counts as a first one again.
void SceneMenu::timerConfirmStatusEnd(float) {
    exitConfirming_ = false;
}

// ---- Back key ----

void SceneMenu::onBack() {
    // A disabled menu stands for a dialog on screen, so back means close. callClose still checks
    // the state itself and may do nothing.
    engine::Menu* menu = getButtonContainer();
    if (menu != nullptr && !menu->isEnabled()) {
        callClose(nullptr);
        return;
    }
    // With a first press at 0 s, a second at 1.5 s leaves the game, while one at 2.5 s finds the
    // flag cleared and shows the toast again.
    if (exitConfirming_) {
        exitConfirming_ = false;
        callExit();
        return;
    }
    char toast[128];
    // A long name is cut to fit the buffer, and the text stays terminated.
    std::snprintf(toast, sizeof toast, "Tap back again to exit %s",
                  GlobalVar::jniGetName().c_str());
    GlobalVar::jniDisplayToast(toast, 1);
    exitConfirming_ = true;
    scheduleOnce([this](float dt) { timerConfirmStatusEnd(dt); }, EXIT_CONFIRM_TIME,
                 "timerConfirmStatusEnd");
}

// The state argument is not needed, since callClose reads BreloGUI::STATE. It also ignores its
// item, so null will do.
void SceneMenu::onBackInDialog(int32_t) {
    callClose(nullptr);
}

// ---- Monsters and the ad character ----

void SceneMenu::aniCharaIdle(int i) {
    engine::SkeletonAnimation* monster = monsters_[i];
    if (monster == nullptr) return;
    const float r = engine::Random::shared().unit();
    // The animation is skipped while a touch reaction runs, but the next round is scheduled either
    // way, so the chain goes on.
    if (monster->getTag() == MONSTER_IDLE) {
        monster->setTag(MONSTER_AUTO);
        // Track 1 plays over the idle loop on track 0. The tag returns after 2 s, before the next
        // round, which comes after 3.5 s at the earliest.
        monster->addAnimation(1, "BayanganAuto", false, 0);
        // A touch during the automatic animation takes over the tag; leave it to the touch.
        monster->runAction(engine::Sequence::create(engine::DelayTime::create(2.0),
                                                    engine::CallFunc::create([monster] {
                                                        if (monster->getTag() == MONSTER_AUTO)
                                                            monster->setTag(MONSTER_IDLE);
                                                    })));
    }
    // With r = 0.4 the next round comes after 4.1 s.
    monster->runAction(
        engine::Sequence::create(engine::DelayTime::create(3.5 + 1.5 * r),
                                 engine::CallFunc::create([this, i] { aniCharaIdle(i); })));
}

void SceneMenu::checkAds() {
    if (adCharacter_ != nullptr && GlobalVar::jniIsTriggeredAdsReady()) {
        GlobalVar::setAnchor(adCharacter_, {0.5f, 0.0f});
        adCharacter_->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.25, 1.0f))));
        // Ends the polling. touchBegan starts it again 10 s after the ad character was tapped.
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5),
                                       engine::CallFunc::create([this] { checkAds(); })));
}

void SceneMenu::touchMonster(int i) {
    engine::SkeletonAnimation* monster = monsters_[i];
    // The caller has made sure that the monster exists and is not already touched. Setting the tag
    // first shuts out further touches until the last callback, 2.05 s later.
    monster->setTag(MONSTER_TOUCHED);
    char sound[32];
    // The sound files count from 1: monster 2 plays sfx/monster_3.
    std::snprintf(sound, sizeof sound, "sfx/monster_%d", i + 1);
    BreloAudio::playEffect(sound);
    monster->addAnimation(1, "BayanganKlik", false, 0);
    // The bounce returns to the scale found here, for instance from 1.0 to 1.2 and back. Were a
    // second touch let in while the monster was swollen, it would take the swollen size as its
    // resting size.
    const float s = monster->getScale();
    monster->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.05, 1.2f * s),
        engine::EaseElasticOut::create(engine::ScaleTo::create(2.0, s), ELASTIC_PERIOD),
        engine::CallFunc::create([monster] { monster->setTag(MONSTER_IDLE); })));
}

bool SceneMenu::touchBegan(const engine::Vec2& location) {
    engine::Menu* menu = getButtonContainer();
    // Under a dialog the touch is still accepted, but it reaches neither the monsters nor the ad
    // character.
    if (menu != nullptr && !menu->isEnabled()) return true;
    // There is no break, so one touch sets off several monsters where their boxes overlap.
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        engine::SkeletonAnimation* monster = monsters_[i];
        if (monster == nullptr || monster->getTag() == MONSTER_TOUCHED) continue;
        if (monster->getBoundingBox().containsPoint(location)) touchMonster(i);
    }
    if (adCharacter_ != nullptr && adCharacter_->getScale() >= AD_READY_SCALE &&
        adCharacter_->getBoundingBox().containsPoint(location)) {
        BreloAudio::playEffect(BreloAudio::TOUCH);
        // Dropping to 0 makes the character unready at once, so a second tap cannot ask for
        // another ad. The polling that resumes after 10 s brings it back.
        adCharacter_->setScale(0.0f);
        GlobalVar::jniShowTriggeredAds();
        runAction(engine::Sequence::create(engine::DelayTime::create(10.0),
                                           engine::CallFunc::create([this] { checkAds(); })));
    }
    return true;
}
