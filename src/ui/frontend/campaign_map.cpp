/*
 * Runs the campaign map screen from a fixed table of region owners. Entry compares the owner
 * records before and after the last mission, lists the regions that differ and loads the pictures;
 * from then on each frame advances the fades, places the marker, updates the label and draws, in
 * that order, with its progress kept in g_campaign_map. Pointer lookups use a separate table of
 * runs per row, built once from a bitmap that also supplies the marker's anchor points. Fades and
 * movement are measured from stored start times, so their pace does not depend on the frame rate.
 */
#include "ui/frontend/campaign_map.h"

#include "net/game_facts.h"
#include "platform/core/stopwatch.h"
#include "platform/display/display.h"
#include "platform/files/file_paths.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vk {

// The campaign, region by region: the player starts in the burned village
// (region 1), the rat seizes the free lands (9 after mission 5, 13 after
// mission 8) and loses them again, the pig is gone after mission 14, the
// rat after mission 18, the snake after mission 19, and the wolf's last
// region (20) falls with the crown.
const int32_t campaign_region_table[CAMPAIGN_RECORDS][CAMPAIGN_RECORD_VALUES] = {
    {0, 0, 0, 2, 2, 2, 3, 3, 0, 5, 5, 2, 0, 4, 4, 3, 3, 4, 5, 5, 0, 1},   // mission 1
    {1, 0, 0, 2, 2, 2, 3, 3, 0, 5, 5, 2, 0, 4, 4, 3, 3, 4, 5, 5, 0, 2},   // mission 2
    {1, 0, 0, 2, 2, 2, 3, 3, 0, 5, 5, 2, 0, 4, 4, 3, 3, 4, 5, 5, 0, 3},   // mission 3
    {1, 1, 0, 2, 2, 2, 3, 3, 0, 5, 5, 2, 0, 4, 4, 3, 3, 4, 5, 5, 0, 9},   // mission 4
    {1, 1, 1, 2, 2, 2, 3, 3, 0, 5, 5, 2, 0, 4, 4, 3, 3, 4, 5, 5, 0, 4},   // mission 5
    {1, 1, 1, 2, 2, 2, 3, 3, 3, 5, 5, 2, 0, 4, 4, 3, 3, 4, 5, 5, 0, 5},   // mission 6
    {1, 1, 1, 1, 2, 2, 3, 3, 3, 5, 5, 2, 0, 4, 4, 3, 3, 4, 5, 5, 0, 13},  // mission 7
    {1, 1, 1, 1, 1, 2, 3, 3, 3, 5, 5, 2, 0, 4, 4, 3, 3, 4, 5, 5, 0, 9},   // mission 8
    {1, 1, 1, 1, 1, 2, 3, 3, 3, 5, 5, 2, 3, 4, 4, 3, 3, 4, 5, 5, 0, 10},  // mission 9
    {1, 1, 1, 1, 1, 2, 3, 3, 1, 5, 5, 2, 3, 4, 4, 3, 3, 4, 5, 5, 0, 11},  // mission 10
    {1, 1, 1, 1, 1, 2, 3, 3, 1, 1, 5, 2, 3, 4, 4, 3, 3, 4, 5, 5, 0, 7},   // mission 11
    {1, 1, 1, 1, 1, 2, 3, 3, 1, 1, 1, 2, 3, 4, 4, 3, 3, 4, 5, 5, 0, 8},   // mission 12
    {1, 1, 1, 1, 1, 2, 1, 3, 1, 1, 1, 2, 3, 4, 4, 3, 3, 4, 5, 5, 0, 12},  // mission 13
    {1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2, 3, 4, 4, 3, 3, 4, 5, 5, 0, 19},  // mission 14
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 3, 3, 4, 5, 5, 0, 14},  // mission 15
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 3, 3, 4, 1, 5, 0, 15},  // mission 16
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 3, 3, 4, 1, 5, 0, 16},  // mission 17
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 4, 1, 5, 0, 18},  // mission 18
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 1, 5, 0, 18},  // mission 19
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 0, 20},  // mission 20
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 0, 20},  // mission 21
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},   // the campaign won
};

// Filled on the first entry to the screen and kept for later ones; unlike g_campaign_map it is not
// reset on entry.
CampaignHotspots g_campaign_hotspots;
CampaignMapState g_campaign_map;

namespace {

constexpr const char* HOTSPOT_FILE = "campaign_map_england_hotspots.bmp";
constexpr int32_t BMP_INFO_OFFSET = 14;
// 40 bytes of header and 256 palette entries of 4 bytes make 1064.
constexpr int32_t BMP_INFO_AND_PALETTE = 1064;   // the information header and 256 colours
// An unpadded 800 x 600 picture needs 14 + 1064 + 480000 = 481078 bytes, well within this limit.
constexpr size_t HOTSPOT_FILE_LIMIT = 1u << 20;  // the most of the file read

// The first mission's place, before any record names one.
constexpr int32_t FIRST_ANCHOR = 1;

// Emblems of owners 2-5 and where they stand (story-area x, y 0), in the
// order they are shown.
constexpr int32_t EMBLEM_ORDER[4] = {3, 4, 2, 5};
// Paired by index with EMBLEM_ORDER: owner 3 stands at 544, owner 4 at 608, owner 2 at 672 and
// owner 5 at 736.
constexpr int32_t EMBLEM_X[4] = {544, 608, 672, 736};
// The tint of an emblem whose lord is not named; it falls to 0, drawn plainly, as the lord's name
// fades in.
constexpr int32_t EMBLEM_TINT = 20;

constexpr int32_t MARKER_COLLECTION = 165;
// Frames 1 to 8 are the flag, and each is drawn with the frame 8 further on as its mask, so the
// collection needs 16.
constexpr int32_t MARKER_FRAMES = 8;
constexpr uint32_t MARKER_FRAME_MS = 50;
constexpr uint32_t MARKER_GLIDE_MS = 1500;

constexpr int32_t LABEL_GROUP = 97;  // item owner + 1
constexpr int32_t LABEL_X = 784, LABEL_Y = 80;
constexpr int32_t LABEL_COLOUR = 0x00CCFAFF;
constexpr int32_t LABEL_SHADOW = 0x00202020;

Screen g_campaign_map_screen;

// Without a host the clock stands at 0. Times are compared by unsigned subtraction, which stays
// right when the millisecond counter wraps.
uint32_t now_ms() { return host() != nullptr ? host()->millis() : 0; }

// Keeps the mission within 1 to 22, so that record_now stays inside the table (mission 22 gives
// record 21, the last).
int32_t clamp_mission(int32_t m) { return std::clamp(m, 1, CAMPAIGN_RECORDS); }

// Records shown before mission m: from m - 2 to m - 1 (record 0 for both
// before the first mission).
int32_t record_before(int32_t m) { return std::max(m - 2, 0); }
// Mission 5, for example, goes from record 3 to record 4, where only region 3 differs: it passes
// from nobody to the player.
int32_t record_now(int32_t m) { return std::max(m - 1, 0); }

// Answers from the owners being shown, not from the records, so the label keeps naming the old
// lord until the animation hands the region over. Outside 1 to 20 the answer is -1, the same value
// callers use for no region.
int32_t owner_of(int32_t region) {
    const CampaignMapState& s = g_campaign_map;
    return region >= 1 && region <= CAMPAIGN_REGIONS ? s.map_owners[region] : -1;
}

// An anchor number outside 1 to 20, such as the 0 in the last record, gives the default point
// instead of reading beside the arrays.
void anchor_point(int32_t anchor, int32_t& x, int32_t& y) {
    const CampaignHotspots& h = g_campaign_hotspots;
    if (anchor < 1 || anchor > CAMPAIGN_REGIONS) {
        x = y = CAMPAIGN_ANCHOR_DEFAULT;
        return;
    }
    x = h.anchor_x[anchor];
    y = h.anchor_y[anchor];
}

// The bytes of a little-endian field inside the image.
bool field(const uint8_t* file, size_t size, size_t offset, size_t bytes, int64_t& out, bool is_signed) {
    // Fails without touching out when the field would run past the end of the image.
    if (offset + bytes > size) return false;
    uint64_t v = 0;
    for (size_t k = 0; k < bytes; ++k) v |= static_cast<uint64_t>(file[offset + k]) << (8 * k);
    // Copies the sign bit into the upper bytes: a height stored as A8 FD FF FF becomes -600. The
    // test for fewer than 8 bytes keeps the shift below 64, where it would be undefined.
    if (is_signed && bytes < 8 && (v >> (8 * bytes - 1)) != 0) v |= ~uint64_t{0} << (8 * bytes);
    out = static_cast<int64_t>(v);
    return true;
}

// One row of region values: runs of 21-40 with anchors (1-20) inside.
// Whether one of the eight bytes of w is a region's colour (21 to 40). The
// bytes are tested side by side: the low seven bits of each plus or minus a
// constant never carry into the next byte, and a byte of 128 or more is never
// taken, so each byte's top bit holds that byte's answer alone.
bool word_has_region_colour(uint64_t w) {
    // The value 1 in each of the eight bytes, so that multiplying by a number up to 255 puts that
    // number in every byte.
    constexpr uint64_t ones = ~uint64_t{0} / 255;
    const uint64_t low = w & ones * 127;
    // The first term has a byte's top bit set up to 40 (168 - 40 = 128, 168 - 41 = 127), the third
    // from 21 on (21 + 107 = 128, 20 + 107 = 127), and ~w rules out bytes of 128 or more. Anything
    // left after masking the top bits means a hit.
    return ((ones * (127 + 41) - low) & ~w & (low + ones * (127 - 20)) & ones * 128) != 0;
}

// Turns one row into runs for row y and records the anchors found inside them. Values 1 to 20 met
// outside a run are passed over. Once a row holds its twelve runs, further ones are dropped,
// though their anchors still count. The run count must be 0 beforehand, since runs are appended.
void scan_row(const uint8_t* row, int32_t y) {
    CampaignHotspots& h = g_campaign_hotspots;
    int32_t x = 0;
    while (x < CAMPAIGN_MAP_WIDTH) {
        const uint8_t v = row[x];
        if (v < 21 || v > 40) {
            // The pixel at x is already known to start no run, so the steps of eight begin after
            // it. The last few pixels of a row, fewer than eight, go one at a time.
            ++x;
            // The sea and the borders between runs: eight pixels a step up
            // to the eight that hold a region's colour.
            for (uint64_t w = 0; x + 8 <= CAMPAIGN_MAP_WIDTH; x += 8) {
                // Copied rather than read through a cast pointer, because row + x need not be
                // aligned for a 64-bit read.
                std::memcpy(&w, row + x, sizeof w);
                if (word_has_region_colour(w)) break;
            }
            continue;
        }
        const int32_t start = x;
        int32_t covered = 0;
        const uint64_t same = 0x0101010101010101ull * v;
        for (; x < CAMPAIGN_MAP_WIDTH; ++x, ++covered) {
            // Inside a run: eight pixels of its colour a step.
            if (x + 8 <= CAMPAIGN_MAP_WIDTH) {
                uint64_t w = 0;
                std::memcpy(&w, row + x, sizeof w);
                if (w == same) {
                    // Seven here and one from the loop header make eight. Both counters must move
                    // together, because the run's width is taken from covered.
                    x += 7, covered += 7;
                    continue;
                }
            }
            const uint8_t p = row[x];
            // Only 0 or a different value above 20 ends the run; an anchor pixel does not, so a
            // region is not split at its own anchor.
            if (p == 0) break;
            if (p == v) continue;
            if (p > 20) break;
            // If an anchor number occurs more than once, the one scanned last stands.
            h.anchor_x[p] = x;
            h.anchor_y[p] = y;
        }
        // The run takes in the pixel that ended it, which is not looked at again.
        if (h.run_count[y] < CAMPAIGN_RUNS_PER_ROW) {
            CampaignRun& r = h.runs[y][h.run_count[y]++];
            r.start = static_cast<int16_t>(start);
            // A run starting at 100 and ended by pixel 150 has covered 50 and gets width 51, so it
            // answers for 100 to 150.
            r.width = static_cast<int16_t>(covered + 1);
            // Reverses the numbering of the picture: value 40 is region 1 and value 21 is region
            // 20.
            r.region = 41 - v;
        }
        ++x;
    }
}

// Draws from current_control, so it is only meaningful while a widget is being drawn. The far
// edges are reduced by 1 because the rectangle calls take the last pixel, not the size.
void draw_plain_button(const char* label) {
    const CurrentControl& cc = current_control;
    const Display& d = g_display;
    fill_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1,
              d.ui_colours[cc.hover ? COLOUR_GOLD : COLOUR_PARCHMENT]);
    draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, d.ui_colours[COLOUR_BLACK]);
    draw_text(label, cc.x, cc.y + cc.height / 2 - 7, cc.width, 0, 18, 0, 0);
}

void button_draw(int32_t id) {
    if (id == CAMPAIGN_MAP_CONTINUE) {
        const CurrentControl& cc = current_control;
        const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
        // Both the button entry and its image must exist; otherwise Continue falls back to the
        // plain look with its text label, so it stays visible without the art.
        if (e != nullptr && g_sprite_store.image_index(e->collection, e->base_frame) != 0) {
            draw_current_sprite_button();
            return;
        }
        draw_plain_button(get_text(96, 1));
        return;
    }
    draw_plain_button(get_text(5, 12));
}

// --- the animation ---

// Advances the region change animation; answers how the animated region is
// drawn this frame (its owner and fade level, or -1: not drawn).
void animate_regions(uint32_t now, int32_t& region, int32_t& owner, int32_t& level) {
    CampaignMapState& s = g_campaign_map;
    region = 0;
    owner = -1;
    level = 0;
    if (s.animation_step >= CAMPAIGN_MAP_ANIMATION_GLIDE) return;
    // Covers an empty list or an index out of range by going straight to the marker's glide,
    // before changed_regions is read.
    if (s.animation_step < 0 || s.animation_step >= s.changed_count) {
        s.animation_step = CAMPAIGN_MAP_ANIMATION_GLIDE;
        s.animation_timer = now;
        return;
    }
    const int32_t m = s.mission;
    const int32_t r = s.changed_regions[s.animation_step];
    const int32_t old_owner = campaign_record_owner(record_before(m), r);
    const int32_t new_owner = campaign_record_owner(record_now(m), r);
    region = r;
    if (s.animation_state == 0) {
        s.animation_timer = now;
        s.animation_level = 0;
        if (old_owner == 0) {
            // Nobody's land has nothing to fade out.
            s.animation_state = 2;
            s.map_owners[r] = new_owner;
        } else {
            s.animation_state = 1;
        }
    }
    if (s.animation_state == 1) {
        // Levels 0 to 31 fade the old owner out over 800 ms, 32 to 59 leave the region undrawn for
        // another 700 ms, and level 60, at 1500 ms, starts the new owner's fade.
        s.animation_level = static_cast<int32_t>((now - s.animation_timer) / 25);
        if (s.animation_level >= 60) {
            s.animation_state = 2;
            s.animation_timer = now;
            s.animation_level = 0;
            // The shown owner changes while the region is invisible, so the label turns to the new
            // owner just as the fade-in begins.
            s.map_owners[r] = new_owner;
        } else {
            owner = s.animation_level < 32 ? old_owner : -1;
            level = std::min(s.animation_level, 31);
            return;
        }
    }
    if (s.animation_state == 2) {
        // Steps of 50 ms run the level from 31 down to 0, so the fade-in takes 1600 ms, twice as
        // long as the fade-out.
        s.animation_level = static_cast<int32_t>((now - s.animation_timer) / 50);
        if (s.animation_level < 32) {
            owner = new_owner;
            level = 31 - s.animation_level;
            return;
        }
        s.animation_state = 3;
    }
    // State 3: drawn plainly, and the next region's turn.
    owner = new_owner;
    level = 0;
    s.map_owners[r] = new_owner;
    // The next region starts from state 0 on the next call, which sets its own timer.
    ++s.animation_step;
    s.animation_state = 0;
    if (s.animation_step >= s.changed_count) {
        s.animation_step = CAMPAIGN_MAP_ANIMATION_GLIDE;
        // The glide is timed from this moment. place_marker runs later in the same step and so
        // sees an elapsed time of 0.
        s.animation_timer = now;
    }
}

// Holds the marker at the last mission's anchor while regions change, then moves it in a straight
// line for 1500 ms and finally marks the animation as done. Before the first mission both ends are
// the same anchor, so it stands still.
void place_marker(uint32_t now) {
    CampaignMapState& s = g_campaign_map;
    const int32_t m = s.mission;
    int32_t tx = 0, ty = 0, fx = 0, fy = 0;
    anchor_point(campaign_mission_anchor(m), tx, ty);
    anchor_point(campaign_mission_anchor(m > 1 ? m - 1 : m), fx, fy);
    if (s.animation_step < CAMPAIGN_MAP_ANIMATION_GLIDE) {
        s.marker_x = fx;
        s.marker_y = fy;
        return;
    }
    if (s.animation_step == CAMPAIGN_MAP_ANIMATION_GLIDE) {
        const uint32_t t = now - s.animation_timer;
        if (t < MARKER_GLIDE_MS) {
            const int32_t e = static_cast<int32_t>(t);
            // Multiplies before dividing to keep the fraction: from 100 to 400 after 750 ms gives
            // 100 + 300 * 750 / 1500 = 250.
            s.marker_x = fx + (tx - fx) * e / static_cast<int32_t>(MARKER_GLIDE_MS);
            s.marker_y = fy + (ty - fy) * e / static_cast<int32_t>(MARKER_GLIDE_MS);
            return;
        }
        s.animation_step = CAMPAIGN_MAP_ANIMATION_DONE;
    }
    s.marker_x = tx;
    s.marker_y = ty;
}

// The label follows the region under the pointer: a cross-fade between two
// owners' names, none between two regions of the same owner.
void follow_pointer(uint32_t now) {
    CampaignMapState& s = g_campaign_map;
    const Display& d = g_display;
    const CursorSet& c = g_cursor_set;
    const int32_t r = campaign_region_at(c.mouse_x - d.game_origin_x, c.mouse_y - d.game_origin_y);
    const int32_t owner = r == 0 ? -1 : owner_of(r);
    if (s.label_fade_on) {
        const int32_t level = static_cast<int32_t>((now - s.label_fade_start) / 10);
        const int32_t shown_owner = s.shown_region == 0 ? -1 : owner_of(s.shown_region);
        const int32_t next_owner = s.next_region == 0 ? -1 : owner_of(s.next_region);
        if (s.next_region == 0 && owner != -1 && owner == shown_owner && level < 32) {
            // Back over the shown owner's land while its name fades: the fade turns round.
            s.next_region = s.shown_region;
            s.shown_region = 0;
            // Sets the start back so that the name keeps its present strength: turned at level 10,
            // the new fade begins at level 22, and the incoming name is drawn at 32 - 22 = 10.
            s.label_fade_start = now - static_cast<uint32_t>(10 * (32 - level));
        } else if (owner != next_owner && owner != shown_owner) {
            s.next_region = r;
            // A third owner replaces the target, and the fade runs again from its beginning.
            s.label_fade_start = now;
        }
        if ((now - s.label_fade_start) / 10 >= 32) {
            s.shown_region = s.next_region;
            s.label_fade_on = 0;
        }
        return;
    }
    const int32_t shown_owner = s.shown_region == 0 ? -1 : owner_of(s.shown_region);
    if (r != s.shown_region && owner != shown_owner) {
        s.next_region = r;
        s.label_fade_on = 1;
        s.label_fade_start = now;
    }
}

// --- drawing ---

void draw_region(int32_t region, int32_t owner, int32_t level, int32_t ox, int32_t oy) {
    if (owner < 0 || owner >= CAMPAIGN_OWNERS) return;
    const int32_t slot = g_campaign_map.picture[region];
    if (slot < 0) return;
    SpriteStore& store = g_sprite_store;
    if (level <= 0) store.draw_pooled_image_indexed(slot, ox, oy, owner);
    else store.draw_pooled_image_indexed_level(slot, ox, oy, owner, std::min(level, 31));
}

// Shows a lord only if he holds land in the record being animated towards, so one who has just
// lost his last region has no emblem even while that region is still fading. Positions are fixed,
// and a missing lord leaves a gap.
void draw_emblems(uint32_t now, int32_t ox, int32_t oy) {
    const CampaignMapState& s = g_campaign_map;
    const int32_t record = record_now(s.mission);
    int32_t named = s.shown_region == 0 ? -1 : owner_of(s.shown_region);
    int32_t coming = -1, fade = 0;
    if (s.label_fade_on) {
        coming = s.next_region == 0 ? -1 : owner_of(s.next_region);
        fade = std::min(static_cast<int32_t>((now - s.label_fade_start) / 10), 32);
    }
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t o = EMBLEM_ORDER[k];
        bool present = false;
        for (int32_t r = 1; r <= CAMPAIGN_REGIONS; ++r) present = present || campaign_record_owner(record, r) == o;
        if (!present) continue;
        int32_t tint = EMBLEM_TINT;
        // The two tints cross over with the label: at fade 16 both are 10, and at 32 the outgoing
        // emblem is back at 20 while the incoming one is at 0. With no fade running, the named
        // lord's tint is 0.
        if (o == named) tint = EMBLEM_TINT * fade / 32;
        else if (o == coming) tint = EMBLEM_TINT - EMBLEM_TINT * fade / 32;
        // The emblem slots follow the map and the 20 regions in owner order, so owner 2 is at 21
        // and owner 5 at 24.
        const int32_t slot = s.picture[1 + CAMPAIGN_REGIONS + (o - 2)];
        if (slot < 0) continue;
        if (tint <= 0) g_sprite_store.draw_pooled_image_clipped(slot, ox + EMBLEM_X[k], oy);
        else g_sprite_store.draw_pooled_image_tinted(slot, ox + EMBLEM_X[k], oy, tint);
    }
}

// Fade 0 is full strength and 32 is gone. Owner 0 has a name too (item 1); only the absence of a
// region leaves the label out.
void draw_label(int32_t region, int32_t fade, int32_t ox, int32_t oy) {
    const int32_t owner = region == 0 ? -1 : owner_of(region);
    if (owner < 0 || fade >= 32) return;
    // Right-aligned at the label's point, with a drop shadow.
    g_text_system.draw_text_shadowed(get_text(LABEL_GROUP, owner + 1), ox + LABEL_X, oy + LABEL_Y, -1, LABEL_COLOUR,
                                     LABEL_SHADOW, 17, 0, fade);
}

void draw_marker(uint32_t now, int32_t ox, int32_t oy) {
    const CampaignMapState& s = g_campaign_map;
    // Frames count from 1; at 50 ms each the flag repeats every 400 ms.
    const int32_t frame = 1 + static_cast<int32_t>(((now - s.marker_timer) / MARKER_FRAME_MS) % MARKER_FRAMES);
    SpriteStore& store = g_sprite_store;
    const Gm1ImageHeader* h = store.image_info(store.image_index(MARKER_COLLECTION, frame));
    const int32_t w = h != nullptr ? h->width : 0, height = h != nullptr ? h->height : 0;
    // The flag's foot stands on the anchor.
    store.draw_image_masked(MARKER_COLLECTION, frame, ox + s.marker_x - w / 2, oy + s.marker_y - height,
                            MARKER_COLLECTION, frame + MARKER_FRAMES, 0);
}

// Paints from back to front: map, regions, emblems, marker, label. Positions are offset by the
// game origin. For the animated region the passed owner and level replace the shown owner, and
// animated 0 matches no region.
void draw_map(uint32_t now, int32_t animated, int32_t animated_owner, int32_t animated_level) {
    const CampaignMapState& s = g_campaign_map;
    const Display& d = g_display;
    UiDrawTarget target(0);
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    draw_frontend_picture(s.picture[0]);
    SpriteStore& store = g_sprite_store;
    store.set_pool_clip_full();
    for (int32_t r = 1; r <= CAMPAIGN_REGIONS; ++r) {
        if (r == animated) draw_region(r, animated_owner, animated_level, ox, oy);
        else draw_region(r, s.map_owners[r], 0, ox, oy);
    }
    draw_emblems(now, ox, oy);
    draw_marker(now, ox, oy);
    if (s.label_fade_on) {
        const int32_t level = std::min(static_cast<int32_t>((now - s.label_fade_start) / 10), 32);
        draw_label(s.shown_region, level, ox, oy);
        // The incoming name takes the complement of the outgoing one's level: at level 8 the old
        // is drawn at 8 and the new at 24.
        draw_label(s.next_region, 32 - level, ox, oy);
    } else {
        draw_label(s.shown_region, 0, ox, oy);
    }
}

// The last frame's animated region, for a redraw between frames.
int32_t g_animated = 0, g_animated_owner = -1, g_animated_level = 0;

}  // namespace

// Region r is stored in column r - 1. The -1 for a bad index matches no owner.
int32_t campaign_record_owner(int32_t record, int32_t region) {
    if (record < 0 || record >= CAMPAIGN_RECORDS || region < 1 || region > CAMPAIGN_REGIONS) return -1;
    return campaign_region_table[record][region - 1];
}

int32_t campaign_mission_anchor(int32_t mission) {
    if (mission <= 1) return FIRST_ANCHOR;
    // Mission 5 reads record 3, whose anchor is 9. The upper limit keeps missions past the table
    // on the last record, whose anchor is 0.
    const int32_t record = std::min(mission - 2, CAMPAIGN_RECORDS - 1);
    return campaign_region_table[record][CAMPAIGN_ANCHOR_VALUE];
}

// --- hotspots ---

void campaign_hotspots_clear() {
    CampaignHotspots& h = g_campaign_hotspots;
    for (int32_t& n : h.run_count) n = 0;
    for (int32_t a = 0; a <= CAMPAIGN_REGIONS; ++a) h.anchor_x[a] = h.anchor_y[a] = CAMPAIGN_ANCHOR_DEFAULT;
}

// Clears first, and checks everything before scanning the first row, so a refused image cannot
// leave half a map behind.
bool campaign_hotspots_read(const uint8_t* file, size_t size) {
    campaign_hotspots_clear();
    if (file == nullptr || size < static_cast<size_t>(BMP_INFO_OFFSET + BMP_INFO_AND_PALETTE)) return false;
    int64_t width = 0, height = 0, bits = 0, compression = 0, pixels = 0;
    if (!field(file, size, 18, 4, width, true) || !field(file, size, 22, 4, height, true) ||
        !field(file, size, 28, 2, bits, false) || !field(file, size, 30, 4, compression, false) ||
        !field(file, size, 10, 4, pixels, false))
        return false;
    if (width != CAMPAIGN_MAP_WIDTH || (height != CAMPAIGN_MAP_HEIGHT && height != -CAMPAIGN_MAP_HEIGHT)) return false;
    // One byte a pixel, rows not packed: 800 bytes each, no padding.
    if (bits != 8 || compression != 0) return false;
    // Worked out in 64 bits, so a huge pixel offset in the header cannot overflow the sum and pass
    // the size test.
    const int64_t rows_bytes = int64_t{CAMPAIGN_MAP_WIDTH} * CAMPAIGN_MAP_HEIGHT;
    if (pixels < BMP_INFO_OFFSET || pixels + rows_bytes > static_cast<int64_t>(size)) return false;
    const bool bottom_up = height > 0;
    for (int32_t y = 0; y < CAMPAIGN_MAP_HEIGHT; ++y) {
        // A positive height means the rows are stored from the bottom up: row 0 of the screen is
        // then row 599 of the file.
        const int32_t file_row = bottom_up ? CAMPAIGN_MAP_HEIGHT - 1 - y : y;
        scan_row(file + pixels + static_cast<int64_t>(file_row) * CAMPAIGN_MAP_WIDTH, y);
    }
    return true;
}

void campaign_hotspots_load() {
    // Static because a buffer of one megabyte is too large to put on the stack with confidence.
    static uint8_t scratch[HOTSPOT_FILE_LIMIT];
    CampaignHotspots& h = g_campaign_hotspots;
    // Set before the attempt, so a missing or refused file is reported once and not on every
    // entry.
    h.loaded = 1;
    campaign_hotspots_clear();
    FilePaths& f = g_file_paths;
    if (!f.make_data_path(FOLDER_GFX8, HOTSPOT_FILE) || !f.read_file(scratch, static_cast<int32_t>(sizeof scratch))) {
        std::fprintf(stderr, "campaign map: gfx8\\%s not found: no region answers the pointer\n", HOTSPOT_FILE);
        return;
    }
    const size_t got = static_cast<size_t>(std::max(f.bytes_read, 0));
    if (!campaign_hotspots_read(scratch, got))
        std::fprintf(stderr,
                     "campaign map: gfx8\\%s refused (not an 8-bit 800 x 600 picture): no region answers the pointer\n",
                     HOTSPOT_FILE);
}

int32_t campaign_region_at(int32_t x, int32_t y) {
    const CampaignHotspots& h = g_campaign_hotspots;
    if (y < 0 || y >= CAMPAIGN_MAP_HEIGHT) return 0;
    // Limits the count to the array's length before it is used as a loop bound.
    const int32_t n = std::clamp(h.run_count[y], 0, CAMPAIGN_RUNS_PER_ROW);
    for (int32_t i = 0; i < n; ++i) {
        const CampaignRun& r = h.runs[y][i];
        if (r.start <= x && x < r.start + r.width) return r.region;
    }
    return 0;
}

// --- the screen ---

void campaign_map_on_enter(int32_t) {
    CampaignMapState& s = g_campaign_map;
    const Display& d = g_display;
    {
        UiDrawTarget target(0);
        fill_rect(0, 0, d.width - 1, d.height - 1, d.ui_colours[COLOUR_BLACK]);
    }
    if (!g_campaign_hotspots.loaded) campaign_hotspots_load();
    const uint32_t now = now_ms();
    const int32_t m = clamp_mission(g_game_facts.mission);
    s = CampaignMapState{};
    s.mission = m;
    const int32_t from = record_before(m), to = record_now(m);
    for (int32_t r = 1; r <= CAMPAIGN_REGIONS; ++r) {
        s.map_owners[r] = campaign_record_owner(from, r);
        if (m > 1 && campaign_record_owner(from, r) != campaign_record_owner(to, r))
            s.changed_regions[s.changed_count++] = r;
    }
    s.animation_step = 0;
    s.animation_state = 0;
    // With nothing to fade, as before the first mission, the glide begins at once and needs its
    // own start time here.
    if (s.changed_count == 0) {
        s.animation_step = CAMPAIGN_MAP_ANIMATION_GLIDE;
        s.animation_timer = now;
    }
    s.marker_timer = now;
    // A redraw that comes before the first frame must not use the animated region of an earlier
    // visit.
    g_animated = 0;
    g_animated_owner = -1;
    // The pictures, from an empty pool; each remembers its own slot, so one
    // that does not load moves no other.
    SpriteStore& store = g_sprite_store;
    // Emptying the pool gives up the slots held in it, so this has to come before the first load
    // and not between loads.
    store.bottom_slot_count = 0;
    s.picture[0] = store.load_image_to_pool("campaign_map_england.tgx");
    char name[40];
    for (int32_t r = 1; r <= CAMPAIGN_REGIONS; ++r) {
        std::snprintf(name, sizeof name, "campaign_map_england_%02d.tgx", r);
        s.picture[r] = store.load_image8_to_pool(name);
    }
    const char* const emblems[4] = {"map_pig.tgx", "map_rat.tgx", "map_snake.tgx", "map_wolf.tgx"};
    for (int32_t k = 0; k < 4; ++k) s.picture[1 + CAMPAIGN_REGIONS + k] = store.load_image_to_pool(emblems[k]);
    g_frame_pacer.start_frame_pacing();
}

// The order matters: the animation may start the glide timer that place_marker reads and change
// the owners that follow_pointer compares, and the drawing shows the result of all three. The
// animated region is stored for campaign_map_on_redraw.
void campaign_map_step(uint32_t now) {
    int32_t region = 0, owner = -1, level = 0;
    animate_regions(now, region, owner, level);
    g_animated = region;
    g_animated_owner = owner;
    g_animated_level = level;
    place_marker(now);
    follow_pointer(now);
    draw_map(now, region, owner, level);
}

// Repeats the last frame's region fade without advancing it; the flag and the label fade are drawn
// for the current time.
void campaign_map_on_redraw() { draw_map(now_ms(), g_animated, g_animated_owner, g_animated_level); }

// Waits for the frame's turn before reading the clock, so the step works with the time after the
// wait.
void campaign_map_on_frame() {
    g_frame_pacer.wait_frame_pacing();
    campaign_map_step(now_ms());
}

void campaign_map_action(int32_t id) {
    if (g_menu_panel_stack.open_panel != 0 || g_popup_main.open_id != POPUP_NONE) return;
    if (id == CAMPAIGN_MAP_CONTINUE) {
        // Uses the game's own mission number, not the clamped copy in the state, so anything up to
        // 1 leads to the briefing.
        set_screen(g_game_facts.mission <= 1 ? SCREEN_BRIEFING : SCREEN_STORY, 0);
        reset_mouse_clicks();
    } else if (id == CAMPAIGN_MAP_BACK) {
        set_screen(SCREEN_MAIN_MENU, 0);
        reset_mouse_clicks();
    }
}

namespace {

// Continue: sprite-button entry 330 (the plain look when the art is missing).
Widget g_campaign_map_table[] = {
    {WIDGET_BUTTON, 690, 540, 100, 40, campaign_map_action, CAMPAIGN_MAP_CONTINUE, button_draw, 330,
     WIDGET_STYLE_SPRITE, 0},
    {WIDGET_BUTTON, 10, 540, 100, 40, campaign_map_action, CAMPAIGN_MAP_BACK, button_draw, 0, WIDGET_STYLE_DRAWN, 0},
    {},
};

}  // namespace

WidgetList g_campaign_map_list(g_campaign_map_table);

// Ties the three callbacks to the screen's number; the widget list is not passed here and is
// exposed separately as g_campaign_map_list.
void register_campaign_map_screen() {
    register_screen(g_campaign_map_screen, SCREEN_CAMPAIGN_MAP, campaign_map_on_enter, campaign_map_on_redraw,
                    campaign_map_on_frame);
}

}  // namespace vk
