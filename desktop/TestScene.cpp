#include "desktop/TestScene.h"

#include "engine/ActionComposite.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Renderer.h"

namespace desktop {

namespace {

// A filled rectangle the size of its content, in its colour and opacity.
class Box : public engine::Node {
  public:
    static Box* create(const engine::Size& size, const engine::Color3B& color) {
        Box* box = engine::createAutoreleased<Box>();
        box->setContentSize(size);
        box->setColor(color);
        box->setAnchorPoint({0.5f, 0.5f});
        return box;
    }
    void draw(engine::Renderer& renderer, const engine::Transform& transform) override {
        const engine::Color3B& c = getDisplayedColor();
        renderer.fillRect({{0, 0}, getContentSize()}, transform,
                          engine::Color4B(c, getDisplayedOpacity()));
    }
    Box() = default;
};

}  // namespace

engine::Scene* TestScene::scene() {
    engine::Scene* scene = engine::Scene::create();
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
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    setContentSize(visible);

    Box* background = Box::create(visible, {40, 110, 170});
    background->setPosition(visible.width / 2, visible.height / 2);
    background->setName("background");
    addChild(background, -1);

    const engine::Color3B colors[] = {{231, 208, 89}, {220, 80, 80}, {90, 200, 120}};
    for (int i = 0; i < 3; ++i) {
        Box* box = Box::create({120, 120}, colors[i]);
        box->setPosition(visible.width / 2 + (i - 1) * 220.0f, visible.height * 0.62f);
        box->setName("box" + std::to_string(i));
        box->runAction(engine::RepeatForever::create(engine::RotateBy::create(4.0f, 360.0f)));
        addChild(box);
    }

    Box* button = Box::create({260, 90}, {250, 250, 250});
    button->setPosition(visible.width / 2, visible.height * 0.25f);
    button->setName("button");
    addChild(button);

    auto* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [button](const engine::Touch& touch) {
        return button->getBoundingBox().containsPoint(touch.getLocation());
    };
    listener->onTouchEnded = [this, button](const engine::Touch& touch) {
        if (!button->getBoundingBox().containsPoint(touch.getLocation())) return;
        ++taps_;
        button->setColor(taps_ % 2 ? engine::Color3B{250, 150, 40}
                                   : engine::Color3B{250, 250, 250});
    };
    engine::Director::shared().getEventDispatcher().addListener(listener, this);
    return true;
}

bool runTestScene() {
    engine::Director::shared().runWithScene(TestScene::scene());
    return true;
}

}  // namespace desktop
