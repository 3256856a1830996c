// The handlers of keeps, keep doors, gatehouses, the wooden gate,
// drawbridges and towers.
#include "buildings/castle_works.h"

#include "buildings/building_handlers.h"
#include "buildings/footprints.h"
#include "buildings/game_tick.h"
#include "buildings/gates.h"
#include "buildings/keep_doors.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/removal.h"
#include "buildings/site_parts.h"
#include "buildings/structures.h"
#include "net/game_stats.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/sound/sound_system.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

namespace vk {
namespace {

// The building in the table's current slot. It can be null, so every tick handler here tests the
// result before it touches the record.
Structure* current_building() { return g_structure_table.used(g_structure_table.current_slot); }

void sound_at(const Structure& s, int32_t effect) { play_effect_at(s.tile_x, s.tile_y, effect); }

// Part slots of the gates: the door leaves of the axes 80 and 81 (offsets 92
// and 96) and the four crack slots of each axis (108-120, 124-136).
constexpr int32_t LEAF_PART_AXIS_80 = 9;
constexpr int32_t LEAF_PART_AXIS_81 = 10;
constexpr int32_t CRACK_PARTS_AXIS_80 = 13;
constexpr int32_t CRACK_PARTS_AXIS_81 = 17;
constexpr int32_t GATE_CRACK_PLACES = 4;
// Towers: eight crack slots (108-136).
constexpr int32_t TOWER_CRACK_PARTS = 13;
constexpr int32_t TOWER_CRACK_PLACES = 8;
// The tower's join pieces: part slots 1 and 2 for the first visible side,
// 3 and 4 for the second.
constexpr int32_t TOWER_JOIN_PARTS_A = 1;
constexpr int32_t TOWER_JOIN_PARTS_B = 3;
// The wall-side check runs every 40 ticks.
constexpr int32_t TOWER_SIDE_CHECK_TICKS = 40;

// A step sequence begins: no points yet, and the clock counts its first step
// from this tick, so n steps take exactly 4 n ticks.
void start_sequence(Structure& s) {
    s.production_points = 0;
    s.last_production_tick = s.production_clock;
}

// --- Keeps ---

void count_the_hill(Structure& s) {
    // Walks the unit list of each footprint tile to settle two things: the colour of the hill flag
    // and which lords have a unit on the hill. Cells off the map are skipped.
    WorldMap& m = g_world_map;
    int32_t colour = HILL_FLAG_NOBODY;
    int32_t holder = 0;
    bool present[LORD_RECORDS] = {};
    const int32_t n = s.footprint_size;
    for (int32_t i = 0; i < n * n; ++i) {
        const FootprintCell cell = footprint_table_cell(i, n);
        const int32_t t = tile_at(s.tile_x + cell.x, s.tile_y + cell.y);
        if (t < 0) continue;
        int32_t guard = 0;
        // A unit list ends at 0. The guard also ends the walk after CHIMP_SLOTS links, so a list
        // that ran in a circle could not hang the tick.
        for (int32_t p = m.unit_list_head[t]; p != 0 && guard < CHIMP_SLOTS; ++guard) {
            const Chimp* c = chimp_at(p);
            if (c == nullptr) break;
            const int32_t lord = c->player;
            if (lord >= 1 && lord <= 8) {
                present[lord] = true;
                if (holder == 0) {
                    holder = lord;
                    colour = lord;
                } else if (lord != holder) {
                    // Once contested, the colour stays at nobody, because `holder` keeps the first
                    // lord found and neither branch runs for that lord again. Units of lords 2, 3
                    // and 2 give 2, then nobody, and the last one changes nothing.
                    colour = HILL_FLAG_NOBODY;
                }
            }
            p = c->next_chimp;
        }
    }
    if (Missile* flag = missile_at(s.hill_flag)) flag->colour = colour;
    // The countdowns do not depend on the flag's colour: on a contested hill each present lord in
    // a used player slot still loses one. A countdown stops at 0, and its value is reported even
    // then.
    for (int32_t k = 1; k <= 8; ++k) {
        LordRecord* l = g_lords_state.lord(k);
        if (!present[k] || l == nullptr || player_slot_used(k) == 0) continue;
        if (l->hill_countdown > 0) --l->hill_countdown;
        game_stats_note_hold(k, l->hill_countdown);
    }
}

// Moves one step of the lord's start gold into the treasury on every fourth tick, outside the
// editors. The amount leaves `start_goods` as it enters `goods`, so the sum stays the same and the
// payments end by themselves at 0.
void pay_start_gold(Structure& s) {
    if (tick_counter % 4 != 0 || !simulation_outside_editors()) return;
    LordRecord* l = g_lords_state.lord(s.owner);
    if (l == nullptr || l->start_goods[GOOD_GOLD] <= 0) return;
    const int32_t step = keep_gold_step(l->start_goods[GOOD_GOLD]);
    l->start_goods[GOOD_GOLD] -= step;
    l->goods[GOOD_GOLD] += step;
    s.pile_timer = 100;
    post_game_notice(NOTICE_REDRAW_PANEL);
    l->gold_month_end[0] = l->gold_month_end[1] = static_cast<int16_t>(l->goods[GOOD_GOLD]);
}

// The common tick of all five keeps. Hit points go back to their maximum on each call, so damage
// to a keep lasts no longer than its next tick. The defence point is rebuilt from the footprint
// origin plus the keep's own offset.
void tick_keep(int32_t defence_dx, int32_t defence_dy, bool banner) {
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 0;
    s.hit_points = s.max_hit_points;
    s.defence_x = static_cast<int16_t>(s.tile_x + defence_dx);
    s.defence_y = static_cast<int16_t>(s.tile_y + defence_dy);
    if (banner) s.parts_shown = 1;
    // The hill keep is known by all three tests together: a networked game, keep type 3, and an
    // owner who is the recorded hill lord. It counts the hill and returns early, so it pays out no
    // start gold.
    if (g_net_session.networked != 0 && s.type == BUILDING_KEEP_3 && s.owner == g_lords_state.game.hill_lord) {
        count_the_hill(s);
        return;
    }
    pay_start_gold(s);
}

// A keep door takes the look of its keep's doors. The record holds the look
// of the unturned view, the same on every machine; the view's own turn is
// applied where the door is drawn (`draw_building_footprint`). Its top is
// drawn by nobody, so the middle door's switch stays on.
void tick_keep_door_piece(bool middle) {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = static_cast<int16_t>(middle && s.top_drawn == 0 ? 1 : 0);
    const int32_t keep_type = keep_type_of_door(s);
    const KeepDoorLook look = keep_door_look(s.type, keep_type, false);
    s.frame = look.frame;
    s.top_frame = look.top_frame;
    // `keep_type_of_door` gives 0 for a door without a keep. The door then falls back to the
    // anchor of its own type; otherwise it copies the keep's anchor, so that both are placed from
    // the same point.
    const Structure* keep = keep_type != 0 ? g_structure_table.at(s.parent_slot) : nullptr;
    s.anchor_x = keep != nullptr ? keep->anchor_x : static_cast<int16_t>(type_anchor_x(s.type));
    s.anchor_y = keep != nullptr ? keep->anchor_y : static_cast<int16_t>(type_anchor_y(s.type));
    if (middle) s.work_frame = look.work_frame;
    s.door_kind = 0;
    draw_building_footprint(slot);
}

// --- Gates ---

// The leaf's entry (1..6) at a step of the closing sequence.
int32_t closing_entry(int32_t points) { return points <= 0 ? 1 : (points - 1) / 4 + 1; }

// The gate's axis as the unrotated view sees it (82 counts as 80); the
// drawing swaps the axes' slots at rotations 2 and 6.
bool axis_81(const Structure& s) { return s.variant == 81; }

// Writes only the leaf slot of the gate's own axis; the caller has already emptied both. Axis 81
// uses values 1 to 6 and axis 80 the next six, so entry 3 is stored as 3 or as 9.
void set_leaves(Structure& s, int32_t entry) {
    if (axis_81(s)) part_word(s, LEAF_PART_AXIS_81) = entry;
    else part_word(s, LEAF_PART_AXIS_80) = entry + 6;
}

void tick_stone_gate(int32_t defence_dx, int32_t defence_dy) {
    const int32_t slot = g_structure_table.current_slot;
    // Runs before the record is read, and even for a gate that is not live, so the state switch
    // below works with whatever it has changed in this tick.
    update_gate_control();
    Structure* sp = current_building();
    if (sp == nullptr || sp->state != STRUCTURE_LIVE) return;
    Structure& s = *sp;
    s.defence_x = static_cast<int16_t>(s.tile_x + defence_dx);
    s.defence_y = static_cast<int16_t>(s.tile_y + defence_dy);
    s.parts_shown = 1;
    // The cracks on the axis' four places, the other axis' places empty.
    for (int32_t k = 0; k < GATE_CRACK_PLACES; ++k)
        part_word(s, CRACK_PARTS_AXIS_80 + k) = part_word(s, CRACK_PARTS_AXIS_81 + k) = 0;
    show_cracks(s, axis_81(s) ? CRACK_PARTS_AXIS_81 : CRACK_PARTS_AXIS_80, GATE_CRACK_PLACES);
    // Both leaves are emptied on each tick and filled again only by the closing, closed and
    // opening cases. An open gate therefore shows no leaf without any code of its own for it.
    part_word(s, LEAF_PART_AXIS_80) = part_word(s, LEAF_PART_AXIS_81) = 0;
    s.production_switch = 1;
    s.production_increment = 1;
    // Commands are read only in the two resting states. One that arrives while the gate moves
    // stays in `gate_command` and is obeyed once the movement is over. Taking a command clears it,
    // so it starts one movement only.
    switch (s.gate_state) {
        case GATE_OPEN:
            if (s.gate_command == GATE_COMMAND_CLOSE) {
                s.gate_state = GATE_CLOSING;
                s.gate_command = GATE_COMMAND_NONE;
                start_sequence(s);
            }
            break;
        case GATE_CLOSING:
            // A points value lasts for several ticks, so testing it alone would start the sound on
            // each of them. The `production_step` test is what limits the sound within the step.
            if (s.production_step != 0 && s.production_points == 1) sound_at(s, SFX_PORTCULLIS_DROP_2);
            if (s.production_step != 0 && s.production_points == 20) sound_at(s, SFX_PORTCULLIS_DROP_3);
            // Each entry covers four steps: points 0 to 4 give entry 1, 5 to 8 give entry 2, and
            // 21 to 24 give entry 6, which the closed state then keeps showing.
            set_leaves(s, closing_entry(s.production_points));
            if (s.production_points >= GATE_MOVE_STEPS) {
                s.gate_state = GATE_CLOSED;
                s.production_points = 0;
                // The path search learns of the change only here, after all 24 steps (96 ticks).
                // The call is given just the slot, so the new state has to be in the record first.
                g_tile_searcher.update_gate_passage(slot);
            }
            break;
        case GATE_CLOSED:
            set_leaves(s, 6);
            if (s.gate_command == GATE_COMMAND_OPEN) {
                s.gate_state = GATE_OPENING;
                s.gate_command = GATE_COMMAND_NONE;
                start_sequence(s);
            }
            break;
        case GATE_OPENING:
            if (s.production_step != 0 && s.production_points == 1) sound_at(s, SFX_PORTCULLIS_LIFT_2);
            // The closing run backwards: points 0 to 4 give 7 - 1 = 6, the closed look, and 21 to
            // 24 give 7 - 6 = 1. The open state then removes the leaf.
            set_leaves(s, 7 - closing_entry(s.production_points));
            if (s.production_points >= GATE_MOVE_STEPS) {
                s.gate_state = GATE_OPEN;
                s.production_points = 0;
                g_tile_searcher.update_gate_passage(slot);
            }
            break;
        default: break;
    }
}

// --- Towers ---

constexpr int8_t TOWER_EDGES_4[4][4] = {{1, 2, 4, 8}, {1, 2, 7, 11}, {7, 11, 13, 14}, {4, 8, 13, 14}};
// The first index is the view rotation divided by 2. Cells are counted row by row over the
// footprint, so in a footprint of side 5 cell 9 lies at x = 9 % 5 = 4, y = 9 / 5 = 1.
constexpr int8_t TOWER_EDGES_5[4][6] = {
    {1, 2, 3, 5, 10, 15}, {1, 2, 3, 9, 14, 19}, {9, 14, 19, 21, 22, 23}, {5, 10, 15, 21, 22, 23}};
constexpr int8_t TOWER_EDGES_6[4][8] = {{1, 2, 3, 4, 6, 12, 18, 24},
                                        {1, 2, 3, 4, 11, 17, 23, 29},
                                        {11, 17, 23, 29, 31, 32, 33, 34},
                                        {6, 12, 18, 24, 31, 32, 33, 34}};

void mark_tower_top_edges(const Structure& s) {
    WorldMap& m = g_world_map;
    const int32_t n = s.footprint_size;
    const int8_t* cells = nullptr;
    const int32_t count = tower_top_edge_cells(s.type, m.rotation, &cells);
    if (count == 0 || n < 1 || n > 6) return;
    // The mark is taken off the whole footprint first. Without this, cells marked for an earlier
    // view rotation would keep it next to the new ones.
    for (int32_t i = 0; i < n * n; ++i) {
        const int32_t t = tile_at(s.tile_x + i % n, s.tile_y + i / n);
        if (t >= 0) m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~APPEARANCE_OPEN_TOP);
    }
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = cells[k];
        const int32_t t = tile_at(s.tile_x + i % n, s.tile_y + i / n);
        if (t >= 0) m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] | APPEARANCE_OPEN_TOP);
    }
}

void tick_stone_tower() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 1;
    s.parts_shown = 1;
    s.work_frame = 0;
    s.defence_x = static_cast<int16_t>(s.tile_x + 1);
    s.defence_y = static_cast<int16_t>(s.tile_y + 1);
    part_word(s, 0) = 1;  // the base part
    for (int32_t k = 1; k <= 4; ++k) part_word(s, k) = 0;
    // `work_632` counts ticks between two wall-side checks. The test for a negative value restarts
    // such a counter at once instead of letting it climb all the way to the limit. In between, the
    // joins below are drawn from the result of the last check.
    if (++s.work_632 >= TOWER_SIDE_CHECK_TICKS || s.work_632 < 0) {
        s.work_632 = 0;
        mark_tower_wall_sides(slot);
    }
    // The joins as the unrotated view sees them; the drawing turns them.
    if (tower_side_walled_a(slot, 0) != 0) {
        part_word(s, TOWER_JOIN_PARTS_A) = part_word(s, TOWER_JOIN_PARTS_A + 1) = 1;
        s.work_frame = 1;
    }
    if (tower_side_walled_b(slot, 0) != 0) {
        part_word(s, TOWER_JOIN_PARTS_B) = part_word(s, TOWER_JOIN_PARTS_B + 1) = 1;
        s.work_frame = 1;
    }
    show_cracks(s, TOWER_CRACK_PARTS, TOWER_CRACK_PLACES);
    // The edge marks live in the map tiles, not in this record, so they are rewritten only on
    // ticks where the table reports changed buildings.
    if (g_structure_table.buildings_changed != 0) mark_tower_top_edges(s);
}

}  // namespace

// Splits the hit points into places + 1 bands. With 4 places and a maximum of 100, 100 points give
// 5 - 5 = 0 cracks, 99 give 5 - 4 = 1, and 0 give 5, cut to 4. The first lost point thus already
// shows, and the maximum is tested first because it is the divisor.
int32_t crack_count(const Structure& s, int32_t places) {
    if (s.max_hit_points <= 0) return 0;
    const int32_t d = places + 1 - s.hit_points * (places + 1) / s.max_hit_points;
    return d < 0 ? 0 : (d > places ? places : d);
}

// Bits 8 and up of the random value choose the first slot, and the value itself the frame, 1 to
// 16; 0 means empty. Value 773 with 4 places and 2 cracks fills slot 3 with frame 6 and, wrapping
// round, slot 0 with frame 7. The value is not changed here, so further damage adds cracks and
// leaves the earlier ones in place.
void show_cracks(Structure& s, int32_t first_part, int32_t places) {
    for (int32_t k = 0; k < places; ++k) part_word(s, first_part + k) = 0;
    const int32_t d = crack_count(s, places);
    const uint32_t r = static_cast<uint32_t>(s.random_value);
    for (int32_t j = 0; j < d; ++j)
        part_word(s, first_part + static_cast<int32_t>(((r >> 8) + j) % places)) =
            static_cast<int32_t>((r + j) % 16) + 1;
}

// The step is never larger than a positive amount left, so the rest cannot fall below 0. From
// 1250, three steps of 100 lead to 950, then 85 steps of 10 to 100, then 100 steps of 1 to
// nothing.
int32_t keep_gold_step(int32_t start_gold) { return start_gold > 1000 ? 100 : start_gold > 100 ? 10 : 1; }

// An odd rotation shares the row of the even one below it, and one outside 0 to 7 takes row 0.
// `cells` points into a constant table that the caller must not free; for other types it is null
// and the count 0.
int32_t tower_top_edge_cells(int32_t type, int32_t rotation, const int8_t** cells) {
    const int32_t r = (rotation >= 0 && rotation <= 7) ? rotation / 2 : 0;
    switch (type) {
        case BUILDING_TOWER_2: *cells = TOWER_EDGES_4[r]; return 4;
        case BUILDING_TOWER_3: *cells = TOWER_EDGES_5[r]; return 6;
        case BUILDING_TOWER_4:
        case BUILDING_TOWER_5: *cells = TOWER_EDGES_6[r]; return 8;
        default: *cells = nullptr; return 0;
    }
}

// ---------------------------------------------------------------------------
// The handlers.

void tick_keep1() { tick_keep(3, 8, false); }
void tick_keep2() { tick_keep(3, 2, true); }
void tick_keep3() { tick_keep(3, 2, true); }
void tick_keep4() { tick_keep(5, 2, true); }
void tick_keep5() { tick_keep(5, 2, true); }

void tick_keepdoor_left() { tick_keep_door_piece(false); }
void tick_keepdoor_right() { tick_keep_door_piece(false); }
void tick_keepdoor() { tick_keep_door_piece(true); }

void tick_gate_main() { tick_stone_gate(4, 2); }
void tick_gate_inner() { tick_stone_gate(3, 2); }

// Has no moving states: a command switches the gate between open and closed within one tick, and
// the path search is told at once. A command left standing acts only once, since after a close the
// state no longer matches the open branch.
void tick_gate_wood() {
    const int32_t slot = g_structure_table.current_slot;
    update_gate_control();
    Structure* sp = current_building();
    if (sp == nullptr || sp->state != STRUCTURE_LIVE) return;
    Structure& s = *sp;
    s.production_switch = 0;
    s.parts_shown = 1;
    part_word(s, LEAF_PART_AXIS_80) = part_word(s, LEAF_PART_AXIS_81) = 0;
    // The wooden gate follows the last command at once and never clears it.
    if (s.gate_state == GATE_OPEN) {
        if (s.gate_command == GATE_COMMAND_CLOSE) {
            s.gate_state = GATE_CLOSED;
            g_tile_searcher.update_gate_passage(slot);
        }
        return;
    }
    if (s.gate_state == GATE_CLOSED && s.gate_command == GATE_COMMAND_OPEN) {
        s.gate_state = GATE_OPEN;
        g_tile_searcher.update_gate_passage(slot);
        return;
    }
    if (s.gate_state != GATE_CLOSED) return;
    // Reached only by a gate that was already closed when the tick began, because both switching
    // branches return first. The leaf therefore appears one tick after the gate shuts.
    s.production_switch = 1;
    s.work_frame = 1;
    if (axis_81(s)) part_word(s, LEAF_PART_AXIS_81) = 8;
    else part_word(s, LEAF_PART_AXIS_80) = 6;
}

void tick_drawbridge() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    // The unrotated facing; the drawing turns it with the view. Each facing
    // has a run of eight frames, down first; frames count from 1 (0 draws
    // nothing).
    const int32_t facing = s.variant & 7;
    // Facing 4 gives 2 * 8 + 1 = 17, so its run is frames 17 (down) to 24 (up).
    const int32_t base = (facing / 2) * 8 + 1;
    for (int32_t k = 0; k < 4; ++k) part_word(s, k) = 0;
    s.parts_shown = 0;
    s.production_increment = 1;
    s.production_switch = 1;
    const int32_t p = s.production_points;
    switch (s.bridge_state) {
        case GATE_OPEN:
            s.work_frame = base;
            part_word(s, facing / 2) = 1;  // the chain of the facing
            // While the bridge is blocked the command is left in the record, so the test repeats
            // on each tick and the raising begins as soon as the way is clear.
            if (s.bridge_command == GATE_COMMAND_CLOSE && drawbridge_blocked(slot) == 0) {
                s.bridge_state = GATE_CLOSING;
                start_sequence(s);
                raise_drawbridge(slot);
                s.bridge_command = GATE_COMMAND_NONE;
            }
            break;
        case GATE_CLOSING:
            if (s.production_step != 0 && p == 1) sound_at(s, SFX_DRAWBRIDGE_RAISING);
            if (s.production_step != 0 && p == 24) sound_at(s, SFX_DRAWBRIDGE_RAISED);
            // Spreads seven frame changes evenly over the 28 steps: p = 3 still shows `base`, p =
            // 4 shows base + 1, and p = 28 shows base + 7, the frame of the closed state.
            s.work_frame = base + (p * 7) / BRIDGE_RAISE_STEPS;
            if (p >= BRIDGE_RAISE_STEPS) {
                s.bridge_state = GATE_CLOSED;
                s.production_points = 0;
            }
            break;
        case GATE_CLOSED:
            s.work_frame = base + 7;
            if (s.bridge_command == GATE_COMMAND_OPEN) {
                s.bridge_state = GATE_OPENING;
                start_sequence(s);
                s.bridge_command = GATE_COMMAND_NONE;
            }
            break;
        case GATE_OPENING:
            if (s.production_step != 0 && p == 1) sound_at(s, SFX_DRAWBRIDGE_CONTROL);
            if (s.production_step != 0 && p == 5) sound_at(s, SFX_DRAWBRIDGE_LOWERING);
            if (s.production_step != 0 && p == 28) sound_at(s, SFX_DRAWBRIDGE_LOWERED);
            // The same run backwards over 32 steps: p = 4 still shows base + 7, p = 5 shows base +
            // 6, and p = 32 reaches `base`.
            s.work_frame = base + 7 - (p * 7) / BRIDGE_LOWER_STEPS;
            if (p >= BRIDGE_LOWER_STEPS) {
                s.production_points = 0;
                s.bridge_state = GATE_OPEN;
                // The lowering is carried out only at the end of its sequence, whereas
                // `raise_drawbridge` is called as its sequence begins.
                lower_drawbridge(slot);
            }
            break;
        default: break;
    }
}

// Unlike the other towers, this one has no parts, joins, cracks or top-edge marks to keep up; only
// its defence point is refreshed.
void tick_tower1() {
    Structure* sp = current_building();
    if (sp == nullptr) return;
    sp->production_switch = 0;
    sp->defence_x = static_cast<int16_t>(sp->tile_x + 1);
    sp->defence_y = static_cast<int16_t>(sp->tile_y + 1);
}
void tick_tower2() { tick_stone_tower(); }
void tick_tower3() { tick_stone_tower(); }
void tick_tower4() { tick_stone_tower(); }
void tick_tower5() { tick_stone_tower(); }

int32_t start_hill_keep(int32_t lord, int32_t x, int32_t y) {
    if (g_lords_state.lord(lord) == nullptr) return 0;
    WorldMap& m = g_world_map;
    // A start-of-game building stands where the rules might refuse it.
    m.skip_next_check = 1;
    // Cleared beforehand so that the slot of an earlier placement cannot be mistaken for this keep
    // if the placement fails.
    m.last_placed = 0;
    place_building(lord, x, y, BUILD_CODE_KEEP_3, 7, PLACEMENT_NO_VARIANT);
    // Switched off again here so that the exemption cannot reach a later placement, whether or not
    // this one used it up.
    m.skip_next_check = 0;
    const int32_t slot = m.last_placed;
    Structure* keep = g_structure_table.used(slot);
    if (keep == nullptr || keep->owner != lord || keep->type != BUILDING_KEEP_3) return 0;
    const int32_t t = tile_at(x, y);
    const int32_t z = (t >= 0 ? m.height[t] : 0) + 124;
    // Map positions of missiles count eight units to a tile: a keep at (10, 20) gets its flag at
    // (135, 160).
    const int32_t fx = 8 * x + 55, fy = 8 * y;
    const int32_t flag = spawn_missile(0, lord, HILL_FLAG_NOBODY, fx, fy, z, fx, fy, z, MISSILE_KIND_FLAG_2, 0);
    keep->hill_flag = static_cast<int16_t>(flag);
    // Set only after the keep has been verified. From here on `tick_keep` recognises it by its
    // owner and counts the hill.
    g_lords_state.game.hill_lord = lord;
    return slot;
}

}  // namespace vk
