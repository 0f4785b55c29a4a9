#include "embed/HostOverlay.h"

#include <utility>

#include "engine/RoundedBox.h"

namespace embed {

void HostOverlay::install(engine::Director& director) {
    director_ = &director;
    // The director and the touch filter both hold `this`, so the overlay must neither move nor go
    // away while they can still call it.
    director.setOverlay(this);
    director.getEventDispatcher().setTouchFilter(
        [this](const engine::Vec2& location) { return touchBegan(location); });
}

void HostOverlay::set(std::vector<Item> items, Touched touched) {
    std::vector<Shown> shown;
    shown.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        Shown next{std::move(items[i]), nullptr, 0, false};
        // The same text in the same place keeps its label: a host that sends the same items
        // every frame costs no new text.
        if (i < shown_.size()) {
            // Items are matched by position, not by id: one inserted at the front shifts the rest,
            // and labels with other text are made again. Only what shapes the label is compared,
            // so an item may move or change its fill and keep it.
            const Item& was = shown_[i].item;
            if (was.text == next.item.text && was.fontSize == next.item.fontSize &&
                was.wrap == next.item.wrap && was.ink == next.item.ink) {
                next.label = shown_[i].label;
                next.labelWrapWidth = shown_[i].labelWrapWidth;
                next.labelMade = shown_[i].labelMade;
            }
        }
        shown.push_back(std::move(next));
    }
    shown_ = std::move(shown);
    touched_ = std::move(touched);
}

engine::Label* HostOverlay::labelOf(Shown& shown, const engine::Size& visibleSize) {
    const Item& item = shown.item;
    const float wrapWidth = item.wrap > 0 ? visibleSize.width * item.wrap : 0;
    // Tests labelMade and not the pointer, so an item with no text or no font is not tried again
    // in every frame.
    if (shown.labelMade && shown.labelWrapWidth == wrapWidth) return shown.label.get();
    shown.labelMade = true;
    shown.labelWrapWidth = wrapWidth;
    shown.label = nullptr;
    if (item.text.empty() || item.fontSize <= 0) return nullptr;
    engine::RefPtr<engine::Label> label =
        engine::Label::createWithTTF(item.text, FONT, item.fontSize);
    if (!label) return nullptr;  // the font is missing; the log says so
    label->setTextColor(item.ink);
    // One line when it fits in the share of the width, else wrapped to it.
    if (wrapWidth > 0 && label->getContentSize().width > wrapWidth) {
        label->setDimensions(wrapWidth, 0.0f);
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    }
    shown.label = label;
    return shown.label.get();
}

engine::Rect HostOverlay::boxOf(Shown& shown, const engine::Size& visibleSize) {
    const Item& item = shown.item;
    engine::Size size = item.size;
    // A box with both sides given needs no label here. Otherwise a text 100 wide with padding 10
    // makes a box 120 wide.
    if (size.width <= 0 || size.height <= 0) {
        engine::Size text;
        if (engine::Label* label = labelOf(shown, visibleSize)) text = label->getContentSize();
        if (size.width <= 0) size.width = text.width + 2 * item.padding;
        if (size.height <= 0) size.height = text.height + 2 * item.padding;
    }
    // The left edge: with a visible width of 960, no offset and a box 200 wide, 480 - 100 = 380.
    const float x = visibleSize.width * 0.5f + item.offset.x - size.width * 0.5f;
    const float y = item.anchor == Anchor::CENTRE
                        ? visibleSize.height * 0.5f + item.offset.y - size.height * 0.5f
                        : item.offset.y;
    return {x, y, size.width, size.height};
}

void HostOverlay::draw(engine::Renderer& renderer, const engine::Size& visibleSize) {
    // What an item costs is bounded by the screen, whatever its size or text: only the part of
    // its box on the screen is filled, and its text is painted only inside the box and there
    // only where it is on the screen (engine::Label paints no more of a large label).
    const engine::Rect screen{0, 0, visibleSize.width, visibleSize.height};
    for (Shown& shown : shown_) {
        const engine::Rect box = boxOf(shown, visibleSize);
        if (!box.intersectsRect(screen)) continue;
        if (shown.item.fill.a > 0) {
            engine::fillRoundedRect(renderer, box, shown.item.cornerRadius, shown.item.fill,
                                    screen);
        }
        engine::Label* label = labelOf(shown, visibleSize);
        if (label == nullptr) continue;
        label->setPosition(
            {box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f});
        // Text larger than a box of fixed size stays inside it.
        const bool spills = label->getContentSize().width > box.size.width ||
                            label->getContentSize().height > box.size.height;
        if (spills) renderer.pushClipRect(box, engine::Transform::identity());
        label->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
        if (spills) renderer.popClip();
    }
}

bool HostOverlay::touchBegan(const engine::Vec2& location) {
    if (director_ == nullptr) return false;
    const engine::Size& visible = director_->getVisibleSize();
    // Backwards, so that where boxes overlap the one drawn on top gets the touch.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        if (!it->item.takesTouch || !boxOf(*it, visible).containsPoint(location)) continue;
        // A copy: the host's function may hand over new items, which replaces this one.
        const Touched touched = touched_;
        // Read before the host's function runs, since a set() from inside it would leave `it`
        // pointing at a replaced list.
        const int32_t id = it->item.id;
        if (touched) touched(id);
        return true;
    }
    return false;
}

}  // namespace embed
