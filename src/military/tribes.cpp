/*
 * Keeps the table of unit groups: it hands out and frees their records, tracks which persons
 * belong to them, and runs the active groups once a tick. Membership is held on two sides, as a
 * bit in the group's set and as a link with a serial on the person; add_group_member writes both,
 * and validate_groups drops bits whose person no longer agrees. A group that loses its last member
 * is marked disbanding and its record is cleared by a later validate_groups pass, which the game
 * tick runs before tribe_table_tick. A new group takes a fresh serial, so a holder of an old slot
 * number can tell that the slot has been reused.
 */
#include "military/tribes.h"

#include "buildings/structures.h"
#include "military/tribe_table.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/tunneller.h"
#include "people/workers/peasant.h"
#include "platform/core/random_table.h"
#include "platform/host_interface.h"
#include "platform/savedata/save_chunk_table.h"
#include "world/world_map.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "buildings/game_tick.h"
#include "military/group_orders.h"
#include "military/herds.h"
#include "military/siege_engines.h"
#include "military/siege_tasks.h"
#include "buildings/lords.h"
#include "people/person_types.h"

#include <algorithm>
#include <cstring>

namespace vk {

namespace {

// Touches the header alone; the records are not cleared here. The clock is read through the host,
// and the time stays 0 when no host exists yet, as can happen while global objects are being
// constructed.
void construct(TribeTable& t) {
    t.active_count = 0;
    t.high_water = 1;
    t.move_orders = 0;
    t.construct_time = host() != nullptr ? host()->millis() : 0;
}

}  // namespace

TribeTable::TribeTable() { construct(*this); }

void tribe_table_construct() { construct(g_tribe_table); }

TribeTable g_tribe_table;

namespace {

// With these numbers a group of 10 needs 10 * 16 + 200 = 360 reached tiles. Its members take
// positions from 100 on, at most 16 apart, so the last lies at 260 or lower and fits. Raising the
// first position or the step without raising the extra tiles would eat up that margin of 100.
constexpr int32_t SPREAD_FLOOD_LIMIT = 5000;
constexpr int32_t SPREAD_TILES_PER_MEMBER = 16;
constexpr int32_t SPREAD_TILES_EXTRA = 200;
constexpr int32_t SPREAD_FIRST_POSITION = 100;
// A multiplayer reservation lasts this many ticks.
constexpr int32_t RESERVATION_TICKS = 400;
// The percentages are refreshed every 32 ticks, each group on its own tick.
constexpr int32_t PERCENT_PERIOD = 32;
// Both countdowns are in ticks and are lowered by one in each run of tribe_table_tick for an
// active group.
constexpr int16_t SHOT_COUNTDOWN = 500;
constexpr int16_t HIT_COUNTDOWN = 100;
// The last save versions with the older layouts.
constexpr int32_t VERSION_TASK_OF_NO_FORCE = 142;
constexpr int32_t VERSION_SMALL_MEMBER_SET = 137;
// The old set of 800 bits took 100 bytes and ended at 0x09c; the set of 1,600 bits takes 200 and
// ends at 0x100. The block of 100 bytes behind it therefore moves up by 100, and its old place
// ends exactly where the new one starts.
constexpr size_t OLD_BLOCK_OFFSET = 0x09c;
constexpr size_t BLOCK_OFFSET = 0x100;
constexpr size_t BLOCK_BYTES = 100;

bool is_member(const Tribe& t, int32_t chimp) { return member_bit(t.members, chimp); }

// Remembers the lowest non-empty word so that walks over the set can skip the empty ones before
// it. It must be rerun after a change to the bits: a value that is too high would hide members,
// while one that is too low merely costs time. An empty set gives 0.
void set_first_member_word(Tribe& t) {
    t.first_member_word = 0;
    for (int32_t w = 0; w < TRIBE_MEMBER_WORDS; ++w) {
        if (t.members[w] != 0) {
            t.first_member_word = static_cast<int16_t>(w);
            return;
        }
    }
}

// Wider than in_play in one way and narrower in another: any status but free passes, yet a dying
// person does not. in_play ignores dying, so validate_groups tests that separately.
bool is_living(const Chimp* c) { return c != nullptr && c->status != CHIMP_FREE && c->dying == 0; }
// Status 1, 2 or 4: a person in play.
bool in_play(const Chimp* c) {
    return c != nullptr && (c->status == CHIMP_NEW || c->status == CHIMP_ACTIVE || c->status == CHIMP_TYPE_CHANGE);
}

// Calls f(person) for every member in bitset order, from the first member
// word. The set is read word by word, so f may remove the member it is
// given.
template <class F>
void for_each_member(const Tribe& t, F f) {
    for (int32_t w = std::max<int32_t>(t.first_member_word, 0); w < TRIBE_MEMBER_WORDS; ++w) {
        uint32_t bits = t.members[w];
        while (bits != 0) {
            const int32_t b = __builtin_ctz(bits);
            bits &= bits - 1;
            const int32_t n = w * 16 + b;
            if (n > 0 && n < CHIMP_SLOTS) f(n);
        }
    }
}

// The zeroing comes first, so a new group starts without members, leader, task or reservation,
// whatever the record held before.
void init_record(Tribe& t, int32_t owner) {
    std::memset(&t, 0, sizeof t);
    t.state = TRIBE_ACTIVE;
    t.owner = owner;
    t.serial = serial_counter++;
}

}  // namespace

// The group whose turn it is in tribe_table_tick, and 0 once the pass is over. player_group_tick
// is called without an argument, so the number has to be set before that call.
int32_t current_group = 0;

namespace {
// The reservation is made on one machine only, so this two-byte field can differ between the
// machines of a networked game.
const PresentationBits TRIBE_PRESENTATION_BITS[] = {{offsetof(Tribe, reserved), 2, 0xFF}};
}  // namespace
const PresentationMask TRIBE_PRESENTATION = {sizeof(Tribe), TRIBE_PRESENTATION_BITS, 1};

// Accepts a disbanding group as well, whereas active() refuses it. Both give null for slot 0,
// which stands for no group, and for numbers outside the table, so callers can pass a person's
// link unchecked.
Tribe* TribeTable::live(int32_t group) {
    if (group <= 0 || group >= TRIBE_SLOTS) return nullptr;
    Tribe& t = records[group];
    return t.state != TRIBE_FREE ? &t : nullptr;
}

Tribe* TribeTable::active(int32_t group) {
    if (group <= 0 || group >= TRIBE_SLOTS) return nullptr;
    Tribe& t = records[group];
    return t.state == TRIBE_ACTIVE ? &t : nullptr;
}

// Record 0 is left out of the clearing. The persons' own links are not touched here either.
void tribe_table_clear() {
    TribeTable& tt = g_tribe_table;
    tt.active_count = 0;
    tt.high_water = 1;
    tt.spare_word = 0;
    tt.last_selection_group = 0;
    tt.single_group_regrouped = 0;
    tt.sort_count = 0;
    tt.spot_x = tt.spot_y = tt.spot_cursor = 0;
    std::memset(&tt.records[1], 0, sizeof(Tribe) * (TRIBE_SLOTS - 1));
}

void upgrade_group_data(int32_t saved, int32_t current) {
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        Tribe& t = g_tribe_table.records[g];
        if (t.state == TRIBE_FREE) continue;
        // The limits are half and twice the count, held at 15 and 60 for large groups: 12 members
        // give 6 and 24, 30 give 15 and 60, and 31 or more give 15 and 60 too. A single member
        // gives 0 and 2, as the half is rounded down.
        if (t.member_count > 30) {
            t.herd_min = 15;
            t.herd_max = 60;
        } else {
            t.herd_min = static_cast<int16_t>(t.member_count / 2);
            t.herd_max = static_cast<int16_t>(t.member_count * 2);
        }
        t.regrow_counter = 0;
    }
    if (saved != current) {
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
            Tribe& t = g_tribe_table.records[g];
            if (t.state == TRIBE_FREE) continue;
            if (saved < VERSION_TASK_OF_NO_FORCE && t.force <= 0) t.task = 0;
            if (saved < VERSION_SMALL_MEMBER_SET) {
                // 800 persons' bits, with the block that now follows the
                // 1,600-person set directly behind them.
                auto* bytes = reinterpret_cast<uint8_t*>(&t);
                // The block must be copied before its old place is zeroed. That place now holds
                // the bits of persons 800 to 1,599, and leftover bytes there would read as
                // members.
                std::memmove(bytes + BLOCK_OFFSET, bytes + OLD_BLOCK_OFFSET, BLOCK_BYTES);
                std::memset(bytes + OLD_BLOCK_OFFSET, 0, BLOCK_OFFSET - OLD_BLOCK_OFFSET);
            }
        }
    }
    // This runs last because the first word depends on the member bits, which the conversion above
    // may have just extended.
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        Tribe& t = g_tribe_table.records[g];
        if (t.state != TRIBE_FREE) set_first_member_word(t);
    }
}

// Rebuilds the active count and the high-water mark from nothing on each pass; the mark ends as
// the highest slot that still has a valid member, or 1 when there is none. Clearing happens here
// rather than at the moment a group empties, so code that is still working on a group keeps a
// valid record until the next pass.
void validate_groups() {
    TribeTable& tt = g_tribe_table;
    tt.active_count = 0;
    tt.high_water = 1;
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        Tribe& t = tt.records[g];
        if (t.state == TRIBE_FREE) continue;
        if (t.state == TRIBE_DISBANDING) {
            clear_group_record(g);
            continue;
        }
        if (t.member_count <= 0) {
            // A group without members survives only while its reservation runs. create_group
            // leaves the reservation at 0, so its caller has to add a member before the next pass
            // or the group is gone.
            if (t.reserved == 0 || t.reserved < tick_counter) clear_group_record(g);
            continue;
        }
        int32_t good = 0;
        for_each_member(t, [&](int32_t n) {
            const Chimp* c = chimp_at(n);
            if (in_play(c) && c->dying == 0 && c->tribe == g) ++good;
            else remove_group_member(n, g);
        });
        if (good > 0) {
            ++tt.active_count;
            tt.high_water = g;
        } else {
            clear_group_record(g);
        }
    }
}

// For each active group the shooting countdown and the percentages come before the handler, so the
// handler sees this tick's values; the hit countdown drops after it, so a fresh hit is still seen
// at its full 100.
void tribe_table_tick() {
    TribeTable& tt = g_tribe_table;
    const bool networked = g_net_session.networked != 0;
    if (rabbit_boom_countdown > 0) --rabbit_boom_countdown;
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        Tribe& t = tt.records[g];
        if (t.state != TRIBE_ACTIVE) continue;
        current_group = g;
        if (t.shot_countdown > 0) --t.shot_countdown;
        // Spreads the work over the ticks: group 5 is refreshed at ticks 5, 37, 69 and so on,
        // together with groups 37, 69 and the like.
        if (g % PERCENT_PERIOD == tick_counter % PERCENT_PERIOD) update_group_percentages(g);
        const bool player = t.owner >= 1 && t.owner <= MAX_PLAYER_SLOTS && player_slot_used(t.owner) != 0;
        // In a networked game every active group takes this path, herds and siege groups included,
        // so the handlers below run in single player only.
        if (player || networked) {
            player_group_tick();
        } else {
            switch (t.group_type) {
                case TRIBE_KIND_DEER: deer_herd_tick(g); break;
                case TRIBE_KIND_WOLVES: wolf_pack_tick(g); break;
                case TRIBE_KIND_RABBITS: rabbit_herd_tick(g); break;
                case TRIBE_KIND_BEARS: bear_tick(g); break;
                case TRIBE_KIND_MARKED_17:
                case TRIBE_KIND_MARKED_18: t.is_herd = 1; break;
                default:
                    if (t.group_type >= TRIBE_KIND_TUNNELLERS && t.group_type <= TRIBE_KIND_SIEGE_LAST)
                        run_group_task(g);
                    break;
            }
        }
        if (t.hit_countdown > 0) --t.hit_countdown;
    }
    current_group = 0;
}

// The draw uses the given count, not the number of peasants found. For a count of 5 there are 4
// choices, and a random value of 10 gives k = 10 % 4 + 1 = 3, so the third matching peasant in
// slot order stands up. If fewer than k match, nobody new is chosen.
void arrange_campfire_peasants(int32_t building, int32_t count, int32_t mode) {
    const Structure* camp = g_structure_table.used(building);
    if (camp == nullptr) return;
    // The performer is the k-th idle peasant, k drawn from 1 up to a power
    // of two that grows with the gathering.
    const int32_t choices = count <= 1 ? 1 : count <= 3 ? 2 : count <= 7 ? 4 : count <= 15 ? 8 : 16;
    RandomTable& random = g_random_table;
    // The mask keeps the value from being negative, so k stays in 1 to choices. The value is read
    // first and the cursor moved on afterwards; since the random table is shared, each call for a
    // used building must draw exactly once.
    const int32_t k = (random.value_a & 0x7fff) % choices + 1;
    random.next_random_a();
    int32_t n = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        Chimp& c = g_chimp_manager.slots[s];
        if (c.status != CHIMP_ACTIVE || c.type != PERSON_PEASANT || c.player != camp->owner ||
            c.ai_status != PEASANT_AT_FIRE || c.building != building)
            continue;
        c.campfire_sitting = 0;
        // In other modes an earlier choice is kept: such a peasant is neither seated again nor
        // made to stand up again, unless the draw falls on him.
        if (mode == 1) c.campfire_chosen = 0;
        if (++n == k) {
            c.campfire_chosen = 1;
            g_chimp_manager.start_stand_up(s);
        } else if (c.campfire_chosen == 0) {
            c.campfire_sitting = 1;
            g_chimp_manager.start_sit_down(s);
        }
    }
}

void reassign_group_owner(int32_t from, int32_t to) {
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        Tribe& t = g_tribe_table.records[g];
        if (t.state == TRIBE_ACTIVE && t.owner == from) t.owner = to;
    }
}

// Counts down n at each member until it reaches 0 and then keeps the first hit; the walk itself
// runs on to the end. The order is by person slot, so an index may point to someone else after a
// member joins or leaves.
int32_t group_member(int32_t group, int32_t n) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr || n < 0 || n >= t->member_count) return 0;
    int32_t found = 0;
    for_each_member(*t, [&](int32_t s) {
        if (found == 0 && n-- == 0) found = s;
    });
    return found;
}

// The removal waits until the walk has finished. Taking members one after another empties the
// group and leaves it disbanding after the last.
int32_t take_first_member(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    if (t == nullptr) return 0;
    int32_t first = 0;
    for_each_member(*t, [&](int32_t s) {
        if (first == 0) first = s;
    });
    if (first != 0) remove_group_member(first, group);
    return first;
}

// Searches upwards from slot 1 while reserve_group_slot searches downwards from the top, which
// keeps the two apart until the table is nearly full. A reservation does not stop this search, and
// taking the slot erases it.
int32_t create_group(int32_t owner, int32_t as_local_selection) {
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        Tribe& t = g_tribe_table.records[g];
        if (t.state != TRIBE_FREE) continue;
        init_record(t, owner);
        if (as_local_selection != 0 && owner == g_net_session.local_slot) g_tribe_table.last_selection_group = g;
        return g;
    }
    return 0;
}

// Overwrites a group in use without unlinking its members: they keep the slot number but hold the
// old serial, which no longer matches.
int32_t create_group_at(int32_t owner, int32_t, int32_t slot) {
    if (slot < 0 || slot >= TRIBE_SLOTS) return 0;
    init_record(g_tribe_table.records[slot], owner);
    return slot;
}

// Zeroing makes the record free and drops any reservation. Persons who still link to the slot are
// not updated.
void clear_group_record(int32_t slot) {
    if (slot < 0 || slot >= TRIBE_SLOTS) return;
    std::memset(&g_tribe_table.records[slot], 0, sizeof(Tribe));
}

bool group_slot_of_player(int32_t slot, int32_t player, bool networked) {
    if (slot < 1 || slot >= TRIBE_SLOTS) return false;
    if (!networked) return true;
    if (player < 1 || player > MAX_PLAYER_SLOTS) return false;
    // Two players' series never share a slot because their numbers differ by less than the step of
    // 8. For player 3 slot 489 fits, as 500 - 3 - 489 = 8, while 490 leaves 7 and does not.
    return (TRIBE_SLOTS - player - slot) % MAX_PLAYER_SLOTS == 0 && slot <= TRIBE_SLOTS - player;
}

// Marks a free record without making it a group: the state stays free until create_group_at or
// create_group fills it. In single player the mark is a plain 1; in a networked game it is the
// tick at which the hold ends.
int32_t reserve_group_slot(int32_t player) {
    TribeTable& tt = g_tribe_table;
    if (g_net_session.networked == 0) {
        for (int32_t g = TRIBE_SLOTS - 1; g >= 1; --g) {
            Tribe& t = tt.records[g];
            if (t.state != TRIBE_FREE || t.reserved != 0) continue;
            t.reserved = 1;
            return g;
        }
        return 0;
    }
    if (player < 1 || player > MAX_PLAYER_SLOTS) return 0;
    for (int32_t g = TRIBE_SLOTS - player; g >= 1; g -= MAX_PLAYER_SLOTS) {
        Tribe& t = tt.records[g];
        if (t.state != TRIBE_FREE || t.reserved != 0) continue;
        // The field has 16 bits, so the end tick is held at 32767 rather than wrapping to a
        // negative number.
        t.reserved = static_cast<int16_t>(std::min(tick_counter + RESERVATION_TICKS, 32767));
        return g;
    }
    return 0;
}

// Does nothing for a group not in use, an unknown person or one who is already a member, so the
// count cannot be raised twice for the same bit. It does not take the person out of a former
// group; the next validate_groups does that, as the link then names this group.
void add_group_member(int32_t chimp, int32_t group) {
    Tribe* t = g_tribe_table.live(group);
    Chimp* c = chimp_at(chimp);
    if (t == nullptr || c == nullptr || chimp >= TRIBE_MEMBER_BITS || is_member(*t, chimp)) return;
    ++t->member_count;
    t->members[chimp / 16] = static_cast<uint16_t>(t->members[chimp / 16] | (1u << (chimp % 16)));
    // The leader is settled before the link is written, so the first member of a group links to
    // itself.
    if (t->leader == 0) t->leader = static_cast<int16_t>(chimp);
    c->tribe_link = t->leader;
    c->tribe = static_cast<int16_t>(group);
    c->tribe_serial = t->serial;
    // The count was raised above, so the first to join is number 1. The others are not renumbered
    // when somebody leaves.
    c->tribe_member = t->member_count;
    set_first_member_word(*t);
}

// Works when either side still knows of the membership, the person's link or the group's bit. With
// neither, it only refreshes the first word and leaves the count alone, so a repeated call is
// harmless.
void remove_group_member(int32_t chimp, int32_t group) {
    if (group < 0 || group >= TRIBE_SLOTS) return;
    Tribe& t = g_tribe_table.records[group];
    Chimp* c = chimp_at(chimp);
    const bool linked = c != nullptr && c->tribe == group;
    if (!linked && !is_member(t, chimp)) {
        set_first_member_word(t);
        return;
    }
    if (t.member_count > 0) --t.member_count;
    if (t.member_count < 1 && t.state != TRIBE_FREE) t.state = TRIBE_DISBANDING;
    if (chimp > 0 && chimp < TRIBE_MEMBER_BITS)
        t.members[chimp / 16] = static_cast<uint16_t>(t.members[chimp / 16] & ~(1u << (chimp % 16)));
    if (linked) {
        // The group serial stays: a stale link is told by it.
        c->tribe_link = 0;
        c->tribe = 0;
        c->tribe_member = 0;
    }
    // The bit has to be cleared by now, or the leaving person could be picked as leader again.
    if (t.leader == chimp) choose_new_leader(group);
    set_first_member_word(t);
}

// Two walks are needed: the leader must be known before the links of members earlier in the order
// can be written. With no living member the leader stays 0 and the links are left as they were.
void choose_new_leader(int32_t group) {
    if (group < 0 || group >= TRIBE_SLOTS) return;
    Tribe& t = g_tribe_table.records[group];
    t.leader = 0;
    for_each_member(t, [&](int32_t s) {
        if (t.leader == 0 && is_living(chimp_at(s))) t.leader = static_cast<int16_t>(s);
    });
    for_each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (is_living(c)) c->tribe_link = t.leader;
    });
}

// A serial of 0 means no group was noted and never matches, even though zeroed records hold 0 as
// well.
int32_t group_serial_matches(int32_t group, int32_t serial) {
    const Tribe* t = g_tribe_table.live(group);
    return t != nullptr && serial != 0 && t->serial == serial ? 1 : 0;
}

// Every member counts towards n, including those not in play. With 10 members and n = 6 the
// seventh to tenth in slot order are marked; their bits stay until validate_groups finds them no
// longer in play.
void cap_group_size(int32_t group, int32_t n) {
    const Tribe* t = g_tribe_table.live(group);
    if (t == nullptr || t->member_count < n) return;
    int32_t seen = 0;
    for_each_member(*t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (seen++ < n || !in_play(c)) return;
        c->status = CHIMP_REMOVED;
    });
}

void set_force_groups_task(int32_t force, int32_t task) {
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        Tribe& t = g_tribe_table.records[g];
        // A group already on the task is passed over so that its task ticks keep running instead
        // of restarting with each call.
        if (t.state == TRIBE_FREE || t.force != force || t.task == task) continue;
        if (t.wave == g_siege_ai.wave) continue;
        t.task = static_cast<int16_t>(task);
        t.task_ticks = 0;
    }
}

// The leader gives the starting pace and type, and the other active members are compared with
// them. A dying member counts in the dying share alone, while one who moves and fights counts in
// both of those.
void update_group_percentages(int32_t group) {
    Tribe* t = g_tribe_table.live(group);
    if (t == nullptr) return;
    t->dying_percent = t->moving_percent = t->fighting_percent = 0;
    for (int16_t& w : t->percent_spare) w = 0;
    if (const Chimp* leader = chimp_at(t->leader)) {
        t->pace_slowest = leader->base_step_delay;
        t->common_type = leader->type;
    }
    int32_t dying = 0, moving = 0, fighting = 0;
    for_each_member(*t, [&](int32_t s) {
        const Chimp* c = chimp_at(s);
        if (c == nullptr || c->status != CHIMP_ACTIVE) return;
        if (c->dying != 0) {
            ++dying;
            return;
        }
        // Once two types have met, the common type is 0 and stays so for the rest of the walk,
        // which marks a mixed group.
        if (c->type != t->common_type) t->common_type = 0;
        // The pace is a delay between steps, so the largest value belongs to the slowest member.
        t->pace_slowest = std::max(t->pace_slowest, c->base_step_delay);
        if (c->sub_step != 8) ++moving;
        if (c->ai_status == AI_FIGHTING) ++fighting;
    });
    if (t->member_count <= 0) {
        // An empty group reads as 100 in all three shares, which also avoids dividing by zero.
        t->dying_percent = t->moving_percent = t->fighting_percent = 100;
        return;
    }
    // Shares are of all members, not just the active ones, and are rounded down: 1 of 3 gives 33.
    t->dying_percent = static_cast<int16_t>(dying * 100 / t->member_count);
    t->moving_percent = static_cast<int16_t>(moving * 100 / t->member_count);
    t->fighting_percent = static_cast<int16_t>(fighting * 100 / t->member_count);
}

int32_t group_kind_of_person_type(int32_t type) {
    switch (type) {
        case PERSON_TUNNELER: return TRIBE_KIND_TUNNELLERS;
        case PERSON_ARCHER: return TRIBE_KIND_ARCHERS;
        case PERSON_CROSSBOWMAN: return TRIBE_KIND_CROSSBOWMEN;
        case PERSON_SPEARMAN: return TRIBE_KIND_SPEARMEN;
        case PERSON_PIKEMAN: return TRIBE_KIND_PIKEMEN;
        case PERSON_MACEMAN: return TRIBE_KIND_MACEMEN;
        case PERSON_SWORDSMAN: return TRIBE_KIND_SWORDSMEN;
        case PERSON_KNIGHT: return TRIBE_KIND_KNIGHTS;
        case PERSON_LADDERMAN: return TRIBE_KIND_LADDERMEN;
        case PERSON_ENGINEER: return TRIBE_KIND_ENGINEERS;
        case PERSON_MONK: return TRIBE_KIND_MONKS;
        default: return TRIBE_KIND_NONE;
    }
}

// Returns 0 both when the person already has a valid group and when none could be made, so 0 does
// not mean that the person is without one.
int32_t ensure_chimp_group(int32_t person) {
    Chimp* c = chimp_at(person);
    if (c == nullptr || g_net_session.networked != 0) return 0;
    if (c->player >= 1 && c->player <= MAX_PLAYER_SLOTS && player_slot_used(c->player) != 0) return 0;
    const Tribe* own = g_tribe_table.live(c->tribe);
    // The slot may have been reused since the person joined, so a used group counts as the
    // person's own only if the serial agrees too.
    if (own != nullptr && own->serial == c->tribe_serial) return 0;
    const int32_t g = create_group(c->player, 0);
    if (g == 0) return 0;
    Tribe& t = g_tribe_table.records[g];
    t.group_type = static_cast<int16_t>(group_kind_of_person_type(c->type));
    t.spot = 1;
    t.force = static_cast<int16_t>(g_siege_ai.current_force);
    if (c->type == PERSON_ENGINEER && c->ai_status == 8) t.task = TRIBE_TASK_ENGINEERS_STANDING;
    if (c->type == PERSON_TUNNELER && c->ai_status == 7) t.task = TRIBE_TASK_TUNNELLERS_STANDING;
    add_group_member(person, g);
    return 1;
}

// The lord keeps one group number and serial for each of three kinds of person; other types are
// ignored. If the noted group is gone or its slot has been reused, a new one is made and noted
// before the recruit joins.
void join_standing_group(int32_t lord, int32_t type, int32_t chimp) {
    int32_t kind = 0;
    switch (type) {
        case PERSON_ENGINEER: kind = 0; break;
        case PERSON_TUNNELER: kind = 1; break;
        case PERSON_LADDERMAN: kind = 2; break;
        default: return;
    }
    LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr || chimp_at(chimp) == nullptr) return;
    StandingGroup& sg = l->standing_groups[kind];
    int32_t g = sg.group;
    const Tribe* t = g != 0 ? g_tribe_table.live(g) : nullptr;
    if (t == nullptr || t->serial != sg.serial) {
        g = create_group(lord, 0);
        if (g == 0) return;
        sg.group = static_cast<int16_t>(g);
        sg.serial = g_tribe_table.records[g].serial;
    }
    add_group_member(chimp, g);
}

int32_t group_owner(int32_t group) {
    const Tribe* t = g_tribe_table.active(group);
    return t != nullptr ? t->owner : 0;
}
void note_group_member_killed(int32_t group) {
    if (Tribe* t = g_tribe_table.live(group)) t->member_killed = 1;
}
int32_t group_stance(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    return t != nullptr ? t->stance : 0;
}
int32_t group_move_mode(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    return t != nullptr ? t->move_mode : 0;
}
int32_t group_move_facing(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    return t != nullptr ? t->grouped_facing[0] & 7 : -1;
}
// A group of one type gets -1, since common_type is 0 only for a mixed group. Herds and
// double-click moves also get -1, as does a group whose slowest pace has not been worked out yet.
int32_t group_march_delay(int32_t group) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr || t->is_herd != 0 || t->double_click_move != 0 || t->common_type != 0) return -1;
    return t->pace_slowest > 0 ? t->pace_slowest : -1;
}
int32_t group_allows_rabbits(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    return t != nullptr && t->small_game != 0 ? 1 : 0;
}
int32_t group_herd_released(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    return t == nullptr || t->herd_released != 0 ? 1 : 0;
}
// The attackers form a ring: the cursor moves on first and then the entry is written, so the
// newest is always at the cursor and the oldest is overwritten. After entry 9 comes entry 0.
void note_group_attacker(int32_t group, int32_t shooter, int32_t serial) {
    Tribe* t = g_tribe_table.live(group);
    if (t == nullptr) return;
    t->attacker_cursor = static_cast<int16_t>((t->attacker_cursor + 1) % TRIBE_ATTACKERS);
    if (t->attacker_cursor < 0) t->attacker_cursor = 0;
    t->attackers[t->attacker_cursor] = static_cast<int16_t>(shooter);
    t->attacker_serials[t->attacker_cursor] = static_cast<int16_t>(serial);
    t->hit_countdown = HIT_COUNTDOWN;
}
void note_group_shooting(int32_t group) {
    if (Tribe* t = g_tribe_table.live(group)) t->shot_countdown = SHOT_COUNTDOWN;
}
// The two outputs are written only when 1 is returned; otherwise the caller's values stay as they
// were.
int32_t group_leader_tile(int32_t group, int32_t* x, int32_t* y) {
    const Tribe* t = g_tribe_table.active(group);
    const Chimp* c = t != nullptr ? chimp_at(t->leader) : nullptr;
    if (!is_living(c)) return 0;
    *x = c->tile_x;
    *y = c->tile_y;
    return 1;
}
int32_t group_type_of(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    return t != nullptr ? t->group_type : 0;
}
int32_t group_attacked(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    return t != nullptr && (t->member_killed != 0 || t->hit_countdown > 0) ? 1 : 0;
}
// Entries past the count are set to 0 and the route starts again from its first point. With a
// count of 0 the points are not read, so null may be passed then.
void group_set_waypoints(int32_t group, const int16_t (*points)[2], int32_t count) {
    Tribe* t = g_tribe_table.live(group);
    if (t == nullptr) return;
    count = std::clamp(count, 0, TRIBE_WAYPOINTS);
    for (int32_t i = 0; i < TRIBE_WAYPOINTS; ++i) {
        t->waypoints[i][0] = i < count ? points[i][0] : 0;
        t->waypoints[i][1] = i < count ? points[i][1] : 0;
    }
    t->waypoint_count = static_cast<int16_t>(count);
    t->waypoint_index = 0;
}

void hold_herds_of_type(int32_t kind) {
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        Tribe* t = g_tribe_table.live(g);
        if (t != nullptr && t->group_type == kind) t->herd_held = 1;
    }
}

// Only groups held before are counted against n. If groups 3, 7 and 9 are held and n is 2, groups
// 3 and 7 go free and 9 keeps waiting.
void release_herds_of_type(int32_t kind, int32_t n) {
    for (int32_t g = 1; g < TRIBE_SLOTS && n > 0; ++g) {
        Tribe* t = g_tribe_table.live(g);
        if (t == nullptr || t->group_type != kind || t->herd_held == 0) continue;
        t->herd_held = 0;
        t->herd_released = 1;
        --n;
    }
}

int32_t spread_group_around_leader(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    if (t == nullptr) return 0;
    const Chimp* leader = chimp_at(t->leader);
    if (leader == nullptr || leader->status == CHIMP_FREE) return 0;
    TileSearcher& ts = g_tile_searcher;
    ts.flood_avoiding_units(leader->tile_x, leader->tile_y, -1, -1, SPREAD_FLOOD_LIMIT, FLOOD_FRESH);
    const int32_t reached = ts.search_queue_count();
    // The test comes before any member is changed, so a cramped place leaves the whole group as it
    // was. As the flood is limited to 5,000 tiles, a group of more than 300 members cannot pass.
    if (reached < t->member_count * SPREAD_TILES_PER_MEMBER + SPREAD_TILES_EXTRA) return 0;
    int32_t position = SPREAD_FIRST_POSITION;
    for (int32_t s = 1; s < TRIBE_MEMBER_WORDS * 16 && s < CHIMP_SLOTS; ++s) {
        Chimp* c = chimp_at(s);
        if (!is_member(*t, s) || !is_living(c)) continue;
        // The step is at least 1, so the positions rise strictly and no two members take the same
        // place in the flood's queue. A member whose random value is 37 moves on by 37 mod 16 + 1
        // = 6.
        position += (c->random & 15) + 1;
        if (position >= reached || position >= MAP_TILES) break;
        // The flood keeps each tile and its row.
        const int32_t y = ts.queue_y[position];
        if (y < 0 || y >= MAP_ROWS) continue;
        c->herd_point[0] = static_cast<int16_t>(tile_x(ts.search_queue_tile(position), y));
        c->herd_point[1] = static_cast<int16_t>(y);
        c->ai_status = AI_HERD;
    }
    return 1;
}

}  // namespace vk
