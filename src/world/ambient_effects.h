// Ambient effect emitters: marked river tiles, marked water and pitch ground
// give off small map effects (missile kind 21) now and then. The list of
// emitter tiles lives in `WorldMap.ambient_emitters`; it is rebuilt from the
// tile layers and, once per unpaused tick, a few emitters fire. The timing
// depends only on the random table and the tick count, so every machine of a
// networked game spawns the same effects.
//
// The list feeds the synchronised simulation: it is rebuilt only at load, at
// a resynchronisation and by the tick itself. The map changes that ask the
// minimap for a redraw (moats, walls, buildings, editor brushes: all made by
// the synchronised simulation) ask for a rebuild through
// `request_ambient_emitter_collect`, which the next tick honours; drawing
// code never asks.
#pragma once

#include <cstdint>

namespace vk {

class WorldMap;
class RandomTable;

class AmbientEffects {
public:
    // Spawns one effect at (fine x, fine y, height) with the emitter's
    // variant; the missile slot or 0. Tests replace it to watch the effects.
    using Spawner = int32_t (*)(int32_t fine_x, int32_t fine_y, int32_t height, int32_t variant);
    Spawner spawner = nullptr;  // nullptr: the missile table's spawn
    // A rebuild asked for by drawing code, applied by the next tick.
    int32_t collect_requested = 0;

    // Rebuilds the emitter list of the map: tiles in index order, border
    // rings skipped, up to three entries per tile, at most 1,000 entries.
    void collect_ambient_emitters(WorldMap& m);
    // One tick: draws a value of the random table, counts the tick, starts
    // and runs down the quiet times and fires the emitters whose turn it is.
    void ambient_effects_tick(WorldMap& m, RandomTable& r);
    void request_collect() { collect_requested = 1; }
};

extern AmbientEffects g_ambient_effects;

// The operations on the global map, random table and session.
void collect_ambient_emitters();
void ambient_effects_tick();
// For drawing code: a rebuild at the next tick (single player only).
void request_ambient_emitter_collect();

}  // namespace vk
