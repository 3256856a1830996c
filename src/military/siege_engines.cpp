#include "military/siege_engines.h"

#include "buildings/footprints.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "military/group_orders.h"
#include "military/siege_ai.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "people/person_types.h"
#include "platform/sound/music_director.h"
#include "platform/sound/sound_director.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

constexpr int32_t BATTLE_TRACK = 33;
constexpr int32_t DANGER_LIFE = 100;
constexpr int32_t SMOKE_MISSILE = 9;
constexpr int32_t ENGINE_POINT_REACH = 200;
constexpr int32_t POINT_HOLD = 3;
constexpr int32_t ENGINEER_GROUP = 11;
constexpr int32_t TUNNEL_ENTRANCE_CODE = 66;
constexpr int32_t SITE_ATTEMPTS = 4;

bool human_owner(int32_t owner) { return owner >= 1 && owner <= MAX_PLAYER_SLOTS && player_slot_used(owner) != 0; }

int32_t handled_owner(int32_t owner) {
    if (g_game_facts.game_mode == GAME_MODE_CUSTOM && g_game_facts.scenario_type == 0) return 2;
    return owner <= 0 ? 2 : owner;
}

bool local_lord_has_keep() {
    const LordRecord* l = g_lords_state.lord(g_net_session.local_slot);
    return l != nullptr && l->key_buildings[KEY_BUILDING_KEEP].slot > 0;
}

bool free_engineer(const Chimp& c, int32_t owner) {
    return c.status == CHIMP_ACTIVE && c.dying == 0 && c.player == owner && c.type == PERSON_ENGINEER && c.tribe == 0;
}

// The leader's nearest free engine point: claimed, the site placed one tile
// up and left of it, and the group ordered to work there (engineers build,
// tunnellers dig in). A point where the site cannot stand stays claimed by
// the group, so the next try takes the next nearest; after a few points in
// vain the group gives up. True when a site was placed.
bool send_group_to_tent_point(int32_t group, int32_t owner, int32_t code, int32_t order) {
    SiegeAi& s = g_siege_ai;
    WorldMap& m = g_world_map;
    for (int32_t attempt = 0; attempt < SITE_ATTEMPTS; ++attempt) {
        Tribe* t = g_tribe_table.active(group);
        const Chimp* leader = t != nullptr ? chimp_at(t->leader) : nullptr;
        if (leader == nullptr) return false;
        const int32_t slot =
            g_tile_searcher.find_free_engine_point(ENGINE_POINT_REACH, leader->tile_x, leader->tile_y, group);
        if (slot <= 0 || slot >= SIEGE_TENT_SLOTS) return false;
        SiegeSlot& p = s.tent_points[slot];
        p.group = group;
        p.serial = t->serial;
        p.countdown = POINT_HOLD;
        // The site takes its own footprint: a placement of any other side is
        // refused. The force's engine counts are what the computer lord may
        // build: the site is checked on the ground but costs him nothing.
        const int32_t side = footprint_side_of_code(code);
        m.placement_reason = 0;
        check_placement(owner, p.x - 1, p.y - 1, code, side);
        if (m.placement_result != PLACEMENT_OK) continue;
        m.skip_next_check = 1;
        m.last_placed = 0;
        if (place_building(owner, p.x - 1, p.y - 1, code, side, 0) != 0) continue;
        const int32_t site = m.last_placed;
        Structure* b = site > 0 ? g_structure_table.used(site) : nullptr;
        if (b == nullptr || b->owner != owner) continue;
        b->link = t->force;
        order_group_action(group, order, site, b->serial, 0);
        // A tunnel site that none of the group can reach is taken away
        // again by the order: the group found no work.
        return b->state != STRUCTURE_REMOVING;
    }
    return false;
}

// A group that found no site would stand at the camp for ever (nothing
// hands out work to engine and tunnel crews): its men leave it and, as
// ungrouped troops of a computer lord, get an ordinary group of their own.
void let_group_go(int32_t group) {
    for (int32_t guard = 0; guard < CHIMP_SLOTS && take_first_member(group) != 0; ++guard) {}
}

}  // namespace

void sound_attack_horn() {
    start_battle_music(BATTLE_TRACK);
    const int32_t owner = g_siege_ai.current_owner;
    if (owner >= 2 && owner <= 4) g_sound_director.play_speech_alt("battlehorn.wav");
    if (owner == 5) g_sound_director.play_speech_alt("drumhorn.wav");
    g_siege_ai.horn = 1;
}

int32_t fill_engine_build_list(int32_t force) {
    SiegeAi& s = g_siege_ai;
    s.build_list_count = 0;
    if (force < 1 || force > SIEGE_LAST_FORCE) return 0;
    int32_t crew = 0;
    for (int32_t kind = 0; kind < 5; ++kind) {
        for (int32_t n = 0; n < s.force_engines[force][kind] && s.build_list_count < SIEGE_BUILD_LIST; ++n) {
            s.build_list[s.build_list_count][0] = ENGINE_BUILDS[kind].code;
            s.build_list[s.build_list_count][1] = ENGINE_BUILDS[kind].crew;
            crew += ENGINE_BUILDS[kind].crew;
            ++s.build_list_count;
        }
    }
    return crew;
}

void build_engine_groups(int32_t force) {
    SiegeAi& s = g_siege_ai;
    if (force < 1 || force > SIEGE_LAST_FORCE) return;
    const int32_t owner = handled_owner(s.force_owner[force]);
    const int32_t needed = fill_engine_build_list(force);
    // The force's engineer groups release engineers until enough are free.
    int32_t last = 0;
    int32_t freed = 0;
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        const Tribe* t = g_tribe_table.active(g);
        if (t == nullptr || t->force != force || t->owner != owner || t->group_type != ENGINEER_GROUP) continue;
        last = g;
        while (freed < needed && take_first_member(g) != 0) ++freed;
    }
    if (last == 0) return;
    const int16_t wave = g_tribe_table.records[last].wave;
    int32_t cursor = 1;
    const int32_t entries = std::clamp(s.build_list_count, 0, SIEGE_BUILD_LIST);
    for (int32_t e = 0; e < entries && cursor < CHIMP_SLOTS; ++e) {
        const int32_t g = create_group(owner, 0);
        if (g == 0) return;
        Tribe& t = g_tribe_table.records[g];
        t.group_type = ENGINEER_GROUP;
        t.task = TRIBE_TASK_ENGINEERS_STANDING;
        t.force = static_cast<int16_t>(force);
        t.wave = wave;
        for (int32_t got = 0; got < s.build_list[e][1] && cursor < CHIMP_SLOTS; ++cursor) {
            const Chimp* c = chimp_at(cursor);
            if (c == nullptr || !free_engineer(*c, owner)) continue;
            add_group_member(cursor, g);
            ++got;
        }
        if (!send_group_to_tent_point(g, owner, s.build_list[e][0], GROUP_ORDER_ENTER_BUILDING)) let_group_go(g);
    }
}

void build_tunneller_groups(int32_t force) {
    SiegeAi& s = g_siege_ai;
    if (force < 1 || force > SIEGE_LAST_FORCE) return;
    const int32_t owner = handled_owner(s.force_owner[force]);
    int32_t tunnellers = 0;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
        const Chimp& p = g_chimp_manager.slots[c];
        if (p.status == CHIMP_ACTIVE && p.dying == 0 && p.player == owner && p.type == PERSON_TUNNELER) ++tunnellers;
    }
    // The force's tunneller groups let every member go.
    int32_t last = 0;
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        const Tribe* t = g_tribe_table.active(g);
        if (t == nullptr || t->force != force || t->group_type != TRIBE_KIND_TUNNELLERS) continue;
        last = g;
        for (int32_t guard = 0; guard < CHIMP_SLOTS && take_first_member(g) != 0; ++guard) {}
    }
    if (last == 0) return;
    const int16_t wave = g_tribe_table.records[last].wave;
    int32_t cursor = 1;
    for (int32_t n = 0; n < tunnellers && cursor < CHIMP_SLOTS; ++n) {
        while (cursor < CHIMP_SLOTS) {
            const Chimp& p = g_chimp_manager.slots[cursor];
            if (p.status == CHIMP_ACTIVE && p.dying == 0 && p.player == owner && p.type == PERSON_TUNNELER &&
                p.tribe == 0)
                break;
            ++cursor;
        }
        if (cursor >= CHIMP_SLOTS) return;
        const int32_t g = create_group(owner, 0);
        if (g == 0) return;
        Tribe& t = g_tribe_table.records[g];
        t.group_type = TRIBE_KIND_TUNNELLERS;
        t.task = TRIBE_TASK_TUNNELLERS_STANDING;
        t.force = static_cast<int16_t>(force);
        t.wave = wave;
        add_group_member(cursor++, g);
        if (!send_group_to_tent_point(g, owner, TUNNEL_ENTRANCE_CODE, GROUP_ORDER_DIG_TUNNEL)) let_group_go(g);
    }
}

void note_castle_danger_tile(int32_t person, int32_t tile) {
    if (g_net_session.networked != 0 || local_lord_has_keep()) return;
    if (tile < 0 || tile >= MAP_TILES) return;
    const Chimp* c = chimp_at(person);
    if (c == nullptr || c->military == 0 || !human_owner(c->player)) return;
    for (int32_t m = g_world_map.missile_list_head[tile], guard = 0; m > 0 && guard < 10000; ++guard) {
        const Missile* p = g_missile_table.at(m);
        if (p == nullptr) break;
        if (p->kind == SMOKE_MISSILE) return;
        m = p->next_on_tile;
    }
    SiegeAi& s = g_siege_ai;
    const int32_t n = std::clamp(s.danger_count, 0, SIEGE_DANGER_TILES);
    for (int32_t i = 0; i < n; ++i)
        if (s.danger[i][0] == tile) return;
    if (n >= SIEGE_DANGER_TILES) return;
    s.danger[n][0] = tile;
    s.danger[n][1] = DANGER_LIFE;
    s.danger_count = n + 1;
}

}  // namespace vk
