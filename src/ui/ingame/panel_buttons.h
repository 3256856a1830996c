// The buttons of the control panel's pages: what the clicking machine
// checks, the command it queues, and the page's own copy of the choice,
// shown at once (presentation: it follows the synchronised value again as
// soon as no command of this player is waiting, so a refused command shows
// the world's value). The receiving side is panel_receivers.*.
#pragma once

#include <cstdint>

namespace vk {

struct LordRecord;
struct Structure;

// Recruiting: 0 cannot, 1 can, 2 not allowed, for types 22..28 and the
// local lord (or the lord given).
int32_t recruit_check(int32_t type);
int32_t recruit_check_for(const LordRecord& lord, int32_t type);
void recruit_refresh();
void recruit_action(int32_t type);
void draw_recruit_button(int32_t type);
void draw_weapon_stock_button(int32_t good);
// What the scenario lets the barracks offer, from the game block's start
// feature words (one per troop type 22..28) and the flags derived from them
// (one per weapon and armour good 17..24, then the horses): a troop type,
// and a good of the armoury's stock buttons (-1 the horses). Types and
// goods outside those ranges count as allowed.
bool scenario_allows_troop(int32_t type);
bool scenario_allows_stock(int32_t good);
// The guilds (pages 23 and 24): the affordability into recruit_ready.
void guild_refresh(int32_t page);
void recruit_engineer_action(int32_t type);
void draw_engineer_button(int32_t type);
void recruit_tunneller_action(int32_t type);
void draw_tunneller_button(int32_t type);
// The peasants free for recruiting: the first peasant counter less the second.
// A recruit's speech plays unless the same troop was recruited within the
// last 8 seconds; a trade's message goes a second after it was set.
bool recruit_speech_due(int32_t type, uint32_t now);
bool trade_message_expired(uint32_t set_at, uint32_t now);
int32_t free_peasants(const LordRecord& lord);
// Page 1's frame entry.
void barracks_frame(int32_t user_id);

// Workshops.
int32_t workshop_product_text(int32_t product);
void building_choice_action(int32_t product);
void draw_product_button(int32_t product);

// Drawbridge and gatehouse.
void drawbridge_action(int32_t setting);
void draw_drawbridge_button(int32_t setting);
void gate_action(int32_t state);
void draw_gate_button(int32_t state);
// The button a gatehouse's or a drawbridge's page draws pressed for the
// building as it stands: the command it has yet to take (10 close, 11 open),
// else its state: 11 while it stands open or opens, 10 while it shuts or
// stands shut.
int32_t gate_setting_shown(const Structure& b);

// Tax.
void tax_slider(int32_t user_id, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value);
void draw_tax_slider(int32_t user_id, int32_t knob_position, int32_t value, int32_t knob_length, int32_t dragging);
void tax_step_action(int32_t id);
void tax_apply_action();

// Rations.
void rations_action(int32_t level);
void draw_ration_button(int32_t level);

// Market.
void show_market_page(int32_t page);
void choose_market_good(int32_t good);
void draw_market_good_button(int32_t good);
// The panel's message code for a buy (sell 0) or a sale (sell 1) of the
// good by the lord now: 0 it may go ahead, else the code of
// LORD_PANEL_MARKET_MESSAGE (1 gold, 2 nothing to sell, 5-7 no granary,
// stockpile or armoury, 8-10 that store full), -1 refused without a
// message (no tradepost, a good the market does not trade).
int32_t market_panel_refusal(int32_t lord, int32_t sell, int32_t good);
void buy_sell_action(int32_t id);
void draw_trade_button(int32_t id);

// Work switch, repair, dogs.
void toggle_building_type_action(int32_t user_id);
void repair_action(int32_t user_id);
void draw_repair_button(int32_t user_id);
void release_dogs_action(int32_t user_id);
void draw_release_dogs_button(int32_t user_id);

// Every frame of screen 16: with no command of this player waiting, the
// page copies follow the lord's synchronised values.
void panel_follow_world(int32_t user_id);

}  // namespace vk
