// libFuzzer harness of the campaign palette reader (.act files of gfx8\):
// the first input byte says which of the six files exist, the rest is the
// content of each that does (short, long or empty). The palettes that load
// then draw a palettised picture; colours a file does not give stay black.
// Seeds: the data kit's six .act files.
#include "fuzz_support.h"
#include "fuzz_surfaces.h"

#include "platform/gfx/pictures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SpriteStore* store = [] {
        fuzz::set_up_surfaces();
        fuzz::enter_scratch_data_folder({"gfx8"});
        // A 16 x 2 palettised picture using every colour index range.
        const uint8_t picture[] = {16,  0,   0,   0,   2,   0,   0,   0,   0x0F, 0,   17,   34,   51,   68,  85,
                                   102, 119, 136, 153, 170, 187, 204, 221, 238,  255, 0x80, 0x4F, 0x7F, 0x80};
        fuzz::write_file("gfx8/p.tgx", picture, sizeof picture);
        auto* s = new SpriteStore(size_t{1} << 16, size_t{1} << 16);
        s->reset_screen_clip();
        return s;
    }();
    SpriteStore& s = *store;
    const uint8_t present = size > 0 ? data[0] : 0;
    for (int32_t p = 0; p < CAMPAIGN_PALETTE_COUNT; ++p) {
        const std::string path = std::string("gfx8/") + CAMPAIGN_PALETTE_FILES[p];
        if (present & (1u << p)) fuzz::write_file(path.c_str(), data + 1, size > 0 ? size - 1 : 0);
        else std::remove(path.c_str());
    }
    g_display.pixel_format = (present & 0x80) ? PIXEL_FORMAT_565 : PIXEL_FORMAT_555;
    s.load_campaign_palettes();
    // Colours past the file's end are black.
    const size_t colours = size > 0 ? (size - 1) / 3 : 0;
    for (int32_t p = 0; p < CAMPAIGN_PALETTE_COUNT; ++p)
        for (size_t i = (present & (1u << p)) ? colours : 0; i < 256; ++i)
            if (s.campaign_palettes[p][i] != 0) std::abort();
    s.bottom_slot_count = 0;
    const int32_t slot = s.load_image8_to_pool("p.tgx");
    if (slot < 0) std::abort();
    for (int32_t p = -1; p <= CAMPAIGN_PALETTE_COUNT; ++p) {
        s.draw_pooled_image_indexed(slot, 5, 5, p);
        s.draw_pooled_image_indexed_level(slot, 5, 9, p, 12);
    }
    return 0;
}
