// The sector map of the computer opponents: the 400 x 400 square in 40 x 40
// sectors of 10 x 10 tiles, each with counts of what it holds (tiles,
// regions, buildings, walls, trees, people, animals, land, height) and the
// marks derived from them (danger, farmland, castle, castle zone, staging,
// force reach). The lords' 200-tick cycle recounts one sector row per tick
// and derives the marks once per cycle; animal herds plan their moves over
// sectors, and the siege planner gets sorted staging points outside the
// defenders' castle zone.
//
// Single-player games only: in a networked game every sector stays empty,
// so searches find nothing and the distance to the castle is 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

class StagedChunks;

constexpr int32_t SECTOR_SIDE = 40;  // sectors per side
constexpr int32_t SECTOR_COUNT = SECTOR_SIDE * SECTOR_SIDE;
constexpr int32_t SECTOR_TILES = 10;  // tiles per sector side
constexpr int32_t STAGING_SLOTS = 100;
constexpr int32_t SECTOR_ROUTE_SLOTS = 64;
constexpr int32_t SECTOR_REGION_HISTOGRAM = 100;
constexpr int32_t SECTOR_DEBUG_LAYERS = 10;

// One sector (160 bytes, forty little-endian int32; the 1600 records are
// saved whole, ordered by sector column: record sx x 40 + sy).
struct Sector {
    int32_t tile_count;      // 0: every search and spread skips the sector
    int32_t main_region;     // the most frequent region of its tiles (first of equal counts)
    int32_t blocked_tiles;   // tiles of region 0
    int32_t building_tiles;  // tiles with a building other than a signpost
    int32_t keep_tiles;      // keeps (40-44) and campgrounds (55)
    int32_t wall_tiles;
    int32_t tree_tiles;
    int32_t person_tiles;
    int32_t animal_tiles;  // first person an animal
    int32_t bear_tiles;
    int32_t wolf_tiles;
    int32_t deer_tiles;
    int32_t human_tiles;  // first person not an animal
    int32_t danger;
    int32_t search_value;  // scratch of the searches
    int32_t route_mark;    // 1 on the sectors of the last route walked
    int32_t marsh_tiles;
    int32_t rough_count;
    int32_t panic_tiles;
    int32_t field_tiles;
    int32_t farmland;
    int32_t rabbit_tiles;
    int32_t camp_region_tiles;
    int32_t fortification_tiles;
    int32_t castle_mark;  // 0-2
    int32_t castle_link;
    int32_t castle_zone;
    int32_t staging_mark;
    int32_t height;  // the sum while counting, then the sum / 100
    int32_t force_reach;
    int32_t reserved[10];  // always 0
};
static_assert(sizeof(Sector) == 160);
static_assert(offsetof(Sector, tile_count) == 0);
static_assert(offsetof(Sector, main_region) == 4);
static_assert(offsetof(Sector, blocked_tiles) == 8);
static_assert(offsetof(Sector, building_tiles) == 12);
static_assert(offsetof(Sector, keep_tiles) == 16);
static_assert(offsetof(Sector, wall_tiles) == 20);
static_assert(offsetof(Sector, tree_tiles) == 24);
static_assert(offsetof(Sector, person_tiles) == 28);
static_assert(offsetof(Sector, animal_tiles) == 32);
static_assert(offsetof(Sector, bear_tiles) == 36);
static_assert(offsetof(Sector, wolf_tiles) == 40);
static_assert(offsetof(Sector, deer_tiles) == 44);
static_assert(offsetof(Sector, human_tiles) == 48);
static_assert(offsetof(Sector, danger) == 52);
static_assert(offsetof(Sector, search_value) == 56);
static_assert(offsetof(Sector, route_mark) == 60);
static_assert(offsetof(Sector, marsh_tiles) == 64);
static_assert(offsetof(Sector, rough_count) == 68);
static_assert(offsetof(Sector, panic_tiles) == 72);
static_assert(offsetof(Sector, field_tiles) == 76);
static_assert(offsetof(Sector, farmland) == 80);
static_assert(offsetof(Sector, rabbit_tiles) == 84);
static_assert(offsetof(Sector, camp_region_tiles) == 88);
static_assert(offsetof(Sector, fortification_tiles) == 92);
static_assert(offsetof(Sector, castle_mark) == 96);
static_assert(offsetof(Sector, castle_link) == 100);
static_assert(offsetof(Sector, castle_zone) == 104);
static_assert(offsetof(Sector, staging_mark) == 108);
static_assert(offsetof(Sector, height) == 112);
static_assert(offsetof(Sector, force_reach) == 116);
static_assert(offsetof(Sector, reserved) == 120);
static_assert(sizeof(Sector) * SECTOR_COUNT == 256000);

// One staging point of the siege planner: seven int16 values.
struct StagingPoint {
    int16_t x, y;
    int16_t zero;
    int16_t region;
    int16_t height;
    int16_t reach;
    int16_t score;  // (reach + 4) x 50 - height; the list is sorted by it
};

// The siege planner's staging list, filled by `compute_force_points`.
struct StagingList {
    StagingPoint entries[STAGING_SLOTS];
    int32_t count;
};

// Waypoints of a sector route (tile x, y).
struct SectorRoute {
    int16_t points[SECTOR_ROUTE_SLOTS][2];
    int32_t count;
};

class SectorMap {
public:
    // sector_map_construct: every record cleared, the debug layer 8.
    SectorMap();
    SectorMap(const SectorMap&) = delete;
    SectorMap& operator=(const SectorMap&) = delete;

    Sector sectors[SECTOR_COUNT];
    int32_t layer = 8;
    int32_t queue_value = 0;
    int32_t queue_head = 0;
    int32_t queue_tail = 0;
    int16_t queue_y[SECTOR_COUNT];
    int16_t queue_x[SECTOR_COUNT];
    StagingList staging;

    // The record of sector (sx, sy), 0..39 each (no check).
    Sector& at(int32_t sx, int32_t sy) { return sectors[sx * SECTOR_SIDE + sy]; }
    const Sector& at(int32_t sx, int32_t sy) const { return sectors[sx * SECTOR_SIDE + sy]; }

    void sector_map_clear();
    // Recounts the 40 sectors of sector row sy (0..39; others do nothing).
    void recount_sector_row(int32_t sy);
    void derive_sector_marks();
    void derive_sector_marks_second();
    // The staging list of the siege planner's current force (nothing when
    // there is none) or of a force standing at tile (x, y).
    void compute_force_points();
    void compute_force_points_at(int32_t x, int32_t y);
    // Sector steps from the current force's point (or from (x, y)) to the
    // nearest castle-zone sector, 0 when none.
    int32_t sector_distance_to_castle();
    int32_t sector_distance_from(int32_t x, int32_t y);
    // The herd search: writes a route of sector waypoints into the group.
    void search_sectors(int32_t group, int32_t depth, int32_t mode);
    // The same from the leader's tile (x, y) for a group of the given type.
    void search_sectors_from(int32_t x, int32_t y, int32_t group_type, int32_t depth, int32_t mode, SectorRoute& route);
    // 1 with a route toward farmland written into the group's waypoints,
    // 0 when the group is not on farmland.
    int32_t route_group_by_sectors(int32_t group, int32_t level);
    int32_t route_by_sectors_from(int32_t x, int32_t y, int32_t level, SectorRoute& route);
    // Draws the current debug layer at (x, y) of the back surface.
    void draw_sector_map_debug(int32_t x, int32_t y);

private:
    // Ring queue of the breadth-first passes.
    void queue_reset();
    bool queue_push(int32_t sx, int32_t sy);
    bool queue_pop(int32_t& sx, int32_t& sy);
    // Spreads a level field breadth first from a sector.
    void spread(int32_t Sector::*field, int32_t value, int32_t sx, int32_t sy, int32_t max_blocked);
    void clear_search_fields(bool route_marks, bool reach);
    void walk_route(int32_t sx, int32_t sy, int32_t best, bool downward, int32_t region, SectorRoute& route);
};

extern SectorMap g_sector_map;

// The chunk check of the saved sector records (chunk 1034).
bool validate_sector_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);

// The operations of the global sector map under their usual names.
void recount_sector_row(int32_t row);
void derive_sector_marks();
void derive_sector_marks_second();
void compute_force_points();
int32_t sector_distance_to_castle();
void search_sectors(int32_t group, int32_t depth, int32_t mode);
int32_t route_group_by_sectors(int32_t group, int32_t level);
void draw_sector_map_debug(int32_t x, int32_t y);

}  // namespace vk
