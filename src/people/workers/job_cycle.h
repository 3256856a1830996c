// The job cycle the economy's workers share: the fade-in of a new worker and
// its first walk to work, the walk home with its offered work pause, the
// fetch of one unit of raw material, the door fade into and out of the
// workplace, the search for a store and the delivery one unit at a time,
// and the shared states (pause, standing, fights, fades and deaths).
//
// Every building a worker holds (workplace, store, source) is held by slot
// and serial and checked before each use. A load never leaves the game
// unseen: a store that is full or gone on arrival sends the worker to the
// next store, and with none the worker keeps the load and waits in its
// carrying state until a store has room; a unit counts as stored only when
// the store took it.
#pragma once

#include "missions/delivery_stats.h"
#include "people/chimps.h"

#include <cstdint>

namespace vk {

// Which store a good goes to.
enum StoreKind : int32_t {
    STORE_STOCKPILE = 0,  // the goods yard
    STORE_FOOD = 1,       // the granary
    STORE_WEAPONS = 2,    // the armoury
};

// One kind of delivery.
struct DeliverySpec {
    int32_t good;
    int32_t capacity;  // the pile capacity the worker passes (250 for food)
    StoreKind store;
    int32_t warning;    // 10, 11 or 12: the store warning when none is found; 0 silent
    int32_t sound;      // the effect group played per unit stored
    int32_t statistic;  // the delivery counter raised per unit (DELIVERY_NONE)
};

// Wait periods between store searches.
constexpr int32_t STORE_SEARCH_TICKS = 11;
constexpr int32_t DELIVERY_SPACING = 5;

// The worker's workplace when its slot still carries the serial and is
// live, else 0.
int32_t job_workplace(const Chimp& c);
// Writes the person's index into its workplace's worker entry k.
void job_write_entry(int32_t slot, const Chimp& c, int32_t k);
// The fade-in of state 0 (33 ticks from 32): 1 while it runs.
bool job_fade_in(Chimp& c);
// A new worker: clears `Chimp.new_job`, sets `Chimp.phase` 2 and takes the
// state; 1 when it did.
bool job_start_new(Chimp& c, int16_t walk_state);

// The walk to the work point: offers a work pause first while
// `Chimp.phase` is 1 (`pause` false: none is offered); true on arrival, with
// `Chimp.anim_frame_no` 0. False also on the tick a pause started.
bool job_walk_home(int32_t slot, Chimp& c, bool pause = true);
// Home by `chimp_building_entrance` with `Chimp.phase` 1 in the state; the
// person is removed (status 3) without a usable entrance. 1 when it goes.
bool job_go_home(int32_t slot, Chimp& c, int16_t walk_state);
// The states of the worker types 3 to 21 in which the lord, the lady and
// the jester may visit the worker (at work at his workplace, or out with
// his goods): `Chimp.visit_kind` 1 on each of their ticks.
bool worker_visitable(int32_t type, int32_t state);
// Sets `Chimp.visit_kind` to 1 when the worker is in one of those states;
// each worker behaviour calls it first on every tick.
void job_mark_visitable(Chimp& c);
// Removes the person at once, without a death (no usable workplace).
void job_remove(Chimp& c);

// The store the delivery's good would go to (usable entrance), or 0.
int32_t job_find_store(const Chimp& c, const DeliverySpec& spec);
// Looks for a store; when none is found and the worker is the local lord's,
// with `warn` the delivery's warning. Found: it becomes the target and the
// worker walks to its entrance; 1.
bool job_seek_store(int32_t slot, Chimp& c, const DeliverySpec& spec, bool warn);
// The carrying state's wait: counts `Chimp.state_ticks` and every `period`
// ticks searches (with the warning); 1 on the tick a store was found.
bool job_carry_wait(int32_t slot, Chimp& c, const DeliverySpec& spec, int32_t period);

// `Chimp.phase` of a worker back in its carrying state with a load it
// kept for want of a store: the next search sends the load as it is.
constexpr int16_t PHASE_LOAD_KEPT = 3;
// The load for a trip: amount plus the work bonus, or the kept load. The
// goods of a new load are made at this moment (counted in the goods
// ledger), less what the worker already carried of them.
int16_t job_load(int32_t slot, Chimp& c, int32_t amount);
// After DELIVER_NO_STORE: back to the carrying state with the load.
void job_keep_load(Chimp& c, int16_t carrying_state);

enum DeliverStep : int32_t {
    DELIVER_WALKING = 0,   // on the way, between two units, or to another store
    DELIVER_STORED = 1,    // a unit was stored and more is carried
    DELIVER_EMPTY = 2,     // the load is stored (the cycle was recorded)
    DELIVER_NO_STORE = 3,  // no store with room: the load is kept
};
// One tick of the delivering state: with `spaced` one unit per 5 ticks,
// else one per tick once arrived. The load gone ends the work cycle
// (`record_work_cycle` 1) unless `cycle_ends` is false: the miller and the
// wheat and hops farmers end it only when they go home.
DeliverStep job_deliver_tick(int32_t slot, Chimp& c, const DeliverySpec& spec, bool spaced, bool cycle_ends = true);

// The highest-numbered store of the lord holding the good with a usable
// entrance, or 0.
int32_t job_find_source(const Chimp& c, int32_t good);
// Walks to a source of the good and takes the state; 1 when one was found.
bool job_go_fetch(int32_t slot, Chimp& c, int32_t good, int16_t state);
enum FetchStep : int32_t {
    FETCH_WALKING = 0,
    FETCH_TAKEN = 1,  // one unit taken
    FETCH_NONE = 2,   // no store holds the good any more
};
// The fetching state on its tick: on arrival takes one unit (capacity
// passed to the store), or walks on to the next store holding the good.
FetchStep job_fetch_tick(int32_t slot, Chimp& c, int32_t good, int32_t capacity);

// The door fade (state 109) of a worker going in (+2) or coming out (-2).
void job_start_door_fade(Chimp& c, int32_t step, int16_t resume);
// Its tick: at the end the resume state; going in takes the person off the
// map; with rewind the workplace's work animation is rewound.
void job_door_fade_tick(int32_t slot, Chimp& c, bool rewind);

// Plays a frame run of `length` entries from `first` (views 8: facing rows,
// 4: four views, 1: one view) ending on `last`; entries are 1, 2, ... `top`,
// then `top` held (the animation's own frames, 24 at most). 0 and
// `animation_finished` at its end.
int32_t play_run(Chimp& c, int32_t length, int32_t first, int32_t last, int32_t views, int32_t top = 24);

// An idle (or resting) animation kept to the worker's own frames: from
// `first` + entry, the entries rise 1, 2, ... `top` (the last of its own
// frames) and settle back to `rest` (the entry of its still frame, at
// least 1), which is held to the end of the table's `length` entries; at
// its end `last` (views 8: + `Chimp.view_facing`, 4: + half of it).
struct IdleLook {
    int32_t first;
    int32_t last;
    int32_t top;
    int32_t rest;
};
int32_t play_idle(Chimp& c, int32_t length, const IdleLook& look, int32_t views = 1);

// A death of the type: one sequence for 111, one for 113 (or the other's
// when below 0), one for the others.
struct DeathLook {
    int32_t length;
    int32_t delay;
    int32_t first_111, end_111;
    int32_t first_113, end_113;
    int32_t first_other, end_other;
    bool vanish;                      // status 3 at the end instead of the fade-out
    int32_t top = 24;                 // entries 1 .. top, then top held
    const int8_t* entries = nullptr;  // or a table of its own (`length` entries)
};
// The shared states 106, 108, 109 (a type-change fade), 110, 111..116 and
// 121; 1 when the state was one of them.
bool job_shared_state(int32_t slot, Chimp& c, const DeathLook& death, bool strike);

// The good a worker's load is of, by its type and state; 0 when
// `Chimp.carried` counts no good (the hops farmer's harvested tiles, a
// carcass, nothing carried).
int32_t carried_good(const Chimp& c);
// The good a worker type takes to the stores (a workshop's current product).
int32_t delivered_good_of(const Chimp& c);
// A worker that stops being one (its workplace gone) puts its load into
// its lord's stores; what finds no room is counted as dropped.
void hand_over_load(Chimp& c);
// A worker who falls (killed, burnt, sent to his death) or leaves the world
// where he stands (stranded with no way on, caught on a wall top) loses his
// load there: it is booked as dropped and he carries nothing more. To be
// called before his state or type changes, while his load is still known.
void drop_fallen_load(Chimp& c);

}  // namespace vk
