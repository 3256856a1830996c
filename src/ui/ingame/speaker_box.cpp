#include "ui/ingame/speaker_box.h"

#include "missions/message_queue.h"
#include "net/game_facts.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_system.h"
#include "platform/text/fonts.h"
#include "platform/video/video_player.h"
#include "ui/hint_line.h"
#include "ui/overlay_ids.h"
#include "ui/overlays.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screen_ids.h"
#include "ui/screens.h"

namespace vk {

namespace {

constexpr int32_t TEXT_WIDTH = 580;
constexpr int32_t TEXT_FONT = 18;
constexpr int32_t TEXT_COLOUR = 0xCCFAFF;  // 0x00BBGGRR
constexpr int32_t WARNING_LIFT = 40;

void draw_box(int32_t x, int32_t y, int32_t, int32_t) { message_queue_draw_text(x, y); }

int32_t wrapped(const MessageQueue& q, int32_t x, int32_t y, int32_t mode) {
    TextSystem& t = g_text_system;
    if (q.text == nullptr) return 0;
    if (q.narrow_text != 0)
        return t.draw_wrapped_text_lines(TEXT_FONT, static_cast<const char*>(q.text), x, y, TEXT_WIDTH, TEXT_COLOUR, 0,
                                         mode);
    return t.font_draw_wrapped_wide(TEXT_FONT, static_cast<const char16_t*>(q.text), x, y, TEXT_WIDTH, TEXT_COLOUR, 0,
                                    mode);
}

}  // namespace

void register_speaker_box_popup() { set_popup_content(POPUP_SPEAKER_MESSAGE, draw_box, nullptr); }

void message_queue_draw_text(int32_t x, int32_t y) {
    const int32_t now = host() != nullptr ? static_cast<int32_t>(host()->millis()) : 0;
    if (is_game_screen() == 0) return;
    const ScreenState& s = g_screen_state;
    int32_t offset = 0;
    if (s.screen == SCREEN_GAME_INFO) offset = s.sub_screen == 1 ? -40 : -20;
    if (overlay_visible(OVERLAY_WARNING)) offset -= WARNING_LIFT;
    const MessageQueue& q = g_message_queue;
    const int32_t h = wrapped(q, 0, 0, WRAP_HEIGHT);
    const int32_t w = wrapped(q, 0, 0, WRAP_MEASURE);
    // The words stand on the panel's edge, right-aligned; where a long
    // message would reach over the hint line's words (on the building pages
    // the hint line stands higher than the message's foot; a wrapped
    // refusal rises from the band), they stand above them instead, so that
    // both are read.
    const int32_t bottom = bottom_clear_of_hint(x - w, x, y + offset, h, g_hint_line_band);
    g_hint_line_band.shown = false;
    wrapped(q, x - w, bottom - h, WRAP_DRAW);
    const bool speech_on = g_sound_system.enabled != 0 && g_sound_system.stream_percent[MESSAGE_SPEECH_STREAM] > 0;
    if (message_box_should_close(now, w, video_channel_open(MESSAGE_VIDEO_CHANNEL),
                                 stream_playing(MESSAGE_SPEECH_STREAM), speech_on))
        open_popup(g_popup_slider, -1, 0);
}

}  // namespace vk
