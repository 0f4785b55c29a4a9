#pragma once
// Where each hole is drawn: positions in the 1366-unit-wide design frame, by row.
#include <array>

#include "board/BoardGeometry.h"

// A position in design units.
struct TilePos {
    float x;
    float y;
};

namespace board {

// Hole positions by row: the x of each hole left to right, and the row's y. A few holes near
// the middle of the long rows sit slightly higher; they are listed as exceptions.
struct RowPositions {
    std::array<float, 13> x;
    float y;
};

constexpr std::array<RowPositions, board::ROW_COUNT> ROW_POSITIONS = {{
    {{682}, 721},
    {{658, 706}, 679},
    {{634, 683, 730}, 637},
    {{610, 659, 707, 754}, 596},
    {{392, 440, 489, 537, 584, 634, 683, 730, 780, 828, 877, 926, 974}, 551},
    {{416, 464, 513, 560, 608, 658, 706, 756, 804, 853, 902, 949}, 509},
    {{440, 489, 536, 585, 632, 682, 732, 781, 828, 876, 925}, 468},
    {{465, 512, 561, 609, 656, 708, 757, 805, 852, 902}, 426},
    {{489, 537, 584, 634, 683, 730, 780, 828, 877}, 383},
    {{465, 512, 561, 609, 656, 708, 757, 805, 852, 902}, 341},
    {{440, 489, 536, 585, 632, 682, 732, 781, 828, 876, 925}, 299},
    {{416, 464, 513, 560, 608, 658, 706, 756, 804, 853, 902, 949}, 258},
    {{392, 440, 489, 537, 584, 634, 683, 730, 780, 828, 877, 926, 974}, 216},
    {{610, 659, 707, 754}, 175},
    {{634, 683, 730}, 133},
    {{658, 706}, 91},
    {{682}, 50},
}};

struct YException {
    int hole;
    float y;
};

constexpr YException Y_EXCEPTIONS[] = {
    {15, 553}, {16, 553}, {17, 553}, {28, 511},  {29, 511},  {40, 469},
    {80, 301}, {91, 259}, {92, 259}, {103, 218}, {104, 218}, {105, 218},
};

constexpr std::array<TilePos, board::HOLE_COUNT> makeHolePositions() {
    std::array<TilePos, board::HOLE_COUNT> positions{};
    for (int r = 0; r < board::ROW_COUNT; ++r)
        for (int k = 0; k < board::ROW_WIDTH[r]; ++k)
            positions[board::ROW_START[r] + k] = {ROW_POSITIONS[r].x[k], ROW_POSITIONS[r].y};
    for (const YException& e : Y_EXCEPTIONS) positions[e.hole].y = e.y;
    return positions;
}

}  // namespace board
