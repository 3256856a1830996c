// The control panel's page pictures: a sketch per building and person
// type, the persons' portraits, and the pictures of the report menu and the
// reports. A building's sketch is its drawing on a framed card with its
// name under it; the others are plain framed cards in a muted colour with
// the picture's name in letters, so a page shows which picture it loaded.
#include "building_art_writer.h"
#include "datakit.h"
#include "panel_art_writer.h"
#include "sprite_art.h"
#include "tgx_writer.h"
#include "ui/ingame/control_panel.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace vk::datakit {

namespace {

constexpr uint16_t INK = rgb555(40, 30, 20);
constexpr uint16_t SKETCH_PAPER = rgb555(226, 214, 180);

// A card with a double frame and the name (without ".tgx") in letters.
Canvas card(int w, int h, uint16_t paper, const std::string& name) {
    Canvas c(w, h);
    c.fill(0, 0, w, h, paper);
    c.frame(0, 0, w, h, INK);
    c.frame(3, 3, w - 6, h - 6, INK);
    std::string label = name.substr(0, name.find('.'));
    // One line per 18 characters, as many lines as fit.
    int y = 8;
    for (size_t at = 0; at < label.size() && y + 7 < h - 4; at += 18, y += 10) {
        const std::string line = label.substr(at, 18);
        const int x = std::max(6, (w - Canvas::text_width(line)) / 2);
        c.text(x, y, line, INK);
    }
    return c;
}

bool save_card(const std::string& folder, const std::string& name, int w, int h, uint16_t paper) {
    const std::vector<uint8_t> bytes = encode_tgx16(card(w, h, paper, name));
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
    std::set<std::string> sketches;
    for (int32_t type = 0; type < 70; ++type) sketches.insert(person_sketch_name(type));
    for (const std::string& n : sketches)
        if (buildings.count(n) == 0 && !save_card(folder, n, 150, 72, SKETCH_PAPER)) return false;
    std::set<std::string> portraits;
    for (int32_t type = 0; type < 70; ++type) {
        char name[48];
        person_portrait_name(type, name, sizeof name);
        portraits.insert(name);
    }
    for (const std::string& n : portraits)
        if (!save_card(folder, n, 70, 80, rgb555(190, 170, 140))) return false;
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
