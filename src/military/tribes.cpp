#include "military/tribes.h"

#include "buildings/structures.h"
#include "military/tribe_table.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/tunneller.h"
#include "platform/core/random_table.h"
#include "world/world_map.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"

#include <cstring>

namespace vk {

SiegeAi g_siege_ai;
TribeTable g_tribe_table;

namespace {

constexpr int32_t SPREAD_FLOOD_LIMIT = 5000;
constexpr int32_t SPREAD_TILES_PER_MEMBER = 16;
constexpr int32_t SPREAD_TILES_EXTRA = 200;
constexpr int32_t SPREAD_FIRST_POSITION = 100;

bool is_member(const Tribe& t, int32_t chimp) {
    if (chimp <= 0 || chimp >= TRIBE_MEMBER_WORDS * 16) return false;
    return (t.members[chimp / 16] & (1u << (chimp % 16))) != 0;
}

void set_first_member_word(Tribe& t) {
    t.first_member_word = 0;
    for (int32_t w = 0; w < TRIBE_MEMBER_WORDS; ++w) {
        if (t.members[w] != 0) {
            t.first_member_word = static_cast<int16_t>(w);
            return;
        }
    }
}

bool is_living(const Chimp* c) { return c != nullptr && c->status != CHIMP_FREE && c->dying == 0; }

// The first living member in bitset order becomes the leader (0 none), and
// every living member learns it.
void choose_new_leader(Tribe& t) {
    t.leader = 0;
    for (int32_t s = 1; s < TRIBE_MEMBER_WORDS * 16 && s < CHIMP_SLOTS; ++s) {
        if (!is_member(t, s)) continue;
        const Chimp* c = chimp_at(s);
        if (is_living(c)) {
            t.leader = static_cast<int16_t>(s);
            break;
        }
    }
    for (int32_t s = 1; s < TRIBE_MEMBER_WORDS * 16 && s < CHIMP_SLOTS; ++s) {
        Chimp* c = chimp_at(s);
        if (is_member(t, s) && is_living(c)) c->tribe_link = t.leader;
    }
}

}  // namespace

Tribe* TribeTable::live(int32_t group) {
    if (group <= 0 || group >= TRIBE_SLOTS) return nullptr;
    Tribe& t = records[group];
    return t.state != TRIBE_FREE ? &t : nullptr;
}

void tribe_table_clear() { std::memset(&g_tribe_table, 0, sizeof g_tribe_table); }
void clear_spawn_points() {}
void upgrade_group_data(int32_t, int32_t) {}
void siege_ai_loaded(int32_t, int32_t) {}

void validate_groups() {}
void tribe_table_tick() {}
void launch_ai_troop_waves() {}
void respawn_deer_herd() {}
void siege_ai_tick() {}
// Until the groups land, a dig order (21) sends the site owner's first free
// tunneller that can reach it; other orders do nothing.
void do_group_order(int32_t, int32_t order, int32_t slot, int32_t serial) {
    if (order != 21) return;
    const Structure* site = g_structure_table.used(slot);
    if (site == nullptr || site->serial != serial) return;
    if (const int32_t tunneller = free_tunneller_for_site(site->owner, slot)) send_tunneller_to_site(tunneller, slot);
}
void make_force_group(int32_t, int32_t, int32_t) {}
// No force is planned yet, so none has gone.
int32_t siege_force_activity(int32_t) { return 1; }
void arrange_campfire_peasants(int32_t, int32_t, int32_t) {}
void speak_tunneller_line39() {}
void reassign_group_owner(int32_t, int32_t) {}

int32_t group_member(int32_t group, int32_t n) {
    const Tribe* t = g_tribe_table.live(group);
    if (t == nullptr || n < 0) return 0;
    for (int32_t s = 1; s < TRIBE_MEMBER_WORDS * 16 && s < CHIMP_SLOTS; ++s) {
        if (is_member(*t, s) && n-- == 0) return s;
    }
    return 0;
}

int32_t create_group(int32_t owner, int32_t) {
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        Tribe& t = g_tribe_table.records[g];
        if (t.state != TRIBE_FREE) continue;
        std::memset(&t, 0, sizeof t);
        t.state = TRIBE_ACTIVE;
        t.owner = owner;
        t.serial = serial_counter++;
        return g;
    }
    return 0;
}

void add_group_member(int32_t chimp, int32_t group) {
    Tribe* t = g_tribe_table.live(group);
    Chimp* c = chimp_at(chimp);
    if (t == nullptr || c == nullptr || chimp >= TRIBE_MEMBER_WORDS * 16 || is_member(*t, chimp)) return;
    ++t->member_count;
    t->members[chimp / 16] = static_cast<uint16_t>(t->members[chimp / 16] | (1u << (chimp % 16)));
    if (t->leader == 0) t->leader = static_cast<int16_t>(chimp);
    c->tribe_link = t->leader;
    c->tribe = static_cast<int16_t>(group);
    c->tribe_serial = t->serial;
    c->tribe_member = t->member_count;
    set_first_member_word(*t);
}

void remove_group_member(int32_t chimp, int32_t group) {
    Tribe* t = g_tribe_table.live(group);
    if (t == nullptr || !is_member(*t, chimp)) return;
    t->members[chimp / 16] = static_cast<uint16_t>(t->members[chimp / 16] & ~(1u << (chimp % 16)));
    if (t->member_count > 0) --t->member_count;
    set_first_member_word(*t);
    if (t->leader == chimp) choose_new_leader(*t);
}

int32_t group_serial_matches(int32_t group, int32_t serial) {
    const Tribe* t = g_tribe_table.live(group);
    return t != nullptr && serial != 0 && t->serial == serial ? 1 : 0;
}

void note_group_member_killed(int32_t group) {
    if (Tribe* t = g_tribe_table.live(group)) t->member_killed = 1;
}
int32_t group_stance(int32_t) { return 0; }
int32_t group_move_mode(int32_t) { return 0; }
int32_t group_allows_rabbits(int32_t) { return 0; }
int32_t group_herd_released(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    return t == nullptr || t->herd_released != 0 ? 1 : 0;
}
void note_group_attacker(int32_t, int32_t, int32_t) {}
void note_group_shooting(int32_t) {}
int32_t group_owner(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    return t != nullptr && t->state == TRIBE_ACTIVE ? t->owner : 0;
}
int32_t spawn_animal_group(int32_t kind, int32_t x, int32_t y, int32_t height) {
    const int32_t tile = tile_at(x, y);
    if (tile < 0 || (g_world_map.tile_flags[tile] & IMPASSABLE_MASK) != 0) return 0;
    RandomTable& r = g_random_table;
    auto draw = [&](int32_t n) {
        const int32_t v = r.value_a % n;
        r.next_random_a();
        return v;
    };
    int32_t type = 0, group_type = 0, count = 0;
    switch (kind) {
        case ANIMAL_GROUP_DEER:
            type = PERSON_DEER;
            group_type = TRIBE_KIND_DEER;
            count = 9 + draw(4);
            break;
        case ANIMAL_GROUP_WOLVES:
            type = PERSON_WOLF;
            group_type = TRIBE_KIND_WOLVES;
            count = 3 + draw(2);
            break;
        case ANIMAL_GROUP_RABBITS:
            type = PERSON_RABBIT;
            group_type = TRIBE_KIND_RABBITS;
            count = 14 + draw(8);
            break;
        case ANIMAL_GROUP_BEAR:
            type = PERSON_BEAR;
            group_type = TRIBE_KIND_BEARS;
            count = 1;
            break;
        default: return 0;  // the birds are the sky's, not a herd
    }
    const int32_t g = create_group(0, 0);
    if (g == 0) return 0;
    Tribe& t = g_tribe_table.records[g];
    t.group_type = static_cast<int16_t>(group_type);
    t.is_herd = 1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t s = g_chimp_manager.spawn_chimp(0, 0, x * 8, y * 8, height, type);
        Chimp* c = chimp_at(s);
        if (c == nullptr) break;
        add_group_member(s, g);
        c->fade = 32;
        if (type == PERSON_DEER) {
            // Two coats of adults and the young: the first deer and the two
            // after it are grown.
            static constexpr uint8_t ROLE[8] = {0, 1, 2, 1, 1, 1, 2, 2};
            c->variant = i == 0 ? 0 : i <= 2 ? 1 : ROLE[c->random & 7];
        }
    }
    t.herd_min = static_cast<int16_t>(t.member_count / 2);
    t.herd_max = static_cast<int16_t>(type == PERSON_WOLF ? t.member_count : t.member_count * 2);
    return g;
}

void hold_herds_of_type(int32_t kind) {
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        Tribe* t = g_tribe_table.live(g);
        if (t != nullptr && t->group_type == kind) t->herd_held = 1;
    }
}

void release_herds_of_type(int32_t kind, int32_t n) {
    for (int32_t g = 1; g < TRIBE_SLOTS && n > 0; ++g) {
        Tribe* t = g_tribe_table.live(g);
        if (t == nullptr || t->group_type != kind || t->herd_held == 0) continue;
        t->herd_held = 0;
        t->herd_released = 1;
        --n;
    }
}

int32_t spread_group_around_leader(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    if (t == nullptr) return 0;
    const Chimp* leader = chimp_at(t->leader);
    if (leader == nullptr || leader->status == CHIMP_FREE) return 0;
    TileSearcher& ts = g_tile_searcher;
    ts.flood_avoiding_units(leader->tile_x, leader->tile_y, -1, -1, SPREAD_FLOOD_LIMIT, FLOOD_FRESH);
    const int32_t reached = ts.search_queue_count();
    if (reached < t->member_count * SPREAD_TILES_PER_MEMBER + SPREAD_TILES_EXTRA) return 0;
    int32_t position = SPREAD_FIRST_POSITION;
    for (int32_t s = 1; s < TRIBE_MEMBER_WORDS * 16 && s < CHIMP_SLOTS; ++s) {
        Chimp* c = chimp_at(s);
        if (!is_member(*t, s) || !is_living(c)) continue;
        position += (c->random & 15) + 1;
        if (position >= reached || position >= MAP_TILES) break;
        // The flood keeps each tile and its row.
        const int32_t y = ts.queue_y[position];
        if (y < 0 || y >= MAP_ROWS) continue;
        c->herd_point[0] = static_cast<int16_t>(tile_x(ts.search_queue_tile(position), y));
        c->herd_point[1] = static_cast<int16_t>(y);
        c->ai_status = AI_HERD;
    }
    return 1;
}

}  // namespace vk
