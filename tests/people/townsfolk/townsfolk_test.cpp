// The townsfolk in a running town: the fireman puts out his lord's burning
// building; the families run home and out of the world when an enemy is
// about, and children leave an unpopular lord; the entertainers perform
// their own tricks and leave once 2,000 ticks old; the ghost fades in to its
// shimmer, haunts, and vanishes when attacked.
#include "people/workers/economy_town.h"

#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/household.h"
#include "buildings/placement.h"
#include "people/chimp_update.h"
#include "people/townsfolk/townsfolk.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace vk {
namespace {

using test::EconomyTown;

void stay_put() {}

class Townsfolk : public EconomyTown {
protected:
    void TearDown() override {
        chimp_behaviour_override[PERSON_ARCHER] = nullptr;
        EconomyTown::TearDown();
    }

    static int32_t person(int32_t type, int32_t x, int32_t y, int32_t lord = 1) {
        const int32_t slot = g_chimp_manager.spawn_chimp(lord, 0, x * 8, y * 8, 8, type);
        if (slot == 0) return 0;
        Chimp& c = chimp(slot);
        c.status = CHIMP_ACTIVE;
        c.fade = 0;
        c.change_after_fade = 0;
        return slot;
    }
    // An archer of lord 2 standing still far off: an enemy of lord 1.
    static int32_t enemy_troop() {
        chimp_behaviour_override[PERSON_ARCHER] = stay_put;
        const int32_t s = person(PERSON_ARCHER, CX + 60, CY + 60, 2);
        if (s != 0) chimp(s).military = 1;
        return s;
    }
    // An open tile near (x, y) on which a person may stand.
    static void open_tile_near(int32_t& x, int32_t& y) {
        for (int32_t r = 0; r < 20; ++r)
            for (int32_t dy = -r; dy <= r; ++dy)
                for (int32_t dx = -r; dx <= r; ++dx) {
                    const int32_t t = tile_at(x + dx, y + dy);
                    if (t < 0 || g_world_map.building_id[t] != 0 || g_world_map.region_id[t] == 0) continue;
                    if ((g_world_map.tile_flags[t] & IMPASSABLE_MASK) != 0) continue;
                    x += dx;
                    y += dy;
                    return;
                }
    }
    static bool gone(int32_t slot, int32_t serial) {
        const Chimp& c = chimp(slot);
        return c.status == CHIMP_FREE || c.serial != serial;
    }
    // The families the houses make, out in the town.
    void families() {
        for (int32_t k = 0; k < 3; ++k) {
            spawn_house_families();
            headless_run_ticks(40);
        }
    }
    struct Member {
        int32_t slot, serial, type, house;
    };
    static std::vector<Member> members() {
        std::vector<Member> m;
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
            const Chimp& c = chimp(s);
            if (c.status != CHIMP_FREE && (c.type == PERSON_MOTHER || c.type == PERSON_CHILD))
                m.push_back({s, c.serial, c.type, c.building});
        }
        return m;
    }
};

TEST_F(Townsfolk, AFiremanPutsOutHisLordsBurningBuilding) {
    const int32_t well = place_free(BUILD_CODE_WELL, CX + 24, CY + 4);
    ASSERT_NE(well, 0);
    const Structure& w = building(well);
    const int32_t man = person(PERSON_FIREMAN, w.entrance_x, w.entrance_y + 2);
    ASSERT_NE(man, 0);
    chimp(man).building = static_cast<int16_t>(well);
    chimp(man).building_serial = w.serial;
    chimp(man).work_point_x = w.entrance_x;
    chimp(man).work_point_y = w.entrance_y;
    chimp(man).new_job = 1;
    // At his post with nothing burning he waits there.
    ASSERT_GE(run_until([&] { return chimp(man).ai_status == FIREMAN_AT_POST; }, 300), 0);

    // The house nearest to his well.
    int32_t house = 0, best = 1 << 30;
    for (const int32_t h : town.houses) {
        const Structure* b = g_structure_table.used(h);
        if (b == nullptr) continue;
        const int32_t d = std::abs(b->tile_x - w.tile_x) + std::abs(b->tile_y - w.tile_y);
        if (d < best) {
            best = d;
            house = h;
        }
    }
    ASSERT_NE(house, 0);
    ASSERT_EQ(g_structure_table.set_structure_on_fire(house), 1);
    ASSERT_GE(run_until([&] { return chimp(man).ai_status == FIREMAN_TO_FIRE; }, 200), 0);
    // He douses every building of his lord that burns (the fire may have
    // spread) until none does; the house still stands.
    int32_t throws = 0;
    ASSERT_GE(run_until(
                  [&] {
                      if (chimp(man).ai_status == FIREMAN_DOUSING && chimp(man).anim_frame_no == 0) ++throws;
                      return g_structure_table.lord_has_burning_structure(1) == 0;
                  },
                  3000),
              0);
    EXPECT_GE(throws, 1);
    EXPECT_EQ(building(house).burn_counter, 0);
    EXPECT_NE(building(house).state, STRUCTURE_FREE);
    EXPECT_EQ(chimp(man).fire_seen, 1);
    EXPECT_GE(run_until([&] { return chimp(man).ai_status == FIREMAN_AT_POST; }, 1500), 0);
}

TEST_F(Townsfolk, FamiliesLeaveWhenAnEnemyComesAndChildrenLeaveAnUnpopularLord) {
    enum Cause { ENEMY, UNPOPULAR };
    for (const Cause cause : {ENEMY, UNPOPULAR}) {
        SCOPED_TRACE(cause == ENEMY ? "enemy" : "unpopular");
        families();
        const std::vector<Member> m = members();
        int32_t mothers = 0, children = 0;
        for (const Member& p : m) (p.type == PERSON_MOTHER ? mothers : children) += 1;
        ASSERT_GT(mothers, 0);
        ASSERT_GT(children, 0);
        EXPECT_EQ(lord().mothers, mothers);
        EXPECT_EQ(lord().children, children);

        int32_t enemy = 0;
        if (cause == ENEMY) {
            enemy = enemy_troop();
            ASSERT_NE(enemy, 0);
        } else {
            lord().popularity = 4900;
        }
        std::set<int32_t> frightened, ran_home;
        ASSERT_GE(run_until(
                      [&] {
                          bool all_gone = true;
                          for (const Member& p : m) {
                              if (gone(p.slot, p.serial)) continue;
                              if (cause == UNPOPULAR && p.type == PERSON_MOTHER) continue;
                              all_gone = false;
                              const int32_t s = chimp(p.slot).ai_status;
                              if (s == MOTHER_FRIGHTENED && p.type == PERSON_MOTHER) frightened.insert(p.slot);
                              const int32_t home =
                                  p.type == PERSON_MOTHER ? int32_t{MOTHER_RUNNING_HOME} : int32_t{CHILD_RUNNING_HOME};
                              if (s == home) ran_home.insert(p.slot);
                          }
                          return all_gone;
                      },
                      cause == ENEMY ? 3000 : 8000),
                  0);
        if (cause == ENEMY) {
            // Every mother screams first, then all run home.
            EXPECT_EQ(static_cast<int32_t>(frightened.size()), mothers);
            EXPECT_EQ(static_cast<int32_t>(ran_home.size()), mothers + children);
        } else {
            // Only the children leave an unpopular lord.
            for (const Member& p : m) {
                if (p.type == PERSON_MOTHER) {
                    EXPECT_FALSE(gone(p.slot, p.serial));
                }
            }
        }
        // The houses forget them as they go.
        for (const Member& p : m) {
            const Structure& h = building(p.house);
            if (p.type == PERSON_CHILD) {
                EXPECT_EQ(h.workers_present, 0) << p.house;
            } else if (cause == ENEMY) {
                EXPECT_EQ(h.recorded_person, 0) << p.house;
            }
        }
        if (enemy != 0) chimp(enemy).status = CHIMP_REMOVED;
        lord().popularity = 7000;
        // Every mother leaves before the next round.
        for (const Member& p : m)
            if (!gone(p.slot, p.serial)) chimp(p.slot).ai_status = AI_FADE_OUT;
        headless_run_ticks(40);
    }
}

// An entertainer grows a tick older on each of its ticks; its show's
// decision sends it away once it is 2,000 ticks old, not at 1,999.
TEST_F(Townsfolk, AnEntertainerLeavesAtItsShowOnceTwoThousandTicksOld) {
    for (const int32_t type : {PERSON_JUGGLER, PERSON_FIRE_EATER}) {
        SCOPED_TRACE(type);
        const KeyBuilding& camp = lord().key_buildings[KEY_BUILDING_CAMPGROUND];
        int32_t x = camp.x + 4, y = camp.y + 4;
        open_tile_near(x, y);
        const int32_t e = person(type, x, y);
        ASSERT_NE(e, 0);
        Chimp& c = chimp(e);
        auto show_at_age = [&](int32_t age) {
            c.ai_status = ENTERTAINER_SHOW;
            c.age() = static_cast<int16_t>(age);
            current_chimp = e;
            if (type == PERSON_JUGGLER) behave_juggler();
            else behave_fire_eater();
            return c.ai_status;
        };
        EXPECT_NE(show_at_age(1998), AI_FADE_OUT);
        EXPECT_EQ(c.age(), 1999);
        EXPECT_EQ(show_at_age(1999), AI_FADE_OUT);
        EXPECT_EQ(c.fade, 0);
        c.status = CHIMP_REMOVED;
    }
}

TEST_F(Townsfolk, EntertainersPerformTheirOwnTricksAndLeaveAtTheirAge) {
    struct Case {
        int32_t type;
        std::set<int32_t> tricks;
        // Each trick's frames, state 2.. on: from its first frame + 1 up to
        // the next animation's first frame (juggler 144, 144, 162, 144, 180,
        // fire eater 128, 145, 161; their deaths at 196 and 177).
        std::vector<std::pair<int32_t, int32_t>> frames;
    };
    const Case cases[] = {
        {PERSON_JUGGLER,
         {ENTERTAINER_TRICK_A, ENTERTAINER_TRICK_B, ENTERTAINER_TRICK_C, JUGGLER_TRICK_D, JUGGLER_TRICK_FINISH},
         {{145, 162}, {145, 162}, {163, 180}, {145, 162}, {181, 196}}},
        {PERSON_FIRE_EATER,
         {ENTERTAINER_TRICK_A, ENTERTAINER_TRICK_B, ENTERTAINER_TRICK_C},
         {{129, 145}, {146, 161}, {162, 177}}},
    };
    constexpr int32_t AGE = 2000;  // an entertainer leaves at 2,000 ticks of age
    const KeyBuilding& camp = lord().key_buildings[KEY_BUILDING_CAMPGROUND];
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        int32_t x = camp.x + 4, y = camp.y + 4;
        open_tile_near(x, y);
        const int32_t e = person(k.type, x, y);
        ASSERT_NE(e, 0);
        const int32_t serial = chimp(e).serial;
        chimp(e).change_after_fade = 1;
        std::set<int32_t> tricks;
        int32_t age_at_leaving = -1, fading = 0;
        for (int32_t t = 0; t < AGE + 1000 && !gone(e, serial); ++t) {
            headless_run_ticks(1);
            if (gone(e, serial)) break;
            Chimp& c = chimp(e);
            EXPECT_EQ(lord().entertainment_present, 1);
            if (c.ai_status >= ENTERTAINER_TRICK_A && c.ai_status <= JUGGLER_TRICK_FINISH) tricks.insert(c.ai_status);
            // A tick that played the trick (its state before the behaviour
            // ran the same).
            if (c.ai_status >= ENTERTAINER_TRICK_A && c.ai_status <= JUGGLER_TRICK_FINISH &&
                c.prev_ai_status == c.ai_status) {
                const auto& f = k.frames[static_cast<size_t>(c.ai_status - ENTERTAINER_TRICK_A)];
                EXPECT_GE(c.gfx_no, f.first) << "state " << c.ai_status;
                EXPECT_LE(c.gfx_no, f.second) << "state " << c.ai_status;
            }
            if (c.ai_status == AI_FADE_OUT) {
                if (age_at_leaving < 0) age_at_leaving = c.age();
                ++fading;
            }
        }
        EXPECT_TRUE(gone(e, serial));
        // A show starts with a walk and four tricks; it ends at a decision
        // once 2,000 ticks old, with the fade-out: removed when its count
        // passes 32, deleted at the next update (34 ticks seen fading).
        EXPECT_GE(age_at_leaving, AGE);
        EXPECT_LT(age_at_leaving, AGE + 1000);
        EXPECT_EQ(fading, 34);
        for (const int32_t s : tricks) EXPECT_TRUE(k.tricks.count(s) == 1) << s;
        EXPECT_GE(tricks.size(), 2u);
    }
}

TEST_F(Townsfolk, AGhostFadesInShimmersWhileItHauntsAndVanishesWhenAttacked) {
    // The shimmer table: runs of 0 x5, 1 x5, 2 x30, 1 x10, 2 x5, 3 x5, 4 x30,
    // 3 x3, 2 x4, 1 x3.
    const int32_t expected[][2] = {{0, 0},  {4, 0},  {5, 1},  {10, 2}, {39, 2}, {40, 1}, {50, 2},
                                   {55, 3}, {60, 4}, {89, 4}, {90, 3}, {93, 2}, {97, 1}, {99, 1}};
    for (const auto& e : expected) EXPECT_EQ(ghost_shimmer(e[0]), e[1]) << e[0];

    const KeyBuilding& camp = lord().key_buildings[KEY_BUILDING_CAMPGROUND];
    int32_t x = camp.x + 4, y = camp.y + 4;
    open_tile_near(x, y);
    const int32_t g = person(PERSON_GHOST, x, y);
    ASSERT_NE(g, 0);
    chimp(g).fade = 32;
    chimp(g).ai_status = GHOST_APPEARING;
    // 32 down by one a tick: below 22 on the 11th tick.
    headless_run_ticks(10);
    EXPECT_EQ(chimp(g).ai_status, GHOST_APPEARING);
    headless_run_ticks(1);
    EXPECT_EQ(chimp(g).ai_status, GHOST_HAUNTING);
    std::set<int32_t> fades;
    for (int32_t t = 0; t < GHOST_SHIMMER_TICKS; ++t) {
        headless_run_ticks(1);
        ASSERT_EQ(chimp(g).ai_status, GHOST_HAUNTING);
        fades.insert(chimp(g).fade);
        EXPECT_EQ(chimp(g).military, 0);
    }
    EXPECT_EQ(fades, (std::set<int32_t>{22, 23, 24, 25, 26}));
    EXPECT_GE(lord().non_citizens, 1);

    const int32_t serial = chimp(g).serial;
    chimp(g).ai_status = AI_FIGHTING;
    headless_run_ticks(1);
    EXPECT_EQ(chimp(g).ai_status, GHOST_VANISHING);
    // From at most 26, one step a tick until past 32.
    EXPECT_GE(run_until([&] { return gone(g, serial); }, 12), 0);
}

}  // namespace
TEST_F(Townsfolk, BeyondSeventyFiveFamilyPersonsOfALordTheLaterOnesFadeOut) {
    ASSERT_TRUE(members().empty());
    const Structure& h = building(town.houses[0]);
    std::vector<int32_t> made;
    for (int32_t k = 0; k < 80; ++k) {
        const int32_t s = person(k % 2 == 0 ? PERSON_MOTHER : PERSON_CHILD, h.entrance_x, h.entrance_y + 2);
        ASSERT_NE(s, 0);
        chimp(s).building = static_cast<int16_t>(town.houses[0]);
        chimp(s).building_serial = h.serial;
        chimp(s).ai_status = MOTHER_IDLE;
        made.push_back(s);
    }
    headless_run_ticks(1);
    EXPECT_EQ(lord().mothers + lord().children, 80);
    // The persons run in slot order: the 76th and later leave.
    std::sort(made.begin(), made.end());
    for (size_t k = 0; k < made.size(); ++k)
        EXPECT_EQ(chimp(made[k]).ai_status == AI_FADE_OUT, k >= 75) << k;
}

TEST_F(Townsfolk, AGameLeaderTakesFourToElevenFollowersAndLetsThemGoWhenTheGameEnds) {
    const Structure& h = building(town.houses[0]);
    std::vector<int32_t> kids;
    for (int32_t k = 0; k < 6; ++k) {
        const int32_t s = person(PERSON_CHILD, h.entrance_x + k % 3, h.entrance_y + 2 + k / 3);
        ASSERT_NE(s, 0);
        chimp(s).building = static_cast<int16_t>(town.houses[0]);
        chimp(s).building_serial = h.serial;
        chimp(s).ai_status = CHILD_IDLE;
        kids.push_back(s);
    }
    std::sort(kids.begin(), kids.end());
    // The first in slot order leads: it runs before the others in a tick.
    const int32_t leader = kids[0];
    chimp(leader).ai_status = CHILD_LEADING;
    chimp(leader).phase = 1;
    headless_run_ticks(1);
    EXPECT_EQ(lord().children_game_leader, leader);
    EXPECT_EQ(lord().children_game_serial, chimp(leader).serial);
    int32_t followers = 0;
    for (size_t k = 1; k < kids.size(); ++k) {
        const Chimp& c = chimp(kids[k]);
        if (c.ai_status != CHILD_FOLLOWING) continue;
        ++followers;
        EXPECT_EQ(c.order_target, leader);
    }
    // At least four are asked for; five are there.
    EXPECT_GE(followers, 4);
    // 300 ticks of gathering, then three to seven runs; the record is
    // cleared when the game ends.
    ASSERT_GE(run_until([&] { return chimp(leader).ai_status == CHILD_LEADER_RUNS; }, 302), 0);
    EXPECT_GE(run_until([&] { return lord().children_game_leader == 0; }, 20000), 0);
    EXPECT_NE(chimp(leader).ai_status, CHILD_LEADER_RUNS);
}

TEST_F(Townsfolk, TwoGirlsPlayTheirGameAndGoBackToDeciding) {
    const Structure& h = building(town.houses[0]);
    int32_t x = h.entrance_x + 2, y = h.entrance_y + 3;
    open_tile_near(x, y);
    int32_t girls[2] = {};
    for (int32_t k = 0; k < 2; ++k) {
        girls[k] = person(PERSON_CHILD, x + 3 * k, y);
        ASSERT_NE(girls[k], 0);
        Chimp& c = chimp(girls[k]);
        c.sprite_set = CHIMP_GIRL_SPRITE_SET;
        c.building = static_cast<int16_t>(town.houses[0]);
        c.building_serial = h.serial;
        // Her approach starts at the last of the four spots and wraps.
        c.random = 3;
        c.ai_status = CHILD_IDLE;
    }
    Chimp& seeker = chimp(girls[0]);
    Chimp& partner = chimp(girls[1]);
    seeker.ai_status = CHILD_GIRLS_SEEKING;
    seeker.phase = 1;
    headless_run_ticks(1);
    EXPECT_EQ(partner.ai_status, CHILD_GIRLS_APPROACH);
    EXPECT_EQ(partner.order_target, girls[0]);
    EXPECT_EQ(seeker.order_target, girls[1]);
    const int32_t rounds = seeker.state_ticks;
    EXPECT_GE(rounds, 1);
    EXPECT_LE(rounds, 5);
    bool played_together = false;
    ASSERT_GE(run_until(
                  [&] {
                      if (seeker.ai_status == CHILD_GIRLS_PLAY_A && partner.ai_status == CHILD_GIRLS_PLAY_B)
                          played_together = true;
                      return played_together && seeker.ai_status != CHILD_GIRLS_PLAY_A &&
                             seeker.ai_status != CHILD_GIRLS_PLAY_B;
                  },
                  3000),
              0);
    EXPECT_TRUE(played_together);
    // The partner stands on a tile beside the seeker.
    EXPECT_EQ(std::abs(seeker.tile_x - partner.tile_x) + std::abs(seeker.tile_y - partner.tile_y), 1);
}

}  // namespace vk
