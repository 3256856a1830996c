// The scenario editor's screen entered as the map editor's menu enters it,
// its buttons and popups clicked through their widget lists: the buttons a
// map type offers, the army popup's slider ranges, a trigger made through
// its condition popup, a message event through the picker, the allowed
// buildings with their toggles, and Done. The kit names every label.
#include "ui/editor/scenario_editor_screen.h"

#include "../../../tools/datakit/text_table_image.h"

#include "missions/message_library.h"
#include "missions/scenario.h"
#include "missions/scenario_editor.h"
#include "net/game_facts.h"
#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/editor/scenario_event_popups.h"
#include "ui/hot_key_actions.h"
#include "ui/popups.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vk {
namespace {

constexpr uint16_t UNTOUCHED = 0x1234;

void put_i32(std::vector<uint8_t>& out, int32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
}

class ScenarioEditorScreen : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;
    Screen* saved_registry_ = nullptr;
    int32_t held_type_ = 0;

    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        host_.clock_ms = 5000;
        test::reset_front_end_state();
        held_type_ = scenario_type;
        saved_registry_ = screen_registry;
        register_all_screens();
        g_ui_root = UiRoot{};
        g_ui_root.screen_widget_table = SCREEN_WIDGET_TABLE;
        g_cursor_set = CursorSet{};
        g_display.create_display("test");
        redraw_all = screen_entered = 0;
        scenario_clear();
        g_scenario_editor = ScenarioEditor{};
        open_popup(g_popup_main, POPUP_NONE, 0);
        open_popup(g_popup_slider, POPUP_NONE, 0);
    }
    void TearDown() override {
        open_popup(g_popup_main, POPUP_NONE, 0);
        open_popup(g_popup_slider, POPUP_NONE, 0);
        g_display.shutdown_display();
        screen_registry = saved_registry_;
        g_ui_root = UiRoot{};
        g_cursor_set = CursorSet{};
        test::reset_front_end_state();
        scenario_clear();
        g_scenario_editor = ScenarioEditor{};
        g_message_library.clear();
        scenario_type = held_type_;
        redraw_all = screen_entered = 0;
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }

    // The screen made current as a change of screen makes it, and its first
    // frame run over a screen of one colour.
    void enter() {
        const Display& d = g_display;
        std::fill(d.back_pixels, d.back_pixels + d.width * d.height, UNTOUCHED);
        g_screen_state.request_delay = -1;
        g_screen_state.screen = SCREEN_SCENARIO_EDITOR;
        select_widget_list(SCREEN_SCENARIO_EDITOR);
        redraw_all = screen_entered = 1;
        screens_run_frame();
    }
    static int32_t touched_pixels() {
        const Display& d = g_display;
        return static_cast<int32_t>(std::count_if(d.back_pixels, d.back_pixels + d.width * d.height,
                                                  [](uint16_t p) { return p != UNTOUCHED; }));
    }
    // The widget of a list with the user id (and kind), nullptr when none.
    static Widget* find(WidgetList& list, int32_t id, int32_t kind = WIDGET_BUTTON) {
        for (Widget* w = list.table; w != nullptr && (w->kind & WIDGET_KIND_MASK) != WIDGET_END; ++w)
            if ((w->kind & WIDGET_KIND_MASK) == kind && w->user_id == id) return w;
        return nullptr;
    }
    // A click on the widget as the list's input pass gives it: the control's
    // place published, then its input callback.
    static bool click(WidgetList& list, int32_t id, int32_t kind = WIDGET_BUTTON) {
        Widget* w = find(list, id, kind);
        if (w == nullptr || w->on_input == nullptr) return false;
        CurrentControl& cc = current_control;
        cc.x = list.origin_x + w->x;
        cc.y = list.origin_y + w->y;
        w->on_input(w->user_id);
        return true;
    }
    static bool click_main(int32_t id) { return click(*g_ui_root.active_list, id); }
    // A click on a row of the event list (whose ids are the rows).
    static bool click_row(int32_t row) {
        WidgetList& list = *g_ui_root.active_list;
        for (Widget* w = list.table; (w->kind & WIDGET_KIND_MASK) != WIDGET_END; ++w)
            if (w->on_input == editor_event_list_pick && w->user_id == row) {
                w->on_input(row);
                return true;
            }
        return false;
    }
    // A click in the open popup of the main window.
    static bool click_popup(int32_t id, int32_t kind = WIDGET_BUTTON) {
        if (g_popup_main.open_id == POPUP_NONE || g_popup_main.shown.list == nullptr) return false;
        return click(*g_popup_main.shown.list, id, kind);
    }
    static void close_slider() { open_popup(g_popup_slider, POPUP_NONE, 0); }
    // One frame of the screen with its popups drawn.
    static void frame() {
        popup_input(g_popup_slider);
        popup_input(g_popup_main);
        screens_run_frame();
        draw_popup(g_popup_main);
        draw_popup(g_popup_slider);
    }
};

// Entered on a scenario dated 900, the screen draws itself whole and opens
// the scenario as 1066; Done takes the typed year and asks for the map
// editor's menu.
TEST_F(ScenarioEditorScreen, EnteredItDrawsItselfAndDoneLeavesForTheMenu) {
    g_scenario.start_year = 900;
    enter();
    EXPECT_EQ(touched_pixels(), g_display.width * g_display.height);
    EXPECT_EQ(g_scenario.start_year, 1066);
    EXPECT_STREQ(g_edit_fields.text_field_text(FIELD_START_YEAR), "1066");
    ASSERT_TRUE(click_main(EDITOR_BUTTON_YEAR));
    EXPECT_EQ(g_edit_fields.current_field, FIELD_START_YEAR);
    g_edit_fields.set_text_field(FIELD_START_YEAR, "1203");
    ASSERT_TRUE(click_main(EDITOR_BUTTON_MONTH));
    EXPECT_EQ(g_scenario.start_month, 1);
    g_screen_state.requested_screen = -1;
    ASSERT_TRUE(click_main(EDITOR_BUTTON_DONE));
    EXPECT_EQ(g_scenario.start_year, 1203);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_EDITOR_MENU);
    EXPECT_EQ(g_screen_state.request_delay, 0);
}

// What each map type offers: a siege map edits the army and its gold and
// pitch, the others the goods, market and popularity; new events on all but
// free-build maps, invasions only on invasion maps.
TEST_F(ScenarioEditorScreen, EachMapTypeOffersItsButtons) {
    struct Case {
        int32_t type, button, popup;  // the main window's popup, or POPUP_SLIDER in the slider window
    };
    const Case cases[] = {
        {0, EDITOR_BUTTON_STARTING, POPUP_EDITOR_STARTING_TROOPS},
        {0, EDITOR_BUTTON_ALLOWED_GOODS, POPUP_NONE},
        {0, EDITOR_BUTTON_POPULARITY, POPUP_NONE},
        {0, EDITOR_BUTTON_SIEGE_GOLD, POPUP_SLIDER},
        {0, EDITOR_BUTTON_NEW_INVASION, POPUP_NONE},
        {0, EDITOR_BUTTON_NEW_TRIGGER, POPUP_EDITOR_TRIGGER_EVENT},
        {1, EDITOR_BUTTON_NEW_INVASION, POPUP_EDITOR_INVASION},
        {1, EDITOR_BUTTON_STARTING, POPUP_EDITOR_STARTING_GOODS},
        {1, EDITOR_BUTTON_SIEGE_GOLD, POPUP_NONE},
        {2, EDITOR_BUTTON_ALLOWED_GOODS, POPUP_EDITOR_ALLOWED_GOODS},
        {2, EDITOR_BUTTON_POPULARITY, POPUP_SLIDER},
        {2, EDITOR_BUTTON_NEW_MESSAGE, POPUP_EDITOR_MESSAGE_EVENT},
        {3, EDITOR_BUTTON_NEW_MESSAGE, POPUP_NONE},
        {3, EDITOR_BUTTON_NEW_TRIGGER, POPUP_NONE},
        {3, EDITOR_BUTTON_NEW_INVASION, POPUP_NONE},
        {3, EDITOR_BUTTON_ALLOWED_BUILDINGS, POPUP_EDITOR_ALLOWED_BUILDINGS},
    };
    for (const Case& c : cases) {
        scenario_clear();
        scenario_type = c.type;
        enter();
        ASSERT_TRUE(click_main(c.button)) << c.button;
        const int32_t shown = c.popup == POPUP_SLIDER ? g_popup_slider.open_id : g_popup_main.open_id;
        EXPECT_EQ(shown, c.popup) << "map type " << c.type << " button " << c.button;
        if (c.popup == POPUP_NONE) {
            EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
            EXPECT_EQ(g_popup_slider.open_id, POPUP_NONE);
        }
        // While a popup is open the page's buttons do nothing.
        if (c.popup != POPUP_NONE && c.popup != POPUP_SLIDER) {
            const int32_t events = g_scenario.event_count;
            ASSERT_TRUE(click_main(EDITOR_BUTTON_NEW_TRIGGER));
            EXPECT_EQ(g_scenario.event_count, events);
        }
        open_popup(g_popup_main, POPUP_NONE, 0);
        close_slider();
    }
}

// The army popup: a troop row's slider offers what the 500 leaves; the
// value typed into its number field is held the same way.
TEST_F(ScenarioEditorScreen, TheArmyPopupsSlidersStopAtFiveHundred) {
    scenario_type = 0;
    g_scenario.starting_troops[0] = 30;
    g_scenario.starting_troops[2] = 450;
    enter();
    ASSERT_TRUE(click_main(EDITOR_BUTTON_STARTING));
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_STARTING_TROOPS);
    ASSERT_TRUE(click_popup(20));
    ASSERT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
    EXPECT_EQ(g_popup_slider.range_min, 0);
    EXPECT_EQ(g_popup_slider.range_max, 50);
    EXPECT_EQ(g_popup_slider.target, &g_scenario.starting_troops[0]);
    close_slider();
    ASSERT_TRUE(click_popup(45));  // tunnellers: their own 5
    EXPECT_EQ(g_popup_slider.range_max, 5);
    close_slider();
    // The number field: typed 100 into the archers' row, 480 + 100 in all.
    ASSERT_TRUE(click_popup(20));
    close_slider();
    ASSERT_TRUE(click_popup(4));  // the number control (kind 4: field 12)
    EXPECT_EQ(g_edit_fields.current_field, FIELD_VALUE);
    g_edit_fields.set_text_field(FIELD_VALUE, "100");
    frame();
    EXPECT_EQ(g_scenario.starting_troops[0], 50);
    EXPECT_STREQ(g_edit_fields.text_field_text(FIELD_VALUE), "50") << "the field shows what was kept";
    ASSERT_TRUE(click_popup(EDITOR_BUTTON_OK));
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
}

// A trigger made by clicks: the date condition goes when gold is chosen;
// the gold slider ranges 1..25000; Esc in the conditions returns to the
// trigger; OK lists it; picked from the list it opens again and is deleted.
TEST_F(ScenarioEditorScreen, ATriggerMadeByClicks) {
    scenario_type = 2;
    enter();
    g_edit_fields.set_text_field(FIELD_START_YEAR, "1150");
    ASSERT_TRUE(click_main(EDITOR_BUTTON_NEW_TRIGGER));
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_TRIGGER_EVENT);
    ASSERT_EQ(g_scenario.event_count, 1);
    EXPECT_STREQ(g_edit_fields.text_field_text(FIELD_EVENT_YEAR), "1150");
    ASSERT_TRUE(click_popup(TRIGGER_BUTTON_CONDITIONS));
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_CONDITIONS);
    frame();
    ASSERT_TRUE(click_popup(CONDITION_BUTTON_FIRST + TRIGGER_COND_GOLD));
    ASSERT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
    EXPECT_EQ(g_popup_slider.range_min, 1);
    EXPECT_EQ(g_popup_slider.range_max, 25000);
    EXPECT_EQ(g_popup_slider.target_short, &g_scenario.events[0].trigger.conditions[TRIGGER_COND_GOLD].amount);
    g_scenario.events[0].trigger.conditions[TRIGGER_COND_GOLD].amount = 700;  // as the knob writes it
    frame();
    EXPECT_NE(g_scenario_editor.slider_time, 0u) << "the slider's change is stamped";
    close_slider();
    // A right click right after the slider keeps the condition.
    ASSERT_TRUE(click_popup(CONDITION_BUTTON_FIRST + TRIGGER_COND_GOLD, WIDGET_RIGHT_BUTTON));
    EXPECT_EQ(g_scenario.events[0].trigger.conditions[TRIGGER_COND_GOLD].on, 1);
    // The right press that closes an untouched slider does not switch the
    // slot off under it; a second one a second later does.
    ASSERT_TRUE(click_popup(CONDITION_BUTTON_FIRST + TRIGGER_COND_POPULATION));
    ASSERT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
    EXPECT_EQ(g_scenario_editor.slider_time, 0u);
    g_cursor_set.right_pressed = 1;
    popup_input(g_popup_slider);
    g_cursor_set.right_pressed = 0;
    EXPECT_EQ(g_popup_slider.open_id, POPUP_NONE);
    ASSERT_TRUE(click_popup(CONDITION_BUTTON_FIRST + TRIGGER_COND_POPULATION, WIDGET_RIGHT_BUTTON));
    EXPECT_EQ(g_scenario.events[0].trigger.conditions[TRIGGER_COND_POPULATION].on, 1);
    host_.clock_ms += 1000;
    ASSERT_TRUE(click_popup(CONDITION_BUTTON_FIRST + TRIGGER_COND_POPULATION, WIDGET_RIGHT_BUTTON));
    EXPECT_EQ(g_scenario.events[0].trigger.conditions[TRIGGER_COND_POPULATION].on, 0);
    escape_key();
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_TRIGGER_EVENT);
    const TriggerBody& t = g_scenario.events[0].trigger;
    EXPECT_EQ(t.conditions[TRIGGER_COND_DATE].on, 0);
    EXPECT_EQ(t.conditions[TRIGGER_COND_GOLD].on, 1);
    EXPECT_EQ(t.conditions[TRIGGER_COND_GOLD].amount, 700);
    // The action: the plague with a count slider 1..10.
    ASSERT_TRUE(click_popup(TRIGGER_BUTTON_ACTION));
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_ACTIONS);
    ASSERT_TRUE(click_popup(ACTION_BUTTON_FIRST + TRIGGER_ACTION_PLAGUE));
    EXPECT_EQ(g_scenario.events[0].trigger.action, TRIGGER_ACTION_PLAGUE);
    ASSERT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
    EXPECT_EQ(g_popup_slider.range_min, 1);
    EXPECT_EQ(g_popup_slider.range_max, 10);
    close_slider();
    EXPECT_FALSE(click_popup(ACTION_BUTTON_FIRST + TRIGGER_ACTION_FREEZE_TIME)) << "not offered";
    frame();
    ASSERT_TRUE(click_popup(EDITOR_BUTTON_OK));
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_TRIGGER_EVENT);
    g_edit_fields.set_text_field(FIELD_EVENT_YEAR, "1151");
    ASSERT_TRUE(click_popup(EDITOR_BUTTON_OK));
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
    EXPECT_EQ(g_scenario.events[0].year, 1151);
    EXPECT_TRUE(scenario_event_valid(g_scenario.events[0], true));
    frame();
    // Picked from the list, it opens again; Delete removes it.
    ASSERT_TRUE(click_row(0));
    EXPECT_EQ(g_popup_main.open_id, POPUP_EDITOR_TRIGGER_EVENT);
    EXPECT_EQ(g_scenario_editor.selected_row, 0);
    ASSERT_TRUE(click_popup(EDITOR_BUTTON_DELETE));
    EXPECT_EQ(g_scenario.event_count, 0);
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
    // A row without an event opens nothing.
    ASSERT_TRUE(click_row(3));
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
}

// A message event through the picker: the advisers' messages listed, one
// chosen, OK lists the event; a trigger's message chosen the same way
// returns to the action popup, also right after a message event was made.
TEST_F(ScenarioEditorScreen, MessagesThroughThePicker) {
    std::vector<uint8_t> lib;
    put_i32(lib, 3);
    const std::u16string texts[] = {u"Welcome, my lord.", u"The harvest is in.", u"Riders from the east!"};
    const int32_t kinds[] = {SPEAKER_CIVIL, SPEAKER_CIVIL, SPEAKER_MILITARY};
    for (int32_t i = 0; i < 3; ++i) {
        put_i32(lib, kinds[i]);
        put_i32(lib, 3 - i);
        put_i32(lib, 0);
        put_i32(lib, static_cast<int32_t>(texts[i].size()));
        for (char16_t c : texts[i]) {
            lib.push_back(static_cast<uint8_t>(c));
            lib.push_back(static_cast<uint8_t>(c >> 8));
        }
        lib.push_back(0);
        lib.push_back(0);
    }
    ASSERT_TRUE(g_message_library.load_from(lib.data(), lib.size(), "test.mlb"));
    scenario_type = 2;
    enter();
    ASSERT_TRUE(click_main(EDITOR_BUTTON_NEW_MESSAGE));
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_MESSAGE_EVENT);
    EXPECT_EQ(g_scenario_editor.picker_count, 2) << "the civil adviser's two";
    EXPECT_EQ(g_scenario_editor.picker_list[0], 1) << "by speech number";
    frame();
    ASSERT_TRUE(click_popup(0));
    EXPECT_EQ(g_scenario_editor.picker_message, 1);
    ASSERT_TRUE(click_popup(EDITOR_BUTTON_OK));
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
    ASSERT_EQ(g_scenario.event_count, 1);
    EXPECT_EQ(g_scenario.events[0].message, 1);

    // A second one left without a message is gone at OK.
    ASSERT_TRUE(click_main(EDITOR_BUTTON_NEW_MESSAGE));
    ASSERT_TRUE(click_popup(EDITOR_BUTTON_OK));
    EXPECT_EQ(g_scenario.event_count, 1);

    // A trigger's message: the military adviser's, through the action popup.
    ASSERT_TRUE(click_main(EDITOR_BUTTON_NEW_TRIGGER));
    ASSERT_TRUE(click_popup(TRIGGER_BUTTON_ACTION));
    ASSERT_TRUE(click_popup(ACTION_BUTTON_FIRST + TRIGGER_ACTION_MESSAGE));
    ASSERT_TRUE(click_popup(40));
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_MESSAGE_EDIT);
    ASSERT_TRUE(click_popup(FILTER_SUB_FIRST + 1));  // the military adviser
    EXPECT_EQ(g_scenario_editor.picker_count, 1);
    ASSERT_TRUE(click_popup(0));
    ASSERT_TRUE(click_popup(EDITOR_BUTTON_OK));
    EXPECT_EQ(g_popup_main.open_id, POPUP_EDITOR_ACTIONS);
    const ScenarioEvent* e = editor_event();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->message, 2);
    frame();
}

// The picker for the map's description: 13 rows, a row clicked twice
// within 500 ms confirms it and the screen is entered again; a slower
// second click only chooses.
TEST_F(ScenarioEditorScreen, TheDescriptionPickerTakesADoubleClick) {
    std::vector<uint8_t> lib;
    put_i32(lib, 2);
    for (int32_t i = 0; i < 2; ++i) {
        const std::u16string text = i == 0 ? u"A quiet valley." : u"A river runs through it.";
        put_i32(lib, SPEAKER_BRIEFING);
        put_i32(lib, 2 - i);
        put_i32(lib, 0);
        put_i32(lib, static_cast<int32_t>(text.size()));
        for (char16_t c : text) {
            lib.push_back(static_cast<uint8_t>(c));
            lib.push_back(static_cast<uint8_t>(c >> 8));
        }
        lib.push_back(0);
        lib.push_back(0);
    }
    ASSERT_TRUE(g_message_library.load_from(lib.data(), lib.size(), "test.mlb"));
    enter();
    editor_open_description_picker(0);
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_MESSAGE_PICKER);
    const ScenarioEditor& e = g_scenario_editor;
    EXPECT_EQ(e.picker_visible, PICKER_ROWS_POPUP);
    EXPECT_EQ(e.picker_mode, PICKER_MAP_DESCRIPTION);
    ASSERT_EQ(e.picker_count, 2);
    EXPECT_EQ(e.picker_row, 1) << "message 0 (speech 2) shown on the second row";
    frame();
    g_screen_state.requested_screen = -1;
    ASSERT_TRUE(click_popup(0));
    host_.clock_ms += PICKER_DOUBLE_CLICK_MS;
    ASSERT_TRUE(click_popup(0));
    EXPECT_EQ(g_popup_main.open_id, POPUP_EDITOR_MESSAGE_PICKER) << "500 ms apart: not a double click";
    EXPECT_EQ(e.picker_message, 1);
    host_.clock_ms += PICKER_DOUBLE_CLICK_MS - 1;
    ASSERT_TRUE(click_popup(0));
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
    EXPECT_EQ(e.picker_message, 1);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_SCENARIO_EDITOR);
}

// The allowed buildings: a row's switch, the barracks' "!" with its seven
// toggles and the way back, the list scrolled by its step buttons.
TEST_F(ScenarioEditorScreen, AllowedBuildingsAndTheirToggles) {
    scenario_type = 2;
    enter();
    ASSERT_TRUE(click_main(EDITOR_BUTTON_ALLOWED_BUILDINGS));
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_ALLOWED_BUILDINGS);
    frame();
    ASSERT_TRUE(click_popup(EDITOR_BUILDING_SWITCH + 12));
    EXPECT_EQ(g_scenario.group_switches[12], 0);
    ASSERT_TRUE(click_popup(EDITOR_BUILDING_TOGGLES + 5));  // a tower's row: no toggles
    EXPECT_EQ(g_popup_main.open_id, POPUP_EDITOR_ALLOWED_BUILDINGS);
    ASSERT_TRUE(click_popup(EDITOR_BUILDING_TOGGLES + 12));  // the barracks
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_BUILDING_TOGGLES);
    frame();
    ASSERT_TRUE(click_popup(4));
    EXPECT_EQ(g_scenario.feature_switches[4], 0);
    ASSERT_TRUE(click_popup(EDITOR_BUTTON_TOGGLES_OK));
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_ALLOWED_BUILDINGS);
    ASSERT_TRUE(click_popup(-2));
    ASSERT_TRUE(click_popup(-2));
    EXPECT_EQ(g_scenario_editor.buildings_top, 2);
    // Row 44 (the fletcher) shows at visible row 4: its "!" opens the
    // workshops' three toggles.
    g_scenario_editor.buildings_top = 40;
    ASSERT_TRUE(click_popup(EDITOR_BUILDING_TOGGLES + 4));
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_BUILDING_TOGGLES_SMALL);
    ASSERT_TRUE(click_popup(1));  // the pole turner's, in the middle
    EXPECT_EQ(g_scenario.panel_options[2], 0);
    frame();
    ASSERT_TRUE(click_popup(EDITOR_BUTTON_TOGGLES_OK));
    ASSERT_TRUE(click_popup(EDITOR_BUTTON_OK));
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
}

// Every label the editor draws from its text group is a text of the kit.
TEST(ScenarioEditorTexts, TheKitNamesEveryLabel) {
    std::vector<int32_t> items = {2,   3,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  19,  24,
                                  25,  36,  37,  38,  39,  40,  41,  42,  43,  46,  79,  100, 101, 104, 105,
                                  146, 156, 163, 164, 168, 169, 171, 172, 173, 200, 201, 202, 203, 206, 207,
                                  208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219};
    for (int32_t row = 0; row < EDITOR_GOODS_ROWS_SHOWN; ++row) items.push_back(50 + row);
    for (int32_t t : EDITOR_TROOP_TITLES) items.push_back(t);
    for (int32_t t : EDITOR_SIEGE_TITLES) items.push_back(t);
    for (int32_t t : INVASION_TROOP_TITLES) items.push_back(t);
    for (int32_t a = 0; a <= TRIGGER_ACTION_LAST; ++a) items.push_back(editor_action_label(a));
    for (int32_t slot : OFFERED_CONDITIONS) items.push_back(editor_condition_label(slot));
    for (int32_t item : items) {
        const std::string text = datakit::text_of_item(199, item);
        EXPECT_FALSE(text.empty() || text == datakit::TEXT_TABLE_BLANK) << "item " << item;
    }
    EXPECT_STREQ(datakit::text_of_item(199, editor_action_label(TRIGGER_ACTION_PLAGUE)), "Plague");
    EXPECT_STREQ(datakit::text_of_item(199, editor_action_label(TRIGGER_ACTION_FIRE)), "Fire");
    EXPECT_FALSE(datakit::make_text_table().empty()) << "the texts fit the table";
}

}  // namespace
}  // namespace vk
