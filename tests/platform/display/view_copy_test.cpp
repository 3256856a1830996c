// The panel's 128 rows at the foot of the screen: the view copy into the
// back surface leaves them out, and a present of the view with the panel
// shows the back surface's last 128 rows under the view.
#include "platform/display/display.h"

#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vk {
namespace {

class ViewCopy : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    Display& d = g_display;

    void SetUp() override {
        set_host(&host_);
        d.shutdown_display();
        d = Display{};
        host_.pixel_format = PIXEL_FORMAT_565;
        d.create_display("Valdremark");
        d.app_active = 1;
        d.view_origin_x = 40;
        d.view_origin_y = 12;
        std::fill(d.view_pixels, d.view_pixels + VIEW_PITCH * VIEW_HEIGHT, VIEW);
        std::fill(d.back_pixels, d.back_pixels + d.width * d.height, BACK);
    }
    void TearDown() override {
        d.shutdown_display();
        d = Display{};
        set_host(nullptr);
    }
    static constexpr uint16_t VIEW = 0x0BBB, BACK = 0x00AA;
    uint16_t back_at(int32_t x, int32_t y) const { return d.back_pixels[y * d.width + x]; }
    uint16_t shown_at(int32_t x, int32_t y) const { return host_.shown[static_cast<size_t>(y) * d.width + x]; }
};

// 800 x 600: rows 0..471 take the view, rows 472..599 (600 - 128) keep the
// back surface, across the whole width.
TEST_F(ViewCopy, TheCopyLeavesOutThePanelsRows) {
    ASSERT_EQ(d.width, 800);
    ASSERT_EQ(d.height, 600);
    d.copy_view_to_back_buffer();
    for (const int32_t x : {0, 400, 799}) {
        EXPECT_EQ(back_at(x, 0), VIEW) << x;
        EXPECT_EQ(back_at(x, 471), VIEW) << x;
        EXPECT_EQ(back_at(x, 472), BACK) << x;
        EXPECT_EQ(back_at(x, 599), BACK) << x;
    }
}

// View mode 1 with the panel's strip asked for: the screen shows the view
// down to row 471 and the back surface's rows 472..599 under it.
TEST_F(ViewCopy, ThePresentWithThePanelShowsItsRowsFromTheBackSurface) {
    host_.clock_ms += 20;
    d.view_mode = 1;
    d.present_request = 2;
    d.present_frame(0);
    for (const int32_t x : {0, 400, 799}) {
        EXPECT_EQ(shown_at(x, 471), VIEW) << x;
        EXPECT_EQ(shown_at(x, 472), BACK) << x;
        EXPECT_EQ(shown_at(x, 599), BACK) << x;
    }
}

}  // namespace
}  // namespace vk
