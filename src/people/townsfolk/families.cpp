// The families of the houses: the mother (type 63) and the child (64).
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/chimps.h"
#include "people/townsfolk/townsfolk.h"
#include "people/townsfolk/townsfolk_common.h"
#include "people/workers/job_cycle.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"

#include <cstdlib>

namespace vk {

using namespace townsfolk;

namespace {

// The running states use this as their base frame, while walking states use 1.
constexpr int32_t RUN_FRAME = 129;
// Each LENGTH and FIRST pair below is handed to play_run, and the state moves on in the tick when
// that call returns 0.
constexpr int32_t MOTHER_IDLE_LENGTH = 48;
constexpr int32_t MOTHER_IDLE_FIRST = 256;
// The idle's humming comes on the frame advance to the entry of value 2.
constexpr int32_t MOTHER_HUM_POSITION = 1;
constexpr int32_t MOTHER_FRIGHT_LENGTH = 16;
constexpr int32_t MOTHER_FRIGHT_FIRST = 272;
constexpr int32_t CHILD_IDLE_LENGTH = 31;
constexpr int32_t CHILD_IDLE_FIRST = 640;
constexpr int32_t LEAD_TICKS = 300;
constexpr int32_t SOLDIER_WATCH_RANGE = 21;
// Children of a lord fall below this colour variant and a girl's 3 is 4.
constexpr int32_t COLOUR_VARIANTS = 9;

// A step in tiles from the seeker, added to its tile to get the place where the partner tries to
// stand.
struct Offset {
    int8_t dx, dy;
};
// The order matters: child_approach starts at entry 0 to 3, chosen by the child's own random, and
// tries four entries in a row.
constexpr Offset BOY_SPOTS[8] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
constexpr Offset GIRL_SPOTS[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// A game of two children: the seeker's and the partner's states and how
// the game looks.
struct Game {
    // The state numbers let one set of functions run both games. The seeker starts in play_seeker
    // and the partner in play_partner, and they swap after each run.
    int16_t seeking, approach, play_seeker, play_partner;
    const Offset* spots;
    int32_t spot_count;
    // Both children use the same length and delay, which keeps their two halves in step.
    int32_t length, delay;
    // First frames for the two halves. The girls' game has the same value in both, so its two
    // children look alike.
    int32_t first_seeker, first_partner;
    // When set, it narrows who may be picked as partner; see game_partner_fits.
    bool girls;
};
constexpr Game BOYS_GAME = {CHILD_BOYS_SEEKING,
                            CHILD_BOYS_APPROACH,
                            CHILD_BOYS_PLAY_A,
                            CHILD_BOYS_PLAY_B,
                            BOY_SPOTS,
                            8,
                            22,
                            3,
                            249,
                            377,
                            false};
constexpr Game GIRLS_GAME = {CHILD_GIRLS_SEEKING,
                             CHILD_GIRLS_APPROACH,
                             CHILD_GIRLS_PLAY_A,
                             CHILD_GIRLS_PLAY_B,
                             GIRL_SPOTS,
                             4,
                             16,
                             5,
                             505,
                             505,
                             true};

// One gap shared by all the mothers, so many of them idling together do not each hum.
SoundGap g_humming{8000};
SoundGap g_scream{5000};

// Takes a second number out of the current random value by dropping its low bits, without drawing
// a new one. The remainder of a negative value is negative in C++, so n is added: -7 % 5 is -2,
// which becomes 3. The result is 0 to n - 1, and n must be above 0.
int32_t shifted_mod(int32_t shift, int32_t n) {
    const int32_t v = (static_cast<int32_t>(g_random_table.value_a) >> shift) % n;
    return v < 0 ? v + n : v;
}

// The sprite set alone tells a girl from a boy; both have the same person type.
bool is_girl(const Chimp& c) { return c.type == PERSON_CHILD && c.sprite_set == CHIMP_GIRL_SPRITE_SET; }

// The family's house while it is the same building and in use.
Structure* family_house(const Chimp& c) {
    Structure* s = g_structure_table.used(c.building);
    // Building 0 means no house. The serial catches a slot that now holds another building, and a
    // house being removed already counts as gone.
    if (c.building == 0 || s == nullptr || s->serial != c.building_serial || s->state == STRUCTURE_REMOVING)
        return nullptr;
    return s;
}

// The person held in `Chimp.order_target` while it is the same (serial).
Chimp* held(const Chimp& c) {
    Chimp* t = g_chimp_manager.at(c.order_target);
    // Slot 0 means nobody is held. Slots are reused, so a matching slot number is not enough: the
    // serial shows whether it is still the same person.
    if (c.order_target == 0 || t == nullptr || t->status == CHIMP_FREE || t->serial != c.order_serial) return nullptr;
    return t;
}

// Links one way only, so a pair needs two calls, one for each side. The slot is used as an index
// without a check, so it must be a valid one.
void hold(Chimp& c, int32_t other) {
    c.order_target = static_cast<int16_t>(other);
    c.order_serial = g_chimp_manager.slots[other].serial;
}

void leave(Chimp& c) {
    // The limit check can call this on every tick. Without this return state_ticks would go back
    // to 0 each time during the fade.
    if (c.ai_status == AI_FADE_OUT) return;
    c.ai_status = AI_FADE_OUT;
    c.state_ticks = 0;
}

// Both of a pair give up: this one and its partner when the partner still
// holds this one.
void both_give_up(int32_t slot, Chimp& c, Chimp* partner) {
    c.ai_status = AI_DECIDE;
    // A partner that has since taken up with somebody else keeps its state. The state is set
    // directly, so the partner decides afresh on its next turn.
    if (partner != nullptr && partner->order_target == slot) partner->ai_status = AI_DECIDE;
}

// A candidate for a friend, partner or follower: another person of the
// type and lord deciding or idling, and not fading in (a newcomer taken
// before its fade-in would stay invisible).
bool free_to_join(const Chimp& o, int32_t slot, int32_t index, const Chimp& c) {
    // MOTHER_IDLE is tested for children too, as family_decide_start also gives them that state.
    return index != slot && o.status != CHIMP_FREE && o.type == c.type && o.player == c.player &&
           (o.ai_status == AI_DECIDE || o.ai_status == MOTHER_IDLE) && o.change_after_fade == 0;
}

LordRecord* lord_of(const Chimp& c) { return g_lords_state.lord(c.player); }

// Every tick, before the state: the counts, the limit and the constants.
void family_tick_start(Chimp& c, bool mother) {
    // A person adds itself before the sum is tested. Those counted while the sum was still within
    // the limit stay, and the one who takes it over and those counted after it leave.
    bool crowded = false;
    if (LordRecord* l = lord_of(c)) {
        ++(mother ? l->mothers : l->children);
        ++l->non_citizens;
        crowded = l->mothers + l->children > FAMILY_PERSON_LIMIT;
    }
    // The dying are left out here and are sent to the fade-out by family_shared_state instead.
    if ((c.walk_hold > 1 || crowded) && !is_death(c.ai_status)) leave(c);
    // Cleared on every tick, so each running state has to set its bonus again.
    c.speed_bonus = 0;
    // Gives 0 to 8 and the same result on every tick, since random is only read. A remainder of -4
    // becomes 5.
    int32_t variant = c.random % COLOUR_VARIANTS;
    if (variant < 0) variant += COLOUR_VARIANTS;
    if (!mother && variant == 3 && is_girl(c)) variant = 4;
    c.param = variant;
    // Set back on every tick, so damage does not add up from one tick to the next.
    c.hps = FAMILY_HIT_POINTS;
}

// The start of a decision: false when it ends there (a fade-in started or
// the house is gone).
bool family_decide_start(Chimp& c) {
    c.anim_frame_no = 0;
    c.frame_layout = 0;
    // Phase 1 marks the first tick of whichever state is chosen next. That state does its setup,
    // such as starting a route or a search, and then sets phase to 0.
    c.phase = 1;
    // A newcomer has to fade in before it may choose anything, and the choice is made on a later
    // tick.
    if (c.change_after_fade != 0) {
        start_family_fade_in(c);
        return false;
    }
    // The fallback when the caller's roll picks nothing or the pick fails. Children get this value
    // too, so behave_child reaches child_idle from here only if MOTHER_IDLE and CHILD_IDLE are the
    // same number.
    c.ai_status = MOTHER_IDLE;
    if (family_house(c) == nullptr) {
        leave(c);
        return false;
    }
    return true;
}

// Running or walking home: at the house's entrance the person goes
// indoors for good.
void family_home(int32_t slot, Chimp& c) {
    c.frame_layout = WALK_LAYOUT;
    // The route is started once. A house that is gone leaves nowhere to walk to, so the person
    // fades out on the spot.
    if (c.phase != 0) {
        c.phase = 0;
        if (family_house(c) == nullptr) {
            leave(c);
            return;
        }
        walk_to_building(slot, c.building);
        return;
    }
    if (!route_finished(slot)) return;
    c.anim_frame_no = 0;
    // Going indoors is the ordinary fade-out, which ends with the person removed and its place in
    // the house given up.
    leave(c);
}

// The fade-out; on removal the house forgets its mother or child.
void family_fade_out(int32_t slot, Chimp& c, bool mother) {
    fade_out_tick(c);
    // The house keeps its record through the whole fade and lets go only in the tick when the
    // person is marked removed.
    if (c.status != CHIMP_REMOVED) return;
    Structure* house = family_house(c);
    if (house == nullptr) return;
    if (mother) {
        // The record is cleared only if it still names this slot, so another mother already
        // recorded there is kept.
        if (house->recorded_person == slot) {
            house->recorded_person = 0;
            house->recorded_serial = 0;
        }
        return;
    }
    // Closes the gap so that the remaining children stay at the front. With slots 5, 9, 12, 0 and
    // child 9 leaving, the list becomes 5, 12, 0, 0. The serials move along with the slots,
    // because the match above needs both.
    for (int32_t k = 0; k < 4; ++k) {
        if (house->worker_slots[k] != slot || house->worker_serials[k] != c.serial) continue;
        for (int32_t j = k; j < 3; ++j) {
            house->worker_slots[j] = house->worker_slots[j + 1];
            house->worker_serials[j] = house->worker_serials[j + 1];
        }
        house->worker_slots[3] = 0;
        house->worker_serials[3] = 0;
        // The count is kept from going below zero.
        if (house->workers_present > 0) --house->workers_present;
        return;
    }
}

// ---------------------------------------------------------------------------
// Mother.

void mother_decide(int32_t slot, Chimp& c) {
    if (!family_decide_start(c)) return;
    const LordRecord* l = lord_of(c);
    // With enemies about no roll is made, and phase is already 1 for the states that follow.
    if (l != nullptr && l->enemy_total > 0) {
        c.ai_status = MOTHER_FRIGHTENED;
        return;
    }
    StructureTable& table = g_structure_table;
    // Of 22 values, 0 to 2 go home, 3 to 5 visit gardens, 6 goes to a church, 7 to a maypole,
    // stocks or gallows, 8 to 11 wander and 12 to 14 look for a friend. The other seven, 15 to 21,
    // leave her idle.
    const int32_t r = value_a_mod(22);
    if (r <= 2) {
        // She is sent only to a place other than her last target. If it is the same one, she stays
        // idle.
        if (c.building != c.target_building) {
            c.target_building = c.building;
            c.ai_status = AI_WALK_TO_ORDER;
        }
    } else if (r <= 5) {
        const int32_t garden = table.pick_random_structure_of_type(c.player, BUILDING_GARDEN);
        if (garden != 0 && garden != c.target_building) {
            c.target_building = static_cast<int16_t>(garden);
            c.ai_status = MOTHER_GARDEN_ROUND;
            // The number of gardens to visit, 2 to 5. It comes from the same random value as the
            // roll, since the next one is drawn only at the end.
            c.carried = static_cast<int16_t>((g_random_table.value_a & 3) + 2);
        }
    } else if (r <= 7) {
        const int32_t place =
            r == 6 ? table.pick_random_of_types(c.player, BUILDING_CHURCH_1, BUILDING_CHURCH_2, BUILDING_CHURCH_3)
                   : table.pick_random_of_types(c.player, BUILDING_MAYPOLE, BUILDING_STOCKS, BUILDING_GALLOWS);
        if (place != 0 && place != c.target_building) {
            c.target_building = static_cast<int16_t>(place);
            c.ai_status = AI_WALK_TO_ORDER;
        }
    } else if (r <= 11) {
        if (g_chimp_manager.walk_wander_route(slot, 1, WANDER_ROUND_TRIP, WANDER_STRICT) != 0) c.ai_status = AI_WANDER;
    } else if (r <= 14) {
        c.ai_status = MOTHER_SEEKING_FRIEND;
    }
    // Drawn after all uses of the value, so that the next decision, by whichever person, rolls on
    // a new one.
    next_a();
}

void mother_idle(Chimp& c) {
    c.frame_layout = 0;
    c.frame_delay = 3;
    // The position lasts for several ticks, so frame_advanced limits this to one chance per pass.
    if (c.frame_advanced != 0 && c.anim_frame_no == MOTHER_HUM_POSITION) {
        // The coin is tossed first, so the shared gap is asked only when she would really hum.
        if ((g_random_table.value_a & 1) != 0 && g_humming.due()) play_effect_at(c.tile_x, c.tile_y, SFX_BABY_COO);
        next_a();
    }
    // The rest waits until the run has ended; then she decides again.
    if (play_run(c, MOTHER_IDLE_LENGTH, MOTHER_IDLE_FIRST, MOTHER_IDLE_FIRST + 1, 1) != 0) return;
    c.anim_frame_no = 0;
    c.ai_status = MOTHER_DECIDE;
}

// 101 and 120: to the chosen building (a wander started by the decision
// gives way to it), then idle.
void mother_walk(int32_t slot, Chimp& c) {
    walking_look(c, 1, WALK_LAYOUT);
    // target_building was set by an earlier decision and may be unchanged since, so a wander takes
    // her back to her last chosen place.
    if (c.phase != 0) {
        walk_to_building(slot, c.target_building);
        c.phase = 0;
        return;
    }
    if (!route_finished(slot)) return;
    c.anim_frame_no = 0;
    c.ai_status = MOTHER_IDLE;
}

void mother_garden_round(int32_t slot, Chimp& c) {
    walking_look(c, 1, WALK_LAYOUT);
    if (c.phase != 0) {
        c.gfx_no = c.view_facing;
        c.phase = 0;
        // Without a route the round ends at once, whatever is left of the count.
        if (!walk_to_building(slot, c.target_building)) c.ai_status = MOTHER_IDLE;
        return;
    }
    if (!route_finished(slot)) return;
    c.anim_frame_no = 0;
    // Counts the garden just reached. With a count of 2, the first arrival leaves 1 and goes on to
    // the next garden, and the second leaves 0 and ends the round.
    if (--c.carried <= 0) {
        c.ai_status = MOTHER_IDLE;
        c.phase = 1;
        return;
    }
    const int32_t next = g_structure_table.next_structure_of_type(c.player, BUILDING_GARDEN, c.target_building);
    if (next == 0) {
        c.ai_status = MOTHER_IDLE;
        return;
    }
    c.target_building = static_cast<int16_t>(next);
    // Makes the next tick start the route to the new garden.
    c.phase = 1;
}

void mother_seeking(int32_t slot, Chimp& c) {
    c.frame_layout = 0;
    c.frame_delay = 3;
    c.gfx_no = static_cast<int32_t>(c.view_facing + 1);
    ChimpManager& people = g_chimp_manager;
    // The search runs once and takes the first match in slot order, not the nearest. It starts at
    // 1 because 0 stands for nobody.
    if (c.phase != 0) {
        int32_t found = 0;
        for (int32_t s = 1; s < people.high_water && s < CHIMP_SLOTS; ++s)
            if (free_to_join(people.slots[s], slot, s, c)) {
                found = s;
                break;
            }
        if (found == 0) {
            c.ai_status = MOTHER_DECIDE;
            return;
        }
        Chimp& f = people.slots[found];
        // The friend is changed from outside: it drops its idling or deciding and walks over on
        // its own turns. Each now holds the other, so either can notice that the other is gone.
        f.ai_status = MOTHER_TO_FRIEND;
        f.phase = 1;
        hold(f, slot);
        hold(c, found);
        c.phase = 0;
    }
    // Checked again on every tick while she waits, as the friend may be removed on the way.
    const Chimp* f = held(c);
    if (f == nullptr) {
        c.ai_status = MOTHER_DECIDE;
        return;
    }
    people.turn_chimp_toward_chimp(slot, c.order_target);
    // The friend's phase is 1 until it has started its route, so a route not yet begun is not
    // taken for an arrival. If the friend then turns out to be too far away, its own both_give_up
    // ends this chat.
    if (f->phase == 0 && route_finished(c.order_target)) {
        c.ai_status = MOTHER_CHATTING;
        c.state_ticks = 0;
    }
}

void mother_to_friend(int32_t slot, Chimp& c) {
    c.frame_layout = WALK_LAYOUT;
    c.frame_delay = 3;
    c.gfx_no = static_cast<int32_t>(c.view_facing + 1);
    c.base_frame = 1;
    Chimp* f = held(c);
    if (f == nullptr) {
        c.ai_status = MOTHER_DECIDE;
        return;
    }
    if (c.phase != 0) {
        // The target is the waiting mother's own tile, so the walk may end on it or beside it.
        if (g_chimp_manager.walk_to_tile(slot, f->tile_x, f->tile_y, ROUTE_NEW_SEARCH) != 0)
            g_chimp_manager.advance_path(slot, 1);
        c.phase = 0;
        return;
    }
    if (!route_finished(slot)) return;
    // Accepts the same tile or one sharing a side. A diagonal neighbour counts 2 and fails, and
    // both then decide again.
    if (std::abs(c.tile_x - f->tile_x) + std::abs(c.tile_y - f->tile_y) <= 1) {
        c.ai_status = MOTHER_CHATTING;
        c.state_ticks = 0;
        return;
    }
    both_give_up(slot, c, f);
}

void mother_chatting(int32_t slot, Chimp& c) {
    c.frame_layout = 0;
    c.frame_delay = 3;
    c.gfx_no = static_cast<int32_t>(c.view_facing + 1);
    // The chat goes on if the other one has vanished; only the turning stops.
    if (held(c) != nullptr) g_chimp_manager.turn_chimp_toward_chimp(slot, c.order_target);
    // Each mother runs her own count, set to 0 on entry, and leaves when it passes the limit
    // without telling the other.
    if (++c.state_ticks > MOTHER_CHAT_TICKS) c.ai_status = MOTHER_DECIDE;
}

void mother_frightened(Chimp& c) {
    c.frame_layout = 0;
    c.frame_delay = 3;
    if (play_run(c, MOTHER_FRIGHT_LENGTH, MOTHER_FRIGHT_FIRST, MOTHER_FRIGHT_FIRST + 1, 1) != 0) return;
    // The scream comes at the end of the fright, just before she runs, and all the mothers share
    // its gap.
    if (g_scream.due()) play_effect_at(c.tile_x, c.tile_y, SFX_WOMAN_SCREAM);
    c.anim_frame_no = 0;
    // Needed because an alarm can interrupt a state whose phase is already 0. family_home would
    // then skip starting the route.
    c.phase = 1;
    c.ai_status = MOTHER_RUNNING_HOME;
}

// ---------------------------------------------------------------------------
// Child.

void clear_game_leader(const Chimp& c, int32_t slot) {
    LordRecord* l = lord_of(c);
    // Only the recorded leader may clear the entry, so a child that merely follows cannot end
    // another's game.
    if (l == nullptr || l->children_game_leader != slot) return;
    l->children_game_leader = 0;
    l->children_game_serial = 0;
}

void child_decide(int32_t slot, Chimp& c) {
    if (!family_decide_start(c)) return;
    const LordRecord* l = lord_of(c);
    if (l != nullptr && l->enemy_total > 0) {
        c.ai_status = CHILD_RUNNING_HOME;
        return;
    }
    // Integer division drops the remainder, so 4999 counts as 49. An unhappy child walks home and
    // fades out there.
    if (l != nullptr && l->popularity / 100 < CHILD_CONTENT_POPULARITY) {
        c.ai_status = CHILD_UNHAPPY;
        return;
    }
    // Of 25 values, 3 to 6 go home, 7 to 9 and 18 wander, 10 and 11 seek the boys' game, 15 and 16
    // the girls', and 12 to 14 the one that suits the child. 17 leads a game, 19 watches a
    // soldier, 20 to 22 follow the lord, and 0 to 2, 23 and 24 stay idle.
    const int32_t r = value_a_mod(25);
    if (r >= 3 && r <= 6) {
        c.target_building = c.building;
        c.ai_status = AI_WALK_TO_ORDER;
    } else if ((r >= 7 && r <= 9) || r == 18) {
        // The route begun here is the one the child walks: AI_WANDER in behave_child only waits
        // for it to end.
        if (g_chimp_manager.walk_wander_route(slot, 1, WANDER_ONE_WAY, WANDER_LOOSE) != 0) c.ai_status = AI_WANDER;
    } else if (r == 10 || r == 11) {
        c.ai_status = CHILD_BOYS_SEEKING;
    } else if (r >= 12 && r <= 14) {
        c.ai_status = is_girl(c) ? CHILD_GIRLS_SEEKING : CHILD_BOYS_SEEKING;
    } else if (r == 15 || r == 16) {
        c.ai_status = CHILD_GIRLS_SEEKING;
    } else if (r == 17) {
        c.ai_status = CHILD_LEADING;
    } else if (r == 19) {
        c.ai_status = CHILD_WATCHING_SOLDIER;
    } else if (r >= 20 && r <= 22) {
        c.ai_status = CHILD_FOLLOWING_LORD;
        // The number of walks after the lord, 0 to 19, taken from higher bits than the roll.
        c.state_ticks = static_cast<int16_t>(shifted_mod(8, 20));
    }
    next_a();
}

void child_idle(Chimp& c) {
    c.frame_layout = 0;
    c.frame_delay = 3;
    if (play_run(c, CHILD_IDLE_LENGTH, CHILD_IDLE_FIRST, CHILD_IDLE_FIRST + 1, 1) != 0) return;
    c.anim_frame_no = 0;
    // An even random value keeps the child idle for another run.
    if ((g_random_table.value_a & 1) != 0) c.ai_status = CHILD_DECIDE;
}

// Any child fits the boys' game. The girls' game takes girls and those boys whose random leaves 1
// in its low two bits: 5 fits, 6 does not.
bool game_partner_fits(const Chimp& o, const Game& g) { return !g.girls || is_girl(o) || (o.random & 3) == 1; }

void child_seeking(int32_t slot, Chimp& c, const Game& g) {
    c.gfx_no = static_cast<int32_t>(c.view_facing + 1);
    c.frame_layout = 0;
    c.frame_delay = 3;
    ChimpManager& people = g_chimp_manager;
    if (c.phase != 0) {
        // Drops the person held from an earlier state before a new one is looked for.
        c.order_target = 0;
        int32_t found = 0;
        for (int32_t s = 1; s < people.high_water && s < CHIMP_SLOTS; ++s) {
            const Chimp& o = people.slots[s];
            if (free_to_join(o, slot, s, c) && game_partner_fits(o, g)) {
                found = s;
                break;
            }
        }
        if (found == 0) {
            c.ai_status = CHILD_DECIDE;
            return;
        }
        Chimp& p = people.slots[found];
        p.ai_status = g.approach;
        p.phase = 1;
        hold(p, slot);
        hold(c, found);
        // Both get the same count, 1 to 5, because each child counts its own runs and they should
        // stop together.
        const int16_t rounds = static_cast<int16_t>(value_a_mod(5) + 1);
        p.state_ticks = rounds;
        c.state_ticks = rounds;
        c.phase = 0;
    }
    const Chimp* p = held(c);
    if (p == nullptr) {
        c.ai_status = CHILD_DECIDE;
        return;
    }
    people.turn_chimp_toward_chimp(slot, c.order_target);
    // The same handshake as between mothers: the partner must have started its route and ended it.
    if (p->phase == 0 && route_finished(c.order_target)) {
        c.anim_frame_no = 0;
        c.ai_status = g.play_seeker;
    }
}

void child_approach(int32_t slot, Chimp& c, const Game& g) {
    c.frame_layout = WALK_LAYOUT;
    c.frame_delay = 3;
    c.gfx_no = static_cast<int32_t>(c.view_facing + 1);
    c.base_frame = 1;
    Chimp* seeker = held(c);
    if (seeker == nullptr) {
        c.ai_status = CHILD_DECIDE;
        return;
    }
    if (c.phase != 0) {
        c.phase = 0;
        // The first spot depends on the child, and the first one with a route is taken. From a
        // start of 3, boys try entries 3, 4, 5, 6 and girls 3, 0, 1, 2.
        for (int32_t i = 0; i < 4; ++i) {
            // The girls' list has four spots: its index wraps.
            const int32_t k = ((c.random & 3) + i) % g.spot_count;
            const Offset o = g.spots[k];
            if (g_chimp_manager.walk_to_tile(slot, seeker->tile_x + o.dx, seeker->tile_y + o.dy, ROUTE_NEW_SEARCH) != 0)
                return;
        }
        // None of the four spots can be reached, so the seeker is freed too and does not wait on.
        both_give_up(slot, c, seeker);
        return;
    }
    if (!route_finished(slot)) return;
    const int32_t d = std::abs(c.tile_x - seeker->tile_x) + std::abs(c.tile_y - seeker->tile_y);
    // The heights must also be close: a difference of 5 passes and 6 does not, so children on
    // different levels do not play.
    if (d == 1 && std::abs(c.z - seeker->z) < 6) {
        c.anim_frame_no = 0;
        c.ai_status = g.play_partner;
        return;
    }
    both_give_up(slot, c, seeker);
}

void child_playing(int32_t slot, Chimp& c, const Game& g) {
    c.frame_layout = 0;
    c.frame_delay = static_cast<int16_t>(g.delay);
    if (held(c) != nullptr) g_chimp_manager.turn_chimp_toward_chimp(slot, c.order_target);
    // The state itself tells which half this child is playing, so no separate flag is needed.
    const bool first_half = c.ai_status == g.play_seeker;
    const int32_t first = first_half ? g.first_seeker : g.first_partner;
    // The frames are laid out in steps of 8, one for each facing, and view_facing picks the row.
    if (play_run(c, g.length, first, first + 8 + c.view_facing, 8) != 0) return;
    c.anim_frame_no = 0;
    // A count of n gives n + 1 runs. With 1, the first run leaves 0 and swaps halves, and the
    // second leaves -1 and ends the game.
    if (--c.state_ticks < 0) {
        c.ai_status = CHILD_DECIDE;
        return;
    }
    c.ai_status = first_half ? g.play_partner : g.play_seeker;
}

// A child of the lord recruited into the game when it decides or idles.
void child_leading(int32_t slot, Chimp& c) {
    c.frame_layout = 0;
    // The idle look simply repeats here; the end of a run does not change the state.
    if (play_run(c, CHILD_IDLE_LENGTH, CHILD_IDLE_FIRST, CHILD_IDLE_FIRST + 1, 1) == 0) c.anim_frame_no = 0;
    LordRecord* l = lord_of(c);
    if (l == nullptr) {
        c.ai_status = CHILD_DECIDE;
        return;
    }
    ChimpManager& people = g_chimp_manager;
    if (c.phase != 0) {
        // A lord's children have one leader at a time. If the recorded one is still the same
        // living person, this child joins it and starts no second game.
        const Chimp* leader = people.at(l->children_game_leader);
        if (l->children_game_leader != 0 && leader != nullptr && leader->status != CHIMP_FREE &&
            leader->serial == l->children_game_serial) {
            hold(c, l->children_game_leader);
            c.ai_status = CHILD_FOLLOWING;
            return;
        }
        // Wants 4 to 11 followers and makes do with fewer, but not with none.
        const int32_t wanted = value_a_mod(8) + 4;
        int32_t taken = 0;
        for (int32_t s = 1; s < people.high_water && s < CHIMP_SLOTS && taken < wanted; ++s) {
            Chimp& o = people.slots[s];
            if (!free_to_join(o, slot, s, c)) continue;
            // Recruits are switched over directly and start their own walk on their next turn, as
            // phase is 1.
            o.ai_status = CHILD_FOLLOWING;
            o.phase = 1;
            hold(o, slot);
            ++taken;
        }
        if (taken == 0) {
            c.ai_status = CHILD_DECIDE;
            return;
        }
        c.state_ticks = LEAD_TICKS;
        c.phase = 0;
        // Recorded only once there are followers, so a failed attempt leaves no leader behind.
        l->children_game_leader = slot;
        l->children_game_serial = c.serial;
        return;
    }
    // The leader waits here for LEAD_TICKS while the followers gather around it.
    if (--c.state_ticks > 0) return;
    c.anim_frame_no = 0;
    c.ai_status = CHILD_LEADER_RUNS;
    c.phase = 1;
    // The number of runs to make, 3 to 7.
    c.state_ticks = static_cast<int16_t>(shifted_mod(5, 5) + 3);
}

void child_leader_runs(int32_t slot, Chimp& c) {
    walking_look(c, RUN_FRAME, WALK_LAYOUT);
    c.speed_bonus = 1;
    if (c.phase != 0) {
        g_chimp_manager.walk_wander_route(slot, 2, WANDER_ONE_WAY, WANDER_STRICT);
        c.phase = 0;
        return;
    }
    // A run counts as done once the leader stands still. With a count of 3, the first two stops
    // start another run and the third ends the game.
    if (g_chimp_manager.chimp_is_standing(slot) == 0) return;
    if (--c.state_ticks > 0) {
        c.phase = 1;
        return;
    }
    // Frees the lord's entry so that another child can lead. The followers see the leader's new
    // state and stop by themselves.
    clear_game_leader(c, slot);
    c.anim_frame_no = 0;
    c.ai_status = CHILD_DECIDE;
}

// A walk to a tile near the person, by the random offset of the followers.
void walk_near(int32_t slot, const Chimp& target) {
    // Each offset is -3 to 3. The second uses higher bits of the same random value, and next_a
    // then gives the next caller another tile.
    const int32_t dx = value_a_mod(7) - 3;
    const int32_t dy = shifted_mod(5, 7) - 3;
    g_chimp_manager.walk_to_tile(slot, target.tile_x + dx, target.tile_y + dy, ROUTE_NEW_SEARCH);
    next_a();
}

void child_following(int32_t slot, Chimp& c) {
    walking_look(c, RUN_FRAME, WALK_LAYOUT);
    const Chimp* leader = held(c);
    if (leader == nullptr) {
        c.anim_frame_no = 0;
        c.ai_status = CHILD_DECIDE;
        return;
    }
    // Followers gather at normal speed and hurry once the leader is running.
    c.speed_bonus = leader->ai_status == CHILD_LEADING ? 0 : 1;
    if (c.phase != 0) {
        walk_near(slot, *leader);
        c.phase = 0;
        return;
    }
    if (!route_finished(slot)) return;
    // While the game lasts, each arrival starts a new walk to near where the leader is now.
    if (leader->ai_status == CHILD_LEADER_RUNS || leader->ai_status == CHILD_LEADING) {
        c.phase = 1;
        return;
    }
    c.anim_frame_no = 0;
    c.ai_status = CHILD_DECIDE;
}

void child_watching_soldier(int32_t slot, Chimp& c) {
    walking_look(c, 1, WALK_LAYOUT);
    ChimpManager& people = g_chimp_manager;
    if (c.phase != 0) {
        c.phase = 0;
        c.order_target = 0;
        for (int32_t s = 1; s < people.high_water && s < CHIMP_SLOTS; ++s) {
            const Chimp& o = people.slots[s];
            // Only soldiers of the child's own lord are considered.
            if (o.status == CHIMP_FREE || o.player != c.player || o.military == 0) continue;
            // Distance is counted along the two axes, so 20 tiles is still near enough and 21 is
            // not. The first match in slot order is taken.
            if (std::abs(o.tile_x - c.tile_x) + std::abs(o.tile_y - c.tile_y) >= SOLDIER_WATCH_RANGE) continue;
            hold(c, s);
            // A stay of 25 to 74 ticks, counted only after the walk has ended.
            c.state_ticks = static_cast<int16_t>(value_a_mod(50) + 25);
            // The goal is the soldier's tile at this moment; the child does not follow if the
            // soldier moves on.
            if (people.walk_to_tile(slot, o.tile_x, o.tile_y, ROUTE_NEW_SEARCH) != 0) people.advance_path(slot, 1);
            return;
        }
        c.ai_status = CHILD_DECIDE;
        return;
    }
    if (!route_finished(slot)) return;
    if (--c.state_ticks > 0) return;
    c.anim_frame_no = 0;
    c.ai_status = CHILD_IDLE;
}

void child_following_lord(int32_t slot, Chimp& c) {
    walking_look(c, RUN_FRAME, WALK_LAYOUT);
    c.speed_bonus = 1;
    const LordRecord* l = lord_of(c);
    const Chimp* lord = l != nullptr ? g_chimp_manager.at(l->lord_chimp) : nullptr;
    // Checked on every tick, as the lord may die or the slot may pass to another person while the
    // child is following.
    if (l == nullptr || l->lord_chimp == 0 || lord == nullptr || lord->status == CHIMP_FREE ||
        lord->serial != l->lord_serial) {
        c.ai_status = CHILD_DECIDE;
        return;
    }
    if (c.phase != 0) {
        walk_near(slot, *lord);
        c.phase = 0;
        return;
    }
    if (!route_finished(slot)) return;
    // Counts arrivals. Starting values of 0 and 1 both give one walk, and 19 gives nineteen.
    if (--c.state_ticks < 1) {
        c.anim_frame_no = 0;
        c.ai_status = CHILD_DECIDE;
        return;
    }
    c.phase = 1;
}

// The range relies on the order of the state numbers: a state added between these two falls under
// the alarm as well.
bool child_alarm_applies(int32_t s) { return s == CHILD_IDLE || (s >= CHILD_BOYS_PLAY_A && s <= CHILD_FOLLOWING_LORD); }

bool mother_alarm_applies(int32_t s) {
    // The fright and the run home are left out, or the alarm would restart them on every tick. A
    // walking mother finishes her walk first and is alarmed once she idles.
    return s == MOTHER_IDLE || s == MOTHER_CHATTING || s == MOTHER_GARDEN_ROUND || s == MOTHER_TO_FRIEND ||
           s == MOTHER_SEEKING_FRIEND;
}

// The shared steps of mother and child; false for a state of their own.
bool family_shared_state(int32_t slot, Chimp& c, bool mother) {
    switch (c.ai_status) {
        case AI_FADE: family_fade_tick(c); return true;
        case AI_FADE_OUT: family_fade_out(slot, c, mother); return true;
        // Holds the person in a standing pose; nothing here leads out of this state.
        case AI_STAND:
            c.frame_layout = 0;
            c.base_frame = 1;
            return true;
        default: break;
    }
    // A mother or child has no dying states of its own here and just fades out.
    if (is_death(c.ai_status)) {
        leave(c);
        return true;
    }
    return false;
}

}  // namespace

void behave_mother() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    // Must come before the switch, since it can change the state to the fade-out, which is then
    // run in this same tick.
    family_tick_start(c, true);
    const LordRecord* l = lord_of(c);
    if (l != nullptr && l->enemy_total > 0 && mother_alarm_applies(c.ai_status)) {
        // Phase is not touched, as the fright does not use it and sets it to 1 itself before the
        // run home.
        c.ai_status = MOTHER_FRIGHTENED;
        c.anim_frame_no = 0;
    }
    switch (c.ai_status) {
        case MOTHER_DECIDE: mother_decide(slot, c); return;
        case MOTHER_IDLE: mother_idle(c); return;
        case AI_WALK_TO_ORDER:
        case AI_WANDER: mother_walk(slot, c); return;
        case MOTHER_GARDEN_ROUND: mother_garden_round(slot, c); return;
        case MOTHER_SEEKING_FRIEND: mother_seeking(slot, c); return;
        case MOTHER_TO_FRIEND: mother_to_friend(slot, c); return;
        case MOTHER_CHATTING: mother_chatting(slot, c); return;
        case MOTHER_FRIGHTENED: mother_frightened(c); return;
        case MOTHER_RUNNING_HOME:
            // Set on every tick, because family_tick_start has just cleared the bonus.
            c.base_step_delay = 2;
            c.speed_bonus = 1;
            c.base_frame = RUN_FRAME;
            family_home(slot, c);
            return;
        default: break;
    }
    if (family_shared_state(slot, c, true)) return;
    // A state that nothing handles falls back to a new decision, so the person cannot get stuck in
    // it.
    c.anim_frame_no = 0;
    c.ai_status = MOTHER_DECIDE;
}

void behave_child() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    family_tick_start(c, false);
    const LordRecord* l = lord_of(c);
    if (l != nullptr && l->enemy_total > 0 && child_alarm_applies(c.ai_status)) {
        // Must come before the state is overwritten. Otherwise the lord's entry would still match
        // this child, and others would try to follow a leader who has run home.
        if (c.ai_status == CHILD_LEADER_RUNS || c.ai_status == CHILD_LEADING) clear_game_leader(c, slot);
        c.ai_status = CHILD_RUNNING_HOME;
        c.anim_frame_no = 0;
        // The interrupted state may have left phase at 0, and family_home would then wait for the
        // old route and fade the child out where that ended.
        c.phase = 1;
    }
    switch (c.ai_status) {
        case CHILD_DECIDE: child_decide(slot, c); return;
        case CHILD_IDLE: child_idle(c); return;
        case AI_WALK_TO_ORDER:
            walking_look(c, 1, WALK_LAYOUT);
            if (c.phase != 0) {
                c.phase = 0;
                // Without a route the child decides again at once, where a mother would wait idle.
                if (!walk_to_building(slot, c.target_building)) c.ai_status = CHILD_DECIDE;
                return;
            }
            if (!route_finished(slot)) return;
            c.anim_frame_no = 0;
            c.ai_status = CHILD_DECIDE;
            return;
        case AI_WANDER:
            // There is no phase step here, since the decision has already started the route.
            walking_look(c, 1, WALK_LAYOUT);
            if (g_chimp_manager.chimp_is_standing(slot) == 0) return;
            c.anim_frame_no = 0;
            c.ai_status = CHILD_DECIDE;
            return;
        case CHILD_RUNNING_HOME:
            c.base_step_delay = 1;
            c.speed_bonus = 1;
            c.base_frame = RUN_FRAME;
            family_home(slot, c);
            return;
        // Shares the way home with the alarm but at a walk, with no speed bonus.
        case CHILD_UNHAPPY:
            c.base_frame = 1;
            family_home(slot, c);
            return;
        case CHILD_BOYS_SEEKING: child_seeking(slot, c, BOYS_GAME); return;
        case CHILD_BOYS_APPROACH: child_approach(slot, c, BOYS_GAME); return;
        // Both halves go to one function, which swaps between them by changing the state.
        case CHILD_BOYS_PLAY_A:
        case CHILD_BOYS_PLAY_B: child_playing(slot, c, BOYS_GAME); return;
        case CHILD_GIRLS_SEEKING: child_seeking(slot, c, GIRLS_GAME); return;
        case CHILD_GIRLS_APPROACH: child_approach(slot, c, GIRLS_GAME); return;
        case CHILD_GIRLS_PLAY_A:
        case CHILD_GIRLS_PLAY_B: child_playing(slot, c, GIRLS_GAME); return;
        case CHILD_LEADING: child_leading(slot, c); return;
        case CHILD_LEADER_RUNS: child_leader_runs(slot, c); return;
        case CHILD_FOLLOWING: child_following(slot, c); return;
        case CHILD_WATCHING_SOLDIER: child_watching_soldier(slot, c); return;
        case CHILD_FOLLOWING_LORD: child_following_lord(slot, c); return;
        default: break;
    }
    // Tried last, with false so that the fade-out frees a child's place in the house and not the
    // mother's.
    if (family_shared_state(slot, c, false)) return;
    c.anim_frame_no = 0;
    c.ai_status = CHILD_DECIDE;
}

}  // namespace vk
