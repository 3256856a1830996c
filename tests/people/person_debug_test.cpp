// The person debug page: the labels and values it shows for a watched
// person and the totals it shows without one, and where each one goes.
#include "people/person_debug.h"

#include "buildings/lords.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "world/tile_searcher.h"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

// The tests write straight into the global tables that the page reads, with no map and no spawned
// persons. These globals outlive a test, so the person and lord tables are cleared both before and
// after each one.
class PersonDebug : public ::testing::Test {
protected:
    void SetUp() override {
        g_chimp_manager.clear_all_chimps();
        g_chimp_manager.watched_chimp = 0;
        g_chimp_manager.lost_chimps = 0;
        g_lords_state.clear_lord_records();
    }
    void TearDown() override {
        g_chimp_manager.clear_all_chimps();
        g_chimp_manager.watched_chimp = 0;
        g_chimp_manager.lost_chimps = 0;
        g_lords_state.clear_lord_records();
        // SetUp leaves these three counters alone, so without this reset the 15, 3 and 7 of the
        // totals test would stay for whichever test runs next in the process.
        g_missile_table.live_count = 0;
        g_tile_searcher.active_links = 0;
        g_tile_searcher.max_link_users = 0;
    }
    // The item with the label, or nullptr.
    static const PersonDebugItem* find(const PersonDebugPage& page, const char* label) {
        // Compares the text, not the pointers, so the trailing colon and space must match exactly.
        // The result points into the page and is good only as long as the page lives.
        for (int32_t i = 0; i < page.count; ++i)
            if (std::string(page.items[i].label) == label) return &page.items[i];
        return nullptr;
    }
};

// The tables below fill this by position. Column, row and value share a type, so a changed field
// order would still compile and compare the wrong numbers.
struct Expect {
    const char* label;
    int32_t column, row, value;
};

TEST_F(PersonDebug, AWatchedPersonShowsItsFieldsUnderTheirLabels) {
    // Apart from the two flags set to 1, the values expected below all differ, so a label that
    // reads another label's field fails.
    Chimp& c = g_chimp_manager.slots[37];
    c.status = 2;
    c.type = 24;
    c.player = 3;
    c.dying = 1;
    c.next_chimp = 38;
    c.sloth = 12;
    c.enemyD = 4;
    c.facing = 6;
    c.z = 40;
    c.ai_status = 101;
    c.gfx_no = 1234;
    c.hps = 90;
    c.hunted_by = 5;
    c.was_on_stone_gate = 1;
    c.target = 77;
    // Two entries are filled so that the index matters: slot 2 must give 13, while a page that
    // took the first entry would show 11.
    c.working[0] = 11;
    c.working[2] = 13;
    c.working_slot = 2;
    c.bless = 9;
    c.tribe = 8;
    c.sa = -3;
    // The enemies figure comes from the record of the person's lord, found by player 3, and not
    // from the person.
    g_lord_records[3].enemy_total = 250;
    g_chimp_manager.watched_chimp = 37;

    const PersonDebugPage page = person_debug_page();
    EXPECT_EQ(page.watched, 37);
    EXPECT_EQ(page.count, 33);  // 4 + 5 + 5 + 3 + 4 + 4 + 3 + 5 labels
    // Lists 21 of the 33 labels; the other 12 are covered only by the count above.
    const Expect expected[] = {
        {"Watching chimp: ", 0, 0, 37},
        {"type: ", 1, 0, 24},
        {"player: ", 2, 0, 3},
        {"status: ", 3, 0, 2},
        {"dying: ", 0, 1, 1},
        {"next_chimp: ", 1, 1, 38},
        {"sloth: ", 4, 1, 12},
        {"enemyD ", 0, 2, 4},
        {"enemies ", 1, 2, 250},
        {"facing ", 2, 2, 6},
        {"z ", 4, 2, 40},
        {"ai_status ", 0, 3, 101},
        {"gfx_no ", 2, 3, 1234},
        {"Hps ", 2, 4, 90},
        {"Hunted By ", 3, 4, 5},
        {"was on stone gate ", 3, 5, 1},
        {"Target ", 1, 6, 77},
        {"Working ", 0, 7, 13},
        {"Bless ", 2, 7, 9},
        {"Tribe ", 3, 7, 8},
        {"SA ", 4, 7, -3},
    };
    for (const Expect& e : expected) {
        const PersonDebugItem* item = find(page, e.label);
        ASSERT_NE(item, nullptr) << e.label;
        EXPECT_EQ(item->column, e.column) << e.label;
        EXPECT_EQ(item->row, e.row) << e.label;
        EXPECT_TRUE(item->has_value) << e.label;
        EXPECT_EQ(item->value, e.value) << e.label;
    }
    // A work slot outside the four entries shows 0, not a neighbouring field.
    c.working_slot = 4;
    // Slots 4 and -1 lie just past either end of the entries. Each check builds a new page, as the
    // earlier one was made before the slot changed.
    EXPECT_EQ(find(person_debug_page(), "Working ")->value, 0);
    c.working_slot = -1;
    EXPECT_EQ(find(person_debug_page(), "Working ")->value, 0);
    // A person of no lord's record range shows no enemies.
    c.player = 40;
    EXPECT_EQ(find(person_debug_page(), "enemies ")->value, 0);
}

TEST_F(PersonDebug, WithoutAWatchedPersonTheTotalsShow) {
    g_chimp_manager.live_count = 120;
    g_chimp_manager.lost_chimps = 2;
    g_missile_table.live_count = 15;
    g_tile_searcher.active_links = 3;
    g_tile_searcher.max_link_users = 7;
    // Read and not set, so the test holds for whatever number of regions the searcher has at this
    // point.
    const int32_t regions = g_tile_searcher.region_count;
    // Nobody, and slots outside the table: the totals.
    for (int32_t watched : {0, -5, CHIMP_SLOTS, 40000}) {
        g_chimp_manager.watched_chimp = watched;
        const PersonDebugPage page = person_debug_page();
        // An unusable slot number is reported as 0, not passed through as it was set.
        EXPECT_EQ(page.watched, 0);
        // The title and six totals. The title is the one item checked to have no value.
        ASSERT_EQ(page.count, 7);
        const PersonDebugItem* title = find(page, "Not watching a chimp ");
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->has_value);
        const Expect expected[] = {
            {"Total chimps: ", 0, 1, 120},   {"Total flies: ", 1, 1, 15},      {"No of teleports: ", 0, 2, 3},
            {"greatest loading: ", 4, 2, 7}, {"total zones: ", 0, 3, regions}, {"Lost chimps: ", 0, 6, 2},
        };
        for (const Expect& e : expected) {
            const PersonDebugItem* item = find(page, e.label);
            ASSERT_NE(item, nullptr) << e.label;
            EXPECT_EQ(item->column, e.column) << e.label;
            EXPECT_EQ(item->row, e.row) << e.label;
            EXPECT_EQ(item->value, e.value) << e.label;
        }
    }
    // The 120 was written with no persons behind it, so it is taken back by hand.
    g_chimp_manager.live_count = 0;
}


// Columns start at x + 2, 32, 62, 92 and 122; rows at y + 14 k.
TEST_F(PersonDebug, ItemsGoToTheirColumnsAndRows) {
    const int32_t columns[5] = {2, 32, 62, 92, 122};
    for (int32_t column = 0; column < 5; ++column)
        for (int32_t row = 0; row < 8; ++row) {
            // Column and row alone are set, as the place must follow from them and the origin.
            // Column 4, row 7 gives x 300 + 122 = 422 and y 40 + 98 = 138.
            PersonDebugItem item;
            item.column = column;
            item.row = row;
            const PersonDebugPlace at = person_debug_place(item, 300, 40);
            EXPECT_EQ(at.x, 300 + columns[column]) << column;
            EXPECT_EQ(at.y, 40 + 14 * row) << row;
        }
}

}  // namespace
}  // namespace vk
