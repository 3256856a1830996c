#include "people/siege/siege_tents.h"

#include "buildings/lords.h"
#include "net/game_sync.h"
#include "people/chimp_update.h"
#include "people/chimps.h"
#include "people/siege/engines.h"
#include "platform/core/math_scratch.h"

namespace vk {

namespace {

constexpr int16_t HUMAN_STONES = 20;
constexpr int16_t COMPUTER_STONES = 40;

}  // namespace

int32_t siege_tent_engine_type(int32_t random) { return (random & 2) != 0 ? PERSON_TREBUCHET : PERSON_CATAPULT; }

void behave_siege_tent() {
    Chimp* cp = chimp_at(current_chimp);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.frame_layout = 0;
    c.gfx_no = (c.random + 1) & 3;
    // One count per tick: a tick on which the animation clock has already
    // moved the counter is not counted twice.
    if (c.frame_advanced == 0) ++c.anim_frame_no;
    if (c.anim_frame_no <= SIEGE_TENT_TICKS) return;
    c.status = CHIMP_TYPE_CHANGE;
    c.queued_type = static_cast<int16_t>(siege_tent_engine_type(c.random));
    c.queued_ai_status = ENGINE_WAIT_FOR_CREW;
    // The new engine faces the first lord's keep.
    const LordRecord& first = g_lords_state.lords[1];
    g_math.direction8_from_delta(c.tile_x, c.tile_y, first.key_buildings[KEY_BUILDING_KEEP].x,
                                 first.key_buildings[KEY_BUILDING_KEEP].y);
    if (g_math.direction >= 0 && g_math.direction <= 7) c.facing = static_cast<int16_t>(g_math.direction);
    c.engine_target_tile = 0;
    // A tent is made without stones: its engine gets the load every new
    // field engine has.
    if (c.ammunition <= 0) c.ammunition = player_slot_used(c.player) != 0 ? HUMAN_STONES : COMPUTER_STONES;
}

}  // namespace vk
