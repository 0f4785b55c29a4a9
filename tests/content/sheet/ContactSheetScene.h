#pragma once
// A screen that shows every frame of the texture packs, page after page, drawn by the engine
// from the packs the game loads: a contact sheet to look at the art as the game shows it.
//
// The frames are those of the content manifest, in its order, grouped by pack. Page k is shown
// from k * PAGE_SECONDS after the screen starts (the first page at once), and holds a node named
// "page-<k>"; after the last page the screen stays on it.
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Scene.h"

namespace content {

struct SheetFrame {
    std::string pack;
    std::string name;
};

class ContactSheetScene : public engine::Layer {
  public:
    static constexpr double PAGE_SECONDS = 1.0;
    static constexpr int COLUMNS = 8;
    static constexpr int ROWS = 4;

    // Reads the frames from the manifest file; an empty list when it cannot be read.
    static std::vector<SheetFrame> readManifestFrames(const std::string& manifestPath);
    static int pageCount(const std::vector<SheetFrame>& frames);

    static engine::Scene* scene(std::vector<SheetFrame> frames);

  protected:
    explicit ContactSheetScene(std::vector<SheetFrame> frames) : frames_(std::move(frames)) {}
    bool init();

  private:
    void showPage(int page);

    std::vector<SheetFrame> frames_;
    std::vector<int> pageStarts_;  // index of each page's first frame
    int shown_ = -1;
};

}  // namespace content
