/*
 * Keeps a coarse grid of sectors over the tile map and answers route and siege questions from it.
 * recount_sector_row gathers tile counts row by row; derive_sector_marks and then
 * derive_sector_marks_second turn the complete counts into marks, and the searches read both. The
 * sector floods share one ring queue and the searches share search_value, so a new search wipes
 * the last one's values. Herd routes end as group waypoints, siege candidates as the sorted
 * staging list. In a networked game the recount zeroes the records, which leaves the searches
 * nothing to walk.
 */
#include "world/sector_map.h"

#include "buildings/lords.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/text/fonts.h"
#include "military/tribes.h"
#include "military/siege_ai.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <cstring>

namespace vk {

SectorMap g_sector_map;

namespace {

constexpr int32_t GROUP_DEER_HERD = 13;
// Highest level a search still expands. Levels start at 1, so a sector of level 99 gives its
// neighbours 100, and the first 100 taken from the queue ends the search.
constexpr int32_t LEVEL_SEARCH_LIMIT = 99;

bool networked() { return g_net_session.networked != 0; }

// Tests the square grid only. A sector inside it can still lie off the diamond of the map, so
// callers test tile_count == 0 as well.
bool in_grid(int32_t sx, int32_t sy) { return sx >= 0 && sy >= 0 && sx < SECTOR_SIDE && sy < SECTOR_SIDE; }

// The region of a tile of the map, -1 when (x, y) is not one.
int32_t region_of(int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    return t < 0 ? -1 : g_world_map.region_id[t];
}

// The first tile of the region within six flood steps of (x, y) over
// non-border tiles in the eight directions, or (x, y) itself. Its own small
// queue: it never disturbs the search engine's shared flood.
void tile_of_region_near(int32_t region, int32_t x, int32_t y, int32_t& out_x, int32_t& out_y) {
    // The window is 15 x 15 with the start at (7, 7). Six steps change a coordinate by at most 6,
    // so the flood fits, and as a tile is marked when pushed, 225 queue slots are enough.
    constexpr int32_t R = 7, SIDE = 2 * R + 1;
    uint8_t seen[SIDE * SIDE] = {};
    int16_t qx[SIDE * SIDE], qy[SIDE * SIDE];
    uint8_t qd[SIDE * SIDE];
    int32_t head = 0, tail = 0;
    out_x = x;
    out_y = y;
    // The loop indexes region_id without a check. That holds because the start is tested here and
    // every other tile before it is pushed.
    if (tile_at(x, y) < 0) return;
    qx[tail] = static_cast<int16_t>(x);
    qy[tail] = static_cast<int16_t>(y);
    qd[tail++] = 1;
    seen[R * SIDE + R] = 1;
    const WorldMap& m = g_world_map;
    while (head < tail) {
        const int32_t cx = qx[head], cy = qy[head], d = qd[head];
        ++head;
        const int32_t t = tile_at(cx, cy);
        if (m.region_id[t] == region) {
            out_x = cx;
            out_y = cy;
            return;
        }
        // qd starts at 1, so 7 means six steps away: such a tile is still compared with the region
        // above but spreads no further.
        if (d > 6) return;
        for (const DirectionStep& step : DIRECTION_STEPS) {
            const int32_t nx = cx + step.dx, ny = cy + step.dy;
            const int32_t lx = nx - x + R, ly = ny - y + R;
            if (lx < 0 || ly < 0 || lx >= SIDE || ly >= SIDE || seen[ly * SIDE + lx]) continue;
            const int32_t n = tile_at(nx, ny);
            if (n < 0 || (m.tile_flags[n] & TILE_BORDER_MASK) != 0) continue;
            seen[ly * SIDE + lx] = 1;
            qx[tail] = static_cast<int16_t>(nx);
            qy[tail] = static_cast<int16_t>(ny);
            qd[tail++] = static_cast<uint8_t>(d + 1);
        }
    }
}

// The structure type on a tile, 0 when none.
int32_t building_type_at(int32_t tile) {
    // An id whose record is free counts as no building.
    const Structure* s = g_structure_table.at(g_world_map.building_id[tile]);
    return (s != nullptr && s->state != STRUCTURE_FREE) ? s->type : 0;
}

}  // namespace

// The queue indices are not set here; each sector flood calls queue_reset before its first push.
SectorMap::SectorMap() {
    sector_map_clear();
    layer = 8;
    std::memset(queue_y, 0, sizeof queue_y);
    std::memset(queue_x, 0, sizeof queue_x);
    std::memset(&staging, 0, sizeof staging);
}

void SectorMap::sector_map_clear() { std::memset(sectors, 0, sizeof sectors); }

// ---------------------------------------------------------------------------
// The ring queue.

void SectorMap::queue_reset() { queue_head = queue_tail = 0; }

bool SectorMap::queue_push(int32_t sx, int32_t sy) {
    // One slot stays empty, since head equal to tail has to mean an empty ring, so it holds
    // SECTOR_COUNT - 1 sectors. The floods mark a sector when they push it, which keeps it from
    // entering twice in one run.
    const int32_t next = (queue_tail + 1) % SECTOR_COUNT;
    if (next == queue_head) return false;  // full: every sector is already queued
    queue_x[queue_tail] = static_cast<int16_t>(sx);
    queue_y[queue_tail] = static_cast<int16_t>(sy);
    queue_tail = next;
    return true;
}

// First in, first out makes the level floods visit sectors in order of distance, and their early
// exits count on that.
bool SectorMap::queue_pop(int32_t& sx, int32_t& sy) {
    if (queue_head == queue_tail) return false;
    sx = queue_x[queue_head];
    sy = queue_y[queue_head];
    queue_head = (queue_head + 1) % SECTOR_COUNT;
    return true;
}

// search_value is scratch and is cleared for every search. Route marks and the force's reach are
// results that the debug window shows, so a search clears only the one it is about to rebuild.
void SectorMap::clear_search_fields(bool route_marks, bool reach) {
    for (Sector& s : sectors) {
        s.search_value = 0;
        if (route_marks) s.route_mark = 0;
        if (reach) s.force_reach = 0;
    }
}

// ---------------------------------------------------------------------------
// Counting.

void SectorMap::recount_sector_row(int32_t sy) {
    if (sy < 0 || sy >= SECTOR_SIDE) return;
    const WorldMap& m = g_world_map;
    // 1. Each lord's campground region (-1: no lord in the slot).
    int32_t camp_region[9];
    camp_region[0] = -1;
    for (int32_t lord = 1; lord <= 8; ++lord) {
        camp_region[lord] = -1;
        const LordRecord* l = g_lords_state.lord(lord);
        if (l == nullptr || player_slot_used(lord) == 0) continue;
        const KeyBuilding& camp = l->key_buildings[KEY_BUILDING_CAMPGROUND];
        // A camp position off the map gives -1 too, the same as an unused slot.
        camp_region[lord] = region_of(camp.x, camp.y);
    }
    for (int32_t sx = 0; sx < SECTOR_SIDE; ++sx) {
        Sector& s = at(sx, sy);
        // 2. The counted fields are cleared; in a networked game the whole
        // record, so that no loaded mark outlives the recount.
        if (networked()) {
            std::memset(&s, 0, sizeof s);
            continue;
        }
        // The derived marks keep their old values until the derive steps run again. height turns
        // from a mean back into a raw sum here.
        s.tile_count = s.main_region = s.blocked_tiles = s.building_tiles = s.keep_tiles = 0;
        s.wall_tiles = s.tree_tiles = s.person_tiles = s.animal_tiles = s.bear_tiles = 0;
        s.wolf_tiles = s.deer_tiles = s.human_tiles = 0;
        s.marsh_tiles = s.rough_count = s.panic_tiles = s.field_tiles = 0;
        s.rabbit_tiles = s.camp_region_tiles = s.fortification_tiles = 0;
        s.height = 0;
        // 3. Every map tile of the sector.
        int32_t regions[SECTOR_REGION_HISTOGRAM], counts[SECTOR_REGION_HISTOGRAM];
        int32_t distinct = 0;
        for (int32_t y = SECTOR_TILES * sy; y < SECTOR_TILES * sy + SECTOR_TILES; ++y)
            for (int32_t x = SECTOR_TILES * sx; x < SECTOR_TILES * sx + SECTOR_TILES; ++x) {
                // Border-ring tiles and the top corner are left out, so a sector at the edge has a
                // smaller tile_count and one wholly outside has 0.
                if (!tile_exists(x, y)) continue;
                const int32_t t = tile_at(x, y);
                if (t < 0) continue;
                const uint32_t f = m.tile_flags[t];
                const int32_t region = m.region_id[t];
                ++s.tile_count;
                // Linear search among the regions met so far. Once the list is full, a further
                // region has no vote for main_region, but its tiles still enter the other counts.
                int32_t k = 0;
                while (k < distinct && regions[k] != region) ++k;
                if (k < distinct) {
                    ++counts[k];
                } else if (distinct < SECTOR_REGION_HISTOGRAM) {
                    regions[distinct] = region;
                    counts[distinct++] = 1;
                }
                if (region == 0) ++s.blocked_tiles;
                const int32_t type = building_type_at(t);
                if (type != 0 && type != BUILDING_SIGNPOST) ++s.building_tiles;
                if (is_keep_type(type) != 0 || type == BUILDING_CAMPGROUND) ++s.keep_tiles;
                if (f & TILE_WALL) ++s.wall_tiles;
                const int32_t plant = plant_type_of(m.plant_id[t]);  // rocks (2000 up) are none
                if (plant >= 1 && plant <= 4) ++s.tree_tiles;
                // Only the first chimp of the tile's list is looked at: a crowd on one tile counts
                // once, and that chimp decides the kind. If no chimp is found for the entry, the
                // tile counts as human.
                if (m.unit_list_head[t] != 0) {
                    ++s.person_tiles;
                    const Chimp* c = chimp_at(m.unit_list_head[t]);
                    if (c != nullptr && c->animal != 0) {
                        ++s.animal_tiles;
                        if (c->type == PERSON_BEAR) ++s.bear_tiles;
                        if (c->type == PERSON_WOLF) ++s.wolf_tiles;
                        if (c->type == PERSON_DEER) {
                            ++s.deer_tiles;
                            if (group_attacked(c->tribe) != 0) ++s.panic_tiles;
                        }
                        if (c->type == PERSON_RABBIT) ++s.rabbit_tiles;
                    } else {
                        ++s.human_tiles;
                        ++s.panic_tiles;
                    }
                }
                if (f & TILE_MARSH) ++s.marsh_tiles;
                s.rough_count +=
                    ((f & TILE_STONE) != 0) + ((f & TILE_ROUGH_BLOCKING) != 0) + ((f & TILE_ROUGH_OPEN) != 0);
                s.field_tiles += ((f & TILE_FIELD_WHEAT) != 0) + ((f & TILE_FIELD_HOPS) != 0);
                // Added once for each lord whose campground lies in this region: with three camps
                // in one region, each of its tiles adds 3. Region 0 is left out, so a camp on a
                // region-0 tile does not claim all blocked ground.
                if (region != 0)
                    for (int32_t lord = 1; lord <= 8; ++lord)
                        if (camp_region[lord] == region) ++s.camp_region_tiles;
                // The ranges rely on the numbering of the building types; a type numbered between
                // their ends counts as a fortification as well.
                if ((f & TILE_WALL) || (type >= BUILDING_GATE_MAIN && type <= BUILDING_DRAWBRIDGE) ||
                    (type >= BUILDING_TOWER_1 && type <= BUILDING_TOWER_5))
                    ++s.fortification_tiles;
                s.height += m.height[t];
            }
        // The commonest region wins. The test is strict, so on a tie the region met first stays:
        // counts 40, 40 and 20 keep the first. A sector without tiles keeps main_region 0.
        int32_t best = 0;
        for (int32_t k = 0; k < distinct; ++k)
            if (counts[k] > best) {
                best = counts[k];
                s.main_region = regions[k];
            }
    }
}

// ---------------------------------------------------------------------------
// Marks.

void SectorMap::spread(int32_t Sector::*field, int32_t value, int32_t sx, int32_t sy, int32_t max_blocked) {
    // The mark falls by one per sector: value 3 gives 3 on the start, 2 around it and 1 in the
    // next ring. The start takes the value outright, whatever mark or blocked tiles it has; a
    // neighbour can only rise.
    at(sx, sy).*field = value;
    queue_reset();
    queue_push(sx, sy);
    int32_t cx, cy;
    while (queue_pop(cx, cy)) {
        const int32_t v = at(cx, cy).*field;
        queue_value = v;
        // Values leave the queue in falling order, so after the first 1 nothing left could pass on
        // a mark above 0.
        if (v < 2) break;
        for (const DirectionStep& step : DIRECTION_STEPS) {
            const int32_t nx = cx + step.dx, ny = cy + step.dy;
            if (!in_grid(nx, ny)) continue;
            Sector& n = at(nx, ny);
            if (n.tile_count == 0 || n.*field >= v - 1 || n.blocked_tiles > max_blocked) continue;
            n.*field = v - 1;
            queue_push(nx, ny);
        }
    }
}

void SectorMap::derive_sector_marks() {
    if (networked()) return;
    // All marks are cleared before any spread begins, because a spread writes into sectors that
    // the scan below has not reached yet.
    for (Sector& s : sectors) {
        s.danger = s.farmland = s.castle_mark = s.castle_link = 0;
        // Divides by 100 whatever tile_count is: 50 tiles of height 40 sum to 2000 and give 20. It
        // is done in place, so run this once per full recount; a second run would divide the
        // result again.
        s.height /= 100;
        // Ends at 0, 1 or 2: one for a keep or campground, one for a fortification, and only where
        // the sector touches the region of some lord's campground.
        if (s.camp_region_tiles != 0) s.castle_mark = (s.keep_tiles > 0) + (s.fortification_tiles > 0);
    }
    constexpr int32_t ANY = 1 << 30;
    for (int32_t sy = 0; sy < SECTOR_SIDE; ++sy)
        for (int32_t sx = 0; sx < SECTOR_SIDE; ++sx) {
            const Sector& s = at(sx, sy);
            // The first matching kind decides alone: a sector with a human and a wolf spreads 2,
            // not 3. A 2 reaches the adjoining sectors, a bear's 1 stays on its own sector, and a
            // wolf's 3 reaches two sectors out. ANY exceeds every possible count, so blocked tiles
            // do not stop these spreads.
            if (s.human_tiles > 0) spread(&Sector::danger, 2, sx, sy, ANY);
            else if (s.building_tiles > 0) spread(&Sector::danger, 2, sx, sy, ANY);
            else if (s.bear_tiles > 0) spread(&Sector::danger, 1, sx, sy, ANY);
            else if (s.wolf_tiles > 0) spread(&Sector::danger, 3, sx, sy, ANY);
            // Apart from the danger chain above. A field gives 6, falling to 1 five sectors away,
            // and route_by_sectors_from climbs this slope back towards the field.
            if (s.field_tiles > 0) spread(&Sector::farmland, 6, sx, sy, ANY);
        }
}

void SectorMap::derive_sector_marks_second() {
    if (networked()) return;
    // Links and staging marks look at four of the eight directions, while the floods use all of
    // them.
    static constexpr int32_t STRAIGHT[4] = {0, 2, 4, 6};
    auto neighbour_has = [&](int32_t sx, int32_t sy, auto test) {
        for (int32_t d : STRAIGHT) {
            const int32_t nx = sx + DIRECTION_STEPS[d].dx, ny = sy + DIRECTION_STEPS[d].dy;
            if (in_grid(nx, ny) && at(nx, ny).tile_count != 0 && test(at(nx, ny))) return true;
        }
        return false;
    };
    // 1. Fortifications joined to a castle gain links, up to twenty sectors away.
    for (int32_t pass = 0; pass < 20; ++pass)
        for (int32_t sy = 0; sy < SECTOR_SIDE; ++sy)
            for (int32_t sx = 0; sx < SECTOR_SIDE; ++sx) {
                // Later sectors of the same scan see a new link at once. A run of walls to the
                // right of a castle is linked whole in the first pass; to the left it gains one
                // sector per pass and ends at 20, 19, 18. castle_link is cleared in
                // derive_sector_marks, not here, so that method must run first.
                Sector& s = at(sx, sy);
                s.castle_zone = 0;
                s.staging_mark = 0;
                if (s.fortification_tiles > 0 &&
                    neighbour_has(sx, sy, [](const Sector& n) { return n.castle_mark != 0 || n.castle_link != 0; }))
                    ++s.castle_link;
            }
    // 2. The castle zone around marked and linked sectors.
    for (int32_t sy = 0; sy < SECTOR_SIDE; ++sy)
        for (int32_t sx = 0; sx < SECTOR_SIDE; ++sx) {
            const Sector& s = at(sx, sy);
            // A 6 reaches five sectors out. A neighbour with more than 10 blocked tiles takes no
            // mark, so the zone has to go round it.
            if (s.castle_mark != 0 || s.castle_link != 0) spread(&Sector::castle_zone, 6, sx, sy, 10);
        }
    // 3. Open sectors just outside the zone.
    for (int32_t sy = 0; sy < SECTOR_SIDE; ++sy)
        for (int32_t sx = 0; sx < SECTOR_SIDE; ++sx) {
            // This needs the finished zone and so a scan of its own: in the loop above, a sector
            // could look free only because its castle comes later.
            Sector& s = at(sx, sy);
            if (s.castle_zone == 0 && s.blocked_tiles <= 8 && s.tree_tiles <= 4 && s.tile_count >= 50 &&
                neighbour_has(sx, sy, [](const Sector& n) { return n.castle_zone != 0; }))
                ++s.staging_mark;
        }
}

// ---------------------------------------------------------------------------
// The siege planner's points.

void SectorMap::compute_force_points() {
    int32_t x = 0, y = 0;
    // Without a current force the previous staging list stays as it was. compute_force_points_at,
    // by contrast, empties the list when the point is off the map.
    if (networked() || siege_current_force_point(&x, &y) == 0) return;
    compute_force_points_at(x, y);
}

void SectorMap::compute_force_points_at(int32_t x, int32_t y) {
    if (networked()) return;
    // 1. The force's region.
    const int32_t r0 = region_of(x, y);
    // 2. The sectors the force reaches without entering a castle zone.
    clear_search_fields(false, true);
    if (r0 >= 0) {
        const int32_t sx0 = x / SECTOR_TILES, sy0 = y / SECTOR_TILES;
        // The flood compares main regions, while step 3 compares a sector's centre tile with r0.
        // The two can differ when the force stands on a less common region of its sector.
        const int32_t main = at(sx0, sy0).main_region;
        at(sx0, sy0).search_value = 1;
        queue_reset();
        queue_push(sx0, sy0);
        int32_t cx, cy;
        while (queue_pop(cx, cy)) {
            const int32_t v = at(cx, cy).search_value;
            queue_value = v;
            if (v > LEVEL_SEARCH_LIMIT) break;
            for (const DirectionStep& step : DIRECTION_STEPS) {
                const int32_t nx = cx + step.dx, ny = cy + step.dy;
                if (!in_grid(nx, ny)) continue;
                Sector& n = at(nx, ny);
                if (n.tile_count == 0 || n.main_region != main || n.castle_zone != 0 || n.search_value != 0) continue;
                // The level doubles as the visited mark, which is why the start holds 1 and not 0.
                // The start itself gets no force_reach.
                n.search_value = v + 1;
                ++n.force_reach;
                queue_push(nx, ny);
            }
        }
    }
    // 3. The candidates, in scan order; the list holds the first hundred.
    std::memset(&staging, 0, sizeof staging);
    if (r0 < 0) return;
    for (int32_t sy = 0; sy < SECTOR_SIDE; ++sy)
        for (int32_t sx = 0; sx < SECTOR_SIDE && staging.count < STAGING_SLOTS; ++sx) {
            const Sector& s = at(sx, sy);
            // One tile near the middle stands for the whole sector: it must exist and lie in the
            // force's region, or the sector is passed over.
            const int32_t cx = SECTOR_TILES * sx + 5, cy = SECTOR_TILES * sy + 5;
            if (s.staging_mark == 0 || s.tile_count == 0 || !tile_exists(cx, cy) || region_of(cx, cy) != r0) continue;
            StagingPoint& p = staging.entries[staging.count++];
            p.x = static_cast<int16_t>(cx);
            p.y = static_cast<int16_t>(cy);
            p.zero = 0;
            p.region = static_cast<int16_t>(r0);
            p.height = static_cast<int16_t>(s.height);
            p.reach = static_cast<int16_t>(s.search_value);
            // One flood level weighs as much as 50 units of height, and low scores come first.
            // Reach 3 at height 20 gives 7 * 50 - 20 = 330; reach 4 at height 90 gives 400 - 90 =
            // 310 and is sorted ahead. Even level 100 stays at 5200 or less, which fits 16 bits.
            p.score = static_cast<int16_t>((s.search_value + 4) * 50 - s.height);
        }
    // 4. Ascending score; equal scores keep their scan order.
    for (bool swapped = staging.count >= 2; swapped;) {
        swapped = false;
        for (int32_t i = 0; i + 1 < staging.count; ++i)
            if (staging.entries[i + 1].score < staging.entries[i].score) {
                const StagingPoint held = staging.entries[i];
                staging.entries[i] = staging.entries[i + 1];
                staging.entries[i + 1] = held;
                swapped = true;
            }
    }
}

int32_t SectorMap::sector_distance_to_castle() {
    int32_t x = 0, y = 0;
    // A result of 0 means no answer: a networked game, no current force, or no castle zone
    // reached.
    if (networked() || siege_current_force_point(&x, &y) == 0) return 0;
    return sector_distance_from(x, y);
}

int32_t SectorMap::sector_distance_from(int32_t x, int32_t y) {
    clear_search_fields(false, false);
    if (tile_at(x, y) < 0) return 0;
    const int32_t sx0 = x / SECTOR_TILES, sy0 = y / SECTOR_TILES;
    const int32_t main = at(sx0, sy0).main_region;
    at(sx0, sy0).search_value = 1;
    queue_reset();
    queue_push(sx0, sy0);
    int32_t cx, cy;
    while (queue_pop(cx, cy)) {
        const int32_t v = at(cx, cy).search_value;
        queue_value = v;
        if (v > LEVEL_SEARCH_LIMIT) return 0;
        for (const DirectionStep& step : DIRECTION_STEPS) {
            const int32_t nx = cx + step.dx, ny = cy + step.dy;
            if (!in_grid(nx, ny)) continue;
            Sector& n = at(nx, ny);
            if (n.tile_count == 0 || n.main_region != main) continue;
            // The level of a sector beside the zone equals the steps from the start to the zone.
            // With the zone three sectors away the levels run 1, 2, 3, and the sector of level 3
            // returns 3. Levels leave the queue in rising order, so the first hit is the nearest.
            if (n.castle_zone != 0) return v;
            if (n.search_value != 0) continue;
            n.search_value = v + 1;
            queue_push(nx, ny);
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Herd routes.

void SectorMap::walk_route(int32_t sx, int32_t sy, int32_t best, bool downward, int32_t region, SectorRoute& route) {
    route.count = 0;
    at(sx, sy).route_mark = 1;
    // A neighbour of value 0 is skipped, so this keeps the walk from coming back to its start.
    at(sx, sy).search_value = 0;
    // The low three bits choose the direction tried first, once for the whole walk. Since the test
    // below is strict, the first of several equal neighbours wins, so this value settles ties.
    const int32_t first_dir = (g_random_table.value_a & 0xFF) & 7;
    while (route.count < SECTOR_ROUTE_SLOTS) {
        int32_t bx = -1, by = -1;
        for (int32_t k = 0; k < 8; ++k) {
            const DirectionStep& step = DIRECTION_STEPS[(first_dir + k) & 7];
            const int32_t nx = sx + step.dx, ny = sy + step.dy;
            if (!in_grid(nx, ny)) continue;
            Sector& n = at(nx, ny);
            if (n.tile_count == 0 || n.search_value == 0) continue;
            // best moves during the scan, so the step ends on the lowest neighbour downward and on
            // the highest upward. From depth 6 over open ground the walk takes 5, 4, 3, 2 and 1.
            // Every step must beat the one before, which ends the walk even when slots remain.
            if (downward ? n.search_value >= best : n.search_value <= best) continue;
            best = n.search_value;
            // Also zeroed when a later neighbour beats it in the same scan, so a candidate passed
            // over is out for the rest of the walk.
            n.search_value = 0;
            bx = nx;
            by = ny;
        }
        if (bx < 0) return;
        sx = bx;
        sy = by;
        at(sx, sy).route_mark = 1;
        const int32_t cx = SECTOR_TILES * sx + 5, cy = SECTOR_TILES * sy + 5;
        // The sector stays marked and is walked through, but gives no waypoint. The count stands
        // still here; the loop still ends because best must improve at every step.
        if (!tile_exists(cx, cy)) continue;
        int32_t wx = cx, wy = cy;
        // The centre may lie in another region than the route. The waypoint then moves to a close
        // tile of the region, or stays at the centre if none is found.
        if (region >= 0) tile_of_region_near(region, cx, cy, wx, wy);
        route.points[route.count][0] = static_cast<int16_t>(wx);
        route.points[route.count][1] = static_cast<int16_t>(wy);
        ++route.count;
    }
}

// Floods outward from the group, depth on its own sector and one less per step over allowed
// sectors, then lets walk_route follow the falling values away from it. The start is not tested,
// so a group already in danger can still leave.
void SectorMap::search_sectors_from(int32_t x, int32_t y, int32_t group_type, int32_t depth, int32_t mode,
                                    SectorRoute& route) {
    route.count = 0;
    clear_search_fields(true, false);
    if (tile_at(x, y) < 0) return;
    const int32_t sx0 = x / SECTOR_TILES, sy0 = y / SECTOR_TILES;
    const int32_t main = at(sx0, sy0).main_region;
    at(sx0, sy0).search_value = depth;
    queue_reset();
    queue_push(sx0, sy0);
    int32_t cx, cy;
    while (queue_pop(cx, cy)) {
        const int32_t v = at(cx, cy).search_value;
        queue_value = v;
        if (v < 2) break;
        for (const DirectionStep& step : DIRECTION_STEPS) {
            const int32_t nx = cx + step.dx, ny = cy + step.dy;
            if (!in_grid(nx, ny)) continue;
            Sector& n = at(nx, ny);
            if (n.tile_count == 0 || n.main_region != main || n.search_value >= v - 1) continue;
            // Mode 0 goes by danger, which also covers the surroundings of humans, buildings and
            // wolves. Other modes refuse only the sectors that hold these themselves, so a route
            // may pass close by, and bears do not stop it.
            const bool allowed =
                mode == 0 ? n.danger == 0 && (group_type != GROUP_DEER_HERD || (n.deer_tiles == 0 && n.wolf_tiles == 0))
                          : n.human_tiles == 0 && n.building_tiles == 0 && n.wolf_tiles == 0;
            if (!allowed) continue;
            n.search_value = v - 1;
            queue_push(nx, ny);
        }
    }
    walk_route(sx0, sy0, depth, true, main, route);
}

void SectorMap::search_sectors(int32_t group, int32_t depth, int32_t mode) {
    SectorRoute route{};
    int32_t x = 0, y = 0;
    // Without a leader tile the waypoints are still set, with a count of 0. route_group_by_sectors
    // leaves them alone when it finds no leader or farmland.
    if (group_leader_tile(group, &x, &y) != 0) search_sectors_from(x, y, group_type_of(group), depth, mode, route);
    group_set_waypoints(group, route.points, route.count);
}

int32_t SectorMap::route_by_sectors_from(int32_t x, int32_t y, int32_t level, SectorRoute& route) {
    route.count = 0;
    if (tile_at(x, y) < 0) return 0;
    const int32_t sx0 = x / SECTOR_TILES, sy0 = y / SECTOR_TILES;
    // Returns before the clearing, so the marks and values of the last search remain when the
    // start has no farmland mark.
    if (at(sx0, sy0).farmland == 0) return 0;
    clear_search_fields(true, false);
    const int32_t main = at(sx0, sy0).main_region;
    at(sx0, sy0).search_value = at(sx0, sy0).farmland;
    queue_reset();
    queue_push(sx0, sy0);
    int32_t cx, cy;
    while (queue_pop(cx, cy)) {
        for (const DirectionStep& step : DIRECTION_STEPS) {
            const int32_t nx = cx + step.dx, ny = cy + step.dy;
            if (!in_grid(nx, ny)) continue;
            Sector& n = at(nx, ny);
            if (n.tile_count == 0 || n.main_region != main || n.farmland <= 0 || n.search_value != 0) continue;
            // Values are copied and not counted down, so the order of visits does not matter and
            // there is no early exit. The copy lets walk_route zero the sectors it has used
            // without harming farmland.
            n.search_value = n.farmland;
            queue_push(nx, ny);
        }
    }
    // The first step has to beat level, not the start's own value. On a plain slope from a start
    // of 3 with level 3, the walk takes 4, 5 and 6 and stops at the field. Region -1 keeps sector
    // centres as waypoints.
    walk_route(sx0, sy0, level, false, -1, route);
    // Says only that the search ran. The route can be empty, for instance at level 6, which no
    // farmland mark exceeds.
    return 1;
}

int32_t SectorMap::route_group_by_sectors(int32_t group, int32_t level) {
    SectorRoute route{};
    int32_t x = 0, y = 0;
    if (group_leader_tile(group, &x, &y) == 0 || route_by_sectors_from(x, y, level, route) == 0) return 0;
    group_set_waypoints(group, route.points, route.count);
    return 1;
}

// ---------------------------------------------------------------------------
// The debug window.

void SectorMap::draw_sector_map_debug(int32_t x, int32_t y) {
    static const char* const LABELS[SECTOR_DEBUG_LAYERS] = {"Connect ",  "Chimps  ", "Farmland   ", "Humans  ",
                                                            "Mankind  ", "Deer  ",   "Route  ",     "Panic  ",
                                                            "Siege  ",   "Slink  "};
    // A layer outside the table falls back to 8, the constructor's choice. LABELS and the cases of
    // the switch must keep the same order.
    const int32_t l = layer >= 0 && layer < SECTOR_DEBUG_LAYERS ? layer : 8;
    const uint16_t* ui = g_display.ui_colours;
    draw_text(LABELS[l], x + 422, y + 4, 0, 0xFFFFFF, 17, 0, 0);
    ShapePainter& painter = g_shape_painter;
    // Put back after the drawing; a return in between would leave draw_to_view at 0.
    const int32_t held = painter.draw_to_view;
    painter.draw_to_view = 0;
    for (int32_t k = 0; k <= SECTOR_SIDE; ++k) {
        painter.draw_line(x + 2, y + 10 * k, x + 402, y + 10 * k, ui[COLOUR_WHITE]);
        painter.draw_line(x + 2 + 10 * k, y, x + 2 + 10 * k, y + 400, ui[COLOUR_WHITE]);
    }
    static constexpr UiColour REGION_COLOURS[8] = {COLOUR_DARK_GREY, COLOUR_RED,  COLOUR_GOLD,  COLOUR_MOSS,
                                                   COLOUR_WHITE,     COLOUR_GREY, COLOUR_GREEN, COLOUR_LIGHT_BLUE};
    for (int32_t sy = 0; sy < SECTOR_SIDE; ++sy)
        for (int32_t sx = 0; sx < SECTOR_SIDE; ++sx) {
            const Sector& s = at(sx, sy);
            if (s.tile_count == 0) continue;
            // Means only that region 0, the one counted in blocked_tiles, is the commonest in the
            // sector.
            const bool water = s.main_region == 0;
            UiColour c = COLOUR_GREEN;
            switch (l) {
                // Regions whose numbers differ by 8 share a colour: 1 and 9 are both red.
                case 0: c = water ? COLOUR_BLUE : REGION_COLOURS[s.main_region & 7]; break;
                case 1: c = water ? COLOUR_BLUE : s.camp_region_tiles ? COLOUR_RED : COLOUR_GREEN; break;
                case 2:
                    // In these chains the first match wins, so their order is the priority: a
                    // field hides the route that crosses it.
                    c = water            ? COLOUR_BLUE
                        : s.field_tiles  ? COLOUR_DARK_GREEN
                        : s.rabbit_tiles ? COLOUR_RED
                        : s.route_mark   ? COLOUR_WHITE
                        : s.farmland     ? COLOUR_GREY
                                         : COLOUR_GREEN;
                    break;
                case 3: c = water ? COLOUR_BLUE : s.human_tiles ? COLOUR_RED : COLOUR_GREEN; break;
                case 4:
                    c = water                                 ? COLOUR_BLUE
                        : (s.human_tiles || s.building_tiles) ? COLOUR_RED
                        : s.danger                            ? COLOUR_GOLD
                                                              : COLOUR_GREEN;
                    break;
                case 5:
                    c = water                                 ? COLOUR_BLUE
                        : (s.human_tiles || s.building_tiles) ? COLOUR_RED
                        : (s.wolf_tiles || s.bear_tiles)      ? COLOUR_BLACK
                        : s.deer_tiles                        ? COLOUR_MOSS
                        : s.danger                            ? COLOUR_GOLD
                                                              : COLOUR_GREEN;
                    break;
                case 6:
                    c = water            ? COLOUR_BLUE
                        : s.deer_tiles   ? COLOUR_RED
                        : s.wolf_tiles   ? COLOUR_LIGHT_BLUE
                        : s.route_mark   ? COLOUR_WHITE
                        : s.search_value ? COLOUR_GOLD
                        : s.danger       ? COLOUR_BLACK
                                         : COLOUR_GREEN;
                    break;
                case 7:
                    c = water           ? COLOUR_BLUE
                        : s.panic_tiles ? COLOUR_WHITE
                        : s.deer_tiles  ? COLOUR_RED
                        : s.danger      ? COLOUR_BLACK
                                        : COLOUR_GREEN;
                    break;
                case 8:
                    // Castle marks come before water here, so a castle sector that is mostly
                    // region 0 still shows.
                    c = s.castle_mark           ? COLOUR_WHITE
                        : s.castle_link         ? COLOUR_BLACK
                        : s.fortification_tiles ? COLOUR_GOLD
                        : water                 ? COLOUR_BLUE
                        : s.castle_zone         ? COLOUR_LIGHT_BLUE
                        : s.staging_mark        ? COLOUR_RED
                                                : COLOUR_GREEN;
                    break;
                default:
                    c = s.force_reach   ? COLOUR_RED
                        : s.castle_zone ? COLOUR_LIGHT_BLUE
                        : water         ? COLOUR_BLUE
                                        : COLOUR_GREEN;
                    break;
            }
            // Cells are 10 pixels apart and leave the grid lines free: for sx = 0 the lines are at
            // x + 2 and x + 12, and the fill runs from x + 3 to x + 11.
            painter.fill_rect(x + 3 + 10 * sx, y + 1 + 10 * sy, x + 11 + 10 * sx, y + 9 + 10 * sy, ui[c]);
        }
    painter.draw_to_view = held;
    painter.select_paint_target();
}

// ---------------------------------------------------------------------------
// The saved records.

bool validate_sector_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    // Checks without touching g_sector_map; a single bad record rejects the whole chunk.
    if (data == nullptr || size != sizeof(Sector) * SECTOR_COUNT) return false;
    for (int32_t i = 0; i < SECTOR_COUNT; ++i) {
        Sector s;
        // Copied out because the bytes of the chunk need not be aligned for a Sector.
        std::memcpy(&s, data + sizeof(Sector) * static_cast<size_t>(i), sizeof s);
        // Per-tile counts of at most 100 tiles (two or three per tile where
        // flags are summed, one per lord for the campground regions).
        const int32_t per_tile[] = {s.tile_count,  s.blocked_tiles, s.building_tiles,     s.keep_tiles,
                                    s.wall_tiles,  s.tree_tiles,    s.person_tiles,       s.animal_tiles,
                                    s.bear_tiles,  s.wolf_tiles,    s.deer_tiles,         s.human_tiles,
                                    s.marsh_tiles, s.rabbit_tiles,  s.fortification_tiles};
        for (int32_t v : per_tile)
            if (v < 0 || v > 100) return false;
        if (s.rough_count < 0 || s.rough_count > 300 || s.field_tiles < 0 || s.field_tiles > 200) return false;
        if (s.panic_tiles < 0 || s.panic_tiles > 100 || s.camp_region_tiles < 0 || s.camp_region_tiles > 800)
            return false;
        if (s.main_region < 0 || s.main_region >= REGION_LIMIT) return false;
        if (s.castle_mark < 0 || s.castle_mark > 2) return false;
        const int32_t levels[] = {s.danger, s.farmland, s.castle_zone};
        for (int32_t v : levels)
            if (v < 0 || v > 6) return false;
        // Loose bounds: the derive steps leave castle_link at 20 or less and staging_mark at 0 or
        // 1.
        const int32_t counters[] = {s.search_value, s.route_mark, s.castle_link, s.staging_mark, s.force_reach};
        for (int32_t v : counters)
            if (v < 0 || v > 1000) return false;
        // Covers both states of the field: the sum over up to 100 tiles after a recount and the
        // mean after derive_sector_marks.
        if (s.height < 0 || s.height > 100 * 255) return false;
        // Giving a reserved field a meaning needs a change here, since any value but 0 is refused.
        for (int32_t v : s.reserved)
            if (v != 0) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The global sector map under the usual names.

void recount_sector_row(int32_t row) { g_sector_map.recount_sector_row(row); }
void derive_sector_marks() { g_sector_map.derive_sector_marks(); }
void derive_sector_marks_second() { g_sector_map.derive_sector_marks_second(); }
void compute_force_points() { g_sector_map.compute_force_points(); }
int32_t sector_distance_to_castle() { return g_sector_map.sector_distance_to_castle(); }
void search_sectors(int32_t group, int32_t depth, int32_t mode) { g_sector_map.search_sectors(group, depth, mode); }
int32_t route_group_by_sectors(int32_t group, int32_t level) {
    return g_sector_map.route_group_by_sectors(group, level);
}
void draw_sector_map_debug(int32_t x, int32_t y) { g_sector_map.draw_sector_map_debug(x, y); }

}  // namespace vk
