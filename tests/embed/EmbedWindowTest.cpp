// What a desktop host needs of its window through the C interface: frames in the window's byte
// order with the boxes that changed, its own items drawn over the game and their touches, its own
// settings in the game's file, and the notices about that file.
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>

#include "EmbedFixture.h"

namespace embedtest {
namespace {

using EmbedWindowTest = EmbedFixture;

constexpr float PLAY_X = 683, PLAY_Y = 288;  // the menu's play button (design units, y up)
constexpr int MAX_BOXES = 16;

struct Frame {
    std::vector<uint8_t> pixels;
    int stride = WIDTH * 4;
    std::vector<HalmaNuviBox> boxes;
};

// One render_into call; boxes answered are kept beside the pixels.
int renderInto(HalmaNuvi* game, Frame& frame, int format, int keep, int maxBoxes = MAX_BOXES) {
    if (frame.pixels.empty()) frame.pixels.assign(static_cast<size_t>(frame.stride) * HEIGHT, 0x33);
    frame.boxes.assign(MAX_BOXES, HalmaNuviBox{});
    int32_t count = -1;
    const int result =
        halma_nuvi_render_into(game, frame.pixels.data(), WIDTH, HEIGHT, frame.stride, format, keep,
                               frame.boxes.data(), maxBoxes, &count);
    frame.boxes.resize(count < 0 ? 0 : static_cast<size_t>(count));
    return result;
}

// The RGBA frame with R and B swapped and every fourth byte opaque: what BGRX must hold.
std::vector<uint8_t> asBgrx(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out(rgba.size());
    for (size_t i = 0; i < rgba.size(); i += 4) {
        out[i] = rgba[i + 2];
        out[i + 1] = rgba[i + 1];
        out[i + 2] = rgba[i];
        out[i + 3] = 255;
    }
    return out;
}

// The surface's pixels of a frame with rows `stride` apart, packed.
std::vector<uint8_t> packed(const Frame& frame) {
    std::vector<uint8_t> out;
    for (int y = 0; y < HEIGHT; ++y) {
        const auto row = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.stride;
        out.insert(out.end(), row, row + WIDTH * 4);
    }
    return out;
}

bool inside(const std::vector<HalmaNuviBox>& boxes, int x, int y) {
    for (const HalmaNuviBox& b : boxes) {
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return true;
    }
    return false;
}

const HalmaNuviBox WHOLE{0, 0, WIDTH, HEIGHT};

bool isWhole(const std::vector<HalmaNuviBox>& boxes) {
    return boxes.size() == 1 && std::memcmp(&boxes[0], &WHOLE, sizeof WHOLE) == 0;
}

std::vector<int> pixelAt(const std::vector<uint8_t>& rgba, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * WIDTH + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

HalmaNuviOverlayItem box(int32_t id, float x, float y, uint8_t r, uint8_t g, uint8_t b) {
    HalmaNuviOverlayItem item{};
    item.id = id;
    item.text = "";
    item.anchor = HALMA_NUVI_ANCHOR_CENTRE;
    item.x = x;
    item.y = y;
    item.width = 200;
    item.height = 100;
    item.cornerRadius = 12;
    item.fontSize = 22;
    const uint8_t fill[4] = {r, g, b, 255};
    std::memcpy(item.fill, fill, 4);
    const uint8_t ink[4] = {255, 255, 255, 255};
    std::memcpy(item.ink, ink, 4);
    return item;
}

TEST_F(EmbedWindowTest, KeptFramesWriteOnlyWhatChangedAndMatchTheWholeFrame) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);

    // The whole frame in the window's order is the RGBA frame with red and blue swapped; rows
    // land `stride` apart and the bytes between rows are left alone.
    Frame window;
    window.stride = WIDTH * 4 + 8;
    ASSERT_EQ(renderInto(game_, window, HALMA_NUVI_PIXELS_BGRX, 0), HALMA_NUVI_OK)
        << halma_nuvi_last_error();
    EXPECT_TRUE(isWhole(window.boxes));
    EXPECT_EQ(packed(window), asBgrx(frame()));
    EXPECT_EQ(window.pixels[WIDTH * 4], 0x33) << "the gap after the first row";

    // Nothing moved: the next kept frame writes nothing (after a whole one to start from, since
    // frame() drew into another buffer in between).
    ASSERT_EQ(renderInto(game_, window, HALMA_NUVI_PIXELS_BGRX, 1), HALMA_NUVI_OK);
    EXPECT_TRUE(isWhole(window.boxes)) << "another buffer was drawn into in between";
    ASSERT_EQ(renderInto(game_, window, HALMA_NUVI_PIXELS_BGRX, 1), HALMA_NUVI_OK);
    EXPECT_TRUE(window.boxes.empty());

    // The menu's monsters move: a few frames later the kept buffer holds the new frame exactly,
    // and every pixel that changed lies in a box answered.
    const std::vector<uint8_t> before = packed(window);
    advance(0.5);
    ASSERT_EQ(renderInto(game_, window, HALMA_NUVI_PIXELS_BGRX, 1), HALMA_NUVI_OK);
    ASSERT_FALSE(window.boxes.empty());
    EXPECT_FALSE(isWhole(window.boxes)) << "a moving monster is not the whole screen";
    const std::vector<HalmaNuviBox> changed = window.boxes;
    const std::vector<uint8_t> after = packed(window);
    EXPECT_EQ(after, asBgrx(frame()));
    int changedPixels = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const size_t i = (static_cast<size_t>(y) * WIDTH + x) * 4;
            if (std::memcmp(&before[i], &after[i], 4) == 0) continue;
            ++changedPixels;
            ASSERT_TRUE(inside(changed, x, y)) << "pixel " << x << "," << y;
        }
    }
    EXPECT_GT(changedPixels, 0);

    // RGBA kept frames, with the boxes merged into one that covers the others. (A new buffer
    // starts with keep 0: its address may be that of a buffer freed since, which the game
    // cannot tell apart.)
    Frame rgba;
    ASSERT_EQ(renderInto(game_, rgba, HALMA_NUVI_PIXELS_RGBA, 0), HALMA_NUVI_OK);
    advance(0.5);
    ASSERT_EQ(renderInto(game_, rgba, HALMA_NUVI_PIXELS_RGBA, 1, /*maxBoxes=*/1), HALMA_NUVI_OK);
    ASSERT_EQ(rgba.boxes.size(), 1u);
    EXPECT_FALSE(isWhole(rgba.boxes));
    const std::vector<uint8_t> kept = rgba.pixels;
    EXPECT_EQ(kept, frame());
}

TEST_F(EmbedWindowTest, AResizeAnotherBufferOrAnotherOrderMakesTheNextKeptFrameWhole) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    Frame first, other;
    ASSERT_EQ(renderInto(game_, first, HALMA_NUVI_PIXELS_RGBA, 1), HALMA_NUVI_OK);
    ASSERT_EQ(renderInto(game_, first, HALMA_NUVI_PIXELS_RGBA, 1), HALMA_NUVI_OK);
    ASSERT_TRUE(first.boxes.empty());

    const struct {
        const char* what;
        std::function<void()> between;
        Frame* target;
        int format;
    } cases[] = {
        {"another buffer", [] {}, &other, HALMA_NUVI_PIXELS_RGBA},
        {"another byte order", [] {}, &first, HALMA_NUVI_PIXELS_BGRX},
        {"a resize to the same size",
         [&] { ASSERT_EQ(halma_nuvi_resize(game_, WIDTH, HEIGHT), HALMA_NUVI_OK); }, &first,
         HALMA_NUVI_PIXELS_BGRX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.between();
        ASSERT_EQ(renderInto(game_, *c.target, c.format, 1), HALMA_NUVI_OK);
        EXPECT_TRUE(isWhole(c.target->boxes));
    }

    // A real resize: the surface is taller, the picture lies between bars written whole.
    constexpr int TALL = HEIGHT * 2;
    ASSERT_EQ(halma_nuvi_resize(game_, WIDTH, TALL), HALMA_NUVI_OK);
    std::vector<uint8_t> tall(static_cast<size_t>(WIDTH) * TALL * 4, 0x55);
    HalmaNuviBox boxes[4];
    int32_t count = 0;
    ASSERT_EQ(halma_nuvi_render_into(game_, tall.data(), WIDTH, TALL, WIDTH * 4,
                                     HALMA_NUVI_PIXELS_BGRX, 1, boxes, 4, &count),
              HALMA_NUVI_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(boxes[0].height, TALL);
    EXPECT_EQ(tall[0], 0);
    EXPECT_EQ(tall[3], 255);
}

TEST_F(EmbedWindowTest, OverlayItemsAreDrawnOverTheGameAndTheirChangeIsDamage) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    Frame window;
    ASSERT_EQ(renderInto(game_, window, HALMA_NUVI_PIXELS_RGBA, 1), HALMA_NUVI_OK);

    // A red box 200 x 100 at the centre, a blue one with its bottom edge 130 units up and text
    // in it (its size follows the text), as a toast is shown.
    HalmaNuviOverlayItem items[2] = {box(1, 0, 0, 220, 20, 20), box(2, 0, 130, 20, 20, 220)};
    items[1].anchor = HALMA_NUVI_ANCHOR_BOTTOM;
    items[1].width = items[1].height = 0;
    items[1].padding = 16;
    items[1].text = "Could not save the settings";
    ASSERT_EQ(halma_nuvi_set_overlay(game_, items, 2, nullptr, nullptr), HALMA_NUVI_OK)
        << halma_nuvi_last_error();
    ASSERT_EQ(renderInto(game_, window, HALMA_NUVI_PIXELS_RGBA, 1), HALMA_NUVI_OK);
    const std::vector<HalmaNuviBox> shown = window.boxes;
    std::vector<uint8_t> pixels = packed(window);
    const int cx = WIDTH / 2, cy = HEIGHT / 2;
    EXPECT_EQ(pixelAt(pixels, cx, cy), (std::vector<int>{220, 20, 20}));
    EXPECT_EQ(pixelAt(pixels, cx - 95, cy + 45), (std::vector<int>{220, 20, 20})) << "its corner";
    EXPECT_NE(pixelAt(pixels, cx - 99, cy + 49), (std::vector<int>{220, 20, 20}))
        << "the rounded corner's outside";
    // The toast's padding, 8 units above its bottom edge (row HEIGHT - 138) at the middle.
    EXPECT_EQ(pixelAt(pixels, cx + 5, HEIGHT - 138), (std::vector<int>{20, 20, 220}));
    // Its text is inked white: some pixels of its middle row are light.
    bool inked = false;
    const int textRow = HEIGHT - 130 - 16 - 11;
    for (int x = cx - 100; x < cx + 100 && !inked; ++x) {
        const std::vector<int> p = pixelAt(pixels, x, textRow);
        inked = p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
    EXPECT_TRUE(inked);
    EXPECT_TRUE(inside(shown, cx, cy));
    EXPECT_TRUE(inside(shown, cx, HEIGHT - 138));

    // The same items again change nothing; removing them writes where they were.
    ASSERT_EQ(halma_nuvi_set_overlay(game_, items, 2, nullptr, nullptr), HALMA_NUVI_OK);
    ASSERT_EQ(renderInto(game_, window, HALMA_NUVI_PIXELS_RGBA, 1), HALMA_NUVI_OK);
    EXPECT_TRUE(window.boxes.empty());
    ASSERT_EQ(halma_nuvi_set_overlay(game_, nullptr, 0, nullptr, nullptr), HALMA_NUVI_OK);
    ASSERT_EQ(renderInto(game_, window, HALMA_NUVI_PIXELS_RGBA, 1), HALMA_NUVI_OK);
    EXPECT_TRUE(inside(window.boxes, cx, cy));
    EXPECT_NE(pixelAt(packed(window), cx, cy), (std::vector<int>{220, 20, 20}));
}

TEST_F(EmbedWindowTest, OverlayItemsAtTheLimitsAreDrawnWhereTheyShowAndTextStaysInItsBox) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    // Still frames from here on: what differs between two of them is the overlay's doing.
    Frame bare;
    ASSERT_EQ(renderInto(game_, bare, HALMA_NUVI_PIXELS_RGBA, 0), HALMA_NUVI_OK);

    // One line of 4096 characters at font size 256, hundreds of screens wide: its middle shows.
    const std::string longText(4096, 'W');
    HalmaNuviOverlayItem line = box(1, 0, 0, 20, 120, 20);
    line.width = line.height = 0;
    line.text = longText.c_str();
    line.fontSize = 256;
    ASSERT_EQ(halma_nuvi_set_overlay(game_, &line, 1, nullptr, nullptr), HALMA_NUVI_OK)
        << halma_nuvi_last_error();
    Frame shown;
    ASSERT_EQ(renderInto(game_, shown, HALMA_NUVI_PIXELS_RGBA, 0), HALMA_NUVI_OK);
    int inked = 0, filled = 0;
    const std::vector<uint8_t> pixels = packed(shown);
    for (int x = 0; x < WIDTH; ++x) {
        const std::vector<int> p = pixelAt(pixels, x, HEIGHT / 2);
        inked += p[0] > 200 && p[1] > 200 && p[2] > 200;
        filled += p == std::vector<int>{20, 120, 20};
    }
    EXPECT_GT(inked, 100) << "the letters across the middle of the screen";
    EXPECT_GT(filled, 100) << "the box between them";

    // Text larger than a box of fixed size is not drawn beyond it.
    HalmaNuviOverlayItem small = box(2, 300, -100, 20, 20, 220);
    small.width = small.height = 120;
    small.text = "MMMMMMMM";
    small.fontSize = 256;
    ASSERT_EQ(halma_nuvi_set_overlay(game_, &small, 1, nullptr, nullptr), HALMA_NUVI_OK);
    ASSERT_EQ(renderInto(game_, shown, HALMA_NUVI_PIXELS_RGBA, 0), HALMA_NUVI_OK);
    const int x0 = WIDTH / 2 + 300 - 60, y0 = HEIGHT / 2 + 100 - 60;
    int changedOutside = 0, changedInside = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const size_t i = (static_cast<size_t>(y) * WIDTH + x) * 4;
            const bool same = std::memcmp(&bare.pixels[i], &shown.pixels[i], 3) == 0;
            const bool in = x >= x0 - 1 && x <= x0 + 120 && y >= y0 - 1 && y <= y0 + 120;
            (in ? changedInside : changedOutside) += !same;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(changedInside, 120 * 120 / 2);

    // Every item at every limit at once, spread so that their corners cross the screen: drawn,
    // and the game goes on.
    std::vector<std::string> texts;
    std::vector<HalmaNuviOverlayItem> items;
    for (int i = 0; i < HALMA_NUVI_MAX_OVERLAY_ITEMS; ++i) {
        std::string text;
        while (text.size() < 4094) text += i % 2 ? "\xc3\xa9" : "WW W";
        texts.push_back(text.substr(0, 4094));
    }
    for (int i = 0; i < HALMA_NUVI_MAX_OVERLAY_ITEMS; ++i) {
        HalmaNuviOverlayItem item = box(i, -4096.0f + 512.0f * i, i % 3 ? -4096.0f : 4096.0f, 9,
                                        static_cast<uint8_t>(i * 10), 99);
        item.text = texts[static_cast<size_t>(i)].c_str();
        item.anchor = i % 2 ? HALMA_NUVI_ANCHOR_BOTTOM : HALMA_NUVI_ANCHOR_CENTRE;
        item.width = item.height = i % 4 == 0 ? 4096.0f : 0.0f;
        item.padding = i % 4 == 1 ? 4096.0f : 0.0f;
        item.cornerRadius = 4096;
        item.fontSize = 256;
        item.wrap = i % 2 ? 1.0f : 0.0f;
        items.push_back(item);
    }
    ASSERT_EQ(
        halma_nuvi_set_overlay(game_, items.data(), HALMA_NUVI_MAX_OVERLAY_ITEMS, nullptr, nullptr),
        HALMA_NUVI_OK)
        << halma_nuvi_last_error();
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(halma_nuvi_step(game_, 1.0 / 60), HALMA_NUVI_OK);
        ASSERT_EQ(renderInto(game_, shown, HALMA_NUVI_PIXELS_BGRX, 1), HALMA_NUVI_OK);
    }
    EXPECT_EQ(screen(), "SceneMenu");
}

struct TouchRecord {
    std::vector<int32_t> ids;
    HalmaNuvi* game = nullptr;
    int reentry = HALMA_NUVI_OK;
};

TEST_F(EmbedWindowTest, ATouchThatBeginsOnAnItemIsTheHostsAndOneElsewhereReachesTheGame) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    TouchRecord record{{}, game_, HALMA_NUVI_OK};
    const HalmaNuviOverlayTouched touched = [](void* user, int32_t id) {
        auto* r = static_cast<TouchRecord*>(user);
        r->ids.push_back(id);
        r->reentry = halma_nuvi_set_overlay(r->game, nullptr, 0, nullptr, nullptr);
    };
    // An item over the play button that takes touches, and one beside it that does not.
    HalmaNuviOverlayItem items[2] = {box(7, PLAY_X - WIDTH / 2, PLAY_Y - HEIGHT / 2, 0, 0, 0),
                                     box(8, -400, 0, 0, 0, 0)};
    items[0].takesTouch = 1;
    ASSERT_EQ(halma_nuvi_set_overlay(game_, items, 2, touched, &record), HALMA_NUVI_OK);

    // Down on the item, moved onto the game and up: the whole finger is the host's.
    const float y = HEIGHT - PLAY_Y;
    ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_BEGAN, 1, PLAY_X, y), HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_MOVED, 1, PLAY_X + 300, y), HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_ENDED, 1, PLAY_X, y), HALMA_NUVI_OK);
    // A driver's touch in design units is taken the same way.
    ASSERT_EQ(halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_BEGAN, PLAY_X, PLAY_Y),
              HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_ENDED, PLAY_X, PLAY_Y),
              HALMA_NUVI_OK);
    EXPECT_EQ(record.ids, (std::vector<int32_t>{7, 7}));
    EXPECT_EQ(record.reentry, HALMA_NUVI_ERROR_STATE) << "no call back into the game from there";
    advance(1.0);
    EXPECT_STREQ(status().screen, "SceneMenu") << "the play button did not hear the touch";

    // The item no longer takes touches: the same tap reaches the game.
    items[0].takesTouch = 0;
    ASSERT_EQ(halma_nuvi_set_overlay(game_, items, 2, touched, &record), HALMA_NUVI_OK);
    tap(PLAY_X, PLAY_Y);
    EXPECT_TRUE(reachScreen("DialogPlaySelects", 3)) << screen();
    EXPECT_EQ(record.ids.size(), 2u);
}

TEST_F(EmbedWindowTest, HostSettingsRoundTripByTypeAndReachTheFile) {
    create();
    char text[64];
    size_t length = 0;
    HalmaNuviValue value{};
    EXPECT_EQ(halma_nuvi_setting_get(game_, "desktop.missing", HALMA_NUVI_INT, &value, nullptr, 0,
                                     nullptr),
              0);

    const HalmaNuviValue flag{HALMA_NUVI_BOOLEAN, 1, 0, nullptr};
    const HalmaNuviValue number{HALMA_NUVI_INT, -42, 0, nullptr};
    const HalmaNuviValue share{HALMA_NUVI_FLOAT, 0, 0.25f, nullptr};
    const HalmaNuviValue words{HALMA_NUVI_STRING, 0, 0, "mqtt://broker=1\nnext"};
    ASSERT_EQ(halma_nuvi_setting_set(game_, "desktop.flag", &flag), HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_setting_set(game_, "desktop.number", &number), HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_setting_set(game_, "desktop.share", &share), HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_setting_set(game_, "desktop.words", &words), HALMA_NUVI_OK);

    auto check = [&] {
        ASSERT_EQ(halma_nuvi_setting_get(game_, "desktop.flag", HALMA_NUVI_BOOLEAN, &value, nullptr,
                                         0, nullptr),
                  1);
        EXPECT_EQ(value.type, HALMA_NUVI_BOOLEAN);
        EXPECT_EQ(value.i, 1);
        ASSERT_EQ(halma_nuvi_setting_get(game_, "desktop.number", HALMA_NUVI_INT, &value, nullptr,
                                         0, nullptr),
                  1);
        EXPECT_EQ(value.i, -42);
        ASSERT_EQ(halma_nuvi_setting_get(game_, "desktop.share", HALMA_NUVI_FLOAT, &value, nullptr,
                                         0, nullptr),
                  1);
        EXPECT_EQ(value.f, 0.25f);
        ASSERT_EQ(halma_nuvi_setting_get(game_, "desktop.words", HALMA_NUVI_STRING, &value, text,
                                         sizeof text, &length),
                  1);
        EXPECT_STREQ(value.s, "mqtt://broker=1\nnext");
        EXPECT_EQ(length, std::strlen(words.s));
        // Read as another type, the way the game reads its own.
        ASSERT_EQ(halma_nuvi_setting_get(game_, "desktop.number", HALMA_NUVI_STRING, &value, text,
                                         sizeof text, nullptr),
                  1);
        EXPECT_STREQ(value.s, "-42");
    };
    check();
    // A buffer too small: cut and terminated, with the whole length.
    char small[5];
    ASSERT_EQ(halma_nuvi_setting_get(game_, "desktop.words", HALMA_NUVI_STRING, &value, small,
                                     sizeof small, &length),
              1);
    EXPECT_STREQ(small, "mqtt");
    EXPECT_EQ(length, std::strlen(words.s));

    // Destroyed and made again: the values were written to the game's file beside its own.
    ASSERT_EQ(halma_nuvi_destroy(game_), HALMA_NUVI_OK);
    game_ = nullptr;
    std::stringstream file;
    file << std::ifstream(profile_ / "settings.ini").rdbuf();
    EXPECT_NE(file.str().find("i desktop.number=-42\n"), std::string::npos) << file.str();
    create();
    check();
}

TEST_F(EmbedWindowTest, KeysThatAreNotTheHostsAndBadValuesAreRefused) {
    create();
    const HalmaNuviValue on{HALMA_NUVI_BOOLEAN, 1, 0, nullptr};
    HalmaNuviValue value{};
    // The game's own keys, its saved game, and keys that only look like the host's.
    for (const char* key : {"MUSIC", "saved_offline_name", "desktop.", "desktop", "Desktop.x",
                            " desktop.x", "desktopx.y", "", "desktop.\xff"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(halma_nuvi_setting_set(game_, key, &on), HALMA_NUVI_ERROR_ARGUMENT);
        EXPECT_EQ(
            halma_nuvi_setting_get(game_, key, HALMA_NUVI_BOOLEAN, &value, nullptr, 0, nullptr),
            HALMA_NUVI_ERROR_ARGUMENT);
        EXPECT_STRNE(halma_nuvi_last_error(), "");
    }
    const std::string longText(20000, 'a');
    const struct {
        const char* what;
        HalmaNuviValue value;
    } values[] = {
        {"no type", {HALMA_NUVI_VOID, 0, 0, nullptr}},
        {"an unknown type", {static_cast<HalmaNuviType>(6), 0, 0, nullptr}},
        {"no text", {HALMA_NUVI_STRING, 0, 0, nullptr}},
        {"text that is not UTF-8", {HALMA_NUVI_STRING, 0, 0, "a\xc3"}},
        {"text of 20000 bytes", {HALMA_NUVI_STRING, 0, 0, longText.c_str()}},
        {"a float that is not a number",
         {HALMA_NUVI_FLOAT, 0, std::numeric_limits<float>::quiet_NaN(), nullptr}},
    };
    for (const auto& v : values) {
        EXPECT_EQ(halma_nuvi_setting_set(game_, "desktop.x", &v.value), HALMA_NUVI_ERROR_ARGUMENT)
            << v.what;
    }
    EXPECT_EQ(halma_nuvi_setting_set(game_, "desktop.x", nullptr), HALMA_NUVI_ERROR_ARGUMENT);
    EXPECT_EQ(
        halma_nuvi_setting_get(game_, "desktop.x", HALMA_NUVI_VOID, &value, nullptr, 0, nullptr),
        HALMA_NUVI_ERROR_ARGUMENT);
    EXPECT_EQ(
        halma_nuvi_setting_get(game_, "desktop.x", HALMA_NUVI_STRING, &value, nullptr, 8, nullptr),
        HALMA_NUVI_ERROR_ARGUMENT);
    EXPECT_EQ(
        halma_nuvi_setting_get(game_, "desktop.x", HALMA_NUVI_INT, &value, nullptr, 0, nullptr), 0)
        << "nothing was stored";

    // A host that keeps writing new keys is stopped before the file grows past what the store
    // reads back, which would set the saved game aside with it.
    const std::string big(16000, 'b');
    const HalmaNuviValue bigValue{HALMA_NUVI_STRING, 0, 0, big.c_str()};
    int result = HALMA_NUVI_OK;
    int stored = 0;
    for (; stored < 100 && result == HALMA_NUVI_OK; ++stored) {
        result = halma_nuvi_setting_set(game_, ("desktop.big" + std::to_string(stored)).c_str(),
                                        &bigValue);
    }
    EXPECT_EQ(result, HALMA_NUVI_ERROR_STATE);
    EXPECT_GT(stored, 10);
    // At the limit a value may still change, as long as it does not grow.
    const std::string other(16000, 'c'), shorter(100, 'd'), longer(16001, 'e');
    const HalmaNuviValue same{HALMA_NUVI_STRING, 0, 0, other.c_str()};
    const HalmaNuviValue less{HALMA_NUVI_STRING, 0, 0, shorter.c_str()};
    const HalmaNuviValue more{HALMA_NUVI_STRING, 0, 0, longer.c_str()};
    EXPECT_EQ(halma_nuvi_setting_set(game_, "desktop.big0", &same), HALMA_NUVI_OK)
        << halma_nuvi_last_error();
    EXPECT_EQ(halma_nuvi_setting_set(game_, "desktop.big1", &less), HALMA_NUVI_OK);
    EXPECT_EQ(halma_nuvi_setting_set(game_, "desktop.big1", &more), HALMA_NUVI_OK)
        << "what the shorter value freed";
    // The file is no smaller than before: the key refused then is refused still.
    const std::string refusedKey = "desktop.big" + std::to_string(stored - 1);
    EXPECT_EQ(halma_nuvi_setting_set(game_, refusedKey.c_str(), &bigValue), HALMA_NUVI_ERROR_STATE);
}

TEST_F(EmbedWindowTest, TheHostHearsOnceOfASetAsideFileAndOfAFailedWrite) {
    std::filesystem::create_directories(profile_);
    std::ofstream(profile_ / "settings.ini") << "\x7f"
                                                "ELF";
    create();
    char text[128];
    size_t length = 0;
    const std::string aside = "The settings file could not be read; it is kept as settings.ini.bad";
    // Asked with too small a buffer first: the notice stays for the next call.
    char small[8];
    ASSERT_EQ(halma_nuvi_next_notice(game_, small, sizeof small, &length), 1);
    EXPECT_EQ(length, aside.size());
    EXPECT_STREQ(small, "The set");
    ASSERT_EQ(halma_nuvi_next_notice(game_, text, sizeof text, &length), 1);
    EXPECT_EQ(text, aside);
    EXPECT_EQ(halma_nuvi_next_notice(game_, text, sizeof text, &length), 0);

    // Every write fails from now on; the host hears it once, not every retry.
    std::filesystem::create_directories(profile_ / "settings.ini.tmp" / "blocker");
    const HalmaNuviValue on{HALMA_NUVI_BOOLEAN, 1, 0, nullptr};
    ASSERT_EQ(halma_nuvi_setting_set(game_, "desktop.flag", &on), HALMA_NUVI_OK);
    advance(12.0);
    ASSERT_EQ(halma_nuvi_next_notice(game_, text, sizeof text, nullptr), 1);
    EXPECT_STREQ(text, "Could not save the settings");
    EXPECT_EQ(halma_nuvi_next_notice(game_, nullptr, 0, nullptr), 0);
    std::filesystem::remove_all(profile_ / "settings.ini.tmp");
}

TEST_F(EmbedWindowTest, BadFramesAndOverlaysAreRefusedAndOtherThreadsToo) {
    create();
    advance(0.5);
    Frame frame;
    HalmaNuviOverlayItem good = box(1, 0, 0, 1, 2, 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto with = [&](std::function<void(HalmaNuviOverlayItem&)> change) {
        return [&, change] {
            HalmaNuviOverlayItem item = good;
            change(item);
            return halma_nuvi_set_overlay(game_, &item, 1, nullptr, nullptr);
        };
    };
    HalmaNuviOverlayItem many[HALMA_NUVI_MAX_OVERLAY_ITEMS + 1];
    for (auto& item : many) item = good;
    const std::string longText(5000, 'x');
    const struct {
        const char* what;
        std::function<int()> call;
    } cases[] = {
        {"an unknown pixel order", [&] { return renderInto(game_, frame, 2, 0); }},
        {"keep 2", [&] { return renderInto(game_, frame, HALMA_NUVI_PIXELS_RGBA, 2); }},
        {"a negative box count", [&] { return renderInto(game_, frame, 0, 1, -1); }},
        {"boxes asked for without room",
         [&] {
             int32_t count;
             return halma_nuvi_render_into(game_, frame.pixels.data(), WIDTH, HEIGHT, WIDTH * 4, 0,
                                           1, nullptr, 4, &count);
         }},
        {"a short stride",
         [&] {
             return halma_nuvi_render_into(game_, frame.pixels.data(), WIDTH, HEIGHT, WIDTH, 0, 0,
                                           nullptr, 0, nullptr);
         }},
        {"too many items",
         [&] {
             return halma_nuvi_set_overlay(game_, many, HALMA_NUVI_MAX_OVERLAY_ITEMS + 1, nullptr,
                                           nullptr);
         }},
        {"items missing",
         [&] { return halma_nuvi_set_overlay(game_, nullptr, 1, nullptr, nullptr); }},
        {"a null text", with([](HalmaNuviOverlayItem& i) { i.text = nullptr; })},
        {"a text that is not UTF-8", with([](HalmaNuviOverlayItem& i) { i.text = "\xff"; })},
        {"a text of 5000 bytes", with([&](HalmaNuviOverlayItem& i) { i.text = longText.c_str(); })},
        {"an unknown anchor", with([](HalmaNuviOverlayItem& i) { i.anchor = 4; })},
        {"a width of NaN", with([&](HalmaNuviOverlayItem& i) { i.width = nan; })},
        {"a negative height", with([](HalmaNuviOverlayItem& i) { i.height = -1; })},
        {"an infinite place",
         with([](HalmaNuviOverlayItem& i) { i.x = std::numeric_limits<float>::infinity(); })},
        {"a font of 10000 units", with([](HalmaNuviOverlayItem& i) { i.fontSize = 10000; })},
        {"text at a font size too small to draw", with([](HalmaNuviOverlayItem& i) {
             i.text = "x";
             i.fontSize = 0.001f;
         })},
        {"a corner of a million units",
         with([](HalmaNuviOverlayItem& i) { i.cornerRadius = 1e6f; })},
        {"a wrap of twice the width", with([](HalmaNuviOverlayItem& i) { i.wrap = 2; })},
        {"a notice buffer missing",
         [&] { return halma_nuvi_next_notice(game_, nullptr, 10, nullptr); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), HALMA_NUVI_ERROR_ARGUMENT) << c.what;
        EXPECT_STRNE(halma_nuvi_last_error(), "") << c.what;
    }

    std::vector<int> results;
    std::thread other([&] {
        const HalmaNuviValue on{HALMA_NUVI_BOOLEAN, 1, 0, nullptr};
        HalmaNuviValue value{};
        results = {
            renderInto(game_, frame, 0, 0),
            halma_nuvi_set_overlay(game_, &good, 1, nullptr, nullptr),
            halma_nuvi_setting_set(game_, "desktop.x", &on),
            halma_nuvi_setting_get(game_, "desktop.x", HALMA_NUVI_BOOLEAN, &value, nullptr, 0,
                                   nullptr),
            halma_nuvi_next_notice(game_, nullptr, 0, nullptr),
        };
    });
    other.join();
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i], HALMA_NUVI_ERROR_THREAD) << "call " << i;
    }
}

}  // namespace
}  // namespace embedtest
