// Test art and records for the map's objects: small solid sprites in a
// colour per collection (palettised ones in the lord's colour), loaded into
// the sprite store in a fixed order, and helpers that place buildings,
// persons and missiles on a flat world.
#pragma once

#include "buildings/structures.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/display/display.h"
#include "platform/sprites/sprite_store.h"
#include "world/editor_plants.h"
#include "world/object_draw.h"
#include "world/vegetation.h"
#include "world/world_map.h"
#include "render_fixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vk::object_fixture {

using render_fixture::rgb555;

struct ArtPlan {
    const char* name;
    int32_t frames;
    int32_t w, h;
    bool indexed;
    int r, g, b;
    int32_t anchor_x = 0, anchor_y = 0;
};

// Masks are the blue of their frames (full blue: opaque).
// Persons stand on their anchor at the bottom centre of the image.
inline const ArtPlan OBJECT_ART[] = {
    {"floats", 260, 22, 4, false, 40, 220, 40},        {"body_peasant", 8, 16, 30, true, 0, 0, 0, 8, 28},
    {"body_archer", 8, 20, 34, true, 0, 0, 0, 10, 32}, {"anim_buildings2", 4, 60, 50, false, 170, 150, 120},
    {"body_missile", 4, 12, 3, false, 250, 250, 250},  {"float_pop_circ", 230, 12, 12, false, 250, 60, 255},
    {"body_fire", 4, 12, 16, false, 250, 140, 20},     {"cracks", 24, 6, 6, false, 20, 20, 20},
    {"floats_new", 320, 10, 10, false, 250, 200, 255}, {"anim_goods", 40, 14, 10, false, 150, 100, 40},
    {"anim_flag_small", 40, 8, 10, true, 0, 0, 0},     {"anim_windmill", 8, 10, 10, false, 240, 240, 240},
};

// The colour index of a palettised image, and the colours of the lords.
constexpr uint8_t LORD_INDEX = 2;
constexpr int LORD_RGB[10][3] = {{200, 30, 30},  {230, 130, 20}, {230, 210, 40}, {40, 70, 210},  {120, 120, 120},
                                 {140, 50, 170}, {80, 170, 230}, {40, 160, 50},  {150, 100, 50}, {220, 220, 200}};

inline std::vector<uint8_t> gm1_bytes(const ArtPlan& p) {
    std::vector<uint8_t> data;
    std::vector<uint32_t> offsets, sizes;
    std::vector<Gm1ImageHeader> headers;
    for (int32_t f = 1; f <= p.frames; ++f) {
        offsets.push_back(static_cast<uint32_t>(data.size()));
        // Frames differ in brightness a little, edges are dark.
        const int lift = (f % 4) * 12;
        const uint16_t fill = rgb555(p.r + lift, p.g + lift, p.b + lift);
        const uint16_t edge = static_cast<uint16_t>((fill >> 1) & 0x3DEF);
        for (int32_t y = 0; y < p.h; ++y) {
            for (int32_t x0 = 0; x0 < p.w; x0 += 32) {
                const int32_t n = std::min(32, p.w - x0);
                data.push_back(static_cast<uint8_t>(RUN_LITERAL | (n - 1)));
                for (int32_t k = 0; k < n; ++k) {
                    const int32_t x = x0 + k;
                    const bool border = x == 0 || y == 0 || x == p.w - 1 || y == p.h - 1;
                    if (p.indexed) {
                        data.push_back(border ? 10 : LORD_INDEX);
                    } else {
                        const uint16_t v = border ? edge : fill;
                        data.push_back(static_cast<uint8_t>(v));
                        data.push_back(static_cast<uint8_t>(v >> 8));
                    }
                }
            }
            data.push_back(RUN_END_OF_LINE);
        }
        sizes.push_back(static_cast<uint32_t>(data.size()) - offsets.back());
        Gm1ImageHeader h{};
        h.width = static_cast<int16_t>(p.w);
        h.height = static_cast<int16_t>(p.h);
        headers.push_back(h);
    }
    Gm1Header hd{};
    const size_t n = static_cast<size_t>(p.frames);
    hd.image_count = static_cast<uint32_t>(n);
    hd.data_type = p.indexed ? GM1_INDEXED : GM1_RLE16;
    hd.anchor_x = p.anchor_x;
    hd.anchor_y = p.anchor_y;
    hd.data_size = static_cast<uint32_t>(data.size());
    if (p.indexed)
        for (int pal = 0; pal < GM1_PALETTE_COUNT; ++pal) {
            hd.palettes[pal][10] = rgb555(16, 16, 16);
            hd.palettes[pal][LORD_INDEX] = rgb555(LORD_RGB[pal][0], LORD_RGB[pal][1], LORD_RGB[pal][2]);
        }
    return render_fixture::pack_gm1(hd, offsets, sizes, headers, data);
}

// The object art added to the sprite store as it is.
inline bool add_object_art() {
    SpriteStore& s = g_sprite_store;
    for (const ArtPlan& p : OBJECT_ART) {
        const std::vector<uint8_t> bytes = gm1_bytes(p);
        if (!s.load_gm1_bytes(collection_number(p.name), bytes.data(), bytes.size(), p.name)) return false;
    }
    return true;
}

// A fresh sprite store with only the object art, converted for the 5-5-5
// pixels the tests read.
inline bool load_object_art() {
    g_display.pixel_format = PIXEL_FORMAT_555;
    g_sprite_store.init_sprite_store(4u << 20, PICTURE_AREA_BYTES);
    return g_sprite_store.status == 0 && add_object_art();
}

// ---------------------------------------------------------------------------
// Plant art: the tree, shrub and orchard collections, palettised, one leaf
// colour per palette. A standing plant's crown and trunk grow with the size
// class its frame stands for, and lean with the sway step; a felled plant
// is a pile of logs, a dead one a grey trunk, the flat view a dark disc.

enum class Crown { Round, Cone, Slim, Bush, Apple };

struct PlantArt {
    const char* name;
    int32_t frames;
    Crown crown;
    int32_t kind;  // 0 large tree, 1 birch, 2 shrub, 3 orchard
};

inline const PlantArt PLANT_ART[] = {
    {"tree_chestnut", 148, Crown::Round, 0}, {"tree_oak", 148, Crown::Round, 0},  {"tree_pine", 148, Crown::Cone, 0},
    {"tree_birch", 73, Crown::Slim, 1},      {"tree_shrub1", 25, Crown::Bush, 2}, {"tree_shrub2", 25, Crown::Bush, 2},
    {"tree_apple", 100, Crown::Apple, 3},
};

// Palette indexes of the plant art.
enum : uint8_t { PX_CLEAR = 0, PX_TRUNK = 3, PX_LEAF = 4, PX_DARK_LEAF = 5, PX_LOG = 6, PX_GREY = 7, PX_FRUIT = 8 };
constexpr int PLANT_LEAF[10][3] = {{60, 150, 50}, {90, 160, 40},  {50, 130, 80},  {120, 150, 40}, {150, 140, 40},
                                   {40, 110, 40}, {170, 110, 40}, {80, 140, 110}, {110, 170, 70}, {180, 70, 40}};
constexpr int32_t PLANT_W = 48, PLANT_H = 72, PLANT_FOOT_X = 24, PLANT_FOOT_Y = 68;

// What frame f (from 1) of a plant collection shows: -1 standing of size
// class 0..3 (returned in `size`), 1 logs, 2 dead, 3 flat.
inline int32_t plant_look(const PlantArt& a, int32_t f, int32_t& size, int32_t& sway) {
    size = 3, sway = 13;
    if (a.kind == 0) {
        if (f <= 100) return size = 3 - (f - 1) / 25, sway = (f - 1) % 25 + 1, -1;
        return f <= 146 ? 1 : f == 147 ? 2 : 3;
    }
    if (a.kind == 1) {
        if (f <= 50) return size = f <= 25 ? 3 : 1, sway = (f - 1) % 25 + 1, -1;
        return f <= 71 ? 1 : f == 72 ? 2 : 3;
    }
    return size = a.kind == 2 ? 1 : 1 + (f - 1) / 50, sway = (f - 1) % 25 + 1, -1;
}

inline std::vector<uint8_t> plant_gm1_bytes(const PlantArt& a) {
    std::vector<uint8_t> data;
    std::vector<uint32_t> offsets, sizes;
    std::vector<Gm1ImageHeader> headers;
    std::vector<uint8_t> c(static_cast<size_t>(PLANT_W) * PLANT_H);
    auto put = [&](int32_t x, int32_t y, uint8_t v) {
        if (x >= 0 && y >= 0 && x < PLANT_W && y < PLANT_H) c[static_cast<size_t>(y) * PLANT_W + x] = v;
    };
    auto box = [&](int32_t x, int32_t y, int32_t w, int32_t h, uint8_t v) {
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) put(x + i, y + j, v);
    };
    for (int32_t f = 1; f <= a.frames; ++f) {
        std::fill(c.begin(), c.end(), PX_CLEAR);
        int32_t size = 0, sway = 0;
        const int32_t look = plant_look(a, f, size, sway);
        static constexpr int32_t RADIUS[4] = {4, 7, 11, 15}, TRUNK[4] = {6, 10, 16, 22};
        const bool low = a.crown == Crown::Bush;
        const int32_t r = low ? 7 : RADIUS[size], trunk = low ? 2 : TRUNK[size];
        if (look == -1) {
            box(PLANT_FOOT_X - 1, PLANT_FOOT_Y - trunk, 3, trunk, PX_TRUNK);
            const int32_t cx = PLANT_FOOT_X + (sway - 13) / 4, cy = PLANT_FOOT_Y - trunk - r + 2;
            for (int32_t dy = -2 * r; dy <= r; ++dy)
                for (int32_t dx = -r; dx <= r; ++dx) {
                    bool in = false;
                    if (a.crown == Crown::Cone) in = dy <= r / 2 && std::abs(dx) * 3 <= (dy + 2 * r);
                    else if (a.crown == Crown::Slim) in = std::abs(dx) * 2 <= r && dy >= -2 * r;
                    else in = dx * dx + dy * dy <= r * r + r;
                    if (in)
                        put(cx + dx, cy + dy,
                            (dx + dy) % 5 == 0 || dx * dx + dy * dy > (r - 2) * (r - 2) + 6 ? PX_DARK_LEAF : PX_LEAF);
                }
            if (a.crown == Crown::Apple)
                for (int32_t k = 0; k < 5; ++k) box(cx - r / 2 + k * r / 4, cy - r / 3 + (k % 2) * 3, 2, 2, PX_FRUIT);
        } else if (look == 1) {
            for (int32_t k = 0; k < 5; ++k)
                box(PLANT_FOOT_X - 8 + (k % 3) * 6, PLANT_FOOT_Y - 3 - (k / 3) * 3, 5, 2, PX_LOG);
        } else if (look == 2) {
            box(PLANT_FOOT_X - 1, PLANT_FOOT_Y - 20, 3, 20, PX_GREY);
            box(PLANT_FOOT_X - 6, PLANT_FOOT_Y - 16, 12, 1, PX_GREY);
        } else {
            box(PLANT_FOOT_X - 8, PLANT_FOOT_Y - 6, 17, 5, PX_DARK_LEAF);
        }
        // Palettised runs: skips over clear pixels, literals of up to 32.
        offsets.push_back(static_cast<uint32_t>(data.size()));
        for (int32_t y = 0; y < PLANT_H; ++y) {
            const uint8_t* row = &c[static_cast<size_t>(y) * PLANT_W];
            int32_t end = PLANT_W;
            while (end > 0 && row[end - 1] == PX_CLEAR) --end;
            for (int32_t x = 0; x < end;) {
                int32_t n = 1;
                const bool clear = row[x] == PX_CLEAR;
                while (x + n < end && n < 32 && (row[x + n] == PX_CLEAR) == clear) ++n;
                data.push_back(static_cast<uint8_t>((clear ? RUN_SKIP : RUN_LITERAL) | (n - 1)));
                if (!clear) data.insert(data.end(), row + x, row + x + n);
                x += n;
            }
            data.push_back(RUN_END_OF_LINE);
        }
        sizes.push_back(static_cast<uint32_t>(data.size()) - offsets.back());
        Gm1ImageHeader h{};
        h.width = PLANT_W;
        h.height = PLANT_H;
        headers.push_back(h);
    }
    Gm1Header hd{};
    const size_t n = static_cast<size_t>(a.frames);
    hd.image_count = static_cast<uint32_t>(n);
    hd.data_type = GM1_INDEXED;
    // The renderer draws at the tile less the anchor, moved by (14, 6): the
    // foot lands on the tile's middle.
    hd.anchor_x = PLANT_FOOT_X - 1;
    hd.anchor_y = PLANT_FOOT_Y - 2;
    hd.data_size = static_cast<uint32_t>(data.size());
    for (int pal = 0; pal < GM1_PALETTE_COUNT; ++pal) {
        const int* l = PLANT_LEAF[pal];
        hd.palettes[pal][PX_TRUNK] = rgb555(100, 65, 35);
        hd.palettes[pal][PX_LEAF] = rgb555(l[0], l[1], l[2]);
        hd.palettes[pal][PX_DARK_LEAF] = rgb555(l[0] * 2 / 3, l[1] * 2 / 3, l[2] * 2 / 3);
        hd.palettes[pal][PX_LOG] = rgb555(150, 105, 60);
        hd.palettes[pal][PX_GREY] = rgb555(130, 125, 120);
        hd.palettes[pal][PX_FRUIT] = rgb555(210, 30, 30);
    }
    return render_fixture::pack_gm1(hd, offsets, sizes, headers, data);
}

// The plant art added to the sprite store as it is.
inline bool add_plant_art() {
    SpriteStore& s = g_sprite_store;
    for (const PlantArt& a : PLANT_ART) {
        const std::vector<uint8_t> bytes = plant_gm1_bytes(a);
        if (!s.load_gm1_bytes(collection_number(a.name), bytes.data(), bytes.size(), a.name)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Vegetation records on the map.

// A plant of a type and growth stage at (x, y), marked on its tile.
inline int32_t put_plant(int32_t x, int32_t y, int32_t type, int32_t stage) {
    Vegetation& v = g_vegetation;
    const int32_t slot = v.plant_add(x, y, type, plant_size(type, stage), 0, 0, stage);
    if (slot != 0) v.mark_new_plant_tile(slot);
    return slot;
}

// A rock of a type (its size by fours) turned to a direction, its corner at
// (x, y): its cells become rough blocking land holding the rock, whose
// ground sprites the map passes then stamp from its anchor tile.
inline int32_t put_rock(int32_t x, int32_t y, int32_t type, int32_t direction) {
    const int32_t n = (type - 1) / 4 + 1;
    const int32_t slot = g_vegetation.rock_add(x, y, type, n, direction);
    if (slot == 0) return 0;
    WorldMap& m = g_world_map;
    for (int32_t i = 0; i < n * n; ++i) {
        const FootprintCellPos c = footprint_cell_at(i, n, m.rotation);
        const int32_t t = tile_at(x + c.dx, y + c.dy);
        if (t < 0) continue;
        m.tile_flags[t] |= TILE_ROUGH_BLOCKING;
        m.plant_id[t] = static_cast<int16_t>(ROCK_ID_BASE + slot);
    }
    return slot;
}

inline const ArtPlan& plan(const char* name) {
    for (const ArtPlan& p : OBJECT_ART)
        if (std::strcmp(p.name, name) == 0) return p;
    return OBJECT_ART[0];
}

// The 5-5-5 pixel of a lord's palette colour.
inline uint16_t lord_pixel(int32_t palette) {
    return rgb555(LORD_RGB[palette][0], LORD_RGB[palette][1], LORD_RGB[palette][2]);
}

// Clears the person, missile and building tables and their map lists.
inline void clear_objects() {
    WorldMap& m = g_world_map;
    std::memset(m.unit_list_head, 0, sizeof m.unit_list_head);
    std::memset(m.missile_list_head, 0, sizeof m.missile_list_head);
    std::memset(m.building_id, 0, sizeof m.building_id);
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        m.tile_flags[t] &= ~TILE_FOOTPRINT_OPEN;
        m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~0xcu);
    }
    g_chimp_manager.clear_all_chimps();
    missile_table_reset();
    g_structure_table.clear_structure_slots();
}

// A person in a slot at a tile, appended to the tile's list.
inline Chimp& put_person(int32_t slot, int32_t x, int32_t y, const char* collection, int32_t frame, int32_t lord) {
    Chimp& c = g_chimp_manager.slots[slot];
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    c.status = CHIMP_ACTIVE;
    c.type = 1;
    c.player = static_cast<int16_t>(lord);
    c.param = lord;
    c.sprite_set = static_cast<int16_t>(collection_number(collection));
    c.gfx_no = frame;
    c.anchor_x = static_cast<int16_t>(plan(collection).anchor_x);
    c.anchor_y = static_cast<int16_t>(plan(collection).anchor_y);
    c.sprite_dx = 15;
    c.sprite_dy = 8;
    c.tile_x = static_cast<int16_t>(x);
    c.tile_y = static_cast<int16_t>(y);
    c.tile = tile_at(x, y);
    c.z = g_world_map.height[c.tile];
    c.size_class = 1;
    c.pick_box_y = 2;
    c.health_tenths = 10;
    WorldMap& m = g_world_map;
    int16_t* link = &m.unit_list_head[c.tile];
    while (*link != 0) link = &g_chimp_manager.slots[*link].next_chimp;
    *link = static_cast<int16_t>(slot);
    return c;
}

// A missile in a slot at a tile, appended to the tile's list.
inline Missile& put_missile(int32_t slot, int32_t x, int32_t y, const char* collection, int32_t frame, int32_t height) {
    Missile& mi = g_missile_table.slots[slot];
    mi = Missile{};
    mi.state = 1;
    mi.kind = 1;
    mi.tile_index = tile_at(x, y);
    mi.sprite_set = static_cast<int16_t>(collection_number(collection));
    mi.frame = frame;
    mi.screen_dx = 15;
    mi.screen_dy = 8;
    mi.pos[2] = static_cast<int16_t>(height);
    WorldMap& m = g_world_map;
    int16_t* link = &m.missile_list_head[mi.tile_index];
    while (*link != 0) link = &g_missile_table.slots[*link].next_on_tile;
    *link = static_cast<int16_t>(slot);
    return mi;
}

// A building of a type whose footprint's cells carry it; its drawing tile
// (appearance bit 4 or 8) is the footprint's front corner.
inline Structure& put_building(int32_t slot, int32_t type, int32_t x, int32_t y, int32_t size, int32_t draw_bits) {
    Structure& s = g_structure_table.slots[slot];
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    s.state = STRUCTURE_LIVE;
    s.type = static_cast<int16_t>(type);
    s.owner = 1;
    s.owner_extra = 1;
    s.footprint_size = size;
    s.tile_x = static_cast<int16_t>(x);
    s.tile_y = static_cast<int16_t>(y);
    s.tile = tile_at(x, y);
    s.hit_points = s.max_hit_points = 100;
    WorldMap& m = g_world_map;
    for (int32_t dy = 0; dy < size; ++dy)
        for (int32_t dx = 0; dx < size; ++dx) {
            const int32_t t = tile_at(x + dx, y + dy);
            m.building_id[t] = static_cast<int16_t>(slot);
            m.tile_flags[t] |= TILE_FOOTPRINT_OPEN;
        }
    m.appearance_bits[tile_at(x + size - 1, y + size - 1)] |= static_cast<uint16_t>(draw_bits);
    return s;
}

// ---------------------------------------------------------------------------
// The scene of trees, rocks, a building, people and missiles.

// Trees of four kinds in several growth stages, a shrub and rocks of three
// sizes around (cx, cy), through the vegetation records; the map passes
// must run after this so that the rocks stamp their cells.
inline void put_trees_and_rocks(int32_t cx, int32_t cy) {
    g_vegetation.vegetation_clear();
    put_plant(cx - 4, cy - 3, 2, 3);  // a full-grown oak
    put_plant(cx - 1, cy - 5, 1, 2);  // a chestnut one stage younger
    put_plant(cx + 3, cy - 4, 3, 1);  // a young pine
    put_plant(cx + 5, cy - 1, 3, 0);  // a pine sapling
    put_plant(cx - 5, cy + 1, 4, 3);  // a birch
    put_plant(cx - 3, cy + 4, 4, 1);  // a young birch
    put_plant(cx + 1, cy + 5, 5, 4);  // a shrub
    put_rock(cx + 4, cy + 2, 1, 0);   // rocks of one, two and three tiles a side
    put_rock(cx - 7, cy - 2, 6, 2);
    put_rock(cx + 5, cy + 4, 10, 4);
}

// A building with a body over the tiles behind it, a peasant in front of it
// (slot 1), one on its footprint, a selected archer, an arrow in flight, a
// fire and a flying rock with its shadow, around (cx, cy).
inline void put_building_people_and_missiles(int32_t cx, int32_t cy) {
    clear_objects();
    Structure& b = put_building(1, 12, cx - 2, cy - 2, 3, 4);
    b.sprite_set = static_cast<int16_t>(collection_number("anim_buildings2"));
    b.work_frame = 1;
    b.may_work = 1;
    b.anchor_x = -15;
    b.anchor_y = -50;
    put_person(1, cx + 1, cy + 1, "body_peasant", 1, 1);
    put_person(2, cx - 1, cy - 1, "body_peasant", 2, 3);  // on the footprint: four rows later
    Chimp& archer = put_person(3, cx + 2, cy, "body_archer", 1, 4);
    archer.selected = 1;
    archer.health_tenths = 6;
    Missile& arrow = put_missile(1, cx + 2, cy + 2, "body_missile", 1, 30);
    arrow.colour = 1;
    Missile& fire = put_missile(2, cx - 3, cy + 2, "body_fire", 1, 0);
    fire.kind = 9;
    Missile& rock = put_missile(3, cx + 3, cy - 1, "body_missile", 2, 60);
    rock.kind = 23;
    rock.shadow_frame = 3;
}

}  // namespace vk::object_fixture
