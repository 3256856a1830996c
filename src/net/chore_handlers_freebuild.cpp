/*
 * Carries a launcher's order through the command system. queue_freebuild_order puts the scalar
 * fields of g_freebuild_order into the chore parameters, while the troop counts stay behind in
 * that global for the handler to pick up as it packs. Packing happens inside the queue_chore call,
 * so the order must be complete before it is queued. When executing, the handler acts on what came
 * with the command.
 */
#include "net/chore_handlers_freebuild.h"

#include "missions/scenario.h"
#include "missions/scenario_runtime.h"
#include "net/chore_fields.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/net_session.h"

#include <algorithm>

namespace vk {

FreebuildOrder g_freebuild_order;

namespace {

// A free-build custom map is being played.
bool freebuild_game() { return g_game_facts.game_mode == GAME_MODE_CUSTOM && g_game_facts.scenario_type == 3; }

}  // namespace

void queue_freebuild_order(NetSession& s) {
    const FreebuildOrder& o = g_freebuild_order;
    s.ring.chore_params[0] = o.kind;
    s.ring.chore_params[1] = o.value;
    s.ring.chore_params[2] = o.amount;
    s.queue_chore(CHORE_FREEBUILD);
}

void chore_freebuild(NetSession& s) {
    Fields f(s);
    const int32_t kind = f.u8();
    const int32_t value = f.i16();
    const int32_t amount = f.i16();
    uint8_t counts[FREEBUILD_TROOP_COUNTS * 4] = {};
    uint8_t packed[FREEBUILD_TROOP_COUNTS * 4] = {};
    // Lowest byte first, whatever the machine's own order: 300 becomes 44, 1, 0, 0, and the loop
    // before the launch joins it again.
    for (int32_t k = 0; k < FREEBUILD_TROOP_COUNTS; ++k) {
        const uint32_t v = static_cast<uint32_t>(g_freebuild_order.troops[k]);
        for (int32_t b = 0; b < 4; ++b) packed[4 * k + b] = static_cast<uint8_t>(v >> (8 * b));
    }
    f.bytes(packed, counts, sizeof counts);
    if (!f.executing()) return;
    if (!freebuild_game()) return s.reject_chore();
    if (kind == FREEBUILD_KIND_EVENT) {
        if (!freebuild_run_event(value, amount)) s.reject_chore();
        return;
    }
    if (kind != FREEBUILD_KIND_INVASION || value < 0 || value > 3) return s.reject_chore();
    int32_t troops[FREEBUILD_TROOP_COUNTS];
    for (int32_t k = 0; k < FREEBUILD_TROOP_COUNTS; ++k) {
        uint32_t v = 0;
        for (int32_t b = 0; b < 4; ++b) v |= static_cast<uint32_t>(counts[4 * k + b]) << (8 * b);
        troops[k] = static_cast<int32_t>(v);
    }
    freebuild_launch_invasion(value, troops);
}

}  // namespace vk
