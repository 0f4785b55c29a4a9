/*
 * Passes a driver script's input and questions to the running game through the library's C
 * functions, and turns the answer codes into booleans, strings or reasons. The handle given at
 * construction is borrowed, so the game must outlive this object. Only the screenshot goes another
 * way, through the function supplied with the handle.
 */
#include "desktop/driver/GameTarget.h"

#include <fstream>

#include "desktop/GameText.h"
#include "engine/Log.h"

namespace desktop {

GameTarget::GameTarget(HalmaNuvi* game, ScreenshotFunction screenshot)
    : game_(game), screenshot_(std::move(screenshot)) {}

void GameTarget::touchBegan(float x, float y) {
    halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_BEGAN, x, y);
}

void GameTarget::touchMoved(float x, float y) {
    halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_MOVED, x, y);
}

void GameTarget::touchEnded(float x, float y) {
    halma_nuvi_touch_design(game_, HALMA_NUVI_TOUCH_ENDED, x, y);
}

void GameTarget::keyBack() {
    halma_nuvi_back(game_);
}

void GameTarget::insertText(const std::string& text) {
    if (halma_nuvi_text(game_, text.c_str()) != HALMA_NUVI_OK) {
        // Why, in the library's words without the call's name: no field, or a full one.
        const std::string error = halma_nuvi_last_error();
        // Cuts at the first ": " only, so "a: b: c" gives "b: c"; a message without one is logged
        // whole.
        const std::size_t colon = error.find(": ");
        const std::string why = colon == std::string::npos ? error : error.substr(colon + 2);
        engine::log("halma: %s for \"%s\"", why.c_str(), text.c_str());
    }
}

bool GameTarget::closeWindow() {
    return halma_nuvi_close(game_) == HALMA_NUVI_OK;
}

bool GameTarget::screenshot(const std::string& path, std::string& error) {
    if (!screenshot_) {
        error = "this run cannot take screenshots";
        return false;
    }
    return screenshot_(path, error);
}

bool GameTarget::saveBoard(const std::string& path, std::string& error) {
    std::string text;
    const int result = askGameText(
        [this](char* buffer, size_t size, size_t* length) {
            // The report answers OK; the text pattern's "1" is what askGameText keeps.
            return halma_nuvi_board_report(game_, buffer, size, length) == HALMA_NUVI_OK ? 1 : 0;
        },
        text);
    // An empty report counts as no board. Returning before the file is opened leaves an existing
    // file at path untouched.
    if (result != 1 || text.empty()) {
        error = "the screen shows no board";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Checked after close(), because buffered text may fail to reach the disk only then. A failed
    // open ends up here too.
    if (!out) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

std::string GameTarget::screenClassName() const {
    HalmaNuviStatus status{};
    // A failed query gives an empty name, which the interface defines as no running screen.
    if (halma_nuvi_status(game_, &status) != HALMA_NUVI_OK) return {};
    return status.screen;
}

bool GameTarget::screenHasNode(const std::string& name) const {
    return halma_nuvi_has_node(game_, name.c_str()) == 1;
}

std::optional<std::string> GameTarget::labelText(const std::string& name) const {
    std::string text;
    const int result = askGameText(
        [this, &name](char* buffer, size_t size, size_t* length) {
            return halma_nuvi_label_text(game_, name.c_str(), buffer, size, length);
        },
        text);
    // A label that shows nothing gives an empty string; nullopt is kept for the case where no text
    // was obtained.
    if (result != 1) return std::nullopt;
    return text;
}

bool GameTarget::inputReady() const {
    return halma_nuvi_input_ready(game_) == 1;
}

}  // namespace desktop
