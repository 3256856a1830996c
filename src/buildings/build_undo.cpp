/*
 * Keeps one record of the local lord's last build action and, on request, turns it into a queued
 * command that takes the action back. Arming stores what was built and starts a countdown;
 * undo_tick runs the countdown and drops the record as soon as the target no longer passes its
 * check. A wall line must be armed first, then have each tile recorded before it changes, and its
 * charge noted while it is still armed. perform_undo repeats the check and queues the command,
 * while undo_walls and undo_pitch_ditches apply a line from received_tiles, not from the local
 * recording.
 */
#include "buildings/build_undo.h"

#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/chore_handlers_build.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/display/display.h"
#include "net/game_facts.h"
#include "world/minimap_marks.h"
#include "world/pitch_ditches.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

namespace vk {

BuildUndo g_build_undo;

namespace {

bool undo_off() {
    const int32_t mode = g_game_facts.game_mode;
    return mode == GAME_MODE_MULTIPLAYER || mode == GAME_MODE_SCENARIO_EDITOR;
}

// The undo button is redrawn at every arming and disarming.
void set_ticks(int32_t ticks) {
    BuildUndo& u = g_build_undo;
    // A redraw is asked for only when the countdown starts afresh or falls from non-zero to 0.
    // Plain steps such as 400 to 399 cost none, and repeated calls with 0 while disarmed cost none
    // either.
    if (ticks == UNDO_TICKS || (ticks == 0 && u.ticks_left != 0)) redraw_all = 1;
    u.ticks_left = ticks;
}

void arm(int32_t kind) {
    g_build_undo.kind = kind;
    set_ticks(UNDO_TICKS);
}

// The serial tells this building from a later one in the same slot. Any lost hit point or any
// goods in stock also end the undo.
bool building_unchanged(const BuildUndo& u) {
    const Structure* s = g_structure_table.used(u.index);
    if (s == nullptr || s->serial != u.serial || s->hit_points != s->max_hit_points) return false;
    for (const int32_t held : s->stock)
        if (held != 0) return false;
    return true;
}

bool engine_unchanged(const BuildUndo& u) {
    const Chimp* c = chimp_at(u.index);
    return c != nullptr && c->status != CHIMP_FREE && c->serial == u.serial && c->crew == 0 && c->hps == c->max_hps;
}

// One missing or damaged tile rejects the whole line. A line armed without a single recorded tile
// fails too, so the next undo_tick disarms it.
bool walls_unchanged(const BuildUndo& u) {
    if (u.count <= 0 || u.count > UNDO_TILE_ENTRIES) return false;
    const WorldMap& m = g_world_map;
    for (int32_t i = 0; i < u.count; ++i) {
        const int32_t t = u.tiles[i].tile;
        if (t < 0 || t >= MAP_TILES || (m.tile_flags[t] & TILE_WALL) == 0 || m.wall_damage[t] != 0) return false;
    }
    return true;
}

// Here `tile` holds an index into the pitch-ditch entries, so the map tile has to be read from the
// entry before its flag can be tested. Entry 0 is rejected, but a count of 0 passes, unlike for
// walls.
bool ditches_unchanged(const BuildUndo& u) {
    if (u.count < 0 || u.count > UNDO_TILE_ENTRIES) return false;
    const WorldMap& m = g_world_map;
    for (int32_t i = 0; i < u.count; ++i) {
        const int32_t entry = u.tiles[i].tile;
        if (entry < 1 || entry >= PITCH_DITCH_SLOTS) return false;
        const PitchDitch& d = m.pitch_ditches.entries[entry];
        if (d.player == 0 || d.tile < 0 || d.tile >= MAP_TILES || (m.tile_flags[d.tile] & TILE_PITCH_DITCH) == 0)
            return false;
    }
    return true;
}

bool still_valid(const BuildUndo& u) {
    switch (u.kind) {
        case UNDO_KIND_BUILDING: return building_unchanged(u);
        case UNDO_KIND_MAP_OBJECT: return true;
        case UNDO_KIND_TOWER_ENGINE: return engine_unchanged(u);
        case UNDO_KIND_WALLS: return walls_unchanged(u);
        case UNDO_KIND_PITCH: return ditches_unchanged(u);
        default: return false;
    }
}

// The parameters land in the ring in the order given and must be in place before queue_chore is
// called.
int32_t queue_with(int32_t type, std::initializer_list<int32_t> params) {
    NetSession& s = g_net_session;
    int32_t i = 0;
    for (int32_t p : params) s.ring.chore_params[i++] = p;
    return s.queue_chore(type);
}

}  // namespace

void arm_undo_building(int32_t slot) {
    if (undo_off()) return;
    BuildUndo& u = g_build_undo;
    const Structure* s = g_structure_table.used(slot);
    if (s == nullptr) return;
    // Placing a keep also drops whatever was armed before it, so an older action cannot be undone
    // past the keep.
    if (is_keep_type(s->type)) {
        set_ticks(0);
        return;
    }
    u.index = slot;
    u.serial = s->serial;
    arm(UNDO_KIND_BUILDING);
}

void arm_undo_pitch() {
    if (undo_off()) return;
    BuildUndo& u = g_build_undo;
    u.count = 0;
    u.refund_amount = 0;
    u.pitch_tile_recorded = 0;
    arm(UNDO_KIND_PITCH);
}

void add_undo_pitch_tile(int32_t entry) {
    if (undo_off() || entry == 0) return;
    BuildUndo& u = g_build_undo;
    // A ditch line that did not begin as one starts its own record.
    if (u.ticks_left == 0 || u.kind != UNDO_KIND_PITCH) {
        u.count = 0;
        u.refund_amount = 0;
    }
    arm(UNDO_KIND_PITCH);
    // With 100 entries recorded, the next tile sets this to 0. undo_note_charge then leaves that
    // tile's pitch out of the refund, so the tile must be added before its charge is noted.
    u.pitch_tile_recorded = u.count < UNDO_ENTRIES ? 1 : 0;
    if (u.pitch_tile_recorded == 0) return;
    BuildUndoTile& e = u.tiles[u.count++];
    // Clears the fields a ditch does not use, so no damage, height or flags of an earlier wall
    // line stay in the entry.
    e = BuildUndoTile{};
    e.tile = entry;
}

void arm_undo_object(int32_t missile) {
    if (undo_off()) return;
    const Missile* e = missile_at(missile);
    if (e == nullptr) return;
    BuildUndo& u = g_build_undo;
    u.index = missile;
    u.serial = e->serial;
    arm(UNDO_KIND_MAP_OBJECT);
}

void arm_undo_unit(int32_t chimp) {
    if (undo_off()) return;
    const Chimp* c = chimp_at(chimp);
    if (c == nullptr) return;
    BuildUndo& u = g_build_undo;
    u.index = chimp;
    u.serial = c->serial;
    arm(UNDO_KIND_TOWER_ENGINE);
}

void arm_undo_walls() {
    if (undo_off()) return;
    BuildUndo& u = g_build_undo;
    u.count = 0;
    // A line that is charged nothing refunds nothing.
    u.refund_amount = 0;
    u.refund_is_wood = 0;
    arm(UNDO_KIND_WALLS);
}

void add_undo_wall_tile(int32_t tile) {
    if (undo_off() || tile < 0 || tile >= MAP_TILES) return;
    BuildUndo& u = g_build_undo;
    // Once an overlong line has been disarmed, its remaining tiles are ignored here instead of
    // starting a new, partial record.
    if (u.kind != UNDO_KIND_WALLS || u.ticks_left == 0) return;
    if (u.count >= UNDO_ENTRIES) {
        // The line is longer than the undo can restore: it cannot be undone
        // (a refund of the whole charge for part of the line would be free goods).
        set_ticks(0);
        return;
    }
    const WorldMap& m = g_world_map;
    BuildUndoTile& e = u.tiles[u.count++];
    e = BuildUndoTile{};
    e.tile = tile;
    e.wall_damage = m.wall_damage[tile];
    e.height = m.height[tile];
    e.flags = m.tile_flags[tile] & UNDO_WALL_FLAGS;
}

// Pitch is added up because it is noted tile by tile, while a wall charge replaces the amount
// because it covers the whole line. Other goods, and charges noted while nothing is armed, are
// ignored.
void undo_note_charge(int32_t amount, int32_t good) {
    if (undo_off() || amount <= 0) return;
    BuildUndo& u = g_build_undo;
    if (u.ticks_left == 0) return;
    if (good == GOOD_PITCH) {
        if (u.kind == UNDO_KIND_PITCH && u.pitch_tile_recorded != 0) u.refund_amount += amount;
        return;
    }
    if (u.kind != UNDO_KIND_WALLS || (good != GOOD_STONE && good != GOOD_WOOD)) return;
    u.refund_amount = amount;
    u.refund_is_wood = good == GOOD_WOOD ? 1 : 0;
}

void undo_tick() {
    BuildUndo& u = g_build_undo;
    if (undo_off()) {
        set_ticks(0);
        return;
    }
    if (u.ticks_left <= 0) return;
    set_ticks(u.ticks_left - 1);
    if (!still_valid(u)) set_ticks(0);
}

void perform_undo() {
    BuildUndo& u = g_build_undo;
    if (undo_off() || u.ticks_left <= 0) return;
    // Re-validated without using up a tick.
    ++u.ticks_left;
    // undo_tick takes one off before it checks, so the extra tick keeps the count level: with 1
    // left it goes 1, 2, 1 and the undo still runs, where 1 to 0 would have refused it.
    undo_tick();
    if (u.ticks_left <= 0) return;
    switch (u.kind) {
        case UNDO_KIND_BUILDING: queue_with(CHORE_DEMOLISH, {u.index, UNDO_REFUND_PERCENT, u.serial}); break;
        case UNDO_KIND_MAP_OBJECT: queue_with(CHORE_UNDO_OBJECT, {1, u.index}); break;
        case UNDO_KIND_TOWER_ENGINE: queue_with(CHORE_UNDO_OBJECT, {2, u.index}); break;
        case UNDO_KIND_WALLS:
        case UNDO_KIND_PITCH: queue_with(CHORE_UNDO_LINE, {u.count, u.refund_amount, u.refund_is_wood, u.kind}); break;
        default: break;
    }
    // Disarmed as soon as the command is queued, so a second request cannot queue the same undo
    // again.
    set_ticks(0);
}

void undo_walls(int32_t lord, int32_t count, int32_t amount, int32_t wood) {
    if (count < 0 || count > UNDO_TILE_ENTRIES) return;
    if (amount > 0) g_structure_table.store_goods(lord, wood != 0 ? GOOD_WOOD : GOOD_STONE, amount);
    WorldMap& m = g_world_map;
    TileSearcher& search = g_tile_searcher;
    for (int32_t i = 0; i < count; ++i) {
        const BuildUndoTile& e = g_build_undo.received_tiles[i];
        const int32_t t = e.tile;
        if (t < 0 || t >= MAP_TILES) continue;
        m.wall_damage[t] = e.wall_damage;
        m.height[t] = e.height;
        // Only the bits in the mask go back to their recorded state; the others keep their present
        // value. Recorded 0x100 over a current 0x400101 gives 0x101.
        m.tile_flags[t] = (m.tile_flags[t] & ~UNDO_WALL_FLAGS) | (e.flags & UNDO_WALL_FLAGS);
        const int32_t y = TILE_ROW[static_cast<size_t>(t)];
        search.refresh_tile(y, t);
        search.mark_tiles_dirty_around(9, tile_x(t, y), y);
    }
    search.regions_stale = 1;
    minimap_request_redraw(2);
}

void undo_pitch_ditches(int32_t lord, int32_t count, int32_t amount) {
    if (count < 0 || count > UNDO_TILE_ENTRIES) return;
    // The pitch the ditches were charged comes back.
    if (amount > 0) g_structure_table.store_goods(lord, GOOD_PITCH, amount);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t entry = g_build_undo.received_tiles[i].tile;
        // The entry number comes from the command's data, so one out of range is skipped and the
        // rest of the line is still removed.
        if (entry >= 1 && entry < PITCH_DITCH_SLOTS) remove_pitch_ditch(entry);
    }
    minimap_request_redraw(2);
}

}  // namespace vk
