#pragma once
// The star board as the screens draw it: behind each star point a base in the point's colour,
// the 121 holes with their destination markers, and where the name of the seat playing from a
// point stands. The two play scenes draw the whole board; the player selection scene shows the
// point bases as its seat buttons and the waiting room its seats at the same places.
//
// Positions follow the layout frame (GlobalVar::relativeSize): the point bases are centred
// elements; the holes come from NuviTile::tPos, measured in the 1366-wide design frame, shifted
// by rx - 171 in x and used unchanged in y.
#include <array>

#include "board/NuviTile.h"
#include "engine/Color.h"
#include "engine/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Where a star point's base stands (frame position, centred), how far it is turned (degrees
// clockwise) and its tint, which identifies the point (the rank numbers are outlined in it).
struct PointBaseLook {
    float x;
    float y;
    float rotation;
    engine::Color3B tint;
};

inline constexpr std::array<PointBaseLook, 6> POINT_BASES = {{
    {512, 663, 0, {255, 153, 204}},   // 0 top
    {754, 523, 60, {255, 45, 0}},     // 1 upper right
    {753, 244, 120, {158, 75, 44}},   // 2 lower right
    {512, 106, 180, {68, 180, 255}},  // 3 bottom
    {270, 243, 240, {75, 187, 5}},    // 4 lower left
    {269, 524, 300, {255, 206, 0}},   // 5 upper left
}};

// Where the name of the seat playing from each star point stands (frame positions, centred):
// beside the point, clear of the board.
inline constexpr std::array<engine::Vec2, 6> POINT_NAME_POSITIONS = {{
    {412, 742},  // 0 top
    {757, 607},  // 1 upper right
    {757, 159},  // 2 lower right
    {622, 33},   // 3 bottom
    {271, 159},  // 4 lower left
    {271, 607},  // 5 upper left
}};

// The base of one star point: "MonsterBase.png" tinted, with "MonsterBaseFG.png" untinted over
// its centre; placed and turned. nullptr when a picture is missing.
engine::Sprite* createPointBase(int point);

// Where hole `hole` is drawn on the screen layer.
engine::Vec2 holeScreenPosition(int hole);

// Makes the 121 holes: each record gets its idx, its position, the hole picture (added to
// `layer`) and its red destination marker (a hidden child of the picture); then the neighbours
// are linked. False when a picture is missing.
bool buildHoles(engine::Node* layer, std::array<NuviTile, NuviTile::jmlTile>& tiles,
                std::array<NuviTile*, NuviTile::jmlTile>& tileList);
