#pragma once
// A screen that shows every frame of the texture packs and every skeleton in each of its
// animations, page after page, drawn by the engine from the files the game loads: a contact
// sheet to look at the art as the game shows it.
//
// The frames and skeletons are those of the content manifest. Frame pages come first, grouped
// by pack; then one page per skeleton, a row per animation posed at MOMENTS moments across its
// length. Page k is shown from k * PAGE_SECONDS after the screen starts (the first page at
// once) and holds a node named "page-<k>"; after the last page the screen stays on it.
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Scene.h"

namespace content {

struct SheetFrame {
    std::string pack;
    std::string name;
};

struct SheetSkeleton {
    std::string name;  // "spine/Viri"
    std::vector<std::string> animations;
};

struct SheetContent {
    std::vector<SheetFrame> frames;
    std::vector<SheetSkeleton> skeletons;
};

class ContactSheetScene : public engine::Layer {
  public:
    static constexpr double PAGE_SECONDS = 1.0;
    static constexpr int COLUMNS = 8;
    static constexpr int ROWS = 4;
    static constexpr int MOMENTS = 5;

    // Reads the manifest file; empty lists when it cannot be read.
    static SheetContent readManifest(const std::string& manifestPath);
    static int pageCount(const SheetContent& content);

    static engine::Scene* scene(SheetContent content);

  protected:
    explicit ContactSheetScene(SheetContent content) : content_(std::move(content)) {}
    bool init();

  private:
    void showPage(int page);
    void showFrames(engine::Node* sheet, int page);
    void showSkeleton(engine::Node* sheet, const SheetSkeleton& skeleton);

    SheetContent content_;
    std::vector<int> pageStarts_;  // index of each page's first frame
    int shown_ = -1;
};

}  // namespace content
