// The texts of the nearby messages: decimal fields separated by ':' and ended by ';'.
#include <string>

#include "nearby/NearbyVar.h"
#include "state/CustomVar.h"

// Codes and values are written in decimal: code 7 with value 3 gives "7:3;".
std::string CustomVar::getIntMessage(int32_t code, int32_t value) {
    return std::to_string(code) + NearbyVar::DV + std::to_string(value) + NearbyVar::LM;
}

std::string CustomVar::getReqMessage(int32_t code) {
    return getIntMessage(code, 1);
}

// The text is copied in as it stands, as the last field: 7, 3 and "ab" give "7:3:ab;".
std::string CustomVar::getIntStringMessage(int32_t code, int32_t value, const std::string& text) {
    return std::to_string(code) + NearbyVar::DV + std::to_string(value) + NearbyVar::DV + text +
           NearbyVar::LM;
}

// Pawn 2 to hole 60 yields CODE_HELPER followed by ":2:60;".
std::string CustomVar::getMoveMessage(int32_t pawn, int32_t hole) {
    return std::to_string(CODE_HELPER) + NearbyVar::DV + std::to_string(pawn) + NearbyVar::DV +
           std::to_string(hole) + NearbyVar::LM;
}
