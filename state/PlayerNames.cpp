// The local player's display name and the cleaning of typed names.
#include <algorithm>
#include <string>

#include "engine/Settings.h"
#include "state/CustomVar.h"

std::string CustomVar::playerName;

// Works on a copy and swaps one character for one, so the result keeps the length of the input and
// an empty text comes back empty.
std::string CustomVar::cleanString(const std::string& text) {
    std::string cleaned = text;
    for (char& c : cleaned) {
        if (std::find(prohibitedChar, prohibitedChar + jmlProhibitedChar, c) !=
            prohibitedChar + jmlProhibitedChar) {
            c = '_';
        }
    }
    return cleaned;
}

bool CustomVar::hasSavedOfflineName() {
    return engine::Settings::shared().getBool(VAR_HAS_SAVED_OFFLINE_NAME, false);
}

std::string CustomVar::getSavedOfflineName() {
    return engine::Settings::shared().getString(VAR_SAVED_OFFLINE_NAME, "your_name");
}

void CustomVar::saveOfflineName(const std::string& name) {
    engine::Settings& store = engine::Settings::shared();
    store.setString(VAR_SAVED_OFFLINE_NAME, name);
    // The flag tells a saved name from a missing one, which the text alone cannot do:
    // getSavedOfflineName returns "your_name" in both cases if the player saved just that.
    store.setBool(VAR_HAS_SAVED_OFFLINE_NAME, true);
}

std::string CustomVar::getGPlayUsername() {
    return getSavedOfflineName();
}
