/*
 * Turns the content manifest into lists of frames and skeletons and shows them as a timed run of
 * pages. The frames are sorted by pack and cut into pages, and the skeletons follow with one page
 * each; the page count, the timers and the choice of what to draw all rest on that same split.
 * Setting up the layer loads the packs and works out the page starts before the first page is
 * drawn, then schedules the others. Each page lives under one named node, which is removed whole
 * when the next page comes.
 */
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
#include "engine/skeleton/SkeletonAnimation.h"

namespace content {

namespace {

const char* const FONT = "fonts/comicbd.ttf";
// The "pack" of pictures that are files of their own (the particle texture).
const std::string LOOSE = "loose pictures";
// 8 columns by 4 rows make 32 frames on a full page.
constexpr int PER_PAGE = ContactSheetScene::COLUMNS * ContactSheetScene::ROWS;

// Pages never mix packs, so each page shows one pack's frames.
std::vector<int> pageStartsOf(const std::vector<SheetFrame>& frames) {
    std::vector<int> starts;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        // The test for i == 0 comes first so that frames[i - 1] is not read before the list
        // begins. It also makes the first frame start a page, so starts.back() below has an
        // element to return.
        bool newPack = i == 0 || frames[i].pack != frames[i - 1].pack;
        if (newPack || i - starts.back() == PER_PAGE) starts.push_back(i);
    }
    return starts;
}

}  // namespace

SheetContent ContactSheetScene::readManifest(const std::string& manifestPath) {
    SheetContent content;
    std::ifstream in(manifestPath);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, where, name, what;
        // Lines with fewer than four words are skipped, blank ones among them. A longer comment
        // line gets through, but its first word matches none of the kinds below.
        if (!(words >> kind >> where >> name >> what)) continue;
        if (kind == "frame") content.frames.push_back({where, name});
        if (kind == "image") content.frames.push_back({LOOSE, name});
        if (kind == "skeleton") {
            SheetSkeleton skeleton{name, {}};
            std::istringstream animations(what);
            std::string animation;
            while (std::getline(animations, animation, ','))
                skeleton.animations.push_back(animation);
            content.skeletons.push_back(skeleton);
        }
    }
    // Brings each pack's frames together, as the page split and the loading of packs both rely on.
    // The sort is stable, so frames keep their manifest order within a pack.
    std::stable_sort(content.frames.begin(), content.frames.end(),
                     [](const SheetFrame& a, const SheetFrame& b) { return a.pack < b.pack; });
    return content;
}

// Uses the same split as pageStarts_, so the numbers agree with the pages that showPage can draw.
int ContactSheetScene::pageCount(const SheetContent& content) {
    return static_cast<int>(pageStartsOf(content.frames).size() + content.skeletons.size());
}

engine::Scene* ContactSheetScene::scene(SheetContent content) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new ContactSheetScene(std::move(content));
    layer->autorelease();
    layer->init();
    scene->addChild(layer, 0, 1);
    return scene;
}

bool ContactSheetScene::init() {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    std::string lastPack;
    for (const auto& frame : content_.frames) {
        // Because the frames are grouped, comparing with the last pack is enough to load each one
        // once. Loose pictures have no pack file and are opened one by one in showFrames.
        if (frame.pack == lastPack || frame.pack == LOOSE) continue;
        cache.addSpriteFramesWithFile("tpack/" + frame.pack + ".plist");
        lastPack = frame.pack;
    }
    // The page starts and the content size must both be set before showPage, which reads them to
    // choose and lay out the frames.
    pageStarts_ = pageStartsOf(content_.frames);
    setContentSize(engine::Director::shared().getVisibleSize());
    // Order -1 keeps the background behind the page nodes, which are added later at the default
    // order.
    addChild(engine::LayerColor::create({140, 124, 108, 255}), -1);
    showPage(0);
    // Page 0 is already up. Every other page gets its own action, all started together, so page 3
    // waits 3 seconds from now rather than 1 second after page 2.
    for (int page = 1; page < pageCount(content_); ++page) {
        runAction(
            engine::Sequence::create(engine::DelayTime::create(page * PAGE_SECONDS),
                                     engine::CallFunc::create([this, page] { showPage(page); })));
    }
    return true;
}

void ContactSheetScene::showPage(int page) {
    // shown_ starts at -1, so the first call for page 0 is not mistaken for a repeat. With no
    // content at all, page 0 is out of range and nothing is drawn.
    if (page == shown_ || page >= pageCount(content_)) return;
    if (engine::Node* old = getChildByName("page-" + std::to_string(shown_)))
        old->removeFromParent();
    shown_ = page;
    engine::Node* sheet = engine::Node::create();
    sheet->setName("page-" + std::to_string(page));
    addChild(sheet);
    // Skeleton pages are numbered on from the frame pages: with 3 of those, page 4 shows
    // skeletons[1].
    const int framePages = static_cast<int>(pageStarts_.size());
    if (page < framePages)
        showFrames(sheet, page);
    else
        showSkeleton(sheet, content_.skeletons[page - framePages]);
}

void ContactSheetScene::showFrames(engine::Node* sheet, int page) {
    const std::vector<SheetFrame>& frames = content_.frames;
    const engine::Size visible = getContentSize();
    const int first = pageStarts_[page];
    // A page runs up to the next page's start; the last one has no successor and runs to the end
    // of the list.
    const int end = page + 1 < static_cast<int>(pageStarts_.size())
                        ? pageStarts_[page + 1]
                        : static_cast<int>(frames.size());
    const float top = 40.0f;
    const float cellW = visible.width / COLUMNS;
    const float cellH = (visible.height - top) / ROWS;
    if (engine::Label* title = engine::Label::createWithTTF(
            frames[first].pack + "  (page " + std::to_string(page + 1) + " of " +
                std::to_string(pageCount(content_)) + ")",
            FONT, 24)) {
        title->setPosition(visible.width / 2, visible.height - top / 2);
        sheet->addChild(title);
    }
    for (int i = first; i < end; ++i) {
        const int cell = i - first;
        // Cells fill from left to right and from the top down, while y grows upwards. On a screen
        // 768 high a cell is 182 high, so cell 10 is in column 2 of row 1, with its centre at 768
        // - 40 - 1.5 * 182 = 455.
        const float cx = (cell % COLUMNS + 0.5f) * cellW;
        const float cy = visible.height - top - (cell / COLUMNS + 0.5f) * cellH;
        engine::Sprite* sprite = frames[i].pack == LOOSE
                                     ? engine::Sprite::create(frames[i].name)
                                     : engine::Sprite::createWithSpriteFrameName(frames[i].name);
        // A picture that cannot be made still gets its caption below, so the gap on the sheet has
        // a name.
        if (sprite) {
            const engine::Size size = sprite->getContentSize();
            // Shrinks to fit but never enlarges, keeping 12 units free across and 34 down for the
            // caption. In a cell 182 high, a picture 296 high is drawn at 148 / 296 = 0.5 if its
            // width allows. The floor of 1 avoids dividing by zero for an empty size.
            const float fit = std::min({1.0f, (cellW - 12) / std::max(1.0f, size.width),
                                        (cellH - 34) / std::max(1.0f, size.height)});
            sprite->setScale(fit);
            sprite->setPosition(cx, cy + 10);
            sheet->addChild(sprite);
        }
        // With no slash in the name, find_last_of gives npos, and adding 1 wraps to 0, so the
        // whole name is kept.
        std::string shortName = frames[i].name.substr(frames[i].name.find_last_of('/') + 1);
        if (engine::Label* label = engine::Label::createWithTTF(shortName, FONT, 13)) {
            label->setPosition(cx, cy - cellH / 2 + 12);
            sheet->addChild(label);
        }
    }
}

void ContactSheetScene::showSkeleton(engine::Node* sheet, const SheetSkeleton& skeleton) {
    const engine::Size visible = getContentSize();
    const float top = 40.0f, left = 190.0f;
    // At least 1, so that cellH can be divided by it; the row loop checks the real number of
    // animations again and draws none if the list is empty.
    const int rows = std::max<int>(1, static_cast<int>(skeleton.animations.size()));
    const float cellW = (visible.width - left) / MOMENTS;
    // The cap stops a skeleton with one or two animations from spreading its rows over the whole
    // height.
    const float cellH = std::min(260.0f, (visible.height - top) / rows);
    if (engine::Label* title = engine::Label::createWithTTF(skeleton.name, FONT, 24)) {
        title->setPosition(visible.width / 2, visible.height - top / 2);
        sheet->addChild(title);
    }
    // The setup pose's box sizes every cell's character the same.
    auto* probe = engine::SkeletonAnimation::createWithJsonFile(skeleton.name + ".json",
                                                                skeleton.name + ".atlas");
    // The probe is only measured and asked for its data, never added to the sheet. Without it the
    // page keeps just its title.
    if (!probe) return;
    const engine::Rect box = probe->getSkeletonBounds();
    // Using 72 % of the cell leaves room for poses that reach beyond the setup box. One scale
    // serves all rows, so sizes can be compared between animations.
    const float fit = std::min(1.0f, 0.72f * std::min(cellW / std::max(1.0f, box.size.width),
                                                      cellH / std::max(1.0f, box.size.height)));
    for (int row = 0; row < rows && row < static_cast<int>(skeleton.animations.size()); ++row) {
        const std::string& animation = skeleton.animations[row];
        const float cy = visible.height - top - (row + 0.5f) * cellH;
        if (engine::Label* label = engine::Label::createWithTTF(animation, FONT, 20)) {
            label->setPosition(left / 2, cy);
            sheet->addChild(label);
        }
        const auto* data = probe->getSkeleton().data().findAnimation(animation);
        const float length = data ? data->duration : 0.0f;
        for (int m = 0; m < MOMENTS; ++m) {
            auto* node = engine::SkeletonAnimation::createWithJsonFile(skeleton.name + ".json",
                                                                       skeleton.name + ".atlas");
            if (!node || !node->setAnimation(0, animation, true)) continue;
            // Posed at its moment and held there: the node's own clock is stopped.
            const float moment = length * m / (MOMENTS - 1);
            node->getState().update(m == MOMENTS - 1 ? moment - 0.001f : moment);
            node->setTimeScale(0);
            node->setScale(fit);
            const float cx = left + (m + 0.5f) * cellW;
            // Moves the node so that the centre of the setup box, not the skeleton's own origin,
            // falls on the cell's centre. The offset is scaled as the node is.
            node->setPosition(cx - (box.origin.x + box.size.width / 2) * fit,
                              cy - (box.origin.y + box.size.height / 2) * fit);
            sheet->addChild(node);
        }
    }
}

}  // namespace content
