/*
 * Turns the program's arguments into a filled options struct or one error message, and supplies
 * the help text. A single loop splits each argument into flag and inline value, then a chain of
 * comparisons picks the option to set. Small parsers check sizes, tiles, speeds and seeds; the
 * nearby and broker flags go to parsers of their own modules. Parsing ends at the first error, and
 * the options read up to then stay in the result, so callers must look at the error before using
 * them.
 */
#include "desktop/driver/HalmaOptions.h"

#include <charconv>

namespace desktop {

namespace {

// Parses the whole of text as a decimal number in [low, high].
template <class T>
bool parseNumber(const std::string& text, T low, T high, T& value) {
    if (text.empty()) return false;
    T parsed{};
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, parsed);
    // Comparing rest with end refuses trailing characters, so "12px" fails although from_chars
    // reads 12. It also skips no leading blanks and takes no plus sign. The caller's value is
    // written only after every check.
    if (error != std::errc() || rest != end || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// Splits at the first x of either case: "800x600" gives 800 and 600, while "800x600x2" fails
// because "600x2" is not a whole number. A good width is already stored when the height fails, so
// the outputs count only on true.
bool parseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // 16384 is more than any window or surface SDL can make.
    return parseNumber(text.substr(0, x), 1, 16384, width) &&
           parseNumber(text.substr(x + 1), 1, 16384, height);
}

// "K/N": window K of N, 1 <= K <= N <= 16.
bool parseTile(const std::string& text, int& index, int& count) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    // The index must be parsed first, since it is the lower bound for the count: "2/3" gives 2 and
    // then accepts 3 from the range 2 to 16, while "3/2" fails because 2 is below 3.
    return parseNumber(text.substr(0, slash), 1, 16, index) &&
           parseNumber(text.substr(slash + 1), index, 16, count);
}

bool parseSpeed(const std::string& text, double& speed) {
    double parsed = 0.0;
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, parsed);
    // Written as !(parsed > 0.0) so that NaN, which from_chars can read from "nan", is refused as
    // well; parsed <= 0.0 would let it through. Infinity falls to the upper limit. Zero is
    // excluded here, unlike the inclusive lower bound of parseNumber.
    if (error != std::errc() || rest != end || !(parsed > 0.0) || parsed > 100.0) return false;
    speed = parsed;
    return true;
}

}  // namespace

// Arguments are taken from left to right and a later flag overwrites an earlier one, so
// --size=800x600 followed by --size=640x480 ends at 640x480.
ParsedOptions parseHalmaOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    HalmaOptions& o = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments with two dashes are split, at the first '=': --title=a=b becomes --title
        // with the value "a=b". A short form such as "-h=1" stays whole and ends as an unknown
        // argument.
        if (flag.rfind("--", 0) == 0) {
            const std::size_t equals = flag.find('=');
            if (equals != std::string::npos) {
                inlineValue = flag.substr(equals + 1);
                flag.resize(equals);
            }
        }
        // The value of a flag that takes one: after '=' or the next argument.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Moving i here keeps the loop from reading the value as a flag. The next argument
                // is taken whatever it looks like, so "--title --headless" sets the title to
                // "--headless".
                out = args[++i];
            } else {
                parsed.error = flag + " needs a value";
                return false;
            }
            // Catches both "--title=" and an empty next argument. Options whose empty string means
            // a default can therefore get that default only by leaving the flag out.
            if (out.empty()) {
                parsed.error = flag + " needs a value";
                return false;
            }
            return true;
        };
        auto noValue = [&] {
            // An inline value counts even when it is empty, so "--headless=" is refused too.
            if (!inlineValue) return true;
            parsed.error = flag + " takes no value";
            return false;
        };

        std::string text;
        if (flag == "--profile") {
            if (!value(o.profileDir)) return parsed;
        } else if (flag == "--resources") {
            if (!value(o.resourceDir)) return parsed;
        } else if (flag == "--script") {
            if (!value(o.scriptPath)) return parsed;
        } else if (flag == "--size") {
            if (!value(text)) return parsed;
            if (!parseSize(text, o.width, o.height)) {
                parsed.error = "--size wants WIDTHxHEIGHT in pixels, not '" + text + "'";
                return parsed;
            }
        } else if (flag == "--seed") {
            if (!value(text)) return parsed;
            uint32_t seed = 0;
            // The type is named because the literal 0 would otherwise deduce int against the
            // uint32_t limit. 4294967296 does not fit and is refused by from_chars itself.
            if (!parseNumber<uint32_t>(text, 0, UINT32_MAX, seed)) {
                parsed.error = "--seed wants a number from 0 to 4294967295, not '" + text + "'";
                return parsed;
            }
            // The option is optional, so a seed of 0 stays distinct from no seed given.
            o.seed = seed;
        } else if (flag == "--nearby-targets") {
            if (!value(text)) return parsed;
            // The helper receives parsed.error to fill in, so no message is built here; the same
            // holds for the other nearby flags.
            if (!parseNearbyTargets(text, o.nearbyTargets, parsed.error)) return parsed;
        } else if (flag == "--nearby-port") {
            if (!value(text)) return parsed;
            if (!parseNearbyPort(text, o.nearbyPort, parsed.error)) return parsed;
        } else if (flag == "--nearby-room-port") {
            if (!value(text)) return parsed;
            // Parsed into a local first, so that the optional is set only by a good port and
            // otherwise keeps meaning the default next to nearbyPort.
            uint16_t port = 0;
            if (!parseNearbyPort(text, port, parsed.error, "--nearby-room-port")) return parsed;
            o.nearbyRoomPort = port;
        } else if (flag == "--nearby-broker") {
            if (!value(text)) return parsed;
            BrokerList brokers;
            if (!parseBrokerList(text, brokers, parsed.error)) return parsed;
            o.nearbyBroker = brokers;
        } else if (flag == "--drawing") {
            if (!value(o.drawing)) return parsed;
            if (o.drawing != "auto" && o.drawing != "gpu" && o.drawing != "cpu") {
                parsed.error = "--drawing wants auto, gpu or cpu, not '" + o.drawing + "'";
                return parsed;
            }
        } else if (flag == "--log-level") {
            if (!value(o.logLevel)) return parsed;
            if (o.logLevel != "info" && o.logLevel != "debug") {
                parsed.error = "--log-level wants info or debug, not '" + o.logLevel + "'";
                return parsed;
            }
        } else if (flag == "--title") {
            if (!value(o.title)) return parsed;
        } else if (flag == "--tile") {
            if (!value(text)) return parsed;
            if (!parseTile(text, o.tileIndex, o.tileCount)) {
                parsed.error = "--tile wants K/N, window K of N (at most 16), not '" + text + "'";
                return parsed;
            }
        } else if (flag == "--show-fps") {
            if (!noValue()) return parsed;
            o.showFps = true;
        } else if (flag == "--windowed") {
            if (!noValue()) return parsed;
            // Shares one boolean with --fullscreen, so the last of the two on the command line
            // wins.
            o.fullscreen = false;
        } else if (flag == "--fullscreen") {
            if (!noValue()) return parsed;
            o.fullscreen = true;
        } else if (flag == "--log-time") {
            if (!noValue()) return parsed;
            o.logTime = true;
        } else if (flag == "--autoplay") {
            if (!noValue()) return parsed;
            o.autoplay = true;
        } else if (flag == "--headless") {
            if (!noValue()) return parsed;
            o.headless = true;
        } else if (flag == "--speed") {
            if (!value(text)) return parsed;
            if (!parseSpeed(text, o.speed)) {
                parsed.error = "--speed wants a number above 0 and at most 100, not '" + text + "'";
                return parsed;
            }
            // No flag sets realTime back to false, so the order of --speed and --real-time does
            // not matter.
            o.realTime = true;
        } else if (flag == "--real-time") {
            if (!noValue()) return parsed;
            o.realTime = true;
        } else if (flag == "--help" || flag == "-h") {
            if (!noValue()) return parsed;
            // Parsing goes on after this, so a bad argument after --help still gives an error with
            // help set.
            o.help = true;
        } else if (flag == "--version") {
            if (!noValue()) return parsed;
            o.version = true;
        } else {
            // Quotes args[i] rather than flag, which has lost its "=value" by now.
            parsed.error = "unknown argument '" + args[i] + "'";
            return parsed;
        }
    }
    return parsed;
}

// The lines for the nearby and broker flags come from their own modules and are inserted before
// --drawing. Nothing ties this text to the comparisons in parseHalmaOptions, so a new flag has to
// be added in both.
std::string halmaUsage() {
    return std::string(
               "usage: halma [options]\n"
               "  --profile DIR     keep settings and the saved game in DIR\n"
               "  --windowed        play in a window (the default)\n"
               "  --fullscreen      play full screen\n"
               "  --size WxH        window size in pixels (default 1366x768), also headless\n"
               "  --seed N          seed the game's random numbers\n"
               "  --headless        no window and no sound: draw offscreen on a virtual clock\n"
               "  --speed F         like --real-time, with F game seconds to a second (all\n"
               "                    devices of a room at the same speed)\n"
               "  --real-time       headless frames keep to the wall clock (rooms with other\n"
               "                    processes)\n"
               "  --script FILE     play the commands of FILE (wait, tap, drag, key back, text,\n"
               "                    screenshot, save-board, expect-screen, expect-node,\n"
               "                    wait-node, expect-no-node, expect-text, wait-screen, close,\n"
               "                    quit)\n"
               "  --autoplay        the computer plays this device's turns by taps: online\n"
               "                    its own seat, offline every seat of a person\n"
               "  --log-time        start every log line with the wall-clock time (seconds)\n"
               "  --log-level L     info: what happens (the default, or the profile's\n"
               "                    desktop.log_level); debug: also every tick's line\n"
               "  --resources DIR   read pictures, fonts and sounds from DIR\n") +
           nearbyUsage() + brokerUsage() +
           "  --drawing MODE    how the window is drawn: gpu, cpu or auto (the default): on\n"
           "                    the CPU without a graphics device (/dev/dri), else by what\n"
           "                    a trial frame in a child process costs\n"
           "  --show-fps        log the frame rate and CPU use every 5 s\n"
           "  --title TEXT      the window's title (default Halma Nuvi)\n"
           "  --tile K/N        place the window as window K of N beside the others\n"
           "                    (cascaded where they do not fit on the screen)\n"
           "  --help            show this text\n"
           "  --version         show the version\n";
}

}  // namespace desktop
