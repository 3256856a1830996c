// Spawning, names, type changes, recruiting, disbanding, counting and the
// mass changes of the person table.
#include "buildings/entrances.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "people/workers/job_cycle.h"
#include "platform/core/math_scratch.h"
#include "world/tile_searcher.h"
#include "platform/core/random_table.h"
#include "platform/sprites/sprite_store.h"
#include "net/game_facts.h"
#include "world/world_map.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace vk {

namespace {

// Doubles as the mark of a girl: is_girl compares a child's sprite set with it, so a child with
// another set is named as a boy.
constexpr int16_t GIRL_SPRITE_SET = 129;

int16_t s16(int32_t v) { return static_cast<int16_t>(v); }

// The random value a name is drawn from (the table holds 0..32767).
int32_t name_random() { return g_random_table.value_a & 0x7fff; }

// set_chimp_type puts the table's sprite set back, so the girl's set has to be written after that
// call and before the name is drawn.
bool is_girl(const Chimp& c) { return c.type == PERSON_CHILD && c.sprite_set == GIRL_SPRITE_SET; }

// The drawing anchor of a sprite set, from its collection.
void take_anchor(Chimp& c) {
    // A set number outside the collection table, 0 included, leaves the anchor as it stands.
    if (c.sprite_set <= 0 || c.sprite_set >= GM1_COLLECTION_RECORDS) return;
    const Gm1Header& h = g_sprite_store.collections[c.sprite_set];
    c.anchor_x = s16(h.anchor_x);
    c.anchor_y = s16(h.anchor_y);
}

// A new person counts once its first update has made it active. One that is dying, marked for
// removal or waiting for a type change is left out.
bool countable(const Chimp& c) { return c.status == CHIMP_ACTIVE && c.dying == 0; }

// Starts a death but leaves the slot in use; the record is cleared later, through CHIMP_REMOVED.
// The dying flag makes countable fail at once, so a second mass kill does not start the death
// again.
void kill(Chimp& c) {
    drop_fallen_load(c);
    c.ai_status = AI_DEATH_OTHER;
    c.anim_frame_no = 0;
    c.dying = 1;
}

}  // namespace

// Must run again whenever the player changes, since both bytes are derived from it. Player 3 gets
// bit 4 and mask 251, the other seven bits. A person of no lord gets 255 in both.
void set_owner_bits(Chimp& c) {
    if (c.player >= 1 && c.player <= 8) {
        c.owner_bit = static_cast<uint8_t>(1u << (c.player - 1));
        c.owner_mask = static_cast<uint8_t>(~c.owner_bit);
    } else {
        c.owner_bit = 255;
        c.owner_mask = 255;
    }
}

// Puts a new person into the lowest free slot and returns that slot, or 0 if the input is bad, the
// tile is off the map or the table is full. Slot 0 is not handed out, so it can stand for failure.
int32_t ChimpManager::spawn_chimp(int32_t player, int32_t param, int32_t x8, int32_t y8, int32_t z, int32_t type) {
    if (player < 0 || player > 8 || chimp_type_info(type) == nullptr) return 0;
    if (x8 < 0 || y8 < 0) return 0;
    // Positions count eight units to a tile, and the 4 moves the person to the middle: x8 = 80
    // gives 84, which is still tile 10.
    const int32_t fine_x = x8 + 4;
    const int32_t fine_y = y8 + 4;
    const int32_t tile = tile_at(fine_x / 8, fine_y / 8);
    if (tile < 0) return 0;
    int32_t slot = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
        if (slots[s].status == CHIMP_FREE) {
            slot = s;
            break;
        }
    if (slot == 0) return 0;
    // The mark is one past the highest slot in use, as the loops stop below it. Raising it here
    // lets a spawn in the middle of a tick be seen by the searches and by the running update.
    if (slot >= high_water) high_water = slot + 1;

    Chimp& c = slots[slot];
    // Wipes what the slot's last user left behind. The zeroed first name also makes set_chimp_type
    // draw a new one.
    std::memset(&c, 0, sizeof c);
    // Slots are used again, so whoever remembers a person keeps the serial beside the slot and
    // compares both.
    c.serial = serial_counter++;
    c.birth_tick = tick_counter;
    c.status = CHIMP_NEW;
    c.player = s16(player);
    c.fine_x = s16(fine_x);
    c.fine_y = s16(fine_y);
    c.z = s16(z);
    c.facing = 0;
    c.part_colour = s16(param);
    c.param = param;
    // The player has to be set by now, because the owner bits are worked out in this call.
    set_chimp_type(slot, type);
    if (type == PERSON_SIEGE_TOWER) {
        c.param = 0;
        c.part_colour = 0;
    }
    // Eight sub-steps are a finished step: the person stands at a tile centre, where
    // check_workplace may act on it.
    c.sub_step = 8;
    c.crossed = 0;
    c.tile_x = c.next_tile_x = c.dest_x = s16(fine_x / 8);
    c.tile_y = c.next_tile_y = c.dest_y = s16(fine_y / 8);
    c.tile = c.next_tile = tile;
    c.target_type = 0;
    // The person keeps this value for good: its bits choose boy or girl below and spread the enemy
    // searches of pass_presence over the ticks. The table moves on afterwards so that the next
    // spawn reads a new entry.
    c.random = g_random_table.value_a;
    g_random_table.next_random_a();

    if (type == PERSON_CATAPULT || type == PERSON_TREBUCHET) {
        // The stock depends on whether the player's slot is in use: 20 shots if it is, 40 if not.
        c.ammunition = player_slot_used(player) != 0 ? 20 : 40;
    } else if (type == PERSON_MANGONEL || type == PERSON_BALLISTA) {
        // These two engines are also noted in the building they stand on; on open ground there is
        // nothing to note.
        if (Structure* b = g_structure_table.used(g_world_map.building_id[tile]))
            b->mounted_engine = type == PERSON_MANGONEL ? 1 : 2;
    } else if (type == PERSON_CHILD && (c.random & 0x80) != 0) {
        // set_chimp_type has already drawn a name by the table's sprite set, so the name is drawn
        // again once the girl's set is in place.
        c.sprite_set = GIRL_SPRITE_SET;
        pick_chimp_name(slot);
    }
    // Linking comes after the tile fields are filled, since it files the person under its tile.
    link_chimp_to_tile(slot);
    update_sprite_offset(slot);
    return slot;
}

// Gives a person the values of a type and full health, whatever its health was before. Used for
// spawns and for type changes; an unknown type or slot changes nothing.
void ChimpManager::set_chimp_type(int32_t chimp, int32_t type) {
    Chimp* cp = at(chimp);
    const ChimpTypeInfo* info = chimp_type_info(type);
    if (cp == nullptr || info == nullptr) return;
    Chimp& c = *cp;
    c.type = s16(type);
    c.large_unit = info->large_unit;
    c.animal = static_cast<uint8_t>(info->animal);
    c.sprite_set = info->sprite_set;
    c.part_sprite_set = info->sprite_set;
    c.gfx_no = 1;
    // The anchor belongs to the sprite set just written, and the pick box below is placed from the
    // anchor, so the three steps keep this order. Anchor 50, 60 with a box of 20 by 30 puts the
    // corner at 40, 33.
    take_anchor(c);
    c.pick_box_w = info->pick_box_w;
    c.pick_box_h = info->pick_box_h;
    c.pick_box_x = s16(c.anchor_x - c.pick_box_w / 2);
    c.pick_box_y = s16(c.anchor_y - c.pick_box_h + 3);
    c.base_step_delay = c.step_delay = info->step_delay;
    c.step_clock = 0;
    c.last_step_tick = 0;
    c.max_hps = c.hps = info->hit_points;
    c.health_percent = 100;
    c.health_tenths = 10;
    c.can_climb_ladders = info->can_climb_ladders;
    c.moat_worker = info->moat_worker;
    c.size_class = info->size_class;
    c.fights = info->fights;
    // A person keeps its name through a change of type, so a peasant made an archer is still the
    // same man. The listed types draw a new one, four of them because they take women's names.
    if (c.first_name == 0 || type == PERSON_BREWER || type == PERSON_TANNER || type == PERSON_LADY ||
        type == PERSON_MOTHER || type == PERSON_JUGGLER || type == PERSON_FIRE_EATER)
        pick_chimp_name(chimp);
    set_owner_bits(c);
    c.military = 0;
    if (type != PERSON_CAGE_DOG) c.hunt_pause = 500;
}

// Carries out the change that queued_type and queued_ai_status describe. update_one calls it when
// it finds CHIMP_TYPE_CHANGE, so both fields must be filled before that status is set.
int32_t ChimpManager::apply_type_change(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr) return chimp;
    Chimp& c = *cp;
    c.status = CHIMP_ACTIVE;
    c.ai_status = c.queued_ai_status;
    c.new_job = 1;
    // Has to be saved before set_chimp_type overwrites the type.
    c.previous_type = c.type;
    c.anim_sub_state = -1;
    // The new type starts empty-handed: a load of the old job is not goods
    // of the new one (it was handed over before).
    c.carried = 0;
    // Nor is the old job's pause animation his: each worker type writes its
    // own idle state from its first tick, and a type without one has none.
    c.pause_idle_status = 0;
    c.pause_anim_playing = 0;
    // One made a peasant at once, with no fade-in of his own to come (a
    // worker whose workplace went, a sobered drunkard), is drawn whole: a
    // worker caught in his door fade (which ran on through his last tick as
    // a worker) kept his partial fade for good, since nothing of the
    // peasant's clears it, and sat at the campfire half see-through.
    if (c.queued_type == PERSON_PEASANT && c.change_after_fade == 0) c.fade = 0;
    // In a network game param is the player number. Otherwise it stays 0 just for player 1 or no
    // player in a type outside the archer to engineer range: a baker of player 1 gets 0, an archer
    // of his 1, a baker of player 2 gets 2.
    if (g_net_session.networked != 0) {
        c.param = c.player;
    } else {
        c.param = c.queued_type >= PERSON_ARCHER && c.queued_type <= PERSON_ENGINEER ? c.player : 0;
        if (c.param == 0 && c.player > 1) c.param = c.player;
    }
    set_chimp_type(chimp, c.queued_type);
    return chimp;
}

// Draws name numbers by type, where a first name of 0 means unnamed. Women get 52 to 71, men 1 to
// 50, surnames 1 to 70. A draw of 107 gives first name 59 to a woman and 8 to a man.
void ChimpManager::pick_chimp_name(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    const int32_t v = name_random();
    c.surname = 0;
    switch (c.type) {
        // The four animal kinds have four names each, no surname, and leave the random table where
        // it was.
        case PERSON_QUARRY_OX: c.first_name = static_cast<uint8_t>(85 + v % 4); return;
        case PERSON_COW: c.first_name = static_cast<uint8_t>(73 + v % 4); return;
        case PERSON_DOG: c.first_name = static_cast<uint8_t>(81 + v % 4); return;
        case PERSON_CHICKEN: c.first_name = static_cast<uint8_t>(77 + v % 4); return;
        default: break;
    }
    const bool woman = c.type == PERSON_BREWER || c.type == PERSON_TANNER || c.type == PERSON_LADY ||
                       c.type == PERSON_MOTHER || is_girl(c);
    c.first_name = static_cast<uint8_t>(woman ? 52 + v % 20 : 1 + v % 50);
    g_random_table.next_random_a();
    c.surname = static_cast<uint8_t>(1 + name_random() % 70);
    g_random_table.next_random_a();
}

// Frees the slot at once. Code that merely wants a person gone sets CHIMP_REMOVED instead, and
// update_one calls this when it reaches the slot.
void ChimpManager::delete_chimp(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr || cp->status == CHIMP_FREE) return;
    Chimp& c = *cp;
    // Selection, death marks and tile list are settled first, because they need the player and the
    // position that the clearing wipes out.
    deselect_chimp(chimp);
    trim_sync_selection(c.player, chimp, 0);
    if (player_slot_used(c.player) == 0 && c.animal == 0) g_tile_searcher.raise_death_marks_around(c.tile_x, c.tile_y);
    unlink_chimp_from_tile(chimp);
    std::memset(&c, 0, sizeof c);
}

// The serial keeps a stale reference from removing a stranger who has since taken the slot. The
// person is marked here and deleted by the next update that reaches it.
void ChimpManager::remove_chimp_if_serial(int32_t chimp, int32_t serial) {
    Chimp* cp = at(chimp);
    if (cp == nullptr || cp->status == CHIMP_FREE || cp->serial != serial) return;
    drop_fallen_load(*cp);
    cp->status = CHIMP_REMOVED;
    // The group may have been dissolved and its number given out again, hence the check of its
    // serial before the member is taken out.
    if (cp->tribe > 0 && group_serial_matches(cp->tribe, cp->tribe_serial) != 0) remove_group_member(chimp, cp->tribe);
}

// Returns the lowest fitting slot, or 0 for none. Peasants still arriving, greeting, fighting or
// fading are passed over; for a troop, so is a deciding one with a change still set to follow his
// fade.
int32_t ChimpManager::find_idle_peasant(int32_t player, bool for_troop) const {
    for (int32_t s = 1; s < high_water && s < CHIMP_SLOTS; ++s) {
        const Chimp& c = slots[s];
        if (c.status != CHIMP_ACTIVE || c.dying != 0 || c.player != player || c.type != PERSON_PEASANT) continue;
        if (c.ai_status == AI_PEASANT_ARRIVING || c.ai_status == AI_PEASANT_GREETING || c.ai_status == AI_FIGHTING ||
            c.ai_status == AI_FADE)
            continue;
        if (for_troop && c.ai_status == AI_DECIDE && c.change_after_fade != 0) continue;
        return s;
    }
    return 0;
}

int32_t ChimpManager::send_peasant_to_job(int32_t type, int32_t building, int32_t player, int32_t entrance_start) {
    const Structure* b = g_structure_table.used(building);
    if (b == nullptr || chimp_type_info(type) == nullptr) return 0;
    const int32_t slot = find_idle_peasant(player, false);
    if (slot == 0) return 0;
    Chimp& c = slots[slot];
    // The search leaves its result in the building's entrance fields. The wanted entrance is
    // copied to the worker from there, and the second search below sets the fields back to the
    // first entrance.
    find_structure_entrance(building, entrance_start + 1, 0);
    c.building = s16(building);
    // check_workplace compares this serial on every tick; without it the new worker would be sent
    // back to the peasants.
    c.building_serial = b->serial;
    c.work_point_x = b->entrance_x;
    c.work_point_y = b->entrance_y;
    find_structure_entrance(building, 1, 0);
    start_fade_to_type(c, type);
    return slot;
}

// Returns 0 if refused, 1 if a test succeeds, otherwise the recruit's slot. The checks come before
// the first change, so a refusal costs nothing. An unknown lord or a type that is no troop leaves
// the reason at 0.
int32_t ChimpManager::recruit_troop(int32_t type, int32_t, int32_t player, int32_t test_only) {
    recruit_fail_reason = 0;
    LordRecord* lord = g_lords_state.lord(player);
    if (lord == nullptr || type < PERSON_ARCHER || type > PERSON_KNIGHT) return 0;
    int32_t cost = chimp_recruit_gold(type);
    // Only the gold is waived here; weapons, armour and horses are still asked for.
    if (g_net_session.networked != 0 && game_setup_flags == 0) cost = 0;
    if (lord->goods[GOOD_GOLD] < cost) {
        recruit_fail_reason = RECRUIT_FAIL_GOLD;
        return 0;
    }
    for (int32_t which = 0; which < 2; ++which) {
        const int32_t good = chimp_recruit_good(type, which);
        if (good > 0 && lord->goods[good] <= 0) {
            recruit_fail_reason = RECRUIT_FAIL_GOODS;
            return 0;
        }
    }
    if (chimp_recruit_needs_horse(type)) {
        // The number of free horses is a stored count, so it is brought up to date before it is
        // read.
        g_lords_state.count_free_horses();
        if (lord->free_horses < 1) {
            recruit_fail_reason = RECRUIT_FAIL_GOODS;
            return 0;
        }
    }
    const int32_t slot = find_idle_peasant(player, true);
    if (slot == 0) {
        recruit_fail_reason = RECRUIT_FAIL_NO_PEASANT;
        return 0;
    }
    // A test ends here, after the last check and before anything is paid.
    if (test_only != 0) return 1;
    Chimp& c = slots[slot];
    start_fade_to_type(c, type);
    lord->goods[GOOD_GOLD] -= cost;
    for (int32_t which = 0; which < 2; ++which) {
        const int32_t good = chimp_recruit_good(type, which);
        if (good > 0) g_structure_table.take_goods_from_stores(player, good, 1, TAKE_COMMIT);
    }
    if (chimp_recruit_needs_horse(type)) {
        const int32_t stables = g_lords_state.take_horse_from_stables(player);
        const Structure* b = g_structure_table.used(stables);
        // The knight remembers his stables by slot and serial, so that disband_troop can give the
        // horse back to the same building.
        c.supply_building = s16(b != nullptr ? stables : 0);
        c.supply_serial = b != nullptr ? b->serial : 0;
    }
    join_standing_group(player, type, slot);
    return slot;
}

// Works like recruit_troop with fixed prices and no goods, but sets no reason for a refusal.
int32_t ChimpManager::recruit_special_unit(int32_t type, int32_t, int32_t player, int32_t test_only) {
    int32_t cost = 0;
    if (type == PERSON_TUNNELER || type == PERSON_ENGINEER) cost = 30;
    else if (type == PERSON_LADDERMAN) cost = 4;
    else return 0;
    LordRecord* lord = g_lords_state.lord(player);
    if (lord == nullptr || lord->goods[GOOD_GOLD] < cost) return 0;
    const int32_t slot = find_idle_peasant(player, false);
    if (slot == 0) return 0;
    if (test_only != 0) return 1;
    start_fade_to_type(slots[slot], type);
    lord->goods[GOOD_GOLD] -= cost;
    join_standing_group(player, type, slot);
    return slot;
}

// Ends a troop's service in one of three ways: removed outright in the scenario editor, turned
// into a peasant if his lord has a campground, or faded out.
void ChimpManager::disband_troop(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr || cp->status == CHIMP_FREE) return;
    Chimp& c = *cp;
    if (c.type == PERSON_KNIGHT && c.supply_building > 0) {
        Structure* b = g_structure_table.used(c.supply_building);
        // The stables may have been torn down and the slot built on again; the horse is given back
        // only if the serial still fits.
        if (b != nullptr && b->serial == c.supply_serial && b->horses_out > 0) --b->horses_out;
    }
    if (g_game_facts.game_mode == GAME_MODE_SCENARIO_EDITOR) {
        c.status = CHIMP_REMOVED;
        int32_t gold = 0;
        // The editor refunds the price to the starting gold of the local player, whoever owns the
        // troop.
        g_structure_table.chimp_type_cost(c.type, gold);
        if (LordRecord* local = g_lords_state.lord(g_net_session.local_slot)) local->start_goods[GOOD_GOLD] += gold;
        return;
    }
    if (g_lords_state.lord_has_campground(c.player) != 0) {
        start_fade_to_type(c, PERSON_PEASANT);
        return;
    }
    c.ai_status = AI_FADE_OUT;
    c.fade = 0;
    c.state_ticks = 0;
    // Sets this fade-out apart from the others, which leave the mark alone.
    c.disbanded = 1;
}

int32_t ChimpManager::count_chimps_of_type(int32_t type) const {
    int32_t n = 0;
    for (int32_t s = 1; s < high_water && s < CHIMP_SLOTS; ++s)
        if (countable(slots[s]) && slots[s].type == type) ++n;
    return n;
}

int32_t ChimpManager::count_player_chimps_of_type(int32_t type, int32_t player) const {
    int32_t n = 0;
    for (int32_t s = 1; s < high_water && s < CHIMP_SLOTS; ++s)
        if (countable(slots[s]) && slots[s].type == type && slots[s].player == player) ++n;
    return n;
}

void ChimpManager::kill_unowned_animals() {
    for (int32_t s = 1; s < high_water && s < CHIMP_SLOTS; ++s) {
        Chimp& c = slots[s];
        if (countable(c) && c.player == 0 && c.animal != 0) kill(c);
    }
}

void ChimpManager::kill_wild_animals() {
    for (int32_t s = 1; s < high_water && s < CHIMP_SLOTS; ++s) {
        Chimp& c = slots[s];
        // Relies on the order of the type numbers: whatever lies from deer to bear counts as wild.
        if (countable(c) && c.player == 0 && c.type >= PERSON_DEER && c.type <= PERSON_BEAR) kill(c);
    }
}

void ChimpManager::kill_player_chimps(int32_t player) {
    for (int32_t s = 1; s < high_water && s < CHIMP_SLOTS; ++s) {
        Chimp& c = slots[s];
        if (!countable(c) || c.player != player || c.animal != 0) continue;
        kill(c);
        // The victims carry the same mark as disbanded troops.
        c.disbanded = 1;
    }
}

// The percentage is of full health, not of what is left: 25 percent of a maximum of 200 takes 50,
// so a person at 51 drops to 1 and dies.
void ChimpManager::hurt_chimp_by_percent(int32_t chimp, int32_t percent) {
    Chimp* cp = at(chimp);
    // A person already dying keeps its death under way.
    if (cp == nullptr || cp->status == CHIMP_FREE || cp->dying != 0) return;
    Chimp& c = *cp;
    // Worked out in 64 bits, as the product can outgrow 32 bits; the result is clamped back below.
    const int64_t loss = static_cast<int64_t>(c.max_hps) * percent / 100;
    c.hps = static_cast<int32_t>(std::clamp<int64_t>(c.hps - loss, INT32_MIN, INT32_MAX));
    if (c.hps <= 1) {
        c.hps = 0;
        kill(c);
    }
    const int32_t health = as_percent(c.hps, c.max_hps);
    c.health_percent = s16(health);
    // Whole tenths, rounded down: 47 percent gives 4.
    c.health_tenths = s16(health / 10);
}

void ChimpManager::transfer_player_chimps(int32_t from, int32_t to) {
    // An owner outside 0 to 8 is refused for the whole call, before anybody is touched.
    if (to < 0 || to > 8) return;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        Chimp& c = slots[s];
        if (!countable(c) || c.player != from) continue;
        if (c.animal != 0) {
            // Animals outside this list stay with the old player number. The last part is a range
            // of type numbers, so it depends on their order.
            const bool owned_kind = c.type == PERSON_QUARRY_OX || c.type == PERSON_COW || c.type == PERSON_DOG ||
                                    (c.type >= PERSON_CHICKEN && c.type <= PERSON_FIRE_EATER);
            if (!owned_kind) continue;
        }
        // The lord's own household does not change sides; it fades away.
        if (c.type == PERSON_LORD || c.type == PERSON_LADY || c.type == PERSON_JESTER) {
            c.ai_status = AI_FADE_OUT;
            continue;
        }
        c.player = s16(to);
        // An animal whose param is 0 keeps that 0 under the new lord.
        if (!(c.animal != 0 && c.param == 0)) c.param = to;
        // The presence map, the melee scan and the target searches go by
        // the owner bits: they follow the new lord.
        set_owner_bits(c);
    }
}

// ---------------------------------------------------------------------------
// The global table's operations that the rest of the game calls.

void remove_chimp_if_serial(int32_t chimp, int32_t serial) { g_chimp_manager.remove_chimp_if_serial(chimp, serial); }
void transfer_chimps_of_lord(int32_t from, int32_t to) { g_chimp_manager.transfer_player_chimps(from, to); }
void kill_player_chimps(int32_t lord) { g_chimp_manager.kill_player_chimps(lord); }
void kill_unowned_animals() { g_chimp_manager.kill_unowned_animals(); }
void hurt_chimp_by_percent(int32_t chimp, int32_t percent) { g_chimp_manager.hurt_chimp_by_percent(chimp, percent); }

}  // namespace vk
