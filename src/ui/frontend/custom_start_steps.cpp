#include "ui/frontend/custom_start_steps.h"

#include "buildings/lords.h"
#include "net/game_facts.h"
#include "world/camera.h"
#include "world/tile_searcher.h"

namespace vk {

void finish_custom_start_view(bool attacking, bool army_map) {
    g_game_facts.mission = CUSTOM_GAME_MISSION;
    if (attacking) {
        // The map's first attack point, when it has one (both coordinates
        // set); the view is kept on the map either way.
        const int16_t* point = g_lords_state.game.remembered_entry_points[0];
        if (point[0] != 0 && point[1] != 0) world_view_centre_on_xy(point[0], point[1]);
        world_view_clamp();
    }
    if (army_map) g_tile_searcher.clear_exclusion_zone(ARMY_MAP_EXCLUSION_RADIUS);
}

}  // namespace vk
