// vk-render-map: draws the view surface of a map to a PNG file.
//
//   vk-render-map OUT.png [--size 400|300|200|160|100] [--rotation 0|2|4|6]
//                 [--zoom 0|1] [--mode 1..4] [--centre X Y] [--full]
//
// It draws the fixture world (hill, cliff plateau, lake, wall, textured
// patch) with plain generated terrain art through the map passes and the
// renderer. --full writes the whole view surface instead of the screen part.
#include "../../tests/world/render_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vk;
using namespace vk::render_fixture;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: vk-render-map OUT.png [--size N] [--rotation R] [--zoom Z] [--mode 1..4]\n"
                 "                     [--centre X Y] [--full]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string out = argv[1];
    int32_t size = 400, rotation = 0, zoom = 0, mode = 1, cx = 200, cy = 196;
    bool full = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--size" && (v = next())) size = std::atoi(v);
        else if (a == "--rotation" && (v = next())) rotation = std::atoi(v);
        else if (a == "--zoom" && (v = next())) zoom = std::atoi(v) != 0 ? 1 : 0;
        else if (a == "--mode" && (v = next())) mode = std::atoi(v);
        else if (a == "--centre" && i + 2 < argc) cx = std::atoi(argv[++i]), cy = std::atoi(argv[++i]);
        else if (a == "--full") full = true;
        else return usage();
    }
    if (rotation != 0 && rotation != 2 && rotation != 4 && rotation != 6) return usage();
    if (mode < 1 || mode > 4) return usage();

    if (size != 400 && size != 300 && size != 200 && size != 160 && size != 100) return usage();
    if (!load_terrain_art()) {
        std::fprintf(stderr, "vk-render-map: the terrain art does not fit the sprite store\n");
        return 1;
    }
    build_fixture_world(size);
    if (rotation != 0) {
        g_world_map.set_rotation(rotation);
        run_all_passes();
    }
    static const int32_t WIDTHS[5] = {0, 800, 1024, 1280, 640}, HEIGHTS[5] = {0, 600, 768, 1024, 480};
    ViewSurface surface;
    aim_camera(mode, WIDTHS[mode], HEIGHTS[mode], zoom, cx, cy);
    world_draw();

    std::vector<uint8_t> rgb, png;
    int32_t w = 0, h = 0;
    if (full) {
        g_world_view.view_origin_x = g_world_view.view_origin_y = 0;
        rgb = screen_rgb(surface.pixels.data(), VIEW_WIDTH, VIEW_VISIBLE_HEIGHT, 1, w, h);
    } else {
        rgb = screen_rgb(surface.pixels.data(), WIDTHS[mode], HEIGHTS[mode] - 128, 1, w, h);
    }
    if (!encode_png(rgb, w, h, png) || !write_bytes(out, png)) {
        std::fprintf(stderr, "vk-render-map: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %dx%d, rotation %d, zoom %d, %d strips, %d hidden tiles\n", out.c_str(), w, h, rotation, zoom,
                g_world_view.strip_count, g_world_view.hidden_tile_count);
    return 0;
}
