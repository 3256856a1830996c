// Where the mill's working parts lie, shared by its drawing (cut into tile
// pieces) and the pictures the game lays over it (anim_windmill): the
// game draws each part's frame with its top left at a fixed offset from
// the footprint's front tile, so the pictures put the sails on the tower's
// hub, the millstone in its window and the flour sack at its door.
//
// Offsets are screen pixels from the front tile's place (the top left of
// its diamond, where the game draws a building's parts from); the mill
// stands on a footprint of side 3, whose middle column is 14 pixels right
// of that place and whose ground middle 9 pixels above it.
#pragma once

#include "iso_draw.h"

namespace vk::datakit::mill_geometry {

inline constexpr int SIDE = 3;
inline constexpr Pt GROUND = {14, -9};
// The tower: a tapering smock, 36 pixels across at its foot and 22 at its
// top, 120 high, under a cap 18 high.
inline constexpr int FOOT_HALF = 18, TOP_HALF = 11, TOWER_HEIGHT = 120, CAP_RISE = 18;
// The sails turn about the hub on the tower's front edge, near its top,
// and reach 42 pixels from it (within the footprint's width).
inline constexpr Pt HUB = {GROUND.x, GROUND.y + TOP_HALF / 2 - TOWER_HEIGHT + 8};
inline constexpr int SAIL_REACH = 42;
// The window on the right face through which the millstone shows: its
// middle, half its width and its height (below the sails' sweep).
inline constexpr Pt STONE_WINDOW = {GROUND.x + 8, GROUND.y - 36};
inline constexpr int STONE_WINDOW_HALF = 6, STONE_WINDOW_HEIGHT = 14;
// The door on the left face, and the flour sack that fills before it: the
// sack's foot.
inline constexpr Pt DOOR = {GROUND.x - 6, GROUND.y + 6};
inline constexpr Pt SACK = {GROUND.x - 14, GROUND.y + 12};

// Where the game lays the parts' frames (their top left): the stone turning
// idle and the miller at the stone, the grinding's flour, the sails.
inline constexpr Pt STONE_AT = {-78, -259};
inline constexpr Pt FLOUR_AT = {-78, -208};
inline constexpr Pt SAILS_AT = {-89, -292};

// The parts' frames: the stone turning idle 1-15, the miller at the stone
// 16-30, the grinding 31-165 (one a step of its 135), the sails 166-180.
inline constexpr int LOOP_STEPS = 15, GRIND_STEPS = 135;
inline constexpr int FIRST_STONE = 1, FIRST_MILLER = 16, FIRST_GRIND = 31, FIRST_SAIL = 166;
inline constexpr int FRAMES = FIRST_SAIL + LOOP_STEPS - 1;

}  // namespace vk::datakit::mill_geometry
