// The message window of a networked game as a player meets it: drawn with
// the kit's font, frame pieces and texts, and pressed through its own input
// pass at the places it draws its buttons, each frame drawn before the next
// press. Its title; its typing line at (20, 191) to (width - 330, 216) with
// the text being typed, or in the frame a taunt was chosen that taunt's
// words; the players' names cut to 170 pixels; an empty slot's button that
// is neither shown nor pressed; and who, on the other machines, gets what
// is sent. The message line's "fallen" mark follows the lord's own person.
#include "ui/frontend/chat_window.h"

#include "../../platform/sprites/sprite_fixture.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/chat.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "support/kit_folder.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vk {
namespace {

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int32_t collection_named(const char* name) {
    for (int32_t i = 0; i < GM1_LIST_ENTRIES; ++i)
        if (std::strncmp(GM1_LIST[i], name, GM1_NAME_SIZE) == 0) return i + 1;
    return 0;
}

const test::KitFolder& kit() {
    static const test::KitFolder folder("chat-window-kit", {"sprite collections", "interface pieces", "text table"});
    return folder;
}

// What a machine sent: the packets of one type with their payloads.
struct Sent {
    int32_t type;
    std::vector<uint8_t> payload;
};
std::vector<Sent> g_sent;
void record_sent(void*, int32_t type, int32_t, const uint8_t* payload, int32_t length, int32_t) {
    g_sent.push_back({type, std::vector<uint8_t>(payload, payload + length)});
}

using Box = std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>;  // (x0, y0), (x1, y1) inclusive

class ChatWindow : public ::testing::Test {
protected:
    static constexpr uint16_t BG = 0x39E7;  // a mid grey under the window
    test::SpriteFixture fx{PIXEL_FORMAT_565};
    const std::unique_ptr<TextSystem> held_text_ = std::make_unique<TextSystem>(g_text_system);
    const std::unique_ptr<NetSession> held_session_ = std::make_unique<NetSession>(g_net_session);
    SpriteStore* const held_painter_store_ = g_shape_painter.sprites;
    const int32_t held_to_view_ = g_shape_painter.draw_to_view;
    const ScreenState held_screen_ = g_screen_state;
    const GameFacts held_facts_ = g_game_facts;
    const EditFieldSet held_fields_ = g_edit_fields;
    int32_t held_recipients_[9] = {};

    void SetUp() override {
        if (const char* k = std::getenv("VK_DATAKIT"); k == nullptr || k[0] == '\0')
            GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        ASSERT_FALSE(kit().path.empty()) << "the kit wrote nothing";
        SpriteStore& s = g_sprite_store;
        s.init_sprite_store(size_t{1} << 22, PICTURE_AREA_BYTES);
        s.reset_screen_clip();
        s.reset_view_clip();
        for (const char* name : {"font_valdremark_aa", "interface_icons3", "interface_icons2"}) {
            const std::vector<uint8_t> bytes = file_bytes(kit().path + "/gm/" + name + ".gm1");
            ASSERT_FALSE(bytes.empty()) << name;
            ASSERT_TRUE(s.load_gm1_bytes(collection_named(name), bytes.data(), bytes.size(), name)) << name;
        }
        const std::vector<uint8_t> texts = file_bytes(kit().path + "/vk.tex");
        g_text_system.sprites = &s;
        ASSERT_EQ(g_text_system.load_text_table_bytes(texts.data(), texts.size()), 1);
        g_text_system.set_up_fonts();
        g_text_system.text_target = 0;
        g_shape_painter.sprites = &s;
        g_shape_painter.draw_to_view = 0;
        s.draw_target = 0;
        register_chat_window();
        // The game setup's screen: the window is drawn on the back surface.
        g_screen_state = ScreenState{};
        g_screen_state.screen = SCREEN_LOBBY;
        g_cursor_set = CursorSet{};
        std::copy(std::begin(g_chat.chat_recipients), std::end(g_chat.chat_recipients), held_recipients_);
        // Three players; this machine is the second.
        NetSession& n = g_net_session;
        n = NetSession{};
        n.networked = 1;
        n.local_slot = 2;
        n.local_dpid = 12;
        n.host_dpid = 11;
        for (int32_t k = 1; k <= 3; ++k) {
            n.slot_dpid[k] = 10 + k;
            std::snprintf(n.player_name[k], NET_NAME_BYTES, "%s", k == 1 ? "Osric" : k == 2 ? "Aldith" : "Wulfric");
        }
        n.refresh_display_names();
        // A networked game, each lord his own team: no team marks on the
        // buttons.
        g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
        g_lords_state.reset_teams();
        n.packet_sink = record_sent;
        g_sent.clear();
        clear_messages();
        // The game setup chooses everybody.
        for (int32_t k = 1; k <= 8; ++k) g_chat.chat_recipients[k] = 1;
        EditFieldSet& f = g_edit_fields;
        f.field_locked = 0;
        f.begin_text_field_edit(FIELD_CHAT);
        f.set_text_field(FIELD_CHAT, "hold the gate");
        open_popup(g_popup_main, POPUP_CHAT, 0);
        ASSERT_EQ(g_popup_main.open_id, POPUP_CHAT);
        draw();
    }
    void TearDown() override {
        open_popup(g_popup_main, POPUP_NONE, 0);
        g_game_facts = held_facts_;
        g_lords_state.reset_teams();
        clear_messages();
        g_sent.clear();
        std::copy(std::begin(held_recipients_), std::end(held_recipients_), g_chat.chat_recipients);
        g_edit_fields = held_fields_;
        g_screen_state = held_screen_;
        g_cursor_set = CursorSet{};
        g_text_system = *held_text_;
        g_shape_painter.sprites = held_painter_store_;
        g_shape_painter.draw_to_view = held_to_view_;
        g_net_session = *held_session_;
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
    }

    // The window's corner on the screen.
    static int32_t wx() { return g_popup_main.shown.x; }
    static int32_t wy() { return g_popup_main.shown.y; }
    // A frame's drawing: the screen under the window, then the window.
    void draw() {
        fx.clear(BG);
        draw_popup(g_popup_main);
    }
    // A frame's input: the pointer at (x, y) of the window, with a press of
    // the left (1) or the right (2) button, or none (0).
    static void input(int32_t x, int32_t y, int32_t button) {
        CursorSet& c = g_cursor_set;
        c = CursorSet{};
        c.mouse_x = wx() + x;
        c.mouse_y = wy() + y;
        if (button == 1) c.left_pressed = c.left_held = 1;
        if (button == 2) c.right_pressed = c.right_held = 1;
        popup_input(g_popup_main);
        c = CursorSet{};
    }
    // A press on what the last frame drew, and the frame drawn after it.
    void press(int32_t x, int32_t y, int32_t button = 1) {
        input(x, y, button);
        draw();
    }

    // The places of the box (relative to the window) whose pixel is `value`.
    static std::vector<std::pair<int32_t, int32_t>> pixels_of(uint16_t value, const Box& b) {
        std::vector<std::pair<int32_t, int32_t>> at;
        for (int32_t y = b.first.second; y <= b.second.second; ++y)
            for (int32_t x = b.first.first; x <= b.second.first; ++x)
                if (test::SpriteFixture::back(wx() + x, wy() + y) == value) at.push_back({x, y});
        return at;
    }
    // The same text drawn alone at (x, y) of the window on the bare screen:
    // the places of its solid pixels (of `value`) within the box.
    std::vector<std::pair<int32_t, int32_t>> text_alone(const char* text, int32_t x, int32_t y, int32_t colour,
                                                        int32_t font, uint16_t value, const Box& b) {
        std::vector<uint16_t> held(g_display.back_pixels, g_display.back_pixels + g_display.width * g_display.height);
        fx.clear(BG);
        draw_text(text, wx() + x, wy() + y, 0, colour, font, 0, 0);
        const auto at = pixels_of(value, b);
        std::copy(held.begin(), held.end(), g_display.back_pixels);
        return at;
    }
    static uint16_t pixel(int32_t x, int32_t y) { return test::SpriteFixture::back(wx() + x, wy() + y); }
    static uint16_t solid(int32_t colour) {
        return g_display.pixel_from_rgb(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255);
    }
};

constexpr int32_t WHITE = 0x00FFFFFF;
// The typing line's box as the window is placed (768 wide once framed).
const Box LINE = {{20, 191}, {768 - 330, 216}};
// The places of a column from y0 to y1.
std::vector<std::pair<int32_t, int32_t>> column(int32_t x, int32_t y0, int32_t y1) {
    std::vector<std::pair<int32_t, int32_t>> at;
    for (int32_t y = y0; y <= y1; ++y) at.push_back({x, y});
    return at;
}
// The typed text's places but those the caret covers at its end.
std::vector<std::pair<int32_t, int32_t>> without_caret(std::vector<std::pair<int32_t, int32_t>> at) {
    const int32_t caret = 26 + text_width("hold the gate", 19);
    std::erase_if(at, [caret](const std::pair<int32_t, int32_t>& p) {
        return p.first == caret && p.second >= 194 && p.second <= 213;
    });
    return at;
}

// The title, text 30 of the message texts ("Send a message" in the kit),
// at (20, 25) in the largest font; nothing else of that colour above the
// players' buttons.
TEST_F(ChatWindow, TheTitleStandsAtItsPlace) {
    const char* title = get_text(76, 30);
    ASSERT_STREQ(title, "Send a message");
    const Box top = {{0, 0}, {767, 60}};
    const uint16_t value = solid(FRONTEND_TEXT_NORMAL);
    const auto drawn = pixels_of(value, top);
    EXPECT_GT(drawn.size(), 200u);
    EXPECT_EQ(drawn, text_alone(title, 20, 25, FRONTEND_TEXT_NORMAL, 15, value, top));
}

// The typing line: the darkened bevelled box from (20, 191) to (438, 216)
// with the text being typed 6 pixels in, in the chat field's font (19),
// the caret at its end; after a press on a taunt, in that frame, the
// taunt's words (text 93) in the text's place, and from the next frame on
// the typed text again.
TEST_F(ChatWindow, TheTypingLineShowsTheTextAndOnceAChosenTaunt) {
    const uint16_t above = pixel(300, 188);
    const uint16_t halved = static_cast<uint16_t>((above >> 1) & 0x7BEF);
    EXPECT_EQ(pixel(300, 191), halved) << "the line's top";
    EXPECT_EQ(pixel(438, 203), halved) << "its right end";
    EXPECT_EQ(pixel(439, 203), above) << "just right of it";
    EXPECT_EQ(pixel(300, 190), above) << "just above it";
    EXPECT_EQ(pixel(300, 150), above) << "nothing of it higher up";
    // Its bottom row lies on the frame's bottom band (from 216), whose
    // middle piece repeats every 24 pixels: 300 and 444 show the same
    // column of it, the one under the line darkened.
    EXPECT_EQ(pixel(300, 216), static_cast<uint16_t>((pixel(444, 216) >> 1) & 0x7BEF)) << "the line's bottom row";
    EXPECT_EQ(pixel(300, 217), pixel(444, 217)) << "just below it";
    const auto typed = text_alone("hold the gate", 26, 199, WHITE, 19, 0xFFFF, LINE);
    ASSERT_GT(typed.size(), 20u);
    EXPECT_EQ(pixels_of(0xFFFF, LINE), without_caret(typed));
    // The caret: a line of its green at the text's end, 3 pixels in from
    // the line's top and bottom.
    const int32_t caret = 26 + text_width("hold the gate", 19);
    const uint16_t green = g_display.pixel_from_rgb(0x29, 0x75, 0x20);
    EXPECT_EQ(pixels_of(green, LINE), column(caret, 194, 213));

    // Taunt 7: the seventh of the row of twenty from (26, 152), 35 apart.
    press(26 + 6 * 35 + 16, 152 + 12);
    const char* words = get_text(93, 7);
    ASSERT_TRUE(words != nullptr && words[0] != 0);
    const auto taunt = text_alone(words, 26, 199, WHITE, 19, 0xFFFF, LINE);
    ASSERT_GT(taunt.size(), 20u);
    EXPECT_EQ(pixels_of(0xFFFF, LINE), taunt);
    EXPECT_EQ(g_popup_main.open_id, POPUP_CHAT) << "the window stays";
    // The next frame, and every frame after it.
    for (int32_t k = 0; k < 3; ++k) {
        press(300, 100, 0);
        EXPECT_EQ(pixels_of(0xFFFF, LINE), without_caret(typed)) << k;
    }
}

// A name is cut where the next letter would pass 170 pixels of font 18;
// one that fits is shown whole. The names are lengthened at their front
// by narrow letters until the cut falls on a letter (not a blank) that
// ends at exactly 170 pixels (shown) or at exactly 171 (not shown).
TEST_F(ChatWindow, NamesAreCutAtOneHundredAndSeventyPixels) {
    const std::string base = "Wulfric Longshanks of the Northern Marches";
    // The name (of base with narrow letters before it) some start of which
    // is `wide` pixels, and the length of that start.
    auto name_with_a_start_of = [&](int32_t wide, int32_t& length) {
        for (int32_t pad = 0; pad < 40; ++pad) {
            const std::string name = std::string(static_cast<size_t>(pad), 'l') + base;
            for (int32_t n = 1; n <= static_cast<int32_t>(name.size()); ++n)
                if (name[static_cast<size_t>(n - 1)] != ' ' &&
                    g_text_system.text_width_n(name.c_str(), n, 18) == wide) {
                    length = n;
                    return name;
                }
        }
        length = -1;
        return std::string();
    };
    const Box button = {{386, 62}, {386 + 175, 62 + 23}};  // slot 3: (26 + 2 x 180, 62), 176 x 24
    const int32_t colour = FRONTEND_TEXT_HIGHLIGHT;        // chosen: the setup chose everybody
    struct Case {
        int32_t wide;  // a start of the name this wide
        int32_t less;  // letters fewer than that start shown
    };
    for (const Case& c : {Case{170, 0}, Case{171, 1}}) {
        SCOPED_TRACE(c.wide);
        int32_t length = 0;
        const std::string name = name_with_a_start_of(c.wide, length);
        ASSERT_GT(length, 0) << "no name with a start of that width in the kit's font";
        ASSERT_LT(length, static_cast<int32_t>(name.size()));
        ASSERT_NE(length - c.less, 30) << "the cut by width must differ from a cut by letters";
        std::snprintf(g_net_session.player_name[3], NET_NAME_BYTES, "%s", name.c_str());
        g_net_session.refresh_display_names();
        draw();
        const std::string shown = name.substr(0, static_cast<size_t>(length - c.less));
        EXPECT_EQ(pixels_of(solid(colour), button),
                  text_alone(shown.c_str(), 389, 67, colour, 18, solid(colour), button));
    }
    // Osric's, slot 1, whole.
    const Box first = {{26, 62}, {26 + 175, 62 + 23}};
    EXPECT_EQ(pixels_of(solid(colour), first), text_alone("Osric", 29, 67, colour, 18, solid(colour), first));
}

// Every button of the window takes a press at each of its four corners and
// none just outside them: the players' buttons (176 x 24 from (26, 62),
// 180 apart, rows 27 apart), All, Nobody and My team (110 x 26 at x 26, 146
// and 266, y 118), the taunts (33 x 24 from (26, 152), 35 apart), Send and
// Close (110 x 26 at x 454 and 574, y 190). What each press did tells
// which button took it.
TEST_F(ChatWindow, EveryButtonTakesPressesToItsEdges) {
    ChatState& c = g_chat;
    // A fifth player, whose button stands in the second row.
    g_net_session.slot_dpid[5] = 15;
    std::snprintf(g_net_session.player_name[5], NET_NAME_BYTES, "%s", "Eadric");
    g_net_session.refresh_display_names();
    g_lords_state.reset_teams();
    draw();
    auto recipients = [&c] { return std::vector<int32_t>(c.chat_recipients + 1, c.chat_recipients + 9); };
    const std::vector<int32_t> everybody(8, 1), nobody = {0, 1, 0, 0, 0, 0, 0, 0};
    struct Button {
        const char* what;
        int32_t x, y, w, h;
    };
    auto corners = [](const Button& b) {
        return std::vector<std::pair<int32_t, int32_t>>{
            {b.x, b.y}, {b.x + b.w - 1, b.y}, {b.x, b.y + b.h - 1}, {b.x + b.w - 1, b.y + b.h - 1}};
    };
    auto outside = [](const Button& b) {
        return std::vector<std::pair<int32_t, int32_t>>{
            {b.x - 1, b.y + b.h / 2}, {b.x + b.w, b.y + b.h / 2}, {b.x + b.w / 2, b.y - 1}, {b.x + b.w / 2, b.y + b.h}};
    };
    // The players' buttons: a press chooses that player alone (with oneself).
    for (int32_t k : {1, 2, 3, 5}) {
        const Button b{"player", 26 + 180 * ((k - 1) % 4), 62 + 27 * ((k - 1) / 4), 176, 24};
        SCOPED_TRACE(k);
        std::vector<int32_t> alone = nobody;
        alone[static_cast<size_t>(k - 1)] = 1;
        for (auto [x, y] : corners(b)) {
            press(146 + 55, 118 + 13);  // Nobody
            ASSERT_EQ(recipients(), nobody);
            press(x, y);
            EXPECT_EQ(recipients(), alone) << x << "," << y;
        }
        for (auto [x, y] : outside(b)) {
            press(146 + 55, 118 + 13);
            press(x, y);
            EXPECT_EQ(recipients(), nobody) << x << "," << y;
        }
    }
    // Slot 6's place, beside Eadric's, is empty: nothing.
    press(26 + 55, 118 + 13);  // All
    press(206 + 88, 89 + 12);
    EXPECT_EQ(recipients(), everybody) << "an empty slot";
    // All, Nobody and My team (each lord his own team: oneself alone).
    const Button all{"all", 26, 118, 110, 26}, none{"nobody", 146, 118, 110, 26}, team{"team", 266, 118, 110, 26};
    for (const Button& b : {all, none, team}) {
        SCOPED_TRACE(b.what);
        const bool everyone = std::string(b.what) == "all";
        for (auto [x, y] : corners(b)) {
            press(everyone ? 146 + 55 : 26 + 55, 118 + 13);  // the other state first
            press(x, y);
            EXPECT_EQ(recipients(), everyone ? everybody : nobody) << x << "," << y;
        }
        for (auto [x, y] : outside(b)) {
            press(everyone ? 146 + 55 : 26 + 55, 118 + 13);
            const std::vector<int32_t> before = recipients();
            press(x, y);
            EXPECT_EQ(recipients(), before) << x << "," << y;
        }
    }
    // The taunts: a press sends taunt n; nothing is sent from just outside.
    auto sent_taunt = [] {
        int32_t n = -1;
        if (!g_sent.empty()) std::memcpy(&n, g_sent.back().payload.data(), 4);
        return n;
    };
    for (int32_t n : {1, 2, 11, 20}) {
        const Button b{"taunt", 26 + 35 * (n - 1), 152, 33, 24};
        SCOPED_TRACE(n);
        for (auto [x, y] : corners(b)) {
            g_sent.clear();
            press(x, y);
            EXPECT_EQ(sent_taunt(), n) << x << "," << y;
        }
        for (auto [x, y] : outside(b)) {
            g_sent.clear();
            press(x, y);
            EXPECT_TRUE(g_sent.empty()) << x << "," << y;
        }
    }
    // Send sends the typed text and closes the window; Close only closes it.
    const Button send{"send", 454, 190, 110, 26}, close{"close", 574, 190, 110, 26};
    for (const Button& b : {send, close}) {
        SCOPED_TRACE(b.what);
        for (auto [x, y] : corners(b)) {
            g_edit_fields.set_text_field(FIELD_CHAT, "hold the gate");
            open_popup(g_popup_main, POPUP_CHAT, 0);
            draw();
            g_sent.clear();
            press(x, y);
            EXPECT_EQ(g_popup_main.open_id, POPUP_NONE) << x << "," << y;
            EXPECT_EQ(g_sent.size(), std::string(b.what) == "send" ? 1u : 0u) << x << "," << y;
        }
        for (auto [x, y] : outside(b)) {
            open_popup(g_popup_main, POPUP_CHAT, 0);
            draw();
            g_sent.clear();
            press(x, y);
            if (x >= 20 && x <= 438 && y >= 191 && y <= 216) continue;  // the typing line's own place
            EXPECT_EQ(g_popup_main.open_id, POPUP_CHAT) << x << "," << y;
            EXPECT_TRUE(g_sent.empty()) << x << "," << y;
        }
    }
}

// Where an empty slot's button would stand (slots 4 to 8) nothing is shown,
// and neither button of the mouse there changes the recipients; a left
// press on a player's button chooses him alone (with oneself), a right
// press adds him.
TEST_F(ChatWindow, AnEmptySlotsButtonIsNeitherShownNorPressed) {
    ChatState& c = g_chat;
    // Slot 5: (26, 62 + 27), 176 x 24; slot 8: (26 + 3 x 180, 89).
    for (auto [x, y] : {std::pair{26 + 88, 89 + 12}, {566 + 88, 89 + 12}, {566 + 88, 62 + 12}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(pixel(x, y), pixel(x, 60)) << "the window's bare inside";
        for (int32_t button : {1, 2}) {
            press(x, y, button);
            for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(c.chat_recipients[k], 1) << "slot " << k;
            EXPECT_EQ(g_popup_main.open_id, POPUP_CHAT);
        }
    }
    press(386 + 88, 62 + 12);  // Wulfric, slot 3, alone
    const int32_t alone[9] = {0, 0, 1, 1, 0, 0, 0, 0, 0};
    for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(c.chat_recipients[k], alone[k]) << "slot " << k;
    press(26 + 88, 89 + 12);  // an empty slot again: nothing
    press(26 + 88, 89 + 12, 2);
    for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(c.chat_recipients[k], alone[k]) << "slot " << k;
    press(26 + 88, 62 + 12, 2);  // Osric added
    EXPECT_EQ(c.chat_recipients[1], 1);
    // A slot that empties while the window is open: its button goes, and
    // with it its press, from the next frame.
    g_net_session.slot_dpid[3] = -1;
    press(300, 100, 0);
    press(386 + 88, 62 + 12);
    EXPECT_EQ(c.chat_recipients[1], 1) << "not Wulfric's button any more";
}

// What is sent reaches, at once, exactly the chosen machines: Send (33, at
// (454, 190)) with player 3 chosen alone shows the text on the sender's own
// line and on player 3's, not on player 1's; a taunt to everybody shows its
// words on every machine under the sender's name.
TEST_F(ChatWindow, WhatIsSentShowsOnTheChosenMachinesAlone) {
    // The other machines of the game.
    auto machine = [](int32_t local) {
        auto m = std::make_unique<NetSession>();
        m->networked = 1;
        m->local_slot = local;
        m->local_dpid = 10 + local;
        m->host_dpid = 11;
        for (int32_t k = 1; k <= 3; ++k) m->slot_dpid[k] = 10 + k;
        return m;
    };
    // Receives on the machine of `local` what this machine sent last; the
    // newest entry of the message line there, or null.
    auto arrive = [&](int32_t local) -> const MessageEntry* {
        clear_messages();
        const auto m = machine(local);
        EXPECT_FALSE(g_sent.empty());
        if (g_sent.empty()) return nullptr;
        const Sent& chat = g_sent.back();
        EXPECT_EQ(chat.type, CHORE_CHAT);
        m->receive_chore(chat.type, 12, 0, chat.payload.data(), static_cast<int32_t>(chat.payload.size()));
        const MessageEntry& e = message_entry_back(0);
        return e.active ? &e : nullptr;
    };
    press(386 + 88, 62 + 12);   // player 3 alone
    press(454 + 55, 190 + 13);  // Send
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE) << "Send closes the window";
    ASSERT_EQ(g_sent.size(), 1u);
    const MessageEntry& own = message_entry_back(0);
    EXPECT_EQ(own.active, 1);
    EXPECT_STREQ(own.text, "hold the gate");
    EXPECT_EQ(own.sender_slot, 2);
    const MessageEntry* e = arrive(3);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->text, "hold the gate");
    EXPECT_EQ(e->sender_slot, 2);
    EXPECT_EQ(arrive(1), nullptr) << "player 1 was not chosen";

    // All (31, at (26, 118)), then taunt 12.
    open_popup(g_popup_main, POPUP_CHAT, 0);
    draw();
    press(26 + 55, 118 + 13);
    press(26 + 11 * 35 + 16, 152 + 12);
    ASSERT_EQ(g_sent.size(), 2u);
    for (int32_t local : {1, 3}) {
        SCOPED_TRACE(local);
        e = arrive(local);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->text, get_text(93, 12));
        EXPECT_EQ(e->sender_slot, 2);
    }
}

// The message line marks a sender whose lord has fallen: "(fallen)" after
// the name widens the row's shaded box. The lord's person counts as fallen
// when its slot holds another person now (the serial differs) or it is not
// active; not in the first 200 ticks after a load.
TEST_F(ChatWindow, TheFallenMarkFollowsTheLordsOwnPerson) {
    open_popup(g_popup_main, POPUP_NONE, 0);
    const int32_t held_tick = tick_counter, held_load = load_tick;
    LordRecord& lord = g_lords_state.lords[3];
    const LordRecord held_lord = lord;
    g_net_session.game_started = 1;
    tick_counter = 5000;
    load_tick = 1000;
    constexpr int32_t PERSON = 40, SERIAL = 777;
    lord.lord_chimp = PERSON;
    lord.lord_serial = SERIAL;
    Chimp& p = g_chimp_manager.slots[PERSON];
    const Chimp held_person = p;
    std::snprintf(g_chat.message_text, sizeof g_chat.message_text, "%s", "to arms");
    post_message(3, 0);
    // The right end of the shaded row: the last pixel changed on the row
    // 8 below the line's top (under the letters).
    auto row_end = [&]() {
        fx.clear(BG);
        draw_messages(100, 300, 1);
        int32_t end = -1;
        for (int32_t x = 0; x < g_display.width; ++x)
            if (test::SpriteFixture::back(x, 300 + 8) != BG) end = x;
        return end;
    };
    const int32_t plain = 100 + text_width("Wulfric", 19) + 6 + text_width("to arms", 19) + 6;
    const int32_t marked = plain + text_width(get_text(76, 44), 19) + 6;
    struct Case {
        const char* what;
        int32_t serial, status, tick;
        int32_t end;
    };
    const Case cases[] = {
        {"alive", SERIAL, CHIMP_ACTIVE, 5000, plain},
        {"his slot taken by another person", SERIAL + 1, CHIMP_ACTIVE, 5000, marked},
        {"removed", SERIAL, CHIMP_REMOVED, 5000, marked},
        {"gone, just after a load", SERIAL + 1, CHIMP_ACTIVE, 1200, plain},
        {"gone, 201 ticks after a load", SERIAL + 1, CHIMP_ACTIVE, 1201, marked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.serial = c.serial;
        p.status = static_cast<int16_t>(c.status);
        tick_counter = c.tick;
        EXPECT_EQ(row_end(), c.end);
    }
    p = held_person;
    lord = held_lord;
    tick_counter = held_tick;
    load_tick = held_load;
}

}  // namespace
}  // namespace vk
