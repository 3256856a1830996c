// The person core as one: persons made by spawn_chimp and moved only by the
// person update, which runs their behaviour, the step terrain and the
// walker each tick, on the flat 400 map.
#include "people/people_fixture.h"
#include "people/walk_fixture.h"
#include "people/chimp_walk.h"
#include "world/tile_searcher.h"

#include <vector>

namespace vk {
namespace {

using test::PeopleWorld;
using test::set_height;
using test::at_centre;
using test::tile;

class PersonCore : public PeopleWorld {
protected:
    // A person standing active on the tile, its step clock in the phase in
    // which the first step of a walk sent now falls due on the second tick.
    static int32_t standing(int32_t type, int32_t x, int32_t y, int32_t player = 1) {
        const int32_t p = spawn(type, x, y, player);
        EXPECT_GT(p, 0);
        ticks(2);
        EXPECT_EQ(at(p).status, CHIMP_ACTIVE);
        return p;
    }
    // An ordered walk, as the group orders start one.
    static void order_walk(int32_t p, int32_t x, int32_t y) {
        at(p).ai_status = AI_WALK_TO_ORDER;
        ASSERT_EQ(g_chimp_manager.walk_to_tile(p, x, y, ROUTE_NEW_SEARCH), 1);
    }
    // The game tick's order: the region links, then the persons.
    static void game_ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            g_tile_searcher.update_region_links();
            update_all_chimps();
        }
    }
};

TEST_F(PersonCore, OrderedPeasantWalksSixteenTicksPerTileAndGoesOnAtItsEnd) {
    ASSERT_EQ(chimp_type_info(PERSON_PEASANT)->step_delay, 1);
    const int32_t p = standing(PERSON_PEASANT, 200, 200);
    Chimp& c = at(p);
    order_walk(p, 210, 200);
    std::vector<int32_t> reached;  // the tick each tile centre is reached
    int32_t tick = 0;
    for (; tick < 400 && c.ai_status == AI_WALK_TO_ORDER; ++tick) {
        ticks(1);
        if (at_centre(c, 201 + static_cast<int32_t>(reached.size()), 200)) reached.push_back(tick + 1);
        if (c.walk_state == WALK_PATH) {
            // Walking: the walk layout composes the frame from the step counter.
            ASSERT_EQ(c.frame_layout, 16) << tick;
            ASSERT_EQ(c.gfx_no, 1 + c.view_facing + 8 * c.step16) << tick;
            ASSERT_EQ(c.step_delay, 1) << tick;
        }
    }
    ASSERT_EQ(reached.size(), 10u);
    for (size_t i = 0; i < reached.size(); ++i) EXPECT_EQ(reached[i], 16 * static_cast<int32_t>(i + 1)) << i;
    EXPECT_TRUE(at_centre(c, 210, 200));
    // The walk ends at the next due step (tick 162); the behaviour sees the
    // finished route on the tick after and goes on to its resume state (0,
    // the decision state).
    EXPECT_EQ(tick, 163);
    EXPECT_EQ(c.ai_status, AI_DECIDE);
    EXPECT_EQ(c.frame_layout, 0);
    EXPECT_EQ(c.walk_state, WALK_STANDING);
    EXPECT_EQ(g_chimp_manager.chimp_in_tile_list(p), 1);
    EXPECT_EQ(g_world_map.unit_list_head[tile(200, 200)], 0);
    // The sprite offset is that of the tile centre again.
    int16_t dx = 0, dy = 0;
    sprite_offset_for(c.fine_x, c.fine_y, g_world_map.rotation, dx, dy);
    EXPECT_EQ(c.sprite_dx, dx);
    EXPECT_EQ(c.sprite_dy, dy);
}

// A behaviour that does not handle a state leaves the person in it, with
// no animation of its own, until something else moves it on: the shared
// behaviour (type 38's, the peasant's here) keeps a shared code it has no
// handling for, and a step of another type's own.
TEST_F(PersonCore, AStateTheBehaviourDoesNotHandleStaysSet) {
    for (const int16_t state : {int16_t{AI_HACK_STRUCTURE}, int16_t{AI_WORK_PAUSE}, int16_t{AI_DIG_MOAT},
                                int16_t{202}, int16_t{7}}) {
        const int32_t p = standing(38, 150, 150);
        const int32_t q = standing(PERSON_PEASANT, 152, 150);
        for (const int32_t k : {p, q}) {
            at(k).ai_status = state;
            at(k).frame_layout = 16;
        }
        game_ticks(50);
        for (const int32_t k : {p, q}) {
            EXPECT_EQ(at(k).ai_status, state) << "type " << at(k).type;
            EXPECT_EQ(at(k).frame_layout, 0) << "type " << at(k).type;
        }
        g_chimp_manager.clear_all_chimps();
    }
}

TEST_F(PersonCore, OrderedWalkResumesTheGivenState) {
    const int32_t p = standing(PERSON_PEASANT, 200, 200);
    at(p).resume_ai_status = AI_STAND;
    at(p).speed_bonus = 0;
    order_walk(p, 202, 202);
    ticks(60);
    EXPECT_TRUE(at_centre(at(p), 202, 202));
    EXPECT_EQ(at(p).ai_status, AI_STAND);
    // A walk that cannot be planned counts as finished at once.
    at(p).resume_ai_status = 0;
    at(p).ai_status = AI_WALK_TO_ORDER;
    EXPECT_EQ(g_chimp_manager.walk_to_tile(p, 0, 0, ROUTE_NEW_SEARCH), 0);
    ticks(1);
    EXPECT_EQ(at(p).ai_status, AI_DECIDE);
}

TEST_F(PersonCore, CrowdingSlowsWalkersByTheirPlaceInTheList) {
    // Three walkers on one tile, base delays 2, 1, 1 in slot order.
    const int32_t a = spawn(PERSON_WOODCUTTER, 200, 200);
    const int32_t b = spawn(PERSON_PEASANT, 200, 200);
    const int32_t c = spawn(PERSON_PEASANT, 200, 200);
    ticks(2);
    ASSERT_EQ(at(a).base_step_delay, 2);
    for (int32_t s : {a, b, c}) order_walk(s, 206, 200);
    const int32_t slot[3] = {a, b, c};
    int32_t first[3] = {0, 0, 0}, done[3] = {0, 0, 0};
    bool checked = false;
    for (int32_t tick = 1; tick <= 400; ++tick) {
        int32_t before[3];
        for (int32_t i = 0; i < 3; ++i) before[i] = at(slot[i]).fine_x;
        ticks(1);
        if (!checked) {
            // After the first tick all three are listed walking: the slower
            // walker and the one after the free walker are slowed.
            checked = true;
            EXPECT_EQ(at(a).sloth, 1);  // base above the fastest: 0 / 2 + 1
            EXPECT_EQ(at(b).sloth, 0);  // the first of the fastest walks free
            EXPECT_EQ(at(c).sloth, 2);  // after it: 2 / 2 + 1
            EXPECT_EQ(at(c).elbowed, 2);
        }
        for (int32_t i = 0; i < 3; ++i) {
            if (first[i] == 0 && at(slot[i]).fine_x != before[i]) first[i] = tick;
            if (done[i] == 0 && at_centre(at(slot[i]), 206, 200)) done[i] = tick;
        }
    }
    // The woodcutter's clock fell due on the first tick, before the crowd
    // was counted; the free walker moves at its first due step; the third
    // waits for its clock to pass delay 1 + sloth 2.
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[1], 2);
    EXPECT_EQ(first[2], 4);
    EXPECT_EQ(done[1], 6 * 16);  // the free walker keeps its pace
    EXPECT_GT(done[2], done[1]);
    EXPECT_GT(done[0], done[2]);
    for (int32_t i = 0; i < 3; ++i) EXPECT_GT(done[i], 0) << i;
}

TEST_F(PersonCore, HeightStepRaisesZByTheStepTable) {
    for (int32_t y = 190; y <= 210; ++y)
        for (int32_t x = 205; x <= 215; ++x) set_height(x, y, 20);
    g_tile_searcher.refresh_all_tiles();
    const int32_t p = standing(PERSON_PEASANT, 200, 200);
    Chimp& c = at(p);
    order_walk(p, 210, 200);
    struct Seen {
        int32_t z, delay, slowdown, tile_x;
    };
    std::vector<Seen> seen;
    for (int32_t tick = 0; tick < 400 && c.ai_status == AI_WALK_TO_ORDER; ++tick) {
        const int32_t z = c.z;
        ticks(1);
        if (c.z != z) seen.push_back({c.z, c.step_delay, c.climb_slowdown, c.tile_x});
    }
    // 12 up: 4 with delay base + 5, 4 with base + 4, 3 with base + 3, then 1.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].z, 12);
    EXPECT_EQ(seen[0].delay, 6);
    EXPECT_EQ(seen[0].slowdown, 12);
    EXPECT_EQ(seen[0].tile_x, 205);  // raised once it stands on the higher tile
    EXPECT_EQ(seen[1].z, 16);
    EXPECT_EQ(seen[1].delay, 5);
    EXPECT_EQ(seen[2].z, 19);
    EXPECT_EQ(seen[2].delay, 4);
    EXPECT_EQ(seen[3].z, 20);
    EXPECT_EQ(seen[3].delay, 1);
    EXPECT_TRUE(at_centre(c, 210, 200));
    EXPECT_EQ(c.ai_status, AI_DECIDE);
}

// High walls across row 200 (height 60, their tops a region of their own)
// and a ladderman on his raised ladder from (150, 199) up onto (150, 200).
class PersonLadder : public PersonCore {
protected:
    void SetUp() override {
        PersonCore::SetUp();
        TileSearcher& s = g_tile_searcher;
        for (int32_t x = 2; x < 398; ++x) {
            test::flag(x, 200, TILE_WALL);
            set_height(x, 200, 60);
        }
        s.refresh_all_tiles();
        s.regions_stale = 1;
        s.relabel_regions(RELABEL_NOW);
        ladderman_ = standing(PERSON_LADDERMAN, 150, 199);
        at(ladderman_).ai_status = 3;  // standing on his raised ladder
        at(ladderman_).facing = 4;
        link_ = s.create_region_link(LINK_LADDER, 0, ladderman_, 0, 0);
        s.update_region_links();
    }
    int32_t ladderman_ = 0, link_ = 0;
};

TEST_F(PersonLadder, ArcherClimbsTheLadderAndEndsOnTheWallTop) {
    ASSERT_GT(link_, 0);
    const int32_t p = standing(PERSON_ARCHER, 150, 190);
    Chimp& c = at(p);
    order_walk(p, 160, 200);
    EXPECT_EQ(c.route_link, link_);
    int32_t tick = 0;
    for (; tick < 1000 && c.using_teleport == 0; ++tick) game_ticks(1);
    ASSERT_EQ(c.using_teleport, LINK_LADDER);
    EXPECT_TRUE(at_centre(c, 150, 199));
    EXPECT_EQ(c.ai_status, AI_CLIMB_LINK);
    EXPECT_EQ(c.teleport_saved_ai_status, AI_WALK_TO_ORDER);
    // The climb: a rung of 15 every 96 ticks, drawn with the ladder frames
    // that the frame composition leaves alone.
    int32_t rungs = 0;
    for (; tick < 2000 && c.using_teleport != 0; ++tick) {
        const int32_t z = c.z;
        game_ticks(1);
        if (c.using_teleport != 0) {
            ASSERT_EQ(c.ai_status, AI_CLIMB_LINK);
            ASSERT_EQ(c.gfx_no, c.base_frame + 8 * c.anim_offset + c.view_facing - 8) << tick;
        }
        if (c.z > z) ++rungs;
    }
    EXPECT_EQ(rungs, 4);
    EXPECT_EQ(at(ladderman_).ai_status, 3);  // the ladder stays up
    // Over the top and on along the wall to the destination, where the
    // ordered walk ends.
    for (; tick < 4000 && c.ai_status != AI_DECIDE; ++tick) game_ticks(1);
    EXPECT_TRUE(at_centre(c, 160, 200));
    EXPECT_EQ(c.z, 60);
    EXPECT_EQ(c.jump, 4);
    EXPECT_EQ(c.using_teleport, 0);
    EXPECT_EQ(c.vanish, 0);
    EXPECT_EQ(c.ai_status, AI_DECIDE);
    EXPECT_EQ(g_world_map.region_id[c.tile], g_world_map.region_id[tile(150, 200)]);
    EXPECT_EQ(g_chimp_manager.chimp_in_tile_list(p), 1);
}

TEST_F(PersonCore, WalkerKilledOnItsWayStopsFadesOutAndFreesItsSlot) {
    const int32_t p = standing(PERSON_PEASANT, 200, 200);
    const int32_t q = standing(PERSON_PEASANT, 203, 200);
    Chimp& c = at(p);
    order_walk(p, 220, 200);
    ticks(40);
    ASSERT_EQ(c.walk_state, WALK_PATH);
    const int32_t fine_x = c.fine_x;
    const int32_t where = c.tile;
    c.dying = 1;
    int32_t n = 0;
    bool saw_death = false, saw_fade_out = false;
    int32_t fade_ticks = 0;
    while (c.status != CHIMP_FREE && n < 400) {
        ticks(1);
        ++n;
        if (c.status == CHIMP_FREE) break;
        saw_death |= c.ai_status == AI_DEATH_FIRST;
        if (c.ai_status == AI_FADE_OUT) {
            saw_fade_out = true;
            ++fade_ticks;
        }
        ASSERT_EQ(c.fine_x, fine_x) << n;  // a dying person does not move
    }
    EXPECT_TRUE(saw_death);
    EXPECT_TRUE(saw_fade_out);
    // The tick the death animation ends, then the fade: removed when its
    // count passes 32 (33 ticks), deleted at the next update.
    EXPECT_EQ(fade_ticks, 34);
    EXPECT_LT(n, 400);
    EXPECT_EQ(c.serial, 0);
    EXPECT_EQ(g_world_map.unit_list_head[where], where == at(q).tile ? q : 0);
    // The freed slot is the first a new person takes.
    EXPECT_EQ(spawn(PERSON_PEASANT, 150, 150), p);
}

TEST_F(PersonCore, RecruitFadesOutIn32TicksChangesTypeAndFadesInOver33) {
    const int32_t p = standing(PERSON_PEASANT, 150, 150);
    const int32_t serial = at(p).serial;
    LordRecord& lord = *g_lords_state.lord(1);
    lord.goods[GOOD_GOLD] = 100;
    lord.goods[17] = 3;
    ASSERT_EQ(g_chimp_manager.recruit_troop(PERSON_ARCHER, 0, 1, 0), p);
    EXPECT_EQ(lord.goods[GOOD_GOLD], 88);

    for (int32_t t = 1; t <= 31; ++t) {
        ticks(1);
        ASSERT_EQ(at(p).type, PERSON_PEASANT) << t;
        ASSERT_EQ(at(p).ai_status, AI_FADE) << t;
        ASSERT_EQ(at(p).fade, t) << t;
    }
    ticks(1);  // the 32nd tick ends the fade out
    EXPECT_EQ(at(p).status, CHIMP_TYPE_CHANGE);
    EXPECT_EQ(at(p).fade, 32);
    EXPECT_EQ(at(p).type, PERSON_PEASANT);

    int32_t fade_in_ticks = 0;
    do {
        ticks(1);
        ++fade_in_ticks;
        ASSERT_EQ(at(p).type, PERSON_ARCHER);
        ASSERT_EQ(at(p).status, CHIMP_ACTIVE);
        ASSERT_LE(fade_in_ticks, 40);
    } while (at(p).change_after_fade != 0);
    EXPECT_EQ(fade_in_ticks, 33);
    EXPECT_EQ(at(p).fade, 0);
    EXPECT_EQ(at(p).serial, serial);  // the same slot and serial
    EXPECT_EQ(at(p).previous_type, PERSON_PEASANT);
    EXPECT_EQ(at(p).new_job, 1);
    EXPECT_EQ(at(p).hps, 10000);
    // The new archer walks on an order like anyone else.
    order_walk(p, 152, 150);
    ticks(40);
    EXPECT_TRUE(at_centre(at(p), 152, 150));
    // The walk is over: the archer's own behaviour decides from there.
    EXPECT_NE(at(p).ai_status, AI_WALK_TO_ORDER);
}

}  // namespace
}  // namespace vk
