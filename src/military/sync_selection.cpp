/*
 * Turns the persons a player has picked into one group and carries his orders to it. The issuing
 * half queues commands through `queue`; the receiving half changes the persons'
 * `sync_selection_player` tags, the per-player counts and the group table. A selection is a set of
 * person bits plus a reserved slot, which the issuer remembers in `last_selection_group`. When it
 * is applied, the old groups' stance or orders go into record 0, the persons move to the new
 * group, and the orders are copied back from record 0, so these steps have to keep their order.
 */
#include "military/sync_selection.h"

#include "military/group_orders.h"
#include "military/order_acks.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/chore_types.h"
#include "net/game_notices.h"
#include "net/net_session.h"
#include "people/chimps.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <cstring>

namespace vk {

namespace {

// Pairs `ungroup_player_chimps` collects at most.
constexpr int32_t UNGROUP_LIMIT = 500;

ChimpManager& people() { return g_chimp_manager; }
bool active_alive(const Chimp& c) { return c.status == CHIMP_ACTIVE && c.dying == 0; }
// Bit n sits in byte n / 8 at place n % 8: person 13 is bit 5 of byte 1. There is no range check,
// so callers pass only numbers the bit array covers.
bool bit_set(const uint8_t* bits, int32_t n) { return (bits[n / 8] & (1u << (n % 8))) != 0; }

int32_t queue(int32_t type, std::initializer_list<int32_t> params) {
    NetSession& s = g_net_session;
    // Clears the parameters first, so a command with fewer of them carries 0 in the rest and not
    // values left by the previous command.
    std::fill(std::begin(s.ring.chore_params), std::end(s.ring.chore_params), 0);
    int32_t i = 0;
    for (const int32_t p : params) s.ring.chore_params[i++] = p;
    return s.queue_chore(type);
}

// Fills the selection bits with the local player's selected persons (only
// those outside his synchronised selection with `new_only`) and sends them
// with a reserved slot.
int32_t send_selection(bool new_only) {
    ChimpManager& m = people();
    const int32_t lord = g_net_session.local_slot;
    // The bits are shared with earlier selections; without this, persons picked before would be
    // sent again.
    std::memset(m.selection_bits, 0, sizeof m.selection_bits);
    int32_t n = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = m.slots[s];
        if (c.selected == 0 || !active_alive(c) || c.player != lord) continue;
        if (new_only && c.sync_selection_player == lord) continue;
        mark_chimp_selected(s);
        ++n;
    }
    // Leaves before a slot is reserved, so an empty selection keeps the latest group as the one
    // that later orders name.
    if (n == 0) return 0;
    const int32_t slot = reserve_group_slot(lord);
    // Noted at sending and not when the command runs, so the next orders can already name the new
    // group.
    g_tribe_table.last_selection_group = slot;
    queue(CHORE_SEND_SELECTION, {slot});
    return n;
}

// The member pace and health values of a group formed from a selection.
void measure_group(int32_t player, Tribe& t) {
    t.grouped_count = t.member_count;
    // An empty group gets a grouped count of 0 and keeps its other values.
    if (t.member_count <= 0) return;
    const Chimp* leader = chimp_at(t.leader);
    if (leader != nullptr) {
        for (int16_t& f : t.grouped_facing) f = leader->facing;
        t.grouped_move = leader->fight_facing;
    }
    // Only members that also carry the player's tag are measured. The low bound starts at the
    // largest int16_t, so the first person measured always replaces it.
    int32_t lo = 32767, hi = 0, health = 0, n = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = people().slots[s];
        if (!member_bit(t.members, s) || c.sync_selection_player != player) continue;
        lo = std::min<int32_t>(lo, c.base_step_delay);
        hi = std::max<int32_t>(hi, c.base_step_delay);
        health += c.health_percent;
        ++n;
    }
    // Without a measured person the average would divide by zero and the starting bounds would be
    // stored as paces.
    if (n == 0) return;
    t.pace_min = t.pace_slowest = static_cast<int16_t>(lo);
    t.pace_max = static_cast<int16_t>(hi);
    // Whole-number division drops the remainder: health values 100, 90 and 75 add up to 265 and
    // give 88.
    t.average_health = static_cast<int16_t>(health / n);
    t.formed_138[0] = t.formed_138[1] = 0;
    t.started = 0;
    t.formed_140 = t.formed_144 = 0;
}

}  // namespace

// --- Issuing side ---

int32_t send_local_selection() { return send_selection(false); }
int32_t send_selection_additions() { return send_selection(true); }
// Names the group of the latest selection sent, so a selection has to go out before it.
void send_add_to_group(int32_t person) { queue(CHORE_GROUP_ADD_PERSON, {person, g_tribe_table.last_selection_group}); }
void send_clear_sync_selection() { queue(CHORE_TRIM_SELECTION, {TRIM_CLEAR, 0}); }
void send_drop_type_from_selection(int32_t type) { queue(CHORE_TRIM_SELECTION, {TRIM_DROP_TYPE, type}); }
void send_keep_type_in_selection(int32_t type) { queue(CHORE_TRIM_SELECTION, {TRIM_KEEP_TYPE, type}); }
void send_deselect_person(int32_t person) { queue(CHORE_DESELECT_PERSON, {person}); }
void send_select_group(int32_t group) { queue(CHORE_SELECT_GROUP, {group}); }
void send_move_order(int32_t group, TilePlace to, int32_t mode, int32_t flags) {
    // The spoken reply comes only when the queue call returned something other than 0.
    if (queue(CHORE_MOVE_ORDER, {group, to.x, to.y, mode, flags}) != 0) speak_move_reply(group, to.x, to.y, flags);
}
void send_waypoint_order(int32_t group, TilePlace at, int32_t n) {
    // A number outside the waypoint table is moved to its nearest end, so 12 travels as 9;
    // `set_group_waypoint` ignores such a number instead.
    queue(CHORE_GROUP_WAYPOINT, {group, at.x, at.y, std::clamp(n, 0, TRIBE_WAYPOINTS - 1)});
}
void send_group_order(int32_t group, const GroupOrder& order) {
    queue(CHORE_GROUP_ORDER, {group, order.kind(), order.wire_target(), order.wire_serial(), order.wire_flag()});
}
void send_group_stance(int32_t group, int32_t stance) { queue(CHORE_GROUP_STANCE, {group, stance}); }
int32_t local_selection_group() { return g_tribe_table.last_selection_group; }

void mark_chimp_selected(int32_t person) {
    // Person 0 stands for nobody, and numbers past the member bits would write outside the array.
    if (person <= 0 || person >= TRIBE_MEMBER_BITS) return;
    people().selection_bits[person / 8] =
        static_cast<uint8_t>(people().selection_bits[person / 8] | (1u << (person % 8)));
}
int32_t is_chimp_selected(int32_t person) {
    if (person <= 0 || person >= TRIBE_MEMBER_BITS) return 0;
    return bit_set(people().selection_bits, person) ? 1 : 0;
}

// --- Receiving side ---

void apply_sync_selection(int32_t player, int32_t slot, const uint8_t* bits) {
    ChimpManager& m = people();
    // The player number indexes the selection counts and the slot the group table, so both are
    // checked before anything changes.
    if (player < 1 || player > MAX_PLAYER_SLOTS || slot < 0 || slot >= TRIBE_SLOTS) return;
    // 1. The new selection replaces the old one.
    m.sync_selection_count[player] = 0;
    // One pass drops the old tag and then sets the new one, so a person left out of the new bits
    // ends untagged. Bits of dead persons or of another owner's are ignored, and the count matches
    // the tags set here.
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        Chimp& c = m.slots[s];
        if (c.sync_selection_player == player) c.sync_selection_player = 0;
        if (!active_alive(c) || c.player != player || !bit_set(bits, s)) continue;
        c.sync_selection_player = static_cast<int16_t>(player);
        ++m.sync_selection_count[player];
    }
    // 2.-5. One new group that keeps the common stance (and the whole order
    // of a single group regrouped).
    common_selection_stance(player);
    // The stance was read first because it comes from the groups the persons are still in. The
    // slot is then made a group before members join it, and the orders come last because
    // `copy_order_to_group` does nothing for a group that is not active.
    ungroup_player_chimps(player);
    create_group_at(player, 0, slot);
    group_from_tagged_chimps(player, slot);
    copy_order_to_group(player, slot);
    if (player == g_net_session.local_slot) {
        // Heard on this machine only.
        speak_selection_reply(slot);
        post_game_notice(NOTICE_REDRAW_PANEL);
    }
}

void add_chimp_to_group_sync(int32_t player, int32_t person, int32_t group) {
    Chimp* c = chimp_at(person);
    if (c == nullptr || player < 1 || player > MAX_PLAYER_SLOTS) return;
    // Leaves the old group before joining the new one, so the person is not a member of two
    // groups.
    if (c->tribe != 0) remove_group_member(person, c->tribe);
    // A person already tagged for this player is not counted twice.
    if (c->sync_selection_player != player) {
        c->sync_selection_player = static_cast<int16_t>(player);
        ++people().sync_selection_count[player];
    }
    add_chimp_to_tagged_group(player, person, group);
    // The local selection flag follows only on the machine of the player who gave the command; the
    // check for 0 keeps its count from rising twice for one person.
    if (player == g_net_session.local_slot && c->selected == 0) {
        c->selected = 1;
        ++people().selected_count;
    }
    const Tribe* t = g_tribe_table.live(group);
    if (player == g_net_session.local_slot && t != nullptr && t->owner == player) speak_selection_reply(group);
}

// Adds the members to what the player already has selected; earlier tags are not cleared here.
void mark_group_members_selected(int32_t player, int32_t group) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr || player < 1 || player > MAX_PLAYER_SLOTS) return;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        if (!member_bit(t->members, s)) continue;
        people().slots[s].sync_selection_player = static_cast<int16_t>(player);
        ++people().sync_selection_count[player];
    }
}

// The special modes are 0 and below, so a positive mode can be a person's number without clashing
// with them.
void trim_sync_selection(int32_t player, int32_t mode, int32_t value) {
    ChimpManager& m = people();
    if (player < 0 || player > MAX_PLAYER_SLOTS) return;
    if (mode == TRIM_CLEAR) {
        // Only the tags and the count go; the persons stay members of their group.
        m.sync_selection_count[player] = 0;
        for (Chimp& c : m.slots)
            if (c.player == player) c.sync_selection_player = 0;
        return;
    }
    if (mode == TRIM_DROP_TYPE || mode == TRIM_KEEP_TYPE) {
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
            Chimp& c = m.slots[s];
            if (c.player != player || c.sync_selection_player != player) continue;
            // Skips the persons that stay. With value 5, dropping passes type 5 on to removal and
            // skips type 7; keeping skips type 5 and removes type 7.
            if ((c.type == value) != (mode == TRIM_DROP_TYPE)) continue;
            // Leaves the group too, or orders to the group would still reach a person who is no
            // longer selected.
            if (c.tribe != 0) remove_group_member(s, c.tribe);
            c.sync_selection_player = 0;
            --m.sync_selection_count[player];
        }
        return;
    }
    Chimp* c = chimp_at(mode);
    if (c == nullptr) return;
    if (c->tribe != 0) remove_group_member(mode, c->tribe);
    // The count to lower belongs to the player whose tag the person carries, which is read before
    // the tag is cleared.
    const int32_t held = c->sync_selection_player;
    if (held >= 1 && held <= MAX_PLAYER_SLOTS) {
        c->sync_selection_player = 0;
        m.sync_selection_count[held] = std::max(0, m.sync_selection_count[held] - 1);
    }
}

void clear_all_sync_selections() {
    ChimpManager& m = people();
    std::fill(std::begin(m.sync_selection_count), std::end(m.sync_selection_count), 0);
    for (Chimp& c : m.slots) c.sync_selection_player = 0;
}

void do_move_order(int32_t group, int32_t x, int32_t y, int32_t mode, int32_t flags) {
    Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return;
    // The double-click bit is kept on the group and taken out of the flags passed on: 0x83 stores
    // 1 and passes 0x03.
    t->double_click_move = (flags & MOVE_DOUBLE_CLICK) != 0 ? 1 : 0;
    order_group_move(group, x, y, mode, 1, flags & ~MOVE_DOUBLE_CLICK);
}

void set_group_waypoint(int32_t group, int32_t x, int32_t y, int32_t n) {
    Tribe* t = g_tribe_table.active(group);
    if (t == nullptr || n < 0 || n >= TRIBE_WAYPOINTS) return;
    t->waypoints[n][0] = static_cast<int16_t>(x);
    t->waypoints[n][1] = static_cast<int16_t>(y);
    // The route ends at the point just set: setting point 2 makes the count 3, and any later
    // points no longer belong to it. A route is therefore sent in order from point 0.
    t->waypoint_count = static_cast<int16_t>(n + 1);
}

void set_group_stance(int32_t group, int32_t stance) {
    // Stance indexes the three vote counters and a saved record must hold 0..2, so other values
    // are clamped.
    if (Tribe* t = g_tribe_table.active(group)) t->stance = static_cast<int16_t>(std::clamp(stance, 0, 2));
}

// Collects the person and group pairs first and removes afterwards, so the changes made by a
// removal cannot affect who is collected. The scan stops when the pair array is full.
void ungroup_player_chimps(int32_t player) {
    ChimpManager& m = people();
    int32_t pairs[UNGROUP_LIMIT][2];
    int32_t n = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS && n < UNGROUP_LIMIT; ++s) {
        const Chimp& c = m.slots[s];
        if (c.sync_selection_player != player || !active_alive(c) || c.tribe == 0) continue;
        pairs[n][0] = s;
        pairs[n][1] = c.tribe;
        ++n;
    }
    for (int32_t i = 0; i < n; ++i) remove_group_member(pairs[i][0], pairs[i][1]);
}

void group_from_tagged_chimps(int32_t player, int32_t group) {
    ChimpManager& m = people();
    // Checks the slot's range but not its state; the caller has to create the group first.
    if (group < 0 || group >= TRIBE_SLOTS) return;
    Tribe& t = g_tribe_table.records[group];
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = m.slots[s];
        if (c.sync_selection_player == player && active_alive(c)) add_group_member(s, group);
    }
    // Slot 0 is the scratch record: its members join no live group.
    if (group == 0) return;
    measure_group(player, t);
}

// The person must already carry the player's tag, as `add_chimp_to_group_sync` sees to, because
// measuring skips untagged members. The whole group is measured again after each addition.
void add_chimp_to_tagged_group(int32_t player, int32_t person, int32_t group) {
    Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return;
    add_group_member(person, group);
    measure_group(player, *t);
}

void common_selection_stance(int32_t player) {
    ChimpManager& m = people();
    TribeTable& tt = g_tribe_table;
    // Reset first, or a flag left from an earlier selection would make `copy_order_to_group` copy
    // orders that do not belong to this one.
    tt.single_group_regrouped = 0;
    int32_t votes[3] = {}, only_group = -1;
    bool one_group = true, any = false;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = m.slots[s];
        if (c.sync_selection_player != player || !active_alive(c)) continue;
        // Persons without a group have no vote, and they do not stop the others from counting as a
        // single group.
        const Tribe* t = tt.live(c.tribe);
        if (t == nullptr) continue;
        any = true;
        // Votes count persons, not groups: three persons at stance 0 outvote two at stance 2.
        ++votes[std::clamp<int32_t>(t->stance, 0, 2)];
        if (only_group == -1) only_group = c.tribe;
        else if (only_group != c.tribe) one_group = false;
    }
    Tribe& scratch = tt.records[0];
    if (any && one_group) {
        // Copies the whole record, stance included, while the old group still exists.
        scratch = tt.records[only_group];
        tt.single_group_regrouped = 1;
        return;
    }
    // Ties go to the higher stance: votes of 4, 4 and 1 give stance 1, and 3, 3 and 3 give 2. With
    // no votes the stance is 0.
    scratch.stance = votes[2] >= votes[1] && votes[2] >= votes[0] && votes[2] > 0 ? 2
                     : votes[1] >= votes[0] && votes[1] > 0                       ? 1
                                                                                  : 0;
}

void copy_order_to_group(int32_t, int32_t group) {
    TribeTable& tt = g_tribe_table;
    Tribe* t = tt.active(group);
    if (t == nullptr) return;
    const Tribe& from = tt.records[0];
    t->stance = from.stance;
    // Persons from several groups share only a stance; a target or route is carried over only from
    // a single group.
    if (tt.single_group_regrouped == 0) return;
    t->person_target = from.person_target;
    t->person_target_serial = from.person_target_serial;
    t->person_target_tile = from.person_target_tile;
    t->person_target_last_tile = from.person_target_last_tile;
    t->person_target_delay = from.person_target_delay;
    std::memcpy(t->waypoints, from.waypoints, sizeof t->waypoints);
    // Index, count and move mode go along with the points, so the new group keeps its place in the
    // route.
    t->waypoint_index = from.waypoint_index;
    t->waypoint_count = from.waypoint_count;
    t->move_mode = from.move_mode;
}

}  // namespace vk
