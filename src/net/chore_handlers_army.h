// The handlers of the army and selection commands: the synchronised
// selections, the group orders, stances, waypoints and the persons added
// to or taken from a selection.
//
// Each packs its fields from chore_params in the issuer's order and, at the
// command's tick, reads them back and acts for NetSession::sender_slot
// only. A command names groups or persons; every machine checks that they
// are the sender's own (the group's owner and its slot range, the person's
// lord, in play) and that every value is in its range, and refuses the
// rest, counting it (NetSession::reject_chore). A peer can never select,
// order or disband another lord's troops; his engineers may be sent to
// crew an engine of a lord not allied with him that takes a crew from
// whoever comes (the engine itself decides whose crew it takes). A group
// order's target is checked in the form its kind gives it
// (military/order_targets.h), the table the issuer and the group read too.
// Slot 0 of a selection is what a full group table leaves the issuer: the
// selection is taken into the scratch record, and orders naming group 0
// are ignored without counting.
#pragma once

namespace vk {

struct NetSession;

void chore_trim_selection(NetSession& s);    // 15
void chore_send_selection(NetSession& s);    // 16
void chore_move_order(NetSession& s);        // 17
void chore_group_order(NetSession& s);       // 36
void chore_group_stance(NetSession& s);      // 70
void chore_group_waypoint(NetSession& s);    // 71
void chore_group_add_person(NetSession& s);  // 72
void chore_select_group(NetSession& s);      // 73
void chore_deselect_person(NetSession& s);   // 78

}  // namespace vk
