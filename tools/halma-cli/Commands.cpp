/*
 * Carries out the subcommands of a command-line tool for the game's rules: listing a pawn's moves,
 * the start holes, the computer player's choice, a perft count and games played by the computer.
 * Each command checks its arguments in order and stops at the first bad one, with a message on
 * stderr and EXIT_BAD_INPUT as its result. Results go to stdout as plain lines and the command
 * returns 0, so a script can tell the two apart.
 */
#include "tools/halma-cli/Commands.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "board/NuviTile.h"
#include "rules/ComputerGame.h"
#include "rules/ComputerPlayer.h"
#include "rules/MoveSearch.h"
#include "rules/Perft.h"
#include "rules/SamplePositions.h"
#include "tools/halma-cli/Input.h"

namespace cli {
namespace {

// Reports the parse error itself, so a caller that gets false returns EXIT_BAD_INPUT without
// calling badInput again, which would print a second message.
bool readPosition(const std::string& text, rules::Position& out) {
    std::string error;
    if (rules::Position::parse(text, out, error)) return true;
    badInput("position: " + error);
    return false;
}

// The holes 3, 7 and 12 become "3,7,12", with no spaces, so the path stays a single field of the
// output line. An empty path gives an empty string.
std::string joinPath(const std::vector<int>& path) {
    std::string s;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i > 0) s += ',';
        s += std::to_string(path[i]);
    }
    return s;
}

}  // namespace

// Returns the exit code so that a command can report and leave in one statement. The newline is
// added here, so messages come without one.
int badInput(const std::string& message) {
    std::fprintf(stderr, "halma-cli: %s\n", message.c_str());
    return EXIT_BAD_INPUT;
}

int runMoves(const Args& args) {
    if (args.size() != 2) return badInput("usage: halma-cli moves POSITION HOLE");
    rules::Position position;
    if (!readPosition(args[0], position)) return EXIT_BAD_INPUT;
    int hole = 0;
    std::string error;
    if (!readInt(args[1], 0, board::HOLE_COUNT - 1, hole, error)) return badInput("hole: " + error);
    if (position.ownerOf(hole) < 0)
        return badInput("hole " + std::to_string(hole) + " has no pawn");
    // The search has to be set up with the occupied holes and the starting hole first;
    // destinations, weight and path are then read from that same search.
    rules::MoveSearch search;
    search.setHelper(position.occupied(), hole);
    rules::forEachHole(search.destinations(), [&](int d) {
        std::printf("%d %d %s\n", d, search.weight(d), joinPath(search.path(d)).c_str());
    });
    return 0;
}

int runPoints(const Args& args) {
    if (!args.empty()) return badInput("usage: halma-cli points");
    for (int point = 0; point < 6; ++point) {
        std::printf("%d", point);
        for (int pawn = 0; pawn < 10; ++pawn) std::printf(" %d", NuviTile::idPosStart[point][pawn]);
        std::printf("\n");
    }
    return 0;
}

int runAi(const Args& args) {
    if (args.size() != 3) return badInput("usage: halma-cli ai POSITION SEAT PAWNS");
    rules::Position position;
    if (!readPosition(args[0], position)) return EXIT_BAD_INPUT;
    int seat = 0;
    std::string error;
    if (!readInt(args[1], 0, 5, seat, error)) return badInput("seat: " + error);
    rules::Pawns pawns{};
    // The pawns are read last because readPawns is given the position and the seat as well.
    if (!readPawns(args[2], position, seat, pawns, error)) return badInput(error);

    rules::MoveSearch search;
    const rules::AiEvaluation evaluation =
        rules::evaluatePawns(position.occupied(), pawns, seat, rules::DESIGN_WIDTH, search);
    // The kept entries are printed even when the choice below comes out as a pass.
    for (int k = 0; k < evaluation.keptCount; ++k) {
        const rules::AiEntry& e = evaluation.kept[k];
        std::printf("kept %d %d %d\n", e.pawn, e.hole, e.weight);
    }
    // Every option is printed as a "pick" line and none is drawn at random, so the output needs no
    // seed.
    const rules::AiOptions options = rules::choiceOptions(evaluation);
    if (options.count == 0) std::printf("pass\n");
    for (int k = 0; k < options.count; ++k)
        std::printf("pick %d %d\n", options.entries[k].pawn, options.entries[k].hole);
    return 0;
}

int runPerft(const Args& args) {
    if (args.size() != 3) return badInput("usage: halma-cli perft POSITION SEATS DEPTH");
    rules::Position position;
    if (!readPosition(args[0], position)) return EXIT_BAD_INPUT;
    std::vector<int> seats;
    std::string error;
    if (!readSeats(args[1], seats, error)) return badInput(error);
    // A seat with nothing to move would only pass: the count would hide a mistyped seat.
    for (int s : seats) {
        if (rules::holeCount(position.seatHoles(s)) == 0)
            return badInput("seats: seat " + std::to_string(s) + " has no pawn on the board");
    }
    int depth = 0;
    if (!readInt(args[2], 0, 64, depth, error)) return badInput("depth: " + error);
    // The cast makes the argument match %llu whatever integer type the count has.
    std::printf("%llu\n", static_cast<unsigned long long>(rules::perft(position, seats, depth)));
    return 0;
}

int runSelfplay(const Args& args) {
    std::vector<int> seats;
    // Games and seed start at -1 to mean "not given". The smallest values accepted are 1 and 0, so
    // a seed of 0 still counts as given.
    int games = -1;
    long long seed = -1;
    int maxTurns = 3000;
    std::string error;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Options come in pairs, and the ++i below steps onto the value. This check keeps that
        // step inside the list when the last flag stands alone.
        if (i + 1 >= args.size()) return badInput(flag + " needs a value");
        const std::string& value = args[++i];
        if (flag == "--seats") {
            if (!readSeats(value, seats, error)) return badInput(error);
            if (seats.size() < 2) return badInput("seats: a game needs at least two seats");
        } else if (flag == "--games") {
            if (!readInt(value, 1, 1000000, games, error)) return badInput("games: " + error);
        } else if (flag == "--seed") {
            int s = 0;
            if (!readInt(value, 0, 2147483647, s, error)) return badInput("seed: " + error);
            seed = s;
        } else if (flag == "--max-turns") {
            if (!readInt(value, 1, 100000000, maxTurns, error))
                return badInput("max-turns: " + error);
        } else {
            return badInput("unknown option '" + flag + "'");
        }
    }
    if (seats.empty() || games < 0 || seed < 0)
        return badInput(
            "usage: halma-cli selfplay --seats LIST --games N --seed S [--max-turns T]");

    // Seeded once for the whole run, not once for each game, so the games of a run are not all
    // started from the same seed.
    std::mt19937 generator(static_cast<uint32_t>(seed));
    const rules::RandomInt draw = rules::drawFrom(generator);
    int finished = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int g = 0; g < games; ++g) {
        rules::ComputerGame game(seats);
        while (!game.over() && game.turns() < maxTurns) game.playTurn(draw);
        // The loop also ends at the turn limit, and a game stopped that way is printed but not
        // counted as finished.
        if (game.over()) ++finished;
        std::string line =
            "game " + std::to_string(g + 1) + " turns " + std::to_string(game.turns());
        for (int s : seats) {
            line += " | seat " + std::to_string(s);
            // Ranks count from 0 and are printed from 1, so rank 0 appears as "rank 1". A negative
            // rank means the seat has not finished, as can happen when the turn limit cuts the
            // game short.
            if (game.rank(s) >= 0)
                line += " rank " + std::to_string(game.rank(s) + 1) + " moves " +
                        std::to_string(game.seat(s).jmlTurn) + " hops " +
                        std::to_string(game.seat(s).jmlJump);
            else
                line += " unfinished";
        }
        std::printf("%s\n", line.c_str());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The rate counts the games cut short too: 10 games in 4 seconds with 2 cut short print
    // "finished 8 of 10 games, 2.5 games per second". A measured time of zero prints 0.0 instead
    // of dividing by it.
    std::printf("finished %d of %d games, %.1f games per second\n", finished, games,
                seconds > 0 ? games / seconds : 0.0);
    return 0;
}

}  // namespace cli
