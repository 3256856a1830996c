// Vegetation: the growing plants (trees of four kinds, shrubs and the apple
// trees of orchards) and the rock outcrops of the map, their growth, seeding,
// dying and burning, and the wind wave that sways them.
//
// A tile names what stands on it through `WorldMap.plant_id`: 0, a plant
// slot 1..1999 or 2000 + a rock slot. Every decision is taken on logic ticks
// with the shared random table; only the sway and felling animation follow
// the millisecond clock, in the first 68 bytes of a plant, which the per-tick
// sync check leaves out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t PLANT_SLOTS = 2000;     // slot 0 is never used
constexpr int32_t ROCK_SLOTS = 2000;      // slot 0 is never used
constexpr int32_t ROCK_ID_BASE = 2000;    // plant id of rock slot n: 2000 + n
constexpr int32_t PLANT_TYPE_TABLE = 20;  // per-type tables; types 1..15 used
constexpr int32_t PLANT_STAGES = 7;
constexpr int32_t PLANT_TYPE_ORCHARD = 15;
constexpr int32_t ROCK_TYPE_LAST = 16;
constexpr int32_t ROCK_COLLECTION = 56;  // "tile_rocks8"

// Sprite collections of the plant types.
constexpr int32_t COLLECTION_TREE_BIRCH = 29;
constexpr int32_t COLLECTION_TREE_PINE = 30;
constexpr int32_t COLLECTION_TREE_CHESTNUT = 31;
constexpr int32_t COLLECTION_TREE_OAK = 70;
constexpr int32_t COLLECTION_TREE_SHRUB1 = 71;
constexpr int32_t COLLECTION_TREE_SHRUB2 = 72;
constexpr int32_t COLLECTION_TREE_APPLE = 97;

// Flags a seedling's tile (and an editor plant's tile) must not carry.
constexpr uint32_t SEED_BLOCK_MASK = 0x703e25b5u;

// `Plant.status`.
constexpr int16_t PLANT_FREE = 0;
constexpr int16_t PLANT_NEW = 1;
constexpr int16_t PLANT_LIVE = 2;
constexpr int16_t PLANT_DOOMED = 3;

// Per type: the sprite collection and the animation step interval (ms).
extern const int32_t PLANT_COLLECTIONS[PLANT_TYPE_TABLE];
extern const int32_t PLANT_ANIM_INTERVALS[PLANT_TYPE_TABLE];
// Per type x 7 + stage: wood units, chops to fell, growth counter values.
// Rows of seven stages per type.
extern const int32_t PLANT_WOOD[PLANT_TYPE_TABLE * PLANT_STAGES];
extern const int32_t PLANT_CHOPS[PLANT_TYPE_TABLE * PLANT_STAGES];
extern const int32_t PLANT_GROWTH[PLANT_TYPE_TABLE * PLANT_STAGES];
extern const int32_t ORCHARD_STAGE_TICKS[6];
extern const int32_t PLANT_SWAY[40];
extern const int32_t SPREAD_LIMITS[13][2];  // (organisms up to, limit)

// One growing plant (save chunk 1014, 156 bytes).
struct Plant {
    int32_t frame;       // 0: frame in the collection from 1; 0 nothing drawn
    int16_t collection;  // 4
    int16_t pad6;
    int32_t palette;        // 8
    int16_t anchor_x;       // 12
    int16_t anchor_y;       // 14
    int32_t anim_interval;  // 16: ms between animation steps
    int32_t anim_time;      // 20: clock of the last step
    int32_t pad24;
    int16_t anim_step;  // 28
    uint8_t pad30[26];
    int32_t fast_sway;  // 56
    uint8_t pad60[8];
    int16_t status;  // 68: 0 free, 1 new, 2 live, 3 removed next tick
    int16_t type;    // 70: 1..15
    int32_t pad72;
    int32_t serial;  // 76
    uint8_t pad80[12];
    int16_t fine_x;  // 92
    int16_t fine_y;  // 94
    int16_t pad96;
    int16_t tile_x;  // 98
    int16_t tile_y;  // 100
    int16_t pad102;
    int32_t tile;   // 104
    int16_t size;   // 108
    int16_t extra;  // 110
    int16_t pad112;
    int16_t chops_left;  // 114
    int16_t chops_full;  // 116
    int16_t fell_state;  // 118: 0 standing, 1 falling, 2 lying
    int16_t wood_left;   // 120
    int16_t wood_full;   // 122
    int16_t sway_level;  // 124: 0 still, 1 slow, 2 fast
    int16_t pad126;
    int32_t stage;   // 128: 0..6
    int32_t growth;  // 132
    int32_t random;  // 136: the tile's random value AND 2047
    int16_t farm;    // 140: orchard building slot
    int16_t pad142;
    int32_t farm_serial;  // 144
    int16_t has_birds;    // 148
    int16_t birds_wait;   // 150
    int16_t burning;      // 152: 20 when fire takes it, down to 1
    int16_t pad154;
};
static_assert(offsetof(Plant, frame) == 0);
static_assert(offsetof(Plant, collection) == 4);
static_assert(offsetof(Plant, palette) == 8);
static_assert(offsetof(Plant, anchor_x) == 12);
static_assert(offsetof(Plant, anchor_y) == 14);
static_assert(offsetof(Plant, anim_interval) == 16);
static_assert(offsetof(Plant, anim_time) == 20);
static_assert(offsetof(Plant, anim_step) == 28);
static_assert(offsetof(Plant, fast_sway) == 56);
static_assert(offsetof(Plant, status) == 68);
static_assert(offsetof(Plant, type) == 70);
static_assert(offsetof(Plant, serial) == 76);
static_assert(offsetof(Plant, fine_x) == 92);
static_assert(offsetof(Plant, fine_y) == 94);
static_assert(offsetof(Plant, tile_x) == 98);
static_assert(offsetof(Plant, tile_y) == 100);
static_assert(offsetof(Plant, tile) == 104);
static_assert(offsetof(Plant, size) == 108);
static_assert(offsetof(Plant, extra) == 110);
static_assert(offsetof(Plant, chops_left) == 114);
static_assert(offsetof(Plant, chops_full) == 116);
static_assert(offsetof(Plant, fell_state) == 118);
static_assert(offsetof(Plant, wood_left) == 120);
static_assert(offsetof(Plant, wood_full) == 122);
static_assert(offsetof(Plant, sway_level) == 124);
static_assert(offsetof(Plant, stage) == 128);
static_assert(offsetof(Plant, growth) == 132);
static_assert(offsetof(Plant, random) == 136);
static_assert(offsetof(Plant, farm) == 140);
static_assert(offsetof(Plant, farm_serial) == 144);
static_assert(offsetof(Plant, has_birds) == 148);
static_assert(offsetof(Plant, birds_wait) == 150);
static_assert(offsetof(Plant, burning) == 152);
static_assert(sizeof(Plant) == 156);
// The per-tick sync check sums bytes 68..155 of each plant: bytes 0..67
// (the frame, the sway and felling animation on the millisecond clock, the
// frame the flat and schematic views choose) are presentation.
constexpr size_t PLANT_SYNC_OFFSET = 68;
struct PresentationMask;
extern const PresentationMask PLANT_PRESENTATION;

// One rock outcrop (save chunk 1038, 32 bytes).
struct Rock {
    int32_t frame;       // 0: base frame of the type
    int32_t tile;        // 4: tile of the first cell
    int32_t serial;      // 8
    int16_t status;      // 12: 0 free, 1 placed
    int16_t collection;  // 14: 56
    int16_t type;        // 16: 1..16
    int16_t tile_x;      // 18
    int16_t tile_y;      // 20
    int16_t size;        // 22: 1..4
    int16_t direction;   // 24: 0, 2, 4, 6
    int16_t pad26;
    int32_t pad28;
};
static_assert(offsetof(Rock, frame) == 0);
static_assert(offsetof(Rock, tile) == 4);
static_assert(offsetof(Rock, serial) == 8);
static_assert(offsetof(Rock, status) == 12);
static_assert(offsetof(Rock, collection) == 14);
static_assert(offsetof(Rock, type) == 16);
static_assert(offsetof(Rock, tile_x) == 18);
static_assert(offsetof(Rock, tile_y) == 20);
static_assert(offsetof(Rock, size) == 22);
static_assert(offsetof(Rock, direction) == 24);
static_assert(sizeof(Rock) == 32);

class Vegetation {
public:
    // vegetation_init: vegetation_clear, vegetation_clear_counters.
    Vegetation();

    int32_t organism_count;  // "Total organisms "
    int32_t high_water;      // "OrLim: ": scans cover slots 1..high_water - 1
    int32_t ripe_access_x;   // access tile of the last successful farm_find_ripe_crop
    int32_t ripe_access_y;
    Plant plants[PLANT_SLOTS];
    // The wind state (save chunk 1017: these seven int32 in this order).
    int32_t wind_level;    // 0, 1, 2: the value the wave carries
    int32_t wind_step;     // 0..39 into PLANT_SWAY
    int32_t wind_front;    // row band position 32 down to 0
    int32_t wind_divider;  // 0..1
    int32_t wind_reserved;
    int32_t gust_fast;  // 1 in the step where the wind took a level-2 value
    int32_t gust_slow;  // 1 in the step where it took a level-1 value
    Rock rocks[ROCK_SLOTS];

    // Counters shown on the debug statistics page. The first two decide
    // whether a tree seeds or dies: `vegetation_clear_counters` (a new map,
    // a load) restarts the count and derives the limit from the plants.
    int32_t lightning_count;  // seedings since the last forced death
    int32_t spread_limit;     // "power "
    int32_t new_organisms;    // seedlings of the current tick
    int32_t seed_attempts;
    int32_t burning_trees;  // trees counted burning in the current tick
    // The plant (and rock) the frame setters work on, and the millisecond
    // clock read at the start of each tick.
    int32_t current_plant;
    int32_t current_rock;
    int32_t plant_clock;

    // The live record of a slot 1..1999 (status not 0), or nullptr.
    Plant* plant(int32_t slot);
    const Plant* plant(int32_t slot) const;
    Rock* rock(int32_t slot);

    void vegetation_clear();
    void vegetation_clear_counters();
    // (x, y, type, size, palette, extra, stage) -> slot or 0; the caller
    // marks the map.
    int32_t plant_add(int32_t x, int32_t y, int32_t type, int32_t size, int32_t palette, int32_t extra, int32_t stage);
    void plant_set_stage_values(int32_t slot, int32_t stage);
    void plant_remove(int32_t slot);
    int32_t rock_add(int32_t x, int32_t y, int32_t type, int32_t size, int32_t direction);
    void rock_remove(int32_t slot);
    void vegetation_tick();
    void vegetation_wind_cycle();
    void vegetation_spread_limit();
    int32_t plant_destroy_on_tile(int32_t tile);
    int32_t plant_nearest_mature_tree(int32_t slot) const;
    void plant_grow_step(int32_t slot, int32_t phase);
    int32_t plant_find_seed_tile(int32_t slot, int32_t x, int32_t y);
    void trees_die_event();
    void vegetation_validate();
    void thin_crowded_trees();
    void drop_orphan_rocks();
    // Whether a tree (type 1-4) stands within `limit` (0..3) flood steps of
    // (x, y): the flood walks the 8 directions from (x, y) over tiles that
    // hold no plant and no border flag, and finds a tree on a tile it
    // enters. A flood that runs out finds nothing.
    bool tree_reached_within(int32_t limit, int32_t x, int32_t y) const;
    // A tree at (x, y) would be thinned out by the check after a load (a
    // tree within 2 flood steps): the map editor and the seeding leave such
    // a tile alone, so that the world a player makes keeps its trees when it
    // is saved and loaded.
    bool tree_too_close(int32_t x, int32_t y) const { return tree_reached_within(2, x, y); }
    void vegetation_reset_timers();
    // Runs the frame setter of the plant's type on the slot.
    void run_frame_setter(int32_t slot);
    // A new plant's tile marks: TILE_PLANT, plant id, its area, step masks
    // and stale regions (seeding, orchards).
    void mark_new_plant_tile(int32_t slot);

    // --- Services of persons and buildings (plant_services.cpp) ---
    int32_t woodcutter_find_tree(int32_t player, int32_t x, int32_t y);
    bool plant_still_standing(int32_t slot, int32_t serial) const;
    bool plant_has_wood(int32_t slot, int32_t serial) const;
    int32_t plant_chop(int32_t slot, int32_t amount, int32_t serial);
    void plant_take_wood(int32_t slot, int32_t serial);
    void farm_crop_add(int32_t building, int32_t x, int32_t y);
    int32_t farm_find_ripe_crop(int32_t x, int32_t y, int32_t side);
    void settle_birds_near(int32_t x, int32_t y);
    void plants_around_person(int32_t person);
};

extern Vegetation g_vegetation;

// Pure per-type answers.
int32_t plant_kind_of_build_code(int32_t code);
int32_t plant_size(int32_t type, int32_t stage);
int32_t rock_base_frame(int32_t k);
// The shade height 0..7 a plant casts on the slope shade: of a record, and
// of the plant of a slot (0 for a free slot or any other plant id).
int32_t plant_shade_height_of(const Plant& p);
int32_t plant_shade_height(int32_t slot);

// The operations of the global object under the names the world, the load
// and the game tick call.
void vegetation_clear();
void vegetation_clear_counters();
void vegetation_validate(int32_t loaded_version, int32_t current_version);
void vegetation_reset_timers();
void vegetation_wind_cycle();
void vegetation_tick();
void vegetation_spread_limit();
void trees_die_event();
int32_t plant_destroy_on_tile(int32_t tile);

// Checks of the saved records: false refuses the file.
class StagedChunks;
class SaveChunkTable;
bool plant_record_is_valid(const Plant& p);
bool rock_record_is_valid(const Rock& r);
bool validate_plant_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);  // 1014
bool validate_rock_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);   // 1038
bool validate_wind_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);   // 1017
// Hooks the checks above on the vegetation's entries of a chunk table.
void set_vegetation_chunk_checks(SaveChunkTable& table);

// The growing plant of a tile, drawn by the renderer's terrain pass at the
// tile's drawing position (x, y) and drawn height; counts the tile's ambient
// sources (wind in the trees, birds).
void draw_tile_plant(int32_t tile, int32_t x, int32_t y, int32_t tile_height);
// The type of the growing plant in slot 1..1999 (trees are 1 to 4), 0 for
// none or a slot outside the table.
int32_t plant_type_of(int32_t plant);
// A person walked through the plant: it is removed at the next tick
// (status 3).
void mark_plant_trampled(int32_t plant);

}  // namespace vk
