// The pointer's cursors: two groups of five, chosen by the settings' cursor
// group. Group 1 are the animated cursor files of the program's folder;
// group 2 are the built-in cursors (the program's own images, drawn here)
// and the system's wait cursor. An animated cursor file that is missing or
// fails its checks is replaced by the built-in cursor of the same use. The
// host shows the images; this file steps the animations once per frame.
#include "platform/display/display.h"
#include "platform/files/file_paths.h"
#include "platform/host_interface.h"
#include "platform/input/ani_file.h"
#include "platform/input/mouse.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace vk {

namespace {

constexpr const char* ANI_FILES[5] = {"sword.ani", "delete.ani", "jester.ani", "hand.ani", "delete_not.ani"};
constexpr int32_t MAX_ANI_BYTES = 1 << 20;

// Slots of the cursor images.
constexpr int32_t SLOT_GROUP1 = 1;  // 1..5: the animated cursors
constexpr int32_t SLOT_A = 6, SLOT_B = 7, SLOT_WAIT = 8, SLOT_C = 9, SLOT_D = 10, SLOT_E = 11;

// The built-in cursors: "wait" stands for the system's wait cursor.
constexpr int32_t RESOURCE_WAIT = -1;

// An arrow: 'X' outline, '#' fill.
constexpr const char* ARROW[19] = {
    "X...........", "XX..........", "X#X.........", "X##X........", "X###X.......", "X####X......", "X#####X.....",
    "X######X....", "X#######X...", "X########X..", "X#####XXXXX.", "X##X##X.....", "X#X.X##X....", "XX..X##X....",
    "X....X##X...", ".....X##X...", "......X##X..", "......X##X..", ".......XX...",
};

uint32_t now_ms() { return host() != nullptr ? host()->millis() : 0; }

void draw_arrow(CursorPicture& p, uint32_t fill) {
    for (int32_t y = 0; y < 19; ++y)
        for (int32_t x = 0; ARROW[y][x] != '\0'; ++x) {
            if (ARROW[y][x] == 'X') p.pixels[y * p.width + x] = 0xFF201408u;
            else if (ARROW[y][x] == '#') p.pixels[y * p.width + x] = fill;
        }
}

void plot(CursorPicture& p, int32_t x, int32_t y, uint32_t c) {
    if (x >= 0 && x < p.width && y >= 0 && y < p.height) p.pixels[y * p.width + x] = c;
}

// The program's own cursor images by resource number: 104 the pointer, 105
// the demolish pointer (a red cross), 114 the pointer over objects (a ring).
void draw_builtin(int32_t resource, CursorPicture& p) {
    p.width = p.height = 32;
    p.hot_x = p.hot_y = 0;
    for (uint32_t& px : p.pixels) px = 0;
    if (resource == 105) {
        draw_arrow(p, 0xFFD8D0C0u);
        for (int32_t i = 0; i < 11; ++i)
            for (int32_t t = 0; t < 3; ++t) {
                plot(p, 18 + i + t - 1, 18 + i, 0xFFD02010u);
                plot(p, 28 - i + t - 1, 18 + i, 0xFFD02010u);
            }
    } else if (resource == 114) {
        draw_arrow(p, 0xFFE8C060u);
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                const int32_t d = (x - 23) * (x - 23) + (y - 23) * (y - 23);
                if (d >= 25 && d <= 49) plot(p, x, y, 0xFF2050D0u);
            }
    } else {
        draw_arrow(p, 0xFFE8C060u);
    }
}

}  // namespace

void CursorSet::load_builtin_slot(int32_t slot, int32_t resource) {
    CursorImage& image = cursor_images[slot];
    image = CursorImage{};
    image.system = resource == RESOURCE_WAIT ? CURSOR_SYSTEM_WAIT : CURSOR_SYSTEM_ARROW;
    if (resource == RESOURCE_WAIT || host() == nullptr) return;
    auto picture = std::make_unique<CursorPicture>();
    draw_builtin(resource, *picture);
    const int32_t handle =
        host()->create_cursor(picture->pixels, picture->width, picture->height, picture->hot_x, picture->hot_y);
    if (handle <= 0) return;  // the host has no cursors of its own: the system arrow
    image.frame_count = 1;
    image.frames[0] = handle;
    image.step_count = 1;
    image.step_jiffies[0] = 1;
    image.total_jiffies = 1;
}

int32_t CursorSet::load_ani_slot(int32_t slot, const char* name) {
    CursorImage& image = cursor_images[slot];
    image = CursorImage{};
    FilePaths& f = g_file_paths;
    if (!f.make_data_path(0, name)) return 0;
    // Every file that does not load leaves one line; the built-in cursor stands in.
    const char* reason = nullptr;
    std::vector<uint8_t> bytes;
    AniAnimation ani;
    const int32_t size = f.file_size();
    if (!f.file_exists()) {
        reason = "not found";
    } else if (size <= 0) {
        reason = "empty";
    } else if (size > MAX_ANI_BYTES) {
        reason = "larger than 1 MiB";
    } else {
        bytes.resize(static_cast<size_t>(size));
        if (!f.read_file(bytes.data(), size) || f.bytes_read != size) reason = "cannot be read whole";
        else read_ani(bytes.data(), bytes.size(), ani, &reason);
    }
    if (reason != nullptr) {
        std::fprintf(stderr, "cursors: %s refused: %s; the built-in cursor stands in\n", name, reason);
        return 0;
    }
    if (host() == nullptr) return 0;
    auto picture = std::make_unique<CursorPicture>();
    for (int32_t i = 0; i < ani.frame_count; ++i) {
        if (!decode_cursor_file(bytes.data() + ani.frame_offset[i], ani.frame_size[i], *picture)) return 0;
        const int32_t handle =
            host()->create_cursor(picture->pixels, picture->width, picture->height, picture->hot_x, picture->hot_y);
        if (handle <= 0) return 0;
        image.frames[i] = handle;
    }
    image.frame_count = ani.frame_count;
    image.step_count = ani.step_count;
    image.total_jiffies = 0;
    for (int32_t i = 0; i < ani.step_count; ++i) {
        image.step_frame[i] = ani.step_frame[i];
        image.step_jiffies[i] = ani.step_jiffies[i];
        image.total_jiffies += ani.step_jiffies[i];
    }
    return 1;
}

void CursorSet::load_cursors(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
    load_builtin_slot(SLOT_A, a);
    load_builtin_slot(SLOT_B, b);
    load_builtin_slot(SLOT_WAIT, RESOURCE_WAIT);
    load_builtin_slot(SLOT_C, c);
    const int32_t group2[5] = {SLOT_A, SLOT_B, SLOT_WAIT, SLOT_A, SLOT_C};
    const int32_t fallback[5] = {a, b, RESOURCE_WAIT, a, c};
    for (int32_t i = 0; i < 5; ++i) {
        group2_cursors[i] = group2[i];
        group1_cursors[i] = SLOT_GROUP1 + i;
        if (!load_ani_slot(SLOT_GROUP1 + i, ANI_FILES[i])) load_builtin_slot(SLOT_GROUP1 + i, fallback[i]);
    }
    if (cursor_group == 0) cursor_group = g_display.static_cursors ? 2 : 1;
    kind1_cursor = SLOT_C;
    spare_cursors[0] = spare_cursors[1] = 0;
    if (d != 0) {
        load_builtin_slot(SLOT_D, d);
        spare_cursors[0] = SLOT_D;
    }
    if (e != 0) {
        load_builtin_slot(SLOT_E, e);
        spare_cursors[1] = SLOT_E;
    }
    apply_cursor_group();
}

// current_cursors is indexed by kind.
void CursorSet::apply_cursor_group() {
    const int32_t* group = cursor_group == 1 ? group1_cursors : group2_cursors;
    current_cursors[CURSOR_KIND_DEFAULT] = group[0];
    current_cursors[CURSOR_KIND_OBJECT] = kind1_cursor;
    current_cursors[CURSOR_KIND_DEMOLISH] = group[1];
    current_cursors[CURSOR_KIND_BUSY] = group[2];
    current_cursors[CURSOR_KIND_EDITOR] = group[3];
    current_cursors[CURSOR_KIND_REFUSED] = group[4];
    // The pointer takes the new group's cursor of the kind it shows.
    if (shown_slot >= 0) {
        const int32_t kind = shown_kind;
        shown_slot = -1;
        set_cursor_kind(kind);
    }
}

void CursorSet::set_cursor_kind(int32_t kind) {
    if (kind < 0 || kind > 5) kind = CURSOR_KIND_DEMOLISH;
    shown_kind = kind;
    show_slot(current_cursors[kind]);
}

void CursorSet::show_slot(int32_t slot) {
    if (slot < 0 || slot >= CURSOR_SLOTS) slot = 0;
    if (slot == shown_slot) return;
    shown_slot = slot;
    shown_frame = -2;
    shown_since = now_ms();
    animate_cursor();
}

void CursorSet::animate_cursor() {
    if (shown_slot < 0 || host() == nullptr) return;
    const CursorImage& image = cursor_images[shown_slot];
    int32_t handle = image.system;
    if (image.frame_count > 0 && image.step_count > 0 && image.total_jiffies > 0) {
        const uint64_t jiffies = static_cast<uint64_t>(now_ms() - shown_since) * 60 / 1000;
        int64_t t = static_cast<int64_t>(jiffies % static_cast<uint64_t>(image.total_jiffies));
        int32_t step = 0;
        while (step < image.step_count - 1 && t >= image.step_jiffies[step]) t -= image.step_jiffies[step++];
        const int32_t frame = image.step_frame[step];
        handle = frame < image.frame_count ? image.frames[frame] : image.system;
    }
    if (handle == shown_frame) return;
    shown_frame = handle;
    host()->show_cursor(handle);
}

}  // namespace vk
