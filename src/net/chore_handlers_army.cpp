#include "net/chore_handlers_army.h"

#include "buildings/structures.h"
#include "military/group_orders.h"
#include "military/sync_selection.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/chore_fields.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "world/pitch_ditches.h"
#include "world/world_map.h"

#include <cstring>

namespace vk {

namespace {

// The sender's active group, else nullptr.
Tribe* own_group(const NetSession& s, int32_t group) {
    Tribe* t = g_tribe_table.active(group);
    return t != nullptr && t->owner == s.sender_slot ? t : nullptr;
}

// The sender's person in play (not dying), else nullptr.
Chimp* own_person(const NetSession& s, int32_t person) {
    if (person < 1 || person >= CHIMP_SLOTS) return nullptr;
    Chimp* c = chimp_at(person);
    if (c == nullptr || c->status != CHIMP_ACTIVE || c->dying != 0 || c->player != s.sender_slot) return nullptr;
    return c;
}

bool in_map(int32_t x, int32_t y) { return tile_at(x, y) >= 0; }

// The target of an order kind within its table, and of the sender where
// the kind acts on his own building or engine.
bool order_target_valid(const NetSession& s, int32_t kind, int32_t target, int32_t serial) {
    switch (kind) {
        case GROUP_ORDER_STOP:
        case GROUP_ORDER_STOP_AND_FORGET:
        case GROUP_ORDER_DISBAND:
        case 26: return true;
        case GROUP_ORDER_ATTACK_PERSON:
        case GROUP_ORDER_COUNTER_ATTACK:
        case GROUP_ORDER_SHOOTERS_COUNTER_ATTACK: return target >= 1 && target < CHIMP_SLOTS;
        case GROUP_ORDER_CREW_ENGINE:
        case GROUP_ORDER_CREW_LEAVES: {
            const Chimp* c = chimp_at(target);
            return target >= 1 && target < CHIMP_SLOTS && c != nullptr && c->player == s.sender_slot;
        }
        case GROUP_ORDER_FIRE_AT_PLACE:
        case GROUP_ORDER_DIG_MOAT:
        case GROUP_ORDER_FILL_MOAT:
        case 20:
        case 22: return in_map(target, serial);
        case GROUP_ORDER_ATTACK_BUILDING:
        case 36:
        case 38: return target >= 1 && target < STRUCTURE_SLOTS;
        case GROUP_ORDER_ENTER_BUILDING:
        case GROUP_ORDER_DIG_TUNNEL: {
            const Structure* b = target >= 1 && target < STRUCTURE_SLOTS ? structure_at(target) : nullptr;
            return b != nullptr && b->owner == s.sender_slot;
        }
        case 23:
        case 24:
        case 35:
        case 37: return target >= 0 && target < MAP_TILES;
        case 34: return target >= 1 && target < PITCH_DITCH_SLOTS;
        default: return false;
    }
}

}  // namespace

void chore_trim_selection(NetSession& s) {
    Fields f(s);
    const int32_t mode = f.i16(), value = f.u16();
    if (!f.executing()) return;
    if (mode == TRIM_CLEAR) return trim_sync_selection(s.sender_slot, mode, 0);
    if (mode == TRIM_DROP_TYPE || mode == TRIM_KEEP_TYPE) {
        if (value < 0 || value >= CHIMP_TYPES) return s.reject_chore();
        return trim_sync_selection(s.sender_slot, mode, value);
    }
    const Chimp* c = mode >= 1 && mode < CHIMP_SLOTS ? chimp_at(mode) : nullptr;
    if (c == nullptr || c->status == CHIMP_FREE || c->player != s.sender_slot) return s.reject_chore();
    trim_sync_selection(s.sender_slot, mode, 0);
}

void chore_send_selection(NetSession& s) {
    Fields f(s);
    uint8_t bits[SELECTION_BITS_BYTES] = {};
    f.bytes(g_chimp_manager.selection_bits, bits, SELECTION_BITS_BYTES);
    const int32_t slot = f.u16();
    if (!f.executing()) return;
    // The slot of the sender's own series, free or already his.
    if (!group_slot_of_player(slot, s.sender_slot, s.networked != 0)) return s.reject_chore();
    const Tribe& t = g_tribe_table.records[slot];
    if (t.state != TRIBE_FREE && t.owner != s.sender_slot) return s.reject_chore();
    apply_sync_selection(s.sender_slot, slot, bits);
}

void chore_move_order(NetSession& s) {
    Fields f(s);
    const int32_t group = f.u16(), x = f.u16(), y = f.u16(), mode = f.i8(), flags = f.i8();
    if (!f.executing()) return;
    if (own_group(s, group) == nullptr || !in_map(x, y)) return s.reject_chore();
    do_move_order(group, x, y, mode, flags & 0xff);
}

void chore_group_order(NetSession& s) {
    Fields f(s);
    const int32_t group = f.u16(), kind = f.u8(), target = f.u32(), serial = f.u32(), flag = f.u32();
    if (!f.executing()) return;
    if (own_group(s, group) == nullptr || !order_target_valid(s, kind, target, serial)) return s.reject_chore();
    do_group_order(group, kind, target, serial, flag);
}

void chore_group_stance(NetSession& s) {
    Fields f(s);
    const int32_t group = f.i16(), stance = f.i8();
    if (!f.executing()) return;
    if (own_group(s, group) == nullptr || stance < 0 || stance > 2) return s.reject_chore();
    set_group_stance(group, stance);
}

void chore_group_waypoint(NetSession& s) {
    Fields f(s);
    const int32_t group = f.i16(), x = f.i16(), y = f.i16(), n = f.i8();
    if (!f.executing()) return;
    if (own_group(s, group) == nullptr || !in_map(x, y) || n < 0 || n >= TRIBE_WAYPOINTS) return s.reject_chore();
    set_group_waypoint(group, x, y, n);
}

void chore_group_add_person(NetSession& s) {
    Fields f(s);
    const int32_t person = f.i16(), group = f.i16();
    if (!f.executing()) return;
    if (own_person(s, person) == nullptr || own_group(s, group) == nullptr) return s.reject_chore();
    add_chimp_to_group_sync(s.sender_slot, person, group);
}

void chore_select_group(NetSession& s) {
    Fields f(s);
    const int32_t group = f.i16();
    if (!f.executing()) return;
    if (own_group(s, group) == nullptr) return s.reject_chore();
    mark_group_members_selected(s.sender_slot, group);
}

void chore_deselect_person(NetSession& s) {
    Fields f(s);
    const int32_t person = f.i16();
    if (!f.executing()) return;
    const Chimp* c = person >= 1 && person < CHIMP_SLOTS ? chimp_at(person) : nullptr;
    if (c == nullptr || c->status == CHIMP_FREE || c->player != s.sender_slot) return s.reject_chore();
    trim_sync_selection(c->player, person, 0);
}

}  // namespace vk
