#include "world/world_map.h"

#include "buildings/build_undo.h"
#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "missions/message_queue.h"
#include "missions/scenario.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/host_interface.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/sprites/sprite_store.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "world/ambient_effects.h"
#include "world/camera.h"
#include "world/map_markers.h"
#include "world/minimap_marks.h"
#include "world/sector_map.h"
#include "world/terrain_brushes.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vk {

WorldMap g_world_map;

namespace {
const PresentationBits TILE_FLAGS_BITS[] = {{1, 1, TILE_TEXTURED >> 8}};
static_assert(TILE_TEXTURED == 0x8000);
const PresentationBits OWNER_LAYER_BITS[] = {{0, 1, 0x08}};
const PresentationBits APPEARANCE_BITS[] = {{0, 1, 0xFF}, {1, 1, 0xEF}};  // all but 0x1000
}  // namespace
const PresentationMask TILE_FLAGS_PRESENTATION = {4, TILE_FLAGS_BITS, 1};
const PresentationMask OWNER_LAYER_PRESENTATION = {1, OWNER_LAYER_BITS, 1};
const PresentationMask APPEARANCE_PRESENTATION = {2, APPEARANCE_BITS, 2};

void reset_play_for_new_world() {
    message_queue_clear();
    game_paused = 0;
    g_world_map.pointer_mode = 0;
    outcome_popup_state = 0;
}

// The sprite store gives every collection its first global image; the
// ground collection "tile_land8" is collection 2.
int32_t tile_land8_first_image() { return static_cast<int32_t>(g_sprite_store.collection_first_image[2]); }

namespace {

template <typename T, size_t N>
void zero(T (&layer)[N]) {
    std::memset(layer, 0, sizeof(layer));
}

// The view directions of the four rotations: toward the viewer, its two
// sides and the row step.
struct ViewDirections {
    int32_t direction, side_a, side_b, row_step;
};
constexpr ViewDirections VIEW_DIRECTIONS[4] = {{3, 2, 4, 1}, {5, 4, 6, 1}, {7, 6, 0, -1}, {1, 0, 2, -1}};

// The person types that get a drop height when the heights flatten.
constexpr int16_t DROP_TYPES[] = {35, 46, 52, 57, 62, 64, 65, 66};

// How far a displayed height moves in one step toward its goal.
int32_t height_step(int32_t d) {
    if (d > 60) return 30;
    if (d > 40) return 20;
    if (d > 30) return 14;
    if (d > 20) return 8;
    if (d > 10) return 4;
    if (d > 6) return 3;
    if (d > 2) return 2;
    if (d > 0) return 1;
    return 0;
}

// Cells of `area_cell` in step order as offsets from the centre: the walk
// of AREA_STEPS summed up.
struct CellOffset {
    int32_t dx, dy;
};
constexpr std::array<CellOffset, 37> make_area_step_offsets() {
    std::array<CellOffset, 37> cells{};
    int32_t x = 0, y = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int32_t code = AREA_STEPS[i];
        int32_t d = -1, n = 0;
        if (code >= 0 && code <= 7) d = code, n = 1;
        else if (code >= 20 && code <= 27) d = code - 20, n = 2;
        else if (code >= 40 && code <= 47) d = code - 40, n = 3;
        if (d >= 0) {
            x += n * DIRECTION_STEPS[d].dx;
            y += n * DIRECTION_STEPS[d].dy;
        }
        cells[i] = CellOffset{x, y};
    }
    return cells;
}
constexpr std::array<CellOffset, 37> AREA_STEP_OFFSETS = make_area_step_offsets();

bool is_map_size(int32_t n) {
    for (int32_t s : MAP_SIZES)
        if (s == n) return true;
    return false;
}

}  // namespace

WorldMap::WorldMap() {
    // Every layer starts cleared, also for an instance that is not static.
    zero(ground_sprite), zero(edge_sprite), zero(preview_marker), zero(side_sprite);
    zero(layer2_sprite), zero(overlay_sprite), zero(tile_random), zero(tile_flags);
    zero(texture_kind), zero(dirty_count), zero(plant_id), zero(building_id);
    zero(building_code), zero(unit_list_head), zero(missile_list_head), zero(height);
    zero(base_height), zero(owner), zero(slope_shade), zero(side_height);
    zero(appearance_bits), zero(wall_damage), zero(blend_code), zero(region_id);
    zero(step_mask), zero(presence_bits), zero(search_distance), zero(search_stamp);
    zero(ai_zone), zero(ai_marks), zero(death_marks), zero(castle_distance);
    zero(pitch_bubble_step), zero(frame_marks);
    zero(displayed_height);
    std::memset(&moat_tiles, 0, sizeof(moat_tiles));
    std::memset(&pitch_ditches, 0, sizeof(pitch_ditches));
    std::memset(&ambient_emitters, 0, sizeof(ambient_emitters));

    build_neighbour_tables();
    build_footprint_tables();

    rotation = 0;
    pending_rotation = 8;
    view_direction = VIEW_DIRECTIONS[0].direction;
    view_side_a = VIEW_DIRECTIONS[0].side_a;
    view_side_b = VIEW_DIRECTIONS[0].side_b;
    view_row_step = VIEW_DIRECTIONS[0].row_step;

    brush_size = 7;
    height_view_request = 2;  // full heights at once
    pointer_mode = 0;
    brush_water_mode = 0;
    full_heights_shown = 1;
    height_view_state = 0;
    pass_requests[0] = pass_requests[1] = pass_requests[2] = 1;
    height_view_mode = 4;
    schematic_view = 0;
    full_height_lock = 0;
    blend_request = 0;
    for (int32_t& c : pass_cursor) c = 0;
    // Every tile is owed a visit; the search engine starts with its
    // changed-row window open to all rows.
    std::memset(dirty_count, 3, sizeof(dirty_count));

    moat_tiles.used_count = 0;
    preview_variant = 80;
    Host* h = host();
    preview_cycle_time = h != nullptr ? static_cast<int32_t>(h->millis()) : 0;
    preview_direction = 0;
    preview_turn_mode = 0;
    ambient_emitters.count = 0;
    moat_tiles.high_water = MOAT_TILE_SLOTS;
    pitch_ditches.high_water = PITCH_DITCH_SLOTS;

    placement_result = 0;
    placement_reason = 0;
    height_reason = 0;
    placement_variant = 15;
    skip_next_check = 0;
    last_placed = 0;
    demolish_target = 0;
    enemies_near = 0;
    removed_something = 0;
    clear_keep_site_pending = 0;
    footprint_count = footprint_x = footprint_y = footprint_piece = 0;

    run_tick_while_paused = 0;
    fields_changed = faces_changed = 0;
    playable_size = 400;
    loaded_flag_chunk_bytes = static_cast<int32_t>(sizeof(tile_flags));
}

void WorldMap::build_neighbour_tables() {
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        const int32_t L = map_row_length(y);
        row_length[y] = L;
        int32_t* o = neighbour_offsets[y];
        if (y < 199) {
            const int32_t v[8] = {1 - L, 2 - L, 1, L + 2, L + 1, L, -1, -L};
            std::copy(v, v + 8, o);
        } else if (y == 199) {
            const int32_t v[8] = {-399, -398, 1, 401, 400, 399, -1, -400};
            std::copy(v, v + 8, o);
        } else if (y == 200) {
            const int32_t v[8] = {-400, -399, 1, 400, 399, 398, -1, -401};
            std::copy(v, v + 8, o);
        } else {
            const int32_t v[8] = {-L - 1, -L, 1, L, L - 1, L - 2, -1, -L - 2};
            std::copy(v, v + 8, o);
        }
    }
}

void WorldMap::world_map_clear() {
    zero(ground_sprite), zero(edge_sprite), zero(preview_marker), zero(side_sprite);
    zero(layer2_sprite), zero(overlay_sprite), zero(unit_list_head), zero(missile_list_head);
    zero(building_id), zero(tile_flags), zero(texture_kind), zero(dirty_count);
    zero(plant_id), zero(wall_damage), zero(blend_code), zero(height), zero(base_height);
    zero(side_height), zero(appearance_bits), zero(slope_shade), zero(owner);
    zero(building_code), zero(presence_bits), zero(ai_zone), zero(ai_marks);
    zero(death_marks), zero(castle_distance), zero(pitch_bubble_step), zero(frame_marks);
    // The search engine's layers are left alone.
    RandomTable& r = g_random_table;
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        r.next_random_a();
        tile_random[t] = r.value_a;
    }
    set_rotation(0);
    pending_rotation = 8;
}

void WorldMap::mark_all_tiles_dirty() {
    std::memset(dirty_count, 3, sizeof(dirty_count));
    g_tile_searcher.set_changed_rows(CHANGED_ROWS_ALL);
}

void WorldMap::request_relight() {
    pass_requests[0] = pass_requests[1] = pass_requests[2] = 1;
    mark_all_tiles_dirty();
}

void WorldMap::reset_world_for_new_map() {
    ambient_emitters.count = 0;
    ambient_emitters.tick_counter = 0;
    ambient_emitters.quiet_time_1 = 0;
    ambient_emitters.quiet_time_2 = 0;
    world_map_clear();
    g_build_undo.ticks_left = 0;

    world_view_build_tables();
    world_view_mark_tiles();
    world_view_set_viewport(g_display.width, g_display.height - 128);

    mark_map_border();
    // The usable tiles follow the rings just drawn.
    refresh_tile_exists();
    step_height_view();

    const int32_t land = tile_land8_first_image();
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        const uint32_t f = tile_flags[t];
        const int32_t k = f == TILE_BORDER_OUTER ? 0 : (f == TILE_BORDER_INNER ? 1 : 2);
        ground_sprite[t] = static_cast<int16_t>(land + k);
    }
    for (int32_t t = 0; t < MAP_TILES; ++t) side_sprite[t] = 1;
    std::memset(height, 8, sizeof(height));
    std::memset(base_height, 8, sizeof(base_height));

    init_terrain_heights(0);

    g_tile_searcher.stamp = 1;
    zero(search_stamp);

    clear_moat_tiles(*this);
    clear_pitch_ditches(*this);
    set_full_height_lock(0);

    clear_structure_slots();
    vegetation_clear();
    vegetation_clear_counters();
    clear_all_chimps();
    tribe_table_clear();
    reset_lords_for_game();
    clear_lord_goods();
    prepare_lords_for_game();
    clear_all_unit_lists();
    clear_spawn_points();
    missile_table_reset();

    mark_all_tiles_dirty();
    pass_requests[0] = pass_requests[1] = pass_requests[2] = 1;
    blend_request = 1;

    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);
    blend_request = 1;

    minimap_request_rebuild();
    // The screen switch's flag of a world in view goes with the old world.
    g_game_facts.game_running = 0;
    reset_play_for_new_world();
    post_game_notice(NOTICE_VIEW_RESET);
}

void WorldMap::rebuild_world_after_load(int32_t loaded_version) {
    const int32_t current = CURRENT_FILE_VERSION;
    TileSearcher& s = g_tile_searcher;

    // The 16-bit flags of an old file become 32-bit before the first step
    // below reads them.
    if (loaded_version != current && loaded_version < 102) widen_old_tile_flags();
    // The view keeps the loaded scroll position: the rotation re-centres it.
    const int32_t scroll_x = g_world_view.scroll_x, scroll_y = g_world_view.scroll_y;
    set_rotation(rotation);
    g_world_view.scroll_x = scroll_x;
    g_world_view.scroll_y = scroll_y;

    s.stamp = 1;
    zero(search_stamp);
    world_view_clamp();
    world_view_build_tables();
    world_view_mark_tiles();

    g_structure_table.high_water = STRUCTURE_SLOTS;
    g_chimp_manager.high_water = CHIMP_SLOTS;
    g_missile_table.high_water = MISSILE_SLOTS;
    moat_tiles.high_water = MOAT_TILE_SLOTS;
    pitch_ditches.high_water = PITCH_DITCH_SLOTS;
    g_vegetation.high_water = PLANT_SLOTS;

    // Older files may hold 0 for the full map. The rings are drawn for the
    // size the upgrade below settles on, never for a size of 0.
    if (playable_size == 0) playable_size = 400;
    set_playable_size(playable_size);
    set_full_height_lock(0);
    mark_all_tiles_dirty();
    pass_requests[0] = pass_requests[1] = pass_requests[2] = 1;
    blend_request = 1;

    siege_ai_loaded(loaded_version, current);
    upgrade_chimps_after_load(loaded_version, current);
    upgrade_map_tile_layers(loaded_version, current);
    upgrade_structures_after_load(loaded_version, current);
    vegetation_validate(loaded_version, current);
    upgrade_group_data(loaded_version, current);
    upgrade_old_save(loaded_version, current);
    fix_missiles_after_load(loaded_version, current);

    recount_moat_tiles(*this);
    s.refresh_all_tiles();
    s.relabel_regions(RELABEL_NOW);
    register_all_building_footprints();
    s.update_region_links();
    reset_production_ticks();
    vegetation_reset_timers();
    vegetation_clear_counters();
    collect_ambient_emitters();
    prune_moat_tiles(*this);
    prepare_lords_for_game();
    scenario_sort_events();
    recheck_entrances_after_load(loaded_version, current);
    s.relabel_regions(RELABEL_NOW);
    register_all_building_footprints();

    for (int32_t row = 0; row < 40; ++row) recount_sector_row(row);
    derive_sector_marks();
    derive_sector_marks_second();
    compute_force_points();

    reset_play_for_new_world();
    post_game_notice(NOTICE_VIEW_RESET);
    g_build_undo.ticks_left = 0;
    map_markers_clear();

    // One tick runs at once and fills what the tick derives before the first
    // frame: the map passes over the relit map and the regions due. It runs
    // paused, so it never runs the world updates: whether they ran would
    // depend on this machine's screen (the game screen runs them, a menu or
    // the front end does not), and a load gives the one state its file
    // holds, on every screen. Nothing of this machine's view may start a
    // world step in it either: a turn of the view asked before the load
    // gives way to the loaded rotation, a change of the displayed heights
    // under way is finished at once. The game is left unpaused.
    pending_rotation = 8;
    for (int32_t step = 0; step < 256 && height_view_request != 0; ++step) step_height_view();
    height_view_request = 0;
    run_tick_while_paused = 0;
    game_paused = 1;
    run_game_tick();
    game_paused = 0;
    s.relabel_regions(RELABEL_NOW);
    minimap_request_rebuild();
}

// ---------------------------------------------------------------------------
// Map size, border rings, rotation and displayed heights.

void WorldMap::mark_map_border() {
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        const int32_t first = ROW_TABLE[static_cast<size_t>(y)].first_tile;
        const int32_t L = map_row_length(y);
        tile_flags[first] = TILE_BORDER_OUTER;
        tile_flags[first + L - 1] = TILE_BORDER_OUTER;
        if (L > 2) {
            tile_flags[first + 1] = TILE_BORDER_INNER;
            tile_flags[first + L - 2] = TILE_BORDER_INNER;
        }
    }
}

void WorldMap::set_playable_size(int32_t size) {
    // Only the listed sizes have rings inside the square.
    const int32_t n = is_map_size(size) && size > 0 ? size : 400;
    playable_size = n;
    const int32_t m = (400 - n) / 2;

    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((tile_flags[t] & TILE_BORDER_MASK) != 0) height[t] = base_height[t];
        tile_flags[t] &= ~TILE_BORDER_MASK;
    }
    mark_map_border();

    for (int32_t y = m; y <= 399 - m; ++y) {
        const int32_t first = ROW_TABLE[static_cast<size_t>(y)].first_tile;
        const int32_t L = map_row_length(y);
        // The inner ring goes inside the outer one unless the row's last
        // position already was an outer ring tile (the full map's rings).
        const bool rings_there = (tile_flags[first + L - 1 - m] & TILE_BORDER_OUTER) != 0;
        tile_flags[first + m] |= TILE_BORDER_OUTER;
        if (!rings_there) {
            tile_flags[first + m + 1] |= TILE_BORDER_INNER;
            tile_flags[first + L - 2 - m] |= TILE_BORDER_INNER;
        }
        tile_flags[first + L - 1 - m] |= TILE_BORDER_OUTER;
    }

    if (n != 400) g_tile_searcher.flag_outside_playable_area();

    for (int32_t t = 0; t < MAP_TILES; ++t)
        if ((tile_flags[t] & TILE_BORDER_MASK) != 0) height[t] = 0;

    // The usable tiles follow the rings.
    refresh_tile_exists();
}

void WorldMap::next_smaller_map_size(int32_t size) {
    int32_t i = 0;
    while (MAP_SIZES[i] != -1 && size <= MAP_SIZES[i]) ++i;
    playable_size = MAP_SIZES[i] == -1 ? 400 : MAP_SIZES[i];
}

void WorldMap::request_rotation(int32_t r) { pending_rotation = r; }

void WorldMap::apply_pending_rotation() {
    if (pending_rotation < 8) {
        set_rotation(pending_rotation);
        pending_rotation = 8;
    }
}

void WorldMap::set_rotation(int32_t r) {
    world_pick_at_centre();
    rotation = r;
    world_view_restore_centre();
    request_relight();
    recompute_all_entrances();
    if (r == 0 || r == 2 || r == 4 || r == 6) {
        const ViewDirections& v = VIEW_DIRECTIONS[r / 2];
        view_direction = v.direction;
        view_side_a = v.side_a;
        view_side_b = v.side_b;
        view_row_step = v.row_step;
    }
}

void WorldMap::start_height_view_change(int32_t mode) {
    if (full_height_lock != 0) mode = 2;
    if (mode == height_view_mode) return;
    height_view_request = mode;
    if (mode == 3 && game_paused == 0) {
        for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
            Chimp& c = g_chimp_manager.slots[i];
            if (c.status == CHIMP_FREE) continue;
            if (std::find(std::begin(DROP_TYPES), std::end(DROP_TYPES), c.type) == std::end(DROP_TYPES)) continue;
            c.drop_height = static_cast<uint8_t>(std::min(14, (c.z + c.jump) / 10));
            c.drop_offset = 0;
        }
    }
}

void WorldMap::step_height_view() {
    height_view_state = 0;
    if (height_view_request == 0) return;
    const int32_t mode = height_view_request;
    height_view_mode = mode;
    full_heights_shown = 0;
    bool going_on = false;
    for (int32_t h = 0; h < 256; ++h) {
        const int32_t flat = h / 4 + 1;
        int32_t& e = displayed_height[h];
        switch (mode) {
            case 1: e = flat; break;
            case 2: e = h; break;
            case 3:
                e -= height_step(e - flat);
                if (e > flat) going_on = true;
                break;
            case 4:
                // An entry above its full height (entry 0 after a flat view
                // at once) comes down by the same steps, so the change ends.
                e += e <= h ? height_step(h - e) : -height_step(e - h);
                if (e != h) going_on = true;
                break;
            default: break;
        }
    }
    height_view_state = 1;
    if (going_on) {
        apply_height_view();
        return;
    }
    if (mode == 2 || mode == 4) full_heights_shown = 1;
    else height_view_state = 2;
    height_view_request = 0;
    pass_requests[PASS_SIDE_FACES] = 1;
    mark_all_tiles_dirty();
    run_tick_while_paused = 1;
}

void WorldMap::apply_height_view() {
    for (int32_t t = 0; t < MAP_TILES; ++t)
        side_height[t] = static_cast<uint8_t>(std::clamp(displayed_height[height[t]], 0, 255));
}

void WorldMap::set_full_height_lock(int32_t value) {
    if (value != schematic_view) {
        schematic_view = value;
        full_height_lock = value;
    }
}

// ---------------------------------------------------------------------------
// Terrain edits.

void WorldMap::init_terrain_heights(int32_t) {
    pass_requests[PASS_APPEARANCE] = 2;
    pass_requests[PASS_SIDE_FACES] = 1;
    mark_all_tiles_dirty();
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        const int32_t y = TILE_ROW[static_cast<size_t>(t)];
        const int32_t low = tile_random[t] & 0xFF;
        if (low == 128) brush_raise_lower(t, y, 3, 2);
        else if (low == 0 || low == 1) brush_raise_lower(t, y, 1, 1);
    }
}

void WorldMap::brush_raise_lower(int32_t tile, int32_t y, int32_t size, int32_t step) {
    if (!is_tile_of_row(tile, y)) return;
    const int32_t cells = size >= 0 && size < 8 ? BRUSH_CELL_COUNTS[size] : 0;
    int32_t t = tile, ty = y;
    for (int32_t i = 0; i < cells; ++i) {
        area_cell(AREA_FLOOD_ORDER, i, t, ty, tile, y);
        const uint32_t f = tile_flags[t];
        if ((f & TILE_BORDER_MASK) != 0) continue;
        const bool water_class = (f & (TILE_WATER | TILE_MARSH)) != 0;
        if (water_class && brush_water_mode == 0) continue;
        if (!water_class && brush_water_mode == 1) continue;
        if ((f & (TILE_MOAT | TILE_FOOTPRINT_SOLID | TILE_MOAT_MARKED | TILE_FOOTPRINT_OPEN | TILE_WALL)) != 0)
            continue;
        if (building_id[t] != 0) continue;

        int32_t floor = 8, ceiling = 128;
        if ((f & TILE_WATER) != 0) floor = 0, ceiling = 0;
        else if ((f & TILE_MARSH) != 0) floor = 0, ceiling = 20;
        // A river tile is stored 8 below the height the brushes work with.
        const bool river = (f & TILE_RIVER) != 0;
        int32_t h = height[t] + (river ? 8 : 0);
        h = std::max(h, floor);
        if (!(h == 0 && step < 0)) {
            h += step;
            texture_kind[t] = 0;
        }
        h = std::max(h, floor);
        h = std::min(h, ceiling);
        base_height[t] = static_cast<uint8_t>(h);
        height[t] = static_cast<uint8_t>(river ? h - 8 : h);
        dirty_count[t] = 2;
        g_tile_searcher.refresh_tile(ty, t);
    }
    pass_requests[PASS_APPEARANCE] = 1;
    pass_requests[PASS_SIDE_FACES] = 1;
}

void WorldMap::area_cell(int32_t mode, int32_t i, int32_t& tile, int32_t& y, int32_t centre_tile, int32_t centre_y) {
    const int32_t cx = tile_x(centre_tile, centre_y);
    if (mode == AREA_FLOOD_ORDER) {
        TileSearcher& s = g_tile_searcher;
        s.area_ring_cell(i, cx, centre_y);
        tile = s.result_b[2];
        y = s.result_b[1];
        return;
    }
    // Step order: the walk of AREA_STEPS from the centre. Taken from the
    // centre rather than from the previous cell, which gives the same cells
    // to callers that visit them in order and never steps off the map: a
    // cell outside the map is tile 0, a border tile.
    if (i < 0 || i >= static_cast<int32_t>(AREA_STEP_OFFSETS.size())) return;
    const CellOffset c = AREA_STEP_OFFSETS[static_cast<size_t>(i)];
    const int32_t t = tile_at(cx + c.dx, centre_y + c.dy);
    if (t < 0) {
        tile = 0;
        y = 0;
    } else {
        tile = t;
        y = centre_y + c.dy;
    }
}

}  // namespace vk
