// The per-tick structure pass, the monthly growth of houses, the working fade
// and fire.
#include "buildings/building_handlers.h"
#include "buildings/footprints.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "buildings/workers.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_system.h"
#include "world/map_passes.h"
#include "world/tile_appearance.h"
#include "world/tile_faces.h"
#include "world/world_map.h"

#include <cstdlib>

namespace vk {
namespace {

// Rows of the house-level table: people threshold, houses wanted at level 1
// and at level 2.
struct HouseLevelRow {
    // The row applies when the people number strictly more than this.
    int32_t threshold;
    int32_t level1;
    int32_t level2;
};
// Thresholds must fall from row to row, because the first one below the number of people wins.
// With 100 people, 104 is not below 100 but 96 is, so the row asks for 3 houses at level 1 and 3
// at level 2. With 16 people or fewer no row fits.
constexpr HouseLevelRow HOUSE_LEVELS[] = {
    {256, 0, 10000}, {248, 1, 31}, {240, 1, 30}, {232, 1, 29}, {224, 2, 27}, {216, 2, 26}, {208, 2, 25},
    {200, 2, 24},    {192, 2, 23}, {184, 4, 19}, {176, 6, 15}, {168, 7, 12}, {160, 8, 10}, {152, 8, 8},
    {144, 8, 6},     {136, 7, 5},  {128, 6, 5},  {120, 5, 4},  {112, 4, 4},  {104, 4, 3},  {96, 3, 3},
    {88, 3, 2},      {72, 2, 2},   {64, 3, 1},   {48, 2, 1},   {40, 3, 0},   {24, 2, 0},   {16, 1, 0},
};

// The fire's blow every 20 ticks: the light wooden buildings burn four times as fast.
int32_t fire_strength(int32_t type) {
    // The range takes in the four farms, types 30 to 33, and so relies on their numbers standing
    // next to each other.
    return (type == BUILDING_HOUSE || type == BUILDING_WOODCUTTERS_HUT || type == BUILDING_HUNTERS_HUT ||
            (type >= BUILDING_WHEAT_FARM && type <= BUILDING_CATTLE_FARM))
               ? 4
               : 1;
}

}  // namespace

// Gives each used slot one turn, in a fixed order: state changes, production clock, worker
// recount, housing, the type's handler, then fire. The handler therefore sees this tick's
// production step and worker count.
void StructureTable::update_structures() {
    // The working fade advances by a fixed step on every tick, so the working
    // flag that production reads never depends on how many ticks a frame runs.
    fade_step = 1;
    const int32_t phase = g_lords_state.phase;
    // Every tenth tick the mark is set anew to one past the last used slot, so that the loops over
    // buildings stay short. With slots 3 and 7 used it becomes 8; with none used it is 1 and those
    // loops do nothing.
    if (phase % 10 == 5) {
        int32_t mark = 1;
        for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
            if (slots[i].state != STRUCTURE_FREE) mark = i + 1;
        high_water = mark;
    }
    const bool heights_animating = g_world_map.height_view_request != 0;
    live_count = 0;
    for (int32_t i = 1; i < high_water && i < STRUCTURE_SLOTS; ++i) {
        Structure& s = slots[i];
        if (s.state == STRUCTURE_FREE) continue;
        current_slot = i;
        ++live_count;
        // A new building spends its first turn only on becoming live; its clock, age and handler
        // start on the following tick.
        if (s.state == STRUCTURE_CREATED) {
            s.state = STRUCTURE_LIVE;
            continue;
        }
        // Buildings marked for removal are deleted here, before any production or handler runs for
        // them.
        if (s.state == STRUCTURE_REMOVING) {
            delete_structure(i);
            continue;
        }
        if (s.production_switch != 0) {
            ++s.production_clock;
            // The step is 1 only on the tick when the period is full. With a period of 10 and the
            // last step at clock 40, clock 50 gives a step and becomes the new starting point. The
            // increment may be 0, in which case the step still comes but the points stand still.
            if (s.production_clock - s.last_production_tick >= s.production_period) {
                s.last_production_tick = s.production_clock;
                s.production_points = static_cast<int16_t>(s.production_points + s.production_increment);
                s.production_step = 1;
            } else {
                s.production_step = 0;
            }
        } else {
            s.production_step = 0;
        }
        s.cycle_100 = static_cast<int16_t>(s.cycle_100 >= 99 ? 0 : s.cycle_100 + 1);
        ++s.age;
        recount_workers(i);
        if (s.countdown > 0) --s.countdown;
        if (LordRecord* lord = g_lords_state.lord(s.owner)) lord->housing += s.housing;
        const int32_t type = s.type;
        // The range test keeps an odd type number from indexing outside the handler table.
        if (type >= 0 && type < BUILDING_TYPE_COUNT) STRUCTURE_TYPE_HANDLERS[static_cast<size_t>(type)]();
        // The handler may have marked or changed its own record; it stays in its slot.
        if (heights_animating && type_top_frame(s.type) != 0) draw_building_footprint(i);
        if (s.burn_counter != 0) {
            // Within the 200-tick cycle the blows fall at phases 5, 25 and so on to 185, ten in
            // all.
            if (phase % 20 == 5)
                damage_tile(s.tile, s.tile_x, s.tile_y, fire_strength(s.type), WALL_TAKES_BLOW, s.owner, BLOW_PLAIN);
            // The blow may have freed the slot, so the state is tested again before the fire goes
            // on.
            if (s.state != STRUCTURE_FREE) {
                ++s.burn_counter;
                drop_burning_debris(i);
            }
        }
        if (s.fire_immunity != 0) --s.fire_immunity;
        for (int16_t& e : s.worker_entries) e = 0;
    }
    // Slot 0 is never a building, so after the pass no building counts as current.
    current_slot = 0;
    // Cleared only after the loop, so that the handlers of this pass can still see the mark.
    buildings_changed = 0;
    // The farms have redrawn every field tile after the appearance pass and
    // the side-face pass.
    map_fields_changed = 0;
    map_faces_changed = 0;
}

// Moves the fade between 0 and 5, up while the working flag is set and down once it is clear. On
// the way down the flag is set again until the fade reaches 0, so the caller has to clear it
// before every call; otherwise the next call would raise the level again. Cleared each time, a
// level of 5 goes 4, 3, 2, 1, 0 with a step of 1, and the flag stays 0 on the fifth call.
void StructureTable::fade_working_animation(int32_t slot) {
    Structure* s = used(slot);
    if (s == nullptr) return;
    int32_t level = s->working_fade;
    if (s->working != 0) {
        // Leaving either end always takes a single step of 1, whatever the fade step is; the
        // limits below catch a larger step that overshoots.
        if (level < 5) level = level == 0 ? 1 : level + fade_step;
        if (level > 5) level = 5;
    } else if (level > 0) {
        level = level == 5 ? 4 : level - fade_step;
        if (level < 0) level = 0;
        // A building keeps working until its fade has run out.
        s->working = level != 0 ? 1 : 0;
    }
    s->working_fade = static_cast<int16_t>(level);
}

// Workers steer production through this call, and the result tells them whether the cycle is
// complete. State 2 wipes the cycle and returns 0 without touching the switch or the increment;
// any other state is stored in the switch, which the pass only tests for being non-zero.
int32_t StructureTable::set_structure_work_state(int32_t slot, int32_t state) {
    Structure* s = used(slot);
    if (s == nullptr) return 0;
    auto clear_cycle = [s] {
        s->production_points = 0;
        s->cycles_done = 0;
        s->cycle_complete = 0;
    };
    if (state == 2) {
        clear_cycle();
        return 0;
    }
    // Holding (3) keeps the clock running with no step: increment 0.
    s->production_increment = static_cast<int16_t>(state == 3 ? 0 : 1);
    // A building that may not work is switched off whatever state was asked for, and its cycle so
    // far is lost, so the call then returns 0.
    s->production_switch = static_cast<int16_t>(s->may_work != 0 ? state : 0);
    if (s->production_switch == 0) clear_cycle();
    return s->cycle_complete;
}

void StructureTable::hide_work_overlay(int32_t slot) {
    if (Structure* s = used(slot)) s->overlay_fade = 32;
}

void StructureTable::reset_production_ticks() {
    // Only the time of the last step goes back to 0, not the clock, so a building whose clock has
    // passed its period steps on the next tick that its clock runs.
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
        if (slots[i].state == STRUCTURE_LIVE) slots[i].last_production_tick = 0;
}

// Raises houses and never lowers them. For each lord it counts the houses by level, finds the row
// for the people living outside the keep, then promotes the oldest houses, level 2 first.
void StructureTable::update_housing_levels() {
    const GameBlock& game = g_lords_state.game;
    // Months counted through the years, so that ages can be found by plain subtraction from the
    // creation month.
    const int32_t now = game.scenario_year * 12 + game.scenario_month;
    for (int32_t lord_no = 1; lord_no <= 8; ++lord_no) {
        const LordRecord* lord = g_lords_state.lord(lord_no);
        const Structure* keep = used(lord->key_buildings[KEY_BUILDING_KEEP].slot);
        // Without a keep nothing is subtracted. A result of 16 or less, negative ones included,
        // matches no row and leaves the lord's houses alone.
        const int32_t people = lord->population - (keep != nullptr ? keep->housing : 0);
        int32_t count[3] = {0, 0, 0};
        for (int32_t i = 1; i < high_water; ++i) {
            const Structure& s = slots[i];
            if (s.state == STRUCTURE_FREE || s.type != BUILDING_HOUSE || s.owner != lord_no) continue;
            ++count[s.house_level <= 0 ? 0 : (s.house_level == 1 ? 1 : 2)];
        }
        const HouseLevelRow* row = nullptr;
        for (const HouseLevelRow& r : HOUSE_LEVELS)
            if (r.threshold < people) {
                row = &r;
                break;
            }
        if (row == nullptr) continue;
        // The oldest house at a level that is at least `months` old; ties keep the lower slot.
        auto oldest = [&](int32_t level, int32_t months) {
            int32_t found = 0;
            for (int32_t i = 1; i < high_water; ++i) {
                const Structure& s = slots[i];
                if (s.state == STRUCTURE_FREE || s.type != BUILDING_HOUSE || s.owner != lord_no) continue;
                // A house exactly as old as asked qualifies; one created a month later does not.
                if (s.house_level != level || s.creation_month > now - months) continue;
                if (found == 0 || s.creation_month < slots[found].creation_month) found = i;
            }
            return found;
        };
        // Level 1 houses are preferred, and a bare house jumps straight to level 2 only when none
        // of those is 24 months old. Each promotion out of level 1 leaves a gap that the next loop
        // can fill. With 140 people (7 and 5 wanted), 7 houses at level 1 and 4 at level 2, one
        // moves up and leaves 6, so one bare house of 12 months may follow.
        while (count[2] < row->level2) {
            int32_t from = 1, house = oldest(1, 24);
            if (house == 0) {
                from = 0;
                house = oldest(0, 24);
            }
            if (house == 0) break;
            slots[house].house_level = 2;
            --count[from];
            ++count[2];
        }
        while (count[1] < row->level1) {
            const int32_t house = oldest(0, 12);
            if (house == 0) break;
            slots[house].house_level = 1;
            --count[0];
            ++count[1];
        }
    }
}

// The weight serves two ends: 0 keeps a building from being lit at all, and the others are the
// odds in a calamity's draw, where a baker's workshop (17) is five times as likely to be struck as
// a house (1).
int32_t StructureTable::structure_fire_weight(int32_t slot) const {
    const Structure* s = at(slot);
    if (s == nullptr) return 0;
    switch (s->type) {
        case 13:
        case 17:
        case 22:
        case 28: return 5;
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 9:
        case 11:
        case 12:
        case 14:
        case 15:
        case 16:
        case 18:
        case 19:
        case 20:
        case 23:
        case 24:
        case 25:
        case 26:
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 37:
        case 38:
        case 62:
        case 63:
        case 93:
        case 95:
        case 97: return 1;
        default: return 0;
    }
}

// Returns 1 when the building burns after the call, even if it was burning before, and 0 when the
// slot is unused, immune or fireproof.
int32_t StructureTable::set_structure_on_fire(int32_t slot) {
    Structure* s = used(slot);
    if (s == nullptr || s->fire_immunity != 0) return 0;
    if (s->burn_counter != 0) return 1;
    if (structure_fire_weight(slot) == 0) return 0;
    // Zero means not burning, so the count starts at 1; the structure pass raises it from then on.
    s->burn_counter = 1;
    RandomTable& random = g_random_table;
    for (int32_t dy = 0; dy < s->footprint_size; ++dy)
        for (int32_t dx = 0; dx < s->footprint_size; ++dx) {
            const int32_t x = s->tile_x + dx, y = s->tile_y + dy;
            const int32_t t = tile_at(x, y);
            if (t < 0 || find_fire_on_tile(t) != 0) continue;
            const int32_t fire = start_fire_near(s->owner, x * 8, y * 8, g_world_map.height[t] - 8, 3);
            if (fire == 0) continue;
            // Each flame waits 0 to 119 ticks, so the footprint does not flare up all at once. The
            // random cursor moves only for flames that were really started.
            set_missile_start_delay(fire, random.value_a % 120);
            random.next_random_a();
        }
    return 1;
}

void StructureTable::drop_burning_debris(int32_t slot) {
    Structure* s = used(slot);
    if (s == nullptr || s->burn_counter < 400) return;
    const int32_t size = s->footprint_size;
    // These bounds keep the divisors below above zero: a size of 0 would divide by zero, and the
    // period formula reaches 0 at size 16.
    if (size < 1 || size > 13) return;
    // Within each size band larger buildings drop debris more often: sizes 1 to 3 give periods 19,
    // 14 and 9, sizes 4 to 6 give 20, 15 and 10, and sizes 7 to 13 run from 45 down to 15.
    const int32_t period = size <= 3 ? 24 - 5 * size : (size <= 6 ? 80 - 5 * size - 40 : 80 - 5 * size);
    // Adding the hit points sets buildings lit on the same tick apart. At size 3, a count of 400
    // with 50 hit points gives 450, a multiple of 9, so debris falls.
    if ((s->burn_counter + s->hit_points) % period != 0) return;
    RandomTable& random = g_random_table;
    const int32_t a = random.value_a;
    // One random number yields both offsets: 1000 at size 3 gives 1 across and, from 1000 / 256 =
    // 3, 0 down.
    const int32_t x = s->tile_x + a % size, y = s->tile_y + (a / 256) % size;
    const int32_t t = tile_at(x, y);
    const int32_t h = t >= 0 ? g_world_map.height[t] : 0;
    spawn_missile(0, s->owner, 0, x * 8 + 4, y * 8 + 4, h, x * 8 + 4, y * 8 + 4, h, MISSILE_KIND_BURNING_DEBRIS, 0);
    random.next_random_b();
    if ((random.value_b & 1) != 0) play_effect_at(x, y, SFX_FIRE_POP);
}

void StructureTable::extinguish_structure(int32_t slot) {
    Structure* s = used(slot);
    if (s == nullptr || s->burn_counter == 0) return;
    s->burn_counter = 0;
    // For 200 ticks the building cannot be lit again; the structure pass counts this down.
    s->fire_immunity = 200;
    int32_t side = s->footprint_size;
    if (s->type == BUILDING_WHEAT_FARM || s->type == BUILDING_HOPS_FARM) side = 9;
    else if (s->type == BUILDING_APPLE_FARM) side = 11;
    else if (s->type == BUILDING_CATTLE_FARM) side = 10;
    // The area reaches one tile beyond the building on every side, so a size of 3 covers 5 by 5
    // tiles. The farms use the fixed sides above instead of their footprint size.
    for (int32_t dy = -1; dy <= side; ++dy)
        for (int32_t dx = -1; dx <= side; ++dx) {
            const int32_t t = tile_at(s->tile_x + dx, s->tile_y + dy);
            if (t >= 0) douse_fires_on_tile(t);
        }
}

int32_t StructureTable::find_nearest_burning_structure(int32_t chimp) const {
    const Chimp* c = chimp_at(chimp);
    if (c == nullptr) return 0;
    // Distance is counted along both axes, without diagonals. A fire 1000 or more tiles away is
    // not found, and of equally near ones the lowest slot wins.
    int32_t best = 1000, found = 0;
    for (int32_t i = 1; i < high_water; ++i) {
        const Structure& s = slots[i];
        if (s.state == STRUCTURE_FREE || s.burn_counter == 0 || s.owner != c->player) continue;
        const int32_t d = std::abs(c->tile_x - s.tile_x) + std::abs(c->tile_y - s.tile_y);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

int32_t StructureTable::lord_has_burning_structure(int32_t lord) const {
    for (int32_t i = 1; i < high_water; ++i)
        if (slots[i].state != STRUCTURE_FREE && slots[i].owner == lord && slots[i].burn_counter != 0) return 1;
    return 0;
}

void StructureTable::hurt_chimps_on_structure(int32_t slot, int32_t percent) {
    const Structure* s = used(slot);
    if (s == nullptr) return;
    const WorldMap& m = g_world_map;
    for (int32_t dy = 0; dy < s->footprint_size; ++dy)
        for (int32_t dx = 0; dx < s->footprint_size; ++dx) {
            const int32_t t = tile_at(s->tile_x + dx, s->tile_y + dy);
            if (t < 0) continue;
            // A damaged list never keeps the walk going: at most one visit per person slot.
            int32_t c = m.unit_list_head[t];
            for (int32_t n = 0; n < CHIMP_SLOTS && c > 0 && c < CHIMP_SLOTS; ++n) {
                // The next person is read before the blow, because the blow may take this one off
                // the tile's list.
                const int32_t next = g_chimp_manager.slots[c].next_chimp;
                hurt_chimp_by_percent(c, percent);
                c = next;
            }
        }
}

}  // namespace vk
