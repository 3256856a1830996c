// What each missile kind does: the kind table, the hit test that runs at
// every change of position (`move_missile`), the per-tick handlers, fires
// and their spread, fly swarms, and the map objects.
#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/goods.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/combat.h"
#include "people/missiles.h"
#include "platform/core/math_scratch.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "net/game_facts.h"
#include "world/pitch_ditches.h"
#include "world/screen_order.h"
#include "world/terrain_damage.h"
#include "world/tile_faces.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vk {

// sprite set, base frame, frame delay, flight class, speed or angle, time
// step, range, trail.
const MissileKindInfo MISSILE_KIND_TABLE[MISSILE_KIND_COUNT] = {
    {34, 1, 1, FLIGHT_AIMED, 100, 0.2f, 0, 0},             // 0
    {34, 1, 1, FLIGHT_AIMED, 125, 0.18f, 300, 3},          // 1 arrow
    {34, 169, 1, FLIGHT_LOBBED_RETRY, 10, 0.08f, 350, 3},  // 2 catapult stone
    {34, 177, 1, FLIGHT_LOBBED, 30, 0.14f, 480, 3},        // 3 trebuchet stone
    {34, 161, 1, FLIGHT_LOBBED, 15, 0.1f, 480, 3},         // 4 mangonel shot
    {34, 0, 1, FLIGHT_AIMED, 100, 0.2f, 0, 0},             // 5 trail puff
    {34, 1, 1, FLIGHT_AIMED, 100, 0.2f, 0, 0},             // 6 afterimage
    {34, 1, 1, FLIGHT_AIMED, 125, 0.2f, 300, 3},           // 7 crossbow bolt
    {116, 1, 1, FLIGHT_POURED, 100, 0.2f, 0, 3},           // 8 boiling oil
    {118, 1, 6, FLIGHT_AIMED, 100, 0.2f, 0, 0},            // 9 fire
    {76, 1, 3, FLIGHT_STATIC, 0, 0.0f, 0, 0},              // 10 flags
    {76, 33, 3, FLIGHT_STATIC, 0, 0.0f, 0, 0},             // 11
    {76, 65, 3, FLIGHT_STATIC, 0, 0.0f, 0, 0},             // 12
    {76, 97, 3, FLIGHT_STATIC, 0, 0.0f, 0, 0},             // 13
    {138, 1, 5, FLIGHT_STATIC, 0, 0.0f, 0, 0},             // 14 brazier
    {187, 1, 1, FLIGHT_STATIC, 0, 0.0f, 0, 0},             // 15 heads on stakes
    {76, 1, 0, FLIGHT_AIMED, 0, 0.0f, 0, 0},               // 16
    {76, 1, 0, FLIGHT_AIMED, 0, 0.0f, 0, 0},               // 17
    {76, 1, 0, FLIGHT_AIMED, 0, 0.0f, 0, 0},               // 18
    {76, 1, 0, FLIGHT_AIMED, 0, 0.0f, 0, 0},               // 19
    {122, 1, 1, FLIGHT_AIMED, 170, 0.18f, 500, 3},         // 20 ballista bolt
    {125, 1, 1, FLIGHT_STEAM, 0, 0.0f, 0, 0},              // 21 steam
    {134, 1, 4, FLIGHT_SWARM, 0, 0.0f, 0, 0},              // 22 fly swarm
    {135, 1, 4, FLIGHT_LOBBED, 30, 0.14f, 350, 3},         // 23 flung cow
    {34, 1, 1, FLIGHT_SHORT_SHOT, 81, 0.14f, 250, 3},      // 24 short arrow
    {34, 1, 1, FLIGHT_SHORT_SHOT, 81, 0.16f, 250, 3},      // 25 short bolt
    {141, 1, 1, FLIGHT_AIMED, 0, 0.0f, 0, 0},              // 26 smoke
    {158, 1, 1, FLIGHT_CHIPS, 0, 0.18f, 0, 0},             // 27 stone chips
    {168, 1, 2, FLIGHT_BIRD, 20, 0.2f, 0, 0},              // 28 crow
    {167, 1, 4, FLIGHT_BIRD, 10, 0.2f, 0, 0},              // 29 gull
    {169, 1, 3, FLIGHT_RISING, 0, 0.0f, 0, 0},             // 30 dust cloud
    {170, 1, 4, FLIGHT_STATIC, 0, 0.0f, 0, 0},             // 31 splash
    {158, 25, 1, FLIGHT_CHIPS, 0, 0.18f, 0, 0},            // 32 burning debris
};

// Kinds outside the table count as FLIGHT_STATIC, so the table is not read past its ends.
int32_t flight_class_of(int32_t kind) {
    if (kind < 0 || kind >= MISSILE_KIND_COUNT) return FLIGHT_STATIC;
    return MISSILE_KIND_TABLE[kind].flight_class;
}

namespace {

// Tile-flag masks of the hit test and the fires.
constexpr uint32_t MASK_BORDER = TILE_BORDER_MASK;                                   // 0x30
constexpr uint32_t MASK_WALL_OR_SOLID = TILE_WALL | TILE_FOOTPRINT_SOLID;            // 0x10000100
constexpr uint32_t MASK_WALL_SOLID_OPEN = MASK_WALL_OR_SOLID | TILE_FOOTPRINT_OPEN;  // 0x10000500
constexpr uint32_t MASK_WATER = TILE_WATER | TILE_RIVER | TILE_MOAT;                 // 0x40100001
constexpr uint32_t MASK_FIELDS = 0x0f000000;  // arrows pass over the buildings of fields
// One of these bits on a tile is enough to make start_fire_near, start_oil_fire and
// spread_fire_near give up before they look at the building there.
constexpr uint32_t MASK_NO_FIRE_START = 0x10300131;
constexpr uint32_t MASK_NO_FIRE_SPREAD = 0x1a7001b1;  // also no ground mark and no burning of persons
// A stone that misses walls and buildings leaves its ground mark, sinks in for 250 ticks and
// throws ground chips just where none of these bits is set.
constexpr uint32_t MASK_NOT_OPEN_GROUND = 0x4a5014b1;
// Together with the wall and solid bits, these make a cow vanish soon after its splat and release
// no fly swarms.
constexpr uint32_t MASK_COW_LANDS_SHORT = 0x401000b1;
static_assert(MASK_WALL_OR_SOLID == 0x10000100u && MASK_WALL_SOLID_OPEN == 0x10000500u && MASK_WATER == 0x40100001u);

// Cap on each walk through a tile's person list. A list that holds each person once cannot be
// longer, so a looped list ends the walk instead of hanging the game.
constexpr int32_t PERSON_LIST_LIMIT = CHIMP_SLOTS;

// Offsets of the 64 places a fire may take around its point (fine units).
struct Offset {
    // The unit depends on the table: fine units (8 to a tile) in FIRE_OFFSETS, whole tiles in
    // FLY_RING.
    int8_t dx, dy;
};
// Builds eight rays of eight points: four along the axes, four along the diagonals. The rays made
// with v start at 0 and the others at 1, so entries 0, 16, 32 and 48 are all {0, 0} and leave a
// fire where it was aimed in 4 of 64 cases. No entry moves further than 8 units, one tile, on
// either axis.
constexpr std::array<Offset, 64> make_fire_offsets() {
    std::array<Offset, 64> t{};
    for (int32_t s = 0; s < 8; ++s) {
        const auto v = static_cast<int8_t>(s), w = static_cast<int8_t>(-(s + 1));
        t[0 * 8 + s] = {v, 0};
        t[1 * 8 + s] = {w, 0};
        t[2 * 8 + s] = {0, v};
        t[3 * 8 + s] = {0, w};
        t[4 * 8 + s] = {v, v};
        t[5 * 8 + s] = {w, w};
        t[6 * 8 + s] = {static_cast<int8_t>(-s), v};
        t[7 * 8 + s] = {static_cast<int8_t>(s + 1), w};
    }
    return t;
}
constexpr std::array<Offset, 64> FIRE_OFFSETS = make_fire_offsets();
static_assert(FIRE_OFFSETS[15].dx == -8 && FIRE_OFFSETS[63].dx == 8 && FIRE_OFFSETS[63].dy == -8);

// The 16 tiles at Chebyshev distance 2.
constexpr Offset FLY_RING[16] = {{-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {-2, -1}, {2, -1}, {-2, 0},
                                 {2, 0},   {-2, 1},  {2, 1},  {-2, 2}, {-1, 2}, {0, 2},   {1, 2},  {2, 2}};

// A frame table written as runs; the first entry of 0 ends it.
template <size_t N>
struct Runs {
    // Entries start at 0 and n is the write position. The tables are constexpr, so runs that
    // overflow N fail to compile; runs that fall short leave zeros, which the readers take as an
    // early end of the sequence.
    std::array<int8_t, N> e{};
    size_t n = 0;
    constexpr Runs& run(int32_t first, int32_t last) {
        for (int32_t v = first; v <= last; ++v) e[n++] = static_cast<int8_t>(v);
        return *this;
    }
    constexpr Runs& held(int32_t v, int32_t times) {
        for (int32_t k = 0; k < times; ++k) e[n++] = static_cast<int8_t>(v);
        return *this;
    }
};
struct Table {
    const int8_t* e;
    int32_t n;  // entries before the closing 0
};
// Reading past the end gives 0, which the fire and flag handlers take as "sequence finished". This
// lets the full arrays do without a stored 0.
int32_t table_entry(const Table& t, int32_t i) { return i >= 0 && i < t.n ? t.e[i] : 0; }

constexpr auto FIRE_118_KINDLE = Runs<8>{}.run(17, 24).e;
constexpr auto FIRE_144_KINDLE = Runs<8>{}.run(1, 8).e;
// 16 + 5 + 5 = 26 entries. The runs go 1-16, 25-29, then back to 20-24, so entry 16 is frame 25
// and the last one is frame 24. Change N here and the length in fire_table together.
constexpr auto FIRE_118_BURN = Runs<26>{}.run(1, 16).run(25, 29).run(20, 24).e;
constexpr auto FIRE_144_BURN = Runs<33>{}.run(9, 41).e;
constexpr auto FIRE_118_DIE = Runs<8>{}.run(25, 32).e;
constexpr auto FIRE_144_DIE = Runs<8>{}.run(42, 49).e;
constexpr auto FIRE_STRENGTH_2 = Runs<16>{}.run(33, 48).e;
constexpr auto FIRE_STRENGTH_1 = Runs<16>{}.run(49, 64).e;
static_assert(FIRE_118_BURN[25] == 24 && FIRE_118_BURN[16] == 25 && FIRE_144_BURN[32] == 41);

// The flags' wind sequences: frame offsets 1-32.
constexpr auto FLAG_CALM = Runs<17>{}.held(1, 7).held(2, 1).held(1, 5).held(2, 1).held(1, 3).e;
// 24 + 24 + 8 = 56 entries: the second run starts again at 9, not at 1, and the last frame is held
// for 8. The lengths are repeated by hand in flag_table.
constexpr auto FLAG_BREEZE = Runs<56>{}.run(1, 24).run(9, 32).held(32, 8).e;
constexpr auto FLAG_STRONG =
    Runs<120>{}.run(1, 24).run(9, 24).run(9, 24).run(9, 24).run(9, 24).run(9, 32).held(32, 8).e;
static_assert(FLAG_BREEZE[55] == 32 && FLAG_STRONG[119] == 32 && FLAG_STRONG[88] == 9);

// Strong fires (3 and up) have separate kindle, burn and die sequences in either of two sprite
// sets. Weaker ones ignore the phase and the set and play the same 16 frames in every phase, so
// the phase still decides how long they last but not how they look.
Table fire_table(int32_t phase, int32_t strength, bool set_118) {
    if (strength >= 3) {
        if (phase <= 0) return set_118 ? Table{FIRE_118_KINDLE.data(), 8} : Table{FIRE_144_KINDLE.data(), 8};
        if (phase == 1) return set_118 ? Table{FIRE_118_BURN.data(), 26} : Table{FIRE_144_BURN.data(), 33};
        return set_118 ? Table{FIRE_118_DIE.data(), 8} : Table{FIRE_144_DIE.data(), 8};
    }
    if (strength == 2) return {FIRE_STRENGTH_2.data(), 16};
    return {FIRE_STRENGTH_1.data(), 16};
}

Table flag_table(int32_t phase) {
    if (phase == 1) return {FLAG_BREEZE.data(), 56};
    if (phase >= 2) return {FLAG_STRONG.data(), 120};
    return {FLAG_CALM.data(), 17};
}

// Tile 0 passes here because it is a legal array index. The movement and fire code is stricter and
// takes 0 as "no tile", hence its own tests for tile <= 0.
bool tile_ok(int32_t tile) { return tile >= 0 && tile < MAP_TILES; }

// Values too large for the field stop at its limits instead of wrapping to the other sign.
int16_t s16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Null for a bad tile, for a tile without a structure and for a structure whose state is 0, so
// callers need just the one null test.
const Structure* building_on(int32_t tile) {
    if (!tile_ok(tile)) return nullptr;
    const Structure* b = g_structure_table.at(g_world_map.building_id[tile]);
    return b != nullptr && b->state != 0 ? b : nullptr;
}

bool is_arrow_kind(int32_t kind) {
    return kind == MISSILE_KIND_ARROW || kind == MISSILE_KIND_BOLT || kind == MISSILE_KIND_BALLISTA_BOLT;
}
bool is_stone_kind(int32_t kind) {
    return kind == MISSILE_KIND_CATAPULT_STONE || kind == MISSILE_KIND_TREBUCHET_STONE ||
           kind == MISSILE_KIND_MANGONEL_SHOT;
}
bool is_map_object(int32_t kind) { return kind >= MISSILE_KIND_FLAG_1 && kind <= MISSILE_KIND_HEADS_ON_STAKES; }

// A ditch arrow: the burning variant 2 of an arrow.
bool is_ditch_arrow(const Missile& m) { return is_arrow_kind(m.kind) && m.lifetime == 2; }

// Lights a ready pitch ditch on the tile: 1 when the tile holds a ditch.
int32_t ignite_ditch_at(int32_t owner, int32_t tile) {
    // The sound and the fire come from the ditch's own position, not from the tile that was hit,
    // and they come at any stage. The stage moves from 1 to 2 alone, so a second hit does not set
    // back a ditch that is further on. The result says that a ditch was found, not that it has
    // just been lit.
    const int32_t e = find_pitch_ditch(tile);
    if (e <= 0 || e >= PITCH_DITCH_SLOTS) return 0;
    PitchDitch& d = g_world_map.pitch_ditches.entries[e];
    play_effect_at(d.x, d.y, SFX_IGNITE_PITCH);
    const int32_t dt = tile_at(d.x, d.y);
    g_missile_table.spread_fire_near(owner, d.x * 8, d.y * 8, dt >= 0 ? g_world_map.height[dt] : 0, 3);
    if (d.stage == 1) d.stage = 2;
    return 1;
}

int32_t ground_height(int32_t tile) { return tile_ok(tile) ? g_world_map.height[tile] : 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Looks.

void MissileTable::set_missile_kind(int32_t slot, int32_t kind) {
    Missile* m = at(slot);
    // A bad slot or kind leaves the missile exactly as it was.
    if (m == nullptr || kind < 0 || kind >= MISSILE_KIND_COUNT) return;
    const MissileKindInfo& k = MISSILE_KIND_TABLE[kind];
    m->kind = static_cast<int16_t>(kind);
    m->sprite_set = k.sprite_set;
    m->base_frame = k.base_frame;
    // Cleared first, because a kind whose sprite set lies outside the collections skips the lookup
    // and would otherwise keep the anchor of the slot's earlier kind.
    m->anchor_x = 0;
    m->anchor_y = 0;
    if (k.sprite_set > 0 && k.sprite_set < GM1_COLLECTION_RECORDS) {
        const Gm1Header& h = g_sprite_store.collections[k.sprite_set];
        m->anchor_x = s16(h.anchor_x);
        m->anchor_y = s16(h.anchor_y);
    }
    // Corrections on top of the set's common anchor. Kinds 10 to 13 draw different frames of the
    // same set 76, so one anchor cannot suit them all.
    switch (kind) {
        case 11: m->anchor_x -= 1, m->anchor_y -= 2; break;
        case 12: m->anchor_x += 8, m->anchor_y -= 8; break;
        case 13: m->anchor_x += 8, m->anchor_y -= 7; break;
        case 10:
        case 14:
        case 15: m->anchor_x -= 1, m->anchor_y -= 7; break;
        default: break;
    }
    m->frame_delay = k.frame_delay;
    // The table column speed_or_angle feeds one of two fields: an arrow's 125 becomes its speed, a
    // catapult stone's 10 its angle. The other field is not touched here. This matters to the hit
    // test, which admits missiles by speed and therefore names the stones by kind.
    if (k.flight_class == FLIGHT_AIMED || k.flight_class == FLIGHT_SHORT_SHOT || k.flight_class == FLIGHT_BIRD)
        m->speed = k.speed_or_angle;
    else m->angle = k.speed_or_angle;
    m->time_step = k.time_step;
    m->range = k.range;
    m->trail = k.trail;
}

// Makes the slot one puff of a trail. The puff handler plays frames 11 to 15 of set 125 and then
// releases the slot. The trail field is reused for the number of the piece, and the handler holds
// piece 1 at fade 16.
void MissileTable::set_trail_piece(int32_t slot, int32_t kind, int32_t piece) {
    Missile* m = at(slot);
    if (m == nullptr) return;
    m->kind = static_cast<int16_t>(kind);
    m->sprite_set = 125;
    m->base_frame = 11;
    m->frame_delay = 3;
    m->frame_count = 5;
    m->fade = 16;
    m->trail = static_cast<int16_t>(piece);
    if (const Gm1Header* h = &g_sprite_store.collections[125]) {
        m->anchor_x = s16(h->anchor_x);
        m->anchor_y = s16(h->anchor_y);
    }
}

// Freezes the given sprite frame in place; the handler then changes just its fade until
// frame_count is reached. Copies from set 135, the flung cow's, get a shorter life: 3 steps of
// delay 1 instead of 4 steps of delay 3.
void MissileTable::set_afterimage(int32_t slot, int32_t kind, int32_t sprite_set, int32_t frame) {
    Missile* m = at(slot);
    if (m == nullptr) return;
    m->kind = static_cast<int16_t>(kind);
    m->sprite_set = s16(sprite_set);
    m->frame = frame;
    m->frame_delay = 3;
    m->frame_count = 4;
    if (sprite_set == 135) {
        m->frame_delay = 1;
        m->frame_count = 3;
    }
    if (sprite_set > 0 && sprite_set < GM1_COLLECTION_RECORDS) {
        const Gm1Header& h = g_sprite_store.collections[sprite_set];
        m->anchor_x = s16(h.anchor_x);
        m->anchor_y = s16(h.anchor_y);
    }
}

// ---------------------------------------------------------------------------
// The hit test.

int32_t MissileTable::move_missile(int32_t slot) {
    // Call it after each change of position, with the missile unlinked from its old tile: it finds
    // the new tile, tests for hits and links the missile there. It returns 0 when the slot was
    // released and when an arrow, stone or cow has stopped, else 1. Oil, chips and debris that
    // have come down still return 1 and are marked by their lodged field.
    Missile* mp = at(slot);
    if (mp == nullptr) return 0;
    Missile& m = *mp;
    WorldMap& map = g_world_map;
    const int32_t x = m.pos[0], y = m.pos[1];
    // Division rounds toward zero, so x = -5 would give tile 0 and look as if it were on the map.
    // That is why the signs of x and y are tested separately for the tile lookup.
    const int32_t tx = x / 8, ty = y / 8;
    m.tile_x = s16(tx);
    m.tile_y = s16(ty);
    // A point off the map has no tile: a missile there is gone.
    const int32_t tile = x >= 0 && y >= 0 ? tile_at(tx, ty) : -1;

    // Gulls may leave the map and come back. Off the map, on the border or at height 0 they stay
    // alive but unlinked, with tile_index 0. They skip every hit and landing test below.
    if (m.kind == MISSILE_KIND_GULL) {
        if (tile > 0 && tile_exists(tx, ty) && (map.tile_flags[tile] & MASK_BORDER) == 0 && m.pos[2] > 0) {
            m.tile_index = tile;
            link_missile(slot);
        } else {
            m.tile_index = 0;
        }
        return 1;
    }
    if (tile <= 0) {
        m.tile_index = 0;
        release_missile(slot);
        return 0;
    }
    m.tile_index = tile;
    const uint32_t flags = map.tile_flags[tile];
    if ((flags & MASK_BORDER) != 0) {
        release_missile(slot);
        return 0;
    }

    // Flags, braziers and stakes depend on what carries them, so this block checks their support
    // again, corrects their height and drops them when the support is gone.
    if (is_map_object(m.kind)) {
        map.appearance_bits[tile] = static_cast<uint16_t>(map.appearance_bits[tile] | APPEARANCE_MAP_OBJECTS);
        const Structure* b = building_on(tile);
        bool keep = true;
        if (m.kind == MISSILE_KIND_BRAZIER) {
            if (b != nullptr) {
                const int32_t t = b->type;
                if ((t >= 41 && t <= 46) || (t >= 75 && t <= 78)) m.pos[2] = s16(tile_top_height(map, tile));
                else keep = false;
            } else if ((flags & TILE_WALL) != 0) {
                // On a wall the brazier's height is worked out afresh from the tile, with 15 more
                // where wall_damage is not 0, so it follows a wall whose height has changed.
                m.pos[2] = s16(map.height[tile] + (map.wall_damage[tile] != 0 ? 15 : 0));
            } else {
                keep = false;
            }
        } else if (flags != 0) {
            // Flags and stakes stay on any tile that has a flag bit set. Their height is
            // recomputed just where wall_damage is not 0: a corner adds 20, another wall piece 10.
            // Elsewhere they keep the height they came with.
            if (map.wall_damage[tile] != 0) {
                int32_t z = map.height[tile];
                if ((flags & TILE_WALL_CORNER) != 0) z += 20;
                else if ((flags & TILE_WALL_PIECE) != 0) z += 10;
                m.pos[2] = s16(z);
            }
        } else {
            // A tile without any flag bits must at least hold a building.
            keep = b != nullptr;
        }
        if (!keep) {
            // In the scenario editor a lost brazier pays its gold cost back into the local lord's
            // starting goods. The lookup fills in the stone cost too, but gold alone is credited.
            if (m.kind == MISSILE_KIND_BRAZIER && g_game_facts.game_mode == GAME_MODE_SCENARIO_EDITOR) {
                int32_t stone = 0, gold = 0;
                g_structure_table.build_code_cost(BUILD_CODE_BRAZIER, stone, gold);
                if (LordRecord* lord = g_lords_state.lord(g_net_session.local_slot))
                    lord->start_goods[GOOD_GOLD] += gold;
            }
            release_missile(slot);
            return 0;
        }
    }

    // Hits on persons.
    bool landed_cow = false;
    // Ditch arrows pass over persons, since their work is to reach the pitch. Missiles that are
    // already fading or released hit nobody.
    if (m.state == MISSILE_LIVE && !is_ditch_arrow(m)) {
        const bool heavy = is_stone_kind(m.kind);
        // Short arrows, at speed 81, just qualify; a crow at 20 does not. Stones and swarms are
        // named by kind because their speed field does not hold a table speed: drift_fly_swarm
        // uses it as a small tick counter.
        if (heavy || m.kind == MISSILE_KIND_FLY_SWARM || m.speed >= 81) {
            int32_t guard = 0;
            for (int32_t c = map.unit_list_head[tile]; c != 0 && guard < PERSON_LIST_LIMIT; ++guard) {
                const Chimp* p = chimp_at(c);
                if (p == nullptr || p->status == CHIMP_FREE) break;
                // Read before the hit, so the walk does not depend on the person's links after the
                // blow.
                const int32_t next = p->next_chimp;
                if (apply_missile_hit(c, slot, 0) == 1) {
                    // A result of 1 means the missile is spent. A cow is not released like the
                    // others: it is set down on the tile, and landed_cow sends it through the
                    // landing code below even though its height is no longer under the standing
                    // height.
                    if (m.kind == MISSILE_KIND_FLUNG_COW) {
                        m.pos[2] = s16(standing_height(map, tile));
                        landed_cow = true;
                        break;
                    }
                    release_missile(slot);
                    return 0;
                }
                c = next;
            }
            // A large unit is listed on one tile but can be struck from the tiles around it, so
            // the eight neighbours are searched for large units alone, with variant 1. The search
            // is skipped while large_units is 0. Swarms do not take part.
            if (!landed_cow && (heavy || m.speed >= 81) && large_units != 0) {
                const int32_t row = TILE_ROW[static_cast<size_t>(tile)];
                for (int32_t d = 0; d < 8; ++d) {
                    const int32_t n = neighbour_of(map, tile, row, d);
                    if (n < 0) continue;
                    int32_t g = 0;
                    for (int32_t c = map.unit_list_head[n]; c != 0 && g < PERSON_LIST_LIMIT; ++g) {
                        const Chimp* p = chimp_at(c);
                        if (p == nullptr || p->status == CHIMP_FREE) break;
                        const int32_t next = p->next_chimp;
                        if (p->large_unit != 0 && apply_missile_hit(c, slot, 1) == 1) {
                            release_missile(slot);
                            return 0;
                        }
                        c = next;
                    }
                }
            }
        }
    }

    // Fly swarms sting around them; fires light the ditch under them.
    if (m.kind == MISSILE_KIND_FLY_SWARM) {
        // The swarm's own tile was handled above with variant 0. Here the 8 neighbours get variant
        // 1 and the 16 tiles beyond them variant 2, provided their top is less than 20 higher or
        // lower than the swarm's tile. The results are ignored, so these stings do not use the
        // swarm up.
        const int32_t h = tile_top_height(map, tile);
        const int32_t row = TILE_ROW[static_cast<size_t>(tile)];
        auto sting = [&](int32_t n, int32_t variant) {
            if (n <= 0 || std::abs(tile_top_height(map, n) - h) >= 20) return;
            int32_t g = 0;
            for (int32_t c = map.unit_list_head[n]; c != 0 && g < PERSON_LIST_LIMIT; ++g) {
                const Chimp* p = chimp_at(c);
                if (p == nullptr || p->status == CHIMP_FREE) break;
                const int32_t next = p->next_chimp;
                apply_missile_hit(c, slot, variant);
                c = next;
            }
        };
        for (int32_t d = 0; d < 8; ++d) sting(neighbour_of(map, tile, row, d), 1);
        for (const Offset& o : FLY_RING) sting(step_tiles(tile, o.dx, o.dy), 2);
        // A swarm over a wall or a solid building begins to disperse: 1016 is the handler's first
        // closing frame. The test below 1000 keeps a swarm that is already dispersing from
        // starting over at every step.
        if ((flags & MASK_WALL_OR_SOLID) != 0 && m.anim_frame_no < 1000) m.anim_frame_no = 1016;
    }

    // Landing.
    int32_t result = 1;
    int32_t stand = standing_height(map, tile);
    // For missiles whose random number has bit 4 set, a tower counts as 20 higher. Of two shots on
    // the same path, one may strike the tower and the other pass over it.
    if (const Structure* b = building_on(tile);
        b != nullptr && (b->type == BUILDING_TOWER || (b->type >= BUILDING_TOWER_1 && b->type <= BUILDING_TOWER_5)) &&
        (m.random & 4) != 0)
        stand += 20;
    const int32_t z = m.pos[2];
    if (z < stand || landed_cow) {
        const int32_t kind = m.kind;
        if (is_arrow_kind(kind)) {
            result = 0;
            // Cleared by each case that settles the arrow's fate itself; what is left goes through
            // the ordinary landing further down.
            bool lands = true;
            // A burning arrow need not hit the ditch exactly: the first neighbouring tile with a
            // ditch is lit. This comes before the flight test below, so it happens even when the
            // arrow then flies on.
            if (is_ditch_arrow(m)) {
                const int32_t row = TILE_ROW[static_cast<size_t>(tile)];
                for (int32_t d = 0; d < 8; ++d) {
                    const int32_t n = neighbour_of(map, tile, row, d);
                    if (n > 0 && (map.tile_flags[n] & TILE_PITCH_DITCH) != 0 && ignite_ditch_at(m.owner, n) != 0) break;
                }
            }
            // In the first half of its planned steps an arrow flies on whatever it meets, so a
            // wall close to the shooter does not stop it. With 21 planned steps it passes up to
            // step 10 and can come down from step 11.
            if (m.steps_flown <= m.planned_steps / 2) {
                result = 1;
                lands = false;
            } else if ((flags & MASK_WATER) != 0) {
                spawn_missile(1, 0, 0, x, y, map.height[tile] + 2, x, y, map.height[tile] + 2, MISSILE_KIND_SPLASH, 0);
                m.state = MISSILE_RELEASED;
                play_effect_at(tx, ty, SFX_PLOP_SMALL);
                lands = false;
            } else if (const Structure* b = building_on(tile);
                       (flags & MASK_WALL_OR_SOLID) != 0 || (b != nullptr && b->type >= 41 && b->type <= 44)) {
                // These arrows go on past the wall or solid building; the others are handed to
                // ricochet_arrow.
                if ((m.pitch_row < 3 && m.angle < 0) || m.high_arc != 0 || m.grace_steps > 0) {
                    result = 1;
                } else {
                    ricochet_arrow(slot);
                }
                lands = false;
            } else if ((flags & TILE_PITCH_DITCH) != 0) {
                if (is_ditch_arrow(m)) ignite_ditch_at(m.owner, tile);
                // Lodged for a single tick, so an arrow in pitch does not stay standing as one in
                // the ground does.
                m.lodged = 1;
                lands = false;
            }
            if (lands) {
                const Structure* b = building_on(tile);
                // Building types 74 to 78, buildings without hit points and field tiles do not
                // stop an arrow. A building that does stop it takes 2 damage from a ballista bolt,
                // else 1, and the arrow goes after one tick. In bare ground it sticks for 250.
                if (b != nullptr && ((b->type >= 74 && b->type <= 78) || b->hit_points == 0)) {
                    result = 1;
                } else if ((flags & MASK_FIELDS) != 0) {
                    result = 1;
                } else if (b != nullptr) {
                    damage_tile(tile, tx, ty, kind == MISSILE_KIND_BALLISTA_BOLT ? 2 : 1, WALL_TAKES_BLOW, m.owner,
                                BLOW_PLAIN);
                    m.lodged = 1;
                } else {
                    m.lodged = 250;
                }
            }
        } else if (is_stone_kind(kind)) {
            // One tick is the default for a stone; striking open ground replaces it with 250
            // below.
            m.lodged = 1;
            const bool water = (flags & MASK_WATER) != 0;
            if (water) play_effect_at(tx, ty, SFX_ROCK_SPLASH);
            if ((flags & MASK_WALL_SOLID_OPEN) != 0 || building_on(tile) != nullptr) {
                shatter_stone(slot);
                // Light walls take four times the blow. A trebuchet stone does 60 x 4 = 240 on the
                // struck tile and passes 30 x 4 = 120 to damage_area, a catapult stone 80 and 40.
                // A mangonel shot does 20 and its area value stays 0.
                const int32_t times = (flags & TILE_WALL_LIGHT) != 0 ? 4 : 1;
                const int32_t blow = kind == MISSILE_KIND_TREBUCHET_STONE  ? 60
                                     : kind == MISSILE_KIND_CATAPULT_STONE ? 20
                                                                           : 5;
                const int32_t area = kind == MISSILE_KIND_TREBUCHET_STONE  ? 30
                                     : kind == MISSILE_KIND_CATAPULT_STONE ? 10
                                                                           : 0;
                damage_tile(tile, tx, ty, blow * times, WALL_TAKES_BLOW, m.owner, BLOW_PLAIN);
                damage_area(tile, tx, ty, area * times, m.owner);
                play_effect_at(tx, ty, SFX_BIG_HIT);
            } else {
                // Anything but a wall or a building counts as a miss, booked on the shooter if
                // chimp_at still finds one.
                if (Chimp* shooter = chimp_at(live_shooter(slot))) ++shooter->missed_shots;
                if ((flags & MASK_NOT_OPEN_GROUND) == 0) {
                    map.texture_kind[tile] = static_cast<uint8_t>(map.texture_kind[tile] | 0x40);
                    g_tile_searcher.mark_tiles_dirty_around(2, tx, ty);
                    play_effect_at(tx, ty, SFX_MISS);
                    m.lodged = 250;
                    // The chips leap from the ground where the stone struck
                    // (the stone itself has sunk below it by now).
                    const int32_t ground = standing_height(map, tile);
                    // 5 to 12 chips on open ground; water below throws 10 to 25 and a splash.
                    const int32_t chips = 5 + (m.random & 7);
                    for (int32_t i = 0; i < chips; ++i)
                        spawn_missile(2, 0, 0, x, y, ground, x, y, ground, MISSILE_KIND_STONE_CHIPS, 0);
                } else if (water) {
                    const int32_t ground = standing_height(map, tile);
                    const int32_t chips = 10 + (m.random & 15);
                    for (int32_t i = 0; i < chips; ++i)
                        spawn_missile(1, 0, 0, x, y, ground, x, y, ground, MISSILE_KIND_STONE_CHIPS, 0);
                    const int32_t h = map.height[tile] + 2;
                    spawn_missile(0, 0, 0, x, y, h, x, y, h, MISSILE_KIND_SPLASH, 0);
                }
            }
            result = 0;
        } else if (kind == MISSILE_KIND_BOILING_OIL) {
            // Oil poured from a height may fall below the standing height of tiles on its way. It
            // stops just when it is within 19 of its target's height, or at 8 and lower; until
            // then it keeps falling.
            if (std::abs(z - m.target[2]) <= 19 || z <= 8) m.lodged = 1;
        } else if (kind == MISSILE_KIND_FLUNG_COW) {
            // For a cow, high_arc serves as the mark "has splatted", so the sound, the swarms and
            // the lodged time are set once, however often the test runs while it lies there.
            if (m.high_arc == 0) {
                play_effect_at(tx, ty, SFX_COW_SPLAT);
                m.high_arc = 1;
                if ((flags & (MASK_WALL_SOLID_OPEN | MASK_COW_LANDS_SHORT)) != 0) {
                    m.lodged = 1;
                } else {
                    m.lodged = 250;
                    g_game_facts.battle_activity += 500;
                    // 6 to 10 swarms: a remainder of 0 gives 10 and one of 4 gives 6. The random
                    // table is read here but not advanced.
                    const int32_t swarms = 10 - g_random_table.value_a % 5;
                    for (int32_t i = 0; i < swarms; ++i)
                        spawn_missile(0, m.owner, 0, x, y, z, x, y, z, MISSILE_KIND_FLY_SWARM, 0);
                    play_effect_at(tx, ty, SFX_FLIES);
                }
            }
            result = 0;
        } else if (kind == MISSILE_KIND_STONE_CHIPS) {
            // Chips are stopped by the tile's base height, not by the standing height, so they can
            // drop past whatever raises the latter.
            if (map.base_height[tile] >= z) {
                m.lodged = 1;
                if ((flags & MASK_WATER) != 0 && m.shooter == 0) {
                    spawn_missile(1, 0, 0, x, y, map.height[tile] + 2, x, y, map.height[tile] + 2, MISSILE_KIND_SPLASH,
                                  0);
                    play_effect_at(tx, ty, SFX_PLOP_MEDIUM);
                }
            }
        } else if (kind == MISSILE_KIND_BURNING_DEBRIS) {
            // Burning debris ends below the base height and leaves a fire of strength 2, moved by
            // a random offset like every fire. Any ditch on the struck tile is lit directly,
            // wherever that fire lands.
            if (z < map.base_height[tile]) {
                m.lodged = 1;
                start_fire_near(m.owner, x, y, z - 8, 2);
                if ((flags & TILE_PITCH_DITCH) != 0) ignite_ditch_at(m.owner, tile);
            }
        }
    }

    // Linking comes last. Each branch above that calls release_missile returns at once, so a slot
    // released there is not put back into a tile's list.
    link_missile(slot);
    // A fire on a ready pitch ditch lights it. The fire is in its tile's list
    // first, so the ditch's fire finds it there and does not start a second.
    if (m.kind == MISSILE_KIND_FIRE && (flags & TILE_PITCH_DITCH) != 0) {
        const int32_t e = find_pitch_ditch(tile);
        if (e > 0 && e < PITCH_DITCH_SLOTS) {
            PitchDitch& d = map.pitch_ditches.entries[e];
            if (d.stage == 1) {
                const int32_t dt = tile_at(d.x, d.y);
                spread_fire_near(m.owner, d.x * 8, d.y * 8, ground_height(dt), 3);
                d.stage = 2;
            }
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Fires.

namespace {

// Moves the point by the next of the random fire offsets; the tile it lands
// on, or -1 off the map.
int32_t fire_landing_tile(int32_t& x, int32_t& y) {
    // Changes the caller's x and y, so the fire is also drawn at the moved point. The random table
    // advances once per call, even when the point turns out to be off the map.
    RandomTable& random = g_random_table;
    const Offset o = FIRE_OFFSETS[static_cast<size_t>(random.value_a & 63)];
    random.next_random_a();
    x += o.dx;
    y += o.dy;
    return x >= 0 && y >= 0 ? tile_at(x / 8, y / 8) : -1;
}

}  // namespace

// A fire already burning on the tile starts its phase again at the larger
// strength; true when there was one.
bool MissileTable::rekindle_fire_on_tile(int32_t tile, int32_t strength) {
    // The strength never drops: 2 on a burning 4 leaves 4. spread_step and the count of burn
    // rounds in lodged are kept, so directions already tried are not tried again.
    Missile* f = at(find_fire_on_tile(tile));
    if (f == nullptr) return false;
    f->fire_phase = 0;
    f->fire_strength = static_cast<int16_t>(std::max<int32_t>(f->fire_strength, strength));
    f->anim_frame_no = 0;
    return true;
}

// A new fire at the point, with smoke over a strong one on one tile in four;
// its slot, 0 when the table is full.
int32_t MissileTable::light_fire(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t tile, int32_t strength) {
    const int32_t fire = spawn_missile(0, owner, 0, x, y, z, x, y, z, MISSILE_KIND_FIRE, 0);
    if (fire == 0) return 0;
    if (strength > 2 && (g_world_map.tile_random[tile] & 3) == 0)
        spawn_missile(0, owner, 0, x, y, z, x, y, z, MISSILE_KIND_SMOKE, 0);
    // Written after the spawn, so whatever spawn_missile runs on the new fire does not yet see
    // this strength.
    slots[fire].fire_strength = static_cast<int16_t>(strength);
    return fire;
}

int32_t MissileTable::start_fire_near(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t strength) {
    // Lights one fire at a random place near the point and sets the building there alight. It
    // returns the new slot, or 0 when nothing new was lit, which includes the case where a fire on
    // the tile was rekindled.
    const int32_t tile = fire_landing_tile(x, y);
    WorldMap& map = g_world_map;
    const int32_t tx = x / 8, ty = y / 8;
    if (tile <= 0 || (map.tile_flags[tile] & MASK_NO_FIRE_START) != 0) return 0;
    const Structure* b = building_on(tile);
    if (b != nullptr &&
        (is_stone_gate_type(b->type) != 0 || (b->type >= BUILDING_TOWER_1 && b->type <= BUILDING_TOWER_5)))
        return 0;
    if (rekindle_fire_on_tile(tile, strength)) return 0;
    const uint32_t flags = map.tile_flags[tile];
    // Here this mask holds back the scorch mark alone; the fire is lit all the same.
    // spread_fire_near refuses such tiles altogether.
    if ((flags & MASK_NO_FIRE_SPREAD) == 0) {
        map.texture_kind[tile] = static_cast<uint8_t>(map.texture_kind[tile] | 0x80);
        g_tile_searcher.mark_tiles_dirty_around(2, tx, ty);
    }
    if (b != nullptr) g_structure_table.set_structure_on_fire(map.building_id[tile]);
    if ((flags & TILE_PLANT) != 0) plant_destroy_on_tile(tile);
    return light_fire(owner, x, y, z, tile, strength);
}

int32_t MissileTable::start_oil_fire(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t strength) {
    // Works like start_fire_near with two differences: on a building it burns just for the listed
    // types, and it does not set that building on fire.
    const int32_t tile = fire_landing_tile(x, y);
    WorldMap& map = g_world_map;
    const int32_t tx = x / 8, ty = y / 8;
    if (tile <= 0 || (map.tile_flags[tile] & MASK_NO_FIRE_START) != 0) return 0;
    if (const Structure* b = building_on(tile)) {
        const int32_t t = b->type;
        const bool open = t == 50 || t == 53 || (t >= 55 && t <= 59) || t == 67 || t == 85;
        if (!open) return 0;
    }
    if (rekindle_fire_on_tile(tile, strength)) return 0;
    const uint32_t flags = map.tile_flags[tile];
    if ((flags & MASK_NO_FIRE_SPREAD) == 0) {
        map.texture_kind[tile] = static_cast<uint8_t>(map.texture_kind[tile] | 0x80);
        g_tile_searcher.mark_tiles_dirty_around(2, tx, ty);
    }
    if ((flags & TILE_PLANT) != 0) plant_destroy_on_tile(tile);
    return light_fire(owner, x, y, z, tile, strength);
}

void MissileTable::spread_fire_near(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t strength) {
    // The strictest of the three. It also gives up where the spread mask applies, where the
    // building does not catch fire and where the plant is not destroyed. The mark and the fire
    // come last, so a refused tile shows neither.
    const int32_t tile = fire_landing_tile(x, y);
    WorldMap& map = g_world_map;
    const int32_t tx = x / 8, ty = y / 8;
    if (tile <= 0 || (map.tile_flags[tile] & MASK_NO_FIRE_START) != 0) return;
    const Structure* b = building_on(tile);
    if (b != nullptr &&
        (is_stone_gate_type(b->type) != 0 || (b->type >= BUILDING_TOWER_1 && b->type <= BUILDING_TOWER_5)))
        return;
    if (rekindle_fire_on_tile(tile, strength)) return;
    const uint32_t flags = map.tile_flags[tile];
    if ((flags & MASK_NO_FIRE_SPREAD) != 0) return;
    if (b != nullptr && g_structure_table.set_structure_on_fire(map.building_id[tile]) == 0) return;
    if ((flags & TILE_PLANT) != 0 && plant_destroy_on_tile(tile) == 0) return;
    map.texture_kind[tile] = static_cast<uint8_t>(map.texture_kind[tile] | 0x80);
    g_tile_searcher.mark_tiles_dirty_around(2, tx, ty);
    light_fire(owner, x, y, z, tile, strength);
}

void MissileTable::apply_fire_to_tile_persons(int32_t tile) {
    if (!tile_ok(tile)) return;
    int32_t guard = 0;
    for (int32_t c = g_world_map.unit_list_head[tile]; c != 0 && guard < PERSON_LIST_LIMIT; ++guard) {
        const Chimp* p = chimp_at(c);
        if (p == nullptr || p->status == CHIMP_FREE) break;
        // Read before the damage, so the walk does not depend on the person's links afterwards.
        const int32_t next = p->next_chimp;
        apply_fire_damage(c);
        c = next;
    }
}

// ---------------------------------------------------------------------------
// Fly swarms and braziers.

int32_t MissileTable::find_nearest_fly_swarm(int32_t chimp) const {
    // Distance is the larger of the two axis distances; on a tie the lower slot wins, and 0 means
    // none. A swarm in another region counts only if the person's player can get there. In a
    // networked game a person with a building ignores swarms more than 30 tiles from it.
    const Chimp* c = chimp_at(chimp);
    if (c == nullptr || !tile_ok(c->tile)) return 0;
    const WorldMap& map = g_world_map;
    const int32_t region = map.region_id[c->tile];
    const Structure* home = g_net_session.networked != 0 ? g_structure_table.used(c->building) : nullptr;
    int32_t best = 0, best_d = 10000;
    for (int32_t s = 1; s < high_water && s < MISSILE_SLOTS; ++s) {
        const Missile& m = slots[s];
        // Swarms with a frame number above 1000 are already dispersing and are no longer a goal.
        if (m.state != MISSILE_LIVE || m.kind != MISSILE_KIND_FLY_SWARM || m.anim_frame_no > 1000) continue;
        if (!tile_ok(m.tile_index)) continue;
        const int32_t r = map.region_id[m.tile_index];
        if (r != region && g_tile_searcher.regions_connected(c->player, region, r, 0) == 0) continue;
        if (home != nullptr && std::max(std::abs(m.tile_x - home->tile_x), std::abs(m.tile_y - home->tile_y)) > 30)
            continue;
        const int32_t d = std::max(std::abs(m.tile_x - c->tile_x), std::abs(m.tile_y - c->tile_y));
        if (d < best_d) {
            best_d = d;
            best = s;
        }
    }
    return best;
}

void MissileTable::disperse_fly_swarms_near(int32_t chimp) {
    const Chimp* c = chimp_at(chimp);
    if (c == nullptr) return;
    // Sends every live swarm up to 6 tiles away into its closing frames; the handler releases it
    // when they have played.
    for (int32_t s = 1; s < high_water && s < MISSILE_SLOTS; ++s) {
        Missile& m = slots[s];
        if (m.state != MISSILE_LIVE || m.kind != MISSILE_KIND_FLY_SWARM || m.anim_frame_no > 1000) continue;
        if (std::max(std::abs(m.tile_x - c->tile_x), std::abs(m.tile_y - c->tile_y)) <= 6) m.anim_frame_no = 1016;
    }
}

int32_t MissileTable::kind14_missile_near(int32_t tile_x, int32_t tile_y, int32_t z) const {
    // The first brazier within 2 tiles and less than 45 apart in height settles it, so one on the
    // ground does not serve a post high above.
    for (int32_t s = 1; s < high_water && s < MISSILE_SLOTS; ++s) {
        const Missile& m = slots[s];
        if (m.state != MISSILE_LIVE || m.kind != MISSILE_KIND_BRAZIER) continue;
        if (std::max(std::abs(m.tile_x - tile_x), std::abs(m.tile_y - tile_y)) <= 2 && std::abs(m.pos[2] - z) < 45)
            return 1;
    }
    return 0;
}

void MissileTable::drift_fly_swarm(int32_t slot) {
    Missile& m = slots[slot];
    // For a swarm, speed counts calls and pitch counts the steps left in the present direction. It
    // moves one fine unit on every 31st call, so crossing a tile takes 8 x 31 = 248 calls. When
    // pitch runs out, a new direction and up to 63 steps are drawn from one random value.
    ++m.speed;
    if (m.speed > 30) {
        // Unlink before the position changes: move_missile below links the swarm to the tile it
        // has reached.
        unlink_missile(slot);
        --m.pitch;
        if (m.pitch <= 0) {
            RandomTable& random = g_random_table;
            m.pitch = static_cast<int16_t>((random.value_a / 256) & 63);
            m.angle = static_cast<int16_t>((random.value_a / 16) & 7);
            random.next_random_a();
        }
        m.speed = 0;
        static constexpr int8_t DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        static constexpr int8_t DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        const int32_t d = m.angle & 7;
        m.pos[0] = s16(m.pos[0] + DX[d]);
        m.pos[1] = s16(m.pos[1] + DY[d]);
        move_missile(slot);
        subtile_screen_offset(slot);
    }
    m.pos[2] = s16(ground_height(m.tile_index) + 20);
}

void MissileTable::drift_steam(int32_t slot) {
    Missile& m = slots[slot];
    // Steam rises by 1 on odd frames. Angle and speed hold its sideways drift as periods whose
    // sign is the direction: an angle of -3 moves it one unit toward lower x on frames 3, 9 and
    // 15. Since even frames return here, an even period never matches.
    if ((m.anim_frame_no & 1) == 0) return;
    unlink_missile(slot);
    m.pos[2] = s16(m.pos[2] + 1);
    if (m.angle != 0 && m.anim_frame_no % m.angle == 0) m.pos[0] = s16(m.pos[0] + (m.angle < 0 ? -1 : 1));
    if (m.speed != 0 && m.anim_frame_no % m.speed == 0) m.pos[1] = s16(m.pos[1] + (m.speed < 0 ? -1 : 1));
    move_missile(slot);
    subtile_screen_offset(slot);
}

// ---------------------------------------------------------------------------
// The handlers.

namespace {

// The lodged countdown: 1 on the tick it ran out (the missile fades).
void lodged_countdown(Missile& m) {
    // 0 means "not lodged". A value of 1 fades on the next run of the handler, 250 after 250 runs.
    if (m.lodged == 0) return;
    --m.lodged;
    if (m.lodged == 0) m.state = MISSILE_FADING;
}

// A flying kind whose start equals its target ends at once.
bool ends_without_direction(Missile& m, int16_t state) {
    if (m.direction != DIRECTION16_NONE) return false;
    // Replaces DIRECTION16_NONE, so the state is forced once and a later state is not overwritten
    // on the following ticks.
    m.direction = 60;
    m.state = state;
    return true;
}

}  // namespace

void MissileTable::run_kind_handler(int32_t slot) {
    // Picks the slot's frame, shadow and fade for this tick and ends its life when its sequence or
    // time is over. It resets the animation counter but does not advance it. Many fields change
    // meaning with the kind, so check the kind's own case before using one.
    Missile* mp = at(slot);
    if (mp == nullptr) return;
    Missile& m = *mp;
    RandomTable& random = g_random_table;
    switch (m.kind) {
        case MISSILE_KIND_ARROW:
        case MISSILE_KIND_BOLT:
        case MISSILE_KIND_BALLISTA_BOLT: {
            // The ballista bolt's frames are turned by half a circle: heading 3 uses the picture
            // of heading 11. Each pitch row holds 16 headings, so an arrow with row 2 and heading
            // 3 shows 1 + 32 + 3 = 36.
            const int32_t heading = m.kind == MISSILE_KIND_BALLISTA_BOLT ? (m.heading + 8) % 16 : m.heading;
            m.frame = m.base_frame + 16 * m.pitch_row + heading;
            if (m.lifetime != 0 && m.lodged != 0) {
                // A burning arrow fades on the tick it stops.
                m.lodged = 0;
                m.state = MISSILE_FADING;
            } else {
                lodged_countdown(m);
            }
            ends_without_direction(m, MISSILE_FADING);
            return;
        }
        case MISSILE_KIND_CATAPULT_STONE:
        case MISSILE_KIND_TREBUCHET_STONE:
            if (m.lodged != 0) {
                m.frame = m.base_frame;
            } else {
                // Eight tumbling pictures in flight; a stone at rest keeps the first.
                if (m.anim_frame_no > 7) m.anim_frame_no = 0;
                m.frame = m.base_frame + m.anim_frame_no;
            }
            lodged_countdown(m);
            ends_without_direction(m, MISSILE_FADING);
            return;
        case MISSILE_KIND_MANGONEL_SHOT:
            m.frame = m.base_frame;
            lodged_countdown(m);
            ends_without_direction(m, MISSILE_FADING);
            return;
        case MISSILE_KIND_TRAIL_PUFF:
            if (m.anim_frame_no < m.frame_count) m.frame = m.base_frame + m.anim_frame_no;
            else m.state = MISSILE_RELEASED;
            if (m.trail == 1) m.fade = 16;
            return;
        case MISSILE_KIND_AFTERIMAGE:
            // With 4 steps the fade goes 0, 8, 16, 24, and the slot is released at 32. The test
            // guards the division.
            if (m.frame_count > 0) m.fade = static_cast<int16_t>(std::min(32, 32 * m.anim_frame_no / m.frame_count));
            if (m.anim_frame_no >= m.frame_count) m.state = MISSILE_RELEASED;
            return;
        case MISSILE_KIND_BOILING_OIL: {
            const int32_t steps = m.steps_flown;
            // Frame 8 up to step 13, then one frame further every two steps from 9 to 15, and 16
            // from step 28. One random value in four uses a second series 16 frames higher.
            int32_t f = steps <= 13 ? 8 : steps >= 28 ? 16 : 9 + (steps - 14) / 2;
            if ((m.random & 3) == 0) f += 16;
            m.frame = f;
            if (m.lodged != 0) {
                m.state = MISSILE_RELEASED;
                const int32_t t = tile_at(m.tile_x, m.tile_y);
                // The oil's fire starts at strength 5, 8 above the ground of the tile where it
                // came down.
                start_oil_fire(m.owner, m.pos[0], m.pos[1], ground_height(t) + 8, 5);
                play_effect_at(m.tile_x, m.tile_y, SFX_IGNITE_OIL);
            }
            ends_without_direction(m, MISSILE_RELEASED);
            return;
        }
        case MISSILE_KIND_FIRE: {
            const int32_t strength = m.fire_strength;
            m.fade = static_cast<int16_t>(strength == 5   ? 8
                                          : strength == 4 ? 9
                                          : strength == 3 ? 12
                                          : strength == 2 ? 14
                                                          : 16);
            m.sprite_set = 118;
            // A negative phase is a delay: at -3 the fire shows frame 1 at fade 32 for three runs
            // before it kindles. Persons on the tile are burnt meanwhile, as that step stands
            // outside this branch.
            if (m.fire_phase < 0) {
                m.fade = 32;
                ++m.fire_phase;
                m.frame = 1;
            } else {
                const bool set_118 = (m.random & 0x80) != 0;
                if (strength >= 3 && !set_118) m.sprite_set = 144;
                const int32_t e = table_entry(fire_table(m.fire_phase, strength, set_118), m.anim_frame_no);
                if (e > 0) {
                    m.frame = e;
                } else {
                    m.anim_frame_no = 0;
                    if (m.fire_phase == 0) {
                        m.fire_phase = 1;
                    } else if (m.fire_phase == 1) {
                        // lodged counts burn rounds in twos. Away from buildings the fifth round
                        // brings it to 10, past 8, and the fire begins to die.
                        m.lodged = static_cast<int16_t>(m.lodged + 2);
                        if (m.lodged > 8) m.fire_phase = 2;
                        const int32_t b = tile_ok(m.tile_index) ? g_world_map.building_id[m.tile_index] : 0;
                        // On a building with a fire weight the building decides instead: while its
                        // burn counter runs, the fire starts another round at strength 3 or more
                        // with the count reset; otherwise it dies after this round.
                        if (b != 0 && g_structure_table.structure_fire_weight(b) != 0) {
                            const Structure* s = g_structure_table.used(b);
                            if (s != nullptr && s->burn_counter != 0) {
                                m.fire_strength = static_cast<int16_t>(std::max<int32_t>(3, m.fire_strength));
                                m.fire_phase = 1;
                                m.lodged = 0;
                            } else {
                                m.fire_phase = 2;
                            }
                        }
                    } else {
                        m.state = MISSILE_RELEASED;
                    }
                }
                // Spread while kindling, one direction per tick.
                if (m.fire_phase == 0 && m.anim_frame_no == 1 && m.fire_strength > 1 && m.spread_step < 4) {
                    static constexpr int8_t SDX[4] = {-8, 8, 0, 0};
                    static constexpr int8_t SDY[4] = {0, 0, 8, -8};
                    static constexpr int8_t TDX[4] = {-1, 1, 0, 0};
                    static constexpr int8_t TDY[4] = {0, 0, 1, -1};
                    const int32_t k = m.spread_step;
                    const int32_t n = step_tiles(m.tile_index, TDX[k], TDY[k]);
                    if (n > 0 && std::abs(ground_height(m.tile_index) - tile_top_height(g_world_map, n)) < 25)
                        start_fire_near(m.owner, m.pos[0] + SDX[k], m.pos[1] + SDY[k], m.pos[2], m.fire_strength - 1);
                    ++m.spread_step;
                }
            }
            // Runs in every phase, so a fire burns the persons on its tile on each call until it
            // is released.
            if (tile_ok(m.tile_index) && (g_world_map.tile_flags[m.tile_index] & MASK_NO_FIRE_SPREAD) == 0)
                apply_fire_to_tile_persons(m.tile_index);
            return;
        }
        case MISSILE_KIND_FLAG_1:
        case MISSILE_KIND_FLAG_2:
        case MISSILE_KIND_FLAG_3:
        case MISSILE_KIND_FLAG_4: {
            const Vegetation& v = g_vegetation;
            // lifetime keeps the wind level that will come next, fire_phase the one now playing.
            // The new level is taken up when the sequence ends, so a flag does not jump in
            // mid-wave. The rows behind the wind front change first.
            if ((m.tile_y & 31) >= v.wind_front) m.lifetime = static_cast<int16_t>(v.wind_level);
            const int32_t e = table_entry(flag_table(m.fire_phase), m.anim_frame_no);
            if (e > 0) {
                // The entries count from 1: entry 9 of the flag with base 33 is frame 41.
                m.frame = m.base_frame + e - 1;
            } else {
                m.anim_frame_no = 0;
                m.fire_phase = std::clamp<int16_t>(m.lifetime, 0, 2);
                m.frame = m.base_frame + table_entry(flag_table(m.fire_phase), 0) - 1;
            }
            return;
        }
        case MISSILE_KIND_BRAZIER: m.frame = m.base_frame + (m.anim_frame_no & 7); return;
        case MISSILE_KIND_HEADS_ON_STAKES:
            m.frame = m.random + 1;
            // Every 300 to 799 runs a crow rises from 50 above the stakes toward a point up to 50
            // tiles away on each axis. A single random value gives both the next wait and the
            // target.
            if (--m.lifetime <= 0) {
                const int32_t v = random.value_a;
                m.lifetime = static_cast<int16_t>(v % 500 + 300);
                random.next_random_a();
                spawn_missile(0, m.owner, 0, m.pos[0], m.pos[1], m.pos[2] + 50, (m.tile_x + v % 100 - 50) * 8,
                              (m.tile_y + (v / 256) % 100 - 50) * 8, 250, MISSILE_KIND_CROW, 0);
            }
            return;
        case MISSILE_KIND_STEAM: {
            const int32_t c = m.anim_frame_no;
            // For steam, target_chimp selects the variant: 2 lasts 200 frames, the others 400. The
            // short one runs base + 15 down to base + 13 in its first 12 frames, with its own
            // fade, then climbs from base + 11 to base + 15, which it reaches at frame 50.
            if (m.target_chimp == 2) {
                m.fade = static_cast<int16_t>(7 * c / 200 + 24);
                if (c >= 200) m.state = MISSILE_RELEASED;
                if (c < 12) {
                    m.frame = m.base_frame - c / 4 + 15;
                    m.fade = static_cast<int16_t>(31 - c / 4);
                } else {
                    m.frame = m.base_frame + 11 + std::min(16 * c / 200, 4);
                }
            } else {
                m.fade = static_cast<int16_t>(15 * c / 400 + 16);
                if (c >= 400) m.state = MISSILE_RELEASED;
                if (c < 8) m.frame = m.base_frame - c + 7;
                else m.frame = m.base_frame + 15 * c / 400;
            }
            return;
        }
        case MISSILE_KIND_FLY_SWARM: {
            m.fade = -1;
            ++m.lifetime;
            int32_t c = m.anim_frame_no;
            // Frames 0 to 7 bring the swarm in, 8 to 15 loop, 1016 to 1023 disperse it. After 800
            // runs it disperses by itself. Other code ends a swarm by setting the counter to 1016.
            if (c < 8) {
                m.frame = m.base_frame - c + 15;
            } else if (c <= 1015) {
                if (c >= 16) m.anim_frame_no = 8, c = 8;
                // The random number shifts the loop so that swarms do not move in step; the second
                // remainder keeps the result in 0 to 7 for a negative number too.
                m.frame = m.base_frame + ((m.random + c - 8) % 8 + 8) % 8;
                if (m.lifetime >= 800) m.anim_frame_no = 1016;
            } else if (c <= 1023) {
                m.frame = m.base_frame + c - 1008;
                m.fade = static_cast<int16_t>(-1 - std::min((c - 1016) * 4, 31));
            } else {
                m.state = MISSILE_RELEASED;
            }
            m.shadow_frame = m.frame + 16;
            return;
        }
        case MISSILE_KIND_FLUNG_COW:
            if (m.lodged != 0) {
                // The frames of a cow on the ground are counted from 100 to keep them apart from
                // the flight frames 0 to 11. 100 to 119 show five pictures for four counts each,
                // and then repeat.
                if (m.anim_frame_no < 100 || m.anim_frame_no > 119) m.anim_frame_no = 100;
                m.frame = m.base_frame + 12 + (m.anim_frame_no - 100) / 4;
                m.shadow_frame = 0;
                lodged_countdown(m);
            } else {
                if (m.anim_frame_no > 11) m.anim_frame_no = 0;
                m.frame = m.base_frame + m.anim_frame_no;
                m.shadow_frame = m.base_frame + m.anim_frame_no + 17;
            }
            ends_without_direction(m, MISSILE_FADING);
            return;
        case MISSILE_KIND_SMOKE: {
            const int32_t c = m.anim_frame_no;
            if (c < 71) {
                m.frame = c + 1;
            } else {
                m.state = MISSILE_RELEASED;
            }
            m.shadow_frame = m.frame + 80;
            // The level falls from 20 to 1 over frames 0 to 19, stays 0 up to 39, then climbs to
            // 31 at frame 71, when the smoke is released. Fade is stored as -1 - level, so it runs
            // from -21 to -1 and on to -32.
            int32_t level = c <= 19 ? 20 - c : c <= 39 ? 0 : c <= 71 ? c - 40 : 31;
            level = std::clamp(level, 0, 31);
            m.fade = static_cast<int16_t>(-1 - level);
            return;
        }
        case MISSILE_KIND_STONE_CHIPS:
            // Three series of eight pictures, chosen by the remainder of shooter: a remainder of 2
            // gives frames 17 to 24.
            m.frame = 1 + 8 * (((m.shooter % 3) + 3) % 3) + (m.random & 7);
            ++m.lifetime;
            if (m.lifetime > 10 && m.state != MISSILE_RELEASED) m.state = MISSILE_FADING_ANIMATED;
            // Tested after the fading, so a chip that has come down goes at once.
            if (m.lodged != 0) m.state = MISSILE_RELEASED;
            return;
        case MISSILE_KIND_CROW:
            if (m.anim_frame_no > 11) m.anim_frame_no = 0;
            // Twelve wing frames for each heading: heading 2 starts at frame 25.
            m.frame = m.anim_frame_no + 12 * m.heading + 1;
            m.shadow_frame = m.frame;
            return;
        case MISSILE_KIND_GULL:
            // The sign of lifetime says what a flying gull does: positive flaps for 170 to 369
            // runs, negative glides on frame 3 for 10 to 59. When either count reaches 0 the other
            // is drawn. With a target height of 0 it shows one still picture for its heading.
            if (m.target[2] != 0) {
                if (m.lifetime > 0) {
                    if (--m.lifetime == 0) m.lifetime = static_cast<int16_t>(-(random.value_a % 50) - 10);
                } else if (m.lifetime < 0) {
                    if (++m.lifetime == 0) m.lifetime = static_cast<int16_t>(random.value_a % 200 + 170);
                }
                if (m.anim_frame_no > 7) m.anim_frame_no = 0;
                if (m.lifetime < 0) m.anim_frame_no = 3;
                m.frame = m.anim_frame_no + 8 * m.heading + 1;
                m.shadow_frame = m.heading + 129;
            } else {
                m.frame = m.heading + 145;
                m.shadow_frame = m.heading + 161;
            }
            return;
        case MISSILE_KIND_DUST_CLOUD:
            // A negative target_chimp is a delay during which the cloud is held at frame 0 and
            // marked as lodged. Then its eight frames play and it is released.
            if (m.target_chimp < 0) {
                m.frame = 0;
                ++m.target_chimp;
                m.anim_frame_no = 0;
                m.lodged = 1;
            } else {
                m.lodged = 0;
                m.frame = m.anim_frame_no + 1;
                m.shadow_frame = m.frame + 8;
                m.fade = -1;
                if (m.anim_frame_no > 7) m.state = MISSILE_RELEASED;
            }
            return;
        case MISSILE_KIND_SPLASH: {
            const int32_t c = m.anim_frame_no;
            // Shooter 0 gives the large splash of 16 frames, any other value the small one, frames
            // 17 to 24.
            if (m.shooter == 0) {
                m.frame = std::min(c + 1, 16);
                m.fade = static_cast<int16_t>(2 * c);
                if (c > 15) m.state = MISSILE_RELEASED;
            } else {
                m.frame = std::min(c + 17, 24);
                m.fade = static_cast<int16_t>(3 * c);
                if (c > 7) m.state = MISSILE_RELEASED;
            }
            return;
        }
        case MISSILE_KIND_BURNING_DEBRIS:
            m.frame = m.base_frame + (m.random & 7);
            m.fade = 0;
            // move_missile has already started the fire where the debris came down, so it can go
            // at once.
            if (m.lodged != 0) m.state = MISSILE_RELEASED;
            return;
        default: return;  // kinds 0 and 16-19 do nothing
    }
}

}  // namespace vk
