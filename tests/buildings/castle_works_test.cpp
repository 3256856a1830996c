// The castle's buildings at work: gates closing for enemies and opening
// again, drawbridges following their gates, keeps paying their start gold,
// cracks, the killing pit, punishments and amenities by popularity, and
// siege-engine sites turning into engines.
#include "buildings/amenities.h"
#include "buildings/building_handlers.h"
#include "buildings/castle_works.h"
#include "buildings/gates.h"
#include "buildings/keep_doors.h"
#include "buildings/placement_fixture.h"
#include "buildings/siege_sites.h"
#include "buildings/site_parts.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "net/state_list.h"
#include "people/missiles.h"
#include "people/ranged_targeting.h"
#include "platform/core/random_table.h"
#include "platform/savedata/save_file_reader.h"
#include "ui/ingame/panel_receivers.h"
#include "world/moat_tiles.h"
#include "../world/render_fixture.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vk {
namespace {

class CastleTest : public test::PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        saved_random_ = std::make_unique<RandomTable>(g_random_table);
        debug_free_build = 1;
        tick_counter = 0;
    }
    void TearDown() override {
        g_random_table = *saved_random_;
        g_chimp_manager.clear_all_chimps();
        g_missile_table.missile_table_reset();
        tick_counter = 0;
        PlacementTest::TearDown();
    }

    // One structure pass, the tick counter and the cycle's phase advanced
    // first as the game tick does.
    void pass(int32_t n = 1) {
        for (int32_t i = 0; i < n; ++i) {
            ++tick_counter;
            lords.phase = (lords.phase + 1) % 200;
            table.update_structures();
        }
    }
    // Passes until the predicate holds; the number run (limit + 1 when never).
    template <typename Done>
    int32_t passes_until(Done done, int32_t limit) {
        for (int32_t i = 1; i <= limit; ++i) {
            pass();
            if (done()) return i;
        }
        return limit + 1;
    }

    // An enemy troop of lord 2 on lord 1's enemy list at the fine position.
    Chimp& enemy(int32_t slot, int32_t type, int32_t fine_x, int32_t fine_y) {
        Chimp& c = person(slot, type, 2, fine_x / 8, fine_y / 8);
        c.military = 1;
        c.fine_x = static_cast<int16_t>(fine_x);
        c.fine_y = static_cast<int16_t>(fine_y);
        lord1.enemy_list[lord1.enemy_count++] = static_cast<int16_t>(slot);
        return c;
    }

    // A live main gatehouse of lord 1 at (150, 150) whose control checks on
    // the ticks where the phase is a multiple of 20.
    int32_t gate() {
        const int32_t g = building(BUILDING_GATE_MAIN, 1, 150, 150, 7);
        at(g).random_value = 0;
        at(g).gate_command = GATE_COMMAND_NONE;
        lords.phase = 19;  // the next pass checks
        return g;
    }

    // An inner gatehouse of lord 1 at (150, 150) and its drawbridge over the
    // moat south of it, both live.
    void gate_with_bridge(int32_t& g, int32_t& bridge) {
        g = place(BUILD_CODE_GATE_INNER, 150, 150, 1, GATE_AXIS_81);
        ASSERT_GT(g, 0);
        live(g);
        for (int32_t i = 0; i < 25; ++i) {
            const int32_t x = 150 + i % 5, y = 155 + i / 5;
            m.tile_flags[test::tile(x, y)] |= TILE_MOAT;
            m.height[test::tile(x, y)] = m.base_height[test::tile(x, y)] = 0;
            ASSERT_GT(add_moat_tile(m, 1, x, y, 1), 0);
        }
        bridge = place(BUILD_CODE_DRAWBRIDGE, 150, 155);
        ASSERT_GT(bridge, 0);
        live(bridge);
        for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
            if (table.slots[i].state == STRUCTURE_CREATED) live(i);
    }

private:
    std::unique_ptr<RandomTable> saved_random_;
};

TEST_F(CastleTest, AGateClosesForEnemyTroopsJustInsideItsDistance) {
    struct Case {
        const char* what;
        int32_t type, dx, dy;
        bool closes;
    };
    const Case cases[] = {
        {"an archer 199 fine units east", PERSON_ARCHER, 199, 0, true},
        {"an archer 199 south and 150 east", PERSON_ARCHER, 150, 199, true},
        {"an archer 200 fine units east", PERSON_ARCHER, 200, 0, false},
        {"a wolf beside the gate", PERSON_WOLF, 10, 10, false},
        {"a bear beside the gate", PERSON_BEAR, 10, 10, false},
    };
    for (const Case& c : cases) {
        fresh_world();
        lord1.enemy_count = 0;
        const int32_t g = gate();
        enemy(40, c.type, 8 * 150 + c.dx, 8 * 150 + c.dy);
        pass();
        EXPECT_EQ(at(g).gate_state, c.closes ? GATE_CLOSING : GATE_OPEN) << c.what;
        EXPECT_EQ(at(g).gate_hold, c.closes ? 1200 : 0) << c.what;
        g_chimp_manager.clear_all_chimps();
    }
    lord1.enemy_count = 0;
}

TEST_F(CastleTest, AGateShutsIn96TicksAndReopens1200TicksAfterTheLastSighting) {
    const int32_t g = gate();
    Chimp& archer = enemy(40, PERSON_ARCHER, 8 * 150 + 50, 8 * 150);
    pass();
    ASSERT_EQ(at(g).gate_state, GATE_CLOSING);
    // The enemy withdraws but stays on the list.
    archer.fine_x = 8 * 150 + 1000;
    EXPECT_EQ(passes_until([&] { return at(g).gate_state == GATE_CLOSED; }, 200), 96);
    // Shut 96 ticks after the sighting; the hold runs 1,200 from it.
    const int32_t reopening = passes_until([&] { return at(g).gate_state == GATE_OPENING; }, 2000);
    EXPECT_EQ(96 + reopening, 1200);
    EXPECT_EQ(passes_until([&] { return at(g).gate_state == GATE_OPEN; }, 200), 96);
    lord1.enemy_count = 0;
}

TEST_F(CastleTest, AGateOpensAtTheNextCheckOnceTheEnemyListIsEmpty) {
    const int32_t g = gate();
    enemy(40, PERSON_ARCHER, 8 * 150, 8 * 150 + 30);
    pass();
    lord1.enemy_count = 0;
    pass(96);
    ASSERT_EQ(at(g).gate_state, GATE_CLOSED);
    EXPECT_EQ(at(g).gate_hold, 0);
    // The checks fall every 20 ticks: the last was 96 passes ago, the next in 4.
    EXPECT_EQ(passes_until([&] { return at(g).gate_state == GATE_OPENING; }, 100), 4);
}

TEST_F(CastleTest, InANetworkedGameEnemiesOnAnUndefendedGatehouseTakeIt) {
    g_net_session.networked = 1;
    const int32_t g = gate();
    at(g).gate_state = GATE_CLOSED;
    at(g).gate_timer = -1;
    Chimp& attacker = person(40, PERSON_ARCHER, 2, 152, 152);
    attacker.military = 1;
    Chimp& defender = person(41, PERSON_ARCHER, 1, 153, 153);
    defender.military = 1;
    pass();
    EXPECT_EQ(at(g).gate_shared, 0) << "one defender holds it";
    EXPECT_EQ(at(g).gate_state, GATE_CLOSED);
    defender.military = 0;  // no longer a troop
    pass();
    EXPECT_EQ(at(g).gate_shared, 1);
    EXPECT_EQ(at(g).gate_state, GATE_OPENING) << "taken, it opens at once";
    // A flag stands on the gate.
    const int32_t flag = g_world_map.missile_list_head[test::tile(150, 150)];
    ASSERT_GT(flag, 0);
    EXPECT_EQ(g_missile_table.slots[flag].kind, MISSILE_KIND_FLAG_1);
    g_net_session.networked = 0;
}

TEST_F(CastleTest, AGateToldToOpenWhileClosingFinishesClosingFirst) {
    const int32_t g = gate();
    at(g).gate_timer = -1;  // the automatic control is off
    at(g).gate_command = GATE_COMMAND_CLOSE;
    pass(10);
    at(g).gate_command = GATE_COMMAND_OPEN;
    EXPECT_EQ(passes_until([&] { return at(g).gate_state == GATE_CLOSED; }, 200), 87);
    pass();
    EXPECT_EQ(at(g).gate_state, GATE_OPENING);
    EXPECT_EQ(at(g).gate_command, GATE_COMMAND_NONE);
}

TEST_F(CastleTest, TheDrawbridgeFollowsItsGateAndWaitsForItsBridgeToClear) {
    int32_t g = 0, bridge = 0;
    gate_with_bridge(g, bridge);
    at(g).random_value = 0;
    // The player closes the gate: the gate control is off, the bridge rises.
    apply_gate_open_close(1, g, GATE_COMMAND_CLOSE, at(g).serial);
    EXPECT_EQ(at(g).gate_timer, -1);
    EXPECT_EQ(at(bridge).bridge_command, GATE_COMMAND_CLOSE);
    // Someone stands on the bridge: it waits.
    Chimp& walker = person(30, PERSON_PEASANT, 1, 152, 157);
    pass(3);
    EXPECT_EQ(at(bridge).bridge_state, GATE_OPEN);
    EXPECT_EQ(at(bridge).bridge_command, GATE_COMMAND_CLOSE);
    m.unit_list_head[test::tile(152, 157)] = 0;
    walker.status = CHIMP_FREE;
    pass();
    ASSERT_EQ(at(bridge).bridge_state, GATE_CLOSING);
    // The way is cut as soon as the bridge rises.
    EXPECT_NE(m.tile_flags[test::tile(152, 157)] & TILE_MOAT, 0u);
    EXPECT_EQ(passes_until([&] { return at(bridge).bridge_state == GATE_CLOSED; }, 300), 112);
    // Opened again: the bridge lowers over 128 ticks and only then opens the way.
    apply_gate_open_close(1, g, GATE_COMMAND_OPEN, at(g).serial);
    EXPECT_EQ(at(g).gate_timer, 600);
    pass();
    ASSERT_EQ(at(bridge).bridge_state, GATE_OPENING);
    EXPECT_EQ(passes_until([&] { return at(bridge).bridge_state == GATE_OPEN; }, 300), 128);
    EXPECT_EQ(m.tile_flags[test::tile(152, 157)] & TILE_MOAT, 0u);
    // Another lord's button changes nothing.
    apply_gate_open_close(2, g, GATE_COMMAND_CLOSE, at(g).serial);
    EXPECT_EQ(at(g).gate_command, GATE_COMMAND_NONE);
}

TEST_F(CastleTest, EveryFacingOfTheDrawbridgeHasItsOwnEightFramesFromOne) {
    int32_t g = 0, bridge = 0;
    gate_with_bridge(g, bridge);
    // Frame 0 draws nothing: facing f's run of eight is 8 (f / 2) + 1 (down)
    // to 8 (f / 2) + 8 (up).
    for (int32_t facing : {0, 2, 4, 6}) {
        Structure& b = at(bridge);
        b.variant = static_cast<int16_t>(facing);
        b.bridge_command = GATE_COMMAND_NONE;
        b.bridge_state = GATE_OPEN;
        pass();
        EXPECT_EQ(at(bridge).work_frame, 8 * (facing / 2) + 1) << "down, facing " << facing;
        at(bridge).bridge_state = GATE_CLOSED;
        pass();
        EXPECT_EQ(at(bridge).work_frame, 8 * (facing / 2) + 8) << "up, facing " << facing;
    }
}

TEST_F(CastleTest, AGateShutThroughItsDrawbridgeStaysShutWhileTheControlIsOff) {
    int32_t g = 0, bridge = 0;
    gate_with_bridge(g, bridge);
    at(g).random_value = 0;
    apply_drawbridge_setting(1, bridge, GATE_COMMAND_CLOSE, at(bridge).serial);
    EXPECT_EQ(at(g).gate_timer, -1);
    EXPECT_EQ(at(g).gate_command, GATE_COMMAND_CLOSE);
    pass(200);
    EXPECT_EQ(at(g).gate_state, GATE_CLOSED);
    EXPECT_EQ(at(bridge).bridge_state, GATE_CLOSED);
    // No enemy anywhere, yet the control does not open it.
    pass(400);
    EXPECT_EQ(at(g).gate_state, GATE_CLOSED);
    // Lowered by its button: the gate opens and the control waits 600 ticks.
    apply_drawbridge_setting(1, bridge, GATE_COMMAND_OPEN, at(bridge).serial);
    EXPECT_EQ(at(g).gate_timer, 600);
    pass(200);
    EXPECT_EQ(at(g).gate_state, GATE_OPEN);
    EXPECT_EQ(at(bridge).bridge_state, GATE_OPEN);
}

TEST_F(CastleTest, CracksGrowWithDamageUpToTheirPlaces) {
    Structure s{};
    s.max_hit_points = 2000;
    struct Case {
        int32_t hit_points, gate_cracks;
    };
    for (const Case c : {Case{2000, 0}, Case{1999, 1}, Case{1600, 1}, Case{1599, 2}, Case{1199, 3}, Case{799, 4},
                         Case{1, 4}, Case{0, 4}}) {
        s.hit_points = static_cast<int16_t>(c.hit_points);
        EXPECT_EQ(crack_count(s, 4), c.gate_cracks) << c.hit_points;
    }
    s.hit_points = 0;
    EXPECT_EQ(crack_count(s, 8), 8);
    s.max_hit_points = 0;
    EXPECT_EQ(crack_count(s, 4), 0) << "no maximum, no division";

    // A gate of axis 80 at half its hit points: three cracks on its own places.
    const int32_t g = gate();
    at(g).variant = 80;
    at(g).max_hit_points = 2000;
    at(g).hit_points = 1000;
    pass();
    int32_t own = 0, other = 0;
    for (int32_t k = 0; k < 4; ++k) {
        own += part_word(at(g), 13 + k) != 0 ? 1 : 0;
        other += part_word(at(g), 17 + k) != 0 ? 1 : 0;
    }
    EXPECT_EQ(own, 3);
    EXPECT_EQ(other, 0);
}

TEST_F(CastleTest, AKeepMovesItsStartGoldIntoTheTreasuryEveryFourthTick) {
    const int32_t keep = building(BUILDING_KEEP_1, 1, 150, 150, 9);
    ASSERT_GT(keep, 0);
    lord1.start_goods[GOOD_GOLD] = 1250;
    int32_t gold[5] = {};
    for (int32_t& g : gold) {
        pass(4);
        g = lord1.goods[GOOD_GOLD];
    }
    EXPECT_EQ(gold[0], 100);
    EXPECT_EQ(gold[1], 200);
    EXPECT_EQ(gold[2], 300);
    EXPECT_EQ(gold[3], 310) << "from 950 on, 10 at a time";
    EXPECT_EQ(gold[4], 320);
    EXPECT_EQ(lord1.start_goods[GOOD_GOLD], 930);
    EXPECT_EQ(lord1.gold_month_end[0], 320);
    EXPECT_EQ(keep_gold_step(101), 10);
    EXPECT_EQ(keep_gold_step(100), 1);
    EXPECT_EQ(keep_gold_step(1001), 100);
}

// A keep's three doors take the look of its keep (castle pieces, sprite set
// 52): the side doors one look per keep (keeps 40 and 41 share theirs), the
// side doors' tops one for keeps 40-42 and one for 43 and 44, the middle
// door's arch one per keep; the middle door's piece and top by the view's
// turn. The record keeps the unturned view's values on every machine; the
// ground piece drawn follows this view. The anchor is the keep's; the
// door kind goes to 0 and the middle door's switch stays on.
TEST_F(CastleTest, KeepDoorsTakeTheirKeepsLookAndTheMiddleDoorTheViewsTurn) {
    struct Case {
        int32_t code, keep_type, left, right, side_top, arch;
    };
    const Case cases[] = {
        {60, 40, 1314, 1318, 1324, 1328}, {61, 41, 1314, 1318, 1324, 1329}, {62, 42, 1315, 1319, 1324, 1330},
        {63, 43, 1316, 1320, 1325, 1331}, {64, 44, 1317, 1321, 1325, 1332},
    };
    // Castle pieces in the sprite store, so that the ground pieces show.
    const render_fixture::ArtPlan castle = {52, 1400, false, 150, 150, 160};
    const std::vector<uint8_t> art = render_fixture::gm1_bytes(castle);
    ASSERT_TRUE(g_sprite_store.load_gm1_bytes(52, art.data(), art.size(), "castle pieces"));
    auto piece = [](int32_t frame) { return static_cast<int16_t>(g_sprite_store.image_index(52, frame)); };

    int32_t lord = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep_type);
        g_world_map.set_rotation(0);
        // Each lord's keep on a spot of its own in the middle of the map.
        const int32_t x = 110 + 60 * ((lord - 1) % 3), y = 120 + 70 * ((lord - 1) / 3);
        const int32_t keep = place(c.code, x, y, lord);
        ASSERT_GT(keep, 0);
        ASSERT_EQ(at(keep).type, c.keep_type);
        at(keep).anchor_x = static_cast<int16_t>(-7 * lord);
        at(keep).anchor_y = static_cast<int16_t>(-30 - lord);
        int32_t doors[3] = {};  // left, middle, right
        for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
            const Structure& s = table.slots[i];
            if (s.state == STRUCTURE_FREE || s.parent_slot != keep) continue;
            if (s.type == BUILDING_KEEP_DOOR_LEFT) doors[0] = i;
            if (s.type == BUILDING_KEEP_DOOR) doors[1] = i;
            if (s.type == BUILDING_KEEP_DOOR_RIGHT) doors[2] = i;
        }
        ASSERT_TRUE(doors[0] != 0 && doors[1] != 0 && doors[2] != 0);
        pass(2);  // created, then live
        const Structure& left = at(doors[0]);
        const Structure& middle = at(doors[1]);
        const Structure& right = at(doors[2]);
        EXPECT_EQ(left.frame, c.left);
        EXPECT_EQ(right.frame, c.right);
        EXPECT_EQ(middle.frame, 1322);
        EXPECT_EQ(left.top_frame, c.side_top);
        EXPECT_EQ(right.top_frame, c.side_top);
        EXPECT_EQ(middle.top_frame, 1326);
        EXPECT_EQ(middle.work_frame, c.arch);
        EXPECT_EQ(left.work_frame, 0);
        for (const Structure* d : {&left, &middle, &right}) {
            EXPECT_EQ(d->anchor_x, -7 * lord);
            EXPECT_EQ(d->anchor_y, -30 - lord);
            EXPECT_EQ(d->door_kind, 0);
        }
        EXPECT_EQ(middle.production_switch, 1) << "its top is never drawn";
        EXPECT_EQ(left.production_switch, 0);
        const int32_t left_tile = left.tile, middle_tile = middle.tile;
        EXPECT_EQ(m.ground_sprite[left_tile], piece(c.left));
        EXPECT_EQ(m.ground_sprite[middle_tile], piece(1322));

        // Turned by a quarter: the record stays; the middle door's piece is
        // its other one, the side doors' the same.
        for (const int32_t rotation : {2, 6, 4}) {
            g_world_map.set_rotation(rotation);
            pass();
            const bool turned = rotation != 4;
            EXPECT_EQ(middle.frame, 1322) << rotation;
            EXPECT_EQ(middle.top_frame, 1326) << rotation;
            EXPECT_EQ(m.ground_sprite[middle_tile], piece(turned ? 1323 : 1322)) << rotation;
            EXPECT_EQ(m.ground_sprite[left_tile], piece(c.left)) << rotation;
            const KeepDoorLook look = keep_door_look(BUILDING_KEEP_DOOR, c.keep_type, turned);
            EXPECT_EQ(look.frame, turned ? 1323 : 1322);
            EXPECT_EQ(look.top_frame, turned ? 1327 : 1326);
            EXPECT_EQ(look.work_frame, c.arch);
        }
        ++lord;
    }
    g_world_map.set_rotation(0);
    g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);

    // A door whose keep is gone (its slot taken by something else) keeps
    // the frames of its own type.
    const KeepDoorLook own = keep_door_look(BUILDING_KEEP_DOOR_RIGHT, 0, false);
    EXPECT_EQ(own.frame, 1318);
    EXPECT_EQ(own.top_frame, 1324);
    EXPECT_EQ(own.work_frame, 0);
}

TEST_F(CastleTest, TwoLordsOnTheHillBothLoseHillTimeAndTheFlagShowsNobody) {
    NetSession& net = g_net_session;
    net.networked = 1;
    net.slot_dpid[2] = 2;
    lords.game.hill_lord = 1;
    const int32_t keep = building(BUILDING_KEEP_3, 1, 150, 150, 7);
    const int32_t flag = spawn_missile(0, 1, 1, 8 * 150, 8 * 150, 20, 8 * 150, 8 * 150, 20, MISSILE_KIND_FLAG_1, 0);
    ASSERT_GT(flag, 0);
    at(keep).hill_flag = static_cast<int16_t>(flag);
    lord1.start_goods[GOOD_GOLD] = 500;
    lords.lords[1].hill_countdown = lords.lords[2].hill_countdown = 100;
    lords.lords[3].hill_countdown = 100;
    person(20, PERSON_ARCHER, 2, 152, 152);
    pass(4);
    EXPECT_EQ(g_missile_table.slots[flag].colour, 2) << "one lord holds the hill";
    EXPECT_EQ(lords.lords[2].hill_countdown, 96);
    person(21, PERSON_ARCHER, 1, 153, 153);
    pass(4);
    EXPECT_EQ(g_missile_table.slots[flag].colour, 5);
    EXPECT_EQ(lords.lords[1].hill_countdown, 96);
    EXPECT_EQ(lords.lords[2].hill_countdown, 92);
    EXPECT_EQ(lords.lords[3].hill_countdown, 100);
    EXPECT_EQ(lord1.start_goods[GOOD_GOLD], 500) << "the hill keep pays no gold";
    lords.game.hill_lord = 0;
    net.slot_dpid[2] = -1;
    net.networked = 0;
}

// The multiplayer start gives the first empty slot a keep of its own on the
// hill: the computer lord is recorded as the hill's owner in the game block,
// its keep 42 carries the hill flag (kind 11, colour 5) and counts the hill
// instead of paying gold; the word is saved with the block, cleared for a new
// game and part of the sync checksum.
TEST_F(CastleTest, TheStartOfAKingOfTheHillGameRecordsTheHillLordInTheGameBlock) {
    NetSession& net = g_net_session;
    net.networked = 1;
    net.slot_dpid[1] = 1;
    ASSERT_EQ(lords.game.hill_lord, 0);
    const int32_t keep = start_hill_keep(3, 150, 150);
    ASSERT_GT(keep, 0);
    EXPECT_EQ(lords.game.hill_lord, 3);
    EXPECT_EQ(at(keep).type, BUILDING_KEEP_3);
    EXPECT_EQ(at(keep).owner, 3);
    EXPECT_EQ(at(keep).footprint_size, 7);
    const Missile& flag = g_missile_table.slots[at(keep).hill_flag];
    ASSERT_GT(at(keep).hill_flag, 0);
    EXPECT_EQ(flag.kind, MISSILE_KIND_FLAG_2);
    EXPECT_EQ(flag.colour, 5);
    EXPECT_EQ(flag.pos[0], 8 * 150 + 55);
    EXPECT_EQ(flag.pos[1], 8 * 150);
    EXPECT_EQ(flag.pos[2], m.height[test::tile(150, 150)] + 124);
    live(keep);
    lords.lords[3].start_goods[GOOD_GOLD] = 500;
    lords.lords[1].hill_countdown = 30000;
    person(20, PERSON_ARCHER, 1, 152, 153);
    pass(3);
    EXPECT_EQ(flag.colour, 1);
    EXPECT_EQ(lords.lords[1].hill_countdown, 29997);
    EXPECT_EQ(lords.lords[3].start_goods[GOOD_GOLD], 500) << "the hill keep pays no gold";

    // Saved with the game block (the game's chunk 1023), part of the
    // checksum, cleared for a new game.
    const int32_t entry = g_save_chunk_table.find(1023);
    ASSERT_GE(entry, 0);
    const SaveChunkEntry& block = g_save_chunk_table.entries[entry];
    const auto* first = static_cast<const uint8_t*>(block.target);
    const auto* word = reinterpret_cast<const uint8_t*>(&lords.game.hill_lord);
    EXPECT_GE(word, first);
    EXPECT_LE(word + sizeof lords.game.hill_lord, first + block.size);
    SaveChunkTable saved = SaveChunkTable::empty();
    ASSERT_TRUE(saved.add(block.target, 1023, block.size, block.compressed != 0));
    std::vector<uint8_t> file;
    ASSERT_EQ(g_save_file_reader.build_saved_game(saved, file), SAVE_OK);
    const uint32_t sum = sync_state_checksum();
    lords.game.hill_lord = 4;
    EXPECT_NE(sync_state_checksum(), sum);
    lords.game.hill_lord = 3;
    EXPECT_EQ(sync_state_checksum(), sum);
    reset_synchronised_state();
    EXPECT_EQ(lords.game.hill_lord, 0);
    ASSERT_EQ(g_save_file_reader.load_saved_game_from(file.data(), file.size(), saved), SAVE_OK);
    EXPECT_EQ(lords.game.hill_lord, 3);
    lords.game.hill_lord = 0;
    net.slot_dpid[1] = -1;
    net.networked = 0;
}

TEST_F(CastleTest, ATowerMarksTheSidesThatTouchAStoneWall) {
    const int32_t tower = building(BUILDING_TOWER_2, 1, 150, 150, 4);
    wall(152, 149, 1);                   // north
    wall(154, 151, 1, TILE_WALL_LIGHT);  // east: a wooden wall does not count
    wall(149, 153, 1);                   // west
    mark_tower_wall_sides(tower);
    EXPECT_EQ(at(tower).wall_sides[0], 1);
    EXPECT_EQ(at(tower).wall_sides[1], 0);
    EXPECT_EQ(at(tower).wall_sides[2], 0);
    EXPECT_EQ(at(tower).wall_sides[3], 1);
    // Seen from rotation 0 the east and south sides face the viewer.
    EXPECT_EQ(tower_side_walled_a(tower, 0), 0);
    EXPECT_EQ(tower_side_walled_b(tower, 0), 0);
    EXPECT_EQ(tower_side_walled_a(tower, 4), 1);  // west
    EXPECT_EQ(tower_side_walled_b(tower, 4), 1);  // north
    // Other footprint sizes keep their flags.
    const int32_t small = building(BUILDING_TOWER_2, 1, 170, 150, 3);
    at(small).wall_sides[2] = 1;
    wall(171, 149, 1);
    mark_tower_wall_sides(small);
    EXPECT_EQ(at(small).wall_sides[2], 1);
    EXPECT_EQ(at(small).wall_sides[0], 0);
}

// Each side of a tower is one whole edge of its footprint, corner to
// corner: a wall beside the first or the last cell of an edge marks that
// side alone (north y - 1, east x + size, south y + size, west x - 1).
TEST_F(CastleTest, EachTowerSideIsOneWholeEdgeOfItsFootprint) {
    struct Case {
        int32_t type, size;
    };
    int32_t placed = 0;
    for (const Case& k : {Case{BUILDING_TOWER_2, 4}, Case{BUILDING_TOWER_3, 5}, Case{BUILDING_TOWER_4, 6}}) {
        for (int32_t side = 0; side < 4; ++side) {
            for (const int32_t along : {0, k.size - 1}) {
                const int32_t x0 = 110 + (placed % 8) * 12, y0 = 120 + (placed / 8) * 12;
                ++placed;
                const int32_t tower = building(k.type, 1, x0, y0, k.size);
                ASSERT_GT(tower, 0);
                const int32_t wx = side == 1 ? x0 + k.size : side == 3 ? x0 - 1 : x0 + along;
                const int32_t wy = side == 0 ? y0 - 1 : side == 2 ? y0 + k.size : y0 + along;
                wall(wx, wy, 1);
                mark_tower_wall_sides(tower);
                for (int32_t s = 0; s < 4; ++s)
                    EXPECT_EQ(at(tower).wall_sides[s], s == side ? 1 : 0)
                        << "size " << k.size << " wall at " << wx << "," << wy << " side " << s;
            }
        }
    }
}

// When buildings changed, a stone tower marks the top edge of its two sides
// that face away from the viewer (appearance bit 0x10) and clears it from
// every other cell of its footprint; cells are numbered in rows.
TEST_F(CastleTest, AStoneTowerMarksTheTopEdgeFacingAwayFromTheViewer) {
    struct Case {
        int32_t type, size, rotation;
        std::vector<int32_t> cells;
    };
    const Case cases[] = {
        {BUILDING_TOWER_2, 4, 0, {1, 2, 4, 8}},
        {BUILDING_TOWER_2, 4, 2, {1, 2, 7, 11}},
        {BUILDING_TOWER_2, 4, 4, {7, 11, 13, 14}},
        {BUILDING_TOWER_2, 4, 6, {4, 8, 13, 14}},
        {BUILDING_TOWER_2, 4, 5, {7, 11, 13, 14}},
        {BUILDING_TOWER_3, 5, 0, {1, 2, 3, 5, 10, 15}},
        {BUILDING_TOWER_3, 5, 2, {1, 2, 3, 9, 14, 19}},
        {BUILDING_TOWER_3, 5, 4, {9, 14, 19, 21, 22, 23}},
        {BUILDING_TOWER_3, 5, 6, {5, 10, 15, 21, 22, 23}},
        {BUILDING_TOWER_4, 6, 0, {1, 2, 3, 4, 6, 12, 18, 24}},
        {BUILDING_TOWER_4, 6, 2, {1, 2, 3, 4, 11, 17, 23, 29}},
        {BUILDING_TOWER_5, 6, 4, {11, 17, 23, 29, 31, 32, 33, 34}},
        {BUILDING_TOWER_5, 6, 6, {6, 12, 18, 24, 31, 32, 33, 34}},
    };
    int32_t placed = 0;
    for (const Case& k : cases) {
        const int32_t x0 = 110 + (placed % 8) * 12, y0 = 120 + (placed / 8) * 12;
        ++placed;
        const int32_t tower = building(k.type, 1, x0, y0, k.size);
        ASSERT_GT(tower, 0);
        at(tower).hit_points = at(tower).max_hit_points;
        // Every cell marked before: the tower clears what it does not list.
        for (int32_t i = 0; i < k.size * k.size; ++i)
            m.appearance_bits[test::tile(x0 + i % k.size, y0 + i / k.size)] |= 0x10;
        m.rotation = k.rotation;
        table.buildings_changed = 1;
        table.current_slot = tower;
        switch (k.type) {
            case BUILDING_TOWER_2: tick_tower2(); break;
            case BUILDING_TOWER_3: tick_tower3(); break;
            case BUILDING_TOWER_4: tick_tower4(); break;
            default: tick_tower5(); break;
        }
        m.rotation = 0;
        for (int32_t i = 0; i < k.size * k.size; ++i) {
            const bool listed = std::find(k.cells.begin(), k.cells.end(), i) != k.cells.end();
            EXPECT_EQ((m.appearance_bits[test::tile(x0 + i % k.size, y0 + i / k.size)] & 0x10) != 0, listed)
                << "tower " << k.type << " rotation " << k.rotation << " cell " << i;
        }
    }
}

TEST_F(CastleTest, TheKillingPitDigsInSpringsUnderAnEnemyAndGoes) {
    const int32_t pit = building(BUILDING_KILLING_PIT, 1, 150, 150, 1);
    at(pit).work_state = PIT_NEW;
    pass(25);
    EXPECT_EQ(at(pit).work_state, PIT_DIGGING);
    pass();
    ASSERT_EQ(at(pit).work_state, PIT_ARMED);
    pass(10);  // waiting, hidden
    EXPECT_EQ(at(pit).work_state, PIT_ARMED);
    // The owner's people and allies walk over it.
    Chimp& own = person(20, PERSON_ARCHER, 1, 150, 150);
    spring_killing_pit(20);
    EXPECT_EQ(at(pit).work_state, PIT_ARMED);
    own.status = CHIMP_FREE;
    m.unit_list_head[test::tile(150, 150)] = 0;
    // A strong enemy survives it; the pit has sprung all the same.
    Chimp& strong = person(21, PERSON_KNIGHT, 2, 150, 150);
    strong.hps = strong.max_hps = 20000;
    spring_killing_pit(21);
    EXPECT_EQ(strong.hps, 2000);
    EXPECT_EQ(strong.dying, 0);
    EXPECT_EQ(at(pit).work_state, PIT_SPRUNG);
    // A sprung pit hurts nobody else.
    Chimp& next = person(22, PERSON_ARCHER, 2, 150, 150);
    next.hps = 18000;
    spring_killing_pit(22);
    EXPECT_EQ(next.hps, 18000);
    // 93 ticks of springing, 2,000 spent, then it goes quietly.
    pass(93);
    EXPECT_EQ(at(pit).work_state, PIT_SPRUNG);
    EXPECT_NE(m.tile_flags[test::tile(150, 150)] & TILE_FOOTPRINT_OPEN, 0u);
    pass();
    EXPECT_EQ(at(pit).work_state, PIT_SPENT);
    pass(1999);
    EXPECT_EQ(at(pit).state, STRUCTURE_LIVE);
    pass();
    EXPECT_EQ(at(pit).state, STRUCTURE_REMOVING);
    EXPECT_EQ(at(pit).destruction_wanted, 0);
}

TEST_F(CastleTest, AnEnemyWithExactlyTheDamageDies) {
    const int32_t pit = building(BUILDING_KILLING_PIT, 1, 150, 150, 1);
    at(pit).work_state = PIT_ARMED;
    Chimp& c = person(21, PERSON_ARCHER, 2, 150, 150);
    c.hps = KILLING_PIT_DAMAGE;
    spring_killing_pit(21);
    EXPECT_EQ(c.hps, 0);
    EXPECT_EQ(c.dying, 1);
    EXPECT_EQ(c.ai_status, AI_DEATH_OTHER);
    EXPECT_EQ(c.walk_state, WALK_STOPPED);
}

TEST_F(CastleTest, PunishmentsAndAmenitiesWorkByTheOwnersPopularity) {
    struct Case {
        int32_t type, offset, popularity;
        bool at_work;
    };
    const Case cases[] = {
        {BUILDING_GALLOWS, 10, 3009, true},        {BUILDING_GALLOWS, 10, 3010, false},
        {BUILDING_GALLOWS, 200, 3199, true},       {BUILDING_GALLOWS, 200, 3200, false},
        {BUILDING_STOCKS, 0, 4499, true},          {BUILDING_STOCKS, 0, 4500, false},
        {BUILDING_MAYPOLE, 0, 2999, false},        {BUILDING_MAYPOLE, 0, 3000, true},
        {BUILDING_BURNING_STAKE, 255, 2754, true}, {BUILDING_BURNING_STAKE, 255, 2755, false},
        {BUILDING_DUNGEON, 0, 1999, true},         {BUILDING_DUNGEON, 0, 2000, false},
        {BUILDING_CHOPPING_BLOCK, 0, 999, true},   {BUILDING_CHOPPING_BLOCK, 0, 1000, false},
        {BUILDING_DUNKING_STOOL, 0, 1199, true},   {BUILDING_DUNKING_STOOL, 0, 1200, false},
        {BUILDING_DANCING_BEAR, 0, 5000, false},   {BUILDING_DANCING_BEAR, 0, 5001, true},
    };
    for (const Case& c : cases) {
        Structure s{};
        s.type = static_cast<int16_t>(c.type);
        s.random_value = 0x1200 + c.offset;  // only the low byte shifts the thresholds
        EXPECT_EQ(popularity_offset(s), c.offset);
        EXPECT_EQ(punishment_at_work(s, c.popularity), c.at_work) << c.type << " at " << c.popularity;
    }
}

TEST_F(CastleTest, TheMaypoleDancesFastWhenPopularSlowWhenContentAndStandsOtherwise) {
    const int32_t pole = building(BUILDING_MAYPOLE, 1, 150, 150, 3);
    at(pole).random_value = 256;  // offset 0
    at(pole).may_work = 1;
    struct Case {
        int32_t popularity;
        int16_t working;
        int32_t frame_low, frame_high;
    };
    for (const Case c : {Case{6000, 1, 1, 32}, Case{4000, 1, 33, 52}, Case{2000, 0, 0, 52}}) {
        lord1.popularity = c.popularity;
        pass(40);
        EXPECT_EQ(at(pole).production_switch, c.working) << c.popularity;
        EXPECT_GE(at(pole).work_frame, c.frame_low) << c.popularity;
        EXPECT_LE(at(pole).work_frame, c.frame_high) << c.popularity;
        EXPECT_EQ(at(pole).owner_extra, 256 % 9);
    }
}

class SiegeSiteTest : public CastleTest {
protected:
    // A site of lord 1 with engineers of lord 1 as its crew.
    int32_t site(int32_t type, int32_t crew) {
        const int32_t s = building(type, 1, 150, 150, 3);
        for (int32_t k = 0; k < crew; ++k) {
            Chimp& c = person(10 + k, PERSON_ENGINEER, 1, 148, 150 + k);
            at(s).worker_slots[k] = static_cast<int16_t>(10 + k);
            at(s).worker_serials[k] = c.serial;
        }
        at(s).workers_present = static_cast<int16_t>(crew);
        return s;
    }
    // The live persons of a type.
    int32_t engine_of(int32_t type) const {
        for (int32_t i = 1; i < CHIMP_SLOTS; ++i)
            if (g_chimp_manager.slots[i].status != CHIMP_FREE && g_chimp_manager.slots[i].type == type) return i;
        return 0;
    }
};

TEST_F(SiegeSiteTest, ASiteWithItsFullCrewBecomesItsEngineAfterItsPeriod) {
    struct Case {
        int32_t type, crew, ticks, engine;
    };
    const Case cases[] = {
        {BUILDING_SIEGE_SITE_CATAPULT, 2, 161, PERSON_CATAPULT},
        {BUILDING_SIEGE_SITE_TREBUCHET, 3, 214, PERSON_TREBUCHET},
        {BUILDING_SIEGE_SITE_TOWER, 4, 321, PERSON_SIEGE_TOWER},
        {BUILDING_SIEGE_SITE_RAM, 4, 161, PERSON_BATTERING_RAM},
        {BUILDING_SIEGE_SITE_SHIELD, 1, 121, PERSON_PORTABLE_SHIELD},
    };
    for (const Case& c : cases) {
        fresh_world();
        g_chimp_manager.clear_all_chimps();
        const int32_t s = site(c.type, c.crew);
        EXPECT_EQ(siege_engine_crew_missing(s), 0);
        pass(c.ticks - 1);
        EXPECT_EQ(at(s).state, STRUCTURE_LIVE) << c.type;
        EXPECT_EQ(engine_of(c.engine), 0) << c.type;
        pass();
        EXPECT_EQ(at(s).state, STRUCTURE_REMOVING) << c.type;
        EXPECT_EQ(at(s).destruction_wanted, 0) << c.type;
        const int32_t engine = engine_of(c.engine);
        ASSERT_GT(engine, 0) << c.type;
        const Chimp& e = g_chimp_manager.slots[engine];
        EXPECT_EQ(e.crew, c.crew);
        EXPECT_EQ(e.crew_members[0], 10);
        EXPECT_EQ(e.site_flag, 1);
        EXPECT_EQ(e.tile_x, 150);
    }
}

TEST_F(SiegeSiteTest, ACrewThatIsNotFullIsSentOutToTheNewEngine) {
    const int32_t s = site(BUILDING_SIEGE_SITE_TREBUCHET, 2);
    EXPECT_EQ(siege_engine_crew_missing(s), 1);
    pass(320);
    EXPECT_EQ(engine_of(PERSON_TREBUCHET), 0);
    pass();
    const int32_t engine = engine_of(PERSON_TREBUCHET);
    ASSERT_GT(engine, 0);
    EXPECT_EQ(g_chimp_manager.slots[engine].crew, 0);
    for (const int32_t member : {10, 11}) {
        const Chimp& c = g_chimp_manager.slots[member];
        EXPECT_EQ(c.ai_status, AI_FADE);
        EXPECT_EQ(c.target_type, TARGET_CREW_ENGINE);
        EXPECT_EQ(c.order_target, engine);
        // Set down within two tiles of the site's origin.
        EXPECT_LE(std::abs(c.tile_x - 150), 3) << member;
        EXPECT_LE(std::abs(c.tile_y - 150), 3) << member;
    }
    EXPECT_EQ(at(s).workers_present, 0);
}

TEST_F(SiegeSiteTest, ASiteWithoutCrewNeverFinishesAndAnotherBuildingWantsNone) {
    const int32_t s = site(BUILDING_SIEGE_SITE_SHIELD, 0);
    pass(500);
    EXPECT_EQ(at(s).state, STRUCTURE_LIVE);
    EXPECT_EQ(at(s).work_632, 0);
    EXPECT_EQ(siege_engine_crew_missing(s), 1);
    const int32_t hut = building(BUILDING_WOODCUTTERS_HUT, 1, 160, 160, 3);
    EXPECT_EQ(siege_engine_crew_missing(hut), 0);
}

// A site ordered by a force of the siege planner that is gone goes at the
// next structure pass, but runs the rest of its tick as any other: its crew
// still builds, and a site that reaches its threshold then still makes its
// engine.
TEST_F(SiegeSiteTest, ASiteWhoseForceIsGoneGoesAfterRunningTheRestOfItsTick) {
    const auto saved = std::make_unique<SiegeAi>(g_siege_ai);
    const int32_t s = site(BUILDING_SIEGE_SITE_CATAPULT, 2);
    at(s).link = 5;
    g_siege_ai.force_owner[5] = 0;  // the force is gone
    pass();
    EXPECT_EQ(at(s).state, STRUCTURE_REMOVING);
    EXPECT_EQ(at(s).work_632, 2) << "the crew of two built on";
    EXPECT_EQ(at(s).working, 1);
    EXPECT_EQ(at(s).production_switch, 1);
    EXPECT_EQ(at(s).work_frame, 2);
    EXPECT_EQ(engine_of(PERSON_CATAPULT), 0);
    pass();
    EXPECT_EQ(at(s).state, STRUCTURE_FREE) << "deleted at the next pass";

    // One tick short of its threshold of 320: it finishes in that tick.
    const int32_t t = site(BUILDING_SIEGE_SITE_CATAPULT, 2);
    at(t).link = 5;
    at(t).work_632 = 319;
    pass();
    EXPECT_EQ(at(t).state, STRUCTURE_REMOVING);
    EXPECT_GT(engine_of(PERSON_CATAPULT), 0);
    // A site whose force still stands stays.
    g_siege_ai.force_owner[6] = 3;
    const int32_t u = site(BUILDING_SIEGE_SITE_SHIELD, 0);
    at(u).link = 6;
    pass();
    EXPECT_EQ(at(u).state, STRUCTURE_LIVE);
    g_siege_ai = *saved;
}

TEST_F(SiegeSiteTest, AHumanCatapultSiteWithoutAKeepBringsTwoCows) {
    site(BUILDING_SIEGE_SITE_CATAPULT, 2);
    lord1.cows = 0;
    pass(161);
    EXPECT_EQ(lord1.cows, 2);
}

}  // namespace
}  // namespace vk
