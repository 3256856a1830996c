// The handlers of the punishments and amenities, the dog cage, the shrine
// and the killing pit.
#include "buildings/amenities.h"

#include "buildings/building_handlers.h"
#include "buildings/footprints.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/site_parts.h"
#include "buildings/structures.h"
#include "platform/sound/sound_system.h"
#include "net/game_facts.h"
#include "world/screen_order.h"
#include "world/tile_flags.h"
#include "world/world_map.h"

namespace vk {
namespace {

// Runs once per tick for one building at a time: each handler takes its building from the
// structure table's current slot and does nothing when that slot gives none. The popularity
// buildings share one routine, driven by a table row per type, which compares the owner's
// popularity with a threshold shifted per building and sets switches, frames and sounds. Animation
// rests on production points, which the loop helper wraps and turns into a frame but does not
// advance. The pit steps through states kept in its own record.
Structure* current_building() { return g_structure_table.used(g_structure_table.current_slot); }

// An owner without a lord record counts as popularity 0, so the types that work below a threshold
// run and the amenities stand idle.
int32_t owner_popularity(const Structure& s) {
    const LordRecord* l = g_lords_state.lord(s.owner);
    return l != nullptr ? l->popularity : 0;
}

// The cast to unsigned keeps the remainders taken from this value non-negative: a stored -3 gives
// 5 modulo 8, where the signed remainder would be -3.
uint32_t random_of(const Structure& s) { return static_cast<uint32_t>(s.random_value); }

// One sound cue of a building: at a step of its loop, heard only while the
// building's own page is open.
struct SoundCue {
    int16_t step;
    int16_t effect;
};

// A member of the popularity family: the threshold below which it works
// (above which, for the amenities), its loop and its sounds.
struct PunishmentKind {
    int16_t type;
    int16_t threshold;
    bool works_above;  // amenities: at work from the threshold up
    int16_t loop_steps;
    int16_t page;  // the page on which its sounds are heard, 0 none
    // Unused cues stay zero, and the sound loop skips them by their effect of 0.
    SoundCue cues[4];
};

constexpr PunishmentKind PUNISHMENTS[] = {
    {BUILDING_GALLOWS, 3000, false, 20, 0, {}},
    {BUILDING_STOCKS, 4500, false, 56, PANEL_PAGE_STOCKS, {{5, SFX_STOCKS}}},
    {BUILDING_MAYPOLE, 3000, true, 32, 0, {}},
    {BUILDING_BURNING_STAKE, 2500, false, 74, PANEL_PAGE_BURNING_STAKE, {{47, SFX_WITCH_BURN}, {49, SFX_WITCH_SCREAM}}},
    {BUILDING_GIBBET, 3000, false, 18, 0, {}},
    {BUILDING_DUNGEON, 2000, false, 63, 0, {}},
    {BUILDING_RACK_STRETCHING, 2500, false, 141, 0, {}},
    {BUILDING_CHOPPING_BLOCK, 1000, false, 186, 0, {}},
    {BUILDING_DUNKING_STOOL,
     1200,
     false,
     157,
     PANEL_PAGE_DUNKING_STOOL,
     {{4, SFX_CHAIR_DUNK}, {34, SFX_QUICK_BREATH}, {72, SFX_QUICK_BREATH_2}, {104, SFX_CHAIR_LIFT}}},
    {BUILDING_DANCING_BEAR, 5000, true, 348, 0, {}},
};

const PunishmentKind* punishment_kind(int32_t type) {
    for (const PunishmentKind& k : PUNISHMENTS)
        if (k.type == type) return &k;
    return nullptr;
}

// The maypole's fast dance from this popularity (plus the offset) on, and
// its slow dance's steps; the dancing bear works only above its threshold.
constexpr int32_t MAYPOLE_FAST_DANCE = 5000;
constexpr int32_t MAYPOLE_SLOW_STEPS = 20;
// Added to the slow dance's frames 1 to 20, giving 33 to 52, just past the 32 frames of the fast
// dance.
constexpr int32_t MAYPOLE_SLOW_FRAMES = 32;
constexpr int32_t GALLOWS_WORKING_FROM = 3000;
constexpr int32_t GALLOWS_WORKING_BELOW = 4500;
constexpr int32_t DUNGEON_WORKING_BELOW = 4000;
constexpr int32_t BURNING_STAKE_FRAMES_UPTO = 2500;
constexpr int32_t CHOPPING_BLOCK_PART = 0;
constexpr int32_t CHOPPING_BLOCK_STEP_PART = 1;
constexpr int32_t DOG_CAGE_STEPS = 21;

// The loop of n steps on the production points: the frame, and at its end
// the points back to 0 and frame 1. 1 when the loop completed.
int32_t run_loop(Structure& s, int32_t steps) {
    // With 20 steps, 19 points show frame 20; at 20 the points return to 0, frame 1 is shown and
    // the result is 1. Points left above a shorter loop's end, as when the maypole slows down,
    // also restart it.
    int32_t wrapped = 0;
    if (s.production_points >= steps) {
        s.production_points = 0;
        wrapped = 1;
    }
    s.work_frame = s.production_points + 1;
    return wrapped;
}

bool own_page_open(int32_t slot, int32_t page) {
    // Page 0 is refused first, so a building without sounds cannot match an info page that is
    // itself 0.
    return page != 0 && g_game_facts.info_page == page && g_game_facts.info_building == slot;
}

void tick_popularity_family() {
    StructureTable& table = g_structure_table;
    const int32_t slot = table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    const PunishmentKind* kind = punishment_kind(s.type);
    if (kind == nullptr) return;
    const int32_t d = popularity_offset(s);
    const int32_t pop = owner_popularity(s);
    // The gallows keeps its stored value; the gibbet and the maypole get 0 to 8 from their random
    // value, and the rest are cleared.
    if (s.type == BUILDING_GIBBET || s.type == BUILDING_MAYPOLE) s.owner_extra = static_cast<int32_t>(random_of(s) % 9);
    else if (s.type != BUILDING_GALLOWS) s.owner_extra = 0;
    s.parts_shown = 0;
    s.overlay_fade = 0;
    table.set_structure_work_state(slot, 1);
    const bool at_work = punishment_at_work(s, pop);
    if (s.type == BUILDING_CHOPPING_BLOCK) {
        // Its part runs on its own every second tick, shown or not.
        s.production_switch = 0;
        if (tick_counter % 2 == 0) advance_loop(part_word(s, CHOPPING_BLOCK_STEP_PART), kind->loop_steps);
        // The shown frame is the step plus one, since 0 stands for no part. The step itself keeps
        // running while idle, so the part reappears in mid-loop.
        part_word(s, CHOPPING_BLOCK_PART) = at_work ? part_word(s, CHOPPING_BLOCK_STEP_PART) + 1 : 0;
        s.parts_shown = at_work ? 1 : 0;
        return;
    }
    s.production_switch = at_work ? 1 : 0;
    switch (s.type) {
        case BUILDING_GALLOWS:
            // This band begins where the gallows stops being at work. With an offset of 100 it is
            // at work below 3100 and has this flag from 3100 to 4599, so the flag and the
            // production switch are never both 1.
            s.working = (pop >= GALLOWS_WORKING_FROM + d && pop < GALLOWS_WORKING_BELOW + d) ? 1 : 0;
            break;
        case BUILDING_DUNGEON: s.working = pop < DUNGEON_WORKING_BELOW + d ? 1 : 0; break;
        case BUILDING_DUNKING_STOOL: s.working = at_work ? 1 : 0; break;
        default: break;
    }
    if (s.type == BUILDING_MAYPOLE) {
        if (pop >= MAYPOLE_FAST_DANCE + d) {
            // Only completed fast loops are counted, because the increment comes after the wrap
            // test. Every eighth one plays the sound, provided the production step is not 0 at
            // that moment.
            if (run_loop(s, kind->loop_steps) != 0 && ++s.cycles_done % 8 == 0 && s.production_step != 0)
                play_effect_at(s.tile_x, s.tile_y, SFX_MAYPOLE);
        } else {
            run_loop(s, MAYPOLE_SLOW_STEPS);
            s.work_frame += MAYPOLE_SLOW_FRAMES;
        }
        return;
    }
    // Above its limit the burning stake's loop is not run, so its frame and points stay as they
    // are. At exactly 2500 plus the offset the loop still runs, although the stake is no longer at
    // work.
    if (s.type != BUILDING_BURNING_STAKE || pop <= BURNING_STAKE_FRAMES_UPTO + d) run_loop(s, kind->loop_steps);
    if (s.production_step == 0 || !own_page_open(slot, kind->page)) return;
    // Without the test for effect 0, an empty cue would match at 0 points, as its step is 0 too.
    for (const SoundCue& cue : kind->cues)
        if (cue.effect != 0 && cue.step == s.production_points) play_effect_at(s.tile_x, s.tile_y, cue.effect);
}

}  // namespace

// Gives 0 to 255, so buildings of one type switch at slightly different popularities. The tick and
// the at-work test both use it and must agree on the shifted thresholds.
int32_t popularity_offset(const Structure& s) { return static_cast<int32_t>(random_of(s) & 255); }

bool punishment_at_work(const Structure& s, int32_t popularity) {
    const PunishmentKind* kind = punishment_kind(s.type);
    if (kind == nullptr) return false;
    const int32_t threshold = kind->threshold + popularity_offset(s);
    // The bear needs more than its threshold, the maypole only has to reach it: with an offset of
    // 40 the bear starts at 5041, the maypole at 3040.
    if (s.type == BUILDING_DANCING_BEAR) return popularity > threshold;
    return kind->works_above ? popularity >= threshold : popularity < threshold;
}

// These handlers differ in name only; the behaviour follows from the type stored in the building.
void tick_gallows() { tick_popularity_family(); }
void tick_stocks() { tick_popularity_family(); }
void tick_maypole() { tick_popularity_family(); }
void tick_burning_stake() { tick_popularity_family(); }
void tick_gibbet() { tick_popularity_family(); }
void tick_dungeon() { tick_popularity_family(); }
void tick_rack_stretching() { tick_popularity_family(); }
void tick_chopping_block() { tick_popularity_family(); }
void tick_dunking_stool() { tick_popularity_family(); }
void tick_dancing_bear() { tick_popularity_family(); }

void tick_dog_cage() {
    StructureTable& table = g_structure_table;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.parts_shown = 0;
    // Leaving here skips the loop, so the cage's frame and points stay where they were.
    if (s.ale_held != 0) {  // the dogs were let loose
        s.production_switch = 0;
        return;
    }
    s.overlay_fade = 0;
    table.set_structure_work_state(table.current_slot, 1);
    s.production_switch = 1;
    run_loop(s, DOG_CAGE_STEPS);
}

void tick_shrine() {
    Structure* sp = current_building();
    if (sp == nullptr) return;
    sp->production_switch = 0;
    sp->parts_shown = 0;
    // Copied again on each tick, so any other defence position lasts only until the next one.
    sp->defence_x = sp->entrance_x;
    sp->defence_y = sp->entrance_y;
}

// ---------------------------------------------------------------------------
// Killing pit: digs itself in, waits hidden, springs under an enemy, lies
// open and goes.

namespace {

constexpr int8_t PIT_DIG_ENTRIES[PIT_DIG_STEPS] = {4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 2, 2, 2,
                                                   2, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};

void remove_pit_quietly(int32_t slot) {
    // Raised before the removal call so that it is already set while the removal runs.
    g_structure_table.quiet_removal = 1;
    g_structure_table.mark_structure_removed(slot);
}

}  // namespace

void tick_killing_pit() {
    StructureTable& table = g_structure_table;
    const int32_t slot = table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 0;
    s.production_increment = 1;
    WorldMap& m = g_world_map;
    const int32_t t = tile_at(s.tile_x, s.tile_y);
    // The off-map test must come first, as a negative tile would index outside the layer. A pit
    // whose tile now carries another building's id is removed as well.
    if (t < 0 || m.building_id[t] != slot) {
        remove_pit_quietly(slot);
        return;
    }
    // A look from 0 to 7: it picks frames 1 to 8 for the open pit, 9 to 16 for the armed one, and
    // a group of four work frames.
    const int32_t v = static_cast<int32_t>(random_of(s) % 8);
    // Both names refer to fields of the record, so the count and the redraw request survive
    // between ticks.
    int16_t& counter = s.carried_282;
    int16_t& redraw = s.work_state_c;
    // New leads to digging, then armed; sprung leads to spent. The step from armed to sprung is
    // not made in this switch.
    switch (s.work_state) {
        case PIT_NEW:
            s.frame = v + 1;
            s.work_state = PIT_DIGGING;
            counter = 0;
            s.production_points = 0;
            s.work_frame = 4 * v + 4;
            s.production_switch = 1;
            redraw = 1;
            break;
        case PIT_DIGGING: {
            s.frame = v + 1;
            s.production_switch = 1;
            const int32_t p = s.production_points;
            if (p >= PIT_DIG_STEPS) {
                s.work_state = PIT_ARMED;
                s.production_points = 0;
                redraw = 1;
                break;
            }
            // The end test above bounds the index from above, and the clamp covers negative
            // points.
            const int32_t entry = PIT_DIG_ENTRIES[p < 0 ? 0 : p];
            // For look 2, entry 3 gives frame 11; entry 0 gives frame 0 without the look's shift.
            s.work_frame = entry != 0 ? entry + 4 * v : 0;
            break;
        }
        case PIT_ARMED:
            s.frame = v + 9;
            // Held at 0 while armed, because the sprung state takes a counter of 0 as its first
            // tick and opens the tile only then.
            counter = 0;
            s.production_points = 0;
            break;
        case PIT_SPRUNG: {
            s.frame = v + 1;
            if (counter == 0) {
                m.tile_flags[t] |= TILE_FOOTPRINT_OPEN;
                counter = 1;
            }
            s.production_switch = 1;
            const int32_t p = s.production_points;
            if (p >= PIT_SPRING_STEPS) {
                s.work_state = PIT_SPENT;
                // Cleared because the spent state reuses the counter to count its ticks.
                counter = 0;
                s.production_points = 0;
                redraw = 1;
                break;
            }
            // The frame climbs for four points and then holds: for look 2, point 1 gives 9 and
            // point 4 or later gives 12.
            s.work_frame = (p < 4 ? p : 4) + 4 * v;
            break;
        }
        case PIT_SPENT:
            s.production_switch = 1;
            if (++counter >= PIT_SPENT_TICKS) {
                remove_pit_quietly(slot);
                // Returning here skips the redraw below for a pit that has just been removed.
                return;
            }
            break;
        default: break;
    }
    if (redraw != 0) {
        // Cleared before drawing, so each request draws the footprint once.
        redraw = 0;
        draw_building_footprint(slot);
    }
}

}  // namespace vk
