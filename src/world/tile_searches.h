// The nearest-tile searches, area tests and spaced points of the search
// engine, and the ring flood they all share.
//
// Every member is one breadth-first flood from a start tile over the shared
// stamp, queue and distance layer: the start has distance 1, neighbours are
// queued in a fixed direction order, so ties between equally near tiles go
// to the one queued first. The members differ in which neighbours they
// enter, what they test and what ends them (TileSearcher members, defined in
// tile_searches.cpp and area_marks.cpp).
#pragma once

#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <cstdint>

namespace vk {

// Direction orders.
inline constexpr int8_t DIRS_STRAIGHT[4] = {0, 2, 4, 6};         // N, E, S, W
inline constexpr int8_t DIRS_ALL[8] = {0, 1, 2, 3, 4, 5, 6, 7};  // N ... NW

// Flag sets the searches test.
constexpr uint32_t STAND_BLOCKING = TILE_WATER | TILE_BORDER_MASK | TILE_ROUGH_BLOCKING;  // 0xb1
static_assert(STAND_BLOCKING == 0xb1u);
constexpr uint32_t STAND_FOOTPRINT = TILE_FOOTPRINT_SOLID | TILE_PLANT | TILE_FOOTPRINT_OPEN;
static_assert(STAND_FOOTPRINT == 0x10001400u);
constexpr uint32_t SEED_BLOCKING = 0x703e25b5u;  // tiles a seed never crosses
constexpr uint32_t WALL_OR_SOLID = TILE_WALL | TILE_WALL_PIECE | TILE_FOOTPRINT_SOLID;
static_assert(WALL_OR_SOLID == 0x10000300u);

// Placement refusal reason left by the castle-distance tests.
constexpr int32_t PLACEMENT_TOO_FAR_FROM_CASTLE = 18;

// Tables the spaced-point pickers fill. Their owners are the lords' state
// and the siege planner (the widest spacing fills its camp table,
// `SiegeAi.camp_slots`); the layout is the searches'.
constexpr int32_t EDGE_POINTS_PER_ENTRY = 50;
constexpr int32_t EDGE_POINT_ENTRIES = 8;
constexpr int32_t SPACED_LORD_POINTS = 40;
constexpr int32_t SPACED_POINTS = 40;

struct PointXY {
    int32_t x;
    int32_t y;
};

// An edge point as the game block stores it: 16 bytes, the fourth word unused.
struct EdgePoint {
    int32_t x;
    int32_t y;
    int32_t tile;
    int32_t unused;
};
static_assert(sizeof(EdgePoint) == 16);

struct SpacedPointTables {
    int32_t edge_point_count = 0;                     // shared by all entries, reset by every collection
    PointXY lord_points[9][SPACED_LORD_POINTS] = {};  // per entry slot 0..8 (slot 0: the invasion points)
    int32_t lord_point_count[9] = {};
    PointXY points[SPACED_POINTS] = {};
    int32_t point_count = 0;
};

extern SpacedPointTables g_spaced_points;

// Reads / writes edge point i of an entry slot 0..7 in the game block.
EdgePoint edge_point(int32_t entry, int32_t i);
void set_edge_point(int32_t entry, int32_t i, const EdgePoint& p);

// ---------------------------------------------------------------------------
// The ring flood.

enum class Flow {
    Expand,  // queue the tile's neighbours and go on
    Leaf,    // go on without queueing its neighbours
    Stop,    // end the flood
};

// One flood over the shared layers: the caller seeds it, then runs it with
// a visitor (called for each dequeued tile: tile, x, y, distance -> Flow)
// and an entry rule (called for each neighbour that exists and is not yet
// stamped: from tile, from row, neighbour tile, its x, y, direction -> the
// step's cost, 0 = not entered).
class RingFlood {
public:
    RingFlood() : m_(g_world_map), s_(g_tile_searcher), stamp_(static_cast<int16_t>(s_.new_stamp())) {}

    // Queues a tile of the map (unstamped) at a distance.
    void seed(int32_t t, int32_t x, int32_t y, int32_t dist) {
        if (t < 0 || t >= MAP_TILES || tail_ >= MAP_TILES || seen(t)) return;
        m_.search_stamp[t] = stamp_;
        m_.search_distance[t] = dist;
        s_.queue_tile[tail_] = t;
        s_.queue_x[tail_] = static_cast<int16_t>(x);
        s_.queue_y[tail_] = static_cast<int16_t>(y);
        ++tail_;
    }
    bool seen(int32_t t) const { return m_.search_stamp[t] == stamp_; }
    // Stamps a tile without queueing it.
    void stamp(int32_t t) { m_.search_stamp[t] = stamp_; }
    int32_t head() const { return head_; }
    // Takes the tile at the head; false when the queue is empty.
    bool pop(int32_t& t, int32_t& x, int32_t& y) {
        if (head_ == tail_) return false;
        t = s_.queue_tile[head_];
        x = s_.queue_x[head_];
        y = s_.queue_y[head_];
        ++head_;
        return t >= 0 && t < MAP_TILES;
    }
    int32_t tail() const { return tail_; }
    // Queues no tile farther than the distance: for floods that stop at the
    // first tile beyond it and test nothing there.
    void limit(int32_t distance) { limit_ = distance; }

    template <size_t N, class Visit, class Enter>
    void run(const int8_t (&dirs)[N], Visit&& visit, Enter&& enter) {
        run_dirs(dirs, static_cast<int32_t>(N), visit, enter);
    }

    template <class Visit, class Enter>
    void run_dirs(const int8_t* dirs, int32_t count, Visit&& visit, Enter&& enter) {
        while (head_ != tail_) {
            const int32_t t = s_.queue_tile[head_];
            const int32_t x = s_.queue_x[head_], y = s_.queue_y[head_];
            ++head_;
            if (t < 0 || t >= MAP_TILES) return;
            const int32_t dist = m_.search_distance[t];
            const Flow f = visit(t, x, y, dist);
            if (f == Flow::Stop) return;
            if (f == Flow::Leaf) continue;
            expand(t, x, y, dist, dirs, count, enter);
        }
    }

    template <class Enter>
    void expand(int32_t t, int32_t x, int32_t y, int32_t dist, const int8_t* dirs, int32_t count, Enter&& enter) {
        // Inside the full map's outer rings every neighbour is one offset away.
        const bool rings = on_outer_rings(t, y);
        const int32_t* const off = m_.neighbour_offsets[y];
        int16_t* const stamps = m_.search_stamp;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t d = dirs[i];
            const int32_t n = rings ? WorldMap::checked_neighbour(t, y, d) : t + off[d];
            if (n < 0 || stamps[n] == stamp_) continue;
            const int32_t nx = x + DIRECTION_STEPS[d].dx, ny = y + DIRECTION_STEPS[d].dy;
            const int32_t cost = enter(t, y, n, nx, ny, d);
            if (cost <= 0 || tail_ >= MAP_TILES || dist > limit_ - cost) continue;
            stamps[n] = stamp_;
            m_.search_distance[n] = dist + cost;
            s_.queue_tile[tail_] = n;
            s_.queue_x[tail_] = static_cast<int16_t>(nx);
            s_.queue_y[tail_] = static_cast<int16_t>(ny);
            ++tail_;
        }
    }

private:
    WorldMap& m_;
    TileSearcher& s_;
    int16_t stamp_;
    int32_t head_ = 0;
    int32_t tail_ = 0;
    int32_t limit_ = INT32_MAX;
};

// Shared tests of the searches.
// The lord 1..8 owning a wall tile.
inline int32_t wall_owner(const WorldMap& m, int32_t t) { return (m.owner[t] & 7) + 1; }
// A wall a lord built (not a fixed map wall).
inline bool is_lord_wall(uint32_t f) { return (f & TILE_WALL) != 0 && (f & TILE_WALL_FIXED) == 0; }
// Two lords of different teams.
bool other_team(int32_t a, int32_t b);
// The live building on a tile, or nullptr.
const struct Structure* live_building_on(const WorldMap& m, int32_t t);

}  // namespace vk
