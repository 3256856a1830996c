// The person page's lines: activity, thought, portrait and the church's
// chatting couple.
#include "people/person_panel_texts.h"

#include "missions/scenario_runtime.h"

#include "people_fixture.h"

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
        {PERSON_BREWER, 8, 1, GOOD_ALE},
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
    const Band bands[] = {{0, 18, 25},    {59, 18, 25},   {60, 14, 20},   {69, 14, 20},   {70, 10, 15},
                          {79, 10, 15},   {80, 6, 10},    {89, 6, 10},    {90, 2, 5},     {99, 2, 5},
                          {101, 27, 5},   {109, 27, 5},   {110, 31, 10},  {119, 31, 10},  {120, 35, 15},
                          {129, 35, 15},  {130, 39, 20},  {139, 39, 20},  {140, 43, 25},  {300, 43, 25}};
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
        {5, 116 + 3}, {11, 103}, {12, 121}, {13, 122}, {14, 124}, {15, 120}, {16, 108 + 1},
        {17, 106 + 1}, {18, 105}, {19, 123}, {21, 110 + 3}, {22, 114 + 1},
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
    recent_action_age[12] = 40;  // it happened again: still the kind of the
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

}  // namespace

}  // namespace vk::test
