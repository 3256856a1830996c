/*
 * Runs the portable shield tick by tick from its `ai_status`, with a crew of one man. It stands
 * while crewed, waits for a man when it has none, and walks when ordered, dropping back to
 * standing once the route ends. It has no attack of its own; the remaining states fade it out or
 * leave a wreck, through the crew and mover services it shares with the ram.
 */
#include "people/siege/shield.h"

#include "buildings/lord_stats.h"
#include "buildings/lords.h"
#include "military/tribes.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/combat.h"
#include "people/siege/siege_crew.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"

namespace vk {

namespace {

// Facings 0 to 7 take frames 9 to 16 when crewed and 1 to 8 while waiting for a man.
constexpr int32_t STANDING_FRAME = 9;
constexpr int32_t WAITING_FRAME = 1;
constexpr int32_t WRECK_FRAME = 137;
constexpr int32_t WRECK_TICKS = 200;

void moving(int32_t slot, Chimp& c) {
    c.frame_layout = 16;
    c.base_frame = STANDING_FRAME;
    siege_mover_gait(c);
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    c.ai_status = MOVER_DECIDE;
    c.engine_target_tile = 0;
    // A computer lord's shield faces the way its group was moved.
    if (!siege_mover_human_played(c)) {
        const int32_t facing = group_move_facing(c.tribe);
        // A facing outside 0 to 7 is ignored, and the shield keeps the one it arrived with.
        if (facing >= 0 && facing <= 7) c.facing = static_cast<int16_t>(facing);
    }
}

void destroyed(Chimp& c) {
    // The crash sounds once, on the wreck's first tick.
    if (c.frame_delay != MOVER_WRECK_DELAY) play_effect_at(c.tile_x, c.tile_y, SFX_SHIELD_DIES);
    // Must follow the sound test: the wreck service sets the delay that the test looks for, so
    // calling it first would silence the crash.
    siege_mover_wreck(c, WRECK_FRAME, WRECK_TICKS);
}

}  // namespace

void behave_portable_shield() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    siege_mover_bookkeeping(c);
    c.param = c.player;
    switch (c.ai_status) {
        case MOVER_DECIDE:
            c.anim_sub_state = -1;
            c.speed_bonus = 0;
            c.frame_layout = 0;
            c.gfx_no = c.view_facing + STANDING_FRAME;
            if (c.crew < 1) c.ai_status = MOVER_CREW_WAIT;
            return;
        case MOVER_CREW_WAIT:
            c.faces_view = 0;
            c.frame_layout = 0;
            c.gfx_no = c.view_facing + WAITING_FRAME;
            c.anim_frame_no = 0;
            siege_mover_wait_for_crew(slot, c);
            return;
        case MOVER_MOVING:
        case AI_WALK_TO_ORDER: moving(slot, c); return;
        case AI_STAND:
            c.speed_bonus = 0;
            c.frame_layout = 0;
            c.gfx_no = c.view_facing + STANDING_FRAME;
            return;
        // The fade service has to stay first in the condition, since the call itself carries the
        // fade on; with `disbanded` tested first, a disbanded shield would never fade. Such a
        // shield is not counted as a loss.
        case AI_FADE_OUT:
            // Taken off the field: its loss or kill is counted for the local
            // lord as a troop's would be.
            if (siege_crew_fade_out(slot, c, 1) && c.disbanded == 0)
                count_local_loss_or_kill(c.player, c.last_attacker_player);
            return;
        case AI_DEATH_FIRST:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER: destroyed(c); return;
        default: return;
    }
}

}  // namespace vk
