#include "workshop_parts.h"

#include "iso_draw.h"
#include "mill_geometry.h"

#include <algorithm>
#include <cmath>

namespace vk::datakit {

namespace {

constexpr uint16_t INK = rgb555(28, 22, 16);
constexpr uint16_t WOOD = rgb555(132, 88, 48), WOOD_DARK = rgb555(92, 60, 32);
constexpr uint16_t IRON = rgb555(70, 70, 78), STEEL = rgb555(170, 176, 190);
constexpr uint16_t STONE = rgb555(168, 164, 156), STONE_DARK = rgb555(120, 116, 110);

// The frame's step in a loop of `n` steps (frames count from 1).
int step_of(int frame, int n) { return (frame - 1) % n; }

// The mill's parts (mill_geometry): each picture is drawn where the game
// lays its frame, so that what it shows falls on the mill's drawing.
namespace mg = mill_geometry;

// A canvas for a part laid at `at`, reaching to `far` (an offset from the
// front tile, like `at`); `to` turns such an offset into the canvas' pixels.
struct PartCanvas {
    Pt at;
    Canvas c;
    PartCanvas(Pt laid_at, Pt far) : at(laid_at), c(far.x - laid_at.x + 1, far.y - laid_at.y + 1) {}
    Pt to(Pt p) const { return {p.x - at.x, p.y - at.y}; }
};

// The four sails about the hub, turned a fifteenth of a quarter a step:
// each a lattice of cloth beside its arm.
Canvas mill_sails(int step) {
    const int r = mg::SAIL_REACH;
    PartCanvas p(mg::SAILS_AT, {mg::HUB.x + r + 1, mg::HUB.y + r + 1});
    const Pt hub = p.to(mg::HUB);
    const double turn = step * (3.14159265 / 2) / mg::LOOP_STEPS;
    for (int k = 0; k < 4; ++k) {
        const double a = turn + k * 3.14159265 / 2, ca = std::cos(a), sa = std::sin(a);
        auto on = [&](double along, double aside) {
            return Pt{hub.x + static_cast<int>(std::lround(along * ca - aside * sa)),
                      hub.y + static_cast<int>(std::lround(along * sa + aside * ca))};
        };
        // The cloth from a fifth of the way out to the tip, ten pixels wide.
        for (int along = r / 5; along <= r; ++along)
            draw_line(p.c, on(along, 1), on(along, 10), along % 6 == 0 ? WOOD_DARK : rgb555(208, 180, 140));
        for (int aside : {1, 10}) draw_line(p.c, on(r / 5, aside), on(r, aside), WOOD_DARK);
        draw_line(p.c, hub, on(r, 0), WOOD_DARK);
        draw_line(p.c, on(0, -1), on(r, -1), INK);
    }
    p.c.disc(hub.x, hub.y, 3, WOOD_DARK);
    p.c.disc(hub.x, hub.y, 1, INK);
    return p.c;
}

// The millstone in the window, turned a fifteenth of a turn a step: a grey
// disc with a dark groove; with the miller, his head and arm beside it and
// flour dust over the stone.
Canvas mill_stone(int step, bool miller) {
    const Pt w = mg::STONE_WINDOW;
    const int half = mg::STONE_WINDOW_HALF, high = mg::STONE_WINDOW_HEIGHT;
    PartCanvas p(mg::STONE_AT, {w.x + half, w.y + high / 2 + half / 2});
    const Pt mid = p.to(w);
    const Pt stone = {mid.x + (miller ? 2 : 0), mid.y + 2};
    p.c.disc(stone.x, stone.y, 4, STONE);
    p.c.disc(stone.x, stone.y, 1, STONE_DARK);
    const double a = step * 2 * 3.14159265 / mg::LOOP_STEPS;
    draw_line(p.c, stone,
              {stone.x + static_cast<int>(std::lround(4 * std::cos(a))),
               stone.y + static_cast<int>(std::lround(3 * std::sin(a)))},
              INK);
    if (miller) {
        const Pt head = {mid.x - 3, mid.y - 3};
        p.c.disc(head.x, head.y, 2, rgb555(230, 190, 150));
        p.c.fill(head.x - 2, head.y + 2, 4, 4, rgb555(240, 236, 224));
        const int reach = step % 4 < 2 ? 3 : 4;
        draw_line(p.c, {head.x + 1, head.y + 3}, {head.x + reach, head.y + 4 - step % 2}, rgb555(230, 190, 150));
        p.c.set(stone.x - 1 + step % 3, stone.y - 3, rgb555(250, 248, 240));
    }
    return p.c;
}

// The sack at the door filling with flour over the grinding's 135 steps,
// the flour running into it from the door until it is full.
Canvas mill_flour(int step) {
    PartCanvas p(mg::FLOUR_AT, {mg::SACK.x + 8, mg::SACK.y + 1});
    const Pt foot = p.to(mg::SACK);
    const uint16_t cloth = rgb555(226, 212, 172), seam = rgb555(160, 140, 100);
    const int full = step * 12 / (mg::GRIND_STEPS - 1);  // 0 .. 12 rows of flour over an empty sack's 3
    const int h = 3 + full, w = 6 + full / 3;
    p.c.fill(foot.x - w / 2, foot.y - h, w, h, cloth);
    p.c.frame(foot.x - w / 2, foot.y - h, w, h, seam);
    p.c.fill(foot.x - w / 2 + 1, foot.y - h, w - 2, 1, rgb555(250, 248, 240));
    if (step < mg::GRIND_STEPS - 1) {
        // The flour falling from the door's spout into the sack.
        const Pt spout = p.to({mg::DOOR.x - 3, mg::DOOR.y - 6});
        for (int y = spout.y + (step % 3); y < foot.y - h; y += 3) p.c.set(foot.x + (y % 2), y, rgb555(250, 248, 240));
        draw_line(p.c, spout, {foot.x + 1, spout.y + 1}, WOOD_DARK);
    } else {
        // Full: the sack tied.
        p.c.fill(foot.x - 1, foot.y - h - 2, 2, 2, seam);
    }
    return p.c;
}

// A frame of the mill's parts: the stone turning idle, the miller at the
// stone, the grinding, the sails.
Canvas windmill_part(int frame) {
    if (frame >= mg::FIRST_SAIL) return mill_sails(frame - mg::FIRST_SAIL);
    if (frame >= mg::FIRST_GRIND) return mill_flour(frame - mg::FIRST_GRIND);
    if (frame >= mg::FIRST_MILLER) return mill_stone(frame - mg::FIRST_MILLER, true);
    return mill_stone(frame - mg::FIRST_STONE, false);
}

// A puff of chimney smoke, rising and spreading over its 32 frames.
Canvas smoke_puff(int frame) {
    Canvas c(30, 30);
    const int s = step_of(frame, 32);
    const int r = 3 + s / 4, y = 26 - s / 2;
    const uint16_t grey = rgb555(150 + s, 150 + s, 150 + s);
    c.disc(15, y, r, grey);
    c.disc(15 - r / 2, y + 2, std::max(2, r - 2), rgb555(130 + s, 130 + s, 130 + s));
    c.disc(15 + r / 2, y - 1, std::max(2, r - 3), grey);
    return c;
}

// The iron mine's bucket of ore on its rope: the winch lifts it through
// the frames.
Canvas ore_bucket(int frame) {
    Canvas c(28, 24);
    const int lift = step_of(frame, 8);
    const int top = 12 - lift;
    draw_line(c, {14, 0}, {14, top}, WOOD_DARK);
    fill_poly(c, {{6, top + 2}, {22, top + 2}, {20, top + 11}, {8, top + 11}}, IRON);
    draw_line(c, {6, top + 2}, {22, top + 2}, INK);
    for (int k = 0; k < 4; ++k) c.disc(9 + 3 * k, top + 2, 2, k % 2 ? rgb555(120, 70, 50) : rgb555(90, 80, 80));
    return c;
}

// A pile of `items` wares of a kind, heaped from the bottom: loaves and
// wedges as rounded lumps with a dark rim, apples as round fruit.
void heap(Canvas& c, int items, uint16_t ware, uint16_t rim, bool round) {
    const int per_row[4] = {4, 3, 2, 1};
    int left = items;
    for (int row = 0; row < 4 && left > 0; ++row) {
        const int n = std::min(left, per_row[row]);
        left -= n;
        for (int k = 0; k < n; ++k) {
            const int x = 2 + row * 3 + k * 6, y = c.h - 6 - row * 4;
            if (round) {
                c.disc(x + 2, y + 2, 2, ware);
                c.set(x + 2, y - 1, rim);
            } else {
                c.fill(x, y + 1, 5, 4, rim);
                c.fill(x + 1, y, 3, 4, ware);
                c.fill(x + 1, y + 1, 3, 2, ware);
            }
        }
    }
}

// Food in the granary: frame = kind x 32 + units, kinds bread, cheese,
// meat and apples. A pile holds up to 32 loaves, 16 cheeses, 16 joints or
// 8 apples and grows with its units to a full heap at that many.
Canvas food_pile(int frame) {
    static constexpr int FULL[4] = {32, 16, 16, 8};
    Canvas c(28, 20);
    const int kind = (frame - 1) / 32, units = (frame - 1) % 32 + 1;
    const int full = FULL[std::min(kind, 3)];
    const int items = 1 + (std::min(units, full) - 1) * 9 / (full - 1);
    switch (kind) {
        case 0: heap(c, items, rgb555(196, 140, 70), rgb555(140, 92, 40), false); break;
        case 1: heap(c, items, rgb555(236, 206, 80), rgb555(190, 150, 40), false); break;
        case 2: heap(c, items, rgb555(180, 60, 50), rgb555(240, 220, 200), false); break;
        default: heap(c, items, rgb555(200, 40, 30), rgb555(60, 140, 40), true); break;
    }
    return c;
}

// One weapon of the armoury's piles lying on the ground, its middle at
// (x, y): bows, crossbows, spears, pikes, maces, swords, leather armour.
void weapon(Canvas& c, int kind, int x, int y) {
    switch (kind) {
        case 0:  // a bow: the stave's curve and its string
            draw_line(c, {x - 9, y + 2}, {x - 4, y - 1}, WOOD);
            draw_line(c, {x - 4, y - 1}, {x + 4, y - 1}, WOOD);
            draw_line(c, {x + 4, y - 1}, {x + 9, y + 2}, WOOD);
            draw_line(c, {x - 9, y + 2}, {x + 9, y + 2}, rgb555(230, 220, 190));
            break;
        case 1:  // a crossbow: the stock and the steel bow across its front
            draw_line(c, {x - 8, y + 1}, {x + 6, y - 1}, WOOD_DARK);
            draw_line(c, {x - 8, y + 2}, {x + 6, y}, WOOD);
            draw_line(c, {x + 5, y - 4}, {x + 7, y + 3}, STEEL);
            break;
        case 2:  // a spear: the shaft and its head
        case 3:  // a pike: longer
        {
            const int back = kind == 2 ? 9 : 12, tip = kind == 2 ? 7 : 10;
            draw_line(c, {x - back, y + 2}, {x + tip, y - 1}, WOOD);
            fill_poly(c, {{x + tip, y - 2}, {x + tip + 4, y - 2}, {x + tip, y}}, STEEL);
            break;
        }
        case 4:  // a mace: the handle and its iron head
            draw_line(c, {x - 7, y + 1}, {x + 3, y - 1}, WOOD_DARK);
            c.disc(x + 5, y - 1, 2, IRON);
            break;
        case 5:  // a sword: the blade, the guard and the grip
            draw_line(c, {x - 4, y}, {x + 9, y - 2}, STEEL);
            draw_line(c, {x - 4, y - 3}, {x - 4, y + 3}, IRON);
            draw_line(c, {x - 8, y + 1}, {x - 5, y}, WOOD_DARK);
            break;
        default:  // a leather jerkin, folded
            fill_poly(c, {{x - 6, y - 3}, {x + 6, y - 3}, {x + 5, y + 3}, {x - 5, y + 3}}, rgb555(150, 96, 50));
            draw_line(c, {x, y - 3}, {x, y + 3}, rgb555(96, 60, 30));
            break;
    }
}

// The armoury's weapons after the foods' 128 frames: frame = 128 + kind x
// 16 + units (1..16), one to six of the weapon stacked as the pile fills.
Canvas weapon_pile(int frame) {
    Canvas c(28, 20);
    const int kind = (frame - 129) / 16, units = (frame - 129) % 16 + 1;
    const int items = 1 + (units - 1) * 5 / 15;
    for (int k = 0; k < items; ++k) weapon(c, kind, 14 + (k % 2) * 2, c.h - 4 - k * 2);
    return c;
}

// The armoury's metal armour as shields, one to five stacked as its pile
// fills (frames 1-16, one a unit; the armoury draws any frame below 32
// from here, the later ones a full stack).
Canvas shield_stack(int frame) {
    Canvas c(28, 28);
    const int n = 1 + (std::clamp(frame, 1, 16) - 1) * 4 / 15;
    for (int k = 0; k < n; ++k) {
        const int x = 2 + k * 3, y = 26 - k * 3;
        fill_poly(c, {{x, y - 12}, {x + 10, y - 12}, {x + 10, y - 5}, {x + 5, y}, {x, y - 5}},
                  k % 2 ? rgb555(180, 40, 40) : rgb555(60, 80, 170));
        draw_line(c, {x, y - 12}, {x + 10, y - 12}, STEEL);
        draw_line(c, {x + 5, y - 11}, {x + 5, y - 2}, STEEL);
    }
    return c;
}

// A tool swinging over its work: the handle from (px, py) at one of eight
// angles by the frame, its head at the end.
void swing(Canvas& c, int frame, Pt pivot, int length, uint16_t head) {
    const double a = -3.14159265 * (0.2 + 0.6 * std::abs(step_of(frame, 8) - 4) / 4.0);
    const Pt end{pivot.x + static_cast<int>(std::lround(length * std::cos(a))),
                 pivot.y + static_cast<int>(std::lround(length * std::sin(a)))};
    draw_line(c, pivot, end, WOOD_DARK);
    c.fill(end.x - 2, end.y - 1, 4, 3, head);
}

// The anvil with the smith's hammer rising and falling.
Canvas anvil(int frame) {
    Canvas c(28, 24);
    fill_poly(c, {{4, 14}, {22, 14}, {18, 17}, {8, 17}}, IRON);
    c.fill(10, 17, 6, 5, IRON);
    c.fill(7, 22, 12, 2, INK);
    c.set(11 + step_of(frame, 3), 13, rgb555(255, 200, 60));  // a spark
    swing(c, frame, {22, 12}, 9, STEEL);
    return c;
}

// The oven's mouth, its fire brighter and dimmer, and a loaf on the peel.
Canvas oven(int frame) {
    Canvas c(28, 24);
    c.disc(14, 14, 10, STONE);
    c.fill(4, 14, 21, 10, STONE);
    c.disc(14, 16, 5, INK);
    const int glow = 160 + 20 * std::abs(step_of(frame, 6) - 3);
    c.disc(14, 18, 3, rgb555(glow + 40 > 255 ? 255 : glow + 40, glow / 2, 20));
    c.fill(3, 22, 22, 2, STONE_DARK);
    c.fill(17, 20, 8, 3, rgb555(196, 140, 70));
    return c;
}

// The brewer's vat, bubbles rising through the frames.
Canvas vat(int frame) {
    Canvas c(28, 24);
    fill_poly(c, {{5, 8}, {23, 8}, {21, 23}, {7, 23}}, WOOD);
    for (int y : {11, 19}) draw_line(c, {6, y}, {22, y}, IRON);
    c.fill(6, 7, 16, 2, rgb555(200, 150, 60));
    const int s = step_of(frame, 6);
    c.disc(10 + s, 5 - s / 3, 1, rgb555(240, 220, 160));
    c.disc(17 - s / 2, 3, 1, rgb555(240, 220, 160));
    return c;
}

// A dressed stone block on the quarry's tackle, hoisted through the frames.
Canvas hoisted_block(int frame) {
    Canvas c(28, 24);
    const int lift = step_of(frame, 8);
    draw_line(c, {14, 0}, {14, 10 - lift}, WOOD_DARK);
    draw_block(c, {{14, 21 - lift}, 7, 8}, {168, 164, 156}, {196, 192, 184}, INK);
    return c;
}

// The inn's tankard of ale, its froth rising over the rim.
Canvas tankard(int frame) {
    Canvas c(28, 24);
    c.fill(8, 8, 11, 14, rgb555(150, 150, 160));
    c.frame(8, 8, 11, 14, INK);
    c.frame(19, 11, 4, 7, INK);
    c.fill(9, 10, 9, 11, rgb555(200, 140, 40));
    c.disc(13, 7 - step_of(frame, 3), 3, rgb555(248, 244, 230));
    return c;
}

// The oil smelter's cauldron over its fire, the oil bubbling.
Canvas cauldron(int frame) {
    Canvas c(28, 24);
    c.disc(14, 13, 9, IRON);
    c.fill(4, 6, 21, 3, INK);
    c.fill(6, 7, 17, 2, rgb555(40, 30, 20));
    c.disc(9 + step_of(frame, 4) * 3, 6, 1, rgb555(90, 70, 40));
    for (int k = 0; k < 3; ++k) c.disc(9 + 5 * k, 22, 2, rgb555(240, 120 + 30 * ((frame + k) % 2), 20));
    return c;
}

// The dairy's cow, its tail swinging.
Canvas cow(int frame) {
    Canvas c(28, 24);
    c.fill(6, 8, 15, 8, rgb555(240, 240, 232));
    c.fill(9, 9, 4, 3, INK);
    c.fill(15, 12, 3, 3, INK);
    c.fill(20, 6, 6, 5, rgb555(240, 240, 232));
    c.set(23, 7, INK);
    for (int x : {7, 10, 16, 19}) c.fill(x, 16, 2, 6, rgb555(200, 200, 190));
    const int s = step_of(frame, 4);
    draw_line(c, {6, 9}, {2 + (s > 1 ? 1 : 0), 14 + s % 2}, INK);
    return c;
}

// A horse of the stables, stepping through the frames.
Canvas horse(int frame) {
    Canvas c(28, 24);
    const uint16_t coat = rgb555(130, 80, 40);
    c.fill(6, 8, 14, 7, coat);
    fill_poly(c, {{18, 9}, {22, 2}, {26, 4}, {21, 11}}, coat);
    draw_line(c, {19, 4}, {18, 9}, INK);
    const int s = step_of(frame, 4);
    for (int k = 0; k < 4; ++k) {
        const int x = 7 + k * 4, lean = (k + s) % 2 ? 1 : -1;
        draw_line(c, {x, 15}, {x + lean, 22}, coat);
    }
    draw_line(c, {6, 9}, {3, 16}, INK);
    return c;
}

// The hunter's butchered carcass swinging on its hook.
Canvas carcass(int frame) {
    Canvas c(28, 24);
    const int sway = std::abs(step_of(frame, 4) - 2) - 1;
    draw_line(c, {14, 0}, {14 + sway, 5}, IRON);
    c.disc(14 + sway, 12, 6, rgb555(170, 70, 60));
    c.disc(14 + sway, 12, 3, rgb555(230, 200, 190));
    draw_line(c, {10 + sway, 17}, {9 + sway, 22}, rgb555(120, 60, 40));
    draw_line(c, {18 + sway, 17}, {19 + sway, 22}, rgb555(120, 60, 40));
    return c;
}

// The executioner's block with the axe lifted and brought down.
Canvas chopping_block(int frame) {
    Canvas c(28, 24);
    c.fill(6, 16, 16, 7, WOOD);
    c.frame(6, 16, 16, 7, INK);
    for (int y : {18, 20}) draw_line(c, {7, y}, {20, y}, WOOD_DARK);
    swing(c, frame, {20, 15}, 11, STEEL);
    return c;
}

// A stone of the castle's other animated parts (flags and doors have their
// own): a block of dressed stone.
Canvas castle_stone() {
    Canvas c(12, 14);
    draw_block(c, {{6, 11}, 5, 8}, {160, 160, 166}, {128, 128, 136}, INK);
    return c;
}

}  // namespace

bool workshop_part(std::string_view collection, int frame, Canvas& out) {
    if (collection == "anim_windmill") out = windmill_part(frame);
    else if (collection == "smoke-30x30") out = smoke_puff(frame);
    else if (collection == "anim_iron_miner") out = ore_bucket(frame);
    else if (collection == "anim_goods") out = frame > 128 ? weapon_pile(frame) : food_pile(frame);
    else if (collection == "anim_shields") out = shield_stack(frame);
    else if (collection == "anim_blacksmith") out = anvil(frame);
    else if (collection == "anim_baker") out = oven(frame);
    else if (collection == "anim_brewer") out = vat(frame);
    else if (collection == "anim_quarry") out = hoisted_block(frame);
    else if (collection == "anim_inn") out = tankard(frame);
    else if (collection == "anim_boiled_oil") out = cauldron(frame);
    else if (collection == "anim_farmer") out = cow(frame);
    else if (collection == "anim_stables") out = horse(frame);
    else if (collection == "anim_hunter") out = carcass(frame);
    else if (collection == "anim_chopping_block") out = chopping_block(frame);
    else if (collection == "anim_castle") out = castle_stone();
    else return false;
    return true;
}

}  // namespace vk::datakit
