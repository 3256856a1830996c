#include "people/troops/shooters.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/troop_order_standins.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/missiles.h"
#include "people/ranged_targeting.h"
#include "people/troops/foot_troops.h"
#include "people/workers/job_cycle.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "world/pitch_ditches.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

namespace vk {

namespace {

bool archer(const Chimp& c) { return c.type == PERSON_ARCHER; }

bool target_pending(const Chimp& c) {
    const int16_t k = c.target_type;
    return k == TARGET_PERSON || k == TARGET_TILE || k == TARGET_BUILDING || (archer(c) && k == TARGET_PITCH_DITCH);
}

const Chimp* live_target(const Chimp& c) {
    const Chimp* t = chimp_at(c.shot_target);
    if (c.shot_target <= 0 || t == nullptr) return nullptr;
    if (t->status != CHIMP_ACTIVE || t->serial != c.target_serial || t->dying != 0) return nullptr;
    return t;
}

void engage(int32_t slot, Chimp& c) {
    if (c.ai_status == AI_WALK_TO_ORDER) return;
    c.anim_frame_no = 0;
    c.ai_status = SHOOTER_DRAW;
    reposition_toward_target(slot);
}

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
    if (c.enemyD > 400) {
        c.ai_status = archer(c) ? ARCHER_IDLE : CROSSBOWMAN_IDLE;
        return;
    }
    if (c.enemyD > 352) {
        c.ai_status = archer(c) ? ARCHER_ALERT : CROSSBOWMAN_ALERT;
        return;
    }
    if (find_ranged_target(slot) != 0) engage(slot, c);
    else c.ai_status = archer(c) ? ARCHER_ALERT : CROSSBOWMAN_ALERT;
}

// The idle and alert animations, cut short by a pending target.
void idle(int32_t slot, Chimp& c, bool alert) {
    c.frame_layout = 0;
    c.frame_delay = archer(c) ? (alert ? 5 : 2) : 3;
    c.sa = 1;
    const LordRecord* l = g_lords_state.lord(c.player);
    const bool enemies = l != nullptr && l->enemy_troops > 0;
    bool cut = false;
    if (c.target_alert == 0 && target_pending(c)) {
        c.target_alert = 1;
        cut = true;
    }
    if (!alert && c.enemyD < 400 && (archer(c) || enemies)) cut = true;
    int32_t running = 0;
    if (!cut) {
        if (archer(c))
            running = alert ? play_run(c, (slot & 1) != 0 ? 42 : 34, 688, 689, 1) : play_run(c, 32, 704, 705, 1);
        else
            running = alert ? play_run(c, (c.random & 1) != 0 ? 31 : 26, 128, 129, 1)
                            : play_run(c, (c.random & 1) != 0 ? 53 : 82, 144, 145, 1);
    }
    if (running != 0) return;
    c.anim_frame_no = 0;
    c.ai_status = SHOOTER_DECIDE;
    g_chimp_manager.unblock_chimp(slot);
}

void draw(Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    c.faces_view = 0;
    const int32_t running =
        archer(c) ? play_run(c, 19, 257 - 8, 257 + c.view_facing, 8) : play_run(c, 46, 401 - 8, 401 + c.view_facing, 8);
    if (running != 0) {
        if (!archer(c) && c.frame_advanced != 0 && c.anim_frame_no == 6)
            play_effect_at(c.tile_x, c.tile_y, SFX_CROSSBOW_WIND);
        return;
    }
    c.anim_frame_no = 0;
    c.ai_status = SHOOTER_AIM;
}

// The aiming and shooting runs by the aim elevation.
int32_t aim_first(const Chimp& c) {
    if (!archer(c)) return 233;
    return c.aim_elevation > 0 ? 449 : c.aim_elevation < 0 ? 545 : 321;
}
int32_t shoot_first(const Chimp& c) {
    if (!archer(c)) return 233;
    return c.aim_elevation > 0 ? 481 : c.aim_elevation < 0 ? 577 : 385;
}

void turn_to_target(int32_t slot, Chimp& c) {
    ChimpManager& m = g_chimp_manager;
    if (c.target_type == TARGET_BUILDING) {
        if (const Structure* s = g_structure_table.used(c.target_building))
            m.turn_chimp_toward_tile(slot, s->tile_x, s->tile_y);
    } else if (c.target_type == TARGET_TILE || c.shot_target == SHOT_AT_PERSON_PLACE || c.shot_target < 0) {
        m.turn_chimp_toward_tile(slot, c.aim_x / 8, c.aim_y / 8);
    } else {
        m.turn_chimp_toward_chimp(slot, c.shot_target);
    }
}

void aim(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    turn_to_target(slot, c);
    const int32_t length = archer(c) ? (c.aim_elevation == 0 ? 1 : 8) : 6;
    if (play_run(c, length, aim_first(c) - 8, aim_first(c) + c.view_facing, 8) != 0) return;
    c.anim_frame_no = 0;
    if (c.shot_target < 0) {
        c.ai_status = SHOOTER_SHOOT;
        return;
    }
    if (const Chimp* t = live_target(c)) {
        c.aim_x = t->fine_x;
        c.aim_y = t->fine_y;
        c.aim_z = static_cast<int16_t>(t->z + t->jump);
        c.ai_status = SHOOTER_SHOOT;
        return;
    }
    if (find_ranged_target(slot) == 0) c.ai_status = SHOOTER_DECIDE;
}

void release(int32_t slot, Chimp& c) {
    const bool burning = archer(c) && kind14_missile_near(c.tile_x, c.tile_y, c.z + c.jump) != 0;
    const bool ditch = archer(c) && c.target_type == TARGET_PITCH_DITCH;
    if (c.shot_target >= 0) {
        const Chimp* t = live_target(c);
        int32_t clear = 0;
        if (t != nullptr)
            clear =
                line_of_flight_clear(c.fine_x, c.fine_y, c.z + c.jump + 30, t->fine_x, t->fine_y, t->z + t->jump + 26);
        if (clear <= 0) {
            if (find_ranged_target(slot) == 0) c.ai_status = SHOOTER_DECIDE;
            else if (c.ai_status != AI_WALK_TO_ORDER) c.ai_status = SHOOTER_AIM;
            c.anim_frame_no = 0;
            return;
        }
        aim_shot_at_chimp(slot, c.shot_target, clear);
        launch_missile(slot, shooter_shot_kind(c.type, true, burning, ditch), c.aim_x, c.aim_y, c.aim_z + 30);
    } else {
        aim_shot_at_chimp(slot, -1, 200);
        int32_t height = c.aim_z + 30;
        if (ditch) {
            const int32_t t = tile_at(c.aim_x / 8, c.aim_y / 8);
            if (t >= 0) height = g_world_map.height[t] + 4;
        }
        launch_missile(slot, shooter_shot_kind(c.type, false, burning, ditch), c.aim_x, c.aim_y, height);
    }
    if (archer(c)) play_effect_at(c.tile_x, c.tile_y, burning ? SFX_FLAME_ARROW : SFX_BOW_TWANG);
    else play_effect_at(c.tile_x, c.tile_y, SFX_CROSSBOW);
    c.target_alert = 0;
}

void shoot(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    const int32_t length = archer(c) ? 23 : (c.aim_elevation == 0 ? 24 : 20);
    if (play_run(c, length, shoot_first(c) - 8, shoot_first(c) + c.view_facing, 8) != 0) {
        bool now = false;
        if (archer(c)) {
            now = (c.frame_advanced != 0 && c.anim_frame_no == 6) || c.shoot_now != 0;
            c.shoot_now = 0;
        } else {
            now = c.frame_advanced != 0 && c.anim_frame_no == 2;
        }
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
        if (d == nullptr || d->stage > 1) c.target_type = ORDER_MOAT_FAILED;
    }
    switch (c.ai_status) {
        case SHOOTER_DECIDE: decide(slot, c); return;
        case SHOOTER_DRAW: draw(c); return;
        case SHOOTER_AIM: aim(slot, c); return;
        case SHOOTER_SHOOT: shoot(slot, c); return;
        case AI_REPOSITION:
            c.frame_layout = 16;
            c.base_frame = 1;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            c.anim_frame_no = 0;
            c.ai_status = SHOOTER_DRAW;
            return;
        default: break;
    }
    if (archer(c)) {
        switch (c.ai_status) {
            case ARCHER_IDLE: idle(slot, c, false); return;
            case ARCHER_ALERT: idle(slot, c, true); return;
            case ARCHER_CELEBRATE: c.ai_status = SHOOTER_DECIDE; return;
            case ARCHER_WALKING: c.ai_status = AI_WALK_TO_ORDER; break;
            case ARCHER_DIG_ALIAS: c.ai_status = AI_DIG_MOAT; return;
            case ARCHER_FILL_ALIAS: c.ai_status = AI_FILL_MOAT; return;
            default: break;
        }
    } else {
        switch (c.ai_status) {
            case CROSSBOWMAN_IDLE: idle(slot, c, false); return;
            case CROSSBOWMAN_ALERT: idle(slot, c, true); return;
            case CROSSBOWMAN_WALKING: c.ai_status = AI_WALK_TO_ORDER; break;
            default: break;
        }
    }
    foot_troop_tick();
}

}  // namespace

int32_t shooter_shot_kind(int32_t type, bool at_person, bool burning, bool at_ditch) {
    if (type == PERSON_CROSSBOWMAN) return at_person ? MISSILE_KIND_BOLT : MISSILE_KIND_SHORT_BOLT;
    if (burning && at_ditch) return MISSILE_KIND_DITCH_ARROW;
    if (burning) return at_person ? MISSILE_KIND_BURNING_ARROW : MISSILE_KIND_BURNING_SHORT_ARROW;
    return at_person ? MISSILE_KIND_ARROW : MISSILE_KIND_SHORT_ARROW;
}

int32_t reposition_toward_target(int32_t person) {
    Chimp* c = chimp_at(person);
    if (c == nullptr || c->tile < 0 || c->tile >= MAP_TILES) return 0;
    const int32_t building = g_world_map.building_id[c->tile];
    const Structure* b = g_structure_table.used(building);
    if (b == nullptr) return 0;
    const bool keep_or_gate = b->type >= BUILDING_KEEP_1 && b->type <= BUILDING_GATE_WOOD;
    const bool tower = b->type >= BUILDING_TOWER_1 && b->type <= BUILDING_TOWER_5;
    if (!keep_or_gate && !tower) return 0;
    int32_t tx = 0, ty = 0;
    if (c->target_type == TARGET_BUILDING) {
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
    if (x == c->tile_x && y == c->tile_y) return 0;
    if (g_chimp_manager.walk_to_tile(person, x, y, ROUTE_NEW_SEARCH) == 0) return 0;
    c->ai_status = AI_REPOSITION;
    return 1;
}

void behave_archer() { behave_shooter(); }
void behave_crossbowman() { behave_shooter(); }

}  // namespace vk
