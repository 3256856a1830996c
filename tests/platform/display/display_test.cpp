#include "platform/display/display.h"

#include "support/scripted_host.h"
#include "ui/widgets.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace vk {
namespace {

class DisplayTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    Display& d = g_display;

    void SetUp() override {
        set_host(&host_);
        d.shutdown_display();
        d = Display{};
        redraw_all = 0;
    }
    void TearDown() override {
        d.shutdown_display();
        set_host(nullptr);
    }
    void create(uint32_t format = PIXEL_FORMAT_565) {
        host_.pixel_format = format;
        d.create_display("Valdremark");
        d.app_active = 1;
    }
    void fill_back(uint16_t v) { std::fill(d.back_pixels, d.back_pixels + d.width * d.height, v); }
    uint16_t shown_at(int x, int y) const { return host_.shown[static_cast<size_t>(y) * d.width + x]; }
};

TEST_F(DisplayTest, ModesGiveSizesOriginsAndFallBack) {
    struct Case {
        int32_t mode, width, height, origin_x, origin_y;
    };
    const Case cases[] = {{1, 800, 600, 0, 0}, {2, 1024, 768, 112, 84}, {4, 640, 480, -80, -60}, {7, 800, 600, 0, 0}};
    create();
    for (const Case& c : cases) {
        host_.desk = {1280, 1024, 16};
        d.change_display_mode(0, c.mode);
        EXPECT_EQ(d.width, c.width) << c.mode;
        EXPECT_EQ(d.height, c.height) << c.mode;
        EXPECT_EQ(d.pitch, 2 * c.width);
        EXPECT_EQ(d.capture_bytes, 3 * c.width * c.height);
        EXPECT_EQ(d.game_origin_x, c.origin_x);
        EXPECT_EQ(d.game_origin_y, c.origin_y);
        EXPECT_EQ(d.ready, 1);
        EXPECT_EQ(d.mode_changed, 1);
    }

    // A mode the screen refuses falls back to 800x600.
    host_.reject_width = 1280;
    d.change_display_mode(0, 3);
    EXPECT_EQ(d.screen_mode, 1);
    EXPECT_EQ(d.width, 800);
    EXPECT_EQ(d.quit_state, 0);

    // When even 800x600 fails the program is asked to close.
    host_.reject_width = 800;
    d.change_display_mode(0, 1);
    EXPECT_EQ(d.ready, 0);
    EXPECT_EQ(d.quit_state, 1);
}

TEST_F(DisplayTest, FullScreenIsForcedByTheDesktop) {
    host_.desk = {1024, 768, 8};
    create();
    EXPECT_EQ(d.full_screen, 1) << "a 256-colour desktop forces full screen";

    host_.desk = {1024, 768, 16};
    d.change_display_mode(0, 3);  // 1280 wide: the previous mode (800) still fits
    EXPECT_EQ(d.full_screen, 0);
    d.change_display_mode(0, 1);  // the previous mode (1280) was wider than the desktop
    EXPECT_EQ(d.full_screen, 1);
}

TEST_F(DisplayTest, ColourTableFollowsThePixelFormat) {
    create(PIXEL_FORMAT_555);
    EXPECT_EQ(d.pixel_format, PIXEL_FORMAT_555);
    EXPECT_EQ(d.ui_colours[COLOUR_RED], 0xFC00);
    EXPECT_EQ(d.ui_colours[COLOUR_KEY], 0x7C1F);
    EXPECT_EQ(d.ui_colours[COLOUR_GOLD], 0x7307);
    EXPECT_EQ(d.ui_colours[COLOUR_SILVER], (192 >> 3) << 10 | (192 >> 3) << 5 | (192 >> 3));
    d.shutdown_display();
    create(PIXEL_FORMAT_565);
    EXPECT_EQ(d.ui_colours[COLOUR_GREEN], 0x07C0);
    EXPECT_EQ(d.ui_colours[COLOUR_WHITE], 0xFFFF);
    EXPECT_EQ(d.ui_colours[COLOUR_KEY], 0xF81F);
    EXPECT_EQ(d.ui_colours[COLOUR_GOLD], 0xC607);
    EXPECT_EQ(d.ui_colours[COLOUR_PARCHMENT], (215 >> 3) << 11 | (210 >> 2) << 5 | (164 >> 3));
}

TEST_F(DisplayTest, PresentsAreSpacedTenMilliseconds) {
    create();
    fill_back(0x1234);
    d.present_request = 1;
    d.present_frame(0);
    const int after_first = host_.shows;
    EXPECT_EQ(shown_at(5, 5), 0x1234);

    // Within 10 ms a present is refused and keeps its request for the next.
    host_.clock_ms += 4;
    d.present_request = 3;
    d.view_mode = 1;
    d.present_frame(0);
    EXPECT_EQ(host_.shows, after_first);
    EXPECT_EQ(d.present_request, 3);
    EXPECT_EQ(d.view_mode, 1);

    host_.clock_ms += 6;
    d.present_frame(0);
    EXPECT_EQ(host_.shows, after_first + 1);
    EXPECT_EQ(d.present_request, 0);
    EXPECT_EQ(d.view_mode, 0);

    // A request of 1 presents at once and shows the back surface only.
    fill_back(0x0F0F);
    d.view_mode = 1;
    d.present_request = 1;
    d.present_frame(0);
    EXPECT_EQ(host_.shows, after_first + 2);
    EXPECT_EQ(shown_at(10, 10), 0x0F0F);
}

TEST_F(DisplayTest, OnlyPresentsThatChangeThePictureCount) {
    create();
    fill_back(0x1234);
    d.present_request = 1;
    d.present_frame(0);
    const uint32_t first = d.picture_changes;
    EXPECT_GT(first, 0u);  // the black of start-up became 0x1234

    // The same back surface again: shown, but nothing changed.
    host_.clock_ms += 20;
    d.present_request = 1;
    d.present_frame(0);
    EXPECT_EQ(d.picture_changes, first);

    // One pixel differs: one change.
    d.back_pixels[d.width * 300 + 400] = 0x4321;
    host_.clock_ms += 20;
    d.present_request = 1;
    d.present_frame(0);
    EXPECT_EQ(d.picture_changes, first + 1);
    EXPECT_EQ(shown_at(400, 300), 0x4321);

    // A game view's present: the view surface and the panel strip, unchanged.
    std::fill(d.view_pixels, d.view_pixels + VIEW_PITCH * VIEW_HEIGHT, uint16_t{0x1234});
    host_.clock_ms += 20;
    d.view_mode = 1;
    d.present_request = 2;
    d.present_frame(0);
    const uint32_t with_view = d.picture_changes;  // the pixel at (400, 300) now comes from the view
    EXPECT_EQ(with_view, first + 2);
    host_.clock_ms += 20;
    d.view_mode = 1;
    d.present_request = 2;
    d.present_frame(0);
    EXPECT_EQ(d.picture_changes, with_view);
}

TEST_F(DisplayTest, ViewModesCopyTheViewAndThePanelStrip) {
    create();
    g_display.view_origin_x = 150;
    g_display.view_origin_y = 16;
    fill_back(0x00AA);
    std::fill(d.view_pixels, d.view_pixels + VIEW_PITCH * VIEW_HEIGHT, uint16_t{0x0BBB});
    d.view_pixels[16 * VIEW_PITCH + 150] = 0x0CCC;  // the screen's top-left pixel

    struct Case {
        int32_t view_mode, request;
        uint16_t bottom_row;  // what the screen shows in its last row
    };
    const Case cases[] = {{1, 2, 0x00AA}, {2, 2, 0x0BBB}, {1, 0, 0x0000}};
    for (const Case& c : cases) {
        std::fill(host_.shown.begin(), host_.shown.end(), uint16_t{0});
        host_.clock_ms += 20;
        d.view_mode = c.view_mode;
        d.present_request = c.request;
        d.present_frame(0);
        EXPECT_EQ(shown_at(0, 0), 0x0CCC) << c.view_mode << "/" << c.request;
        EXPECT_EQ(shown_at(400, 100), 0x0BBB);
        if (c.request == 0) continue;  // the bottom rows keep what the screen had
        EXPECT_EQ(shown_at(400, d.height - 1), c.bottom_row) << c.view_mode << "/" << c.request;
    }
    g_world_view = WorldView{};
}

// The minimap presents: request 3 copies the panel minimap (ox + 571,
// oy + 465) to (ox + 697, oy + 591) from the back surface, request 4 the
// editor minimap (ox + 664, oy + 464) to (ox + 792, oy + 592); outside them
// the view shows. Right and bottom edges are exclusive.
TEST_F(DisplayTest, TheMinimapPresentsCopyTheirRectangleOfTheBackSurface) {
    create();
    host_.desk = {1280, 1024, 16};
    d.change_display_mode(0, 2);
    d.app_active = 1;
    const int32_t ox = 112, oy = 168;
    d.layout_x = ox;
    d.layout_y = oy;
    d.view_origin_x = d.view_origin_y = 0;
    struct Case {
        int32_t request, left, top, right, bottom;
    };
    for (const Case& c : {Case{3, 571, 465, 697, 591}, Case{4, 664, 464, 792, 592}}) {
        fill_back(0x00AA);
        std::fill(d.view_pixels, d.view_pixels + VIEW_PITCH * VIEW_HEIGHT, uint16_t{0x0BBB});
        host_.clock_ms += 20;
        d.view_mode = 2;
        d.present_request = c.request;
        d.present_frame(0);
        const int32_t l = ox + c.left, t = oy + c.top, r = ox + c.right, b = oy + c.bottom;
        EXPECT_EQ(shown_at(l, t), 0x00AA) << c.request;
        EXPECT_EQ(shown_at(r - 1, b - 1), 0x00AA) << c.request;
        EXPECT_EQ(shown_at(l - 1, t), 0x0BBB) << c.request;
        EXPECT_EQ(shown_at(l, t - 1), 0x0BBB) << c.request;
        EXPECT_EQ(shown_at(r, b - 1), 0x0BBB) << c.request;
        EXPECT_EQ(shown_at(r - 1, b), 0x0BBB) << c.request;
    }
    d.layout_x = d.layout_y = 0;
}

TEST_F(DisplayTest, LargestModeStaysInsideTheViewSurface) {
    host_.desk = {1280, 1024, 16};
    create();
    d.change_display_mode(1, 3);
    ASSERT_EQ(d.width, 1280);
    // The farthest view origin the camera uses at this size.
    g_display.view_origin_x = 181;
    g_display.view_origin_y = 31;
    EXPECT_LE(181 + d.width, VIEW_WIDTH);
    EXPECT_LE(31 + d.height, VIEW_VISIBLE_HEIGHT);
    host_.clock_ms += 20;
    d.view_mode = 2;
    d.present_request = 0;
    d.present_frame(0);  // sanitizers catch a read outside the surface
    d.copy_view_to_back_buffer();
    g_world_view = WorldView{};
}

TEST_F(DisplayTest, PresentsOutOfFrontOrSkippedAskForARedraw) {
    create();
    host_.foreground = false;
    const int shows = host_.shows;
    d.present_request = 1;
    d.present_frame(0);
    EXPECT_EQ(host_.shows, shows);
    EXPECT_EQ(redraw_all, 1);

    host_.foreground = true;
    redraw_all = 0;
    d.skip_presents = 2;
    d.present_frame(0);
    EXPECT_EQ(d.skip_presents, 1);
    EXPECT_EQ(redraw_all, 1);
    d.present_frame(1);  // resetting the skips presents at once
    EXPECT_EQ(host_.shows, shows + 1);
}

TEST_F(DisplayTest, WindowedCopiesAreClippedAtTheDesktopEdge) {
    host_.desk = {1024, 768, 16};
    create();
    d.change_display_mode(0, 1);
    ASSERT_EQ(d.full_screen, 0);
    Rect dst{1000, 700, 1100, 800};
    Rect src{10, 20, 110, 120};
    d.clip_to_screen(dst, src);
    EXPECT_EQ(dst, (Rect{1000, 700, 1024, 768}));
    EXPECT_EQ(src, (Rect{10, 20, 34, 88}));

    Rect dst2{-5, -3, 20, 20};
    Rect src2{0, 0, 25, 23};
    d.clip_to_screen(dst2, src2);
    EXPECT_EQ(dst2, (Rect{0, 0, 20, 20}));
    EXPECT_EQ(src2, (Rect{5, 3, 25, 23}));

    // A region present near the surface's edge stays inside it.
    d.present_region(790, 590, 800, 600);
}

TEST(CaptureBmp, HeaderAndPixelsAreExact) {
    const uint16_t pixels[4] = {0x7FFF, 0x001F,   // top row: white, blue (5-5-5)
                                0x7C00, 0x03E0};  // bottom row: red, green
    uint8_t out[54 + 12];
    encode_capture_bmp(pixels, 2, 2, PIXEL_FORMAT_555, out);
    const uint8_t header[54] = {'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0,  54, 0, 0, 0, 40, 0,  0, 0, 2,
                                0,   0,   0,  2, 0, 0, 0, 1, 0, 24, 0,  0, 0, 0, 0,  12, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(out, header, 54));
    // Bottom-up rows of blue, green, red bytes.
    const uint8_t body[12] = {0, 0, 248, 0, 248, 0, 248, 248, 248, 248, 0, 0};
    EXPECT_EQ(0, std::memcmp(out + 54, body, 12));

    // The same picture on a 5-6-5 screen gives the same colours.
    const uint16_t p565[4] = {0xFFDF, 0x001F, 0xF800, 0x07C0};
    uint8_t out565[54 + 12];
    encode_capture_bmp(p565, 2, 2, PIXEL_FORMAT_565, out565);
    EXPECT_EQ(0, std::memcmp(out + 54, out565 + 54, 12));
}

TEST_F(DisplayTest, ScreenCaptureIsWrittenWhole) {
    const char* base = std::getenv("VK_TEST_TMP");
    std::string folder = std::string(base ? base : "/tmp") + "/display-capture-" + std::to_string(getpid());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    ASSERT_FALSE(ec) << folder;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(0, chdir(folder.c_str()));

    create(PIXEL_FORMAT_565);
    fill_back(0xF800);
    EXPECT_TRUE(d.save_screen_capture());
    std::ifstream in("screen_capture.bmp", std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 54u + 3u * 800u * 600u);
    EXPECT_EQ(file[0], 'B');
    // The bottom row is the panel strip of the back surface: red.
    EXPECT_EQ(file[54], 0);
    EXPECT_EQ(file[56], 248);

    ASSERT_EQ(0, chdir(old));
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
}  // namespace vk
