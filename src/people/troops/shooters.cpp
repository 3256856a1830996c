/*
 * Runs the archer and the crossbowman through one shared cycle of deciding, drawing, aiming and
 * shooting, with idle and alert stands while there is nothing to shoot at. behave_shooter() does
 * the bookkeeping and picks a handler by ai_status; a state it does not handle goes to
 * foot_troop_tick(). A target found by find_ranged_target() is kept as slot and serial, checked
 * again by aim() and release(), and shot at by release(). reposition_toward_target() can put a
 * walk to a better tile of the building in front of the draw. The flag target_alert links the
 * stands to the shot: a pending target sets it when it cuts a stand short, and a launched missile
 * clears it.
 */
#include "people/troops/shooters.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/group_orders.h"
#include "military/siege_targets.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/missiles.h"
#include "people/ranged_targeting.h"
#include "people/troops/foot_troops.h"
#include "people/troops/troop_frames.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "world/pitch_ditches.h"
#include "world/tile_flags.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

namespace vk {

namespace {

// --- Frame tables ----------------------------------------------------------

// Drawing the weapon.
constexpr auto ARCHER_DRAW = troop_frames<19>([](auto& r) { r.held(1, 4).held(2, 3).run(3, 8, 2); });
// The winding frames 4 to 7 are played seven times in the middle: 7 + 28 + 11 entries make 46.
constexpr auto BOLT_DRAW = troop_frames<46>([](auto& r) {
    r.run(1, 7);
    for (int32_t k = 0; k < 7; ++k) r.run(4, 7);
    r.run(9, 19);
});
// Aiming, level and at a height.
constexpr auto ARCHER_AIM_LEVEL = troop_frames<1>([](auto& r) { r.one(1); });
// One table serves both tilts; aim_anim() tells them apart by the first frame, 449 or 545.
constexpr auto ARCHER_AIM_TILTED = troop_frames<8>([](auto& r) { r.run(1, 4, 2); });
// The three crossbow aims share frames 1 to 3, and each shooting table goes on where its aim
// stops: level from 3 to 4, up from 17 to 18, down from 10 to 11. Changing one table means
// changing its partner.
constexpr auto BOLT_AIM_LEVEL = troop_frames<6>([](auto& r) { r.run(1, 3).held(3, 3); });
constexpr auto BOLT_AIM_UP = troop_frames<6>([](auto& r) { r.run(1, 3).run(15, 17); });
constexpr auto BOLT_AIM_DOWN = troop_frames<6>([](auto& r) { r.run(1, 3).run(8, 10); });
// Shooting.
constexpr auto ARCHER_SHOOT =
    troop_frames<23>([](auto& r) { r.one(1).held(2, 2).held(3, 3).held(4, 4).held(5, 5).run(6, 8).held(8, 5); });
constexpr auto BOLT_SHOOT_LEVEL = troop_frames<24>([](auto& r) { r.run(4, 7).held(7, 20); });
constexpr auto BOLT_SHOOT_UP = troop_frames<20>([](auto& r) { r.run(18, 20).held(20, 16).one(21); });
constexpr auto BOLT_SHOOT_DOWN = troop_frames<20>([](auto& r) { r.held(11, 2).held(12, 16).run(13, 14); });
// The archer's alert stand, and his idle: sit down, sit (two ways), stand up.
constexpr auto ARCHER_ALERT_ODD =
    troop_frames<42>([](auto& r) { r.one(1).one(2).held(3, 8).one(2).run(1, 16).run(15, 1); });
constexpr auto ARCHER_ALERT_EVEN = troop_frames<34>([](auto& r) { r.run(1, 16).run(16, 1).held(1, 2); });
constexpr auto ARCHER_SIT_DOWN = troop_frames<16>([](auto& r) { r.run(1, 6).run(7, 11, 2); });
// Three passes over 12 to 15 with each frame held twice make 24 entries, and the hold on 15 brings
// them to 32.
constexpr auto ARCHER_SIT_A = troop_frames<32>([](auto& r) {
    for (int32_t k = 0; k < 3; ++k) r.run(12, 15, 2);
    r.held(15, 8);
});
constexpr auto ARCHER_SIT_B = troop_frames<192>([](auto& r) { r.held(12, 192); });
constexpr auto ARCHER_STAND_UP = troop_frames<11>([](auto& r) { r.run(11, 1); });
constexpr auto ARCHER_CHEER = troop_frames<155>([](auto& r) {
    r.run(1, 3, 2);
    r.run(4, 12, 3).run(11, 4, 3).run(5, 12, 3).run(11, 4, 3).run(5, 8, 3);
    r.run(9, 12, 2);
    r.run(11, 4, 3);
    r.run(3, 1, 2);
});
// The crossbowman's idle and alert stands. (His odd idle is written as 53
// entries in the table of his animations, but its runs, 1-7 and back down
// with each held 4, make 52; the odd alert's runs make 32, not 31.)
constexpr auto BOLT_IDLE_ODD = troop_frames<52>([](auto& r) { r.run(1, 7, 4).run(6, 1, 4); });
constexpr auto BOLT_IDLE_EVEN = troop_frames<82>([](auto& r) {
    r.held(8, 4).run(9, 11).held(11, 15).run(12, 16).held(16, 26).run(15, 10).one(10).held(9, 2).held(8, 20);
});
constexpr auto BOLT_ALERT_ODD = troop_frames<32>([](auto& r) { r.run(1, 7, 2).held(8, 4).run(7, 1, 2); });
constexpr auto BOLT_ALERT_EVEN =
    troop_frames<26>([](auto& r) { r.run(1, 8).held(8, 3).held(9, 2).held(10, 8).run(11, 15); });

constexpr TroopAnim plain(const FrameTable& t, int32_t first) { return {t, static_cast<int16_t>(first), VIEWS_PLAIN}; }
constexpr TroopAnim eight_way(const FrameTable& t, int32_t first) {
    return {t, static_cast<int16_t>(first), VIEWS_EIGHT};
}

constexpr int32_t ARCHER_ALERT_FRAME = 689;
constexpr int32_t ARCHER_IDLE_FRAME = 705;
constexpr int32_t ARCHER_CHEER_FRAME = 640;  // + view facing / 2 + entry
constexpr int32_t BOLT_IDLE_FRAME = 145;
constexpr int32_t BOLT_ALERT_FRAME = 129;
constexpr int32_t CHEERS_COUNTED = 5;

// The lord's countdown that runs after a siege, and the value that makes
// the archers cheer even with enemies about.
constexpr int32_t CHEER_ALWAYS = 100000;

bool archer(const Chimp& c) { return c.type == PERSON_ARCHER; }

// Tells whether he has been given something to shoot at. A pitch ditch counts for the archer
// alone, so a crossbowman with that target type behaves as if he had none.
bool target_pending(const Chimp& c) {
    const int16_t k = c.target_type;
    return k == TARGET_PERSON || k == TARGET_TILE || k == TARGET_BUILDING || (archer(c) && k == TARGET_PITCH_DITCH);
}

// The serial guards against a slot that has gone to somebody else since the target was chosen, and
// a dying target no longer counts. Slot 0 and negative values, which mark shots at a place, give
// null.
const Chimp* live_target(const Chimp& c) {
    const Chimp* t = chimp_at(c.shot_target);
    if (c.shot_target <= 0 || t == nullptr) return nullptr;
    if (t->status != CHIMP_ACTIVE || t->serial != c.target_serial || t->dying != 0) return nullptr;
    return t;
}

// In a networked game this is false, so there the selection has no say in whether an archer sits.
bool selected_here(const Chimp& c) { return c.selected != 0 && g_net_session.networked == 0; }

// The range test comes first because the tile indexes the flags; a tile off the map counts as open
// ground.
bool on_wall_or_solid(const Chimp& c) {
    return c.tile >= 0 && c.tile < MAP_TILES &&
           (g_world_map.tile_flags[c.tile] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) != 0;
}

void engage(int32_t slot, Chimp& c) {
    // A shooter on his way to an order keeps walking and does not stop to draw.
    if (c.ai_status == AI_WALK_TO_ORDER) return;
    c.anim_frame_no = 0;
    // Set before the call, because reposition_toward_target() replaces it with AI_REPOSITION when
    // it starts a walk. When the call returns 0 the draw stands and he shoots from where he is.
    c.ai_status = SHOOTER_DRAW;
    reposition_toward_target(slot);
}

// The order of the steps is the priority: arrival, the archer's moat orders, a pending target, the
// cheer, and last the stands by enemy distance. A pending target that cannot be found falls
// through to the later steps.
void decide(int32_t slot, Chimp& c) {
    c.anim_sub_state = -1;
    c.speed_bonus = 0;
    if (troop_fade_in_and_arrival(slot)) return;
    if (archer(c) && troop_moat_order(slot)) return;
    if (target_pending(c) && find_ranged_target(slot) != 0) {
        engage(slot, c);
        return;
    }
    c.anim_frame_no = 0;
    // The siege is over: the archers cheer.
    if (archer(c)) {
        const LordRecord* l = g_lords_state.lord(c.player);
        // The cheer needs a running countdown and either no enemy within 400 or the special value,
        // which overrides the distance.
        if (l != nullptr && l->siege_countdown > 0 && (c.enemyD > 400 || l->siege_countdown == CHEER_ALWAYS)) {
            c.ai_status = ARCHER_CELEBRATE;
            return;
        }
    }
    if (c.enemyD > 400) {
        c.ai_status = archer(c) ? ARCHER_IDLE : CROSSBOWMAN_IDLE;
        return;
    }
    // From 353 to 400 he stands alert without searching; from 352 down he searches and stands
    // alert if nothing turns up. A distance of 380 therefore gives the alert at once, and 300
    // costs a search first.
    if (c.enemyD > 352) {
        c.ai_status = archer(c) ? ARCHER_ALERT : CROSSBOWMAN_ALERT;
        return;
    }
    if (find_ranged_target(slot) != 0) engage(slot, c);
    else c.ai_status = archer(c) ? ARCHER_ALERT : CROSSBOWMAN_ALERT;
}

// --- Idle, alert and the cheer ---------------------------------------------

// A pending target cuts an idle or alert animation short, once until the
// next shot.
bool cut_for_target(Chimp& c) {
    // The flag makes the cut happen once: without it a pending target he cannot reach would end
    // every stand on its first tick. release() clears it.
    if (c.target_alert != 0 || !target_pending(c)) return false;
    c.target_alert = 1;
    return true;
}

// Common end of the stands: the frame count restarts and decide() chooses again on the next tick,
// after the person has been given the chance to leave a blocked tile.
void idle_ends(int32_t slot, Chimp& c) {
    c.anim_frame_no = 0;
    c.ai_status = SHOOTER_DECIDE;
    g_chimp_manager.unblock_chimp(slot);
}

// The archer's idle: he stands a while, sits down, sits on and stands up
// again where he may not sit.
void archer_idle(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    c.sa = 1;
    bool cut = cut_for_target(c);
    // An enemy below 400 cuts the animation at once. At exactly 400 it plays to its end, and the
    // test for 400 or less further down then sends him to decide().
    if (c.enemyD < 400) cut = true;
    // decide() leaves -1 here, so the first tick of an idle enters this branch. Starting at slot &
    // 15 keeps neighbours out of step: slot 37 starts at 5.
    if (c.anim_sub_state < SUB_STAND_UP) {
        c.anim_frame_no = slot & 15;
        c.anim_sub_state = SUB_STAND;
    }
    const bool selected = selected_here(c);
    const int16_t sub = c.anim_sub_state;
    const bool seated_sub = sub == SUB_SIT_DOWN || sub == SUB_SEATED_A || sub == SUB_SEATED_B;
    int32_t running = 0;
    // When the animation is cut, or a selected archer is in a seated sub-state, nothing is played
    // and running stays 0, so the code below picks the next step in this same tick.
    if (!cut && !(selected && seated_sub)) {
        switch (sub) {
            case SUB_SIT_DOWN: running = play_troop_anim(c, plain(ARCHER_SIT_DOWN.table(), ARCHER_IDLE_FRAME)); break;
            case SUB_SEATED_A: running = play_troop_anim(c, plain(ARCHER_SIT_A.table(), ARCHER_IDLE_FRAME)); break;
            case SUB_SEATED_B: running = play_troop_anim(c, plain(ARCHER_SIT_B.table(), ARCHER_IDLE_FRAME)); break;
            case SUB_STAND_UP:
                c.faces_view = 1;
                running = play_troop_anim(c, plain(ARCHER_STAND_UP.table(), ARCHER_IDLE_FRAME));
                break;
            default:
                // He stands on his walking frames for a while of his own.
                c.frame_layout = 16;
                c.base_frame = 1;
                // His random value sets the length of the stand: low bits of 0 let it run through
                // entry 2, 10 through entry 42 and 31 through entry 126.
                running = c.anim_frame_no <= (c.random & 31) * 4 + 2 ? 1 : 0;
                break;
        }
    }
    if (running != 0) return;
    animation_finished = 1;
    c.anim_frame_no = 0;
    if (c.enemyD <= 400 || target_pending(c)) {
        c.ai_status = SHOOTER_DECIDE;
        return;
    }
    // This call also updates c.seated, so the corrections below work on the new value and may have
    // to undo it.
    int16_t next = next_seated_sub_state(c, sub);
    if (selected) {
        if (sub == SUB_SIT_DOWN) {
            // Selected before he sat: he stays on his feet.
            next = SUB_STAND;
            c.seated = 0;
        } else if (c.seated != 0) {
            next = SUB_STAND_UP;
        }
    } else {
        g_chimp_manager.unblock_chimp(slot);
        // On open ground a stand is followed by sitting down. On a wall or a solid footprint the
        // stand repeats, and an archer who is seated there gets up.
        if (!on_wall_or_solid(c)) {
            if (next == SUB_STAND) next = SUB_SIT_DOWN;
        } else if (c.seated != 0) {
            next = SUB_STAND_UP;
        }
    }
    c.anim_sub_state = next;
}

// The archer's alert stand; a seated archer gets up first.
void archer_alert(int32_t slot, Chimp& c) {
    c.frame_delay = 5;
    c.frame_layout = 0;
    c.sa = 1;
    const bool cut = cut_for_target(c);
    if (c.seated != 0) {
        c.faces_view = 1;
        // A cut skips the getting-up animation but not the resets below, so he counts as standing
        // before decide() can send him to draw.
        if (!cut && play_troop_anim(c, plain(ARCHER_STAND_UP.table(), ARCHER_IDLE_FRAME)) != 0) return;
        c.anim_sub_state = SUB_STAND;
        c.seated = 0;
        c.anim_frame_no = 0;
        if (!cut) return;  // the alert stand follows
    } else if (!cut) {
        const FrameTable t = (slot & 1) != 0 ? ARCHER_ALERT_ODD.table() : ARCHER_ALERT_EVEN.table();
        if (play_troop_anim(c, plain(t, ARCHER_ALERT_FRAME)) != 0) return;
    } else {
        animation_finished = 1;
    }
    idle_ends(slot, c);
}

// Serves both stands, chosen by alert. The table goes by his random value and not by his slot, and
// a cut leaves running at 0 so that the stand ends in the same tick.
void crossbowman_idle(int32_t slot, Chimp& c, bool alert) {
    c.frame_delay = 3;
    c.frame_layout = 0;
    c.sa = 1;
    const LordRecord* l = g_lords_state.lord(c.player);
    const bool enemies = l != nullptr && l->enemy_troops > 0;
    bool cut = cut_for_target(c);
    // A near enemy cuts the idle only while his lord has enemy troops counted. The alert stand has
    // no distance test, since it is the one decide() picks for near enemies anyway.
    if (!alert && c.enemyD < 400 && enemies) cut = true;
    const bool odd = (c.random & 1) != 0;
    int32_t running = 0;
    if (cut) animation_finished = 1;
    else if (alert)
        running = play_troop_anim(c, plain(odd ? BOLT_ALERT_ODD.table() : BOLT_ALERT_EVEN.table(), BOLT_ALERT_FRAME));
    else running = play_troop_anim(c, plain(odd ? BOLT_IDLE_ODD.table() : BOLT_IDLE_EVEN.table(), BOLT_IDLE_FRAME));
    if (running != 0) return;
    idle_ends(slot, c);
}

void celebrate(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    troop_face_signpost(slot);
    // Two neighbouring view facings share a first frame: 6 and 7 both give 640 + 3 + 1 = 644.
    const int32_t first = ARCHER_CHEER_FRAME + c.view_facing / 2 + 1;
    if (play_troop_anim(c, plain(ARCHER_CHEER.table(), first)) != 0) return;
    c.anim_frame_no = 0;
    c.anim_sub_state =
        static_cast<int16_t>(c.anim_sub_state >= CHEERS_COUNTED || c.anim_sub_state < 0 ? 0 : c.anim_sub_state + 1);
    c.ai_status = SHOOTER_DECIDE;
}

// --- Walking ---------------------------------------------------------------

// Walking to an order (the archer's 2, the crossbowman's 3 and 101) or to
// a better tile of a tower (123).
//
// A volley on the move: the leader of a group with a stance, while it walks
// a patrol or belongs to a computer lord, now and then (one tick in 32,
// staggered by his own random value) looks for a person to shoot at and
// has the whole group's shooters loose at him. 1 when the volley was
// ordered.
bool group_volley(int32_t slot, Chimp& c) {
    // The cheap tests come first and the target search last, as the search would otherwise run for
    // every walking shooter on every tick. The group serial rules out a group slot that has been
    // reused.
    if (c.tribe <= 0 || group_serial_matches(c.tribe, c.tribe_serial) == 0) return false;
    const Tribe* t = g_tribe_table.active(c.tribe);
    if (t == nullptr || t->leader != slot || t->stance == 0) return false;
    if (t->move_mode == 0 && player_slot_used(c.player) != 0) return false;
    // True when the low five bits of the clock equal those of his random value: with 5 he looks at
    // clock 5, 37, 69 and so on.
    if (((c.random ^ g_lords_state.game.game_clock) & 31) != 0) return false;
    // The search may also settle on something that is not a person; only a positive slot can be
    // handed to the group as a target.
    if (find_ranged_target(slot) == 0 || c.shot_target <= 0) return false;
    const int32_t target = c.shot_target;
    const Chimp* p = chimp_at(target);
    if (p == nullptr || p->serial != c.target_serial) return false;
    order_group_action(c.tribe, GROUP_ORDER_SHOOTERS_COUNTER_ATTACK, target, p->serial, 0);
    return true;
}

// Held back by a march they walk; otherwise the crossbowman always walks,
// and the archer runs unless he climbs, his group moves in a formation or he
// keeps his group's pace.
void walk(int32_t slot, Chimp& c) {
    troop_walking_gait(c);
    // A volley or a contact ends the tick before the route is looked at, as either may have given
    // him other work that the arrival code would overwrite.
    if (group_volley(slot, c)) return;
    if (troop_contact(slot)) return;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    // Has to be read before the state is overwritten just below.
    const bool repositioned = c.ai_status == AI_REPOSITION;
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    c.ai_status = SHOOTER_DECIDE;
    if (repositioned) {
        // Off a tile he may not stand on, then back to the shot.
        g_chimp_manager.unblock_chimp(slot);
        // unblock_chimp() may have started a walk off a blocked tile. That walk is relabelled as a
        // reposition, so that its end comes back here and leads to the draw; otherwise he draws
        // now.
        c.ai_status =
            c.ai_status == AI_WALK_TO_ORDER ? static_cast<int16_t>(AI_REPOSITION) : static_cast<int16_t>(SHOOTER_DRAW);
    }
    // Going home comes last so that it overrides both the decision and the draw.
    if (c.task == TASK_GO_HOME) {
        c.state_ticks = 0;
        c.ai_status = AI_FADE_OUT;
    }
}

// --- Draw, aim and shoot ---------------------------------------------------

void draw(Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    c.faces_view = 0;
    const TroopAnim a = archer(c) ? eight_way(ARCHER_DRAW.table(), 257) : eight_way(BOLT_DRAW.table(), 401);
    if (play_troop_anim(c, a) != 0) {
        // The winding sound belongs to entry 6, and frame_advanced keeps it from starting again
        // while that entry stays up.
        if (!archer(c) && c.frame_advanced != 0 && c.anim_frame_no == 6)
            play_effect_at(c.tile_x, c.tile_y, SFX_CROSSBOW_WIND);
        return;
    }
    c.anim_frame_no = 0;
    c.ai_status = SHOOTER_AIM;
}

// The aiming and shooting animations by the aim elevation (1: the target
// stands far below, -1: far above).
TroopAnim aim_anim(const Chimp& c) {
    if (archer(c)) {
        if (c.aim_elevation > 0) return eight_way(ARCHER_AIM_TILTED.table(), 449);
        if (c.aim_elevation < 0) return eight_way(ARCHER_AIM_TILTED.table(), 545);
        return eight_way(ARCHER_AIM_LEVEL.table(), 321);
    }
    if (c.aim_elevation > 0) return eight_way(BOLT_AIM_UP.table(), 233);
    if (c.aim_elevation < 0) return eight_way(BOLT_AIM_DOWN.table(), 233);
    return eight_way(BOLT_AIM_LEVEL.table(), 233);
}
// Goes by the sign of aim_elevation just as aim_anim() does, so that the shot continues the pose
// he aimed in.
TroopAnim shoot_anim(const Chimp& c) {
    if (archer(c)) {
        const int32_t first = c.aim_elevation > 0 ? 481 : c.aim_elevation < 0 ? 577 : 385;
        return eight_way(ARCHER_SHOOT.table(), first);
    }
    if (c.aim_elevation > 0) return eight_way(BOLT_SHOOT_UP.table(), 233);
    if (c.aim_elevation < 0) return eight_way(BOLT_SHOOT_DOWN.table(), 233);
    return eight_way(BOLT_SHOOT_LEVEL.table(), 233);
}

// The archer's pitch-ditch target: the ditch entry, when it is one.
const PitchDitch* target_ditch(const Chimp& c) {
    // Null for a crossbowman, for another kind of target and for an index outside 1 to
    // PITCH_DITCH_SLOTS - 1, so callers have to test the result.
    if (!archer(c) || c.target_type != TARGET_PITCH_DITCH) return nullptr;
    if (c.target_building <= 0 || c.target_building >= PITCH_DITCH_SLOTS) return nullptr;
    return &g_world_map.pitch_ditches.entries[c.target_building];
}

// The kinds of target are told apart in the same order as in reposition_toward_target(), so he
// faces the place he moved toward. A ditch or building that is no longer found leaves his facing
// as it is.
void turn_to_target(int32_t slot, Chimp& c) {
    ChimpManager& m = g_chimp_manager;
    if (c.target_type == TARGET_PITCH_DITCH && archer(c)) {
        if (const PitchDitch* d = target_ditch(c)) m.turn_chimp_toward_tile(slot, d->x, d->y);
    } else if (c.target_type == TARGET_BUILDING) {
        if (const Structure* s = g_structure_table.used(c.target_building))
            m.turn_chimp_toward_tile(slot, s->tile_x, s->tile_y);
    } else if (c.target_type == TARGET_TILE || c.shot_target == SHOT_AT_PERSON_PLACE || c.shot_target < 0) {
        // Aim coordinates count eight to a tile, so an aim_x of 805 lies on tile 100.
        m.turn_chimp_toward_tile(slot, c.aim_x / 8, c.aim_y / 8);
    } else {
        m.turn_chimp_toward_chimp(slot, c.shot_target);
    }
}

void aim(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    turn_to_target(slot, c);
    if (play_troop_anim(c, aim_anim(c)) != 0) return;
    c.anim_frame_no = 0;
    // A shot at a place has nobody to follow, so the aim point chosen earlier stays as it is.
    if (c.shot_target < 0) {
        c.ai_status = SHOOTER_SHOOT;
        return;
    }
    if (const Chimp* t = live_target(c)) {
        // The aim point is taken when the aiming ends, since the target may have moved during the
        // animation; a jump counts toward its height.
        c.aim_x = t->fine_x;
        c.aim_y = t->fine_y;
        c.aim_z = static_cast<int16_t>(t->z + t->jump);
        c.ai_status = SHOOTER_SHOOT;
        return;
    }
    // With the target gone he looks for another. If one is found the state stays at aiming, and
    // the animation starts over from entry 0 toward the new target.
    if (find_ranged_target(slot) == 0) c.ai_status = SHOOTER_DECIDE;
}

void release(int32_t slot, Chimp& c) {
    const bool burning = archer(c) && kind14_missile_near(c.tile_x, c.tile_y, c.z + c.jump) != 0;
    const bool ditch = archer(c) && c.target_type == TARGET_PITCH_DITCH;
    // A person is shot at only if he is still there and the line of flight is open, measured from
    // 30 above the shooter to 26 above the target. Shots at a place skip both tests.
    if (c.shot_target >= 0) {
        const Chimp* t = live_target(c);
        int32_t clear = 0;
        if (t != nullptr)
            clear =
                line_of_flight_clear(c.fine_x, c.fine_y, c.z + c.jump + 30, t->fine_x, t->fine_y, t->z + t->jump + 26);
        if (clear <= 0) {
            // No missile leaves in this branch. He returns to aiming if another target is found
            // and to decide() if not; a walk to an order is left alone. target_alert stays as it
            // was, because nothing was shot.
            if (find_ranged_target(slot) == 0) c.ai_status = SHOOTER_DECIDE;
            else if (c.ai_status != AI_WALK_TO_ORDER) c.ai_status = SHOOTER_AIM;
            c.anim_frame_no = 0;
            return;
        }
        // Runs before the launch because it settles the aim point that launch_missile() is given;
        // clear, the result of the flight test, is passed on to it.
        aim_shot_at_chimp(slot, c.shot_target, clear);
        launch_missile(slot, shooter_shot_kind(c.type, true, burning, ditch), c.aim_x, c.aim_y, c.aim_z + 30);
    } else {
        aim_shot_at_chimp(slot, -1, 200);
        // A ditch is struck at its own tile's ground, wherever the scatter
        // took the aim point.
        int32_t height = c.aim_z + 30;
        if (ditch) {
            const PitchDitch* d = target_ditch(c);
            // A ditch on ground of height 8 is aimed at 12. Without a valid ditch tile the height
            // stays at aim_z + 30.
            if (d != nullptr && d->tile >= 0 && d->tile < MAP_TILES) height = g_world_map.height[d->tile] + 4;
        }
        launch_missile(slot, shooter_shot_kind(c.type, false, burning, ditch), c.aim_x, c.aim_y, height);
    }
    if (archer(c)) play_effect_at(c.tile_x, c.tile_y, burning ? SFX_FLAME_ARROW : SFX_BOW_TWANG);
    else play_effect_at(c.tile_x, c.tile_y, SFX_CROSSBOW);
    // Reached only after a launch, so the next pending target may again cut a stand short.
    c.target_alert = 0;
}

void shoot(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    if (play_troop_anim(c, shoot_anim(c)) != 0) {
        bool now = false;
        if (archer(c)) {
            // The arrow leaves on the tick entry 6 comes up, or earlier when shoot_now asks for
            // it. The request is cleared right away so that it counts for one tick.
            now = (c.frame_advanced != 0 && c.anim_frame_no == 6) || c.shoot_now != 0;
            c.shoot_now = 0;
        } else {
            // The bolt leaves at entry 2, much sooner than the arrow, since its winding was done
            // in the draw.
            now = c.frame_advanced != 0 && c.anim_frame_no == 2;
        }
        // release() may send him back to aiming or deciding, so the function returns at once and
        // leaves the state it set.
        if (now) release(slot, c);
        return;
    }
    c.anim_frame_no = 0;
    c.ai_status = SHOOTER_DECIDE;
}

void behave_shooter() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    troop_bookkeeping(slot);
    // The archer's burning ditch: nothing left to ignite.
    if (archer(c) && c.target_type == TARGET_PITCH_DITCH) {
        const PitchDitch* d = c.target_building > 0 && c.target_building < PITCH_DITCH_SLOTS
                                  ? &g_world_map.pitch_ditches.entries[c.target_building]
                                  : nullptr;
        // Changing the target type here, before the state is handled, means that target_pending()
        // and target_ditch() no longer take the ditch for a target in this tick.
        if (d == nullptr || d->stage > 1) c.target_type = ORDER_MOAT_FAILED;
    }
    // The states common to both types are handled first. The rest need a switch for each type,
    // because the two number their own states differently: walking is 2 for the archer and 3 for
    // the crossbowman.
    switch (c.ai_status) {
        case SHOOTER_DECIDE: decide(slot, c); return;
        case SHOOTER_DRAW: draw(c); return;
        case SHOOTER_AIM: aim(slot, c); return;
        case SHOOTER_SHOOT: shoot(slot, c); return;
        case AI_WALK_TO_ORDER:
        case AI_REPOSITION: walk(slot, c); return;
        default: break;
    }
    if (archer(c)) {
        switch (c.ai_status) {
            case ARCHER_IDLE: archer_idle(slot, c); return;
            case ARCHER_ALERT: archer_alert(slot, c); return;
            case ARCHER_CELEBRATE: celebrate(slot, c); return;
            case ARCHER_WALKING: walk(slot, c); return;
            // Only the state changes in this tick; the moat work itself starts on the next one,
            // when the new state falls through to foot_troop_tick().
            case ARCHER_DIG_ALIAS: c.ai_status = AI_DIG_MOAT; return;
            case ARCHER_FILL_ALIAS: c.ai_status = AI_FILL_MOAT; return;
            default: break;
        }
    } else {
        switch (c.ai_status) {
            case CROSSBOWMAN_IDLE: crossbowman_idle(slot, c, false); return;
            case CROSSBOWMAN_ALERT: crossbowman_idle(slot, c, true); return;
            case CROSSBOWMAN_WALKING: walk(slot, c); return;
            default: break;
        }
    }
    // Reached by the states neither switch returned from, such as the moat work an alias led to.
    foot_troop_tick();
}

}  // namespace

// A bolt ignores burning and at_ditch. For an arrow the ditch matters only while it burns: a
// burning one at a ditch gives the ditch arrow, and one that does not burn gives the short arrow
// when no person is the target.
int32_t shooter_shot_kind(int32_t type, bool at_person, bool burning, bool at_ditch) {
    if (type == PERSON_CROSSBOWMAN) return at_person ? MISSILE_KIND_BOLT : MISSILE_KIND_SHORT_BOLT;
    if (burning && at_ditch) return MISSILE_KIND_DITCH_ARROW;
    if (burning) return at_person ? MISSILE_KIND_BURNING_ARROW : MISSILE_KIND_BURNING_SHORT_ARROW;
    return at_person ? MISSILE_KIND_ARROW : MISSILE_KIND_SHORT_ARROW;
}

// Returns 1 only when a walk has begun and the state is AI_REPOSITION. On 0 the state has not been
// written here, and engage() relies on that to keep the draw.
int32_t reposition_toward_target(int32_t person) {
    Chimp* c = chimp_at(person);
    if (c == nullptr || c->tile < 0 || c->tile >= MAP_TILES) return 0;
    const int32_t building = g_world_map.building_id[c->tile];
    const Structure* b = g_structure_table.used(building);
    if (b == nullptr) return 0;
    // Both tests use ranges of building types, so they depend on the order of the enumeration: a
    // type inserted between the bounds would count as a keep, gate or tower.
    const bool keep_or_gate = b->type >= BUILDING_KEEP_1 && b->type <= BUILDING_GATE_WOOD;
    const bool tower = b->type >= BUILDING_TOWER_1 && b->type <= BUILDING_TOWER_5;
    if (!keep_or_gate && !tower) return 0;
    int32_t tx = 0, ty = 0;
    if (c->target_type == TARGET_PITCH_DITCH && archer(*c)) {
        const PitchDitch* d = target_ditch(*c);
        if (d == nullptr) return 0;
        tx = d->x;
        ty = d->y;
    } else if (c->target_type == TARGET_BUILDING) {
        const Structure* t = g_structure_table.used(c->target_building);
        if (t == nullptr) return 0;
        tx = t->tile_x;
        ty = t->tile_y;
    } else if (c->target_type == TARGET_TILE || c->shot_target == SHOT_AT_PERSON_PLACE || c->shot_target < 0) {
        tx = c->aim_x / 8;
        ty = c->aim_y / 8;
    } else {
        const Chimp* t = chimp_at(c->shot_target);
        if (t == nullptr) return 0;
        tx = t->tile_x;
        ty = t->tile_y;
    }
    int32_t x = 0, y = 0;
    if (g_tile_searcher.nearest_spot_on_building_toward(building, person, tx, ty, x, y) == 0) return 0;
    // He already stands on the best tile, so there is no walk and he can draw at once.
    if (x == c->tile_x && y == c->tile_y) return 0;
    if (g_chimp_manager.walk_to_tile(person, x, y, ROUTE_NEW_SEARCH) == 0) return 0;
    // Set only after the route was accepted; walk() recognises this state on arrival and goes on
    // to the draw.
    c->ai_status = AI_REPOSITION;
    return 1;
}

void behave_archer() { behave_shooter(); }
void behave_crossbowman() { behave_shooter(); }

}  // namespace vk
