// The siege planner's debug page: the computer's troops by group type in
// the line's letter order, the troop points of every player, the point
// lists' figures in their labels, the keep's position, and the developer
// key that opens the page.
#include "../buildings/buildings_fixture.h"

#include "buildings/lords.h"
#include "military/siege_ai.h"
#include "military/siege_tasks.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/input/window_procedure.h"
#include "support/scripted_host.h"
#include "ui/debug_windows.h"
#include "ui/hot_key_actions.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/siege_debug.h"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

class SiegeDebug : public test::SimulationTest {
protected:
    void SetUp() override {
        test::SimulationTest::SetUp();
        tribe_table_clear();
        siege_ai_clear();
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g_net_session.slot_dpid[k] = -1;
        g_net_session.slot_dpid[1] = 1;  // the one human player; lords 2..8 are the computer's
        g_net_session.local_slot = 1;
        g_game_facts.game_mode = GAME_MODE_MILITARY;
    }
    void TearDown() override {
        tribe_table_clear();
        siege_ai_clear();
        g_popup_main = PopupWindow{};
        developer_keys = 0;
        set_host(nullptr);
        test::SimulationTest::TearDown();
    }
    static int32_t group(int32_t owner, int32_t type, int32_t members) {
        const int32_t g = create_group(owner, 0);
        EXPECT_NE(g, 0);
        Tribe& t = g_tribe_table.records[g];
        t.group_type = static_cast<int16_t>(type);
        t.member_count = static_cast<int16_t>(members);
        return g;
    }
    static std::string line(int32_t index) {
        const SiegeDebugPage page = siege_debug_page();
        char text[SIEGE_DEBUG_TEXT_BYTES];
        siege_debug_line_text(page.lines[index], text, sizeof text);
        return text;
    }
    static std::string figure(int32_t index) {
        const SiegeDebugPage page = siege_debug_page();
        return std::string(page.figures[index].label) + page.figures[index].value;
    }
};

TEST_F(SiegeDebug, TheComputersTroopsAreCountedByGroupTypeInTheLettersOrder) {
    // One group of each type with its own member count: type 3 has 1, type
    // 7 has 2, ... type 2 has 10 (the order of the letters A X S P M S K L E T).
    const int32_t types[10] = {3, 7, 5, 6, 9, 8, 10, 4, 11, 2};
    for (int32_t k = 0; k < 10; ++k) group(4, types[k], k + 1);
    group(5, 3, 20);  // a second computer lord's archers count with the first's
    group(1, 3, 50);  // the human player's do not
    group(1, 8, 7);
    group(3, 12, 9);  // monks are not on the line
    siege_ai_count_troops(1);
    EXPECT_EQ(line(7), "ai troops: A:21 X:2 S:3 P:4 M:5 S:6 K:7 L:8 E:9 T:10");
}

TEST_F(SiegeDebug, ThePointsLineShowsEveryPlayersTroopPoints) {
    // Player 1: two archers (7 each) and a knight (30); player 3: a
    // swordsman (30), a pikeman (10), and an engineer and a tunneller, who
    // do not count, nor does a dying maceman; player 8: a crossbowman (12).
    // No person can be of player 9: his points stay 0.
    const auto spawn = [](int32_t player, int32_t type) {
        const int32_t slot = g_chimp_manager.spawn_chimp(player, 0, 190 * 8, (190 + player) * 8, 8, type);
        EXPECT_NE(slot, 0);
        g_chimp_manager.slots[slot].status = CHIMP_ACTIVE;
        return slot;
    };
    spawn(1, PERSON_ARCHER);
    spawn(1, PERSON_ARCHER);
    spawn(1, PERSON_KNIGHT);
    spawn(3, PERSON_SWORDSMAN);
    spawn(3, PERSON_PIKEMAN);
    spawn(3, PERSON_ENGINEER);
    spawn(3, PERSON_TUNNELER);
    g_chimp_manager.slots[spawn(3, PERSON_MACEMAN)].dying = 1;
    spawn(8, PERSON_CROSSBOWMAN);
    count_troop_points(g_siege_ai.troop_points);
    EXPECT_EQ(line(9), "Points: 44, 0, 40, 0, 0, 0, 0, 12, 0 ");
}

TEST_F(SiegeDebug, ThePointListsShowTotalCountAndFreeCountInTheirLabels) {
    SiegeAi& s = g_siege_ai;
    const int32_t ids[10] = {POINTS_HACK, POINTS_SCALE, POINTS_TOWN, POINTS_GATE,   POINTS_MOAT,
                             POINTS_LORD, POINTS_HIGH,  POINTS_ARCH, POINTS_PEOPLE, POINTS_WIDE};
    // Each list's total, count and free count: 100 x list + 10, + 20, + 30.
    for (int32_t k = 0; k < 10; ++k) {
        SiegePointList& l = s.point_lists[ids[k]];
        l.total = 100 * (k + 1) + 10;
        l.count = 100 * (k + 1) + 20;
        l.free = 100 * (k + 1) + 30;
    }
    s.stone_total = 7;
    s.archer_point_count = 12;
    s.archer_point_next = 13;
    s.support_point_count = 3;
    s.support_point_next = 4;
    s.tent_point_count = 150;
    s.tent_point_next = 151;
    s.ai_troops = 66;
    g_lord_records[1].units_lost = 5;
    EXPECT_EQ(line(0), "Hack:110(120)(130)  Scale:210(220)(230) Stone:7");
    EXPECT_EQ(line(1), "Town:310(320)  Gate:410(420)  Moat:510(520) Lord:610(620)");
    EXPECT_EQ(line(2), "High:710(720)(730)  Arch:810(820)(830)  People:910(920)(930)");
    EXPECT_EQ(line(3), "Wide:1010(1020)(1030)");
    EXPECT_EQ(line(4), "Archer points:12,  Next:13");
    EXPECT_EQ(line(5), "Support points:3,  Next:4");
    EXPECT_EQ(line(6), "Tent points:150,  Next:151");
    EXPECT_EQ(line(8), "killed:0 lost:5 AI troops:66");
}

TEST_F(SiegeDebug, TheFiguresNameTheZonesRegionsAndTheForce) {
    SiegeAi& s = g_siege_ai;
    s.biggest_zone = 3;
    s.target_zone = 4;
    s.scale_zone = 1000;
    s.staging_point_count = 11;
    s.force_counter = 6;
    s.force_groups[6] = 9;
    s.force_groups[5] = 2;
    s.target_region = 17;
    s.camp_region = 18;
    s.castle_sector_distance = 25;
    s.zone_size = 4321;
    EXPECT_EQ(figure(0), "Biggest zone: 3");
    EXPECT_EQ(figure(1), "Start zone: 4");
    EXPECT_EQ(figure(2), "Scale zone: 1000");
    EXPECT_EQ(figure(3), "keep POS: none");
    EXPECT_EQ(figure(4), "nof fpoints: 11");
    EXPECT_EQ(figure(5), "inv count: 6");
    EXPECT_EQ(figure(6), "nof tribes: 9");  // the groups of the force the counter names
    EXPECT_EQ(figure(7), "Start con: 17");
    EXPECT_EQ(figure(8), "Keep con: 18");
    EXPECT_EQ(figure(9), "cas dis: 25");
    EXPECT_EQ(figure(10), "zone size: 4321");
    KeyBuilding& keep = g_lord_records[1].key_buildings[KEY_BUILDING_KEEP];
    keep.slot = 3;
    keep.x = 197;
    keep.y = 199;
    EXPECT_EQ(figure(3), "keep POS: 197,199");
    // A counter outside the forces names none of them.
    s.force_counter = 4000;
    EXPECT_EQ(figure(6), "nof tribes: 0");
}

TEST_F(SiegeDebug, ALineIsCutToItsRoom) {
    SiegeDebugLine l;
    l.format = "Tent points:%d,  Next:%d";
    l.values[0] = 123456;
    l.values[1] = 7;
    l.count = 2;
    char text[16];
    siege_debug_line_text(l, text, sizeof text);
    EXPECT_EQ(std::string(text), "Tent points:123");
    char one[1] = {'x'};
    siege_debug_line_text(l, one, 1);
    EXPECT_EQ(one[0], 0);
    // A number the line does not hold shows 0.
    l.count = 1;
    char full[64];
    siege_debug_line_text(l, full, sizeof full);
    EXPECT_EQ(std::string(full), "Tent points:123456,  Next:0");
}

TEST_F(SiegeDebug, TheDeveloperKeyOpensAndClosesThePageOverAGameView) {
    test::ScriptedHost host;
    set_host(&host);
    register_hot_key_actions();
    register_debug_popups();
    const PopupTemplate* t = find_popup_template(POPUP_DEBUG_SIEGE_AI);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->draw, nullptr);
    g_popup_main = PopupWindow{};
    const auto alt = [](int32_t key) {
        WindowMessage m;
        m.kind = Msg::SysKeyDown;
        m.key = key;
        window_procedure(m);
    };
    alt('S');  // without the developer switch: nothing
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
    developer_keys = 1;
    alt('S');
    EXPECT_EQ(g_popup_main.open_id, POPUP_DEBUG_SIEGE_AI);
    alt('S');
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
    g_screen_state.screen = SCREEN_MAIN_MENU;
    alt('S');
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
}

}  // namespace
}  // namespace vk
