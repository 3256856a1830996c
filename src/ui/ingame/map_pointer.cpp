#include "ui/ingame/map_pointer.h"

namespace vk {

// The pointer control arrives with the in-game interface.
MapPointer g_map_pointer;
PanelSelection g_panel_selection;

// The marker animation runs with the map pointer control; until it is built
// the markers show their first frame.
int32_t pointer_marker_frame() { return 1; }

int32_t pointer_mode_footprint(int32_t mode) {
    struct Range {
        int16_t first, last, size;
    };
    static constexpr Range CLASSES[] = {
        {120, 123, 0}, {129, 129, 0}, {148, 148, 0}, {210, 211, 0}, {270, 286, 0},
        {58, 58, 1},   {98, 99, 1},   {248, 251, 1}, {322, 322, 1},
        {44, 45, 2},   {55, 55, 2},   {59, 59, 2},   {104, 104, 2}, {106, 107, 2}, {110, 110, 2},
        {160, 165, 2}, {176, 176, 2}, {252, 257, 2}, {306, 306, 2}, {313, 321, 2},
        {51, 51, 3},   {74, 74, 3},   {78, 78, 3},   {140, 143, 3}, {166, 168, 3}, {175, 175, 3},
        {177, 177, 3}, {190, 194, 3}, {305, 305, 3}, {308, 308, 3}, {310, 310, 3}, {312, 312, 3},
        {330, 330, 3},
        {50, 50, 4},   {54, 54, 4},   {57, 57, 4},   {66, 66, 4},   {75, 76, 4},   {80, 85, 4},
        {90, 91, 4},   {111, 111, 4}, {169, 171, 4}, {180, 180, 4}, {258, 260, 4},
        {52, 52, 5},   {77, 77, 5},   {86, 89, 5},   {92, 92, 5},   {102, 102, 5}, {105, 105, 5},
        {112, 112, 5}, {144, 145, 5}, {301, 304, 5}, {307, 307, 5}, {311, 311, 5}, {324, 326, 5},
        {56, 56, 6},   {65, 65, 6},   {93, 93, 6},   {95, 95, 6},   {113, 114, 6}, {327, 328, 6},
        {60, 62, 7},   {101, 101, 7}, {146, 147, 7},
        {63, 63, 9},   {70, 71, 9},   {96, 96, 9},
        {73, 73, 10},
        {64, 64, 11},  {72, 72, 11},
        {97, 97, 13},
    };
    for (const Range& r : CLASSES)
        if (mode >= r.first && mode <= r.last) return r.size;
    return -1;
}

}  // namespace vk
