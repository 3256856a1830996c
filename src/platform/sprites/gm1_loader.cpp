// Loading the gm1 catalogue into the image pool: each file is read in five
// pieces (header and palettes, offsets, sizes, image headers, data into the
// read buffer), checked whole, copied into the pool and converted once to the
// display's pixel format.
#include "platform/sprites/sprite_store.h"

#include "platform/display/display.h"
#include "platform/files/file_paths.h"
#include "platform/input/window_procedure.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vk {

namespace {

// Sequential reads of a collection's file, each piece continuing where the
// last ended. A piece that cannot be read whole fails.
class Source {
public:
    virtual ~Source() = default;
    virtual bool read(void* destination, size_t bytes) = 0;
};

class FileSource : public Source {
public:
    bool read(void* destination, size_t bytes) override {
        if (bytes > static_cast<size_t>(INT32_MAX)) return false;
        FilePaths& f = g_file_paths;
        const int32_t want = static_cast<int32_t>(bytes);
        const int32_t before = first_ ? 0 : f.bytes_read;
        const bool ok = first_ ? f.read_file(destination, want) : f.read_more_as(destination, want, "gm1");
        first_ = false;
        return ok && f.bytes_read - before == want;
    }

private:
    bool first_ = true;
};

class MemorySource : public Source {
public:
    MemorySource(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
    bool read(void* destination, size_t bytes) override {
        if (bytes > size_ - at_) return false;
        if (bytes > 0) std::memcpy(destination, bytes_ + at_, bytes);
        at_ += bytes;
        return true;
    }

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t at_ = 0;
};

bool is_rle16_type(uint32_t type) { return type == GM1_RLE16 || type == GM1_GLYPH || type == GM1_RLE16_ALT; }

// The stream of one image keeps to its type's format within its size.
bool check_image(uint32_t type, const Gm1ImageHeader& h, const uint8_t* data, size_t size) {
    if (is_rle16_type(type)) return check_rle16(data, size, h.width, h.height);
    if (type == GM1_INDEXED) return check_rle8(data, size, h.width, h.height);
    if (type == GM1_TILE) {
        if (size < TILE_DIAMOND_BYTES) return false;
        if (h.has_upright == 0) return true;
        return check_rle16(data + TILE_DIAMOND_BYTES, size - TILE_DIAMOND_BYTES, h.upright_width,
                           int32_t{h.part_height} + 7);
    }
    // Raw pixels (types 5 and 7) hold no stream: their users read whole
    // pixels within the image's size, and no run-length blit takes them.
    return h.width >= 0 && h.height >= 0 && size % 2 == 0;
}

void convert_pixels(uint8_t* data, size_t pixels, bool keep_key) {
    for (size_t i = 0; i < pixels; ++i) {
        uint16_t p;
        std::memcpy(&p, data + 2 * i, 2);
        if (keep_key && p == GM1_KEY_PIXEL) continue;
        p = pixel_555_to_565(p);
        std::memcpy(data + 2 * i, &p, 2);
    }
}

}  // namespace

void SpriteStore::convert_rle_565(uint8_t* data, size_t length) {
    size_t at = 0;
    while (at < length) {
        const uint8_t t = data[at++];
        const uint8_t kind = t & RUN_KIND_MASK;
        const size_t n = (t & RUN_LENGTH_MASK) + 1u;
        if (kind == RUN_END_OF_LINE || kind == RUN_SKIP) continue;
        if (kind == RUN_REPEAT) {
            if (length - at < 2) return;
            convert_pixels(data + at, 1, false);
            at += 2;
            continue;
        }
        // Literal (and, in this walk, every other kind).
        const size_t pixels = std::min(n, (length - at) / 2);
        convert_pixels(data + at, pixels, true);
        if (pixels < n) return;
        at += 2 * n;
    }
}

void SpriteStore::convert_palettes_565(int32_t collection) {
    if (collection < 1 || collection > GM1_MAX_COLLECTION) return;
    for (auto& palette : collections[collection].palettes)
        for (uint16_t& colour : palette) colour = pixel_555_to_565(colour);
}

void SpriteStore::convert_image_565(int32_t collection, int32_t image) {
    if (collection < 1 || collection > GM1_MAX_COLLECTION || image < 1 || image > GM1_MAX_IMAGES) return;
    uint8_t* data = pool + image_offset[image];
    const size_t size = image_size[image];
    switch (collections[collection].data_type) {
        case GM1_RLE16:
        case GM1_GLYPH:
        case GM1_RLE16_ALT: convert_rle_565(data, size); break;
        case GM1_TILE:
            convert_pixels(data, TILE_DIAMOND_PIXELS, false);
            if (image_header[image].has_upright != 0)
                convert_rle_565(data + TILE_DIAMOND_BYTES, size - TILE_DIAMOND_BYTES);
            break;
        case GM1_RAW16: convert_pixels(data, size / 2, false); break;
        case GM1_RAW16_KEYED: convert_pixels(data, size / 2, true); break;
        default: break;
    }
}

namespace {

// Reads, checks, copies and converts one collection. On failure the record
// stays cleared, the pool's fill mark stays and `reason` says why.
bool load_collection(SpriteStore& s, int32_t c, Source& source, size_t file_size, const char*& reason,
                     const char* name) {
    Gm1Header h;
    if (file_size < GM1_HEADER_BYTES || !source.read(&h, GM1_HEADER_BYTES)) {
        reason = "shorter than its header";
        return false;
    }
    const uint64_t n = h.image_count;
    if (h.data_type < GM1_RLE16 || h.data_type > GM1_RAW16_KEYED) {
        reason = "unknown data type";
        return false;
    }
    if (n > static_cast<uint64_t>(GM1_MAX_IMAGES - (s.next_image - 1))) {
        reason = "more images than the image tables hold";
        return false;
    }
    if (GM1_HEADER_BYTES + 24 * n + h.data_size > file_size) {
        reason = "shorter than its image tables and data";
        return false;
    }
    if (h.data_size > s.area_size) {
        reason = "data larger than the read buffer";
        return false;
    }
    const int32_t first = s.next_image;
    const size_t count = static_cast<size_t>(n);
    if (!source.read(&s.image_offset[first], 4 * count) || !source.read(&s.image_size[first], 4 * count) ||
        !source.read(&s.image_header[first], GM1_IMAGE_HEADER_BYTES * count) ||
        !source.read(s.picture_area, h.data_size)) {
        reason = "read failed";
        return false;
    }

    // Copy the images back to back from the pool's fill mark.
    const uint64_t start = s.pool_used;
    uint64_t cursor = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t g = first + i;
        const Gm1ImageHeader& ih = s.image_header[g];
        if (ih.flags & GM1_SHARED_DATA) {
            const int64_t j = static_cast<int64_t>(i) + ih.relative_index;
            if (i == 0 || j < 0 || j >= static_cast<int64_t>(count)) {
                reason = "shared image without an owner inside the collection";
                return false;
            }
            s.image_offset[g] = s.image_offset[g - 1];
            s.image_size[g] = s.image_size[first + static_cast<size_t>(j)];
            continue;
        }
        const uint64_t offset = s.image_offset[g], size = s.image_size[g];
        if (offset > h.data_size || size > h.data_size - offset) {
            reason = "image outside the data";
            return false;
        }
        if (start + cursor + size > s.pool_size) {
            reason = "the image pool is full";
            return false;
        }
        std::memcpy(s.pool + start + cursor, s.picture_area + offset, static_cast<size_t>(size));
        s.image_offset[g] = static_cast<uint32_t>(start + cursor);
        cursor += size;
    }
    const uint64_t end = start + cursor;

    // Every image's stream, shared ones through their own header. One image
    // whose stream breaks its header's rules (lines that do not add up to
    // its width, a token of another kind) is refused alone: it keeps no
    // size, so it is drawn as nothing, and the rest of its collection
    // stays. An image sharing a refused image's data is refused with it.
    std::vector<uint8_t> refused(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const size_t g = first + i;
        const uint64_t offset = s.image_offset[g], size = s.image_size[g];
        if (offset < start || offset > end || size > end - offset) {
            reason = "shared image reaches past the collection's data";
            return false;
        }
        const bool shares_refused = (s.image_header[g].flags & GM1_SHARED_DATA) != 0 && i > 0 && refused[i - 1] != 0;
        if (shares_refused ||
            !check_image(h.data_type, s.image_header[g], s.pool + offset, static_cast<size_t>(size))) {
            refused[i] = 1;
            std::fprintf(stderr, "sprites: %s frame %zu refused: %s; drawn as nothing\n", name, i + 1,
                         shares_refused ? "it shares a refused frame's data" : "its stream does not match its header");
            Gm1ImageHeader& ih = s.image_header[g];
            ih.width = ih.height = 0;
            ih.has_upright = 0;
            ih.part_height = 0;
            ih.upright_width = 0;
            s.image_size[g] = 0;
        }
    }

    s.collections[c] = h;
    s.collection_first_image[c] = static_cast<uint32_t>(first);
    for (size_t i = 0; i < count; ++i) s.image_type[first + i] = static_cast<uint8_t>(h.data_type);
    if (g_display.pixel_format == PIXEL_FORMAT_565) {
        if (h.data_type == GM1_INDEXED) s.convert_palettes_565(c);
        for (size_t i = 0; i < count; ++i) {
            const size_t g = first + i;
            if ((s.image_header[g].flags & GM1_SHARED_DATA) == 0 && refused[i] == 0)
                s.convert_image_565(c, static_cast<int32_t>(g));
        }
    }
    s.pool_used = static_cast<uint32_t>(end);
    s.next_image = first + static_cast<int32_t>(count);
    return true;
}

// Takes one waiting window message and hands it to the window procedure;
// a quit message is put back for the main loop.
void dispatch_one_message() {
    Host* h = host();
    if (h == nullptr || !h->peek_message()) return;
    WindowMessage m;
    if (!h->get_message(m)) {
        h->post_message(Msg::Quit);
        return;
    }
    window_procedure(m);
}

}  // namespace

bool SpriteStore::load_gm1_bytes(int32_t collection, const uint8_t* bytes, size_t size, const char* what) {
    if (collection < 1 || collection > GM1_MAX_COLLECTION || pool == nullptr) return false;
    std::memset(&collections[collection], 0, sizeof(Gm1Header));
    collection_first_image[collection] = static_cast<uint32_t>(next_image);
    MemorySource source(bytes, bytes ? size : 0);
    const char* reason = "";
    if (load_collection(*this, collection, source, bytes ? size : 0, reason, what)) return true;
    std::fprintf(stderr, "sprites: %s refused: %s\n", what, reason);
    return false;
}

bool SpriteStore::load_gm1(int32_t collection, const char* name) {
    dispatch_one_message();
    last_load_missing_ = false;
    if (collection < 1 || collection > GM1_MAX_COLLECTION || pool == nullptr || name == nullptr) return false;
    std::memset(&collections[collection], 0, sizeof(Gm1Header));
    collection_first_image[collection] = static_cast<uint32_t>(next_image);
    if (collection >= next_collection) next_collection = collection + 1;

    // The name up to its first '.', then ".gm1".
    char file[GM1_NAME_SIZE + 8];
    size_t stem = 0;
    while (stem < GM1_NAME_SIZE && name[stem] != '\0' && name[stem] != '.') ++stem;
    std::memcpy(file, name, stem);
    std::memcpy(file + stem, ".gm1", 5);
    FilePaths& f = g_file_paths;
    bool ok = false;
    if (!f.make_data_path(FOLDER_GM, file) || !f.file_exists()) {
        last_load_missing_ = true;
    } else {
        FileSource source;
        const char* reason = "";
        char shown[GM1_NAME_SIZE + 16];
        std::snprintf(shown, sizeof shown, "gm\\%s", file);
        ok = load_collection(*this, collection, source, static_cast<size_t>(f.file_size()), reason, shown);
        if (!ok) std::fprintf(stderr, "sprites: gm\\%s refused: %s\n", file, reason);
    }
    draw_load_progress(collection, load_progress_total);
    return ok;
}

void SpriteStore::load_all_gm1(const char (*list)[GM1_NAME_SIZE], size_t entries) {
    // The area is the read buffer now: pictures loaded before are gone.
    bottom_slot_count = 0;
    picture_slots[0].offset = 0;
    top_slot = PICTURE_SLOT_COUNT - 1;
    picture_slots[top_slot].used_from_top = 0;
    for (ImagePoolSlot& slot : picture_slots) slot.bytes = 0;

    auto is_end = [&](size_t i) { return std::strncmp(list[i], "null", GM1_NAME_SIZE) == 0; };
    const size_t limit = std::min<size_t>(entries, GM1_MAX_COLLECTION);
    size_t k = 0;
    while (k < limit && !is_end(k)) ++k;
    load_progress_total = static_cast<int32_t>(k) + 81;
    load_bar_presented = false;

    pool_used = 0;
    next_image = 1;
    next_collection = 1;
    int32_t missing = 0;
    const char* first_missing = nullptr;
    char name[GM1_NAME_SIZE + 1];
    for (size_t i = 0; i < k; ++i) {
        const int32_t c = static_cast<int32_t>(i) + 1;
        std::memcpy(name, list[i], GM1_NAME_SIZE);
        name[GM1_NAME_SIZE] = '\0';
        collection_first_image[c] = static_cast<uint32_t>(next_image);
        load_gm1(c, name);
        if (last_load_missing_ && missing++ == 0) first_missing = list[i];
        next_collection = c + 1;
    }
    if (missing > 0)
        std::fprintf(stderr, "sprites: %d of %zu collections missing (the first: gm\\%.80s.gm1)\n", missing, k,
                     first_missing);
    load_campaign_palettes();
}

}  // namespace vk
