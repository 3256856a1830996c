// The type handlers whose behaviours are not built yet: each does nothing
// until its family's work replaces it here with the real behaviour.
#include "buildings/building_handlers.h"

namespace vk {

// Raw-material sites: the woodcutter's hut, oxen base, iron mine, pitch digger, hunter's hut and quarry.
void tick_woodcutters_hut() {}
void tick_oxen_base() {}
void tick_iron_mine() {}
void tick_pitch_digger() {}
void tick_hunters_hut() {}
void tick_quarry() {}

// Food chain: granary, inn, well, farms and mill.
void tick_granary() {}
void tick_inn() {}
void tick_well() {}
void tick_wheatfarm() {}
void tick_hopsfarm() {}
void tick_cattlefarm() {}
void tick_mill() {}

// Stores, grounds, houses and services.
void tick_house() {}
void tick_barracks_wood() {}
void tick_barracks_stone() {}
void tick_goods_yard() {}
void tick_armoury() {}
void tick_healer() {}
void tick_tunnellers_guild() {}
void tick_tradepost() {}
void tick_oil_smelter() {}
void tick_stables() {}
void tick_tunnel_entrance() {}
void tick_campground() {}
void tick_paradeground_miss() {}
void tick_paradeground_lgt() {}
void tick_paradeground_hvy() {}
void tick_person_linked_structure() {}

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
