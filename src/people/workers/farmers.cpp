/*
 * Runs the four farm workers, each as a state machine that handles one tick of the current chimp.
 * The wheat and hops farmers take their next field work from the farm's state, go from tile to
 * tile changing the crop bytes and carry the yield to the stockpile; the apple farmer looks for
 * ripe trees himself, and the cattle farmer waits for the farm's cheese. Home walks, loads and
 * deliveries go through the shared job functions. Farm and tree queries leave their answer in
 * global tables, so a walk must follow its query directly.
 */
#include "people/workers/farmers.h"

#include "buildings/entrances.h"
#include "buildings/goods.h"
#include "buildings/goods_ledger.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/work_cycles.h"
#include "people/workers/bread_chain.h"
#include "people/workers/job_cycle.h"
#include "platform/core/math_scratch.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "world/plant_services.h"
#include "world/tile_positions.h"
#include "world/vegetation.h"
#include "world/world_map.h"

namespace vk {

namespace {

// The fourth value goes with the kind of store in the same way as the store warnings: 11 with the
// stockpile, 10 with the granary.
constexpr DeliverySpec WHEAT = {GOOD_WHEAT, 32, STORE_STOCKPILE, 11, SFX_STOCK_WHEAT, DELIVERY_NONE};
constexpr DeliverySpec HOPS = {GOOD_HOPS, 16, STORE_STOCKPILE, 11, SFX_STOCK_HOPS, DELIVERY_NONE};
constexpr DeliverySpec APPLES = {GOOD_APPLES, GRANARY_CAPACITY, STORE_FOOD, 10, SFX_STOCK_FOOD, DELIVERY_FOOD};
constexpr DeliverySpec CHEESE = {GOOD_CHEESE, GRANARY_CAPACITY, STORE_FOOD, 10, SFX_STOCK_FOOD, DELIVERY_FOOD};
constexpr DeathLook FARMER_DEATH = {83, 2, 1416, 1440, -1, 0, 1392, 1416, false};
// The farmers' idle frames 769-783 end where the hops harvest begins (784);
// each idle goes back down to its still frame.
constexpr int32_t IDLE_TOP = 15;
// Tiles harvested for one load. While he harvests, the hops farmer's carried field counts tiles;
// job_load then replaces it with the load.
constexpr int32_t HOPS_PER_UNIT = 6;
// Picks in a full round; the number already done is also handed to the tree search.
constexpr int32_t APPLE_PICKS = 4;
constexpr int32_t RIPE_TREE_STAGE = 3;

// The field tile being worked. The record's field tile shares its words
// with the walk's leg end, which every step of a walk rewrites (after a
// walk that stops beside the field it names the farmer's own tile): the
// worked tile is read from the target tile, which takes the same index and
// which walking leaves alone.
int32_t worked_tile(const Chimp& c) { return c.target_tile; }

// The crop byte of a field tile of the farmer's farm (nullptr when the tile
// is off the map or no longer the farm's).
uint8_t* crop_of(const Chimp& c, int32_t tile) {
    const int32_t farm = job_workplace(c);
    // The range tests must come before the building lookup, which uses the tile as an index.
    if (farm == 0 || tile < 0 || tile >= MAP_TILES || g_world_map.building_id[tile] != farm) return nullptr;
    // On farm tiles the wall_damage byte holds the crop state. The ownership test above keeps a
    // farmer whose field is gone from writing into a byte that means something else there.
    return &g_world_map.wall_damage[tile];
}

void face_tile(Chimp& c, int32_t tile) {
    direction8_between_tiles(g_math, c.tile, tile);
    // When the two tiles give no direction he keeps the facing he has.
    if (g_math.direction != DIRECTION_NONE) c.facing = static_cast<int16_t>(g_math.direction);
}

// The idle animation at the farm: 1 when it ended outside a pause.
bool farm_idle(int32_t slot, Chimp& c, int32_t first_length, int32_t other_length, int32_t last) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    c.faces_view = 1;
    // The variant left in anim_sub_state picks the length. The last two values depend on the
    // caller: wheat passes 768 and gets an offset of 0, hops passes 769 and gets 1.
    play_idle(c, c.anim_sub_state == 0 ? first_length : other_length, {768, last, IDLE_TOP, last - 768});
    // The same idle state also serves as the pause animation at an amenity. Returning false there
    // keeps the farmer from starting field work in the middle of a pause; count_pause_step
    // switches back to the pause state when the animation ends.
    if (is_in_pause_animation(slot) != 0) {
        count_pause_step(slot, animation_finished, 0);
        return false;
    }
    if (animation_finished == 0) return false;
    // If the farm has no work the caller leaves him in the idle state, and the rewound frame lets
    // the animation play again before the next query.
    c.anim_frame_no = 0;
    return true;
}

// The wheat farmer's walk to the tile the farm's query found.
void wheat_field_walk(int32_t slot, Chimp& c, int16_t state) {
    // This is the answer of the query made by wheat_next, so that call must come just before this
    // one. If the tile is off the map he keeps his present state and route.
    const int32_t tile = g_structure_table.field_tile;
    int32_t x = 0, y = 0;
    if (!tile_to_xy(tile, x, y)) return;
    c.field_x() = static_cast<int16_t>(x);
    c.field_y() = static_cast<int16_t>(y);
    c.field_tile() = tile;
    c.target_tile = tile;
    c.ai_status = state;
    g_chimp_manager.walk_to_tile(slot, x, y, ROUTE_NEW_SEARCH);
    // Taking one step off the route stops him beside the tile, which leaves face_tile a direction
    // to turn to.
    g_chimp_manager.advance_path(slot, 1);
}

// The farm's state when the farm still has a field tile for it, else 0.
int16_t wheat_next(const Chimp& c) {
    const int32_t farm = job_workplace(c);
    // The query does two jobs: it tells whether a tile is left in the farm's present state, and it
    // stores that tile in field_tile for the walk that follows.
    if (farm == 0 || g_structure_table.farm_has_field_in_state(farm) == 0) return 0;
    // The farm's states and the farmer's share their values, which is why callers can put this
    // result straight into ai_status.
    return g_structure_table.slots[farm].farm_state;
}

bool hops_field_walk(int32_t slot, Chimp& c, int16_t state) {
    const int32_t farm = job_workplace(c);
    // A successful query fills field_tile and the step to the neighbouring tile from which he
    // works. On any failure nothing in the farmer's record has changed, so the caller can choose
    // another state.
    if (farm == 0 || g_structure_table.field_tile_reachable(farm) == 0) return false;
    const int32_t tile = g_structure_table.field_tile;
    int32_t x = 0, y = 0;
    if (!tile_to_xy(tile, x, y)) return false;
    c.field_tile() = tile;
    c.target_tile = tile;
    c.ai_status = state;
    // He walks to the neighbour, not onto the plant: for a field tile at 40, 50 and a step of 0, 1
    // he goes to 40, 51, while target_tile still names 40, 50.
    g_chimp_manager.walk_to_tile(slot, x + g_structure_table.field_step_dx, y + g_structure_table.field_step_dy,
                                 ROUTE_NEW_SEARCH);
    return true;
}

// Reads the state alone, without looking for a tile; hops_field_walk makes that second test.
int16_t farm_state_of(const Chimp& c) {
    const int32_t farm = job_workplace(c);
    return farm != 0 ? g_structure_table.slots[farm].farm_state : 0;
}

// With the load gone he walks home; without a store he keeps the load and returns to the given
// carrying state to wait. Other results mean that the delivery goes on next tick.
void deliver_then(int32_t slot, Chimp& c, const DeliverySpec& spec, int16_t carrying) {
    switch (job_deliver_tick(slot, c, spec, true)) {
        case DELIVER_EMPTY: job_go_home(slot, c, FARMER_WALK_HOME); return;
        case DELIVER_NO_STORE: job_keep_load(c, carrying); return;
        default: return;
    }
}

}  // namespace

// A wheat outing begins in the idle state with whatever the farm asks for: ploughing, tending,
// harvesting or fetching a sheaf. After each tile the farm is asked again, so he goes from tile to
// tile without walking home while the same work lasts. Only a fetched sheaf leads on to carrying
// and delivering.
void behave_wheat_farmer() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    // Tells work_pause_tick which state to enter at an amenity, so FARMER_IDLE can also run far
    // from the farm.
    c.pause_idle_status = FARMER_IDLE;
    switch (c.ai_status) {
        case FARMER_START:
            if (job_fade_in(c)) return;
            job_start_new(c, FARMER_WALK_HOME);
            return;
        case FARMER_WALK_HOME:
            if (job_walk_home(slot, c)) c.ai_status = FARMER_IDLE;
            return;
        case FARMER_IDLE: {
            if (!farm_idle(slot, c, 144, 52, 768)) return;
            const int16_t state = wheat_next(c);
            // The state may be WHEAT_TENDING as well, which has no separate walking state: there
            // the walk itself is the work.
            if (state != 0) wheat_field_walk(slot, c, state);
            return;
        }
        case WHEAT_TO_PLOUGH:
        case WHEAT_TO_RIPE:
        case WHEAT_TO_SHEAF: {
            // Walking to the field and working count towards the cycle, idling at the farm does
            // not.
            record_work_cycle(slot, 0);
            c.frame_layout = 16;
            c.faces_view = 0;
            // On the last step the frames change to those of the coming work: 129 is also the base
            // for ploughing and 513 the base for harvesting.
            const bool last = c.path_length - c.path_step <= 1;
            c.base_frame = c.ai_status == WHEAT_TO_PLOUGH ? (last ? 129 : 1)
                           : c.ai_status == WHEAT_TO_RIPE ? (last ? 513 : 385)
                                                          : 1;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            // Both are cleared because the work state starts its own run next; animation_finished
            // is shared by all animations and may still hold an older result.
            c.anim_frame_no = 0;
            animation_finished = 0;
            if (c.ai_status == WHEAT_TO_SHEAF) {
                if (uint8_t* crop = crop_of(c, worked_tile(c))) {
                    // The tally takes only a sheaf that still lies there, so the test must come
                    // before the tile is overwritten.
                    if (*crop == CROP_WHEAT_SHEAF) count_bread_step(c.player, &BreadChainSteps::sheaves);
                    *crop = CROP_WHEAT_CUT;
                }
                c.state_ticks = 0;
                c.phase = 0;
                c.ai_status = WHEAT_CARRYING;
                return;
            }
            // The worked tile is still known here because the walk has left target_tile alone.
            face_tile(c, worked_tile(c));
            if (c.ai_status == WHEAT_TO_RIPE) play_effect_at(c.tile_x, c.tile_y, SFX_HARVEST);
            c.ai_status = c.ai_status == WHEAT_TO_PLOUGH ? WHEAT_PLOUGHING : WHEAT_HARVESTING;
            return;
        }
        case WHEAT_PLOUGHING: {
            record_work_cycle(slot, 0);
            c.frame_layout = 0;
            c.faces_view = 0;
            c.anim_sub_state = 1;
            // The crop changes in the middle of the stroke, not at its end. A frame can last
            // several ticks, and the test for a tile not yet sown makes the step count once.
            if (c.anim_frame_no == 8)
                if (uint8_t* crop = crop_of(c, worked_tile(c)); crop != nullptr && *crop != CROP_WHEAT_SOWN) {
                    *crop = CROP_WHEAT_SOWN;
                    count_bread_step(c.player, &BreadChainSteps::sown);
                }
            // frame_advanced is set only when the frame has just changed, so the hoe sounds once
            // and not on each tick of frame 4.
            if (c.anim_frame_no == 4 && c.frame_advanced != 0) play_effect_at(c.tile_x, c.tile_y, SFX_HOE);
            if (play_run(c, 16, 129, 129 + c.view_facing, 8) != 0) return;
            // Only further ploughing continues from here. If the farm has moved on to other work,
            // he goes home first and takes it up from the idle state.
            if (wheat_next(c) == WHEAT_TO_PLOUGH) {
                wheat_field_walk(slot, c, WHEAT_TO_PLOUGH);
                return;
            }
            c.ai_status = FARMER_WALK_HOME;
            // Phase 2 is a value that start_work_pause refuses; harvesting sets 1, which it
            // accepts.
            c.phase = 2;
            c.anim_frame_no = 0;
            return;
        }
        case WHEAT_TENDING: {
            record_work_cycle(slot, 0);
            c.base_frame = 257;
            c.frame_layout = 16;
            c.faces_view = 0;
            c.anim_sub_state = 0;
            c.anim_frame_no = 0;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            // Only a sown tile becomes tended, so a crop that has changed during his walk is not
            // set back.
            if (uint8_t* crop = crop_of(c, worked_tile(c)); crop != nullptr && *crop == CROP_WHEAT_SOWN) {
                *crop = CROP_WHEAT_TENDED;
                count_bread_step(c.player, &BreadChainSteps::tended);
            }
            // He stays in this state and only gets a new target. Unlike wheat_field_walk, this
            // walk is not shortened, so it leads onto the tile itself.
            if (wheat_next(c) == WHEAT_TENDING) {
                const int32_t tile = g_structure_table.field_tile;
                int32_t x = 0, y = 0;
                // A tile off the map falls through to the walk home.
                if (tile_to_xy(tile, x, y)) {
                    c.field_tile() = tile;
                    c.target_tile = tile;
                    g_chimp_manager.walk_to_tile(slot, x, y, ROUTE_NEW_SEARCH);
                    return;
                }
            }
            c.ai_status = FARMER_WALK_HOME;
            c.phase = 2;
            return;
        }
        case WHEAT_HARVESTING: {
            record_work_cycle(slot, 0);
            c.frame_layout = 0;
            c.faces_view = 0;
            // Acts once per stroke, when frame 1 has just come up.
            if (c.anim_frame_no == 1 && c.frame_advanced != 0) {
                uint8_t* crop = crop_of(c, worked_tile(c));
                // The comparison relies on the order of the crop values: whatever stands at
                // CROP_WHEAT_CUT or above is neither cut nor counted again.
                if (crop != nullptr && *crop < CROP_WHEAT_CUT) {
                    count_bread_step(c.player, &BreadChainSteps::harvested);
                    ++c.pick_count;
                    // Every third tile cut yields a sheaf: counts 1 and 2 leave cut ground, count
                    // 3 leaves the sheaf and starts again from 0. The count is kept between tiles.
                    if (c.pick_count < 3) {
                        *crop = CROP_WHEAT_CUT;
                    } else {
                        c.pick_count = 0;
                        *crop = CROP_WHEAT_SHEAF;
                    }
                }
            }
            if (play_run(c, 16, 513, 513 + c.view_facing, 8) != 0) return;
            const int16_t state = wheat_next(c);
            // The farm may already want sheaves fetched instead of more wheat cut, and he takes up
            // either without going home.
            if (state == WHEAT_TO_RIPE || state == WHEAT_TO_SHEAF) {
                wheat_field_walk(slot, c, state);
                return;
            }
            c.ai_status = FARMER_WALK_HOME;
            c.phase = 1;
            return;
        }
        case WHEAT_CARRYING:
            c.base_frame = 641;
            if (job_carry_wait(slot, c, WHEAT, STORE_SEARCH_TICKS)) {
                // The load is worked out when a store has been found, not when the sheaf is picked
                // up.
                c.carried = job_load(slot, c, 2);
                c.ai_status = WHEAT_DELIVERING;
            }
            return;
        case WHEAT_DELIVERING:
            c.base_frame = 641;
            switch (job_deliver_tick(slot, c, WHEAT, true, false)) {
                case DELIVER_EMPTY: {
                    // Back to the field from where he stands; the cycle
                    // ends when he goes home.
                    const int16_t state = wheat_next(c);
                    if (state == WHEAT_TO_RIPE || state == WHEAT_TO_SHEAF) {
                        wheat_field_walk(slot, c, state);
                        return;
                    }
                    // Closing the cycle here makes one outing one cycle: three sheaves brought in
                    // one after another add up their ticks in a single slot, and the pause owed
                    // follows from that sum.
                    record_work_cycle(slot, 1);
                    job_go_home(slot, c, FARMER_WALK_HOME);
                    return;
                }
                case DELIVER_NO_STORE: job_keep_load(c, WHEAT_CARRYING); return;
                default: return;
            }
        default: job_shared_state(slot, c, FARMER_DEATH, false); return;
    }
}

// The hops farmer works like the wheat farmer but from a neighbouring tile, and he gathers several
// tiles before he delivers. His carried field has two meanings, tiles while harvesting and units
// while delivering, so a change to one use has to respect the other.
void behave_hops_farmer() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    c.pause_idle_status = FARMER_IDLE;
    switch (c.ai_status) {
        case FARMER_START:
            if (job_fade_in(c)) return;
            job_start_new(c, FARMER_WALK_HOME);
            return;
        case FARMER_WALK_HOME:
            if (job_walk_home(slot, c)) c.ai_status = FARMER_IDLE;
            return;
        case FARMER_IDLE:
            if (!farm_idle(slot, c, 144, 52, 769)) return;
            // These are the two farm states that need him in the field; in others, or when no tile
            // can be reached, he goes on idling and asks again after the next animation.
            if (farm_state_of(c) == HOPS_TO_PLANT || farm_state_of(c) == HOPS_TO_RIPE)
                hops_field_walk(slot, c, farm_state_of(c));
            return;
        case HOPS_TO_PLANT:
        case HOPS_TO_RIPE:
            record_work_cycle(slot, 0);
            c.base_frame = 1;
            c.frame_layout = 16;
            c.faces_view = 0;
            if (c.ai_status == HOPS_TO_PLANT) {
                c.anim_sub_state = 0;
                c.anim_frame_no = 0;
            }
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            // Cleared so that the work state does not take the end of an earlier animation for its
            // own.
            animation_finished = 0;
            c.anim_frame_no = 0;
            face_tile(c, worked_tile(c));
            c.ai_status = c.ai_status == HOPS_TO_PLANT ? HOPS_PLANTING : HOPS_HARVESTING;
            return;
        case HOPS_PLANTING:
            record_work_cycle(slot, 0);
            c.frame_layout = 0;
            c.faces_view = 0;
            // view_facing is halved because this run has a step of 4 instead of 8, so facings 6
            // and 7 both use view 3. The tile is planted only after the whole run.
            if (play_run(c, 32, 845, 848 + c.view_facing / 2, 4) != 0) return;
            if (uint8_t* crop = crop_of(c, worked_tile(c))) *crop = CROP_HOPS_PLANTED;
            // On to the next tile, the tiles harvested before the planting
            // give nothing any more; home, he keeps their count.
            if (farm_state_of(c) == HOPS_TO_PLANT && hops_field_walk(slot, c, HOPS_TO_PLANT)) {
                c.carried = 0;
                return;
            }
            c.ai_status = FARMER_WALK_HOME;
            c.phase = 2;
            return;
        case HOPS_HARVESTING:
            record_work_cycle(slot, 0);
            c.frame_layout = 0;
            c.faces_view = 0;
            if (play_run(c, 32, 780, 784 + c.view_facing / 2, 4) != 0) return;
            c.anim_frame_no = 0;
            ++c.carried;
            if (uint8_t* crop = crop_of(c, worked_tile(c))) *crop = CROP_HOPS_HARVESTED;
            // The sixth tile completes the load. If the farm runs out of ripe tiles after the
            // fourth, he walks home with the count at 4, and two more tiles on a later outing are
            // enough.
            if (c.carried >= HOPS_PER_UNIT) {
                c.state_ticks = 0;
                c.ai_status = HOPS_CARRYING;
                return;
            }
            if (farm_state_of(c) == HOPS_TO_RIPE && hops_field_walk(slot, c, HOPS_TO_RIPE)) return;
            c.ai_status = FARMER_WALK_HOME;
            c.phase = 1;
            return;
        case HOPS_CARRYING:
            c.base_frame = 913;
            if (job_carry_wait(slot, c, HOPS, STORE_SEARCH_TICKS)) {
                // Here the tile count of 6 gives way to the load made from a base of 1 unit.
                c.carried = job_load(slot, c, 1);
                c.ai_status = HOPS_DELIVERING;
            }
            return;
        case HOPS_DELIVERING:
            c.base_frame = 913;
            switch (job_deliver_tick(slot, c, HOPS, true, false)) {
                case DELIVER_EMPTY:
                    // More ripe hops send him straight back from the store, and the cycle stays
                    // open until he finally goes home.
                    if (farm_state_of(c) == HOPS_TO_RIPE && hops_field_walk(slot, c, HOPS_TO_RIPE)) return;
                    record_work_cycle(slot, 1);
                    job_go_home(slot, c, FARMER_WALK_HOME);
                    return;
                case DELIVER_NO_STORE: job_keep_load(c, HOPS_CARRYING); return;
                default: return;
            }
        default: job_shared_state(slot, c, FARMER_DEATH, false); return;
    }
}

// The apple farmer makes a round of up to four picks, searching again from where he stands after
// each one. He then takes the apples to a store, directly if one is found after the fourth pick,
// otherwise by way of home, where he waits for one.
void behave_apple_farmer() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    c.pause_idle_status = FARMER_IDLE;
    Vegetation& v = g_vegetation;
    switch (c.ai_status) {
        case APPLE_LOOKING:
            if (c.change_after_fade != 0) c.gfx_no = 1;
            c.pick_count = 0;
            job_write_entry(slot, c, c.crew_slot);
            if (job_fade_in(c)) return;
            // This state is both his first and the one each round returns to, so the fade-in and
            // the start of a new worker are settled here before any search.
            if (job_start_new(c, APPLE_HOME_EMPTY)) return;
            // The search returns 0 when it finds no tree. Otherwise it leaves the tile to stand on
            // in ripe_access_x and ripe_access_y, which the next search may overwrite.
            c.target_plant = static_cast<int16_t>(farm_find_ripe_crop(c.tile_x, c.tile_y, 0));
            if (c.target_plant == 0) {
                c.anim_frame_no = 0;
                c.ai_status = FARMER_IDLE;
                return;
            }
            c.ai_status = APPLE_TO_TREE;
            g_chimp_manager.walk_to_tile(slot, v.ripe_access_x, v.ripe_access_y, ROUTE_NEW_SEARCH);
            return;
        case FARMER_IDLE:
            job_write_entry(slot, c, c.crew_slot);
            c.frame_delay = 2;
            c.frame_layout = 0;
            c.faces_view = 1;
            play_idle(c, 132, {768, 769, IDLE_TOP, 1});
            // During a pause he must not fall through to APPLE_LOOKING, which would send him to a
            // tree before the pause is paid.
            if (is_in_pause_animation(slot) != 0) {
                count_pause_step(slot, animation_finished, 0);
                return;
            }
            if (animation_finished == 0) return;
            c.anim_frame_no = 0;
            // Searches are thus spaced by one idle animation instead of running on each tick.
            c.ai_status = APPLE_LOOKING;
            return;
        case APPLE_TO_TREE:
        case APPLE_TO_NEXT_SIDE: {
            record_work_cycle(slot, 0);
            c.base_frame = c.ai_status == APPLE_TO_NEXT_SIDE ? 1041 : 1;
            c.frame_layout = 16;
            c.anim_frame_no = 0;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            const int32_t p = c.target_plant;
            // The tree is tested again on arrival because it may have changed during the walk; the
            // bounds test protects the plant table.
            const bool ripe = p > 0 && p < PLANT_SLOTS && v.plants[p].stage == RIPE_TREE_STAGE;
            if (!ripe) {
                // On the way to the first tree he has picked nothing and goes home empty. On the
                // way to a later side he already has apples and takes them home to be delivered.
                c.ai_status = c.ai_status == APPLE_TO_TREE ? APPLE_HOME_EMPTY : APPLE_HOME_WITH_APPLES;
                c.phase = 2;
                return;
            }
            c.ai_status = APPLE_PICKING;
            return;
        }
        case APPLE_PICKING:
            c.frame_layout = 0;
            record_work_cycle(slot, 0);
            if (play_run(c, 24, 1161, 1169 + c.view_facing, 8) != 0) return;
            c.anim_frame_no = 0;
            ++c.pick_count;
            if (c.pick_count < APPLE_PICKS) {
                // The search starts from his present tile with the number of picks done, 1 to 3
                // here, where the first search of a round passed 0.
                c.target_plant = static_cast<int16_t>(farm_find_ripe_crop(c.tile_x, c.tile_y, c.pick_count));
                if (c.target_plant != 0) {
                    c.ai_status = APPLE_TO_NEXT_SIDE;
                    g_chimp_manager.walk_to_tile(slot, v.ripe_access_x, v.ripe_access_y, ROUTE_NEW_SEARCH);
                    return;
                }
                // A round cut short still ends in a delivery, and the load is made from the same
                // base of 3 as after four picks.
                c.ai_status = APPLE_HOME_WITH_APPLES;
                c.phase = 1;
                return;
            }
            c.state_ticks = 0;
            // Only a full round looks for a store from the orchard; if there is none he carries
            // the apples home and searches from there.
            if (job_seek_store(slot, c, APPLES, true)) {
                c.carried = job_load(slot, c, 3);
                c.ai_status = APPLE_DELIVERING;
                return;
            }
            c.ai_status = APPLE_HOME_WITH_APPLES;
            c.phase = 1;
            return;
        case APPLE_HOME_WITH_APPLES:
            c.base_frame = 1041;
            if (job_walk_home(slot, c, false)) {
                c.base_frame = 1041;
                c.state_ticks = 0;
                c.ai_status = APPLE_WAITING;
            }
            // Written again after the call, so that the carrying frames hold whatever
            // job_walk_home has put there.
            c.base_frame = 1041;
            return;
        case APPLE_HOME_EMPTY:
            if (job_walk_home(slot, c)) c.ai_status = APPLE_LOOKING;
            return;
        case APPLE_WAITING:
            c.base_frame = 1041;
            if (job_carry_wait(slot, c, APPLES, STORE_SEARCH_TICKS)) {
                c.carried = job_load(slot, c, 3);
                c.ai_status = APPLE_DELIVERING;
            }
            return;
        case APPLE_DELIVERING:
            switch (job_deliver_tick(slot, c, APPLES, true)) {
                case DELIVER_EMPTY: job_go_home(slot, c, APPLE_HOME_EMPTY); return;
                case DELIVER_NO_STORE: job_keep_load(c, APPLE_WAITING); return;
                default: return;
            }
        default: job_shared_state(slot, c, FARMER_DEATH, false); return;
    }
}

// The cattle farmer does no field work: while idle he watches his farm, carries off cheese as soon
// as there is stock, and stays hidden in the barn while cattle_state is 3 or 4. Cheese is tested
// first, so it goes before the barn.
void behave_cattle_farmer() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    c.pause_idle_status = FARMER_IDLE;
    const int32_t farm = job_workplace(c);
    switch (c.ai_status) {
        case FARMER_START:
            job_write_entry(slot, c, c.crew_slot);
            if (job_fade_in(c)) return;
            job_start_new(c, FARMER_WALK_HOME);
            return;
        case FARMER_WALK_HOME:
            if (job_walk_home(slot, c)) c.ai_status = FARMER_IDLE;
            return;
        case FARMER_IDLE: {
            c.frame_delay = 2;
            c.frame_layout = 0;
            c.faces_view = 1;
            job_write_entry(slot, c, c.crew_slot);
            play_idle(c, 452, {768, 769, IDLE_TOP, 1});
            // count_pause_step does nothing outside a pause animation, so it can be called on each
            // idle tick. Either answer means that he is pausing and must leave the farm alone.
            if (count_pause_step(slot, animation_finished, 0) != 0 || is_in_pause_animation(slot) != 0) return;
            if (animation_finished != 0) c.anim_frame_no = 0;
            // Without a farm he just keeps idling; the test also guards the slot lookup below.
            if (farm == 0) return;
            Structure& f = g_structure_table.slots[farm];
            if (f.stock[GOOD_CHEESE] != 0) {
                // The farm's cheese becomes his load (made when he sets off).
                ledger_used(c.player, GOOD_CHEESE, f.stock[GOOD_CHEESE]);
                // The ledger entry reads the stock, so it has to come before this. Stock left
                // standing would start another trip at his next idle tick.
                f.stock[GOOD_CHEESE] = 0;
                f.work_fields[3] = 0;  // the handler's working field at 68
                c.state_ticks = 0;
                c.phase = 0;
                c.ai_status = CATTLE_CARRYING;
                return;
            }
            if (f.cattle_state == 3 || f.cattle_state == 4) {
                // Starting from 0, the fade rises for 32 ticks; on the next one it is held at 32
                // and he is taken off the map.
                if (++c.fade <= 32) return;
                c.fade = 32;
                g_chimp_manager.stop_and_unlink_chimp(slot);
                c.ai_status = CATTLE_IN_BARN;
            }
            return;
        }
        case CATTLE_IN_BARN:
            // Time in the barn counts as work, although he is not seen.
            record_work_cycle(slot, 0);
            c.base_frame = 1;
            c.frame_layout = 16;
            c.anim_frame_no = 0;
            job_write_entry(slot, c, c.crew_slot);
            if (farm != 0 &&
                (g_structure_table.slots[farm].cattle_state == 3 || g_structure_table.slots[farm].cattle_state == 4))
                return;
            if (c.hidden != 0) g_chimp_manager.stop_chimp_movement(slot);
            // He waits until the cattle leave states 3 and 4, then the fade runs back from 32 to
            // 0, one a tick, before he is idle again.
            if (c.fade > 0) --c.fade;
            if (c.fade > 0) return;
            c.fade = 0;
            c.ai_status = FARMER_IDLE;
            return;
        case CATTLE_CARRYING:
            c.base_frame = 1265;
            if (job_carry_wait(slot, c, CHEESE, STORE_SEARCH_TICKS)) {
                // The load has a base of 3 regardless of how much stock the farm held when he took
                // it.
                c.carried = job_load(slot, c, 3);
                c.ai_status = CATTLE_DELIVERING;
            }
            return;
        case CATTLE_DELIVERING: deliver_then(slot, c, CHEESE, CATTLE_CARRYING); return;
        default: job_shared_state(slot, c, FARMER_DEATH, false); return;
    }
}

}  // namespace vk
