// The troops under orders: a troop marching under its group's move mode may
// take on an enemy met on the way; the maceman runs to an order unless his
// nearest enemy is farther than 160; leaving a wall every type keeps the
// gait of its walk to an order and is set down at the step-off tile's
// ground height; an enemy spearman filling the local lord's moat is
// announced at most once in 180 seconds; the ladderman's anchor stands
// higher while he carries his ladder; the shooters keep the tick they first
// counted as troops, and an archer aiming at a pitch ditch turns to it.
#include "people/combat_fixture.h"

#include "buildings/game_tick.h"
#include "military/siege_targets.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/net_session.h"
#include "people/missile_kinds.h"
#include "people/chimp_update.h"
#include "people/troops/engineer.h"
#include "people/troops/foot_troops.h"
#include "people/troops/ladderman.h"
#include "people/troops/shooters.h"
#include "platform/sound/sound_director.h"
#include "platform/sprites/sprite_store.h"
#include "support/scripted_host.h"
#include "world/moat_tiles.h"
#include "world/pitch_ditches.h"
#include "world/tile_flags.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace vk {
namespace {

using test::tile;

using Behave = void (*)();

Behave behaviour_of(int32_t type) {
    switch (type) {
        case PERSON_SPEARMAN: return behave_spearman;
        case PERSON_PIKEMAN: return behave_pikeman;
        case PERSON_MACEMAN: return behave_maceman;
        case PERSON_MONK: return behave_monk;
        case PERSON_ARCHER: return behave_archer;
        case PERSON_CROSSBOWMAN: return behave_crossbowman;
        case PERSON_LADDERMAN: return behave_ladderman;
        case PERSON_ENGINEER: return behave_engineer;
        default: return nullptr;
    }
}

class TroopOrders : public test::CombatWorld {
protected:
    void SetUp() override {
        CombatWorld::SetUp();
        held_local_ = g_net_session.local_slot;
        held_networked_ = g_net_session.networked;
        held_tick_ = g_game_tick.tick_counter;
        g_net_session.local_slot = 1;
        g_net_session.networked = 0;
    }
    void TearDown() override {
        g_net_session.local_slot = held_local_;
        g_net_session.networked = held_networked_;
        g_game_tick.tick_counter = held_tick_;
        CombatWorld::TearDown();
    }
    // A troop of the lord standing at (x, y), faded in, no enemy near.
    static int32_t troop(int32_t type, int32_t x, int32_t y, int32_t player = 1) {
        const int32_t p = spawn_at(type, x, y, player);
        at(p).status = CHIMP_ACTIVE;
        at(p).enemyD = 10000;
        return p;
    }
    // One run of the person's behaviour, as the person update makes it.
    static void behave(int32_t p) {
        current_chimp = p;
        behaviour_of(at(p).type)();
    }
    // A group of lord 1 holding the troop, with a move mode.
    static int32_t group_with(int32_t p, int16_t move_mode) {
        const int32_t g = create_group(1, 0);
        if (g == 0) return 0;
        add_group_member(p, g);
        g_tribe_table.active(g)->move_mode = move_mode;
        return g;
    }

private:
    int32_t held_local_ = 0;
    int32_t held_networked_ = 0;
    int32_t held_tick_ = 0;
};

TEST_F(TroopOrders, MarchingUnderAMoveModeATroopMayTakeOnAnEnemyMetOnTheWay) {
    struct Case {
        int32_t type;
        bool grouped;
        int16_t move_mode;
        int16_t sa;
    };
    const Case cases[] = {
        {PERSON_SPEARMAN, true, 1, 1}, {PERSON_PIKEMAN, true, 1, 1},  {PERSON_MACEMAN, true, -1, 1},
        {PERSON_MONK, true, 2, 1},     {PERSON_SPEARMAN, true, 0, 0}, {PERSON_MACEMAN, true, 0, 0},
        {PERSON_PIKEMAN, false, 0, 0},
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(k.type, 150, 150);
        if (k.grouped) {
            ASSERT_GT(group_with(p, k.move_mode), 0);
        }
        ASSERT_NE(g_chimp_manager.walk_to_tile(p, 150, 190, ROUTE_NEW_SEARCH), 0);
        at(p).ai_status = AI_WALK_TO_ORDER;
        at(p).sa = 0;
        behave(p);
        EXPECT_EQ(at(p).sa, k.sa) << k.type << " move mode " << k.move_mode;
        EXPECT_EQ(at(p).ai_status, AI_WALK_TO_ORDER) << k.type;
    }
}

// The maceman in a single-player game walks to an order while he hunts
// nobody and his nearest enemy is farther than 160; otherwise he runs.
TEST_F(TroopOrders, TheMacemanRunsToAnOrderUnlessHisNearestEnemyIsFartherThan160) {
    struct Case {
        int16_t enemy_d;
        int16_t hunt_target;
        int32_t networked;
        int32_t speed_bonus, base_frame;
    };
    const Case cases[] = {
        {159, 0, 0, 1, 129}, {160, 0, 0, 1, 129}, {161, 0, 0, 0, 1},
        {2000, 0, 0, 0, 1},  {161, 7, 0, 1, 129}, {161, 0, 1, 1, 129},
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        g_net_session.networked = k.networked;
        const int32_t p = troop(PERSON_MACEMAN, 150, 150);
        ASSERT_NE(g_chimp_manager.walk_to_tile(p, 150, 190, ROUTE_NEW_SEARCH), 0);
        Chimp& c = at(p);
        c.ai_status = AI_WALK_TO_ORDER;
        c.enemyD = k.enemy_d;
        c.hunt_target = k.hunt_target;
        behave(p);
        EXPECT_EQ(c.speed_bonus, k.speed_bonus) << "enemy at " << k.enemy_d << " hunting " << k.hunt_target;
        EXPECT_EQ(c.base_frame, k.base_frame) << "enemy at " << k.enemy_d << " hunting " << k.hunt_target;
    }
    g_net_session.networked = 0;
}

// Leaving a wall by its step-off tile: each type walks at the gait of its
// walk to an order (the spearman runs after a quarry, the engineer never
// runs and carries his pot at a step every second tick, the ladderman
// strides unless he keeps his group's pace); at the walk's end he is set on
// the step-off tile at its ground height and walks on to the order.
TEST_F(TroopOrders, LeavingAWallEachTypeKeepsItsGaitAndStepsDownAtTheGroundHeight) {
    struct Case {
        const char* what;
        int32_t type;
        int16_t hunt_target, carried, group_paced, march_delay;
        int32_t speed_bonus, base_frame, layout, step_delay;  // step delay -1: not checked
    };
    const Case cases[] = {
        {"spearman hunting", PERSON_SPEARMAN, 7, 0, 0, 0, 1, 129, 16, -1},
        {"spearman", PERSON_SPEARMAN, 0, 0, 0, 0, 0, 1, 16, -1},
        {"spearman held back", PERSON_SPEARMAN, 7, 0, 0, 71, -1, 1, 0, -1},
        {"pikeman hunting", PERSON_PIKEMAN, 7, 0, 0, 0, 0, 1, 16, -1},
        {"engineer with a pot, hunting", PERSON_ENGINEER, 7, 1, 0, 0, 0, 501, 16, 2},
        {"engineer empty-handed", PERSON_ENGINEER, 0, 0, 0, 0, 0, 1, 16, 1},
        {"ladderman", PERSON_LADDERMAN, 0, 0, 0, 0, 1, 1, 16, -1},
        {"ladderman at the group's pace", PERSON_LADDERMAN, 0, 0, 1, 0, 0, 1, 16, -1},
        {"ladderman held back", PERSON_LADDERMAN, 0, 0, 0, 80, -1, 1, 0, -1},
    };
    WorldMap& m = g_world_map;
    const int32_t step_off = tile(150, 160);
    m.height[step_off] = static_cast<uint8_t>(m.base_height[step_off] + 3);
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(k.type, 150, 150);
        ASSERT_NE(g_chimp_manager.walk_to_tile(p, 150, 158, ROUTE_NEW_SEARCH), 0);
        Chimp& c = at(p);
        c.ai_status = AI_LEAVE_LINK;
        c.step_off_tile() = step_off;
        c.order_x = 150;
        c.order_y = 180;
        c.hunt_target = k.hunt_target;
        c.carried = k.carried;
        c.group_paced = static_cast<int8_t>(k.group_paced);
        c.march_delay = k.march_delay;
        behave(p);
        EXPECT_EQ(c.speed_bonus, k.speed_bonus) << k.what;
        EXPECT_EQ(c.base_frame, k.base_frame) << k.what;
        EXPECT_EQ(c.frame_layout, k.layout) << k.what;
        if (k.step_delay >= 0) {
            EXPECT_EQ(c.base_step_delay, k.step_delay) << k.what;
        }
        // The walk's end: set down on the step-off tile, on to the order.
        g_chimp_manager.clear_chimp_path(p);
        c.walk_state = WALK_STANDING;
        c.march_delay = 0;
        behave(p);
        EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER) << k.what;
        EXPECT_EQ(c.tile, step_off) << k.what;
        EXPECT_EQ(c.z, m.height[step_off]) << k.what;
        EXPECT_EQ(c.fade_curve, 1) << k.what;
        EXPECT_EQ(c.fade_curve_pos, 0) << k.what;
    }
}

// Only an enemy spearman's fill of the local lord's moat is announced, and
// at most once in 180,000 ms of the wall clock.
TEST_F(TroopOrders, AnEnemySpearmanFillingTheLocalMoatIsAnnouncedAtMostOnceIn180Seconds) {
    test::ScriptedHost scripted;
    Host* before = vk::host();
    set_host(&scripted);
    scripted.clock_ms = 0x40000000u;
    WorldMap& m = g_world_map;
    int32_t x = 150;
    // A tile of the lord's moat, dug out, and a troop filling it from the
    // tile beside it: the line he gets when the tile is ground again.
    auto fill = [&](int32_t type, int32_t filler_lord, int32_t moat_lord) {
        x += 4;
        const int32_t entry = add_moat_tile(m, moat_lord, x, 150, 0);
        if (entry <= 0) return std::string("no moat entry");
        for (int32_t k = 0; k < 20 && dig_moat_step(m, entry) == 0; ++k) {}
        if ((m.tile_flags[tile(x, 150)] & TILE_MOAT) == 0) return std::string("not dug");
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(type, x - 1, 150, filler_lord);
        Chimp& c = at(p);
        c.moat_x() = static_cast<int16_t>(x);
        c.moat_y = 150;
        c.moat_entry = entry;
        c.ai_status = AI_FILL_MOAT;
        g_sound_director.last_speech_name[0] = '\0';
        for (int32_t t = 0; t < 5000 && (m.tile_flags[tile(x, 150)] & TILE_MOAT) != 0; ++t) ticks(1);
        if ((m.tile_flags[tile(x, 150)] & TILE_MOAT) != 0) return std::string("not filled");
        return std::string(g_sound_director.last_speech_name);
    };
    EXPECT_EQ(fill(PERSON_PIKEMAN, 2, 1), "") << "only the spearman warns";
    EXPECT_EQ(fill(PERSON_SPEARMAN, 2, 3), "") << "not the local lord's moat";
    EXPECT_EQ(fill(PERSON_SPEARMAN, 2, 1), "General_Warning11.wav");
    scripted.clock_ms += 180000;
    EXPECT_EQ(fill(PERSON_SPEARMAN, 2, 1), "") << "within 180 s of the last";
    scripted.clock_ms += 1;
    EXPECT_EQ(fill(PERSON_SPEARMAN, 2, 1), "General_Warning11.wav");
    set_host(before);
}

// The ladder he carries raises his anchor: by 16 while he stands, by 32
// while he walks; his collection's own while he holds it up, fades or dies.
TEST_F(TroopOrders, TheLaddermansAnchorStandsHigherWhileHeCarriesHisLadder) {
    struct Case {
        int16_t state;
        int32_t raised;
    };
    const Case cases[] = {
        {0, 16},
        {1, 16},
        {2, 16},
        {AI_WALK_TO_ORDER, 32},
        {AI_WALK_TO_WALL, 32},
        {AI_GO_TO_SPOT, 32},
        {AI_LEAVE_LINK, 32},
        {AI_LADDERMAN_HOLDING, 0},
        {AI_FADE, 0},
        {AI_FADE_OUT, 0},
        {AI_DEATH_FIRST, 0},
        {AI_DEATH_FALL, 0},
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(PERSON_LADDERMAN, 150, 150);
        Chimp& c = at(p);
        ASSERT_GT(c.sprite_set, 0);
        const int32_t own = g_sprite_store.collections[c.sprite_set].anchor_y;
        c.anchor_y = static_cast<int16_t>(own + 100);  // what a last tick left
        c.ai_status = k.state;
        behave(p);
        EXPECT_EQ(c.anchor_y, own + k.raised) << "state " << k.state;
    }
}

// The archer, the crossbowman and the ladderman keep the low 16 bits of the
// game tick on which they first counted as troops (1 on a tick whose low
// bits are 0); the foot troops show 1.
TEST_F(TroopOrders, TheShootersAndTheLaddermanKeepTheTickTheyFirstCountedAsTroops) {
    struct Case {
        int32_t type;
        int32_t tick;
        int16_t first, later;
    };
    const Case cases[] = {
        {PERSON_ARCHER, 1234, 1234, 1234},    {PERSON_CROSSBOWMAN, 1234, 1234, 1234},
        {PERSON_LADDERMAN, 1234, 1234, 1234}, {PERSON_LADDERMAN, 70000, 4464, 4464},  // 70,000 - 65,536
        {PERSON_LADDERMAN, 3 * 65536, 1, 1},  {PERSON_SPEARMAN, 1234, 1, 1},
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(k.type, 150, 150);
        at(p).military = 0;
        g_game_tick.tick_counter = k.tick;
        behave(p);
        EXPECT_EQ(at(p).military, k.first) << k.type << " at " << k.tick;
        g_game_tick.tick_counter = k.tick + 66;
        behave(p);
        EXPECT_EQ(at(p).military, k.later) << k.type << " at " << k.tick;
    }
}

// An engineer holding a pot looks for a target every eighth tick, and only
// while his group has a stance: without one he neither looks nor counts
// toward his next look, so a stance given later waits its full eight ticks.
TEST_F(TroopOrders, AnEngineerHoldingOilLooksEveryEighthTickOnlyWhileHisGroupHasAStance) {
    // A player's lord: no planner gives his engineer a group of its own.
    struct Restore {
        int32_t id;
        ~Restore() { g_net_session.slot_dpid[1] = id; }
    } restore{g_net_session.slot_dpid[1]};
    g_net_session.slot_dpid[1] = 1;
    const int32_t e = troop(PERSON_ENGINEER, 150, 150);
    const int32_t enemy = troop(PERSON_LADDERMAN, 152, 150, 2);
    at(enemy).ai_status = AI_STAND;
    Chimp& c = at(e);
    c.ai_status = ENGINEER_HOLDING_OIL;
    c.carried = 1;
    c.state_ticks = 0;
    c.target_type = 0;
    // No group, then a group without a stance: 40 ticks of nothing.
    ticks(20);
    EXPECT_EQ(c.state_ticks, 0);
    const int32_t g = group_with(e, 0);
    ASSERT_GT(g, 0);
    g_tribe_table.active(g)->stance = 0;
    ticks(20);
    EXPECT_EQ(c.state_ticks, 0);
    EXPECT_EQ(c.ai_status, ENGINEER_HOLDING_OIL);
    // The aggressive stance: one enemy in reach is enough, on the eighth tick.
    g_tribe_table.active(g)->stance = 2;
    ticks(7);
    EXPECT_EQ(c.ai_status, ENGINEER_HOLDING_OIL);
    EXPECT_EQ(c.state_ticks, 7);
    ticks(1);
    EXPECT_EQ(c.ai_status, ENGINEER_POURING);
    EXPECT_EQ(c.target_type, OIL_TARGET_TAKEN);
    EXPECT_EQ(c.target_x, 152);
    EXPECT_EQ(c.target_y, 150);
}

// The engineer's gaits and stands, state by state: he runs empty-handed to
// his smelter and to fetch pitch, walks with a pot or with pitch (his
// pitch-carrying frames from 701), walks to a siege-engine site, and holds
// his pot standing (frames 629 by his facing, frame delay 3).
TEST_F(TroopOrders, AnEngineerWalksRunsAndStandsByWhatHeCarries) {
    const int32_t smelter = g_structure_table.create_structure(1, 170, 150, 8, BUILDING_OIL_SMELTER, 4, 0, 0);
    ASSERT_GT(smelter, 0);
    Structure& sm = g_structure_table.slots[smelter];
    sm.state = STRUCTURE_LIVE;
    struct Case {
        const char* what;
        int16_t state;
        int16_t carried, phase;
        int32_t speed_bonus, base_frame, layout, delay;  // delay -1: not checked
    };
    const Case cases[] = {
        {"to the smelter, empty-handed", AI_ENGINEER_AT_SMELTER, 0, 0, 1, 129, 16, 8},
        {"to the smelter with a pot", AI_ENGINEER_AT_SMELTER, 1, 0, 0, 501, 16, 8},
        {"fetching pitch", ENGINEER_FETCHING_PITCH, 0, 0, 1, 129, 16, -1},
        {"carrying pitch", ENGINEER_CARRYING_PITCH, 1, 0, 0, 701, 16, -1},
        {"to a siege-engine site", ENGINEER_TO_SITE, 0, 0, 0, 1, 16, -1},
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(PERSON_ENGINEER, 150, 150);
        ASSERT_NE(g_chimp_manager.walk_to_tile(p, 150, 170, ROUTE_NEW_SEARCH), 0);
        Chimp& c = at(p);
        c.ai_status = k.state;
        c.carried = k.carried;
        c.phase = k.phase;
        c.target_building = static_cast<int16_t>(smelter);
        c.target_serial = sm.serial;
        c.speed_bonus = 5;
        behave(p);
        EXPECT_EQ(c.ai_status, k.state) << k.what;
        EXPECT_EQ(c.speed_bonus, k.speed_bonus) << k.what;
        EXPECT_EQ(c.base_frame, k.base_frame) << k.what;
        EXPECT_EQ(c.frame_layout, k.layout) << k.what;
        if (k.delay >= 0) {
            EXPECT_EQ(c.frame_delay, k.delay) << k.what;
        }
    }
    // Holding his pot: frame 629 + view facing, frame delay 3, a 4-entry
    // table that starts again.
    g_chimp_manager.clear_all_chimps();
    const int32_t p = troop(PERSON_ENGINEER, 150, 150);
    Chimp& c = at(p);
    c.ai_status = ENGINEER_HOLDING_OIL;
    c.carried = 1;
    for (const int16_t view : {0, 3, 7}) {
        c.view_facing = view;
        c.anim_frame_no = 4;
        behave(p);
        EXPECT_EQ(c.gfx_no, 629 + view);
        EXPECT_EQ(c.frame_layout, 0);
        EXPECT_EQ(c.frame_delay, 3);
        EXPECT_EQ(c.anim_frame_no, 0) << "the 4-entry table starts again";
        c.anim_frame_no = 3;
        behave(p);
        EXPECT_EQ(c.anim_frame_no, 3);
    }
}

// The engineer's choices with nothing to carry: an enemy at 400 or nearer
// makes him alert, farther he sits about; sent home at the end of a walk
// he fades out from 4; a march of more than 70 holds him back.
TEST_F(TroopOrders, AnEngineerIsAlertWithinFourHundredAndGoesHomeFadingFromFour) {
    for (const int16_t enemy : {400, 401}) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(PERSON_ENGINEER, 150, 150);
        at(p).enemyD = enemy;
        at(p).ai_status = ENGINEER_DECIDE;
        behave(p);
        EXPECT_EQ(at(p).ai_status, enemy <= 400 ? ENGINEER_ALERT : ENGINEER_IDLE) << enemy;
    }
    g_chimp_manager.clear_all_chimps();
    const int32_t p = troop(PERSON_ENGINEER, 150, 150);
    Chimp& c = at(p);
    c.ai_status = AI_WALK_TO_ORDER;
    c.task = TASK_GO_HOME;
    c.fade = 0;
    behave(p);
    EXPECT_EQ(c.ai_status, AI_FADE_OUT);
    EXPECT_EQ(c.fade, 4);
    for (const int16_t march : {70, 71}) {
        g_chimp_manager.clear_all_chimps();
        const int32_t q = troop(PERSON_ENGINEER, 150, 150);
        ASSERT_NE(g_chimp_manager.walk_to_tile(q, 150, 170, ROUTE_NEW_SEARCH), 0);
        at(q).ai_status = AI_WALK_TO_ORDER;
        at(q).march_delay = march;
        behave(q);
        EXPECT_EQ(at(q).speed_bonus, march > 70 ? -1 : 0) << march;
        EXPECT_EQ(at(q).frame_layout, march > 70 ? 0 : 16) << march;
    }
}

// An engineer given a pot while he walks to a target chosen on the way
// pours at the next tile centre (his sub-step past 7), not before.
TEST_F(TroopOrders, AnEngineerWithAPotPoursAtTheNextTileCentre) {
    const int32_t p = troop(PERSON_ENGINEER, 150, 150);
    ASSERT_NE(g_chimp_manager.walk_to_tile(p, 150, 170, ROUTE_NEW_SEARCH), 0);
    Chimp& c = at(p);
    c.ai_status = AI_WALK_TO_ORDER;
    c.carried = 1;
    c.target_type = OIL_TARGET_CHOSEN;
    c.sub_step = 7;
    behave(p);
    EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER);
    EXPECT_EQ(c.path_length, 0) << "his path is cleared at once";
    c.sub_step = 8;
    behave(p);
    EXPECT_EQ(c.ai_status, ENGINEER_POURING);
}

// An engineer counts once a tick among his lord's troops and once among
// its troops by kind.
TEST_F(TroopOrders, AnEngineerCountsOnceAmongHisLordsTroops) {
    const int32_t p = troop(PERSON_ENGINEER, 150, 150);
    LordRecord& l = *g_lords_state.lord(1);
    l.troop_count_1340 = 0;
    for (int32_t& n : l.troop_type_counts) n = 0;
    at(p).ai_status = ENGINEER_IDLE;
    behave(p);
    EXPECT_EQ(l.troop_count_1340, 1);
    int32_t by_kind = 0;
    for (const int32_t n : l.troop_type_counts) by_kind += n;
    EXPECT_EQ(by_kind, 1);
}

// The pot tips on the tick the pouring steps onto its seventh entry: the
// oil flies to the target tile's corner at the aim height + 10, and the
// pot is gone from his hands.
TEST_F(TroopOrders, AnEngineerTipsHisPotOnTheSeventhEntryOfHisPouring) {
    const int32_t p = troop(PERSON_ENGINEER, 150, 150);
    Chimp& c = at(p);
    c.ai_status = ENGINEER_POURING;
    c.carried = 1;
    c.target_x = 152;
    c.target_y = 150;
    c.aim_z = 50;
    c.anim_frame_no = 0;
    c.anim_last_advance = c.anim_clock;
    int32_t t = 0;
    for (; t < 200 && count_kind(MISSILE_KIND_BOILING_OIL) == 0; ++t) {
        EXPECT_NE(c.anim_offset, 7) << "entry 7 passed without a pour";
        ticks(1);
    }
    ASSERT_EQ(count_kind(MISSILE_KIND_BOILING_OIL), 1);
    EXPECT_EQ(c.anim_offset, 7);
    EXPECT_EQ(c.carried, 0);
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
        const Missile& m = missile(s);
        if (m.state == MISSILE_FREE || m.kind != MISSILE_KIND_BOILING_OIL) continue;
        EXPECT_EQ(m.target[0], 152 * 8);
        EXPECT_EQ(m.target[1], 150 * 8);
        EXPECT_EQ(m.target[2], 60);
    }
}

// The ladderman's choices and ends: an enemy above 400 or at most 80 away
// lets him idle, one from 81 to 400 makes him alert; holding his ladder he
// shows one frame per facing from 161; a march of more than 70 holds him
// back; sent home at the end of a walk he fades out from 4, and his fade
// out holds at 32 and removes him once it has run 33 ticks.
TEST_F(TroopOrders, TheLaddermanChoosesByHisEnemyHoldsHisLadderAndFadesHome) {
    for (const int16_t enemy : {80, 81, 400, 401}) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(PERSON_LADDERMAN, 150, 150);
        at(p).enemyD = enemy;
        at(p).ai_status = LADDERMAN_DECIDE;
        behave(p);
        EXPECT_EQ(at(p).ai_status, enemy > 80 && enemy <= 400 ? LADDERMAN_ALERT : LADDERMAN_IDLE) << enemy;
    }
    g_chimp_manager.clear_all_chimps();
    const int32_t p = troop(PERSON_LADDERMAN, 150, 150);
    Chimp& c = at(p);
    c.ai_status = AI_LADDERMAN_HOLDING;
    for (const int16_t view : {0, 5}) {
        c.view_facing = view;
        behave(p);
        EXPECT_EQ(c.gfx_no, 161 + view);
        EXPECT_EQ(c.frame_layout, 0);
        EXPECT_EQ(c.draw_mode, -1);
    }
    for (const int16_t march : {70, 71}) {
        g_chimp_manager.clear_all_chimps();
        const int32_t q = troop(PERSON_LADDERMAN, 150, 150);
        ASSERT_NE(g_chimp_manager.walk_to_tile(q, 150, 170, ROUTE_NEW_SEARCH), 0);
        at(q).ai_status = AI_WALK_TO_ORDER;
        at(q).march_delay = march;
        behave(q);
        EXPECT_EQ(at(q).speed_bonus, march > 70 ? -1 : 0) << march;
        EXPECT_EQ(at(q).frame_layout, march > 70 ? 0 : 16) << march;
    }
    g_chimp_manager.clear_all_chimps();
    const int32_t h = troop(PERSON_LADDERMAN, 150, 150);
    Chimp& home = at(h);
    home.ai_status = AI_WALK_TO_ORDER;
    home.task = TASK_GO_HOME;
    behave(h);
    ASSERT_EQ(home.ai_status, AI_FADE_OUT);
    EXPECT_EQ(home.fade, 4);
    std::vector<int32_t> fades;
    for (int32_t t = 0; t < 40 && home.status == CHIMP_ACTIVE; ++t) {
        behave(h);
        fades.push_back(home.fade);
    }
    ASSERT_EQ(fades.size(), 33u) << "removed on his 33rd tick of fading";
    EXPECT_EQ(home.status, CHIMP_REMOVED);
    EXPECT_EQ(fades[27], 32);
    EXPECT_EQ(fades[32], 32) << "held at 32";
}

// A moat order: a troop sent to dig walks to the tile before the one he
// digs and digs it from there; an order that cannot be walked leaves the
// tile's share of workers as it found it and fails.
TEST_F(TroopOrders, ADiggerStopsBesideHisMoatTileAndAnOrderThatCannotBeWalkedGivesBackItsShare) {
    WorldMap& m = g_world_map;
    const int32_t entry = add_moat_tile(m, 1, 155, 150, 0);
    ASSERT_GT(entry, 0);
    const int32_t p = troop(PERSON_SPEARMAN, 150, 150);
    Chimp& c = at(p);
    c.ai_status = TROOP_DECIDE;
    c.target_type = ORDER_DIG_MOAT;
    behave(p);
    ASSERT_EQ(c.ai_status, AI_DIG_MOAT);
    EXPECT_EQ(c.moat_x(), 155);
    EXPECT_EQ(c.moat_y, 150);
    EXPECT_EQ(std::max(std::abs(c.dest_x - 155), std::abs(c.dest_y - 150)), 1) << c.dest_x << "," << c.dest_y;
    // The tile cannot be walked to (a border tile): the order fails.
    g_chimp_manager.clear_all_chimps();
    m.moat_tiles.entries[entry].load = 0;
    m.tile_flags[tile(155, 150)] |= 0x10u;
    const int32_t q = troop(PERSON_SPEARMAN, 150, 150);
    at(q).ai_status = TROOP_DECIDE;
    at(q).target_type = ORDER_DIG_MOAT;
    behave(q);
    EXPECT_NE(at(q).ai_status, AI_DIG_MOAT);
    EXPECT_EQ(at(q).target_type, ORDER_MOAT_FAILED);
    EXPECT_EQ(m.moat_tiles.entries[entry].load, 0);
}

// An archer aiming at a pitch ditch turns toward the ditch's tile (as he
// would toward a tile target there), not toward the aim point of his last
// arrow.
TEST_F(TroopOrders, AnArcherAimingAtAPitchDitchTurnsToTheDitch) {
    WorldMap& m = g_world_map;
    const int32_t ditch = 5;
    PitchDitch& d = m.pitch_ditches.entries[ditch];
    const PitchDitch held = d;
    d = PitchDitch{};
    d.player = 2;
    d.tile = tile(170, 150);
    d.x = 170;
    d.y = 150;
    d.stage = 1;
    // His facing after 8 ticks of aiming from 150,150, the aim point at
    // (aim_x, aim_y).
    auto facing = [&](int16_t target_type, int32_t aim_x, int32_t aim_y) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(PERSON_ARCHER, 150, 150);
        Chimp& c = at(p);
        c.target_type = target_type;
        c.target_building = static_cast<int16_t>(ditch);
        c.shot_target = -1;
        c.aim_x = static_cast<int16_t>(aim_x * 8 + 4);
        c.aim_y = static_cast<int16_t>(aim_y * 8 + 4);
        c.facing = 0;
        c.anim_frame_no = 0;
        c.ai_status = SHOOTER_AIM;
        for (int32_t t = 0; t < 8; ++t) behave(p);
        return static_cast<int32_t>(c.facing);
    };
    const int32_t toward_ditch = facing(TARGET_TILE, 170, 150);
    const int32_t toward_south = facing(TARGET_TILE, 150, 170);
    ASSERT_NE(toward_ditch, toward_south);
    EXPECT_EQ(facing(TARGET_PITCH_DITCH, 150, 170), toward_ditch);
    d = held;
}

}  // namespace
}  // namespace vk
