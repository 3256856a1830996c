// libFuzzer harness of the gm1 reader: a collection that loads must draw
// through every draw of the store without leaving its targets or its data,
// and every image, whatever its type, through every run-length blit (which
// read no byte past the data they are given, whatever the bytes).
// Seeds: the data kit's smaller collections without their palettes.
#include "fuzz_surfaces.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace vk;

// The input is a gm1 file without its ten palettes (which no check reads):
// its first 88 bytes are the header, the rest follows the palettes. This
// keeps inputs small enough for the fuzzer to reach the tables and data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t input_size) {
    constexpr size_t HEAD = offsetof(Gm1Header, palettes);
    if (input_size < HEAD) return 0;
    static std::vector<uint8_t> file;
    file.assign(input, input + HEAD);
    file.resize(GM1_HEADER_BYTES, 0x11);
    file.insert(file.end(), input + HEAD, input + input_size);
    const uint8_t* data = file.data();
    const size_t size = file.size();
    static SpriteStore* store = [] {
        fuzz::set_up_surfaces();
        auto* s = new SpriteStore(size_t{8} << 20, size_t{1} << 20);
        s->set_pool_clip(-10, -10, 5000, 5000);
        return s;
    }();
    SpriteStore& s = *store;
    g_display.pixel_format = (size & 1) ? PIXEL_FORMAT_565 : PIXEL_FORMAT_555;
    g_display.set_ui_colours();
    s.pool_used = 0;
    s.next_image = 1;
    s.next_collection = 1;
    s.reset_screen_clip();
    s.reset_view_clip();
    if (!s.load_gm1_bytes(1, data, size, "fuzz input")) return 0;
    palette_collection = 1;
    const int32_t frames = s.frame_count(1);
    for (int32_t f = 1; f <= frames && f <= 64; ++f) {
        const int32_t g = s.image_index(1, f);
        const Gm1ImageHeader& h = *s.image_info(g);
        for (const auto& p : fuzz::places()) {
            s.draw_image(1, f, p[0], p[1]);
            s.draw_image_level(1, f, p[0], p[1], 7);
            s.draw_image_clipped(1, f, p[0], p[1]);
            s.draw_image_masked(1, f, p[0], p[1], 1, frames + 1 - f, 3);
            TileDrawRequest r;
            r.image = g;
            r.strip_image = g;
            r.x = p[0];
            r.row = p[1];
            r.elevation = static_cast<int32_t>(size % 300);
            r.strip_rows = 40;
            s.draw_tile_top(r);
            s.draw_tile_top_tinted(20, r);
            s.draw_tile_strip(r);
            r.strip_rows = 40;
            s.draw_tile_strip_alt(r);
            for (bool palettised : {false, true})
                fuzz::draw_everywhere(s, p[0], p[1], h.width, h.height, s.image_data(g), s.image_bytes(g), palettised);
        }
    }
    palette_collection = 0;
    return 0;
}
