#include "net/chore_handlers_army.h"

#include "buildings/structures.h"
#include "buildings/lords.h"
#include "military/group_orders.h"
#include "military/order_targets.h"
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

// An engine the sender's engineers may be sent to crew: his own engine of
// any kind, or one of a lord not allied with him that takes a crew from
// whoever comes (as the pointer offers it: catapults, trebuchets, siege
// towers, rams and portable shields).
bool engine_to_crew(const NetSession& s, const Chimp& c) {
    if (c.status != CHIMP_ACTIVE || c.dying != 0 || !chimp_is_engine_type(c.type)) return false;
    if (c.player == s.sender_slot) return true;
    const bool takes_any_crew = c.type == PERSON_CATAPULT || c.type == PERSON_TREBUCHET ||
                                c.type == PERSON_SIEGE_TOWER || c.type == PERSON_BATTERING_RAM ||
                                c.type == PERSON_PORTABLE_SHIELD;
    return takes_any_crew && !lords_allied(c.player, s.sender_slot);
}

// The target of an order in its kind's form (the one table the issuer and
// the group read too), and of the sender where the kind acts on his own
// building or engine. What may have changed between the click and the tick
// (a wall come down, a crew complete) is the group's to judge.
bool order_target_valid(const NetSession& s, const GroupOrder& o) {
    const int32_t kind = o.kind();
    switch (o.form()) {
        case TargetForm::NONE: return true;
        case TargetForm::PERSON: {
            const PersonRef p = o.person();
            const Chimp* c = p.slot >= 1 && p.slot < CHIMP_SLOTS ? chimp_at(p.slot) : nullptr;
            if (c == nullptr) return false;
            if (kind == GROUP_ORDER_CREW_ENGINE) return engine_to_crew(s, *c);
            if (kind == GROUP_ORDER_CREW_LEAVES) return chimp_is_engine_type(c->type) && c->player == s.sender_slot;
            return true;
        }
        case TargetForm::PLACE: {
            const TilePlace at = o.place();
            return in_map(at.x, at.y);
        }
        case TargetForm::BUILDING: {
            const BuildingRef b = o.building();
            if (b.slot < 1 || b.slot >= STRUCTURE_SLOTS) return false;
            if (kind != GROUP_ORDER_ENTER_BUILDING && kind != GROUP_ORDER_DIG_TUNNEL) return true;
            const Structure* own = structure_at(b.slot);
            return own != nullptr && own->owner == s.sender_slot;
        }
        case TargetForm::TILE: {
            TilePlace at;
            return place_of(o.tile(), at);
        }
        case TargetForm::DITCH: {
            const DitchRef d = o.ditch();
            return d.entry >= 1 && d.entry < PITCH_DITCH_SLOTS;
        }
        case TargetForm::UNKNOWN: return false;
    }
    return false;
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
    // Slot 0 is what a full table leaves the issuer: the selection is taken
    // and the scratch record 0 is written, on every machine alike.
    if (slot != 0) {
        // The slot of the sender's own series, free or already his.
        if (!group_slot_of_player(slot, s.sender_slot, s.networked != 0)) return s.reject_chore();
        const Tribe& t = g_tribe_table.records[slot];
        if (t.state != TRIBE_FREE && t.owner != s.sender_slot) return s.reject_chore();
    }
    apply_sync_selection(s.sender_slot, slot, bits);
}

void chore_move_order(NetSession& s) {
    Fields f(s);
    const int32_t group = f.u16(), x = f.u16(), y = f.u16(), mode = f.i8(), flags = f.i8();
    if (!f.executing()) return;
    // The scratch group of a full table takes no order, and is no fault.
    if (group == 0) return;
    if (own_group(s, group) == nullptr || !in_map(x, y)) return s.reject_chore();
    do_move_order(group, x, y, mode, flags & 0xff);
}

void chore_group_order(NetSession& s) {
    Fields f(s);
    const int32_t group = f.u16(), kind = f.u8(), target = f.u32(), serial = f.u32(), flag = f.u32();
    if (!f.executing()) return;
    if (group == 0) return;
    const GroupOrder order = GroupOrder::from_wire(kind, target, serial, flag);
    if (own_group(s, group) == nullptr || !order_target_valid(s, order)) return s.reject_chore();
    order_group_action(group, order);
}

void chore_group_stance(NetSession& s) {
    Fields f(s);
    const int32_t group = f.i16(), stance = f.i8();
    if (!f.executing()) return;
    if (group == 0) return;
    if (own_group(s, group) == nullptr || stance < 0 || stance > 2) return s.reject_chore();
    set_group_stance(group, stance);
}

void chore_group_waypoint(NetSession& s) {
    Fields f(s);
    const int32_t group = f.i16(), x = f.i16(), y = f.i16(), n = f.i8();
    if (!f.executing()) return;
    if (group == 0) return;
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
