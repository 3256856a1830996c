// A host for tests: a clock the test moves, a message queue the test fills,
// the last screen image shown, and a sound device that never plays by itself:
// tests render the game's AudioSource when they want samples.
#pragma once

#include "platform/host_interface.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace vk::test {

class ScriptedHost : public Host {
public:
    uint32_t clock_ms = 1000;
    uint64_t counter = 0;
    uint64_t frequency = 1000000;
    uint32_t millis_step = 0;   // added to the clock at every read, so busy waits end
    uint64_t counter_step = 0;  // added to the counter at every read, likewise
    DesktopInfo desk{1024, 768, 16};
    uint32_t pixel_format = PIXEL_FORMAT_565;
    bool window_ok = true;
    bool screen_ok = true;
    int32_t reject_width = 0;  // open_screen fails for this width
    bool window_exists = false;
    bool foreground = true;
    bool fine_timer = false;
    bool full_screen = false;
    Rect client{0, 0, 0, 0};
    int32_t screen_w = 0, screen_h = 0;
    std::vector<uint16_t> shown;  // the last image shown
    int shows = 0;
    std::deque<WindowMessage> queue;
    std::vector<std::string> log;  // calls worth checking in order
    bool keys[256] = {};
    int32_t mouse_x = 0, mouse_y = 0;
    bool audio_ok = false;                // open_audio succeeds
    AudioSource* audio_source = nullptr;  // the source while the device is open

    uint32_t millis() override {
        uint32_t now = clock_ms;
        clock_ms += millis_step;
        return now;
    }
    uint64_t perf_counter() override {
        uint64_t now = counter;
        counter += counter_step;
        return now;
    }
    uint64_t perf_frequency() override { return frequency; }
    void set_timer_resolution(bool fine) override {
        fine_timer = fine;
        log.push_back(fine ? "timer_fine" : "timer_normal");
    }
    DesktopInfo desktop() override { return desk; }
    bool create_window(const char* caption) override {
        log.push_back(std::string("create_window:") + caption);
        window_exists = window_ok;
        return window_ok;
    }
    void place_window(bool fs, int32_t x, int32_t y, int32_t w, int32_t h) override {
        full_screen = fs;
        client = fs ? Rect{0, 0, desk.width, desk.height} : Rect{x, y, x + w, y + h};
    }
    Rect client_rect_on_desktop() override { return client; }
    bool is_foreground() override { return window_exists && foreground; }
    void focus_window() override {}
    void destroy_window() override {
        if (!window_exists) return;
        log.push_back("destroy_window");
        window_exists = false;
        post_message(Msg::Destroy);
    }
    bool open_screen(int32_t w, int32_t h) override {
        if (!screen_ok || w == reject_width) return false;
        screen_w = w;
        screen_h = h;
        return true;
    }
    void close_screen() override { screen_w = screen_h = 0; }
    uint32_t screen_pixel_format() override { return pixel_format; }
    void show_screen(const uint16_t* px, int32_t w, int32_t h) override {
        shown.assign(px, px + static_cast<size_t>(w) * h);
        ++shows;
    }
    bool peek_message() override { return !queue.empty(); }
    bool get_message(WindowMessage& out) override {
        if (queue.empty()) return false;
        out = queue.front();
        queue.pop_front();
        return out.kind != Msg::Quit;
    }
    void wait_message() override { log.push_back("wait_message"); }
    void post_message(Msg kind) override {
        WindowMessage m;
        m.kind = kind;
        queue.push_back(m);
    }
    bool key_down(int32_t vk) override { return vk >= 0 && vk < 256 && keys[vk]; }
    void global_mouse(int32_t& x, int32_t& y) override {
        x = mouse_x;
        y = mouse_y;
    }

    // --- audio ---
    bool open_audio(AudioSource* source) override {
        log.push_back("open_audio");
        if (!audio_ok || audio_source != nullptr || source == nullptr) return false;
        audio_source = source;
        return true;
    }
    void close_audio() override {
        if (audio_source == nullptr) return;
        log.push_back("close_audio");
        audio_source = nullptr;
    }
    // Reads only plain 16-bit PCM WAV files at 22,050 Hz, mono or stereo
    // (mono is doubled to both sides): enough for the game library's tests,
    // which need no SDL. Anything else is refused.
    bool decode_wav(const void* bytes, size_t size, std::vector<int16_t>& out) override {
        out.clear();
        const auto* p = static_cast<const uint8_t*>(bytes);
        auto u32 = [p](size_t at) {
            return static_cast<uint32_t>(p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) |
                                         (static_cast<uint32_t>(p[at + 3]) << 24));
        };
        auto u16 = [p](size_t at) { return static_cast<uint32_t>(p[at] | (p[at + 1] << 8)); };
        if (p == nullptr || size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
            return false;
        uint32_t channels = 0;
        bool format_ok = false;
        size_t at = 12;
        while (at + 8 <= size) {
            const uint32_t length = u32(at + 4);
            const size_t body = at + 8;
            if (length > size - body) return false;
            if (std::memcmp(p + at, "fmt ", 4) == 0) {
                if (length < 16) return false;
                channels = u16(body + 2);
                format_ok = u16(body) == 1 && (channels == 1 || channels == 2) && u32(body + 4) == AUDIO_RATE &&
                            u16(body + 14) == 16;
            } else if (std::memcmp(p + at, "data", 4) == 0) {
                if (!format_ok) return false;
                const size_t frames = length / (2 * channels);
                out.resize(frames * 2);
                for (size_t i = 0; i < frames; ++i) {
                    for (uint32_t c = 0; c < 2; ++c) {
                        const size_t src = body + (i * channels + (channels == 2 ? c : 0)) * 2;
                        out[i * 2 + c] = static_cast<int16_t>(u16(src));
                    }
                }
                return !out.empty();
            }
            at = body + length + (length & 1);
        }
        return false;
    }
};

}  // namespace vk::test
