// The chooser screen's rows against the content: a locked model is never put in use, so each
// row's first cell (in use while nothing is stored) must be one it unlocks without cost, and
// the one the stage loading assumes; every picture a cell or preview names is built.
#include "frontend/chooser/chooser_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "core/player_keys.h"

namespace {

const std::filesystem::path kContent = GAME_BUILT_CONTENT_DIR;

// Two songs alike but for id and isSelectBackground, so the stage row must take the first and
// leave out the second.
SongList Songs() {
    auto song = [](std::string id, bool background) {
        auto s = std::make_shared<Song>();
        s->id = std::move(id);
        s->singer = "Kip Lumen";
        s->songName = "Spark";
        s->opCharacterIcon = "Art/chars/kip-icon";
        s->isSelectBackground = background;
        return s;
    };
    return {song("kip-spark", true), song("kip-hidden", false)};
}

// "Art/x" or "Art/x#frame" as the build writes it.
bool Built(const std::string& picture) {
    // Art/chars/kip#idle0 is cut at the hash and looked up as Art/chars/kip.sheet.json; without a
    // hash the whole name gets .png.
    const auto hash = picture.find('#');
    if (hash == std::string::npos) return std::filesystem::exists(kContent / (picture + ".png"));
    return std::filesystem::exists(kContent / (picture.substr(0, hash) + ".sheet.json"));
}

TEST(ChooserRowsTest, EachRowStartsWithAFreeModelThatTheStageLoadingAssumes) {
    const auto rows = ChooserRows(Songs());
    ASSERT_EQ(rows.size(), 6u);
    for (const ChooserRow& row : rows) {
        SCOPED_TRACE(row.tab);
        ASSERT_FALSE(row.cells.empty());
        const std::string& first = row.cells.front().model;
        EXPECT_NE(std::find(row.defaults.begin(), row.defaults.end(), first), row.defaults.end());
        // The prop row is left out, as PlayStartModel is asked by selectId. For the other rows its
        // answer must be the first cell, or the chooser would show one model in use while a song
        // starts with another.
        if (!row.scheme.isWeapon) {
            EXPECT_EQ(first, player_keys::PlayStartModel(row.scheme.selectId));
        }
        EXPECT_TRUE(row.cells.front().eventId.empty()) << "the first cell is never won";
        std::set<std::string> models;
        // insert gives second as false for a model already in the set, so a model listed twice in
        // one row fails. The set is made anew for each row, so two rows may share an id.
        for (const ChooserCell& c : row.cells) EXPECT_TRUE(models.insert(c.model).second) << c.model;
    }
}

TEST(ChooserRowsTest, SelectIdsFoldersAndTheStageList) {
    const auto rows = ChooserRows(Songs());
    // In row order: rows[i] must match want[i], so moving a tab means moving its entry here and
    // the row numbers used in the other tests.
    const struct {
        std::string_view selectId;
        const char* folder;
        bool bounces;
    } want[] = {{player_keys::kSelectPlayer, "chars", true},
                {player_keys::kSelectOpponent, "chars", true},
                {player_keys::kSelectGirlfriend, "chars", true},
                {player_keys::kSelectNote, "notes", false},
                {player_keys::kSelectMap, "maps", false}};
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_TRUE(rows[5].scheme.isWeapon) << "the props last";
    EXPECT_EQ(rows[5].scheme.modelFolder, "props");
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i].scheme.selectId, want[i].selectId) << i;
        EXPECT_EQ(rows[i].scheme.modelFolder, want[i].folder) << i;
        EXPECT_EQ(rows[i].bounces, want[i].bounces) << i;
    }
    const auto& stages = rows[4].cells;
    ASSERT_EQ(stages.size(), 2u) << "the default stage, then the selectable song";
    EXPECT_EQ(stages[1].model, "kip-spark");
}

TEST(ChooserRowsTest, TheShippedEventWinsOneCellOfEachKind) {
    const auto rows = ChooserRows(Songs());
    const struct {
        int row;
        const char* model;
    } won[] = {{0, "kip"}, {1, "juno"}, {2, "mara"}, {3, "gem-note"}};
    for (const auto& w : won) {
        const auto& cells = rows[w.row].cells;
        int count = 0;
        for (const ChooserCell& c : cells) {
            // Cells without an event are passed over. A second event cell in a row then fails by
            // the count, and a row with none does too.
            if (c.eventId.empty()) continue;
            ++count;
            EXPECT_EQ(c.model, w.model);
            EXPECT_EQ(c.eventId, "spring-jam");
        }
        EXPECT_EQ(count, 1) << rows[w.row].tab;
    }
}

// The event's rewards unlock cells of the screen: each reward is a cell of its type's row that
// the event wins, and the row wins nothing else.
TEST(ChooserRowsTest, TheShippedEventsRewardsAreItsCellsOfTheirRows) {
    std::ifstream in(std::filesystem::path(GAME_SOURCE_DIR) / "content/static/Catalogue/spring-jam.json");
    ASSERT_TRUE(in);
    const auto event = nlohmann::json::parse(in);
    const auto rows = ChooserRows(Songs());
    // Indexed by rewardType, whose order is not that of the tabs: type 1 is the girlfriend and
    // type 2 the opponent, while rows 1 and 2 are the opponent and the girlfriend. The row is
    // therefore found by selectId and not by using the type as a row number.
    const std::string_view prefixOfType[] = {player_keys::kSelectPlayer, player_keys::kSelectGirlfriend,
                                             player_keys::kSelectOpponent, player_keys::kSelectNote};
    int rewards = 0;
    for (const auto& week : event.at("eventData").at("listEventReward")) {
        const int type = week.at("rewardType").get<int>();
        // ASSERT and not EXPECT, because type indexes the four-entry array above and a value
        // outside 0 to 3 has to end the test here.
        ASSERT_GE(type, 0);
        ASSERT_LT(type, 4);
        const std::string id = week.at("rewardId").get<std::string>();
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const ChooserRow& r) { return r.scheme.selectId == prefixOfType[type]; });
        ASSERT_NE(row, rows.end());
        const auto cell = std::find_if(row->cells.begin(), row->cells.end(),
                                       [&](const ChooserCell& c) { return c.model == id; });
        ASSERT_NE(cell, row->cells.end()) << id << " in " << row->tab;
        EXPECT_EQ(cell->eventId, "spring-jam") << id;
        ++rewards;
    }
    // Also catches an empty reward list, with which the loop would pass without checking a thing.
    EXPECT_EQ(rewards, 4);
}

TEST(ChooserRowsTest, EveryCellPictureAndSingerSheetIsBuilt) {
    for (const ChooserRow& row : ChooserRows(Songs())) {
        for (const ChooserCell& c : row.cells) {
            // A cell may have no picture, as the default stage does, and then there is no file to
            // look for.
            if (!c.picture.empty()) {
                EXPECT_TRUE(Built(c.picture)) << c.picture;
            }
            // Rows other than the stages need a model file, such as chars/kip.json; the singers
            // need a sheet as well.
            if (row.scheme.modelFolder != "maps") {
                EXPECT_TRUE(std::filesystem::exists(kContent / row.scheme.modelFolder / (c.model + ".json"))) << c.model;
            }
            if (row.scheme.modelFolder == "chars") {
                EXPECT_TRUE(Built("Art/chars/" + c.model + "#idle0")) << c.model;
            }
        }
    }
}

}  // namespace
