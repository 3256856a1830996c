#include "people/troops/foot_troops.h"

#include "buildings/entrances.h"
#include "buildings/game_tick.h"
#include "buildings/lord_stats.h"
#include "buildings/lords.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "military/siege_ai.h"
#include "military/siege_targets.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/combat.h"
#include "people/ranged_targeting.h"
#include "people/troops/troop_frames.h"
#include "platform/core/math_scratch.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "world/moat_tiles.h"
#include "world/terrain_damage.h"
#include "world/tile_flags.h"
#include "world/tile_positions.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

// --- Frame tables ----------------------------------------------------------

// The shared deaths: 1-24 then 24 held (83 and 27 entries), and 1-24 twice
// each then 24 held (76).
constexpr auto D83 = troop_frames<83>([](auto& r) { r.run(1, 24).held(24, 59); });
constexpr auto D76 = troop_frames<76>([](auto& r) { r.run(1, 24, 2).held(24, 28); });
constexpr auto D27 = troop_frames<27>([](auto& r) { r.run(1, 24).held(24, 3); });
// A fall from a ladder: 1-8, then 8 held (the spearman, maceman and archer).
constexpr auto FALL = troop_frames<128>([](auto& r) { r.run(1, 8).held(8, 120); });
constexpr auto UP_16 = troop_frames<16>([](auto& r) { r.run(1, 16); });
constexpr auto DOWN_16 = troop_frames<16>([](auto& r) { r.run(16, 1); });
constexpr auto UP_16_TWICE = troop_frames<32>([](auto& r) { r.run(1, 16, 2); });
constexpr auto UP_12 = troop_frames<12>([](auto& r) { r.run(1, 12); });

// Spearman.
constexpr auto SPEAR_IDLE_0 = troop_frames<44>([](auto& r) { r.run(1, 5, 2).held(6, 14).run(7, 16, 2); });
constexpr auto SPEAR_IDLE_1 = troop_frames<42>([](auto& r) { r.run(1, 13, 2).held(14, 12).run(15, 16, 2); });
constexpr auto SPEAR_IDLE_2 = troop_frames<43>([](auto& r) { r.held(1, 13).run(2, 16, 2); });
constexpr auto SPEAR_IDLE_3 = troop_frames<46>([](auto& r) { r.run(1, 9, 2).held(10, 16).run(11, 16, 2); });
constexpr auto SPEAR_ALERT_EVEN = troop_frames<62>([](auto& r) { r.run(1, 16, 2).run(15, 1, 2); });
constexpr auto SPEAR_ALERT_ODD = troop_frames<31>([](auto& r) { r.run(1, 16).run(15, 1); });
constexpr auto SPEAR_CHEER_EVEN =
    troop_frames<28>([](auto& r) { r.run(1, 8).run(7, 5).run(6, 8).run(7, 5).run(6, 7).run(8, 16); });
constexpr auto SPEAR_PUSH = troop_frames<22>([](auto& r) { r.run(1, 6, 2).run(5, 1, 2); });

// Pikeman: the seated cycle of his idle, his alert stand, his cheer and his
// thrusts.
constexpr auto PIKE_SIT_DOWN = troop_frames<18>([](auto& r) { r.run(1, 6).run(7, 12, 2); });
constexpr auto PIKE_SIT_A =
    troop_frames<60>([](auto& r) { r.held(13, 3).held(14, 3).held(13, 3).held(14, 3).held(15, 48); });
constexpr auto PIKE_SIT_B =
    troop_frames<78>([](auto& r) { r.run(15, 17, 2).held(18, 50).held(17, 18).run(16, 15, 2); });
constexpr auto PIKE_STAND_UP = troop_frames<12>([](auto& r) { r.run(12, 1); });
constexpr auto PIKE_ALERT_EVEN = troop_frames<30>([](auto& r) { r.run(1, 8, 2).run(7, 1, 2); });
constexpr auto PIKE_ALERT_ODD = troop_frames<24>([](auto& r) { r.run(1, 8).run(7, 1).held(1, 9); });
constexpr auto PIKE_CHEER_EVEN = troop_frames<16>([](auto& r) { r.run(5, 8, 2).run(5, 8, 2); });
constexpr auto PIKE_CHEER_ODD = troop_frames<12>([](auto& r) { r.run(1, 4).run(3, 2).run(1, 4).run(3, 2); });
constexpr auto PIKE_THRUST = troop_frames<7>([](auto& r) { r.run(2, 4).run(4, 1); });
constexpr auto PIKE_THRUST_LONG = troop_frames<15>([](auto& r) { r.run(1, 4).held(4, 3).run(3, 1, 2).held(1, 2); });
constexpr auto PIKE_THRUST_HIGH = troop_frames<15>([](auto& r) { r.one(5).run(6, 7, 2).held(8, 6).run(3, 1).one(1); });
constexpr auto UP_15 = troop_frames<15>([](auto& r) { r.run(1, 15); });
constexpr auto DOWN_15 = troop_frames<15>([](auto& r) { r.run(15, 1); });

// Maceman.
constexpr auto MACE_ALERT_EVEN = troop_frames<19>([](auto& r) { r.run(7, 16).run(15, 7); });
constexpr auto MACE_ALERT_ODD = troop_frames<13>([](auto& r) { r.run(1, 7).run(6, 1); });
constexpr auto MACE_CHEER = troop_frames<31>([](auto& r) { r.run(1, 16).run(15, 1); });
constexpr auto MACE_SWING = troop_frames<8>([](auto& r) { r.held(1, 3).run(2, 6); });

// Monk: three blows, A, B and C.
constexpr auto MONK_A = troop_frames<6>([](auto& r) { r.run(1, 4).run(3, 2); });
constexpr auto MONK_B = troop_frames<8>([](auto& r) { r.run(5, 9).run(8, 6); });
constexpr auto MONK_C = troop_frames<7>([](auto& r) { r.run(10, 16); });

// Archer and crossbowman outside their shooting.
constexpr auto ARCHER_HACK = troop_frames<12>([](auto& r) { r.run(1, 6).held(6, 2).run(5, 2); });
constexpr auto ARCHER_JAB = troop_frames<6>([](auto& r) { r.one(1).run(10, 12).run(11, 10); });
constexpr auto BOLT_SWING_A = troop_frames<8>([](auto& r) { r.run(1, 8); });
constexpr auto BOLT_SWING_B = troop_frames<8>([](auto& r) { r.run(9, 16); });

// Engineer: his first death.
constexpr auto ENGINEER_D27 = troop_frames<27>([](auto& r) { r.run(1, 23).held(24, 4); });

constexpr TroopAnim plain(const FrameTable& t, int32_t first) { return {t, static_cast<int16_t>(first), VIEWS_PLAIN}; }
constexpr TroopAnim four_way(const FrameTable& t, int32_t first) {
    return {t, static_cast<int16_t>(first), VIEWS_FOUR};
}
constexpr TroopAnim eight_way(const FrameTable& t, int32_t first) {
    return {t, static_cast<int16_t>(first), VIEWS_EIGHT};
}
constexpr TroopAnim NO_ANIM = {{nullptr, 0}, 0, VIEWS_PLAIN};

// --- Profiles ----------------------------------------------------------------

enum ColourMode : int8_t { COLOUR_KEPT, COLOUR_LORD, COLOUR_LORD_BUT_8 };

// What picks a type's variant of an idle, alert or cheering table.
enum VariantBy : int8_t { BY_SLOT, BY_RANDOM };

// Up to four variants of one animation and its frame delay.
struct AnimSet {
    TroopAnim v[4];
    int8_t count;
    int8_t delay;
};
constexpr AnimSet one_anim(const TroopAnim& a, int32_t delay) {
    return {{a, NO_ANIM, NO_ANIM, NO_ANIM}, 1, static_cast<int8_t>(delay)};
}
constexpr AnimSet two_anims(const TroopAnim& even, const TroopAnim& odd, int32_t delay) {
    return {{even, odd, NO_ANIM, NO_ANIM}, 2, static_cast<int8_t>(delay)};
}
constexpr AnimSet NO_ANIMS = {{NO_ANIM, NO_ANIM, NO_ANIM, NO_ANIM}, 0, 0};

struct DeathAnim {
    TroopAnim anim;
    int8_t delay;
    bool falls;  // the fall from a ladder: view facing reversed, down to the ground
};

// The melee animations of the types.
enum MeleeStyle : int8_t {
    MELEE_SPEARMAN,
    MELEE_PIKEMAN,
    MELEE_MACEMAN,
    MELEE_MONK,
    MELEE_ARCHER,
    MELEE_CROSSBOWMAN,
    MELEE_NONE,
};

struct TroopProfile {
    int16_t type;
    int8_t kind;  // index of the lord's per-kind count, -1 none
    ColourMode colour;
    int8_t parade_class;
    bool moat_work;
    bool alert_by_distance_only;  // the spearman: no look at the enemy troop count
    bool contact_every_tick;
    bool far_wall_link_only;  // a wall struck too far out: only its region link is tried
    StrikeDamage damage;
    int8_t strike_sound_entry;  // 0: at the end of the table, -1: none
    int16_t climb_frame;        // 0: nothing in the climb
    int16_t celebrate_state;    // 0: none
    VariantBy variants;
    AnimSet idle, alert, celebrate;
    MeleeStyle melee;
    TroopAnim strike;
    TroopAnim dig, fill;
    int8_t dig_delay, fill_delay;
    DeathAnim death_111, death_112, death_113, death_other;
};

constexpr TroopProfile SPEARMAN = {
    .type = PERSON_SPEARMAN,
    .kind = 2,
    .colour = COLOUR_KEPT,
    .parade_class = 2,
    .moat_work = true,
    .alert_by_distance_only = true,
    .contact_every_tick = false,
    .far_wall_link_only = false,
    .damage = {4, 3, 8},
    .strike_sound_entry = 6,
    .climb_frame = 385,
    .celebrate_state = SPEARMAN_CELEBRATE,
    .variants = BY_SLOT,
    .idle = {{plain(SPEAR_IDLE_0.table(), 561), plain(SPEAR_IDLE_1.table(), 561), plain(SPEAR_IDLE_2.table(), 561),
              plain(SPEAR_IDLE_3.table(), 561)},
             4,
             5},
    .alert = two_anims(plain(SPEAR_ALERT_EVEN.table(), 545), plain(SPEAR_ALERT_ODD.table(), 545), 3),
    .celebrate = two_anims(four_way(SPEAR_CHEER_EVEN.table(), 481), four_way(UP_16.table(), 481), 4),
    .melee = MELEE_SPEARMAN,
    .strike = eight_way(UP_12.table(), 649),
    .dig = eight_way(UP_16.table(), 257),
    .fill = eight_way(DOWN_16.table(), 257),
    .dig_delay = 3,
    .fill_delay = 2,
    .death_111 = {plain(D83.table(), 625), 2, false},
    .death_112 = {eight_way(FALL.table(), 985), 1, true},
    .death_113 = {plain(D76.table(), 577), 1, false},
    .death_other = {plain(D76.table(), 601), 1, false},
};

constexpr TroopProfile PIKEMAN = {
    .type = PERSON_PIKEMAN,
    .kind = 3,
    .colour = COLOUR_LORD,
    .parade_class = 4,
    .moat_work = true,
    .alert_by_distance_only = false,
    .contact_every_tick = true,
    .far_wall_link_only = false,
    .damage = {6, 4, 20},
    .strike_sound_entry = 0,
    .climb_frame = 0,
    .celebrate_state = TROOP_CELEBRATE,
    .variants = BY_RANDOM,
    .idle = NO_ANIMS,  // the seated cycle
    .alert = two_anims(plain(PIKE_ALERT_EVEN.table(), 193), plain(PIKE_ALERT_ODD.table(), 193), 3),
    .celebrate = two_anims(eight_way(PIKE_CHEER_EVEN.table(), 129), eight_way(PIKE_CHEER_ODD.table(), 129), 4),
    .melee = MELEE_PIKEMAN,
    .strike = eight_way(PIKE_THRUST.table(), 355),
    .dig = eight_way(UP_15.table(), 483),
    .fill = eight_way(DOWN_15.table(), 483),
    .dig_delay = 3,
    .fill_delay = 3,
    .death_111 = {plain(D83.table(), 243), 2, false},
    .death_112 = {plain(D83.table(), 219), 2, false},
    .death_113 = {plain(D83.table(), 267), 2, false},
    .death_other = {plain(D83.table(), 219), 2, false},
};

constexpr TroopProfile MACEMAN = {
    .type = PERSON_MACEMAN,
    .kind = 4,
    .colour = COLOUR_LORD_BUT_8,
    .parade_class = 3,
    .moat_work = true,
    .alert_by_distance_only = false,
    .contact_every_tick = true,
    .far_wall_link_only = false,
    .damage = {6, 4, 35},
    .strike_sound_entry = 7,
    .climb_frame = 257,
    .celebrate_state = TROOP_CELEBRATE,
    .variants = BY_RANDOM,
    .idle = one_anim(plain(UP_16.table(), 433), 2),
    .alert = two_anims(plain(MACE_ALERT_EVEN.table(), 417), plain(MACE_ALERT_ODD.table(), 417), 3),
    .celebrate = one_anim(four_way(MACE_CHEER.table(), 353), 4),
    .melee = MELEE_MACEMAN,
    .strike = eight_way(UP_12.table(), 521),
    .dig = eight_way(UP_16.table(), 825),
    .fill = eight_way(DOWN_16.table(), 825),
    .dig_delay = 3,
    .fill_delay = 3,
    .death_111 = {plain(D83.table(), 449), 2, false},
    .death_112 = {eight_way(FALL.table(), 760), 1, true},
    .death_113 = {plain(D83.table(), 473), 2, false},
    .death_other = {plain(D83.table(), 497), 2, false},
};

// The swordsman and the knight are recruited like the others but have no
// animations of their own in the type's data: they use the maceman's frames
// and strike as hard as he does, which keeps them visible, fighting and
// ending like every other troop. They do not cheer.
constexpr TroopProfile on_macemans_frames(int16_t type, int8_t kind) {
    TroopProfile p = MACEMAN;
    p.type = type;
    p.kind = kind;
    p.colour = COLOUR_KEPT;
    p.parade_class = 5;
    p.moat_work = false;
    p.celebrate_state = 0;
    return p;
}
constexpr TroopProfile SWORDSMAN = on_macemans_frames(PERSON_SWORDSMAN, 5);
constexpr TroopProfile KNIGHT = on_macemans_frames(PERSON_KNIGHT, 6);

constexpr TroopProfile MONK = {
    .type = PERSON_MONK,
    .kind = -1,
    .colour = COLOUR_KEPT,
    .parade_class = 3,
    .moat_work = false,
    .alert_by_distance_only = false,
    .contact_every_tick = true,
    .far_wall_link_only = true,
    .damage = {4, 3, 20},
    .strike_sound_entry = 0,
    .climb_frame = 257,
    .celebrate_state = 0,
    .variants = BY_RANDOM,
    .idle = two_anims(plain(UP_16.table(), 401), plain(UP_16_TWICE.table(), 401), 2),
    .alert = two_anims(plain(UP_16.table(), 385), plain(UP_16_TWICE.table(), 385), 3),
    .celebrate = NO_ANIMS,
    .melee = MELEE_MONK,
    .strike = eight_way(MONK_A.table(), 257),
    .dig = NO_ANIM,
    .fill = NO_ANIM,
    .dig_delay = 3,
    .fill_delay = 3,
    .death_111 = {plain(D83.table(), 417), 2, false},
    .death_112 = {plain(D83.table(), 465), 2, false},
    .death_113 = {plain(D83.table(), 441), 2, false},
    .death_other = {plain(D83.table(), 465), 2, false},
};

// The shooters, the ladderman and the engineer outside their own work
// (their idle, alert and cheering states are their own).
constexpr TroopProfile ARCHER = {
    .type = PERSON_ARCHER,
    .kind = 0,
    .colour = COLOUR_KEPT,
    .parade_class = 0,
    .moat_work = true,
    .alert_by_distance_only = false,
    .contact_every_tick = true,
    .far_wall_link_only = true,
    .damage = {2, 1, 4},
    .strike_sound_entry = -1,
    .climb_frame = 889,
    .celebrate_state = 0,
    .variants = BY_SLOT,
    .idle = NO_ANIMS,
    .alert = NO_ANIMS,
    .celebrate = NO_ANIMS,
    .melee = MELEE_ARCHER,
    .strike = eight_way(ARCHER_HACK.table(), 793),
    .dig = eight_way(UP_16.table(), 1049),
    .fill = eight_way(DOWN_16.table(), 1049),
    .dig_delay = 3,
    .fill_delay = 3,
    .death_111 = {plain(D27.table(), 721), 2, false},
    .death_112 = {eight_way(FALL.table(), 984), 1, true},
    .death_113 = {plain(D27.table(), 745), 2, false},
    .death_other = {plain(D27.table(), 769), 2, false},
};

constexpr TroopProfile CROSSBOWMAN = {
    .type = PERSON_CROSSBOWMAN,
    .kind = 1,
    .colour = COLOUR_LORD,
    .parade_class = 1,
    .moat_work = false,
    .alert_by_distance_only = false,
    .contact_every_tick = true,
    .far_wall_link_only = true,
    .damage = {2, 2, 4},
    .strike_sound_entry = -1,
    .climb_frame = 385,
    .celebrate_state = 0,
    .variants = BY_RANDOM,
    .idle = NO_ANIMS,
    .alert = NO_ANIMS,
    .celebrate = NO_ANIMS,
    .melee = MELEE_CROSSBOWMAN,
    .strike = eight_way(BOLT_SWING_B.table(), 553),
    .dig = NO_ANIM,
    .fill = NO_ANIM,
    .dig_delay = 3,
    .fill_delay = 3,
    .death_111 = {plain(D27.table(), 161), 2, false},
    .death_112 = {plain(D27.table(), 185), 2, false},
    .death_113 = {plain(D27.table(), 209), 2, false},
    .death_other = {plain(D27.table(), 185), 2, false},
};

constexpr TroopProfile LADDERMAN = {
    .type = PERSON_LADDERMAN,
    .kind = 7,
    .colour = COLOUR_KEPT,
    .parade_class = -1,
    .moat_work = false,
    .alert_by_distance_only = false,
    .contact_every_tick = true,
    .far_wall_link_only = false,
    .damage = {0, 0, 0},
    .strike_sound_entry = -1,
    .climb_frame = 0,
    .celebrate_state = 0,
    .variants = BY_SLOT,
    .idle = NO_ANIMS,
    .alert = NO_ANIMS,
    .celebrate = NO_ANIMS,
    .melee = MELEE_NONE,
    .strike = NO_ANIM,
    .dig = NO_ANIM,
    .fill = NO_ANIM,
    .dig_delay = 3,
    .fill_delay = 3,
    .death_111 = {plain(D83.table(), 225), 2, false},
    .death_112 = {plain(D83.table(), 225), 2, false},
    .death_113 = {plain(D83.table(), 225), 2, false},
    .death_other = {plain(D83.table(), 225), 2, false},
};

constexpr TroopProfile ENGINEER = {
    .type = PERSON_ENGINEER,
    .kind = 8,
    .colour = COLOUR_LORD,
    .parade_class = -1,
    .moat_work = true,
    .alert_by_distance_only = false,
    .contact_every_tick = true,
    .far_wall_link_only = false,
    .damage = {0, 0, 0},
    .strike_sound_entry = -1,
    .climb_frame = 385,
    .celebrate_state = 0,
    .variants = BY_SLOT,
    .idle = NO_ANIMS,
    .alert = NO_ANIMS,
    .celebrate = NO_ANIMS,
    .melee = MELEE_NONE,
    .strike = NO_ANIM,
    .dig = eight_way(UP_16.table(), 257),
    .fill = eight_way(DOWN_16.table(), 257),
    .dig_delay = 3,
    .fill_delay = 3,
    .death_111 = {plain(ENGINEER_D27.table(), 429), 1, false},
    .death_112 = {plain(D76.table(), 453), 1, false},
    .death_113 = {plain(D76.table(), 477), 1, false},
    .death_other = {plain(D76.table(), 453), 1, false},
};

const TroopProfile* profile_of(int32_t type) {
    switch (type) {
        case PERSON_SPEARMAN: return &SPEARMAN;
        case PERSON_PIKEMAN: return &PIKEMAN;
        case PERSON_MACEMAN: return &MACEMAN;
        case PERSON_SWORDSMAN: return &SWORDSMAN;
        case PERSON_KNIGHT: return &KNIGHT;
        case PERSON_MONK: return &MONK;
        case PERSON_ARCHER: return &ARCHER;
        case PERSON_CROSSBOWMAN: return &CROSSBOWMAN;
        case PERSON_LADDERMAN: return &LADDERMAN;
        case PERSON_ENGINEER: return &ENGINEER;
        default: return nullptr;
    }
}

// The variant of an idle, alert or cheering table: by the slot index or by
// bit 0 of the personal random value (by the slot index mod 4 when the set
// has four).
const TroopAnim& variant(const AnimSet& set, const TroopProfile& p, int32_t slot, const Chimp& c) {
    if (set.count <= 1) return set.v[0];
    const int32_t pick = p.variants == BY_SLOT ? slot : c.random;
    return set.v[pick & (set.count == 4 ? 3 : 1)];
}

LordRecord* lord_of_troop(const Chimp& c) { return g_lords_state.lord(c.player); }

bool networked() { return g_net_session.networked != 0; }

// Selected by the player of a single-player game.
bool selected_here(const Chimp& c) { return c.selected != 0 && !networked(); }

bool on_wall_or_solid(const Chimp& c) {
    return c.tile >= 0 && c.tile < MAP_TILES &&
           (g_world_map.tile_flags[c.tile] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) != 0;
}

// --- State 0 ---------------------------------------------------------------

bool start_moat_order(int32_t slot, Chimp& c, const TroopProfile& p) {
    if (!p.moat_work || (c.target_type != ORDER_DIG_MOAT && c.target_type != ORDER_FILL_MOAT)) return false;
    WorldMap& m = g_world_map;
    const bool dig = c.target_type == ORDER_DIG_MOAT;
    const int32_t entry = choose_moat_tile(m, c.player, slot, dig ? 1 : 2);
    if (entry > 0) {
        bool walking = false;
        if (moat_work_position(m, entry, 1, c.tile_x, c.tile_y) != 0) {
            const int32_t mx = m.moat_tiles.work_x, my = m.moat_tiles.work_y;
            if (dig) {
                // A plain walk to the tile to dig: the walk takes no flag for
                // a moat at its end (the one moat case it treats apart is a
                // walker standing in a dug moat, which it sees for itself).
                // Its last step is then cut, so the digger stops on the tile
                // before the one he digs.
                walking = g_chimp_manager.walk_to_tile(slot, mx, my, ROUTE_NEW_SEARCH) != 0;
                if (walking) g_chimp_manager.advance_path(slot, 1);
            } else if (moat_work_position(m, entry, 2, c.tile_x, c.tile_y) != 0) {
                walking =
                    g_chimp_manager.walk_to_tile(slot, m.moat_tiles.work_x, m.moat_tiles.work_y, ROUTE_NEW_SEARCH) != 0;
            }
            if (walking) {
                c.moat_x() = static_cast<int16_t>(mx);
                c.moat_y = static_cast<int16_t>(my);
                c.moat_entry = entry;
                c.ai_status = dig ? AI_DIG_MOAT : AI_FILL_MOAT;
                return true;
            }
        }
        // The entry cannot be worked from here: its load goes down again.
        if (entry < MOAT_TILE_SLOTS) {
            int8_t& load = m.moat_tiles.entries[entry].load;
            load = static_cast<int8_t>(load - 20);
        }
    }
    c.target_type = ORDER_MOAT_FAILED;
    return false;
}

// The fade-in of a new troop and its walk to a parade spot; true when one
// of them took the tick.
bool fade_in_and_arrival(int32_t slot, Chimp& c, const TroopProfile& p) {
    if (c.change_after_fade != 0) {
        if (p.type != PERSON_SPEARMAN) {
            c.gfx_no = 1;
            c.frame_layout = 16;
        }
        if (c.fade == 0) c.change_after_fade = 0;
        else --c.fade;
        return true;
    }
    if (c.new_job != 0) {
        c.new_job = 0;
        c.ai_status = AI_GO_TO_SPOT;
        LordRecord* l = lord_of_troop(c);
        if (p.parade_class >= 0 && next_free_parade_spot(c.player, p.parade_class, slot) != 0)
            g_chimp_manager.walk_to_tile(slot, g_structure_table.ring_dx, g_structure_table.ring_dy, ROUTE_NEW_SEARCH);
        if (l != nullptr && p.parade_class >= 0) ++l->parade_cursors[p.parade_class];
        return true;
    }
    return false;
}

void decide(int32_t slot, Chimp& c, const TroopProfile& p) {
    if (p.type == PERSON_SPEARMAN) c.anim_sub_state = -1;
    c.speed_bonus = 0;
    if (fade_in_and_arrival(slot, c, p)) return;
    if (start_moat_order(slot, c, p)) return;
    c.anim_frame_no = 0;
    const LordRecord* l = lord_of_troop(c);
    const bool enemies = l != nullptr && l->enemy_troops > 0;
    // The siege is over: the troops cheer while no enemy is near.
    if (p.celebrate_state != 0 && l != nullptr && l->siege_countdown > 0 && c.enemyD > 400) {
        c.ai_status = p.celebrate_state;
        return;
    }
    if (p.type == PERSON_SPEARMAN && c.enemyD <= 80) {
        ChimpManager& m = g_chimp_manager;
        c.ai_status = TROOP_ALERT;
        if (find_climbing_ladderman(slot) != 0 &&
            m.walk_to_tile(slot, m.push_point_x, m.push_point_y, ROUTE_NEW_SEARCH) != 0) {
            c.anim_frame_no = 0;
            c.step_flag() = 0;
            c.ai_status = SPEARMAN_LADDER_PUSH;
        }
        return;
    }
    if (p.alert_by_distance_only) c.ai_status = c.enemyD > 400 ? TROOP_IDLE : TROOP_ALERT;
    else if (!enemies) c.ai_status = TROOP_IDLE;
    else c.ai_status = c.enemyD <= 400 ? TROOP_ALERT : TROOP_IDLE;
}

// --- Idle, alert and the cheer ---------------------------------------------

// The end of an idle or alert animation: back to the decision, off a tile
// the person may not stand on.
void idle_ends(int32_t slot, Chimp& c) {
    c.anim_frame_no = 0;
    c.ai_status = TROOP_DECIDE;
    g_chimp_manager.unblock_chimp(slot);
}

// The pikeman's idle: he stands a while, sits down, sits on (two seated
// animations in turn) and stands up only when selected.
void pikeman_idle(int32_t slot, Chimp& c, const TroopProfile& p) {
    if (c.anim_sub_state < SUB_STAND_UP) {
        c.anim_frame_no = slot % 8;
        c.anim_sub_state = SUB_STAND;
        c.seated = 0;
    }
    const bool selected = selected_here(c);
    const int16_t sub = c.anim_sub_state;
    const bool seated_sub = sub == SUB_SIT_DOWN || sub == SUB_SEATED_A || sub == SUB_SEATED_B;
    int32_t running = 0;
    if (!(selected && seated_sub)) {
        c.frame_delay = 2;
        switch (sub) {
            case SUB_SIT_DOWN: running = play_troop_anim(c, plain(PIKE_SIT_DOWN.table(), 201)); break;
            case SUB_SEATED_A: running = play_troop_anim(c, plain(PIKE_SIT_A.table(), 201)); break;
            case SUB_SEATED_B: running = play_troop_anim(c, plain(PIKE_SIT_B.table(), 201)); break;
            case SUB_STAND_UP:
                c.faces_view = 1;
                running = play_troop_anim(c, plain(PIKE_STAND_UP.table(), 201));
                break;
            default:
                c.frame_delay = p.alert.delay;
                running = play_troop_anim(c, variant(p.alert, p, slot, c));
                break;
        }
    } else {
        animation_finished = 1;
    }
    if (running != 0) return;
    // The next sub-animation.
    int16_t next = next_seated_sub_state(c, sub);
    if (!selected) {
        if (next == SUB_STAND && !on_wall_or_solid(c)) next = SUB_SIT_DOWN;
    } else if (sub == SUB_SIT_DOWN) {
        // Selected before he sat: he stays on his feet.
        next = SUB_STAND;
        c.seated = 0;
    } else if (c.seated != 0) {
        next = SUB_STAND_UP;
    }
    c.anim_sub_state = next;
    idle_ends(slot, c);
}

void idle(int32_t slot, Chimp& c, const TroopProfile& p, bool alert) {
    c.frame_layout = 0;
    c.sa = 1;
    if (!alert) {
        const LordRecord* l = lord_of_troop(c);
        const bool enemies = l != nullptr && l->enemy_troops > 0;
        bool stop = false;
        if (p.type == PERSON_SPEARMAN) stop = c.target_type == ORDER_DIG_MOAT || c.target_type == ORDER_FILL_MOAT;
        else if (p.type == PERSON_MONK) stop = enemies && c.enemyD < 160;
        else stop = enemies && c.enemyD < 400;
        if (stop) {
            c.anim_frame_no = 0;
            c.ai_status = TROOP_DECIDE;
            return;
        }
        if (p.type == PERSON_PIKEMAN) {
            pikeman_idle(slot, c, p);
            return;
        }
    }
    if (p.type != PERSON_SPEARMAN) c.seated = 0;
    const AnimSet& set = alert ? p.alert : p.idle;
    c.frame_delay = set.delay;
    if (play_troop_anim(c, variant(set, p, slot, c)) != 0) return;
    idle_ends(slot, c);
}

// Outside a multiplayer game the cheering troops turn toward the first
// entry signpost, one step a tick.
void face_signpost(int32_t slot) {
    if (g_game_facts.game_mode == GAME_MODE_MULTIPLAYER) return;
    const int32_t signpost = g_lords_state.game.entry_signposts[0];
    if (g_structure_table.used(signpost) != nullptr) g_chimp_manager.turn_chimp_toward_building(slot, signpost);
}

void celebrate(int32_t slot, Chimp& c, const TroopProfile& p) {
    c.seated = 0;
    c.frame_delay = p.celebrate.delay;
    c.frame_layout = 0;
    c.sa = 1;
    face_signpost(slot);
    if (play_troop_anim(c, variant(p.celebrate, p, slot, c)) != 0) return;
    c.anim_frame_no = 0;
    c.ai_status = TROOP_DECIDE;
    if (p.type != PERSON_SPEARMAN) g_chimp_manager.unblock_chimp(slot);
}

// --- Walking ---------------------------------------------------------------

// The troop's group, when its serial still matches; 0 otherwise.
int32_t own_group(const Chimp& c) {
    return c.tribe > 0 && group_serial_matches(c.tribe, c.tribe_serial) != 0 ? c.tribe : 0;
}

void set_gait(Chimp& c, const TroopProfile& p) {
    if (troop_march_gait(c)) return;
    bool run = false;
    switch (p.type) {
        case PERSON_PIKEMAN:
        case PERSON_CROSSBOWMAN: run = false; break;
        case PERSON_MACEMAN:
            run = c.climb_slowdown == 0 &&
                  !(c.hunt_target == 0 && (c.group_paced != 0 || (!networked() && c.enemyD > 160)));
            break;
        case PERSON_ARCHER: {
            // He walks while he climbs, while his group moves in a formation
            // or while he keeps its pace.
            const int32_t group = own_group(c);
            run = c.climb_slowdown == 0 && (group == 0 || group_move_mode(group) == 0) && c.group_paced == 0;
            break;
        }
        default: run = c.hunt_target != 0 && c.climb_slowdown == 0; break;
    }
    if (run) {
        c.base_frame = 129;
        c.speed_bonus = 1;
    }
}

// At the target: moat work for the moat task, else the hacking.
// Next to his target: the moat task's worker fills the moat tile he was
// sent to; every other troop strikes it. A troop without moat work under
// the moat task (a crossbowman of a group on the planner's Moat task) has
// no fill state of his own and strikes as under any other task.
bool contact(int32_t slot, Chimp& c, const TroopProfile& p) {
    if (g_chimp_manager.check_target_next_to(slot) <= 0) return false;
    if (c.task == TASK_MOAT && p.moat_work) {
        c.moat_entry = find_moat_tile(g_world_map, c.target_tile);
        if (c.moat_entry > 0) {
            c.moat_x() = c.target_x;
            c.moat_y = c.target_y;
            c.ai_status = AI_FILL_MOAT;
        } else {
            c.ai_status = TROOP_DECIDE;
        }
        return true;
    }
    // A troop without a strike of its own (ladderman, engineer) does not hack.
    c.ai_status = p.damage.building != 0 ? static_cast<int16_t>(AI_HACK_STRUCTURE) : static_cast<int16_t>(TROOP_DECIDE);
    c.anim_frame_no = 0;
    return true;
}

void walk_to_order(int32_t slot, Chimp& c, const TroopProfile& p) {
    set_gait(c, p);
    // Marching under a move mode he may take on an enemy met on the way.
    const int32_t group = own_group(c);
    if (group != 0 && group_move_mode(group) != 0) c.sa = 1;
    if (p.type == PERSON_MONK && c.hunt_target != 0) c.sa = 1;
    if (p.contact_every_tick && c.target_tile != 0 && contact(slot, c, p)) return;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    c.ai_status = TROOP_DECIDE;
    if (p.type != PERSON_SPEARMAN) c.anim_sub_state = -1;
    if (c.task == TASK_GO_HOME) {
        c.ai_status = AI_FADE_OUT;
        c.state_ticks = 0;
        return;
    }
    if (!p.contact_every_tick && c.target_tile != 0) contact(slot, c, p);
}

// The rally to a parade spot: each tick in it moves the class's cursor on,
// so that the next rallying troop of the class looks from the next spot;
// at the walk's end the troop asks for a free spot again (its own spot
// taken meanwhile sends it to another), and stands facing south once it
// has one.
void walk_to_spot(int32_t slot, Chimp& c, const TroopProfile& p) {
    c.frame_layout = 16;
    c.base_frame = 1;
    c.speed_bonus = 0;
    c.sa = 1;
    LordRecord* l = lord_of_troop(c);
    // Laddermen and engineers rally to the lord's spots, on its spot cursor.
    const bool lord_spots = p.type == PERSON_LADDERMAN || p.type == PERSON_ENGINEER;
    const bool rallies = l != nullptr && (p.parade_class >= 0 || lord_spots);
    ChimpManager& m = g_chimp_manager;
    const bool arrived = m.chimp_route_finished(slot) != 0;
    bool walks_on = false;
    if (arrived && rallies) {
        const int32_t spot = lord_spots ? next_free_lord_spot_for_person(c.player, slot)
                                        : next_free_parade_spot(c.player, p.parade_class, slot);
        walks_on = spot != 0 &&
                   m.walk_to_tile(slot, g_structure_table.ring_dx, g_structure_table.ring_dy, ROUTE_NEW_SEARCH) != 0;
    }
    if (rallies) {
        if (lord_spots) ++l->spot_cursor;
        else ++l->parade_cursors[p.parade_class];
    }
    if (!arrived || walks_on) return;
    c.anim_frame_no = 0;
    c.facing = 4;  // south
    c.ai_status = TROOP_DECIDE;
}

// Down from a wall by the step-off tile at the gait of his walk to an
// order (the ladderman and the engineer set their own before), then set
// down on the tile at its ground height. Every type is set down at that
// height, not only the maceman: one set down at the height he had on the
// wall would stand in the air over the ground tile, drawn above it and
// climbing from a height the tile does not have.
void leave_by_step_off(int32_t slot, Chimp& c, const TroopProfile& p) {
    if (p.type != PERSON_LADDERMAN && p.type != PERSON_ENGINEER) set_gait(c, p);
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    int32_t x = 0, y = 0;
    if (tile_to_xy(c.step_off_tile(), x, y)) {
        const int32_t t = c.step_off_tile();
        g_chimp_manager.place_chimp_at_tile(slot, x, y, g_world_map.height[t]);
    }
    g_chimp_manager.walk_to_tile(slot, c.order_x, c.order_y, ROUTE_NEW_SEARCH);
    c.ai_status = AI_WALK_TO_ORDER;
    c.fade_curve = 1;
    c.fade_curve_pos = 0;
}

// The spoken lines are throttled by the wall clock: they change nothing in
// the simulation.
constexpr uint32_t LADDER_CRY_GAP_MS = 4000;
constexpr int32_t SPEARMAN_LADDER_LINE = 33;
bool g_ladder_cry_primed = false;
uint32_t g_ladder_cry_ms = 0;

void ladder_cry() {
    Host* h = host();
    if (h == nullptr) return;
    const uint32_t now = h->millis();
    if (g_ladder_cry_primed && now - g_ladder_cry_ms <= LADDER_CRY_GAP_MS) return;
    g_ladder_cry_primed = true;
    g_ladder_cry_ms = now;
    g_sound_director.play_unit_speech(PERSON_SPEARMAN, SPEARMAN_LADDER_LINE);
}

// The spearman runs to the ladder and pushes its man off.
void ladder_push(int32_t slot, Chimp& c) {
    if (g_chimp_manager.chimp_route_finished(slot) == 0) {
        c.base_frame = 129;
        c.frame_layout = 16;
        c.speed_bonus = 1;
        c.anim_frame_no = 0;
        return;
    }
    c.speed_bonus = 0;
    c.frame_layout = 0;
    if (c.step_flag() == 0) {
        c.step_flag() = 1;
        const int32_t dir = push_off_ladderman(slot, 1);
        if (dir < 0) {
            c.ai_status = TROOP_DECIDE;
            c.anim_frame_no = 0;
            return;
        }
        c.facing = static_cast<int16_t>(dir);
    }
    if (play_troop_anim(c, eight_way(SPEAR_PUSH.table(), 1049)) != 0) {
        if (c.frame_advanced != 0 && c.anim_frame_no == 10 && push_off_ladderman(slot, 0) == 1 &&
            c.player == g_net_session.local_slot)
            ladder_cry();
        return;
    }
    c.anim_frame_no = 0;
    c.ai_status = TROOP_DECIDE;
}

// --- Fighting and hacking --------------------------------------------------

// A melee animation of a type: its frames, its delay, the entry on which
// the victim cries out and the one on which the weapon swishes (0 none),
// and after how many blows the attack counter starts again (-1: no counter).
struct MeleeLook {
    TroopAnim anim;
    int8_t delay;
    int8_t cry_entry;
    int8_t swish_entry;
    int8_t counter_last;
};

// The pikeman thrusts up or down at an opponent standing 16 or more apart.
int32_t pike_rows(const Chimp& c) {
    const Chimp* t = chimp_at(c.melee_target);
    if (t == nullptr || c.tile < 0 || c.tile >= MAP_TILES || t->tile < 0 || t->tile >= MAP_TILES) return 355;
    const int32_t own = g_world_map.height[c.tile], other = g_world_map.height[t->tile];
    if (own <= other - 16) return 291;
    if (own >= other + 16) return 419;
    return 355;
}

MeleeLook melee_look(const Chimp& c, const TroopProfile& p) {
    const int32_t counter = c.anim_sub_state;
    switch (p.melee) {
        case MELEE_SPEARMAN: return {eight_way(UP_12.table(), 649), 3, 6, 0, -1};
        case MELEE_PIKEMAN: {
            const FrameTable t = counter == 1   ? PIKE_THRUST_LONG.table()
                                 : counter == 3 ? PIKE_THRUST_HIGH.table()
                                                : PIKE_THRUST.table();
            return {eight_way(t, pike_rows(c)), 2, 3, 0, 3};
        }
        case MELEE_MACEMAN: {
            const TroopAnim a = counter == 1   ? eight_way(UP_12.table(), 617)
                                : counter == 3 ? eight_way(MACE_SWING.table(), 713)
                                               : eight_way(UP_12.table(), 521);
            return {a, 2, 7, 6, 3};
        }
        case MELEE_MONK: {
            const bool even = (c.random & 1) == 0;
            const FrameTable t = counter == 1 ? MONK_B.table() : counter == 3 && even ? MONK_C.table() : MONK_A.table();
            return {eight_way(t, 257), 2, 0, 4, 3};
        }
        case MELEE_ARCHER: return {eight_way(counter == 1 ? ARCHER_JAB.table() : ARCHER_HACK.table(), 793), 3, 4, 0, 2};
        case MELEE_CROSSBOWMAN:
            return {eight_way((c.random & 1) == 0 ? BOLT_SWING_A.table() : BOLT_SWING_B.table(), 553), 3, 4, 0, 1};
        default: return {NO_ANIM, 2, 0, 0, -1};
    }
}

void melee(int32_t slot, Chimp& c, const TroopProfile& p) {
    const MeleeLook look = melee_look(c, p);
    c.frame_layout = 0;
    c.frame_delay = look.delay;
    if (play_troop_anim(c, look.anim) != 0) {
        if (c.frame_advanced != 0) {
            if (look.swish_entry != 0 && c.anim_frame_no == look.swish_entry)
                play_effect_at(c.tile_x, c.tile_y, SFX_SWISH);
            if (look.cry_entry != 0 && c.anim_frame_no == look.cry_entry && c.melee_target != 0)
                play_chimp_hurt_cry(c.melee_target);
        }
        return;
    }
    if (look.counter_last >= 0)
        c.anim_sub_state = static_cast<int16_t>(
            c.anim_sub_state >= look.counter_last || c.anim_sub_state < 0 ? 0 : c.anim_sub_state + 1);
    c.anim_frame_no = 0;
    resume_after_fight(slot);
}

void strike_sound(const Chimp& c) {
    switch (classify_target_tile(c.target_tile)) {
        case 1: play_effect_at(c.tile_x, c.tile_y, SFX_WOOD_HIT); break;
        case 2: play_effect_at(c.tile_x, c.tile_y, SFX_METAL_ROCK); break;
        default: break;
    }
}

// The next target of the siege task, else the decision.
void next_target(int32_t slot, Chimp& c) {
    c.target_tile = 0;
    if (give_chimp_task_target(slot, c.task) == 0) c.ai_status = TROOP_DECIDE;
}

// A computer lord's troop striking too far beyond the planner's breach looks
// for a nearer target. At a gate or tower: the siege task's next target,
// else the decision. At a wall: the spearman, pikeman and maceman (and the
// swordsman and knight) ask for the next target, then for a way through the
// wall's region link, else decide; the monk and the shooters only try the
// link and otherwise hack on.
void look_for_nearer_target(int32_t slot, Chimp& c, const TroopProfile& p, int32_t tile) {
    switch (hack_beyond_breach(c.player, tile)) {
        case HACK_FAR_GATE_OR_TOWER:
            if (give_chimp_task_target(slot, c.task) == 0) c.ai_status = TROOP_DECIDE;
            return;
        case HACK_FAR_WALL: {
            if (p.far_wall_link_only) {
                g_chimp_manager.route_via_region_link(slot, 1);
                return;
            }
            const int16_t x = c.target_x, y = c.target_y;
            if (give_chimp_task_target(slot, c.task) != 0) return;
            // The way through is sought beside the wall struck (the search
            // for a target has let go of it).
            c.target_tile = tile;
            c.target_x = x;
            c.target_y = y;
            if (g_chimp_manager.route_via_region_link(slot, 1) == 0) c.ai_status = TROOP_DECIDE;
            return;
        }
        default: return;
    }
}

void hack(int32_t slot, Chimp& c, const TroopProfile& p) {
    c.frame_delay = 3;
    c.frame_layout = 0;
    const WorldMap& m = g_world_map;
    const int32_t tile = c.target_tile;
    if (tile <= 0 || tile >= MAP_TILES) {
        c.ai_status = TROOP_DECIDE;
        return;
    }
    const bool wall = (m.tile_flags[tile] & TILE_WALL) != 0;
    if (p.type == PERSON_SPEARMAN && !wall && find_building_at_tile(tile) == 0) {
        c.ai_status = TROOP_DECIDE;
        return;
    }
    g_chimp_manager.turn_chimp_toward_tile(slot, c.target_x, c.target_y);
    if (play_troop_anim(c, p.strike) != 0) {
        if (p.strike_sound_entry > 0 && c.frame_advanced != 0 && c.anim_frame_no == p.strike_sound_entry)
            strike_sound(c);
        return;
    }
    if (p.strike_sound_entry == 0) strike_sound(c);
    c.anim_frame_no = 0;
    // One strike.
    if (++c.strike_parity > 1) c.strike_parity = 0;
    int32_t damage = p.damage.wall;
    if (!wall) {
        const Structure* b = g_structure_table.used(find_building_at_tile(tile));
        if (b == nullptr) {
            c.ai_status = TROOP_DECIDE;
            return;
        }
        damage = is_gate_or_tower_type(b->type) ? p.damage.gate_or_tower : p.damage.building;
    }
    const int32_t gone = damage_tile(tile, c.target_x, c.target_y, damage,
                                     c.strike_parity == 0 ? WALL_TAKES_BLOW : WALL_SPARED, c.player, BLOW_MELEE);
    if (gone == 0) {
        look_for_nearer_target(slot, c, p, tile);
        return;
    }
    if (wall && g_chimp_manager.route_via_region_link(slot, 1) != 0) return;
    next_target(slot, c);
}

// --- Moat work -------------------------------------------------------------

// The local player hears that an enemy spearman filled a tile of his moat,
// at most once in 180 seconds of the wall clock.
constexpr uint32_t MOAT_WARNING_GAP_MS = 180000;
bool g_moat_warning_primed = false;
uint32_t g_moat_warning_ms = 0;

void moat_filled_warning(int32_t filler, int32_t owner) {
    const int32_t local = g_net_session.local_slot;
    if (owner != local || filler == local) return;
    Host* h = host();
    if (h == nullptr) return;
    const uint32_t now = h->millis();
    if (g_moat_warning_primed && now - g_moat_warning_ms <= MOAT_WARNING_GAP_MS) return;
    g_moat_warning_primed = true;
    g_moat_warning_ms = now;
    g_sound_director.play_speech("General_Warning11.wav");
}

void moat_work(int32_t slot, Chimp& c, const TroopProfile& p, bool dig) {
    c.frame_layout = 16;
    c.base_frame = 1;
    c.speed_bonus = 0;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    WorldMap& m = g_world_map;
    const int32_t tile = tile_at(c.moat_x(), c.moat_y);
    if (tile < 0 || !p.moat_work) {
        c.ai_status = TROOP_DECIDE;
        return;
    }
    c.frame_layout = 0;
    c.frame_delay = dig ? p.dig_delay : p.fill_delay;
    g_math.direction8_by_sign(c.tile_x, c.tile_y, c.moat_x(), c.moat_y);
    if (g_math.direction <= 7) c.facing = static_cast<int16_t>(g_math.direction);
    const bool moat = (m.tile_flags[tile] & TILE_MOAT) != 0;
    if (dig) {
        const Chimp* first = chimp_at(m.unit_list_head[tile]);
        if (moat || (first != nullptr && first->moat_worker == 0)) {
            c.ai_status = TROOP_DECIDE;
            return;
        }
    } else if (!moat) {
        next_target(slot, c);
        return;
    }
    if (play_troop_anim(c, dig ? p.dig : p.fill) != 0) {
        if (c.frame_advanced != 0 && c.anim_frame_no == 5) play_effect_at(c.tile_x, c.tile_y, SFX_MOAT_DIG);
        return;
    }
    c.anim_frame_no = 0;
    if (dig) {
        if (dig_moat_step(m, c.moat_entry) != 0) c.ai_status = TROOP_DECIDE;
        return;
    }
    const int32_t entry = c.moat_entry;
    const int32_t owner = entry > 0 && entry < MOAT_TILE_SLOTS ? m.moat_tiles.entries[entry].player : 0;
    if (fill_moat_step(m, entry) == 0) return;
    if (p.type == PERSON_SPEARMAN) moat_filled_warning(c.player, owner);
    next_target(slot, c);
}

// --- Fades and deaths ------------------------------------------------------

void fade(int32_t slot, Chimp& c) {
    int32_t f = c.fade + c.fade_step;
    c.fade = static_cast<uint8_t>(f < 0 ? 0 : (f > 31 ? 31 : f));
    if (++c.state_ticks <= 32) return;
    c.state_ticks = 0;
    c.fade = 0;
    c.ai_status = c.resume_ai_status;
    if (c.change_after_fade == 0) return;
    if (c.fade_step < 0) {
        if (campground_point(c.player) != 0)
            g_chimp_manager.walk_to_tile(slot, g_structure_table.ring_dx, g_structure_table.ring_dy, ROUTE_NEW_SEARCH);
    } else {
        c.status = CHIMP_TYPE_CHANGE;
        c.fade = 32;
    }
}

void fade_out(int32_t slot, Chimp& c) {
    if (c.fade < 32) ++c.fade;
    if (++c.state_ticks <= 32) return;
    c.fade = 32;
    c.status = CHIMP_REMOVED;
    if (c.disbanded != 0) return;
    tally_unit(c.player, slot);
    count_local_loss_or_kill(c.player, c.last_attacker_player);
}

void death(Chimp& c, const TroopProfile& p) {
    c.facing = 0;
    c.frame_layout = 0;
    const DeathAnim& d = c.ai_status == AI_DEATH_FIRST   ? p.death_111
                         : c.ai_status == AI_DEATH_FALL  ? p.death_112
                         : c.ai_status == AI_DEATH_SLAIN ? p.death_113
                                                         : p.death_other;
    c.frame_delay = d.delay;
    // A fall from a ladder is drawn with the view facing reversed.
    const int16_t view = c.view_facing;
    if (d.falls) c.view_facing = static_cast<int16_t>((view + 4) % 8);
    const int32_t running = play_troop_anim(c, d.anim);
    c.view_facing = view;
    if (running != 0) {
        // The body comes down to the ground from the fourth entry on.
        if (d.falls && c.anim_frame_no >= 4 && c.tile >= 0 && c.tile < MAP_TILES) {
            const int32_t ground = g_world_map.height[c.tile];
            c.z = static_cast<int16_t>(std::max<int32_t>(ground, c.z - (c.anim_frame_no - 3)));
        }
        return;
    }
    c.state_ticks = 0;
    c.fade = 0;
    c.ai_status = AI_FADE_OUT;
}

// Every tick before the state: the lord's troop counts, the troop flag,
// the group of a computer lord's troop and the drawing colour.
void bookkeeping(int32_t slot, Chimp& c, const TroopProfile& p) {
    if (LordRecord* l = lord_of_troop(c)) {
        ++l->troop_count_1340;
        if (p.kind >= 0) ++l->troop_type_counts[p.kind];
    }
    if (p.type == PERSON_ARCHER || p.type == PERSON_CROSSBOWMAN) {
        // The shooters keep the tick they first counted as troops (never 0).
        if (c.military == 0) {
            const auto tick = static_cast<int16_t>(g_game_tick.tick_counter);
            c.military = tick != 0 ? tick : int16_t{1};
        }
    } else {
        c.military = 1;
    }
    c.moat_worker = p.moat_work ? 1 : 0;
    ensure_chimp_group(slot);
    if (p.colour == COLOUR_LORD || (p.colour == COLOUR_LORD_BUT_8 && c.player != 8)) c.param = c.player;
}

// The state's step; the caller did the bookkeeping when `counted`.
void run_troop(const TroopProfile& p, bool counted) {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    if (!counted) bookkeeping(slot, c, p);
    switch (c.ai_status) {
        case TROOP_DECIDE: decide(slot, c, p); return;
        case TROOP_IDLE: idle(slot, c, p, false); return;
        case TROOP_ALERT: idle(slot, c, p, true); return;
        case SPEARMAN_LADDER_PUSH:  // the pikeman's and maceman's cheer
            if (p.type == PERSON_SPEARMAN) ladder_push(slot, c);
            else if (p.celebrate_state == TROOP_CELEBRATE) celebrate(slot, c, p);
            else c.ai_status = TROOP_DECIDE;
            return;
        case SPEARMAN_CELEBRATE:
            if (p.celebrate_state == SPEARMAN_CELEBRATE) celebrate(slot, c, p);
            else c.ai_status = TROOP_DECIDE;
            return;
        case TROOP_DIG_ALIAS:
            if (p.moat_work) c.ai_status = AI_DIG_MOAT;
            else c.ai_status = TROOP_DECIDE;
            return;
        case TROOP_FILL_ALIAS:
            if (p.moat_work) c.ai_status = AI_FILL_MOAT;
            else c.ai_status = TROOP_DECIDE;
            return;
        case AI_WALK_TO_ORDER: walk_to_order(slot, c, p); return;
        case AI_GO_TO_SPOT: walk_to_spot(slot, c, p); return;
        case AI_CLIMB_LINK:
            // The update carries him through the link; a type without
            // climbing frames (the pikeman, the ladderman) does nothing here
            // and keeps the gait and frames he came with.
            if (p.climb_frame == 0) return;
            c.speed_bonus = 0;
            c.frame_layout = 0;
            c.base_frame = p.climb_frame;
            return;
        case AI_FIGHTING: melee(slot, c, p); return;
        case AI_HACK_STRUCTURE: hack(slot, c, p); return;
        case AI_STAND:
            c.speed_bonus = 0;
            c.frame_layout = 0;
            c.base_frame = 1;
            return;
        case AI_FADE: fade(slot, c); return;
        case AI_FADE_OUT: fade_out(slot, c); return;
        case AI_DEATH_FIRST:
        case AI_DEATH_FALL:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING: death(c, p); return;
        case AI_LEAVE_LINK: leave_by_step_off(slot, c, p); return;
        case AI_DIG_MOAT: moat_work(slot, c, p, true); return;
        case AI_FILL_MOAT: moat_work(slot, c, p, false); return;
        default:
            // A state the type does not know (an order meant for another
            // kind of troop): back to the decision, never frozen.
            c.anim_frame_no = 0;
            c.ai_status = TROOP_DECIDE;
            return;
    }
}

}  // namespace

int16_t next_seated_sub_state(Chimp& c, int32_t sub) {
    switch (sub) {
        case SUB_SIT_DOWN: c.seated = 1; return SUB_SEATED_A;
        case SUB_SEATED_A: return SUB_SEATED_B;
        case SUB_SEATED_B: return SUB_SEATED_A;
        case SUB_STAND_UP: c.seated = 0; return SUB_STAND;
        default: return SUB_STAND;
    }
}

StrikeDamage troop_strike_damage(int32_t type) {
    const TroopProfile* p = profile_of(type);
    return p != nullptr ? p->damage : StrikeDamage{0, 0, 0};
}

int32_t hack_beyond_breach(int32_t player, int32_t tile) {
    if (tile <= 0 || tile >= MAP_TILES || player_slot_used(player) != 0) return HACK_IN_REACH;
    const WorldMap& m = g_world_map;
    const int32_t beyond = m.castle_distance[tile] - g_siege_ai.breach_distance;
    if ((m.tile_flags[tile] & TILE_WALL) != 0) return beyond > 15 ? HACK_FAR_WALL : HACK_IN_REACH;
    const Structure* b = g_structure_table.used(find_building_at_tile(tile));
    if (b != nullptr && is_gate_or_tower_type(b->type)) return beyond > 10 ? HACK_FAR_GATE_OR_TOWER : HACK_IN_REACH;
    return HACK_IN_REACH;
}

int32_t troop_parade_class(int32_t type) {
    const TroopProfile* p = profile_of(type);
    return p != nullptr ? p->parade_class : -1;
}

bool troop_march_gait(Chimp& c) {
    c.speed_bonus = 0;
    c.frame_layout = 16;
    c.base_frame = 1;
    if (c.march_delay == 0) return false;
    if (c.march_delay > 70) {
        c.speed_bonus = -1;
        c.frame_layout = 0;
    }
    return true;
}

void troop_walking_gait(Chimp& c) {
    if (const TroopProfile* p = profile_of(c.type)) set_gait(c, *p);
}

bool troop_contact(int32_t slot) {
    Chimp* c = chimp_at(slot);
    const TroopProfile* p = c != nullptr ? profile_of(c->type) : nullptr;
    return p != nullptr && c->target_tile != 0 && contact(slot, *c, *p);
}

bool troop_fade_in_and_arrival(int32_t slot) {
    Chimp* c = chimp_at(slot);
    const TroopProfile* p = c != nullptr ? profile_of(c->type) : nullptr;
    return p != nullptr && fade_in_and_arrival(slot, *c, *p);
}

bool siege_worker_fade_in_and_arrival(int32_t slot, Chimp& c, int32_t (*next_spot)(int32_t lord, int32_t person)) {
    if (c.change_after_fade != 0) {
        if (c.fade == 0) c.change_after_fade = 0;
        else --c.fade;
        return true;
    }
    if (c.new_job == 0) return false;
    c.new_job = 0;
    c.ai_status = AI_GO_TO_SPOT;
    if (next_spot(c.player, slot) != 0)
        g_chimp_manager.walk_to_tile(slot, g_structure_table.ring_dx, g_structure_table.ring_dy, ROUTE_NEW_SEARCH);
    if (LordRecord* l = g_lords_state.lord(c.player)) ++l->spot_cursor;
    return true;
}

bool troop_moat_order(int32_t slot) {
    Chimp* c = chimp_at(slot);
    const TroopProfile* p = c != nullptr ? profile_of(c->type) : nullptr;
    return p != nullptr && start_moat_order(slot, *c, *p);
}

void troop_bookkeeping(int32_t slot) {
    Chimp* c = chimp_at(slot);
    const TroopProfile* p = c != nullptr ? profile_of(c->type) : nullptr;
    if (p != nullptr) bookkeeping(slot, *c, *p);
}

void troop_face_signpost(int32_t slot) { face_signpost(slot); }

void foot_troop_tick() {
    const Chimp* c = chimp_at(current_chimp);
    if (c == nullptr) return;
    if (const TroopProfile* p = profile_of(c->type)) run_troop(*p, true);
}

void behave_spearman() { run_troop(SPEARMAN, false); }
void behave_pikeman() { run_troop(PIKEMAN, false); }
void behave_maceman() { run_troop(MACEMAN, false); }
void behave_swordsman() { run_troop(SWORDSMAN, false); }
void behave_knight() { run_troop(KNIGHT, false); }
void behave_monk() { run_troop(MONK, false); }

}  // namespace vk
