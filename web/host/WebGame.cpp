// The page's entry points into the game (called from web/page/halma-page.js): one game, made
// once the page's storage is ready, stepped and drawn by the page's frame loop, with the
// browser's input handed on. Everything goes through embed/halma_nuvi.h; strings answered here
// stay readable until the next call of the same function.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/GameText.h"
#include "desktop/host/JoinedHost.h"
#include "embed/halma_nuvi.h"
#include "web/host/PageBrokerLink.h"
#include "web/host/PageHost.h"
#include "web/host/WebServices.h"

namespace {

// The page's file system: the content preloaded with the page, the profile kept in the
// browser's storage (mounted by the page before the game starts).
constexpr const char* RESOURCE_DIR = "/resources";
constexpr const char* PROFILE_DIR = "/profile";
// At most this many boxes a frame; the game merges more into fewer.
constexpr int MAX_BOXES = 64;

struct Page {
    explicit Page(std::string brokers) : services(std::move(brokers)) {}
    web::WebServices services;
    desktop::JoinedHost host;
    HalmaNuvi* game = nullptr;
    std::vector<uint8_t> pixels;
    int32_t width = 0, height = 0;
    HalmaNuviBox boxes[MAX_BOXES]{};
    int32_t boxCount = 0;
    std::string error;
    std::string answer;
};

Page* page = nullptr;

const char* keep(std::string& slot, std::string text) {
    slot = std::move(text);
    return slot.c_str();
}

int refuse(const char* why) {
    if (page) page->error = why;
    return HALMA_NUVI_ERROR_STATE;
}

}  // namespace

extern "C" {

// Makes the game on a surface of width x height pixels, with rooms through `brokers` (the page's
// room servers, "" for none). A HalmaNuviResult.
EMSCRIPTEN_KEEPALIVE int web_start(int32_t width, int32_t height, uint32_t seed,
                                   const char* brokers) {
    if (page && page->game) return refuse("the game already runs");
    if (!page) {
        page = new Page(brokers ? brokers : "");
        HalmaNuviHost part{};
        page->services.fillHost(part);
        page->host.add(part);
        page->host.add(web::pageHostTable());
    }
    HalmaNuviConfig config = HALMA_NUVI_CONFIG_INIT;
    config.resourceDir = RESOURCE_DIR;
    config.profileDir = PROFILE_DIR;
    config.seed = seed;
    config.width = width;
    config.height = height;
    config.host = &page->host.table();
    const int result = halma_nuvi_create(&config, &page->game);
    if (result != HALMA_NUVI_OK) {
        page->error = halma_nuvi_last_error();
        page->game = nullptr;
        return result;
    }
    page->width = width;
    page->height = height;
    page->pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    page->services.started(page->game);
    return HALMA_NUVI_OK;
}

// Why the last call of these failed.
EMSCRIPTEN_KEEPALIVE const char* web_last_error() {
    return page ? page->error.c_str() : "";
}

// One frame of dt seconds (0 < dt <= 1): the services, then the game. HALMA_NUVI_OK,
// HALMA_NUVI_ENDED once the player left the game, or an error.
EMSCRIPTEN_KEEPALIVE int web_step(double dt) {
    if (!page || !page->game) return refuse("no game runs");
    page->services.frame(page->game, dt);
    const int result = halma_nuvi_step(page->game, dt);
    if (result < 0) page->error = halma_nuvi_last_error();
    return result;
}

// Draws what changed since the last frame into the pixels (RGBA); answers the number of boxes
// written (0: nothing changed), or an error.
EMSCRIPTEN_KEEPALIVE int web_render() {
    if (!page || !page->game) return refuse("no game runs");
    const int result = halma_nuvi_render_into(page->game, page->pixels.data(), page->width,
                                              page->height, page->width * 4, HALMA_NUVI_PIXELS_RGBA,
                                              1, page->boxes, MAX_BOXES, &page->boxCount);
    if (result != HALMA_NUVI_OK) {
        page->error = halma_nuvi_last_error();
        return result;
    }
    return page->boxCount;
}

// The frame's pixels (width x height x 4 bytes) and its boxes (x, y, width, height each).
EMSCRIPTEN_KEEPALIVE uint8_t* web_pixels() {
    return page ? page->pixels.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE const int32_t* web_boxes() {
    return page ? &page->boxes[0].x : nullptr;
}

// 1 while the frame loop runs (not in the background).
EMSCRIPTEN_KEEPALIVE int web_running() {
    HalmaNuviStatus status{};
    if (!page || !page->game || halma_nuvi_status(page->game, &status) != HALMA_NUVI_OK) return 0;
    return status.running;
}

EMSCRIPTEN_KEEPALIVE int web_resize(int32_t width, int32_t height) {
    if (!page || !page->game) return refuse("no game runs");
    const int result = halma_nuvi_resize(page->game, width, height);
    if (result != HALMA_NUVI_OK) {
        page->error = halma_nuvi_last_error();
        return result;
    }
    page->width = width;
    page->height = height;
    page->pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    return HALMA_NUVI_OK;
}

// A touch in surface pixels; the id is the pointer's (a double: JavaScript's numbers).
EMSCRIPTEN_KEEPALIVE int web_touch(int phase, double id, float x, float y) {
    if (!page || !page->game) return refuse("no game runs");
    return halma_nuvi_touch(page->game, phase, static_cast<int64_t>(id), x, y);
}

EMSCRIPTEN_KEEPALIVE int web_back() {
    if (!page || !page->game) return refuse("no game runs");
    return halma_nuvi_back(page->game);
}

EMSCRIPTEN_KEEPALIVE int web_text(const char* utf8) {
    if (!page || !page->game) return refuse("no game runs");
    return halma_nuvi_text(page->game, utf8);
}

EMSCRIPTEN_KEEPALIVE int web_delete_backward() {
    if (!page || !page->game) return refuse("no game runs");
    return halma_nuvi_delete_backward(page->game);
}

EMSCRIPTEN_KEEPALIVE int web_background() {
    if (!page || !page->game) return refuse("no game runs");
    return halma_nuvi_background(page->game);
}

EMSCRIPTEN_KEEPALIVE int web_foreground() {
    if (!page || !page->game) return refuse("no game runs");
    return halma_nuvi_foreground(page->game);
}

// Ends the game: the settings are written (the page then stores the profile).
EMSCRIPTEN_KEEPALIVE int web_stop() {
    if (!page || !page->game) return refuse("no game runs");
    page->services.stopping(page->game);
    const int result = halma_nuvi_destroy(page->game);
    page->game = nullptr;
    return result;
}

// ---- Rooms through a broker ----

// 1 when a room server is given but the profile has no account for it yet.
EMSCRIPTEN_KEEPALIVE int web_needs_account() {
    return page && page->game && page->services.needsAccount() ? 1 : 0;
}

// Stores the player's account for the room server and starts the rooms with it: 1, or 0 with
// the reason in web_last_error().
EMSCRIPTEN_KEEPALIVE int web_set_account(const char* user, const char* password) {
    if (!page || !page->game) {
        refuse("no game runs");
        return 0;
    }
    std::string error;
    if (!page->services.setAccount(user ? user : "", password ? password : "", error)) {
        page->error = error;
        return 0;
    }
    return 1;
}

// What the page's MQTT client (halma-mqtt.js) tells the link, for its attempt `attempt`.
EMSCRIPTEN_KEEPALIVE void web_link_opened(int32_t attempt) {
    if (auto* link = web::PageBrokerLink::live()) link->opened(attempt);
}
EMSCRIPTEN_KEEPALIVE void web_link_failed(int32_t attempt, const char* why, int refused) {
    if (auto* link = web::PageBrokerLink::live()) link->failed(attempt, why, refused != 0);
}
EMSCRIPTEN_KEEPALIVE void web_link_closed(int32_t attempt, const char* why) {
    if (auto* link = web::PageBrokerLink::live()) link->closed(attempt, why);
}
EMSCRIPTEN_KEEPALIVE void web_link_message(int32_t attempt, const char* topic, const char* payload,
                                           int32_t length, int retained) {
    if (auto* link = web::PageBrokerLink::live())
        link->message(attempt, topic, std::string_view(payload, static_cast<std::size_t>(length)),
                      retained != 0);
}
EMSCRIPTEN_KEEPALIVE void web_link_tick(int32_t attempt) {
    if (auto* link = web::PageBrokerLink::live()) link->tick(attempt);
}
EMSCRIPTEN_KEEPALIVE void web_link_refused(int32_t attempt, const char* why) {
    if (auto* link = web::PageBrokerLink::live()) link->refusedRequest(attempt, why);
}

// ---- The driver's queries, for tests and demonstrations (design units, origin bottom-left) --

EMSCRIPTEN_KEEPALIVE const char* web_screen() {
    HalmaNuviStatus status{};
    if (!page || !page->game || halma_nuvi_status(page->game, &status) != HALMA_NUVI_OK) return "";
    return keep(page->answer, status.screen);
}

EMSCRIPTEN_KEEPALIVE int web_has_node(const char* name) {
    return page && page->game ? halma_nuvi_has_node(page->game, name) : 0;
}

// The label's text, or null when there is no such label.
EMSCRIPTEN_KEEPALIVE const char* web_label_text(const char* name) {
    if (!page || !page->game) return nullptr;
    std::string text;
    if (desktop::askGameText(
            [name](char* buffer, std::size_t size, std::size_t* length) {
                return halma_nuvi_label_text(page->game, name, buffer, size, length);
            },
            text) != 1)
        return nullptr;
    return keep(page->answer, text);
}

EMSCRIPTEN_KEEPALIVE int web_input_ready() {
    return page && page->game ? halma_nuvi_input_ready(page->game) : 0;
}

EMSCRIPTEN_KEEPALIVE int web_touch_design(int phase, float x, float y) {
    if (!page || !page->game) return refuse("no game runs");
    return halma_nuvi_touch_design(page->game, phase, x, y);
}

// The play screen as text, or null when no board is shown.
EMSCRIPTEN_KEEPALIVE const char* web_board_report() {
    if (!page || !page->game) return nullptr;
    std::string text;
    if (desktop::askGameText(
            [](char* buffer, std::size_t size, std::size_t* length) {
                return halma_nuvi_board_report(page->game, buffer, size, length) == HALMA_NUVI_OK
                           ? 1
                           : 0;
            },
            text) != 1)
        return nullptr;
    return keep(page->answer, text);
}

EMSCRIPTEN_KEEPALIVE int web_set_autoplay(int on) {
    if (!page || !page->game) return refuse("no game runs");
    return halma_nuvi_set_autoplay(page->game, on);
}

}  // extern "C"
