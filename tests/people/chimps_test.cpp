// The person table: the per-type tables, the tile person lists with their
// crowding and repair, turning, and the saved records of chunk 1015.
#include "people/chimps.h"

#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace vk {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks single cells picked from the type tables, so a row that was shifted or dropped shows up
// as a wrong number. ASSERT_NE guards the first lookup because the next lines dereference its
// result.
TEST(ChimpTypes, TablesHoldTheirRows) {
    const ChimpTypeInfo* knight = chimp_type_info(28);
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->size_class, 2);
    EXPECT_EQ(knight->may_enter_walls, 0);
    EXPECT_EQ(knight->hit_points, 20000);
    EXPECT_EQ(chimp_type_info(58)->hit_points, 240000);
    EXPECT_EQ(chimp_type_info(46)->pick_box_w, 18);
    EXPECT_EQ(chimp_type_info(46)->pick_box_h, 12);
    EXPECT_STREQ(chimp_type_info(38)->word, "");
    EXPECT_STREQ(chimp_type_info(69)->word, "burning_animal_small");
    EXPECT_EQ(chimp_type_info(66)->arrow_damage, 150000);
    // Type numbers run from 0 to 69. Both neighbours of that range must give a null row, so a
    // caller can detect a bad type instead of reading past the table.
    EXPECT_EQ(chimp_type_info(70), nullptr);
    EXPECT_EQ(chimp_type_info(-1), nullptr);

    struct Flag {
        int32_t type, row, expect;
    };
    // Each entry reads type, row, expected flag. The last one asks for type 70, one past the
    // table: the flag lookup answers 0 there, where the row lookup above answers null.
    const Flag flags[] = {{1, 0, 1}, {2, 0, 0},  {9, 0, 0},  {34, 0, 0}, {66, 0, 1}, {22, 1, 1}, {23, 1, 0}, {23, 2, 1},
                          {0, 3, 0}, {69, 5, 1}, {44, 6, 0}, {50, 6, 1}, {0, 6, 0},  {22, 7, 0}, {70, 3, 0}};
    for (const Flag& f : flags) EXPECT_EQ(chimp_type_flag_of(f.type, f.row), f.expect) << f.type << "/" << f.row;

    EXPECT_EQ(chimp_recruit_gold(23), 20);
    // The second argument picks the first or second good of a recruit. Type 23 has both, while
    // type 24 answers 0 for its second.
    EXPECT_EQ(chimp_recruit_good(23, 0), 18);
    EXPECT_EQ(chimp_recruit_good(23, 1), 23);
    EXPECT_EQ(chimp_recruit_good(24, 1), 0);
    EXPECT_TRUE(chimp_recruit_needs_horse(28));
    EXPECT_FALSE(chimp_recruit_needs_horse(27));
    EXPECT_EQ(chimp_recruit_gold(29), 4);
    EXPECT_EQ(chimp_recruit_gold(30), 30);
    EXPECT_EQ(chimp_recruit_gold(1), 0);
}

class TileListTest : public ::testing::Test {
protected:
    // The manager is new for each test, but the list heads live in the global world map, which
    // outlasts it. That split is why TearDown has to clean up.
    std::unique_ptr<ChimpManager> m_ = std::make_unique<ChimpManager>();
    static constexpr int32_t X = 200, Y = 200;
    int32_t tile_ = tile_at(X, Y);

    // Zeroes the heads of the three by three tiles around X, Y. A head left behind would point a
    // later test's fresh manager at slots it never linked, so a test that lists chimps outside
    // this square must clear those heads itself.
    void TearDown() override {
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) g_world_map.unit_list_head[tile_at(X + dx, Y + dy)] = 0;
    }
    // Makes a standing peasant: tile and next tile agree, so linking has no step to finish. It
    // does not link the chimp, and it leaves fields such as facing and next_chimp as they were.
    Chimp& put(int32_t slot, int32_t x = X, int32_t y = Y) {
        Chimp& c = m_->slots[slot];
        c.status = CHIMP_ACTIVE;
        c.type = PERSON_PEASANT;
        c.tile_x = c.next_tile_x = static_cast<int16_t>(x);
        c.tile_y = c.next_tile_y = static_cast<int16_t>(y);
        c.tile = c.next_tile = tile_at(x, y);
        return c;
    }
    // Follows next_chimp from the tile's head until slot 0, which marks the end. The cap of ten
    // entries lets the walk return even when a test has built a cycle.
    std::vector<int32_t> list(int32_t tile) const {
        std::vector<int32_t> out;
        for (int32_t s = g_world_map.unit_list_head[tile]; s != 0 && out.size() < 10; s = m_->slots[s].next_chimp)
            out.push_back(s);
        return out;
    }
};

TEST_F(TileListTest, InsertKeepsSlotOrderAndUnlinkFindsAnyPlace) {
    // The order 3, 12, 7 forces the last insert into the middle of the list, so neither appending
    // nor prepending could give 3, 7, 12.
    for (int32_t s : {3, 12, 7}) {
        put(s);
        m_->link_chimp_to_tile(s);
    }
    EXPECT_EQ(list(tile_), (std::vector<int32_t>{3, 7, 12}));
    EXPECT_EQ(m_->slots[3].elbowed, 0);
    EXPECT_EQ(m_->slots[7].elbowed, 1);
    // Chimp 12 was linked when one other stood here, so its 2 shows that a later link also
    // renumbers those already on the tile.
    EXPECT_EQ(m_->slots[12].elbowed, 2);
    // Linking a listed chimp again does not list it twice.
    m_->insert_chimp_in_tile_list(7, tile_);
    EXPECT_EQ(list(tile_), (std::vector<int32_t>{3, 7, 12}));
    EXPECT_EQ(m_->chimp_in_tile_list(12), 1);

    // The three unlinks cover the middle, the head, and a chimp that is on no list.
    m_->unlink_chimp_from_tile(7);
    EXPECT_EQ(list(tile_), (std::vector<int32_t>{3, 12}));
    EXPECT_EQ(m_->chimp_in_tile_list(7), 0);
    m_->unlink_chimp_from_tile(3);
    EXPECT_EQ(list(tile_), (std::vector<int32_t>{12}));
    m_->unlink_chimp_from_tile(7);  // not listed: nothing changes
    EXPECT_EQ(list(tile_), (std::vector<int32_t>{12}));

    // Hidden chimps are on no list and count as listed.
    m_->stop_and_unlink_chimp(12);
    EXPECT_TRUE(list(tile_).empty());
    EXPECT_EQ(m_->chimp_in_tile_list(12), 1);
    // Relinking puts the hidden chimp back on the list of the tile it still holds, so stopping it
    // must not have lost its tile.
    m_->relink_chimp_to_tile(12);
    EXPECT_EQ(list(tile_), (std::vector<int32_t>{12}));
}

// A smaller base_step_delay means a faster walker. The first one with the smallest delay keeps
// sloth 0; the others get half their place in the list, rounded down, plus 1.
TEST_F(TileListTest, CrowdingSlowsAllButTheFirstFastestWalker) {
    const int16_t delays[] = {2, 1, 1};
    for (int32_t k = 0; k < 3; ++k) {
        Chimp& c = put(4 + k);
        c.walk_state = WALK_PATH;
        c.base_step_delay = delays[k];
    }
    // The copy is taken before anything is linked, so it carries no list link from slot 6. Its
    // sloth of 9 must survive, although its place alone would give 3 / 2 + 1 = 2.
    m_->slots[7] = m_->slots[6];  // a fourth walker that already has its slowdown
    m_->slots[7].sloth = 9;
    for (int32_t s = 4; s <= 7; ++s) m_->link_chimp_to_tile(s);
    EXPECT_EQ(m_->slots[4].sloth, 1);  // 0 / 2 + 1
    EXPECT_EQ(m_->slots[5].sloth, 0);
    EXPECT_EQ(m_->slots[6].sloth, 2);  // 2 / 2 + 1
    EXPECT_EQ(m_->slots[7].sloth, 9);
}

TEST_F(TileListTest, WalkerThatCrossedJoinsTheNextTile) {
    Chimp& c = put(9);
    c.next_tile_x = X + 1;
    c.next_tile = tile_at(X + 1, Y);
    // With crossed set, the walker counts as being on its next tile, so linking first moves its
    // tile there and then lists it under X + 1.
    c.crossed = 1;
    m_->link_chimp_to_tile(9);
    EXPECT_EQ(c.tile_x, X + 1);
    EXPECT_EQ(list(tile_at(X + 1, Y)), (std::vector<int32_t>{9}));

    // Placing has to take the chimp off its old list before listing it on the new tile. A tile is
    // 8 fine units wide, so the chimp lands at its middle: 200 * 8 + 4 = 1604.
    m_->place_chimp_at_tile(9, X, Y + 1, 40);
    EXPECT_TRUE(list(tile_at(X + 1, Y)).empty());
    EXPECT_EQ(list(tile_at(X, Y + 1)), (std::vector<int32_t>{9}));
    EXPECT_EQ(c.fine_x, X * 8 + 4);
    EXPECT_EQ(c.z, 40);
    EXPECT_EQ(c.crossed, 0);
}

TEST_F(TileListTest, RepairCutsForeignEntriesAndRequestsLapse) {
    put(2);
    put(5, X + 1, Y);  // listed on a tile it does not stand on
    put(8);
    m_->link_chimp_to_tile(2);
    m_->link_chimp_to_tile(8);
    // The chain 2, 5, 8 is wired by hand, because linking chimp 5 would put it on its own tile's
    // list.
    m_->slots[2].next_chimp = 5;
    m_->slots[5].next_chimp = 8;
    // A nonzero counter is a pending repair request that ages by one per call. From 1, 48 calls
    // bring it to 49, and the next call drops it to 0 with the lists untouched.
    m_->repair_counter = 1;
    for (int32_t k = 0; k < 48; ++k) m_->repair_tile_chimp_lists();
    EXPECT_EQ(m_->repair_counter, 49);
    m_->repair_tile_chimp_lists();
    EXPECT_EQ(m_->repair_counter, 0);  // lapsed without its chore
    EXPECT_EQ(list(tile_), (std::vector<int32_t>{2, 5, 8}));

    // A counter of 100 makes the next call do the repair and clear the request. Finding 5 on the
    // wrong tile cuts the list up to and including it, so 2 goes as well, although it stands here,
    // and 8 becomes the head.
    m_->repair_counter = 100;
    m_->repair_tile_chimp_lists();
    EXPECT_EQ(m_->repair_counter, 0);
    EXPECT_EQ(list(tile_), (std::vector<int32_t>{8}));

    // A cycle and a head outside the table end in an empty list, and the
    // list walks stop on them.
    m_->slots[8].next_chimp = 8;
    EXPECT_EQ(m_->chimp_in_tile_list(2), 0);
    m_->insert_chimp_in_tile_list(2, tile_);
    EXPECT_LE(list(tile_).size(), 10u);
    // The self-link is set again because the insert above may have changed the links. The bad head
    // goes on a neighbouring tile, so one repair call has to handle both kinds of damage.
    m_->slots[8].next_chimp = 8;
    g_world_map.unit_list_head[tile_at(X - 1, Y)] = 1600;
    m_->repair_counter = 100;
    m_->repair_tile_chimp_lists();
    EXPECT_EQ(g_world_map.unit_list_head[tile_], 0);
    EXPECT_EQ(g_world_map.unit_list_head[tile_at(X - 1, Y)], 0);
}

// Facings count clockwise in eighths from 0 for north, so 2 is east and 7 is north-west. One call
// turns by at most one eighth and returns 1 if it turned.
TEST_F(TileListTest, TurningGoesOneEighthTheShorterWay) {
    Chimp& c = put(3);
    struct Case {
        int16_t facing;
        int32_t tx, ty;
        int32_t result, facing_after;
    };
    const Case cases[] = {
        {0, X + 5, Y, 1, 1},  // toward east: clockwise
        {0, X - 5, Y, 1, 7},  // toward west: counter-clockwise
        {0, X, Y + 5, 1, 1},  // straight behind: clockwise
        {2, X + 5, Y, 0, 2},  // already facing it
        {3, X, Y, 0, 3},      // no direction
    };
    // The rotation is read from the map, not assumed to be 0, so the view check holds whatever
    // rotation is set.
    const int32_t rotation = g_world_map.rotation;
    for (const Case& k : cases) {
        c.facing = k.facing;
        EXPECT_EQ(m_->turn_chimp_toward_tile(3, k.tx, k.ty), k.result) << k.facing << " " << k.tx;
        EXPECT_EQ(c.facing, k.facing_after);
        if (k.result) {
            // view_facing is the facing as seen on the rotated map. The extra + 8 and second % 8
            // are needed because C++ keeps the sign: facing 1 at rotation 2 gives -1, which must
            // become 7.
            EXPECT_EQ(c.view_facing, ((c.facing - rotation) % 8 + 8) % 8);
        }
    }
    // Slot 0 stands for nobody, so there is nothing to turn toward and the answer is 0.
    EXPECT_EQ(m_->turn_chimp_toward_chimp(3, 0), 0);
    EXPECT_EQ(m_->start_sit_down(3), 1);
    EXPECT_EQ(c.anim_sub_state, 101);
    // Seated is set by hand here. With it set, a second sit-down is refused with 0 and standing up
    // may begin.
    c.seated = 1;
    EXPECT_EQ(m_->start_sit_down(3), 0);
    EXPECT_EQ(m_->start_stand_up(3), 1);
    EXPECT_EQ(c.anim_sub_state, 100);
}

// A fighter faces his opponent at once; a knight one eighth less (north
// becomes north-west), for the way his picture is drawn.
TEST_F(TileListTest, AFighterFacesHisOpponentAndAKnightOneEighthLess) {
    struct Case {
        int32_t type;
        int32_t dx, dy;  // the opponent's place in fine units
        int16_t facing;
    };
    // North is negative y. The knight's north case has to wrap from 0 to 7, and his south-east
    // case turns 3 into 2.
    const Case cases[] = {
        {PERSON_PEASANT, 0, -16, 0}, {PERSON_PEASANT, 16, 0, 2}, {PERSON_PEASANT, -16, -16, 7},
        {PERSON_KNIGHT, 0, -16, 7},  {PERSON_KNIGHT, 16, 0, 1},  {PERSON_KNIGHT, 16, 16, 2},
    };
    for (const Case& k : cases) {
        Chimp& c = put(3);
        Chimp& o = put(4);
        c.type = static_cast<int16_t>(k.type);
        c.fine_x = X * 8 + 4;
        c.fine_y = Y * 8 + 4;
        // Both chimps keep the same tile, so the direction can come only from the fine positions;
        // 16 units is two tiles away.
        o.fine_x = c.fine_x + k.dx;
        o.fine_y = c.fine_y + k.dy;
        // Resetting to -1, which is no facing, keeps a value left from the previous case from
        // passing the check.
        c.fight_facing = -1;
        m_->face_chimp_toward_chimp(3, 4);
        EXPECT_EQ(c.fight_facing, k.facing) << k.type << " " << k.dx << "," << k.dy;
    }
}

TEST_F(TileListTest, PresenceMarksTheThreeByThreeTiles) {
    Chimp& c = put(4);
    c.owner_bit = 0x04;
    // Marks the owner's bit on the chimp's tile and its eight neighbours. Opposite corners are
    // checked as inside, and the tile two steps east as outside.
    m_->mark_chimp_presence(4);
    EXPECT_EQ(m_->presence[tile_at(X - 1, Y - 1)], 0x04);
    EXPECT_EQ(m_->presence[tile_at(X + 1, Y + 1)], 0x04);
    EXPECT_EQ(m_->presence[tile_at(X + 2, Y)], 0);
}

// --- The saved records --------------------------------------------------

class ChimpChunkTest : public ::testing::Test {
protected:
    SaveChunkTable table_ = SaveChunkTable::empty();
    std::unique_ptr<SaveFileReader> reader_ = std::make_unique<SaveFileReader>();

    // The chunk table points straight at the global slots, so these tests work on g_chimp_manager
    // and clear it before and after. The validator is attached by chunk number, once the entry
    // exists.
    void SetUp() override {
        clear_all_chimps();
        table_.add(g_chimp_manager.slots, 1015, 1566000, true);
        table_.set_validator(1015, validate_chimp_chunk);
    }
    void TearDown() override { clear_all_chimps(); }

    // A live record with every byte carried, its checked fields in range.
    static void fill_live(int32_t slot) {
        Chimp& c = g_chimp_manager.slots[slot];
        uint8_t* p = reinterpret_cast<uint8_t*>(&c);
        // The byte pattern differs from one byte to the next and between neighbouring slots, so a
        // lost or shifted byte shows. It must come first, because the assignments below bring the
        // checked fields back into range.
        for (size_t k = 0; k < sizeof c; ++k) p[k] = static_cast<uint8_t>(k * 7 + slot);
        c.status = static_cast<int16_t>(1 + slot % 5);
        c.type = c.queued_type = c.previous_type = static_cast<int16_t>(slot % CHIMP_TYPES);
        c.player = static_cast<int16_t>(slot % 9);
        c.tile_x = c.next_tile_x = static_cast<int16_t>(100 + slot % 200);
        c.tile_y = c.next_tile_y = 200;
        c.tile = c.next_tile = tile_at(c.tile_x, c.tile_y);
        c.path_step = 3;
        c.path_length = 800;
        // Many of these values sit on the edge of what the validator accepts: 1499 here passes,
        // while the refusal test shows that 1500 fails.
        c.next_chimp = c.tribe_link = c.melee_target = c.hunt_target = 1499;
        c.leader_chimp = c.aim_claim = 0;
        for (int16_t& s : c.crew_members) s = static_cast<int16_t>(slot);
        c.shot_target = -2;
        c.building = c.target_building = 999;
        c.supply_building = c.crew_building = 0;
        c.route_link = 200;  // a route planned again at its leg end
        c.ladder_link = 199;
        c.tribe = 499;
        c.target_plant = 1999;
    }
    // Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    Bytes save() {
        Bytes out;
        EXPECT_EQ(reader_->build_saved_game(table_, out), SAVE_OK);
        return out;
    }
    static Bytes records() {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(g_chimp_manager.slots);
        return Bytes(p, p + sizeof g_chimp_manager.slots);
    }
};

TEST_F(ChimpChunkTest, TheGamesTableTakesThePersonRecords) {
    const SaveChunkTable& t = g_save_chunk_table;
    const int32_t i = t.find(1015);
    ASSERT_GE(i, 0);
    EXPECT_EQ(t.entries[i].target, static_cast<void*>(g_chimp_manager.slots));
    EXPECT_EQ(t.entries[i].size, 1566000u);
    EXPECT_EQ(t.entries[i].compressed, 1);
    EXPECT_EQ(t.entries[i].validate, &validate_chimp_chunk);
}

TEST_F(ChimpChunkTest, RecordsRoundTripByteForByte) {
    for (int32_t s : {1, 2, 3, 4, 5, 700, 1499}) fill_live(s);
    // Bytes of 0xEE make a negative status, which would be refused in any other slot. The load
    // succeeding shows that slot 0 is exempt from the checks, yet still saved and restored.
    std::memset(&g_chimp_manager.slots[0], 0xEE, sizeof(Chimp));  // the walker's scratch copy
    const Bytes expect = records();
    const Bytes file = save();
    // Overwrites the memory before loading, so the comparison can pass only if the load really
    // wrote every record.
    std::memset(g_chimp_manager.slots, 0x5A, sizeof g_chimp_manager.slots);
    ASSERT_EQ(reader_->load_saved_game_from(file.data(), file.size(), table_), SAVE_OK);
    EXPECT_TRUE(records() == expect);
    EXPECT_EQ(g_chimp_manager.slots[700].route_link, 200);
}

TEST_F(ChimpChunkTest, HostileRecordsRefuseTheFile) {
    fill_live(10);
    fill_live(11);
    const Bytes before = records();
    struct Case {
        const char* what;
        std::function<void(Chimp&)> spoil;
    };
    // Each case spoils one aspect of an otherwise valid record, so a refusal can be put down to
    // that check. Many values lie just past the limit, such as 801 for a path length where 800
    // passes.
    const Case cases[] = {
        {"status", [](Chimp& c) { c.status = 6; }},
        {"negative status", [](Chimp& c) { c.status = -1; }},
        {"type", [](Chimp& c) { c.type = 70; }},
        {"queued type", [](Chimp& c) { c.queued_type = -1; }},
        {"owner", [](Chimp& c) { c.player = 9; }},
        {"tile off the map", [](Chimp& c) { c.tile_x = 0, c.tile_y = 0; }},
        {"tile index", [](Chimp& c) { c.tile = MAP_TILES; }},
        {"next tile", [](Chimp& c) { c.next_tile_x = 400; }},
        {"path length", [](Chimp& c) { c.path_length = 801; }},
        {"next person", [](Chimp& c) { c.next_chimp = 1500; }},
        {"crew member", [](Chimp& c) { c.crew_members[3] = -1; }},
        {"shot target", [](Chimp& c) { c.shot_target = -3; }},
        {"building", [](Chimp& c) { c.building = 1000; }},
        {"route link", [](Chimp& c) { c.route_link = 201; }},
        {"ladder link", [](Chimp& c) { c.ladder_link = -1; }},
        {"group", [](Chimp& c) { c.tribe = 500; }},
        {"plant", [](Chimp& c) { c.target_plant = 2000; }},
    };
    for (const Case& k : cases) {
        const Chimp keep = g_chimp_manager.slots[11];
        k.spoil(g_chimp_manager.slots[11]);
        // Saving must succeed with the spoiled record, since the checks under test run on load.
        // The good record is put back before loading, so a refused load that had already written
        // anything would show as a difference.
        const Bytes file = save();
        g_chimp_manager.slots[11] = keep;
        const Bytes good = records();
        EXPECT_EQ(reader_->load_saved_game_from(file.data(), file.size(), table_), SAVE_ERR_CHUNK_INVALID) << k.what;
        EXPECT_TRUE(records() == good) << k.what;
    }
    EXPECT_TRUE(records() == before);
    // A free record is never read: whatever it holds is accepted.
    g_chimp_manager.slots[11].status = CHIMP_FREE;
    // Type 900 would be refused in a live record; here the free status makes the validator skip
    // the rest of the record.
    g_chimp_manager.slots[11].type = 900;
    const Bytes file = save();
    EXPECT_EQ(reader_->load_saved_game_from(file.data(), file.size(), table_), SAVE_OK);
}

}  // namespace
}  // namespace vk
