// The world map: the tile layers of the 80,400-tile diamond, the map-wide
// view state (size, rotation, displayed heights) and the requests that drive
// the incremental map passes.
//
// Every per-tile layer is a flat array indexed by the tile index
// (x + ROW_TABLE[y].base); a neighbour is one addition of
// `neighbour_offsets[y][d]`, exact wherever the neighbour exists. The two
// border rings keep every walk that tests them inside the diamond.
//
// Map changes follow one protocol: the changer sets the changed tiles'
// `dirty_count`, widens the search engine's changed-row window and raises
// `pass_requests`, in that order.
#pragma once

#include "world/moat_tiles.h"
#include "world/pitch_ditches.h"
#include "world/screen_order.h"
#include "world/tile_flags.h"

#include <cstdint>

namespace vk {

// ---------------------------------------------------------------------------
// Directions 0..7: N, NE, E, SE, S, SW, W, NW (north is decreasing y).
struct DirectionStep {
    int32_t dx;
    int32_t dy;
};
inline constexpr DirectionStep DIRECTION_STEPS[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                                     {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};

// Playable sizes, ended by -1.
inline constexpr int32_t MAP_SIZES[6] = {400, 300, 200, 160, 100, -1};

// The indexes of `WorldMap.pass_requests`.
constexpr int32_t PASS_SIDE_FACES = 0;
constexpr int32_t PASS_APPEARANCE = 1;
constexpr int32_t PASS_TEXTURES = 2;

// Step orders of `area_cell`.
constexpr int32_t AREA_STEP_ORDER = 0;
constexpr int32_t AREA_FLOOD_ORDER = 1;
// Tiles of the brush areas of size index 0..7.
inline constexpr int32_t BRUSH_CELL_COUNTS[8] = {0, 1, 5, 13, 25, 41, 85, 145};
// The walk of `area_cell` in step order.
inline constexpr int32_t AREA_STEPS[37] = {15, 0, 3, 5,  7,  0,  22, 24, 26, 7,  21, 23, 25, 6, 7, 20, 1, 22, 3,
                                           24, 5, 5, 47, 41, 43, 4,  5,  5,  26, 7,  7,  20, 1, 1, 22, 3, 3};

// The file version this program writes.
constexpr int32_t CURRENT_FILE_VERSION = 156;

constexpr int32_t AMBIENT_EMITTER_SLOTS = 1000;

struct AmbientEmitters {
    int32_t tiles[AMBIENT_EMITTER_SLOTS];
    int32_t kinds[AMBIENT_EMITTER_SLOTS];
    int32_t count;
    int32_t tick_counter;  // saved (chunk 1052)
    int32_t quiet_time_1;  // saved (chunk 1053)
    int32_t quiet_time_2;  // saved (chunk 1054)
};

class WorldMap {
public:
    // world_map_init: neighbour tables, clear layers, the starting values of
    // the view state and the requests. The tile random layer is filled by
    // the first `world_map_clear` of the program (its new map), not here,
    // because the random table may not be constructed yet.
    WorldMap();
    WorldMap(const WorldMap&) = delete;
    WorldMap& operator=(const WorldMap&) = delete;

    int32_t neighbour_offsets[MAP_ROWS][8];
    int32_t row_length[MAP_ROWS];
    int32_t displayed_height[256];

    // Per-tile layers.
    int16_t ground_sprite[MAP_TILES];
    int16_t edge_sprite[MAP_TILES];
    int16_t preview_marker[MAP_TILES];
    int16_t side_sprite[MAP_TILES];
    int16_t layer2_sprite[MAP_TILES];
    int16_t overlay_sprite[MAP_TILES];
    int16_t tile_random[MAP_TILES];
    uint32_t tile_flags[MAP_TILES];
    uint8_t texture_kind[MAP_TILES];
    uint8_t dirty_count[MAP_TILES];
    int16_t plant_id[MAP_TILES];
    int16_t building_id[MAP_TILES];
    uint8_t building_code[MAP_TILES];
    int16_t unit_list_head[MAP_TILES];
    int16_t missile_list_head[MAP_TILES];
    uint8_t height[MAP_TILES];
    uint8_t base_height[MAP_TILES];
    uint8_t owner[MAP_TILES];
    uint8_t slope_shade[MAP_TILES];
    uint8_t side_height[MAP_TILES];
    uint16_t appearance_bits[MAP_TILES];
    uint8_t wall_damage[MAP_TILES];
    int16_t blend_code[MAP_TILES];
    int16_t region_id[MAP_TILES];
    uint8_t step_mask[MAP_TILES];
    uint8_t presence_bits[MAP_TILES];
    // Flood distances of the search engine. Held in 32 bits so that no
    // flood over a winding map can overflow them; the wander routes keep
    // their two marks above every distance (SEARCH_MARK_*).
    int32_t search_distance[MAP_TILES];
    int16_t search_stamp[MAP_TILES];
    uint8_t ai_zone[MAP_TILES];
    uint8_t ai_marks[MAP_TILES];
    uint8_t death_marks[MAP_TILES];
    uint8_t castle_distance[MAP_TILES];
    // Drawing only, never saved: the step of the pitch's bubbling on pitch
    // ground, and the marks drawn once at the next frame (FRAME_MARK_*).
    uint16_t pitch_bubble_step[MAP_TILES];
    uint8_t frame_marks[MAP_TILES];

    MoatTileList moat_tiles;
    PitchDitchList pitch_ditches;
    AmbientEmitters ambient_emitters;

    int32_t pass_requests[3];
    int32_t blend_request;
    int32_t preview_variant;
    int32_t preview_direction;
    int32_t preview_turn_mode;
    int32_t preview_cycle_time;
    int32_t rotation;
    int32_t pending_rotation;  // 8: none
    int32_t view_direction;
    int32_t view_side_a;
    int32_t view_side_b;
    int32_t view_row_step;
    int32_t height_view_request;
    int32_t height_view_mode;
    int32_t full_heights_shown;
    int32_t schematic_view;
    int32_t full_height_lock;
    int32_t height_view_state;
    int32_t brush_size;
    int32_t pointer_mode;
    int32_t brush_water_mode;
    // The last placement check (buildings/placement.*): result 0 ok,
    // 1 blocked, 2 outside the playable area.
    int32_t placement_result;
    // The refusal's reason (an item of text group 77). The checks write it
    // only on the refusals that have a reason and never clear it: callers
    // clear it before they ask.
    int32_t placement_reason;
    // 1 cattle, 2 apple, 3 hops, 4 wheat farm on ground too high.
    int32_t height_reason;
    // 15 after every check; the orientation or wall side a test chose.
    int32_t placement_variant;
    // Set (with the result 0) before a forced placement; every placement
    // clears it.
    int32_t skip_next_check;
    // The main building the last stamp created.
    int32_t last_placed;
    // The building the demolish and removal tests chose; a negative value
    // is a pitch-ditch entry.
    int32_t demolish_target;
    // The demolish test found enemies near the pointer.
    int32_t enemies_near;
    // A keep site was cleared of what stood on it.
    int32_t removed_something;
    // Set by the multiplayer start: the next keep stamp first clears its site.
    int32_t clear_keep_site_pending;
    // The footprint cell `footprint_cell` left: cell count, cell offsets
    // and its piece under the current rotation.
    int32_t footprint_count;
    int32_t footprint_x;
    int32_t footprint_y;
    int32_t footprint_piece;
    int32_t playable_size;
    int32_t pass_cursor[4];

    // Set by the passes when they redrew a field tile (the farms redraw
    // their fields) and when the side faces changed: drawing only.
    int32_t fields_changed;
    int32_t faces_changed;

    // Set when a displayed-height change finished this tick: the game tick
    // runs its simulation step even while paused. The tick clears it.
    int32_t run_tick_while_paused;
    // Size in bytes of the tile-flag chunk (1003) as the last load found
    // it; a file older than version 102 holds 16-bit flags (160,800 bytes)
    // until `widen_old_tile_flags` made them 32-bit.
    int32_t loaded_flag_chunk_bytes;

    // --- Construction, clearing, new map and load (world map object) ---
    void build_neighbour_tables();
    void world_map_clear();
    void mark_all_tiles_dirty();
    void request_relight();
    void reset_world_for_new_map();
    // Brings the world into a consistent state after a map or saved game of
    // the given version has been read into the tables. The tables must have
    // passed `validate_world_after_load` first.
    void rebuild_world_after_load(int32_t loaded_version);

    // --- Map size, border rings, rotation and displayed heights ---
    void mark_map_border();
    void set_playable_size(int32_t size);
    void next_smaller_map_size(int32_t size);
    void request_rotation(int32_t rotation);
    void apply_pending_rotation();
    void set_rotation(int32_t rotation);
    void start_height_view_change(int32_t mode);
    void step_height_view();
    void apply_height_view();
    void set_full_height_lock(int32_t value);

    // --- Terrain edits pulled in by the new map ---
    void init_terrain_heights(int32_t mode);
    void brush_raise_lower(int32_t tile, int32_t y, int32_t size, int32_t step);
    // The other terrain brushes (terrain_brushes.cpp). Each works on the
    // brush area of size index 0..7 around (tile, y); a centre that is not
    // a tile of row y changes nothing.
    void brush_smooth(int32_t tile, int32_t y, int32_t size);
    void brush_set_height(int32_t tile, int32_t y, int32_t size, int32_t mode);
    void brush_ground_kind(int32_t tile, int32_t y, int32_t size, int32_t kind);
    void brush_clear(int32_t tile, int32_t y, int32_t size);
    void brush_paint_land(int32_t player, int32_t tile, int32_t y, int32_t size, uint32_t land_class, int32_t variant);
    // Moves the cell pointer (tile, y) to cell i of the area around the
    // centre: flood order (AREA_FLOOD_ORDER) or step order
    // (AREA_STEP_ORDER, where cells must be visited in order from 0).
    void area_cell(int32_t mode, int32_t i, int32_t& tile, int32_t& y, int32_t centre_tile, int32_t centre_y);

    // --- Upgrade of older files ---
    void upgrade_map_tile_layers(int32_t loaded_version, int32_t current_version);
    // Widens 16-bit flags of an old file (a flag chunk of half the size) in
    // place; nothing when the flags are 32-bit already.
    void widen_old_tile_flags();

    // The neighbour of a tile in direction d, or -1 when (x, y) + step is
    // not a tile. Slower than the offset table; for tiles that may lie on
    // the rings.
    static int32_t checked_neighbour(int32_t tile, int32_t y, int32_t d) {
        return tile_at(tile_x(tile, y) + DIRECTION_STEPS[d].dx, y + DIRECTION_STEPS[d].dy);
    }
};

extern WorldMap g_world_map;

// The presentation bits of saved layers, which the map passes write for
// this machine's view: `TILE_TEXTURED` of the tile flags (the side-face
// pass's choice of a textured ground, which a relight redoes and a map edit
// may leave standing), bit 3 of `WorldMap.owner` (a corner piece touches a
// damaged wall) and every appearance bit but 0x1000 (lodged missiles lie on
// the tile). The sync checksum and the resynchronisation skip them; no
// simulation decision reads them.
struct PresentationMask;
extern const PresentationMask TILE_FLAGS_PRESENTATION;
extern const PresentationMask OWNER_LAYER_PRESENTATION;
extern const PresentationMask APPEARANCE_PRESENTATION;

// The tiles of the full map's two outer rings (the first two and the last
// two tiles of every row): the only tiles some of whose eight neighbours do
// not exist.
inline bool on_outer_rings(int32_t tile, int32_t y) {
    const int32_t p = tile - ROW_TABLE[static_cast<size_t>(y)].first_tile;
    return p < 2 || p >= map_row_length(y) - 2;
}

// The neighbour of a tile of row y in direction d: the offset table inside
// the outer rings, a checked step (-1 when there is none) on them.
inline int32_t neighbour_of(const WorldMap& m, int32_t t, int32_t y, int32_t d) {
    if (!on_outer_rings(t, y)) return t + m.neighbour_offsets[y][d];
    return WorldMap::checked_neighbour(t, y, d);
}

// `WorldMap.frame_marks`: a building tile whose placement marker shows
// whatever the last check said, and a pitch ditch whose effect is drawn
// once. The renderer clears each after drawing it.
constexpr uint8_t FRAME_MARK_PLACEMENT = 0x1;
constexpr uint8_t FRAME_MARK_DITCH_EFFECT = 0x2;
// The outline of a building held on the pointer: the sides of a cell that
// lie on the edge of the whole footprint (its neighbour (x, y - 1), (x + 1,
// y), (x, y + 1) or (x - 1, y) is no part of it), drawn over everything, in
// the colour of a refusal when the refused bit is set.
constexpr uint8_t FRAME_MARK_OUTLINE_N = 0x4;
constexpr uint8_t FRAME_MARK_OUTLINE_E = 0x8;
constexpr uint8_t FRAME_MARK_OUTLINE_S = 0x10;
constexpr uint8_t FRAME_MARK_OUTLINE_W = 0x20;
constexpr uint8_t FRAME_MARK_OUTLINE = 0x3c;
constexpr uint8_t FRAME_MARK_OUTLINE_REFUSED = 0x40;

// Marks of the wander routes in `WorldMap.search_distance`.
constexpr int32_t SEARCH_MARK_OUT = 1 << 30;
constexpr int32_t SEARCH_MARK_IN = 1 << 29;
constexpr int32_t SEARCH_DISTANCE_MASK = SEARCH_MARK_IN - 1;

// The first global image of the ground collection "tile_land8".
int32_t tile_land8_first_image();

// What a new or loaded world keeps of the last one's play: nothing. The game
// runs unpaused, no pointer mode is chosen, no outcome popup is due and no
// message waits. The interface's panel reset (reset_panel_state) runs it too.
void reset_play_for_new_world();

}  // namespace vk
