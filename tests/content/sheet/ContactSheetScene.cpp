#include "tests/content/sheet/ContactSheetScene.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/ActionComposite.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace content {

namespace {

const char* const FONT = "fonts/comicbd.ttf";
constexpr int PER_PAGE = ContactSheetScene::COLUMNS * ContactSheetScene::ROWS;

// Pages never mix packs, so each page shows one pack's frames.
std::vector<int> pageStartsOf(const std::vector<SheetFrame>& frames) {
    std::vector<int> starts;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        bool newPack = i == 0 || frames[i].pack != frames[i - 1].pack;
        if (newPack || i - starts.back() == PER_PAGE) starts.push_back(i);
    }
    return starts;
}

}  // namespace

std::vector<SheetFrame> ContactSheetScene::readManifestFrames(const std::string& manifestPath) {
    std::vector<SheetFrame> frames;
    std::ifstream in(manifestPath);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        SheetFrame frame;
        if (words >> kind >> frame.pack >> frame.name && kind == "frame") frames.push_back(frame);
    }
    std::stable_sort(frames.begin(), frames.end(),
                     [](const SheetFrame& a, const SheetFrame& b) { return a.pack < b.pack; });
    return frames;
}

int ContactSheetScene::pageCount(const std::vector<SheetFrame>& frames) {
    return static_cast<int>(pageStartsOf(frames).size());
}

engine::Scene* ContactSheetScene::scene(std::vector<SheetFrame> frames) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new ContactSheetScene(std::move(frames));
    layer->autorelease();
    layer->init();
    scene->addChild(layer, 0, 1);
    return scene;
}

bool ContactSheetScene::init() {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    std::string lastPack;
    for (const auto& frame : frames_) {
        if (frame.pack == lastPack) continue;
        cache.addSpriteFramesWithFile("tpack/" + frame.pack + ".plist");
        lastPack = frame.pack;
    }
    pageStarts_ = pageStartsOf(frames_);
    setContentSize(engine::Director::shared().getVisibleSize());
    addChild(engine::LayerColor::create({140, 124, 108, 255}), -1);
    showPage(0);
    for (int page = 1; page < static_cast<int>(pageStarts_.size()); ++page) {
        runAction(
            engine::Sequence::create(engine::DelayTime::create(page * PAGE_SECONDS),
                                     engine::CallFunc::create([this, page] { showPage(page); })));
    }
    return true;
}

void ContactSheetScene::showPage(int page) {
    if (page == shown_ || page >= static_cast<int>(pageStarts_.size())) return;
    if (engine::Node* old = getChildByName("page-" + std::to_string(shown_)))
        old->removeFromParent();
    shown_ = page;
    const engine::Size visible = getContentSize();
    engine::Node* sheet = engine::Node::create();
    sheet->setName("page-" + std::to_string(page));
    addChild(sheet);

    const int first = pageStarts_[page];
    const int end = page + 1 < static_cast<int>(pageStarts_.size())
                        ? pageStarts_[page + 1]
                        : static_cast<int>(frames_.size());
    const float top = 40.0f;
    const float cellW = visible.width / COLUMNS;
    const float cellH = (visible.height - top) / ROWS;
    if (engine::Label* title = engine::Label::createWithTTF(
            frames_[first].pack + "  (page " + std::to_string(page + 1) + " of " +
                std::to_string(pageStarts_.size()) + ")",
            FONT, 24)) {
        title->setPosition(visible.width / 2, visible.height - top / 2);
        sheet->addChild(title);
    }
    for (int i = first; i < end; ++i) {
        const int cell = i - first;
        const float cx = (cell % COLUMNS + 0.5f) * cellW;
        const float cy = visible.height - top - (cell / COLUMNS + 0.5f) * cellH;
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frames_[i].name)) {
            const engine::Size size = sprite->getContentSize();
            const float fit = std::min({1.0f, (cellW - 12) / std::max(1.0f, size.width),
                                        (cellH - 34) / std::max(1.0f, size.height)});
            sprite->setScale(fit);
            sprite->setPosition(cx, cy + 10);
            sheet->addChild(sprite);
        }
        std::string shortName = frames_[i].name.substr(frames_[i].name.find_last_of('/') + 1);
        if (engine::Label* label = engine::Label::createWithTTF(shortName, FONT, 13)) {
            label->setPosition(cx, cy - cellH / 2 + 12);
            sheet->addChild(label);
        }
    }
}

}  // namespace content
