// The campaign map (screen 27), shown between two military missions: the
// country's 20 regions coloured by their owners (nobody, the player, or one
// of four enemy lords). Entering it animates the regions that changed hands
// with the last mission, one after the other, then glides the mission marker
// from the last mission's place to the next one's. The region under the
// pointer names its owner and lights that lord's emblem. Continue leads on
// to the next mission's story (its briefing before the first mission); Back
// leaves for the main menu.
//
// Which pixel belongs to which region comes from an 8-bit picture,
// "gfx8\campaign_map_england_hotspots.bmp" (800 x 600): a pixel of value
// 21-40 belongs to region 41 - value, a pixel of value 1-20 inside a region
// marks label anchor number value, 0 is no region. The file is read once per
// run; one that does not open or is not such a picture leaves every point
// outside any region (and says so in one line).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t CAMPAIGN_REGIONS = 20;
constexpr int32_t CAMPAIGN_RECORDS = 22;
constexpr int32_t CAMPAIGN_RECORD_VALUES = 22;
constexpr int32_t CAMPAIGN_ANCHOR_VALUE = 21;  // the value of a record that names the marker's anchor
constexpr int32_t CAMPAIGN_OWNERS = 6;         // 0 nobody, 1 the player, 2-5 the enemy lords
constexpr int32_t CAMPAIGN_MAP_WIDTH = 800;
constexpr int32_t CAMPAIGN_MAP_HEIGHT = 600;
constexpr int32_t CAMPAIGN_RUNS_PER_ROW = 12;
constexpr int32_t CAMPAIGN_ANCHOR_DEFAULT = 64;  // x and y of an anchor no hotspot file set

// Record k is the map while military mission k + 1 is played: values 0-19
// the owners of regions 1-20, value 20 a further owner (not drawn), value 21
// the anchor number of the next mission's place (0 in the last record).
extern const int32_t campaign_region_table[CAMPAIGN_RECORDS][CAMPAIGN_RECORD_VALUES];

// The owner of region r (1-20) in record k (0-21); -1 outside.
int32_t campaign_record_owner(int32_t record, int32_t region);
// The anchor number (1-20) of mission m's place: 1 for the first mission,
// then the anchor value of record m - 2.
int32_t campaign_mission_anchor(int32_t mission);

struct CampaignRun {
    int16_t start = 0;
    int16_t width = 0;
    int32_t region = 0;  // 1-20
};

struct CampaignHotspots {
    int32_t run_count[CAMPAIGN_MAP_HEIGHT] = {};
    CampaignRun runs[CAMPAIGN_MAP_HEIGHT][CAMPAIGN_RUNS_PER_ROW] = {};
    int32_t anchor_x[CAMPAIGN_REGIONS + 1] = {};  // anchor numbers 1-20
    int32_t anchor_y[CAMPAIGN_REGIONS + 1] = {};
    int32_t loaded = 0;  // loading was tried (whether or not the file opened)
};

extern CampaignHotspots g_campaign_hotspots;

// Every row empty and every anchor at (64, 64).
void campaign_hotspots_clear();
// Reads the hotspot file once (sets `loaded` whatever happens).
void campaign_hotspots_load();
// Takes the hotspots from a whole file image: false, with every row empty,
// when it is not an uncompressed 8-bit 800 x 600 (or 800 x -600) picture
// whose rows lie inside the image.
bool campaign_hotspots_read(const uint8_t* file, size_t size);
// The region (1-20) at a point of the 800 x 600 story area, 0 for none.
int32_t campaign_region_at(int32_t x, int32_t y);

// The picture slots of the screen: the map, the 20 region overlays and the
// four lords' emblems (owners 2-5).
constexpr int32_t CAMPAIGN_PICTURES = 1 + CAMPAIGN_REGIONS + 4;

struct CampaignMapState {
    int32_t mission = 1;                             // the next mission, 1-22
    int32_t map_owners[CAMPAIGN_REGIONS + 1] = {};   // the owners being shown
    int32_t changed_regions[CAMPAIGN_REGIONS] = {};  // ascending
    int32_t changed_count = 0;
    int32_t animation_step = 0;  // index into changed_regions; 100 the marker glides; 101 finished
    int32_t animation_state = 0;
    uint32_t animation_timer = 0;
    int32_t animation_level = 0;
    int32_t shown_region = 0;  // the region whose owner the label names (0 none)
    int32_t next_region = 0;   // the region the label fades towards
    int32_t label_fade_on = 0;
    uint32_t label_fade_start = 0;
    uint32_t marker_timer = 0;
    int32_t marker_x = 0, marker_y = 0;       // where the marker stood in the last frame
    int32_t picture[CAMPAIGN_PICTURES] = {};  // pool slot of each picture, -1 none
};

extern CampaignMapState g_campaign_map;

constexpr int32_t CAMPAIGN_MAP_ANIMATION_GLIDE = 100;
constexpr int32_t CAMPAIGN_MAP_ANIMATION_DONE = 101;
constexpr int32_t CAMPAIGN_MAP_CONTINUE = 10;
constexpr int32_t CAMPAIGN_MAP_BACK = 11;

// The screen's callbacks.
void campaign_map_on_enter(int32_t screen);
void campaign_map_on_redraw();
void campaign_map_on_frame();
// One step of the screen at the millisecond `now` (the frame callback's work
// after its wait): the animation, the marker and the label, then the drawing.
void campaign_map_step(uint32_t now);
// Continue (10): the briefing before the first mission, else the next
// mission's story. Back (11): the main menu. Nothing while a menu panel or a
// popup is open.
void campaign_map_action(int32_t id);

struct WidgetList;
extern WidgetList g_campaign_map_list;
void register_campaign_map_screen();

}  // namespace vk
