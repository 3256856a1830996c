// The renderer's test world, shared by the tests, the benchmark and the
// map-rendering tool: a full-size map with a hill, a cliff plateau, a lake, a
// battlement wall and a textured patch; plain terrain sprite collections
// built in memory (a colour per collection, brighter or darker by frame);
// and a small PNG writer and reader (8-bit RGB, no filters).
#pragma once

#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/sprites/sprite_store.h"
#include "world/map_passes.h"
#include "world/screen_order.h"
#include "world/tile_appearance.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vk::render_fixture {

// ---------------------------------------------------------------------------
// Terrain art.

inline uint16_t rgb555(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint16_t>(std::clamp(v, 0, 255) >> 3); };
    return static_cast<uint16_t>((c(r) << 10) | (c(g) << 5) | c(b));
}

// A gm1 file's bytes: the header, the offset and size tables, the image
// headers, then the image data.
inline std::vector<uint8_t> pack_gm1(const Gm1Header& hd, const std::vector<uint32_t>& offsets,
                                     const std::vector<uint32_t>& sizes, const std::vector<Gm1ImageHeader>& headers,
                                     const std::vector<uint8_t>& data) {
    const size_t n = headers.size();
    std::vector<uint8_t> out(GM1_HEADER_BYTES + 24 * n + data.size());
    uint8_t* o = out.data();
    std::memcpy(o, &hd, GM1_HEADER_BYTES);
    o += GM1_HEADER_BYTES;
    if (n > 0) {
        std::memcpy(o, offsets.data(), 4 * n);
        std::memcpy(o + 4 * n, sizes.data(), 4 * n);
        std::memcpy(o + 8 * n, headers.data(), GM1_IMAGE_HEADER_BYTES * n);
    }
    if (!data.empty()) std::memcpy(o + 24 * n, data.data(), data.size());
    return out;
}

struct ArtPlan {
    int32_t collection;
    int32_t frames;
    bool strip;
    int r, g, b;
    int32_t records = 40;  // chevron records of a strip frame
    bool box = false;      // run-length boxes (cursors and markers) instead of tiles
    bool rocks = false;    // rock outcrop frames (from 65) carry an upright boulder
};

// The run-length box of a box collection's frame: 16 x 12 pixels.
constexpr int32_t FIXTURE_BOX_W = 16, FIXTURE_BOX_H = 12;

// Frame counts cover every frame the passes and the renderer name.
inline constexpr ArtPlan TERRAIN_ART[] = {
    {2, 520, false, 90, 150, 60},                     // tile_land8: grass
    {3, 520, true, 150, 110, 70},                     // tile_chevrons: earth faces
    {5, 1100, false, 40, 90, 190},                    // tile_sea8: river, ford, moat
    {9, 64, true, 120, 110, 100, 200},                // tile_cliffs: rock faces
    {10, 80, true, 170, 170, 160, 60},                // tile_walls: wall bodies
    {12, 400, false, 150, 150, 140},                  // tile_land3: stone, walls, high ground
    {14, 64, false, 200, 180, 60},                    // tile_farmland
    {55, 1700, false, 110, 170, 70},                  // tile_land_macros: textured ground
    {56, 544, false, 110, 100, 90, 40, false, true},  // tile_rocks8: rough land, rocks
    {60, 520, false, 140, 140, 90},                   // tile_land_and_stones
    {107, 90, false, 250, 230, 40, 40, true},         // cursors
    {140, 16, false, 40, 30, 20},                     // pitch_ditches
    {149, 32, false, 120, 80, 60},                    // tile_ruins
    {157, 64, false, 240, 60, 200},                   // tile_flatties: schematic colours
    {166, 1600, false, 30, 70, 170},                  // tile_sea_new_01: water and shores
};

// The rock type 1..16, its size and turn of frame f (from 1) of the rock
// collection; type 0 for the rough-land frames.
inline int32_t rock_frame_type(int32_t f, int32_t& size, int32_t& turn) {
    for (int32_t k = 0; k < 16; ++k) {
        const int32_t n = k / 4 + 1, base = rock_base_frame(k);
        if (f >= base && f < base + 4 * n * n) return size = n, turn = (f - base) / (n * n), k + 1;
    }
    return size = turn = 0;
}

// The colour of frame f (from 0) of a plan.
inline uint16_t frame_colour(const ArtPlan& p, size_t f) {
    const int lift = static_cast<int>((f / 4) % 8) * 12 - 40 + static_cast<int>(f % 4) * 4;
    return rgb555(p.r + lift, p.g + lift, p.b + lift);
}

inline std::vector<uint8_t> gm1_bytes(const ArtPlan& p) {
    const size_t n = static_cast<size_t>(p.frames);
    std::vector<uint8_t> data;
    std::vector<uint32_t> offsets, sizes;
    std::vector<Gm1ImageHeader> headers;
    static constexpr int ROW_LEN[16] = {2, 6, 10, 14, 18, 22, 26, 30, 30, 26, 22, 18, 14, 10, 6, 2};
    for (size_t f = 0; f < n; ++f) {
        // Brightness by frame: the slope classes and variants show.
        const uint16_t colour = frame_colour(p, f);
        const uint16_t edge = static_cast<uint16_t>((colour >> 1) & 0x3DEF);
        Gm1ImageHeader h{};
        offsets.push_back(static_cast<uint32_t>(data.size()));
        auto put = [&](uint16_t v) {
            data.push_back(static_cast<uint8_t>(v));
            data.push_back(static_cast<uint8_t>(v >> 8));
        };
        if (p.box) {
            for (int r = 0; r < FIXTURE_BOX_H; ++r) {
                data.push_back(static_cast<uint8_t>(0x40 | (FIXTURE_BOX_W - 1)));
                put(colour);
                data.push_back(0x80);
            }
            h.width = FIXTURE_BOX_W;
            h.height = FIXTURE_BOX_H;
        } else if (p.strip) {
            for (int32_t r = 0; r < p.records; ++r)
                for (int k = 0; k < 30; ++k) put((k < 2 || k > 27) ? edge : ((r / 8) % 2 ? edge : colour));
            h.width = 30;
            h.height = static_cast<int16_t>(p.records + 7);
        } else {
            int32_t size = 0, turn = 0;
            const int32_t type = p.rocks ? rock_frame_type(static_cast<int32_t>(f) + 1, size, turn) : 0;
            // A rock's cell: warm grey by type, lighter by turn, under a
            // boulder whose height grows with the rock's size.
            const uint16_t top = type == 0 ? colour : rgb555(120 + type * 5 + turn * 8, 110 + type * 3 + turn * 8, 100);
            const uint16_t rim = static_cast<uint16_t>((top >> 1) & 0x3DEF);
            for (int r = 0; r < 16; ++r)
                for (int k = 0; k < ROW_LEN[r]; ++k) put((k == 0 || k == ROW_LEN[r] - 1) ? (type ? rim : edge) : top);
            h.width = 30;
            h.height = 16;
            if (type != 0) {
                const int32_t rows = 10 + 4 * size;
                const uint16_t light = rgb555(200, 195, 185);
                for (int32_t r = 0; r < rows; ++r) {
                    const int32_t half = std::min(14, 3 + r * 2);
                    if (15 - half > 0) data.push_back(static_cast<uint8_t>(RUN_SKIP | (15 - half - 1)));
                    data.push_back(static_cast<uint8_t>(RUN_LITERAL | (2 * half - 1)));
                    for (int32_t k = 0; k < 2 * half; ++k)
                        put(k == 0 || k == 2 * half - 1 || r == rows - 1 ? rim : (r < 3 ? light : top));
                    if (15 - half > 0) data.push_back(static_cast<uint8_t>(RUN_SKIP | (15 - half - 1)));
                    data.push_back(RUN_END_OF_LINE);
                }
                h.has_upright = 1;
                h.upright_x = 0;
                h.upright_width = 30;
                h.part_height = static_cast<int16_t>(rows - 7);
            }
        }
        sizes.push_back(static_cast<uint32_t>(data.size()) - offsets.back());
        headers.push_back(h);
    }
    Gm1Header hd{};
    hd.image_count = static_cast<uint32_t>(n);
    hd.data_type = p.box ? GM1_RLE16 : (p.strip ? GM1_RAW16 : GM1_TILE);
    hd.data_size = static_cast<uint32_t>(data.size());
    return pack_gm1(hd, offsets, sizes, headers, data);
}

// Full heights shown and no schematic view, whatever height view an
// earlier world was left in (a new map keeps the height view).
inline void show_full_heights() {
    WorldMap& m = g_world_map;
    m.set_full_height_lock(0);
    m.height_view_mode = 0;
    m.height_view_request = 2;
    m.step_height_view();
}

// The display state the test art and the goldens assume, whatever tests
// before left behind: 5-5-5 pixels (the art is converted as it loads, the
// goldens read 5-5-5), the default clip rows, no half-scale drawing, full
// heights.
inline void use_test_display() {
    show_full_heights();
    g_display.pixel_format = PIXEL_FORMAT_555;
    g_sprite_store.half_scale = 0;
    g_sprite_store.set_view_clip(0, VIEW_VISIBLE_HEIGHT);
}

// A fresh sprite store holding only the terrain art (in collection order,
// so the global images are the same on every run).
inline bool load_terrain_art() {
    use_test_display();
    SpriteStore& s = g_sprite_store;
    s.init_sprite_store(16u << 20, PICTURE_AREA_BYTES);
    if (s.status != 0) return false;
    for (const ArtPlan& p : TERRAIN_ART) {
        const std::vector<uint8_t> bytes = gm1_bytes(p);
        if (!s.load_gm1_bytes(p.collection, bytes.data(), bytes.size(), "terrain art")) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The fixture world.

inline void set_tile(int32_t x, int32_t y, int32_t h, uint32_t flags = 0, uint8_t kind = 0) {
    WorldMap& m = g_world_map;
    const int32_t t = tile_at(x, y);
    if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) return;
    m.height[t] = static_cast<uint8_t>(h);
    m.base_height[t] = static_cast<uint8_t>(h);
    m.tile_flags[t] |= flags;
    if (kind != 0) m.texture_kind[t] = kind;
}

// Runs the four map passes over the whole map, as the map upkeep does after
// a relight.
inline void run_all_passes() {
    WorldMap& m = g_world_map;
    m.request_relight();
    m.blend_request = 1;
    run_map_passes(m);
    g_tile_searcher.set_changed_rows(CHANGED_ROWS_NONE);
}

// The full-size world with its features around the centre (200, 200).
inline void build_fixture_world(int32_t size = 400) {
    g_random_table.seed = 1;
    g_random_table.fill_random_table();
    WorldMap& m = g_world_map;
    show_full_heights();
    m.reset_world_for_new_map();
    m.set_playable_size(size);
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        m.height[t] = 8;
        m.base_height[t] = 8;
        m.texture_kind[t] = 0;
    }
    // A round hill.
    for (int32_t dy = -10; dy <= 10; ++dy)
        for (int32_t dx = -10; dx <= 10; ++dx) {
            const int32_t d2 = dx * dx + dy * dy;
            if (d2 <= 100) set_tile(190 + dx, 188 + dy, 8 + (100 - d2) * 7 / 10);
        }
    // A cliff plateau.
    for (int32_t y = 186; y <= 194; ++y)
        for (int32_t x = 208; x <= 216; ++x) set_tile(x, y, 150);
    // A lake.
    for (int32_t y = 204; y <= 212; ++y)
        for (int32_t x = 186; x <= 195; ++x) set_tile(x, y, 0, TILE_WATER);
    // A battlement wall with a light wall beside it.
    for (int32_t x = 202; x <= 212; ++x) set_tile(x, 202, 40, TILE_WALL | TILE_WALL_PIECE);
    for (int32_t x = 202; x <= 206; ++x) {
        WorldMap& mm = g_world_map;
        mm.base_height[tile_at(x, 202)] = 8;
    }
    // A textured patch of one kind.
    for (int32_t y = 196; y <= 201; ++y)
        for (int32_t x = 194; x <= 200; ++x) set_tile(x, y, 8, 0, 0x10);
    g_tile_searcher.refresh_all_tiles();
    run_all_passes();
}

// ---------------------------------------------------------------------------
// The view surface and a frame.

struct ViewSurface {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(static_cast<size_t>(VIEW_PITCH) * VIEW_HEIGHT, 0);
    uint16_t* held = nullptr;
    ViewSurface() {
        held = g_display.view_pixels;
        g_display.view_pixels = pixels.data();
    }
    ~ViewSurface() { g_display.view_pixels = held; }
    ViewSurface(const ViewSurface&) = delete;
    ViewSurface& operator=(const ViewSurface&) = delete;
};

// Sets up the camera for a screen mode and zoom, centred on (x, y).
inline void aim_camera(int32_t screen_mode, int32_t width, int32_t height, int32_t zoom, int32_t x, int32_t y) {
    g_display.screen_mode = screen_mode;
    g_display.width = width;
    g_display.height = height;
    g_world_view.zoom = zoom;
    world_view_set_viewport(width, height - 128);
    world_view_centre_on_xy(x, y);
}

// The screen part of the view surface as 8-bit RGB, every `step`-th pixel.
inline std::vector<uint8_t> screen_rgb(const uint16_t* view, int32_t width, int32_t height, int32_t step,
                                       int32_t& out_w, int32_t& out_h) {
    out_w = width / step;
    out_h = height / step;
    std::vector<uint8_t> rgb(static_cast<size_t>(out_w) * out_h * 3);
    size_t i = 0;
    for (int32_t y = 0; y < out_h; ++y)
        for (int32_t x = 0; x < out_w; ++x) {
            const int32_t vx = std::min(g_display.view_origin_x + x * step, VIEW_WIDTH - 1);
            const int32_t vy = std::min(g_display.view_origin_y + y * step, VIEW_HEIGHT - 1);
            const uint16_t p = view[static_cast<size_t>(vy) * VIEW_PITCH + vx];
            rgb[i++] = static_cast<uint8_t>(((p >> 10) & 31) << 3);
            rgb[i++] = static_cast<uint8_t>(((p >> 5) & 31) << 3);
            rgb[i++] = static_cast<uint8_t>((p & 31) << 3);
        }
    return rgb;
}

inline bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

inline bool read_bytes(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    bytes.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

}  // namespace vk::render_fixture
