// The terrain collections drawn by role. Ground kinds each have their own
// colour (grass, high ground, rough land, stone, wall tops, light walls,
// rivers, moats, fords, sea, shores, farmland, pitch, textures, rocks); the
// slope's brightness class shades a tile top (120 % facing the light down to
// 50 % facing away), and every top carries a few grains of its ground,
// with no marks: plain ground a player recognises by its colour.
// Strips show their two faces in two brightnesses: earth bands, rock strata
// for cliffs with water frames for falls, brick courses for walls and
// planks for light walls.
#include "terrain_art_writer.h"

#include "datakit.h"
#include "gm1_writer.h"
#include "sprite_art.h"

#include "platform/sprites/gm1_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace vk::datakit {

namespace {

constexpr int ROW_START[16] = {14, 12, 10, 8, 6, 4, 2, 0, 0, 2, 4, 6, 8, 10, 12, 14};
constexpr int ROW_LEN[16] = {2, 6, 10, 14, 18, 22, 26, 30, 30, 26, 22, 18, 14, 10, 6, 2};
// The slope classes' brightness in percent (class 2 is level ground).
constexpr int SHADE[8] = {120, 110, 100, 90, 80, 70, 60, 50};

constexpr uint16_t INK = rgb555(16, 16, 16);

uint16_t shaded(int r, int g, int b, int percent) {
    auto ch = [&](int v) { return std::clamp(v * percent / 100, 0, 255); };
    return rgb555(ch(r), ch(g), ch(b));
}

TerrainRole role(int r, int g, int b) {
    TerrainRole t;
    t.r = r, t.g = g, t.b = b;
    return t;
}

// Ground whose frames run in slope classes of `per_class` variants.
TerrainRole sloped(int r, int g, int b, int32_t k, int per_class) {
    TerrainRole t = role(r, g, b);
    const int cls = (k / per_class) % 8;
    t.shade = SHADE[cls];
    t.slope_mark = cls < 2 ? 1 : (cls > 2 ? -1 : 0);
    return t;
}

}  // namespace

bool terrain_role(std::string_view name, int32_t k, TerrainRole& t) {
    if (k < 0) return false;
    if (name == "tile_land8") {
        // Bands of 32 frames: plain grass, then the texture kinds' grass.
        const int band = (k / 32) % 4;
        static constexpr int G[4][3] = {{90, 160, 60}, {110, 170, 70}, {80, 140, 70}, {120, 150, 60}};
        t = sloped(G[band][0], G[band][1], G[band][2], k, 4);
        return true;
    }
    if (name == "tile_land_and_stones") {
        t = sloped(120, 150, 90, k, k < 64 ? 8 : 4);
        t.dots = true;
        return true;
    }
    if (name == "tile_land3") {
        if (k < 16) t = role(190, 190, 170);  // high ground
        else if (k < 32) t = role(170, 170, 160);
        else if (k < 64) {
            t = role(170, 140, 100), t.dots = true;
        }  // rough land
        else if (k < 96) {
            t = role(150, 150, 155), t.dots = true;
        }  // stone
        else if (k < 112)
            t = role(120, 100, 70);                // dark earth by walls
        else if (k < 290) t = role(180, 90, 70);   // wall tops and stairs
        else if (k < 300) t = role(160, 110, 60);  // light walls
        else t = role(200, 110, 90);               // wall ends and stair heads
        if (k >= 96 && k < 112) t.shade = k < 104 ? 110 : 70;
        return true;
    }
    if (name == "tile_sea8") {
        if (k < 204) t = role(60, 120, 170);
        else if (k < 532) {
            t = sloped(90, 130, 110, k - 204, 4);
        }  // marsh
        else if (k < 564)
            t = sloped(50, 100, 200, k - 532, 4);  // river
        else if (k < 668) {
            t = sloped(80, 130, 170, k - 564, 4), t.arrow = (k - 564) % 4 * 2;
        }  // river banks
        else if (k < 732)
            t = sloped(40, 70, 120, k - 668, 8);  // moat
        else if (k < 764) {
            t = sloped(140, 160, 190, k - 732, 4), t.arrow = (k - 732) % 4 * 2;
        }  // ford edges
        else if (k < 780)
            t = role(60, 90, 150);
        else if (k < 908) {
            t = role(70, 120, 200), t.arrow = ((k - 780) / 16) % 8;
        }  // shore edges
        else if (k < 1036) {
            t = role(50, 110, 210), t.arrow = ((k - 908) % 64) / 8;
        }  // river flow
        else
            t = role(100, 150, 210);
        return true;
    }
    if (name == "tile_sea_new_01") {
        if (k >= 1500) {
            t = role(200, 220, 250);
            return true;
        }  // water falling from cliffs
        if (k >= 1476) {
            t = role(20, 50, 140);
            return true;
        }  // deep water
        const int band = std::min(k / 246, 5), in = k % 246;
        t = in < 8 ? role(30, 70, 170) : role(150, 150, 110);  // open sea, shore
        t.shade = SHADE[std::min(band + 2, 7)];
        if (in >= 8) t.arrow = (in - 8) / 30 % 8;
        return true;
    }
    if (name == "tile_farmland") {
        t = k < 37 ? role(210, 190, 70) : role(120, 170, 60);
        return true;
    }
    if (name == "tile_burnt") {
        t = role(60, 50, 45);
        return true;
    }
    if (name == "pitch_ditches") {
        t = role(30, 25, 20);
        t.dots = true;
        return true;
    }
    if (name == "tile_rocks8") {
        t = sloped(130, 120, 110, k, 8);
        t.dots = true;
        return true;
    }
    if (name == "tile_land_macros") {
        // Textured ground: a hue per block of 64 frames, with stripes.
        static constexpr int H[6][3] = {{110, 170, 70}, {150, 160, 80}, {90, 150, 110},
                                        {170, 150, 90}, {100, 130, 60}, {140, 120, 80}};
        const int* h = H[(k / 64) % 6];
        t = role(h[0], h[1], h[2]);
        t.stripes = true;
        return true;
    }
    return false;
}

std::vector<uint8_t> terrain_diamond(const TerrainRole& t, int32_t k) {
    Canvas c(30, 16);
    const uint16_t colour = shaded(t.r, t.g, t.b, t.shade);
    const uint16_t edge = shaded(t.r, t.g, t.b, t.shade * 6 / 10);
    const uint16_t light = shaded(t.r, t.g, t.b, std::min(130, t.shade * 12 / 10));
    for (int r = 0; r < 16; ++r) {
        for (int x = ROW_START[r]; x < ROW_START[r] + ROW_LEN[r]; ++x) {
            uint16_t v = colour;
            // Grains of the ground: a few darker and lighter pixels.
            const int grain = (x * 7 + r * 13 + k * 5) % 17;
            if (grain == 0 || (t.dots && ((x * 7 + r * 13 + k) % 11) == 0)) v = edge;
            else if (grain == 9) v = light;
            if (t.stripes && ((x + 2 * r) % 8) < 2) v = edge;
            c.set(x, r, v);
        }
        c.set(ROW_START[r], r, edge);
        c.set(ROW_START[r] + ROW_LEN[r] - 1, r, edge);
    }
    std::vector<uint8_t> out;
    out.reserve(TILE_DIAMOND_BYTES);
    for (int r = 0; r < 16; ++r)
        for (int x = ROW_START[r]; x < ROW_START[r] + ROW_LEN[r]; ++x) {
            const int32_t v = c.at(x, r);
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
    return out;
}

namespace {

// A strip frame: `records` chevrons of 15 pixel pairs, the left face (pairs
// 0 to 6) lit, the right face (8 to 14) in shade, pair 7 the edge.
std::vector<uint8_t> strip_frame(std::string_view name, int32_t k, int records) {
    std::vector<uint8_t> data;
    data.reserve(static_cast<size_t>(records) * STRIP_RECORD_BYTES);
    const bool water = name == "tile_cliffs" && k >= 32;
    const bool light_wall = name == "tile_walls" && k >= 63;
    for (int r = 0; r < records; ++r)
        for (int pair = 0; pair < 15; ++pair)
            for (int p = 0; p < 2; ++p) {
                const int x = 2 * pair + p;
                int cr = 140, cg = 100, cb = 60;  // earth
                int pct = pair < 7 ? 100 : 65;
                if (name == "tile_chevrons") {
                    pct = pct * SHADE[(k / 4) % 8] / 100;
                    if ((r / 6) % 2) cr -= 20, cg -= 15;
                } else if (name == "tile_rocks_chevrons") {
                    cr = cg = 125, cb = 120;
                    if ((x * 5 + r * 3) % 9 == 0) pct -= 30;
                } else if (water) {
                    cr = 170, cg = 200, cb = 245;
                    if ((r + k) % 4 == 0) cr = cg = cb = 250;
                } else if (name == "tile_cliffs") {
                    cr = 120, cg = 110, cb = 100;
                    if (r % 10 < 2) pct -= 25;  // strata
                } else if (light_wall) {
                    cr = 150, cg = 105, cb = 55;
                    if (x % 6 == 0) pct -= 30;  // planks
                } else if (name == "tile_walls") {
                    cr = 175, cg = 80, cb = 60;
                    const int course = r / 4;
                    if (r % 4 == 0 || (x + (course % 2) * 4) % 8 == 0) cr = cg = cb = 200;  // mortar
                }
                const uint16_t v = pair == 7 ? INK : shaded(cr, cg, cb, pct);
                data.push_back(static_cast<uint8_t>(v));
                data.push_back(static_cast<uint8_t>(v >> 8));
            }
    return data;
}

// tile_rocks8 is drawn by the plant writer: its rough-land frames by the
// role below, its rock frames as the outcrops' cells.
constexpr const char* GROUND_NAMES[] = {"tile_land8",           "tile_sea8",     "tile_land3",
                                        "tile_farmland",        "tile_burnt",    "tile_land_macros",
                                        "tile_land_and_stones", "pitch_ditches", "tile_sea_new_01"};
constexpr const char* STRIP_NAMES[] = {"tile_chevrons", "tile_cliffs", "tile_walls", "tile_rocks_chevrons"};

// The frame count and first strip height of a collection already written.
bool read_shape(const std::string& path, uint32_t& count, uint32_t& type, int& strip_height) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::vector<char> head(GM1_HEADER_BYTES + 24);
    if (!f.read(head.data(), static_cast<std::streamsize>(head.size()))) return false;
    Gm1Header h;
    std::memcpy(&h, head.data(), sizeof h);
    count = h.image_count;
    type = h.data_type;
    strip_height = 0;
    if (count > 0) {
        f.seekg(static_cast<std::streamoff>(GM1_HEADER_BYTES + 8 * size_t{count}));
        Gm1ImageHeader ih;
        if (!f.read(reinterpret_cast<char*>(&ih), sizeof ih)) return false;
        strip_height = ih.height;
    }
    return count <= 100000;
}

}  // namespace

bool write_terrain_art(const std::string& folder) {
    for (const char* name : GROUND_NAMES) {
        const std::string file = "gm/" + std::string(name) + ".gm1";
        uint32_t count = 0, type = 0;
        int unused = 0;
        if (!read_shape((std::filesystem::path(folder) / file).string(), count, type, unused) || type != GM1_TILE) {
            std::fprintf(stderr, "vk-datakit: %s is missing or not a tile collection\n", file.c_str());
            return false;
        }
        Gm1Writer g(GM1_TILE);
        for (uint32_t k = 0; k < count; ++k) {
            TerrainRole t;
            terrain_role(name, static_cast<int32_t>(k), t);
            Gm1ImageHeader h{};
            h.width = 30;
            h.height = 16;
            g.add(h, terrain_diamond(t, static_cast<int32_t>(k)));
        }
        const std::vector<uint8_t> bytes = g.bytes();
        if (!write_file(folder, file, bytes.data(), bytes.size())) return false;
    }
    for (const char* name : STRIP_NAMES) {
        const std::string file = "gm/" + std::string(name) + ".gm1";
        uint32_t count = 0, type = 0;
        int height = 0;
        if (!read_shape((std::filesystem::path(folder) / file).string(), count, type, height) || type != GM1_RAW16 ||
            height <= 7) {
            std::fprintf(stderr, "vk-datakit: %s is missing or not a strip collection\n", file.c_str());
            return false;
        }
        Gm1Writer g(GM1_RAW16);
        for (uint32_t k = 0; k < count; ++k) {
            Gm1ImageHeader h{};
            h.width = 30;
            h.height = static_cast<int16_t>(height);
            g.add(h, strip_frame(name, static_cast<int32_t>(k), height - 7));
        }
        const std::vector<uint8_t> bytes = g.bytes();
        if (!write_file(folder, file, bytes.data(), bytes.size())) return false;
    }
    return true;
}

}  // namespace vk::datakit
