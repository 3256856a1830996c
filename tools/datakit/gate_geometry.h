// Where the gates' openings lie, shared by the gatehouse drawings (cut into
// tile pieces) and the pictures the game lays over their openings: the
// portcullis of the stone gatehouses (body_gate) and the doors of the wooden
// gate (anim_castle). The game draws those pictures at fixed offsets from
// the footprint's front tile, so the drawings put their openings where the
// pictures fall.
//
// Ground units: a footprint of side n spans 0..16 n along each tile axis;
// axis 80 runs its passage along x (its opening on the right front face),
// axis 81 along y (on the left front face).
#pragma once

namespace vk::datakit::gate_geometry {

// The stone gatehouses: the opening is 32 units wide, centred on its face,
// and 44 pixels high; the body stands 128 pixels high, its two towers 24
// more.
inline constexpr int STONE_OPENING_HALF = 16;
inline constexpr int STONE_OPENING_HEIGHT = 44;
inline constexpr int STONE_BODY_HEIGHT = 128;
inline constexpr int STONE_TOWER_RISE = 24;
// The wooden gate: a 20-unit opening 34 pixels high in a 52-pixel frame.
inline constexpr int WOOD_OPENING_HALF = 10;
inline constexpr int WOOD_OPENING_HEIGHT = 34;
inline constexpr int WOOD_FRAME_HEIGHT = 52;

// The bottom edge of an opening in a picture laid over it: from (x0, y0) at
// its left end to (x1, y1) at its right, in the picture's pixels.
struct Sill {
    int x0, y0, x1, y1;
};
// The portcullis pictures (body_gate 1-6 for axis 81, 7-12 for axis 80),
// drawn by the game 17 (axis 80) or -86 (axis 81) pixels right of the great
// gatehouse's front tile and 94 above it: the opening's sill in them.
inline constexpr Sill PORTCULLIS_SILL_80 = {37, 90, 69, 74};
inline constexpr Sill PORTCULLIS_SILL_81 = {28, 74, 60, 90};
inline constexpr int PORTCULLIS_W = 80, PORTCULLIS_H = 96;
// The wooden gate's closed doors (anim_castle 6 for axis 80, 8 for axis
// 81), drawn 17 or -21 pixels right of its front tile and 55 above it.
inline constexpr Sill WOOD_DOOR_SILL_80 = {11, 64, 31, 54};
inline constexpr Sill WOOD_DOOR_SILL_81 = {1, 54, 21, 64};
inline constexpr int WOOD_DOOR_W = 34, WOOD_DOOR_H = 66;

}  // namespace vk::datakit::gate_geometry
