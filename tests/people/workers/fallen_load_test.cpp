// A worker who falls while carrying goods loses his load where he falls:
// whether an arrow, a blow, fire or sickness kills him, the goods ledger
// books the load as dropped, so the goods held always equal what was made,
// less what was used or dropped, tick by tick.
#include "people/workers/economy_town.h"

#include "buildings/goods_ledger.h"
#include "people/combat.h"
#include "people/missile_kinds.h"
#include "people/missiles.h"
#include "people/workers/job_cycle.h"
#include "platform/app/headless_audit.h"

#include <string>

namespace vk {
namespace {

using test::EconomyTown;

enum class Death { Arrow, Blow, Fire, Sickness };

const char* death_name(Death d) {
    switch (d) {
        case Death::Arrow: return "an arrow";
        case Death::Blow: return "a blow";
        case Death::Fire: return "fire";
        case Death::Sickness: return "sickness";
    }
    return "";
}

class FallenLoad : public EconomyTown {
protected:
    // Puts n units of the good into the goods yards.
    static void stock_yard(int32_t good, int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            const int32_t yard = g_structure_table.find_store_with_room(good, 1, 1);
            ASSERT_GT(yard, 0);
            ASSERT_EQ(g_structure_table.change_structure_stock(yard, building(yard).serial, good, 1,
                                                               pile_capacity(good), STOCK_COMMIT),
                      1);
        }
    }
    // The first person of the type carrying a load of the good, 0 when none
    // does within the ticks.
    static int32_t wait_for_load(int32_t type, int32_t good, int32_t limit) {
        int32_t found = 0;
        run_until(
            [&] {
                for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
                    const Chimp& c = g_chimp_manager.slots[s];
                    if (c.status == CHIMP_FREE || c.type != type || c.carried <= 0 || carried_good(c) != good) continue;
                    found = s;
                    return true;
                }
                return false;
            },
            limit);
        return found;
    }
    // An enemy swordsman of lord 2 beside the person.
    static int32_t enemy_beside(const Chimp& c) {
        return g_chimp_manager.spawn_chimp(2, 2, (c.tile_x + 1) * 8 + 4, c.tile_y * 8 + 4, c.z, PERSON_SWORDSMAN);
    }
    static void kill(int32_t slot, Death how) {
        Chimp& c = chimp(slot);
        switch (how) {
            case Death::Arrow: {
                const int32_t x = c.tile_x * 8 + 4, y = c.tile_y * 8 + 4;
                const int32_t m = spawn_missile(0, 2, 0, x - 40, y, c.z + 30, x, y, c.z, MISSILE_KIND_ARROW, 0);
                ASSERT_GT(m, 0);
                ASSERT_EQ(apply_missile_hit(slot, m, 0), 1);
                break;
            }
            case Death::Blow: {
                const int32_t enemy = enemy_beside(c);
                ASSERT_GT(enemy, 0);
                for (int32_t k = 0; k < 100 && c.dying == 0; ++k) apply_melee_hit(enemy, slot);
                break;
            }
            case Death::Fire:
                for (int32_t k = 0; k < 100 && c.status != CHIMP_TYPE_CHANGE; ++k) apply_fire_damage(slot);
                break;
            case Death::Sickness: g_chimp_manager.hurt_chimp_by_percent(slot, 100); break;
        }
        ASSERT_TRUE(c.dying != 0 || c.status == CHIMP_TYPE_CHANGE) << "the person did not fall";
    }
};

// Each carrier of the town with his load (the apple farmer's 3 apples, the
// baker's 8 loaves, the ox's stone, the miller's flour, the pitchman's
// pitch), killed in each way: the load is gone from the world and booked as
// dropped, and the audit of the goods holds on every tick until the body
// has gone.
TEST_F(FallenLoad, AWorkerKilledWithHisLoadDropsItAndTheLedgerBooksIt) {
    struct Carrier {
        const char* name;
        int32_t type, good, limit;
        void (*prepare)();
    };
    const Carrier carriers[] = {
        {"apple farmer", PERSON_FARMER_APPLES, GOOD_APPLES, 6000, [] {}},
        {"baker", PERSON_BAKER, GOOD_BREAD, 8000, [] { stock_yard(GOOD_FLOUR, 2); }},
        {"miller", PERSON_MILLER, GOOD_FLOUR, 6000, [] { stock_yard(GOOD_WHEAT, 2); }},
        {"ox", PERSON_QUARRY_OX, GOOD_STONE, 8000, [] {}},
        {"pitchman", PERSON_PITCHMAN, GOOD_PITCH, 6000, [] {}},
    };
    for (const Carrier& k : carriers) {
        for (const Death how : {Death::Arrow, Death::Blow, Death::Fire, Death::Sickness}) {
            SCOPED_TRACE(std::string(k.name) + " killed by " + death_name(how));
            TearDown();
            SetUp();
            headless_add_peasants(1, 12);
            k.prepare();
            const int32_t slot = wait_for_load(k.type, k.good, k.limit);
            ASSERT_GT(slot, 0) << "nobody carried the good";
            const int32_t load = chimp(slot).carried;
            headless_audit_begin();
            kill(slot, how);
            EXPECT_EQ(chimp(slot).carried, 0);
            EXPECT_EQ(g_goods_ledger.dropped[1][k.good], load);
            char fault[2048] = {};
            for (int32_t t = 0; t < 300; ++t) {
                headless_run_ticks(1);
                ASSERT_EQ(headless_audit_tick(1 << 30, fault, sizeof fault), 0) << fault;
            }
        }
    }
}

}  // namespace
}  // namespace vk
