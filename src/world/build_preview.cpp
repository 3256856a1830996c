#include "world/build_preview.h"

#include "net/tick_pacing.h"
#include "world/world_map.h"

namespace vk {

namespace {

// The variant groups of build codes: each runs first..last and back to first.
struct VariantGroup {
    int32_t first, last;
};
constexpr VariantGroup VARIANT_GROUPS[] = {
    {160, 165}, {166, 168}, {169, 171},  // gardens
    {301, 304},                          // cess pits
    {313, 317},                          // statues
    {318, 319},                          // shrines
    {325, 326}, {327, 328},              // ponds
};

int32_t next_direction(int32_t d) { return (d + 2) & 7; }

}  // namespace

int32_t next_variant_build_code(int32_t code) {
    for (const VariantGroup& g : VARIANT_GROUPS)
        if (code >= g.first && code <= g.last) return code == g.last ? g.first : code + 1;
    return code;
}

void cycle_build_preview(WorldMap& map, uint32_t now_ms) {
    if (map.preview_turn_mode == PREVIEW_TURN_EACH_TICK) map.preview_direction = next_direction(map.preview_direction);
    // Unsigned difference: the 32-bit clock may wrap.
    if (now_ms - static_cast<uint32_t>(map.preview_cycle_time) < PREVIEW_CYCLE_MS) return;
    map.preview_cycle_time = static_cast<int32_t>(now_ms);
    map.preview_variant = map.preview_variant == 80 ? 81 : 80;
    if (map.preview_turn_mode == PREVIEW_TURN_EACH_SECOND)
        map.preview_direction = next_direction(map.preview_direction);
    map.pointer_mode = next_variant_build_code(map.pointer_mode);
}

void cycle_build_preview() {
    // The clock as the frame read it before its first tick: every tick of a
    // frame sees the same time, and the ticks read no clock of their own.
    cycle_build_preview(g_world_map, g_frame_ticks.tick_batch_start);
}

}  // namespace vk
