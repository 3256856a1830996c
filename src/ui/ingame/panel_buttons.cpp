/*
 * Turns clicks on the control panel's pages into chores and draws the buttons those clicks come
 * from. An action checks the panel's lord, and where needed the selected building, tests the
 * request locally and then queues a chore; most settings are also written into the lord's panel
 * fields, so the button shows the choice before the world has changed. The draw callbacks read
 * those fields and set the blocked flag of the current control. panel_follow_world copies the
 * world's values back into the fields once no chore of the local player is pending. The recruit
 * pages share recruit_ready, which a refresh has to set before their buttons and actions use it.
 */
#include "ui/ingame/panel_buttons.h"

#include "buildings/gates.h"
#include "buildings/lords.h"
#include "buildings/market.h"
#include "buildings/structures.h"
#include "missions/scenario.h"
#include "missions/tutorial.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/map_pointer.h"
#include "ui/ingame/panel_pages.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"
#include "world/tile_searcher.h"

#include <algorithm>
#include <initializer_list>

namespace vk {

namespace {

// The sprite collection that the tax slider's track and knob are drawn from.
constexpr int32_t ICONS = 46;
// Counted separately for the barracks, the engineers' guild and the tunnellers' guild, so a line
// in one does not silence another.
constexpr uint32_t SPEECH_THROTTLE_MS = 8000;
constexpr uint32_t MESSAGE_MS = 1000;

// The parameters land in chore_params in list order, before queue_chore is called, so each caller
// must list them in the order its chore type expects. Callers that keep a local copy of the
// setting treat a zero result as not queued and leave that copy alone.
int32_t queue(int32_t type, std::initializer_list<int32_t> params) {
    NetSession& s = g_net_session;
    int32_t i = 0;
    for (int32_t p : params) s.ring.chore_params[i++] = p;
    return s.queue_chore(type);
}

// The person table's recruit test run from the panel. Its horse count
// recounts every lord's free horses, which the world keeps: the counts are
// put back, so the click changes nothing the other machines do not see.
int32_t test_recruit(int32_t type) {
    int16_t horses[LORD_RECORDS];
    for (int32_t k = 0; k < LORD_RECORDS; ++k) horses[k] = g_lords_state.lords[k].free_horses;
    // On a zero result recruit_action reads recruit_fail_reason straight afterwards, so nothing
    // that recruits may come between the two.
    const int32_t ok = g_chimp_manager.recruit_troop(type, 0, g_net_session.local_slot, 1);
    for (int32_t k = 0; k < LORD_RECORDS; ++k) g_lords_state.lords[k].free_horses = horses[k];
    return ok;
}

bool tutorial() { return g_game_facts.game_mode == GAME_MODE_TUTORIAL; }

int32_t gold_of(const LordRecord& l) { return l.goods[GOOD_GOLD]; }

// The recruit gold of a troop: nothing in a networked game that does not
// charge for troops.
int32_t troop_cost(int32_t type) {
    const NetSession& s = g_net_session;
    // Both conditions must hold for free troops: a game that is not networked charges whatever its
    // setup flags say.
    if (s.networked != 0 && s.game_setup_flags == 0) return 0;
    return chimp_recruit_gold(type);
}

// Indexed by type - PERSON_ARCHER, so the entries must stay in the order of the person types from
// archer to knight.
constexpr const char* RECRUIT_SPEECH[7] = {"arch_s2.wav", "cross_s1.wav", "spear_s1.wav", "pike_s1.wav",
                                           "mace_s2.wav", "sword_s2.wav", "knight_s4.wav"};

// The goods a troop type needs (0 none), for the weapon stock highlight.
bool needs_good(int32_t type, int32_t good) {
    // Horses are not in the goods table; -1 stands for them here, in scenario_allows_stock and in
    // draw_weapon_stock_button.
    if (good == -1) return chimp_recruit_needs_horse(type) != 0;
    return chimp_recruit_good(type, 0) == good || chimp_recruit_good(type, 1) == good;
}

void speak(const char* name) { g_sound_director.play_speech(name); }

}  // namespace

// Another troop type speaks at once, the same one after more than 8000 ms. With the last line at
// 1000, a recruit at 9000 stays silent and one at 9001 speaks. The unsigned subtraction stays
// right when the clock wraps round.
bool recruit_speech_due(int32_t type, uint32_t now) {
    const PanelState& p = g_panel_state;
    return type != p.last_recruit_type || now - p.last_recruit_time > SPEECH_THROTTLE_MS;
}

// The comparison is strict: a message set at 5000 still stands at 6000 and has expired at 6001.
bool trade_message_expired(uint32_t set_at, uint32_t now) { return now - set_at > MESSAGE_MS; }

// ---------------------------------------------------------------------------
// Recruiting.

int32_t free_peasants(const LordRecord& l) { return std::max(0, l.peasants_total - l.peasants_arriving); }

// Types outside archer to knight pass here because the map has no flag for them in this range;
// recruit_check_for rejects them itself.
bool scenario_allows_troop(int32_t type) {
    if (type < PERSON_ARCHER || type > PERSON_KNIGHT) return true;
    return g_lords_state.game.map_option_flags[type - PERSON_ARCHER] != 0;
}

// The flags run from GOOD_BOWS to GOOD_METAL_ARMOUR by offset, with horses at index 8. Goods
// outside that range have no flag and count as allowed.
bool scenario_allows_stock(int32_t good) {
    const GameBlock& g = g_lords_state.game;
    if (good == -1) return g.derived_flags[8] != 0;
    if (good < GOOD_BOWS || good > GOOD_METAL_ARMOUR) return true;
    return g.derived_flags[good - GOOD_BOWS] != 0;
}

// Gives 2 when the troop is not offered at all, 0 when gold, goods or a horse are lacking, and 1
// when these suffice. Peasants are not looked at, so a lack of them comes out only at the click,
// through test_recruit.
int32_t recruit_check_for(const LordRecord& l, int32_t type) {
    if (type < PERSON_ARCHER || type > PERSON_KNIGHT || !scenario_allows_troop(type)) return 2;
    if (gold_of(l) < troop_cost(type)) return 0;
    for (int32_t which = 0; which < 2; ++which) {
        const int32_t good = chimp_recruit_good(type, which);
        // A troop may need fewer than two goods; an empty place holds 0 and must not be looked up
        // as a good.
        if (good > 0 && l.goods[good] <= 0) return 0;
    }
    if (chimp_recruit_needs_horse(type) != 0 && l.free_horses <= 0) return 0;
    return 1;
}

int32_t recruit_check(int32_t type) {
    const LordRecord* l = panel_lord();
    return l != nullptr ? recruit_check_for(*l, type) : 0;
}

// Stores the result for each troop type so that draw_recruit_button need not work it out every
// frame. Until recruit_ready is set, the recruit and stock buttons stay blocked and undrawn.
void recruit_refresh() {
    PanelState& p = g_panel_state;
    for (int32_t t = PERSON_ARCHER; t <= PERSON_KNIGHT; ++t) p.recruit_check[t - PERSON_ARCHER] = recruit_check(t);
    p.recruit_ready = 1;
}

// Works in two stages: recruit_check looks at the scenario and the stock, then test_recruit tries
// the recruiting itself, which can still fail, for example for want of a peasant. The chore is
// queued when both agree.
void recruit_action(int32_t type) {
    const LordRecord* l = panel_lord();
    if (l == nullptr || type < PERSON_ARCHER || type > PERSON_KNIGHT) return;
    PanelState& p = g_panel_state;
    const int32_t check = recruit_check(type);
    if (check == 1) {
        ChimpManager& m = g_chimp_manager;
        if (test_recruit(type) != 0) {
            queue(CHORE_RECRUIT, {type});
            recruit_refresh();
            play_effect(181);
            const uint32_t now = panel_clock();
            if (recruit_speech_due(type, now)) {
                speak(RECRUIT_SPEECH[type - PERSON_ARCHER]);
                p.last_recruit_type = type;
                p.last_recruit_time = now;
            }
            return;
        }
        // Gold and goods appear here as well as in recruit_check because the trial makes its own
        // tests. Any other reason ends the click without speech.
        switch (m.recruit_fail_reason) {
            case RECRUIT_FAIL_GOLD: g_text_system.play_cannot_advice(1, 3); break;
            case RECRUIT_FAIL_NO_PEASANT: speak("other_warning5.wav"); break;
            case RECRUIT_FAIL_GOODS: speak("other_warning6.wav"); break;
            default: break;
        }
        return;
    }
    // Gold comes first, so a lord short of both gold and weapons hears the gold advice. A troop
    // the scenario forbids gives check 2 and, with enough gold, no speech.
    if (gold_of(*l) < troop_cost(type)) g_text_system.play_cannot_advice(1, 3);
    else if (check == 0) speak("other_warning6.wav");
}

void draw_recruit_button(int32_t type) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    const PanelState& p = g_panel_state;
    // Blocked is set before the tests, so each early return leaves the control blocked and
    // undrawn.
    cc.blocked = 1;
    if (p.recruit_ready == 0 || type < PERSON_ARCHER || type > PERSON_KNIGHT) return;
    const int32_t check = p.recruit_check[type - PERSON_ARCHER];
    if (check == 2) return;
    cc.blocked = 0;
    // draw_weapon_stock_button reads this to highlight the goods the troop needs, so the recruit
    // buttons have to be drawn before the stock.
    if (cc.hover != 0) hovered_recruit = type - PERSON_ARCHER;
    if (check == 1) {
        draw_current_sprite_button();
        return;
    }
    // A troop that cannot be afforded gets another picture but is not blocked: the click must
    // still reach recruit_action, which speaks the reason.
    const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
    if (e != nullptr) g_sprite_store.draw_image(e->collection, e->base_frame + 7, cc.x, cc.y);
}

void draw_weapon_stock_button(int32_t good) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    const LordRecord* l = panel_lord();
    // Stays blocked on every path, as these controls show the stock and take no click.
    cc.blocked = 1;
    if (g_panel_state.recruit_ready == 0 || l == nullptr || !scenario_allows_stock(good)) return;
    const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
    if (e == nullptr) return;
    const int32_t amount = good == -1 ? l->free_horses : good >= 0 && good < GOOD_SLOTS ? l->goods[good] : 0;
    const bool highlighted = hovered_recruit >= 0 && needs_good(hovered_recruit + PERSON_ARCHER, good);
    int32_t frame = e->base_frame;
    // The highlight wins over the look of an empty stock, so a missing weapon of the hovered troop
    // is still marked. Without a highlight, an amount of 0 adds 9 to the base frame.
    if (highlighted) frame += 287;
    else if (amount <= 0) frame += 9;
    g_sprite_store.draw_image(e->collection, frame, cc.x, cc.y);
    // Zero is never printed; a negative amount would appear only under the highlight.
    if (amount != 0 && (highlighted || amount > 0))
        g_text_system.draw_number(amount, cc.x + 8, cc.y + 40, 0, 0x00B8EEFB, 18, 0, 0);
}

// Has to run before the frame's recruit buttons. Without the reset, the weapons of the last
// hovered troop would stay highlighted after the pointer has left it.
void barracks_frame(int32_t) { hovered_recruit = -1; }

// Overwrites the same recruit_ready the barracks uses. The engineers' guild is ready from 4 gold,
// the cost tested for a ladderman, and other pages from 30. With 10 gold the engineers' page is
// therefore open although an engineer is still too dear.
void guild_refresh(int32_t page) {
    const LordRecord* l = panel_lord();
    const int32_t gold = l != nullptr ? gold_of(*l) : 0;
    g_panel_state.recruit_ready = page == PAGE_ENGINEERS_GUILD ? (gold > 3 ? 1 : 0) : (gold >= 30 ? 1 : 0);
}

void recruit_engineer_action(int32_t type) {
    // Refreshed at the click, so that the test below does not rest on gold counted earlier.
    guild_refresh(PAGE_ENGINEERS_GUILD);
    const LordRecord* l = panel_lord();
    if (g_panel_state.recruit_ready == 0 || l == nullptr) return;
    if (type != PERSON_LADDERMAN && type != PERSON_ENGINEER) return;
    // The reason for a refusal is worked out from the gold. An engineer asked for with 10 gold
    // passes the page's limit of 4, is refused and, as 10 is below 30, gets units_warning3; with
    // 30 or more the line is other_warning5.
    if (g_chimp_manager.recruit_special_unit(type, 0, g_net_session.local_slot, 1) == 0) {
        const int32_t needed = type == PERSON_LADDERMAN ? 4 : 30;
        speak(gold_of(*l) < needed ? "units_warning3.wav" : "other_warning5.wav");
        return;
    }
    queue(CHORE_RECRUIT, {type});
    guild_refresh(PAGE_ENGINEERS_GUILD);
    play_effect(181);
    PanelState& p = g_panel_state;
    const uint32_t now = panel_clock();
    // The guild keeps its own last type and time, with the same rule as recruit_speech_due.
    if (type != p.guild_last_type || now - p.guild_last_time > SPEECH_THROTTLE_MS) {
        speak(type == PERSON_LADDERMAN ? "ladder_s1.wav" : "engineer_s2.wav");
        p.guild_last_type = type;
        p.guild_last_time = now;
    }
}

void draw_engineer_button(int32_t type) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    const LordRecord* l = panel_lord();
    cc.blocked = 1;
    if (g_panel_state.recruit_ready == 0 || l == nullptr) return;
    cc.blocked = 0;
    // Between 4 and 29 gold the engineer's button shows frame 22 but stays clickable, so that the
    // click can speak the refusal. Below 4 the return above has already blocked both buttons.
    const int32_t needed = type == PERSON_LADDERMAN ? 4 : 30;
    if (gold_of(*l) >= needed) draw_current_sprite_button();
    else draw_sprite_button_frame(22);
}

void recruit_tunneller_action(int32_t) {
    // Sets recruit_ready from 30 gold up, so a click with less ends at the next test without
    // speech.
    guild_refresh(PAGE_TUNNELLERS_GUILD);
    const LordRecord* l = panel_lord();
    if (g_panel_state.recruit_ready == 0 || l == nullptr) return;
    if (g_chimp_manager.recruit_special_unit(PERSON_TUNNELER, 0, g_net_session.local_slot, 1) == 0) {
        speak(gold_of(*l) >= 30 ? "other_warning5.wav" : "units_warning3.wav");
        return;
    }
    queue(CHORE_RECRUIT, {PERSON_TUNNELER});
    guild_refresh(PAGE_TUNNELLERS_GUILD);
    play_effect(181);
    PanelState& p = g_panel_state;
    const uint32_t now = panel_clock();
    // One troop type is made here, so the time alone decides whether the line is due.
    if (now - p.tunneller_last_time > SPEECH_THROTTLE_MS) {
        speak("tunnel_s2.wav");
        p.tunneller_last_time = now;
    }
}

void draw_tunneller_button(int32_t) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    const LordRecord* l = panel_lord();
    // Reads the gold directly instead of recruit_ready and leaves the button unblocked even when
    // the lord cannot pay.
    cc.blocked = 0;
    if (l != nullptr && gold_of(*l) >= 30) draw_current_sprite_button();
    else draw_sprite_button_frame(22);
}

// ---------------------------------------------------------------------------
// Workshops.

int32_t workshop_product_text(int32_t product) {
    switch (product) {
        case GOOD_BOWS: return 7;
        case GOOD_CROSSBOWS: return 8;
        case GOOD_SPEARS: return 9;
        case GOOD_PIKES: return 10;
        case GOOD_MACES: return 6;
        case GOOD_SWORDS: return 5;
        default: return 0;
    }
}

namespace {

// The product's panel option (-1: always allowed).
int32_t product_option(int32_t product) {
    if (product == GOOD_CROSSBOWS) return 0;
    if (product == GOOD_PIKES) return 1;
    if (product == GOOD_SWORDS) return 2;
    return -1;
}

}  // namespace

// The serial goes along with the slot number, so the chore names both the slot and the particular
// building meant in it.
void building_choice_action(int32_t product) {
    Structure* s = panel_structure();
    LordRecord* l = panel_lord();
    if (s == nullptr || l == nullptr) return;
    const int32_t option = product_option(product);
    if (option >= 0 && panel_option_flags[option] == 0) return;
    if (queue(CHORE_SET_PRODUCT, {g_panel_selection.building, product, s->serial}) == 0) return;
    // Written after the chore was accepted; a refused one leaves the old product's button pressed.
    lord_panel_field(*l, LORD_PANEL_PRODUCT) = product;
}

void draw_product_button(int32_t product) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    const LordRecord* l = panel_lord();
    const int32_t option = product_option(product);
    if (option >= 0 && panel_option_flags[option] == 0) {
        cc.blocked = 1;
        return;
    }
    cc.blocked = 0;
    const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
    // The panel field decides which button looks pressed, not the building's own product, so a new
    // choice shows while its chore is still waiting.
    if (l != nullptr && e != nullptr && l->panel[LORD_PANEL_PRODUCT] == product)
        g_sprite_store.draw_image(e->collection, e->base_frame + 1, cc.x, cc.y);
    else draw_current_sprite_button();
}

// ---------------------------------------------------------------------------
// Drawbridge and gatehouse.

namespace {

// Shared by the drawbridge, gate and ration buttons: the one whose value equals the chosen value
// gets the frame after its base frame, the others their normal look.
void draw_pressed_if(int32_t chosen, int32_t value) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    cc.blocked = 0;
    const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
    if (e != nullptr && chosen == value) g_sprite_store.draw_image(e->collection, e->base_frame + 1, cc.x, cc.y);
    else draw_current_sprite_button();
}

}  // namespace

void drawbridge_action(int32_t setting) {
    const Structure* s = panel_structure();
    LordRecord* l = panel_lord();
    // The setting goes into the chore unchanged, so anything but the two known values is dropped
    // here.
    if (s == nullptr || l == nullptr || (setting != 10 && setting != 11)) return;
    if (queue(CHORE_SET_DRAWBRIDGE, {g_panel_selection.building, setting, s->serial}) == 0) return;
    lord_panel_field(*l, LORD_PANEL_DRAWBRIDGE) = setting;
}

void draw_drawbridge_button(int32_t setting) {
    UiDrawTarget back(0);
    const LordRecord* l = panel_lord();
    // Without a lord the chosen value is 0, which is neither 10 nor 11, so neither button looks
    // pressed.
    draw_pressed_if(l != nullptr ? l->panel[LORD_PANEL_DRAWBRIDGE] : 0, setting);
}

void gate_action(int32_t state) {
    const Structure* s = panel_structure();
    LordRecord* l = panel_lord();
    if (s == nullptr || l == nullptr || (state != 10 && state != 11)) return;
    if (queue(CHORE_OPEN_CLOSE_GATE, {g_panel_selection.building, state, s->serial}) == 0) return;
    lord_panel_field(*l, LORD_PANEL_GATE) = state;
    // Sounds at the click, once the chore is queued, and does not wait for the gate to move.
    play_effect(state == 10 ? 140 : 142);
}

// A command still waiting in the building wins over its state: an open gate that has been told to
// close already shows as closed. Without a command, open and opening count as open and every other
// state as closed.
int32_t gate_setting_shown(const Structure& b) {
    const bool bridge = b.type == BUILDING_DRAWBRIDGE;
    const uint8_t command = bridge ? b.bridge_command : b.gate_command;
    if (command == GATE_COMMAND_CLOSE || command == GATE_COMMAND_OPEN) return command;
    const uint8_t state = bridge ? b.bridge_state : b.gate_state;
    return state == GATE_OPEN || state == GATE_OPENING ? GATE_COMMAND_OPEN : GATE_COMMAND_CLOSE;
}

void draw_gate_button(int32_t state) {
    UiDrawTarget back(0);
    const LordRecord* l = panel_lord();
    draw_pressed_if(l != nullptr ? l->panel[LORD_PANEL_GATE] : 0, state);
}

// ---------------------------------------------------------------------------
// Tax.

void tax_slider(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    LordRecord* l = panel_lord();
    if (l == nullptr) return;
    // The slider changes this draft level alone. Nothing is queued until tax_apply_action compares
    // it with the sent level.
    int32_t& level = lord_panel_field(*l, LORD_PANEL_TAX_LEVEL);
    switch (sub_command) {
        case SLIDER_INIT:
            if (min != nullptr) *min = 0;
            if (max != nullptr) *max = 9;
            if (value != nullptr) *value = std::clamp(level, 0, 9);
            break;
        case SLIDER_REFRESH:
            if (value != nullptr) *value = std::clamp(level, 0, 9);
            break;
        case SLIDER_PAGED:
        case SLIDER_DRAGGED:
            // Clamped on the way in, so the draft stays within 0 to 9 whatever position the slider
            // reports.
            if (value != nullptr) level = std::clamp(*value, 0, 9);
            break;
        case SLIDER_WHEEL_AWAY: level = std::max(0, level - 1); break;
        case SLIDER_WHEEL_TOWARD: level = std::min(9, level + 1); break;
        default: break;
    }
}

void draw_tax_slider(int32_t, int32_t knob_position, int32_t, int32_t, int32_t) {
    UiDrawTarget back(0);
    const CurrentControl& cc = current_control;
    SpriteStore& s = g_sprite_store;
    // The track is laid in steps of 26 pixels until the width is covered: a width of 100 puts
    // pieces at 0, 26, 52 and 78. The knob is drawn afterwards so that it lies on top.
    for (int32_t x = 0; x < cc.width; x += 26) s.draw_image(ICONS, 281, cc.x + x, cc.y);
    s.draw_image(ICONS, 280, cc.x + knob_position, cc.y - 5);
}

void tax_step_action(int32_t id) {
    LordRecord* l = panel_lord();
    if (l == nullptr) return;
    int32_t& level = lord_panel_field(*l, LORD_PANEL_TAX_LEVEL);
    // The ids -1 and -2 are the steps down and up, and the level stops at 0 and 9. Like the
    // slider, this moves the draft and queues nothing.
    if (id == -1) level = std::max(0, level - 1);
    else if (id == -2) level = std::min(9, level + 1);
}

void tax_apply_action() {
    LordRecord* l = panel_lord();
    if (l == nullptr) return;
    int32_t& level = lord_panel_field(*l, LORD_PANEL_TAX_LEVEL);
    int32_t& sent = lord_panel_field(*l, LORD_PANEL_SENT_TAX_LEVEL);
    level = std::clamp(level, 0, 9);
    // Applying an unchanged level queues nothing, so repeated clicks do not fill the ring.
    if (level == sent) return;
    if (tutorial()) {
        // When the tutorial refuses the level, the draft falls back to the last sent one, so the
        // slider does not go on showing a tax that was not set.
        if (tutorial_allows(TUTORIAL_GATE_TAX, level) == 0) {
            tutorial_mark_event();
            level = sent;
            return;
        }
        tutorial_note_action(TUTORIAL_ACTION_TAX_SET, level);
    }
    if (queue(CHORE_SET_TAX, {level}) == 0) {
        level = sent;
        return;
    }
    // Setting the lowest bit keeps the stored time from being 0: a clock of 5000 is kept as 5001.
    lord_panel_field(*l, LORD_PANEL_CHANGE_TIME) = static_cast<int32_t>(panel_clock() | 1u);
    // Makes draft and sent level equal again, which is what lets panel_follow_world take over the
    // world's tax.
    sent = level;
}

// ---------------------------------------------------------------------------
// Rations.

void rations_action(int32_t level) {
    LordRecord* l = panel_lord();
    // Rations have no draft as the tax has: a click on one of the levels 0 to 4 is queued at once.
    if (l == nullptr || level < 0 || level > 4) return;
    if (tutorial()) {
        // The tutorial is asked before anything is queued or written, so a refused click leaves
        // the shown level as it was.
        if (tutorial_allows(TUTORIAL_GATE_RATIONS, level) == 0) {
            tutorial_mark_event();
            return;
        }
        tutorial_note_action(TUTORIAL_ACTION_RATIONS_SET, level);
    }
    if (queue(CHORE_SET_RATIONS, {level}) == 0) return;
    lord_panel_field(*l, LORD_PANEL_RATION_LEVEL) = level;
    lord_panel_field(*l, LORD_PANEL_CHANGE_TIME) = static_cast<int32_t>(panel_clock() | 1u);
}

void draw_ration_button(int32_t level) {
    UiDrawTarget back(0);
    const LordRecord* l = panel_lord();
    // Without a lord the value is -1 and not 0, because 0 is a real ration level and its button
    // would look pressed.
    draw_pressed_if(l != nullptr ? l->panel[LORD_PANEL_RATION_LEVEL] : -1, level);
}

// ---------------------------------------------------------------------------
// Market.

void show_market_page(int32_t page) {
    // The page is set before the switch, so it is already in place when the screen changes.
    g_screen_state.info_page = page;
    set_screen(SCREEN_GAME_INFO, 0);
}

void choose_market_good(int32_t good) {
    LordRecord* l = panel_lord();
    // A good that may not be traded leaves both the chosen good and the page as they are.
    if (l == nullptr || g_lords_state.market_good_enabled(good) == 0) return;
    lord_panel_field(*l, LORD_PANEL_MARKET_GOOD) = good;
    show_market_page(PAGE_MARKET_TRADE);
}

void draw_market_good_button(int32_t good) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    if (g_lords_state.market_good_enabled(good) == 0) {
        cc.blocked = 1;
        return;
    }
    cc.blocked = 0;
    draw_current_sprite_button();
}

// Gives 0 when the trade is allowed, a positive message number when it is refused with a text, and
// -1 when it is refused without one. The -1 matters: a message number of 0 would otherwise read as
// permission.
int32_t market_panel_refusal(int32_t lord, int32_t sell, int32_t good) {
    const int32_t refusal = g_lords_state.market_trade_refusal(lord, sell, good);
    if (refusal == MARKET_OK) return 0;
    const int32_t message = market_refusal_message(refusal, good);
    return message != 0 ? message : -1;
}

// The ids are 0 buy, 1 sell, 2 previous good and 3 next good. A trade is tested locally first, and
// a refusal sets the message that draw_trade_button shows instead of the price line.
void buy_sell_action(int32_t id) {
    LordRecord* l = panel_lord();
    if (l == nullptr) return;
    int32_t& good = lord_panel_field(*l, LORD_PANEL_MARKET_GOOD);
    // The field is used as an index into the goods, so a value out of range is put back to 0. As
    // good is a reference, this also corrects the stored choice.
    if (good < 0 || good >= GOOD_SLOTS) good = 0;
    const LordsState& ls = g_lords_state;
    if (id == 2 || id == 3) {
        int32_t next = id == 2 ? ls.previous_market_good(good) : ls.next_market_good(good);
        // Good 8 is not kept as a choice; a step in either direction that lands on it is turned
        // into pitch.
        if (next == 8) next = GOOD_PITCH;
        good = next;
        show_market_page(PAGE_MARKET_TRADE);
        return;
    }
    if (id != 0 && id != 1) return;
    int32_t& message = lord_panel_field(*l, LORD_PANEL_MARKET_MESSAGE);
    const int32_t refusal = market_panel_refusal(g_net_session.local_slot, id, good);
    if (refusal < 0) return;
    if (refusal != 0) {
        // Indexed by the message number. A message above 10 is still shown as text but has no
        // entry here and is not spoken.
        static constexpr const char* SPEECH[11] = {"",
                                                   "space_warning8.wav",
                                                   "space_warning7.wav",
                                                   "",
                                                   "",
                                                   "space_warning1.wav",
                                                   "space_warning2.wav",
                                                   "space_warning3.wav",
                                                   "space_warning4.wav",
                                                   "space_warning5.wav",
                                                   "space_warning6.wav"};
        message = refusal;
        lord_panel_field(*l, LORD_PANEL_MARKET_MESSAGE_TIME) = static_cast<int32_t>(panel_clock());
        if (refusal >= 1 && refusal <= 10) speak(SPEECH[refusal]);
        return;
    }
    play_effect(26);
    // Clears an earlier refusal, so that hovering shows the price line again at once.
    message = 0;
    queue(CHORE_TRADE, {id, good});
}

void draw_trade_button(int32_t id) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    LordRecord* l = panel_lord();
    const LordsState& ls = g_lords_state;
    if (l == nullptr) return;
    if (id == 2 || id == 3) {
        if (ls.market_has_choice() == 0) {
            cc.blocked = 1;
            return;
        }
        cc.blocked = 0;
        // Moves the control's own position, so the arrow is drawn 4 pixels to the left while
        // hovered.
        if (id == 2 && cc.hover != 0) cc.x -= 4;
        draw_current_sprite_button();
        return;
    }
    cc.blocked = 0;
    const int32_t good = l->panel[LORD_PANEL_MARKET_GOOD];
    const int32_t local = g_net_session.local_slot;
    draw_current_sprite_button();
    // Buying shows the good's buy price, selling the value of the lot the local lord could sell,
    // which is why only the second asks for the lord.
    const int32_t price = id == 0 ? ls.market_buy_price(good) : ls.market_sell_lot_value(local, good);
    TextSystem& t = g_text_system;
    t.draw_text(get_text(44, id + 5), cc.x, cc.y + cc.height / 2 - 6, cc.width, 0x00FFFFFF, 17, 0, 0);
    t.draw_number(price, cc.x + cc.width + 20, cc.y + cc.height / 2 - 6, 0, 0x00FFFFFF, 17, 0, 0);
    if (cc.hover == 0) return;
    int32_t& message = lord_panel_field(*l, LORD_PANEL_MARKET_MESSAGE);
    if (message != 0) {
        panel_text(44, message + 8, 220, 583, 18);
        // Tested after the text was drawn, so an expired message appears in this one frame more
        // and the price line follows in the next. This runs only while the button is hovered.
        if (trade_message_expired(static_cast<uint32_t>(l->panel[LORD_PANEL_MARKET_MESSAGE_TIME]), panel_clock()))
            message = 0;
        return;
    }
    const int32_t amount = id == 0 ? MARKET_BUY_LOT : ls.market_sell_lot_size(local, good);
    // One line: each part starts where the one before it ended (the text
    // system's running width) plus a gap.
    constexpr int32_t x = 220 + 4;
    // The first part starts the line afresh at 220. The following ones pass 224, 228, 232 and 236,
    // each 4 more than the one before, to which the running width is added.
    panel_text(44, id + 5, 220, 583, 18);
    panel_number(amount, x, 583, 18, 1);
    panel_text(2, good, x + 4, 583, 18, 1);
    panel_number(price, x + 8, 583, 18, 1);
    panel_text(44, 12, x + 12, 583, 18, 1);
}

// ---------------------------------------------------------------------------
// Work switch, repair, dogs.

void toggle_building_type_action(int32_t) {
    const Structure* s = panel_structure();
    if (s == nullptr) return;
    // The tutorial keeps every building at work: the switch only notes the try.
    if (tutorial()) {
        tutorial_mark_event();
        return;
    }
    // Sends the building's type and neither its slot nor its serial: the selected building merely
    // tells which type is meant.
    queue(CHORE_TOGGLE_WORK, {s->type});
}

void repair_action(int32_t) {
    const Structure* s = panel_structure();
    const LordRecord* l = panel_lord();
    if (s == nullptr || l == nullptr) return;
    StructureTable& t = g_structure_table;
    // Has to come before the lines below, since it leaves the cost in repair_wood and
    // repair_stone, which are compared with the stock and sent in the chore. A zero result means
    // there is nothing to repair.
    if (t.structure_repair_cost(g_panel_selection.building) == 0) return;
    // Wood is tested first, so a lord short of both hears about the wood.
    if (l->goods[GOOD_WOOD] < t.repair_wood) g_text_system.play_cannot_advice(1, 5);
    else if (l->goods[GOOD_STONE] < t.repair_stone) g_text_system.play_cannot_advice(1, 6);
    else queue(CHORE_REPAIR_BUILDING, {g_panel_selection.building, t.repair_wood, t.repair_stone, s->serial});
}

// These affect the look of the repair button alone. A networked game uses half the distance, so an
// enemy at distance 20 greys the button in other games but not there.
constexpr int32_t REPAIR_ENEMY_RADIUS = 30, REPAIR_ENEMY_RADIUS_NETWORKED = 15;

void draw_repair_button(int32_t) {
    UiDrawTarget back(0);
    const Structure* s = panel_structure();
    const bool needs = s != nullptr && s->hit_points < s->max_hit_points;
    // Greyed (the click still works) while an enemy is near or nothing
    // needs mending.
    bool enemy_near = false;
    if (s != nullptr)
        enemy_near = g_tile_searcher.enemy_unit_within(s->owner, s->tile_x, s->tile_y,
                                                       g_net_session.networked != 0 ? REPAIR_ENEMY_RADIUS_NETWORKED
                                                                                    : REPAIR_ENEMY_RADIUS) != 0;
    current_control.blocked = 0;
    draw_text_button(needs && !enemy_near ? 0 : 8, 0);
    const CurrentControl& cc = current_control;
    const char* label = get_text(8, 257);
    g_text_system.draw_text(label, cc.x, cc.y + cc.height / 2 - 6, cc.width, 0x00FFFFFF, 18, 0, 0);
}

void release_dogs_action(int32_t) {
    const Structure* s = panel_structure();
    LordRecord* l = panel_lord();
    if (s == nullptr || l == nullptr || lord_dogs_released(*l) != 0) return;
    if (queue(CHORE_RELEASE_DOGS, {g_panel_selection.building, s->serial}) == 0) return;
    // Set here as well as by way of the chore, so that a second click is turned away before the
    // first has taken effect.
    lord_dogs_released(*l) = 1;
    play_effect(78);
    set_screen(SCREEN_GAME, 0);
}

void draw_release_dogs_button(int32_t) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    const LordRecord* l = panel_lord();
    if (l == nullptr || l->panel_68[0] != 0) {
        cc.blocked = 1;
        return;
    }
    cc.blocked = 0;
    draw_text_button(cc.hover != 0 ? 0 : 4, 0);
    g_text_system.draw_text(get_text(210, 1), cc.x, cc.y + cc.height / 2 - 6, cc.width, 0x00FFFFFF, 18, 0, 0);
}

// ---------------------------------------------------------------------------

void panel_follow_world(int32_t) {
    LordRecord* l = panel_lord();
    if (l == nullptr) return;
    const NetSession& s = g_net_session;
    const int32_t slot = s.local_slot;
    // While a chore of this player waits, the world still holds the old value, and copying it back
    // would make the button jump to the old setting and then to the new one.
    if (slot < 0 || slot > 8 || s.ring.pending_by_slot[slot] > 0) return;
    // Nothing of this player waits: the page shows the world's values.
    const int32_t page = current_panel_page();
    // A tax moved but not yet applied must survive: with 3 sent and the draft at 5 nothing is
    // copied. With both at 3 and the world at 4, both become 4.
    if (page == PAGE_KEEP &&
        lord_panel_field(*l, LORD_PANEL_TAX_LEVEL) == lord_panel_field(*l, LORD_PANEL_SENT_TAX_LEVEL)) {
        lord_panel_field(*l, LORD_PANEL_TAX_LEVEL) = l->tax_level;
        lord_panel_field(*l, LORD_PANEL_SENT_TAX_LEVEL) = l->tax_level;
    }
    if (page == PAGE_GRANARY) lord_panel_field(*l, LORD_PANEL_RATION_LEVEL) = l->ration_level;
    const Structure* b = panel_structure();
    // Tax and rations belong to the lord and are handled above; what follows is read from the
    // selected building.
    if (b == nullptr) return;
    if (page == PAGE_FLETCHER || page == PAGE_BLACKSMITH || page == PAGE_POLETURNER)
        lord_panel_field(*l, LORD_PANEL_PRODUCT) = b->chosen_product;
    // The gate's and the bridge's pages press the button of the building as
    // it stands (the command it took is gone from it once it moves).
    if (page == PAGE_GATEHOUSE && is_gate_type(b->type)) lord_panel_field(*l, LORD_PANEL_GATE) = gate_setting_shown(*b);
    // The type is tested besides the page because gate_setting_shown picks the bridge's or the
    // gate's fields by the type of the building.
    if (page == PAGE_DRAWBRIDGE && b->type == BUILDING_DRAWBRIDGE)
        lord_panel_field(*l, LORD_PANEL_DRAWBRIDGE) = gate_setting_shown(*b);
}

}  // namespace vk
