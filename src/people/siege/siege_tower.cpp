/*
 * Runs one tick of a siege tower as a state machine on `ai_status`: it waits until four engineers
 * are inside, follows its orders, turns to the wall and docks. Docking places a building whose
 * record holds the tower's slot and serial, while the tower holds the building's number, and that
 * pair is checked before the building is written to or removed. While docked the tower's health is
 * copied to the building; if the building goes, the tower leaves too, and a wrecked tower takes
 * its building with it. The sprite parts are set afresh in each state, so a state that needs
 * another layout overrides it afterwards.
 */
#include "people/siege/siege_tower.h"

#include "buildings/building_types.h"
#include "buildings/lord_stats.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/person_queries.h"
#include "people/siege/siege_crew.h"
#include "platform/core/random_table.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

namespace vk {

namespace {

// The frame runs hold one frame per view facing: base 1..8, body 9..16, raised ramp 73..80. The
// lowered ramp has one per two facings, 81..84, followed by the single wreck frame 85.
constexpr int32_t BODY_FRAME = 9;
constexpr int32_t RAMP_RAISED_FRAME = 73;
constexpr int32_t RAMP_LOWERED_FRAME = 81;
constexpr int16_t RAMP_LOWERED_OFFSET = -51;
constexpr int16_t BODY_OFFSET = 71;
constexpr int32_t WRECK_FRAME = 85;
constexpr int32_t WRECK_TICKS = 20;
constexpr int32_t PLATFORM_SIZE = 3;
constexpr int32_t PLATFORM_VARIANT = 15;
// The 16 tiles at distance 2 from the tower, which is the edge of the 5 x 5 square just outside
// the 3 x 3 platform. They are shuffled so that neighbours in the list are not neighbours on the
// ground.
constexpr int32_t CREW_OUT_RING[16][2] = {{0, -2},  {2, -1}, {-2, 2}, {2, 1},   {-2, -1}, {2, 0},  {-2, 1}, {2, 2},
                                          {-2, -2}, {1, -2}, {0, 2},  {-1, -2}, {2, -2},  {-1, 2}, {1, 2},  {-2, 0}};

// The warning to the local player that an enemy tower stands at his walls,
// at most once a minute by the wall clock (it changes nothing in the game).
constexpr uint32_t TOWER_WARNING_GAP_MS = 60000;
uint32_t g_tower_warning_ms = 0;

// The three sprite parts: base, body and ramp, in the order the view needs.
void tower_frames(Chimp& c, bool lowered) {
    const int32_t vf = c.view_facing;
    // At view facing 6 the raised ramp is ((6 + 4) & 7) + 73 = 75 and the lowered one 6 / 2 + 81 =
    // 84.
    const int32_t ramp = lowered ? vf / 2 + RAMP_LOWERED_FRAME : ((vf + 4) & 7) + RAMP_RAISED_FRAME;
    const int16_t ramp_offset = lowered ? RAMP_LOWERED_OFFSET : 0;
    const int32_t base = vf + 1, body = vf + BODY_FRAME;
    // In these three views the ramp is the first part, in the others the last. Each offset has to
    // move with its part, or the body's 71 would land on the ramp or the base.
    if (vf == 0 || vf == 6 || vf == 7) {
        c.frame_layout = 99;
        c.gfx_no = ramp;
        c.part2_gfx_no = base;
        c.part3_gfx_no = body;
        c.part_offset[0] = ramp_offset;
        c.part_offset[1] = 0;
        c.part_offset[2] = BODY_OFFSET;
    } else {
        c.frame_layout = 19;
        c.gfx_no = base;
        c.part2_gfx_no = body;
        c.part3_gfx_no = ramp;
        c.part_offset[0] = 0;
        c.part_offset[1] = BODY_OFFSET;
        c.part_offset[2] = ramp_offset;
    }
}

// Changing `target_type` matters as much as the state: left at `TOWER_ORDER_DOCK`, the next walk
// would be taken for a docking run by `moving`.
void drop_order(Chimp& c) {
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    c.ai_status = MOVER_DECIDE;
    c.engine_target_tile = 0;
    c.target_type = TOWER_ORDER_DROPPED;
    c.target_tile = 0;
    c.dock_tile() = 0;
}

// The search beside the wall tile is repeated and must still give the tile stored with the order.
// The zero test comes first so that an unset dock tile cannot match a search result of 0.
bool dock_tile_holds(int32_t slot, Chimp& c) {
    return c.dock_tile() != 0 && reachable_tile_beside(slot, c.target_tile) == c.dock_tile();
}

// Serves plain moves and docking runs alike; `target_type` tells them apart. A plain move ends in
// `MOVER_DECIDE`, a docking run in `TOWER_TURN_TO_WALL` or with its order dropped.
void moving(int32_t slot, Chimp& c) {
    tower_frames(c, false);
    c.base_frame = BODY_FRAME;
    siege_mover_gait(c);
    ChimpManager& people = g_chimp_manager;
    const bool docking = c.target_type == TOWER_ORDER_DOCK;
    if (people.chimp_route_finished(slot) == 0) {
        // On the way the dock tile is tested on one clock tick in eight. The person's random
        // number shifts the tick, so towers with different low bits search on different ticks: low
        // bits 5 match a clock ending in 5.
        if (docking && ((c.random ^ g_lords_state.game.game_clock) & 7) == 0 && !dock_tile_holds(slot, c)) {
            people.clear_chimp_path(slot);
            drop_order(c);
        }
        return;
    }
    if (!docking) {
        c.speed_bonus = 0;
        c.anim_frame_no = 0;
        c.ai_status = MOVER_DECIDE;
        c.engine_target_tile = 0;
        c.target_tile = 0;
        return;
    }
    // The route ended short of the destination, so a new one is sought. The state stays as it is
    // and the next tick looks again.
    if (people.at_destination(slot) == 0) {
        people.walk_to_tile(slot, c.dest_x, c.dest_y, ROUTE_NEW_SEARCH);
        return;
    }
    // Tested once more on arrival, because up to seven ticks may have passed since the last test
    // on the way.
    if (dock_tile_holds(slot, c)) {
        c.speed_bonus = 0;
        c.anim_frame_no = 0;
        c.ai_status = TOWER_TURN_TO_WALL;
    } else {
        drop_order(c);
    }
}

// The tower's building around it. A refused placement (or one that made no
// new platform) leaves no building to take over: the tower stays undocked.
int32_t place_platform(int32_t slot, Chimp& c) {
    WorldMap& m = g_world_map;
    // The number and serial of the last building are kept to recognise a new one. The number alone
    // would not do, since a new building may reuse the same slot with another serial.
    const int32_t before = m.last_placed;
    const int32_t before_serial = g_structure_table.at(before) != nullptr ? g_structure_table.slots[before].serial : 0;
    // A nonzero result is a refusal. Starting one tile back on both axes centres the footprint on
    // the tower: at (50, 40) it covers 49..51 by 39..41.
    if (place_building(c.player, c.tile_x - 1, c.tile_y - 1, BUILD_CODE_SIEGE_PLATFORM, PLATFORM_SIZE,
                       PLATFORM_VARIANT) != 0)
        return 0;
    Structure* b = g_structure_table.used(m.last_placed);
    if (b == nullptr || b->type != BUILDING_SIEGE_PLATFORM || (m.last_placed == before && b->serial == before_serial))
        return 0;
    // `own_platform` accepts the building only while both values match, so a later person in the
    // same slot cannot claim it.
    b->recorded_person = static_cast<int16_t>(slot);
    b->recorded_serial = c.serial;
    return m.last_placed;
}

// A human lord's crew steps out around the docked tower.
void crew_out(int32_t slot, Chimp& c) {
    ChimpManager& people = g_chimp_manager;
    TileSearcher& search = g_tile_searcher;
    // The starting tile comes from the shared random table, which is then advanced. Both must
    // happen on every machine alike to keep a networked game in step.
    int32_t ring = g_random_table.value_a & 15;
    g_random_table.next_random_a();
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t member = c.crew_members[k];
        Chimp* m = chimp_at(member);
        // A slot that was freed or given to another person since the crew went in is passed over.
        if (m == nullptr || m->status == CHIMP_FREE || m->serial != c.crew_serials[k]) continue;
        m->group_scratch2 = 0;
        m->engine_target_tile = 0;
        m->anim_frame_no = 0;
        m->ai_status = AI_FADE;
        // The reverse of `fade_into_engine`: from 32 down by 2 a step, 16 steps to 0, after which
        // the engineer decides anew.
        m->fade = 32;
        m->fade_step = -2;
        m->resume_ai_status = AI_DECIDE;
        m->state_ticks = 0;
        m->faces_view = 1;
        m->path_length = 0;
        m->fight_cooldown = 0;
        // Stays the tower's own tile if none of the 16 ring tiles will do.
        int32_t x = c.tile_x, y = c.tile_y;
        for (int32_t tries = 0; tries < 16; ++tries) {
            const int32_t tx = c.tile_x + CREW_OUT_RING[ring][0], ty = c.tile_y + CREW_OUT_RING[ring][1];
            // The position carries over to the next engineer, who thus begins at the tile after
            // the one just taken.
            ring = (ring + 1) & 15;
            if (search.find_tile_at_unit_height(slot, tx, ty, 1) != 0 ||
                search.find_tile_at_unit_height(slot, tx, ty, 0) != 0) {
                x = search.result_c[0];
                y = search.result_c[1];
                break;
            }
        }
        const int32_t t = tile_at(x, y);
        people.place_chimp_at_tile(member, x, y, t >= 0 ? g_world_map.height[t] : c.z);
        // The next tile is made equal to the present one so that no half-made step is left, and
        // the fine position is the tile's centre: x = 10 gives 84.
        m->next_tile_x = static_cast<int16_t>(x);
        m->next_tile_y = static_cast<int16_t>(y);
        m->next_tile = m->tile;
        m->fine_x = static_cast<int16_t>(x * 8 + 4);
        m->fine_y = static_cast<int16_t>(y * 8 + 4);
        people.update_sprite_offset(member);
        people.stop_chimp_movement(member);
        m->base_frame = 1;
        m->frame_layout = 16;
    }
    // With no crew on record, `siege_crew_dies` removes nobody when the tower falls, and `removed`
    // books no loss. The engineers outside live on.
    c.crew = 0;
}

void turn_to_wall(int32_t slot, Chimp& c) {
    c.frame_delay = 5;
    c.faces_view = 0;
    tower_frames(c, false);
    // Turning goes on only when the animation clock steps, so `frame_delay` sets its pace.
    if (c.frame_advanced == 0) return;
    // A nonzero result means the turn is not finished; the platform waits for the tower to face
    // the wall.
    if (g_chimp_manager.turn_chimp_toward_tile(slot, c.target_x, c.target_y) != 0) return;
    const int32_t building = place_platform(slot, c);
    if (building == 0) {
        c.anim_frame_no = 0;
        c.ai_status = MOVER_DECIDE;
        return;
    }
    c.anim_frame_no = 0;
    c.ai_status = AI_SIEGE_TOWER_DOCKED;
    // A computer lord's crew stays inside, so `crew` remains 4 and those engineers die with the
    // tower.
    if (!siege_mover_human_played(c)) {
        remove_group_member(slot, c.tribe);
    } else {
        deselect_chimp(slot);
        trim_sync_selection(c.player, slot, 0);
        crew_out(slot, c);
    }
    c.building = static_cast<int16_t>(building);
}

// The docked tower's building, while it is still the one that holds it.
Structure* own_platform(int32_t slot, const Chimp& c) {
    Structure* b = g_structure_table.used(c.building);
    if (b == nullptr || b->type != BUILDING_SIEGE_PLATFORM || b->recorded_person != slot ||
        b->recorded_serial != c.serial)
        return nullptr;
    return b;
}

void remove_platform(int32_t slot, Chimp& c) {
    // The building number may by now belong to some other building, so nothing is deleted unless
    // the link holds both ways. The number is cleared in either case.
    if (own_platform(slot, c) != nullptr) {
        g_structure_table.quiet_removal = 1;
        g_structure_table.delete_structure_and_linked(c.building);
    }
    c.building = 0;
}

void warn_local_player(const Chimp& c) {
    if (c.player == g_net_session.local_slot) return;
    Host* h = host();
    if (h == nullptr) return;
    const uint32_t now = h->millis();
    // Unsigned subtraction gives the right gap even when the millisecond clock wraps round to 0.
    if (now - g_tower_warning_ms <= TOWER_WARNING_GAP_MS) return;
    if (g_net_session.networked == 0) g_sound_director.play_speech("General_Warning5.wav");
    g_tower_warning_ms = now;
}

void docked(int32_t slot, Chimp& c) {
    c.draw_mode = 2;
    c.frame_delay = 5;
    c.faces_view = 0;
    tower_frames(c, true);
    // Has to follow `tower_frames`, which sets the layout to 99 or 19.
    c.frame_layout = 0;
    c.military = 0;
    // Takes back the troop that `siege_mover_bookkeeping` counted earlier in this same tick. The
    // engine count is left standing.
    if (LordRecord* l = g_lords_state.lord(c.player)) --l->troop_count_1340;
    warn_local_player(c);
    Structure* b = own_platform(slot, c);
    if (b == nullptr) {
        // The building went without a blow that told the tower.
        c.building = 0;
        c.ai_status = AI_FADE_OUT;
        return;
    }
    // The building gets the tower's share of health: 300 of 400 on a building of 1000 gives 750.
    // The product is formed in 64 bits, and the test above keeps a zero maximum from dividing.
    if (c.max_hps > 0)
        b->hit_points = static_cast<int16_t>(static_cast<int64_t>(b->max_hit_points) * c.hps / c.max_hps);
}

// Unlike `siege_crew_fade_out` this takes a single tick. A loss is booked only with four engineers
// on record, which a human lord's docked tower no longer has.
void removed(int32_t slot, Chimp& c) {
    c.status = CHIMP_REMOVED;
    if (c.disbanded == 0 && c.crew == 4) tally_unit(c.player, slot);
    remove_platform(slot, c);
}

void destroyed(int32_t slot, Chimp& c) {
    c.part2_gfx_no = 0;
    c.part3_gfx_no = 0;
    c.part_offset[0] = 16;
    c.part_offset[1] = 0;
    c.part_offset[2] = 0;
    // The platform stands while the wreck is shown and goes on the 21st tick, when the count first
    // passes 20.
    if (siege_mover_wreck(c, WRECK_FRAME, WRECK_TICKS)) remove_platform(slot, c);
}

}  // namespace

void behave_siege_tower() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    // Runs before the state is looked at, so the tower counts as a troop in every state; `docked`
    // undoes that for itself.
    siege_mover_bookkeeping(c);
    c.param = 0;
    c.part_colour = 0;
    c.base_frame = BODY_FRAME;
    switch (c.ai_status) {
        case MOVER_DECIDE:
            c.anim_sub_state = -1;
            c.speed_bonus = 0;
            tower_frames(c, false);
            // Also the way back: once the crew search has set `crew` to 4 and returned the tower
            // here, it stays and waits for orders.
            if (c.crew < 4) c.ai_status = MOVER_CREW_WAIT;
            return;
        case MOVER_CREW_WAIT:
            c.faces_view = 0;
            tower_frames(c, false);
            // Overrides the layout `tower_frames` has just chosen, so it must come after it.
            c.frame_layout = 0;
            c.anim_frame_no = 0;
            siege_mover_wait_for_crew(slot, c);
            return;
        case MOVER_MOVING:
        case AI_WALK_TO_ORDER: moving(slot, c); return;
        case TOWER_TURN_TO_WALL: turn_to_wall(slot, c); return;
        case AI_SIEGE_TOWER_DOCKED: docked(slot, c); return;
        case AI_FADE_OUT: removed(slot, c); return;
        case AI_DEATH_FIRST:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER: destroyed(slot, c); return;
        default: return;
    }
}

}  // namespace vk
