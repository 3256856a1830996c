// The kit's hint texts in the kit's own hint font (font 18): every line the
// hint line of the game view draws from a tooltip, and every name it shows
// of what stands on the map, ends inside the hint-line area, which is 400
// pixels wide. A line is its text and, after it, the items its kind adds:
// they start 30 pixels after the text and take 64 pixels each (the amount,
// its icon and the lord's stock in parentheses).
#include "../../tools/datakit/text_table_image.h"
#include "../../tools/datakit/texts_buildings.h"

#include "../platform/sprites/sprite_fixture.h"
#include "support/child_process.h"

#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "missions/message_queue.h"
#include "platform/gfx/current_control.h"
#include "ui/hint_line.h"
#include "ui/ingame/speaker_box.h"
#include "ui/screen_ids.h"
#include "ui/screens.h"
#include "ui/ingame/game_views.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vk {
namespace {

constexpr int32_t AREA_WIDTH = 400;  // the game view's hint-line area
constexpr int32_t HINT_FONT = 18;
constexpr int32_t ITEMS_GAP = 30, ITEM_STEP = 64;
// On the unit-command page the hint line draws 130 pixels into its area.
constexpr int32_t UNIT_PAGE = 61, UNIT_PAGE_SHIFT = 130;

class KitHintTexts : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::vector<uint8_t> bytes = [] {
            const char* kit = std::getenv("VK_DATAKIT");
            const char* tmp = std::getenv("VK_TEST_TMP");
            if (kit == nullptr || kit[0] == '\0') return std::vector<uint8_t>{};
            const std::string folder = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/kit-hint-texts";
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
            test::ChildProcess run;
            if (!run.start(kit, {folder, "folders", "sprite collections"})) return std::vector<uint8_t>{};
            run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
            if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) return std::vector<uint8_t>{};
            const std::string name(GM1_LIST[FONT_COLLECTION_AA - 1],
                                   strnlen(GM1_LIST[FONT_COLLECTION_AA - 1], GM1_NAME_SIZE));
            std::ifstream in(folder + "/gm/" + name + ".gm1", std::ios::binary);
            return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }();
        const char* kit = std::getenv("VK_DATAKIT");
        if (kit == nullptr || kit[0] == '\0') GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        ASSERT_FALSE(bytes.empty()) << "the kit wrote no font";
        ASSERT_TRUE(fx_.store->load_gm1_bytes(FONT_COLLECTION_AA, bytes.data(), bytes.size(), "font"));
        text_->sprites = fx_.store.get();
        text_->set_up_fonts();
        const std::vector<uint8_t> table = datakit::make_text_table();
        ASSERT_EQ(text_->load_text_table_bytes(table.data(), table.size()), 1);
        costs_->reset_structure_costs();
    }

    // The items a hint of the tooltip row adds after its text.
    int32_t items_of(const TooltipEntry& e) const {
        switch (e.mode) {
            case TOOLTIP_MODE_BUILD_COST: {
                // One per cost the building has (wood, stone, iron, pitch, gold).
                const int32_t type = build_code_to_structure_type(e.key);
                if (type < 0 || type >= BUILDING_TYPE_COUNT) return 0;
                int32_t n = 0;
                for (int32_t amount : costs_->costs[type].amount) n += amount != 0 ? 1 : 0;
                return n;
            }
            case TOOLTIP_MODE_STONE:
            case TOOLTIP_MODE_WOOD:
            case TOOLTIP_MODE_FIXED_GOLD: return 1;
            case TOOLTIP_MODE_REPAIR_COST: return 2;
            default: return 0;
        }
    }
    // The width of the line a tooltip row's hint draws.
    int32_t line_width(const TooltipEntry& e) const {
        const int32_t items = items_of(e);
        const int32_t text = text_->text_width(text_->get_text(e.group, e.index), HINT_FONT);
        return items == 0 ? text : text + ITEMS_GAP + items * ITEM_STEP;
    }
    // Every tooltip row of a widget table whose hint the hint line draws as
    // one line, with where in the area it starts; the rows of the page
    // blocks that `pages` names (all pages when empty).
    struct Row {
        int32_t tooltip, start, page;
    };
    static std::vector<Row> rows_of(const Widget* table, const std::vector<int32_t>& pages) {
        std::vector<Row> out;
        int32_t page = -1;
        for (const Widget* w = table; w->kind != WIDGET_END; ++w) {
            const int32_t kind = w->kind & WIDGET_KIND_MASK;
            if (kind == WIDGET_PAGE) page = w->user_id;
            if (kind == WIDGET_STOP) page = -1;
            if (!pages.empty() && std::find(pages.begin(), pages.end(), page) == pages.end()) continue;
            const int32_t index = w->tooltip & 0xFFFF;
            if (index == 0 || index >= TOOLTIP_ENTRIES) continue;
            const TooltipEntry& e = TOOLTIP_TABLE[index];
            // Not the ticker, which scrolls through its area, nor the
            // wrapped and the recruit hints, which lay themselves out.
            if (e.mode < TOOLTIP_MODE_TEXT || e.mode == TOOLTIP_MODE_TICKER || e.mode == TOOLTIP_MODE_WRAPPED ||
                e.mode == TOOLTIP_MODE_RECRUIT)
                continue;
            out.push_back({index, page == UNIT_PAGE ? UNIT_PAGE_SHIFT : 0, page});
        }
        return out;
    }
    std::string says(const TooltipEntry& e) const {
        std::ostringstream s;
        s << "(" << e.group << ", " << e.index << ") \"" << text_->get_text(e.group, e.index) << "\"";
        return s.str();
    }

    test::SpriteFixture fx_{PIXEL_FORMAT_555};
    std::unique_ptr<TextSystem> text_ = std::make_unique<TextSystem>();
    std::unique_ptr<StructureTable> costs_ = std::make_unique<StructureTable>();
};

// The tooltips of the game view (the main row, the build pages and the
// unit-command page) and those of the info pages on which tooltips show
// (the guilds, the gatehouse and the towers): each hint line fits the area.
TEST_F(KitHintTexts, EveryTooltipsHintLineFitsTheHintArea) {
    int32_t seen = 0, with_items = 0;
    for (const Row& r : rows_of(game_view_widget_list().table, {})) {
        const TooltipEntry& e = TOOLTIP_TABLE[r.tooltip];
        EXPECT_LE(r.start + line_width(e), AREA_WIDTH) << "tooltip " << r.tooltip << " on page " << r.page << ": "
                                                       << says(e) << " is " << r.start + line_width(e) << " pixels";
        ++seen;
        with_items += items_of(e) > 0 ? 1 : 0;
    }
    for (const Row& r : rows_of(info_view_widget_list().table, {23, 24, 36, 46})) {
        const TooltipEntry& e = TOOLTIP_TABLE[r.tooltip];
        EXPECT_LE(line_width(e), AREA_WIDTH) << "tooltip " << r.tooltip << " on page " << r.page << ": " << says(e)
                                             << " is " << line_width(e) << " pixels";
        ++seen;
        with_items += items_of(e) > 0 ? 1 : 0;
    }
    // The walk found the build buttons with their costs and the other rows.
    EXPECT_GT(seen, 100);
    EXPECT_GT(with_items, 60);
    // The measure is the font's: it grows with the text.
    EXPECT_GT(text_->text_width("Castle: walls, towers, gatehouses and keeps", HINT_FONT), 200);
}

// The unit-command page puts other texts in place of two of its buttons'
// (the pour-oil and tunnel orders for the attack's, the ammunition for the
// engines'): they start where the page's hints do.
TEST_F(KitHintTexts, TheUnitPagesSubstituteTextsFitTheHintArea) {
    for (const int32_t item : {198, 201, 308}) {
        const int32_t w = text_->text_width(text_->get_text(8, item), HINT_FONT);
        EXPECT_LE(UNIT_PAGE_SHIFT + w, AREA_WIDTH)
            << "(8, " << item << ") \"" << text_->get_text(8, item) << "\" is " << w << " pixels";
    }
}

// Why a placement is refused (group 77) is said on one line of the area:
// the hint line wraps a refusal in 480 pixels and lets it grow upward from
// the band, over the view and the adviser's words above it, so each is kept
// short enough never to wrap. The troops' answer that they cannot get where
// they were sent shows on the unit-command page, 130 pixels into the area.
TEST_F(KitHintTexts, EveryRefusalFitsOneLineOfTheHintArea) {
    constexpr int32_t NO_WAY_THERE = 24;
    int32_t seen = 0;
    for (const datakit::TextItem& t : datakit::REFUSAL_TEXTS) {
        const char* text = text_->get_text(77, t.item);
        const int32_t start = t.item == NO_WAY_THERE ? UNIT_PAGE_SHIFT : 0;
        const int32_t w = text_->text_width(text, HINT_FONT);
        EXPECT_LE(start + w, AREA_WIDTH) << "(77, " << t.item << ") \"" << text << "\" is " << w << " pixels";
        // Measured as the hint line lays it out: one line.
        const int32_t one = text_->draw_wrapped_text_lines(HINT_FONT, "Word", 0, 0, 480, 0, 0, WRAP_HEIGHT);
        EXPECT_EQ(text_->draw_wrapped_text_lines(HINT_FONT, text, 0, 0, 480, 0, 0, WRAP_HEIGHT), one)
            << "(77, " << t.item << ") \"" << text << "\" wraps";
        ++seen;
    }
    EXPECT_GE(seen, 23);
}

// What stands on the map under the pointer (group 78) is named on one line.
TEST_F(KitHintTexts, EveryNameOfWhatStandsOnTheMapFitsTheHintArea) {
    int32_t seen = 0;
    for (const datakit::TextItem& t : datakit::REMAINS_TEXTS) {
        const int32_t w = text_->text_width(text_->get_text(78, t.item), HINT_FONT);
        EXPECT_LE(w, AREA_WIDTH) << "(78, " << t.item << ") \"" << t.text << "\" is " << w << " pixels";
        ++seen;
    }
    EXPECT_GT(seen, 50);
}

// On a building page the hint line stands at (20, 415) and the speaker's
// words end 20 rows higher than on the game view, right-aligned at 725 with
// their foot at 427: in the kit's font a long message's tails (g, p, y)
// would reach into the hint's capitals. Drawn in the same frame, hint line
// first, every row of the message stands above the hint's words.
TEST_F(KitHintTexts, TheSpeakersWordsStandAboveABuildingPagesHint) {
    const auto held_texts = std::make_unique<TextSystem>(g_text_system);
    const ScreenState held_screen = g_screen_state;
    const HintLine held_hint = g_hint_line;
    const MessageQueue held_queue = g_message_queue;
    const CurrentControl held_control = current_control;
    struct Restore {
        const TextSystem& texts;
        const ScreenState& screen;
        const HintLine& hint;
        const MessageQueue& queue;
        const CurrentControl& control;
        ~Restore() {
            g_text_system = texts;
            g_screen_state = screen;
            g_hint_line = hint;
            g_message_queue = queue;
            current_control = control;
            g_hint_line_band = HintLineBand{};
        }
    } restore{*held_texts, held_screen, held_hint, held_queue, held_control};
    g_text_system = *text_;
    // The rows that hold ink on the back surface.
    auto ink_rows = [] {
        int32_t top = -1, bottom = -1;
        for (int32_t y = 300; y < 480; ++y)
            for (int32_t x = 0; x < 800; ++x)
                if (test::SpriteFixture::back(x, y) != 0) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        return std::pair<int32_t, int32_t>{top, bottom};
    };
    // The hint's words where its area is, as the hint line draws them.
    const char* hint = "Barracks: Train Your Army";
    fx_.clear(0);
    g_text_system.draw_text_shadowed(hint, 20, 415, 0, 0x00C2F0EB, 0, HINT_FONT, 0, 0);
    const int32_t hint_top = ink_rows().first;
    ASSERT_GT(hint_top, 400);

    g_screen_state.screen = SCREEN_GAME_INFO;
    g_screen_state.sub_screen = 76;  // the army report
    hint_line_set(HINT_PLAIN, 8, 1, 0, HINT_PRIORITY_TOOLTIP, 2000);
    current_control.x = 20;
    current_control.y = 415;
    current_control.width = AREA_WIDTH;
    hint_line_draw(0);
    static const char* words = "My lord, the enemy gathers by your gate; ready your guards and bowmen.";
    ASSERT_GT(text_->text_width(words, HINT_FONT), 725 - 20 - AREA_WIDTH) << "the message reaches over the hint";
    g_message_queue.text = words;
    g_message_queue.narrow_text = 1;
    g_message_queue.playing = 1;
    fx_.clear(0);
    message_queue_draw_text(725, 447);
    const auto [top, lowest] = ink_rows();
    EXPECT_GT(top, 300) << "the message shows";
    EXPECT_LT(lowest, hint_top) << "the message's words stand above the hint's (rows " << top << " to " << lowest
                                << ", the hint's from " << hint_top << ")";
}

// A refusal stands one line high with its foot 24 rows below the hint
// area's top (452), a button's hint one line from that top: on the
// unit-command page 130 columns in and two rows up. The speaker's words keep clear of those rows (a line of font 18 is
// 20 x 38 / 32 = 23 rows).
TEST_F(KitHintTexts, ARefusalsRowsAreWhereItIsDrawn) {
    const auto held_texts = std::make_unique<TextSystem>(g_text_system);
    const ScreenState held_screen = g_screen_state;
    const HintLine held_hint = g_hint_line;
    const CurrentControl held_control = current_control;
    g_text_system = *text_;
    struct Case {
        int32_t page, left, bottom;
    };
    for (const Case& c : {Case{UNIT_PAGE, 150, 474}, Case{1, 20, 476}}) {
        g_screen_state.screen = SCREEN_GAME;
        g_screen_state.sub_screen = c.page;
        g_hint_line = HintLine{};
        hint_line_set(HINT_TEXT, 77, 24, 0, HINT_PRIORITY_REFUSAL, HINT_REFUSAL_MS);
        current_control.x = 20;
        current_control.y = 452;
        current_control.width = AREA_WIDTH;
        hint_line_draw(0);
        EXPECT_TRUE(g_hint_line_band.shown);
        EXPECT_EQ(g_hint_line_band.left, c.left) << "page " << c.page;
        EXPECT_EQ(g_hint_line_band.bottom, c.bottom) << "page " << c.page;
        EXPECT_EQ(g_hint_line_band.top, c.bottom - 23) << "page " << c.page;
    }
    // A button's hint on the unit-command page: one line from two rows up.
    g_screen_state.sub_screen = UNIT_PAGE;
    g_hint_line = HintLine{};
    hint_line_set(HINT_PLAIN, 8, 1, 0, HINT_PRIORITY_TOOLTIP, HINT_EVERY_FRAME);
    hint_line_draw(0);
    EXPECT_EQ(g_hint_line_band.left, 150);
    EXPECT_EQ(g_hint_line_band.top, 450);
    EXPECT_EQ(g_hint_line_band.bottom, 473);
    g_text_system = *held_texts;
    g_screen_state = held_screen;
    g_hint_line = held_hint;
    current_control = held_control;
    g_hint_line_band = HintLineBand{};
}

// The signs of the kit's fonts read as themselves at every size: a colon is
// two dots, one above the other with empty rows between them (not the bar
// and dot of an exclamation mark), a semicolon and a comma hang a tail below
// the line where a colon and a full stop end on it.
TEST_F(KitHintTexts, TheFontsSignsAreToldApart) {
    constexpr uint16_t INK = 0x7FFF;  // white, drawn at full coverage
    struct Blob {
        int32_t top, bottom;  // rows with ink, inclusive
    };
    // The runs of rows that hold ink where the sign is drawn alone.
    auto blobs = [this](const char* sign, int32_t font) {
        fx_.clear(0);
        text_->draw_text(sign, 100, 40, 0, 0x00FFFFFF, font, 0, 0);
        std::vector<Blob> out;
        bool in = false;
        for (int32_t y = 0; y < 100; ++y) {
            bool ink = false;
            for (int32_t x = 90; x < 130; ++x) ink = ink || test::SpriteFixture::back(x, y) == INK;
            if (ink && !in) out.push_back({y, y});
            if (ink) out.back().bottom = y;
            in = ink;
        }
        return out;
    };
    for (int32_t font = 15; font <= 19; ++font) {
        SCOPED_TRACE("font " + std::to_string(font));
        const std::vector<Blob> colon = blobs(":", font);
        ASSERT_EQ(colon.size(), 2u) << "a colon is two dots";
        // The gap between the dots is at least half as tall as either, so
        // that they do not run together into a broken bar.
        const int32_t gap = colon[1].top - colon[0].bottom - 1;
        const int32_t upper = colon[0].bottom - colon[0].top + 1, lower = colon[1].bottom - colon[1].top + 1;
        EXPECT_GE(2 * gap, std::max(upper, lower)) << "empty rows between the dots: " << gap;
        EXPECT_LE(upper, lower + 1) << "the upper dot is a dot, not a bar";
        const std::vector<Blob> bang = blobs("!", font);
        ASSERT_EQ(bang.size(), 2u);
        EXPECT_GT(bang[0].bottom - bang[0].top + 1, 2 * (bang[1].bottom - bang[1].top + 1)) << "a bar over a dot";
        const std::vector<Blob> semicolon = blobs(";", font);
        ASSERT_EQ(semicolon.size(), 2u) << "a semicolon is a dot over a comma";
        EXPECT_GT(semicolon[1].bottom, colon[1].bottom) << "its tail hangs below the line";
        const std::vector<Blob> stop = blobs(".", font), comma = blobs(",", font);
        ASSERT_EQ(stop.size(), 1u);
        ASSERT_EQ(comma.size(), 1u);
        EXPECT_EQ(stop[0].bottom, colon[1].bottom) << "the colon's lower dot sits on the line as a full stop";
        EXPECT_GT(comma[0].bottom, stop[0].bottom) << "a comma hangs below the line";
    }
}

}  // namespace
}  // namespace vk
