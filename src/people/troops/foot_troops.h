// The foot troops: one behaviour skeleton for the spearman (24), pikeman
// (25), maceman (26), swordsman (27), knight (28) and monk (37), each with
// its own profile (parade class, strike damage, moat work, animations), and
// the same skeleton under the archer (22), crossbowman (23), ladderman (29)
// and engineer (30) for everything that is not their own work.
//
// A new troop fades in, walks to a parade spot and idles or stands alert by
// the distance of the nearest enemy. Orders put it into a walk (101), a
// fight (106, from the enemy scan), the hacking of a wall or building (107,
// on reaching its target) or moat work (124 dig, 125 fill); each returns to
// the decision state 0 when done. Every target is held by tile or by slot
// and serial and checked when it is used.
#pragma once

#include <cstdint>

namespace vk {

struct Chimp;

enum FootTroopState : int16_t {
    TROOP_DECIDE = 0,
    TROOP_IDLE = 1,
    TROOP_ALERT = 2,
    TROOP_CELEBRATE = 3,  // pikeman, maceman (the spearman's is 6)
    SPEARMAN_LADDER_PUSH = 3,
    TROOP_DIG_ALIAS = 4,   // switches to AI_DIG_MOAT
    TROOP_FILL_ALIAS = 5,  // switches to AI_FILL_MOAT
    SPEARMAN_CELEBRATE = 6,
};

// The sub-states of the seated idle cycles (`Chimp.anim_sub_state`): the
// pikeman's and the archer's.
enum IdleSubState : int16_t {
    SUB_STAND_UP = 100,
    SUB_SIT_DOWN = 101,
    SUB_STAND = 102,
    SUB_SEATED_A = 106,
    SUB_SEATED_B = 107,
};

// The sub-state that follows `sub` when its animation ends, the troop sitting
// down or getting up with it (`Chimp.seated`); the stand follows anything else.
int16_t next_seated_sub_state(Chimp& c, int32_t sub);

// The order kinds a troop's group writes into `Chimp.target_type`.
constexpr int16_t ORDER_DIG_MOAT = 6;
constexpr int16_t ORDER_FILL_MOAT = 7;
constexpr int16_t ORDER_MOAT_FAILED = 3;

// What one strike takes off: a wall, a gate or tower, another building.
struct StrikeDamage {
    int16_t wall;
    int16_t gate_or_tower;
    int16_t building;
};
// The strike damage of a troop type (zero for a type that does not hack).
StrikeDamage troop_strike_damage(int32_t type);
// Whether a computer lord's person striking the tile strikes too far out:
// the tile's castle distance lies beyond the siege planner's breach distance
// (the castle distance of its nearest current target) by more than 15 at a
// wall, by more than 10 at a gate or tower. Any other building, and the
// persons of a lord played by a person, are never too far.
enum HackReach : int32_t { HACK_IN_REACH = 0, HACK_FAR_WALL = 1, HACK_FAR_GATE_OR_TOWER = 2 };
int32_t hack_beyond_breach(int32_t player, int32_t tile);

// The troop's parade class (-1 none).
int32_t troop_parade_class(int32_t type);

// The steps of the decision the other troops share: the fade-in of a new
// troop and its walk to a parade spot, and the group's moat orders; true
// when the step took the tick.
bool troop_fade_in_and_arrival(int32_t slot);
bool troop_moat_order(int32_t slot);
// The same first steps for the siege workers (engineer, ladderman,
// tunneller): the fade-in of a new one, then his walk to the next free spot
// of his lord's list that `next_spot` hands out (the cursor moves on either
// way); true when the step took the tick.
bool siege_worker_fade_in_and_arrival(int32_t slot, Chimp& c, int32_t (*next_spot)(int32_t lord, int32_t person));

// The gait of a troop held back by its group's march (`Chimp.march_delay`):
// walking frames, sliding on without steps above 70. Sets the walking
// layout, base frame 1 and speed bonus 0 first; false when no march holds
// the troop back (its own gait then applies).
bool troop_march_gait(Chimp& c);
// The gait of a walking troop of the type: held back by a march as above,
// otherwise walking or running by the type's own rule.
void troop_walking_gait(Chimp& c);
// The contact test of a walking troop: next to its target tile it takes
// up the moat work (the moat task) or the hacking; true when it did.
bool troop_contact(int32_t slot);
// Outside a multiplayer game a cheering troop turns one step toward the
// first entry signpost.
void troop_face_signpost(int32_t slot);

// The per-tick bookkeeping of a troop (the lord's troop counts, the troop
// flag, its group, its colour), before its state is handled.
void troop_bookkeeping(int32_t slot);
// The skeleton's step of the state for the person in `current_chimp`
// (without the bookkeeping); the shooters, the ladderman and the engineer
// call it for every state they do not handle.
void foot_troop_tick();

void behave_spearman();
void behave_pikeman();
void behave_maceman();
void behave_swordsman();
void behave_knight();
void behave_monk();

}  // namespace vk
