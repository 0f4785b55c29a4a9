// halma-cli: the board rules from the command line (move search, computer player, perft,
// computer-only games and timings).
#include <cstdio>
#include <string>

#include "tools/halma-cli/Commands.h"

namespace {

constexpr const char* USAGE =
    "usage:\n"
    "  halma-cli moves POSITION HOLE\n"
    "  halma-cli ai POSITION SEAT PAWNS\n"
    "  halma-cli perft POSITION SEATS DEPTH\n"
    "  halma-cli selfplay --seats LIST --games N --seed S [--max-turns T (3000)]\n"
    "  halma-cli bench [--positions FILE]\n"
    "  halma-cli points                        # each star point's ten holes, tip first\n"
    "POSITION: 121 characters in hole order, '.' empty or '0'-'5' a pawn of that seat.\n";

}  // namespace

// Picks the command by its exact name and passes that command's status on as the exit status. A
// missing or unknown command prints the usage to stderr and returns 2.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(USAGE, stderr);
        return cli::EXIT_BAD_INPUT;
    }
    const std::string command = argv[1];
    // The check above makes argv + 2 at most argv + argc, so a command without arguments gets an
    // empty list. "halma-cli perft P 0,3 2" hands runPerft "P", "0,3" and "2".
    const cli::Args args(argv + 2, argv + argc);
    if (command == "moves") return cli::runMoves(args);
    if (command == "ai") return cli::runAi(args);
    if (command == "perft") return cli::runPerft(args);
    if (command == "selfplay") return cli::runSelfplay(args);
    if (command == "bench") return cli::runBench(args);
    if (command == "points") return cli::runPoints(args);
    std::fprintf(stderr, "halma-cli: unknown command '%s'\n", command.c_str());
    std::fputs(USAGE, stderr);
    return cli::EXIT_BAD_INPUT;
}
