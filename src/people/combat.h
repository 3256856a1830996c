// Combat: melee, missile and fire damage for every person, the lords' enemy
// lists, the distance to the nearest enemy (`Chimp.enemyD`) and the troops'
// automatic target choice.
//
// Melee needs no behaviour code: the update runs `scan_for_enemy` for every
// person each tick; the scan pairs adjacent enemies, puts them into the
// fighting state and deals the blows by the melee matrix. Missiles and fires
// call the damage operations when they reach a person. Everything runs in
// the logic tick, and every reference to another person is checked by slot
// and serial before it is followed.
#pragma once

#include <cstdint>

namespace vk {

// Hit points one blow of the attacker type takes from the victim type
// (per tick of contact); 0 outside the table.
int32_t melee_damage(int32_t attacker_type, int32_t victim_type);

// The per-tick melee scan of one person.
void scan_for_enemy(int32_t chimp);
// 1 when person a may not fight person b.
int32_t fight_refused(int32_t a, int32_t b);
// The first person of the tile's list that the person may fight: not
// dying, hidden or underground, within 32 of the height, of another team
// (for an unowned person: anyone it may fight); 0 when none.
int32_t first_enemy_on_tile(int32_t chimp, int32_t tile, int32_t height);
// The first person of the tile's list that is not dying, hidden, underground
// or an animal, is owned and is of another team than the player (for player
// 0: any owned person); 0 when none.
int32_t first_enemy_on_tile_of_player(int32_t player, int32_t tile);
// value x (fear factor + 20) x 5 / 100: 75 % to 125 % of the value.
int32_t scale_by_fear_factor(int32_t value, int32_t lord);
// One blow; 1 when the victim died.
int32_t apply_melee_hit(int32_t attacker, int32_t victim);
// A missile reaching a person (variant 0 on its own tile, 1 on a
// neighbouring tile, 2 on a fly swarm's outer ring); 1 when it struck.
int32_t apply_missile_hit(int32_t victim, int32_t missile, int32_t variant);
// A fire burning a person; 1 when applied. A person burnt to death runs on
// as a burning man (animals as burning animals).
int32_t apply_fire_damage(int32_t chimp);
// The enemy list of a lord 0..8 (the lords' periodic job).
void build_enemy_list(int32_t lord);
// Active, visible, living military persons of the player.
int32_t count_player_troops(int32_t player);
// The 64-tick refresh of `Chimp.enemyD` for an owned person: the Chebyshev
// distance in fine units to the nearest listed enemy, at most 32,000; troops
// may pick and chase a target.
int32_t nearest_enemy_and_target(int32_t chimp);
// The same for an unowned person, at most 10,000.
int32_t nearest_enemy_distance(int32_t chimp);
// A hurt person's cry.
void play_chimp_hurt_cry(int32_t chimp);

// Hits on each lord's persons by persons or missiles of another lord or of
// nobody (animals), melee blows and missile strikes alike, indexed by the
// struck lord 1..8 (0 unused): a counter of the statistics page, counted in
// the logic tick on every machine alike but deciding nothing, so it is not
// saved; a new game and every load clear it.
struct CombatCounters {
    int32_t enemy_hits[9];
};
extern CombatCounters g_combat_counters;
void clear_combat_counters();

// A unit of `lord` is gone for good, last struck by lord `killer` (0:
// nobody): when it was the local lord's, the local lord's losses to the
// killer go up by one; else, when the local lord struck it, the local lord's
// kills of its lord. The two tables (the game block's `lord_table_a`, losses
// by killing lord, and `lord_table_b`, kills by victim lord) are the local
// lord's own view: saved with the block, no part of the synchronised state.
void count_local_loss_or_kill(int32_t lord, int32_t killer);

}  // namespace vk
