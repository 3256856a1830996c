// The type handlers whose behaviours are not built yet: each does nothing
// until its family's work replaces it here with the real behaviour.
#include "buildings/building_handlers.h"

namespace vk {

// Keeps, gates, drawbridges and towers.
void tick_keep1() {}
void tick_keep2() {}
void tick_keep3() {}
void tick_keep4() {}
void tick_keep5() {}
void tick_gate_main() {}
void tick_gate_inner() {}
void tick_gate_wood() {}
void tick_drawbridge() {}
void tick_keepdoor_left() {}
void tick_keepdoor_right() {}
void tick_keepdoor() {}
void tick_tower1() {}
void tick_tower2() {}
void tick_tower3() {}
void tick_tower4() {}
void tick_tower5() {}

// Siege-engine sites.
void tick_catapult() {}
void tick_trebuchet() {}
void tick_siege_tower() {}
void tick_battering_ram() {}
void tick_portable_shield() {}

// Punishments, amenities and the killing pit.
void tick_gallows() {}
void tick_stocks() {}
void tick_maypole() {}
void tick_killing_pit() {}
void tick_burning_stake() {}
void tick_gibbet() {}
void tick_dungeon() {}
void tick_rack_stretching() {}
void tick_chopping_block() {}
void tick_dunking_stool() {}
void tick_dog_cage() {}
void tick_shrine() {}
void tick_dancing_bear() {}

}  // namespace vk
