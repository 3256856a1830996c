// The control panel's page pictures: a sketch per building and person
// type, the persons' portraits, and the pictures of the report menu and the
// reports. A building's sketch is its drawing on a framed card with its
// name under it; a person's sketch and portrait show the person, the army
// report its troops, and the reports' sketches what they are about (faces
// for popularity, people for the population, food for the food report, a
// church for religion), each on a framed card in a muted colour.
#include "building_art_writer.h"
#include "datakit.h"
#include "iso_draw.h"
#include "panel_art_writer.h"
#include "panel_button_art.h"
#include "sprite_art.h"
#include "tgx_writer.h"
#include "people/person_types.h"
#include "ui/ingame/control_panel.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace vk::datakit {

namespace {

constexpr uint16_t INK = rgb555(40, 30, 20);
constexpr uint16_t SKETCH_PAPER = rgb555(226, 214, 180);

constexpr uint16_t SKIN = rgb555(232, 196, 160);
constexpr uint16_t RED = rgb555(170, 40, 36);
constexpr uint16_t GREEN = rgb555(60, 130, 60);
constexpr uint16_t GOLD = rgb555(230, 190, 50);
constexpr uint16_t STONE_GREY = rgb555(170, 166, 156);

// A card with a double frame.
Canvas card(int w, int h, uint16_t paper) {
    Canvas c(w, h);
    c.fill(0, 0, w, h, paper);
    c.frame(0, 0, w, h, INK);
    if (w > 8 && h > 8) c.frame(3, 3, w - 6, h - 6, INK);
    return c;
}

// A round face, smiling or frowning.
void face(Canvas& c, int cx, int cy, int r, bool glad) {
    c.disc(cx, cy, r, INK);
    c.disc(cx, cy, r - 1, glad ? rgb555(250, 220, 90) : rgb555(200, 150, 120));
    c.fill(cx - r / 3 - 1, cy - r / 3, 2, 2, INK);
    c.fill(cx + r / 3, cy - r / 3, 2, 2, INK);
    for (int k = -r / 2; k <= r / 2; ++k) {
        const int bend = (k * k) * 2 / (r + 1);
        c.set(cx + k, cy + r / 3 + (glad ? 1 - bend + r / 4 : bend - r / 4 + 1), INK);
    }
}

// A person standing on the foot line, in a tunic of the colour.
void villager(Canvas& c, int cx, int foot, int tall, uint16_t tunic) {
    const int head = std::max(2, tall / 7);
    c.disc(cx, foot - tall + head, head, SKIN);
    const int top = foot - tall + 2 * head, body = tall / 2;
    c.fill(cx - tall / 6, top, tall / 3 + 1, body, tunic);
    c.frame(cx - tall / 6, top, tall / 3 + 1, body, INK);
    c.fill(cx - tall / 6 + 1, top + body, 2, foot - top - body, rgb555(90, 60, 30));
    c.fill(cx + tall / 6 - 2, top + body, 2, foot - top - body, rgb555(90, 60, 30));
}

void church(Canvas& c, int x, int foot, int w, int h) {
    const int nave = h / 2, tower = w / 3;
    c.fill(x, foot - nave, w, nave, STONE_GREY);
    c.frame(x, foot - nave, w, nave, INK);
    for (int k = 0; k < w / 2; ++k) c.fill(x + k, foot - nave - k / 2, w - 2 * k, 1, rgb555(70, 92, 168));
    c.fill(x + w - tower, foot - h, tower, h, STONE_GREY);
    c.frame(x + w - tower, foot - h, tower, h, INK);
    const int cx = x + w - tower / 2;
    c.fill(cx, foot - h - 8, 1, 8, INK);
    c.fill(cx - 2, foot - h - 6, 5, 1, INK);
    c.fill(x + w / 4, foot - nave / 2, 4, nave / 2, INK);  // the door
}

// The picture of a person type: a troop with its weapon or engine, or a
// townsman in his trade's colour.
void person_picture(Canvas& c, int cx, int foot, int tall, int32_t type) {
    switch (type) {
        case PERSON_ARCHER:
        case PERSON_CROSSBOWMAN:
        case PERSON_SPEARMAN:
        case PERSON_PIKEMAN:
        case PERSON_MACEMAN:
        case PERSON_SWORDSMAN:
        case PERSON_KNIGHT:
        case PERSON_LADDERMAN:
        case PERSON_ENGINEER:
        case PERSON_TUNNELER:
        case PERSON_CATAPULT:
        case PERSON_TREBUCHET:
        case PERSON_BATTERING_RAM:
        case PERSON_SIEGE_TOWER:
        case PERSON_PORTABLE_SHIELD:
        case PERSON_MANGONEL:
        case PERSON_BALLISTA: draw_troop(c, cx, foot, tall, type); return;
        case PERSON_CHICKEN:
            c.disc(cx, foot - tall / 4, tall / 5, rgb555(240, 236, 220));
            c.disc(cx + tall / 6, foot - tall / 3, tall / 10, rgb555(240, 236, 220));
            c.fill(cx + tall / 6 + tall / 10, foot - tall / 3, 3, 2, GOLD);
            return;
        default: {
            // A colour of its own for each kind of townsman.
            const uint16_t tunic = rgb555(80 + (type * 53) % 150, 60 + (type * 97) % 150, 60 + (type * 31) % 150);
            villager(c, cx, foot, tall, tunic);
            return;
        }
    }
}

// The pictures of the reports and pages that are no building's.
Canvas report_picture(const std::string& name, int w, int h, uint16_t paper) {
    Canvas c = card(w, h, paper);
    if (name == "shield1.tgx") {
        // A lord's shield, red with a gold bend, below the strip at the top
        // where the report menu writes the lord's name.
        c.fill(0, 0, w, h, paper);
        const int sx = w / 2 - 36, top = 26, sw = 72, sh = h - 32;
        for (int y = 0; y < sh; ++y) {
            const int inset = y < sh / 2 ? 0 : (y - sh / 2) * (sw / 2) / (sh / 2 + 1);
            c.fill(sx + inset, top + y, sw - 2 * inset, 1, RED);
            c.set(sx + inset, top + y, INK);
            c.set(sx + sw - 1 - inset, top + y, INK);
        }
        c.fill(sx, top, sw, 1, INK);
        for (int k = 0; k < 12; ++k) c.fill(sx + 8 + k * 4, top + 6 + k * 4, 8, 4, GOLD);
    } else if (name == "popularity_sketch.tgx") {
        face(c, w / 3, h / 2, 16, true);
        face(c, 2 * w / 3, h / 2, 16, false);
    } else if (name == "fearfpos.tgx") {
        // Good things: a maypole with its ribbons.
        c.fill(w / 2, 8, 2, h - 16, rgb555(120, 80, 40));
        for (int k = 0; k < 4; ++k) draw_line(c, {w / 2, 10}, {w / 2 - 18 + 12 * k, h - 10}, k % 2 ? RED : GOLD);
    } else if (name == "fearfneg.tgx") {
        // Punishments: the gallows.
        c.fill(w / 2 - 14, 8, 4, h - 16, rgb555(90, 60, 30));
        c.fill(w / 2 - 14, 8, 28, 4, rgb555(90, 60, 30));
        c.fill(w / 2 + 10, 12, 1, 16, INK);
        c.disc(w / 2 + 10, 30, 3, INK);
    } else if (name == "population_sketch.tgx") {
        static constexpr uint16_t TUNICS[5] = {rgb555(60, 90, 170), rgb555(150, 60, 60), rgb555(70, 130, 70),
                                               rgb555(160, 130, 50), rgb555(120, 70, 140)};
        for (int k = 0; k < 5; ++k) villager(c, 20 + k * (w - 40) / 4, h - 8, h - 20 - (k % 2) * 8, TUNICS[k]);
    } else if (name == "food_sketch.tgx") {
        c.disc(28, h / 2 + 6, 12, rgb555(200, 140, 60));  // a loaf
        c.frame(18, h / 2, 20, 2, INK);
        c.disc(62, h / 2 + 8, 9, RED);  // an apple
        c.fill(62, h / 2 - 3, 1, 4, rgb555(90, 60, 30));
        for (int j = 0; j < 14; ++j) c.fill(82 + j / 2, h / 2 + 14 - j, 24 - j, 1, rgb555(240, 210, 90));  // cheese
        c.disc(124, h / 2 + 6, 10, rgb555(180, 70, 60));  // a joint of meat
        c.fill(132, h / 2 + 2, 10, 3, rgb555(240, 236, 220));
    } else if (name == "wedding_sketch.tgx") {
        villager(c, w / 2 - 16, h - 8, h - 20, rgb555(60, 90, 170));
        villager(c, w / 2 + 16, h - 8, h - 24, rgb555(240, 236, 230));
        c.disc(w / 2, 14, 5, RED);
    } else if (name == "churchs.tgx" || name == "religion_sketch.tgx") {
        church(c, 12, h - 8, w - 24, h - 24);
    } else if (name.rfind("armys", 0) == 0 && name.size() > 5 && name[5] >= '0' && name[5] <= '9') {
        // The army report's kinds: the first nine troops, then the
        // laddermen, the engines and the tunnellers.
        static constexpr int32_t KINDS[18] = {
            PERSON_ARCHER,          PERSON_SPEARMAN,      PERSON_MACEMAN,     PERSON_CROSSBOWMAN, PERSON_PIKEMAN,
            PERSON_SWORDSMAN,       PERSON_KNIGHT,        PERSON_ENGINEER,    PERSON_MONK,        PERSON_LADDERMAN,
            PERSON_PORTABLE_SHIELD, PERSON_BATTERING_RAM, PERSON_SIEGE_TOWER, PERSON_CATAPULT,    PERSON_TREBUCHET,
            PERSON_MANGONEL,        PERSON_BALLISTA,      PERSON_TUNNELER};
        const int k = std::atoi(name.c_str() + 5);
        if (k >= 1 && k <= 18) person_picture(c, w / 2, h - 10, h - 30, KINDS[k - 1]);
    } else if (w <= 12 || h <= 12) {
        // The army report's bars and borders: plain strips.
        c.fill(0, 0, w, h, paper);
    }
    return c;
}

bool save_card(const std::string& folder, const std::string& name, int w, int h, uint16_t paper) {
    const std::vector<uint8_t> bytes = encode_tgx16(report_picture(name, w, h, paper));
    return write_file(folder, "gfx/" + name, bytes.data(), bytes.size());
}

// A person's sketch or portrait: the person on a card.
bool save_person(const std::string& folder, const std::string& name, int32_t type, int w, int h, uint16_t paper) {
    Canvas c = card(w, h, paper);
    person_picture(c, w / 2, h - 8, h - 18, type);
    const std::vector<uint8_t> bytes = encode_tgx16(c);
    return write_file(folder, "gfx/" + name, bytes.data(), bytes.size());
}

// The population graph's column: one pixel wide, as tall as the graph.
bool save_column(const std::string& folder) {
    Canvas c(1, 80, rgb555(60, 110, 60));
    const std::vector<uint8_t> bytes = encode_tgx16(c);
    return write_file(folder, "gfx/popgraph.tgx", bytes.data(), bytes.size());
}

// A building's sketch: its drawing on the card, its name under it.
bool save_building_sketch(const std::string& folder, const std::string& name, int32_t type) {
    Canvas c(150, 72);
    c.fill(0, 0, 150, 72, SKETCH_PAPER);
    c.frame(0, 0, 150, 72, INK);
    c.frame(3, 3, 144, 66, INK);
    if (!building_picture(c, type, 8, 6, 134, 50)) return save_card(folder, name, 150, 72, SKETCH_PAPER);
    const std::string label = building_label(type);
    c.text((150 - Canvas::text_width(label)) / 2, 59, label, INK);
    const std::vector<uint8_t> bytes = encode_tgx16(c);
    return write_file(folder, "gfx/" + name, bytes.data(), bytes.size());
}

}  // namespace

bool write_panel_page_pictures(const std::string& folder) {
    // The first building type of each sketch draws it.
    std::map<std::string, int32_t> buildings;
    for (int32_t type = 1; type <= 105; ++type) {
        const std::string n = building_sketch_name(type);
        if (!n.empty()) buildings.emplace(n, type);
    }
    for (const auto& [n, type] : buildings)
        if (!save_building_sketch(folder, n, type)) return false;
    // The first person type of each sketch and portrait draws it.
    std::map<std::string, int32_t> sketches, portraits;
    for (int32_t type = 0; type < 70; ++type) {
        sketches.emplace(person_sketch_name(type), type);
        char name[48];
        person_portrait_name(type, name, sizeof name);
        portraits.emplace(name, type);
    }
    for (const auto& [n, type] : sketches)
        if (buildings.count(n) == 0 && !save_person(folder, n, type, 150, 72, SKETCH_PAPER)) return false;
    for (const auto& [n, type] : portraits)
        if (!save_person(folder, n, type, 70, 80, rgb555(190, 170, 140))) return false;
    struct Picture {
        const char* name;
        int w, h;
        uint16_t paper;
    };
    const Picture pictures[] = {
        {"wedding_sketch.tgx", 150, 72, SKETCH_PAPER},
        {"shield1.tgx", 240, 110, rgb555(120, 40, 40)},
        {"popularity_sketch.tgx", 150, 72, SKETCH_PAPER},
        {"fearfpos.tgx", 60, 60, rgb555(120, 170, 110)},
        {"fearfneg.tgx", 60, 60, rgb555(170, 100, 90)},
        {"population_sketch.tgx", 150, 72, SKETCH_PAPER},
        {"food_sketch.tgx", 150, 72, SKETCH_PAPER},
        {"armysbar.tgx", 420, 8, rgb555(90, 80, 60)},
        {"armybar.tgx", 420, 8, rgb555(90, 80, 60)},
        {"armylbd.tgx", 8, 100, rgb555(90, 80, 60)},
        {"armyrbd.tgx", 8, 100, rgb555(90, 80, 60)},
        {"churchs.tgx", 90, 100, rgb555(170, 170, 190)},
        // The religion report's sketch stands left of the church picture at
        // x 120: narrower than the other reports' sketches.
        {"religion_sketch.tgx", 100, 72, SKETCH_PAPER},
    };
    for (const Picture& p : pictures)
        if (!save_card(folder, p.name, p.w, p.h, p.paper)) return false;
    for (int i = 1; i <= 18; ++i) {
        const std::string name = "armys" + std::to_string(i) + ".tgx";
        if (!save_card(folder, name, 40, 80, i <= 9 ? rgb555(150, 130, 100) : rgb555(120, 120, 140))) return false;
    }
    return save_column(folder);
}

}  // namespace vk::datakit
