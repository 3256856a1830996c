/*
 * Keeps the map's plants and rocks in two fixed slot tables, where slot 0 means none, and runs the
 * plants tick by tick. plant_add fills a record, mark_new_plant_tile then puts it on the map, and
 * vegetation_tick carries it from new to live through wind, growth, its frame and fire, until a
 * doomed status leads to plant_remove. Spreading is held back by a count shared by all trees: a
 * maturing tree either tries to seed or dies, depending on how many plants the map holds. For
 * saved games the chunk validators check raw records, and vegetation_validate thins crowded trees
 * and drops rocks their tiles do not carry.
 */
#include "world/vegetation.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "platform/core/random_table.h"
#include "platform/host_interface.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/sprites/sprite_store.h"
#include "net/game_facts.h"
#include "world/editor_plants.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vk {

Vegetation g_vegetation;

namespace {
const PresentationBits PLANT_PRESENTATION_BITS[] = {{0, PLANT_SYNC_OFFSET, 0xFF}};
}  // namespace
const PresentationMask PLANT_PRESENTATION = {sizeof(Plant), PLANT_PRESENTATION_BITS, 1};

// ---------------------------------------------------------------------------
// Per-type and stage tables.

const int32_t PLANT_COLLECTIONS[PLANT_TYPE_TABLE] = {0,
                                                     COLLECTION_TREE_CHESTNUT,
                                                     COLLECTION_TREE_OAK,
                                                     COLLECTION_TREE_PINE,
                                                     COLLECTION_TREE_BIRCH,
                                                     71,
                                                     71,
                                                     71,
                                                     71,
                                                     71,
                                                     72,
                                                     72,
                                                     72,
                                                     72,
                                                     72,
                                                     COLLECTION_TREE_APPLE,
                                                     0,
                                                     0,
                                                     0,
                                                     0};

// Milliseconds between animation steps. A slow sway has 59 steps before its ending 0, so it takes
// at least 2.95 seconds at 50 and 5.9 seconds at 100.
const int32_t PLANT_ANIM_INTERVALS[PLANT_TYPE_TABLE] = {0,   50,  50,  100, 100, 100, 100, 100, 100, 100,
                                                        100, 100, 100, 100, 100, 100, 0,   0,   0,   0};

namespace {

// The stage tables are flat, seven entries to a type: type 3 at stage 2 is entry 3 * 7 + 2 = 23.
constexpr int32_t row(int32_t type) { return type * PLANT_STAGES; }

// Animation sequences, each ended by a 0.
constexpr int32_t SWAY_SLOW[60] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                   21, 22, 22, 23, 23, 24, 24, 24, 25, 25, 25, 25, 23, 23, 22, 22, 21, 20, 19, 18,
                                   17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  3,  2,  2,  1,  0};
// Starts at 1 and peaks at 25 like the slow sway, so both stay within the same 25 frames; only the
// pace differs.
constexpr int32_t SWAY_FAST[26] = {1,  3,  5,  7,  9,  11, 13, 15, 17, 19, 21, 23, 25,
                                   23, 21, 19, 17, 15, 13, 11, 9,  7,  5,  3,  1,  0};
constexpr int32_t FELL_LONG[17] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 0};
// Ends at 6 instead of 8 because the smallest large tree has fewer falling frames: 139 + 6 = 145,
// just before its lying frame 146.
constexpr int32_t FELL_SHORT[13] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 0};

struct Sequence {
    const int32_t* values;
    int32_t length;  // with the ending 0
    // A step outside the sequence reads as its end.
    int32_t at(int32_t i) const { return i >= 0 && i < length ? values[i] : 0; }
};
constexpr Sequence SLOW{SWAY_SLOW, 60};
constexpr Sequence FAST{SWAY_FAST, 26};
constexpr Sequence LONG_FALL{FELL_LONG, 17};
constexpr Sequence SHORT_FALL{FELL_SHORT, 13};

struct Offset {
    int32_t dx, dy;
};
// Straight seeds land 4 tiles away and diagonal ones 6 in both axes, beyond the 2 steps within
// which thin_crowded_trees removes a tree.
constexpr Offset SEED_OFFSETS[8] = {{-4, 0}, {4, 0}, {0, -4}, {0, 4}, {-6, -6}, {-6, 6}, {6, -6}, {6, 6}};

// Rock types 1..16: base frames (sizes 1x1, 2x2, 3x3, 4x4 by fours).
constexpr int32_t ROCK_BASE_FRAMES[16] = {529, 533, 537, 541, 465, 481, 497, 513,
                                          321, 357, 393, 429, 65,  129, 193, 257};

// The orchard type is not a tree here: growth, fire and thinning each handle it apart or leave it
// out.
bool is_tree(int32_t type) { return type >= 1 && type <= 4; }

// The eight directions N, NE, E, SE, S, SW, W, NW as tile steps.
constexpr int8_t DIRECTION_DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t DIRECTION_DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Reads 0 when there is no host, so the clock then stands still.
int32_t now_ms() {
    Host* h = host();
    return h != nullptr ? static_cast<int32_t>(h->millis()) : 0;
}

// Collections out of range, and 0 for types without pictures, give an anchor of 0 instead of
// reading outside the store.
int32_t collection_anchor_x(int32_t c) {
    return c >= 1 && c <= GM1_MAX_COLLECTION ? g_sprite_store.collections[c].anchor_x : 0;
}
int32_t collection_anchor_y(int32_t c) {
    return c >= 1 && c <= GM1_MAX_COLLECTION ? g_sprite_store.collections[c].anchor_y : 0;
}

// The view shows flat markers instead of trees.
bool flat_markers_shown() { return g_world_map.full_heights_shown == 0 || g_world_map.schematic_view != 0; }

// Diagonal steps count as one: from (0, 0) to (3, 5) the distance is 5.
int32_t chebyshev(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// Sway bookkeeping of a setter, then the sway value (standing) or the
// felling value (felled) at the current step.
int32_t sequence_value(Plant& p, const Sequence& fall) {
    if (p.fell_state == 0) {
        const Sequence& sway = p.fast_sway != 0 ? FAST : SLOW;
        // The pace is chosen only when a sway has run out, so a change of wind never makes the
        // plant jump in mid-sway. Both sequences start with 1, so the restart always yields a
        // valid frame.
        if (sway.at(p.anim_step) < 1) {
            p.anim_step = 0;
            p.fast_sway = p.sway_level == 2 ? 1 : 0;
        }
        return (p.fast_sway != 0 ? FAST : SLOW).at(p.anim_step);
    }
    // The length counts the ending 0, so the last real step is length - 2. In the long fall, step
    // 16 reads 0, is put back to 15 and yields 8 from then on.
    if (fall.at(p.anim_step) < 1) {
        // The last frame is held.
        p.anim_step = static_cast<int16_t>(std::clamp<int32_t>(p.anim_step - 1, 0, fall.length - 2));
    }
    return fall.at(p.anim_step);
}

// Computed afresh from the collection's anchor, never added to the plant's present one, so calling
// it on every tick does not make the picture drift.
void set_anchor_shift(Plant& p) {
    int32_t sx = 0, sy = 0;
    if (p.type == 1) sx = -29, sy = 6;
    if (p.type == 2) sx = -10, sy = 10;
    p.anchor_x = static_cast<int16_t>(collection_anchor_x(p.collection) + sx);
    p.anchor_y = static_cast<int16_t>(collection_anchor_y(p.collection) + sy);
}

// Turns stage, felling state, animation step and remaining wood into a frame. The sequence is
// advanced before the flat marker is considered, so a tree goes on swaying unseen and does not
// restart when the full view returns.
void large_tree_setter(Plant& p) {
    const Sequence& fall = p.stage == 0 ? SHORT_FALL : LONG_FALL;
    const int32_t v = sequence_value(p, fall);
    if (p.stage == 3 || p.stage == 4) set_anchor_shift(p);
    if (flat_markers_shown()) {
        if (p.type == 1 || p.type == 2) set_anchor_shift(p);
        p.frame = 148;
        return;
    }
    const int32_t w = p.wood_left;
    static constexpr int32_t STAND[5] = {75, 50, 25, 0, 0};
    static constexpr int32_t FALL[5] = {139, 129, 117, 100, 100};
    // The lying frame moves on as wood is taken. At stage 3 the fall ends on 100 + 8 = 108, a full
    // load of 9 shows 118 - 9 = 109, and an empty trunk shows 118.
    static constexpr int32_t LIE[5] = {146, 140, 130, 118, 118};
    // Stages 5 and 6 are past the tables: a dead tree has one still frame, whatever its felling
    // state.
    if (p.stage < 0 || p.stage > 4) {
        p.frame = 147;
        return;
    }
    const size_t s = static_cast<size_t>(p.stage);
    if (p.fell_state == 0) p.frame = STAND[s] + v;
    else if (p.fell_state == 1) p.frame = FALL[s] + v;
    else p.frame = p.stage == 0 ? 146 : LIE[s] - w;
}

// Two picture sets serve all living stages, one for stages 0 and 1 and one for 2 to 4. A young
// tree falls through 62 to 69 and then lies at 70 less its wood, which is 69 with 1 wood and 70
// with none.
void small_tree_setter(Plant& p) {
    const int32_t v = sequence_value(p, LONG_FALL);
    p.anchor_x = 76;
    if (flat_markers_shown()) {
        p.frame = 73;
        return;
    }
    const int32_t w = p.wood_left;
    if (p.stage < 0 || p.stage > 4) p.frame = 72;
    else if (p.stage <= 1) p.frame = p.fell_state == 0 ? 25 + v : p.fell_state == 1 ? 61 + v : 70 - w;
    else p.frame = p.fell_state == 0 ? v : p.fell_state == 1 ? 50 + v : 60 - w;
}

void shrub_setter(Plant& p) { p.frame = sequence_value(p, LONG_FALL); }

// This setter also drives the crop: each run adds one to growth and moves the stage on, so calling
// it more than once a tick ripens the orchard faster. plant_grow_step adds to the same counter on
// top of that.
void orchard_setter(Plant& p) {
    if (p.stage >= 0 && p.stage < 6) {
        ++p.growth;
        if (p.growth >= ORCHARD_STAGE_TICKS[p.stage]) {
            p.growth = 0;
            p.stage = p.stage == 5 ? 0 : p.stage + 1;
        }
        // The low three bits of the plant's fixed random number pick its colour, so neighbouring
        // trees differ but each keeps its choice. A plant with c = 1 has palette 4 while bare and
        // 6 otherwise.
        const int32_t c = p.random & 7;
        const bool bare = (p.stage == 0 && p.growth < 250) || p.stage == 5;
        if (bare) p.palette = c == 0 ? 2 : c == 1 ? 4 : c == 3 ? 5 : 7;
        else p.palette = c == 2 ? 0 : c == 4 ? 1 : c == 5 ? 3 : 6;
    } else {
        // Stage 6 is the burnt orchard. It leaves the cycle for good and is doomed once growth
        // passes 1200.
        p.palette = 0;
        ++p.growth;
        if (p.growth > 1200) p.status = PLANT_DOOMED;
    }
    const int32_t s = sequence_value(p, LONG_FALL);
    if (flat_markers_shown()) {
        p.frame = 0;
        return;
    }
    // Stages 2, 4 and 5 share one set of frames and are told apart by palette alone, if at all.
    // The burnt stage 6 falls to the default and uses the frames of stage 0.
    switch (p.stage) {
        case 1: p.frame = 25 + s; break;
        case 3: p.frame = 50 + s; break;
        case 2:
        case 4:
        case 5: p.frame = 75 + s; break;
        default: p.frame = s; break;
    }
}

using FrameSetter = void (*)(Plant&);
// Indexed by plant type. A type without a setter keeps the frame plant_add left, which is 0 from
// the cleared record.
constexpr FrameSetter PLANT_UPDATERS[PLANT_TYPE_TABLE] = {
    nullptr,        large_tree_setter, large_tree_setter, large_tree_setter, small_tree_setter,
    shrub_setter,   shrub_setter,      shrub_setter,      shrub_setter,      shrub_setter,
    shrub_setter,   nullptr,           nullptr,           nullptr,           nullptr,
    orchard_setter, nullptr,           nullptr,           nullptr,           nullptr};

// Answers 0 outside the table, so callers may ask for a type or stage that has no entry.
int32_t stage_value(const int32_t* table, int32_t type, int32_t stage) {
    if (type < 0 || type >= PLANT_TYPE_TABLE || stage < 0 || stage >= PLANT_STAGES) return 0;
    return table[row(type) + stage];
}

}  // namespace

// Rows of seven stages per type; rows not listed are 0.
const int32_t PLANT_WOOD[PLANT_TYPE_TABLE * PLANT_STAGES] = {
    0, 0, 0, 0, 0, 0, 0,  // 0
    1, 2, 4, 9, 9, 0, 0,  // 1 chestnut
    1, 2, 4, 9, 9, 0, 0,  // 2 oak
    1, 2, 4, 9, 9, 0, 0,  // 3 pine
    1, 1, 1, 2, 2, 0, 0,  // 4 birch
};
// Stages 3 and 4 hold equal values here and in the wood table, so a tree set back from 4 to 3
// after seeding needs no new values.
const int32_t PLANT_CHOPS[PLANT_TYPE_TABLE * PLANT_STAGES] = {
    0, 0, 0, 0, 0, 0, 0,  // 0
    2, 3, 4, 5, 5, 0, 0,  // 1
    2, 3, 4, 5, 5, 0, 0,  // 2
    1, 1, 2, 3, 3, 0, 0,  // 3
    1, 1, 1, 2, 2, 0, 0,  // 4
};
// For trees these are running totals, since growth is not reset between stages: a chestnut enters
// stage 1 at 24 and stage 2 at 48. The orchard row holds durations instead, because its growth
// returns to 0 at each stage.
const int32_t PLANT_GROWTH[PLANT_TYPE_TABLE * PLANT_STAGES] = {
    0, 0,   0,   0,   0,    0,   0,    // 0
    0, 24,  48,  72,  96,   120, 160,  // 1
    0, 24,  48,  72,  96,   120, 160,  // 2
    0, 20,  40,  60,  80,   100, 140,  // 3
    0, 16,  32,  48,  64,   80,  120,  // 4
    0, 24,  48,  72,  96,   120, 160,  // 5
    0, 24,  48,  72,  96,   120, 160,  // 6
    0, 24,  48,  72,  96,   120, 160,  // 7
    0, 24,  48,  72,  96,   120, 160,  // 8
    0, 24,  48,  72,  96,   120, 160,  // 9
    0, 0,   0,   0,   0,    0,   0,    // 10
    0, 0,   0,   0,   0,    0,   0,    // 11
    0, 0,   0,   0,   0,    0,   0,    // 12
    0, 0,   0,   0,   0,    0,   0,    // 13
    0, 0,   0,   0,   0,    0,   0,    // 14
    0, 500, 300, 200, 1000, 40,  40,   // 15 orchard: durations of stages 0..5 from stage 1 on
};
// One full round is 2080 ticks when counted by the setter alone.
const int32_t ORCHARD_STAGE_TICKS[6] = {500, 300, 200, 1000, 40, 40};
// Wind level for each wind_step: 0 is calm and stops the sway, 1 is slow, 2 brings the fast sway.
const int32_t PLANT_SWAY[40] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2,
                                1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1, 0, 0, 0};
// Pairs of a highest plant count and the limit for it. The last row matches any count, so a lookup
// cannot run off the end.
const int32_t SPREAD_LIMITS[13][2] = {{10, 20},  {100, 15}, {200, 10}, {300, 9},  {400, 8},  {600, 7},      {800, 6},
                                      {1000, 5}, {1200, 4}, {1400, 3}, {1600, 2}, {1800, 1}, {INT32_MAX, 0}};

// ---------------------------------------------------------------------------
// Pure answers.

int32_t plant_kind_of_build_code(int32_t code) {
    // Codes 40 to 43 give the trees 1 to 4, and 130 to 139 give types 5 to 14; 0 means the code
    // plants nothing.
    if (code >= 40 && code <= 43) return code - 39;
    if (code >= 130 && code <= 139) return code - 125;
    return 0;
}

int32_t plant_size(int32_t type, int32_t stage) {
    // This comes before the type tests, so a seedling of any type covers one tile.
    if (stage <= 1) return 1;
    if (type == 1 || type == 2) return 3;
    if (type == 3 || type == 4 || type == PLANT_TYPE_ORCHARD) return 2;
    if (type >= 5 && type <= 9) return 1;
    return 0;
}

// Takes the rock type less one: type 6 asks for index 5 and gets 481.
int32_t rock_base_frame(int32_t k) { return k >= 0 && k < 16 ? ROCK_BASE_FRAMES[k] : 0; }

int32_t plant_shade_height_of(const Plant& p) {
    switch (p.type) {
        case 1:
        case 2: return p.stage <= 1 ? 3 : p.stage == 2 ? 5 : 7;
        case 3: return p.stage <= 1 ? 3 : 5;
        case 4: return p.stage <= 1 ? 2 : 3;
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14: return 1;
        default: return 0;
    }
}

int32_t plant_shade_height(int32_t slot) {
    const Plant* p = g_vegetation.plant(slot);
    return p != nullptr ? plant_shade_height_of(*p) : 0;
}

// ---------------------------------------------------------------------------
// The object.

Vegetation::Vegetation() {
    // The records must be cleared first, because the counters are rebuilt by counting the plants
    // in them.
    vegetation_clear();
    vegetation_clear_counters();
    burning_trees = 0;
    current_plant = current_rock = plant_clock = 0;
    ripe_access_x = ripe_access_y = 0;
    gust_fast = gust_slow = 0;
}

Plant* Vegetation::plant(int32_t slot) {
    if (slot < 1 || slot >= PLANT_SLOTS || plants[slot].status == PLANT_FREE) return nullptr;
    return &plants[slot];
}

const Plant* Vegetation::plant(int32_t slot) const {
    if (slot < 1 || slot >= PLANT_SLOTS || plants[slot].status == PLANT_FREE) return nullptr;
    return &plants[slot];
}

Rock* Vegetation::rock(int32_t slot) {
    if (slot < 1 || slot >= ROCK_SLOTS || rocks[slot].status == 0) return nullptr;
    return &rocks[slot];
}

void Vegetation::vegetation_clear() {
    organism_count = new_organisms = seed_attempts = 0;
    std::memset(static_cast<void*>(plants), 0, sizeof plants);
    std::memset(static_cast<void*>(rocks), 0, sizeof rocks);
    // Starts at the full table so that the next tick misses no slot, for instance after records
    // were loaded over the cleared ones; the tick lowers it later.
    high_water = PLANT_SLOTS;
}

void Vegetation::vegetation_clear_counters() {
    wind_level = wind_step = wind_front = wind_divider = wind_reserved = 0;
    // The seeding count starts afresh with every new map and every load, and
    // the spread limit follows the plants the map holds, so no machine
    // carries either from a game before.
    lightning_count = 0;
    organism_count = 0;
    // Counted from the records because the limit below depends on it: with no plants the limit
    // becomes 20.
    for (int32_t i = 1; i < PLANT_SLOTS; ++i)
        if (plants[i].status != PLANT_FREE) ++organism_count;
    vegetation_spread_limit();
}

// Sets what is left and what is full to the same value, which undoes any chopping. plant_grow_step
// relies on the two being equal to tell an untouched tree.
void Vegetation::plant_set_stage_values(int32_t slot, int32_t stage) {
    Plant& p = plants[slot];
    p.wood_left = p.wood_full = static_cast<int16_t>(stage_value(PLANT_WOOD, p.type, stage));
    p.chops_left = p.chops_full = static_cast<int16_t>(stage_value(PLANT_CHOPS, p.type, stage));
}

void Vegetation::run_frame_setter(int32_t slot) {
    Plant& p = plants[slot];
    current_plant = slot;
    if (p.type < 0 || p.type >= PLANT_TYPE_TABLE) return;
    const FrameSetter f = PLANT_UPDATERS[p.type];
    if (f != nullptr) f(p);
}

// Fills the first free slot and returns it, or 0 for a bad tile, type or stage or a full table. It
// does not touch the map; the caller has to follow with mark_new_plant_tile or its own marking.
int32_t Vegetation::plant_add(int32_t x, int32_t y, int32_t type, int32_t size, int32_t palette, int32_t extra,
                              int32_t stage) {
    const int32_t t = tile_at(x, y);
    if (t < 0 || type < 1 || type > PLANT_TYPE_ORCHARD || stage < 0 || stage >= PLANT_STAGES) return 0;
    int32_t slot = 1;
    while (slot < PLANT_SLOTS && plants[slot].status != PLANT_FREE) ++slot;
    if (slot >= PLANT_SLOTS) return 0;
    // Without this the tick would not reach the new plant until the mark is next recomputed.
    if (slot >= high_water) high_water = slot + 1;

    Plant& p = plants[slot];
    std::memset(static_cast<void*>(&p), 0, sizeof p);
    const int32_t tile_random = g_world_map.tile_random[t];
    // The serial tells a new plant from an earlier one that used the same slot.
    p.serial = serial_counter++;
    p.status = PLANT_NEW;
    p.type = static_cast<int16_t>(type);
    p.size = static_cast<int16_t>(size);
    p.extra = static_cast<int16_t>(extra);
    p.tile_x = static_cast<int16_t>(x);
    p.tile_y = static_cast<int16_t>(y);
    p.tile = t;
    // Eight fine units make a tile, and 3 lies near its middle: tile 10 gives 83.
    p.fine_x = static_cast<int16_t>(x * 8 + 3);
    p.fine_y = static_cast<int16_t>(y * 8 + 3);
    p.random = tile_random & 2047;
    p.palette = palette;
    p.collection = static_cast<int16_t>(PLANT_COLLECTIONS[type]);
    p.anim_interval = PLANT_ANIM_INTERVALS[type];
    p.anchor_x = static_cast<int16_t>(collection_anchor_x(p.collection));
    p.anchor_y = static_cast<int16_t>(collection_anchor_y(p.collection));
    // Starts plants at different steps, 0 to 31, so that a wood does not sway in unison.
    p.anim_step = static_cast<int16_t>(tile_random & 0xFF & 31);
    p.sway_level = 1;
    p.stage = stage;
    p.growth = stage_value(PLANT_GROWTH, type, stage);
    plant_set_stage_values(slot, stage);

    // The palette follows the tile's random number or the slot, and for types 1 to 10 replaces the
    // one passed in. For a chestnut, v = 7 gives 7, 12 gives 1 and 15 gives 4.
    const int32_t v = tile_random & 15;
    switch (type) {
        case 1:
        case 4: p.palette = v <= 8 ? v : v <= 10 ? 0 : v <= 12 ? 1 : v <= 14 ? 6 : 4; break;
        case 2: p.palette = std::min(v, 8); break;
        case 3: p.palette = slot % 9; break;
        case 5: p.palette = 0; break;
        case 6: p.palette = 3; break;
        case 7: p.palette = 4; break;
        case 8: p.palette = 7; break;
        case 9: p.palette = 8; break;
        case 10: p.palette = slot % 9; break;
        default: break;
    }
    // Shrubs have no growth of their own, so they are put at a grown stage whatever the caller
    // asked for.
    if (type >= 5 && type <= 10) p.stage = 4;
    // Gives the plant a proper frame before its first tick. For an orchard this run also counts
    // one tick of growth.
    run_frame_setter(slot);
    return slot;
}

// Second half of planting: the flag and id go onto the tile before its surroundings are refreshed.
// The regions are only marked stale here, so many plantings can share one rebuild.
void Vegetation::mark_new_plant_tile(int32_t slot) {
    const Plant& p = plants[slot];
    WorldMap& m = g_world_map;
    m.tile_flags[p.tile] |= TILE_PLANT;
    m.plant_id[p.tile] = static_cast<int16_t>(slot);
    mark_plant_area(slot, 0);
    g_tile_searcher.refresh_tile(p.tile_y, p.tile);
    g_tile_searcher.regions_stale = 1;
}

void Vegetation::plant_remove(int32_t slot) {
    if (slot < 1 || slot >= PLANT_SLOTS) return;
    const Plant& p = plants[slot];
    // The map is touched only when the record's position and tile agree, so an empty or damaged
    // record cannot clear tiles that belong to something else.
    if (tile_at(p.tile_x, p.tile_y) == p.tile && p.tile >= 0) {
        remove_plant_footprint(slot);
        g_tile_searcher.refresh_tile(p.tile_y, p.tile);
        g_tile_searcher.regions_stale = 1;
        mark_plant_area(slot, 1);
    }
    // Has to come last, since the footprint and area calls above look the plant up by its slot.
    // Zeroing also makes the slot free.
    std::memset(static_cast<void*>(&plants[slot]), 0, sizeof(Plant));
}

// Like plant_add it only fills the record and leaves the tiles to the caller. It returns 0 when
// the tile or type is bad or no slot is free.
int32_t Vegetation::rock_add(int32_t x, int32_t y, int32_t type, int32_t size, int32_t direction) {
    const int32_t t = tile_at(x, y);
    if (t < 0 || type < 1 || type > ROCK_TYPE_LAST) return 0;
    int32_t slot = 1;
    while (slot < ROCK_SLOTS && rocks[slot].status != 0) ++slot;
    if (slot >= ROCK_SLOTS) return 0;
    Rock& r = rocks[slot];
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.serial = serial_counter++;
    r.status = 1;
    r.type = static_cast<int16_t>(type);
    r.size = static_cast<int16_t>(size);
    r.direction = static_cast<int16_t>(direction);
    r.tile_x = static_cast<int16_t>(x);
    r.tile_y = static_cast<int16_t>(y);
    r.tile = t;
    r.collection = ROCK_COLLECTION;
    current_rock = slot;
    r.frame = rock_base_frame(type - 1);
    return slot;
}

void Vegetation::rock_remove(int32_t slot) {
    if (slot < 1 || slot >= ROCK_SLOTS) return;
    remove_rock_footprint(slot);
    // Every cell the rock blocked is walkable again: its step masks and its
    // neighbours' are recomputed, and the regions follow.
    const Rock& r = rocks[slot];
    // The size may come from a damaged record, so it is held to the 4 x 4 of the largest rocks.
    const int32_t n = std::clamp<int32_t>(r.size, 0, 4);
    for (int32_t dy = 0; dy < n; ++dy)
        for (int32_t dx = 0; dx < n; ++dx) {
            const int32_t t = tile_at(r.tile_x + dx, r.tile_y + dy);
            if (t >= 0) g_tile_searcher.refresh_tile(r.tile_y + dy, t);
        }
    g_tile_searcher.regions_stale = 1;
    // The loop above still reads position and size through the record, so it is cleared only now.
    std::memset(static_cast<void*>(&rocks[slot]), 0, sizeof(Rock));
}

// ---------------------------------------------------------------------------
// The tick.

void Vegetation::vegetation_tick() {
    // Last tick's number of burning trees, raised below with each spread. burning_trees itself
    // starts again from 0 and is recounted by this pass.
    int32_t fire_budget = burning_trees;
    burning_trees = 0;
    plant_clock = now_ms();

    const int32_t phase = g_lords_state.phase;
    // Every tenth tick the scan is cut back to the last used slot. Between these, plant_add can
    // only raise the mark.
    if (phase % 10 == 8) {
        int32_t top = 0;
        for (int32_t i = 1; i < PLANT_SLOTS; ++i)
            if (plants[i].status != PLANT_FREE) top = i;
        high_water = top == 0 ? 0 : top + 1;
    }
    // Growth runs on one tick in eight, and then only for plants whose low six random bits equal
    // r, about one in 64. If r is evenly spread, a plant grows one step in about 512 ticks.
    const bool growth_tick = phase % 8 == 4;
    const int32_t r = g_random_table.value_a & 0xFF & 63;

    new_organisms = 0;
    organism_count = 0;
    const int32_t end = std::min(high_water, PLANT_SLOTS);
    for (int32_t i = 1; i < end; ++i) {
        Plant& p = plants[i];
        if (p.status == PLANT_FREE) continue;
        ++organism_count;
        // A new plant sits out the rest of this tick and neither grows nor burns before the next
        // one.
        if (p.status == PLANT_NEW) {
            p.status = PLANT_LIVE;
            continue;
        }
        if (p.status == PLANT_DOOMED) {
            plant_remove(i);
            continue;
        }
        if (p.status != PLANT_LIVE) continue;
        // The front falls from 32 to 0, so a change of wind sweeps each band of 32 rows upwards.
        // Row 45 is row 13 of its band and takes the new level once the front is down to 13.
        if ((p.tile_y & 31) >= wind_front) p.sway_level = static_cast<int16_t>(wind_level);
        if (plant_clock - p.anim_time >= p.anim_interval) {
            p.anim_time = plant_clock;
            // In a calm the step stays where it is, so the plant rests in mid-sway, not at its
            // first frame.
            if (p.sway_level != 0) ++p.anim_step;
        }
        if (p.birds_wait > 0) --p.birds_wait;
        if (growth_tick) plant_grow_step(i, r);
        run_frame_setter(i);
        if (p.burning != 0) {
            // Burning orchards do not count towards the limit of 20.
            if (p.type != PLANT_TYPE_ORCHARD) ++burning_trees;
            // Burning starts at 20 and stops at 1, never 0, which marks a plant that has burnt and
            // cannot be lit again. On reaching 1 it passes the fire on, once.
            if (p.burning > 1) {
                --p.burning;
                if (p.burning == 1) {
                    const int32_t j = plant_nearest_mature_tree(i);
                    // The limit holds for trees only; an orchard may catch fire beyond it.
                    // plant_destroy_on_tile can still refuse, and only a real spread uses up the
                    // budget.
                    if (j != 0 && (fire_budget < 20 || plants[j].type == PLANT_TYPE_ORCHARD) &&
                        plant_destroy_on_tile(plants[j].tile) == 1)
                        ++fire_budget;
                }
            }
        }
    }
}

// One growth step for a tree or orchard, which may carry it to its next stage, make it seed or let
// it die. In a network game a frozen clock or an open warning does not hold growth back.
void Vegetation::plant_grow_step(int32_t slot, int32_t phase) {
    if (g_net_session.networked == 0 && (time_frozen != 0 || g_game_facts.warning_shown != 0)) return;
    Plant& p = plants[slot];
    if ((p.random & 63) != phase) return;
    if (!is_tree(p.type) && p.type != PLANT_TYPE_ORCHARD) return;
    // A tree that is felled or already chopped at stops growing, or reaching a new stage would
    // restore its chops and wood.
    if (p.fell_state != 0 || p.chops_left < p.chops_full) return;
    if (g_game_facts.editor_view_shown != 0) return;
    if (p.stage < 0 || p.stage >= PLANT_STAGES - 1) return;  // no stage follows

    ++p.growth;
    if (p.growth < stage_value(PLANT_GROWTH, p.type, p.stage + 1)) return;
    if (p.type == PLANT_TYPE_ORCHARD) {
        // An orchard tree is its farm's crop: the step that ends its stage
        // carries it round the orchard cycle as its setter does (5 wraps to
        // 0); it neither seeds nor dies of age.
        p.growth = 0;
        p.stage = p.stage == 5 ? 0 : p.stage + 1;
        return;
    }
    ++p.stage;
    plant_set_stage_values(slot, p.stage);
    // Past stage 5 the dead tree goes. A chestnut set to stage 5 has growth 120 and needs 160, so
    // it stands for 40 more growth steps.
    if (p.stage > 5) {
        p.status = PLANT_DOOMED;
        return;
    }
    if (p.stage != 4 && p.stage != 5) return;
    ++lightning_count;
    // The count is shared by all trees, so one death falls due after a set number of maturings.
    // With a limit of 10 the eleventh tree dies and the count restarts; with a limit of 0 each
    // maturing tree dies.
    if (lightning_count > spread_limit) {
        lightning_count = 0;
        p.stage = 5;
        p.growth = stage_value(PLANT_GROWTH, p.type, 5);
        return;
    }
    // The tree goes back to stage 3 and matures again and again until the count picks it. A
    // chestnut drops from 96 to 72 and so makes its next attempt after 24 growth steps.
    p.growth = stage_value(PLANT_GROWTH, p.type, 3);
    p.stage = 3;
    ++seed_attempts;
    if (plant_find_seed_tile(slot, p.tile_x, p.tile_y) == 0) return;
    const TileSearcher& s = g_tile_searcher;
    // The tile comes from result_a, which the successful search has just filled; it must be read
    // before another search overwrites it.
    const int32_t child = plant_add(s.result_a[0], s.result_a[1], p.type, plant_size(p.type, 0), 0, 0, 0);
    if (child == 0) return;
    mark_new_plant_tile(child);
    ++new_organisms;
}

// Tries the eight offsets in turn from a random one and leaves the first fitting tile in result_a
// as x, y and tile. It returns 0, with result_a zeroed, when none fits.
int32_t Vegetation::plant_find_seed_tile(int32_t slot, int32_t x, int32_t y) {
    const WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    int32_t d = g_random_table.value_a & 0xFF & 7;
    // Odd slots keep one tile more distance than even ones, so woods do not fill up evenly.
    const int32_t radius = slot % 2 == 0 ? 3 : 4;
    s.result_a[0] = s.result_a[1] = s.result_a[2] = 0;
    const int32_t parent = tile_at(x, y);
    if (parent < 0) return 0;
    const int32_t h = m.height[parent];
    for (int32_t k = 0; k < 8; ++k, d = (d + 1) & 7) {
        const int32_t cx = x + SEED_OFFSETS[d].dx, cy = y + SEED_OFFSETS[d].dy;
        if (cx < 0 || cx > 399 || cy < 0 || cy > 399 || !tile_exists(cx, cy)) continue;
        const int32_t c = tile_at(cx, cy);
        if (c < 0 || m.plant_id[c] != 0 || (m.tile_flags[c] & SEED_BLOCK_MASK) != 0) continue;
        if (m.unit_list_head[c] != 0 || m.building_id[c] != 0) continue;
        // Keeps seeds from jumping up or down a cliff: from height 100, a tile at 164 is accepted
        // and one at 165 is not.
        if (std::abs(m.height[c] - h) > 64) continue;
        if (g_tile_searcher.no_tree_near_seed_tile(radius, cx, cy) != 1) continue;
        // The seeding's own test stops at stone, water and the like; the
        // check after a load walks over them, and must find no tree either.
        if (tree_too_close(cx, cy)) continue;
        s.result_a[0] = cx, s.result_a[1] = cy, s.result_a[2] = c;
        return 1;
    }
    return 0;
}

void Vegetation::vegetation_spread_limit() {
    // Takes the first row whose bound is not exceeded: 100 plants give 15, 101 give 10.
    for (const auto& e : SPREAD_LIMITS)
        if (organism_count <= e[0]) {
            spread_limit = e[1];
            return;
        }
}

// Sets a tree or orchard alight, or dooms a shrub at once. It returns 1 only if something
// happened, so callers can count real hits.
int32_t Vegetation::plant_destroy_on_tile(int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return 0;
    const int32_t id = g_world_map.plant_id[tile];
    // Rocks share the plant_id layer with ids from ROCK_ID_BASE upwards, and they do not burn.
    if (id <= 0 || id >= ROCK_ID_BASE) return 0;
    Plant* p = plant(id);
    if (p == nullptr || p->burning != 0) return 0;
    if (is_tree(p->type)) {
        // Young trees do not catch fire, and neither does any tree once 20 are counted as burning.
        // During a tick that count covers only the plants already visited.
        if (burning_trees >= 20 || p->stage < 3) return 0;
        p->stage = 5;
        p->growth = stage_value(PLANT_GROWTH, p->type, 5);
        p->burning = 20;
        g_tile_searcher.set_fire_around(tile, 3);
        return 1;
    }
    if (p->type >= 5 && p->type <= 14) {
        p->status = PLANT_DOOMED;
        return 1;
    }
    if (p->type == PLANT_TYPE_ORCHARD) {
        // Growth restarts because stage 6 uses it to measure how long the burnt orchard remains.
        p->growth = 0;
        p->stage = 6;
        p->burning = 20;
        g_tile_searcher.set_fire_around(tile, 3);
        return 1;
    }
    return 0;
}

int32_t Vegetation::plant_nearest_mature_tree(int32_t slot) const {
    if (slot < 1 || slot >= PLANT_SLOTS) return 0;
    const Plant& from = plants[slot];
    // Starting at 7 with a strict comparison limits the search to 6 tiles. Among equally near
    // plants the lowest slot wins.
    int32_t best = 0, best_distance = 7;
    const int32_t end = std::min(high_water, PLANT_SLOTS);
    for (int32_t i = 1; i < end; ++i) {
        const Plant& p = plants[i];
        if (i == slot || p.status != PLANT_LIVE || p.burning != 0) continue;
        // An orchard can catch fire at any stage of its cycle, but not once it is burnt.
        const bool orchard = p.type == PLANT_TYPE_ORCHARD && p.stage < 6;
        const bool mature = is_tree(p.type) && p.stage == 3;
        if (!orchard && !mature) continue;
        const int32_t d = chebyshev(p.tile_x, p.tile_y, from.tile_x, from.tile_y);
        if (d < best_distance) best = i, best_distance = d;
    }
    return best;
}

void Vegetation::trees_die_event() {
    for (int32_t i = 1; i < PLANT_SLOTS; ++i) {
        Plant& p = plants[i];
        if (p.status == PLANT_FREE || !is_tree(p.type) || p.stage < 2 || p.stage > 4) continue;
        // About one tree in five is spared. Mixing in each plant's own number makes the choice
        // differ from tree to tree with one shared random value.
        if ((p.random ^ g_random_table.value_a) % 5 == 0) continue;
        // Growth is left alone, so these trees stand longer than burnt ones: a chestnut with
        // growth 80 needs 80 more steps to reach 160, not 40.
        p.stage = 5;
    }
}

void Vegetation::vegetation_wind_cycle() {
    // Works on every second call. With 33 moves of the front to a round, a wind level lasts 66
    // calls.
    if (++wind_divider <= 1) return;
    wind_divider = 0;
    // The gust marks are raised only when a new round begins and are dropped at the next move of
    // the front.
    gust_fast = gust_slow = 0;
    if (--wind_front >= 0) return;
    wind_front = 32;
    // Keeps the index within the 40 entries of PLANT_SWAY, whatever value was loaded.
    if (wind_step < 0 || wind_step > 39) wind_step = 0;
    wind_level = PLANT_SWAY[wind_step];
    gust_fast = wind_level == 2 ? 1 : 0;
    gust_slow = wind_level == 1 ? 1 : 0;
    wind_step = wind_step == 39 ? 0 : wind_step + 1;
}

// Breadth-first walk from a tile that answers whether a tree lies within the given number of
// steps, going round blocked tiles. A limit above 3 is refused because the box would not hold it.
bool Vegetation::tree_reached_within(int32_t limit, int32_t x, int32_t y) const {
    if (limit < 0 || limit > 3 || !tile_exists(x, y)) return false;
    const WorldMap& m = g_world_map;
    const int32_t start = tile_at(x, y);
    // The walk looks at most `limit` (3) steps from the start: a box of 7 x 7.
    constexpr int32_t SIDE = 7, MID = 3;
    bool seen[SIDE][SIDE] = {};
    struct Step {
        int32_t x, y, dist;
    };
    // One place for each cell of the box is enough, since a cell is marked before it is queued and
    // so enters only once.
    Step queue[SIDE * SIDE];
    int32_t head = 0, tail = 0;
    queue[tail++] = {x, y, 0};
    seen[MID][MID] = true;
    while (head < tail) {
        const Step at = queue[head++];
        // Tiles leave the queue in order of distance, so the first one at the limit ends the walk.
        // With a limit of 2, tiles at 0 and 1 look at their neighbours, which still finds a tree
        // exactly 2 steps away.
        if (at.dist >= limit) return false;
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t nx = at.x + DIRECTION_DX[d], ny = at.y + DIRECTION_DY[d];
            const int32_t n = tile_at(nx, ny);
            // The start is skipped because it usually holds the very tree that is being tested.
            if (n < 0 || n == start) continue;
            const int32_t id = m.plant_id[n];
            // Tested before the tile is ruled out as blocked, since a tree is itself an obstacle
            // and would otherwise never be found.
            if (id > 0 && id < PLANT_SLOTS && plants[id].status != PLANT_FREE && is_tree(plants[id].type)) return true;
            const int32_t bx = nx - x + MID, by = ny - y + MID;
            if (bx < 0 || by < 0 || bx >= SIDE || by >= SIDE || seen[by][bx]) continue;
            seen[by][bx] = true;
            // Other plants, rocks and the map's border are marked as seen but not walked through.
            if (id != 0 || (m.tile_flags[n] & TILE_BORDER_MASK) != 0) continue;
            queue[tail++] = {nx, ny, at.dist + 1};
        }
    }
    return false;
}

void Vegetation::thin_crowded_trees() {
    // Of two trees within 2 flood steps the lower slot goes; a tree the
    // walk cannot leave (ringed by shrubs or rocks) has no tree near and
    // stays.
    for (int32_t i = 1; i < PLANT_SLOTS; ++i) {
        const Plant& p = plants[i];
        if (p.status == PLANT_FREE || !is_tree(p.type)) continue;
        // A removal counts at once for the trees that follow. With trees in slots 5 and 9 side by
        // side, 5 goes, and when 9 is tested slot 5 is free, so 9 stays.
        if (tree_reached_within(2, p.tile_x, p.tile_y)) plant_remove(i);
    }
}

void Vegetation::drop_orphan_rocks() {
    const WorldMap& m = g_world_map;
    for (int32_t i = 1; i < ROCK_SLOTS; ++i) {
        const Rock& r = rocks[i];
        if (r.status == 0) continue;
        const bool tile_ok = r.tile >= 0 && r.tile < MAP_TILES;
        // A rock belongs on the map only if its tile carries its own id, ROCK_ID_BASE plus the
        // slot, and the blocking flag. A tile taken over by anything else fails the first test.
        if (tile_ok && m.plant_id[r.tile] == ROCK_ID_BASE + i && (m.tile_flags[r.tile] & TILE_ROUGH_BLOCKING) != 0)
            continue;
        rock_remove(i);
    }
}

void Vegetation::vegetation_validate() {
    thin_crowded_trees();
    drop_orphan_rocks();
}

// Loaded animation times come from the clock of another run. If they lay ahead of the present
// clock, the plants would stand still until it caught up.
void Vegetation::vegetation_reset_timers() {
    const int32_t now = now_ms();
    for (Plant& p : plants)
        if (p.status == PLANT_NEW || p.status == PLANT_LIVE) p.anim_time = now;
}

// ---------------------------------------------------------------------------
// The calls of the world, the load and the game tick.

void vegetation_clear() { g_vegetation.vegetation_clear(); }
void vegetation_clear_counters() { g_vegetation.vegetation_clear_counters(); }
void vegetation_validate(int32_t, int32_t) { g_vegetation.vegetation_validate(); }
void vegetation_reset_timers() { g_vegetation.vegetation_reset_timers(); }
void vegetation_wind_cycle() { g_vegetation.vegetation_wind_cycle(); }
void vegetation_tick() { g_vegetation.vegetation_tick(); }
void vegetation_spread_limit() { g_vegetation.vegetation_spread_limit(); }
void trees_die_event() { g_vegetation.trees_die_event(); }
int32_t plant_destroy_on_tile(int32_t tile) { return g_vegetation.plant_destroy_on_tile(tile); }

// ---------------------------------------------------------------------------
// Saved records.

bool plant_record_is_valid(const Plant& p) {
    if (p.status == PLANT_FREE) return true;  // never read until plant_add fills it
    if (p.status < PLANT_NEW || p.status > PLANT_DOOMED) return false;
    if (p.type < 1 || p.type > PLANT_TYPE_ORCHARD) return false;
    if (p.stage < 0 || p.stage >= PLANT_STAGES) return false;
    if (p.fell_state < 0 || p.fell_state > 2) return false;
    if (p.size < 0 || p.size > 4) return false;
    // Position and tile must agree, because the tile is used directly as an index into the map
    // layers and plant_remove skips the map when they differ.
    if (p.tile < 0 || tile_at(p.tile_x, p.tile_y) != p.tile) return false;
    if (p.palette < 0 || p.palette >= GM1_PALETTE_COUNT) return false;
    if (p.collection < 0 || p.collection > GM1_MAX_COLLECTION) return false;
    if (p.farm < 0 || p.farm >= STRUCTURE_SLOTS) return false;
    if (p.burning < 0 || p.burning > 20) return false;
    return true;
}

bool rock_record_is_valid(const Rock& r) {
    if (r.status == 0) return true;
    if (r.status != 1 || r.type < 1 || r.type > ROCK_TYPE_LAST) return false;
    // Size and frame follow from the type, so they are recomputed and compared: type 6 must have
    // size 5 / 4 + 1 = 2 and frame 481.
    if (r.size != (r.type - 1) / 4 + 1 || r.frame != rock_base_frame(r.type - 1)) return false;
    // The direction is only ever taken modulo 8.
    if (r.collection != ROCK_COLLECTION) return false;
    if (r.tile < 0 || tile_at(r.tile_x, r.tile_y) != r.tile) return false;
    // Every cell of the footprint is a tile of the map.
    return tile_at(r.tile_x + r.size - 1, r.tile_y + r.size - 1) >= 0 &&
           tile_at(r.tile_x + r.size - 1, r.tile_y) >= 0 && tile_at(r.tile_x, r.tile_y + r.size - 1) >= 0;
}

namespace {

// Checks a saved table record by record. Each one is copied out first, since the raw bytes need
// not be aligned for T, and a single bad record rejects the whole chunk.
template <typename T, int32_t N, bool (*Valid)(const T&)>
bool records_valid(const uint8_t* data, uint32_t size) {
    if (data == nullptr || size != sizeof(T) * N) return false;
    T zero{};
    T rec;
    std::memcpy(&rec, data, sizeof rec);
    if (std::memcmp(&rec, &zero, sizeof rec) != 0) return false;  // record 0 stays zero
    for (int32_t i = 1; i < N; ++i) {
        std::memcpy(&rec, data + static_cast<size_t>(i) * sizeof(T), sizeof rec);
        if (!Valid(rec)) return false;
    }
    return true;
}

int32_t i32_at(const uint8_t* data, uint32_t i) {
    int32_t v;
    std::memcpy(&v, data + 4 * i, 4);
    return v;
}

}  // namespace

bool validate_plant_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return records_valid<Plant, PLANT_SLOTS, plant_record_is_valid>(data, size);
}

bool validate_rock_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return records_valid<Rock, ROCK_SLOTS, rock_record_is_valid>(data, size);
}

// The chunk is the run of seven 32-bit wind fields. The bounds match what the wind cycle produces:
// levels 0 to 2 from PLANT_SWAY and a step that can index its 40 entries.
bool validate_wind_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (data == nullptr || size != 28) return false;
    const int32_t level = i32_at(data, 0), step = i32_at(data, 1), front = i32_at(data, 2), divider = i32_at(data, 3);
    return level >= 0 && level <= 2 && step >= 0 && step <= 39 && front >= -1 && front <= 32 && divider >= 0 &&
           divider <= 2;
}

void set_vegetation_chunk_checks(SaveChunkTable& t) {
    t.set_validator(1014, validate_plant_chunk);
    t.set_validator(1038, validate_rock_chunk);
    t.set_validator(1017, validate_wind_chunk);
}

// Pins the saved layout: the last field starts 24 bytes after the first and, with its own 4 bytes,
// makes the 28 that the wind check demands.
static_assert(offsetof(Vegetation, gust_slow) - offsetof(Vegetation, wind_level) == 24);

// Answers 0, which is no plant type, for a free slot or one out of range.
int32_t plant_type_of(int32_t plant) {
    const Plant* p = g_vegetation.plant(plant);
    return p != nullptr ? p->type : 0;
}

void mark_plant_trampled(int32_t plant) {
    Plant* p = g_vegetation.plant(plant);
    if (p != nullptr && p->status != 0) p->status = 3;
}

}  // namespace vk
