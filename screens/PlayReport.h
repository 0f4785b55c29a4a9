#pragma once
// A play scene's state as text, so that the boards of several devices (or runs) can be
// compared exactly:
//
//   board <121 characters>    hole order; '.' empty, else the start point (0-5) of the pawn's
//                             seat — the form halma-cli reads, where a seat is named by its point
//   turn <seat>               the seat to move
//   seat <k> point <c> type <t> moves <m> hops <h> home <a>     one line per seat in the game
//   rank <r> seat <k> moves <m> hops <h>                       the result's rows, best first,
//                                                               once the result is shown
#include <string>

class PlayScene;

std::string playReport(const PlayScene& scene);
