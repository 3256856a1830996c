#include "platform/host/sdl_host.h"

#include "platform/host/key_map.h"
#include "platform/video/host/ffmpeg_video.h"

#include <cstdlib>
#include <cstring>

namespace vk {

namespace {

constexpr int32_t DEFAULT_DESKTOP_W = 1024;
constexpr int32_t DEFAULT_DESKTOP_H = 768;
constexpr int32_t WHEEL_NOTCH = 120;

// The window's own 32x32 icon: a grey tower with battlements and a dark
// gate on a clear ground, drawn in code.
SDL_Surface* make_icon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return nullptr;
    if (SDL_LockSurface(icon) != 0) {
        SDL_FreeSurface(icon);
        return nullptr;
    }
    constexpr uint32_t CLEAR = 0x00000000u, STONE = 0xFF9A9484u, EDGE = 0xFF4A4538u, GATE = 0xFF2A1E12u,
                       FLAG = 0xFFC02020u;
    for (int y = 0; y < 32; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < 32; ++x) {
            uint32_t c = CLEAR;
            const bool body = x >= 6 && x <= 25 && y >= 10;
            const bool merlon = x >= 6 && x <= 25 && y >= 5 && y < 10 && ((x - 6) / 4) % 2 == 0;
            if (body || merlon) {
                c = (x == 6 || x == 25 || y == 31 || (merlon && y == 5)) ? EDGE : STONE;
                if (body && (y - 10) % 5 == 4) c = EDGE;  // courses of stone
            }
            if (x >= 13 && x <= 18 && y >= 22) c = GATE;
            if (x == 15 && y < 5) c = EDGE;  // flag pole
            if (x >= 16 && x <= 21 && y >= 0 && y < 3) c = FLAG;
            row[x] = c;
        }
    }
    SDL_UnlockSurface(icon);
    return icon;
}

uint32_t mouse_bits_from_sdl(uint32_t state) {
    uint32_t bits = 0;
    if (state & SDL_BUTTON_LMASK) bits |= MK_LBUTTON;
    if (state & SDL_BUTTON_RMASK) bits |= MK_RBUTTON;
    if (state & SDL_BUTTON_MMASK) bits |= MK_MBUTTON;
    return bits;
}

}  // namespace

SdlHost::SdlHost() {
    const char* format = std::getenv("VALDREMARK_PIXEL_FORMAT");
    pixel_format_ = (format != nullptr && std::strcmp(format, "555") == 0) ? PIXEL_FORMAT_555 : PIXEL_FORMAT_565;
}

SdlHost::~SdlHost() {
    close_audio();
    close_screen();
    SDL_SetCursor(SDL_GetDefaultCursor());
    for (SDL_Cursor* c : cursors_) SDL_FreeCursor(c);
    cursors_.clear();
    if (system_arrow_ != nullptr) SDL_FreeCursor(system_arrow_);
    if (system_wait_ != nullptr) SDL_FreeCursor(system_wait_);
    if (window_ != nullptr) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

// --- clocks ---

uint32_t SdlHost::millis() { return SDL_GetTicks(); }
uint64_t SdlHost::perf_counter() { return SDL_GetPerformanceCounter(); }
uint64_t SdlHost::perf_frequency() { return SDL_GetPerformanceFrequency(); }
void SdlHost::set_timer_resolution(bool /*fine*/) {}  // Linux timers are fine already

// --- desktop and window ---

DesktopInfo SdlHost::desktop() {
    DesktopInfo info{DEFAULT_DESKTOP_W, DEFAULT_DESKTOP_H, 16};
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return info;
    info.width = mode.w;
    info.height = mode.h;
    const int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    // More than 256 colours counts as 16 bits; an unknown format too.
    info.bits = (bits == 0 || bits > 8) ? 16 : bits;
    return info;
}

bool SdlHost::create_window(const char* caption) {
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, caption);
        return true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    headless_ = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // Headless, the window's pixels stay in memory: no graphics driver is
    // loaded to hold them.
    if (headless_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const DesktopInfo desk = desktop();
    SDL_Rect bounds{0, 0, desk.width, desk.height};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) bounds = SDL_Rect{0, 0, desk.width, desk.height};
    window_ =
        SDL_CreateWindow(caption, bounds.x, bounds.y, bounds.w, bounds.h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    if (window_ == nullptr) return false;
    if (SDL_Surface* icon = make_icon(); icon != nullptr) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    SDL_StartTextInput();

    queue(Msg::Create);
    // Without a window system nothing ever gives the window the focus, and
    // the game only runs frames once it has been activated.
    if (headless_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0) {
        queue(Msg::ActivateApp, 1);
        queue(Msg::SetFocus);
    }
    return true;
}

void SdlHost::place_window(bool full_screen, int32_t x, int32_t y, int32_t client_w, int32_t client_h) {
    placement_ = Placement{true, full_screen, x, y, client_w, client_h};
    apply_placement();
}

void SdlHost::apply_placement() {
    if (window_ == nullptr || !placement_.valid) return;
    const bool full_screen = placement_.full_screen;
    const int32_t x = placement_.x, y = placement_.y;
    const int32_t client_w = placement_.w, client_h = placement_.h;
    if (full_screen) {
        // The drawing is scaled to the desktop in place of a mode switch. The
        // window first takes the mode's size and place: a renderer made anew
        // (each mode change opens one) leaves SDL's full-screen flag on a
        // window of the old size, and where nothing takes the window full
        // screen (no window manager) it then shows the mode unscaled.
        SDL_SetWindowFullscreen(window_, 0);
        if (client_w > 0 && client_h > 0) SDL_SetWindowSize(window_, client_w, client_h);
        SDL_SetWindowPosition(window_, x, y);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        if (client_w > 0 && client_h > 0) SDL_SetWindowSize(window_, client_w, client_h);
        SDL_SetWindowPosition(window_, x, y);  // SDL places the client area
    }
    SDL_ShowWindow(window_);
    apply_logical_size();
    repaint_ = true;  // a new place or size: the window shows nothing of the last picture
}

Rect SdlHost::client_rect_on_desktop() {
    if (window_ == nullptr) return Rect{};
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
        int index = SDL_GetWindowDisplayIndex(window_);
        SDL_Rect b;
        if (index >= 0 && SDL_GetDisplayBounds(index, &b) == 0) {
            return Rect{b.x, b.y, b.x + b.w, b.y + b.h};
        }
        const DesktopInfo desk = desktop();
        return Rect{0, 0, desk.width, desk.height};
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return Rect{x, y, x + w, y + h};
}

bool SdlHost::is_foreground() {
    if (window_ == nullptr) return false;
    return headless_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlHost::focus_window() {
    if (window_ == nullptr) return;
    SDL_RaiseWindow(window_);
    // Where no window manager hands out the focus (a bare X server), take it.
    if (!headless_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0 &&
        (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0) {
        SDL_SetWindowInputFocus(window_);
    }
}

void SdlHost::destroy_window() {
    if (window_ == nullptr) return;
    close_screen();
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    placement_ = Placement{};
    // The window procedure learns of the destruction as it would from the
    // system, through its own message.
    queue(Msg::Destroy);
}

// --- the screen ---

namespace {

// Whether an OpenGL renderer's driver rasterises in software (Mesa's
// llvmpipe, softpipe and swrast name themselves so). The renderer's context
// is the current one right after its creation.
bool draws_on_the_processor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string == nullptr || SDL_GL_GetCurrentContext() == nullptr) return false;
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
    const unsigned char* name = get_string(GL_RENDERER_NAME);
    if (name == nullptr) return false;
    const char* text = reinterpret_cast<const char*>(name);
    return std::strstr(text, "llvmpipe") != nullptr || std::strstr(text, "softpipe") != nullptr ||
           std::strstr(text, "Software Rasterizer") != nullptr || std::strstr(text, "swrast") != nullptr;
}

}  // namespace

bool SdlHost::open_screen(int32_t width, int32_t height) {
    close_screen();
    if (window_ == nullptr || width <= 0 || height <= 0) return false;
    // Without a display nobody sees the picture: the software renderer
    // serves and loads no graphics driver.
    if (!headless_ && !software_driver_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // A graphics driver that draws with the processor (a display without a
    // graphics card, a remote one) spends far more of it on each present
    // than SDL's own software renderer, which copies into the window.
    if (renderer_ != nullptr && draws_on_the_processor(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        software_driver_ = true;
        // The window's own pixels then go to the display as they are, not
        // through that driver once more.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return false;
    screen_w_ = width;
    screen_h_ = height;
    // A renderer may have had SDL make the window anew, which loses its place.
    apply_placement();
    apply_logical_size();
    if (!create_texture()) {
        close_screen();
        return false;
    }
    return true;
}

void SdlHost::close_screen() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    screen_w_ = screen_h_ = 0;
}

uint32_t SdlHost::screen_pixel_format() { return pixel_format_; }

int32_t SdlHost::refresh_rate() {
    SDL_DisplayMode mode;
    const int index = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void SdlHost::show_screen(const uint16_t* pixels, int32_t width, int32_t height) {
    // An image of another size than the open screen is not shown: reading it
    // as the screen's size could run past its end.
    if (texture_ == nullptr || pixels == nullptr || width != screen_w_ || height != screen_h_) {
        return;
    }
    // The rows that differ from the image shown last (all of them after the
    // texture was made): only those are widened and uploaded.
    const size_t row_bytes = static_cast<size_t>(width) * sizeof(uint16_t);
    int32_t first = 0, last = height - 1;
    if (shown_.size() == static_cast<size_t>(width) * height) {
        while (first < height && std::memcmp(&shown_[static_cast<size_t>(first) * width],
                                             pixels + static_cast<size_t>(first) * width, row_bytes) == 0)
            ++first;
        while (last >= first && std::memcmp(&shown_[static_cast<size_t>(last) * width],
                                            pixels + static_cast<size_t>(last) * width, row_bytes) == 0)
            --last;
    } else {
        shown_.assign(static_cast<size_t>(width) * height, 0);
        shown_wide_.assign(static_cast<size_t>(width) * height, 0);
    }
    if (first > last && !repaint_) return;  // the window shows this picture already
    repaint_ = false;
    if (first <= last) {
        const uint32_t* widen = widen_.data();
        for (int32_t y = first; y <= last; ++y) {
            const uint16_t* in = pixels + static_cast<size_t>(y) * width;
            uint32_t* out = &shown_wide_[static_cast<size_t>(y) * width];
            for (int32_t x = 0; x < width; ++x) out[x] = widen[in[x]];
        }
        std::memcpy(&shown_[static_cast<size_t>(first) * width], pixels + static_cast<size_t>(first) * width,
                    row_bytes * static_cast<size_t>(last - first + 1));
        const SDL_Rect rows{0, first, width, last - first + 1};
        SDL_UpdateTexture(texture_, &rows, &shown_wide_[static_cast<size_t>(first) * width],
                          width * static_cast<int>(sizeof(uint32_t)));
    }
    // The picture covers the whole output unless the output's shape differs
    // from the screen's: only then are there bars to clear.
    int out_w = 0, out_h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 ||
        int64_t{out_w} * screen_h_ != int64_t{out_h} * screen_w_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

namespace {

// The 32-bit format the screen texture takes: the window's own where it is
// a plain 32-bit colour format (the software renderer then copies and scales
// without converting), else ARGB8888, which every renderer takes.
uint32_t screen_texture_format(SDL_Window* window) {
    const uint32_t w = SDL_GetWindowPixelFormat(window);
    switch (w) {
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_BGR888: return w;
        default: return SDL_PIXELFORMAT_ARGB8888;
    }
}

}  // namespace

bool SdlHost::create_texture() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    shown_.clear();  // a new texture holds nothing yet: the next show uploads it all
    repaint_ = true;
    const uint32_t format = screen_texture_format(window_);
    SDL_PixelFormat* wide = SDL_AllocFormat(format);
    if (wide == nullptr) return false;
    // 5-5-5 or 5-6-5 to 8 bits a channel, the top bits repeated into the
    // low ones (white stays white).
    const bool is_565 = pixel_format_ == PIXEL_FORMAT_565;
    widen_.resize(65536);
    for (uint32_t c = 0; c < 65536; ++c) {
        const uint32_t r5 = is_565 ? (c >> 11) & 31 : (c >> 10) & 31;
        const uint32_t b5 = c & 31;
        uint32_t g8;
        if (is_565) {
            const uint32_t g6 = (c >> 5) & 63;
            g8 = (g6 << 2) | (g6 >> 4);
        } else {
            const uint32_t g5 = (c >> 5) & 31;
            g8 = (g5 << 3) | (g5 >> 2);
        }
        widen_[c] = SDL_MapRGB(wide, static_cast<Uint8>((r5 << 3) | (r5 >> 2)), static_cast<Uint8>(g8),
                               static_cast<Uint8>((b5 << 3) | (b5 >> 2)));
    }
    SDL_FreeFormat(wide);
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, screen_w_, screen_h_);
    if (texture_ == nullptr) return false;
    // Every pixel is opaque: a plain copy, no blending.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlHost::apply_logical_size() {
    // Also in a window, so that pointer positions always come in drawing pixels.
    if (renderer_ != nullptr && screen_w_ > 0 && screen_h_ > 0) {
        SDL_RenderSetLogicalSize(renderer_, screen_w_, screen_h_);
    }
}

// --- messages ---

bool SdlHost::peek_message() {
    translate_waiting_events();
    return !messages_.empty();
}

bool SdlHost::get_message(WindowMessage& out) {
    wait_message();
    out = messages_.front();
    messages_.pop_front();
    return out.kind != Msg::Quit;
}

void SdlHost::wait_message() {
    translate_waiting_events();
    SDL_Event event;
    while (messages_.empty()) {
        if (SDL_WaitEvent(&event) == 1) {
            translate_event(event);
            translate_waiting_events();
        } else {
            SDL_Delay(1);  // the event system failed: do not spin
        }
    }
}

bool SdlHost::wait_message_for(uint32_t timeout_ms) {
    translate_waiting_events();
    if (!messages_.empty() || timeout_ms == 0) return !messages_.empty();
    // Events that make no message (a driver's own) end the wait early: the
    // caller asks again with what is left of its time.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms)) == 1) {
        translate_event(event);
        translate_waiting_events();
    }
    return !messages_.empty();
}

void SdlHost::translate_waiting_events() {
    // All of them at once, so that the events of one happening (a close
    // button gives a window close and a quit) are seen together.
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) translate_event(event);
}

void SdlHost::post_message(Msg kind) { queue(kind); }

void SdlHost::queue(Msg kind, int32_t key, int32_t x, int32_t y) {
    WindowMessage m;
    m.kind = kind;
    m.key = key;
    m.x = x;
    m.y = y;
    m.buttons = mouse_buttons_ | modifier_bits();
    m.time = millis();
    messages_.push_back(m);
}

void SdlHost::queue_mouse(Msg kind, int32_t x, int32_t y, int32_t wheel) {
    mouse_x_ = x;
    mouse_y_ = y;
    queue(kind, 0, x, y);
    messages_.back().wheel = wheel;
}

uint32_t SdlHost::modifier_bits() const {
    const SDL_Keymod mod = SDL_GetModState();
    uint32_t bits = 0;
    if (mod & KMOD_SHIFT) bits |= MK_SHIFT;
    if (mod & KMOD_CTRL) bits |= MK_CONTROL;
    return bits;
}

void SdlHost::translate_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:  // also SIGINT and SIGTERM
            for (const WindowMessage& m : messages_) {
                if (m.kind == Msg::Close) return;  // one close request is enough
            }
            queue(Msg::Close);
            break;
        case SDL_WINDOWEVENT: translate_window_event(event.window); break;
        case SDL_DISPLAYEVENT: {
            const DesktopInfo desk = desktop();
            queue(Msg::DisplayChange, desk.bits, desk.width, desk.height);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: translate_key(event.key); break;
        case SDL_TEXTINPUT: translate_text(event.text.text); break;
        case SDL_MOUSEMOTION:
            mouse_buttons_ = mouse_bits_from_sdl(event.motion.state);
            queue_mouse(Msg::MouseMove, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const bool double_click = down && event.button.clicks >= 2 && event.button.clicks % 2 == 0;
            Msg kind;
            uint32_t bit;
            switch (event.button.button) {
                case SDL_BUTTON_LEFT:
                    bit = MK_LBUTTON;
                    kind = !down ? Msg::LButtonUp : double_click ? Msg::LButtonDblClk : Msg::LButtonDown;
                    break;
                case SDL_BUTTON_RIGHT:
                    bit = MK_RBUTTON;
                    kind = !down ? Msg::RButtonUp : double_click ? Msg::RButtonDblClk : Msg::RButtonDown;
                    break;
                case SDL_BUTTON_MIDDLE:
                    bit = MK_MBUTTON;
                    kind = down ? Msg::MButtonDown : Msg::MButtonUp;
                    break;
                default: return;  // side buttons mean nothing to the game
            }
            mouse_buttons_ = down ? (mouse_buttons_ | bit) : (mouse_buttons_ & ~bit);
            queue_mouse(kind, event.button.x, event.button.y);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int32_t notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0) queue_mouse(Msg::MouseWheel, mouse_x_, mouse_y_, notches * WHEEL_NOTCH);
            break;
        }
        case SDL_RENDER_DEVICE_RESET:
            // The texture went with the device: make it anew; the next frame fills it.
            if (renderer_ != nullptr && !create_texture()) close_screen();
            queue(Msg::Paint);
            break;
        case SDL_RENDER_TARGETS_RESET:
            repaint_ = true;
            queue(Msg::Paint);
            break;
        default: break;
    }
}

void SdlHost::translate_window_event(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            for (const WindowMessage& m : messages_) {
                if (m.kind == Msg::Close) return;
            }
            queue(Msg::Close);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            queue(Msg::ActivateApp, 1);
            queue(Msg::SetFocus);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            queue(Msg::ActivateApp, 0);
            queue(Msg::KillFocus);
            break;
        case SDL_WINDOWEVENT_MOVED: queue(Msg::Move, 0, e.data1, e.data2); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            repaint_ = true;
            queue(Msg::Size, 0, e.data1, e.data2);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            repaint_ = true;
            queue(Msg::Paint);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: repaint_ = true; break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
            const DesktopInfo desk = desktop();
            queue(Msg::DisplayChange, desk.bits, desk.width, desk.height);
            break;
        }
        default: break;
    }
}

void SdlHost::translate_key(const SDL_KeyboardEvent& e) {
    const SDL_Keymod mod = static_cast<SDL_Keymod>(e.keysym.mod);
    const int32_t key = virtual_key_from_sdl(e.keysym.sym, e.keysym.scancode, (mod & KMOD_NUM) != 0);
    if (key == 0) return;
    // As on the system the game was made for: a key with Alt (but not with
    // Ctrl, which makes Ctrl+Alt plain keys) and F10 are system keys.
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool sys = !ctrl && (alt || key == vkey::F1 + 9);
    const bool down = e.type == SDL_KEYDOWN;
    const Msg kind = down ? (sys ? Msg::SysKeyDown : Msg::KeyDown) : (sys ? Msg::SysKeyUp : Msg::KeyUp);
    queue(kind, key);
    messages_.back().repeat = (down && e.repeat != 0) ? 1 : 0;
}

void SdlHost::translate_text(const char* text) {
    uint32_t points[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    const size_t length = strnlen(text, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    const size_t n = decode_utf8(text, length, points, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    for (size_t i = 0; i < n; ++i) queue(Msg::Char, static_cast<int32_t>(points[i]));
}

// --- asynchronous input state ---

bool SdlHost::key_down(int32_t virtual_key) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    auto held = [&](SDL_Scancode sc) {
        return sc > SDL_SCANCODE_UNKNOWN && static_cast<int>(sc) < count && state[sc] != 0;
    };
    switch (virtual_key) {
        case vkey::SHIFT: return held(SDL_SCANCODE_LSHIFT) || held(SDL_SCANCODE_RSHIFT);
        case vkey::CONTROL: return held(SDL_SCANCODE_LCTRL) || held(SDL_SCANCODE_RCTRL);
        case vkey::MENU: return held(SDL_SCANCODE_LALT) || held(SDL_SCANCODE_RALT);
        default: break;
    }
    // Digits are the digit row on every layout; other keys are found where
    // the current layout puts them.
    SDL_Scancode sc = SDL_SCANCODE_UNKNOWN;
    if (virtual_key < '0' || virtual_key > '9') {
        const SDL_Keycode key = sdl_key_of_virtual_key(virtual_key);
        if (key != SDLK_UNKNOWN) sc = SDL_GetScancodeFromKey(key);
    }
    if (sc == SDL_SCANCODE_UNKNOWN) sc = us_scancode_of_virtual_key(virtual_key);
    return held(sc);
}

void SdlHost::global_mouse(int32_t& x, int32_t& y) {
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    x = gx;
    y = gy;
}

VideoDecoderFactory* SdlHost::video_decoders() { return ffmpeg_video_decoders(); }
// --- cursors ---

int32_t SdlHost::create_cursor(const uint32_t* argb, int32_t width, int32_t height, int32_t hot_x, int32_t hot_y) {
    if (argb == nullptr || width <= 0 || height <= 0 || width > 256 || height > 256) return 0;
    if (hot_x < 0 || hot_x >= width || hot_y < 0 || hot_y >= height) hot_x = hot_y = 0;
    // SDL copies the pixels into the cursor; the surface only borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return 0;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hot_x, hot_y);
    SDL_FreeSurface(surface);
    if (cursor == nullptr) return 0;
    cursors_.push_back(cursor);
    return static_cast<int32_t>(cursors_.size());
}

void SdlHost::show_cursor(int32_t handle) {
    SDL_Cursor* cursor = nullptr;
    if (handle > 0 && static_cast<size_t>(handle) <= cursors_.size()) {
        cursor = cursors_[static_cast<size_t>(handle) - 1];
    } else if (handle == CURSOR_SYSTEM_WAIT) {
        if (system_wait_ == nullptr) system_wait_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        cursor = system_wait_;
    }
    if (cursor == nullptr) {
        if (system_arrow_ == nullptr) system_arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        cursor = system_arrow_ != nullptr ? system_arrow_ : SDL_GetDefaultCursor();
    }
    if (cursor == nullptr || cursor == shown_cursor_) return;
    SDL_SetCursor(cursor);
    shown_cursor_ = cursor;
}

}  // namespace vk
