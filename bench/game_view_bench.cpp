// Speed of one frame of the game view (screen 14) at 1024 x 768: the world
// with trees, rocks, a building, people and missiles, the placement preview
// under the pointer, the pointer's per-frame entries, and the whole bottom
// panel (band, panel face, build-menu backdrop, radar, face, counters) with
// the copy of its raised parts into the view. Goal: under 4 ms.
#include "../tests/support/borrowed_back_surface.h"
#include "../tests/world/object_fixture.h"
#include "../tests/world/render_fixture.h"

#include "buildings/lords.h"
#include "net/net_session.h"
#include "platform/input/mouse.h"
#include "platform/text/fonts.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/minimap.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vk;
using namespace vk::render_fixture;

// A run-length image of w x h pixels in literal runs (the dearest to draw).
std::vector<uint8_t> solid_image(int32_t w, int32_t h, uint16_t colour) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w;) {
            const int32_t n = std::min(32, w - x);
            out.push_back(static_cast<uint8_t>(RUN_LITERAL | (n - 1)));
            for (int32_t k = 0; k < n; ++k) {
                const uint16_t v = static_cast<uint16_t>(colour + ((x + k + y) & 3));
                out.push_back(static_cast<uint8_t>(v));
                out.push_back(static_cast<uint8_t>(v >> 8));
            }
            x += n;
        }
        out.push_back(RUN_END_OF_LINE);
    }
    return out;
}

// A collection of `frames` images of one size.
bool load_panel_collection(int32_t collection, int32_t frames, int32_t w, int32_t h, uint32_t type) {
    std::vector<uint8_t> data;
    std::vector<uint32_t> offsets, sizes;
    std::vector<Gm1ImageHeader> headers;
    for (int32_t f = 0; f < frames; ++f) {
        const std::vector<uint8_t> image = solid_image(w, h, rgb555(90 + f, 80, 60));
        offsets.push_back(static_cast<uint32_t>(data.size()));
        sizes.push_back(static_cast<uint32_t>(image.size()));
        data.insert(data.end(), image.begin(), image.end());
        Gm1ImageHeader hd{};
        hd.width = static_cast<int16_t>(w);
        hd.height = static_cast<int16_t>(h);
        headers.push_back(hd);
    }
    Gm1Header hd{};
    hd.image_count = static_cast<uint32_t>(frames);
    hd.data_type = type;
    hd.data_size = static_cast<uint32_t>(data.size());
    const std::vector<uint8_t> bytes = pack_gm1(hd, offsets, sizes, headers, data);
    return g_sprite_store.load_gm1_bytes(collection, bytes.data(), bytes.size(), "panel art");
}

bool prepare() {
    static bool ready = false;
    if (ready) return true;
    if (!load_terrain_art() || !object_fixture::add_object_art() || !object_fixture::add_plant_art()) return false;
    // The panel: the panel faces, the build menu's backdrop, the icons, the
    // lord's faces and the digits, at their sizes.
    if (!load_panel_collection(BUILD_BACKDROP_COLLECTION, 8, 496, 104, GM1_RLE16) ||
        !load_panel_collection(PANEL_ICON_COLLECTION, 200, 24, 24, GM1_RLE16) ||
        !load_panel_collection(PANEL_COLLECTION, 5, 800, 144, GM1_RLE16) ||
        !load_panel_collection(LORD_FACE_COLLECTION, 44, 96, 100, GM1_RLE16) ||
        !load_panel_collection(DIGIT_COLLECTION, 44, 12, 16, GM1_GLYPH))
        return false;
    build_fixture_world();
    object_fixture::put_trees_and_rocks(200, 196);
    run_all_passes();
    object_fixture::put_building_people_and_missiles(200, 196);
    ready = true;
    return true;
}

void BM_GameViewFrame1024(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("the art does not load");
        return;
    }
    ViewSurface surface;
    test::BorrowedBackSurface back;
    back.lend(1024, 768, 0);
    aim_camera(2, 1024, 768, 0, 200, 196);
    g_display.game_origin_x = 112;
    g_display.game_origin_y = 84;
    g_sprite_store.reset_screen_clip();

    ScreenState& s = g_screen_state;
    const ScreenState held_screen = s;
    const GameFacts held_facts = g_game_facts;
    s.screen = SCREEN_GAME;
    publish_game_facts();
    s.sub_screen = BUILD_PAGE_CASTLE;
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    g_ui_root.active_list = &g_game_view_list;
    set_layout_origin(SCREEN_GAME);
    LordRecord& lord = g_lord_records[1];
    lord.goods[GOOD_GOLD] = 1234;
    lord.population = 37;
    lord.housing = 48;
    lord.popularity = 7500;
    g_world_map.pointer_mode = 51;  // a woodcutter's hut on the pointer
    g_cursor_set = CursorSet{};
    g_cursor_set.mouse_x = 512;
    g_cursor_set.mouse_y = 300;
    minimap_rebuild_terrain_band(0, 100);
    minimap_rebuild_feature_band(0, 100);

    Display& d = g_display;
    auto frame = [&] {
        widget_list_run(g_game_view_list, WIDGET_PASS_INPUT);
        world_draw();
        world_pick_tile(g_cursor_set.mouse_x, g_cursor_set.mouse_y);
        d.present_request = 2;
        g_game_view.edges_dirty = 1;
        game_view_redraw();
        game_view_frame();
        widget_list_run(g_game_view_list, WIDGET_PASS_DRAW);
        widget_list_run(g_game_view_list, WIDGET_PASS_TOP);
        copy_rect_set_to_view_buffer();
        benchmark::DoNotOptimize(surface.pixels.data());
        benchmark::DoNotOptimize(back.pixels.data());
    };
    // The first frame, untimed: the screen's first draw of what it then
    // only redraws (the panel, the minimap, the caches of the drawing).
    frame();
    for (auto _ : state) frame();
    // The panel face was drawn: a pixel below the build menu is not blank.
    state.counters["panel_drawn"] = back.pixels[static_cast<size_t>(168 + 590) * 1024 + 112 + 30] != 0 ? 1 : 0;
    g_world_map.pointer_mode = 0;
    g_ui_root = UiRoot{};
    g_game_view = GameViewState{};
    lord = LordRecord{};
    s = held_screen;
    g_game_facts = held_facts;
    back.give_back();
}
BENCHMARK(BM_GameViewFrame1024)->Unit(benchmark::kMicrosecond);

}  // namespace
