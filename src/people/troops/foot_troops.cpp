#include "people/troops/foot_troops.h"

#include "buildings/entrances.h"
#include "buildings/lord_stats.h"
#include "buildings/lords.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "military/troop_order_standins.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/combat.h"
#include "people/ranged_targeting.h"
#include "people/workers/job_cycle.h"
#include "platform/core/math_scratch.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "world/moat_tiles.h"
#include "world/terrain_damage.h"
#include "world/tile_flags.h"
#include "world/tile_positions.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

// A frame run: `first` is the sequence's first frame, `views` 1 (plain),
// 4 or 8 (by view facing), `length` its entry count.
struct Run {
    int16_t first;
    int16_t length;
    int8_t views;
};

enum ColourMode : int8_t { COLOUR_KEPT, COLOUR_LORD, COLOUR_LORD_BUT_8 };

struct TroopProfile {
    int16_t type;
    int8_t kind;  // index of the lord's per-kind count, -1 none
    ColourMode colour;
    int8_t parade_class;
    bool moat_work;
    bool alert_by_distance_only;  // the spearman: no look at the enemy troop count
    bool contact_every_tick;
    StrikeDamage damage;
    int8_t strike_sound_entry;  // 0: at the end of the table
    int8_t melee_cry_entry;     // 0: no hurt cry
    int16_t climb_frame;        // 0: nothing in the climb
    Run idle, alert, melee, strike, dig, fill;
    Run death_111, death_113, death_other;
    int8_t death_delay;
};

constexpr int16_t D83 = 83;
constexpr int16_t D76 = 76;

constexpr TroopProfile SPEARMAN = {PERSON_SPEARMAN,
                                   2,
                                   COLOUR_KEPT,
                                   2,
                                   true,
                                   true,
                                   false,
                                   {4, 3, 8},
                                   6,
                                   6,
                                   385,
                                   {561, 44, 1},
                                   {545, 62, 1},
                                   {649, 12, 8},
                                   {649, 12, 8},
                                   {257, 16, 8},
                                   {257, 16, 8},
                                   {625, D83, 1},
                                   {577, D76, 1},
                                   {601, D76, 1},
                                   2};
constexpr TroopProfile PIKEMAN = {PERSON_PIKEMAN,
                                  3,
                                  COLOUR_LORD,
                                  4,
                                  true,
                                  false,
                                  true,
                                  {6, 4, 20},
                                  0,
                                  3,
                                  0,
                                  {201, 18, 1},
                                  {193, 30, 1},
                                  {355, 15, 8},
                                  {355, 7, 8},
                                  {483, 15, 8},
                                  {483, 15, 8},
                                  {243, D83, 1},
                                  {267, D83, 1},
                                  {219, D83, 1},
                                  2};
constexpr TroopProfile MACEMAN = {PERSON_MACEMAN,
                                  4,
                                  COLOUR_LORD_BUT_8,
                                  3,
                                  true,
                                  false,
                                  true,
                                  {6, 4, 35},
                                  7,
                                  7,
                                  257,
                                  {433, 16, 1},
                                  {417, 19, 1},
                                  {521, 12, 8},
                                  {521, 12, 8},
                                  {825, 16, 8},
                                  {825, 16, 8},
                                  {449, D83, 1},
                                  {473, D83, 1},
                                  {497, D83, 1},
                                  2};
// The swordsman and the knight are recruited like the others but have no
// animations of their own in the type's data: they use the maceman's frames
// and strike as hard as he does, which keeps them visible, fighting and
// ending like every other troop.
constexpr TroopProfile on_macemans_frames(int16_t type, int8_t kind) {
    TroopProfile p = MACEMAN;
    p.type = type;
    p.kind = kind;
    p.colour = COLOUR_KEPT;
    p.parade_class = 5;
    p.moat_work = false;
    return p;
}
constexpr TroopProfile SWORDSMAN = on_macemans_frames(PERSON_SWORDSMAN, 5);
constexpr TroopProfile KNIGHT = on_macemans_frames(PERSON_KNIGHT, 6);
constexpr TroopProfile MONK = {PERSON_MONK,
                               -1,
                               COLOUR_KEPT,
                               3,
                               false,
                               false,
                               true,
                               {4, 3, 20},
                               0,
                               0,
                               257,
                               {401, 16, 1},
                               {385, 16, 1},
                               {257, 6, 8},
                               {257, 6, 8},
                               {0, 0, 0},
                               {0, 0, 0},
                               {417, D83, 1},
                               {441, D83, 1},
                               {465, D83, 1},
                               2};
// The shooters, the ladderman and the engineer outside their own work.
constexpr TroopProfile ARCHER = {PERSON_ARCHER,
                                 0,
                                 COLOUR_KEPT,
                                 0,
                                 true,
                                 false,
                                 true,
                                 {2, 1, 4},
                                 0,
                                 0,
                                 257,
                                 {433, 16, 1},
                                 {417, 16, 1},
                                 {521, 12, 8},
                                 {521, 12, 8},
                                 {825, 16, 8},
                                 {825, 16, 8},
                                 {449, D83, 1},
                                 {473, D83, 1},
                                 {497, D83, 1},
                                 2};
constexpr TroopProfile CROSSBOWMAN = {PERSON_CROSSBOWMAN,
                                      1,
                                      COLOUR_KEPT,
                                      1,
                                      false,
                                      false,
                                      true,
                                      {2, 1, 4},
                                      0,
                                      0,
                                      257,
                                      {433, 16, 1},
                                      {417, 16, 1},
                                      {521, 12, 8},
                                      {521, 12, 8},
                                      {0, 0, 0},
                                      {0, 0, 0},
                                      {449, D83, 1},
                                      {473, D83, 1},
                                      {497, D83, 1},
                                      2};
constexpr TroopProfile LADDERMAN = {PERSON_LADDERMAN,
                                    7,
                                    COLOUR_KEPT,
                                    -1,
                                    false,
                                    false,
                                    true,
                                    {0, 0, 0},
                                    0,
                                    0,
                                    257,
                                    {433, 16, 1},
                                    {417, 16, 1},
                                    {521, 12, 8},
                                    {0, 0, 0},
                                    {0, 0, 0},
                                    {0, 0, 0},
                                    {449, D83, 1},
                                    {473, D83, 1},
                                    {497, D83, 1},
                                    2};
constexpr TroopProfile ENGINEER = {PERSON_ENGINEER,
                                   8,
                                   COLOUR_LORD,
                                   -1,
                                   true,
                                   false,
                                   true,
                                   {0, 0, 0},
                                   0,
                                   0,
                                   385,
                                   {393, 14, 1},
                                   {377, 70, 1},
                                   {0, 0, 0},
                                   {0, 0, 0},
                                   {257, 16, 8},
                                   {257, 16, 8},
                                   {429, 27, 1},
                                   {477, D76, 1},
                                   {453, D76, 1},
                                   1};

const TroopProfile* profile_of(int32_t type) {
    switch (type) {
        case PERSON_SPEARMAN: return &SPEARMAN;
        case PERSON_PIKEMAN: return &PIKEMAN;
        case PERSON_MACEMAN: return &MACEMAN;
        case PERSON_SWORDSMAN: return &SWORDSMAN;
        case PERSON_KNIGHT: return &KNIGHT;
        case PERSON_MONK: return &MONK;
        case PERSON_ARCHER: return &ARCHER;
        case PERSON_CROSSBOWMAN: return &CROSSBOWMAN;
        case PERSON_LADDERMAN: return &LADDERMAN;
        case PERSON_ENGINEER: return &ENGINEER;
        default: return nullptr;
    }
}

// Plays a run: 1 while it lasts, 0 at its end (animation_finished set).
int32_t play(Chimp& c, const Run& r) {
    if (r.length == 0) {
        animation_finished = 1;
        return 0;
    }
    const int32_t first = r.views == 8 ? r.first - 8 : r.views == 4 ? r.first - 4 : r.first - 1;
    const int32_t last = r.views == 8 ? r.first + c.view_facing : r.first;
    return play_run(c, r.length, first, last, r.views);
}

LordRecord* lord_of_troop(const Chimp& c) { return g_lords_state.lord(c.player); }

bool networked() { return g_net_session.networked != 0; }

// --- State 0 ---------------------------------------------------------------

bool start_moat_order(int32_t slot, Chimp& c, const TroopProfile& p) {
    if (!p.moat_work || (c.target_type != ORDER_DIG_MOAT && c.target_type != ORDER_FILL_MOAT)) return false;
    WorldMap& m = g_world_map;
    const bool dig = c.target_type == ORDER_DIG_MOAT;
    const int32_t entry = choose_moat_tile(m, c.player, slot, dig ? 1 : 2);
    if (entry > 0) {
        bool walking = false;
        if (moat_work_position(m, entry, 1, c.tile_x, c.tile_y) != 0) {
            const int32_t mx = m.moat_tiles.work_x, my = m.moat_tiles.work_y;
            if (dig) {
                walking = g_chimp_manager.walk_to_tile(slot, mx, my, ROUTE_NEW_SEARCH) != 0;
                if (walking) g_chimp_manager.advance_path(slot, 1);
            } else if (moat_work_position(m, entry, 2, c.tile_x, c.tile_y) != 0) {
                walking =
                    g_chimp_manager.walk_to_tile(slot, m.moat_tiles.work_x, m.moat_tiles.work_y, ROUTE_NEW_SEARCH) != 0;
            }
            if (walking) {
                c.moat_x() = static_cast<int16_t>(mx);
                c.moat_y = static_cast<int16_t>(my);
                c.moat_entry = entry;
                c.ai_status = dig ? AI_DIG_MOAT : AI_FILL_MOAT;
                return true;
            }
        }
        // The entry cannot be worked from here: its load goes down again.
        if (entry < MOAT_TILE_SLOTS) {
            int8_t& load = m.moat_tiles.entries[entry].load;
            load = static_cast<int8_t>(load - 20);
        }
    }
    c.target_type = ORDER_MOAT_FAILED;
    return false;
}

// The fade-in of a new troop and its walk to a parade spot; true when one
// of them took the tick.
bool fade_in_and_arrival(int32_t slot, Chimp& c, const TroopProfile& p) {
    if (c.change_after_fade != 0) {
        if (p.type != PERSON_SPEARMAN) {
            c.gfx_no = 1;
            c.frame_layout = 16;
        }
        if (c.fade == 0) c.change_after_fade = 0;
        else --c.fade;
        return true;
    }
    if (c.new_job != 0) {
        c.new_job = 0;
        c.ai_status = AI_GO_TO_SPOT;
        LordRecord* l = lord_of_troop(c);
        if (p.parade_class >= 0 && next_free_parade_spot(c.player, p.parade_class, slot) != 0)
            g_chimp_manager.walk_to_tile(slot, g_structure_table.ring_dx, g_structure_table.ring_dy, ROUTE_NEW_SEARCH);
        if (l != nullptr && p.parade_class >= 0) ++l->parade_cursors[p.parade_class];
        return true;
    }
    return false;
}

void decide(int32_t slot, Chimp& c, const TroopProfile& p) {
    if (p.type == PERSON_SPEARMAN) c.anim_sub_state = -1;
    c.speed_bonus = 0;
    if (fade_in_and_arrival(slot, c, p)) return;
    if (start_moat_order(slot, c, p)) return;
    c.anim_frame_no = 0;
    const LordRecord* l = lord_of_troop(c);
    const bool enemies = l != nullptr && l->enemy_troops > 0;
    if (p.type == PERSON_SPEARMAN && c.enemyD <= 80) {
        ChimpManager& m = g_chimp_manager;
        c.ai_status = TROOP_ALERT;
        if (find_climbing_ladderman(slot) != 0 &&
            m.walk_to_tile(slot, m.push_point_x, m.push_point_y, ROUTE_NEW_SEARCH) != 0) {
            c.anim_frame_no = 0;
            c.step_flag() = 0;
            c.ai_status = SPEARMAN_LADDER_PUSH;
        }
        return;
    }
    if (p.alert_by_distance_only) c.ai_status = c.enemyD > 400 ? TROOP_IDLE : TROOP_ALERT;
    else if (!enemies) c.ai_status = TROOP_IDLE;
    else c.ai_status = c.enemyD <= 400 ? TROOP_ALERT : TROOP_IDLE;
}

// --- Idle and alert --------------------------------------------------------

void idle(int32_t slot, Chimp& c, const TroopProfile& p, bool alert) {
    c.frame_layout = 0;
    c.frame_delay = alert ? 3 : 2;
    if (p.type != PERSON_SPEARMAN) c.seated = 0;
    c.sa = 1;
    if (!alert) {
        const LordRecord* l = lord_of_troop(c);
        const bool enemies = l != nullptr && l->enemy_troops > 0;
        bool stop = false;
        if (p.type == PERSON_SPEARMAN) stop = c.target_type == ORDER_DIG_MOAT || c.target_type == ORDER_FILL_MOAT;
        else if (p.type == PERSON_MONK) stop = enemies && c.enemyD < 160;
        else stop = enemies && c.enemyD < 400;
        if (stop) {
            c.anim_frame_no = 0;
            c.ai_status = TROOP_DECIDE;
            return;
        }
    }
    if (play(c, alert ? p.alert : p.idle) != 0) return;
    c.anim_frame_no = 0;
    c.ai_status = TROOP_DECIDE;
    g_chimp_manager.unblock_chimp(slot);
}

// --- Walking ---------------------------------------------------------------

void set_gait(Chimp& c, const TroopProfile& p) {
    c.speed_bonus = 0;
    c.frame_layout = 16;
    c.base_frame = 1;
    if (c.march_delay != 0) {
        if (c.march_delay > 70) {
            c.speed_bonus = -1;
            c.frame_layout = 0;
        }
        return;
    }
    bool run = false;
    switch (p.type) {
        case PERSON_PIKEMAN: run = false; break;
        case PERSON_MACEMAN:
            run = c.climb_slowdown == 0 &&
                  !(c.hunt_target == 0 && (c.group_paced != 0 || (!networked() && c.enemyD > 160)));
            break;
        default: run = c.hunt_target != 0 && c.climb_slowdown == 0; break;
    }
    if (run) {
        c.base_frame = 129;
        c.speed_bonus = 1;
    }
}

// At the target: moat work for the moat task, else the hacking.
bool contact(int32_t slot, Chimp& c, const TroopProfile& p) {
    if (g_chimp_manager.check_target_next_to(slot) <= 0) return false;
    if (c.task == TASK_MOAT && p.moat_work) {
        c.moat_entry = find_moat_tile(g_world_map, c.target_tile);
        if (c.moat_entry > 0) {
            c.moat_x() = c.target_x;
            c.moat_y = c.target_y;
            c.ai_status = AI_FILL_MOAT;
        } else {
            c.ai_status = TROOP_DECIDE;
        }
        return true;
    }
    // A troop without a strike of its own (ladderman, engineer) does not hack.
    c.ai_status = p.damage.building != 0 ? static_cast<int16_t>(AI_HACK_STRUCTURE) : static_cast<int16_t>(TROOP_DECIDE);
    c.anim_frame_no = 0;
    return true;
}

void walk_to_order(int32_t slot, Chimp& c, const TroopProfile& p) {
    set_gait(c, p);
    if (p.type == PERSON_MONK && c.hunt_target != 0) c.sa = 1;
    if (p.contact_every_tick && c.target_tile != 0 && contact(slot, c, p)) return;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    c.ai_status = TROOP_DECIDE;
    if (p.type != PERSON_SPEARMAN) c.anim_sub_state = -1;
    if (c.task == TASK_GO_HOME) {
        c.ai_status = AI_FADE_OUT;
        c.state_ticks = 0;
        return;
    }
    if (!p.contact_every_tick && c.target_tile != 0) contact(slot, c, p);
}

void walk_to_spot(int32_t slot, Chimp& c) {
    c.frame_layout = 16;
    c.base_frame = 1;
    c.speed_bonus = 0;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.anim_frame_no = 0;
    c.facing = 4;  // south
    c.ai_status = TROOP_DECIDE;
}

void leave_by_step_off(int32_t slot, Chimp& c, const TroopProfile& p) {
    set_gait(c, p);
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    int32_t x = 0, y = 0;
    if (tile_to_xy(c.step_off_tile(), x, y)) {
        const int32_t t = c.step_off_tile();
        g_chimp_manager.place_chimp_at_tile(slot, x, y, g_world_map.height[t]);
    }
    g_chimp_manager.walk_to_tile(slot, c.order_x, c.order_y, ROUTE_NEW_SEARCH);
    c.ai_status = AI_WALK_TO_ORDER;
    c.fade_curve = 1;
    c.fade_curve_pos = 0;
}

// The spoken lines are throttled by the wall clock: they change nothing in
// the simulation.
constexpr uint32_t LADDER_CRY_GAP_MS = 4000;
constexpr int32_t SPEARMAN_LADDER_LINE = 33;
bool g_ladder_cry_primed = false;
uint32_t g_ladder_cry_ms = 0;

void ladder_cry() {
    Host* h = host();
    if (h == nullptr) return;
    const uint32_t now = h->millis();
    if (g_ladder_cry_primed && now - g_ladder_cry_ms <= LADDER_CRY_GAP_MS) return;
    g_ladder_cry_primed = true;
    g_ladder_cry_ms = now;
    g_sound_director.play_unit_speech(PERSON_SPEARMAN, SPEARMAN_LADDER_LINE);
}

// The spearman runs to the ladder and pushes its man off.
void ladder_push(int32_t slot, Chimp& c) {
    if (g_chimp_manager.chimp_route_finished(slot) == 0) {
        c.base_frame = 129;
        c.frame_layout = 16;
        c.speed_bonus = 1;
        c.anim_frame_no = 0;
        return;
    }
    c.speed_bonus = 0;
    c.frame_layout = 0;
    if (c.step_flag() == 0) {
        c.step_flag() = 1;
        const int32_t dir = push_off_ladderman(slot, 1);
        if (dir < 0) {
            c.ai_status = TROOP_DECIDE;
            c.anim_frame_no = 0;
            return;
        }
        c.facing = static_cast<int16_t>(dir);
    }
    if (play_run(c, 22, 1049 - 8, 1049 + c.view_facing, 8) != 0) {
        if (c.frame_advanced != 0 && c.anim_frame_no == 10 && push_off_ladderman(slot, 0) == 1 &&
            c.player == g_net_session.local_slot)
            ladder_cry();
        return;
    }
    c.anim_frame_no = 0;
    c.ai_status = TROOP_DECIDE;
}

// --- Fighting and hacking --------------------------------------------------

void melee(int32_t slot, Chimp& c, const TroopProfile& p) {
    c.frame_layout = 0;
    c.frame_delay = p.type == PERSON_SPEARMAN ? 3 : 2;
    if (play(c, p.melee) != 0) {
        if (p.melee_cry_entry != 0 && c.frame_advanced != 0 && c.anim_frame_no == p.melee_cry_entry &&
            c.melee_target != 0)
            play_chimp_hurt_cry(c.melee_target);
        return;
    }
    if (p.type != PERSON_SPEARMAN)
        c.anim_sub_state =
            static_cast<int16_t>(c.anim_sub_state >= 3 || c.anim_sub_state < 0 ? 0 : c.anim_sub_state + 1);
    c.anim_frame_no = 0;
    resume_after_fight(slot);
}

void strike_sound(const Chimp& c) {
    switch (classify_target_tile(c.target_tile)) {
        case 1: play_effect_at(c.tile_x, c.tile_y, SFX_WOOD_HIT); break;
        case 2: play_effect_at(c.tile_x, c.tile_y, SFX_METAL_ROCK); break;
        default: break;
    }
}

// The next target of the siege task, else the decision.
void next_target(int32_t slot, Chimp& c) {
    c.target_tile = 0;
    if (give_chimp_task_target(slot, c.task) == 0) c.ai_status = TROOP_DECIDE;
}

void hack(int32_t slot, Chimp& c, const TroopProfile& p) {
    c.frame_delay = 3;
    c.frame_layout = 0;
    const WorldMap& m = g_world_map;
    const int32_t tile = c.target_tile;
    if (tile <= 0 || tile >= MAP_TILES) {
        c.ai_status = TROOP_DECIDE;
        return;
    }
    const bool wall = (m.tile_flags[tile] & TILE_WALL) != 0;
    if (p.type == PERSON_SPEARMAN && !wall && find_building_at_tile(tile) == 0) {
        c.ai_status = TROOP_DECIDE;
        return;
    }
    g_chimp_manager.turn_chimp_toward_tile(slot, c.target_x, c.target_y);
    if (play(c, p.strike) != 0) {
        if (p.strike_sound_entry != 0 && c.frame_advanced != 0 && c.anim_frame_no == p.strike_sound_entry)
            strike_sound(c);
        return;
    }
    if (p.strike_sound_entry == 0) strike_sound(c);
    c.anim_frame_no = 0;
    // One strike.
    if (++c.strike_parity > 1) c.strike_parity = 0;
    int32_t damage = p.damage.wall;
    if (!wall) {
        const Structure* b = g_structure_table.used(find_building_at_tile(tile));
        if (b == nullptr) {
            c.ai_status = TROOP_DECIDE;
            return;
        }
        damage = is_gate_or_tower_type(b->type) ? p.damage.gate_or_tower : p.damage.building;
    }
    const int32_t gone = damage_tile(tile, c.target_x, c.target_y, damage,
                                     c.strike_parity == 0 ? WALL_TAKES_BLOW : WALL_SPARED, c.player, BLOW_MELEE);
    if (gone == 0) return;  // the target stands: keep hacking
    if (wall && g_chimp_manager.route_via_region_link(slot, 1) != 0) return;
    next_target(slot, c);
}

// --- Moat work -------------------------------------------------------------

void moat_work(int32_t slot, Chimp& c, const TroopProfile& p, bool dig) {
    c.frame_layout = 16;
    c.base_frame = 1;
    c.speed_bonus = 0;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    WorldMap& m = g_world_map;
    const int32_t tile = tile_at(c.moat_x(), c.moat_y);
    if (tile < 0 || !p.moat_work) {
        c.ai_status = TROOP_DECIDE;
        return;
    }
    c.frame_layout = 0;
    c.frame_delay = 3;
    g_math.direction8_by_sign(c.tile_x, c.tile_y, c.moat_x(), c.moat_y);
    if (g_math.direction <= 7) c.facing = static_cast<int16_t>(g_math.direction);
    const bool moat = (m.tile_flags[tile] & TILE_MOAT) != 0;
    if (dig) {
        const Chimp* first = chimp_at(m.unit_list_head[tile]);
        if (moat || (first != nullptr && first->moat_worker == 0)) {
            c.ai_status = TROOP_DECIDE;
            return;
        }
    } else if (!moat) {
        next_target(slot, c);
        return;
    }
    if (play(c, dig ? p.dig : p.fill) != 0) {
        if (c.frame_advanced != 0 && c.anim_frame_no == 5) play_effect_at(c.tile_x, c.tile_y, SFX_MOAT_DIG);
        return;
    }
    c.anim_frame_no = 0;
    if (dig) {
        if (dig_moat_step(m, c.moat_entry) != 0) c.ai_status = TROOP_DECIDE;
    } else if (fill_moat_step(m, c.moat_entry) != 0) {
        next_target(slot, c);
    }
}

// --- Fades and deaths ------------------------------------------------------

void fade(int32_t slot, Chimp& c) {
    int32_t f = c.fade + c.fade_step;
    c.fade = static_cast<uint8_t>(f < 0 ? 0 : (f > 31 ? 31 : f));
    if (++c.state_ticks <= 32) return;
    c.state_ticks = 0;
    c.fade = 0;
    c.ai_status = c.resume_ai_status;
    if (c.change_after_fade == 0) return;
    if (c.fade_step < 0) {
        if (campground_point(c.player) != 0)
            g_chimp_manager.walk_to_tile(slot, g_structure_table.ring_dx, g_structure_table.ring_dy, ROUTE_NEW_SEARCH);
    } else {
        c.status = CHIMP_TYPE_CHANGE;
        c.fade = 32;
    }
}

void fade_out(int32_t slot, Chimp& c) {
    if (c.fade < 32) ++c.fade;
    if (++c.state_ticks <= 32) return;
    c.fade = 32;
    c.status = CHIMP_REMOVED;
    if (c.disbanded == 0) tally_unit(c.player, slot);
}

void death(Chimp& c, const TroopProfile& p) {
    c.facing = 0;
    c.frame_layout = 0;
    c.frame_delay = p.death_delay;
    const Run& r = c.ai_status == AI_DEATH_FIRST   ? p.death_111
                   : c.ai_status == AI_DEATH_SLAIN ? p.death_113
                                                   : p.death_other;
    if (play(c, r) != 0) {
        // A fall from a ladder brings the body down to the ground.
        if (c.ai_status == AI_DEATH_FALL && c.anim_frame_no >= 4 && c.tile >= 0 && c.tile < MAP_TILES) {
            const int32_t ground = g_world_map.height[c.tile];
            c.z = static_cast<int16_t>(std::max<int32_t>(ground, c.z - (c.anim_frame_no - 3)));
        }
        return;
    }
    c.state_ticks = 0;
    c.fade = 0;
    c.ai_status = AI_FADE_OUT;
}

// Every tick before the state: the lord's troop counts, the troop flag,
// the group of a computer lord's troop and the drawing colour.
void bookkeeping(int32_t slot, Chimp& c, const TroopProfile& p) {
    if (LordRecord* l = lord_of_troop(c)) {
        ++l->troop_count_1340;
        if (p.kind >= 0) ++l->troop_type_counts[p.kind];
    }
    c.military = 1;
    c.moat_worker = p.moat_work ? 1 : 0;
    ensure_chimp_group(slot);
    if (p.colour == COLOUR_LORD || (p.colour == COLOUR_LORD_BUT_8 && c.player != 8)) c.param = c.player;
}

// The state's step; the caller did the bookkeeping when `counted`.
void run_troop(const TroopProfile& p, bool counted) {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    if (!counted) bookkeeping(slot, c, p);
    switch (c.ai_status) {
        case TROOP_DECIDE: decide(slot, c, p); return;
        case TROOP_IDLE: idle(slot, c, p, false); return;
        case TROOP_ALERT: idle(slot, c, p, true); return;
        case SPEARMAN_LADDER_PUSH:
            if (p.type == PERSON_SPEARMAN) ladder_push(slot, c);
            else c.ai_status = TROOP_DECIDE;  // the pikeman's and maceman's celebration
            return;
        case TROOP_DIG_ALIAS:
            if (p.moat_work) c.ai_status = AI_DIG_MOAT;
            else c.ai_status = TROOP_DECIDE;
            return;
        case TROOP_FILL_ALIAS:
            if (p.moat_work) c.ai_status = AI_FILL_MOAT;
            else c.ai_status = TROOP_DECIDE;
            return;
        case AI_WALK_TO_ORDER: walk_to_order(slot, c, p); return;
        case AI_GO_TO_SPOT: walk_to_spot(slot, c); return;
        case AI_CLIMB_LINK:
            c.speed_bonus = 0;
            c.frame_layout = 0;
            if (p.climb_frame != 0) c.base_frame = p.climb_frame;
            return;
        case AI_FIGHTING: melee(slot, c, p); return;
        case AI_HACK_STRUCTURE: hack(slot, c, p); return;
        case AI_STAND:
            c.speed_bonus = 0;
            c.frame_layout = 0;
            c.base_frame = 1;
            return;
        case AI_FADE: fade(slot, c); return;
        case AI_FADE_OUT: fade_out(slot, c); return;
        case AI_DEATH_FIRST:
        case AI_DEATH_FALL:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING: death(c, p); return;
        case AI_LEAVE_LINK: leave_by_step_off(slot, c, p); return;
        case AI_DIG_MOAT: moat_work(slot, c, p, true); return;
        case AI_FILL_MOAT: moat_work(slot, c, p, false); return;
        default:
            // A state the type does not know (an order meant for another
            // kind of troop): back to the decision, never frozen.
            c.anim_frame_no = 0;
            c.ai_status = TROOP_DECIDE;
            return;
    }
}

}  // namespace

StrikeDamage troop_strike_damage(int32_t type) {
    const TroopProfile* p = profile_of(type);
    return p != nullptr ? p->damage : StrikeDamage{0, 0, 0};
}

int32_t troop_parade_class(int32_t type) {
    const TroopProfile* p = profile_of(type);
    return p != nullptr ? p->parade_class : -1;
}

bool troop_fade_in_and_arrival(int32_t slot) {
    Chimp* c = chimp_at(slot);
    const TroopProfile* p = c != nullptr ? profile_of(c->type) : nullptr;
    return p != nullptr && fade_in_and_arrival(slot, *c, *p);
}

bool siege_worker_fade_in_and_arrival(int32_t slot, Chimp& c, int32_t (*next_spot)(int32_t lord, int32_t person)) {
    if (c.change_after_fade != 0) {
        if (c.fade == 0) c.change_after_fade = 0;
        else --c.fade;
        return true;
    }
    if (c.new_job == 0) return false;
    c.new_job = 0;
    c.ai_status = AI_GO_TO_SPOT;
    if (next_spot(c.player, slot) != 0)
        g_chimp_manager.walk_to_tile(slot, g_structure_table.ring_dx, g_structure_table.ring_dy, ROUTE_NEW_SEARCH);
    if (LordRecord* l = g_lords_state.lord(c.player)) ++l->spot_cursor;
    return true;
}

bool troop_moat_order(int32_t slot) {
    Chimp* c = chimp_at(slot);
    const TroopProfile* p = c != nullptr ? profile_of(c->type) : nullptr;
    return p != nullptr && start_moat_order(slot, *c, *p);
}

void troop_bookkeeping(int32_t slot) {
    Chimp* c = chimp_at(slot);
    const TroopProfile* p = c != nullptr ? profile_of(c->type) : nullptr;
    if (p != nullptr) bookkeeping(slot, *c, *p);
}

void foot_troop_tick() {
    const Chimp* c = chimp_at(current_chimp);
    if (c == nullptr) return;
    if (const TroopProfile* p = profile_of(c->type)) run_troop(*p, true);
}

void behave_spearman() { run_troop(SPEARMAN, false); }
void behave_pikeman() { run_troop(PIKEMAN, false); }
void behave_maceman() { run_troop(MACEMAN, false); }
void behave_swordsman() { run_troop(SWORDSMAN, false); }
void behave_knight() { run_troop(KNIGHT, false); }
void behave_monk() { run_troop(MONK, false); }

}  // namespace vk
