// Text fields: keyboard attach/detach, typing through the delegate (which may refuse), the
// placeholder, and the room-name rules a screen builds on them.
#include <gtest/gtest.h>

#include "engine/TextField.h"
#include "engine/TextInput.h"
#include "engine/Utf8.h"
#include "tests/engine-visual/VisualFixtures.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// The room dialog's rules: no space, tab, '#', ':' or ';'; a line feed passes; at most eight
// characters; deleting is always allowed. Attaching can be refused too.
struct RoomNameRules : engine::TextFieldDelegate {
    // True from these hooks means "refuse", so the attach hook can hand this flag straight back.
    bool refuseAttach = false;
    int attaches = 0, detaches = 0;
    bool onTextFieldAttachWithIME(engine::TextFieldTTF*) override {
        ++attaches;
        return refuseAttach;
    }
    bool onTextFieldDetachWithIME(engine::TextFieldTTF*) override {
        ++detaches;
        return false;
    }
    bool onTextFieldInsertText(engine::TextFieldTTF* field, const std::string& text) override {
        // Each comparison is against the whole text, so the rules work only if characters are
        // offered one at a time: a pasted "c:d" compared as one string would match none of them.
        if (text == " " || text == "\t" || text == "#" || text == ":" || text == ";") return true;
        // Answered before the length test, so Enter still gets through when the field already
        // holds eight characters.
        if (text == "\n") return false;
        // The count is taken before the new character goes in: at 7 the eighth is accepted, at 8
        // the ninth is refused.
        return field->getCharCount() > 7;
    }
};

// The root is a member, so its constructor has already installed the resource root when SetUp asks
// for fonts/test.ttf. The keyboard vector records every up (true) and down (false) the listener
// hears, in order.
struct Fields : enginetest::SceneFixture {
    visualtest::ResourceRoot root;
    RoomNameRules rules;
    engine::TextFieldTTF* field = nullptr;
    std::vector<bool> keyboard;

    void SetUp() override {
        enginetest::SceneFixture::SetUp();
        field = engine::TextFieldTTF::create("room name here..", "fonts/test.ttf", 35);
        ASSERT_NE(field, nullptr);
        field->setDelegate(&rules);
        field->setPlaceholderColor({255, 255, 255, 90});
        field->setTextColor({255, 255, 255, 255});
        field->setCursorEnabled(true);
        field->setCursorChar('|');
        scene_->addChild(field);
        engine::TextInput::shared().setKeyboardListener(
            [this](bool up) { keyboard.push_back(up); });
    }
    void TearDown() override {
        // TextInput is shared between tests and the listener holds this fixture's pointer, so it
        // has to be cleared before the fixture goes away.
        engine::TextInput::shared().setKeyboardListener(nullptr);
        enginetest::SceneFixture::TearDown();
    }
};

TEST_F(Fields, DelegateRefusesCharactersAndLength) {
    EXPECT_FALSE(engine::TextInput::shared().insertText("x"));  // nothing attached yet
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_EQ(engine::TextInput::shared().getAttachedField(), field);
    EXPECT_EQ(keyboard, std::vector<bool>{true});

    engine::TextInput::shared().insertText("ab c:d;e#f\tg");
    EXPECT_EQ(field->getString(), "abcdefg");
    engine::TextInput::shared().insertText("hij");  // nine typed: stops at eight
    EXPECT_EQ(field->getString(), "abcdefgh");
    EXPECT_EQ(field->getCharCount(), 8u);
    // Deleting does not pass through the insert rule, so it works on a full field too.
    EXPECT_TRUE(engine::TextInput::shared().deleteBackward());
    EXPECT_EQ(field->getString(), "abcdefg");
}

TEST_F(Fields, CountsCharactersNotBytes) {
    field->attachWithIME();
    engine::TextInput::shared().insertText(
        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    // Nine two-byte characters are typed. A limit counted in bytes would have stopped after four
    // of them, at 8 bytes.
    EXPECT_EQ(field->getCharCount(), 8u);
    engine::TextInput::shared().deleteBackward();
    EXPECT_EQ(engine::utf8::length(field->getString()), 7u);
    // Seven characters of two bytes each. Erasing a single byte would have left 15 and a broken
    // character.
    EXPECT_EQ(field->getString().size(), 14u);
}

TEST_F(Fields, EnterClosesTheKeyboardAndNeverLandsInTheText) {
    field->attachWithIME();
    engine::TextInput::shared().insertText("ab\ncd");
    // The line feed detaches the field even though the delegate let it pass, so the "cd" behind it
    // finds no field to go to.
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(engine::TextInput::shared().getAttachedField(), nullptr);
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
    EXPECT_EQ(rules.detaches, 1);
}

TEST_F(Fields, RefusedAttachLeavesTheKeyboardDown) {
    rules.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_TRUE(keyboard.empty());
    EXPECT_FALSE(engine::TextInput::shared().insertText("a"));
}

TEST_F(Fields, PlaceholderShowsWhileEmptyAndTheCursorWhileAttached) {
    // Measured while the field is empty, so this is the width of the placeholder and the reference
    // for the checks below.
    const float placeholderWidth = field->getContentSize().width;
    field->setString("ab");  // set directly: no delegate
    EXPECT_LT(field->getContentSize().width, placeholderWidth);
    const float text = field->getContentSize().width;
    field->attachWithIME();
    EXPECT_GT(field->getContentSize().width, text);  // "ab|"
    field->detachWithIME();
    EXPECT_FLOAT_EQ(field->getContentSize().width, text);
    field->setString("");
    EXPECT_FLOAT_EQ(field->getContentSize().width, placeholderWidth);
    // The placeholder is painted in its own colour.
    const engine::Image& pixels = field->getRenderedImage();
    // The match is exact, alpha included, so it takes a pixel the glyph covers fully; blended edge
    // pixels do not count.
    bool placeholderColour = false;
    for (int y = 0; y < pixels.height() && !placeholderColour; ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.pixelAt(x, y) == engine::Rgba{255, 255, 255, 90}) placeholderColour = true;
    EXPECT_TRUE(placeholderColour);
}

TEST_F(Fields, ARemovedFieldLetsGoOfTheKeyboard) {
    engine::TextFieldTTF* other =
        engine::TextFieldTTF::create("search here..", "fonts/test.ttf", 25);
    scene_->addChild(other);
    field->attachWithIME();
    other->attachWithIME();  // takes the keyboard over
    // The handover detaches the first field but leaves the keyboard up, so the listener hears
    // neither a false nor a second true.
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(keyboard, std::vector<bool>{true});
    // From here on only the shared input is examined, not the removed field, whose last reference
    // the scene may have held.
    other->removeFromParent();
    app().step();
    EXPECT_EQ(engine::TextInput::shared().getAttachedField(), nullptr);
    EXPECT_FALSE(engine::TextInput::shared().insertText("a"));
}

}  // namespace
