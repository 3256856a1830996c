// The front end's art: the menus' background pictures (each with a dimmed
// twin shown while a panel is open over the menu), the victory and defeat
// pictures, the hub's weather vane, the start-up pictures, the
// name-entry picture, and the menu buttons of the four front-end
// collections. A large button has 16 frames of a slow shine, then its
// hovered look; a small button its look at rest and hovered. Every
// collection keeps the frame count of the plain catalogue, so the image
// numbers of the collections after it do not move.
#include "frontend_art_writer.h"

#include "datakit.h"
#include "gm1_writer.h"
#include "sprite_art.h"
#include "tgx_writer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vk::datakit {

namespace {

constexpr uint16_t INK = rgb555(24, 18, 12);
constexpr uint16_t PAPER = rgb555(248, 244, 230);
constexpr uint16_t GOLD = rgb555(214, 176, 64);
constexpr uint16_t PARCHMENT = rgb555(222, 206, 164);
constexpr int LARGE_W = 150, LARGE_H = 250;
// The small buttons (Back, Start, Quit, Tutorial) are 50 high: the mission
// lists' Start at (620, 470) ends where the economic list's second Start,
// a text button at (450, 520), begins.
constexpr int SMALL_W = 140, SMALL_H = 50;

Gm1ImageHeader header(int w, int h) {
    Gm1ImageHeader hd{};
    hd.width = static_cast<int16_t>(w);
    hd.height = static_cast<int16_t>(h);
    return hd;
}

void add(Gm1Writer& g, const Canvas& c) { g.add(header(c.w, c.h), encode_rle16(c)); }

uint16_t scaled(int r, int g, int b, int percent) {
    return rgb555(std::min(255, r * percent / 100), std::min(255, g * percent / 100), std::min(255, b * percent / 100));
}

// Words of a label broken at blanks into lines that fit the width.
std::vector<std::string> lines_of(const std::string& text, int width, int scale) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flush_word = [&] {
        if (word.empty()) return;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (!line.empty() && Canvas::text_width(joined, scale) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        word.clear();
    };
    for (char ch : text) {
        if (ch == ' ') flush_word();
        else word += ch;
    }
    flush_word();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void centred_lines(Canvas& c, int top, const std::string& text, uint16_t colour, int scale) {
    const std::vector<std::string> lines = lines_of(text, c.w - 16, scale);
    int y = top;
    for (const std::string& l : lines) {
        c.text((c.w - Canvas::text_width(l, scale)) / 2, y, l, colour, scale);
        y += 9 * scale;
    }
}

// A banner hanging from a rod, in the menu's colour, with its label; the
// shine frame k (0..15) moves a light band down the banner, the hovered
// look is brighter with a golden frame.
Canvas large_button(const std::string& label, int r, int g, int b, int k, bool hovered) {
    Canvas c(LARGE_W, LARGE_H);
    c.fill(4, 4, LARGE_W - 8, 8, INK);
    const int pct = hovered ? 135 : 100;
    const uint16_t cloth = scaled(r, g, b, pct), light = scaled(r, g, b, pct + 40);
    // The banner's body with a pointed foot.
    for (int y = 12; y < LARGE_H - 4; ++y) {
        const int foot = LARGE_H - 40;
        int inset = 12;
        if (y > foot) inset = 12 + (y - foot) * (LARGE_W / 2 - 12) / 36;
        if (inset >= LARGE_W / 2) break;
        const int band = 12 + k * (LARGE_H - 60) / 16;
        const bool lit = k > 0 && y >= band && y < band + 10;
        c.fill(inset, y, LARGE_W - 2 * inset, 1, lit ? light : cloth);
        c.set(inset, y, INK);
        c.set(LARGE_W - inset - 1, y, INK);
    }
    if (hovered) c.frame(14, 14, LARGE_W - 28, LARGE_H - 70, GOLD);
    c.disc(LARGE_W / 2, 70, 22, hovered ? GOLD : PARCHMENT);
    c.disc(LARGE_W / 2, 70, 14, cloth);
    centred_lines(c, 110, label, PAPER, 2);
    return c;
}

Canvas small_button(const std::string& label, bool hovered) {
    Canvas c(SMALL_W, SMALL_H);
    c.fill(0, 0, SMALL_W, SMALL_H, INK);
    c.fill(3, 3, SMALL_W - 6, SMALL_H - 6, hovered ? GOLD : PARCHMENT);
    const std::vector<std::string> lines = lines_of(label, SMALL_W - 12, 2);
    int y = (SMALL_H - static_cast<int>(lines.size()) * 18 + 4) / 2;
    for (const std::string& l : lines) {
        c.text((SMALL_W - Canvas::text_width(l, 2)) / 2, y, l, INK, 2);
        y += 18;
    }
    return c;
}

// A numbered box for the frames no menu names.
Canvas box(int frame) {
    Canvas c(32, 32);
    c.fill(1, 1, 30, 30, rgb555(120, 110, 90));
    c.frame(1, 1, 30, 30, INK);
    const int nw = Canvas::number_width(frame);
    c.number((32 - nw) / 2, 13, frame, PAPER);
    return c;
}

struct Button {
    int first;   // first frame
    bool large;  // 16 shine frames and the hovered look; else rest and hovered
    const char* label;
};

struct Collection {
    const char* name;
    int r, g, b;
    std::vector<Button> buttons;
};

bool write_collection(const std::string& folder, const Collection& col) {
    // As many frames as the catalogue gives the collection.
    const int count = catalogue_frames(col.name);
    std::vector<Canvas> frames;
    frames.reserve(count);
    for (int f = 1; f <= count; ++f) frames.push_back(box(f));
    for (const Button& b : col.buttons) {
        if (b.large) {
            for (int k = 0; k < 16; ++k) frames[b.first - 1 + k] = large_button(b.label, col.r, col.g, col.b, k, false);
            frames[b.first - 1 + 16] = large_button(b.label, col.r, col.g, col.b, 0, true);
        } else {
            frames[b.first - 1] = small_button(b.label, false);
            frames[b.first] = small_button(b.label, true);
        }
    }
    Gm1Writer g(GM1_RLE16);
    for (const Canvas& c : frames) add(g, c);
    const std::vector<uint8_t> bytes = g.bytes();
    return write_file(folder, std::string("gm/") + col.name + ".gm1", bytes.data(), bytes.size());
}

// Where a picture's title stands: under the game's name (a menu), alone
// and large in the middle, or aside, in the upper left (an end picture that
// the networked game's results table covers: their rows run down the
// middle from y 165, their names from x 60 and their column heads from
// x 325; a single player's score box stands from x 184 on).
enum class Title { Named, Middle, Aside };

// A menu's picture: a sky over hills with the game's name and the menu's
// title (unnamed: the title alone, large, or nothing when it is empty).
Canvas menu_picture(int w, int h, const std::string& title, int r, int g, int b, int percent,
                    Title place = Title::Named) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        const int t = y * 255 / (h - 1);
        c.fill(0, y, w, 1, scaled(30 + t / 5, 34 + t / 6, 70 - t / 8, percent));
    }
    for (int x = 0; x < w; ++x) {
        const int hill = h - 140 + ((x * 7) % 60 > 30 ? (x * 7) % 30 : 30 - (x * 7) % 30);
        c.fill(x, hill, 1, h - hill, scaled(50, 80, 40, percent));
    }
    c.fill(0, 0, w, 6, scaled(r, g, b, percent));
    c.fill(0, h - 6, w, 6, scaled(r, g, b, percent));
    const std::string name = "VALDREMARK";
    if (place == Title::Named) {
        c.text((w - Canvas::text_width(name, 6)) / 2, 28, name, scaled(230, 200, 120, percent), 6);
        c.text((w - Canvas::text_width(title, 3)) / 2, 90, title, scaled(240, 235, 210, percent), 3);
    } else if (place == Title::Middle) {
        // The title alone, large, below the band the game draws at the top.
        c.text((w - Canvas::text_width(title, 6)) / 2, 240, title, scaled(240, 235, 210, percent), 6);
    } else {
        // Below the results' title frame (which ends at y 82) and above
        // their first row's marks (y 165), within x 64 .. 184: as large as
        // fits there.
        int scale = 4;
        while (scale > 1 && Canvas::text_width(title, scale) > 120) --scale;
        c.text(64, 100, title, scaled(240, 235, 210, percent), scale);
    }
    return c;
}

bool save_picture(const std::string& folder, const std::string& name, const Canvas& c) {
    const std::vector<uint8_t> bytes = encode_tgx16(c);
    return write_file(folder, "gfx/" + name, bytes.data(), bytes.size());
}

}  // namespace

bool write_frontend_art(const std::string& folder) {
    const Collection collections[] = {
        {"icons_front_end",
         150,
         40,
         30,
         {{1, true, "Combat"},
          {18, true, "Economics"},
          {35, true, "Map Editor"},
          {52, true, "Load Game"},
          {69, false, "Quit"},
          {73, false, "Tutorial"}}},
        {"icons_front_end_combat",
         160,
         30,
         30,
         {{1, true, "Military Campaign"},
          {18, true, "Siege"},
          {35, true, "Invasion"},
          {52, true, "Multiplayer"},
          {69, false, "Back"},
          {71, false, "Start"}}},
        {"icons_front_end_economics",
         40,
         110,
         50,
         {{1, true, "Economic Campaign"},
          {18, true, "Economic Scenario"},
          {35, true, "Free Build"},
          {52, false, "Back"},
          {54, false, "Start"}}},
        {"icons_front_end_builder",
         50,
         70,
         150,
         {{1, true, "Load Map"},
          {18, true, "New Landscape"},
          {35, true, "Edit Mission"},
          {52, true, "New Scenario"},
          {71, false, "Back"}}},
    };
    for (const Collection& c : collections)
        if (!write_collection(folder, c)) return false;

    struct Menu {
        const char* file;
        const char* title;
        int r, g, b;
    };
    for (const Menu& m :
         {Menu{"frontend_main", "Main Menu", 150, 40, 30}, Menu{"frontend_combat", "Combat", 160, 30, 30},
          Menu{"frontend_economics", "Economics", 40, 110, 50}, Menu{"frontend_builder", "Map Editor", 50, 70, 150}}) {
        if (!save_picture(folder, std::string(m.file) + ".tgx", menu_picture(800, 600, m.title, m.r, m.g, m.b, 100)))
            return false;
        // The dimmed twin is the backdrop of screens that write their own
        // titles: it carries no lettering of its own.
        if (!save_picture(folder, std::string(m.file) + "2.tgx",
                          menu_picture(800, 600, "", m.r, m.g, m.b, 50, Title::Middle)))
            return false;
    }
    // The end of a mission: a golden sky for a victory (the game writes its
    // title over it), a dark red one for a defeat.
    // The military look (campaign, siege and invasion maps) and the
    // economic look (green fields for a win, a grey one for a loss). The
    // economic pair is also the networked game's victory and defeat, whose
    // results table lies over the middle: their titles stand aside.
    if (!save_picture(folder, "preview_win.tgx", menu_picture(800, 600, "Victory", 214, 176, 64, 100, Title::Middle)) ||
        !save_picture(folder, "combat_lose.tgx", menu_picture(800, 600, "Defeat", 110, 20, 20, 60, Title::Middle)) ||
        !save_picture(folder, "eco_win.tgx", menu_picture(800, 600, "Prosperity", 60, 150, 60, 100, Title::Aside)) ||
        !save_picture(folder, "preview_lose.tgx", menu_picture(800, 600, "Ruin", 90, 90, 90, 60, Title::Aside)))
        return false;
    // The briefing: a dark map table under the mission's orders, and the
    // thirteen steps of its animation: a string of beacons lit one by one,
    // drawn at (309, 74) in the six rows between the headings (y 50) and the
    // texts under them (the hints' paragraph at y 80, the objectives at
    // 100), on a clear ground, so it never lies under a line of text.
    Canvas table(800, 600);
    for (int y = 0; y < 600; ++y) table.fill(0, y, 800, 1, rgb555(40 + y / 30, 30 + y / 40, 22));
    table.frame(12, 40, 776, 440, GOLD);
    table.text(800 - 12 - Canvas::text_width("Briefing", 2), 580, "Briefing", PARCHMENT, 2);
    if (!save_picture(folder, "briefing_screen_background.tgx", table)) return false;
    for (int k = 0; k <= 12; ++k) {
        Canvas beacons(208, 6);
        beacons.fill(2, 2, 204, 1, INK);  // the cord
        for (int i = 0; i < 13; ++i) {
            const uint16_t light = i > k ? INK : i == k ? rgb555(255, 230, 120) : rgb555(220, 120, 40);
            beacons.fill(5 + 16 * i, 0, 5, 5, INK);
            beacons.fill(6 + 16 * i, 1, 3, 3, light);
        }
        if (!save_picture(folder, "briefing_back" + std::to_string(k) + ".tgx", beacons)) return false;
    }
    // The multiplayer hub's weather vane: a pole, an arrow and a cockerel's
    // disc, with the picture's name.
    Canvas vane(120, 100);
    vane.fill(0, 0, vane.w, vane.h, rgb555(90, 90, 90));
    vane.fill(58, 30, 4, 60, INK);
    vane.fill(20, 28, 80, 4, INK);
    for (int i = 0; i < 10; ++i) vane.fill(100 - i, 30 - i / 2, 1, i + 1, INK);
    vane.disc(60, 22, 8, GOLD);
    vane.text((vane.w - Canvas::text_width("gm_vane", 1)) / 2, 90, "gm_vane", PAPER, 1);
    if (!save_picture(folder, "gm_vane.tgx", vane)) return false;
    Canvas startup = menu_picture(800, 600, "Click to begin", 214, 176, 64, 100);
    Canvas startup640 = menu_picture(640, 480, "Click to begin", 214, 176, 64, 100);
    // The greeting's name box stands where a subtitle would be: the game's
    // name alone.
    Canvas id = menu_picture(800, 600, "", 214, 176, 64, 100);
    return save_picture(folder, "startup screen.tgx", startup) &&
           save_picture(folder, "startup screen640.tgx", startup640) && save_picture(folder, "frontend_id.tgx", id) &&
           save_picture(folder, "multi_background.tgx", menu_picture(800, 600, "", 90, 90, 90, 100));
}

}  // namespace vk::datakit
