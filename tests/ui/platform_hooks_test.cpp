// The interface's side of the platform: the end of the panel's video.
#include "ui/platform_hooks.h"

#include "platform/input/mouse.h"
#include "platform/video/video_player.h"
#include "ui/screens.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Closing the panel's video channel asks for the panel to be drawn anew in
// the frame where it closed. The frame's own choice of the redraw, made
// before its ticks, replaces what a close before it asked.
TEST(PanelVideoEnd, AClosedPanelVideoRedrawsThePanelOnceUntilTheFrameChoosesAnew) {
    const int32_t over_map = g_world_view.pointer_over_map, scrolling = g_key_scroll.scrolling;
    g_screen_state = ScreenState{};
    g_screen_state.panel_video = 1;
    g_screen_state.panel_redraw = 0;
    g_video_player.panel_closed = 0;  // a close another test left behind

    g_video_player.video_close(0);
    note_panel_video_end(g_video_player);
    EXPECT_EQ(g_screen_state.panel_redraw, 0) << "channel 0 is not the panel's";
    g_video_player.video_close(1);
    note_panel_video_end(g_video_player);
    EXPECT_EQ(g_screen_state.panel_redraw, 1);
    EXPECT_EQ(g_screen_state.panel_video, 0);
    g_screen_state.panel_redraw = 0;
    note_panel_video_end(g_video_player);
    EXPECT_EQ(g_screen_state.panel_redraw, 0) << "one close, one redraw";

    // Over the map the frame chooses no redraw; a close before that choice is
    // part of it.
    g_world_view.pointer_over_map = 1;
    g_key_scroll.scrolling = 0;
    g_video_player.video_close(1);
    update_panel_redraw_flag();
    EXPECT_EQ(g_screen_state.panel_redraw, 0);
    note_panel_video_end(g_video_player);
    EXPECT_EQ(g_screen_state.panel_redraw, 0);

    g_world_view.pointer_over_map = over_map;
    g_key_scroll.scrolling = scrolling;
    g_screen_state = ScreenState{};
}

}  // namespace
}  // namespace vk
