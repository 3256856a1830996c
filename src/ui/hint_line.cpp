/*
 * Keeps one message for the interface's message area and draws it at the current widget's place.
 * hint_line_set stores a message if its priority allows, hint_line_age ends it in time and moves
 * the ticker, and hint_line_draw turns its kind into words, amounts, icons and stocks; all three
 * share g_hint_line. Drawing also records in g_hint_line_band which part of the screen the words
 * take. bottom_clear_of_hint lifts other text above such a band, so that text has to be placed
 * after the hint line has been drawn in the same frame.
 */
#include "ui/hint_line.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"
#include "ui/ingame/game_views.h"
#include "ui/notice_receiver.h"
#include "ui/ingame/map_pointer.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"
#include "world/world_view.h"

#include <algorithm>

namespace vk {

HintLine g_hint_line;
HintLineBand g_hint_line_band;

namespace {

// Without a host the clock stands at 0, so timed messages do not run out and the ticker does not
// move; per-frame messages still end, as they count calls of hint_line_age.
uint32_t now_ms() { return host() ? host()->millis() : 0; }

constexpr int32_t HINT_FONT = 18;
constexpr int32_t HINT_WRAPPED_FONT = 17;
constexpr int32_t HINT_COLOUR = 0x00C2F0EB;
constexpr int32_t HINT_HIGHLIGHT = 0x00CCFAFF;
constexpr int32_t HINT_SHADOW = 0x00000000;
constexpr int32_t ICON_COLLECTION = 46;
constexpr int32_t ICON_WOOD = 126, ICON_STONE = 123, ICON_IRON = 125, ICON_PITCH = 155, ICON_GOLD = 124;
// The position is the category, so the order matters: category 0 gives text 235 and category 9
// gives 256.
constexpr int32_t UNIT_ROW_TEXTS[] = {235, 234, 238, 240, 237, 239, 241, 236, 243,
                                      256, 242, 293, 294, 295, 296, 297, 298, 299};
// Indexed by the recruit hint's key, 0 to 9; recruit_hint_cost guards the range.
constexpr int32_t RECRUIT_COSTS[] = {12, 20, 8, 20, 20, 40, 40, 1, 1, 1};
constexpr int32_t TICKER_LEFT = 20, TICKER_MS_PER_PIXEL = 15, TICKER_RUN_OUT = 300;
constexpr int32_t RECRUIT_TEXT_CENTRE = 260, RECRUIT_COST_GAP = 12;
constexpr int32_t REFUSAL_WRAP = 480, REFUSAL_BOTTOM = 24;
// On the unit-command page the words start this far right and up.
constexpr int32_t UNIT_PAGE_DX = 130, UNIT_PAGE_DY = 2;
// Rows kept clear between the hint line's words and words lifted above them.
constexpr int32_t BAND_CLEARANCE = 2;

// Null when the local slot is outside 1 to LORD_RECORDS - 1; slot 0 counts as no lord. Callers
// have to test the result before reading from it.
const LordRecord* local_lord_record() {
    const int32_t n = g_net_session.local_slot;
    return n >= 1 && n < LORD_RECORDS ? &g_lord_records[n] : nullptr;
}

// Gives 0 without a local lord or for a good outside 0 to 24. In the scenario editor the number
// comes from the start goods instead of the current stock.
int32_t stock_of(int32_t good) {
    const LordRecord* l = local_lord_record();
    if (l == nullptr || good < 0 || good >= 25) return 0;
    return g_game_facts.game_mode == GAME_MODE_SCENARIO_EDITOR ? l->start_goods[good] : l->goods[good];
}

// "(" the stock ")" from x, each part where the one before it ended.
void stock_in_parentheses(int32_t x, int32_t y, int32_t stock) {
    // The number's width varies with its digits, so each part is placed from the end position the
    // previous draw returned, with a gap of 2 pixels.
    TextSystem& t = g_text_system;
    const int32_t open = t.draw_text_shadowed("(", x, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
    const int32_t number = t.draw_number_shadowed(stock, open + 2, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
    t.draw_text_shadowed(")", number + 2, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
}

// The items after the text: each the amount, its icon, and the stock in
// parentheses.
struct ItemLine {
    int32_t x;  // where the next item starts
    int32_t y;
    // An item takes a fixed 64 pixels: with x at 230 the amount starts at 230, the stock's
    // parenthesis at 264 and the next item at 294. The icon follows the amount's measured width,
    // so the amount and icon together have to fit in the first 34 pixels.
    void item(int32_t amount, int32_t icon, int32_t stock) {
        TextSystem& t = g_text_system;
        t.draw_number_shadowed(amount, x, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
        const int32_t after = x + t.number_width(amount, HINT_FONT) + 2;
        g_sprite_store.draw_image(ICON_COLLECTION, icon, after, y - 4);
        stock_in_parentheses(x + 34, y, stock);
        x += 64;
    }
};

}  // namespace

int32_t unit_category_text(int32_t category) {
    return category >= 0 && category < static_cast<int32_t>(std::size(UNIT_ROW_TEXTS)) ? UNIT_ROW_TEXTS[category] : 0;
}

// The slot is turned into the category it holds at the moment, then into a text. A slot outside
// the list, or a category outside the text table, gives 0, which the drawing takes as nothing to
// show.
int32_t unit_row_hint_text(int32_t slot) {
    const ChimpManager& m = g_chimp_manager;
    if (slot < 0 || slot >= static_cast<int32_t>(std::size(m.category_list))) return 0;
    return unit_category_text(m.category_list[slot]);
}

int32_t recruit_hint_cost(int32_t key) {
    return key >= 0 && key < static_cast<int32_t>(std::size(RECRUIT_COSTS)) ? RECRUIT_COSTS[key] : 0;
}

// Fuller means a lower index: up to 30 gives text 3, 31 to 70 gives 2, and 71 upwards gives 1.
int32_t crowding_ticker_text(int32_t crowding) { return crowding <= 30 ? 3 : crowding <= 70 ? 2 : 1; }

// No effect up to 100 percent, then 50 less for each started step of 20, down to -250 above 180. A
// crowding of 121 therefore gives -100.
int32_t crowding_popularity(int32_t crowding) {
    if (crowding <= 100) return 0;
    if (crowding <= 120) return -50;
    if (crowding <= 140) return -100;
    if (crowding <= 160) return -150;
    if (crowding <= 180) return -200;
    return -250;
}

bool hint_feature_on(int32_t key) {
    // The seven start feature words run on into the nine feature flags
    // after them: a troop kind past the seventh word reads those.
    const GameBlock& g = g_lords_state.game;
    // Keys 3 and 13 read the same word. Key 9 is word 9, past the seven option flags, and so reads
    // derived_flags[2]. A negative key counts as on, and word 16 or higher as off.
    const int32_t word = key >= 10 ? key - 10 : key;
    if (word < 0) return true;
    if (word < 7) return g.map_option_flags[word] != 0;
    if (word < 16) return g.derived_flags[word - 7] != 0;
    return false;
}

namespace {

// The repair cost of the building on the panel page, as the repair button
// reckons it; false when it needs no repair.
bool hint_repair_cost(int32_t& wood, int32_t& stone) {
    StructureTable& t = g_structure_table;
    // structure_repair_cost leaves its wood and stone in the table's shared fields. They are
    // copied out and the earlier values put back, so that drawing a hint does not change what
    // other users of the table find there.
    const int32_t held_wood = t.repair_wood, held_stone = t.repair_stone;
    const bool needed = t.structure_repair_cost(g_panel_selection.building) != 0;
    wood = t.repair_wood;
    stone = t.repair_stone;
    t.repair_wood = held_wood;
    t.repair_stone = held_stone;
    return needed;
}

// Reads the message from g_hint_line, so the result follows whatever message is stored at the time
// of the call. The two building texts 202 and 291 are swapped for their substitutes in HINT_TEXT
// messages alone; other kinds show the stored index as it is.
const char* message_text() {
    const HintLine& h = g_hint_line;
    int32_t index = h.text_index;
    if (h.kind == HINT_TEXT && h.text_group == TEXT_GROUP_BUILDINGS) {
        if (index == 202) index = h.alt_index_a;
        else if (index == 291) index = h.alt_index_b;
    }
    return get_text(h.text_group, index);
}

// A tooltip-table entry of the mode whose key matches.
bool tooltip_text_for_key(int32_t mode, int32_t key, int32_t& group, int32_t& index) {
    // The first match wins. The table ends at an entry of mode -1, and the count of 4096 bounds
    // the search as well. Without a table or a match, group and index are left untouched.
    const TooltipEntry* t = g_ui_root.tooltip_table;
    for (int32_t i = 0; t != nullptr && t[i].mode != -1 && i < 4096; ++i) {
        if (t[i].mode == mode && t[i].key == key) {
            group = t[i].group;
            index = t[i].index;
            return true;
        }
    }
    return false;
}

// Draws the text first and starts the items 30 pixels after its end. A build code that maps to no
// valid structure type gets the text alone.
void draw_build_cost(int32_t x, int32_t y) {
    const HintLine& h = g_hint_line;
    TextSystem& t = g_text_system;
    const int32_t end = t.draw_text_shadowed(message_text(), x, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
    const StructureTable& table = g_structure_table;
    const int32_t code = h.key;
    const int32_t type = build_code_to_structure_type(code);
    if (type < 0 || type >= BUILDING_TYPE_COUNT) return;
    // Starts at zero, and zero costs are skipped when drawn. The map editor fills in nothing and
    // so shows no items; the scenario editor fills in stone and gold only.
    int32_t cost[5] = {};
    const int32_t m = g_game_facts.game_mode;
    if (m == GAME_MODE_SCENARIO_EDITOR) {
        table.build_code_cost(code, cost[COST_STONE], cost[COST_GOLD]);
    } else if (m != GAME_MODE_MAP_EDITOR) {
        for (int32_t k = 0; k < 5; ++k) cost[k] = table.costs[type].amount[k];
        // While woodcutter_shortage reports a shortage for this type, the wood cost is dropped
        // from the line.
        if (table.woodcutter_shortage(g_net_session.local_slot, type) != 0) cost[COST_WOOD] = 0;
    }
    // GOODS, ICONS and the cost array are walked with the same k, so their orders have to stay in
    // step: wood, stone, iron, pitch, gold.
    static constexpr int32_t GOODS[5] = {GOOD_WOOD, GOOD_STONE, GOOD_IRON, GOOD_PITCH, GOOD_GOLD};
    static constexpr int32_t ICONS[5] = {ICON_WOOD, ICON_STONE, ICON_IRON, ICON_PITCH, ICON_GOLD};
    ItemLine line{end + 30, y};
    for (int32_t k = 0; k < 5; ++k)
        if (cost[k] != 0) line.item(cost[k], ICONS[k], stock_of(GOODS[k]));
}

void draw_ticker(int32_t x, int32_t y, int32_t width) {
    const HintLine& h = g_hint_line;
    const LordRecord* l = local_lord_record();
    TextSystem& t = g_text_system;
    // The trend compares popularity with its value before the last update: text 4 when it fell, 6
    // when it rose, and 5 when it is unchanged or there is no local lord.
    if (h.text_index == 4) {
        int32_t index = 5;
        if (l != nullptr)
            index = l->popularity < l->popularity_before_update   ? 4
                    : l->popularity > l->popularity_before_update ? 6
                                                                  : 5;
        t.draw_text_shadowed(get_text(h.text_group, index), x, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
        return;
    }
    if (h.text_index != 1) return;
    const int32_t crowding = l != nullptr ? l->crowding : 0;
    // One less than the text index, and 1 is added back when the text is fetched: a crowding of 50
    // gives k = 1 and text 2.
    const int32_t k = crowding_ticker_text(crowding) - 1;
    // Scrolls left a pixel every 15 ms between x + 20 and the widget's right
    // edge, and starts again once it has gone 300 pixels past the left edge.
    int32_t tx = x + width + h.scroll / TICKER_MS_PER_PIXEL;
    // For a widget 400 pixels wide the text starts at x + 400 and restarts once it is left of x -
    // 280, after 680 pixels or a little over ten seconds.
    if (tx < x + TICKER_LEFT - TICKER_RUN_OUT) {
        g_hint_line.scroll = 0;
        tx = x + width;
    }
    // The clip edges belong to the shared text system. They confine the moving text to the widget
    // and have to be put back afterwards, or text drawn later would be cut off at the ticker's
    // edges.
    const int32_t held_left = t.clip_left, held_right = t.clip_right;
    t.clip_left = x + TICKER_LEFT;
    t.clip_right = x + width;
    const int32_t end =
        t.draw_text_shadowed(get_text(h.text_group, 1 + k), tx, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
    // The crowding's effect on popularity follows while the lord has people.
    if (l != nullptr && l->population > 0) draw_panel_counter(end + 40, y, crowding_popularity(crowding), 1);
    t.clip_left = held_left;
    t.clip_right = held_right;
    // The ticker's end caps.
    const int32_t ox = g_display.layout_x + (x - current_control.x), oy = g_display.layout_y + (y - current_control.y);
    g_sprite_store.draw_image_masked(ICON_COLLECTION, 206, ox + 124, oy + 578, ICON_COLLECTION, 208, 0);
    g_sprite_store.draw_image_masked(ICON_COLLECTION, 207, ox + 522, oy + 578, ICON_COLLECTION, 209, 0);
}

}  // namespace

void hint_line_set(int32_t kind, int32_t group, int32_t index, int32_t key, int32_t priority, int32_t timeout) {
    drain_game_notices();
    HintLine& h = g_hint_line;
    // Clearing ignores priority and leaves the other fields as they were; readers have to check
    // the kind before using them.
    if (kind == HINT_NONE) {
        h.kind = HINT_NONE;
        return;
    }
    // Equal priority replaces the shown message, so a message set anew every frame can refresh
    // itself.
    if (h.kind != HINT_NONE && priority < h.priority) return;
    // The same message set again keeps its scroll, so the ticker runs on; a different group, index
    // or key starts it from the right edge.
    if (h.kind == HINT_NONE || group != h.text_group || index != h.text_index || key != h.key) h.scroll = 0;
    h.kind = kind;
    if (group == -1) {
        int32_t g = 0, i = 0;
        // Build-cost hints are looked up among the table's mode 3 entries, the other kinds among
        // those of mode 0.
        if (tooltip_text_for_key(kind == HINT_BUILD_COST ? 3 : 0, key, g, i)) {
            h.text_group = g;
            h.text_index = i;
        }
    } else {
        h.text_group = group;
        h.text_index = index;
        if (kind == HINT_TEXT && group == TEXT_GROUP_REFUSALS && index == 1)
            g_sound_director.play_speech("placement_warning1.wav");
    }
    h.key = key;
    h.priority = priority;
    // The stored value 0 marks a message set since the last ageing. hint_line_age turns it into -1
    // and ends the message on the call after that, unless it has been set again.
    if (timeout == HINT_EVERY_FRAME) {
        h.timeout = 0;
    } else {
        h.timeout = timeout;
        h.start_time = now_ms();
    }
}

void hint_map_object_under_pointer() {
    const WorldView& v = g_world_view;
    if (v.mouse_in_view == 0 || v.mouse_building_code == 0) return;
    int32_t item = v.mouse_building_code;
    // Some codes share a name: 79 uses the text of 78, and 86 to 89 use those of 74 to 77.
    if (item == 79) item = 78;
    if (item >= 86 && item <= 89) item -= 12;
    // Priority 40 is below a tooltip's 50, so a widget's tooltip is not replaced by the map object
    // behind it. The time-out of 0 makes this a per-frame message.
    hint_line_set(5, 78, item, 0, 40, 0);
}

namespace {

// On the unit-command page the hint line's band belongs to the panel, which
// is drawn on the back surface and copied into the view every frame (over
// whatever the view held there): the hint is drawn on the back surface too,
// and while it shows, and in the frame it ends, the panel is drawn anew each
// frame, so that no words outlive their message.
bool on_unit_page() {
    const ScreenState& st = g_screen_state;
    return st.screen == SCREEN_GAME && st.sub_screen == PANEL_UNIT_COMMANDS;
}

}  // namespace

void hint_line_age(int32_t) {
    HintLine& h = g_hint_line;
    const uint32_t now = now_ms();
    if (h.kind != HINT_NONE) {
        if (h.timeout == 0) {
            h.timeout = -1;
        } else if (h.timeout == -1 || (h.timeout > 0 && now - h.start_time > static_cast<uint32_t>(h.timeout))) {
            h.kind = HINT_NONE;
            // Keeps the panel redraw below going for the call in which the message ends, which
            // wipes its last words; the next call counts it back to 0.
            h.redraw_countdown = 1;
        }
    } else if (h.redraw_countdown > 0) {
        --h.redraw_countdown;
    }
    // The first call has no earlier time to measure from and moves nothing. The cap of 100000 ms
    // limits the jump after a long pause.
    if (h.last_age_time != 0) h.scroll -= static_cast<int32_t>(std::min<uint32_t>(now - h.last_age_time, 100000));
    h.last_age_time = now;
    if (on_unit_page() && (h.kind != HINT_NONE || h.redraw_countdown > 0)) g_screen_state.panel_redraw = 1;
}

void hint_line_widget_draw(int32_t user_id) { hint_line_draw(user_id); }

int32_t bottom_clear_of_hint(int32_t left, int32_t right, int32_t bottom, int32_t height, const HintLineBand& band) {
    if (!band.shown || height <= 0) return bottom;
    // Edges are exclusive, so a block that just touches the band stays where it is. With the band
    // at rows 500 to 520, a block 40 high ending at 510 covers 470 to 510, meets it, and is moved
    // to end at 498.
    const bool rows_meet = bottom > band.top && bottom - height < band.bottom;
    const bool columns_meet = right > band.left && left < band.right;
    return rows_meet && columns_meet ? band.top - BAND_CLEARANCE : bottom;
}

void hint_line_draw(int32_t user_id) {
    HintLine& h = g_hint_line;
    const ScreenState& st = g_screen_state;
    if (st.screen == SCREEN_GAME_INFO && st.sub_screen == 1 && user_id == 0) return;
    if (h.kind == HINT_NONE) {
        g_hint_line_band.shown = false;
        return;
    }
    const CurrentControl& cc = current_control;
    {
        // Where the words stand: a line from the widget's place across its
        // width, a wrapped refusal rising from 24 rows below it, a wrapped
        // hint falling from it.
        TextSystem& t = g_text_system;
        HintLineBand& b = g_hint_line_band;
        // The height of a single line, measured with a short word in a width it cannot fill.
        const int32_t line = t.draw_wrapped_text_lines(HINT_FONT, "Hint", 0, 0, 1000, 0, 0, WRAP_HEIGHT);
        b.shown = true;
        b.left = cc.x;
        b.right = cc.x + cc.width;
        b.top = cc.y;
        b.bottom = cc.y + line;
        if (st.screen == SCREEN_GAME && st.sub_screen == PANEL_UNIT_COMMANDS) {
            b.left += UNIT_PAGE_DX;
            b.top -= UNIT_PAGE_DY;
            b.bottom -= UNIT_PAGE_DY;
        }
        if (h.kind == HINT_TEXT && h.text_group == TEXT_GROUP_REFUSALS) {
            // The refusal has to be measured before its top is known, since its bottom is the
            // fixed edge: with the widget at y = 500 and a height of 54, the band covers rows 470
            // to 524.
            const int32_t height =
                t.draw_wrapped_text_lines(HINT_FONT, message_text(), 0, 0, REFUSAL_WRAP, HINT_COLOUR, 0, WRAP_HEIGHT);
            b.right = std::max(b.right, b.left + REFUSAL_WRAP);
            b.bottom = b.top + REFUSAL_BOTTOM;
            b.top = b.bottom - height;
        } else if (h.kind == HINT_WRAPPED) {
            b.bottom = b.top + t.draw_wrapped_text_lines(HINT_WRAPPED_FONT, message_text(), 0, 0, cc.width,
                                                         HINT_HIGHLIGHT, 0, WRAP_HEIGHT);
        }
    }
    // Recruit and wrapped hints, and hints outside a game view or on the unit-command page, use
    // target 0; the rest are drawn on target 1. The target's offsets are added to x and y but not
    // to the band, which stays in screen positions.
    const bool on_view = h.kind != HINT_RECRUIT && h.kind != HINT_WRAPPED && is_game_screen() != 0 && !on_unit_page();
    UiDrawTarget target(on_view ? 1 : 0);
    int32_t x = cc.x, y = cc.y;
    if (st.screen == SCREEN_GAME && st.sub_screen == PANEL_UNIT_COMMANDS) {
        x += UNIT_PAGE_DX;
        y -= UNIT_PAGE_DY;
    }
    x += target.dx();
    y += target.dy();
    TextSystem& t = g_text_system;
    switch (h.kind) {
        case HINT_TEXT:
            if (h.text_group == TEXT_GROUP_REFUSALS) {
                // Wrapped in 480 pixels, the last line ending 24 pixels below
                // the widget's y: a longer refusal grows upward.
                const char* text = message_text();
                const int32_t height =
                    t.draw_wrapped_text_lines(HINT_FONT, text, x, y, REFUSAL_WRAP, HINT_COLOUR, 0, WRAP_HEIGHT);
                t.draw_wrapped_text_shadowed(text, x, y + REFUSAL_BOTTOM - height, REFUSAL_WRAP, HINT_COLOUR,
                                             HINT_SHADOW, HINT_FONT, 0);
            } else {
                t.draw_text_shadowed(message_text(), x, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
            }
            break;
        case HINT_BUILD_COST: draw_build_cost(x, y); break;
        case HINT_TICKER: draw_ticker(x, y, cc.width); break;
        case HINT_STONE:
        case HINT_WOOD: {
            const int32_t end =
                t.draw_text_shadowed(message_text(), x, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
            // There is no amount here, so the icon takes the item's start; the stock keeps the
            // same 34 pixel offset as in ItemLine.
            ItemLine line{end + 30, y};
            const bool stone = h.kind == HINT_STONE;
            const int32_t icon = stone ? ICON_STONE : ICON_WOOD;
            const int32_t stock = stock_of(stone ? GOOD_STONE : GOOD_WOOD);
            g_sprite_store.draw_image(ICON_COLLECTION, icon, line.x, y - 4);
            stock_in_parentheses(line.x + 34, y, stock);
            break;
        }
        case HINT_PLAIN:
            t.draw_text_shadowed(message_text(), x, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
            break;
        case HINT_REPAIR: {
            const int32_t end =
                t.draw_text_shadowed(message_text(), x, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
            int32_t wood = 0, stone = 0;
            // Both materials are listed once a repair is needed, even if one of them costs 0.
            if (hint_repair_cost(wood, stone)) {
                ItemLine line{end + 30, y};
                line.item(wood, ICON_WOOD, stock_of(GOOD_WOOD));
                line.item(stone, ICON_STONE, stock_of(GOOD_STONE));
            }
            break;
        }
        case HINT_RECRUIT:
            if (!hint_feature_on(h.key)) break;
            if (h.key >= 0 && h.key <= 9) {
                // The troop's text centred on x + 260, then its cost in gold
                // where recruits cost gold.
                const char* text = message_text();
                // A text 100 pixels wide starts at x + 210.
                const int32_t left = x + RECRUIT_TEXT_CENTRE - t.text_width(text, HINT_FONT) / 2;
                const int32_t end = t.draw_text_shadowed(text, left, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
                const NetSession& net = g_net_session;
                // In a networked game the cost is shown only when game_setup_flags is not 0.
                if (net.networked == 0 || net.game_setup_flags != 0) {
                    const int32_t label = t.draw_text_shadowed(get_text(22, 2), end + RECRUIT_COST_GAP, y, 0,
                                                               HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
                    const int32_t number = t.draw_number_shadowed(recruit_hint_cost(h.key), label + 4, y, 0,
                                                                  HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
                    g_sprite_store.draw_image(ICON_COLLECTION, ICON_GOLD, number + 2, y - 4);
                }
            } else {
                t.draw_text_shadowed(message_text(), x, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
            }
            break;
        case HINT_WRAPPED:
            if (g_popup_main.open_id != POPUP_NONE) {
                // The message is ended, not just hidden: it does not come back when the popup
                // closes unless it is set again.
                h.kind = HINT_NONE;
                break;
            }
            t.draw_wrapped_text(message_text(), x, y, cc.width, HINT_HIGHLIGHT, HINT_WRAPPED_FONT, 0);
            break;
        case HINT_UNIT_ROW:
            // The key is the slot of the unit page's category row.
            if (const int32_t item = unit_row_hint_text(h.key); item != 0)
                t.draw_text_shadowed(get_text(h.text_group, item), x, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
            break;
        case HINT_FIXED_GOLD: {
            const int32_t end =
                t.draw_text_shadowed(message_text(), x, y, 0, HINT_COLOUR, HINT_SHADOW, HINT_FONT, 0, 0);
            ItemLine line{end + 30, y};
            // Keys 0 and 2 name 30 gold, key 1 names 4, and other keys 0.
            line.item(h.key == 0 || h.key == 2 ? 30 : h.key == 1 ? 4 : 0, ICON_GOLD, stock_of(GOOD_GOLD));
            break;
        }
        default: break;
    }
}

}  // namespace vk
