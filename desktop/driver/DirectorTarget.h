#pragma once
// The script runner's view of the real game: input goes to the director's event dispatcher and
// expectations look at the running scene's screen layer (the child with tag 1).
//
// While a transition runs, the screen is the one coming in; input is dropped until the
// transition ends, so wait-node also waits for that.
#include <functional>
#include <string>

#include "desktop/driver/ScriptRunner.h"

namespace engine {
class Director;
class Node;
}  // namespace engine

namespace desktop {

class DirectorTarget : public DriverTarget {
  public:
    using ScreenshotFunction = std::function<bool(const std::string& path, std::string& error)>;
    using TextFunction = std::function<void(const std::string& utf8)>;
    // The running screen as text for save-board; empty when it shows no board.
    using BoardFunction = std::function<std::string(engine::Node* screen)>;
    // The window's close button: true when the game took it.
    using CloseFunction = std::function<bool()>;

    // `screenshot` draws and saves the screen; `text` types into the focused text field; `close`
    // presses the window's close button. Any may be empty (screenshots then fail, text is
    // dropped, a close ends the game).
    DirectorTarget(engine::Director& director, ScreenshotFunction screenshot, TextFunction text,
                   CloseFunction close = nullptr);

    void touchBegan(float x, float y) override;
    void touchMoved(float x, float y) override;
    void touchEnded(float x, float y) override;
    void keyBack() override;
    void insertText(const std::string& text) override;
    bool closeWindow() override;
    bool screenshot(const std::string& path, std::string& error) override;
    bool saveBoard(const std::string& path, std::string& error) override;
    void setBoardFunction(BoardFunction board) { board_ = std::move(board); }
    // A touch down and up at once at design coordinates: what a stand-in player taps with.
    void tap(float x, float y);
    std::string screenClassName() const override;
    bool screenHasNode(const std::string& name) const override;
    std::optional<std::string> labelText(const std::string& name) const override;
    bool inputReady() const override;

    // The running screen layer, or nullptr.
    engine::Node* screen() const;
    // The class name of a node as the game spells it ("SceneMenu", "Layer"): its dynamic type
    // without namespaces.
    static std::string className(const engine::Node& node);

  private:
    engine::Director& director_;
    ScreenshotFunction screenshot_;
    TextFunction text_;
    BoardFunction board_;
    CloseFunction close_;
};

}  // namespace desktop
