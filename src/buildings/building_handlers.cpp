/*
 * Links every building type number to the function that runs it each tick, and holds the small
 * behaviours that several types share. The structure pass sets the table's current slot, picks the
 * entry for the building's type and calls it with no arguments; the handler then fetches its
 * building back through that slot. The shared handlers mostly switch production off, which the
 * pass reads at the building's next turn, because its production clock runs before the handler.
 * Some also drive the owner's flag, whose frames move only in a networked game.
 */
#include "buildings/building_handlers.h"

#include "buildings/structures.h"
#include "net/net_session.h"

namespace vk {

// Fills the table for types without a behaviour, so the pass can call an entry without testing it
// for null.
void structure_handler_none() {}

// Meaningful only while the structure pass is running, which sets the slot before each call and
// puts it back to 0 at the end. The result can be null, so the handlers here test it before use.
Structure* current_structure() { return g_structure_table.used(g_structure_table.current_slot); }

// The step counts ticks from 0 to 63 and the frame is half of it plus one: steps 0 and 1 give
// frame 1, steps 62 and 63 give frame 32.
void animate_owner_flag(Structure& s) {
    // Outside a networked game only the frame is reset; the step and the parts-shown mark keep
    // their values.
    if (g_net_session.networked == 0) {
        s.flag_frame = 0;
        return;
    }
    s.parts_shown = 1;
    // Step 63 grows to 64, half of which is 32, so it starts again at 0. The test for a negative
    // step keeps the frame from falling below 1.
    if (++s.flag_step / 2 >= 32 || s.flag_step < 0) s.flag_step = 0;
    s.flag_frame = s.flag_step / 2 + 1;
}

// With the switch at 0 the pass leaves the production clock standing and holds the production step
// at 0. It is written again every tick, so a value set elsewhere does not last past the building's
// next turn.
void tick_idle_building() {
    if (Structure* s = current_structure()) s->production_switch = 0;
}

void tick_idle_decoration() {
    if (Structure* s = current_structure()) {
        // Unlike the plain idle handler, this one also takes the parts away each tick, so nothing
        // else can keep them shown.
        s->production_switch = 0;
        s->parts_shown = 0;
    }
}

void tick_shared_animation() {
    if (Structure* s = current_structure()) {
        // The flag call comes after the switch and may turn the parts on, but in a networked game
        // only.
        s->production_switch = 0;
        animate_owner_flag(*s);
    }
}

namespace {

using H = StructureHandler;
constexpr H NONE = structure_handler_none;

// Every building type's behaviour; types 0, 2, 29, 54, 64, 68, 70, 79,
// 85-90 and 106-109 do nothing on their own.
constexpr std::array<StructureHandler, BUILDING_TYPE_COUNT> HANDLERS = {{
    NONE,                          // 0
    tick_house,                    // 1 house
    NONE,                          // 2 house
    tick_woodcutters_hut,          // 3
    tick_oxen_base,                // 4
    tick_iron_mine,                // 5
    tick_pitch_digger,             // 6
    tick_hunters_hut,              // 7
    tick_barracks_wood,            // 8
    tick_barracks_stone,           // 9
    tick_goods_yard,               // 10
    tick_armoury,                  // 11
    tick_fletchers_workshop,       // 12
    tick_blacksmiths_workshop,     // 13
    tick_poleturners_workshop,     // 14
    tick_armourers_workshop,       // 15
    tick_tanners_workshop,         // 16
    tick_bakers_workshop,          // 17
    tick_brewers_workshop,         // 18
    tick_granary,                  // 19
    tick_quarry,                   // 20
    tick_idle_building,            // 21 quarry pile
    tick_inn,                      // 22
    tick_healer,                   // 23
    tick_shared_animation,         // 24 engineers' guild
    tick_tunnellers_guild,         // 25
    tick_tradepost,                // 26
    tick_well,                     // 27
    tick_oil_smelter,              // 28
    NONE,                          // 29
    tick_wheatfarm,                // 30
    tick_hopsfarm,                 // 31
    tick_shared_animation,         // 32 apple farm
    tick_cattlefarm,               // 33
    tick_mill,                     // 34
    tick_stables,                  // 35
    tick_shared_animation,         // 36 church 1
    tick_shared_animation,         // 37 church 2
    tick_shared_animation,         // 38 church 3
    tick_idle_building,            // 39 ruins
    tick_keep1,                    // 40
    tick_keep2,                    // 41
    tick_keep3,                    // 42
    tick_keep4,                    // 43
    tick_keep5,                    // 44
    tick_gate_main,                // 45
    tick_gate_inner,               // 46
    tick_gate_wood,                // 47
    tick_idle_building,            // 48 postern
    tick_drawbridge,               // 49
    tick_tunnel_entrance,          // 50
    tick_idle_building,            // 51 oil ground
    tick_idle_building,            // 52 signpost
    tick_idle_building,            // 53 engineers' ground
    NONE,                          // 54
    tick_campground,               // 55
    tick_paradeground_miss,        // 56
    tick_paradeground_lgt,         // 57
    tick_paradeground_hvy,         // 58
    tick_idle_building,            // 59 tunnellers' ground
    tick_idle_building,            // 60 gatehouse
    tick_idle_building,            // 61 tower
    tick_gallows,                  // 62
    tick_stocks,                   // 63
    NONE,                          // 64
    tick_maypole,                  // 65
    tick_idle_building,            // 66 garden
    tick_killing_pit,              // 67
    NONE,                          // 68 pitch ditch
    tick_person_linked_structure,  // 69
    NONE,                          // 70
    tick_keepdoor_left,            // 71
    tick_keepdoor_right,           // 72
    tick_keepdoor,                 // 73
    tick_tower1,                   // 74
    tick_tower2,                   // 75
    tick_tower3,                   // 76
    tick_tower4,                   // 77
    tick_tower5,                   // 78
    NONE,                          // 79
    tick_catapult,                 // 80
    tick_trebuchet,                // 81
    tick_siege_tower,              // 82
    tick_battering_ram,            // 83
    tick_portable_shield,          // 84
    NONE,                          // 85 tunnel construction
    NONE,                          // 86
    NONE,                          // 87
    NONE,                          // 88
    NONE,                          // 89
    NONE,                          // 90
    tick_idle_decoration,          // 91 cess pit
    tick_burning_stake,            // 92
    tick_gibbet,                   // 93
    tick_dungeon,                  // 94
    tick_rack_stretching,          // 95
    tick_idle_decoration,          // 96 flogging rack
    tick_chopping_block,           // 97
    tick_dunking_stool,            // 98
    tick_dog_cage,                 // 99
    tick_idle_decoration,          // 100 statue
    tick_shrine,                   // 101
    tick_idle_decoration,          // 102 bee hive
    tick_dancing_bear,             // 103
    tick_idle_decoration,          // 104 pond
    tick_idle_decoration,          // 105 bear cave
    NONE,                          // 106
    NONE,                          // 107
    NONE,                          // 108
    NONE,                          // 109
}};

}  // namespace

// The position in the list is the type number, so an entry added or dropped in the middle shifts
// every later type. A list that is too short would still compile and leave null pointers at its
// end, which the pass would call. The header's extern declaration gives this constant its external
// linkage.
const std::array<StructureHandler, BUILDING_TYPE_COUNT> STRUCTURE_TYPE_HANDLERS = HANDLERS;

}  // namespace vk
