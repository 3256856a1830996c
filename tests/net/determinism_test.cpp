// Lock-step: the same map and the same commands give the same synchronised
// state, whatever one machine does locally. One game runs plain; a second
// runs, after a first game of its own, with every local difference the
// program allows: drawing every frame, rotations, zoom, the flat and the
// schematic views, the other pixel format, another clock with jitter,
// another presentation seed, another local slot, a local screen that stalls
// the frames and then catches up, overlays shown and panel options set.
// After a few thousand ticks of people walking and dying, trees growing,
// seeding, dying and burning, buildings made and removed and regions split,
// the sync checksum of the two must be equal.
#include "world/object_fixture.h"
#include "world/render_fixture.h"
#include "world/world_fixture.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "missions/scenario.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/savedata/save_chunk_table.h"
#include "support/scripted_host.h"
#include "ui/ingame/map_pointer.h"
#include "ui/overlays.h"
#include "ui/screens.h"
#include "world/pitch_ditches.h"
#include "world/vegetation.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

constexpr int32_t GAME_TICKS = 3000;
constexpr int32_t CHECK_EVERY = 250;
constexpr uint32_t GAME_SEED = 20240611u;

// What one machine does locally while the game runs.
struct LocalPlay {
    bool draw = false;            // draw the world after every frame
    bool rotate = false;          // turn the view now and then
    bool views = false;           // zoom, flat and schematic views
    bool pixel_565 = false;       // the other pixel format
    uint32_t clock_start = 1000;  // the millisecond clock at the start
    bool jitter = false;          // frames of uneven length, stalls and catch-ups
    uint32_t presentation_seed = 1;
    int32_t local_slot = 1;
    bool other_screen = false;    // a non-game screen for a while
    bool overlays = false;        // the warning overlay and others shown
    bool panel_options = false;   // the local panel's options set
};

// The scenario's own chooser (never the game's random table): both runs
// issue exactly the same commands.
struct ScriptRandom {
    uint32_t state;
    int32_t below(int32_t n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(n));
    }
};

// Where placement commands go. The placement of buildings (footprints,
// stamps, charges) is built separately; until it lands the scenario makes
// and removes buildings with the structure table's own operations.
int32_t scenario_place_building(int32_t owner, int32_t x, int32_t y, int32_t type, int32_t size) {
    return g_structure_table.create_structure(owner, x, y, g_world_map.height[tile_at(x, y)], type, size, 0, 0);
}
void scenario_remove_building(int32_t slot) { g_structure_table.mark_structure_removed(slot); }

// A ring of water around a square: the persons inside get a region of
// their own at the next relabel.
void paint_water_ring(int32_t x0, int32_t y0, int32_t side) {
    for (int32_t i = 0; i <= side; ++i) {
        const int32_t cells[4][2] = {{x0 + i, y0}, {x0 + i, y0 + side}, {x0, y0 + i}, {x0 + side, y0 + i}};
        for (const auto& c : cells) {
            const int32_t t = tile_at(c[0], c[1]);
            if (t >= 0) g_world_map.brush_paint_land(0, t, c[1], 1, TILE_WATER, 0);
        }
    }
}

// The same new game on every machine: the list's reset, a flat map, the
// seed of the game's random table, a networked game of two lords.
void start_game(int32_t local_slot) {
    g_random_table.seed = GAME_SEED;
    test::flat_world();
    g_random_table.seed = GAME_SEED;
    g_random_table.fill_random_table();
    g_net_session.networked = 1;
    g_net_session.is_host = local_slot == 1 ? 1 : 0;
    g_net_session.local_slot = local_slot;
    g_net_session.slot_dpid[1] = 1;
    g_net_session.slot_dpid[2] = 2;
    g_net_session.sync_state = 0;
    g_net_session.wait_state = 0;
    g_screen_state.game_mode = GAME_MODE_CUSTOM;
    g_screen_state.mission = 0;
    g_screen_state.screen = SCREEN_GAME;
    g_world_map.pending_rotation = 8;
    serial_counter = 1;
    for (int32_t lord = 1; lord <= 2; ++lord) g_lords_state.lords[lord].popularity = 5000;
}

// The commands of the game: at tick 0 the forest, the people and the first
// buildings; then orders, deaths, newcomers, fires, buildings made and
// removed and two water rings that split regions.
struct Script {
    ScriptRandom pick{77};
    std::vector<int32_t> buildings;

    int32_t some_person() {
        for (int32_t tries = 0; tries < 40; ++tries) {
            const int32_t s = 1 + pick.below(CHIMP_SLOTS - 1);
            const Chimp& c = g_chimp_manager.slots[s];
            if (c.status == CHIMP_ACTIVE && c.dying == 0) return s;
        }
        return 0;
    }
    void spawn_person(int32_t lord) {
        const int32_t x = 130 + pick.below(140), y = 130 + pick.below(140);
        g_chimp_manager.spawn_chimp(lord, 0, x * 8, y * 8, g_world_map.height[tile_at(x, y)], PERSON_PEASANT);
    }

    void setup() {
        Vegetation& v = g_vegetation;
        // A forest of mature trees, each close to its next growth stage, so
        // that they seed, and die by the spread limit, within the game.
        for (int32_t i = 0; i < 220; ++i) {
            const int32_t x = 150 + pick.below(100), y = 120 + pick.below(40);
            const int32_t type = 1 + pick.below(4);
            const int32_t t = tile_at(x, y);
            if (t < 0 || g_world_map.plant_id[t] != 0) continue;
            const int32_t slot = object_fixture::put_plant(x, y, type, 3);
            if (slot != 0) v.plants[slot].growth = PLANT_GROWTH[type * PLANT_STAGES + 4] - 1 - pick.below(3);
        }
        for (int32_t i = 0; i < 80; ++i) spawn_person(1 + i % 2);
        buildings.push_back(scenario_place_building(1, 180, 200, BUILDING_BLACKSMITH, 3));
        buildings.push_back(scenario_place_building(2, 220, 200, BUILDING_BLACKSMITH, 3));
        // The building exclusion zone grows over the game's first ticks.
        g_lords_state.game.exclusion_counter = EXCLUSION_GROWTH_TICKS;
    }

    void run(int32_t tick) {
        if (tick == 0) setup();
        if (tick % 7 == 3) {
            if (const int32_t s = some_person()) {
                g_chimp_manager.walk_to_tile(s, 110 + pick.below(180), 110 + pick.below(180), 0);
                g_chimp_manager.slots[s].ai_status = AI_WALK_TO_ORDER;
            }
        }
        if (tick % 53 == 20) {
            if (const int32_t s = some_person()) g_chimp_manager.slots[s].dying = 1;
        }
        if (tick % 97 == 40) spawn_person(1 + pick.below(2));
        if (tick == 300 || tick == 1100 || tick == 2100) {
            for (int32_t i = 1; i < PLANT_SLOTS; ++i) {
                const Plant& p = g_vegetation.plants[i];
                if (p.status == PLANT_LIVE && p.type <= 4 && p.stage >= 3 && pick.below(3) == 0) {
                    g_vegetation.plant_destroy_on_tile(p.tile);
                    break;
                }
            }
        }
        if (tick % 150 == 60) {
            const int32_t types[] = {BUILDING_BLACKSMITH, BUILDING_GRANARY, BUILDING_WOODCUTTERS_HUT};
            buildings.push_back(scenario_place_building(1 + pick.below(2), 140 + pick.below(120),
                                                        200 + pick.below(60), types[pick.below(3)], 3));
        }
        if (tick % 400 == 390 && buildings.size() > 2) {
            const size_t k = 2 + static_cast<size_t>(pick.below(static_cast<int32_t>(buildings.size() - 2)));
            if (buildings[k] != 0) scenario_remove_building(buildings[k]);
            buildings[k] = 0;
        }
        if (tick == 450) paint_water_ring(150, 150, 20);
        if (tick == 1600) paint_water_ring(200, 230, 16);
    }
};

// Frames of this machine: how many ticks each one runs.
int32_t ticks_of_frame(const LocalPlay& local, int32_t frame, int32_t ticks_left) {
    int32_t n = 1;
    if (local.jitter) {
        static constexpr int32_t PATTERN[] = {1, 0, 2, 1, 3, 0, 1, 5, 1, 0, 0, 2};
        n = PATTERN[frame % 12];
        // A stall: no ticks for eighty frames, then the catch-up.
        if (frame >= 300 && frame < 380) n = 0;
        if (frame >= 380 && frame < 420) n = 11;
    }
    return std::min(n, ticks_left);
}

// What this machine shows and sets around a frame.
void local_frame(const LocalPlay& local, int32_t frame, test::ScriptedHost& host) {
    host.clock_ms += local.jitter ? 10 + static_cast<uint32_t>((frame * 37) % 41) : 25;
    WorldMap& m = g_world_map;
    if (local.rotate && frame % 230 == 100) m.request_rotation((m.rotation + 2) % 8);
    if (local.views) {
        if (frame == 150) g_world_view.zoom = 1;
        if (frame == 400) m.start_height_view_change(3);  // flat
        if (frame == 700) m.schematic_view = 1;
        if (frame == 900) m.schematic_view = 0, m.start_height_view_change(0);
        if (frame == 1100) g_world_view.zoom = 0;
    }
    if (local.other_screen) {
        if (frame == 500) g_screen_state.screen = SCREEN_HELP;
        if (frame == 800) g_screen_state.screen = SCREEN_GAME;
        if (frame == 1300) g_screen_state.screen = SCREEN_BRIEFING;
        if (frame == 1400) g_screen_state.screen = SCREEN_GAME_INFO;
    }
    if (local.overlays) {
        if (frame == 200) show_overlay(20, 1);
        if (frame == 1200) show_overlay(20, 0);
    }
}

struct GameResult {
    std::vector<uint32_t> totals;  // the sync checksum at every check
    std::vector<uint32_t> entries;  // every entry's sum at the end
    std::vector<std::string> names;
};

GameResult play(const LocalPlay& local, int32_t ticks, uint32_t script_seed = 77) {
    test::ScriptedHost host;
    host.clock_ms = local.clock_start;
    set_host(&host);
    render_fixture::ViewSurface surface;
    g_presentation_random.state = local.presentation_seed;
    g_display.pixel_format = local.pixel_565 ? PIXEL_FORMAT_565 : PIXEL_FORMAT_555;
    g_panel_selection = PanelSelection{};
    if (local.panel_options) {
        g_panel_selection.open_count = 17;
        g_map_pointer.execution_armed = 1;
        g_map_pointer.unit_page_sub_mode = 1;
    }
    for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
    g_world_view = WorldView{};
    world_view_init();
    start_game(local.local_slot);
    render_fixture::aim_camera(1, 800, 600, 0, 200, 200);

    Script script;
    script.pick.state = script_seed;
    GameResult r;
    int32_t frame = 0;
    while (tick_counter < ticks) {
        local_frame(local, frame, host);
        const int32_t n = ticks_of_frame(local, frame, ticks - tick_counter);
        for (int32_t i = 0; i < n; ++i) {
            // The commands due at this tick, then the tick.
            script.run(tick_counter);
            run_game_tick();
            if (tick_counter % CHECK_EVERY == 0) r.totals.push_back(sync_state_checksum());
        }
        if (local.draw) world_draw();
        ++frame;
    }
    const SaveChunkTable& t = g_save_chunk_table;
    for (int32_t i = 0; i < t.count; ++i) {
        r.entries.push_back(sync_entry_checksum(t.entries[i]));
        r.names.push_back(t.entries[i].name);
    }
    for (int32_t i = 0; i < t.unsaved_count; ++i) {
        r.entries.push_back(sync_entry_checksum(t.unsaved[i]));
        r.names.push_back(t.unsaved[i].name);
    }
    set_host(nullptr);
    return r;
}

class DeterminismTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(render_fixture::load_terrain_art());
        ASSERT_TRUE(object_fixture::add_object_art());
        ASSERT_TRUE(object_fixture::add_plant_art());
    }
    static void TearDownTestSuite() {
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
        g_net_session = NetSession{};
        g_panel_selection = PanelSelection{};
        g_map_pointer = MapPointer{};
        for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
        g_display.pixel_format = PIXEL_FORMAT_555;
        test::flat_world();
    }
};

TEST_F(DeterminismTest, LocalDifferencesNeverReachTheSynchronisedState) {
    const GameResult plain = play(LocalPlay{}, GAME_TICKS);
    ASSERT_EQ(plain.totals.size(), static_cast<size_t>(GAME_TICKS / CHECK_EVERY));
    // The game did what the scenario asks of it.
    int32_t people = 0, dead = 0, buildings = 0, plants = 0, burnt = 0;
    for (const Chimp& c : g_chimp_manager.slots) people += c.status != CHIMP_FREE ? 1 : 0;
    for (const Structure& s : g_structure_table.slots) buildings += s.state != STRUCTURE_FREE ? 1 : 0;
    for (const Plant& p : g_vegetation.plants) {
        plants += p.status != PLANT_FREE ? 1 : 0;
        burnt += p.burning != 0 || p.stage >= 5 ? 1 : 0;
    }
    dead = 80 + (GAME_TICKS - 40) / 97 + 1 - people;
    EXPECT_GT(people, 40);
    EXPECT_GT(dead, 10);
    EXPECT_GT(buildings, 10);
    EXPECT_GT(plants, 150);
    EXPECT_GT(burnt, 0);
    EXPECT_GT(g_tile_searcher.region_count, 2);

    // A first game of another kind, then the same game with every local
    // difference.
    LocalPlay busy;
    busy.draw = true;
    busy.rotate = true;
    busy.views = true;
    busy.pixel_565 = true;
    busy.clock_start = 987654;
    busy.jitter = true;
    busy.presentation_seed = 4242;
    busy.local_slot = 2;
    busy.other_screen = true;
    busy.overlays = true;
    busy.panel_options = true;
    play(busy, 700, 5);
    const GameResult varied = play(busy, GAME_TICKS);

    ASSERT_EQ(varied.totals.size(), plain.totals.size());
    for (size_t i = 0; i < plain.totals.size(); ++i)
        EXPECT_EQ(varied.totals[i], plain.totals[i]) << "the state differs at tick " << (i + 1) * CHECK_EVERY;
    for (size_t i = 0; i < plain.entries.size(); ++i)
        EXPECT_EQ(varied.entries[i], plain.entries[i]) << plain.names[i] << " differs at the end";
}

}  // namespace
}  // namespace vk

