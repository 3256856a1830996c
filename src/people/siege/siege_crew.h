// What the three siege movers (siege tower, battering ram, portable shield)
// share: the per-tick bookkeeping, the wait for their crew of engineers
// (state 6) with the capture of a crewless mover by another lord's
// engineers, and the crew dying with the mover. The crew service (take-in,
// search and capture, fade out, the crew's death) serves the throwing
// engines (engines.h) as well.
//
// A mover acts only with its full crew inside it: four engineers for the
// tower and the ram, one for the shield. The crew is held in
// `Chimp.crew_members` with the serial each had when it entered, and every
// use checks that serial first.
#pragma once

#include "people/chimps.h"
#include "people/ranged_targeting.h"
#include "people/troops/engineer.h"

#include <cstdint>

namespace vk {

enum SiegeMoverState : int16_t {
    MOVER_DECIDE = 0,
    MOVER_MOVING = 1,     // a group move, handled as the ordered walk (101)
    MOVER_CREW_WAIT = 6,  // waiting for the engineers to come in
    TOWER_TURN_TO_WALL = 8,
    // AI_SIEGE_TOWER_DOCKED (9): the tower stands against the wall as a building.
};

// An engineer walking to crew an engine has `Chimp.target_type`
// `TARGET_CREW_ENGINE` (its `Chimp.order_target` names the engine); one
// taken into it has `TARGET_CANCELLED`.
// Inside the engine the engineer is in `ENGINEER_IN_ENGINE` (engineer.h).

// The crew service shared by every engine that engineers man (the throwing
// engines and the siege movers).

// Who may crew an engine found waiting.
struct CrewRule {
    int32_t need;         // engineers it takes (at most 4)
    int32_t first_lord;   // engineers of lords below this are not counted
    bool others_capture;  // another lord's full crew takes the engine over
};

// The members already handed to the engine (`Chimp.crew_members`, serials
// checked) walk up to it: when the first `need` have all arrived beside it,
// they fade in and 1 is returned.
bool siege_crew_take_in(Chimp& c, int32_t need);

// The engineers sent to the engine `slot` standing beside it, per lord in
// slot order: the engine's own lord with a full crew takes them, or else
// (when the rule allows) the lowest lord 1..8 that has one captures the
// engine first. The crew fades in, the engine returns to 0 and 1 is
// returned; 0 when no crew went in.
bool siege_crew_search(int32_t slot, Chimp& c, const CrewRule& rule);

// The full crew of a mover type: 4 tower and ram, 1 shield, 0 other types.
int32_t siege_mover_full_crew(int32_t type);
// 1 when the mover's lord is played by a person on some machine.
bool siege_mover_human_played(const Chimp& c);

// The lord's per-tick troop and siege-engine counts, and the troop flag.
void siege_mover_bookkeeping(Chimp& c);

// State 6: a computer lord's mover whose crew is all there takes it in; on
// one tick in 16 the engineers sent to it are looked for, and the mover's
// own lord with a full crew waiting takes them, or else the first lord that
// has one captures the mover. Leaves the mover in 0 once crewed.
void siege_mover_wait_for_crew(int32_t slot, Chimp& c);

// An engine's crew goes with it: the first `Chimp.crew` members whose
// serials still match and that are not removed yet are removed. When the
// engine was destroyed (`counted`), each is counted for the local lord as a
// loss to the engine's last attacker (the engine was the local lord's) or as
// a kill of the engine's lord (the local lord struck it); a dismantled
// engine's crew counts nothing.
void siege_crew_dies(Chimp& c, bool counted);

// A fade out (AI_FADE_OUT) of an engine that was taken off the field: 32
// ticks of fading, then it is removed and, with its full crew `full` in it
// and not disbanded, booked as a loss of its lord. Returns 1 once removed.
bool siege_crew_fade_out(int32_t slot, Chimp& c, int32_t full);

// The delay of a mover's wreck: the animation clock does not advance with it.
constexpr int16_t MOVER_WRECK_DELAY = 10000;

// A tick of a destroyed mover's wreck shown as `frame`: the wreck counts its
// own ticks (on its first one the animation clock may still have stepped with
// the delay of the state before), the crew dies with it on that first tick,
// and after `ticks` it is removed. Returns 1 once removed.
bool siege_mover_wreck(Chimp& c, int32_t frame, int32_t ticks);

// The gait of a mover held back by its group (tower and shield): free
// +1, held 1..70 steady, held longer -1 with the standing layout.
void siege_mover_gait(Chimp& c);

}  // namespace vk
