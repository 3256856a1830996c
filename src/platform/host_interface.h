// The game's view of the machine it runs on: window, messages, clocks, the
// screen and the keyboard and mouse state.
//
// The game library talks to the machine only through `Host`. The program
// (src/platform/host/) provides the SDL2 implementation; tests provide their
// own scripted one. No SDL header is ever included outside src/platform/host/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

class VideoDecoderFactory;  // platform/video/video_decoder.h

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// 16-bit pixel layouts of the screen.
constexpr uint32_t PIXEL_FORMAT_555 = 0x555;  // 1365
constexpr uint32_t PIXEL_FORMAT_565 = 0x565;  // 1381

// Window message kinds, in the vocabulary of the window procedure.
enum class Msg : uint16_t {
    None = 0,
    Create,       // the window was created
    Destroy,      // the window is being destroyed
    Close,        // close request (window close button, SIGINT, SIGTERM, the loop's own request)
    Quit,         // the quit message: ends the message loop
    Move,         // x, y: new client position on the desktop
    Size,         // x, y: new client width and height
    Paint,        // the window needs repainting
    ActivateApp,  // key: 1 the program became active, 0 it lost activation
    SetFocus,
    KillFocus,
    DisplayChange,  // x, y: new desktop size; key: bits per pixel
    KeyDown,        // key: virtual key code; repeat: 1 for an auto-repeat
    KeyUp,          // key: virtual key code
    SysKeyDown,     // a key pressed while Alt is held (key, repeat as KeyDown)
    SysKeyUp,
    Char,       // key: the typed character as a Unicode code point; the window
                // procedure turns it into the game's one-byte code page
    MouseMove,  // x, y: client position in drawing pixels; buttons
    LButtonDown,
    LButtonUp,
    LButtonDblClk,
    RButtonDown,
    RButtonUp,
    RButtonDblClk,
    MButtonDown,
    MButtonUp,
    MouseWheel,  // wheel: +120 per notch away from the user, -120 towards
};

// Mouse button and modifier bits of `WindowMessage::buttons`.
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;

struct WindowMessage {
    Msg kind = Msg::None;
    int32_t key = 0;
    int32_t repeat = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t wheel = 0;
    uint32_t buttons = 0;
    uint32_t time = 0;  // millisecond clock when the message was made
};

// Virtual key codes. Letters and digits are their upper-case ASCII codes
// ('A' = 0x41, '0' = 0x30).
namespace vkey {
constexpr int32_t BACK = 0x08, TAB = 0x09, RETURN = 0x0D, SHIFT = 0x10, CONTROL = 0x11, MENU = 0x12 /* Alt */,
                  PAUSE = 0x13, CAPITAL = 0x14, ESCAPE = 0x1B, SPACE = 0x20, PRIOR = 0x21, NEXT = 0x22, END = 0x23,
                  HOME = 0x24, LEFT = 0x25, UP = 0x26, RIGHT = 0x27, DOWN = 0x28, SNAPSHOT = 0x2C, INSERT = 0x2D,
                  DELETE_ = 0x2E, NUMPAD0 = 0x60 /* to NUMPAD9 = 0x69 */, MULTIPLY = 0x6A, ADD = 0x6B, SUBTRACT = 0x6D,
                  DECIMAL = 0x6E, DIVIDE = 0x6F, F1 = 0x70 /* to F12 = 0x7B */, OEM_1 = 0xBA /* ; */,
                  OEM_PLUS = 0xBB /* = */, OEM_COMMA = 0xBC, OEM_MINUS = 0xBD, OEM_PERIOD = 0xBE, OEM_2 = 0xBF /* / */,
                  OEM_3 = 0xC0 /* ` */, OEM_4 = 0xDB /* [ */, OEM_5 = 0xDC /* \ */, OEM_6 = 0xDD /* ] */,
                  OEM_7 = 0xDE /* ' */;
}  // namespace vkey

// --- audio ---
// The sound device plays interleaved 16-bit stereo at 22,050 frames per
// second. The game's mixer is an AudioSource: the device's own thread asks it
// for the next frames whenever it needs them, so render must lock whatever
// it shares with the game's threads and must not block for long.
constexpr int32_t AUDIO_RATE = 22050;
constexpr int32_t AUDIO_CHANNELS = 2;

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Fills out with frames x 2 samples (left, right).
    virtual void render(int16_t* out, int32_t frames) = 0;
};

// The system's own cursors, for Host::show_cursor.
constexpr int32_t CURSOR_SYSTEM_ARROW = 0;
constexpr int32_t CURSOR_SYSTEM_WAIT = -1;

struct DesktopInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 16;  // 16 whenever the desktop shows more than 256 colours
};

class Host {
public:
    virtual ~Host() = default;

    // --- clocks ---
    virtual uint32_t millis() = 0;                     // 32-bit millisecond clock, wraps
    virtual uint64_t perf_counter() = 0;               // high-resolution counter
    virtual uint64_t perf_frequency() = 0;             // its counts per second; 0 when there is none
    virtual void set_timer_resolution(bool fine) = 0;  // 1 ms timers on (true) or off

    // --- desktop and window ---
    virtual DesktopInfo desktop() = 0;
    // Creates the window with its caption, covering the desktop; false on failure.
    virtual bool create_window(const char* caption) = 0;
    // Places the window: full screen covers the desktop and scales the
    // drawing size to it; otherwise a framed window whose client area of
    // client_w x client_h stands at (x, y) on the desktop.
    virtual void place_window(bool full_screen, int32_t x, int32_t y, int32_t client_w, int32_t client_h) = 0;
    virtual Rect client_rect_on_desktop() = 0;
    virtual bool is_foreground() = 0;  // the window exists and is the active one
    virtual void focus_window() = 0;
    // Destroys the window (and the screen); a Msg::Destroy follows in the
    // message queue. Does nothing when there is no window.
    virtual void destroy_window() = 0;

    // --- the screen ---
    // Opens the screen of width x height drawing pixels; false on failure.
    virtual bool open_screen(int32_t width, int32_t height) = 0;
    virtual void close_screen() = 0;
    // The pixel layout in which the screen takes pixels (PIXEL_FORMAT_555 or _565).
    virtual uint32_t screen_pixel_format() = 0;
    // Shows a whole screen image, width pixels per row.
    virtual void show_screen(const uint16_t* pixels, int32_t width, int32_t height) = 0;
    // The display's refresh rate in frames per second; 0 when unknown.
    virtual int32_t refresh_rate() { return 0; }

    // --- messages ---
    virtual bool peek_message() = 0;                   // a message waits
    virtual bool get_message(WindowMessage& out) = 0;  // takes one (blocking); false for Quit
    virtual void wait_message() = 0;                   // blocks until a message waits
    // Blocks until a message waits or timeout_ms milliseconds have passed;
    // true when a message waits. A host that cannot wait only looks.
    virtual bool wait_message_for(uint32_t /*timeout_ms*/) { return peek_message(); }
    virtual void post_message(Msg kind) = 0;  // queues Close or Quit for the window

    // --- asynchronous input state ---
    virtual bool key_down(int32_t virtual_key) = 0;         // the key is held now
    virtual void global_mouse(int32_t& x, int32_t& y) = 0;  // pointer on the desktop

    // --- the pointer's image (a host without cursors keeps these defaults) ---
    // Makes a cursor of width x height pixels 0xAARRGGBB, rows top to bottom,
    // with its hot spot at (hot_x, hot_y). Returns a handle above 0, or 0 when
    // the host cannot make it. Handles live as long as the host.
    virtual int32_t create_cursor(const uint32_t* /*argb*/, int32_t /*width*/, int32_t /*height*/, int32_t /*hot_x*/,
                                  int32_t /*hot_y*/) {
        return 0;
    }
    // Shows a cursor made by create_cursor, or the system's own:
    // CURSOR_SYSTEM_ARROW or CURSOR_SYSTEM_WAIT. An unknown handle shows the arrow.
    virtual void show_cursor(int32_t /*handle*/) {}

    // --- audio (a host without sound keeps these defaults: the game is silent) ---
    // Opens the sound device at AUDIO_RATE, 16-bit, AUDIO_CHANNELS channels
    // and starts calling source->render from the device's thread. False when
    // no device opens (or one is open already).
    virtual bool open_audio(AudioSource* /*source*/) { return false; }
    // Stops the device; once it returns, render is not called any more.
    virtual void close_audio() {}
    // Decodes a whole WAV file image into interleaved 16-bit stereo at
    // AUDIO_RATE (out is replaced). False, with out empty, for a file the
    // host cannot read or convert.
    virtual bool decode_wav(const void* /*bytes*/, size_t /*size*/, std::vector<int16_t>& out) {
        out.clear();
        return false;
    }

    // --- video (a host without a video decoder keeps this default: no video opens) ---
    virtual VideoDecoderFactory* video_decoders() { return nullptr; }
};

// The host the game runs on; set once by the program (or a test) before use.
Host* host();
void set_host(Host* h);

}  // namespace vk
