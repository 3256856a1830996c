/*
 * Shows the state of the siege AI as a page of labelled figures and formatted lines.
 * siege_debug_page copies the numbers out of the globals into a page, and draw_siege_ai_debug
 * builds a fresh page on each call and lays it out in two colours. siege_debug_line_text turns one
 * line of such a page into plain text instead. Both walk a line's format with literal_length and
 * understand no placeholder but %d, so formats and values must match in number and order.
 */
#include "ui/siege_debug.h"

#include "buildings/lords.h"
#include "military/siege_ai.h"
#include "military/siege_tasks.h"
#include "net/net_session.h"
#include "platform/text/fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace vk {

namespace {

constexpr int32_t MARGIN = 4;
// The computer's troops by group type, in the order of the line's letters:
// archers, crossbowmen, spearmen, pikemen, macemen, swordsmen, knights,
// laddermen, engineers, tunnellers.
constexpr int32_t TROOP_LINE_TYPES[SIEGE_DEBUG_LINE_VALUES] = {3, 7, 5, 6, 9, 8, 10, 4, 11, 2};
// Nothing in the game keeps a count of the lord's kills in his record: the
// page shows it as it stands, always 0.
constexpr int32_t LORD_KILLS_KEPT = 0;

void set_figure(SiegeDebugFigure& f, const char* label, int32_t value) {
    f.label = label;
    std::snprintf(f.value, sizeof f.value, "%d", value);
}

// Keeps the format as a pointer, so it must outlive the page, as the string literals used here do.
// Values beyond the line's capacity are dropped.
void set_line(SiegeDebugLine& line, const char* format, std::initializer_list<int32_t> values) {
    line.format = format;
    line.count = 0;
    for (const int32_t v : values)
        if (line.count < SIEGE_DEBUG_LINE_VALUES) line.values[line.count++] = v;
}

// A formatted piece of a line: the literal text up to the next %d, or the
// whole rest. Returns the characters taken from the format.
int32_t literal_length(const char* p) {
    // Gives 0 when p already stands on a %d, and 5 for "Wide:%d". Callers look at the character
    // after the literal: a zero there means that no placeholder is left.
    const char* at = std::strstr(p, "%d");
    return at != nullptr ? static_cast<int32_t>(at - p) : static_cast<int32_t>(std::strlen(p));
}

}  // namespace

// Only reads the game state. The index of a figure or line decides its place on the screen, and
// some labels differ from the fields they show: "Start zone" is target_zone and "Keep con" is
// camp_region.
SiegeDebugPage siege_debug_page() {
    const SiegeAi& s = g_siege_ai;
    SiegeDebugPage page;
    SiegeDebugFigure* f = page.figures;
    set_figure(f[0], "Biggest zone: ", s.biggest_zone);
    set_figure(f[1], "Start zone: ", s.target_zone);
    set_figure(f[2], "Scale zone: ", s.scale_zone);
    f[3].label = "keep POS: ";
    const LordRecord* local = g_lords_state.lord(g_net_session.local_slot);
    const KeyBuilding* keep = local != nullptr ? &local->key_buildings[KEY_BUILDING_KEEP] : nullptr;
    // "none" covers both a local slot without a lord record and a lord whose keep has no building
    // slot above 0.
    if (keep != nullptr && keep->slot > 0) std::snprintf(f[3].value, sizeof f[3].value, "%d,%d", keep->x, keep->y);
    else std::snprintf(f[3].value, sizeof f[3].value, "none");
    set_figure(f[4], "nof fpoints: ", s.staging_point_count);
    set_figure(f[5], "inv count: ", s.force_counter);
    // The counter is shown raw above but limited before it is used as an index, so a count past
    // SIEGE_LAST_FORCE shows the groups of the last force.
    const int32_t force = std::clamp(s.force_counter, 0, SIEGE_LAST_FORCE);
    set_figure(f[6], "nof tribes: ", s.force_groups[force]);
    set_figure(f[7], "Start con: ", s.target_region);
    set_figure(f[8], "Keep con: ", s.camp_region);
    set_figure(f[9], "cas dis: ", s.castle_sector_distance);
    set_figure(f[10], "zone size: ", s.zone_size);

    const auto& p = s.point_lists;
    SiegeDebugLine* l = page.lines;
    const SiegePointList &hack = p[POINTS_HACK], &scale = p[POINTS_SCALE];
    // Each list prints as total(count)(free); the lists with a single bracket leave out free.
    set_line(l[0], "Hack:%d(%d)(%d)  Scale:%d(%d)(%d) Stone:%d",
             {hack.total, hack.count, hack.free, scale.total, scale.count, scale.free, s.stone_total});
    const SiegePointList &town = p[POINTS_TOWN], &gate = p[POINTS_GATE], &moat = p[POINTS_MOAT], &lord = p[POINTS_LORD];
    set_line(l[1], "Town:%d(%d)  Gate:%d(%d)  Moat:%d(%d) Lord:%d(%d)",
             {town.total, town.count, gate.total, gate.count, moat.total, moat.count, lord.total, lord.count});
    const SiegePointList &high = p[POINTS_HIGH], &arch = p[POINTS_ARCH], &people = p[POINTS_PEOPLE];
    set_line(l[2], "High:%d(%d)(%d)  Arch:%d(%d)(%d)  People:%d(%d)(%d)",
             {high.total, high.count, high.free, arch.total, arch.count, arch.free, people.total, people.count,
              people.free});
    const SiegePointList& wide = p[POINTS_WIDE];
    set_line(l[3], "Wide:%d(%d)(%d)", {wide.total, wide.count, wide.free});
    set_line(l[4], "Archer points:%d,  Next:%d", {s.archer_point_count, s.archer_point_next});
    set_line(l[5], "Support points:%d,  Next:%d", {s.support_point_count, s.support_point_next});
    set_line(l[6], "Tent points:%d,  Next:%d", {s.tent_point_count, s.tent_point_next});
    SiegeDebugLine& troops = l[7];
    troops.format = "ai troops: A:%d X:%d S:%d P:%d M:%d S:%d K:%d L:%d E:%d T:%d";
    troops.count = SIEGE_DEBUG_LINE_VALUES;
    // The table turns a letter's position into a group type: the first S (position 3) reads type
    // 5, spearmen, and the second (position 6) reads type 8, swordsmen.
    for (int32_t k = 0; k < SIEGE_DEBUG_LINE_VALUES; ++k) troops.values[k] = s.members_by_type[TROOP_LINE_TYPES[k]];
    // The losses are always those of lord 1, whereas the keep position above follows the local
    // slot.
    set_line(l[8], "killed:%d lost:%d AI troops:%d", {LORD_KILLS_KEPT, g_lord_records[1].units_lost, s.ai_troops});
    SiegeDebugLine& points = l[9];
    points.format = "Points: %d, %d, %d, %d, %d, %d, %d, %d, %d ";
    points.count = SIEGE_PLAYERS - 1;
    // Player 0 is skipped, so player 1 lands in values[0]. The format spells out nine placeholders
    // and has to change together with SIEGE_PLAYERS.
    for (int32_t k = 1; k < SIEGE_PLAYERS; ++k) points.values[k - 1] = s.troop_points[k];
    return page;
}

// Fills out with the complete line, cut to bytes - 1 characters and terminated; a null format
// gives an empty text. "Wide:%d(%d)(%d)" with 12, 3 and 9 becomes "Wide:12(3)(9)".
void siege_debug_line_text(const SiegeDebugLine& line, char* out, int32_t bytes) {
    if (out == nullptr || bytes <= 0) return;
    out[0] = 0;
    if (line.format == nullptr) return;
    int32_t at = 0, value = 0;
    for (const char* p = line.format; *p != 0 && at < bytes - 1;) {
        const int32_t n = literal_length(p);
        const int32_t room = bytes - 1 - at;
        const int32_t take = std::min(n, room);
        std::memcpy(out + at, p, static_cast<size_t>(take));
        at += take;
        out[at] = 0;
        // Steps over the whole literal even if only part of it fitted; the output is then full and
        // the loop ends.
        p += n;
        if (*p == 0) break;
        p += 2;  // the %d
        // A placeholder without a value prints 0 rather than reading past the filled values.
        const int32_t v = value < line.count ? line.values[value] : 0;
        ++value;
        const int32_t wrote = std::snprintf(out + at, static_cast<size_t>(bytes - at), "%d", v);
        // snprintf returns the length it wanted, not what it wrote. With 8 bytes and at = 5, the
        // value 1234 stores "12" and returns 4, so 9 is cut back to 7, the terminator's place.
        at = std::min(at + std::max(wrote, 0), bytes - 1);
    }
}

void draw_siege_ai_debug(int32_t x, int32_t y) {
    const SiegeDebugPage page = siege_debug_page();
    for (int32_t i = 0; i < SIEGE_DEBUG_FIGURES; ++i) {
        const SiegeDebugFigure& f = page.figures[i];
        // Figures run down a column before the next one starts, so the figure with index
        // SIEGE_DEBUG_FIGURE_ROWS heads the second column.
        const int32_t column = i / SIEGE_DEBUG_FIGURE_ROWS, row = i % SIEGE_DEBUG_FIGURE_ROWS;
        const int32_t fx = x + MARGIN + column * SIEGE_DEBUG_RIGHT_COLUMN_X;
        const int32_t fy = y + MARGIN + row * SIEGE_DEBUG_FIGURE_ROW_Y;
        draw_text(f.label, fx, fy, 0, SIEGE_DEBUG_LABEL_COLOUR, SIEGE_DEBUG_FONT, 0, 0);
        // Uses the label's own position; the 1 makes the value continue after the label.
        draw_text(f.value, fx, fy, 0, SIEGE_DEBUG_VALUE_COLOUR, SIEGE_DEBUG_FONT, 1, 0);
    }
    // The lines start below a full column of figures, with a margin between.
    const int32_t top = y + MARGIN + SIEGE_DEBUG_FIGURE_ROWS * SIEGE_DEBUG_FIGURE_ROW_Y + MARGIN;
    for (int32_t i = 0; i < SIEGE_DEBUG_LINES; ++i) {
        const SiegeDebugLine& line = page.lines[i];
        const int32_t ly = top + i * SIEGE_DEBUG_LINE_Y;
        int32_t value = 0, continued = 0;
        // The same walk as in siege_debug_line_text, but drawn piece by piece because literals and
        // numbers differ in colour. A null format leaves its row blank.
        for (const char* p = line.format; p != nullptr && *p != 0;) {
            const int32_t n = literal_length(p);
            // When a format opens with %d there is no literal to draw, and continued stays 0 so
            // that the number itself starts the row.
            if (n > 0) {
                char piece[SIEGE_DEBUG_TEXT_BYTES];
                // A literal too long for the piece buffer loses its tail, since p still moves on
                // by the full n.
                const int32_t take = std::min<int32_t>(n, SIEGE_DEBUG_TEXT_BYTES - 1);
                std::memcpy(piece, p, static_cast<size_t>(take));
                piece[take] = 0;
                draw_text(piece, x + MARGIN, ly, 0, SIEGE_DEBUG_LABEL_COLOUR, SIEGE_DEBUG_FONT, continued, 0);
                continued = 1;
            }
            p += n;
            if (*p == 0) break;
            p += 2;
            // The longest value, -2147483648, needs 11 characters and a terminator.
            char number[16];
            std::snprintf(number, sizeof number, "%d", value < line.count ? line.values[value] : 0);
            ++value;
            draw_text(number, x + MARGIN, ly, 0, SIEGE_DEBUG_VALUE_COLOUR, SIEGE_DEBUG_FONT, continued, 0);
            continued = 1;
        }
    }
}

}  // namespace vk
