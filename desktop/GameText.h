#pragma once
// A text answer of the game library (the size/length pattern of embed/halma_nuvi.h), whole: asked
// once with room for most answers (a label, a board of 121 holes with a few rows, a notice) and
// again with room for all of it when that was short.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace desktop {

// `ask` fills `text` of `size` bytes, sets *length and answers 1 when it had an answer. Answers
// what `ask` answered; `out` holds the text when that is 1.
template <class Ask>
int askGameText(Ask ask, std::string& out) {
    std::vector<char> buffer(4096);
    std::size_t length = 0;
    int result = ask(buffer.data(), buffer.size(), &length);
    if (result == 1 && length + 1 > buffer.size()) {
        buffer.resize(length + 1);
        result = ask(buffer.data(), buffer.size(), &length);
    }
    if (result == 1) out.assign(buffer.data(), std::min(length, buffer.size() - 1));
    return result;
}

}  // namespace desktop
