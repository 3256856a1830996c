// The glyph draw of the sprite store, the advice for a build the lord cannot
// afford, and the panel message overlay.
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"

namespace vk {

void (*g_show_panel_message)(int32_t slot, int32_t message, int32_t ms) = nullptr;

// One glyph at the baseline (x, y). The first glyph after initial_decoration
// or initial_spacing, in the fonts of size 27 and 20, is a decorated initial:
// centred in the decoration's width (drawn only for initial_decoration) and
// followed by the decoration's extra advance. Both flags are cleared by any
// glyph.
void TextSystem::draw_glyph(int32_t x, int32_t y, int32_t image, int32_t kind, int32_t font_size, uint16_t colour,
                            int32_t level) {
    SpriteStore& s = store();
    s.glyph_extra_advance = 0;
    const Gm1ImageHeader* h = s.image_info(image);
    const uint8_t* data = s.image_data(image);
    if ((initial_decoration || initial_spacing) && (font_size == 27 || font_size == 20) && h != nullptr) {
        const int32_t frame = font_size == 27 ? 19 : 20;
        const Gm1ImageHeader* d = s.image_info(s.image_index(DECORATION_COLLECTION, frame));
        const int32_t w = h->width;
        const int32_t dw = d != nullptr ? d->width : w;
        if (initial_decoration && level != 32 && d != nullptr)
            s.draw_image_level(DECORATION_COLLECTION, frame, x, font_size == 27 ? y + 3 - 27 : y + 2 - 20, level);
        x += (dw - w) / 2 + (shadow_pass ? 2 : 0);
        s.glyph_extra_advance = dw - w + 3;
    }
    initial_decoration = 0;
    initial_spacing = 0;
    // Glyphs are 16-bit run-length streams; an image of any other kind draws nothing.
    if (level >= 32 || h == nullptr || data == nullptr || !s.is_rle16_image(image)) return;
    const size_t size = s.image_bytes(image);
    const int32_t yo = h->part_height;
    if (!glyph_box_off)
        g_shape_painter.fill_rect(x - 1, y - yo - 2, x + h->width + 1, y - yo + h->height + 2,
                                  g_display.ui_colours[COLOUR_WHITE]);
    if (underline) g_shape_painter.draw_line(x, y + 2, x + h->width, y + 2, colour);
    switch (kind) {
        case 0: s.blit_glyph_solid(x, y - yo, h->width, h->height, data, size, colour); break;
        case 1: s.blit_glyph_blend(x, y - yo, h->width, h->height, data, size, colour, level); break;
        case 2: s.blit_rle16(x, y - yo, h->width, h->height, data, size); break;
        default: break;
    }
}

// Reasons, as can_afford_building reports them: 1 iron, 2 pitch, 3 gold,
// 4 wood and stone, 5 wood, 6 stone. The advisor's choice among a reason's
// lines is presentation: it comes from the presentation generator, so the
// random table that every machine shares is never advanced here.
void TextSystem::play_cannot_advice(int32_t overlay_slot, int32_t reason) {
    if (g_show_panel_message != nullptr) g_show_panel_message(overlay_slot, reason, 5000);
    if (g_sound_system.speech_busy()) return;
    int32_t v = g_presentation_random.below(10);
    if (v > 3) v = 0;
    int32_t line = -1;
    switch (reason) {
        case 1: line = 50 + v; break;
        case 2: line = 58 + v; break;
        case 3: line = 54 + v; break;
        case 4: line = 62; break;
        case 5: line = 42 + v; break;
        case 6: line = 46 + v; break;
        default: break;
    }
    if (line >= 0) g_sound_director.play_advisor_line(line);
}

void TextSystem::draw_panel_message(int32_t x, int32_t y, int32_t n, bool panel_hidden) {
    constexpr int32_t COLOUR = 0x00C2F0EB;  // RGB (235, 240, 194)
    constexpr int32_t SHADOW = 0;
    constexpr int32_t FONT = 17;
    const char* text = get_text(TEXT_GROUP_PANEL_MESSAGES, n);
    if (panel_hidden) {
        draw_text_shadowed(text, x, y + 148, 0, COLOUR, SHADOW, FONT, 0, 0);
        return;
    }
    // The message grows upward from a fixed bottom.
    const int32_t height = draw_wrapped_text_lines(FONT, text, x, y, 520, COLOUR, 0, WRAP_HEIGHT);
    draw_wrapped_text_shadowed(text, x, y - height + 32, 520, COLOUR, SHADOW, FONT, 0);
}

}  // namespace vk
