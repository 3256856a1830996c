// A whole siege by a computer lord, run by the game's own tick: a walled
// keep with a gatehouse, four towers and defenders on a flat map, and an
// invasion that arrives at the map's one entry signpost. The planner takes
// its force through its states to a result (the lord of the castle slain,
// or the force in retreat) with nobody of the force stuck on the way, and
// two runs from one seed keep one synchronised state. Beside it, small
// fixtures for what the run showed: the staging points of the force's own
// entry, engineers whose engine site is gone, the siege warning's count of
// re-assignments and the shield that keeps in front of its engine.
#include "../buildings/buildings_fixture.h"

#include "buildings/building_types.h"
#include "buildings/footprints.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "buildings/wall_lines.h"
#include "military/siege_ai.h"
#include "military/siege_tasks.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "military/troop_waves.h"
#include "missions/scenario_runtime.h"
#include "net/game_facts.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missile_kinds.h"
#include "people/missiles.h"
#include "people/person_types.h"
#include "platform/core/random_table.h"
#include "world/sector_map.h"
#include "world/tile_searcher.h"
#include "world/tile_flags.h"
#include "world/tile_searches.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace vk {
namespace {

constexpr int32_t ATTACKER = 3;  // the invader of the free-build panel's second lord
constexpr int32_t SIEGE_TICKS = 20000;
// A person of the force is stuck when he keeps his tile this long while he
// has somewhere to go. The planner re-assigns a force's groups once per
// assault interval (300 to 400 ticks by owner, 400 in the sustain state), a
// walker whose step is refused waits 40 steps and plans again, and a
// group's start delay in a force of a dozen groups stays below 400: two
// full re-assignment intervals is more than any of these leaves a walker
// standing.
constexpr int32_t STUCK_TICKS = 800;

int32_t place(int32_t code, int32_t x, int32_t y) {
    g_world_map.placement_reason = 0;
    if (place_building(1, x, y, code, footprint_side_of_code(code), PLACEMENT_NO_VARIANT) != 0) return 0;
    return g_world_map.last_placed;
}

// The castle of lord 1 on the flat map: the keep at (200, 200) with its
// campground, a gatehouse in the west wall, a stone wall square from 182 to
// 223 with a tower at each corner; the map's entry signpost lies 60 tiles
// west of the gate. Six archers stand behind the west wall, six spearmen by
// the keep.
enum class Castle { WALLED, ISLAND };

// A ring of water three tiles wide around the castle square: no wall, gate
// or moat to strike, and no way in.
void paint_water_ring() {
    for (int32_t y = 174; y <= 231; ++y)
        for (int32_t x = 174; x <= 231; ++x) {
            const bool ring = x < 177 || x > 228 || y < 177 || y > 228;
            if (ring) g_world_map.brush_paint_land(0, test::tile(x, y), y, 1, TILE_WATER, 0);
        }
}

void build_castle(uint32_t seed, Castle castle = Castle::WALLED) {
    // The new game's reset draws the tiles' random values from the table.
    g_random_table.seed = seed;
    g_random_table.fill_random_table();
    test::reset_simulation();
    g_random_table.seed = seed;
    g_random_table.fill_random_table();
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    scenario_type = 1;  // an invasion map: the local lord defends
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g_net_session.slot_dpid[k] = -1;
    g_net_session.slot_dpid[1] = 1;
    g_net_session.local_slot = 1;
    publish_game_facts();
    g_game_facts.game_in_progress = 1;
    g_game_facts.game_view_shown = 1;
    LordsState& lords = g_lords_state;
    g_structure_table.debug_free_build = 1;
    ASSERT_NE(place(BUILD_CODE_KEEP_1, 200, 200), 0);
    if (castle == Castle::WALLED) {
        ASSERT_NE(place(BUILD_CODE_GATE_MAIN, 179, 200), 0);
        for (const auto& c : {std::array<int32_t, 2>{180, 180}, {222, 180}, {180, 222}, {222, 222}})
            ASSERT_NE(place(BUILD_CODE_TOWER_2, c[0], c[1]), 0);
        lords.lords[1].goods[GOOD_STONE] = 5000;
        build_wall_line(1, 184, 182, 221, 182, BUILD_CODE_WALL_STONE, 250);
        build_wall_line(1, 184, 223, 221, 223, BUILD_CODE_WALL_STONE, 250);
        build_wall_line(1, 223, 184, 223, 221, BUILD_CODE_WALL_STONE, 250);
        build_wall_line(1, 182, 184, 182, 199, BUILD_CODE_WALL_STONE, 250);
        build_wall_line(1, 182, 207, 182, 221, BUILD_CODE_WALL_STONE, 250);
    } else {
        paint_water_ring();
    }
    g_structure_table.debug_free_build = 0;
    ASSERT_NE(g_structure_table.create_structure(0, 120, 205, 8, BUILDING_SIGNPOST, 2, 0, 15), 0);
    // What a map load prepares: the entries, regions, sectors and points.
    lords.collect_signposts();
    lords.rebuild_entry_signposts();
    g_tile_searcher.relabel_regions(RELABEL_NOW);
    g_tile_searcher.update_region_links();
    lords.prepare_entry_floods();
    for (int32_t row = 0; row < 40; ++row) recount_sector_row(row);
    derive_sector_marks();
    derive_sector_marks_second();
    compute_force_points();
    lords.lords[1].siege_countdown = -1000;
    for (int32_t i = 0; i < 6; ++i)
        g_chimp_manager.spawn_chimp(1, 1, (186 + i % 2) * 8, (190 + 4 * i) * 8, 8, PERSON_ARCHER);
    for (int32_t i = 0; i < 6; ++i)
        g_chimp_manager.spawn_chimp(1, 1, (194 + i % 2) * 8, (198 + 2 * i) * 8, 8, PERSON_SPEARMAN);
    // The castle is closed: inside and outside are apart.
    ASSERT_NE(g_world_map.region_id[test::tile(200, 190)], g_world_map.region_id[test::tile(120, 205)]);
}

// The invasion: archers, spearmen, pikemen, macemen, laddermen, engineers
// and a catapult to build.
int32_t launch_force(int32_t owner) {
    int32_t troops[16] = {};
    troops[0] = 10, troops[2] = 10, troops[3] = 5, troops[4] = 10, troops[7] = 5, troops[8] = 4, troops[9] = 1;
    freebuild_launch_invasion(owner - 2, troops);
    return g_siege_ai.current_force;
}

// The task codes that send a group somewhere or against something.
bool moving_task(int32_t task) {
    switch (task) {
        case 3:
        case 5:
        case 7:
        case 1010:
        case 1012:
        case 1013:
        case 1014:
        case 1015:
        case 1016:
        case 1017:
        case 1019:
        case 1020:
        case 1021:
        case 1023:
        case 1025:
        case 1030:
        case 1040:
        case 1041:
        case 1042:
        case 1043:
        case 1044:
        case 1046: return true;
        default: return false;
    }
}

// Whether the person still has somewhere to go: a route not walked to its
// end, or a building he is bound for that still stands.
bool has_goal(const Chimp& c) {
    if (c.walk_state == 2) return true;
    return c.target_building > 0 && g_structure_table.used(c.target_building) != nullptr;
}

struct SiegeRun {
    int32_t result_tick = -1;   // the first tick with a result
    int32_t assault_tick = -1;  // the first tick after which the force assaults
    bool castle_fell = false;   // the lord of the castle was slain
    bool retreated = false;     // the force went home
    int32_t stuck = 0;          // persons stuck on the way
    int32_t stuck_person = 0, stuck_task = 0;
    int32_t engine_groups = 0;   // groups of built engines seen
    int32_t states_seen = 0;     // bit per force state
    uint32_t checksum = 0;       // of the synchronised state at the result
    std::vector<uint32_t> sums;  // and every 1,000 ticks before it
    std::set<int32_t> tasks;     // the task codes the force's groups held
    int32_t stones = 0;          // catapult stones in the air, summed over the ticks
    int32_t defenders = 0;       // lord 1's troops alive at the result (12 at the start)
    int32_t walls_struck = 0;    // wall tiles damaged or brought down by the result
};

SiegeRun run_siege(uint32_t seed, Castle castle = Castle::WALLED, int32_t owner = ATTACKER) {
    SiegeRun r;
    build_castle(seed, castle);
    if (testing::Test::HasFatalFailure()) return r;
    const int32_t force = launch_force(owner);
    std::vector<int32_t> last_tile(CHIMP_SLOTS, -1), since(CHIMP_SLOTS, 0);
    for (int32_t tick = 1; tick <= SIEGE_TICKS; ++tick) {
        run_game_tick();
        const SiegeAi& s = g_siege_ai;
        r.states_seen |= 1 << s.force_state[force];
        if (r.assault_tick < 0 && s.force_state[force] == FORCE_ASSAULT) r.assault_tick = tick;
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
            const Tribe* t = g_tribe_table.active(g);
            if (t == nullptr || t->force != force) continue;
            if (t->group_type == 22) r.engine_groups = 1;
            r.tasks.insert(t->task);
        }
        for (int32_t m = 1; m < MISSILE_SLOTS; ++m) {
            const Missile& shot = g_missile_table.slots[m];
            if (shot.state != MISSILE_FREE && shot.kind == MISSILE_KIND_CATAPULT_STONE) ++r.stones;
        }
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p) {
            const Chimp& c = g_chimp_manager.slots[p];
            if (c.status != CHIMP_ACTIVE || c.dying != 0 || c.player != owner) {
                last_tile[p] = -1;
                continue;
            }
            if (c.tile != last_tile[p]) {
                last_tile[p] = c.tile;
                since[p] = tick;
                continue;
            }
            // Only the time spent with somewhere to go counts.
            const Tribe* t = g_tribe_table.active(c.tribe);
            if (t == nullptr || !moving_task(t->task) || !has_goal(c)) {
                since[p] = tick;
                continue;
            }
            if (tick - since[p] < STUCK_TICKS) continue;
            if (r.stuck++ == 0) r.stuck_person = p, r.stuck_task = t->task;
            since[p] = tick;  // counted once per stretch
        }
        if (tick % 1000 == 0) r.sums.push_back(sync_state_checksum());
        r.castle_fell = g_lords_state.lords[1].defeated_by != 0;
        r.retreated = s.force_state[force] == FORCE_RETREAT;
        if (r.castle_fell || r.retreated) {
            r.result_tick = tick;
            break;
        }
    }
    r.checksum = sync_state_checksum();
    for (int32_t p = 1; p < CHIMP_SLOTS; ++p) {
        const Chimp& c = g_chimp_manager.slots[p];
        if (c.status == CHIMP_ACTIVE && c.dying == 0 && c.player == 1 &&
            (c.type == PERSON_ARCHER || c.type == PERSON_SPEARMAN))
            ++r.defenders;
    }
    // The wall square of the castle: a tile hit keeps its damage, a tile
    // brought down is a wall no more.
    for (int32_t i = 184; i <= 221; ++i)
        for (const auto& [x, y] : {std::pair{i, 182}, std::pair{i, 223}, std::pair{223, i}, std::pair{182, i}}) {
            if (x == 182 && y >= 200 && y <= 206) continue;  // the gatehouse
            const int32_t t = test::tile(x, y);
            if (g_world_map.wall_damage[t] != 0 || (g_world_map.tile_flags[t] & TILE_WALL) == 0) ++r.walls_struck;
        }
    return r;
}

class WholeSiegeTest : public ::testing::Test {
protected:
    void TearDown() override {
        tribe_table_clear();
        siege_ai_clear();
        g_net_session.slot_dpid[1] = -1;
        test::reset_simulation();
    }
};

TEST_F(WholeSiegeTest, AComputerLordsForceTakesTheWalledKeepWithNobodyStuckAndTwiceToOneState) {
    const SiegeRun first = run_siege(20261215u);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(first.result_tick, 0) << "no result within " << SIEGE_TICKS << " ticks";
    EXPECT_TRUE(first.castle_fell || first.retreated);
    EXPECT_EQ(first.stuck, 0) << "person " << first.stuck_person << " stuck on task " << first.stuck_task;
    // The force went through prepare, launch, approach and assault.
    for (const int32_t st : {FORCE_PREPARE, FORCE_LAUNCH, FORCE_APPROACH, FORCE_ASSAULT})
        EXPECT_NE(first.states_seen & (1 << st), 0) << "state " << st;
    EXPECT_EQ(first.engine_groups, 1) << "the engineers built the catapult";
    // What the force did on its way: the catapult shelled, stones struck
    // the walls, the archers took their points, troops went for the gate,
    // a wall or the lord's men, and the castle's men fell.
    EXPECT_GT(first.stones, 0);
    EXPECT_GT(first.walls_struck, 0);
    EXPECT_EQ(first.tasks.count(1020), 1u);
    EXPECT_TRUE(first.tasks.count(1010) + first.tasks.count(1012) + first.tasks.count(1014) > 0);
    EXPECT_EQ(first.tasks.count(1019), 1u) << "the defenders attacked";
    EXPECT_LT(first.defenders, 12);

    const SiegeRun second = run_siege(20261215u);
    EXPECT_EQ(second.result_tick, first.result_tick);
    EXPECT_EQ(second.castle_fell, first.castle_fell);
    EXPECT_EQ(second.checksum, first.checksum);
    EXPECT_EQ(second.sums, first.sums);
    std::printf("the siege ended at tick %d: %s; stones %d, defenders %d, walls %d, tasks", first.result_tick,
                first.castle_fell ? "the castle fell" : "the force retreated", first.stones, first.defenders,
                first.walls_struck);
    for (const int32_t t : first.tasks) std::printf(" %d", t);
    std::printf("\n");
}

TEST_F(WholeSiegeTest, EachOfTheFourEnemyLordsComesToAResultWithNobodyStuck) {
    // Owners 2 to 5: their own prepare, launch and approach waits, assault
    // intervals and archer-point extras.
    for (int32_t owner = 2; owner <= 5; ++owner) {
        SCOPED_TRACE(owner);
        const SiegeRun r = run_siege(99u, Castle::WALLED, owner);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(r.result_tick, 0);
        EXPECT_EQ(r.stuck, 0) << "person " << r.stuck_person << " stuck on task " << r.stuck_task;
        EXPECT_EQ(r.engine_groups, 1);
        EXPECT_NE(r.states_seen & (1 << FORCE_ASSAULT), 0);
        EXPECT_GT(r.stones, 0) << "the catapult shelled the castle";
        EXPECT_TRUE(r.tasks.count(1010) + r.tasks.count(1012) + r.tasks.count(1014) + r.tasks.count(1019) > 0)
            << "troops went for the walls, the gate or the men";
    }
}

// --- What the run showed, each on a small fixture ---

constexpr int32_t OWNER = 4;

class SiegeMendsTest : public test::SimulationTest {
protected:
    void SetUp() override {
        test::SimulationTest::SetUp();
        tribe_table_clear();
        siege_ai_clear();
        g_spaced_points = SpacedPointTables{};
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g_net_session.slot_dpid[k] = -1;
        g_net_session.slot_dpid[1] = 1;
        g_net_session.local_slot = 1;
        g_game_facts.game_mode = GAME_MODE_MILITARY;
        lord1.key_buildings[KEY_BUILDING_KEEP].slot = 1;
        lord1.siege_countdown = -1000;
    }
    void TearDown() override {
        tribe_table_clear();
        siege_ai_clear();
        g_spaced_points = SpacedPointTables{};
        test::SimulationTest::TearDown();
    }
    // A group of the planner's force being formed: n persons of the type at the tile.
    int32_t group_of(int32_t kind, int32_t type, int32_t n, int32_t x, int32_t y) {
        const int32_t g = spawn_troop_group(0, kind, x, y, OWNER, type, 0, n, 0);
        EXPECT_NE(g, 0);
        for (int32_t i = 0; i < n; ++i) g_chimp_manager.slots[group_member(g, i)].status = CHIMP_ACTIVE;
        return g;
    }
    Tribe& rec(int32_t g) { return g_tribe_table.records[g]; }
    const Chimp& first_member(int32_t g) { return g_chimp_manager.slots[group_member(g, 0)]; }
    // One tick of the planner and the groups.
    void tick() {
        siege_ai_tick();
        validate_groups();
        tribe_table_tick();
    }
};

TEST_F(SiegeMendsTest, GroupsGoToTheStagingPointsOfTheirForcesOwnEntry) {
    // Entry slot 0's staging points; slot 1's table holds another entry's.
    g_spaced_points.lord_points[0][0] = PointXY{150, 150};
    g_spaced_points.lord_points[0][1] = PointXY{160, 140};
    g_spaced_points.lord_points[1][0] = PointXY{250, 250};
    g_spaced_points.lord_points[1][1] = PointXY{250, 260};
    const int32_t force = siege_ai_new_force(OWNER, 1);  // entry slot 0
    ASSERT_EQ(g_siege_ai.force_entry_slot[force], 0);
    struct Case {
        int32_t spot;
        int32_t x, y;  // where the group goes
    };
    // A spot beyond the points the flood found takes the first point.
    for (const Case& k : {Case{1, 160, 140}, Case{0, 150, 150}, Case{7, 150, 150}}) {
        SCOPED_TRACE(k.spot);
        const int32_t g = group_of(TRIBE_KIND_SPEARMEN, PERSON_SPEARMAN, 3, 120, 120 + 5 * k.spot);
        rec(g).spot = static_cast<int16_t>(k.spot);
        rec(g).task = SIEGE_TASK_TO_STAGING;
        run_group_task(g);
        EXPECT_EQ(rec(g).task, 4);
        const Chimp& c = first_member(g);
        EXPECT_LE(std::abs(c.order_x - k.x) + std::abs(c.order_y - k.y), 6) << c.order_x << "," << c.order_y;
    }
}

TEST_F(SiegeMendsTest, EngineersWhoseSiteIsGoneGiveUpTheirTaskAndCanBeSelectedAgain) {
    const int32_t force = siege_ai_new_force(OWNER, 1);
    const int32_t g = group_of(TRIBE_KIND_ENGINEERS, PERSON_ENGINEER, 2, 140, 140);
    const int32_t site = build_live(BUILDING_SIEGE_SITE_CATAPULT, OWNER, 150, 150);
    ASSERT_NE(site, 0);
    for (int32_t n = 0; n < 2; ++n) g_chimp_manager.slots[group_member(g, n)].target_building = int16_t(site);
    rec(g).task = TRIBE_TASK_ENGINEERS_STANDING;
    rec(g).task_ticks = 0;
    g_siege_ai.wave = 5;
    select_groups_for_task(force, 10, 10000, 1010);
    EXPECT_EQ(g_siege_ai.assign_length, 0) << "building an engine: never selected";
    // While the site stands they keep at it, checked every 30 ticks.
    for (int32_t i = 0; i < 90; ++i) run_group_task(g);
    EXPECT_EQ(rec(g).task, TRIBE_TASK_ENGINEERS_STANDING);
    // The site is gone (burnt, or never placed): at the next check they wait.
    g_structure_table.delete_structure(site);
    for (int32_t i = 0; i < 29; ++i) run_group_task(g);
    EXPECT_EQ(rec(g).task, TRIBE_TASK_ENGINEERS_STANDING) << "not before the check";
    run_group_task(g);
    EXPECT_EQ(rec(g).task, SIEGE_TASK_WAIT);
    select_groups_for_task(force, 10, 10000, 1010);
    EXPECT_EQ(g_siege_ai.assign_length, 1);
}

TEST_F(SiegeMendsTest, EachSustainCycleCountsAReassignmentForTheWallsWarning) {
    // The way from the force's entry to the lord's campground is open.
    EntryPoint& entry = lords.game.entry_points[0];
    entry.x = 120, entry.y = 120, entry.tile = test::tile(120, 120);
    KeyBuilding& camp = lord1.key_buildings[KEY_BUILDING_CAMPGROUND];
    camp.x = 160, camp.y = 160;
    const int32_t force = siege_ai_new_force(OWNER, 1);
    group_of(TRIBE_KIND_MACEMEN, PERSON_MACEMAN, 4, 130, 130);
    tick();  // the groups are counted for their force
    g_siege_ai.wall_hits = 3;
    g_siege_ai.force_state[force] = FORCE_SUSTAIN;
    g_siege_ai.force_timer[force] = 0;
    // A sustain cycle every 400 ticks.
    for (int32_t i = 0; i < 399; ++i) tick();
    ASSERT_EQ(g_siege_ai.force_state[force], FORCE_SUSTAIN);
    EXPECT_EQ(g_siege_ai.force_replans, 0);
    tick();
    EXPECT_EQ(g_siege_ai.force_replans, 1) << "the first re-assignment: the warning may sound";
    g_siege_ai.force_replans = 2;  // as the warning leaves it
    for (int32_t i = 0; i < 400; ++i) tick();
    EXPECT_EQ(g_siege_ai.force_replans, 3) << "it sounds once";
    // A new force starts the count again.
    siege_ai_new_force(OWNER, 1);
    EXPECT_EQ(g_siege_ai.force_replans, 0);
    EXPECT_EQ(g_siege_ai.wall_hits, 0);
}

TEST_F(SiegeMendsTest, TheShieldStepsInFrontOfItsEngineTowardTheCastleAndFacesIt) {
    // The castle lies east: its distance falls by one a tile eastward.
    for (int32_t y = 130; y <= 170; ++y)
        for (int32_t x = 130; x <= 170; ++x) g_world_map.castle_distance[test::tile(x, y)] = uint8_t(200 - x);
    siege_ai_new_force(OWNER, 1);
    const int32_t engine = group_of(22, PERSON_CATAPULT, 1, 150, 150);
    const int32_t shield = group_of(21, PERSON_PORTABLE_SHIELD, 1, 146, 153);
    g_chimp_manager.slots[group_member(shield, 0)].crew = 1;  // manned
    ASSERT_EQ(first_member(engine).tile_x, 150);
    rec(shield).task = 1041;
    rec(shield).linked_group = int16_t(engine);
    rec(shield).linked_serial = rec(engine).serial;
    rec(shield).start_delay = 20;
    rec(shield).task_ticks = 0;
    // Due after 20 ticks: two steps east of the engine (the radius), the
    // nearest of the best tiles.
    for (int32_t i = 0; i < 19; ++i) run_group_task(shield);
    EXPECT_EQ(first_member(shield).order_x, 0);
    run_group_task(shield);
    EXPECT_EQ(first_member(shield).order_x, 152);
    EXPECT_EQ(first_member(shield).order_y, 150);
    // Once standing there it turns to the castle (east: direction 2).
    const int32_t s = group_member(shield, 0);
    g_chimp_manager.stop_and_unlink_chimp(s);
    g_chimp_manager.place_chimp_at_tile(s, 152, 150, 8);
    g_chimp_manager.slots[s].facing = 6;  // west
    for (int32_t i = 0; i < 20; ++i) run_group_task(shield);
    EXPECT_EQ(first_member(shield).facing, 2);
    EXPECT_EQ(rec(shield).task, 1041);
    // Without its engine the shield waits.
    g_tribe_table.records[engine].serial += 1;
    run_group_task(shield);
    EXPECT_EQ(rec(shield).task, SIEGE_TASK_WAIT);
}

// Two invasions that overlap: the second force sets out while the first
// approaches the castle after its horn. Each force sounds its own attack
// and does the first call's work of its approach once: one catapult site
// each (each brings one catapult to build), and none built twice.
TEST_F(WholeSiegeTest, TwoOverlappingInvasionsEachSoundTheirAttackAndBuildTheirCatapultOnce) {
    build_castle(31u);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t first = launch_force(4);
    int32_t second = 0;
    // The catapult sites each force placed (slot and serial), seen tick by
    // tick while they stand.
    std::map<int32_t, std::set<std::pair<int32_t, int32_t>>> sites;
    auto note_sites = [&] {
        for (int32_t b = 1; b < STRUCTURE_SLOTS; ++b) {
            const Structure* s = g_structure_table.used(b);
            if (s != nullptr && s->type == BUILDING_SIEGE_SITE_CATAPULT) sites[s->link].insert({b, s->serial});
        }
    };
    int32_t tick = 1;
    for (; tick <= 6000; ++tick) {
        run_game_tick();
        note_sites();
        const SiegeAi& s = g_siege_ai;
        // The second invasion arrives once the first has placed its site
        // and still approaches.
        if (second == 0 && !sites[first].empty() && s.force_state[first] == FORCE_APPROACH) {
            second = launch_force(3);
            ASSERT_NE(second, first);
        }
        if (second != 0 && s.force_state[first] >= FORCE_ASSAULT && s.force_state[second] >= FORCE_ASSAULT) break;
    }
    ASSERT_NE(second, 0) << "the first force never approached with its site placed";
    ASSERT_LE(tick, 6000) << "the forces did not both reach the assault";
    EXPECT_EQ(sites[first].size(), 1u) << "the first force's catapult sites";
    EXPECT_EQ(sites[second].size(), 1u) << "the second force's catapult sites";
    EXPECT_EQ(g_siege_ai.force_horn[first], 1);
    EXPECT_EQ(g_siege_ai.force_horn[second], 1);
}

// A saved planner block of the time when one horn flag served every force
// loads with that flag given to the forces in approach: the one whose
// attack was sounded does not do its first call's work again. A block
// written since keeps each force's own horn.
TEST_F(SiegeMendsTest, AnOlderBlocksOneHornGoesToTheForcesInApproach) {
    struct Case {
        int32_t by_force, horn;
        int32_t horns[3];  // forces 2, 3, 4 after the load
    };
    const Case cases[] = {
        {0, 1, {1, 0, 0}},  // force 2 approaches, 3 launches, 4 prepares
        {0, 0, {0, 0, 0}},
        {1, 1, {0, 1, 0}},  // the force's own flags stay as they were saved
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.by_force * 10 + k.horn);
        SiegeAi& s = g_siege_ai;
        s.horns_by_force = k.by_force;
        s.horn = k.horn;
        s.force_state[2] = FORCE_APPROACH;
        s.force_state[3] = FORCE_LAUNCH;
        s.force_state[4] = FORCE_PREPARE;
        s.force_horn[2] = 0;
        s.force_horn[3] = k.by_force;  // an older block holds 0 here
        s.force_horn[4] = 0;
        siege_ai_loaded(150, 156);
        EXPECT_EQ(s.force_horn[2], k.horns[0]);
        EXPECT_EQ(s.force_horn[3], k.horns[1]);
        EXPECT_EQ(s.force_horn[4], k.horns[2]);
        EXPECT_EQ(s.horns_by_force, 1);
    }
    siege_ai_clear();
    EXPECT_EQ(g_siege_ai.horns_by_force, 1) << "a new game's block";
}

// The lord's campground flood spaces its places into the camp table (the
// sustain cycle's replan runs it), and the cycle sends the force's groups
// to the camp: each claims a place of its own, walks there and takes
// stance 2 as it nears it.
TEST_F(SiegeMendsTest, GroupsSentToTheCampClaimTheFloodsPlacesAndReachThem) {
    EntryPoint& entry = lords.game.entry_points[0];
    entry.x = 120, entry.y = 120, entry.tile = test::tile(120, 120);
    KeyBuilding& camp = lord1.key_buildings[KEY_BUILDING_CAMPGROUND];
    camp.x = 170, camp.y = 170, camp.tile = test::tile(170, 170);
    const int32_t force = siege_ai_new_force(OWNER, 1);
    const int32_t a = group_of(TRIBE_KIND_MACEMEN, PERSON_MACEMAN, 3, 130, 130);
    const int32_t b = group_of(TRIBE_KIND_SPEARMEN, PERSON_SPEARMAN, 3, 134, 130);
    tick();  // the groups are counted for their force
    // A place and a claim of an earlier flood.
    g_siege_ai.camp_slots[0] = CampSlot{300, 300, 77, 0};
    g_siege_ai.camp_slots[49] = CampSlot{310, 300, 0, 0};
    g_siege_ai.force_state[force] = FORCE_SUSTAIN;
    g_siege_ai.force_timer[force] = 399;
    tick();  // the sustain cycle
    ASSERT_EQ(rec(a).task, 7);
    ASSERT_EQ(rec(b).task, 7);
    const CampSlot* slots = g_siege_ai.camp_slots;
    // The flood starts at the campground's point: the first place. The
    // others lie within the flood's 10,000 tiles (fewer than 71 steps of
    // four directions), none claimed yet.
    EXPECT_EQ(slots[0].x, 170);
    EXPECT_EQ(slots[0].y, 170);
    int32_t places = 0;
    for (int32_t i = 0; i < SIEGE_CAMP_SLOTS; ++i) {
        if (slots[i].x == 0 && slots[i].y == 0) continue;
        ++places;
        EXPECT_EQ(slots[i].group, 0) << i;
        EXPECT_LE(std::abs(slots[i].x - 170) + std::abs(slots[i].y - 170), 71) << i;
    }
    EXPECT_GT(places, 5);
    EXPECT_FALSE(slots[49].x == 310 && slots[49].y == 300) << "no place of the flood before";
    // Each place keeps the hundred tiles nearest to it (all those within 4
    // steps) from being a place: no two lie closer than 5.
    for (int32_t i = 0; i < places; ++i)
        for (int32_t j = i + 1; j < places; ++j)
            EXPECT_GE(std::max(std::abs(slots[i].x - slots[j].x), std::abs(slots[i].y - slots[j].y)), 5)
                << i << " " << j;
    // Due after 5 and 10 ticks; then on their way until the leaders stand
    // at their places.
    auto leader_at = [&](int32_t g, const CampSlot& c) {
        const Chimp& l = g_chimp_manager.slots[rec(g).leader];
        return std::abs(l.tile_x - c.x) <= 2 && std::abs(l.tile_y - c.y) <= 2;
    };
    int32_t t = 0;
    for (; t < 2000; ++t) {
        update_all_chimps();
        tick();
        if (rec(a).task == 8 && rec(b).task == 8 && leader_at(a, slots[0]) && leader_at(b, slots[1])) break;
    }
    ASSERT_LT(t, 2000) << "the groups did not reach their places: " << rec(a).task << " " << rec(b).task;
    EXPECT_EQ(slots[0].group, a);
    EXPECT_EQ(slots[1].group, b);
    EXPECT_EQ(rec(a).stance, 2);
    EXPECT_EQ(rec(b).stance, 2);
}

// A group sent to the camp claims the first free place among the first 49
// slots; with those claimed it goes to the last slot's place unclaimed;
// when the flood found fewer places than the table holds, to the last place
// it found.
TEST_F(SiegeMendsTest, AGroupBeyondTheClaimsGoesToTheLastPlace) {
    struct Case {
        int32_t places;   // slots 0.. with a place, 5 tiles apart
        int32_t claimed;  // of them the first ones claimed
        int32_t slot;     // the place the group goes to
        bool claims;      // and claims
    };
    const Case cases[] = {
        {50, 48, 48, true},   // the 49th slot is the last that is claimed
        {50, 49, 49, false},  // the 50th is never claimed
        {6, 6, 5, false},     // the last place found
        {1, 1, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.places * 100 + k.claimed);
        siege_ai_clear();
        siege_ai_new_force(OWNER, 1);
        for (int32_t i = 0; i < k.places; ++i)
            g_siege_ai.camp_slots[i] = CampSlot{200, 100 + 5 * i, i < k.claimed ? 400 + i : 0, 0};
        const int32_t g = group_of(TRIBE_KIND_MACEMEN, PERSON_MACEMAN, 2, 150, 150);
        rec(g).task = 7;
        rec(g).start_delay = 0;
        rec(g).task_ticks = 0;
        run_group_task(g);
        EXPECT_EQ(rec(g).task, 8);
        const Chimp& c = first_member(g);
        EXPECT_LE(std::abs(c.order_x - 200) + std::abs(c.order_y - (100 + 5 * k.slot)), 2)
            << c.order_x << "," << c.order_y;
        for (int32_t i = 0; i < SIEGE_CAMP_SLOTS; ++i)
            EXPECT_EQ(g_siege_ai.camp_slots[i].group == g, k.claims && i == k.slot) << i;
    }
}

TEST_F(WholeSiegeTest, AForceBeforeACastleOutOfReachGoesHomeAfterThreeEmptyAssaultCycles) {
    const SiegeRun r = run_siege(7u, Castle::ISLAND);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(r.assault_tick, 0);
    ASSERT_GT(r.result_tick, 0) << "the force waits before the water for ever";
    EXPECT_TRUE(r.retreated);
    EXPECT_FALSE(r.castle_fell);
    EXPECT_EQ(r.stuck, 0);
    // The assault's first cycle runs at the next tick (its timer starts
    // full), the next two at owner 3's interval of 400: the third empty one
    // sends the force home.
    EXPECT_EQ(r.result_tick - r.assault_tick, 1 + 2 * 400);
    // The survivors leave: every group of the force is on its way home.
    const int32_t force = g_siege_ai.current_force;
    for (int32_t i = 0; i < 300; ++i) run_game_tick();
    int32_t groups = 0;
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        const Tribe* t = g_tribe_table.active(g);
        if (t == nullptr || t->owner != ATTACKER) continue;
        ++groups;
        EXPECT_EQ(t->task, SIEGE_TASK_HOME) << "group " << g;
    }
    EXPECT_GT(groups, 5);
    EXPECT_EQ(g_siege_ai.force_state[force], FORCE_RETREAT);
}

}  // namespace
}  // namespace vk
