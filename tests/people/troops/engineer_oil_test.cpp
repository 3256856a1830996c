// The engineers at an oil smelter: the tender fetches pitch from the
// stockpile and adds it to the cauldron, the cauldron fills a pot for the
// engineer waiting, and he pours it on the tile his group names.
#include "people/workers/economy_town.h"

#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/placement.h"
#include "military/tribe_table.h"
#include "net/net_session.h"
#include "military/tribes.h"
#include "people/missiles.h"
#include "people/troops/engineer.h"
#include "world/world_map.h"

#include <set>
#include <vector>

namespace vk {
namespace {

class EngineerOil : public test::EconomyTown {
protected:
    static int32_t place(int32_t code, int32_t x, int32_t y) {
        WorldMap& m = g_world_map;
        const int32_t held = debug_free_build;
        debug_free_build = 1;
        m.last_placed = 0;
        place_building(1, x, y, code, footprint_side_of_code(code), PLACEMENT_NO_VARIANT);
        debug_free_build = held;
        return g_structure_table.used(m.last_placed) != nullptr ? m.last_placed : 0;
    }
    static int32_t live_missiles(int32_t kind) {
        int32_t n = 0;
        for (int32_t s = 1; s < MISSILE_SLOTS; ++s)
            if (g_missile_table.slots[s].state != MISSILE_FREE && g_missile_table.slots[s].kind == kind) ++n;
        return n;
    }
    // A smelter of lord 1 with pitch in the stockpile and two engineers
    // sent to it; only the smelter works. Its slot, 0 when not placed.
    int32_t smelter_with_engineers(int32_t pitch, int32_t (&engineers)[2]) {
        const int32_t smelter = place(BUILD_CODE_OIL_SMELTER, CX + 4, CY + 26);
        if (smelter == 0) return 0;
        for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
            if (building(s).state != STRUCTURE_FREE && s != smelter) building(s).workers_off = 1;
        const int32_t yard = g_structure_table.find_store_with_room(GOOD_PITCH, 1, 1);
        if (yard == 0) return 0;
        for (int32_t k = 0; k < pitch; ++k)
            if (g_structure_table.change_structure_stock(yard, building(yard).serial, GOOD_PITCH, 1,
                                                         pile_capacity(GOOD_PITCH), STOCK_COMMIT) == 0)
                return 0;
        headless_run_ticks(1);  // the smelter stands
        Structure& sm = building(smelter);
        for (int32_t k = 0; k < 2; ++k) {
            engineers[k] =
                g_chimp_manager.spawn_chimp(1, 1, (sm.entrance_x + k) * 8, sm.entrance_y * 8, 8, PERSON_ENGINEER);
            if (engineers[k] == 0) return 0;
            Chimp& e = chimp(engineers[k]);
            e.target_building = static_cast<int16_t>(smelter);
            e.target_serial = sm.serial;
            e.building = static_cast<int16_t>(smelter);
            e.building_serial = sm.serial;
            e.ai_status = AI_ENGINEER_AT_SMELTER;
        }
        return smelter;
    }
};

// One engineer at a smelter holding `pitch`, brought to his work spot and
// tending: his slot, 0 when that did not come about.
class EngineerTender : public EngineerOil {
protected:
    int32_t tender_at(int32_t smelter, int32_t pitch) {
        Structure& sm = building(smelter);
        const int32_t e = g_chimp_manager.spawn_chimp(1, 1, sm.entrance_x * 8, sm.entrance_y * 8, 8, PERSON_ENGINEER);
        if (e == 0) return 0;
        Chimp& c = chimp(e);
        c.target_building = c.building = static_cast<int16_t>(smelter);
        c.target_serial = c.building_serial = sm.serial;
        c.ai_status = AI_ENGINEER_AT_SMELTER;
        sm.stock[GOOD_PITCH] = static_cast<int16_t>(pitch);
        const auto tending = [&] {
            return c.is_tender == 1 && c.ai_status == AI_ENGINEER_AT_SMELTER && c.frame_layout == 0 &&
                   g_chimp_manager.chimp_route_finished(e) != 0;
        };
        if (run_until(tending, 2000) < 0) return 0;
        sm.stock[GOOD_PITCH] = static_cast<int16_t>(pitch);
        return e;
    }
    int32_t lone_smelter() {
        const int32_t smelter = place(BUILD_CODE_OIL_SMELTER, CX + 4, CY + 26);
        if (smelter == 0) return 0;
        for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
            if (building(s).state != STRUCTURE_FREE && s != smelter) building(s).workers_off = 1;
        headless_run_ticks(1);  // the smelter stands
        return smelter;
    }
};

// The tender tends by his table: plain frames from 377 with the entries 8,
// 8, 9, 9, 10, 10, 9, 9, each held 9 ticks (frame delay 8); with no
// engineer waiting for a pot he keeps tending while the cauldron holds 9
// units of pitch or more, and leaves to fetch pitch below that.
TEST_F(EngineerTender, HeTendsByHisTableAndFetchesPitchBelowNine) {
    const int32_t smelter = lone_smelter();
    ASSERT_GT(smelter, 0);
    // Pitch in a goods yard to fetch.
    const int32_t yard = g_structure_table.find_store_with_room(GOOD_PITCH, 1, 1);
    ASSERT_GT(yard, 0);
    ASSERT_EQ(g_structure_table.change_structure_stock(yard, building(yard).serial, GOOD_PITCH, 4,
                                                       pile_capacity(GOOD_PITCH), STOCK_COMMIT),
              1);
    for (const int32_t pitch : {9, 8}) {
        const int32_t e = tender_at(smelter, pitch);
        ASSERT_GT(e, 0) << pitch;
        Chimp& c = chimp(e);
        // From the table's first entry.
        c.anim_frame_no = 0;
        c.anim_last_advance = c.anim_clock;
        std::vector<int32_t> frames;
        for (int32_t t = 0; t < 8 * 9 - 1; ++t) {
            headless_run_ticks(1);
            building(smelter).stock[GOOD_PITCH] = static_cast<int16_t>(pitch);
            if (frames.empty() || frames.back() != c.gfx_no) frames.push_back(c.gfx_no);
        }
        EXPECT_EQ(frames, (std::vector<int32_t>{384, 385, 386, 385})) << pitch;
        EXPECT_EQ(c.ai_status, AI_ENGINEER_AT_SMELTER) << pitch << ": the table is not over yet";
        headless_run_ticks(2);
        EXPECT_EQ(c.ai_status, pitch >= 9 ? int16_t{AI_ENGINEER_AT_SMELTER} : int16_t{ENGINEER_FETCHING_PITCH})
            << pitch;
        c.status = CHIMP_REMOVED;
        headless_run_ticks(1);
    }
}

// A tender whose animation counter stands past his table's 8 entries starts
// it again from its first entry; it does not count as a table played out.
TEST_F(EngineerTender, HisCounterPastHisTableStartsItAgain) {
    const int32_t smelter = lone_smelter();
    ASSERT_GT(smelter, 0);
    const int32_t e = tender_at(smelter, 0);
    ASSERT_GT(e, 0);
    Chimp& c = chimp(e);
    c.anim_frame_no = 9;
    c.anim_last_advance = c.anim_clock;
    headless_run_ticks(1);
    EXPECT_EQ(c.ai_status, AI_ENGINEER_AT_SMELTER) << "with no pitch a played-out table sends him for some";
    EXPECT_EQ(c.gfx_no, 384);
}

// Into the smelter and out again: the tender fills the waiting engineer's
// pot inside, fading out by 2 a tick (held at 31) and gone from the map after
// 33 ticks; out again he fades in from 32 by 2 a tick, walking frames, back
// to his work in 33 ticks; the engineer who waited stands empty-handed by
// his facing (frames from 677) until the pot is his.
TEST_F(EngineerTender, TheTenderFadesInAndOutOfTheSmelterForTheWaitingEngineersPot) {
    const int32_t smelter = lone_smelter();
    ASSERT_GT(smelter, 0);
    const int32_t tender = tender_at(smelter, 12);
    ASSERT_GT(tender, 0);
    Structure& sm = building(smelter);
    const int32_t bearer =
        g_chimp_manager.spawn_chimp(1, 1, (sm.entrance_x + 1) * 8, sm.entrance_y * 8, 8, PERSON_ENGINEER);
    ASSERT_GT(bearer, 0);
    Chimp& b = chimp(bearer);
    b.target_building = b.building = static_cast<int16_t>(smelter);
    b.target_serial = b.building_serial = sm.serial;
    b.ai_status = AI_ENGINEER_AT_SMELTER;
    ASSERT_GE(run_until([&] { return sm.oil_waiting == bearer && g_chimp_manager.chimp_route_finished(bearer); }, 2000),
              0);
    headless_run_ticks(1);
    EXPECT_EQ(b.gfx_no, 677 + b.view_facing);
    EXPECT_EQ(b.frame_layout, 0);
    Chimp& c = chimp(tender);
    ASSERT_GE(run_until([&] { return c.ai_status == AI_FADE; }, 200), 0);
    std::vector<int32_t> fades;
    int32_t t = 0;
    for (; t < 100 && c.ai_status == AI_FADE; ++t) {
        fades.push_back(c.fade);
        headless_run_ticks(1);
    }
    EXPECT_EQ(t, 33);
    ASSERT_GE(fades.size(), 17u);
    EXPECT_EQ(fades[1], 2);
    EXPECT_EQ(fades[15], 30);
    EXPECT_EQ(fades[16], 31);
    EXPECT_EQ(fades[17], 31);
    EXPECT_EQ(c.ai_status, ENGINEER_FILLING_POT);
    EXPECT_EQ(c.hidden, 1);
    ASSERT_GE(run_until([&] { return c.ai_status == AI_FADE; }, 3000), 0);
    EXPECT_EQ(c.frame_layout, 16);
    EXPECT_EQ(c.base_frame, 1);
    fades.clear();
    for (t = 0; t < 100 && c.ai_status == AI_FADE; ++t) {
        fades.push_back(c.fade);
        headless_run_ticks(1);
    }
    EXPECT_EQ(t, 33);
    ASSERT_GE(fades.size(), 17u);
    EXPECT_EQ(fades[1], 30);
    EXPECT_EQ(fades[15], 2);
    for (size_t k = 16; k < fades.size(); ++k) EXPECT_EQ(fades[k], 0) << "tick " << k << " of the fade";
    EXPECT_EQ(c.ai_status, AI_ENGINEER_AT_SMELTER);
    EXPECT_EQ(c.hidden, 0);
    // The pot went to the engineer who waited.
    EXPECT_GE(run_until([&] { return b.carried == 1; }, 2000), 0);
}

TEST_F(EngineerOil, TheTenderKeepsTheCauldronInPitchAndTheBearerPoursAPot) {
    const int32_t smelter = place(BUILD_CODE_OIL_SMELTER, CX + 4, CY + 26);
    ASSERT_GT(smelter, 0);
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
        if (building(s).state != STRUCTURE_FREE && s != smelter) building(s).workers_off = 1;
    const int32_t yard = g_structure_table.find_store_with_room(GOOD_PITCH, 1, 1);
    ASSERT_GT(yard, 0);
    ASSERT_EQ(g_structure_table.change_structure_stock(yard, building(yard).serial, GOOD_PITCH, 2,
                                                       pile_capacity(GOOD_PITCH), STOCK_COMMIT),
              1);
    headless_run_ticks(1);  // the smelter stands
    ASSERT_EQ(building(smelter).state, STRUCTURE_LIVE);
    Structure& sm = building(smelter);
    // The sixteen work spots are the tiles of the smelter's 4x4 ground in
    // front of it, open ground, none on the smelter's own footprint.
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t t = sm.tile_list[i];
        ASSERT_GT(t, 0) << i;
        const Structure* ground = g_structure_table.used(g_world_map.building_id[t]);
        ASSERT_NE(ground, nullptr) << i;
        EXPECT_EQ(ground->type, BUILDING_PARADE_GROUND_OIL) << i;
        EXPECT_EQ(g_world_map.tile_flags[t] & (TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID), 0u) << i;
    }
    int32_t engineers[2];
    for (int32_t k = 0; k < 2; ++k) {
        engineers[k] =
            g_chimp_manager.spawn_chimp(1, 1, (sm.entrance_x + k) * 8, sm.entrance_y * 8, 8, PERSON_ENGINEER);
        ASSERT_GT(engineers[k], 0);
        Chimp& e = chimp(engineers[k]);
        e.target_building = static_cast<int16_t>(smelter);
        e.target_serial = sm.serial;
        e.building = static_cast<int16_t>(smelter);
        e.building_serial = sm.serial;
        e.ai_status = AI_ENGINEER_AT_SMELTER;
    }
    int32_t bearer = 0;
    ASSERT_GE(run_until(
                  [&] {
                      for (const int32_t e : engineers)
                          if (chimp(e).ai_status == ENGINEER_HOLDING_OIL && chimp(e).carried == 1) bearer = e;
                      return bearer != 0;
                  },
                  20000),
              0);
    // The pitch came from the stockpile, one unit per trip.
    EXPECT_LT(building(yard).stock[GOOD_PITCH], 2);
    // His group names a tile: he pours the pot there.
    Chimp& b = chimp(bearer);
    b.target_type = OIL_TARGET_CHOSEN;
    b.target_x = static_cast<int16_t>(b.tile_x + 1);
    b.target_y = b.tile_y;
    ASSERT_GE(run_until([&] { return live_missiles(MISSILE_KIND_BOILING_OIL) > 0; }, 400), 0);
    EXPECT_EQ(b.carried, 0);
}

// Every pot goes to an enemy within his reach of 4 tiles: after a pour he
// walks back to the place he poured from with his next pot and looks for a
// target there, never pouring on the tile he walked to.
TEST_F(EngineerOil, EveryPotIsPouredOnAnEnemyNeverOnHisOwnTile) {
    // Lord 1 is a player's: no planner of a computer lord orders his men.
    const int32_t held_id = g_net_session.slot_dpid[1];
    g_net_session.slot_dpid[1] = 1;
    struct Restore {
        int32_t id;
        ~Restore() { g_net_session.slot_dpid[1] = id; }
    } restore{held_id};
    int32_t engineers[2] = {};
    const int32_t smelter = smelter_with_engineers(8, engineers);
    ASSERT_GT(smelter, 0);
    // One group of lord 1 holds both, in the aggressive stance.
    const int32_t group = create_group(1, 0);
    ASSERT_GT(group, 0);
    for (const int32_t e : engineers) add_group_member(e, group);
    g_tribe_table.active(group)->stance = 2;
    // Enemies of lord 2 stand in a ring of 3 tiles around the smelter's
    // work spots; they do not die of a pot.
    const Structure& sm = building(smelter);
    std::vector<int32_t> enemies;
    for (int32_t dx = -2; dx <= 4; dx += 2) {
        const int32_t e = g_chimp_manager.spawn_chimp(2, 2, (sm.entrance_x + dx) * 8 + 4, (sm.entrance_y + 3) * 8 + 4,
                                                      8, PERSON_LADDERMAN);
        ASSERT_GT(e, 0);
        chimp(e).ai_status = AI_STAND;
        chimp(e).hps = chimp(e).max_hps = 1000000;
        enemies.push_back(e);
    }
    struct Pour {
        int32_t at_x, at_y;
        bool at_engineer;
    };
    std::vector<Pour> pours;
    std::set<int32_t> seen;
    const int32_t waited = run_until(
        [&] {
            for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
                const Missile& m = g_missile_table.slots[s];
                if (m.state == MISSILE_FREE || m.kind != MISSILE_KIND_BOILING_OIL || !seen.insert(m.serial).second)
                    continue;
                const int32_t x = m.target[0] / 8, y = m.target[1] / 8;
                bool at_engineer = false;
                for (const int32_t e : engineers)
                    at_engineer = at_engineer || (chimp(e).tile_x == x && chimp(e).tile_y == y);
                pours.push_back({x, y, at_engineer});
                // Taken out of the air: its fire would burn the pourers, who
                // stand within reach of the enemies.
                g_missile_table.release_missile(s);
            }
            return pours.size() >= 3;
        },
        60000);
    ASSERT_GE(waited, 0) << pours.size() << " pots poured";
    for (size_t k = 0; k < pours.size(); ++k) {
        const Pour& p = pours[k];
        EXPECT_FALSE(p.at_engineer) << "pot " << k + 1 << " on an engineer's tile " << p.at_x << "," << p.at_y;
        bool on_enemy = false;
        for (const int32_t e : enemies) on_enemy = on_enemy || (chimp(e).tile_x == p.at_x && chimp(e).tile_y == p.at_y);
        EXPECT_TRUE(on_enemy) << "pot " << k + 1 << " at " << p.at_x << "," << p.at_y;
    }
}

}  // namespace
}  // namespace vk
