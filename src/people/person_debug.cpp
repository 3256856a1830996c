/*
 * Builds a page of labelled numbers for developers and prints it. Each draw takes a fresh
 * snapshot: `person_debug_page` reads the global managers and fills the page through `add`, either
 * from the watched person's record or from the totals. `draw_chimp_debug` then walks the items in
 * the order they were added and asks `person_debug_place` where each one goes. The code only reads
 * the game's state and keeps nothing between draws.
 */
#include "people/person_debug.h"

#include "buildings/lords.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/text/fonts.h"
#include "world/tile_searcher.h"

#include <algorithm>
#include <cstdio>

namespace vk {

namespace {

// Keeps the label's pointer, not its text, so a label must outlive the page, as string literals
// do. Once the page holds 40 items, further ones are dropped silently; the watched page uses 33.
void add(PersonDebugPage& page, int32_t column, int32_t row, const char* label, int32_t value, bool has_value = true) {
    if (page.count >= PERSON_DEBUG_ITEMS) return;
    PersonDebugItem& item = page.items[page.count++];
    item.column = column;
    item.row = row;
    item.label = label;
    item.value = value;
    item.has_value = has_value;
}

// The range check guards the array index; a player outside the records shows 0, the same as a lord
// without enemies.
int32_t enemies_of(int32_t player) {
    return player >= 0 && player < LORD_RECORDS ? g_lord_records[player].enemy_total : 0;
}

void watched_page(PersonDebugPage& page, int32_t slot, const Chimp& c) {
    add(page, 0, 0, "Watching chimp: ", slot);
    add(page, 1, 0, "type: ", c.type);
    add(page, 2, 0, "player: ", c.player);
    add(page, 3, 0, "status: ", c.status);

    add(page, 0, 1, "dying: ", c.dying);
    add(page, 1, 1, "next_chimp: ", c.next_chimp);
    add(page, 2, 1, "using teleport: ", c.using_teleport);
    add(page, 3, 1, "elbowed: ", c.elbowed);
    add(page, 4, 1, "sloth: ", c.sloth);

    add(page, 0, 2, "enemyD ", c.enemyD);
    add(page, 1, 2, "enemies ", enemies_of(c.player));
    add(page, 2, 2, "facing ", c.facing);
    add(page, 3, 2, "jump ", c.jump);
    add(page, 4, 2, "z ", c.z);

    add(page, 0, 3, "ai_status ", c.ai_status);
    add(page, 1, 3, "anim_frame_no ", c.anim_frame_no);
    add(page, 2, 3, "gfx_no ", c.gfx_no);

    add(page, 0, 4, "Look 4 enemy ", c.look_4_enemy);
    add(page, 1, 4, "Attacked By ", c.attacked_by);
    add(page, 2, 4, "Hps ", c.hps);
    add(page, 3, 4, "Hunted By ", c.hunted_by);

    add(page, 0, 5, "target type ", c.target_type);
    add(page, 1, 5, "seated ", c.seated);
    add(page, 2, 5, "vanish ", c.vanish);
    add(page, 3, 5, "was on stone gate ", c.was_on_stone_gate);

    add(page, 0, 6, "Idle ", c.idle);
    add(page, 1, 6, "Target ", c.target);
    add(page, 2, 6, "Banked ", c.banked);

    // The work entry the person's cycle is at; a slot outside the four
    // entries shows 0.
    const int32_t w = c.working_slot;
    add(page, 0, 7, "Working ", w >= 0 && w < 4 ? c.working[w] : 0);
    add(page, 1, 7, "Av ", c.av);
    add(page, 2, 7, "Bless ", c.bless);
    add(page, 3, 7, "Tribe ", c.tribe);
    add(page, 4, 7, "SA ", c.sa);
}

// The heading passes `has_value` as false, so its 0 is never printed.
void totals_page(PersonDebugPage& page) {
    const ChimpManager& m = g_chimp_manager;
    const TileSearcher& s = g_tile_searcher;
    add(page, 0, 0, "Not watching a chimp ", 0, false);
    add(page, 0, 1, "Total chimps: ", m.live_count);
    add(page, 1, 1, "Total flies: ", g_missile_table.live_count);
    add(page, 0, 2, "No of teleports: ", s.active_links);
    add(page, 4, 2, "greatest loading: ", s.max_link_users);
    add(page, 0, 3, "total zones: ", s.region_count);
    add(page, 0, 6, "Lost chimps: ", m.lost_chimps);
}

}  // namespace

// `watched` is set only when a record is found, so it stays 0 on the totals page even if the
// manager holds an unusable slot number.
PersonDebugPage person_debug_page() {
    PersonDebugPage page;
    const int32_t slot = g_chimp_manager.watched_chimp;
    if (const Chimp* c = g_chimp_manager.at(slot); slot != 0 && c != nullptr) {
        page.watched = slot;
        watched_page(page, slot, *c);
    } else {
        totals_page(page);
    }
    return page;
}

// The column is clamped because it indexes the table of x offsets; the row is only multiplied.
// Column 2, row 3 on a page at (100, 50) lands at (100 + 62, 50 + 14 * 3) = (162, 92).
PersonDebugPlace person_debug_place(const PersonDebugItem& item, int32_t x, int32_t y) {
    const int32_t column = std::clamp(item.column, 0, PERSON_DEBUG_COLUMNS - 1);
    return {x + PERSON_DEBUG_COLUMN_X[column], y + PERSON_DEBUG_ROW_Y * item.row};
}

void draw_chimp_debug(int32_t x, int32_t y) {
    const PersonDebugPage page = person_debug_page();
    for (int32_t i = 0; i < page.count; ++i) {
        const PersonDebugItem& item = page.items[i];
        const PersonDebugPlace at = person_debug_place(item, x, y);
        const int32_t ix = at.x;
        const int32_t iy = at.y;
        draw_text(item.label, ix, iy, 0, PERSON_DEBUG_LABEL_COLOUR, PERSON_DEBUG_FONT, 0, 0);
        if (!item.has_value) continue;
        // The longest value, -2147483648, takes 11 characters and the terminator, so 16 bytes
        // suffice.
        char number[16];
        std::snprintf(number, sizeof number, "%d", item.value);
        // Width 0 with the run continued: the value starts where the label ended.
        draw_text(number, ix, iy, 0, PERSON_DEBUG_VALUE_COLOUR, PERSON_DEBUG_FONT, 1, 0);
    }
}

}  // namespace vk
