// Building sprites: what moves or changes on top of a building's footprint
// tiles. The building pass of the renderer calls these at the tiles of a
// building whose appearance bits 4 or 8 are set: the whole-sprite body and
// status icons (`draw_building_icons`), the drawbridge's body under a clip
// line (`draw_building_base`) and the per-type animated parts with the
// health bar and the icons (`draw_building_parts`). The building logic sets
// the frames; this only draws them.
#pragma once

#include <cstdint>

namespace vk {

struct Structure;

// Another lord's building the player clicked (slot and serial, 0 none),
// published by the interface each frame: its health bar shows while the
// slot still holds that building.
struct ShownForeignBuilding {
    int32_t building = 0;
    int32_t serial = 0;
};
extern ShownForeignBuilding g_shown_foreign_building;

constexpr int32_t BUILDING_PART_SLOTS = 21;

// The drawing fields of a building record under the names the drawing uses.
// The record keeps them as: body frame = the work frame, body collection =
// the type's sprite set, body offset = the anchor offsets, body enabled =
// the may-work word, body level = the work overlay's fade, parts shown,
// part frames = the 21 words from offset 56 (slot 19 the owner's flag),
// fade stage = the working-fade level, type state = the work state; the
// marker and icon requests sit in words the table otherwise carries
// (see building_sprites.cpp).
struct BuildingLook {
    int32_t colour;  // palette lord of the building's sprites and flags
    int32_t sprite_dx, sprite_dy;
    int32_t draw_frame, draw_collection, draw_enabled;
    int32_t has_parts;
    int32_t part_frames[BUILDING_PART_SLOTS];
    int32_t parts_hidden;
    int32_t fade_stage;
    int32_t draw_level;
    int32_t flash;
    int32_t busy_icon;
    int32_t sprite_hidden;
    int32_t alert_icon;
    int32_t type_state, type_substate;
    int32_t part_level;
};
BuildingLook building_look(const Structure& s);
// The look as a view turned by the rotation (0..7) shows it: the record
// keeps the gates' leaf and cracks on their own axis and the drawbridge's
// and towers' frames as the unturned view sees them (the tick never reads
// the view), so the gates swap axes at quarter turns, the drawbridge shows
// the frames of its facing in the view and the towers the joins of the
// sides facing the viewer.
BuildingLook building_look_in_view(const Structure& s, int32_t rotation);
// The interior light that the local player's pointer or open page switches
// on in every store of a building type: on this machine only, the granaries
// or armouries show their piles from their stock until the next logic tick
// has run. The records, which every machine keeps alike, are left as they are.
void light_stores_here(int32_t type);
bool stores_lit_here(int32_t type);
// The one-shot marker request (1 or 2), cleared once drawn.
void set_building_flash(Structure& s, int32_t value);
void set_building_icons(Structure& s, int32_t busy, int32_t alert);
void set_building_parts_hidden(Structure& s, int32_t hidden);
void set_building_sprite_hidden(Structure& s, int32_t hidden);
void set_building_substate(Structure& s, int32_t substate, int32_t part_level);

void draw_building_icons(int32_t building, int32_t x, int32_t y, int32_t tile);
void draw_building_base(int32_t building, int32_t x, int32_t y, int32_t tile, int32_t clipped);
void draw_building_parts(int32_t building, int32_t x, int32_t y, int32_t tile);

// The schematic view's colour class of a building type: -1 keeps its
// sprite, 3 special, else a colour class (-1 for types outside the table).
int32_t schematic_class(int32_t type);

// The building pass's call at a building tile (inside its pixel test): the
// drawbridge's base and the icons or parts chosen by the tile's appearance
// bits, unless the schematic view shows the building as a colour.
void draw_building_tile_sprites(int32_t building, int32_t tile, int32_t x, int32_t y, int32_t rise, int32_t elevation);

}  // namespace vk
