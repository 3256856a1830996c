// The lords' household and townsfolk: the keep's persons, the ghost, the
// chickens, the houses' families and the drunkards.
#include "buildings/economy_fixture.h"
#include "buildings/household.h"
#include "net/net_session.h"
#include "platform/core/random_table.h"

#include <algorithm>

namespace vk {
namespace {

class HouseholdTest : public test::EconomyTest {
protected:
    int32_t count_of(int32_t type, int32_t lord = 1) {
        int32_t n = 0;
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
            if (chimp(s).status != CHIMP_FREE && chimp(s).type == type && chimp(s).player == lord) ++n;
        return n;
    }
};

TEST_F(HouseholdTest, ChickensWantedByFoodAndPopulation) {
    struct Case {
        int32_t food, population, wanted;
    };
    const Case cases[] = {{0, 5, 0},  {-3, 5, 0}, {1, 5, 1},    {9, 5, 1},    {10, 5, 2},
                          {29, 5, 3}, {30, 5, 6}, {200, 1, 10}, {200, 0, 10}, {30, 100, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(chickens_wanted(c.food, c.population), c.wanted) << c.food << " " << c.population;
}

TEST_F(HouseholdTest, OneChickenComesOrGoesPerRound) {
    give_castle(1);
    building(BUILDING_GRANARY, 1, 130, 110);
    lord1.granary_food_total = 30;
    lord1.population = 5;
    lords.balance_chickens();
    EXPECT_EQ(count_of(PERSON_CHICKEN), 1);
    lord1.chickens = 5;
    lords.balance_chickens();
    EXPECT_EQ(count_of(PERSON_CHICKEN), 2);
    // Too many: the first chicken fades out.
    lord1.chickens = 7;
    lords.balance_chickens();
    int32_t leaving = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
        if (chimp(s).type == PERSON_CHICKEN && chimp(s).ai_status == AI_FADE_OUT) ++leaving;
    EXPECT_EQ(leaving, 1);
    // A lord without a food building gets none, and no draw divides by 0.
    give_castle(2, 200, 200);
    lords.lords[2].granary_food_total = 100;
    lords.balance_chickens();
    EXPECT_EQ(count_of(PERSON_CHICKEN, 2), 0);
}

TEST_F(HouseholdTest, HousesGetMothersThenChildrenWithinTheBudget) {
    give_castle(1);
    const int32_t a = building(BUILDING_HOUSE, 1, 130, 110);
    const int32_t b = building(BUILDING_HOUSE, 1, 135, 110);
    lord1.popularity = 6000;
    lords.spawn_house_families();
    EXPECT_EQ(count_of(PERSON_MOTHER), 2);
    const Chimp& mother = chimp(at(a).recorded_person);
    EXPECT_EQ(mother.type, PERSON_MOTHER);
    EXPECT_EQ(mother.building, a);
    EXPECT_EQ(at(a).recorded_serial, mother.serial);
    EXPECT_GE(at(a).child_countdown, 1);
    EXPECT_LE(at(a).child_countdown, 3);

    // Children come as the countdown runs out, up to the children wanted.
    for (int32_t round = 0; round < 20; ++round) lords.spawn_house_families();
    EXPECT_EQ(at(a).workers_present, at(a).children_wanted);
    EXPECT_EQ(at(b).workers_present, at(b).children_wanted);
    EXPECT_EQ(count_of(PERSON_CHILD), at(a).children_wanted + at(b).children_wanted);
    const Chimp& child = chimp(at(a).worker_slots[0]);
    EXPECT_EQ(child.type, PERSON_CHILD);
    EXPECT_EQ(at(a).worker_serials[0], child.serial);

    // 75 mothers and children: nobody more.
    const int32_t c = building(BUILDING_HOUSE, 1, 140, 110);
    lord1.mothers = 8;
    lord1.children = 67;
    lords.spawn_house_families();
    EXPECT_EQ(at(c).recorded_person, 0);
    // An unpopular lord's houses get no children; enemies about, no families.
    lord1.mothers = lord1.children = 0;
    lord1.enemy_total = 1;
    lords.spawn_house_families();
    EXPECT_EQ(at(c).recorded_person, 0);
    // 74: room for one more, the first house without a mother gets her and
    // the next one nobody.
    lord1.enemy_total = 0;
    lord1.mothers = 8;
    lord1.children = 66;
    const int32_t d = building(BUILDING_HOUSE, 1, 145, 110);
    lords.spawn_house_families();
    EXPECT_NE(at(c).recorded_person, 0);
    EXPECT_EQ(at(d).recorded_person, 0) << "the budget of 75 is spent";
}

// A house that stays full keeps its child countdown at 0 however long it
// stays full (a signed byte counted down further would wrap round to 127
// after 128 rounds), so the house takes its next child at the first round
// after it lost one.
TEST_F(HouseholdTest, AHouseFullForYearsTakesItsNextChildAtTheNextRound) {
    give_castle(1);
    const int32_t a = building(BUILDING_HOUSE, 1, 130, 110);
    lord1.popularity = 6000;
    for (int32_t round = 0; round < 10; ++round) lords.spawn_house_families();
    const int32_t wanted = at(a).children_wanted;
    ASSERT_EQ(at(a).workers_present, wanted);
    // Full: the countdown runs down to 0 and stays there, for 160 rounds
    // (about three years of 200-tick rounds).
    int32_t lowest = 3, highest = 0;
    for (int32_t round = 0; round < 160; ++round) {
        lords.spawn_house_families();
        lowest = std::min<int32_t>(lowest, at(a).child_countdown);
        highest = std::max<int32_t>(highest, at(a).child_countdown);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_LE(highest, 3);
    EXPECT_EQ(at(a).child_countdown, 0);
    EXPECT_EQ(count_of(PERSON_CHILD), wanted);

    // The last child leaves (as a child that went home does).
    const int32_t last = wanted - 1;
    at(a).worker_slots[last] = 0;
    at(a).worker_serials[last] = 0;
    --at(a).workers_present;
    lords.spawn_house_families();
    EXPECT_EQ(at(a).workers_present, wanted) << "the next round brings a child";
    EXPECT_EQ(count_of(PERSON_CHILD), wanted + 1);
    EXPECT_GE(at(a).child_countdown, 1) << "a new countdown of 1 to 3 rounds";
    EXPECT_LE(at(a).child_countdown, 3);

    // While the lord is unpopular the countdown stands where it is.
    lord1.popularity = 4999;
    const int8_t before = at(a).child_countdown;
    lords.spawn_house_families();
    EXPECT_EQ(at(a).child_countdown, before);
}

TEST_F(HouseholdTest, TheKeepKeepsItsPersonsAndSendsThemAwayWithoutIt) {
    give_castle(1);
    lords.game.jester_switch = 1;
    table.maintain_keep_persons(1);
    ASSERT_NE(lord1.lord_chimp, 0);
    ASSERT_NE(lord1.jester, 0);
    EXPECT_EQ(lord1.lady, 0) << "the lady switch is off";
    const Chimp& own = chimp(lord1.lord_chimp);
    EXPECT_EQ(own.type, PERSON_LORD);
    EXPECT_EQ(own.ai_status, 2);
    EXPECT_EQ(own.building, lord1.key_buildings[KEY_BUILDING_KEEP].slot);
    EXPECT_EQ(own.work_point_x, 113);  // the campground's point, one tile north
    EXPECT_EQ(own.work_point_y, 99);

    // A lady recorded earlier stays though the switch is off.
    const int32_t lady = person(1, PERSON_LADY);
    lord1.lady = lady;
    lord1.lady_serial = chimp(lady).serial;
    table.maintain_keep_persons(1);
    EXPECT_EQ(lord1.lady, lady);
    EXPECT_EQ(chimp(lady).work_point_y, 99);
    // A recorded person that is gone is forgotten and replaced next time.
    const int32_t jester = lord1.jester;
    chimp(jester).serial += 5;
    table.maintain_keep_persons(1);
    EXPECT_EQ(lord1.jester, 0);
    table.maintain_keep_persons(1);
    EXPECT_NE(lord1.jester, 0);

    // Without a keep the household is sent away at the next worker pass.
    const int32_t own_slot = lord1.lord_chimp;
    lord1.key_buildings[KEY_BUILDING_KEEP].slot = 0;
    lords.assign_workers();
    EXPECT_EQ(lord1.lord_chimp, 0);
    EXPECT_EQ(lord1.lady, 0);
    EXPECT_EQ(chimp(own_slot).status, CHIMP_REMOVED);
    EXPECT_EQ(chimp(own_slot).ai_status, AI_DEATH_SLAIN);
    EXPECT_EQ(chimp(lady).dying, 1);
}

TEST_F(HouseholdTest, TheGhostHauntsOnlyTheLocalLordInSinglePlayer) {
    for (int32_t lord : {1, 2}) {
        give_castle(lord, 100 * lord, 100);
        building(BUILDING_SHRINE, lord, 100 * lord + 20, 110);
        lords.lords[lord].population = 40;
    }
    g_net_session.networked = 1;
    table.maintain_keep_persons(1);
    EXPECT_EQ(lord1.ghost, 0);
    g_net_session.networked = 0;
    table.maintain_keep_persons(2);
    EXPECT_EQ(lords.lords[2].ghost, 0);
    lord1.population = 39;
    table.maintain_keep_persons(1);
    EXPECT_EQ(lord1.ghost, 0);
    lord1.population = 40;
    table.maintain_keep_persons(1);
    ASSERT_NE(lord1.ghost, 0);
    EXPECT_EQ(chimp(lord1.ghost).type, PERSON_GHOST);
    EXPECT_EQ(chimp(lord1.ghost).fade, 32);
}

TEST_F(HouseholdTest, DrunkardsByThePeopleWhoMayLeave) {
    const int32_t inn = building(BUILDING_INN, 1, 130, 110);
    struct Case {
        int32_t may_emigrate, most;
    };
    for (const Case c : {Case{0, 1}, Case{19, 1}, Case{20, 2}, Case{99, 3}, Case{100, 4}}) {
        g_chimp_manager.clear_all_chimps();
        lord1.may_emigrate = c.may_emigrate;
        const int32_t chance = (g_random_table.value_a % 4 + 4) % 4 + 1;
        lords.send_out_drunkards(inn);
        EXPECT_EQ(count_of(PERSON_DRUNKARD), std::min(c.most, chance)) << c.may_emigrate;
        EXPECT_EQ(lord1.last_drunk_inn, inn);
    }
}

}  // namespace
}  // namespace vk
