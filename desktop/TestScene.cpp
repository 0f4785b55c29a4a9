/*
 * Builds one layer in init and hands it to the director inside a new scene. The frames of both
 * packs are registered first, because picture chooses between sprite and coloured box by looking
 * the name up in the shared cache. Everything is then placed by fractions of the director's
 * visible size, so that size has to be settled before the scene is created. A tap travels from the
 * menu item through a lambda to buttonTapped, which raises the counter and rewrites the label kept
 * in tapsLabel_.
 */
#include "desktop/TestScene.h"

#include <string>

#include "engine/ActionComposite.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace desktop {

namespace {

const char* const FONT = "fonts/comicbd.ttf";

// A picture from the packs, or a coloured box of `size` when the packs are not there.
engine::Node* picture(const std::string& frame, const engine::Size& size,
                      const engine::Color4B& color) {
    if (engine::SpriteFrameCache::shared().getSpriteFrameByName(frame)) {
        return engine::Sprite::createWithSpriteFrameName(frame);
    }
    engine::LayerColor* box = engine::LayerColor::create(color, size.width, size.height);
    // With the anchor honoured and set to the middle, setPosition places the centre of the box, so
    // callers position a box and a sprite alike.
    box->setIgnoreAnchorPointForPosition(false);
    box->setAnchorPoint({0.5f, 0.5f});
    return box;
}

engine::Label* label(const std::string& text, float size) {
    engine::Label* l = engine::Label::createWithTTF(text, FONT, size);
    // A label that could not be made is passed on as nullptr; both uses in init test for it and go
    // on without the label.
    if (l) {
        l->setTextColor({255, 255, 255, 255});
        l->enableOutline({40, 30, 10, 255}, 3);
    }
    return l;
}

}  // namespace

engine::Scene* TestScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // DirectorTarget::screen finds the layer by this tag; under another tag a script would see no
    // screen.
    scene->addChild(create(), 0, 1);
    return scene;
}

TestScene* TestScene::create() {
    auto* layer = new TestScene();
    layer->autorelease();
    layer->init();
    return layer;
}

bool TestScene::init() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    frames.addSpriteFramesWithFile("tpack/HalmaNuvi-0.plist");
    frames.addSpriteFramesWithFile("tpack/HalmaNuvi-1.plist");

    const engine::Size visible = engine::Director::shared().getVisibleSize();
    setContentSize(visible);
    engine::LayerColor* background = engine::LayerColor::create({40, 110, 170, 255});
    background->setName("background");
    addChild(background, -1);

    engine::Node* title = picture("TitleGame.png", {600, 160}, {231, 208, 89, 255});
    title->setPosition(visible.width / 2, visible.height * 0.80f);
    title->setName("title");
    addChild(title);

    const char* const icons[] = {"ButtonHome1.png", "ButtonRate1.png", "ButtonClose1.png"};
    const engine::Color4B colors[] = {
        {220, 80, 80, 255}, {90, 200, 120, 255}, {240, 240, 240, 255}};
    for (int i = 0; i < 3; ++i) {
        engine::Node* icon = picture(icons[i], {120, 120}, colors[i]);
        // The factor i - 1 runs through -1, 0 and 1, so the icons sit 220 apart around the middle;
        // boxes 120 wide leave gaps of 100.
        icon->setPosition(visible.width / 2 + (i - 1) * 220.0f, visible.height * 0.50f);
        icon->setName("icon" + std::to_string(i));
        icon->runAction(engine::RepeatForever::create(engine::RotateBy::create(4.0, 360.0f)));
        addChild(icon);
    }

    if (engine::Label* caption = label("Halma Nuvi test scene", 36)) {
        caption->setPosition(visible.width / 2, visible.height * 0.37f);
        caption->setName("caption");
        addChild(caption);
    }
    tapsLabel_ = label("taps: 0", 28);
    if (tapsLabel_) {
        tapsLabel_->setPosition(visible.width / 2 + 260.0f, visible.height * 0.20f);
        tapsLabel_->setName("taps");
        addChild(tapsLabel_);
    }

    engine::Node* normal = picture("ButtonPlay1.png", {200, 90}, {250, 250, 250, 255});
    engine::Node* pressed = picture("ButtonPlay1.png", {200, 90}, {250, 150, 40, 255});
    // Both states use the same picture, so the grey tint is what shows the press.
    pressed->setColor(engine::Color3B::gray());
    auto* button =
        engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref*) { buttonTapped(); });
    button->setPosition(visible.width / 2, visible.height * 0.20f);
    button->setName("button");
    engine::Menu* menu = engine::Menu::create({button});
    // With the menu at the origin, the button's position counts in the layer's coordinates.
    menu->setPosition(0, 0);
    menu->setName("menu");
    addChild(menu, 1);
    return true;
}

void TestScene::buttonTapped() {
    ++taps_;
    if (tapsLabel_) tapsLabel_->setString("taps: " + std::to_string(taps_));
}

bool runTestScene() {
    engine::Director::shared().runWithScene(TestScene::scene());
    return true;
}

}  // namespace desktop
