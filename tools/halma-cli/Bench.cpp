// halma-cli bench: timings of the move search and the computer's evaluation on fixed positions,
// and computer-only six-seat games per second.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "rules/ComputerGame.h"
#include "rules/ComputerPlayer.h"
#include "rules/MoveSearch.h"
#include "rules/SamplePositions.h"
#include "tools/halma-cli/Commands.h"
#include "tools/halma-cli/Input.h"

namespace cli {
namespace {

using BenchPosition = rules::SamplePosition;

// Prints a line for each position with two median times in nanoseconds, one for searching the
// moves of the listed pawns and one for the computer's evaluation, then a line with the rate of
// six-seat games. Positions come from the built-in samples or from a file, which is read and
// checked in full before any timing starts. Both timings share one MoveSearch and load the board
// inside the timed work, so neither relies on what the other left behind. RUNS is odd, so the
// median is a single middle element.
constexpr int RUNS = 9;
// Calls timed between two clock readings, which spreads the cost of reading the clock; with 9
// runs, each figure rests on 18000 calls.
constexpr int REPEATS = 2000;

using Clock = std::chrono::steady_clock;

// Stops at the first bad line after printing the reason; out may then already hold the positions
// before it, so callers must not use it on false.
bool readPositionsFile(const std::string& path, std::vector<BenchPosition>& out) {
    std::ifstream in(path);
    if (!in) {
        badInput("cannot read positions file '" + path + "'");
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string name, text, seatText, pawnsText, extra;
        // Blank lines and those starting with # are skipped but already counted, so the numbers in
        // messages match the file.
        if (!(words >> name) || name[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        // Exactly four words are wanted: the read into extra has to fail, or the line is refused.
        if (!(words >> text >> seatText >> pawnsText) || (words >> extra)) {
            badInput(where + "expected NAME POSITION SEAT PAWNS");
            return false;
        }
        BenchPosition b{name, {}, 0, {}};
        std::string error;
        // The order matters: the pawns are checked against the position and seat parsed just
        // before, and || stops at the first failure so error keeps its reason.
        if (!rules::Position::parse(text, b.position, error) ||
            !readInt(seatText, 0, 5, b.seat, error) ||
            !readPawns(pawnsText, b.position, b.seat, b.pawns, error)) {
            badInput(where + error);
            return false;
        }
        out.push_back(b);
    }
    if (out.empty()) {
        badInput("positions file '" + path + "' holds no position");
        return false;
    }
    return true;
}

// Median over RUNS runs of the nanoseconds one call of work takes.
template <typename F>
double medianNanoseconds(F&& work) {
    std::array<double, RUNS> runs{};
    for (double& r : runs) {
        const auto begin = Clock::now();
        for (int k = 0; k < REPEATS; ++k) work();
        r = std::chrono::duration<double, std::nano>(Clock::now() - begin).count() / REPEATS;
    }
    std::sort(runs.begin(), runs.end());
    // Index 4 of the 9 sorted runs, so a few runs slowed by other work don't shift the result as a
    // mean would.
    return runs[RUNS / 2];
}

double selfplayGamesPerSecond() {
    const std::vector<int> seats = {0, 1, 2, 3, 4, 5};
    // A fixed seed gives the same sequence of games on each run; only how many get played depends
    // on speed.
    std::mt19937 generator(6);
    const rules::RandomInt draw = rules::drawFrom(generator);
    int games = 0;
    const auto begin = Clock::now();
    double seconds = 0;
    // Goes on until there are at least five games and at least one second, so slow builds still
    // average several games and fast ones a fair stretch of time.
    while (games < 5 || seconds < 1.0) {
        // A game that reaches 3000 turns is dropped unfinished but still counted, which keeps an
        // endless one from hanging the bench.
        rules::ComputerGame game(seats);
        while (!game.over() && game.turns() < 3000) game.playTurn(draw);
        ++games;
        seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    }
    return games / seconds;
}

}  // namespace

int runBench(const Args& args) {
    std::vector<BenchPosition> positions;
    if (args.empty()) {
        positions = rules::samplePositions();
    } else if (args.size() == 2 && args[0] == "--positions") {
        if (!readPositionsFile(args[1], positions)) return EXIT_BAD_INPUT;
    } else {
        return badInput("usage: halma-cli bench [--positions FILE]");
    }

    rules::MoveSearch search;
    // Writing results to a volatile keeps the compiler from discarding the timed work as unused.
    volatile int sink = 0;
    for (const BenchPosition& b : positions) {
        const rules::HoleSet occupied = b.position.occupied();
        const double searchNs = medianNanoseconds([&] {
            int found = 0;
            search.loadBoard(occupied);  // each round reads the board afresh
            for (int h : b.pawns) {
                search.setHelper(occupied, h);
                found += static_cast<int>(search.destinations().high());
            }
            sink = sink + found;
        });
        const double aiNs = medianNanoseconds([&] {
            search.loadBoard(occupied);
            const rules::AiEvaluation e =
                rules::evaluatePawns(occupied, b.pawns, b.seat, rules::DESIGN_WIDTH, search);
            sink = sink + e.keptCount;
        });
        std::printf("%s %.0f %.0f\n", b.name.c_str(), searchNs, aiNs);
    }
    std::printf("selfplay6 %.1f\n", selfplayGamesPerSecond());
    return 0;
}

}  // namespace cli
