// How a building becomes tile pieces: the drawing is made once on a canvas
// the size of the building's footprint diamond (32 n - 2 pixels wide, its
// top corner `top` rows down, so the building rises above it) and cut into
// its n x n pieces. Each piece's diamond is the canvas under that tile; the
// pieces along the two front edges also carry, as their upright part, the
// canvas columns above them down to their diamond's middle. The view draws
// the pieces of a diagonal left to right and the diagonals back to front,
// so the front pieces come last and between them cover the whole drawing,
// hiding what stands behind the building and nothing in front of it.
//
// Piece k of a look (frame first + look * n * n + k) sits where the game's
// footprint tables put it: pieces are numbered along the diagonals that run
// across the view, from n * n - 1 at the back corner down to 0 at the front.
#include "building_art_writer.h"

#include "datakit.h"
#include "gate_geometry.h"
#include "gm1_writer.h"
#include "iso_draw.h"
#include "mill_geometry.h"
#include "panel_button_art.h"

#include "buildings/building_types.h"
#include "buildings/footprints.h"
#include "buildings/structure_types.h"
#include "people/person_types.h"
#include "platform/sprites/gm1_format.h"
#include "platform/sprites/sprite_store.h"
#include "ui/ingame/build_menu.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace vk::datakit {

namespace {

constexpr uint16_t INK = rgb555(28, 22, 16);
constexpr uint16_t PAPER = rgb555(252, 248, 230);

enum class Shape : uint8_t {
    Hall,      // walls and a gable roof
    Workshop,  // a hall with a chimney and a sign in its colour
    Granary,   // a tall store with a hip roof and sacks
    Yard,      // a fenced yard with piles by its fill level
    StonePile,
    Quarry,
    Mine,
    PitchRig,
    Tether,
    Keep,
    Tower,
    Gate,
    Bridge,
    Door,
    Mill,
    Church,
    Well,
    Ground,  // marked ground, nothing standing
    Camp,
    Gallows,
    Garden,
    Pond,
    Tent,
    Pit,
    Rubble,
    Statue,
    Market,
};

struct TypeArt {
    int16_t type;
    const char* label;
    Shape shape;
    Rgb wall, roof;
    int16_t height;
};

constexpr Rgb STONE = {160, 160, 166}, STONE_TOP = {128, 128, 136};
constexpr Rgb HOUSE_WALL = {220, 196, 150}, HOUSE_ROOF = {168, 98, 50};
constexpr Rgb FARM_WALL = {232, 214, 160}, FARM_ROOF = {212, 178, 64};
constexpr Rgb SHOP_WALL = {150, 106, 66}, SHOP_ROOF = {100, 58, 40};
constexpr Rgb FOOD_WALL = {240, 206, 150}, FOOD_ROOF = {196, 86, 42};
constexpr Rgb STORE_WALL = {196, 164, 110}, STORE_ROOF = {134, 104, 56};
constexpr Rgb RAW_WALL = {142, 100, 56}, RAW_ROOF = {86, 118, 56};
constexpr Rgb TOWN_WALL = {236, 234, 222}, TOWN_ROOF = {70, 92, 168};
constexpr Rgb ARMY_WALL = {168, 124, 112}, ARMY_ROOF = {152, 40, 40};
constexpr Rgb WOOD = {150, 104, 58}, DARK_WOOD = {96, 64, 36};

// One row per building type: its short name, shape, colours and height.
constexpr TypeArt TYPE_ART[] = {
    {1, "House", Shape::Hall, HOUSE_WALL, HOUSE_ROOF, 16},
    {2, "House", Shape::Hall, HOUSE_WALL, HOUSE_ROOF, 16},
    {3, "Woodcutter", Shape::Hall, RAW_WALL, RAW_ROOF, 18},
    {4, "Ox Tether", Shape::Tether, WOOD, STONE, 10},
    {5, "Iron Mine", Shape::Mine, {150, 84, 60}, {110, 96, 86}, 14},
    {6, "Pitch Rig", Shape::PitchRig, {40, 36, 34}, WOOD, 30},
    {7, "Hunter", Shape::Hall, {126, 104, 62}, {70, 110, 50}, 18},
    {8, "Barracks", Shape::Hall, ARMY_WALL, ARMY_ROOF, 26},
    {9, "Barracks", Shape::Keep, STONE, ARMY_ROOF, 30},
    {10, "Stockpile", Shape::Yard, WOOD, STORE_ROOF, 5},
    {11, "Armoury", Shape::Hall, {130, 134, 156}, {70, 74, 104}, 26},
    {12, "Fletcher", Shape::Workshop, SHOP_WALL, SHOP_ROOF, 24},
    {13, "Blacksmith", Shape::Workshop, {118, 112, 108}, {62, 58, 56}, 24},
    {14, "Poleturner", Shape::Workshop, {176, 140, 90}, SHOP_ROOF, 24},
    {15, "Armourer", Shape::Workshop, {140, 150, 170}, {66, 76, 104}, 24},
    {16, "Tanner", Shape::Workshop, {170, 110, 80}, {120, 60, 44}, 24},
    {17, "Bakery", Shape::Workshop, FOOD_WALL, FOOD_ROOF, 24},
    {18, "Brewery", Shape::Workshop, {214, 170, 96}, {150, 92, 36}, 24},
    {19, "Granary", Shape::Granary, STORE_WALL, {200, 160, 60}, 40},
    {20, "Quarry", Shape::Quarry, STONE, WOOD, 40},
    {21, "Stone", Shape::StonePile, STONE, STONE_TOP, 6},
    {22, "Inn", Shape::Hall, {204, 150, 100}, {176, 42, 42}, 30},
    {23, "Healer", Shape::Hall, {214, 232, 210}, {60, 140, 80}, 20},
    {24, "Engineers", Shape::Hall, ARMY_WALL, {110, 70, 40}, 26},
    {25, "Tunnellers", Shape::Hall, {150, 120, 96}, {84, 66, 50}, 22},
    {26, "Market", Shape::Market, STORE_WALL, {40, 140, 140}, 20},
    {27, "Well", Shape::Well, STONE, {60, 110, 200}, 10},
    {28, "Oil Smelter", Shape::Workshop, {84, 72, 62}, {50, 44, 40}, 26},
    {30, "Wheat Farm", Shape::Hall, FARM_WALL, FARM_ROOF, 14},
    {31, "Hops Farm", Shape::Hall, FARM_WALL, {96, 150, 60}, 14},
    {32, "Apple Farm", Shape::Hall, FARM_WALL, {190, 60, 50}, 14},
    {33, "Dairy Farm", Shape::Hall, {244, 244, 236}, {120, 84, 56}, 14},
    {34, "Mill", Shape::Mill, {176, 166, 150}, {120, 80, 50}, 56},
    {35, "Stables", Shape::Hall, {150, 104, 66}, {120, 84, 40}, 18},
    {36, "Chapel", Shape::Church, TOWN_WALL, TOWN_ROOF, 22},
    {37, "Church", Shape::Church, TOWN_WALL, TOWN_ROOF, 28},
    {38, "Cathedral", Shape::Church, TOWN_WALL, TOWN_ROOF, 36},
    {39, "Ruins", Shape::Rubble, {120, 116, 110}, {60, 54, 50}, 10},
    {40, "Keep", Shape::Keep, STONE, {180, 40, 40}, 46},
    {41, "Keep", Shape::Keep, STONE, {180, 40, 40}, 54},
    {42, "Keep", Shape::Keep, STONE, {180, 40, 40}, 60},
    {43, "Keep", Shape::Keep, STONE, {180, 40, 40}, 66},
    {44, "Keep", Shape::Keep, STONE, {180, 40, 40}, 72},
    {45, "Gatehouse", Shape::Gate, STONE, STONE_TOP, 44},
    {46, "Gatehouse", Shape::Gate, STONE, STONE_TOP, 38},
    {47, "Gate", Shape::Gate, WOOD, DARK_WOOD, 26},
    {48, "Postern", Shape::Door, STONE, STONE_TOP, 20},
    {49, "Drawbridge", Shape::Bridge, WOOD, DARK_WOOD, 4},
    {50, "Tunnel", Shape::Pit, {90, 70, 50}, {30, 24, 20}, 4},
    {51, "Oil Ground", Shape::Ground, {120, 110, 96}, {60, 52, 44}, 0},
    {52, "Signpost", Shape::Gallows, WOOD, DARK_WOOD, 24},
    {53, "Engineers", Shape::Ground, {176, 160, 120}, {110, 70, 40}, 0},
    {55, "Campfire", Shape::Camp, {168, 150, 104}, {230, 120, 30}, 0},
    {56, "Archers", Shape::Ground, {180, 164, 118}, {60, 110, 60}, 0},
    {57, "Troops", Shape::Ground, {180, 164, 118}, {150, 40, 40}, 0},
    {58, "Knights", Shape::Ground, {180, 164, 118}, {70, 74, 120}, 0},
    {59, "Tunnellers", Shape::Ground, {176, 160, 120}, {84, 66, 50}, 0},
    {60, "Gatehouse", Shape::Gate, STONE, STONE_TOP, 40},
    {61, "Tower", Shape::Tower, STONE, STONE_TOP, 60},
    {62, "Gallows", Shape::Gallows, WOOD, DARK_WOOD, 30},
    {63, "Stocks", Shape::Gallows, WOOD, DARK_WOOD, 12},
    {65, "Maypole", Shape::Gallows, {230, 80, 80}, {60, 120, 220}, 40},
    {66, "Garden", Shape::Garden, {80, 150, 60}, {230, 90, 140}, 6},
    {67, "Pits", Shape::Pit, {100, 80, 56}, {30, 24, 20}, 2},
    {68, "Ditch", Shape::Pit, {60, 50, 40}, {20, 18, 16}, 2},
    {69, "Platform", Shape::Bridge, WOOD, DARK_WOOD, 12},
    {71, "Door", Shape::Door, STONE, STONE_TOP, 18},
    {72, "Door", Shape::Door, STONE, STONE_TOP, 18},
    {73, "Door", Shape::Door, STONE, STONE_TOP, 18},
    {74, "Lookout", Shape::Tower, WOOD, DARK_WOOD, 50},
    {75, "Tower", Shape::Tower, STONE, STONE_TOP, 60},
    {76, "Tower", Shape::Tower, STONE, STONE_TOP, 70},
    {77, "Tower", Shape::Tower, STONE, STONE_TOP, 80},
    {78, "Tower", Shape::Tower, STONE, STONE_TOP, 90},
    {79, "Ruin", Shape::Rubble, STONE, {60, 54, 50}, 16},
    {80, "Catapult", Shape::Tent, {220, 206, 170}, {150, 40, 40}, 16},
    {81, "Trebuchet", Shape::Tent, {220, 206, 170}, {150, 40, 40}, 16},
    {82, "Siege Tower", Shape::Tent, {220, 206, 170}, {150, 40, 40}, 16},
    {83, "Ram", Shape::Tent, {220, 206, 170}, {150, 40, 40}, 16},
    {84, "Shield", Shape::Tent, {220, 206, 170}, {150, 40, 40}, 16},
    {85, "Tunnel", Shape::Pit, {90, 70, 50}, {30, 24, 20}, 2},
    {86, "Ruin", Shape::Rubble, STONE, {60, 54, 50}, 16},
    {87, "Ruin", Shape::Rubble, STONE, {60, 54, 50}, 16},
    {88, "Ruin", Shape::Rubble, STONE, {60, 54, 50}, 16},
    {89, "Ruin", Shape::Rubble, STONE, {60, 54, 50}, 16},
    {91, "Cess Pit", Shape::Pit, {110, 96, 60}, {70, 80, 40}, 2},
    {92, "Stake", Shape::Gallows, DARK_WOOD, {230, 120, 30}, 30},
    {93, "Gibbet", Shape::Gallows, DARK_WOOD, {80, 80, 80}, 34},
    {94, "Dungeon", Shape::Door, {110, 108, 104}, {60, 58, 56}, 14},
    {95, "Rack", Shape::Gallows, DARK_WOOD, {120, 40, 40}, 14},
    {96, "Flogging", Shape::Gallows, DARK_WOOD, {120, 40, 40}, 20},
    {97, "Block", Shape::Gallows, DARK_WOOD, {120, 40, 40}, 10},
    {98, "Dunking", Shape::Pond, {60, 110, 200}, DARK_WOOD, 20},
    {99, "Dog Cage", Shape::Gallows, {90, 90, 96}, {70, 50, 30}, 16},
    {100, "Statue", Shape::Statue, {200, 200, 196}, STONE_TOP, 34},
    {101, "Shrine", Shape::Statue, {230, 226, 200}, {200, 170, 60}, 24},
    {102, "Bee Hive", Shape::Garden, {200, 170, 60}, {240, 200, 60}, 10},
    {103, "Bear", Shape::Gallows, WOOD, {110, 70, 40}, 24},
    {104, "Pond", Shape::Pond, {60, 120, 210}, {80, 140, 70}, 0},
    {105, "Bear Cave", Shape::Mine, {120, 100, 80}, {90, 80, 70}, 12},
};

const TypeArt* art_of(int32_t type) {
    for (const TypeArt& a : TYPE_ART)
        if (a.type == type) return &a;
    return nullptr;
}

// Ground under a building by its shape's family.
Rgb ground_of(Shape s, int32_t type) {
    switch (s) {
        case Shape::Keep:
        case Shape::Tower:
        case Shape::Gate:
        case Shape::Door: return {132, 128, 118};
        case Shape::Garden: return {96, 150, 64};
        case Shape::Ground: return {186, 168, 122};
        default: break;
    }
    if (type >= 30 && type <= 33) return {120, 156, 72};
    return {166, 142, 104};
}

// --- the drawing of a look ---

struct Scene {
    Canvas c;
    int n, top, gx, gy, w;
    Scene(int side, int rise) : c(32 * side - 2, rise + 16 * side), n(side), top(rise) {
        w = 32 * n - 2;
        gx = 16 * n - 2;
        gy = top + 8 * n - 1;
    }
    Block block(int inset, int h) const { return {{gx, gy}, std::max(3, 16 * n - 2 - inset), h}; }
};

constexpr int ROW_START[16] = {14, 12, 10, 8, 6, 4, 2, 0, 0, 2, 4, 6, 8, 10, 12, 14};
constexpr int ROW_LEN[16] = {2, 6, 10, 14, 18, 22, 26, 30, 30, 26, 22, 18, 14, 10, 6, 2};

// Where the view draws the pieces: for piece k of side n, its diagonal d
// (0 at the back corner), its place in the diagonal's run left to right and
// whether it stands on a front edge.
struct PiecePos {
    int x, y;  // the diamond's top left on the canvas, less the scene's top
    bool front;
};

std::vector<PiecePos> piece_positions(int n) {
    std::vector<PiecePos> out(static_cast<size_t>(n * n));
    int piece = n * n - 1;
    for (int d = 0; d <= 2 * n - 2; ++d) {
        const int hi = std::min(d, n - 1), lo = std::max(0, d - n + 1);
        const int m = hi - lo + 1;
        int k = 0;
        for (int u = hi; u >= lo; --u, ++k) {
            const int v = d - u;
            PiecePos& p = out[static_cast<size_t>(piece--)];
            p.x = (32 * n - 2 - 30) / 2 + ((m - 1) - 2 * k) * 16;
            p.y = 8 * d;
            p.front = u == n - 1 || v == n - 1;
        }
    }
    return out;
}

void paint_ground(Scene& s, Rgb ground) {
    const uint16_t a = to555(ground), b = shade(ground, 88), edge = shade(ground, 70);
    for (const PiecePos& p : piece_positions(s.n))
        for (int r = 0; r < 16; ++r)
            for (int i = 0; i < ROW_LEN[r]; ++i) {
                const int x = p.x + ROW_START[r] + i, y = s.top + p.y + r;
                s.c.set(x, y, ((x * 7 + y * 3) % 11) == 0 ? b : a);
            }
    // The footprint's outline.
    const Block g = s.block(0, 0);
    const Pt l = on_face(g, -1, 100, 0), f = on_face(g, -1, 0, 0), r = on_face(g, 1, 100, 0);
    draw_line(s.c, l, f, edge);
    draw_line(s.c, f, r, edge);
}

void door(Canvas& c, const Block& b, int k, int along, int width, int height, uint16_t colour) {
    fill_poly(c,
              {on_face(b, k, along, 0), on_face(b, k, along + width, 0), on_face(b, k, along + width, height),
               on_face(b, k, along, height)},
              colour);
}

void windows(Canvas& c, const Block& b, int k, int up, int count) {
    for (int i = 0; i < count; ++i) {
        const int along = 20 + i * 60 / std::max(1, count);
        fill_poly(c,
                  {on_face(b, k, along, up), on_face(b, k, along + 8, up), on_face(b, k, along + 8, up + 5),
                   on_face(b, k, along, up + 5)},
                  rgb555(40, 48, 70));
    }
}

void chimney(Canvas& c, Pt at, int h, uint16_t colour) {
    c.fill(at.x - 2, at.y - h, 5, h, colour);
    c.frame(at.x - 2, at.y - h, 5, h, INK);
    c.fill(at.x - 3, at.y - h - 2, 7, 2, INK);
}

void banner(Canvas& c, Pt foot, int pole, uint16_t colour) {
    draw_line(c, foot, {foot.x, foot.y - pole}, INK);
    c.fill(foot.x + 1, foot.y - pole, 9, 6, colour);
    c.frame(foot.x + 1, foot.y - pole, 9, 6, INK);
}

void pile(Canvas& c, Pt at, int size, uint16_t colour) {
    const Block b{at, size, size / 2 + 2};
    draw_block(c, b, {(colour >> 10 & 31) << 3, (colour >> 5 & 31) << 3, (colour & 31) << 3},
               {std::min(255, ((colour >> 10 & 31) << 3) + 30), std::min(255, ((colour >> 5 & 31) << 3) + 30),
                std::min(255, ((colour & 31) << 3) + 30)},
               INK);
}

// The label over the drawing: at the front top of the block, or the ground's
// middle for flat shapes.
void put_label(Scene& s, const char* text, int y) {
    y = std::clamp(y, 1, s.c.h - 10);
    label_plate(s.c, s.gx + 1, y, text, INK, PAPER, s.w - 2);
}

int roof_rise(const Block& b) { return std::max(6, b.a * 2 / 5); }

// --- gates ---

// A point of the footprint in ground units (0..16 n along each tile axis,
// x running to the right corner, y to the left one), z pixels above it.
Pt ground_pt(const Scene& s, int x, int y, int z) { return {s.gx + x - y, s.top + (x + y) / 2 - z}; }

// A box over the ground rectangle [x0, x1] x [y0, y1] from z0 to z1 pixels:
// its two front faces and its top, outlined.
void box(Scene& s, int x0, int x1, int y0, int y1, int z0, int z1, Rgb wall, Rgb top) {
    Canvas& c = s.c;
    auto p = [&](int x, int y, int z) { return ground_pt(s, x, y, z); };
    fill_poly(c, {p(x0, y1, z0), p(x1, y1, z0), p(x1, y1, z1), p(x0, y1, z1)}, shade(wall, 90));
    fill_poly(c, {p(x1, y1, z0), p(x1, y0, z0), p(x1, y0, z1), p(x1, y1, z1)}, shade(wall, 65));
    fill_poly(c, {p(x0, y0, z1), p(x1, y0, z1), p(x1, y1, z1), p(x0, y1, z1)}, to555(top));
    draw_line(c, p(x0, y1, z0), p(x1, y1, z0), INK);
    draw_line(c, p(x1, y1, z0), p(x1, y0, z0), INK);
    draw_line(c, p(x0, y1, z0), p(x0, y1, z1), INK);
    draw_line(c, p(x1, y1, z0), p(x1, y1, z1), INK);
    draw_line(c, p(x1, y0, z0), p(x1, y0, z1), INK);
    draw_line(c, p(x0, y0, z1), p(x1, y0, z1), INK);
    draw_line(c, p(x1, y0, z1), p(x1, y1, z1), INK);
    draw_line(c, p(x1, y1, z1), p(x0, y1, z1), INK);
    draw_line(c, p(x0, y1, z1), p(x0, y0, z1), INK);
}

// Merlons around the top of a box at height z, back ones first.
void merlons(Scene& s, int x0, int x1, int y0, int y1, int z, Rgb stone) {
    std::vector<Pt> at;
    for (int x = x0; x + 4 <= x1; x += 8) at.push_back({x, y0}), at.push_back({x, y1 - 4});
    for (int y = y0 + 8; y + 4 <= y1 - 4; y += 8) at.push_back({x0, y}), at.push_back({x1 - 4, y});
    std::sort(at.begin(), at.end(),
              [](Pt a, Pt b) { return a.x + a.y < b.x + b.y || (a.x + a.y == b.x + b.y && a.x < b.x); });
    for (const Pt& m : at) box(s, m.x, m.x + 4, m.y, m.y + 4, z, z + 6, stone, stone);
}

// An opening in a box's front face: on the right face (x = at, across y
// from lo to hi) or the left one (y = at, across x), with a pointed top.
void opening(Scene& s, bool right_face, int at, int lo, int hi, int height, uint16_t colour) {
    auto p = [&](int along, int z) { return right_face ? ground_pt(s, at, along, z) : ground_pt(s, along, at, z); };
    const int mid = (lo + hi) / 2;
    fill_poly(s.c, {p(lo, 0), p(hi, 0), p(hi, height - 8), p(mid, height), p(lo, height - 8)}, colour);
    draw_line(s.c, p(lo, 0), p(lo, height - 8), INK);
    draw_line(s.c, p(lo, height - 8), p(mid, height), INK);
    draw_line(s.c, p(mid, height), p(hi, height - 8), INK);
    draw_line(s.c, p(hi, height - 8), p(hi, 0), INK);
}

// Arrow slits up a front face of a tower.
void slits(Scene& s, bool right_face, int at, int along, int z0, int z1) {
    for (int z = z0; z + 8 <= z1; z += 22) {
        const Pt p = right_face ? ground_pt(s, at, along, z) : ground_pt(s, along, at, z);
        s.c.fill(p.x, p.y - 8, 2, 8, rgb555(30, 26, 24));
    }
}

// A gate across its passage: the stone gatehouses as two towers with the
// passage between them under a battlemented body, the wooden gate as a
// timber frame with a walkway over its opening. Axis 80's passage runs
// along x (its opening on the right front face), axis 81's (`across`) along
// y. Returns where the name plate goes.
int draw_gate(Scene& s, const TypeArt& art, bool across) {
    namespace gg = gate_geometry;
    const int S = 16 * s.n, mid = S / 2;
    const bool wood = art.type == BUILDING_GATE_WOOD;
    // A box by its extent across the passage (a) and along it (b).
    auto part = [&](int a0, int a1, int b0, int b1, int z0, int z1, Rgb wall, Rgb top) {
        if (across) box(s, a0, a1, b0, b1, z0, z1, wall, top);
        else box(s, b0, b1, a0, a1, z0, z1, wall, top);
    };
    auto battlements = [&](int a0, int a1, int b0, int b1, int z) {
        if (across) merlons(s, a0, a1, b0, b1, z, art.wall);
        else merlons(s, b0, b1, a0, a1, z, art.wall);
    };
    const Rgb dark_stone = {112, 112, 118};
    if (wood) {
        const int half = gg::WOOD_OPENING_HALF, h = gg::WOOD_FRAME_HEIGHT;
        // The two timber flanks, then the walkway over the opening.
        part(0, mid - half, 0, S, 0, h, art.wall, art.roof);
        part(mid - half, mid + half, 0, S, gg::WOOD_OPENING_HEIGHT, h, art.wall, art.roof);
        part(mid + half, S, 0, S, 0, h, art.wall, art.roof);
        opening(s, !across, S, mid - half, mid + half, gg::WOOD_OPENING_HEIGHT, rgb555(40, 30, 22));
        // Planks up the flanks' faces.
        for (int k = 4; k < mid - half; k += 6) {
            draw_line(s.c, across ? ground_pt(s, k, S, 0) : ground_pt(s, S, k, 0),
                      across ? ground_pt(s, k, S, h) : ground_pt(s, S, k, h), to555(art.roof));
            const int f = mid + half + k;
            if (f < S)
                draw_line(s.c, across ? ground_pt(s, f, S, 0) : ground_pt(s, S, f, 0),
                          across ? ground_pt(s, f, S, h) : ground_pt(s, S, f, h), to555(art.roof));
        }
        return ground_pt(s, S, S, h).y - 12;
    }
    // A footprint too small for the stone gatehouses' opening (a type no
    // build code places) narrows it.
    const int opening_half = std::min(gg::STONE_OPENING_HALF, S / 4 - 3);
    const int half = opening_half + 3;
    const int body = gg::STONE_BODY_HEIGHT, tower = body + gg::STONE_TOWER_RISE;
    // The back tower, the body over the passage, the front tower.
    part(0, mid - half, 0, S, 0, tower, art.wall, art.roof);
    battlements(0, mid - half, 0, S, tower);
    part(mid - half, mid + half, 0, S, 0, body, dark_stone, art.roof);
    battlements(mid - half, mid + half, 0, S, body);
    opening(s, !across, S, mid - opening_half, mid + opening_half, gg::STONE_OPENING_HEIGHT, rgb555(36, 30, 26));
    // A window over the passage.
    const Pt w = across ? ground_pt(s, mid, S, body - 34) : ground_pt(s, S, mid, body - 34);
    s.c.fill(w.x - 2, w.y - 10, 5, 10, rgb555(30, 26, 24));
    part(mid + half, S, 0, S, 0, tower, art.wall, art.roof);
    battlements(mid + half, S, 0, S, tower);
    // Arrow slits up the towers' faces toward the field and the passage.
    const int front_mid = (mid + half + S) / 2;
    slits(s, !across, S, front_mid, 30, tower - 10);
    slits(s, across, S, S / 2, 30, tower - 10);
    slits(s, !across, S, (mid - half) / 2, 30, tower - 10);
    return ground_pt(s, S, S, tower).y + 10;
}

void draw_shape(Scene& s, const TypeArt& art, int look, bool label, bool across) {
    Canvas& c = s.c;
    const int n = s.n;
    const Rgb wall = art.wall, roof = art.roof;
    int label_y = s.gy - 4;
    switch (art.shape) {
        case Shape::Hall:
        case Shape::Workshop:
        case Shape::Market: {
            int h = art.height + 2 * n;
            if (art.type == BUILDING_HOUSE || art.type == BUILDING_HOUSE_2) h += 5 * look;
            const Block b = s.block(n >= 3 ? 8 : 4, h);
            draw_block(c, b, wall, roof, INK);
            door(c, b, -1, 40, 16, std::min(h - 2, 12), rgb555(70, 44, 24));
            windows(c, b, 1, h / 2, n >= 3 ? 3 : 1);
            if (art.shape == Shape::Market) {
                // An awning over the front and crates beside it.
                const Block aw{{b.g.x, b.g.y}, b.a, h};
                draw_hip_roof(c, aw, roof_rise(b) / 2, roof, INK);
                for (int k = 0; k < 3; ++k) pile(c, on_face(b, 1, 25 + 25 * k, -6), 5, to555({170, 120, 60}));
                label_y = block_front_top(b).y - 6;
                break;
            }
            const int rise = roof_rise(b);
            draw_gable_roof(c, b, rise, roof, wall, INK);
            if (art.shape == Shape::Workshop) {
                const Pt t = block_front_top(b);
                chimney(c, {t.x + b.a / 2, t.y - rise / 2 - 2}, 14, shade(STONE, 70));
                // The trade's sign beside the door, in its roof colour.
                const Pt sign = on_face(b, -1, 72, h - 6);
                c.fill(sign.x - 4, sign.y, 8, 7, to555(roof));
                c.frame(sign.x - 4, sign.y, 8, 7, PAPER);
            }
            if (art.type >= 30 && art.type <= 33) {
                // The farm's produce beside the house.
                const uint16_t p = art.type == 30   ? to555({230, 200, 80})
                                   : art.type == 31 ? to555({110, 170, 60})
                                   : art.type == 32 ? to555({210, 40, 40})
                                                    : to555({250, 250, 240});
                for (int k = 0; k < 3; ++k) c.disc(s.gx - b.a / 2 + 6 * k, s.gy + b.a / 4 + 4, 2, p);
            }
            label_y = block_front_top(b).y - 4;
            break;
        }
        case Shape::Granary: {
            const Block b = s.block(6, art.height + 4 * n);
            draw_block(c, b, wall, roof, INK);
            door(c, b, -1, 35, 26, 16, rgb555(70, 44, 24));
            draw_hip_roof(c, b, roof_rise(b) + 6, roof, INK);
            for (int k = 0; k < 4; ++k)
                c.disc(on_face(b, 1, 20 + 18 * k, -3).x, on_face(b, 1, 20 + 18 * k, -3).y, 3, to555({236, 220, 170}));
            label_y = block_front_top(b).y - 4;
            break;
        }
        case Shape::Yard: {
            const Block fence = s.block(1, art.height);
            draw_block(c, fence, WOOD, ground_of(art.shape, art.type), INK);
            static constexpr Rgb GOODS[6] = {{150, 100, 50}, {170, 170, 170}, {150, 80, 60},
                                             {230, 200, 80}, {120, 90, 60},   {90, 90, 90}};
            const int count = std::clamp(1 + 2 * look, 1, 9);
            for (int k = 0; k < count; ++k) {
                const int i = k % 3, j = k / 3;
                const Pt at = {s.gx + (i - j) * n * 5, s.gy - fence.h + (i + j - 2) * n * 5 / 2};
                pile(c, at, n * 2 + 3, to555(GOODS[k % 6]));
            }
            label_y = s.gy - fence.h - 4;
            break;
        }
        case Shape::StonePile:
        case Shape::Tether: {
            const int count = art.shape == Shape::Tether ? std::min(look, 8) : 1 + look;
            if (art.shape == Shape::Tether) {
                draw_line(c, {s.gx, s.gy}, {s.gx, s.gy - 22}, INK);
                c.fill(s.gx - 1, s.gy - 22, 3, 22, to555(WOOD));
            }
            for (int k = 0; k < count; ++k) {
                const Pt at = {s.gx - n * 6 + (k % 3) * n * 6, s.gy + 2 - (k / 3) * 5};
                pile(c, at, n * 2 + 2, to555({176, 176, 176}));
            }
            label_y = s.gy - 14;
            break;
        }
        case Shape::Quarry: {
            const Block pit = s.block(2, 3);
            draw_block(c, pit, STONE, {96, 96, 100}, INK);
            for (int k = 0; k < 4; ++k)
                pile(c, {s.gx - n * 6 + k * n * 4, s.gy - 2 + (k % 2) * 4}, n + 4, to555({184, 184, 184}));
            // The crane: a post and its jib with the rope.
            const Pt foot = {s.gx + n * 8, s.gy - 2};
            c.fill(foot.x - 1, foot.y - art.height, 3, art.height, to555(WOOD));
            draw_line(c, {foot.x, foot.y - art.height}, {foot.x - n * 12, foot.y - art.height + 6}, to555(DARK_WOOD));
            draw_line(c, {foot.x - n * 12, foot.y - art.height + 6}, {foot.x - n * 12, foot.y - 12}, INK);
            label_y = s.gy - art.height / 2;
            break;
        }
        case Shape::Mine: {
            const Block hill = s.block(4, 6);
            draw_block(c, hill, roof, roof, INK);
            draw_hip_roof(c, hill, art.height + 4 * n, roof, INK);
            door(c, hill, -1, 30, 30, 14, rgb555(16, 12, 10));
            for (int k = 0; k < 3; ++k) c.disc(s.gx + n * 4 + k * 4, s.gy + 2, 3, to555(wall));
            label_y = s.gy - hill.h - 8;
            break;
        }
        case Shape::PitchRig: {
            const Block pool = s.block(3, 2);
            draw_block(c, pool, {30, 28, 26}, {18, 16, 16}, INK);
            const int top = s.gy - art.height;
            draw_line(c, {s.gx - n * 6, s.gy}, {s.gx, top}, to555(WOOD));
            draw_line(c, {s.gx + n * 6, s.gy}, {s.gx, top}, to555(WOOD));
            draw_line(c, {s.gx, top}, {s.gx + n * 8, top + 4}, to555(DARK_WOOD));
            c.fill(s.gx + n * 8 - 2, top + 4, 5, 6, INK);
            label_y = s.gy - 10;
            break;
        }
        case Shape::Keep: {
            const Block b = s.block(3, art.height + 3 * n);
            draw_block(c, b, wall, art.roof.r > 150 ? STONE_TOP : roof, INK);
            draw_battlements(c, b, wall, INK);
            door(c, b, -1, 40, 18, 14, rgb555(50, 40, 30));
            windows(c, b, 1, b.h * 2 / 3, 3);
            windows(c, b, -1, b.h * 2 / 3, 2);
            // The great tower at the back, with the lord's banner.
            const Block tower{{s.gx, s.gy - b.a / 4}, b.a / 3, b.h + 20 + 2 * n};
            draw_block(c, tower, wall, STONE_TOP, INK);
            draw_battlements(c, tower, wall, INK);
            banner(c, block_top(tower), 16, to555(roof));
            label_y = block_front_top(b).y - 4;
            break;
        }
        case Shape::Tower: {
            const Block b = s.block(n >= 3 ? 4 : 2, art.height + 4 * n);
            draw_block(c, b, wall, art.roof, INK);
            if (art.type != BUILDING_TOWER_1) draw_battlements(c, b, wall, INK);
            else draw_hip_roof(c, b, 10, roof, INK);
            for (int k = 1; k <= 3; ++k) {
                const Pt w = on_face(b, -1, 50, b.h * k / 4);
                c.fill(w.x - 1, w.y - 4, 2, 5, INK);
            }
            label_y = block_front_top(b).y - 4;
            break;
        }
        case Shape::Gate: {
            label_y = draw_gate(s, art, across);
            break;
        }
        case Shape::Bridge: {
            const Block deck = s.block(2, look % 2 == 1 ? 26 : art.height);
            draw_block(c, deck, WOOD, {176, 128, 74}, INK);
            const Pt f = block_front_top(deck);
            for (int k = -deck.a + 6; k < deck.a; k += 6)
                draw_line(c, {f.x + k, f.y - deck.a / 2}, {f.x + k / 2, f.y}, to555(DARK_WOOD));
            label_y = f.y - 6;
            break;
        }
        case Shape::Door: {
            // A keep's doors stand taller the larger the keep (one look each).
            const bool keep_door = art.type >= BUILDING_KEEP_DOOR_LEFT && art.type <= BUILDING_KEEP_DOOR;
            const Block b = s.block(2, art.height + 4 * n + (keep_door ? 6 * look : 0));
            draw_block(c, b, wall, art.roof, INK);
            door(c, b, -1, 30, 40, b.h * 2 / 3, rgb555(50, 36, 24));
            label_y = block_front_top(b).y - 4;
            break;
        }
        case Shape::Mill: {
            // A smock mill: a tapering white tower under a brown cap, its hub
            // on the front edge for the sails, a window on the right face
            // for the millstone and a door on the left for the flour. The
            // sails, the stone and the sack are the game's parts, laid over
            // the drawing where mill_geometry puts them.
            namespace mg = mill_geometry;
            const auto at = [&](Pt p) { return Pt{16 * n - 16 + p.x, s.top + 16 * n - 16 + p.y}; };
            const Pt g = at(mg::GROUND);
            const int h = mg::TOWER_HEIGHT, a0 = mg::FOOT_HALF, a1 = mg::TOP_HALF;
            const Pt fl = {g.x - a0, g.y}, ff = {g.x, g.y + a0 / 2}, fr = {g.x + a0, g.y};
            const Pt tl = {g.x - a1, g.y - h}, tf = {g.x, g.y + a1 / 2 - h}, tr = {g.x + a1, g.y - h};
            fill_poly(c, {fl, ff, tf, tl}, shade(wall, 92));
            fill_poly(c, {ff, fr, tr, tf}, shade(wall, 70));
            // Boards every twelve pixels up the smock.
            for (int up = 12; up < h; up += 12) {
                const int ah = a0 - (a0 - a1) * up / h;
                draw_line(c, {g.x - ah, g.y - up}, {g.x, g.y + ah / 2 - up}, shade(wall, 78));
                draw_line(c, {g.x, g.y + ah / 2 - up}, {g.x + ah, g.y - up}, shade(wall, 58));
            }
            for (const auto& [p, q] : {std::pair{fl, ff}, {ff, fr}, {fl, tl}, {ff, tf}, {fr, tr}})
                draw_line(c, p, q, INK);
            const Block top{{g.x, g.y}, a1, h};
            draw_hip_roof(c, top, mg::CAP_RISE, roof, INK);
            // The door, and the window whose dark the stone turns in.
            const Pt d = at(mg::DOOR);
            fill_poly(c, {{d.x - 3, d.y + 1}, {d.x + 3, d.y - 2}, {d.x + 3, d.y - 14}, {d.x - 3, d.y - 11}},
                      rgb555(70, 44, 24));
            const Pt w = at(mg::STONE_WINDOW);
            const int ww = mg::STONE_WINDOW_HALF, wh = mg::STONE_WINDOW_HEIGHT;
            fill_poly(c,
                      {{w.x - ww, w.y + wh / 2 + ww / 2},
                       {w.x + ww, w.y + wh / 2 - ww / 2},
                       {w.x + ww, w.y - wh / 2 - ww / 2},
                       {w.x - ww, w.y - wh / 2 + ww / 2}},
                      rgb555(36, 30, 26));
            // The hub the sails turn on.
            const Pt hub = at(mg::HUB);
            c.disc(hub.x, hub.y, 3, rgb555(70, 44, 24));
            c.disc(hub.x, hub.y, 1, INK);
            // The name on the tower, between the door and the window.
            label_y = g.y - 23;
            break;
        }
        case Shape::Church: {
            const Block b = s.block(6, art.height + 2 * n);
            draw_block(c, b, wall, roof, INK);
            draw_gable_roof(c, b, roof_rise(b), roof, wall, INK);
            windows(c, b, 1, b.h / 2, 3);
            // The spire over the front corner.
            const Block spire{{s.gx, s.gy + b.a / 4}, std::max(6, b.a / 4), b.h + 10 + 3 * n};
            draw_block(c, spire, wall, wall, INK);
            draw_hip_roof(c, spire, 18 + 2 * n, roof, INK);
            const Pt top = {spire.g.x, spire.g.y - spire.h - 18 - 2 * n};
            c.fill(top.x, top.y - 8, 1, 8, rgb555(230, 200, 60));
            c.fill(top.x - 2, top.y - 6, 5, 1, rgb555(230, 200, 60));
            door(c, spire, -1, 30, 40, 10, rgb555(70, 44, 24));
            label_y = s.gy - 2;
            break;
        }
        case Shape::Well: {
            const Block b = s.block(std::max(4, 16 * n - 12), art.height);
            draw_block(c, b, wall, roof, INK);
            const Pt t = block_top(b);
            draw_line(c, on_face(b, -1, 90, b.h), {on_face(b, -1, 90, b.h).x, t.y - 12}, to555(DARK_WOOD));
            draw_line(c, on_face(b, 1, 90, b.h), {on_face(b, 1, 90, b.h).x, t.y - 12}, to555(DARK_WOOD));
            const Block cap{{s.gx, s.gy - b.h - 14}, b.a, 1};
            draw_hip_roof(c, cap, 8, {150, 80, 40}, INK);
            label_y = s.gy + 1;
            break;
        }
        case Shape::Ground:
        case Shape::Camp: {
            const Block g = s.block(4, 0);
            const Pt l = on_face(g, -1, 100, 0), f = on_face(g, -1, 0, 0), r = on_face(g, 1, 100, 0);
            const Pt t = block_top(g);
            draw_line(c, l, f, to555(roof));
            draw_line(c, f, r, to555(roof));
            draw_line(c, r, t, to555(roof));
            draw_line(c, t, l, to555(roof));
            if (art.shape == Shape::Camp) {
                for (int k = 0; k < 8; ++k) c.disc(s.gx + (k % 4 - 2) * 6, s.gy + (k / 4) * 6 - 3, 1, INK);
                c.disc(s.gx, s.gy, 5, to555({240, 140, 40}));
                c.disc(s.gx, s.gy - 2, 2, to555({250, 230, 120}));
            } else {
                for (int k = -2; k <= 2; ++k) c.disc(s.gx + k * n * 3, s.gy + k * n * 3 / 2, 1, to555(roof));
            }
            label_y = s.gy - 4;
            break;
        }
        case Shape::Gallows: {
            const Block base = s.block(std::max(4, 16 * n - 14), 3);
            draw_block(c, base, DARK_WOOD, WOOD, INK);
            const int top = s.gy - 3 - art.height;
            const int half = std::max(5, base.a - 3);
            c.fill(s.gx - half, top, 3, art.height, to555(wall));
            c.fill(s.gx + half - 2, top, 3, art.height, to555(wall));
            c.fill(s.gx - half, top, 2 * half + 1, 3, to555(wall));
            c.frame(s.gx - half, top, 2 * half + 1, art.height, INK);
            c.fill(s.gx - 2, top + 3, 4, 4, to555(roof));
            label_y = s.gy - 2;
            break;
        }
        case Shape::Garden: {
            const Block hedge = s.block(2, 4);
            draw_block(c, hedge, {60, 120, 50}, ground_of(art.shape, art.type), INK);
            for (int k = 0; k < 6 * n; ++k)
                c.disc(s.gx - hedge.a / 2 + (k * 13) % std::max(1, hedge.a),
                       s.gy - 4 - (k * 7) % std::max(1, hedge.a / 2) + hedge.a / 4, 1, to555(roof));
            if (art.type == BUILDING_BEE_HIVE) c.disc(s.gx, s.gy - 8, 5, to555(roof));
            label_y = s.gy - 4;
            break;
        }
        case Shape::Pond: {
            const Block water = s.block(4, 1);
            draw_block(c, water, {90, 80, 60}, wall, INK);
            if (art.type == BUILDING_DUNKING_STOOL) {
                draw_line(c, {s.gx - 8, s.gy}, {s.gx + 6, s.gy - art.height}, to555(roof));
                c.fill(s.gx + 4, s.gy - art.height, 6, 4, to555(roof));
            }
            label_y = s.gy - 4;
            break;
        }
        case Shape::Tent: {
            const Block b = s.block(4, 2);
            draw_block(c, b, wall, wall, INK);
            draw_hip_roof(c, b, art.height + 2 * n, wall, INK);
            banner(c, {s.gx, s.gy - b.h - art.height - 2 * n}, 10, to555(roof));
            label_y = s.gy - 2;
            break;
        }
        case Shape::Pit: {
            const Block b = s.block(3, 1);
            draw_block(c, b, wall, roof, INK);
            label_y = s.gy - 4;
            break;
        }
        case Shape::Rubble: {
            // Broken walls: low stubs with jagged tops, soot between them.
            const Block b = s.block(4, 2);
            draw_block(c, b, {90, 84, 78}, {70, 64, 60}, INK);
            for (int k = 0; k < 2 + n; ++k) {
                const Block stub{{s.gx - b.a / 2 + k * b.a / (1 + n), s.gy + (k % 2) * 4 - 4},
                                 4 + n,
                                 art.height / 2 + (k * 5) % art.height};
                draw_block(c, stub, wall, {100, 96, 90}, INK);
            }
            label_y = s.gy - 6;
            break;
        }
        case Shape::Statue: {
            const Block base = s.block(std::max(4, 16 * n - 12), 8);
            draw_block(c, base, STONE, STONE_TOP, INK);
            const Pt t = block_top(base);
            const int fy = s.gy - base.h - 2;
            c.fill(s.gx - 3, fy - art.height + 8, 7, art.height - 8, to555(wall));
            c.disc(s.gx, fy - art.height + 5, 4, to555(wall));
            c.frame(s.gx - 3, fy - art.height + 8, 7, art.height - 8, INK);
            (void)t;
            if (art.type == BUILDING_SHRINE) c.disc(s.gx, fy - art.height, 2, to555(roof));
            label_y = s.gy - 2;
            break;
        }
    }
    // The keep's doors stand side by side: the keep's own name is theirs
    // (the postern and the dungeon, drawn as doors too, keep their names).
    const bool keep_door = art.type >= BUILDING_KEEP_DOOR_LEFT && art.type <= BUILDING_KEEP_DOOR;
    if (label && !keep_door) put_label(s, art.label, label_y);
}

// The drawing of a look of a type on a footprint of side n, with its name
// plate, or without it for a small picture of the building.
Scene draw_look(int32_t type, int n, int look, bool label = true, bool across = false) {
    const TypeArt* a = art_of(type);
    static constexpr TypeArt UNKNOWN = {0, "Building", Shape::Hall, HOUSE_WALL, HOUSE_ROOF, 16};
    const TypeArt& art = a != nullptr ? *a : UNKNOWN;
    const int rise = art.height + 12 * n + 80;
    Scene s(std::max(1, n), rise);
    paint_ground(s, ground_of(art.shape, art.type));
    draw_shape(s, art, look, label, across);
    return s;
}

// --- the pieces of a collection ---

constexpr int32_t COLL_BUILDINGS1 = 6, COLL_BUILDINGS2 = 7, COLL_WORKSHOPS = 8, COLL_CHURCHES = 49, COLL_CASTLE = 52,
                  COLL_RUINS = 149;

struct Span {
    int32_t collection, first, n, looks, type;
    bool mirrored;
};

int32_t looks_of(int32_t type) {
    switch (type) {
        case BUILDING_GOODS_YARD:
        case BUILDING_QUARRY_PILE:
        case BUILDING_HOUSE: return 5;
        case BUILDING_OXEN_BASE: return 9;
        case BUILDING_DRAWBRIDGE: return 4;  // lowered and raised, and the preview's facings
        case BUILDING_KEEP_DOOR_LEFT:
        case BUILDING_KEEP_DOOR_RIGHT: return 4;  // one per keep look (buildings/keep_doors.h)
        case BUILDING_SIEGE_PLATFORM: return 8;
        default: return 1;
    }
}

// The side of a type's record where its stamp gives it another than its
// build code's (the goods yard's and the quarry's piles, the keep's doors and
// campground) or it has no build code.
int32_t record_side(int32_t type) {
    switch (type) {
        case BUILDING_GOODS_YARD:
        case BUILDING_QUARRY_PILE: return 2;
        case BUILDING_KEEP_DOOR_LEFT:
        case BUILDING_KEEP_DOOR_RIGHT:
        case BUILDING_KEEP_DOOR: return 1;
        case BUILDING_CAMPGROUND: return 7;
        case BUILDING_WHEAT_FARM:
        case BUILDING_HOPS_FARM:
        case BUILDING_APPLE_FARM:
        case BUILDING_CATTLE_FARM:
        case BUILDING_GATE_WOOD: return 3;
        case BUILDING_PARADE_GROUND_OIL:
        case BUILDING_PARADE_GROUND_ENGINEERS:
        case BUILDING_PARADE_GROUND_MISSILE:
        case BUILDING_PARADE_GROUND_LIGHT:
        case BUILDING_PARADE_GROUND_HEAVY:
        case BUILDING_PARADE_GROUND_TUNNELLERS: return 5;
        default: return 0;
    }
}

bool is_piece_collection(int32_t c) {
    return c == COLL_BUILDINGS1 || c == COLL_BUILDINGS2 || c == COLL_WORKSHOPS || c == COLL_CHURCHES ||
           c == COLL_CASTLE || c == COLL_RUINS;
}

constexpr int32_t LAST_CODE = 400;

// Every span of pieces, the build codes' first (the buildings a player
// places) and then the types' own; a frame belongs to the first span that
// reaches it.
const std::vector<Span>& spans() {
    static const std::vector<Span> all = [] {
        std::vector<Span> out;
        auto add = [&](int32_t type, int32_t first, int32_t n, bool mirrored) {
            const int32_t coll = building_type_info(type).sprite_set;
            if (!is_piece_collection(coll) || first <= 0 || n <= 0) return;
            for (const Span& s : out)
                if (s.collection == coll && s.first == first) return;
            out.push_back({coll, first, n, looks_of(type), type, mirrored});
        };
        for (int32_t code = 1; code <= LAST_CODE; ++code) {
            const int32_t type = build_code_to_structure_type(code);
            if (type <= 0) continue;
            const int32_t side = record_side(type) != 0 ? record_side(type) : footprint_side_of_code(code);
            add(type, build_code_preview_frame(code), side, false);
            if (type_gate_frame(type) != 0) add(type, build_code_second_preview_frame(code), side, true);
        }
        // The variants of the variant types, in the order of their build codes.
        for (int32_t type = 1; type <= BUILDING_TYPE_LAST; ++type) {
            if (is_variant_type(type) == 0) continue;
            int32_t v = 0;
            for (int32_t code = 1; code <= LAST_CODE; ++code)
                if (build_code_to_structure_type(code) == type) {
                    const int32_t offset = type_variant_frame_offset(type, v);
                    if (v == 0 || offset != 0)
                        add(type, building_type_info(type).first_frame + offset, footprint_side_of_code(code), false);
                    ++v;
                }
        }
        for (int32_t type = 1; type <= BUILDING_TYPE_LAST; ++type) {
            if (art_of(type) == nullptr) continue;
            int32_t side = record_side(type);
            for (int32_t code = 1; side == 0 && code <= LAST_CODE; ++code)
                if (build_code_to_structure_type(code) == type) side = footprint_side_of_code(code);
            const BuildingTypeInfo& info = building_type_info(type);
            add(type, info.first_frame, side != 0 ? side : 1, false);
            if (type_gate_frame(type) != 0) add(type, type_gate_frame(type), side != 0 ? side : 1, true);
        }
        // The keep doors' other pieces (buildings/keep_doors.h): the middle
        // door and its top as a view turned by a quarter shows them (the
        // pictures mirrored), the side doors' tops of the smaller and the
        // larger keeps, and the middle door's arch of each keep type.
        const Span keep_door_pieces[] = {
            {COLL_CASTLE, 1323, 1, 1, BUILDING_KEEP_DOOR, true},
            {COLL_CASTLE, 1324, 1, 2, BUILDING_KEEP_DOOR_LEFT, false},
            {COLL_CASTLE, 1326, 1, 1, BUILDING_KEEP_DOOR, false},
            {COLL_CASTLE, 1327, 1, 1, BUILDING_KEEP_DOOR, true},
            {COLL_CASTLE, 1328, 1, 5, BUILDING_KEEP_DOOR, false},
        };
        for (const Span& p : keep_door_pieces) out.push_back(p);
        return out;
    }();
    return all;
}

// Frames 1 to 24 of the ruins: rubble of a destroyed building (1-12 wood,
// 13-24 stone), whatever its type.
constexpr int32_t RUBBLE_FRAMES = 24;

int32_t collection_number(std::string_view name) {
    for (int i = 0; i < GM1_LIST_ENTRIES; ++i) {
        const std::string_view n(GM1_LIST[i], strnlen(GM1_LIST[i], GM1_NAME_SIZE));
        if (n == name) return i + 1;
    }
    return 0;
}

std::vector<uint8_t> diamond_of(const Canvas& c, int x0, int y0, uint16_t fallback) {
    std::vector<uint8_t> out;
    out.reserve(TILE_DIAMOND_BYTES);
    for (int r = 0; r < 16; ++r)
        for (int i = 0; i < ROW_LEN[r]; ++i) {
            const int x = x0 + ROW_START[r] + i, y = y0 + r;
            int32_t v = x >= 0 && y >= 0 && x < c.w && y < c.h ? c.at(x, y) : CLEAR;
            if (v == CLEAR) v = fallback;
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
    return out;
}

// How far the game lifts the tiles of a building over its ground: the
// stone gatehouses stand on cells raised 90 pixels, so the diamonds of their
// pieces show the drawing that far up (the upright parts stand on the
// ground all the same).
int raised_by(int32_t type) { return type == BUILDING_GATE_MAIN || type == BUILDING_GATE_INNER ? 90 : 0; }

// A piece of a drawing: its diamond, and for a front piece the columns
// above it down to the diamond's middle row.
void add_piece(Gm1Writer& g, const Scene& s, const PiecePos& p, bool mirrored, int lift = 0) {
    Canvas src = s.c;
    if (mirrored) {
        for (int y = 0; y < src.h; ++y)
            for (int x = 0; x < src.w; ++x) src.px[static_cast<size_t>(y) * src.w + x] = s.c.at(s.w - 1 - x, y);
    }
    const int x0 = p.x, y0 = s.top + p.y;
    std::vector<uint8_t> data = diamond_of(src, x0, y0 - lift, rgb555(150, 130, 100));
    Gm1ImageHeader hd{};
    hd.width = 30;
    hd.height = 16;
    if (p.front) {
        int first = y0 + 7;
        for (int y = 0; y < y0 + 7 && first == y0 + 7; ++y)
            for (int x = x0; x < x0 + 30; ++x)
                if (src.at(x, y) != CLEAR) {
                    first = y;
                    break;
                }
        if (first < y0) {
            Canvas up(30, y0 + 7 - first);
            for (int y = 0; y < up.h; ++y)
                for (int x = 0; x < 30; ++x) up.set(x, y, src.at(x0 + x, first + y));
            const std::vector<uint8_t> part = encode_rle16(up);
            data.insert(data.end(), part.begin(), part.end());
            hd.has_upright = 1;
            hd.upright_x = 0;
            hd.upright_width = 30;
            hd.part_height = static_cast<int16_t>(up.h - 7);
        }
    }
    g.add(hd, data);
}

// Rubble: a scorched diamond with broken stones, and a low jagged stub.
void add_rubble(Gm1Writer& g, int frame) {
    const bool stone = frame > 12;
    Scene s(1, 24);
    const Rgb ground = stone ? Rgb{118, 112, 104} : Rgb{98, 80, 62};
    paint_ground(s, ground);
    for (int k = 0; k < 7; ++k) {
        const int x = 4 + (k * 11 + frame * 5) % 22, y = s.top + 4 + (k * 5 + frame) % 8;
        s.c.fill(x, y, 3, 2, stone ? to555({170, 166, 160}) : to555({60, 40, 26}));
    }
    s.c.disc(s.gx + (frame % 3) * 3 - 3, s.gy, 3, rgb555(36, 30, 28));
    const Block stub{{s.gx - 4 + frame % 5, s.gy + 1}, 5, 5 + frame % 7};
    draw_block(s.c, stub, stone ? STONE : Rgb{110, 80, 50}, {80, 76, 72}, INK);
    PiecePos p{0, 0, true};
    add_piece(g, s, p, false);
}

// --- buttons ---

// The sprite-button entry of the build pages' back buttons.
constexpr int32_t BACK_BUTTON_STYLE = 110;

// The names on the build menu's buttons, two short lines at most.
struct CodeName {
    int16_t code;
    const char* name;
};
constexpr CodeName BUTTON_NAMES[] = {
    {25, "Stone\nWall"},
    {26, "Crenel"},
    {27, "Stairs"},
    {46, "Wooden\nWall"},
    {51, "Wood-\ncutter"},
    {52, "Stock-\npile"},
    {53, "House"},
    {54, "House"},
    {55, "Ox\nTether"},
    {56, "Quarry"},
    {60, "Wooden\nKeep"},
    {61, "Stone\nKeep"},
    {62, "Great\nKeep"},
    {63, "Fortress"},
    {64, "Citadel"},
    {65, "Stables"},
    {70, "Wheat\nFarm"},
    {71, "Hops\nFarm"},
    {72, "Apple\nFarm"},
    {73, "Dairy\nFarm"},
    {74, "Mill"},
    {75, "Bakery"},
    {76, "Brewery"},
    {77, "Market"},
    {78, "Hunter"},
    {80, "Granary"},
    {81, "Armoury"},
    {82, "Pole-\nturner"},
    {83, "Black-\nsmith"},
    {84, "Armourer"},
    {85, "Tanner"},
    {86, "Wooden\nBarracks"},
    {87, "Stone\nBarracks"},
    {88, "Engineer\nGuild"},
    {89, "Tunnel\nGuild"},
    {90, "Iron\nMine"},
    {91, "Pitch\nRig"},
    {92, "Inn"},
    {93, "Healer"},
    {95, "Chapel"},
    {96, "Church"},
    {97, "Cathe-\ndral"},
    {98, "Killing\nPits"},
    {99, "Pitch\nDitch"},
    {105, "Draw-\nbridge"},
    {106, "Dig\nMoat"},
    {107, "Fill\nMoat"},
    {110, "Lookout"},
    {111, "Small\nTurret"},
    {112, "Defence\nTurret"},
    {113, "Square\nTower"},
    {114, "Round\nTower"},
    {120, "Banner"},
    {121, "Flag"},
    {122, "Pennant"},
    {123, "Standard"},
    {129, "Heads"},
    {140, "Gate\nNorth"},
    {141, "Gate\nEast"},
    {142, "Gate\nSouth"},
    {143, "Gate\nWest"},
    {144, "Gate-\nhouse"},
    {145, "Gate-\nhouse"},
    {146, "Great\nGate"},
    {147, "Great\nGate"},
    {148, "Brazier"},
    {160, "Small\nGarden"},
    {166, "Garden"},
    {169, "Large\nGarden"},
    {175, "Maypole"},
    {176, "Gallows"},
    {177, "Stocks"},
    {180, "Oil\nSmelter"},
    {210, "Mangonel"},
    {211, "Ballista"},
    // The map editor's ruins and troops.
    {248, "Crumbled\nWall"},
    {249, "Broken\nArch"},
    {250, "Fallen\nTower"},
    {251, "Ruined\nCottage"},
    {252, "Founda-\ntions"},
    {253, "Ruined\nChapel"},
    {254, "Broken\nColumn"},
    {255, "Tumbled\nStones"},
    {256, "Ruined\nGate"},
    {257, "Mossy\nWall"},
    {258, "Old\nWell"},
    {259, "Fallen\nStatue"},
    {260, "Over-\ngrown"},
    {270, "Archers"},
    {271, "Spear-\nmen"},
    {272, "Pikemen"},
    {273, "Macemen"},
    {274, "Cross-\nbows"},
    {275, "Swords-\nmen"},
    {276, "Knights"},
    {277, "Ladder-\nmen"},
    {278, "Engin-\neers"},
    {279, "Oil\nPots"},
    {280, "Monks"},
    {281, "Cata-\npult"},
    {282, "Trebu-\nchet"},
    {283, "Ram"},
    {284, "Siege\nTower"},
    {285, "Shield"},
    {286, "Tunnel-\nlers"},
    {301, "Cess\nPit"},
    {305, "Stake"},
    {306, "Gibbet"},
    {307, "Dungeon"},
    {308, "Rack"},
    {310, "Block"},
    {311, "Dunking\nStool"},
    {312, "Dog\nCage"},
    {313, "Statue"},
    {318, "Shrine"},
    {324, "Dancing\nBear"},
    {325, "Pond"},
    {327, "Big\nPond"},
    {330, "Well"},
};

struct PageName {
    int16_t page;
    const char* name;
    int16_t icon_type;
};
constexpr PageName PAGE_NAMES[] = {
    {BUILD_PAGE_CASTLE, "Castle", BUILDING_KEEP_1},
    {BUILD_PAGE_INDUSTRY, "Industry", BUILDING_WOODCUTTERS_HUT},
    {BUILD_PAGE_FARMS, "Farms", BUILDING_WHEAT_FARM},
    {BUILD_PAGE_TOWN, "Town", BUILDING_HOUSE},
    {BUILD_PAGE_WEAPONS, "Weapons", BUILDING_BLACKSMITH},
    {BUILD_PAGE_FOOD, "Food", BUILDING_GRANARY},
    {BUILD_PAGE_EDITOR_UNITS, "Units", BUILDING_BARRACKS_WOOD},
    {BUILD_PAGE_EDITOR_RUINS, "Ruins", BUILDING_RUINS},
    {BUILD_PAGE_TOWERS, "Towers", BUILDING_TOWER_3},
    {BUILD_PAGE_GATEHOUSES, "Gates", BUILDING_GATE_MAIN},
    {BUILD_PAGE_KEEPS, "Keeps", BUILDING_KEEP_3},
    {BUILD_PAGE_MILITARY, "Military", BUILDING_BARRACKS_STONE},
    {BUILD_PAGE_PUNISHMENTS, "Punish", BUILDING_GALLOWS},
    {BUILD_PAGE_DECORATIONS, "Decor", BUILDING_GARDEN},
    {BUILD_PAGE_WOODEN_GATE, "Wood\nGate", BUILDING_GATE_WOOD},
    {BUILD_PAGE_SMALL_GATEHOUSE, "Gate-\nhouse", BUILDING_GATE_INNER},
    {BUILD_PAGE_LARGE_GATEHOUSE, "Great\nGate", BUILDING_GATE_MAIN},
    {PANEL_BUTTON_OPTIONS, "Options", 0},
    {PANEL_BUTTON_EDITOR_MENU, "Menu", 0},
    {PANEL_BUTTON_UNDO, "Undo", 0},
    {PANEL_BUTTON_DEMOLISH, "Demolish", 0},
    {PANEL_BUTTON_BRIEFING, "Briefing", 0},
    {PANEL_BUTTON_REPORTS, "Reports", 0},
};

std::string button_name(int32_t code) {
    for (const CodeName& c : BUTTON_NAMES)
        if (c.code == code) return c.name;
    const TypeArt* a = art_of(build_code_to_structure_type(code));
    return a != nullptr ? a->label : "";
}

// A button's face: a parchment plate (gold rimmed when hovered), the icon
// over the name's one or two lines in the small font.
Canvas button_face(int w, int h, bool hovered, const std::string& name, int lines_at) {
    Canvas c(w, h);
    c.fill(0, 0, w, h, hovered ? rgb555(246, 232, 190) : rgb555(214, 198, 158));
    c.frame(0, 0, w, h, INK);
    if (hovered) c.frame(1, 1, w - 2, h - 2, rgb555(220, 170, 40));
    const size_t cut = name.find('\n');
    const std::string a = name.substr(0, cut), b = cut == std::string::npos ? "" : name.substr(cut + 1);
    const int y = b.empty() ? lines_at + 3 : lines_at;
    small_text(c, (w - small_text_width(a)) / 2, y, a, INK);
    if (!b.empty()) small_text(c, (w - small_text_width(b)) / 2, y + 6, b, INK);
    return c;
}

void icon_of_type(Canvas& c, int32_t type, int32_t side, int x, int y, int w, int h, bool across = false) {
    const Scene s = draw_look(type, side, 0, false, across);
    shrink_into(c, x, y, w, h, s.c);
}

bool turned_code(int32_t code) { return code == 141 || code == 143 || code == 145 || code == 147; }

// The person type an editor troop button places (codes 270 to 286).
int32_t editor_troop_type(int32_t code) {
    static constexpr int32_t TYPES[17] = {PERSON_ARCHER,          PERSON_SPEARMAN,      PERSON_PIKEMAN,
                                          PERSON_MACEMAN,         PERSON_CROSSBOWMAN,   PERSON_SWORDSMAN,
                                          PERSON_KNIGHT,          PERSON_LADDERMAN,     PERSON_ENGINEER,
                                          PERSON_ENGINEER,        PERSON_MONK,          PERSON_CATAPULT,
                                          PERSON_TREBUCHET,       PERSON_BATTERING_RAM, PERSON_SIEGE_TOWER,
                                          PERSON_PORTABLE_SHIELD, PERSON_TUNNELER};
    return code >= 270 && code <= 286 ? TYPES[code - 270] : 0;
}

// The pictures of the buttons that place no building of their own: the
// editor's troops, the flags, the brazier and the moat tools. False for
// the others.
bool code_picture(Canvas& c, int32_t code) {
    if (const int32_t t = editor_troop_type(code)) {
        draw_troop(c, 17, 22, 19, t);
        if (code == 279) c.disc(23, 12, 2, rgb555(30, 30, 30));  // the pot of oil
        return true;
    }
    if (code >= 120 && code <= 123) {
        static constexpr uint16_t CLOTH[4] = {rgb555(180, 30, 30), rgb555(40, 70, 170), rgb555(220, 180, 40),
                                              rgb555(40, 130, 60)};
        c.fill(11, 3, 2, 20, rgb555(90, 60, 30));
        const int32_t k = code - 120;
        const int tail = k == 2 ? 6 : 12;  // the pennant is a narrow strip
        for (int j = 0; j < 9; ++j) c.fill(13, 4 + j, tail - (k == 2 ? j / 2 : 0), 1, CLOTH[k]);
        c.frame(13, 4, tail, 9, INK);
        return true;
    }
    if (code == 148) {
        c.fill(12, 16, 10, 3, rgb555(80, 80, 84));  // the bowl on its legs
        c.fill(13, 19, 1, 4, INK);
        c.fill(20, 19, 1, 4, INK);
        for (int j = 0; j < 8; ++j) c.fill(17 - (8 - j) / 3, 8 + j, 1 + 2 * ((8 - j) / 3), 1, rgb555(240, 140, 30));
        c.disc(17, 13, 2, rgb555(250, 220, 80));
        return true;
    }
    if (code == 106 || code == 107) {
        const uint16_t ground = code == 106 ? rgb555(60, 110, 200) : rgb555(150, 110, 60);
        for (int j = 0; j < 9; ++j) {
            const int half = j < 5 ? j * 3 : (8 - j) * 3;
            c.fill(17 - half, 9 + j, 2 * half + 1, 1, ground);
        }
        c.fill(24, 3, 2, 9, rgb555(90, 60, 30));  // a spade's handle
        c.fill(22, 11, 6, 4, rgb555(170, 170, 180));
        return true;
    }
    return false;
}

// Emblems of the panel's own buttons.
void emblem(Canvas& c, int32_t id, int x, int y, int w, int h) {
    const int cx = x + w / 2, cy = y + h / 2;
    switch (id) {
        case PANEL_BUTTON_UNDO:
            draw_line(c, {cx - 7, cy}, {cx + 6, cy}, INK);
            draw_line(c, {cx - 7, cy}, {cx - 3, cy - 4}, INK);
            draw_line(c, {cx - 7, cy}, {cx - 3, cy + 4}, INK);
            break;
        case PANEL_BUTTON_DEMOLISH:
            for (int k = -1; k <= 1; ++k) {
                draw_line(c, {cx - 6 + k, cy - 6}, {cx + 6 + k, cy + 6}, rgb555(200, 30, 30));
                draw_line(c, {cx + 6 + k, cy - 6}, {cx - 6 + k, cy + 6}, rgb555(200, 30, 30));
            }
            break;
        case PANEL_BUTTON_REPORTS:
            c.fill(cx - 6, cy - 7, 12, 14, PAPER);
            c.frame(cx - 6, cy - 7, 12, 14, INK);
            for (int k = 0; k < 4; ++k) c.fill(cx - 4, cy - 4 + 3 * k, 8, 1, INK);
            break;
        case PANEL_BUTTON_BRIEFING:
            c.disc(cx, cy, 7, rgb555(60, 90, 170));
            c.text(cx - 2, cy - 3, "?", PAPER);
            break;
        default:
            c.disc(cx, cy, 7, INK);
            c.disc(cx, cy, 4, rgb555(214, 198, 158));
            for (int k = 0; k < 8; ++k) c.fill(cx - 1 + (k % 4 - 1) * 0, cy - 9 + (k / 4) * 16, 3, 2, INK);
            c.fill(cx - 9, cy - 1, 2, 3, INK);
            c.fill(cx + 7, cy - 1, 2, 3, INK);
            break;
    }
}

void put_button(std::map<ArtKey, Canvas>& out, int32_t style, const Canvas& normal, const Canvas& hovered) {
    const SpriteButtonEntry* e = sprite_button_entry(style);
    if (e == nullptr) return;
    out.emplace(ArtKey{e->collection, e->base_frame}, normal);
    if (e->hover_offset != 0) out.emplace(ArtKey{e->collection, e->base_frame + e->hover_offset}, hovered);
}

const std::map<ArtKey, Canvas>& button_table() {
    static const std::map<ArtKey, Canvas> table = [] {
        std::map<ArtKey, Canvas> out;
        // The build pages' buttons: 34 x 36, the icon over the name.
        std::vector<Widget> widgets(2000);
        const int32_t n = append_build_pages(widgets.data(), static_cast<int32_t>(widgets.size()));
        for (int32_t i = 0; i < n; ++i) {
            const Widget& w = widgets[static_cast<size_t>(i)];
            if (w.kind != WIDGET_BUTTON || w.style != WIDGET_STYLE_SPRITE) continue;
            std::string name;
            int32_t type = 0, side = 1;
            if (w.on_draw == draw_build_button) {
                name = button_name(w.user_id);
                type = build_code_to_structure_type(w.user_id);
                side = std::max(1, footprint_side_of_code(w.user_id));
            } else if (w.param != BACK_BUTTON_STYLE) {
                // A sub-page button: the page it opens (a back button's
                // user id is the page it returns to, and it says Back).
                for (const PageName& p : PAGE_NAMES)
                    if (p.page == w.user_id) name = p.name, type = p.icon_type;
            }
            if (name.empty()) name = "Back";
            if (type > 0 && side == 1) {
                for (int32_t code = 1; code <= LAST_CODE; ++code)
                    if (build_code_to_structure_type(code) == type) {
                        side = std::max(1, footprint_side_of_code(code));
                        break;
                    }
            }
            Canvas faces[2] = {button_face(34, 36, false, name, 24), button_face(34, 36, true, name, 24)};
            for (Canvas& f : faces) {
                if (w.on_draw == draw_build_button && code_picture(f, w.user_id)) continue;
                if (type > 0) {
                    // A gate's button shows it across the axis its code places
                    // (the turned codes along axis 80, the others across it).
                    const TypeArt* art = art_of(type);
                    const bool gate = art != nullptr && art->shape == Shape::Gate;
                    const bool across = gate && w.on_draw == draw_build_button && !turned_code(w.user_id);
                    icon_of_type(f, type, side, 2, 2, 30, 21, across);
                } else if (name == "Back") {
                    draw_line(f, {10, 12}, {24, 12}, INK);
                    draw_line(f, {10, 12}, {15, 7}, INK);
                    draw_line(f, {10, 12}, {15, 17}, INK);
                } else {
                    f.fill(6, 6, 22, 12, rgb555(120, 120, 126));
                    f.frame(6, 6, 22, 12, INK);
                }
            }
            put_button(out, w.param, faces[0], faces[1]);
        }
        // The main row and the panel's own buttons: 34 x 32, an emblem over
        // the name.
        std::vector<Widget> row(64);
        const int32_t m = append_main_row(row.data(), static_cast<int32_t>(row.size()));
        for (int32_t i = 0; i < m; ++i) {
            const Widget& w = row[static_cast<size_t>(i)];
            if (w.kind == WIDGET_GROUP_HEADER || w.style != WIDGET_STYLE_SPRITE) continue;
            const PageName* page = nullptr;
            for (const PageName& p : PAGE_NAMES)
                if (p.page == w.user_id) page = &p;
            if (page == nullptr) continue;
            Canvas faces[2] = {button_face(34, 32, false, page->name, 23), button_face(34, 32, true, page->name, 23)};
            for (Canvas& f : faces) {
                if (page->icon_type > 0) icon_of_type(f, page->icon_type, 3, 3, 2, 28, 21);
                else emblem(f, page->page, 3, 2, 28, 21);
            }
            put_button(out, w.param, faces[0], faces[1]);
            // The not-available look of a page button: the same, greyed.
            static constexpr int32_t GREYED[6][2] = {{BUILD_PAGE_CASTLE, 54},  {BUILD_PAGE_INDUSTRY, 55},
                                                     {BUILD_PAGE_FARMS, 56},   {BUILD_PAGE_TOWN, 57},
                                                     {BUILD_PAGE_WEAPONS, 58}, {BUILD_PAGE_FOOD, 59}};
            for (const auto& g : GREYED) {
                if (g[0] != page->page) continue;
                Canvas grey = faces[0];
                for (int32_t& v : grey.px) {
                    if (v == CLEAR) continue;
                    const int l = (((v >> 10) & 31) * 3 + ((v >> 5) & 31) * 6 + (v & 31)) / 10;
                    const int q = (l + 31) / 2;
                    v = (q << 10) | (q << 5) | q;
                }
                out.emplace(ArtKey{collection_number("interface_buttons"), g[1]}, grey);
            }
            // Two frames on: the page shown (its button sunk), and the undo
            // button with nothing to undo (greyed).
            const SpriteButtonEntry* e = sprite_button_entry(w.param);
            if (e == nullptr) continue;
            Canvas second = faces[0];
            for (int32_t& v : second.px) {
                if (v == CLEAR) continue;
                const int r = (v >> 10) & 31, gr = (v >> 5) & 31, b = v & 31;
                if (page->page == PANEL_BUTTON_UNDO) {
                    const int q = ((r * 3 + gr * 6 + b) / 10 + 31) / 2;
                    v = (q << 10) | (q << 5) | q;
                } else {
                    v = ((r * 3 / 4) << 10) | ((gr * 3 / 4) << 5) | (b * 3 / 4);
                }
            }
            if (page->page != PANEL_BUTTON_UNDO) {
                second.fill(1, 1, second.w - 2, 1, INK);
                second.fill(1, 1, 1, second.h - 2, INK);
            }
            if ((page->page >= BUILD_PAGE_CASTLE && page->page <= 49) ||
                page->page == PANEL_BUTTON_UNDO)  // build pages 10-49
                out.emplace(ArtKey{e->collection, e->base_frame + 2}, second);
        }
        add_panel_page_art(out);
        return out;
    }();
    return table;
}

}  // namespace

bool building_picture(Canvas& c, int32_t type, int x, int y, int w, int h) {
    if (art_of(type) == nullptr) return false;
    int32_t side = 1;
    for (int32_t code = 1; code <= LAST_CODE; ++code)
        if (build_code_to_structure_type(code) == type) {
            side = std::max(1, footprint_side_of_code(code));
            break;
        }
    icon_of_type(c, type, side, x, y, w, h);
    return true;
}

std::string building_label(int32_t type) {
    const TypeArt* a = art_of(type);
    return a != nullptr ? a->label : "";
}

const Canvas* button_art(int32_t collection, int32_t frame) {
    const auto& t = button_table();
    const auto it = t.find({collection, frame});
    return it != t.end() ? &it->second : nullptr;
}

const Canvas* button_art(std::string_view collection_name, int32_t frame) {
    return button_art(collection_number(collection_name), frame);
}

int building_collection_frames(std::string_view name) {
    const int32_t c = collection_number(name);
    if (!is_piece_collection(c)) return 0;
    int32_t last = c == COLL_RUINS ? RUBBLE_FRAMES : 0;
    for (const Span& s : spans())
        if (s.collection == c) last = std::max(last, s.first + s.looks * s.n * s.n - 1);
    return last;
}

bool write_building_art(const std::string& folder) {
    for (const char* name :
         {"tile_buildings1", "tile_buildings2", "tile_workshops", "tile_churches", "tile_castle", "tile_ruins"}) {
        const int32_t c = collection_number(name);
        const int32_t count = catalogue_frames(name);
        // The owner of each frame: a span, a look and a piece.
        struct Owner {
            int span = -1, look = 0, piece = 0;
        };
        std::vector<Owner> owner(static_cast<size_t>(count) + 1);
        const std::vector<Span>& all = spans();
        for (size_t i = 0; i < all.size(); ++i) {
            const Span& s = all[i];
            if (s.collection != c) continue;
            for (int look = 0; look < s.looks; ++look)
                for (int k = 0; k < s.n * s.n; ++k) {
                    const int32_t f = s.first + look * s.n * s.n + k;
                    if (f < 1 || f > count || owner[static_cast<size_t>(f)].span >= 0) continue;
                    if (c == COLL_RUINS && f <= RUBBLE_FRAMES) continue;
                    owner[static_cast<size_t>(f)] = {static_cast<int>(i), look, k};
                }
        }
        Gm1Writer g(GM1_TILE);
        std::map<std::pair<int, int>, std::unique_ptr<Scene>> drawn;
        for (int32_t f = 1; f <= count; ++f) {
            if (c == COLL_RUINS && f <= RUBBLE_FRAMES) {
                add_rubble(g, f);
                continue;
            }
            const Owner& o = owner[static_cast<size_t>(f)];
            if (o.span < 0) {
                // A frame no table names: plain ground.
                Scene s(1, 0);
                paint_ground(s, {150, 130, 100});
                add_piece(g, s, {0, 0, false}, false);
                continue;
            }
            const Span& s = all[static_cast<size_t>(o.span)];
            auto& scene = drawn[{o.span, o.look}];
            // A gate's second set of pieces shows it across the other axis;
            // other turned pieces are the drawing mirrored.
            const TypeArt* art = art_of(s.type);
            const bool gate = art != nullptr && art->shape == Shape::Gate;
            if (!scene) scene = std::make_unique<Scene>(draw_look(s.type, s.n, o.look, true, gate && s.mirrored));
            add_piece(g, *scene, piece_positions(s.n)[static_cast<size_t>(o.piece)], s.mirrored && !gate,
                      raised_by(s.type));
        }
        const std::vector<uint8_t> bytes = g.bytes();
        if (bytes.size() - GM1_HEADER_BYTES - 24 * g.image_count() > PICTURE_AREA_BYTES) {
            std::fprintf(stderr, "vk-datakit: %s holds more data than the loader's buffer\n", name);
            return false;
        }
        if (!write_file(folder, std::string("gm/") + name + ".gm1", bytes.data(), bytes.size())) return false;
    }
    return true;
}

}  // namespace vk::datakit
