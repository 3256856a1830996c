/*
 * Drives the lord person through one tick at a time and settles his death. behave_lord picks a
 * step by ai_status; in quiet times the steps form a loop of waiting in the keep, choosing an
 * outing, walking and going home again, in which carried counts the stops of one outing.
 * lord_in_danger is asked along the way: it turns the choice to the keep's top and cuts the other
 * outings short. The walks of this loop pass phase between steps, 1 to ask for a route and 0 while
 * it is under way. Fighting and hacking play the same strikes, and a death runs through dying into
 * the fade-out, whose last tick calls book_lord_death.
 */
#include "people/household/lord.h"

#include "buildings/lords.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "military/siege_targets.h"
#include "missions/scenario_runtime.h"
#include "military/tribes.h"
#include "net/chat.h"
#include "net/game_stats.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/combat.h"
#include "people/person_queries.h"
#include "people/troops/foot_troops.h"
#include "people/workers/job_cycle.h"
#include "platform/core/math_scratch.h"
#include "platform/core/random_table.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "world/terrain_damage.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vk {

namespace {

constexpr int32_t WALK_LAYOUT = 16;
constexpr int32_t LORD_WALK_FRAME = 129;
constexpr uint8_t FADE_FULL = 32;
constexpr int32_t TROOPS_AT_POSTS = 10;
constexpr int32_t VISITS_PER_OUTING = 3;
constexpr int32_t DEFENCES_PER_OUTING = 2;
constexpr int32_t TALK_LENGTHS[5] = {31, 50, 50, 63, 50};
constexpr int32_t TALK_FIRST = 249;
constexpr int32_t LOOK_LENGTH = 31;
constexpr int32_t WATCH_FIRST = 169;
constexpr int32_t DEATH_LENGTH = 91;
constexpr int32_t DEATH_FIRST = 736;
constexpr int32_t DEATH_LAST = 764;
// The head turns of the watch on the keep, by entry 1..5.
constexpr int32_t WATCH_TURN[5] = {0, 1, 2, -1, -2};
// His strikes, by sub-state 0..3, hacking and fighting alike.
constexpr int32_t STRIKE_LENGTHS[4] = {17, 14, 12, 14};
constexpr int32_t STRIKE_FIRST = 441;
constexpr int32_t STRIKE_SWISH_POSITION = 1;
constexpr int32_t HACK_WALL = 10;
constexpr int32_t HACK_GATE_OR_TOWER = 6;
constexpr int32_t HACK_BUILDING = 70;
// The death speech comes on the frame advance to this position.
constexpr int32_t DEATH_SPEECH_POSITION = 16;
constexpr uint32_t FIGHT_WARNING_GAP_MS = 120000;

bool networked() { return g_net_session.networked != 0; }

bool is_death(int32_t s) { return s >= AI_DEATH_FIRST && s <= AI_DEATH_BURNING; }

// go_home alone keeps the frame set here; the other callers write base_frame 1 after the call, so
// that order matters.
void walking(Chimp& c, int32_t step_delay) {
    c.base_frame = LORD_WALK_FRAME;
    c.frame_layout = WALK_LAYOUT;
    c.base_step_delay = static_cast<int16_t>(step_delay);
}

bool route_finished(int32_t slot) { return g_chimp_manager.chimp_route_finished(slot) != 0; }

// Gives up the walk and goes home from the next tile centre.
void home_from_tile_centre(int32_t slot, Chimp& c) {
    g_chimp_manager.clear_chimp_path(slot);
    // The path is cleared at once but the state waits for sub_step 8, so callers come here tick
    // after tick until the step under way is done.
    if (c.sub_step < 8) return;
    c.ai_status = LORD_GO_HOME;
    c.phase = 1;
}

const Chimp* visited(const Chimp& c) {
    const Chimp* t = chimp_at(c.order_target);
    if (c.order_target == 0 || t == nullptr || t->status == CHIMP_FREE || t->serial != c.order_serial) return nullptr;
    return t;
}

// Starts the next walk from out of doors, so it sets ai_status itself. choose_outing does not use
// it: there the state has to wait in resume_ai_status behind the door fade.
void visit(Chimp& c, int32_t person, int16_t state) {
    c.order_target = static_cast<int16_t>(person);
    c.order_serial = g_chimp_manager.slots[person].serial;
    c.ai_status = state;
    c.phase = 1;
}

// The outing chosen after his wait inside; false when he stays in.
bool choose_outing(int32_t slot, Chimp& c, const LordRecord& l) {
    // The roll is 0 to 7, so 8 is free to stand for the lady being on her garden tour. Danger or a
    // networked game comes before all of it. Otherwise 0 to 3 lead to a defence and 4 to 7 to a
    // troop, or to a stroll when no troop is found.
    int32_t r = g_random_table.value_a & 7;
    const Chimp* lady = chimp_at(l.lady);
    if (l.lady != 0 && lady != nullptr && lady->ai_status == LADY_GARDEN_TOUR) r = 8;
    const int32_t troop = pick_longest_waiting_chimp(slot, c.player, c.tile_x, c.tile_y, 0, TROOPS_AT_POSTS);
    if (networked() || lord_in_danger(c.player) != 0) {
        c.resume_ai_status = LORD_UP_ON_KEEP;
        return true;
    }
    if (r == 8) {
        c.resume_ai_status = LORD_WITH_LADY;
        return true;
    }
    if (r <= 3) {
        const KeyBuilding& camp = l.key_buildings[KEY_BUILDING_CAMPGROUND];
        // He is still indoors, so the search is given a tile beside the campground; looking_about
        // later gives his own tile.
        const int32_t d = g_structure_table.next_defence_in_region(c.player, camp.x, camp.y - 1, c.target_building);
        if (d == 0) return false;
        c.target_building = static_cast<int16_t>(d);
        c.resume_ai_status = LORD_TO_DEFENCE;
        return true;
    }
    if (troop != 0) {
        c.order_target = static_cast<int16_t>(troop);
        c.order_serial = g_chimp_manager.slots[troop].serial;
        c.resume_ai_status = LORD_TO_TROOP;
        return true;
    }
    c.resume_ai_status = LORD_STROLL;
    return true;
}

void in_keep(int32_t slot, Chimp& c) {
    c.frame_layout = 0;
    c.base_frame = 1;
    if (++c.state_ticks <= LORD_KEEP_WAIT) return;
    // Set back before the choice, so that staying in costs a full new wait of LORD_KEEP_WAIT
    // ticks.
    c.state_ticks = 0;
    c.anim_frame_no = 0;
    c.anim_sub_state = 0;
    const LordRecord* l = g_lords_state.lord(c.player);
    if (l == nullptr || !choose_outing(slot, c, *l)) return;
    c.carried = 0;
    const int16_t resume = c.resume_ai_status;
    job_start_door_fade(c, -2, resume);
    c.phase = 1;
    g_chimp_manager.stop_chimp_movement(slot);
}

void go_home(int32_t slot, Chimp& c) {
    walking(c, 2);
    if (c.phase != 0) {
        c.phase = 0;
        if (g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH) == 0) {
            // Set down on his home tile when it cannot be reached.
            const int32_t t = tile_at(c.work_point_x, c.work_point_y);
            // Off the map there is no height to read, so he is not moved. Either way phase goes
            // back to 1 and the walk is asked for again in the next tick.
            if (t >= 0)
                g_chimp_manager.place_chimp_at_tile(slot, c.work_point_x, c.work_point_y, g_world_map.height[t]);
            c.phase = 1;
            return;
        }
        return;
    }
    if (!route_finished(slot)) return;
    c.anim_frame_no = 0;
    job_start_door_fade(c, 2, LORD_IN_KEEP);
}

void to_troop(int32_t slot, Chimp& c) {
    walking(c, 2);
    c.base_frame = 1;  // his plain walk to a person
    const Chimp* t = visited(c);
    // The troop may have gone, or danger come, since the walk began; both are looked at each tick,
    // before the person is read.
    if (t == nullptr || lord_in_danger(c.player) != 0) {
        home_from_tile_centre(slot, c);
        return;
    }
    if (c.phase != 0) {
        g_chimp_manager.walk_to_tile(slot, t->tile_x, t->tile_y, ROUTE_NEW_SEARCH);
        g_chimp_manager.advance_path(slot, 1);
        c.phase = 0;
    }
    // Below 3 means at most two tiles in sum, as dx 1 and dy 1. The test also runs in the tick of
    // the request, so a troop already beside him is greeted at once.
    if (std::abs(c.tile_x - t->tile_x) + std::abs(c.tile_y - t->tile_y) < 3) {
        g_chimp_manager.clear_chimp_path(slot);
        c.anim_frame_no = 0;
        c.ai_status = LORD_TALKING;
        return;
    }
    // The route ended short of the troop: the next tick asks for one to its present tile.
    if (route_finished(slot)) c.phase = 1;
}

void talking(int32_t slot, Chimp& c) {
    if (c.sub_step < 8) {
        c.base_frame = 1;
        c.frame_layout = WALK_LAYOUT;
        return;
    }
    g_chimp_manager.turn_chimp_toward_chimp(slot, c.order_target);
    c.frame_layout = 0;
    c.frame_delay = 6;
    const int32_t sub = std::clamp<int32_t>(c.anim_sub_state, 0, 4);
    if (play_run(c, TALK_LENGTHS[sub], TALK_FIRST, TALK_FIRST + c.view_facing + 8, 8) != 0) return;
    c.anim_sub_state = static_cast<int16_t>(sub == 4 ? 0 : sub + 1);
    c.anim_frame_no = 0;
    ++c.carried;
    // Counting from 0, the first and second talk look for another troop and the third ends the
    // outing. With the sub-state also from 0 these run 31, 50 and 50 positions.
    if (c.carried < VISITS_PER_OUTING && lord_in_danger(c.player) == 0) {
        const int32_t next = pick_longest_waiting_chimp(slot, c.player, c.tile_x, c.tile_y, 0, TROOPS_AT_POSTS);
        if (next != 0) {
            visit(c, next, LORD_TO_TROOP);
            return;
        }
    }
    c.ai_status = LORD_GO_HOME;
    c.phase = 1;
}

void with_lady(int32_t slot, Chimp& c) {
    c.base_frame = 1;
    c.frame_layout = WALK_LAYOUT;
    const LordRecord* l = g_lords_state.lord(c.player);
    const Chimp* lady = l != nullptr && l->lady != 0 ? chimp_at(l->lady) : nullptr;
    // Her state is all that links the two: when lady_gardens sends her home, this test fails her
    // and he goes home as well.
    if (lady == nullptr || lady->ai_status != LADY_GARDEN_TOUR || lord_in_danger(c.player) != 0) {
        home_from_tile_centre(slot, c);
        return;
    }
    // The delay grows with path_step: 2, 3 and then 4 at most.
    c.base_step_delay = static_cast<int16_t>(std::min(c.path_step + 2, 4));
    if (c.phase != 0) {
        g_chimp_manager.walk_to_tile(slot, lady->tile_x, lady->tile_y, ROUTE_NEW_SEARCH);
        g_chimp_manager.advance_path(slot, 1);
        c.phase = 0;
        return;
    }
    // His route ends where she was when it was asked for, so a new one follows her.
    if (route_finished(slot)) c.phase = 1;
}

void to_defence(int32_t slot, Chimp& c) {
    walking(c, 2);
    c.base_frame = 1;
    if (lord_in_danger(c.player) != 0) {
        home_from_tile_centre(slot, c);
        return;
    }
    if (c.phase != 0) {
        const Structure* d = g_structure_table.used(c.target_building);
        if (d == nullptr) {
            // The phase is still 1 here, which go_home needs to ask for its route.
            c.ai_status = LORD_GO_HOME;
            return;
        }
        g_chimp_manager.walk_to_tile(slot, d->defence_x, d->defence_y, ROUTE_NEW_SEARCH);
        c.phase = 0;
        return;
    }
    if (!route_finished(slot)) return;
    c.anim_frame_no = 0;
    c.state_ticks = 0;
    c.ai_status = LORD_LOOKING_ABOUT;
}

void looking_about(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    // Frames 1 + facing + 8 x (entry - 1).
    if (play_run(c, LOOK_LENGTH, 1 - 8, c.view_facing + 1, 8) != 0) return;
    c.anim_frame_no = 0;
    c.phase = 1;
    // Going home is set first and stands at each early return below. Only a further defence
    // changes it, and the phase of 1 serves either walk.
    c.ai_status = LORD_GO_HOME;
    if (lord_in_danger(c.player) != 0) return;
    // After the first defence the count is 1 and he looks for another; after the second it is 2
    // and he goes home.
    if (++c.carried >= DEFENCES_PER_OUTING) return;
    const int32_t next = g_structure_table.next_defence_in_region(c.player, c.tile_x, c.tile_y, c.target_building);
    if (next == 0 || next == c.target_building) return;
    c.target_building = static_cast<int16_t>(next);
    c.ai_status = LORD_TO_DEFENCE;
    (void)slot;
}

void stroll(int32_t slot, Chimp& c) {
    c.base_frame = 1;
    c.frame_layout = WALK_LAYOUT;
    const bool danger = lord_in_danger(c.player) != 0;
    if (c.phase != 0) {
        // With danger the wander route is not even asked for. The phase stays 1 on this way out,
        // as go_home needs.
        if (danger || g_chimp_manager.walk_wander_route(slot, 2, WANDER_ROUND_TRIP, WANDER_STRICT) == 0) {
            c.ai_status = LORD_GO_HOME;
            return;
        }
        c.phase = 0;
        return;
    }
    if (danger) {
        home_from_tile_centre(slot, c);
        return;
    }
    if (g_chimp_manager.chimp_is_standing(slot) == 0) return;
    c.ai_status = LORD_GO_HOME;
    c.anim_frame_no = 0;
    c.phase = 1;
}

void up_on_keep(int32_t slot, Chimp& c) {
    walking(c, 1);
    c.base_frame = 1;
    if (c.phase != 0) {
        const LordRecord* l = g_lords_state.lord(c.player);
        const Structure* keep =
            l != nullptr ? g_structure_table.used(l->key_buildings[KEY_BUILDING_KEEP].slot) : nullptr;
        if (keep == nullptr) {
            c.anim_frame_no = 0;
            c.state_ticks = 0;
            c.ai_status = LORD_WATCHING;
            return;
        }
        g_chimp_manager.walk_to_tile(slot, keep->defence_x, keep->defence_y, ROUTE_NEW_SEARCH);
        c.phase = 0;
        return;
    }
    if (!route_finished(slot)) return;
    c.anim_frame_no = 0;
    c.state_ticks = 0;
    c.ai_status = LORD_WATCHING;
}

void watching(Chimp& c) {
    c.frame_delay = 10;
    c.frame_layout = 0;
    const LordRecord* l = g_lords_state.lord(c.player);
    if (l == nullptr) return;
    const KeyBuilding& keep = l->key_buildings[KEY_BUILDING_KEEP];
    // He faces the keep's entrance at once (none when he stands on it).
    g_math.direction8_from_delta(c.tile_x, c.tile_y, keep.x, keep.y);
    if (g_math.direction >= 0 && g_math.direction <= 7) {
        c.facing = static_cast<int16_t>(g_math.direction);
        // Turns the map direction into the one seen on the rotated view, brought into 0 to 7:
        // facing 6 at rotation 2 gives 12 and so 4.
        c.view_facing = static_cast<int16_t>((c.facing - g_world_map.rotation + 8) & 7);
    }
    if (c.anim_frame_no < LOOK_LENGTH) {
        // He looks about, turning his head left and right.
        const int32_t entry = (c.anim_frame_no / 6) % 5;
        // Each entry lasts six positions: 0 to 5 straight, 6 to 11 and 12 to 17 turned by 1 and 2,
        // 18 to 23 and 24 to 29 by -1 and -2. Position 30 is straight again and the last.
        c.gfx_no = WATCH_FIRST + c.view_facing + WATCH_TURN[entry];
        return;
    }
    c.anim_frame_no = 0;
    animation_finished = 1;
    if (!networked() && lord_in_danger(c.player) == 0) {
        c.ai_status = LORD_GO_HOME;
        c.phase = 1;
        return;
    }
    const int32_t t = tile_at(c.tile_x, c.tile_y);
    // Still on watch, he must stand on a tile of the keep itself. Elsewhere, or off the map, he
    // goes home first. Without a keep he stays and looks about again.
    if (keep.slot != 0 && (t < 0 || g_world_map.building_id[t] != keep.slot)) {
        c.ai_status = LORD_GO_HOME;
        c.phase = 1;
    }
}

// After a hack that found nothing (more) to strike: home in a game that is
// not networked; in a networked game he stands where he is.
void hack_ended(Chimp& c) {
    c.anim_frame_no = 0;
    if (networked()) {
        // In LORD_START he does nothing further until new_job is set.
        c.ai_status = LORD_START;
        return;
    }
    c.ai_status = LORD_GO_HOME;
    c.phase = 1;
}

// One strike of his table: 1 while it plays, 0 at its end (the sub-state
// has moved on).
int32_t strike(Chimp& c) {
    const int32_t sub = std::clamp<int32_t>(c.anim_sub_state, 0, 3);
    if (play_run(c, STRIKE_LENGTHS[sub], STRIKE_FIRST, STRIKE_FIRST + 8 + c.view_facing, 8) != 0) return 1;
    // The next strike takes the next length, so a round of four lasts 17 + 14 + 12 + 14 = 57
    // positions.
    c.anim_sub_state = static_cast<int16_t>(sub >= 3 ? 0 : sub + 1);
    c.anim_frame_no = 0;
    return 0;
}

// 107: hacking the wall or building of his target tile.
void hacking(int32_t slot, Chimp& c) {
    c.frame_delay = 3;
    c.frame_layout = 0;
    const WorldMap& m = g_world_map;
    const int32_t tile = c.target_tile;
    const bool wall = tile > 0 && tile < MAP_TILES && (m.tile_flags[tile] & TILE_WALL) != 0;
    if (tile <= 0 || tile >= MAP_TILES || (!wall && find_building_at_tile(tile) == 0)) {
        hack_ended(c);
        return;
    }
    g_chimp_manager.turn_chimp_toward_tile(slot, c.target_x, c.target_y);
    // Damage falls once per finished strike, not per tick.
    if (strike(c) != 0) return;
    // Swings between 0 and 1. Starting at 0, the first strike makes it 1 and spares a wall, the
    // second makes it 2, thus 0, and the wall takes the blow: every other strike counts on walls.
    if (++c.strike_parity > 1) c.strike_parity = 0;
    int32_t damage = HACK_WALL;
    if (!wall) {
        const Structure* b = g_structure_table.used(find_building_at_tile(tile));
        if (b == nullptr) {
            hack_ended(c);
            return;
        }
        damage = is_gate_or_tower_type(b->type) != 0 ? HACK_GATE_OR_TOWER : HACK_BUILDING;
    }
    const int32_t gone = damage_tile(tile, c.target_x, c.target_y, damage,
                                     c.strike_parity == 0 ? WALL_TAKES_BLOW : WALL_SPARED, c.player, BLOW_MELEE);
    if (gone == 0) {
        // A lord not played by a person striking too far beyond the siege
        // planner's breach: at a gate or tower he takes his task's next
        // target (none: he starts over); at a wall he only tries its region
        // link and otherwise hacks on.
        switch (hack_beyond_breach(c.player, tile)) {
            case HACK_FAR_GATE_OR_TOWER:
                if (give_chimp_task_target(slot, c.task) == 0) {
                    c.anim_frame_no = 0;
                    c.ai_status = LORD_START;
                }
                break;
            case HACK_FAR_WALL: g_chimp_manager.route_via_region_link(slot, 1); break;
            default: break;
        }
        return;
    }
    // With the wall gone a route through is tried first; when there is one, no new target is asked
    // for.
    if (wall && g_chimp_manager.route_via_region_link(slot, 1) != 0) return;
    // Cleared before the next target is asked for, so that a fruitless request leaves no old tile
    // behind.
    c.target_tile = 0;
    if (give_chimp_task_target(slot, c.task) == 0) hack_ended(c);
}

// The local lord's warning when he is drawn into a fight, at most once in
// two minutes of wall-clock time (it changes only what is heard).
bool g_fight_warning_primed = false;
uint32_t g_fight_warning_ms = 0;

void fight_warning(const Chimp& c) {
    if (c.player != g_net_session.local_slot) return;
    const Chimp* t = chimp_at(c.melee_target);
    if (c.melee_target == 0 || t == nullptr || t->status == CHIMP_FREE || t->animal != 0 || t->ai_status != AI_FIGHTING)
        return;
    Host* h = host();
    const uint32_t now = h != nullptr ? h->millis() : 0;
    // The first warning passes whatever the clock reads. After that the unsigned difference holds
    // even across a wrap of the counter: from 4294967000 to 704 it is 1000.
    if (g_fight_warning_primed && now - g_fight_warning_ms <= FIGHT_WARNING_GAP_MS) return;
    g_fight_warning_primed = true;
    g_fight_warning_ms = now;
    g_sound_director.play_speech("General_Warning12.wav");
}

// 106: his strikes in a melee.
void fighting(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    // A position can last several ticks; frame_advanced limits the swish, and the question of a
    // warning, to one per strike.
    if (c.frame_advanced != 0 && c.anim_frame_no == STRIKE_SWISH_POSITION) {
        play_effect_at(c.tile_x, c.tile_y, SFX_SWISH);
        fight_warning(c);
    }
    if (strike(c) != 0) return;
    resume_after_fight(slot);
}

// The speech when he falls: the local lord's own warning, or, when the
// local lord killed him, one of three victory speeches by random cursor b
// (read, not advanced).
void death_speech(const Chimp& c) {
    const int32_t local = g_net_session.local_slot;
    if (c.player == local) {
        g_sound_director.play_speech("general_warning1.wav");
        return;
    }
    if (c.last_attacker_player != local) return;
    static constexpr const char* VICTORY[3] = {"general_victory3.wav", "general_victory4.wav", "general_victory5.wav"};
    // A negative value leaves a negative remainder in C++, so -4 gives -1 and is lifted to 2.
    int32_t k = g_random_table.value_b % 3;
    if (k < 0) k += 3;
    g_sound_director.play_speech(VICTORY[k]);
}

// While he dies in a single-player game, the other lords learn of it and
// his defeat is booked against his killer (10: nobody's).
void mark_defeat(const Chimp& c) {
    // Called on each tick of the dying run, so the writes below must bear repeating. In a
    // networked game book_lord_death books the defeat instead.
    if (networked() || g_game_facts.game_mode == GAME_MODE_MAP_EDITOR) return;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        LordRecord* other = g_lords_state.lord(k);
        if (k != c.player && other != nullptr && other->other_lord_killed == 0) other->other_lord_killed = 1;
    }
    LordRecord* own = g_lords_state.lord(c.player);
    if (own == nullptr) return;
    const int32_t killer = c.last_attacker_player;
    // The local lord as killer is booked like nobody: with local slot 1, killer 3 gives 3, killers
    // 0 and 1 give DEFEATED_BY_NONE.
    own->defeated_by = killer != 0 && killer != g_net_session.local_slot ? killer : DEFEATED_BY_NONE;
}

void dying(Chimp& c) {
    mark_defeat(c);
    if (c.frame_advanced != 0 && c.anim_frame_no == DEATH_SPEECH_POSITION) death_speech(c);
    c.facing = 0;
    c.frame_delay = 2;
    c.frame_layout = 0;
    const int32_t i = c.anim_frame_no;
    if (i >= 0 && i < DEATH_LENGTH) {
        // Position 0 shows 737, position 27 reaches 764, and the body lies on that frame up to
        // position 90; 91 starts the fade-out.
        c.gfx_no = DEATH_FIRST + std::min(i + 1, DEATH_LAST - DEATH_FIRST);
        return;
    }
    c.gfx_no = DEATH_LAST;
    animation_finished = 1;
    c.ai_status = AI_FADE_OUT;
    c.state_ticks = 0;
}

}  // namespace

int32_t lord_in_danger(int32_t lord) {
    const LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr) return 0;
    if (l->enemy_troops > 0) return 1;
    // An invasion whose warning has come is on its way.
    if (g_scenario_runtime.invasion_alert != 0) return 1;
    const int32_t* animals = g_lords_state.game.animal_counts;
    // The two counts belong to the whole game, not to one lord, and are added: 2 and 1 are danger,
    // 1 and 1 are not.
    return animals[1] + animals[4] > 2 ? 1 : 0;
}

// Works in two parts: the tally of the loss holds for games of both kinds, the rest only for
// networked ones. A disbanded lord is not tallied and earns nobody a reward, but in a networked
// game his possessions still go.
void book_lord_death(int32_t person) {
    const Chimp* c = chimp_at(person);
    if (c == nullptr) return;
    const int32_t lord = c->player;
    LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr) return;
    if (c->disbanded == 0) {
        g_lords_state.tally_unit(lord, person);
        // As for a troop: the local lord's loss, or his kill.
        count_local_loss_or_kill(lord, c->last_attacker_player);
    }
    if (!networked()) return;
    // Booked once: a second removal finds the defeat already set.
    if (l->defeated_by == DEFEATED_IN_NETWORK_GAME) return;
    l->defeated_by = DEFEATED_IN_NETWORK_GAME;
    // He leaves his team: his team becomes the lowest number 1..8 that no
    // player in the game has (it stays when all eight are taken).
    if (team_player_count(lord) > 1) {
        // Only a lord who shares his team has to leave it. With lords 1 and 2 in team 1 and lord 3
        // in team 2, the dead lord 2 goes to team 3. Teams of unused slots are free to take.
        int32_t* teams = g_lords_state.game.teams;
        for (int32_t team = 1; team <= MAX_PLAYER_SLOTS; ++team) {
            bool taken = false;
            for (int32_t k = 1; k <= MAX_PLAYER_SLOTS && !taken; ++k) taken = player_slot_used(k) && teams[k] == team;
            if (!taken) {
                teams[lord] = team;
                break;
            }
        }
    }
    g_lords_state.remove_lord_possessions(lord);
    // The local lord's game view shows its defeat page.
    if (lord == g_net_session.local_slot) {
        g_game_facts.game_page = 10;  // the defeat page
        post_game_notice(NOTICE_GAME_VIEW);
    }
    const int32_t killer = c->last_attacker_player;
    // The reward goes to the killer's own slot, and only to a lord in play
    // other than the dead one.
    if (c->disbanded != 0 || killer < 1 || killer > MAX_PLAYER_SLOTS || killer == lord) return;
    if (player_slot_used(killer) == 0) return;
    LordRecord* k = g_lords_state.lord(killer);
    if (k == nullptr) return;
    ++g_net_session.lords_killed[killer];
    g_net_session.score[killer] += LORD_KILL_SCORE;
    k->goods[GOOD_GOLD] += LORD_KILL_GOLD;
    game_stats_note_gold(killer, LORD_KILL_GOLD);
    post_game_notice(NOTICE_REDRAW_PANEL);
    // The message line tells everyone who killed whom, then the reward.
    char* text = g_chat.message_text;
    const char* killed = get_text(TEXT_GROUP_MESSAGES, 40);
    // The size is taken from the array, since text is only a pointer to it. A missing text prints
    // as empty, because %s may not be given null.
    std::snprintf(text, sizeof g_chat.message_text, "%s", killed ? killed : "");
    // Posted before the same buffer is filled with the second line.
    post_message(killer, lord);
    const char* before = get_text(TEXT_GROUP_MESSAGES, 41);
    const char* after = get_text(TEXT_GROUP_MESSAGES, 42);
    std::snprintf(text, sizeof g_chat.message_text, "%s %d %s", before ? before : "", LORD_KILL_GOLD,
                  after ? after : "");
    post_message(killer, 0);
}

void behave_lord() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.speed_bonus = 0;
    c.military = 1;
    // The clock is not written during the death run. The range test guards the index.
    if (networked() && !is_death(c.ai_status) && c.player >= 1 && c.player <= MAX_PLAYER_SLOTS)
        g_net_session.survival_tick[c.player] = g_lords_state.game.game_clock;
    switch (c.ai_status) {
        case LORD_START:
            if (job_fade_in(c)) return;
            if (c.new_job == 0) return;
            c.new_job = 0;
            c.ai_status = LORD_GO_HOME;
            c.phase = 1;
            return;
        case LORD_GO_HOME: go_home(slot, c); return;
        case LORD_IN_KEEP: in_keep(slot, c); return;
        case LORD_WITH_LADY: with_lady(slot, c); return;
        case LORD_TO_TROOP: to_troop(slot, c); return;
        case LORD_TALKING: talking(slot, c); return;
        case LORD_TO_DEFENCE: to_defence(slot, c); return;
        case LORD_LOOKING_ABOUT: looking_about(slot, c); return;
        case LORD_STROLL: stroll(slot, c); return;
        case LORD_UP_ON_KEEP: up_on_keep(slot, c); return;
        case LORD_WATCHING: watching(c); return;
        case AI_WALK_TO_ORDER:
        case AI_WANDER:
            // A wall or building of his target beside him: he hacks it.
            if (g_chimp_manager.check_target_next_to(slot) > 0) {
                c.ai_status = AI_HACK_STRUCTURE;
                c.anim_frame_no = 0;
                return;
            }
            walking(c, 2);
            c.base_frame = 1;
            if (!route_finished(slot)) return;
            c.anim_frame_no = 0;
            c.phase = 1;
            // In a networked game he stands where he was ordered.
            if (!networked()) c.ai_status = LORD_GO_HOME;
            return;
        case AI_STAND:
            c.frame_layout = 0;
            c.base_frame = 1;
            return;
        case AI_FADE: job_door_fade_tick(slot, c, true); return;
        case AI_FADE_OUT:
            if (c.fade < FADE_FULL) ++c.fade;
            if (++c.state_ticks <= FADE_FULL) return;
            c.status = CHIMP_REMOVED;
            // His slot still holds his lord, last attacker and disbanded mark in this tick, which
            // the booking reads.
            book_lord_death(slot);
            return;
        case AI_FIGHTING: fighting(slot, c); return;
        case AI_HACK_STRUCTURE: hacking(slot, c); return;
        default:
            if (is_death(c.ai_status)) {
                dying(c);
                return;
            }
            // The other shared steps: back home.
            c.ai_status = LORD_GO_HOME;
            c.phase = 1;
            return;
    }
}

}  // namespace vk
