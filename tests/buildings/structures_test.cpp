// The structure table: creation with the type's values, serials, the full
// table, removal at the next pass with linked pieces, key buildings,
// signposts, random picks and the slot walks.
#include "buildings/buildings_fixture.h"
#include "missions/scenario.h"
#include "buildings/placement.h"
#include "people/missile_kinds.h"
#include "people/missiles.h"
#include "world/world_map.h"
#include "ui/notice_receiver.h"
#include "buildings/structure_types.h"
#include "buildings/workers.h"
#include "support/printed_lists.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace vk {
namespace {

// Checks the building records by creating them through the fixture and comparing them with literal
// tables, then by marking, deleting and walking them. `build` leaves a record in the created state
// and `build_live` gives a live one, and `at(slot)` reads either. Records, lords, the serial
// counter, the random table, the game facts and the map are shared state, so a loop that needs a
// clean start resets the simulation or clears the slots on each round, and several tests put
// changed globals back by hand. Order matters throughout: values such as the next random number
// are read before the call that uses them up, and modes and options are set before the call that
// reads them.
class StructureTest : public test::SimulationTest {};

// The shared serial counter as the program starts, read before any test
// changes it.
const int32_t g_serial_at_start = serial_counter;

// A small sample of types, each created in a fresh simulation for lord 3 at tile (120, 160).
// Unlike the full table further down, it also checks the state, the owner, the position and the
// default footprint of a new record.
TEST_F(StructureTest, CreationCopiesTheTypesValues) {
    struct Case {
        int32_t type, hit_points, housing, workers, period, sprite_set, frame, top_frame;
    };
    // The sample covers housing without workers (the house), workers without housing (the quarry),
    // a top equal to the base frame (420 for the main gate), a top of its own (1193 over 1072 for
    // type 44), and the last type, 105.
    const Case cases[] = {
        {BUILDING_HOUSE, 100, 8, 0, 6, 7, 765, 0},
        {BUILDING_QUARRY, 300, 0, 3, 4, 7, 174, 0},
        {BUILDING_GATE_MAIN, 2000, 0, 0, 4, 52, 420, 420},
        {44, 0, 16, 0, 4, 52, 1072, 1193},
        {38, 1200, 0, 3, 4, 49, 1, 0},  // the cathedral's three priests
        {105, 100, 0, 0, 4, 7, 1, 0},
    };
    for (const Case& c : cases) {
        // The reset empties the table, so every case must land in slot 1. Without it the second
        // case would take the next slot and the check on the slot would fail.
        test::reset_simulation();
        const int32_t slot = build(c.type, 3, 120, 160);
        ASSERT_EQ(slot, 1) << c.type;
        const Structure& s = at(slot);
        // A new record is only created, not yet live. It becomes live at the next
        // `update_structures`, as the removal test below shows.
        EXPECT_EQ(s.state, STRUCTURE_CREATED);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.owner, 3);
        EXPECT_EQ(s.hit_points, c.hit_points) << c.type;
        // The maximum equals the current hit points, so a new building starts undamaged. Types
        // with 0 hit points, such as 44, have 0 in both fields.
        EXPECT_EQ(s.max_hit_points, c.hit_points) << c.type;
        EXPECT_EQ(s.housing, c.housing) << c.type;
        EXPECT_EQ(s.workers_wanted, c.workers) << c.type;
        EXPECT_EQ(s.production_period, c.period) << c.type;
        EXPECT_EQ(s.sprite_set, c.sprite_set) << c.type;
        EXPECT_EQ(s.frame, c.frame) << c.type;
        EXPECT_EQ(s.top_frame, c.top_frame) << c.type;
        EXPECT_EQ(s.tile, tile_at(120, 160));
        // Fine coordinates count eight to a tile: 120 x 8 = 960 here, and 160 x 8 = 1280 for y.
        EXPECT_EQ(s.fine_x, 960);
        EXPECT_EQ(s.fine_y, 1280);
        EXPECT_EQ(s.footprint_size, 3);
        EXPECT_EQ(s.may_work, 1);
    }
}

// Every building type as the table of types prints it: what creation copies
// into the record, the worker a workplace asks for and the body height the
// map stands persons on. The church and the cathedral ask for two and three
// priests, one for each of their worker slots.
TEST_F(StructureTest, EveryTypeCreatesWithItsPrintedRow) {
    // A row's worker type is separate from its worker count: types 8 and 9 ask for one worker
    // while their worker type is 0. The top frame is not part of this row; the next test covers
    // it.
    struct Row {
        int32_t type, hit_points, housing, workers, worker_type, period, sprite_set, first_frame, height;
    };
    const Row rows[] = {
        {1, 100, 8, 0, 0, 6, 7, 765, 75},     // house
        {2, 100, 0, 0, 0, 4, 7, 51, 75},      // house
        {3, 100, 0, 1, 3, 4, 7, 1, 66},       // woodcutters_hut
        {4, 100, 0, 1, 8, 4, 7, 355, 0},      // oxen_base
        {5, 100, 0, 2, 31, 40, 7, 477, 0},    // iron_mine
        {6, 100, 0, 1, 10, 4, 7, 494, 0},     // pitch_digger
        {7, 100, 0, 1, 6, 4, 7, 560, 0},      // hunters_hut
        {8, 300, 0, 1, 0, 4, 7, 253, 84},     // barracks
        {9, 500, 0, 1, 0, 4, 7, 326, 84},     // barracks
        {10, 500, 0, 0, 0, 4, 7, 26, 0},      // goods_yard
        {11, 500, 0, 0, 0, 4, 7, 294, 85},    // armoury
        {12, 300, 0, 1, 4, 4, 8, 1, 80},      // fletchers_workshop
        {13, 300, 0, 1, 19, 4, 8, 1153, 80},  // blacksmiths_workshop
        {14, 300, 0, 1, 18, 3, 8, 577, 80},   // poleturners_workshop
        {15, 300, 0, 1, 20, 4, 8, 1441, 80},  // armourers_workshop
        {16, 300, 0, 1, 21, 4, 8, 1729, 80},  // tanners_workshop
        {17, 300, 0, 1, 16, 4, 8, 289, 80},   // bakers_workshop
        {18, 300, 0, 1, 17, 4, 8, 865, 80},   // brewers_workshop
        {19, 300, 0, 0, 0, 4, 7, 278, 89},    // granary
        {20, 300, 0, 3, 7, 4, 7, 174, 0},     // quarry
        {21, 0, 0, 0, 0, 4, 15, 5, 0},        // quarrypile
        {22, 300, 0, 1, 36, 6, 7, 427, 115},  // inn
        {23, 300, 0, 1, 34, 6, 7, 664, 0},    // healer
        {24, 500, 0, 0, 0, 4, 7, 605, 0},     // engineers_guild
        {25, 500, 0, 0, 0, 4, 7, 630, 0},     // tunnellers_guild
        {26, 300, 0, 0, 0, 10, 7, 510, 0},    // tradepost
        {27, 300, 0, 1, 53, 4, 7, 1001, 0},   // well
        {28, 300, 0, 0, 0, 4, 7, 708, 0},     // oil_smelter
        {29, 0, 0, 0, 0, 4, 7, 1, 0},         // -
        {30, 100, 0, 1, 11, 4, 7, 391, 76},   // wheatfarm
        {31, 100, 0, 1, 12, 4, 7, 400, 76},   // hopsfarm
        {32, 100, 0, 1, 13, 4, 7, 409, 76},   // applefarm
        {33, 100, 0, 1, 14, 4, 7, 418, 76},   // cattlefarm
        {34, 300, 0, 3, 15, 4, 7, 219, 76},   // mill
        {35, 300, 0, 0, 0, 4, 7, 569, 0},     // stables
        {36, 400, 0, 1, 33, 4, 49, 251, 0},   // church1
        {37, 800, 0, 2, 33, 4, 49, 170, 0},   // church2; two priests
        {38, 1200, 0, 3, 33, 4, 49, 1, 0},    // church3; three priests
        {39, 0, 0, 0, 0, 4, 149, 1, 0},       // ruins
        {40, 0, 8, 0, 0, 4, 52, 518, 0},      // keep1
        {41, 0, 10, 0, 0, 4, 52, 714, 0},     // keep2
        {42, 0, 12, 0, 0, 4, 52, 812, 0},     // keep3
        {43, 0, 14, 0, 0, 4, 52, 910, 0},     // keep4
        {44, 0, 16, 0, 0, 4, 52, 1072, 0},    // keep5
        {45, 2000, 0, 0, 0, 4, 52, 420, 0},   // gate_main
        {46, 1000, 0, 0, 0, 4, 52, 370, 0},   // gate_inner
        {47, 200, 0, 0, 0, 4, 52, 352, 0},    // gate_wood
        {48, 0, 0, 0, 0, 4, 52, 799, 0},      // gate_postern
        {49, 0, 0, 0, 0, 4, 52, 1333, 0},     // drawbridge
        {50, 100, 0, 0, 0, 4, 7, 136, 0},     // tunnel_entrance
        {51, 0, 0, 0, 0, 4, 6, 297, 0},       // paradeground_oil
        {52, 0, 0, 0, 0, 4, 6, 317, 0},       // signpost
        {53, 0, 0, 0, 0, 4, 6, 148, 0},       // paradeground_eng
        {54, 0, 0, 0, 0, 4, 7, 1, 0},         // -
        {55, 0, 0, 0, 0, 4, 6, 24, 0},        // campground
        {56, 0, 0, 0, 0, 4, 6, 98, 0},        // paradeground_miss
        {57, 0, 0, 0, 0, 4, 6, 73, 0},        // paradeground_lgt
        {58, 0, 0, 0, 0, 4, 6, 123, 0},       // paradeground_hvy
        {59, 0, 0, 0, 0, 4, 6, 173, 0},       // paradeground_tun
        {60, 0, 0, 0, 0, 4, 7, 87, 0},        // gatehouse
        {61, 0, 0, 0, 0, 4, 7, 51, 0},        // tower
        {62, 100, 0, 0, 0, 4, 7, 700, 0},     // gallows
        {63, 100, 0, 0, 0, 8, 7, 756, 0},     // stocks
        {64, 100, 0, 0, 0, 4, 7, 1, 0},       // -
        {65, 100, 0, 0, 0, 2, 7, 655, 0},     // maypole
        {66, 100, 0, 0, 0, 4, 6, 198, 0},     // garden
        {67, 0, 0, 0, 0, 1, 139, 1, 0},       // killing_pit
        {68, 0, 0, 0, 0, 4, 140, 1, 0},       // pitch_ditch
        {69, 1000, 0, 0, 0, 4, 7, 1, 200},    // -
        {70, 0, 0, 0, 0, 4, 7, 351, 0},       // -
        {71, 0, 0, 0, 0, 4, 52, 1314, 0},     // keepdoor_left
        {72, 0, 0, 0, 0, 4, 52, 1318, 0},     // keepdoor_right
        {73, 0, 0, 0, 0, 4, 52, 1322, 0},     // keepdoor
        {74, 200, 0, 0, 0, 4, 52, 1, 0},      // tower1
        {75, 1000, 0, 0, 0, 4, 52, 13, 0},    // tower2
        {76, 1200, 0, 0, 0, 4, 52, 61, 0},    // tower3
        {77, 1600, 0, 0, 0, 4, 52, 136, 0},   // tower4
        {78, 2000, 0, 0, 0, 4, 52, 244, 0},   // tower5
        {79, 100, 0, 0, 0, 4, 52, 280, 0},    // -
        {80, 100, 0, 0, 0, 4, 7, 161, 0},     // catapult
        {81, 100, 0, 0, 0, 4, 7, 161, 0},     // trebuchet
        {82, 100, 0, 0, 0, 4, 7, 161, 0},     // siege_tower
        {83, 100, 0, 0, 0, 4, 7, 161, 0},     // battering_ram
        {84, 100, 0, 0, 0, 4, 7, 161, 0},     // portable_shield
        {85, 0, 0, 0, 0, 4, 7, 740, 0},       // tunnel_construction
        {86, 100, 0, 0, 0, 4, 52, 5, 0},      // -
        {87, 100, 0, 0, 0, 4, 52, 29, 0},     // -
        {88, 100, 0, 0, 0, 4, 52, 86, 0},     // -
        {89, 100, 0, 0, 0, 4, 52, 172, 0},    // -
        {90, 100, 0, 0, 0, 4, 7, 1, 0},       // -
        {91, 100, 0, 0, 0, 4, 7, 829, 0},     // cess_pit
        {92, 100, 0, 0, 0, 4, 7, 929, 0},     // burning_stake
        {93, 100, 0, 0, 0, 8, 7, 938, 0},     // gibbet
        {94, 100, 0, 0, 0, 4, 7, 967, 0},     // dungeon
        {95, 100, 0, 0, 0, 4, 7, 992, 0},     // rack_stretching
        {96, 100, 0, 0, 0, 4, 7, 1, 0},       // rack_flogging
        {97, 100, 0, 0, 0, 6, 7, 1035, 0},    // chopping_block
        {98, 100, 0, 0, 0, 4, 7, 1010, 0},    // dunking_stool
        {99, 100, 0, 0, 0, 6, 7, 1044, 0},    // dog_cage
        {100, 100, 0, 0, 0, 4, 7, 1053, 0},   // statue
        {101, 100, 0, 0, 0, 4, 7, 1073, 0},   // shrine
        {102, 100, 0, 0, 0, 4, 7, 1, 0},      // bee_hive
        {103, 100, 0, 0, 0, 5, 7, 1081, 0},   // dancing_bear
        {104, 100, 0, 0, 0, 4, 6, 321, 0},    // pond
        {105, 100, 0, 0, 0, 4, 7, 1, 0},      // bear_cave
    };
    // Catches a row lost or added in an edit. It counts rows only, so a type entered twice in
    // place of another would still pass here; keep the rows in type order to make that visible.
    ASSERT_EQ(std::size(rows), 105u);
    for (const Row& r : rows) {
        // Each type is created into an empty table on the same tile, so neither the earlier
        // buildings nor a filling table can affect the next row.
        table.clear_structure_slots();
        const int32_t slot = build(r.type, 2, 120, 160);
        ASSERT_GT(slot, 0) << r.type;
        const Structure& s = at(slot);
        EXPECT_EQ(s.hit_points, r.hit_points) << r.type;
        EXPECT_EQ(s.max_hit_points, r.hit_points) << r.type;
        EXPECT_EQ(s.housing, r.housing) << r.type;
        EXPECT_EQ(s.workers_wanted, r.workers) << r.type;
        // The worker type is asked of the type, not of the record, and so is the height below. The
        // other values are read from the new record.
        EXPECT_EQ(structure_worker_type(r.type), r.worker_type) << r.type;
        EXPECT_EQ(s.production_period, r.period) << r.type;
        EXPECT_EQ(s.sprite_set, r.sprite_set) << r.type;
        // The ruins' first variant lies 24 frames on; every other variant
        // list starts at 0.
        EXPECT_EQ(s.frame, r.first_frame + (r.type == 39 ? 24 : 0)) << r.type;
        EXPECT_EQ(building_type_info(r.type).height, r.height) << r.type;
    }
}

// The sets of types that share a rule and the per-type tops, gate frames and
// crews, as the table of types lists them: every type 1..105 is asked, so each
// bound of each run is held.
TEST_F(StructureTest, EveryTypeCarriesItsPrintedFlagsAndTops) {
    using test::listed;
    using test::listed_set;
    // "a: x, b: y, ..." as a map.
    auto pairs = [](const char* text) {
        // The text is read as one flat list in which types and values alternate, hence the steps
        // of two: "45: 469, 46: 395" gives 45 -> 469 and 46 -> 395. The bound `i + 1` leaves out a
        // last number that has no partner.
        const std::vector<int32_t> v = listed(text);
        std::map<int32_t, int32_t> m;
        for (size_t i = 0; i + 1 < v.size(); i += 2) m[v[i]] = v[i + 1];
        return m;
    };
    // Types and their values in order; a lone value goes with every type.
    auto runs = [](std::initializer_list<std::pair<const char*, const char*>> rows) {
        std::map<int32_t, int32_t> m;
        for (const auto& [types, values] : rows) {
            // A range is spread out before the pairing, so "40-44" with five values gives 40 ->
            // 616 up to 44 -> 1193. Unless there is a single value, a row must hold as many values
            // as types, because `v[i]` is read without a check.
            const std::vector<int32_t> t = listed(types), v = listed(values);
            for (size_t i = 0; i < t.size(); ++i) m[t[i]] = v.size() == 1 ? v[0] : v[i];
        }
        return m;
    };
    // This lists the types that do not block movement, so the check below expects 1 minus
    // membership. Type 49 is listed and must answer 0; type 48 is not and must answer 1.
    const std::set<int32_t> passable = listed_set("10, 39, 40-44, 49, 51-61, 64, 67, 68, 70-73");
    const std::set<int32_t> path_penalty = listed_set("8, 9, 11, 34, 36, 40-48, 70-79");
    const std::set<int32_t> gates = listed_set("45, 46, 47"), upper_keeps = listed_set("41-44");
    const std::set<int32_t> gates_and_towers = listed_set("45-47, 74-78");
    const std::set<int32_t> quiet_removal = listed_set("5, 6, 8, 20, 29-34, 50, 62-69, 80-84, 91-105");
    const std::set<int32_t> home_exempt = listed_set("39, 50, 52, 69, 80-85");
    const std::set<int32_t> amenities = listed_set("27, 62-66, 91-98, 100-104"), churches = listed_set("36, 37, 38");
    const std::set<int32_t> defensive = listed_set("40-48, 71-78"), shadow = listed_set("41-47, 75-78");
    const std::set<int32_t> light_154 =
        listed_set("4, 6, 10, 20, 34, 39, 51, 52, 55, 56, 66-68, 80-85, 91, 94, 98, 103, 104");
    // This list is also inverted when checked: its types have `lighting_264` at 0 and the others
    // have 1. The 154 list above is read directly, so a type such as 6, which is in both, has 1
    // for 154 and 0 for 264.
    const std::set<int32_t> dark_264 = listed_set("6, 20, 51, 55, 56, 66, 67, 68");
    const std::map<int32_t, int32_t> top_frame = runs({{"40-44", "616, 763, 861, 991, 1193"},
                                                       {"45-48", "420, 370, 352, 799"},
                                                       {"71-73", "1324, 1324, 1326"},
                                                       {"74-79", "9, 45, 111, 208, 316, 316"},
                                                       {"86-89", "9, 45, 111, 208"}});
    const std::map<int32_t, int32_t> gate_frame = pairs("45: 469, 46: 395, 47: 361, 48: 803");
    const std::map<int32_t, int32_t> top_height = pairs(
        "40: 64, 41: 125, 42: 109, 43: 166, 44: 250, 47: 66, 69: 118, 74: 66, 75: 142, 76: 166, 77: 192, "
        "78: 192");
    const std::map<int32_t, int32_t> top_offset =
        pairs("40: 41, 41: 100, 42: 81, 43: 174, 44: 214, 47: 46, 74: 46, 75: 122, 76: 136, 77: 172, 78: 172");
    const std::map<int32_t, int32_t> crew = pairs("80: 2, 81: 3, 82: 4, 83: 4, 84: 1");
    auto in = [](const std::set<int32_t>& s, int32_t t) { return s.count(t) != 0 ? 1 : 0; };
    // A type missing from a map must have the value 0. This way the loop also proves that types
    // without a top, gate frame or crew carry none, rather than skipping them.
    auto value = [](const std::map<int32_t, int32_t>& m, int32_t t) {
        const auto it = m.find(t);
        return it != m.end() ? it->second : 0;
    };
    for (int32_t type = 1; type <= 105; ++type) {
        table.clear_structure_slots();
        const int32_t slot = build(type, 2, 120, 160);
        ASSERT_GT(slot, 0) << type;
        Structure& s = at(slot);
        // The predicates are compared as numbers, so they must return exactly 0 or 1; another
        // non-zero value for "yes" would fail.
        EXPECT_EQ(type_blocks_movement(type), 1 - in(passable, type)) << type;
        EXPECT_EQ(type_has_path_penalty(type), in(path_penalty, type)) << type;
        EXPECT_EQ(is_gate_type(type), in(gates, type)) << type;
        EXPECT_EQ(is_upper_keep_type(type), in(upper_keeps, type)) << type;
        EXPECT_EQ(is_gate_or_tower_type(type), in(gates_and_towers, type)) << type;
        EXPECT_EQ(type_exempt_from_home_region(type), in(home_exempt, type)) << type;
        EXPECT_EQ(is_amenity_or_punishment_type(type), in(amenities, type)) << type;
        EXPECT_EQ(is_church_type(type), in(churches, type)) << type;
        EXPECT_EQ(s.defensive, in(defensive, type)) << type;
        EXPECT_EQ(s.shadow_flag, in(shadow, type)) << type;
        EXPECT_EQ(s.lighting_154, in(light_154, type)) << type;
        EXPECT_EQ(s.lighting_264, 1 - in(dark_264, type)) << type;
        EXPECT_EQ(s.top_frame, value(top_frame, type)) << type;
        // Both gate frames start from the same value, so a new gate has equal frames in a and b.
        // For type 45 both are 469.
        EXPECT_EQ(s.gate_frame_a, value(gate_frame, type)) << type;
        EXPECT_EQ(s.gate_frame_b, value(gate_frame, type)) << type;
        // The top height, the frame offset and the crew size are asked by slot, so they go through
        // the record just created, not through the type number alone.
        EXPECT_EQ(table.structure_top_height(slot), value(top_height, type)) << type;
        EXPECT_EQ(table.structure_top_frame_offset(slot), 0) << "the top is not drawn yet: " << type;
        // The flag is set by hand because nothing is drawn here. The same call is made before and
        // after, which shows that the flag alone switches the offset from 0 to the type's value,
        // for example to 41 for type 40.
        s.top_drawn = 1;
        EXPECT_EQ(table.structure_top_frame_offset(slot), value(top_offset, type)) << type;
        EXPECT_EQ(table.siege_engine_crew_size(slot), value(crew, type)) << type;
        // A lord's buildings removed wholesale throw dust unless the type
        // goes quietly.
        s.state = STRUCTURE_LIVE;
        // The record is marked rather than cleared by this call, so the reference `s` can still be
        // read for the wish that the removal left in it.
        table.remove_all_structures_of_lord(2);
        EXPECT_EQ(s.destruction_wanted, 1 - in(quiet_removal, type)) << type;
    }
}

// The frame offsets of the variant types by placement variant.
TEST_F(StructureTest, VariantTypesTakeThePrintedFrameOffsets) {
    struct Row {
        int32_t type, first_frame;
        const char* offsets;
    };
    const Row rows[] = {
        {39, 1, "24, 25, 26, 27, 28, 32, 36, 40, 44, 48, 52, 68, 84"},
        {66, 198, "0, 4, 8, 12, 16, 20, 24, 33, 42, 51, 67, 83"},
        {91, 829, "0, 25, 50, 75"},
        {100, 1053, "0, 4, 8, 12, 16"},
        {101, 1073, "0, 4, 33, 37, 77"},
        {104, 321, "0, 25, 50, 86"},
    };
    // The position of an offset in its text is the placement variant that selects it. For type 66,
    // variant 7 selects 33, so the frame is 198 + 33 = 231.
    for (const Row& r : rows) {
        const std::vector<int32_t> offsets = test::listed(r.offsets);
        for (size_t v = 0; v < offsets.size(); ++v) {
            table.clear_structure_slots();
            const int32_t slot = build(r.type, 2, 120, 160, 1, static_cast<int32_t>(v));
            ASSERT_GT(slot, 0);
            // For these types the variant given at placement survives only as the frame offset;
            // the record's own variant reads 15 whichever one was asked for. Code that needs the
            // chosen look must use the offset.
            EXPECT_EQ(at(slot).variant, 15) << r.type;
            EXPECT_EQ(at(slot).variant_frame_offset, offsets[v]) << r.type << " variant " << v;
            EXPECT_EQ(at(slot).frame, r.first_frame + offsets[v]) << r.type << " " << v;
        }
    }
}

// The build codes and the building types they place, as the code table
// prints them; every code not listed (walls, tools) places no building.
TEST_F(StructureTest, BuildCodesGiveThePrintedTypes) {
    // A row pairs codes and types by position: in the second row code 50 gives type 12 and code 59
    // gives type 52. A row with a single type gives it to all its codes, as 140-143 all give 47.
    const std::pair<const char*, const char*> rows[] = {
        {"28", "61"},
        {"50, 51, 52, 53, 54, 55, 56, 57, 59", "12, 3, 10, 2, 1, 4, 20, 50, 52"},
        {"60-64", "40-44"},
        {"65, 66", "35, 85"},
        {"70-74", "30-34"},
        {"75, 76, 77, 78", "17, 18, 26, 7"},
        {"80-85", "19, 11, 14, 13, 15, 16"},
        {"86, 87, 88, 89", "8, 9, 24, 25"},
        {"90, 91, 92, 93, 94", "5, 6, 22, 23, 69"},
        {"95, 96, 97", "36, 37, 38"},
        {"98, 99", "67, 68"},
        {"101, 146, 147", "45"},
        {"102, 144, 145", "46"},
        {"104, 105", "48, 49"},
        {"110-114", "74-78"},
        {"115, 210", "86"},
        {"116, 211", "87"},
        {"117", "88"},
        {"118", "89"},
        {"119", "79"},
        {"140-143", "47"},
        {"160-171", "66"},
        {"175, 176, 177, 180", "65, 62, 63, 28"},
        {"190-194", "80-84"},
        {"248-260", "39"},
        {"301-304", "91"},
        {"305-312", "92-99"},
        {"313-317", "100"},
        {"318-322", "101"},
        {"323, 324", "102, 103"},
        {"325-328", "104"},
        {"329, 330", "105, 27"},
    };
    std::map<int32_t, int32_t> type_of;
    for (const auto& [codes, types] : rows) {
        const std::vector<int32_t> c = test::listed(codes), t = test::listed(types);
        // A row whose lists do not match would be paired wrongly or read past its end, so it stops
        // the test and names the row.
        ASSERT_TRUE(t.size() == 1 || t.size() == c.size()) << codes;
        for (size_t i = 0; i < c.size(); ++i) type_of[c[i]] = t.size() == 1 ? t[0] : t[i];
    }
    // The walk starts below 0 and runs past the last listed code, 330, so the gaps and both outer
    // sides are asked too. Code 119 must give 79 and code 120 must give 0.
    for (int32_t code = -1; code <= 400; ++code) {
        const auto it = type_of.find(code);
        EXPECT_EQ(build_code_to_structure_type(code), it != type_of.end() ? it->second : 0) << "code " << code;
    }
}

// What the placement rules read through a code's type: the preview frames,
// the height limits and the land each type needs.
TEST_F(StructureTest, EachCodesPlacementValuesAreThePrintedOnes) {
    // The variant codes preview their own variant's frame.
    const std::tuple<const char*, int32_t, const char*> variants[] = {
        {"160-171", 198, "0, 4, 8, 12, 16, 20, 24, 33, 42, 51, 67, 83"},
        {"301-304", 829, "0, 25, 50, 75"},
        {"313-317", 1053, "0, 4, 8, 12, 16"},
        {"318-322", 1073, "0, 4, 33, 37, 77"},
        {"325-328", 321, "0, 25, 50, 86"},
    };
    // The place of a code in its run is its variant: 167 is the eighth code of 160-171, so it
    // previews 198 + 33 = 231, the frame that a garden created with variant 7 gets. Both preview
    // calls must agree here, since these types have no separate gate frame.
    for (const auto& [codes, base, offsets] : variants) {
        const std::vector<int32_t> c = test::listed(codes), o = test::listed(offsets);
        ASSERT_EQ(c.size(), o.size());
        for (size_t i = 0; i < c.size(); ++i) {
            EXPECT_EQ(build_code_preview_frame(c[i]), base + o[i]) << c[i];
            EXPECT_EQ(build_code_second_preview_frame(c[i]), base + o[i]) << c[i];
        }
    }
    // Other codes preview the type's first frame; a gate's second preview is
    // its gate frame.
    const std::tuple<int32_t, int32_t, int32_t> others[] = {
        {53, 51, 51},    {54, 765, 765},  {56, 174, 174},    {64, 1072, 1072}, {95, 251, 251},
        {101, 420, 469}, {146, 420, 469}, {102, 370, 395},   {144, 370, 395},  {140, 352, 361},
        {143, 352, 361}, {104, 799, 803}, {105, 1333, 1333}, {110, 1, 1},      {114, 244, 244},
        {248, 1, 1},     {260, 1, 1},     {190, 161, 161},   {329, 1, 1},      {330, 1001, 1001},
    };
    // The table holds single codes, among them several codes of one gate type (101 and 146), which
    // must preview alike. The ruins' codes 248 and 260 both preview frame 1, without the variant
    // offset that creation adds: a ruin created with variant 0 has frame 1 + 24 = 25.
    for (const auto& [code, first, second] : others) {
        EXPECT_EQ(build_code_preview_frame(code), first) << code;
        EXPECT_EQ(build_code_second_preview_frame(code), second) << code;
    }
    const std::set<int32_t> quarry_land = test::listed_set("20, 21, 80-84"), iron_land = test::listed_set("5, 80-84");
    // The range goes past the real types on both sides. Type 0 and types 106 to 109 must give the
    // defaults: limits 200 and 12, and no need for special land or a moat.
    for (int32_t type = 0; type <= 109; ++type) {
        // The farms do not share one limit: 30 to 32 have 32, but 33 has 132. In the second limit
        // below, 33 falls back to the common 12 while the other three have 80.
        const int32_t limit = type >= 30 && type <= 32 ? 32 : type == 33 ? 132 : 200;
        EXPECT_EQ(type_height_limit(type), limit) << type;
        const int32_t second = type == 20 || type == 21 ? 40 : type >= 30 && type <= 32 ? 80 : type == 51 ? 24 : 12;
        EXPECT_EQ(type_second_height_limit(type), second) << type;
        EXPECT_EQ(type_needs_quarry_land(type), quarry_land.count(type) != 0 ? 1 : 0) << type;
        EXPECT_EQ(type_needs_iron_land(type), iron_land.count(type) != 0 ? 1 : 0) << type;
        // This is a three-way answer, not a flag: 1 for type 6, 2 for types 80 to 84 and 0 for the
        // others. A caller that only tests for non-zero would treat 1 and 2 alike.
        EXPECT_EQ(type_pitch_land_rule(type), type == 6 ? 1 : type >= 80 && type <= 84 ? 2 : 0) << type;
        EXPECT_EQ(type_needs_moat(type), type == 49 ? 1 : 0) << type;
    }
}

// A new blacksmith makes what the game-wide panel option says (the same on
// every machine), whatever this machine's panel shows; the economic
// campaign's mission 36 keeps good 21.
TEST_F(StructureTest, ANewBlacksmithFollowsTheGameWidePanelOption) {
    // The option picks good 21 (off) or 22 (on). The last two cases differ only in the mission, 36
    // against 35, which pins the exception to that one mission.
    struct Case {
        int32_t option, mode, mission, product;
    };
    for (const Case& c : {Case{0, GAME_MODE_CUSTOM, 0, 21}, Case{1, GAME_MODE_CUSTOM, 0, 22},
                          Case{1, GAME_MODE_ECONOMIC, 36, 21}, Case{1, GAME_MODE_ECONOMIC, 35, 22}}) {
        test::reset_simulation();
        // Option, mode and mission must be set before the build, because the product is chosen at
        // creation. They follow the reset so that each case has the last word on them.
        panel_option_flags[2] = c.option;
        g_game_facts.game_mode = c.mode;
        g_game_facts.mission = c.mission;
        const int32_t slot = build(BUILDING_BLACKSMITH);
        ASSERT_NE(slot, 0);
        EXPECT_EQ(at(slot).product, c.product) << c.option << " " << c.mission;
        // The product being made and the product chosen for later start out the same.
        EXPECT_EQ(at(slot).chosen_product, c.product);
    }
    // The option is global, so it is switched off again to keep it from reaching later tests.
    panel_option_flags[2] = 0;
}

// The first part follows the variant and the serial through three creations, and the last part
// checks what a house draws and remembers. The garden comes first because its random value and its
// serial are both predicted from the starting state.
TEST_F(StructureTest, VariantTypesTakeTheirFrameOffsetAndSerialsRise) {
    // This must be read before the build: creation takes the current value into the record and
    // moves the table on, so a later read would give a different number.
    const int16_t drawn = g_random_table.value_a;
    const int32_t garden = build(66, 1, 150, 150, 1, 7);
    EXPECT_EQ(at(garden).variant, 15);
    EXPECT_EQ(at(garden).variant_frame_offset, 33);
    EXPECT_EQ(at(garden).frame, 198 + 33);
    EXPECT_EQ(at(garden).random_value, drawn);
    const int32_t gate = build(BUILDING_GATE_INNER, 1, 160, 150, 5, 80);
    EXPECT_EQ(at(gate).variant, 80) << "other types keep the placement's variant";
    EXPECT_EQ(at(gate).variant_frame_offset, 0);
    const int32_t well = build(27, 1, 170, 150, 2);
    EXPECT_EQ(at(garden).serial, 1);
    EXPECT_EQ(at(gate).serial, 2);
    EXPECT_EQ(at(well).serial, 3);
    // The counter holds the next serial to hand out, not the last one used: after serials 1, 2 and
    // 3 it stands at 4.
    EXPECT_EQ(serial_counter, 4);
    // Houses want one to three children; the month of creation is kept.
    lords.set_cycle_counters(5, 3);
    // The number of children is drawn at random, so only its range from 1 to 3 can be checked. The
    // creation month is one running count made from both cycle counters: 3 x 12 + 5 = 41.
    const int32_t house = build(BUILDING_HOUSE, 1, 180, 150);
    EXPECT_GE(at(house).children_wanted, 1);
    EXPECT_LE(at(house).children_wanted, 3);
    EXPECT_EQ(at(house).creation_month, 3 * 12 + 5);
}

// Shows that a refusal has no side effects: no serial, no random draw and no key entry. The test
// then frees one slot to show that creation works again and finds that very slot.
TEST_F(StructureTest, AFullTableRefusesBeforeAnythingChanges) {
    // Slots are filled by writing their state directly, which spends no serials or random draws.
    // Only the creatable slots are filled; the table must count as full even though the slot
    // beyond them stays free.
    for (int32_t i = 1; i <= STRUCTURE_LAST_CREATABLE; ++i) table.slots[i].state = STRUCTURE_LIVE;
    EXPECT_EQ(table.has_free_slot(), 0);
    const int32_t serial = serial_counter, cursor = g_random_table.cursor_a;
    // A keep is used because its creation would also register a key building, so the checks below
    // can see whether anything went ahead before the refusal.
    EXPECT_EQ(build(BUILDING_KEEP_1), 0) << "slot 999 is never handed out";
    EXPECT_EQ(serial_counter, serial);
    EXPECT_EQ(g_random_table.cursor_a, cursor);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_KEEP].slot, 0);
    table.slots[500].state = STRUCTURE_FREE;
    EXPECT_EQ(table.has_free_slot(), 1);
    EXPECT_EQ(build(BUILDING_HOUSE), 500);
}

// Each call breaks one argument and must return 0: the types on either side of 1..105, an owner
// beyond the lords, sizes 0 and 14, and an origin off the map.
TEST_F(StructureTest, ValuesOutOfRangeCreateNothing) {
    EXPECT_EQ(build(0), 0);
    EXPECT_EQ(build(106), 0);
    EXPECT_EQ(build(BUILDING_HOUSE, 9), 0);
    EXPECT_EQ(build(BUILDING_HOUSE, 1, 150, 150, 0), 0);
    EXPECT_EQ(build(BUILDING_HOUSE, 1, 150, 150, 14), 0);
    EXPECT_EQ(build(BUILDING_HOUSE, 1, 0, 0), 0) << "origin off the diamond";
    // The counter is still at its first value, so none of the refused calls used up a serial.
    EXPECT_EQ(serial_counter, 1);
}

// Follows a removal through its two stages, marking and then freeing at the next pass, and then
// the direct way that frees at once. Linked pieces must share the fate of the one that was named,
// while an unlinked house stays.
TEST_F(StructureTest, MarkedBuildingsGoAtTheNextPassWithTheirLinkedPieces) {
    const int32_t a = build(BUILDING_GOODS_YARD, 1, 150, 150), b = build(BUILDING_GOODS_YARD, 1, 150, 153);
    const int32_t other = build(BUILDING_HOUSE, 1, 160, 150);
    // Pieces belong together by an equal, non-zero `link_id`. The house keeps its own value, so it
    // is not drawn in when a yard piece goes.
    at(a).link_id = at(b).link_id = 77;
    table.update_structures();
    EXPECT_EQ(at(a).state, STRUCTURE_LIVE);
    EXPECT_EQ(table.live_count, 3);
    // Only b is named, yet a is marked too, through the shared link. Nothing is freed yet, so both
    // records can be read until the next `update_structures`.
    table.mark_structure_removed(b);
    EXPECT_EQ(at(a).state, STRUCTURE_REMOVING);
    EXPECT_EQ(at(a).destruction_wanted, 1);
    EXPECT_EQ(at(other).state, STRUCTURE_LIVE);
    table.update_structures();
    EXPECT_EQ(at(a).state, STRUCTURE_FREE);
    EXPECT_EQ(at(b).state, STRUCTURE_FREE);
    EXPECT_EQ(at(a).serial, 0) << "the record is cleared";
    EXPECT_EQ(at(other).state, STRUCTURE_LIVE);

    // At once, linked pieces included; a quiet removal wants no effects.
    const int32_t c = build_live(BUILDING_HOUSE, 1, 170, 150), d = build_live(BUILDING_HOUSE, 1, 175, 150);
    at(c).link_id = at(d).link_id = 5;
    // Again only one of the two is named, but here the linked c is free without any pass in
    // between.
    table.delete_structure_and_linked(d);
    EXPECT_EQ(at(c).state, STRUCTURE_FREE);
    // The flag serves a single removal: marking the house reads it, wants no effects, and sets it
    // back to 0. It must be set again before each quiet removal.
    table.quiet_removal = 1;
    table.mark_structure_removed(other);
    EXPECT_EQ(at(other).destruction_wanted, 0);
    EXPECT_EQ(table.quiet_removal, 0);
}

// The gate and its towers carry no common link here. They are joined through the gate's tile list,
// and the removal is started from a tower to show that it reaches the gate and, through it, the
// other tower.
TEST_F(StructureTest, AWoodenGateAndItsTowersGoTogether) {
    const int32_t t1 = build_live(BUILDING_TOWER_1, 1, 140, 150), t2 = build_live(BUILDING_TOWER_1, 1, 146, 150);
    const int32_t t3 = build_live(BUILDING_TOWER_1, 1, 200, 150);
    const int32_t gate = build_live(BUILDING_GATE_WOOD, 1, 142, 150);
    // The first two entries of the list hold the tiles of the gate's towers. The third tower is in
    // no list, so it must stay live although it has the same type and owner.
    at(gate).tile_list[0] = at(t1).tile;
    at(gate).tile_list[1] = at(t2).tile;
    table.mark_structure_removed(t2);
    EXPECT_EQ(at(gate).state, STRUCTURE_REMOVING);
    EXPECT_EQ(at(t1).state, STRUCTURE_REMOVING);
    EXPECT_EQ(at(t3).state, STRUCTURE_LIVE);
}

// Different kinds follow different rules: a new keep takes over the entry and removes the old
// keep, while a second goods yard leaves the first in place and only steps in when that one is
// deleted.
TEST_F(StructureTest, KeyBuildingsAreRegisteredReplacedAndReRegistered) {
    const int32_t keep = build(BUILDING_KEEP_1);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_KEEP].slot, keep);
    const int32_t keep2 = build(42, 1, 200, 150);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_KEEP].slot, keep2);
    // The old keep is only marked, so its record remains until the next pass, although the entry
    // already points to the new one.
    EXPECT_EQ(at(keep).state, STRUCTURE_REMOVING) << "a lord has one keep";
    EXPECT_EQ(at(keep).destruction_wanted, 0) << "without show";

    const int32_t yard1 = build_live(BUILDING_GOODS_YARD, 1, 120, 150);
    const int32_t yard2 = build_live(BUILDING_GOODS_YARD, 1, 124, 150);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_GOODS_YARD].slot, yard1) << "the first yard stays the key one";
    // Deleting the key yard must not leave the entry empty while the lord still has another live
    // yard; the entry moves to it at once.
    table.delete_structure(yard1);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_GOODS_YARD].slot, yard2);

    const int32_t wooden = build_live(BUILDING_BARRACKS_WOOD, 1, 100, 160);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_BARRACKS].slot, wooden);
    const int32_t camp = build(BUILDING_CAMPGROUND, 1, 110, 170);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_CAMPGROUND].slot, camp);
    // The campground's entry does not hold the corner: built at x 110, it is registered at x 113,
    // and the tile below is computed from the same shifted point.
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_CAMPGROUND].x, 113);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_CAMPGROUND].tile, tile_at(113, 170));

    // The check after a load keeps only entries whose building is still on
    // the map under that slot.
    g_world_map.building_id[at(yard2).tile] = static_cast<int16_t>(yard2);
    lords.validate_all_key_buildings();
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_GOODS_YARD].slot, yard2);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_BARRACKS].slot, 0) << "not on the map";
    g_world_map.building_id[at(yard2).tile] = 0;
}

// A cleared record has serial 0, so a counter that began at 0 would give the first building of a
// game the same value as an empty record. Starting at 1 keeps the two apart when the entries are
// validated.
TEST_F(StructureTest, SerialsStartAt1SoTheFirstKeyBuildingKeepsItsEntry) {
    EXPECT_EQ(g_serial_at_start, 1);
    // The counter is set to the value captured at program start, not to a literal, so the test
    // covers what a real first building gets.
    serial_counter = g_serial_at_start;
    const int32_t yard = build_live(BUILDING_GOODS_YARD, 1, 120, 150);
    EXPECT_EQ(at(yard).serial, 1);
    g_world_map.building_id[at(yard).tile] = static_cast<int16_t>(yard);
    lords.validate_all_key_buildings();
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_GOODS_YARD].slot, yard);
    g_world_map.building_id[at(yard).tile] = 0;
}

// Builds the same type for lord 2 and then for lord 1, the local lord. Only the second may ask for
// the game screen and move the build page on to the granary.
TEST_F(StructureTest, OnlyTheLocalLordsKeepSwitchesTheScreen) {
    g_screen_state.screen = SCREEN_GAME_INFO;
    publish_game_facts();
    build(BUILDING_KEEP_1, 2, 150, 150);
    // The requested screen is checked only after the notices are drained, so that anything the
    // creation has sent has reached the receiver. Without the drain, the check for 0 after the
    // other lord's keep would prove little.
    drain_game_notices();
    EXPECT_EQ(g_screen_state.requested_screen, 0) << "another lord's keep";
    build(BUILDING_KEEP_1, 1, 200, 150);
    drain_game_notices();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    EXPECT_EQ(g_game_facts.game_page, BUILD_PAGE_GRANARY_FIRST) << "the keep is placed, the granary next";
}

// The first half shows that an empty choice leaves the random table alone, the second that a real
// choice costs exactly one draw. An extra draw would shift every random value after it.
TEST_F(StructureTest, RandomPicksDrawOnlyWhenThereIsSomethingToPick) {
    const int32_t cursor = g_random_table.cursor_a;
    EXPECT_EQ(table.pick_random_structure_of_type(1, BUILDING_GRANARY), 0);
    EXPECT_EQ(table.pick_random_amenity(1), 0);
    EXPECT_EQ(g_random_table.cursor_a, cursor) << "no draw and no division by a count of 0";
    int32_t granaries[3];
    for (int32_t k = 0; k < 3; ++k) granaries[k] = build_live(BUILDING_GRANARY, 1, 120 + 5 * k, 150);
    build_live(BUILDING_GRANARY, 2, 140, 150);
    // The value is read after the four creations, which each move the table, and before the pick
    // that uses it. The divisor is 3, not 4, because the granary of lord 2 does not count.
    const int32_t n = g_random_table.value_a % 3;
    EXPECT_EQ(table.pick_random_structure_of_type(1, BUILDING_GRANARY), granaries[n]);
    EXPECT_EQ(g_random_table.cursor_a, (cursor + 1 + 4) % RANDOM_TABLE_SIZE) << "four creations and one pick";
}

// The amenities a pick draws from are the well, the maypole, the garden
// and the statue, shrine, bee hive, dancing bear and pond (27, 65, 66,
// 100-104); a lord whose only building is of another type has none.
TEST_F(StructureTest, TheAmenityPickDrawsFromItsTypesOnly) {
    struct Case {
        int32_t type;
        bool amenity;
    };
    // The refused types sit around the accepted ones: 26 and 28 beside 27, 64 beside 65, and 99
    // and 105 beside 100 to 104. Types 62 to 64 and 91 belong to the wider group of amenities and
    // punishments checked earlier, but must not be picked here.
    const Case cases[] = {{27, true},  {65, true},  {66, true},  {100, true}, {101, true}, {102, true},
                          {103, true}, {104, true}, {26, false}, {28, false}, {62, false}, {63, false},
                          {64, false}, {91, false}, {99, false}, {105, false}};
    for (const Case& c : cases) {
        // Without the reset, an amenity of lord 1 from an earlier case would still stand and could
        // be picked in a case that expects none.
        test::reset_simulation();
        const int32_t slot = build_live(c.type, 1, 130, 150);
        build_live(27, 2, 140, 150);  // another lord's well is never his
        EXPECT_EQ(table.pick_random_amenity(1), c.amenity ? slot : 0) << c.type;
    }
    // Every amenity of the lord is counted: with all eight, value a mod 8.
    test::reset_simulation();
    int32_t slots[8];
    const int32_t types[8] = {27, 65, 66, 100, 101, 102, 103, 104};
    // Built in this order into an empty table, so the picked number n counts through the amenities
    // in the order they were created.
    for (int32_t k = 0; k < 8; ++k) slots[k] = build_live(types[k], 1, 100 + 5 * k, 150);
    const int32_t n = g_random_table.value_a % 8;
    EXPECT_EQ(table.pick_random_amenity(1), slots[n]);
}

// The church (feature 0) and the cathedral (feature 1): in the military
// campaign from missions 15 and 17, in multiplayer from 24 and 25, in the
// economic campaign both from 36, in a custom scenario by its switches of
// build codes 96 and 97, in every other mode always; other features always.
TEST_F(StructureTest, TheChurchesComeWithTheirMissions) {
    struct Case {
        int32_t mode, mission, feature, unlocked;
    };
    // Most thresholds are tested from both sides, with the last locked mission and the first
    // unlocked one. The final row shows that feature 2 is open even at mission 1, where both
    // churches are still locked.
    const Case cases[] = {
        {GAME_MODE_MILITARY, 14, 0, 0},    {GAME_MODE_MILITARY, 15, 0, 1},    {GAME_MODE_MILITARY, 16, 1, 0},
        {GAME_MODE_MILITARY, 17, 1, 1},    {GAME_MODE_MULTIPLAYER, 23, 0, 0}, {GAME_MODE_MULTIPLAYER, 24, 0, 1},
        {GAME_MODE_MULTIPLAYER, 24, 1, 0}, {GAME_MODE_MULTIPLAYER, 25, 1, 1}, {GAME_MODE_ECONOMIC, 35, 0, 0},
        {GAME_MODE_ECONOMIC, 36, 0, 1},    {GAME_MODE_ECONOMIC, 35, 1, 0},    {GAME_MODE_ECONOMIC, 36, 1, 1},
        {GAME_MODE_TUTORIAL, 0, 0, 1},     {GAME_MODE_MAP_EDITOR, 0, 1, 1},   {GAME_MODE_MILITARY, 1, 2, 1},
    };
    for (const Case& c : cases) {
        g_game_facts.game_mode = c.mode;
        g_game_facts.mission = c.mission;
        EXPECT_EQ(table.feature_unlocked_for_mission(c.feature), c.unlocked)
            << "mode " << c.mode << " mission " << c.mission << " feature " << c.feature;
    }
    // The whole scenario is copied because the test overwrites two of its switches, and it is put
    // back at the end. The switches are set to opposite values, which proves that each feature
    // reads its own.
    const Scenario saved = g_scenario;
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    g_scenario.building_allowed[96] = 1;
    g_scenario.building_allowed[97] = 0;
    EXPECT_EQ(table.feature_unlocked_for_mission(0), 1);
    EXPECT_EQ(table.feature_unlocked_for_mission(1), 0);
    g_scenario = saved;
}

// A 2x2 oxen base starts its entrance search at ring cell 9 whatever its
// variant: on open ground the ring of side 2 (eight cells from (1, -1)
// clockwise) wraps there to its cell 1, (2, 0).
TEST_F(StructureTest, TheOxenBaseSearchesItsEntranceFromRingCellNine) {
    for (const int32_t variant : {0, 2, 15}) {
        test::reset_simulation();
        const int32_t slot = build(BUILDING_OXEN_BASE, 1, 150, 150, 2, variant);
        ASSERT_GT(slot, 0);
        // The record keeps the start as 9, unwrapped; the wrap to 9 - 8 = 1 happens only in the
        // walk round the ring, which gives the entrance at (150 + 2, 150 + 0).
        EXPECT_EQ(at(slot).entrance_search_start, 9) << variant;
        EXPECT_EQ(at(slot).entrance_x, 152) << variant;
        EXPECT_EQ(at(slot).entrance_y, 150) << variant;
    }
    // Another 2x2 building of variant 15 starts at (2 + 0) x 4 / 2 = 4: (0, 2).
    test::reset_simulation();
    const int32_t well = build(BUILDING_WELL, 1, 150, 150, 2, PLACEMENT_NO_VARIANT);
    // Counting clockwise from (1, -1) as cell 0, the ring goes (2, 0), (2, 1), (1, 2) and then (0,
    // 2) as cell 4, so the entrance is at (150 + 0, 150 + 2).
    EXPECT_EQ(at(well).entrance_x, 150);
    EXPECT_EQ(at(well).entrance_y, 152);
}

// Destruction throws a dust cloud over the footprint's centre and one more
// over every tile whose random value is a multiple of 5, that one starting
// (value / 16) mod 20 ticks later.
TEST_F(StructureTest, DestructionThrowsDustOverTheTilesWhoseRandomValueIsAMultipleOfFive) {
    // The clouds are found by scanning the whole missile table, so it has to be empty first.
    g_missile_table.missile_table_reset();
    const int32_t slot = build_live(BUILDING_HOUSE, 1, 150, 150);  // 3x3
    // Five of the nine values are multiples of 5 (0, 5, 15, 100 and 645); with the cloud over the
    // centre that makes six. The values 7, 16, 333 and 999 must add none.
    const int16_t values[9] = {0, 5, 7, 15, 16, 100, 333, 645, 999};
    std::vector<int16_t> saved;
    for (int32_t i = 0; i < 9; ++i) {
        // The nine values go over the 3 x 3 footprint row by row: i = 5 gives column 2, row 1. The
        // old values are saved because the map is shared with other tests.
        int16_t& v = g_world_map.tile_random[tile_at(150 + i % 3, 150 + i / 3)];
        saved.push_back(v);
        v = values[i];
    }
    table.show_structure_destruction(slot);
    std::vector<int32_t> delays;
    for (int32_t k = 1; k < MISSILE_SLOTS; ++k) {
        const Missile& m = g_missile_table.slots[k];
        if (m.state == 0 || m.kind != MISSILE_KIND_DUST_CLOUD) continue;
        // A cloud that is still waiting holds its delay as a negative number in this field, so the
        // sign is turned to get ticks. A cloud that starts at once gives 0.
        delays.push_back(-m.target_chimp);
    }
    // Sorting makes the comparison independent of the order in which the clouds took their slots.
    std::sort(delays.begin(), delays.end());
    // The centre's cloud at once; 0: 0, 5: 0, 15: 0, 100: 6, 645: 0 (40 mod
    // 20); a waiting cloud has already counted its spawn's first tick.
    EXPECT_EQ(delays, (std::vector<int32_t>{0, 0, 0, 0, 0, 6 - 1}));
    for (int32_t i = 0; i < 9; ++i) g_world_map.tile_random[tile_at(150 + i % 3, 150 + i / 3)] = saved[i];
    g_missile_table.missile_table_reset();
}

// The walk starts after the given slot, goes round once and may return to where it began. The last
// checks show how the different lookups treat a building that is being removed.
TEST_F(StructureTest, TheSlotWalksWrapAtTheHighWaterMark) {
    const int32_t a = build_live(BUILDING_GRANARY, 1, 120, 150);
    build_live(BUILDING_HOUSE, 1, 125, 150);
    const int32_t c = build_live(BUILDING_GRANARY, 1, 130, 150);
    EXPECT_EQ(table.next_structure_of_type(1, BUILDING_GRANARY, a), c);
    EXPECT_EQ(table.next_structure_of_type(1, BUILDING_GRANARY, c), a);
    EXPECT_EQ(table.next_structure_of_type(1, BUILDING_GRANARY, 999), a) << "from beyond the mark starts at 1";
    table.delete_structure(c);
    EXPECT_EQ(table.next_structure_of_type(1, BUILDING_GRANARY, a), a) << "the only match is the start";
    EXPECT_EQ(table.next_structure_of_type(2, BUILDING_GRANARY, a), 0);
    EXPECT_EQ(table.find_structure_of_player(1, BUILDING_GRANARY), a);
    // The state is set by hand to part two lookups: `find_structure_of_player_type` no longer
    // finds a building being removed, while `player_has_structure` still counts it.
    at(a).state = STRUCTURE_REMOVING;
    EXPECT_EQ(table.find_structure_of_player_type(1, BUILDING_GRANARY), 0);
    EXPECT_EQ(table.player_has_structure(1, BUILDING_GRANARY), 1);
}

// There are eight entries for nine posts, so the last post takes index 7 and the one that held it
// is deleted. The second half shows that a removal leaves a gap and that only the rebuild closes
// it.
TEST_F(StructureTest, ANinthSignpostReplacesTheEighthEntry) {
    int32_t posts[9];
    for (int32_t k = 0; k < 9; ++k) posts[k] = build_live(BUILDING_SIGNPOST, 1, 120 + 4 * k, 150);
    EXPECT_EQ(lords.game.entry_signposts[0], posts[0]);
    EXPECT_EQ(lords.game.entry_signposts[7], posts[8]);
    EXPECT_EQ(at(posts[7]).state, STRUCTURE_FREE) << "the eighth entry's building is deleted";
    table.mark_structure_removed(posts[3]);
    // The entry is emptied where it stands. The later ones keep their places until the rebuild, so
    // a reader must expect a 0 between valid entries.
    EXPECT_EQ(lords.game.entry_signposts[3], 0);
    lords.rebuild_entry_signposts();
    EXPECT_EQ(lords.game.entry_signposts[3], posts[4]) << "the entries close up in order";
    // After the rebuild the posts left are 0, 1, 2, 4, 5, 6 and 8, seven in all. Post 8 therefore
    // sits at index 6, and index 7 is empty.
    EXPECT_EQ(lords.game.entry_signposts[6], posts[8]);
    EXPECT_EQ(lords.game.entry_signposts[7], 0);
    EXPECT_EQ(lords.any_entry_signpost(), 1);
}

// Outside multiplayer lords 2 and 5 are on one side and lord 1 is against them. Lord 0 and a
// number beyond the lords, such as 12, are nobody's enemy, whichever side of the call they are on.
TEST_F(StructureTest, TeamsOutsideMultiplayerShareTheComputerLords) {
    lords.reset_teams();
    EXPECT_EQ(lords.lords_are_enemies(2, 5), 0);
    EXPECT_EQ(lords.lords_are_enemies(1, 2), 1);
    EXPECT_EQ(lords.lords_are_enemies(0, 2), 0);
    EXPECT_EQ(lords.lords_are_enemies(1, 0), 0);
    EXPECT_EQ(lords.lords_are_enemies(1, 12), 0);
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    // The teams are worked out when they are reset, so they are reset again after the mode
    // changes; in multiplayer lords 2 and 5 then count as enemies.
    lords.reset_teams();
    EXPECT_EQ(lords.lords_are_enemies(2, 5), 1);
}

// A transfer has to move three things together: the owner in each record, the new lord's key
// entries, and the old lord's entries, which must end up empty so that they do not point at
// buildings he no longer owns.
TEST_F(StructureTest, APossessionTransferMovesBuildingsAndKeyEntries) {
    const int32_t keep = build_live(BUILDING_KEEP_1, 2, 150, 150);
    lords.register_key_building(keep, 2, KEY_BUILDING_KEEP);
    const int32_t granary = build_live(BUILDING_GRANARY, 2, 160, 150);
    lords.transfer_lord_possessions(2, 1);
    EXPECT_EQ(at(keep).owner, 1);
    EXPECT_EQ(at(granary).owner, 1);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_KEEP].slot, keep);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_GRANARY].slot, granary);
    EXPECT_EQ(lords.lords[2].key_buildings[KEY_BUILDING_KEEP].slot, 0);
    EXPECT_EQ(lords.lords[2].key_buildings[KEY_BUILDING_GRANARY].slot, 0);
    // The keep was built for lord 2, so its being marked when lord 1's possessions are removed
    // confirms that it now counts as his.
    lords.remove_lord_possessions(1);
    EXPECT_EQ(at(keep).state, STRUCTURE_REMOVING);
}

// The answer has three values: 0 with no keep, -1 with a keep but no granary, and 1 when both
// stand. A caller must not read it as a plain yes or no, since -1 means the start is still
// waiting.
TEST_F(StructureTest, TheStartOfGameWaitsForKeepAndGranary) {
    EXPECT_EQ(lords.start_placement_state(1), 0);
    build(BUILDING_KEEP_1);
    EXPECT_EQ(lords.start_placement_state(1), -1);
    EXPECT_EQ(lords.start_placement_state(2), 0) << "another lord's answer is its own";
    build(BUILDING_GRANARY, 1, 200, 150);
    EXPECT_EQ(lords.start_placement_state(1), 1);
    EXPECT_EQ(lords.game.start_buildings_placed, 1);
}

}  // namespace
}  // namespace vk
