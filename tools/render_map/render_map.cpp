// vk-render-map: draws the view surface of a map to a PNG file.
//
//   vk-render-map OUT.png [--map FILE.map] [--data DIR] [--size 400|300|200|160|100]
//                 [--rotation 0|2|4|6] [--zoom 0|1] [--mode 1..4] [--centre X Y]
//                 [--full] [--schematic] [--objects] [--buildings]
//
// Without --map it draws the built-in fixture world (hill, cliff plateau,
// lake, wall, textured patch); --map loads a map or saved game through the
// saved-data container instead (its own size and rotation, unless
// --rotation is given). The terrain art is generated in memory, or with
// --data taken from the sprite collections of a data folder (DIR/gm/*.gm1,
// as the data kit writes them). The map passes run over the whole map,
// then one frame is drawn; --full writes the whole view surface instead of
// the screen part, --schematic draws the schematic view. --objects puts
// trees of several stages, rocks, a building, people and missiles around
// the centre tile (the rocks before the map passes, so that they stamp
// their cells), to show the objects in depth order; with generated art the
// plant, rock and object art is generated too. --buildings places
// buildings of lord 1 around the centre tile through the game's placement
// (a keep with its doors, campground and goods yard, a woodcutter's hut, a
// well, a destroyed hut), draws their ground pieces, and shows the preview
// of an accepted position (a ghost south of the centre) and of a refused
// one (free and blocked markers east of it); the ground there must be free
// and level (for the built-in world, --centre 240 230).
#include "../../tests/buildings/placement_scene.h"
#include "../../tests/world/object_fixture.h"
#include "../../tests/world/png_file.h"
#include "../../tests/world/render_fixture.h"

#include "net/state_list.h"
#include "platform/savedata/save_file_reader.h"
#include "world/world_chunks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vk;
using namespace vk::render_fixture;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: vk-render-map OUT.png [--map FILE.map] [--data DIR] [--size N] [--rotation R]\n"
                 "                     [--zoom Z] [--mode 1..4] [--centre X Y] [--full] [--schematic] [--objects]\n"
                 "                     [--buildings]\n");
    return 2;
}

// Every collection of the built-in list found in DIR/gm, in list order (so
// the global image numbers are the game's). False when none is found or
// one is refused.
bool load_data_folder_art(const std::string& dir) {
    SpriteStore& s = g_sprite_store;
    s.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
    if (s.status != 0) return false;
    int32_t loaded = 0;
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < GM1_LIST_ENTRIES; ++i) {
        const std::string name(GM1_LIST[i], strnlen(GM1_LIST[i], GM1_NAME_SIZE));
        if (name == "null") break;
        if (!read_bytes(dir + "/gm/" + name + ".gm1", bytes)) continue;
        if (!s.load_gm1_bytes(i + 1, bytes.data(), bytes.size(), name.c_str())) {
            std::fprintf(stderr, "vk-render-map: %s/gm/%s.gm1 is refused\n", dir.c_str(), name.c_str());
            return false;
        }
        ++loaded;
    }
    return loaded > 0;
}

// A map file through the game's saved-data container and its world load
// step: SAVE_OK, or the reader's result code when the file cannot be read
// or is refused.
int32_t load_map_file(const std::string& path) {
    std::vector<uint8_t> file;
    if (!read_bytes(path, file)) return SAVE_ERR_OPEN;
    install_world_load_step();
    return g_save_file_reader.load_saved_game_from(file.data(), file.size(), g_save_chunk_table);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string out = argv[1];
    int32_t size = 400, rotation = -1, zoom = 0, mode = 1, cx = 200, cy = 196;
    bool full = false, schematic = false, objects = false, buildings = false;
    std::string map_file, data_dir;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--size" && (v = next())) size = std::atoi(v);
        else if (a == "--rotation" && (v = next())) rotation = std::atoi(v);
        else if (a == "--zoom" && (v = next())) zoom = std::atoi(v) != 0 ? 1 : 0;
        else if (a == "--mode" && (v = next())) mode = std::atoi(v);
        else if (a == "--centre" && i + 2 < argc) cx = std::atoi(argv[++i]), cy = std::atoi(argv[++i]);
        else if (a == "--map" && (v = next())) map_file = v;
        else if (a == "--data" && (v = next())) data_dir = v;
        else if (a == "--full") full = true;
        else if (a == "--schematic") schematic = true;
        else if (a == "--objects") objects = true;
        else if (a == "--buildings") buildings = true;
        else return usage();
    }
    if (rotation != -1 && rotation != 0 && rotation != 2 && rotation != 4 && rotation != 6) return usage();
    if (mode < 1 || mode > 4) return usage();
    if (size != 400 && size != 300 && size != 200 && size != 160 && size != 100) return usage();

    bool art = data_dir.empty() ? load_terrain_art() : load_data_folder_art(data_dir);
    if (art && (objects || buildings) && data_dir.empty())
        art = object_fixture::add_object_art() && object_fixture::add_plant_art();
    if (art && buildings && data_dir.empty()) art = placement_scene::add_building_art();
    if (!art) {
        std::fprintf(stderr, "vk-render-map: no terrain art (%s)\n",
                     data_dir.empty() ? "it does not fit the sprite store" : data_dir.c_str());
        return 1;
    }
    if (map_file.empty()) {
        build_fixture_world(size);
    } else {
        if (const int32_t r = load_map_file(map_file); r != SAVE_OK) {
            std::fprintf(stderr, "vk-render-map: cannot load the map %s: %s (%d)\n", map_file.c_str(),
                         save_result_text(r), r);
            return 1;
        }
        run_all_passes();
    }
    if (rotation != -1 && rotation != g_world_map.rotation) {
        g_world_map.set_rotation(rotation);
        run_all_passes();
    }
    if (objects) {
        show_full_heights();
        object_fixture::put_trees_and_rocks(cx, cy);
        run_all_passes();
        object_fixture::put_building_people_and_missiles(cx, cy);
    }
    if (buildings) {
        show_full_heights();
        placement_scene::put_placed_buildings(cx, cy);
    }
    if (schematic) {
        g_world_map.schematic_view = 1;
        g_world_map.full_height_lock = 1;
    }
    static const int32_t WIDTHS[5] = {0, 800, 1024, 1280, 640}, HEIGHTS[5] = {0, 600, 768, 1024, 480};
    ViewSurface surface;
    aim_camera(mode, WIDTHS[mode], HEIGHTS[mode], zoom, cx, cy);
    world_draw();

    std::vector<uint8_t> rgb, png;
    int32_t w = 0, h = 0;
    if (full) {
        g_display.view_origin_x = g_display.view_origin_y = 0;
        rgb = screen_rgb(surface.pixels.data(), VIEW_WIDTH, VIEW_VISIBLE_HEIGHT, 1, w, h);
    } else {
        rgb = screen_rgb(surface.pixels.data(), WIDTHS[mode], HEIGHTS[mode] - 128, 1, w, h);
    }
    if (!encode_png(rgb, w, h, png) || !write_bytes(out, png)) {
        std::fprintf(stderr, "vk-render-map: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %dx%d, map size %d, rotation %d, zoom %d, %d strips, %d hidden tiles\n", out.c_str(), w, h,
                g_world_map.playable_size, g_world_map.rotation, zoom, g_world_view.strip_count,
                g_world_view.hidden_tile_count);
    return 0;
}
