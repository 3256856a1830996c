#include "people/siege/engines.h"

#include "buildings/lord_stats.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "military/tribes.h"
#include "net/game_sync.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/chimps.h"
#include "people/missile_kinds.h"
#include "people/person_queries.h"
#include "people/ranged_targeting.h"
#include "people/siege/siege_crew.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "world/screen_order.h"
#include "military/siege_ai.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

namespace {

// A frame run: `length` entries counting up from `first`, then the next
// value held `held` more times; the entry past the end is 0.
struct Run {
    int16_t first;
    int16_t length;
    int16_t held;
};

int32_t run_entry(const Run& r, int32_t index) {
    if (index < 0) return 0;
    if (index < r.length) return r.first + index;
    if (index < r.length + r.held) return r.first + r.length;
    return 0;
}

// The wind-up or the release of an engine.
struct Stage {
    int16_t frame_delay;
    Run frames;  // the engine's first part
    Run part2;   // its second part, entry by entry
    int16_t sound;
    int16_t sound_at;  // the `Chimp.anim_frame_no` that plays it
};

// What differs between the engines. The frames are offsets from the facing
// term f (the view facing, turned half round for the ballista); r is always
// the view facing turned half round.
struct EngineKind {
    int16_t type;
    int16_t crew;
    int16_t missile;
    int32_t turn_range_sq;  // the squared tile distance must lie below it
    int16_t turn_delay;
    bool facing_reversed;  // the ballista's facing term is r
    int16_t stand_part2;   // standing: f + 1; second part f + this
    bool crew_reversed;    // waiting for a crew: r + 1 (mangonel) or f + 1
    int16_t check_part2;   // target check: second part (0 none)
    int16_t wreck;         // the wreck frame f + this
    int16_t wreck_delay;   // frame delay of the wreck
    int16_t wreck_ticks;   // counted ticks before the wreck is removed
    bool field;            // catapult and trebuchet: throws at orders and walls
    Stage wind_up;
    Stage release;
    int16_t release_entry;  // the shot leaves when the release steps onto it
};

// The clock does not advance with this delay: the wreck counts by itself.
constexpr int16_t STILL = 10000;

constexpr EngineKind CATAPULT = {PERSON_CATAPULT,
                                 2,
                                 MISSILE_KIND_CATAPULT_STONE,
                                 5626,
                                 5,
                                 false,
                                 225,
                                 false,
                                 0,
                                 705,
                                 STILL,
                                 200,
                                 true,
                                 {5, {1, 13, 0}, {29, 13, 0}, SFX_CATAPULT_LOAD, 1},
                                 {2, {14, 15, 0}, {42, 15, 0}, SFX_CATAPULT_FIRE, 2},
                                 23};
// The trebuchet works the catapult's cycle with a crew of three, its own
// heavier stone and a longer reach (100 tiles); it draws with the
// catapult's frame numbers in its own sprite set.
constexpr EngineKind catapult_like(int16_t type, int16_t crew, int16_t missile, int32_t turn_range_sq) {
    EngineKind k = CATAPULT;
    k.type = type;
    k.crew = crew;
    k.missile = missile;
    k.turn_range_sq = turn_range_sq;
    return k;
}
constexpr EngineKind TREBUCHET = catapult_like(PERSON_TREBUCHET, 3, MISSILE_KIND_TREBUCHET_STONE, 10000);
constexpr EngineKind MANGONEL = {PERSON_MANGONEL,
                                 2,
                                 MISSILE_KIND_MANGONEL_SHOT,
                                 4901,
                                 4,
                                 false,
                                 241,
                                 true,
                                 9,
                                 481,
                                 STILL,
                                 200,
                                 false,
                                 {5, {1, 14, 0}, {31, 14, 0}, SFX_MANGONEL_LOAD, 1},
                                 {2, {15, 16, 0}, {45, 16, 0}, SFX_MANGONEL_FIRE, 1},
                                 22};
constexpr EngineKind BALLISTA = {PERSON_BALLISTA,
                                 2,
                                 MISSILE_KIND_BALLISTA_BOLT,
                                 7226,
                                 4,
                                 true,
                                 169,
                                 false,
                                 169,
                                 337,
                                 2,
                                 900,
                                 false,
                                 {8, {1, 6, 6}, {22, 6, 6}, SFX_BALLISTA_CRANK, 2},
                                 {2, {8, 14, 0}, {29, 14, 0}, SFX_BALLISTA_LAUNCH, 2},
                                 12};

constexpr int32_t MANGONEL_VOLLEY = 7;
constexpr int32_t SCATTER_SPEED = 200;
constexpr int32_t WAIT_NO_TARGET = 20;
constexpr int32_t WAIT_NO_PATIENCE = 80;
constexpr int32_t WAIT_TARGET_CHECK = 200;
constexpr int16_t PATIENCE = 10;
constexpr int32_t FAR_ENEMY = 640;
constexpr int32_t MISSES_BEFORE_MOVING_ON = 6;
constexpr int32_t MARCH_LAYOUT = 21;
constexpr int32_t MARCH_FRAME = 449;
// The crew service leaves an engine crewed in the movers' decide step.
static_assert(int{ENGINE_DECIDE} == int{MOVER_DECIDE});

bool human_played(const Chimp& c) { return siege_mover_human_played(c); }
int32_t reversed(const Chimp& c) { return (c.view_facing + 4) & 7; }
int32_t facing_term(const Chimp& c, const EngineKind& k) { return k.facing_reversed ? reversed(c) : c.view_facing; }

void wait_ticks(Chimp& c, int32_t n) { c.engine_target_tile = -n; }

void stand_frames(Chimp& c, const EngineKind& k) {
    const int32_t f = facing_term(c, k);
    c.gfx_no = f + 1;
    c.part2_gfx_no = f + k.stand_part2;
}

// The building under the engine no longer carries it.
void clear_mount(const Chimp& c, const EngineKind& k) {
    if (k.field || c.tile < 0 || c.tile >= MAP_TILES) return;
    if (Structure* b = g_structure_table.used(g_world_map.building_id[c.tile])) b->mounted_engine = 0;
}

// --- Decide (0) ------------------------------------------------------------

void decide(int32_t slot, Chimp& c, const EngineKind& k) {
    c.anim_sub_state = -1;
    c.speed_bonus = 0;
    c.frame_layout = 0;
    stand_frames(c, k);
    if (c.crew != k.crew) {
        c.ai_status = ENGINE_WAIT_FOR_CREW;
        return;
    }
    if (c.engine_target_tile < 0) {
        ++c.engine_target_tile;
        return;
    }
    if (human_played(c)) {
        if (!k.field && c.enemyD > FAR_ENEMY && c.target_type != TARGET_TILE && c.target_type != TARGET_BUILDING) {
            wait_ticks(c, WAIT_NO_TARGET);
            return;
        }
        if (k.field && (c.saved_target_type == TARGET_TILE || c.saved_target_type == TARGET_COW_TILE)) {
            c.target_type = c.saved_target_type;
            c.saved_target_type = 0;
        }
        if (find_ranged_target(slot) == 0) {
            wait_ticks(c, WAIT_NO_TARGET);
            return;
        }
        if (engine_can_fire(slot) != 0) {
            c.fire_patience = PATIENCE;
        } else if (c.fire_patience > 0) {
            --c.fire_patience;
        } else {
            wait_ticks(c, WAIT_NO_PATIENCE);
            return;
        }
        if (c.ai_status != AI_WALK_TO_ORDER) c.ai_status = ENGINE_TURN;
        return;
    }
    if (!k.field) {
        if (find_ranged_target(slot) != 0) {
            if (c.ai_status != AI_WALK_TO_ORDER) c.ai_status = ENGINE_TURN;
        } else {
            wait_ticks(c, WAIT_NO_TARGET);
        }
        return;
    }
    // A computer's field engine aims at walls; the aim has turned it.
    if (aim_engine_at_target(slot) != 0) {
        c.anim_frame_no = 0;
        c.ai_status = ENGINE_WIND_UP;
    } else {
        wait_ticks(c, WAIT_NO_TARGET);
    }
}

// --- Turn to the target (8) ------------------------------------------------

void turn_to_target(int32_t slot, Chimp& c, const EngineKind& k) {
    c.frame_delay = k.turn_delay;
    c.frame_layout = 0;
    c.faces_view = 0;
    stand_frames(c, k);
    if (c.frame_advanced == 0) return;
    int32_t x = k.field ? c.target_x : c.aim_x / 8;
    int32_t y = k.field ? c.target_y : c.aim_y / 8;
    if (c.target_type == TARGET_BUILDING) {
        const Structure* b = g_structure_table.used(c.target_building);
        if (b != nullptr && b->serial == c.order_serial) x = b->tile_x, y = b->tile_y;
    }
    const int32_t dx = x - c.tile_x, dy = y - c.tile_y;
    if (dx * dx + dy * dy >= k.turn_range_sq) {
        wait_ticks(c, WAIT_NO_TARGET);
        c.ai_status = ENGINE_DECIDE;
        return;
    }
    if (g_chimp_manager.turn_chimp_toward_tile(slot, x, y) != 0) return;
    c.anim_frame_no = 0;
    c.ai_status = ENGINE_WIND_UP;
}

// --- Release ---------------------------------------------------------------

void launch_at_aim(int32_t slot, const Chimp& c, int32_t kind) {
    launch_missile(slot, kind, c.aim_x, c.aim_y, c.aim_z);
}

void release_field_shot(int32_t slot, Chimp& c, const EngineKind& k) {
    const bool human = human_played(c);
    if (human) aim_shot_at_chimp(slot, -1, SCATTER_SPEED);
    if (c.target_type == TARGET_COW_TILE || c.cow_loaded != 0) {
        c.cow_loaded = 1;
        if (human) {
            LordRecord* lord = g_lords_state.lord(c.player);
            if (lord != nullptr && lord->cows > 0) {
                // The lord's count is the stock of cows for his engines; a
                // cow seen grazing near the engine is the one that goes.
                if (Chimp* cow = chimp_at(nearest_idle_cow(c.player, c.tile_x, c.tile_y))) cow->status = CHIMP_REMOVED;
                --lord->cows;
            } else {
                c.cow_loaded = 0;
            }
        }
        if (c.cow_loaded == 0) {
            if (c.ammunition > 0) {
                --c.ammunition;
                launch_at_aim(slot, c, k.missile);
            }
        } else {
            launch_at_aim(slot, c, k.missile);
        }
        c.cow_loaded = 0;
        c.saved_target_type = TARGET_CANCELLED;
        c.target_type = TARGET_CANCELLED;
        return;
    }
    launch_at_aim(slot, c, k.missile);
    if (c.ammunition > 0) --c.ammunition;
}

void release_shot(int32_t slot, Chimp& c, const EngineKind& k) {
    if (k.field) {
        release_field_shot(slot, c, k);
        return;
    }
    // A mangonel's volley: each stone scattered from where the last was aimed.
    const int32_t shots = k.type == PERSON_MANGONEL ? MANGONEL_VOLLEY : 1;
    for (int32_t i = 0; i < shots; ++i) {
        aim_shot_at_chimp(slot, -1, SCATTER_SPEED);
        launch_at_aim(slot, c, k.missile);
    }
}

// --- Wind-up (2) and release (4) -------------------------------------------

void throw_cycle(int32_t slot, Chimp& c, const EngineKind& k) {
    const bool wind_up = c.ai_status == ENGINE_WIND_UP;
    const Stage& st = wind_up ? k.wind_up : k.release;
    c.frame_layout = 0;
    if (wind_up) c.faces_view = 0;
    c.frame_delay = st.frame_delay;
    if (k.field && c.target_type == TARGET_COW_TILE)
        g_chimp_manager.turn_chimp_toward_tile(slot, c.target_x, c.target_y);
    const int32_t e = run_entry(st.frames, c.anim_frame_no);
    c.anim_offset = e;
    if (e > 0) {
        const int32_t f = facing_term(c, k);
        const int32_t p = run_entry(st.part2, c.anim_frame_no);
        c.gfx_no = f + 1 + 8 * (e - 1);
        c.part2_gfx_no = f + 1 + 8 * (p - 1);
        if (c.frame_advanced != 0) {
            if (c.anim_frame_no == st.sound_at) play_effect_at(c.tile_x, c.tile_y, st.sound);
            if (!wind_up && e == k.release_entry) release_shot(slot, c, k);
        }
        return;
    }
    c.anim_frame_no = 0;
    if (wind_up) {
        c.ai_status = ENGINE_RELEASE;
        return;
    }
    c.ai_status = ENGINE_DECIDE;
    if (k.type == PERSON_CATAPULT && !human_played(c) && c.missed_shots >= MISSES_BEFORE_MOVING_ON) {
        c.ai_status = AI_CATAPULT_MOVING_ON;
        c.phase = 1;
        c.missed_shots = 0;
    }
}

// --- Waiting for a crew (6) ------------------------------------------------

// The field engines go to any lord whose engineers crew them.
void search_engineers(int32_t slot, Chimp& c, const EngineKind& k) {
    siege_crew_search(slot, c, CrewRule{k.crew, 0, k.field});
}

void wait_for_crew(int32_t slot, Chimp& c, const EngineKind& k) {
    const int32_t r = reversed(c);
    const int32_t f = facing_term(c, k);
    c.faces_view = 0;
    c.frame_layout = 0;
    c.gfx_no = (k.crew_reversed ? r : f) + 1;
    c.part2_gfx_no = 0;
    if (k.type == PERSON_MANGONEL) c.part3_gfx_no = 0;
    c.anim_frame_no = 0;
    if (!human_played(c) && c.crew == k.crew && siege_crew_take_in(c, k.crew)) {
        c.ai_status = ENGINE_DECIDE;
        return;
    }
    if (!k.field && !human_played(c)) return;
    if (((g_lords_state.game.game_clock ^ c.random) & 15) != 8) return;
    if (c.ai_status == ENGINE_WAIT_FOR_CREW) search_engineers(slot, c, k);
}

// --- Target check (7) ------------------------------------------------------

void target_check(int32_t slot, Chimp& c, const EngineKind& k) {
    const int32_t r = reversed(c);
    const int32_t f = facing_term(c, k);
    c.faces_view = 0;
    c.frame_layout = 0;
    if (k.type == PERSON_MANGONEL) {
        c.gfx_no = r + 1;
        c.part2_gfx_no = r + k.check_part2;
        c.part3_gfx_no = 0;
    } else {
        c.gfx_no = f + 1;
        c.part2_gfx_no = k.check_part2 != 0 ? f + k.check_part2 : 0;
    }
    c.anim_frame_no = 0;
    if (c.engine_target_tile < 0) {
        ++c.engine_target_tile;
        return;
    }
    if (k.field) {
        if (aim_engine_at_target(slot) != 0) c.ai_status = ENGINE_WAIT_FOR_CREW;
        else wait_ticks(c, WAIT_TARGET_CHECK);
        return;
    }
    if (find_ranged_target(slot) != 0) {
        if (c.ai_status != AI_WALK_TO_ORDER) c.ai_status = ENGINE_WAIT_FOR_CREW;
    } else {
        wait_ticks(c, WAIT_TARGET_CHECK);
    }
}

// --- Walking ---------------------------------------------------------------

void walk_ends(Chimp& c) {
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    c.engine_target_tile = 0;
    c.ai_status = ENGINE_DECIDE;
}

void field_march(int32_t slot, Chimp& c) {
    c.frame_layout = MARCH_LAYOUT;
    c.base_frame = MARCH_FRAME;
    siege_mover_gait(c);
    if (g_chimp_manager.chimp_route_finished(slot) != 0) walk_ends(c);
}

// The catapult whose stones fall short, or that finds no wall, moves closer
// to the castle: the reachable tile nearest to it, searched wider until the
// step gains more than two.
void move_on(int32_t slot, Chimp& c) {
    c.frame_layout = MARCH_LAYOUT;
    c.base_frame = MARCH_FRAME;
    c.speed_bonus = 0;
    if (c.phase != 0) {
        TileSearcher& s = g_tile_searcher;
        int32_t tile = s.step_toward_castle(5, c.tile_x, c.tile_y);
        for (const int32_t radius : {10, 20, 120}) {
            if (s.castle_gain > 2) break;
            tile = s.step_toward_castle(radius, c.tile_x, c.tile_y);
        }
        if (tile > 0 && tile < MAP_TILES) {
            const int32_t y = TILE_ROW[static_cast<size_t>(tile)];
            g_chimp_manager.walk_to_tile(slot, tile_x(tile, y), y, ROUTE_NEW_SEARCH);
            c.search_turn = 0;
        }
        c.phase = 0;
    }
    if (g_chimp_manager.chimp_route_finished(slot) != 0) walk_ends(c);
}

// --- The end ---------------------------------------------------------------

void fade_away(int32_t slot, Chimp& c, const EngineKind& k) {
    if (siege_crew_fade_out(slot, c, k.crew)) clear_mount(c, k);
}

void wreck(Chimp& c, const EngineKind& k) {
    c.frame_layout = 0;
    c.gfx_no = facing_term(c, k) + k.wreck;
    c.part2_gfx_no = 0;
    if (!k.field) c.part3_gfx_no = 0;
    c.frame_delay = k.wreck_delay;
    // The crew dies with its engine. Checked on every tick of the wreck: the
    // animation clock may already have moved the counter past 0 on the
    // first, and a member once removed no longer carries his serial.
    if (c.disbanded == 0) siege_crew_dies(c, true);
    if (++c.anim_frame_no <= k.wreck_ticks) return;
    c.status = CHIMP_REMOVED;
    clear_mount(c, k);
}

void behave_engine(const EngineKind& k) {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    siege_mover_bookkeeping(c);
    c.param = c.player;
    switch (c.ai_status) {
        case ENGINE_DECIDE: decide(slot, c, k); return;
        case ENGINE_TURN: turn_to_target(slot, c, k); return;
        case ENGINE_WIND_UP:
        case ENGINE_RELEASE: throw_cycle(slot, c, k); return;
        case ENGINE_WAIT_FOR_CREW: wait_for_crew(slot, c, k); return;
        case ENGINE_TARGET_CHECK: target_check(slot, c, k); return;
        case ENGINE_MARCH:
            if (k.field) field_march(slot, c);
            return;
        case AI_WALK_TO_ORDER:
            if (k.field) {
                field_march(slot, c);
            } else {
                c.frame_delay = 2;
                c.frame_layout = 0;
                stand_frames(c, k);
                c.ai_status = ENGINE_DECIDE;
            }
            return;
        case ENGINE_DISMANTLED:
            if (k.field) {
                move_on(slot, c);
            } else {
                siege_crew_dies(c, false);
                c.status = CHIMP_REMOVED;
            }
            return;
        case AI_STAND:
            if (k.field) {
                c.speed_bonus = 0;
                c.frame_layout = 0;
                c.base_frame = 1;
            }
            return;
        case AI_FADE_OUT: fade_away(slot, c, k); return;
        case AI_DEATH_FIRST:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        // A fall, a swarm or a fire that ends an engine wrecks it like a
        // blow, so no dying engine is left standing for ever.
        case AI_DEATH_FALL:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING: wreck(c, k); return;
        default: return;
    }
}

}  // namespace

int32_t engine_crew_size(int32_t type) {
    switch (type) {
        case PERSON_CATAPULT: return CATAPULT.crew;
        case PERSON_TREBUCHET: return TREBUCHET.crew;
        case PERSON_MANGONEL: return MANGONEL.crew;
        case PERSON_BALLISTA: return BALLISTA.crew;
        default: return 0;
    }
}

void behave_catapult() { behave_engine(CATAPULT); }
void behave_trebuchet() { behave_engine(TREBUCHET); }
void behave_mangonel() { behave_engine(MANGONEL); }
void behave_ballista() { behave_engine(BALLISTA); }

}  // namespace vk
