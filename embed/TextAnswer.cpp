/*
 * Copies a text answer into a caller's buffer; textBufferValid must hold first, because a non-zero
 * size makes answerText write through the pointer.
 */
#include "embed/TextAnswer.h"

#include <algorithm>
#include <cstring>

namespace embed {

bool textBufferValid(const char* text, std::size_t size) {
    return text != nullptr || size == 0;
}

void answerText(const std::string& answer, char* text, std::size_t size, std::size_t* length) {
    if (size > 0) {
        // With size 4, "hello" is copied as "hel" with the terminator at index 3, while *length
        // gets 5.
        const std::size_t copied = std::min(answer.size(), size - 1);
        std::memcpy(text, answer.data(), copied);
        text[copied] = '\0';
    }
    if (length != nullptr) *length = answer.size();
}

}  // namespace embed
