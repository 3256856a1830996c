/*
 * Answers questions about a building type by its number, from constant tables, range tests and
 * switches, without keeping any state. Creation copies many of the answers into the building
 * record, while others, such as the top heights, are looked up again from the record's type. Build
 * codes become types through CODE_RUNS; the preview lookup tries PREVIEW_RUNS first and otherwise
 * takes that type's first frame. The type numbers written out in the tests are row numbers of
 * TYPE_INFO, so a row cannot be moved or inserted without changing them too.
 */
#include "buildings/structure_types.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace vk {
namespace {

// Fills row 0 and the spare rows at the end. building_type_info hands out row 0 for a number
// outside the table, so callers get a row to read and need no null check.
constexpr BuildingTypeInfo NO_TYPE = {0, 0, 0, 0, 4, 0, 0, 0};

// hit points, housing, workers, worker type, period, sprite set, first frame, height
constexpr std::array<BuildingTypeInfo, BUILDING_TYPE_COUNT> TYPE_INFO = {{
    NO_TYPE,
    {100, 8, 0, 0, 6, 7, 765, 75},    // 1 house
    {100, 0, 0, 0, 4, 7, 51, 75},     // 2 house
    {100, 0, 1, 3, 4, 7, 1, 66},      // 3 woodcutters_hut
    {100, 0, 1, 8, 4, 7, 355, 0},     // 4 oxen_base
    {100, 0, 2, 31, 40, 7, 477, 0},   // 5 iron_mine
    {100, 0, 1, 10, 4, 7, 494, 0},    // 6 pitch_digger
    {100, 0, 1, 6, 4, 7, 560, 0},     // 7 hunters_hut
    {300, 0, 1, 0, 4, 7, 253, 84},    // 8 barracks
    {500, 0, 1, 0, 4, 7, 326, 84},    // 9 barracks
    {500, 0, 0, 0, 4, 7, 26, 0},      // 10 goods_yard
    {500, 0, 0, 0, 4, 7, 294, 85},    // 11 armoury
    {300, 0, 1, 4, 4, 8, 1, 80},      // 12 fletchers_workshop
    {300, 0, 1, 19, 4, 8, 1153, 80},  // 13 blacksmiths_workshop
    {300, 0, 1, 18, 3, 8, 577, 80},   // 14 poleturners_workshop
    {300, 0, 1, 20, 4, 8, 1441, 80},  // 15 armourers_workshop
    {300, 0, 1, 21, 4, 8, 1729, 80},  // 16 tanners_workshop
    {300, 0, 1, 16, 4, 8, 289, 80},   // 17 bakers_workshop
    {300, 0, 1, 17, 4, 8, 865, 80},   // 18 brewers_workshop
    {300, 0, 0, 0, 4, 7, 278, 89},    // 19 granary
    {300, 0, 3, 7, 4, 7, 174, 0},     // 20 quarry
    {0, 0, 0, 0, 4, 15, 5, 0},        // 21 quarrypile
    {300, 0, 1, 36, 6, 7, 427, 115},  // 22 inn
    {300, 0, 1, 34, 6, 7, 664, 0},    // 23 healer
    {500, 0, 0, 0, 4, 7, 605, 0},     // 24 engineers_guild
    {500, 0, 0, 0, 4, 7, 630, 0},     // 25 tunnellers_guild
    {300, 0, 0, 0, 10, 7, 510, 0},    // 26 tradepost
    {300, 0, 1, 53, 4, 7, 1001, 0},   // 27 well
    {300, 0, 0, 0, 4, 7, 708, 0},     // 28 oil_smelter
    {0, 0, 0, 0, 4, 7, 1, 0},         // 29
    {100, 0, 1, 11, 4, 7, 391, 76},   // 30 wheatfarm
    {100, 0, 1, 12, 4, 7, 400, 76},   // 31 hopsfarm
    {100, 0, 1, 13, 4, 7, 409, 76},   // 32 applefarm
    {100, 0, 1, 14, 4, 7, 418, 76},   // 33 cattlefarm
    {300, 0, 3, 15, 4, 7, 219, 76},   // 34 mill
    {300, 0, 0, 0, 4, 7, 569, 0},     // 35 stables
    {400, 0, 1, 33, 4, 49, 251, 0},   // 36 church1
    {800, 0, 2, 33, 4, 49, 170, 0},   // 37 church2: two priests
    {1200, 0, 3, 33, 4, 49, 1, 0},    // 38 church3: three priests
    {0, 0, 0, 0, 4, 149, 1, 0},       // 39 ruins
    {0, 8, 0, 0, 4, 52, 518, 0},      // 40 keep1
    {0, 10, 0, 0, 4, 52, 714, 0},     // 41 keep2
    {0, 12, 0, 0, 4, 52, 812, 0},     // 42 keep3
    {0, 14, 0, 0, 4, 52, 910, 0},     // 43 keep4
    {0, 16, 0, 0, 4, 52, 1072, 0},    // 44 keep5
    {2000, 0, 0, 0, 4, 52, 420, 0},   // 45 gate_main
    {1000, 0, 0, 0, 4, 52, 370, 0},   // 46 gate_inner
    {200, 0, 0, 0, 4, 52, 352, 0},    // 47 gate_wood
    {0, 0, 0, 0, 4, 52, 799, 0},      // 48 gate_postern
    {0, 0, 0, 0, 4, 52, 1333, 0},     // 49 drawbridge
    {100, 0, 0, 0, 4, 7, 136, 0},     // 50 tunnel_entrance
    {0, 0, 0, 0, 4, 6, 297, 0},       // 51 paradeground_oil
    {0, 0, 0, 0, 4, 6, 317, 0},       // 52 signpost
    {0, 0, 0, 0, 4, 6, 148, 0},       // 53 paradeground_eng
    {0, 0, 0, 0, 4, 7, 1, 0},         // 54
    {0, 0, 0, 0, 4, 6, 24, 0},        // 55 campground
    {0, 0, 0, 0, 4, 6, 98, 0},        // 56 paradeground_miss
    {0, 0, 0, 0, 4, 6, 73, 0},        // 57 paradeground_lgt
    {0, 0, 0, 0, 4, 6, 123, 0},       // 58 paradeground_hvy
    {0, 0, 0, 0, 4, 6, 173, 0},       // 59 paradeground_tun
    {0, 0, 0, 0, 4, 7, 87, 0},        // 60 gatehouse
    {0, 0, 0, 0, 4, 7, 51, 0},        // 61 tower
    {100, 0, 0, 0, 4, 7, 700, 0},     // 62 gallows
    {100, 0, 0, 0, 8, 7, 756, 0},     // 63 stocks
    {100, 0, 0, 0, 4, 7, 1, 0},       // 64
    {100, 0, 0, 0, 2, 7, 655, 0},     // 65 maypole
    {100, 0, 0, 0, 4, 6, 198, 0},     // 66 garden
    {0, 0, 0, 0, 1, 139, 1, 0},       // 67 killing_pit
    {0, 0, 0, 0, 4, 140, 1, 0},       // 68 pitch_ditch
    {1000, 0, 0, 0, 4, 7, 1, 200},    // 69
    {0, 0, 0, 0, 4, 7, 351, 0},       // 70
    {0, 0, 0, 0, 4, 52, 1314, 0},     // 71 keepdoor_left
    {0, 0, 0, 0, 4, 52, 1318, 0},     // 72 keepdoor_right
    {0, 0, 0, 0, 4, 52, 1322, 0},     // 73 keepdoor
    {200, 0, 0, 0, 4, 52, 1, 0},      // 74 tower1
    {1000, 0, 0, 0, 4, 52, 13, 0},    // 75 tower2
    {1200, 0, 0, 0, 4, 52, 61, 0},    // 76 tower3
    {1600, 0, 0, 0, 4, 52, 136, 0},   // 77 tower4
    {2000, 0, 0, 0, 4, 52, 244, 0},   // 78 tower5
    {100, 0, 0, 0, 4, 52, 280, 0},    // 79
    {100, 0, 0, 0, 4, 7, 161, 0},     // 80 catapult
    {100, 0, 0, 0, 4, 7, 161, 0},     // 81 trebuchet
    {100, 0, 0, 0, 4, 7, 161, 0},     // 82 siege_tower
    {100, 0, 0, 0, 4, 7, 161, 0},     // 83 battering_ram
    {100, 0, 0, 0, 4, 7, 161, 0},     // 84 portable_shield
    {0, 0, 0, 0, 4, 7, 740, 0},       // 85 tunnel_construction
    {100, 0, 0, 0, 4, 52, 5, 0},      // 86
    {100, 0, 0, 0, 4, 52, 29, 0},     // 87
    {100, 0, 0, 0, 4, 52, 86, 0},     // 88
    {100, 0, 0, 0, 4, 52, 172, 0},    // 89
    {100, 0, 0, 0, 4, 7, 1, 0},       // 90
    {100, 0, 0, 0, 4, 7, 829, 0},     // 91 cess_pit
    {100, 0, 0, 0, 4, 7, 929, 0},     // 92 burning_stake
    {100, 0, 0, 0, 8, 7, 938, 0},     // 93 gibbet
    {100, 0, 0, 0, 4, 7, 967, 0},     // 94 dungeon
    {100, 0, 0, 0, 4, 7, 992, 0},     // 95 rack_stretching
    {100, 0, 0, 0, 4, 7, 1, 0},       // 96 rack_flogging
    {100, 0, 0, 0, 6, 7, 1035, 0},    // 97 chopping_block
    {100, 0, 0, 0, 4, 7, 1010, 0},    // 98 dunking_stool
    {100, 0, 0, 0, 6, 7, 1044, 0},    // 99 dog_cage
    {100, 0, 0, 0, 4, 7, 1053, 0},    // 100 statue
    {100, 0, 0, 0, 4, 7, 1073, 0},    // 101 shrine
    {100, 0, 0, 0, 4, 7, 1, 0},       // 102 bee_hive
    {100, 0, 0, 0, 5, 7, 1081, 0},    // 103 dancing_bear
    {100, 0, 0, 0, 4, 6, 321, 0},     // 104 pond
    {100, 0, 0, 0, 4, 7, 1, 0},       // 105 bear_cave
    NO_TYPE,
    NO_TYPE,
    NO_TYPE,
    NO_TYPE,
}};

bool in_types(int32_t type) { return type >= 0 && type < BUILDING_TYPE_COUNT; }
// Both ends are included: between(44, 40, 44) is true.
bool between(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
bool one_of(int32_t v, std::initializer_list<int32_t> set) {
    for (int32_t s : set)
        if (s == v) return true;
    return false;
}

// A variant type's frame offsets by placement variant.
struct VariantOffsets {
    int32_t type;
    // How many of the offsets are real. The rest of the array is zero-filled, and
    // type_variant_frame_offset refuses an index at or past this count.
    int32_t count;
    int32_t offsets[13];
};
// The types here have to match is_variant_type, which decides in create_structure whether the
// variant is looked up at all. The lists for 66, 91, 100, 101 and 104 are repeated in PREVIEW_RUNS
// and have to change together, or the preview would differ from the placed building.
constexpr VariantOffsets VARIANT_OFFSETS[] = {
    {39, 13, {24, 25, 26, 27, 28, 32, 36, 40, 44, 48, 52, 68, 84}},
    {66, 12, {0, 4, 8, 12, 16, 20, 24, 33, 42, 51, 67, 83}},
    {91, 4, {0, 25, 50, 75}},
    {100, 5, {0, 4, 8, 12, 16}},
    {101, 5, {0, 4, 33, 37, 77}},
    {104, 4, {0, 25, 50, 86}},
};

// A run of build codes that maps to types: codes first..last give type
// first_type (+ code - first when `step` is 1, the same type when 0).
struct CodeRun {
    int16_t first;
    int16_t last;
    int16_t type;
    int16_t step;
};
// The runs do not overlap, so their order does not matter; if two did, the first would win. Codes
// in the gaps, such as 58 or 100, give type 0. Several codes can share a type: 101, 146 and 147
// give 45.
constexpr CodeRun CODE_RUNS[] = {
    {28, 28, 61, 0},    {50, 50, 12, 0},    {51, 51, 3, 0},     {52, 52, 10, 0},    {53, 53, 2, 0},
    {54, 54, 1, 0},     {55, 55, 4, 0},     {56, 56, 20, 0},    {57, 57, 50, 0},    {59, 59, 52, 0},
    {60, 64, 40, 1},    {65, 65, 35, 0},    {66, 66, 85, 0},    {70, 74, 30, 1},    {75, 75, 17, 0},
    {76, 76, 18, 0},    {77, 77, 26, 0},    {78, 78, 7, 0},     {80, 80, 19, 0},    {81, 81, 11, 0},
    {82, 82, 14, 0},    {83, 83, 13, 0},    {84, 84, 15, 0},    {85, 85, 16, 0},    {86, 86, 8, 0},
    {87, 87, 9, 0},     {88, 88, 24, 0},    {89, 89, 25, 0},    {90, 90, 5, 0},     {91, 91, 6, 0},
    {92, 92, 22, 0},    {93, 93, 23, 0},    {94, 94, 69, 0},    {95, 97, 36, 1},    {98, 98, 67, 0},
    {99, 99, 68, 0},    {101, 101, 45, 0},  {146, 147, 45, 0},  {102, 102, 46, 0},  {144, 145, 46, 0},
    {104, 104, 48, 0},  {105, 105, 49, 0},  {110, 114, 74, 1},  {115, 115, 86, 0},  {210, 210, 86, 0},
    {116, 116, 87, 0},  {211, 211, 87, 0},  {117, 117, 88, 0},  {118, 118, 89, 0},  {119, 119, 79, 0},
    {140, 143, 47, 0},  {160, 171, 66, 0},  {175, 175, 65, 0},  {176, 176, 62, 0},  {177, 177, 63, 0},
    {180, 180, 28, 0},  {190, 194, 80, 1},  {248, 260, 39, 0},  {301, 304, 91, 0},  {305, 312, 92, 1},
    {313, 317, 100, 0}, {318, 322, 101, 0}, {323, 324, 102, 1}, {325, 328, 104, 0}, {329, 329, 105, 0},
    {330, 330, 27, 0},
};

// The own preview frames of the variant codes: first code, base frame and
// the offsets of the variants in code order.
struct PreviewRun {
    int32_t first;
    int32_t last;
    // Equal to the first_frame of the type the codes map to, for example 198 for type 66 and 829
    // for type 91.
    int32_t base;
    int32_t offsets[12];
};
// Codes 248 to 260 of type 39 have no run here, so they share one preview, the type's first frame
// 1.
constexpr PreviewRun PREVIEW_RUNS[] = {
    {160, 171, 198, {0, 4, 8, 12, 16, 20, 24, 33, 42, 51, 67, 83}},
    {301, 304, 829, {0, 25, 50, 75}},
    {313, 317, 1053, {0, 4, 8, 12, 16}},
    {318, 322, 1073, {0, 4, 33, 37, 77}},
    {325, 328, 321, {0, 25, 50, 86}},
};

}  // namespace

// The reference points into a constant table, so it stays valid for the whole run and may be kept.
// Types -1 and 110 both give row 0.
const BuildingTypeInfo& building_type_info(int32_t type) {
    return in_types(type) ? TYPE_INFO[static_cast<size_t>(type)] : TYPE_INFO[0];
}

int32_t type_blocks_movement(int32_t type) {
    // An unknown type gets the blocking answer 1, where is_gate_type and the other plain range
    // tests give 0.
    if (!in_types(type)) return 1;
    if (type == 10 || type == 39 || between(type, 40, 44) || type == 49) return 0;
    if (between(type, 51, 61) || type == 64 || type == 67 || type == 68 || between(type, 70, 73)) return 0;
    return 1;
}

int32_t type_has_path_penalty(int32_t type) {
    if (one_of(type, {8, 9, 11, 34, 36})) return 1;
    // Drawbridge 49 lies between the two ranges and answers 0.
    return (between(type, 40, 48) || between(type, 70, 79)) ? 1 : 0;
}

int32_t is_gate_type(int32_t type) { return between(type, 45, 47) ? 1 : 0; }
int32_t is_stone_gate_type(int32_t type) { return between(type, 45, 46) ? 1 : 0; }
int32_t is_upper_keep_type(int32_t type) { return between(type, 41, 44) ? 1 : 0; }
int32_t is_keep_type(int32_t type) { return between(type, 40, 44) ? 1 : 0; }
// Types 48 and 79 sit just outside these ranges, though type_has_path_penalty includes both.
int32_t is_gate_or_tower_type(int32_t type) { return (between(type, 45, 47) || between(type, 74, 78)) ? 1 : 0; }
int32_t is_siege_site_type(int32_t type) { return between(type, 80, 84) ? 1 : 0; }
int32_t is_variant_type(int32_t type) { return one_of(type, {39, 66, 91, 100, 101, 104}) ? 1 : 0; }

// The listed types answer 0, which makes remove_all_structures_of_lord set quiet_removal and so
// leave out the destruction dust. Anything else, a number outside the table included, answers 1.
int32_t type_removal_flag(int32_t type) {
    if (one_of(type, {5, 6, 8, 20, 50}) || between(type, 29, 34) || between(type, 62, 69) || between(type, 80, 84) ||
        between(type, 91, 105))
        return 0;
    return 1;
}

// The range reaches 85, one past the siege sites, to take in the tunnel under construction.
int32_t type_exempt_from_home_region(int32_t type) {
    return (one_of(type, {39, 50, 52, 69}) || between(type, 80, 85)) ? 1 : 0;
}

// A type in this set triggers count_good_and_bad_things when it is created or marked for removal.
// Types 99 and 105 are left out and cause no recount.
int32_t is_amenity_or_punishment_type(int32_t type) {
    return (type == 27 || between(type, 62, 66) || between(type, 91, 98) || between(type, 100, 104)) ? 1 : 0;
}

int32_t is_church_type(int32_t type) { return between(type, 36, 38) ? 1 : 0; }

// Wider than type_shadow_flag, which leaves out 40, 48 and 71 to 74.
int32_t type_defensive_flag(int32_t type) { return (between(type, 40, 48) || between(type, 71, 78)) ? 1 : 0; }
int32_t type_shadow_flag(int32_t type) { return (between(type, 41, 47) || between(type, 75, 78)) ? 1 : 0; }

int32_t type_lighting_154(int32_t type) {
    return (one_of(type, {4, 6, 10, 20, 34, 39, 51, 52, 55, 56, 91, 94, 98, 103, 104}) || between(type, 66, 68) ||
            between(type, 80, 85))
               ? 1
               : 0;
}

int32_t type_lighting_264(int32_t type) {
    // Needed because the test below answers 1 for whatever is not in its list; without this line a
    // number such as 200 would answer 1. Type 0 is inside the table and does answer 1.
    if (!in_types(type)) return 0;
    return one_of(type, {6, 20, 51, 55, 56, 66, 67, 68}) ? 0 : 1;
}

// For gates 45 to 48 the value equals the type's first_frame, so a change to one has to be made in
// the other. Types 86 to 89 share the frames of towers 74 to 77, and 79 shares that of 78.
int32_t type_top_frame(int32_t type) {
    switch (type) {
        case 40: return 616;
        case 41: return 763;
        case 42: return 861;
        case 43: return 991;
        case 44: return 1193;
        case 45: return 420;
        case 46: return 370;
        case 47: return 352;
        case 48: return 799;
        case 71:
        case 72: return 1324;
        case 73: return 1326;
        case 74:
        case 86: return 9;
        case 75:
        case 87: return 45;
        case 76:
        case 88: return 111;
        case 77:
        case 89: return 208;
        case 78:
        case 79: return 316;
        default: return 0;
    }
}

// The 0 doubles as the mark for a type without a gate frame; build_code_second_preview_frame
// relies on it to fall back.
int32_t type_gate_frame(int32_t type) {
    switch (type) {
        case 45: return 469;
        case 46: return 395;
        case 47: return 361;
        case 48: return 803;
        default: return 0;
    }
}

// structure_top_height looks this up through the slot's type at each call; create_structure does
// not store it in the record.
int32_t type_top_height(int32_t type) {
    switch (type) {
        case 40: return 64;
        case 41: return 125;
        case 42: return 109;
        case 43:
        case 76: return 166;
        case 44: return 250;
        case 47:
        case 74: return 66;
        case 69: return 118;
        case 75: return 142;
        case 77:
        case 78: return 192;
        default: return 0;
    }
}

// Applied by structure_top_frame_offset only while the record's top_drawn is set. Gates 45 and 46
// fall to the default 0, while the wooden gate 47 has 46.
int32_t type_top_frame_offset(int32_t type) {
    switch (type) {
        case 40: return 41;
        case 41: return 100;
        case 42: return 81;
        case 43: return 174;
        case 44: return 214;
        case 47:
        case 74: return 46;
        case 75: return 122;
        case 76: return 136;
        case 77:
        case 78: return 172;
        default: return 0;
    }
}

// Type 66 with variant 7 gives 33. Variant 12 is past its last index 11 and gives 0, so a bad
// variant ends up showing the type's first frame.
int32_t type_variant_frame_offset(int32_t type, int32_t variant) {
    for (const VariantOffsets& v : VARIANT_OFFSETS)
        if (v.type == type) return (variant >= 0 && variant < v.count) ? v.offsets[variant] : 0;
    return 0;
}

int32_t type_frame_base(int32_t) { return 0; }
int32_t type_anchor_x(int32_t) { return 0; }
int32_t type_anchor_y(int32_t) { return 0; }
int32_t type_panel_value(int32_t) { return 0; }

// Code 62 lies in the run 60 to 64 with step 1 and gives 40 + 2 = 42. Code 165 lies in a run with
// step 0 and gives 66 whatever its place in the run.
int32_t build_code_to_structure_type(int32_t code) {
    for (const CodeRun& r : CODE_RUNS)
        if (code >= r.first && code <= r.last) return r.type + (r.step != 0 ? code - r.first : 0);
    return 0;
}

// The variant codes are tried first, because through their type they would all show the same first
// frame. Code 167 gives 198 + 33 = 231. A code that maps to no type ends at row 0 and gives 0.
int32_t build_code_preview_frame(int32_t code) {
    for (const PreviewRun& r : PREVIEW_RUNS)
        if (code >= r.first && code <= r.last) return r.base + r.offsets[code - r.first];
    return building_type_info(build_code_to_structure_type(code)).first_frame;
}

// Code 101 maps to type 45 and gives its gate frame 469. Code 50 maps to type 12, which has no
// gate frame, and gives that type's first frame 1.
int32_t build_code_second_preview_frame(int32_t code) {
    const int32_t gate = type_gate_frame(build_code_to_structure_type(code));
    return gate != 0 ? gate : build_code_preview_frame(code);
}

// There is no range check, so a number outside the table gets the default 200 as well.
int32_t type_height_limit(int32_t type) {
    if (between(type, 30, 32)) return 32;
    if (type == 33) return 132;
    return 200;
}

// Farms 30 to 32 have 80 here against 32 in type_height_limit; cattle farm 33 has no case of its
// own and gets 12.
int32_t type_second_height_limit(int32_t type) {
    if (type == 20 || type == 21) return 40;
    if (between(type, 30, 32)) return 80;
    if (type == 51) return 24;
    return 12;
}

// Siege sites 80 to 84 answer 1 here and for iron land, and 2 for pitch, so a 1 alone does not
// tell a quarry or a mine.
int32_t type_needs_quarry_land(int32_t type) { return (type == 20 || type == 21 || between(type, 80, 84)) ? 1 : 0; }
int32_t type_needs_iron_land(int32_t type) { return (type == 5 || between(type, 80, 84)) ? 1 : 0; }
int32_t type_pitch_land_rule(int32_t type) {
    if (type == 6) return 1;
    return between(type, 80, 84) ? 2 : 0;
}
int32_t type_needs_moat(int32_t type) { return type == BUILDING_DRAWBRIDGE ? 1 : 0; }

}  // namespace vk
