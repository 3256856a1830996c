/*
 * Brings the persons tied to a lord's buildings into being and sends them away, by comparing the
 * lord and building records with what is wanted and then spawning or marking entries in the person
 * table. A tracked person is held as an index with a serial, because a freed slot can be given to
 * somebody else. A spawn result of 0 means nobody was made, and the code then records nobody. The
 * chicken and family passes go over the lords one after another and skip those without a keep and
 * a campground. They work from counts in the lord record that are not updated here.
 */
#include "buildings/household.h"

#include "buildings/entrances.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "net/game_facts.h"
#include "world/screen_order.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {
namespace {

bool networked() { return g_net_session.networked != 0; }

bool has_keep_and_campground(const LordRecord& l) {
    return l.key_buildings[KEY_BUILDING_KEEP].slot != 0 && l.key_buildings[KEY_BUILDING_CAMPGROUND].slot != 0;
}

// The person of a record pair when it still carries the serial, else nullptr.
Chimp* recorded_person(int32_t index, int32_t serial) {
    Chimp* c = g_chimp_manager.at(index);
    if (c == nullptr || c->status == CHIMP_FREE || c->serial != serial) return nullptr;
    return c;
}

// A household person sent away: gone at the next person update.
void send_away(int32_t& index, int32_t& serial, int16_t ai_status, bool remove) {
    // Index 0 means nobody is recorded, so repeating the call after the pair is cleared does
    // nothing.
    if (index == 0) return;
    if (Chimp* c = recorded_person(index, serial)) {
        c->dying = 1;
        c->anim_frame_no = 0;
        c->ai_status = ai_status;
        if (remove) c->status = CHIMP_REMOVED;
    }
    // The pair is cleared even if the serial no longer matched; a new person in that slot is left
    // untouched.
    index = serial = 0;
}

// A person at the building's entrance tile, at the map height of that tile.
int32_t spawn_at_entrance(const Structure& s, int32_t lord, int32_t type) {
    // An entrance off the map returns 0, the same answer as a failed spawn, so callers need one
    // test. Positions are eight units to a tile: entrance_x 50 becomes 400.
    const int32_t t = tile_at(s.entrance_x, s.entrance_y);
    if (t < 0) return 0;
    return g_chimp_manager.spawn_chimp(lord, town_person_colour(lord), s.entrance_x * 8, s.entrance_y * 8,
                                       g_world_map.height[t], type);
}

// Keeps one of the lord's personal persons at the keep: made when none is
// recorded (and its switch allows it), forgotten when the record's person
// is gone, else told its home.
void keep_personal_person(int32_t lord, int32_t& index, int32_t& serial, int32_t type, bool allowed, int32_t keep_slot,
                          int32_t x, int32_t y, int32_t height) {
    ChimpManager& people = g_chimp_manager;
    // A person made here falls through to the code below, so it gets its home in the same call.
    if (index == 0) {
        // The switch is tested only for making: somebody already recorded stays when it is turned
        // off.
        if (!allowed) return;
        const int32_t made = people.spawn_chimp(lord, lord, x * 8, y * 8, height, type);
        if (made == 0) return;  // the table is full: the next call tries again
        index = made;
        serial = people.slots[made].serial;
        people.stop_and_unlink_chimp(made);
        people.slots[made].ai_status = AI_HOUSEHOLD_IN_KEEP;
    }
    Chimp* c = recorded_person(index, serial);
    // Forgetting a vanished person ends this call; a replacement can come at the next one, if the
    // switch allows it.
    if (c == nullptr) {
        index = serial = 0;
        return;
    }
    c->building = static_cast<int16_t>(keep_slot);
    c->work_point_x = static_cast<int16_t>(x);
    c->work_point_y = static_cast<int16_t>(y);
}

// A population below 40 stops a new ghost from being made and an existing one from being updated,
// but does not send it away.
void keep_ghost(int32_t lord_no, LordRecord& l) {
    StructureTable& table = g_structure_table;
    const int32_t shrine_slot = table.find_structure_of_player_type(lord_no, BUILDING_SHRINE);
    const Structure* shrine = table.used(shrine_slot);
    if (shrine == nullptr || l.population < 40) return;
    if (l.ghost == 0) {
        const int32_t t = tile_at(shrine->entrance_x, shrine->entrance_y);
        if (t < 0) return;
        const int32_t made = g_chimp_manager.spawn_chimp(lord_no, town_person_colour(lord_no), shrine->entrance_x * 8,
                                                         shrine->entrance_y * 8, shrine->base_height, PERSON_GHOST);
        if (made == 0) return;
        Chimp& c = g_chimp_manager.slots[made];
        l.ghost = made;
        l.ghost_serial = c.serial;
        c.ai_status = AI_DECIDE;
        c.fade = 32;
    }
    Chimp* c = recorded_person(l.ghost, l.ghost_serial);
    if (c == nullptr) {
        l.ghost = l.ghost_serial = 0;
        return;
    }
    c->building = static_cast<int16_t>(shrine_slot);
    c->work_point_x = shrine->entrance_x;
    c->work_point_y = shrine->entrance_y;
}

}  // namespace

// Outside a networked session lord 1 gets colour 0 and higher lords their own number. The lord,
// lady and jester do not go through this; they are spawned with the plain lord number.
int32_t town_person_colour(int32_t lord) {
    if (networked()) return lord;
    return lord > 1 ? lord : 0;
}

int32_t chickens_wanted(int32_t food, int32_t population) {
    if (food <= 0) return 0;
    if (food < 10) return 1;
    if (food < 20) return 2;
    if (food < 30) return 3;
    // Twice the population is the divisor, and 1 stands in when there are no people, which avoids
    // dividing by zero. With food 100 and population 8, 100 / 16 gives 6, plus 3 makes 9 chickens;
    // food 30 gives 1 + 3 = 4. The result is capped at 10.
    int32_t d = 2 * population;
    if (d < 2) d = 1;
    return std::min(10, food / d + 3);
}

void StructureTable::maintain_keep_persons(int32_t lord_no) {
    LordsState& lords = g_lords_state;
    LordRecord* lp = lords.lord(lord_no);
    if (lp == nullptr) return;
    LordRecord& l = *lp;
    // Validation comes before the slot is read, so a change it makes to the entry is seen below.
    lords.validate_key_building(lord_no, KEY_BUILDING_KEEP);
    const int32_t keep_slot = l.key_buildings[KEY_BUILDING_KEEP].slot;
    // Outside a networked session a missing keep or a set outcome dismisses all four persons. In a
    // networked session this branch is skipped, and a missing keep merely ends the call further
    // down with the records kept.
    if (!networked() && (keep_slot == 0 || l.outcome != 0)) {
        send_away(l.lady, l.lady_serial, AI_DEATH_SLAIN, true);
        send_away(l.lord_chimp, l.lord_serial, AI_DEATH_SLAIN, true);
        send_away(l.jester, l.jester_serial, AI_DEATH_SLAIN, true);
        send_away(l.ghost, l.ghost_serial, 2, false);
        return;
    }
    if (networked() && lords.game.hill_lord != 0 && lords.game.hill_lord == lord_no) return;
    // The persons come only to a keep with a campground beside it.
    const Structure* keep = used(keep_slot);
    const KeyBuilding& camp = l.key_buildings[KEY_BUILDING_CAMPGROUND];
    if (keep == nullptr || camp.slot == 0) return;
    // The home is the tile one step lower in y than the campground's recorded position, but the
    // spawn height is taken from the keep's base.
    const int32_t x = camp.x, y = camp.y - 1;
    if (tile_at(x, y) < 0) return;
    const GameBlock& g = lords.game;
    const int32_t h = keep->base_height;
    keep_personal_person(lord_no, l.lady, l.lady_serial, PERSON_LADY, g.lady_switch != 0, keep_slot, x, y, h);
    keep_personal_person(lord_no, l.lord_chimp, l.lord_serial, PERSON_LORD, true, keep_slot, x, y, h);
    keep_personal_person(lord_no, l.jester, l.jester_serial, PERSON_JESTER, g.jester_switch != 0, keep_slot, x, y, h);
    if (!networked() && lord_no == g_net_session.local_slot) keep_ghost(lord_no, l);
}

// Moves each lord's flock by at most one chicken a call, so a larger gap closes over several
// calls. With 9 wanted and 4 counted, one is spawned now.
void LordsState::balance_chickens() {
    const int32_t mode = g_game_facts.game_mode;
    if (mode == GAME_MODE_MAP_EDITOR || mode == GAME_MODE_SCENARIO_EDITOR) return;
    StructureTable& table = g_structure_table;
    ChimpManager& people = g_chimp_manager;
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        const LordRecord& l = lords[k];
        if (!has_keep_and_campground(l)) continue;
        const int32_t wanted = chickens_wanted(l.granary_food_total, l.population);
        if (wanted > l.chickens) {
            const int32_t slot = table.pick_random_of_types(k, BUILDING_BAKER, BUILDING_MILL, BUILDING_GRANARY);
            const Structure* s = table.used(slot);
            // A lord with no suitable building, or whose picked building fails the entrance check,
            // is passed over until the next call makes a new pick.
            if (s == nullptr || check_structure_entrance(slot) == 0) continue;
            const int32_t made = spawn_at_entrance(*s, k, PERSON_CHICKEN);
            if (made == 0) continue;
            Chimp& c = people.slots[made];
            c.change_after_fade = 1;
            play_effect_at(c.tile_x, c.tile_y, SFX_CHICKEN_BEGAWK);
        } else if (wanted < l.chickens) {
            // The first chicken of this lord in slot order is told to fade; the break keeps it to
            // one.
            for (int32_t s = 1; s < people.high_water && s < CHIMP_SLOTS; ++s) {
                Chimp& c = people.slots[s];
                if (c.status == CHIMP_FREE || c.player != k || c.type != PERSON_CHICKEN) continue;
                c.ai_status = AI_FADE_OUT;
                c.state_ticks = 0;
                break;
            }
        }
    }
}

void LordsState::spawn_house_families() {
    const int32_t mode = g_game_facts.game_mode;
    if (mode == GAME_MODE_MAP_EDITOR || mode == GAME_MODE_SCENARIO_EDITOR) return;
    StructureTable& table = g_structure_table;
    ChimpManager& people = g_chimp_manager;
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        const LordRecord& l = lords[k];
        if (!has_keep_and_campground(l) || l.enemy_total > 0) continue;
        // The budget is lowered as persons are made, since the recorded counts do not change
        // during the pass. With 40 mothers and 33 children it starts at 2.
        int32_t budget = HOUSE_FAMILY_LIMIT - l.mothers - l.children;
        for (int32_t i = 1; i < table.high_water && i < STRUCTURE_SLOTS; ++i) {
            Structure& s = table.slots[i];
            if (s.state == STRUCTURE_FREE || s.state == STRUCTURE_REMOVING || s.owner != k) continue;
            if ((s.type != BUILDING_HOUSE && s.type != BUILDING_HOUSE_2) || s.burn_counter != 0) continue;
            // Leaving the loop here also leaves the countdowns of this house and later ones as
            // they are.
            if (budget <= 0) break;
            // Gives 1 to 3 even for a negative remainder: -1 becomes 2 after the wrap, then 3.
            const int8_t next_countdown = static_cast<int8_t>(((s.random_value >> 10) % 3 + 3) % 3 + 1);
            // The mother comes first and does not depend on popularity; children need a recorded
            // mother and a popularity of at least 5000.
            if (s.recorded_person == 0) {
                const int32_t made = spawn_at_entrance(s, k, PERSON_MOTHER);
                if (made == 0) continue;
                Chimp& c = people.slots[made];
                s.recorded_person = static_cast<int16_t>(made);
                s.recorded_serial = c.serial;
                c.building = static_cast<int16_t>(i);
                c.building_serial = s.serial;
                c.change_after_fade = 1;
                s.child_countdown = next_countdown;
                --budget;
                continue;
            }
            // Below this popularity the countdown stands still rather than starting over.
            if (l.popularity < 5000) continue;
            // A full house's countdown stops at 0: counted on, the byte
            // would wrap round to 127 and the house, once it lost a child,
            // would wait years for the next.
            const bool full = s.workers_present == s.children_wanted;
            // A countdown of 3 is stored as 2, then 1, and at 0 on the third pass a child is due.
            // A full house rests at 0, so the first pass after it loses a child reaches -1 and
            // makes one at once.
            int32_t countdown = s.child_countdown - 1;
            if (full && countdown < 0) countdown = 0;
            s.child_countdown = static_cast<int8_t>(countdown);
            if (countdown > 0 || full) continue;
            // Restarted before the spawn is tried, so a failed attempt waits out a whole new
            // countdown.
            s.child_countdown = next_countdown;
            // The house lists at most four children with their serials.
            if (s.workers_present < 0 || s.workers_present >= 4) continue;
            const int32_t made = spawn_at_entrance(s, k, PERSON_CHILD);
            if (made == 0) continue;
            Chimp& c = people.slots[made];
            // The count doubles as the next free place in the list, so it is raised only after
            // slot and serial are written.
            s.worker_slots[s.workers_present] = static_cast<int16_t>(made);
            s.worker_serials[s.workers_present] = c.serial;
            c.building = static_cast<int16_t>(i);
            c.building_serial = s.serial;
            c.change_after_fade = 1;
            ++s.workers_present;
            --budget;
        }
    }
}

// Sends out one to four drunkards, the smaller of a limit by people and a limit by chance. With 60
// in may_emigrate the first is 3; a random value of 5 makes the second 2, so two are tried. A
// failed spawn is not made up for.
void LordsState::send_out_drunkards(int32_t inn) {
    const Structure* s = g_structure_table.used(inn);
    if (s == nullptr) return;
    LordRecord* l = lord(s->owner);
    if (l == nullptr) return;
    // Noted before any spawn, so the inn is remembered even if nobody comes out.
    l->last_drunk_inn = inn;
    const int32_t m = l->may_emigrate;
    const int32_t by_people = m < 20 ? 1 : m < 50 ? 2 : m < 100 ? 3 : 4;
    const int32_t value_a = g_random_table.value_a;
    const int32_t by_chance = ((value_a % 4) + 4) % 4 + 1;
    const int32_t n = std::min(by_people, by_chance);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t made = spawn_at_entrance(*s, s->owner, PERSON_DRUNKARD);
        if (made == 0) continue;
        Chimp& c = g_chimp_manager.slots[made];
        c.carried = 0;
        c.anim_sub_state = static_cast<int16_t>(g_random_table.value_a & 1);
        c.ai_status = AI_DRUNKARD_WANDERING;
        c.phase = 1;
    }
}

void spawn_house_families() { g_lords_state.spawn_house_families(); }
void balance_chickens() { g_lords_state.balance_chickens(); }
void send_out_drunkards(int32_t inn) { g_lords_state.send_out_drunkards(inn); }

}  // namespace vk
