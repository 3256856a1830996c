// The world renderer: one frame of the visible map into the view surface,
// row by row in screen order, with the terrain pass (tile tops, animated
// water and ground, corner pieces, overlays, side strips), the building pass
// and the draw buckets that delay standing sprites by a few rows.
#include "buildings/structures.h"
#include "net/net_session.h"
#include "platform/input/mouse.h"
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/host_interface.h"
#include "platform/sprites/sprite_store.h"
#include "world/building_sprites.h"
#include "world/object_draw.h"
#include "world/screen_order.h"
#include "world/tile_appearance.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <algorithm>
#include <cstring>

namespace vk {

namespace {

constexpr int32_t WATER_CYCLE12[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr int32_t RIPPLE_TABLE[33] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0,
                                      0, 1, 1, 1, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0};

struct PitchBubbles {
    uint8_t a[512], b[512], c[256];
    constexpr PitchBubbles() : a(), b(), c() {
        constexpr uint8_t A_RUN[29] = {1, 2, 3, 4, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15};
        for (int32_t i = 0; i < 29; ++i) a[33 + i] = A_RUN[i];
        for (int32_t i = 0; i < 15; ++i) b[33 + i] = c[33 + i] = static_cast<uint8_t>(i + 1);
    }
};
constexpr PitchBubbles PITCH_BUBBLE_TABLES;

int32_t now_ms() {
    Host* h = host();
    return h != nullptr ? static_cast<int32_t>(h->millis()) : 0;
}

// A collection's number in the built-in list (0 when absent).
int32_t collection_named(const char* name) {
    for (int32_t i = 0; i < GM1_LIST_ENTRIES; ++i) {
        if (std::strncmp(GM1_LIST[i], "null", GM1_NAME_SIZE) == 0) break;
        if (std::strncmp(GM1_LIST[i], name, GM1_NAME_SIZE) == 0) return i + 1;
    }
    return 0;
}

struct Collections {
    int32_t tile_data = collection_named("tile_data");
    int32_t anim_castle = collection_named("anim_castle");
    int32_t anim_whitecaps = collection_named("anim_whitecaps");
};
const Collections& collections() {
    static const Collections c;
    return c;
}

constexpr int32_t floor_div(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

class FrameRenderer {
public:
    FrameRenderer() : v(g_world_view), m(g_world_map), s(g_sprite_store), req(g_tile_draw_request) {}

    void draw() {
        world_anim_clocks();
        water_sparkles_update();
        const int32_t mode = g_display.screen_mode;
        screen_height = mode == 2 ? 768 : (mode == 3 ? 1024 : 600);
        const int32_t Q = v.zoom != 0 ? 4 : 0;
        table_start = tile_order_start(m.rotation);
        int32_t W = floor_div(v.scroll_x, 32) + floor_div(v.scroll_y, 16) * 401 - 2;
        draw_queue_reset();
        find_centre_tile(W + 2);

        const int32_t held_half = s.half_scale, held_target = s.draw_target;
        const int32_t held_clip0 = s.view_clip[0], held_clip1 = s.view_clip[1];
        s.half_scale = v.zoom;
        s.set_view_clip(0, v.zoom != 0 ? 2 * screen_height + 32 : screen_height + 24);
        v.building_under_mouse = v.chimp_under_mouse = 0;
        s.draw_target = 1;
        v.hidden_tile_count = v.strip_count = 0;
        view = g_display.view_pixels;
        {
            const int32_t px = v.view_origin_x + g_cursor_set.mouse_x, py = v.view_origin_y + g_cursor_set.mouse_y;
            v.mouse_pixel = (px >= 0 && px < VIEW_WIDTH && py >= 0 && py < VIEW_VISIBLE_HEIGHT) ? py * VIEW_PITCH + px : -1;
        }

        int32_t y = 8;
        for (int32_t j = 0; j < v.draw_rows + 42; ++j) {
            draw_queue_flush();
            const bool shifted = (j & 1) == 0;
            const int32_t count = shifted ? v.draw_columns : v.draw_columns + 1;
            if (j >= v.draw_rows) {
                const int32_t probe = tile_of(W + Q + 8);
                if (probe < 0 || (m.tile_flags[probe] & TILE_BORDER_MASK) != 0) break;
            }
            const int32_t row_x = 70 + 32 * Q + (shifted ? 16 : 0);
            for (int32_t i = Q; i < count; ++i) {
                const int32_t L = tile_of(W + i);
                if (L < 0) continue;
                const bool inner = i >= 2 && i < count - 2;
                const int32_t x = row_x + 32 * (i - Q);
                terrain_tile(L, x, y, inner);
            }
            for (int32_t i = Q; i < count; ++i) {
                const int32_t L = tile_of(W + i);
                if (L < 0 || (m.tile_flags[L] & TILE_BORDER_MASK) != 0) continue;
                const bool inner = i >= 2 && i < count - 2;
                building_tile(L, row_x + 32 * (i - Q), y, inner);
            }
            W += shifted ? 200 : 201;
            y += 8;
        }
        for (int32_t k = 0; k < DRAW_BUCKETS; ++k) draw_queue_flush();

        if (m.playable_size == 160 && mode == 2 && v.zoom != 0 && world_view_panel_hidden() != 0 && view != nullptr) {
            const uint16_t black = g_display.ui_colours[COLOUR_BLACK];
            for (int32_t row = 716; row <= 785 && row < VIEW_VISIBLE_HEIGHT; ++row)
                std::fill(view + static_cast<ptrdiff_t>(row) * VIEW_PITCH, view + static_cast<ptrdiff_t>(row) * VIEW_PITCH + 1400,
                          black);
        }
        v.ghost_kind = -1;
        tile_overlays_clear();
        s.view_clip[0] = held_clip0;
        s.view_clip[1] = held_clip1;
        s.half_scale = held_half;
        s.draw_target = held_target;
    }

private:
    WorldView& v;
    WorldMap& m;
    SpriteStore& s;
    TileDrawRequest& req;
    uint16_t* view = nullptr;
    int32_t screen_height = 600;
    int32_t table_start = TILE_ORDER_LEAD;

    // The tile of a position of the current rotation's table; -1 outside it.
    int32_t tile_of(int32_t entry) const {
        if (entry < 0 || entry >= MAP_TILES) return -1;
        return g_screen_order.tile_order[table_start + entry];
    }

    int32_t displayed(int32_t h) const { return m.displayed_height[std::clamp(h, 0, 255)]; }

    void find_centre_tile(int32_t entry) {
        const int32_t t = tile_of(entry);
        if (t < 0) return;
        const int32_t y = TILE_ROW[static_cast<size_t>(t)];
        const int32_t x = tile_x(t, y);
        const int32_t dx = v.centre_tile_dx, dy = v.centre_tile_dy;
        switch (m.rotation) {
            case 6: v.centre_tile_x = x + dy, v.centre_tile_y = y - dx; break;
            case 4: v.centre_tile_x = x - dx, v.centre_tile_y = y - dy; break;
            case 2: v.centre_tile_x = x - dy, v.centre_tile_y = y + dx; break;
            default: v.centre_tile_x = x + dx, v.centre_tile_y = y + dy; break;
        }
    }

    // The view-surface pixel under the mouse, kept for the pixel test.
    uint16_t* mouse_pixel() const {
        if (view == nullptr || v.mouse_pixel < 0 || v.mouse_pixel >= VIEW_PITCH * VIEW_HEIGHT) return nullptr;
        return view + v.mouse_pixel;
    }

    // The upright part of a tile image: a run-length picture after the diamond.
    void draw_upright(int32_t image, int32_t x, int32_t y, int32_t rise, int32_t elevation) {
        const Gm1ImageHeader* h = s.image_info(image);
        if (h == nullptr || h->has_upright == 0) return;
        const uint8_t* data = s.image_data(image);
        if (data == nullptr || s.image_size[image] <= TILE_DIAMOND_BYTES) return;
        s.blit_rle16(x + h->upright_x, y + rise - h->part_height - elevation, h->upright_width, h->part_height + 7,
                     data + TILE_DIAMOND_BYTES);
    }

    void draw_overlays(int32_t L, int32_t x, int32_t y, int32_t h, int32_t pass_flag) {
        int32_t guard = 0;
        for (int32_t e = m.overlay_sprite[L]; e > 0 && e < v.overlay_next && e < TILE_OVERLAY_ENTRIES && guard < TILE_OVERLAY_ENTRIES;
             e = v.overlays[e].next, ++guard) {
            const TileOverlay& o = v.overlays[e];
            if ((o.flags & pass_flag) == 0) continue;
            int32_t hh = h;
            if (pass_flag == 1 && (o.flags & 8) != 0) hh = m.displayed_height[std::clamp<int32_t>(m.height[L], 0, 255)];
            if (pass_flag == 2 && (m.appearance_bits[L] & 0x10) != 0) {
                const int32_t held = palette_collection;
                palette_collection = o.collection;
                draw_queue_add(0, x + o.dx, y + o.dy - hh, o.frame, o.flags, o.collection, 0);
                palette_collection = held;
                continue;
            }
            draw_overlay_entry(o.collection, o.frame, o.flags, x + o.dx, y + o.dy - hh);
        }
    }

public:
    void draw_overlay_entry(int32_t collection, int32_t frame, int32_t flags, int32_t x, int32_t y) {
        const int32_t held_lord = palette_lord, held_coll = palette_collection;
        if ((flags & 4) != 0) {
            palette_collection = collection;
            palette_lord = (flags & 0x10) != 0 ? 0 : g_net_session.local_slot;
        }
        if ((flags & 0x20) != 0)
            s.draw_image_masked(collection, frame, x, y, collection, frame + (flags >> 16), 0);
        else if ((flags >> 16) != 0)
            s.draw_image_level(collection, frame, x, y, (flags >> 16) & 0xffff);
        else
            s.draw_image(collection, frame, x, y);
        palette_lord = held_lord;
        palette_collection = held_coll;
    }

private:
    void terrain_tile(int32_t L, int32_t x, int32_t y, bool inner) {
        const uint32_t f = m.tile_flags[L];
        req.x = x;
        req.row = y;
        req.rise = 0;
        if ((f & TILE_BORDER_MASK) != 0) {
            if (!inner) return;
            req.image = s.image_index(collections().tile_data, 321);
            req.elevation = 0;
            s.draw_tile_top(req);
            return;
        }
        const int32_t r = static_cast<uint16_t>(m.tile_random[L]);
        const int32_t p = r & 15;
        const uint16_t bits = m.appearance_bits[L];
        const int32_t ground = m.ground_sprite[L];
        int32_t image = ground;
        if (v.debug_tile_colouring == 1 && m.region_id[L] != 0) {
            image = s.image_index(collections().tile_data, m.region_id[L] % 64 + 1);
        } else if (v.debug_tile_colouring == 2 && m.step_mask[L] != 0) {
            const uint8_t u = static_cast<uint8_t>(255 - m.step_mask[L]);
            const int32_t k = (8 - m.rotation) & 7;
            const uint8_t rot = static_cast<uint8_t>((u << k) | (u >> ((8 - k) & 7)));
            image = s.image_index(collections().tile_data, 65 + rot);
        }
        int32_t elevation = 0, strip_rows = 0, rise = 0, sparkle = 0;
        if ((f & TILE_WATER) != 0) {
            strip_rows = 8;
            const int32_t sea = terrain_frame(COLL_TILE_SEA_NEW_01, 0);
            if ((m.texture_kind[L] & 0x08) != 0) {
                if ((bits & 0x20) != 0) rise = 90;
                int32_t fr = p + v.fast_counter;
                if (fr >= 16) fr -= 16;
                image = ground + fr;
            } else if ((bits & 0x80) != 0) {
                image = ground + WATER_CYCLE12[(p / 2 + v.slow_counter) % 12];
            } else if ((bits & 0x40) != 0 && (ground == sea + 1500 || ground == sea + 1506 || ground == sea + 1518)) {
                const int32_t t = (v.slow_counter + (r & 127)) % 32;
                const int32_t mod = ground == sea + 1500 ? 6 : (ground == sea + 1506 ? 12 : 18);
                image = t < 18 ? ground + t % mod : sea + 1488 + WATER_CYCLE12[t % 12];
            } else if ((bits & 0x100) != 0) {
                image = ground + 34 * RIPPLE_TABLE[std::clamp(v.ripple_counter, 0, 32)];
            } else if ((bits & 0x200) == 0) {
                for (const WaterSparkle& sp : v.sparkles)
                    if (sp.tile == L) sparkle = sp.frame + 8 * (r & 3) + 1;
            }
        } else if ((f & TILE_RIVER) != 0) {
            elevation = displayed(m.height[L]);
            strip_rows = m.side_height[L];
            const int32_t l2 = static_cast<uint16_t>(m.layer2_sprite[L]);
            const uint8_t k = m.texture_kind[L];
            bool animated = true;
            if ((k & 0xc8) != 0) image = ground + (l2 + v.fast_counter) % 16;
            else if ((k & 7) != 0) image = ground + (l2 + v.fast_counter / 2) % 8;
            else if ((k & 0x10) != 0) image = ground + (l2 + v.fast_counter) % 16;
            else if ((k & 0x20) != 0) image = ground + ((l2 >> 10) + v.fast_counter / 2) % 8;
            else animated = false;
            if (animated && (bits & 0x20) != 0) rise = 90;
        } else if (f == 0xa0008000u) {
            elevation = displayed(m.height[L]);
            strip_rows = m.side_height[L];
            const int32_t k = r & 7;
            const int32_t limit = k <= 1 ? 510 : (k <= 5 && k >= 4 ? 254 : 126);
            int32_t counter = static_cast<uint16_t>(m.layer2_sprite[L]);
            if (counter > limit + 1) counter = 0;  // a loaded value out of range
            if (v.step_flag != 0 && ++counter > limit) counter = 0;
            m.layer2_sprite[L] = static_cast<int16_t>(counter);
            const int32_t phase = k == 0 ? PITCH_BUBBLE_TABLES.a[counter & 511]
                                         : (k == 1 ? PITCH_BUBBLE_TABLES.b[counter & 511] : PITCH_BUBBLE_TABLES.c[counter & 255]);
            image = ground + phase;
        } else {
            const bool lowered = (f & TILE_WALL_PIECE) != 0 && (bits & 0x3c0) != 0;
            elevation = displayed(m.height[L] - (lowered ? 8 : 0));
            strip_rows = m.side_height[L];
            if ((bits & 0x20) != 0) rise = (f & TILE_WALL_LIGHT) != 0 ? 64 : 90;
        }
        if (m.schematic_view != 0 && m.full_height_lock != 0) {
            elevation = 8;
            strip_rows = 0;
            rise = 0;
        }
        if ((f & TILE_PITCH_DITCH) != 0 && (bits & 0x2000) == 0 && m.schematic_view == 0)
            elevation = displayed(m.height[L] + 4);

        const bool building = m.building_id[L] != 0;
        req.rise = rise;
        req.elevation = elevation;
        if (strip_rows == 255) {
            ++v.hidden_tile_count;
        } else {
            if (inner) {
                req.image = image;
                s.draw_tile_top(req);
            }
            if (!building && inner) draw_upright(image, x, y, rise, elevation);
            if (sparkle != 0) s.draw_image(collections().anim_whitecaps, sparkle, x + 15, y + 7);
        }

        // Corner pieces at the height of the walls beside the tile.
        if ((f & (0x201u | TILE_BORDER_MASK)) == 0 && !building && (bits & 0x3c0) != 0 && m.schematic_view == 0 &&
            strip_rows != 255) {
            const int32_t H = displayed(m.layer2_sprite[L]);
            const int32_t e = m.edge_sprite[L];
            const int32_t c = collections().anim_castle;
            if ((bits & 0x40) != 0) s.draw_image(c, e, x, y + rise - H + 7);
            if ((bits & 0x80) != 0) s.draw_image(c, e, x, y + rise - H);
            if ((bits & 0x100) != 0) s.draw_image(c, e, x + 16, y + rise - H);
            if ((bits & 0x200) != 0) s.draw_image(c, e, x, y + rise - H - 1);
        }

        draw_overlays(L, x, y, elevation, 2);
        draw_tile_objects(L, x, y, elevation);  // step 10: missiles, people, plant

        // The side strip.
        if (inner && strip_rows > 0 && strip_rows < 255) {
            ++v.strip_count;
            req.strip_part = bits & 3;
            req.strip_rows = strip_rows;
            int32_t strip = m.side_sprite[L];
            bool alternate = (bits & 0x800) != 0;
            if ((f & TILE_WALL) != 0) {
                strip = ((f & TILE_WALL_LIGHT) != 0 || building) ? m.side_sprite[L] : m.layer2_sprite[L];
                alternate = false;
            } else if ((f & TILE_RIVER) != 0) {
                const int32_t side = m.side_sprite[L];
                int32_t fr = side == 32 ? 32 : side + v.fast_counter;
                if (side != 32 && fr >= 50) fr -= 16;
                strip = s.image_index(COLL_TILE_CLIFFS, fr);
            }
            req.image = strip;
            req.strip_image = strip;
            if (alternate)
                s.draw_tile_strip_alt(req);
            else
                s.draw_tile_strip(req);
        }
        req.strip_rows = 0;
    }

    void building_tile(int32_t L, int32_t x, int32_t y, bool inner) {
        const int32_t b = m.building_id[L];
        if (b != 0) {
            const int32_t elevation = displayed(m.height[L]);
            const int32_t rise = (m.appearance_bits[L] & 0x20) != 0 ? 90 : 0;
            uint16_t* px = mouse_pixel();
            uint16_t held = 0;
            const uint16_t key = g_display.ui_colours[COLOUR_KEY];
            if (px != nullptr) {
                held = *px;
                *px = key;
            }
            if (inner) draw_upright(m.ground_sprite[L], x, y, rise, elevation);
            draw_building_tile_sprites(b, L, x, y, rise, elevation);
            if (px != nullptr) {
                if (*px != key) {
                    v.building_under_mouse = b;
                    v.chimp_under_mouse = 0;
                } else {
                    *px = held;
                }
            }
        }
        draw_overlays(L, x, y, displayed(m.height[L]), 1);
        m.preview_marker[L] = 0;
        m.appearance_bits[L] = static_cast<uint16_t>(m.appearance_bits[L] & ~0x8000u);
    }
};

}  // namespace

void world_anim_clocks() {
    WorldView& v = g_world_view;
    const int32_t now = now_ms();
    auto due = [&](AnimClock& c) {
        if (now - c.last < c.period) return false;
        c.last = now;
        return true;
    };
    v.step_flag = 0;
    if (due(v.anim_clocks[1])) {
        v.step_flag = 1;
        for (WaterSparkle& s : v.sparkles) ++s.frame;
    }
    if (due(v.anim_clocks[2])) v.fast_counter = (v.fast_counter + 1) % 16;
    if (due(v.anim_clocks[3]) && ++v.ripple_counter > 32) v.ripple_counter = 0;
    if (due(v.anim_clocks[0])) v.slow_counter = (v.slow_counter + 1) % 36;
}

void water_sparkles_update() {
    WorldView& v = g_world_view;
    const WorldMap& m = g_world_map;
    for (WaterSparkle& s : v.sparkles) {
        if (s.tile == 0) {
            // Two 15-bit draws joined, taken unsigned: in range whatever the
            // generator's largest value.
            const uint32_t hi = static_cast<uint32_t>(g_presentation_random.next()) & 0x7fffu;
            const uint32_t lo = static_cast<uint32_t>(g_presentation_random.next()) & 0x7fffu;
            const int32_t t = static_cast<int32_t>(((hi << 15) | lo) % static_cast<uint32_t>(MAP_TILES));
            if ((m.tile_flags[t] & TILE_WATER) != 0 && (m.appearance_bits[t] & 0x3c0) == 0 &&
                (m.texture_kind[t] & 0x08) == 0) {
                s.tile = t;
                s.frame = 0;
            }
        } else if (s.frame >= 8) {
            s.tile = 0;
            s.frame = 0;
        }
    }
}

void draw_queue_reset() {
    DrawQueue& q = g_world_view.draw_queue;
    q.current = 1;
    for (int32_t& c : q.counts) c = 0;
}

void draw_queue_add(int32_t owner, int32_t x, int32_t y, int32_t a, int32_t b, int32_t c, int32_t delay) {
    DrawQueue& q = g_world_view.draw_queue;
    const int32_t ahead = delay == 2 ? 3 : (delay == 1 ? 4 : 0);
    const int32_t bucket = (q.current - 1 + ahead) % DRAW_BUCKETS + 1;
    if (q.counts[bucket] >= DRAW_BUCKET_ENTRIES) return;
    q.entries[bucket][q.counts[bucket]++] = DrawEntry{owner, palette_lord, palette_collection, x, y, a, b, c};
}

void draw_queue_flush() {
    DrawQueue& q = g_world_view.draw_queue;
    q.current = q.current % DRAW_BUCKETS + 1;
    const int32_t n = std::min(q.counts[q.current], DRAW_BUCKET_ENTRIES);
    SpriteStore& s = g_sprite_store;
    const int32_t held_lord = palette_lord, held_coll = palette_collection;
    for (int32_t i = 0; i < n; ++i) {
        const DrawEntry& e = q.entries[q.current][i];
        palette_lord = e.palette_lord;
        palette_collection = e.palette_collection;
        if (e.owner == -1) {
            if (e.b < 0)
                s.draw_image_masked(e.palette_collection, e.a, e.x, e.y, e.palette_collection, e.c, -1 - e.b);
            else if (e.b > 0)
                s.draw_image_level(e.palette_collection, e.a, e.x, e.y, e.b);
            else
                s.draw_image(e.palette_collection, e.a, e.x, e.y);
        } else if (e.owner == 0) {
            FrameRenderer().draw_overlay_entry(e.c, e.a, e.b, e.x, e.y);
        } else {
            draw_queued_person(e);
        }
    }
    palette_lord = held_lord;
    palette_collection = held_coll;
    q.counts[q.current] = 0;
}

void world_draw() { FrameRenderer().draw(); }

}  // namespace vk
