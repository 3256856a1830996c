// Gate control, gates and drawbridges coupled, the towers' walled sides and
// the killing pit's trap.
#include "buildings/gates.h"

#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/workers/job_cycle.h"
#include "people/missile_kinds.h"
#include "people/missiles.h"
#include "net/game_facts.h"
#include "world/screen_order.h"
#include "military/siege_ai.h"
#include "world/tile_faces.h"
#include "world/tile_flags.h"
#include "world/world_map.h"

#include <cstdlib>

namespace vk {
namespace {

// Controls the gates, couples them with their drawbridges, records which sides of a tower meet a
// wall, and springs the killing pit. update_gate_control works on the structure table's current
// slot: in a networked game a capture comes first and ends the call, then follow the hold, the
// timer and, on every twentieth phase, the lookout for enemies. Gates and bridges are moved by
// writing commands; their states are only read here, so a command takes effect elsewhere.
// mark_tower_wall_sides fills the wall_sides that the two tower queries later read.
bool is_flag_kind(int32_t kind) { return kind >= MISSILE_KIND_FLAG_1 && kind <= MISSILE_KIND_FLAG_4; }

// Networked games: enemy troops on an undefended gatehouse take it. True
// when the gate was taken this tick (nothing else happens then).
bool gate_taken(int32_t slot, Structure& g) {
    // Cleared on every call and set again only by a capture, so it lasts just as long as the
    // attackers hold the gatehouse undisputed.
    g.gate_shared = 0;
    const int32_t lord = g.owner;
    int32_t strength[LORD_RECORDS] = {};
    bool defended = false;
    int32_t attacker = 0;
    int32_t flag = 0;
    WorldMap& m = g_world_map;
    const int32_t n = g.footprint_size;
    for (int32_t i = 0; i < n * n; ++i) {
        const FootprintCell cell = footprint_table_cell(i, n);
        const int32_t t = tile_at(g.tile_x + cell.x, g.tile_y + cell.y);
        if (t < 0) continue;
        int32_t guard = 0;
        // The guard bounds the walk, so links that form a loop cannot hang the tick.
        for (int32_t p = m.unit_list_head[t]; p != 0 && guard < CHIMP_SLOTS; ++guard) {
            const Chimp* c = chimp_at(p);
            if (c == nullptr) break;
            if (c->military != 0 && c->player >= 0 && c->player < LORD_RECORDS) {
                strength[c->player] += troop_points_of_type(c->type);
                // One soldier allied to the owner anywhere on the footprint holds the gate against
                // any number of enemies. With owner 0 the attacker stays 0, so such a gate is not
                // taken.
                if (lords_allied(c->player, lord)) defended = true;
                else if (lord != 0) attacker = c->player;
            }
            p = c->next_chimp;
        }
        guard = 0;
        for (int32_t e = m.missile_list_head[t]; e != 0 && guard < MISSILE_SLOTS; ++guard) {
            Missile* f = missile_at(e);
            if (f == nullptr) break;
            if (f->state != 0 && is_flag_kind(f->kind)) {
                // Flags first return to the owner's colour and a capture repaints them below, so
                // the old colour comes back without extra code once the capture ends.
                f->colour = lord;
                flag = e;
            }
            e = f->next_on_tile;
        }
    }
    if (attacker == 0 || defended) return false;
    if (flag == 0) {
        // Missile positions are in eighths of a tile: a corner at x 50 gives 400. Start and target
        // are the same point, 20 above the top of the tile.
        const int32_t h = tile_top_height_for_player(m, g.tile, lord);
        spawn_missile(0, lord, lord, 8 * g.tile_x, 8 * g.tile_y, h + 20, 8 * g.tile_x, 8 * g.tile_y, h + 20,
                      MISSILE_KIND_FLAG_1, 0);
    }
    int32_t strongest = 0;
    // The comparison is strict, so a tie goes to the lower number: with 30 points each, lord 2
    // wins over lord 5.
    for (int32_t k = 1; k <= 8; ++k)
        if (strength[k] > 0 && (strongest == 0 || strength[k] > strength[strongest])) strongest = k;
    // Reached when no lord 1..8 has points on the gate; the flag then keeps the owner's colour,
    // yet the gate still opens.
    if (strongest == 0) strongest = lord;
    for (int32_t i = 0; i < n * n; ++i) {
        const FootprintCell cell = footprint_table_cell(i, n);
        const int32_t t = tile_at(g.tile_x + cell.x, g.tile_y + cell.y);
        if (t < 0) continue;
        int32_t guard = 0;
        for (int32_t e = m.missile_list_head[t]; e != 0 && guard < MISSILE_SLOTS; ++guard) {
            Missile* f = missile_at(e);
            if (f == nullptr) break;
            if (f->state != 0 && is_flag_kind(f->kind)) f->colour = strongest;
            e = f->next_on_tile;
        }
    }
    g.gate_shared = 1;
    g.gate_command = GATE_COMMAND_OPEN;
    set_drawbridge_of_gate(slot, BRIDGE_OPEN, BRIDGE_NO_TIMER);
    return true;
}

// An enemy of the lord's list that counts for the gate at (x, y).
bool alarming_enemy(int32_t person, int32_t x, int32_t y) {
    const Chimp* c = chimp_at(person);
    if (c == nullptr || c->status != CHIMP_ACTIVE || c->military == 0) return false;
    if (c->type == PERSON_WOLF || c->type == PERSON_BEAR) return false;
    // The distance is the larger of the two axis distances, in eighths of a tile from the
    // footprint's corner: 40 across and 24 down count as 40, or five tiles.
    const int32_t dx = std::abs(c->fine_x - 8 * x), dy = std::abs(c->fine_y - 8 * y);
    return (dx > dy ? dx : dy) < GATE_ALARM_DISTANCE;
}

}  // namespace

void update_gate_control() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* gp = g_structure_table.used(slot);
    if (gp == nullptr || !is_gate_type(gp->type)) return;
    Structure& g = *gp;
    if (g_net_session.networked != 0 && gate_taken(slot, g)) return;
    const LordRecord* lord = g_lords_state.lord(g.owner);
    const int32_t enemies = lord != nullptr ? lord->enemy_count : 0;
    // The hold keeps the gate shut for a while after a sighting, but drops to 0 at once when the
    // owner's enemy list is empty.
    if (g.gate_hold > 0) g.gate_hold = static_cast<int16_t>(enemies == 0 ? 0 : g.gate_hold - 1);
    // A negative timer switches the automatic control off until other code changes it; a positive
    // one suspends it while counting down. A capture is still checked, since it comes before this.
    if (g.gate_timer < 0) return;
    if (g.gate_timer > 0) {
        --g.gate_timer;
        return;
    }
    // Spreads the costly scan over the gates: a random_value of 47 gives 7, so that gate looks out
    // at phases 7, 27, 47 and so on, ten times a week.
    if (g.random_value % 20 != g_lords_state.phase % 20) return;
    bool seen = false;
    // A missing lord record gives 0 enemies, so lord is not null whenever the loop body runs.
    for (int32_t i = 0; i < enemies && i < 1000 && !seen; ++i)
        seen = alarming_enemy(lord->enemy_list[i], g.tile_x, g.tile_y);
    if (seen) {
        // Renewed at each sighting, also when the gate is already closed, so the wait for
        // reopening counts from the last one.
        g.gate_hold = GATE_HOLD_TICKS;
        if (g.gate_state == GATE_OPEN) {
            g.gate_command = GATE_COMMAND_CLOSE;
            g.auto_closed = 10;
            set_drawbridge_of_gate(slot, BRIDGE_CLOSE, BRIDGE_NO_TIMER);
        }
    } else if (g.gate_hold == 0 && g.gate_state == GATE_CLOSED) {
        g.gate_command = GATE_COMMAND_OPEN;
        set_drawbridge_of_gate(slot, BRIDGE_OPEN, BRIDGE_NO_TIMER);
    }
    // The drawbridges follow the gate.
    if (g.gate_state == GATE_OPEN) set_drawbridge_of_gate(slot, BRIDGE_OPEN, BRIDGE_NO_TIMER);
    else if (g.gate_state == GATE_CLOSED) set_drawbridge_of_gate(slot, BRIDGE_CLOSE, BRIDGE_NO_TIMER);
}

// Works in both directions: a drawbridge slot commands its gate, any other slot the bridges next
// to it. The result is 0 for an unused slot or a drawbridge without a gate; a gate without a
// bridge still gives 1.
int32_t set_drawbridge_of_gate(int32_t slot, BridgeCoupling open, BridgeTimer timer) {
    StructureTable& table = g_structure_table;
    Structure* s = table.used(slot);
    if (s == nullptr) return 0;
    if (s->type == BUILDING_DRAWBRIDGE) {
        int32_t gate =
            find_adjacent_structure_of_type(0, s->tile_x, s->tile_y, s->footprint_size, BUILDING_GATE_MAIN, 0);
        if (gate == 0)
            gate = find_adjacent_structure_of_type(0, s->tile_x, s->tile_y, s->footprint_size, BUILDING_GATE_INNER, 0);
        Structure* g = table.used(gate);
        if (g == nullptr) return 0;
        if (open == BRIDGE_OPEN) {
            // The command and the timer are set only when the gate is in the opposite state, so
            // asking again for an open gate does not extend its time.
            if (g->gate_state == GATE_CLOSED) {
                g->gate_command = GATE_COMMAND_OPEN;
                if (timer == BRIDGE_WITH_TIMER) g->gate_timer = GATE_MANUAL_OPEN_TICKS;
            }
        } else if (g->gate_state == GATE_OPEN) {
            g->gate_command = GATE_COMMAND_CLOSE;
            // -1 stops update_gate_control from reopening the gate by itself once no enemy is in
            // sight.
            if (timer == BRIDGE_WITH_TIMER) g->gate_timer = -1;
        }
        return 1;
    }
    int32_t bridge = 0;
    for (int32_t k = 0; k < 2; ++k) {
        bridge =
            find_adjacent_structure_of_type(0, s->tile_x, s->tile_y, s->footprint_size, BUILDING_DRAWBRIDGE, bridge);
        Structure* b = table.used(bridge);
        if (b == nullptr) break;
        if (open == BRIDGE_OPEN && b->bridge_state == GATE_CLOSED) b->bridge_command = GATE_COMMAND_OPEN;
        if (open == BRIDGE_CLOSE && b->bridge_state == GATE_OPEN) b->bridge_command = GATE_COMMAND_CLOSE;
    }
    return 1;
}

void mark_tower_wall_sides(int32_t slot) {
    Structure* s = g_structure_table.used(slot);
    if (s == nullptr) return;
    const int32_t size = s->footprint_size;
    // Other sizes return before the clearing below, so their wall_sides stay as they were.
    if (size < 4 || size > 6) return;
    for (uint8_t& side : s->wall_sides) side = 0;
    const int32_t n = 4 * size;
    // Shifts the ring so that each run of size cells belongs to one side. For size 4 the 16 cells
    // start at 15 and side 0 takes 15, 0, 1, 2; for size 5 the 20 cells start at 18 and it takes
    // 18, 19, 0, 1, 2.
    const int32_t start = size == 4 ? n - 1 : n - 2;
    const WorldMap& m = g_world_map;
    StructureTable& table = g_structure_table;
    for (int32_t i = 0; i < n; ++i) {
        footprint_ring_cell(size, 1, (start + i) % n, 0);
        const int32_t t = tile_at(s->tile_x + table.ring_dx, s->tile_y + table.ring_dy);
        if (t < 0) continue;
        const uint32_t f = m.tile_flags[t];
        // A single plain wall tile marks the whole side; tiles that also carry the fixed, light or
        // piece flag do not count.
        if ((f & TILE_WALL) != 0 && (f & (TILE_WALL_FIXED | TILE_WALL_LIGHT | TILE_WALL_PIECE)) == 0)
            s->wall_sides[i / size] = 1;
    }
}

namespace {
int32_t walled_side(int32_t slot, int32_t side) {
    const Structure* s = g_structure_table.used(slot);
    return s != nullptr ? s->wall_sides[side & 3] : 0;
}
int32_t rotation_half(int32_t rotation) { return (rotation == 2 || rotation == 4 || rotation == 6) ? rotation / 2 : 0; }
}  // namespace

// The view rotation shifts the side asked for: rotation 6 gives 3, so this reads side (1 + 3) mod
// 4 = 0, and tower_side_walled_b reads the next one, side 1.
int32_t tower_side_walled_a(int32_t slot, int32_t rotation) {
    return walled_side(slot, (1 + rotation_half(rotation)) % 4);
}

int32_t tower_side_walled_b(int32_t slot, int32_t rotation) {
    return walled_side(slot, (2 + rotation_half(rotation)) % 4);
}

void spring_killing_pit(int32_t chimp) {
    Chimp* p = chimp_at(chimp);
    if (p == nullptr) return;
    const int32_t t = tile_at(p->tile_x, p->tile_y);
    if (t < 0) return;
    Structure* pit = g_structure_table.used(g_world_map.building_id[t]);
    if (pit == nullptr || p->type == PERSON_TRADER || p->type == PERSON_TRADER_HORSE) return;
    // One machine only outside a networked game: the local lord's pit or person.
    const NetSession& net = g_net_session;
    if (g_game_facts.game_mode != GAME_MODE_MULTIPLAYER && pit->owner != net.local_slot && p->player != net.local_slot)
        return;
    // A nonzero work_state means the pit has already been sprung, so it hurts nobody until that is
    // reset.
    if (pit->type != BUILDING_KILLING_PIT || pit->work_state != 0 || p->animal != 0 || p->dying != 0) return;
    if (lords_allied(pit->owner, p->player)) return;
    p->hps -= KILLING_PIT_DAMAGE;
    if (p->hps <= 0) {
        p->hps = 0;
        drop_fallen_load(*p);
        p->ai_status = AI_DEATH_OTHER;
        p->anim_frame_no = 0;
        p->dying = 1;
        p->walk_state = WALK_STOPPED;
    }
    // The pit is used up even if its victim survives.
    pit->work_state = 1;
}

}  // namespace vk
