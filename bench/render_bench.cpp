// Speed of the world renderer: one frame of the full 400 fixture map at
// 1024 x 768, normal and zoomed out, with the bottom panel shown and hidden
// (the hidden panel's layout draws the most rows); and the whole-map relight
// of the map passes.
#include "../tests/world/render_fixture.h"

#include "ui/screens.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vk::render_fixture;

void prepare() {
    static bool ready = false;
    if (ready) return;
    load_terrain_art();
    build_fixture_world();
    ready = true;
}

void BM_WorldDraw1024(benchmark::State& state) {
    prepare();
    ViewSurface surface;
    aim_camera(2, 1024, 768, static_cast<int32_t>(state.range(0)), 200, 196);
    vk::world_draw();  // the first frame, untimed
    for (auto _ : state) {
        vk::world_draw();
        benchmark::DoNotOptimize(surface.pixels.data());
    }
}
BENCHMARK(BM_WorldDraw1024)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WorldDraw1024PanelHidden(benchmark::State& state) {
    prepare();
    ViewSurface surface;
    vk::ScreenState& screen = vk::g_screen_state;
    const vk::ScreenState held = screen;
    screen.screen = vk::SCREEN_GAME;
    vk::publish_game_facts();
    screen.sub_screen = 60;
    aim_camera(2, 1024, 768, 0, 200, 196);
    vk::world_view_set_zoom(static_cast<int32_t>(state.range(0)));
    vk::world_view_centre_on_xy(200, 196);
    vk::world_draw();  // the first frame, untimed
    for (auto _ : state) {
        vk::world_draw();
        benchmark::DoNotOptimize(surface.pixels.data());
    }
    state.counters["rows"] = vk::g_world_view.draw_rows;
    screen = held;
}
BENCHMARK(BM_WorldDraw1024PanelHidden)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MapPassesWholeMap(benchmark::State& state) {
    prepare();
    run_all_passes();  // the first run, untimed
    for (auto _ : state) run_all_passes();
}
BENCHMARK(BM_MapPassesWholeMap)->Unit(benchmark::kMillisecond);

}  // namespace
