// The scenario editor's screen entered as the map editor's menu enters it,
// its buttons and popups clicked through their widget lists: the buttons a
// map type offers, the army popup's slider ranges, a trigger made through
// its condition popup, a message event through the picker, the allowed
// buildings with their toggles, and Done. The kit names every label.
#include "ui/editor/scenario_editor_screen.h"

#include "../../../tools/datakit/text_table_image.h"
#include "../../platform/text/text_fixture.h"

#include "missions/message_library.h"
#include "missions/scenario.h"
#include "missions/scenario_editor.h"
#include "net/game_facts.h"
#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/mouse.h"
#include "platform/input/window_procedure.h"
#include "platform/input/text_fields.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/editor/scenario_event_popups.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/hot_key_actions.h"
#include "ui/popups.h"
#include "ui/sprite_buttons.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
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

// The main page's controls stand where the page places them, each with its
// id: the start date, Done, the start values, the allowed buildings, the
// new-event buttons and the developer's three controls.
TEST_F(ScenarioEditorScreen, TheMainPagesControlsStandInTheirPlaces) {
    struct Place {
        int32_t id, x, y;
    };
    const Place places[] = {
        {1, 180, 110},  {-1, 20, 110},  {-5, 20, 80},   {3, 620, 567},  {41, 20, 155},  {38, 20, 195},
        {79, 20, 235},  {168, 20, 195}, {169, 20, 235}, {171, 20, 275}, {17, 440, 510}, {42, 270, 510},
        {43, 610, 510}, {61, 20, 355},  {166, 20, 395}, {167, 20, 435},
    };
    enter();
    for (const Place& p : places) {
        const Widget* w = find(*g_ui_root.active_list, p.id);
        ASSERT_NE(w, nullptr) << p.id;
        EXPECT_EQ(w->x, p.x) << p.id;
        EXPECT_EQ(w->y, p.y) << p.id;
        EXPECT_EQ(w->on_input, editor_main_action) << p.id;
    }
}

// The toggles of the workshops' second products are their pictures (sprite
// buttons 457, 458, 459 at x 92, 186, 280: the fletcher's option 0, the
// pole turner's 2, the blacksmith's 1); the barracks' seven, pictures 460 to
// 466 at x 55, 196, 102, 243, 149, 290, 337, switch features 0 to 6.
TEST_F(ScenarioEditorScreen, TheTogglesPicturesPlacesAndSwitches) {
    scenario_type = 2;
    enter();
    ASSERT_TRUE(click_main(EDITOR_BUTTON_ALLOWED_BUILDINGS));
    g_scenario_editor.buildings_top = 40;  // row 44, the fletcher, at visible row 4
    ASSERT_TRUE(click_popup(EDITOR_BUILDING_TOGGLES + 4));
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_BUILDING_TOGGLES_SMALL);
    struct Workshop {
        int32_t id, x, picture, option;
    };
    for (const Workshop& t : {Workshop{0, 92, 457, 0}, Workshop{1, 186, 458, 2}, Workshop{2, 280, 459, 1}}) {
        const Widget* w = find(*g_popup_main.shown.list, t.id);
        ASSERT_NE(w, nullptr) << t.id;
        EXPECT_EQ(w->x, t.x) << t.id;
        EXPECT_EQ(w->y, 60) << t.id << ": the three in one row";
        EXPECT_EQ(w->style, WIDGET_STYLE_SPRITE) << t.id;
        EXPECT_EQ(w->param & WIDGET_KIND_MASK, t.picture) << t.id;
        for (int16_t& o : g_scenario.panel_options) o = 1;
        ASSERT_TRUE(click_popup(t.id));
        for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(g_scenario.panel_options[k], k == t.option ? 0 : 1) << t.id;
    }
    ASSERT_TRUE(click_popup(EDITOR_BUTTON_TOGGLES_OK));
    g_scenario_editor.buildings_top = 0;
    ASSERT_TRUE(click_popup(EDITOR_BUILDING_TOGGLES + 12));  // the barracks
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_BUILDING_TOGGLES);
    const int32_t xs[] = {55, 196, 102, 243, 149, 290, 337};
    for (int32_t f = 0; f < 7; ++f) {
        const Widget* w = find(*g_popup_main.shown.list, f);
        ASSERT_NE(w, nullptr) << f;
        EXPECT_EQ(w->x, xs[f]) << f;
        EXPECT_EQ(w->y, 60) << f << ": the seven in one row";
        EXPECT_EQ(w->style, WIDGET_STYLE_SPRITE) << f;
        EXPECT_EQ(w->param & WIDGET_KIND_MASK, 460 + f) << f;
        for (int16_t& v : g_scenario.feature_switches) v = 1;
        ASSERT_TRUE(click_popup(f));
        for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(g_scenario.feature_switches[k], k == f ? 0 : 1) << f;
    }
}

// A workshop toggle draws its picture (its lit look under the pointer) and,
// while the product is not made, the cross (collection 46 frame 45) over
// its middle.
TEST_F(ScenarioEditorScreen, AWorkshopToggleIsItsPictureCrossedWhenOff) {
    using test::Gm1File;
    using test::Rle;
    constexpr uint16_t RED = 0x7C00, LIT = 0x03E0, BLUE = 0x001F, OTHER = 0x4210;  // as the kit's files hold them
    constexpr uint16_t PICTURE_FILE = RED, CROSS_FILE = BLUE;
    SpriteStore& store = test::SpriteFixture::empty_game_store();
    Gm1File icons;
    for (int32_t f = 1; f <= 421; ++f) {
        const bool picture = f == 416 || f == 418 || f == 420, lit = f == 417 || f == 419 || f == 421;
        const uint16_t c = picture ? PICTURE_FILE : lit ? LIT : f == 45 ? CROSS_FILE : OTHER;
        const int16_t size = picture || lit ? 90 : f == 45 ? 24 : 2;
        icons.add(size, size, Rle::image(size, size, [c](int, int) { return c; }).bytes);
    }
    const std::vector<uint8_t> bytes = icons.bytes();
    ASSERT_TRUE(store.load_gm1_bytes(46, bytes.data(), bytes.size()));
    scenario_type = 2;
    enter();
    ASSERT_TRUE(click_main(EDITOR_BUTTON_ALLOWED_BUILDINGS));
    g_scenario_editor.buildings_top = 40;
    ASSERT_TRUE(click_popup(EDITOR_BUILDING_TOGGLES + 4));
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_BUILDING_TOGGLES_SMALL);
    int32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(popup_client_rect(g_popup_main, x, y, w, h));
    const Display& d = g_display;
    // Red and blue on the display (5-6-5 widens the red's place by a bit).
    const uint16_t PICTURE = d.pixel_format == PIXEL_FORMAT_565 ? 0xF800 : RED, CROSS = BLUE;
    auto at = [&](int32_t px, int32_t py) { return d.back_pixels[py * d.width + px]; };
    auto count = [&](int32_t x0, uint16_t colour) {
        int32_t n = 0;
        for (int32_t py = y + 60; py < y + 150; ++py)
            for (int32_t px = x + x0; px < x + x0 + 90; ++px) n += at(px, py) == colour ? 1 : 0;
        return n;
    };
    for (int16_t& o : g_scenario.panel_options) o = 1;
    g_scenario.panel_options[2] = 0;  // the pole turner's pikes (the middle toggle) off
    frame();
    EXPECT_EQ(count(92, PICTURE), 90 * 90) << "the fletcher's picture, whole";
    EXPECT_EQ(count(186, CROSS), 24 * 24) << "the pole turner's crossed";
    EXPECT_EQ(count(186, PICTURE), 90 * 90 - 24 * 24);
    // The cross's 24 pixels square on the 90's middle: from 33 to 56.
    int32_t left = 1000, top = 1000, right = -1, bottom = -1;
    for (int32_t py = y + 60; py < y + 150; ++py)
        for (int32_t px = x + 186; px < x + 276; ++px)
            if (at(px, py) == CROSS) {
                left = std::min(left, px - x - 186), right = std::max(right, px - x - 186);
                top = std::min(top, py - y - 60), bottom = std::max(bottom, py - y - 60);
            }
    EXPECT_EQ(left, 33);
    EXPECT_EQ(right, 56);
    EXPECT_EQ(top, 33);
    EXPECT_EQ(bottom, 56);
    EXPECT_EQ(count(280, CROSS), 0);
}

// A barracks toggle draws its picture (collection 174, frame 1 + feature)
// and, while its troop is not trained, the cross (collection 46 frame 45)
// over its middle; the pictures stand apart, each whole.
TEST_F(ScenarioEditorScreen, ABarracksToggleIsItsTroopsPictureCrossedWhenOff) {
    using test::Gm1File;
    using test::Rle;
    constexpr uint16_t BLUE = 0x001F, OTHER = 0x4210;
    SpriteStore& store = test::SpriteFixture::empty_game_store();
    // Each troop's picture a colour of its own, 45 x 30.
    auto troop_colour = [](int32_t frame) { return static_cast<uint16_t>(0x0400 * frame); };
    Gm1File troops;
    for (int32_t f = 1; f <= 16; ++f) {
        const uint16_t c = troop_colour(f);
        troops.add(45, 30, Rle::image(45, 30, [c](int, int) { return c; }).bytes);
    }
    Gm1File icons;
    for (int32_t f = 1; f <= 45; ++f) {
        const int16_t size = f == 45 ? 24 : 2;
        const uint16_t c = f == 45 ? BLUE : OTHER;
        icons.add(size, size, Rle::image(size, size, [c](int, int) { return c; }).bytes);
    }
    const std::vector<uint8_t> troop_bytes = troops.bytes(), icon_bytes = icons.bytes();
    ASSERT_TRUE(store.load_gm1_bytes(174, troop_bytes.data(), troop_bytes.size()));
    ASSERT_TRUE(store.load_gm1_bytes(46, icon_bytes.data(), icon_bytes.size()));
    scenario_type = 2;
    enter();
    ASSERT_TRUE(click_main(EDITOR_BUTTON_ALLOWED_BUILDINGS));
    ASSERT_TRUE(click_popup(EDITOR_BUILDING_TOGGLES + 12));  // the barracks
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_BUILDING_TOGGLES);
    int32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(popup_client_rect(g_popup_main, x, y, w, h));
    const Display& d = g_display;
    // A file colour as the display shows it (5-6-5 moves red and green).
    auto shown = [&](uint16_t c) {
        if (d.pixel_format != PIXEL_FORMAT_565) return c;
        return static_cast<uint16_t>(((c & 0x7FE0) << 1) | (c & 0x1F));
    };
    auto count = [&](int32_t x0, uint16_t colour) {
        int32_t n = 0;
        for (int32_t py = y + 60; py < y + 90; ++py)
            for (int32_t px = x + x0; px < x + x0 + 45; ++px) n += d.back_pixels[py * d.width + px] == colour;
        return n;
    };
    for (int16_t& v : g_scenario.feature_switches) v = 1;
    g_scenario.feature_switches[2] = 0;  // the third troop (at x 102) not trained
    frame();
    const int32_t xs[] = {55, 196, 102, 243, 149, 290, 337};
    for (int32_t f = 0; f < 7; ++f) {
        const uint16_t picture = shown(troop_colour(1 + f));
        if (f == 2) {
            EXPECT_EQ(count(xs[f], shown(BLUE)), 24 * 24) << "crossed";
            EXPECT_EQ(count(xs[f], picture), 45 * 30 - 24 * 24) << "under the cross";
        } else {
            EXPECT_EQ(count(xs[f], picture), 45 * 30) << "feature " << f << "'s picture, whole";
            EXPECT_EQ(count(xs[f], shown(BLUE)), 0) << f;
        }
    }
}

// The troop total lines of the army popup (at (24, 300) of the popup) and
// of the invasion popup (at (24, 384)): text 82 item 16 in the label
// colour, the total 8 pixels after it in white, and nothing more on the
// line (no "/ 500").
TEST_F(ScenarioEditorScreen, TheTotalLinesAreTheTroopCountsLabelAndTheTotal) {
    test::TextFixture glyphs;
    const std::unique_ptr<TextSystem> held = std::make_unique<TextSystem>(g_text_system);
    std::vector<std::vector<std::u16string>> groups(200);
    groups[82] = std::vector<std::u16string>(17, u"x");
    groups[82][16] = u"TTTTTTTTTT";
    groups[199] = std::vector<std::u16string>(260, u"x");
    const std::vector<uint8_t> table = test::text_table_bytes(groups);
    ASSERT_EQ(g_text_system.load_text_table_bytes(table.data(), table.size()), 1);
    g_text_system.sprites = &glyphs.store;
    g_text_system.set_up_fonts();
    g_text_system.text_target = 0;
    // The two colours as the text system draws them.
    const Display& d = g_display;
    auto colour_of = [&](uint32_t colour) {
        glyphs.fx.clear(0);
        g_text_system.draw_text("T", 0, 0, 0, static_cast<int32_t>(colour), 18, 0, 0);
        for (int32_t i = 0; i < d.width * 40; ++i)
            if (d.back_pixels[i] != 0) return d.back_pixels[i];
        return uint16_t{0};
    };
    const uint16_t label_colour = colour_of(FRONTEND_TEXT_NORMAL), white = colour_of(0x00FFFFFF);
    ASSERT_NE(label_colour, white);
    // The top row of the ink of a line drawn at y.
    auto ink_top_at = [&](int32_t line_y) {
        glyphs.fx.clear(0);
        g_text_system.draw_text("T", 0, line_y, 0, 0x00FFFFFF, 18, 0, 0);
        for (int32_t py = line_y - 10; py < line_y + 30; ++py)
            if (d.back_pixels[py * d.width + 1] != 0) return py;
        return -1;
    };

    struct Case {
        const char* what;
        int32_t scenario_type, button, popup, line_y;
    };
    const Case cases[] = {
        {"the siege army", 0, EDITOR_BUTTON_STARTING, POPUP_EDITOR_STARTING_TROOPS, 300},
        {"an invasion", 1, EDITOR_BUTTON_NEW_INVASION, POPUP_EDITOR_INVASION, 384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_popup(g_popup_main, POPUP_NONE, 0);
        scenario_clear();
        g_scenario_editor = ScenarioEditor{};
        scenario_type = c.scenario_type;
        g_scenario.starting_troops[0] = 30;
        g_scenario.starting_troops[3] = 12;
        enter();
        ASSERT_TRUE(click_main(c.button));
        ASSERT_EQ(g_popup_main.open_id, c.popup);
        if (ScenarioEvent* e = editor_event(); c.popup == POPUP_EDITOR_INVASION) {
            ASSERT_NE(e, nullptr);
            e->invasion.troops[0] = 30;
            e->invasion.troops[3] = 12;
        }
        const int32_t ink_top = ink_top_at(c.line_y);
        ASSERT_GE(ink_top, 0);
        int32_t x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(popup_client_rect(g_popup_main, x, y, w, h));
        glyphs.fx.clear(0);
        frame();
        int32_t label_left = 10000, label_right = -1, total_left = 10000, total_right = -1, other = 0, label_top = -1,
                total_top = -1;
        for (int32_t py = y + c.line_y - 6; py < y + c.line_y + 22; ++py)
            for (int32_t px = x; px < x + w; ++px) {
                const uint16_t v = d.back_pixels[py * d.width + px];
                if (v == label_colour) {
                    label_left = std::min(label_left, px), label_right = std::max(label_right, px);
                    if (label_top < 0) label_top = py;
                } else if (v == white) {
                    total_left = std::min(total_left, px), total_right = std::max(total_right, px);
                    if (total_top < 0) total_top = py;
                } else if (v != 0) ++other;
            }
        const int32_t label = g_text_system.text_width("TTTTTTTTTT", 18);
        EXPECT_EQ(label_left, x + 24) << "the label at x 24";
        EXPECT_EQ(label_top - y, ink_top) << "the line at its y";
        EXPECT_EQ(total_top - y, ink_top) << "the total on the same line";
        // A text's width runs to the pen after its last glyph (a glyph's
        // spacing past its ink).
        EXPECT_LT(label_right, x + 24 + label);
        EXPECT_GE(label_right, x + 24 + label - 2);
        EXPECT_EQ(total_left, x + 24 + label + 8) << "the total 8 after it";
        const int32_t total = g_text_system.text_width("42", 18);
        EXPECT_LT(total_right, x + 24 + label + 8 + total) << "the total, 42";
        EXPECT_GE(total_right, x + 24 + label + 8 + total - 2);
        EXPECT_EQ(other, 0) << "nothing else on the line";
    }
    g_text_system = *held;
}

// The developer's three controls: hidden and idle until the developer
// switch (Alt+` on the editor) is on; then a slider 0..10000 over a copy of
// a game-wide value taken when the editor is entered, every change written
// back; a value 0..4 shown as a ration level (text 23 items 3, 4, 5, 6,
// 12) and one 0..9 shown as a tax level (text 19 items 7 to 16), each
// stepped round by a click.
TEST_F(ScenarioEditorScreen, TheDevelopersControlsBehindTheSwitch) {
    register_hot_key_actions();
    const auto alt = [](int32_t key) {
        WindowMessage m;
        m.kind = Msg::SysKeyDown;
        m.key = key;
        window_procedure(m);
        m.kind = Msg::SysKeyUp;
        window_procedure(m);
    };
    scenario_editor_extra_controls = 0;
    editor_dev_value = 1234;
    editor_dev_rations = editor_dev_tax = 0;
    scenario_type = 2;
    enter();
    EXPECT_EQ(editor_dev_slider_copy, 1234) << "the copy taken on entry";
    ASSERT_TRUE(click_main(EDITOR_BUTTON_DEV_SLIDER));
    ASSERT_TRUE(click_main(EDITOR_BUTTON_DEV_RATIONS));
    ASSERT_TRUE(click_main(EDITOR_BUTTON_DEV_TAX));
    EXPECT_EQ(g_popup_slider.open_id, POPUP_NONE) << "no slider without the switch";
    EXPECT_EQ(editor_dev_rations, 0);
    EXPECT_EQ(editor_dev_tax, 0);

    alt(vkey::OEM_3);
    ASSERT_EQ(scenario_editor_extra_controls, 1);
    ASSERT_TRUE(click_main(EDITOR_BUTTON_DEV_SLIDER));
    ASSERT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
    EXPECT_EQ(g_popup_slider.range_min, 0);
    EXPECT_EQ(g_popup_slider.range_max, 10000);
    EXPECT_EQ(g_popup_slider.target, &editor_dev_slider_copy);
    *g_popup_slider.target = 7000;  // as the slider writes while it moves
    frame();
    EXPECT_EQ(editor_dev_value, 7000) << "written back at once";
    *g_popup_slider.target = 20;
    frame();
    EXPECT_EQ(editor_dev_value, 20);
    close_slider();

    const int32_t rations[] = {4, 5, 6, 12, 3, 4};
    for (int32_t item : rations) {
        ASSERT_TRUE(click_main(EDITOR_BUTTON_DEV_RATIONS));
        int32_t group = 0, shown = 0;
        editor_dev_rations_text(editor_dev_rations, group, shown);
        EXPECT_EQ(group, 23);
        EXPECT_EQ(shown, item);
    }
    for (int32_t k = 1; k <= 11; ++k) {
        ASSERT_TRUE(click_main(EDITOR_BUTTON_DEV_TAX));
        int32_t group = 0, shown = 0;
        editor_dev_tax_text(editor_dev_tax, group, shown);
        EXPECT_EQ(group, 19);
        EXPECT_EQ(shown, 7 + k % 10) << k;
    }
    // The value kept while the editor is left; entered again, the copy is
    // the value.
    editor_dev_value = 555;
    enter();
    EXPECT_EQ(editor_dev_slider_copy, 555);
    alt(vkey::OEM_7);
    EXPECT_EQ(scenario_editor_extra_controls, 0) << "Alt+' turns the switch off again";
    scenario_editor_extra_controls = 0;
}

// Every label the editor draws from its text group is a text of the kit.
TEST(ScenarioEditorTexts, TheKitNamesEveryLabel) {
    std::vector<int32_t> items = {2,   3,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  19,  24,
                                  25,  36,  37,  38,  39,  40,  41,  42,  43,  46,  79,  100, 101, 104, 105,
                                  146, 156, 163, 164, 168, 169, 171, 172, 173, 200, 201, 202, 203, 206, 207,
                                  208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 61,  166, 167};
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
    // The army's total line borrows the troop count's label of the reports.
    EXPECT_STREQ(datakit::text_of_item(82, 16), "Troops in all:");
    EXPECT_FALSE(datakit::make_text_table().empty()) << "the texts fit the table";
}

// Each row of the allowed-buildings list names what its switch allows, read
// through the game's text table as the kit writes it: the row's label item
// of text group 8 (the table of building groups), in the list's order.
TEST(ScenarioEditorTexts, EveryAllowedBuildingsRowNamesItsBuildings) {
    const std::vector<uint8_t> bytes = datakit::make_text_table();
    ASSERT_FALSE(bytes.empty());
    const TextSystem held = g_text_system;
    ASSERT_EQ(g_text_system.load_text_table_bytes(bytes.data(), bytes.size()), 1);
    const char* const names[] = {
        "Wooden keep",
        "Stone keep",
        "Great keep",
        "Fortress",
        "Citadel",
        "Lookout tower",
        "Small turret",
        "Defence turret",
        "Square tower",
        "Round tower",
        "Stone walls and stairs",
        "Wooden wall",
        "Wooden barracks",
        "Stone barracks",
        "Armoury",
        "Wooden gatehouse",
        "Small stone gatehouse",
        "Large stone gatehouse",
        "Moats",
        "Drawbridge",
        "Brazier",
        "Killing pit",
        "Pitch ditch",
        "War dog cage",
        "Stables",
        "Engineer's guild",
        "Tunneller's guild",
        "Oil smelter",
        "Well",
        "Catapult",
        "Trebuchet",
        "Siege tower",
        "Battering ram",
        "Portable shield",
        "Mangonel (on a tower)",
        "Ballista (on a tower)",
        "Stockpile",
        "Stone quarry and ox tether",
        "Iron mine",
        "Pitch rig",
        "Marketplace",
        "Blacksmith's workshop",
        "Armourer's workshop",
        "Tanner's workshop",
        "Fletcher's workshop",
        "Poleturner's workshop",
        "Hunter's hut",
        "Wheat farm",
        "Apple orchard",
        "Hops farm",
        "Dairy farm",
        "Granary",
        "Mill",
        "Bakery",
        "Brewery",
        "Inn",
        "Woodcutter's hut",
        "House",
        "Healer's hut",
        "Chapel",
        "Church",
        "Cathedral",
        "Decorations: flags, gardens and maypole",
        "Stocks and gallows",
    };
    ASSERT_EQ(editor_building_rows(), static_cast<int32_t>(std::size(names)));
    for (int32_t row = 0; row < editor_building_rows(); ++row)
        EXPECT_STREQ(editor_building_row_name(row), names[row]) << "row " << row;
    EXPECT_STREQ(editor_building_row_name(-1), "");
    EXPECT_STREQ(editor_building_row_name(editor_building_rows()), "");
    g_text_system = held;
}

}  // namespace
}  // namespace vk
