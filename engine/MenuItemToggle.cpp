/*
 * Holds several items as children and shows one at a time, stepping to the next on each
 * activation. A press goes to the shown item alone, while enabling or disabling goes to every item
 * held.
 */
#include "engine/MenuItemToggle.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(MenuCallback callback,
                                                   std::initializer_list<MenuItem*> items) {
    auto* toggle = new MenuItemToggle();
    toggle->autorelease();
    toggle->setCallback(std::move(callback));
    for (MenuItem* item : items) toggle->addSubItem(item);
    toggle->setSelectedIndex(0);
    return toggle;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    item->setAnchorPoint({0, 0});
    item->setPosition(0, 0);
    addChild(item);
    items_.push_back(item);
    // Applying the index again hides the new item unless it is the current one; the first item
    // added is shown and gives the toggle its size.
    setSelectedIndex(selectedIndex_);
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= items_.size()) return;
    selectedIndex_ = index;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->setVisible(i == index);
        if (i != index) items_[i]->unselected();
    }
    setContentSize(items_[index]->getContentSize());
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex_ < items_.size() ? items_[selectedIndex_] : nullptr;
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // With two items, index 1 gives (1 + 1) % 2 = 0, back to the first. The check avoids a modulo
    // by zero.
    if (!items_.empty()) setSelectedIndex((selectedIndex_ + 1) % items_.size());
    // This runs the toggle's own callback; those of the sub-items are not called.
    MenuItem::activate();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : items_) item->setEnabled(enabled);
}

}  // namespace engine
