// The person table: every person, animal and siege engine of a game is a
// `Chimp` record in the one `ChimpManager` table of 1,500 slots. The records
// are saved whole (chunk 1015 of the saved-data container), so the record is
// a file format: every offset below holds, integers little-endian.
//
// A person is referred to by its slot (1..1499) together with its serial;
// a reference whose slot no longer carries the serial is gone. Slot 0 is
// never a live person (the walker uses it as scratch space).
#pragma once

#include "people/ai_states.h"
#include "people/person_types.h"

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t CHIMP_SLOTS = 1500;  // slot 0 is never a live person
constexpr int32_t CHIMP_TYPES = 70;
constexpr int32_t CHIMP_RECORD_SIZE = 1044;
constexpr int32_t CHIMP_PATH_BYTES = 400;   // 800 steps of 4 bits
constexpr int32_t CHIMP_LIST_LIMIT = 2000;  // longest tile list a walk follows

// How `walk_to_tile` finds its route: a new search, or the trace of the
// searcher's last flood.
enum RouteSearch : int32_t { ROUTE_NEW_SEARCH = 0, ROUTE_LAST_SEARCH = 1 };
// The shape of a `walk_wander_route`: out only or out and back, and whether
// its tiles must be distinct (strict).
enum WanderTrip : int32_t { WANDER_ONE_WAY = 0, WANDER_ROUND_TRIP = 1 };
enum WanderRule : int32_t { WANDER_LOOSE = 0, WANDER_STRICT = 1 };

// The sprite set of the girl (a child drawn as a girl).
constexpr int16_t CHIMP_GIRL_SPRITE_SET = 129;

// The siege engines: catapult, trebuchet, mangonel, siege tower, ram,
// portable shield and ballista.
constexpr bool chimp_is_engine_type(int32_t type) {
    return type == PERSON_CATAPULT || type == PERSON_TREBUCHET || type == PERSON_MANGONEL ||
           type == PERSON_SIEGE_TOWER || type == PERSON_BATTERING_RAM || type == PERSON_PORTABLE_SHIELD ||
           type == PERSON_BALLISTA;
}
// The foot troops: spearman, pikeman, maceman, swordsman, knight.
constexpr bool chimp_is_foot_troop_type(int32_t type) { return type >= PERSON_SPEARMAN && type <= PERSON_KNIGHT; }

// The person record (1,044 bytes). Fields used differently by some types
// have an accessor per meaning. `drop_height` and `drop_offset` (the height
// view's falling animals) live in the two spare bytes after `selected`.
struct Chimp {
    uint8_t reserved_000[4];
    int32_t gfx_no;
    int32_t base_frame;
    int16_t sprite_set;
    uint8_t reserved_00e[2];
    int32_t param;
    int16_t screen_rect[4];
    uint8_t reserved_01c[2];
    int16_t pick_box_w;
    int16_t pick_box_h;
    int16_t pick_box_x;
    int16_t pick_box_y;
    int16_t sprite_dx;
    int16_t sprite_dy;
    int16_t anchor_x;
    int16_t anchor_y;
    uint8_t reserved_02e[2];
    int32_t frame_layout;
    int16_t selected;
    uint8_t drop_height;
    uint8_t drop_offset;
    int16_t health_tenths;
    uint8_t reserved_03a[2];
    int32_t anim_last_advance;
    int32_t anim_clock;
    int32_t frame_delay;
    int32_t anim_offset;
    int32_t chop_count;
    int32_t frame_advanced;
    int16_t view_facing;
    int16_t campfire_facing;
    int16_t faces_view;
    int16_t neutral_colour;
    int32_t teleport_lift;
    uint8_t reserved_060[4];
    int32_t draw_mode;
    int32_t vanish;
    int16_t order_mark;
    int16_t order_mark_value;
    uint8_t wading;
    uint8_t variant;
    uint8_t reserved_072[2];
    int32_t part2_gfx_no;
    int32_t part3_gfx_no;
    int16_t order_flash;
    int16_t part_sprite_set;
    int16_t part_colour;
    uint8_t flash_start;
    uint8_t flash_level;
    int16_t height_offset;
    int16_t part_offset[3];
    int16_t status;
    int16_t type;
    int16_t large_unit;
    uint8_t reserved_092[2];
    int16_t underground;
    int16_t player;
    int32_t serial;
    int32_t birth_tick;
    int32_t target_serial;
    int32_t hunt_target_serial;  // serial of `hunt_target`
    int32_t plant_serial;
    uint8_t reserved_0ac[4];
    int16_t new_job;
    int16_t sync_selection_player;
    int16_t sync_group;
    int16_t fine_x;
    int16_t fine_y;
    int16_t z;
    int16_t jump;
    int16_t aim_x;
    int16_t aim_y;
    int16_t aim_z;
    int16_t tile_x;
    int16_t tile_y;
    int16_t leg_end_x;
    int16_t leg_end_y;
    int16_t leg_start_x;
    int16_t leg_start_y;
    uint8_t reserved_0d0[2];
    int16_t missed_shots;
    int32_t tile;
    int32_t leg_end_tile;
    int32_t leg_start_tile;
    int16_t next_tile_x;
    int16_t next_tile_y;
    int32_t next_tile;
    int32_t crossed;
    int16_t dest_x;
    int16_t dest_y;
    int16_t pursuit_home[2];
    int16_t sloth;
    int16_t walk_state;
    int16_t sub_step;
    int16_t path_step;
    int16_t path_length;
    uint8_t path[400];
    int16_t march_delay;
    int16_t pending_steps;
    int16_t ladder_link;
    int16_t route_link;
    uint8_t reserved_296[2];
    int32_t route_link_serial;
    int16_t link_direction;
    int16_t using_teleport;
    int16_t dying;
    int16_t next_chimp;
    int16_t military;
    int16_t enemyD;
    int16_t target_region;
    int16_t push_claim;
    int16_t visit_kind;
    int16_t size_class;
    int32_t anim_frame_no;
    int16_t facing;
    int16_t fight_facing;
    uint8_t reserved_2b8[2];
    int16_t elbowed;
    int16_t climb_slowdown;
    int16_t speed_bonus;
    int16_t ai_status;
    int16_t resume_ai_status;
    int16_t prev_ai_status;
    int16_t suspended_ai_status;
    int16_t state_ticks;
    int16_t queued_type;
    int16_t queued_ai_status;
    int16_t previous_type;
    int16_t fights;
    int16_t fight_cooldown;
    int16_t health_percent;
    int16_t tribe_link;
    int16_t tribe;
    int16_t tribe_member;
    int16_t order_x;
    int16_t order_y;
    int16_t group_scratch[2];
    int32_t tribe_serial;
    int32_t working[4];
    int32_t av;
    int16_t working_slot;
    int16_t pause_anim_playing;
    int16_t pause_idle_status;
    int16_t task;
    int16_t bonus_remainder;
    int16_t last_bonus;
    int16_t terrain_class;
    int16_t idle;
    int16_t banked;
    int16_t target;
    int16_t herd_point[2];
    int16_t crew_members[4];
    int32_t crew_serials[4];
    uint8_t animal;
    uint8_t gait;
    uint8_t fade;
    int8_t fade_step;
    int32_t last_visit_tick;
    uint8_t reserved_334[2];
    int16_t target_building;
    int16_t building;
    int16_t work_point_x;
    int16_t work_point_y;
    int16_t melee_target;
    int32_t melee_target_serial;
    int16_t shot_target;
    int16_t hunt_target;
    int16_t target_plant;
    int16_t step_delay;
    int16_t base_step_delay;
    uint8_t reserved_34e[2];
    int32_t last_step_tick;
    int32_t step_clock;
    int16_t hidden;
    int16_t shot_range;
    int16_t teleport_ticks;
    int16_t teleport_down;
    int16_t can_climb_ladders;
    int16_t ammunition;
    int16_t teleport_rung;
    uint8_t reserved_366[2];
    int32_t building_serial;
    int16_t leader_chimp;
    int16_t moat_worker;
    int16_t started_in_moat;
    int16_t change_after_fade;
    int16_t phase;
    int16_t teleport_saved_ai_status;
    int16_t step8;
    int16_t step12;
    int16_t step7;
    int16_t step16;
    int16_t anim_sub_state;
    uint8_t reserved_382[2];
    int32_t random;
    int16_t carried;
    int16_t aim_elevation;
    int16_t dig_ticks;
    int16_t campfire_chosen;
    int16_t campfire_sitting;
    int16_t seated;
    int16_t pick_count;
    int16_t crew_slot;
    int16_t crew_building;
    int16_t incoming_missile;
    int16_t target_type;
    int16_t order_target;
    int32_t order_serial;
    int16_t group_marker_kind;
    uint8_t reserved_3a6[2];
    int32_t target_tile;
    int16_t look_4_enemy;
    int16_t attacked_by;
    int16_t cow_loaded;
    int16_t hunted_by;
    int16_t crew;
    int16_t moat_y;
    int32_t moat_entry;
    int32_t engine_target_tile;
    int16_t group_scratch2;
    uint8_t head_down;
    uint8_t rabbit_scratch;
    uint8_t is_tender;
    uint8_t saved_target_type;
    int16_t step18;
    int32_t hps;
    int32_t max_hps;
    uint8_t owner_bit;
    uint8_t owner_mask;
    int16_t fight_pending;
    int16_t hunt_pause;
    int16_t supply_building;
    int16_t fire_patience;
    uint8_t reserved_3da[2];
    int16_t aim_claims;
    int16_t aim_claim;
    int32_t supply_serial;
    int32_t bless;
    int16_t target_x;
    int16_t target_y;
    uint8_t first_name;
    uint8_t surname;
    int8_t strike_parity;
    uint8_t material_needed;
    int16_t disbanded;
    int16_t alarm_count;
    int16_t walk_hold;
    uint8_t reserved_3f6[2];
    uint8_t target_alert;
    uint8_t ladder_placed;
    uint8_t fade_curve_pos;
    uint8_t fade_curve;
    int16_t sa;
    uint8_t site_flag;
    uint8_t in_keep;
    int16_t last_attacker_player;
    uint8_t gate_countdown;
    uint8_t was_on_stone_gate;
    int32_t previous_tile;
    int16_t fire_stops;
    int16_t fire_seen;
    uint8_t group_paced;
    uint8_t shooter_scratch;
    uint8_t shoot_now;
    uint8_t search_turn;
    // A siege engine's next direction for the engineers sent to crew it: each
    // direction tried moves it on by one.
    uint8_t crew_spot_turn;
    uint8_t reserved_411[3];

    // Farmers keep their field tile in the path-leg end.
    int16_t& field_x() { return leg_end_x; }
    int16_t& field_y() { return leg_end_y; }
    int32_t& field_tile() { return leg_end_tile; }
    // A peasant keeps its campfire ordinal in the group member number.
    int16_t& campfire_ordinal() { return tribe_member; }
    // The spearman's step flag and the entertainers' age share the aim
    // elevation of the shooters.
    int16_t& step_flag() { return aim_elevation; }
    int16_t& age() { return aim_elevation; }
    // The entertainers' show step is kept in the target kind.
    int16_t& show_step() { return target_type; }
    // A group move stores the tile to step off to in the order serial.
    int32_t& step_off_tile() { return order_serial; }
    // Engines count their operators where moat workers keep the moat tile
    // x and cows a countdown.
    int16_t& moat_x() { return crew; }
    int16_t& cow_countdown() { return crew; }
    // The siege tower keeps its docking tile in the moat work entry.
    int32_t& dock_tile() { return moat_entry; }
};

static_assert(sizeof(Chimp) == CHIMP_RECORD_SIZE);

// The presentation of a person record: the drawing fields that follow the
// view's rotation and heights, the renderer's marks and the local
// selection. The simulation writes some of them but never reads them; the
// sync checksum and the resynchronisation skip them: `gfx_no`,
// `screen_rect`, `sprite_dx`/`sprite_dy`, `selected`,
// `drop_height`/`drop_offset`, `view_facing`, `teleport_lift`, `vanish`,
// `order_mark`/`order_mark_value`, `part2_gfx_no`/`part3_gfx_no`.
struct PresentationMask;
extern const PresentationMask CHIMP_PRESENTATION;
static_assert(offsetof(Chimp, gfx_no) == 0x004);
static_assert(offsetof(Chimp, base_frame) == 0x008);
static_assert(offsetof(Chimp, sprite_set) == 0x00c);
static_assert(offsetof(Chimp, param) == 0x010);
static_assert(offsetof(Chimp, screen_rect) == 0x014);
static_assert(offsetof(Chimp, pick_box_w) == 0x01e);
static_assert(offsetof(Chimp, pick_box_h) == 0x020);
static_assert(offsetof(Chimp, pick_box_x) == 0x022);
static_assert(offsetof(Chimp, pick_box_y) == 0x024);
static_assert(offsetof(Chimp, sprite_dx) == 0x026);
static_assert(offsetof(Chimp, sprite_dy) == 0x028);
static_assert(offsetof(Chimp, anchor_x) == 0x02a);
static_assert(offsetof(Chimp, anchor_y) == 0x02c);
static_assert(offsetof(Chimp, frame_layout) == 0x030);
static_assert(offsetof(Chimp, selected) == 0x034);
static_assert(offsetof(Chimp, drop_height) == 0x036);
static_assert(offsetof(Chimp, drop_offset) == 0x037);
static_assert(offsetof(Chimp, health_tenths) == 0x038);
static_assert(offsetof(Chimp, anim_last_advance) == 0x03c);
static_assert(offsetof(Chimp, anim_clock) == 0x040);
static_assert(offsetof(Chimp, frame_delay) == 0x044);
static_assert(offsetof(Chimp, anim_offset) == 0x048);
static_assert(offsetof(Chimp, chop_count) == 0x04c);
static_assert(offsetof(Chimp, frame_advanced) == 0x050);
static_assert(offsetof(Chimp, view_facing) == 0x054);
static_assert(offsetof(Chimp, campfire_facing) == 0x056);
static_assert(offsetof(Chimp, faces_view) == 0x058);
static_assert(offsetof(Chimp, neutral_colour) == 0x05a);
static_assert(offsetof(Chimp, teleport_lift) == 0x05c);
static_assert(offsetof(Chimp, draw_mode) == 0x064);
static_assert(offsetof(Chimp, vanish) == 0x068);
static_assert(offsetof(Chimp, order_mark) == 0x06c);
static_assert(offsetof(Chimp, order_mark_value) == 0x06e);
static_assert(offsetof(Chimp, wading) == 0x070);
static_assert(offsetof(Chimp, variant) == 0x071);
static_assert(offsetof(Chimp, part2_gfx_no) == 0x074);
static_assert(offsetof(Chimp, part3_gfx_no) == 0x078);
static_assert(offsetof(Chimp, order_flash) == 0x07c);
static_assert(offsetof(Chimp, part_sprite_set) == 0x07e);
static_assert(offsetof(Chimp, part_colour) == 0x080);
static_assert(offsetof(Chimp, flash_start) == 0x082);
static_assert(offsetof(Chimp, flash_level) == 0x083);
static_assert(offsetof(Chimp, height_offset) == 0x084);
static_assert(offsetof(Chimp, part_offset) == 0x086);
static_assert(offsetof(Chimp, status) == 0x08c);
static_assert(offsetof(Chimp, type) == 0x08e);
static_assert(offsetof(Chimp, large_unit) == 0x090);
static_assert(offsetof(Chimp, underground) == 0x094);
static_assert(offsetof(Chimp, player) == 0x096);
static_assert(offsetof(Chimp, serial) == 0x098);
static_assert(offsetof(Chimp, birth_tick) == 0x09c);
static_assert(offsetof(Chimp, target_serial) == 0x0a0);
static_assert(offsetof(Chimp, hunt_target_serial) == 0x0a4);
static_assert(offsetof(Chimp, plant_serial) == 0x0a8);
static_assert(offsetof(Chimp, new_job) == 0x0b0);
static_assert(offsetof(Chimp, sync_selection_player) == 0x0b2);
static_assert(offsetof(Chimp, sync_group) == 0x0b4);
static_assert(offsetof(Chimp, fine_x) == 0x0b6);
static_assert(offsetof(Chimp, fine_y) == 0x0b8);
static_assert(offsetof(Chimp, z) == 0x0ba);
static_assert(offsetof(Chimp, jump) == 0x0bc);
static_assert(offsetof(Chimp, aim_x) == 0x0be);
static_assert(offsetof(Chimp, aim_y) == 0x0c0);
static_assert(offsetof(Chimp, aim_z) == 0x0c2);
static_assert(offsetof(Chimp, tile_x) == 0x0c4);
static_assert(offsetof(Chimp, tile_y) == 0x0c6);
static_assert(offsetof(Chimp, leg_end_x) == 0x0c8);
static_assert(offsetof(Chimp, leg_end_y) == 0x0ca);
static_assert(offsetof(Chimp, leg_start_x) == 0x0cc);
static_assert(offsetof(Chimp, leg_start_y) == 0x0ce);
static_assert(offsetof(Chimp, missed_shots) == 0x0d2);
static_assert(offsetof(Chimp, tile) == 0x0d4);
static_assert(offsetof(Chimp, leg_end_tile) == 0x0d8);
static_assert(offsetof(Chimp, leg_start_tile) == 0x0dc);
static_assert(offsetof(Chimp, next_tile_x) == 0x0e0);
static_assert(offsetof(Chimp, next_tile_y) == 0x0e2);
static_assert(offsetof(Chimp, next_tile) == 0x0e4);
static_assert(offsetof(Chimp, crossed) == 0x0e8);
static_assert(offsetof(Chimp, dest_x) == 0x0ec);
static_assert(offsetof(Chimp, dest_y) == 0x0ee);
static_assert(offsetof(Chimp, pursuit_home) == 0x0f0);
static_assert(offsetof(Chimp, sloth) == 0x0f4);
static_assert(offsetof(Chimp, walk_state) == 0x0f6);
static_assert(offsetof(Chimp, sub_step) == 0x0f8);
static_assert(offsetof(Chimp, path_step) == 0x0fa);
static_assert(offsetof(Chimp, path_length) == 0x0fc);
static_assert(offsetof(Chimp, path) == 0x0fe);
static_assert(offsetof(Chimp, march_delay) == 0x28e);
static_assert(offsetof(Chimp, pending_steps) == 0x290);
static_assert(offsetof(Chimp, ladder_link) == 0x292);
static_assert(offsetof(Chimp, route_link) == 0x294);
static_assert(offsetof(Chimp, route_link_serial) == 0x298);
static_assert(offsetof(Chimp, link_direction) == 0x29c);
static_assert(offsetof(Chimp, using_teleport) == 0x29e);
static_assert(offsetof(Chimp, dying) == 0x2a0);
static_assert(offsetof(Chimp, next_chimp) == 0x2a2);
static_assert(offsetof(Chimp, military) == 0x2a4);
static_assert(offsetof(Chimp, enemyD) == 0x2a6);
static_assert(offsetof(Chimp, target_region) == 0x2a8);
static_assert(offsetof(Chimp, push_claim) == 0x2aa);
static_assert(offsetof(Chimp, visit_kind) == 0x2ac);
static_assert(offsetof(Chimp, size_class) == 0x2ae);
static_assert(offsetof(Chimp, anim_frame_no) == 0x2b0);
static_assert(offsetof(Chimp, facing) == 0x2b4);
static_assert(offsetof(Chimp, fight_facing) == 0x2b6);
static_assert(offsetof(Chimp, elbowed) == 0x2ba);
static_assert(offsetof(Chimp, climb_slowdown) == 0x2bc);
static_assert(offsetof(Chimp, speed_bonus) == 0x2be);
static_assert(offsetof(Chimp, ai_status) == 0x2c0);
static_assert(offsetof(Chimp, resume_ai_status) == 0x2c2);
static_assert(offsetof(Chimp, prev_ai_status) == 0x2c4);
static_assert(offsetof(Chimp, suspended_ai_status) == 0x2c6);
static_assert(offsetof(Chimp, state_ticks) == 0x2c8);
static_assert(offsetof(Chimp, queued_type) == 0x2ca);
static_assert(offsetof(Chimp, queued_ai_status) == 0x2cc);
static_assert(offsetof(Chimp, previous_type) == 0x2ce);
static_assert(offsetof(Chimp, fights) == 0x2d0);
static_assert(offsetof(Chimp, fight_cooldown) == 0x2d2);
static_assert(offsetof(Chimp, health_percent) == 0x2d4);
static_assert(offsetof(Chimp, tribe_link) == 0x2d6);
static_assert(offsetof(Chimp, tribe) == 0x2d8);
static_assert(offsetof(Chimp, tribe_member) == 0x2da);
static_assert(offsetof(Chimp, order_x) == 0x2dc);
static_assert(offsetof(Chimp, order_y) == 0x2de);
static_assert(offsetof(Chimp, group_scratch) == 0x2e0);
static_assert(offsetof(Chimp, tribe_serial) == 0x2e4);
static_assert(offsetof(Chimp, working) == 0x2e8);
static_assert(offsetof(Chimp, av) == 0x2f8);
static_assert(offsetof(Chimp, working_slot) == 0x2fc);
static_assert(offsetof(Chimp, pause_anim_playing) == 0x2fe);
static_assert(offsetof(Chimp, pause_idle_status) == 0x300);
static_assert(offsetof(Chimp, task) == 0x302);
static_assert(offsetof(Chimp, bonus_remainder) == 0x304);
static_assert(offsetof(Chimp, last_bonus) == 0x306);
static_assert(offsetof(Chimp, terrain_class) == 0x308);
static_assert(offsetof(Chimp, idle) == 0x30a);
static_assert(offsetof(Chimp, banked) == 0x30c);
static_assert(offsetof(Chimp, target) == 0x30e);
static_assert(offsetof(Chimp, herd_point) == 0x310);
static_assert(offsetof(Chimp, crew_members) == 0x314);
static_assert(offsetof(Chimp, crew_serials) == 0x31c);
static_assert(offsetof(Chimp, animal) == 0x32c);
static_assert(offsetof(Chimp, gait) == 0x32d);
static_assert(offsetof(Chimp, fade) == 0x32e);
static_assert(offsetof(Chimp, fade_step) == 0x32f);
static_assert(offsetof(Chimp, last_visit_tick) == 0x330);
static_assert(offsetof(Chimp, target_building) == 0x336);
static_assert(offsetof(Chimp, building) == 0x338);
static_assert(offsetof(Chimp, work_point_x) == 0x33a);
static_assert(offsetof(Chimp, work_point_y) == 0x33c);
static_assert(offsetof(Chimp, melee_target) == 0x33e);
static_assert(offsetof(Chimp, melee_target_serial) == 0x340);
static_assert(offsetof(Chimp, shot_target) == 0x344);
static_assert(offsetof(Chimp, hunt_target) == 0x346);
static_assert(offsetof(Chimp, target_plant) == 0x348);
static_assert(offsetof(Chimp, step_delay) == 0x34a);
static_assert(offsetof(Chimp, base_step_delay) == 0x34c);
static_assert(offsetof(Chimp, last_step_tick) == 0x350);
static_assert(offsetof(Chimp, step_clock) == 0x354);
static_assert(offsetof(Chimp, hidden) == 0x358);
static_assert(offsetof(Chimp, shot_range) == 0x35a);
static_assert(offsetof(Chimp, teleport_ticks) == 0x35c);
static_assert(offsetof(Chimp, teleport_down) == 0x35e);
static_assert(offsetof(Chimp, can_climb_ladders) == 0x360);
static_assert(offsetof(Chimp, ammunition) == 0x362);
static_assert(offsetof(Chimp, teleport_rung) == 0x364);
static_assert(offsetof(Chimp, building_serial) == 0x368);
static_assert(offsetof(Chimp, leader_chimp) == 0x36c);
static_assert(offsetof(Chimp, moat_worker) == 0x36e);
static_assert(offsetof(Chimp, started_in_moat) == 0x370);
static_assert(offsetof(Chimp, change_after_fade) == 0x372);
static_assert(offsetof(Chimp, phase) == 0x374);
static_assert(offsetof(Chimp, teleport_saved_ai_status) == 0x376);
static_assert(offsetof(Chimp, step8) == 0x378);
static_assert(offsetof(Chimp, step12) == 0x37a);
static_assert(offsetof(Chimp, step7) == 0x37c);
static_assert(offsetof(Chimp, step16) == 0x37e);
static_assert(offsetof(Chimp, anim_sub_state) == 0x380);
static_assert(offsetof(Chimp, random) == 0x384);
static_assert(offsetof(Chimp, carried) == 0x388);
static_assert(offsetof(Chimp, aim_elevation) == 0x38a);
static_assert(offsetof(Chimp, dig_ticks) == 0x38c);
static_assert(offsetof(Chimp, campfire_chosen) == 0x38e);
static_assert(offsetof(Chimp, campfire_sitting) == 0x390);
static_assert(offsetof(Chimp, seated) == 0x392);
static_assert(offsetof(Chimp, pick_count) == 0x394);
static_assert(offsetof(Chimp, crew_slot) == 0x396);
static_assert(offsetof(Chimp, crew_building) == 0x398);
static_assert(offsetof(Chimp, incoming_missile) == 0x39a);
static_assert(offsetof(Chimp, target_type) == 0x39c);
static_assert(offsetof(Chimp, order_target) == 0x39e);
static_assert(offsetof(Chimp, order_serial) == 0x3a0);
static_assert(offsetof(Chimp, group_marker_kind) == 0x3a4);
static_assert(offsetof(Chimp, target_tile) == 0x3a8);
static_assert(offsetof(Chimp, look_4_enemy) == 0x3ac);
static_assert(offsetof(Chimp, attacked_by) == 0x3ae);
static_assert(offsetof(Chimp, cow_loaded) == 0x3b0);
static_assert(offsetof(Chimp, hunted_by) == 0x3b2);
static_assert(offsetof(Chimp, crew) == 0x3b4);
static_assert(offsetof(Chimp, moat_y) == 0x3b6);
static_assert(offsetof(Chimp, moat_entry) == 0x3b8);
static_assert(offsetof(Chimp, engine_target_tile) == 0x3bc);
static_assert(offsetof(Chimp, group_scratch2) == 0x3c0);
static_assert(offsetof(Chimp, head_down) == 0x3c2);
static_assert(offsetof(Chimp, rabbit_scratch) == 0x3c3);
static_assert(offsetof(Chimp, is_tender) == 0x3c4);
static_assert(offsetof(Chimp, saved_target_type) == 0x3c5);
static_assert(offsetof(Chimp, step18) == 0x3c6);
static_assert(offsetof(Chimp, hps) == 0x3c8);
static_assert(offsetof(Chimp, max_hps) == 0x3cc);
static_assert(offsetof(Chimp, owner_bit) == 0x3d0);
static_assert(offsetof(Chimp, owner_mask) == 0x3d1);
static_assert(offsetof(Chimp, fight_pending) == 0x3d2);
static_assert(offsetof(Chimp, hunt_pause) == 0x3d4);
static_assert(offsetof(Chimp, supply_building) == 0x3d6);
static_assert(offsetof(Chimp, fire_patience) == 0x3d8);
static_assert(offsetof(Chimp, aim_claims) == 0x3dc);
static_assert(offsetof(Chimp, aim_claim) == 0x3de);
static_assert(offsetof(Chimp, supply_serial) == 0x3e0);
static_assert(offsetof(Chimp, bless) == 0x3e4);
static_assert(offsetof(Chimp, target_x) == 0x3e8);
static_assert(offsetof(Chimp, target_y) == 0x3ea);
static_assert(offsetof(Chimp, first_name) == 0x3ec);
static_assert(offsetof(Chimp, surname) == 0x3ed);
static_assert(offsetof(Chimp, strike_parity) == 0x3ee);
static_assert(offsetof(Chimp, material_needed) == 0x3ef);
static_assert(offsetof(Chimp, disbanded) == 0x3f0);
static_assert(offsetof(Chimp, alarm_count) == 0x3f2);
static_assert(offsetof(Chimp, walk_hold) == 0x3f4);
static_assert(offsetof(Chimp, target_alert) == 0x3f8);
static_assert(offsetof(Chimp, ladder_placed) == 0x3f9);
static_assert(offsetof(Chimp, fade_curve_pos) == 0x3fa);
static_assert(offsetof(Chimp, fade_curve) == 0x3fb);
static_assert(offsetof(Chimp, sa) == 0x3fc);
static_assert(offsetof(Chimp, site_flag) == 0x3fe);
static_assert(offsetof(Chimp, in_keep) == 0x3ff);
static_assert(offsetof(Chimp, last_attacker_player) == 0x400);
static_assert(offsetof(Chimp, gate_countdown) == 0x402);
static_assert(offsetof(Chimp, was_on_stone_gate) == 0x403);
static_assert(offsetof(Chimp, previous_tile) == 0x404);
static_assert(offsetof(Chimp, fire_stops) == 0x408);
static_assert(offsetof(Chimp, fire_seen) == 0x40a);
static_assert(offsetof(Chimp, group_paced) == 0x40c);
static_assert(offsetof(Chimp, shooter_scratch) == 0x40d);
static_assert(offsetof(Chimp, shoot_now) == 0x40e);
static_assert(offsetof(Chimp, search_turn) == 0x40f);
static_assert(offsetof(Chimp, crew_spot_turn) == 0x410);

// One row of the per-type table, read at spawn and type change.
struct ChimpTypeInfo {
    const char* word;          // the word of the type's image file ("" for 38)
    int16_t sprite_set;        // CHIMP_SPRITE_SET
    int16_t size_class;        // CHIMP_SIZE_CLASS: sprite parts 1..3
    int8_t has_workplace;      // CHIMP_HAS_WORKPLACE
    int8_t counts_as_worker;   // CHIMP_COUNTS_AS_WORKER
    int16_t step_delay;        // CHIMP_STEP_DELAY: ticks per walking step
    int8_t may_enter_walls;    // CHIMP_MAY_ENTER_WALLS
    int32_t hit_points;        // CHIMP_HIT_POINTS
    int32_t arrow_damage;      // CHIMP_ARROW_DAMAGE
    int32_t missile_damage;    // CHIMP_MISSILE_DAMAGE
    int8_t can_climb_ladders;  // CHIMP_CAN_CLIMB_LADDERS
    int8_t moat_worker;        // CHIMP_MOAT_WORKER
    int8_t large_unit;         // CHIMP_LARGE_UNIT
    int8_t animal;             // CHIMP_ANIMAL
    int8_t not_visited;        // CHIMP_NOT_VISITED
    int8_t bless_exempt;       // CHIMP_BLESS_EXEMPT
    int8_t fights;             // CHIMP_FIGHTS
    int16_t pick_box_w;        // CHIMP_PICK_BOX
    int16_t pick_box_h;
};

extern const ChimpTypeInfo CHIMP_TYPE_TABLE[CHIMP_TYPES];

// The row of a type, nullptr outside 0..69.
const ChimpTypeInfo* chimp_type_info(int32_t type);

// Rows of CHIMP_TYPE_FLAGS (row x 70 + type): 0 the persons fly swarms
// hurt; 1..6 by region link kind, the types that may use such a link.
constexpr int32_t CHIMP_TYPE_FLAG_ROWS = 7;
// The flag of (row, type); 0 outside the table.
int32_t chimp_type_flag_of(int32_t type, int32_t row);

// The person's owner bits from its lord (1..8; any other: 255, nobody's):
// the presence map and the target searches go by them.
void set_owner_bits(Chimp& c);

// Recruiting: gold per type (troops 22..28 and the special units 5, 29,
// 30; 0 for every other type) and up to two goods (0 none), the knight
// also needs a horse.
int32_t chimp_recruit_gold(int32_t type);
int32_t chimp_recruit_good(int32_t type, int32_t which);  // which 0 or 1
bool chimp_recruit_needs_horse(int32_t type);

// `ChimpManager.recruit_fail_reason`.
constexpr int32_t RECRUIT_FAIL_GOLD = 1;
constexpr int32_t RECRUIT_FAIL_GOODS = 2;
constexpr int32_t RECRUIT_FAIL_NO_PEASANT = 3;

class ChimpManager {
public:
    ChimpManager();  // clears the table
    ChimpManager(const ChimpManager&) = delete;
    ChimpManager& operator=(const ChimpManager&) = delete;

    // Header (not saved).
    int32_t high_water = CHIMP_SLOTS;
    int32_t live_count = 0;
    int32_t reroutes = 0;
    int32_t watched_chimp = 0;
    int32_t lost_chimps = 0;
    int32_t selected_count = 0;  // persons in the local selection
    int32_t sync_selection_count[9] = {};
    uint8_t selection_bits[200] = {};
    int32_t box_foreign_owner = 0;
    int32_t single_engine = 0;
    int32_t category_counts[19] = {};
    int32_t category_list[8] = {};
    int32_t category_flag = 0;
    int32_t push_point_x = 0;
    int32_t push_point_y = 0;
    int32_t recruit_fail_reason = 0;
    // The tile-list repair counter: 0 idle, 1..49 a request ageing, 100 the
    // repair runs at the next tick.
    int32_t repair_counter = 0;
    // One byte of owner bits per tile (the update's presence map).
    uint8_t presence[80400] = {};
    // The person the update works on, and the behaviours' note that the
    // animation they played has ended (scratch of the update).
    int32_t current_chimp = 0;
    int32_t animation_finished = 0;

    // The saved records, slot 0 first (chunk 1015).
    Chimp slots[CHIMP_SLOTS];

    // The record of a slot 1..1499, nullptr otherwise (here, inline: every
    // pass over persons, missiles and groups asks it).
    Chimp* at(int32_t slot) { return slot <= 0 || slot >= CHIMP_SLOTS ? nullptr : &slots[slot]; }
    const Chimp* at(int32_t slot) const { return slot <= 0 || slot >= CHIMP_SLOTS ? nullptr : &slots[slot]; }

    // Frees every slot (record zeroed) and resets the counters; the
    // high-water mark becomes 1,500.
    void clear_all_chimps();
    // The state of a new game: `clear_all_chimps`, every selection, the
    // repair request and the presence map cleared.
    void reset_manager();

    // --- Tile person lists (kept in ascending slot order) ---
    void link_chimp_to_tile(int32_t chimp);
    void insert_chimp_in_tile_list(int32_t chimp, int32_t tile);
    void unlink_chimp_from_tile(int32_t chimp);
    void unlink_chimp_from_tile_at(int32_t chimp, int32_t tile);
    int32_t chimp_in_tile_list(int32_t chimp) const;
    void stop_and_unlink_chimp(int32_t chimp);
    void stop_chimp_movement(int32_t chimp);
    void clear_chimp_path(int32_t chimp);
    void relink_chimp_to_tile(int32_t chimp);
    void place_chimp_at_tile(int32_t chimp, int32_t x, int32_t y, int32_t z);
    void snap_chimp_to_stored_tile(int32_t chimp);
    int32_t tile_has_raised_ladder(int32_t tile) const;
    int32_t neighbour_has_working_ladderman(int32_t tile, int32_t row) const;
    // The renderer's check of a drawn tile's list; damage asks every
    // machine for a repair through a lock-step chore.
    void check_tile_chimp_list(int32_t tile);
    // Every tick: runs a repair that the chore switched on (counter 100),
    // ages a pending request and drops it at 50.
    void repair_tile_chimp_lists();
    void mark_chimp_presence(int32_t chimp);
    int32_t turn_chimp_toward_chimp(int32_t chimp, int32_t other);
    int32_t turn_chimp_toward_tile(int32_t chimp, int32_t x, int32_t y);
    int32_t turn_chimp_toward_building(int32_t chimp, int32_t building);
    void face_chimp_toward_chimp(int32_t chimp, int32_t other);
    int32_t start_stand_up(int32_t chimp);
    int32_t start_sit_down(int32_t chimp);

    // --- Walking and routes (chimp_walk.cpp) ---
    // A route longer than a path (800 steps) is walked in legs: the path
    // covers the first and `route_link` holds REGION_LINK_GATES_ONLY, the
    // value on which the walker plans again toward its destination at the
    // leg end (as after a route through gates).
    int32_t walk_to_tile(int32_t chimp, int32_t x, int32_t y, RouteSearch search);
    int32_t walk_wander_route(int32_t chimp, int32_t range, WanderTrip out_and_back, WanderRule strict);
    void advance_path(int32_t chimp, int32_t n);
    void advance_path_if_pending(int32_t chimp);
    void path_until_stairs(int32_t chimp);
    int32_t step_chimp(int32_t chimp, int32_t extra_sub_steps);
    void suspend_walk(int32_t chimp);
    void resume_walk(int32_t chimp);
    void climb_check(int32_t chimp);
    int32_t destination_differs(int32_t chimp, int32_t x, int32_t y) const;
    int32_t at_destination(int32_t chimp) const;
    int32_t chimp_route_finished(int32_t chimp) const;
    int32_t chimp_is_standing(int32_t chimp) const;
    int32_t chimp_on_moat(int32_t chimp) const;
    int32_t route_via_region_link(int32_t chimp, int32_t flag);
    int32_t check_target_next_to(int32_t chimp);
    int32_t check_group_target_next_to(int32_t chimp);
    int32_t is_next_to_own_building(int32_t chimp) const;
    int32_t chimp_building_entrance(int32_t chimp, int32_t mode);
    int32_t unblock_chimp(int32_t chimp);

    // --- Step terrain, heights and link climbing (step_terrain.cpp) ---
    void apply_step_terrain(int32_t chimp);
    void update_terrain_state(int32_t chimp);
    void update_jump_height(int32_t chimp);
    int32_t start_teleport(int32_t chimp);
    void teleport_tick(int32_t chimp);
    void end_teleport_move(int32_t chimp);
    void update_sprite_offset(int32_t chimp);
    void apply_facing_offset(int32_t chimp);
    void mark_tunnel_path(int32_t chimp);

    // --- Spawning, type changes and recruiting (chimp_spawn.cpp) ---
    // A new person in the first free slot, at the centre of the tile whose
    // corner is (x8, y8) in eighths; 0 when every slot is used (or the
    // player, type or position lies outside its range).
    int32_t spawn_chimp(int32_t player, int32_t param, int32_t x8, int32_t y8, int32_t z, int32_t type);
    void set_chimp_type(int32_t chimp, int32_t type);
    int32_t apply_type_change(int32_t chimp);
    void pick_chimp_name(int32_t chimp);
    void delete_chimp(int32_t chimp);
    void remove_chimp_if_serial(int32_t chimp, int32_t serial);
    // The lowest idle peasant of the player (status 2, not dying, type 1,
    // state none of 4, 5, 106, 109); 0 none.
    int32_t find_idle_peasant(int32_t player, bool for_troop) const;
    int32_t send_peasant_to_job(int32_t type, int32_t building, int32_t player, int32_t entrance_start);
    int32_t recruit_troop(int32_t type, int32_t unused, int32_t player, int32_t test_only);
    int32_t recruit_special_unit(int32_t type, int32_t unused, int32_t player, int32_t test_only);
    void disband_troop(int32_t chimp);
    int32_t count_chimps_of_type(int32_t type) const;
    int32_t count_player_chimps_of_type(int32_t type, int32_t player) const;
    void kill_unowned_animals();
    void kill_wild_animals();
    void kill_player_chimps(int32_t player);
    // The person loses percent % of its maximum hit points; at 1 or less it
    // dies (`AI_DEATH_OTHER`). Its health for display follows. A person
    // already dying is left alone.
    void hurt_chimp_by_percent(int32_t chimp, int32_t percent);
    // Hands the player's persons to another lord; their owner bits follow.
    void transfer_player_chimps(int32_t from, int32_t to);

    // --- Load fix-ups of persons (chimp_fixups.cpp) ---
    void upgrade_chimps_after_load(int32_t loaded_version, int32_t current_version);

private:
    int32_t turn_toward(Chimp& c, int32_t x, int32_t y);
};

extern ChimpManager g_chimp_manager;

// The person slot of the global table as a record, or nullptr for 0 and
// slots outside the table.
inline Chimp* chimp_at(int32_t slot) { return g_chimp_manager.at(slot); }

// Entry [row x 70 + type] of the person-type flags for the person in the
// slot; 0 for any row, slot or type outside the table.
int32_t chimp_type_flag(int32_t chimp, int32_t row);

// Clears every person record of the global table.
void clear_all_chimps();
// The persons' fix-ups after loading; built with their subsystem.
void upgrade_chimps_after_load(int32_t loaded_version, int32_t current_version);

// The load check of chunk 1015 (1,500 records): refuses a wrong size and
// any record whose type, status, owner, tiles or references to other
// tables lie outside their ranges.
class StagedChunks;
bool validate_chimp_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);
// The same check on one record.
bool chimp_record_is_valid(const Chimp& c);

// The per-tick update of every person (the game tick's person pass).
void update_all_chimps();
// The per-tick check and repair of the tiles' person lists (global table).
void repair_tile_chimp_lists();
// The handler of the lock-step repair chore (79): the repair runs at the
// next tick on every machine.
void start_tile_list_repair();
// Removes the person when it still carries the serial.
void remove_chimp_if_serial(int32_t chimp, int32_t serial);
// Tells the mangonel or ballista standing on a removed tower that its ground
// is gone: it is dismantled with its crew.
void notify_engine_on_removed_tower(int32_t slot);
// Hands every person of one lord to another.
void transfer_chimps_of_lord(int32_t from, int32_t to);
// Kills every person of the lord.
void kill_player_chimps(int32_t lord);
// The person loses percent % of its maximum hit points; at 1 or less it
// dies (a fire on its building).
void hurt_chimp_by_percent(int32_t chimp, int32_t percent);
// Every active unowned animal dies (the map editor's menu, Alt+E).
void kill_unowned_animals();

}  // namespace vk
