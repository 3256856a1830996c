// The building, economy and map-editing commands through the command ring:
// their wire layouts, what each family changes at its tick, and forged
// commands (another lord's building, a tile off the map, a code or an
// amount out of range, a stale serial) that change nothing and are counted.
#include "net/chore_handlers_build.h"

#include "../buildings/placement_fixture.h"
#include "buildings/build_undo.h"
#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "missions/scenario.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missile_kinds.h"
#include "ui/editor/editor_tools.h"
#include "ui/ingame/build_menu.h"
#include "ui/screens.h"
#include "world/editor_plants.h"
#include "world/moat_tiles.h"
#include "world/pitch_ditches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace vk {
namespace {

// Little-endian payload bytes, field by field.
class Payload {
public:
    Payload& u8(int32_t v) { return put(v, 1); }
    Payload& u16(int32_t v) { return put(v, 2); }
    Payload& u32(int32_t v) { return put(v, 4); }
    Payload& zeros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    std::vector<uint8_t> bytes;

private:
    Payload& put(int32_t v, int32_t n) {
        for (int32_t i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
};

class BuildCommandsTest : public test::PlacementTest {
protected:
    void SetUp() override {
        // The simulation's own fixture (the lords' records start empty), with
        // the placement tests' helpers.
        test::SimulationTest::SetUp();
        s.reset_chore_ring();
        s.handlers = chore_handler_table;
        s.networked = 0;
        s.local_slot = 1;
        s.local_dpid = 1;
        s.sender_slot = 1;
        s.editor_owner = 1;
        g_game_facts.game_in_progress = 1;
        s.chore_latency = 0;
        s.high_peer_tick = 0;
        s.packet_sink = nullptr;
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = -1;
        s.slot_dpid[1] = 1;
    }
    void TearDown() override {
        s.reset_chore_ring();
        s.networked = 0;
        s.local_slot = 1;
        s.local_dpid = 1;
        s.sender_slot = 1;
        s.slot_dpid[2] = -1;
        s.slot_dpid[1] = 1;
        g_build_undo = BuildUndo{};
        test::SimulationTest::TearDown();
    }

    // A networked game of two lords: this machine is lord 1 (id 1), the
    // peer lord 2 (id 2).
    void two_players() {
        s.networked = 1;
        s.slot_dpid[2] = 2;
    }

    // The local player issues the command; it runs at the next tick.
    void issue(int32_t type, std::initializer_list<int32_t> params) {
        int32_t i = 0;
        for (int32_t p : params) s.ring.chore_params[i++] = p;
        ASSERT_EQ(s.queue_chore(type), 1);
        run_tick();
    }

    // A command arriving from lord `slot`'s machine with this payload; runs
    // at the next tick. False when the ring dropped it on arrival.
    bool deliver(int32_t type, int32_t slot, const Payload& p) {
        const bool taken =
            s.receive_chore(type, slot, tick_counter + 1, p.bytes.data(), static_cast<int32_t>(p.bytes.size())) == 1;
        run_tick();
        return taken;
    }

    void run_tick() {
        ++tick_counter;
        s.run_due_chores();
    }

    int32_t dropped() const { return s.ring.dropped_chore_count; }

    // A live building that stands on the map as a placement leaves it: its
    // square in the building layer and the footprint flag on its origin.
    int32_t standing(int32_t type, int32_t owner, int32_t x, int32_t y) {
        const int32_t slot = build_live(type, owner, x, y);
        if (slot == 0) return 0;
        for (int32_t i = 0; i < 9; ++i) m.building_id[test::tile(x + i % 3, y + i / 3)] = static_cast<int16_t>(slot);
        m.tile_flags[test::tile(x, y)] |= TILE_FOOTPRINT_SOLID;
        return slot;
    }

    // The payload bytes of the most recently stored command.
    std::vector<uint8_t> last_payload(int32_t type) {
        const int32_t length = chore_type_table[type].length;
        for (const Chore& c : s.ring.entries)
            if (c.state == CHORE_PENDING && c.type == type) {
                const uint8_t* p = c.large_block >= 0 ? s.ring.large_payloads[c.large_block] : c.payload;
                return std::vector<uint8_t>(p, p + length);
            }
        return {};
    }

    NetSession& s = g_net_session;
};

// Each type packs chore_params p0.. at the offsets and widths of its layout.
TEST_F(BuildCommandsTest, PayloadsFollowTheWireLayouts) {
    struct Case {
        int32_t type;
        std::vector<int32_t> params;
        Payload expected;
    };
    const Case cases[] = {
        {CHORE_PLACE_BUILDING,
         {0x0102, 0x0304, 0x0506, 7, 8, 0x090a},
         Payload().u16(0x0102).u16(0x0304).u16(0x0506).u8(7).u8(8).u16(0x090a)},
        {CHORE_BUILD_WALL_LINE,
         {10, 11, 12, 13, 25, -3},
         Payload().u16(10).u16(11).u16(12).u16(13).u8(25).u16(-3).u8(0)},
        {CHORE_DEMOLISH, {-7, 50, 0x11223344}, Payload().u16(-7).u8(50).u32(0x11223344)},
        {CHORE_DEMOLISH_MOAT, {80399, -1}, Payload().u32(80399).u8(-1)},
        {CHORE_PAINT_LAND, {200, 201, 2, 0x40000000, 3}, Payload().u16(200).u16(201).u8(2).u32(0x40000000).u8(3)},
        {CHORE_PLACE_ENGINE, {1601, 1602, 40, 41}, Payload().u16(1601).u16(1602).u16(40).u8(41)},
        {CHORE_PLACE_OBJECT, {1, 300, 301, 12, 14, 6}, Payload().u8(1).u16(300).u16(301).u16(12).u8(14).u8(6)},
        {CHORE_REPAIR_BUILDING, {5, 6, 7, 8}, Payload().u16(5).u16(6).u16(7).u32(8)},
        {CHORE_SET_PRODUCT, {9, 18, 77}, Payload().u16(9).u8(18).u32(77)},
        {CHORE_OPEN_CLOSE_GATE, {9, 11, 77}, Payload().u16(9).u8(11).u32(77)},
        {CHORE_RELEASE_DOGS, {9, 77}, Payload().u16(9).u32(77)},
        {CHORE_EDITOR_PLANT, {4, 5, 20, 3}, Payload().u16(4).u16(5).u8(20).u8(3)},
        {CHORE_BRUSH_FILL, {4, 5, 300}, Payload().u16(4).u16(5).u16(300)},
        {CHORE_UNDO_OBJECT, {2, 1499}, Payload().u16(2).u16(1499)},
        {CHORE_CLEAR_LODGED_MISSILES, {100, 200}, Payload().u16(100).u16(200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(chore_type_table[c.type].name);
        ASSERT_EQ(static_cast<int32_t>(c.expected.bytes.size()), chore_type_table[c.type].length);
        for (size_t i = 0; i < c.params.size(); ++i) s.ring.chore_params[i] = c.params[i];
        ASSERT_EQ(s.queue_chore(c.type), 1);
        EXPECT_EQ(last_payload(c.type), c.expected.bytes);
        s.reset_chore_ring();
    }
}

// The undo line carries its three values, the kind and the undo's tile record.
TEST_F(BuildCommandsTest, UndoLineCarriesTheTileRecord) {
    g_build_undo.tiles[0] = BuildUndoTile{0x01020304, 5, 6, {0, 0}, 0x00470b00};
    g_build_undo.tiles[99].tile = 77;
    s.ring.chore_params[0] = 1, s.ring.chore_params[1] = 2, s.ring.chore_params[2] = 1, s.ring.chore_params[3] = 3;
    ASSERT_EQ(s.queue_chore(CHORE_UNDO_LINE), 1);
    Payload expected;
    expected.u32(1).u32(2).u32(1).u8(3).u32(0x01020304).u8(5).u8(6).u8(0).u8(0).u32(0x00470b00).zeros(98 * 12);
    expected.u32(77).zeros(8);
    EXPECT_EQ(last_payload(CHORE_UNDO_LINE), expected.bytes);
}

TEST_F(BuildCommandsTest, EconomySettingsActForTheSenderOnly) {
    two_players();
    issue(CHORE_SET_TAX, {7});
    issue(CHORE_SET_RATIONS, {3});
    EXPECT_EQ(lords.lords[1].tax_level, 7);
    EXPECT_EQ(lords.lords[1].ration_level, 3);
    // The peer's commands change lord 2, whatever lord 1 did.
    EXPECT_TRUE(deliver(CHORE_SET_TAX, 2, Payload().u8(2)));
    EXPECT_TRUE(deliver(CHORE_SET_RATIONS, 2, Payload().u8(0)));
    EXPECT_EQ(lords.lords[2].tax_level, 2);
    EXPECT_EQ(lords.lords[2].ration_level, 0);
    EXPECT_EQ(lords.lords[1].tax_level, 7);
    EXPECT_EQ(dropped(), 0);
    // Levels out of range change nothing and are counted.
    EXPECT_TRUE(deliver(CHORE_SET_TAX, 2, Payload().u8(10)));
    EXPECT_TRUE(deliver(CHORE_SET_RATIONS, 2, Payload().u8(5)));
    EXPECT_EQ(lords.lords[2].tax_level, 2);
    EXPECT_EQ(lords.lords[2].ration_level, 0);
    EXPECT_EQ(dropped(), 2);
}

TEST_F(BuildCommandsTest, ProductChoiceNeedsTheOwnWorkshopAndItsProducts) {
    two_players();
    const int32_t own = build_live(BUILDING_FLETCHER, 1, 150, 150);
    const int32_t theirs = build_live(BUILDING_FLETCHER, 2, 160, 150);
    const int32_t own_serial = at(own).serial, their_serial = at(theirs).serial;
    issue(CHORE_SET_PRODUCT, {own, 18, own_serial});
    EXPECT_EQ(at(own).chosen_product, 18);
    EXPECT_EQ(dropped(), 0);

    const int16_t before = at(theirs).chosen_product;
    struct Forged {
        const char* what;
        int32_t slot, product, serial;
    };
    for (const Forged& f : {Forged{"another lord's workshop", theirs, 18, their_serial},
                            Forged{"a stale serial", own, 17, own_serial + 1},
                            Forged{"a product the fletcher does not make", own, 21, own_serial},
                            Forged{"a slot past the table", 1000, 17, own_serial}}) {
        SCOPED_TRACE(f.what);
        const int32_t counted = dropped();
        issue(CHORE_SET_PRODUCT, {f.slot, f.product, f.serial});
        EXPECT_EQ(dropped(), counted + 1);
    }
    EXPECT_EQ(at(own).chosen_product, 18);
    EXPECT_EQ(at(theirs).chosen_product, before);
}

TEST_F(BuildCommandsTest, DemolitionRefundsHalfOfTheOwnBuilding) {
    table.costs[BUILDING_HOUSE].amount[COST_GOLD] = 40;
    const int32_t house = standing(BUILDING_HOUSE, 1, 150, 150);
    issue(CHORE_DEMOLISH, {house, 50, at(house).serial});
    EXPECT_EQ(at(house).state, STRUCTURE_REMOVING);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 20);
    EXPECT_EQ(dropped(), 0);
}

TEST_F(BuildCommandsTest, ForgedDemolitionsChangeNothingAndAreCounted) {
    two_players();
    table.costs[BUILDING_HOUSE].amount[COST_GOLD] = 40;
    const int32_t mine = standing(BUILDING_HOUSE, 1, 150, 150);
    const int32_t theirs = standing(BUILDING_HOUSE, 2, 170, 150);
    struct Forged {
        const char* what;
        int32_t slot, percent, serial;
    };
    // Lord 2's machine sends all of these.
    for (const Forged& f : {Forged{"lord 1's building", mine, 50, at(mine).serial},
                            Forged{"a stale serial", theirs, 50, at(theirs).serial + 5},
                            Forged{"a refund above the pointer's", theirs, 255, at(theirs).serial},
                            Forged{"the undo's full refund in a networked game", theirs, 100, at(theirs).serial},
                            Forged{"a pitch ditch past the table", -4000, 50, 0}}) {
        SCOPED_TRACE(f.what);
        const int32_t counted = dropped();
        EXPECT_TRUE(deliver(CHORE_DEMOLISH, 2, Payload().u16(f.slot).u8(f.percent).u32(f.serial)));
        EXPECT_EQ(dropped(), counted + 1);
    }
    EXPECT_EQ(at(mine).state, STRUCTURE_LIVE);
    EXPECT_EQ(at(theirs).state, STRUCTURE_LIVE);
    EXPECT_EQ(lords.lords[1].goods[GOOD_GOLD], 0);
    EXPECT_EQ(lords.lords[2].goods[GOOD_GOLD], 0);
    // Its own house, at the pointer's percent, goes.
    EXPECT_TRUE(deliver(CHORE_DEMOLISH, 2, Payload().u16(theirs).u8(50).u32(at(theirs).serial)));
    EXPECT_EQ(at(theirs).state, STRUCTURE_REMOVING);
    EXPECT_EQ(lords.lords[2].goods[GOOD_GOLD], 20);
}

TEST_F(BuildCommandsTest, PitchDitchDemolitionChecksOwnerAndSerial) {
    const int32_t entry = add_pitch_ditch(1, 150, 150);
    ASSERT_GT(entry, 0);
    const int32_t serial = g_world_map.pitch_ditches.entries[entry].serial;
    issue(CHORE_DEMOLISH, {-entry, 50, serial + 1});
    EXPECT_EQ(g_world_map.pitch_ditches.entries[entry].player, 1);
    EXPECT_EQ(dropped(), 1);
    issue(CHORE_DEMOLISH, {-entry, 50, serial});
    EXPECT_EQ(g_world_map.pitch_ditches.entries[entry].player, 0);
    EXPECT_EQ(dropped(), 1);
}

TEST_F(BuildCommandsTest, WallPiecesComeDownOnlyForTheirOwner) {
    two_players();
    WorldMap& m = g_world_map;
    const int32_t mine = test::tile(150, 150), theirs = test::tile(152, 150);
    for (int32_t t : {mine, theirs}) {
        m.tile_flags[t] |= TILE_WALL;
        m.height[t] = 98;
        m.appearance_bits[t] |= 0x400;
    }
    m.owner[mine] = 0;    // lord 1
    m.owner[theirs] = 1;  // lord 2
    issue(CHORE_DEMOLISH_MOAT, {theirs, 50});
    EXPECT_EQ(dropped(), 1);
    EXPECT_NE(m.tile_flags[theirs] & TILE_WALL, 0u);
    EXPECT_NE(m.appearance_bits[theirs] & 0x400, 0);
    issue(CHORE_DEMOLISH_MOAT, {MAP_TILES, 50});
    EXPECT_EQ(dropped(), 2);
    issue(CHORE_DEMOLISH_MOAT, {mine, 50});
    EXPECT_EQ(dropped(), 2);
    EXPECT_EQ(m.tile_flags[mine] & TILE_WALL, 0u);
    EXPECT_EQ(m.height[mine], m.base_height[mine]);
    EXPECT_EQ(m.appearance_bits[mine] & 0x400, 0);
    // Cancelling a dig on a tile with no moat entry only clears the mark.
    issue(CHORE_DEMOLISH_MOAT, {theirs, -1});
    EXPECT_EQ(m.appearance_bits[theirs] & 0x400, 0);
    EXPECT_NE(m.tile_flags[theirs] & TILE_WALL, 0u);
    m.tile_flags[theirs] &= ~TILE_WALL;
    m.height[mine] = m.height[theirs] = 8;
}

TEST_F(BuildCommandsTest, ForgedPlacementsAreRefused) {
    two_players();
    struct Forged {
        const char* what;
        int32_t x, y, code, size;
    };
    // 32 is a wall code's neighbour with no building; 999 is no code; the
    // top corner of the square lies outside the diamond.
    for (const Forged& f :
         {Forged{"a code out of range", 150, 150, 999, 3}, Forged{"a code without a building", 150, 150, 32, 3},
          Forged{"a size that is not the code's", 150, 150, 51, 4}, Forged{"a tile off the map", 0, 0, 51, 3},
          Forged{"a footprint running off the map", 398, 200, 51, 3}}) {
        SCOPED_TRACE(f.what);
        const int32_t counted = dropped();
        EXPECT_TRUE(deliver(CHORE_PLACE_BUILDING, 2, Payload().u16(f.x).u16(f.y).u16(f.code).u8(f.size).u8(0).u16(0)));
        EXPECT_EQ(dropped(), counted + 1);
    }
    EXPECT_EQ(table.live_count, 0);
}

// A placement the rules refuse at its tick (its site taken) changes nothing
// and is counted like every other refused command.
TEST_F(BuildCommandsTest, PlacementsTheRulesRefuseAreCounted) {
    debug_free_build = 1;  // no cost: only the site decides
    issue(CHORE_PLACE_BUILDING, {150, 150, BUILD_CODE_HOUSE, footprint_side_of_code(BUILD_CODE_HOUSE), 0, 0});
    const int32_t placed = g_world_map.building_id[test::tile(150, 150)];
    ASSERT_NE(placed, 0);
    EXPECT_EQ(dropped(), 0);
    // The same site again: taken.
    issue(CHORE_PLACE_BUILDING, {150, 150, BUILD_CODE_HOUSE, footprint_side_of_code(BUILD_CODE_HOUSE), 0, 0});
    EXPECT_EQ(dropped(), 1);
    EXPECT_EQ(g_world_map.building_id[test::tile(150, 150)], placed);
    debug_free_build = 0;
}

// The brush fill raises no tile outside those the command marks for the map
// passes (15 steps around the start): a distance past 13 is refused and
// counted, and changes nothing.
TEST_F(BuildCommandsTest, TheBrushFillStaysInsideTheTilesItMarks) {
    WorldMap& m = g_world_map;
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    std::vector<uint8_t> before(m.height, m.height + MAP_TILES);
    issue(CHORE_BRUSH_FILL, {200, 200, 14});
    EXPECT_EQ(dropped(), 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), m.height));
    issue(CHORE_BRUSH_FILL, {200, 200, 13});
    EXPECT_EQ(dropped(), 1);
    int32_t raised = 0, farthest = 0;
    for (int32_t y = 150; y <= 250; ++y)
        for (int32_t x = 150; x <= 250; ++x)
            if (m.height[test::tile(x, y)] != before[static_cast<size_t>(test::tile(x, y))]) {
                ++raised;
                farthest = std::max({farthest, std::abs(x - 200), std::abs(y - 200)});
            }
    // The tiles 0 to 12 steps from the start, each with its brush's diamond
    // of 3 steps: the square of 15 steps but the 6 cells at each corner
    // that no diamond reaches.
    EXPECT_EQ(farthest, 15);
    EXPECT_EQ(raised, 31 * 31 - 4 * 6);
}

TEST_F(BuildCommandsTest, EnginesOnlyMangonelOrBallistaOnAnOwnTower) {
    two_players();
    const int32_t tower = build_live(BUILDING_TOWER_1 + 2, 2, 150, 150);
    const int32_t x8 = 151 * 8, y8 = 151 * 8;
    struct Forged {
        const char* what;
        int32_t x8, y8, type;
    };
    for (const Forged& f :
         {Forged{"a catapult for free", x8, y8, PERSON_CATAPULT}, Forged{"a knight for free", x8, y8, PERSON_KNIGHT},
          Forged{"a tile off the map", 0, 0, PERSON_MANGONEL},
          Forged{"open ground", 170 * 8, 170 * 8, PERSON_MANGONEL}}) {
        SCOPED_TRACE(f.what);
        const int32_t counted = dropped();
        EXPECT_TRUE(deliver(CHORE_PLACE_ENGINE, 2, Payload().u16(f.x8).u16(f.y8).u16(8).u8(f.type)));
        EXPECT_EQ(dropped(), counted + 1);
    }
    // Lord 1 has no claim on lord 2's tower.
    issue(CHORE_PLACE_ENGINE, {x8, y8, 8, PERSON_MANGONEL});
    EXPECT_EQ(dropped(), 5);
    EXPECT_EQ(g_chimp_manager.live_count, 0);
    (void)tower;
}

TEST_F(BuildCommandsTest, MapObjectsBelongToTheSender) {
    two_players();
    const int32_t counted = dropped();
    EXPECT_TRUE(deliver(CHORE_PLACE_OBJECT, 2, Payload().u8(1).u16(150).u16(150).u16(8).u8(14).u8(0)));
    EXPECT_TRUE(deliver(CHORE_PLACE_OBJECT, 2, Payload().u8(2).u16(150).u16(150).u16(8).u8(9).u8(0)));
    EXPECT_TRUE(deliver(CHORE_PLACE_OBJECT, 2, Payload().u8(2).u16(150).u16(150).u16(8).u8(15).u8(7)));
    EXPECT_EQ(dropped(), counted + 3);
}

TEST_F(BuildCommandsTest, EditorBrushesChangeTheMapOutsideNetworkedGames) {
    WorldMap& m = g_world_map;
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    const int32_t centre = test::tile(200, 200);
    const int32_t before = m.height[centre];
    issue(CHORE_BRUSH_RAISE_LOWER, {200, 200, 1, 4});
    EXPECT_GT(m.height[centre], before);
    EXPECT_EQ(dropped(), 0);
    m.height[centre] = static_cast<uint8_t>(before);

    two_players();
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    EXPECT_TRUE(deliver(CHORE_BRUSH_RAISE_LOWER, 2, Payload().u16(200).u16(200).u8(1).u8(4)));
    EXPECT_EQ(m.height[centre], before);
    // Brush size and tile are checked as well.
    s.networked = 0;
    s.slot_dpid[2] = -1;
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    issue(CHORE_BRUSH_CLEAR, {200, 200, 9});
    issue(CHORE_BRUSH_SMOOTH, {400, 200, 1});
    issue(CHORE_SPAWN_ANIMALS, {200, 200, 7});
    EXPECT_EQ(dropped(), 4);
}

TEST_F(BuildCommandsTest, TheMoatBrushPaintsInPlayTheEditorsBrushesDoNot) {
    // A networked game without the multiplayer castle rule (it would refuse
    // every tile of a lord without a keep).
    two_players();
    EXPECT_TRUE(deliver(CHORE_PAINT_LAND, 2, Payload().u16(200).u16(200).u8(2).u32(TILE_MOAT).u8(0)));
    EXPECT_EQ(dropped(), 0);
    EXPECT_GT(find_moat_tile(g_world_map, test::tile(200, 200)), 0);
    EXPECT_TRUE(deliver(CHORE_PAINT_LAND, 2, Payload().u16(210).u16(200).u8(2).u32(TILE_WATER).u8(0)));
    EXPECT_TRUE(deliver(CHORE_PAINT_LAND, 2, Payload().u16(210).u16(200).u8(7).u32(TILE_MOAT).u8(0)));
    EXPECT_EQ(dropped(), 2);
    EXPECT_EQ(g_world_map.tile_flags[test::tile(210, 200)] & TILE_WATER, 0u);
    clear_moat_tiles(g_world_map);
    g_world_map.tile_flags[test::tile(200, 200)] &= ~TILE_MOAT_MARKED;
}

// The moat brushes a peer may send are those its pointer sends in play:
// the dig mark (variant 0) and its fill (1) where the scenario allows the
// moat and no signpost stands near; the editors' brushes that dig at once
// (2) and take a moat away (3) only in the editors.
TEST_F(BuildCommandsTest, TheMoatBrushesAreThoseThePointerSends) {
    const Scenario held = g_scenario;
    two_players();
    auto paint = [&](int32_t x, int32_t variant) {
        return deliver(CHORE_PAINT_LAND, 2, Payload().u16(x).u16(200).u8(2).u32(TILE_MOAT).u8(variant));
    };
    // Lord 1's dug moat, which lord 2's remove brush must leave.
    s.networked = 0;
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    issue(CHORE_PAINT_LAND, {150, 200, 2, static_cast<int32_t>(TILE_MOAT), 2});
    const int32_t moat = find_moat_tile(m, test::tile(150, 200));
    ASSERT_GT(moat, 0);
    EXPECT_EQ(dropped(), 0);
    s.networked = 1;
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    const std::vector<uint8_t> before = world_bytes();
    EXPECT_TRUE(paint(150, 3));
    EXPECT_TRUE(paint(200, 2));
    EXPECT_EQ(dropped(), 2);
    EXPECT_EQ(world_bytes(), before);
    EXPECT_EQ(find_moat_tile(m, test::tile(150, 200)), moat);

    // The dig mark: refused where the scenario forbids the moat, and beside
    // a signpost (within the exclusion radius + 5).
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    g_scenario.building_allowed[BUILD_CODE_MOAT_MARK] = 0;
    EXPECT_TRUE(paint(200, 0));
    EXPECT_EQ(dropped(), 3);
    g_scenario.building_allowed[BUILD_CODE_MOAT_MARK] = 1;
    const int32_t post = building(BUILDING_SIGNPOST, 3, 204, 200, 1);
    ASSERT_GT(post, 0);
    EXPECT_TRUE(paint(200, 0));
    EXPECT_EQ(dropped(), 4);
    EXPECT_EQ(find_moat_tile(m, test::tile(200, 200)), 0);
    table.slots[post].state = 0;
    m.building_id[test::tile(204, 200)] = 0;
    EXPECT_TRUE(paint(200, 0));
    EXPECT_EQ(dropped(), 4);
    EXPECT_GT(find_moat_tile(m, test::tile(200, 200)), 0);

    // In the castle builder the editors' brushes are taken.
    s.networked = 0;
    s.slot_dpid[2] = -1;
    g_game_facts.game_mode = GAME_MODE_SCENARIO_EDITOR;
    issue(CHORE_PAINT_LAND, {150, 200, 2, static_cast<int32_t>(TILE_MOAT), 3});
    issue(CHORE_PAINT_LAND, {250, 200, 2, static_cast<int32_t>(TILE_MOAT), 2});
    EXPECT_EQ(dropped(), 4);
    clear_moat_tiles(m);
    g_scenario = held;
}

// Every editor brush asks for the terrain blends again at the next upkeep,
// so that painted or reshaped ground gets its blended picture; a moat paint
// changes no ground kind and asks for none.
TEST_F(BuildCommandsTest, EveryEditorBrushButTheMoatAsksForTheBlends) {
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    struct Case {
        const char* what;
        int32_t type;
        std::initializer_list<int32_t> params;
        int32_t blend;
    };
    const int32_t moat = static_cast<int32_t>(TILE_MOAT), water = static_cast<int32_t>(TILE_WATER);
    const Case cases[] = {
        {"clear", CHORE_BRUSH_CLEAR, {200, 200, 2}, 1},
        {"raise", CHORE_BRUSH_RAISE_LOWER, {200, 200, 2, 4}, 1},
        {"smooth", CHORE_BRUSH_SMOOTH, {200, 200, 2, 0}, 1},
        {"set height", CHORE_BRUSH_SET_HEIGHT, {200, 200, 2, 5}, 1},
        {"ground kind", CHORE_BRUSH_GROUND_KIND, {200, 200, 2, 4}, 1},
        {"dirt paint", CHORE_PAINT_LAND, {200, 200, 2, 0, 2}, 1},
        {"water paint", CHORE_PAINT_LAND, {200, 200, 2, water, 0}, 1},
        {"fill", CHORE_BRUSH_FILL, {200, 200, 3}, 1},
        {"moat at once", CHORE_PAINT_LAND, {150, 200, 2, moat, 2}, 0},
        {"moat taken away", CHORE_PAINT_LAND, {150, 200, 2, moat, 3}, 0},
    };
    for (const Case& c : cases) {
        m.blend_request = 0;
        issue(c.type, c.params);
        EXPECT_EQ(m.blend_request, c.blend) << c.what;
    }
    EXPECT_EQ(dropped(), 0);
    clear_moat_tiles(m);
    m.blend_request = 0;
}

// The moat brush's preview shows a spot refused exactly where the dig mark
// is refused: a signpost within the exclusion radius + 5 of the spot.
TEST_F(BuildCommandsTest, TheMoatPreviewRefusesWhereTheDigMarkIsRefused) {
    const Scenario held = g_scenario;
    const int32_t held_radius = g_lords_state.game.exclusion_radius;
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    g_scenario.building_allowed[BUILD_CODE_MOAT_MARK] = 1;
    g_lords_state.game.exclusion_radius = 10;
    struct Case {
        int32_t distance;
        bool refused;
    };
    // Radius 10: the search reaches 15 steps with the start as the first,
    // so a signpost 14 tiles away still refuses the spot, 15 away no
    // longer (the preview once looked only 5 steps).
    for (const Case& c : {Case{3, true}, Case{6, true}, Case{12, true}, Case{14, true}, Case{15, false}}) {
        const int32_t post = building(BUILDING_SIGNPOST, 3, 200 + c.distance, 200, 1);
        ASSERT_GT(post, 0);
        const int32_t before = dropped();
        editor_brush_preview(200, 200, BUILD_CODE_MOAT_MARK);
        const bool shown_refused = m.preview_marker[test::tile(200, 200)] == 62;
        issue(CHORE_PAINT_LAND, {200, 200, 2, static_cast<int32_t>(TILE_MOAT), 0});
        const bool painted = find_moat_tile(m, test::tile(200, 200)) > 0;
        EXPECT_EQ(shown_refused, c.refused) << "signpost " << c.distance << " away";
        EXPECT_EQ(!painted, c.refused) << "signpost " << c.distance << " away";
        EXPECT_EQ(dropped(), before + (c.refused ? 1 : 0));
        table.slots[post].state = 0;
        m.building_id[test::tile(200 + c.distance, 200)] = 0;
        clear_moat_tiles(m);
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                m.tile_flags[test::tile(200 + dx, 200 + dy)] &= ~TILE_MOAT_MARKED;
                m.preview_marker[test::tile(200 + dx, 200 + dy)] = 0;
            }
    }
    g_lords_state.game.exclusion_radius = held_radius;
    g_scenario = held;
}

// What the build menu does not offer is refused and counted, on every
// machine alike: a building, a wall, a map object or a tower engine the
// scenario forbids; with its switch on the same command is taken.
TEST_F(BuildCommandsTest, WhatTheBuildMenuDoesNotOfferIsRefused) {
    const Scenario held = g_scenario;
    two_players();
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    LordRecord& lord2 = lords.lords[2];
    lord2.goods[GOOD_WOOD] = lord2.goods[GOOD_STONE] = 100;
    lord2.goods[GOOD_GOLD] = 1000;
    const int32_t tower = building(BUILDING_TOWER_1 + 2, 2, 190, 150, 4);
    ASSERT_GT(tower, 0);
    struct Case {
        const char* what;
        int32_t code, type;
        Payload payload;
    };
    const Case cases[] = {
        {"a woodcutter's hut", BUILD_CODE_WOODCUTTERS_HUT, CHORE_PLACE_BUILDING,
         Payload().u16(150).u16(150).u16(BUILD_CODE_WOODCUTTERS_HUT).u8(3).u8(15).u16(0)},
        {"a stone wall", BUILD_CODE_WALL_STONE, CHORE_BUILD_WALL_LINE,
         Payload().u16(160).u16(160).u16(165).u16(160).u8(BUILD_CODE_WALL_STONE).u16(6).u8(0)},
        {"a brazier", BUILD_CODE_BRAZIER, CHORE_PLACE_OBJECT,
         Payload().u8(2).u16(170).u16(170).u16(8).u8(MISSILE_KIND_BRAZIER).u8(0)},
        {"a mangonel on a tower", BUILD_CODE_MANGONEL, CHORE_PLACE_ENGINE,
         Payload().u16(191 * 8).u16(151 * 8).u16(8).u8(PERSON_MANGONEL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_scenario.building_allowed[c.code] = 0;
        const int32_t counted = dropped();
        const std::vector<uint8_t> before = world_bytes();
        EXPECT_TRUE(deliver(c.type, 2, c.payload));
        EXPECT_EQ(dropped(), counted + 1);
        EXPECT_EQ(world_bytes(), before);
        g_scenario.building_allowed[c.code] = 1;
        EXPECT_TRUE(deliver(c.type, 2, c.payload));
        EXPECT_EQ(dropped(), counted + 1);
    }
    const Structure* hut = structure_at(m.building_id[test::tile(151, 151)]);
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->owner, 2);
    // A map object goes only on a tile free of buildings.
    const int32_t counted = dropped();
    EXPECT_TRUE(
        deliver(CHORE_PLACE_OBJECT, 2, Payload().u8(2).u16(151).u16(151).u16(8).u8(MISSILE_KIND_BRAZIER).u8(0)));
    EXPECT_EQ(dropped(), counted + 1);
    g_scenario = held;
}

// The map editor places on its view for the lord of the keep tool last
// chosen; a test run of the map (the game view) plays the lord that the
// panel's lord buttons chose, and its placements are that lord's, as in
// every other game. Back on the editor's view the keep tool's lord places
// again.
TEST_F(BuildCommandsTest, TheEditorsViewPlacesForTheKeepToolsLordATestRunForThePlayedLord) {
    debug_free_build = 1;  // no cost: only the owner decides
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    editor_tool_action(244);  // lord 5's keep tool
    ASSERT_EQ(s.editor_owner, 5);
    struct Case {
        const char* what;
        int32_t screen, lord_button, x;
        int32_t owner;  // of the house placed
    };
    const Case cases[] = {
        {"the editor's view", SCREEN_EDITOR_VIEW, -10, 150, 5},
        {"a test run as lord 3", SCREEN_GAME, -12, 160, 3},
        {"a test run as lord 1", SCREEN_GAME, -10, 170, 1},
        {"the editor's view again, lord 3 chosen", SCREEN_EDITOR_VIEW, -12, 180, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_screen_state.screen = c.screen;
        publish_game_facts();
        panel_button_action(c.lord_button);
        ASSERT_EQ(s.local_slot, -9 - c.lord_button);
        issue(CHORE_PLACE_BUILDING, {c.x, 150, BUILD_CODE_HOUSE, footprint_side_of_code(BUILD_CODE_HOUSE), 0, 0});
        const Structure* house = structure_at(m.building_id[test::tile(c.x + 1, 151)]);
        ASSERT_NE(house, nullptr);
        EXPECT_EQ(house->owner, c.owner);
    }
    EXPECT_EQ(dropped(), 0);
    debug_free_build = 0;
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
}

// What the demolish pointer refuses is refused at the tick as well: a
// building, a pitch ditch or a wall piece with an enemy unit within 15
// tiles (a networked game). Once the enemy is gone the same command acts.
TEST_F(BuildCommandsTest, DemolitionsNearAnEnemyAreRefusedAsThePointerRefusesThem) {
    two_players();
    const int32_t house = standing(BUILDING_HOUSE, 2, 170, 150);
    const int32_t ditch = add_pitch_ditch(2, 175, 150);
    ASSERT_GT(ditch, 0);
    wall(173, 150, 2);
    m.appearance_bits[test::tile(173, 150)] |= APPEARANCE_NO_DEMOLISH;  // lord 2's pointer marked it
    person(20, PERSON_ARCHER, 1, 180, 151);                             // lord 1's archer: an enemy of lord 2
    const int32_t house_serial = at(house).serial, ditch_serial = m.pitch_ditches.entries[ditch].serial;
    auto demolish_all = [&]() {
        deliver(CHORE_DEMOLISH, 2, Payload().u16(house).u8(50).u32(house_serial));
        deliver(CHORE_DEMOLISH, 2, Payload().u16(-ditch).u8(50).u32(ditch_serial));
        deliver(CHORE_DEMOLISH_MOAT, 2, Payload().u32(test::tile(173, 150)).u8(50));
    };
    demolish_all();
    EXPECT_EQ(dropped(), 3);
    EXPECT_EQ(at(house).state, STRUCTURE_LIVE);
    EXPECT_EQ(m.pitch_ditches.entries[ditch].player, 2);
    EXPECT_NE(m.tile_flags[test::tile(173, 150)] & TILE_WALL, 0u);
    // The refusal answers the pointer's mark on lord 2's own wall.
    EXPECT_EQ(m.appearance_bits[test::tile(173, 150)] & APPEARANCE_NO_DEMOLISH, 0);

    // The archer leaves: all three come down.
    m.unit_list_head[test::tile(180, 151)] = 0;
    demolish_all();
    EXPECT_EQ(dropped(), 3);
    EXPECT_EQ(at(house).state, STRUCTURE_REMOVING);
    EXPECT_EQ(m.pitch_ditches.entries[ditch].player, 0);
    EXPECT_EQ(m.tile_flags[test::tile(173, 150)] & TILE_WALL, 0u);
}

TEST_F(BuildCommandsTest, ForgedSettingsOnBuildingsAreRefused) {
    two_players();
    const int32_t gate = build_live(BUILDING_GATE_MAIN, 1, 150, 150);
    const int32_t bridge = build_live(BUILDING_DRAWBRIDGE, 1, 160, 150);
    const int32_t cage = build_live(BUILDING_DOG_CAGE, 1, 170, 150);
    const int32_t theirs = build_live(BUILDING_GATE_MAIN, 2, 180, 150);
    const int32_t counted = dropped();
    // Lord 2's machine reaches for lord 1's buildings.
    EXPECT_TRUE(deliver(CHORE_OPEN_CLOSE_GATE, 2, Payload().u16(gate).u8(10).u32(at(gate).serial)));
    EXPECT_TRUE(deliver(CHORE_SET_DRAWBRIDGE, 2, Payload().u16(bridge).u8(11).u32(at(bridge).serial)));
    EXPECT_TRUE(deliver(CHORE_RELEASE_DOGS, 2, Payload().u16(cage).u32(at(cage).serial)));
    // Its own gate with a state that is none, and as a drawbridge.
    EXPECT_TRUE(deliver(CHORE_OPEN_CLOSE_GATE, 2, Payload().u16(theirs).u8(12).u32(at(theirs).serial)));
    EXPECT_TRUE(deliver(CHORE_SET_DRAWBRIDGE, 2, Payload().u16(theirs).u8(10).u32(at(theirs).serial)));
    // Recruits, work switches, trades and engine shots out of range.
    EXPECT_TRUE(deliver(CHORE_RECRUIT, 2, Payload().u8(PERSON_CATAPULT)));
    EXPECT_TRUE(deliver(CHORE_TOGGLE_WORK, 2, Payload().u16(106)));
    EXPECT_TRUE(deliver(CHORE_TRADE, 2, Payload().u8(0).u8(GOOD_GOLD)));
    EXPECT_TRUE(deliver(CHORE_TRADE, 2, Payload().u8(0).u8(GOOD_WOOD)));  // lord 2 has no market
    EXPECT_TRUE(deliver(CHORE_BUY_ENGINE_AMMO, 2, Payload().u16(1500)));
    EXPECT_EQ(dropped(), counted + 10);
    // The valid forms pass the checks.
    EXPECT_TRUE(deliver(CHORE_OPEN_CLOSE_GATE, 2, Payload().u16(theirs).u8(11).u32(at(theirs).serial)));
    EXPECT_TRUE(deliver(CHORE_TOGGLE_WORK, 2, Payload().u16(BUILDING_FLETCHER)));
    EXPECT_EQ(dropped(), counted + 10);
}

TEST_F(BuildCommandsTest, UndoCommandsAreLocalAndChecked) {
    two_players();
    g_build_undo.tiles[0].tile = 5;
    EXPECT_TRUE(deliver(CHORE_UNDO_OBJECT, 2, Payload().u16(1).u16(5)));
    Payload line;
    line.u32(1).u32(1).u32(0).u8(3).u32(test::tile(150, 150)).zeros(8).zeros(99 * 12);
    EXPECT_TRUE(deliver(CHORE_UNDO_LINE, 2, line));
    EXPECT_EQ(dropped(), 2);
    // Single player: a tile that carries no wall of the lord's is refused.
    s.networked = 0;
    s.slot_dpid[2] = -1;
    issue(CHORE_UNDO_LINE, {1, 1, 0, 3});
    EXPECT_EQ(dropped(), 3);
    g_build_undo.tiles[0].tile = test::tile(150, 150);
    g_world_map.tile_flags[test::tile(150, 150)] |= TILE_WALL;
    issue(CHORE_UNDO_LINE, {1, 1, 0, 3});
    EXPECT_EQ(dropped(), 3);
    EXPECT_EQ(g_build_undo.received_tiles[0].tile, test::tile(150, 150));
    issue(CHORE_UNDO_LINE, {1, 1, 0, 5});
    EXPECT_EQ(dropped(), 4);
    g_world_map.tile_flags[test::tile(150, 150)] &= ~TILE_WALL;
}

TEST_F(BuildCommandsTest, NothingActsWhileNoWorldIsInPlay) {
    two_players();
    g_game_facts.game_in_progress = 0;
    EXPECT_TRUE(deliver(CHORE_SET_TAX, 2, Payload().u8(3)));
    EXPECT_TRUE(deliver(CHORE_TOGGLE_LORD_FLAG, 2, Payload()));
    EXPECT_EQ(lords.lords[2].tax_level, 0);
    EXPECT_EQ(dropped(), 2);
}

TEST_F(BuildCommandsTest, ShortPayloadsNeverReachAHandler) {
    two_players();
    const int32_t counted = dropped();
    const uint8_t two[2] = {1, 2};
    EXPECT_EQ(s.receive_chore(CHORE_PLACE_BUILDING, 2, tick_counter + 1, two, 2), 0);
    EXPECT_EQ(dropped(), counted + 1);
}

}  // namespace
}  // namespace vk
