#include "desktop/window/WindowTiling.h"

#include <algorithm>

namespace desktop {

TileRect tileWindow(const TileRect& screen, int width, int height, int index, int count) {
    const int cellWidth = width + TILE_FRAME_WIDTH;
    const int cellHeight = height + TILE_FRAME_HEIGHT;
    const int columns = std::max(screen.width / cellWidth, 1);
    const int rows = std::max(screen.height / cellHeight, 1);
    TileRect place{0, 0, width, height};
    if (columns * rows >= count && screen.width >= cellWidth && screen.height >= cellHeight) {
        // Side by side: the grid is centred on the screen, filled row by row.
        const int usedColumns = std::min(columns, count);
        const int usedRows = (count + usedColumns - 1) / usedColumns;
        const int left = screen.x + (screen.width - usedColumns * cellWidth) / 2;
        const int top = screen.y + (screen.height - usedRows * cellHeight) / 2;
        place.x = left + (index % usedColumns) * cellWidth;
        place.y = top + (index / usedColumns) * cellHeight;
        return place;
    }
    // A cascade from the top-left corner; when it would run off the screen it starts again at
    // the top, half a step further right.
    const int roomX = std::max(screen.width - cellWidth, 0) / TILE_CASCADE_STEP + 1;
    const int roomY = std::max(screen.height - cellHeight, 0) / TILE_CASCADE_STEP + 1;
    const int steps = std::min(roomX, roomY);
    const int step = index % steps, round = index / steps;
    const int rightmost = screen.x + std::max(screen.width - cellWidth, 0);
    place.x =
        std::min(screen.x + step * TILE_CASCADE_STEP + round * TILE_CASCADE_STEP / 2, rightmost);
    place.y = screen.y + step * TILE_CASCADE_STEP;
    return place;
}

}  // namespace desktop
