// People, missiles and plants on the map: the objects of each tile, drawn
// during the renderer's terrain pass (step 10 of a tile) either at once or
// through a draw bucket so that the rows in front of them are painted first,
// and the drawing of a queued person when its bucket is flushed.
//
// Presentation only: the only writes are to the people's drawing fields
// (screen rectangle, vanish count, one-shot markers) and the pick results.
#pragma once

#include <cstdint>

namespace vk {

struct Chimp;
struct DrawEntry;

// The sprite collections the map's objects and icons are drawn from, by
// their numbers in the built-in list (0 when a name is absent).
struct ObjectCollections {
    int32_t floats, floats_new, float_pop_circ, anim_flag_small, anim_castle, cracks, body_gate;
    int32_t anim_goods, anim_shields, anim_woodcutter, anim_iron_miner, anim_hunter, anim_blacksmith;
    int32_t smoke_30x30, anim_baker, anim_brewer, anim_quarry, anim_inn, anim_boiled_oil, anim_farmer;
    int32_t anim_windmill, anim_stables, anim_chopping_block;
    int32_t anim_flags, anim_heads, body_brazier, body_tent, body_mangonel, body_ballista;
    int32_t body_fire, body_fire2, body_disease, blast3, body_missile_cow;
};
const ObjectCollections& object_collections();
// A collection's number in the built-in list, 0 when absent.
int32_t collection_number(const char* name);

// The drawing fields of a person under the names the map's drawing uses.
struct PersonLook {
    int32_t lift;          // drawing lift while climbing a link
    int32_t height_bonus;  // height of a building top under the person
    int32_t draw_layer;    // 1 queue four rows, 2 queue five rows, -1 never queued by the tile rule
    int32_t sprite_offset_x, sprite_offset_y;
    int32_t bar_offset;  // top of the click box inside the sprite
};
PersonLook person_look(const Chimp& c);

// The screen rectangle of a person on a tile drawn at (x, y) with drawn
// height h, and its image (a global image index, 0 none).
struct PersonPlacement {
    int32_t x, y, w, h;
    int32_t image;
};
PersonPlacement place_person(const Chimp& c, int32_t tile_x, int32_t tile_y, int32_t drawn_height);

// The height at which objects stand on a tile: the drawn height, plus the
// building top on a solid footprint cell, plus a wall's lift.
int32_t object_height_on_tile(int32_t tile, int32_t drawn_height);

// Step 10 of the terrain pass: missile shadows, the drawbridge's icons, the
// people, the other missiles and the growing plant of the tile.
void draw_tile_objects(int32_t tile, int32_t x, int32_t y, int32_t drawn_height);

// A person's bucket entry (owner above 0) when its bucket is flushed.
void draw_queued_person(const DrawEntry& e);

}  // namespace vk
