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
void draw16_half(const SpriteStore& s, int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data,
                 size_t size, Sink& sink) {
    const Target t = view_target(s);
    if (!t.usable() || data == nullptr) return;
    RowPlan plan;
    if (!plan_rows(y, height, t.clip_top, t.clip_end, plan)) return;
    // An image that starts left of the surface is not drawn at all on this path.
    if (x < 0) return;
    Stream stream(data, size);
    // Stream lines differ in byte length, so the first visible line is reached by walking the
    // plan.skip lines before it. The 2 is the bytes per pixel, which decides how far a literal or
    // repeat run moves the read position.
    if (!skip_lines(stream, plan.skip, 2)) return;
    // plan.y counts full-size rows and the target holds one row for two of them: plan.y 101 lands
    // on row 50.
    uint16_t* row = t.pixels + static_cast<ptrdiff_t>(plan.y >> 1) * t.pitch;
    draw_half_lines16(stream, row, t.pitch, plan.rows, x, width, t.width, sink);
}

}  // namespace

// half_scale wins over draw_target: only the full-size path looks at draw_target, which is why
// fill_mask clears half_scale before it draws through here.
void SpriteStore::blit_rle16(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data, size_t size) {
    CopySink sink;
    if (half_scale) {
        draw16_half(*this, x, y, width, height, data, size, sink);
        return;
    }
    draw16(target_for(*this, draw_target, true), x, y, width, height, data, size, sink);
}

void SpriteStore::blit_indexed_rle(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data,
                                   size_t size) {
    const uint16_t* palette = current_palette(false);
    if (palette == nullptr || data == nullptr || x < 0) return;
    PaletteSink sink{palette};
    if (!half_scale) {
        draw8(target_for(*this, draw_target, false), x, y, width, height, data, size, sink);
        return;
    }
    const Target t = view_target(*this);
    if (!t.usable()) return;
    RowPlan plan;
    if (!plan_rows(y, height, t.clip_top, t.clip_end, plan)) return;
    Stream stream(data, size);
    // These streams hold one index byte per pixel, so the walk takes 1 here, not 2.
    if (!skip_lines(stream, plan.skip, 1)) return;
    uint16_t* row = t.pixels + static_cast<ptrdiff_t>(plan.y >> 1) * t.pitch;
    draw_half_lines8(stream, row, t.pitch, plan.rows, x, width, t.width, sink);
}

void SpriteStore::blit_rle16_clipped(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data,
                                     size_t size) {
    if (data == nullptr || width <= 0) return;
    // The picture target and its clip rectangle, held inside the surface
    // and the image's own columns.
    const Target surface = whole_surface(picture_target);
    if (surface.pixels == nullptr) return;
    const int32_t left = std::max({picture_clip[0], 0, x}), top = std::max(picture_clip[1], 0);
    // The right edge is exclusive, and x + width is summed in 64 bits so that it cannot overflow.
    // With x = -10, width 50 and a clip from 0 to 30 on a wider surface, left is 0 and right is
    // min(30, 40) = 30.
    const int32_t right =
        static_cast<int32_t>(std::min<int64_t>({int64_t{picture_clip[2]}, int64_t{surface.width}, int64_t{x} + width}));
    const int32_t bottom = std::min(picture_clip[3], surface.clip_end);
    if (left >= right) return;
    RowPlan plan;
    if (!plan_rows(y, height, top, bottom, plan)) return;
    Stream stream(data, size);
    if (!skip_lines(stream, plan.skip, 2)) return;
    CopySink sink;
    draw_lines16(stream, surface.pixels + static_cast<ptrdiff_t>(plan.y) * surface.pitch, surface.pitch, plan.rows, x,
                 left, right, sink);
}

}  // namespace vk
