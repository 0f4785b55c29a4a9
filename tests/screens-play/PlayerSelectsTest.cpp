// The player selection: toggling seats, the change hint, starting a game and going back.
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "screens/ScenePlayerSelects.h"
#include "tests/screens-play/PlayFixture.h"

namespace playtest {
namespace {

// Drives the selection screen by taps, by direct calls of the play callback and by the back key,
// then checks the seats, the hint, the toasts and the roster handed to the play scene. The tests
// open the screen with open() and set seats with choose(), which paces its taps by the tint; the
// back test starts the scene itself to act during its opening. Seat choices and roster types are
// separate numberings: an empty seat is choice 1 but type 0.
class PlayerSelectsTest : public PlayFixture {
  protected:
    ScenePlayerSelects* open() {
        engine::Director::shared().runWithScene(ScenePlayerSelects::scene());
        app().step();
        // Lets the opening run out before a test touches anything.
        advance(1.0);
        return screen<ScenePlayerSelects>();
    }
    void tapSeat(ScenePlayerSelects* selects, int seat) { tapNode(selects->getSeatBase(seat)); }
    // Taps a seat until it shows that choice, letting each tint end first.
    void choose(ScenePlayerSelects* selects, int seat, int choice) {
        // Taps nothing if the seat already shows the choice. From none, a person takes two taps,
        // passing through computer.
        while (selects->getSeatChoice(seat) != choice) {
            tapSeat(selects, seat);
            advance(0.6);
        }
    }
};

TEST_F(PlayerSelectsTest, EverySeatStartsEmptyWithTheHintShown) {
    ScenePlayerSelects* selects = open();
    ASSERT_NE(selects, nullptr);
    for (int seat = 0; seat < 6; ++seat) {
        EXPECT_EQ(selects->getSeatChoice(seat), ScenePlayerSelects::CHOICE_NONE);
        EXPECT_EQ(selects->getSeatLabel(seat)->getString(), "none");
    }
    EXPECT_EQ(selects->getChangeHint()->getTag(), ScenePlayerSelects::HINT_SHOWN);
}

TEST_F(PlayerSelectsTest, TapsCycleASeatAndATapDuringTheTintIsIgnored) {
    ScenePlayerSelects* selects = open();
    struct Step {
        double waitBefore;  // seconds since the previous tap
        const char* shown;
    };
    // 0.5 s of tint follow every accepted tap.
    const Step steps[] = {
        {0.0, "comp"}, {0.2, "comp"}, {0.6, "human"}, {0.6, "none"}, {0.6, "comp"}};
    // Each wait counts from the previous tap, accepted or not. The second comes 0.2 s into the
    // tint and leaves "comp"; the third, about 0.8 s after the first, gives "human"; the last
    // wraps round from "none" to "comp".
    for (const Step& step : steps) {
        advance(step.waitBefore);
        tapSeat(selects, 4);
        EXPECT_EQ(selects->getSeatLabel(4)->getString(), step.shown) << "after " << step.waitBefore;
    }
    // Only the tapped seat changed; the hint went with the first change.
    for (int seat : {0, 1, 2, 3, 5}) EXPECT_EQ(selects->getSeatChoice(seat), 1);
    EXPECT_EQ(selects->getChangeHint()->getTag(), ScenePlayerSelects::HINT_GONE);
    EXPECT_FALSE(selects->getChangeHint()->isVisible());
    advance(2.0);
    EXPECT_FALSE(selects->getChangeHint()->isVisible()) << "it no longer blinks";
}

TEST_F(PlayerSelectsTest, FewerThanTwoSeatsShowsTheToastAndStays) {
    ScenePlayerSelects* selects = open();
    selects->ButtonPlayCallback(nullptr);
    choose(selects, 3, ScenePlayerSelects::CHOICE_HUMAN);
    // Pressed first with no seat taken and now with one, so the same toast is expected twice.
    selects->ButtonPlayCallback(nullptr);
    advance(1.0);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Select at least two player",
                                                  "Select at least two player"}));
    EXPECT_EQ(screen<ScenePlayerSelects>(), selects);
    // A refused start must leave the screen open to further presses.
    EXPECT_FALSE(selects->isFrozen());
}

TEST_F(PlayerSelectsTest, PlayWritesTheRosterAndOpensThePlayScene) {
    ScenePlayerSelects* selects = open();
    choose(selects, 2, ScenePlayerSelects::CHOICE_COMP);
    choose(selects, 5, ScenePlayerSelects::CHOICE_COMP);
    tapButton("buttonPlay");
    // Read before the clock advances: the roster is written by the press itself, and the lowest
    // taken seat moves first.
    EXPECT_EQ(CustomVar::currentPlayer, 2);
    const int32_t types[6] = {0, 0, 1, 0, 0, 1};
    for (int seat = 0; seat < 6; ++seat) EXPECT_EQ(CustomVar::Players[seat].type, types[seat]);
    // Names count the taken seats in order rather than using seat numbers, so seat 5 becomes
    // Player_2.
    EXPECT_EQ(CustomVar::Players[2].name, "Player_1");
    EXPECT_EQ(CustomVar::Players[5].name, "Player_2");
    advance(0.5);
    ScenePlayOff* play = screen<ScenePlayOff>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getCurrentSeat(), 2);
    EXPECT_EQ(play->getSeat(2).player.type, CustomVar::TYPE_COMP);
}

TEST_F(PlayerSelectsTest, BackLeavesAtOnceEvenWhileTheButtonsGrow) {
    engine::Director::shared().runWithScene(ScenePlayerSelects::scene());
    app().step();
    // Sent after a single step, with no wait for the opening; one more step must already have
    // begun the transition.
    app().key(engine::KEY_BACK);
    app().step();
    EXPECT_TRUE(engine::Director::shared().isInTransition());
    advance(0.6);
    EXPECT_NE(screen<engine::Node>(), nullptr);
    EXPECT_EQ(screen<ScenePlayerSelects>(), nullptr);
    EXPECT_TRUE(find("selects") != nullptr) << "the play-mode dialog shows its choice";
}

}  // namespace
}  // namespace playtest
