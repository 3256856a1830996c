// The per-type building behaviours: one handler per building type, run by the
// structure pass once per tick for every live building after the shared
// production clock and the worker recount. A handler takes no arguments and
// finds its building through `StructureTable.current_slot`.
//
// A building and its workers meet through the building's per-tick worker
// entries (a worker at work writes its index into the entry of its worker
// slot every tick; the structure pass clears them after the building's own
// turn, so a handler sees the previous tick's), `set_structure_work_state`
// and the stock operations.
#pragma once

#include "buildings/structure_types.h"

#include <array>
#include <cstdint>

namespace vk {

struct Structure;
using StructureHandler = void (*)();

// The empty handler: the building does nothing on its own.
void structure_handler_none();

// By type 0..109.
extern const std::array<StructureHandler, BUILDING_TYPE_COUNT> STRUCTURE_TYPE_HANDLERS;

// The building whose handler runs (the table's current slot), or nullptr.
Structure* current_structure();

// The owner's flag: in a networked game the parts are shown and the flag
// runs frames 1..32, each for 2 ticks; otherwise its frame is 0.
void animate_owner_flag(Structure& s);

// --- The shared handlers ---
void tick_idle_building();     // production switch off
void tick_idle_decoration();   // production switch off, no parts
void tick_shared_animation();  // production switch off, then the owner's flag

// --- The production workshops (types 12-18), workshops.cpp ---
void tick_fletchers_workshop();
void tick_blacksmiths_workshop();
void tick_poleturners_workshop();
void tick_armourers_workshop();
void tick_tanners_workshop();
void tick_bakers_workshop();
void tick_brewers_workshop();

// --- Raw-material sites ---
void tick_woodcutters_hut();
void tick_oxen_base();
void tick_iron_mine();
void tick_pitch_digger();
void tick_hunters_hut();
void tick_quarry();

// --- Food chain ---
void tick_granary();
void tick_inn();
void tick_well();
void tick_wheatfarm();
void tick_hopsfarm();
void tick_cattlefarm();
void tick_mill();

// --- Stores, grounds, houses and services ---
void tick_house();
void tick_barracks_wood();
void tick_barracks_stone();
void tick_goods_yard();
void tick_armoury();
void tick_healer();
void tick_tunnellers_guild();
void tick_tradepost();
void tick_oil_smelter();
void tick_stables();
void tick_tunnel_entrance();
void tick_campground();
void tick_paradeground_miss();
void tick_paradeground_lgt();
void tick_paradeground_hvy();
void tick_person_linked_structure();

// --- Keeps, gates, drawbridges and towers ---
void tick_keep1();
void tick_keep2();
void tick_keep3();
void tick_keep4();
void tick_keep5();
void tick_gate_main();
void tick_gate_inner();
void tick_gate_wood();
void tick_drawbridge();
void tick_keepdoor_left();
void tick_keepdoor_right();
void tick_keepdoor();
void tick_tower1();
void tick_tower2();
void tick_tower3();
void tick_tower4();
void tick_tower5();

// --- Siege-engine sites ---
void tick_catapult();
void tick_trebuchet();
void tick_siege_tower();
void tick_battering_ram();
void tick_portable_shield();

// --- Punishments, amenities and the killing pit ---
void tick_gallows();
void tick_stocks();
void tick_maypole();
void tick_killing_pit();
void tick_burning_stake();
void tick_gibbet();
void tick_dungeon();
void tick_rack_stretching();
void tick_chopping_block();
void tick_dunking_stool();
void tick_dog_cage();
void tick_shrine();
void tick_dancing_bear();

}  // namespace vk
