// Calamities that scenario events bring on a lord: failed crops, mad cows,
// plagues of flies and fires at random buildings. Every random choice reads
// cursor a of the random table, so every machine strikes the same buildings.
#include "buildings/farm_fields.h"
#include "buildings/lords.h"
#include "buildings/site_parts.h"
#include "buildings/stamps.h"
#include "buildings/structures.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_system.h"
#include "world/minimap_marks.h"
#include "world/screen_order.h"
#include "world/tile_flags.h"
#include "world/vegetation.h"
#include "world/world_map.h"

namespace vk {
namespace {

constexpr int32_t APPLE_TREES = 8;
constexpr int16_t APPLE_RUINED_STAGE = 4;
constexpr int32_t APPLE_RUINED_GROWTH = -1200;
constexpr int16_t WHEAT_FAILED_TIMER = -1200;
constexpr int16_t HOPS_FAILED_TIMER = -1800;
constexpr int16_t MAD_COW_TICKS = 1600;
// The buildings flies come to: barracks, goods yard, armoury, granary and
// the two guilds.
constexpr int32_t FLY_TARGETS[] = {BUILDING_BARRACKS_WOOD,   BUILDING_BARRACKS_STONE, BUILDING_GOODS_YARD,
                                   BUILDING_ARMOURY,         BUILDING_GRANARY,        BUILDING_ENGINEERS_GUILD,
                                   BUILDING_TUNNELLERS_GUILD};
// Each try draws a new tile near the building; after twenty bad ones no swarm appears.
constexpr int32_t FLY_TRIES = 20;
constexpr int32_t FLY_SPREAD = 30;

bool fly_target(int32_t type) {
    for (const int32_t t : FLY_TARGETS)
        if (t == type) return true;
    return false;
}

// Every used building of the lord and type, in slot order.
template <class Visit>
void each_of_lord(StructureTable& table, int32_t lord, int32_t type, Visit visit) {
    // Slot 0 is skipped, and both limits hold, so a high-water mark beyond the table cannot lead
    // outside it. The visitor gets the real record, and its changes stay.
    for (int32_t i = 1; i < table.high_water && i < STRUCTURE_SLOTS; ++i) {
        Structure& s = table.slots[i];
        if (s.state != STRUCTURE_FREE && s.owner == lord && s.type == type) visit(i, s);
    }
}

// Each listed field tile below the stage becomes bare, the others ruined.
void ruin_fields(Structure& s, int32_t tiles, int32_t young_below, uint8_t ruined) {
    WorldMap& m = g_world_map;
    for (int32_t i = 0; i < tiles; ++i) {
        const int32_t t = s.tile_list[i];
        // A tile number of 0 or less counts as an empty list entry.
        if (t <= 0 || t >= MAP_TILES) continue;
        // On field tiles this map layer holds the crop's stage. For wheat, whose limit is 8, stage
        // 7 becomes 0 and stage 8 becomes ruined.
        m.wall_damage[t] = m.wall_damage[t] < young_below ? 0 : ruined;
    }
}

// A building that may catch fire from a calamity: its weight, 0 when it is
// burning already, immune or fireproof.
int32_t fire_weight(const StructureTable& table, int32_t slot) {
    const Structure& s = table.slots[slot];
    if (s.burn_counter != 0 || s.fire_immunity != 0) return 0;
    return table.structure_fire_weight(slot);
}

}  // namespace

// Spoils the tiles, sets the timer below zero and puts the farm in its waiting state, all
// together, so that the farm does not carry on with a crop that is gone.
void StructureTable::kill_wheat_crops(int32_t lord) {
    each_of_lord(*this, lord, BUILDING_WHEAT_FARM, [](int32_t, Structure& s) {
        ruin_fields(s, WHEAT_FIELD_TILES, 8, WHEAT_RUINED);
        s.field_timer = WHEAT_FAILED_TIMER;
        s.farm_state = FARM_WAIT;
    });
}

void StructureTable::kill_hop_crops(int32_t lord) {
    each_of_lord(*this, lord, BUILDING_HOPS_FARM, [](int32_t, Structure& s) {
        // Hops count as young below stage 6, not 8 as wheat does, and their timer is set lower.
        ruin_fields(s, HOPS_FIELD_TILES, 6, HOPS_RUINED);
        s.field_timer = HOPS_FAILED_TIMER;
        s.farm_state = FARM_WAIT;
    });
}

// Orchards keep their growth in plant records rather than in the field tiles, so each listed tile
// is followed to its plant. The farm's own timer and state are left as they are.
void StructureTable::kill_apple_crops(int32_t lord) {
    each_of_lord(*this, lord, BUILDING_APPLE_FARM, [](int32_t slot, Structure& s) {
        for (int32_t i = 0; i < APPLE_TREES; ++i) {
            const int32_t t = s.tile_list[i];
            if (t <= 0 || t >= MAP_TILES) continue;
            // Only a tree of this orchard that still grows there.
            const int32_t plant = g_world_map.plant_id[t];
            if (plant <= 0 || plant >= PLANT_SLOTS) continue;
            Plant& p = g_vegetation.plants[plant];
            if (p.status != PLANT_LIVE || p.type != PLANT_TYPE_ORCHARD || p.farm != slot) continue;
            p.stage = APPLE_RUINED_STAGE;
            p.growth = APPLE_RUINED_GROWTH;
        }
    });
}

void StructureTable::set_mad_cows(int32_t lord) {
    // The timer is set, not added to, so a second strike starts the 1600 ticks again.
    each_of_lord(*this, lord, BUILDING_CATTLE_FARM, [](int32_t, Structure& s) { disease_timer(s) = MAD_COW_TICKS; });
}

// Draws up to n buildings by weight, each at most once. A lord without a campground is spared.
void StructureTable::set_random_structures_on_fire(int32_t lord, int32_t n) {
    if (n < 1 || g_lords_state.lord_has_campground(lord) == 0) return;
    const int32_t end = high_water < STRUCTURE_SLOTS ? high_water : STRUCTURE_SLOTS;
    auto counts = [&](int32_t i) { return slots[i].state != STRUCTURE_FREE && slots[i].owner == lord; };
    int32_t total = 0;
    for (int32_t i = 1; i < end; ++i)
        if (counts(i)) total += fire_weight(*this, i);
    RandomTable& random = g_random_table;
    for (int32_t k = 0; k < n && total > 0; ++k) {
        // The draw falls somewhere in the summed weights and the loop walks it down. With weights
        // 1, 5 and 1 and a draw of 3, the first building leaves 2 and the second brings it to -3,
        // so the second is struck.
        int32_t r = random.value_a % total;
        random.next_random_a();
        for (int32_t i = 1; i < end; ++i) {
            if (!counts(i)) continue;
            const int32_t weight = fire_weight(*this, i);
            if (weight == 0) continue;
            r -= weight;
            if (r >= 0) continue;
            set_structure_on_fire(i);
            minimap_add_alert(slots[i].tile_x, slots[i].tile_y);
            // A burning building weighs 0 from now on, so its earlier weight leaves the total,
            // which stays equal to the sum over the rest. When it reaches 0 the loop ends, which
            // also keeps the modulo from dividing by zero.
            total -= weight;
            break;
        }
    }
}

void LordsState::release_flies_on_lord(int32_t lord_no, int32_t n) {
    const LordRecord* l = lord(lord_no);
    if (l == nullptr || lord_has_campground(lord_no) == 0) return;
    // The campground gets its flies in any case, even when n is 0 or no target building stands.
    spawn_flies_near_structure(l->key_buildings[KEY_BUILDING_CAMPGROUND].slot);
    StructureTable& table = g_structure_table;
    const int32_t end = table.high_water < STRUCTURE_SLOTS ? table.high_water : STRUCTURE_SLOTS;
    auto target = [&](int32_t i) {
        const Structure& s = table.slots[i];
        return s.state != STRUCTURE_FREE && s.owner == lord_no && fly_target(s.type);
    };
    int32_t count = 0;
    for (int32_t i = 1; i < end; ++i)
        if (target(i)) ++count;
    // Without targets the draw below would divide by zero.
    if (count == 0) return;
    RandomTable& random = g_random_table;
    for (int32_t k = 0; k < n; ++k) {
        int32_t r = random.value_a % count;
        random.next_random_a();
        // The draw counts only targets, since r falls only when the slot is one: r = 2 picks the
        // third. Drawn buildings stay in the running, so one may be visited twice.
        for (int32_t i = 1; i < end; ++i)
            if (target(i) && r-- == 0) {
                spawn_flies_near_structure(i);
                break;
            }
    }
}

void LordsState::spawn_flies_near_structure(int32_t slot) {
    const Structure* s = g_structure_table.used(slot);
    if (s == nullptr) return;
    WorldMap& m = g_world_map;
    RandomTable& random = g_random_table;
    int32_t tile = -1, x = 0, y = 0;
    for (int32_t k = 0; k < FLY_TRIES && tile < 0; ++k) {
        // Offsets run from -15 to 14 on each axis: a random value of 100 gives 10 - 15 = -5
        // across. The second axis uses the value divided by 256, so one number serves both.
        x = s->tile_x + random.value_a % FLY_SPREAD - FLY_SPREAD / 2;
        y = s->tile_y + (random.value_a / 256) % FLY_SPREAD - FLY_SPREAD / 2;
        random.next_random_a();
        // A try that falls off the map is a failed try.
        const int32_t t = tile_at(x, y);
        // Taking a tile ends the loop, so x and y still belong to it afterwards.
        if (t >= 0 && (m.tile_flags[t] & IMPASSABLE_MASK) == 0) tile = t;
    }
    // Giving up leaves no sound and no alert on the minimap.
    if (tile < 0) return;
    // The remainder is 0 to 4, which makes 6 to 10 swarms, all started at the centre of the same
    // tile.
    const int32_t swarms = 10 - random.value_a % 5;
    const int32_t z = m.height[tile];
    for (int32_t k = 0; k < swarms; ++k)
        spawn_missile(0, s->owner, 0, x * 8 + 4, y * 8 + 4, z, x * 8 + 4, y * 8 + 4, z, MISSILE_KIND_FLY_SWARM, 0);
    play_effect_at(x, y, SFX_FLIES);
    minimap_add_alert(x, y);
}

}  // namespace vk
