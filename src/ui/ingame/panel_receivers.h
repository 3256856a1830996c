// The receiving side of the control panel's commands: what each command
// does at its tick on every machine, for the acting lord. The command
// handlers have checked every value (ranges, the building's owner and
// serial, the person's owner) before they call these.
#pragma once

#include <cstdint>

namespace vk {

void set_lord_tax_level(int32_t lord, int32_t level);
void set_lord_ration_level(int32_t lord, int32_t level);
// The workshop's chosen product.
void apply_building_choice(int32_t lord, int32_t structure, int32_t product, int32_t serial);
// A troop from the barracks, or a tunneller, ladderman or engineer from the
// lord's guild.
void apply_recruit(int32_t lord, int32_t type);
// Ten stone buy twenty shots for a siege engine.
void apply_buy_engine_ammunition(int32_t lord, int32_t chimp);

// These arrive with the panel buttons; until then they change nothing.
void apply_toggle_lord_flag(int32_t lord);
void apply_drawbridge_setting(int32_t lord, int32_t structure, int32_t setting, int32_t serial);
void apply_gate_open_close(int32_t lord, int32_t structure, int32_t state, int32_t serial);
void apply_market_trade(int32_t lord, int32_t sell, int32_t good);
void apply_toggle_building_type(int32_t lord, int32_t type);
void apply_release_dogs(int32_t lord, int32_t structure, int32_t serial);
void apply_repair_building(int32_t lord, int32_t structure, int32_t wood, int32_t stone, int32_t serial);

}  // namespace vk
