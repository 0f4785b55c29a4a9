#pragma once
// The script runner's view of the game library: input through its design-unit touches, the back
// key and typed text; expectations through its screen queries (the running screen's class, its
// named nodes and labels, whether input is taken); save-board through its board report, written
// here. While a transition runs the screen is the one coming in and input is dropped, so
// wait-node waits for input to be taken again.
#include <functional>
#include <string>

#include "desktop/driver/ScriptRunner.h"
#include "embed/halma_nuvi.h"

namespace desktop {

class GameTarget : public DriverTarget {
  public:
    // Draws the current frame and saves it as a PNG; false with a reason.
    using ScreenshotFunction = std::function<bool(const std::string& path, std::string& error)>;

    // `screenshot` may be empty: screenshots then fail with a reason.
    GameTarget(HalmaNuvi* game, ScreenshotFunction screenshot);

    void touchBegan(float x, float y) override;
    void touchMoved(float x, float y) override;
    void touchEnded(float x, float y) override;
    void keyBack() override;
    // Text nobody takes (no field has the keyboard) is logged and dropped, as a keyboard that is
    // not shown would drop it.
    void insertText(const std::string& text) override;
    bool closeWindow() override;
    bool screenshot(const std::string& path, std::string& error) override;
    bool saveBoard(const std::string& path, std::string& error) override;
    std::string screenClassName() const override;
    bool screenHasNode(const std::string& name) const override;
    std::optional<std::string> labelText(const std::string& name) const override;
    bool inputReady() const override;

  private:
    HalmaNuvi* game_;
    ScreenshotFunction screenshot_;
};

}  // namespace desktop
