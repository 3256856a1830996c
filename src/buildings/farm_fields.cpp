// Farm fields: growth steps, farm states, the farmers' queries and the
// field and fence pictures.
#include "buildings/farm_fields.h"

#include "buildings/footprints.h"
#include "buildings/stamps.h"
#include "buildings/structures.h"
#include "world/screen_order.h"
#include "world/tile_appearance.h"
#include "world/tile_faces.h"
#include "world/world_map.h"

#include <cstdlib>

namespace vk {

// Runs the crop cycle of wheat and hops farms and redraws field and fence tiles. Each field tile
// keeps its stage in the map's wall_damage byte, and the farm finds its tiles through its
// tile_list. A growth step advances those bytes, counts the results and sets farm_state from the
// counts. The two queries read farm_state to pick a matching tile and leave it in field_tile, so
// they answer from the state of the last growth step. The drawing methods only turn the current
// bytes into ground sprites.
const int8_t WHEAT_DRAW_ORDER[36] = {5,  23, 6,  18, 15, 7,  32, 9, 20, 16, 22, 13, 24, 27, 0,  8,  28, 29,
                                     21, 30, 34, 35, 1,  25, 26, 2, 4,  31, 11, 14, 33, 3,  12, 17, 19, 10};

int32_t wheat_field_picture(int32_t stage, int32_t tile_random) {
    // Tested first because 121 would otherwise fall through to the withered pictures. The sheaf
    // has a single picture; other stages have four variants, so stage 6 with random value 7 gives
    // 12 + 3 = 15.
    if (stage == WHEAT_SHEAF) return 36;
    const int32_t r = tile_random & 3;
    if (stage <= 0) return r;
    if (stage == 1) return 4 + r;
    if (stage <= 4) return 8 + r;
    if (stage <= 7) return 12 + r;
    if (stage <= 10) return 16 + r;
    if (stage <= 100) return 20 + r;
    if (stage == 101) return 28 + r;
    if (stage == WHEAT_CUT) return 24 + r;
    return 32 + r;  // withered
}

int32_t hops_field_picture(int32_t stage, int32_t tile_random) {
    // Two sets of nine pictures, 37 to 45 and 46 to 54, chosen by the lowest random bit. Stage 9
    // in the second set gives 46 + 4 = 50. Harvested tiles share the base picture with bare and
    // withered ones.
    const int32_t base = 37 + 9 * (tile_random & 1);
    if (stage < 2 || stage >= HOPS_WITHERED) return base;
    if (stage < HOPS_RIPE) return base + stage / 2;
    if (stage <= HOPS_RIPE_LAST) return base + 7;
    return base + 8;  // past ripe
}

namespace {

constexpr int32_t COLL_FARMLAND = COLL_TILE_FARMLAND;

// The farm's record when the slot holds a used building of the type.
Structure* farm_of_type(StructureTable& t, int32_t slot, int32_t type) {
    Structure* s = t.used(slot);
    return (s != nullptr && s->type == type) ? s : nullptr;
}

// A listed tile: the index of an entry, or -1 for an empty or bad entry.
int32_t listed_tile(const Structure& s, int32_t i) {
    // Zero marks an empty entry, so map tile 0 can never be listed. The range test keeps callers'
    // map array accesses in bounds.
    const int32_t t = s.tile_list[i];
    return (t > 0 && t < MAP_TILES) ? t : -1;
}

// Writes the tile's picture when it differs; 1 when it changed.
// After the appearance pass redrew field tiles, or after a side-face pass
// (the ground was looked at anew), a farm redraws all its fields at once;
// otherwise one changed tile a tick.
bool redraw_every_field() { return map_fields_changed != 0 || map_faces_changed != 0; }

bool put_picture(WorldMap& m, int32_t t, int32_t offset) {
    // Narrowed to the stored type first, so the comparison below is against exactly the value that
    // would be written.
    const int16_t sprite = static_cast<int16_t>(terrain_frame(COLL_FARMLAND, offset));
    if (m.ground_sprite[t] == sprite) return false;
    m.ground_sprite[t] = sprite;
    return true;
}

}  // namespace

void StructureTable::grow_wheat_fields(int32_t slot) {
    Structure* s = farm_of_type(*this, slot, BUILDING_WHEAT_FARM);
    if (s == nullptr) return;
    WorldMap& m = g_world_map;
    int32_t bare = 0, sown = 0, ripe = 0, stage102 = 0, withered = 0, cut = 0, sheaves = 0;
    for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i) {
        const int32_t t = listed_tile(*s, i);
        if (t < 0) continue;
        int32_t stage = m.wall_damage[t];
        // Bare and sown tiles do not advance here. Growth ends at 103, which stays withered, while
        // cut and sheaf tiles keep their stage. The counts below use the stage after the step, so
        // a tile going from 10 to 11 already counts as ripe.
        if (stage >= WHEAT_GROWING && stage <= 102) m.wall_damage[t] = static_cast<uint8_t>(++stage);
        if (stage <= WHEAT_BARE) ++bare;
        else if (stage == WHEAT_SOWN) ++sown;
        else if (stage >= WHEAT_RIPE && stage <= WHEAT_RIPE_LAST) ++ripe;
        else if (stage == 102) ++stage102;
        else if (stage >= 103 && stage <= 119) ++withered;
        else if (stage == WHEAT_CUT) ++cut;
        else if (stage == WHEAT_SHEAF) ++sheaves;
    }
    // The order of the tests sets the priority. Four sheaves outrank any harvest; fewer wait while
    // a started harvest goes on. With 5 ripe, 1 cut and 2 sheaves the farm harvests, but 5 ripe
    // tiles alone leave it waiting until there are 12.
    int16_t state = FARM_WAIT;
    if (sheaves >= 4) state = FARM_COLLECT;
    else if (ripe >= 12) state = FARM_HARVEST;
    else if (ripe > 0 && cut > 0) state = FARM_HARVEST;
    else if (sheaves > 0) state = FARM_COLLECT;
    else if (bare + cut + stage102 + withered > 0) state = FARM_PREPARE;
    else if (sown > 0) state = FARM_TEND;
    s->farm_state = state;
}

void StructureTable::grow_hops_fields(int32_t slot) {
    Structure* s = farm_of_type(*this, slot, BUILDING_HOPS_FARM);
    if (s == nullptr) return;
    WorldMap& m = g_world_map;
    int32_t bare = 0, ripe = 0, harvested = 0;
    for (int32_t i = 0; i < HOPS_FIELD_TILES; ++i) {
        const int32_t t = listed_tile(*s, i);
        if (t < 0) continue;
        int32_t stage = m.wall_damage[t];
        // A harvested tile at 80 climbs to 85 in five steps and the sixth makes it bare. A tile
        // reaching 32 shows as withered for one step, then returns to 0 by the second branch.
        if ((stage >= HOPS_GROWING && stage < HOPS_WITHERED) || (stage >= HOPS_HARVESTED && stage <= 84)) ++stage;
        else if (stage >= HOPS_WITHERED) stage = 0;
        m.wall_damage[t] = static_cast<uint8_t>(stage);
        if (stage < HOPS_GROWING) ++bare;
        else if (stage >= HOPS_RIPE && stage <= HOPS_RIPE_LAST) ++ripe;
        else if (stage >= 81) ++harvested;
    }
    int16_t state = FARM_WAIT;
    // Six ripe tiles start a harvest. Fewer are enough once a harvested tile shows that picking
    // has begun, and both cases come before replanting bare tiles.
    if (ripe >= 6) state = FARM_TEND;
    else if (ripe > 0 && harvested > 0) state = FARM_TEND;
    else if (bare > 0) state = FARM_PREPARE;
    s->farm_state = state;
}

void StructureTable::draw_wheat_fields(int32_t slot) {
    const Structure* s = farm_of_type(*this, slot, BUILDING_WHEAT_FARM);
    if (s == nullptr) return;
    WorldMap& m = g_world_map;
    // The table holds each list position from 0 to 35 once, in scattered order, so new pictures
    // appear across the field rather than row by row.
    for (const int8_t i : WHEAT_DRAW_ORDER) {
        const int32_t t = listed_tile(*s, i);
        if (t < 0) continue;
        const int32_t offset = wheat_field_picture(m.wall_damage[t], static_cast<uint16_t>(m.tile_random[t]));
        // Unchanged tiles do not end the pass. The next call starts over, skips tiles already up
        // to date and changes the next one that differs.
        if (put_picture(m, t, offset) && !redraw_every_field()) return;
    }
}

void StructureTable::draw_hops_fields(int32_t slot) {
    const Structure* s = farm_of_type(*this, slot, BUILDING_HOPS_FARM);
    if (s == nullptr) return;
    WorldMap& m = g_world_map;
    for (int32_t i = 0; i < HOPS_FIELD_TILES; ++i) {
        const int32_t t = listed_tile(*s, i);
        if (t < 0) continue;
        const int32_t offset = hops_field_picture(m.wall_damage[t], static_cast<uint16_t>(m.tile_random[t]));
        if (put_picture(m, t, offset) && !redraw_every_field()) return;
    }
}

void StructureTable::draw_cattle_fences(int32_t slot) {
    const Structure* s = farm_of_type(*this, slot, BUILDING_CATTLE_FARM);
    if (s == nullptr) return;
    WorldMap& m = g_world_map;
    for (int32_t i = CATTLE_COW_SPOTS_LISTED; i < CATTLE_COW_SPOTS_LISTED + CATTLE_FENCE_TILES; ++i) {
        const int32_t t = listed_tile(*s, i);
        if (t < 0) continue;
        // Fence pictures start at 55, right after the last hops picture. The stored direction is
        // rotated only for drawing; the byte itself stays as it is.
        if (!put_picture(m, t, 55 + rotate_sprite_direction(m.wall_damage[t]))) continue;
        // Bits 2 and 3 are cleared only when the sprite was replaced; the other appearance bits
        // are kept.
        m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~0x0cu);
        if (!redraw_every_field()) return;
    }
}

int32_t StructureTable::farm_has_field_in_state(int32_t slot) {
    const Structure* s = used(slot);
    if (s == nullptr) return 0;
    const int32_t state = s->farm_state;
    if (state != FARM_HARVEST && state != FARM_COLLECT && state != FARM_PREPARE && state != FARM_TEND) return 0;
    const WorldMap& m = g_world_map;
    for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i) {
        const int32_t t = listed_tile(*s, i);
        if (t < 0) continue;
        // Set before the stage is tested, so after an answer of 0 it may hold a tile that does not
        // fit. Use it only after a 1.
        field_tile = t;
        const int32_t stage = m.wall_damage[t];
        bool fits = false;
        switch (state) {
            case FARM_HARVEST: fits = stage >= WHEAT_RIPE && stage <= WHEAT_RIPE_LAST; break;
            case FARM_COLLECT: fits = stage == WHEAT_SHEAF; break;
            // Withered and cut tiles can be prepared again, but a sheaf at 121 lies outside the
            // range and must be collected first.
            case FARM_PREPARE: fits = stage == WHEAT_BARE || (stage >= WHEAT_RUINED && stage <= WHEAT_CUT); break;
            default: fits = stage == WHEAT_SOWN; break;
        }
        if (fits) return 1;
    }
    return 0;
}

int32_t StructureTable::field_tile_reachable(int32_t slot) {
    const Structure* s = used(slot);
    if (s == nullptr) return 0;
    const int32_t state = s->farm_state;
    if (state != FARM_TEND && state != FARM_PREPARE) return 0;
    const WorldMap& m = g_world_map;
    const int32_t entrance = tile_at(s->entrance_x, s->entrance_y);
    if (entrance < 0) return 0;
    const int32_t region = m.region_id[entrance];
    // The starting direction depends on the farm's layout. Adding 2 modulo 8 four times, as in 4,
    // 6, 0, 2, returns to the start, so each tile tried begins with the same side.
    int32_t d = s->hops_layout == 81 ? 4 : 2;
    for (int32_t i = 0; i < HOPS_FIELD_TILES; ++i) {
        const int32_t t = listed_tile(*s, i);
        if (t < 0) continue;
        field_tile = t;
        const int32_t stage = m.wall_damage[t];
        const bool tried = state == FARM_TEND ? (stage >= HOPS_RIPE && stage <= HOPS_RIPE_LAST) : stage <= 1;
        if (!tried) continue;
        const int32_t y = TILE_ROW[static_cast<size_t>(t)];
        const int32_t x = tile_x(t, y);
        const int32_t height = tile_top_height(m, t);
        for (int32_t k = 0; k < 4; ++k) {
            const DirectionStep step = DIRECTION_STEPS[d];
            d = (d + 2) & 7;
            const int32_t n = tile_at(x + step.dx, y + step.dy);
            // The neighbour must share the entrance's region, and its top may differ from the
            // field tile's by at most 15.
            if (n < 0 || m.region_id[n] != region) continue;
            if (std::abs(tile_top_height(m, n) - height) >= 16) continue;
            // The step leads from the field tile to the accepted neighbour, so it belongs with
            // field_tile and is valid only after a 1.
            field_step_dx = step.dx;
            field_step_dy = step.dy;
            return 1;
        }
    }
    return 0;
}

}  // namespace vk
