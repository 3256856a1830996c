// A host for tests: a clock the test moves, a message queue the test fills,
// and the last screen image shown.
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
    uint32_t millis_step = 0;  // added to the clock at every read, so busy waits end
    uint64_t counter_step = 0; // added to the counter at every read, likewise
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
};

}  // namespace vk::test
