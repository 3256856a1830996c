// The stand-in sprite catalogue: for every collection of the built-in list a
// gm1 file of plain generated images, each frame visibly distinct (its
// number is drawn in): diamonds for ground tiles, blocks on diamonds for
// building tiles, chevron bands for side strips, small figures for people
// and animals, trees, outlined blocks for everything else, and the glyph
// blocks of the fonts.
#include "gm1_writer.h"

#include "building_art_writer.h"
#include "datakit.h"
#include "iso_draw.h"
#include "map_object_art.h"
#include "mill_geometry.h"
#include "panel_button_art.h"
#include "sprite_art.h"

#include "platform/sprites/sprite_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>

namespace vk::datakit {

void Gm1Writer::add(const Gm1ImageHeader& header, const std::vector<uint8_t>& data) {
    headers_.push_back(header);
    headers_.back().flags = static_cast<uint8_t>(header.flags & ~GM1_SHARED_DATA);
    offsets_.push_back(static_cast<uint32_t>(data_.size()));
    sizes_.push_back(static_cast<uint32_t>(data.size()));
    data_.insert(data_.end(), data.begin(), data.end());
}

void Gm1Writer::add_shared(Gm1ImageHeader header, int16_t relative) {
    header.flags = static_cast<uint8_t>(header.flags | GM1_SHARED_DATA);
    header.relative_index = relative;
    headers_.push_back(header);
    offsets_.push_back(offsets_.empty() ? 0 : offsets_.back());
    sizes_.push_back(0);  // filled in by bytes()
}

std::vector<uint8_t> Gm1Writer::bytes() const {
    const size_t n = headers_.size();
    std::vector<uint32_t> sizes = sizes_;
    for (size_t i = 0; i < n; ++i)
        if (headers_[i].flags & GM1_SHARED_DATA) {
            const int64_t j = static_cast<int64_t>(i) + headers_[i].relative_index;
            if (j >= 0 && j < static_cast<int64_t>(n)) sizes[i] = sizes_[static_cast<size_t>(j)];
        }
    Gm1Header h{};
    h.image_count = static_cast<uint32_t>(n);
    h.data_type = data_type_;
    h.anchor_x = anchor_x;
    h.anchor_y = anchor_y;
    h.data_size = static_cast<uint32_t>(data_.size());
    std::memcpy(h.palettes, palettes, sizeof palettes);
    std::vector<uint8_t> out(GM1_HEADER_BYTES + 24 * n + data_.size());
    uint8_t* p = out.data();
    std::memcpy(p, &h, GM1_HEADER_BYTES);
    p += GM1_HEADER_BYTES;
    if (n > 0) {
        std::memcpy(p, offsets_.data(), 4 * n);
        std::memcpy(p + 4 * n, sizes.data(), 4 * n);
        std::memcpy(p + 8 * n, headers_.data(), GM1_IMAGE_HEADER_BYTES * n);
    }
    p += 24 * n;
    if (!data_.empty()) std::memcpy(p, data_.data(), data_.size());
    return out;
}

namespace {

enum class Art { None, Ground, Building, Strip, Body, Tree, Box, Cursor, Font, Digits };

struct Plan {
    uint32_t type;
    int frames;
    Art art;
};

struct Count {
    const char* name;
    int frames;
};

// Frame counts: enough for the frame numbers the game's code names, kept so
// that every terrain collection's images stay below global index 32,768
// (the tile layers hold them as 16-bit numbers). The rocks take all 544 of
// their frames (rough land 1-64, the outcrops' cells 65-544); the rock
// strips, which no code names by frame, keep the 62 that leave every later
// terrain collection at its image numbers, tile_sea_new_01 ending at 32,698.
constexpr Count STRIPS[] = {
    {"tile_chevrons", 512}, {"tile_cliffs", 64}, {"tile_walls", 80}, {"tile_rocks_chevrons", 62}};
constexpr Count GROUND[] = {{"tile_land8", 512},        {"tile_sea8", 1064},   {"tile_land3", 320},
                            {"tile_farmland", 64},      {"tile_data", 330},    {"tile_burnt", 64},
                            {"tile_land_macros", 1700}, {"tile_rocks8", 544},  {"tile_land_and_stones", 512},
                            {"pitch_ditches", 64},      {"tile_flatties", 64}, {"tile_sea_new_01", 1536}};
constexpr Count BUILDINGS[] = {{"tile_buildings1", 1}, {"tile_buildings2", 1}, {"tile_workshops", 1},
                               {"tile_churches", 1},   {"tile_castle", 1},     {"tile_ruins", 1}};
// The persons' bodies hold every frame their rules name (the highest is
// noted), as far as the terrain's image numbers leave room: every body
// before tile_sea_new_01 pushes the terrain's numbers on, so a body short
// of its frames keeps the count it had until the tile layers can hold
// larger numbers. The types that draw nothing past a frame get no more.
constexpr Count BODIES[] = {{"body_archer", 1000},
                            {"body_spearman", 800},
                            // Digging: eight-way 483 to entry 15.
                            {"body_pikeman", 602},
                            // A swing: eight-way 553 to entry 16.
                            {"body_crossbowman", 680},
                            // The maceman's blows, to eight-way 713 entry 6:
                            // neither climbs ladders, so neither falls.
                            {"body_swordsman", 760},
                            // Digging: eight-way 825 to entry 16.
                            {"body_maceman", 952},
                            {"body_knight", 760},
                            // No person draws from it.
                            {"body_knight_top", 1},
                            // His death: 736 + 28.
                            {"body_lord", 764},
                            // The deaths: 1008 + 24.
                            {"body_woodcutter", 1032},
                            // The deaths: 440 + 24.
                            {"body_peasant", 464},
                            {"body_farmer", 300},
                            {"body_hunter", 300},
                            {"body_stonemason", 300},
                            {"body_tunnelor", 300},
                            // Carrying pitch: the walk from 701, to 828.
                            {"body_siege_engineer", 828},
                            // His deaths: 225 + 23.
                            {"body_ladder_bearer", 248},
                            // Their walks, to 1 + 7 + 8 x 15.
                            {"body_trader", 128},
                            {"body_horse_trader", 128},
                            // Its walk from 9, and its wreck (137).
                            {"body_shield", 137},
                            // Its wreck (85).
                            {"body_siege_tower", 85},
                            // After the terrain: his deaths to 476, its walk
                            // to 128.
                            {"body_fireman", 476},
                            {"body_ghost", 128},
                            {"body_tent", 8},
                            {"body_fire", 64},
                            {"body_fire2", 49},
                            // The map objects as the missiles number them
                            // (map_object_art).
                            {"body_missile", 184},
                            {"body_missile_2", 144},
                            {"body_missile_fire", 144},
                            {"body_brazier", 8},
                            {"body_steam", 16},
                            {"body_disease", 32},
                            {"body_missile_cow", 32},
                            {"body_splash", 24},
                            {"body_seagull", 176},
                            {"body_crow", 192}};
// The plant collections as the plant writer rewrites them, so that the
// images counted here are those of the finished kit.
constexpr Count TREES[] = {{"tree_birch", 73},  {"tree_pine", 148},  {"tree_chestnut", 148}, {"tree_oak", 148},
                           {"tree_shrub1", 25}, {"tree_shrub2", 25}, {"tree_apple", 100}};
// The interface collections trade frames so that every terrain collection
// keeps its image numbers: the buttons' collection (no code names a frame
// past 90) gives the icons that follow it the 27 they need to reach frame
// 447, and the combat menu's icons (named up to frame 72) give the
// interface pieces after the ruins' tiles the 65 they need to reach 185.
constexpr Count OTHERS[] = {{"floats", 260},
                            {"floats_new", 300},
                            {"interface_buttons", 100},
                            {"interface_icons2", 447},
                            {"icons_placeholders", 230},
                            {"mapedit_buttons", 250},
                            {"icons_front_end", 80},
                            {"icons_front_end_combat", 80},
                            {"icons_front_end_economics", 64},
                            {"icons_front_end_builder", 80},
                            {"interface_icons3", 185},
                            {"interface_slider_bar", 32},
                            {"army_units", 100},
                            {"enemy_faces", 40},
                            {"interface_army", 100},
                            {"interface_ruins", 50},
                            {"face800-blank", 16},
                            {"scribe", 100},
                            {"anim_campaign_map_flags", 64},
                            {"anim_whitecaps", 32},
                            {"anim_castle", 100},
                            {"cursors", 120},
                            {"mini_cursors", 64},
                            // The buildings' parts the game numbers past
                            // the plain 40: the granary's foods (1-128) and
                            // the armoury's weapons (129-240), the mill's
                            // stone, miller, flour and sails.
                            {"anim_goods", 240},
                            {"anim_windmill", mill_geometry::FRAMES},
                            // The map objects (map_object_art): the flags'
                            // four designs of 32, the dust's 8 and their
                            // masks.
                            {"anim_flags", 128},
                            // The campground's gauge (1-101), its masks
                            // (102-202) and the alert icon's (203-218).
                            {"float_pop_circ", 218},
                            {"puff of smoke", 16}};
// Collections the game never draws from (the workshops' and punishments'
// own animations are drawn from their pieces' collections; the goods tiles
// are the stockpile's pieces): one frame each, so that the frames the game
// does draw keep the terrain's images within the tile layers' range.
constexpr const char* UNDRAWN[] = {"tile_goods",           "anim_buildings2",    "anim_fletcher", "anim_poleturner",
                                   "anim_pitch_dugout",    "anim_drawbridge",    "anim_tanner",   "anim_armourer",
                                   "anim_tunnelors_guild", "anim_gallows",       "anim_maypole",  "anim_tunnels",
                                   "anim_market",          "anim_ducking_stool", "anim_dungeon",  "anim_gibbet",
                                   "anim_healer",          "anim_stocks"};

constexpr int GLYPHS_PER_SIZE = 96;

template <size_t N>
int find(const Count (&table)[N], std::string_view name) {
    for (const Count& c : table)
        if (name == c.name) return c.frames;
    return 0;
}

Plan plan_for(std::string_view name) {
    if (name == "tile_null") return {GM1_RLE16, 0, Art::None};
    if (int n = find(STRIPS, name)) return {GM1_RAW16, n, Art::Strip};
    if (int n = find(GROUND, name)) return {GM1_TILE, n, Art::Ground};
    if (int n = find(BUILDINGS, name)) return {GM1_TILE, std::max(n, building_collection_frames(name)), Art::Building};
    if (name == "font_valdremark_aa") return {GM1_GLYPH, 5 * GLYPHS_PER_SIZE, Art::Font};
    if (name == "font_slanted") return {GM1_GLYPH, 48, Art::Digits};
    if (name.starts_with("body_")) {
        const int n = find(BODIES, name);
        return {GM1_INDEXED, n ? n : 100, Art::Body};
    }
    if (name.starts_with("tree_")) {
        const int n = find(TREES, name);
        return {GM1_INDEXED, n ? n : 100, Art::Tree};
    }
    if (name == "cursors" || name == "mini_cursors") return {GM1_RLE16, find(OTHERS, name), Art::Cursor};
    // The smoke of fires: its 71 puffs and from frame 81 their masks.
    if (name == "blast3") return {GM1_RLE16_ALT, 151, Art::Box};
    if (name == "smoke-30x30") return {GM1_RLE16_ALT, 32, Art::Box};
    if (int n = find(OTHERS, name)) return {GM1_RLE16, n, Art::Box};
    for (const char* u : UNDRAWN)
        if (name == u) return {GM1_RLE16, 1, Art::Box};
    if (name.starts_with("anim_")) return {GM1_RLE16, 40, Art::Box};
    return {GM1_RLE16, 32, Art::Box};
}

// A colour per collection, and darker or lighter forms of a colour.
uint16_t hue(int collection, int lighten = 0) {
    static constexpr int BASE[12][3] = {{200, 80, 60},  {70, 150, 200}, {200, 170, 60},  {90, 170, 90},
                                        {160, 90, 180}, {80, 170, 160}, {210, 120, 40},  {120, 120, 200},
                                        {170, 60, 110}, {130, 160, 60}, {100, 110, 130}, {190, 140, 110}};
    const int* b = BASE[collection % 12];
    auto ch = [&](int v) { return std::clamp(v + lighten, 0, 255); };
    return rgb555(ch(b[0]), ch(b[1]), ch(b[2]));
}

uint16_t ground_colour(std::string_view name, int frame) {
    const int shade = (frame % 4) * 10;
    if (name.find("sea") != std::string_view::npos) return rgb555(30 + shade, 70 + shade, 160 + shade);
    if (name.find("rocks") != std::string_view::npos) return rgb555(110 + shade, 110 + shade, 105 + shade);
    if (name == "tile_burnt" || name == "pitch_ditches") return rgb555(50 + shade, 42 + shade, 35 + shade);
    if (name == "tile_farmland") return rgb555(170 + shade, 150 + shade, 60);
    if (name == "tile_data" || name == "tile_flatties") return hue(frame, shade - 20);
    return rgb555(90 + shade, 130 + shade, 55 + shade / 2);
}

constexpr uint16_t INK = rgb555(16, 16, 16);
constexpr uint16_t PAPER = rgb555(248, 248, 240);

constexpr int ROW_START[16] = {14, 12, 10, 8, 6, 4, 2, 0, 0, 2, 4, 6, 8, 10, 12, 14};
constexpr int ROW_LEN[16] = {2, 6, 10, 14, 18, 22, 26, 30, 30, 26, 22, 18, 14, 10, 6, 2};

// The 256 diamond pixels of a tile top, row by row.
std::vector<uint8_t> diamond(uint16_t colour, int frame) {
    Canvas c(30, 16);
    const uint16_t edge = static_cast<uint16_t>((colour >> 1) & 0x3DEF);
    for (int r = 0; r < 16; ++r) {
        c.fill(ROW_START[r], r, ROW_LEN[r], 1, colour);
        c.set(ROW_START[r], r, edge);
        c.set(ROW_START[r] + ROW_LEN[r] - 1, r, edge);
    }
    c.number((30 - Canvas::number_width(frame)) / 2, 5, frame, INK);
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

Gm1ImageHeader header(int w, int h) {
    Gm1ImageHeader hd{};
    hd.width = static_cast<int16_t>(w);
    hd.height = static_cast<int16_t>(h);
    return hd;
}

void add_ground(Gm1Writer& g, std::string_view name, int frame) {
    g.add(header(30, 16), diamond(ground_colour(name, frame), frame));
}

void add_building(Gm1Writer& g, int collection, int frame) {
    std::vector<uint8_t> data = diamond(rgb555(150, 130, 100), frame);
    const int height = 10 + (frame % 6) * 6;
    Canvas up(30, height);
    up.fill(0, 0, 30, height, hue(collection));
    up.fill(0, 0, 30, 3, hue(collection, 50));
    up.frame(0, 0, 30, height, INK);
    up.number((30 - Canvas::number_width(frame)) / 2, 4, frame, PAPER);
    const std::vector<uint8_t> part = encode_rle16(up);
    data.insert(data.end(), part.begin(), part.end());
    Gm1ImageHeader hd = header(30, 16);
    hd.has_upright = 1;
    hd.upright_x = 0;
    hd.upright_width = 30;
    hd.part_height = static_cast<int16_t>(height - 7);
    g.add(hd, data);
}

int strip_records(std::string_view name) {
    if (name == "tile_cliffs") return 200;
    if (name == "tile_walls") return 60;
    return 40;
}

void add_strip(Gm1Writer& g, std::string_view name, int collection, int frame) {
    const int records = strip_records(name);
    std::vector<uint8_t> data;
    data.reserve(static_cast<size_t>(records) * STRIP_RECORD_BYTES);
    for (int r = 0; r < records; ++r) {
        // Layers of earth or stone, darker every eighth row, tinted by frame.
        const int layer = (r / 8) % 2 ? -40 : 0;
        const uint16_t base = hue(collection + frame % 5, layer - 30);
        for (int k = 0; k < 15; ++k)
            for (int p = 0; p < 2; ++p) {
                const uint16_t v = (k == 0 || k == 14) ? INK : base;
                data.push_back(static_cast<uint8_t>(v));
                data.push_back(static_cast<uint8_t>(v >> 8));
            }
    }
    g.add(header(30, records + 7), data);
}

// Palette indexes of the palettised collections.
enum : int32_t {
    IX_WHITE = 1,
    IX_LORD = 2,
    IX_OUTLINE = 10,
    IX_SKIN,
    IX_BROWN,
    IX_GREY,
    IX_LEAF,
    IX_DARK_LEAF,
    IX_TRUNK
};

void fill_palettes(Gm1Writer& g) {
    fill_base_palettes(g);
    for (int p = 0; p < GM1_PALETTE_COUNT; ++p) {
        uint16_t* pal = g.palettes[p];
        pal[IX_LEAF] = rgb555(60, 150, 50);
        pal[IX_DARK_LEAF] = rgb555(30, 100, 30);
        pal[IX_TRUNK] = rgb555(90, 60, 30);
    }
}

void label(Canvas& c, int frame, int y, int32_t ink, int32_t paper) {
    const int w = Canvas::number_width(frame);
    const int x = (c.w - w) / 2;
    c.fill(x - 1, y - 1, w + 2, 7, paper);
    c.number(x, y, frame, ink);
}

void add_body(Gm1Writer& g, int frame) {
    Canvas c(20, 36);
    c.disc(10, 5, 3, IX_SKIN);
    c.fill(5, 9, 10, 12, IX_LORD + 2 + frame % 4);
    c.frame(5, 9, 10, 12, IX_OUTLINE);
    c.fill(6, 21, 3, 7, IX_BROWN);
    c.fill(11, 21, 3, 7, IX_BROWN);
    // The facing: a mark on the body's edge in one of eight directions.
    static constexpr int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1}, DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    const int d = frame % 8;
    c.fill(9 + 4 * DX[d], 14 + 5 * DY[d], 2, 2, IX_WHITE);
    label(c, frame, 29, IX_WHITE, IX_OUTLINE);
    g.add(header(c.w, c.h), encode_rle8(c));
}

// The flying missiles of "body_missile" and the ballista's bolts of
// "body_missile_2": frames 1..144 an arrow in 16 headings (a turn of 22.5
// degrees each, the first pointing up the screen) for each of 9 pitch rows
// (row 4 level, lower rows dipping, higher ones climbing); 161..168 the
// mangonel's handful of rocks, 169..176 the catapult's boulder and 177..184
// the trebuchet's bigger one, each turning through eight frames.
void add_missile(Gm1Writer& g, int frame, bool bolt) {
    Canvas c(20, 36);
    constexpr int CX = 10, CY = 28;
    if (frame >= 1 && frame <= 144) {
        const int heading = (frame - 1) % 16, row = (frame - 1) / 16;
        const double a = heading * 3.14159265 / 8.0, tilt = (row - 4) * 3.14159265 / 12.0;
        const double len = bolt ? 8.0 : 6.0;
        const double fx = std::sin(a) * std::cos(tilt), fy = -std::cos(a) * std::cos(tilt) * 0.5 - std::sin(tilt);
        const Pt head{CX + static_cast<int>(std::lround(fx * len)), CY + static_cast<int>(std::lround(fy * len))};
        const Pt tail{CX - static_cast<int>(std::lround(fx * len)), CY - static_cast<int>(std::lround(fy * len))};
        draw_line(c, tail, head, IX_BROWN);
        c.set(head.x, head.y, IX_OUTLINE);
        c.set(tail.x, tail.y, IX_WHITE);
    } else if (frame >= 161 && frame <= 184) {
        const int kind = (frame - 161) / 8, turn = (frame - 161) % 8;
        static constexpr int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1}, DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        if (kind == 0) {
            for (int k = 0; k < 3; ++k) c.fill(CX - 3 + 3 * k, CY - 1 + (k + turn) % 3 - 1, 2, 2, IX_GREY);
        } else {
            const int r = kind == 1 ? 3 : 4;
            c.disc(CX, CY, r, IX_OUTLINE);
            c.disc(CX, CY, r - 1, IX_GREY);
            c.set(CX + DX[turn] * (r - 2), CY + DY[turn] * (r - 2), IX_WHITE);
        }
    }
    g.add(header(c.w, c.h), encode_rle8(c));
}

void add_tree(Gm1Writer& g, int frame) {
    Canvas c(24, 40);
    c.fill(10, 22, 4, 18, IX_TRUNK);
    c.disc(12, 13, 10, IX_DARK_LEAF);
    c.disc(11, 12, 8, IX_LEAF);
    label(c, frame, 9, IX_WHITE, IX_DARK_LEAF);
    g.add(header(c.w, c.h), encode_rle8(c));
}

void box_size(std::string_view name, int& w, int& h) {
    w = h = 28;
    if (name == "interface_buttons" || name == "mapedit_buttons") w = 40, h = 30;
    else if (name.starts_with("icons_") || name.starts_with("interface_")) w = h = 32;
    else if (name == "face800-blank" || name == "enemy_faces") w = 48, h = 56;
    else if (name.starts_with("floats") || name == "float_pop_circ") w = h = 20;
}

void add_box(Gm1Writer& g, std::string_view name, int collection, int frame) {
    int w, h;
    box_size(name, w, h);
    Canvas c(w, h);
    c.fill(1, 1, w - 2, h - 2, hue(collection, (frame % 3) * 25 - 25));
    c.frame(1, 1, w - 2, h - 2, INK);
    label(c, frame, (h - 5) / 2, PAPER, INK);
    g.add(header(w, h), encode_rle16(c));
}

// The four enemy lords' faces (frames 1 to 4: the Rat, the Snake, the Pig
// and the Wolf, in the order of the lords 0 to 3), 64 pixels square as the
// free-build invasion panel's black frame holds them, each with its name
// across the bottom.
bool enemy_face(int frame, Canvas& out) {
    if (frame < 1 || frame > 4) return false;
    static constexpr const char* NAMES[4] = {"RAT", "SNAKE", "PIG", "WOLF"};
    Canvas c(64, 64);
    const uint16_t black = rgb555(16, 12, 10), white = rgb555(245, 240, 225);
    // A triangle by rows: apex (ax, ay), base from (x0, by) to (x1, by).
    auto triangle = [&c](int ax, int ay, int x0, int x1, int by, int32_t v) {
        for (int y = std::min(ay, by); y <= std::max(ay, by); ++y) {
            const int t = by == ay ? 1024 : (y - ay) * 1024 / (by - ay);
            const int l = ax + (x0 - ax) * t / 1024, r = ax + (x1 - ax) * t / 1024;
            c.fill(std::min(l, r), y, std::abs(r - l) + 1, 1, v);
        }
    };
    switch (frame) {
        case 1: {  // the Rat: round ears, a long grey snout, a pink nose, whiskers
            c.fill(0, 0, 64, 64, rgb555(70, 60, 50));
            const uint16_t fur = rgb555(140, 125, 110), pink = rgb555(230, 150, 160);
            c.disc(16, 14, 10, fur), c.disc(48, 14, 10, fur);
            c.disc(16, 14, 6, pink), c.disc(48, 14, 6, pink);
            c.disc(32, 28, 17, fur);
            triangle(32, 52, 20, 44, 32, fur);
            c.disc(32, 51, 3, pink);
            c.disc(25, 26, 3, black), c.disc(39, 26, 3, black);
            c.set(24, 25, white), c.set(38, 25, white);
            for (int k = 0; k < 3; ++k) {
                draw_line(c, {26, 44 + 2 * k}, {12, 40 + 4 * k}, black);
                draw_line(c, {38, 44 + 2 * k}, {52, 40 + 4 * k}, black);
            }
            break;
        }
        case 2: {  // the Snake: a flat green head, yellow slit eyes, a forked tongue
            c.fill(0, 0, 64, 64, rgb555(30, 60, 35));
            const uint16_t scale = rgb555(70, 150, 70), dark = rgb555(40, 100, 45);
            c.disc(32, 26, 20, scale);
            c.fill(14, 26, 36, 16, scale);
            c.disc(32, 40, 12, scale);
            for (int y = 14; y < 46; y += 8)
                for (int x = 18 + (y / 8 % 2) * 4; x < 48; x += 8) c.disc(x, y, 1, dark);
            for (int side : {21, 43}) {
                c.disc(side, 26, 5, rgb555(240, 210, 40));
                c.fill(side, 22, 1, 9, black);
            }
            const uint16_t red = rgb555(210, 30, 30);
            c.fill(31, 46, 2, 5, red);
            draw_line(c, {31, 50}, {28, 53}, red);
            draw_line(c, {32, 50}, {35, 53}, red);
            break;
        }
        case 3: {  // the Pig: pink, floppy ears, a round snout with two nostrils
            c.fill(0, 0, 64, 64, rgb555(110, 60, 70));
            const uint16_t skin = rgb555(235, 160, 165), deep = rgb555(200, 110, 120);
            triangle(12, 4, 6, 24, 20, deep);
            triangle(52, 4, 40, 58, 20, deep);
            c.disc(32, 30, 21, skin);
            c.disc(32, 38, 9, deep);
            c.disc(28, 38, 2, black), c.disc(36, 38, 2, black);
            c.disc(23, 24, 3, black), c.disc(41, 24, 3, black);
            c.set(22, 23, white), c.set(40, 23, white);
            break;
        }
        default: {  // the Wolf: grey, pointed ears, a long muzzle, yellow eyes
            c.fill(0, 0, 64, 64, rgb555(40, 45, 60));
            const uint16_t fur = rgb555(150, 150, 160), pale = rgb555(215, 215, 220);
            triangle(14, 2, 8, 26, 22, fur);
            triangle(50, 2, 38, 56, 22, fur);
            triangle(14, 8, 11, 20, 18, rgb555(90, 80, 90));
            triangle(50, 8, 44, 53, 18, rgb555(90, 80, 90));
            c.disc(32, 28, 18, fur);
            triangle(32, 51, 20, 44, 32, pale);
            c.disc(32, 48, 3, black);
            for (int side : {24, 40}) {
                triangle(side, 22, side - 5, side + 5, 27, rgb555(240, 200, 40));
                c.fill(side, 23, 1, 4, black);
            }
            break;
        }
    }
    c.frame(0, 0, 64, 64, black);
    const std::string name = NAMES[frame - 1];
    const int w = Canvas::text_width(name);
    c.fill((64 - w) / 2 - 2, 55, w + 4, 9, black);
    c.text((64 - w) / 2, 56, name, white);
    out = c;
    return true;
}

// The chips a stone knocks out where it lands (frames 1..24, a grey
// splinter turning a little with each frame) and the burning debris of a
// fire missile (from frame 25: the same splinter glowing red and orange).
void add_rock_chip(Gm1Writer& g, int frame) {
    Canvas c(10, 10);
    const bool burning = frame >= 25;
    const int turn = (frame - 1) % 8;
    const uint16_t face = burning ? rgb555(230, 120 + 10 * (frame % 4), 30) : rgb555(150, 146, 136);
    const uint16_t shade = burning ? rgb555(150, 40, 20) : rgb555(96, 92, 84);
    // An irregular lump: a core with a point sticking out in the frame's direction.
    static constexpr int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1}, DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    c.fill(3, 3, 4, 4, face);
    c.fill(3, 6, 4, 1, shade);
    c.fill(6, 3, 1, 4, shade);
    c.set(4 + 2 * DX[turn], 4 + 2 * DY[turn], face);
    c.set(5 + 2 * DX[turn], 5 + 2 * DY[turn], shade);
    g.add(header(c.w, c.h), encode_rle16(c));
}

// The map pointer's attack (and fire) pointer, frame 32 of the cursors, and
// its mask (33, the shape in full blue): two swords crossed over a red
// target ring, drawn from the pointer's point down and right.
Canvas attack_sign(bool mask) {
    Canvas c(24, 24);
    const int32_t ink = mask ? rgb555(0, 0, 255) : INK;
    const int32_t red = mask ? ink : rgb555(235, 40, 30), blade = mask ? ink : rgb555(220, 224, 232),
                  hilt = mask ? ink : rgb555(150, 100, 50);
    for (int k = 0; k < 32; ++k) {
        const double a = k * 3.14159265358979 / 16;
        c.set(12 + static_cast<int>(std::lround(10 * std::cos(a))),
              12 + static_cast<int>(std::lround(10 * std::sin(a))), red);
        c.set(12 + static_cast<int>(std::lround(11 * std::cos(a))),
              12 + static_cast<int>(std::lround(11 * std::sin(a))), ink);
    }
    for (int k = 0; k <= 14; ++k) {
        // The blades from the top corners to the crossguards, ink beside them.
        c.set(4 + k, 3 + k, blade), c.set(5 + k, 3 + k, ink);
        c.set(19 - k, 3 + k, blade), c.set(18 - k, 3 + k, ink);
    }
    draw_line(c, {13, 15}, {19, 21}, hilt);
    draw_line(c, {10, 15}, {4, 21}, hilt);
    draw_line(c, {15, 16}, {19, 12}, ink);
    draw_line(c, {8, 16}, {4, 12}, ink);
    return c;
}

// The selection markers of the cursors, drawn from a tile's top left two
// rows up (the tile's diamond centred at (15, 10)): frames 82..89 a ring at a
// selected soldier's feet that pulses out and in, one step per frame;
// frames 98..106 the highlighted frame of a selected siege engine, four
// corner brackets around its tile, brightest at 106.
bool selection_marker_frame(int frame) { return (frame >= 82 && frame <= 89) || (frame >= 98 && frame <= 106); }

Canvas selection_marker(int frame) {
    Canvas c(32, 20);
    const int cx = 15, cy = 10;
    if (frame <= 89) {
        static constexpr int PULSE[8] = {0, 1, 2, 3, 4, 3, 2, 1};
        const int rx = 9 + PULSE[frame - 82], ry = rx / 2;
        const int32_t ring = rgb555(250, 235, 60);
        for (int k = 0; k < 96; ++k) {
            const double a = k * 3.14159265358979 / 48;
            const int x = cx + static_cast<int>(std::lround(rx * std::cos(a)));
            const int y = cy + static_cast<int>(std::lround(ry * std::sin(a)));
            c.set(x, y + 1, INK);
            c.set(x, y, ring);
        }
        return c;
    }
    const int level = 106 - frame;  // 0 brightest
    const int32_t gold = rgb555(250 - 18 * level, 200 - 15 * level, 40);
    // Corner brackets of the tile's diamond: left, top, right and bottom.
    const Pt corner[4] = {{1, 10}, {15, 3}, {29, 10}, {15, 17}};
    for (int k = 0; k < 4; ++k) {
        const Pt a = corner[k], prev = corner[(k + 3) % 4], next = corner[(k + 1) % 4];
        draw_line(c, a, {a.x + (prev.x - a.x) / 3, a.y + (prev.y - a.y) / 3}, gold);
        draw_line(c, a, {a.x + (next.x - a.x) / 3, a.y + (next.y - a.y) / 3}, gold);
        c.set(a.x, a.y, INK);
    }
    return c;
}

void add_cursor(Gm1Writer& g, int frame) {
    Canvas c(24, 24);
    for (int y = 0; y < 14; ++y) {
        c.fill(1, 1 + y, y / 2 + 1, 1, PAPER);
        c.set(1 + y / 2 + 1, 1 + y, INK);
    }
    c.fill(1, 0, 1, 15, INK);
    c.number(8, 17, frame, INK);
    g.add(header(24, 24), encode_rle16(c));
}

// A glyph: coverage in the top five bits of green, full inside the letter,
// faint on its lower-right shadow.
std::vector<uint8_t> glyph_image(int ch, int scale, int slant, int& w, int& h) {
    w = 5 * scale + 1 + slant;
    h = 7 * scale + 1;
    Canvas c(w, h);
    const uint16_t solid = 31 << 5, faint = 10 << 5;
    const uint8_t* cols = glyph_columns(ch);
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 7; ++row) {
            const bool on = cols ? (cols[col] & (1 << row)) != 0 : (row == 0 || row == 6 || col == 0 || col == 4);
            if (!on) continue;
            const int shift = slant * (6 - row) / 6;
            for (int j = 0; j < scale; ++j)
                for (int i = 0; i < scale; ++i) {
                    const int x = col * scale + i + shift, y = row * scale + j;
                    if (c.at(std::min(x + 1, w - 1), std::min(y + 1, h - 1)) == CLEAR) c.set(x + 1, y + 1, faint);
                    c.set(x, y, solid);
                }
        }
    return encode_rle16(c);
}

// The letters that reach below the line: drawn in nine rows (bit 0 the top,
// the x-height rows 2 to 6 as in the other small letters, rows 7 and 8 under
// the line) in place of the 5 x 7 font's raised forms. With them the signs
// whose 5 x 7 forms run together at the small sizes (where the rows between
// the two dots of a colon are a single pixel, so that it reads as an
// exclamation mark): the colon's dots stand at the top of the small letters
// and on the line, two rows apart, the comma hangs its tail under the line
// and the semicolon is the two; the apostrophe is a plain stroke.
struct Descender {
    char ch;
    uint16_t cols[5];
};
constexpr Descender DESCENDERS[] = {
    {'g', {0x0B8, 0x144, 0x144, 0x144, 0x0FC}},  {'j', {0x080, 0x100, 0x100, 0x0FD, 0x000}},
    {'p', {0x1FC, 0x044, 0x044, 0x044, 0x038}},  {'q', {0x038, 0x044, 0x044, 0x044, 0x1FC}},
    {'y', {0x0BC, 0x140, 0x140, 0x140, 0x0FC}},  {':', {0x000, 0x06C, 0x06C, 0x000, 0x000}},
    {',', {0x100, 0x0E0, 0x060, 0x000, 0x000}},  {';', {0x100, 0x0EC, 0x06C, 0x000, 0x000}},
    {'\'', {0x000, 0x007, 0x000, 0x000, 0x000}},
};

// The look of each font size: font columns xs screen pixels wide, the nine
// font rows each as many pixels tall as its entry, and whether the letters
// carry their faint lower-right shadow. The second smallest size keeps thin
// strokes and draws its rows 1, 2, 4 and 5 twice, so its letters stand as
// tall as its line wants while they stay narrow beside its small space.
struct FontLook {
    int xs;
    int rows[9];
    int shadow;
    int above() const { return rows[0] + rows[1] + rows[2] + rows[3] + rows[4] + rows[5] + rows[6]; }
    int height() const { return above() + rows[7] + rows[8]; }
};
constexpr FontLook FONT_LOOK[5] = {{3, {4, 4, 4, 4, 4, 4, 4, 4, 4}, 1},
                                   {2, {3, 3, 3, 3, 3, 3, 3, 3, 3}, 1},
                                   {2, {2, 2, 2, 2, 2, 2, 2, 2, 2}, 1},
                                   {1, {1, 2, 2, 1, 2, 2, 1, 1, 1}, 1},
                                   {1, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0}};

// A letter of the game's fonts. The game places letters one after the
// other with one pixel between them and a space as a fixed few pixels
// (three to five by size), so the letters are proportional: each is as wide
// as its own columns, with the space after it (its shadow and a clear
// column) one font column wide in all. A word gap is then the letter gap
// plus the space and stands out from the even gaps between letters. Nine
// rows: seven above the line, two for the tails of g, j, p, q and y.
std::vector<uint8_t> font_glyph_image(int ch, const FontLook& look, int& w, int& h) {
    uint16_t cols[5] = {};
    if (const uint8_t* c = glyph_columns(ch)) {
        for (int i = 0; i < 5; ++i) cols[i] = c[i];
    } else {
        for (int i = 0; i < 5; ++i) cols[i] = i == 0 || i == 4 ? 0x7F : 0x41;  // a box
    }
    for (const Descender& d : DESCENDERS)
        if (d.ch == ch) std::copy(d.cols, d.cols + 5, cols);
    int first = 0, last = 4;
    while (first < 4 && cols[first] == 0) ++first;
    while (last > first && cols[last] == 0) --last;
    const int pad = std::max(0, look.xs - 1 - look.shadow);
    w = (last - first + 1) * look.xs + look.shadow + pad;
    h = look.height() + look.shadow;
    Canvas c(w, h);
    const uint16_t solid = 31 << 5, faint = 10 << 5;
    for (int col = first; col <= last; ++col)
        for (int row = 0, top = 0; row < 9; top += look.rows[row++]) {
            if ((cols[col] & (1 << row)) == 0) continue;
            for (int j = 0; j < look.rows[row]; ++j)
                for (int i = 0; i < look.xs; ++i) {
                    const int x = (col - first) * look.xs + i, y = top + j;
                    if (look.shadow && c.at(x + 1, y + 1) == CLEAR) c.set(x + 1, y + 1, faint);
                    c.set(x, y, solid);
                }
        }
    return encode_rle16(c);
}

void add_font(Gm1Writer& g, int frame) {
    const int block = (frame - 1) / GLYPHS_PER_SIZE;
    const int glyph = (frame - 1) % GLYPHS_PER_SIZE + 1;
    // Glyphs 1 to 94 are ASCII 33 to 126; the rest are boxes.
    int w, h;
    const FontLook& look = FONT_LOOK[block];
    const std::vector<uint8_t> data = font_glyph_image(glyph <= 94 ? glyph + 32 : 0, look, w, h);
    Gm1ImageHeader hd = header(w, h);
    hd.part_height = static_cast<int16_t>(look.above());
    g.add(hd, data);
}

void add_digit(Gm1Writer& g, int frame) {
    const int kind = (frame - 1) / 11, d = (frame - 1) % 11;
    const int scale = kind % 2 == 0 ? 2 : 1;
    int w, h;
    const std::vector<uint8_t> data = glyph_image(kind > 3 ? 0 : d == 10 ? '-' : '0' + d, scale, scale, w, h);
    Gm1ImageHeader hd = header(w, h);
    hd.part_height = static_cast<int16_t>(7 * scale);
    g.add(hd, data);
}

}  // namespace

void fill_base_palettes(Gm1Writer& g) {
    // Palette n is the lords' colour number n of the menus, the results
    // table and the radar: 1 blue, 2 red, 3 orange, 4 yellow, 5 purple,
    // 6 grey, 7 light blue, 8 green; 0 and the neutral 9 are no lord's.
    static constexpr int LORD[10][3] = {{200, 30, 30},  {40, 70, 210},  {200, 30, 30},   {230, 130, 20},
                                        {230, 210, 40}, {140, 50, 170}, {120, 120, 120}, {80, 170, 230},
                                        {40, 160, 50},  {220, 220, 200}};
    for (int p = 0; p < GM1_PALETTE_COUNT; ++p) {
        uint16_t* pal = g.palettes[p];
        for (int i = 0; i < 256; ++i) pal[i] = rgb555(i, i, i);
        pal[IX_WHITE] = PAPER;
        for (int k = 0; k < 8; ++k) {
            const int f = 40 + 10 * k;
            pal[IX_LORD + k] = rgb555(LORD[p][0] * f / 110, LORD[p][1] * f / 110, LORD[p][2] * f / 110);
        }
        pal[IX_OUTLINE] = INK;
        pal[IX_SKIN] = rgb555(230, 190, 150);
        pal[IX_BROWN] = rgb555(110, 70, 40);
        pal[IX_GREY] = rgb555(140, 140, 140);
    }
}

int catalogue_frames(std::string_view name) { return plan_for(name).frames; }

bool write_sprite_collections(const std::string& folder) {
    std::set<std::string> written;
    int64_t next_image = 1;
    int64_t total_bytes = 0;
    for (int i = 0; i < GM1_LIST_ENTRIES; ++i) {
        const std::string name(GM1_LIST[i], strnlen(GM1_LIST[i], GM1_NAME_SIZE));
        if (name == "null") break;
        const int collection = i + 1;
        const Plan plan = plan_for(name);
        Gm1Writer g(plan.type);
        if (plan.type == GM1_INDEXED) fill_palettes(g);
        if (plan.art == Art::Body) g.anchor_x = 10, g.anchor_y = 34;
        if (plan.art == Art::Tree) g.anchor_x = 12, g.anchor_y = 38;
        for (int f = 1; f <= plan.frames; ++f) {
            switch (plan.art) {
                case Art::Ground: add_ground(g, name, f); break;
                case Art::Building: add_building(g, collection, f); break;
                case Art::Strip: add_strip(g, name, collection, f); break;
                case Art::Body:
                    if (name == "body_missile" || name == "body_missile_2") add_missile(g, f, name != "body_missile");
                    else add_body(g, f);
                    break;
                case Art::Tree: add_tree(g, f); break;
                case Art::Cursor:
                    // The map pointer's attack (its mask 33), the selected
                    // troops' markers, the marker of a moat target (drawn on
                    // its tile through frame 94, its mask), else the numbered
                    // pointers.
                    if (name == "cursors" && (f == 32 || f == 33)) {
                        const Canvas a = attack_sign(f == 33);
                        g.add(header(a.w, a.h), encode_rle16(a));
                    } else if (name == "cursors" && selection_marker_frame(f)) {
                        const Canvas m = selection_marker(f);
                        g.add(header(m.w, m.h), encode_rle16(m));
                    } else if (name == "cursors" && (f == 78 || f == 94)) {
                        Canvas m = moat_target_marker();
                        if (f == 94)
                            for (int32_t& v : m.px)
                                if (v != CLEAR) v = rgb555(0, 0, 255);
                        g.add(header(m.w, m.h), encode_rle16(m));
                    } else {
                        add_cursor(g, f);
                    }
                    break;
                case Art::Font: add_font(g, f); break;
                case Art::Digits: add_digit(g, f); break;
                case Art::Box: {
                    Canvas unit(1, 1);
                    if (const Canvas* b = button_art(collection, f)) g.add(header(b->w, b->h), encode_rle16(*b));
                    else if (name == "army_units" && army_unit_picture(f, unit))
                        g.add(header(unit.w, unit.h), encode_rle16(unit));
                    else if (name == "rock_chips") add_rock_chip(g, f);
                    else if (name == "enemy_faces" && enemy_face(f, unit))
                        g.add(header(unit.w, unit.h), encode_rle16(unit));
                    else add_box(g, name, collection, f);
                    break;
                }
                case Art::None: break;
            }
        }
        const bool terrain = plan.art == Art::Ground || plan.art == Art::Building || plan.art == Art::Strip;
        next_image += plan.frames;
        if (terrain && next_image - 1 > 32767) {
            std::fprintf(stderr, "vk-datakit: %s reaches image %lld, past the tile layers' range\n", name.c_str(),
                         static_cast<long long>(next_image - 1));
            return false;
        }
        if (!written.insert(name).second) continue;
        const std::vector<uint8_t> bytes = g.bytes();
        if (bytes.size() - GM1_HEADER_BYTES - 24 * g.image_count() > PICTURE_AREA_BYTES) {
            std::fprintf(stderr, "vk-datakit: %s holds more data than the loader's buffer\n", name.c_str());
            return false;
        }
        total_bytes += static_cast<int64_t>(bytes.size());
        if (!write_file(folder, "gm/" + name + ".gm1", bytes.data(), bytes.size())) return false;
    }
    if (next_image - 1 > GM1_MAX_IMAGES || total_bytes > static_cast<int64_t>(SPRITE_POOL_BYTES)) {
        std::fprintf(stderr, "vk-datakit: the catalogue does not fit the sprite store\n");
        return false;
    }
    return true;
}

}  // namespace vk::datakit
