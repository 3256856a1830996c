// Farm fields: the crop stages of the wheat and hops fields, the farm state
// that tells the farmer what to do next, and the field and fence pictures.
//
// A field tile keeps its crop stage in the map's wall-damage byte. Wheat:
// 0 bare, 1 sown, 2-10 growing, 11-100 ripe, 101-119 withered, 120 cut,
// 121 a sheaf to collect. Hops: 0-1 bare, 2-13 growing, 14-27 ripe, 28-31
// past ripe, 32-79 withered (bare at the next step), 80-84 harvested (grows
// on to 85, then bare). The cattle farm's fence tiles hold their direction
// code there.
//
// The operations are `StructureTable`'s (structures.h): the growth steps,
// the drawing and the farmers' two queries.
#pragma once

#include <cstdint>

namespace vk {

// Farm states: what the farmer does next.
constexpr int16_t FARM_WAIT = 2;
constexpr int16_t FARM_PREPARE = 3;  // wheat: plough and sow; hops: plant
constexpr int16_t FARM_TEND = 5;     // wheat: tend the sown tiles; hops: harvest
constexpr int16_t FARM_HARVEST = 6;  // wheat
constexpr int16_t FARM_COLLECT = 8;  // wheat: collect the sheaves

// Wheat stages.
constexpr uint8_t WHEAT_BARE = 0;
constexpr uint8_t WHEAT_SOWN = 1;
constexpr uint8_t WHEAT_GROWING = 2;
constexpr uint8_t WHEAT_RIPE = 11;
constexpr uint8_t WHEAT_RIPE_LAST = 100;
constexpr uint8_t WHEAT_RUINED = 101;
constexpr uint8_t WHEAT_CUT = 120;
constexpr uint8_t WHEAT_SHEAF = 121;
// Hops stages.
constexpr uint8_t HOPS_GROWING = 2;
constexpr uint8_t HOPS_RIPE = 14;
constexpr uint8_t HOPS_RIPE_LAST = 27;
constexpr uint8_t HOPS_RUINED = 28;
constexpr uint8_t HOPS_WITHERED = 32;
constexpr uint8_t HOPS_HARVESTED = 80;

// Ticks of the field timer between two growth steps.
constexpr int32_t WHEAT_GROWTH_TICKS = 150;
constexpr int32_t HOPS_GROWTH_TICKS = 400;

// The cattle farm's tile list: four cow spots, then the fence tiles.
constexpr int32_t CATTLE_COW_SPOTS_LISTED = 4;
constexpr int32_t CATTLE_FENCE_TILES = 23;

// The picture of a field tile (an offset into the farmland collection) by
// its crop stage and the tile's random value.
int32_t wheat_field_picture(int32_t stage, int32_t tile_random);
int32_t hops_field_picture(int32_t stage, int32_t tile_random);

// The wheat field's drawing order: list positions from 0.
extern const int8_t WHEAT_DRAW_ORDER[36];

}  // namespace vk
