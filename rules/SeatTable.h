#pragma once
// Which star point each seat plays from. A seat starts on the ten holes of its point, plays
// towards the opposite point (targetPointOf, rules/Zones.h) and is drawn as the character of its
// point. Offline seat k sits on point k; an online room seats its players in joining order on
// points 0, 2, 4, 1, 3, 5, so that two players face each other across the board at a quarter turn
// (points 0 and 2) and three players share it evenly (0, 2, 4).
#include <array>

#include "rules/Zones.h"

namespace rules {

using SeatTable = std::array<int, 6>;

inline constexpr SeatTable OFFLINE_SEAT_TABLE = {0, 1, 2, 3, 4, 5};
inline constexpr SeatTable ONLINE_SEAT_TABLE = {0, 2, 4, 1, 3, 5};

}  // namespace rules
