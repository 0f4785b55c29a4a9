// The single save slot: its stored keys, the round trip, and the saves that must be refused.
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/NuviTile.h"
#include "tests/state/StateTestSupport.h"

namespace {

using Roster = std::array<CustomVar::Player, CustomVar::SEAT_COUNT>;

// A game in progress: seats 1 and 5 are people, seat 2 the computer and seat 3 finished before
// the save (type 0, pawns all home on point 0). Seats 0 and 4 are empty; seat 0's reset holes
// lie under seat 3's pawns, which is fine because an empty seat's pawns are never placed. Fields
// differ from a reset roster wherever a seat allows it, so that a field the loader forgets shows.
Roster midGame() {
    Roster r;
    for (int seat = 0; seat < 6; ++seat) {
        r[seat].name = "Player_" + std::to_string(seat + 1);
        for (int pawn = 0; pawn < 10; ++pawn)
            r[seat].posPawn[pawn] = NuviTile::idPosStart[seat][pawn];
    }
    r[0].name = "Viri";
    r[0].idx = 5;
    r[1] = {
        "Player_1", 0, CustomVar::TYPE_HUMAN, 1, 33, 12, {98, 21, 34, 20, 33, 45, 19, 32, 44, 60}};
    r[2] = {"Player_2",
            1,
            CustomVar::TYPE_COMP,
            0,
            29,
            12,
            {110, 97, 109, 85, 96, 108, 74, 84, 95, 61}};
    r[3] = {"Player_3", 3, CustomVar::TYPE_NONE, 10, 75, 13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    r[4].name = "Ruru";
    r[4].idx = 4;
    r[4].posPawn = {101, 88, 76, 65, 100, 87, 75, 99, 86, 98};
    r[5] = {
        "Player_4", 2, CustomVar::TYPE_HUMAN, 0, 20, 11, {10, 23, 11, 35, 24, 12, 46, 36, 25, 62}};
    return r;
}
constexpr int32_t MID_GAME_TO_MOVE = 2;

void saveMidGame() {
    CustomVar::Players = midGame();
    CustomVar::currentPlayer = MID_GAME_TO_MOVE;
    CustomVar::saveGame();
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

class SavedGameTest : public StateTest {
  protected:
    engine::Settings& store = engine::Settings::shared();
};

TEST_F(SavedGameTest, keysAreFormedFromPrefixAndDecimalNumbers) {
    EXPECT_EQ(CustomVar::getSI(CustomVar::VAR_SAVE_PLAYER_IDX, 0), "save_Player_idx_0");
    EXPECT_EQ(CustomVar::getSI(CustomVar::VAR_SAVE_PLAYER_TYPE, 12), "save_Player_type_12");
    EXPECT_EQ(CustomVar::getSI(CustomVar::VAR_SAVE_PLAYER_POS_PAWN, 4, 7),
              "save_Player_pos_pawn_4_7");
    EXPECT_EQ(CustomVar::getSI(CustomVar::VAR_SAVE_PLAYER_POS_PAWN, 0, 10),
              "save_Player_pos_pawn_0_10");
}

// Saves written by other builds use exactly these keys, so they are spelled out here.
TEST_F(SavedGameTest, saveWritesTheStoredFormatWithItsLowerCaseNamePrefix) {
    EXPECT_FALSE(CustomVar::isSavedGameExist());
    saveMidGame();
    EXPECT_TRUE(CustomVar::isSavedGameExist());

    EXPECT_EQ(store.getString("save_player_name_1"), "Player_1");
    EXPECT_EQ(store.getString("save_player_name_4"), "Ruru");
    EXPECT_FALSE(store.has("save_Player_name_1"));
    const std::pair<const char*, int32_t> ints[] = {
        {"save_Player_idx_0", 5},         {"save_Player_idx_3", 3},
        {"save_Player_type_2", 1},        {"save_Player_type_5", 2},
        {"save_Player_jml_finish_3", 10}, {"save_Player_jml_jump_1", 33},
        {"save_Player_jml_turn_3", 13},   {"save_Player_pos_pawn_1_0", 98},
        {"save_Player_pos_pawn_4_7", 99}, {"save_Player_pos_pawn_5_9", 62},
        {"save_current_player", 2},
    };
    for (const auto& [key, value] : ints) {
        EXPECT_TRUE(store.has(key)) << key;
        EXPECT_EQ(store.getInt(key, -999), value) << key;
    }
    EXPECT_TRUE(store.getBool("save_exist"));
    // 6 seats x (6 fields + 10 pawns), the seat to move and the flag: nothing else.
    const std::string file = engine::Settings::encode(store);
    EXPECT_NE(file.find("\nend 98 "), std::string::npos) << file;
}

TEST_F(SavedGameTest, loadRestoresEveryFieldFromTheFileAfterARestart) {
    saveMidGame();
    ASSERT_TRUE(store.flush());
    reopenStore();
    CustomVar::resetGame();

    EXPECT_TRUE(CustomVar::isSavedGamePlayable());
    EXPECT_TRUE(CustomVar::loadGame());
    EXPECT_EQ(CustomVar::Players, midGame());
    EXPECT_EQ(CustomVar::currentPlayer, MID_GAME_TO_MOVE);
}

TEST_F(SavedGameTest, withoutASaveLoadReportsNoneAndLeavesTheRoster) {
    const int32_t choice[6] = {2, 0, 0, 1, 0, 0};
    CustomVar::setupRoster(choice);
    const Roster before = CustomVar::Players;
    EXPECT_FALSE(CustomVar::loadGame());
    EXPECT_EQ(CustomVar::Players, before);
    EXPECT_EQ(CustomVar::currentPlayer, 0);
}

TEST_F(SavedGameTest, onlyALaterSaveReplacesTheSavedGame) {
    saveMidGame();
    // A new game played and quit without saving.
    const int32_t choice[6] = {2, 0, 0, 1, 0, 0};
    CustomVar::setupRoster(choice);
    CustomVar::Players[0].posPawn[9] = 56;
    CustomVar::Players[0].jmlTurn = 1;
    ASSERT_TRUE(CustomVar::loadGame());
    EXPECT_EQ(CustomVar::Players, midGame());

    // Now save that new game: it replaces the first one completely.
    CustomVar::setupRoster(choice);
    CustomVar::Players[3].jmlTurn = 1;
    CustomVar::Players[3].posPawn[0] = 104;
    CustomVar::currentPlayer = 3;
    const Roster second = CustomVar::Players;
    CustomVar::saveGame();
    ASSERT_TRUE(store.flush());
    reopenStore();
    CustomVar::Players = midGame();
    ASSERT_TRUE(CustomVar::loadGame());
    EXPECT_EQ(CustomVar::Players, second);
    EXPECT_EQ(CustomVar::currentPlayer, 3);
}

TEST_F(SavedGameTest, aMissingKeyLeavesItsFieldAsItWas) {
    saveMidGame();
    store.remove("save_player_name_3");
    store.remove("save_Player_type_4");
    store.remove("save_Player_jml_jump_1");
    store.remove("save_Player_pos_pawn_5_9");
    store.remove("save_current_player");
    CustomVar::resetGame();
    CustomVar::Players[3].name = "Lala";
    CustomVar::Players[1].jmlJump = 7;
    CustomVar::Players[5].posPawn[9] = 63;
    CustomVar::currentPlayer = 5;

    ASSERT_TRUE(CustomVar::loadGame());
    Roster expected = midGame();
    expected[3].name = "Lala";
    expected[1].jmlJump = 7;
    expected[5].posPawn[9] = 63;
    EXPECT_EQ(CustomVar::Players, expected);
    EXPECT_EQ(CustomVar::currentPlayer, 5);
}

TEST_F(SavedGameTest, aGameWithOneSeatLeftAndOneFinishedLoads) {
    saveMidGame();
    for (const char* key :
         {"save_Player_type_2", "save_Player_jml_jump_2", "save_Player_jml_turn_2",
          "save_Player_type_5", "save_Player_jml_jump_5", "save_Player_jml_turn_5"}) {
        store.setInt(key, 0);
    }
    store.setInt("save_current_player", 1);
    EXPECT_TRUE(CustomVar::loadGame());
    EXPECT_EQ(CustomVar::currentPlayer, 1);
}

// A stored game the board cannot hold is refused as a whole: the roster stays as it was, the
// caller hears that no usable save exists, and the log says why.
TEST_F(SavedGameTest, unplayableSavesAreRefusedAndTheRosterKept) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int32_t>> edits;
        const char* logged;
    };
    const Case cases[] = {
        {"hole past the board", {{"save_Player_pos_pawn_1_9", 121}}, "off the board"},
        {"negative hole", {{"save_Player_pos_pawn_5_0", -1}}, "off the board"},
        {"hole of another seat's pawn", {{"save_Player_pos_pawn_2_9", 60}}, "already taken"},
        {"hole of the seat's own pawn", {{"save_Player_pos_pawn_1_1", 98}}, "already taken"},
        {"finished seat on a playing pawn", {{"save_Player_pos_pawn_3_0", 98}}, "already taken"},
        {"type above the known ones", {{"save_Player_type_2", 3}}, "unknown type"},
        {"negative type on an empty seat", {{"save_Player_type_4", -1}}, "unknown type"},
        {"seat to move past seat 5", {{"save_current_player", 6}}, "does not exist"},
        {"seat to move negative", {{"save_current_player", -1}}, "does not exist"},
        {"seat to move empty", {{"save_current_player", 0}}, "does not play"},
        {"seat to move already finished", {{"save_current_player", 3}}, "does not play"},
        {"one seat taking part",
         {{"save_Player_type_2", 0},
          {"save_Player_jml_jump_2", 0},
          {"save_Player_jml_turn_2", 0},
          {"save_Player_type_5", 0},
          {"save_Player_jml_jump_5", 0},
          {"save_Player_jml_turn_5", 0},
          {"save_Player_jml_jump_3", 0},
          {"save_Player_jml_turn_3", 0},
          {"save_current_player", 1}},
         "at least 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saveMidGame();
        for (const auto& [key, value] : c.edits) store.setInt(key, value);
        const int32_t choice[6] = {0, 2, 0, 0, 1, 0};
        CustomVar::setupRoster(choice);
        const Roster before = CustomVar::Players;
        log.lines.clear();

        EXPECT_TRUE(CustomVar::isSavedGameExist());
        EXPECT_FALSE(CustomVar::isSavedGamePlayable()) << "the play-mode choice greys it out";
        EXPECT_EQ(CustomVar::Players, before);
        EXPECT_FALSE(CustomVar::loadGame());
        EXPECT_EQ(CustomVar::Players, before);
        EXPECT_EQ(CustomVar::currentPlayer, 1);
        EXPECT_TRUE(log.contains("loadGame")) << ::testing::PrintToString(log.lines);
        EXPECT_TRUE(log.contains(c.logged)) << ::testing::PrintToString(log.lines);
    }
}

// The keys of one save go to disk in one atomic write before saveGame returns; if that write
// fails, the previous save is still there, whole, and the caller hears of it.
TEST_F(SavedGameTest, aSaveReachesTheDiskAtOnceOrReportsThatItDidNot) {
    const int32_t choice[6] = {2, 0, 0, 1, 0, 0};
    CustomVar::setupRoster(choice);
    const Roster first = CustomVar::Players;
    EXPECT_TRUE(CustomVar::saveGame());
    EXPECT_FALSE(store.dirty()) << "written before saveGame returns";
    const std::filesystem::path file = dir.path() / engine::Settings::FILE_NAME;
    const std::string firstFile = readFile(file);

    // A non-empty folder where the temporary file goes makes the write fail, even for root.
    std::filesystem::create_directories(dir.path() / "settings.ini.tmp" / "blocker");
    CustomVar::Players = midGame();
    CustomVar::currentPlayer = MID_GAME_TO_MOVE;
    EXPECT_FALSE(CustomVar::saveGame());
    EXPECT_EQ(readFile(file), firstFile) << "the previous save stays whole";

    reopenStore();
    CustomVar::resetGame();
    ASSERT_TRUE(CustomVar::loadGame());
    EXPECT_EQ(CustomVar::Players, first);
    EXPECT_EQ(CustomVar::currentPlayer, 0);
}
