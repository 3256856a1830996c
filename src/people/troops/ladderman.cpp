/*
 * Drives one ladderman for one tick, from carrying his ladder to a wall up to his fading out.
 * behave_ladderman() takes the slot in current_chimp, does the bookkeeping for his lord and group,
 * takes down a ladder whose holder has left the holding state, and then runs the handler of his
 * ai_status; a state without a handler goes to foot_troop_tick(). The walk to a wall ends in
 * mark_ladder_tile(), which unmark_ladder_tile() later undoes. Handlers hand over by writing
 * ai_status, which is acted on at the next tick, so they also clear the counters the next state
 * starts from.
 */
#include "people/troops/ladderman.h"

#include "buildings/entrances.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "buildings/wall_lines.h"
#include "military/siege_targets.h"
#include "military/tribes.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/troops/foot_troops.h"
#include "people/troops/troop_frames.h"
#include "people/workers/job_cycle.h"
#include "platform/sound/sound_ids.h"
#include "platform/sprites/sprite_store.h"
#include "platform/sound/sound_system.h"
#include "world/region_links.h"
#include "world/tile_flags.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

namespace vk {

namespace {

constexpr int32_t HOLD_FRAME = 161;
constexpr int32_t LADDERMAN_KIND = 7;
constexpr int32_t IDLE_FRAME = 129;
constexpr int32_t ALERT_FRAME = 145;
constexpr int32_t FALL_FRAME = 169;
constexpr int32_t DEATH_FRAME = 225;

// His idle and alert stands by the parity of his slot.
constexpr auto IDLE_EVEN = troop_frames<62>([](auto& r) {
    // held(f, n) gives n entries and run(a, b, n) gives n for each frame from a to b in either
    // direction, so run(3, 1, 2) is 3 3 2 2 1 1; the two lines add up to 62.
    r.held(1, 3).held(2, 3).held(3, 2).one(4).run(3, 1, 2).run(2, 7).held(8, 3).run(7, 6, 2).run(7, 11, 2);
    r.run(12, 15).held(16, 9).held(1, 3).held(2, 4).run(3, 2, 2);
});
constexpr auto IDLE_ODD = troop_frames<72>([](auto& r) {
    r.held(1, 3).held(2, 3).held(3, 2).held(4, 4).held(3, 3).held(2, 2).held(1, 5).run(2, 7).held(8, 10);
    r.run(7, 6, 2).run(7, 9, 2).held(8, 3).held(7, 6).held(8, 4).held(9, 4).run(10, 16);
});
constexpr auto ALERT_EVEN = troop_frames<16>([](auto& r) { r.run(1, 16); });
// The same 16 frames as the even stand with each held for two entries, so it lasts twice as long.
constexpr auto ALERT_ODD = troop_frames<32>([](auto& r) { r.run(1, 16, 2); });
// Knocked off his ladder, and his other deaths.
constexpr auto FALL = troop_frames<30>([](auto& r) { r.run(1, 6).held(7, 24); });
constexpr auto D83 = troop_frames<83>([](auto& r) { r.run(1, 24).held(24, 59); });

// A march_delay of 0 gives the fast gait (bonus 1) unless a climb or, on an order, his group's
// pace holds him back. From 1 to 70 he walks at bonus 0, and from 71 up he slides on at bonus -1
// in layout 0.
void set_gait(Chimp& c, bool order) {
    c.frame_layout = 16;
    c.base_frame = 1;
    c.speed_bonus = 0;
    if (c.march_delay > 70) {
        c.speed_bonus = -1;
        c.frame_layout = 0;
    } else if (c.march_delay == 0 && c.climb_slowdown == 0 && !(order && c.group_paced != 0)) {
        c.speed_bonus = 1;
    }
}

// The ladder he carries stands above him: his drawing anchor is raised
// by 16 while he stands and by 32 while he walks; holding the ladder up,
// fading and dying he has his sprite collection's own.
void raise_anchor_with_ladder(Chimp& c) {
    // Starting again from the collection's value keeps the raise from adding up tick after tick:
    // an anchor of 40 gives 56 standing and 72 walking, however long he stays in that state.
    if (c.sprite_set > 0 && c.sprite_set < GM1_COLLECTION_RECORDS)
        c.anchor_y = static_cast<int16_t>(g_sprite_store.collections[c.sprite_set].anchor_y);
    switch (c.ai_status) {
        case LADDERMAN_DECIDE:
        case LADDERMAN_IDLE:
        case LADDERMAN_ALERT: c.anchor_y = static_cast<int16_t>(c.anchor_y + 16); break;
        case AI_WALK_TO_ORDER:
        case AI_WALK_TO_WALL:
        case AI_GO_TO_SPOT:
        case AI_LEAVE_LINK: c.anchor_y = static_cast<int16_t>(c.anchor_y + 32); break;
        default: break;
    }
}

void decide(int32_t slot, Chimp& c) {
    c.anim_sub_state = -1;
    c.speed_bonus = 0;
    if (siege_worker_fade_in_and_arrival(slot, c, next_free_lord_spot_for_person)) return;
    c.anim_frame_no = 0;
    // An enemy at 81 to 400 puts him on alert; at 80 or nearer, or beyond 400, he idles. The
    // choice is made afresh whenever a stand has played to its end.
    c.ai_status = (c.enemyD > 400 || c.enemyD <= 80) ? LADDERMAN_IDLE : LADDERMAN_ALERT;
    // Going home overrides the stand just chosen. state_ticks has to start at 0 because fade_out()
    // measures his last ticks with it.
    if (c.task == TASK_GO_HOME) {
        c.state_ticks = 0;
        c.ai_status = AI_FADE_OUT;
    }
}

// Plays either stand, with the table picked by slot parity so that neighbours do not all move
// alike. He keeps the state until the animation ends and then goes back to decide().
void idle(int32_t slot, Chimp& c, bool alert) {
    c.frame_delay = 5;
    c.frame_layout = 0;
    const bool even = (slot & 1) == 0;
    const FrameTable t =
        alert ? (even ? ALERT_EVEN.table() : ALERT_ODD.table()) : (even ? IDLE_EVEN.table() : IDLE_ODD.table());
    if (play_troop_anim(c, {t, static_cast<int16_t>(alert ? ALERT_FRAME : IDLE_FRAME), VIEWS_PLAIN}) != 0) return;
    c.anim_frame_no = 0;
    c.ai_status = LADDERMAN_DECIDE;
    g_chimp_manager.unblock_chimp(slot);
}

void walk_to_wall(int32_t slot, Chimp& c) {
    set_gait(c, false);
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    // Holding is set before the wall is looked up, so the branch for 15 has to put another state
    // back; no ladder has been marked at that point.
    c.ai_status = AI_LADDERMAN_HOLDING;
    const int32_t d = first_wall_direction(g_world_map, c.tile_x, c.tile_y);
    if (d == 15) {
        c.ai_status = LADDERMAN_IDLE;
        return;
    }
    c.facing = static_cast<int16_t>(d);
    // The ladder may be marked only with the holding state set, since behave_ladderman() takes
    // down a placed ladder it finds in any other state on the next tick.
    mark_ladder_tile(slot);
    play_effect_at(c.tile_x, c.tile_y, SFX_LADDER);
}

void walk_to_order(int32_t slot, Chimp& c) {
    set_gait(c, true);
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    c.ai_status = LADDERMAN_DECIDE;
    if (c.task == TASK_GO_HOME) {
        // The fade starts at 4 here and at 0 after a death, but state_ticks alone decides the
        // removal, so both last equally long.
        c.fade = 4;
        c.state_ticks = 0;
        c.ai_status = AI_FADE_OUT;
    }
}

void fade_out(Chimp& c) {
    if (c.fade < 32) ++c.fade;
    // Counting from 0, the first 32 calls fade him and the 33rd removes him.
    if (++c.state_ticks > 32) c.status = CHIMP_REMOVED;  // never tallied as a loss
}

void death(Chimp& c) {
    c.facing = 0;
    c.frame_delay = 2;
    c.frame_layout = 0;
    int32_t running = 0;
    if (c.ai_status == AI_DEATH_FALL) {
        running = play_troop_anim(c, {FALL.table(), FALL_FRAME, VIEWS_EIGHT});
        // An entry can stay up for several ticks; frame_advanced limits the breaking sound to the
        // tick on which entry 1 comes up.
        if (running != 0 && c.anim_frame_no == 1 && c.frame_advanced != 0)
            play_effect_at(c.tile_x, c.tile_y, SFX_LADDER_BREAK);
    } else {
        running = play_troop_anim(c, {D83.table(), DEATH_FRAME, VIEWS_PLAIN});
    }
    if (running != 0) return;
    c.state_ticks = 0;
    c.fade = 0;
    c.ai_status = AI_FADE_OUT;
}

}  // namespace

void mark_ladder_tile(int32_t person) {
    Chimp* c = chimp_at(person);
    if (c == nullptr || c->tile < 0 || c->tile >= MAP_TILES) return;
    g_world_map.tile_flags[c->tile] |= TILE_LADDER;
    g_tile_searcher.create_region_link(LINK_LADDER, 0, person, 0, 0);
    c->ladder_placed = 1;
}

void unmark_ladder_tile(int32_t person) {
    Chimp* c = chimp_at(person);
    if (c == nullptr) return;
    WorldMap& m = g_world_map;
    TileSearcher& ts = g_tile_searcher;
    // The ladder's foot: the tile of its link while the link is his, else
    // the tile he stands on.
    int32_t foot = c->tile;
    // The link has to match by person and serial, because its slot may have passed to another
    // ladder since he stored the number.
    const int32_t link = c->ladder_link;
    if (link > 0 && link < REGION_LINK_SLOTS && ts.links[link].active != 0 && ts.links[link].chimp == person &&
        ts.links[link].subject_serial == c->serial)
        foot = ts.links[link].entry_a_tile;
    c->ladder_link = 0;
    // Both tiles are cleared because he may have left the foot already. When they are the same,
    // the second pass finds the flag gone and skips it.
    for (const int32_t t : {foot, static_cast<int32_t>(c->tile)}) {
        if (t < 0 || t >= MAP_TILES || (m.tile_flags[t] & TILE_LADDER) == 0) continue;
        m.tile_flags[t] &= ~TILE_LADDER;
        // The flag is cleared first so that the refresh works on the tile without its ladder.
        ts.refresh_tile(TILE_ROW[static_cast<size_t>(t)], t);
    }
    c->ladder_placed = 0;
}

void behave_ladderman() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    raise_anchor_with_ladder(c);
    c.param = c.player;
    if (LordRecord* l = g_lords_state.lord(c.player)) {
        ++l->troop_count_1340;
        ++l->troop_type_counts[LADDERMAN_KIND];
    }
    // Made non-zero once: the low 16 bits of the tick he first counts as a
    // troop (1 on a tick whose low bits are 0); readers test it against 0.
    if (c.military == 0) {
        const auto tick = static_cast<int16_t>(g_game_tick.tick_counter);
        c.military = tick != 0 ? tick : int16_t{1};
    }
    ensure_chimp_group(slot);
    // Has to come before the switch, so that a walk, a fight or a death starts with the ladder
    // already down.
    if (c.ladder_placed != 0 && c.ai_status != AI_LADDERMAN_HOLDING) unmark_ladder_tile(slot);
    switch (c.ai_status) {
        case LADDERMAN_DECIDE: decide(slot, c); return;
        case LADDERMAN_IDLE: idle(slot, c, false); return;
        case LADDERMAN_ALERT: idle(slot, c, true); return;
        // Nothing in this case changes ai_status: he holds on until code elsewhere does. The frame
        // is written directly, as there is no table to play.
        case AI_LADDERMAN_HOLDING:
            c.seated = 0;
            c.frame_layout = 0;
            c.draw_mode = -1;
            c.gfx_no = c.view_facing + HOLD_FRAME;
            return;
        case AI_WALK_TO_WALL: walk_to_wall(slot, c); return;
        case AI_WALK_TO_ORDER: walk_to_order(slot, c); return;
        case AI_LEAVE_LINK:
            set_gait(c, true);
            foot_troop_tick();
            return;
        case AI_FADE_OUT: fade_out(c); return;
        case AI_DEATH_FIRST:
        case AI_DEATH_FALL:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING: death(c); return;
        case AI_FIGHTING:
            // He never fights: back to what he was doing.
            resume_after_fight(slot);
            return;
        default: foot_troop_tick(); return;
    }
}

}  // namespace vk
