// The per-tick person update: slot states, fades into a new type, the death
// path, the fight counts with their reference checks, the workplace check,
// collapsing ground, frame composition and the fade curves.
#include "people/people_fixture.h"

#include <vector>

namespace vk {
namespace {

using test::PeopleWorld;

class ChimpUpdate : public PeopleWorld {};

TEST_F(ChimpUpdate, DyingPersonPlaysItsDeathFadesOutAndItsSlotIsFreed) {
    const int32_t p = spawn(PERSON_PEASANT, 150, 150);
    const int32_t q = spawn(PERSON_PEASANT, 150, 150);
    ticks(1);
    at(p).dying = 1;
    bool saw_death = false, saw_fade_out = false;
    int32_t n = 0;
    while (at(p).status != CHIMP_FREE && n < 300) {
        ticks(1);
        ++n;
        saw_death |= at(p).ai_status == AI_DEATH_FIRST;
        saw_fade_out |= at(p).ai_status == AI_FADE_OUT;
    }
    EXPECT_TRUE(saw_death);
    EXPECT_TRUE(saw_fade_out);
    EXPECT_LT(n, 300);
    EXPECT_EQ(at(p).serial, 0);  // the whole record is zero
    EXPECT_EQ(g_world_map.unit_list_head[test::tile(150, 150)], q);
    EXPECT_EQ(at(q).next_chimp, 0);
    // A dead wolf lies as a carcass first.
    const int32_t w = spawn(45, 160, 160, 0);
    ticks(1);
    at(w).dying = 1;
    for (n = 0; n < 400 && at(w).ai_status != AI_ANIMAL_CARCASS; ++n) ticks(1);
    EXPECT_EQ(at(w).ai_status, AI_ANIMAL_CARCASS);
    ticks(51);
    EXPECT_EQ(at(w).ai_status, AI_FADE_OUT);
}

TEST_F(ChimpUpdate, SlotStatesTakeEffectAtTheirTick) {
    const int32_t a = spawn(PERSON_PEASANT, 150, 150);
    const int32_t b = spawn(PERSON_PEASANT, 151, 150);
    const int32_t c = spawn(PERSON_PEASANT, 152, 150);
    ticks(1);
    at(b).status = CHIMP_DEFERRED;
    at(c).status = CHIMP_REMOVED;
    ticks(1);
    EXPECT_EQ(at(b).status, CHIMP_NEW);        // held back one update
    EXPECT_EQ(at(c).status, CHIMP_FREE);       // deleted in the main pass ...
    EXPECT_EQ(g_chimp_manager.live_count, 3);  // ... but counted in this tick
    EXPECT_EQ(g_world_map.unit_list_head[test::tile(152, 150)], 0);
    ticks(1);
    EXPECT_EQ(at(b).status, CHIMP_ACTIVE);
    EXPECT_EQ(g_chimp_manager.live_count, 2);
    EXPECT_EQ(g_chimp_manager.high_water, b + 1);  // rebuilt from the highest slot in use
    EXPECT_EQ(at(a).status, CHIMP_ACTIVE);

    // A standing person that fell out of its tile list is removed and counted.
    g_chimp_manager.unlink_chimp_from_tile(a);
    ticks(1);
    EXPECT_EQ(g_chimp_manager.lost_chimps, 1);
    EXPECT_EQ(at(a).status, CHIMP_FREE);
}

TEST_F(ChimpUpdate, FightCountsCheckEveryReferenceBeforeWriting) {
    const int32_t a = spawn(24, 150, 150);
    const int32_t b = spawn(24, 151, 150, 2);
    const int32_t c = spawn(24, 151, 151);
    const int32_t d = spawn(24, 152, 152);
    const int32_t e = spawn(24, 153, 153);
    const int32_t f = spawn(24, 154, 154);
    ticks(1);
    auto fight = [](int32_t who, int32_t target, int32_t serial) {
        Chimp& x = at(who);
        x.ai_status = AI_FIGHTING;
        x.melee_target = static_cast<int16_t>(target);
        x.melee_target_serial = serial;
    };
    fight(a, b, at(b).serial);
    fight(b, a, at(a).serial);
    fight(c, b, at(b).serial);
    fight(d, 0, 0);                 // a cleared target
    fight(e, b, at(b).serial + 7);  // a stale reference
    at(f).hunt_target = 900;        // a free slot
    at(f).aim_claim = static_cast<int16_t>(a);
    at(f).target_serial = at(a).serial;
    ticks(1);
    EXPECT_EQ(at(a).attacked_by, 1);
    EXPECT_EQ(at(b).attacked_by, 2);
    EXPECT_EQ(at(c).attacked_by, 1);  // its target fights someone else
    EXPECT_EQ(at(e).attacked_by, 0);  // its reference is stale: nothing is counted
    EXPECT_EQ(g_game_facts.battle_activity, 2);
    EXPECT_EQ(at(a).aim_claims, 1);
    EXPECT_EQ(g_chimp_manager.slots[0].attacked_by, 0);
    EXPECT_EQ(g_chimp_manager.slots[900].hunted_by, 0);
    EXPECT_EQ(g_chimp_manager.slots[900].status, CHIMP_FREE);
}

TEST_F(ChimpUpdate, WorkerWithoutItsBuildingBecomesAPeasantAtATileCentre) {
    const int32_t w = spawn(3, 150, 150);
    ticks(2);
    EXPECT_EQ(at(w).type, 3);  // building 0 with serial 0 still matches
    at(w).building_serial = 77;
    at(w).path_length = 10;
    at(w).sub_step = 4;
    ticks(1);
    EXPECT_EQ(at(w).path_length, 0);
    EXPECT_EQ(at(w).status, CHIMP_ACTIVE);
    EXPECT_EQ(at(w).type, 3);
    at(w).sub_step = 8;
    ticks(1);
    EXPECT_EQ(at(w).status, CHIMP_TYPE_CHANGE);
    ticks(1);
    EXPECT_EQ(at(w).type, PERSON_PEASANT);
    EXPECT_EQ(at(w).status, CHIMP_ACTIVE);
}

class CollapseTest : public PeopleWorld {
protected:
    int32_t keep_ = 0;
    int32_t ground_ = 0;
    void SetUp() override {
        PeopleWorld::SetUp();
        keep_ = g_structure_table.create_structure(1, 120, 120, 8, 41, 1, 0, 0);
        ASSERT_GT(keep_, 0);
        g_structure_table.slots[keep_].state = STRUCTURE_LIVE;
        // A keep without an entrance.
        g_structure_table.slots[keep_].entrance_x = g_structure_table.slots[keep_].entrance_y = 0;
        ground_ = test::tile(120, 120);
        g_world_map.building_id[ground_] = static_cast<int16_t>(keep_);
        g_world_map.region_id[ground_] = 0;
        g_lords_state.lord(1)->key_buildings[KEY_BUILDING_KEEP].slot = keep_;
    }
};

TEST_F(CollapseTest, LordIsNeverMovedToTheMapCorner) {
    const int32_t lord = spawn(55, 120, 120);
    const int32_t peasant = spawn(PERSON_PEASANT, 120, 120);
    ticks(1);
    // The keep has no entrance and the lord no campground: he stays.
    EXPECT_EQ(at(lord).tile_x, 120);
    EXPECT_EQ(at(lord).tile_y, 120);
    EXPECT_NE(at(lord).ai_status, AI_FADE_OUT);  // sent to state 1, never to his end
    EXPECT_EQ(at(peasant).ai_status, AI_FADE_OUT);

    // With a campground he goes there.
    LordRecord& rec = *g_lords_state.lord(1);
    rec.key_buildings[KEY_BUILDING_CAMPGROUND] = {keep_, 130, 131, test::tile(130, 131), 1, {}};
    ticks(1);
    EXPECT_EQ(at(lord).tile_x, 130);
    EXPECT_EQ(at(lord).tile_y, 131);

    // With an entrance he goes to the entrance.
    g_chimp_manager.place_chimp_at_tile(lord, 120, 120, 8);
    g_structure_table.slots[keep_].entrance_x = 125;
    g_structure_table.slots[keep_].entrance_y = 126;
    ticks(1);
    EXPECT_EQ(at(lord).tile_x, 125);
    EXPECT_EQ(at(lord).tile_y, 126);
    EXPECT_EQ(at(lord).z, 8);
}

TEST(ChimpFrames, CompositionFollowsTheLayout) {
    struct Case {
        int32_t layout, type, expect_gfx, expect_part2, expect_part3;
    };
    // base 100, view facing 3, step8 6, step12 5, step7 4, step16 9, step18 11.
    const Case cases[] = {
        {8, 1, 100 + 3 + 48, 0, 0},
        {9, 1, 100 + 3 + 24, 0, 0},
        {12, 1, 100 + 3 + 40, 0, 0},
        {14, 1, 100 + 3 + 32, 0, 0},
        {16, 1, 100 + 3 + 72, 0, 0},
        {16, 28, 175, 175, 0},
        {17, 1, 100 + 48 + 9, 0, 0},
        {18, 1, 100 + 3 + 88, 0, 0},
        {19, 1, 7, 100 + 3 + 24, 0},
        {20, 1, 7, 127, 0},
        {21, 1, 175, 100 + 3 + 128 + 72, 0},
        {99, 1, 7, 0, 127},
        {0, 1, 7, 0, 0},
    };
    for (const Case& k : cases) {
        Chimp c{};
        c.type = static_cast<int16_t>(k.type);
        c.frame_layout = k.layout;
        c.base_frame = 100;
        c.view_facing = 3;
        c.step8 = 6;
        c.step12 = 5;
        c.step7 = 4;
        c.step16 = 9;
        c.step18 = 11;
        c.gfx_no = 7;
        compose_chimp_frame(c);
        EXPECT_EQ(c.gfx_no, k.expect_gfx) << k.layout;
        EXPECT_EQ(c.part2_gfx_no, k.expect_part2) << k.layout;
        EXPECT_EQ(c.part3_gfx_no, k.expect_part3) << k.layout;
    }
    // A charging knight draws the second part 128 frames on.
    Chimp k{};
    k.type = PERSON_KNIGHT;
    k.frame_layout = 16;
    k.speed_bonus = 1;
    k.hunt_target = 5;
    k.path_length = 20;
    k.path_step = 14;
    compose_chimp_frame(k);
    EXPECT_EQ(k.part2_gfx_no, k.gfx_no + 128);
}

TEST(ChimpFrames, TablesAndCurvesEndWhereTheySay) {
    EXPECT_EQ(frame_entry(FRAMES_DEATH, 0), 1);
    EXPECT_EQ(frame_entry(FRAMES_DEATH, 26), 24);
    EXPECT_EQ(frame_entry(FRAMES_DEATH, 27), 0);
    EXPECT_EQ(frame_entry(FRAMES_DEATH, 999), 0);  // a counter that was never reset
    EXPECT_EQ(frame_entry(FRAMES_DEATH, -1), 0);
    EXPECT_EQ(frame_entry(FRAMES_DEATH_LONG, 82), 24);
    EXPECT_EQ(frame_entry(FRAMES_DEATH_LONG, 83), 0);

    struct Curve {
        int32_t curve, length, held;
    };
    for (const Curve& k : {Curve{1, 35, 8}, Curve{2, 35, 8}, Curve{3, 43, 16}, Curve{4, 51, 24}, Curve{9, 51, 24}}) {
        int32_t n = 0;
        while (fade_curve_value(k.curve, n) > 0) ++n;
        EXPECT_EQ(n + 1, k.length) << k.curve;
        EXPECT_EQ(fade_curve_value(k.curve, k.held - 1), 32);
        EXPECT_EQ(fade_curve_value(k.curve, k.held), 31);
        EXPECT_EQ(fade_curve_value(k.curve, 200), 0);
    }
    EXPECT_EQ(fade_curve_value(1, 28), 9);
    EXPECT_EQ(fade_curve_value(1, 29), 10);
    EXPECT_EQ(fade_curve_value(0, 0), 0);
}

TEST_F(ChimpUpdate, FadeCurveDrivesTheFadeAndClearsItself) {
    const int32_t p = spawn(PERSON_PEASANT, 150, 150);
    ticks(1);
    at(p).fade_curve = 3;
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < 43; ++i) {
        ticks(1);
        seen.push_back(at(p).fade);
    }
    for (int32_t i = 0; i < 43; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], fade_curve_value(3, i)) << i;
    EXPECT_EQ(at(p).fade_curve, 0);
    EXPECT_EQ(at(p).fade_curve_pos, 0);
}

TEST_F(ChimpUpdate, DeathTableReadFromAStaleCounterEndsAtOnce) {
    const int32_t p = spawn(PERSON_PEASANT, 150, 150);
    ticks(1);
    at(p).ai_status = AI_DEATH_OTHER;
    at(p).dying = 1;
    at(p).anim_frame_no = 700;
    ticks(1);
    EXPECT_EQ(at(p).ai_status, AI_FADE_OUT);
    EXPECT_EQ(at(p).gfx_no, 24);  // the final frame
}

TEST_F(ChimpUpdate, AnimationClockAndViewFacing) {
    const int32_t p = spawn(PERSON_PEASANT, 150, 150);
    ticks(1);
    Chimp& c = at(p);
    c.frame_delay = 2;
    c.anim_frame_no = 998;
    c.anim_clock = 0;
    c.anim_last_advance = 0;
    c.facing = 1;
    c.ai_status = AI_STAND;
    g_world_map.rotation = 2;
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < 6; ++i) {
        ticks(1);
        frames.push_back(c.anim_frame_no);
    }
    g_world_map.rotation = 0;
    EXPECT_EQ(frames, (std::vector<int32_t>{998, 998, 999, 999, 999, 0}));
    EXPECT_EQ(c.view_facing, 7);  // 1 - 2 + 8
}

TEST_F(ChimpUpdate, PerTickCountsBlessingsEnemyRefreshAndMoatShares) {
    const int32_t blessed = spawn(PERSON_PEASANT, 150, 150);
    const int32_t plain = spawn(PERSON_PEASANT, 151, 150);
    const int32_t archer = spawn(PERSON_ARCHER, 152, 150);
    const int32_t digger = spawn(24, 153, 150);
    const int32_t foreign = spawn(PERSON_PEASANT, 154, 150, 2);
    ticks(1);
    LordRecord& lord = *g_lords_state.lord(1);
    lord.blessed_count = lord.unblessed_count = lord.people_seen = lord.workers_seen = 0;
    at(blessed).bless = 3;

    // The staggered refresh: due for the person whose random matches the clock.
    const int32_t clock = g_lords_state.game.game_clock;
    at(plain).random = clock;
    at(plain).enemyD = 5;
    at(plain).first_name = 0;
    at(archer).random = clock ^ 1;
    at(archer).enemyD = 5;

    // A moat worker leaving its work gives back its share of the entry.
    MoatTile& entry = g_world_map.moat_tiles.entries[5];
    entry = MoatTile{};
    entry.player = 1;
    entry.load = 40;
    at(digger).ai_status = AI_DIG_MOAT;
    at(digger).moat_entry = 5;

    // A person of a lord nobody plays, on the keep of lord 1.
    g_net_session.slot_dpid[2] = -1;
    const int32_t keep = g_structure_table.create_structure(1, 154, 150, 8, 42, 1, 0, 0);
    ASSERT_GT(keep, 0);
    g_structure_table.slots[keep].state = STRUCTURE_LIVE;
    g_world_map.building_id[at(foreign).tile] = static_cast<int16_t>(keep);

    ticks(1);
    EXPECT_EQ(at(blessed).bless, 2);
    EXPECT_EQ(lord.blessed_count, 1);
    EXPECT_EQ(lord.unblessed_count, 1);  // the archer and the spearman are exempt
    EXPECT_EQ(lord.people_seen, 4);
    EXPECT_EQ(lord.workers_seen, 2);     // the two peasants
    EXPECT_EQ(at(plain).enemyD, 32000);  // nobody is near
    EXPECT_NE(at(plain).first_name, 0);
    EXPECT_EQ(at(archer).enemyD, 5);
    EXPECT_NE(at(digger).ai_status, AI_DIG_MOAT);
    EXPECT_EQ(entry.load, 20);
    // Counted once a tick, by the step terrain the update runs.
    EXPECT_EQ(g_siege_ai.keep_intruders, 1);
    g_world_map.building_id[at(foreign).tile] = 0;
}

TEST_F(ChimpUpdate, ACyclicTileListEndsEveryWalk) {
    const int32_t a = spawn(PERSON_PEASANT, 150, 150);
    const int32_t b = spawn(PERSON_PEASANT, 150, 150);
    const int32_t c = spawn(PERSON_PEASANT, 150, 150);
    ticks(1);
    // A damaged list: a -> b -> a, with c left out.
    g_world_map.unit_list_head[at(a).tile] = static_cast<int16_t>(a);
    at(a).next_chimp = static_cast<int16_t>(b);
    at(b).next_chimp = static_cast<int16_t>(a);
    at(c).next_chimp = 0;
    ticks(1);                             // returns: the walks are bounded
    EXPECT_EQ(at(c).status, CHIMP_FREE);  // found missing and removed
    EXPECT_EQ(g_chimp_manager.lost_chimps, 1);
    EXPECT_EQ(at(a).status, CHIMP_ACTIVE);
    g_world_map.unit_list_head[at(a).tile] = 0;
    at(a).next_chimp = at(b).next_chimp = 0;
}

// A carcass lies 500 ticks after its death animation and fades out on the
// 501st; a herd animal at rest walks back to its herd point when the game
// clock xor its random number is 0 in the low seven bits, once every 128
// ticks.
TEST_F(ChimpUpdate, ACarcassLiesFiveHundredTicksAndAHerdReturnsEveryHundredTwentyEighth) {
    chimp_behaviour_override[PERSON_PEASANT] = behave_shared;
    const int32_t p = spawn(PERSON_PEASANT, 150, 150);
    ticks(1);
    at(p).ai_status = AI_ANIMAL_CARCASS;
    at(p).state_ticks = 0;
    ticks(500);
    EXPECT_EQ(at(p).ai_status, AI_ANIMAL_CARCASS);
    ticks(1);
    EXPECT_EQ(at(p).ai_status, AI_FADE_OUT);

    const int32_t h = spawn(PERSON_PEASANT, 160, 160);
    ticks(1);
    const int32_t held_clock = g_lords_state.game.game_clock;
    for (const int32_t random : {0, 5, 77}) {
        at(h).random = static_cast<decltype(at(h).random)>(random);
        at(h).herd_point[0] = 170;
        at(h).herd_point[1] = 160;
        std::vector<int32_t> walked;
        for (int32_t clock = 0; clock < 384; ++clock) {
            g_chimp_manager.stop_chimp_movement(h);
            at(h).ai_status = AI_HERD;
            g_lords_state.game.game_clock = clock;
            ticks(1);
            if (at(h).ai_status == AI_WALK_TO_ORDER) walked.push_back(clock);
        }
        EXPECT_EQ(walked, (std::vector<int32_t>{random, random + 128, random + 256})) << random;
    }
    g_lords_state.game.game_clock = held_clock;
    chimp_behaviour_override[PERSON_PEASANT] = nullptr;
}

}  // namespace
}  // namespace vk
