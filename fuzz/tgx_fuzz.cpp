// libFuzzer harness of the picture reader: the input is loaded as a 16-bit
// picture from "gfx\" and as a palettised one from "gfx8\"; a picture that
// loads must draw through every blit without leaving its targets or data.
// Seeds: the data kit's .tgx pictures.
#include "fuzz_support.h"
#include "fuzz_surfaces.h"

#include <cstdint>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SpriteStore* store = [] {
        fuzz::set_up_surfaces();
        fuzz::enter_scratch_data_folder({"gfx", "gfx8"});
        auto* s = new SpriteStore(size_t{1} << 16, size_t{1} << 20);
        s->reset_screen_clip();
        s->set_pool_clip(-10, -10, 5000, 5000);
        return s;
    }();
    SpriteStore& s = *store;
    g_display.pixel_format = (size & 1) ? PIXEL_FORMAT_565 : PIXEL_FORMAT_555;
    for (const char* path : {"gfx/f.tgx", "gfx8/f.tgx"}) fuzz::write_file(path, data, size);
    s.bottom_slot_count = 0;
    s.top_slot = PICTURE_SLOT_COUNT - 1;
    s.picture_slots[s.top_slot].used_from_top = 0;
    const int32_t wide = s.load_image_to_pool("f.tgx");
    const int32_t top = s.load_image_to_pool_top("f.tgx");
    const int32_t narrow = s.load_image8_to_pool("f.tgx");
    for (const auto& p : fuzz::places()) {
        for (int32_t target = 0; target < 2; ++target) {
            s.picture_target = target;
            for (int32_t slot : {wide, top}) {
                s.draw_pooled_image(slot, p[0], p[1]);
                s.draw_pooled_image_clipped(slot, p[0], p[1]);
                s.draw_pooled_image_tinted(slot, p[0], p[1], 10);
                s.draw_pooled_image_masked(slot, wide, p[0], p[1], 4);
            }
            s.draw_pooled_image_indexed(narrow, p[0], p[1], 1);
            s.draw_pooled_image_indexed_level(narrow, p[0], p[1], 2, 10);
            s.pooled_image_starts_with_skip(narrow);
        }
    }
    return 0;
}
