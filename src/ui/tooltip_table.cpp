// The tooltips of the widgets: one row per index that a widget's tooltip
// word names, {mode, text group, text index, key}, ended by mode -1.
//
// Mode 0 none; 1 a floating box after the pointer rests; 2..11 the hint line
// of kind 1, 2, 3, 4, 6, 7, 8, 9, 10, 11. The build buttons' rows (mode 3,
// the building-cost hint) carry their build code as key: the hint line
// finds a building's text by that key. Recruit rows (mode 6) carry the troop
// kind (person type - 22), the guild rows (mode 11) the fixed-cost key
// (0 engineer, 1 ladderman, 2 tunneller), the unit page's category rows
// (mode 10) the slot of the category row. The free-peasant counts of the
// barracks and the guilds carry the crowding ticker (mode 4: text 1 of group
// 21, whose texts 1 to 3 the hint line picks by the lord's crowding). The
// other texts are in group 8 at the row's own index, except where the unit
// page's texts took the index (the editor's troops and ruins pages read the
// items just before, its undo item 178) and where the name of a row of the
// scenario editor's allowed buildings stands (the items that list reads:
// a building's row then reads that name, another its text moved to 150 and
// on); indices no widget names are empty rows.
#include "ui/widgets.h"

#include "buildings/building_types.h"
#include "platform/text/text_groups.h"

namespace vk {

namespace {
// The crowding ticker's texts: 1 crowded, 2 filling up, 3 room to spare.
constexpr int32_t TEXT_GROUP_CROWDING = 21;
}  // namespace

// A row is found by its position alone, so the number in each trailing comment has to stay equal
// to the row's place. Adding or removing a row in the middle shifts each later one, and widgets
// would show a neighbour's tooltip; fill an empty row in place instead. The row index and the text
// index are separate numbers: row 8, the stairs, shows text 150, while row 150 is empty. The array
// size catches surplus rows at compile time, but with too few the language silently fills the end
// with zeros, after the closing -1 row.
const TooltipEntry TOOLTIP_TABLE[TOOLTIP_ENTRIES + 1] = {
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                               // 0
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 1, 0},                            // 1: main row: castle page
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 2, 0},                            // 2: main row: industry page
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 3, 0},                            // 3: main row: town page
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 4, 0},                            // 4: main row: reports
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 5, BUILD_CODE_GRANARY},     // 5: build page 49 (granary first)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 6, BUILD_CODE_WALL_STONE},  // 6: build page 10 (castle)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 7, BUILD_CODE_WALL_CRENELLATED},  // 7
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 150, BUILD_CODE_STAIRS},          // 8
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 15, BUILD_CODE_WALL_WOOD},        // 9
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 8, BUILD_CODE_ARMOURY},           // 10
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 9, BUILD_CODE_BARRACKS_STONE},    // 11
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 10, BUILD_CODE_BARRACKS_WOOD},    // 12
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 13, BUILD_CODE_TOWER_1},          // 13: build page 11 (towers)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 14, BUILD_CODE_TOWER_2},          // 14
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 23, BUILD_CODE_TOWER_3},          // 15
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 24, BUILD_CODE_TOWER_4},          // 16
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 25, BUILD_CODE_TOWER_5},          // 17
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 18, BUILD_CODE_MOAT_MARK},        // 18: build page 12 (gatehouses)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 19, BUILD_CODE_MOAT_UNMARK},      // 19
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 20, BUILD_CODE_DRAWBRIDGE},       // 20
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 16, BUILD_CODE_BRAZIER},          // 21
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 17, BUILD_CODE_KILLING_PIT},      // 22
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 204, BUILD_CODE_PITCH_DITCH},     // 23
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 279, BUILD_CODE_DOG_CAGE},        // 24
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 27, BUILD_CODE_GATE_WOOD_FIRST},  // 25: build page 17 (wooden gate)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 26, BUILD_CODE_GATE_WOOD_FIRST + 1},   // 26
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 151, BUILD_CODE_GATE_WOOD_FIRST + 2},  // 27
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 28, BUILD_CODE_GATE_WOOD_FIRST + 3},   // 28
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 29,
     BUILD_CODE_GATE_INNER_ALT_FIRST},  // 29: build page 18 (small stone gatehouse)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 152, BUILD_CODE_GATE_INNER_ALT_FIRST + 1},  // 30
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 91,
     BUILD_CODE_GATE_MAIN_ALT_FIRST},  // 31: build page 19 (large stone gatehouse)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 153, BUILD_CODE_GATE_MAIN_ALT_FIRST + 1},  // 32
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 32, BUILD_CODE_KEEP_1},            // 33: build page 13 (keeps)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 33, BUILD_CODE_KEEP_2},            // 34
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 34, BUILD_CODE_KEEP_3},            // 35
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 35, BUILD_CODE_KEEP_4},            // 36
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 37, BUILD_CODE_KEEP_5},            // 37
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 38, BUILD_CODE_STABLES},           // 38: build page 14 (military)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 66, BUILD_CODE_ENGINEERS_GUILD},   // 39
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 40, BUILD_CODE_TUNNELLERS_GUILD},  // 40
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 139, BUILD_CODE_OIL_SMELTER},      // 41
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 133, BUILD_CODE_MANGONEL},         // 42
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 197, BUILD_CODE_BALLISTA},         // 43
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 154, BUILD_CODE_FLAG_FIRST},      // 44: build page 15 (decorations)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 155, BUILD_CODE_FLAG_FIRST + 2},  // 45
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 156, BUILD_CODE_FLAG_FIRST + 3},  // 46
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 157, BUILD_CODE_FLAG_FIRST + 1},  // 47
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 158, BUILD_CODE_MAYPOLE},         // 48
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 159, BUILD_CODE_GARDEN_FIRST},    // 49
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 50, BUILD_CODE_GARDEN_FIRST + 6},   // 50
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 160, BUILD_CODE_GARDEN_FIRST + 9},  // 51
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 161, BUILD_CODE_STATUE_FIRST},      // 52
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 162, BUILD_CODE_SHRINE_FIRST},      // 53
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 163, BUILD_CODE_DANCING_BEAR},      // 54
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 164, BUILD_CODE_POND_FIRST},        // 55
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 165, BUILD_CODE_POND_FIRST + 2},    // 56
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 49, BUILD_CODE_TRADEPOST},          // 57: build page 20 (industry)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 42, BUILD_CODE_WOODCUTTERS_HUT},    // 58
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 45, BUILD_CODE_GOODS_YARD},         // 59
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 166, BUILD_CODE_QUARRY},            // 60
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 167, BUILD_CODE_OXEN_BASE},         // 61
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 43, BUILD_CODE_IRON_MINE},          // 62
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 63, BUILD_CODE_PITCH_DIGGER},       // 63
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 39, BUILD_CODE_HOUSE},              // 64: build page 30 (town)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 65, BUILD_CODE_HEALER},             // 65
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 101, BUILD_CODE_CHURCH_1},          // 66
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 102, BUILD_CODE_CHURCH_2},          // 67
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 68, BUILD_CODE_CHURCH_3},           // 68
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 69, BUILD_CODE_WELL},               // 69
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 70, BUILD_CODE_STOCKS},          // 70: build page 33 (punishments)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 71, BUILD_CODE_GALLOWS},         // 71
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 72, BUILD_CODE_CESS_PIT_FIRST},  // 72
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 73, BUILD_CODE_BURNING_STAKE},   // 73
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 74, BUILD_CODE_GIBBET},          // 74
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 75, BUILD_CODE_DUNGEON},         // 75
    {TOOLTIP_MODE_RECRUIT, TEXT_GROUP_BUILDINGS, 76, 2},                             // 76: recruit spearman
    {TOOLTIP_MODE_RECRUIT, TEXT_GROUP_BUILDINGS, 77, 3},                             // 77: recruit pikeman
    {TOOLTIP_MODE_RECRUIT, TEXT_GROUP_BUILDINGS, 78, 0},                             // 78: recruit archer
    {TOOLTIP_MODE_RECRUIT, TEXT_GROUP_BUILDINGS, 79, 1},                             // 79: recruit crossbowman
    {TOOLTIP_MODE_RECRUIT, TEXT_GROUP_BUILDINGS, 80, 4},                             // 80: recruit maceman
    {TOOLTIP_MODE_RECRUIT, TEXT_GROUP_BUILDINGS, 81, 5},                             // 81: recruit swordsman
    {TOOLTIP_MODE_RECRUIT, TEXT_GROUP_BUILDINGS, 82, 6},                             // 82: recruit knight
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 83, 0},                                // 83: armoury stock: crossbows
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 84, 0},                                // 84: armoury stock: maces
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 85, 0},                                // 85: armoury stock: bows
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 86, 0},                                // 86: armoury stock: pikes
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 87, 0},                                // 87: armoury stock: spears
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 88, 0},                                // 88: armoury stock: swords
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 89, 0},  // 89: armoury stock: leather armour
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 90, 0},  // 90: armoury stock: metal armour
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 168, BUILD_CODE_RACK_STRETCHING},  // 91
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 92, BUILD_CODE_CHOPPING_BLOCK},    // 92
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 169, BUILD_CODE_DUNKING_STOOL},    // 93
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 94, BUILD_CODE_HEADS_ON_STAKES},   // 94
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 95, BUILD_CODE_HUNTERS_HUT},       // 95: build page 40 (farms)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 96, BUILD_CODE_WHEAT_FARM},        // 96
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 97, BUILD_CODE_APPLE_FARM},        // 97
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 98, BUILD_CODE_HOPS_FARM},         // 98
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 99, BUILD_CODE_CATTLE_FARM},       // 99
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 100, BUILD_CODE_MILL},             // 100: build page 25 (food)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 56, BUILD_CODE_BAKER},             // 101
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 57, BUILD_CODE_BREWER},            // 102
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 64, BUILD_CODE_INN},               // 103
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 104, BUILD_CODE_BLACKSMITH},       // 104: build page 28 (weapons)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 105, BUILD_CODE_ARMOURER},         // 105
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 106, BUILD_CODE_TANNER},           // 106
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 107, BUILD_CODE_FLETCHER},         // 107
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 108, BUILD_CODE_POLETURNER},       // 108
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 109,
     BUILD_CODE_EDITOR_ITEM_FIRST},  // 109: build page 26 (editor troops)
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 110, BUILD_CODE_EDITOR_ITEM_FIRST + 1},   // 110
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 111, BUILD_CODE_EDITOR_ITEM_FIRST + 2},   // 111
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 112, BUILD_CODE_EDITOR_ITEM_FIRST + 3},   // 112
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 113, BUILD_CODE_EDITOR_ITEM_FIRST + 4},   // 113
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 114, BUILD_CODE_EDITOR_ITEM_FIRST + 5},   // 114
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 115, BUILD_CODE_EDITOR_ITEM_FIRST + 6},   // 115
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 116, BUILD_CODE_EDITOR_ITEM_FIRST + 7},   // 116
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 117, BUILD_CODE_EDITOR_ITEM_FIRST + 8},   // 117
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 118, BUILD_CODE_EDITOR_ITEM_FIRST + 9},   // 118
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 119, BUILD_CODE_EDITOR_ITEM_FIRST + 10},  // 119
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 120, BUILD_CODE_EDITOR_ITEM_FIRST + 11},  // 120
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 121, BUILD_CODE_EDITOR_ITEM_FIRST + 12},  // 121
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 122, BUILD_CODE_EDITOR_ITEM_FIRST + 13},  // 122
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 123, BUILD_CODE_EDITOR_ITEM_FIRST + 14},  // 123
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 124, BUILD_CODE_EDITOR_ITEM_FIRST + 15},  // 124
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 170, BUILD_CODE_EDITOR_ITEM_FIRST + 16},  // 125
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 126, BUILD_CODE_RUINS_FIRST},  // 126: build page 27 (editor ruins)
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 127, 0},                             // 127: main row: farms page
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 128, 0},                             // 128: main row: options menu
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 129, 0},                             // 129: back, castle sub-pages
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 130, BUILD_CODE_RUINS_FIRST + 1},   // 130
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 131, 0},                                  // 131: back, town sub-pages
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 132, BUILD_CODE_RUINS_FIRST + 2},   // 132
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 171, BUILD_CODE_RUINS_FIRST + 3},   // 133
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 172, BUILD_CODE_RUINS_FIRST + 4},   // 134
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 173, BUILD_CODE_RUINS_FIRST + 5},   // 135
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 174, BUILD_CODE_RUINS_FIRST + 6},   // 136
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 175, BUILD_CODE_RUINS_FIRST + 7},   // 137
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 176, BUILD_CODE_RUINS_FIRST + 8},   // 138
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 177, BUILD_CODE_RUINS_FIRST + 9},   // 139
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 140, BUILD_CODE_RUINS_FIRST + 10},  // 140
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 141, BUILD_CODE_RUINS_FIRST + 11},  // 141
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 142, BUILD_CODE_RUINS_FIRST + 12},  // 142
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 143
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 144, 0},                                  // 144: main row: editor menu
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 145
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 146
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 147, 0},                                  // 147: main row: demolish
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 148
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 149
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 150
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 151
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 152
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 153
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 154
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 155
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 156
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 157
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 158
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 159
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 160
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 161
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 162
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 163
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 164
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 165
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 166
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 167
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 168
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 169
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 170
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 171
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 172
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 173
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 174
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 175
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 176
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 177
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 178
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 179
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 180
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 181
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 182
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 183
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 184
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 185
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 186
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                       // 187
    {TOOLTIP_MODE_UNIT_ROW, TEXT_GROUP_BUILDINGS, 0, 0},  // 188: unit page: category row, slot 0
    {TOOLTIP_MODE_UNIT_ROW, TEXT_GROUP_BUILDINGS, 0, 1},  // 189: unit page: category row, slot 1
    {TOOLTIP_MODE_UNIT_ROW, TEXT_GROUP_BUILDINGS, 0, 2},  // 190: unit page: category row, slot 2
    {TOOLTIP_MODE_UNIT_ROW, TEXT_GROUP_BUILDINGS, 0, 3},  // 191: unit page: category row, slot 3
    {TOOLTIP_MODE_UNIT_ROW, TEXT_GROUP_BUILDINGS, 0, 4},  // 192: unit page: category row, slot 4
    {TOOLTIP_MODE_UNIT_ROW, TEXT_GROUP_BUILDINGS, 0, 5},  // 193: unit page: category row, slot 5
    {TOOLTIP_MODE_UNIT_ROW, TEXT_GROUP_BUILDINGS, 0, 6},  // 194: unit page: category row, slot 6
    {TOOLTIP_MODE_UNIT_ROW, TEXT_GROUP_BUILDINGS, 0, 7},  // 195: unit page: category row, slot 7
    {TOOLTIP_MODE_NONE, 0, 0, 0},                         // 196
    {TOOLTIP_MODE_NONE, 0, 0, 0},                         // 197
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 178, 0},    // 198: main row: undo (text 178)
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 199, 0},    // 199: unit page: disband
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 200, 0},    // 200: unit page: stop
    {TOOLTIP_MODE_NONE, 0, 0, 0},                         // 201
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 202, 0},    // 202: unit page: attack here (or its stand-in text)
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 203, 0},    // 203: unit page: launch a cow
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 179, 0},    // 204: unit page: patrol
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 205, 0},    // 205: unit page: stance 0
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 206, 0},    // 206: unit page: stance 1
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 207, 0},    // 207: unit page: stance 2
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 208, 0},    // 208: unit page: back from the engine menu
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 209, BUILD_CODE_SIEGE_CATAPULT},   // 209: engine menu: catapult
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 210, BUILD_CODE_SIEGE_TREBUCHET},  // 210: engine menu: trebuchet
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 211, BUILD_CODE_SIEGE_TOWER},      // 211: engine menu: siege tower
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 212, BUILD_CODE_SIEGE_RAM},     // 212: engine menu: battering ram
    {TOOLTIP_MODE_BUILD_COST, TEXT_GROUP_BUILDINGS, 213, BUILD_CODE_SIEGE_SHIELD},  // 213: engine menu: portable shield
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                   // 214
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 215, 0},                              // 215: main row: food page
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 216, 0},                              // 216: main row: weapons page
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                   // 217
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 218, 0},                              // 218: report page 72
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 219, 0},                              // 219: report page 73
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 220, 0},                              // 220: report page 74
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 221, 0},                              // 221: report page 75
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 222, 0},                              // 222: report page 76
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 223, 0},                              // 223: report page 77
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 224, 0},                              // 224: report page 78
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 225, 0},                              // 225: report page 79
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 226, 0},                              // 226: armoury stock: horses
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                   // 227
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                   // 228
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                   // 229
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                   // 230
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                   // 231
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                   // 232
    {TOOLTIP_MODE_NONE, 0, 0, 0},                                                   // 233
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 232, 0},         // 234: main row: editor troops page (text 232)
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 233, 0},         // 235: main row: editor ruins page (text 233)
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 236
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 237
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 238
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 239
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 240
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 241
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 242
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 243
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 244
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 245
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 246
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 247
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 248
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 249
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 250
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 251
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 252
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 253
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 254
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 255
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 256
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 257
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 258
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 259
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 260
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 261
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 262
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 263
    {TOOLTIP_MODE_REPAIR_COST, TEXT_GROUP_BUILDINGS, 264, 0},  // 264: repair (the repair cost)
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 265
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 266
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 267
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 268
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 269
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 270
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 271
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 272
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 273
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 274
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 275
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 276
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 277
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 278
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 279
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 280
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 281
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 282
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 283
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 284
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 285
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 286
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 287
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 288
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 289
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 290
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 291, 0},         // 291: unit page: engine menu (or its stand-in text)
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 292
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 293
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 294
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 295
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 296
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 297
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 298
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 299
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 300
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 301
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 302
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 303
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 304
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 305
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 306
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 307
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 308
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 309
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 310
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 311
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 312
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 313
    {TOOLTIP_MODE_WRAPPED, TEXT_GROUP_BUILDINGS, 314, 0},      // 314: scenario type, hint box
    {TOOLTIP_MODE_WRAPPED, TEXT_GROUP_BUILDINGS, 315, 0},      // 315: scenario type, hint box
    {TOOLTIP_MODE_WRAPPED, TEXT_GROUP_BUILDINGS, 316, 0},      // 316: scenario type, hint box
    {TOOLTIP_MODE_WRAPPED, TEXT_GROUP_BUILDINGS, 317, 0},      // 317: scenario type, hint box
    {TOOLTIP_MODE_TEXT, TEXT_GROUP_BUILDINGS, 318, 0},         // 318: main row: mission briefing
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 319
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 320
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 321
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 322
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 323
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 324
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 325, 0},          // 325: back (scenario list)
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 326, 0},          // 326: start (scenario list)
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 327
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 328
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 329
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 330
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 331
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 332
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 333, 0},          // 333: results table: kills
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 334, 0},          // 334: results table: losses
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 335, 0},          // 335: results table: gold
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 336, 0},          // 336: results table: peak population
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 337, 0},          // 337: results table: fear (the face)
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 338, 0},          // 338: results table: buildings damaged
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 339, 0},          // 339: results table: food
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 340, 0},          // 340: results table: wood
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 341, 0},          // 341: results table: stone
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 342, 0},          // 342: results table: iron
    {TOOLTIP_MODE_BOX, TEXT_GROUP_BUILDINGS, 343, 0},          // 343: results table: pitch
    {TOOLTIP_MODE_WRAPPED, TEXT_GROUP_BUILDINGS, 344, 0},      // 344: castle builder, hint box
    {TOOLTIP_MODE_WRAPPED, TEXT_GROUP_BUILDINGS, 345, 0},      // 345: castle builder, hint box
    {TOOLTIP_MODE_WRAPPED, TEXT_GROUP_BUILDINGS, 346, 0},      // 346: castle builder, hint box
    {TOOLTIP_MODE_WRAPPED, TEXT_GROUP_BUILDINGS, 347, 0},      // 347: castle builder, hint box
    {TOOLTIP_MODE_WRAPPED, TEXT_GROUP_BUILDINGS, 348, 0},      // 348: castle builder, hint box
    {TOOLTIP_MODE_WRAPPED, TEXT_GROUP_BUILDINGS, 349, 0},      // 349: castle builder, hint box
    {TOOLTIP_MODE_NONE, 0, 0, 0},                              // 350
    {TOOLTIP_MODE_FIXED_GOLD, TEXT_GROUP_BUILDINGS, 351, 0},   // 351: engineer (30 gold)
    {TOOLTIP_MODE_FIXED_GOLD, TEXT_GROUP_BUILDINGS, 352, 1},   // 352: ladderman (4 gold)
    {TOOLTIP_MODE_FIXED_GOLD, TEXT_GROUP_BUILDINGS, 353, 2},   // 353: tunneller (30 gold)
    {TOOLTIP_MODE_TICKER, TEXT_GROUP_CROWDING, 1, 0},          // 354: free peasants: the crowding ticker
    {-1, 0, 0, 0},
};

// Goes from a build code back to the row describing it, the reverse of reading a row's key. The
// result is an index into TOOLTIP_TABLE, not a text index: the granary's code gives 5, and the
// stairs' row 8 still has to be read to reach text 150. The search is linear and the lowest
// matching row wins, so if two building-cost rows shared a key, the later one would never be
// returned. The engine menu's rows 209 to 213 take part too, as they have the same mode as the
// build buttons.
int32_t tooltip_of_build_code(int32_t code) {
    // Row 0 is skipped because its index doubles as the answer for no match, and the bound stops
    // before the array's last element, the place of the closing row. The mode has to be tested
    // along with the key, since a key is a build code only in building-cost rows: in row 77 the
    // key 3 is a troop kind, in row 191 the key 3 is a slot, and plain text rows carry 0. Without
    // the mode test, a search for code 0 would stop at row 1, the castle page's button.
    for (int32_t i = 1; i < TOOLTIP_ENTRIES; ++i)
        if (TOOLTIP_TABLE[i].mode == TOOLTIP_MODE_BUILD_COST && TOOLTIP_TABLE[i].key == code) return i;
    // Reached when no building-cost row carries the code. Families of codes are not always covered
    // in full: the garden rows 49 to 51 carry only the first code, that plus 6 and that plus 9, so
    // a code in between gets no row through them. The 0 can't be mistaken for a match, as the loop
    // starts at 1, and it is still a valid index: row 0 has the mode for no tooltip, so looking it
    // up yields an empty entry rather than a read outside the table.
    return 0;
}

}  // namespace vk
