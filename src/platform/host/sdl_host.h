// The machine the game runs on, over SDL2: one window, a scaled 16-bit
// screen, the window messages, the clocks and the input state.
//
// The program initialises SDL (video, timer, events) before constructing the
// host and quits it after the host is gone. The host never calls into the
// game and never ends the process.
#pragma once

#include "platform/host_interface.h"

#include <SDL.h>

#include <deque>
#include <vector>

namespace vk {

class SdlHost : public Host {
public:
    // Reads VALDREMARK_PIXEL_FORMAT ("555" or "565", anything else 565).
    SdlHost();
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    uint32_t millis() override;
    uint64_t perf_counter() override;
    uint64_t perf_frequency() override;
    void set_timer_resolution(bool fine) override;

    DesktopInfo desktop() override;
    bool create_window(const char* caption) override;
    void place_window(bool full_screen, int32_t x, int32_t y, int32_t client_w, int32_t client_h) override;
    Rect client_rect_on_desktop() override;
    bool is_foreground() override;
    void focus_window() override;
    void destroy_window() override;

    bool open_screen(int32_t width, int32_t height) override;
    void close_screen() override;
    uint32_t screen_pixel_format() override;
    // Presents only when the picture changed or the window lost its
    // content (exposed, resized, a new texture): an unchanged picture costs
    // one comparison and nothing of the renderer.
    void show_screen(const uint16_t* pixels, int32_t width, int32_t height) override;
    int32_t refresh_rate() override;

    bool peek_message() override;
    bool get_message(WindowMessage& out) override;
    void wait_message() override;
    bool wait_message_for(uint32_t timeout_ms) override;
    void post_message(Msg kind) override;

    bool key_down(int32_t virtual_key) override;
    void global_mouse(int32_t& x, int32_t& y) override;

    // Cursors: SDL colour cursors made from the game's images; the system
    // arrow and wait cursors come from SDL's own set.
    int32_t create_cursor(const uint32_t* argb, int32_t width, int32_t height, int32_t hot_x, int32_t hot_y) override;
    void show_cursor(int32_t handle) override;

    // Audio (sdl_audio.cpp): the default output device at 22,050 Hz, 16-bit
    // stereo (SDL converts when the hardware differs); the audio subsystem
    // is started by open_audio and stopped by close_audio. WAV files are read
    // by SDL's own loader (PCM, IMA and MS ADPCM, ...) and converted by
    // SDL_AudioCVT.
    bool open_audio(AudioSource* source) override;
    void close_audio() override;
    bool decode_wav(const void* bytes, size_t size, std::vector<int16_t>& out) override;

    // Videos are decoded by FFmpeg (src/platform/video/host/).
    VideoDecoderFactory* video_decoders() override;

    // Turns one SDL event into the window messages it stands for and queues
    // them (none for events the game has no use for).
    void translate_event(const SDL_Event& event);

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    void translate_waiting_events();
    void queue(Msg kind, int32_t key = 0, int32_t x = 0, int32_t y = 0);
    void queue_mouse(Msg kind, int32_t x, int32_t y, int32_t wheel = 0);
    void translate_window_event(const SDL_WindowEvent& e);
    void translate_key(const SDL_KeyboardEvent& e);
    void translate_text(const char* text);
    uint32_t modifier_bits() const;
    void apply_placement();
    bool create_texture();
    void apply_logical_size();

    struct Placement {
        bool valid = false;
        bool full_screen = false;
        int32_t x = 0, y = 0, w = 0, h = 0;
    };

    SDL_Window* window_ = nullptr;
    Placement placement_;  // the last place asked for
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The screen texture holds 32-bit pixels of the renderer's own kind, so
    // that showing it (scaled in full screen) is a plain copy; the 16-bit
    // screen is widened through this table, one entry per 16-bit colour.
    std::vector<uint32_t> widen_;
    // The last screen image shown (16-bit) and its widened copy, which the
    // texture holds: a show converts and uploads only the rows that changed.
    std::vector<uint16_t> shown_;
    std::vector<uint32_t> shown_wide_;
    // The window's pixels are no longer those last presented: the next show
    // presents even an unchanged picture.
    bool repaint_ = true;
    uint32_t pixel_format_ = PIXEL_FORMAT_565;
    bool headless_ = false;         // a driver without focus ("offscreen", "dummy")
    bool software_driver_ = false;  // the graphics driver draws with the processor: SDL's software renderer serves
    int32_t screen_w_ = 0;          // the drawing size of the open screen
    int32_t screen_h_ = 0;
    uint32_t mouse_buttons_ = 0;  // MK_LBUTTON / MK_RBUTTON / MK_MBUTTON held
    int32_t mouse_x_ = 0;         // last pointer position in drawing pixels
    int32_t mouse_y_ = 0;
    std::deque<WindowMessage> messages_;
    std::vector<SDL_Cursor*> cursors_;  // handle n is entry n - 1
    SDL_Cursor* system_arrow_ = nullptr;
    SDL_Cursor* system_wait_ = nullptr;
    SDL_Cursor* shown_cursor_ = nullptr;

    static void audio_callback(void* user, Uint8* stream, int len);
    SDL_AudioDeviceID audio_device_ = 0;
    AudioSource* audio_source_ = nullptr;
};

}  // namespace vk
