// The states of a person: the slot state (`Chimp.status`), the walk state
// (`Chimp.walk_state`) and the shared behaviour states (`Chimp.ai_status`).
// Behaviour states below 100 are each type's own steps (0 is always the
// decision state); the shared ones are handled alike by every type.
#pragma once

#include <cstdint>

namespace vk {

// `Chimp.status`.
enum ChimpStatus : int16_t {
    CHIMP_FREE = 0,
    CHIMP_NEW = 1,
    CHIMP_ACTIVE = 2,
    CHIMP_REMOVED = 3,
    CHIMP_TYPE_CHANGE = 4,
    CHIMP_DEFERRED = 5,
};
constexpr int16_t CHIMP_STATUS_LAST = CHIMP_DEFERRED;

// `Chimp.walk_state`.
enum WalkState : int16_t {
    WALK_STANDING = 0,
    WALK_STOPPED = 1,    // by a death or a fall
    WALK_PATH = 2,       // walking the stored path
    WALK_PATH_ALT = 4,   // stepped like WALK_PATH
    WALK_SUSPENDED = 5,  // suspended for a fight
};

// Shared `Chimp.ai_status` codes.
enum AiStatus : int16_t {
    AI_DECIDE = 0,
    AI_SHARED_BASE = 100,  // the shared codes lie above it, a type's own steps below
    AI_WALK_TO_ORDER = 101,
    AI_WALK_TO_WALL = 103,
    AI_CLIMB_LINK = 104,
    AI_GO_TO_SPOT = 105,
    AI_FIGHTING = 106,
    AI_HACK_STRUCTURE = 107,
    AI_STAND = 108,
    AI_FADE = 109,
    AI_FADE_OUT = 110,
    AI_DEATH_FIRST = 111,  // death by a missile; the default death
    AI_DEATH_FALL = 112,
    AI_DEATH_SLAIN = 113,
    AI_DEATH_OTHER = 114,
    AI_DEATH_FLIES = 115,
    AI_DEATH_BURNING = 116,
    AI_ANIMAL_CARCASS = 117,
    AI_WANDER = 120,
    AI_WORK_PAUSE = 121,
    AI_LEAVE_LINK = 122,
    AI_REPOSITION = 123,
    AI_DIG_MOAT = 124,
    AI_FILL_MOAT = 125,
    AI_ANIMAL_GRAZE = 203,  // deer grazing, rabbit nibbling
    AI_ANIMAL_WATCH = 204,  // deer watching, rabbit sitting up
    AI_ANIMAL_REST = 205,   // lying down and resting
    AI_ANIMAL_SIT = 206,    // wolf and cage dog sitting (howling)
    AI_HUNTING = 207,
    AI_HERD = 209,

    // Steps of single types (below 100), where code outside the type's
    // behaviour reads them.
    AI_HOUSEHOLD_GO_HOME = 1,   // lord, lady, jester: going home to the keep
    AI_HOUSEHOLD_IN_KEEP = 2,   // lord, lady, jester: inside the keep
    AI_DRUNKARD_WANDERING = 1,  // out of the inn, wandering between staggers
    AI_CATAPULT_MOVING_ON = 9,  // no wall found: moving closer to the castle
    AI_LADDERMAN_HOLDING = 3,   // holding the ladder against the wall
    AI_PEASANT_ARRIVING = 4,    // walking to the arrival point
    AI_PEASANT_GREETING = 5,
    AI_PEASANT_TO_CAMPFIRE = 7,  // walking to its campground spot
    AI_SHOOTER_DRAW = 4,         // archer, crossbowman
    AI_SHOOTER_AIM = 5,
    AI_SHOOTER_SHOOT = 6,
    AI_SIEGE_TOWER_DOCKED = 9,   // at a wall, kept as a building
    AI_TUNNELER_DIGGING_IN = 9,  // digging in at the tunnel entrance
    AI_TUNNELER_DIG_ON = 3,      // released by the tunnel entrance: digs on
    AI_MILLER_AT_STONE = 5,      // grinding at the millstone
    AI_INNKEEPER_SERVING = 5,
    AI_HEALER_INSIDE = 2,        // in the healer's building
    AI_ENGINEER_AT_SMELTER = 9,  // waiting at the oil smelter for a pot
};

}  // namespace vk
