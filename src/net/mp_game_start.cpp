#include "net/mp_game_start.h"

#include "buildings/building_types.h"
#include "buildings/castle_works.h"
#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "military/selection.h"
#include "missions/mission_start.h"
#include "missions/message_queue.h"
#include "missions/scenario.h"
#include "net/chore_fields.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "net/game_sync.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "net/session_commands.h"
#include "net/state_list.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "platform/files/file_paths.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/music_director.h"
#include "world/world_map.h"

#include <cstdio>
#include <cstring>

namespace vk {

MultiplayerStart g_mp_start;

namespace {

// Rows L = 0..5: start goods, goods allowed, start troops, troops allowed.
constexpr StartLevelRow LEVEL_ROWS[START_LEVELS] = {
    {{96, 0, 0, 0, 0, 0, 0, 0, 80, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0},
     {1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0},
     {3, 0, 3, 0, 0, 0, 0, 0, 0, 0},
     {1, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
    {{96, 0, 0, 12, 0, 0, 0, 15, 35, 0, 0, 4, 0, 4, 0, 0, 0, 4, 0, 0},
     {1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0},
     {4, 0, 4, 0, 4, 0, 0, 0, 1, 0},
     {1, 0, 1, 0, 1, 0, 0, 0, 1, 0}},
    {{96, 0, 48, 24, 8, 0, 0, 15, 15, 50, 0, 6, 2, 6, 0, 2, 0, 4, 0, 0},
     {1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0},
     {4, 0, 4, 0, 2, 0, 0, 0, 2, 0},
     {1, 1, 1, 0, 1, 0, 0, 0, 1, 0}},
    {{96, 0, 96, 24, 8, 16, 35, 15, 15, 15, 8, 6, 4, 6, 4, 4, 4, 8, 8, 0},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     {8, 4, 0, 6, 0, 4, 0, 0, 3, 4},
     {1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
    {{96, 0, 96, 24, 8, 16, 35, 15, 15, 15, 8, 6, 4, 6, 4, 4, 4, 8, 8, 0},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     {8, 4, 0, 6, 0, 4, 4, 0, 3, 4},
     {1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
    {{120, 0, 0, 0, 0, 0, 0, 0, 50, 50, 0, 4, 0, 4, 0, 0, 0, 0, 0, 0},
     {1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0},
     {6, 0, 6, 0, 0, 0, 0, 0, 1, 0},
     {20, 10, 30, 10, 10, 10, 10, 0, 10, 10}},
};

// The goods of the start-goods columns: 2, 3, 4, 6, 7, 9, 10, 11, 12, 13,
// 14, 17 to 24 (the twentieth column is not used).
constexpr int32_t COLUMN_GOODS[START_GOOD_COLUMNS] = {2,  3,  4,  6,  7,  9,  10, 11, 12, 13,
                                                      14, 17, 18, 19, 20, 21, 22, 23, 24, 0};

constexpr int32_t KEEP_CODE = BUILD_CODE_KEEP_3;
constexpr int32_t KEEP_SIZE = 7;
constexpr int32_t KEEP_VARIANT = 15;
constexpr int32_t FLAG_MISSILE = 11;
constexpr int32_t MULTIPLAYER_MISSION_BASE = 22;

// A building on the map (placed, or in use), not one on its way out.
bool standing(const Structure& s) { return s.state == STRUCTURE_CREATED || s.state == STRUCTURE_LIVE; }

bool is_keep_type(int32_t type) { return type >= BUILDING_KEEP_1 && type <= BUILDING_KEEP_5; }

// The column of a good in the level tables, -1 for a good without one.
int32_t column_of_good(int32_t good) {
    if (good == GOOD_PITCH_MARKET) good = GOOD_PITCH;  // the market's pitch is pitch
    for (int32_t c = 0; c < START_GOOD_COLUMNS - 1; ++c)
        if (COLUMN_GOODS[c] == good) return c;
    return -1;
}

// The lord's first keep in the loaded map, 0 none.
int32_t keep_of_lord(int32_t lord) {
    const StructureTable& t = g_structure_table;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        const Structure* s = t.at(slot);
        if (s != nullptr && standing(*s) && s->owner == lord && is_keep_type(s->type)) return slot;
    }
    return 0;
}

// The lord's keep and campground go, with what is linked to them, and its
// own person.
void clear_home(int32_t lord, int32_t keep) {
    LordRecord* l = g_lords_state.lord(lord);
    const int32_t camp = l != nullptr ? l->key_buildings[KEY_BUILDING_CAMPGROUND].slot : 0;
    g_structure_table.delete_structure_and_linked(keep);
    const Structure* c = g_structure_table.at(camp);
    if (c != nullptr && standing(*c) && c->owner == lord && c->type == BUILDING_CAMPGROUND)
        g_structure_table.delete_structure_and_linked(camp);
    if (l != nullptr && l->lord_chimp > 0) {
        const Chimp* p = g_chimp_manager.at(l->lord_chimp);
        if (p != nullptr && p->status != CHIMP_FREE && p->player == lord) g_chimp_manager.delete_chimp(l->lord_chimp);
        l->lord_chimp = 0;
    }
}

// The players' flag over the keep at its start position.
int32_t raise_flag(int32_t x, int32_t y, int32_t owner, int32_t colour) {
    const WorldMap& m = g_world_map;
    const int32_t t = tile_at(x, y);
    const int32_t ground = t >= 0 ? m.height[t] : 0;
    const int32_t fx = 8 * x + 55, fy = 8 * y, fz = ground + 124;
    return spawn_missile(0, owner, colour, fx, fy, fz, fx, fy, fz, FLAG_MISSILE, 0);
}

void place_keep(int32_t lord, int32_t position) {
    MultiplayerStart& st = g_mp_start;
    place_building(lord, st.position_x[position], st.position_y[position], KEEP_CODE, KEEP_SIZE, KEEP_VARIANT);
}

}  // namespace

const int32_t MP_MARKET_BUY[25] = {0,  0,   20, 75,  70,  0,   225, 150, 150, 115, 40,  40, 40,
                                   40, 100, 0,  160, 155, 290, 100, 180, 290, 290, 125, 290};
const int32_t MP_MARKET_SELL[25] = {0,  0,  5, 40, 35, 0,   115, 75, 75,  40,  20, 20, 20,
                                    20, 50, 0, 50, 75, 150, 50,  90, 150, 150, 60, 150};

const StartLevelRow& start_level_row(int32_t level) {
    return LEVEL_ROWS[level < 0 ? 0 : (level >= START_LEVELS ? START_LEVELS - 1 : level)];
}

int32_t start_good_of_column(int32_t column) {
    return column >= 0 && column < START_GOOD_COLUMNS ? COLUMN_GOODS[column] : 0;
}

void take_level_start_values() {
    SetupOptions& o = g_net_session.setup_options;
    const StartLevelRow& row = start_level_row(o.start_level);
    std::memcpy(o.start_goods, row.goods, sizeof o.start_goods);
    std::memcpy(o.start_troops, row.troops, sizeof o.start_troops);
    o.value_16 = SETUP_START_GOLD;
}

int32_t loaded_computer_lord_slot() {
    if (g_save_file_reader.game.multiplayer == 0) return 0;
    const NetSession& net = g_net_session;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (net.slot_dpid[k] == -1 && keep_of_lord(k) != 0) return k;
    return 0;
}

int32_t queue_clear_empty_lords() {
    NetSession& net = g_net_session;
    if (!net.is_host) return 0;
    const int32_t computer = loaded_computer_lord_slot();
    int32_t mask = 0;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (net.slot_dpid[k] == -1 && k != computer) mask |= 1 << k;
    if (mask == 0) return 0;
    net.ring.chore_params[0] = mask;
    return net.queue_chore(CHORE_CLEAR_EMPTY_LORDS) != 0 ? mask : 0;
}

int32_t launch_loaded_game() {
    NetSession& net = g_net_session;
    if (!net.all_save_players_present()) return 0;
    if (net.is_host) {
        net.queue_chore(CHORE_LOBBY_SLOTS);
        net.queue_chore(CHORE_REQUEST_PLAYER_INFO);
        // The lords of the empty slots go at one tick on every machine.
        queue_clear_empty_lords();
    }
    net.autosave_clock = net_clock_ms();
    g_game_facts.game_page = 10;
    return 1;
}

void chore_clear_empty_lords(NetSession& s) {
    Fields f(s);
    const int32_t mask = f.u16();
    if (!f.executing()) return;
    // Only the host says which lords are gone, and only lords 1..8.
    const int32_t host = s.networked ? s.slot_of_dpid(s.host_dpid) : s.local_slot;
    if (s.sender_slot != host || (mask & ~0x1FE) != 0) return s.reject_chore();
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if ((mask & (1 << k)) != 0) g_lords_state.remove_lord_possessions(k);
}

int32_t start_multiplayer_game() {
    NetSession& net = g_net_session;
    GameBlock& game = g_lords_state.game;
    MultiplayerStart& st = g_mp_start;
    st = MultiplayerStart{};
    const SetupOptions options = net.setup_options;
    const int32_t level = options.start_level < 0 ? 0 : (options.start_level > 5 ? 5 : options.start_level);
    const StartLevelRow& row = start_level_row(level);

    // 1. The map, read and checked whole before the world changes; what the
    // load must not change is kept aside.
    char file[NET_MAP_NAME_BYTES + 8];
    std::snprintf(file, sizeof file, "%.79s.map", net.map_name);
    if (net.map_name[0] == 0 || !wire_file_name_ok(net.map_name) || !g_file_paths.make_data_path(FOLDER_MAPS, file)) {
        st.result = SAVE_ERR_OPEN;
        return st.result;
    }
    const int32_t local_slot = net.local_slot;
    const uint32_t seed = g_random_table.seed;
    int32_t teams[MAX_PLAYER_SLOTS + 1];
    std::memcpy(teams, game.teams, sizeof teams);
    // The results figures the game's start cleared and marked (the map's
    // session block is not this game's).
    const GameStats stats = g_game_stats;
    g_game_facts.mission = 1;
    g_world_map.reset_world_for_new_map();
    const int32_t r = g_save_file_reader.load_saved_game(g_save_chunk_table);
    if (r != SAVE_OK) {
        std::fprintf(stderr, "%s: refused (saved-data error %d)\n", file, r);
        st.result = r < 0 ? r : -1;
        return st.result;
    }
    const bool computer_lord = g_save_file_reader.game.multiplayer != 0;
    reset_music_state();
    net.local_slot = local_slot;
    std::memcpy(game.teams, teams, sizeof teams);
    g_game_stats = stats;
    time_frozen = 0;
    outcome_popup_state = 0;
    g_random_table.seed = seed;
    g_random_table.fill_random_table();
    std::snprintf(g_scenario.map_name, sizeof g_scenario.map_name, "%s", file);

    // 2. A networked game of the start level.
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    panel_option_flags[0] = 1;
    panel_option_flags[1] = panel_option_flags[2] = level == 2 ? 0 : 1;
    game.jester_switch = 1;
    game.lady_switch = 0;
    level_choice = 1;
    game.level_played = static_cast<int16_t>(level_choice + 1);
    g_chimp_manager.kill_wild_animals();
    g_game_facts.mission = MULTIPLAYER_MISSION_BASE + level;

    // 3. Each map lord with a keep gives a start position; its home goes.
    int32_t position_lord[START_POSITIONS + 1] = {};
    for (int32_t lord = 1; lord <= MAX_PLAYER_SLOTS; ++lord) {
        const int32_t keep = keep_of_lord(lord);
        if (keep == 0) continue;
        const Structure* s = g_structure_table.at(keep);
        const int32_t p = ++st.position_count;
        st.position_x[p] = s->tile_x;
        st.position_y[p] = s->tile_y;
        position_lord[p] = lord;
        clear_home(lord, keep);
    }
    int32_t used[MAX_PLAYER_SLOTS + 1] = {};
    int32_t players = 0;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (net.slot_dpid[k] != -1) used[++players] = k;
    for (int32_t p = players + 1; p <= st.position_count; ++p) g_lords_state.remove_lord_possessions(position_lord[p]);

    // 4. The slots take the positions in slot order; map lord p(k) hands its
    // possessions to lord k once nobody still needs lord k's own.
    int32_t pending[MAX_PLAYER_SLOTS + 1] = {};
    for (int32_t i = 1; i <= players && i <= st.position_count; ++i) {
        st.slot_position[used[i]] = i;
        pending[i] = position_lord[i] != used[i] ? 1 : 0;
    }
    for (int32_t pass = 0; pass < 8; ++pass) {
        bool moved = false;
        for (int32_t i = 1; i <= players && i <= st.position_count; ++i) {
            if (!pending[i]) continue;
            const int32_t to = used[i];
            bool needed = false;
            for (int32_t j = 1; j <= players && j <= st.position_count; ++j)
                if (j != i && pending[j] && position_lord[j] == to) needed = true;
            if (needed) continue;
            g_lords_state.transfer_lord_possessions(position_lord[i], to);
            pending[i] = 0;
            moved = true;
        }
        if (!moved) break;
    }

    // 6. The computer lord of a map that has one takes the first empty slot
    // and the first start position no player took (the players' keeps
    // stand on the positions before it).
    const int32_t computer_position = players + 1;
    if (computer_lord && computer_position <= st.position_count) {
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
            if (net.slot_dpid[k] != -1) continue;
            st.computer_slot = k;
            break;
        }
    }

    // 7. Start goods and troops of the level.
    std::memset(game.start_goods, 0, sizeof game.start_goods);
    for (int32_t c = 0; c < START_GOOD_COLUMNS - 1; ++c) {
        const int32_t amount = options.start_goods[c] < 0 ? 0 : options.start_goods[c];
        if (row.goods_allowed[c] != 0) game.start_goods[COLUMN_GOODS[c]] = amount;
    }
    game.start_goods[GOOD_GOLD] = options.value_16 < 0 ? 0 : options.value_16;
    for (int32_t c = 0; c < START_TROOP_COLUMNS; ++c) {
        const int32_t amount = options.start_troops[c] < 0 ? 0 : options.start_troops[c];
        game.start_army[c] = row.troops_allowed[c] != 0 ? amount : 0;
    }
    for (int32_t w = 0; w < 7; ++w) game.map_option_flags[w] = row.troops_allowed[w] != 0 ? 1 : 0;
    for (int32_t f = 0; f < 9; ++f) game.derived_flags[f] = row.goods_allowed[10 + f] != 0 ? 1 : 0;
    game.start_popularity = options.value_20 * 10;

    // 8. The world rebuilt for the loaded map and the lords' state reset.
    g_world_map.rebuild_world_after_load(SAVE_OWN_VERSION);
    g_lords_state.reset_lords_state();
    g_lords_state.set_cycle_counters(6, 1066);

    // 5. Each player's keep at its position, with its flag; every player
    // starts with the whole hold time to spend on the hill (it counts only
    // where a computer lord holds one).
    const int32_t hold = options.value_36 < 0 ? 0 : options.value_36;
    net.hold_countdown_start = hold;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        if (net.slot_dpid[k] == -1) continue;
        if (LordRecord* l = g_lords_state.lord(k)) l->hill_countdown = hold;
    }
    game_stats_begin_hold(net, hold, st.computer_slot);
    for (int32_t i = 1; i <= players && i <= st.position_count; ++i) {
        place_keep(used[i], i);
        st.keep_slot[used[i]] = keep_of_lord(used[i]);
        raise_flag(st.position_x[i], st.position_y[i], used[i], used[i]);
    }
    // 6. The computer lord's keep is the hill: its flag is kept in the
    // keep's record and the lord recorded as the hill's owner.
    if (st.computer_slot != 0) {
        st.keep_slot[st.computer_slot] =
            start_hill_keep(st.computer_slot, st.position_x[computer_position], st.position_y[computer_position]);
    }

    // 8 (the market). Switch A makes goods 17 to 24 tradeable, B goods 9 to
    // 13 and 16, D goods 2 to 4, 6 to 8 and 14; never a good the level does
    // not allow, nor flour below level 3.
    game.trade_words[0] = game.trade_words[1] = 0;
    game.trader_return_delay = 10;
    game.trader_arrival_delay = 6;
    game.trader_week_counter = 0;
    game.trader_state = 0;
    for (int32_t good = 0; good < 25; ++good) {
        game.market_prices[good][0] = MP_MARKET_BUY[good];
        game.market_prices[good][1] = MP_MARKET_SELL[good];
    }
    std::memcpy(game.default_market_prices, game.market_prices, sizeof game.default_market_prices);
    std::memset(game.market_flags, 0, sizeof game.market_flags);
    auto open_good = [&](int32_t good) {
        const int32_t c = column_of_good(good);
        if (c >= 0 && row.goods_allowed[c] == 0) return;
        if (good == GOOD_FLOUR && level < 3) return;
        game.market_flags[good] = 1;
    };
    if (options.switches[0] != 0)
        for (int32_t good = 17; good <= 24; ++good) open_good(good);
    if (options.switches[1] != 0)
        for (int32_t good : {9, 10, 11, 12, 13, 16}) open_good(good);
    if (options.switches[3] != 0)
        for (int32_t good : {2, 3, 4, 6, 7, 8, 14}) open_good(good);

    // 9. The players of this game, by the names the screens show.
    net.refresh_display_names();
    deselect_all_chimps();
    message_queue_clear();
    g_game_facts.game_page = 10;
    g_game_facts.game_in_progress = 1;
    post_game_notice(NOTICE_VIEW_RESET);
    // The first sync mark of the game, at its start, on every machine, with
    // its summary to the host. No skip of an earlier game (a host that took
    // over skips two checks of that game) holds back the first check of
    // this one.
    net.sync_skip_count = 0;
    compute_sync_checksums(0);
    st.result = 1;
    return st.result;
}

}  // namespace vk
