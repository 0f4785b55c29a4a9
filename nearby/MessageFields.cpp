/*
 * Turns the raw text of a delivery into checked numbers and names before it can act on the game.
 * CustomVar cuts a delivery with split, cuts each message again into fields, reads the code with
 * strictInt and passes both to misfit, which holds the fields against the Shape from shapeOf.
 * Handlers then read single numbers through intField and shorten names with playerName. Nothing is
 * remembered between calls.
 */
#include "nearby/MessageFields.h"

#include <cctype>
#include <limits>

#include "state/CustomVar.h"

namespace MessageFields {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // Done before the whitespace test, so a space never breaks a word while a tab or newline
        // does: with ':' as separator, "7:Al Bo" gives "7" and "Al_Bo".
        if (c == ' ') c = '_';
        if (c == separator || std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word.
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::optional<int32_t> strictInt(const std::string& field) {
    size_t i = 0;
    const bool negative = !field.empty() && field[0] == '-';
    if (negative) ++i;
    // Refuses an empty field and a lone "-".
    if (i == field.size()) return std::nullopt;
    int64_t value = 0;
    // 2147483648, one above the largest int32_t, since -2147483648 is valid. Checking after each
    // digit keeps value far from overflowing 64 bits, however long the field.
    constexpr int64_t LIMIT = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > LIMIT) return std::nullopt;
    }
    if (negative) return static_cast<int32_t>(-value);
    if (value == LIMIT) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<int32_t> intField(const std::vector<std::string>& fields, size_t i) {
    if (i >= fields.size()) return std::nullopt;
    return strictInt(fields[i]);
}

std::optional<Shape> shapeOf(int32_t code) {
    using C = CustomVar;
    // A block has one code per seat: with base 511 and six seats, 511 to 516 belong to it.
    auto inBlock = [code](int32_t base) { return code >= base && code < base + C::SEAT_COUNT; };
    if (code == C::CODE_NEW_PLAYER || inBlock(C::CODE_REPLY_DATA_PLAYER)) return Shape{1, true};
    if (code == C::CODE_HELPER) return Shape{2, false};
    // The room master's digest (turn, seat, digest), its board (turn, seat, move made, then
    // fifteen numbers a seat) and a client's request for it.
    if (code == C::CODE_BOARD_DIGEST) return Shape{3, false};
    // With six seats this is 93 numbers, so 94 fields with the code.
    if (code == C::CODE_BOARD_STATE) return Shape{3 + 15 * C::SEAT_COUNT, false};
    if (code == C::CODE_ASK_BOARD) return Shape{1, false};
    switch (code) {
        case C::CODE_START_GAME:
        case C::CODE_PREPARE_GAME:
        case C::CODE_DONE_LOAD_DATA:
        case C::CODE_REQ_JML_PLAYER:
        case C::CODE_REQ_STATUS_ROOM:
        case C::CODE_REQ_IDX:
        case C::CODE_REPLY_JML_PLAYER:
        case C::CODE_REPLY_STATUS_ROOM:
        case C::CODE_REPLY_IDX:
        case C::CODE_STATE_PAUSE:
        case C::CODE_STATE_RESUME:
        case C::CODE_PAWN:
        case C::CODE_STATE_DISCONNECT_WAIT:
        case C::CODE_STATE_DISCONNECT_PLAY:
        case C::CODE_CURRENT_PLAYER:
        case C::CODE_IS_DONE_LISTEN:
        case C::CODE_IS_READY_TO_PLAY:
        case C::CODE_IS_ALIVE:
            return Shape{1, false};
        default:
            break;
    }
    for (int32_t base : {C::CODE_REQ_DATA_PLAYER, C::CODE_STATE_DONE_LISTEN, C::CODE_READY_TO_PLAY,
                         C::CODE_ALIVE}) {
        if (inBlock(base)) return Shape{1, false};
    }
    return std::nullopt;
}

const char* misfit(int32_t code, const std::vector<std::string>& fields) {
    const std::optional<Shape> shape = shapeOf(code);
    if (!shape) return nullptr;
    // The 1 is the code itself: a move carries two numbers, so 501:3:5 has the wanted 3 fields and
    // 501:3:5:7:9 has two too many.
    const size_t wanted = 1 + shape->numbers + (shape->text ? 1 : 0);
    if (fields.size() < wanted) return "missing field";
    if (fields.size() > wanted) return "extra field";
    static const char* const NOT_A_NUMBER[] = {"field 1 is not a number",
                                               "field 2 is not a number"};
    for (size_t i = 1; i <= shape->numbers; ++i) {
        if (!strictInt(fields[i])) return i <= 2 ? NOT_A_NUMBER[i - 1] : "a field is not a number";
    }
    // A name is text, but never holds a NUL: it could not be handed on whole as a C string.
    if (shape->text && fields.back().find('\0') != std::string::npos) {
        return "a NUL byte in the name";
    }
    return nullptr;
}

std::string playerName(const std::string& field) {
    if (field.size() <= MAX_PLAYER_NAME_BYTES) return field;
    // field[cut] is the first byte left out. If 31 ASCII bytes are followed by a two-byte
    // character, byte 32 is a continuation, so the cut steps back to 31 and the whole character
    // goes.
    size_t cut = MAX_PLAYER_NAME_BYTES;
    // A byte 10xxxxxx continues the character before it.
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) --cut;
    return field.substr(0, cut);
}

}  // namespace MessageFields
