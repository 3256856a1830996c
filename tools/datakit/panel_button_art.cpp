#include "panel_button_art.h"

#include <string_view>

#include "iso_draw.h"
#include "panel_art_writer.h"
#include "buildings/goods_ids.h"
#include "people/person_types.h"
#include "platform/sprites/sprite_store.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/panel_buttons.h"
#include "ui/ingame/reports.h"
#include "ui/ingame/unit_page.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace vk::datakit {

namespace {

constexpr uint16_t INK = rgb555(20, 16, 12);
constexpr uint16_t PAPER = rgb555(248, 244, 230);
constexpr uint16_t PLATE = rgb555(214, 198, 158);
constexpr uint16_t PLATE_LIT = rgb555(246, 232, 190);
constexpr uint16_t PLATE_DOWN = rgb555(170, 150, 110);
constexpr uint16_t RIM = rgb555(220, 170, 40);
constexpr uint16_t WOOD = rgb555(150, 100, 50);
constexpr uint16_t STEEL = rgb555(200, 206, 216);
constexpr uint16_t GOLD = rgb555(240, 200, 40);
constexpr uint16_t BREAD = rgb555(200, 140, 60);

int32_t collection_named(const char* name) {
    for (int i = 0; i < GM1_LIST_ENTRIES; ++i)
        if (std::strncmp(GM1_LIST[i], name, GM1_NAME_SIZE) == 0) return i + 1;
    return 0;
}

// A button's looks: plain, hovered (lit with a gold rim), pressed or
// chosen (darker, sunk), not available (grey).
enum class Look { Plain, Lit, Down, Grey };

Canvas plate(int w, int h, Look look) {
    Canvas c(w, h);
    const uint16_t face = look == Look::Lit ? PLATE_LIT : look == Look::Down ? PLATE_DOWN : PLATE;
    c.fill(0, 0, w, h, face);
    c.frame(0, 0, w, h, INK);
    if (look == Look::Lit) c.frame(1, 1, w - 2, h - 2, RIM);
    if (look == Look::Down) {
        c.fill(1, 1, w - 2, 1, rgb555(110, 96, 70));
        c.fill(1, 1, 1, h - 2, rgb555(110, 96, 70));
    }
    return c;
}

void greyed(Canvas& c) {
    for (int32_t& v : c.px) {
        if (v == CLEAR) continue;
        const int l = (((v >> 10) & 31) * 3 + ((v >> 5) & 31) * 6 + (v & 31)) / 10;
        const int q = (l + 31) / 2;
        v = (q << 10) | (q << 5) | q;
    }
}

// The name on the button's bottom rows, one or two lines of the small font.
void name_on(Canvas& c, const std::string& name, int bottom) {
    const size_t cut = name.find('\n');
    const std::string a = name.substr(0, cut), b = cut == std::string::npos ? "" : name.substr(cut + 1);
    const int y = b.empty() ? bottom - 6 : bottom - 12;
    small_text(c, (c.w - small_text_width(a)) / 2, y, a, INK);
    if (!b.empty()) small_text(c, (c.w - small_text_width(b)) / 2, y + 6, b, INK);
}

// --- small drawings ---

void arrow(Canvas& c, int cx, int cy, int s, int dx, uint16_t v) {
    // A solid triangle pointing left (dx < 0) or right (dx > 0).
    for (int k = 0; k <= s; ++k) c.fill(dx < 0 ? cx - s + k : cx + s - k, cy - k / 2 - 0, 1, k + 1, v);
}

void person(Canvas& c, int cx, int foot, int tall, uint16_t tunic, int weapon) {
    const int head = std::max(2, tall / 8);
    c.disc(cx, foot - tall + head, head, rgb555(230, 190, 150));
    const int top = foot - tall + 2 * head + 1, body = tall * 4 / 10;
    c.fill(cx - tall / 6, top, tall / 3 + 1, body, tunic);
    c.frame(cx - tall / 6, top, tall / 3 + 1, body, INK);
    c.fill(cx - tall / 6 + 1, top + body, 2, foot - top - body, rgb555(90, 60, 30));
    c.fill(cx + tall / 6 - 2, top + body, 2, foot - top - body, rgb555(90, 60, 30));
    const int hx = cx + tall / 6 + 2, hy = top + body / 2;
    switch (weapon) {
        case PERSON_ARCHER:
            for (int k = -tall / 4; k <= tall / 4; ++k) c.set(hx + 2 - (k * k) / (tall / 3 + 1), hy + k, WOOD);
            c.fill(hx - 1, hy - tall / 4, 1, tall / 2, PAPER);
            break;
        case PERSON_CROSSBOWMAN:
            c.fill(hx - 2, hy, tall / 3, 2, WOOD);
            c.fill(hx + tall / 6 - 2, hy - tall / 6, 2, tall / 3, STEEL);
            break;
        case PERSON_SPEARMAN:
        case PERSON_PIKEMAN: {
            const int len = weapon == PERSON_PIKEMAN ? tall : tall * 3 / 4;
            c.fill(hx, foot - len, 1, len, WOOD);
            c.fill(hx - 1, foot - len - 2, 3, 3, STEEL);
            break;
        }
        case PERSON_MACEMAN:
            c.fill(hx, hy - tall / 5, 1, tall / 4, WOOD);
            c.disc(hx, hy - tall / 5, 2, rgb555(110, 110, 120));
            break;
        case PERSON_SWORDSMAN:
        case PERSON_KNIGHT:
            c.fill(hx, hy - tall / 4, 1, tall / 3, STEEL);
            c.fill(hx - 2, hy + tall / 12, 5, 1, GOLD);
            c.fill(cx - head, foot - tall, 2 * head + 1, head, STEEL);  // the helmet
            break;
        case PERSON_ENGINEER:
            c.fill(hx - 1, hy - 2, 5, 4, rgb555(60, 50, 40));  // a pot
            break;
        case PERSON_LADDERMAN:
            c.fill(hx, foot - tall, 1, tall, WOOD);
            c.fill(hx + 4, foot - tall, 1, tall, WOOD);
            for (int y = foot - tall + 2; y < foot; y += 4) c.fill(hx, y, 5, 1, WOOD);
            break;
        case PERSON_TUNNELER:
            c.fill(hx, hy - tall / 5, 1, tall / 3, WOOD);
            c.fill(hx - 2, hy - tall / 5, 5, 2, STEEL);  // a pick
            break;
        default: break;
    }
}

void horse(Canvas& c, int cx, int cy, int s) {
    const uint16_t coat = rgb555(120, 80, 50);
    c.fill(cx - s, cy - s / 3, 2 * s, s * 2 / 3, coat);
    c.fill(cx + s - 2, cy - s, s / 2, s * 2 / 3 + 1, coat);
    c.fill(cx - s + 1, cy + s / 3, 2, s * 2 / 3, coat);
    c.fill(cx + s - 4, cy + s / 3, 2, s * 2 / 3, coat);
    c.fill(cx + s - 2, cy - s, 1, s / 2, rgb555(50, 30, 20));  // the mane
}

void coins(Canvas& c, int cx, int cy, int s) {
    for (int k = 0; k < 3; ++k) {
        c.disc(cx - s / 2 + k * s / 2, cy + s / 3 - k * 2, s / 2, INK);
        c.disc(cx - s / 2 + k * s / 2, cy + s / 3 - k * 2, s / 2 - 1, GOLD);
    }
}

void loaves(Canvas& c, int cx, int cy, int count, bool half) {
    if (count == 0 && !half) {
        c.disc(cx, cy, 5, rgb555(150, 150, 150));  // an empty bowl
        c.disc(cx, cy - 1, 3, PLATE);
        return;
    }
    const int n = std::max(count, 1);
    for (int k = 0; k < n; ++k) {
        const int x = cx - (n - 1) * 4 + k * 8;
        c.disc(x, cy, 4, INK);
        c.disc(x, cy, 3, BREAD);
        if (half) c.fill(x + 1, cy - 4, 4, 9, CLEAR);
    }
}

// --- the faces ---

struct Adder {
    std::map<ArtKey, Canvas>& out;
    void put(int32_t collection, int32_t frame, const Canvas& c) {
        if (collection > 0 && frame > 0) out.emplace(ArtKey{collection, frame}, c);
    }
    // A sprite button's plain face at its frame and the hovered one where
    // the table gives it.
    void button(int32_t style, const Canvas& plain, const Canvas& lit) {
        const SpriteButtonEntry* e = sprite_button_entry(style);
        if (e == nullptr) return;
        put(e->collection, e->base_frame, plain);
        if (e->hover_offset != 0) put(e->collection, e->base_frame + e->hover_offset, lit);
    }
};

template <class Draw>
Canvas face(int w, int h, Look look, const std::string& name, Draw draw) {
    Canvas c = plate(w, h, look == Look::Grey ? Look::Plain : look);
    draw(c);
    if (!name.empty()) name_on(c, name, h - 1);
    if (look == Look::Grey) greyed(c);
    return c;
}

const char* troop_name(int32_t type) {
    switch (type) {
        case PERSON_ARCHER: return "Archer";
        case PERSON_CROSSBOWMAN: return "Cross-\nbowman";
        case PERSON_SPEARMAN: return "Spear-\nman";
        case PERSON_PIKEMAN: return "Pikeman";
        case PERSON_MACEMAN: return "Maceman";
        case PERSON_SWORDSMAN: return "Swords-\nman";
        case PERSON_KNIGHT: return "Knight";
        case PERSON_ENGINEER: return "Engineer";
        case PERSON_LADDERMAN: return "Ladder-\nman";
        case PERSON_TUNNELER: return "Tunneller";
        default: return "";
    }
}

const char* product_name(int32_t good) {
    switch (good) {
        case GOOD_BOWS: return "Bows";
        case GOOD_CROSSBOWS: return "Cross-\nbows";
        case GOOD_SPEARS: return "Spears";
        case GOOD_PIKES: return "Pikes";
        case GOOD_MACES: return "Maces";
        case GOOD_SWORDS: return "Swords";
        default: return good_name(good);
    }
}

// The barracks: a portrait per troop (plain, hovered; +7 when it cannot be
// recruited) and a stock tile per weapon (plain; +9 none in store; +287
// wanted by the troop under the pointer).
void barracks(Adder& a, const Widget& w) {
    const SpriteButtonEntry* e = sprite_button_entry(w.param);
    if (e == nullptr) return;
    if (w.on_input == recruit_action || w.on_input == recruit_engineer_action ||
        w.on_input == recruit_tunneller_action) {
        const int32_t type = w.user_id;
        const bool guild = w.on_input != recruit_action;
        const int W = 56, H = guild ? 72 : 96;
        auto draw = [&](Canvas& c) { person(c, W / 2, H - 16, H - 26, rgb555(60, 90, 170), type); };
        a.put(e->collection, e->base_frame, face(W, H, Look::Plain, troop_name(type), draw));
        if (!guild) a.put(e->collection, e->base_frame + 7, face(W, H, Look::Grey, troop_name(type), draw));
        return;
    }
    if (w.on_draw == draw_weapon_stock_button) {
        const int32_t good = w.user_id;
        const std::string name = good < 0 ? "Horses" : product_name(good);
        auto draw = [&](Canvas& c) {
            if (good < 0) horse(c, 25, 14, 9);
            else draw_good(c, good, 25, 14, 9);
        };
        const std::string one_line = name.find('\n') == std::string::npos ? name : "Xbows";
        a.put(e->collection, e->base_frame, face(50, 38, Look::Plain, one_line, draw));
        a.put(e->collection, e->base_frame + 9, face(50, 38, Look::Grey, one_line, draw));
        a.put(e->collection, e->base_frame + 287, face(50, 38, Look::Lit, one_line, draw));
    }
}

void page_widget(Adder& a, const Widget& w) {
    const SpriteButtonEntry* e = sprite_button_entry(w.param);
    if (e == nullptr) return;
    const int32_t coll = e->collection, base = e->base_frame, hover = base + e->hover_offset;
    auto both = [&](int W, int H, const std::string& name, auto draw) {
        a.put(coll, base, face(W, H, Look::Plain, name, draw));
        if (hover != base) a.put(coll, hover, face(W, H, Look::Lit, name, draw));
    };
    if (w.on_input == tax_step_action) {
        // The tax arrows beside the slider: lower (left) and raise (right).
        const int dx = w.user_id == -1 ? -1 : 1;
        both(24, 26, dx < 0 ? "Less" : "More", [&](Canvas& c) { arrow(c, 12, 9, 7, dx, rgb555(140, 30, 20)); });
    } else if (w.on_input == toggle_building_type_action) {
        // The work switch: the building works or sleeps.
        both(30, 30, "On/Off", [](Canvas& c) {
            c.disc(15, 11, 7, INK);
            c.disc(15, 11, 5, rgb555(90, 170, 60));
            c.fill(14, 3, 3, 7, INK);
        });
    } else if (w.on_input == open_page_help) {
        both(30, 30, "Help", [](Canvas& c) {
            c.disc(15, 11, 8, rgb555(60, 90, 170));
            c.text(13, 7, "?", PAPER);
        });
    } else if (w.param == 110) {
        both(30, 30, "Back", [](Canvas& c) { arrow(c, 15, 10, 8, -1, INK); });
    } else if (w.on_input == rations_action) {
        // The ration levels: none, half, normal, double, extra.
        // Level 3 eats twice the normal ration, level 4 half as much again.
        static constexpr const char* NAMES[5] = {"None", "Half", "Normal", "Double", "Extra"};
        static constexpr int LOAVES[5] = {0, 1, 1, 3, 2};
        const int32_t level = std::clamp(w.user_id, 0, 4);
        auto draw = [&](Canvas& c) { loaves(c, 20, 9, LOAVES[level], level == 1); };
        a.put(coll, base, face(40, 28, Look::Plain, NAMES[level], draw));
        a.put(coll, base + 1, face(40, 28, Look::Down, NAMES[level], draw));
    } else if (w.on_input == switch_report_page && w.user_id == PAGE_REPORT_FOOD &&
               w.on_draw != draw_report_menu_button) {
        // 41 pixels from its place (471) to the page-help button (512).
        both(40, 30, "Food\nreport", [](Canvas& c) {
            c.fill(14, 3, 12, 12, PAPER);
            c.frame(14, 3, 12, 12, INK);
            for (int k = 0; k < 3; ++k) c.fill(16, 6 + 3 * k, 8, 1, INK);
        });
    } else if (w.on_input == building_choice_action) {
        const int32_t good = w.user_id;
        auto draw = [&](Canvas& c) { draw_good(c, good, 25, 17, 10); };
        a.put(coll, base, face(50, 46, Look::Plain, product_name(good), draw));
        a.put(coll, base + 1, face(50, 46, Look::Down, product_name(good), draw));
    } else if (w.on_input == gate_action || w.on_input == drawbridge_action) {
        // 10 shuts the gate (and raises its bridge), with the gate's own
        // watch off; 11 opens it (lowers the bridge), the watch resting 600
        // ticks: the gate's and the bridge's command codes.
        const char* word = gate_button_word(w.user_id);
        const bool open = std::string_view(word) == "Open";
        auto draw = [&](Canvas& c) {
            c.fill(10, 4, 24, 24, rgb555(130, 130, 136));
            c.frame(10, 4, 24, 24, INK);
            if (open) c.fill(15, 10, 14, 18, rgb555(40, 30, 20));
            else
                for (int x = 15; x < 29; x += 3) c.fill(x, 10, 1, 18, rgb555(60, 40, 20));
        };
        a.put(coll, base, face(44, 44, Look::Plain, word, draw));
        // Pressed, the button shows the state the gate is in: pushed in and
        // ringed in gold, two pixels wide, so that it stands out from the
        // other at a glance.
        const auto ringed = [&](Canvas& c) {
            c.frame(1, 1, 42, 42, RIM);
            c.frame(2, 2, 40, 40, RIM);
            draw(c);
        };
        a.put(coll, base + 1, face(44, 44, Look::Down, word, ringed));
    } else if (w.on_input == show_market_page) {
        struct Page {
            int32_t page;
            const char* name;
            int goods[3];
        };
        static constexpr Page PAGES[4] = {{PAGE_MARKET_FOOD, "Food", {GOOD_BREAD, GOOD_CHEESE, GOOD_APPLES}},
                                          {PAGE_MARKET_MATERIALS, "Goods", {GOOD_WOOD, GOOD_STONE, GOOD_IRON}},
                                          {PAGE_MARKET_WEAPONS, "Weapons", {GOOD_BOWS, GOOD_SPEARS, GOOD_SWORDS}},
                                          {PAGE_MARKET_PRICES, "Prices", {GOOD_GOLD, GOOD_GOLD, GOOD_GOLD}}};
        for (const Page& p : PAGES)
            if (p.page == w.user_id)
                both(64, 40, p.name, [&](Canvas& c) {
                    for (int k = 0; k < 3; ++k) draw_good(c, p.goods[k], 16 + 16 * k, 15, 6);
                });
    } else if (w.on_input == buy_sell_action && (w.user_id == 2 || w.user_id == 3)) {
        // The market's previous and next good.
        const int dx = w.user_id == 2 ? -1 : 1;
        both(22, 26, "", [&](Canvas& c) { arrow(c, 11, 9, 7, dx, INK); });
    } else if (w.on_input == buy_sell_action || w.on_draw == draw_report_menu_button) {
        // Plates under the label the page writes on them (buy, sell, the
        // reports' names: the report menu's are wide enough for the longest
        // name, in two columns 130 pixels apart).
        if (w.on_draw == draw_report_menu_button) both(110, 28, "", [](Canvas&) {});
        else both(36, 26, "", [](Canvas&) {});
    } else if (w.on_input == toggle_popularity_subpage || w.on_input == toggle_army_mode) {
        // The report's other view, and its way back (the second entry).
        both(30, 30, "More", [](Canvas& c) { arrow(c, 15, 10, 8, 1, INK); });
        if (const SpriteButtonEntry* back = sprite_button_entry(115)) {
            a.put(back->collection, back->base_frame,
                  face(30, 30, Look::Plain, "Back", [](Canvas& c) { arrow(c, 15, 10, 8, -1, INK); }));
            a.put(back->collection, back->base_frame + back->hover_offset,
                  face(30, 30, Look::Lit, "Back", [](Canvas& c) { arrow(c, 15, 10, 8, -1, INK); }));
        }
    }
}

// The icons the pages draw themselves (frames of interface_icons2 that the
// page code names), and the granary's food bar (interface_slider_bar).
void page_icons(Adder& a) {
    const int32_t icons = collection_named("interface_icons2");
    const int32_t bars = collection_named("interface_slider_bar");
    // The keep: a person and a gold pile beside the tax figures.
    {
        Canvas c(12, 18);
        person(c, 6, 17, 16, rgb555(60, 90, 170), 0);
        a.put(icons, 127, c);
        Canvas g(18, 14);
        coins(g, 9, 7, 8);
        a.put(icons, 124, g);
    }
    // The tax slider: a track piece 26 wide and its knob.
    {
        Canvas t(26, 24);
        t.fill(0, 9, 26, 6, rgb555(90, 70, 40));
        t.fill(0, 9, 26, 1, rgb555(150, 120, 70));
        t.fill(0, 14, 26, 1, INK);
        for (int x = 0; x < 26; x += 13) t.fill(x, 7, 1, 10, INK);
        a.put(icons, 281, t);
        Canvas k(12, 34);
        k.fill(1, 0, 10, 34, GOLD);
        k.frame(1, 0, 10, 34, INK);
        k.fill(3, 15, 6, 4, INK);
        a.put(icons, 280, k);
    }
    // The goods beside the building costs on the hint line: stone 123,
    // iron 125, wood 126 (the gold pile is 124).
    for (const auto& [frame, good] :
         {std::pair{123, GOOD_STONE}, std::pair{125, GOOD_IRON}, std::pair{126, GOOD_WOOD}}) {
        Canvas c(18, 16);
        draw_good(c, good, 9, 8, 7);
        a.put(icons, frame, c);
    }
    // Pitch, 155, is also the goods column's picture of pitch (141 + 2 x 7):
    // named as the column's other goods are, and narrow enough for the hint
    // line's one pitch cost (the pitch ditch's 1) to leave its stock clear.
    a.put(icons, 155, good_picture(GOOD_PITCH, 22, 24));
    // The granary's picture of the ration: frames 287 none, 288 half, 284
    // normal, 286 double (level 3), 285 extra (level 4).
    struct Ration {
        int32_t frame;
        int count;
        bool half;
    };
    for (const Ration& r : {Ration{287, 0, false}, Ration{288, 1, true}, Ration{284, 1, false}, Ration{286, 3, false},
                            Ration{285, 2, false}}) {
        Canvas c(44, 26);
        c.disc(22, 14, 11, rgb555(236, 226, 196));
        c.disc(22, 14, 9, rgb555(206, 190, 150));
        loaves(c, 22, 13, r.count, r.half);
        a.put(icons, r.frame, c);
    }
    // The inn's ale (169, also the goods column's picture of ale, 141 + 2 x
    // 14: named as the column's other goods, and no wider than the room
    // before the inn page's ale count 20 pixels on); the cross over what is
    // not had: a food the food report withholds, a second product or a
    // troop the scenario editor switches off.
    {
        a.put(icons, 169, good_picture(GOOD_ALE, 20, 24));
        constexpr int N = 24;
        Canvas t(N, N);
        for (int pass = 0; pass < 2; ++pass)  // the dark rims, then the red strokes over them
            for (int i = 0; i < N; ++i)
                for (int k = pass == 0 ? -3 : -2; k <= (pass == 0 ? 3 : 2); ++k) {
                    const int32_t v = pass == 0 ? INK : rgb555(210, 30, 30);
                    t.set(i + k, i, v);
                    t.set(N - 1 - i - k, i, v);
                }
        a.put(icons, 45, t);
    }
    // The market: each good's icon lit under the pointer (the frame after
    // its icon), and the trade page's larger picture of the good (98 + good).
    for (int good = 2; good <= 24; ++good) {
        Canvas lit = good_picture(good, 36, 40);
        lit.frame(0, 0, lit.w, lit.h, RIM);
        a.put(icons, 42 + 2 * good + 1, lit);
        a.put(icons, 98 + good, good_picture(good, 44, 46));
    }
    // The granary's food bar: the frame round it, the empty bar, the full
    // bar the page cuts at the stores' level.
    if (bars > 0) {
        Canvas f(186, 26);
        f.frame(0, 0, 186, 26, INK);
        f.frame(1, 1, 184, 24, rgb555(150, 120, 70));
        a.put(bars, 5, f);
        Canvas e(172, 16);
        e.fill(0, 0, 172, 16, rgb555(70, 50, 30));
        e.frame(0, 0, 172, 16, INK);
        a.put(bars, 6, e);
        Canvas full(172, 16);
        full.fill(0, 0, 172, 16, rgb555(60, 170, 60));
        full.fill(0, 0, 172, 4, rgb555(120, 220, 110));
        full.frame(0, 0, 172, 16, INK);
        a.put(bars, 8, full);
    }
}

// The briefing's pictures: the open box of a goal not met and the ticked
// box of a goal met (interface buttons 5 and 6; the tick rises 25 pixels
// above the box, the frame being drawn that much higher), and the bars
// under the goals (slider bar 1 the frame with its mask 3, 2 the groove, 4
// the fill the briefing cuts at the part done), and its buttons.
void briefing_icons(Adder& a) {
    const int32_t buttons = collection_named("interface_buttons");
    const int32_t bars = collection_named("interface_slider_bar");
    {
        Canvas open(20, 20);
        open.fill(0, 0, 20, 20, INK);
        open.fill(2, 2, 16, 16, PAPER);
        a.put(buttons, 5, open);
        Canvas met(30, 45);
        met.fill(0, 25, 20, 20, INK);
        met.fill(2, 27, 16, 16, PAPER);
        const uint16_t green = rgb555(30, 150, 40);
        for (int d = -1; d <= 1; ++d) {
            draw_line(met, {3 + d, 33}, {9 + d, 41}, green);
            draw_line(met, {9 + d, 41}, {27 + d, 3}, green);
        }
        a.put(buttons, 6, met);
    }
    // The buttons along the bottom (each with its hovered look one frame
    // on): the goals page (62), the hints (64), the mission's help (66) and
    // Back (72); Start is the campaign's Continue (frame 1).
    struct Labelled {
        int32_t frame, width;
        const char* name;
    };
    for (const Labelled& b :
         {Labelled{62, 100, "Goals"}, Labelled{64, 90, "Hints"}, Labelled{66, 100, "Help"}, Labelled{72, 120, "Back"}})
        for (int hovered = 0; hovered <= 1; ++hovered) {
            Canvas c(b.width, 40);
            c.fill(0, 0, c.w, c.h, INK);
            c.fill(3, 3, c.w - 6, c.h - 6, hovered ? rgb555(214, 176, 64) : rgb555(215, 200, 160));
            c.text((c.w - Canvas::text_width(b.name, 2)) / 2, (c.h - 14) / 2, b.name, INK, 2);
            a.put(buttons, b.frame + hovered, c);
        }
    if (bars > 0) {
        constexpr int W = 250, H = 16;
        Canvas frame(W, H);
        frame.frame(0, 0, W, H, INK);
        frame.frame(1, 1, W - 2, H - 2, RIM);
        a.put(bars, 1, frame);
        Canvas groove(W, H, rgb555(60, 44, 28));
        groove.fill(2, 2, W - 4, 2, rgb555(40, 28, 18));
        a.put(bars, 2, groove);
        Canvas mask(W, H);
        mask.frame(0, 0, W, H, rgb555(255, 255, 255));
        mask.frame(1, 1, W - 2, H - 2, rgb555(255, 255, 255));
        a.put(bars, 3, mask);
        Canvas fill(W, H, RIM);
        fill.fill(0, 2, W, 4, GOLD);
        a.put(bars, 4, fill);
    }
}

// A crossbow, a pike or a mace, large, about (45, 30) of a toggle's face.
void draw_weapon(Canvas& c, int32_t good) {
    const uint16_t shaft = rgb555(130, 84, 40), iron = rgb555(96, 96, 108);
    auto thick = [&](Pt a, Pt b, int w, uint16_t v) {
        for (int k = 0; k < w; ++k) draw_line(c, {a.x + k, a.y}, {b.x + k, b.y}, v);
    };
    switch (good) {
        case GOOD_CROSSBOWS:
            thick({44, 14}, {44, 50}, 3, shaft);  // the stock
            for (int x = -20; x <= 20; ++x) {     // the bow, bent forward
                const int y = 22 + x * x / 50;
                c.fill(45 + x, y, 1, 3, STEEL);
                c.set(45 + x, y + 3, INK);
            }
            draw_line(c, {25, 30}, {45, 36}, INK);  // the string, drawn back
            draw_line(c, {65, 30}, {45, 36}, INK);
            c.fill(45, 10, 1, 24, INK);  // the bolt
            fill_poly(c, {{45, 6}, {42, 11}, {48, 11}}, STEEL);
            break;
        case GOOD_PIKES:
            thick({24, 54}, {62, 16}, 2, shaft);
            fill_poly(c, {{68, 8}, {59, 14}, {64, 19}}, STEEL);
            break;
        default:  // the mace
            thick({30, 52}, {52, 24}, 3, shaft);
            for (const Pt& p : {Pt{56, 10}, Pt{66, 20}, Pt{56, 30}, Pt{46, 20}, Pt{49, 13}, Pt{63, 13}, Pt{63, 27}})
                draw_line(c, {56, 20}, p, INK);
            c.disc(56, 20, 7, iron);
            c.disc(54, 18, 2, STEEL);
            break;
    }
}

// The scenario editor's workshop toggles (sprite buttons 457, 458, 459:
// frames 416, 420, 418 of interface_icons2, each lit one frame on): the
// second product a workshop may make, drawn large and named with the
// workshop that makes it.
void workshop_toggles(Adder& a) {
    struct Toggle {
        int32_t style, good;
        const char* product;
        const char* workshop;
    };
    for (const Toggle& t :
         {Toggle{457, GOOD_CROSSBOWS, "Crossbows", "Fletcher"}, Toggle{458, GOOD_PIKES, "Pikes", "Pole turner"},
          Toggle{459, GOOD_MACES, "Maces", "Blacksmith"}}) {
        constexpr int W = 90, H = 90;
        auto draw = [&](Canvas& c) {
            c.disc(W / 2, 30, 24, rgb555(236, 226, 196));
            draw_weapon(c, t.good);
            c.text((W - Canvas::text_width(t.product)) / 2, 60, t.product, INK);
            small_text(c, (W - small_text_width(t.workshop)) / 2, 74, t.workshop, rgb555(90, 60, 30));
        };
        a.button(t.style, face(W, H, Look::Plain, "", draw), face(W, H, Look::Lit, "", draw));
    }
}

// --- the unit-command page ---

// The name of a troop or engine on the page's category buttons.
const char* unit_kind_name(int32_t type) {
    switch (type) {
        case PERSON_MONK: return "Monk";
        case PERSON_CATAPULT: return "Cata-\npult";
        case PERSON_TREBUCHET: return "Trebu-\nchet";
        case PERSON_BATTERING_RAM: return "Ram";
        case PERSON_SIEGE_TOWER: return "Siege\ntower";
        case PERSON_PORTABLE_SHIELD: return "Shield";
        case PERSON_MANGONEL: return "Mango-\nnel";
        case PERSON_BALLISTA: return "Bal-\nlista";
        default: return troop_name(type);
    }
}

// A small engine: a frame on wheels with an arm.
void engine_picture(Canvas& c, int cx, int foot, int32_t type) {
    c.fill(cx - 10, foot - 8, 20, 5, WOOD);
    c.frame(cx - 10, foot - 8, 20, 5, INK);
    c.disc(cx - 6, foot - 2, 2, INK);
    c.disc(cx + 6, foot - 2, 2, INK);
    switch (type) {
        case PERSON_SIEGE_TOWER:
            c.fill(cx - 6, foot - 28, 12, 20, WOOD), c.frame(cx - 6, foot - 28, 12, 20, INK);
            break;
        case PERSON_BATTERING_RAM: c.fill(cx - 12, foot - 12, 24, 4, rgb555(90, 60, 30)); break;
        case PERSON_PORTABLE_SHIELD: c.fill(cx - 8, foot - 22, 16, 14, rgb555(150, 110, 60)); break;
        default:
            for (int k = 0; k < 14; ++k) c.set(cx - 2 + k / 2, foot - 9 - k, WOOD);
            c.disc(cx + 5, foot - 23, 2, rgb555(120, 120, 120));
            break;
    }
}

bool engine_type(int32_t type) {
    return type == PERSON_CATAPULT || type == PERSON_TREBUCHET || type == PERSON_BATTERING_RAM ||
           type == PERSON_SIEGE_TOWER || type == PERSON_PORTABLE_SHIELD || type == PERSON_MANGONEL ||
           type == PERSON_BALLISTA;
}

// The page's buttons: the kinds of the selection (plain, hovered) and the
// orders, each a plate with its name and a small sign.
void unit_page_art(Adder& a) {
    for (int32_t k = 0; k < 18; ++k) {
        const int32_t type = unit_page_type_of_category(k);
        const int W = 44, H = 56;
        auto draw = [&](Canvas& c) {
            if (engine_type(type)) engine_picture(c, W / 2, H - 15, type);
            else person(c, W / 2, H - 15, H - 22, rgb555(60, 90, 170), type);
        };
        a.button(UNIT_SPRITE_CATEGORY_FIRST + k, face(W, H, Look::Plain, unit_kind_name(type), draw),
                 face(W, H, Look::Lit, unit_kind_name(type), draw));
    }
    struct Order {
        int32_t sprite;
        const char* name;
        int sign;  // 0 none, 1 disc, 2 bar, 3 arrow right, 4 arrow left, 5 person
        uint16_t colour;
    };
    const Order orders[] = {
        {UNIT_SPRITE_STANCE_FIRST, "Hold", 2, rgb555(90, 90, 160)},
        {UNIT_SPRITE_STANCE_FIRST + 1, "Guard", 1, rgb555(60, 140, 60)},
        {UNIT_SPRITE_STANCE_FIRST + 2, "Charge", 3, rgb555(180, 40, 30)},
        {UNIT_SPRITE_STOP, "Stop", 1, rgb555(200, 30, 30)},
        {UNIT_SPRITE_ENGINES, "Build", 2, WOOD},
        {UNIT_SPRITE_FIRE, "Fire", 3, rgb555(200, 120, 20)},
        {UNIT_SPRITE_ENGINES_BACK, "Back", 0, INK},
        {UNIT_SPRITE_AMMUNITION, "Stones", 1, rgb555(130, 130, 130)},
        {UNIT_SPRITE_PATROL, "Patrol", 3, rgb555(60, 90, 170)},
        {UNIT_SPRITE_DISBAND, "Disband", 5, rgb555(120, 120, 120)},
        {UNIT_SPRITE_TUNNEL, "Tunnel", 2, rgb555(90, 60, 30)},
        {UNIT_SPRITE_ATTACK_HERE, "Attack", 3, rgb555(180, 40, 30)},
        {UNIT_SPRITE_LAUNCH_COW, "Cow", 1, rgb555(150, 100, 60)},
        {UNIT_SPRITE_POUR_OIL, "Oil", 1, rgb555(40, 40, 40)},
        {211, "Cata-\npult", 0, 0},
        {212, "Trebu-\nchet", 0, 0},
        {213, "Tower", 0, 0},
        {214, "Ram", 0, 0},
        {215, "Shield", 0, 0},
    };
    static constexpr int32_t ENGINE_OF_CHOICE[5] = {PERSON_CATAPULT, PERSON_TREBUCHET, PERSON_SIEGE_TOWER,
                                                    PERSON_BATTERING_RAM, PERSON_PORTABLE_SHIELD};
    for (const Order& o : orders) {
        // The engine menu's back button is a low plate at the panel's foot.
        const int W = 32, H = o.sprite == UNIT_SPRITE_ENGINES_BACK ? UNIT_BACK_HEIGHT : 30;
        auto draw = [&](Canvas& c) {
            switch (o.sign) {
                case 1: c.disc(W / 2, 9, 5, o.colour); break;
                case 2: c.fill(W / 2 - 7, 7, 14, 5, o.colour); break;
                case 3: arrow(c, W / 2, 9, 6, 1, o.colour); break;
                case 4: arrow(c, W / 2, 9, 6, -1, o.colour); break;
                case 5: person(c, W / 2, 17, 14, o.colour, 0); break;
                default:
                    if (o.sprite >= 211 && o.sprite <= 215)
                        engine_picture(c, W / 2, 18, ENGINE_OF_CHOICE[o.sprite - 211]);
                    break;
            }
        };
        a.button(o.sprite, face(W, H, Look::Plain, o.name, draw), face(W, H, Look::Lit, o.name, draw));
    }
}

}  // namespace

void draw_troop(Canvas& c, int cx, int foot, int tall, int32_t person_type) {
    if (engine_type(person_type)) engine_picture(c, cx, foot, person_type);
    else person(c, cx, foot, tall, rgb555(60, 90, 170), person_type);
}

void add_panel_page_art(std::map<ArtKey, Canvas>& out) {
    Adder a{out};
    std::vector<Widget> widgets(4000);
    const int32_t n = append_panel_pages(widgets.data(), static_cast<int32_t>(widgets.size()));
    for (int32_t i = 0; i < n; ++i) {
        const Widget& w = widgets[static_cast<size_t>(i)];
        if (w.kind == WIDGET_PAGE || w.style != WIDGET_STYLE_SPRITE) continue;
        barracks(a, w);
        page_widget(a, w);
    }
    page_icons(a);
    briefing_icons(a);
    workshop_toggles(a);
    unit_page_art(a);
}

}  // namespace vk::datakit

namespace vk::datakit {

bool army_unit_picture(int frame, Canvas& out) {
    struct Unit {
        int16_t frame;
        int16_t type;
        const char* name;
    };
    // The army-unit pictures: the scenario editor's barracks toggles
    // (sprite buttons 460-466, frames 1-7, 47 pixels apart), the troop
    // buttons of its army and invasion popups, of the free-build launcher
    // and of the siege army's purchase.
    static constexpr Unit UNITS[] = {
        {1, PERSON_ARCHER, "Archers"},        {2, PERSON_CROSSBOWMAN, "Xbows"},
        {3, PERSON_SPEARMAN, "Spears"},       {4, PERSON_PIKEMAN, "Pikes"},
        {5, PERSON_MACEMAN, "Maces"},         {6, PERSON_SWORDSMAN, "Swords"},
        {7, PERSON_KNIGHT, "Knights"},        {8, PERSON_LADDERMAN, "Ladders"},
        {9, PERSON_ENGINEER, "Engineers"},    {10, PERSON_TUNNELER, "Tunnellers"},
        {11, PERSON_MONK, "Monks"},           {12, PERSON_CATAPULT, "Catapults"},
        {13, PERSON_TREBUCHET, "Trebuchets"}, {14, PERSON_SIEGE_TOWER, "Towers"},
        {15, PERSON_BATTERING_RAM, "Rams"},   {16, PERSON_PORTABLE_SHIELD, "Shields"},
    };
    for (const Unit& u : UNITS) {
        if (u.frame != frame) continue;
        // 45 wide, so that the toggles 47 apart stand clear of each other:
        // the troop or engine standing on the name (the longest, ten
        // letters of the small font, is 39 wide). 25 high, so that the
        // siege army's cells (27 high, the picture centred 12 down) hold it.
        constexpr int W = 45, H = 25, FOOT = 18;
        Canvas c(W, H);
        draw_troop(c, W / 2, FOOT, 16, u.type);
        small_text(c, (W - small_text_width(u.name)) / 2, FOOT + 2, u.name, rgb555(250, 246, 226));
        out = c;
        return true;
    }
    return false;
}

}  // namespace vk::datakit
