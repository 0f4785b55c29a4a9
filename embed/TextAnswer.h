#pragma once
// The interface's one way of answering with text: the caller's buffer gets as much as fits,
// always terminated, and the whole length goes back beside it so that the caller can ask again
// with a bigger buffer.
#include <cstddef>
#include <string>

namespace embed {

// Whether `text` and `size` describe a buffer the answer may be copied into: a null `text` is
// allowed only with a size of 0 (a caller asking for the length alone).
bool textBufferValid(const char* text, std::size_t size);
// `answer` cut to size - 1 bytes and terminated (when size > 0), and its whole length in bytes
// into *length (when length is not null).
void answerText(const std::string& answer, char* text, std::size_t size, std::size_t* length);

}  // namespace embed
