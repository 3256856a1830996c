// The three doors of a keep (types 71 left, 72 right, 73 middle) look like
// the doors of the keep that made them (`Structure.parent_slot`): their
// pictures in the castle pieces (sprite set 52) by the keep's type, and for
// the middle door by whether the view is turned by a quarter.
//
// The castle pieces hold, from frame 1314: the left door of each of the four
// keep looks (1314-1317), the right door of each (1318-1321), the middle door
// as the view shows it at rotations 0 and 4 and at 2 and 6 (1322, 1323), the
// side doors' tops of the smaller and the larger keeps (1324, 1325), the
// middle door's top at rotations 0/4 and 2/6 (1326, 1327), and the middle
// door's arch of each keep type 40-44 (1328-1332).
#pragma once

#include <cstdint>

namespace vk {

struct Structure;

struct KeepDoorLook {
    int32_t frame;       // the door's ground piece
    int32_t top_frame;   // the door's top
    int32_t work_frame;  // the middle door's arch; 0 for the side doors
};

// The look of door type 71-73 of a keep of type 40-44; `turned`: the view
// at rotation 2 or 6. Any other keep type gives the door type's own frames.
KeepDoorLook keep_door_look(int32_t door_type, int32_t keep_type, bool turned);

// The type of the keep (40-44) that the door belongs to, 0 when its parent
// slot holds no keep.
int32_t keep_type_of_door(const Structure& door);

// The view at rotation 2 or 6.
bool view_turned_by_a_quarter();

}  // namespace vk
