/*
 * Turns script input into calls on the director's event dispatcher or on the functions given to
 * the constructor, and answers queries from the node tree. Each query about nodes goes through
 * screen(), which looks the layer up anew, so no node pointer is kept across a change of screen.
 * Without such a layer the answers are an empty name, false or nullopt. The director is held by
 * reference and must outlive this object.
 */
#include "desktop/driver/DirectorTarget.h"

#include <fstream>

#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/NodeInfo.h"

namespace desktop {

namespace {

constexpr int SCREEN_TAG = 1;

}  // namespace

DirectorTarget::DirectorTarget(engine::Director& director, ScreenshotFunction screenshot,
                               TextFunction text, CloseFunction close)
    : director_(director),
      screenshot_(std::move(screenshot)),
      text_(std::move(text)),
      close_(std::move(close)) {}

bool DirectorTarget::closeWindow() {
    // An empty function gives false, the same answer as a game that did not take the close.
    return close_ && close_();
}

void DirectorTarget::touchBegan(float x, float y) {
    director_.getEventDispatcher().touchBegan({x, y});
}

void DirectorTarget::touchMoved(float x, float y) {
    director_.getEventDispatcher().touchMoved({x, y});
}

void DirectorTarget::touchEnded(float x, float y) {
    director_.getEventDispatcher().touchEnded({x, y});
}

void DirectorTarget::keyBack() {
    director_.getEventDispatcher().keyPressed(engine::KEY_BACK);
    director_.getEventDispatcher().keyReleased(engine::KEY_BACK);
}

void DirectorTarget::insertText(const std::string& text) {
    if (text_) text_(text);
}

bool DirectorTarget::screenshot(const std::string& path, std::string& error) {
    if (!screenshot_) {
        error = "this run cannot take screenshots";
        return false;
    }
    return screenshot_(path, error);
}

bool DirectorTarget::saveBoard(const std::string& path, std::string& error) {
    // board_ is set apart from the constructor and may still be empty. It is called even when
    // screen() is nullptr, so it has to cope with that.
    const std::string text = board_ ? board_(screen()) : std::string();
    if (text.empty()) {
        error = "the screen shows no board";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // A failed open, write or flush all leave the stream in a failed state, so one test after
    // close covers them.
    if (!out) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

void DirectorTarget::tap(float x, float y) {
    touchBegan(x, y);
    touchEnded(x, y);
}

engine::Node* DirectorTarget::screen() const {
    return engine::shownLayer(director_, SCREEN_TAG);
}

std::string DirectorTarget::className(const engine::Node& node) {
    return engine::className(node);
}

std::string DirectorTarget::screenClassName() const {
    const engine::Node* layer = screen();
    return layer ? className(*layer) : std::string();
}

bool DirectorTarget::inputReady() const {
    return !director_.isInTransition();
}

bool DirectorTarget::screenHasNode(const std::string& name) const {
    const engine::Node* layer = screen();
    return layer && layer->findDescendantByName(name);
}

std::optional<std::string> DirectorTarget::labelText(const std::string& name) const {
    const engine::Node* layer = screen();
    return layer ? engine::labelText(*layer, name) : std::nullopt;
}

}  // namespace desktop
