// Speed of the sprite blits: a 64 x 64 run-length sprite, a full 1280 x 1024
// view of terrain tile tops (full and half size), and translucent
// 1024 x 768 rectangles (a faded rectangle and a translucent image).
#include "platform/display/display.h"
#include "platform/sprites/gm1_format.h"
#include "platform/sprites/sprite_store.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace vk;

// Each benchmark builds its own Scene, which owns the pixel buffers and the store and lends the
// buffers to the global g_display. Two Scenes alive at once would fight over those pointers.
struct Scene {
    std::vector<uint16_t> back = std::vector<uint16_t>(MAX_SCREEN_WIDTH * MAX_SCREEN_HEIGHT, 0x1234);
    std::vector<uint16_t> view = std::vector<uint16_t>(static_cast<size_t>(VIEW_PITCH) * VIEW_HEIGHT, 0x1234);
    std::unique_ptr<SpriteStore> store = std::make_unique<SpriteStore>(size_t{1} << 22, PICTURE_AREA_BYTES);

    Scene() {
        Display& d = g_display;
        d.width = 1024;
        d.height = 768;
        // In bytes, not pixels: 1024 pixels of 2 bytes each.
        d.pitch = 2048;
        d.pixel_format = PIXEL_FORMAT_565;
        d.back_pixels = back.data();
        d.view_pixels = view.data();
        d.set_ui_colours();
        store->reset_screen_clip();
        store->reset_view_clip();
        store->picture_target = 0;
        load_tiles();
    }
    // Runs before the members are destroyed, so g_display drops its pointers while the vectors
    // still exist. The size, pitch and pixel format stay as set.
    ~Scene() {
        g_display.back_pixels = nullptr;
        g_display.view_pixels = nullptr;
    }

    // Sixteen tile tops in collection 1.
    void load_tiles() {
        const int n = 16;
        // Layout: the header, n 4-byte offsets, n 4-byte sizes, n 16-byte image headers (24 * n in
        // all), then 512 bytes of pixels per tile.
        std::vector<uint8_t> file(GM1_HEADER_BYTES + 24 * n + 512 * n, 0);
        Gm1Header h{};
        h.image_count = n;
        h.data_type = GM1_TILE;
        h.data_size = 512 * n;
        std::memcpy(file.data(), &h, GM1_HEADER_BYTES);
        for (int i = 0; i < n; ++i) {
            // Offsets count from the start of the pixel data, not of the file: tile 3 has 1536.
            const uint32_t offset = 512 * i, size = 512;
            std::memcpy(&file[GM1_HEADER_BYTES + 4 * i], &offset, 4);
            std::memcpy(&file[GM1_HEADER_BYTES + 4 * n + 4 * i], &size, 4);
            Gm1ImageHeader ih{};
            ih.width = 30;
            ih.height = 16;
            std::memcpy(&file[GM1_HEADER_BYTES + 8 * n + 16 * i], &ih, 16);
            // 256 two-byte pixels fill the 512 bytes exactly, fewer than the 480 pixels of a full
            // 30 x 16 box.
            for (int p = 0; p < 256; ++p) {
                const uint16_t v = static_cast<uint16_t>(i * 997 + p * 31);
                std::memcpy(&file[GM1_HEADER_BYTES + 24 * n + 512 * i + 2 * p], &v, 2);
            }
        }
        store->load_gm1_bytes(1, file.data(), file.size());
    }
};

// A sprite-like 64 x 64 stream: a transparent margin, literal edges and a
// repeated middle on every line.
std::vector<uint8_t> sprite_64() {
    std::vector<uint8_t> s;
    // Writes a pixel low byte first.
    auto px = [&](uint16_t v) {
        s.push_back(static_cast<uint8_t>(v));
        s.push_back(static_cast<uint8_t>(v >> 8));
    };
    for (int y = 0; y < 64; ++y) {
        const int margin = y < 32 ? 31 - y : y - 32;  // a diamond-ish shape
        const int body = 64 - 2 * margin;
        // The low five bits hold the length less one, so an empty margin cannot be written and is
        // left out. A margin of 15 gives 0x2E.
        if (margin > 0) s.push_back(static_cast<uint8_t>(0x20 | (margin - 1)));
        s.push_back(3);  // a literal of 4
        for (int i = 0; i < 4; ++i) px(static_cast<uint16_t>(0x4000 + y * 64 + i));
        for (int left = body - 8; left > 0; left -= 32) {
            const int n = left < 32 ? left : 32;
            s.push_back(static_cast<uint8_t>(0x40 | (n - 1)));
            px(static_cast<uint16_t>(0x2000 + y));
        }
        s.push_back(3);
        for (int i = 0; i < 4; ++i) px(static_cast<uint16_t>(0x6000 + y * 64 + i));
        if (margin > 0) s.push_back(static_cast<uint8_t>(0x20 | (margin - 1)));
        // Ends the line.
        s.push_back(0x80);
    }
    return s;
}

void BM_rle_sprite_64x64(benchmark::State& state) {
    Scene scene;
    const std::vector<uint8_t> sprite = sprite_64();
    scene.store->blit_rle16(100, 100, 64, 64, sprite.data(), sprite.size());  // the first run, untimed
    int i = 0;
    for (auto _ : state) {
        // The position changes on every pass and repeats after 256: x steps by 4 from 100 to 1120,
        // y by 8 from 100 to 604.
        scene.store->blit_rle16(100 + (i & 255) * 4, 100 + (i & 63) * 8, 64, 64, sprite.data(), sprite.size());
        ++i;
        // Makes the compiler treat the written pixels as read, so the blit cannot be optimised
        // away.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_rle_sprite_64x64);

// Every tile top of a 1280 x 1024 screen: columns 32 pixels apart, rows 8
// apart with every other row shifted by 16.
void tile_frame(Scene& scene, benchmark::State& state, bool half) {
    SpriteStore& s = *scene.store;
    // Full and half size share the same grid and tile count; this flag alone separates them. It
    // lives in the store, hence the reset after the loop.
    s.half_scale = half ? 1 : 0;
    TileDrawRequest r;
    int64_t tiles = 0;
    auto frame = [&] {
        // The last row starts at 1032 and the last column at 1280, or 1296 on shifted rows, so the
        // grid reaches past the right and bottom edges.
        for (int row = 0; row < 130; ++row) {
            r.row = 8 * row;
            for (int col = 0; col < 41; ++col) {
                r.x = 32 * col + (row & 1) * 16;
                // Image numbers start at 1: row 2, column 5 gives 19 & 15 = 3, so image 4.
                r.image = 1 + ((row * 7 + col) & 15);
                s.draw_tile_top(r);
            }
        }
        benchmark::ClobberMemory();
    };
    frame();  // the first frame, untimed
    for (auto _ : state) {
        frame();
        // 5,330 tiles a frame; the untimed frame is not counted, which keeps the rate true.
        tiles += 130 * 41;
    }
    s.half_scale = 0;
    state.SetItemsProcessed(tiles);
}

void BM_tile_tops_1280x1024(benchmark::State& state) {
    Scene scene;
    tile_frame(scene, state, false);
}
BENCHMARK(BM_tile_tops_1280x1024)->Unit(benchmark::kMicrosecond);

void BM_tile_tops_1280x1024_half(benchmark::State& state) {
    Scene scene;
    tile_frame(scene, state, true);
}
BENCHMARK(BM_tile_tops_1280x1024_half)->Unit(benchmark::kMicrosecond);

void BM_faded_rect_1024x768(benchmark::State& state) {
    Scene scene;
    // The third and fourth arguments are the far corner, not a size.
    scene.store->fade_rect(0, 0, 1023, 767, 20);  // the first run, untimed
    for (auto _ : state) {
        scene.store->fade_rect(0, 0, 1023, 767, 20);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 768 * 2);
}
BENCHMARK(BM_faded_rect_1024x768)->Unit(benchmark::kMicrosecond);

void BM_translucent_image_1024x768(benchmark::State& state) {
    Scene scene;
    // 768 lines of 32 literal runs of 32 pixels.
    std::vector<uint8_t> image;
    for (int y = 0; y < 768; ++y) {
        for (int run = 0; run < 32; ++run) {
            // A literal run also stores its length less one, so 31 announces 32 pixels.
            image.push_back(31);
            for (int i = 0; i < 32; ++i) {
                // Cut to 16 bits, the colours repeat every 64 lines.
                const uint16_t v = static_cast<uint16_t>(y * 1024 + run * 32 + i);
                image.push_back(static_cast<uint8_t>(v));
                image.push_back(static_cast<uint8_t>(v >> 8));
            }
        }
        image.push_back(0x80);
    }
    scene.store->draw_target = 0;
    scene.store->blit_rle16_translucent(0, 0, 1024, 768, image.data(), image.size(), 16);  // the first run, untimed
    for (auto _ : state) {
        scene.store->blit_rle16_translucent(0, 0, 1024, 768, image.data(), image.size(), 16);
        benchmark::ClobberMemory();
    }
    // Counts the screen pixels covered, 2 bytes each, not the 2,081 bytes that each encoded line
    // takes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 768 * 2);
}
BENCHMARK(BM_translucent_image_1024x768)->Unit(benchmark::kMicrosecond);

}  // namespace
