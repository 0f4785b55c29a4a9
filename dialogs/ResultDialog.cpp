// The end-of-game result: every seat that made a move, ranked by fewest moves, then fewest hops.
#include <cstdio>
#include <string>

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "dialogs/DialogBuilder.h"
#include "dialogs/DialogMotion.h"
#include "dialogs/LayoutFrame.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

// Asked anew at each online showResult for the roster and the own seat. While it is empty, a
// default OnlineResult is used instead.
std::function<BreloGUI::OnlineResult()> BreloGUI::onlineResult;

namespace {

constexpr const char* RESULT_FONT = "fonts/comicbd.ttf";
// Row k is centred at 615 - 90k, so the first four rows stand at 615, 525, 435 and 345.
constexpr float ROW_TOP = 615.0f;
constexpr float ROW_SPACING = 90.0f;
// The own row of an online game stands out a little.
constexpr float OWN_ROW_SCALE = 1.1f;
// Result characters are loaded small and then drawn 1.75 times that.
constexpr float CHARA_LOAD_SCALE = 0.2f;
constexpr float CHARA_SCALE = 1.75f;

// The pattern must take exactly one int. Text beyond 63 characters is cut, as the last byte is
// kept for the terminator.
std::string format(const char* pattern, int32_t value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A label hanging from its right middle at (dx, dy) from the row's centre.
void addRowLabel(engine::Node* row, const std::string& text, float size, float dx, float dy,
                 const char* name) {
    engine::Label* label = engine::Label::createWithTTF(text, RESULT_FONT, size);
    // A label that can't be made is left out, and the row keeps its other parts.
    if (label == nullptr) return;
    // Anchored at the right edge, numbers of different widths end at the same x in each row.
    label->setAnchorPoint({1.0f, 0.5f});
    label->setName(name);
    GlobalVar::addChildFromParent(label, row, dx, dy);
}

}  // namespace

// Collects the seats that moved, then sorts them in place. If seats 0, 1 and 2 have 12 turns and 3
// jumps, 10 and 5, and 10 and 2, the order becomes 2, 1, 0: fewer turns go first, and the jumps
// settle the tie between seats 1 and 2.
std::vector<BreloGUI::Finisher> BreloGUI::rankFinishers(const Roster& roster, int32_t seatCount) {
    std::vector<Finisher> ranked;
    // Clamped so that the loop never indexes the roster below 0 or beyond SEAT_COUNT. A negative
    // count gives an empty ranking.
    const int32_t seats = seatCount < 0                       ? 0
                          : seatCount > CustomVar::SEAT_COUNT ? CustomVar::SEAT_COUNT
                                                              : seatCount;
    for (int32_t seat = 0; seat < seats; ++seat) {
        const CustomVar::Player& player = roster[seat];
        // Skipped seats make the place in the list differ from the seat, so each entry carries its
        // own seat. The jumps come before the turns here; swapping them would still compile.
        if (player.jmlTurn > 0) ranked.push_back({seat, player.jmlJump, player.jmlTurn});
    }
    // Neighbour swaps until a pass swaps nothing: stable, so ties keep their seat order.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        // Written as i + 1 < size, since size() - 1 would wrap round to a huge number for an empty
        // list.
        for (std::size_t i = 0; i + 1 < ranked.size(); ++i) {
            const Finisher& a = ranked[i];
            const Finisher& b = ranked[i + 1];
            // Both comparisons are strict. With >=, two equal entries would swap on every pass and
            // the loop would never end.
            if (a.jmlTurn > b.jmlTurn || (a.jmlTurn == b.jmlTurn && a.jmlJump > b.jmlJump)) {
                std::swap(ranked[i], ranked[i + 1]);
                swapped = true;
            }
        }
    }
    return ranked;
}

// The first place is tested before the last, so a lone finisher gets "Senang". With four, ranks 0
// to 3 get Senang, Idle, Idle and Sedih.
const char* BreloGUI::resultAnimation(int32_t rank, int32_t count) {
    if (rank == 0) return "Senang";
    if (rank + 1 == count) return "Sedih";
    return "Idle";
}

// Chooses the roster, ranks it and builds one row per finisher. With no finishers, or no online
// roster, the dialog still opens with its done button and just has no rows.
void BreloGUI::showResult(engine::Node* layer, int z, Callback done, int32_t seatCount,
                          bool online) {
    DialogBuilder dialog(layer, z, RESULT, 0);
    if (dialog.overlay() == nullptr) return;
    dialog.fadeOverlayTo(155);

    if (engine::Sprite* portrait = dialog.picture("PanelPotrait.png", 513, 358)) {
        portrait->setScale(0.0f);
        portrait->runAction(
            engine::EaseSineOut::create(engine::ScaleTo::create(DialogMotion::QUICK, 1.0f)));
    }
    if (engine::Sprite* title = dialog.picture("DialogResult/TextResult.png", 514, 709)) {
        // Anchored at its bottom edge, the flat title grows upwards instead of out from its
        // middle.
        GlobalVar::setAnchor(title, {0.5f, 0.0f});
        title->setScaleY(0.0f);
        title->runAction(DialogMotion::spring(0.25, 0.5));
    }

    // Offline, the local players are ranked and ownSeat stays -1, which matches no seat.
    const Roster* roster = &CustomVar::Players;
    int32_t ownSeat = -1;
    if (online) {
        const OnlineResult source = onlineResult ? onlineResult() : OnlineResult{};
        // Only the pointer is taken from the local result, so the roster behind it must live until
        // the rows are built.
        roster = source.roster;
        ownSeat = source.ownSeat;
        if (roster == nullptr) engine::log("BreloGUI: no online game to show the result of");
    }
    // A null roster gives an empty ranking, which also keeps the loop below from dereferencing it.
    const std::vector<Finisher> ranked =
        roster != nullptr ? rankFinishers(*roster, seatCount) : std::vector<Finisher>{};
    const int32_t count = static_cast<int32_t>(ranked.size());
    for (int32_t k = 0; k < count; ++k) {
        const Finisher& finisher = ranked[k];
        const CustomVar::Player& player = (*roster)[finisher.seat];
        engine::log("i: %d | %s | jump: %d | turn: %d", finisher.seat, player.name.c_str(),
                    finisher.jmlJump, finisher.jmlTurn);
        engine::Sprite* row = dialog.picture("PanelResult.png", 511, ROW_TOP - ROW_SPACING * k);
        // A missing row picture drops only that row; the others keep their places because y
        // depends on k alone.
        if (row == nullptr) continue;
        row->setName(RESULT_ROW + std::to_string(k));
        row->setScaleY(0.0f);

        engine::Label* rank = engine::Label::createWithTTF(format("%d.", k + 1), RESULT_FONT, 35);
        if (rank != nullptr) {
            rank->setName("rank");
            GlobalVar::addChildFromParent(rank, row, -180, 0);
        }
        // An online seat goes through ONLINE_CHARACTER to find its character, while offline the
        // seat number is itself the index.
        const int32_t character = online ? ONLINE_CHARACTER[finisher.seat] : finisher.seat;
        const std::string base = CustomVar::srcCharaKecil[character];
        if (auto* chara = engine::SkeletonAnimation::createWithJsonFile(
                base + ".json", base + ".atlas", CHARA_LOAD_SCALE)) {
            chara->setScale(CHARA_SCALE);
            chara->setAnimation(0, resultAnimation(k, count), true);
            chara->setName("chara");
            GlobalVar::addChildFromParent(chara, row, -110, 0);
        }
        addRowLabel(row, format("+ %d turn", finisher.jmlTurn), 27, 200, 15.5f, "turns");
        addRowLabel(row, format("  %d jump", finisher.jmlJump), 20, 200, -16, "jumps");

        const float scale = online && finisher.seat == ownSeat ? OWN_ROW_SCALE : 1.0f;
        // The first argument grows by 0.05 a row, 0.1, 0.15, 0.2 and so on, to stagger the rows.
        // The own row's scale is passed here because the pop sets the final size.
        row->runAction(DialogMotion::pop(0.1 + 0.05 * k, DialogMotion::QUICK, scale));
    }

    DialogMotion::runPop(dialog.button("DialogResult/ButtonDone1.png", std::move(done),
                                       LayoutFrame::centred(513, 78)),
                         0.25);
    dialog.finish(true);
}
