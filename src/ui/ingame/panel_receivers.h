// The receiving side of the control panel's commands: what each command
// does at its tick on every machine, for the acting lord. The command
// handlers check the payload first; these functions check again what they
// rely on (the lord, the building's owner and serial, every value's range)
// and change nothing when a check fails. Each returns 1 when the command
// took effect, 0 when it was refused.
#pragma once

#include <cstdint>

namespace vk {

int32_t set_lord_tax_level(int32_t lord, int32_t level);     // 0..9
int32_t set_lord_ration_level(int32_t lord, int32_t level);  // 0..4
// The workshop's chosen product: one of the workshop's own two goods.
int32_t apply_building_choice(int32_t lord, int32_t structure, int32_t product, int32_t serial);
// A troop from the barracks, or a tunneller, ladderman or engineer from the
// lord's guild.
int32_t apply_recruit(int32_t lord, int32_t type);
// Ten stone buy twenty shots for one of the lord's siege engines.
int32_t apply_buy_engine_ammunition(int32_t lord, int32_t chimp);
// The drawbridge's setting: 10 lowers it, 11 raises it.
int32_t apply_drawbridge_setting(int32_t lord, int32_t structure, int32_t setting, int32_t serial);
// The gatehouse's command: 10 open, 11 closed.
int32_t apply_gate_open_close(int32_t lord, int32_t structure, int32_t state, int32_t serial);
// One purchase of 5 units (sell 0) or one sale of a lot (sell 1).
int32_t apply_market_trade(int32_t lord, int32_t sell, int32_t good);
// Flips the lord's work switch of a building type and resets its buildings.
int32_t apply_toggle_building_type(int32_t lord, int32_t type);
// Opens the lord's dog cage: the cage goes and four dogs owned by no lord run out.
int32_t apply_release_dogs(int32_t lord, int32_t structure, int32_t serial);
// Mends the lord's building to full hit points for the wood and stone it costs now.
int32_t apply_repair_building(int32_t lord, int32_t structure, int32_t wood, int32_t stone, int32_t serial);
// No control sends this command; it changes nothing.
int32_t apply_toggle_lord_flag(int32_t lord);

}  // namespace vk
