// Test support for the sprite store: a display in a chosen pixel format, a
// small local store, run-length stream builders and a gm1 file builder.
#pragma once

#include "platform/display/display.h"
#include "platform/sprites/gm1_format.h"
#include "platform/sprites/sprite_button_mask.h"
#include "platform/sprites/sprite_store.h"
#include "support/scripted_host.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace vk::test {

// A run-length stream, built token by token.
struct Rle {
    std::vector<uint8_t> bytes;
    bool wide = true;  // 16-bit pixels; false: palette indexes

    static Rle palettised() {
        Rle r;
        r.wide = false;
        return r;
    }
    Rle& lit(std::initializer_list<uint16_t> pixels) {
        bytes.push_back(static_cast<uint8_t>(pixels.size() - 1));
        for (uint16_t p : pixels) put(p);
        return *this;
    }
    Rle& skip(int n) {
        bytes.push_back(static_cast<uint8_t>(0x20 | (n - 1)));
        return *this;
    }
    Rle& rep(int n, uint16_t p) {
        bytes.push_back(static_cast<uint8_t>(0x40 | (n - 1)));
        put(p);
        return *this;
    }
    Rle& eol(uint8_t token = 0x80) {
        bytes.push_back(token);
        return *this;
    }
    // A whole w x h image whose pixel (c, r) is f(c, r), as literal runs.
    template <class F>
    static Rle image(int w, int h, F f) {
        Rle out;
        for (int r = 0; r < h; ++r) {
            int c = 0;
            while (c < w) {
                const int n = std::min(32, w - c);
                out.bytes.push_back(static_cast<uint8_t>(n - 1));
                for (int i = 0; i < n; ++i) out.put(f(c + i, r));
                c += n;
            }
            out.eol();
        }
        return out;
    }
    const uint8_t* data() const { return bytes.data(); }
    size_t size() const { return bytes.size(); }

private:
    void put(uint16_t p) {
        bytes.push_back(static_cast<uint8_t>(p));
        if (wide) bytes.push_back(static_cast<uint8_t>(p >> 8));
    }
};

// One image of a gm1 file under construction.
struct Gm1Image {
    Gm1ImageHeader header{};
    std::vector<uint8_t> data;  // empty for shared images
};

// A gm1 file: header fields, palettes and images, laid out as the game
// reads them (images back to back from data offset 0).
struct Gm1File {
    uint32_t data_type = GM1_RLE16;
    int32_t anchor_x = 0, anchor_y = 0;
    std::vector<Gm1Image> images;
    uint16_t palettes[GM1_PALETTE_COUNT][256] = {};

    Gm1File& add(int16_t w, int16_t h, const std::vector<uint8_t>& data) {
        Gm1Image im;
        im.header.width = w;
        im.header.height = h;
        im.data = data;
        images.push_back(im);
        return *this;
    }
    // Frames 1 to count, each a 4 x 4 square of one colour, colour(frame):
    // a frame drawn shows which frame it was.
    template <typename Colour>
    Gm1File& add_squares(int32_t count, Colour colour) {
        for (int32_t f = 1; f <= count; ++f) {
            const uint16_t c = colour(f);
            add(4, 4, Rle::image(4, 4, [c](int, int) { return c; }).bytes);
        }
        return *this;
    }
    // An image sharing the previous image's data, its size from image
    // (its index + relative).
    Gm1File& add_shared(int16_t w, int16_t h, int16_t relative) {
        Gm1Image im;
        im.header.width = w;
        im.header.height = h;
        im.header.relative_index = relative;
        im.header.flags = GM1_SHARED_DATA;
        images.push_back(im);
        return *this;
    }

    std::vector<uint8_t> bytes() const {
        const size_t n = images.size();
        std::vector<uint32_t> offsets(n), sizes(n);
        std::vector<uint8_t> data;
        for (size_t i = 0; i < n; ++i) {
            if (images[i].header.flags & GM1_SHARED_DATA) {
                offsets[i] = offsets[i - 1];
                continue;
            }
            offsets[i] = static_cast<uint32_t>(data.size());
            sizes[i] = static_cast<uint32_t>(images[i].data.size());
            data.insert(data.end(), images[i].data.begin(), images[i].data.end());
        }
        for (size_t i = 0; i < n; ++i)
            if (images[i].header.flags & GM1_SHARED_DATA) sizes[i] = sizes[i + images[i].header.relative_index];
        Gm1Header h{};
        h.image_count = static_cast<uint32_t>(n);
        h.data_type = data_type;
        h.anchor_x = anchor_x;
        h.anchor_y = anchor_y;
        h.data_size = static_cast<uint32_t>(data.size());
        std::memcpy(h.palettes, palettes, sizeof palettes);
        std::vector<uint8_t> out(GM1_HEADER_BYTES + 24 * n + data.size());
        uint8_t* p = out.data();
        std::memcpy(p, &h, GM1_HEADER_BYTES);
        p += GM1_HEADER_BYTES;
        if (n > 0) {
            std::memcpy(p, offsets.data(), 4 * n);
            std::memcpy(p + 4 * n, sizes.data(), 4 * n);
        }
        p += 8 * n;
        for (const Gm1Image& im : images) {
            std::memcpy(p, &im.header, GM1_IMAGE_HEADER_BYTES);
            p += GM1_IMAGE_HEADER_BYTES;
        }
        if (!data.empty()) std::memcpy(p, data.data(), data.size());
        return out;
    }
};

// A display on a scripted host in the chosen pixel format, and a small
// store of the test's own. Both surfaces start filled with BACKGROUND.
class SpriteFixture {
public:
    static constexpr uint16_t BACKGROUND = 0x0421;

    explicit SpriteFixture(uint32_t format) {
        host_.pixel_format = format;
        set_host(&host_);
        g_display.shutdown_display();
        g_display = Display{};
        g_display.create_display("Valdremark");
        g_display.app_active = 1;
        // The loading bar sits on the 800x600 layout, placed as the program
        // places it at start from the new display (not where an earlier
        // test left the panel).
        held_panel_x_ = g_display.layout_x;
        held_panel_y_ = g_display.layout_y;
        g_display.layout_x = g_display.game_origin_x;
        g_display.layout_y = g_display.game_origin_y;
        // The lords' palettes as a new game has them (a loaded game's
        // order is part of its saved state), no palette chosen.
        std::copy(std::begin(LORD_PALETTE_DEFAULT), std::end(LORD_PALETTE_DEFAULT), LORD_PALETTE);
        palette_collection = palette_lord = 0;
        store = std::make_unique<SpriteStore>(size_t{1} << 22, PICTURE_AREA_BYTES);
        store->reset_screen_clip();
        store->reset_view_clip();
        clear(BACKGROUND);
    }
    ~SpriteFixture() {
        g_display.layout_x = held_panel_x_;
        g_display.layout_y = held_panel_y_;
        g_display.shutdown_display();
        set_host(nullptr);
    }
    // The game's own store emptied, 1 MB of images, its clips the whole
    // screen and view: for tests that draw through the game's callers.
    static SpriteStore& empty_game_store() {
        SpriteStore& s = g_sprite_store;
        s.init_sprite_store(1u << 20, PICTURE_AREA_BYTES);
        s.reset_screen_clip();
        s.reset_view_clip();
        return s;
    }
    SpriteFixture(const SpriteFixture&) = delete;
    SpriteFixture& operator=(const SpriteFixture&) = delete;

    void clear(uint16_t v) {
        std::fill_n(g_display.back_pixels, g_display.width * g_display.height, v);
        std::fill_n(g_display.view_pixels, VIEW_PITCH * VIEW_HEIGHT, v);
    }
    static uint16_t& back(int x, int y) { return g_display.back_pixels[y * g_display.width + x]; }
    static uint16_t& view(int x, int y) { return g_display.view_pixels[y * VIEW_PITCH + x]; }
    // Pixels of a surface that differ from BACKGROUND.
    static int changed_back() {
        return static_cast<int>(std::count_if(g_display.back_pixels,
                                              g_display.back_pixels + g_display.width * g_display.height,
                                              [](uint16_t v) { return v != BACKGROUND; }));
    }
    static int changed_view() {
        return static_cast<int>(std::count_if(g_display.view_pixels, g_display.view_pixels + VIEW_PITCH * VIEW_HEIGHT,
                                              [](uint16_t v) { return v != BACKGROUND; }));
    }

    ScriptedHost host_;
    std::unique_ptr<SpriteStore> store;

private:
    int32_t held_panel_x_ = 0, held_panel_y_ = 0;
};

// Tests run in both pixel formats.
class BothFormats : public ::testing::TestWithParam<uint32_t> {
protected:
    bool f565() const { return GetParam() == PIXEL_FORMAT_565; }
};

inline std::string format_name(const ::testing::TestParamInfo<uint32_t>& info) {
    return info.param == PIXEL_FORMAT_565 ? "565" : "555";
}

}  // namespace vk::test
