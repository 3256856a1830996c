#include "net/chore_handlers_build.h"

#include "buildings/build_undo.h"
#include "buildings/lords.h"
#include "buildings/market.h"
#include "buildings/footprints.h"
#include "buildings/placement.h"
#include "buildings/removal.h"
#include "buildings/structures.h"
#include "buildings/wall_lines.h"
#include "missions/availability.h"
#include "military/tribes.h"
#include "net/chore_fields.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "ui/ingame/panel_receivers.h"
#include "net/game_facts.h"
#include "world/editor_plants.h"
#include "world/minimap_marks.h"
#include "world/moat_tiles.h"
#include "world/pitch_ditches.h"
#include "world/terrain_brushes.h"
#include "world/terrain_damage.h"
#include "buildings/entrances.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <cstring>

namespace vk {

namespace {

int32_t game_mode() { return g_game_facts.game_mode; }

// The map editor: one player places for every lord. Never networked.
bool map_editor(const NetSession& s) { return s.networked == 0 && game_mode() == GAME_MODE_MAP_EDITOR; }

// Map-editing commands: refused in a networked game.
bool editing_allowed(const NetSession& s) { return s.networked == 0 && game_mode() != GAME_MODE_MULTIPLAYER; }

// The acting lord may act on something of the owner: its own, or anything
// in the map editor.
bool acts_for(const NetSession& s, int32_t owner) {
    return (owner >= 1 && owner <= MAX_PLAYER_SLOTS && owner == s.sender_slot) || map_editor(s);
}

bool in_map(int32_t x, int32_t y) { return tile_at(x, y) >= 0; }

// A brush's size index: 1..7 (the brush areas).
bool brush_size_ok(int32_t size) { return size >= 1 && size <= 7; }

// The building (slot, serial) when it exists, is not being removed and is
// the acting lord's; else nullptr.
Structure* own_building(const NetSession& s, int32_t slot, int32_t serial) {
    if (slot < 1 || slot >= STRUCTURE_SLOTS) return nullptr;
    Structure* b = structure_at(slot);
    if (b == nullptr || (b->state != STRUCTURE_CREATED && b->state != STRUCTURE_LIVE)) return nullptr;
    if (b->serial != serial || !acts_for(s, b->owner)) return nullptr;
    return b;
}

// The person when it is in play, not dying and the acting lord's.
Chimp* own_person(const NetSession& s, int32_t index) {
    if (index < 1 || index >= CHIMP_SLOTS) return nullptr;
    Chimp* c = chimp_at(index);
    if (c == nullptr || (c->status != CHIMP_NEW && c->status != CHIMP_ACTIVE) || c->dying != 0) return nullptr;
    if (!acts_for(s, c->player)) return nullptr;
    return c;
}

// The lord owning the wall on a tile (the owner layer's low 3 bits + 1);
// 0 when the tile holds no player's wall.
int32_t wall_owner(int32_t tile) {
    const WorldMap& m = g_world_map;
    if ((m.tile_flags[tile] & TILE_WALL) == 0 || (m.tile_flags[tile] & TILE_WALL_FIXED) != 0) return 0;
    return (m.owner[tile] & 7) + 1;
}

// The tile flags that keep a map object (a flag, a brazier, heads on
// stakes) off a tile, as the pointer tests them.
constexpr uint32_t OBJECT_BLOCKING_FLAGS = 0x40501481u;

// The editors' own brushes (the moat dug at once or taken away): the map
// editor and the castle builder, never networked.
bool editor_brush(const NetSession& s) {
    return s.networked == 0 && (game_mode() == GAME_MODE_MAP_EDITOR || game_mode() == GAME_MODE_SCENARIO_EDITOR);
}

// The pointer's demolish test (the target's owner, a building that may come
// down, no enemy near) run again at the tick for the acting lord on a tile:
// true when it names `expected` (a building, minus a pitch ditch, or 0 for
// a wall piece or a dug moat). The pointer's own mark on the tile (the
// demolition it waits for) is no reason to refuse, and the test's answers,
// which the local pointer reads, are left as they were.
bool demolish_allowed(const NetSession& s, int32_t tile, int32_t expected) {
    WorldMap& m = g_world_map;
    const int32_t result = m.placement_result, reason = m.placement_reason, target = m.demolish_target,
                  enemies = m.enemies_near;
    const uint16_t mark = m.appearance_bits[tile] & APPEARANCE_NO_DEMOLISH;
    m.appearance_bits[tile] = static_cast<uint16_t>(m.appearance_bits[tile] & ~APPEARANCE_NO_DEMOLISH);
    const int32_t y = TILE_ROW[static_cast<size_t>(tile)];
    check_demolish_target(s.sender_slot, tile_x(tile, y), y);
    const bool allowed = m.placement_result == PLACEMENT_OK && m.demolish_target == expected;
    m.appearance_bits[tile] = static_cast<uint16_t>(m.appearance_bits[tile] | mark);
    m.placement_result = result;
    m.placement_reason = reason;
    m.demolish_target = target;
    m.enemies_near = enemies;
    return allowed;
}

// After a brush: the map passes around the centre, the terrain blends
// (painted or reshaped ground takes its blend again; a moat paint changes no
// ground kind) and the minimap.
void brush_done(int32_t x, int32_t y, int32_t radius, bool blend = true) {
    g_tile_searcher.mark_tiles_dirty_around(radius, x, y);
    if (blend) g_world_map.blend_request = 1;
    minimap_request_redraw(2);
}

// The handlers of the five brushes of the form (x, y, size[, value]).
enum class Brush { Clear, RaiseLower, Smooth, SetHeight, GroundKind };

void brush_command(NetSession& s, Brush kind) {
    Fields f(s);
    const int32_t x = f.u16(), y = f.u16(), size = f.u8();
    int32_t value = 0;
    if (kind == Brush::RaiseLower || kind == Brush::Smooth || kind == Brush::SetHeight) value = f.i8();
    else if (kind == Brush::GroundKind) value = f.u8();
    if (!f.executing()) return;
    if (!editing_allowed(s) || !in_map(x, y) || !brush_size_ok(size)) return s.reject_chore();
    WorldMap& m = g_world_map;
    const int32_t t = tile_at(x, y);
    switch (kind) {
        case Brush::Clear: m.brush_clear(t, y, size); break;
        case Brush::RaiseLower: m.brush_raise_lower(t, y, size, value); break;
        case Brush::Smooth: m.brush_smooth(t, y, size); break;
        case Brush::SetHeight: m.brush_set_height(t, y, size, value); break;
        case Brush::GroundKind: m.brush_ground_kind(t, y, size, value); break;
    }
    brush_done(x, y, 9);
}

}  // namespace

// --- Map-editor brushes ---

void chore_editor_erase(NetSession& s) {
    Fields f(s);
    const int32_t x = f.u16(), y = f.u16(), size = f.u8();
    if (!f.executing()) return;
    if (!editing_allowed(s) || !in_map(x, y) || !brush_size_ok(size)) return s.reject_chore();
    editor_erase(x, y, size);
    minimap_request_redraw(2);
}

void chore_brush_clear(NetSession& s) { brush_command(s, Brush::Clear); }
void chore_brush_raise_lower(NetSession& s) { brush_command(s, Brush::RaiseLower); }
void chore_brush_smooth(NetSession& s) { brush_command(s, Brush::Smooth); }
void chore_brush_set_height(NetSession& s) { brush_command(s, Brush::SetHeight); }
void chore_brush_ground_kind(NetSession& s) { brush_command(s, Brush::GroundKind); }

void chore_paint_land(NetSession& s) {
    Fields f(s);
    const int32_t x = f.u16(), y = f.u16(), size = f.u8();
    const uint32_t land = static_cast<uint32_t>(f.u32());
    const int32_t variant = f.u8();
    if (!f.executing()) return;
    if (!in_map(x, y) || !brush_size_ok(size)) return s.reject_chore();
    // The pointer's moat brushes paint moat land with size 2: in play the
    // mark of a moat to dig (variant 0) and the fill (1), where the scenario
    // lets the lord build a moat and no signpost stands near, as the pointer
    // checks; the editors' brushes that dig at once (2) and take a moat away
    // (3) only in the editors. Every other land class is the map editor's.
    if (land == TILE_MOAT && size == 2 && variant <= 3) {
        if (variant >= 2) {
            if (!editor_brush(s)) return s.reject_chore();
        } else {
            const int32_t radius = g_lords_state.game.exclusion_radius + 5;
            if (may_build(variant == 0 ? BUILD_CODE_MOAT_MARK : BUILD_CODE_MOAT_UNMARK) == 0 ||
                g_tile_searcher.signpost_within(x, y, radius) != 0)
                return s.reject_chore();
        }
    } else if (!editing_allowed(s)) {
        return s.reject_chore();
    }
    g_world_map.brush_paint_land(s.sender_slot, tile_at(x, y), y, size, land, variant);
    brush_done(x, y, 9, land != TILE_MOAT);
}

void chore_editor_plant(NetSession& s) {
    Fields f(s);
    const int32_t x = f.u16(), y = f.u16(), kind = f.u8(), size = f.u8();
    if (!f.executing()) return;
    if (!editing_allowed(s) || !in_map(x, y)) return s.reject_chore();
    if (kind == EDITOR_PLANT_BRUSH_KIND) {
        if (!brush_size_ok(size)) return s.reject_chore();
        editor_place_plant(x, y, size);
    } else if (kind >= EDITOR_ROCK_KIND_FIRST && kind <= EDITOR_ROCK_KIND_LAST) {
        // A rock: its facing (0, 2, 4 or 6) rides in the size byte.
        if (size > 6 || (size & 1) != 0) return s.reject_chore();
        editor_place_rock_facing(x, y, kind - EDITOR_ROCK_KIND_FIRST, size);
    } else {
        place_growing_plant(x, y, kind);
    }
    minimap_request_redraw(2);
}

void chore_brush_fill(NetSession& s) {
    Fields f(s);
    const int32_t x = f.u16(), y = f.u16(), distance = f.u16();
    if (!f.executing()) return;
    if (!editing_allowed(s) || !in_map(x, y) || distance < 1 || distance > BRUSH_FILL_MAX_DISTANCE)
        return s.reject_chore();
    g_tile_searcher.raise_region_area(x, y, distance);
    brush_done(x, y, BRUSH_FILL_MARK_RADIUS);
}

void chore_spawn_animals(NetSession& s) {
    Fields f(s);
    const int32_t x = f.u16(), y = f.u16(), kind = f.u8();
    if (!f.executing()) return;
    if (!editing_allowed(s) || !in_map(x, y) || kind < 220 || kind > 225) return s.reject_chore();
    spawn_animal_group(kind, x, y, g_world_map.height[tile_at(x, y)]);
    minimap_request_redraw(2);
}

// --- Building, walls and demolition ---

void chore_build_wall_line(NetSession& s) {
    Fields f(s);
    const int32_t x0 = f.u16(), y0 = f.u16(), x1 = f.u16(), y1 = f.u16(), code = f.u8(), count = f.i16();
    f.zero(1);
    if (!f.executing()) return;
    // The pieces the lord can pay for are recounted by the wall line itself;
    // the count sent only caps the line.
    if (!is_wall_build_code(code) || !in_map(x0, y0) || !in_map(x1, y1) || count < 0 || count > 250)
        return s.reject_chore();
    if (!map_editor(s) && may_build(code) == 0) return s.reject_chore();
    if (!acts_for(s, s.sender_slot)) return s.reject_chore();
    build_wall_line(s.sender_slot, x0, y0, x1, y1, code, count);
}

void chore_place_building(NetSession& s) {
    Fields f(s);
    const int32_t x = f.u16(), y = f.u16(), code = f.u16(), size = f.u8(), variant = f.u8(), group = f.u16();
    if (!f.executing()) return;
    // A placement the code allows (its building, its footprint side, a
    // variant it takes), with the whole footprint on the map.
    if (placement_payload_valid(code, size, variant, x, y) == 0 || !in_map(x + size - 1, y + size - 1))
        return s.reject_chore();
    // On the editor's view the keep tools choose the lord the map editor
    // places for; a test run of the map (the game view) plays the sender's
    // lord, as every other game does. The map editor is never networked:
    // this machine's screen is the only one.
    int32_t owner = s.sender_slot;
    if (map_editor(s) && g_game_facts.editor_view_shown != 0) owner = s.editor_owner;
    if (owner < 1 || owner > MAX_PLAYER_SLOTS) return s.reject_chore();
    // Only what the build menu offers: the buildings the scenario allows
    // (the map editor places whatever its keeps' rules leave).
    if (!map_editor(s) && may_build(code) == 0) return s.reject_chore();
    if (s.networked != 0 && g_lords_state.can_afford_building(code, owner, AFFORD_QUIET) == 0) return s.reject_chore();
    // The group travels with the placement (a finished engine site orders
    // it); only a group of the owner's own.
    g_structure_table.placement_extra = (group >= 1 && group < 500 && group_owner(group) == owner) ? group : 0;
    // A placement the rules refuse (the site, the cost, a full table) is
    // counted like every other refused command.
    if (place_building(owner, x, y, code, size, variant) != 0) s.reject_chore();
}

void chore_demolish(NetSession& s) {
    Fields f(s);
    const int32_t index = f.i16(), percent = f.u8(), serial = f.u32();
    if (!f.executing()) return;
    // The pointer demolishes at 50 percent; the undo (never in a networked
    // game) at 100.
    if (percent != DEMOLISH_REFUND_PERCENT && (percent != UNDO_REFUND_PERCENT || s.networked != 0))
        return s.reject_chore();
    if (index <= 0) {
        const int32_t entry = -index;
        if (entry < 1 || entry >= PITCH_DITCH_SLOTS) return s.reject_chore();
        const PitchDitch& d = g_world_map.pitch_ditches.entries[entry];
        if (d.player == 0 || d.serial != serial || !acts_for(s, d.player)) return s.reject_chore();
        if (percent == DEMOLISH_REFUND_PERCENT && !demolish_allowed(s, d.tile, -entry)) return s.reject_chore();
        remove_pitch_ditch(entry);
        return;
    }
    Structure* b = own_building(s, index, serial);
    if (b == nullptr) return s.reject_chore();
    // The pointer's test, on the middle of the building's footprint.
    const int32_t middle = tile_at(b->tile_x + b->footprint_size / 2, b->tile_y + b->footprint_size / 2);
    if (percent == DEMOLISH_REFUND_PERCENT && (middle < 0 || !demolish_allowed(s, middle, index)))
        return s.reject_chore();
    StructureTable& t = g_structure_table;
    // Up to two drawbridges of the same lord on the ring around it go too.
    int32_t bridge = 0;
    for (int32_t k = 0; k < 2; ++k) {
        bridge = find_adjacent_structure_of_type(b->owner, b->tile_x, b->tile_y, b->footprint_size, BUILDING_DRAWBRIDGE,
                                                 bridge);
        if (bridge == 0) break;
        const Structure* d = structure_at(bridge);
        if (d == nullptr || d->owner != b->owner) continue;
        t.refund_structure_cost(bridge, s.sender_slot, percent);
        t.mark_structure_removed(bridge);
    }
    t.refund_structure_cost(index, s.sender_slot, percent);
    if (b->owner == s.local_slot) {
        const int32_t type = b->type;
        if (type == BUILDING_GATE_MAIN || type == BUILDING_GATE_INNER ||
            (type >= BUILDING_TOWER_2 && type <= BUILDING_TOWER_5))
            play_effect_at(b->tile_x, b->tile_y, SFX_TOWER_SMASH);
        else g_sound_director.play_speech("buildingwreck_01.wav");
    }
    t.mark_structure_removed(index);
}

void chore_demolish_moat(NetSession& s) {
    Fields f(s);
    const uint32_t tile = static_cast<uint32_t>(f.u32());
    const int32_t percent = f.i8();
    if (!f.executing()) return;
    if (tile >= static_cast<uint32_t>(MAP_TILES)) return s.reject_chore();
    WorldMap& m = g_world_map;
    const int32_t t = static_cast<int32_t>(tile);
    // The command answers the pointer's mark on the tile (set at the click
    // on the sending machine), done or refused by the pointer's own test.
    auto answered = [&] {
        m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~APPEARANCE_NO_DEMOLISH);
    };
    if (percent == -1) {
        // Cancels a moat dig, or fills a dug moat again.
        const int32_t entry = find_moat_tile(m, t);
        if (entry > 0) {
            if (!acts_for(s, m.moat_tiles.entries[entry].player)) return s.reject_chore();
            if ((m.tile_flags[t] & TILE_MOAT_MARKED) == 0 && !demolish_allowed(s, t, 0)) {
                answered();
                return s.reject_chore();
            }
            m.moat_tiles.entries[entry].mode = 0;
            fill_moat_step(m, entry);
        }
        answered();
        return;
    }
    if (percent != DEMOLISH_REFUND_PERCENT) return s.reject_chore();
    const int32_t owner = wall_owner(t);
    if (owner == 0 || m.building_id[t] != 0 || !acts_for(s, owner)) return s.reject_chore();
    if (!demolish_allowed(s, t, 0)) {
        answered();
        return s.reject_chore();
    }
    const bool wooden = (m.tile_flags[t] & TILE_WALL_LIGHT) != 0;
    g_structure_table.refund_structure_cost(wooden ? -2 : -1, s.sender_slot, percent);
    remove_wall_tile(t, s.sender_slot);
    answered();
}

void chore_place_engine(NetSession& s) {
    Fields f(s);
    const int32_t x8 = f.u16(), y8 = f.u16(), height = f.u16(), type = f.u8();
    if (!f.executing()) return;
    if (type != PERSON_MANGONEL && type != PERSON_BALLISTA) return s.reject_chore();
    const int32_t tx = x8 / 8, ty = y8 / 8;
    if (!in_map(tx, ty) || height > 255) return s.reject_chore();
    // On a tower or gatehouse of the lord's that carries no engine yet.
    const Structure* b = structure_at(g_world_map.building_id[tile_at(tx, ty)]);
    if (b == nullptr || b->state != STRUCTURE_LIVE || !is_gate_or_tower_type(b->type) || b->mounted_engine != 0 ||
        b->owner != s.sender_slot)
        return s.reject_chore();
    const int32_t code = type == PERSON_MANGONEL ? BUILD_CODE_MANGONEL : BUILD_CODE_BALLISTA;
    if (may_build(code) == 0) return s.reject_chore();
    if (s.networked != 0 && g_lords_state.can_afford_building(code, s.sender_slot, AFFORD_QUIET) == 0)
        return s.reject_chore();
    const int32_t engine = g_chimp_manager.spawn_chimp(s.sender_slot, s.sender_slot, x8, y8, height, type);
    if (engine == 0) return s.reject_chore();  // no room in the person table
    g_structure_table.charge_structure_cost(s.sender_slot, type == PERSON_MANGONEL ? 86 : 87, TAKE_COMMIT);
    if (s.sender_slot == s.local_slot) arm_undo_unit(engine);
}

void chore_place_object(NetSession& s) {
    Fields f(s);
    const int32_t owner = f.i8(), x = f.i16(), y = f.i16(), height = f.i16(), kind = f.i8(), variant = f.i8();
    if (!f.executing()) return;
    if (kind < MISSILE_KIND_FLAG_1 || kind > MISSILE_KIND_HEADS_ON_STAKES || !in_map(x, y) || height < 0 ||
        height > 255 || variant < 0 || variant > 6)
        return s.reject_chore();
    // The owner comes from the sender; the editor places for its owner lord.
    if (owner < 1 || owner > MAX_PLAYER_SLOTS) return s.reject_chore();
    if (!acts_for(s, owner)) return s.foreign_lord_fault();
    // As the pointer places them: a button the game offers, on a tile that
    // is free of buildings and of what keeps an object off.
    const int32_t code = kind == MISSILE_KIND_BRAZIER           ? BUILD_CODE_BRAZIER
                         : kind == MISSILE_KIND_HEADS_ON_STAKES ? BUILD_CODE_HEADS_ON_STAKES
                                                                : BUILD_CODE_FLAG_FIRST + (kind - MISSILE_KIND_FLAG_1);
    const int32_t t = tile_at(x, y);
    const WorldMap& m = g_world_map;
    if ((!map_editor(s) && may_build(code) == 0) ||
        (m.tile_flags[t] & (OBJECT_BLOCKING_FLAGS | TILE_BORDER_MASK)) != 0 || m.building_id[t] != 0)
        return s.reject_chore();
    const int32_t entry =
        spawn_missile(0, owner, variant, x * 8 + 4, y * 8 + 4, height, x * 8 + 4, y * 8 + 4, height, kind, 0);
    if (entry == 0) return s.reject_chore();  // no room in the missile table: nothing placed, nothing paid
    if (game_mode() == GAME_MODE_SCENARIO_EDITOR && kind == MISSILE_KIND_BRAZIER) {
        int32_t stone = 0, gold = 0;
        g_structure_table.build_code_cost(BUILD_CODE_BRAZIER, stone, gold);
        g_structure_table.take_goods_from_stores(owner, GOOD_GOLD, gold, TAKE_COMMIT);
    }
    if (s.sender_slot == s.local_slot) arm_undo_object(entry);
}

void chore_undo_object(NetSession& s) {
    Fields f(s);
    const int32_t kind = f.i16(), index = f.i16();
    if (!f.executing()) return;
    // The undo is never armed in a networked game.
    if (s.networked != 0) return s.reject_chore();
    if (kind == 1) {
        Missile* e = missile_at(index);
        if (e == nullptr || e->state == 0 || e->kind < MISSILE_KIND_FLAG_1 || e->kind > MISSILE_KIND_HEADS_ON_STAKES ||
            !acts_for(s, e->owner))
            return s.reject_chore();
        e->state = 3;
        return;
    }
    if (kind != 2) return s.reject_chore();
    Chimp* c = own_person(s, index);
    if (c == nullptr || (c->type != PERSON_MANGONEL && c->type != PERSON_BALLISTA)) return s.reject_chore();
    const int32_t t = tile_at(c->tile_x, c->tile_y);
    if (Structure* b = t >= 0 ? structure_at(g_world_map.building_id[t]) : nullptr) b->mounted_engine = 0;
    g_structure_table.refund_structure_cost(c->type == PERSON_MANGONEL ? -3 : -4, s.sender_slot, 100);
    c->status = CHIMP_REMOVED;
}

void chore_undo_line(NetSession& s) {
    Fields f(s);
    const BuildUndo& u = g_build_undo;
    const int32_t count = f.i32(), amount = f.i32(), wood = f.i32(), kind = f.i8();
    BuildUndoTile tiles[UNDO_TILE_ENTRIES] = {};
    f.bytes(u.tiles, tiles, UNDO_TILE_RECORD_BYTES);
    if (!f.executing()) return;
    if (s.networked != 0 || count < 0 || count > UNDO_TILE_ENTRIES || amount < 0) return s.reject_chore();
    const WorldMap& m = g_world_map;
    if (kind == UNDO_KIND_WALLS) {
        // A line pays at most 250 pieces, two to a unit.
        if (amount > 125 || (wood != 0 && wood != 1)) return s.reject_chore();
        for (int32_t i = 0; i < count; ++i) {
            const BuildUndoTile& e = tiles[i];
            if (e.tile < 0 || e.tile >= MAP_TILES || (e.flags & ~UNDO_WALL_FLAGS) != 0) return s.reject_chore();
            if (wall_owner(e.tile) == 0 || !acts_for(s, wall_owner(e.tile))) return s.reject_chore();
        }
    } else if (kind == UNDO_KIND_PITCH) {
        if (amount > count) return s.reject_chore();
        for (int32_t i = 0; i < count; ++i) {
            const int32_t entry = tiles[i].tile;
            if (entry < 1 || entry >= PITCH_DITCH_SLOTS) return s.reject_chore();
            const PitchDitch& d = m.pitch_ditches.entries[entry];
            if (d.player == 0 || !acts_for(s, d.player)) return s.reject_chore();
        }
    } else {
        return s.reject_chore();
    }
    std::memcpy(g_build_undo.received_tiles, tiles, sizeof tiles);
    if (kind == UNDO_KIND_WALLS) undo_walls(s.sender_slot, count, amount, wood);
    else undo_pitch_ditches(s.sender_slot, count, amount);
}

void chore_clear_lodged_missiles(NetSession& s) {
    Fields f(s);
    const int32_t x = f.i16(), y = f.i16();
    if (!f.executing()) return;
    if (!in_map(x, y)) return s.reject_chore();
    clear_lodged_missiles_near(s.sender_slot, x, y);
}

// --- Economy and building settings ---

void chore_toggle_lord_flag(NetSession& s) {
    Fields f(s);
    if (!f.executing()) return;
    apply_toggle_lord_flag(s.sender_slot);
}

void chore_recruit(NetSession& s) {
    Fields f(s);
    const int32_t type = f.u8();
    if (!f.executing()) return;
    const bool troop = type >= PERSON_ARCHER && type <= PERSON_KNIGHT;
    if (!troop && type != PERSON_TUNNELER && type != PERSON_LADDERMAN && type != PERSON_ENGINEER)
        return s.reject_chore();
    apply_recruit(s.sender_slot, type);
}

void chore_set_product(NetSession& s) {
    Fields f(s);
    const int32_t index = f.u16(), product = f.u8(), serial = f.u32();
    if (!f.executing()) return;
    const Structure* b = own_building(s, index, serial);
    if (b == nullptr) return s.reject_chore();
    // Each workshop makes its own two weapons.
    int32_t first = 0;
    if (b->type == BUILDING_FLETCHER) first = GOOD_BOWS;
    else if (b->type == BUILDING_POLETURNER) first = GOOD_SPEARS;
    else if (b->type == BUILDING_BLACKSMITH) first = GOOD_MACES;
    if (first == 0 || (product != first && product != first + 1)) return s.reject_chore();
    apply_building_choice(s.sender_slot, index, product, serial);
}

void chore_set_tax(NetSession& s) {
    Fields f(s);
    const int32_t level = f.u8();
    if (!f.executing()) return;
    if (level > 9) return s.reject_chore();
    set_lord_tax_level(s.sender_slot, level);
}

void chore_set_rations(NetSession& s) {
    Fields f(s);
    const int32_t level = f.u8();
    if (!f.executing()) return;
    if (level > 4) return s.reject_chore();
    set_lord_ration_level(s.sender_slot, level);
}

void chore_set_drawbridge(NetSession& s) {
    Fields f(s);
    const int32_t index = f.u16(), setting = f.u8(), serial = f.u32();
    if (!f.executing()) return;
    const Structure* b = own_building(s, index, serial);
    if (b == nullptr || b->type != BUILDING_DRAWBRIDGE || (setting != 10 && setting != 11)) return s.reject_chore();
    apply_drawbridge_setting(s.sender_slot, index, setting, serial);
}

void chore_trade(NetSession& s) {
    Fields f(s);
    const int32_t sell = f.u8(), good = f.u8();
    if (!f.executing()) return;
    const LordRecord* lord = g_lords_state.lord(s.sender_slot);
    if (lord == nullptr || sell > 1 || market_good_enabled(good) == 0) return s.reject_chore();
    // Trading needs the lord's market; a sale needs stock of the good.
    if (lord->key_buildings[KEY_BUILDING_TRADEPOST].slot == 0) return s.reject_chore();
    if (sell == 1 && lord->goods[good] < 1) return s.reject_chore();
    apply_market_trade(s.sender_slot, sell, good);
}

void chore_toggle_work(NetSession& s) {
    Fields f(s);
    const int32_t type = f.u16();
    if (!f.executing()) return;
    if (type < 1 || type > BUILDING_TYPE_LAST) return s.reject_chore();
    apply_toggle_building_type(s.sender_slot, type);
}

void chore_open_close_gate(NetSession& s) {
    Fields f(s);
    const int32_t index = f.u16(), state = f.u8(), serial = f.u32();
    if (!f.executing()) return;
    const Structure* b = own_building(s, index, serial);
    if (b == nullptr || !is_gate_type(b->type) || (state != 10 && state != 11)) return s.reject_chore();
    apply_gate_open_close(s.sender_slot, index, state, serial);
}

void chore_repair_building(NetSession& s) {
    Fields f(s);
    const int32_t index = f.i16(), wood = f.i16(), stone = f.i16(), serial = f.u32();
    if (!f.executing()) return;
    (void)wood;
    (void)stone;
    const Structure* b = own_building(s, index, serial);
    if (b == nullptr || b->hit_points >= b->max_hit_points) return s.reject_chore();
    // The cost is the world's, not the sender's.
    StructureTable& t = g_structure_table;
    if (t.structure_repair_cost(index) == 0) return s.reject_chore();
    apply_repair_building(s.sender_slot, index, t.repair_wood, t.repair_stone, serial);
}

void chore_release_dogs(NetSession& s) {
    Fields f(s);
    const int32_t index = f.i16(), serial = f.u32();
    if (!f.executing()) return;
    const Structure* b = own_building(s, index, serial);
    if (b == nullptr || b->type != BUILDING_DOG_CAGE) return s.reject_chore();
    apply_release_dogs(s.sender_slot, index, serial);
}

void chore_buy_engine_ammo(NetSession& s) {
    Fields f(s);
    const int32_t index = f.i16();
    if (!f.executing()) return;
    const Chimp* c = own_person(s, index);
    if (c == nullptr || c->player != s.sender_slot) return s.reject_chore();
    const int32_t type = c->type;
    if (type != PERSON_CATAPULT && type != PERSON_TREBUCHET && type != PERSON_MANGONEL && type != PERSON_BALLISTA)
        return s.reject_chore();
    apply_buy_engine_ammunition(s.sender_slot, index);
}

}  // namespace vk
