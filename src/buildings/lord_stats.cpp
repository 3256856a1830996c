/*
 * Turns the raw counts in the lord records into the population figures, books units as they are
 * lost, and builds a page of debug numbers. The periodic pass derives population first, because
 * the monthly history and the highest-population record are both taken from it. Loss tallies are
 * separate and run once per call for a given person, who must still be in the person table so that
 * type, crew and last attacker can be read. The debug page goes through three stages: values are
 * gathered into a plain struct, laid out as positioned items, then drawn. The layout measures
 * text, so it depends on the text system's font widths.
 */
#include "buildings/lord_stats.h"

#include "buildings/game_tick.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "missions/scenario_runtime.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/combat.h"
#include "people/missiles.h"
#include "platform/core/math_scratch.h"
#include "platform/text/fonts.h"
#include "net/game_notices.h"
#include "military/siege_ai.h"
#include "military/tribe_table.h"
#include "net/game_sync.h"
#include "world/camera.h"
#include "world/region_links.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace vk {

// This is another name for the block inside the game state, not a copy, so whatever is written
// through it changes that state.
LordStatistics& g_lord_statistics = g_lords_state.game.lord_statistics;

void clear_lord_statistics() { g_lord_statistics = LordStatistics{}; }

namespace {

bool is_siege_engine(int32_t type) {
    switch (type) {
        case PERSON_CATAPULT:
        case PERSON_TREBUCHET:
        case PERSON_MANGONEL:
        case PERSON_SIEGE_TOWER:
        case PERSON_BATTERING_RAM:
        case PERSON_PORTABLE_SHIELD:
        case PERSON_BALLISTA: return true;
        default: return false;
    }
}

// 1 when the personal person of a record pair still lives under its serial.
int32_t still_recorded(int32_t index, int32_t serial) {
    const Chimp* c = g_chimp_manager.at(index);
    return (c != nullptr && c->status != CHIMP_FREE && c->serial == serial) ? 1 : 0;
}

// The sum is formed in 64 bits and then clamped, so a total at INT32_MAX stays there instead of
// wrapping to a negative number.
int32_t add_saturated(int32_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

}  // namespace

// Works out each lord's derived figures from counts that must already be filled in. With 60 people
// seen, 10 in the barracks, 5 non-citizens and 2 drunkards, 43 remain; a living lord, lady and
// jester bring the population to 40.
void LordsState::record_lord_stats() {
    GameBlock& g = game;
    const bool month = g.new_month != 0;
    LordStatistics& stats = g_lord_statistics;
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        LordRecord& l = lords[k];
        int32_t population = l.people_seen - l.barracks_count - l.non_citizens - l.drunkards;
        population -= still_recorded(l.lord_chimp, l.lord_serial) + still_recorded(l.lady, l.lady_serial) +
                      still_recorded(l.jester, l.jester_serial);
        // The counts can subtract to less than nothing; readers of population get 0 instead.
        l.population = std::max(0, population);
        l.may_emigrate = std::max(0, l.workers_seen - l.peasants_at_campfire);
        // The test for blessed people also keeps a zero total away from the percentage when nobody
        // was counted. With 30 blessed and 10 unblessed, the call gets 30 out of 40.
        l.religion_coverage =
            l.blessed_count > 0 ? as_percent(l.blessed_count, l.blessed_count + l.unblessed_count) : 0;
        if (month) {
            int16_t* history = g.population_history[k];
            // Capped before the cast, because a larger population would not fit the 16-bit history
            // entry.
            const int16_t value = static_cast<int16_t>(std::min(l.population, int32_t{INT16_MAX}));
            // The month count is raised only after the loop, so all lords write to the same column
            // of the history.
            const int32_t recorded = std::max(0, g.population_months);
            if (recorded < POPULATION_HISTORY_MONTHS) {
                history[recorded] = value;
            } else {
                // Once the history is full, the oldest month drops off the front and the new one
                // takes the last place. The ranges overlap, which memmove allows and memcpy does
                // not.
                std::memmove(history, history + 1, sizeof(int16_t) * (POPULATION_HISTORY_MONTHS - 1));
                history[POPULATION_HISTORY_MONTHS - 1] = value;
            }
        }
        stats.highest_population[k] = std::max(stats.highest_population[k], l.population);
        game_stats_note_population(k, l.population);
    }
    // The count goes on rising past the length of the history, which is what selects the shifting
    // branch; the test stops it before it overflows.
    if (month && g.population_months < INT32_MAX) ++g.population_months;
    update_food_variety();
}

// Books one lost unit against its owner and credits the last attacker. An unknown lord or person
// leaves every tally alone.
void LordsState::tally_unit(int32_t lord_no, int32_t person) {
    LordRecord* l = lord(lord_no);
    const Chimp* c = g_chimp_manager.at(person);
    if (l == nullptr || c == nullptr) return;
    if (is_siege_engine(c->type)) {
        // A siege engine counts as the people working it: a crew of 3 adds 3 units at an
        // engineer's points each, and an engine without a crew adds nothing.
        const int32_t crew = std::max<int32_t>(0, c->crew);
        l->units_lost = add_saturated(l->units_lost, crew);
        // Multiplied in 64 bits, so the product cannot overflow before the clamp sees it.
        l->units_lost_value = add_saturated(l->units_lost_value, int64_t{troop_points_of_type(PERSON_ENGINEER)} * crew);
    } else {
        l->units_lost = add_saturated(l->units_lost, 1);
        l->units_lost_value = add_saturated(l->units_lost_value, troop_points_of_type(c->type));
    }
    const int32_t killer = c->last_attacker_player;
    if (killer >= 1 && killer <= 8) {
        l->last_killer = killer;
        // Any attacker from 1 to 8 becomes the last killer, but only 2 to 5 also set a flag, at
        // places 1 to 4.
        if (killer >= 2 && killer <= 5) l->killed_by[killer - 1] = 1;
    }
    scenario_note_unit_lost(lord_no, killer);
    // Attacker 0 is accepted here, unlike above, and has its own row in the matrix. The matrix is
    // filled in networked sessions only.
    if (g_net_session.networked != 0 && killer >= 0 && killer <= 8) ++g_lord_statistics.kill_matrix[killer][lord_no];
    game_stats_note_kill(killer, lord_no);
    if (c->selected != 0) post_game_notice(NOTICE_REDRAW_PANEL);
}

namespace {

// The sync checksum for the page, taken at most once a tick: the page is
// drawn every frame and the sum walks the whole synchronised state.
uint32_t debug_sync_checksum() {
    // Starting at -1 makes the first call compute the sum even at tick 0. Changes made later
    // within the same tick do not show until the next one.
    static int32_t taken_at = -1;
    static uint32_t sum = 0;
    if (taken_at != g_game_tick.ticks_run) {
        taken_at = g_game_tick.ticks_run;
        sum = sync_state_checksum();
    }
    return sum;
}

}  // namespace

// Copies the figures from their various tables into one struct, without changing the game state.
// For a lord number with no record the lord's own fields stay 0, while the figures for the whole
// map are still filled in.
DebugStatsValues collect_debug_stats(int32_t lord_no) {
    DebugStatsValues v{};
    const LordRecord* l = g_lords_state.lord(lord_no);
    v.lord = lord_no;
    if (l != nullptr) {
        // The size comes from the destination, so the lord's goods array must be at least that
        // long and have the same element type.
        std::memcpy(v.goods, l->goods, sizeof v.goods);
        v.people_seen = l->people_seen;
        v.population = l->population;
        v.weeks_without_food = l->weeks_without_food;
        v.enemies = l->enemy_troops;
        v.popularity = l->popularity;
        v.crowding = l->crowding;
        v.housing = l->housing;
        v.immigration = l->immigration;
        v.lord_person = l->lord_chimp;
        v.ale_interval = l->ale_interval;
        for (int32_t n : l->troop_type_counts) v.troops += n;
    }
    const Vegetation& plants = g_vegetation;
    v.organisms = plants.organism_count;
    v.new_organisms = plants.new_organisms;
    v.seed_attempts = plants.seed_attempts;
    v.lightning = plants.lightning_count;
    v.power = plants.spread_limit;
    // The low 12 bits are kept, so the page shows 0 to 4095; equal numbers do not prove equal
    // checksums.
    v.crc = static_cast<int32_t>(debug_sync_checksum() & 0xfff);
    v.group_counter = g_tribe_table.move_orders;
    // The renderer's count of the last frame's tiles left undrawn behind
    // higher ground (machine-local drawing state, shown only here).
    v.skipped_isos = g_world_view.hidden_tile_count;
    // The counters are numbered by lord from 1, the page's array from 0.
    for (int32_t k = 1; k <= 8; ++k) v.enemy_hits[k - 1] = g_combat_counters.enemy_hits[k];
    v.fires = g_missile_table.fire_count;
    const TileSearcher& search = g_tile_searcher;
    for (int32_t k = 1; k < REGION_LINK_SLOTS; ++k) {
        const RegionLink& link = search.links[k];
        // The range test relies on the gate link types being numbered consecutively between these
        // two.
        if (link.active != 0 && link.type >= LINK_MAIN_GATE && link.type <= LINK_WOODEN_GATE) ++v.gate_links;
    }
    v.easy_paths = search.easy_paths;
    v.hard_paths = search.hard_paths;
    v.oneways = search.oneways;
    v.likely_tests = search.likely_tests;
    v.gatehouse_tests = search.gatehouse_tests;
    v.spreads = search.spreads;
    v.mini_spreads = search.mini_spreads;
    const WorldMap& map = g_world_map;
    v.moat_tiles = map.moat_tiles.used_count;
    v.moat_limit = map.moat_tiles.high_water;
    v.ditch_limit = map.pitch_ditches.high_water;
    v.chimp_limit = g_chimp_manager.high_water;
    v.structure_limit = g_structure_table.high_water;
    v.missile_limit = g_missile_table.high_water;
    v.plant_limit = plants.high_water;
    return v;
}

int32_t debug_stats_value_x(int32_t label_x) {
    // Labels at x + 4, x + 152 and x + 302; their values at x + 14, x + 164
    // and x + 314, each past its label as the text run goes on.
    switch (label_x) {
        case 4: return 14;
        case 152: return 164;
        case 302: return 314;
        default: return label_x + 10;
    }
}

namespace {
constexpr int32_t PAGE_COLOUR = 0xffff, HITS_COLOUR = 33023;
constexpr int32_t PAGE_FONT = 18;
}  // namespace

// Produces the items without drawing them. The helpers share the current line and the run width,
// so the order of calls matters: a number belongs to the label placed just before it.
std::vector<DebugPageItem> lay_out_debug_stats_page(const DebugStatsValues& v, int32_t x, int32_t y) {
    // The page's labels are each followed by their numbers: a label starts
    // a run of text at its column, and a number goes on with the run from
    // its value column (10 or 12 pixels right of the label's), that is, past
    // the label's end by those pixels. The eight enemy hits go on with the
    // same run 20 pixels apart.
    TextSystem& t = g_text_system;
    std::vector<DebugPageItem> out;
    out.reserve(64);
    int32_t line = y + 14;
    int32_t run = 0;  // the width of the line's run so far
    auto label = [&](int32_t column, std::string text, int32_t colour = PAGE_COLOUR) {
        // The width replaces the earlier run, which starts afresh at each label; it is measured
        // before the text is moved into the item.
        run = t.text_width(text.c_str(), PAGE_FONT);
        out.push_back({x + column, line, colour, false, 0, std::move(text)});
    };
    auto number = [&](int32_t column, int32_t n, int32_t colour = PAGE_COLOUR) {
        // The run is added to the column: after a label 40 pixels wide in column 4, the number
        // stands at x + 14 + 40. Its own width then extends the run for a number that follows.
        out.push_back({x + column + run, line, colour, true, n, {}});
        run += t.number_width(n, PAGE_FONT);
    };
    auto item = [&](int32_t column, const char* text, int32_t n) {
        label(column, text);
        number(debug_stats_value_x(column), n);
    };
    auto next = [&] { line += 14; };

    item(4, "player ", v.lord);
    next();
    // All the goods go into one dash-separated string, so they are measured and drawn as a single
    // label.
    std::string goods;
    for (int32_t g = 0; g < GOOD_SLOTS; ++g) {
        if (g != 0) goods += '-';
        goods += std::to_string(v.goods[g]);
    }
    label(4, goods);
    next();
    item(4, "Total organisms ", v.organisms);
    // Both numbers are part of the label's text here, so no value column applies.
    label(152, "new organisms " + std::to_string(v.new_organisms) + " - " + std::to_string(v.seed_attempts));
    item(302, "CRC ", v.crc);
    next();
    item(4, "Total chimps ", v.people_seen);
    item(152, "Pop ", v.population);
    item(302, "last food ", v.weeks_without_food);
    next();
    item(4, "lightning count", v.lightning);
    item(152, "power ", v.power);
    item(302, "enemies ", v.enemies);
    next();
    item(4, "popular:", v.popularity);
    item(152, "crowding", v.crowding);
    item(302, "capacity", v.housing);
    next();
    item(4, "vclock", v.immigration);
    item(152, "lord killed ", v.lord_person);
    item(302, "Ale rate ", v.ale_interval);
    next();
    item(4, "fcn mtribe", v.group_counter);
    item(152, "skipped isos", v.skipped_isos);
    next();
    item(4, "Moat tiles", v.moat_tiles);
    item(152, "gate links ", v.gate_links);
    item(302, "Fires ", v.fires);
    next();
    item(4, "Easy paths: ", v.easy_paths);
    item(152, "Hard paths: ", v.hard_paths);
    item(302, "Oneways: ", v.oneways);
    next();
    item(4, "Test likely.. ", v.likely_tests);
    item(152, "Test gatehouse.. ", v.gatehouse_tests);
    next();
    item(4, "Spreads: ", v.spreads);
    item(152, "Mini spreads: ", v.mini_spreads);
    // The missiles' high-water mark, the fourth limit of the line of the
    // persons' and buildings' limits below, has no column left on that line
    // within the window's 400 pixels, nor a line under the limits within its
    // height: it takes the free third column here.
    item(302, "FlLim: ", v.missile_limit);
    next();
    label(4, "Enemy hit: ", HITS_COLOUR);
    // The columns step by 20, and the run also grows by each number drawn, so longer numbers push
    // the later ones right instead of overlapping them. The third stands at x + 54 plus the widths
    // of the label and the first two numbers.
    for (int32_t i = 0; i < 8; ++i) number(14 + 20 * i, v.enemy_hits[i], HITS_COLOUR);
    next();
    item(4, "Troops: ", v.troops);
    item(152, "ChLim: ", v.chimp_limit);
    item(302, "StLim: ", v.structure_limit);
    next();
    item(4, "MoLim: ", v.moat_limit);
    item(152, "OrLim: ", v.plant_limit);
    item(302, "PdLim: ", v.ditch_limit);
    return out;
}

// Gathers and lays out the page anew at each call, for the lord of the local slot; the checksum
// alone is reused within a tick.
void draw_debug_stats_panel(int32_t x, int32_t y) {
    for (const DebugPageItem& d : lay_out_debug_stats_page(collect_debug_stats(g_net_session.local_slot), x, y)) {
        if (d.is_number) g_text_system.draw_number(d.number, d.x, d.y, 0, d.colour, PAGE_FONT, 0, 0);
        else draw_text(d.text.c_str(), d.x, d.y, 0, d.colour, PAGE_FONT, 0, 0);
    }
}

void record_lord_stats() { g_lords_state.record_lord_stats(); }
void tally_unit(int32_t lord, int32_t person) { g_lords_state.tally_unit(lord, person); }

}  // namespace vk
