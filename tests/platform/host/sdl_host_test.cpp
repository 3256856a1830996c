/*
 * Checks how the SDL host turns keys, text, mouse and window events into the game's messages, and
 * how it shows 16-bit pictures. The key map and the UTF-8 decoder are plain functions, run over
 * tables without a window. The host tests share a fixture that starts SDL's video with the
 * offscreen driver, unless the environment already names another. They push made-up SDL events,
 * let the host collect them through peek_message and get_message, and compare the resulting
 * messages. For pictures they call create_window, place_window and open_screen in that order, then
 * read pixels back from the renderer.
 */
#include "platform/host/key_map.h"
#include "platform/host/sdl_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vk {
namespace {

// --- the key map ---

struct KeyCase {
    // The keycode is what the layout prints on the key, the scancode where the key sits. The two
    // may disagree in a case, which shows which of them the map follows.
    SDL_Keycode key;
    SDL_Scancode scancode;
    // In these cases Num Lock changes the result for keypad digits and the point only: KP_7
    // without it is HOME, while KP_PLUS without it is still ADD.
    bool num_lock;
    // Zero means that the key has no virtual key.
    int32_t expected;
};

// Letters follow the keycode when it is a Latin letter, and the scancode otherwise. The digit row
// follows the scancode when the keycode is a sign: an ampersand on SDL_SCANCODE_1 still gives '1'.
// Left and right Shift or Alt, and both Enter keys, fall together into one virtual key.
TEST(KeyMap, SdlKeysGiveTheirVirtualKeys) {
    const KeyCase cases[] = {
        {SDLK_a, SDL_SCANCODE_A, true, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, true, 'Z'},
        {SDLK_q, SDL_SCANCODE_A, true, 'Q'},  // layouts move letters: the key decides
        {0x0444, SDL_SCANCODE_A, true, 'A'},  // a Cyrillic letter: its place decides
        {SDLK_1, SDL_SCANCODE_1, true, '1'},
        {SDLK_0, SDL_SCANCODE_0, true, '0'},
        {SDLK_AMPERSAND, SDL_SCANCODE_1, true, '1'},  // French digit row
        {SDLK_MINUS, SDL_SCANCODE_6, true, '6'},
        {SDLK_F1, SDL_SCANCODE_F1, true, vkey::F1},
        {SDLK_F10, SDL_SCANCODE_F10, true, 0x79},
        {SDLK_F12, SDL_SCANCODE_F12, true, 0x7B},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, true, vkey::LEFT},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, true, vkey::RIGHT},
        {SDLK_UP, SDL_SCANCODE_UP, true, vkey::UP},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, true, vkey::DOWN},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, true, vkey::RETURN},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, true, vkey::RETURN},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true, vkey::ESCAPE},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true, vkey::BACK},
        {SDLK_TAB, SDL_SCANCODE_TAB, true, vkey::TAB},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, true, vkey::SPACE},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, true, vkey::PRIOR},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, true, vkey::NEXT},
        {SDLK_HOME, SDL_SCANCODE_HOME, true, vkey::HOME},
        {SDLK_END, SDL_SCANCODE_END, true, vkey::END},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, true, vkey::INSERT},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, true, vkey::DELETE_},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true, vkey::SHIFT},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, true, vkey::SHIFT},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, true, vkey::CONTROL},
        {SDLK_LALT, SDL_SCANCODE_LALT, true, vkey::MENU},
        {SDLK_RALT, SDL_SCANCODE_RALT, true, vkey::MENU},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE, true, vkey::PAUSE},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, true, vkey::NUMPAD0},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, true, 0x69},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, false, vkey::HOME},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, true, vkey::DECIMAL},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, false, vkey::DELETE_},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, false, vkey::ADD},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, true, vkey::SUBTRACT},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, true, vkey::MULTIPLY},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, true, vkey::DIVIDE},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, true, vkey::OEM_1},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, true, vkey::OEM_PLUS},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, true, vkey::OEM_COMMA},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, true, vkey::OEM_PERIOD},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, true, vkey::OEM_2},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, true, vkey::OEM_3},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, true, vkey::OEM_4},
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, true, vkey::OEM_5},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, true, vkey::OEM_6},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, true, vkey::OEM_7},
        {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, true, 0},
        {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, true, 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(virtual_key_from_sdl(c.key, c.scancode, c.num_lock), c.expected) << "SDL key 0x" << std::hex << c.key;
    }
}

// key_down looks keys up the other way: every virtual key the game names
// must lead back to a key that gives it, and nothing else may lead anywhere.
TEST(KeyMap, EveryVirtualKeyLeadsBackToItsKey) {
    // The keys without a regular numbering are listed by hand; the loops below add the runs of
    // consecutive values. A virtual key added to the map has to be added here too, or the sweep
    // reports it as unexpected.
    std::vector<int32_t> named = {
        vkey::BACK,      vkey::TAB,       vkey::RETURN,     vkey::SHIFT,   vkey::CONTROL,  vkey::MENU,   vkey::PAUSE,
        vkey::CAPITAL,   vkey::ESCAPE,    vkey::SPACE,      vkey::PRIOR,   vkey::NEXT,     vkey::END,    vkey::HOME,
        vkey::LEFT,      vkey::UP,        vkey::RIGHT,      vkey::DOWN,    vkey::SNAPSHOT, vkey::INSERT, vkey::DELETE_,
        vkey::MULTIPLY,  vkey::ADD,       vkey::SUBTRACT,   vkey::DECIMAL, vkey::DIVIDE,   vkey::OEM_1,  vkey::OEM_PLUS,
        vkey::OEM_COMMA, vkey::OEM_MINUS, vkey::OEM_PERIOD, vkey::OEM_2,   vkey::OEM_3,    vkey::OEM_4,  vkey::OEM_5,
        vkey::OEM_6,     vkey::OEM_7};
    // Virtual keys of letters and digits equal their ASCII codes, so 'A' + 25 is 'Z' and '0' + 9
    // is '9'.
    for (int32_t i = 0; i < 26; ++i) named.push_back('A' + i);
    for (int32_t i = 0; i < 10; ++i) named.push_back('0' + i);
    for (int32_t i = 0; i < 10; ++i) named.push_back(vkey::NUMPAD0 + i);
    for (int32_t i = 0; i < 12; ++i) named.push_back(vkey::F1 + i);
    // The sweep covers the whole one-byte range, so a value outside the list that finds a key
    // fails just as a listed one that finds none.
    for (int32_t v = 0; v < 256; ++v) {
        const bool is_named = std::find(named.begin(), named.end(), v) != named.end();
        const SDL_Keycode key = sdl_key_of_virtual_key(v);
        const SDL_Scancode sc = us_scancode_of_virtual_key(v);
        EXPECT_EQ(key != SDLK_UNKNOWN, is_named) << "virtual key " << v;
        EXPECT_EQ(sc != SDL_SCANCODE_UNKNOWN, is_named) << "virtual key " << v;
        if (is_named) {
            // Num Lock is on here because the keypad digits need it: with it off, KP_7 would come
            // back as HOME instead of NUMPAD0 + 7. The trip starts from the virtual key, since
            // several SDL keys can share one and the reverse trip would not be unique.
            EXPECT_EQ(virtual_key_from_sdl(key, sc, true), v) << "virtual key " << v;
        }
    }
}

// --- UTF-8 ---

struct Utf8Case {
    // The length is taken with strlen, so a case cannot hold a zero byte.
    const char* text;
    std::vector<uint32_t> expected;
};

// An invalid sequence yields nothing, not a replacement character, and decoding resumes at the
// byte that broke it. In C3 C3 A9 the first C3 is dropped and the second one still begins U+00E9.
// A valid example: E2 82 AC gives 2 << 12 | 2 << 6 | 0x2C, which is 0x20AC.
TEST(Utf8, DecodesCodePointsAndSkipsInvalidBytes) {
    // Two literals are split in the middle because a hex escape swallows every hex digit after it:
    // without the split, the 'b' after \x80 and the 'A' after \xFF would become part of the
    // escape.
    const Utf8Case cases[] = {
        {"abc", {0x61, 0x62, 0x63}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"a\xC5\x82\xC3\xB3z", {0x61, 0x142, 0xF3, 0x7A}},
        {"a\x80"
         "b",
         {0x61, 0x62}},            // stray continuation byte
        {"\xC0\xAF", {}},          // overlong '/'
        {"\xE0\x80\xAF", {}},      // overlong, three bytes
        {"\xED\xA0\x80", {}},      // a surrogate
        {"\xF4\x90\x80\x80", {}},  // above U+10FFFF
        {"\xF5\x80\x80\x80", {}},  // a lead byte never valid
        {"\xFF"
         "A",
         {0x41}},
        {"\xE2\x82", {}},          // cut short at the end
        {"\xE2\x82x", {0x78}},     // cut short before a character
        {"\xC3\xC3\xA9", {0xE9}},  // a lead without its byte, then a whole one
    };
    for (const Utf8Case& c : cases) {
        // Sixteen places are more than any case needs, so the capacity never hides a code point
        // that should not be there.
        uint32_t out[16] = {};
        const size_t n = decode_utf8(c.text, std::strlen(c.text), out, 16);
        EXPECT_EQ(std::vector<uint32_t>(out, out + n), c.expected) << "text " << c.text;
    }
}

// The result counts the code points written, not those in the text: four letters into two places
// give 2, and the last one kept is 'b'. Writing on would run past the end of the array.
TEST(Utf8, StopsAtTheCapacity) {
    uint32_t out[2] = {};
    EXPECT_EQ(decode_utf8("abcd", 4, out, 2), 2u);
    EXPECT_EQ(out[1], 0x62u);
}

// --- the host over the offscreen driver ---

class SdlHostTest : public ::testing::Test {
protected:
    // SDL reads the driver's name during SDL_Init, so the variable has to be set first. The last
    // argument 0 keeps a value that is already set, which allows a run on another driver.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    // Each test keeps its SdlHost in a local variable, so the host is destroyed before SDL shuts
    // down here.
    void TearDown() override { SDL_Quit(); }

    // Every message that waits now.
    static std::vector<WindowMessage> drain(SdlHost& host) {
        std::vector<WindowMessage> out;
        WindowMessage m;
        // get_message is called only once peek_message has reported a message. Its result is
        // ignored because it is false for Msg::Quit, which belongs in the list like the others.
        while (host.peek_message()) {
            host.get_message(m);
            out.push_back(m);
        }
        return out;
    }
    // Keeps the order of the messages, and lets a test count one kind without depending on what
    // else the window reports.
    static std::vector<WindowMessage> only(const std::vector<WindowMessage>& all, Msg kind) {
        std::vector<WindowMessage> out;
        for (const WindowMessage& m : all) {
            if (m.kind == kind) out.push_back(m);
        }
        return out;
    }
    // The event is taken by value, so a caller can change a few fields of its own copy and push it
    // again. A failed assertion here leaves only this helper; the test is marked as failed but
    // goes on.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // The modifiers travel inside the event, and SDL's own modifier state is left untouched. A
    // host that asked SDL for the current state would miss the Alt and Ctrl of these tests.
    static SDL_Event key_event(Uint32 type, SDL_Keycode key, SDL_Scancode sc, Uint16 mod, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        return e;
    }
    // Whether the renderer shows about the colour 0xRRGGBB at a drawing pixel
    // (widening 5 or 6 bits to 8 need not give the same low bits everywhere).
    static bool shows(SdlHost& host, int x, int y, uint32_t rgb) {
        uint32_t pixel = 0;
        SDL_Rect r{x, y, 1, 1};
        if (SDL_RenderReadPixels(host.renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) {
            ADD_FAILURE() << SDL_GetError();
            return false;
        }
        // Compares blue, green and red in turn and ignores alpha. The tolerance of 8 covers the
        // ways of widening: five bits of value 16 may become 128 or 132, and both pass for 0x84.
        // The values are signed so that a difference below zero does not wrap round.
        for (int shift = 0; shift < 24; shift += 8) {
            const int got = static_cast<int>((pixel >> shift) & 0xFFu);
            const int want = static_cast<int>((rgb >> shift) & 0xFFu);
            if (got - want > 8 || want - got > 8) {
                ADD_FAILURE() << "at (" << x << ", " << y << ") shown 0x" << std::hex << (pixel & 0xFFFFFFu)
                              << ", expected about 0x" << rgb;
                return false;
            }
        }
        return true;
    }
};

TEST_F(SdlHostTest, HeadlessWindowIsCreatedActivatedAndDestroyed) {
    SdlHost host;
    EXPECT_FALSE(host.is_foreground());
    ASSERT_TRUE(host.create_window("Valdremark"));
    EXPECT_STREQ(SDL_GetWindowTitle(host.window()), "Valdremark");
    // The host counts as foreground as soon as the window is created, before its messages have
    // been read.
    EXPECT_TRUE(host.is_foreground());

    const std::vector<WindowMessage> msgs = drain(host);
    // More messages may follow the first three, but the game must see the creation first, then the
    // activation (key 1), then the focus. A second activation anywhere in the list is an error.
    ASSERT_GE(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].kind, Msg::Create);
    EXPECT_EQ(msgs[1].kind, Msg::ActivateApp);
    EXPECT_EQ(msgs[1].key, 1);
    EXPECT_EQ(msgs[2].kind, Msg::SetFocus);
    EXPECT_EQ(only(msgs, Msg::ActivateApp).size(), 1u);

    host.destroy_window();
    EXPECT_FALSE(host.is_foreground());
    WindowMessage m;
    // The queue was drained before, so the first message now has to be the Destroy that
    // destroy_window left behind.
    ASSERT_TRUE(host.peek_message());
    EXPECT_TRUE(host.get_message(m));
    EXPECT_EQ(m.kind, Msg::Destroy);
    host.destroy_window();  // a second time does nothing
    EXPECT_FALSE(host.peek_message());
}

TEST_F(SdlHostTest, ScreenShowsPicturesInBothPixelFormats) {
    struct FormatCase {
        const char* env;
        uint32_t format;
        uint16_t red, green, blue, grey;  // grey tells the two layouts apart
    };
    const FormatCase formats[] = {
        {"565", PIXEL_FORMAT_565, 0xF800, 0x07E0, 0x001F, 0x8410},
        {"555", PIXEL_FORMAT_555, 0x7C00, 0x03E0, 0x001F, 0x4210},
        {"", PIXEL_FORMAT_565, 0xF800, 0x07E0, 0x001F, 0x8410},
    };
    // The value is copied because the pointer from getenv may go stale once setenv changes the
    // variable. Afterwards the pointer only tells whether the variable was set at all.
    const char* saved = std::getenv("VALDREMARK_PIXEL_FORMAT");
    const std::string saved_value = saved != nullptr ? saved : "";
    for (const FormatCase& f : formats) {
        SCOPED_TRACE(f.env);
        setenv("VALDREMARK_PIXEL_FORMAT", f.env, 1);
        // The host is made after the variable is set, and it already knows its format before it
        // has a window.
        SdlHost host;
        EXPECT_EQ(host.screen_pixel_format(), f.format);
        ASSERT_TRUE(host.create_window("Valdremark"));
        EXPECT_FALSE(host.open_screen(0, 600));

        // A window whose client area stands where it is asked.
        host.place_window(false, 100, 50, 800, 600);
        // The rectangle holds edges, not a size: 100 + 800 gives the right edge 900, and 50 + 600
        // the bottom edge 650.
        EXPECT_EQ(host.client_rect_on_desktop(), (Rect{100, 50, 900, 650}));
        ASSERT_TRUE(host.open_screen(800, 600));
        int tw = 0, th = 0;
        ASSERT_NE(host.renderer(), nullptr);

        // Four bands from left to right: red, green, blue, grey.
        std::vector<uint16_t> picture(800 * 600);
        const uint16_t bands[4] = {f.red, f.green, f.blue, f.grey};
        for (int y = 0; y < 600; ++y) {
            // Each band is 200 pixels wide: x = 199 still takes band 0, x = 200 band 1 and x = 799
            // band 3.
            for (int x = 0; x < 800; ++x) picture[y * 800 + x] = bands[x / 200];
        }
        host.show_screen(picture.data(), 800, 600);
        EXPECT_TRUE(shows(host, 10, 10, 0xFF0000));
        EXPECT_TRUE(shows(host, 300, 300, 0x00FF00));
        EXPECT_TRUE(shows(host, 500, 590, 0x0000FF));
        // Grey exposes a mixed-up layout. 0x8410 is 16, 32, 16 in 5-6-5 bits, a mid grey; read as
        // 5-5-5 it would be 1, 0, 16, a dark blue.
        EXPECT_TRUE(shows(host, 799, 599, 0x848484));

        // A picture that differs in two rows: those rows change, the rest stays.
        std::vector<uint16_t> changed = picture;
        // The fill covers rows 300 and 301, as the end is exclusive. The checks on rows 299 and
        // 302 catch an update that is one row too large.
        std::fill(changed.begin() + 300 * 800, changed.begin() + 302 * 800, f.blue);
        host.show_screen(changed.data(), 800, 600);
        EXPECT_TRUE(shows(host, 10, 300, 0x0000FF));
        EXPECT_TRUE(shows(host, 790, 301, 0x0000FF));
        EXPECT_TRUE(shows(host, 10, 299, 0xFF0000));
        EXPECT_TRUE(shows(host, 10, 302, 0xFF0000));
        // Going back to the first picture shows that the host compares with the picture shown
        // last. A comparison with the first one would find no difference and leave the blue rows
        // standing.
        host.show_screen(picture.data(), 800, 600);
        EXPECT_TRUE(shows(host, 10, 300, 0xFF0000));

        // An image of the wrong size is not read: the screen keeps its picture.
        std::vector<uint16_t> small(10 * 10, f.blue);
        // The buffer holds 100 pixels, so reading it as 800 by 600 would run far past its end. Its
        // blue would show at (5, 5) if it had been copied into the corner.
        host.show_screen(small.data(), 10, 10);
        EXPECT_TRUE(shows(host, 5, 5, 0xFF0000));

        // Full screen covers the desktop and scales the drawing to it.
        host.close_screen();
        // Closing the screen takes the renderer away, so open_screen has to be called again before
        // anything can be shown.
        EXPECT_EQ(host.renderer(), nullptr);
        host.place_window(true, 0, 0, 800, 600);
        const DesktopInfo desk = host.desktop();
        EXPECT_EQ(host.client_rect_on_desktop(), (Rect{0, 0, desk.width, desk.height}));
        ASSERT_TRUE(host.open_screen(800, 600));
        // The window now has the desktop's size, but the drawing keeps its 800 by 600 coordinates
        // through the renderer's logical size.
        SDL_RenderGetLogicalSize(host.renderer(), &tw, &th);
        EXPECT_EQ(tw, 800);
        EXPECT_EQ(th, 600);
        // This is the same picture as the last one shown, yet it has to be drawn: the new renderer
        // holds nothing of it, so the memory of the old screen must not count.
        host.show_screen(picture.data(), 800, 600);
        EXPECT_TRUE(shows(host, 10, 10, 0xFF0000));
        EXPECT_TRUE(shows(host, 300, 300, 0x00FF00));
        EXPECT_TRUE(shows(host, 799, 599, 0x848484));
        host.destroy_window();
    }
    if (saved != nullptr) {
        setenv("VALDREMARK_PIXEL_FORMAT", saved_value.c_str(), 1);
    } else {
        unsetenv("VALDREMARK_PIXEL_FORMAT");
    }
}

TEST_F(SdlHostTest, UnchangedPictureIsPresentedAgainOnlyAfterAnExposure) {
    const char* saved = std::getenv("VALDREMARK_PIXEL_FORMAT");
    const std::string saved_value = saved != nullptr ? saved : "";
    // The format is fixed because the test writes raw pixel values: 0xF800 is red and 0x001F is
    // blue only in 5-6-5 bits.
    setenv("VALDREMARK_PIXEL_FORMAT", "565", 1);
    {
        SdlHost host;
        ASSERT_TRUE(host.create_window("Valdremark"));
        host.place_window(false, 0, 0, 800, 600);
        ASSERT_TRUE(host.open_screen(800, 600));
        // Clears away what creating and placing the window left in the queue, so that the single
        // Paint counted below comes from the pushed exposure.
        drain(host);
        const std::vector<uint16_t> red(800 * 600, 0xF800);
        host.show_screen(red.data(), 800, 600);
        EXPECT_TRUE(shows(host, 10, 10, 0xFF0000));

        // The window's pixels are overdrawn behind the host's back: showing
        // the same picture again draws nothing, so the blue stays.
        SDL_SetRenderDrawColor(host.renderer(), 0, 0, 255, 255);
        SDL_RenderClear(host.renderer());
        host.show_screen(red.data(), 800, 600);
        EXPECT_TRUE(shows(host, 10, 10, 0x0000FF));

        // The window was exposed: the same picture is drawn again.
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        exposed.window.windowID = SDL_GetWindowID(host.window());
        push(exposed);
        // The host learns of the exposure while it collects messages, so the queue is drained
        // before the picture is shown again.
        EXPECT_EQ(only(drain(host), Msg::Paint).size(), 1u);
        host.show_screen(red.data(), 800, 600);
        EXPECT_TRUE(shows(host, 10, 10, 0xFF0000));

        // A changed picture is drawn whatever the window went through.
        SDL_RenderClear(host.renderer());
        std::vector<uint16_t> changed = red;
        changed[300 * 800 + 400] = 0x001F;
        host.show_screen(changed.data(), 800, 600);
        // Only one pixel in row 300 differs, yet row 10 must be right as well: a host may upload
        // the changed rows alone, but it has to draw the whole picture into the frame.
        EXPECT_TRUE(shows(host, 10, 10, 0xFF0000));
        EXPECT_TRUE(shows(host, 400, 300, 0x0000FF));
        host.destroy_window();
    }
    if (saved != nullptr) {
        setenv("VALDREMARK_PIXEL_FORMAT", saved_value.c_str(), 1);
    } else {
        unsetenv("VALDREMARK_PIXEL_FORMAT");
    }
}

TEST_F(SdlHostTest, TimedWaitReturnsWhenAMessageWaitsOrItsTimeIsOver) {
    SdlHost host;
    ASSERT_TRUE(host.create_window("Valdremark"));
    drain(host);
    // A time of zero only asks whether something waits.
    EXPECT_FALSE(host.wait_message_for(0));
    EXPECT_FALSE(host.wait_message_for(20));  // nothing comes: the time ends the wait
    // A message waits already, or an event that makes one: the wait ends at
    // once (a minute's wait would outlast the test's time limit).
    host.post_message(Msg::Close);
    EXPECT_TRUE(host.wait_message_for(60000));
    // The wait leaves the message in the queue. It is taken out here, so that the next wait can
    // only succeed through the SDL event.
    drain(host);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_TRUE(host.wait_message_for(60000));
    EXPECT_EQ(only(drain(host), Msg::Close).size(), 1u);
    // Zero is allowed, as SDL gives it for a display mode whose rate is not specified.
    EXPECT_GE(host.refresh_rate(), 0);
    host.destroy_window();
}

// Posted messages need no window. get_message returns false for Quit but still fills in the
// message, and the Quit is removed from the queue like any other.
TEST_F(SdlHostTest, PostedCloseAndQuitComeBackInOrder) {
    SdlHost host;
    host.post_message(Msg::Close);
    host.post_message(Msg::Quit);
    WindowMessage m;
    ASSERT_TRUE(host.peek_message());
    EXPECT_TRUE(host.get_message(m));
    EXPECT_EQ(m.kind, Msg::Close);
    EXPECT_FALSE(host.get_message(m));  // the quit message ends the loop
    EXPECT_EQ(m.kind, Msg::Quit);
    EXPECT_FALSE(host.peek_message());
}

// SDL follows the closing of its last window with a quit event of its own, so one click of the
// user can arrive as two events. The game must be asked to close only once.
TEST_F(SdlHostTest, SystemQuitAndWindowCloseGiveOneClose) {
    SdlHost host;
    ASSERT_TRUE(host.create_window("Valdremark"));
    drain(host);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(host.window());
    push(close);
    host.wait_message();
    const std::vector<WindowMessage> msgs = drain(host);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].kind, Msg::Close);
}

TEST_F(SdlHostTest, TextInputBecomesOneCharPerCodePoint) {
    SdlHost host;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Seven bytes: 'A', a two-byte character, a stray continuation byte and a three-byte
    // character. The stray byte gives no message, hence three and not four.
    std::strcpy(text.text.text, "A\xC3\xA9\x80\xE2\x82\xAC");
    push(text);
    const std::vector<WindowMessage> chars = only(drain(host), Msg::Char);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].key, 0x41);
    EXPECT_EQ(chars[1].key, 0xE9);
    EXPECT_EQ(chars[2].key, 0x20AC);
}

// Alt turns a key into a system key, and so does F10 by itself. Alt together with Ctrl does not,
// since AltGr arrives that way on some systems and types characters. The volume key has no virtual
// key and gives no message, so nine events leave eight messages.
TEST_F(SdlHostTest, KeysBecomeKeyOrSystemKeyMessages) {
    SdlHost host;
    push(key_event(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_NONE));
    push(key_event(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 1));
    push(key_event(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_LALT));
    push(key_event(SDL_KEYUP, SDLK_q, SDL_SCANCODE_Q, KMOD_LALT));
    push(key_event(SDL_KEYDOWN, SDLK_5, SDL_SCANCODE_5, KMOD_LALT | KMOD_LCTRL));
    push(key_event(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE));
    push(key_event(SDL_KEYDOWN, SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NUM));
    push(key_event(SDL_KEYDOWN, SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, KMOD_NONE));
    push(key_event(SDL_KEYUP, SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE));
    const std::vector<WindowMessage> msgs = drain(host);
    struct Expect {
        Msg kind;
        int32_t key;
        int32_t repeat;
    };
    const Expect expected[] = {
        {Msg::KeyDown, 'Q', 0}, {Msg::KeyDown, vkey::LEFT, 1}, {Msg::SysKeyDown, 'Q', 0}, {Msg::SysKeyUp, 'Q', 0},
        {Msg::KeyDown, '5', 0}, {Msg::SysKeyDown, 0x79, 0},    {Msg::KeyDown, 0x63, 0},   {Msg::KeyUp, vkey::LEFT, 0},
    };
    // Stops the test on a different count, because the loop uses the same index for both lists.
    ASSERT_EQ(msgs.size(), std::size(expected));
    for (size_t i = 0; i < msgs.size(); ++i) {
        EXPECT_EQ(msgs[i].kind, expected[i].kind) << i;
        EXPECT_EQ(msgs[i].key, expected[i].key) << i;
        EXPECT_EQ(msgs[i].repeat, expected[i].repeat) << i;
    }
}

TEST_F(SdlHostTest, MouseMessagesComeInDrawingPixels) {
    SdlHost host;
    ASSERT_TRUE(host.create_window("Valdremark"));
    // Full screen gives the window the desktop's size, so positions have to be scaled to the
    // drawing. On a desktop of 1024 by 768, for example, the centre (512, 384) becomes (400, 300).
    host.place_window(true, 0, 0, 800, 600);
    ASSERT_TRUE(host.open_screen(800, 600));
    const DesktopInfo desk = host.desktop();
    drain(host);
    const Uint32 id = SDL_GetWindowID(host.window());

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = desk.width / 2;
    e.motion.y = desk.height / 2;
    push(e);
    // The event is a union, so it is cleared before another kind is filled in; leftovers of the
    // motion would otherwise show up in the button's fields.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    // A click count of 2 makes this press a double click, which replaces the plain button-down
    // message.
    e.button.clicks = 2;
    e.button.x = desk.width / 2;
    e.button.y = desk.height / 2;
    push(e);
    // Only the type and state change; the button and its position stay from the press.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    push(e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id;
    e.wheel.y = 2;
    push(e);
    // A flipped wheel reports the opposite sign, so the host turns it back: 1 becomes -120, while
    // the 2 before it became 2 * 120 = 240.
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    push(e);

    const std::vector<WindowMessage> msgs = drain(host);
    ASSERT_EQ(msgs.size(), 6u);
    EXPECT_EQ(msgs[0].kind, Msg::MouseMove);
    EXPECT_EQ(msgs[1].kind, Msg::LButtonDblClk);
    // The button flags describe the state after the event: a press includes its own button, a
    // release no longer does. The right press that follows must therefore carry the right button
    // alone.
    EXPECT_EQ(msgs[1].buttons & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(msgs[2].kind, Msg::LButtonUp);
    EXPECT_EQ(msgs[2].buttons & MK_LBUTTON, 0u);
    EXPECT_EQ(msgs[3].kind, Msg::RButtonDown);
    EXPECT_EQ(msgs[3].buttons & (MK_LBUTTON | MK_RBUTTON), MK_RBUTTON);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(msgs[i].x, 400) << i;  // the desktop's centre is the drawing's centre
        EXPECT_EQ(msgs[i].y, 300) << i;
    }
    EXPECT_EQ(msgs[4].kind, Msg::MouseWheel);
    EXPECT_EQ(msgs[4].wheel, 240);
    EXPECT_EQ(msgs[5].wheel, -120);
}

}  // namespace
}  // namespace vk
