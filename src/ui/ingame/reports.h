// The reports of the control panel: the report menu (page 71) and the eight
// reports of the local lord (popularity, fear factor, population history,
// food, army, resources, weapons, religion), with their own buttons. The
// values each report shows are computed apart from the drawing.
#pragma once

#include <cstdint>

namespace vk {

struct LordRecord;

// The popularity factors as the report shows them (each in hundredths of a
// percent a week; the counters show value / 25).
constexpr int32_t POPULARITY_EXTRA_FACTORS = 7;
struct PopularityFactors {
    int32_t food = 0;
    int32_t tax = 0;
    int32_t crowding = 0;
    int32_t fear = 0;
    int32_t religion = 0;
    int32_t ale = 0;
    // The extra factors: the entertainment flag (+400) and the six event
    // effects, 0 when absent.
    int32_t extra[POPULARITY_EXTRA_FACTORS] = {};
    int32_t extra_count = 0;
    int32_t total = 0;
};
PopularityFactors popularity_report_factors(int32_t lord);

// The advisor line for a popularity of 0..10,000 (the popularity report).
int32_t popularity_advice_line(int32_t popularity);
// The menu's summary texts (items of group 83).
int32_t popularity_band_text(int32_t popularity);
int32_t fear_band_text(int32_t fear_factor);
int32_t economy_state_text(const LordRecord& lord);
// The population graph's scale for the largest sample: top value, factor.
struct PopulationScale {
    int32_t top, factor, label_x;
};
PopulationScale population_graph_scale(int32_t largest);
// The first label of the graph's axis (0 until more than 300 samples).
int32_t population_axis_start(int32_t samples);

// Page actions and draws.
void switch_report_page(int32_t page);
void draw_report_menu_button(int32_t page);
void draw_report_page(int32_t page);
void toggle_popularity_subpage(int32_t user_id);
void draw_popularity_subpage_button(int32_t user_id);
void toggle_food_switch(int32_t index);
void draw_food_switch(int32_t index);
void toggle_army_mode(int32_t user_id);
void draw_army_mode_button(int32_t user_id);
void draw_army_back_button(int32_t user_id);
// The local lord's persons by type (not animals, types 1..66).
void count_army_by_type();

// Counts the army report's frames: true every 41st, when the report counts
// the troops again.
bool army_recount_due();

}  // namespace vk
