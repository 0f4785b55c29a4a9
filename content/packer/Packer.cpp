/*
 * Tries power-of-two page widths from 64 up with a trial shelf layout and keeps the one that uses
 * the least area. Each trial overwrites the item positions, so the layout runs once more at the
 * chosen width before the page size is returned.
 */
#include "content/packer/Packer.h"

#include <algorithm>
#include <numeric>

namespace content {
namespace {

// Shelf layout for one page width; returns the used height, or -1 when an item is too wide.
int layoutRows(std::vector<PackItem>& items, const std::vector<size_t>& order, int pageWidth) {
    int x = 0, y = 0, rowHeight = 0;
    for (size_t i : order) {
        PackItem& item = items[i];
        int w = item.width + ITEM_PADDING;
        if (w > pageWidth) return -1;
        // An exact fit stays in the row: on a 64-wide page two 30-wide items take 32 each and fill
        // it, and a third starts the next row.
        if (x + w > pageWidth) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        item.x = x;
        item.y = y;
        x += w;
        rowHeight = std::max(rowHeight, item.height + ITEM_PADDING);
    }
    return y + rowHeight;
}

}  // namespace

PageSize packItems(std::vector<PackItem>& items) {
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, so the caller's items keep their order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (items[a].height != items[b].height) return items[a].height > items[b].height;
        return items[a].width > items[b].width;
    });
    long long bestArea = -1;
    int bestWidth = 0;
    for (int width = 64; width <= MAX_PAGE_SIDE; width *= 2) {
        int height = layoutRows(items, order, width);
        if (height < 0 || height > MAX_PAGE_SIDE) continue;
        long long area = static_cast<long long>(width) * height;
        if (bestArea < 0 || area < bestArea) {
            bestArea = area;
            bestWidth = width;
        }
    }
    if (bestArea < 0) return {};
    int height = layoutRows(items, order, bestWidth);
    // Rounds up to a multiple of 4: 65 becomes 68, and an empty list gets a 64 by 4 page.
    height = std::max(4, (height + 3) / 4 * 4);
    return {bestWidth, height};
}

}  // namespace content
