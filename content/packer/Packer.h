// Places rectangular pictures on one page: the shared layout step of the texture packs and
// the skeleton atlases.
#pragma once

#include <string>
#include <vector>

namespace content {

struct PackItem {
    std::string name;
    int width = 0;
    int height = 0;
    int x = 0;  // filled in by packItems, top-left corner in the page
    int y = 0;
};

struct PageSize {
    int width = 0;
    int height = 0;
};

inline constexpr int MAX_PAGE_SIDE = 4096;
inline constexpr int ITEM_PADDING = 2;  // transparent gap so filtering never bleeds neighbours

// Lays the items out in rows (tallest first) on the smallest page found among power-of-two
// widths. Returns a page of width 0 when the items cannot fit in MAX_PAGE_SIDE squared.
PageSize packItems(std::vector<PackItem>& items);

}  // namespace content
