/*
 * Keeps the table of buildings and carries each through its life: create_structure fills a free
 * slot, mark_structure_removed sets the removing state, and delete_structure undoes the building's
 * ties and zeroes the record. Slot 0 is not used, so a 0 from a search or from creation means
 * none. Creation and removal also change shared state, such as the lords' key buildings, their
 * goods and the random sequence. Slots are reused, so group orders get a building's serial along
 * with its slot. The queries differ in which states they accept, which matters when choosing one.
 */
#include "buildings/structures.h"

#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/removal.h"
#include "buildings/siege_sites.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/popularity.h"
#include "military/tribes.h"
#include "missions/scenario.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "platform/host_interface.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/sound/sound_system.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <cstring>

namespace vk {

StructureTable g_structure_table;
// An alias into the tick state, so the next serial lives there and reset_table does not touch it.
int32_t& serial_counter = g_game_tick.serial_counter;

namespace {
const PresentationBits STRUCTURE_PRESENTATION_BITS[] = {
    {offsetof(Structure, door_tile_a), 4, 0xFF},
    {offsetof(Structure, carried_194), 2, 0xFF},
    {offsetof(Structure, door_tile_b), 4, 0xFF},
};
}  // namespace
// The 3 is the number of rows in the list above and has to change with it.
const PresentationMask STRUCTURE_PRESENTATION = {sizeof(Structure), STRUCTURE_PRESENTATION_BITS, 3};

namespace {

bool in_editor() {
    const int32_t m = g_game_facts.game_mode;
    return m == GAME_MODE_MAP_EDITOR || m == GAME_MODE_SCENARIO_EDITOR;
}

// Distance as steps along the two axes, not a straight line: (3, 4) to (6, 2) gives 3 + 2 = 5.
int32_t delta_sum(int32_t ax, int32_t ay, int32_t bx, int32_t by) { return std::abs(ax - bx) + std::abs(ay - by); }

}  // namespace

StructureTable::StructureTable() {
    construct_time = 0;  // the clock is not running yet when the global table is built
    constructed = 1;
    relink_flag = 1;
    live_count = 0;
    clear_structure_slots();
    reset_structure_costs();
}

// Null covers both a slot that at() refuses and a free one. A building marked for removal still
// counts as used until delete_structure zeroes it.
Structure* StructureTable::used(int32_t slot) {
    Structure* s = at(slot);
    return (s != nullptr && s->state != STRUCTURE_FREE) ? s : nullptr;
}

const Structure* StructureTable::used(int32_t slot) const {
    const Structure* s = at(slot);
    return (s != nullptr && s->state != STRUCTURE_FREE) ? s : nullptr;
}

void StructureTable::clear_structure_slots() {
    // Zeroing is how slots are freed, here and in delete_structure, so it relies on STRUCTURE_FREE
    // being the zero state.
    std::memset(static_cast<void*>(slots), 0, sizeof(slots));
    // The mark is exclusive: scans stop at high_water - 1. The full table size is the widest
    // bound, so no scan can miss a slot.
    high_water = STRUCTURE_SLOTS;
}

void StructureTable::reset_table() {
    clear_structure_slots();
    live_count = 0;
    // Asks the next relink_structures_with_searcher to open the doors again.
    relink_flag = 1;
    relink_count = 0;
    ring_dx = ring_dy = 0;
    placement_extra = buildings_changed = quiet_removal = current_slot = 0;
    fade_step = 1;
    repair_wood = repair_stone = 0;
    debug_free_build = 0;
    std::fill(std::begin(no_space_warned_ms), std::end(no_space_warned_ms), 0u);
    reset_structure_costs();
}

// ---------------------------------------------------------------------------
// Creation.

int32_t StructureTable::create_structure(int32_t owner, int32_t x, int32_t y, int32_t base_height, int32_t type,
                                         int32_t size, int32_t flags, int32_t variant) {
    // Values a command carries are checked before anything changes.
    if (type < 1 || type > BUILDING_TYPE_LAST || size < 1 || size > 13 || owner < 0 || owner > 8) return 0;
    // Only the origin has to lie on the map. A footprint may reach past the edge, and the loops
    // over footprints skip those tiles.
    const int32_t origin = tile_at(x, y);
    if (origin < 0) return 0;
    // Outside a network game the flags are dropped, so owner_extra starts as 0 whatever the caller
    // passed.
    if (g_net_session.networked == 0) flags = 0;

    int32_t slot = 0;
    // The lowest free slot wins, so a slot given up by a removed building is soon taken again.
    for (int32_t i = 1; i <= STRUCTURE_LAST_CREATABLE; ++i)
        if (slots[i].state == STRUCTURE_FREE) {
            slot = i;
            break;
        }
    if (slot == 0) return 0;
    // The mark is exclusive, so a building in slot 12 needs it to be at least 13; it is raised
    // here and not lowered.
    if (high_water < slot + 1) high_water = slot + 1;

    Structure& s = slots[slot];
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    // Has to run while the new record is still zeroed: with its state, owner and type set, the
    // search could find the new building itself. A type whose workers the lord has switched off
    // stays off for the next building of that type.
    const int32_t same = find_structure_of_player_type(owner, type);
    if (same != 0) s.workers_off = slots[same].workers_off;

    // Tells this building from an earlier or later one in the same slot.
    s.serial = serial_counter++;
    s.owner = static_cast<int16_t>(owner);
    s.state = STRUCTURE_CREATED;
    s.type = static_cast<int16_t>(type);
    s.footprint_size = size;
    s.tile_x = static_cast<int16_t>(x);
    s.tile_y = static_cast<int16_t>(y);
    s.tile = origin;
    // Fine coordinates count 8 to a tile: tile 10 starts at 80.
    s.fine_x = static_cast<int16_t>(x * 8);
    s.fine_y = static_cast<int16_t>(y * 8);
    s.base_height = static_cast<int16_t>(base_height);

    // For these types the caller's variant picks a picture and is not kept. Type 66 with variant 3
    // gets offset 12, so its frame below becomes 198 + 12 = 210, and the variant field holds 15.
    if (is_variant_type(type)) {
        s.variant_frame_offset = type_variant_frame_offset(type, variant);
        s.variant = 15;
    } else {
        s.variant_frame_offset = 0;
        s.variant = static_cast<int16_t>(variant);
    }
    s.owner_extra = flags;
    RandomTable& random = g_random_table;
    // The value is taken before the sequence moves on. A refused creation has returned by now and
    // draws nothing, so adding, dropping or moving this draw would shift later random results.
    s.random_value = random.value_a;
    random.next_random_a();

    const BuildingTypeInfo& info = building_type_info(type);
    s.sprite_set = info.sprite_set;
    s.frame = info.first_frame + s.variant_frame_offset;
    s.frame_base = type_frame_base(type);
    s.top_frame = type_top_frame(type);
    s.gate_frame_a = s.gate_frame_b = type_gate_frame(type);
    s.anchor_x = static_cast<int16_t>(type_anchor_x(type));
    s.anchor_y = static_cast<int16_t>(type_anchor_y(type));
    s.production_period = info.period;
    s.panel_value = static_cast<int16_t>(type_panel_value(type));
    s.housing = info.housing;
    s.workers_wanted = info.workers;
    s.lighting_154 = static_cast<int16_t>(type_lighting_154(type));
    s.lighting_264 = static_cast<int16_t>(type_lighting_264(type));
    s.defensive = static_cast<uint8_t>(type_defensive_flag(type));
    s.shadow_flag = static_cast<int16_t>(type_shadow_flag(type));
    s.max_hit_points = s.hit_points = info.hit_points;
    s.may_work = 1;
    const GameBlock& game = g_lords_state.game;
    // Months counted from year 0: year 1066, month 3 gives 1066 * 12 + 3 = 12795. The clamp on the
    // next line keeps the count inside the 16-bit field.
    const int32_t month = game.scenario_year * 12 + game.scenario_month;
    s.creation_month = static_cast<int16_t>(month < 0 ? 0 : (month > 32767 ? 32767 : month));

    // The calls receive only the slot, so the position, size and type have to be in the record
    // before them.
    set_entrance_search_start(slot, 0);
    find_structure_entrance(slot, 1, 0);

    LordsState& lords = g_lords_state;
    const bool networked = g_net_session.networked != 0;
    switch (type) {
        case BUILDING_HOUSE:
        // Reuses the random value drawn above and gives 1 to 3: for 160, 160 >> 5 is 5, 5 % 3 is
        // 2, and the house wants 3.
        case BUILDING_HOUSE_2: s.children_wanted = static_cast<uint8_t>(((s.random_value >> 5) % 3) + 1); break;
        // The index is written as byte offsets divided by the element size: (88 - 56) / 4 is
        // element 8.
        case BUILDING_OXEN_BASE: s.work_fields[(88 - 56) / 4] = 50; break;
        case BUILDING_BARRACKS_WOOD:
        case BUILDING_BARRACKS_STONE: lords.register_key_building(slot, owner, KEY_BUILDING_BARRACKS); break;
        case BUILDING_GOODS_YARD:
            s.may_work = 0;
            lords.register_key_building(slot, owner, KEY_BUILDING_GOODS_YARD);
            break;
        case BUILDING_ARMOURY: lords.register_key_building(slot, owner, KEY_BUILDING_ARMOURY); break;
        case BUILDING_GRANARY: lords.register_key_building(slot, owner, KEY_BUILDING_GRANARY); break;
        case BUILDING_ENGINEERS_GUILD: lords.register_key_building(slot, owner, KEY_BUILDING_ENGINEERS); break;
        case BUILDING_TUNNELLERS_GUILD: lords.register_key_building(slot, owner, KEY_BUILDING_TUNNELLERS); break;
        case BUILDING_TRADEPOST: lords.register_key_building(slot, owner, KEY_BUILDING_TRADEPOST); break;
        case BUILDING_CAMPGROUND: lords.register_key_building(slot, owner, KEY_BUILDING_CAMPGROUND); break;
        case BUILDING_FLETCHER: s.product = s.chosen_product = GOOD_BOWS; break;
        case BUILDING_POLETURNER: s.product = s.chosen_product = GOOD_SPEARS; break;
        case BUILDING_BLACKSMITH: {
            // The game-wide panel option (saved, the same on every machine),
            // never this machine's panel.
            int16_t product = panel_option_flags[2] != 0 ? GOOD_SWORDS : GOOD_MACES;
            // Mission 36 of the economic mode overrides the panel option and starts with maces.
            if (g_game_facts.game_mode == GAME_MODE_ECONOMIC && g_game_facts.mission == 36) product = GOOD_MACES;
            s.product = s.chosen_product = product;
            break;
        }
        case BUILDING_OIL_SMELTER:
            if (in_editor() && scenario_type == 0) s.stock[GOOD_PITCH] = 16;
            break;
        case BUILDING_WHEAT_FARM:
        case BUILDING_HOPS_FARM:
        case BUILDING_APPLE_FARM:
        case BUILDING_CATTLE_FARM: find_structure_entrance(slot, 1, 0); break;
        case BUILDING_SIGNPOST:
            s.may_work = 0;
            lords.collect_signpost(slot);
            break;
        case BUILDING_KILLING_PIT:
            if (!networked) s.work_state = -1;
            break;
        case BUILDING_TUNNEL_CONSTRUCTION:
            // placement_extra is not a parameter: the caller has to set it on the table before
            // creating, here and for the siege sites below.
            if (player_slot_used(owner)) do_group_order(placement_extra, 21, slot, s.serial);
            break;
        case BUILDING_CESS_PIT: {
            // Centre tile of the footprint: size 5 at x 10 gives 12. In fine coordinates 12 * 8 +
            // 4 = 100 is the middle of that tile. An off-map centre uses height 0.
            const int32_t cx = x + size / 2, cy = y + size / 2;
            const int32_t centre = tile_at(cx, cy);
            const int32_t height = centre >= 0 ? g_world_map.height[centre] : 0;
            spawn_missile(0, owner, 0, cx * 8 + 4, cy * 8 + 4, height, cx * 8 + 4, cy * 8 + 4, height,
                          MISSILE_KIND_FLY_SWARM, 0);
            play_effect_at(cx, cy, SFX_FLIES);
            break;
        }
        default: break;
    }
    if (is_keep_type(type)) {
        lords.register_key_building(slot, owner, KEY_BUILDING_KEEP);
        // Only the local player's screen follows its own new keep.
        if (!in_editor() && owner == g_net_session.local_slot) {
            g_game_facts.game_page = BUILD_PAGE_CASTLE;
            post_game_notice(NOTICE_GAME_VIEW);
            g_world_map.pointer_mode = 0;
        }
    }
    if (is_siege_site_type(type)) {
        // Replaces the flags stored earlier, so a siege site carries its owner here even outside
        // network games.
        s.owner_extra = owner;
        if (player_slot_used(owner)) do_group_order(placement_extra, 15, slot, s.serial);
    }

    buildings_changed = 1;
    // The recounts come last, when the new record is complete.
    if (is_amenity_or_punishment_type(type)) count_good_and_bad_things();
    if (is_church_type(type)) count_religious_buildings();
    return slot;
}

// Searches the same range as create_structure, so a 1 means creation will not fail for want of a
// slot.
int32_t StructureTable::has_free_slot() const {
    for (int32_t i = 1; i <= STRUCTURE_LAST_CREATABLE; ++i)
        if (slots[i].state == STRUCTURE_FREE) return 1;
    return 0;
}

// ---------------------------------------------------------------------------
// Removal.

void StructureTable::delete_structure(int32_t slot) {
    Structure* s = used(slot);
    if (s == nullptr) return;
    // Sent while the record still exists, so the slot in the notice is the one the player was
    // looking at.
    if (g_game_facts.info_building == slot) post_game_notice(NOTICE_BUILDING_GONE, slot);

    const int32_t type = s->type;
    // These three types hold goods that are also counted in the lord's totals, so their stock has
    // to leave both. Gold is skipped, and a total that would fall below zero stops at 0.
    if (type == BUILDING_GOODS_YARD || type == BUILDING_ARMOURY || type == BUILDING_GRANARY) {
        if (LordRecord* lord = g_lords_state.lord(s->owner)) {
            for (int32_t g = 1; g < GOOD_SLOTS; ++g) {
                if (g == GOOD_GOLD) continue;
                lord->goods[g] -= s->stock[g];
                if (lord->goods[g] < 0) lord->goods[g] = 0;
            }
        }
        // Cleared before the recount, so the goods of the vanishing store cannot be counted in
        // again.
        std::memset(s->stock, 0, sizeof s->stock);
        s->total_held = 0;
        recount_lord_goods(s->owner);
    }
    // From here to the final clearing each step gets the slot or reads the record, so zeroing the
    // record has to stay last.
    notify_engine_on_removed_tower(slot);
    // The serial is checked so that a different person who now has the recorded number is left
    // alone.
    if (type == BUILDING_OXEN_BASE) remove_chimp_if_serial(s->recorded_person, s->recorded_serial);
    // Set by mark_one unless the removal was quiet. It has to come before the clearing, as the
    // dust needs the position and size.
    if (s->destruction_wanted != 0) show_structure_destruction(slot);
    unstamp_building(slot);
    g_lords_state.release_key_building(slot);
    std::memset(static_cast<void*>(s), 0, sizeof *s);
}

// Only changes the state and asks for the dust; the slot stays in use until delete_structure. It
// follows no gate, tower or link, so mark_structure_removed can call it in its loops without
// recursion.
void StructureTable::mark_one(int32_t slot) {
    Structure* s = used(slot);
    if (s == nullptr) return;
    s->state = STRUCTURE_REMOVING;
    if (quiet_removal == 0) s->destruction_wanted = 1;
}

void StructureTable::mark_structure_removed(int32_t slot) {
    Structure* s = used(slot);
    if (s == nullptr) {
        // quiet_removal holds for one call: it is cleared here and at the end, so a later removal
        // does not become quiet by accident.
        quiet_removal = 0;
        return;
    }
    mark_one(slot);
    const int32_t type = s->type;

    // A wooden gate goes with the towers standing in its tile list; one of
    // those towers takes the gate and the gate's other towers with it.
    auto mark_gate_towers = [this](const Structure& gate) {
        for (int32_t i = 1; i < high_water; ++i) {
            const Structure& t = slots[i];
            // A tower on tile 0 is skipped because creation zeroes a gate's tile list, and
            // unfilled entries would match it.
            if (t.state == STRUCTURE_FREE || t.type != BUILDING_TOWER_1 || t.tile == 0) continue;
            for (int32_t k = 0; k < 36; ++k)
                if (gate.tile_list[k] == t.tile) {
                    mark_one(i);
                    break;
                }
        }
    };
    // The spread is one step deep. A gate takes its towers; a tower takes each gate that lists its
    // tile, and those gates take their other towers.
    if (type == BUILDING_GATE_WOOD) {
        mark_gate_towers(*s);
    } else if (type == BUILDING_TOWER_1 && s->tile != 0) {
        for (int32_t i = 1; i < high_water; ++i) {
            const Structure& g = slots[i];
            if (g.state == STRUCTURE_FREE || g.type != BUILDING_GATE_WOOD) continue;
            bool holds = false;
            for (int32_t k = 0; k < 36 && !holds; ++k) holds = g.tile_list[k] == s->tile;
            if (!holds) continue;
            mark_one(i);
            mark_gate_towers(g);
        }
    }
    if (type == BUILDING_SIGNPOST) g_lords_state.release_signpost(slot);
    // The recounts run after the state has changed to removing.
    if (is_amenity_or_punishment_type(type)) count_good_and_bad_things();
    if (is_church_type(type)) count_religious_buildings();
    if (s->link_id != 0) {
        const int32_t link = s->link_id;
        // Meets the building itself again too, which only sets the same state a second time.
        for (int32_t i = 1; i < high_water; ++i)
            if (slots[i].state != STRUCTURE_FREE && slots[i].link_id == link) mark_one(i);
    }
    quiet_removal = 0;
}

void StructureTable::delete_structure_and_linked(int32_t slot) {
    const Structure* s = used(slot);
    if (s == nullptr) return;
    // Read before the deletion, which zeroes the record that s points to.
    const int32_t link = s->link_id;
    delete_structure(slot);
    if (link == 0) return;
    for (int32_t i = 1; i < high_water; ++i)
        if (slots[i].state != STRUCTURE_FREE && slots[i].link_id == link) delete_structure(i);
}

void StructureTable::remove_all_structures_of_lord(int32_t lord) {
    for (int32_t i = 1; i < high_water; ++i) {
        const Structure& s = slots[i];
        if (s.state == STRUCTURE_FREE || s.owner != lord) continue;
        // Set anew for each building, because mark_structure_removed clears it before returning.
        quiet_removal = type_removal_flag(s.type) != 0 ? 0 : 1;
        mark_structure_removed(i);
    }
}

void StructureTable::transfer_structures_of_lord(int32_t from, int32_t to) {
    LordsState& lords = g_lords_state;
    LordRecord* a = lords.lord(from);
    LordRecord* b = lords.lord(to);
    if (a == nullptr || b == nullptr) return;
    int32_t moved = 0;
    for (int32_t i = 1; i < high_water; ++i) {
        Structure& s = slots[i];
        // Only live buildings change hands; one just created or being removed stays with its old
        // lord.
        if (s.state != STRUCTURE_LIVE || s.owner != from) continue;
        s.owner = static_cast<int16_t>(to);
        if (g_net_session.networked != 0) s.owner_extra = to;
        ++moved;
    }
    // With nothing moved the key building entries stay with their lord as well.
    if (moved == 0) return;
    // The keep entry's five words go over; the other kinds are handed over one by one.
    std::memcpy(&b->key_buildings[KEY_BUILDING_KEEP], &a->key_buildings[KEY_BUILDING_KEEP], 5 * sizeof(int32_t));
    // Without this return a lord given as both sides would have its own keep entry cleared below.
    if (from == to) return;
    a->key_buildings[KEY_BUILDING_KEEP].slot = 0;
    for (int32_t kind : {7, 9, 10, 1, 3, 2, 5, 8, 6}) {
        KeyBuilding& src = a->key_buildings[kind];
        // An empty entry is skipped, so the receiving lord keeps its own building of that kind.
        // The keep entry above is copied without this test.
        if (src.slot == 0) continue;
        b->key_buildings[kind] = src;
        src = KeyBuilding{};
    }
}

void StructureTable::show_structure_destruction(int32_t slot) {
    const Structure* s = used(slot);
    if (s == nullptr) return;
    const int32_t type = s->type;
    // These types vanish without dust: drawbridge to engineers' parade ground, campground to
    // tunnellers' parade ground, the killing pit, siege sites and tunnel, and the dancing bear.
    if ((type >= BUILDING_DRAWBRIDGE && type <= BUILDING_PARADE_GROUND_ENGINEERS) ||
        (type >= BUILDING_CAMPGROUND && type <= BUILDING_PARADE_GROUND_TUNNELLERS) || type == BUILDING_KILLING_PIT ||
        (type >= BUILDING_SIEGE_SITE_CATAPULT && type <= BUILDING_TUNNEL_CONSTRUCTION) || type == BUILDING_DANCING_BEAR)
        return;
    const WorldMap& m = g_world_map;
    const int32_t height = (s->tile >= 0 && s->tile < MAP_TILES) ? m.base_height[s->tile] : 0;
    const int32_t size = s->footprint_size;
    // Middle of the centre tile in fine coordinates; this cloud appears whatever the tile values
    // below say.
    const int32_t cx = (s->tile_x + size / 2) * 8 + 4, cy = (s->tile_y + size / 2) * 8 + 4;
    spawn_missile(0, s->owner, 0, cx, cy, height, cx, cy, height, MISSILE_KIND_DUST_CLOUD, 0);
    for (int32_t dy = 0; dy < size; ++dy)
        for (int32_t dx = 0; dx < size; ++dx) {
            const int32_t t = tile_at(s->tile_x + dx, s->tile_y + dy);
            if (t < 0) continue;
            // Uses the value stored for the tile, not the random sequence, so showing dust draws
            // no number here. Only tiles whose value divides by 5 get a cloud.
            const int32_t v = m.tile_random[t];
            if (v % 5 != 0) continue;
            // Gives 0 to 19, even for a negative value. For 165, 165 / 16 is 10 and the delay is
            // 10; for -165 the remainder is -10, and adding 20 gives 10 again.
            const int32_t delay = ((v / 16) % 20 + 20) % 20;
            const int32_t fx = (s->tile_x + dx) * 8 + 4, fy = (s->tile_y + dy) * 8 + 4;
            spawn_missile(0, s->owner, 0, fx, fy, height, fx, fy, height, MISSILE_KIND_DUST_CLOUD, -delay);
        }
}

void StructureTable::remove_linked_siege_engines(int32_t link_value, int32_t lord) {
    // A link of 0 is what a fresh record holds, so without this test a 0 would match each unlinked
    // siege site of the lord.
    if (link_value <= 0) return;
    for (int32_t i = 1; i < high_water; ++i) {
        const Structure& s = slots[i];
        // Compares link, a different field from the link_id that ties buildings together for
        // removal.
        if (s.state != STRUCTURE_FREE && is_siege_site_type(s.type) && s.owner == lord && s.link == link_value)
            mark_structure_removed(i);
    }
}

void StructureTable::refresh_structure_sprites() {
    // Runs over the whole table and does not depend on high_water.
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
        if (slots[i].state != STRUCTURE_FREE) register_building_footprint(i);
}

// ---------------------------------------------------------------------------
// Queries.

int32_t StructureTable::find_structure_of_player(int32_t lord, int32_t type) const {
    // Live buildings only: one just created is not found yet. The lowest slot wins.
    for (int32_t i = 1; i < high_water; ++i)
        if (slots[i].state == STRUCTURE_LIVE && slots[i].owner == lord && slots[i].type == type) return i;
    return 0;
}

int32_t StructureTable::find_structure_of_player_type(int32_t lord, int32_t type) const {
    for (int32_t i = 1; i < high_water; ++i) {
        const Structure& s = slots[i];
        // Also accepts a building that was just created, which lets create_structure copy
        // workers_off from it.
        if (s.state != STRUCTURE_FREE && s.state != STRUCTURE_REMOVING && s.owner == lord && s.type == type) return i;
    }
    return 0;
}

int32_t StructureTable::player_has_structure(int32_t lord, int32_t type) const {
    for (int32_t i = 1; i < high_water; ++i)
        if (slots[i].state != STRUCTURE_FREE && slots[i].owner == lord && slots[i].type == type) return 1;
    return 0;
}

int32_t StructureTable::count_empty_structures(int32_t lord, int32_t type) const {
    int32_t n = 0;
    for (int32_t i = 1; i < high_water; ++i) {
        const Structure& s = slots[i];
        if (s.state == STRUCTURE_LIVE && s.owner == lord && s.type == type && s.total_held <= 0) ++n;
    }
    return n;
}

int32_t StructureTable::next_structure_of_types(int32_t lord, int32_t a, int32_t b, int32_t c, int32_t from) const {
    // Capped at the table size, so the index below cannot run past the slots.
    const int32_t mark = high_water < STRUCTURE_SLOTS ? high_water : STRUCTURE_SLOTS;
    int32_t i = from;
    // Goes round the table once, starting after `from` and testing `from` itself last: with mark 5
    // and from 3 the order is 4, 1, 2, 3. Passing the last result back in steps through the
    // matches in turn, and 0 starts at slot 1.
    for (int32_t step = 1; step < mark; ++step) {
        ++i;
        if (i >= mark || i < 1) i = 1;
        const Structure& s = slots[i];
        if (s.state != STRUCTURE_FREE && s.owner == lord && (s.type == a || s.type == b || s.type == c)) return i;
    }
    return 0;
}

int32_t StructureTable::next_structure_of_type(int32_t lord, int32_t type, int32_t from) const {
    return next_structure_of_types(lord, type, type, type, from);
}

int32_t StructureTable::next_defence(int32_t lord, int32_t x, int32_t y, int32_t from, bool shrines) const {
    const int32_t here = tile_at(x, y);
    // Off the map there is no region to compare with.
    if (here < 0) return 0;
    const WorldMap& m = g_world_map;
    const int32_t region = m.region_id[here];
    const int32_t mark = high_water < STRUCTURE_SLOTS ? high_water : STRUCTURE_SLOTS;
    int32_t i = from;
    for (int32_t step = 1; step < mark; ++step) {
        ++i;
        if (i >= mark || i < 1) i = 1;
        const Structure& s = slots[i];
        if (s.state == STRUCTURE_FREE || s.owner != lord) continue;
        const int32_t t = s.type;
        const bool keep_or_gate = t >= BUILDING_KEEP_1 && t <= BUILDING_GATE_INNER;
        // With shrines the smallest tower is left out and the shrine comes in; keeps and the two
        // stone gates count both ways.
        const bool kind =
            shrines ? (keep_or_gate || (t >= BUILDING_TOWER_2 && t <= BUILDING_TOWER_5) || t == BUILDING_SHRINE)
                    : (keep_or_gate || (t >= BUILDING_TOWER_1 && t <= BUILDING_TOWER_5));
        // A defence position of 0, 0 means none is set.
        if (!kind || (s.defence_x == 0 && s.defence_y == 0)) continue;
        const int32_t d = tile_at(s.defence_x, s.defence_y);
        if (d < 0) continue;
        // The regions need not be equal: a connection for this lord that uses no ladders is
        // enough.
        if (g_tile_searcher.regions_connected(lord, m.region_id[d], region, LINKS_NO_LADDERS) != 0) return i;
    }
    return 0;
}

int32_t StructureTable::next_defence_in_region(int32_t lord, int32_t x, int32_t y, int32_t from) const {
    return next_defence(lord, x, y, from, false);
}

int32_t StructureTable::next_defence_or_shrine_in_region(int32_t lord, int32_t x, int32_t y, int32_t from) const {
    return next_defence(lord, x, y, from, true);
}

int32_t StructureTable::pick_random_where(int32_t lord, const int32_t* types, int32_t type_count) {
    auto matches = [&](const Structure& s) {
        // Buildings being removed can still be picked.
        if (s.state == STRUCTURE_FREE || s.owner != lord) return false;
        for (int32_t k = 0; k < type_count; ++k)
            if (s.type == types[k]) return true;
        return false;
    };
    // Two passes: the first counts the matches, the second walks to the chosen one. The table must
    // not change in between, or the count would no longer fit.
    int32_t count = 0;
    for (int32_t i = 1; i < high_water; ++i)
        if (matches(slots[i])) ++count;
    // No building: no draw and no division.
    if (count == 0) return 0;
    RandomTable& random = g_random_table;
    // With a value of 17 and 5 matches n is 2, so the third match is returned. The decrement in
    // the loop below runs only for a match.
    int32_t n = random.value_a % count;
    random.next_random_a();
    for (int32_t i = 1; i < high_water; ++i)
        if (matches(slots[i]) && n-- == 0) return i;
    return 0;
}

int32_t StructureTable::pick_random_structure_of_type(int32_t lord, int32_t type) {
    return pick_random_where(lord, &type, 1);
}

int32_t StructureTable::pick_random_of_types(int32_t lord, int32_t a, int32_t b, int32_t c) {
    const int32_t types[3] = {a, b, c};
    return pick_random_where(lord, types, 3);
}

int32_t StructureTable::pick_random_amenity(int32_t lord) {
    // Narrower than is_amenity_or_punishment_type, which also covers types such as the gallows 62
    // and the stocks 63.
    static constexpr int32_t AMENITIES[] = {27, 65, 66, 100, 101, 102, 103, 104};
    return pick_random_where(lord, AMENITIES, static_cast<int32_t>(std::size(AMENITIES)));
}

int32_t StructureTable::find_nearest_inn_for_person(int32_t chimp) const {
    const Chimp* c = chimp_at(chimp);
    if (c == nullptr) return 0;
    // Doubles as a limit: an inn 10000 or more steps away is not found.
    int32_t best = 10000, found = 0;
    for (int32_t i = 1; i < high_water; ++i) {
        const Structure& s = slots[i];
        if (s.state != STRUCTURE_LIVE || s.type != BUILDING_INN || s.owner != c->player || s.ale_held <= 0) continue;
        // Measured to the inn's origin tile, not its entrance. On a tie the lower slot stays.
        const int32_t d = delta_sum(c->tile_x, c->tile_y, s.tile_x, s.tile_y);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

int32_t StructureTable::structure_top_height(int32_t slot) const {
    // Uses at() instead of used(): a free slot is zeroed, its type 0 has no top height, and the
    // answer is 0.
    const Structure* s = at(slot);
    return s != nullptr ? type_top_height(s->type) : 0;
}

int32_t StructureTable::structure_top_frame_offset(int32_t slot) const {
    const Structure* s = at(slot);
    return (s != nullptr && s->top_drawn != 0) ? type_top_frame_offset(s->type) : 0;
}

int32_t StructureTable::structure_value_154(int32_t slot) const {
    const Structure* s = at(slot);
    return s != nullptr ? type_lighting_154(s->type) : 0;
}

int32_t StructureTable::structure_value_264(int32_t slot) const {
    const Structure* s = at(slot);
    // A free slot has type 0, for which the lookup gives 1, while structure_zone_barrier answers 0
    // for it.
    return s != nullptr ? type_lighting_264(s->type) : 0;
}

int32_t StructureTable::siege_engine_crew_size(int32_t slot) const {
    const Structure* s = at(slot);
    // Either a bad slot or a type that is no siege site ends as a null kind and a crew of 0.
    const SiegeSiteKind* kind = s != nullptr ? siege_site_kind(s->type) : nullptr;
    return kind != nullptr ? kind->crew_size : 0;
}

int32_t StructureTable::feature_unlocked_for_mission(int32_t feature) const {
    // Only features 0 and 1 can be locked. Their mission thresholds differ in the military and
    // multiplayer modes; the economic mode uses 36 for both.
    if (feature != 0 && feature != 1) return 1;
    const int32_t mission = g_game_facts.mission;
    switch (g_game_facts.game_mode) {
        case GAME_MODE_MILITARY: return mission >= (feature == 0 ? 15 : 17) ? 1 : 0;
        case GAME_MODE_MULTIPLAYER: return mission >= (feature == 0 ? 24 : 25) ? 1 : 0;
        case GAME_MODE_ECONOMIC: return mission >= 36 ? 1 : 0;
        // Asks may_build about 96 for feature 0 and 97 for feature 1.
        case GAME_MODE_CUSTOM: return may_build(96 + feature) != 0 ? 1 : 0;
        default: return 1;
    }
}

// ---------------------------------------------------------------------------
// The global table's calls of the world and the start-up.

int32_t structure_fine_z(int32_t slot) {
    const Structure* s = g_structure_table.used(slot);
    return s != nullptr ? s->base_height : 0;
}

int32_t structure_zone_barrier(int32_t slot) {
    const Structure* s = g_structure_table.used(slot);
    // Reads the copy that creation stored in the record, not the type table.
    return s != nullptr ? s->lighting_264 : 0;
}

void clear_structure_slots() { g_structure_table.clear_structure_slots(); }

int32_t structure_top_height(int32_t slot) { return g_structure_table.structure_top_height(slot); }

void reset_structure_costs() { g_structure_table.reset_structure_costs(); }

void reset_production_ticks() { g_structure_table.reset_production_ticks(); }

namespace {

// The door bits of one building by its type.
void open_doors(int32_t slot) {
    const Structure* s = structure_at(slot);
    if (s == nullptr) return;
    // One branch at most runs; a type without doors changes nothing.
    if (is_upper_keep_type(s->type)) g_tile_searcher.open_door_pair(slot);
    else if (is_gate_type(s->type)) g_tile_searcher.update_gate_passage(slot);
    else if (s->type == BUILDING_SIEGE_PLATFORM) g_tile_searcher.open_siege_tower_passage(slot);
}

}  // namespace

// Lock and unlock calls have to pair up. A second lock in a row would save GATE_SHUT as the state
// to return to, and an unlock without a lock writes back whatever was saved last, which is 0 in a
// fresh record.
void lock_all_gates(int32_t flag) {
    StructureTable& table = g_structure_table;
    // Every gate in a used slot: one placed or loaded whose first building
    // pass is still to come has its passage already (its doors open with its
    // footprint), and the regions must not run through it.
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
        Structure& s = table.slots[i];
        if (s.state == STRUCTURE_FREE || !is_gate_type(s.type)) continue;
        if (flag == 1) {
            s.locked_gate_state = s.gate_state;
            s.gate_state = GATE_SHUT;
        } else {
            s.gate_state = static_cast<uint8_t>(s.locked_gate_state);
        }
        // Follows the state change in both cases, so the searcher's passage agrees with the gate.
        g_tile_searcher.update_gate_passage(i);
    }
}

void register_building_footprint(int32_t slot) {
    const Structure* s = structure_at(slot);
    if (s == nullptr) return;
    const int32_t size = s->footprint_size;
    // The same size limits as in create_structure; a record outside them, such as one read from a
    // save, registers nothing.
    if (size < 1 || size > 13) return;
    WorldMap& m = g_world_map;
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) {
            const int32_t y = s->tile_y + dy;
            const int32_t t = tile_at(s->tile_x + dx, y);
            if (t < 0) continue;
            g_tile_searcher.refresh_tile(y, t);
            unmark_moat_tile(m, t);
        }
    }
    // Done last, so the door bits go onto tiles the loop has already refreshed.
    open_doors(slot);
}

void register_all_building_footprints() { g_structure_table.refresh_structure_sprites(); }

void relink_structures_with_searcher() {
    StructureTable& table = g_structure_table;
    // Runs once per request: the flag is cleared before the work, and further calls return here
    // until it is raised again.
    if (table.relink_flag <= 0) return;
    table.relink_flag = 0;
    ++table.relink_count;
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
        const int16_t state = table.slots[i].state;
        // Opens doors without refreshing the footprints, and leaves out buildings on their way
        // out.
        if (state != STRUCTURE_FREE && state != STRUCTURE_REMOVING) open_doors(i);
    }
}

}  // namespace vk
