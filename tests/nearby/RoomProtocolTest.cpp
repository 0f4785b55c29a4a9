// Whole games of 3 to 6 devices in one process, on a virtual clock, over a transport that delays,
// bursts and drops: every device runs the game's own message handling and room authority, and a
// small stand-in for the play scene that shows the room's events as the scene does (in order,
// once each, when their turn is open here), reports, asks for what it missed and takes the room
// master's board when its own differs. Every game must end with each honest device on the room
// master's board.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "nearby/RoomAuthority.h"
#include "nearby/RoomState.h"
#include "rules/ComputerGame.h"
#include "rules/ComputerPlayer.h"
#include "rules/SeatTable.h"
#include "rules/TurnLogic.h"
#include "tests/nearby/FaultyRoom.h"

namespace {

using C = CustomVar;

constexpr double TICK = 0.01;
// How long a stand-in waits before asking what it missed (the scene's miss interval).
constexpr double ASK_AFTER = 2.0;

// What one device's play scene would show and do.
struct Table {
    OnlineBoard shown;
    int32_t turn = 0;     // announcements shown
    int32_t played = -1;  // the last turn whose move was shown
    bool open = false;    // the turn is open here
    bool waitingNext = false;
    double since = 0.0;  // when it began to wait (asks are counted from here)
    bool over = false;
    bool endAnnounced = false;
    // A hostile device: on its own turns it first sends another legal move.
    bool sendsTwoMoves = false;
    std::mt19937 random{1};

    std::optional<std::pair<int, int>> chooseMove(int seat) {
        rules::HoleSet occupied;
        for (const OnlineBoard::Seat& s : shown.seats) {
            if (!s.onBoard) continue;
            for (int32_t hole : s.posPawn) occupied = occupied | rules::holeBit(hole);
        }
        rules::MoveSearch search;
        rules::Pawns pawns{};
        for (int l = 0; l < OnlineBoard::PAWN_COUNT; ++l) pawns[l] = shown.seats[seat].posPawn[l];
        const rules::RandomInt draw = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        const rules::AiEvaluation evaluation = rules::evaluatePawns(
            occupied, pawns, rules::ONLINE_SEAT_TABLE[seat], rules::DESIGN_WIDTH, search);
        std::optional<rules::AiEntry> move = rules::chooseMove(evaluation, draw);
        if (!move) move = rules::randomLegalMove(occupied, pawns, search, draw);
        if (!move) return std::nullopt;
        return std::make_pair(move->pawn, move->hole);
    }
};

class RoomProtocolTest : public NearbyTest {
  protected:
    // A room of `devices`, started: every device is seat k of the same roster.
    void startRoom(FaultyRoom& room) {
        for (size_t d = 0; d < room.size(); ++d) {
            room.on(d, [&] {
                C::w_roomMaster = d == 0;
                C::w_idxPlayer = static_cast<int32_t>(d);
                C::w_jmlBermain = static_cast<int32_t>(room.size());
                for (size_t k = 0; k < room.size(); ++k) {
                    C::w_Players[k].name = "P" + std::to_string(k);
                    C::w_Players[k].type = C::TYPE_HUMAN;
                    C::w_playerId[k] = d == 0 ? room.endpoint(k) : "SERVER";
                }
                C::w_isRoomStarted = true;
                NearbyVar::state = NearbyVar::STATE_PLAYING;
                RoomAuthority::startGame();
            });
            std::array<int32_t, OnlineBoard::SEAT_COUNT> types{};
            for (size_t k = 0; k < room.size(); ++k) types[k] = C::TYPE_HUMAN;
            tables_.emplace_back();
            tables_.back().shown = OnlineBoard::start(types);
            tables_.back().open = true;
            tables_.back().random.seed(static_cast<uint32_t>(d + 7));
        }
    }

    static void send(const std::string& text) { NearbyVar::jniSendMessage(text); }
    static void report(int32_t k, int32_t flag) {
        send(C::getIntMessage(C::CODE_STATE_DONE_LISTEN + k, flag));
    }

    // One device's frame.
    void frame(FaultyRoom& room, size_t d) {
        Table& t = tables_[d];
        const int32_t k = static_cast<int32_t>(d);
        room.on(d, [&] {
            const bool master = d == 0;
            C::w_room.events.drain([&](const RoomEvent& e) { return take(room, t, k, e); });
            if (t.over) return;
            if (master) {
                masterStep(t);
            } else if (t.waitingNext && room.now() - t.since >= ASK_AFTER) {
                report(k, 1);
                report(k, 0);
                t.since = room.now();
            } else if (t.open && t.shown.currentSeat != k && room.now() - t.since >= ASK_AFTER) {
                report(k, 0);
                t.since = room.now();
            }
            // The own seat's move.
            if (t.open && t.shown.currentSeat == k && t.played != t.turn) {
                std::optional<std::pair<int, int>> move = t.chooseMove(k);
                if (!move) return;
                if (t.sendsTwoMoves) {
                    // Another legal move first: the room takes it, not the one shown here.
                    std::optional<std::pair<int, int>> other = t.chooseMove(k);
                    for (int tries = 0; other && *other == *move && tries < 20; ++tries) {
                        other = t.chooseMove(k);
                    }
                    if (other) send(C::getMoveMessage(other->first, other->second));
                }
                std::string why;
                if (master && !RoomAuthority::takeMove(k, move->first, move->second, why)) return;
                t.shown.play(move->first, move->second);
                C::w_room.moveHeard = true;
                send(C::getMoveMessage(move->first, move->second));
                shownMove(t, k, room.now());
            }
        });
    }

    void shownMove(Table& t, int32_t k, double now) {
        t.played = t.turn;
        t.open = false;
        t.waitingNext = true;
        t.since = now;
        if (k != 0) report(k, 1);
    }

    // The room master: announces the next seat once every client has shown the move, and opens
    // the turn once every client has shown the change.
    void masterStep(Table& t) {
        const RoomState& r = C::w_room;
        auto all = [&](int32_t atLeast) {
            for (int32_t k = 1; k < r.jmlBermain; ++k) {
                if (r.reports[k] < atLeast) return false;
            }
            return true;
        };
        if (t.waitingNext && all(2)) {
            const rules::NextTurn next = rules::nextSeat(t.shown.seats, t.shown.currentSeat);
            if (next.kind == rules::NextTurn::GAME_OVER) {
                t.over = true;
                return;
            }
            RoomAuthority::announceTurn(next.seat);
            t.turn = r.turn;
            t.shown.openTurn(next.seat);
            t.waitingNext = false;
        } else if (!t.waitingNext && !t.open && t.played == t.turn - 1 && all(1)) {
            t.open = true;
        }
    }

    RoomEvents::Taken take(FaultyRoom& room, Table& t, int32_t k, const RoomEvent& e) {
        using Taken = RoomEvents::Taken;
        switch (e.kind) {
            case RoomEvent::Kind::SELECT:
                return e.turn > t.turn || (e.turn == t.turn && !t.open && t.played != t.turn)
                           ? Taken::WAIT
                           : Taken::DONE;
            case RoomEvent::Kind::MOVE:
                if (e.turn < t.turn || t.played == e.turn) return Taken::DONE;
                if (e.turn > t.turn || !t.open) return Taken::WAIT;
                if (t.shown.isLegal(t.shown.currentSeat, e.pawn, e.hole)) {
                    t.shown.play(e.pawn, e.hole);
                    shownMove(t, k, room.now());
                } else {
                    // Taken again when it is sent again, until the room master's board comes.
                    C::w_room.moveHeard = false;
                    send(C::getIntMessage(C::CODE_ASK_BOARD, t.turn));
                }
                return Taken::DONE;
            case RoomEvent::Kind::TURN:
                if (t.waitingNext) {
                    // The same seat again, finished: the game is over (as the scene's endTurn).
                    const bool end =
                        e.seat == t.shown.currentSeat && t.shown.seats[e.seat].type == C::TYPE_NONE;
                    t.turn = e.turn;
                    t.shown.openTurn(e.seat);
                    t.waitingNext = false;
                    if (end) {
                        // Over once the room master's digest says this board is its board.
                        t.endAnnounced = true;
                        return Taken::DONE;
                    }
                    t.open = true;
                    t.since = room.now();
                    report(k, 1);
                    return Taken::DONE;
                }
                return t.open && e.seat == t.shown.currentSeat ? Taken::DONE : Taken::WAIT;
            case RoomEvent::Kind::DIGEST:
                if (t.shown.digest() != e.digest) {
                    ++repairsAsked_;
                    send(C::getIntMessage(C::CODE_ASK_BOARD, t.turn));
                } else if (t.endAnnounced) {
                    t.over = true;
                }
                return Taken::DONE;
            case RoomEvent::Kind::BOARD:
                t.shown = e.board;
                t.turn = e.turn;
                t.endAnnounced = false;
                if (e.board.moveTaken) {
                    shownMove(t, k, room.now());
                } else if (rules::nextSeat(t.shown.seats, 0).kind == rules::NextTurn::GAME_OVER) {
                    // The room master has announced the end already.
                    t.over = true;
                } else {
                    t.played = -1;
                    t.open = true;
                    t.waitingNext = false;
                    t.since = room.now();
                    report(k, 1);
                }
                return Taken::DONE;
        }
        return Taken::DONE;
    }

    // Plays until the room master's game is over; false when it is not over in time.
    bool play(FaultyRoom& room, double maxSeconds) {
        for (double at = 0.0; at < maxSeconds; at += TICK) {
            room.deliverUntil(at);
            for (size_t d = 0; d < room.size(); ++d) frame(room, d);
            if (tables_[0].over) {
                room.deliverUntil(at + 5.0);
                for (size_t d = 0; d < room.size(); ++d) frame(room, d);
                return true;
            }
        }
        return false;
    }

    std::vector<Table> tables_;
    int repairsAsked_ = 0;
};

struct Case {
    const char* what;
    size_t devices;
    TransportFaults faults;
    int hostile;  // the device that sends two moves a turn, or -1
};

TEST_F(RoomProtocolTest, everyHonestDeviceEndsOnTheRoomMastersBoard) {
    const Case cases[] = {
        {"3 devices, no faults", 3, {}, -1},
        {"4 devices, up to 80 ms on every link", 4, {0.08, 0.0, 0.0, 0.0}, -1},
        {"5 devices, bursts after half-second stalls", 5, {0.02, 0.1, 0.5, 0.0}, -1},
        {"6 devices, delays and 3 % of messages lost", 6, {0.05, 0.05, 0.3, 0.03}, -1},
        {"3 devices, one sends a second legal move first", 3, {0.03, 0.0, 0.0, 0.0}, 2},
        {"6 devices, one sends two moves, bursts and losses", 6, {0.04, 0.05, 0.4, 0.02}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tables_.clear();
        repairsAsked_ = 0;
        FaultyRoom room(host(), c.devices, 11);
        startRoom(room);
        if (c.hostile >= 0) tables_[c.hostile].sendsTwoMoves = true;
        room.setFaults(c.faults);
        if (!play(room, 4000.0)) {
            for (size_t d = 0; d < c.devices; ++d) {
                const Table& t = tables_[d];
                const RoomState& r = room.state(d).room;
                ADD_FAILURE() << "device " << d << ": turn " << t.turn << " seat "
                              << t.shown.currentSeat << " open " << t.open << " waiting "
                              << t.waitingNext << " played " << t.played << " events "
                              << r.events.size() << " reports " << r.reports[1] << r.reports[2]
                              << r.reports[3] << r.reports[4] << r.reports[5] << " over " << t.over
                              << " room turn " << r.turn << " moveHeard " << r.moveHeard
                              << " taken " << r.board.moveTaken;
            }
            FAIL() << "the game did not end";
        }
        const OnlineBoard& authority = room.state(0).room.board;
        EXPECT_EQ(tables_[0].shown.digest(), authority.digest());
        int finished = 0;
        for (const OnlineBoard::Seat& seat : authority.seats) {
            finished += seat.onBoard && seat.jmlFinish == OnlineBoard::PAWN_COUNT ? 1 : 0;
        }
        EXPECT_EQ(finished, static_cast<int>(c.devices)) << "every seat brought its pawns home";
        for (size_t d = 1; d < c.devices; ++d) {
            if (static_cast<int>(d) == c.hostile) continue;
            EXPECT_EQ(tables_[d].shown.digest(), authority.digest()) << "device " << d;
        }
        if (c.hostile >= 0) {
            EXPECT_GT(repairsAsked_, 0) << "the hostile device's own board differed and was mended";
            EXPECT_TRUE(log.contains("has moved this turn"));
        }
    }
}

}  // namespace
