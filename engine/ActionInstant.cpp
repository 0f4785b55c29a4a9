/*
 * Actions that call a function or change the bound node once, when ActionInstant::step calls
 * execute. The done flag is already set by then.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> callback) {
    return autoreleased(new CallFunc(std::move(callback)));
}

void CallFunc::execute() {
    // Calling an empty std::function would throw, so an empty call-back does nothing.
    if (callback_) callback_();
}

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::execute() {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::execute() {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}

void RemoveSelf::execute() {
    // This can unbind the action during its own step, a case the composites cover by checking
    // target_ again after stepping a child.
    if (target_) target_->removeFromParentAndCleanup(true);
}

Place* Place::create(const Vec2& position) {
    return autoreleased(new Place(position));
}

void Place::execute() {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
