#pragma once
// The seats of a nearby room around the board picture, as the waiting room draws them and the
// online play scene labels them. Seat k shows roster entry k (CustomVar::w_Players[k]); seat 0
// is always the room master. Positions are frame positions (centred rule). The bases' points
// and tints differ slightly from the board's point bases: these are the waiting room's own.
#include <array>

#include "engine/Color.h"
#include "engine/Geometry.h"

struct RoomSeat {
    engine::Vec2 base;
    float baseRotation;  // degrees
    engine::Color3B baseTint;
    engine::Vec2 spinner;
    engine::Vec2 label;
    engine::Color3B labelTint;
    const char* character;  // skeleton file base
};

inline constexpr std::array<RoomSeat, 6> ROOM_SEATS = {{
    {{512, 663}, 0, {255, 153, 204}, {512, 638}, {412, 742}, {51, 153, 255}, "spine/Viri"},
    {{755, 243}, 120, {158, 75, 44}, {734, 254}, {757, 159}, {255, 204, 51}, "spine/Nana"},
    {{270, 243}, 240, {75, 187, 5}, {290, 254}, {271, 159}, {255, 51, 51}, "spine/Ruru"},
    {{754, 524}, 60, {255, 45, 0}, {733, 512}, {757, 607}, {102, 255, 0}, "spine/Kaka"},
    {{512, 103}, 180, {68, 180, 255}, {516, 132}, {622, 33}, {255, 204, 204}, "spine/Lala"},
    {{269, 524}, 300, {255, 206, 5}, {289, 512}, {271, 607}, {204, 102, 0}, "spine/Coco"},
}};

// A seat's character stands this far above its spinner before it drops onto the seat.
inline constexpr float ROOM_SEAT_DROP = 200.0f;
