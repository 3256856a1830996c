// The map search engine: step masks, regions, the shared flood queue, visit
// stamps and distances, path search and region links.
//
// The searches share one queue, one visit stamp and one distance layer: no
// search runs inside another, and a caller reads a search's results before
// it starts the next.
#pragma once

#include "world/region_links.h"
#include "world/world_map.h"

#include <cstdint>

namespace vk {

constexpr int32_t STAMP_LIMIT = 32000;
constexpr int32_t REGION_LIMIT = 1000;  // regions are numbered 1 to 999
constexpr int32_t RELABEL_INTERVAL = 200;
constexpr int32_t ATTACK_SPOTS = 500;

// Path buffers: two 4-bit steps per byte, low nibble first.
constexpr int32_t PATH_BYTES = 400;
constexpr int32_t PATH_STEPS_MAX = 800;

// Limits of the floods of `find_path`.
constexpr int32_t FLOOD_LIMIT_FULL = 100000;
constexpr int32_t FLOOD_LIMIT_BAD_TARGET = 500;
constexpr int32_t ASSAULT_DISTANCE_CAP = 120;
constexpr int32_t STRAIGHT_LINE_VISITS = 399;

// `relabel_regions`: relabel now, or only when the countdown ends and the
// regions are stale.
enum RelabelWhen : int32_t { RELABEL_WHEN_DUE = 0, RELABEL_NOW = 1 };
// `set_changed_rows`: the window of changed rows empty, or the whole map.
enum ChangedRows : int32_t { CHANGED_ROWS_NONE = 0, CHANGED_ROWS_ALL = 1 };
// The floods: start afresh, or go on from the queue the last flood left.
enum FloodStart : int32_t { FLOOD_FRESH = 0, FLOOD_RESUME = 1 };
// `build_castle_zone_layer`: ring values outward over the map, or the
// castle's own level only.
enum CastleZoneReach : int32_t { CASTLE_ZONE_RINGS = 0, CASTLE_ZONE_CASTLE_ONLY = 1 };

// Modes of `trace_path`.
constexpr int32_t TRACE_ANY = 0;
constexpr int32_t TRACE_STEP_MASK = 1;
constexpr int32_t TRACE_MOAT = 2;

// Modes of `regions_connected`.
constexpr int32_t LINKS_NO_LADDERS = 0;
constexpr int32_t LINKS_ALL = 1;
constexpr int32_t LINKS_LADDERS_ONLY = 2;

// Whether `find_or_clear_lodged_missiles` only looks for the objects or
// drops them.
enum LodgedMissiles : int32_t { LODGED_FIND = 0, LODGED_CLEAR = 1 };

class TileSearcher {
public:
    // tile_searcher_init: zeroes the counters, frees every region link and
    // sets the stamp to 1. The search layers live in the world map, which a
    // new map or a load clears.
    TileSearcher();
    TileSearcher(const TileSearcher&) = delete;
    TileSearcher& operator=(const TileSearcher&) = delete;

    int32_t stamp;
    int32_t from_x, from_y, to_x, to_y;
    int32_t result_x, result_y;
    int32_t changed_rows[2];  // first, last; empty 1000, 0; all 0, 400
    int32_t result_a[3];
    int32_t result_b[3];
    int32_t result_c[3];
    int32_t threat[3];
    int32_t regions_stale;
    // Ticks left until the next periodic check of stale regions. It counts
    // simulation ticks only (a paused tick or a local frame never moves it)
    // and restarts at every forced relabel, so a new game and a load start it
    // afresh on every machine.
    int32_t relabel_countdown;
    int32_t relabel_tick;  // the tick counter at the countdown's last step
    int32_t relabel_count;
    int32_t oneways;
    int32_t last_path_straight;
    int32_t ignore_units;
    int32_t moat_walk;
    int32_t wall_steps;
    int32_t castle_gain;
    int32_t spreads;
    int32_t mini_spreads;
    int32_t easy_paths;
    int32_t hard_paths;
    int32_t route_needs_ladder;
    int32_t likely_tests;
    int32_t gatehouse_tests;
    int32_t region_count;
    int32_t active_links;
    int32_t max_link_users;
    int32_t region_sizes[REGION_LIMIT];
    RegionLink links[REGION_LINK_SLOTS];
    int32_t attack_spots[ATTACK_SPOTS][3];
    // The link whose updater runs (the updaters find their link here).
    int32_t current_link;
    // The tile `find_standing_tile_two_away` found.
    int32_t two_away_x, two_away_y;
    int32_t flood_distance;
    int32_t queue_head;
    int32_t queue_head_2;
    int32_t queue_tail;
    int32_t queue_tail_2;
    int32_t flood_visits;
    uint8_t* path_buffer;
    int32_t path_steps;
    int32_t path_capacity;  // steps the path buffer holds
    int32_t queue_tile[MAP_TILES];
    int16_t queue_y[MAP_TILES];
    int16_t queue_x[MAP_TILES];

    // The state of a new game: no links, no regions, the counters at 0, the
    // relabel count restarted.
    void reset_search_state();

    // --- Core: stamps, queue, step masks, regions, dirty marks ---
    // Starts a stamped search: the next stamp (1 after 32,000, which clears
    // the stamp layer).
    int32_t new_stamp();
    void clear_search_layers();
    int32_t search_queue_count() const { return queue_tail; }
    int32_t search_queue_tile(int32_t i) const;
    int32_t can_step(int32_t chimp, int32_t tile, int32_t y, int32_t direction, int32_t mode, int32_t moat_ok);
    int32_t compute_step_mask(int32_t y, int32_t tile);
    void refresh_tile(int32_t y, int32_t tile);
    void refresh_all_tiles();
    void mirror_step_bits(int32_t tile, int32_t y);
    void update_gate_passage(int32_t building);
    void open_door_pair(int32_t building);
    void open_siege_tower_passage(int32_t building);
    int32_t relabel_regions(RelabelWhen when);
    void mark_tiles_dirty_around(int32_t radius, int32_t x, int32_t y);
    void set_changed_rows(ChangedRows rows);
    int32_t changed_rows_nonempty() const;
    // The editor's brush fill: a size-4 raise on every tile of the start's
    // region within the flood distance, at most BRUSH_FILL_MAX_DISTANCE
    // (terrain_brushes.h).
    void raise_region_area(int32_t x, int32_t y, int32_t radius);

    // --- Path search ---
    // Sets the path buffer (which the caller zeroes) and the steps it holds.
    void set_path_buffer(uint8_t* buffer, int32_t capacity = PATH_STEPS_MAX);
    int32_t find_path(int32_t player, int32_t may_enter_walls);
    int32_t trace_last_search_path();
    void trace_path(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y, int32_t mode);
    int32_t flood_from(int32_t x, int32_t y, int32_t target_x, int32_t target_y, int32_t limit, FloodStart resume);
    int32_t flood_avoiding_units(int32_t x, int32_t y, int32_t target_x, int32_t target_y, int32_t limit,
                                 FloodStart resume);
    int32_t flood_for_assault(int32_t x, int32_t y, int32_t target_x, int32_t target_y, int32_t limit,
                              FloodStart resume);
    int32_t flood_through_open_buildings(int32_t x, int32_t y, int32_t target_x, int32_t target_y, int32_t limit);
    int32_t try_straight_line(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y);
    void reverse_path_buffer();
    int32_t build_wander_path(int32_t kind, int32_t round_trip, int32_t distinct);

    // --- Area walks pulled forward ---
    // The n-th new tile of a breadth-first walk over the four straight
    // directions from (x, y), into `result_b`; n <= 0 gives the start.
    void area_ring_cell(int32_t n, int32_t x, int32_t y);
    // Floods TILE_BORDER_OUTER over the band outside the playable rings.
    void flag_outside_playable_area();

    // --- Nearest-tile searches, area tests and spaced points (tile_searches.cpp) ---
    // Starts outside the playable area find nothing (results 0, tests 0).
    void find_tile_of_region_near(int32_t region, int32_t x, int32_t y);
    int32_t first_hostile_structure_near(int32_t player, int32_t radius, int32_t x, int32_t y);
    int32_t find_engine_wall_target(int32_t range, int32_t x, int32_t y, int32_t facing, int32_t climb, int32_t mode);
    int32_t collect_edge_points(int32_t entry, int32_t radius, int32_t x, int32_t y);
    int32_t find_water_tile_at_distance(int32_t n, int32_t x, int32_t y);
    // The neighbour of the tile, in the person's region and standing within
    // 16 of the tile's top height, nearest to the person (the first of
    // equals in the order N, NE, E, SE, S, SW, W, NW); 0 when none.
    int32_t find_adjacent_standing_tile(int32_t chimp, int32_t tile) const;
    int32_t no_tree_near_seed_tile(int32_t limit, int32_t x, int32_t y);
    int32_t no_tree_within(int32_t limit, int32_t x, int32_t y);
    void sum_unit_threat_in_reach(int32_t player, int32_t side, int32_t use_mask, int32_t tile, int32_t radius);
    int32_t find_free_standing_tile(int32_t chimp, int32_t x, int32_t y);
    int32_t free_neighbour_tile(int32_t x, int32_t y);
    int32_t find_free_tile_same_building(int32_t chimp, int32_t x, int32_t y);
    int32_t find_free_wall_tile(int32_t chimp, int32_t x, int32_t y);
    int32_t find_tile_at_unit_height(int32_t chimp, int32_t x, int32_t y, int32_t need_free);
    int32_t unit_is_on_structure_top(int32_t chimp);
    int32_t find_region_exit_toward(int32_t chimp, int32_t tx, int32_t ty);
    int32_t nearest_spot_on_building_toward(int32_t building, int32_t chimp, int32_t tx, int32_t ty, int32_t& out_x,
                                            int32_t& out_y);
    int32_t enemy_structure_within_12(int32_t player, int32_t x, int32_t y);
    int32_t find_land_beyond_moat(int32_t player, int32_t region, int32_t x, int32_t y);
    int32_t enemy_unit_within(int32_t player, int32_t x, int32_t y, int32_t radius);
    int32_t breaks_castle_distance_rule(int32_t player, int32_t x, int32_t y, int32_t radius, int32_t radius2,
                                        int32_t radius3);
    int32_t no_own_castle_within(int32_t player, int32_t x, int32_t y, int32_t radius);
    int32_t no_own_keep_within(int32_t player, int32_t x, int32_t y, int32_t radius);
    int32_t enemy_structure_within(int32_t player, int32_t x, int32_t y, int32_t radius);
    int32_t signpost_within(int32_t x, int32_t y, int32_t radius);
    // The player's lodged objects (missile kinds 10 to 15) on the tiles within
    // the radius: without remove, 1 at the first one found; with remove, every
    // tile holding one has its objects dropped (a kind-14 object not yet
    // falling first refunds its gold to the local lord in the scenario
    // editor), and 1 when any was found.
    int32_t find_or_clear_lodged_missiles(int32_t player, int32_t x, int32_t y, int32_t radius, LodgedMissiles remove);
    // Spaced points over the queue of the last flood; the lord points go to
    // the list of an entry slot (0..8).
    void pick_spaced_lord_points(int32_t entry);
    void pick_spaced_points_60();
    // Spacing 100 into the siege planner's camp table (`SiegeAi.camp_slots`):
    // the places of the last flood, which the campground flood starts at the
    // local lord's campground, with their claims cleared.
    void pick_spaced_points_100();
    int32_t spawn_wave_at_spaced_points(int32_t player, int32_t param, int32_t n, int32_t type, int32_t group);
    void mark_spacing_area(int32_t x, int32_t y, int32_t value, int32_t count);

    // --- Area marks, attack spots and castle zones (area_marks.cpp) ---
    void raise_death_marks_around(int32_t x, int32_t y);
    void mark_ai_area(int32_t radius, int32_t x, int32_t y, int32_t bit);
    void mark_ai_area_0x20(int32_t radius, int32_t x, int32_t y);
    int32_t find_ai_mark(int32_t radius, int32_t x, int32_t y, int32_t bits);
    int32_t find_free_attack_point(int32_t radius, int32_t x, int32_t y, int32_t group);
    int32_t find_free_support_point(int32_t radius, int32_t x, int32_t y, int32_t group);
    int32_t find_free_engine_point(int32_t radius, int32_t x, int32_t y, int32_t group);
    void build_castle_distance(int32_t limit);
    // The distance layer alone, from the castle zones as they stand (the
    // load draws the last scan's layer again with its limit).
    void draw_castle_distance(int32_t limit);
    int32_t step_toward_castle(int32_t radius, int32_t x, int32_t y);
    // Attack-spot lists in `attack_spots`; each returns the records written.
    int32_t attack_spots_around_building(int32_t building, int32_t n, int32_t region, int32_t player);
    int32_t attack_spots_around_tile(int32_t unused, int32_t x, int32_t y, int32_t n, int32_t region, int32_t player);
    int32_t attack_spots_near_walls(int32_t tile, int32_t n, int32_t region, int32_t player, int32_t mode,
                                    int32_t order);
    int32_t attack_spots_near_enemy_walls(int32_t tile, int32_t n, int32_t region, int32_t player);
    void clear_exclusion_zone(int32_t radius);
    void set_fire_around(int32_t tile, int32_t radius);
    void build_castle_zone_layer(int32_t lord, CastleZoneReach reach, int32_t force);

    // --- Region links and reachability ---
    void clear_region_links();
    void free_region_link(int32_t i);
    int32_t create_region_link(int32_t type, int32_t building, int32_t chimp, int32_t value, int32_t value2);
    void update_region_links();
    void prune_link_users(int32_t i);
    int32_t add_link_user(int32_t i, int32_t chimp);
    int32_t link_joins_region(int32_t region, int32_t i) const;
    int32_t choose_region_link(int32_t chimp, int32_t from_region, int32_t to_region);
    int32_t regions_connected(int32_t player, int32_t from_region, int32_t to_region, int32_t mode);
    int32_t regions_joined_by_gates(int32_t player, int32_t from_region, int32_t to_region);
    int32_t best_access_tile_linked(int32_t ux, int32_t uy, int32_t tx, int32_t ty);
    int32_t best_access_tile_same_region(int32_t ux, int32_t uy, int32_t tx, int32_t ty);
    template <class Usable>
    int32_t best_access_tile(int32_t ux, int32_t uy, int32_t tx, int32_t ty, Usable usable);
    void neighbour_in_region(int32_t region, int32_t x, int32_t y);
    void drop_old_region_links();
    void update_ladder_link();
    void update_gate_link_7();
    void update_gate_link_5();
    void update_gate_link_3();
    void update_link_type7();

private:
    template <bool AvoidUnits>
    int32_t flood_counted(int32_t x, int32_t y, int32_t target_x, int32_t target_y, int32_t limit, FloodStart resume);
    void write_step(int32_t direction);
    void update_gate_link(int32_t side);
    int32_t link_graph_search(int32_t player, int32_t from_region, int32_t to_region, int32_t mode, bool gates_only);
};

extern TileSearcher g_tile_searcher;

// The modes of the searcher's next `find_path` (`moat_walk`,
// `ignore_units`) are set inside one of these scopes, which clears them on
// every way out of it, so no later search inherits them.
class SearchModeScope {
public:
    explicit SearchModeScope(TileSearcher& s) : s_(s) {}
    ~SearchModeScope() { clear(); }
    SearchModeScope(const SearchModeScope&) = delete;
    SearchModeScope& operator=(const SearchModeScope&) = delete;
    void clear() {
        s_.moat_walk = 0;
        s_.ignore_units = 0;
    }

private:
    TileSearcher& s_;
};

// Reads step i of a path buffer.
inline int32_t path_step(const uint8_t* buffer, int32_t i) {
    const uint8_t b = buffer[i / 2];
    return (i & 1) != 0 ? (b >> 4) : (b & 0x0F);
}

}  // namespace vk
