// The person page's lines: activity, thought, portrait and the church's
// chatting couple.
#include "people/person_panel_texts.h"

#include "missions/scenario_runtime.h"
#include "platform/core/random_table.h"

#include "people_fixture.h"
#include "../../tools/datakit/text_table_image.h"

#include <string>
#include <vector>

namespace vk::test {

namespace {

class PersonTexts : public PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        g_person_panel_texts.reset();
        g_net_session.local_slot = 1;
        LordRecord& l = *g_lords_state.lord(1);
        l.ration_level = 2;
        l.tax_level = 5;
        l.work_rate = 100;
        l.enemy_troops = 0;
    }
    void TearDown() override {
        g_person_panel_texts.reset();
        PeopleWorld::TearDown();
    }
};

TEST_F(PersonTexts, PausedFightingAndDyingPersonsShowTheSharedLines) {
    const int32_t a = spawn(PERSON_WOODCUTTER, 150, 150), b = spawn(PERSON_BAKER, 151, 150);
    int32_t good = -1;
    for (const int32_t random : {0, 1, 6, 11}) {
        at(a).random = random;
        at(a).ai_status = AI_WORK_PAUSE;
        EXPECT_EQ(chimp_activity_line(a, good), 95 + random % 4);
        EXPECT_EQ(chimp_activity_line(a, good), 95 + random % 4) << "the same line every time";
    }
    for (const int32_t p : {a, b}) {
        at(p).ai_status = AI_FIGHTING;
        EXPECT_EQ(chimp_activity_line(p, good), 115);
        at(p).dying = 1;
        EXPECT_EQ(chimp_activity_line(p, good), 12);
    }
    EXPECT_EQ(chimp_activity_line(0, good), 0);
    EXPECT_EQ(chimp_activity_line(CHIMP_SLOTS, good), 0);
    EXPECT_EQ(good, 0);
}

TEST_F(PersonTexts, ActivityLinesFollowTheTypeAndState) {
    struct Case {
        int32_t type;
        int16_t state;
        int32_t line;
        int32_t good;
    };
    const Case cases[] = {
        {PERSON_WOODCUTTER, 0, 1, GOOD_WOOD},
        {PERSON_WOODCUTTER, 3, 109, GOOD_WOOD},
        {PERSON_WOODCUTTER, 6, 7, GOOD_WOOD},
        {PERSON_WOODCUTTER, 11, 0, 0},
        {PERSON_PEASANT, 5, 38, 0},
        {PERSON_PEASANT, 2, 29, 0},
        {PERSON_CHICKEN, 2, 76, 0},
        {PERSON_CHICKEN, 1, 75, 0},
        {PERSON_MOTHER, 12, 86, 0},
        {PERSON_MOTHER, 9, 85, 0},
        {PERSON_MOTHER, 3, 83, 0},
        {PERSON_MOTHER, 7, 87, 0},
        {PERSON_FLETCHER, 7, 10, GOOD_BOWS},
        {PERSON_BREWER, 8, 10, GOOD_ALE},
        {PERSON_SWORDSMAN, 0, 0, 0},
        {PERSON_WOLF, 0, 0, 0},
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = spawn(k.type, 150, 150);
        ASSERT_GT(p, 0);
        at(p).ai_status = k.state;
        int32_t good = -1;
        EXPECT_EQ(chimp_activity_line(p, good), k.line) << "type " << k.type << " state " << k.state;
        EXPECT_EQ(good, k.good) << "type " << k.type << " state " << k.state;
    }
}

// The rows the person texts print: the peasant's, the woodcutter's, the
// fletcher's two, the ghost's, the chicken's and the mother's lines, the
// good each worker type shows, item 1 in most types' state 0, and no line
// for the types without one.
TEST_F(PersonTexts, ThePrintedActivityRowsAndGoods) {
    struct Case {
        int32_t type;
        int16_t state;
        int16_t sub;  // `Chimp.anim_sub_state`
        int32_t line;
        int32_t good;
    };
    std::vector<Case> cases = {
        // Peasant: state 5 38; state 8 by sub-state 106-111 30-33, 114-117
        // 34-37, else 29; every other state 29.
        {1, 5, 0, 38, 0},
        {1, 8, 106, 30, 0},
        {1, 8, 107, 31, 0},
        {1, 8, 110, 32, 0},
        {1, 8, 111, 33, 0},
        {1, 8, 114, 34, 0},
        {1, 8, 115, 35, 0},
        {1, 8, 116, 36, 0},
        {1, 8, 117, 37, 0},
        {1, 8, 102, 29, 0},
        {1, 8, 120, 29, 0},
        {1, 0, 0, 29, 0},
        {1, 4, 0, 29, 0},
        {1, 7, 0, 29, 0},
        // Woodcutter, good 2: 0 1, 1 107, 2 108, 3 109, 4 110, 5 and 6 7,
        // 7 2, 8 10, 9 5, 10 4; others none.
        {3, 0, 0, 1, 2},
        {3, 1, 0, 107, 2},
        {3, 2, 0, 108, 2},
        {3, 3, 0, 109, 2},
        {3, 4, 0, 110, 2},
        {3, 5, 0, 7, 2},
        {3, 6, 0, 7, 2},
        {3, 7, 0, 2, 2},
        {3, 8, 0, 10, 2},
        {3, 9, 0, 5, 2},
        {3, 10, 0, 4, 2},
        {3, 11, 0, 0, 0},
        {3, 108, 0, 0, 0},
        // Fletcher: state 7 item 10 with good 17; state 8 (no wood stored) 1.
        {4, 7, 0, 10, 17},
        {4, 8, 0, 1, 2},
        // Chicken: state 2 76, else 75.
        {62, 2, 0, 76, 0},
        {62, 1, 0, 75, 0},
        {62, 0, 0, 75, 0},
        // Mother: 10-13 86; 6 or 9 85; 4 or 5 84; 3 83; 0 or 1 1; else 87.
        {63, 10, 0, 86, 0},
        {63, 11, 0, 86, 0},
        {63, 12, 0, 86, 0},
        {63, 13, 0, 86, 0},
        {63, 6, 0, 85, 0},
        {63, 9, 0, 85, 0},
        {63, 4, 0, 84, 0},
        {63, 5, 0, 84, 0},
        {63, 3, 0, 83, 0},
        {63, 0, 0, 1, 0},
        {63, 1, 0, 1, 0},
        {63, 2, 0, 87, 0},
        {63, 8, 0, 87, 0},
        {63, 120, 0, 87, 0},
    };
    // The goods: the raw material fetched or carried, the product delivered.
    struct Goods {
        int32_t type;
        int16_t state;
        int32_t good;
    };
    const Goods goods[] = {
        {3, 2, 2},   {4, 1, 2},   {4, 2, 2},   {6, 5, 12},  {6, 1, 12}, {8, 1, 4},   {9, 2, 4},   {10, 3, 8},
        {10, 1, 8},  {11, 10, 9}, {11, 4, 9},  {12, 8, 3},  {12, 6, 3}, {13, 7, 13}, {13, 3, 13}, {14, 5, 11},
        {14, 3, 11}, {15, 4, 9},  {15, 8, 16}, {15, 3, 0},  {15, 1, 0}, {16, 6, 10}, {16, 1, 10}, {16, 7, 16},
        {16, 8, 16}, {17, 2, 3},  {17, 3, 3},  {17, 8, 14}, {17, 1, 0}, {17, 5, 0},  {18, 2, 2},  {18, 3, 2},
        {18, 1, 0},  {19, 2, 6},  {19, 3, 6},  {19, 5, 0},  {20, 2, 6}, {20, 3, 6},  {20, 8, 24}, {20, 5, 0},
        {21, 8, 23}, {21, 2, 0},  {36, 2, 14}, {36, 1, 14},
    };
    for (const Goods& g : goods) {
        int32_t line = -1;
        for (const Case& k : cases)
            if (k.type == g.type && k.state == g.state) line = k.line;
        if (line < 0) cases.push_back({g.type, g.state, 0, -1, g.good});
    }
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = spawn(k.type, 150, 150);
        ASSERT_GT(p, 0);
        at(p).ai_status = k.state;
        at(p).anim_sub_state = k.sub;
        int32_t good = -1;
        const int32_t line = chimp_activity_line(p, good);
        if (k.line >= 0) {
            EXPECT_EQ(line, k.line) << "type " << k.type << " state " << k.state << " sub " << k.sub;
        }
        EXPECT_EQ(good, k.good) << "type " << k.type << " state " << k.state;
    }
    // The poleturner's and blacksmith's delivery shows their workshop's
    // current product.
    for (const int32_t type : {18, 19}) {
        g_chimp_manager.clear_all_chimps();
        g_structure_table.clear_structure_slots();
        Structure& shop = g_structure_table.slots[4];
        shop.state = STRUCTURE_LIVE;
        shop.serial = 777;
        shop.product = static_cast<int16_t>(type == 18 ? 20 : 21);
        const int32_t p = spawn(type, 150, 150);
        at(p).building = 4;
        at(p).building_serial = 777;
        at(p).ai_status = 8;
        int32_t good = -1;
        EXPECT_EQ(chimp_activity_line(p, good), 10) << "type " << type;
        EXPECT_EQ(good, shop.product) << "type " << type;
    }
    // The idle fletcher with wood in a goods yard of his lord: 4.
    g_chimp_manager.clear_all_chimps();
    Structure& yard = g_structure_table.slots[6];
    yard.state = STRUCTURE_LIVE;
    yard.type = BUILDING_GOODS_YARD;
    yard.owner = 1;
    yard.stock[GOOD_WOOD] = 3;
    const int32_t fletcher = spawn(PERSON_FLETCHER, 150, 150);
    at(fletcher).ai_status = 8;
    int32_t wood = -1;
    EXPECT_EQ(chimp_activity_line(fletcher, wood), 4);
    EXPECT_EQ(wood, GOOD_WOOD);
    g_structure_table.clear_structure_slots();
    // The ghost: 153 + the page's open count mod 4.
    for (const int32_t opened : {0, 1, 2, 3, 4, 7}) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = spawn(PERSON_GHOST, 150, 150);
        g_game_facts.panel_open_count = opened;
        int32_t good = -1;
        EXPECT_EQ(chimp_activity_line(p, good), 153 + opened % 4) << "opened " << opened;
    }
    g_game_facts.panel_open_count = 0;
    // Types 1-21, 31-36, 42, 43, 51-54, 56, 57 and 62-66 have lines, most
    // with item 1 in state 0; the others none.
    for (int32_t type = 1; type < 70; ++type) {
        const bool lined = type <= 21 || (type >= 31 && type <= 36) || type == 42 || type == 43 ||
                           (type >= 51 && type <= 54) || type == 56 || type == 57 || (type >= 62 && type <= 66);
        g_chimp_manager.clear_all_chimps();
        const int32_t p = spawn(type, 150, 150);
        if (p <= 0) continue;
        at(p).ai_status = 0;
        int32_t good = -1;
        const int32_t line = chimp_activity_line(p, good);
        if (!lined) {
            EXPECT_EQ(line, 0) << "type " << type;
            continue;
        }
        EXPECT_GT(line, 0) << "type " << type;
        const bool own_first = type == 1 || type == 2 || type == 9 || type == 42 || type == 43 || type == 51 ||
                               type == 52 || type == 54 || type == 62 || type == 65 || type == 66;
        if (!own_first) {
            EXPECT_EQ(line, 1) << "type " << type << " in its state 0";
        }
    }
}

// Every state a person with lines can be in has a line of its own kind
// that the kit words: a worker away from his idle says what he is doing
// (never the plain line 1), and a line that names a good ("Fetching",
// "Carrying", "Taking ... to the store") comes with one.
TEST_F(PersonTexts, EveryStateOfEveryPersonWithLinesSaysWhatItIsDoing) {
    struct TypeStates {
        int32_t type;
        int16_t idle;  // the worker's idle state, -1 none (or not a worker)
        std::vector<int16_t> states;
    };
    const std::vector<int16_t> up_to_8 = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const TypeStates all[] = {
        {2, -1, {0, 120}},
        {3, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {4, 8, up_to_8},
        {5, -1, {0, 3, 4, 5, 6, 7, 8, 9, 101, 105, 107, 108, 109, 122, 124, 125}},
        {6, 7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 109}},
        {7, -1, {0, 1, 2}},
        {8, 7, {0, 1, 2, 3, 4, 7, 101}},
        {9, -1, {0, 1, 2, 3, 4, 108}},
        {10, 5, {0, 1, 2, 3, 4, 5, 109}},
        {11, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {12, 1, up_to_8},
        {13, 1, up_to_8},
        {14, 1, {0, 1, 2, 3, 4, 5}},
        {15, 1, up_to_8},
        {16, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 109}},
        {17, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 109}},
        {18, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 109}},
        {19, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {20, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 109}},
        {21, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 109}},
        {31, -1, {0, 1, 2}},
        {32, -1, {0, 1, 2, 3, 4, 5}},
        {33, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 109}},
        {34, -1, {0, 1, 2, 3, 4, 5, 6, 109}},
        {35, -1, {0, 1, 2, 3}},
        {36, -1, {0, 1, 2, 3, 4, 5}},
        {42, -1, {0, 1, 2, 3, 109}},
        {43, -1, {0, 1, 2, 3}},
        {51, -1, {0, 3, 4, 5, 109}},
        {52, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 120}},
        {53, -1, {0, 1, 2, 3, 4, 109}},
        {54, -1, {0, 1, 2}},
        {56, -1, {0, 1, 2, 3, 5, 6, 7, 8, 101, 109}},
        {57, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 101, 109}},
        {62, -1, {0, 1, 2, 101, 120, 109}},
        {63, -1, {0, 1, 2, 4, 5, 6, 7, 8, 101, 120, 109}},
        {64, -1, {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 101, 120, 109}},
        {65, -1, {0, 2, 3, 4, 5, 6, 101, 120, 109}},
        {66, -1, {0, 2, 3, 4, 101, 120, 109}},
    };
    for (const TypeStates& t : all) {
        for (const int16_t state : t.states) {
            g_chimp_manager.clear_all_chimps();
            const int32_t p = spawn(t.type, 150, 150);
            ASSERT_GT(p, 0) << "type " << t.type;
            at(p).ai_status = state;
            int32_t good = -1;
            const int32_t line = chimp_activity_line(p, good);
            const std::string what = "type " + std::to_string(t.type) + " state " + std::to_string(state);
            ASSERT_GT(line, 0) << what;
            const std::string words = datakit::text_of_item(86, line);
            EXPECT_NE(words, datakit::TEXT_TABLE_BLANK) << what << ": item " << line << " has no words";
            const bool worker = t.type >= 3 && t.type <= 21;
            if (worker && state != 0 && state != t.idle) {
                EXPECT_NE(line, 1) << what << ": a worker at his job says what he is doing";
            }
            // (The poleturner's and blacksmith's product is their workshop's,
            // and these have none.)
            const bool product_of_workshop = (t.type == 18 || t.type == 19) && state == 8;
            if ((line == 6 || line == 9 || line == 10) && !product_of_workshop) {
                EXPECT_GT(good, 0) << what << ": the line names a good";
            }
        }
    }
}

// Where a worker's good changes with his state, the line shows it: the
// raw material fetched or carried ("Fetching", "Carrying" with the good),
// the product delivered ("Taking ... to the store").
TEST_F(PersonTexts, TheStatesWithAGoodOfTheirOwnShowIt) {
    struct Case {
        int32_t type;
        int16_t state;
        bool product;
    };
    const Case cases[] = {
        {4, 7, true},   {15, 4, false}, {15, 8, true},  {16, 7, false}, {16, 8, false}, {17, 2, false},
        {17, 3, false}, {17, 8, true},  {18, 2, false}, {18, 3, false}, {19, 2, false}, {19, 3, false},
        {20, 2, false}, {20, 3, false}, {20, 8, true},  {21, 8, true},
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = spawn(k.type, 150, 150);
        at(p).ai_status = k.state;
        int32_t good = -1;
        const int32_t line = chimp_activity_line(p, good);
        EXPECT_GT(good, 0) << "type " << k.type << " state " << k.state;
        if (k.product) {
            EXPECT_EQ(line, 10) << "type " << k.type << " state " << k.state;
        } else {
            EXPECT_TRUE(line == 6 || line == 9) << "type " << k.type << " state " << k.state << ": " << line;
        }
    }
}

// A hunter turning to and shooting at his deer shows the hunting lines (112
// turning, 113 shooting); at a person who is no animal, or with no deer of
// his own, the fighting line 115. He keeps his deer as his order's target
// (a person, with its serial).
TEST_F(PersonTexts, AHunterAimingAtHisDeerIsHunting) {
    const int32_t hunter = spawn(PERSON_HUNTER, 150, 150);
    const int32_t deer = spawn(PERSON_DEER, 156, 150, 0);
    const int32_t enemy = spawn(PERSON_SPEARMAN, 152, 152, 2);
    ASSERT_GT(hunter, 0);
    ASSERT_GT(deer, 0);
    ASSERT_GT(enemy, 0);
    Chimp& h = at(hunter);
    auto aim_at = [&](int32_t target, int16_t kind) {
        h.order_target = static_cast<int16_t>(target);
        h.order_serial = at(target).serial;
        h.plant_serial = at(target).serial;
        h.target_type = kind;
        h.shot_target = static_cast<int16_t>(target);
    };
    int32_t good = -1;
    for (const int16_t state : {9, 10}) {
        h.ai_status = state;
        aim_at(deer, 4);
        EXPECT_EQ(chimp_activity_line(hunter, good), state == 9 ? 112 : 113) << "state " << state;
        EXPECT_EQ(good, GOOD_MEAT);
        // His deer already falling: still his hunt.
        at(deer).dying = 1;
        EXPECT_EQ(chimp_activity_line(hunter, good), state == 9 ? 112 : 113) << "state " << state << ", deer hit";
        at(deer).dying = 0;
        // Shooting at an enemy near his hut: no deer is his target.
        aim_at(enemy, 0);
        EXPECT_EQ(chimp_activity_line(hunter, good), 115) << "state " << state << ", at an enemy";
        // A deer kept from an earlier hunt while he shoots at an enemy.
        aim_at(deer, 0);
        h.shot_target = static_cast<int16_t>(enemy);
        EXPECT_EQ(chimp_activity_line(hunter, good), 115) << "state " << state << ", old deer, at an enemy";
        // His deer gone and its slot taken by another person.
        aim_at(deer, 4);
        h.order_serial = at(deer).serial + 1;
        EXPECT_EQ(chimp_activity_line(hunter, good), 115) << "state " << state << ", deer gone";
    }
}

TEST_F(PersonTexts, AContentPeasantThinksThePlainLine) {
    const int32_t p = spawn(PERSON_PEASANT, 150, 150);
    EXPECT_EQ(chimp_thought(p), 1);
    EXPECT_EQ(chimp_thought(0), 0);
}

TEST_F(PersonTexts, TheHeaviestWorryWinsWithTheRotatingWeights) {
    const int32_t p = spawn(PERSON_PEASANT, 150, 150);
    at(p).random = 2;
    LordRecord& l = *g_lords_state.lord(1);
    l.ration_level = 0;  // 10 + weight
    l.tax_level = 0;     // 20 + weight
    // A new person turns the weights to (0, 25, 10): taxes 45 beat rations 10.
    EXPECT_EQ(chimp_thought(p), 73 + 2);
    // Another person turns them to (10, 0, 25): rations 20 and taxes 20 tie,
    // and the first offered (rations) wins a tie.
    const int32_t q = spawn(PERSON_PEASANT, 151, 150);
    at(q).random = 1;
    EXPECT_EQ(chimp_thought(q), 60 + 1);
    // War outweighs everything for the first two thoughts in a row.
    l.enemy_troops = 10;
    EXPECT_EQ(chimp_thought(q), 98 + 1);
}

// The work rate's worry by band: its line (c = random mod 4 added) and its
// score, which loses a tie to the taxes offered before it.
TEST_F(PersonTexts, TheWorkRateWorryByBand) {
    const int32_t p = spawn(PERSON_PEASANT, 150, 150);
    at(p).random = 1;
    PersonPanelTextState& st = g_person_panel_texts;
    LordRecord& l = *g_lords_state.lord(1);
    g_random_table.value_b = 1;  // a lone worry is not turned into the plain line
    struct Band {
        int32_t rate, line, score;
    };
    const Band bands[] = {{0, 18, 25},   {59, 18, 25},  {60, 14, 20},  {69, 14, 20},  {70, 10, 15},
                          {79, 10, 15},  {80, 6, 10},   {89, 6, 10},   {90, 2, 5},    {99, 2, 5},
                          {101, 27, 5},  {109, 27, 5},  {110, 31, 10}, {119, 31, 10}, {120, 35, 15},
                          {129, 35, 15}, {130, 39, 20}, {139, 39, 20}, {140, 43, 25}, {300, 43, 25}};
    for (const Band& b : bands) {
        l.work_rate = b.rate;
        st.last_shown = p;
        st.weights = {0, 0, 0};
        l.tax_level = 5;  // no tax worry
        EXPECT_EQ(chimp_thought(p), b.line + 1) << "rate " << b.rate;
        // Taxes 0 (20) with a weight that makes them equal to the work score.
        l.tax_level = 0;
        st.weights = {0, b.score - 20, 0};
        EXPECT_EQ(chimp_thought(p), 73 + 1) << "rate " << b.rate << ": a tie goes to the taxes";
        st.weights = {0, b.score - 21, 0};
        EXPECT_EQ(chimp_thought(p), b.line + 1) << "rate " << b.rate << ": one more wins";
    }
    l.work_rate = 100;
    l.tax_level = 5;
    st.weights = {0, 0, 0};
    EXPECT_EQ(chimp_thought(p), 1) << "a work rate of exactly 100 is no worry";
}

// The scenario's events of the last while come before the contest: among
// the fair (5), the calamities 11-19, the marriage (21) and the jester (22)
// the one whose age (1 when it happened) is the smallest of at least 40,
// the lower kind on a tie, each with its line (c = random mod 4, b its
// lowest bit).
TEST_F(PersonTexts, TheLatestScenarioEventIsThoughtOf) {
    const int32_t p = spawn(PERSON_PEASANT, 150, 150);
    at(p).random = 7;  // c = 3, b = 1
    struct Case {
        int32_t kind, line;
    };
    const Case cases[] = {
        {5, 116 + 3},  {11, 103},     {12, 121}, {13, 122}, {14, 124},     {15, 120},
        {16, 108 + 1}, {17, 106 + 1}, {18, 105}, {19, 123}, {21, 110 + 3}, {22, 114 + 1},
    };
    for (const Case& k : cases) {
        for (int32_t& age : recent_action_age) age = 0;
        g_person_panel_texts.reset();
        recent_action_age[k.kind] = 40;
        EXPECT_EQ(chimp_thought(p), k.line) << "kind " << k.kind;
    }
    // A kind not among them, and an event younger than 40, are not thought of.
    for (int32_t& age : recent_action_age) age = 0;
    g_person_panel_texts.reset();
    recent_action_age[20] = 100;
    recent_action_age[12] = 39;
    EXPECT_EQ(chimp_thought(p), 1);
    // The youngest of those old enough wins; a tie goes to the lower kind.
    recent_action_age[13] = 300;
    recent_action_age[17] = 200;
    EXPECT_EQ(chimp_thought(p), 107);
    recent_action_age[14] = 200;
    EXPECT_EQ(chimp_thought(p), 124);
    // With a healer of the local lord the plague's line is his.
    for (int32_t& age : recent_action_age) age = 0;
    recent_action_age[11] = 50;
    spawn(PERSON_HEALER, 152, 150);
    EXPECT_EQ(chimp_thought(p), 104);
    for (int32_t& age : recent_action_age) age = 0;
}

// The same event is thought of three times in a row, then forgotten until
// it happens again; another event in between starts the count afresh.
TEST_F(PersonTexts, AnEventIsThoughtOfThreeTimesInARowThenForgotten) {
    const int32_t p = spawn(PERSON_PEASANT, 150, 150);
    at(p).random = 0;
    for (int32_t& age : recent_action_age) age = 0;
    recent_action_age[12] = 60;
    EXPECT_EQ(chimp_thought(p), 121);
    EXPECT_EQ(chimp_thought(p), 121);
    EXPECT_EQ(chimp_thought(p), 121);
    EXPECT_EQ(chimp_thought(p), 1) << "forgotten after three";
    recent_action_age[12] = 400;  // the same event aging on
    EXPECT_EQ(chimp_thought(p), 1);
    recent_action_age[12] = 40;        // it happened again: still the kind of the
    EXPECT_EQ(chimp_thought(p), 121);  // last mentions, thought of once more
    EXPECT_EQ(chimp_thought(p), 1);
    // Another kind in between starts the count afresh.
    g_person_panel_texts.reset();
    for (int32_t& age : recent_action_age) age = 0;
    recent_action_age[12] = 60;
    EXPECT_EQ(chimp_thought(p), 121);
    EXPECT_EQ(chimp_thought(p), 121);
    recent_action_age[13] = 45;
    EXPECT_EQ(chimp_thought(p), 122);
    recent_action_age[13] = 0;
    EXPECT_EQ(chimp_thought(p), 121);
    EXPECT_EQ(chimp_thought(p), 121);
    EXPECT_EQ(chimp_thought(p), 121);
    EXPECT_EQ(chimp_thought(p), 1);
    for (int32_t& age : recent_action_age) age = 0;
}

TEST_F(PersonTexts, AWorkersJobWorryComesFirst) {
    const int32_t w = spawn(PERSON_WOODCUTTER, 150, 150);
    at(w).ai_status = 7;
    EXPECT_EQ(job_thought(w), 47);
    EXPECT_EQ(chimp_thought(w), 47);
    at(w).dying = 1;
    EXPECT_EQ(job_thought(w), 0);
}

TEST_F(PersonTexts, PortraitsByTypeWithTheDefault) {
    EXPECT_EQ(chimp_portrait(PERSON_FARMER_WHEAT), 33);
    EXPECT_EQ(chimp_portrait(PERSON_FARMER_CATTLE), 33);
    EXPECT_EQ(chimp_portrait(PERSON_COW), 63);
    EXPECT_EQ(chimp_portrait(PERSON_BURNING_ANIMAL_SMALL), 186);
    EXPECT_EQ(chimp_portrait(PERSON_SWORDSMAN), 17);
    EXPECT_EQ(chimp_portrait(-1), 17);
    EXPECT_EQ(chimp_portrait(5000), 17);
}

TEST_F(PersonTexts, AChattingCoupleIsAManAndAWomanAndNeverTheLastPairAgain) {
    int32_t man = -1, woman = -1;
    EXPECT_EQ(pick_chatting_pair(1, man, woman), 0);
    const int32_t m = spawn(PERSON_WOODCUTTER, 150, 150);
    EXPECT_EQ(pick_chatting_pair(1, man, woman), 0) << "no woman";
    const int32_t w = spawn(PERSON_BREWER, 152, 150);
    spawn(PERSON_SWORDSMAN, 153, 150);  // neither
    ASSERT_EQ(pick_chatting_pair(1, man, woman), 1);
    EXPECT_EQ(man, m);
    EXPECT_EQ(woman, w);
    EXPECT_EQ(pick_chatting_pair(1, man, woman), 0) << "the last pair is left out";
    const int32_t m2 = spawn(PERSON_BAKER, 154, 150);
    const int32_t w2 = spawn(PERSON_MOTHER, 155, 150);
    ASSERT_EQ(pick_chatting_pair(1, man, woman), 1);
    EXPECT_EQ(man, m2);
    EXPECT_EQ(woman, w2);
}

// At most 100 men and 100 women are looked at for a couple, in slot order:
// with 101 men, the last of them is never drawn while no couple was drawn
// before.
TEST_F(PersonTexts, AChattingCoupleIsDrawnFromTheFirstHundredMen) {
    int32_t last_man = 0;
    for (int32_t k = 0; k < 101; ++k) last_man = spawn(PERSON_WOODCUTTER, 100 + k % 50, 150 + k / 50);
    ASSERT_GT(last_man, 0);
    spawn(PERSON_BREWER, 160, 160);
    const PresentationRandom held = g_presentation_random;
    int32_t drawn = 0, last_drawn = 0;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        g_person_panel_texts.reset();
        g_presentation_random = PresentationRandom(seed);
        int32_t man = 0, woman = 0;
        if (pick_chatting_pair(1, man, woman) == 0) continue;
        ++drawn;
        if (man == last_man) ++last_drawn;
    }
    g_presentation_random = held;
    EXPECT_EQ(drawn, 2000);
    EXPECT_EQ(last_drawn, 0);
}

// The church page tells of its own lord's castle: another lord's people
// never chat there, and a lord with only another's couple has none.
TEST_F(PersonTexts, AChattingCoupleIsOfThePagesLordOnly) {
    const int32_t m2 = spawn(PERSON_BAKER, 150, 150, 2);
    const int32_t w2 = spawn(PERSON_BREWER, 151, 150, 2);
    int32_t man = -1, woman = -1;
    EXPECT_EQ(pick_chatting_pair(1, man, woman), 0) << "lord 2's couple only";
    const int32_t w1 = spawn(PERSON_TANNER, 152, 150, 1);
    EXPECT_EQ(pick_chatting_pair(1, man, woman), 0) << "lord 1 has a woman, but his man is lord 2's";
    const int32_t m1 = spawn(PERSON_FLETCHER, 153, 150, 1);
    ASSERT_EQ(pick_chatting_pair(1, man, woman), 1);
    EXPECT_EQ(man, m1);
    EXPECT_EQ(woman, w1);
    ASSERT_EQ(pick_chatting_pair(2, man, woman), 1);
    EXPECT_EQ(man, m2);
    EXPECT_EQ(woman, w2);
}

}  // namespace

}  // namespace vk::test
