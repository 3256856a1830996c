/*
 * Keeps the pitch-ditch table in step with the flags, heights and looks of the map tiles, and ages
 * each ditch tick by tick from new to ready, burning, burnt and gone. Adding a ditch lowers its
 * tile; burning out passes the fire to neighbours, and removal gives the ground back. Lookups and
 * ticks scan only below a shared high-water mark, so it must stay above the highest used entry.
 * The rest looks up tiles at an offset and grows the building exclusion radius from a countdown in
 * the game block.
 */
#include "world/pitch_ditches.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "platform/core/random_table.h"
#include "net/game_facts.h"
#include "people/missiles.h"
#include "military/siege_ai.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vk {

// An alias, not a copy: writing it changes the tile searcher's own field.
int32_t& standing_two_away_x = g_tile_searcher.two_away_x;
int32_t& standing_two_away_y = g_tile_searcher.two_away_y;

namespace {

// Cleared together when a ditch is made and when it goes, so a tile does not keep the looks of an
// earlier ditch.
constexpr uint16_t DITCH_APPEARANCE_BITS = APPEARANCE_DITCH_SHOWN | APPEARANCE_DITCH_BLAZE;
constexpr int32_t BURN_TICKS = 20;
constexpr int32_t BURNT_TICKS = 200;
constexpr int32_t SPREAD_HEIGHT_LIMIT = 25;  // neighbours differing by less are lit

// The mark is not saved with the map, so it is clamped here to keep every scan inside the table.
int32_t scan_end() { return std::clamp(g_world_map.pitch_ditches.high_water, 0, PITCH_DITCH_SLOTS); }

// Accepts an entry only when its tile is in range and agrees with its x and y, so callers may
// index the map arrays with the tile. Entry 0 gives nullptr, which lets the 0 of a failed
// find_pitch_ditch be passed straight in.
PitchDitch* used_ditch(int32_t entry) {
    if (entry < 1 || entry >= PITCH_DITCH_SLOTS) return nullptr;
    PitchDitch& d = g_world_map.pitch_ditches.entries[entry];
    if (d.player == 0 || d.tile < 0 || d.tile >= MAP_TILES || tile_at(d.x, d.y) != d.tile) return nullptr;
    return &d;
}

// Ground under a ditch goes back to its base height; walls and buildings keep theirs.
void restore_ground_height(WorldMap& m, int32_t t) {
    if ((m.tile_flags[t] & TILE_WALL) == 0 && m.building_id[t] == 0) m.height[t] = m.base_height[t];
}

// Walks down from the top and stops at the first used entry. With 57 as the highest used entry the
// mark becomes 58; an empty table gives 0 and the scans do nothing.
void recount_pitch_ditches() {
    PitchDitchList& list = g_world_map.pitch_ditches;
    list.high_water = 0;
    for (int32_t i = PITCH_DITCH_SLOTS - 1; i > 0; --i)
        if (list.entries[i].player != 0) {
            list.high_water = i + 1;
            return;
        }
}

// A burnt-out ditch lights its ready orthogonal neighbours of about its height.
void spread_from(const PitchDitch& d) {
    WorldMap& m = g_world_map;
    static constexpr int8_t ORDER[4] = {0, 2, 4, 6};  // N, E, S, W
    const int32_t h = m.height[d.tile];
    for (int32_t dir : ORDER) {
        const int32_t nx = d.x + DIRECTION_STEPS[dir].dx, ny = d.y + DIRECTION_STEPS[dir].dy;
        const int32_t n = tile_at(nx, ny);
        if (n < 0 || (m.tile_flags[n] & TILE_PITCH_DITCH) == 0) continue;
        PitchDitch* other = used_ditch(find_pitch_ditch(n));
        // Only a ready ditch catches fire, so the flames cannot run back into one that is burning
        // or burnt.
        if (other == nullptr || other->stage != 1) continue;
        // A difference of 24 still lights the neighbour, 25 does not.
        if (std::abs(m.height[n] - h) >= SPREAD_HEIGHT_LIMIT) continue;
        spread_fire_near(other->player, nx * 8, ny * 8, m.height[n], 3);
        // A neighbour with a higher entry number comes up later in the same tick's scan and counts
        // its first burning tick at once.
        other->stage = 2;
        other->counter = 0;
    }
}

}  // namespace

// Takes the lowest free entry and returns its number.
int32_t add_pitch_ditch(int32_t player, int32_t x, int32_t y) {
    WorldMap& m = g_world_map;
    if (player < 1 || player > 8 || !tile_exists(x, y)) return 0;
    const int32_t tile = tile_at(x, y);
    // Keeps one entry per tile and stops a repeated order from lowering the ground a second time.
    if (const int32_t old = find_pitch_ditch(tile); old != 0) return old;
    PitchDitchList& list = m.pitch_ditches;
    for (int32_t i = 1; i < PITCH_DITCH_SLOTS; ++i) {
        PitchDitch& d = list.entries[i];
        if (d.player != 0) continue;
        // Raised at once rather than at the next recount, or find_pitch_ditch could miss the new
        // entry.
        list.high_water = std::max(list.high_water, i + 1);
        d = PitchDitch{};
        d.player = static_cast<int16_t>(player);
        d.serial = serial_counter++;
        d.x = static_cast<int16_t>(x);
        d.y = static_cast<int16_t>(y);
        d.tile = tile;
        // Each ditch takes the current value and moves the cursor on, so
        // the ditches of one tick burn out of step.
        d.seed = g_random_table.value_a;
        g_random_table.next_random_a();
        const int32_t h = m.height[tile];
        // Heights are unsigned bytes, so low ground stops at 0 instead of wrapping round: 12
        // becomes 8, 3 becomes 0.
        m.height[tile] = static_cast<uint8_t>(h < 5 ? 0 : h - 4);
        m.tile_flags[tile] |= TILE_PITCH_DITCH;
        m.appearance_bits[tile] &= static_cast<uint16_t>(~DITCH_APPEARANCE_BITS);
        g_world_map.brush_paint_land(player, tile, y, 3, 0, 2);
        return i;
    }
    return 0;
}

int32_t find_pitch_ditch(int32_t tile) {
    const PitchDitchList& list = g_world_map.pitch_ditches;
    const int32_t end = scan_end();
    for (int32_t i = 1; i < end; ++i)
        if (list.entries[i].player != 0 && list.entries[i].tile == tile) return i;
    return 0;
}

void remove_pitch_ditch(int32_t entry) {
    WorldMap& m = g_world_map;
    if (entry < 1 || entry >= PITCH_DITCH_SLOTS) return;
    PitchDitch& d = m.pitch_ditches.entries[entry];
    // When the record is inconsistent its tile cannot be relied on, so the map is left alone and
    // only the entry is zeroed.
    if (const PitchDitch* used = used_ditch(entry); used != nullptr) {
        const int32_t t = used->tile;
        m.tile_flags[t] &= ~TILE_PITCH_DITCH;
        m.appearance_bits[t] &= static_cast<uint16_t>(~DITCH_APPEARANCE_BITS);
        restore_ground_height(m, t);
        g_tile_searcher.mark_tiles_dirty_around(4, used->x, used->y);
    }
    // Must come last: `used` points into this same entry.
    d = PitchDitch{};
}

void clear_pitch_ditches(WorldMap& map) {
    std::memset(map.pitch_ditches.entries, 0, sizeof(map.pitch_ditches.entries));
    // The full capacity makes the next scan cover the whole table, whatever entries are filled in;
    // a recount lowers it again.
    map.pitch_ditches.high_water = PITCH_DITCH_SLOTS;
}

// The entries themselves stay. pitch_ditch_tick finds them without their flag and removes them,
// which also restores the ground.
void unflag_pitch_ditches() {
    WorldMap& m = g_world_map;
    m.pitch_ditches.high_water = PITCH_DITCH_SLOTS;
    for (int32_t i = 1; i < PITCH_DITCH_SLOTS; ++i)
        if (const PitchDitch* d = used_ditch(i); d != nullptr) m.tile_flags[d->tile] &= ~TILE_PITCH_DITCH;
}

void pitch_ditch_tick() {
    WorldMap& m = g_world_map;
    // Removals do not lower the mark, so it is tightened on one phase in ten; a mark that is too
    // high only costs scanning time.
    if (g_lords_state.phase % 10 == 3) recount_pitch_ditches();
    const int32_t end = scan_end();
    for (int32_t i = 1; i < end; ++i) {
        PitchDitch& raw = m.pitch_ditches.entries[i];
        if (raw.player == 0) continue;
        PitchDitch* d = used_ditch(i);
        // Clearing the tile flag is enough to end a ditch: its entry goes on the next tick, as do
        // inconsistent entries.
        if (d == nullptr || (m.tile_flags[d->tile] & TILE_PITCH_DITCH) == 0 || d->stage == -1) {
            remove_pitch_ditch(i);
            continue;
        }
        switch (d->stage) {
            case 0:
                d->stage = 1;
                d->counter = 0;
                break;
            case 2:
                // The neighbours catch fire on the 20th burning tick, when this ditch itself goes
                // out.
                if (++d->counter >= BURN_TICKS) {
                    d->stage = 3;
                    d->counter = 0;
                    spread_from(*d);
                }
                break;
            case 3:
                if (++d->counter >= BURNT_TICKS) {
                    m.texture_kind[d->tile] |= TEXTURE_SCORCHED;
                    restore_ground_height(m, d->tile);
                    // The entry lives one more tick and is then removed by the test above the
                    // switch.
                    d->stage = -1;
                }
                break;
            default: break;  // 1: ready, waiting for a fire
        }
    }
}

// The step is taken in columns and rows and checked there. A bad starting tile gives 0 as well.
int32_t step_tiles(int32_t tile, int32_t dx, int32_t dy) {
    if (tile < 0 || tile >= MAP_TILES) return 0;
    const int32_t y = TILE_ROW[static_cast<size_t>(tile)];
    const int32_t x = tile_x(tile, y);
    if (!tile_exists(x + dx, y + dy)) return 0;
    return tile_at(x + dx, y + dy);
}

int32_t find_standing_tile_two_away(int32_t x0, int32_t y0, int32_t x, int32_t y) {
    const WorldMap& m = g_world_map;
    // Set before any test, so the pair holds (x, y) on every path that returns 0.
    standing_two_away_x = x, standing_two_away_y = y;
    if (!tile_exists(x0, y0) || !tile_exists(x, y)) return 0;
    const int32_t from = tile_at(x0, y0), target = tile_at(x, y);
    const int32_t region = m.region_id[from];
    // The height somebody would stand at: the ground plus the structure on it, if there is one.
    auto top = [&](int32_t t) {
        return m.height[t] + (m.building_id[t] != 0 ? structure_top_height(m.building_id[t]) : 0);
    };
    const int32_t h = top(target);
    static constexpr int32_t CANDIDATES[4][2] = {{0, 2}, {0, -2}, {2, 0}, {-2, 0}};
    int32_t best = 10000, found = 0;
    for (const auto& c : CANDIDATES) {
        const int32_t tx = x + c[0], ty = y + c[1];
        if (!tile_exists(tx, ty)) continue;
        const int32_t t = tile_at(tx, ty);
        const int32_t ht = top(t);
        // Heights must differ by less than 16: with h at 40, 25 to 55 pass, 24 and 56 fail.
        if (m.region_id[t] != region || ht <= h - 16 || ht >= h + 16) continue;
        const int32_t dist = std::max(std::abs(x0 - tx), std::abs(y0 - ty));
        // On equal distance the earlier candidate stays.
        if (dist < best) {
            best = dist;
            standing_two_away_x = tx, standing_two_away_y = ty;
            found = 1;
        }
    }
    return found;
}

// Cases not named keep 30: military mission 5, for example, or a custom game of another scenario
// type.
void reset_exclusion_radius() {
    int32_t r = 30;
    if (g_game_facts.game_mode == GAME_MODE_MILITARY) {
        if (g_game_facts.mission < 3) r = 0;
        else if (g_game_facts.mission == 3 || g_game_facts.mission == 4) r = 15;
        else if (g_game_facts.mission == 6) r = 37;
    } else if (g_game_facts.game_mode == GAME_MODE_ECONOMIC) {
        r = 7;
    } else if (g_game_facts.game_mode == GAME_MODE_CUSTOM && (scenario_type == 2 || scenario_type == 3)) {
        r = 7;
    }
    g_lords_state.game.exclusion_radius = r;
}

int32_t exclusion_growth_radius() {
    const int32_t countdown = g_lords_state.game.exclusion_counter;
    if (countdown < 0 || countdown >= EXCLUSION_GROWTH_TICKS) return -1;
    // Multiplying first keeps the fraction until the end: full radius 30 at countdown 30 gives 10
    // * 30 / 40 = 7. Countdown 0 gives the full radius.
    return ((EXCLUSION_GROWTH_TICKS - countdown) * g_lords_state.game.exclusion_radius) / EXCLUSION_GROWTH_TICKS;
}

void exclusion_radius_tick() {
    int32_t& countdown = g_lords_state.game.exclusion_counter;
    // 0 means the growth is finished.
    if (countdown == 0) return;
    // A countdown outside the growth (a bad file) restarts it.
    if (countdown < 0 || countdown > EXCLUSION_GROWTH_TICKS) countdown = EXCLUSION_GROWTH_TICKS;
    // The radius the growth applied on the tick before comes from the saved
    // countdown and radius: a load or a second game goes on from the same.
    const int32_t last = exclusion_growth_radius();
    // The old radius has to be read before this line and the reset below, since both change what
    // it is computed from.
    --countdown;
    reset_exclusion_radius();
    const int32_t r = exclusion_growth_radius();
    // The zone is cleared only when the whole-number radius moves. With a full radius of 30,
    // countdowns 36 and 35 both give 3, so the second one does nothing.
    if (r != last) g_tile_searcher.clear_exclusion_zone(r);
}

}  // namespace vk
