/*
 * Holds the table that gives interface entries their place on the panel, with exceptions by
 * mission, and the lookup that reads it. Small constexpr builders make the rows: uc_row fills in
 * the defaults, and moved, kept and withheld each take a record by value and hand back a changed
 * copy, so a row is a chain of edits. find_uc_entry walks a table until the closing row, whose
 * default x is -1. A mission's withheld flag is read only when that mission also has a position of
 * its own, which ties the two kinds of edit together.
 */
#include "ui/uc_layout.h"

namespace vk {

namespace {

// Builds a row with the default place (x, y) and no exceptions. Without coordinates the place is
// (0, 0), which the lookup treats as an ordinary position. x must not be -1 in a row meant to be
// found, because that value ends the search.
constexpr UcLayoutRecord uc_row(int32_t id, const char* name, int32_t x = 0, int32_t y = 0) {
    // The braces zero the mission arrays, and zero is not neutral there: a position of 0 would
    // count as a real place and enabled 0 as withheld. The loop below therefore has to overwrite
    // every slot.
    UcLayoutRecord r{x, y, id, name, {}, {}, {}};
    for (int32_t m = 0; m < UC_MISSIONS; ++m) {
        // -1 means the mission has no place of its own and the default applies. The lookup tests
        // only mission_x for it.
        r.mission_x[m] = -1;
        r.mission_y[m] = -1;
        r.enabled[m] = 1;
    }
    return r;
}

// Gives one mission its own position. Missions count from 1 and the arrays from 0, so mission 27
// goes into slot 26. A second call for the same mission replaces the first. The mission must lie
// in 1..UC_MISSIONS, as nothing is checked here, and x must not be -1, which would read as no
// position.
constexpr UcLayoutRecord moved(UcLayoutRecord r, int32_t mission, int32_t x, int32_t y) {
    r.mission_x[mission - 1] = x;
    r.mission_y[mission - 1] = y;
    return r;
}

// Moved to its default position for the missions first..last.
constexpr UcLayoutRecord kept(UcLayoutRecord r, int32_t first, int32_t last) {
    // Both ends are included, and a first above last changes nothing. The coordinates equal the
    // fallback, so the real effect is that mission_x is no longer -1 and the lookup reads the
    // mission's enabled flag.
    for (int32_t m = first; m <= last; ++m) r = moved(r, m, r.default_x, r.default_y);
    return r;
}

// Clears the enabled flag for the missions first..last, both included. The flag has no effect
// alone: a mission to be withheld also needs moved or kept. The order of those calls does not
// matter, as they write different arrays.
constexpr UcLayoutRecord withheld(UcLayoutRecord r, int32_t first, int32_t last) {
    for (int32_t m = first; m <= last; ++m) r.enabled[m - 1] = 0;
    return r;
}

// Missions 1 to 6, 27, 29 and 31 have places of their own; the others use (467, 527). Through
// find_uc_entry, mission 1 gives (51, 503) enabled, mission 7 meets -1 and gives (467, 527)
// enabled, and mission 2 gives (118, 506) with disabled set to 1.
constexpr UcLayoutRecord keeps_row() {
    UcLayoutRecord r = uc_row(UC_KEEPS, "UC_KEEPS", 467, 527);
    r = moved(r, 1, 51, 503);
    r = moved(r, 2, 118, 506);
    r = moved(r, 3, 464, 528);
    r = moved(r, 4, 468, 527);
    r = moved(r, 5, 457, 533);
    r = moved(r, 6, 449, 512);
    r = moved(r, 27, 468, 527);
    // The same numbers as the default place, yet needed: without this call mission_x would stay -1
    // for mission 29 and the withheld flag set at the end would go unread.
    r = moved(r, 29, 467, 527);
    r = moved(r, 31, 468, 527);
    r = withheld(r, 2, 2);
    return withheld(r, 29, 29);
}

// The place is (299, 498) in every mission; the kept calls make the lookup read the enabled flag.
// Mission 13 is kept and withheld and comes back disabled, while mission 24 is only kept and comes
// back enabled. UC_MISSIONS has to be at least 36, the highest mission written below.
constexpr UcLayoutRecord stables_row() {
    UcLayoutRecord r = uc_row(UC_BLD_STABLES, "UC_BLD_STABLES", 299, 498);
    r = kept(r, 13, 19);
    r = kept(r, 22, 24);
    r = kept(r, 31, 31);
    r = kept(r, 36, 36);
    r = withheld(r, 13, 19);
    r = withheld(r, 21, 23);
    r = withheld(r, 30, 30);
    return withheld(r, 35, 35);
}

}  // namespace

// Positions not listed stay at (0, 0) until the panels that use them are laid out.
// The unit-command page: its orders in three columns 34 apart at the left
// (stances; patrol, stop, disband; attack here, launch a cow, the engine
// menu), the engine menu's choices in the places of the second and third
// rows, the engine menu's back button below its opener, and the eight kinds
// of the selection in a row 46 apart to their right.
const UcLayoutRecord UC_LAYOUT_TABLE[] = {
    uc_row(UC_TOWERS, "UC_TOWERS"),
    uc_row(UC_GATEHOUSES, "UC_GATEHOUSES"),
    keeps_row(),
    uc_row(UC_BLD_ARMOURY, "UC_BLD_ARMOURY"),
    uc_row(UC_BLD_BARRACKS_STONE, "UC_BLD_BARRACKS_STONE"),
    uc_row(UC_BLD_BARRACKS_WOOD, "UC_BLD_BARRACKS_WOOD"),
    stables_row(),
    uc_row(UC_WALL_SINGLE, "UC_WALL_SINGLE"),
    uc_row(UC_WALL_CRENAL, "UC_WALL_CRENAL"),
    uc_row(UC_WALL_STAIRS, "UC_WALL_STAIRS"),
    uc_row(UC_WALL_WOODEN, "UC_WALL_WOODEN"),
    uc_row(UC_BRAZIER, "UC_BRAZIER"),
    uc_row(UC_KILLING_PITS, "UC_KILLING_PITS"),
    uc_row(UC_SIEGE_TENT_1, "UC_SIEGE_TENT_1", 592, 476),
    uc_row(UC_SIEGE_TENT_2, "UC_SIEGE_TENT_2"),
    uc_row(UC_SIEGE_TENT_3, "UC_SIEGE_TENT_3"),
    uc_row(UC_TOWER_A, "UC_TOWER_A"),
    uc_row(UC_TOWER_B, "UC_TOWER_B"),
    uc_row(UC_TOWER_C, "UC_TOWER_C"),
    uc_row(UC_TOWER_D, "UC_TOWER_D"),
    uc_row(UC_TOWER_E, "UC_TOWER_E"),
    uc_row(UC_TOWER_F, "UC_TOWER_F"),
    uc_row(UC_GATE_SMALL_WOODEN, "UC_GATE_SMALL_WOODEN"),
    uc_row(UC_GATE_LARGE_WOODEN, "UC_GATE_LARGE_WOODEN"),
    uc_row(UC_GATE_SMALL_STONE, "UC_GATE_SMALL_STONE"),
    uc_row(UC_GATE_LARGE_STONE, "UC_GATE_LARGE_STONE"),
    uc_row(UC_DRAWBRIDGE, "UC_DRAWBRIDGE"),
    uc_row(UC_MOAT, "UC_MOAT"),
    // The keeps stand in one row from the tutorial's pointing place for the
    // first keep (120, 515).
    uc_row(UC_KEEPS_A, "UC_KEEPS_A", 105, 500),
    uc_row(UC_KEEPS_B, "UC_KEEPS_B", 142, 500),
    uc_row(UC_KEEPS_C, "UC_KEEPS_C", 179, 500),
    uc_row(UC_KEEPS_D, "UC_KEEPS_D", 216, 500),
    uc_row(UC_KEEPS_E, "UC_KEEPS_E", 253, 500),
    uc_row(UC_FARMS, "UC_FARMS"),
    uc_row(UC_WORKSHOPS, "UC_WORKSHOPS"),
    uc_row(UC_BLD_HOVEL, "UC_BLD_HOVEL"),
    uc_row(UC_BLD_HOUSE, "UC_BLD_HOUSE"),
    uc_row(UC_BLD_QUARRY, "UC_BLD_QUARRY"),
    uc_row(UC_BLD_WOODCUTTER, "UC_BLD_WOODCUTTER"),
    uc_row(UC_BLD_IRONMINE, "UC_BLD_IRONMINE"),
    uc_row(UC_BLD_PITCH_DUGOUT, "UC_BLD_PITCH_DUGOUT"),
    uc_row(UC_BLD_STOCKPILE, "UC_BLD_STOCKPILE"),
    uc_row(UC_BLD_GRANARY, "UC_BLD_GRANARY"),
    uc_row(UC_BLD_WELL, "UC_BLD_WELL"),
    uc_row(UC_BLD_MILL, "UC_BLD_MILL"),
    uc_row(UC_BLD_TRADEPOST, "UC_BLD_TRADEPOST"),
    uc_row(UC_BLD_BLACKSMITH, "UC_BLD_BLACKSMITH"),
    uc_row(UC_BLD_ARMOURER, "UC_BLD_ARMOURER"),
    uc_row(UC_BLD_TANNER, "UC_BLD_TANNER"),
    uc_row(UC_BLD_FLETCHER, "UC_BLD_FLETCHER"),
    uc_row(UC_BLD_POLETURNER, "UC_BLD_POLETURNER"),
    uc_row(UC_BLD_BAKER, "UC_BLD_BAKER"),
    uc_row(UC_BLD_BREWER, "UC_BLD_BREWER"),
    uc_row(UC_BLD_FARM_WHEAT, "UC_BLD_FARM_WHEAT"),
    uc_row(UC_BLD_FARM_APPLE, "UC_BLD_FARM_APPLE"),
    uc_row(UC_BLD_FARM_HOPS, "UC_BLD_FARM_HOPS"),
    uc_row(UC_BLD_FARM_COWS, "UC_BLD_FARM_COWS"),
    uc_row(UC_BLD_FARM_HUNTER, "UC_BLD_FARM_HUNTER"),
    uc_row(UC_BLD_OX_TETHER, "UC_BLD_OX_TETHER"),
    uc_row(UC_BLD_CHURCHS, "UC_BLD_CHURCHS"),
    uc_row(UC_BLD_INN, "UC_BLD_INN"),
    uc_row(UC_BLD_HEALER, "UC_BLD_HEALER"),
    uc_row(UC_BLD_ENGINEER, "UC_BLD_ENGINEER"),
    uc_row(UC_BLD_TUNNELER, "UC_BLD_TUNNELER"),
    uc_row(UC_BLD_LATRINES, "UC_BLD_LATRINES"),
    uc_row(UC_BLD_BARRED_WINDOWS, "UC_BLD_BARRED_WINDOWS"),
    uc_row(UC_BLD_PARAPETS, "UC_BLD_PARAPETS"),
    uc_row(UC_BLD_GALLOWS, "UC_BLD_GALLOWS"),
    uc_row(UC_BLD_MAYPOLE, "UC_BLD_MAYPOLE"),
    uc_row(UC_BLD_ARCHERY_TARGETS, "UC_BLD_ARCHERY_TARGETS"),
    uc_row(UC_BLD_TROOP_TARGETS, "UC_BLD_TROOP_TARGETS"),
    uc_row(UC_BLD_STOCKS, "UC_BLD_STOCKS"),
    uc_row(UC_ANTIMOAT, "UC_ANTIMOAT"),
    uc_row(UC_CASTLE_DECORATIONS, "UC_CASTLE_DECORATIONS"),
    uc_row(UC_MILITARY_BUILDINGS, "UC_MILITARY_BUILDINGS"),
    uc_row(UC_FLAG_1, "UC_FLAG_1"),
    uc_row(UC_FLAG_2, "UC_FLAG_2"),
    uc_row(UC_FLAG_3, "UC_FLAG_3"),
    uc_row(UC_CREST, "UC_CREST"),
    uc_row(UC_CREST_2, "UC_CREST_2"),
    uc_row(UC_BANNER, "UC_BANNER"),
    uc_row(UC_GARDEN, "UC_GARDEN"),
    uc_row(UC_PUNISHMENTS, "UC_PUNISHMENTS"),
    uc_row(UC_AMUSEMENTS, "UC_AMUSEMENTS"),
    uc_row(UC_BLD_DWELLING, "UC_BLD_DWELLING"),
    uc_row(UC_BLD_CHURCH_1, "UC_BLD_CHURCH_1"),
    uc_row(UC_BLD_CHURCH_2, "UC_BLD_CHURCH_2"),
    uc_row(UC_BLD_CHURCH_3, "UC_BLD_CHURCH_3"),
    uc_row(UC_BLD_GARDEN_1, "UC_BLD_GARDEN_1"),
    uc_row(UC_BLD_GARDEN_2, "UC_BLD_GARDEN_2"),
    uc_row(UC_BLD_GARDEN_3, "UC_BLD_GARDEN_3"),
    uc_row(UC_BLD_GARDEN_4, "UC_BLD_GARDEN_4"),
    uc_row(UC_BLD_GARDEN_5, "UC_BLD_GARDEN_5"),
    uc_row(UC_BLD_GARDEN_6, "UC_BLD_GARDEN_6"),
    uc_row(UC_BLD_GARDEN_7, "UC_BLD_GARDEN_7"),
    uc_row(UC_BLD_GARDEN_8, "UC_BLD_GARDEN_8"),
    uc_row(UC_BLD_GARDEN_9, "UC_BLD_GARDEN_9"),
    uc_row(UC_BLD_GARDEN_10, "UC_BLD_GARDEN_10"),
    uc_row(UC_BLD_GARDEN_11, "UC_BLD_GARDEN_11"),
    uc_row(UC_BLD_GARDEN_12, "UC_BLD_GARDEN_12"),
    uc_row(UC_BLD_FINGERPRESS, "UC_BLD_FINGERPRESS"),
    uc_row(UC_BLD_THUMBSCREW, "UC_BLD_THUMBSCREW"),
    uc_row(UC_BLD_DUNKINGSTOOL, "UC_BLD_DUNKINGSTOOL"),
    uc_row(UC_BLD_STAKE, "UC_BLD_STAKE"),
    uc_row(UC_BLD_FLOGGINGHORSE, "UC_BLD_FLOGGINGHORSE"),
    uc_row(UC_BLD_FAIR, "UC_BLD_FAIR"),
    uc_row(UC_BLD_JOUSTING, "UC_BLD_JOUSTING"),
    uc_row(UC_SUB_TOWERS, "UC_SUB_TOWERS"),
    uc_row(UC_SUB_KEEPS, "UC_SUB_KEEPS"),
    uc_row(UC_SUB_GATEHOUSES, "UC_SUB_GATEHOUSES"),
    uc_row(UC_SUB_MILITARY, "UC_SUB_MILITARY"),
    uc_row(UC_SUB_DECORATION, "UC_SUB_DECORATION"),
    uc_row(UC_SUB_WORKSHOPS, "UC_SUB_WORKSHOPS"),
    uc_row(UC_SUB_CHURCHES, "UC_SUB_CHURCHES"),
    uc_row(UC_SUB_PUNISHMENTS, "UC_SUB_PUNISHMENTS"),
    uc_row(UC_SUB_AMUSEMENTS, "UC_SUB_AMUSEMENTS"),
    uc_row(UC_SUB_FARMS, "UC_SUB_FARMS"),
    uc_row(UC_SUB_MOATS, "UC_SUB_MOATS"),
    uc_row(UC_DIG_MOATS, "UC_DIG_MOATS"),
    uc_row(UC_SUB_GARDENS, "UC_SUB_GARDENS"),
    uc_row(UC_BLD_MANGONEL, "UC_BLD_MANGONEL"),
    uc_row(UC_BLD_CATAPULT, "UC_BLD_CATAPULT", 19, 508),
    uc_row(UC_BLD_TREBUCHET, "UC_BLD_TREBUCHET", 53, 508),
    uc_row(UC_BLD_SIEGE_TOWER, "UC_BLD_SIEGE_TOWER", 87, 508),
    uc_row(UC_BLD_BATTERING_RAM, "UC_BLD_BATTERING_RAM", 19, 542),
    uc_row(UC_BLD_PORTABLE_SHIELD, "UC_BLD_PORTABLE_SHIELD", 53, 542),
    uc_row(UC_BLD_OIL_SMELTER, "UC_BLD_OIL_SMELTER"),
    uc_row(UC_GATEDIRC1, "UC_GATEDIRC1"),
    uc_row(UC_GATEDIRC2, "UC_GATEDIRC2"),
    uc_row(UC_GATEDIRC3, "UC_GATEDIRC3"),
    uc_row(UC_WOODGATE_NORTH, "UC_WOODGATE_NORTH"),
    uc_row(UC_WOODGATE_EAST, "UC_WOODGATE_EAST"),
    uc_row(UC_WOODGATE_SOUTH, "UC_WOODGATE_SOUTH"),
    uc_row(UC_WOODGATE_WEST, "UC_WOODGATE_WEST"),
    uc_row(UC_GATE1_NORTH, "UC_GATE1_NORTH"),
    uc_row(UC_GATE1_EAST, "UC_GATE1_EAST"),
    uc_row(UC_GATE2_NORTH, "UC_GATE2_NORTH"),
    uc_row(UC_GATE2_EAST, "UC_GATE2_EAST"),
    uc_row(UC_MAP_HEIGHT, "UC_MAP_HEIGHT"),
    uc_row(UC_MAP_LANDTYPE, "UC_MAP_LANDTYPE"),
    uc_row(UC_MAP_OBJ, "UC_MAP_OBJ"),
    uc_row(UC_MAP_ANIMAL, "UC_MAP_ANIMAL"),
    uc_row(UC_MAP_WATER, "UC_MAP_WATER"),
    uc_row(UC_MAP_FEATURE, "UC_MAP_FEATURE"),
    uc_row(UC_MAP_GAME, "UC_MAP_GAME"),
    uc_row(UC_MAP_BRUSH, "UC_MAP_BRUSH"),
    uc_row(UC_MAP_SNAP, "UC_MAP_SNAP"),
    uc_row(UC_MAP_DELETE, "UC_MAP_DELETE"),
    uc_row(UC_MAP_RAISE, "UC_MAP_RAISE"),
    uc_row(UC_MAP_LOWER, "UC_MAP_LOWER"),
    uc_row(UC_MAP_MIN, "UC_MAP_MIN"),
    uc_row(UC_MAP_MAX, "UC_MAP_MAX"),
    uc_row(UC_MAP_EQUALIZE, "UC_MAP_EQUALIZE"),
    uc_row(UC_MAP_MOUNTAIN, "UC_MAP_MOUNTAIN"),
    uc_row(UC_MAP_HILL, "UC_MAP_HILL"),
    uc_row(UC_MAP_MID_PLAIN, "UC_MAP_MID_PLAIN"),
    uc_row(UC_MAP_HI_PLAIN, "UC_MAP_HI_PLAIN"),
    uc_row(UC_MAP_LAND, "UC_MAP_LAND"),
    uc_row(UC_MAP_GRASS, "UC_MAP_GRASS"),
    uc_row(UC_MAP_ROCKS, "UC_MAP_ROCKS"),
    uc_row(UC_MAP_PEBBLES, "UC_MAP_PEBBLES"),
    uc_row(UC_MAP_BOULDERS, "UC_MAP_BOULDERS"),
    uc_row(UC_MAP_IRON, "UC_MAP_IRON"),
    uc_row(UC_MAP_DIRT, "UC_MAP_DIRT"),
    uc_row(UC_MAP_STONES, "UC_MAP_STONES"),
    uc_row(UC_MAP_CHESTNUT, "UC_MAP_CHESTNUT"),
    uc_row(UC_MAP_OAK, "UC_MAP_OAK"),
    uc_row(UC_MAP_PINE, "UC_MAP_PINE"),
    uc_row(UC_MAP_BIRCH, "UC_MAP_BIRCH"),
    uc_row(UC_MAP_SHRUB1A, "UC_MAP_SHRUB1A"),
    uc_row(UC_MAP_SHRUB1B, "UC_MAP_SHRUB1B"),
    uc_row(UC_MAP_SHRUB1C, "UC_MAP_SHRUB1C"),
    uc_row(UC_MAP_SHRUB1D, "UC_MAP_SHRUB1D"),
    uc_row(UC_MAP_SHRUB1E, "UC_MAP_SHRUB1E"),
    uc_row(UC_MAP_SHRUB2, "UC_MAP_SHRUB2"),
    uc_row(UC_MAP_DEER, "UC_MAP_DEER"),
    uc_row(UC_MAP_WOLF, "UC_MAP_WOLF"),
    uc_row(UC_MAP_RABBIT, "UC_MAP_RABBIT"),
    uc_row(UC_MAP_BEAR, "UC_MAP_BEAR"),
    uc_row(UC_MAP_SEAGULL, "UC_MAP_SEAGULL"),
    uc_row(UC_MAP_CROW, "UC_MAP_CROW"),
    uc_row(UC_MAP_SEA, "UC_MAP_SEA"),
    uc_row(UC_MAP_SHALLOW, "UC_MAP_SHALLOW"),
    uc_row(UC_MAP_BEACH, "UC_MAP_BEACH"),
    uc_row(UC_MAP_MARSH, "UC_MAP_MARSH"),
    uc_row(UC_MAP_OIL, "UC_MAP_OIL"),
    uc_row(UC_MAP_RIVER, "UC_MAP_RIVER"),
    uc_row(UC_MAP_FORD, "UC_MAP_FORD"),
    uc_row(UC_MAP_FOAM, "UC_MAP_FOAM"),
    uc_row(UC_MAP_RIPPLE, "UC_MAP_RIPPLE"),
    uc_row(UC_MAP_BIGROCK1, "UC_MAP_BIGROCK1"),
    uc_row(UC_MAP_BIGROCK2, "UC_MAP_BIGROCK2"),
    uc_row(UC_MAP_BIGROCK3, "UC_MAP_BIGROCK3"),
    uc_row(UC_MAP_BIGROCK4, "UC_MAP_BIGROCK4"),
    uc_row(UC_MAP_BIGROCK5, "UC_MAP_BIGROCK5"),
    uc_row(UC_MAP_SIGNPOST, "UC_MAP_SIGNPOST"),
    uc_row(UC_MAP_ESTUARY, "UC_MAP_ESTUARY"),
    uc_row(UC_BLD_BALLISTA, "UC_BLD_BALLISTA"),
    uc_row(UC_BLD_POUR_OIL, "UC_BLD_POUR_OIL"),
    uc_row(UC_PATROL, "UC_PATROL", 19, 508),
    uc_row(UC_DISBAND, "UC_DISBAND", 87, 508),
    uc_row(UC_TUNNELHERE, "UC_TUNNELHERE"),
    uc_row(UC_ATTACKHERE, "UC_ATTACKHERE", 19, 542),
    uc_row(UC_LAUNCHCOW, "UC_LAUNCHCOW", 53, 542),
    uc_row(UC_PITCH_DITCH, "UC_PITCH_DITCH"),
    uc_row(UC_MAP_KEEP1, "UC_MAP_KEEP1"),
    uc_row(UC_MAP_KEEP2, "UC_MAP_KEEP2"),
    uc_row(UC_MAP_KEEP3, "UC_MAP_KEEP3"),
    uc_row(UC_MAP_KEEP4, "UC_MAP_KEEP4"),
    uc_row(UC_MAP_KEEP5, "UC_MAP_KEEP5"),
    uc_row(UC_MAP_KEEP6, "UC_MAP_KEEP6"),
    uc_row(UC_MAP_KEEP7, "UC_MAP_KEEP7"),
    uc_row(UC_MAP_KEEP8, "UC_MAP_KEEP8"),
    uc_row(UC_BLD_RUINS1, "UC_BLD_RUINS1"),
    uc_row(UC_BLD_RUINS2, "UC_BLD_RUINS2"),
    uc_row(UC_BLD_RUINS3, "UC_BLD_RUINS3"),
    uc_row(UC_BLD_RUINS4, "UC_BLD_RUINS4"),
    uc_row(UC_BLD_RUINS5, "UC_BLD_RUINS5"),
    uc_row(UC_BLD_RUINS6, "UC_BLD_RUINS6"),
    uc_row(UC_BLD_RUINS7, "UC_BLD_RUINS7"),
    uc_row(UC_BLD_RUINS8, "UC_BLD_RUINS8"),
    uc_row(UC_BLD_RUINS9, "UC_BLD_RUINS9"),
    uc_row(UC_BLD_RUINS10, "UC_BLD_RUINS10"),
    uc_row(UC_BLD_RUINS11, "UC_BLD_RUINS11"),
    uc_row(UC_BLD_RUINS12, "UC_BLD_RUINS12"),
    uc_row(UC_BLD_RUINS13, "UC_BLD_RUINS13"),
    uc_row(UC_KEEPS_ONLY, "UC_KEEPS_ONLY"),
    uc_row(UC_BLD_GRANARY_KEEPS_ONLY, "UC_BLD_GRANARY_KEEPS_ONLY"),
    uc_row(UC_TTS_SPEARMEN, "UC_TTS_SPEARMEN", 130, 478),
    uc_row(UC_TTS_ARCHERS, "UC_TTS_ARCHERS", 176, 478),
    uc_row(UC_TTS_ENGINEERS, "UC_TTS_ENGINEERS", 222, 478),
    uc_row(UC_TTS_PIKEMEN, "UC_TTS_PIKEMEN", 268, 478),
    uc_row(UC_TTS_MACEMEN, "UC_TTS_MACEMEN", 314, 478),
    uc_row(UC_TTS_SWORDSMEN, "UC_TTS_SWORDSMEN", 360, 478),
    uc_row(UC_TTS_XBOWMEN, "UC_TTS_XBOWMEN", 406, 478),
    uc_row(UC_TTS_KNIGHTS, "UC_TTS_KNIGHTS", 452, 478),
    uc_row(UC_TTS_MONKS, "UC_TTS_MONKS"),
    uc_row(UC_TTS_LADDERMEN, "UC_TTS_LADDERMEN"),
    uc_row(UC_PLP_ARCHERS, "UC_PLP_ARCHERS"),
    uc_row(UC_PLP_SPEARMEN, "UC_PLP_SPEARMEN"),
    uc_row(UC_PLP_PIKEMEN, "UC_PLP_PIKEMEN"),
    uc_row(UC_PLP_MACEMEN, "UC_PLP_MACEMEN"),
    uc_row(UC_PLP_XBOWMEN, "UC_PLP_XBOWMEN"),
    uc_row(UC_PLP_SWORDSMEN, "UC_PLP_SWORDSMEN"),
    uc_row(UC_PLP_KNIGHTS, "UC_PLP_KNIGHTS"),
    uc_row(UC_PLP_LADDERMEN, "UC_PLP_LADDERMEN"),
    uc_row(UC_PLP_ENGINEERS, "UC_PLP_ENGINEERS"),
    uc_row(UC_PLP_ENGINEERS_POTS, "UC_PLP_ENGINEERS_POTS"),
    uc_row(UC_PLP_MONKS, "UC_PLP_MONKS"),
    uc_row(UC_PLP_CATAPULTS, "UC_PLP_CATAPULTS"),
    uc_row(UC_PLP_TREBUCHETS, "UC_PLP_TREBUCHETS"),
    uc_row(UC_PLP_BATTERING_RAM, "UC_PLP_BATTERING_RAM"),
    uc_row(UC_PLP_SIEGE_TOWERS, "UC_PLP_SIEGE_TOWERS"),
    uc_row(UC_PLP_PORTABLE_SHIELDS, "UC_PLP_PORTABLE_SHIELDS"),
    uc_row(UC_PLP_TUNNELERS, "UC_PLP_TUNNELERS"),
    uc_row(UC_TTS_TUNNELERS, "UC_TTS_TUNNELERS"),
    uc_row(UC_STANCE_STAND, "UC_STANCE_STAND", 19, 474),
    uc_row(UC_STANCE_DEFENSIVE, "UC_STANCE_DEFENSIVE", 53, 474),
    uc_row(UC_STANCE_AGGRESSIVE, "UC_STANCE_AGGRESSIVE", 87, 474),
    uc_row(UC_STOP, "UC_STOP", 53, 508),
    uc_row(UC_BUILD, "UC_BUILD", 87, 542),
    moved(uc_row(UC_BACK, "UC_BACK", 87, 558), 21, 88, 558),
    uc_row(UC_CESS_PIT, "UC_CESS_PIT"),
    uc_row(UC_BURNING_STAKE, "UC_BURNING_STAKE"),
    uc_row(UC_GIBBET, "UC_GIBBET"),
    uc_row(UC_DUNGEON, "UC_DUNGEON"),
    uc_row(UC_RACK_STRETCHING, "UC_RACK_STRETCHING"),
    uc_row(UC_RACK_FLOGGING, "UC_RACK_FLOGGING"),
    uc_row(UC_CHOPPING_BLOCK, "UC_CHOPPING_BLOCK"),
    uc_row(UC_DUNKING_STOOL, "UC_DUNKING_STOOL"),
    uc_row(UC_DOG_CAGE, "UC_DOG_CAGE"),
    uc_row(UC_STATUE, "UC_STATUE"),
    uc_row(UC_SHRINE, "UC_SHRINE"),
    uc_row(UC_BEE_HIVE, "UC_BEE_HIVE"),
    uc_row(UC_DANCING_BEAR, "UC_DANCING_BEAR"),
    uc_row(UC_POND, "UC_POND"),
    uc_row(UC_BEAR_CAVE, "UC_BEAR_CAVE"),
    uc_row(UC_POND_LARGE, "UC_POND_LARGE"),
    uc_row(UC_HEADS_ON_SPIKES, "UC_HEADS_ON_SPIKES"),
    uc_row(0, nullptr, -1, -1),
};

// Finds an entry's place and state for a mission and returns them through the three references.
// disabled is the reverse of the table's flag: 1 means withheld. The first row with the id wins,
// so a later duplicate would never be reached. An id the table lacks gives (0, 0) and enabled, the
// same answer as a row without coordinates. apply_uc_layout calls this once for each widget with a
// layout id.
void find_uc_entry(const UcLayoutRecord* table, int32_t id, int32_t& x, int32_t& y, int32_t& disabled,
                   int32_t mission) {
    // Set before the first return, so the outputs are defined for a null table and an unknown id
    // too.
    x = y = disabled = 0;
    if (!table) return;
    // The closing row is known by its default x alone and the loop has no other bound. A table
    // without one would be read past its end, and a -1 in an earlier row would hide the rows after
    // it.
    for (const UcLayoutRecord* r = table; r->default_x != -1; ++r) {
        if (r->id != id) continue;
        // The default place stands unless the mission's own place replaces it below. On this path
        // disabled stays 0, whatever the enabled array holds.
        x = r->default_x;
        y = r->default_y;
        // The range test has to come before the array is read. Mission 0, a negative number or one
        // above UC_MISSIONS takes the default place and stays enabled.
        if (mission >= 1 && mission <= UC_MISSIONS && r->mission_x[mission - 1] != -1) {
            x = r->mission_x[mission - 1];
            // x and y are replaced as a pair, so a mission's entry needs both even if one equals
            // the default, as for the keeps in mission 4: (468, 527) against (467, 527).
            y = r->mission_y[mission - 1];
            // For the keeps, mission 29 holds enabled 0 and gives disabled 1; mission 31 holds 1
            // and gives 0.
            disabled = r->enabled[mission - 1] ? 0 : 1;
        }
        return;
    }
}

}  // namespace vk
