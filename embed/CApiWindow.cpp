// The window's calls of the embedding interface (halma_nuvi.h): frames in the window's pixel
// order with the boxes that changed, the host's items drawn over the game, the host's own
// settings and what the player must be told about the settings file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "embed/GameSlot.h"
#include "embed/HostCallbacks.h"
#include "embed/RenderCall.h"
#include "embed/TextAnswer.h"
#include "engine/Settings.h"
#include "engine/Utf8.h"

using embed::EmbeddedGame;
using embed::fail;

namespace {

// The host's keys: the only ones it may read or write, so that it never reaches the game's
// own state or its saved game.
constexpr std::string_view HOST_KEY_PREFIX = "desktop.";
constexpr std::size_t MAX_KEY_BYTES = 256;
// A host's value is an address, a name, a number; the whole file must stay well under the size
// the store reads back (engine::Settings::MAX_FILE_SIZE), or the next start sets it aside with
// the saved game in it.
constexpr std::size_t MAX_VALUE_BYTES = 16 * 1024;
constexpr std::size_t MAX_SETTINGS_FILE = engine::Settings::MAX_FILE_SIZE / 2;

// Items beyond these would only cost memory and drawing time (a label of a megabyte, a
// rounded corner of a million rows); no toast or button comes near them.
constexpr std::size_t MAX_ITEM_TEXT_BYTES = 4096;
constexpr float MAX_ITEM_EXTENT = 4096;  // design units: sizes, padding, corners, offsets
constexpr float MAX_FONT_SIZE = 256;     // design units
constexpr float MIN_FONT_SIZE = 1;       // for text; 0 draws none

bool isHostKey(std::string_view key) {
    return key.size() > HOST_KEY_PREFIX.size() &&
           key.substr(0, HOST_KEY_PREFIX.size()) == HOST_KEY_PREFIX;
}

// Empty when `key` may be used; else why not.
std::string keyProblem(const char* key) {
    if (key == nullptr) return "no key";
    const std::string text(key);
    if (!isHostKey(text)) {
        return "\"" + text.substr(0, 64) + "\" is not a host key (they begin with \"desktop.\")";
    }
    if (text.size() > MAX_KEY_BYTES) return "the key is longer than 256 bytes";
    if (!engine::utf8::isValid(text)) return "the key is not UTF-8";
    return "";
}

bool knownType(int type) {
    return type == HALMA_NUVI_BOOLEAN || type == HALMA_NUVI_INT || type == HALMA_NUVI_FLOAT ||
           type == HALMA_NUVI_STRING;
}

bool inRange(float value, float low, float high) {
    return std::isfinite(value) && value >= low && value <= high;
}

// Empty when the item may be drawn; else why not.
std::string itemProblem(const HalmaNuviOverlayItem& item) {
    if (item.text == nullptr) return "has no text";
    const std::string text(item.text);
    if (text.size() > MAX_ITEM_TEXT_BYTES) return "has a text longer than 4096 bytes";
    if (!engine::utf8::isValid(text)) return "has a text that is not UTF-8";
    if (item.anchor != HALMA_NUVI_ANCHOR_CENTRE && item.anchor != HALMA_NUVI_ANCHOR_BOTTOM) {
        return "has an unknown anchor " + std::to_string(item.anchor);
    }
    if (!inRange(item.x, -MAX_ITEM_EXTENT, MAX_ITEM_EXTENT) ||
        !inRange(item.y, -MAX_ITEM_EXTENT, MAX_ITEM_EXTENT)) {
        return "lies outside the screen by far, or at a place that is not a number";
    }
    for (float size : {item.width, item.height, item.padding, item.cornerRadius}) {
        if (!inRange(size, 0, MAX_ITEM_EXTENT)) return "has a size that is negative or too large";
    }
    if (!inRange(item.fontSize, 0, MAX_FONT_SIZE)) return "has a font size out of 0 to 256";
    // The font has no size that small: its text could not be drawn at all.
    if (!text.empty() && item.fontSize > 0 && item.fontSize < MIN_FONT_SIZE) {
        return "has a font size under 1: text that small cannot be drawn";
    }
    if (!inRange(item.wrap, 0, 1)) return "has a wrap share out of 0 to 1";
    return "";
}

embed::HostOverlay::Item itemFrom(const HalmaNuviOverlayItem& item) {
    embed::HostOverlay::Item out;
    out.id = item.id;
    out.text = item.text;
    out.anchor = item.anchor == HALMA_NUVI_ANCHOR_BOTTOM ? embed::HostOverlay::Anchor::BOTTOM
                                                         : embed::HostOverlay::Anchor::CENTRE;
    out.offset = {item.x, item.y};
    out.size = {item.width, item.height};
    out.padding = item.padding;
    out.wrap = item.wrap;
    out.fontSize = item.fontSize;
    out.cornerRadius = item.cornerRadius;
    out.fill = {item.fill[0], item.fill[1], item.fill[2], item.fill[3]};
    out.ink = {item.ink[0], item.ink[1], item.ink[2], item.ink[3]};
    out.takesTouch = item.takesTouch != 0;
    return out;
}

// The bytes a value takes in the settings file, about (its line without escapes).
std::size_t entryBytes(const std::string& key, const HalmaNuviValue& value) {
    std::size_t valueBytes = 16;  // a float, at most
    if (value.type == HALMA_NUVI_STRING) valueBytes = std::strlen(value.s);
    if (value.type == HALMA_NUVI_INT) valueBytes = std::to_string(value.i).size();
    if (value.type == HALMA_NUVI_BOOLEAN) valueBytes = 1;
    return key.size() + valueBytes + 4;
}

// The same for the value stored now under `key` (0 when none is), measured alike.
std::size_t storedEntryBytes(const engine::Settings& settings, const std::string& key) {
    return settings.has(key) ? key.size() + settings.getString(key).size() + 4 : 0;
}

}  // namespace

namespace embed {

int renderCall(const char* call, HalmaNuvi* handle, uint8_t* pixels, int32_t width, int32_t height,
               int32_t stride, int format, int keep, HalmaNuviBox* boxes, int32_t maxBoxes,
               int32_t* boxCount) {
    int code;
    EmbeddedGame* game = checkCall(handle, call, code);
    if (!game) return code;
    if (pixels == nullptr) return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no buffer");
    if (width != game->width() || height != game->height()) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                    "the buffer is " + std::to_string(width) + "x" + std::to_string(height) +
                        ", the surface " + std::to_string(game->width()) + "x" +
                        std::to_string(game->height()));
    }
    if (stride < width * 4) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "rows are 4 bytes a pixel at least");
    }
    if (format != HALMA_NUVI_PIXELS_RGBA && format != HALMA_NUVI_PIXELS_BGRX) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                    "unknown pixel order " + std::to_string(format));
    }
    if (keep != 0 && keep != 1) return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "keep is 0 or 1");
    if (maxBoxes < 0 || (maxBoxes > 0 && boxes == nullptr)) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no room for the boxes");
    }
    const FrameTarget target{
        pixels, width, height, stride,
        format == HALMA_NUVI_PIXELS_BGRX ? PixelOrder::BGRX : PixelOrder::RGBA};
    const std::vector<engine::PixelBox>& written = game->render(target, keep == 1);

    std::vector<engine::PixelBox> answered = written;
    if (answered.size() > static_cast<std::size_t>(maxBoxes) && maxBoxes > 0) {
        // Fewer, larger boxes that still cover every pixel written.
        engine::DamageRegion merged({0, 0, width, height}, static_cast<std::size_t>(maxBoxes));
        for (const engine::PixelBox& box : written) merged.add(box);
        answered = merged.boxes();
    }
    const int32_t count = std::min(static_cast<int32_t>(answered.size()), maxBoxes);
    for (int32_t i = 0; i < count; ++i) {
        const engine::PixelBox& box = answered[static_cast<std::size_t>(i)];
        boxes[i] = {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    }
    if (boxCount != nullptr) *boxCount = count;
    return HALMA_NUVI_OK;
}

}  // namespace embed

extern "C" {

int halma_nuvi_render_into(HalmaNuvi* game, uint8_t* pixels, int32_t width, int32_t height,
                           int32_t stride, int format, int keep, HalmaNuviBox* boxes,
                           int32_t maxBoxes, int32_t* boxCount) {
    return embed::renderCall("halma_nuvi_render_into", game, pixels, width, height, stride, format,
                             keep, boxes, maxBoxes, boxCount);
}

int halma_nuvi_set_overlay(HalmaNuvi* handle, const HalmaNuviOverlayItem* items, int32_t count,
                           HalmaNuviOverlayTouched touched, void* user) {
    const char* call = "halma_nuvi_set_overlay";
    int code;
    EmbeddedGame* game = embed::checkCall(handle, call, code);
    if (!game) return code;
    if (count < 0 || count > HALMA_NUVI_MAX_OVERLAY_ITEMS) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                    "0 to " + std::to_string(HALMA_NUVI_MAX_OVERLAY_ITEMS) + " items, not " +
                        std::to_string(count));
    }
    if (count > 0 && items == nullptr) return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no items");
    std::vector<embed::HostOverlay::Item> copied;
    copied.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const std::string problem = itemProblem(items[i]);
        if (!problem.empty()) {
            return fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                        "item " + std::to_string(i) + " " + problem);
        }
        copied.push_back(itemFrom(items[i]));
    }
    embed::HostOverlay::Touched told;
    if (touched != nullptr) {
        // Runs inside halma_nuvi_touch: the host may not call back into the game from there.
        told = [touched, user](int32_t id) {
            embed::HostCallbackScope scope;
            touched(user, id);
        };
    }
    game->overlay().set(std::move(copied), std::move(told));
    return HALMA_NUVI_OK;
}

int halma_nuvi_setting_get(const HalmaNuvi* handle, const char* key, int type,
                           HalmaNuviValue* value, char* text, size_t size, size_t* length) {
    const char* call = "halma_nuvi_setting_get";
    int code;
    if (!embed::checkCall(handle, call, code)) return code;
    if (const std::string problem = keyProblem(key); !problem.empty()) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, problem);
    }
    if (!knownType(type)) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "unknown type " + std::to_string(type));
    }
    if (value == nullptr) return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no place for the value");
    if (type == HALMA_NUVI_STRING && !embed::textBufferValid(text, size)) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no text buffer of that size");
    }
    const engine::Settings& settings = engine::Settings::shared();
    if (!settings.has(key)) return 0;
    // A value stored as another type is read the way the game reads its own (1 for true, "3"
    // for 3).
    value->type = static_cast<HalmaNuviType>(type);
    switch (type) {
        case HALMA_NUVI_BOOLEAN:
            value->i = settings.getBool(key) ? 1 : 0;
            break;
        case HALMA_NUVI_INT:
            value->i = settings.getInt(key);
            break;
        case HALMA_NUVI_FLOAT:
            value->f = settings.getFloat(key);
            break;
        case HALMA_NUVI_STRING:
            embed::answerText(settings.getString(key), text, size, length);
            value->s = text != nullptr ? text : "";
            break;
    }
    return 1;
}

int halma_nuvi_setting_set(HalmaNuvi* handle, const char* key, const HalmaNuviValue* value) {
    const char* call = "halma_nuvi_setting_set";
    int code;
    if (!embed::checkCall(handle, call, code)) return code;
    if (const std::string problem = keyProblem(key); !problem.empty()) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, problem);
    }
    if (value == nullptr) return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no value");
    // Read as the number a C host stored, which may be no member of the enumeration.
    std::underlying_type_t<HalmaNuviType> type;
    std::memcpy(&type, &value->type, sizeof type);
    if (!knownType(static_cast<int>(type))) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                    "unknown type " + std::to_string(static_cast<int>(type)));
    }
    if (value->type == HALMA_NUVI_STRING) {
        if (value->s == nullptr) return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no text");
        const std::string text(value->s);
        if (text.size() > MAX_VALUE_BYTES) {
            return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "the text is longer than 16 KiB");
        }
        if (!engine::utf8::isValid(text)) {
            return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "the text is not UTF-8");
        }
    }
    if (value->type == HALMA_NUVI_FLOAT && !std::isfinite(value->f)) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "the number is not finite");
    }
    engine::Settings& settings = engine::Settings::shared();
    // Only growth counts: at the limit a value may still be replaced by one no longer.
    const std::size_t added = entryBytes(key, *value), freed = storedEntryBytes(settings, key);
    if (added > freed &&
        engine::Settings::encode(settings).size() + (added - freed) > MAX_SETTINGS_FILE) {
        return fail(HALMA_NUVI_ERROR_STATE, call, "the settings file would grow too large");
    }
    // Written with the game's own settings at the end of the frame (and at destroy).
    switch (value->type) {
        case HALMA_NUVI_BOOLEAN:
            settings.setBool(key, value->i != 0);
            break;
        case HALMA_NUVI_INT:
            settings.setInt(key, value->i);
            break;
        case HALMA_NUVI_FLOAT:
            settings.setFloat(key, value->f);
            break;
        default:
            settings.setString(key, value->s);
            break;
    }
    return HALMA_NUVI_OK;
}

int halma_nuvi_next_notice(HalmaNuvi* handle, char* text, size_t size, size_t* length) {
    const char* call = "halma_nuvi_next_notice";
    int code;
    EmbeddedGame* game = embed::checkCall(handle, call, code);
    if (!game) return code;
    if (!embed::textBufferValid(text, size)) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no text buffer of that size");
    }
    embed::HostNotices& notices = game->notices();
    if (notices.empty()) return 0;
    const std::string& notice = notices.front();
    embed::answerText(notice, text, size, length);
    // Taken only when it came whole; a host with too small a buffer asks again.
    if (size > notice.size()) notices.pop();
    return 1;
}

}  // extern "C"
