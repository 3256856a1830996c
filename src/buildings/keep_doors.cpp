#include "buildings/keep_doors.h"

#include "buildings/building_types.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "world/world_map.h"

namespace vk {

namespace {

// The first castle piece of each kind (see keep_doors.h): the side doors
// one per keep look, the middle door and its top one more in a view turned
// by a quarter, the side doors' tops one more for the two larger keeps, the
// middle door's arches one per keep type.
constexpr int32_t LEFT_DOORS = 1314;
constexpr int32_t RIGHT_DOORS = 1318;
constexpr int32_t MIDDLE_DOOR = 1322;
constexpr int32_t SIDE_DOOR_TOP = 1324;
constexpr int32_t MIDDLE_TOP = 1326;
constexpr int32_t MIDDLE_ARCHES = 1328;

// The doors of keeps 40 and 41 (the keeps whose doors are of kind 2) look
// alike; keeps 42, 43 and 44 have doors of their own.
int32_t door_look_of_keep(int32_t keep_type) { return keep_type <= BUILDING_KEEP_2 ? 0 : keep_type - BUILDING_KEEP_2; }

}  // namespace

KeepDoorLook keep_door_look(int32_t door_type, int32_t keep_type, bool turned) {
    if (is_keep_type(keep_type) == 0) return {building_type_info(door_type).first_frame, type_top_frame(door_type), 0};
    const int32_t look = door_look_of_keep(keep_type);
    const int32_t larger = keep_type >= BUILDING_KEEP_4 ? 1 : 0;
    const int32_t turn = turned ? 1 : 0;
    switch (door_type) {
        case BUILDING_KEEP_DOOR_LEFT: return {LEFT_DOORS + look, SIDE_DOOR_TOP + larger, 0};
        case BUILDING_KEEP_DOOR_RIGHT: return {RIGHT_DOORS + look, SIDE_DOOR_TOP + larger, 0};
        case BUILDING_KEEP_DOOR:
            return {MIDDLE_DOOR + turn, MIDDLE_TOP + turn, MIDDLE_ARCHES + keep_type - BUILDING_KEEP_1};
        default: return {0, 0, 0};
    }
}

int32_t keep_type_of_door(const Structure& door) {
    const Structure* keep = g_structure_table.at(door.parent_slot);
    if (keep == nullptr || keep->state == STRUCTURE_FREE || is_keep_type(keep->type) == 0) return 0;
    // A slot reused after the keep went is not this door's keep.
    if (door.link_id != 0 && keep->link_id != door.link_id) return 0;
    return keep->type;
}

bool view_turned_by_a_quarter() {
    const int32_t r = g_world_map.rotation;
    return r == 2 || r == 6;
}

}  // namespace vk
