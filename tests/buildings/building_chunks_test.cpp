// The buildings' and lords' chunks: the game's table points at the real
// tables, every chunk round-trips byte for byte, and hostile values are
// refused before anything of the running game changes.
#include "buildings/building_chunks.h"
#include "buildings/buildings_fixture.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"

#include <functional>
#include <memory>
#include <vector>

namespace vk {
namespace {

using Bytes = std::vector<uint8_t>;

struct Chunk {
    uint16_t id;
    void* target;
    uint32_t size;
    bool compressed;
};

std::vector<Chunk> building_chunks() {
    LordsState& l = g_lords_state;
    return {
        {1013, g_structure_table.slots, 712000, true},
        {1022, l.lords, 53784, true},
        {1023, &l.game, 19752, false},
        {1024, &l.phase, 4, false},
        {1095, l.unit_lists, 120000, true},
        {1035, &serial_counter, 4, false},
        {1074, &time_frozen, 4, false},
    };
}

Bytes bytes_of(const Chunk& c) {
    const uint8_t* p = static_cast<const uint8_t*>(c.target);
    return Bytes(p, p + c.size);
}

class BuildingChunksTest : public test::SimulationTest {
protected:
    SaveChunkTable table_ = SaveChunkTable::empty();
    std::unique_ptr<SaveFileReader> reader_ = std::make_unique<SaveFileReader>();

    void SetUp() override {
        SimulationTest::SetUp();
        for (const Chunk& c : building_chunks()) table_.add(c.target, c.id, c.size, c.compressed);
        set_building_chunk_checks(table_);
    }

    // A game in progress: buildings of several kinds, lords with goods,
    // lists and counters, and every carried byte of a record filled.
    void fill_game() {
        build_live(BUILDING_KEEP_1, 1, 150, 150);
        const int32_t yard = build_live(BUILDING_GOODS_YARD, 1, 160, 150);
        table.store_goods(1, GOOD_STONE, 30);
        build_live(66, 2, 170, 150);
        build(BUILDING_SIGNPOST, 3, 180, 150);
        Structure& s = at(yard);
        for (size_t k = 0; k < sizeof s.carried_220; ++k) s.carried_220[k] = static_cast<uint8_t>(k * 7 + 1);
        s.work_fields[3] = -123456;
        s.tile_list[35] = 4321;
        s.worker_slots[4] = 1499;
        for (int32_t k = 1; k < LORD_RECORDS; ++k) {
            LordRecord& l = lords.lords[k];
            l.popularity = 100 * k;
            l.enemy_count = k;
            l.enemy_list[k] = static_cast<int16_t>(k * 3);
            for (size_t b = 0; b < sizeof l.carried_5944; ++b) l.carried_5944[b] = static_cast<uint8_t>(b + k);
            l.standing_groups[k % 3] = StandingGroup{static_cast<int16_t>(k * 11), 0, 7000 + k};
        }
        lords.game.scenario_year = 1188;
        lords.game.market_prices[GOOD_BREAD][0] = 8;
        for (size_t b = 0; b < sizeof lords.game.edge_points; ++b)
            lords.game.edge_points[b] = static_cast<uint8_t>(b * 13);
        lords.phase = 123;
        lords.unit_lists[4][17] = UnitListEntry{321, 99887};
        time_frozen = 1;
        ASSERT_TRUE(validate_building_tables());
    }

    Bytes save() {
        Bytes out;
        EXPECT_EQ(reader_->build_saved_game(table_, out), SAVE_OK);
        return out;
    }
    std::vector<Bytes> all_targets() const {
        std::vector<Bytes> all;
        for (const Chunk& c : building_chunks()) all.push_back(bytes_of(c));
        return all;
    }
    static void scribble() {
        for (const Chunk& c : building_chunks()) std::memset(c.target, 0x5A, c.size);
    }
};

TEST_F(BuildingChunksTest, TheGamesTableTakesTheRealTables) {
    const SaveChunkTable& t = g_save_chunk_table;
    for (const Chunk& c : building_chunks()) {
        const int32_t i = t.find(c.id);
        ASSERT_GE(i, 0) << c.id;
        EXPECT_EQ(t.entries[i].target, c.target) << c.id;
        EXPECT_EQ(t.entries[i].size, c.size) << c.id;
        EXPECT_EQ(t.entries[i].compressed, c.compressed ? 1 : 0) << c.id;
        EXPECT_NE(t.entries[i].validate, nullptr) << c.id;
    }
}

TEST_F(BuildingChunksTest, EveryChunkRoundTripsByteForByte) {
    fill_game();
    const std::vector<Bytes> expect = all_targets();
    const Bytes file = save();
    scribble();
    ASSERT_EQ(reader_->load_saved_game_from(file.data(), file.size(), table_), SAVE_OK);
    const std::vector<Bytes> got = all_targets();
    ASSERT_EQ(got.size(), expect.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_TRUE(got[k] == expect[k]) << building_chunks()[k].id;
    // And what was saved is a working game again.
    EXPECT_EQ(lords.lords[1].goods[GOOD_STONE], 30);
    EXPECT_EQ(table.find_structure_of_player(1, BUILDING_GOODS_YARD), 2);
    EXPECT_EQ(lords.phase, 123);
}

TEST_F(BuildingChunksTest, HostileValuesAreRefusedAndTheGameStaysAsItWas) {
    fill_game();
    const Bytes good_file = save();
    const std::vector<Bytes> before = all_targets();
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"building type", [&] { at(1).type = 106; }},
        {"building type 0", [&] { at(1).type = 0; }},
        {"building owner", [&] { at(1).owner = 9; }},
        {"building state", [&] { at(1).state = 4; }},
        {"footprint size", [&] { at(1).footprint_size = 14; }},
        {"footprint origin off the map", [&] { at(1).tile_x = 0, at(1).tile_y = 0; }},
        {"tile index not the origin's", [&] { at(1).tile += 1; }},
        {"worker slot", [&] { at(2).worker_slots[0] = 1500; }},
        {"first good", [&] { at(2).first_good = 25; }},
        {"slot 0 used", [&] { table.slots[0].state = STRUCTURE_LIVE; }},
        {"key building slot", [&] { lords.lords[3].key_buildings[2].slot = 1000; }},
        {"key building tile", [&] { lords.lords[3].key_buildings[2].tile = -1; }},
        {"enemy count", [&] { lords.lords[8].enemy_count = 1001; }},
        {"enemy person", [&] { lords.lords[0].enemy_list[999] = -5; }},
        {"ration level", [&] { lords.lords[2].ration_level = 5; }},
        {"lord's person", [&] { lords.lords[2].lord_chimp = 1500; }},
        {"ghost", [&] { lords.lords[1].ghost = -1; }},
        {"food kind cursor", [&] { lords.lords[4].food_cursor = 4; }},
        {"last killer", [&] { lords.lords[4].last_killer = 9; }},
        {"drunkards' inn", [&] { lords.lords[5].last_drunk_inn = 1000; }},
        {"worker entry", [&] { at(2).worker_entries[3] = -2; }},
        {"trader state", [&] { lords.game.trader_state = 3; }},
        {"months of population", [&] { lords.game.population_months = -1; }},
        {"parade spots", [&] { lords.lords[2].parade_spot_count = 73; }},
        {"week", [&] { lords.game.scenario_week = 4; }},
        {"month", [&] { lords.game.scenario_month = -1; }},
        {"entry signpost", [&] { lords.game.entry_signposts[7] = -1; }},
        {"entry tile", [&] { lords.game.entry_points[7].tile = MAP_TILES; }},
        {"phase", [&] { lords.phase = 200; }},
        {"unit list person", [&] { lords.unit_lists[9][1499].chimp = 1500; }},
        {"serial counter", [&] { serial_counter = -1; }},
        {"frozen flag", [&] { time_frozen = 2; }},
    };
    auto restore = [&] {
        const std::vector<Chunk> chunks = building_chunks();
        for (size_t k = 0; k < chunks.size(); ++k) std::memcpy(chunks[k].target, before[k].data(), chunks[k].size);
    };
    for (const Case& c : cases) {
        c.spoil();
        EXPECT_FALSE(validate_building_tables()) << c.what;
        restore();
    }
    // Through a whole file: the load is refused and nothing is replaced.
    for (size_t k : {size_t{0}, size_t{12}, size_t{21}}) {
        cases[k].spoil();
        const Bytes bad = save();
        restore();
        EXPECT_EQ(reader_->load_saved_game_from(bad.data(), bad.size(), table_), SAVE_ERR_CHUNK_INVALID)
            << cases[k].what;
        EXPECT_TRUE(all_targets() == before) << cases[k].what << ": nothing replaced";
    }
    EXPECT_EQ(reader_->load_saved_game_from(good_file.data(), good_file.size(), table_), SAVE_OK);
}

}  // namespace
}  // namespace vk
