// The two overlays the online screens show while they wait for the room: a dark layer hiding the
// screen, or a small spinner in the bottom-right corner.
#include "app/GlobalVar.h"
#include "engine/ActionComposite.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "frame/BreloRes.h"
#include "state/CustomVar.h"

namespace {

constexpr const char* LOADING_LAYER = "layerLoading";
constexpr const char* LOADING_ICON = "iconLoading";
constexpr const char* SPINNER = "AniLoadingPutar.png";
constexpr int OVERLAY_Z = 999;
constexpr float STEP_SECONDS = 0.05f;
constexpr float STEP_DEGREES = 30.0f;

// Either overlay counts, so the two never show together on one layer: asking for the icon while
// the dark layer is up adds nothing.
bool hasOverlay(engine::Node* layer) {
    return layer->getChildByName(LOADING_LAYER) != nullptr ||
           layer->getChildByName(LOADING_ICON) != nullptr;
}

// The spinner turns in steps of 30 degrees, one every 0.05 s, for as long as it lives.
void addSpinner(engine::Node* overlay, const engine::Vec2& position, float scale) {
    engine::Sprite* spinner = BreloRes::createSprite(SPINNER);
    // Without its picture the overlay is still added, so the screen is still covered and the later
    // removal finds it by name.
    if (spinner == nullptr) {
        engine::log("loading overlay without its spinner: no %s", SPINNER);
        return;
    }
    spinner->setPosition(position.x, position.y);
    spinner->setScale(scale);
    overlay->addChild(spinner);
    engine::CallFunc* turn = engine::CallFunc::create([spinner] {
        float degrees = spinner->getRotation() + STEP_DEGREES;
        // 330 + 30 reaches 360 and wraps to 0, so a full turn is 12 steps, about 0.6 s.
        if (degrees >= 360.0f) degrees = 0.0f;
        spinner->setRotation(degrees);
    });
    spinner->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(STEP_SECONDS), turn)));
}

void addOverlay(engine::Node* layer, const char* name, uint8_t alpha, const engine::Vec2& spinnerAt,
                float spinnerScale) {
    // A second request is dropped, not counted: one removal clears the overlay however often it
    // was asked for.
    if (layer == nullptr || hasOverlay(layer)) return;
    engine::LayerColor* overlay = engine::LayerColor::create({0, 0, 0, alpha});
    overlay->setName(name);
    addSpinner(overlay, spinnerAt, spinnerScale);
    layer->addChild(overlay, OVERLAY_Z);
}

// Takes away only the overlay of that name; a null layer or an absent overlay is left alone.
void removeOverlay(engine::Node* layer, const char* name) {
    if (layer == nullptr) return;
    if (engine::Node* overlay = layer->getChildByName(name)) overlay->removeFromParent();
}

}  // namespace

void CustomVar::addLoadingLayer(engine::Node* layer) {
    const engine::Size& win = GlobalVar::winSize;
    // Alpha 150 of 255 dims the screen without blacking it out.
    addOverlay(layer, LOADING_LAYER, 150, {win.width / 2, win.height / 2}, 1.0f);
}

void CustomVar::removeLoadingLayer(engine::Node* layer) {
    removeOverlay(layer, LOADING_LAYER);
}

void CustomVar::addLoadingIcon(engine::Node* layer) {
    const engine::Size& win = GlobalVar::winSize;
    // Alpha 0 leaves only the half-size spinner visible; on a window 800 wide its x is 730.
    addOverlay(layer, LOADING_ICON, 0, {win.width - 70, 70}, 0.5f);
}

void CustomVar::removeLoadingIcon(engine::Node* layer) {
    removeOverlay(layer, LOADING_ICON);
}
