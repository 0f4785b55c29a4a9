// SDL's events as the game's calls, event by event, against a sink that writes down each call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/window/InputMapper.h"

namespace {

using desktop::InputMapper;

// Builds SDL events by hand, feeds them through InputMapper::handle one at a time and compares the
// strings the sink wrote down with an expected list. The free functions each return a zeroed event
// with just the members that matter filled in. The table test gives each row a fresh mapper and
// sink, so nothing held down or minimised in one row leaks into the next. The last test covers
// quitting, where the sink's answer to close() decides what handle returns.
class RecordingSink : public desktop::InputSink {
  public:
    std::vector<std::string> calls;
    // The answer close() gives; the quit test flips it to see handle turn from true to false.
    bool takesClose = true;

    void touch(int phase, int64_t id, float x, float y) override {
        // The phase is the index into this table, so the order has to match the numbers the mapper
        // sends: 0 for began up to 3 for cancelled.
        static const char* const PHASES[] = {"began", "moved", "ended", "cancelled"};
        // The casts drop any fraction, so expected strings hold whole pixels and need no float
        // formatting.
        calls.push_back(std::string(PHASES[phase]) + " " + std::to_string(id) + " " +
                        std::to_string(static_cast<int>(x)) + "," +
                        std::to_string(static_cast<int>(y)));
    }
    void back() override { calls.push_back("back"); }
    void text(const char* utf8) override { calls.push_back(std::string("text ") + utf8); }
    void deleteBackward() override { calls.push_back("delete"); }
    void background() override { calls.push_back("background"); }
    void foreground() override { calls.push_back("foreground"); }
    bool close() override {
        calls.push_back("close");
        return takesClose;
    }
    void resized() override { calls.push_back("resized"); }
    void exposed() override { calls.push_back("exposed"); }
    void toggleFullscreen() override { calls.push_back("fullscreen"); }
};

// SDL_Event is a union, so the type decides whether the motion or the button member is filled;
// button is ignored for a motion. Passing SDL_TOUCH_MOUSEID as which marks the mouse event SDL
// makes up from a finger.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
    }
    return e;
}
// SDL gives finger positions as fractions from 0 to 1, not points, so x and y here are not on the
// same scale as those of mouse().
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Only key presses are built; repeat stands for the further presses SDL sends while a key is held.
SDL_Event key(SDL_Keycode code, bool repeat = false, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a fixed array rather than a pointer, so the text is copied in, cut to fit
    // and terminated.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    return e;
}
SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// Rows with several events check what the mapper remembers between them. Motion before the press
// or after the release must record nothing, and so must a restore with no minimise before it.
// Losing the focus cancels the mouse touch, id -1, before finger 3, both at 0,0, and the late
// button release then stays silent. A repeated F11 is dropped, while a repeated Backspace deletes
// again.
TEST(InputMapperTest, eachEventBecomesTheGamesCall) {
    const struct {
        const char* what;
        bool keyboard;  // a text field has the keyboard
        std::vector<SDL_Event> events;
        std::vector<std::string> calls;
    } cases[] = {
        {"the left button is a touch in pixels (twice the points here)",
         false,
         {mouse(SDL_MOUSEMOTION, 5, 5), mouse(SDL_MOUSEBUTTONDOWN, 10, 20),
          mouse(SDL_MOUSEMOTION, 11, 21), mouse(SDL_MOUSEBUTTONUP, 12, 22),
          mouse(SDL_MOUSEMOTION, 13, 23)},
         {"began -1 20,40", "moved -1 22,42", "ended -1 24,44"}},
        {"a second button touches nothing, even with the first down",
         false,
         {mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), mouse(SDL_MOUSEBUTTONDOWN, 2, 2),
          mouse(SDL_MOUSEBUTTONUP, 3, 3, SDL_BUTTON_RIGHT), mouse(SDL_MOUSEBUTTONUP, 4, 4)},
         {"began -1 4,4", "ended -1 8,8"}},
        {"a finger is a touch of its own id, in fractions of the drawable; its mouse copy is not",
         false,
         {finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
          mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), finger(SDL_FINGERUP, 7, 1, 1),
          finger(SDL_FINGERMOTION, 7, 0, 0)},
         {"began 7 400,150", "moved 7 400,300", "ended 7 800,600"}},
        {"losing the focus cancels what is down",
         false,
         {mouse(SDL_MOUSEBUTTONDOWN, 1, 1), finger(SDL_FINGERDOWN, 3, 0, 0),
          window(SDL_WINDOWEVENT_FOCUS_LOST), mouse(SDL_MOUSEBUTTONUP, 1, 1)},
         {"began -1 2,2", "began 3 0,0", "cancelled -1 0,0", "cancelled 3 0,0"}},
        {"Escape and the Android back key are back, once per press",
         false,
         {key(SDLK_ESCAPE), key(SDLK_ESCAPE, true), key(SDLK_AC_BACK), key(SDLK_a)},
         {"back", "back"}},
        {"without the keyboard, typing, Backspace and Enter are not the game's",
         false,
         {text("x"), key(SDLK_BACKSPACE), key(SDLK_RETURN)},
         {}},
        {"with it, they reach the field; held Backspace deletes on",
         true,
         {text("Budi é"), key(SDLK_BACKSPACE), key(SDLK_BACKSPACE, true), key(SDLK_KP_ENTER)},
         {"text Budi é", "delete", "delete", "text \n"}},
        {"F11 and Alt+Enter toggle full screen, held or not only once",
         true,
         {key(SDLK_F11), key(SDLK_F11, true), key(SDLK_RETURN, false, KMOD_LALT)},
         {"fullscreen", "fullscreen"}},
        {"minimised and restored are told once each",
         false,
         {window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_MINIMIZED),
          window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED),
          window(SDL_WINDOWEVENT_SHOWN)},
         {"background", "foreground"}},
        {"the window's own: a new size, an uncovered picture",
         false,
         {window(SDL_WINDOWEVENT_SIZE_CHANGED), window(SDL_WINDOWEVENT_EXPOSED)},
         {"resized", "exposed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InputMapper mapper;
        // Mouse points are multiplied by this scale, so a press at 10,20 is expected at 20,40.
        mapper.setPixelScale(2, 2);
        // Finger fractions are multiplied by this size instead, so 0.5,0.25 is expected at
        // 400,150, without the scale applied on top.
        mapper.setPixelSize(800, 600);
        mapper.setTextInput(c.keyboard);
        RecordingSink sink;
        // True is expected even for events that lead to no call, such as a plain letter key.
        for (const SDL_Event& event : c.events) EXPECT_TRUE(mapper.handle(event, sink));
        // The whole list is compared, so an extra call or a changed order fails just as a missing
        // one does.
        EXPECT_EQ(sink.calls, c.calls);
    }
}

// No scale is set here, and the press at 3,4 is expected unchanged, which pins the default scale
// at 1.
TEST(InputMapperTest, theCloseButtonCancelsTheTouchAndGoesOnOnlyWhenTheGameTakesIt) {
    InputMapper mapper;
    RecordingSink sink;
    mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 3, 4), sink);
    // The touch is cancelled before close() is called. The second quit finds nothing down, so it
    // adds only another "close".
    EXPECT_TRUE(mapper.handle(quit(), sink));  // taken: an offline game asks first
    sink.takesClose = false;
    EXPECT_FALSE(mapper.handle(quit(), sink));  // not taken: the run ends
    EXPECT_EQ(sink.calls,
              (std::vector<std::string>{"began -1 3,4", "cancelled -1 0,0", "close", "close"}));
}

}  // namespace
