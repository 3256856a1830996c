// Step terrain, heights and link climbing: what each step does to a person's
// height, step delay, wading depth and visibility, the climb through a
// ladder link, the sprite offset inside a tile and the tunneller's path.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "people/chimp_walk.h"
#include "people/chimps.h"
#include "people/chimp_behaviours.h"
#include "military/siege_engines.h"
#include "buildings/gates.h"
#include "world/terrain_damage.h"
#include "world/vegetation.h"
#include "world/map_passes.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

// Per-sub-step drawing offset by view facing 0..7.
constexpr int16_t FACING_OFFSET[8][2] = {{2, -1}, {4, 0}, {2, 1}, {0, 2}, {-2, 1}, {-4, 0}, {-2, -1}, {0, -2}};

// Ladder frames, one entry per 8 ticks of a rung (96 ticks: 12 entries, and
// one spare for safety).
constexpr int32_t LADDER_UP[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12};
constexpr int32_t LADDER_DOWN[13] = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1};
// A rung takes 96 ticks and 15 units of height. Five rungs end any climb, so it lasts at most 480
// ticks and covers 75 units.
constexpr int32_t RUNG_TICKS = 96;
constexpr int32_t RUNG_HEIGHT = 15;
constexpr int32_t LAST_RUNG = 5;

const Structure* building_on_tile(int32_t tile) {
    // An index off the map gives no building, so callers may pass a leg end or next tile
    // unchecked. A freed structure record counts as no building too.
    if (tile < 0 || tile >= MAP_TILES) return nullptr;
    const Structure* s = structure_at(g_world_map.building_id[tile]);
    return s != nullptr && s->state != STRUCTURE_FREE ? s : nullptr;
}

bool wall_tile(int32_t tile) {
    return tile >= 0 && tile < MAP_TILES && (g_world_map.tile_flags[tile] & TILE_WALL) != 0;
}

// The live link the person climbs through, or nullptr when it is gone
// (inactive, or its serial no longer the one joined).
const RegionLink* climbed_link(const Chimp& c) {
    // The serial tells a link from a later one that took over its slot; without it a climber could
    // carry on along a stranger's ladder.
    if (c.route_link <= 0 || c.route_link >= REGION_LINK_SLOTS) return nullptr;
    const RegionLink& l = g_tile_searcher.links[c.route_link];
    if (l.active == 0 || l.serial != c.route_link_serial) return nullptr;
    return &l;
}

}  // namespace

// Turns the position inside a tile (0..7 on both axes) into a screen offset for the map's
// rotation. The results run from 0 to 28 across and 0 to 14 down. The tile centre (4, 4) gives
// (14, 8) at rotation 0.
void sprite_offset_for(int32_t fine_x, int32_t fine_y, int32_t rotation, int16_t& dx, int16_t& dy) {
    const int32_t fx = fine_x & 7, fy = fine_y & 7;
    int32_t u = fx, v = fy;
    switch (rotation) {
        // The quarter turns swap or mirror the axes with 7 - n, which keeps them within 0..7. At
        // rotation 2 the centre becomes u = 4, v = 3, hence (16, 7).
        case 2: u = fy, v = 7 - fx; break;
        case 4: u = 7 - fx, v = 7 - fy; break;
        case 6: u = 7 - fy, v = fx; break;
        default: break;
    }
    dx = static_cast<int16_t>(14 + 2 * u - 2 * v);
    dy = static_cast<int16_t>(u + v);
}

// Works out what the tile just entered does to the person. The step delay is built up in a local
// from the base delay, slope or group pace first and wading on top, and stored once, so nothing
// carries over from the step before.
void ChimpManager::apply_step_terrain(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    const int32_t t = c.tile;
    if (t < 0 || t >= MAP_TILES) return;
    WorldMap& m = g_world_map;
    const uint32_t f = m.tile_flags[t];
    const int32_t base = c.base_step_delay;

    if (c.climb_slowdown > 0) --c.climb_slowdown;
    if (c.climb_slowdown < 0) c.climb_slowdown = 0;
    // Cleared on each step and set again only on level ground, so a slope breaks the group's pace.
    c.group_paced = 0;

    const int32_t plant = m.plant_id[t];
    if (plant > 0 && plant < 2000) mark_plant_trampled(plant);

    int32_t delay = base;
    // On a ladder tile the height is left alone, or it would be pulled to the ground height
    // against the climb.
    if ((f & TILE_LADDER) == 0) {
        const int32_t h = m.height[t];
        // The height eases towards the tile's instead of jumping. From 10 to a tile at 20 the
        // difference is 10, so z becomes 14 with delay +4; on further tiles at 20 it goes to 17
        // (+3), 19 (+1) and 20 (+0).
        const int32_t d = h - c.z;
        int32_t z = c.z;
        // More than 16 is no slope a person could be eased over; he is put at the new height at
        // once, with no extra delay.
        if (d > 16) {
            z = h;
        } else if (d >= 12) {
            z += 4, delay = base + 5, c.climb_slowdown = 12;
        } else if (d >= 8) {
            z += 4, delay = base + 4, c.climb_slowdown = 8;
        } else if (d >= 4) {
            z += 3, delay = base + 3;
        } else if (d >= 2) {
            z += 2, delay = base + 1;
        } else if (d == 1) {
            z += 1;
        } else if (d < 0) {
            // Going down mirrors the climb in smaller steps and adds no delay: a drop of 10 takes
            // off 3.
            const int32_t e = -d;
            if (e > 16) z = h;
            else if (e >= 12) z -= 4;
            else if (e >= 8) z -= 3;
            else if (e >= 4) z -= 2;
            else z -= 1;
        } else if (c.military != 0 && c.tribe > 0) {
            // Level ground: a group member keeps the group's pace.
            const int32_t pace = group_march_delay(c.tribe);
            // A negative pace means the base delay stands. Otherwise the slower of the two counts,
            // so the group can hold a person back but never hurry him.
            if (pace >= 0) {
                delay = std::max(pace, base);
                c.group_paced = 1;
            }
        }
        c.z = static_cast<int16_t>(z);
    }

    // Wading through moat, marsh and fords; drying afterwards.
    const bool marsh = (f & TILE_MARSH) != 0 && (m.blend_code[t] & 63) != 1;
    if ((f & TILE_MOAT) != 0 || marsh) {
        // Depth grows by 4 a step up to 24, and the delay grows with it: the first step gives 4
        // and +3, the second 8 and +4, the third 12 and +6.
        c.wading = static_cast<uint8_t>(std::min(c.wading + 4, 24));
        delay += c.wading < 5 ? 3 : (c.wading < 10 ? 4 : 6);
    } else if ((f & TILE_FORD) != 0) {
        // The cap is 16 here, so someone coming out of a moat at 24 drops to 16 on his first ford
        // tile.
        c.wading = static_cast<uint8_t>(std::min(c.wading + 4, 16));
        delay += 2;
    } else if (c.wading > 0) {
        // Drying takes 8 a step: from 24 it runs 16, 8, 0, and each of those three steps still
        // costs +3.
        c.wading = static_cast<uint8_t>(c.wading > 8 ? c.wading - 8 : 0);
        delay += 3;
    }
    c.step_delay = static_cast<int16_t>(delay);

    c.in_keep = 0;
    if ((f & TILE_PITCH_DITCH) != 0) note_castle_danger_tile(chimp, t);
    const Structure* b = building_on_tile(t);
    if (b != nullptr && is_upper_keep_type(b->type) != 0) {
        c.in_keep = 1;
        // Counts living men of computer lords who step into an upper keep that is not their own. A
        // human lord's men set `in_keep` but are not counted.
        if (c.player != b->owner && c.status == CHIMP_ACTIVE && c.dying == 0 && c.player > 0 &&
            g_lords_state.is_computer_lord(c.player) != 0)
            ++g_siege_ai.keep_intruders;
    }
}

// Classifies the tile under the person, starts a fade curve when the class changes in certain
// ways, and hides him while he passes through a gate. It compares with `terrain_class` from the
// previous call, so that field must not be overwritten before the curve has been chosen.
void ChimpManager::update_terrain_state(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    // Runs down before the tile is checked, so it also expires for a person who is off the map.
    if (c.gate_countdown > 0) --c.gate_countdown;
    const int32_t t = c.tile;
    if (t < 0 || t >= MAP_TILES) return;

    // The class of the tile: a gate's fade curve c, a tower's curve d.
    int32_t gate_curve = 0, tower_curve = 0, cls = 0;
    const Structure* b = building_on_tile(t);
    if (b != nullptr) {
        switch (b->type) {
            case BUILDING_GATE_MAIN:
            case BUILDING_GATE_INNER: gate_curve = 11; break;
            case BUILDING_GATE_WOOD: gate_curve = 10; break;
            // This tower gets a class but no curve. As none of the tests below look for a previous
            // class of 4, stepping off it starts no curve either.
            case BUILDING_TOWER_1: cls = 4; break;
            case BUILDING_TOWER_2: tower_curve = 2; break;
            case BUILDING_TOWER_3: tower_curve = 3; break;
            case BUILDING_TOWER_4:
            case BUILDING_TOWER_5: tower_curve = 4; break;
            default: break;
        }
    }
    // A wall flag under a building does not count: the building decides the class.
    const bool on_wall = b == nullptr && wall_tile(t);
    if (on_wall) cls = 1;
    else if (tower_curve != 0) cls = 2;
    else if (gate_curve != 0) cls = 3;

    // The leg end: a wall tile, or a gate or tower.
    const int32_t end = c.leg_end_tile;
    const bool end_wall = wall_tile(end);
    const Structure* end_b = building_on_tile(end);
    const bool end_gate_or_tower = end_b != nullptr && is_gate_or_tower_type(end_b->type) != 0;

    int32_t curve = 0;
    const int32_t previous = c.terrain_class;
    // Tower to wall uses curve 1 and wall to tower the tower's own. Ground to gate starts one only
    // when the leg leads up to a wall, gate or tower.
    if (previous == 2 && on_wall) curve = 1;
    else if (previous == 1 && tower_curve != 0) curve = tower_curve;
    else if (previous == 0 && gate_curve != 0 && (end_wall || end_gate_or_tower)) curve = gate_curve;
    // With no new curve the running one keeps its position; resetting it on every call would hold
    // it at its start.
    if (curve != 0) {
        c.fade_curve = static_cast<uint8_t>(curve);
        c.fade_curve_pos = 0;
    }

    if (gate_curve != 0) {
        // A leg that ends on a plain wall, a gate or a tower clears the countdown, since that
        // person stays in view. Any other leg sets it to 10, renewed while he is in the gate, so
        // it lasts a little past the far side.
        const bool plain_wall_end = end_wall && (g_world_map.tile_flags[end] & TILE_WALL_FIXED) == 0;
        if (!plain_wall_end) c.gate_countdown = end_gate_or_tower ? 0 : 10;
        else c.gate_countdown = 0;
    }
    c.terrain_class = static_cast<int16_t>(cls);

    // Hidden inside a passage while the tile ahead is not an open one.
    const auto open = [](int32_t tile) {
        return tile >= 0 && tile < MAP_TILES && (g_world_map.appearance_bits[tile] & APPEARANCE_OPEN_TOP) != 0;
    };
    // Coming from an open tile the person starts at 15; further in, the value is merely kept at 1
    // or more. As soon as the tile ahead is open he is shown again.
    if (c.gate_countdown > 0 && !open(c.next_tile)) {
        if (open(c.previous_tile)) c.vanish = 15;
        else if (c.vanish < 1) c.vanish = 1;
    } else {
        c.vanish = 0;
    }
}

// Finds how far above `z` the person stands on what is built on the tile. Both results start from
// 0 on each call, so a tile that matches no case leaves him on the ground. The order of the tests
// matters, because a tile may carry several of these flags: stairs come before walls, walls before
// footprints.
void ChimpManager::update_jump_height(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.jump = 0;
    c.height_offset = 0;
    const int32_t t = c.tile;
    if (t < 0 || t >= MAP_TILES) return;
    const WorldMap& m = g_world_map;
    const uint32_t f = m.tile_flags[t];
    const int32_t slot = m.building_id[t];
    const Structure* b = building_on_tile(t);

    constexpr uint32_t RAISED = TILE_FOOTPRINT_SOLID | TILE_WALL_LIGHT | TILE_STAIRS | TILE_FOOTPRINT_OPEN | TILE_WALL;
    if ((f & RAISED) == 0) {
        // Cancels `z` out so that z + jump is 8 on a drawbridge whatever the ground: z = 3 gives
        // 5.
        if (b != nullptr && b->type == BUILDING_DRAWBRIDGE) {
            c.jump = static_cast<int16_t>(8 - c.z);
        } else if (b == nullptr && c.was_on_stone_gate != 0) {
            // Leaving a gate passage, where `z` may still be that of the gate, the person is set
            // down on the ground height once.
            c.z = m.height[t];
            c.was_on_stone_gate = 0;
        }
    } else if ((f & TILE_STAIRS) != 0) {
        // Stairs that rise 60 or more above their base are taken at their full height; lower ones
        // just lift the person by 12.
        if ((f & TILE_WALL_LIGHT) != 0 && m.height[t] >= m.base_height[t] + 60) {
            c.z = m.height[t];
            c.jump = 2;
        } else {
            c.jump = 12;
        }
    } else if ((f & (TILE_WALL | TILE_WALL_LIGHT)) != 0) {
        if (b != nullptr) {
            if (c.gate_countdown > 0) {
                // Inside the passage a person whose `z` is already 98 or more is brought down by
                // 90: 100 gives 10, while 97 is left alone. The mark set next lets the ground
                // branch above correct `z` when he comes out.
                c.jump = static_cast<int16_t>(c.z < 98 ? 0 : -90);
                c.was_on_stone_gate = 1;
            } else {
                c.jump = 40;
            }
        } else {
            c.jump = 4;
        }
    } else if ((f & TILE_FOOTPRINT_OPEN) != 0) {
        c.jump = 2;
    } else if ((f & TILE_FOOTPRINT_SOLID) != 0 && b != nullptr) {
        // A siege tower is left out because the platform it docks in is built around it; the
        // building's top height would lift it onto its own roof.
        if (c.gate_countdown == 0 && c.type != PERSON_SIEGE_TOWER)
            c.jump = static_cast<int16_t>(structure_top_height(slot));
        c.height_offset = static_cast<int16_t>(g_structure_table.structure_top_frame_offset(slot));
        c.z = b->base_height;
    }
}

// Begins the move through the link on the person's route. It returns 1 when there is no link or
// the move was started, and 0 when the link cannot be used.
int32_t ChimpManager::start_teleport(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr) return 0;
    Chimp& c = *cp;
    if (c.route_link == 0) return 1;
    if (c.route_link == REGION_LINK_GATES_ONLY) return 0;
    const RegionLink* l = climbed_link(c);
    if (l == nullptr) {
        c.route_link = 0;
        return 0;
    }
    // -1 stands for not yet on a rung; `teleport_tick` takes 0 and above as being on the ladder.
    c.teleport_rung = -1;
    // The far end, where the move lands: the foot when entering at the top.
    const bool down = c.link_direction != 0;
    const int32_t fx = down ? l->entry_a_x : l->entry_b_x;
    const int32_t fy = down ? l->entry_a_y : l->entry_b_y;
    const int32_t far = tile_at(fx, fy);
    if (far < 0) {
        c.route_link = 0;
        return 0;
    }
    if (link_is_ladder_kind(l->type)) {
        // The ladderman must still stand on the foot of his ladder.
        const Chimp* holder = at(l->chimp);
        // The holder's serial must match and he must be in the list of people on the foot tile.
        // The walk along that list is bounded, so a list that loops cannot hang the game.
        bool present = false;
        if (holder != nullptr && holder->serial == l->subject_serial && l->entry_a_tile >= 0 &&
            l->entry_a_tile < MAP_TILES) {
            int32_t s = g_world_map.unit_list_head[l->entry_a_tile];
            for (int32_t steps = 0; s != 0 && steps < CHIMP_LIST_LIMIT; ++steps) {
                if (s == l->chimp) {
                    present = true;
                    break;
                }
                const Chimp* e = at(s);
                if (e == nullptr) break;
                s = e->next_chimp;
            }
        }
        if (!present) return 0;
        c.facing = static_cast<int16_t>(holder->facing & 7);
        c.using_teleport = static_cast<int16_t>(l->type);
        c.teleport_ticks = 0;
        c.teleport_rung = 0;
        c.teleport_down = down ? 1 : 0;
        // A descent starts 40 units down at once and then loses 15 per rung. From 80 to ground at
        // 0 it goes 40, 25, 10, -5 and ends after three rungs.
        if (down) c.z = static_cast<int16_t>(c.z - 40);
        // Kept because climbing replaces the state; `teleport_tick` puts it back at the top or
        // foot, and the person resumes his order.
        c.teleport_saved_ai_status = c.ai_status;
        c.ai_status = AI_CLIMB_LINK;
        c.anim_frame_no = 0;
        // The tile to land on. He stays listed on his present tile until `end_teleport_move`
        // carries him over.
        c.next_tile_x = static_cast<int16_t>(fx);
        c.next_tile_y = static_cast<int16_t>(fy);
        c.next_tile = far;
        return 1;
    }
    // A gate: the move ends where the person stands; walk on.
    c.next_tile_x = c.tile_x;
    // With the next tile set to the present one, `end_teleport_move` puts him back where he is,
    // and the new route is searched from there.
    c.next_tile_y = c.tile_y;
    c.next_tile = c.tile;
    end_teleport_move(chimp);
    walk_to_tile(chimp, c.dest_x, c.dest_y, ROUTE_NEW_SEARCH);
    advance_path_if_pending(chimp);
    return 1;
}

// Advances a person who is on a link, and does nothing while `using_teleport` is 0. The link is
// looked up again on every tick, since it may vanish in the middle of a climb.
void ChimpManager::teleport_tick(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr || cp->using_teleport == 0) return;
    Chimp& c = *cp;
    const RegionLink* l = climbed_link(c);
    if (l == nullptr) {
        if (link_is_ladder_kind(c.using_teleport)) {
            // The ladder has gone: a climber falls, one still at the foot stands.
            if (c.teleport_rung >= 0) {
                c.dying = 1;
                c.ai_status = AI_DEATH_FALL;
            } else {
                c.ai_status = AI_DECIDE;
            }
            c.anim_frame_no = 0;
            // `end_teleport_move` is not called here, so he remains on the tile he set out from
            // instead of being carried to the far end.
            c.walk_state = WALK_STOPPED;
            c.using_teleport = 0;
            c.vanish = 0;
            c.draw_mode = 0;
            return;
        }
        end_teleport_move(chimp);
        walk_to_tile(chimp, c.dest_x, c.dest_y, ROUTE_NEW_SEARCH);
        advance_path_if_pending(chimp);
        return;
    }
    if (link_is_ladder_kind(c.using_teleport)) {
        if (++c.teleport_ticks >= RUNG_TICKS) {
            c.teleport_ticks = 0;
            ++c.teleport_rung;
            c.z = static_cast<int16_t>(c.z + (c.teleport_down != 0 ? -RUNG_HEIGHT : RUNG_HEIGHT));
            // The climb ends once it has passed the far tile's height.
            if (c.next_tile >= 0 && c.next_tile < MAP_TILES) {
                const int32_t far = g_world_map.height[c.next_tile];
                // Jumping to the last rung ends the climb on this same tick. Climbing from 0 to 40
                // the height goes 15, 30, 45 and stops after three rungs, 288 ticks, instead of
                // the full five.
                if (c.teleport_down != 0 ? c.z < far : c.z > far) c.teleport_rung = LAST_RUNG;
            }
        }
        const int32_t vf = c.view_facing & 7;
        const int32_t r = c.teleport_rung;
        // The lift depends on the rung and on the four even view facings; at an odd facing the
        // previous value stays.
        if (c.teleport_down != 0) {
            switch (vf) {
                case 0: c.teleport_lift = 2 * (-4 - r); break;
                case 2: c.teleport_lift = -2 * r; break;
                case 4: c.teleport_lift = 2 * r; break;
                case 6: c.teleport_lift = 2 * r + 8; break;
                default: break;
            }
        } else {
            switch (vf) {
                case 0: c.teleport_lift = 2 * r - 3; break;
                case 2: c.teleport_lift = 2 * r - 8; break;
                case 4: c.teleport_lift = 2 * (-4 - r); break;
                case 6: c.teleport_lift = 2 * (2 - r); break;
                default: break;
            }
        }
        // Ticks 0..95 give entries 0..11; the clamp keeps any other count inside the 13 entries.
        const int32_t entry = std::clamp(c.teleport_ticks / 8, 0, 12);
        c.anim_offset = c.teleport_down != 0 ? LADDER_DOWN[entry] : LADDER_UP[entry];
        // Each pose has eight frames, one per facing, and poses count from 1, hence the - 8. Pose
        // 3 at facing 2 is base + 24 + 2 - 8 = base + 18.
        c.gfx_no = c.base_frame + 8 * c.anim_offset + vf - 8;
        if (vf == 0 || vf == 6) {
            c.vanish = 0;
            c.draw_mode = 2;
        } else {
            c.vanish = 1;
        }
        if (c.teleport_rung >= LAST_RUNG) {
            // The person is landed first, so that the new route starts at the far tile. His former
            // state is back before the walk is asked for.
            end_teleport_move(chimp);
            c.ai_status = c.teleport_saved_ai_status;
            walk_to_tile(chimp, c.dest_x, c.dest_y, ROUTE_NEW_SEARCH);
            advance_path_if_pending(chimp);
        }
        return;
    }
    if (c.using_teleport >= LINK_MAIN_GATE && c.using_teleport <= LINK_TYPE_LAST) {
        // A person left in `AI_STAND` on a gate link dies; in any other state he is landed and
        // sent on towards his destination.
        if (c.ai_status == AI_STAND) {
            c.ai_status = AI_DEATH_OTHER;
            c.anim_frame_no = 0;
            c.dying = 1;
            return;
        }
        end_teleport_move(chimp);
        walk_to_tile(chimp, c.dest_x, c.dest_y, ROUTE_NEW_SEARCH);
        advance_path_if_pending(chimp);
    }
}

// Lands the person on `next_tile_x`, `next_tile_y` and clears the signs of the move. His height is
// left as the climb ended; `apply_step_terrain` evens it out on a later step.
void ChimpManager::end_teleport_move(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.vanish = 0;
    c.using_teleport = 0;
    c.teleport_ticks = 0;
    c.draw_mode = 0;
    c.sub_step = 8;
    // Must come before the tile changes, because people are listed by tile; he is listed again
    // once the new tile is set.
    unlink_chimp_from_tile(chimp);
    const int32_t t = tile_at(c.next_tile_x, c.next_tile_y);
    // With a next tile off the map he keeps his present one and is merely centred on it.
    if (t >= 0) {
        c.tile_x = c.next_tile_x;
        c.tile_y = c.next_tile_y;
        c.tile = c.next_tile = t;
    }
    c.crossed = 0;
    c.fine_x = static_cast<int16_t>(c.tile_x * 8 + 4);
    c.fine_y = static_cast<int16_t>(c.tile_y * 8 + 4);
    update_sprite_offset(chimp);
    link_chimp_to_tile(chimp);
}

void ChimpManager::update_sprite_offset(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr) return;
    sprite_offset_for(c->fine_x, c->fine_y, g_world_map.rotation, c->sprite_dx, c->sprite_dy);
}

// Adds to the offset already there, so it has to follow a fresh `update_sprite_offset`: two calls
// in a row at view facing 1 would shift the sprite by 8 instead of 4.
void ChimpManager::apply_facing_offset(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr || c->view_facing < 0 || c->view_facing > 7) return;
    c->sprite_dx = static_cast<int16_t>(c->sprite_dx + FACING_OFFSET[c->view_facing][0]);
    c->sprite_dy = static_cast<int16_t>(c->sprite_dy + FACING_OFFSET[c->view_facing][1]);
}

// Follows the stored path from the start of the leg and caves in the ground over it. Each tile is
// handled before its step is taken, so the starting tile is included and the tile reached by the
// last step is not.
void ChimpManager::mark_tunnel_path(int32_t chimp) {
    const Chimp* c = at(chimp);
    if (c == nullptr) return;
    WorldMap& m = g_world_map;
    int32_t x = c->leg_start_x, y = c->leg_start_y;
    const int32_t steps = std::clamp<int32_t>(c->path_length, 0, CHIMP_PATH_STEPS);
    for (int32_t i = 0; i < steps; ++i) {
        const int32_t t = tile_at(x, y);
        if (t < 0) break;
        // Water, rough and marsh tiles are left as they are, but the walk goes on past them.
        if ((m.tile_flags[t] & (TILE_WATER | TILE_ROUGH_BLOCKING | TILE_MARSH)) == 0) {
            // A building, or ground whose height and base are both above 15, takes a blow in the
            // tunneller's lord's name. Other ground sinks.
            if (m.building_id[t] != 0 || (m.height[t] > 15 && m.base_height[t] > 15)) {
                damage_tile(t, x, y, 5, WALL_TAKES_BLOW, c->player, BLOW_PLAIN);
            } else {
                adjust_area_height(t, x, y, -2);
                // Set after the area has been lowered by 2, so that this tile ends at exactly 0.
                m.height[t] = 0;
            }
            g_tile_searcher.mark_tiles_dirty_around(1, x, y);
        }
        const int32_t d = chimp_path_step(*c, i);
        // A step outside 0..7 is no direction and would index beyond the table, so the path ends
        // there.
        if (d < 0 || d > 7) break;
        x += DIRECTION_STEPS[d].dx;
        y += DIRECTION_STEPS[d].dy;
    }
    // Asked for once after the whole path, not per tile.
    m.request_relight();
}

}  // namespace vk
