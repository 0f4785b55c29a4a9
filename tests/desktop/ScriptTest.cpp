/*
 * Checks how script text becomes commands, without running them. A parse gives either the commands
 * in script order, each with its kind, line, numbers and text, or an error with its line and no
 * commands. One test reads a good script, one feeds in a bad script per case, and the last asks
 * for a file that can't be read.
 */
#include <gtest/gtest.h>

#include "desktop/driver/Script.h"

namespace {

using desktop::parseScript;
using Kind = desktop::ScriptCommand::Kind;

TEST(Script, readsEveryCommandWithItsLineAndArguments) {
    const auto script = parseScript(
        "# a comment\n"
        "wait 1.5\n"
        "\n"
        "tap 683 384\r\n"
        "drag 10 20 30.5 40 0.25\n"
        "key back\n"
        "text  Budi Santoso \n"
        "screenshot out dir/shot.png\n"
        "expect-screen SceneMenu\n"
        "expect-node result\n"
        "wait-node result 3\n"
        "   quit\n");
    ASSERT_TRUE(script.ok()) << script.error;
    struct Expected {
        Kind kind;
        int line;
        std::vector<double> numbers;
        std::string text;
    };
    // Numbers and text are kept apart whatever their order in the line: wait-node names its node
    // first, yet 3 lands in numbers and the name in text.
    const std::vector<Expected> expected = {
        {Kind::WAIT, 2, {1.5}, ""},
        {Kind::TAP, 4, {683, 384}, ""},
        {Kind::DRAG, 5, {10, 20, 30.5, 40, 0.25}, ""},
        {Kind::KEY_BACK, 6, {}, ""},
        {Kind::TEXT, 7, {}, "Budi Santoso"},
        {Kind::SCREENSHOT, 8, {}, "out dir/shot.png"},
        {Kind::EXPECT_SCREEN, 9, {}, "SceneMenu"},
        {Kind::EXPECT_NODE, 10, {}, "result"},
        {Kind::WAIT_NODE, 11, {3}, "result"},
        {Kind::QUIT, 12, {}, ""},
    };
    ASSERT_EQ(script.commands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& c = script.commands[i];
        EXPECT_EQ(c.kind, expected[i].kind) << i;
        EXPECT_EQ(c.line, expected[i].line) << i;
        EXPECT_EQ(c.numbers, expected[i].numbers) << i;
        EXPECT_EQ(c.text, expected[i].text) << i;
    }
}

TEST(Script, anUnreadableLineIsReportedWithItsNumber) {
    struct Case {
        std::string text;
        int line;
        std::string messagePart;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", 2, "unknown command 'jump'"},
        {"tap 1\n", 1, "tap takes 2 arguments"},
        {"tap 1 2 3\n", 1, "tap takes 2 arguments"},
        {"wait soon\n", 1, "'soon' is not a number"},
        {"wait nan\n", 1, "'nan' is not a number"},
        {"wait -1\n", 1, "may not be negative"},
        {"\n\ndrag 0 0 1 1 -2\n", 3, "may not be negative"},
        {"key home\n", 1, "key knows only 'back'"},
        {"text\n", 1, "text needs an argument"},
        {"screenshot   \n", 1, "screenshot needs an argument"},
        {"expect-screen\n", 1, "expect-screen takes 1 argument"},
        {"wait-node result\n", 1, "wait-node takes 2 arguments"},
        {"expect-text seatName1\n", 1, "expect-text takes a node name and a text"},
        {"quit now\n", 1, "quit takes 0 arguments"},
    };
    for (const Case& c : cases) {
        const auto script = parseScript(c.text);
        EXPECT_FALSE(script.ok()) << c.text;
        EXPECT_EQ(script.errorLine, c.line) << c.text;
        // rfind with position 0 can match only at the very start, so the message has to begin with
        // its line number.
        EXPECT_EQ(script.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u)
            << script.error;
        EXPECT_NE(script.error.find(c.messagePart), std::string::npos) << script.error;
        // All or nothing: in the first case "wait 1" is readable, yet it is dropped because the
        // next line is not.
        EXPECT_TRUE(script.commands.empty());
    }
}

TEST(Script, aMissingFileIsAnError) {
    const auto script = desktop::loadScript("/nonexistent/halma-script.txt");
    EXPECT_FALSE(script.ok());
    EXPECT_NE(script.error.find("cannot read"), std::string::npos);
}

}  // namespace
