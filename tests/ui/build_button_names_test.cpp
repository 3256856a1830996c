// What the build menu's buttons say: every button of every page, read off
// the picture the data kit writes for it (the frame the game draws for the
// button, at rest and hovered), names the building, tool or page the
// button's code places or opens; and the granary's ration buttons name
// their ration. The expected names are those of the buildings' hover lines,
// written out here; the letters are read back with the kit's small font.
#include "../platform/sprites/sprite_fixture.h"
#include "../../tools/datakit/small_font.h"

#include "platform/sprites/sprite_store.h"
#include "ui/ingame/build_menu.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/panel_buttons.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include "support/child_process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vk {
namespace {

// A button of a page: a build code, or a page opened (sub-page and back
// buttons), and the name its picture must carry.
struct Named {
    bool page;  // true: `value` is the page the button opens
    int32_t value;
    const char* name;
};
Named code(int32_t c, const char* n) { return {false, c, n}; }
Named opens(int32_t p, const char* n) { return {true, p, n}; }

struct PageNames {
    int32_t page;
    std::vector<Named> buttons;  // in the page's order
};

// The pages in the build menu's order, each button with its name.
const std::vector<PageNames>& expected_pages() {
    static const std::vector<PageNames> pages = {
        {48, {}},
        {49, {code(80, "GRANARY")}},
        {10,
         {code(25, "STONE WALL"), code(26, "CRENEL"), code(27, "STAIRS"), code(46, "WOODEN WALL"), code(81, "ARMOURY"),
          code(87, "STONE BARRACKS"), code(86, "WOODEN BARRACKS"), opens(11, "TOWERS"), opens(12, "GATES"),
          opens(13, "KEEPS"), opens(14, "MILITARY")}},
        {11,
         {code(110, "LOOKOUT"), code(111, "SMALL TURRET"), code(112, "DEFENCE TURRET"), code(113, "SQUARE TOWER"),
          code(114, "ROUND TOWER"), opens(10, "BACK")}},
        {12,
         {opens(17, "WOOD GATE"), opens(18, "GATEHOUSE"), opens(19, "GREAT GATE"), code(106, "DIG MOAT"),
          code(107, "FILL MOAT"), code(105, "DRAWBRIDGE"), code(148, "BRAZIER"), code(98, "KILLING PITS"),
          code(99, "PITCH DITCH"), code(312, "DOG CAGE"), opens(10, "BACK")}},
        {17, {code(140, "GATE NORTH"), code(141, "GATE EAST"), code(142, "GATE SOUTH"), code(143, "GATE WEST")}},
        {18, {code(144, "GATEHOUSE"), code(145, "GATEHOUSE")}},
        {19, {code(146, "GREAT GATE"), code(147, "GREAT GATE")}},
        {13,
         {code(60, "WOODEN KEEP"), code(61, "STONE KEEP"), code(62, "GREAT KEEP"), code(63, "FORTRESS"),
          code(64, "CITADEL"), opens(10, "BACK")}},
        {14,
         {code(65, "STABLES"), code(88, "ENGINEER GUILD"), code(89, "TUNNEL GUILD"), code(180, "OIL SMELTER"),
          code(210, "MANGONEL"), code(211, "BALLISTA"), opens(10, "BACK")}},
        {15,
         {code(120, "BANNER"), code(122, "PENNANT"), code(123, "STANDARD"), code(121, "FLAG"), code(175, "MAYPOLE"),
          code(160, "SMALL GARDEN"), code(166, "GARDEN"), code(169, "LARGE GARDEN"), code(313, "STATUE"),
          code(318, "SHRINE"), code(324, "DANCING BEAR"), code(325, "POND"), code(327, "BIG POND"), opens(30, "BACK")}},
        {20,
         {code(77, "MARKET"), code(51, "WOODCUTTER"), code(52, "STOCKPILE"), code(56, "QUARRY"), code(55, "OX TETHER"),
          code(90, "IRON MINE"), code(91, "PITCH RIG")}},
        {30,
         {opens(33, "PUNISH"), opens(15, "DECOR"), code(54, "HOUSE"), code(93, "HEALER"), code(95, "CHAPEL"),
          code(96, "CHURCH"), code(97, "CATHEDRAL"), code(330, "WELL")}},
        {33,
         {code(177, "STOCKS"), code(176, "GALLOWS"), code(301, "CESS PIT"), code(305, "STAKE"), code(306, "GIBBET"),
          code(307, "DUNGEON"), code(308, "RACK"), code(310, "BLOCK"), code(311, "DUNKING STOOL"), code(129, "HEADS"),
          opens(30, "BACK")}},
        {40,
         {code(78, "HUNTER"), code(70, "WHEAT FARM"), code(72, "APPLE FARM"), code(71, "HOPS FARM"),
          code(73, "DAIRY FARM")}},
        {25, {code(80, "GRANARY"), code(74, "MILL"), code(75, "BAKERY"), code(76, "BREWERY"), code(92, "INN")}},
        {28,
         {code(83, "BLACKSMITH"), code(84, "ARMOURER"), code(85, "TANNER"), code(50, "FLETCHER"),
          code(82, "POLETURNER")}},
        {26,
         {code(270, "ARCHERS"), code(271, "SPEARMEN"), code(272, "PIKEMEN"), code(273, "MACEMEN"),
          code(274, "CROSSBOWS"), code(275, "SWORDSMEN"), code(276, "KNIGHTS"), code(277, "LADDERMEN"),
          code(278, "ENGINEERS"), code(279, "OIL POTS"), code(280, "MONKS"), code(281, "CATAPULT"),
          code(282, "TREBUCHET"), code(283, "RAM"), code(284, "SIEGE TOWER"), code(285, "SHIELD"),
          code(286, "TUNNELLERS")}},
        {27,
         {code(248, "CRUMBLED WALL"), code(249, "BROKEN ARCH"), code(250, "FALLEN TOWER"), code(251, "RUINED COTTAGE"),
          code(252, "FOUNDATIONS"), code(253, "RUINED CHAPEL"), code(254, "BROKEN COLUMN"), code(255, "TUMBLED STONES"),
          code(256, "RUINED GATE"), code(257, "MOSSY WALL"), code(258, "OLD WELL"), code(259, "FALLEN STATUE"),
          code(260, "OVERGROWN")}},
    };
    return pages;
}

// The kit's pictures, loaded once into a store of the test's own.
class BuildButtonNames : public ::testing::Test {
protected:
    static inline std::string kit_;

    static void SetUpTestSuite() {
        const char* kit = std::getenv("VK_DATAKIT");
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (kit == nullptr || kit[0] == '\0') return;
        kit_ = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/button-names-kit";
        std::error_code ec;
        std::filesystem::remove_all(kit_, ec);
        // The kit's own output is read and dropped; its refusals go to the
        // test's standard error.
        test::ChildProcess run;
        const bool written = run.start(kit, {kit_, "folders", "sprite collections"});
        if (written) run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
        if (!written || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) kit_.clear();
    }

    std::unique_ptr<test::SpriteFixture> fx;
    std::set<int32_t> loaded;

    void SetUp() override {
        if (kit_.empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        fx = std::make_unique<test::SpriteFixture>(PIXEL_FORMAT_555);
    }
    void TearDown() override { fx.reset(); }

    // Loads the collection of the kit the first time it is asked for.
    void load(int32_t collection) {
        if (!loaded.insert(collection).second) return;
        const std::string name(GM1_LIST[collection - 1], strnlen(GM1_LIST[collection - 1], GM1_NAME_SIZE));
        std::ifstream in(kit_ + "/gm/" + name + ".gm1", std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << name;
        ASSERT_TRUE(fx->store->load_gm1_bytes(collection, bytes.data(), bytes.size(), name.c_str())) << name;
    }

    // The frame drawn on a white ground; the dark pixels of its rows from
    // `top` to its last but one, inside its one-pixel border.
    struct Ink {
        int w = 0, h = 0;
        std::vector<bool> dark;
        bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && dark[y * w + x]; }
    };
    Ink ink_of(int32_t collection, int32_t frame, int top) {
        Ink k;
        const int32_t image = fx->store->image_index(collection, frame);
        const Gm1ImageHeader* info = fx->store->image_info(image);
        if (info == nullptr) return k;
        fx->clear(0x7FFF);
        fx->store->draw_target = 0;
        fx->store->draw_image(collection, frame, 0, 0);
        k.w = info->width;
        k.h = info->height;
        k.dark.assign(static_cast<size_t>(k.w * k.h), false);
        for (int y = top; y < k.h - 1; ++y)
            for (int x = 1; x < k.w - 1; ++x) {
                const uint16_t v = test::SpriteFixture::back(x, y);
                k.dark[y * k.w + x] = ((v >> 10) & 31) <= 5 && ((v >> 5) & 31) <= 5 && (v & 31) <= 5;
            }
        return k;
    }

    // The letter whose 3 x 5 cell starts at (x, y); '?' for none, ' ' for
    // an empty cell.
    static char letter(const Ink& k, int x, int y) {
        uint8_t rows[5];
        bool any = false;
        for (int r = 0; r < 5; ++r) {
            rows[r] = 0;
            for (int c = 0; c < 3; ++c)
                if (k.at(x + c, y + r)) rows[r] = static_cast<uint8_t>(rows[r] | (4 >> c)), any = true;
        }
        if (!any) return ' ';
        for (const datakit::SmallGlyph& g : datakit::SMALL_FONT)
            if (std::equal(rows, rows + 5, g.rows)) return g.c;
        return '?';
    }

    // The line of letters whose cells start on row y: a centred run of n
    // cells that holds every dark pixel of its rows and reads as letters.
    static std::string line_at(const Ink& k, int y) {
        for (int n = 1; n * datakit::SMALL_GLYPH_STEP <= k.w; ++n) {
            const int width = n * datakit::SMALL_GLYPH_STEP - 1, x0 = (k.w - width) / 2;
            bool outside = false;
            for (int r = 0; r < 5 && !outside; ++r)
                for (int x = 0; x < k.w; ++x)
                    if (k.at(x, y + r) && (x < x0 || x >= x0 + width || (x - x0) % datakit::SMALL_GLYPH_STEP == 3))
                        outside = true;
            if (outside) continue;
            std::string s;
            for (int i = 0; i < n; ++i) s += letter(k, x0 + i * datakit::SMALL_GLYPH_STEP, y);
            if (s.find('?') == std::string::npos && s.front() != ' ' && s.back() != ' ') return s;
        }
        return "?";
    }

    // The name on a frame: its lines from `top` down, joined by a blank, a
    // word broken with a hyphen joined again.
    std::string name_on(int32_t collection, int32_t frame, int top) {
        load(collection);
        const Ink k = ink_of(collection, frame, top);
        std::string name;
        for (int y = top; y < k.h - 1; ++y) {
            bool dark = false;
            for (int x = 0; x < k.w; ++x) dark = dark || k.at(x, y);
            if (!dark) continue;
            const std::string line = line_at(k, y);
            if (!name.empty() && name.back() == '-') name.pop_back();
            else if (!name.empty()) name += ' ';
            name += line;
            y += 5;  // past the line and the row between lines
        }
        return name;
    }
};

// Every page of the build menu holds the buttons the menu's table gives it,
// in order, and each button's picture (at rest and hovered) names what it
// places or opens: no button carries another building's name.
TEST_F(BuildButtonNames, EveryButtonOfEveryPageNamesWhatItPlacesOrOpens) {
    static Widget widgets[1200];
    const int32_t n = append_build_pages(widgets, 1200);
    std::map<int32_t, std::vector<const Widget*>> by_page;
    std::vector<int32_t> order;
    int32_t page = -1;
    for (int32_t i = 0; i < n; ++i) {
        const Widget& w = widgets[i];
        if (w.kind == WIDGET_PAGE) {
            page = w.user_id;
            order.push_back(page);
            by_page[page];
        } else if (w.kind == WIDGET_BUTTON && w.style == WIDGET_STYLE_SPRITE) {
            by_page[page].push_back(&w);
        }
    }
    std::vector<int32_t> expected_order;
    for (const PageNames& p : expected_pages()) expected_order.push_back(p.page);
    EXPECT_EQ(order, expected_order);
    for (const PageNames& p : expected_pages()) {
        const std::vector<const Widget*>& buttons = by_page[p.page];
        ASSERT_EQ(buttons.size(), p.buttons.size()) << "page " << p.page;
        for (size_t b = 0; b < buttons.size(); ++b) {
            const Widget& w = *buttons[b];
            const Named& e = p.buttons[b];
            const bool opens_page = w.on_input == panel_button_action;
            EXPECT_EQ(opens_page, e.page) << "page " << p.page << " button " << b;
            EXPECT_EQ(w.user_id, e.value) << "page " << p.page << " button " << b;
            const SpriteButtonEntry* entry = sprite_button_entry(w.param);
            ASSERT_NE(entry, nullptr) << "page " << p.page << " button " << b;
            EXPECT_EQ(name_on(entry->collection, entry->base_frame, 23), e.name)
                << "page " << p.page << " button " << b << " (" << e.value << ")";
            if (entry->hover_offset != 0) {
                EXPECT_EQ(name_on(entry->collection, entry->base_frame + entry->hover_offset, 23), e.name)
                    << "hovered, page " << p.page << " button " << b << " (" << e.value << ")";
            }
        }
    }
}

// A picture is one thing's: two buttons that place or open different things
// never draw the same frame (the kit draws each frame once).
TEST_F(BuildButtonNames, NoFrameServesTwoThings) {
    static Widget widgets[1200];
    const int32_t n = append_build_pages(widgets, 1200);
    std::map<std::pair<int32_t, int32_t>, std::pair<bool, int32_t>> owner;
    for (int32_t i = 0; i < n; ++i) {
        const Widget& w = widgets[i];
        if (w.kind != WIDGET_BUTTON || w.style != WIDGET_STYLE_SPRITE) continue;
        const SpriteButtonEntry* e = sprite_button_entry(w.param);
        ASSERT_NE(e, nullptr);
        // A back button is one thing whichever page it returns to.
        const bool opens_page = w.on_input == panel_button_action;
        const bool back = opens_page && w.on_draw != draw_sub_page_button;
        const std::pair<bool, int32_t> thing{opens_page, back ? 0 : w.user_id};
        for (const int32_t f : {e->base_frame, e->base_frame + e->hover_offset}) {
            const auto [it, fresh] = owner.emplace(std::pair{e->collection, f}, thing);
            EXPECT_TRUE(fresh || it->second == thing)
                << "frame " << e->collection << "/" << f << " of " << thing.second << " and " << it->second.second;
        }
    }
}

// The granary's ration buttons by level: level 3 eats twice the normal
// ration, level 4 one and a half times it.
TEST_F(BuildButtonNames, TheRationButtonsNameTheirRation) {
    static Widget widgets[4000];
    const int32_t n = append_panel_pages(widgets, 4000);
    const std::map<int32_t, std::string> names = {{0, "NONE"}, {1, "HALF"}, {2, "NORMAL"}, {3, "DOUBLE"}, {4, "EXTRA"}};
    std::set<int32_t> seen;
    for (int32_t i = 0; i < n; ++i) {
        const Widget& w = widgets[i];
        if (w.on_input != rations_action || w.style != WIDGET_STYLE_SPRITE) continue;
        const SpriteButtonEntry* e = sprite_button_entry(w.param);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(name_on(e->collection, e->base_frame, 14), names.at(w.user_id)) << "level " << w.user_id;
        seen.insert(w.user_id);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3, 4}));
}

// On every page its sprite buttons, at the size of the kit's picture for
// each, lie apart: none is drawn over another. The page-help button at
// (512, 563) counts on the pages that show it: not the barracks' (it has
// its own) nor the reports' (they have no help file).
TEST_F(BuildButtonNames, NoPageButtonLiesOverAnother) {
    static Widget widgets[4000];
    const int32_t n = append_panel_pages(widgets, 4000);
    struct Box {
        int32_t x, y, w, h, style;
    };
    auto box_of = [&](const Widget& w) -> Box {
        const SpriteButtonEntry* e = sprite_button_entry(w.param);
        if (e == nullptr) return {w.x, w.y, 0, 0, w.param};
        load(e->collection);
        const Gm1ImageHeader* info = fx->store->image_info(fx->store->image_index(e->collection, e->base_frame));
        return {w.x, w.y, info != nullptr ? info->width : 0, info != nullptr ? info->height : 0, w.param};
    };
    std::vector<Box> shared;
    std::map<int32_t, std::vector<Box>> pages;
    int32_t page = -1;
    for (int32_t i = 0; i < n; ++i) {
        const Widget& w = widgets[i];
        if (w.kind == WIDGET_PAGE) page = w.user_id;
        if (w.kind == WIDGET_PAGE || w.style != WIDGET_STYLE_SPRITE) continue;
        (page < 0 ? shared : pages[page]).push_back(box_of(w));
    }
    for (auto& [p, boxes] : pages) {
        if (p != PAGE_BARRACKS && p < PAGE_REPORT_MENU) boxes.insert(boxes.end(), shared.begin(), shared.end());
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b) {
                const Box &q = boxes[a], &r = boxes[b];
                const bool apart = q.x + q.w <= r.x || r.x + r.w <= q.x || q.y + q.h <= r.y || r.y + r.h <= q.y;
                EXPECT_TRUE(apart) << "page " << p << ": style " << q.style << " at (" << q.x << ", " << q.y << ") "
                                   << q.w << " x " << q.h << " and style " << r.style << " at (" << r.x << ", "
                                   << r.y << ") " << r.w << " x " << r.h;
            }
    }
}

}  // namespace
}  // namespace vk
