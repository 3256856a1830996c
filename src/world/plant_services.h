// The operations persons and buildings call on single plants: the
// woodcutter's choice of a tree, its chops and the wood it carries off, the
// orchard's apple trees and the apple farmer's search for a ripe one, and
// the birds that nest in trees and fly up when somebody walks past.
//
// They are members of `Vegetation` (vegetation.h); these free functions call
// them on the global object. A caller holds a plant as (slot, serial); every
// operation that takes a serial does nothing (false, 0) when it no longer
// matches. Distances are max(|dx|, |dy|) in tiles.
#pragma once

#include <cstdint>

namespace vk {

int32_t woodcutter_find_tree(int32_t player, int32_t x, int32_t y);
bool plant_still_standing(int32_t slot, int32_t serial);
bool plant_has_wood(int32_t slot, int32_t serial);
int32_t plant_chop(int32_t slot, int32_t amount, int32_t serial);
void plant_take_wood(int32_t slot, int32_t serial);
void farm_crop_add(int32_t building, int32_t x, int32_t y);
int32_t farm_find_ripe_crop(int32_t x, int32_t y, int32_t side);
void settle_birds_near(int32_t x, int32_t y);
void plants_around_person(int32_t person);

}  // namespace vk
