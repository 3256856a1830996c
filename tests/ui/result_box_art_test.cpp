// The result box over the game view at the end of a networked game, drawn
// with the kit's own font, frame pieces and texts: the title and each
// winner's line ("NAME is victorious!") stand inside the box's frame, clear
// of its band of 24-pixel tiles at the top and at the bottom, each line
// below the title and below the line before it; and each winner's name is
// in the bright variant of his lord's colour, so that the first colour's
// plain dark blue never stands on the dark box.
#include "../platform/sprites/sprite_fixture.h"

#include "buildings/lords.h"
#include "net/net_session.h"
#include "platform/gfx/shapes.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/overlay_ids.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include "support/child_process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int32_t collection_named(const char* name) {
    for (int32_t i = 0; i < GM1_LIST_ENTRIES; ++i)
        if (std::strncmp(GM1_LIST[i], name, GM1_NAME_SIZE) == 0) return i + 1;
    return 0;
}

// The kit's font, frame pieces and text table, written once for the suite.
const std::string& kit_folder() {
    static const std::string folder = [] {
        const char* kit = std::getenv("VK_DATAKIT");
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (kit == nullptr || kit[0] == '\0') return std::string();
        const std::string f = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/result-box-kit";
        std::error_code ec;
        std::filesystem::remove_all(f, ec);
        test::ChildProcess run;
        if (!run.start(kit, {f, "folders", "sprite collections", "interface pieces", "text table"}))
            return std::string();
        run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) return std::string();
        return f;
    }();
    return folder;
}

class ResultBoxArt : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* kit = std::getenv("VK_DATAKIT"); kit == nullptr || kit[0] == '\0')
            GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        const std::string& folder = kit_folder();
        ASSERT_FALSE(folder.empty()) << "the kit wrote nothing";
        for (const char* name : {"font_valdremark_aa", "interface_icons3"}) {
            const std::vector<uint8_t> bytes = file_bytes(folder + "/gm/" + name + ".gm1");
            ASSERT_FALSE(bytes.empty()) << name;
            ASSERT_TRUE(fx.store->load_gm1_bytes(collection_named(name), bytes.data(), bytes.size(), name)) << name;
        }
        const std::vector<uint8_t> texts = file_bytes(folder + "/vk.tex");
        g_text_system.sprites = fx.store.get();
        ASSERT_EQ(g_text_system.load_text_table_bytes(texts.data(), texts.size()), 1);
        g_text_system.set_up_fonts();
        g_text_system.text_target = 0;
        g_shape_painter.sprites = fx.store.get();
        g_shape_painter.draw_to_view = 0;
        fx.store->draw_target = 0;  // everything on the back surface
        g_screen_overlays[OVERLAY_MP_RESULT].start_time = 0;
    }
    void TearDown() override {
        g_text_system = *held_text_;
        g_shape_painter.sprites = held_painter_store_;
        g_shape_painter.draw_to_view = held_to_view_;
        g_net_session = *held_session_;
        g_lords_state.game = held_game_;
        std::copy(std::begin(held_colours_), std::end(held_colours_), lord_colours);
    }

    test::SpriteFixture fx{PIXEL_FORMAT_565};
    const std::unique_ptr<TextSystem> held_text_ = std::make_unique<TextSystem>(g_text_system);
    const std::unique_ptr<NetSession> held_session_ = std::make_unique<NetSession>(g_net_session);
    SpriteStore* const held_painter_store_ = g_shape_painter.sprites;
    const int32_t held_to_view_ = g_shape_painter.draw_to_view;
    const GameBlock held_game_ = g_lords_state.game;
    int32_t held_colours_[9] = {};
    void hold_colours() { std::copy(lord_colours, lord_colours + 9, held_colours_); }
};

TEST_F(ResultBoxArt, TheLinesStandInsideTheFrameAndTheNamesInBrightColours) {
    hold_colours();
    struct Case {
        const char* what;
        std::vector<int32_t> winners;  // slots; slot k's lord has colour k
    };
    const Case cases[] = {
        {"the first colour alone", {1}},
        {"two allies", {1, 3}},
        {"three", {2, 5, 8}},
        {"seen by a loser", {3}},
    };
    constexpr int32_t X = 400, Y = 240, HALF_WIDTH = 264, TILE = 24;
    // The overlay's point: (400, 240) of the layout, centred on the screen.
    const OverlayDef* def = find_overlay(OVERLAY_MP_RESULT);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->x, X);
    EXPECT_EQ(def->y, Y);
    EXPECT_EQ(def->anchor, ANCHOR_CENTRED);
    EXPECT_EQ(def->start_value, 0) << "hidden until a game is decided";
    // The plain colours of the setup's slot table, never a winner's line.
    constexpr uint32_t PLAIN[9] = {0, 0xB01410, 0x0202C4, 0x0661C8, 0x00C3C6, 0x900090, 0x808080, 0xBFC109, 0x02C802};
    constexpr uint32_t BRIGHT[9] = {0, 0xFA463C, 0x0202F0, 0x0678FA, 0x00F0F0, 0xB400B4, 0x969696, 0xF0F009, 0x02FA02};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetSession& n = g_net_session;
        n = NetSession{};
        const bool won = std::string(c.what) != "seen by a loser";
        n.local_slot = won ? c.winners.front() : 4;
        GameBlock& game = g_lords_state.game;
        std::fill(std::begin(game.winners), std::end(game.winners), int16_t{0});
        for (int32_t k = 1; k <= 8; ++k) {
            lord_colours[k] = k;
            std::snprintf(n.display_name[k], NET_NAME_BYTES, "Tester (%d)", k);
        }
        for (int32_t k : c.winners) game.winners[k] = 1;
        fx.clear(0);
        find_overlay(OVERLAY_MP_RESULT)->draw(X, Y, 1);

        // The box: the rows its frame's left column of tiles covers.
        int32_t top = -1, bottom = -1;
        for (int32_t y = 0; y < g_display.height; ++y)
            if (test::SpriteFixture::back(X - HALF_WIDTH + 2, y) != 0) {
                if (top < 0) top = y;
                bottom = y;
            }
        ASSERT_GE(top, 0) << "no box";
        // 528 wide, centred on the overlay's point.
        EXPECT_NE(test::SpriteFixture::back(X - HALF_WIDTH, (top + bottom) / 2), 0);
        EXPECT_EQ(test::SpriteFixture::back(X - HALF_WIDTH - 1, (top + bottom) / 2), 0);
        EXPECT_NE(test::SpriteFixture::back(X + HALF_WIDTH - 1, (top + bottom) / 2), 0);
        EXPECT_EQ(test::SpriteFixture::back(X + HALF_WIDTH, (top + bottom) / 2), 0);
        EXPECT_LE(std::abs((top + bottom + 1) / 2 - Y), 12) << top << ".." << bottom;
        // A text's first column, centred in the box (a shadowed one drawn 2
        // pixels left of its shadow).
        auto first_column = [&](uint32_t colour) {
            const uint16_t p = fx.store->rgb_to_pixel(colour);
            for (int32_t x = X - HALF_WIDTH + TILE; x < X + HALF_WIDTH - TILE; ++x)
                for (int32_t y = top; y <= bottom; ++y)
                    if (test::SpriteFixture::back(x, y) == p) return x;
            return -1;
        };
        auto centred = [&](const char* text, int32_t font) {
            return X - HALF_WIDTH + (2 * HALF_WIDTH - g_text_system.text_width(text, font)) / 2;
        };
        EXPECT_NEAR(first_column(0xFFFFFF), centred(get_text(5, won ? 16 : 17), 15), 2) << "the title";
        // The rows inside its frame holding a colour, between the frame's
        // side tiles.
        auto rows_of = [&](uint32_t colour) {
            const uint16_t p = fx.store->rgb_to_pixel(colour);
            std::vector<int32_t> rows;
            for (int32_t y = top; y <= bottom; ++y)
                for (int32_t x = X - HALF_WIDTH + TILE; x < X + HALF_WIDTH - TILE; ++x)
                    if (test::SpriteFixture::back(x, y) == p) {
                        rows.push_back(y);
                        break;
                    }
            return rows;
        };
        const std::vector<int32_t> title = rows_of(0xFFFFFF);
        ASSERT_FALSE(title.empty()) << "no title";
        EXPECT_GE(title.front(), top + TILE) << "the title runs into the frame's top";
        int32_t above = title.back(), first_row = 0;
        for (int32_t k : c.winners) {
            SCOPED_TRACE(k);
            const std::vector<int32_t> line = rows_of(BRIGHT[k]);
            ASSERT_FALSE(line.empty()) << "no line in the bright colour";
            EXPECT_GT(line.front(), above) << "the line overlaps the one above it";
            EXPECT_LE(line.back(), bottom - TILE) << "the line runs into the frame's bottom";
            EXPECT_TRUE(rows_of(PLAIN[k]).empty()) << "the plain colour";
            if (k != c.winners.front()) {
                EXPECT_EQ(line.front() - first_row, 30) << "30 pixels below the line above";
            }
            first_row = line.front();
            char says[NET_NAME_BYTES + 64];
            std::snprintf(says, sizeof says, "%s %s", n.display_name[k], get_text(79, 64));
            EXPECT_NEAR(first_column(BRIGHT[k]), centred(says, 17) - 2, 2) << says;
            above = line.back();
        }
    }
}

}  // namespace
}  // namespace vk
