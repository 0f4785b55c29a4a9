/*
 * Keeps a clipped column of room rows that can be dragged, springs back to a resting place and
 * lets one row be selected by touch. build() has to come before add(), which hangs its rows on the
 * clip made there. Ids, names and row sprites lie in three vectors under one index, so the index
 * from selected() leads to the room through idAt(). The selection has no field of its own: it is
 * the white tint that selectAt() gives a row. During a drag the caller shifts the rows with
 * moveBy(), and springBack() then corrects their position.
 */
#include "screens/RoomList.h"

#include "app/GlobalVar.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "frame/BreloRes.h"
#include "screens/FitText.h"

namespace {

constexpr const char* ROW_PICTURE = "DialogJoinRoom/PanelJoinList.png";
constexpr const char* ROW_FONT = "fonts/comicbd.ttf";
constexpr float ROW_FONT_SIZE = 20.0f;
// The rows' own tint, and the label's while its row is selected.
constexpr engine::Color3B ROW_TINT{101, 42, 28};
constexpr engine::Color3B WHITE{255, 255, 255};
// The first row's centre above the list panel's centre.
constexpr float FIRST_ROW_RISE = 95.0f;
// The panel's top band (the search box) is not part of the list area.
constexpr float MASK_HEIGHT_LESS = 75.0f;
// With the height cut by 75 and the bottom raised by 5, the mask leaves out 5 units at the panel's
// bottom and 70 at its top.
constexpr float MASK_RISE = 5.0f;
// Room text keeps this far from the row's ends.
constexpr float ROW_TEXT_MARGIN = 16.0f;
constexpr double SPRING_TIME = 0.2;
constexpr double SELECT_TIME = 0.15;

// This exact match is the test for a selected row, so ROW_TINT must never be pure white.
bool isWhite(const engine::Color3B& c) {
    return c.r == 255 && c.g == 255 && c.b == 255;
}

}  // namespace

void RoomList::build(engine::Node* screen, engine::Node* listPanel) {
    const engine::Size panel = listPanel->getContentSize();
    listCentre_ = listPanel->getPosition();
    mask_ = engine::LayerColor::create({0, 100, 200, 255}, panel.width,
                                       panel.height - MASK_HEIGHT_LESS);
    // A colour layer is placed by its lower left corner, hence the half sizes. springBack() relies
    // on this when it takes the mask's y as the bottom edge.
    mask_->setPosition(listCentre_.x - panel.width / 2,
                       listCentre_.y - panel.height / 2 + MASK_RISE);
    mask_->setTag(TAG_IDLE);
    // Behind the background: it only shapes the clip.
    screen->addChild(mask_, -1000);
    clip_ = engine::ClippingNode::create(mask_);
    screen->addChild(clip_);
}

void RoomList::add(const std::string& roomId, const std::string& roomName) {
    engine::log("new room: %s | %s", roomId.c_str(), roomName.c_str());
    ids_.push_back(roomId);
    names_.push_back(roomName);
    const int k = static_cast<int>(ids_.size());
    engine::Sprite* row = BreloRes::createSprite(ROW_PICTURE);
    // Id and name are already stored, so a missing picture still gets an empty sprite; skipping
    // the row would shift every later index.
    if (row == nullptr) row = engine::Sprite::create();
    // The offset in whole units, as the rows have always been placed.
    const int offset = static_cast<int>(FIRST_ROW_RISE) - (k - 1) * static_cast<int>(ROW_SPACING);
    row->setPosition(listCentre_.x, listCentre_.y + static_cast<float>(offset));
    row->setColor(ROW_TINT);
    const std::string text = fitText(roomName, ROW_FONT, ROW_FONT_SIZE,
                                     row->getContentSize().width - 2 * ROW_TEXT_MARGIN);
    // Built from the cut text, so two rooms can share a row name; names_ keeps the full one.
    row->setName(ROW_NAME_PREFIX + text);
    if (engine::Label* label = engine::Label::createWithTTF(text, ROW_FONT, ROW_FONT_SIZE, {},
                                                            engine::TextHAlignment::CENTER,
                                                            engine::TextVAlignment::CENTER)) {
        label->setTextColor({255, 255, 255, 255});
        label->setName(ROW_LABEL);
        GlobalVar::addChildFromParent(label, row);
    }
    clip_->addChild(row);
    rows_.push_back(row);
}

void RoomList::clear() {
    // The rows are children of clip_ and rows_ merely points to them, so the pointers are dropped
    // right after the detaching. Mask and clip stay, and add() can be called again at once.
    for (engine::Sprite* row : rows_) row->removeFromParent();
    rows_.clear();
    ids_.clear();
    names_.clear();
}

engine::Sprite* RoomList::rowAt(std::size_t index) const {
    return index < rows_.size() ? rows_[index] : nullptr;
}

std::string RoomList::idAt(std::size_t index) const {
    return index < ids_.size() ? ids_[index] : std::string();
}

std::string RoomList::nameAt(std::size_t index) const {
    return index < names_.size() ? names_[index] : std::string();
}

int RoomList::selected() const {
    for (std::size_t i = 0; i < rows_.size() && i < ids_.size(); ++i) {
        if (isWhite(rows_[i]->getColor())) return static_cast<int>(i);
    }
    return -1;
}

bool RoomList::selectAt(const engine::Vec2& point) {
    setDragging(false);
    // Rows scrolled out of the mask are hidden but keep their boxes, so without this test an
    // unseen row could be chosen.
    if (!maskContains(point)) return false;
    engine::Sprite* chosen = nullptr;
    for (engine::Sprite* row : rows_) {
        if (row->getBoundingBox().containsPoint(point)) {
            chosen = row;
            break;
        }
    }
    // A touch that meets no row leaves the earlier selection standing.
    if (chosen == nullptr) return false;
    // Resetting all rows first keeps at most one of them white, which selected() depends on.
    for (engine::Sprite* row : rows_) {
        row->setScale(1.0f);
        row->setColor(ROW_TINT);
        if (engine::Node* label = row->getChildByName(ROW_LABEL)) label->setColor(WHITE);
    }
    // Springs from 0.9 to 1.1 and stays enlarged until the next selection sets it back to 1.
    chosen->setScale(0.9f);
    chosen->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(SELECT_TIME, 1.1f)));
    chosen->setColor(WHITE);
    if (engine::Node* label = chosen->getChildByName(ROW_LABEL)) label->setColor(ROW_TINT);
    return true;
}

bool RoomList::maskContains(const engine::Vec2& point) const {
    return mask_ != nullptr && mask_->getBoundingBox().containsPoint(point);
}

bool RoomList::dragging() const {
    return mask_ != nullptr && mask_->getTag() == TAG_DRAGGING;
}

void RoomList::setDragging(bool dragging) {
    if (mask_ != nullptr) mask_->setTag(dragging ? TAG_DRAGGING : TAG_IDLE);
}

// The first row can speak for all in a spring back, since they move together. It also counts as
// busy during the short scaling after it was selected itself.
bool RoomList::firstRowBusy() const {
    return !rows_.empty() && rows_.front()->getNumberOfRunningActions() > 0;
}

// Sets no limit; rows dragged too far are brought back by springBack().
void RoomList::moveBy(float dy) {
    for (engine::Sprite* row : rows_) row->setPositionY(row->getPositionY() + dy);
}

void RoomList::springBack() {
    if (rows_.empty() || mask_ == nullptr) return;
    const float bottom = mask_->getPositionY();
    const float top = bottom + mask_->getContentSize().height;
    const float first = rows_.front()->getPositionY();
    const float last = rows_.back()->getPositionY();
    float dy = 0.0f;
    // The top is tested first, so a list too short to fill the mask rests there. With top 400 and
    // the first row at 340, dy is 400 - 37.5 - 340 = 22.5.
    if (top > first) {
        dy = top - 0.75f * ROW_SPACING - first;
    } else if (last > bottom) {
        // Reached when the first row is at or above the top edge. With bottom 100 and the last row
        // at 150, dy is 100 + 37.5 - 150 = -12.5. If the last row is not above the bottom either,
        // the rows span the mask and stay where they are.
        dy = bottom + 0.75f * ROW_SPACING - last;
    } else {
        return;
    }
    for (engine::Sprite* row : rows_) {
        row->runAction(engine::MoveBy::create(SPRING_TIME, {0.0f, dy}));
    }
}
