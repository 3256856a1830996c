#include "scenario_writer.h"

#include "datakit.h"
#include "fixture_maps_writer.h"
#include "texts_campaign.h"
#include "buildings/building_types.h"
#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "buildings/wall_lines.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "world/camera.h"
#include "world/editor_plants.h"
#include "world/minimap.h"
#include "world/tile_flags.h"
#include "missions/scenario.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace vk::datakit {

const CustomMap CUSTOM_MAPS[6] = {
    {"Meadowlands", 3, 0, 1, 0}, {"Tradewater", 2, 0, 2, 0}, {"Northmarch", 1, 0, 3, 0},
    {"Stonewatch", 0, 0, 4, 0},  {"Ravenhold", 0, 1, 5, 0},  {"Swiftmoor", 1, 0, 9, 1},
};

namespace {

struct Message {
    int32_t kind;
    int32_t speech;
    const char* text;
};

// Message 0 is left empty; the descriptions of the custom maps are 1..5
// and 9; the adviser's words follow from 10 (ADVISER_MESSAGES).
const Message MESSAGES[] = {
    {0, 0, nullptr},
    {3, 1, "Open meadows by a quiet river. Build your town at your own pace: no enemy will come."},
    {3, 2, "A river town with a busy market. Gather 2000 gold before the winter of 1070."},
    {3, 3, "The northern border. Raiders will cross the hills in the spring: be ready for them."},
    {3, 4,
     "A walled keep on a rise. Defend it, or take the other side and storm it. The defender's fourteen knights "
     "wait outside the east wall: send them against the besiegers at the great gate in the west."},
    {3, 5,
     "Buy an army with the gold you are given and take the castle of Ravenhold before the year is out. Click a "
     "troop's row to open its slider and drag the knob to the right to buy; to the left sells."},
    {4, 1, "My lord, the people are hungry."},
    {5, 1, "Your walls will not hold, little lord!"},
    {22, 1, "The granary is running low, sire."},
    {3, 6, "The raiders of the moor fled at the news of your coming: the march is yours the day you arrive."},
};
constexpr int32_t SPEAKER_ADVISER = 4;

// A time limit in the scenario's own events: the adviser's warning three
// months before the limit (a message trigger dated then) and, at the limit,
// his word that the time has run out followed by the defeat (the trigger
// that plays its message and then loses the mission at the end of that
// month). The limit is the month (0..11) and year of that trigger.
constexpr int32_t TIME_LIMIT_WARNING_MONTHS = 3;

void add_time_limit(int32_t month, int32_t year, int32_t warning, int32_t time_up) {
    ScenarioEvent end{};
    end.kind = EVENT_TRIGGER;
    end.year = year;
    end.month = month;
    end.message = time_up;
    end.trigger.action = TRIGGER_ACTION_MESSAGE_THEN_DEFEAT;
    end.trigger.conditions[TRIGGER_COND_DATE].on = 1;
    scenario_add_event(end);
    ScenarioEvent warn = end;
    const int32_t months = year * 12 + month - TIME_LIMIT_WARNING_MONTHS;
    warn.year = months / 12;
    warn.month = months % 12;
    warn.message = warning;
    warn.trigger.action = TRIGGER_ACTION_MESSAGE;
    scenario_add_event(warn);
}

// The town maps' land for the economy, on the coast fixture (sea in the
// west, land from x = 166, the playable diamond around (200, 200)): open
// ground in the middle where the lord will set his keep, woods north and
// south of it for the woodcutters, a stone outcrop and an iron ridge for the
// quarries and mines, a marsh with pitch east of them, all within a walk of
// it. A free-build lord places his own keep, so the map holds none; the
// view it opens with is the scroll saved in it, centred on that ground.
constexpr int32_t START_X = 198, START_Y = 198;

// The border (invasion) map: the raid's month in the start year, the
// lord's keep and the archers he starts with.
constexpr int32_t BORDER_RAID_MONTH = 3;
constexpr int32_t BORDER_KEEP_X = 224, BORDER_KEEP_Y = 222;
constexpr int32_t BORDER_ARCHERS = 10;
// The bought army's siege: the castle is to be taken before December.
constexpr int32_t RAVENHOLD_DEADLINE_MONTH = 11;
// The river town's gold is to be gathered before the winter of 1070.
constexpr int32_t TRADEWATER_DEADLINE_MONTH = 10, TRADEWATER_DEADLINE_YEAR = 1070;

void flag_area(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t flags) {
    WorldMap& m = g_world_map;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            const int32_t t = tile_at(x, y);
            if (t < 0 || (m.tile_flags[t] & (TILE_BORDER_MASK | TILE_WATER)) != 0) continue;
            m.tile_flags[t] |= flags;
        }
}

void wood(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Trees three tiles apart, every other row shifted, of the four kinds.
    for (int32_t y = y0, row = 0; y <= y1; y += 3, ++row)
        for (int32_t x = x0 + (row % 2) * 2; x <= x1; x += 4) place_growing_plant(x, y, 40 + (x + y) % 4);
}

void dress_town_map() {
    flag_area(226, 200, 232, 206, TILE_STONE);         // the outcrop
    flag_area(234, 176, 240, 180, TILE_IRON);          // the iron ridge
    flag_area(214, 226, 226, 236, TILE_MARSH);         // the marsh
    flag_area(218, 229, 222, 233, TILE_PITCH_GROUND);  // pitch under it
    wood(180, 170, 214, 184);                          // the north wood
    wood(176, 218, 206, 240);                          // the south wood
    wood(236, 186, 252, 198);                          // the copse by the hills
    // The saved scroll (for the 800 x 600 layout a new player starts in).
    world_view_centre_on_xy(START_X, START_Y);
}

void put_i32(std::vector<uint8_t>& out, int32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
}

void set_start_values(const CustomMap& map) {
    Scenario& s = g_scenario;
    scenario_clear();
    s.start_year = 1066;
    s.start_popularity = 100;
    s.trade_setting = 5;
    for (int32_t& m : s.market_settings) m = 1;
    s.market_settings[GOOD_NONE] = s.market_settings[GOOD_LOGS] = s.market_settings[GOOD_CARRIED] = 0;
    s.market_settings[GOOD_GOLD] = 0;
    if (map.quick_victory != 0) {
        // A march with no raid to come: a victory dated at the start.
        s.start_month = 2;
        s.starting_goods[GOOD_WOOD] = 100;
        s.starting_goods[GOOD_GOLD] = 1000;
        ScenarioEvent win{};
        win.kind = EVENT_TRIGGER;
        win.year = s.start_year;
        win.month = s.start_month;
        win.message = -1;
        win.trigger.action = TRIGGER_ACTION_VICTORY;
        win.trigger.conditions[TRIGGER_COND_DATE].on = 1;
        scenario_add_event(win);
        s.scenario_class = 1;
        return;
    }
    switch (map.scenario_type) {
        case 3:
            s.start_year = FREEBUILD_START_YEAR;
            s.start_month = FREEBUILD_START_MONTH;
            s.start_popularity = FREEBUILD_START_POPULARITY;
            s.starting_goods[GOOD_WOOD] = FREEBUILD_START_WOOD;
            s.starting_goods[GOOD_STONE] = FREEBUILD_START_STONE;
            s.starting_goods[GOOD_BREAD] = FREEBUILD_START_BREAD;
            s.starting_goods[GOOD_GOLD] = FREEBUILD_START_GOLD;
            break;
        case 2: {
            s.starting_goods[GOOD_WOOD] = 80;
            s.starting_goods[GOOD_GOLD] = 800;
            s.starting_goods[GOOD_PITCH_MARKET] = 10;  // started as pitch
            ScenarioEvent win{};
            win.kind = EVENT_TRIGGER;
            win.year = 1066;
            win.message = -1;
            win.trigger.action = TRIGGER_ACTION_VICTORY;
            win.trigger.conditions[TRIGGER_COND_GOLD] = {2000, 0, 1};
            scenario_add_event(win);
            add_time_limit(TRADEWATER_DEADLINE_MONTH, TRADEWATER_DEADLINE_YEAR, MESSAGE_TRADEWATER_WARNING,
                           MESSAGE_TRADEWATER_TIME_UP);
            break;
        }
        case 1: {
            // The raid comes in the first spring: the lord has his keep and
            // a company of archers on the border from the start.
            s.starting_goods[GOOD_WOOD] = 100;
            s.starting_goods[GOOD_GOLD] = 1000;
            ScenarioEvent raid{};
            raid.kind = EVENT_INVASION;
            raid.year = 1066;
            raid.month = BORDER_RAID_MONTH;
            raid.invasion.troops[0] = 8;   // archers
            raid.invasion.troops[2] = 12;  // spearmen
            raid.invasion.lord = 1;
            raid.message = 20;
            scenario_add_event(raid);
            ScenarioEvent warn{};
            warn.kind = EVENT_MESSAGE;
            warn.year = 1066;
            warn.month = BORDER_RAID_MONTH - 2;
            warn.message = 7;
            scenario_add_event(warn);
            // The raid beaten (no enemy left and no raid to come) wins; the
            // lord's death loses.
            ScenarioEvent win{};
            win.kind = EVENT_TRIGGER;
            win.year = 1066;
            win.month = BORDER_RAID_MONTH + 1;
            win.message = -1;
            win.trigger.action = TRIGGER_ACTION_VICTORY;
            win.trigger.all_conditions = 1;
            win.trigger.conditions[TRIGGER_COND_NO_ENEMY_TROOPS].on = 1;
            scenario_add_event(win);
            ScenarioEvent lose = win;
            lose.year = 1066;
            lose.month = 0;
            lose.trigger.action = TRIGGER_ACTION_DEFEAT;
            lose.trigger.conditions[TRIGGER_COND_NO_ENEMY_TROOPS].on = 0;
            lose.trigger.conditions[TRIGGER_COND_LORD_KILLED].on = 1;
            scenario_add_event(lose);
            break;
        }
        default:
            s.starting_goods[GOOD_GOLD] = 500;
            if (map.army_purchase) {
                s.starting_troops[0] = 16;  // archers
                s.starting_troops[4] = 10;  // macemen
                s.starting_troops[5] = 8;   // swordsmen
                // The castle must be taken before December.
                add_time_limit(RAVENHOLD_DEADLINE_MONTH, 1066, MESSAGE_RAVENHOLD_WARNING, MESSAGE_RAVENHOLD_TIME_UP);
            }
            if (!map.army_purchase) {
                // 38 persons: the engineers build two catapults and a siege
                // tower at the siege camp (2 + 2 + 4 crew).
                s.starting_troops[0] = 12;  // archers
                s.starting_troops[2] = 10;  // spearmen
                s.starting_troops[5] = 2;   // swordsmen
                s.starting_troops[8] = 8;   // engineers
                s.starting_siege[0] = 2;    // catapults
                s.starting_siege[2] = 1;    // siege tower
                s.starting_siege[5] = 6;    // tunnellers
            }
            break;
    }
    s.scenario_class = map.scenario_type == 3 ? 0 : 1;
}

// The map entries an attack comes in by: two signposts on open ground,
// west and north of the castle (the siege map) or of the hills (the
// invasion map). The free-build map has two on the coast's land, some 15
// tiles in from its east and south edges, far from the town's ground: the
// launcher's attacks, bandits and archers come in by them (at the edge
// beside each) and the traders arrive there. The economic map has none.
void place_entry_signposts(const CustomMap& map) {
    static constexpr int32_t SIEGE_SPOTS[2][2] = {{140, 200}, {200, 140}};
    static constexpr int32_t INVASION_SPOTS[2][2] = {{100, 200}, {200, 100}};
    static constexpr int32_t FREE_BUILD_SPOTS[2][2] = {{280, 200}, {200, 280}};
    constexpr int32_t SIGNPOST_VARIANT = 15;
    g_structure_table.reset_table();
    g_lords_state.clear_entry_tables();
    if (map.scenario_type == 2) return;
    const auto& spots =
        map.scenario_type == 0 ? SIEGE_SPOTS : (map.scenario_type == 1 ? INVASION_SPOTS : FREE_BUILD_SPOTS);
    for (const auto& s : spots)
        if (g_structure_table.create_structure(0, s[0], s[1], 8, BUILDING_SIGNPOST, 2, 0, SIGNPOST_VARIANT) == 0)
            std::fprintf(stderr, "datakit: no signpost at (%d, %d) of %s\n", s[0], s[1], map.name);
}

// The siege maps' castle, on a meadow levelled over the fixture's ditch and
// rise: lord 1's keep at (200, 200) with its campground and goods yard, a
// square of stone walls from 182 to 223 with a tower at each corner and the
// great gate in the west wall, the side the attackers come from. The gate's
// 7 x 7 footprint (179..185, 200..206) stands across the wall line, its
// passage running along x (axis 80) on the middle row 203: from the ground
// outside (178, 203) to the courtyard (186, 203).
constexpr int32_t CASTLE_KEEP = 200;
constexpr int32_t CASTLE_WEST = 182, CASTLE_EAST = 223;  // the wall lines
constexpr int32_t CASTLE_GATE_X = 179, CASTLE_GATE_Y = 200;
constexpr int32_t CASTLE_GATE_AXIS = GATE_AXIS_80;
constexpr int32_t MEADOW = 8;

void set_castle_tile(int32_t x, int32_t y, int32_t h, int32_t base, uint32_t flags) {
    WorldMap& m = g_world_map;
    const int32_t t = tile_at(x, y);
    if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) return;
    m.height[t] = static_cast<uint8_t>(h);
    m.base_height[t] = static_cast<uint8_t>(base);
    m.tile_flags[t] = (m.tile_flags[t] & TILE_BORDER_MASK) | flags;
    m.texture_kind[t] = 0;
}

// A building of lord 1 placed by the placement rules with no cost (a
// gatehouse with the axis of its passage); false when it could not stand
// there.
bool place_for_lord_1(int32_t code, int32_t x, int32_t y, int32_t variant = PLACEMENT_NO_VARIANT) {
    const int32_t held = debug_free_build;
    debug_free_build = 1;
    WorldMap& m = g_world_map;
    m.last_placed = 0;
    place_building(1, x, y, code, footprint_side_of_code(code), variant);
    debug_free_build = held;
    return m.last_placed != 0;
}

// Lord 1's keep at (x, y) and `archers` archers of his in a column of two
// from (ax, ay), standing at the given height. False when the keep or a
// person could not be placed.
bool place_keep_and_archers(int32_t x, int32_t y, int32_t archers, int32_t ax, int32_t ay, int32_t height) {
    if (!place_for_lord_1(BUILD_CODE_KEEP_1, x, y)) return false;
    g_chimp_manager.clear_all_chimps();
    for (int32_t k = 0; k < archers; ++k) {
        const int32_t px = ax + k % 2, py = ay + k / 2;
        if (g_chimp_manager.spawn_chimp(1, 1, px * 8 + 4, py * 8 + 4, height, PERSON_ARCHER) == 0) return false;
    }
    return true;
}

// `count` persons of the type for `lord` in a column of two from (x, y),
// standing on the meadow; false when one could not be placed.
bool place_column(int32_t lord, int32_t type, int32_t count, int32_t x, int32_t y) {
    for (int32_t k = 0; k < count; ++k) {
        const int32_t px = x + k % 2, py = y + k / 2;
        if (g_chimp_manager.spawn_chimp(lord, 1, px * 8 + 4, py * 8 + 4, MEADOW, type) == 0) return false;
    }
    return true;
}

// Who holds a siege map's castle, and who stands ready outside it.
struct Garrison {
    int32_t archers;   // behind the west wall
    int32_t spearmen;  // by the keep
    int32_t knights;   // the relief, east of the castle, out of the attack's way
};

bool build_siege_castle(const Garrison& g) {
    for (int32_t y = CASTLE_WEST - 12; y <= CASTLE_EAST + 12; ++y)
        for (int32_t x = CASTLE_WEST - 12; x <= CASTLE_EAST + 12; ++x) set_castle_tile(x, y, MEADOW, MEADOW, 0);
    if (!place_keep_and_archers(CASTLE_KEEP, CASTLE_KEEP, 0, 0, 0, MEADOW)) return false;
    if (!place_for_lord_1(BUILD_CODE_GATE_MAIN, CASTLE_GATE_X, CASTLE_GATE_Y, CASTLE_GATE_AXIS)) return false;
    for (int32_t cx : {CASTLE_WEST - 2, CASTLE_EAST - 1})
        for (int32_t cy : {CASTLE_WEST - 2, CASTLE_EAST - 1})
            if (!place_for_lord_1(BUILD_CODE_TOWER_2, cx, cy)) return false;
    // The walls between the towers, and in the west on both sides of the gate.
    LordRecord& lord = g_lord_records[1];
    const int32_t held_stone = lord.goods[GOOD_STONE];
    lord.goods[GOOD_STONE] = 5000;
    const int32_t held = debug_free_build;
    debug_free_build = 1;
    const int32_t w = CASTLE_WEST, e = CASTLE_EAST;
    build_wall_line(1, w + 2, w, e - 2, w, BUILD_CODE_WALL_STONE, 250);
    build_wall_line(1, w + 2, e, e - 2, e, BUILD_CODE_WALL_STONE, 250);
    build_wall_line(1, e, w + 2, e, e - 2, BUILD_CODE_WALL_STONE, 250);
    build_wall_line(1, w, w + 2, w, CASTLE_GATE_Y - 1, BUILD_CODE_WALL_STONE, 250);
    build_wall_line(1, w, CASTLE_GATE_Y + 7, w, e - 2, BUILD_CODE_WALL_STONE, 250);
    debug_free_build = held;
    lord.goods[GOOD_STONE] = held_stone;
    return place_column(1, PERSON_ARCHER, g.archers, w + 4, CASTLE_KEEP - 10) &&
           place_column(1, PERSON_SPEARMAN, g.spearmen, CASTLE_KEEP - 6, CASTLE_KEEP - 2) &&
           place_column(1, PERSON_KNIGHT, g.knights, e + 7, CASTLE_KEEP - 6);
}

// Stonewatch's defender has a relief of knights outside the walls that
// only his orders bring into the fight (left standing, the castle falls;
// sent against the besiegers at the gate, they break the siege); Ravenhold's
// castle, the bought army's goal, holds its garrison alone.
Garrison garrison_of(const CustomMap& map) {
    if (map.army_purchase != 0) return Garrison{8, 6, 0};
    return Garrison{4, 6, 14};
}

// The border map's keep on open ground south-east of the hills, with its
// archers beside it; the raiders come from the signposts in the west and
// north.
// The granary stands west of the keep, so the town's clock runs from the
// start.
bool build_border_keep() {
    return place_keep_and_archers(BORDER_KEEP_X, BORDER_KEEP_Y, BORDER_ARCHERS, BORDER_KEEP_X + 13, BORDER_KEEP_Y + 4,
                                  MEADOW) &&
           place_for_lord_1(BUILD_CODE_GRANARY, BORDER_KEEP_X - 6, BORDER_KEEP_Y);
}

}  // namespace

std::vector<uint8_t> build_message_library() {
    // The adviser's words take the numbers after the table's, in order.
    std::vector<Message> all(std::begin(MESSAGES), std::end(MESSAGES));
    for (const AdviserMessage& a : ADVISER_MESSAGES) {
        if (a.number != static_cast<int32_t>(all.size())) {
            std::fprintf(stderr, "datakit: the adviser's message %d is not number %zu\n", a.number, all.size());
            return {};
        }
        all.push_back(Message{SPEAKER_ADVISER, a.speech, a.text});
    }
    std::vector<uint8_t> out;
    put_i32(out, static_cast<int32_t>(all.size()));
    for (const Message& m : all) {
        put_i32(out, m.kind);
        if (m.kind == 0) continue;
        const int32_t length = static_cast<int32_t>(std::strlen(m.text));
        put_i32(out, m.speech);
        put_i32(out, 0);
        put_i32(out, length);
        for (int32_t k = 0; k <= length; ++k) {  // ASCII texts; the terminator too
            const uint16_t c = static_cast<uint8_t>(m.text[k]);
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
        }
    }
    return out;
}

bool write_message_library(const std::string& folder) {
    const std::vector<uint8_t> bytes = build_message_library();
    return !bytes.empty() && write_file(folder, "valdremark.mlb", bytes.data(), bytes.size());
}

bool write_custom_maps(const std::string& folder) {
    const SaveChunkTable& table = g_save_chunk_table;
    const int32_t size_entry = table.find(1050);
    if (size_entry < 0 || table.entries[size_entry].size != 4) return false;
    auto writer = std::make_unique<SaveFileReader>();
    std::vector<uint8_t> file;
    for (const CustomMap& map : CUSTOM_MAPS) {
        // The coast for the towns, the walled rise for the sieges, the hills
        // for the border.
        build_fixture_map(map.scenario_type >= 2 ? 2 : (map.scenario_type == 1 ? 0 : 1));
        const int32_t held_scroll_x = g_world_view.scroll_x, held_scroll_y = g_world_view.scroll_y;
        if (map.scenario_type >= 2) dress_town_map();
        place_entry_signposts(map);
        // The lords' state as it was: the keep placed for the siege map
        // fills lord 1's record, which the maps after it must not carry.
        auto held_lords = std::make_unique<LordsState>(g_lords_state);
        const int32_t held_serial = serial_counter;
        if (map.scenario_type == 0 && !build_siege_castle(garrison_of(map))) {
            std::fprintf(stderr, "datakit: the castle of %s was not built\n", map.name);
            return false;
        }
        if (map.scenario_type == 1 && map.quick_victory == 0 && !build_border_keep()) {
            std::fprintf(stderr, "datakit: the keep of %s was not built\n", map.name);
            return false;
        }
        const int32_t size = g_world_map.playable_size;
        std::memcpy(table.entries[size_entry].target, &size, 4);
        set_start_values(map);
        std::snprintf(g_scenario.map_name, sizeof g_scenario.map_name, "%s.map", map.name);
        writer->game = SaveHeaderValues{};
        // The free-build maps may be opened in the map editor too (editable);
        // the others are playable only.
        writer->game.map_kind = map.scenario_type == 3 ? 0 : 1;
        writer->game.scenario_type = static_cast<uint32_t>(map.scenario_type);
        writer->game.settings_word = static_cast<uint32_t>(map.army_purchase);
        writer->game.briefing_from_library = 1;
        writer->game.briefing_message = static_cast<uint32_t>(map.description);
        std::snprintf(writer->game.scenario_name, sizeof writer->game.scenario_name, "%s", map.name);
        // The custom lists show the map's own picture beside its description.
        minimap_make_preview(writer->save_preview);
        const int32_t r = writer->build_saved_game(table, file);
        scenario_clear();
        g_chimp_manager.clear_all_chimps();
        g_lords_state = *held_lords;
        serial_counter = held_serial;
        g_structure_table.reset_table();
        g_lords_state.clear_entry_tables();
        g_world_view.scroll_x = held_scroll_x;  // the other maps keep the scroll they had
        g_world_view.scroll_y = held_scroll_y;
        if (r != SAVE_OK) return false;
        if (!write_file(folder, std::string("maps/") + map.name + ".map", file.data(), file.size())) return false;
    }
    return true;
}

// The tutorial's map (mission 30): the town land of the coast, with no
// enemy and no events; the lord arrives with wood for his first buildings,
// some stone and gold, and bread for the first months.
bool write_tutorial_map(const std::string& folder) {
    const SaveChunkTable& table = g_save_chunk_table;
    const int32_t size_entry = table.find(1050);
    if (size_entry < 0 || table.entries[size_entry].size != 4) return false;
    auto writer = std::make_unique<SaveFileReader>();
    std::memset(writer->save_preview, 0, SAVE_PREVIEW_RAW_SIZE);
    build_fixture_map(2);
    const int32_t held_scroll_x = g_world_view.scroll_x, held_scroll_y = g_world_view.scroll_y;
    dress_town_map();
    const int32_t size = g_world_map.playable_size;
    std::memcpy(table.entries[size_entry].target, &size, 4);
    Scenario& s = g_scenario;
    scenario_clear();
    s.start_year = 1066;
    s.start_month = 3;
    s.start_popularity = 80;
    s.starting_goods[GOOD_WOOD] = 200;
    s.starting_goods[GOOD_STONE] = 50;
    s.starting_goods[GOOD_BREAD] = 60;
    s.starting_goods[GOOD_GOLD] = 1000;
    s.scenario_class = 0;
    std::snprintf(s.map_name, sizeof s.map_name, "mission30.map");
    writer->game = SaveHeaderValues{};
    writer->game.map_kind = 2;       // a mission's own map: the custom list does not offer it
    writer->game.scenario_type = 3;  // a free build: nobody attacks
    std::snprintf(writer->game.scenario_name, sizeof writer->game.scenario_name, "Tutorial");
    std::vector<uint8_t> file;
    const int32_t r = writer->build_saved_game(table, file);
    scenario_clear();
    g_world_view.scroll_x = held_scroll_x;
    g_world_view.scroll_y = held_scroll_y;
    if (r != SAVE_OK) return false;
    return write_file(folder, "maps/mission30.map", file.data(), file.size());
}

// The campaigns' first missions: the town land of the coast, each won by
// one goal of the economy (the lists offer a mission once the one before is
// won) and lost when its time runs out: at the first pass of its last month,
// counted from the start (March 1066), the adviser says the time has run
// out, and the defeat follows at that month's end; he warns three months
// before. A military mission is lost with its lord as well. Military
// missions 1 and 2, economic missions 33 and 34.
//
// "The Burned Village" asks for 30 people. Peasants come only while fewer
// than 24 sit idle at the campfire: a village of houses for thirty with
// three workplaces stops at 27, with six it grows to the goal. The steward
// says so a month in, while the village goes up.
//
// "A Village to Feed" asks for a store of 100 bread. A wheat farm's first
// sheaves come some eight months after it is placed (its 36 tiles sown one
// by one, tended, then nine growth steps of 151 ticks), and a bakery turns
// one unit of flour into 8 loaves in a bake of 1,632 ticks, about 2,500
// with its baker's walks: some 2.5 loaves a month. The people eat their
// food kinds in turn, a unit per 4,000 / population ticks. So the village
// starts with last year's wheat in its stockpile (8 units, 64 loaves once
// milled and baked) to bake while the fields grow, and apples in its
// granary beside the bread, so that the people do not live on bread alone.
// The start's wood, stone and wheat take the four piles of the keep's
// stockpile (each pile holds one kind of goods), so the mill's flour needs
// a second stockpile: the bailiff says so a month in, while the town goes
// up. Two wheat farms, a mill and three bakeries reach the 100 loaves in
// about 16 months, two bakeries in about 22, within the 24 allowed; with
// the bread kept back from the people (the granary's food switch) the
// village's own loaves count whole, and the town a player builds first
// (three wheat farms, a mill, two bakeries and a house) wins in about 13.
const CampaignMission CAMPAIGN_MISSIONS[] = {
    {1, "The Burned Village", TRIGGER_COND_POPULATION, 30, 0, 18, 0, 0, MESSAGE_BURNED_VILLAGE_WORK,
     MESSAGE_BURNED_VILLAGE_WARNING, MESSAGE_BURNED_VILLAGE_TIME_UP},
    {2, "A Roof for the Winter", TRIGGER_COND_GOLD, 1500, 0, 24, 0, 0, 0, MESSAGE_ROOF_WARNING, MESSAGE_ROOF_TIME_UP},
    {33, "A Village to Feed", TRIGGER_COND_FOOD, 100, GOOD_BREAD, 24, 8, 100, MESSAGE_VILLAGE_PILES,
     MESSAGE_VILLAGE_WARNING, MESSAGE_VILLAGE_TIME_UP},
    {34, "The Wool Road", TRIGGER_COND_GOLD, 2500, 0, 24, 0, 0, 0, MESSAGE_WOOL_WARNING, MESSAGE_WOOL_TIME_UP},
};
const size_t CAMPAIGN_MISSION_COUNT = std::size(CAMPAIGN_MISSIONS);

namespace {

constexpr bool campaign_military(int32_t mission) { return mission >= 1 && mission <= 21; }

// The events of one campaign mission.
void add_campaign_events(const CampaignMission& c) {
    ScenarioEvent win{};
    win.kind = EVENT_TRIGGER;
    win.year = 1066;
    win.message = -1;
    win.trigger.action = TRIGGER_ACTION_VICTORY;
    win.trigger.conditions[c.condition] = {static_cast<int16_t>(c.amount), static_cast<uint8_t>(c.parameter), 1};
    scenario_add_event(win);
    const int32_t end = CAMPAIGN_START_MONTH + c.months;
    add_time_limit(end % 12, CAMPAIGN_START_YEAR + end / 12, c.warning, c.time_up);
    if (c.advice != 0) {
        ScenarioEvent advice{};
        advice.kind = EVENT_MESSAGE;
        advice.year = 1066;
        advice.month = CAMPAIGN_START_MONTH + 1;
        advice.message = c.advice;
        scenario_add_event(advice);
    }
    if (campaign_military(c.mission)) {
        // A lord killed loses the mission at once.
        ScenarioEvent slain{};
        slain.kind = EVENT_TRIGGER;
        slain.year = 1066;
        slain.month = CAMPAIGN_START_MONTH;
        slain.message = -1;
        slain.trigger.action = TRIGGER_ACTION_DEFEAT;
        slain.trigger.conditions[TRIGGER_COND_LORD_KILLED].on = 1;
        scenario_add_event(slain);
    }
}

}  // namespace

bool write_campaign_maps(const std::string& folder) {
    const SaveChunkTable& table = g_save_chunk_table;
    const int32_t size_entry = table.find(1050);
    if (size_entry < 0 || table.entries[size_entry].size != 4) return false;
    auto writer = std::make_unique<SaveFileReader>();
    std::memset(writer->save_preview, 0, SAVE_PREVIEW_RAW_SIZE);
    for (const CampaignMission& c : CAMPAIGN_MISSIONS) {
        build_fixture_map(2);
        const int32_t held_scroll_x = g_world_view.scroll_x, held_scroll_y = g_world_view.scroll_y;
        dress_town_map();
        const int32_t size = g_world_map.playable_size;
        std::memcpy(table.entries[size_entry].target, &size, 4);
        Scenario& s = g_scenario;
        scenario_clear();
        s.start_year = CAMPAIGN_START_YEAR;
        s.start_month = CAMPAIGN_START_MONTH;
        s.start_popularity = 80;
        s.starting_goods[GOOD_WOOD] = 150;
        s.starting_goods[GOOD_STONE] = 40;
        s.starting_goods[GOOD_BREAD] = 60;
        s.starting_goods[GOOD_GOLD] = 1000;
        s.starting_goods[GOOD_WHEAT] = c.wheat;
        s.starting_goods[GOOD_APPLES] = c.apples;
        s.trade_setting = 5;
        for (int32_t& m : s.market_settings) m = 1;
        s.market_settings[GOOD_NONE] = s.market_settings[GOOD_LOGS] = s.market_settings[GOOD_CARRIED] = 0;
        s.market_settings[GOOD_GOLD] = 0;
        s.scenario_class = 1;
        add_campaign_events(c);
        char name[32];
        std::snprintf(name, sizeof name, "mission%d.map", c.mission);
        std::snprintf(s.map_name, sizeof s.map_name, "%s", name);
        writer->game = SaveHeaderValues{};
        writer->game.map_kind = 2;  // a mission's own map: the custom list does not offer it
        writer->game.scenario_type = 2;
        std::snprintf(writer->game.scenario_name, sizeof writer->game.scenario_name, "%s", c.title);
        std::vector<uint8_t> file;
        const int32_t r = writer->build_saved_game(table, file);
        scenario_clear();
        g_world_view.scroll_x = held_scroll_x;
        g_world_view.scroll_y = held_scroll_y;
        if (r != SAVE_OK) return false;
        if (!write_file(folder, std::string("maps/") + name, file.data(), file.size())) return false;
    }
    return true;
}

bool write_mission_data(const std::string& folder) {
    return write_message_library(folder) && write_custom_maps(folder) && write_tutorial_map(folder) &&
           write_campaign_maps(folder);
}

}  // namespace vk::datakit
