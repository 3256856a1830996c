// The handlers of the building, economy and map-editing commands: terrain
// brushes, placement, walls, demolition, the panel settings, recruiting,
// trading, siege engines on towers, map objects and the undo.
//
// Each packs its fields from chore_params in the issuer's order and, at the
// command's tick, reads them back and acts for NetSession::sender_slot only.
// Nothing in a payload is trusted: every field is checked against the world
// at the tick (tiles inside the map, build codes and amounts within their
// ranges, the slot, serial and owner of a building, person, wall, moat or
// pitch ditch), and a command that fails a check changes nothing and is
// counted (NetSession::reject_chore). What the issuer could have computed
// from the shared world (refund percentages, the wall pieces that can be
// paid, the repair cost) is recomputed or bounded here.
#pragma once

#include <cstdint>

namespace vk {

struct NetSession;

// The refund percent of a demolition by the pointer, and of the undo.
constexpr int32_t DEMOLISH_REFUND_PERCENT = 50;
constexpr int32_t UNDO_REFUND_PERCENT = 100;

void chore_editor_erase(NetSession& s);           // 18
void chore_brush_clear(NetSession& s);            // 19
void chore_brush_raise_lower(NetSession& s);      // 20
void chore_paint_land(NetSession& s);             // 21
void chore_brush_smooth(NetSession& s);           // 22
void chore_brush_set_height(NetSession& s);       // 23
void chore_brush_ground_kind(NetSession& s);      // 24
void chore_build_wall_line(NetSession& s);        // 25
void chore_editor_plant(NetSession& s);           // 26
void chore_brush_fill(NetSession& s);             // 27
void chore_place_building(NetSession& s);         // 28
void chore_demolish(NetSession& s);               // 29
void chore_toggle_lord_flag(NetSession& s);       // 30
void chore_recruit(NetSession& s);                // 31
void chore_set_product(NetSession& s);            // 33
void chore_set_tax(NetSession& s);                // 34
void chore_set_rations(NetSession& s);            // 35
void chore_set_drawbridge(NetSession& s);         // 37
void chore_trade(NetSession& s);                  // 38
void chore_demolish_moat(NetSession& s);          // 41
void chore_place_engine(NetSession& s);           // 42
void chore_toggle_work(NetSession& s);            // 43
void chore_spawn_animals(NetSession& s);          // 44
void chore_open_close_gate(NetSession& s);        // 45
void chore_repair_building(NetSession& s);        // 68
void chore_place_object(NetSession& s);           // 69
void chore_release_dogs(NetSession& s);           // 74
void chore_undo_object(NetSession& s);            // 75
void chore_undo_line(NetSession& s);              // 76
void chore_buy_engine_ammo(NetSession& s);        // 86
void chore_clear_lodged_missiles(NetSession& s);  // 97

}  // namespace vk
