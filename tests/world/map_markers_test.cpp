// Map markers: kept only in networked games, expiring at the click's tick +
// the command latency + 5, drawn as tile overlays without duplicates; and
// the tile debug window's lines.
#include "world/map_markers.h"

#include "buildings/game_tick.h"
#include "net/net_session.h"
#include "world/object_draw.h"
#include "world/tile_debug.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vk {
namespace {

// Checks a marker list against the shared session, tick counter, world map and world view. Each
// test sets the network state and tick first, adds markers to its own list, then expires or draws
// them and reads back the slots or overlay entries. The fixture saves the session fields and tick,
// and puts them back afterwards because these globals outlive a test. The last test leaves markers
// aside and compares the debug window's text with values planted in the view and map.
class MapMarkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        held_session_networked_ = g_net_session.networked;
        held_latency_ = g_net_session.chore_latency;
        held_tick_ = tick_counter;
        tile_overlays_clear();
    }
    void TearDown() override {
        g_net_session.networked = held_session_networked_;
        g_net_session.chore_latency = held_latency_;
        tick_counter = held_tick_;
        tile_overlays_clear();
        // Reset to 0 rather than to a saved value, as the drawing test turns the view.
        g_world_map.rotation = 0;
    }
    int32_t held_session_networked_ = 0, held_latency_ = 0, held_tick_ = 0;
    // GoogleTest builds a new fixture for each test, so the list needs no clearing here.
    MapMarkerList list_;
};

TEST_F(MapMarkersTest, SinglePlayerKeepsAndDrawsNothing) {
    g_net_session.networked = 0;
    list_.add_map_marker(200, 200, 120, 0);
    EXPECT_EQ(list_.used_count(), 0);
    list_.slots[0] = MapMarker{200, 200, 120, 0, 1000};  // as if left from a networked game
    draw_map_markers(list_);
    // Entries start at index 1, so a next index of 1 means that nothing was drawn.
    EXPECT_EQ(g_world_view.overlay_next, 1);
    tick_counter = 5000;
    list_.expire_map_markers();
    // Tick 5000 is far past the expiry of 1000, yet the marker stays: expiry does nothing either
    // outside a networked game.
    EXPECT_EQ(list_.used_count(), 1);
}

TEST_F(MapMarkersTest, ExpireAtTickPlusLatencyPlusFive) {
    g_net_session.networked = 1;
    g_net_session.chore_latency = 20;
    tick_counter = 100;
    list_.add_map_marker(200, 200, 120, 0);
    tick_counter = 110;
    list_.add_map_marker(201, 200, 121, 0);
    ASSERT_EQ(list_.used_count(), 2);
    // 100 + 20 + 5 = 125; the second marker, added at tick 110, gets 135.
    EXPECT_EQ(list_.slots[0].expiry, 125);
    EXPECT_EQ(list_.slots[1].expiry, 135);
    for (int32_t t = 111; t <= 124; ++t) {
        tick_counter = t;
        list_.expire_map_markers();
    }
    EXPECT_EQ(list_.used_count(), 2);
    // The expiry tick itself already removes the marker; 124 was the last tick that kept it.
    tick_counter = 125;
    list_.expire_map_markers();
    EXPECT_EQ(list_.used_count(), 1);
    // Kind 0 marks a free slot. The later marker stays in slot 1 instead of moving down.
    EXPECT_EQ(list_.slots[0].kind, 0);
    EXPECT_EQ(list_.slots[1].kind, 121);
    // The freed slot is the first one taken again.
    list_.add_map_marker(202, 200, 122, 0);
    EXPECT_EQ(list_.slots[0].kind, 122);
    EXPECT_EQ(list_.slots[0].expiry, 150);
}

TEST_F(MapMarkersTest, AFullListIgnoresFurtherMarkers) {
    g_net_session.networked = 1;
    for (int32_t i = 0; i < MAP_MARKER_SLOTS + 3; ++i) list_.add_map_marker(150 + i, 200, 120, 0);
    EXPECT_EQ(list_.used_count(), MAP_MARKER_SLOTS);
    // The last slot still holds the last marker that fitted, so the three surplus ones overwrote
    // nothing.
    EXPECT_EQ(list_.slots[MAP_MARKER_SLOTS - 1].x, 150 + MAP_MARKER_SLOTS - 1);
    list_.map_markers_clear();
    EXPECT_EQ(list_.used_count(), 0);
}

TEST_F(MapMarkersTest, DrawnAsOverlaysOnceEachInDepthOrder) {
    g_net_session.networked = 1;
    const ObjectCollections& c = object_collections();
    list_.add_map_marker(200, 200, 120, 0);
    list_.add_map_marker(200, 200, 120, 0);  // the same code on the same tile
    list_.add_map_marker(201, 201, 129, 4);
    list_.add_map_marker(202, 202, 191, 0);
    draw_map_markers(list_);
    // Four markers fill entries 1 to 3, as the repeated one adds none. An assert, since the lines
    // below index those entries.
    ASSERT_EQ(g_world_view.overlay_next, 4);  // three entries
    const TileOverlay& flag = g_world_view.overlays[1];
    EXPECT_EQ(flag.tile, tile_at(200, 200));
    EXPECT_EQ(flag.collection, c.anim_flags);
    EXPECT_EQ(flag.frame, 9);
    EXPECT_EQ(flag.flags, 13);
    const TileOverlay& heads = g_world_view.overlays[2];
    EXPECT_EQ(heads.collection, c.anim_heads);
    EXPECT_EQ(heads.frame, 5);
    EXPECT_EQ(heads.flags, 29);
    // The tent stands on the diagonal neighbour by the rotation.
    const TileOverlay& tent = g_world_view.overlays[3];
    EXPECT_EQ(tent.tile, tile_at(203, 203));
    EXPECT_EQ(tent.collection, c.body_tent);
    EXPECT_EQ(tent.flags, 5);
    tile_overlays_clear();
    g_world_map.rotation = 4;
    draw_map_markers(list_);
    // Turned to 4, the tent moves from (202, 202) to (201, 201) instead of (203, 203). That is the
    // heads marker's tile, yet it keeps its own entry: sharing a tile alone does not make a
    // duplicate.
    EXPECT_EQ(g_world_view.overlays[3].tile, tile_at(201, 201));
}

TEST_F(MapMarkersTest, TileDebugLinesShowTheTileAndObjectsUnderTheMouse) {
    WorldView& v = g_world_view;
    const int32_t t = tile_at(200, 201);
    v.target_raw_tile = t;
    v.target_x = 200;
    v.target_y = 201;
    v.mouse_tile = t;
    v.centre_tile_x = 190;
    v.centre_tile_y = 180;
    v.chimp_under_mouse = 12;
    v.building_under_mouse = 0;
    const uint32_t held_flags = g_world_map.tile_flags[t];
    const uint8_t held_texture = g_world_map.texture_kind[t];
    g_world_map.tile_flags[t] = 0x1001;
    g_world_map.texture_kind[t] = 0x80;
    const TileDebugLines l = tile_debug_lines();
    // The text is already built, so the map can be put back before the checks.
    g_world_map.tile_flags[t] = held_flags;
    g_world_map.texture_kind[t] = held_texture;
    char want[64];
    std::snprintf(want, sizeof want, "Mouse Atom Ref: %d", t);
    EXPECT_STREQ(l.text[0], want);
    std::snprintf(want, sizeof want, "Mouse: x200, y201, off%d", t);
    EXPECT_STREQ(l.text[1], want);
    EXPECT_STREQ(l.text[2], "Tile centre: x190,y180");
    EXPECT_STREQ(l.text[3], "Chimp Over: 12   Struct Over: 0");
    EXPECT_STREQ(l.text[4], "Logic Layer: 1001  1001");
    // The byte 0x80 is shown as a signed value, -128, which widens to ffffff80 in hex.
    EXPECT_STREQ(l.text[5], "Logic2 Layer: ffffff80  ffffff80");
}

}  // namespace
}  // namespace vk
