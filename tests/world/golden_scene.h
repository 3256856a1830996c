// The golden-picture scenes' shared part: the view set up on a scripted host,
// a window of the drawn view read back as RGB, and the comparison with the
// golden picture stored beside the test (compared exactly; VK_UPDATE_GOLDEN=1
// rewrites it, a mismatch leaves the drawn picture in VK_TEST_TMP).
#pragma once

#include "net/net_session.h"
#include "support/scripted_host.h"
#include "world/object_fixture.h"
#include "world/png_file.h"
#include "world/render_fixture.h"
#include "world/world_fixture.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <source_location>
#include <string>
#include <system_error>
#include <vector>

namespace vk::golden_scene {

// A source file's path as the compiler saw it may be relative to the build
// directory (the compiler cache rewrites it so). Such a path is looked up
// from the test binary's directory and each one above it (the build
// directory among them), then from the working directory, so the pictures
// are found wherever the tests run.
inline std::filesystem::path resolve_source_dir(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    if (dir.is_absolute()) return dir;
    std::error_code ec;
    fs::path base = fs::read_symlink("/proc/self/exe", ec).parent_path();
    for (; !ec && !base.empty(); base = base.parent_path()) {
        std::error_code missing;
        if (fs::is_directory(base / dir, missing)) return (base / dir).lexically_normal();
        if (base == base.parent_path()) break;
    }
    return dir;
}

// The golden pictures' directory `sub` beside the calling test's source.
inline std::filesystem::path golden_dir(const char* sub = "golden",
                                        std::source_location where = std::source_location::current()) {
    const std::filesystem::path dir = std::filesystem::path(where.file_name()).parent_path() / sub;
    return resolve_source_dir(dir).lexically_normal();
}

// Compares w x h RGB pixels with the golden picture `name` in `dir`.
inline void expect_golden(const std::filesystem::path& dir, const std::string& name, const std::vector<uint8_t>& rgb,
                          int32_t w, int32_t h) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(render_fixture::encode_png(rgb, w, h, png));
    if (std::getenv("VK_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(render_fixture::write_bytes((dir / name).string(), png));
        return;
    }
    std::vector<uint8_t> golden_file, golden;
    int32_t gw = 0, gh = 0;
    ASSERT_TRUE(render_fixture::read_bytes((dir / name).string(), golden_file)) << (dir / name).string();
    ASSERT_TRUE(render_fixture::decode_png(golden_file, golden, gw, gh)) << name;
    const bool same = gw == w && gh == h && golden == rgb;
    if (!same) {
        const char* tmp = std::getenv("VK_TEST_TMP");
        std::filesystem::path out = tmp != nullptr ? tmp : std::filesystem::temp_directory_path().string();
        std::filesystem::create_directories(out);
        render_fixture::write_bytes((out / ("actual_" + name)).string(), png);
    }
    EXPECT_TRUE(same) << name << " differs from its golden image";
}

// The part of the screen a scene's picture shows: the camera centred on tile
// (x, y) of an 800 x 600 screen, and the w x h window whose top left lies
// (dx, dy) from the view's origin.
struct Window {
    int32_t x, y;
    int32_t dx = 0, dy = 0;
    int32_t w = 800, h = 472;
};

// Draws the world and reads the window back as RGB (its size in w, h).
inline std::vector<uint8_t> draw_window(const render_fixture::ViewSurface& surface, const Window& win, int32_t& w,
                                        int32_t& h) {
    render_fixture::aim_camera(1, 800, 600, 0, win.x, win.y);
    world_draw();
    const int32_t held_x = g_display.view_origin_x, held_y = g_display.view_origin_y;
    g_display.view_origin_x += win.dx;
    g_display.view_origin_y += win.dy;
    std::vector<uint8_t> rgb = render_fixture::screen_rgb(surface.pixels.data(), win.w, win.h, 1, w, h);
    g_display.view_origin_x = held_x;
    g_display.view_origin_y = held_y;
    return rgb;
}

// Draws the window and compares it with the golden picture `name` in the
// directory `sub` beside the calling test's source.
inline void expect_scene(const render_fixture::ViewSurface& surface, const Window& win, const std::string& name,
                         const char* sub = "golden", std::source_location where = std::source_location::current()) {
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> rgb = draw_window(surface, win, w, h);
    expect_golden(golden_dir(sub, where), name, rgb, w, h);
}

// Loads the plans' block art into the sprite store.
template <size_t N>
bool load_art(const object_fixture::ArtPlan (&plans)[N]) {
    for (const object_fixture::ArtPlan& p : plans) {
        const std::vector<uint8_t> bytes = object_fixture::gm1_bytes(p);
        if (!g_sprite_store.load_gm1_bytes(collection_number(p.name), bytes.data(), bytes.size(), p.name)) return false;
    }
    return true;
}

// A scene's host and view: the clock at 5000 ms and a fresh view; end_view
// drops the host.
inline void start_view(test::ScriptedHost& host) {
    host.clock_ms = 5000;
    set_host(&host);
    g_world_view = WorldView{};
    world_view_init();
}
inline void end_view() { set_host(nullptr); }

// Drawing as in a game on one machine: no network, no resynchronisation,
// the display's colour key set.
inline void draw_offline() {
    g_net_session.networked = 0;
    g_net_session.sync_state = 0;
    g_display.ui_colours[COLOUR_KEY] = 0x7c1f;
}

// Scenes on the flat test world, seen from rotation 0 with every height
// shown; the suite leaves no objects, art or view behind.
class FlatScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        render_fixture::show_full_heights();
        test::flat_world();
        g_world_map.set_rotation(0);
    }
    static void TearDownTestSuite() {
        object_fixture::clear_objects();
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
    }
    test::ScriptedHost host_;
};

}  // namespace vk::golden_scene
