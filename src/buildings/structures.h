// The structure table: every building of every lord in one table of 1,000
// slots of 712 bytes (slot 0 never used), saved whole as chunk 1013.
//
// A building is referred to from outside as (slot, serial). A slot is free
// (0), created (1: its first structure pass only promotes it), live (2) or
// marked (3: the next structure pass deletes it). Everything that removes a
// building in play only marks it.
#pragma once

#include "buildings/goods_ids.h"
#include "buildings/structure_types.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace vk {

static_assert(std::endian::native == std::endian::little, "saved records are little-endian");

constexpr int32_t STRUCTURE_SLOTS = 1000;          // slot 0 is never used
constexpr int32_t STRUCTURE_LAST_CREATABLE = 998;  // slot 999 is never handed out

constexpr int16_t STRUCTURE_FREE = 0;
constexpr int16_t STRUCTURE_CREATED = 1;
constexpr int16_t STRUCTURE_LIVE = 2;
constexpr int16_t STRUCTURE_REMOVING = 3;

constexpr uint8_t GATE_SHUT = 2;

// Whether `change_structure_stock` makes the change or only tests that it fits.
enum StockChange : int32_t { STOCK_TEST = 0, STOCK_COMMIT = 1 };
// Whether goods are taken from the stores or the take is only previewed (each
// store's preview take word).
enum GoodsTake : int32_t { TAKE_COMMIT = 0, TAKE_PROBE = 1 };

// One building, 712 bytes as saved. Fields named `word_N` / `carried_N` are
// kept unchanged by the table; the per-type handlers name the working fields.
struct Structure {
    int32_t frame;                  // 0: type's first frame + variant frame offset
    int16_t sprite_set;             // 4
    int16_t carried_6;              // 6
    int32_t owner_extra;            // 8: siege sites: the owning lord; else the networked flags
    int16_t anchor_x;               // 12
    int16_t anchor_y;               // 14
    int32_t production_period;      // 16
    int32_t last_production_tick;   // 20
    int32_t production_clock;       // 24
    int32_t work_frame;             // 28
    int16_t production_points;      // 32
    int16_t panel_value;            // 34
    int16_t may_work;               // 36
    int16_t production_switch;      // 38: the work state, 0 off
    int32_t cycles_done;            // 40
    int16_t cycle_complete;         // 44
    int16_t production_increment;   // 46
    int16_t production_step;        // 48: 1 on a tick with a production step
    int16_t carried_50;             // 50
    int32_t parts_shown;            // 52
    int32_t work_fields[18];        // 56..127: handler working fields
    int32_t flag_step;              // 128
    int32_t flag_frame;             // 132
    int32_t work_136;               // 136
    int32_t door_tile_a;            // 140
    int32_t work_144[2];            // 144
    int16_t carried_152;            // 152
    int16_t lighting_154;           // 154
    int16_t preview_take;           // 156
    int16_t working;                // 158
    int32_t frame_base;             // 160
    int16_t pile_timer;             // 164
    int16_t carried_166;            // 166
    int32_t door_kind;              // 168
    int32_t top_frame;              // 172
    int32_t top_drawn;              // 176
    int32_t gate_frame_a;           // 180
    int32_t gate_frame_b;           // 184
    int16_t working_fade;           // 188: 0..5
    int16_t overlay_fade;           // 190
    int16_t cycle_100;              // 192
    int16_t carried_194;            // 194
    int16_t destruction_wanted;     // 196
    int16_t carried_198;            // 198
    int32_t door_tile_b;            // 200
    int16_t locked_gate_state;      // 204: the state `lock_all_gates` (1) saved
    int16_t carried_206;            // 206
    int16_t state;                  // 208
    int16_t type;                   // 210
    int16_t carried_212;            // 212
    int16_t owner;                  // 214: lord 1..8
    int32_t serial;                 // 216
    uint8_t carried_220[12];        // 220
    int16_t fine_x;                 // 232
    int16_t fine_y;                 // 234
    int16_t base_height;            // 236
    int16_t tile_x;                 // 238: footprint origin
    int16_t tile_y;                 // 240
    int16_t carried_242;            // 242
    int32_t tile;                   // 244
    int32_t footprint_size;         // 248: 1..13
    int16_t entrance_search_start;  // 252
    int16_t entrance_x;             // 254
    int16_t entrance_y;             // 256
    int16_t variant;                // 258
    int32_t random_value;           // 260
    int16_t lighting_264;           // 264
    int16_t carried_266;            // 266
    int16_t hit_points;             // 268
    int16_t max_hit_points;         // 270
    int16_t recorded_person;        // 272
    int16_t carried_274;            // 274
    int32_t recorded_serial;        // 276
    int16_t work_state;             // 280
    int16_t carried_282;            // 282
    int16_t work_state_c;           // 284: iron mine, quarry: part C's state; mill: grind state
    int16_t work_state_d;           // 286: iron mine, quarry: part D's state
    int32_t stock[GOOD_SLOTS];      // 288
    int32_t total_held;             // 388
    int32_t first_good_capacity;    // 392
    int16_t first_good;             // 396
    int16_t word_398;               // 398: the link id of old files
    int16_t pile_number;            // 400
    int16_t parent_slot;            // 402
    int16_t countdown;              // 404
    int16_t housing;                // 406
    int16_t workers_wanted;         // 408
    int16_t workers_present;        // 410: siege sites: the crew; houses: children
    int16_t workers_missing;        // 412
    int16_t worker_slots[5];        // 414
    int32_t worker_serials[4];      // 424
    int16_t worker_entries[4];      // 440: per tick, the index of each worker slot's worker at work;
                                    //      cleared at the end of the building's own tick
    int16_t millstone_user;         // 448
    int16_t carried_450;            // 450
    int16_t field_timer;            // 452
    int16_t carried_454;            // 454
    int32_t tile_list[36];          // 456
    int16_t farm_state;             // 600
    uint8_t carried_602[6];         // 602
    int16_t defence_x;              // 608
    int16_t defence_y;              // 610
    int16_t dog_cooldown;           // 612: hunter's hut: ticks before a new dog
    int16_t carried_614;            // 614
    int32_t ox_serial;              // 616
    int16_t ox_person;              // 620
    int16_t hops_layout;            // 622
    int16_t campfire_seated;        // 624
    int16_t campfire_walking;       // 626
    int16_t campfire_mode;          // 628
    int16_t carried_630;            // 630
    int32_t work_632;               // 632
    int32_t age;                    // 636
    uint8_t wall_sides[4];          // 640
    int16_t house_level;            // 644
    int16_t word_646;               // 646
    int16_t wood_shortage;          // 648
    int16_t carried_650;            // 650
    int16_t shadow_flag;            // 652
    int16_t product;                // 654
    int16_t chosen_product;         // 656
    uint8_t carried_658;            // 658
    uint8_t bridge_command;         // 659
    uint8_t bridge_state;           // 660
    uint8_t mounted_engine;         // 661
    uint8_t workers_off;            // 662
    uint8_t horses_held;            // 663: hunter's hut, cattle farm: companion count
    uint8_t cattle_state;           // 664
    uint8_t cow_cursor;             // 665
    int16_t cattle_timer;           // 666
    int32_t variant_frame_offset;   // 668
    int16_t oil_waiting;            // 672
    uint8_t gate_state;             // 674: 0 open, 1 closing, 2 closed, 3 opening
    uint8_t gate_command;           // 675
    uint8_t defensive;              // 676
    uint8_t children_wanted;        // 677
    int8_t child_countdown;         // 678
    int8_t horses_out;              // 679
    int32_t link_id;                // 680: buildings sharing a non-zero id are removed together
    int32_t link;                   // 684: the siege-engine link value
    int16_t ale_held;               // 688: cattle farm: disease timer
    int16_t ale_idle_ticks;         // 690
    int16_t carried_692;            // 692
    int16_t auto_closed;            // 694
    int16_t gate_timer;             // 696
    int16_t creation_month;         // 698: scenario_year x 12 + scenario_month
    int16_t entrance_usable;        // 700
    int16_t burn_counter;           // 702
    int16_t gate_hold;              // 704
    int16_t hill_flag;              // 706
    int16_t fire_immunity;          // 708
    int16_t gate_shared;            // 710: taken flag of a gate in networked games
};

static_assert(offsetof(Structure, sprite_set) == 4);
static_assert(offsetof(Structure, owner_extra) == 8);
static_assert(offsetof(Structure, anchor_x) == 12);
static_assert(offsetof(Structure, production_period) == 16);
static_assert(offsetof(Structure, last_production_tick) == 20);
static_assert(offsetof(Structure, production_clock) == 24);
static_assert(offsetof(Structure, work_frame) == 28);
static_assert(offsetof(Structure, production_points) == 32);
static_assert(offsetof(Structure, panel_value) == 34);
static_assert(offsetof(Structure, may_work) == 36);
static_assert(offsetof(Structure, production_switch) == 38);
static_assert(offsetof(Structure, cycles_done) == 40);
static_assert(offsetof(Structure, cycle_complete) == 44);
static_assert(offsetof(Structure, production_increment) == 46);
static_assert(offsetof(Structure, production_step) == 48);
static_assert(offsetof(Structure, parts_shown) == 52);
static_assert(offsetof(Structure, work_fields) == 56);
static_assert(offsetof(Structure, flag_step) == 128);
static_assert(offsetof(Structure, flag_frame) == 132);
static_assert(offsetof(Structure, door_tile_a) == 140);
static_assert(offsetof(Structure, work_144) == 144);
static_assert(offsetof(Structure, lighting_154) == 154);
static_assert(offsetof(Structure, preview_take) == 156);
static_assert(offsetof(Structure, working) == 158);
static_assert(offsetof(Structure, frame_base) == 160);
static_assert(offsetof(Structure, pile_timer) == 164);
static_assert(offsetof(Structure, door_kind) == 168);
static_assert(offsetof(Structure, top_frame) == 172);
static_assert(offsetof(Structure, top_drawn) == 176);
static_assert(offsetof(Structure, gate_frame_a) == 180);
static_assert(offsetof(Structure, gate_frame_b) == 184);
static_assert(offsetof(Structure, working_fade) == 188);
static_assert(offsetof(Structure, overlay_fade) == 190);
static_assert(offsetof(Structure, cycle_100) == 192);
static_assert(offsetof(Structure, destruction_wanted) == 196);
static_assert(offsetof(Structure, door_tile_b) == 200);
static_assert(offsetof(Structure, locked_gate_state) == 204);
static_assert(offsetof(Structure, state) == 208);
static_assert(offsetof(Structure, type) == 210);
static_assert(offsetof(Structure, owner) == 214);
static_assert(offsetof(Structure, serial) == 216);
static_assert(offsetof(Structure, fine_x) == 232);
static_assert(offsetof(Structure, fine_y) == 234);
static_assert(offsetof(Structure, base_height) == 236);
static_assert(offsetof(Structure, tile_x) == 238);
static_assert(offsetof(Structure, tile_y) == 240);
static_assert(offsetof(Structure, tile) == 244);
static_assert(offsetof(Structure, footprint_size) == 248);
static_assert(offsetof(Structure, entrance_search_start) == 252);
static_assert(offsetof(Structure, entrance_x) == 254);
static_assert(offsetof(Structure, entrance_y) == 256);
static_assert(offsetof(Structure, variant) == 258);
static_assert(offsetof(Structure, random_value) == 260);
static_assert(offsetof(Structure, lighting_264) == 264);
static_assert(offsetof(Structure, hit_points) == 268);
static_assert(offsetof(Structure, max_hit_points) == 270);
static_assert(offsetof(Structure, recorded_person) == 272);
static_assert(offsetof(Structure, recorded_serial) == 276);
static_assert(offsetof(Structure, work_state) == 280);
static_assert(offsetof(Structure, work_state_c) == 284);
static_assert(offsetof(Structure, work_state_d) == 286);
static_assert(offsetof(Structure, stock) == 288);
static_assert(offsetof(Structure, total_held) == 388);
static_assert(offsetof(Structure, first_good_capacity) == 392);
static_assert(offsetof(Structure, first_good) == 396);
static_assert(offsetof(Structure, word_398) == 398);
static_assert(offsetof(Structure, pile_number) == 400);
static_assert(offsetof(Structure, parent_slot) == 402);
static_assert(offsetof(Structure, countdown) == 404);
static_assert(offsetof(Structure, housing) == 406);
static_assert(offsetof(Structure, workers_wanted) == 408);
static_assert(offsetof(Structure, workers_present) == 410);
static_assert(offsetof(Structure, workers_missing) == 412);
static_assert(offsetof(Structure, worker_slots) == 414);
static_assert(offsetof(Structure, worker_serials) == 424);
static_assert(offsetof(Structure, worker_entries) == 440);
static_assert(offsetof(Structure, millstone_user) == 448);
static_assert(offsetof(Structure, field_timer) == 452);
static_assert(offsetof(Structure, tile_list) == 456);
static_assert(offsetof(Structure, farm_state) == 600);
static_assert(offsetof(Structure, defence_x) == 608);
static_assert(offsetof(Structure, defence_y) == 610);
static_assert(offsetof(Structure, dog_cooldown) == 612);
static_assert(offsetof(Structure, ox_serial) == 616);
static_assert(offsetof(Structure, ox_person) == 620);
static_assert(offsetof(Structure, hops_layout) == 622);
static_assert(offsetof(Structure, campfire_seated) == 624);
static_assert(offsetof(Structure, campfire_walking) == 626);
static_assert(offsetof(Structure, campfire_mode) == 628);
static_assert(offsetof(Structure, work_632) == 632);
static_assert(offsetof(Structure, age) == 636);
static_assert(offsetof(Structure, wall_sides) == 640);
static_assert(offsetof(Structure, house_level) == 644);
static_assert(offsetof(Structure, word_646) == 646);
static_assert(offsetof(Structure, wood_shortage) == 648);
static_assert(offsetof(Structure, shadow_flag) == 652);
static_assert(offsetof(Structure, product) == 654);
static_assert(offsetof(Structure, chosen_product) == 656);
static_assert(offsetof(Structure, bridge_command) == 659);
static_assert(offsetof(Structure, bridge_state) == 660);
static_assert(offsetof(Structure, mounted_engine) == 661);
static_assert(offsetof(Structure, workers_off) == 662);
static_assert(offsetof(Structure, horses_held) == 663);
static_assert(offsetof(Structure, cattle_state) == 664);
static_assert(offsetof(Structure, cow_cursor) == 665);
static_assert(offsetof(Structure, cattle_timer) == 666);
static_assert(offsetof(Structure, variant_frame_offset) == 668);
static_assert(offsetof(Structure, oil_waiting) == 672);
static_assert(offsetof(Structure, gate_state) == 674);
static_assert(offsetof(Structure, gate_command) == 675);
static_assert(offsetof(Structure, defensive) == 676);
static_assert(offsetof(Structure, children_wanted) == 677);
static_assert(offsetof(Structure, child_countdown) == 678);
static_assert(offsetof(Structure, horses_out) == 679);
static_assert(offsetof(Structure, link_id) == 680);
static_assert(offsetof(Structure, link) == 684);
static_assert(offsetof(Structure, ale_held) == 688);
static_assert(offsetof(Structure, ale_idle_ticks) == 690);
static_assert(offsetof(Structure, auto_closed) == 694);
static_assert(offsetof(Structure, gate_timer) == 696);
static_assert(offsetof(Structure, creation_month) == 698);
static_assert(offsetof(Structure, entrance_usable) == 700);
static_assert(offsetof(Structure, burn_counter) == 702);
static_assert(offsetof(Structure, gate_hold) == 704);
static_assert(offsetof(Structure, hill_flag) == 706);
static_assert(offsetof(Structure, fire_immunity) == 708);
static_assert(offsetof(Structure, gate_shared) == 710);
static_assert(sizeof(Structure) == 712);

// The presentation of a building record: the door cells the stamp marks for
// the view's rotation (bytes 140-143 and 200-203) and the one-shot flash
// marker (bytes 194-195) that the simulation sets and the renderer clears
// once drawn. The sync checksum and the resynchronisation skip them; the
// simulation never reads them.
struct PresentationMask;
extern const PresentationMask STRUCTURE_PRESENTATION;

// The order-independent cost of a building type: wood, stone, iron, pitch, gold.
constexpr int32_t COST_WOOD = 0;
constexpr int32_t COST_STONE = 1;
constexpr int32_t COST_IRON = 2;
constexpr int32_t COST_PITCH = 3;
constexpr int32_t COST_GOLD = 4;
struct StructureCost {
    int32_t amount[5];
};

class StructureTable {
public:
    // structure_table_construct.
    StructureTable();

    int32_t live_count = 0;
    int32_t high_water = STRUCTURE_SLOTS;  // scans run over slots 1 .. high_water - 1
    Structure slots[STRUCTURE_SLOTS];
    StructureCost costs[BUILDING_TYPE_COUNT];  // not saved; reset_structure_costs fills it

    // Set by `refresh_tile` when a step mask changed; read and cleared by
    // `relink_structures_with_searcher`.
    int32_t relink_flag = 1;
    int32_t relink_count = 0;
    int32_t ring_dx = 0, ring_dy = 0;           // the scratch cell of the ring walks and spot lists
    int32_t ring_direction = 0;                 // with a campground spot: the direction to its centre
    int32_t placement_extra = 0;                // the last build command's extra parameter
    int32_t buildings_changed = 0;              // buildings changed in this tick
    int32_t quiet_removal = 0;                  // removals show no destruction
    int32_t current_slot = 0;                   // the building whose handler runs
    int32_t fade_step = 1;                      // step of `fade_working_animation`
    int32_t repair_wood = 0, repair_stone = 0;  // results of `structure_repair_cost`
    uint32_t construct_time = 0;
    int32_t constructed = 0;
    // The developer's free building (single player only): nothing is charged.
    int32_t debug_free_build = 0;
    // When the no-space warning last spoke, per lord (this machine's clock;
    // the warning is the local lord's only).
    uint32_t no_space_warned_ms[9] = {};

    // --- Slots ---
    // The record of a slot 1..999, or nullptr (inline: the missiles' and
    // persons' steps ask it for the building under them).
    Structure* at(int32_t slot) { return slot <= 0 || slot >= STRUCTURE_SLOTS ? nullptr : &slots[slot]; }
    const Structure* at(int32_t slot) const { return slot <= 0 || slot >= STRUCTURE_SLOTS ? nullptr : &slots[slot]; }
    void clear_structure_slots();
    // The state of a new game: empty slots, the cost table, the working
    // fields at their start.
    void reset_table();
    // A new building of the type in the first free slot 1..998, or 0 (and
    // nothing changed) when every such slot is used or an argument is out of
    // range (type 1..105, size 1..13, owner 0..8, origin on the map).
    int32_t create_structure(int32_t owner, int32_t x, int32_t y, int32_t base_height, int32_t type, int32_t size,
                             int32_t flags, int32_t variant);
    // 1 when `create_structure` would find a slot: placement asks before it
    // stamps or charges anything.
    int32_t has_free_slot() const;
    void delete_structure(int32_t slot);
    void mark_structure_removed(int32_t slot);
    void delete_structure_and_linked(int32_t slot);
    void remove_all_structures_of_lord(int32_t lord);
    void transfer_structures_of_lord(int32_t from, int32_t to);
    void show_structure_destruction(int32_t slot);
    void remove_linked_siege_engines(int32_t link_value, int32_t lord);
    void refresh_structure_sprites();

    // --- Queries (a slot or 0 unless stated) ---
    int32_t find_structure_of_player(int32_t lord, int32_t type) const;
    int32_t find_structure_of_player_type(int32_t lord, int32_t type) const;
    int32_t player_has_structure(int32_t lord, int32_t type) const;
    int32_t count_empty_structures(int32_t lord, int32_t type) const;
    int32_t next_structure_of_type(int32_t lord, int32_t type, int32_t from) const;
    int32_t next_structure_of_types(int32_t lord, int32_t a, int32_t b, int32_t c, int32_t from) const;
    int32_t next_defence_in_region(int32_t lord, int32_t x, int32_t y, int32_t from) const;
    int32_t next_defence_or_shrine_in_region(int32_t lord, int32_t x, int32_t y, int32_t from) const;
    int32_t pick_random_structure_of_type(int32_t lord, int32_t type);
    int32_t pick_random_of_types(int32_t lord, int32_t a, int32_t b, int32_t c);
    int32_t pick_random_amenity(int32_t lord);
    int32_t find_nearest_inn_for_person(int32_t chimp) const;
    int32_t structure_top_height(int32_t slot) const;
    int32_t structure_top_frame_offset(int32_t slot) const;
    int32_t structure_value_154(int32_t slot) const;
    int32_t structure_value_264(int32_t slot) const;
    int32_t siege_engine_crew_size(int32_t slot) const;
    int32_t feature_unlocked_for_mission(int32_t feature) const;

    // --- Building update, housing and fire ---
    void update_structures();
    void fade_working_animation(int32_t slot);
    int32_t set_structure_work_state(int32_t slot, int32_t state);
    void hide_work_overlay(int32_t slot);
    void reset_production_ticks();
    void update_housing_levels();
    int32_t set_structure_on_fire(int32_t slot);
    void extinguish_structure(int32_t slot);
    void drop_burning_debris(int32_t slot);
    int32_t find_nearest_burning_structure(int32_t chimp) const;
    int32_t lord_has_burning_structure(int32_t lord) const;
    int32_t structure_fire_weight(int32_t slot) const;
    void hurt_chimps_on_structure(int32_t slot, int32_t percent);

    // --- Goods, stores and costs ---
    int32_t change_structure_stock(int32_t slot, int32_t serial, int32_t good, int32_t delta, int32_t capacity,
                                   StockChange commit);
    int32_t structure_stock_of_good(int32_t slot, int32_t serial, int32_t good) const;
    int32_t room_for_single_good(int32_t slot, int32_t good, int32_t capacity) const;
    int32_t structure_free_room(int32_t slot, int32_t unused, int32_t capacity) const;
    int32_t yard_accepts_good(int32_t slot, int32_t good) const;
    void recount_structure_load(int32_t slot);
    void raise_type_timer(int32_t type, int32_t value);
    int32_t find_structure_holding_good(int32_t good, int32_t amount, int32_t lord) const;
    int32_t find_store_with_room(int32_t good, int32_t unused, int32_t lord);
    int32_t find_armoury_with_room(int32_t slot, int32_t unused, int32_t lord, int32_t amount) const;
    int32_t armoury_room(int32_t slot) const;
    void take_goods_from_stores(int32_t lord, int32_t good, int32_t amount, GoodsTake probe);
    int32_t store_goods(int32_t lord, int32_t good, int32_t amount);
    int32_t room_in_player_stores(int32_t lord, int32_t good) const;
    void recount_lord_goods(int32_t lord);
    void take_food_share(int32_t lord, int32_t percent);
    // A cost paid by the lord: from its stores, and what they lack from the
    // start goods still waiting to be carried into them (the goods column
    // shows them, and they are the lord's as much as the stored ones).
    void take_for_cost(int32_t lord, int32_t good, int32_t amount, GoodsTake probe);
    void charge_structure_cost(int32_t lord, int32_t type, GoodsTake probe);
    void charge_goods_by_halves(int32_t lord, int32_t stone_pieces, int32_t wood_pieces, GoodsTake probe);
    void refund_structure_cost(int32_t what, int32_t lord, int32_t percent);
    void build_code_cost(int32_t code, int32_t& stone, int32_t& gold) const;
    void chimp_type_cost(int32_t chimp_type, int32_t& gold) const;
    void editor_cost(int32_t type, int32_t& stone, int32_t& gold) const;
    int32_t structure_repair_cost(int32_t slot);
    int32_t woodcutter_shortage(int32_t lord, int32_t type) const;
    int32_t best_quarry_pile(int32_t lord, int32_t x, int32_t y) const;
    void charge_editor_placements();
    // 1 when the lord's start gold covers one more moat tile (scenario editor).
    int32_t editor_gold_covers_code_106(int32_t lord) const;
    void warn_no_space(int32_t lord);
    void reset_structure_costs();

    // --- Workers for buildings (workers.cpp) ---
    // The buildings of one lord that need workers, in the order they are served.
    int32_t work_list_count = 0;
    int16_t work_list[STRUCTURE_SLOTS] = {};
    void recount_workers(int32_t slot);
    int32_t worker_slot_valid(int32_t slot, int32_t k) const;
    void set_worker_slot(int32_t slot, int32_t person, int32_t k);
    void collect_buildings_needing_workers(int32_t lord);
    void sort_work_priority_list(int32_t lord);
    void request_workers_for_buildings(int32_t lord);
    // The type's position in the serving order (smaller first, 30 unlisted).
    int32_t work_priority_of_type(int32_t type, int32_t fire) const;
    int32_t assigned_engineer_of_structure(int32_t slot) const;
    void reset_structures_of_type(int32_t lord, int32_t type);
    // The lord's own persons at the keep (household.cpp).
    void maintain_keep_persons(int32_t lord);
    // The lords' punishments, amenities and fear factor (popularity.cpp).
    void count_good_and_bad_things();

    // --- Farm fields (farm_fields.cpp) ---
    // The farmers' scratch (not saved): the field tile the last query
    // found and the step from a hops tile to the neighbour it is worked from.
    int32_t field_tile = 0;
    int32_t field_step_dx = 0, field_step_dy = 0;
    // One growth step of the farm's fields and its new farm state.
    void grow_wheat_fields(int32_t slot);
    void grow_hops_fields(int32_t slot);
    // The field and fence pictures: at most one changed tile per call,
    // every tile after the map's appearance pass.
    void draw_wheat_fields(int32_t slot);
    void draw_hops_fields(int32_t slot);
    void draw_cattle_fences(int32_t slot);
    // The wheat farmer's query: 1 and the tile in `field_tile` when a field
    // tile fits the farm state.
    int32_t farm_has_field_in_state(int32_t slot);
    // The hops farmer's query: 1, the tile and the step to a neighbour in
    // the entrance's region from which it is worked.
    int32_t field_tile_reachable(int32_t slot);

    // --- Calamities (calamities.cpp) ---
    void kill_wheat_crops(int32_t lord);
    void kill_hop_crops(int32_t lord);
    void kill_apple_crops(int32_t lord);
    void set_mad_cows(int32_t lord);
    void set_random_structures_on_fire(int32_t lord, int32_t n);

    // The slot's record when it is used (state not 0), else nullptr.
    Structure* used(int32_t slot);
    const Structure* used(int32_t slot) const;

private:
    int32_t pick_random_where(int32_t lord, const int32_t* types, int32_t type_count);
    int32_t next_defence(int32_t lord, int32_t x, int32_t y, int32_t from, bool shrines) const;
    void mark_one(int32_t slot);
};

extern StructureTable g_structure_table;

// The shared serial counter of persons, buildings, missiles and groups
// (chunk 1035): each creation takes the current value and increments it.
// A field of the game tick's state (`GameTick`).
extern int32_t& serial_counter;

// The building slot as a record of the global table, or nullptr for 0 and
// slots outside the table.
inline Structure* structure_at(int32_t slot) { return g_structure_table.at(slot); }

// The height of a building's position (its base height), 0 for a free slot.
int32_t structure_fine_z(int32_t slot);
// Non-zero when the building keeps the castle zone out (the per-type flag at
// offset 264: 0 for the open grounds), 0 for a free slot.
int32_t structure_zone_barrier(int32_t slot);

// The global table's operations that the world and the start-up call.
void clear_structure_slots();
int32_t structure_top_height(int32_t slot);
void reset_structure_costs();
void reset_production_ticks();
// With 1, shuts every live gate (45 to 47) after saving its state; with 0,
// restores the saved states. Both re-set the gate passages.
void lock_all_gates(int32_t flag);
// Refreshes the step masks of a building's footprint cells, then its door bits.
void register_building_footprint(int32_t slot);
// register_building_footprint for every slot whose state is not 0.
void register_all_building_footprints();
// When the re-link flag is set: clears it and re-opens the doors and
// passages of every used building that is not marked.
void relink_structures_with_searcher();
// The building records' fix-ups after loading (building_chunks.cpp): what is
// always derived (the per-type values, parade spots, gate and keep cells,
// the re-link of doors and passages), then, for a file older than this
// program, the version steps in ascending order.
void upgrade_structures_after_load(int32_t loaded_version, int32_t current_version);

}  // namespace vk
