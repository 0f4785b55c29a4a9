// The driver's calls: what a script asks of the screen, taps in design units, the board as text,
// the stand-in player and the window's close button, through the C interface alone.
#include <cmath>
#include <cstring>
#include <limits>
#include <regex>
#include <thread>

#include "EmbedFixture.h"

namespace embedtest {
namespace {

// Screen positions (design units, origin bottom-left) on the 1366 x 768 screen.
constexpr float PLAY_X = 683, PLAY_Y = 288;          // the menu's play button
constexpr float NEW_GAME_X = 448, NEW_GAME_Y = 407;  // New game on the play-mode choice
constexpr float SEAT0_X = 683, SEAT0_Y = 663;        // star point 0 on the player selection
constexpr float SEAT3_X = 683, SEAT3_Y = 106;        // star point 3
constexpr float START_X = 683, START_Y = 384;        // the selection's play button

// Compared with the status's dialog field once close has been called during a game.
constexpr int32_t PAUSE_DIALOG = 1;  // the offline play scene's pause dialog

// Adds a driver's view to the fixture: taps in design units, which do not depend on the surface
// size, the way into a game of two people, and the board report and move log in a form that tests
// can compare. The helpers work on game_, so create() comes first.
class EmbedDriverTest : public EmbedFixture {
  protected:
    // Both phases go out with no step between them. A failed ASSERT leaves this helper alone, not
    // the test that called it.
    void designTap(float x, float y) {
        ASSERT_EQ(halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_BEGAN, x, y), HALMA_NUVI_OK);
        ASSERT_EQ(halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_ENDED, x, y), HALMA_NUVI_OK);
    }
    // From the splash to an offline game where people sit on star points 0 and 3 (two taps
    // make a seat a person's).
    void startGameOfTwoPeople() {
        // Works from the splash as well as from the menu: the close test calls it with the menu
        // already up.
        ASSERT_TRUE(reachScreen("SceneMenu", 10)) << screen();
        // A transition takes no input, so each screen gets a second to settle before it is tapped;
        // an earlier tap could be lost.
        advance(1.0);
        designTap(PLAY_X, PLAY_Y);
        ASSERT_TRUE(reachScreen("DialogPlaySelects", 3)) << screen();
        advance(1.0);
        designTap(NEW_GAME_X, NEW_GAME_Y);
        ASSERT_TRUE(reachScreen("ScenePlayerSelects", 3)) << screen();
        advance(1.0);
        for (const auto& [x, y] : {std::pair{SEAT0_X, SEAT0_Y}, std::pair{SEAT3_X, SEAT3_Y}}) {
            for (int i = 0; i < 2; ++i) {
                designTap(x, y);
                advance(0.6);
            }
        }
        designTap(START_X, START_Y);
        ASSERT_TRUE(reachScreen("ScenePlayOff", 3)) << screen();
        // The screen's name can change while the transition still blocks input, so the name alone
        // does not mean that the game can be played.
        ASSERT_TRUE(advanceUntil([this](const HalmaNuviStatus&) { return ready(); }, 3));
        advance(1.0);
    }
    // Compared with 1 because a refusal comes back through the same int as an error code, which
    // would also count as true.
    bool ready() { return halma_nuvi_input_ready(game_) == 1; }
    std::string report() {
        size_t length = 0;
        // The first call passes no buffer and asks for the length alone; the second fills a buffer
        // with one extra byte for the terminator, which resize then drops. A report of 300
        // characters needs 301 bytes. No step may come between the two calls, or the length could
        // be out of date.
        EXPECT_EQ(halma_nuvi_board_report(game_, nullptr, 0, &length), HALMA_NUVI_OK)
            << halma_nuvi_last_error();
        std::string text(length + 1, '\0');
        EXPECT_EQ(halma_nuvi_board_report(game_, text.data(), text.size(), nullptr), HALMA_NUVI_OK);
        text.resize(length);
        return text;
    }
    std::string boardOf(const std::string& report) {
        // Skips the six characters of "board " and takes one character for each of the 121 holes.
        // The result is empty without a board and shorter if the report ends early, so callers
        // check its size before they index it.
        const size_t at = report.find("board ");
        return at == std::string::npos ? "" : report.substr(at + 6, 121);
    }
    // The log's move lines, in order.
    std::vector<std::string> moves() const {
        std::vector<std::string> lines;
        for (const std::string& line : host_.logLines) {
            // Searching backwards from position 0 can match at the start of the line and nowhere
            // else, so a line that mentions a move further in is left out.
            if (line.rfind("move ", 0) == 0) lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(EmbedDriverTest, TheQueriesSeeTheSplashTheMenuAndATransition) {
    create();
    advance(1.0 / 60);
    EXPECT_EQ(halma_nuvi_has_node(game_, "buttonPlay"), 0) << "the splash has no play button";
    EXPECT_EQ(halma_nuvi_input_ready(game_), 1);
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    EXPECT_EQ(halma_nuvi_has_node(game_, "buttonPlay"), 1);
    EXPECT_EQ(halma_nuvi_has_node(game_, "no such node"), 0);
    EXPECT_EQ(halma_nuvi_has_node(game_, ""), 0) << "nodes nobody named are not found by no name";
    EXPECT_EQ(halma_nuvi_label_text(game_, "", nullptr, 0, nullptr), 0);
    // A node that is no label has no text; text and length are then left alone.
    char text[8] = "keep";
    // Buffer and length start with recognisable values, so a write to either would show.
    size_t length = 99;
    EXPECT_EQ(halma_nuvi_label_text(game_, "buttonPlay", text, sizeof text, &length), 0);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(length, 99u);

    HalmaNuviArea area{};
    ASSERT_EQ(halma_nuvi_visible_area(game_, &area), HALMA_NUVI_OK);
    EXPECT_EQ(area.width, 1366);
    EXPECT_EQ(area.height, 768);
    // The scale is pixels per design unit: here 1366 units take 1366 pixels.
    EXPECT_EQ(area.scale, 1.0f);
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.pixelWidth, WIDTH);
    // Twice as tall: the area fills the width and sits between bars of 384 pixels.
    ASSERT_EQ(halma_nuvi_resize(game_, WIDTH, 2 * HEIGHT), HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_visible_area(game_, &area), HALMA_NUVI_OK);
    EXPECT_EQ(area.width, 1366);
    EXPECT_EQ(area.scale, 1.0f);
    // The surface is 1536 pixels high and the area 768, which leaves 768 to share between two
    // bars.
    EXPECT_EQ(area.y, HEIGHT / 2);
    EXPECT_EQ(area.pixelHeight, HEIGHT);
    // Half the size: half a pixel a unit.
    ASSERT_EQ(halma_nuvi_resize(game_, WIDTH / 2, HEIGHT / 2), HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_visible_area(game_, &area), HALMA_NUVI_OK);
    // 683 pixels for 1366 units across and 384 for 768 up both give 0.5.
    EXPECT_EQ(area.scale, 0.5f);
    EXPECT_EQ(area.pixelWidth, WIDTH / 2);

    // A design tap lands where the button is drawn whatever the surface; the play modes come in
    // through a transition that takes no input.
    designTap(PLAY_X, PLAY_Y);
    // Stays set once any check finds input blocked. The wait needs ready() as well as the name;
    // otherwise it could end in the middle of the transition. The surface is still half size here,
    // while the tap uses the same design position as before.
    bool sawTransition = false;
    EXPECT_TRUE(advanceUntil(
        [&](const HalmaNuviStatus& s) {
            sawTransition = sawTransition || !ready();
            return std::string(s.screen) == "DialogPlaySelects" && ready();
        },
        3))
        << screen();
    EXPECT_TRUE(sawTransition);
}

// The design finger and the host's fingers share one place: whichever goes down first holds it
// until it is lifted, and the other is ignored meanwhile.
TEST_F(EmbedDriverTest, TheDesignFingerFollowsTheOneFingerRule) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    // A host finger is down: the design tap is not seen, and the host's finger is kept.
    ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_BEGAN, 5, 10, 10), HALMA_NUVI_OK);
    // An ignored touch is no error: designTap still expects OK from both calls, so only the screen
    // tells whether the tap counted.
    designTap(PLAY_X, PLAY_Y);
    advance(1.5);
    EXPECT_STREQ(status().screen, "SceneMenu");
    // Finger 5 has to be lifted first, or the design finger below would be ignored as well.
    ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_ENDED, 5, 10, 10), HALMA_NUVI_OK);
    // The design finger down: the host's fingers wait for it.
    ASSERT_EQ(halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_BEGAN, PLAY_X, PLAY_Y),
              HALMA_NUVI_OK);
    // Finger 6 comes and goes while the design finger is down. It must neither press anything nor
    // end the design touch, whose release still has to open the play choice.
    tap(10, 10, 6);
    ASSERT_EQ(halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_ENDED, PLAY_X, PLAY_Y),
              HALMA_NUVI_OK);
    EXPECT_TRUE(reachScreen("DialogPlaySelects", 3)) << screen();
}

TEST_F(EmbedDriverTest, TheBoardReportShowsTheGameAndNothingOutsideOne) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    char text[16] = "keep";
    size_t length = 0;
    // The arguments are fine but the menu has no board, so the answer is a state error, and the
    // buffer keeps its text.
    EXPECT_EQ(halma_nuvi_board_report(game_, text, sizeof text, &length), HALMA_NUVI_ERROR_STATE);
    EXPECT_NE(std::string(halma_nuvi_last_error()).find("no board"), std::string::npos);
    EXPECT_STREQ(text, "keep");

    startGameOfTwoPeople();
    const std::string whole = report();
    const std::string board = boardOf(whole);
    ASSERT_EQ(board.size(), 121u) << whole;
    // Character n stands for hole n, and its digit names the seat whose pawn is there. Seat 0
    // starts on holes 0 to 9 and seat 3 on holes 111 to 120, the last ten.
    EXPECT_EQ(board.substr(0, 10), std::string(10, '0')) << whole;
    EXPECT_EQ(board.substr(111), std::string(10, '3')) << whole;
    // The line breaks on both sides make this match a whole line, not part of a longer one.
    EXPECT_NE(whole.find("\nturn 0\n"), std::string::npos) << whole;
    EXPECT_NE(whole.find("seat 3 point 3 type 2 moves 0"), std::string::npos) << whole;
    char label[32] = "";
    size_t labelLength = 0;
    ASSERT_EQ(halma_nuvi_label_text(game_, "turnLabel", label, sizeof label, &labelLength), 1);
    EXPECT_NE(std::string(label).find("Turn"), std::string::npos) << label;
    // The reported length leaves out the terminator, although the size passed in has to include
    // room for it.
    EXPECT_EQ(labelLength, std::strlen(label));

    // A small buffer gets the start, terminated, and the whole length.
    ASSERT_EQ(halma_nuvi_board_report(game_, text, sizeof text, &length), HALMA_NUVI_OK);
    // The buffer has 16 bytes, so 15 characters and the terminator fit. The length still tells how
    // much room the whole report needs.
    EXPECT_EQ(std::string(text), whole.substr(0, sizeof text - 1));
    EXPECT_EQ(length, whole.size());

    // People's seats wait for touches: no move without the stand-in player.
    advance(5);
    // Comparing the whole report covers the turn and the move counts as well as the pawns.
    EXPECT_EQ(report(), whole);
    EXPECT_TRUE(moves().empty());
}

TEST_F(EmbedDriverTest, TheStandInPlayerMovesThePeoplesSeatsTheSameWayForTheSameSeed) {
    std::vector<std::string> firstRun;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // The second run has to start like the first: the old game is destroyed, the profile it
        // may have saved to is removed, and the log is emptied so that moves() counts this run
        // alone.
        if (run == 1) {
            ASSERT_EQ(halma_nuvi_destroy(game_), HALMA_NUVI_OK);
            game_ = nullptr;
            std::filesystem::remove_all(profile_);
            host_.logLines.clear();
        }
        create();
        // Switched on while the splash is up, and expected to hold through the screens until the
        // game begins.
        ASSERT_EQ(halma_nuvi_set_autoplay(game_, 1), HALMA_NUVI_OK);
        startGameOfTwoPeople();
        ASSERT_TRUE(advanceUntil([&](const HalmaNuviStatus&) { return moves().size() >= 4; }, 60))
            << "the stand-in player made " << moves().size() << " moves";
        if (run == 1) {
            // Both runs stop at the same condition, so the whole lists can be compared, not just
            // the first four moves.
            EXPECT_EQ(moves(), firstRun);
            break;
        }
        // Copied now because play goes on below and adds more moves to the log.
        firstRun = moves();
        // Each seat moved in turn, and the last move's pawn stands on its hole once it landed.
        const std::regex line(R"(move (\d+): seat (\d) pawn (\d) to hole (\d+))");
        // The match keeps positions inside firstRun[3], so that string must stay unchanged until
        // the last group has been read.
        std::smatch m;
        ASSERT_TRUE(std::regex_match(firstRun[3], m, line)) << firstRun[3];
        // The turns go seat 0, 3, 0, 3, so the fourth move is the second one of seat 3 and is
        // numbered 2, not 4.
        EXPECT_EQ(m[1], "2");
        EXPECT_EQ(m[2], "3");
        const int hole = std::stoi(m[4]);
        advance(4.0);
        const std::string board = boardOf(report());
        // Protects the index below, since boardOf can return a shorter text.
        ASSERT_EQ(board.size(), 121u);
        EXPECT_EQ(board[hole], '3') << board;

        // Turned off, the seats wait for their people again.
        ASSERT_EQ(halma_nuvi_set_autoplay(game_, 0), HALMA_NUVI_OK);
        const size_t made = moves().size();
        // As long as the limit for a new move after autoplay is back on, so the silence is not
        // just slow play.
        advance(10.0);
        EXPECT_EQ(moves().size(), made);
        ASSERT_EQ(halma_nuvi_set_autoplay(game_, 1), HALMA_NUVI_OK);
        EXPECT_TRUE(
            advanceUntil([&](const HalmaNuviStatus&) { return moves().size() > made; }, 10));
    }
}

TEST_F(EmbedDriverTest, CloseOpensThePauseInAGameAndEndsTheRunOnTheMenu) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    // ENDED is an answer to the host and does not tear the game down: the same game_ is played on
    // from the menu in the next line.
    EXPECT_EQ(halma_nuvi_close(game_), HALMA_NUVI_ENDED);
    startGameOfTwoPeople();
    EXPECT_EQ(halma_nuvi_close(game_), HALMA_NUVI_OK);
    // OK says that the close was taken as a request to pause. The dialog appears in the steps that
    // follow, over the play scene, whose name stays in the status.
    EXPECT_TRUE(advanceUntil([](const HalmaNuviStatus& s) { return s.dialog == PAUSE_DIALOG; }, 2));
    EXPECT_STREQ(status().screen, "ScenePlayOff");
}

TEST_F(EmbedDriverTest, BadArgumentsAreRefusedWithAReason) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    char text[8];
    // A pointer that is not null but leads to no game, so the interface cannot get by with a null
    // check.
    HalmaNuvi* notTheGame = reinterpret_cast<HalmaNuvi*>(text);
    struct Case {
        const char* what;
        // Held as a function so that each call runs inside the loop, directly before its own error
        // message is read.
        std::function<int()> call;
        int expected;
    };
    const Case cases[] = {
        {"has_node without a name", [&] { return halma_nuvi_has_node(game_, nullptr); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"label_text without a name",
         [&] { return halma_nuvi_label_text(game_, nullptr, text, sizeof text, nullptr); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"label_text with a size but no buffer",
         [&] { return halma_nuvi_label_text(game_, "title", nullptr, 8, nullptr); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"board_report with a size but no buffer",
         [&] { return halma_nuvi_board_report(game_, nullptr, 8, nullptr); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a design touch of an unknown phase",
         [&] { return halma_nuvi_touch_design(game_, 9, 1, 1); }, HALMA_NUVI_ERROR_ARGUMENT},
        {"a design touch at NaN",
         [&] { return halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_BEGAN, 1, nan); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a design touch at infinity",
         [&] {
             // Infinity goes into x and the NaN above into y, so the two rows check both
             // coordinates.
             return halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_BEGAN,
                                            std::numeric_limits<float>::infinity(), 1);
         },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"no place for the area", [&] { return halma_nuvi_visible_area(game_, nullptr); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"autoplay neither on nor off", [&] { return halma_nuvi_set_autoplay(game_, 2); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a query of no game", [&] { return halma_nuvi_input_ready(notTheGame); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"close of no game", [&] { return halma_nuvi_close(nullptr); }, HALMA_NUVI_ERROR_ARGUMENT},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.call(), test.expected) << test.what;
        EXPECT_STRNE(halma_nuvi_last_error(), "") << test.what;
    }
    EXPECT_EQ(halma_nuvi_has_node(game_, "buttonPlay"), 1) << "the game is as it was";
    // The successful query just above has cleared the message left by the last refusal.
    EXPECT_STREQ(halma_nuvi_last_error(), "");

    // Another thread is refused every call.
    std::vector<int> results;
    // The thread collects the codes and leaves the checks to the test's own thread. On the menu a
    // board report would otherwise be a state error, so its thread error shows that the thread is
    // checked before the game's state.
    std::thread other([&] {
        HalmaNuviArea area;
        results = {halma_nuvi_has_node(game_, "title"),
                   halma_nuvi_label_text(game_, "title", text, sizeof text, nullptr),
                   halma_nuvi_input_ready(game_),
                   halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_BEGAN, 1, 1),
                   halma_nuvi_visible_area(game_, &area),
                   halma_nuvi_board_report(game_, text, sizeof text, nullptr),
                   halma_nuvi_set_autoplay(game_, 1),
                   halma_nuvi_close(game_)};
    });
    // The results may be read only after the join, which makes the other thread's writes visible
    // here.
    other.join();
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], HALMA_NUVI_ERROR_THREAD) << "call " << i;
}

TEST_F(EmbedDriverTest, AHostFunctionMayAskButNotTouchOrClose) {
    create();
    std::vector<int> inside;
    // Runs inside a host call, while the game is in the middle of its own work. The empty check
    // keeps the answers from the first call that names SceneMenu.
    host_.duringCall = [&] {
        if (inside.empty() && host_.calls.back().find("SceneMenu") != std::string::npos) {
            HalmaNuviArea area;
            // A query answers 0 or 1, or a negative code when refused. The comparison keeps just
            // whether it was allowed, as the answer itself may vary while the menu is coming up.
            inside = {halma_nuvi_has_node(game_, "buttonPlay") >= 0,
                      halma_nuvi_input_ready(game_) >= 0,
                      halma_nuvi_visible_area(game_, &area),
                      halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_BEGAN, 1, 1),
                      halma_nuvi_set_autoplay(game_, 1),
                      halma_nuvi_close(game_)};
        }
    };
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    // Shows that the hook really ran, and protects the indexing below.
    ASSERT_EQ(inside.size(), 6u);
    EXPECT_EQ(inside[0], 1);
    EXPECT_EQ(inside[1], 1);
    EXPECT_EQ(inside[2], HALMA_NUVI_OK);
    // The thread is the right one and the arguments are valid; what is wrong is the moment, so
    // calls that would change the game get a state error.
    EXPECT_EQ(inside[3], HALMA_NUVI_ERROR_STATE);
    EXPECT_EQ(inside[4], HALMA_NUVI_ERROR_STATE);
    EXPECT_EQ(inside[5], HALMA_NUVI_ERROR_STATE);
}

}  // namespace
}  // namespace embedtest
