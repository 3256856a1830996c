/*
 * Delivers a game's start army and the scenario's invasions as groups of new persons. Each tick
 * launch_ai_troop_waves decides by game mode whether the whole army comes at once or one batch at
 * a time, and the wave countdown carries that state between ticks until -1 ends it. Each path ends
 * in one of the two spawn functions, which share new_wave_group for the group's record. The army
 * counts, entry points and their cursor lie in the lords' game block.
 */
#include "military/troop_waves.h"

#include "buildings/lords.h"
#include "military/siege_ai.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "missions/mission_start.h"
#include "net/game_facts.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "world/tile_searches.h"

#include <algorithm>

namespace vk {

TroopWaves& g_troop_waves = g_lords_state.game.troop_waves;

namespace {

constexpr int32_t SPAWN_HEIGHT = 8;
constexpr int32_t WAVE_FLOOD_LIMIT = 2000;
constexpr int16_t FIRST_TASK_TICKS = 50;
// Index of the laddermen in TROOP_CLASS below; the two must stay in step.
constexpr int32_t LADDERMEN_CLASS = 7;

struct TroopClass {
    int16_t kind;
    int16_t type;
};
// The row number is also the index into the game's start_army, so reordering rows would hand one
// class's count to another.
const TroopClass TROOP_CLASS[TROOP_CLASSES] = {
    {TRIBE_KIND_ARCHERS, PERSON_ARCHER},     {TRIBE_KIND_CROSSBOWMEN, PERSON_CROSSBOWMAN},
    {TRIBE_KIND_SPEARMEN, PERSON_SPEARMAN},  {TRIBE_KIND_PIKEMEN, PERSON_PIKEMAN},
    {TRIBE_KIND_MACEMEN, PERSON_MACEMAN},    {TRIBE_KIND_SWORDSMEN, PERSON_SWORDSMAN},
    {TRIBE_KIND_KNIGHTS, PERSON_KNIGHT},     {TRIBE_KIND_LADDERMEN, PERSON_LADDERMAN},
    {TRIBE_KIND_ENGINEERS, PERSON_ENGINEER}, {TRIBE_KIND_MONKS, PERSON_MONK},
};

// The tile (0, 0) is refused even if it exists, since it stands for no point.
bool on_map(int32_t x, int32_t y) { return (x > 0 || y > 0) && tile_at(x, y) >= 0; }

// A new group of the owner with the wave's fields, 0 when none can be made.
Tribe* new_wave_group(int32_t spot, int32_t group_kind, int32_t owner, int32_t* group) {
    *group = create_group(owner, 0);
    Tribe* t = g_tribe_table.live(*group);
    // The table lookup doubles as the check that create_group succeeded.
    if (t == nullptr) return nullptr;
    t->group_type = static_cast<int16_t>(group_kind);
    t->spot = static_cast<int16_t>(spot);
    t->force = static_cast<int16_t>(g_siege_ai.current_force);
    t->march_order = 1;
    return t;
}

// Point n of the invasion point list (the spaced points of entry slot 0;
// point 0 from the 41st batch on). A list the map left empty falls back to
// its first point and then to the first entry signpost's tile.
void invasion_point(int32_t n, int32_t* x, int32_t* y) {
    const SpacedPointTables& p = g_spaced_points;
    const PointXY& a = p.lord_points[0][n >= 0 && n < SPACED_LORD_POINTS ? n : 0];
    const PointXY& first = p.lord_points[0][0];
    if (on_map(a.x, a.y)) {
        *x = a.x;
        *y = a.y;
    } else if (on_map(first.x, first.y)) {
        *x = first.x;
        *y = first.y;
    } else {
        *x = *y = 0;
        // If no signpost is on the map either, (0, 0) remains, which the spawn functions refuse.
        for (const EntryPoint& e : g_lords_state.game.entry_points) {
            if (!on_map(e.x, e.y)) continue;
            *x = e.x;
            *y = e.y;
            return;
        }
    }
}

void set_first_ticks(int32_t group) {
    // The spawn functions return 0 when no group was made, so the lookup may find nothing.
    if (Tribe* t = g_tribe_table.live(group)) t->task_ticks = FIRST_TASK_TICKS;
}

// Custom and tutorial games: the whole start army at once, in batches at
// the invasion points, owner 2.
void launch_all_at_once() {
    GameBlock& game = g_lords_state.game;
    const int32_t pct = start_army_percent(level_choice, g_net_session.local_slot, g_troop_waves.army_purchased);
    int32_t n = 0;
    // Splits a count into batches: 25 goes as 9, 9 and 7, while 10 goes as 9 and 1. The number n
    // runs on across the classes, so each batch takes the next invasion point and a new spot.
    auto deliver = [&](int32_t kind, int32_t type, int32_t count) {
        while (count > 0) {
            const int32_t batch = troop_batch(count);
            int32_t x = 0, y = 0;
            invasion_point(n, &x, &y);
            set_first_ticks(spawn_ai_wave_group(n, kind, x, y, 2, type, batch));
            count -= batch;
            ++n;
        }
    };
    for (int32_t k = 0; k < TROOP_CLASSES; ++k) {
        // Whole-number division rounds down: 10 archers at 67 percent give 670 / 100 = 6.
        const int32_t count = std::max(game.start_army[k], 0) * pct / 100;
        game.start_army[k] = 0;
        deliver(TROOP_CLASS[k].kind, TROOP_CLASS[k].type, count);
    }
    // Tunnellers are counted apart from the ten classes and are not scaled by the percentage.
    deliver(TRIBE_KIND_TUNNELLERS, PERSON_TUNNELER, std::max(start_tunnellers, 0));
    // Ends the delivery: launch_ai_troop_waves returns early while the countdown is negative.
    g_troop_waves.countdown = -1;
}

// Other games: one batch of the first class left to every occupied player
// slot at its campground, every 201 ticks.
void launch_one_batch() {
    TroopWaves& w = g_troop_waves;
    // Counting from 0, the 201st call is the first to get past this line.
    if (++w.countdown <= WAVE_INTERVAL) return;
    w.countdown = 0;
    GameBlock& game = g_lords_state.game;
    for (int32_t k = 0; k < TROOP_CLASSES; ++k) {
        // Laddermen are never sent here, and their count alone does not keep the countdown
        // running.
        if (k == LADDERMEN_CLASS || game.start_army[k] <= 0) continue;
        const int32_t batch = troop_batch(game.start_army[k]);
        int32_t n = 0;
        for (int32_t p = 1; p <= MAX_PLAYER_SLOTS; ++p) {
            if (player_slot_used(p) == 0) continue;
            const LordRecord* l = g_lords_state.lord(p);
            if (l == nullptr) continue;
            const KeyBuilding& camp = l->key_buildings[KEY_BUILDING_CAMPGROUND];
            // Each player gets the full batch, yet the army count drops by it only once: three
            // players and a batch of 9 make up to 27 persons.
            set_first_ticks(
                spawn_troop_group(n++, TROOP_CLASS[k].kind, camp.x, camp.y, p, TROOP_CLASS[k].type, 0, batch, 0));
        }
        game.start_army[k] -= batch;
        // One class per interval: 20 archers leave as 9, 9 and 2 over three intervals before the
        // crossbowmen start.
        return;
    }
    // Reached only when no class that can be sent has troops left.
    w.countdown = -1;
}

}  // namespace

int32_t troop_class_kind(int32_t c) { return c >= 0 && c < TROOP_CLASSES ? TROOP_CLASS[c].kind : 0; }
int32_t troop_class_type(int32_t c) { return c >= 0 && c < TROOP_CLASSES ? TROOP_CLASS[c].type : 0; }

int32_t start_army_percent(int32_t level, int32_t local_slot, int32_t army_purchased) {
    static constexpr int32_t DEFENDING[4] = {67, 100, 133, 167};
    static constexpr int32_t ATTACKING[4] = {167, 100, 75, 50};
    const int32_t l = std::clamp(level, 0, 3);
    // Local slot 1 is the defender, for whom a bought army makes no difference.
    if (local_slot == 1) return DEFENDING[l];
    return army_purchased != 0 ? 100 : ATTACKING[l];
}

int32_t spawn_troop_group(int32_t spot, int32_t group_kind, int32_t x, int32_t y, int32_t owner, int32_t first_type,
                          int32_t second_type, int32_t first_count, int32_t second_count) {
    if (!on_map(x, y)) return 0;
    int32_t g = 0;
    if (new_wave_group(spot, group_kind, owner, &g) == nullptr) return 0;
    const int32_t counts[2] = {std::max(first_count, 0), std::max(second_count, 0)};
    const int32_t types[2] = {first_type, second_type};
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t i = 0; i < counts[k]; ++i) {
            const int32_t c = g_chimp_manager.spawn_chimp(owner, 0, x * 8, y * 8, SPAWN_HEIGHT, types[k]);
            // Leaves only the inner loop, so the second type is still tried after the first one
            // fails.
            if (c <= 0) break;
            add_group_member(c, g);
        }
    return g;
}

int32_t spawn_ai_wave_group(int32_t spot, int32_t group_kind, int32_t x, int32_t y, int32_t owner, int32_t type,
                            int32_t count) {
    if (!on_map(x, y)) return 0;
    int32_t g = 0;
    if (new_wave_group(spot, group_kind, owner, &g) == nullptr) return 0;
    // The spawn below draws its points from this flood, so the order matters.
    g_tile_searcher.flood_avoiding_units(x, y, -1, -1, WAVE_FLOOD_LIMIT, FLOOD_FRESH);
    g_tile_searcher.spawn_wave_at_spaced_points(owner, 0, count, type, g);
    return g;
}

void launch_ai_troop_waves() {
    const int32_t mode = g_game_facts.game_mode;
    if (mode == GAME_MODE_MAP_EDITOR || mode == GAME_MODE_SCENARIO_EDITOR) return;
    const bool all_at_once = mode == GAME_MODE_CUSTOM || mode == GAME_MODE_TUTORIAL;
    // Outside networked, custom and tutorial games the delivery waits for the local player's keep.
    // The countdown stands still meanwhile, because this returns before it is advanced.
    if (g_net_session.networked == 0 && !all_at_once) {
        const LordRecord* l = g_lords_state.lord(g_net_session.local_slot);
        if (l == nullptr || l->key_buildings[KEY_BUILDING_KEEP].slot <= 0) return;
    }
    if (g_troop_waves.countdown < 0) return;
    validate_groups();
    if (all_at_once) launch_all_at_once();
    else launch_one_batch();
}

int32_t next_entry_point(int32_t* x, int32_t* y) {
    GameBlock& game = g_lords_state.game;
    // The double remainder also brings a negative cursor into range: -1 gives -1 + 4 = 3.
    const int32_t cursor = ((game.entry_point_cursor % ENTRY_POINTS) + ENTRY_POINTS) % ENTRY_POINTS;
    for (int32_t i = 0; i < ENTRY_POINTS; ++i) {
        const int32_t k = (cursor + i) % ENTRY_POINTS;
        const int16_t* p = game.remembered_entry_points[k];
        if (p[0] == 0) continue;
        *x = p[0];
        *y = p[1];
        game.entry_point_cursor = static_cast<int16_t>((k + 1) % ENTRY_POINTS);
        return 1;
    }
    // With no remembered point set, the players' border points serve instead; if they have none
    // either, x and y are left untouched.
    const SpacedPointTables& sp = g_spaced_points;
    for (int32_t p = 1; p <= MAX_PLAYER_SLOTS; ++p) {
        if (std::clamp(sp.lord_point_count[p], 0, SPACED_LORD_POINTS) == 0) continue;
        *x = sp.lord_points[p][0].x;
        *y = sp.lord_points[p][0].y;
        return 1;
    }
    return 0;
}

int32_t spawn_invasion_troops(int32_t force, int32_t owner, int32_t group_kind, int32_t person_type, int32_t count,
                              InvasionCursor& cursor) {
    const int32_t entry = siege_force_entry(force);
    const int32_t edges = std::clamp(g_spaced_points.edge_point_count, 0, EDGE_POINTS_PER_ENTRY);
    // A count of 25 gives 25 / 3 = 8, so the groups hold 8, 8, 8 and 1; a count of 9 stays whole.
    const int32_t per = count / (count / 10 + 1);
    int32_t made = 0;
    while (count > 0 && per > 0) {
        const int32_t m = std::min(per, count);
        // The cursor may come from an earlier call, so it is checked before use. With no edge
        // points recorded, index 0 is still asked for.
        if (cursor.edge < 0 || cursor.edge >= std::max(edges, 1)) cursor.edge = 0;
        const EdgePoint p = edge_point(entry, cursor.edge);
        // The spot moves on and the persons are used up even when no group could be made; only the
        // returned number leaves that group out.
        if (spawn_troop_group(cursor.spot++, group_kind, p.x, p.y, owner, person_type, 0, m, 0) != 0) ++made;
        count -= m;
        if (++cursor.edge >= edges) cursor.edge = 0;
    }
    return made;
}

}  // namespace vk
