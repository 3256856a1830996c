/*
 * Sets up a game in the program's global tables, advances it and prints its state, without drawing
 * anything. headless_new_world wipes those tables and lays a flat map, while headless_load_map
 * fills them from a file instead. The placing functions then send buildings through place_building
 * with debug_free_build switched on for the time of the call. headless_add_peasants needs the
 * campground that comes with a lord's keep, so the town goes first. A placing function that cannot
 * finish reports it in its result and leaves standing what it did place.
 */
#include "platform/app/headless_run.h"

#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/game_tick.h"
#include "buildings/goods.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "buildings/game_block_runtime.h"
#include "missions/delivery_stats.h"
#include "net/game_load_steps.h"
#include "net/game_notices.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "people/work_cycles.h"
#include "people/workers/bread_chain.h"
#include "platform/core/math_scratch.h"
#include "platform/core/random_table.h"
#include "net/state_list.h"
#include "platform/files/data_paths.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/music_director.h"
#include "ui/platform_hooks.h"
#include "ui/screens.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_chunks.h"
#include "world/world_view.h"
#include "world/world_map.h"

#include <cstring>
#include <vector>

namespace vk {

namespace {

constexpr int32_t GROUND_HEIGHT = 8;

// Tells success by last_placed, cleared beforehand, and by the owner of the building found there:
// a refusal gives 0, not the slot of the building placed before it.
int32_t place(int32_t lord, int32_t code, int32_t x, int32_t y) {
    WorldMap& m = g_world_map;
    m.placement_reason = 0;
    m.last_placed = 0;
    place_building(lord, x, y, code, footprint_side_of_code(code), PLACEMENT_NO_VARIANT);
    const Structure* s = g_structure_table.used(m.last_placed);
    return s != nullptr && s->owner == lord ? m.last_placed : 0;
}

// Lays a tile flag under a square (the rock, ore or marsh a site needs).
void lay_ground(int32_t x, int32_t y, int32_t side, uint32_t flag) {
    for (int32_t dy = 0; dy < side; ++dy)
        for (int32_t dx = 0; dx < side; ++dx) {
            const int32_t t = tile_at(x + dx, y + dy);
            // The flag is added to those already on the tile; corners that fall off the map are
            // skipped.
            if (t >= 0) g_world_map.tile_flags[t] |= flag;
        }
}

// The ground is laid first because the placement rules look at it. It stays on the map even when
// the building is then refused.
int32_t place_on(int32_t lord, int32_t code, int32_t x, int32_t y, uint32_t ground) {
    lay_ground(x, y, footprint_side_of_code(code), ground);
    return place(lord, code, x, y);
}

}  // namespace

void headless_new_world(uint32_t seed) {
    // The sound reads the game as the program's do.
    install_platform_hooks();
    // The new map draws its tile values from the table: fill it first.
    g_random_table.seed = seed;
    g_random_table.fill_random_table();
    g_vegetation.vegetation_clear();
    g_vegetation.vegetation_clear_counters();
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        // Border tiles keep what the map reset gave them; the rest are levelled to one height, so
        // slopes cannot refuse a building.
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        m.height[t] = GROUND_HEIGHT;
        m.base_height[t] = GROUND_HEIGHT;
    }
    // Rebuilt after the heights are written, so that the searcher's regions describe the new map
    // and not the one before it.
    g_tile_searcher.clear_region_links();
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);

    g_chimp_manager.clear_all_chimps();
    g_missile_table.missile_table_reset();
    StructureTable& t = g_structure_table;
    t.clear_structure_slots();
    t.reset_structure_costs();
    LordsState& l = g_lords_state;
    // The raw wipe comes before anything is set in these blocks; whatever was written earlier
    // would be lost. The cast to void pointer tells the compiler that clearing the bytes is
    // intended.
    std::memset(static_cast<void*>(l.lords), 0, sizeof l.lords);
    std::memset(static_cast<void*>(&l.game), 0, sizeof l.game);
    clear_game_block_runtime(l.game);
    l.phase = 0;
    l.reset_teams();
    l.clear_all_unit_lists();
    // The start of a free-build game: popularity 70 %, no tax, normal
    // rations and some food for the granary to take in.
    l.game.start_popularity = 700;
    // Set between the wipe of l.game, which would erase it, and reset_lords_for_game, which starts
    // the lords from these values.
    l.game.start_goods[GOOD_APPLES] = HEADLESS_START_APPLES;
    l.reset_lords_for_game();
    // Written after the reset, so that the rate stands whatever the reset leaves there.
    for (int32_t k = 1; k <= 8; ++k) l.lords[k].work_rate = 100;
    reset_delivery_stats();
    reset_store_warnings();

    g_screen_state = ScreenState{};

    g_game_facts = GameFacts{};
    g_game_notices.clear();
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    // Set after publish_game_facts, so that the mode chosen here is the one that remains.
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_net_session.networked = 0;
    g_net_session.local_slot = 1;
    // Starts at 1 because the audit uses serial 0 for a person slot that is empty.
    serial_counter = 1;
    tick_counter = 0;
    game_paused = 0;
    g_world_view.scroll_x = 0;
    g_world_view.scroll_y = 0;
}

// The keep goes first, because the campground and the goods yard are not placed here but read from
// the lord's record afterwards. Later placements go on after a refusal, and `town` receives the
// slots found, with 0 for those that failed.
int32_t headless_place_town(int32_t lord, int32_t cx, int32_t cy, HeadlessTown* town) {
    HeadlessTown t;
    const int32_t held_free = debug_free_build;
    debug_free_build = 1;
    t.keep = place(lord, BUILD_CODE_KEEP_1, cx, cy);
    const LordRecord* l = g_lords_state.lord(lord);
    // Without a record both slots stay 0 and the final check returns 0.
    if (l != nullptr) {
        t.campground = l->key_buildings[KEY_BUILDING_CAMPGROUND].slot;
        t.goods_yard = l->key_buildings[KEY_BUILDING_GOODS_YARD].slot;
    }
    t.granary = place(lord, BUILD_CODE_GRANARY, cx - 6, cy);
    // The quarry, the mine and the pitch digger stand only on their own kind of ground, so these
    // go through place_on; the digger's site gets two flags at once.
    t.quarry = place_on(lord, BUILD_CODE_QUARRY, cx + 20, cy - 16, TILE_STONE);
    t.oxen_base = place(lord, BUILD_CODE_OXEN_BASE, cx + 14, cy - 16);
    t.iron_mine = place_on(lord, BUILD_CODE_IRON_MINE, cx + 20, cy + 16, TILE_IRON);
    t.pitch_digger = place_on(lord, BUILD_CODE_PITCH_DIGGER, cx - 16, cy + 20, TILE_PITCH_GROUND | TILE_MARSH);
    t.wheat_farm = place(lord, BUILD_CODE_WHEAT_FARM, cx - 30, cy - 30);
    t.hops_farm = place(lord, BUILD_CODE_HOPS_FARM, cx - 18, cy - 30);
    t.mill = place(lord, BUILD_CODE_MILL, cx - 6, cy - 14);
    t.bakery = place(lord, BUILD_CODE_BAKER, cx - 8, cy + 10);
    t.brewery = place(lord, BUILD_CODE_BREWER, cx - 14, cy + 10);
    t.apple_farm = place(lord, BUILD_CODE_APPLE_FARM, cx + 2, cy - 30);
    // A row along cy - 8, one house every four tiles from cx + 2.
    for (int32_t k = 0; k < HEADLESS_HOUSES; ++k) t.houses[k] = place(lord, BUILD_CODE_HOUSE, cx + 2 + 4 * k, cy - 8);
    // A yard is placed only beside a standing one: the piles placed so far
    // stand at once, as the first pass of the buildings would make them.
    auto stand_yards = [lord] {
        for (int32_t k = 1; k < STRUCTURE_SLOTS; ++k) {
            Structure& s = g_structure_table.slots[k];
            // Only goods yards here; the version in headless_place_works also makes granaries
            // live, since it places a second one.
            if (s.state == STRUCTURE_CREATED && s.owner == lord && s.type == BUILDING_GOODS_YARD)
                s.state = STRUCTURE_LIVE;
        }
    };
    // Yards at cx + 12, cx + 17 and so on. The pass runs before each placement, so the last yard
    // is still only created when the function returns.
    for (int32_t k = 0; k < HEADLESS_MORE_YARDS; ++k) {
        stand_yards();
        t.more_yards[k] = place(lord, BUILD_CODE_GOODS_YARD, cx + 12 + 5 * k, cy + 2);
    }
    debug_free_build = held_free;
    if (town != nullptr) *town = t;
    // Walks the whole struct as int32_t slots, starting from `keep`, which must therefore stay the
    // first member. Each field has to be a slot number: one of another type, or one that may
    // rightly be 0, would break the check.
    const int32_t* all = &t.keep;
    for (size_t k = 0; k < sizeof t / sizeof(int32_t); ++k)
        if (all[k] == 0) return 0;
    return 1;
}

// Mines in rows of six, five tiles apart, with mills below them in rows of eight, four apart. The
// result is how many were placed, so the caller compares it with mines + mills; a refused spot is
// left empty and not tried again.
int32_t headless_place_works_block(int32_t lord, int32_t x0, int32_t y0, int32_t mines, int32_t mills) {
    const int32_t held_free = debug_free_build;
    debug_free_build = 1;
    int32_t placed = 0;
    for (int32_t k = 0; k < mines; ++k)
        if (place_on(lord, BUILD_CODE_IRON_MINE, x0 + 5 * (k % 6), y0 + 5 * (k / 6), TILE_IRON) != 0) ++placed;
    // Rounds the mines up to whole rows: 13 mines take (13 + 5) / 6 = 3 rows, so the mills start
    // at y0 + 15. With no mines they start at y0.
    const int32_t mill_y = y0 + 5 * ((mines + 5) / 6);
    for (int32_t k = 0; k < mills; ++k)
        if (place(lord, BUILD_CODE_MILL, x0 + 4 * (k % 8), mill_y + 4 * (k / 8)) != 0) ++placed;
    debug_free_build = held_free;
    return placed;
}

// Lord 1 gets (80 + 30, 124 + 30) = (110, 154). The first six corners lie 78 tiles apart both
// ways, and a town spans 74 (30 before the centre, 43 after it), which leaves four tiles between
// neighbours.
int32_t headless_town_centre(int32_t lord, int32_t* cx, int32_t* cy) {
    // The squares' north-west corners: the keep's corner lies 30 tiles in.
    static constexpr struct {
        int32_t x, y;
    } CORNERS[8] = {{80, 124}, {158, 124}, {236, 124}, {80, 202}, {158, 202}, {236, 202}, {162, 46}, {162, 280}};
    // The outputs are left untouched for a lord out of range.
    if (lord < 1 || lord > 8) return 0;
    if (cx != nullptr) *cx = CORNERS[lord - 1].x + 30;
    if (cy != nullptr) *cy = CORNERS[lord - 1].y + 30;
    return 1;
}

// More orchards and bakeries in the gaps of the town, at offsets chosen for the layout of
// headless_place_town; moving a building there may make one of these fail. Both groups are tried
// in full before the result is checked.
int32_t headless_place_larder(int32_t lord, int32_t cx, int32_t cy, HeadlessLarder* larder) {
    HeadlessLarder l;
    const int32_t held_free = debug_free_build;
    debug_free_build = 1;
    static constexpr struct {
        int32_t dx, dy;
    } ORCHARDS[HEADLESS_LARDER_ORCHARDS] = {{-30, -18}, {-19, -18}, {-30, -6}};
    for (int32_t k = 0; k < HEADLESS_LARDER_ORCHARDS; ++k)
        l.orchards[k] = place(lord, BUILD_CODE_APPLE_FARM, cx + ORCHARDS[k].dx, cy + ORCHARDS[k].dy);
    for (int32_t k = 0; k < HEADLESS_LARDER_BAKERIES; ++k)
        l.bakeries[k] = place(lord, BUILD_CODE_BAKER, cx - 19 + 5 * k, cy - 5);
    debug_free_build = held_free;
    if (larder != nullptr) *larder = l;
    for (const int32_t s : l.orchards)
        if (s == 0) return 0;
    for (const int32_t s : l.bakeries)
        if (s == 0) return 0;
    return 1;
}

// Returns how many arrived, which may be fewer than n. Without a lord's record, a campground in
// use or a point at it, nobody is added and the result is 0.
int32_t headless_add_peasants(int32_t lord, int32_t n) {
    const LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr) return 0;
    const Structure* camp = g_structure_table.used(l->key_buildings[KEY_BUILDING_CAMPGROUND].slot);
    if (camp == nullptr || campground_point(lord) == 0) return 0;
    // campground_point leaves its answer in these shared fields, so they are copied before the
    // spawning starts and other code can change them.
    const int32_t x = g_structure_table.ring_dx, y = g_structure_table.ring_dy;
    int32_t made = 0;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t p =
            g_chimp_manager.spawn_chimp(lord, lord > 1 ? lord : 0, x * 8, y * 8, camp->base_height, PERSON_PEASANT);
        // No slot was given, so asking again for the rest would be pointless.
        if (p == 0) break;
        Chimp& c = g_chimp_manager.slots[p];
        // Brings the remainder into 0 to 15 even for a negative number, where % gives a negative
        // result: -5 becomes 11, and 21 becomes 5. The peasants so start at differing frames and
        // do not move in step.
        c.anim_frame_no = ((c.random % 16) + 16) % 16;
        c.change_after_fade = 1;
        ++made;
    }
    return made;
}

int32_t headless_load_map(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        std::fprintf(stderr, "%s: refused: cannot be opened\n", path);
        return 0;
    }
    // The file is read whole into memory first, as the reader works on a block of bytes and not on
    // a stream.
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    // The steps of a load as the program's start-up installs them.
    install_world_load_step();
    // The load steps are installed before the reader runs, since it is the load that calls them.
    install_music_load_steps();
    install_game_load_steps();
    const int32_t r = g_save_file_reader.load_saved_game_from(bytes.data(), bytes.size(), g_save_chunk_table);
    // Only a negative result is a refusal; zero and above count as loaded.
    if (r < 0) {
        std::fprintf(stderr, "%s: refused: not a readable map or saved game (code %d)\n", path, r);
        return 0;
    }
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    game_paused = 0;
    return 1;
}

// The save is built complete in memory before the file is touched, so a failed build leaves the
// old file as it was.
int32_t headless_save_game(const char* path) {
    std::vector<uint8_t> bytes;
    const int32_t r = g_save_file_reader.build_saved_game(g_save_chunk_table, bytes);
    if (r != SAVE_OK) {
        std::fprintf(stderr, "%s: not saved: %s (code %d)\n", path, save_result_text(r), r);
        return 0;
    }
    // Whole or not at all: a failed or interrupted write keeps the old file.
    if (!write_host_file_atomic(path, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "%s: not saved: the file could not be written\n", path);
        return 0;
    }
    return 1;
}

void headless_run_ticks(int32_t n) {
    for (int32_t i = 0; i < n; ++i) run_game_tick();
}

uint32_t headless_state_checksum() { return sync_state_checksum(); }

void headless_print_report(std::FILE* out) {
    static constexpr struct {
        int32_t good;
        const char* name;
    } SHOWN[] = {{GOOD_WOOD, "wood"},   {GOOD_STONE, "stone"},   {GOOD_IRON, "iron"}, {GOOD_PITCH, "pitch"},
                 {GOOD_WHEAT, "wheat"}, {GOOD_FLOUR, "flour"},   {GOOD_HOPS, "hops"}, {GOOD_ALE, "ale"},
                 {GOOD_BREAD, "bread"}, {GOOD_CHEESE, "cheese"}, {GOOD_MEAT, "meat"}, {GOOD_APPLES, "apples"}};
    std::fprintf(out, "tick %d\n", tick_counter);
    for (int32_t k = 1; k <= 8; ++k) {
        LordRecord& l = g_lords_state.lords[k];
        // A lord whose keep is gone is still printed while people of his are seen.
        if (l.key_buildings[KEY_BUILDING_KEEP].slot == 0 && l.people_seen == 0) continue;
        // Refreshes l.goods, which the line below prints. The report therefore writes to the
        // lord's record and is not a pure reader.
        g_structure_table.recount_lord_goods(k);
        std::fprintf(out, "lord %d:", k);
        for (const auto& s : SHOWN) std::fprintf(out, " %s %d", s.name, l.goods[s.good]);
        std::fprintf(out, " | people %d workers %d peasants %d popularity %d\n", l.people_seen, l.workers_seen,
                     l.peasants_total, l.popularity);
    }
    // Taken after the recounts above, so it describes the state as the report leaves it.
    std::fprintf(out, "checksum %08x\n", headless_state_checksum());
}

void headless_print_bread_chain(std::FILE* out) {
    for (int32_t k = 1; k <= 8; ++k) {
        if (g_lords_state.lords[k].key_buildings[KEY_BUILDING_KEEP].slot == 0) continue;
        const BreadChainSteps& b = g_bread_chain[k];
        std::fprintf(out,
                     "bread chain lord %d: sown %lld tended %lld harvested %lld sheaves %lld wheat stored %lld "
                     "fetched %lld ground %lld flour stored %lld fetched %lld baked %lld bread stored %lld\n",
                     k, static_cast<long long>(b.sown), static_cast<long long>(b.tended),
                     static_cast<long long>(b.harvested), static_cast<long long>(b.sheaves),
                     static_cast<long long>(b.wheat_stored), static_cast<long long>(b.wheat_fetched),
                     static_cast<long long>(b.ground), static_cast<long long>(b.flour_stored),
                     static_cast<long long>(b.flour_fetched), static_cast<long long>(b.baked),
                     static_cast<long long>(b.bread_stored));
    }
}

// Call it after headless_new_world, which sets the session back to a single player.
void headless_set_networked(int32_t lords) {
    NetSession& n = g_net_session;
    n.networked = lords > 0 ? 1 : 0;
    n.is_host = lords > 0 ? 1 : 0;
    // With 3 lords, slots 1 to 3 get the ids 1 to 3 and the rest -1; with 0 only slot 1 keeps an
    // id, as in a game played alone.
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) n.slot_dpid[k] = lords > 0 ? (k <= lords ? k : -1) : (k == 1 ? 1 : -1);
    g_game_facts.game_mode = lords > 0 ? GAME_MODE_MULTIPLAYER : GAME_MODE_MILITARY;
}

// Prints the lords that have a keep, then the buildings and persons in use, by slot number, so
// that the output of two runs can be compared line by line.
void headless_print_detail(std::FILE* out) {
    for (int32_t k = 1; k <= 8; ++k) {
        const LordRecord& l = g_lords_state.lords[k];
        if (l.key_buildings[KEY_BUILDING_KEEP].slot == 0) continue;
        std::fprintf(out, "lord %d: population %d housing %d food term %d crowding term %d tax term %d fear term %d\n",
                     k, l.population, l.housing, l.food_term, l.crowding_term, l.tax_term, l.fear_term);
    }
    for (int32_t k = 1; k < STRUCTURE_SLOTS; ++k) {
        const Structure& s = g_structure_table.slots[k];
        if (s.state == STRUCTURE_FREE) continue;
        std::fprintf(out,
                     "building %d: type %d lord %d state %d at %d,%d workers %d/%d off %d farm %d work %d/%d/%d pts %d "
                     "cycles %d held %d",
                     k, s.type, s.owner, s.state, s.tile_x, s.tile_y, s.workers_present, s.workers_wanted,
                     s.workers_off, s.farm_state, s.work_state, s.work_state_c, s.work_state_d, s.production_points,
                     s.cycles_done, s.total_held);
        // Only goods in stock are printed, so an empty store shows nothing after its held count.
        for (int32_t g = 0; g < GOOD_SLOTS; ++g)
            if (s.stock[g] != 0) std::fprintf(out, " g%d=%d", g, s.stock[g]);
        std::fprintf(out, "\n");
    }
    for (int32_t k = 1; k < CHIMP_SLOTS; ++k) {
        const Chimp& c = g_chimp_manager.slots[k];
        if (c.status == CHIMP_FREE) continue;
        std::fprintf(out, "person %d: type %d lord %d status %d ai %d walk %d at %d,%d building %d carried %d\n", k,
                     c.type, c.player, c.status, c.ai_status, c.walk_state, c.tile_x, c.tile_y, c.building, c.carried);
    }
}

}  // namespace vk
