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
// order or disband another lord's troops.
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
