// Replays a seed corpus through a nearby fuzz input, so that every build checks its promises on
// these inputs (the fuzz build goes much further): the parsers', or with --connections the
// whole room connections'.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "desktop/nearby/fuzz/NearbyConnectionsFuzz.h"
#include "desktop/nearby/fuzz/NearbyParsersFuzz.h"

int main(int argc, char** argv) {
    bool connections = argc == 3 && std::string(argv[1]) == "--connections";
    if (argc != 2 && !connections) {
        std::fprintf(stderr, "usage: nearby_corpus_replay [--connections] CORPUS_DIR\n");
        return 2;
    }
    auto* fuzz = connections ? desktop::fuzzNearbyConnections : desktop::fuzzNearbyParsers;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[argc - 1])) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        fuzz(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    std::printf("replayed %d inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
