// The campaign map: the hotspot picture read into runs and label anchors
// (and refused when it is not the picture it should be), the regions that
// changed hands before a mission animated in order, the marker's glide, the
// owner label's cross-fade, and the ways on and back.
#include "ui/frontend/campaign_map.h"

#include "net/game_facts.h"
#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/mouse.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/frontend/campaign_progress.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vk {
namespace {

// An 8-bit bitmap file of w x h (h < 0: top-down) with every pixel 0, the
// pixel rows starting at `pixels`.
std::vector<uint8_t> bitmap(int32_t w, int32_t h, int32_t bits = 8, uint32_t pixels = 1078) {
    const int32_t rows = h < 0 ? -h : h;
    std::vector<uint8_t> b(pixels + static_cast<size_t>(w) * rows * (bits / 8), 0);
    auto u32 = [&b](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    b[0] = 'B';
    b[1] = 'M';
    u32(2, static_cast<uint32_t>(b.size()));
    u32(10, pixels);
    u32(14, 40);
    u32(18, static_cast<uint32_t>(w));
    u32(22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = static_cast<uint8_t>(bits);
    return b;
}

// Writes the values from column x of story-area row y (bottom-up unless top_down).
void put_row(std::vector<uint8_t>& b, int32_t y, int32_t x, std::initializer_list<int> values, bool top_down = false) {
    const int32_t file_row = top_down ? y : 599 - y;
    for (int v : values) b[1078 + static_cast<size_t>(file_row) * 800 + x++] = static_cast<uint8_t>(v);
}

class CampaignMapTest : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;

    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        host_.clock_ms = 10000;
        test::reset_front_end_state();
        g_cursor_set = CursorSet{};
        g_display.create_display("test");
        g_display.game_origin_x = g_display.game_origin_y = 0;
        campaign_hotspots_clear();
        g_campaign_hotspots.loaded = 1;  // no file is read unless a test asks
    }
    void TearDown() override {
        g_display.shutdown_display();
        g_campaign_hotspots = CampaignHotspots{};
        g_campaign_map = CampaignMapState{};
        g_cursor_set = CursorSet{};
        test::reset_front_end_state();
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }
    void enter(int32_t mission) {
        g_game_facts.game_mode = GAME_MODE_MILITARY;
        g_game_facts.mission = mission;
        campaign_map_on_enter(SCREEN_CAMPAIGN_MAP);
    }
    // Frames of 16 ms from now until `until` (the clock's value).
    void run_until(uint32_t until) {
        while (host_.clock_ms < until) {
            host_.clock_ms += 16;
            campaign_map_step(host_.clock_ms);
        }
    }
    static void point_at(int32_t x, int32_t y) {
        g_cursor_set.mouse_x = x;
        g_cursor_set.mouse_y = y;
    }
};

// Runs of a row, with the pixel that ends a run taken into it; anchors
// inside runs; both row orders; at most 12 runs a row.
TEST_F(CampaignMapTest, TheHotspotPictureGivesEachPointItsRegion) {
    for (bool top_down : {false, true}) {
        std::vector<uint8_t> b = bitmap(800, top_down ? -600 : 600);
        // Regions 1 and 2 abutting, then the sea.
        put_row(b, 10, 0, {40, 40, 40, 39, 39, 39, 0, 0}, top_down);
        // Region 3 holding anchor 5; a value above 40 ends a run and starts none.
        put_row(b, 20, 100, {38, 5, 38, 0, 77, 38, 38, 77, 0}, top_down);
        // 13 runs of region 20 (value 21), three pixels apart.
        for (int k = 0; k < 13; ++k) put_row(b, 599, 3 * k, {21, 0, 0}, top_down);
        ASSERT_TRUE(campaign_hotspots_read(b.data(), b.size())) << top_down;
        struct Point {
            int32_t x, y, region;
        };
        const Point points[] = {
            {0, 10, 1},   {2, 10, 1},    {3, 10, 1},  // the boundary pixel belongs to the left region
            {4, 10, 2},   {6, 10, 2},                 // the zero that ends the run is taken in
            {7, 10, 0},   {-1, 10, 0},   {0, 11, 0},    {100, 20, 3}, {101, 20, 3}, {103, 20, 3},
            {104, 20, 0}, {105, 20, 3},  {107, 20, 3},  {108, 20, 0}, {0, -1, 0},   {0, 600, 0},
            {0, 599, 20}, {33, 599, 20}, {34, 599, 20}, {36, 599, 0},  // the 13th run is dropped
        };
        for (const Point& p : points)
            EXPECT_EQ(campaign_region_at(p.x, p.y), p.region) << p.x << "," << p.y << " top-down " << top_down;
        EXPECT_EQ(g_campaign_hotspots.anchor_x[5], 101);
        EXPECT_EQ(g_campaign_hotspots.anchor_y[5], 20);
        EXPECT_EQ(g_campaign_hotspots.anchor_x[6], 64) << "an anchor no pixel names stays";
        EXPECT_EQ(g_campaign_hotspots.anchor_y[6], 64);
    }
}

// Every byte value, alone on a row of each kind of ground that starts no run,
// at every place of an eight-pixel step and at the row's last places: only 21
// to 40 start a run, of region 41 - value, and the pixel before it is in none.
TEST_F(CampaignMapTest, EveryRegionColourStartsARunWhereverItStands) {
    for (int background : {0, 1, 20, 41, 127, 128, 148, 168, 255}) {
        std::vector<uint8_t> b = bitmap(800, 600);
        std::memset(b.data() + 1078, background, 800 * 600);
        struct Spot {
            int32_t x, y, value;
        };
        std::vector<Spot> spots;
        for (int32_t y = 0; y < 512; ++y) {
            const int32_t value = y % 256;
            const int32_t x = y < 256 ? 1 + y % 16 : 784 + y % 16;
            put_row(b, y, x, {value});
            spots.push_back({x, y, value});
        }
        ASSERT_TRUE(campaign_hotspots_read(b.data(), b.size()));
        for (const Spot& s : spots) {
            const int32_t region = s.value >= 21 && s.value <= 40 ? 41 - s.value : 0;
            EXPECT_EQ(campaign_region_at(s.x, s.y), region)
                << "value " << s.value << " at " << s.x << " on " << background;
            EXPECT_EQ(campaign_region_at(s.x - 1, s.y), 0)
                << "value " << s.value << " at " << s.x << " on " << background;
        }
    }
}

// Runs of every length from every place of an eight-pixel step: a run of
// region 11 (value 30), an anchor (7) inside it, two more pixels of the run
// and the sea that ends it, taken in; and a run to the row's end.
TEST_F(CampaignMapTest, LongRunsEndWhereTheirColourEnds) {
    std::vector<uint8_t> b = bitmap(800, 600);
    auto put = [&](int32_t y, int32_t x, const std::vector<int>& values) {
        for (int v : values)
            b[1078 + static_cast<size_t>(599 - y) * 800 + static_cast<size_t>(x++)] = static_cast<uint8_t>(v);
    };
    struct Run {
        int32_t y, start, length;
    };
    std::vector<Run> runs;
    for (int32_t length = 1; length <= 24; ++length)
        for (int32_t start = 0; start < 8; ++start) {
            const int32_t y = (length - 1) * 8 + start;
            std::vector<int> row(static_cast<size_t>(length), 30);
            row.insert(row.end(), {7, 30, 30, 0});
            put(y, start, row);
            runs.push_back({y, start, length});
        }
    put(300, 780, std::vector<int>(20, 30));
    ASSERT_TRUE(campaign_hotspots_read(b.data(), b.size()));
    for (const Run& r : runs) {
        const int32_t end = r.start + r.length + 4;  // the anchor, two pixels and the sea taken in
        EXPECT_EQ(campaign_region_at(r.start, r.y), 11) << r.start << "+" << r.length;
        EXPECT_EQ(campaign_region_at(end - 1, r.y), 11) << r.start << "+" << r.length;
        EXPECT_EQ(campaign_region_at(end, r.y), 0) << r.start << "+" << r.length;
    }
    EXPECT_EQ(g_campaign_hotspots.anchor_x[7], 7 + 24);  // the last row's anchor: start 7, length 24
    EXPECT_EQ(g_campaign_hotspots.anchor_y[7], 23 * 8 + 7);
    EXPECT_EQ(campaign_region_at(779, 300), 0);
    EXPECT_EQ(campaign_region_at(780, 300), 11);
    EXPECT_EQ(campaign_region_at(799, 300), 11);
    EXPECT_EQ(g_campaign_hotspots.run_count[300], 1);
}

// A file that is not an 8-bit 800 x 600 picture with its rows inside it is
// ignored: no region reacts and every anchor stays at (64, 64).
TEST_F(CampaignMapTest, AFileOfTheWrongShapeIsIgnored) {
    std::vector<uint8_t> good = bitmap(800, 600);
    put_row(good, 300, 0, {40, 40, 2, 40});
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    cases.push_back({"640 x 480", bitmap(640, 480)});
    put_row(cases.back().file, 300, 0, {40, 40, 2, 40});
    cases.push_back({"24 bits a pixel", bitmap(800, 600, 24)});
    cases.push_back({"rows past the end", good});
    cases.back().file.resize(cases.back().file.size() - 1);
    cases.push_back({"pixels before the header", bitmap(800, 600, 8, 4)});
    cases.push_back({"shorter than its header", std::vector<uint8_t>(good.begin(), good.begin() + 1077)});
    std::vector<uint8_t> compressed = good;
    compressed[30] = 1;
    cases.push_back({"compressed", compressed});
    for (const Case& c : cases) {
        // A good file first, so that the refused one has something to clear.
        ASSERT_TRUE(campaign_hotspots_read(good.data(), good.size()));
        ASSERT_EQ(campaign_region_at(0, 300), 1);
        EXPECT_FALSE(campaign_hotspots_read(c.file.data(), c.file.size())) << c.what;
        EXPECT_EQ(campaign_region_at(0, 300), 0) << c.what;
        EXPECT_EQ(campaign_region_at(2, 300), 0) << c.what;
        for (int32_t a = 1; a <= CAMPAIGN_REGIONS; ++a) {
            EXPECT_EQ(g_campaign_hotspots.anchor_x[a], 64) << c.what;
            EXPECT_EQ(g_campaign_hotspots.anchor_y[a], 64) << c.what;
        }
    }
    EXPECT_FALSE(campaign_hotspots_read(nullptr, 5000));
}

// A missing file: the map still shows with its buttons, no region answers.
TEST_F(CampaignMapTest, AMissingHotspotFileLeavesTheScreenWithItsWays) {
    g_campaign_hotspots.loaded = 0;
    enter(2);
    EXPECT_EQ(g_campaign_hotspots.loaded, 1);
    EXPECT_EQ(campaign_region_at(180, 470), 0);
    g_screen_state.request_delay = -1;
    campaign_map_action(CAMPAIGN_MAP_BACK);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MAIN_MENU);
    EXPECT_EQ(g_screen_state.request_delay, 0);
}

// Before mission 2 only region 1 changed: nobody's to the player's, with no
// fade-out; before mission 15 regions 6, 12 and 13 in that order; before
// mission 3 nothing, so the marker glides at once.
TEST_F(CampaignMapTest, TheRegionsThatChangedHandsAreListedInOrder) {
    struct Case {
        int32_t mission;
        std::vector<int32_t> changed;
        int32_t from_anchor, to_anchor;
    };
    const Case cases[] = {
        {1, {}, 1, 1}, {2, {1}, 1, 1}, {3, {}, 1, 2}, {15, {6, 12, 13}, 12, 19}, {22, {20}, 20, 20},
    };
    for (const Case& c : cases) {
        enter(c.mission);
        const CampaignMapState& s = g_campaign_map;
        ASSERT_EQ(s.changed_count, static_cast<int32_t>(c.changed.size())) << c.mission;
        for (size_t i = 0; i < c.changed.size(); ++i) EXPECT_EQ(s.changed_regions[i], c.changed[i]) << c.mission;
        EXPECT_EQ(s.animation_step, c.changed.empty() ? CAMPAIGN_MAP_ANIMATION_GLIDE : 0) << c.mission;
        EXPECT_EQ(campaign_mission_anchor(c.mission > 1 ? c.mission - 1 : 1), c.from_anchor) << c.mission;
        EXPECT_EQ(campaign_mission_anchor(c.mission), c.to_anchor) << c.mission;
    }
}

// Region 1 before mission 2: no fade-out (it was nobody's), it is the
// player's at once and fades in over 32 steps of 50 ms; then the marker
// glides for 1.5 s.
TEST_F(CampaignMapTest, NobodysLandFadesStraightIntoThePlayersColours) {
    enter(2);
    const uint32_t t0 = host_.clock_ms;
    CampaignMapState& s = g_campaign_map;
    EXPECT_EQ(s.map_owners[1], 0);
    campaign_map_step(t0);
    EXPECT_EQ(s.animation_state, 2);
    EXPECT_EQ(s.map_owners[1], 1);
    run_until(t0 + 1584);
    EXPECT_EQ(s.animation_step, 0) << "still fading in";
    run_until(t0 + 1616);
    EXPECT_EQ(s.animation_step, CAMPAIGN_MAP_ANIMATION_GLIDE);
    run_until(t0 + 1600 + 1484);
    EXPECT_EQ(s.animation_step, CAMPAIGN_MAP_ANIMATION_GLIDE);
    run_until(t0 + 1616 + 1516);
    EXPECT_EQ(s.animation_step, CAMPAIGN_MAP_ANIMATION_DONE);
}

// A lord's region fades out over 1.5 s (60 steps of 25 ms, drawn only for
// the first 32), then in over 1.6 s in the new colours.
TEST_F(CampaignMapTest, ALordsRegionFadesOutBeforeItChangesHands) {
    enter(15);
    const uint32_t t0 = host_.clock_ms;
    CampaignMapState& s = g_campaign_map;
    campaign_map_step(t0);
    EXPECT_EQ(s.animation_state, 1);
    run_until(t0 + 1488);
    EXPECT_EQ(s.map_owners[6], 2) << "the pig's until the fade-out ends";
    run_until(t0 + 1504);
    EXPECT_EQ(s.map_owners[6], 1);
    EXPECT_EQ(s.animation_state, 2);
    run_until(t0 + 1504 + 1584);
    EXPECT_EQ(s.animation_step, 0);
    run_until(t0 + 1504 + 1600);
    EXPECT_EQ(s.animation_step, 1) << "region 12's turn";
    EXPECT_EQ(s.map_owners[12], 2);
    // Each of the three takes 3.1 s (and a frame or two); then the glide.
    run_until(t0 + 3 * 3100 + 3 * 32);
    EXPECT_EQ(s.animation_step, CAMPAIGN_MAP_ANIMATION_GLIDE);
    for (int32_t r : {6, 12, 13}) EXPECT_EQ(s.map_owners[r], 1) << r;
}

// The marker before mission 3 glides from anchor 1 to anchor 2 in a
// straight line over 1.5 s.
TEST_F(CampaignMapTest, TheMarkerGlidesToTheNextMissionsPlace) {
    CampaignHotspots& h = g_campaign_hotspots;
    h.anchor_x[1] = 100, h.anchor_y[1] = 400;
    h.anchor_x[2] = 400, h.anchor_y[2] = 100;
    enter(3);
    const uint32_t t0 = host_.clock_ms;
    const CampaignMapState& s = g_campaign_map;
    campaign_map_step(t0);
    EXPECT_EQ(s.marker_x, 100);
    EXPECT_EQ(s.marker_y, 400);
    campaign_map_step(t0 + 750);
    EXPECT_EQ(s.marker_x, 250);
    EXPECT_EQ(s.marker_y, 250);
    campaign_map_step(t0 + 1499);
    EXPECT_EQ(s.animation_step, CAMPAIGN_MAP_ANIMATION_GLIDE);
    campaign_map_step(t0 + 1500);
    EXPECT_EQ(s.animation_step, CAMPAIGN_MAP_ANIMATION_DONE);
    EXPECT_EQ(s.marker_x, 400);
    EXPECT_EQ(s.marker_y, 100);
}

// The label names the owner of the region under the pointer: a cross-fade
// of 320 ms between two owners, none between two regions of one owner, and
// a fade towards no region turns round when the pointer comes back.
TEST_F(CampaignMapTest, TheLabelFollowsTheOwnerUnderThePointer) {
    std::vector<uint8_t> b = bitmap(800, 600);
    // Regions 4 and 5 (both the pig's before mission 2) and 10 (the wolf's).
    std::vector<int> row;
    for (int k = 0; k < 100; ++k) row.push_back(37);
    for (int k = 0; k < 100; ++k) row.push_back(36);
    for (int k = 0; k < 100; ++k) row.push_back(31);
    for (size_t x = 0; x < row.size(); ++x)
        b[1078 + static_cast<size_t>(599 - 50) * 800 + x] = static_cast<uint8_t>(row[x]);
    ASSERT_TRUE(campaign_hotspots_read(b.data(), b.size()));
    enter(2);
    CampaignMapState& s = g_campaign_map;
    uint32_t t = host_.clock_ms;
    point_at(50, 50);
    campaign_map_step(t);
    EXPECT_EQ(s.label_fade_on, 1);
    EXPECT_EQ(s.next_region, 4);
    campaign_map_step(t + 319);
    EXPECT_EQ(s.label_fade_on, 1);
    campaign_map_step(t + 320);
    EXPECT_EQ(s.label_fade_on, 0);
    EXPECT_EQ(s.shown_region, 4);

    t += 400;
    point_at(150, 50);  // region 5, the same lord
    campaign_map_step(t);
    EXPECT_EQ(s.label_fade_on, 0);

    point_at(250, 50);  // region 10, the wolf's
    campaign_map_step(t);
    EXPECT_EQ(s.label_fade_on, 1);
    EXPECT_EQ(s.next_region, 10);
    campaign_map_step(t + 320);
    EXPECT_EQ(s.shown_region, 10);

    t += 400;
    point_at(250, 300);  // the sea: the name fades out
    campaign_map_step(t);
    EXPECT_EQ(s.label_fade_on, 1);
    EXPECT_EQ(s.next_region, 0);
    point_at(260, 50);  // back on the wolf's land after 100 ms (level 10)
    campaign_map_step(t + 100);
    EXPECT_EQ(s.label_fade_on, 1);
    EXPECT_EQ(s.next_region, 10) << "the fade turns round";
    // From level 22 the name is whole again in 100 ms.
    campaign_map_step(t + 199);
    EXPECT_EQ(s.label_fade_on, 1);
    campaign_map_step(t + 200);
    EXPECT_EQ(s.label_fade_on, 0);
    EXPECT_EQ(s.shown_region, 10);
}

// The owners shown come from the campaign's progress: the list starts
// mission 5 (the missions before it won), and after the animation the map
// shows the lands of the fifth mission.
TEST_F(CampaignMapTest, TheRegionsWonFollowTheCampaignsProgress) {
    g_screen_state.highest_military_mission = 5;
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 4;  // the list's row 5, stored as the mission before it
    mission_from_list = 1;
    advance_military_campaign();
    ASSERT_EQ(g_game_facts.mission, 5);
    campaign_map_on_enter(SCREEN_CAMPAIGN_MAP);
    run_until(host_.clock_ms + 5000);
    const int32_t expected[CAMPAIGN_REGIONS + 1] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 0, 5, 5, 2, 0, 4, 4, 3, 3, 4, 5, 5};
    for (int32_t r = 1; r <= CAMPAIGN_REGIONS; ++r) EXPECT_EQ(g_campaign_map.map_owners[r], expected[r]) << r;
    EXPECT_EQ(g_campaign_map.animation_step, CAMPAIGN_MAP_ANIMATION_DONE);
}

// Continue: the briefing before the first mission, the story (the next
// mission's opening) before the others; Back: the main menu; nothing while
// a popup or a menu panel is open.
TEST_F(CampaignMapTest, TheButtonsLeadOnAndBack) {
    struct Case {
        int32_t mission;
        int32_t id;
        int32_t popup, panel;
        int32_t next;
    };
    const Case cases[] = {
        {1, CAMPAIGN_MAP_CONTINUE, -1, 0, SCREEN_BRIEFING}, {2, CAMPAIGN_MAP_CONTINUE, -1, 0, SCREEN_STORY},
        {21, CAMPAIGN_MAP_CONTINUE, -1, 0, SCREEN_STORY},   {2, CAMPAIGN_MAP_BACK, -1, 0, SCREEN_MAIN_MENU},
        {2, CAMPAIGN_MAP_CONTINUE, POPUP_CONFIRM, 0, -1},   {2, CAMPAIGN_MAP_BACK, -1, 5, -1},
    };
    for (const Case& c : cases) {
        g_game_facts.mission = c.mission;
        g_popup_main.open_id = c.popup;
        g_menu_panel_stack.open_panel = c.panel;
        g_screen_state.requested_screen = -1;
        g_screen_state.request_delay = -1;
        campaign_map_action(c.id);
        EXPECT_EQ(g_screen_state.requested_screen, c.next) << c.mission << " " << c.id;
        EXPECT_EQ(g_screen_state.request_delay, c.next == -1 ? -1 : 0);
    }
    g_popup_main.open_id = -1;
    g_menu_panel_stack.open_panel = 0;
}

}  // namespace
}  // namespace vk
