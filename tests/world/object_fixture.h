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
#include "world/object_draw.h"
#include "world/world_fixture.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vk::object_fixture {

inline uint16_t rgb555(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint16_t>(std::clamp(v, 0, 255) >> 3); };
    return static_cast<uint16_t>((c(r) << 10) | (c(g) << 5) | c(b));
}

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
    {"floats", 260, 22, 4, false, 40, 220, 40},
    {"body_peasant", 8, 16, 30, true, 0, 0, 0, 8, 28},
    {"body_archer", 8, 20, 34, true, 0, 0, 0, 10, 32},
    {"anim_buildings2", 4, 60, 50, false, 170, 150, 120},
    {"body_missile", 4, 12, 3, false, 250, 250, 250},
    {"float_pop_circ", 230, 12, 12, false, 250, 60, 255},
    {"body_fire", 4, 12, 16, false, 250, 140, 20},
    {"cracks", 24, 6, 6, false, 20, 20, 20},
    {"floats_new", 320, 10, 10, false, 250, 200, 255},
    {"anim_goods", 40, 14, 10, false, 150, 100, 40},
    {"anim_flag_small", 40, 8, 10, true, 0, 0, 0},
    {"anim_windmill", 8, 10, 10, false, 240, 240, 240},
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
    std::vector<uint8_t> out(GM1_HEADER_BYTES + 24 * n + data.size());
    uint8_t* o = out.data();
    std::memcpy(o, &hd, GM1_HEADER_BYTES);
    o += GM1_HEADER_BYTES;
    std::memcpy(o, offsets.data(), 4 * n);
    std::memcpy(o + 4 * n, sizes.data(), 4 * n);
    std::memcpy(o + 8 * n, headers.data(), GM1_IMAGE_HEADER_BYTES * n);
    std::memcpy(o + 24 * n, data.data(), data.size());
    return out;
}

// A fresh sprite store with only the object art, converted for the 5-5-5
// pixels the tests read.
inline bool load_object_art() {
    g_display.pixel_format = PIXEL_FORMAT_555;
    SpriteStore& s = g_sprite_store;
    s.init_sprite_store(4u << 20, PICTURE_AREA_BYTES);
    if (s.status != 0) return false;
    for (const ArtPlan& p : OBJECT_ART) {
        const std::vector<uint8_t> bytes = gm1_bytes(p);
        if (!s.load_gm1_bytes(collection_number(p.name), bytes.data(), bytes.size(), p.name)) return false;
    }
    return true;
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
    mi.tile = tile_at(x, y);
    mi.collection = static_cast<int16_t>(collection_number(collection));
    mi.frame = frame;
    mi.screen_offset_x = 15;
    mi.screen_offset_y = 8;
    mi.height = static_cast<int16_t>(height);
    WorldMap& m = g_world_map;
    int16_t* link = &m.missile_list_head[mi.tile];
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

}  // namespace vk::object_fixture
