// Synthetic window messages through the window procedure: the hot keys,
// typed characters and editing keys, and the mouse messages.
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "missions/scenario.h"
#include "net/chat.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/core/strings.h"
#include "platform/display/display.h"
#include "platform/input/hot_keys.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/input/window_procedure.h"
#include "support/scripted_host.h"
#include "ui/help.h"
#include "ui/debug_windows.h"
#include "ui/hot_key_actions.h"
#include "ui/popup_ids.h"
#include "ui/menu_panels.h"
#include "ui/overlays.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/world_map.h"
#include "world/screen_order.h"
#include "world/world_view.h"
#include "../files/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace vk {
namespace {

// What the command handlers were asked to send.
struct Sent {
    int chats = 0;
    int taunt = -1;
    int recipients = 0;
    std::string text;
    int answers = 0;
    int answer = -1;
};
Sent g_sent;

void record_chat(NetSession& s) {
    if (s.ring.chore_mode != CHORE_PACK) return;
    ++g_sent.chats;
    g_sent.taunt = g_chat.chat_taunt;
    g_sent.recipients = 0;
    for (int slot = 1; slot <= 8; ++slot) g_sent.recipients += g_chat.chat_recipients[slot];
    g_sent.text = g_edit_fields.text_field_text(FIELD_CHAT);
}
void record_answer(NetSession& s) {
    if (s.ring.chore_mode != CHORE_PACK) return;
    ++g_sent.answers;
    g_sent.answer = s.ring.chore_params[0];
}

class HotKeys : public ::testing::Test {
protected:
    void SetUp() override {
        set_host(&host);
        register_hot_key_actions();
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_screen_state.screen = SCREEN_GAME;
        g_popup_main = PopupWindow{};
        g_edit_fields = EditFieldSet{};
        g_key_scroll = KeyScroll{};
        g_key_state = KeyState{};
        g_menu_panel_stack = MenuPanelStack{};
        g_help_viewer = HelpViewer{};
        g_chat = ChatState{};
        // The world map is too large to copy: reset what the keys touch.
        g_world_map.rotation = 0;
        g_world_map.pending_rotation = 8;
        g_world_map.schematic_view = 0;
        g_world_map.full_height_lock = 0;
        g_world_map.height_view_request = 2;
        g_world_map.pointer_mode = 0;
        g_world_view = WorldView{};
        for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
        game_paused = 0;
        developer_keys = 0;
        debug_free_build = 0;
        all_missions_open = 0;
        text_insert_mode = 1;
        g_sent = Sent{};
        for (int t = 0; t < CHORE_TYPE_COUNT; ++t) handlers[t] = chore_handler_table[t];
        handlers[CHORE_CHAT] = record_chat;
        handlers[CHORE_ANSWER_END] = record_answer;
        g_net_session.handlers = handlers;
        g_net_session.networked = 0;
    }
    void TearDown() override {
        g_net_session.handlers = chore_handler_table;
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_popup_main = PopupWindow{};
        g_edit_fields = EditFieldSet{};
        g_key_scroll = KeyScroll{};
        g_key_state = KeyState{};
        g_menu_panel_stack = MenuPanelStack{};
        game_paused = 0;
        developer_keys = 0;
        debug_free_build = 0;
        all_missions_open = 0;
        // The world map is too large to copy: reset what the keys touch.
        g_world_map.rotation = 0;
        g_world_map.pending_rotation = 8;
        g_world_map.schematic_view = 0;
        g_world_map.full_height_lock = 0;
        g_world_map.height_view_request = 2;
        g_world_map.pointer_mode = 0;
        g_world_view = WorldView{};
        for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
        set_host(nullptr);
    }

    void key(int32_t vk, bool repeat = false) {
        WindowMessage m;
        m.kind = Msg::KeyDown;
        m.key = vk;
        m.repeat = repeat ? 1 : 0;
        window_procedure(m);
    }
    void key_up(int32_t vk) {
        WindowMessage m;
        m.kind = Msg::KeyUp;
        m.key = vk;
        window_procedure(m);
    }
    void alt(int32_t vk) {
        WindowMessage m;
        m.kind = Msg::SysKeyDown;
        m.key = vk;
        window_procedure(m);
    }
    void typed(uint32_t code_point) {
        WindowMessage m;
        m.kind = Msg::Char;
        m.key = static_cast<int32_t>(code_point);
        window_procedure(m);
    }
    // Holds the modifiers as the next frame's key state sees them.
    void hold(bool ctrl, bool shift = false, bool alt_key = false) {
        host.keys[vkey::CONTROL] = ctrl;
        host.keys[vkey::SHIFT] = shift;
        host.keys[vkey::MENU] = alt_key;
        refresh_key_state();
    }

    test::ScriptedHost host;
    ChoreHandler handlers[CHORE_TYPE_COUNT] = {};
};

TEST_F(HotKeys, PauseTogglesOnFreshPressesOnly) {
    g_world_map.pointer_mode = 12;
    key('P');
    EXPECT_EQ(game_paused, 1);
    EXPECT_EQ(g_screen_overlays[OVERLAY_SELECTION_LOCK].value, 1);
    EXPECT_EQ(g_world_map.pointer_mode, 0);
    key('P', true);  // an auto-repeat
    EXPECT_EQ(game_paused, 1);
    key('P');
    EXPECT_EQ(game_paused, 0);
    // Not in the editors or a multiplayer game, nor off the game views or with a popup.
    for (int32_t mode : {GAME_MODE_MAP_EDITOR, GAME_MODE_MULTIPLAYER, GAME_MODE_SCENARIO_EDITOR}) {
        g_game_facts.game_mode = mode;
        key('P');
        EXPECT_EQ(game_paused, 0) << mode;
    }
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_popup_main.open_id = 5;
    key('P');
    g_popup_main.open_id = -1;
    g_screen_state.screen = SCREEN_MAIN_MENU;
    key('P');
    EXPECT_EQ(game_paused, 0);
}

TEST_F(HotKeys, GameSpeedStepsAndLimits) {
    g_game_facts.game_speed = 40;
    key(vkey::ADD);
    EXPECT_EQ(g_game_facts.game_speed, 45);
    EXPECT_EQ(g_screen_overlays[OVERLAY_GAME_SPEED].value, 1);
    EXPECT_EQ(g_screen_overlays[OVERLAY_GAME_SPEED].display_ms, 5000);
    g_game_facts.game_speed = 88;
    key(vkey::ADD);
    EXPECT_EQ(g_game_facts.game_speed, 90);
    g_screen_overlays[OVERLAY_GAME_SPEED] = ScreenOverlay{};
    key(vkey::ADD);  // at 90: nothing, and no overlay
    EXPECT_EQ(g_game_facts.game_speed, 90);
    EXPECT_EQ(g_screen_overlays[OVERLAY_GAME_SPEED].value, 0);
    g_game_facts.game_speed = 12;
    key(vkey::SUBTRACT);
    EXPECT_EQ(g_game_facts.game_speed, 10);
    key(vkey::SUBTRACT);
    EXPECT_EQ(g_game_facts.game_speed, 10);
    // Networked games keep their speed; repeats do nothing.
    g_net_session.networked = 1;
    key(vkey::ADD);
    g_net_session.networked = 0;
    key(vkey::ADD, true);
    EXPECT_EQ(g_game_facts.game_speed, 10);
}

TEST_F(HotKeys, ArrowsScrollAndRotateWithCtrl) {
    key(vkey::LEFT);
    key(vkey::UP, true);  // repeats keep setting the flags
    EXPECT_EQ(g_key_scroll.left_key, 1);
    EXPECT_EQ(g_key_scroll.up_key, 1);
    key_up(vkey::LEFT);
    key_up(vkey::UP);
    EXPECT_EQ(g_key_scroll.left_key, 0);
    EXPECT_EQ(g_key_scroll.up_key, 0);

    hold(true);
    key(vkey::LEFT);
    EXPECT_EQ(g_world_map.pending_rotation, 2);
    EXPECT_EQ(g_key_scroll.left_key, 0);
    // Ctrl+Up both toggles the zoom and starts scrolling up.
    key(vkey::UP);
    EXPECT_EQ(g_world_view.zoom, 1);
    EXPECT_EQ(g_key_scroll.up_key, 1);
    EXPECT_EQ(redraw_all, 1);
    key(vkey::DOWN);
    EXPECT_EQ(g_key_state.down_latch, 1);
    EXPECT_EQ(g_key_scroll.down_key, 0);
    key_up(vkey::DOWN);
    EXPECT_EQ(g_key_state.down_latch, 0);
    // While the right button drags, Ctrl+arrow scrolls instead.
    g_cursor_set.right_held = 1;
    key(vkey::RIGHT);
    EXPECT_EQ(g_key_scroll.right_key, 1);
    EXPECT_EQ(g_world_map.pending_rotation, 2);
    g_cursor_set.right_held = 0;
    hold(false);
    // The chat window of a multiplayer game takes the arrows for itself.
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    g_popup_main.open_id = POPUP_CHAT;
    key(vkey::DOWN);
    EXPECT_EQ(g_key_scroll.down_key, 0);
    key('X');  // a popup is open: no rotation
    EXPECT_EQ(g_world_map.pending_rotation, 2);
    g_popup_main.open_id = -1;
    g_world_map.rotation = 2;
    key('X');
    EXPECT_EQ(g_world_map.pending_rotation, 4);
    g_world_map.rotation = 4;
    key('C');
    EXPECT_EQ(g_world_map.pending_rotation, 2);
}

TEST_F(HotKeys, CharactersAndEditingKeysReachTheEditedField) {
    g_screen_state.screen = SCREEN_MAIN_MENU;
    g_edit_fields.set_text_field(15, "");
    g_edit_fields.begin_text_field_edit(15);
    typed('H');
    typed(0x20AC);  // the euro sign: byte 0x80 of the Western page
    typed(0x4E2D);  // no byte in the page: dropped
    typed('i');
    EXPECT_STREQ(g_edit_fields.text_field_text(15), "H\x80i");
    key(vkey::HOME);
    key(vkey::DELETE_);
    key(vkey::END);
    key(vkey::BACK);
    EXPECT_STREQ(g_edit_fields.text_field_text(15), "\x80");
    key(vkey::INSERT);
    EXPECT_EQ(text_insert_mode, 0);
    // Every key was queued: the characters, then the editing codes.
    const int32_t expect[] = {'H', 0x80, 'i', KEY_CODE_HOME, KEY_CODE_DELETE, KEY_CODE_END, KEY_CODE_BACKSPACE};
    for (int32_t code : expect) EXPECT_EQ(g_edit_fields.pop_key(), code);
    EXPECT_EQ(g_edit_fields.pop_key(), -1);
    key(vkey::PRIOR, true);  // Page Up queues a code per repeat
    key(vkey::NEXT);
    EXPECT_EQ(g_edit_fields.pop_key(), KEY_CODE_PAGE_UP);
    EXPECT_EQ(g_edit_fields.pop_key(), KEY_CODE_PAGE_DOWN);
    // With the Polish table the same letter is a byte of its page.
    set_ansi_code_page(1250);
    typed(0x0141);
    set_ansi_code_page(1252);
    EXPECT_EQ(g_edit_fields.pop_key(), 0xA3);
}

// Enter in the multiplayer chat sends only a text with something other
// than blanks; taunts go to all eight players.
TEST_F(HotKeys, ChatAndTaunts) {
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    key(vkey::RETURN);  // opens the chat window on the field
    EXPECT_EQ(g_popup_main.open_id, POPUP_CHAT);
    EXPECT_EQ(g_edit_fields.current_field, FIELD_CHAT);
    EXPECT_STREQ(g_edit_fields.text_field_text(FIELD_CHAT), "");
    for (char c : std::string("   ")) typed(static_cast<uint8_t>(c));
    key(vkey::RETURN);
    EXPECT_EQ(g_sent.chats, 0);
    EXPECT_EQ(g_popup_main.open_id, POPUP_CHAT);
    for (char c : std::string("hi")) typed(static_cast<uint8_t>(c));
    key(vkey::RETURN);
    EXPECT_EQ(g_sent.chats, 1);
    EXPECT_EQ(g_sent.taunt, 0);
    EXPECT_EQ(g_sent.text, "   hi");
    EXPECT_STREQ(g_edit_fields.text_field_text(FIELD_CHAT), "");
    EXPECT_EQ(g_popup_main.open_id, -1);

    key(vkey::F1 + 2);
    EXPECT_EQ(g_sent.chats, 2);
    EXPECT_EQ(g_sent.taunt, 3);
    EXPECT_EQ(g_sent.recipients, 8);
    hold(false, true);
    key(vkey::F1);  // F1 and F2 need Shift up
    EXPECT_EQ(g_sent.chats, 2);
    hold(false);
    alt(vkey::F1 + 9);  // F10 arrives as a system key
    EXPECT_EQ(g_sent.taunt, 10);
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    key(vkey::F1 + 4);
    EXPECT_EQ(g_sent.chats, 3);
}

TEST_F(HotKeys, EscapeNavigatesBack) {
    struct Case {
        const char* what;
        int32_t screen;
        int32_t popup;
        int32_t requested;  // -1: no request
        int32_t popup_after;
    };
    const Case cases[] = {
        {"hub with a popup: only the popup closes", SCREEN_HUB_MAIN, 7, -1, -1},
        {"hub", SCREEN_HUB_MAIN, -1, SCREEN_STARTUP, -1},
        {"combat menu", SCREEN_COMBAT_MENU, 4, SCREEN_MAIN_MENU, -1},
        {"editor view", SCREEN_EDITOR_VIEW, 4, SCREEN_EDITOR_MENU, -1},
        {"lobby", SCREEN_LOBBY, -1, SCREEN_COMBAT_MENU, -1},
        {"map size", SCREEN_NEW_MAP_SIZE, 4, SCREEN_BUILDER_MENU, 4},
        {"story: nothing", SCREEN_STORY, 4, -1, 4},
        {"main menu: nothing", SCREEN_MAIN_MENU, -1, -1, -1},
        {"chat window closes", SCREEN_MAIN_MENU, POPUP_CHAT, -1, -1},
    };
    for (const Case& c : cases) {
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_screen_state.screen = c.screen;
        g_popup_main.open_id = c.popup;
        key(vkey::ESCAPE);
        EXPECT_EQ(g_screen_state.request_delay == -1 ? -1 : g_screen_state.requested_screen, c.requested) << c.what;
        EXPECT_EQ(g_popup_main.open_id, c.popup_after) << c.what;
    }
    // The game views: the in-game menu, unless a change elsewhere is pending.
    g_screen_state = ScreenState{};
    g_game_facts = GameFacts{};
    g_screen_state.screen = SCREEN_GAME;
    key(vkey::ESCAPE, true);  // repeats do nothing
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    key(vkey::ESCAPE);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 5);
    key(vkey::ESCAPE);  // an open panel is popped
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    set_screen(SCREEN_MAIN_MENU, 500);
    key(vkey::ESCAPE);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    // The end vote declines; question 47 keeps Esc from doing anything.
    g_screen_state = ScreenState{};
    g_game_facts = GameFacts{};
    g_screen_state.screen = SCREEN_GAME;
    g_popup_main.open_id = POPUP_MP_END_VOTE;
    key(vkey::ESCAPE);
    EXPECT_EQ(g_sent.answers, 1);
    EXPECT_EQ(g_sent.answer, 1);
    EXPECT_EQ(g_popup_main.open_id, -1);
    g_popup_main.open_id = POPUP_CONFIRM_WIDE;
    g_menu_panel_stack.question = 47;
    key(vkey::ESCAPE);
    EXPECT_EQ(g_popup_main.open_id, POPUP_CONFIRM_WIDE);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    // Help closes before anything else of the screen.
    g_popup_main.open_id = -1;
    g_help_viewer.help_open = 1;
    key(vkey::ESCAPE);
    EXPECT_EQ(g_help_viewer.help_open, 0);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
}

TEST_F(HotKeys, DeveloperKeysNeedTheirSwitch) {
    g_lord_records[1] = LordRecord{};  // the cheat's effects are measured from a clear record
    g_screen_state.screen = SCREEN_MAIN_MENU;
    alt('K');
    alt('C');
    EXPECT_EQ(debug_free_build, 0);
    EXPECT_EQ(all_missions_open, 0);
    alt('A');  // without Shift: nothing
    EXPECT_EQ(developer_keys, 0);
    hold(false, true, true);
    alt('A');
    EXPECT_EQ(developer_keys, 1);
    alt('C');
    EXPECT_EQ(all_missions_open, 1);
    alt('K');
    EXPECT_EQ(debug_free_build, 1);
    g_net_session.networked = 1;  // never in a networked game
    alt('K');
    alt('X');
    EXPECT_EQ(debug_free_build, 1);
    EXPECT_EQ(g_lord_records[1].popularity, 0);
    g_net_session.networked = 0;
    g_lord_records[1].goods[GOOD_GOLD] = 5;
    alt('X');
    EXPECT_EQ(g_lord_records[1].popularity, 10000);
    EXPECT_EQ(g_lord_records[1].goods[GOOD_GOLD], 1005);
    g_lord_records[1] = LordRecord{};
    alt('D');
    EXPECT_EQ(g_world_view.debug_tile_colouring, 1);
    EXPECT_EQ(g_screen_overlays[OVERLAY_LINK_MODE].value, 1);
    alt('D');
    alt('D');
    EXPECT_EQ(g_world_view.debug_tile_colouring, 0);
}

TEST_F(HotKeys, DeveloperKeysOpenThePersonDebugWindowAndPickItsPerson) {
    g_chimp_manager.watched_chimp = 0;
    g_world_view.chimp_under_mouse = 12;
    alt('P');  // without the developer switch: nothing
    alt('W');
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
    EXPECT_EQ(g_chimp_manager.watched_chimp, 0);
    developer_keys = 1;
    alt('P');
    EXPECT_EQ(g_popup_main.open_id, POPUP_DEBUG_PERSONS);
    alt('W');
    EXPECT_EQ(g_chimp_manager.watched_chimp, 12);
    // Nobody under the pointer: the page goes back to the totals.
    g_world_view.chimp_under_mouse = 0;
    alt('W');
    EXPECT_EQ(g_chimp_manager.watched_chimp, 0);
    alt('P');
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
    // Another popup is left alone.
    open_popup(g_popup_main, POPUP_CONFIRM, 0);
    alt('P');
    EXPECT_EQ(g_popup_main.open_id, POPUP_CONFIRM);
    // Only over a game view.
    g_popup_main = PopupWindow{};
    g_screen_state.screen = SCREEN_MAIN_MENU;
    g_world_view.chimp_under_mouse = 12;
    alt('P');
    alt('W');
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
    EXPECT_EQ(g_chimp_manager.watched_chimp, 0);
}

// The lords' statistics page (Alt+L, popup 1), the network statistics
// (Alt+N, popup 4) and the network's split box (Alt+B, popup 200) open and
// close as the other debug windows do: with the developer keys on, over a
// game view, when no other popup stands there.
TEST_F(HotKeys, DeveloperKeysOpenTheStatisticsPages) {
    struct Case {
        int32_t key, popup;
    };
    for (const Case& c : {Case{'L', POPUP_DEBUG_LORDS}, Case{'N', POPUP_DEBUG_NET}, Case{'B', POPUP_DEBUG_SPLINTER}}) {
        SCOPED_TRACE(c.popup);
        g_popup_main = PopupWindow{};
        g_screen_state.screen = SCREEN_GAME;
        developer_keys = 0;
        alt(c.key);
        EXPECT_EQ(g_popup_main.open_id, POPUP_NONE) << "without the developer switch";
        developer_keys = 1;
        for (int32_t screen : {SCREEN_GAME, SCREEN_GAME_INFO, SCREEN_EDITOR_VIEW}) {
            g_screen_state.screen = screen;
            alt(c.key);
            EXPECT_EQ(g_popup_main.open_id, c.popup) << screen;
            alt(c.key);
            EXPECT_EQ(g_popup_main.open_id, POPUP_NONE) << screen;
        }
        open_popup(g_popup_main, POPUP_CONFIRM, 0);
        alt(c.key);
        EXPECT_EQ(g_popup_main.open_id, POPUP_CONFIRM) << "another popup is left alone";
        g_popup_main = PopupWindow{};
        g_screen_state.screen = SCREEN_MAIN_MENU;
        alt(c.key);
        EXPECT_EQ(g_popup_main.open_id, POPUP_NONE) << "only over a game view";
    }
}

TEST_F(HotKeys, DebugWindowsHaveTheirContent) {
    register_debug_popups();
    for (int32_t id : {POPUP_DEBUG_LORDS, POPUP_DEBUG_PERSONS, POPUP_DEBUG_NET, POPUP_DEBUG_SPLINTER,
                       POPUP_DEBUG_SECTORS, POPUP_DEBUG_TILE}) {
        const PopupTemplate* t = find_popup_template(id);
        ASSERT_NE(t, nullptr) << id;
        EXPECT_NE(t->draw, nullptr) << id;
    }
}

TEST_F(HotKeys, EditorAndViewKeys) {
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    alt('H');
    EXPECT_EQ(time_frozen, 1);
    EXPECT_EQ(editor_time_frozen, 1);
    alt('H');
    EXPECT_EQ(time_frozen, 0);
    // Alt+V removes the lord figure the local lord's record refers to, only
    // while the person still carries the serial; the reference goes either way.
    {
        const int32_t lord_no = std::clamp(g_net_session.local_slot, 1, 8);
        LordRecord& lord = g_lord_records[lord_no];
        Chimp& figure = g_chimp_manager.slots[7];
        const Chimp figure_before = figure;
        const LordRecord lord_before = lord;
        figure.status = CHIMP_ACTIVE;
        figure.serial = 4321;
        lord.referred_person = 7, lord.referred_serial = 4321, lord.referred_flag = 1;
        g_game_facts.game_mode = GAME_MODE_CUSTOM;
        alt('V');
        EXPECT_EQ(figure.status, CHIMP_ACTIVE) << "only in the map editor";
        EXPECT_EQ(lord.referred_person, 7);
        g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
        alt('V');
        EXPECT_EQ(figure.status, CHIMP_REMOVED);
        EXPECT_EQ(lord.referred_person, 0);
        EXPECT_EQ(lord.referred_serial, 0);
        EXPECT_EQ(lord.referred_flag, 0);
        figure.status = CHIMP_ACTIVE;
        lord.referred_person = 7, lord.referred_serial = 4320, lord.referred_flag = 1;
        alt('V');
        EXPECT_EQ(figure.status, CHIMP_ACTIVE) << "another person now";
        EXPECT_EQ(lord.referred_person, 0);
        EXPECT_EQ(lord.referred_flag, 0);
        figure = figure_before;
        lord = lord_before;
    }
    // Alt+comma on the editor menu opens and closes the map options.
    g_screen_state.screen = SCREEN_EDITOR_MENU;
    alt(vkey::OEM_COMMA);
    EXPECT_EQ(g_popup_main.open_id, POPUP_MAP_SAVE_OPTIONS);
    alt(vkey::OEM_COMMA);
    EXPECT_EQ(g_popup_main.open_id, -1);
    // Space switches the schematic view; Z the zoom (fresh presses only).
    g_screen_state.screen = SCREEN_GAME;
    key(vkey::SPACE);
    EXPECT_EQ(g_world_map.schematic_view, 1);
    key(vkey::SPACE, true);
    EXPECT_EQ(g_world_map.schematic_view, 1);
    key('Z');
    key('Z', true);
    EXPECT_EQ(g_world_view.zoom, 1);
    // A bookmark holds -1 until stored: Alt+n leaves the view; a stored
    // bookmark whose place is not in the view's tables stays -1.
    view_bookmarks[3] = 77;
    const int32_t scroll_y = g_world_view.scroll_y;
    g_world_view.scroll_y = 1000000;  // far below the table
    hold(true, false, true);
    alt('3');
    EXPECT_EQ(view_bookmarks[3], -1);
    // Inside the table the bookmark takes the tile at the view's centre.
    g_world_view.scroll_y = scroll_y;
    world_view_build_tables();
    alt('3');
    EXPECT_GT(view_bookmarks[3], 0);
    EXPECT_EQ(view_bookmarks[3],
              world_view_screen_order_tile(0, (scroll_y / 16 + g_world_view.centre_rows / 2) * 401 +
                                                  g_world_view.scroll_x / 32 + g_world_view.centre_columns));
    hold(false);
    // V and Down latch the height-view change until their keys are up.
    key('V');
    EXPECT_EQ(g_key_state.v_latch, 1);
    host.keys['V'] = true;
    refresh_key_state();
    EXPECT_EQ(g_key_state.v_latch, 1);
    host.keys['V'] = false;
    refresh_key_state();
    EXPECT_EQ(g_key_state.v_latch, 0);
    time_frozen = editor_time_frozen = 0;
}

class HotKeyCapture : public test::ScratchFolder {};

// Alt+Q writes the screen capture on the game views.
TEST_F(HotKeyCapture, AltQWritesTheCapture) {
    test::ScriptedHost host;
    set_host(&host);
    register_hot_key_actions();
    g_display.shutdown_display();
    g_display = Display{};
    g_display.create_display("Valdremark");
    g_screen_state = ScreenState{};
    g_game_facts = GameFacts{};
    g_screen_state.screen = SCREEN_MAIN_MENU;
    WindowMessage m;
    m.kind = Msg::SysKeyDown;
    m.key = 'Q';
    window_procedure(m);
    EXPECT_FALSE(std::filesystem::exists("screen_capture.bmp"));
    g_screen_state.screen = SCREEN_GAME_INFO;
    window_procedure(m);
    EXPECT_TRUE(std::filesystem::exists("screen_capture.bmp"));
    g_display.shutdown_display();
    g_screen_state = ScreenState{};
    g_game_facts = GameFacts{};
    set_host(nullptr);
}

// What a registered action saw of the text field when it ran.
struct Seen {
    int calls = 0;
    int32_t key = 0;
    bool fresh = false;
    int32_t queued = 0;  // key codes queued by then
    int32_t caret = 0;
    int32_t enter = 0;
};
Seen g_seen;

void record_key(int32_t key, bool fresh) {
    const EditFieldSet& f = g_edit_fields;
    g_seen = Seen{g_seen.calls + 1, key, fresh, f.key_count, f.carets[15], f.enter_pressed};
}

// The platform's side of the tables: an action runs after the text field's
// own editing of its key; Enter's code is queued before the action, an
// arrow's after it; keys of neither table only edit.
TEST(HotKeyTables, ActionsRunBetweenTheTextFieldsEditing) {
    g_edit_fields = EditFieldSet{};
    g_edit_fields.set_text_field(15, "ab");
    g_edit_fields.begin_text_field_edit(15);
    const HotKeyBinding plain[] = {
        {vkey::LEFT, record_key}, {vkey::RETURN, record_key}, {'Q', record_key}, {HOT_KEY_CODES, record_key}};
    const HotKeyBinding alt[] = {{'Q', record_key}};
    g_hot_keys.register_tables(plain, 4, alt, 1);
    g_seen = Seen{};
    auto send = [](Msg kind, int32_t key, int32_t repeat) {
        WindowMessage m;
        m.kind = kind;
        m.key = key;
        m.repeat = repeat;
        window_procedure(m);
    };

    send(Msg::KeyDown, vkey::END, 0);  // no action: caret to 2, END queued
    EXPECT_EQ(g_seen.calls, 0);
    send(Msg::KeyDown, vkey::LEFT, 0);
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.key, vkey::LEFT);
    EXPECT_TRUE(g_seen.fresh);
    EXPECT_EQ(g_seen.caret, 1);   // the caret has moved
    EXPECT_EQ(g_seen.queued, 1);  // only END yet
    send(Msg::KeyDown, vkey::RETURN, 0);
    EXPECT_EQ(g_seen.enter, 1);
    EXPECT_EQ(g_seen.queued, 3);  // END, LEFT, ENTER
    send(Msg::KeyDown, 'Q', 1);   // an auto-repeat
    EXPECT_EQ(g_seen.calls, 3);
    EXPECT_FALSE(g_seen.fresh);
    const int32_t queue[] = {KEY_CODE_END, KEY_CODE_LEFT, KEY_CODE_ENTER};
    for (int32_t code : queue) EXPECT_EQ(g_edit_fields.pop_key(), code);
    EXPECT_EQ(g_edit_fields.pop_key(), -1);

    // Keys of no table, and codes beyond the tables, do nothing.
    send(Msg::KeyDown, 'W', 0);
    send(Msg::KeyDown, HOT_KEY_CODES, 0);
    send(Msg::KeyDown, -1, 0);
    send(Msg::SysKeyDown, vkey::LEFT, 0);
    EXPECT_EQ(g_seen.calls, 3);
    // The Alt table is its own.
    send(Msg::SysKeyDown, 'Q', 0);
    EXPECT_EQ(g_seen.calls, 4);
    EXPECT_EQ(g_seen.key, 'Q');
    EXPECT_TRUE(g_seen.fresh);

    g_hot_keys.register_tables(nullptr, 0, nullptr, 0);
    g_edit_fields = EditFieldSet{};
}

TEST_F(HotKeys, MouseMessagesSetTheRawState) {
    CursorSet& c = g_cursor_set;
    c.raw_buttons = 0;
    WindowMessage m;
    m.kind = Msg::MouseMove;
    m.x = -3;
    m.y = 70000;  // kept as signed 16-bit values
    window_procedure(m);
    EXPECT_EQ(c.raw_x, -3);
    EXPECT_EQ(c.raw_y, static_cast<int16_t>(70000));
    m.x = 10;
    m.y = 20;
    const std::pair<Msg, uint8_t> steps[] = {
        {Msg::LButtonDown, 0x01},
        {Msg::RButtonDown, 0x11},
        {Msg::MButtonDown, 0x51},
        {Msg::LButtonUp, 0x50},
        {Msg::RButtonUp, 0x40},
        {Msg::MButtonUp, 0x00},
        // No double-click messages are asked for: a second click is a press.
        {Msg::LButtonDblClk, 0x01},
        {Msg::RButtonDblClk, 0x11},
    };
    for (const auto& [kind, bits] : steps) {
        m.kind = kind;
        window_procedure(m);
        EXPECT_EQ(c.raw_buttons, bits) << static_cast<int>(kind);
    }
    m.kind = Msg::MouseWheel;
    m.wheel = -240;
    window_procedure(m);
    EXPECT_EQ(c.raw_wheel, -240);
    c.raw_buttons = 0;
    c.raw_wheel = 0;
    c.raw_x = c.raw_y = 0;
}

// The Esc back-navigation as printed, by the screen's number: the screen it
// asks for (-1: none) and whether the open popup closes.
TEST_F(HotKeys, EscapeGoesBackAsPrintedScreenByScreen) {
    struct Row {
        int32_t screen, popup, tab, mode;
        int32_t requested;  // -1: no request
        bool closes;
    };
    const Row printed[] = {
        {45, 4, 0, 0, 41, true},  {12, 4, 0, 1, 17, true},  {14, -1, 0, 1, 17, true}, {16, -1, 0, 6, 47, true},
        {19, 4, 0, 3, 42, true},  {20, 4, 0, 3, 42, true},  {35, 4, 0, 2, 43, true},  {35, 4, 1, 2, 43, true},
        {35, 4, 2, 2, 42, true},  {35, 4, 3, 2, 42, true},  {40, 4, 0, 0, 3, true},   {40, -1, 0, 0, 3, true},
        {42, 4, 0, 0, 41, true},  {43, 4, 0, 0, 41, true},  {44, 4, 0, 0, 41, true},  {23, 4, 0, 0, -1, true},
        {23, -1, 0, 0, 3, true},  {24, 4, 0, 0, 23, true},  {17, 4, 0, 0, -1, true},  {38, 4, 0, 0, 42, true},
        {39, 4, 0, 0, 43, true},  {18, 4, 0, 0, 17, true},  {31, 4, 0, 0, 44, false}, {32, 4, 0, 0, 31, true},
        {37, 4, 0, 0, 31, false}, {25, 4, 0, 0, -1, false}, {26, 4, 0, 0, -1, false}, {27, 4, 0, 0, -1, false},
        {28, 4, 0, 0, -1, false}, {29, 4, 0, 0, -1, false}, {30, 4, 0, 0, -1, false}, {1002, 4, 0, 0, -1, false},
    };
    const int32_t held_tab = scenario_list_tab;
    for (const Row& r : printed) {
        SCOPED_TRACE("screen " + std::to_string(r.screen) + " tab " + std::to_string(r.tab));
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_menu_panel_stack = MenuPanelStack{};
        g_screen_state.screen = r.screen;
        g_game_facts.game_mode = r.mode;
        scenario_list_tab = r.tab;
        g_popup_main.open_id = r.popup;
        key(vkey::ESCAPE);
        EXPECT_EQ(g_screen_state.request_delay == -1 ? -1 : g_screen_state.requested_screen, r.requested);
        // Every screen the way back asks for comes at once.
        if (r.requested != -1) {
            EXPECT_EQ(g_screen_state.request_delay, 0);
        }
        EXPECT_EQ(g_popup_main.open_id, r.closes ? -1 : r.popup);
        EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
        g_popup_main.open_id = -1;
    }
    scenario_list_tab = held_tab;
    // On a game view in any other mode: the in-game menu panel 5.
    g_screen_state = ScreenState{};
    g_game_facts = GameFacts{};
    g_screen_state.screen = 14;
    key(vkey::ESCAPE);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 5);
}

}  // namespace
}  // namespace vk
