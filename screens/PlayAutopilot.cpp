#include "screens/PlayAutopilot.h"

#include <array>
#include <utility>

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "screens/PlayScene.h"

namespace {

// A point of `node`'s bounding box (fractions of its size from the bottom-left) in world space.
engine::Vec2 worldPointOf(const engine::Node& node, float fx, float fy) {
    const engine::Rect box = node.getBoundingBox();
    const engine::Vec2 local{box.getMinX() + box.size.width * fx,
                             box.getMinY() + box.size.height * fy};
    const engine::Node* parent = node.getParent();
    return parent != nullptr ? parent->convertToWorldSpace(local) : local;
}

// Whether a touch at world point lands in node's box as the play scene tests it.
bool hits(const engine::Node& node, const engine::Vec2& world) {
    const engine::Node* parent = node.getParent();
    const engine::Vec2 local = parent != nullptr ? parent->convertToNodeSpace(world) : world;
    return node.getBoundingBox().containsPoint(local);
}

}  // namespace

PlayAutopilot::PlayAutopilot(TapFunction tap, DrawFunction draw)
    : tap_(std::move(tap)), draw_(std::move(draw)) {}

std::optional<engine::Vec2> PlayAutopilot::pawnTapPoint(const PlayScene& scene, int pawn) {
    if (pawn < 0 || pawn >= PlayScene::PAWN_COUNT) return std::nullopt;
    const engine::SkeletonAnimation* node = scene.getSeat(scene.getCurrentSeat()).pawns[pawn];
    if (node == nullptr) return std::nullopt;
    return worldPointOf(*node, 0.5f, 0.5f);
}

std::optional<engine::Vec2> PlayAutopilot::holeTapPoint(const PlayScene& scene, int hole) {
    if (hole < 0 || hole >= NuviTile::jmlTile) return std::nullopt;
    const engine::Sprite* base = scene.getTile(hole).getBase();
    if (base == nullptr) return std::nullopt;
    const auto& pawns = scene.getSeat(scene.getCurrentSeat()).pawns;
    // The middle first, then towards the corners: a neighbouring pawn's box may reach over the
    // middle of a small hole.
    static constexpr std::array<std::pair<float, float>, 9> FRACTIONS{{{0.5f, 0.5f},
                                                                       {0.3f, 0.5f},
                                                                       {0.7f, 0.5f},
                                                                       {0.5f, 0.3f},
                                                                       {0.5f, 0.7f},
                                                                       {0.2f, 0.2f},
                                                                       {0.8f, 0.2f},
                                                                       {0.2f, 0.8f},
                                                                       {0.8f, 0.8f}}};
    for (const auto& [fx, fy] : FRACTIONS) {
        const engine::Vec2 point = worldPointOf(*base, fx, fy);
        bool onPawn = false;
        for (const engine::SkeletonAnimation* pawn : pawns) {
            if (pawn != nullptr && hits(*pawn, point)) onPawn = true;
        }
        if (!onPawn) return point;
    }
    return std::nullopt;
}

void PlayAutopilot::reset() {
    step_ = Step::IDLE;
    waited_ = 0.0;
    scene_ = nullptr;
    seat_ = -1;
}

void PlayAutopilot::frame(double dt, engine::Node* screen) {
    auto* scene = dynamic_cast<PlayScene*>(screen);
    if (scene == nullptr || !scene->awaitsTouchMove()) {
        // Nothing to play, or the move was taken (the scene froze for it).
        if (step_ != Step::IDLE && (scene != scene_ || scene == nullptr || scene->isFrozen()))
            reset();
        return;
    }
    if (scene != scene_ || scene->getCurrentSeat() != seat_) {
        reset();
        scene_ = scene;
        seat_ = scene->getCurrentSeat();
    }
    waited_ += dt;
    if (waited_ < THINK_TIME) return;
    waited_ = 0.0;

    switch (step_) {
        case Step::IDLE: {
            const std::optional<rules::AiEntry> move = scene->computerChoice(draw_);
            if (!move) {
                // A person in this spot could not move either; the scene has no pass button,
                // so the seat waits as it would for a person.
                engine::log("autoplay: seat %d has no legal move", seat_);
                return;
            }
            const std::optional<engine::Vec2> point = pawnTapPoint(*scene, move->pawn);
            if (!point) return;
            move_ = *move;
            // A tap on the selected pawn would take its marks away: select afresh.
            if (scene->getSelectedPawn() != move_.pawn) tap_(*point);
            step_ = Step::PAWN_TAPPED;
            return;
        }
        case Step::PAWN_TAPPED: {
            if (scene->getSelectedPawn() != move_.pawn) {
                engine::log("autoplay: seat %d: the tap on pawn %d did not select it", seat_,
                            move_.pawn);
                step_ = Step::IDLE;
                return;
            }
            if (const std::optional<engine::Vec2> point = holeTapPoint(*scene, move_.hole)) {
                tap_(*point);
            } else {
                engine::log("autoplay: seat %d: hole %d cannot be reached by a tap", seat_,
                            move_.hole);
            }
            step_ = Step::IDLE;
            return;
        }
    }
}
