/*
 * Advances the person table by one game tick. Three preparing passes rebuild what is derived
 * afresh: the upper slot bound, the counts of attackers, hunters and aims, and the presence bytes,
 * which are copied to the map before anybody acts. The main pass then takes the slots in order
 * through status, animation, workplace check, enemy scan, behaviour, movement and drawing frame.
 * The counts are cleared in the first pass and filled in the second, so behaviours find them
 * complete. The behaviours take no arguments; current_chimp is set to the slot in hand before they
 * run.
 */
#include "people/chimp_update.h"

#include "buildings/lords.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "net/game_sync.h"
#include "people/chimp_behaviours.h"
#include "people/combat.h"
#include "people/missiles.h"
#include "people/workers/job_cycle.h"
#include "platform/sound/sound_system.h"
#include "net/game_facts.h"
#include "world/world_map.h"

#include <array>
#include <cstring>

namespace vk {

// A reference, not a copy: writing it changes the manager's own field.
int32_t& current_chimp = g_chimp_manager.current_chimp;

namespace {

// The fade curves: a run of 32s, then 31 falling by one, then a short tail.
template <size_t N>
constexpr std::array<uint8_t, N> make_curve(int32_t held, int32_t down_to, std::initializer_list<int32_t> tail) {
    // The three parts must fill N exactly: the short curve has 8 held values, 20 from 31 down to
    // 12 and 7 in its tail, 35 in all. Too many would fail to compile, too few would leave zeros
    // at the end.
    std::array<uint8_t, N> c{};
    size_t n = 0;
    for (int32_t i = 0; i < held; ++i) c[n++] = 32;
    for (int32_t v = 31; v >= down_to; --v) c[n++] = static_cast<uint8_t>(v);
    for (int32_t v : tail) c[n++] = static_cast<uint8_t>(v);
    return c;
}
constexpr std::array<uint8_t, 35> FADE_CURVE_SHORT = make_curve<35>(8, 12, {9, 10, 8, 6, 4, 2, 0});
constexpr std::array<uint8_t, 43> FADE_CURVE_MEDIUM = make_curve<43>(16, 10, {8, 6, 4, 2, 0});
constexpr std::array<uint8_t, 51> FADE_CURVE_LONG = make_curve<51>(24, 10, {8, 6, 4, 2, 0});
// Checks the seams of the curves: 8 held and 20 falling values take places 0 to 27, so the tail
// starts at 28.
static_assert(FADE_CURVE_SHORT[34] == 0 && FADE_CURVE_SHORT[27] == 12 && FADE_CURVE_SHORT[28] == 9);
static_assert(FADE_CURVE_MEDIUM[42] == 0 && FADE_CURVE_LONG[50] == 0 && FADE_CURVE_LONG[45] == 10);

LordRecord* lord_of(int32_t player) { return g_lords_state.lord(player); }

bool tile_ok(int32_t tile) { return tile >= 0 && tile < MAP_TILES; }

// The live building on a tile, or nullptr.
const Structure* live_building_on(int32_t tile) {
    // Keeps a negative or oversized tile number from indexing the map.
    if (!tile_ok(tile)) return nullptr;
    const Structure* b = g_structure_table.at(g_world_map.building_id[tile]);
    return b != nullptr && b->state == STRUCTURE_LIVE ? b : nullptr;
}

// A usable tile (x, y) to put someone on: on the map and never (0, 0),
// which a building without an entrance reports.
bool usable_point(int32_t x, int32_t y) { return !(x == 0 && y == 0) && tile_at(x, y) >= 0; }

// The lord whose ground collapsed goes to his keep's entrance; without one
// to his campground; without either he stays where he is.
void move_lord_off_collapse(ChimpManager& m, int32_t slot, Chimp& c) {
    int32_t x = 0, y = 0;
    bool found = false;
    if (const LordRecord* lord = lord_of(c.player)) {
        const Structure* keep = g_structure_table.used(lord->key_buildings[KEY_BUILDING_KEEP].slot);
        // Without a recorded keep, the building the lord himself belongs to is tried.
        if (keep == nullptr) keep = g_structure_table.used(c.building);
        if (keep != nullptr && usable_point(keep->entrance_x, keep->entrance_y)) {
            x = keep->entrance_x;
            y = keep->entrance_y;
            found = true;
        } else {
            const KeyBuilding& camp = lord->key_buildings[KEY_BUILDING_CAMPGROUND];
            if (camp.slot > 0 && usable_point(camp.x, camp.y)) {
                x = camp.x;
                y = camp.y;
                found = true;
            }
        }
    }
    if (found) m.place_chimp_at_tile(slot, x, y, g_world_map.height[tile_at(x, y)]);
    // He is sent home even if no place was found to put him.
    c.ai_status = AI_HOUSEHOLD_GO_HOME;
    c.phase = 0;
}

// Pass 1: high-water mark, per-tick fields, lost persons, blessings, ground
// that collapsed under a person, persons off the map.
void pass_housekeeping(ChimpManager& m) {
    // Found anew each tick, so the mark sinks again when the top slots fall free. With slots 1, 2
    // and 5 in use it ends at 6, and in an empty table at 1.
    m.high_water = 1;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        Chimp& c = m.slots[s];
        if (c.status == CHIMP_FREE) continue;
        current_chimp = s;
        m.high_water = s + 1;
        c.incoming_missile = 0;
        c.attacked_by = 0;
        c.hunted_by = 0;
        c.aim_claims = 0;
        c.draw_mode = 0;
        if (c.push_claim > 0) --c.push_claim;

        // A visible, deciding person must be in the list of its tile. One that is not is counted
        // as lost and marked, and the main pass of this same tick deletes it.
        if (c.ai_status == AI_DECIDE && c.status == CHIMP_ACTIVE && c.hidden == 0 && m.chimp_in_tile_list(s) == 0) {
            ++m.lost_chimps;
            c.status = CHIMP_REMOVED;
        }

        LordRecord* lord = lord_of(c.player);
        if (c.bless != 0) {
            --c.bless;
            if (lord != nullptr) ++lord->blessed_count;
        } else {
            const ChimpTypeInfo* info = chimp_type_info(c.type);
            if (lord != nullptr && info != nullptr && info->bless_exempt == 0) ++lord->unblessed_count;
        }

        const int32_t tile = c.tile;
        // Region 0 outside a moat is suspect only where a live building stands that is neither
        // gate nor drawbridge. People underground or already fading out are spared.
        if (tile_ok(tile) && g_world_map.region_id[tile] == 0 && (g_world_map.tile_flags[tile] & TILE_MOAT) == 0 &&
            c.underground == 0 && c.ai_status != AI_FADE_OUT) {
            const Structure* b = live_building_on(tile);
            if (b != nullptr && is_gate_type(b->type) == 0 && b->type != BUILDING_DRAWBRIDGE) {
                if (c.type == PERSON_SIEGE_TOWER) {
                    // left alone
                } else if (c.type == PERSON_LORD) {
                    move_lord_off_collapse(m, s, c);
                } else {
                    // The chicken clucks once on its way out.
                    if (c.type == PERSON_CHICKEN) play_effect_at(c.tile_x, c.tile_y, SFX_CHICKEN_FLAP);
                    c.ai_status = AI_FADE_OUT;
                    c.state_ticks = 0;
                }
            }
        }

        // Row 0 and column 0 count as off the map, as zeroed coordinates would land there.
        if (c.status == CHIMP_ACTIVE && (c.tile_x == 0 || c.tile_y == 0 || c.tile < 0)) {
            c.ai_status = AI_FADE_OUT;
            c.state_ticks = 0;
        }
    }
}

// A referenced person that may be written: in the table and in use.
Chimp* live_ref(ChimpManager& m, int32_t slot) {
    // Checks just that the slot is in use; the callers compare the serial, since another person
    // may hold the slot by now.
    Chimp* t = m.at(slot);
    return t != nullptr && t->status != CHIMP_FREE ? t : nullptr;
}

// Pass 2: the fight, hunt and aim counts of this tick.
void pass_fight_counts(ChimpManager& m) {
    for (int32_t s = 1; s < m.high_water; ++s) {
        Chimp& c = m.slots[s];
        if (c.status == CHIMP_FREE) continue;
        current_chimp = s;
        if (c.ai_status == AI_FIGHTING) {
            Chimp* t = live_ref(m, c.melee_target);
            if (t != nullptr && t->serial == c.melee_target_serial) {
                ++t->attacked_by;
                // A fight counts for both sides. If the two target each other, the other's own
                // turn adds this count; if not, it is added here, so a one-sided attack also
                // leaves 1 on each.
                if (t->melee_target != s) ++c.attacked_by;
                // Holds for the first attacker alone, so a person adds to the battle at most once
                // a tick.
                if (t->attacked_by == 1 && t->animal == 0) ++g_game_facts.battle_activity;
            }
        }
        // A hunt or aim whose person no longer carries the serial is gone.
        if (Chimp* t = live_ref(m, c.hunt_target); t != nullptr && t->serial == c.hunt_target_serial) ++t->hunted_by;
        if (Chimp* t = live_ref(m, c.aim_claim); t != nullptr && t->serial == c.target_serial) ++t->aim_claims;
    }
}

// Pass 3: live count, presence map, incoming shots, the staggered enemy
// distance, names, countdowns.
void pass_presence(ChimpManager& m) {
    m.live_count = 0;
    const int32_t clock = g_lords_state.game.game_clock;
    for (int32_t s = 1; s < m.high_water; ++s) {
        Chimp& c = m.slots[s];
        if (c.status == CHIMP_FREE) continue;
        current_chimp = s;
        ++m.live_count;
        if (c.large_unit != 0) m.mark_chimp_presence(s);
        // Several lords on a tile add up: players 1 and 3 give 1 | 4 = 5. A person of no lord sets
        // the whole byte.
        if (tile_ok(c.tile)) m.presence[c.tile] |= c.owner_bit;

        if (c.type == PERSON_ARCHER && (c.ai_status == AI_SHOOTER_AIM || c.ai_status == AI_SHOOTER_SHOOT)) {
            Chimp* t = live_ref(m, c.shot_target);
            if (t != nullptr && t->serial == c.target_serial) t->incoming_missile = 1;
        }
        // The search is costly, so it is spread out: a person's turn comes when the low six bits
        // of clock and random value agree. With 5 in those bits that is at clock 5, 69 and 133.
        if (((c.random ^ clock) & 63) == 0) {
            c.enemyD = static_cast<int16_t>(c.player != 0 ? nearest_enemy_and_target(s) : nearest_enemy_distance(s));
            if (c.first_name == 0) m.pick_chimp_name(s);
        }
        // Negative values are pauses that count up to 0; -3 lasts three ticks.
        if (c.look_4_enemy < 0) ++c.look_4_enemy;
        else c.look_4_enemy = 0;
        if (c.fight_cooldown < 0) ++c.fight_cooldown;
        c.sa = 0;
    }
}

// The workplace check: a worker whose building is gone or switched off
// becomes a peasant once it stands at a tile centre (drawn whole, see
// `apply_type_change`).
void check_workplace(ChimpManager& m, int32_t s, Chimp& c) {
    const ChimpTypeInfo* info = chimp_type_info(c.type);
    if (info == nullptr || info->has_workplace == 0) return;
    const Structure* b = g_structure_table.at(c.building);
    // A missing building reads as serial 0, so it differs from any real serial the worker holds.
    const int32_t serial_now = b != nullptr ? b->serial : 0;
    const bool gone = serial_now != c.building_serial;
    const bool off = !gone && b != nullptr && b->workers_off != 0;
    if (!gone && !off) return;
    // The path is dropped at once, but the change waits until the step under way is done. Changing
    // between two tiles would leave the person off centre.
    m.clear_chimp_path(s);
    if (c.sub_step < 8) return;
    // The load goes to the lord's stores; what finds no room is counted.
    hand_over_load(c);
    // The status switch of this tick is already past, so the worker's behaviour runs once more and
    // the new type comes with the next update.
    c.status = CHIMP_TYPE_CHANGE;
    c.queued_type = PERSON_PEASANT;
    c.queued_ai_status = AI_DECIDE;
    c.building = 0;
    m.relink_chimp_to_tile(s);
    if (off) c.fade = 0;
}

void release_moat_share(const Chimp& c) {
    MoatTileList& list = g_world_map.moat_tiles;
    if (c.moat_entry <= 0 || c.moat_entry >= MOAT_TILE_SLOTS) return;
    MoatTile& e = list.entries[c.moat_entry];
    if (e.player == 0) return;
    // Takes back a share of 20 without going below zero: 50 becomes 30, 15 becomes 0.
    e.load = static_cast<int8_t>(e.load > 20 ? e.load - 20 : 0);
}

// Moves on with finished moves, so the legs stop when the person does. step7 and step8 go up by
// two, 0 to 12 and 0 to 14; a negative value starts again at 0.
void advance_step_counters(Chimp& c) {
    c.step16 = static_cast<int16_t>(c.step16 >= 15 || c.step16 < 0 ? 0 : c.step16 + 1);
    c.step7 = static_cast<int16_t>(c.step7 + 2 >= 14 || c.step7 < 0 ? 0 : c.step7 + 2);
    c.step8 = static_cast<int16_t>(c.step8 + 2 >= 16 || c.step8 < 0 ? 0 : c.step8 + 2);
    c.step18 = static_cast<int16_t>(c.step18 >= 17 || c.step18 < 0 ? 0 : c.step18 + 1);
}

void move_chimp(ChimpManager& m, int32_t s, Chimp& c) {
    if (c.using_teleport != 0) {
        m.teleport_tick(s);
        return;
    }
    ++c.step_clock;
    // The wait must be exceeded, not just reached: with a sum of 3 the person moves on every
    // fourth tick.
    if (c.step_clock - c.last_step_tick <= c.step_delay + c.speed_bonus + c.sloth) return;
    c.last_step_tick = c.step_clock;
    m.apply_step_terrain(s);
    if (m.step_chimp(s, c.speed_bonus) != 0) {
        // A fade left over with no curve running would stay for good, so walking to an order
        // clears it.
        if (c.ai_status == AI_WALK_TO_ORDER && c.fade_curve == 0 && c.fade != 0) c.fade = 0;
        advance_step_counters(c);
    }
    // Unlike the other counters, this one runs on even when step_chimp reports no movement.
    c.step12 = static_cast<int16_t>(c.step12 >= 11 || c.step12 < 0 ? 0 : c.step12 + 1);
}

void run_fade_curve(Chimp& c) {
    if (c.fade_curve == 0) return;
    const int32_t v = fade_curve_value(c.fade_curve, c.fade_curve_pos);
    c.fade = static_cast<uint8_t>(v > 0 ? v : 0);
    ++c.fade_curve_pos;
    // Past its end a curve reads as 0, so it stops here even if the position has run too far. The
    // short curve takes 35 ticks.
    if (v <= 0) {
        c.fade_curve = 0;
        c.fade_curve_pos = 0;
    }
}

// The main pass for one slot.
void update_one(ChimpManager& m, int32_t s) {
    Chimp& c = m.slots[s];
    switch (c.status) {
        // A new person is updated in the same tick, while a deferred one becomes new now and first
        // acts in the next.
        case CHIMP_NEW: c.status = CHIMP_ACTIVE; break;
        case CHIMP_ACTIVE: break;
        case CHIMP_REMOVED: m.delete_chimp(s); return;
        case CHIMP_TYPE_CHANGE: m.apply_type_change(s); break;
        case CHIMP_DEFERRED: c.status = CHIMP_NEW; return;
        default: return;
    }
    // Looked up after the switch, because a type change there has just replaced the type.
    const ChimpTypeInfo* info = chimp_type_info(c.type);
    if (info == nullptr) return;

    // Animation clock.
    ++c.anim_clock;
    // A frame lasts one tick more than frame_delay: 0 advances on every tick, 2 on every third.
    if (c.anim_clock > c.anim_last_advance + c.frame_delay) {
        c.anim_last_advance = c.anim_clock;
        if (++c.anim_frame_no >= 1000) c.anim_frame_no = 0;
        c.frame_advanced = 1;
    } else {
        c.frame_advanced = 0;
    }

    // View facing.
    int32_t f = c.faces_view != 0 ? g_world_map.view_direction : c.ai_status == AI_FIGHTING ? c.fight_facing : c.facing;
    f -= g_world_map.rotation;
    // The remainder of a negative number is negative, so 8 is added before the second one: facing
    // 1 under rotation 2 gives -1 and then 7.
    c.view_facing = static_cast<int16_t>(((f % 8) + 8) % 8);

    if (LordRecord* lord = lord_of(c.player)) {
        ++lord->people_seen;
        if (info->counts_as_worker != 0) ++lord->workers_seen;
    }

    animation_finished = 0;
    // Catches a dying person whose state is not one of the death or fade states and starts the
    // death from its first frame. Burning persons are left to their own behaviour.
    if (c.dying != 0 && !(c.ai_status >= AI_FADE_OUT && c.ai_status <= AI_ANIMAL_CARCASS) &&
        c.type != PERSON_BURNING_MAN && c.type != PERSON_BURNING_ANIMAL_BIG && c.type != PERSON_BURNING_ANIMAL_SMALL) {
        drop_fallen_load(c);
        c.ai_status = AI_DEATH_FIRST;
        c.anim_frame_no = 0;
    }

    check_workplace(m, s, c);

    c.visit_kind = 0;
    scan_for_enemy(s);

    // Saved after the enemy scan, so the comparison below sees just what the behaviour itself
    // changed.
    c.prev_ai_status = c.ai_status;
    current_chimp = s;
    // An override for the type goes before the common table.
    const ChimpBehaviour own = chimp_behaviour_override[c.type];
    (own != nullptr ? own : chimp_behaviour_table[c.type])();
    const bool was_moat = c.prev_ai_status == AI_DIG_MOAT || c.prev_ai_status == AI_FILL_MOAT;
    // Going from digging to filling or back keeps the share; leaving moat work gives it up.
    if (was_moat && c.ai_status != c.prev_ai_status && c.ai_status != AI_DIG_MOAT && c.ai_status != AI_FILL_MOAT)
        release_moat_share(c);

    move_chimp(m, s, c);
    m.update_jump_height(s);
    // Comes after the movement, so the frame shows the counters as they now stand.
    compose_chimp_frame(c);
    if (c.order_flash > 0) --c.order_flash;
    run_fade_curve(c);
}

}  // namespace

// Curves 1 and 2 are the short one, 3 the medium, and higher numbers the long one. No curve, or a
// place outside it, gives 0.
int32_t fade_curve_value(int32_t curve, int32_t position) {
    if (curve <= 0 || position < 0) return 0;
    const uint8_t* v = curve <= 2   ? FADE_CURVE_SHORT.data()
                       : curve == 3 ? FADE_CURVE_MEDIUM.data()
                                    : FADE_CURVE_LONG.data();
    const int32_t n = curve <= 2 ? 35 : curve == 3 ? 43 : 51;
    return position < n ? v[position] : 0;
}

void compose_chimp_frame(Chimp& c) {
    const int32_t vf = c.view_facing;
    const int32_t base = c.base_frame;
    // Frames mostly lie in rows of eight directions. With base 100, facing 3 and step8 at 6,
    // layout 8 gives 100 + 3 + 48 = 151. Layout 9 gives 127, since half the factor makes up for
    // the counter's steps of two.
    switch (c.frame_layout) {
        case 8: c.gfx_no = base + vf + 8 * c.step8; break;
        case 9: c.gfx_no = base + vf + 4 * c.step8; break;
        case 12: c.gfx_no = base + vf + 8 * c.step12; break;
        case 14: c.gfx_no = base + vf + 8 * c.step7; break;
        case 16:
            c.gfx_no = base + vf + 8 * c.step16;
            if (c.type == PERSON_KNIGHT) {
                // The charge frames show within eight path steps of the end of the way to a hunted
                // person.
                const bool charging = c.speed_bonus > 0 && c.hunt_target != 0 && c.path_length - c.path_step <= 8;
                c.part2_gfx_no = c.gfx_no + (charging ? 128 : 0);
            }
            break;
        // Here the order is turned round: sixteen steps lie together for each direction.
        case 17: c.gfx_no = base + 16 * vf + c.step16; break;
        case 18: c.gfx_no = base + vf + 8 * c.step18; break;
        case 19:
        case 20: c.part2_gfx_no = base + vf + 8 * (c.step8 / 2); break;
        case 21:
            c.gfx_no = base + vf + 8 * c.step16;
            // The second part's frames follow the first part's 16 rows of 8, hence 128.
            c.part2_gfx_no = base + vf + 128 + 8 * c.step16;
            break;
        case 99: c.part3_gfx_no = base + vf + 8 * (c.step8 / 2); break;
        default: break;
    }
}

void update_all_chimps() {
    ChimpManager& m = g_chimp_manager;
    // Presence is built up by OR, so last tick's bits have to go first.
    std::memset(m.presence, 0, sizeof m.presence);
    pass_housekeeping(m);
    pass_fight_counts(m);
    pass_presence(m);
    // The world's searches read the presence layer of the map; the fires of
    // the missiles join it there.
    std::memcpy(g_world_map.presence_bits, m.presence, sizeof m.presence);
    // Both calls add to this tick's data, so they come after the passes that clear and copy it and
    // before anybody acts.
    mark_fire_presence();
    flag_missile_persons();
    // The mark is read again each round: a person spawned during this pass
    // above the mark is reached in this very tick.
    for (int32_t s = 1; s < m.high_water && s < CHIMP_SLOTS; ++s) {
        current_chimp = s;
        update_one(m, s);
    }
    current_chimp = 0;
}

}  // namespace vk
