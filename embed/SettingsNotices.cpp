/*
 * Turns the outcome of opening the settings file into one sentence for the player, chosen by the
 * report's kind.
 */
#include "embed/SettingsNotices.h"

namespace embed {

std::string settingsFileNotice(const engine::Settings::OpenReport& report) {
    using Kind = engine::Settings::OpenReport::Kind;
    // Keeps only the last part of the path: "/a/b.ini" gives "b.ini", and an empty path gives "".
    const std::string aside = report.aside.filename().string();
    switch (report.kind) {
        case Kind::CLEAN:
            return "";
        case Kind::LINES_DROPPED:
            // With no file name to give, the sentence must not promise a kept copy.
            if (aside.empty()) return "Some lines of the settings file could not be read";
            return "Some lines of the settings file could not be read; it is kept as " + aside;
        case Kind::SET_ASIDE:
            return "The settings file could not be read; it is kept as " + aside;
        case Kind::LEFT_IN_PLACE:
            return "The settings file could not be read; settings will not be saved";
    }
    return "";
}

}  // namespace embed
