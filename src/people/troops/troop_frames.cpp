/*
 * Steps a troop through a frame table and turns the entry into a picture number, falling back on
 * the last entry once the table has run out.
 */
#include "people/troops/troop_frames.h"

namespace vk {

int32_t last_frame_entry(const FrameTable& table) {
    int32_t last = 0;
    for (int32_t i = 0; i < table.length; ++i) {
        const int32_t e = frame_entry(table, i);
        // An entry of 0 or less closes the table before its length.
        if (e <= 0) break;
        last = e;
    }
    return last;
}

int32_t play_troop_anim(Chimp& c, const TroopAnim& a) {
    const int32_t e = a.table.entries != nullptr ? frame_entry(a.table, c.anim_frame_no) : 0;
    c.anim_offset = e;
    if (e > 0) {
        c.gfx_no = troop_frame(a.first, a.views, c.view_facing, e);
        return 1;
    }
    if (a.table.entries != nullptr) {
        const int32_t last = last_frame_entry(a.table);
        if (last > 0) c.gfx_no = troop_frame(a.first, a.views, c.view_facing, last);
    }
    animation_finished = 1;
    return 0;
}

}  // namespace vk
