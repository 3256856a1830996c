/*
 * Settles fights between persons: who may attack whom, who is picked as an opponent, and what
 * blows, missiles and fire do to hit points. build_enemy_list writes a lord's enemies into that
 * lord's record, and nearest_enemy_and_target reads the record to measure the nearest one and to
 * send soldiers in pursuit, so its answers are as fresh as the last build. At close quarters
 * scan_for_enemy chooses from the tiles around a person, stores the choice as slot and serial, and
 * passes it to apply_melee_hit. The damage routines share one pattern: subtract from hps, refresh
 * the health figures with update_health, then begin a death or a type change once nothing is left.
 */
#include "people/combat.h"

#include "buildings/lords.h"
#include "military/tribes.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "people/workers/job_cycle.h"
#include "platform/core/math_scratch.h"
#include "platform/core/random_table.h"
#include "platform/sound/music_director.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "net/game_facts.h"
#include "world/screen_order.h"
#include "world/tile_faces.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vk {

namespace {

// ---------------------------------------------------------------------------
// The melee matrix: a value per attacker row with a few exceptions by victim.

constexpr std::array<std::array<int16_t, CHIMP_TYPES>, CHIMP_TYPES> make_melee_table() {
    // Starts out all zero, because a constexpr function may not read elements that were never set.
    std::array<std::array<int16_t, CHIMP_TYPES>, CHIMP_TYPES> t{};
    for (int32_t a = 0; a < CHIMP_TYPES; ++a) {
        // An attacker type the switch does not name keeps 2 against everybody, ghosts included.
        int32_t base = 2, ghost = 2;
        switch (a) {
            case PERSON_WOODCUTTER:
            case PERSON_QUARRY_MASON:
            case PERSON_QUARRY_GRUNT:
            case PERSON_BLACKSMITH: base = 20, ghost = 2; break;
            case PERSON_TUNNELER: base = 25, ghost = 2; break;
            case PERSON_HUNTER: base = 10, ghost = 1; break;
            case PERSON_ARCHER:
            case PERSON_CROSSBOWMAN: base = 10, ghost = 1; break;
            case PERSON_SPEARMAN:
            case PERSON_PIKEMAN: base = 20, ghost = 2; break;
            case PERSON_MACEMAN: base = 75, ghost = 7; break;
            case PERSON_SWORDSMAN: base = 100, ghost = 10; break;
            case PERSON_KNIGHT: base = 80, ghost = 8; break;
            case PERSON_MONK:
            case PERSON_WOLF:
            case PERSON_CAGE_DOG: base = 50, ghost = 5; break;
            case PERSON_BEAR:
            case PERSON_LORD: base = 100, ghost = 10; break;
            case PERSON_DOG: base = 10, ghost = 1; break;
            case PERSON_BURNING_ANIMAL_BIG:
            case PERSON_BURNING_ANIMAL_SMALL: base = 0, ghost = 0; break;
            default: break;
        }
        // The whole row gets the base value first, and the ghost value and the exceptions by
        // victim then overwrite single cells. Filling the row later would wipe them out.
        for (int32_t v = 0; v < CHIMP_TYPES; ++v) t[a][v] = static_cast<int16_t>(base);
        t[a][PERSON_GHOST] = static_cast<int16_t>(ghost);
        // Exceptions for particular pairs. A spearman's row holds 20, but 100 against a ladderman
        // and 6 against a trebuchet; a maceman's 75 drops to 25 against swordsmen and knights.
        switch (a) {
            case PERSON_HUNTER: t[a][PERSON_WOLF] = t[a][PERSON_CAGE_DOG] = 20; break;
            case PERSON_ARCHER:
            case PERSON_CROSSBOWMAN: t[a][PERSON_TREBUCHET] = 2; break;
            case PERSON_SPEARMAN: t[a][PERSON_LADDERMAN] = 100, t[a][PERSON_TREBUCHET] = 6; break;
            case PERSON_PIKEMAN: t[a][PERSON_LADDERMAN] = 100, t[a][PERSON_TREBUCHET] = 12; break;
            case PERSON_MACEMAN:
                t[a][PERSON_NONE] = t[a][PERSON_TREBUCHET] = 20;
                t[a][PERSON_SWORDSMAN] = t[a][PERSON_KNIGHT] = 25;
                break;
            case PERSON_SWORDSMAN:
                t[a][PERSON_NONE] = 20;
                t[a][PERSON_SWORDSMAN] = t[a][PERSON_KNIGHT] = 50;
                t[a][PERSON_TREBUCHET] = 40;
                break;
            case PERSON_KNIGHT:
                t[a][PERSON_NONE] = 20;
                t[a][PERSON_SWORDSMAN] = t[a][PERSON_KNIGHT] = 50;
                t[a][PERSON_TREBUCHET] = 30;
                break;
            case PERSON_DOG: t[a][PERSON_RABBIT] = 50; break;
            default: break;
        }
        // Comes last so that no row can keep damage against these three victims: even the
        // swordsman's base of 100 ends as 0 for a siege tent.
        t[a][PERSON_SIEGE_TENT] = t[a][PERSON_BURNING_ANIMAL_BIG] = t[a][PERSON_BURNING_ANIMAL_SMALL] = 0;
    }
    return t;
}
constexpr auto CHIMP_MELEE_DAMAGE = make_melee_table();
// These checks fail the build when an edit to the table changes a plain base value, an exception,
// or one of the zeroes written last.
static_assert(CHIMP_MELEE_DAMAGE[PERSON_KNIGHT][PERSON_PEASANT] == 80);
static_assert(CHIMP_MELEE_DAMAGE[PERSON_MACEMAN][PERSON_SWORDSMAN] == 25);
static_assert(CHIMP_MELEE_DAMAGE[PERSON_SWORDSMAN][PERSON_SIEGE_TENT] == 0);

// ---------------------------------------------------------------------------
// The 24 tiles around a person in the order it looks at them: the eight
// neighbours first, then the ring two tiles out, each ring from straight
// ahead outward (the clockwise side first at equal turns).

struct RingTile {
    // Offset in tiles from the person; a negative dy points north.
    int8_t dx, dy;
};
// Index 0 is north and the index rises clockwise, so a facing f turned by k steps is (f + k) % 8
// and the tile behind is f + 4. The scan orders and has_free_side both depend on this order.
constexpr RingTile DIRECTION_DELTA[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// The 16-way position of a ring-2 offset, 0 north and clockwise.
constexpr int32_t ring2_position(int32_t dx, int32_t dy) {
    // Walk the ring clockwise from (0, -2).
    constexpr RingTile ring[16] = {{0, -2}, {1, -2}, {2, -2}, {2, -1}, {2, 0},  {2, 1},   {2, 2},   {1, 2},
                                   {0, 2},  {-1, 2}, {-2, 2}, {-2, 1}, {-2, 0}, {-2, -1}, {-2, -2}, {-1, -2}};
    for (int32_t i = 0; i < 16; ++i)
        if (ring[i].dx == dx && ring[i].dy == dy) return i;
    // An offset that is not on the ring gives the same answer as north, so only pass offsets with
    // one coordinate at 2 or -2 and neither beyond that.
    return 0;
}

// Builds one list per facing. Ring 1 gives 1 + 3 * 2 + 1 = 8 entries and ring 2 gives 1 + 7 * 2 +
// 1 = 16, which fills the 24 exactly; scan_for_enemy relies on index 8 being the first tile of the
// outer ring.
constexpr std::array<std::array<RingTile, 24>, 8> make_scan_orders() {
    std::array<std::array<RingTile, 24>, 8> orders{};
    constexpr RingTile ring2[16] = {{0, -2}, {1, -2}, {2, -2}, {2, -1}, {2, 0},  {2, 1},   {2, 2},   {1, 2},
                                    {0, 2},  {-1, 2}, {-2, 2}, {-2, 1}, {-2, 0}, {-2, -1}, {-2, -2}, {-1, -2}};
    for (int32_t f = 0; f < 8; ++f) {
        int32_t n = 0;
        // Ring 1: f, f+1, f-1, f+2, f-2, f+3, f-3, f+4.
        orders[f][n++] = DIRECTION_DELTA[f];
        for (int32_t k = 1; k <= 3; ++k) {
            orders[f][n++] = DIRECTION_DELTA[(f + k) % 8];
            // Adding 8 before subtracting keeps the index from going negative: facing 0 turned
            // back by 1 gives 7, not -1.
            orders[f][n++] = DIRECTION_DELTA[(f + 8 - k) % 8];
        }
        orders[f][n++] = DIRECTION_DELTA[(f + 4) % 8];
        // Ring 2: by turns of 1/16 from the facing.
        const int32_t front = 2 * f;
        // The outer ring has 16 positions to the inner ring's 8, so the facing is doubled. Facing
        // 2, east, starts at ring2[4], which is (2, 0).
        orders[f][n++] = ring2[front];
        for (int32_t k = 1; k <= 7; ++k) {
            orders[f][n++] = ring2[(front + k) % 16];
            orders[f][n++] = ring2[(front + 16 - k) % 16];
        }
        orders[f][n++] = ring2[(front + 8) % 16];
    }
    return orders;
}
constexpr auto SCAN_ORDERS = make_scan_orders();
static_assert(ring2_position(2, 0) == 4);
static_assert(SCAN_ORDERS[2][0].dx == 1 && SCAN_ORDERS[2][0].dy == 0 && SCAN_ORDERS[2][8].dx == 2);

// Limits for enemyD, beyond which scan_for_enemy does not normally look around. The larger one
// applies to a person with a speed bonus.
constexpr int32_t MELEE_RANGE = 150;
constexpr int32_t MELEE_RANGE_RUNNING = 270;
// Bounds the walks along a tile's linked list of persons, so that a chain looping back on itself
// still ends.
constexpr int32_t LIST_LIMIT = CHIMP_LIST_LIMIT;

// Needed before indexing the per-tile arrays, since a lookup off the map gives -1.
bool tile_ok(int32_t tile) { return tile >= 0 && tile < MAP_TILES; }
// The record of lord 0..8 (slot 0 keeps the list of those outside team 0's team).
LordRecord* lord_record(int32_t lord) {
    // Gives null for a number outside the table, so callers test the result before use.
    return lord >= 0 && lord < LORD_RECORDS ? &g_lords_state.lords[lord] : nullptr;
}
// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would turn it negative.
int16_t s16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// A live person referred to by slot and serial.
Chimp* live_person(int32_t slot, int32_t serial) {
    // A slot can be given to somebody else after its person is gone. The serial tells the two
    // apart, so a stored slot number counts only while both agree.
    Chimp* c = chimp_at(slot);
    return c != nullptr && c->status != CHIMP_FREE && c->serial == serial ? c : nullptr;
}

int32_t team_of(int32_t player) {
    // Out-of-range players share the answer -1, so same_team holds for any two of them.
    if (player < 0 || player >= LORD_RECORDS) return -1;
    return g_lords_state.game.teams[player];
}
bool same_team(int32_t a, int32_t b) { return team_of(a) == team_of(b); }

// The height used in all reach tests here, with a jump added to the standing height.
int32_t height_of(const Chimp& c) { return c.z + c.jump; }

bool is_woman(const Chimp& c) {
    return c.type == PERSON_BREWER || c.type == PERSON_TANNER || c.type == PERSON_LADY || c.type == PERSON_MOTHER ||
           (c.type == PERSON_CHILD && c.sprite_set == CHIMP_GIRL_SPRITE_SET);
}

// The group a person belongs to; 0 none.
int32_t group_of(const Chimp& c) {
    // The same guard as for persons: a group number counts only while its serial still matches,
    // because the number alone may refer to a later group.
    return c.tribe > 0 && group_serial_matches(c.tribe, c.tribe_serial) != 0 ? c.tribe : 0;
}

void update_health(Chimp& c) {
    // Overkill is cut to 0 before the percentage is worked out, and the clamp holds a person with
    // more than max_hps at 100. The tenths are rounded down, so 57 percent gives 5.
    if (c.hps < 0) c.hps = 0;
    c.health_percent = static_cast<int16_t>(std::clamp(as_percent(c.hps, c.max_hps), 0, 100));
    c.health_tenths = static_cast<int16_t>(c.health_percent / 10);
}

// Only starts the death: the slot keeps its status and the given state plays from frame 0. Both
// callers turn away a person who is already dying, which keeps the group from being told twice of
// one loss. The caller looks after hps.
void start_death(Chimp& c, int16_t state) {
    drop_fallen_load(c);
    c.dying = 1;
    if (const int32_t g = group_of(c)) note_group_member_killed(g);
    c.anim_frame_no = 0;
    c.ai_status = state;
    c.walk_state = WALK_STOPPED;
}

// Player 0 means unowned, so such a person is never local, even if local_slot is 0.
bool is_local(const Chimp& c) { return c.player != 0 && c.player == g_net_session.local_slot; }

void warn_if_local(const Chimp& victim) {
    if (g_net_session.networked != 0 && is_local(victim)) g_sound_director.warn_at_most_every_minute();
}

// The tile-top height of the tile at (dx, dy) from a tile, or -1 off the map.
int32_t tile_at_offset(const Chimp& c, int32_t dx, int32_t dy) { return tile_at(c.tile_x + dx, c.tile_y + dy); }

}  // namespace

int32_t melee_damage(int32_t attacker_type, int32_t victim_type) {
    // The table has no row or column for a type out of range, so such a pair does no damage.
    if (attacker_type < 0 || attacker_type >= CHIMP_TYPES || victim_type < 0 || victim_type >= CHIMP_TYPES) return 0;
    return CHIMP_MELEE_DAMAGE[static_cast<size_t>(attacker_type)][static_cast<size_t>(victim_type)];
}

int32_t scale_by_fear_factor(int32_t value, int32_t lord) {
    const LordRecord* l = lord_record(lord);
    // A fear factor outside -5..+5 (a damaged file) counts as its end.
    const int32_t fear = l != nullptr ? std::clamp(l->fear_factor, -5, 5) : 0;
    // Gives 75 percent at fear -5, 100 at 0 and 125 at +5: a value of 100 becomes 100 * 25 * 5 /
    // 100 = 125. Multiplying before dividing keeps the precision, but the result is still cut to a
    // whole number, so 2 at fear -1 becomes 1.
    return value * (fear + 20) * 5 / 100;
}

// ---------------------------------------------------------------------------
// Who fights whom.

int32_t fight_refused(int32_t a, int32_t b) {
    const Chimp* ca = chimp_at(a);
    const Chimp* cb = chimp_at(b);
    // A result of 1 means refused and 0 means allowed; a missing person counts as refused.
    if (ca == nullptr || cb == nullptr) return 1;
    const int32_t ta = ca->type, tb = cb->type;
    auto trader_or_ghost = [](int32_t t) {
        return t == PERSON_TRADER || t == PERSON_TRADER_HORSE || t == PERSON_GHOST;
    };
    // Tested for both sides before anything else, so these types neither attack nor get attacked,
    // whatever the other one is.
    if (trader_or_ghost(ta) || trader_or_ghost(tb)) return 1;
    if (ca->animal != 0) {
        // Against a person only four kinds of animal attack; the others, deer and rabbits among
        // them, refuse.
        if (cb->animal == 0)
            return ta == PERSON_WOLF || ta == PERSON_CAGE_DOG || ta == PERSON_BEAR || ta == PERSON_DOG ? 0 : 1;
        // Animal against animal is not symmetric, so the order of arguments matters: a wolf may
        // attack a deer, but the deer as attacker falls to the default and refuses. No animal here
        // attacks its own type.
        switch (ta) {
            case PERSON_WOLF:
            case PERSON_CAGE_DOG:
                return tb == PERSON_DEER || tb == PERSON_COW || tb == PERSON_BEAR || tb == PERSON_RABBIT ||
                               tb == PERSON_DOG
                           ? 0
                           : 1;
            case PERSON_BEAR:
                return tb == PERSON_DEER || tb == PERSON_COW || tb == PERSON_WOLF || tb == PERSON_CAGE_DOG ||
                               tb == PERSON_DOG
                           ? 0
                           : 1;
            case PERSON_DOG:
                return tb == PERSON_BEAR || tb == PERSON_RABBIT || tb == PERSON_WOLF || tb == PERSON_CAGE_DOG ? 0 : 1;
            default: return 1;
        }
    }
    // Between two persons nothing is refused here. Teams are not looked at, so callers have to
    // rule out friends themselves.
    if (cb->animal == 0) return 0;
    // Persons attack only these animals. Deer and cows are not on the list, so no melee target is
    // made of them.
    return tb == PERSON_WOLF || tb == PERSON_CAGE_DOG || tb == PERSON_BEAR || tb == PERSON_RABBIT ||
                   tb == PERSON_QUARRY_OX || tb == PERSON_DOG
               ? 0
               : 1;
}

int32_t first_enemy_on_tile(int32_t chimp, int32_t tile, int32_t height) {
    const Chimp* self = chimp_at(chimp);
    if (self == nullptr || !tile_ok(tile)) return 0;
    // Counts the steps taken, since the list itself gives no bound on its length.
    int32_t guard = 0;
    for (int32_t s = g_world_map.unit_list_head[tile]; s != 0 && guard < LIST_LIMIT; ++guard) {
        const Chimp* c = chimp_at(s);
        // A missing or free entry ends the walk instead of being skipped, because its link to the
        // next person cannot be relied on.
        if (c == nullptr || c->status == CHIMP_FREE) break;
        // The height gap must stay below 32: from height 40 a person at 71 qualifies and one at 72
        // does not. A seeker with player 0 skips the team test, so for it fight_refused alone
        // separates friend from foe.
        if (s != chimp && c->dying == 0 && c->hidden == 0 && c->underground == 0 &&
            std::abs(height_of(*c) - height) < 32 && fight_refused(chimp, s) == 0 &&
            (self->player == 0 || !same_team(self->player, c->player)))
            return s;
        s = c->next_chimp;
    }
    return 0;
}

// Asks on behalf of a player, not a person, so there is no height test and no fight_refused.
// Animals and unowned persons never qualify, and player 0 accepts the first visible owned person.
int32_t first_enemy_on_tile_of_player(int32_t player, int32_t tile) {
    if (!tile_ok(tile)) return 0;
    int32_t guard = 0;
    for (int32_t s = g_world_map.unit_list_head[tile]; s != 0 && guard < LIST_LIMIT; ++guard) {
        const Chimp* c = chimp_at(s);
        if (c == nullptr || c->status == CHIMP_FREE) break;
        if (c->dying == 0 && c->hidden == 0 && c->underground == 0 && c->animal == 0 && c->player != 0 &&
            (player == 0 || !same_team(player, c->player)))
            return s;
        s = c->next_chimp;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The melee scan.

void scan_for_enemy(int32_t chimp) {
    // Works from cheap tests to costly ones: the person's own state, the distance gate, presence
    // bits, then the lists on single tiles. Once the person is known, each early exit goes through
    // stop, so a scan that finds nothing leaves no old target or pending fight behind.
    Chimp* sp = chimp_at(chimp);
    if (sp == nullptr) return;
    Chimp& self = *sp;
    auto stop = [&self] {
        self.melee_target = 0;
        self.melee_target_serial = 0;
        self.fight_pending = 0;
    };
    if (self.fights == 0 || self.fight_cooldown != 0 || self.status != CHIMP_ACTIVE || self.dying != 0 ||
        self.hidden != 0 || self.underground != 0) {
        stop();
        return;
    }

    // Range gate: far from every enemy there is nothing to look for.
    const int32_t limit = self.speed_bonus > 0 ? MELEE_RANGE_RUNNING : MELEE_RANGE;
    // Someone who already has a target passes the gate whatever enemyD says, and so does a wolf.
    if (self.enemyD > limit && self.melee_target == 0 && self.type != PERSON_WOLF) {
        if (self.animal == 0) {
            stop();
            return;
        }
        // Quiet is the condition under which nearest_enemy_distance measures at all instead of
        // answering 10000. Otherwise a distant animal still looks when the low four bits of its
        // random number match those of the clock, one tick in sixteen: random 5 passes at clock
        // 21, because 5 ^ 21 is 16 and its low bits are 0.
        const bool quiet = g_net_session.networked == 0 && g_chimp_manager.live_count <= 100;
        if (quiet || ((self.random ^ g_lords_state.game.game_clock) & 15) != 0) {
            stop();
            return;
        }
    }

    // One bit per lord; an unowned person reacts to any bit, an owned one only to the lords that
    // enemy_lord_mask names.
    const uint8_t mask = static_cast<uint8_t>(self.player == 0 ? 255 : g_lords_state.enemy_lord_mask(chimp));
    const WorldMap& map = g_world_map;
    const int32_t height = height_of(self);
    // Keeps the index within the eight prepared orders.
    const int32_t facing = self.facing & 7;
    const auto& order = SCAN_ORDERS[static_cast<size_t>(facing)];

    // The 24 tiles in the facing's order (-1 off the map), each of the five
    // map rows looked up once: what `tile_at_offset` gives for each.
    int32_t around[24];
    {
        // Index k stands for dy = k - 2, so the five entries cover the rows from two above to two
        // below.
        int32_t row_first[5], row_end[5], row_base[5];
        for (int32_t k = 0; k < 5; ++k) {
            const int32_t y = self.tile_y + k - 2;
            if (y < 0 || y >= MAP_ROWS) {
                // A row off the map becomes an empty range: no x is both at least 0 and below 0,
                // so the tiles in it come out as -1.
                row_first[k] = row_end[k] = row_base[k] = 0;
                continue;
            }
            const RowRecord& r = ROW_TABLE[static_cast<size_t>(y)];
            row_first[k] = r.first_x;
            // The end is exclusive, one past the last tile of the row.
            row_end[k] = r.first_x + map_row_length(y);
            row_base[k] = r.base;
        }
        for (int32_t i = 0; i < 24; ++i) {
            const int32_t k = order[i].dy + 2, x = self.tile_x + order[i].dx;
            around[i] = x >= row_first[k] && x < row_end[k] ? x + row_base[k] : -1;
        }
    }

    // Candidate tiles: presence of an enemy lord (or an unowned person).
    bool candidate[24] = {};
    bool any = false;
    for (int32_t i = 0; i < 24; ++i) {
        const int32_t t = around[i];
        // The bits only say that somebody is on the tile. Height, hiding and the rest are checked
        // later by first_enemy_on_tile, so a candidate may still yield nobody.
        if (t > 0 && (map.presence_bits[t] & mask) != 0) candidate[i] = any = true;
    }
    // The person's own tile is not among the 24, so its list is walked directly. An unowned person
    // takes anyone of another type as a reason to look closer; an owned one takes anyone of
    // another team.
    bool own_tile = false;
    if (tile_ok(self.tile)) {
        int32_t guard = 0;
        for (int32_t s = map.unit_list_head[self.tile]; s != 0 && guard < LIST_LIMIT; ++guard) {
            const Chimp* c = chimp_at(s);
            if (c == nullptr || c->status == CHIMP_FREE) break;
            if (s != chimp && (self.player != 0 ? !same_team(self.player, c->player) : c->type != self.type)) {
                own_tile = any = true;
                break;
            }
            s = c->next_chimp;
        }
    }
    // This also drops a target held from an earlier scan, as the check on the current target comes
    // further down.
    if (!any) {
        stop();
        return;
    }

    // Compares the ground of the other tile with the seeker's own height. first_enemy_on_tile
    // compares the opponent's height separately, so someone jumping must pass both tests.
    auto tile_in_reach = [&](int32_t t) { return t > 0 && std::abs(tile_top_height(map, t) - height) <= 31; };

    // Keep the current target while it stands within the 24 tiles.
    int32_t target = 0;
    if (self.melee_target != 0) {
        const Chimp* t = live_person(self.melee_target, self.melee_target_serial);
        if (t != nullptr && t->status == CHIMP_ACTIVE && t->dying == 0) {
            const int32_t dx = t->tile_x - self.tile_x, dy = t->tile_y - self.tile_y;
            // The target must also be the first fit opponent in its tile's list. If another one
            // now comes before it, it is let go and the choice starts again below.
            if (std::max(std::abs(dx), std::abs(dy)) <= 2 && tile_in_reach(t->tile) &&
                first_enemy_on_tile(chimp, t->tile, height) == self.melee_target)
                target = self.melee_target;
        }
        if (target == 0) {
            self.melee_target = 0;
            self.melee_target_serial = 0;
        }
    }

    // A new target: own tile first, then the 24 tiles in the facing's order.
    if (target == 0) {
        auto take = [&](int32_t t, bool ring2) {
            const int32_t e = first_enemy_on_tile(chimp, t, height);
            if (e == 0) return 0;
            const Chimp* c = chimp_at(e);
            if (c->status != CHIMP_ACTIVE || c->dying != 0 || std::abs(height_of(*c) - height) >= 32) return 0;
            // Two tiles away, wolves and cage dogs take only persons; an animal has to be on the
            // same or a neighbouring tile before they turn on it.
            if (ring2 && c->animal != 0 && (self.type == PERSON_WOLF || self.type == PERSON_CAGE_DOG)) return 0;
            return e;
        };
        if (own_tile && tile_in_reach(self.tile)) target = take(self.tile, false);
        // Stops at the first hit, so the tile nearest to straight ahead wins and the inner ring
        // goes before the outer.
        for (int32_t i = 0; i < 24 && target == 0; ++i) {
            if (!candidate[i]) continue;
            const int32_t dx = order[i].dx, dy = order[i].dy;
            const int32_t t = around[i];
            if (!tile_in_reach(t)) continue;
            const bool ring2 = i >= 8;
            if (ring2) {
                // The one or two tiles between must not stand 32 above or below.
                bool open = true;
                // Halves the offset once toward zero and once away from it, which gives the tiles
                // on either side of the straight line. For (2, 1) the xs are 1 and 1 and the ys 0
                // and 1, so (1, 0) and (1, 1) are tested; for (2, 0) only (1, 0) remains, tested
                // repeatedly to the same result.
                const int32_t xs[2] = {dx / 2, (dx + (dx > 0 ? 1 : dx < 0 ? -1 : 0)) / 2};
                const int32_t ys[2] = {dy / 2, (dy + (dy > 0 ? 1 : dy < 0 ? -1 : 0)) / 2};
                for (int32_t a = 0; a < 2 && open; ++a)
                    for (int32_t b = 0; b < 2 && open; ++b) {
                        if (xs[a] == 0 && ys[b] == 0) continue;
                        const int32_t m = tile_at_offset(self, xs[a], ys[b]);
                        // A tile between that is off the map blocks the way just as a height step
                        // does.
                        if (m <= 0 || std::abs(tile_top_height(map, m) - height) >= 32) open = false;
                    }
                if (!open) continue;
            }
            target = take(t, ring2);
        }
        if (target == 0) {
            stop();
            return;
        }
        self.melee_target = static_cast<int16_t>(target);
        self.melee_target_serial = chimp_at(target)->serial;
    }
    g_chimp_manager.face_chimp_toward_chimp(chimp, target);

    // Engage: the other side answers when it is free to.
    Chimp& other = *chimp_at(target);
    // The opponent is drawn in only if it has no target yet. It gets just the target and a turn
    // toward the attacker; its own fighting state is left alone.
    if (other.fights != 0 && other.melee_target == 0 && other.fight_cooldown == 0) {
        other.melee_target = static_cast<int16_t>(chimp);
        other.melee_target_serial = self.serial;
        g_chimp_manager.face_chimp_toward_chimp(target, chimp);
    }
    if (self.ai_status != AI_FIGHTING) {
        // Below step 8 the walk is not broken off and fight_pending only marks the fight. From 8
        // on the walk is suspended and the fighting animation starts from its first frame.
        if (self.sub_step >= 8) {
            g_chimp_manager.suspend_walk(chimp);
            self.ai_status = AI_FIGHTING;
            self.sa = 0;
            self.anim_frame_no = 0;
            self.anim_sub_state = 0;
        } else {
            self.fight_pending = 1;
        }
    }
    // The blow falls in this same call, also when the change to the fighting state has been put
    // off.
    apply_melee_hit(chimp, target);
}

// ---------------------------------------------------------------------------
// Damage.

CombatCounters g_combat_counters{};

void clear_combat_counters() { g_combat_counters = CombatCounters{}; }

namespace {

// A hit on a lord's person by someone who is not that lord's.
void count_enemy_hit(int32_t attacker_lord, const Chimp& victim) {
    // Only the persons of lords 1 to 8 are counted, and hits by unowned attackers count as enemy
    // hits too. The counter stops at its maximum, since overflowing a signed integer is undefined.
    const int32_t lord = victim.player;
    if (lord >= 1 && lord <= 8 && attacker_lord != lord && g_combat_counters.enemy_hits[lord] < INT32_MAX)
        ++g_combat_counters.enemy_hits[lord];
}

}  // namespace

// Returns 1 only when this blow kills, unlike apply_missile_hit, which also returns 1 for a hit
// that is survived.
int32_t apply_melee_hit(int32_t attacker, int32_t victim) {
    Chimp* a = chimp_at(attacker);
    Chimp* v = chimp_at(victim);
    if (a == nullptr || v == nullptr || v->dying != 0) return 0;
    int32_t d = melee_damage(a->type, v->type);
    // A lord's own blows are not scaled. For others the fear factor applies: a swordsman does 50
    // to a knight, and with fear +2 that is 50 * 22 * 5 / 100 = 55.
    if (a->type != PERSON_LORD) d = scale_by_fear_factor(d, a->player);
    warn_if_local(*v);
    count_enemy_hit(a->player, *v);
    // Remembers only an owned attacker of another player, so an animal's bite does not overwrite
    // the last lord to strike.
    if (a->player != 0 && a->player != v->player) v->last_attacker_player = a->player;
    v->hps -= d;
    update_health(*v);
    if (v->hps > 0) return 0;

    const int32_t at = a->type;
    // The attacker's type chooses the death state; macemen, animals and types not named here lead
    // to the other one.
    const bool slain = at == PERSON_ARCHER || at == PERSON_CROSSBOWMAN || at == PERSON_SPEARMAN ||
                       at == PERSON_PIKEMAN || at == PERSON_SWORDSMAN || at == PERSON_KNIGHT;
    start_death(*v, slain ? AI_DEATH_SLAIN : AI_DEATH_OTHER);

    // Animals die without a sound from here, yet the kill is still reported.
    if (v->animal != 0) return 1;
    const int32_t x = v->tile_x, y = v->tile_y, vt = v->type;
    switch (vt) {
        case PERSON_CATAPULT:
        case PERSON_MANGONEL:
        case PERSON_SIEGE_TOWER:
        case PERSON_BATTERING_RAM:
        case PERSON_BALLISTA: play_effect_at(x, y, SFX_SIEGE_DIES); return 1;
        case PERSON_TREBUCHET: play_effect_at(x, y, SFX_TREBUCHET_DIES); return 1;
        // A shield counts as manned while its crew is above zero, and then sounds like a person
        // being hit, not like an engine breaking.
        case PERSON_PORTABLE_SHIELD: play_effect_at(x, y, v->crew > 0 ? SFX_HIT : SFX_SIEGE_DIES); return 1;
        default: break;
    }
    // Set once the victim has had a cry of its own. The weapon sound below then switches to its
    // basic form, and in the default case is left out.
    bool voiced = false;
    if (is_woman(*v)) {
        play_effect_at(x, y, SFX_WOMAN_DIES);
        voiced = true;
    } else if (vt == PERSON_LORD) {
        // The local player's lord is heard regardless of place on the map, and the music fades
        // only outside networked games. Any other lord is heard from his tile, with a sound chosen
        // by the mission.
        if (is_local(*v)) {
            play_effect(SFX_LORD_DIES);
            if (g_net_session.networked == 0) fade_out_music();
        } else {
            const int32_t mission = g_game_facts.mission;
            play_effect_at(x, y, mission == 13 ? SFX_SNAKE_DIES : mission == 21 ? SFX_WOLF_DIES_2 : SFX_PIG_DIES);
        }
        voiced = true;
    } else if (vt == PERSON_JESTER) {
        play_effect_at(x, y, SFX_JESTER_DIES);
        voiced = true;
    }
    // One bit of the victim's random number picks between the two death sounds of a weapon.
    const bool first = (v->random & 1) == 0;
    switch (at) {
        case PERSON_SPEARMAN:
            play_effect_at(x, y, voiced ? SFX_SPEAR_BASIC : first ? SFX_SPEAR_DEATH : SFX_SPEAR_DEATH_2);
            break;
        case PERSON_PIKEMAN:
            play_effect_at(x, y, voiced ? SFX_PIKE_BASIC : first ? SFX_SPEAR_DEATH : SFX_SPEAR_DEATH_2);
            break;
        case PERSON_MACEMAN:
            play_effect_at(x, y, voiced ? SFX_MACE_BASIC : first ? SFX_CLUB_DEATH : SFX_CLUB_DEATH_2);
            break;
        case PERSON_SWORDSMAN:
        case PERSON_KNIGHT:
            play_effect_at(x, y, voiced ? SFX_SWORD_BASIC : first ? SFX_SWORD_DEATH : SFX_SWORD_DEATH_2);
            break;
        default:
            if (!voiced) play_effect_at(x, y, first ? SFX_HIT : SFX_HIT_2);
            break;
    }
    return 1;
}

// Returns 1 when the missile strikes, whether or not the victim survives, and 0 when it passes by.
// The fly swarm is the exception described at its end.
int32_t apply_missile_hit(int32_t victim, int32_t missile, int32_t variant) {
    MissileTable& table = g_missile_table;
    const Missile* m = table.at(missile);
    Chimp* v = chimp_at(victim);
    if (m == nullptr || v == nullptr || v->status == CHIMP_FREE) return 0;
    const int32_t kind = m->kind;
    const int32_t shooter = table.live_shooter(missile);
    // A missile cannot hurt its own shooter, and fire does its harm through apply_fire_damage
    // instead.
    if (victim == shooter || kind == MISSILE_KIND_FIRE) return 0;

    if (kind == MISSILE_KIND_FLY_SWARM) {
        // Only types with this flag are affected. Teams are not compared on this path, so a swarm
        // also hurts its owner's own people.
        if (v->dying != 0 || chimp_type_flag_of(v->type, 0) == 0) return 0;
        v->hps -= variant == 0 ? 400 : variant == 1 ? 200 : 150;
        update_health(*v);
        if (v->hps <= 0) {
            // Sets the same fields as start_death, with a death state of its own, but without a
            // note to the victim's group.
            drop_fallen_load(*v);
            v->dying = 1;
            v->anim_frame_no = 0;
            v->ai_status = AI_DEATH_FLIES;
            v->walk_state = WALK_STOPPED;
        }
        // Answers 0 even after hurting or killing, so a caller cannot tell from the result whether
        // the swarm did harm.
        return 0;
    }

    const int32_t vt = v->type;
    // How far above the victim's height the missile may be and still strike. With 42, a person at
    // height 20 is hit by a missile between 20 and 62; lower or higher ones miss.
    int32_t window = 42;
    switch (vt) {
        case PERSON_CATAPULT: window = 50; break;
        case PERSON_TREBUCHET: window = variant == 0 ? 80 : 40; break;
        case PERSON_MANGONEL: window = 70; break;
        case PERSON_SIEGE_TOWER: window = 80; break;
        case PERSON_BATTERING_RAM: window = 40; break;
        case PERSON_PORTABLE_SHIELD: window = 90; break;
        default: break;
    }
    const bool engine = chimp_is_engine_type(vt);
    const bool heavy = kind == MISSILE_KIND_CATAPULT_STONE || kind == MISSILE_KIND_TREBUCHET_STONE ||
                       kind == MISSILE_KIND_MANGONEL_SHOT || kind == MISSILE_KIND_BALLISTA_BOLT;
    if (same_team(m->owner, v->player)) {
        // Arrows, bolts and other light missiles pass through the shooter's own team, while stones
        // and mangonel shot crush friends as well.
        if (!heavy || kind == MISSILE_KIND_BALLISTA_BOLT) return 0;
        // Shields, towers and rams are spared even by their own side's stones.
        if (vt == PERSON_PORTABLE_SHIELD || vt == PERSON_SIEGE_TOWER || vt == PERSON_BATTERING_RAM) return 0;
    }
    const int32_t vh = height_of(*v), mz = m->pos[2];
    // Comes before any bookkeeping, so a miss or a victim already dying changes neither the
    // counters nor the last attacker.
    if (v->dying != 0 || vh > mz || mz - vh > window) return 0;

    if (m->owner != 0 && m->owner != v->player) v->last_attacker_player = m->owner;
    count_enemy_hit(m->owner, *v);
    // The sixth mission's adviser speaks on the first hit of the game,
    // whoever's person it strikes.
    if (g_game_facts.game_mode == GAME_MODE_MILITARY && g_game_facts.mission == 6 &&
        g_game_facts.mission_script_flag == 0 && g_game_facts.hit_hint_given == 0 &&
        g_net_session.networked == 0) {
        g_sound_director.play_speech("ap_milit_07.wav");
        g_game_facts.hit_hint_given = 1;
    }
    warn_if_local(*v);

    int32_t d = 0;
    if (!heavy) {
        const ChimpTypeInfo* info = chimp_type_info(vt);
        d = info == nullptr ? 0 : kind == MISSILE_KIND_ARROW ? info->arrow_damage : info->missile_damage;
        // Scaled first, halved for engines after, with a cut to whole numbers each time: 20 at
        // fear +5 becomes 25, and 12 against an engine. The heavy missiles below are not scaled by
        // fear at all.
        d = scale_by_fear_factor(d, m->owner);
        if (engine) d /= 2;
        if (v->animal == 0) g_game_facts.battle_activity += 50;
    } else {
        // In these chains the first match decides, and the last value applies to everyone not
        // named. A lord takes 50 from any heavy missile, so one hit never counts as an instant
        // kill for him.
        if (kind == MISSILE_KIND_MANGONEL_SHOT) {
            d = vt == PERSON_LORD                                          ? 50
                : vt == PERSON_PORTABLE_SHIELD                             ? 1500
                : vt == PERSON_BALLISTA                                    ? 1000
                : vt == PERSON_MANGONEL                                    ? 500
                : (vt == PERSON_CATAPULT || vt == PERSON_TREBUCHET)        ? 5000
                : (vt == PERSON_BATTERING_RAM || vt == PERSON_SIEGE_TOWER) ? 10000
                                                                           : 30000;
        } else if (kind == MISSILE_KIND_BALLISTA_BOLT) {
            d = vt == PERSON_LORD                                          ? 50
                : vt == PERSON_PORTABLE_SHIELD                             ? 500
                : (vt == PERSON_BALLISTA || vt == PERSON_MANGONEL)         ? 2000
                : vt == PERSON_CATAPULT                                    ? 2500
                : vt == PERSON_TREBUCHET                                   ? 4000
                : (vt == PERSON_BATTERING_RAM || vt == PERSON_SIEGE_TOWER) ? 20000
                                                                           : 10000;
        } else {
            d = vt == PERSON_LORD ? 50 : 30000;
        }
        g_game_facts.battle_activity += 50;
        // Kills outright, past the reduction for high targets and without naming the attacker to
        // the group. The largest bolt value is exactly 20000, so ballista bolts never come this
        // way and are subtracted below like other damage.
        if (d > 20000) {
            start_death(*v, AI_DEATH_OTHER);
            play_effect_at(v->tile_x, v->tile_y, SFX_SPLAT_DEATH);
            v->hps = 0;
            update_health(*v);
            return 1;
        }
    }
    // Applies when the missile was aimed more than 30 above its start: from height 10 at a target
    // at 41, damage of 60 falls to 20. A loaded engineer takes a twentieth instead, here 3.
    if (m->start[2] + 30 < m->target[2]) d /= (vt == PERSON_ENGINEER && v->carried != 0) ? 20 : 3;
    v->hps -= d;
    // A shooter of 0 means that no live one is known, and the group then learns nothing about who
    // fired.
    if (shooter != 0)
        if (const int32_t g = group_of(*v)) note_group_attacker(g, shooter, chimp_at(shooter)->serial);
    update_health(*v);

    const int32_t x = v->tile_x, y = v->tile_y;
    if (v->hps <= 0) {
        // From here the sound depends on the victim, and the tests run from special to general:
        // trebuchet and shield have to come before the general engine case.
        start_death(*v, AI_DEATH_FIRST);
        if (v->animal != 0) {
            play_effect_at(x, y, SFX_ARROW_STAB);
        } else if (vt == PERSON_TREBUCHET) {
            play_effect_at(x, y, SFX_TREBUCHET_DIES);
            play_effect_at(x, y, SFX_ARROW_DEATH);
        } else if (vt == PERSON_PORTABLE_SHIELD) {
            play_effect_at(x, y, v->crew > 0 ? SFX_ARROW_DEATH : SFX_SIEGE_DIES);
        } else if (engine) {
            play_effect_at(x, y, SFX_SIEGE_DIES);
        } else if (is_woman(*v)) {
            play_effect_at(x, y, SFX_WOMAN_DIES);
            play_effect_at(x, y, SFX_ARROW_BASIC);
        } else {
            play_effect_at(x, y, SFX_ARROW_DEATH);
        }
        return 1;
    }
    // Sounds for a survivor. A shield without crew stays silent, because its branch is taken
    // before the general one for engines.
    if (v->animal != 0) play_effect_at(x, y, SFX_ARROW_STAB);
    else if (vt == PERSON_PORTABLE_SHIELD) {
        if (v->crew > 0) play_effect_at(x, y, SFX_HIT);
    } else if (engine) play_effect_at(x, y, SFX_WOOD_RATTLE);
    else play_effect_at(x, y, (v->random & 3) == 3 ? SFX_HIT : SFX_HIT_2 + (v->random & 3));
    return 1;
}

// Returns 1 whenever the fire did damage, and 0 for someone missing or already dying.
int32_t apply_fire_damage(int32_t chimp) {
    Chimp* c = chimp_at(chimp);
    if (c == nullptr || c->status == CHIMP_FREE || c->dying != 0) return 0;
    const int32_t t = c->type;
    // A lord loses half of what others do, and a fireman next to nothing, so he can stay in the
    // flames far longer.
    c->hps -= t == PERSON_LORD ? 50 : t == PERSON_FIREMAN ? 1 : 100;
    update_health(*c);
    if (c->hps > 0) return 1;
    // The load is dropped while the person still has the old type, before the change is queued
    // below.
    drop_fallen_load(*c);
    // A lord does not turn into a burning figure but goes straight to a death state and keeps his
    // type.
    if (t == PERSON_LORD) {
        c->dying = 1;
        c->ai_status = AI_DEATH_OTHER;
        c->walk_state = WALK_STOPPED;
        return 1;
    }
    // Burnt to death: the person runs on burning (a type change).
    int32_t burning = PERSON_BURNING_MAN, first_state = 0;
    switch (t) {
        case PERSON_QUARRY_OX:
        case PERSON_WOLF:
        case PERSON_BEAR:
        case PERSON_COW:
        case PERSON_CAGE_DOG: burning = PERSON_BURNING_ANIMAL_BIG, first_state = 1; break;
        case PERSON_DEER:
            // A deer of variant 2 burns as a small animal, any other as a big one.
            burning = c->variant == 2 ? PERSON_BURNING_ANIMAL_SMALL : PERSON_BURNING_ANIMAL_BIG, first_state = 1;
            break;
        case PERSON_RABBIT:
        case PERSON_DOG:
        case PERSON_CHICKEN: burning = PERSON_BURNING_ANIMAL_SMALL, first_state = 1; break;
        default: break;
    }
    // Only queues the change: c->type still holds the old type, and so the choice between a
    // woman's scream and the other cries below works.
    c->status = CHIMP_TYPE_CHANGE;
    c->queued_type = static_cast<int16_t>(burning);
    c->queued_ai_status = static_cast<int16_t>(first_state);
    if (c->animal == 0) {
        if (is_woman(*c)) {
            play_effect_at(c->tile_x, c->tile_y, SFX_WOMAN_SCREAM);
        } else {
            RandomTable& random = g_random_table;
            // Moves the shared random sequence on before value_b is read, so the choice comes from
            // a new draw.
            random.next_random_b();
            play_effect_at(c->tile_x, c->tile_y, (random.value_b & 1) != 0 ? SFX_BURN_2 : SFX_BURN);
        }
    }
    return 1;
}

void play_chimp_hurt_cry(int32_t chimp) {
    const Chimp* c = chimp_at(chimp);
    // At 10 percent health or less there is no cry, nor is there one from an animal.
    if (c == nullptr || c->health_percent <= 10 || c->animal != 0) return;
    const int32_t t = c->type;
    if (t == PERSON_CATAPULT || t == PERSON_TREBUCHET || t == PERSON_MANGONEL || t == PERSON_SIEGE_TOWER ||
        t == PERSON_BATTERING_RAM || t == PERSON_BALLISTA)
        return;
    if (t == PERSON_PORTABLE_SHIELD && c->crew <= 0) return;
    // Random bits 0, 1 and 2 give SFX_HIT_2 and the two ids after it, and 3 gives SFX_HIT, so
    // those three ids must stay consecutive. Survivors of a missile hit use the same formula.
    if (is_woman(*c)) play_effect_at(c->tile_x, c->tile_y, SFX_WOMAN_GRUNT);
    else play_effect_at(c->tile_x, c->tile_y, (c->random & 3) == 3 ? SFX_HIT : SFX_HIT_2 + (c->random & 3));
}

// ---------------------------------------------------------------------------
// Enemy lists and the nearest enemy.

void build_enemy_list(int32_t lord) {
    LordRecord* l = lord_record(lord);
    if (l == nullptr) return;
    // Cleared before the walk because the figures are built up in place; a lord without enemies
    // ends with three zeroes.
    l->enemy_count = 0;
    l->enemy_troops = 0;
    l->enemy_total = 0;
    const ChimpManager& people = g_chimp_manager;
    int32_t others = 0;
    // Slot 0 means nobody throughout, so the walk starts at 1; high_water is an exclusive bound.
    for (int32_t s = 1; s < people.high_water && s < CHIMP_SLOTS; ++s) {
        const Chimp& c = people.slots[s];
        if (c.status != CHIMP_ACTIVE || c.dying != 0 || c.hidden != 0) continue;
        if (same_team(c.player, lord)) continue;
        const int32_t t = c.type;
        if (t == PERSON_TRADER || t == PERSON_TRADER_HORSE || t == PERSON_GHOST) continue;
        if (c.player != 0) {
            // An engine without crew is no enemy until someone mans it.
            if (chimp_is_engine_type(t) && c.crew <= 0) continue;
            if (c.military != 0 || t == PERSON_LORD) ++l->enemy_troops;
        } else {
            if (t == PERSON_DEER) continue;
            // Deer are not listed at all; rabbits are listed but not counted among the others.
            if (t != PERSON_RABBIT) ++others;
        }
        l->enemy_list[l->enemy_count++] = static_cast<int16_t>(s);
        // Ends the walk when the list is full, so the troop and total figures then cover only the
        // slots seen up to here.
        if (l->enemy_count >= 999) break;
    }
    // Owned persons who are neither military nor a lord are listed but appear in no total. Three
    // soldiers, two peasants, a wolf and a rabbit give enemy_count 7, enemy_troops 3 and
    // enemy_total 4.
    l->enemy_total = others + l->enemy_troops;
}

int32_t count_player_troops(int32_t player) {
    const ChimpManager& people = g_chimp_manager;
    int32_t n = 0;
    for (int32_t s = 1; s < people.high_water && s < CHIMP_SLOTS; ++s) {
        const Chimp& c = people.slots[s];
        // Compares the player itself, not the team, so allies' troops are left out.
        if (c.status == CHIMP_ACTIVE && c.hidden == 0 && c.dying == 0 && c.military != 0 && c.player == player) ++n;
    }
    return n;
}

namespace {

// Added to a target's score so that soldiers side by side do not all choose the same enemy.
constexpr int32_t JITTER[10] = {0, 50, 100, 150, 200, 250, 300, 350, 400, 450};

// The neighbours a pursuer may stand on, in the order they are tried.
constexpr int32_t FREE_SIDE_ORDER[8] = {0, 4, 2, 6, 1, 3, 7, 5};

// 1 when one of the target's neighbours has no person on it and stands
// within 15 of the target's tile.
bool has_free_side(const Chimp& e) {
    const WorldMap& map = g_world_map;
    if (!tile_ok(e.tile)) return false;
    const int32_t h = tile_top_height(map, e.tile);
    for (int32_t d : FREE_SIDE_ORDER) {
        const int32_t n = tile_at(e.tile_x + DIRECTION_DELTA[d].dx, e.tile_y + DIRECTION_DELTA[d].dy);
        if (n <= 0) continue;
        // The tile must be empty and its step at most 15, stricter than the 31 allowed for
        // striking, since a pursuer has to stand there.
        if (map.unit_list_head[n] == 0 && std::abs(tile_top_height(map, n) - h) <= 15) return true;
    }
    return false;
}

void walk_back_home(int32_t slot, Chimp& c) {
    c.ai_status = AI_WALK_TO_ORDER;
    // Copied out before the fields are cleared. Clearing them ends the pursuit, so that the next
    // one records a new home.
    const int32_t hx = c.pursuit_home[0], hy = c.pursuit_home[1];
    c.pursuit_home[0] = c.pursuit_home[1] = 0;
    g_chimp_manager.walk_to_tile(slot, hx, hy, ROUTE_NEW_SEARCH);
    c.sloth = 0;
}

// Zero in either coordinate means that no home is noted.
bool has_pursuit_home(const Chimp& c) { return c.pursuit_home[0] > 0 && c.pursuit_home[1] > 0; }

int32_t fine_distance(const Chimp& a, const Chimp& b) {
    // The larger of the two axis distances, in fine units of which eight make a tile.
    return std::max(std::abs(a.fine_x - b.fine_x), std::abs(a.fine_y - b.fine_y));
}

}  // namespace

// Does two jobs in one pass over the list: it returns the distance to the nearest enemy, 32000 if
// there is none, and for soldiers free to hunt it also picks a target and starts the walk. The
// distance is measured even when no search takes place.
int32_t nearest_enemy_and_target(int32_t slot) {
    Chimp* sp = chimp_at(slot);
    if (sp == nullptr) return 32000;
    Chimp& self = *sp;
    const LordRecord* lord = lord_record(self.player);
    if (lord == nullptr) return 32000;
    const int32_t group = group_of(self);
    const bool military = self.military != 0;
    const int32_t type = self.type;

    int32_t radius = 0;
    // Only these persons may hunt, and the group's stance sets how far: 40 fine units are 5 tiles
    // and 200 are 25. Any other stance, or no group, leaves the radius at 0 and so no search.
    if (self.sa != 0 || (self.ai_status == AI_WALK_TO_ORDER && self.hunt_target != 0)) {
        const int32_t stance = group != 0 ? group_stance(group) : 0;
        radius = stance == 1 ? 40 : stance == 2 ? 200 : 0;
    }
    if (!military) radius = 0;

    bool held = false;
    // A person still bound by an order is held, which blocks the search below. For the types that
    // keep hunting, the hold lasts only while the ordered target lives; after that target_type
    // moves on to 3 and the search may start in this same call.
    if (self.target_type == 4) {
        const bool keeps =
            type == PERSON_TUNNELER || chimp_is_foot_troop_type(type) || type == PERSON_MONK || type == PERSON_LORD;
        if (!keeps) {
            held = true;
        } else if (const Chimp* t = live_person(self.order_target, self.order_serial);
                   t != nullptr && t->status == CHIMP_ACTIVE && t->dying == 0) {
            held = true;
        } else {
            self.target_type = 3;
        }
    } else if (self.target_type == 5 && (chimp_is_foot_troop_type(type) || type == PERSON_MONK)) {
        // An order to a place: wait while the countdown is negative or a fight is on, drop the
        // order on arrival, otherwise set out for the place again.
        if (self.look_4_enemy < 0 || self.ai_status == AI_FIGHTING) {
            held = true;
        } else if (self.tile_x == self.target_x && self.tile_y == self.target_y) {
            self.target_type = 0;
        } else {
            self.order_x = self.target_x;
            self.order_y = self.target_y;
            g_chimp_manager.walk_to_tile(slot, self.target_x, self.target_y, ROUTE_NEW_SEARCH);
            self.ai_status = AI_WALK_TO_ORDER;
            // At least 50 below zero, more for a long way: a path length of 200 gives -100 and one
            // of 60 gives -50. While the value is negative no search starts.
            self.look_4_enemy = s16(std::min(-(self.path_length / 2), -50));
            held = true;
        }
    }
    const bool searching = radius > 0 && !held && self.look_4_enemy >= 0;

    const int32_t count = std::clamp(lord->enemy_count, 0, 1000);
    // The fewer the enemies, the weaker the random spread: with 3 listed it is at most 450 / 5 =
    // 90, with 15 or more the full 450.
    const int32_t divisor = count < 5 ? 5 : count < 15 ? 2 : 1;
    // With the small radius the reach is measured from the home tile, so a chain of targets cannot
    // draw a soldier ever farther away from it.
    const bool from_home = has_pursuit_home(self) && (group == 0 || group_move_mode(group) == 0) && radius == 40;
    // The middle of the home tile in fine units: tile 10 gives 84.
    const int32_t home_x = self.pursuit_home[0] * 8 + 4, home_y = self.pursuit_home[1] * 8 + 4;
    int32_t nearest = 32000, best = 0, best_score = 0, best_distance = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t e = lord->enemy_list[i];
        const Chimp* c = chimp_at(e);
        if (c == nullptr || c->status != CHIMP_ACTIVE || c->dying != 0) continue;
        const int32_t d = fine_distance(self, *c);
        nearest = std::min(nearest, d);
        if (!searching || same_team(self.player, c->player)) continue;
        const int32_t reach = from_home ? std::max(std::abs(home_x - c->fine_x), std::abs(home_y - c->fine_y)) : d;
        if (reach > radius) continue;
        // The lowest score wins. The doubled remainder keeps the index in range for a negative
        // sum: -3 leads to 7. The jitter stays the same for a pair while self.random does, so the
        // choice does not flicker between calls.
        int32_t score = d + JITTER[((self.random + e) % 10 + 10) % 10] / divisor;
        if (c->ai_status == AI_FIGHTING) {
            if (c->attacked_by > 2) continue;
            // An enemy already in a fight becomes less attractive with each attacker, and with
            // three it is passed over: a score of 40 with two attackers becomes (40 + 100) * 2 =
            // 280.
            score = (score + 50 * c->attacked_by) * 2;
        }
        const bool current = self.hunt_target == e && self.hunt_target_serial == c->serial;
        if (c->hunted_by > 1) {
            // An enemy with three hunters takes no new ones, but a soldier already after it may go
            // on.
            if (c->hunted_by >= 3 && !current) continue;
            score += 50 * c->hunted_by;
        }
        const int32_t et = c->type;
        // Weights by type: a score of 40 becomes 10 for a lord, stays 40 for an archer, and
        // becomes 65 for an engine, 180 for other foot troops and 520 for a peasant. The empty
        // branch is what leaves archers and crossbowmen unchanged.
        if (et == PERSON_PEASANT) score = 8 * score + 200;
        else if (et == PERSON_ARCHER || et == PERSON_CROSSBOWMAN) {
        } else if (chimp_is_foot_troop_type(et) || et == PERSON_LADDERMAN || et == PERSON_MONK) score = 2 * score + 100;
        else if (et == PERSON_ENGINEER || chimp_is_engine_type(et)) score += 25;
        else if (et == PERSON_LORD) score /= 4;
        else score = 4 * score + 200;
        // Halved so that a soldier leaves the present target only for a clearly better one.
        if (current) score /= 2;
        // Slot 0 is never listed, so best == 0 means that nobody has been chosen yet. The tiles
        // around are examined only for an enemy who would take the lead.
        if ((best == 0 || score < best_score) && has_free_side(*c)) {
            best = e;
            best_score = score;
            best_distance = d;
        }
    }

    if (searching) {
        const Chimp* winner = chimp_at(best);
        const WorldMap& map = g_world_map;
        bool reachable = false;
        if (winner != nullptr && tile_ok(self.tile) && tile_ok(winner->tile)) {
            const int32_t from = map.region_id[self.tile], to = map.region_id[winner->tile];
            // Within one region no question is needed; between two the searcher decides, taking
            // into account whether this person can climb ladders.
            reachable = from == to || g_tile_searcher.regions_connected(self.player, from, to,
                                                                        self.can_climb_ladders != 0 ? 2 : 0) != 0;
        }
        if (reachable) {
            self.ai_status = AI_WALK_TO_ORDER;
            self.anim_frame_no = 0;
            // Noted only at the start of a pursuit, so that changing targets on the way keeps the
            // first home.
            if (!has_pursuit_home(self)) {
                self.pursuit_home[0] = self.dest_x;
                self.pursuit_home[1] = self.dest_y;
            }
            const int32_t stand = g_tile_searcher.find_adjacent_standing_tile(slot, winner->tile);
            // Without a free standing tile the walk goes to the enemy's own tile.
            int32_t sx = winner->tile_x, sy = winner->tile_y;
            if (stand > 0) {
                // Undoes the tile numbering, where a tile is its row's base plus x: with base
                // 1000, tile 1012 gives x 12.
                sx = stand - ROW_TABLE[static_cast<size_t>(TILE_ROW[static_cast<size_t>(stand)])].base;
                sy = TILE_ROW[static_cast<size_t>(stand)];
            }
            g_chimp_manager.walk_to_tile(slot, sx, sy, ROUTE_NEW_SEARCH);
            self.sloth = 0;
            // The farther the target, the longer until the next search: a distance of 40 gives
            // -70, while 20 or less gives -50.
            self.look_4_enemy = s16(std::min(-30 - best_distance, -50));
            // The hunter count rises only when the target changes, so searching again for the same
            // enemy does not count this soldier twice.
            if (self.hunt_target != best || self.hunt_target_serial != winner->serial) {
                self.hunt_target = static_cast<int16_t>(best);
                self.hunt_target_serial = winner->serial;
                ++chimp_at(best)->hunted_by;
            }
        } else {
            // Nobody reachable: the old target is forgotten, and the pause is much shorter than
            // after a successful choice.
            self.look_4_enemy = -8;
            self.hunt_target = 0;
            self.hunt_target_serial = 0;
            if (military && has_pursuit_home(self)) walk_back_home(slot, self);
        }
    } else if (self.look_4_enemy == 0) {
        // Reached when no search was allowed and the countdown stands at 0. The hunt is given up,
        // and a soldier still walking goes back to where it began.
        self.hunt_target = 0;
        self.hunt_target_serial = 0;
        if (military && self.ai_status == AI_WALK_TO_ORDER && has_pursuit_home(self)) walk_back_home(slot, self);
    }
    return nearest;
}

int32_t nearest_enemy_distance(int32_t slot) {
    const Chimp* self = chimp_at(slot);
    if (self == nullptr) return 10000;
    // In networked games and with more than 100 alive nothing is measured, and 10000 stands for
    // far away.
    if (g_net_session.networked != 0 || g_chimp_manager.live_count > 100) return 10000;
    const LordRecord* lord = lord_record(0);
    if (lord == nullptr) return 10000;
    // The clamp keeps a damaged count from running the loop past the range that
    // nearest_enemy_and_target also allows.
    const int32_t count = std::clamp(lord->enemy_count, 0, 1000);
    int32_t nearest = 10000;
    for (int32_t i = 0; i < count; ++i) {
        const Chimp* c = chimp_at(lord->enemy_list[i]);
        if (c == nullptr || c->status != CHIMP_ACTIVE) continue;
        nearest = std::min(nearest, fine_distance(*self, *c));
    }
    return nearest;
}

void count_local_loss_or_kill(int32_t lord, int32_t killer) {
    // Both numbers are used as table indexes below, so both have to be in range.
    if (lord < 0 || lord >= LORD_RECORDS || killer < 0 || killer >= LORD_RECORDS) return;
    GameBlock& g = g_lords_state.game;
    const int32_t local = g_net_session.local_slot;
    // Losses of the local player are counted by killer, kills by victim. When both are the local
    // player, it counts as a loss only.
    if (lord == local) ++g.lord_table_a[killer];
    else if (killer == local) ++g.lord_table_b[lord];
}

}  // namespace vk
