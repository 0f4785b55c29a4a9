/*
 * Assembles a dialog under one overlay that the constructor hangs on the caller's layer. Pictures
 * and labels become children of the overlay as soon as they are made, while buttons and toggles
 * are only collected in items_. finish() then turns that collection into a single menu, so it has
 * to come after the last button. A null overlay_ is the shared sign that there was no layer, and
 * the public calls here test it before doing anything.
 */
#include "dialogs/DialogBuilder.h"

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "dialogs/DialogMotion.h"
#include "dialogs/LayoutFrame.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemToggle.h"
#include "engine/Sprite.h"
#include "frame/BreloRes.h"

// z is kept as well as used here, because finish() derives the container's order inside the
// overlay from it.
DialogBuilder::DialogBuilder(engine::Node* layer, int z, const std::string& name, uint8_t alpha)
    : z_(z) {
    if (layer == nullptr) return;
    overlay_ = engine::LayerColor::create({0, 0, 0, alpha}, GlobalVar::winSize.width,
                                          GlobalVar::winSize.height);
    layer->addChild(overlay_, z, name);
}

// The fade starts from the alpha given to the constructor: showSettings builds with 0 and fades to
// 120, while showInfo builds at 120 and needs no fade.
void DialogBuilder::fadeOverlayTo(uint8_t alpha) {
    if (overlay_ != nullptr)
        overlay_->runAction(engine::FadeTo::create(DialogMotion::QUICK, alpha));
}

engine::Sprite* DialogBuilder::picture(const std::string& frame, float x, float y) {
    if (overlay_ == nullptr) return nullptr;
    engine::Sprite* sprite = BreloRes::createSprite(frame);
    // The null goes back to the caller, which can hand it straight to the DialogMotion run
    // functions, as they ignore null nodes.
    if (sprite == nullptr) return nullptr;
    sprite->setPosition(LayoutFrame::centred(x, y));
    overlay_->addChild(sprite);
    return sprite;
}

engine::Label* DialogBuilder::label(const std::string& text, const std::string& font, float size,
                                    float x, float y) {
    if (overlay_ == nullptr) return nullptr;
    engine::Label* label = engine::Label::createWithTTF(text, font, size);
    if (label == nullptr) return nullptr;
    label->setPosition(LayoutFrame::centred(x, y));
    overlay_->addChild(label);
    return label;
}

void DialogBuilder::addItem(engine::MenuItem* item, const engine::Vec2& position,
                            const std::string& name) {
    // The button overloads create their item at 0, 0, so this is where it gets its real place.
    item->setPosition(position);
    // An unnamed item keeps its empty name, which showPause tests to decide whether to name it
    // after its column.
    if (!name.empty()) item->setName(name);
    // Buttons that fade in carry their opacity down to their pictures.
    item->setCascadeOpacityEnabled(true);
    items_.push_back(item);
}

engine::MenuItemSprite* DialogBuilder::button(const std::string& frame,
                                              engine::MenuCallback callback,
                                              const engine::Vec2& position,
                                              const std::string& name) {
    if (overlay_ == nullptr) return nullptr;
    engine::MenuItemSprite* item = BreloRes::createButton(frame, std::move(callback), 0, 0);
    if (item != nullptr) addItem(item, position, name);
    return item;
}

engine::MenuItemSprite* DialogBuilder::button(const std::string& frame,
                                              const std::string& disabledFrame,
                                              engine::MenuCallback callback,
                                              const engine::Vec2& position,
                                              const std::string& name) {
    if (overlay_ == nullptr) return nullptr;
    engine::MenuItemSprite* item =
        BreloRes::createButton(frame, disabledFrame, std::move(callback), 0, 0);
    if (item != nullptr) addItem(item, position, name);
    return item;
}

engine::MenuItemToggle* DialogBuilder::toggle(
    const std::string& onFrame, const std::string& onPressed, const std::string& offFrame,
    const std::string& offPressed, engine::MenuCallback callback, const engine::Vec2& position,
    bool on, const std::string& name) {
    if (overlay_ == nullptr) return nullptr;
    engine::Sprite* onNormal = BreloRes::createSprite(onFrame);
    engine::Sprite* onDown = BreloRes::createSprite(onPressed);
    engine::Sprite* offNormal = BreloRes::createSprite(offFrame);
    engine::Sprite* offDown = BreloRes::createSprite(offPressed);
    // Only the two normal pictures are required. A missing pressed picture is passed on as null
    // and the toggle is still made.
    if (onNormal == nullptr || offNormal == nullptr) return nullptr;
    engine::MenuItemToggle* item = engine::MenuItemToggle::createWithCallback(
        std::move(callback), {engine::MenuItemSprite::create(onNormal, onDown, nullptr),
                              engine::MenuItemSprite::create(offNormal, offDown, nullptr)});
    // The index follows the order of the list above: 0 is the on item, 1 the off item.
    item->setSelectedIndex(on ? 0 : 1);
    addItem(item, position, name);
    return item;
}

engine::Menu* DialogBuilder::finish(bool above) {
    if (overlay_ == nullptr) return nullptr;
    // The menu takes items_ as it stands now, so a button made later would not be in it.
    engine::Menu* menu = engine::Menu::createWithArray(items_);
    // With the container at the origin, item positions count directly as positions in the overlay.
    menu->setPosition(0.0f, 0.0f);
    if (above) {
        // This order counts among the overlay's children: a dialog built at z 100 gets its
        // container at 101, over pictures added without an order.
        overlay_->addChild(menu, z_ + 1, std::string(BreloGUI::BUTTON_MENU));
    } else {
        overlay_->addChild(menu, 0, std::string(BreloGUI::BUTTON_MENU));
    }
    return menu;
}
