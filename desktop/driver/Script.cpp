/*
 * Turns the text of a script into a list of commands, or into one error that names the line.
 * loadScript reads the file whole for parseScript, which trims each line, skips blank ones and
 * those starting with '#', and gives the rest to parseLine. There key and expect-text are handled
 * on their own, and the other commands are looked up in the SHAPES table, which says what
 * arguments follow. The first bad line discards the commands gathered before it, so a script is
 * accepted whole or not at all.
 */
#include "desktop/driver/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {

using Kind = ScriptCommand::Kind;

std::string trim(const std::string& s) {
    // The set includes '\r' because loadScript reads in binary mode, where Windows line ends keep
    // it.
    const std::size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    const std::size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

bool parseDouble(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", which isfinite refuses, and "1.5s" fails because rest
    // stops before the end. The value may have been written even when the answer is false.
    return error == std::errc() && rest == end && std::isfinite(value);
}

// One row of the command table. restOfLine is tested first in parseLine, so in such a row the
// other argument fields have no effect.
struct Shape {
    const char* name;
    Kind kind;
    int numbers;          // how many numbers follow the name (after a name argument, if any)
    bool nameArgument;    // a single word before the numbers (node or class name)
    bool restOfLine;      // the whole rest of the line is the argument
    bool lastIsDuration;  // the last number is seconds and may not be negative
};

// A row whose last number is a duration must ask for at least one number, since parseLine then
// reads numbers.back(). A command that fits these fields needs only a row here and its kind.
constexpr Shape SHAPES[] = {
    {"wait", Kind::WAIT, 1, false, false, true},
    {"tap", Kind::TAP, 2, false, false, false},
    {"drag", Kind::DRAG, 5, false, false, true},
    {"text", Kind::TEXT, 0, false, true, false},
    {"screenshot", Kind::SCREENSHOT, 0, false, true, false},
    {"save-board", Kind::SAVE_BOARD, 0, false, true, false},
    {"expect-screen", Kind::EXPECT_SCREEN, 0, true, false, false},
    {"expect-node", Kind::EXPECT_NODE, 0, true, false, false},
    {"wait-node", Kind::WAIT_NODE, 1, true, false, true},
    {"expect-no-node", Kind::EXPECT_NO_NODE, 0, true, false, false},
    {"wait-screen", Kind::WAIT_SCREEN, 1, true, false, true},
    {"wait-no-node", Kind::WAIT_NO_NODE, 1, true, false, true},
    {"close", Kind::CLOSE, 0, false, false, false},
    {"quit", Kind::QUIT, 0, false, false, false},
};

// Parses one non-blank, non-comment line; false with a message when it is not a command.
bool parseLine(const std::string& line, ScriptCommand& command, std::string& message) {
    const std::size_t space = line.find_first_of(" \t");
    // Without a blank, space is npos and substr takes the whole line as the name.
    const std::string name = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : trim(line.substr(space));

    if (name == "key") {
        if (rest != "back") {
            message = "key knows only 'back'";
            return false;
        }
        command.kind = Kind::KEY_BACK;
        return true;
    }
    if (name == "expect-text") {
        // "expect-text title Halma Nuvi" splits into the node "title" and the text "Halma Nuvi",
        // with inner blanks kept. As rest is already trimmed, a gap means that some text follows
        // it.
        const std::size_t gap = rest.find_first_of(" \t");
        if (gap == std::string::npos) {
            message = "expect-text takes a node name and a text";
            return false;
        }
        command.kind = Kind::EXPECT_TEXT;
        command.text = rest.substr(0, gap);
        command.expected = trim(rest.substr(gap));
        return true;
    }
    for (const Shape& shape : SHAPES) {
        if (name != shape.name) continue;
        command.kind = shape.kind;
        // Taken before the split into words, so a path or a text may contain blanks.
        if (shape.restOfLine) {
            if (rest.empty()) {
                message = name + " needs an argument";
                return false;
            }
            command.text = rest;
            return true;
        }
        std::vector<std::string> args = words(rest);
        // For wait-node this is one number and one name, so "wait-node button 5" passes and
        // "wait-node button" is refused.
        const std::size_t expected = shape.numbers + (shape.nameArgument ? 1 : 0);
        if (args.size() != expected) {
            message = name + " takes " + std::to_string(expected) + " argument" +
                      (expected == 1 ? "" : "s");
            return false;
        }
        std::size_t next = 0;
        if (shape.nameArgument) command.text = args[next++];
        for (; next < args.size(); ++next) {
            double value = 0;
            if (!parseDouble(args[next], value)) {
                message = "'" + args[next] + "' is not a number";
                return false;
            }
            command.numbers.push_back(value);
        }
        // Only the last number is tested: "drag 10 20 -30 40 1" is accepted, "drag 10 20 30 40 -1"
        // is not.
        if (shape.lastIsDuration && command.numbers.back() < 0) {
            message = "seconds may not be negative";
            return false;
        }
        return true;
    }
    message = "unknown command '" + name + "'";
    return false;
}

}  // namespace

Script parseScript(const std::string& text) {
    Script script;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        ++lineNumber;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        ScriptCommand command;
        command.line = lineNumber;
        std::string message;
        if (!parseLine(line, command, message)) {
            script.commands.clear();
            script.errorLine = lineNumber;
            script.error = "line " + std::to_string(lineNumber) + ": " + message;
            return script;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

Script loadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Script script;
        // errorLine is not set here, since the failure belongs to the file and not to a line.
        script.error = "cannot read the script " + path;
        return script;
    }
    std::ostringstream buffer;
    // An empty file adds nothing to the buffer and so becomes a script with no commands and no
    // error.
    buffer << in.rdbuf();
    return parseScript(buffer.str());
}

}  // namespace desktop
