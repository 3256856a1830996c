/*
 * Turns cursor and icon files into 32-bit pixels, and checks animated cursor files without keeping
 * their pixels. read_ani walks the chunks once, noting where the header, tables and frames lie,
 * and judges the counts only after the walk, so chunks may come in any order. It then runs
 * decode_cursor_file over the frames as a last test. The result holds offsets into the caller's
 * bytes, which must therefore be kept to decode a frame again, as CursorSet::load_ani_slot does.
 */
#include "platform/input/ani_file.h"

#include <cstring>
#include <memory>

namespace vk {

namespace {

uint16_t u16_at(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Assembled bytewise, so p needs no alignment. Each byte is widened to unsigned first, since a top
// byte of 0x80 or more would otherwise shift into the sign of an int.
uint32_t u32_at(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
bool tag_is(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// The part [offset, offset + length) lies inside a block of `size` bytes.
bool inside(size_t offset, size_t length, size_t size) { return offset <= size && length <= size - offset; }

constexpr uint32_t ANI_FLAG_ICON_FRAMES = 1;

// Returns false so that a check can set its reason and leave in one statement. Only the pointer is
// kept, so text must outlive the call, as string literals do.
bool fail(const char*& why, const char* text) {
    why = text;
    return false;
}

}  // namespace

bool decode_cursor_file(const uint8_t* bytes, size_t size, CursorPicture& out, const char** reason) {
    const char* unused = nullptr;
    // Binds to the caller's pointer or to a local dummy, so fail needs no null test. Success
    // leaves *reason untouched; a caller that tests it must clear it first.
    const char*& why = reason != nullptr ? *reason : unused;
    if (bytes == nullptr || size < 6 + 16) return fail(why, "shorter than a cursor file's header");
    const uint16_t reserved = u16_at(bytes), type = u16_at(bytes + 2), count = u16_at(bytes + 4);
    if (reserved != 0 || (type != 1 && type != 2) || count == 0) return fail(why, "not a cursor or icon file");
    if (!inside(6, 16 * static_cast<size_t>(count), size)) return fail(why, "image directory past the file's end");
    const uint8_t* entry = bytes + 6;
    const uint32_t image_bytes = u32_at(entry + 8), image_offset = u32_at(entry + 12);
    // The 40-byte minimum must hold before the header fields below are read, the last of them
    // ending at byte 36.
    if (!inside(image_offset, image_bytes, size) || image_bytes < 40) return fail(why, "image outside the file");
    const uint8_t* dib = bytes + image_offset;
    const uint32_t header_size = u32_at(dib);
    const int32_t width = static_cast<int32_t>(u32_at(dib + 4));
    const int32_t double_height = static_cast<int32_t>(u32_at(dib + 8));
    const uint16_t planes = u16_at(dib + 12), bits = u16_at(dib + 14);
    const uint32_t compression = u32_at(dib + 16), colours_used = u32_at(dib + 32);
    if (header_size < 40 || header_size > image_bytes) return fail(why, "bad bitmap header size");
    // The stored height counts the colour rows and the mask rows together: 64 for a picture 32
    // high. A negative height falls to the range check below.
    const int32_t height = double_height / 2;
    // This bound also keeps y * width + x inside the fixed pixels array.
    if (width < 1 || width > CURSOR_MAX_SIDE || height < 1 || height > CURSOR_MAX_SIDE)
        return fail(why, "image size outside 1..128");
    if (planes != 1 || compression != 0) return fail(why, "compressed or planar bitmap");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return fail(why, "unsupported bit depth");
    size_t palette_entries = 0;
    if (bits <= 8) {
        // Zero colours used means a full palette, 16 entries at 4 bits. Deeper images keep zero
        // entries, so their pixels start right after the header.
        palette_entries = colours_used != 0 ? colours_used : (size_t{1} << bits);
        if (palette_entries > (size_t{1} << bits)) return fail(why, "palette larger than its bit depth");
    }
    // Rows are padded to whole 32-bit words: 33 pixels at 4 bits are 132 bits, hence 20 bytes, and
    // their mask row takes 8.
    const size_t xor_stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t and_stride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t palette_at = header_size;
    const size_t xor_at = palette_at + 4 * palette_entries;
    const size_t and_at = xor_at + xor_stride * static_cast<size_t>(height);
    // The mask lies last, so its end bounds the palette and colour rows as well.
    if (!inside(and_at, and_stride * static_cast<size_t>(height), image_bytes))
        return fail(why, "pixels or mask past the image's end");

    const uint8_t* palette = dib + palette_at;
    bool any_alpha = false;
    // From here out is written, and a bad palette index can still fail, so its contents count only
    // on true. Rows are packed at width, and pixels past width * height keep their old values.
    out.width = width;
    out.height = height;
    // Only a cursor's directory entry carries a hot spot in these two words; an icon gets the top
    // left corner.
    out.hot_x = type == 2 ? u16_at(entry + 4) : 0;
    out.hot_y = type == 2 ? u16_at(entry + 6) : 0;
    if (out.hot_x >= width || out.hot_y >= height) out.hot_x = out.hot_y = 0;
    for (int32_t y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const uint8_t* row = dib + xor_at + xor_stride * static_cast<size_t>(height - 1 - y);
        const uint8_t* mask = dib + and_at + and_stride * static_cast<size_t>(height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t b = 0, g = 0, r = 0, a = 255;
            if (bits == 32) {
                b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2], a = row[4 * x + 3];
                if (a != 0) any_alpha = true;
            } else if (bits == 24) {
                b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
            } else {
                const size_t bit = static_cast<size_t>(x) * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shift 0, the low half.
                const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= palette_entries) return fail(why, "colour index past the palette");
                b = palette[4 * index], g = palette[4 * index + 1], r = palette[4 * index + 2];
            }
            const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
            // Below 32 bits the mask alone decides: a set bit hides the pixel whatever its colour.
            if (bits != 32) a = transparent ? 0 : 255;
            out.pixels[y * width + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // A 32-bit image without any alpha takes its shape from the mask.
    if (bits == 32 && !any_alpha) {
        // A second pass is needed because only the last pixel settles that no alpha was set.
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* mask = dib + and_at + and_stride * static_cast<size_t>(height - 1 - y);
            for (int32_t x = 0; x < width; ++x) {
                const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
                uint32_t& p = out.pixels[y * width + x];
                p = (p & 0x00FFFFFFu) | (transparent ? 0u : 0xFF000000u);
            }
        }
    }
    return true;
}

bool read_ani(const uint8_t* bytes, size_t size, AniAnimation& out, const char** reason) {
    out = AniAnimation{};
    const char* unused = nullptr;
    const char*& why = reason != nullptr ? *reason : unused;
    if (bytes == nullptr || size < 12 || !tag_is(bytes, "RIFF") || !tag_is(bytes + 8, "ACON"))
        return fail(why, "not a RIFF ACON file");
    const uint32_t riff_size = u32_at(bytes + 4);
    // The RIFF size counts from byte 8 and so includes the form tag. Bytes after that end are
    // ignored.
    if (riff_size < 4 || !inside(8, riff_size, size)) return fail(why, "RIFF size past the file's end");
    const size_t end = 8 + static_cast<size_t>(riff_size);

    const uint8_t* header = nullptr;
    const uint8_t* rates = nullptr;
    size_t rates_size = 0;
    const uint8_t* sequence = nullptr;
    size_t sequence_size = 0;
    int32_t icons = 0;
    bool frame_list = false;

    size_t at = 12;
    // A remainder under 8 bytes cannot hold a chunk header and ends the walk without a fault.
    while (at + 8 <= end) {
        const uint8_t* chunk = bytes + at;
        const uint32_t length = u32_at(chunk + 4);
        const size_t data = at + 8;
        if (!inside(data, length, end)) return fail(why, "chunk past the RIFF end");
        if (tag_is(chunk, "anih")) {
            // 36 bytes reach through the flags field at offset 32. Unlike a second header, a
            // repeated rate or sequence table simply replaces the earlier one.
            if (length < 36 || header != nullptr) return fail(why, "short or second anih header");
            header = bytes + data;
        } else if (tag_is(chunk, "rate")) {
            rates = bytes + data;
            rates_size = length;
        } else if (tag_is(chunk, "seq ")) {
            sequence = bytes + data;
            sequence_size = length;
        } else if (tag_is(chunk, "LIST") && length >= 4 && tag_is(bytes + data, "fram")) {
            if (frame_list) return fail(why, "second frame list");
            frame_list = true;
            const size_t list_end = data + length;
            size_t sub = data + 4;
            while (sub + 8 <= list_end) {
                const uint32_t sub_length = u32_at(bytes + sub + 4);
                const size_t sub_data = sub + 8;
                if (!inside(sub_data, sub_length, list_end)) return fail(why, "frame past the frame list's end");
                if (tag_is(bytes + sub, "icon")) {
                    // Checked before the store, since the offset and size arrays have just this
                    // many places.
                    if (icons >= ANI_MAX_FRAMES) return fail(why, "more than 32 frames");
                    out.frame_offset[icons] = sub_data;
                    out.frame_size[icons] = sub_length;
                    ++icons;
                }
                sub = sub_data + sub_length + (sub_length & 1);
            }
        }
        // Chunks are padded to even length: 5 data bytes advance by 8 + 5 + 1 = 14. Unknown chunks
        // are skipped the same way.
        at = data + length + (length & 1);
    }
    if (header == nullptr || !frame_list) return fail(why, "no anih header or no frame list");
    const uint32_t frames = u32_at(header + 4), steps = u32_at(header + 8);
    const uint32_t display_rate = u32_at(header + 28), flags = u32_at(header + 32);
    if ((flags & ANI_FLAG_ICON_FRAMES) == 0) return fail(why, "raw bitmap frames");  // not read
    if (frames < 1 || frames > ANI_MAX_FRAMES || steps < 1 || steps > ANI_MAX_STEPS)
        return fail(why, "frame or step count out of range");
    if (static_cast<uint32_t>(icons) != frames) return fail(why, "frame count differs from the frames held");
    // The step count is already limited here, so four bytes per step cannot overflow. A longer
    // table is accepted.
    if (sequence != nullptr && sequence_size < 4 * static_cast<size_t>(steps)) return fail(why, "short sequence");
    // Without a sequence, step i shows frame i, so steps may be fewer than frames but not more.
    if (sequence == nullptr && steps > frames) return fail(why, "more steps than frames");
    if (rates != nullptr && rates_size < 4 * static_cast<size_t>(steps)) return fail(why, "short rate table");
    out.frame_count = static_cast<int32_t>(frames);
    out.step_count = static_cast<int32_t>(steps);
    for (uint32_t i = 0; i < steps; ++i) {
        const uint32_t frame = sequence != nullptr ? u32_at(sequence + 4 * i) : i;
        if (frame >= frames) return fail(why, "step shows a frame past the last");
        uint32_t jiffies = rates != nullptr ? u32_at(rates + 4 * i) : display_rate;
        // A duration of 0 becomes 1 and 70000 becomes 65535. Each then fits step_jiffies, and the
        // total stays above zero, without which CursorSet::animate_cursor would not animate.
        if (jiffies < 1) jiffies = 1;
        if (jiffies > 0xFFFF) jiffies = 0xFFFF;
        out.step_frame[i] = static_cast<uint8_t>(frame);
        out.step_jiffies[i] = static_cast<uint16_t>(jiffies);
    }
    // A scratch picture reused for each frame, on the heap because its pixels take 64 KiB. Just
    // the verdict matters here, and a bad frame's own reason reaches the caller through why.
    auto picture = std::make_unique<CursorPicture>();
    for (int32_t i = 0; i < icons; ++i)
        if (!decode_cursor_file(bytes + out.frame_offset[i], out.frame_size[i], *picture, &why)) return false;
    return true;
}

}  // namespace vk
