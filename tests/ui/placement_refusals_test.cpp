// The refusal the pointer names: a wooden barracks (a 5 x 5 building with
// three 5 x 5 parade grounds at (5, 0), (0, 5) and (5, 5) of its corner)
// refused by one thing in its footprint or on a parade ground names that
// thing; the rules' own reasons stand as they are.
#include "buildings/placement_fixture.h"
#include "ui/ingame/placement_refusals.h"
#include "../../tools/datakit/text_table_image.h"

#include <string>

namespace vk {
namespace {

class PlacementRefusalText : public test::PlacementTest {
protected:
    // What the hint line says for the code with its corner at (x, y), after
    // the check the pointer makes (the kit's text of the item); "accepted"
    // when the check accepts.
    std::string text(int32_t code, int32_t x, int32_t y) {
        const int32_t side = footprint_side_of_code(code);
        m.placement_reason = 0;
        check_placement(1, x, y, code, side);
        if (m.placement_result == PLACEMENT_OK) return "accepted";
        return said(placement_refusal_text(1, x, y, code, side));
    }
    static std::string said(int32_t item) { return datakit::text_of_item(77, item); }
};

constexpr int32_t X = 150, Y = 150;

TEST_F(PlacementRefusalText, OneThingInTheBarracksOrItsParadeGroundsIsNamed) {
    enum Thing { NOTHING, TREE, WATER, HILLOCK, HOUSE, PEASANT, FIELD, STONE };
    struct Case {
        const char* what;
        Thing thing;
        const char* expected;
    };
    const Case cases[] = {
        {"open ground", NOTHING, "accepted"},
        {"a tree on the far parade ground", TREE, "Trees are in the way."},
        {"water under the barracks", WATER, "You cannot build on water."},
        {"a hillock 13 above the lowest ground on the first parade ground", HILLOCK,
         "The ground here is too steep for this building."},
        {"a house on the second parade ground", HOUSE, "Something is already built here."},
        {"a peasant on the barracks' last cell", PEASANT, "Somebody is standing in the way."},
        {"a wheat field on the far parade ground", FIELD, "A farm's fields are in the way."},
        {"stone land under the barracks", STONE, "This building cannot stand on this kind of ground."},
    };
    for (const Case& c : cases) {
        fresh_world();
        switch (c.thing) {
            case NOTHING: break;
            case TREE: m.tile_flags[test::tile(X + 9, Y + 9)] |= TILE_PLANT; break;
            case WATER: m.tile_flags[test::tile(X + 2, Y + 2)] |= TILE_WATER; break;
            case HILLOCK: test::set_height(X + 6, Y + 1, m.height[test::tile(X, Y)] + 13); break;
            case HOUSE: building(BUILDING_HOUSE, 1, X + 1, Y + 6, 3); break;
            case PEASANT: person(30, PERSON_PEASANT, 1, X + 4, Y + 4); break;
            case FIELD: m.tile_flags[test::tile(X + 5, Y + 5)] |= TILE_FIELD_WHEAT; break;
            case STONE: m.tile_flags[test::tile(X, Y)] |= TILE_STONE; break;
        }
        EXPECT_EQ(text(BUILD_CODE_BARRACKS_WOOD, X, Y), c.expected) << c.what;
    }
    fresh_world();
    test::set_height(X + 6, Y + 1, m.height[test::tile(X, Y)] + 12);
    EXPECT_EQ(text(BUILD_CODE_BARRACKS_WOOD, X, Y), "accepted") << "12 above the lowest ground is taken";
}

TEST_F(PlacementRefusalText, TheRulesOwnReasonsAndTheCodesRulesNameTheirCause) {
    // An iron mine off iron keeps its reason word (5).
    EXPECT_EQ(text(BUILD_CODE_IRON_MINE, 150, 150), "An iron mine must be built on iron.");
    // A quarry on grass: every cell takes it, but it needs 24 stone cells.
    EXPECT_EQ(text(BUILD_CODE_QUARRY, 150, 150), "A quarry must be built on stone.");
    // A drawbridge with no gatehouse beside it.
    m.placement_reason = 0;
    check_placement(1, 150, 150, BUILD_CODE_DRAWBRIDGE, 5);
    find_drawbridge_gatehouse(150, 150);
    ASSERT_EQ(m.placement_result, PLACEMENT_BLOCKED);
    EXPECT_EQ(said(placement_refusal_text(1, 150, 150, BUILD_CODE_DRAWBRIDGE, 5)),
              "A drawbridge must be built in front of a gatehouse.");
    // A refusal the rules give a reason word for names that reason even
    // when a cell refuses too: a second granary away from the first.
    debug_free_build = 1;
    const int32_t first = place(BUILD_CODE_GRANARY, 150, 150);
    ASSERT_GT(first, 0);
    live(first);
    m.tile_flags[test::tile(181, 151)] |= TILE_PLANT;
    EXPECT_EQ(text(BUILD_CODE_GRANARY, 180, 150), "A new granary must touch a side of one you have, not a corner.");
    // With eight empty granaries the next is refused for the count.
    for (int32_t k = 0; k < 7; ++k) live(building(BUILDING_GRANARY, 1, 100 + 5 * k, 120, 4));
    EXPECT_EQ(text(BUILD_CODE_GRANARY, 154, 150), "You have as many empty stores of this kind as you may keep.");
    debug_free_build = 0;
}

}  // namespace
}  // namespace vk
