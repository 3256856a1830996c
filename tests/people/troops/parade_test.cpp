// New troops in a town with barracks: a recruit fades in for 33 ticks, then
// walks to its parade spot; two spearmen arriving on one tick take
// consecutive spots of their class; one whose spot is taken rallies on to
// the next free spot.
#include "people/workers/economy_town.h"

#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/placement.h"
#include "people/troops/foot_troops.h"
#include "world/world_map.h"

namespace vk {
namespace {

class Parade : public test::EconomyTown {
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
    // A troop just made by a type change, at the campground.
    static int32_t recruit(int32_t type) {
        const Structure* camp = g_structure_table.used(lord().key_buildings[KEY_BUILDING_CAMPGROUND].slot);
        if (camp == nullptr) return 0;
        const int32_t p = g_chimp_manager.spawn_chimp(1, 1, camp->entrance_x * 8, camp->entrance_y * 8, 8, type);
        Chimp& c = chimp(p);
        c.change_after_fade = 1;
        c.fade = 32;
        c.new_job = 1;
        return p;
    }
};

TEST_F(Parade, RecruitsFadeInThenTakeConsecutiveParadeSpotsOfTheirClass) {
    ASSERT_GT(place(BUILD_CODE_BARRACKS_WOOD, CX + 6, CY + 26), 0);
    headless_run_ticks(1);
    ASSERT_EQ(lord().parade_spot_count, PARADE_SPOTS);
    const int32_t a = recruit(PERSON_SPEARMAN);
    const int32_t b = recruit(PERSON_SPEARMAN);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const int32_t spear_class = troop_parade_class(PERSON_SPEARMAN);
    const SpotXY first = lord().parade_spots[spear_class][0];
    const SpotXY second = lord().parade_spots[spear_class][1];
    // The fade-in: 33 ticks in the decision state and nothing else.
    headless_run_ticks(33);
    EXPECT_EQ(chimp(a).ai_status, TROOP_DECIDE);
    EXPECT_EQ(chimp(a).fade, 0);
    headless_run_ticks(1);
    EXPECT_EQ(chimp(a).ai_status, AI_GO_TO_SPOT);
    EXPECT_EQ(chimp(b).ai_status, AI_GO_TO_SPOT);
    ASSERT_GE(
        run_until([&] { return chimp(a).ai_status != AI_GO_TO_SPOT && chimp(b).ai_status != AI_GO_TO_SPOT; }, 3000), 0);
    EXPECT_EQ(chimp(a).tile_x, first.x);
    EXPECT_EQ(chimp(a).tile_y, first.y);
    EXPECT_EQ(chimp(b).tile_x, second.x);
    EXPECT_EQ(chimp(b).tile_y, second.y);
}

TEST_F(Parade, ARecruitWhoseSpotIsTakenRalliesToTheNextFreeOne) {
    ASSERT_GT(place(BUILD_CODE_BARRACKS_WOOD, CX + 6, CY + 26), 0);
    headless_run_ticks(1);
    ASSERT_EQ(lord().parade_spot_count, PARADE_SPOTS);
    const int32_t spear_class = troop_parade_class(PERSON_SPEARMAN);
    const SpotXY first = lord().parade_spots[spear_class][0];
    const SpotXY second = lord().parade_spots[spear_class][1];
    // A catapult without its crew (it stands still) made before the recruit
    // (a lower slot) is put on the first spot once the recruit walks there.
    const int32_t engine = g_chimp_manager.spawn_chimp(1, 1, (first.x + 20) * 8, first.y * 8, 8, PERSON_CATAPULT);
    ASSERT_GT(engine, 0);
    const int32_t a = recruit(PERSON_SPEARMAN);
    ASSERT_GT(a, engine);
    headless_run_ticks(34);
    ASSERT_EQ(chimp(a).ai_status, AI_GO_TO_SPOT);
    ASSERT_EQ(chimp(a).dest_x, first.x);
    g_chimp_manager.place_chimp_at_tile(engine, first.x, first.y, g_world_map.height[tile_at(first.x, first.y)]);
    ASSERT_GE(run_until([&] { return chimp(a).ai_status != AI_GO_TO_SPOT; }, 3000), 0);
    EXPECT_EQ(chimp(engine).tile_x, first.x) << "the engine stayed";
    EXPECT_EQ(chimp(a).tile_x, second.x) << "the recruit does not stack on the engine's tile";
    EXPECT_EQ(chimp(a).tile_y, second.y);
}

// Laddermen and engineers rally to the lord's spots by the engineers'
// guild: the ladderman takes the list from its last spot backwards, the
// engineer from its first; one whose spot is taken on his way asks again at
// the walk's end and goes on to the next free spot.
TEST_F(Parade, LaddermenAndEngineersWhoseLordSpotIsTakenRallyToTheNextFreeOne) {
    ASSERT_GT(place(BUILD_CODE_ENGINEERS_GUILD, CX + 6, CY + 26), 0);
    headless_run_ticks(1);
    ASSERT_EQ(lord().engineer_spot_count, 25);
    struct Case {
        int32_t type;
        int32_t first, second;  // indices in the lord's spot list
    };
    for (const Case& k : {Case{PERSON_LADDERMAN, 24, 23}, Case{PERSON_ENGINEER, 0, 1}}) {
        g_chimp_manager.clear_all_chimps();
        const SpotXY first = lord().engineer_spots[k.first];
        const SpotXY second = lord().engineer_spots[k.second];
        const int32_t engine = g_chimp_manager.spawn_chimp(1, 1, (first.x + 20) * 8, first.y * 8, 8, PERSON_CATAPULT);
        ASSERT_GT(engine, 0);
        const int32_t a = recruit(k.type);
        ASSERT_GT(a, engine);
        headless_run_ticks(34);
        ASSERT_EQ(chimp(a).ai_status, AI_GO_TO_SPOT) << k.type;
        ASSERT_EQ(chimp(a).dest_x, first.x) << k.type;
        ASSERT_EQ(chimp(a).dest_y, first.y) << k.type;
        g_chimp_manager.place_chimp_at_tile(engine, first.x, first.y, g_world_map.height[tile_at(first.x, first.y)]);
        ASSERT_GE(run_until([&] { return chimp(a).ai_status != AI_GO_TO_SPOT; }, 3000), 0) << k.type;
        EXPECT_EQ(chimp(a).tile_x, second.x) << k.type;
        EXPECT_EQ(chimp(a).tile_y, second.y) << k.type;
    }
}

}  // namespace
}  // namespace vk
