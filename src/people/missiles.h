// The missile table: everything that flies, burns, drifts or lies briefly on
// the map and is not a person. Arrows, bolts, stones, boiling oil, flung cows,
// fires, smoke, fly swarms, debris, splashes, stone chips, trail puffs and
// afterimages, crows and circling gulls, and the map objects (flags,
// braziers, heads on stakes) are all `Missile` records of the one
// `MissileTable`: 2,000 slots (slot 0 never used), saved whole as chunk 1025,
// and 100 `BirdOrbit` records for the gulls, saved as chunk 1077. Both
// records are file formats: every offset below holds, integers
// little-endian, floats IEEE single precision.
//
// The table runs inside the lock-step tick: every decision draws from the
// shared random table, every flight is computed in single precision with
// truncation toward zero, and a missile refers to persons by slot and
// serial, so every machine computes the same missiles.
#pragma once

#include "people/missile_kinds.h"

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t MISSILE_SLOTS = 2000;    // slot 0 is never used
constexpr int32_t BIRD_ORBIT_SLOTS = 100;  // record 0 is never used
constexpr int32_t MISSILE_RECORD_SIZE = 196;
constexpr int32_t BIRD_ORBIT_RECORD_SIZE = 100;

// `Missile.state`.
constexpr int16_t MISSILE_FREE = 0;
constexpr int16_t MISSILE_NEW = 1;
constexpr int16_t MISSILE_LIVE = 2;
constexpr int16_t MISSILE_RELEASED = 3;
constexpr int16_t MISSILE_NEW_PIECE = 5;
constexpr int16_t MISSILE_PIECE = 6;
constexpr int16_t MISSILE_FADING = 7;
constexpr int16_t MISSILE_FADING_ANIMATED = 8;

// One missile (196 bytes). Fields used differently by some kinds are named
// after their main use; the kind-specific meanings are noted.
struct Missile {
    int32_t frame;       // sprite frame drawn this tick; 0 draws nothing
    int16_t base_frame;  // first frame of the kind in its sprite set
    int16_t sprite_set;  // sprite collection
    int32_t colour;      // the owner for flags (10-13), else 0
    int16_t screen_dx;   // screen offset of the position inside its tile
    int16_t screen_dy;
    int16_t frame_delay;    // ticks per animation frame
    int16_t frame_ticks;    // ticks spent in the current frame
    int16_t anim_frame_no;  // animation counter
    int16_t frame_count;    // frames of a trail piece or afterimage
    int16_t anchor_x;       // sprite anchor of the set
    int16_t anchor_y;
    int16_t heading;       // direction 0-15 relative to the view rotation
    int16_t next_on_tile;  // next missile of the same tile's list, 0 ends it
    int16_t shadow_frame;  // second frame drawn with the first (0 none)
    uint8_t reserved_022[6];
    int16_t state;
    int16_t kind;
    int16_t owner;  // lord 1-8, 0 none
    uint8_t reserved_02e[2];
    int32_t serial;
    int32_t spawn_tick;
    int16_t pos[3];  // x, y in eighths of a tile, z in height units
    int16_t target[3];
    int16_t tile_x;  // tile of `pos`
    int16_t tile_y;
    int32_t target_serial;  // serial of `target_chimp` (0 none)
    int32_t tile_index;     // the tile whose list holds the missile, 0 none
    int16_t start[3];
    int16_t last_z;      // height after the last flight step
    int16_t base_z;      // height the flight's rise is added to
    int16_t range;       // range of the kind
    int16_t line_end_x;  // the ground line
    int16_t line_dx;
    int16_t step_x;
    int16_t line_end_y;
    int16_t line_dy;
    int16_t step_y;
    int16_t line_dz;
    int16_t pitch_row;  // sprite row 0-8 of the current pitch
    int16_t lodged;     // countdown once stopped; fire: burn counter; dust: 1 while delayed
    int16_t line_inc_straight;
    int16_t line_inc_diagonal;
    int16_t line_error;
    int16_t line_class;  // 0 none, 1 y only, 2 x only, 3 y-major, 4 x-major
    uint8_t reserved_076[2];
    float flight_time;
    float velocity_h;
    float velocity_v;
    int16_t steps_flown;
    uint8_t reserved_086[2];
    int32_t direction;  // 16-way code 60-75 from start to target, 76 none
    int16_t planned_steps;
    uint8_t reserved_08e[2];
    int32_t rise;  // target z - start z
    int16_t planned_steps_copy;
    int16_t speed;  // steam: y drift period; fly swarm: drift tick counter
    float time_step;
    int16_t angle;         // launch angle; steam: x drift period; fly swarm: drift direction
    int16_t pitch;         // current flight angle; fly swarm: ticks to its next turn
    int16_t target_chimp;  // person aimed at; steam: variant; dust cloud: negative start delay
    int16_t shooter;       // launching person; chips and splashes: variant; gull: its BirdOrbit
    int16_t zero_0a4;
    int16_t trail;           // 3 afterimages, 1 smoke puffs, 0 none; pieces: their piece
    int32_t shooter_serial;  // serial of the launching person (0 none)
    int32_t random;          // random value taken at spawn
    int16_t fade;            // 0 opaque .. 32 invisible; -1-v: a glow of level v
    int16_t high_arc;        // steep shot over walls; cow: has landed
    int16_t fire_phase;      // fire: phase (below 0 delayed start); flags: wind phase
    int16_t fire_strength;   // fire: 1-5
    int16_t spread_step;     // fire: spread attempts made (0-4)
    int16_t grace_steps;     // steps during which walls are not hit
    int16_t lifetime;        // arrows: burning variant; crow/gull/swarm/chips timers; flags: next phase
    uint8_t reserved_0be[6];
};

static_assert(sizeof(Missile) == MISSILE_RECORD_SIZE);
static_assert(sizeof(float) == 4);
static_assert(offsetof(Missile, base_frame) == 4);
static_assert(offsetof(Missile, sprite_set) == 6);
static_assert(offsetof(Missile, colour) == 8);
static_assert(offsetof(Missile, screen_dx) == 12);
static_assert(offsetof(Missile, screen_dy) == 14);
static_assert(offsetof(Missile, frame_delay) == 16);
static_assert(offsetof(Missile, frame_ticks) == 18);
static_assert(offsetof(Missile, anim_frame_no) == 20);
static_assert(offsetof(Missile, frame_count) == 22);
static_assert(offsetof(Missile, anchor_x) == 24);
static_assert(offsetof(Missile, anchor_y) == 26);
static_assert(offsetof(Missile, heading) == 28);
static_assert(offsetof(Missile, next_on_tile) == 30);
static_assert(offsetof(Missile, shadow_frame) == 32);
static_assert(offsetof(Missile, state) == 40);
static_assert(offsetof(Missile, kind) == 42);
static_assert(offsetof(Missile, owner) == 44);
static_assert(offsetof(Missile, serial) == 48);
static_assert(offsetof(Missile, spawn_tick) == 52);
static_assert(offsetof(Missile, pos) == 56);
static_assert(offsetof(Missile, target) == 62);
static_assert(offsetof(Missile, tile_x) == 68);
static_assert(offsetof(Missile, tile_y) == 70);
static_assert(offsetof(Missile, target_serial) == 72);
static_assert(offsetof(Missile, tile_index) == 76);
static_assert(offsetof(Missile, start) == 80);
static_assert(offsetof(Missile, last_z) == 86);
static_assert(offsetof(Missile, base_z) == 88);
static_assert(offsetof(Missile, range) == 90);
static_assert(offsetof(Missile, line_end_x) == 92);
static_assert(offsetof(Missile, line_dx) == 94);
static_assert(offsetof(Missile, step_x) == 96);
static_assert(offsetof(Missile, line_end_y) == 98);
static_assert(offsetof(Missile, line_dy) == 100);
static_assert(offsetof(Missile, step_y) == 102);
static_assert(offsetof(Missile, line_dz) == 104);
static_assert(offsetof(Missile, pitch_row) == 106);
static_assert(offsetof(Missile, lodged) == 108);
static_assert(offsetof(Missile, line_inc_straight) == 110);
static_assert(offsetof(Missile, line_inc_diagonal) == 112);
static_assert(offsetof(Missile, line_error) == 114);
static_assert(offsetof(Missile, line_class) == 116);
static_assert(offsetof(Missile, flight_time) == 120);
static_assert(offsetof(Missile, velocity_h) == 124);
static_assert(offsetof(Missile, velocity_v) == 128);
static_assert(offsetof(Missile, steps_flown) == 132);
static_assert(offsetof(Missile, direction) == 136);
static_assert(offsetof(Missile, planned_steps) == 140);
static_assert(offsetof(Missile, rise) == 144);
static_assert(offsetof(Missile, planned_steps_copy) == 148);
static_assert(offsetof(Missile, speed) == 150);
static_assert(offsetof(Missile, time_step) == 152);
static_assert(offsetof(Missile, angle) == 156);
static_assert(offsetof(Missile, pitch) == 158);
static_assert(offsetof(Missile, target_chimp) == 160);
static_assert(offsetof(Missile, shooter) == 162);
static_assert(offsetof(Missile, zero_0a4) == 164);
static_assert(offsetof(Missile, trail) == 166);
static_assert(offsetof(Missile, shooter_serial) == 168);
static_assert(offsetof(Missile, random) == 172);
static_assert(offsetof(Missile, fade) == 176);
static_assert(offsetof(Missile, high_arc) == 178);
static_assert(offsetof(Missile, fire_phase) == 180);
static_assert(offsetof(Missile, fire_strength) == 182);
static_assert(offsetof(Missile, spread_step) == 184);
static_assert(offsetof(Missile, grace_steps) == 186);
static_assert(offsetof(Missile, lifetime) == 188);
static_assert(offsetof(Missile, reserved_0be) == 190);

// The presentation of a missile record: the frame and shadow frame drawn,
// the offset inside its tile on screen and the heading, which follow the
// view's rotation (bytes 0-3, 12-15, 28-29, 32-33). The simulation never
// reads them; the sync checksum and the resynchronisation skip them.
struct PresentationMask;
extern const PresentationMask MISSILE_PRESENTATION;

// The orbit of one circling gull (100 bytes).
struct BirdOrbit {
    int16_t missile;         // slot of the gull
    int16_t random;          // random value at creation
    int32_t missile_serial;  // the gull's serial; a mismatch marks the record stale
    int16_t in_use;          // 2 while used, 0 free
    int16_t zero_00a;
    int16_t centre[2];        // the slowly wandering centre
    int16_t orbit_centre[2];  // the point the gull circles
    int16_t angle;            // circling angle 0-359 degrees
    int16_t radius;           // circling radius 24-80
    int16_t turn;             // +1 or -1
    int16_t radius_drift;     // -20..19: below 0 the radius grows, above 0 it shrinks
    int16_t orbit_angle;      // angle of the orbit centre around the centre
    int16_t orbit_radius;     // 60-99
    int16_t orbit_turn;       // +1 or -1
    int16_t wander_timer;     // ticks before a new wander target
    int16_t wander_target[2];
    int16_t drift_inc_straight;
    int16_t drift_inc_diagonal;
    int16_t drift_error;
    int16_t drift_class;    // 0-4 as `Missile.line_class`
    int16_t drift_step[2];  // step signs
    int16_t drift_timer;    // ticks to the next centre step
    int16_t dive_timer;     // ticks left of a dive on the water
    int16_t drift_steps;    // centre steps left
    uint8_t reserved_03a[42];
};

static_assert(sizeof(BirdOrbit) == BIRD_ORBIT_RECORD_SIZE);
static_assert(offsetof(BirdOrbit, missile_serial) == 4);
static_assert(offsetof(BirdOrbit, in_use) == 8);
static_assert(offsetof(BirdOrbit, centre) == 12);
static_assert(offsetof(BirdOrbit, orbit_centre) == 16);
static_assert(offsetof(BirdOrbit, angle) == 20);
static_assert(offsetof(BirdOrbit, radius) == 22);
static_assert(offsetof(BirdOrbit, turn) == 24);
static_assert(offsetof(BirdOrbit, radius_drift) == 26);
static_assert(offsetof(BirdOrbit, orbit_angle) == 28);
static_assert(offsetof(BirdOrbit, orbit_radius) == 30);
static_assert(offsetof(BirdOrbit, orbit_turn) == 32);
static_assert(offsetof(BirdOrbit, wander_timer) == 34);
static_assert(offsetof(BirdOrbit, wander_target) == 36);
static_assert(offsetof(BirdOrbit, drift_inc_straight) == 40);
static_assert(offsetof(BirdOrbit, drift_inc_diagonal) == 42);
static_assert(offsetof(BirdOrbit, drift_error) == 44);
static_assert(offsetof(BirdOrbit, drift_class) == 46);
static_assert(offsetof(BirdOrbit, drift_step) == 48);
static_assert(offsetof(BirdOrbit, drift_timer) == 52);
static_assert(offsetof(BirdOrbit, dive_timer) == 54);
static_assert(offsetof(BirdOrbit, drift_steps) == 56);

// One row of the kind table, copied into a record by `set_missile_kind`.
struct MissileKindInfo {
    int16_t sprite_set;
    int16_t base_frame;
    int16_t frame_delay;
    int16_t flight_class;
    int16_t speed_or_angle;  // the speed of flight classes 0, 6 and 9, else the angle
    float time_step;
    int16_t range;  // also the shooters' range
    int16_t trail;
};
extern const MissileKindInfo MISSILE_KIND_TABLE[MISSILE_KIND_COUNT];

// Flight classes of the kind table.
constexpr int16_t FLIGHT_AIMED = 0;
constexpr int16_t FLIGHT_LOBBED = 1;
constexpr int16_t FLIGHT_LOBBED_RETRY = 2;
constexpr int16_t FLIGHT_POURED = 3;
constexpr int16_t FLIGHT_STEAM = 4;
constexpr int16_t FLIGHT_SWARM = 5;
constexpr int16_t FLIGHT_SHORT_SHOT = 6;
constexpr int16_t FLIGHT_STATIC = 7;
constexpr int16_t FLIGHT_CHIPS = 8;
constexpr int16_t FLIGHT_BIRD = 9;
constexpr int16_t FLIGHT_RISING = 10;

// The flight class of a kind; 7 (static) outside the table.
int32_t flight_class_of(int32_t kind);

class MissileTable {
public:
    MissileTable();  // missile_table_construct
    MissileTable(const MissileTable&) = delete;
    MissileTable& operator=(const MissileTable&) = delete;

    // Header (not saved).
    int32_t live_count = 0;              // live missiles of the last pass ("Total flies")
    int32_t high_water = MISSILE_SLOTS;  // one past the highest live slot
    int32_t search_start = 1;            // where the next free-slot search begins
    int32_t grace_result = 0;            // grace steps left by the last line walk
    int32_t fire_count = 0;              // live fires counted by `mark_fire_presence`
    // Free slots 1..1999: a spawn into a full table fails at once instead of
    // searching every slot (the answer is the same).
    int32_t free_slots = MISSILE_SLOTS - 1;
    // Large units alive during the update pass (-1 outside it): without any,
    // the hit test need not look at the neighbouring tiles.
    int32_t large_units = -1;

    // The saved records, slot 0 first (chunks 1025 and 1077).
    Missile slots[MISSILE_SLOTS];
    BirdOrbit birds[BIRD_ORBIT_SLOTS];
    // The missile before each one in its tile's list (not saved; made anew
    // after a load), so that taking a missile off its list costs no walk.
    int16_t prev_on_tile[MISSILE_SLOTS];

    // The record of a slot 1..1999, nullptr otherwise (inline: each flight
    // step asks it several times).
    Missile* at(int32_t slot) { return slot <= 0 || slot >= MISSILE_SLOTS ? nullptr : &slots[slot]; }
    const Missile* at(int32_t slot) const { return slot <= 0 || slot >= MISSILE_SLOTS ? nullptr : &slots[slot]; }

    // --- The table (missiles.cpp) ---
    void missile_table_reset();
    // A new missile; its slot, 0 when no slot is free. `shooter` is the
    // launching person, or the variant of chips (0-5), splashes (0-1) and
    // embers, or the gull's orbit record; `extra` the colour of a flag or the
    // variant of heads on stakes; `param` the person aimed at, the variant of
    // steam or the negative start delay of a dust cloud.
    int32_t spawn_missile(int32_t shooter, int32_t owner, int32_t extra, int32_t start_x, int32_t start_y,
                          int32_t start_z, int32_t target_x, int32_t target_y, int32_t target_z, int32_t kind,
                          int32_t param);
    int32_t spawn_trail_puff(int32_t x, int32_t y, int32_t z, int32_t kind, int32_t piece);
    int32_t spawn_afterimage(int32_t x, int32_t y, int32_t z, int32_t kind, int32_t sprite_set, int32_t frame);
    void release_missile(int32_t slot);
    void free_missile(int32_t slot);
    void unlink_missile(int32_t slot);
    void update_missiles();
    int32_t find_fire_on_tile(int32_t tile) const;
    void douse_fires_on_tile(int32_t tile);
    void mark_fire_presence();
    void flag_missile_persons();
    void drop_missiles_at_tile(int32_t tile);
    void fix_missiles_after_load(int32_t saved_version, int32_t current_version);
    // The person a missile was launched by, when it still carries the serial.
    int32_t live_shooter(int32_t slot) const;
    // The person a missile is aimed at, when it still carries the serial.
    int32_t live_target(int32_t slot) const;

    // --- The kinds (missile_kinds.cpp) ---
    void set_missile_kind(int32_t slot, int32_t kind);
    void set_trail_piece(int32_t slot, int32_t kind, int32_t piece);
    void set_afterimage(int32_t slot, int32_t kind, int32_t sprite_set, int32_t frame);
    // The hit test and relink at the missile's position: 1 while it flies
    // on, 0 when it stopped, hit something or was released.
    int32_t move_missile(int32_t slot);
    // The kind's handler for `current_missile_slot`.
    void run_kind_handler(int32_t slot);
    // The drifts of steam, fly swarms and smoke in the update pass.
    void drift_steam(int32_t slot);
    void drift_fly_swarm(int32_t slot);
    int32_t start_fire_near(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t strength);
    void spread_fire_near(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t strength);
    int32_t start_oil_fire(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t strength);
    void apply_fire_to_tile_persons(int32_t tile);
    int32_t find_nearest_fly_swarm(int32_t chimp) const;
    void disperse_fly_swarms_near(int32_t chimp);
    int32_t kind14_missile_near(int32_t tile_x, int32_t tile_y, int32_t z) const;

    // --- Flight (trajectories.cpp) ---
    void setup_flight(int32_t slot, int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1);
    void retarget_missile(int32_t slot, int32_t x, int32_t y, int32_t z, int32_t tx, int32_t ty, int32_t tz);
    int32_t flight_step(int32_t slot);
    void ground_step(int32_t slot);
    void set_flight_height(int32_t slot, int32_t rise, int32_t pitch, bool in_loop);
    int32_t walk_flight_line(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1,
                             int32_t measure_only);
    int32_t line_of_flight_clear(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1);
    void subtile_screen_offset(int32_t slot);
    void ricochet_arrow(int32_t slot);
    void shatter_stone(int32_t slot);
    int32_t spawn_circling_bird(int32_t x, int32_t y);
    void update_circling_bird(int32_t record);
    void set_bird_drift_line(int32_t record, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

private:
    int32_t claim_piece(int32_t x, int32_t y, int32_t z);
    void start_piece(int32_t slot);
    void run_first_frame(int32_t slot);
    bool rekindle_fire_on_tile(int32_t tile, int32_t strength);
    int32_t light_fire(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t tile, int32_t strength);
    int32_t find_free_slot();
    void link_missile(int32_t slot);
    void fade_out_step(Missile& m);
    void recount_free_slots();
    void rebuild_prev_links();
};

extern MissileTable g_missile_table;
// The slot being processed; the kind handlers read it.
extern int32_t current_missile_slot;

// Flight arithmetic shared with the shooters.
// The sprite row 0-8 of a pitch in degrees.
int32_t pitch_row_of(int32_t pitch);
// The launch angle in degrees that reaches a target `steps` fine units away
// and `rise` higher at the speed; 45 when none does.
int32_t angle_for_speed(int32_t kind, int32_t speed, int32_t steps, int32_t rise);
// The launch speed that reaches it at the angle; 0 when none does.
int32_t speed_for_angle(int32_t kind, int32_t angle, int32_t steps, int32_t rise);
// A float truncated toward zero; 0 for a value that is not a number, the
// nearest end of the 32-bit range for one outside it.
int32_t trunc_to_int(float v);

// The missile slot as a record, or nullptr for 0 and slots outside the table.
inline Missile* missile_at(int32_t slot) { return g_missile_table.at(slot); }

// The operations other subsystems call, on the global table.
void missile_table_reset();
void fix_missiles_after_load(int32_t loaded_version, int32_t current_version);
void update_missiles();
int32_t spawn_missile(int32_t shooter, int32_t owner, int32_t extra, int32_t start_x, int32_t start_y, int32_t start_z,
                      int32_t target_x, int32_t target_y, int32_t target_z, int32_t kind, int32_t param);
// The fire burning on the tile, 0 when none.
int32_t find_fire_on_tile(int32_t tile);
// A fire of the strength near the point (eighths of a tile) for the owner;
// the missile slot, 0 when none started (a fire already there is revived).
int32_t start_fire_near(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t strength);
// Holds a fire back for the ticks before it starts burning.
void set_missile_start_delay(int32_t missile, int32_t ticks);
// Every fire on the tile dies down.
void douse_fires_on_tile(int32_t tile);
// Map objects (kinds 10 to 15) on the tile fall (state 3) when the tile shows
// them (appearance bit 0x1000), and the bit is cleared.
void drop_missiles_at_tile(int32_t tile);
// A spreading fire of the strength near the point (eighths of a tile) for
// the owner, where the tile, its building and its plant accept fire.
void spread_fire_near(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t strength);
// Run by the person update between its presence pass and its main pass:
// the fires' owners join the presence map; the persons that live missiles
// are aimed at are flagged (`Chimp.incoming_missile`).
void mark_fire_presence();
void flag_missile_persons();
int32_t line_of_flight_clear(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1);
int32_t spawn_circling_bird(int32_t x, int32_t y);
int32_t find_nearest_fly_swarm(int32_t chimp);
void disperse_fly_swarms_near(int32_t chimp);
int32_t kind14_missile_near(int32_t tile_x, int32_t tile_y, int32_t z);

// The load checks of chunks 1025 (missile records, checked against the
// tiles' missile lists of chunk 1026 when the load carries it) and 1077
// (gull orbits): a wrong size, a kind, state, owner, tile or reference out of
// range, or lists that do not match the records refuse the file.
class StagedChunks;
bool validate_missile_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);
bool validate_bird_orbit_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);
// The same check on one missile record (free records must be all zero).
bool missile_record_is_valid(const Missile& m, int32_t slot);

}  // namespace vk
