// The building types: the per-type constants that creation copies into a
// building record, the sets of types that share a rule, and the build codes
// of the placement commands.
//
// Types are numbered 1..105; every per-type table has 110 entries (0 and
// 106..109 carry no building). Every lookup answers 0 (or the table's
// neutral value) for a type outside 0..109, so a value read from a file or a
// peer never indexes past a table.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t BUILDING_TYPE_COUNT = 110;
constexpr int32_t BUILDING_TYPE_LAST = 105;

// Types named by the simulation's rules.
constexpr int32_t TYPE_HOUSE = 1;
constexpr int32_t TYPE_WOODCUTTERS_HUT = 3;
constexpr int32_t TYPE_OXEN_BASE = 4;
constexpr int32_t TYPE_PITCH_DIGGER = 6;
constexpr int32_t TYPE_HUNTERS_HUT = 7;
constexpr int32_t TYPE_BARRACKS_WOOD = 8;
constexpr int32_t TYPE_BARRACKS_STONE = 9;
constexpr int32_t TYPE_GOODS_YARD = 10;
constexpr int32_t TYPE_ARMOURY = 11;
constexpr int32_t TYPE_FLETCHER = 12;
constexpr int32_t TYPE_BLACKSMITH = 13;
constexpr int32_t TYPE_POLETURNER = 14;
constexpr int32_t TYPE_GRANARY = 19;
constexpr int32_t TYPE_QUARRY = 20;
constexpr int32_t TYPE_QUARRY_PILE = 21;
constexpr int32_t TYPE_INN = 22;
constexpr int32_t TYPE_ENGINEERS_GUILD = 24;
constexpr int32_t TYPE_TUNNELLERS_GUILD = 25;
constexpr int32_t TYPE_TRADEPOST = 26;
constexpr int32_t TYPE_OIL_SMELTER = 28;
constexpr int32_t TYPE_WHEAT_FARM = 30;
constexpr int32_t TYPE_HOPS_FARM = 31;
constexpr int32_t TYPE_APPLE_FARM = 32;
constexpr int32_t TYPE_CATTLE_FARM = 33;
constexpr int32_t TYPE_STABLES = 35;
constexpr int32_t TYPE_KEEP_FIRST = 40;
constexpr int32_t TYPE_KEEP_LAST = 44;
constexpr int32_t TYPE_GATE_MAIN = 45;
constexpr int32_t TYPE_GATE_INNER = 46;
constexpr int32_t TYPE_GATE_WOOD = 47;
constexpr int32_t TYPE_DRAWBRIDGE = 49;
constexpr int32_t TYPE_SIGNPOST = 52;
constexpr int32_t TYPE_CAMPGROUND = 55;
constexpr int32_t TYPE_KILLING_PIT = 67;
constexpr int32_t TYPE_PITCH_DITCH = 68;
constexpr int32_t TYPE_SIEGE_PLATFORM = 69;
constexpr int32_t TYPE_TOWER_WOOD = 74;
constexpr int32_t TYPE_SIEGE_SITE_FIRST = 80;
constexpr int32_t TYPE_SIEGE_SITE_LAST = 84;
constexpr int32_t TYPE_TUNNEL_CONSTRUCTION = 85;
// The cost entries of the engines mounted on towers: the mangonel's and the
// ballista's fixed costs.
constexpr int32_t TYPE_MANGONEL_COST = 86;
constexpr int32_t TYPE_BALLISTA_COST = 87;
constexpr int32_t TYPE_CESS_PIT = 91;

// The values creation copies from the type (one row per type).
struct BuildingTypeInfo {
    int16_t hit_points;
    int16_t housing;
    int16_t workers;      // workers_wanted
    int16_t worker_type;  // person type of the worker, 0 none
    int16_t period;       // production_period
    int16_t sprite_set;
    int16_t first_frame;
    int16_t height;       // body height of the renderer and the height queries
};

// The row of a type; the all-zero row (period 4) for a type outside 0..109.
const BuildingTypeInfo& building_type_info(int32_t type);

int32_t type_blocks_movement(int32_t type);
int32_t type_has_path_penalty(int32_t type);
int32_t is_gate_type(int32_t type);          // 45, 46, 47
int32_t is_upper_keep_type(int32_t type);    // 41 to 44
int32_t is_keep_type(int32_t type);          // 40 to 44
int32_t is_gate_or_tower_type(int32_t type); // 45-47, 74-78
int32_t is_siege_site_type(int32_t type);    // 80 to 84
int32_t is_variant_type(int32_t type);       // 39, 66, 91, 100, 101, 104
int32_t type_removal_flag(int32_t type);
int32_t type_exempt_from_home_region(int32_t type);
int32_t is_amenity_or_punishment_type(int32_t type);
int32_t is_church_type(int32_t type);        // 36, 37, 38
int32_t type_defensive_flag(int32_t type);
int32_t type_shadow_flag(int32_t type);
int32_t type_lighting_154(int32_t type);
int32_t type_lighting_264(int32_t type);
int32_t type_top_frame(int32_t type);
int32_t type_gate_frame(int32_t type);
int32_t type_top_height(int32_t type);
int32_t type_top_frame_offset(int32_t type);
// The frame offset of a variant type's placement variant; 0 for any other
// type or a variant outside the type's list.
int32_t type_variant_frame_offset(int32_t type, int32_t variant);
// Drawing data that depends on the sprite files: the frame base, the anchor
// offsets and the panel value. All 0 until the sprite data gives them.
int32_t type_frame_base(int32_t type);
int32_t type_anchor_x(int32_t type);
int32_t type_anchor_y(int32_t type);
int32_t type_panel_value(int32_t type);

// Build codes named by the cost rules.
constexpr int32_t BUILD_CODE_KILLING_PIT = 98;
constexpr int32_t BUILD_CODE_PITCH_DITCH = 99;

// The building type of a build command's code, 0 for wall and tool codes
// and for every code the table does not list.
int32_t build_code_to_structure_type(int32_t code);

// Per-code placement values, each read through the code's building type.
int32_t build_code_preview_frame(int32_t code);
int32_t build_code_second_preview_frame(int32_t code);
int32_t type_height_limit(int32_t type);
int32_t type_second_height_limit(int32_t type);
int32_t type_needs_quarry_land(int32_t type);
int32_t type_needs_iron_land(int32_t type);
// 1 pitch land required, 2 either, 0 forbidden.
int32_t type_pitch_land_rule(int32_t type);
int32_t type_needs_moat(int32_t type);

}  // namespace vk
