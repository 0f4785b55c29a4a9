#pragma once
// Every screen lays itself out in a 1024 x 768 frame centred in the visible area. A frame
// position becomes a screen position by one of three rules: centred elements move with the
// frame, elements on the right edge move twice as far (they hug the screen's right side), and
// elements on the left edge stay where they are.
#include "app/GlobalVar.h"
#include "engine/Geometry.h"

class LayoutFrame {
  public:
    LayoutFrame() = delete;

    static engine::Vec2 centred(float x, float y) {
        return {x + GlobalVar::relativeSize.x, y + GlobalVar::relativeSize.y};
    }
    static engine::Vec2 rightEdge(float x, float y) {
        return {x + 2.0f * GlobalVar::relativeSize.x, y};
    }
    static engine::Vec2 leftEdge(float x, float y) { return {x, y}; }
};
