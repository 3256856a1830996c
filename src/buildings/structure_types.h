// The building types: the per-type constants that creation copies into a
// building record, the sets of types that share a rule, and the build codes
// of the placement commands.
//
// Types are numbered 1..105; every per-type table has 110 entries (0 and
// 106..109 carry no building). Every lookup answers 0 (or the table's
// neutral value) for a type outside 0..109, so a value read from a file or a
// peer never indexes past a table.
#pragma once

#include "buildings/building_types.h"

#include <cstdint>

namespace vk {

// The values creation copies from the type (one row per type).
struct BuildingTypeInfo {
    int16_t hit_points;
    int16_t housing;
    int16_t workers;      // workers_wanted
    int16_t worker_type;  // person type of the worker, 0 none
    int16_t period;       // production_period
    int16_t sprite_set;
    int16_t first_frame;
    int16_t height;  // body height of the renderer and the height queries
};

// The row of a type; the all-zero row (period 4) for a type outside 0..109.
const BuildingTypeInfo& building_type_info(int32_t type);

int32_t type_blocks_movement(int32_t type);
int32_t type_has_path_penalty(int32_t type);
int32_t is_gate_type(int32_t type);           // 45, 46, 47
int32_t is_stone_gate_type(int32_t type);     // 45, 46
int32_t is_upper_keep_type(int32_t type);     // 41 to 44
int32_t is_keep_type(int32_t type);           // 40 to 44
int32_t is_gate_or_tower_type(int32_t type);  // 45-47, 74-78
int32_t is_siege_site_type(int32_t type);     // 80 to 84
int32_t is_variant_type(int32_t type);        // 39, 66, 91, 100, 101, 104
int32_t type_removal_flag(int32_t type);
int32_t type_exempt_from_home_region(int32_t type);
int32_t is_amenity_or_punishment_type(int32_t type);
int32_t is_church_type(int32_t type);  // 36, 37, 38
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
