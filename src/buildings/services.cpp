// The handlers of the stores, grounds, houses and services.
#include "buildings/services.h"

#include "buildings/footprints.h"
#include "buildings/goods_ledger.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/site_parts.h"
#include "buildings/stores.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/sound/sound_system.h"
#include "net/game_facts.h"

#include <algorithm>

namespace vk {
namespace {

// Runs one tick for the building in the table's current slot: stores, houses, service buildings,
// drill grounds and the campground. Handlers that animate set production_switch and
// production_increment, wrap production_points when it reaches the end of their loop, and derive
// work_frame from it; none of them advances the points itself. Frame 0 stands for nothing shown,
// which is why 1 is added to the points. The stores move the lord's start goods into their stock,
// and the oil smelter and campfire are small state machines kept in the record. A slot that is not
// in use makes a handler return at once.
Structure* current_building() { return g_structure_table.used(g_structure_table.current_slot); }

void sound_at(const Structure& s, int32_t effect) { play_effect_at(s.tile_x, s.tile_y, effect); }

// Thins the delivery of start goods to one tick in four, and stops it while an editor is running.
bool every_fourth_tick_outside_editors() { return tick_counter % 4 == 0 && simulation_outside_editors(); }

}  // namespace

// Maps an immigration of 0 to 4000 onto -50 to 50. For example 2000 gives 0, and values beyond
// either end stay at that end.
int32_t campground_gauge(int32_t immigration) { return std::clamp(immigration, 0, 4000) / 40 - 50; }

// ---------------------------------------------------------------------------
// House.

namespace {
constexpr int16_t SMOKE_STEPS = 16;
constexpr int32_t SMOKING_POPULARITY = 5000;
}  // namespace

// The switch is turned on first and taken back below unless the house has level 2 and a lord with
// enough popularity. An owner without a lord record counts as unpopular.
void tick_house() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 1;
    s.production_increment = 1;
    s.overlay_fade = 16;
    if (s.production_points >= SMOKE_STEPS) s.production_points = 0;
    // Only the best houses of a popular lord smoke.
    const LordRecord* lord = g_lords_state.lord(s.owner);
    if (s.house_level != 2 || lord == nullptr || lord->popularity < SMOKING_POPULARITY) s.production_switch = 0;
    // Points 0 to 15 give frames 1 to 16; a house that does not smoke shows frame 0.
    s.work_frame = s.production_switch != 0 ? s.production_points + 1 : 0;
    draw_building_footprint(slot);
}

// ---------------------------------------------------------------------------
// Barracks.

void tick_barracks_wood() {
    if (Structure* s = current_building()) update_owner_flag(*s);
}

void tick_barracks_stone() {
    if (Structure* s = current_building()) update_owner_flag(*s);
}

// ---------------------------------------------------------------------------
// Goods yard and armoury: the lord's start goods come in.

namespace {
// The order matters when room is short: goods named earlier are offered to the yard first.
constexpr int32_t YARD_START_GOODS[] = {GOOD_WOOD,  GOOD_HOPS,  GOOD_STONE, GOOD_IRON,
                                        GOOD_PITCH, GOOD_WHEAT, GOOD_ALE,   GOOD_FLOUR};
}  // namespace

// Moves at most one unit of each kind per run. With 20 wood waiting, emptying that kind takes at
// least 20 runs, which is 80 ticks.
void tick_goods_yard() {
    const int32_t slot = g_structure_table.current_slot;
    StructureTable& table = g_structure_table;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 0;
    LordRecord* lord = g_lords_state.lord(s.owner);
    if (lord == nullptr || !every_fourth_tick_outside_editors()) return;
    // In a networked game the hill lord's yards get no start goods.
    if (g_net_session.networked != 0 && s.owner == g_lords_state.game.hill_lord) return;
    // Only the first yard of the lord that moves anything in a tick moves.
    if (lord->store_transfer_flag != 0) return;
    bool moved = false;
    for (const int32_t good : YARD_START_GOODS) {
        if (lord->start_goods[good] <= 0 || table.yard_accepts_good(slot, good) == 0) continue;
        // The unit leaves the waiting goods in the same step that puts it into stock, so none is
        // doubled or lost.
        --lord->start_goods[good];
        ++s.stock[good];
        ledger_made(s.owner, good, 1);
        // Recounted inside the loop so that the question whether the yard accepts the next good
        // already sees this unit.
        table.recount_structure_load(slot);
        // Only raised here. Other yards of the same lord that run while it is still set return
        // early.
        lord->store_transfer_flag = 1;
        draw_building_footprint(slot);
        moved = true;
    }
    // The lord's totals are the sum of the stores: each unit counts once.
    if (moved) table.recount_lord_goods(s.owner);
}

// Takes start weapons much as the goods yard takes goods, but without the lord's transfer flag, so
// several armouries may take some in the same tick. Then it rebuilds its interior picture from
// nothing.
void tick_armoury() {
    const int32_t slot = g_structure_table.current_slot;
    StructureTable& table = g_structure_table;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.preview_take = 0;
    LordRecord* lord = g_lords_state.lord(s.owner);
    if (lord != nullptr && every_fourth_tick_outside_editors()) {
        bool moved = false;
        // Walks all weapon goods by number, so they must stay numbered without a gap from bows to
        // metal armour. At most one of each kind comes in per run.
        for (int32_t good = GOOD_BOWS; good <= GOOD_METAL_ARMOUR; ++good) {
            if (lord->start_goods[good] <= 0 || table.armoury_room(slot) < 1) continue;
            --lord->start_goods[good];
            ++s.stock[good];
            ledger_made(s.owner, good, 1);
            // The room of the next weapon counts this one.
            table.recount_structure_load(slot);
            // Set before light_store_interior runs below, so the delivery counts in this same
            // tick.
            s.pile_timer = STORE_LIGHT_TICKS;
            moved = true;
        }
        if (moved) table.recount_lord_goods(s.owner);
    }
    light_store_interior(slot);
    s.production_switch = 0;
    s.parts_shown = 0;
    const int8_t* pile_slots = nullptr;
    const int32_t piles = store_pile_slots(BUILDING_ARMOURY, &pile_slots);
    // The pile words are emptied on each tick and filled again only while the light is on, so no
    // stale pile stays in view. pile_slots translates the pile number into the part word.
    for (int32_t k = 0; k < piles; ++k) part_word(s, pile_slots[k]) = 0;
    update_owner_flag(s, ARMOURY_FLAG_PART_SLOT);
    draw_building_footprint(slot);
    // While its light is on the armoury shows its parts, as the granary
    // does: the four weapon piles (and the owner's flag where it flies).
    int32_t frames[STORE_PILES_MAX];
    // The working flag is read after light_store_interior has run. If no frames can be had, the
    // parts stay hidden.
    if (s.working != 0 && store_pile_frames(s, frames)) {
        s.parts_shown = 1;
        for (int32_t k = 0; k < piles; ++k) part_word(s, pile_slots[k]) = frames[k];
    }
}

// ---------------------------------------------------------------------------
// Healer and tunnellers' guild.

namespace {
// The loop is longer than its pictures: points 0 to 47 show frames 1 to 48, and the remaining 28
// steps show nothing.
constexpr int16_t HEALER_LOOP = 76;
constexpr int16_t HEALER_FRAMES = 48;
constexpr int16_t TUNNELLERS_LOOP = 420;
}  // namespace

void tick_healer() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    const Chimp* healer = chimp_at(worker_person(s, 0));
    // A missing worker, one of another type, or a healer who is out all count as not inside.
    const bool inside = healer != nullptr && healer->type == PERSON_HEALER && healer->ai_status == AI_HEALER_INSIDE;
    s.working = inside ? 1 : 0;
    s.production_switch = inside ? 1 : 0;
    // Rewinding while he is out makes the work start at its first frame when he is back.
    if (!inside) s.production_points = 0;
    g_structure_table.fade_working_animation(slot);
    s.production_increment = 1;
    // Cleared each tick, so the flag is up only for the tick in which a loop ends.
    s.cycle_complete = 0;
    if (s.production_points >= HEALER_LOOP) {
        s.production_points = 0;
        ++s.cycles_done;
        s.cycle_complete = 1;
    }
    s.work_frame = s.production_points < HEALER_FRAMES ? s.production_points + 1 : 0;
    draw_building_footprint(slot);
    update_owner_flag(s);
}

// Works without pause and needs no worker: points 0 to 419 give frames 1 to 420.
void tick_tunnellers_guild() {
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 1;
    s.production_increment = 1;
    s.parts_shown = 0;
    if (s.production_points >= TUNNELLERS_LOOP) {
        s.production_points = 0;
        ++s.cycles_done;
    }
    s.work_frame = s.production_points + 1;
    update_owner_flag(s);
}

// ---------------------------------------------------------------------------
// Tradepost.

namespace {
constexpr int16_t TRADEPOST_LOOP = 87;
constexpr int32_t TRADER_AT_MARKET = 2;
}  // namespace

// The trader's coming and going is spread over ticks by overlay_fade, while the working flag
// remembers which side of the change the post is on. That is how a change is seen just once.
void tick_tradepost() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 0;
    s.production_increment = 1;
    s.parts_shown = 0;
    if (g_game_facts.game_mode == GAME_MODE_MULTIPLAYER) {
        // The post is always busy.
        s.working = 1;
        s.production_switch = 1;
    } else if (g_lords_state.game.trader_state == TRADER_AT_MARKET) {
        s.production_switch = 1;
        // Runs only on the tick of arrival. Setting cycles_done to 0 is what makes the fade count
        // down below, from 31 to 0 in 31 ticks.
        if (s.working == 0) {
            s.working = 1;
            s.work_frame = 0;
            s.cycles_done = 0;
            s.overlay_fade = 31;
        }
    } else {
        if (s.working != 0) {
            s.working = 0;
            s.overlay_fade = 1;
        }
        // The animation keeps running while the post fades out, although the trader has already
        // left.
        if (s.overlay_fade >= 1 && s.overlay_fade <= 31) s.production_switch = 1;
    }
    g_structure_table.fade_working_animation(slot);
    draw_building_footprint(slot);
    if (s.production_points >= TRADEPOST_LOOP) {
        s.production_points = 0;
        ++s.cycles_done;
    }
    s.work_frame = s.production_points + 1;
    // The post fades in while the trader is there and out once a cycle has run.
    int32_t fade = s.overlay_fade;
    // A fade of 0 stays 0 until an arrival or departure sets it again. After a finished cycle a
    // departure starts at 1 and climbs to 32, where the animation stops.
    if (fade > 0) fade += s.cycles_done == 0 ? -1 : 1;
    if (fade >= 32) {
        fade = 32;
        s.production_switch = 0;
    }
    s.overlay_fade = static_cast<int16_t>(std::max(fade, 0));
    update_owner_flag(s);
}

// ---------------------------------------------------------------------------
// Oil smelter.

namespace {

constexpr int32_t CAULDRON_STEPS = 33;
constexpr int32_t POUR_START_STEP = 28;
constexpr int32_t ADD_PITCH_STEPS = 66;
constexpr int32_t POUR_STEPS = 66;
constexpr int32_t FIRE_STEPS = 33;
constexpr int32_t PITCH_LOOP_STEPS = 20;

// The points restart at 0 so that each state can count its steps from its own beginning.
void next_oil_state(Structure& s, int16_t state) {
    oil_state(s) = state;
    s.production_points = 0;
}

// The engineer waiting at the smelter gets the pot that was just filled.
void hand_out_pot(const Structure& s) {
    // The person is looked up afresh and must still be an active engineer at the smelter: he may
    // have died or left while the pot was being filled.
    Chimp* c = chimp_at(s.oil_waiting);
    if (c != nullptr && c->status == CHIMP_ACTIVE && c->type == PERSON_ENGINEER &&
        c->ai_status == AI_ENGINEER_AT_SMELTER)
        c->carried = 1;
}

}  // namespace

// Filling runs through OIL_ADD_PITCH, 3, 4 and 5 back to OIL_IDLE; drawing a pot runs through 6, 7
// and 8 to the same end. No case here leaves OIL_IDLE or enters 6: the state has to be set from
// elsewhere for either to begin.
void tick_oil_smelter() {
    const int32_t slot = g_structure_table.current_slot;
    StructureTable& table = g_structure_table;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.parts_shown = 1;
    s.cycle_complete = 0;
    s.workers_present = 0;  // the engineers present count themselves in again
    s.working = 1;
    // The cauldron's clock runs always; its states step on the points.
    s.production_switch = 1;
    s.production_increment = 1;
    // A copy from before the switch, so a state change that zeroes the points does not disturb the
    // comparisons of this tick.
    const int32_t points = s.production_points;
    int16_t& fade = s.overlay_fade;
    // One-off events below also ask for this, or they would repeat while the points rest on the
    // same number.
    const bool step = s.production_step != 0;
    // First picture of the state: 1 for state 3, 34 for state 4, 133 for state 7.
    const int32_t frame_base = 1 + 33 * std::max<int32_t>(oil_state(s) - 3, 0);
    switch (oil_state(s)) {
        case OIL_NEW:
            s.production_points = 0;
            s.work_frame = 0;
            next_oil_state(s, OIL_ADD_PITCH);
            break;
        case OIL_IDLE:
            s.production_points = 0;
            s.work_frame = 0;
            break;
        case OIL_ADD_PITCH:
            s.work_frame = 1;
            fade = 31;
            next_oil_state(s, 3);
            break;
        case 3:
        case 6:
            // The last picture is held: at 33 points it is still the base plus 32.
            s.work_frame = frame_base + std::min(points, CAULDRON_STEPS - 1);
            fade = static_cast<int16_t>(std::max(fade - 1, 0));
            // Whichever comes first ends the state, the steps or the fade. From 31 the fade needs
            // 31 ticks to reach 0.
            if (points >= CAULDRON_STEPS || fade == 0) next_oil_state(s, oil_state(s) + 1);
            break;
        case 4:
            s.work_frame = frame_base + std::min(points, ADD_PITCH_STEPS - 1);
            if (step && points == POUR_START_STEP) {
                // Starts the pour animation, which keeps its own count in part word 5 and so does
                // not depend on how long this state lasts.
                pour_running(s) = 1;
                part_word(s, 5) = 0;
                table.change_structure_stock(slot, s.serial, GOOD_PITCH, 1, OIL_SMELTER_PITCH_CAPACITY, STOCK_COMMIT);
            }
            if (points >= ADD_PITCH_STEPS) next_oil_state(s, 5);
            break;
        case 7:
            s.work_frame = frame_base + std::min(points, CAULDRON_STEPS - 1);
            // The sounds fall at fixed steps of the drawing: the lid at 10, the refill at 13. The
            // pot itself is filled only at the end.
            if (step && points == 10) sound_at(s, SFX_CAULDRON_OPEN);
            if (step && points == 13) sound_at(s, SFX_IRON_REFILL);
            if (points >= CAULDRON_STEPS) {
                // The pot is filled from the smelter's pitch; without pitch
                // nobody gets oil.
                if (table.change_structure_stock(slot, s.serial, GOOD_PITCH, -1, OIL_SMELTER_PITCH_CAPACITY,
                                                 STOCK_COMMIT) != 0)
                    hand_out_pot(s);
                next_oil_state(s, 8);
            }
            break;
        case 5:
        case 8:
            s.work_frame = frame_base + std::min(points, CAULDRON_STEPS - 1);
            fade = static_cast<int16_t>(std::min(fade + 1, 31));
            // The mirror of states 3 and 6: the fade climbs back, and the state ends at 31 even if
            // steps are left.
            if (points >= CAULDRON_STEPS || fade == 31) {
                next_oil_state(s, OIL_IDLE);
                ++s.cycles_done;
                s.cycle_complete = 1;
            }
            break;
        // A state number that is not known falls back to idle.
        default: next_oil_state(s, OIL_IDLE); break;
    }
    // Read after the switch, so pitch added or used in this tick already shows in the pictures
    // below.
    const int32_t pitch = s.stock[GOOD_PITCH];
    // The fire under the cauldron, hotter while it holds pitch.
    advance_loop(part_word(s, 7), FIRE_STEPS);
    // With the loop at 0 the frame is 1 without pitch and 34 with it.
    part_word(s, 1) = part_word(s, 7) + 1 + (pitch > 0 ? FIRE_STEPS : 0);
    // The pour, or else the pitch held in the cauldron.
    if (pour_running(s) != 0) {
        // A reference, so the increment below is kept in the record for the next tick. Counts 0 to
        // 65 show frames 1 to 66, and then the pour switches itself off.
        int32_t& index = part_word(s, 5);
        if (index == 0) sound_at(s, SFX_POT_FLARE_UP);
        part_word(s, 0) = 1 + index;
        if (++index >= POUR_STEPS) {
            index = 0;
            pour_running(s) = 0;
        }
    } else if (pitch <= 0) {
        part_word(s, 0) = 0;
    } else {
        advance_loop(part_word(s, 6), PITCH_LOOP_STEPS);
        const int32_t set = std::min(pitch, 9);  // one set for each of 1..8 units, one for more
        // The held pitch is drawn from the frames after the pour's 66. With 3 units and the loop
        // at 0 that is 66 + 40 + 1 = 107; with 12 units set 9 is used, which gives 227.
        part_word(s, 0) = POUR_STEPS + (set - 1) * PITCH_LOOP_STEPS + part_word(s, 6) + 1;
    }
    draw_building_footprint(slot);
    update_owner_flag(s);
}

// ---------------------------------------------------------------------------
// Stables.

namespace {
constexpr int32_t HORSE_LOOP = 200;
constexpr int32_t EMPTY_HORSE_PLACE = HORSE_LOOP + 1;
}  // namespace

// Breeds horses up to STABLES_HORSES and draws one picture for each place. Part word k holds a
// place's frame and word 4 + k its loop step, so more than four places would make the two overlap.
void tick_stables() {
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 0;
    // The timer is not advanced while the stables are full, so breeding goes on from the count it
    // had. The comparison is strict: a horse comes on the tick after STABLES_BREED_TICKS.
    if (s.horses_held < STABLES_HORSES && ++horse_timer(s) > STABLES_BREED_TICKS) {
        ++s.horses_held;
        horse_timer(s) = 0;
        g_lords_state.count_free_horses();
    }
    s.parts_shown = 1;
    if (tick_counter % 6 == 0)
        for (int32_t k = 0; k < STABLES_HORSES; ++k) {
            int32_t& frame = part_word(s, k);
            // Places fill from the front, and the horses out are taken from the front as well.
            // With 3 held and 1 out, place 0 is empty, places 1 and 2 show a horse, and a fourth
            // shows nothing.
            if (s.horses_held <= k) frame = 0;
            else if (s.horses_out > k) frame = EMPTY_HORSE_PLACE;  // a knight rides that horse
            else frame = (advance_loop(part_word(s, 4 + k), HORSE_LOOP), part_word(s, 4 + k) + 1);
        }
    update_owner_flag(s);
}

// ---------------------------------------------------------------------------
// Tunnel entrance.

namespace {
constexpr int16_t TUNNEL_DIG_STEPS = 96;
}  // namespace

// Building and tunneller work hand in hand: the entrance is animated only while its recorded
// person is digging in, and the end of that animation is what sends him on.
void tick_tunnel_entrance() {
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    Chimp* t = chimp_at(s.recorded_person);
    if (t == nullptr || t->status != CHIMP_ACTIVE || t->type != PERSON_TUNNELER ||
        t->ai_status != AI_TUNNELER_DIGGING_IN) {
        // If he stops, dies or is gone, the progress is dropped and the digging would start from
        // the first step.
        s.production_switch = 0;
        s.production_points = 0;
        return;
    }
    s.production_switch = 1;
    s.production_increment = 1;
    if (s.production_points >= TUNNEL_DIG_STEPS) {
        // The way in is dug: the tunneller goes on.
        t->ai_status = AI_TUNNELER_DIG_ON;
        t->walk_state = WALK_PATH;
        s.production_switch = 0;
        s.production_points = 0;
        s.work_frame = 0;
        return;
    }
    s.work_frame = s.production_points + 1;
    // Without this a sound would repeat while the points rest on one of these steps.
    if (s.production_step != 0) {
        const int32_t p = s.production_points;
        if (p == 9 || p == 25 || p == 41 || p == 56 || p == 72 || p == 88) sound_at(s, SFX_TUNNEL_COLLAPSE);
    }
}

// ---------------------------------------------------------------------------
// Campground.

namespace {

constexpr int16_t CAMPFIRE_LOOP = 33;
constexpr int32_t GATHERED_TICKS = 1000;
// The show lasts 6 turns of 300 ticks, 1800 in all, and the dance 13 turns of 80, which is 1040.
constexpr int32_t PERFORMING_TURN = 300, PERFORMING_TURNS = 6;
constexpr int32_t DANCING_TURN = 80, DANCING_TURNS = 13;
constexpr int32_t AFTER_SHOW_TICKS = 200;
constexpr int32_t RESTING_TICKS = 600;

// Chooses what the peasants round the fire do from the number seated. The shows need at least
// five; with fewer the mode drops back at once, cutting a running show short. The timer is the
// building's age field, which is reset here but not advanced.
void update_campfire_mode(int32_t slot, Structure& s) {
    const int32_t seated = s.campfire_seated;
    int16_t& mode = s.campfire_mode;
    int32_t& timer = s.age;  // set back at every change of mode
    int32_t& turns = campfire_turns(s);
    auto change = [&](int16_t next) {
        // The old mode has to be saved before it is overwritten.
        previous_campfire_mode(s) = mode;
        mode = next;
        timer = 0;
        turns = 0;
    };
    // A turn of a show: one call at its first tick, then the next turn or
    // the next mode.
    auto turn = [&](int32_t length, int32_t count, int32_t arrange_mode, int16_t next) {
        // The peasants are arranged when the timer reads 1, so a turn whose first tick is missed
        // would go without it.
        if (timer == 1) arrange_campfire_peasants(slot, seated, arrange_mode);
        if (timer < length) return;
        timer = 0;
        if (++turns >= count) change(next);
    };
    if (seated <= 1) {
        if (mode != CAMPFIRE_ALONE) change(CAMPFIRE_ALONE);
        return;
    }
    if (seated <= 4) {
        if (mode != CAMPFIRE_GATHERED) change(CAMPFIRE_GATHERED);
        // Written on each tick, so after a small gathering the mode from before it is forgotten.
        previous_campfire_mode(s) = CAMPFIRE_GATHERED;
        return;
    }
    switch (mode) {
        case CAMPFIRE_ALONE: break;  // stays until a few gather
        case CAMPFIRE_GATHERED:
            if (timer >= GATHERED_TICKS) change(CAMPFIRE_PERFORMING);
            break;
        case CAMPFIRE_PERFORMING: turn(PERFORMING_TURN, PERFORMING_TURNS, 1, CAMPFIRE_DANCING); break;
        case CAMPFIRE_DANCING: turn(DANCING_TURN, DANCING_TURNS, 100, CAMPFIRE_AFTER_SHOW); break;
        case CAMPFIRE_AFTER_SHOW:
            if (timer >= AFTER_SHOW_TICKS) change(CAMPFIRE_RESTING);
            break;
        case CAMPFIRE_RESTING:
            if (timer >= RESTING_TICKS) change(CAMPFIRE_GATHERED);
            break;
        // A mode that is not known starts over as a plain gathering.
        default: change(CAMPFIRE_GATHERED); break;
    }
}

}  // namespace

void tick_campground() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_increment = 1;
    // The fire's sound is started again with each turn of the 33-step loop.
    if (s.production_points >= CAMPFIRE_LOOP) {
        s.production_points = 0;
        sound_at(s, SFX_FIRE_LOOP);
    }
    // The immigration gauge: its frame is kept here; the drawing side shows
    // it while the pointer is over the campground (the pointer is this
    // machine's own, so the simulation never reads it).
    const LordRecord* lord = g_lords_state.lord(s.owner);
    // Adding 51 to the gauge's -50 to 50 gives frames 1 to 101, so the gauge never yields the
    // empty frame 0. No lord record counts as no immigration.
    part_word(s, 0) = campground_gauge(lord != nullptr ? lord->immigration : 0) + 51;
    s.parts_shown = 0;
    // The fire lights 40 ticks after the first peasant comes and burns 40
    // ticks after the last one left.
    int32_t& counter = fire_counter(s);
    const bool people = s.campfire_seated != 0 || s.campfire_walking != 0;
    if (people) {
        // While the fire burns the counter is held at its full value, so the burning down starts
        // from the top when the last peasant goes.
        if (s.production_switch != 0) counter = CAMPFIRE_BURN;
        else if (++counter >= CAMPFIRE_BURN) {
            counter = CAMPFIRE_BURN;
            s.production_switch = 1;
        }
    } else if (s.production_switch != 0) {
        if (--counter <= 0) {
            counter = 0;
            s.production_switch = 0;
        }
    } else {
        // With nobody there and no fire the count starts over, so short visits do not add up to a
        // lit fire.
        counter = 0;
    }
    s.work_frame = s.production_switch != 0 ? s.production_points + 1 : 0;
    update_campfire_mode(slot, s);
    // Both counts are cleared once used, and the peasants must be counted in again before the next
    // run. The campfire mode reads them, so it has to be updated before this.
    s.campfire_seated = 0;
    s.campfire_walking = 0;
}

// ---------------------------------------------------------------------------
// Drill grounds and the siege tower's platform.

namespace {
// Shared by the three grounds: the frame is fixed, and the points play no part in it.
void drill_ground(int32_t frame) {
    Structure* s = current_building();
    if (s == nullptr) return;
    s->production_switch = 1;
    s->production_increment = 1;
    s->work_frame = frame;
}
}  // namespace

void tick_paradeground_miss() { drill_ground(32); }
void tick_paradeground_lgt() { drill_ground(31); }
void tick_paradeground_hvy() { drill_ground(33); }

void tick_person_linked_structure() {
    Structure* s = current_building();
    if (s == nullptr) return;
    // The platform goes when the siege tower that placed it is gone.
    const Chimp* tower = chimp_at(s->recorded_person);
    // The serial tells the tower from a later person that has been given the same number. Without
    // it the platform would stay for a stranger.
    if (s->recorded_person == 0 || tower == nullptr || tower->status == CHIMP_FREE ||
        tower->serial != s->recorded_serial)
        s->state = STRUCTURE_REMOVING;
}

}  // namespace vk
