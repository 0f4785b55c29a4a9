/*
 * Keeps a button's enabled and pressed state and turns each change of it into a choice of picture.
 * The state setters store their flag and then call updateLook, which the sprite version overrides
 * to show one of its child nodes and hide the others. Activation runs the stored callback and
 * changes neither flag.
 */
#include "engine/MenuItem.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    // Fading or tinting a button fades or tints its pictures.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A disabled item cannot stay pressed, so enabling it later brings back the normal picture.
    if (!enabled) selected_ = false;
    updateLook();
}

void MenuItem::selected() {
    selected_ = true;
    updateLook();
}

void MenuItem::unselected() {
    selected_ = false;
    updateLook();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (a screen closing); keep it alive until it returns.
    RefPtr<MenuItem> keep(this);
    // The local copy lets the callback set a new callback on the item without destroying the
    // function that is still running.
    MenuCallback callback = callback_;
    callback(this);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       MenuCallback callback) {
    auto* item = new MenuItemSprite();
    item->autorelease();
    item->setNormalImage(normalImage);
    item->setSelectedImage(selectedImage);
    item->setDisabledImage(disabledImage);
    item->setCallback(std::move(callback));
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage,
                                       MenuCallback callback) {
    return create(normalImage, selectedImage, nullptr, std::move(callback));
}

Node* MenuItemSprite::replaceImage(Node* old, Node* image) {
    // Setting the same picture again must not remove it, as that could release its last reference.
    if (old == image) return image;
    if (old) removeChild(old, true);
    if (image) {
        image->setAnchorPoint({0, 0});
        addChild(image);
    }
    return image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    normalImage_ = replaceImage(normalImage_, image);
    // Clearing the normal picture leaves the previous content size in place.
    if (normalImage_) setContentSize(normalImage_->getContentSize());
    updateLook();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    selectedImage_ = replaceImage(selectedImage_, image);
    updateLook();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    disabledImage_ = replaceImage(disabledImage_, image);
    updateLook();
}

void MenuItemSprite::updateLook() {
    Node* shown = normalImage_;
    if (!isEnabled()) {
        if (disabledImage_) shown = disabledImage_;
    } else if (isSelected() && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normalImage_, selectedImage_, disabledImage_})
        if (image) image->setVisible(image == shown);
}

}  // namespace engine
