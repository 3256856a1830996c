// The per-tile bits of the world map: the tile flags (`WorldMap.tile_flags`),
// the appearance bits the map passes and the renderer share
// (`WorldMap.appearance_bits`) and the texture kinds (`WorldMap.texture_kind`,
// which on river tiles holds the river edge bits instead). They are bit sets
// of the layer's own integer type, combined with | and tested with &.
#pragma once

#include <cstdint>

namespace vk {

// ---------------------------------------------------------------------------
// Tile flags (`WorldMap.tile_flags`).
constexpr uint32_t TILE_WATER = 0x1;
constexpr uint32_t TILE_WALL_FIXED = 0x2;
constexpr uint32_t TILE_FARM_AREA = 0x4;
constexpr uint32_t TILE_PITCH_DITCH = 0x8;
constexpr uint32_t TILE_BORDER_OUTER = 0x10;
constexpr uint32_t TILE_BORDER_INNER = 0x20;
constexpr uint32_t TILE_WATER_MARK = 0x40;
constexpr uint32_t TILE_ROUGH_BLOCKING = 0x80;
constexpr uint32_t TILE_WALL = 0x100;
constexpr uint32_t TILE_WALL_PIECE = 0x200;
constexpr uint32_t TILE_FOOTPRINT_OPEN = 0x400;
constexpr uint32_t TILE_STAIRS = 0x800;
constexpr uint32_t TILE_PLANT = 0x1000;
constexpr uint32_t TILE_PLANT_AREA = 0x2000;
constexpr uint32_t TILE_MOAT_MARKED = 0x4000;
constexpr uint32_t TILE_TEXTURED = 0x8000;
constexpr uint32_t TILE_WALL_LIGHT = 0x10000;
constexpr uint32_t TILE_STONE = 0x20000;
constexpr uint32_t TILE_ROUGH_OPEN = 0x40000;
constexpr uint32_t TILE_IRON = 0x80000;
constexpr uint32_t TILE_RIVER = 0x100000;
constexpr uint32_t TILE_FORD = 0x200000;
constexpr uint32_t TILE_WALL_CORNER = 0x400000;
constexpr uint32_t TILE_LADDER = 0x800000;
constexpr uint32_t TILE_FIELD_WHEAT = 0x1000000;
constexpr uint32_t TILE_FIELD_HOPS = 0x2000000;
constexpr uint32_t TILE_FIELD_APPLES = 0x4000000;
constexpr uint32_t TILE_FIELD_CATTLE = 0x8000000;
constexpr uint32_t TILE_FOOTPRINT_SOLID = 0x10000000;
constexpr uint32_t TILE_MARSH = 0x20000000;
constexpr uint32_t TILE_MOAT = 0x40000000;
constexpr uint32_t TILE_PITCH_GROUND = 0x80000000;

// Either border ring: stops every brush, pass and search.
constexpr uint32_t TILE_BORDER_MASK = TILE_BORDER_OUTER | TILE_BORDER_INNER;
// The four farm fields.
constexpr uint32_t TILE_FIELDS = TILE_FIELD_WHEAT | TILE_FIELD_HOPS | TILE_FIELD_APPLES | TILE_FIELD_CATTLE;
// Tiles no unit enters on foot.
constexpr uint32_t IMPASSABLE_MASK = TILE_WATER | TILE_BORDER_OUTER | TILE_BORDER_INNER | TILE_ROUGH_BLOCKING |
                                     TILE_FOOTPRINT_OPEN | TILE_PLANT | TILE_RIVER | TILE_WALL_CORNER |
                                     TILE_FIELD_HOPS | TILE_FIELD_CATTLE | TILE_MOAT;
static_assert(IMPASSABLE_MASK == 0x4a5014b1u);
// Tiles that are not plain ground: none of these lets the appearance pass
// look for a corner piece between two walls.
constexpr uint32_t TILE_NOT_PLAIN_GROUND = TILE_WATER | TILE_ROUGH_BLOCKING | TILE_WALL | TILE_FOOTPRINT_OPEN |
                                           TILE_STONE | TILE_ROUGH_OPEN | TILE_IRON | TILE_RIVER | TILE_FIELDS |
                                           TILE_FOOTPRINT_SOLID | TILE_MARSH | TILE_PITCH_GROUND;
static_assert(TILE_NOT_PLAIN_GROUND == 0xbf1e0581u);

// ---------------------------------------------------------------------------
// Appearance bits (`WorldMap.appearance_bits`). Some bits mean one thing on
// land and another on water or pitch-ditch tiles: each meaning has its name.
constexpr uint16_t APPEARANCE_COVERED_SIDE_B = 0x0001;  // the neighbour on view side b is not lower
constexpr uint16_t APPEARANCE_COVERED_SIDE_A = 0x0002;
constexpr uint16_t APPEARANCE_SIDE_PART = APPEARANCE_COVERED_SIDE_A | APPEARANCE_COVERED_SIDE_B;
// The building pass draws a building's moving parts at tiles with these
// (icons alone, parts alone, or both: the base).
constexpr uint16_t APPEARANCE_BUILDING_ICONS = 0x0004;
constexpr uint16_t APPEARANCE_BUILDING_PARTS = 0x0008;
constexpr uint16_t APPEARANCE_BUILDING_DRAW = APPEARANCE_BUILDING_ICONS | APPEARANCE_BUILDING_PARTS;
constexpr uint16_t APPEARANCE_DOOR = 0x0004;      // a keep's middle door: the schematic view draws a door
constexpr uint16_t APPEARANCE_OPEN_TOP = 0x0010;  // nothing rises over the tile; flat decorations allowed
constexpr uint16_t APPEARANCE_RISE = 0x0020;      // drawn raised (90, or 64 on a light wall)
// Corner pieces toward the four screen sides; on water the shore states.
constexpr uint16_t APPEARANCE_CORNER_1 = 0x0040;
constexpr uint16_t APPEARANCE_CORNER_2 = 0x0080;
constexpr uint16_t APPEARANCE_CORNER_3 = 0x0100;
constexpr uint16_t APPEARANCE_CORNER_4 = 0x0200;
constexpr uint16_t APPEARANCE_CORNERS = 0x03c0;
constexpr uint16_t APPEARANCE_NO_DEMOLISH = 0x0400;  // wall and moat tiles the demolish pointer refuses
constexpr uint16_t APPEARANCE_CLIFF = 0x0800;
constexpr uint16_t APPEARANCE_MAP_OBJECTS = 0x1000;  // placed map objects (missiles) lie on the tile
constexpr uint16_t APPEARANCE_RUIN_1 = 0x2000;       // first ruin variant
constexpr uint16_t APPEARANCE_DITCH_SHOWN = 0x2000;  // on a pitch ditch: the ditch is drawn
constexpr uint16_t APPEARANCE_RUIN_2 = 0x4000;       // second ruin variant
constexpr uint16_t APPEARANCE_DITCH_BLAZE = 0x4000;  // on a pitch ditch: its blaze is still to be drawn
constexpr uint16_t APPEARANCE_GHOST = 0x8000;        // a tile of a pending placement's ghost

// ---------------------------------------------------------------------------
// Texture kinds (`WorldMap.texture_kind`) of land tiles.
constexpr uint8_t TEXTURE_WORN = 0x02;  // worn ground; on high ground the high-ground kind
constexpr uint8_t TEXTURE_PLATEAU = 0x04;
constexpr uint8_t TEXTURE_HIGH_PLATEAU = 0x08;
constexpr uint8_t TEXTURE_SAND = 0x10;
constexpr uint8_t TEXTURE_WATER_GROUND = 0x20;
constexpr uint8_t TEXTURE_STONY = 0x40;
constexpr uint8_t TEXTURE_SCORCHED = 0x80;  // burnt pitch ditch

// The edge bits the water pass keeps in `WorldMap.texture_kind` of river
// tiles (and the join bit of water tiles).
constexpr uint8_t RIVER_EDGE_BOTH_DROP = 0x01;  // both front sides drop
constexpr uint8_t RIVER_EDGE_RIGHT_DROP = 0x02;
constexpr uint8_t RIVER_EDGE_LEFT_DROP = 0x04;
// Where river meets water: on a river tile an orthogonal neighbour is water,
// on a water tile one is river.
constexpr uint8_t RIVER_EDGE_JOIN = 0x08;
constexpr uint8_t RIVER_EDGE_RUN = 0x10;
constexpr uint8_t RIVER_EDGE_DIRECTED = 0x20;  // a directed overlay in the second layer
constexpr uint8_t RIVER_EDGE_FALL = 0x40;      // a river neighbour more than 16 higher
constexpr uint8_t RIVER_EDGE_RISE = 0x80;      // a river neighbour higher by up to 16

}  // namespace vk
