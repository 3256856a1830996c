// The quarry team's paces and pictures: the grunt's walks with and without
// a block, his waits of 20 ticks, his strikes and deaths and the mason's;
// the ox's haul, its walk back, its rest, its fade and its deaths.
#include "buildings/building_types.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/people_fixture.h"
#include "people/workers/quarry_team.h"

#include <algorithm>
#include <vector>

namespace vk {
namespace {

using test::PeopleWorld;

class QuarryTeam : public PeopleWorld {
protected:
    static constexpr int32_t BASE = 5;
    // A person of the type at (150, 150) working for an oxen base at
    // (160, 150): his slot.
    static int32_t hire(int32_t type) {
        const int32_t p = spawn(type, 150, 150);
        if (p <= 0) return 0;
        Chimp& c = at(p);
        c.status = CHIMP_ACTIVE;
        Structure& w = g_structure_table.slots[BASE];
        w.state = STRUCTURE_LIVE;
        w.type = BUILDING_OXEN_BASE;
        w.serial = 4242;
        w.owner = 1;
        w.tile_x = 160;
        w.tile_y = 150;
        c.building = BASE;
        c.building_serial = w.serial;
        return p;
    }
    // The person on a walk of 20 tiles.
    static void walking(int32_t p) { g_chimp_manager.walk_to_tile(p, 150, 170, ROUTE_NEW_SEARCH); }
    static void behave(int32_t p) {
        animation_finished = 0;
        current_chimp = p;
        chimp_behaviour_table[at(p).type]();
    }
    void TearDown() override {
        g_structure_table.clear_structure_slots();
        PeopleWorld::TearDown();
    }
};

// The grunt walks between pile and base at a step a tick (frames from 1)
// and with a block in his arms at a step every third tick (frames from
// 129); along the ox's road at a step every third tick; home at a step a
// tick over the first eight steps of his path and every third tick after.
TEST_F(QuarryTeam, TheGruntWalksAtThePaceOfWhatHeCarries) {
    struct Case {
        const char* what;
        int16_t state;
        int16_t carried, path_step;
        int32_t base_frame, step_delay;
    };
    const Case cases[] = {
        {"to the pile", GRUNT_CARRYING, 0, 0, 1, 1},          {"with a block", GRUNT_CARRYING, 1, 0, 129, 3},
        {"along the ox's road", GRUNT_BESIDE_OX, 0, 0, 1, 3}, {"home, step 7", GRUNT_WALK_HOME, 0, 7, 1, 1},
        {"home, step 8", GRUNT_WALK_HOME, 0, 8, 1, 3},
    };
    for (const Case& k : cases) {
        const int32_t p = hire(PERSON_QUARRY_GRUNT);
        ASSERT_GT(p, 0) << k.what;
        walking(p);
        Chimp& c = at(p);
        c.ai_status = k.state;
        c.carried = k.carried;
        c.path_step = k.path_step;
        c.phase = 0;
        c.frame_layout = 0;
        behave(p);
        EXPECT_EQ(c.ai_status, k.state) << k.what;
        EXPECT_EQ(c.base_frame, k.base_frame) << k.what;
        EXPECT_EQ(c.frame_layout, 16) << k.what;
        EXPECT_EQ(c.base_step_delay, k.step_delay) << k.what;
        g_chimp_manager.clear_all_chimps();
    }
}

// At his base and at a pile the grunt waits: his counter runs a tick at a
// time (frame delay 0) and nothing happens before it reaches 20.
TEST_F(QuarryTeam, TheGruntLooksAgainEveryTwentyTicks) {
    const int32_t p = hire(PERSON_QUARRY_GRUNT);
    ASSERT_GT(p, 0);
    Chimp& c = at(p);
    c.ai_status = GRUNT_AT_BASE;
    c.anim_frame_no = 0;
    std::vector<int32_t> counts;
    for (int32_t t = 0; t < 25; ++t) {
        ticks(1);
        counts.push_back(c.anim_frame_no);
    }
    EXPECT_EQ(c.frame_delay, 0);
    EXPECT_EQ(c.base_frame, 1);
    EXPECT_EQ(c.frame_layout, 16);
    // 1, 2 ... 19, then at 20 he looks (no pile: nothing to fetch) and counts
    // from 0 again.
    EXPECT_EQ(counts[18], 19);
    EXPECT_EQ(counts[19], 0);
    EXPECT_EQ(counts[24], 5);
}

// The mason's and the grunt's strikes: frame delay 3, entries 1 to 17 of
// eight-way frames 297 + view + 8 x entry, then 305 + view. Their deaths:
// frame delay 3, entries 1 to 24: 256 + entry to 280 shot (111), 280 +
// entry to 304 otherwise.
TEST_F(QuarryTeam, TheMasonAndTheGruntStrikeAndDieByTheirTables) {
    for (const int32_t type : {PERSON_QUARRY_MASON, PERSON_QUARRY_GRUNT}) {
        const int32_t p = hire(type);
        ASSERT_GT(p, 0);
        Chimp& c = at(p);
        c.view_facing = 3;
        c.ai_status = AI_FIGHTING;
        for (int32_t i = 0; i < 17; ++i) {
            c.anim_frame_no = i;
            behave(p);
            ASSERT_EQ(c.ai_status, AI_FIGHTING) << type << " entry " << i;
            EXPECT_EQ(c.frame_delay, 3) << type;
            EXPECT_EQ(c.gfx_no, 297 + 3 + 8 * (i + 1)) << type << " entry " << i;
        }
        c.anim_frame_no = 17;
        behave(p);
        EXPECT_EQ(c.gfx_no, 305 + 3) << type;
        struct Death {
            int16_t state;
            int32_t first, end;
        };
        for (const Death& d :
             {Death{AI_DEATH_FIRST, 256, 280}, Death{AI_DEATH_SLAIN, 280, 304}, Death{AI_DEATH_OTHER, 280, 304}}) {
            c.ai_status = d.state;
            c.dying = 1;
            for (int32_t i = 0; i < 24; ++i) {
                c.anim_frame_no = i;
                behave(p);
                ASSERT_EQ(c.ai_status, d.state) << type << " death " << d.state << " entry " << i;
                EXPECT_EQ(c.frame_delay, 3) << type;
                EXPECT_EQ(c.gfx_no, d.first + i + 1) << type << " death " << d.state << " entry " << i;
            }
            c.anim_frame_no = 24;
            behave(p);
            EXPECT_EQ(c.gfx_no, d.end) << type << " death " << d.state;
            EXPECT_EQ(c.ai_status, AI_FADE_OUT) << type << " death " << d.state;
        }
        g_chimp_manager.clear_all_chimps();
    }
}

// The ox: at its base it stands (frame delay 4); it hauls its load with its
// laden walk from 129 at a step every third tick; it unloads and walks back
// with its plain walk from 1, back at a step every third tick, and stands 2
// of its steps after it has unloaded; resting it lies on its frames 249 +
// view + 8 x entry up to entry 8 and back down to entry 1, held (frame
// delay 4); standing it shows its plain walk.
TEST_F(QuarryTeam, TheOxHaulsWalksBackAndRestsAtItsOwnPaces) {
    struct Case {
        const char* what;
        int16_t state;
        int16_t carried;
        int32_t base_frame, layout, step_delay;  // step delay -1: not checked
    };
    const Case cases[] = {
        {"hauling", OX_HAULING, 8, 129, 16, 3},
        {"walking back", OX_WALKING_BACK, 0, 1, 16, 3},
        {"unloading", OX_UNLOADING, 8, 1, 16, -1},
        {"standing", AI_STAND, 0, 1, 16, -1},
    };
    for (const Case& k : cases) {
        const int32_t p = hire(PERSON_QUARRY_OX);
        ASSERT_GT(p, 0) << k.what;
        walking(p);
        Chimp& c = at(p);
        c.ai_status = k.state;
        c.carried = k.carried;
        c.phase = 0;
        c.march_delay = 0;
        c.frame_layout = 0;
        behave(p);
        EXPECT_EQ(c.base_frame, k.base_frame) << k.what;
        EXPECT_EQ(c.frame_layout, k.layout) << k.what;
        if (k.step_delay >= 0) {
            EXPECT_EQ(c.base_step_delay, k.step_delay) << k.what;
        }
        g_chimp_manager.clear_all_chimps();
    }
    // Unloaded, it stands for 2 of its ticks before it walks back.
    const int32_t u = hire(PERSON_QUARRY_OX);
    ASSERT_GT(u, 0);
    g_structure_table.slots[BASE].entrance_x = 160;
    g_structure_table.slots[BASE].entrance_y = 152;
    at(u).ai_status = OX_UNLOADING;
    at(u).carried = 0;
    behave(u);
    ASSERT_EQ(at(u).ai_status, OX_WALKING_BACK);
    EXPECT_EQ(at(u).march_delay, 2);
    g_chimp_manager.clear_all_chimps();
    // At its base with less than a load: frame delay 4 and back to its place.
    const int32_t b = hire(PERSON_QUARRY_OX);
    ASSERT_GT(b, 0);
    at(b).ai_status = OX_AT_BASE;
    at(b).carried = 0;
    at(b).frame_delay = 0;
    behave(b);
    EXPECT_EQ(at(b).frame_delay, 4);
    EXPECT_EQ(at(b).frame_layout, 0);
    // Resting: up to entry 8, back down to 1 and held there.
    Chimp& r = at(b);
    r.ai_status = OX_RESTING;
    r.view_facing = 2;
    for (int32_t i = 0; i < 145; ++i) {
        r.anim_frame_no = i;
        behave(b);
        ASSERT_EQ(r.ai_status, OX_RESTING) << i;
        EXPECT_EQ(r.frame_delay, 4);
        const int32_t entry = i < 8 ? i + 1 : std::max(15 - i, 1);
        EXPECT_EQ(r.gfx_no, 249 + 2 + 8 * entry) << "entry " << i;
    }
}

// The ox's end: it dies by one table of 28 entries at frame delay 4, its
// frames 320 + entry (332 + entry while laden) up to 12, then held, and
// its last frame 332 (344 laden); its fade out holds at 32 and removes it
// once it has run 33 ticks.
TEST_F(QuarryTeam, TheOxDiesWithinItsFramesAndFadesOut) {
    for (const int16_t load : {0, 8}) {
        const int32_t p = hire(PERSON_QUARRY_OX);
        ASSERT_GT(p, 0);
        Chimp& c = at(p);
        c.carried = load;
        c.dying = 1;
        c.ai_status = AI_DEATH_SLAIN;
        const int32_t first = load > 0 ? 332 : 320;
        for (int32_t i = 0; i < 28; ++i) {
            c.anim_frame_no = i;
            behave(p);
            ASSERT_EQ(c.ai_status, AI_DEATH_SLAIN) << load << " entry " << i;
            EXPECT_EQ(c.frame_delay, 4);
            EXPECT_EQ(c.gfx_no, first + std::min(i + 1, 12)) << load << " entry " << i;
        }
        c.anim_frame_no = 28;
        behave(p);
        EXPECT_EQ(c.gfx_no, first + 12) << load;
        ASSERT_EQ(c.ai_status, AI_FADE_OUT) << load;
        std::vector<int32_t> fades;
        for (int32_t t = 0; t < 40 && c.status == CHIMP_ACTIVE; ++t) {
            behave(p);
            fades.push_back(c.fade);
        }
        EXPECT_EQ(fades.size(), 33u) << load;
        EXPECT_EQ(fades.back(), 32) << load;
        EXPECT_EQ(c.status, CHIMP_REMOVED) << load;
        g_chimp_manager.clear_all_chimps();
    }
}

}  // namespace
}  // namespace vk
