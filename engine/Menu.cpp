/*
 * Turns touches into item presses: a touch that begins on an item is claimed, pressed_ follows the
 * finger from item to item, and the item under it at release is activated. tracking_ spans the
 * whole claimed touch, while pressed_ may be null in between. The menu registers its own
 * swallowing touch listener, and listening_ records whether it still has one.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->autorelease();
    menu->init();
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

void Menu::init() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Listening starts at creation, so the first onEnter() finds listening_ set and adds no second
    // listener.
    listen();
}

void Menu::onEnter() {
    Layer::onEnter();
    // A menu cleaned up (removed from its parent) and added again listens again.
    if (!listening_) listen();
}

void Menu::cleanup() {
    Layer::cleanup();
    // The clean-up drops the listener; with the flag left set, onEnter() would not register a new
    // one and the menu would stay deaf.
    listening_ = false;
    tracking_ = false;
    pressed_ = nullptr;
}

void Menu::listen() {
    listening_ = true;
    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    Director::shared().getEventDispatcher().addListener(listener, this);
}

// One hidden ancestor is enough to hide the menu, so the whole parent chain is checked.
bool Menu::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const auto& children = getChildren();
    // Top-most first: later children are drawn over earlier ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Children that are not menu items are passed over and do not block the items beneath
        // them.
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getBoundingBox().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(const Touch& touch) {
    // One touch at a time: a second finger is refused while the first is tracked. A touch that
    // misses the items is not claimed either.
    if (tracking_ || !enabled_ || !isShownOnScreen()) return false;
    MenuItem* item = itemAt(touch.getLocation());
    if (!item) return false;
    tracking_ = true;
    pressed_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(const Touch& touch) {
    if (!tracking_) return;
    MenuItem* item = enabled_ ? itemAt(touch.getLocation()) : nullptr;
    // Moving within the same item changes nothing, so selected() is not repeated.
    if (item == pressed_.get()) return;
    if (pressed_) pressed_->unselected();
    // Off every item this becomes null but tracking goes on, so the finger can slide back or onto
    // another item.
    pressed_ = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(const Touch& touch) {
    if (!tracking_) return;
    tracking_ = false;
    // The local reference keeps the item alive once pressed_ is cleared; the press state is reset
    // before any item code runs.
    RefPtr<MenuItem> item = pressed_;
    pressed_ = nullptr;
    if (!item) return;
    item->unselected();
    // Released over the item it started on, or moved onto: that item fires.
    RefPtr<Menu> keep(this);
    // keep and item hold the menu and the item until activate() returns, even if it drops their
    // other owners.
    if (enabled_ && itemAt(touch.getLocation()) == item.get()) item->activate();
}

void Menu::onTouchCancelled(const Touch&) {
    tracking_ = false;
    if (pressed_) pressed_->unselected();
    pressed_ = nullptr;
}

}  // namespace engine
