#pragma once
// RoomList: the join view's list of the rooms a search found, one row per room in the order the
// host listed them, shown through a clipping mask over the list panel.
//
// Rows and room ids always have the same length, and every lookup by index is bounds-tested:
// names and ids come from other devices, and nothing they send may make the screen index past
// the list. A row shows its room's name on one line, cut to fit the row, with bytes that are not
// valid UTF-8 and control characters shown as '?'.
//
// The mask's tag doubles as the drag state (1 idle, 99 dragging). Six rows fit inside the mask;
// from seven on the rows follow a drag and spring back so that the first row rests
// 0.75 row spacings below the mask's top, or the last as far above its bottom.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class ClippingNode;
class LayerColor;
class Node;
class Sprite;
}  // namespace engine

class RoomList {
  public:
    static constexpr float ROW_SPACING = 50.0f;
    // Rows from which the list scrolls.
    static constexpr std::size_t SCROLL_ROWS = 7;
    static constexpr int TAG_IDLE = 1;
    static constexpr int TAG_DRAGGING = 99;
    // The label of each row; the join button reads the selected row's room through it.
    static constexpr const char* ROW_LABEL = "room";
    // Every row is named this prefix followed by its (shown) room name, for scripts.
    static constexpr const char* ROW_NAME_PREFIX = "room-";

    // Puts the mask (hidden behind the screen's background) and the clip on `screen`, sized from
    // the list panel's picture: the panel less its top band, where the search box sits.
    void build(engine::Node* screen, engine::Node* listPanel);

    // Appends a row for that room; its centre lies 95 above the list panel's centre less one
    // row spacing per earlier row.
    void add(const std::string& roomId, const std::string& roomName);
    // Removes every row.
    void clear();
    std::size_t size() const { return rows_.size(); }
    engine::Sprite* rowAt(std::size_t index) const;
    // Empty for an index outside the list.
    std::string idAt(std::size_t index) const;
    std::string nameAt(std::size_t index) const;

    // The first row tinted white (the selected one), or -1.
    int selected() const;
    // Selects the first row under `point` (screen coordinates) when the mask holds the point
    // too; answers whether a row was selected. The drag state becomes idle either way.
    bool selectAt(const engine::Vec2& point);

    // ---- Dragging ----
    bool maskContains(const engine::Vec2& point) const;
    bool dragging() const;
    void setDragging(bool dragging);
    // A row still coming in or springing back.
    bool firstRowBusy() const;
    bool scrolls() const { return rows_.size() >= SCROLL_ROWS; }
    void moveBy(float dy);
    void springBack();

    engine::LayerColor* mask() const { return mask_; }
    engine::ClippingNode* clip() const { return clip_; }

  private:
    engine::LayerColor* mask_ = nullptr;
    engine::ClippingNode* clip_ = nullptr;
    engine::Vec2 listCentre_;
    std::vector<engine::Sprite*> rows_;  // children of clip_
    std::vector<std::string> ids_;
    std::vector<std::string> names_;
};
