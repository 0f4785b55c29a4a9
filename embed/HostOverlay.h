#pragma once
// The host's own notices and buttons drawn over the game: its toasts, its "Log out" button.
//
// The host describes each item in design units (where it sits, how big, its colours and text)
// and this draws them after the scene in every frame, in their order, as rounded boxes with the
// text centred in them. Being part of the frame, a change of the items is part of the frame's
// damage like any change of the scene. A touch that begins inside an item that takes touches
// (the last drawn first) is the host's: it goes to the host's function instead of the game,
// and the game sees nothing of that finger until it lifts.
//
// The labels are kept between frames and made again only when an item's text, size or wrap
// changes, so that a host may hand over the same items every frame.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Director.h"
#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/RefPtr.h"

namespace embed {

class HostOverlay : public engine::Director::Overlay {
  public:
    enum class Anchor {
        CENTRE,  // (x, y) is the box's centre, from the visible area's centre
        BOTTOM,  // (x, y) is the middle of the box's bottom edge, from that of the visible area
    };
    struct Item {
        int32_t id = 0;
        std::string text;
        Anchor anchor = Anchor::CENTRE;
        engine::Vec2 offset;  // design units, y up
        engine::Size size;    // 0 in a side: the text's size plus the padding on both sides
        float padding = 0;
        float wrap = 0;  // text wider than this share of the visible width wraps; 0: one line
        float fontSize = 0;
        float cornerRadius = 0;
        engine::Color4B fill;
        engine::Color4B ink;
        bool takesTouch = false;
    };
    // Told which item a touch began on.
    using Touched = std::function<void(int32_t id)>;

    // The font every item's text is set in.
    static constexpr const char* FONT = "fonts/comicbd.ttf";

    // Draws over the director's scene and hears its touches first, until the director is reset.
    void install(engine::Director& director);
    // Replaces the items (none: nothing is drawn and every touch reaches the game).
    void set(std::vector<Item> items, Touched touched);
    std::size_t size() const { return shown_.size(); }

    void draw(engine::Renderer& renderer, const engine::Size& visibleSize) override;
    // True when the touch is the host's.
    bool touchBegan(const engine::Vec2& location);

  private:
    struct Shown {
        Item item;
        engine::RefPtr<engine::Label> label;
        // What the label was made for.
        float labelWrapWidth = 0;
        bool labelMade = false;
    };
    // Makes the item's label if it is missing or stale; null when there is no text to draw.
    engine::Label* labelOf(Shown& shown, const engine::Size& visibleSize);
    // The item's box in design units.
    engine::Rect boxOf(Shown& shown, const engine::Size& visibleSize);

    engine::Director* director_ = nullptr;
    std::vector<Shown> shown_;
    Touched touched_;
};

}  // namespace embed
