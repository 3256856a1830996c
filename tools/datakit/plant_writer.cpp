#include "plant_writer.h"

#include "datakit.h"
#include "gm1_writer.h"
#include "sprite_art.h"
#include "terrain_art_writer.h"

#include "platform/sprites/gm1_format.h"
#include "platform/sprites/sprite_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace vk::datakit {

namespace {

// Palette indexes of the plant collections.
enum : int32_t { P_WHITE = 1, P_INK, P_TRUNK, P_LEAF, P_DARK_LEAF, P_LIGHT_LEAF, P_RED, P_PINK, P_GREY, P_LOG };

// Ten leaf colours, one per palette: the colour variants of the plants.
constexpr int LEAF[10][3] = {{60, 150, 50}, {90, 160, 40},  {50, 130, 80},  {120, 150, 40}, {150, 140, 40},
                             {40, 110, 40}, {170, 110, 40}, {80, 140, 110}, {110, 170, 70}, {180, 70, 40}};

void fill_plant_palettes(Gm1Writer& g) {
    for (int p = 0; p < GM1_PALETTE_COUNT; ++p) {
        uint16_t* pal = g.palettes[p];
        for (int i = 0; i < 256; ++i) pal[i] = rgb555(i, i, i);
        const int* l = LEAF[p];
        pal[P_WHITE] = rgb555(248, 248, 240);
        pal[P_INK] = rgb555(16, 16, 16);
        pal[P_TRUNK] = rgb555(100, 65, 35);
        pal[P_LEAF] = rgb555(l[0], l[1], l[2]);
        pal[P_DARK_LEAF] = rgb555(l[0] * 2 / 3, l[1] * 2 / 3, l[2] * 2 / 3);
        pal[P_LIGHT_LEAF] = rgb555(std::min(l[0] + 50, 255), std::min(l[1] + 50, 255), std::min(l[2] + 40, 255));
        pal[P_RED] = rgb555(210, 30, 30);
        pal[P_PINK] = rgb555(240, 170, 200);
        pal[P_GREY] = rgb555(130, 125, 120);
        pal[P_LOG] = rgb555(150, 105, 60);
    }
}

Gm1ImageHeader image_header(int w, int h) {
    Gm1ImageHeader hd{};
    hd.width = static_cast<int16_t>(w);
    hd.height = static_cast<int16_t>(h);
    return hd;
}

// The canvas of one plant frame: the trunk's foot at (FOOT_X, FOOT_Y).
constexpr int CANVAS_W = 48, CANVAS_H = 72, FOOT_X = 24, FOOT_Y = 68;

enum class Crown { Round, Cone, Slim, Bush, Tufts, Apple };

// What a frame shows.
struct Look {
    enum Kind { Standing, Falling, Lying, Dead, Flat } kind = Standing;
    int stage = 0;  // size class 0 (sapling) to 3 (full grown)
    int step = 1;   // sway 1..25, fall 1..8 or logs left
};

void draw_crown(Canvas& c, Crown crown, int cx, int cy, int r, int32_t fruit) {
    switch (crown) {
        case Crown::Cone:
            for (int dy = -2 * r; dy <= r / 2; ++dy) {
                const int half = std::max(1, (dy + 2 * r) * r / (3 * r));
                c.fill(cx - half, cy + dy, 2 * half + 1, 1, dy % 3 == 0 ? P_DARK_LEAF : P_LEAF);
            }
            break;
        case Crown::Slim:
            for (int dy = -2 * r; dy <= r; ++dy) c.fill(cx - r / 2, cy + dy, r + 1, 1, P_LIGHT_LEAF);
            c.frame(cx - r / 2, cy - 2 * r, r + 1, 3 * r + 1, P_DARK_LEAF);
            break;
        case Crown::Tufts:
            for (int k = -2; k <= 2; ++k) c.fill(cx + k * r / 2, cy - r + std::abs(k) * 2, 2, r, P_LEAF);
            break;
        default:
            c.disc(cx, cy, r, P_DARK_LEAF);
            c.disc(cx - 1, cy - 1, std::max(1, r - 2), P_LEAF);
            break;
    }
    if (fruit != 0)
        for (int k = 0; k < 6; ++k)
            c.fill(cx - r / 2 + (k * 5) % std::max(1, r), cy - r / 2 + (k * 3) % std::max(1, r), 2, 2, fruit);
}

// Draws a plant: crown radius and trunk height by the size class, the crown
// moved sideways by the sway step, tipped over while falling, logs when it
// lies, a bare grey trunk when dead and a ground disc for the flat view.
std::vector<uint8_t> plant_frame(Crown crown, const Look& look, int32_t fruit, int& w, int& h) {
    Canvas c(CANVAS_W, CANVAS_H);
    static constexpr int RADIUS[4] = {4, 7, 11, 16};
    static constexpr int TRUNK[4] = {6, 10, 16, 22};
    const int s = std::clamp(look.stage, 0, 3);
    const bool low = crown == Crown::Bush || crown == Crown::Tufts;
    const int r = low ? 8 : RADIUS[s], trunk = low ? 2 : TRUNK[s];
    switch (look.kind) {
        case Look::Standing: {
            const int sway = (look.step - 13) / 4;  // -3 .. 3
            c.fill(FOOT_X - 1, FOOT_Y - trunk, 3, trunk, P_TRUNK);
            draw_crown(c, crown, FOOT_X + sway, FOOT_Y - trunk - r + 2, r, fruit);
            break;
        }
        case Look::Falling: {
            // The tree leans further with each step; the crown drops.
            const int lean = look.step * 2;
            for (int k = 0; k < trunk; ++k)
                c.fill(FOOT_X + k * lean / 16, FOOT_Y - k * (16 - look.step) / 16, 2, 1, P_TRUNK);
            draw_crown(c, crown, FOOT_X + trunk * lean / 16 + r / 2, FOOT_Y - trunk * (16 - look.step) / 16 - r / 2,
                       r * 3 / 4, fruit);
            break;
        }
        case Look::Lying: {
            // One log per wood unit left, stacked.
            const int logs = std::max(look.step, 0);
            for (int k = 0; k < logs; ++k) c.fill(FOOT_X - 8 + (k % 3) * 6, FOOT_Y - 3 - (k / 3) * 3, 5, 2, P_LOG);
            c.fill(FOOT_X - 10, FOOT_Y, 20, 2, P_TRUNK);
            break;
        }
        case Look::Dead:
            c.fill(FOOT_X - 1, FOOT_Y - trunk, 3, trunk, P_GREY);
            c.fill(FOOT_X - 6, FOOT_Y - trunk + 2, 12, 1, P_GREY);
            c.fill(FOOT_X - 4, FOOT_Y - trunk - 2, 1, 4, P_GREY);
            c.fill(FOOT_X + 4, FOOT_Y - trunk - 2, 1, 4, P_GREY);
            break;
        case Look::Flat:
            for (int dy = -3; dy <= 3; ++dy) {
                const int half = 8 - std::abs(dy) * 2;
                c.fill(FOOT_X - half, FOOT_Y - 4 + dy, 2 * half + 1, 1, P_DARK_LEAF);
            }
            break;
    }
    w = c.w;
    h = c.h;
    return encode_rle8(c);
}

// Frames of the large trees (chestnut, oak, pine): 148.
Look large_tree_look(int f) {
    if (f <= 100) return {Look::Standing, 3 - (f - 1) / 25, (f - 1) % 25 + 1};
    if (f <= 108) return {Look::Falling, 3, f - 100};
    if (f <= 117) return {Look::Lying, 3, 118 - f};
    if (f <= 125) return {Look::Falling, 2, f - 117};
    if (f <= 129) return {Look::Lying, 2, 130 - f};
    if (f <= 137) return {Look::Falling, 1, f - 129};
    if (f <= 139) return {Look::Lying, 1, 140 - f};
    if (f <= 145) return {Look::Falling, 0, f - 139};
    if (f == 146) return {Look::Lying, 0, 1};
    if (f == 147) return {Look::Dead, 3, 0};
    return {Look::Flat, 3, 0};
}

// Frames of the birch: 73.
Look small_tree_look(int f) {
    if (f <= 25) return {Look::Standing, 3, f};
    if (f <= 50) return {Look::Standing, 1, f - 25};
    if (f <= 58) return {Look::Falling, 3, f - 50};
    if (f <= 61) return {Look::Lying, 3, std::max(60 - f, 0)};
    if (f <= 69) return {Look::Falling, 1, f - 61};
    if (f <= 71) return {Look::Lying, 1, std::max(70 - f, 0)};
    if (f == 72) return {Look::Dead, 3, 0};
    return {Look::Flat, 3, 0};
}

struct TreeCollection {
    const char* name;
    const char* tag;
    Crown crown;
    int frames;
    int kind;  // 0 large, 1 small, 2 shrub, 3 orchard
};

constexpr TreeCollection TREES[] = {
    {"tree_chestnut", "C", Crown::Round, 148, 0}, {"tree_oak", "O", Crown::Round, 148, 0},
    {"tree_pine", "P", Crown::Cone, 148, 0},      {"tree_birch", "B", Crown::Slim, 73, 1},
    {"tree_shrub1", "S", Crown::Bush, 25, 2},     {"tree_shrub2", "T", Crown::Tufts, 25, 2},
    {"tree_apple", "A", Crown::Apple, 100, 3},
};

bool write_tree(const std::string& folder, const TreeCollection& t) {
    Gm1Writer g(GM1_INDEXED);
    fill_plant_palettes(g);
    // The renderer draws at the tile's position less the anchor, moved by
    // (14, 6): the trunk's foot lands on the tile's middle.
    g.anchor_x = FOOT_X - 1;
    g.anchor_y = FOOT_Y - 2;
    for (int f = 1; f <= t.frames; ++f) {
        Look look{Look::Standing, 3, f};
        int32_t fruit = 0;
        if (t.kind == 0) look = large_tree_look(f);
        else if (t.kind == 1) look = small_tree_look(f);
        else if (t.kind == 3) {
            // Orchard stages: bare 1-25, blossom 26-50, ripe 51-75, leafy 76-100.
            const int band = (f - 1) / 25;
            look = {Look::Standing, band == 0 ? 1 : 2, (f - 1) % 25 + 1};
            fruit = band == 1 ? P_PINK : band == 2 ? P_RED : 0;
        }
        int w = 0, h = 0;
        std::vector<uint8_t> data = plant_frame(t.crown, look, fruit, w, h);
        if (t.kind == 3 && (f - 1) / 25 == 0) {
            // Bare: redraw without leaves.
            Canvas c(CANVAS_W, CANVAS_H);
            c.fill(FOOT_X - 1, FOOT_Y - 12, 3, 12, P_TRUNK);
            c.fill(FOOT_X - 7 + ((f - 1) % 25 - 12) / 4, FOOT_Y - 14, 15, 1, P_TRUNK);
            data = encode_rle8(c);
        }
        g.add(image_header(w, h), data);
    }
    const std::vector<uint8_t> bytes = g.bytes();
    return write_file(folder, std::string("gm/") + t.name + ".gm1", bytes.data(), bytes.size());
}

// The rock tiles: frames 1-64 rough land (by slope class, as the terrain
// art draws it); types 1-16 by size (1x1 to 4x4), each with size x size
// cells for each of the four turns, from its base frame. A rock's cell is
// a grey diamond marked with its type and turn under a boulder (the tile's
// upright part) whose height grows with the rock's size.
constexpr int ROCK_FRAMES = 544;
constexpr int ROCK_BASES[16] = {529, 533, 537, 541, 465, 481, 497, 513, 321, 357, 393, 429, 65, 129, 193, 257};

constexpr int ROW_START[16] = {14, 12, 10, 8, 6, 4, 2, 0, 0, 2, 4, 6, 8, 10, 12, 14};
constexpr int ROW_LEN[16] = {2, 6, 10, 14, 18, 22, 26, 30, 30, 26, 22, 18, 14, 10, 6, 2};

bool write_rocks(const std::string& folder, int frames) {
    Gm1Writer g(GM1_TILE);
    for (int f = 1; f <= frames; ++f) {
        int type = 0, size = 1, turn = 0;
        for (int k = 0; k < 16; ++k) {
            const int n = k / 4 + 1;
            if (f >= ROCK_BASES[k] && f < ROCK_BASES[k] + 4 * n * n) {
                type = k + 1, size = n, turn = (f - ROCK_BASES[k]) / (n * n);
            }
        }
        if (type == 0) {
            TerrainRole role;
            terrain_role("tile_rocks8", f - 1, role);
            g.add(image_header(30, 16), terrain_diamond(role, f - 1));
            continue;
        }
        // Grey by size, lighter with the turn; the type's number on top.
        const int base = 80 + size * 25;
        const uint16_t colour = rgb555(base + turn * 10, base + turn * 10, base - 10 + turn * 10);
        const uint16_t dark = rgb555(base / 2, base / 2, base / 2 - 5);
        Canvas c(30, 16);
        for (int r = 0; r < 16; ++r) c.fill(ROW_START[r], r, ROW_LEN[r], 1, colour);
        c.fill(ROW_START[7] + 2 + turn * 6, 7, 4, 2, rgb555(40, 40, 40));  // the turn's mark
        c.number((30 - Canvas::number_width(type)) / 2, 2, type, rgb555(20, 20, 20));
        std::vector<uint8_t> data;
        data.reserve(TILE_DIAMOND_BYTES);
        for (int r = 0; r < 16; ++r)
            for (int x = ROW_START[r]; x < ROW_START[r] + ROW_LEN[r]; ++x) {
                const uint16_t v = static_cast<uint16_t>(c.at(x, r) < 0 ? colour : c.at(x, r));
                data.push_back(static_cast<uint8_t>(v & 0xFF));
                data.push_back(static_cast<uint8_t>(v >> 8));
            }
        // The boulder: rounded at the top, as wide as the tile at its foot.
        const int rows = 10 + 4 * size;
        Canvas up(30, rows);
        for (int r = 0; r < rows; ++r) {
            const int half = std::min(14, 3 + r * 2);
            up.fill(15 - half, r, 2 * half, 1, r < 3 ? rgb555(200, 195, 185) : colour);
            up.set(15 - half, r, dark);
            up.set(14 + half, r, dark);
        }
        up.fill(1, rows - 1, 28, 1, dark);
        const std::vector<uint8_t> part = encode_rle16(up);
        data.insert(data.end(), part.begin(), part.end());
        Gm1ImageHeader hd = image_header(30, 16);
        hd.has_upright = 1;
        hd.upright_x = 0;
        hd.upright_width = 30;
        hd.part_height = static_cast<int16_t>(rows - 7);
        g.add(hd, data);
    }
    const std::vector<uint8_t> bytes = g.bytes();
    return write_file(folder, "gm/tile_rocks8.gm1", bytes.data(), bytes.size());
}

// The images the catalogue in the folder holds up to its last terrain
// collection (ground tiles and strips): every terrain image must keep an
// index the 16-bit tile layers can hold. -1 when a file does not read.
int64_t last_terrain_image(const std::string& folder, int32_t* rock_frames) {
    int64_t next_image = 1, last = 0;
    for (int i = 0; i < GM1_LIST_ENTRIES; ++i) {
        const std::string name(GM1_LIST[i], strnlen(GM1_LIST[i], GM1_NAME_SIZE));
        if (name == "null") break;
        std::ifstream in(folder + "/gm/" + name + ".gm1", std::ios::binary);
        Gm1Header h{};
        if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) continue;
        next_image += h.image_count;
        if (h.data_type == GM1_TILE || h.data_type == GM1_RAW16) last = next_image - 1;
        if (name == "tile_rocks8" && rock_frames != nullptr) *rock_frames = static_cast<int32_t>(h.image_count);
    }
    return last;
}

}  // namespace

bool write_plant_collections(const std::string& folder) {
    for (const TreeCollection& t : TREES)
        if (!write_tree(folder, t)) return false;
    // The catalogue leaves the rocks room for their 544 frames in the tile
    // layers' index range; should it not, as many as fit are written (the
    // largest rocks come first) and a note says so.
    int32_t current = 0;
    const int64_t last = last_terrain_image(folder, &current);
    const int64_t room = 32767 - last;
    const int frames = static_cast<int>(std::clamp<int64_t>(current + room, 0, ROCK_FRAMES));
    if (frames < ROCK_FRAMES)
        std::fprintf(stderr, "vk-datakit: tile_rocks8 holds %d of its %d frames (terrain index range)\n", frames,
                     ROCK_FRAMES);
    if (!write_rocks(folder, frames)) return false;
    return last_terrain_image(folder, nullptr) <= 32767;
}

}  // namespace vk::datakit
