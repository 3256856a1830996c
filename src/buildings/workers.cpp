/*
 * Keeps buildings and their workers matched in two separate passes. The recount checks the persons
 * a building has recorded, clears records that no longer hold and adds the shortage to the lord's
 * total. The assignment pass reads that total, fills the shared work_list with buildings in need,
 * sorts it and asks for a peasant for each vacant slot; these steps must run in this order, since
 * each works on the list the one before left. A building and a person point at each other, and
 * serials tell a recorded person from a later one with the same index.
 */
#include "buildings/workers.h"

#include "buildings/entrances.h"
#include "buildings/lords.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "net/game_facts.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstring>

namespace vk {
namespace {

// The order in which buildings get their workers; the first listed first.
constexpr int16_t WORK_ORDER[] = {
    BUILDING_APPLE_FARM, BUILDING_HUNTERS_HUT, BUILDING_CATTLE_FARM,     BUILDING_WHEAT_FARM,
    BUILDING_BAKER,      BUILDING_MILL,        BUILDING_WOODCUTTERS_HUT, BUILDING_QUARRY,
    BUILDING_OXEN_BASE,  BUILDING_IRON_MINE,   BUILDING_PITCH_DIGGER,    BUILDING_FLETCHER,
    BUILDING_BLACKSMITH, BUILDING_POLETURNER,  BUILDING_ARMOURER,        BUILDING_TANNER,
    BUILDING_WELL,       BUILDING_HOPS_FARM,   BUILDING_BREWER,          BUILDING_INN,
};
// While the lord has a burning building the well, whose worker fights
// fires, comes first; the rest keep their order.
constexpr int16_t WORK_ORDER_FIRE[] = {
    BUILDING_WELL,      BUILDING_APPLE_FARM,   BUILDING_HUNTERS_HUT,     BUILDING_CATTLE_FARM, BUILDING_WHEAT_FARM,
    BUILDING_BAKER,     BUILDING_MILL,         BUILDING_WOODCUTTERS_HUT, BUILDING_QUARRY,      BUILDING_OXEN_BASE,
    BUILDING_IRON_MINE, BUILDING_PITCH_DIGGER, BUILDING_FLETCHER,        BUILDING_BLACKSMITH,  BUILDING_POLETURNER,
    BUILDING_ARMOURER,  BUILDING_TANNER,       BUILDING_HOPS_FARM,       BUILDING_BREWER,      BUILDING_INN,
};

bool is_barracks(int32_t type) { return type == BUILDING_BARRACKS_WOOD || type == BUILDING_BARRACKS_STONE; }

// A negative tile index gives region 0 instead of a read outside the layer.
int32_t region_at(int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    return t >= 0 ? g_world_map.region_id[t] : 0;
}

// The region of the tile where the lord's idle peasants gather (the
// campground point); 0 without a campground.
int32_t home_region(int32_t lord_no) {
    // campground_point leaves the position it found in ring_dx and ring_dy of the structure table,
    // so it has to be called before they are read.
    if (campground_point(lord_no) == 0) return 0;
    return region_at(g_structure_table.ring_dx, g_structure_table.ring_dy);
}

}  // namespace

int32_t structure_worker_type(int32_t type) { return building_type_info(type).worker_type; }

// One wanted worker takes the type's own entry in the building table. From two up the building
// type alone sets the count: a mill returns 3 for any `wanted` above 1, and a type not in the
// switch returns 0. Slots past the count stay 0.
int32_t worker_types_for_slots(int32_t type, int32_t wanted, int32_t (&types)[WORKER_SLOTS]) {
    for (int32_t& t : types) t = 0;
    if (wanted == 1) {
        types[0] = structure_worker_type(type);
        return types[0] != 0 ? 1 : 0;
    }
    if (wanted < 2) return 0;
    int32_t count = 0, person = 0;
    switch (type) {
        case BUILDING_IRON_MINE:
            types[0] = PERSON_MINER_1;
            types[1] = PERSON_MINER_2;
            return 2;
        case BUILDING_QUARRY:
            count = 3;
            person = PERSON_QUARRY_MASON;
            break;
        case BUILDING_MILL:
            count = 3;
            person = PERSON_MILLER;
            break;
        case BUILDING_CHURCH_2:
            count = 2;
            person = PERSON_PRIEST;
            break;
        case BUILDING_CHURCH_3:
            count = 3;
            person = PERSON_PRIEST;
            break;
        default: return 0;
    }
    for (int32_t k = 0; k < count; ++k) types[k] = person;
    return count;
}

// ---------------------------------------------------------------------------
// The per-tick recount.

int32_t StructureTable::worker_slot_valid(int32_t slot, int32_t k) const {
    const Structure* s = used(slot);
    if (s == nullptr || k < 0 || k >= WORKER_SLOTS) return 0;
    const Chimp* c = g_chimp_manager.at(s->worker_slots[k]);
    // A valid index is not enough: the person must be neither free nor removed, and must name this
    // building as his workplace.
    if (c == nullptr || c->status == CHIMP_FREE || c->status == CHIMP_REMOVED || c->building != slot) return 0;
    // The fifth slot has no serial of its own: its index and workplace decide.
    if (k < WORKER_SERIALS && c->serial != s->worker_serials[k]) return 0;
    return 1;
}

void StructureTable::set_worker_slot(int32_t slot, int32_t person, int32_t k) {
    Structure* s = used(slot);
    Chimp* c = g_chimp_manager.at(person);
    // No peasant came (person 0): nothing is recorded.
    if (s == nullptr || c == nullptr || k < 0 || k >= WORKER_SLOTS) return;
    s->worker_slots[k] = static_cast<int16_t>(person);
    // There are five slots but four serials, so writing one for slot 4 would run past the array.
    if (k < WORKER_SERIALS) s->worker_serials[k] = c->serial;
    // The person's side of the link; worker_slot_valid rejects a slot whose person does not name
    // this building here.
    c->building = static_cast<int16_t>(slot);
    c->building_serial = s->serial;
    c->crew_slot = static_cast<int16_t>(k);
    c->crew_building = static_cast<int16_t>(slot);
}

void StructureTable::recount_workers(int32_t slot) {
    Structure* s = used(slot);
    if (s == nullptr) return;
    // Cleared before the early return, so a building that is switched off or wants nobody does not
    // enter the work list with an old shortage.
    s->workers_missing = 0;
    if (s->workers_off != 0 || s->workers_wanted <= 0 || is_barracks(s->type)) return;
    const int32_t wanted = std::min<int32_t>(s->workers_wanted, WORKER_SLOTS);
    int32_t present = 0;
    for (int32_t k = 0; k < wanted; ++k) {
        if (worker_slot_valid(slot, k) != 0) {
            ++present;
            continue;
        }
        // A stale record is wiped so that the slot is plainly vacant. With 3 wanted and only slot
        // 1 stale, present is 2 and missing is 1.
        s->worker_slots[k] = 0;
        if (k < WORKER_SERIALS) s->worker_serials[k] = 0;
    }
    s->workers_present = static_cast<int16_t>(present);
    s->workers_missing = static_cast<int16_t>(wanted - present);
    // Adds to the total rather than setting it; recounting the same building twice without a reset
    // in between would count its shortage twice.
    if (LordRecord* lord = g_lords_state.lord(s->owner)) lord->workers_missing += wanted - present;
}

// ---------------------------------------------------------------------------
// Serving the buildings that need workers.

int32_t StructureTable::work_priority_of_type(int32_t type, int32_t fire) const {
    const int16_t* order = fire != 0 ? WORK_ORDER_FIRE : WORK_ORDER;
    const int32_t n =
        fire != 0 ? static_cast<int32_t>(std::size(WORK_ORDER_FIRE)) : static_cast<int32_t>(std::size(WORK_ORDER));
    for (int32_t i = 0; i < n; ++i)
        if (order[i] == type) return i;
    // Larger than the last list position, 19, so unlisted types sort behind the listed ones.
    return WORK_PRIORITY_UNLISTED;
}

void StructureTable::collect_buildings_needing_workers(int32_t lord) {
    work_list_count = 0;
    const int32_t home = home_region(lord);
    TileSearcher& searcher = g_tile_searcher;
    // Slot 0 stands for "no building", so the search starts at 1.
    for (int32_t i = 1; i < high_water && i < STRUCTURE_SLOTS; ++i) {
        const Structure& s = slots[i];
        if (s.state != STRUCTURE_LIVE || s.owner != lord || s.workers_missing <= 0 || is_barracks(s.type)) continue;
        // Has to pass before the entrance position is used; a building that fails it stays off the
        // list.
        if (check_structure_entrance(i) == 0) continue;
        const int32_t region = region_at(s.entrance_x, s.entrance_y);
        // A building whose entrance region has no link to the campground's region, ladders not
        // counted, is skipped, as a peasant could not walk there.
        if (searcher.regions_connected(lord, region, home, LINKS_NO_LADDERS) == 0) continue;
        work_list[work_list_count++] = static_cast<int16_t>(i);
    }
}

void StructureTable::sort_work_priority_list(int32_t lord) {
    // Read once, so the whole sort uses one order. During a fire the well moves from position 16
    // to position 0.
    const int32_t fire = lord_has_burning_structure(lord);
    // A stable order: equal positions keep their slot order, as passes of
    // adjacent swaps would leave them.
    std::stable_sort(work_list, work_list + work_list_count, [&](int16_t a, int16_t b) {
        return work_priority_of_type(slots[a].type, fire) < work_priority_of_type(slots[b].type, fire);
    });
}

void StructureTable::request_workers_for_buildings(int32_t lord) {
    ChimpManager& people = g_chimp_manager;
    for (int32_t n = 0; n < work_list_count; ++n) {
        const int32_t slot = work_list[n];
        const Structure* s = used(slot);
        if (s == nullptr) continue;
        int32_t types[WORKER_SLOTS];
        const int32_t count = worker_types_for_slots(s->type, s->workers_wanted, types);
        for (int32_t k = 0; k < count; ++k) {
            // Only vacant slots ask for a person: a mill with one valid miller left makes two
            // requests.
            if (types[k] == 0 || worker_slot_valid(slot, k) != 0) continue;
            const int32_t person = people.send_peasant_to_job(types[k], slot, lord, k);
            // On 0 the slot stays vacant, and a later pass asks again while the building still
            // counts as short.
            if (person != 0) set_worker_slot(slot, person, k);
        }
    }
}

int32_t StructureTable::assigned_engineer_of_structure(int32_t slot) const {
    const Structure* s = used(slot);
    if (s == nullptr) return 0;
    const int32_t person = s->worker_slots[0];
    const Chimp* c = g_chimp_manager.at(person);
    // Stricter than worker_slot_valid: the person must be active, not merely present, and only
    // slot 0 is looked at.
    if (c == nullptr || c->serial != s->worker_serials[0] || c->status != CHIMP_ACTIVE) return 0;
    if (c->type != PERSON_ENGINEER || c->dying != 0 || c->building != slot) return 0;
    // Ready: not fading between types or through a door.
    if (c->ai_status == AI_FADE || c->change_after_fade != 0) return 0;
    return person;
}

void StructureTable::reset_structures_of_type(int32_t lord_no, int32_t type) {
    const LordRecord* lord = g_lords_state.lord(lord_no);
    if (lord == nullptr || type < 1 || type > BUILDING_TYPE_LAST) return;
    // The option bytes cover types 0..99; later types have no option.
    const uint8_t option = type < static_cast<int32_t>(sizeof lord->type_options) ? lord->type_options[type] : 0;
    for (int32_t i = 1; i < high_water && i < STRUCTURE_SLOTS; ++i) {
        Structure& s = slots[i];
        // Any state but free and removing is reset, a wider choice than the live-only test used
        // for the work list.
        if (s.state == STRUCTURE_FREE || s.state == STRUCTURE_REMOVING || s.owner != lord_no || s.type != type)
            continue;
        // A nonzero value makes recount_workers report no shortage for this building.
        s.workers_off = option;
        s.production_switch = 0;
        s.production_clock = 0;
        s.last_production_tick = 0;
        s.production_points = 0;
        s.production_step = 0;
        s.cycles_done = 0;
        s.cycle_complete = 0;
        s.work_state = 0;
        s.countdown = 0;
        // The stock stays: switching work off loses no goods.
        std::memset(s.worker_serials, 0, sizeof s.worker_serials);
        // Only the building's side is forgotten here; the persons' own building fields are not
        // touched.
        std::memset(s.worker_slots, 0, sizeof s.worker_slots);
    }
}

void LordsState::assign_workers() {
    const int32_t mode = g_game_facts.game_mode;
    if (mode == GAME_MODE_SCENARIO_EDITOR) return;
    StructureTable& table = g_structure_table;
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        // Every lord: a lord whose keep is gone sends its household away here.
        table.maintain_keep_persons(k);
        const LordRecord& l = lords[k];
        if (l.key_buildings[KEY_BUILDING_KEEP].slot == 0 || l.key_buildings[KEY_BUILDING_CAMPGROUND].slot == 0)
            continue;
        // In the map editor the household upkeep above still runs, but no peasant is sent to work.
        if (mode == GAME_MODE_MAP_EDITOR) continue;
        // The shortage summed by the recounts and the idle peasants are tested first, which spares
        // the search over structures and regions when nobody could be sent.
        if (l.workers_missing <= 0 || l.peasants_at_campfire <= 0) continue;
        table.collect_buildings_needing_workers(k);
        if (table.work_list_count == 0) continue;
        table.sort_work_priority_list(k);
        table.request_workers_for_buildings(k);
    }
}

void recount_workers(int32_t slot) { g_structure_table.recount_workers(slot); }

void assign_workers() { g_lords_state.assign_workers(); }

}  // namespace vk
