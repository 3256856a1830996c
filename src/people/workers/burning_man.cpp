/*
 * Plays out the end of a burning person as a small state machine on the current chimp: one short
 * run, a collapse, then removal. Each tick first writes the ownerless, unselectable and dying
 * marks again and only then handles the state. When no route can be found the collapse starts at
 * once. Removal here means setting the status to CHIMP_REMOVED; the record is not cleared.
 */
#include "people/workers/burning_man.h"

#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/chimps.h"

#include <array>

namespace vk {

namespace {

// The collapse: 1..23, then 23 held 42 times (65 entries), then the end.
constexpr std::array<int8_t, 66> make_collapse() {
    std::array<int8_t, 66> t{};
    size_t n = 0;
    for (int32_t v = 1; v <= 23; ++v) t[n++] = static_cast<int8_t>(v);
    for (int32_t k = 0; k < 42; ++k) t[n++] = 23;
    // Entries 0 to 22 hold 1 to 23, entries 23 to 64 hold 23, and the 0 at 65 ends the table, so a
    // longer hold needs a larger array too.
    t[n] = 0;
    return t;
}
constexpr std::array<int8_t, 66> COLLAPSE_ENTRIES = make_collapse();
static_assert(COLLAPSE_ENTRIES[22] == 23 && COLLAPSE_ENTRIES[64] == 23 && COLLAPSE_ENTRIES[65] == 0);
const FrameTable FRAMES_COLLAPSE = {COLLAPSE_ENTRIES.data(), static_cast<int32_t>(COLLAPSE_ENTRIES.size())};

constexpr int32_t COLLAPSE_FIRST_FRAME = 121;
constexpr int32_t COLLAPSE_LAST_FRAME = 305;  // + the view facing
constexpr int32_t RUN_LAYOUT = 16;
constexpr int32_t RUN_BASE_FRAME = 1;
constexpr int32_t RUN_STEP_DELAY = 2;
constexpr int32_t PATH_STEPS_SHORT = 4;  // he falls short of his route's end

// Clears what the run left in the animation fields, so that the collapse does not begin part of
// the way through.
void start_collapse(Chimp& c) {
    c.anim_frame_no = 0;
    c.anim_sub_state = 0;
    c.ai_status = AI_DEATH_BURNING;
}

}  // namespace

void behave_burning_man() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    ChimpManager& people = g_chimp_manager;
    // Whatever else wrote there in between: nobody's, unselectable, dying.
    c.speed_bonus = 0;
    c.player = 0;
    c.owner_bit = 255;
    c.owner_mask = 255;
    c.param = 0;
    c.dying = 1;
    c.selected = 0;
    c.fade = 8;

    switch (c.ai_status) {
        case AI_DECIDE:
            c.frame_layout = 0;
            c.gfx_no = c.view_facing + 1;
            if (people.walk_wander_route(slot, 0, WANDER_ONE_WAY, WANDER_LOOSE) != 0) {
                c.ai_status = AI_WANDER;
                people.advance_path(slot, PATH_STEPS_SHORT);
            } else {
                start_collapse(c);
            }
            return;
        case AI_WANDER:
            c.base_step_delay = RUN_STEP_DELAY;
            c.base_frame = RUN_BASE_FRAME;
            c.frame_layout = RUN_LAYOUT;
            if (people.chimp_is_standing(slot) != 0) start_collapse(c);
            return;
        // Whichever of these death states he is put in, he plays the same collapse; a 0 from
        // play_frames means that it is over.
        case AI_DEATH_FIRST:
        case AI_DEATH_FALL:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING:
            c.facing = 0;
            c.frame_delay = 3;
            c.frame_layout = 0;
            if (play_frames(c, FRAMES_COLLAPSE, COLLAPSE_FIRST_FRAME, COLLAPSE_LAST_FRAME + c.view_facing, true) == 0)
                c.status = CHIMP_REMOVED;
            return;
        case AI_FADE_OUT: c.status = CHIMP_REMOVED; return;
        default: return;
    }
}

}  // namespace vk
