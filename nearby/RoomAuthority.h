#pragma once
// The room master's authority over the game: its board takes exactly one move a turn (the
// mover's first legal one; later and illegal ones are dropped and logged) and is sent on once;
// it announces each turn with the digest of its board, so that a device whose board differs
// finds out within the turn and asks for the room master's; and it keeps the pause within its
// limits (PauseGuard). Everything here works on CustomVar::w_room.
#include <cstdint>
#include <string>

namespace RoomAuthority {

// The game starts on this device: on the room master, the room's board from the roster (every
// seat in the room plays) and the reports counted from the first turn's start.
void startGame();

// The mover `seat` asks to move `pawn` to `hole`. True when the room's board took it (it is then
// played there); false with the reason in `why`.
bool takeMove(int32_t seat, int32_t pawn, int32_t hole, std::string& why);

// The room master announces that `seat` moves next: the board's next turn, every device's reports
// counted afresh, 510:{seat}; and 550:{turn}:{seat}:{digest}; to every client.
void announceTurn(int32_t seat);

// Seat asks to pause (true) or resume: true when the room's pause changed (w_paused is then set;
// the caller sends the news on).
bool askPause(int32_t seat, bool pause, std::string& why);

// Once in a while on the room master: a pause held too long ends (503:0; to every client).
void tick(double now);

// The message that carries the room master's digest, and the one with its whole board.
std::string digestMessage();
std::string boardMessage();

// The game's clock, in seconds.
double now();

}  // namespace RoomAuthority
