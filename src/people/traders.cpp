/*
 * Plays one visit of a trader and his horse to the trading lord's post. The trader walks to the
 * entrance, reports his arrival, fades through the door, and comes out again once the visit state
 * is `TRADER_VISITING`, then walks to the edge point. The horse has its own states but takes its
 * cues from the trader's `ai_status`, and both share the visit state in `g_lords_state`. A
 * completed visit is closed by the horse reaching the edge; when the trader cannot enter or is
 * gone, `end_visit` closes it.
 */
#include "people/traders.h"

#include "buildings/entrances.h"
#include "buildings/lords.h"
#include "buildings/market.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/workers/job_cycle.h"

#include <cstring>

namespace vk {

namespace {

constexpr int32_t WALK_LAYOUT = 16;
constexpr uint8_t FADE_FULL = 32;

// Reads the first two 32-bit values of the edge points as x and y. Copying the bytes avoids any
// demand on the alignment of the block.
void arrival_point(int32_t& x, int32_t& y) {
    const GameBlock& g = g_lords_state.game;
    std::memcpy(&x, g.edge_points, 4);
    std::memcpy(&y, g.edge_points + 4, 4);
}

// The trader hurries while the computer lords gather troops to attack.
int16_t hurry() { return g_siege_ai.attack_troop_count > 1 ? 1 : 0; }

void look(Chimp& c) {
    c.gfx_no = 1;
    c.frame_layout = WALK_LAYOUT;
}

// Step 2 is used for going in and -2 for coming out; `resume` is the state that follows the fade.
// The animation is rewound so that state starts at its first frame.
void door_fade(Chimp& c, int32_t step, int16_t resume) {
    c.anim_frame_no = 0;
    job_start_door_fade(c, step, resume);
}

// The door fade: the trader and the horse have no building, so its end
// rewinds none.
void door_fade_tick(int32_t slot, Chimp& c) { job_door_fade_tick(slot, c, false); }

// The shared ends: no death animation, then the fade-out and removal.
bool shared_end(int32_t slot, Chimp& c) {
    // Death is turned into the ordinary fade-out, which starts on the next call.
    if (c.ai_status >= AI_DEATH_FIRST && c.ai_status <= AI_DEATH_BURNING) {
        look(c);
        g_chimp_manager.relink_chimp_to_tile(slot);
        c.ai_status = AI_FADE_OUT;
        c.state_ticks = 0;
        return true;
    }
    if (c.ai_status == AI_FADE_OUT) {
        if (c.fade < FADE_FULL) ++c.fade;
        // Removal is timed by the ticks and not by `fade`, which stops at 32: counted from 0, the
        // 33rd call removes the figure, even if it was already partly faded.
        if (++c.state_ticks > FADE_FULL) c.status = CHIMP_REMOVED;
        return true;
    }
    if (c.ai_status == AI_FADE) {
        door_fade_tick(slot, c);
        return true;
    }
    return false;
}

// Ends the visit when it is still on (its people are leaving the world).
void end_visit() {
    // Both the trader and the horse can get here, so the state is tested to keep a visit that is
    // already over from being closed again.
    if (g_lords_state.game.trader_state != TRADER_NONE) g_lords_state.mark_trader_left();
}

}  // namespace

void behave_trader() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.param = 1;
    switch (c.ai_status) {
        case TRADER_SETTING_OUT: {
            look(c);
            const LordRecord* l = g_lords_state.lord(g_lords_state.game.trading_lord);
            // Without a trading lord the slot falls back to 0, and the lookup below decides
            // whether there is a post to visit.
            const int32_t post = l != nullptr ? l->key_buildings[KEY_BUILDING_TRADEPOST].slot : 0;
            const Structure* s = g_structure_table.used(post);
            // The null test comes first, so the entrance is checked just for a post in use. If
            // either test fails, the trader is removed before he sets out and the visit ends with
            // him.
            if (s == nullptr || check_structure_entrance(post, 1) == 0) {
                c.status = CHIMP_REMOVED;
                end_visit();
                return;
            }
            g_chimp_manager.walk_to_tile(slot, s->entrance_x, s->entrance_y, ROUTE_NEW_SEARCH);
            // The waiting horse reacts to this state by copying the trader's destination, so the
            // walk has to be requested before it is set.
            c.ai_status = TRADER_TO_TRADEPOST;
            return;
        }
        case TRADER_TO_TRADEPOST:
            c.speed_bonus = hurry();
            c.base_frame = 1;
            c.frame_layout = WALK_LAYOUT;
            g_chimp_manager.relink_chimp_to_tile(slot);
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            // Reported before the fade begins, so the arrival is on record by the time he is
            // inside.
            g_lords_state.mark_trader_arrived();
            door_fade(c, 2, TRADER_INSIDE);
            return;
        case TRADER_INSIDE:
            look(c);
            if (g_lords_state.game.trader_state != TRADER_VISITING) return;
            // Survives the fade and tells `TRADER_LEAVING` to request the way out on its first
            // call.
            c.phase = 1;
            door_fade(c, -2, TRADER_LEAVING);
            g_chimp_manager.stop_chimp_movement(slot);
            return;
        case TRADER_LEAVING:
            // Runs once per departure; with `phase` cleared, the later calls just follow the route
            // instead of requesting it anew.
            if (c.phase != 0) {
                int32_t x = 0, y = 0;
                arrival_point(x, y);
                g_chimp_manager.walk_to_tile(slot, x, y, ROUTE_NEW_SEARCH);
                c.phase = 0;
            }
            c.speed_bonus = hurry();
            look(c);
            g_chimp_manager.relink_chimp_to_tile(slot);
            // He goes without closing the visit himself; that is left to the horse, whether it
            // reaches the edge or finds him gone.
            if (g_chimp_manager.chimp_route_finished(slot) != 0) c.status = CHIMP_REMOVED;
            return;
        default: shared_end(slot, c); return;
    }
}

void behave_trader_horse() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    const Chimp* trader = chimp_at(c.leader_chimp);
    // The horse knows its trader by slot and serial, the latter kept in `building_serial`. A
    // different serial means the slot now belongs to someone else.
    if (trader == nullptr || trader->status == CHIMP_FREE || trader->serial != c.building_serial) {
        // The trader has left the world before his horse: the visit is over.
        c.status = CHIMP_REMOVED;
        end_visit();
        // The switch below still runs on this call, so the pointer is cleared to keep the waiting
        // state from following a stranger.
        trader = nullptr;
    }
    c.param = 0;
    c.speed_bonus = 0;
    switch (c.ai_status) {
        // Used twice in a visit: before the walk to the post and again while the trader is inside.
        // The trader's state tells which of the two departures comes next.
        case HORSE_WAITING:
            look(c);
            g_chimp_manager.stop_and_unlink_chimp(slot);
            if (trader == nullptr) return;
            if (trader->ai_status == TRADER_TO_TRADEPOST) {
                // Takes the trader's own destination, so the horse needs no lookup of the post.
                g_chimp_manager.walk_to_tile(slot, trader->dest_x, trader->dest_y, ROUTE_NEW_SEARCH);
                c.ai_status = HORSE_FOLLOWING;
                c.march_delay = HORSE_HOLD_BACK;
            } else if (trader->ai_status == TRADER_LEAVING) {
                // Set before the fade, so that `HORSE_LEAVING` requests its route when the fade is
                // over.
                c.phase = 1;
                c.march_delay = HORSE_HOLD_BACK;
                door_fade(c, -2, HORSE_LEAVING);
                g_chimp_manager.stop_chimp_movement(slot);
            }
            return;
        case HORSE_FOLLOWING:
            g_chimp_manager.relink_chimp_to_tile(slot);
            c.base_frame = 1;
            c.frame_layout = WALK_LAYOUT;
            // It holds back for its first steps; a walk shorter than that
            // ends all the same.
            if (g_chimp_manager.chimp_route_finished(slot) == 0) {
                // `speed_bonus` is reset to 0 at the top of every call, so the slower pace must be
                // renewed for as long as `march_delay` lasts.
                if (c.march_delay != 0) c.speed_bonus = -1;
                return;
            }
            c.march_delay = 0;
            door_fade(c, 2, HORSE_INSIDE);
            return;
        case HORSE_INSIDE:
            look(c);
            // Goes back to waiting, because that is the state in which the horse notices the
            // trader leaving.
            if (g_lords_state.game.trader_state == TRADER_VISITING) c.ai_status = HORSE_WAITING;
            return;
        case HORSE_LEAVING:
            if (c.phase != 0) {
                int32_t x = 0, y = 0;
                arrival_point(x, y);
                g_chimp_manager.walk_to_tile(slot, x, y, ROUTE_NEW_SEARCH);
                c.phase = 0;
            }
            c.base_frame = 1;
            c.frame_layout = WALK_LAYOUT;
            // It holds back for its first steps; a walk shorter than that
            // ends all the same.
            if (g_chimp_manager.chimp_route_finished(slot) == 0) {
                if (c.march_delay != 0) c.speed_bonus = -1;
                return;
            }
            c.march_delay = 0;
            // The regular end of a visit: it closes when the horse has finished the walk to the
            // edge.
            g_lords_state.mark_trader_left();
            c.status = CHIMP_REMOVED;
            return;
        default: shared_end(slot, c); return;
    }
}

}  // namespace vk
