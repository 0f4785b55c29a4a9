/*
 * Implements the ports over the library's C functions for the game that attach() last set.
 * Callback arguments are converted to the library's values. Settings are read into a cache on
 * attach, served from there, and written back by flush(). With no game, callbacks are logged and
 * dropped, overlay calls do nothing and the scale is 1. A callback, setting write or overlay call
 * that fails is logged and not tried again here.
 */
#include "desktop/host/LibraryPorts.h"

#include "desktop/GameText.h"
#include "engine/Log.h"

namespace desktop {

void LibraryCallbacks::deliver(const char* classPath, const char* method,
                               const std::vector<engine::JValue>& args) {
    if (game_ == nullptr) {
        engine::log("host: no game for %s.%s", classPath, method);
        return;
    }
    std::vector<HalmaNuviValue> values;
    for (const engine::JValue& arg : args) {
        // Starts zeroed, and an argument that is not a bool, int32_t or string is passed on that
        // way, keeping its place in the list.
        HalmaNuviValue value{};
        if (const auto* flag = std::get_if<bool>(&arg)) {
            value.type = HALMA_NUVI_BOOLEAN;
            value.i = *flag ? 1 : 0;
        } else if (const auto* number = std::get_if<int32_t>(&arg)) {
            value.type = HALMA_NUVI_INT;
            value.i = *number;
        } else if (const auto* text = std::get_if<std::string>(&arg)) {
            value.type = HALMA_NUVI_STRING;
            // Points into args, which outlives the call below, so the text is not copied.
            value.s = text->c_str();
        }
        values.push_back(value);
    }
    if (halma_nuvi_callback(game_, classPath, method, values.data(),
                            static_cast<int32_t>(values.size())) != HALMA_NUVI_OK) {
        engine::log("host: %s", halma_nuvi_last_error());
    }
}

void LibrarySettings::attach(HalmaNuvi* game) {
    game_ = game;
    values_.clear();
    if (game == nullptr) return;
    for (const Key& key : keys_) {
        HalmaNuviValue value{};
        if (key.type == HALMA_NUVI_BOOLEAN) {
            // Only a result of 1 puts the setting in the cache. Otherwise the key stays absent and
            // the getter returns its caller's fallback.
            if (halma_nuvi_setting_get(game, key.name, key.type, &value, nullptr, 0, nullptr) == 1)
                values_[key.name] = value.i != 0;
            continue;
        }
        std::string text;
        if (askGameText(
                [&](char* buffer, std::size_t size, std::size_t* length) {
                    return halma_nuvi_setting_get(game, key.name, key.type, &value, buffer, size,
                                                  length);
                },
                text) == 1)
            values_[key.name] = text;
    }
}

void LibrarySettings::flush() {
    if (game_ == nullptr) return;
    // An entry is erased whether or not its write succeeded, so a failing setting is logged once
    // and not on every frame.
    for (auto it = unsaved_.begin(); it != unsaved_.end(); it = unsaved_.erase(it)) {
        HalmaNuviValue value{};
        value.type = HALMA_NUVI_BOOLEAN;
        value.i = it->second ? 1 : 0;
        if (halma_nuvi_setting_set(game_, it->first.c_str(), &value) != HALMA_NUVI_OK) {
            engine::log("host: %s", halma_nuvi_last_error());
        }
    }
}

bool LibrarySettings::getBool(const std::string& key, bool fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const auto* flag = std::get_if<bool>(&found->second);
    // A value stored under another type counts as missing and gives the fallback.
    return flag ? *flag : fallback;
}

std::string LibrarySettings::getString(const std::string& key, const std::string& fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const auto* text = std::get_if<std::string>(&found->second);
    return text ? *text : fallback;
}

void LibrarySettings::setBool(const std::string& key, bool value) {
    // The cache makes the new value readable at once, while unsaved_ holds it for flush(), so no
    // library call is made here. Setting a key to true and then false before a flush writes only
    // false.
    values_[key] = value;
    unsaved_[key] = value;
}

float LibraryOverlay::scale() const {
    HalmaNuviArea area{};
    // Written as a negated comparison so that NaN is turned down along with zero and negative
    // scales.
    if (game_ == nullptr || halma_nuvi_visible_area(game_, &area) != HALMA_NUVI_OK ||
        !(area.scale > 0.0f))
        return 1.0f;
    return area.scale;
}

void LibraryOverlay::show(const std::vector<HalmaNuviOverlayItem>& items) {
    if (game_ == nullptr) return;
    // The library gets this object's address for touches, so the overlay must not move or go away
    // while the game can still report one.
    if (halma_nuvi_set_overlay(game_, items.data(), static_cast<int32_t>(items.size()),
                               &LibraryOverlay::onTouched, this) != HALMA_NUVI_OK) {
        engine::log("host: %s", halma_nuvi_last_error());
    }
}

void LibraryOverlay::onTouched(void* user, int32_t id) {
    auto* self = static_cast<LibraryOverlay*>(user);
    if (self->touched_) self->touched_(id);
}

void takeSettingsNotices(HalmaNuvi* game, const std::function<void(const std::string&)>& show) {
    if (game == nullptr) return;
    std::string text;
    // Runs until the result is no longer 1, so several waiting notices are all shown in one call,
    // in the order the library gives them.
    while (askGameText(
               [game](char* buffer, std::size_t size, std::size_t* length) {
                   return halma_nuvi_next_notice(game, buffer, size, length);
               },
               text) == 1)
        show(text);
}

}  // namespace desktop
