// The worker jobs' deliveries as the job table prints them, row by row: the
// load a worker makes per trip, the store it takes it to and the capacity it
// passes there, and the warning spoken when every store of the kind is full.
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/people_fixture.h"

#include "buildings/goods.h"
#include "buildings/structures.h"
#include "missions/delivery_stats.h"
#include "people/work_cycles.h"
#include "people/workers/farmers.h"
#include "people/workers/food_processing.h"
#include "people/workers/hunter.h"
#include "people/workers/iron_miners.h"
#include "people/workers/pitchman.h"
#include "people/workers/weapon_workshops.h"
#include "people/workers/woodcutter.h"
#include "platform/sound/sound_director.h"
#include "support/scripted_host.h"

#include <string>

namespace vk {
namespace {

using test::PeopleWorld;

class Deliveries : public PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        held_host_ = host();
        set_host(&scripted_);
        scripted_.clock_ms = 0x40000000u;
        g_net_session.local_slot = 1;
    }
    void TearDown() override {
        set_host(held_host_);
        PeopleWorld::TearDown();
    }
    // A worker of the type at work in a lord-1 building of his own (live,
    // at (130, 150)), in the state given, on a map with nobody else: the
    // person's slot, 0 when either could not be made.
    int32_t worker_at_home(int32_t building_type, int32_t person, int32_t state);
    test::ScriptedHost scripted_;
    Host* held_host_ = nullptr;
};

struct Row {
    const char* name;
    int32_t worker, workplace;
    int16_t ready, delivering;  // the state that looks for a store, and the delivery
    int32_t good, load;         // the good and the units of one trip (0: made before the walk out)
    int32_t store, capacity;    // store type and the capacity the worker passes
    int32_t warning;            // 10, 11, 12, or 0 for none
};

// Worker, workplace, good, load per trip, store and capacity, warning.
const Row ROWS[] = {
    {"woodcutter", 3, 3, WOODCUTTER_OUT, WOODCUTTER_DELIVERING, 2, 12, 10, 48, 11},
    {"hunter", 6, 7, HUNTER_CARRYING_MEAT, HUNTER_DELIVERING, 12, 6, 19, 250, 10},
    {"pitchman", 10, 6, PITCHMAN_OUT, PITCHMAN_DELIVERING, 7, 1, 10, 16, 0},
    {"wheat farmer", 11, 30, WHEAT_CARRYING, WHEAT_DELIVERING, 9, 2, 10, 32, 11},
    {"hops farmer", 12, 31, HOPS_CARRYING, HOPS_DELIVERING, 3, 1, 10, 16, 11},
    {"apple farmer", 13, 32, APPLE_WAITING, APPLE_DELIVERING, 13, 3, 19, 250, 10},
    {"cattle farmer", 14, 33, CATTLE_CARRYING, CATTLE_DELIVERING, 11, 3, 19, 250, 10},
    {"miller", 15, 34, MILLER_OUT, MILLER_DELIVERING, 16, 1, 10, 32, 11},
    {"baker", 16, 17, BAKER_OUT, BAKER_DELIVERING, 10, 0, 19, 250, 10},
    {"brewer", 17, 18, BREWER_OUT, BREWER_DELIVERING, 14, 0, 10, 16, 11},
    // The armoury's suppliers come out of the workshop with their product
    // (the first of a pair when nothing else is chosen); all weapons share
    // the armoury's 50.
    {"fletcher", 4, 12, FLETCHER_OUT, FLETCHER_DELIVERING, 17, 0, 11, 50, 12},
    {"poleturner", 18, 14, POLETURNER_OUT, POLETURNER_DELIVERING, 19, 0, 11, 50, 12},
    {"blacksmith", 19, 13, SMITH_OUT, SMITH_DELIVERING, 21, 0, 11, 50, 12},
    {"armourer", 20, 15, SMITH_OUT, SMITH_DELIVERING, 24, 0, 11, 50, 12},
    {"tanner", 21, 16, TANNER_OUT, TANNER_DELIVERING, 23, 0, 11, 50, 12},
    // The iron mine's carrier takes each unit out of the mine to a goods yard.
    {"iron carrier", 32, 5, CARRIER_TAKING, CARRIER_DELIVERING, 6, 1, 10, 48, 0},
};

// A lord-1 building of the type, live, at (x, y).
int32_t live_building(int32_t type, int32_t x, int32_t y, int32_t size = 3) {
    StructureTable& t = g_structure_table;
    const int32_t slot = t.create_structure(1, x, y, 8, type, size, 0, 0);
    if (slot != 0) t.slots[slot].state = STRUCTURE_LIVE;
    return slot;
}

void set_stock(int32_t store, int32_t good, int32_t amount) {
    StructureTable& t = g_structure_table;
    Structure& s = t.slots[store];
    for (int32_t& v : s.stock) v = 0;
    s.stock[good] = amount;
    t.recount_structure_load(store);
    t.recount_lord_goods(1);
}

TEST_F(Deliveries, EveryJobsLoadStoreCapacityAndWarningAsPrinted) {
    for (const Row& r : ROWS) {
        SCOPED_TRACE(r.name);
        g_chimp_manager.clear_all_chimps();
        g_structure_table.clear_structure_slots();
        g_structure_table.high_water = 1;
        reset_store_warnings();
        const int32_t home = live_building(r.workplace, 130, 150);
        const int32_t store = live_building(r.store, 150, 150);
        ASSERT_GT(home, 0);
        ASSERT_GT(store, 0);
        const Structure& s = g_structure_table.slots[store];
        ASSERT_NE(s.entrance_x, 0);
        auto worker_at_store = [&](int16_t state, int16_t carried) {
            g_chimp_manager.clear_all_chimps();
            // The iron mine holds a unit for its carrier to take out.
            if (r.workplace == BUILDING_IRON_MINE) g_structure_table.slots[home].stock[GOOD_IRON] = 1;
            const int32_t w = spawn(r.worker, s.entrance_x, s.entrance_y);
            Chimp& c = at(w);
            c.status = CHIMP_ACTIVE;
            c.building = static_cast<int16_t>(home);
            c.building_serial = g_structure_table.slots[home].serial;
            c.ai_status = state;
            c.phase = 0;
            c.state_ticks = 0;
            c.anim_frame_no = 20;  // the miller has come out of his door
            c.carried = carried;
            return w;
        };

        // Every store of the kind full: no load is made, the warning is spoken.
        set_stock(store, r.good, r.capacity);
        int32_t w = worker_at_store(r.ready, r.load == 0 ? 1 : 0);
        g_sound_director.last_speech_name[0] = '\0';
        ticks(40);
        EXPECT_EQ(at(w).ai_status, r.ready);
        const std::string spoken = g_sound_director.last_speech_name;
        EXPECT_EQ(spoken, r.warning == 0 ? "" : "placement_warning" + std::to_string(r.warning) + ".wav");

        // Room for one more: the worker sets out with the load of one trip.
        if (r.load != 0) {
            set_stock(store, r.good, r.capacity - 1);
            w = worker_at_store(r.ready, 0);
            for (int32_t i = 0; i < 40 && at(w).ai_status == r.ready; ++i) ticks(1);
            EXPECT_EQ(at(w).ai_status, r.delivering);
            EXPECT_EQ(at(w).carried, r.load);
        }

        // Two units carried to a store with room for one: the store takes it
        // and no more, and the worker keeps the other.
        set_stock(store, r.good, r.capacity - 1);
        w = worker_at_store(r.delivering, 2);
        at(w).target_building = static_cast<int16_t>(store);
        at(w).target_serial = s.serial;
        ticks(60);
        EXPECT_EQ(s.stock[r.good], r.capacity);
        EXPECT_EQ(at(w).carried, 1);
    }
}

int32_t Deliveries::worker_at_home(int32_t building_type, int32_t person, int32_t state) {
    g_chimp_manager.clear_all_chimps();
    g_structure_table.clear_structure_slots();
    g_structure_table.high_water = 1;
    const int32_t home = live_building(building_type, 130, 150);
    if (home == 0) return 0;
    const int32_t w = spawn(person, 130, 152);
    if (w == 0) return 0;
    Chimp& c = at(w);
    c.status = CHIMP_ACTIVE;
    c.building = static_cast<int16_t>(home);
    c.building_serial = g_structure_table.slots[home].serial;
    c.ai_status = state;
    c.carried = 0;
    return w;
}

// The baker's trip is made at the oven: when the bake is done he comes out
// with eight loaves (at the ordinary work rate) to carry to the granary.
TEST_F(Deliveries, TheBakerComesOutOfHisOvenWithEightLoaves) {
    const int32_t w = worker_at_home(BUILDING_BAKER, PERSON_BAKER, BAKER_BAKING);
    ASSERT_GT(w, 0);
    Chimp& c = at(w);
    g_structure_table.slots[c.building].may_work = 1;
    g_structure_table.slots[c.building].cycle_complete = 1;  // the bread is baked
    current_chimp = w;
    chimp_behaviour_table[PERSON_BAKER]();
    EXPECT_EQ(c.carried, 8);
}

// The brewer's trip is one unit of ale out of his brewery (at the ordinary
// work rate), taken when no hops are left for another brew.
TEST_F(Deliveries, TheBrewerComesOutWithOneAle) {
    const int32_t w = worker_at_home(BUILDING_BREWER, PERSON_BREWER, BREWER_BETWEEN_BREWS);
    ASSERT_GT(w, 0);
    Chimp& c = at(w);
    Structure& b = g_structure_table.slots[c.building];
    for (int32_t& v : b.stock) v = 0;
    b.stock[GOOD_ALE] = 1;
    c.state_ticks = 29;  // his wait between brews ends now
    current_chimp = w;
    chimp_behaviour_table[PERSON_BREWER]();
    EXPECT_EQ(c.carried, 1);
    EXPECT_EQ(b.stock[GOOD_ALE], 0);
}

}  // namespace
}  // namespace vk
