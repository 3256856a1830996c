/*
 * Moves a player through the two single-player campaigns, working on the shared GameFacts mission
 * number, the highest-mission fields of the screen state and the local lord's record. A win raises
 * the campaign's highest mission; an advance steps the mission number, raises the same mark, saves
 * the settings, switches the mission's features and requests the next screen. The feature
 * functions read the mission number, so the advance functions increment it before they call them.
 */
#include "ui/frontend/campaign_progress.h"

#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "ui/screens.h"
#include "ui/settings.h"

namespace vk {

int32_t mission_from_list = 0;

namespace {

// The local lord's jester or lady leaves: a live reference (its serial still
// the person's) marks the person removed at its next update and is cleared;
// a stale one is left alone.
void release_person(int32_t& index, int32_t& serial) {
    // Slot 0 counts as nobody, so usable indexes run from 1 to CHIMP_SLOTS - 1. The bounds test
    // has to come before the slot is read for its serial.
    if (index <= 0 || index >= CHIMP_SLOTS) return;
    Chimp& c = g_chimp_manager.slots[index];
    if (c.serial != serial) return;
    c.status = CHIMP_REMOVED;
    index = 0;
    serial = 0;
}

LordRecord& local_lord() { return g_lords_state.lords[g_net_session.local_slot]; }

}  // namespace

void apply_military_mission_unlocks() {
    GameFacts& f = g_game_facts;
    GameBlock& game = g_lords_state.game;
    const int32_t m = f.mission;
    panel_option_flags[0] = m >= 12 ? 1 : 0;
    panel_option_flags[1] = m >= 17 ? 1 : 0;
    panel_option_flags[2] = m >= 19 ? 1 : 0;
    LordRecord& lord = local_lord();
    game.jester_switch = m >= 7 ? 1 : 0;
    if (m < 7) release_person(lord.jester, lord.jester_serial);
    game.lady_switch = m >= 11 ? 1 : 0;
    if (m < 11) release_person(lord.lady, lord.lady_serial);
    // Mission 6 is played on its prelude map until that is won.
    if (m == 6) f.hit_hint_given = 0;
    else f.mission_script_flag = 0;
}

void apply_economic_mission_unlocks() {
    GameBlock& game = g_lords_state.game;
    panel_option_flags[0] = g_game_facts.mission == 35 ? 0 : 1;
    panel_option_flags[1] = 1;
    panel_option_flags[2] = 1;
    LordRecord& lord = local_lord();
    game.jester_switch = 0;
    game.lady_switch = 0;
    release_person(lord.jester, lord.jester_serial);
    release_person(lord.lady, lord.lady_serial);
}

void campaign_mission_won() {
    const GameFacts& f = g_game_facts;
    ScreenState& s = g_screen_state;
    if (all_missions_open) return;
    int32_t* highest = nullptr;
    int32_t last = 0;
    // The last mission is excluded because no further one can be opened by winning it; highest
    // then stays null and nothing is saved.
    if (f.game_mode == GAME_MODE_MILITARY && f.mission >= MILITARY_MISSION_FIRST && f.mission < MILITARY_MISSION_LAST) {
        highest = &s.highest_military_mission;
        last = MILITARY_MISSION_LAST;
    } else if (f.game_mode == GAME_MODE_ECONOMIC && f.mission >= ECONOMIC_MISSION_FIRST &&
               f.mission < ECONOMIC_MISSION_LAST) {
        highest = &s.highest_economic_mission;
        last = ECONOMIC_MISSION_LAST;
    }
    if (highest == nullptr) return;
    // Winning mission 5 gives next = 6. With a recorded highest of 4 the mark becomes 6 and is
    // saved; with 9 the function returns early, so replaying an old mission neither lowers the
    // mark nor writes the file.
    const int32_t next = f.mission + 1 <= last ? f.mission + 1 : last;
    if (next <= *highest) return;
    *highest = next;
    save_settings();
}

void advance_military_campaign() {
    GameFacts& f = g_game_facts;
    ScreenState& s = g_screen_state;
    ++f.mission;
    if (!all_missions_open && f.mission > s.highest_military_mission) s.highest_military_mission = f.mission;
    save_settings();
    // An entry without a map, such as the closing story, leaves the feature switches and the local
    // slot as they were, but still goes on to the story screen.
    if (mission_exists(f.mission)) {
        apply_military_mission_unlocks();
        g_net_session.local_slot = 1;
    }
    set_screen(SCREEN_STORY, 0);
    s.briefing_from_game = 0;
    mission_from_list = 0;
}

void advance_economic_campaign() {
    GameFacts& f = g_game_facts;
    ScreenState& s = g_screen_state;
    ++f.mission;
    apply_economic_mission_unlocks();
    if (!all_missions_open && f.mission > s.highest_economic_mission) s.highest_economic_mission = f.mission;
    save_settings();
    int32_t next = SCREEN_VICTORY;
    if (mission_exists(f.mission)) {
        g_net_session.local_slot = 1;
        next = SCREEN_BRIEFING;
    }
    s.briefing_from_game = 0;
    set_screen(next, 0);
    mission_from_list = 0;
}

}  // namespace vk
