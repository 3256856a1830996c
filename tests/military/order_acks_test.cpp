// The troops' spoken and sounded answers to the local player's orders,
// recorded by a voice that stands in for the sound director.
#include "../buildings/buildings_fixture.h"
#include "../world/world_fixture.h"

#include "military/order_acks.h"
#include "military/selection.h"
#include "military/tribes.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "world/world_map.h"

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

// Each override appends one short text to heard in the order of the calls, so a test can compare
// the whole answer, its order included, with one list. Nothing here empties heard: a test that
// speaks more than once clears it between, or the earlier answers stay in front.
class RecordingVoice : public AckVoice {
public:
    void unit_line(int32_t type, int32_t line) override { heard.push_back("unit " + num(type) + " " + num(line)); }
    void engineer_line(int32_t line) override { heard.push_back("engineer " + num(line)); }
    void advisor_line(int32_t line) override { heard.push_back("advisor " + num(line)); }
    // The place is kept out of the text, and a later effect overwrites it. For a knight's pair of
    // effects, last_x and last_y are those of the second.
    void effect_at(int32_t x, int32_t y, int32_t effect) override {
        heard.push_back("effect " + num(effect));
        last_x = x, last_y = y;
    }
    std::vector<std::string> heard;
    int32_t last_x = -1, last_y = -1;

private:
    static std::string num(int32_t v) { return std::to_string(v); }
};

using Heard = std::vector<std::string>;

// Every test starts with an empty tribe table, slot 1 as the local player and the recorder set as
// the voice. The helpers write the persons' fields directly, so no selection or order command has
// to run before a speak function is called.
class OrderAcksTest : public test::SimulationTest {
protected:
    void SetUp() override {
        test::SimulationTest::SetUp();
        tribe_table_clear();
        // The helpers spawn for lord 1 unless told otherwise, so this slot makes their persons the
        // local player's.
        g_net_session.local_slot = 1;
        set_ack_voice(&voice);
    }
    void TearDown() override {
        // The recorder is a member of the fixture and is destroyed with it, so the pointer is
        // taken back before that happens.
        set_ack_voice(nullptr);
        tribe_table_clear();
        test::SimulationTest::TearDown();
    }
    // A selected person of the lord at the tile.
    int32_t selected(int32_t type, int32_t x = 100, int32_t y = 100, int32_t lord = 1) {
        // A tile is eight fine units wide and the 4 puts the person in its middle: tile 100 gives
        // 804.
        const int32_t p = g_chimp_manager.spawn_chimp(lord, lord, x * 8 + 4, y * 8 + 4, 8, type);
        Chimp& c = g_chimp_manager.slots[p];
        c.status = CHIMP_ACTIVE;
        c.military = 1;
        c.selected = 1;
        return p;
    }
    // Puts n persons on neighbouring tiles of row 100, from column 100 on, and returns the first
    // one's index, or 0 when n is 0. Callers that walk from first to first + n - 1 rely on the
    // slots being handed out one after another.
    int32_t some(int32_t type, int32_t n) {
        int32_t first = 0;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t p = selected(type, 100 + i, 100);
            if (first == 0) first = p;
        }
        return first;
    }
    Chimp& at(int32_t p) { return g_chimp_manager.slots[p]; }
    RecordingVoice voice;
};

TEST_F(OrderAcksTest, MostCommonTypeCountsOnlyTheLocalPlayersLivingSelectedPersons) {
    // Starts at -1 so that the 0 below proves the count is written even when nobody is selected.
    int32_t n = -1;
    EXPECT_EQ(most_common_selected_type(n), PERSON_PEASANT) << "nobody: type 1";
    EXPECT_EQ(n, 0);
    some(PERSON_KNIGHT, 2);
    // Only this archer counts. Were the other lord's or the dying one counted too, the archers
    // would reach 2, tie with the two knights and win as the lower type (22 against 28), so the
    // check for the knight would fail.
    selected(PERSON_ARCHER);
    selected(PERSON_ARCHER, 101, 101, 2);  // another lord's
    const int32_t dead = selected(PERSON_ARCHER);
    at(dead).dying = 1;
    EXPECT_EQ(most_common_selected_type(n), PERSON_KNIGHT);
    EXPECT_EQ(n, 2);
    selected(PERSON_ARCHER);
    EXPECT_EQ(most_common_selected_type(n), PERSON_ARCHER) << "a tie goes to the lower type";
    EXPECT_EQ(n, 2);
}

TEST_F(OrderAcksTest, OrderAnswerByKindAndCount) {
    struct Case {
        int32_t type, count;
        Heard heard;
    };
    // The counts sit at the edges of the sound sizes: swordsmen change at 2 and 3 and stay there
    // (7 sounds like 3), knights change at 2 and 4. Knights add effect 89 at every size. The last
    // three kinds have no sound for an order.
    const Case cases[] = {
        {PERSON_SWORDSMAN, 1, {"effect 173"}},
        {PERSON_SWORDSMAN, 2, {"effect 174"}},
        {PERSON_SWORDSMAN, 3, {"effect 175"}},
        {PERSON_SWORDSMAN, 7, {"effect 175"}},
        {PERSON_KNIGHT, 1, {"effect 86", "effect 89"}},
        {PERSON_KNIGHT, 2, {"effect 87", "effect 89"}},
        {PERSON_KNIGHT, 3, {"effect 87", "effect 89"}},
        {PERSON_KNIGHT, 4, {"effect 88", "effect 89"}},
        {PERSON_SPEARMAN, 5, {}},
        {PERSON_ARCHER, 5, {}},
        {PERSON_ENGINEER, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.count);
        // The persons of the case before must go, or they would be counted in this one's most
        // common type. The local slot is set after the reset so that it holds whatever the reset
        // leaves.
        test::reset_simulation();
        g_net_session.local_slot = 1;
        voice.heard.clear();
        const int32_t first = some(c.type, c.count);
        speak_order_ack(0);
        EXPECT_EQ(voice.heard, c.heard);
        // A silent case leaves the place of an earlier effect in last_x and last_y, so the place
        // is checked only when something was heard.
        if (!c.heard.empty()) {
            EXPECT_EQ(voice.last_x, at(first).tile_x) << "the effect sounds at the first selected person";
            EXPECT_EQ(voice.last_y, at(first).tile_y);
        }
    }
}

// An archer gives no sound for an order, so if it spoke for the selection nothing would be heard.
TEST_F(OrderAcksTest, TheMostCommonKindAnswersAMixedSelection) {
    some(PERSON_KNIGHT, 2);
    selected(PERSON_ARCHER);
    speak_order_ack(0);
    EXPECT_EQ(voice.heard, (Heard{"effect 87", "effect 89"}));
}

TEST_F(OrderAcksTest, AnEngineerCarryingSomethingSaysSo) {
    const int32_t e = selected(PERSON_ENGINEER);
    // The load alone makes the difference: engineers with empty hands are silent in the table of
    // OrderAnswerByKindAndCount.
    at(e).carried = 1;
    speak_order_ack(0);
    EXPECT_EQ(voice.heard, (Heard{"engineer 36"}));
}

TEST_F(OrderAcksTest, RollingEnginesAnswerByTheirCrew) {
    // A ram takes four crew: full, one, two and three short with some
    // aboard, and none aboard.
    struct Case {
        int32_t crew;
        Heard heard;
    };
    const Case cases[] = {
        {4, {"effect 104"}}, {3, {"engineer 11"}}, {2, {"engineer 12"}}, {1, {"engineer 13"}}, {0, {"engineer 14"}},
    };
    const int32_t ram = selected(PERSON_BATTERING_RAM);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crew);
        voice.heard.clear();
        // One ram serves all the cases, since only its crew changes; no reset is needed, just an
        // emptied recorder.
        at(ram).crew = static_cast<int16_t>(c.crew);
        speak_order_ack(0);
        EXPECT_EQ(voice.heard, c.heard);
    }
}

TEST_F(OrderAcksTest, ThreeSwordsmenMovingMarchOnlyWithTheLargeSound) {
    some(PERSON_SWORDSMAN, 3);
    speak_move_ack(0);
    // The spoken line comes before the march sound here; an attack answer gives them the other way
    // round. One sound is heard for the three men, not one for each.
    EXPECT_EQ(voice.heard, (Heard{"unit 27 21", "effect 175"}));
}

TEST_F(OrderAcksTest, MoveAnswers) {
    struct Case {
        int32_t type;
        Heard heard;
    };
    const Case cases[] = {
        {PERSON_SPEARMAN, {"unit 24 21"}},
        {PERSON_ENGINEER, {"unit 30 21"}},
        {PERSON_KNIGHT, {"unit 28 21", "effect 86", "effect 89"}},
        {PERSON_MANGONEL, {"unit 41 15"}},  // crewed below
        {PERSON_SIEGE_TOWER, {"unit 58 21", "effect 104"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        test::reset_simulation();
        g_net_session.local_slot = 1;
        voice.heard.clear();
        const int32_t p = selected(c.type);
        at(p).crew = 4;
        speak_move_ack(0);
        EXPECT_EQ(voice.heard, c.heard);
    }
}

TEST_F(OrderAcksTest, EngineAnswers) {
    struct Case {
        int32_t type, crew, ammunition;
        Heard heard;
    };
    // Catapult and trebuchet need both crew and stones: with the crew but no stones the advisor
    // speaks, and too small a crew says nothing even with five stones. The smallest crews that
    // answer here are 2 for the catapult and 3 for the trebuchet. Mangonel, ram and ballista
    // answer with no ammunition at all.
    const Case cases[] = {
        {PERSON_ARCHER, 0, 0, {"unit 22 29"}},
        {PERSON_CROSSBOWMAN, 0, 0, {"unit 23 29"}},
        {PERSON_CATAPULT, 2, 5, {"unit 39 16"}},
        {PERSON_CATAPULT, 2, 0, {"advisor 46"}},
        {PERSON_CATAPULT, 0, 5, {}},  // no crew: nothing
        {PERSON_TREBUCHET, 3, 5, {"unit 40 17"}},
        {PERSON_TREBUCHET, 3, 0, {"advisor 46"}},
        {PERSON_TREBUCHET, 2, 5, {}},
        {PERSON_MANGONEL, 2, 0, {"unit 41 15"}},
        {PERSON_MANGONEL, 1, 0, {}},
        {PERSON_BATTERING_RAM, 4, 0, {"unit 59 19"}},
        {PERSON_BALLISTA, 2, 0, {"unit 61 18"}},
        {PERSON_SPEARMAN, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.crew * 10);
        test::reset_simulation();
        g_net_session.local_slot = 1;
        voice.heard.clear();
        const int32_t p = selected(c.type);
        at(p).crew = static_cast<int16_t>(c.crew);
        at(p).ammunition = static_cast<int16_t>(c.ammunition);
        speak_engine_ack(0);
        EXPECT_EQ(voice.heard, c.heard);
    }
}

TEST_F(OrderAcksTest, AttackAnswersByKindAndFoe) {
    struct Case {
        int32_t type, foe;
        Heard heard;
    };
    const Case cases[] = {
        {PERSON_PIKEMAN, PERSON_SWORDSMAN, {"unit 25 17"}},
        {PERSON_MACEMAN, PERSON_LORD, {"unit 26 17"}},
        {PERSON_MONK, PERSON_KNIGHT, {"unit 37 17"}},
        {PERSON_PIKEMAN, PERSON_SPEARMAN, {"unit 25 21"}},
        {PERSON_SPEARMAN, PERSON_KNIGHT, {"unit 24 21"}},
        {PERSON_SWORDSMAN, PERSON_ARCHER, {"effect 173", "unit 27 21"}},
        {PERSON_KNIGHT, PERSON_ARCHER, {"effect 86", "effect 89", "unit 28 21"}},
        {PERSON_ENGINEER, PERSON_ARCHER, {}},
        {PERSON_LADDERMAN, PERSON_PIKEMAN, {"unit 29 17"}},
        {PERSON_LADDERMAN, PERSON_LORD, {"unit 29 17"}},
        {PERSON_TUNNELER, PERSON_SPEARMAN, {"unit 5 21"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.foe);
        test::reset_simulation();
        g_net_session.local_slot = 1;
        voice.heard.clear();
        selected(c.type);
        // The foe carries the selected flag too, but belongs to lord 2, so he is not taken for one
        // of those who answer.
        const int32_t foe = selected(c.foe, 110, 110, 2);
        speak_attack_ack(0, foe);
        EXPECT_EQ(voice.heard, c.heard);
    }
}

TEST_F(OrderAcksTest, ALargeGroupAddsTheBattleCry) {
    const int32_t first = some(PERSON_SPEARMAN, 20);
    const int32_t foe = selected(PERSON_ARCHER, 140, 140, 2);
    const int32_t group = create_group(1, 0);
    // The cry depends on the group's size, so this test passes a real group where the others pass
    // 0. Twenty members are enough and nineteen are not; the 20 in "effect 20" is the effect's
    // number, not the count.
    for (int32_t p = first; p < first + 20; ++p) add_group_member(p, group);
    speak_attack_ack(group, foe);
    EXPECT_EQ(voice.heard, (Heard{"unit 24 21", "effect 20"}));
    voice.heard.clear();
    remove_group_member(first, group);
    speak_attack_ack(group, foe);
    EXPECT_EQ(voice.heard, (Heard{"unit 24 21"})) << "19 members: no cry";
}

TEST_F(OrderAcksTest, ShootersJudgeRangeWithTheirHeightAboveTheTarget) {
    // An archer 80 height units above its target answers in range up to
    // 300 + 80 / 2 = 340 fine units.
    const int32_t archer = selected(PERSON_ARCHER, 100, 100);
    // Against the foe's 8 this gives the 80 units of height, half of which is added to the reach.
    at(archer).z = 88;
    const int32_t foe = selected(PERSON_SPEARMAN, 100, 100, 2);
    at(foe).z = 8;
    struct Case {
        int32_t dx, dy;
        int32_t line;
    };
    // The limit is inclusive and each axis is judged by itself: 200 across and 340 down is in
    // range, though the straight distance is about 394.
    const Case cases[] = {{340, 0, 25}, {341, 0, 30}, {-200, 340, 25}, {0, -341, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx * 1000 + c.dy);
        voice.heard.clear();
        // Only the fine position is moved and the foe's tile is left alone, so the range is judged
        // in fine units.
        at(foe).fine_x = static_cast<int16_t>(at(archer).fine_x + c.dx);
        at(foe).fine_y = static_cast<int16_t>(at(archer).fine_y + c.dy);
        speak_attack_ack(0, foe);
        EXPECT_EQ(voice.heard, (Heard{"unit 22 " + std::to_string(c.line)}));
    }
    // Standing below the target gives no extra reach.
    at(archer).z = 0;
    at(foe).fine_x = static_cast<int16_t>(at(archer).fine_x + 301);
    voice.heard.clear();
    speak_attack_ack(0, foe);
    EXPECT_EQ(voice.heard, (Heard{"unit 22 30"}));
}

// The first three lines are spoken by the most common selected kind, the macemen. The last two
// take no group and speak as the archer (22) and the tunneller (5), though neither is selected.
TEST_F(OrderAcksTest, FixedLines) {
    some(PERSON_MACEMAN, 2);
    speak_select_ack(0);
    speak_line36(0);
    speak_line41(0);
    speak_archer_line31();
    speak_tunneller_line39();
    EXPECT_EQ(voice.heard, (Heard{"unit 26 11", "unit 26 36", "unit 26 41", "unit 22 31", "unit 5 39"}));
}

TEST_F(OrderAcksTest, TheMoveReplyJudgesTheTargetAndTheMarch) {
    std::fill(std::begin(g_world_map.region_id), std::end(g_world_map.region_id), int16_t{1});
    struct Case {
        int32_t type, count, dx, dy, flags, region;  // the target from the first person's tile
        Heard heard;
    };
    // Distance is taken on each axis alone: 72 across and 72 up is still short, while 73 on either
    // axis is long. With flags 0 even a kind that would answer keeps silent.
    const Case cases[] = {
        {PERSON_SPEARMAN, 2, 72, -72, 1, 1, {"unit 24 6"}},  // within 72 tiles each way: a short march
        {PERSON_SPEARMAN, 2, 0, 73, 1, 1, {"unit 24 10"}},   // 73 tiles down: a long one
        {PERSON_SPEARMAN, 2, 73, -20, 1, 1, {"unit 24 10"}},
        {PERSON_SPEARMAN, 2, 20, 20, 1, 2, {"unit 24 9"}},  // another region: unreachable
        {PERSON_SWORDSMAN, 3, 20, 20, 1, 1, {"effect 175", "unit 27 6"}},
        {PERSON_ARCHER, 2, 20, 20, 0, 1, {}},  // a move that goes with a fire order
        {PERSON_ARCHER, 2, 20, 20, 1, 1, {"unit 22 6"}},
        {PERSON_TREBUCHET, 1, 20, 20, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 1000 + c.dx * 10 + c.dy);
        test::reset_simulation();
        tribe_table_clear();
        // One region over the whole map makes every target reachable. The fill has to follow the
        // reset and come before the target's own tile is written below, which with region 2 is cut
        // off from the troops.
        std::fill(std::begin(g_world_map.region_id), std::end(g_world_map.region_id), int16_t{1});
        g_net_session.local_slot = 1;
        voice.heard.clear();
        const int32_t group = create_group(1, 0);
        const int32_t first = some(c.type, c.count);
        for (int32_t p = first; p < first + c.count; ++p) add_group_member(p, group);
        // From the first person at (100, 100) the first case aims at (172, 28).
        const int32_t x = at(first).tile_x + c.dx, y = at(first).tile_y + c.dy;
        g_world_map.region_id[tile_at(x, y)] = static_cast<int16_t>(c.region);
        speak_move_reply(group, x, y, c.flags);
        EXPECT_EQ(voice.heard, c.heard);
    }
}

// Spearmen inside their lord's gate (water across row 200 but for the
// gate's three columns, its passage along column 151) sent to a besieger
// 100 tiles beyond it: while the gate stands open the two sides are joined
// for them and they answer a long march; shut (as it shuts with enemies
// near), the sides are not joined even for troops that climb, and they
// answer that they cannot get there (the move is sent all the same). A
// move sent before the selection's command has made its group (the game
// paused between the two) is a group of nobody yet: nothing is said.
TEST_F(OrderAcksTest, SpearmenSentBeyondAShutGateCannotGetThere) {
    struct Case {
        bool shut, group_made;
        Heard heard;
    };
    const Case cases[] = {
        {false, true, {"unit 24 10"}},
        {true, true, {"unit 24 9"}},
        {true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shut ? "shut" : "open") + (c.group_made ? "" : ", group not yet made"));
        test::flat_world();
        tribe_table_clear();
        g_net_session.local_slot = 1;
        TileSearcher& s = g_tile_searcher;
        // The row is water over the whole width except columns 150 to 152, so the gate is the only
        // way across and shutting it parts the two sides.
        for (int32_t x = 0; x < 400; ++x)
            if (x < 150 || x > 152) test::flag(x, 200, TILE_WATER);
        // The gate is written straight into slot 1, so its footprint flags and the map's building
        // index are set by hand below and must agree with that slot and with its three by three
        // tiles.
        Structure& g = g_structure_table.slots[1];
        g.state = STRUCTURE_LIVE, g.type = 47, g.owner = 1, g.serial = 321;
        g.tile_x = 150, g.tile_y = 199, g.tile = test::tile(150, 199), g.footprint_size = 3;
        g.variant = 0, g.gate_state = 0;
        for (int32_t dy = 0; dy < 3; ++dy)
            for (int32_t dx = 0; dx < 3; ++dx) {
                test::flag(150 + dx, 199 + dy, TILE_FOOTPRINT_SOLID);
                g_world_map.building_id[test::tile(150 + dx, 199 + dy)] = 1;
            }
        // The order matters: the regions are labelled from the finished tiles and footprints, and
        // the gate's link is made once the regions exist. A shut gate gets its state and passage
        // before update_region_links, so that the links are brought up to date with it.
        s.refresh_all_tiles();
        register_all_building_footprints();
        s.relabel_regions(RELABEL_NOW);
        s.create_region_link(LINK_WOODEN_GATE, 1, 0, 0, 0);
        if (c.shut) {
            g.gate_state = GATE_SHUT;
            s.update_gate_passage(1);
        }
        s.update_region_links();
        voice.heard.clear();
        // Both calls give a number above 0, but a reserved slot has no members. In that case the
        // six spearmen are still selected, so the silence comes from the empty group and not from
        // an empty selection.
        const int32_t group = c.group_made ? create_group(1, 0) : reserve_group_slot(1);
        ASSERT_GT(group, 0);
        for (int32_t i = 0; i < 6; ++i) {
            const int32_t p = selected(PERSON_SPEARMAN, 150 + i % 3, 150 + i / 3);
            if (c.group_made) add_group_member(p, group);
        }
        // The first spearman stands at row 150, so row 250 is 100 tiles off, beyond the 72 of a
        // short march. With the gate shut, the answer that the place is out of reach takes
        // precedence over the distance.
        speak_move_reply(group, 151, 250, 1);
        EXPECT_EQ(voice.heard, c.heard);
    }
}

TEST_F(OrderAcksTest, SelectionRepliesByKindAndTheEnginesState) {
    struct Case {
        int32_t type, crew, ammunition;
        Heard heard;
    };
    const Case cases[] = {
        {PERSON_MACEMAN, 0, 0, {"unit 26 0"}},
        {PERSON_BATTERING_RAM, 3, 0, {"engineer 11"}},  // one of four short
        {PERSON_BATTERING_RAM, 1, 0, {"engineer 13"}},
        {PERSON_BATTERING_RAM, 0, 0, {"engineer 14"}},  // nobody aboard
        {PERSON_BATTERING_RAM, 4, 0, {"unit 59 0"}},
        {PERSON_CATAPULT, 2, 0, {"advisor 46"}},  // crewed, no stones
        {PERSON_CATAPULT, 2, 4, {"unit 39 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.crew * 10 + c.ammunition);
        test::reset_simulation();
        tribe_table_clear();
        g_net_session.local_slot = 1;
        voice.heard.clear();
        const int32_t p = selected(c.type);
        at(p).crew = static_cast<int16_t>(c.crew);
        at(p).ammunition = static_cast<int16_t>(c.ammunition);
        speak_selection_reply(0);
        EXPECT_EQ(voice.heard, c.heard);
    }
}

// With nobody selected the most common type still comes back as the peasant, with a count of 0, so
// the type alone does not tell that there is no one to answer.
TEST_F(OrderAcksTest, NothingSelectedNothingSaid) {
    speak_order_ack(0);
    speak_move_ack(0);
    speak_engine_ack(0);
    speak_select_ack(0);
    EXPECT_TRUE(voice.heard.empty());
}

}  // namespace
}  // namespace vk
