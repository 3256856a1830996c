// The drawers of the control panel's building and person pages, with the
// values they show computed apart from the drawing (for the tests). All
// positions are the 800 x 600 panel layout's; panel_x / panel_y turn them
// into screen pixels.
#pragma once

#include <cstdint>

namespace vk {

struct Structure;

int32_t panel_x(int32_t x);
int32_t panel_y(int32_t y);

// The page's picture slot n (in loading order), -1 none; drawn at a layout position.
int32_t panel_picture_slot(int32_t n);
void draw_panel_picture(int32_t n, int32_t x, int32_t y);

// Text (group, item) at a layout position in a font; continuing the line
// (x is then the gap after the previous piece). Returns the pen x.
int32_t panel_text(int32_t group, int32_t item, int32_t x, int32_t y, int32_t font, int32_t continue_run = 0);
int32_t panel_string(const char* text, int32_t x, int32_t y, int32_t font, int32_t continue_run = 0);
int32_t panel_number(int32_t n, int32_t x, int32_t y, int32_t font, int32_t continue_run = 0);

// The popularity a tax level brings (the keep page and the popularity
// report): 0 without population; +25 for levels 0..2 without gold.
int32_t tax_popularity_effect(int32_t level, int32_t population, int32_t gold);
// The popularity a ration level brings: 0 without population, -200 without food.
int32_t ration_popularity_effect(int32_t level, int32_t population, int32_t food_total);
// The variety bonus of the kinds of food eaten: 0, 0, +25, +50, +75.
int32_t food_variety_effect(int32_t kinds);
// The granary's food bar: the first column of the panel layout left out of
// the filled bar for the lord's food bar value (the bar starts at x 31 and
// is full at 12,000; values outside 0..12,000 count as the nearer end).
int32_t food_bar_clip_x(int32_t value);
// The coverage band of the inn and the church pages (0, 25, 50, 75, 100)
// and the next band a player aims for.
int32_t coverage_band(int32_t percent);
int32_t next_coverage_band(int32_t percent);
// The status line's text item of group 18 for the building's workers, or
// -1 when the line shows something else (or nothing).
int32_t building_status_item(const Structure& s);
// The text item of group 52 for a mill's workers (-1 none).
int32_t mill_status_item(const Structure& s);
// The advisor line after a tax change to level L (lines 30..37).
int32_t tax_change_advice_line(int32_t level);
// The face reaction after a tax (or ration) change.
int32_t tax_change_reaction(int32_t level);
int32_t ration_change_reaction(int32_t level);

// The speech of a thought line (0..127) of the person page.
void person_speech_name(int32_t thought, bool female, char* out, int32_t size);

// The content of a page (its drawer), called by the page frame.
void draw_panel_page_content(int32_t page);

// Shared pieces.
void draw_building_status();
void draw_activity_line(int32_t chimp, int32_t x, int32_t y);
void draw_hit_points_bar();
void draw_peasant_count(int32_t user_id);

// Page drawers.
void draw_page_title(int32_t page);
void draw_keep_page();
void draw_inn_page();
void draw_granary_page();
void draw_workshop_page();
void draw_stockpile_page();
void draw_armoury_page();
// The eight stockpile (or armoury) goods of the resources (weapons) report.
void draw_resources_row(bool weapons);
void draw_guild_page(int32_t page);
void draw_market_page();
void draw_market_prices();
void draw_market_stock(int32_t page);
void draw_market_trade();
void draw_stables_page();
void draw_church_page();
void draw_siege_site_page(int32_t page);
void draw_person_page();

// The build progress at which a siege-engine site's page (58 to 62) is
// complete.
int32_t siege_site_full(int32_t page);

}  // namespace vk
