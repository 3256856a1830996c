// Gate control, the coupling of gates and drawbridges, the towers' walled
// sides and the killing pit's trap.
//
// A gatehouse closes by itself when enemy troops come near and opens again
// a while after they have gone; in a networked game enemy troops standing
// on an undefended gatehouse take it and open it. Drawbridges follow the
// gate beside them. The gate and drawbridge handlers (castle_works.cpp)
// carry the commands out.
#pragma once

#include <cstdint>

namespace vk {

struct Structure;

// Gate states (`Structure.gate_state`) and commands (`Structure.gate_command`);
// a drawbridge uses the same values (`bridge_state`: down, rising, up,
// lowering; `bridge_command`: 10 raise, 11 lower).
constexpr uint8_t GATE_OPEN = 0;
constexpr uint8_t GATE_CLOSING = 1;
constexpr uint8_t GATE_CLOSED = 2;  // GATE_SHUT
constexpr uint8_t GATE_OPENING = 3;
constexpr uint8_t GATE_COMMAND_CLOSE = 10;
constexpr uint8_t GATE_COMMAND_OPEN = 11;
constexpr uint8_t GATE_COMMAND_NONE = 12;

// Ticks a gate stays shut after enemies were last seen.
constexpr int16_t GATE_HOLD_TICKS = 1200;
// Ticks the automatic control waits after a gate was opened through its drawbridge.
constexpr int16_t GATE_MANUAL_OPEN_TICKS = 600;
// Enemy troops nearer than this (fine units, the larger axis) close a gate.
constexpr int32_t GATE_ALARM_DISTANCE = 200;

// Whether `set_drawbridge_of_gate` opens or closes, and whether it sets the
// gate's command timer.
enum BridgeCoupling : int32_t { BRIDGE_CLOSE = 0, BRIDGE_OPEN = 1 };
enum BridgeTimer : int32_t { BRIDGE_NO_TIMER = 0, BRIDGE_WITH_TIMER = 1 };

// The first step of the gate handlers, every tick, for the building whose
// handler runs.
void update_gate_control();
// Couples a gate (45-47) and its drawbridges (49): called for a drawbridge it
// commands the gate beside it, for a gate the first two drawbridges beside
// it. 0 when a drawbridge has no gate beside it, else 1.
int32_t set_drawbridge_of_gate(int32_t slot, BridgeCoupling open, BridgeTimer timer);

// The tower's four side flags (north, east, south, west): 1 where the side
// touches a stone wall. Footprint sizes 4, 5 and 6 only.
void mark_tower_wall_sides(int32_t slot);
// Whether the tower's two sides that face the viewer under the rotation
// (0, 2, 4, 6) join a wall.
int32_t tower_side_walled_a(int32_t slot, int32_t rotation);
int32_t tower_side_walled_b(int32_t slot, int32_t rotation);

// The walking step's call each time a person has moved onto a new tile: an
// armed killing pit of another team under him springs and hurts him.
void spring_killing_pit(int32_t chimp);
// Hit points a killing pit takes.
constexpr int32_t KILLING_PIT_DAMAGE = 18000;

}  // namespace vk
