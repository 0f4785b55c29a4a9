/*
 * Plays a fixed timeline on a plain layer, driven by actions alone. init() loads the splash's own
 * texture pack, places the pictures and hangs a chain of waits and callbacks on the loading bar;
 * each callback starts one stage. The last of them, LoadAsset(), queues the game's packs and then
 * StartApp(), which gives up the splash pack and runs the transition registered under the splash's
 * name. Pictures that fail to load are left out and the timeline goes on without them.
 */
#include "screens/SceneSplash.h"

#include <cstdio>

#include "app/GlobalVar.h"
#include "dialogs/LayoutFrame.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "frame/BreloAudio.h"
#include "frame/BreloRes.h"
#include "frame/Screen.h"
#include "frame/ScreenTransitions.h"

namespace {

// The logo animation: which of the seven pictures shows, for how many tenths of a second.
struct LogoStep {
    // Number in the picture's file name, 1 to 7.
    int picture;
    // How often the picture is added as a frame: {1, 3} shows picture 1 for 3 * 0.1 = 0.3 s.
    int frames;
};
constexpr LogoStep LOGO_STEPS[] = {{1, 3}, {2, 4}, {3, 2}, {4, 2}, {5, 2},
                                   {4, 2}, {5, 2}, {6, 4}, {7, 1}};
// The steps add up to 22 frames, so the logo runs for 2.2 s and is still moving when the particle
// burst starts 2.0 s after it.
constexpr float LOGO_FRAME_TIME = 0.1f;

// Gives null and adds nothing when the picture is missing, so callers test the result before using
// it.
engine::Sprite* addPicture(engine::Node* layer, const char* frame, float x, float y, int z) {
    engine::Sprite* sprite = BreloRes::createSprite(frame);
    if (sprite == nullptr) return nullptr;
    sprite->setPosition(x, y);
    layer->addChild(sprite, z);
    return sprite;
}

// Grows from whatever scale the node has; the pictures are set to 0 in init() so that they start
// unseen.
engine::Action* popIn(double duration) {
    return engine::EaseBackOut::create(engine::ScaleTo::create(duration, 1.0f));
}

}  // namespace

// Made the way every screen is made, though the splash follows none of their lifecycle.
SceneSplash* SceneSplash::create() {
    return Screen::create<SceneSplash>();
}

engine::Scene* SceneSplash::scene() {
    return Screen::scene<SceneSplash>();
}

bool SceneSplash::init() {
    GlobalVar::jniLogEvent(NAME);
    GlobalVar::jniHideBannerAds();
    BreloRes::loadTexturePack(PACK);

    const engine::Size& size = GlobalVar::winSize;
    // Centres the 640-high layout in whole pixels: a height of 768 gives (768 - 640) / 2 = 64,
    // which puts the logo at 64 + 360 = 424. A lower screen gives a negative offset.
    offY_ = (static_cast<int>(size.height) - 640) / 2;
    cx_ = static_cast<int>(size.width) / 2;
    const float cx = static_cast<float>(cx_);
    const float offY = static_cast<float>(offY_);

    background_ = addPicture(this, "SceneSplash/BG113ALandscape.png", cx,
                             static_cast<float>(static_cast<int>(size.height) / 2), 0);
    dropLogo_ = addPicture(this, "SceneSplash/DropPindo.png", cx, offY + 360, 1);
    if (dropLogo_ != nullptr) {
        dropLogo_->setOpacity(0);
        dropLogo_->runAction(engine::FadeIn::create(0.5));
    }
    // Has no picture of its own until sPindo() plays the frames on it. It shares the drop logo's
    // place and z order and is added later, so the frames are drawn over the drop.
    logoHolder_ = engine::Sprite::create();
    logoHolder_->setPosition(cx, offY + 360);
    addChild(logoHolder_, 1);
    title_ = addPicture(this, "SceneSplash/Title.png", cx, offY + 220, 1);
    if (title_ != nullptr) title_->setScale(0.0f);
    webAddress_ = addPicture(this, "SceneSplash/WebA.png", cx, offY + 176, 0);
    if (webAddress_ != nullptr) webAddress_->setScale(0.0f);

    // One point for panel and bar, so the two stay aligned on every screen size.
    const engine::Vec2 barAt = LayoutFrame::centred(512, 180);
    barPanel_ = addPicture(this, "SceneSplash/PindoBarPanel.png", barAt.x, barAt.y, 0);
    if (barPanel_ != nullptr) {
        barPanel_->setScale(0.0f);
        // Timed by the panel itself, apart from the chain on the bar, and due half a second before
        // LoadAsset().
        barPanel_->runAction(engine::Sequence::create(engine::DelayTime::create(4.5), popIn(0.25)));
    }
    // The bar runs the timeline, so it exists even when its picture is missing.
    loadingBar_ = engine::ProgressTimer::create(BreloRes::createSprite("SceneSplash/PindoBar.png"));
    loadingBar_->setType(engine::ProgressTimer::Type::BAR);
    // A midpoint at the left edge and a change rate along x only make the bar fill from left to
    // right.
    loadingBar_->setMidpoint({0.0f, 0.0f});
    loadingBar_->setBarChangeRate({1.0f, 0.0f});
    loadingBar_->setPercentage(0.0f);
    loadingBar_->setPosition(barAt);
    addChild(loadingBar_);

    // The waits add up to callbacks at 0.5, 2.5, 3.5 and 5.0 s. Stopping the bar's actions would
    // also stop the splash from moving on.
    loadingBar_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5), engine::CallFunc::create([this] { sPindo(); }),
        engine::DelayTime::create(2.0), engine::CallFunc::create([this] { ShowParticle(); }),
        engine::DelayTime::create(1.0), engine::CallFunc::create([this] { ShowTitle(); }),
        engine::DelayTime::create(1.5), engine::CallFunc::create([this] { LoadAsset(); })));
    return true;
}

void SceneSplash::sPindo() {
    BreloAudio::playEffect("sfx/pindo_tagline", false);
    logoAnimation_ = engine::RefPtr<engine::Animation>(engine::Animation::create());
    logoAnimation_->setDelayPerUnit(LOGO_FRAME_TIME);
    for (const LogoStep& step : LOGO_STEPS) {
        char name[64];
        std::snprintf(name, sizeof name, "SceneSplash/SplashPindo%d.png", step.picture);
        engine::Sprite* picture = BreloRes::createSprite(name);
        // A missing picture shortens the animation by its own frames and leaves the rest as it is.
        if (picture == nullptr) continue;
        for (int i = 0; i < step.frames; ++i)
            logoAnimation_->addSpriteFrame(picture->getSpriteFrame());
    }
    logoHolder_->runAction(engine::Animate::create(logoAnimation_.get()));
}

void SceneSplash::ShowParticle() {
    engine::ParticleSystem* burst = engine::ParticleSystem::createFlower();
    burst->setTexture(engine::TextureCache::shared().addImage("particles/PartikelPindo.png"));
    // 320 is half of the 640-high layout, so the burst comes from its middle.
    burst->setPosition(static_cast<float>(cx_), static_cast<float>(offY_ + 320));
    burst->setSpeed(200);
    burst->setSpeedVar(20);
    burst->setLife(1.0f);
    burst->setLifeVar(0.2f);
    burst->setDuration(1.0f);
    // Emission lasts 1 s and a particle at most 1.2 s, so the burst is gone about 2.2 s after its
    // start and no pointer to it is kept.
    burst->setAutoRemoveOnFinish(true);
    addChild(burst);
}

void SceneSplash::ShowTitle() {
    if (title_ != nullptr) title_->runAction(popIn(0.5));
    if (webAddress_ != nullptr) webAddress_->runAction(popIn(0.5));
}

void SceneSplash::LoadAsset() {
    for (int n = 0; n < GAME_PACKS; ++n) {
        // Both chains start now and are kept apart by their waits: pack 0 loads at once and fills
        // the bar to 50 % by 0.1 s, pack 1 loads at 0.1 s and fills it to 100 % by 0.2 s. The 50 %
        // step and the 0.2 s further down assume two packs and must change along with GAME_PACKS.
        loadingBar_->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1 * n), engine::CallFunc::create([n] {
                // n is captured by value, because the loop has long ended when this runs.
                char pack[32];
                std::snprintf(pack, sizeof pack, "HalmaNuvi-%d", n);
                BreloRes::loadTexturePack(pack);
            }),
            engine::ProgressTo::create(0.1, 50.0f * (n + 1))));
    }
    // Both packs are in after 0.2 s; the full bar stays half a second before the menu.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2 + 0.5),
                                       engine::CallFunc::create([this] { StartApp(); })));
}

void SceneSplash::StartApp() {
    BreloRes::unloadTexturePack(PACK);
    // Without a registered transition nothing follows, and the splash stays on screen.
    if (const ScreenTransition* next = findScreenTransition(NAME, 0)) runScreenTransition(*next);
}
