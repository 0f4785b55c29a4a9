#pragma once
// The commands of halma-cli. Each returns the process exit status: 0 on success, 2 on bad input
// (after printing the reason to stderr).
#include <string>
#include <vector>

namespace cli {

constexpr int EXIT_BAD_INPUT = 2;

using Args = std::vector<std::string>;

int runMoves(const Args& args);
int runAi(const Args& args);
int runPerft(const Args& args);
int runSelfplay(const Args& args);
int runBench(const Args& args);
// "POINT H0 ... H9" for each star point: the holes its seat's pawns 0 to 9 start on.
int runPoints(const Args& args);

// Prints "halma-cli: <message>" to stderr and returns EXIT_BAD_INPUT.
int badInput(const std::string& message);

}  // namespace cli
