/*
 * Walks a run-length stream token by token, drawing nothing, and tells whether it delivers the
 * promised lines inside its bytes. One walker serves both pixel sizes; the two entry points differ
 * only in bytes per pixel and in whether a line must fill its width. The walk stops at the first
 * breach, and bytes left after the last line are accepted.
 */
#include "platform/sprites/gm1_format.h"

namespace vk {

namespace {

// Walks `height` lines of bytes_per_pixel-wide runs. exact: every line adds
// up to exactly `width`; otherwise at most `width`.
bool check_stream(const uint8_t* data, size_t size, int32_t width, int32_t height, size_t bytes_per_pixel, bool exact) {
    if (width < 0 || height < 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) return false;
    if (data == nullptr && height > 0) return false;
    size_t at = 0;
    for (int32_t line = 0; line < height; ++line) {
        int32_t covered = 0;
        for (;;) {
            if (at >= size) return false;
            const uint8_t t = data[at++];
            const int32_t n = (t & RUN_LENGTH_MASK) + 1;
            const uint8_t kind = t & RUN_KIND_MASK;
            if (kind == RUN_END_OF_LINE) break;
            size_t follow = 0;
            if (kind == RUN_LITERAL) {
                follow = bytes_per_pixel * static_cast<size_t>(n);
            } else if (kind == RUN_REPEAT) {
                follow = bytes_per_pixel;
            } else if (kind != RUN_SKIP) {
                return false;  // only the four kinds appear in images
            }
            // at never exceeds size, so the subtraction cannot wrap, whereas at + follow is never
            // formed before it is known to fit.
            if (follow > size - at) return false;
            at += follow;
            covered += n;
            if (covered > width) return false;
        }
        if (exact && covered != width) return false;
    }
    return true;
}

}  // namespace

bool check_rle16(const uint8_t* data, size_t size, int32_t width, int32_t height) {
    return check_stream(data, size, width, height, 2, true);
}

bool check_rle8(const uint8_t* data, size_t size, int32_t width, int32_t height) {
    return check_stream(data, size, width, height, 1, false);
}

}  // namespace vk
