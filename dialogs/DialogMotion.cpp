/*
 * Composes the entrance animations from engine actions. pop, growFade and spring only build an
 * action, leaving the node's start state to the caller, while the run functions set that state
 * first and then start the action. They skip a null node, so a picture that could not be made
 * needs no check by the dialog.
 */
#include "dialogs/DialogMotion.h"

#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"

namespace {
constexpr float ELASTIC_PERIOD = 0.3f;
constexpr double TITLE_JUMP_TIME = 0.25;
}  // namespace

// The back-out ease overshoots the target scale briefly before settling on it.
engine::Action* DialogMotion::pop(double delay, double duration, float to) {
    return engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::EaseBackOut::create(engine::ScaleTo::create(duration, to)));
}

// Spawn runs the scale and the fade side by side, so the whole takes delay plus duration.
engine::Action* DialogMotion::growFade(double delay, double duration) {
    return engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Spawn::create(engine::EaseBackOut::create(engine::ScaleTo::create(duration, 1.0f)),
                              engine::FadeIn::create(duration)));
}

void DialogMotion::runGrowFade(engine::Node* node, double delay, double duration) {
    if (node == nullptr) return;
    node->setScale(GROW_FROM);
    node->setOpacity(0);
    node->runAction(growFade(delay, duration));
}

void DialogMotion::runTitleDrop(engine::Node* node, double delay, double moveTime, float height,
                                float distance) {
    if (node == nullptr) return;
    node->setVisible(false);
    // The move is relative, so the node must be placed above its resting point: the settings title
    // starts at frame y 630 and drops 150 to 480. The jump has no displacement and ends where it
    // began.
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Show::create(),
        engine::EaseSineIn::create(engine::MoveBy::create(moveTime, {0.0f, -distance})),
        engine::JumpBy::create(TITLE_JUMP_TIME, {0.0f, 0.0f}, height, 1)));
}

void DialogMotion::runPop(engine::Node* node, double delay, double duration, float to) {
    if (node == nullptr) return;
    // Set at once, so the node stays invisible through the delay.
    node->setScale(0.0f);
    node->runAction(pop(delay, duration, to));
}

void DialogMotion::runFadeIn(engine::Node* node, double duration) {
    if (node == nullptr) return;
    node->setOpacity(0);
    node->runAction(engine::FadeIn::create(duration));
}

void DialogMotion::runPanelOpen(engine::Node* node, float to) {
    if (node == nullptr) return;
    node->setScale(0.0f);
    node->runAction(engine::EaseSineOut::create(engine::ScaleTo::create(QUICK, to)));
}

engine::Action* DialogMotion::spring(double delay, double duration) {
    return engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::EaseElasticOut::create(engine::ScaleTo::create(duration, 1.0f), ELASTIC_PERIOD));
}
