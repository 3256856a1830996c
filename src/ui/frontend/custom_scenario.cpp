/*
 * Runs the screen on which a single map is picked from the maps folder and started. Entering the
 * screen requests a rebuild, the next frame filters the map headers down to the current tab, and
 * choosing a row loads that map's description, preview and, for a siege, its attacking army.
 * Starting loads the map, joins as the chosen side, adjusts the loaded game in numbered steps and
 * fades out to the briefing. The side and level live in shared globals that an army-purchase map
 * overrides, so the player's own picks are kept separately in the scenario list.
 */
#include "ui/frontend/custom_scenario.h"

#include "buildings/lords.h"
#include "missions/message_library.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/display/display.h"
#include "platform/files/file_paths.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/frontend/army_purchase.h"
#include "ui/frontend/briefing.h"
#include "ui/frontend/custom_start_steps.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/ingame/game_views.h"
#include "ui/menu_panels.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"
#include "military/siege_ai.h"
#include "military/troop_waves.h"
#include "world/world_map.h"
#include "platform/gfx/pictures.h"
#include "world/minimap.h"
#include "world/world_view.h"
#include "net/state_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace vk {

namespace {
// The briefing is requested with a long delay that the list's fade-out cuts
// short once it is complete.
constexpr int32_t BRIEFING_REQUEST_DELAY_MS = 10000;
}  // namespace

// Nonzero asks scenario_list_enter for a clean start: no selection, no army, side 1 and a rebuilt
// list. Entering clears it, so a return from the briefing keeps the list and the selection.
int32_t scenario_list_fresh = 0;
char last_map_name[LAST_MAP_NAME_SIZE] = {};
// Runs from 0, fully shown, to 32, faded out. The drawing functions of this screen pass it on as
// their fade level.
int32_t menu_fade_level = 0;
// Only the sign matters to scenario_list_frame: negative fades the screen in, positive fades it
// out and 0 means steady. Fading in ends by setting it to 0, which also lets the panel's outlines
// appear.
int32_t menu_fade_direction = 0;
uint32_t menu_fade_start = 0;
ScenarioList g_scenario_list;

namespace {

// Button ids of the screen.
constexpr int32_t BUTTON_BACK = 2;
// Back and Start each have two ids, one for each background's sprite set. scenario_list_action
// treats a pair alike, while scenario_list_draw_button draws only the one that fits the current
// background.
constexpr int32_t BUTTON_BACK_ECONOMICS = -1000;
constexpr int32_t BUTTON_START = 65;
constexpr int32_t BUTTON_START_ECONOMICS = -1100;
constexpr int32_t BUTTON_LEVEL = 69;
constexpr int32_t BUTTON_SIDE = 77;
constexpr int32_t BUTTON_LIST_UP = -10;
constexpr int32_t BUTTON_LIST_DOWN = -11;
constexpr int32_t BUTTON_TEXT_UP = -100;
constexpr int32_t BUTTON_TEXT_DOWN = -101;
constexpr int32_t FADE_STEADY_DELAY = 10000;
constexpr int32_t START_UNCHOSEN_LEVEL = 16;

// The description box, its text's place and width, the rows it shows; the
// preview's framed box, centred on (630, 122).
constexpr int32_t DESCRIPTION_LEFT = 130, DESCRIPTION_TOP = 12, DESCRIPTION_BOTTOM = 216;
constexpr int32_t DESCRIPTION_TEXT_X = 136, DESCRIPTION_TEXT_Y = 16, DESCRIPTION_WIDTH = 310;
constexpr int32_t DESCRIPTION_ROWS = 204;
constexpr int32_t DESCRIPTION_STEP = 14;
// The 216-pixel box runs from (522, 14), and the 200-pixel picture inside it from (530, 22), which
// leaves a margin of 8 pixels on each side.
constexpr int32_t PREVIEW_BOX = 216, PREVIEW_CENTRE_X = 630, PREVIEW_CENTRE_Y = 122, PREVIEW_PICTURE = 200;
constexpr int32_t LIST_PAGE_STEP = 12;

// A description 300 pixels high can scroll by 300 - 204 = 96; one that fits in the box gives 0
// rather than a negative limit.
int32_t description_scroll_max() { return std::max(0, g_scenario_list.description_height - DESCRIPTION_ROWS); }
int32_t list_top_max() { return std::max(0, g_scenario_list.count - SCENARIO_LIST_ROWS); }

// Decides the background picture, the sprite set of Back and Start, and the menu that Back returns
// to, so these three agree.
bool economics_background() {
    return scenario_list_tab == CUSTOM_TAB_FREE_BUILD || scenario_list_tab == CUSTOM_TAB_ECONOMIC;
}
bool siege_tab() { return scenario_list_tab == CUSTOM_TAB_SIEGE; }
// The list's right edge stays at 760, so it is 260 pixels wide on the siege tab and 400 on the
// others.
int32_t list_x() { return siege_tab() ? 500 : 360; }
int32_t ox() { return g_display.game_origin_x; }
int32_t oy() { return g_display.game_origin_y; }

int32_t g_background = -1;      // the pooled background picture, -1 none
bool g_preview_shown = false;   // the chosen map's preview picture is built
char g_description[1024] = {};  // the chosen map's description (UTF-8 / ASCII)
// At most one of the two descriptions is filled for a row: this one from the message library, the
// narrow one from the map's own text. Where both are tested, this one is tried first.
std::u16string g_description_wide;

// Reads the header of a map in the maps folder into the reader's preview.
bool read_map_header(const char* name, bool with_picture) {
    // The path has to be made first, since the header read is given no file name. The result lands
    // in one shared preview that the next call overwrites, so callers use its values straight
    // away.
    const std::string file = std::string(name) + ".map";
    return g_file_paths.make_data_path(FOLDER_MAPS, file.c_str()) &&
           g_save_file_reader.read_save_header(with_picture) == SAVE_OK;
}

// The siege tab's attacking army from the map's troops (or a bought one).
// The army, its gold, the custom army switch, the side and the level are the
// row's own: a row of another map never shows what the row before it set up
// (a bought army, the attacker forced by a bought-army map), while the same
// map chosen again (back from the briefing, or its row clicked anew) keeps
// the army set up for it.
void prepare_siege_army(const char* name) {
    ArmyPurchase& a = g_army;
    ScenarioList& l = g_scenario_list;
    // The comparison ignores case, so the same map spelled differently keeps its army. The name is
    // recorded at once, which makes a second selection of the row count as the same map.
    if (strcasecmp(name, l.army_map) != 0) {
        clear_army();
        std::snprintf(l.army_map, sizeof l.army_map, "%s", name);
    }
    // Only the two troop chunks of the map are read, into a scratch copy.
    const Scenario held_troops = g_scenario;
    const std::string file = std::string(name) + ".map";
    // Both arrays start at zero, so a map whose chunks cannot be read yields an empty army instead
    // of the troops left in g_scenario.
    int32_t troops[SCENARIO_TROOP_CLASSES] = {}, siege[SCENARIO_SIEGE_UNITS] = {};
    if (g_file_paths.make_data_path(FOLDER_MAPS, file.c_str()) &&
        g_save_file_reader.load_save_chunk(g_save_chunk_table, 1059) >= 0 &&
        g_save_file_reader.load_save_chunk(g_save_chunk_table, 1067) >= 0) {
        std::memcpy(troops, g_scenario.starting_troops, sizeof troops);
        std::memcpy(siege, g_scenario.starting_siege, sizeof siege);
    }
    // The chunk loads wrote into the live scenario. Its own two troop arrays are put back here
    // whether or not the loads succeeded; without this, merely browsing the list would change the
    // scenario in memory.
    std::memcpy(g_scenario.starting_troops, held_troops.starting_troops, sizeof troops);
    std::memcpy(g_scenario.starting_siege, held_troops.starting_siege, sizeof siege);
    // A map that sells its army fixes the side to 2 and the level to 1. The purse is reset only
    // while nothing has been bought, so choosing the same map again does not undo purchases.
    if (g_scenario_list.army_purchase) {
        bool any = false;
        for (int32_t v : a.army_values) any |= v > 0;
        if (!any) reset_army_purse();
        a.custom_army_on = 1;
        g_net_session.local_slot = 2;
        level_choice = 1;
    } else {
        // The player's own side and level; the map's troops lead the attack.
        a.custom_army_on = 0;
        // The globals may still hold the side and level forced by an army-purchase map, so the
        // player's own picks are put back before the army is considered.
        g_net_session.local_slot = l.chosen_side;
        level_choice = l.chosen_level;
        for (int32_t v : a.army_values)
            if (v > 0) return;  // the army chosen before for this map is kept
        // The army gets 80 percent of the map's troops, rounded down: 25 becomes 20, and 7 becomes
        // 56 / 10 = 5. Tunnellers come from entry 5 of the siege array and are reduced in the same
        // way.
        for (int32_t u = 0; u < SCENARIO_TROOP_CLASSES; ++u) a.army_values[u] = troops[u] * 8 / 10;
        a.army_values[ARMY_TUNNELLERS] = siege[5] * 8 / 10;
        a.army_gold = 0;
    }
    rebalance_siege_army(1);
    select_army_level(level_choice);
}

// The invasion player's troops thinned by the level: a quarter, a third or
// half of their troop value (nothing at level 0).
void thin_invasion_troops() {
    // For troops worth 100 points the amounts passed on are 25 at level 1, 100 - 66 = 34 at level
    // 2 and 50 at level 3. Subtracting the rounded-down remainder rounds the share up, so 10
    // points at level 1 give 3.
    const int32_t lord = g_net_session.local_slot;
    const int32_t points = player_troop_points(lord, troop_points_of_type);
    switch (level_choice) {
        case 1: thin_player_troops(lord, 4, points - 3 * points / 4, false, troop_points_of_type); break;
        case 2: thin_player_troops(lord, 3, points - 2 * points / 3, false, troop_points_of_type); break;
        case 3: thin_player_troops(lord, 2, points - points / 2, false, troop_points_of_type); break;
        default: break;
    }
}

// The person is marked removed only if the slot is in range, in use and still carries the
// remembered serial, which protects someone else who has since taken the slot. The reference
// itself is cleared in every case.
void remove_personal_person(int32_t& slot, int32_t& serial) {
    ChimpManager& people = g_chimp_manager;
    if (slot > 0 && slot < CHIMP_SLOTS && people.slots[slot].status != CHIMP_FREE &&
        people.slots[slot].serial == serial)
        people.slots[slot].status = CHIMP_REMOVED;
    slot = serial = 0;
}

// Without a lord record or a keep the view is not moved, but it is still clamped to its limits.
void centre_view_on_keep(int32_t lord) {
    const LordRecord* r = g_lords_state.lord(lord);
    if (r != nullptr && r->key_buildings[KEY_BUILDING_KEEP].slot > 0)
        world_view_centre_on_xy(r->key_buildings[KEY_BUILDING_KEEP].x + 2, r->key_buildings[KEY_BUILDING_KEEP].y + 2);
    world_view_clamp();
}

// The text stays on the list until a later start succeeds or the screen is entered afresh. A long
// file name is cut to the size of the message field.
void set_list_message(const char* file, int32_t code) {
    std::snprintf(g_scenario_list.message, sizeof g_scenario_list.message, "%s could not be started (error %d)", file,
                  code);
}

}  // namespace

// A type above 3 gives -1, which stands for no tab, so build_scenario_list leaves such a map out.
int32_t custom_tab_of_scenario_type(uint32_t type) {
    switch (type) {
        case 0: return CUSTOM_TAB_SIEGE;
        case 1: return CUSTOM_TAB_INVASION;
        case 2: return CUSTOM_TAB_ECONOMIC;
        case 3: return CUSTOM_TAB_FREE_BUILD;
        default: return -1;
    }
}

// Picks the tab's entry in the remembered levels of the screen state. Invasion falls under the
// default, 3.
int32_t custom_level_index(int32_t tab) {
    switch (tab) {
        case CUSTOM_TAB_FREE_BUILD: return 5;
        case CUSTOM_TAB_ECONOMIC: return 4;
        case CUSTOM_TAB_SIEGE: return 2;
        default: return 3;
    }
}

bool menu_panel_blocks_list() { return g_menu_panel_stack.open_panel != 0; }

// Entries count the filtered list, while index holds each one's position in the folder listing.
// Out-of-range entries give null, which callers use to recognise rows below the end of the list.
const char* scenario_list_name(int32_t entry) {
    const ScenarioList& l = g_scenario_list;
    if (entry < 0 || entry >= l.count) return nullptr;
    return g_file_paths.file_list_item(l.index[entry]);
}

// Filters the folder listing by reading each map's header, then restores the map remembered in
// last_map_name or chooses the first row. With no matching map, nothing is selected and the
// remembered name is kept.
void build_scenario_list() {
    ScenarioList& l = g_scenario_list;
    l.rebuild = 0;
    g_cursor_set.busy = 1;
    update_cursor_shape();
    const int32_t files = std::min(g_file_paths.list_files("maps\\*.map"), SCENARIO_LIST_MAX);
    int32_t kept = 0, remembered = -1;
    for (int32_t i = 0; i < files; ++i) {
        const char* name = g_file_paths.file_list_item(i);
        // A map whose header does not read is left out.
        if (name == nullptr || !read_map_header(name, false)) continue;
        const SaveHeaderValues& v = g_save_file_reader.preview.values;
        // Multiplayer maps are never listed: the header marks one in its
        // map-options word (the kit's) or its settings word (the editor's).
        if (v.multiplayer != 0 || v.map_option_first != 0 || v.map_kind >= 2) continue;
        if (custom_tab_of_scenario_type(v.scenario_type) != scenario_list_tab) continue;
        // The position is taken before kept is incremented, so it counts rows of the filtered list
        // and not files in the folder.
        if (last_map_name[0] && strcasecmp(name, last_map_name) == 0) remembered = kept;
        l.index[kept++] = i;
    }
    g_cursor_set.busy = 0;
    l.count = kept;
    l.top = 0;
    l.selected = -1;
    l.chosen_map_flag = 0;
    if (kept > 0) {
        int32_t row = 0;
        // A remembered map beyond the first page is placed on the bottom visible row: top moves
        // down just far enough to show it. One within the first page needs no scrolling.
        if (remembered >= SCENARIO_LIST_ROWS) {
            l.top = remembered - (SCENARIO_LIST_ROWS - 1);
            row = SCENARIO_LIST_ROWS - 1;
        } else if (remembered >= 0) {
            row = remembered;
        }
        // Must follow the setting of top, because the row is counted from there.
        select_scenario_row(row);
        l.chosen_map_flag = 1;
        last_map_name[0] = '\0';
    }
    // Reading the headers takes time. Restarting the fade's clock keeps that time from being
    // counted as elapsed steps, which would end the fade-in at the next frame.
    menu_fade_start = host() ? host()->millis() : 0;
}

// Rows count from the top of the visible page. A negative row or one past the end returns before
// anything changes, so the earlier selection, description and army remain.
void select_scenario_row(int32_t row) {
    ScenarioList& l = g_scenario_list;
    const char* name = scenario_list_name(l.top + row);
    if (row < 0 || name == nullptr) return;
    l.selected = row;
    g_description[0] = '\0';
    g_description_wide.clear();
    l.army_purchase = 0;
    g_preview_shown = false;
    if (read_map_header(name, true)) {
        const SaveHeaderValues& v = g_save_file_reader.preview.values;
        // Has to be set before prepare_siege_army at the end of this function, which chooses
        // between a bought army and the map's own by this flag.
        l.army_purchase = v.settings_word != 0 ? 1 : 0;
        if (v.briefing_from_library) {
            // Message number 0 means the map has no library text; the description then stays
            // empty.
            if (v.briefing_message != 0)
                g_description_wide = g_message_library.message_text(static_cast<int32_t>(v.briefing_message));
        } else {
            std::snprintf(g_description, sizeof g_description, "%s", v.briefing_text);
        }
        if (g_save_file_reader.preview.has_picture) {
            // Builds the picture from the header just read. g_preview_shown is raised only
            // afterwards, so scenario_list_frame does not show the previous map's picture for a
            // map without one.
            g_minimap.minimap_build_base_image();
            g_preview_shown = true;
        }
    }
    TextSystem& t = g_text_system;
    // Measured with the same font and width as the drawing in scenario_list_frame; a difference
    // between them would make the scroll limit miss the end of the text or run past it.
    l.description_height =
        !g_description_wide.empty()
            ? t.font_draw_wrapped_wide(18, g_description_wide.c_str(), 0, 0, DESCRIPTION_WIDTH, 0, 0, WRAP_HEIGHT)
        : g_description[0] ? t.draw_wrapped_text_lines(18, g_description, 0, 0, DESCRIPTION_WIDTH, 0, 0, WRAP_HEIGHT)
                           : 0;
    l.description_scroll = 0;
    if (siege_tab()) prepare_siege_army(name);
}

namespace {
// A single-player start as the join command makes it, with the side chosen
// on the list kept: the join makes the local player lord 1, so the
// attacker's slot 2 is put back, with this machine's id on it.
void join_keeping_side() {
    NetSession& net = g_net_session;
    // Read before the join, which overwrites local_slot. For side 2 the join leaves slot 1; all
    // ids are then set to -1, and slot 2 becomes the local slot as well as the one holding an id.
    // Side 1 already matches and returns early.
    const int32_t side = net.local_slot;
    net.queue_chore(CHORE_JOIN);
    if (side < 1 || side > MAX_PLAYER_SLOTS || side == net.local_slot) return;
    for (int32_t& id : net.slot_dpid) id = -1;
    net.local_slot = side;
    net.slot_dpid[side] = 1;
}
}  // namespace

// Expects the map to be loaded and the join done, since it edits the loaded lords, people and
// scenario and takes the side from local_slot. Several steps build on earlier ones, so their order
// matters.
void apply_custom_start(int32_t tab) {
    ScreenState& s = g_screen_state;
    NetSession& net = g_net_session;

    // 4. The level is remembered for the tab; the map's panel options.
    s.levels[custom_level_index(tab)] = level_choice;
    panel_option_flags[0] = g_scenario.panel_options[0];
    // The map stores its second and third panel options in the opposite order from the flags:
    // option 2 goes to flag 1 and option 1 to flag 2.
    panel_option_flags[1] = g_scenario.panel_options[2];
    panel_option_flags[2] = g_scenario.panel_options[1];

    // 5.
    if (tab == CUSTOM_TAB_SIEGE) scenario_add_siege_outcome_triggers(net.local_slot);

    // 6. The feature rows of the map.
    GameBlock& game = g_lords_state.game;
    for (int32_t k = 0; k < SCENARIO_FEATURE_SWITCHES; ++k) game.map_option_flags[k] = g_scenario.feature_switches[k];
    derive_feature_flags(game.map_option_flags, game.derived_flags);

    // 7.
    game.lady_switch = game.jester_switch = 0;

    // 8. A siege: no wild animals; the local player's lord shows colour 1.
    const bool attacking = net.local_slot == 2;
    if (tab == CUSTOM_TAB_SIEGE) {
        g_chimp_manager.kill_wild_animals();
        // Attacking from slot 2 gives slot 2 colour 1 and slot 1 colour 2; defending keeps both in
        // their natural order.
        lord_colours[1] = attacking ? 2 : 1;
        lord_colours[2] = attacking ? 1 : 2;
    }
    // The defender faces the computer's attacking force and its engines.
    if (tab == CUSTOM_TAB_SIEGE && !attacking) {
        const int32_t* siege = g_scenario.starting_siege;
        // The third and fourth engine counts change places for the siege code. Entry 5, the
        // tunnellers, is not passed here and is handled with the army in step 9.
        const int32_t engines[5] = {siege[0], siege[1], siege[3], siege[2], siege[4]};
        siege_ai_start_custom_defence(level_choice, engines);
    }

    // 9. The attacking army.
    g_troop_waves.army_purchased = tab == CUSTOM_TAB_SIEGE && g_army.custom_army_on ? 1 : 0;
    // A bought or adjusted army replaces the map's troops. Otherwise an attacker gets 80 percent
    // of them, and outside a siege both the army and the tunnellers are emptied. A defender
    // without a custom army matches none of the branches, so the loaded values stand.
    if (tab == CUSTOM_TAB_SIEGE && g_army.custom_army_on) {
        std::copy(g_army.army_values, g_army.army_values + 10, game.start_army);
        // The tunneller count is kept in two places, and each branch that changes it writes both
        // so that they stay equal.
        start_tunnellers = g_scenario.starting_siege[5] = g_army.army_values[ARMY_TUNNELLERS];
    } else if (tab == CUSTOM_TAB_SIEGE && attacking) {
        for (int32_t u = 0; u < 10; ++u) game.start_army[u] = g_scenario.starting_troops[u] * 8 / 10;
        start_tunnellers = g_scenario.starting_siege[5] = g_scenario.starting_siege[5] * 8 / 10;
    } else if (tab != CUSTOM_TAB_SIEGE) {
        std::fill(game.start_army, game.start_army + 10, 0);
        start_tunnellers = g_scenario.starting_siege[5] = 0;
    }
    // Troops are thinned only on maps without an invasion of their own, and not at level 0.
    if (tab == CUSTOM_TAB_INVASION && level_choice != 0 && !scenario_has_invasion()) thin_invasion_troops();

    // 10. A siege has no peasants.
    if (tab == CUSTOM_TAB_SIEGE)
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c)
            if (g_chimp_manager.slots[c].status != CHIMP_FREE && g_chimp_manager.slots[c].type == PERSON_PEASANT)
                g_chimp_manager.delete_chimp(c);

    // 11. No jester or lady in a free-build game.
    LordRecord* local = g_lords_state.lord(net.local_slot);
    if (tab == CUSTOM_TAB_FREE_BUILD && local != nullptr) {
        remove_personal_person(local->jester, local->jester_serial);
        remove_personal_person(local->lady, local->lady_serial);
    }

    // 12. The attacker has no keep to pay out its start gold.
    if (attacking) {
        LordRecord& attacker = g_lord_records[2];
        // The start gold is moved, not copied: clearing its source keeps it from being counted
        // twice.
        attacker.goods[GOOD_GOLD] += attacker.start_goods[GOOD_GOLD];
        attacker.start_goods[GOOD_GOLD] = 0;
        // The month-end history holds 16-bit values. The clamp records 40000 as 32767, where a
        // plain cast would wrap to a negative number; the gold itself is not limited.
        const int32_t gold = std::clamp(attacker.goods[GOOD_GOLD], -32768, 32767);
        attacker.gold_month_end[0] = attacker.gold_month_end[1] = static_cast<int16_t>(gold);
    }

    // 13.
    if (army_purchase_map && local != nullptr) {
        // Runs after step 12 so that the fixed 600 replaces whatever gold the attacker was just
        // given, and clearing the start gold leaves nothing to be added to it.
        local->goods[GOOD_GOLD] = 600;
        local->start_goods[GOOD_GOLD] = 0;
    }
}

int32_t start_custom_scenario(int32_t replay) {
    ScreenState& s = g_screen_state;
    NetSession& net = g_net_session;
    ScenarioList& l = g_scenario_list;
    const int32_t tab = scenario_list_tab;
    char name[LAST_MAP_NAME_SIZE];
    // A replay takes the name remembered from the last start and needs no list. Otherwise a
    // selected row is required, and without one the function fails before touching any game state.
    if (replay) {
        std::snprintf(name, sizeof name, "%s", last_map_name);
    } else {
        const char* entry = l.selected >= 0 ? scenario_list_name(l.top + l.selected) : nullptr;
        if (entry == nullptr) return SAVE_ERR_OPEN;
        std::snprintf(name, sizeof name, "%s", entry);
    }
    const std::string file = std::string(name) + ".map";

    // 1-3. The map is loaded as the running scenario; a refused file
    // changes nothing and the player stays on the list.
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    // Everything is switched on before the load, so an entry that the map does not overwrite stays
    // on.
    for (int16_t& f : g_scenario.feature_switches) f = 1;
    for (int16_t& p : g_scenario.panel_options) p = 1;
    const int32_t r = scenario_start_map(file.c_str());
    if (r != SAVE_OK) {
        set_list_message(file.c_str(), r);
        return r;
    }
    // The scenario runs from the list (set after the map's load, which
    // carries a phase of its own).
    g_game_facts.campaign_phase = 1;
    l.message[0] = '\0';
    // The header copy that a saved game writes names the map, so that a
    // loaded game can be started again.
    std::snprintf(g_save_file_reader.game.scenario_name, sizeof g_save_file_reader.game.scenario_name, "%s", name);
    // Comes before apply_custom_start and the attacking test, both of which depend on the final
    // local slot.
    join_keeping_side();

    // 4-13. The start adjusted for the class, the side and the level.
    if (!replay) std::snprintf(last_map_name, sizeof last_map_name, "%s", name);
    apply_custom_start(tab);
    const bool attacking = net.local_slot == 2;

    // 14. The view on the defender's keep.
    if (!attacking) centre_view_on_keep(net.local_slot);
    else world_view_clamp();
    // 14-15. The mission number, the attacker's view, a bought army's ground.
    finish_custom_start_view(attacking, army_purchase_map != 0);

    // 16-17. The briefing comes next, once the list has faded out; a replay
    // goes straight on to the game as the briefing's Start does.
    s.briefing_from_game = 0;
    if (replay) briefing_action(BRIEFING_START);
    else set_screen(SCREEN_BRIEFING, BRIEFING_REQUEST_DELAY_MS);
    redraw_all = 1;
    g_display.present_request = 1;
    // Starts the fade-out that the delayed briefing request waits for.
    menu_fade_direction = 1;
    menu_fade_start = host() ? host()->millis() : 0;
    return SAVE_OK;
}

// ---------------------------------------------------------------------------
// The screen.

void scenario_list_enter(int32_t) {
    ScenarioList& l = g_scenario_list;
    NetSession& net = g_net_session;
    if (scenario_list_fresh) {
        net.is_host = 1;
        net.local_slot = 1;
        l.chosen_map_flag = -1;
        l.selected = -1;
        l.message[0] = '\0';
        g_description[0] = '\0';
        g_description_wide.clear();
        l.description_height = l.description_scroll = 0;
        g_preview_shown = false;
        l.rebuild = 1;
        clear_army();
        l.army_map[0] = '\0';
        l.chosen_side = 1;
        l.chosen_level = std::clamp(level_choice, 0, 3);
    } else {
        // Choosing the row again reloads its description and preview. On the siege tab the map is
        // the same one, so an army already set up for it survives the return.
        if (l.selected >= 0) select_scenario_row(l.selected);
        l.chosen_map_flag = 1;
    }
    // Starts fully faded out and lets the frames bring the picture in.
    menu_fade_level = 32;
    menu_fade_direction = -3;
    menu_fade_start = host() ? host()->millis() : 0;
    g_sprite_store.bottom_slot_count = 0;
    g_background =
        g_sprite_store.load_image_to_pool(economics_background() ? "frontend_economics2.tgx" : "frontend_combat2.tgx");
    g_display.layout_x = ox();
    g_display.layout_y = oy();
    g_scenario_list_widgets.origin_x = ox();
    g_scenario_list_widgets.origin_y = oy();
    g_world_map.reset_world_for_new_map();
    scenario_list_fresh = 0;
    g_screen_state.sub_screen = siege_tab() ? 1 : 0;
}

// Nothing to do here, because scenario_list_frame paints the background and panels anew on each
// frame.
void scenario_list_redraw() {}

void scenario_list_frame() {
    const Display& d = g_display;
    ScenarioList& l = g_scenario_list;
    draw_frontend_picture(g_background);
    const uint32_t now = host() ? host()->millis() : 0;
    // Steps of 40 ms are counted from menu_fade_start, which is not moved here. Each frame
    // therefore changes the level by the whole count so far, and the fade speeds up as it runs.
    const int32_t elapsed = static_cast<int32_t>((now - menu_fade_start) / 40);
    if (menu_fade_direction < 0) {
        menu_fade_level = std::max(0, menu_fade_level - elapsed);
        if (menu_fade_level == 0) menu_fade_direction = 0;
    } else if (menu_fade_direction > 0) {
        menu_fade_level = std::min(32, menu_fade_level + elapsed);
        // Dropping the delay to 0 releases the pending screen change as soon as the picture is
        // gone, instead of after the full ten seconds.
        if (menu_fade_level == 32) g_screen_state.request_delay = 0;
    }
    // The rebuild waits for the first frame after entry, when the background has already been
    // drawn.
    if (l.rebuild) build_scenario_list();
    const int32_t fade = menu_fade_level;
    const uint16_t outline = d.pixel_from_rgb(0, 0, 0);
    // The list's panel: its frame, the headers' underline and the scroll bar's edges.
    const int32_t x = ox() + list_x(), y = oy() + 253;
    // The shade level follows the fade: 16 when the screen is fully shown, 24 at fade 16 and 32
    // when faded out. The header and preview boxes are tied to the fade in the same manner.
    shade_rect(x, y, ox() + 760, oy() + 534, 32 - (32 - fade) / 2);
    if (menu_fade_direction == 0) {
        draw_line(x - 1, oy() + 252, ox() + 781, oy() + 252, outline);
        draw_line(x - 1, oy() + 535, ox() + 781, oy() + 535, outline);
        draw_line(x - 1, oy() + 273, ox() + 781, oy() + 273, outline);
        draw_line(x - 1, oy() + 252, x - 1, oy() + 535, outline);
        draw_line(ox() + 781, oy() + 252, ox() + 781, oy() + 535, outline);
        draw_line(ox() + 760, oy() + 252, ox() + 760, oy() + 535, outline);
        draw_line(ox() + 761, oy() + 514, ox() + 780, oy() + 514, outline);
    }
    // The description in its own box (nothing of the picture behind shows
    // through), clipped to the box's rows and moved by its scroll.
    const int32_t dl = ox() + DESCRIPTION_LEFT, dt = oy() + DESCRIPTION_TOP;
    const int32_t db = oy() + DESCRIPTION_BOTTOM;
    fill_rect(dl, dt, ox() + 475, db, d.pixel_from_rgb(14, 14, 18));
    if (menu_fade_direction == 0) draw_rect_outline(dl - 1, dt - 1, ox() + 476, db + 1, outline);
    SpriteStore& store = g_sprite_store;
    // The clip ends at 16 + 204 - 4 = 216, the bottom of the box. It is reset after the text,
    // since it would otherwise cut off what is drawn later.
    store.set_screen_clip(oy() + DESCRIPTION_TEXT_Y, oy() + DESCRIPTION_TEXT_Y + DESCRIPTION_ROWS - 4);
    const int32_t ty = oy() + DESCRIPTION_TEXT_Y - l.description_scroll;
    if (!g_description_wide.empty())
        g_text_system.draw_wrapped_wide_text(g_description_wide.c_str(), ox() + DESCRIPTION_TEXT_X, ty,
                                             DESCRIPTION_WIDTH, FRONTEND_TEXT_NORMAL, 18, fade);
    else if (g_description[0])
        g_text_system.draw_wrapped_text(g_description, ox() + DESCRIPTION_TEXT_X, ty, DESCRIPTION_WIDTH,
                                        FRONTEND_TEXT_NORMAL, 18, fade);
    store.reset_screen_clip();
    // The chosen map's preview picture in its framed box.
    const int32_t pl = ox() + PREVIEW_CENTRE_X - PREVIEW_BOX / 2, pt = oy() + PREVIEW_CENTRE_Y - PREVIEW_BOX / 2;
    shade_rect(pl, pt, pl + PREVIEW_BOX - 1, pt + PREVIEW_BOX - 1, 32 - (32 - fade) / 2);
    draw_rect_outline(pl, pt, pl + PREVIEW_BOX - 1, pt + PREVIEW_BOX - 1, outline);
    draw_rect_outline(pl + 1, pt + 1, pl + PREVIEW_BOX - 2, pt + PREVIEW_BOX - 2, outline);
    // The picture is drawn without a fade level, so it appears or disappears in one step halfway
    // through the fade.
    if (g_preview_shown && fade < 16)
        minimap_blit(ox() + PREVIEW_CENTRE_X - PREVIEW_PICTURE / 2, oy() + PREVIEW_CENTRE_Y - PREVIEW_PICTURE / 2);
    if (l.message[0]) g_text_system.draw_text(l.message, ox() + 40, oy() + 225, 0, FRONTEND_TEXT_HIGHLIGHT, 18, 0, 0);
}

void scenario_list_scroll(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    ScenarioList& l = g_scenario_list;
    // The selection keeps its place on the screen, so scrolling chooses a different map. Returning
    // when top is unchanged avoids reading that map's header again on each drag event.
    auto move_to = [&](int32_t top) {
        top = std::clamp(top, 0, list_top_max());
        if (top == l.top) return;
        l.top = top;
        select_scenario_row(l.selected);
    };
    switch (sub_command) {
        case SLIDER_INIT:
        case SLIDER_REFRESH:
            *min = 0;
            *max = list_top_max();
            *value = l.top;
            break;
        case SLIDER_PAGED:
        case SLIDER_DRAGGED:
            // The slider gets the real position back, so its knob stays true when the move was
            // clamped or an open menu panel blocked it.
            if (!menu_panel_blocks_list()) move_to(*value);
            *value = l.top;
            break;
        case SLIDER_WHEEL_AWAY:
        case SLIDER_WHEEL_TOWARD:
            if (!menu_panel_blocks_list()) move_to(l.top + (sub_command == SLIDER_WHEEL_AWAY ? -1 : 1));
            *value = l.top;
            break;
        case SLIDER_PAGE_STEP: *value = LIST_PAGE_STEP; break;
        default: break;
    }
}

void description_scroll(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    ScenarioList& l = g_scenario_list;
    switch (sub_command) {
        case SLIDER_INIT:
        case SLIDER_REFRESH:
            *min = 0;
            *max = description_scroll_max();
            *value = l.description_scroll;
            break;
        case SLIDER_PAGED:
        case SLIDER_DRAGGED:
            if (!menu_panel_blocks_list()) l.description_scroll = std::clamp(*value, 0, description_scroll_max());
            *value = l.description_scroll;
            break;
        case SLIDER_WHEEL_AWAY:
        case SLIDER_WHEEL_TOWARD:
            if (!menu_panel_blocks_list())
                l.description_scroll =
                    std::clamp(l.description_scroll + (sub_command == SLIDER_WHEEL_AWAY ? -1 : 1) * DESCRIPTION_STEP, 0,
                               description_scroll_max());
            *value = l.description_scroll;
            break;
        // A page moves 204 - 14 = 190 pixels, leaving one 14-pixel step of the previous page in
        // view.
        case SLIDER_PAGE_STEP: *value = DESCRIPTION_ROWS - DESCRIPTION_STEP; break;
        default: break;
    }
}

void draw_scenario_list_scrollbar(int32_t, int32_t pos, int32_t, int32_t knob, int32_t) {
    const CurrentControl& c = current_control;
    draw_scroll_bar(c.x, c.y, c.height, pos, 0, knob, menu_fade_level);
}

void draw_scenario_list_header(int32_t id) {
    const CurrentControl& c = current_control;
    shade_rect(c.x, c.y, c.x + c.width - 1, c.y + c.height - 1, 24 - (32 - menu_fade_level) / 4);
    g_text_system.draw_text(get_text(74, id == 0 ? 27 : 28), c.x + 8, c.y + 3, 0, FRONTEND_TEXT_HIGHLIGHT, 18, 0,
                            menu_fade_level);
}

void scenario_list_action(int32_t id) {
    if (menu_panel_blocks_list()) return;
    ScenarioList& l = g_scenario_list;
    const uint32_t now = host() ? host()->millis() : 0;
    switch (id) {
        case BUTTON_BACK:
        case BUTTON_BACK_ECONOMICS:
            // As with the briefing, the long delay is cut short by scenario_list_frame at the end
            // of the fade-out, so the old screen fades away before the menu appears.
            set_screen(economics_background() ? SCREEN_ECONOMICS_MENU : SCREEN_COMBAT_MENU, FADE_STEADY_DELAY);
            menu_fade_direction = 1;
            menu_fade_start = now;
            break;
        case BUTTON_START:
        case BUTTON_START_ECONOMICS:
            if (l.selected < 0) break;
            // Free build offers no level button, so a level left over from another tab is replaced
            // by 1 before the start uses and remembers it.
            if (scenario_list_tab == CUSTOM_TAB_FREE_BUILD) level_choice = 1;
            start_custom_scenario(0);
            break;
        case BUTTON_LEVEL:
            if (scenario_list_tab == CUSTOM_TAB_FREE_BUILD || l.army_purchase) break;
            // Cycles 0, 1, 2, 3 and back to 0. The pick is also stored in chosen_level, from which
            // prepare_siege_army restores it after a map that forces level 1.
            level_choice = (level_choice + 1) % 4;
            l.chosen_level = level_choice;
            select_army_level(level_choice);
            break;
        case BUTTON_SIDE:
            if (!siege_tab() || l.army_purchase) break;
            g_net_session.local_slot = g_net_session.local_slot == 1 ? 2 : 1;
            l.chosen_side = g_net_session.local_slot;
            // A custom army belongs to the attacker, so switching to the defender turns it off.
            // The values themselves are kept.
            if (g_net_session.local_slot == 1) g_army.custom_army_on = 0;
            break;
        case BUTTON_LIST_UP:
            // The row is chosen again after the move because its place on the page now holds a
            // different map.
            if (l.top > 0) --l.top;
            select_scenario_row(l.selected);
            break;
        case BUTTON_LIST_DOWN:
            if (l.top < l.count - SCENARIO_LIST_ROWS) ++l.top;
            select_scenario_row(l.selected);
            break;
        case BUTTON_TEXT_UP:
        case BUTTON_TEXT_DOWN:
            l.description_scroll =
                std::clamp(l.description_scroll + (id == BUTTON_TEXT_UP ? -DESCRIPTION_STEP : DESCRIPTION_STEP), 0,
                           description_scroll_max());
            break;
        default: break;
    }
}

void scenario_row_click(int32_t row) {
    // The bounds cover the visible page; select_scenario_row itself ignores a click on an empty
    // row below the last map.
    if (menu_panel_blocks_list() || row < 0 || row >= SCENARIO_LIST_ROWS) return;
    select_scenario_row(row);
}

// Start without a chosen map is drawn half transparent (at least level 16)
// and never lit under the pointer.
int32_t start_button_level(int32_t id, int32_t fade) {
    if ((id != BUTTON_START && id != BUTTON_START_ECONOMICS) || g_scenario_list.selected >= 0) return fade;
    // Clearing the hover state works because the level is computed before draw_sprite_button_frame
    // is called with it.
    current_control.hover = 0;
    return std::max(fade, START_UNCHOSEN_LEVEL);
}

void scenario_list_draw_button(int32_t id) {
    const CurrentControl& c = current_control;
    const ScenarioList& l = g_scenario_list;
    const int32_t fade = menu_fade_level;
    const char* label = nullptr;
    int32_t colour = c.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL;
    switch (id) {
        case BUTTON_BACK:
        case BUTTON_BACK_ECONOMICS:
        case BUTTON_START:
        case BUTTON_START_ECONOMICS:
            // Sprite buttons of the background's own set, at the fade level.
            if ((id == BUTTON_BACK_ECONOMICS || id == BUTTON_START_ECONOMICS) != economics_background()) return;
            draw_sprite_button_frame(start_button_level(id, fade));
            return;
        case BUTTON_LEVEL: {
            if (scenario_list_tab == CUSTOM_TAB_FREE_BUILD || l.army_purchase) return;
            shade_rect(c.x, c.y, c.x + c.width - 1, c.y + c.height - 1, 14);
            g_text_system.draw_text(get_text(5, 24), c.x + 10, c.y + 8, 0, colour, 18, 0, fade);
            // Texts 19 to 22 name levels 0 to 3; the clamp keeps an unexpected level from reaching
            // an unrelated text.
            g_text_system.draw_text(get_text(5, 19 + std::clamp(level_choice, 0, 3)), c.x + c.width - 10, c.y + 8, -1,
                                    0x0000FF00, 18, 0, fade);
            return;
        }
        case BUTTON_SIDE:
            if (!siege_tab() || l.army_purchase) return;
            label = get_text(79, g_net_session.local_slot == 2 ? 77 : 78);
            break;
        case BUTTON_LIST_UP:
        case BUTTON_TEXT_UP: label = "^"; break;
        case BUTTON_LIST_DOWN:
        case BUTTON_TEXT_DOWN: label = "v"; break;
        default: return;
    }
    shade_rect(c.x, c.y, c.x + c.width - 1, c.y + c.height - 1, 14);
    g_text_system.draw_text(label, c.x, c.y + (c.height - 14) / 2, c.width, colour, 18, 0, fade);
}

void draw_scenario_row(int32_t row) {
    const CurrentControl& c = current_control;
    const ScenarioList& l = g_scenario_list;
    const bool selected = row == l.selected;
    if (selected) shade_rect(c.x, c.y, c.x + c.width - 1, c.y + c.height - 1, 8);
    const char* name = scenario_list_name(l.top + row);
    if (name == nullptr) return;
    const int32_t colour = selected || c.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL;
    // Only the display uses the title; selecting and starting a map go by its file name.
    g_text_system.draw_text(builtin_map_title(name), c.x + 24, c.y + 3, 0, colour, 18, 0, menu_fade_level);
}

}  // namespace vk
