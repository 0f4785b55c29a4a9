#pragma once
// The numbering of the 121-hole star: 17 rows from the top, holes numbered row by row and from
// left to right within a row. Each hole also has a doubled column (0..24, centre 12) so that the
// six directions are fixed (row, column) steps. Everything here is constexpr so that the
// neighbour table and the rules' jump tables can be derived at compile time.
#include <array>

namespace board {

constexpr int ROW_COUNT = 17;
constexpr int HOLE_COUNT = 121;
constexpr int CENTRE_HOLE = 60;

// Holes per row, top to bottom.
constexpr std::array<int, ROW_COUNT> ROW_WIDTH = {1,  2,  3,  4,  13, 12, 11, 10, 9,
                                                  10, 11, 12, 13, 4,  3,  2,  1};

// Row and column step of each direction, in the order of NEIGHBOUR (clockwise from upper left).
constexpr std::array<int, 6> ROW_STEP = {-1, -1, 0, 1, 1, 0};
constexpr std::array<int, 6> COLUMN_STEP = {-1, 1, 2, 1, -1, -2};

// First hole number of each row.
constexpr std::array<int, ROW_COUNT> rowStarts() {
    std::array<int, ROW_COUNT> starts{};
    int next = 0;
    for (int r = 0; r < ROW_COUNT; ++r) {
        starts[r] = next;
        next += ROW_WIDTH[r];
    }
    return starts;
}
constexpr std::array<int, ROW_COUNT> ROW_START = rowStarts();

constexpr int rowOf(int hole) {
    int r = 0;
    while (r + 1 < ROW_COUNT && ROW_START[r + 1] <= hole) ++r;
    return r;
}

// Doubled column: the k-th hole of a row of w holes sits at 12 - (w - 1) + 2k.
constexpr int columnOf(int hole) {
    const int r = rowOf(hole);
    return 12 - (ROW_WIDTH[r] - 1) + 2 * (hole - ROW_START[r]);
}

// The hole at (row, column), or -1 when no hole has that row and column.
constexpr int holeAt(int row, int column) {
    if (row < 0 || row >= ROW_COUNT) return -1;
    const int first = 12 - (ROW_WIDTH[row] - 1);
    const int offset = column - first;
    if (offset < 0 || offset % 2 != 0 || offset / 2 >= ROW_WIDTH[row]) return -1;
    return ROW_START[row] + offset / 2;
}

// The hole one step from hole in direction d, or -1 where the step leaves the board.
constexpr int stepFrom(int hole, int d) {
    return holeAt(rowOf(hole) + ROW_STEP[d], columnOf(hole) + COLUMN_STEP[d]);
}

}  // namespace board
