/*
 * Runs the battering ram tick by tick from its `ai_status`: it stands, waits for a crew of four,
 * walks, batters, fades out or lies wrecked. Reaching the group's target turns walking into
 * battering; there one step of the swing calls the blow, and a blow that ends the target leads
 * through the breach, on to the next task target or back to standing. The crew and wreck steps are
 * services shared with the other siege movers.
 */
#include "people/siege/ram.h"

#include "buildings/building_types.h"
#include "buildings/lord_stats.h"
#include "buildings/lords.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "military/siege_targets.h"
#include "military/tribes.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/siege/siege_crew.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "world/terrain_damage.h"
#include "world/tile_flags.h"
#include "world/world_map.h"

namespace vk {

namespace {

constexpr int32_t BODY_FRAME = 145;
constexpr int32_t SWING_FRAME = 9;
constexpr int32_t WRECK_FRAME = 209;
constexpr int32_t WRECK_TICKS = 200;
constexpr int32_t SWING_SOUND_ENTRY = 2;

// The swing: 1..15, then 16 held six times.
int32_t swing_entry(int32_t index) {
    // Index 0 gives 1, 14 gives 15, and 15 to 20 all give 16; an index outside the swing gives 0.
    if (index < 0 || index >= RAM_SWING_ENTRIES) return 0;
    return index < 15 ? index + 1 : 16;
}

// The warning to the local player that his gate is rammed, at most once
// every three minutes by the wall clock (it changes nothing in the game).
constexpr uint32_t GATE_WARNING_GAP_MS = 180000;
// One stamp serves all rams: a warning at 200000 ms silences every gate up to and including
// 380000.
uint32_t g_gate_warning_ms = 0;

void standing_frames(Chimp& c) {
    c.frame_layout = 0;
    c.gfx_no = c.view_facing + 1;
    c.part2_gfx_no = c.view_facing + BODY_FRAME;
    c.part3_gfx_no = 0;
}

// Only another player's ram at a standing gate of the local player gets through the tests. The
// stamp is set last, so a rejected case does not use up the gap.
void warn_of_gate(const Chimp& c) {
    if (c.player == g_net_session.local_slot || c.target_tile < 0 || c.target_tile >= MAP_TILES) return;
    const Structure* b = g_structure_table.used(g_world_map.building_id[c.target_tile]);
    if (b == nullptr || is_gate_type(b->type) == 0 || b->owner != g_net_session.local_slot) return;
    if (b->state == STRUCTURE_FREE || b->state == STRUCTURE_REMOVING || b->hit_points <= 0) return;
    Host* h = host();
    if (h == nullptr) return;
    const uint32_t now = h->millis();
    if (now - g_gate_warning_ms <= GATE_WARNING_GAP_MS) return;
    g_sound_director.play_speech("General_Warning6.wav");
    g_gate_warning_ms = now;
}

void moving(int32_t slot, Chimp& c) {
    ChimpManager& people = g_chimp_manager;
    c.frame_layout = 20;
    c.gfx_no = c.view_facing + 1;
    c.part3_gfx_no = 0;
    c.base_frame = BODY_FRAME;
    c.speed_bonus = 0;
    if (people.chimp_route_finished(slot) != 0) {
        c.anim_frame_no = 0;
        c.ai_status = MOVER_DECIDE;
        c.engine_target_tile = 0;
    }
    // Tested even when the route has just ended, so a ram arriving beside its target goes on to
    // battering instead of standing; one that comes next to it earlier stops walking there.
    if (people.check_group_target_next_to(slot) != 0) {
        c.anim_frame_no = 0;
        c.ai_status = AI_HACK_STRUCTURE;
    }
}

void blow(int32_t slot, Chimp& c) {
    if (classify_target_tile(c.target_tile) != 0) play_effect_at(c.tile_x, c.tile_y, SFX_RAM_HIT);
    warn_of_gate(c);
    // Read before the damage, which may take the wall flag off the tile; afterwards a breach could
    // not be told from a fallen building.
    const bool wall =
        c.target_tile >= 0 && c.target_tile < MAP_TILES && (g_world_map.tile_flags[c.target_tile] & TILE_WALL) != 0;
    if (damage_tile(c.target_tile, c.target_x, c.target_y, RAM_BLOW_DAMAGE, WALL_TAKES_BLOW, c.player, BLOW_MELEE) == 0)
        return;
    // Only a wall can open a way through its region link. If that gives a route, the task is not
    // asked for another target.
    if (wall && g_chimp_manager.route_via_region_link(slot, 0) != 0) return;
    // Cleared before the task is asked, so a refusal does not leave the ram holding a target that
    // is gone.
    c.target_tile = 0;
    if (give_chimp_task_target(slot, c.task) == 0) {
        c.anim_frame_no = 0;
        c.ai_status = MOVER_DECIDE;
    }
}

void battering(int32_t slot, Chimp& c) {
    c.frame_layout = 0;
    c.frame_delay = 3;
    if (g_chimp_manager.turn_chimp_toward_tile(slot, c.target_x, c.target_y) != 0) {
        standing_frames(c);
        return;
    }
    // The swing loops: past its last entry it starts again.
    if (c.anim_frame_no >= RAM_SWING_ENTRIES || c.anim_frame_no < 0) c.anim_frame_no = 0;
    const int32_t e = swing_entry(c.anim_frame_no);
    c.gfx_no = c.view_facing + 1;
    c.part2_gfx_no = c.view_facing + SWING_FRAME;
    // Entry 16 at facing 7 gives 7 + 9 + 128 = 144, the last frame before BODY_FRAME.
    c.part3_gfx_no = c.view_facing + SWING_FRAME + 8 * e;
    // The counter can rest on one entry for several ticks; without this test the blow would land
    // on each of them.
    if (c.frame_advanced == 0) return;
    if (c.anim_frame_no == SWING_SOUND_ENTRY) play_effect_at(c.tile_x, c.tile_y, SFX_SWING);
    // Counter 9 gives entry 10, so a full loop of 21 steps strikes once.
    if (e == RAM_BLOW_ENTRY) blow(slot, c);
}

void destroyed(Chimp& c) {
    c.part2_gfx_no = 0;
    c.part3_gfx_no = 0;
    siege_mover_wreck(c, WRECK_FRAME, WRECK_TICKS);
}

}  // namespace

void behave_battering_ram() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    siege_mover_bookkeeping(c);
    c.param = c.player;
    c.part_colour = c.player;
    switch (c.ai_status) {
        case MOVER_DECIDE:
            c.anim_sub_state = -1;
            c.speed_bonus = 0;
            standing_frames(c);
            // With four men inside, the ram keeps standing in this state until an order sets
            // another.
            if (c.crew < 4) c.ai_status = MOVER_CREW_WAIT;
            return;
        case MOVER_CREW_WAIT:
            c.faces_view = 0;
            standing_frames(c);
            c.anim_frame_no = 0;
            siege_mover_wait_for_crew(slot, c);
            return;
        case MOVER_MOVING:
        case AI_WALK_TO_ORDER: moving(slot, c); return;
        case AI_HACK_STRUCTURE: battering(slot, c); return;
        case AI_STAND:
            c.speed_bonus = 0;
            standing_frames(c);
            return;
        case AI_FADE_OUT: siege_crew_fade_out(slot, c, 4); return;
        case AI_DEATH_FIRST:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER: destroyed(c); return;
        default: return;
    }
}

}  // namespace vk
