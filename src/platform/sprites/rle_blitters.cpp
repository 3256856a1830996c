// The run-length blits: 16-bit and palettised streams, full and half size,
// rows clipped to the target's clip rows and columns held inside the target.
#include "platform/display/display.h"
#include "platform/sprites/blit_internals.h"
#include "platform/sprites/sprite_store.h"

namespace vk {

using namespace blit;

namespace {

// Half-size drawing of a 16-bit stream into the view surface, clip rows in
// full-size rows.
template <class Sink>
void draw16_half(const SpriteStore& s, int32_t x, int32_t y, int32_t height, const uint8_t* data,
                 Sink& sink) {
    const Target t = view_target(s);
    if (!t.usable() || data == nullptr) return;
    RowPlan plan;
    if (!plan_rows(y, height, t.clip_top, t.clip_end, plan)) return;
    if (x < 0) return;
    const uint8_t* p = skip_lines(data, plan.skip, 2);
    uint16_t* row = t.pixels + static_cast<ptrdiff_t>(plan.y >> 1) * t.pitch;
    draw_half_lines16(p, row, t.pitch, plan.rows, x, t.width, sink);
}

}  // namespace

void SpriteStore::blit_rle16(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data) {
    CopySink sink;
    if (half_scale) {
        draw16_half(*this, x, y, height, data, sink);
        return;
    }
    draw16(target_for(*this, draw_target, true), x, y, width, height, data, sink);
}

void SpriteStore::blit_indexed_rle(int32_t x, int32_t y, int32_t width, int32_t height,
                                   const uint8_t* data) {
    const uint16_t* palette = current_palette(false);
    if (palette == nullptr || data == nullptr || x < 0) return;
    PaletteSink sink{palette};
    const Target t = half_scale ? view_target(*this) : target_for(*this, draw_target, false);
    if (!t.usable()) return;
    RowPlan plan;
    if (!plan_rows(y, height, t.clip_top, t.clip_end, plan)) return;
    const uint8_t* p = skip_lines(data, plan.skip, 1);
    if (half_scale) {
        uint16_t* row = t.pixels + static_cast<ptrdiff_t>(plan.y >> 1) * t.pitch;
        draw_half_lines8(p, row, t.pitch, plan.rows, x, t.width, sink);
        return;
    }
    if (x >= t.width) return;
    uint16_t* row = t.pixels + static_cast<ptrdiff_t>(plan.y) * t.pitch;
    if (int64_t{x} + width <= t.width)
        draw_lines8<false>(p, row, t.pitch, plan.rows, x, 0, t.width, sink);
    else
        draw_lines8<true>(p, row, t.pitch, plan.rows, x, 0, t.width, sink);
}

void SpriteStore::blit_rle16_clipped(int32_t x, int32_t y, int32_t width, int32_t height,
                                     const uint8_t* data) {
    (void)width;
    if (data == nullptr) return;
    // The picture target and its clip rectangle, held inside the surface.
    const Target surface = whole_surface(picture_target);
    if (surface.pixels == nullptr) return;
    const int32_t left = std::max(picture_clip[0], 0), top = std::max(picture_clip[1], 0);
    const int32_t right = std::min(picture_clip[2], surface.width);
    const int32_t bottom = std::min(picture_clip[3], surface.clip_end);
    if (left >= right) return;
    RowPlan plan;
    if (!plan_rows(y, height, top, bottom, plan)) return;
    const uint8_t* p = skip_lines(data, plan.skip, 2);
    CopySink sink;
    draw_lines16<true>(p, surface.pixels + static_cast<ptrdiff_t>(plan.y) * surface.pitch,
                       surface.pitch, plan.rows, x, left, right, sink);
}

}  // namespace vk
