/*
 * Holds the lords' records and the game block in one global state, and resets, checks and upgrades
 * them. A new game sets start values, then signposts give entry points, and the tile searcher
 * floods the map from those. Buildings and signposts are kept as structure slot numbers, which can
 * go stale, so the code tests a slot's type, owner or serial before it relies on it. Region tests
 * compare a lord's campground with an entry point, and team numbers decide who is an enemy. After
 * a load, `upgrade_old_save` brings older data forward step by step.
 */
#include "buildings/lords.h"

#include "buildings/entrances.h"
#include "buildings/game_block_runtime.h"
#include "buildings/game_tick.h"
#include "buildings/lord_stats.h"
#include "buildings/popularity.h"
#include "buildings/structures.h"
#include "buildings/wall_lines.h"
#include "military/tribes.h"
#include "missions/availability.h"
#include "missions/scenario.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "platform/savedata/save_chunk_table.h"
#include "net/game_facts.h"
#include "world/map_passes.h"
#include "world/moat_tiles.h"
#include "military/siege_ai.h"
#include "world/sector_map.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstring>

namespace vk {

LordsState g_lords_state;

namespace {
// Each entry is a byte offset, a length and a bit mask; 0xFF covers whole bytes. The third entry's
// four bytes take in both `church_advice` and `cathedral_advice`, which is why the assert below
// pins the second field two bytes after the first.
const PresentationBits LORD_RECORD_PRESENTATION_BITS[] = {
    {offsetof(LordRecord, panel), sizeof(LordRecord::panel), 0xFF},
    {offsetof(LordRecord, panel_68), sizeof(LordRecord::panel_68), 0xFF},
    {offsetof(LordRecord, church_advice), 4, 0xFF},
    {offsetof(LordRecord, no_space_time), 4, 0xFF},
};
static_assert(offsetof(LordRecord, cathedral_advice) == offsetof(LordRecord, church_advice) + 2);
// The first entry covers row 2 of `unit_list_values`, the row that `view_bookmarks` refers to. The
// second spans two tables as a single run of bytes, so it holds only while `lord_table_b` directly
// follows `lord_table_a`; the assert below stops the build if a field comes between them.
const PresentationBits GAME_BLOCK_PRESENTATION_BITS[] = {
    {offsetof(GameBlock, unit_list_values) + 2 * sizeof(GameBlock::unit_list_values[0]),
     sizeof(GameBlock::unit_list_values[0]), 0xFF},
    // The local lord's losses by killing lord and kills by victim lord: each
    // machine counts its own lord's, and only the statistics read them.
    {offsetof(GameBlock, lord_table_a), sizeof(GameBlock::lord_table_a) + sizeof(GameBlock::lord_table_b), 0xFF},
    // The tutorial's progress: the single player's tutorial, which follows
    // his clock and screens; only a save and a load of his game touch it.
    {offsetof(GameBlock, tutorial_progress), sizeof(GameBlock::tutorial_progress), 0xFF},
};
static_assert(offsetof(GameBlock, lord_table_b) == offsetof(GameBlock, lord_table_a) + sizeof(GameBlock::lord_table_a));
}  // namespace
// The last number is the length of the table above, written by hand here and in the next line. An
// entry added to a table must also raise its count.
const PresentationMask LORD_RECORD_PRESENTATION = {sizeof(LordRecord), LORD_RECORD_PRESENTATION_BITS, 4};
const PresentationMask GAME_BLOCK_PRESENTATION = {sizeof(GameBlock), GAME_BLOCK_PRESENTATION_BITS, 3};
// These three names are references into `g_lords_state`, not copies. A reset of the state
// therefore changes what they show at once, and row 2 of the list values reads -1 where no value
// is set.
LordRecord (&g_lord_records)[LORD_RECORDS] = g_lords_state.lords;
int32_t (&view_bookmarks)[UNIT_LISTS] = g_lords_state.game.unit_list_values[2];
int32_t (&signpost_list)[ENTRY_SIGNPOSTS] = g_lords_state.game.entry_signposts;

namespace {

// A region must have a size above this, not equal to it, for `pick_entry_signpost` to prefer its
// signpost.
constexpr int32_t LARGE_REGION = 10000;
constexpr int32_t EDGE_FLOOD_LIMIT = 80400;

bool multiplayer() { return g_game_facts.game_mode == GAME_MODE_MULTIPLAYER; }

// The region of a map point, 0 off the map.
int32_t region_at(int32_t x, int32_t y) {
    // Since 0 means "no region", callers must rule it out before comparing two answers; otherwise
    // two points off the map would seem to share a region.
    const int32_t t = tile_at(x, y);
    return t >= 0 ? g_world_map.region_id[t] : 0;
}

// Answers false for a slot that is no longer in use as well as for another building type, so stale
// entries in the signpost table can be passed in directly.
bool holds_signpost(int32_t slot) {
    const Structure* s = g_structure_table.used(slot);
    return s != nullptr && s->type == BUILDING_SIGNPOST;
}

// The building type a key-building kind must name (0: not tested).
bool key_type_matches(int32_t kind, int32_t type) {
    // Used to notice that a slot has been taken over by a different building. Kinds without a
    // case, such as the campground, pass with any type, so for them the other tests in
    // `validate_key_building` decide.
    switch (kind) {
        case KEY_BUILDING_KEEP: return is_keep_type(type) != 0;
        case KEY_BUILDING_GOODS_YARD: return type == BUILDING_GOODS_YARD;
        case KEY_BUILDING_GRANARY: return type == BUILDING_GRANARY;
        case KEY_BUILDING_ARMOURY: return type == BUILDING_ARMOURY;
        case KEY_BUILDING_BARRACKS: return type == BUILDING_BARRACKS_WOOD || type == BUILDING_BARRACKS_STONE;
        case KEY_BUILDING_TRADEPOST: return type == BUILDING_TRADEPOST;
        case KEY_BUILDING_ENGINEERS: return type == BUILDING_ENGINEERS_GUILD;
        case KEY_BUILDING_TUNNELLERS: return type == BUILDING_TUNNELLERS_GUILD;
        default: return true;
    }
}

}  // namespace

LordsState::LordsState() { reset_to_empty(); }

void LordsState::reset_to_empty() {
    // The wipe has to come first, because the values after it are not zero when empty: a lord's
    // team is his own number, so nobody starts allied, and rows 2 and 3 of the list values use -1.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    for (int32_t k = 0; k < LORD_RECORDS; ++k) game.teams[k] = k;
    for (int32_t list = 0; list < UNIT_LISTS; ++list)
        game.unit_list_values[2][list] = game.unit_list_values[3][list] = -1;
    clear_game_block_runtime(game);
    clear_all_unit_lists();
}

// Numbers outside 1..8 give null, and that includes record 0. Most methods here use this as their
// range check and return early on null.
LordRecord* LordsState::lord(int32_t l) { return (l >= 1 && l <= 8) ? &lords[l] : nullptr; }
const LordRecord* LordsState::lord(int32_t l) const { return (l >= 1 && l <= 8) ? &lords[l] : nullptr; }

// ---------------------------------------------------------------------------
// Resets and game start.

void LordsState::clear_lord_records() {
    // Record 0 is left alone. Unlike `reset_to_empty`, this method does not itself set the team
    // numbers or the -1 marks again after zeroing the game block.
    for (int32_t k = 1; k < LORD_RECORDS; ++k) std::memset(static_cast<void*>(&lords[k]), 0, sizeof(LordRecord));
    std::memset(static_cast<void*>(&game), 0, sizeof game);
    clear_game_block_runtime(game);
}

// Works from values that are already in the state: the floods read the present entry points, and
// the lord reset reads the start popularity, start goods and custom settings from the game block.
// Those must be filled in before this call.
void LordsState::reset_lords_state() {
    phase = 0;
    prepare_entry_floods();
    reset_lords_for_game();
    reset_game_counters();
    validate_all_key_buildings();
    scenario_reset_availability();
    time_frozen = 0;
    attack_warnings_off = 0;
    // The empty value depends on the row: 0 in rows 0 and 1, -1 in rows 2 and 3.
    for (int32_t list = 0; list < UNIT_LISTS; ++list) {
        game.unit_list_values[0][list] = game.unit_list_values[1][list] = 0;
        game.unit_list_values[2][list] = game.unit_list_values[3][list] = -1;
    }
    std::memset(game.lord_table_a, 0, sizeof game.lord_table_a);
    std::memset(game.lord_table_b, 0, sizeof game.lord_table_b);
    clear_all_unit_lists();
    clear_lord_statistics();
    start_game_block_runtime(game);
}

void LordsState::reset_lords_for_game() {
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        LordRecord& l = lords[k];
        l.outcome = 0;
        l.immigration_step = 0;
        l.popularity_fall_announced = l.people_leaving_announced = 0;
        l.immigration = 2000;
        // The start value is scaled by ten and then limited. A start of 500 gives 5000, while 1200
        // gives 12000 and is cut to 10000. The upper limit also keeps the number within the 16
        // bits of `popularity_announced`.
        const int32_t popularity = std::clamp(game.start_popularity * 10, 0, 10000);
        l.popularity = l.popularity_before_update = popularity;
        l.popularity_announced = static_cast<int16_t>(popularity);
        l.tax_level = 3;
        l.ration_level = 2;
        // The panel's copies take the lord's own level: a value of the
        // local lord here would differ between the machines of a game.
        l.panel[5] = l.panel[8] = l.ration_level;
        l.panel[12] = 0;
        l.panel[13] = 1;
        l.panel[14] = 60;
        std::memcpy(l.start_goods, game.start_goods, sizeof l.start_goods);
        std::memset(l.type_options, 0, sizeof l.type_options);
        l.trade_income = 0;
        // Custom settings replace the defaults set above, so this must come after them. The ration
        // level is limited to 0..4, and the two panel copies have to be written a second time
        // because they still hold the default of 2.
        if (game.custom_enabled != 0) {
            l.tax_level = game.custom_tax;
            l.ration_level = std::clamp<int32_t>(game.custom_rations, 0, 4);
            l.panel[5] = l.panel[8] = l.ration_level;
            l.goods[GOOD_GOLD] = game.custom_gold;
        }
        // The same value that `upgrade_old_save` gives to saves below version 138.
        l.siege_countdown = -1000;
        // Must follow the custom gold, or the month-end figures would start from the old amount.
        // They are 16 bits wide, so 40000 gold is noted as 32767; the clamp prevents a wrap to a
        // negative number, and `goods` keeps the full amount.
        const int32_t gold = std::clamp(l.goods[GOOD_GOLD], -32768, 32767);
        l.gold_month_end[0] = l.gold_month_end[1] = static_cast<int16_t>(gold);
    }
}

void LordsState::reset_game_counters() {
    game.value_860 = 5;
    game.game_clock = 0;
    // Clearing this flag lets `start_placement_state` ask for the keep and granary again.
    game.start_buildings_placed = 0;
    // Entry 0 gets its 30 after the wipe, which would otherwise erase it.
    std::memset(game.game_counters, 0, sizeof game.game_counters);
    game.game_counters[0] = 30;
}

void LordsState::clear_lord_goods() {
    for (int32_t k = 1; k < LORD_RECORDS; ++k) std::memset(lords[k].goods, 0, sizeof lords[k].goods);
    game.map_goods_values[0] = game.map_goods_values[1] = 0;
}

// The order matters. Collecting puts the map's signposts into the table, rebuilding closes its
// gaps and works out the entry points, and the floods then start from those points. In a
// multiplayer game the teams and start values are left as they are.
void LordsState::prepare_lords_for_game() {
    if (!multiplayer()) reset_teams();
    phase = 0;
    collect_signposts();
    rebuild_entry_signposts();
    prepare_entry_floods();
    game.prepared_value = 0;
    if (!multiplayer()) scenario_apply_start_values();
    scenario_reset_availability();
    update_crowding();
}

// Prepares the records for a new count: figures needed from the last tick move to their "previous"
// fields first, then the counters go to zero. A new counter that is added up afresh each tick
// belongs here, or it would keep growing.
void LordsState::reset_lord_tick_counters() {
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        LordRecord& l = lords[k];
        int32_t troops = 0;
        // Has to run before the type counts are wiped below. Counts of 3, 0 and 5 give a
        // `troops_previous` of 8.
        for (int32_t c : l.troop_type_counts) troops += c;
        l.troops_previous = troops;
        l.engines_previous = l.engines_this_tick;
        l.engines_this_tick = 0;
        l.workers_missing = 0;
        l.housing = 0;
        l.workers_seen = l.people_seen = 0;
        l.peasants_at_campfire = l.peasants_total = l.peasants_arriving = 0;
        l.store_transfer_flag = 0;
        // Last tick's barracks count stays readable here while the new count builds up from 0.
        // `register_key_building` sets both fields to 1, so a new barracks counts without waiting
        // for the next tick.
        l.barracks_flags = l.barracks_count;
        l.barracks_count = 0;
        l.food_months_now = static_cast<int16_t>(std::clamp(l.food_months_left, -32768, 32767));
        l.troop_count_1340 = 0;
        std::memset(l.parade_cursors, 0, sizeof l.parade_cursors);
        l.spot_tick_count = l.spot_cursor = 0;
        std::memset(l.granary_food, 0, sizeof l.granary_food);
        l.granary_food_total = 0;
        l.food_kinds_available = 0;
        std::memset(l.troop_type_counts, 0, sizeof l.troop_type_counts);
        l.inns_serving = 0;
        l.drunkards = 0;
        l.non_citizens = 0;
        l.chickens = 0;
        l.entertainment_present = 0;
        l.blessed_count = l.unblessed_count = 0;
        l.mothers = l.children = 0;
        l.priests = 0;
        l.inns = 0;
        l.goods[GOOD_NONE] = 1;
        // Guarantees a positive interval: a record that was cleared to zero starts with 30, and a
        // value already above zero stays.
        if (l.ale_interval <= 0) l.ale_interval = 30;
    }
    std::memset(game.animal_counts, 0, sizeof game.animal_counts);
}

// ---------------------------------------------------------------------------
// Key buildings.

void LordsState::register_key_building(int32_t slot, int32_t lord_no, int32_t kind) {
    // Enters a structure as a lord's key building of one kind, with its place, tile and region. An
    // unknown lord, an unused slot or a kind out of range changes nothing.
    LordRecord* l = lord(lord_no);
    StructureTable& table = g_structure_table;
    const Structure* s = table.used(slot);
    if (l == nullptr || s == nullptr || kind < 0 || kind >= KEY_BUILDING_KINDS) return;
    KeyBuilding& entry = l->key_buildings[kind];
    // The previous building of a kind that has only one goes without show.
    auto replace_previous = [&](int32_t previous) {
        // Registering the same building again must not remove it, hence the second test.
        // `quiet_removal` stays set until the end of the method, where it is put back to 0.
        if (previous == 0 || previous == slot) return;
        table.quiet_removal = 1;
        table.mark_structure_removed(previous);
    };
    int32_t x = s->entrance_x, y = s->entrance_y;
    switch (kind) {
        case KEY_BUILDING_KEEP:
            replace_previous(entry.slot);
            // With the editor view shown, placing a keep also removes the lord's key goods yard.
            if (g_game_facts.editor_view_shown != 0) replace_previous(l->key_buildings[KEY_BUILDING_GOODS_YARD].slot);
            break;
        case KEY_BUILDING_GOODS_YARD:
        case KEY_BUILDING_GRANARY:
        case KEY_BUILDING_ARMOURY:
            // The first building of the kind stays the key one.
            if (entry.slot != 0 && entry.slot != slot) return;
            break;
        case KEY_BUILDING_BARRACKS:
            replace_previous(entry.slot);
            l->barracks_flags = 1;
            l->barracks_count = 1;
            break;
        case KEY_BUILDING_TRADEPOST:
        case KEY_BUILDING_ENGINEERS:
        case KEY_BUILDING_TUNNELLERS: replace_previous(entry.slot); break;
        // The campground's point is not its entrance but the tile three columns along from its own
        // tile. The region tests later read the map at this point.
        case KEY_BUILDING_CAMPGROUND:
            x = s->tile_x + 3;
            y = s->tile_y;
            break;
        // Other kinds have no place of their own. The pair (0, 0) marks that, so the next step
        // skips the tile lookup and the entry keeps its slot with tile and region 0.
        default: x = y = 0; break;
    }
    const int32_t t = (x == 0 && y == 0) ? -1 : tile_at(x, y);
    // The old entry is wiped as a whole so that nothing of the previous building remains. The
    // region stored here is the one at registration; `camp_region_changed` compares it with the
    // map's present one.
    entry = KeyBuilding{};
    entry.slot = slot;
    entry.x = x;
    entry.y = y;
    entry.tile = t >= 0 ? t : 0;
    entry.region = t >= 0 ? g_world_map.region_id[t] : 0;
    table.quiet_removal = 0;
}

void LordsState::validate_key_building(int32_t lord_no, int32_t kind) {
    LordRecord* l = lord(lord_no);
    if (l == nullptr || kind < 0 || kind >= KEY_BUILDING_KINDS) return;
    KeyBuilding& entry = l->key_buildings[kind];
    if (entry.slot == 0) return;
    const Structure* s = g_structure_table.used(entry.slot);
    // The link must hold both ways: the slot names a building of the right type, and the map tile
    // of that building names the slot. The range test on the tile stands before the map access
    // because it guards that index. A failed test clears just the slot; the position stays in the
    // entry.
    const bool keeps = s != nullptr && key_type_matches(kind, s->type) && s->serial != 0 && s->tile >= 0 &&
                       s->tile < MAP_TILES && g_world_map.building_id[s->tile] == entry.slot;
    if (!keeps) entry.slot = 0;
}

void LordsState::validate_all_key_buildings() {
    for (int32_t k = 1; k <= 8; ++k)
        for (int32_t kind = 0; kind < KEY_BUILDING_KINDS; ++kind) validate_key_building(k, kind);
}

// Call this while the structure is still in use, since its owner and type are read from the slot.
void LordsState::release_key_building(int32_t slot) {
    const StructureTable& table = g_structure_table;
    const Structure* s = table.used(slot);
    if (s == nullptr) return;
    const int32_t owner = s->owner, type = s->type;
    LordRecord* l = lord(owner);
    if (l == nullptr) return;
    for (KeyBuilding& entry : l->key_buildings)
        if (entry.slot == slot) {
            entry = KeyBuilding{};
            break;
        }
    // The next building of a kept kind becomes the key one (never the
    // building going away).
    auto first_other = [&](int32_t t) {
        // The lowest slot number wins, not the oldest building. With granaries in slots 7, 12 and
        // 20, removing 12 makes 7 the key one.
        for (int32_t i = 1; i < table.high_water; ++i)
            if (i != slot && table.slots[i].state != STRUCTURE_FREE && table.slots[i].owner == owner &&
                table.slots[i].type == t)
                return i;
        return 0;
    };
    // Goods yards, granaries, armouries and barracks can have a successor; for other types `kind`
    // stays -1 and the entry stays empty. A stone barracks is preferred, and a wooden one is taken
    // if there is none.
    int32_t next = 0, kind = -1;
    if (type == BUILDING_GOODS_YARD) kind = KEY_BUILDING_GOODS_YARD, next = first_other(type);
    else if (type == BUILDING_GRANARY) kind = KEY_BUILDING_GRANARY, next = first_other(type);
    else if (type == BUILDING_ARMOURY) kind = KEY_BUILDING_ARMOURY, next = first_other(type);
    else if (type == BUILDING_BARRACKS_WOOD || type == BUILDING_BARRACKS_STONE) {
        kind = KEY_BUILDING_BARRACKS;
        next = first_other(BUILDING_BARRACKS_STONE);
        if (next == 0) next = first_other(BUILDING_BARRACKS_WOOD);
    }
    // If the building going away was not the key one, the entry is still filled and must stay. The
    // parade spots are rebuilt in either case.
    if (kind >= 0 && next != 0 && l->key_buildings[kind].slot == 0) register_key_building(next, owner, kind);
    build_parade_spot_lists(owner);
}

// ---------------------------------------------------------------------------
// Entry signposts.

void LordsState::collect_signposts() {
    // Calling this repeatedly is harmless for listed signposts, because `collect_signpost` finds
    // their old entry again.
    const StructureTable& table = g_structure_table;
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
        if (table.slots[i].state != STRUCTURE_FREE && table.slots[i].type == BUILDING_SIGNPOST) collect_signpost(i);
}

void LordsState::collect_signpost(int32_t slot) {
    if (!holds_signpost(slot)) return;
    // A signpost keeps the entry it already has; failing that it takes the first entry that is
    // empty or stale. Once an entry is found, the loop conditions skip the rest of the search.
    int32_t entry = -1;
    for (int32_t k = 0; k < ENTRY_SIGNPOSTS && entry < 0; ++k)
        if (game.entry_signposts[k] == slot) entry = k;
    for (int32_t k = 0; k < ENTRY_SIGNPOSTS && entry < 0; ++k)
        if (game.entry_signposts[k] == 0 || !holds_signpost(game.entry_signposts[k])) entry = k;
    if (entry < 0) {
        // All eight hold signposts: the eighth one makes way.
        entry = ENTRY_SIGNPOSTS - 1;
        const int32_t old = game.entry_signposts[entry];
        // The entry is emptied before the deletion, so the table no longer names the old signpost
        // while it is being removed.
        game.entry_signposts[entry] = 0;
        g_structure_table.delete_structure(old);
    }
    game.entry_signposts[entry] = slot;
    // The entrance has to be looked up before it is copied into the entry point. The edge points
    // are then collected from that spot under the same entry number.
    find_structure_entrance(slot, 1, 0);
    const Structure& s = g_structure_table.slots[slot];
    EntryPoint& p = game.entry_points[entry];
    p.x = s.entrance_x;
    p.y = s.entrance_y;
    const int32_t t = tile_at(p.x, p.y);
    p.tile = t >= 0 ? t : 0;
    g_tile_searcher.collect_edge_points(entry, EDGE_FLOOD_LIMIT, p.x, p.y);
}

void LordsState::release_signpost(int32_t slot) {
    // Leaves a gap in the table, so the other signposts keep their entry numbers.
    // `collect_signpost` can reuse the gap, and `rebuild_entry_signposts` closes it.
    for (int32_t k = 0; k < ENTRY_SIGNPOSTS; ++k)
        if (game.entry_signposts[k] == slot) {
            game.entry_signposts[k] = 0;
            game.entry_points[k] = EntryPoint{};
        }
}

void LordsState::rebuild_entry_signposts() {
    for (EntryPoint& p : game.entry_points) p = EntryPoint{};
    std::memset(game.edge_points, 0, sizeof game.edge_points);
    std::memset(game.table_17192, 0, sizeof game.table_17192);
    // Packs the table in place. `kept` never runs ahead of `k`, and each slot is read and zeroed
    // before anything is written, so nothing unread is lost: 5, 0, 9 becomes 5, 9, 0. A signpost's
    // entry number can change here, which is why the points and edges are rebuilt for the kept
    // ones.
    int32_t kept = 0;
    for (int32_t k = 0; k < ENTRY_SIGNPOSTS; ++k) {
        const int32_t slot = game.entry_signposts[k];
        game.entry_signposts[k] = 0;
        if (holds_signpost(slot)) game.entry_signposts[kept++] = slot;
    }
    for (int32_t k = 0; k < kept; ++k) {
        const int32_t slot = game.entry_signposts[k];
        find_structure_entrance(slot, 1, 0);
        const Structure& s = g_structure_table.slots[slot];
        EntryPoint& p = game.entry_points[k];
        p.x = s.entrance_x;
        p.y = s.entrance_y;
        const int32_t t = tile_at(p.x, p.y);
        p.tile = t >= 0 ? t : 0;
        g_tile_searcher.collect_edge_points(k, EDGE_FLOOD_LIMIT, p.x, p.y);
    }
}

int32_t LordsState::any_entry_signpost() const {
    for (int32_t slot : game.entry_signposts)
        if (holds_signpost(slot)) return 1;
    return 0;
}

// Answers an entry number, not a structure slot. Signposts in large regions are preferred. With
// holders 0, 2 and 5, of which 2 and 5 lie in large regions, a `value_b` of 7 gives 7 % 2 = 1 and
// so entry 5.
int32_t LordsState::pick_entry_signpost() const {
    int32_t holders[ENTRY_SIGNPOSTS], large[ENTRY_SIGNPOSTS];
    int32_t j = 0, i = 0;
    const TileSearcher& searcher = g_tile_searcher;
    for (int32_t k = 0; k < ENTRY_SIGNPOSTS; ++k) {
        if (!holds_signpost(game.entry_signposts[k])) continue;
        holders[j++] = k;
        const int32_t region = region_at(game.entry_points[k].x, game.entry_points[k].y);
        if (region > 0 && region < REGION_LIMIT && searcher.region_sizes[region] > LARGE_REGION) large[i++] = k;
    }
    // Entry 0 is the fallback, also when there is no signpost at all, so the answer does not prove
    // that a signpost exists. This line also keeps the divisions below from a zero divisor.
    if (j < 2 || i == 0) return 0;
    const int32_t b = g_random_table.value_b;
    return i == j ? holders[b % j] : large[b % i];
}

void LordsState::clear_entry_tables() {
    std::memset(game.entry_signposts, 0, sizeof game.entry_signposts);
    for (EntryPoint& p : game.entry_points) p = EntryPoint{};
    std::memset(game.edge_points, 0, sizeof game.edge_points);
    std::memset(game.table_17192, 0, sizeof game.table_17192);
}

void LordsState::prepare_entry_floods() {
    // Networked games skip these floods, as do the two flood methods below.
    if (g_net_session.networked != 0) return;
    for (int32_t k = 0; k < ENTRY_SIGNPOSTS; ++k) {
        const EntryPoint& p = game.entry_points[k];
        if (p.x == 0 && p.y == 0) continue;
        if (tile_at(p.x, p.y) < 0) continue;
        // Each flood starts fresh, so the points for entry `k` must be picked before the next
        // round of the loop.
        g_tile_searcher.flood_avoiding_units(p.x, p.y, -1, -1, 1000000, FLOOD_FRESH);
        g_tile_searcher.pick_spaced_lord_points(k);
    }
}

void LordsState::flood_fill_from_marked_position(int32_t x, int32_t y) {
    if (g_net_session.networked != 0 || tile_at(x, y) < 0) return;
    g_tile_searcher.flood_avoiding_units(x, y, -1, -1, 1000000, FLOOD_FRESH);
    g_tile_searcher.pick_spaced_points_60();
}

void LordsState::flood_fill_from_local_lord() {
    const LordRecord* l = lord(g_net_session.local_slot);
    if (g_net_session.networked != 0 || l == nullptr) return;
    const KeyBuilding& camp = l->key_buildings[KEY_BUILDING_CAMPGROUND];
    if (tile_at(camp.x, camp.y) < 0) return;
    // The limit is far smaller than for the entry floods, 10000 against 1000000, so this one stays
    // nearer the camp.
    g_tile_searcher.flood_avoiding_units(camp.x, camp.y, -1, -1, 10000, FLOOD_FRESH);
    g_tile_searcher.pick_spaced_points_100();
}

// ---------------------------------------------------------------------------
// Campground region tests.

int32_t LordsState::lord_has_campground(int32_t lord_no) const {
    const LordRecord* l = lord(lord_no);
    if (l == nullptr) return 0;
    // The stored slot may since have been freed or given to another building, so state, type and
    // owner are all tested. A campground that is not yet live does not count.
    const Structure* s = g_structure_table.at(l->key_buildings[KEY_BUILDING_CAMPGROUND].slot);
    return (s != nullptr && s->state == STRUCTURE_LIVE && s->type == BUILDING_CAMPGROUND && s->owner == lord_no) ? 1
                                                                                                                 : 0;
}

// Tells whether the camp now lies in another region than when it was registered, and one of usable
// size. With region 4 stored and region 7 on the map, a size of 299 answers 0 and 300 answers 1;
// 20000 is the largest accepted. The lord number needs no check of its own because the campground
// test has rejected bad ones.
int32_t LordsState::camp_region_changed(int32_t lord_no) const {
    if (lord_has_campground(lord_no) == 0) return 0;
    const KeyBuilding& camp = lords[lord_no].key_buildings[KEY_BUILDING_CAMPGROUND];
    const int32_t region = region_at(camp.x, camp.y);
    if (region == camp.region || region <= 0 || region >= REGION_LIMIT) return 0;
    const int32_t size = g_tile_searcher.region_sizes[region];
    return (size >= 300 && size <= 20000) ? 1 : 0;
}

int32_t LordsState::camp_shares_region_with_entry(int32_t lord_no) const {
    const LordRecord* l = lord(lord_no);
    if (l == nullptr) return 0;
    const KeyBuilding& camp = l->key_buildings[KEY_BUILDING_CAMPGROUND];
    const int32_t a = region_at(camp.x, camp.y);
    // Looks at the first entry point alone; the next method takes the entry of a given force
    // instead.
    const int32_t b = region_at(game.entry_points[0].x, game.entry_points[0].y);
    return (a != 0 && a == b) ? 1 : 0;
}

int32_t LordsState::camp_shares_region_with_lord_entry(int32_t lord_no, int32_t force) const {
    const LordRecord* l = lord(lord_no);
    const int32_t entry = siege_force_entry(force);
    if (l == nullptr || entry < 0 || entry >= ENTRY_SIGNPOSTS) return 0;
    const KeyBuilding& camp = l->key_buildings[KEY_BUILDING_CAMPGROUND];
    const int32_t a = region_at(camp.x, camp.y);
    const int32_t b = region_at(game.entry_points[entry].x, game.entry_points[entry].y);
    return (a != 0 && a == b) ? 1 : 0;
}

int32_t LordsState::camp_reaches_lord_entry(int32_t lord_no, int32_t person_kind, int32_t force) const {
    const LordRecord* l = lord(lord_no);
    const int32_t entry = siege_force_entry(force);
    if (l == nullptr || entry < 0 || entry >= ENTRY_SIGNPOSTS) return 0;
    const KeyBuilding& camp = l->key_buildings[KEY_BUILDING_CAMPGROUND];
    const int32_t a = region_at(camp.x, camp.y);
    const int32_t b = region_at(game.entry_points[entry].x, game.entry_points[entry].y);
    // Unlike the shared-region tests, this one allows two different regions if links join them for
    // this kind of person. Both numbers must be within the region limit before they are used for
    // the search.
    if (a <= 0 || b <= 0 || a >= REGION_LIMIT || b >= REGION_LIMIT) return 0;
    return g_tile_searcher.regions_connected(person_kind, a, b, LINKS_LADDERS_ONLY) != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Teams and possessions.

void LordsState::reset_teams() {
    // Outside multiplayer, lords 2 to 5 share team 9, which is no lord's own number. They are
    // therefore allied with each other and enemies of lord 1 and of lords 6 to 8.
    for (int32_t k = 0; k < LORD_RECORDS; ++k) game.teams[k] = k;
    if (!multiplayer())
        for (int32_t k = 2; k <= 5; ++k) game.teams[k] = 9;
}

int32_t LordsState::lords_are_enemies(int32_t a, int32_t b) const {
    // Lord 0 is nobody's enemy here, yet that does not make him an ally: `lords_allied` accepts 0
    // and compares team numbers. With each lord on his own team, both answer no for 0 and 3.
    if (a <= 0 || b <= 0 || a >= LORD_RECORDS || b >= LORD_RECORDS) return 0;
    return game.teams[a] != game.teams[b] ? 1 : 0;
}

// Bit k - 1 stands for lord k. If lords 2 to 5 share a team, a person of lord 2 clears bits 1 to
// 4, giving 255 - 30 = 225. A person who is missing or has no valid owner gets 255, with every
// lord as an enemy.
int32_t LordsState::enemy_lord_mask(int32_t chimp) const {
    const Chimp* c = chimp_at(chimp);
    if (c == nullptr || c->player <= 0 || c->player >= LORD_RECORDS) return 255;
    int32_t mask = 255;
    for (int32_t k = 1; k <= 8; ++k)
        if (game.teams[k] == game.teams[c->player]) mask &= ~(1 << (k - 1));
    return mask;
}

void LordsState::transfer_lord_possessions(int32_t from, int32_t to) {
    if (lord(from) == nullptr || lord(to) == nullptr) return;
    transfer_chimps_of_lord(from, to);
    g_structure_table.transfer_structures_of_lord(from, to);
    reassign_group_owner(from, to);
    recolour_player_walls(from, to);
    reassign_moat_tiles(from, to);
}

void LordsState::give_all_lords_to(int32_t lord_no) {
    for (int32_t k = 1; k <= 8; ++k)
        if (k != lord_no) transfer_lord_possessions(k, lord_no);
}

void LordsState::remove_lord_possessions(int32_t lord_no) {
    if (lord(lord_no) == nullptr) return;
    kill_player_chimps(lord_no);
    g_structure_table.remove_all_structures_of_lord(lord_no);
    remove_player_walls(lord_no);
}

int32_t LordsState::is_computer_lord(int32_t lord_no) const { return player_slot_used(lord_no) != 0 ? 0 : 1; }

// Answers 1 when nothing is left to place, 0 while the keep is missing and -1 when the granary is
// missing. The keep is asked for first. The finished flag lies in the shared game block, so it
// ends the placement for any lord asked about later, until `reset_game_counters` clears it.
int32_t LordsState::start_placement_state(int32_t lord_no) {
    const int32_t mode = g_game_facts.game_mode;
    if (mode == GAME_MODE_MAP_EDITOR || mode == GAME_MODE_SCENARIO_EDITOR || mode == GAME_MODE_MULTIPLAYER ||
        game.start_buildings_placed != 0)
        return 1;
    if ((mode == GAME_MODE_CUSTOM || mode == GAME_MODE_TUTORIAL) && lord_no == 2) return 1;
    const LordRecord* l = lord(lord_no);
    if (l == nullptr) return 1;
    if (l->key_buildings[KEY_BUILDING_KEEP].slot == 0) return 0;
    if (l->key_buildings[KEY_BUILDING_GRANARY].slot == 0) return -1;
    game.start_buildings_placed = 1;
    return 1;
}

void LordsState::remove_referred_person(int32_t lord_no) {
    LordRecord* l = lord(lord_no);
    if (l == nullptr) return;
    Chimp* c = g_chimp_manager.at(l->referred_person);
    // The serial shows whether the slot still holds the person meant; a newcomer in a reused slot
    // is left alone. The reference is dropped in either case.
    if (c != nullptr && c->status != CHIMP_FREE && c->serial == l->referred_serial) c->status = CHIMP_REMOVED;
    l->referred_person = l->referred_serial = l->referred_flag = 0;
}

// ---------------------------------------------------------------------------
// Unit lists.

void LordsState::clear_unit_list(int32_t list) {
    // An empty entry is -1 in both fields, as slot and serial.
    if (list < 0 || list >= UNIT_LISTS) return;
    for (UnitListEntry& e : unit_lists[list]) e = UnitListEntry{-1, -1};
}

void LordsState::clear_all_unit_lists() {
    for (int32_t list = 0; list < UNIT_LISTS; ++list) clear_unit_list(list);
}

void LordsState::fill_unit_list_from_tribe(int32_t list, int32_t group) {
    if (list < 0 || list >= UNIT_LISTS) return;
    clear_unit_list(list);
    // `next` advances only for members that are taken, so those left out leave no gaps. The list
    // ends at the first member number of 0 or when it is full. Storing the serial beside the slot
    // makes it possible to notice later that the slot has a new person.
    int32_t next = 0;
    for (int32_t n = 0; n < CHIMP_SLOTS && next < UNIT_LIST_ENTRIES; ++n) {
        const int32_t member = group_member(group, n);
        if (member == 0) break;
        const Chimp* c = chimp_at(member);
        if (c == nullptr || c->status != CHIMP_ACTIVE || c->dying != 0 || c->type == PERSON_LORD) continue;
        unit_lists[list][next++] = UnitListEntry{member, c->serial};
    }
}

// ---------------------------------------------------------------------------
// The global state's calls.

bool lords_allied(int32_t a, int32_t b) {
    if (a < 0 || a >= LORD_RECORDS || b < 0 || b >= LORD_RECORDS) return false;
    return g_lords_state.game.teams[a] == g_lords_state.game.teams[b];
}

// These plain functions pass on to the global state for callers that do not handle `LordsState`
// themselves.
void reset_lords_for_game() { g_lords_state.reset_lords_for_game(); }
void clear_lord_goods() { g_lords_state.clear_lord_goods(); }
void prepare_lords_for_game() { g_lords_state.prepare_lords_for_game(); }
void clear_all_unit_lists() { g_lords_state.clear_all_unit_lists(); }
void remove_referred_person(int32_t lord) { g_lords_state.remove_referred_person(lord); }

// Each step tests `v` against its own number, so an old save runs through several. A `v` of 137
// skips the step below 136 but takes those below 138 and 139 and the later ones that apply. The
// part before the `v == p` return runs on every call.
void upgrade_old_save(int32_t v, int32_t p) {
    LordsState& state = g_lords_state;
    GameBlock& game = state.game;
    ChimpManager& people = g_chimp_manager;
    // A stale lady or jester reference (the slot now holds another person)
    // is dropped.
    for (int32_t k = 1; k <= 8; ++k) {
        LordRecord& l = state.lords[k];
        // The members are references, so zeroing a pair clears the fields in the lord's record
        // even though the loop copies the pair.
        struct Pair {
            int32_t& chimp;
            int32_t& serial;
        };
        for (Pair pair : {Pair{l.lady, l.lady_serial}, Pair{l.jester, l.jester_serial}}) {
            if (pair.chimp == 0) continue;
            const Chimp* c = chimp_at(pair.chimp);
            if (c == nullptr || c->serial != pair.serial) pair.chimp = pair.serial = 0;
        }
    }
    state.count_free_horses();
    // Saves below 154 get `scenario_upgrade_conditions` further down instead, so a save takes one
    // of the two paths.
    if (v >= 154) scenario_upgrade_date_condition(g_scenario);
    if (v == p) return;

    auto persons = [&](auto step) {
        // Starts at 1, since slot 0 stands for "no person", and passes over free slots and persons
        // of type 0.
        for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
            Chimp& c = people.slots[i];
            if (c.status != CHIMP_FREE && c.type != 0) step(i, c);
        }
    };
    // The version steps, in this order.
    if (v < 144) g_tile_searcher.drop_old_region_links();
    if (v < 122) {
        for (int32_t k = 1; k <= 8; ++k)
            state.lords[k].popularity_announced = static_cast<int16_t>(state.lords[k].popularity_before_update);
        for (int32_t& f : game.map_option_flags) f = 1;
        for (int32_t& f : game.derived_flags) f = 1;
    }
    if (v < 123) state.reset_teams();
    if (v < 127)
        for (int16_t& g : g_scenario.group_switches) g = 1;
    if (v < 130) {
        game.population_months = 0;
        game.entry_point_cursor = 0;
        std::memset(game.remembered_entry_points, 0, sizeof game.remembered_entry_points);
        // The step below 143 relies on these switches: in military mode it removes jesters and
        // ladies whose switch is 0. For saves below 130 that means all of them, so this step must
        // run first.
        game.lady_switch = game.jester_switch = 0;
    }
    if (v < 133) {
        persons([&](int32_t i, Chimp&) { people.pick_chimp_name(i); });
        std::memset(game.recent_action_age, 0, sizeof game.recent_action_age);
    }
    if (v < 134) g_game_facts.mission_script_flag = 0;
    if (v < 135)
        for (int32_t list = 0; list < 10; ++list) {
            game.unit_list_values[0][list] = game.unit_list_values[1][list] = 0;
            game.unit_list_values[2][list] = game.unit_list_values[3][list] = -1;
        }
    if (v < 136) {
        game.exclusion_counter = 0;
        game.exclusion_radius = 30;
    }
    if (v < 138)
        for (int32_t k = 1; k <= 8; ++k) state.lords[k].siege_countdown = -1000;
    if (v < 139)
        for (int32_t k = 1; k <= 8; ++k) {
            LordRecord& l = state.lords[k];
            // The `cows` field is filled by two rules: a lord with a keep has his cows counted,
            // one without has his catapults and trebuchets counted. A lord without a keep who owns
            // two catapults and one trebuchet gets 3.
            const bool keep = l.key_buildings[KEY_BUILDING_KEEP].slot != 0;
            int32_t cows = 0;
            persons([&](int32_t, Chimp& c) {
                if (c.player != k) return;
                if (keep ? c.type == PERSON_COW : (c.type == PERSON_CATAPULT || c.type == PERSON_TREBUCHET)) ++cows;
            });
            l.cows = cows;
        }
    if (v <= 140) std::memcpy(game.unit_list_values, game.old_unit_list_values, sizeof game.unit_list_values);
    if (v < 143 && g_game_facts.game_mode == GAME_MODE_MILITARY)
        persons([&](int32_t, Chimp& c) {
            if ((c.type == PERSON_JESTER && game.jester_switch == 0) ||
                (c.type == PERSON_LADY && game.lady_switch == 0))
                c.status = CHIMP_REMOVED;
        });
    if (v < 148)
        for (int32_t k = 1; k <= 8; ++k)
            for (int16_t& sw : state.lords[k].granary_switches) sw = 0;
    if (v < 153) scenario_upgrade_repeat_months(g_scenario);
    if (v < 154) scenario_upgrade_conditions(g_scenario);
    if (v <= 155) {
        // Includes record 0, unlike the other loops over the lords in this function.
        for (int32_t k = 0; k <= 8; ++k) state.lords[k].enemy_total = state.lords[k].enemy_count;
        game.mp_option_836 = game.mp_option_840 = 0;
    }
}

}  // namespace vk
