// libFuzzer harness of the text table reader: the input is a whole vk.tex
// file image. Every string of every group is then looked up, measured and
// drawn word-wrapped (with a small font of the harness's own), which must
// neither read past the table nor write past the surfaces.
// Seeds: the data kit's vk.tex, whole and cut short.
#include "fuzz_surfaces.h"

#include "platform/text/fonts.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TextSystem* text = [] {
        fuzz::set_up_surfaces();
        auto* store = new SpriteStore(size_t{4} << 20, size_t{1} << 16);
        store->reset_screen_clip();
        const std::vector<uint8_t> font = fuzz::solid_gm1(GM1_GLYPH, 5 * 180, 3, 6);
        if (!store->load_gm1_bytes(FONT_COLLECTION_AA, font.data(), font.size(), "font")) std::abort();
        auto* t = new TextSystem();
        t->sprites = store;
        t->set_up_fonts();
        return t;
    }();
    TextSystem& t = *text;
    t.load_text_table_bytes(data, size);
    // A lookup past a group's strings walks the rest of the area: few of them.
    const int32_t indexes = 1 + static_cast<int32_t>(size % 3);
    for (int32_t g = -1; g <= TEXT_GROUPS; ++g) {
        for (int32_t i = -1; i < indexes; ++i) {
            const char* s = t.get_text(g, i);
            if (s == nullptr) std::abort();
            const int32_t font = 15 + (g & 3);
            t.text_width(s, font);
            if (i == 0 || (g + i) % 16 == 0) t.draw_wrapped_text(s, 10, 10, 200 + g, 0, font, 0);
        }
    }
    t.get_text(0, 1 << 30);
    return 0;
}
