/*
 * Runs the tick-by-tick lives of the priest, the healer, the drunkard and the innkeeper. Each
 * public function takes the person in `current_chimp`, switches on `ai_status`, and passes states
 * it does not handle to `job_shared_state`. In most walking states `phase` is a latch: nonzero
 * means a route must still be ordered, zero means the walk is under way, so whoever sends a person
 * into such a state sets it to 1. The innkeeper instead gets his route at the moment his state
 * changes. `order_target` with `order_serial` names a person for the priest but a missile slot for
 * the healer, and `carried` serves as a counter of blessings, outings or staggers, or as the
 * keeper's load.
 */
#include "people/service/service_folk.h"

#include "buildings/entrances.h"
#include "buildings/lords.h"
#include "buildings/site_parts.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/missiles.h"
#include "people/person_queries.h"
#include "people/work_cycles.h"
#include "people/workers/job_cycle.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vk {

// Code outside these behaviours reads these steps.
static_assert(int32_t{HEALER_INSIDE} == int32_t{AI_HEALER_INSIDE});
static_assert(int32_t{INNKEEPER_INSIDE} == int32_t{AI_INNKEEPER_SERVING});
static_assert(int32_t{DRUNKARD_WANDERING} == int32_t{AI_DRUNKARD_WANDERING});

namespace {

constexpr int32_t WALK_FRAME = 1;
constexpr int32_t WALK_LAYOUT = 16;
constexpr int32_t CARRY_FRAME = 129;
// Eight-way frames "from 129" draw view facing + 121 + 8 x entry.
constexpr int32_t EIGHT_WAY_BASE = 121;
constexpr int32_t PLAIN_BASE = 256;
constexpr int32_t PLAIN_END = 257;
// Written to the held swarm's `anim_frame_no` when the healer has finished driving it off.
constexpr int32_t SWARM_FADE_FRAME = 1016;
constexpr int16_t SWARM_HELD = -10000;

// Runs of frame entries, built at compile time: first..last in order, each
// entry `times` times; `held` repeats one entry. A 0 ends the table.
template <size_t N>
struct Run {
    // One element more than N, value-initialised, so the closing 0 is there without being written
    // as long as the runs add up to exactly N.
    std::array<int8_t, N + 1> e{};
    size_t n = 0;
    // Both ends are included and the direction follows from their order: run(16, 4) counts down
    // through 13 entries, and run(4, 14, 2) gives 4, 4, 5, 5 up to 14, 14, which is 22. Values
    // must fit an int8_t.
    constexpr Run& run(int32_t first, int32_t last, int32_t times = 1) {
        const int32_t step = first <= last ? 1 : -1;
        // The end test comes after the write, so a run whose first and last are equal still yields
        // its one value; `held` depends on that.
        for (int32_t v = first;; v += step) {
            for (int32_t k = 0; k < times; ++k) e[n++] = static_cast<int8_t>(v);
            if (v == last) break;
        }
        return *this;
    }
    constexpr Run& held(int32_t v, int32_t times) { return run(v, v, times); }
};

// The priest leaving the inn (64 entries).
constexpr auto PRIEST_LEAVE_INN =
    Run<64>{}.run(1, 11).held(12, 9).run(13, 16).run(1, 16).run(1, 11).held(12, 9).run(13, 16).e;
constexpr auto PRIEST_PREACH = Run<16>{}.run(1, 16).e;
constexpr auto PRIEST_BLESS_0 = Run<17>{}.run(1, 16).held(2, 1).e;
constexpr auto PRIEST_BLESS_1 = Run<17>{}.held(2, 1).run(16, 1).e;
constexpr auto PRIEST_BLESS_2 = Run<33>{}.held(1, 1).held(2, 17).run(3, 16).held(2, 1).e;
// The length must be counted by hand: 1 + 13 (16 down to 4) + 20 + 1 + 1 = 36.
constexpr auto PRIEST_BLESS_3 = Run<36>{}.held(2, 1).run(16, 4).held(3, 20).held(2, 1).held(1, 1).e;
constexpr auto HEALER_DRIVE = Run<16>{}.run(1, 16).e;
constexpr auto DRUNK_STAGGER_0 =
    Run<60>{}.run(1, 16).run(15, 12).held(11, 3).run(12, 16).run(11, 16, 2).run(10, 1, 2).e;
constexpr auto DRUNK_STAGGER_1 = Run<27>{}.run(1, 3).run(4, 14, 2).held(15, 1).held(16, 1).e;
constexpr auto DRUNK_STAGGER_2 = Run<49>{}.run(1, 3).run(4, 14, 2).run(4, 14, 2).held(15, 1).held(16, 1).e;
// One pose twelve times over: the table only measures how long the drunkard's fight lasts.
constexpr auto DRUNK_FIGHT = Run<12>{}.held(1, 12).e;
constexpr auto KEEPER_DOOR_0 = Run<25>{}.run(1, 16).run(6, 2).held(1, 4).e;
constexpr auto KEEPER_DOOR_1 = Run<85>{}
                                   .run(1, 15)
                                   .held(16, 11)
                                   .run(15, 7)
                                   .run(8, 16)
                                   .run(15, 7)
                                   .run(8, 13)
                                   .run(14, 16, 2)
                                   .run(15, 14, 2)
                                   .run(13, 2)
                                   .held(1, 4)
                                   .e;
constexpr auto KEEPER_DOOR_2 = Run<16>{}.run(17, 32).e;
constexpr auto KEEPER_DOOR_3 = Run<79>{}.held(1, 14).held(2, 3).held(3, 3).held(2, 3).held(1, 56).e;

// These checks catch a miscounted N. If it is too large, the last real entry reads 0; if it is one
// too small, the closing 0 has been overwritten.
static_assert(PRIEST_LEAVE_INN[63] == 16 && PRIEST_LEAVE_INN[64] == 0);
static_assert(PRIEST_BLESS_3[34] == 2 && PRIEST_BLESS_3[35] == 1 && PRIEST_BLESS_3[36] == 0);
static_assert(DRUNK_STAGGER_0[59] == 1 && DRUNK_STAGGER_0[60] == 0);
static_assert(DRUNK_STAGGER_2[48] == 16 && DRUNK_STAGGER_2[49] == 0);
static_assert(KEEPER_DOOR_1[84] == 1 && KEEPER_DOOR_1[85] == 0);
static_assert(KEEPER_DOOR_3[78] == 1 && KEEPER_DOOR_3[79] == 0);

template <size_t N>
constexpr FrameTable table_of(const std::array<int8_t, N>& a) {
    // The length passed on includes the closing 0. The table keeps a pointer into the array, so
    // the array needs static storage, as the namespace constants above have.
    return {a.data(), static_cast<int32_t>(N)};
}

constexpr DeathLook PRIEST_DEATH = {27, 2, 272, 296, -1, 0, 296, 320, false};
constexpr DeathLook HEALER_DEATH = {54, 2, 256, 280, -1, 0, 280, 304, true};
constexpr DeathLook INNKEEPER_DEATH = {27, 2, 288, 312, 336, 360, 312, 336, false};

// Reads the current random value without drawing a new one, so two reads with no draw between them
// give the same number. Callers wanting two choices from it use different bits.
int32_t value_a() { return g_random_table.value_a; }

// Relies on the death codes forming one unbroken range from the first to the burning one.
bool is_death(int32_t s) { return s >= AI_DEATH_FIRST && s <= AI_DEATH_BURNING; }

// A blocked walk above one wait makes these people give up and fade out.
void give_up_when_blocked(Chimp& c) {
    // The dying are left to their death states. Someone already fading is skipped too, because a
    // hold that stays above 1 would otherwise put `state_ticks` back to 0 on every tick.
    if (c.walk_hold <= 1 || is_death(c.ai_status) || c.ai_status == AI_FADE_OUT) return;
    c.ai_status = AI_FADE_OUT;
    c.state_ticks = 0;
}

void walking_look(Chimp& c, int32_t base = WALK_FRAME) {
    c.base_frame = static_cast<int16_t>(base);
    c.frame_layout = WALK_LAYOUT;
}

bool walk_ended(int32_t slot) { return g_chimp_manager.chimp_route_finished(slot) != 0; }

void fade_in_to(Chimp& c, int16_t resume) {
    c.anim_frame_no = 0;
    job_start_door_fade(c, 2, resume);
}
// The counterpart of `fade_in_to`, with the opposite fade step. Setting `phase` makes the resumed
// walking state order a fresh route before it tests whether the walk has ended.
void come_out_to(int32_t slot, Chimp& c, int16_t resume) {
    c.anim_frame_no = 0;
    job_start_door_fade(c, -2, resume);
    c.phase = 1;
    g_chimp_manager.stop_chimp_movement(slot);
}

// The person a priest or healer holds by slot and serial, when still there.
const Chimp* held_person(const Chimp& c) {
    const Chimp* t = chimp_at(c.order_target);
    // Slot 0 means nobody. A slot can be reused by someone else, so the serial has to match as
    // well; the null test must stay ahead of the field reads.
    if (c.order_target == 0 || t == nullptr || t->status == CHIMP_FREE || t->serial != c.order_serial) return nullptr;
    return t;
}
Missile* held_swarm(const Chimp& c) {
    if (c.order_target <= 0 || c.order_target >= MISSILE_SLOTS) return nullptr;
    Missile& m = g_missile_table.slots[c.order_target];
    // The same test against the missile table: the slot may since hold another kind of missile, or
    // a different swarm with a new serial.
    if (m.kind != MISSILE_KIND_FLY_SWARM || m.serial != c.order_serial) return nullptr;
    return &m;
}

// ---------------------------------------------------------------------------
// Priest.

void church_sound(const Chimp& c) {
    const Structure* church = g_structure_table.used(job_workplace(c));
    // Without a church there is no sound. Any workplace type other than the first two churches
    // gets the cathedral's.
    if (church == nullptr) return;
    const int32_t group = church->type == BUILDING_CHURCH_1   ? SFX_CHAPEL
                          : church->type == BUILDING_CHURCH_2 ? SFX_CHURCH
                                                              : SFX_CATHEDRAL;
    play_effect_at(church->tile_x, church->tile_y, group);
}

// Only records whom to visit. The caller must still bring him into PRIEST_TO_PERSON with `phase`
// at 1, or no route is ordered.
void start_blessing_walk(Chimp& c, int32_t target) {
    const Chimp* t = chimp_at(target);
    c.order_target = static_cast<int16_t>(target);
    c.order_serial = t != nullptr ? t->serial : 0;
}

// The choice after 300 ticks in the church.
int16_t priest_choice(int32_t slot, Chimp& c) {
    // One of eight equally sized cases. With someone to bless, only 0 sends him to an inn instead.
    // With nobody, 0-1 mean the inn, up to 4 the campground and 5-7 preaching. Without an inn the
    // low values fall through: 1 then gives the campground, or the blessing walk if someone is
    // waiting.
    const int32_t r = value_a() & 7;
    const int32_t t = find_chimp_to_bless(slot);
    const int32_t inn = g_structure_table.find_nearest_inn_for_person(slot);
    if (t != 0) {
        if (r == 0 && inn != 0) return PRIEST_TO_INN;
        start_blessing_walk(c, t);
        return PRIEST_TO_PERSON;
    }
    if (r <= 1 && inn != 0) return PRIEST_TO_INN;
    if (r <= 4) return PRIEST_TO_CAMPGROUND;
    return PRIEST_PREACHING;
}

// Shared by the campground and inn stays. The count is raised before the test, so a stay of 200
// ends on the 201st tick; it is zeroed on leaving so that the next stay starts afresh.
void priest_stay(Chimp& c, int32_t ticks, int16_t resume, int32_t slot) {
    c.frame_layout = 0;
    c.base_frame = WALK_FRAME;
    record_work_cycle(slot, 0);
    if (++c.state_ticks <= ticks) return;
    c.state_ticks = 0;
    come_out_to(slot, c, resume);
}

// Chases a person who may be moving: the route leads to the tile held when it was ordered, and if
// it ends with the person still too far off, `phase` is set again for a new one.
void priest_to_person(int32_t slot, Chimp& c) {
    record_work_cycle(slot, 0);
    walking_look(c);
    const Chimp* t = held_person(c);
    if (c.phase != 0 && t != nullptr) {
        if (g_chimp_manager.walk_to_tile(slot, t->tile_x, t->tile_y, ROUTE_NEW_SEARCH) == 0) {
            c.ai_status = PRIEST_GO_HOME;
            c.phase = 1;
            return;
        }
        // He stops short of the person's own tile.
        g_chimp_manager.advance_path(slot, 1);
        c.phase = 0;
    }
    // The person has gone or the slot was reused. The path is dropped at once, but he turns for
    // home only when `sub_step` has reached 8, so that he does not change course partway through a
    // step.
    if (t == nullptr) {
        g_chimp_manager.clear_chimp_path(slot);
        if (c.sub_step < 8) return;
        c.ai_status = PRIEST_GO_HOME;
        c.phase = 1;
        return;
    }
    // The larger of the two axis distances counts, so diagonals cost nothing extra: from (10, 10),
    // a person at (14, 13) is 4 away and gets blessed, one at (15, 10) is 5 away and does not.
    const int32_t d = std::max(std::abs(c.tile_x - t->tile_x), std::abs(c.tile_y - t->tile_y));
    if (d < 5) {
        g_chimp_manager.clear_chimp_path(slot);
        c.ai_status = PRIEST_BLESSING;
        c.anim_frame_no = 0;
        // The slot can be indexed directly because `held_person` checked it earlier in this same
        // call.
        g_chimp_manager.slots[c.order_target].bless = PRIEST_BLESSING_VALUE;
        return;
    }
    if (walk_ended(slot)) c.phase = 1;
}

void priest_blessing(int32_t slot, Chimp& c) {
    record_work_cycle(slot, 0);
    // He may arrive here partway through a step, so he keeps his walking look until `sub_step`
    // reaches 8 and only then turns and starts the gesture.
    if (c.sub_step < 8) {
        walking_look(c);
        return;
    }
    g_chimp_manager.turn_chimp_toward_chimp(slot, c.order_target);
    c.frame_delay = 6;
    c.frame_layout = 0;
    static constexpr FrameTable TABLES[4] = {table_of(PRIEST_BLESS_0), table_of(PRIEST_BLESS_1),
                                             table_of(PRIEST_BLESS_2), table_of(PRIEST_BLESS_3)};
    // The clamp keeps the index inside the four tables whatever the field held before. Successive
    // blessings use tables 0, 1, 2, 3 and then 0 again; PRIEST_INSIDE resets the field for each
    // outing.
    const int32_t sub = std::clamp<int32_t>(c.anim_sub_state, 0, 3);
    // Nonzero means the table is still playing, so everything below runs once, when the gesture is
    // complete.
    if (play_frames(c, TABLES[sub], EIGHT_WAY_BASE, c.view_facing + 129, true) != 0) return;
    c.anim_sub_state = static_cast<int16_t>(sub == 3 ? 0 : sub + 1);
    c.anim_frame_no = 0;
    ++c.carried;
    // The search is made only while the outing's allowance lasts; at the limit he goes home even
    // if others are waiting.
    const int32_t next = c.carried < PRIEST_BLESSINGS_PER_OUTING ? find_chimp_to_bless(slot) : 0;
    if (next != 0) {
        start_blessing_walk(c, next);
        c.ai_status = PRIEST_TO_PERSON;
    } else {
        c.ai_status = PRIEST_GO_HOME;
    }
    // Needed on both branches, since walking to the next person and walking home each begin by
    // ordering a route.
    c.phase = 1;
}

// ---------------------------------------------------------------------------
// Healer.

void take_swarm(Chimp& c, int32_t swarm) {
    // The index is used unchecked, so callers must first have tested it against the table's
    // bounds.
    Missile& m = g_missile_table.slots[swarm];
    c.order_target = static_cast<int16_t>(swarm);
    c.order_serial = m.serial;
    m.speed = SWARM_HELD;
}
// Returns true once he has been redirected. Callers in a walking state must then return at once,
// or their own code would overwrite the new state.
bool take_found_swarm(int32_t slot, Chimp& c) {
    const int32_t s = find_nearest_fly_swarm(slot);
    if (s <= 0 || s >= MISSILE_SLOTS) return false;
    take_swarm(c, s);
    c.ai_status = HEALER_TO_SWARM;
    c.phase = 1;
    return true;
}
// While walking, every eighth tick: a swarm in sight ends the walk so that
// the next tick takes it.
void swarm_check(int32_t slot) {
    // The shared game clock spaces the searches, so no counter of his own is needed. The walk that
    // follows a swarm already taken does not call this.
    if (g_lords_state.game.game_clock % 8 != 0) return;
    if (find_nearest_fly_swarm(slot) != 0) g_chimp_manager.clear_chimp_path(slot);
}

void healer_inside(int32_t slot, Chimp& c) {
    c.frame_layout = 0;
    c.base_frame = WALK_FRAME;
    ++c.state_ticks;
    // On the 301st tick he picks an outing: a swarm comes first, then a garden on 4-7 of the eight
    // cases if his lord has one, and wandering otherwise.
    if (c.state_ticks > 300) {
        c.state_ticks = 0;
        c.anim_sub_state = 0;
        const int32_t r = value_a() & 7;
        const int32_t s = find_nearest_fly_swarm(slot);
        int16_t resume = HEALER_WANDERING;
        if (s > 0 && s < MISSILE_SLOTS) {
            take_swarm(c, s);
            resume = HEALER_TO_SWARM;
        } else if (r >= 4) {
            const int32_t garden = g_structure_table.pick_random_structure_of_type(c.player, BUILDING_GARDEN);
            if (garden != 0) {
                c.target_building = static_cast<int16_t>(garden);
                resume = HEALER_TO_GARDEN;
            }
        }
        // The number of legs, 1 to 8, from bits apart from those used for `r`. With a random value
        // of 1298, the low bits give r = 2, so he wanders, and 1298 / 256 = 5 gives 6 legs.
        c.carried = static_cast<int16_t>(((value_a() / 256) & 7) + 1);
        come_out_to(slot, c, resume);
        return;
    }
    if (c.state_ticks % 10 != 0) return;
    const int32_t s = find_nearest_fly_swarm(slot);
    if (s <= 0 || s >= MISSILE_SLOTS) return;
    take_swarm(c, s);
    c.resume_ai_status = HEALER_TO_SWARM;
    c.phase = 1;
    g_chimp_manager.stop_chimp_movement(slot);
    c.anim_frame_no = 0;
}

void healer_to_garden(int32_t slot, Chimp& c) {
    walking_look(c);
    if (c.phase != 0) {
        const Structure* g = g_structure_table.used(c.target_building);
        // `phase` is still nonzero here, so the walk home will order its own route.
        if (g == nullptr) {
            c.ai_status = HEALER_GO_HOME;
            return;
        }
        g_chimp_manager.walk_to_tile(slot, g->entrance_x, g->entrance_y, ROUTE_NEW_SEARCH);
        c.phase = 0;
        return;
    }
    if (!walk_ended(slot)) {
        swarm_check(slot);
        return;
    }
    c.anim_frame_no = 0;
    // A swarm is looked for before the leg is counted. This is also where a walk cut short by
    // `swarm_check` is picked up.
    if (take_found_swarm(slot, c)) return;
    // Counts the legs down: with 1 left, the garden just reached was the last.
    if (--c.carried < 1) {
        c.ai_status = HEALER_GO_HOME;
        c.phase = 1;
        return;
    }
    // Asks for the garden after the present one, so a round with several legs moves on through the
    // lord's gardens.
    const int32_t next = g_structure_table.next_structure_of_type(c.player, BUILDING_GARDEN, c.target_building);
    if (next == 0) c.ai_status = HEALER_GO_HOME;
    else c.target_building = static_cast<int16_t>(next);
    c.phase = 1;
}

void healer_wander(int32_t slot, Chimp& c) {
    walking_look(c);
    if (c.phase != 0) {
        // When no wander route can be found he goes home instead of trying again on the next tick.
        if (g_chimp_manager.walk_wander_route(slot, 2, WANDER_ONE_WAY, WANDER_STRICT) == 0) {
            c.ai_status = HEALER_GO_HOME;
            c.phase = 1;
            return;
        }
        c.phase = 0;
        return;
    }
    if (g_chimp_manager.chimp_is_standing(slot) == 0) {
        swarm_check(slot);
        return;
    }
    if (take_found_swarm(slot, c)) return;
    // Starting from 3 the count goes 2, 1, 0, so he walks three legs before turning home.
    if (--c.carried < 1) {
        c.ai_status = HEALER_GO_HOME;
        c.anim_frame_no = 0;
    }
    c.phase = 1;
}

void healer_to_swarm(int32_t slot, Chimp& c) {
    c.speed_bonus = 0;
    walking_look(c);
    if (c.phase != 0) {
        const Missile* m = held_swarm(c);
        // The swarm ended before he set out. `phase` remains nonzero, which lets the walk home
        // order its route.
        if (m == nullptr) {
            c.ai_status = HEALER_GO_HOME;
            return;
        }
        g_chimp_manager.walk_to_tile(slot, m->tile_x, m->tile_y, ROUTE_NEW_SEARCH);
        c.phase = 0;
        return;
    }
    if (!walk_ended(slot)) return;
    c.anim_frame_no = 0;
    c.ai_status = HEALER_DRIVING_OFF;
}

void healer_drive_off(int32_t slot, Chimp& c) {
    c.frame_layout = 0;
    c.frame_delay = 6;
    static constexpr FrameTable DRIVE = table_of(HEALER_DRIVE);
    if (play_frames(c, DRIVE, EIGHT_WAY_BASE, c.view_facing + 129, true) != 0) return;
    c.anim_frame_no = 0;
    // Home is only the fallback; the search at the end replaces it when another swarm is found,
    // which is why that result can be ignored.
    c.ai_status = HEALER_GO_HOME;
    c.phase = 1;
    // Looked up again because the swarm may have ended during the walk or the animation. The
    // dispersal and the lord's modifier below do not depend on its still being there.
    if (Missile* m = held_swarm(c)) m->anim_frame_no = SWARM_FADE_FRAME;
    disperse_fly_swarms_near(slot);
    if (LordRecord* l = g_lords_state.lord(c.player)) l->modifier_escalation += 2;
    take_found_swarm(slot, c);
}

// ---------------------------------------------------------------------------
// Innkeeper.

int32_t ale_store(const Chimp& c) {
    const int32_t s = g_structure_table.find_structure_holding_good(GOOD_ALE, 1, c.player);
    // A store whose entrance fails the check counts as no store, so callers need to test only for
    // 0.
    if (s == 0 || check_structure_entrance(s, 1) == 0) return 0;
    return s;
}
bool take_ale_store(int32_t slot, Chimp& c) {
    const int32_t s = ale_store(c);
    const Structure* st = g_structure_table.used(s);
    if (st == nullptr) return false;
    c.target_building = static_cast<int16_t>(s);
    // The serial goes with the slot so that stock is later read and taken from this same building,
    // not from a successor in its slot.
    c.target_serial = st->serial;
    g_chimp_manager.walk_to_tile(slot, st->entrance_x, st->entrance_y, ROUTE_NEW_SEARCH);
    // The route has already been ordered, so the fetching state needs no `phase` and can go
    // straight to testing for the end of the walk.
    c.ai_status = INNKEEPER_FETCHING;
    return true;
}
// Back to the inn in the state; removed when the inn has no usable entrance.
void keeper_walk_back(int32_t slot, Chimp& c, int16_t state) {
    // Tested before the walk, and it ends the job: a removed keeper gets neither a route nor a new
    // state.
    if (g_chimp_manager.chimp_building_entrance(slot, 0) == 0) {
        c.status = CHIMP_REMOVED;
        return;
    }
    g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
    c.ai_status = state;
}

void keeper_at_door(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    static constexpr FrameTable TABLES[4] = {table_of(KEEPER_DOOR_0), table_of(KEEPER_DOOR_1), table_of(KEEPER_DOOR_2),
                                             table_of(KEEPER_DOOR_3)};
    const int32_t sub = std::clamp<int32_t>(c.anim_sub_state, 0, 3);
    if (play_frames(c, TABLES[sub], PLAIN_BASE, PLAIN_END, false) != 0) return;
    c.anim_frame_no = 0;
    c.anim_sub_state = static_cast<int16_t>(sub == 3 ? 0 : sub + 1);
    // Ale is sought only between two animations. If none is found the state stays as it is and the
    // next table plays, so the result needs no test.
    take_ale_store(slot, c);
}

void keeper_fetching(int32_t slot, Chimp& c, Structure* inn) {
    walking_look(c);
    // `behave_innkeeper` sets the delay to 3 on every tick before this runs, so the faster pace
    // must be renewed each tick and ends as soon as the inn holds more than 200.
    if (inn != nullptr && inn->ale_held < 201) c.base_step_delay = 1;
    if (!walk_ended(slot)) return;
    c.anim_frame_no = 0;
    // The stock was seen when he set out and may have been taken since. He then tries another
    // store, and walks back empty-handed only if there is none.
    if (g_structure_table.structure_stock_of_good(c.target_building, c.target_serial, GOOD_ALE) < 1) {
        if (take_ale_store(slot, c)) return;
        keeper_walk_back(slot, c, INNKEEPER_TO_INN);
        return;
    }
    g_structure_table.change_structure_stock(c.target_building, c.target_serial, GOOD_ALE, -1, 16, STOCK_COMMIT);
    c.carried = 1;
    keeper_walk_back(slot, c, INNKEEPER_CARRYING);
}

void keeper_carrying(int32_t slot, Chimp& c, Structure* inn) {
    walking_look(c, CARRY_FRAME);
    // The way back has a lower limit than the way out, 150 instead of 200, but quickens him by
    // both the delay and the bonus.
    if (inn != nullptr && inn->ale_held < 151) {
        c.base_step_delay = 1;
        c.speed_bonus = 1;
    }
    if (!walk_ended(slot)) return;
    c.anim_frame_no = 0;
    // Set first as the default; a successful `take_ale_store` further down replaces it and sends
    // him straight out again.
    c.ai_status = INNKEEPER_INSIDE;
    c.carried = 0;
    c.state_ticks = 0;
    if (inn == nullptr) {
        g_chimp_manager.stop_and_unlink_chimp(slot);
        return;
    }
    // The sum is formed in 32 bits and capped, so it cannot wrap to a negative stock in the 16-bit
    // field.
    inn->ale_held = static_cast<int16_t>(std::min<int32_t>(inn->ale_held + INN_ALE_PER_DELIVERY, INT16_MAX));
    if (inn->ale_held >= INN_ALE_FULL) {
        g_chimp_manager.stop_and_unlink_chimp(slot);
        return;
    }
    // Reached only when the inn is not yet full. For a full inn, `keeper_inside` does the same on
    // his next tick.
    drunkard_countdown(*inn) = 300;
    if (take_ale_store(slot, c)) return;
    g_chimp_manager.stop_and_unlink_chimp(slot);
}

void keeper_inside(int32_t slot, Chimp& c, Structure* inn) {
    c.gfx_no = 1;
    c.frame_layout = WALK_LAYOUT;
    if (inn == nullptr) return;
    // Renewed on every tick he spends inside, so the countdown is held at 300 while he is there.
    drunkard_countdown(*inn) = 300;
    // An empty inn sends him to the door even if ale is in store; he looks for it there after an
    // animation has played through.
    if (inn->ale_held <= 0) {
        g_chimp_manager.stop_chimp_movement(slot);
        c.anim_frame_no = 0;
        c.ai_status = INNKEEPER_AT_DOOR;
        return;
    }
    // The store is tested before he is stopped, so with a full inn or no ale to fetch he simply
    // stays inside.
    if (inn->ale_held >= INN_ALE_FULL || ale_store(c) == 0) return;
    g_chimp_manager.stop_chimp_movement(slot);
    take_ale_store(slot, c);
}

}  // namespace

void behave_priest() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.speed_bonus = 0;
    // Counted on every call and ahead of the switch, so a priest who is fading or dying still adds
    // to the tally.
    if (LordRecord* l = g_lords_state.lord(c.player)) ++l->priests;
    give_up_when_blocked(c);
    switch (c.ai_status) {
        case PRIEST_START:
            if (job_fade_in(c)) return;
            // He waits here until a job is assigned, and clears the flag so that it is acted on
            // once.
            if (c.new_job == 0) return;
            c.new_job = 0;
            c.ai_status = PRIEST_GO_HOME;
            c.phase = 1;
            return;
        case PRIEST_GO_HOME:
            record_work_cycle(slot, 0);
            walking_look(c);
            if (c.phase != 0) {
                g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
                c.phase = 0;
                return;
            }
            if (!walk_ended(slot)) return;
            fade_in_to(c, PRIEST_INSIDE);
            church_sound(c);
            return;
        case PRIEST_INSIDE: {
            c.frame_layout = 0;
            c.base_frame = WALK_FRAME;
            if (++c.state_ticks <= 300) return;
            c.state_ticks = 0;
            c.anim_sub_state = 0;
            const int16_t next = priest_choice(slot, c);
            // Blessings are counted per outing, so the count must be 0 before he leaves.
            c.carried = 0;
            record_work_cycle(slot, 1);
            come_out_to(slot, c, next);
            return;
        }
        case PRIEST_TO_CAMPGROUND: {
            record_work_cycle(slot, 0);
            walking_look(c);
            if (c.phase != 0) {
                const LordRecord* l = g_lords_state.lord(c.player);
                if (l != nullptr) {
                    const KeyBuilding& k = l->key_buildings[KEY_BUILDING_CAMPGROUND];
                    // The goal is the tile one lower in y than the campground's own position.
                    g_chimp_manager.walk_to_tile(slot, k.x, k.y - 1, ROUTE_NEW_SEARCH);
                }
                c.phase = 0;
                return;
            }
            if (walk_ended(slot)) fade_in_to(c, PRIEST_AT_CAMPGROUND);
            return;
        }
        case PRIEST_AT_CAMPGROUND: priest_stay(c, 200, PRIEST_GO_HOME, slot); return;
        case PRIEST_TO_INN:
            record_work_cycle(slot, 0);
            walking_look(c);
            if (c.phase != 0) {
                // Looked up again rather than remembered, because the inn may have gone while he
                // was fading out of the church. In that case he preaches where he stands.
                const Structure* inn = g_structure_table.used(g_structure_table.find_nearest_inn_for_person(slot));
                if (inn == nullptr) {
                    c.ai_status = PRIEST_PREACHING;
                    c.anim_frame_no = 0;
                    return;
                }
                g_chimp_manager.walk_to_tile(slot, inn->entrance_x, inn->entrance_y, ROUTE_NEW_SEARCH);
                c.phase = 0;
                return;
            }
            if (walk_ended(slot)) fade_in_to(c, PRIEST_IN_INN);
            return;
        case PRIEST_IN_INN: priest_stay(c, 500, PRIEST_LEAVING_INN, slot); return;
        case PRIEST_LEAVING_INN: {
            c.frame_delay = 8;
            c.frame_layout = 0;
            static constexpr FrameTable LEAVE = table_of(PRIEST_LEAVE_INN);
            if (play_frames(c, LEAVE, PLAIN_BASE, PLAIN_END, false) != 0) return;
            c.anim_frame_no = 0;
            c.ai_status = PRIEST_GO_HOME;
            c.phase = 1;
            return;
        }
        case PRIEST_TO_PERSON: priest_to_person(slot, c); return;
        case PRIEST_BLESSING: priest_blessing(slot, c); return;
        case PRIEST_PREACHING: {
            c.frame_delay = 6;
            c.frame_layout = 0;
            static constexpr FrameTable PREACH = table_of(PRIEST_PREACH);
            if (play_frames(c, PREACH, PLAIN_BASE, PLAIN_END, false) != 0) return;
            // He goes in without walking: both ways into this state begin as he comes out of the
            // church, before any route has been ordered.
            fade_in_to(c, PRIEST_INSIDE);
            return;
        }
        case AI_FADE: job_door_fade_tick(slot, c, true); return;
        default: job_shared_state(slot, c, PRIEST_DEATH, false); return;
    }
}

void behave_healer() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.speed_bonus = 0;
    give_up_when_blocked(c);
    switch (c.ai_status) {
        case HEALER_START:
            c.gfx_no = c.view_facing + 1;
            if (job_fade_in(c)) return;
            if (c.new_job == 0) return;
            c.new_job = 0;
            c.ai_status = HEALER_GO_HOME;
            c.phase = 1;
            return;
        case HEALER_GO_HOME:
            walking_look(c);
            if (c.phase != 0) {
                // Tried before the route home is ordered, so a swarm in reach turns him round at
                // once.
                if (take_found_swarm(slot, c)) return;
                g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
                c.phase = 0;
                return;
            }
            if (!walk_ended(slot)) {
                swarm_check(slot);
                return;
            }
            // `swarm_check` ends a walk early by clearing the path, so the search has to come
            // before the fade; otherwise he would go indoors wherever he had stopped.
            if (take_found_swarm(slot, c)) return;
            fade_in_to(c, HEALER_INSIDE);
            return;
        case HEALER_INSIDE: healer_inside(slot, c); return;
        case HEALER_TO_GARDEN: healer_to_garden(slot, c); return;
        case HEALER_WANDERING: healer_wander(slot, c); return;
        case HEALER_TO_SWARM: healer_to_swarm(slot, c); return;
        case HEALER_DRIVING_OFF: healer_drive_off(slot, c); return;
        case AI_FADE: job_door_fade_tick(slot, c, false); return;
        default: job_shared_state(slot, c, HEALER_DEATH, false); return;
    }
}

void behave_drunkard() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    if (LordRecord* l = g_lords_state.lord(c.player)) ++l->drunkards;
    // He is drawn without the lord's colour.
    c.param = 0;
    give_up_when_blocked(c);
    switch (c.ai_status) {
        case DRUNKARD_IDLE: return;
        case DRUNKARD_WANDERING:
            walking_look(c);
            if (c.phase != 0) {
                // With nowhere to wander he fades out for good instead of standing still.
                if (g_chimp_manager.walk_wander_route(slot, 0, WANDER_ONE_WAY, WANDER_LOOSE) == 0) {
                    c.ai_status = AI_FADE_OUT;
                    c.state_ticks = 0;
                } else {
                    c.phase = 0;
                }
                // A delay of 6 to 9, chosen once per leg: a random value of 7 gives 3 + 6 = 9.
                c.base_step_delay = static_cast<int16_t>((value_a() & 3) + 6);
                return;
            }
            if (g_chimp_manager.chimp_is_standing(slot) == 0) return;
            c.ai_status = DRUNKARD_STAGGERING;
            c.anim_frame_no = 0;
            return;
        case DRUNKARD_STAGGERING: {
            c.frame_delay = 4;
            c.frame_layout = 0;
            static constexpr FrameTable S0 = table_of(DRUNK_STAGGER_0);
            static constexpr FrameTable S1 = table_of(DRUNK_STAGGER_1);
            static constexpr FrameTable S2 = table_of(DRUNK_STAGGER_2);
            const int32_t sub = std::clamp<int32_t>(c.anim_sub_state, 0, 2);
            // Table 0 is drawn the same way whatever his facing; the other two use frames chosen
            // by the direction he faces.
            const int32_t playing = sub == 0
                                        ? play_frames(c, S0, PLAIN_BASE, PLAIN_END, false)
                                        : play_frames(c, sub == 1 ? S1 : S2, EIGHT_WAY_BASE, c.view_facing + 129, true);
            if (playing != 0) return;
            c.anim_frame_no = 0;
            c.anim_sub_state = static_cast<int16_t>(sub == 2 ? 0 : sub + 1);
            c.phase = 1;
            // Each stagger counts towards the limit that ends his life on the map; below it he
            // wanders on, with `phase` set above for a new route.
            ++c.carried;
            if (c.carried < DRUNKARD_STAGGERS) {
                c.ai_status = DRUNKARD_WANDERING;
            } else {
                c.ai_status = AI_FADE_OUT;
                c.state_ticks = 0;
            }
            return;
        }
        case DRUNKARD_SOBERING:
            walking_look(c);
            // He does not become a peasant here: the new type and its first state are only queued,
            // and the status asks for the change.
            c.status = CHIMP_TYPE_CHANGE;
            c.queued_type = PERSON_PEASANT;
            c.queued_ai_status = AI_DECIDE;
            c.crew_building = 0;
            return;
        case AI_FIGHTING: {
            c.frame_delay = 3;
            c.frame_layout = 0;
            static constexpr FrameTable STILL = table_of(DRUNK_FIGHT);
            if (play_frames(c, STILL, 1, c.view_facing + 1, false) != 0) {
                // Overwrites the frame `play_frames` has just set, so he stands facing his way
                // while the table merely runs down the time.
                c.gfx_no = c.view_facing + 1;
                return;
            }
            c.anim_frame_no = 0;
            resume_after_fight(slot);
            return;
        }
        case AI_DEATH_FIRST:
        case AI_DEATH_FALL:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING:
            // No death animation: he fades out where he falls.
            c.ai_status = AI_FADE_OUT;
            c.state_ticks = 0;
            return;
        // His death states are caught above, so the priest's death frames passed here are not
        // meant for them.
        default: job_shared_state(slot, c, PRIEST_DEATH, false); return;
    }
}

void behave_innkeeper() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.param = 3;
    // Reset before the switch on every tick; the fetching and carrying states then override these
    // values for that tick alone.
    c.base_step_delay = 3;
    c.speed_bonus = 0;
    // May be null when the inn is gone, so the states that receive it test it before use.
    Structure* inn = g_structure_table.used(job_workplace(c));
    switch (c.ai_status) {
        case INNKEEPER_START:
            c.gfx_no = 1;
            c.frame_layout = WALK_LAYOUT;
            if (job_fade_in(c)) return;
            if (c.new_job == 0) return;
            c.new_job = 0;
            c.ai_status = INNKEEPER_TO_INN;
            // Ordered here, as the state changes, because INNKEEPER_TO_INN only waits for the walk
            // to end.
            g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
            return;
        case INNKEEPER_TO_INN:
            walking_look(c);
            if (!walk_ended(slot)) return;
            c.anim_frame_no = 0;
            c.ai_status = INNKEEPER_AT_DOOR;
            return;
        case INNKEEPER_AT_DOOR: keeper_at_door(slot, c); return;
        case INNKEEPER_FETCHING: keeper_fetching(slot, c, inn); return;
        case INNKEEPER_CARRYING: keeper_carrying(slot, c, inn); return;
        case INNKEEPER_INSIDE: keeper_inside(slot, c, inn); return;
        default: job_shared_state(slot, c, INNKEEPER_DEATH, false); return;
    }
}

}  // namespace vk
