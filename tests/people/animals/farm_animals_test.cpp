// The farm animals and the burning animals, driven one behaviour call at a
// time on the flat test world.
#include "people/animals/farm_animals.h"

#include "people/workers/weapon_workshops.h"

#include "buildings/site_parts.h"
#include "../people_fixture.h"

namespace vk::test {

namespace {

// Sets up one live cattle farm with its farmer in worker entry 0. Tests put an animal into a
// chosen state, call its behaviour a set number of times and check the state, the farm's entries
// and the lord's counts.
class FarmAnimals : public PeopleWorld {
protected:
    static constexpr int32_t FARM = 5;
    // An animal names its building by slot and serial together, so helpers and tests copy both
    // into it.
    static constexpr int32_t FARM_SERIAL = 777;

    void SetUp() override {
        // The base fixture goes first, because spawn needs the world it prepares.
        PeopleWorld::SetUp();
        farmer_ = spawn(PERSON_FARMER_CATTLE, 140, 140);
        Structure& s = g_structure_table.slots[FARM];
        s.state = STRUCTURE_LIVE;
        s.serial = FARM_SERIAL;
        s.owner = 1;
        // Only the farmer's slot is entered, not his serial. The dog tests, which depend on the
        // serial, fill it in themselves.
        s.worker_slots[0] = static_cast<int16_t>(farmer_);
    }

    // A cow of the farm in its entry k, grazing.
    int32_t cow(int32_t k, int32_t x = 150, int32_t y = 150) {
        // k starts at 1, since entry 0 is the farmer's. The link is written on both sides: the cow
        // keeps its entry number in crew_slot, and the farm keeps the cow's slot and serial.
        const int32_t c = spawn(PERSON_COW, x, y);
        Chimp& p = at(c);
        p.status = CHIMP_ACTIVE;
        p.building = FARM;
        p.building_serial = FARM_SERIAL;
        p.crew_slot = static_cast<int16_t>(k);
        p.anim_sub_state = -1;
        p.ai_status = COW_PASTURE;
        Structure& s = g_structure_table.slots[FARM];
        s.worker_slots[k] = static_cast<int16_t>(c);
        s.worker_serials[k] = p.serial;
        // Counted in by hand, because the behaviour takes the cow off this count when it starts to
        // fade out.
        ++g_lords_state.lord(1)->cows;
        return c;
    }
    // Behaviours take no argument and act on current_chimp, so it is set before each call. The
    // loop ends early once the animal is removed, which makes n an upper limit.
    static void run(int32_t slot, void (*behave)(), int32_t n = 1) {
        for (int32_t i = 0; i < n && at(slot).status != CHIMP_REMOVED; ++i) {
            current_chimp = slot;
            behave();
        }
    }
    static Structure& farm() { return g_structure_table.slots[FARM]; }

    int32_t farmer_ = 0;
};

TEST_F(FarmAnimals, CowTimersDrawOnePerLiveCowOfTheLordInSlotOrder) {
    RandomTable& r = g_random_table;
    const int32_t before = r.cursor_a;
    randomize_cow_timers(1);
    EXPECT_EQ(r.cursor_a, before) << "no cows: the cursor stays";

    const int32_t a = cow(1), b = cow(2);
    // Owned by lord 2, so it must neither get a timer nor use up a draw.
    const int32_t other = spawn(PERSON_COW, 160, 160, 2);
    at(other).status = CHIMP_ACTIVE;
    const int32_t dying = cow(3);
    at(dying).dying = 1;
    const int32_t start = r.cursor_a;
    // Read before the call, which moves the generator on. A draw hands out value_a and loads the
    // next from the table at the cursor, so the second cow gets the entry the cursor points to
    // now. A draw of 725 would give a timer of 725 % 300 = 125.
    const int16_t first = r.value_a, second = r.table[r.cursor_a];
    randomize_cow_timers(1);
    EXPECT_EQ(at(a).crew, first % 300);
    EXPECT_EQ(at(b).crew, second % 300);
    EXPECT_EQ(at(other).crew, 0);
    EXPECT_EQ(at(dying).crew, 0);
    // Two live cows make two draws; the remainder covers a cursor that wraps at the end of the
    // table.
    EXPECT_EQ(r.cursor_a, (start + 2) % RANDOM_TABLE_SIZE);
}

TEST_F(FarmAnimals, AMadCowDiesWithinItsTimeAndLeavesTheLordsCows) {
    const int32_t c = cow(1);
    // For a cow at pasture crew is a countdown to its death: four ticks leave it at 1, and the
    // fifth brings it to 0.
    at(c).crew = 5;
    run(c, behave_cow, 4);
    EXPECT_EQ(at(c).ai_status, COW_PASTURE);
    run(c, behave_cow);
    EXPECT_EQ(at(c).ai_status, AI_FADE_OUT) << "the countdown reached 0 on the fifth tick";
    // The cow leaves the lord's count as the fade begins, long before its slot is freed.
    EXPECT_EQ(g_lords_state.lord(1)->cows, 0);
    run(c, behave_cow);
    EXPECT_EQ(farm().worker_slots[1], 0) << "the dying cow gives its place back";
    // Adds up to 32 ticks of fade: the one that began it, the one that gave back the place, and
    // these 30.
    run(c, behave_cow, 30);
    EXPECT_EQ(at(c).status, CHIMP_ACTIVE);
    run(c, behave_cow);
    EXPECT_EQ(at(c).status, CHIMP_REMOVED) << "removed on the 33rd tick of its fade, its first tick included";
    EXPECT_EQ(g_lords_state.lord(1)->cows, 0) << "counted off once";
}

TEST_F(FarmAnimals, ACowCountsAtItsFarmAndLeavesAtOnceWithoutAFarmer) {
    const int32_t c = cow(1);
    farm().horses_held = 0;
    g_lords_state.lord(1)->non_citizens = 0;
    run(c, behave_cow, 3);
    // Every call adds one to both counts and nothing here resets them, so one cow over three ticks
    // gives 3.
    EXPECT_EQ(companion_count(farm()), 3);
    EXPECT_EQ(g_lords_state.lord(1)->non_citizens, 3);
    // With entry 0 empty the cow is removed within a single call, with no fade.
    farm().worker_slots[0] = 0;
    run(c, behave_cow);
    EXPECT_EQ(at(c).status, CHIMP_REMOVED);
}

TEST_F(FarmAnimals, ACowInTheBarnComesBackOnlyAfterTheMilking) {
    const int32_t c = cow(1);
    at(c).ai_status = AI_FADE;
    // A fade_step of 1 takes the cow into the barn, and -1 brings it back out. Either way the fade
    // ends on the 33rd call.
    at(c).fade_step = 1;
    at(c).state_ticks = 0;
    farm().cattle_state = CATTLE_MILKING_STARTS;
    run(c, behave_cow, 33);
    EXPECT_EQ(at(c).ai_status, COW_IN_BARN);
    // Covers the state that starts the milking and the one after it. The sum is cast back because
    // adding to a uint8_t gives an int, and a braced list needs a single type.
    for (const uint8_t milking : {CATTLE_MILKING_STARTS, static_cast<uint8_t>(CATTLE_MILKING_STARTS + 1)}) {
        farm().cattle_state = milking;
        run(c, behave_cow, 50);
        EXPECT_EQ(at(c).ai_status, COW_IN_BARN);
    }
    farm().cattle_state = CATTLE_WAITING;
    run(c, behave_cow);
    EXPECT_EQ(at(c).ai_status, AI_FADE);
    EXPECT_EQ(at(c).fade_step, -1);
    run(c, behave_cow, 33);
    EXPECT_EQ(at(c).ai_status, COW_PASTURE);
}

TEST_F(FarmAnimals, ACowLedByATannerWaitsAtTheTanneryOrFadesWhenHeDies) {
    const int32_t c = cow(1);
    const int32_t tanner = spawn(PERSON_PEASANT, 152, 152);
    at(c).ai_status = COW_LED_BY_TANNER;
    // The cow follows its tanner by slot and serial, as it does its building.
    at(c).order_target = static_cast<int16_t>(tanner);
    at(c).order_serial = at(tanner).serial;
    run(c, behave_cow);
    EXPECT_EQ(at(c).ai_status, COW_AT_TANNERY) << "no walk left: it has arrived";
    // Waiting at the tannery, the cow still belongs to the lord's herd; it is counted off only
    // when it fades.
    EXPECT_EQ(g_lords_state.lord(1)->cows, 1);
    // The state is put back by hand, since arriving has just changed it, to try the other outcome
    // with the same cow.
    at(c).ai_status = COW_LED_BY_TANNER;
    at(tanner).dying = 1;
    run(c, behave_cow);
    EXPECT_EQ(at(c).ai_status, AI_FADE_OUT);
    EXPECT_EQ(g_lords_state.lord(1)->cows, 0);
}

TEST_F(FarmAnimals, ASlaughteredCowFallsThenFades) {
    const int32_t c = cow(1);
    at(c).ai_status = COW_SLAUGHTERED;
    at(c).anim_frame_no = 57;  // past the fall's last entry
    run(c, behave_cow);
    EXPECT_EQ(at(c).ai_status, AI_FADE_OUT);
    // The count drops when the fall gives way to the fade, as with a cow that dies at pasture.
    EXPECT_EQ(g_lords_state.lord(1)->cows, 0);
}

TEST_F(FarmAnimals, AChickenFadesOutInSeventeenTicks) {
    const int32_t c = spawn(PERSON_CHICKEN, 150, 150);
    at(c).ai_status = AI_FADE_OUT;
    at(c).state_ticks = 0;
    run(c, behave_chicken, 16);
    // Still the status it was spawned with: the fade leaves it alone until the 17th call removes
    // the chicken.
    EXPECT_EQ(at(c).status, CHIMP_NEW);
    run(c, behave_chicken);
    EXPECT_EQ(at(c).status, CHIMP_REMOVED);
}

// A peasant startles the chicken only when the draw is a multiple of 16: 32 does, 1 does not. The
// dog and the wolf get draws of 1 and 5 to show that they need no such luck, and another chicken
// has no effect even on a draw of 0.
TEST_F(FarmAnimals, APeckingChickenFlapsAtADogAlwaysAndAtAPeasantOnOneDrawInSixteen) {
    struct Case {
        int32_t neighbour;
        int16_t value_a;
        bool flaps;
    };
    for (const Case& k : {Case{PERSON_DOG, 1, true}, Case{PERSON_WOLF, 5, true}, Case{PERSON_PEASANT, 1, false},
                          Case{PERSON_PEASANT, 32, true}, Case{PERSON_CHICKEN, 0, false}}) {
        // Also clears away the neighbour from the case before, which could otherwise startle this
        // chicken.
        g_chimp_manager.clear_all_chimps();
        const int32_t c = spawn(PERSON_CHICKEN, 150, 150);
        const int32_t n = spawn(k.neighbour, 151, 150);  // east of the chicken
        ASSERT_GT(n, 0);
        at(c).ai_status = CHICKEN_PECKING;
        at(c).anim_frame_no = 0;
        // value_a is the next draw to be handed out, so setting it decides the outcome.
        g_random_table.value_a = k.value_a;
        run(c, behave_chicken);
        EXPECT_EQ(at(c).ai_status, k.flaps ? CHICKEN_FLAPPING : CHICKEN_PECKING) << "neighbour type " << k.neighbour;
    }
}

TEST_F(FarmAnimals, ChickensAreCountedEveryTick) {
    const int32_t c = spawn(PERSON_CHICKEN, 150, 150);
    at(c).ai_status = AI_STAND;
    LordRecord& l = *g_lords_state.lord(1);
    l.chickens = l.non_citizens = 0;
    run(c, behave_chicken, 4);
    EXPECT_EQ(l.chickens, 4);
    EXPECT_EQ(l.non_citizens, 4);
}

TEST_F(FarmAnimals, AHuntersDogCountsAtItsHutAndLeavesWithItsHunter) {
    // The farm's slot stands in for the hut: the dog needs only a live
    // building with its master in the first entry.
    Structure& hut = farm();
    // The dog checks its master by serial as well as by slot, and the fixture leaves this serial
    // unset.
    hut.worker_serials[0] = at(farmer_).serial;
    const int32_t d = spawn(PERSON_DOG, 150, 150);
    at(d).building = FARM;
    at(d).building_serial = FARM_SERIAL;
    at(d).ai_status = AI_STAND;
    hut.horses_held = 0;
    run(d, behave_dog, 2);
    EXPECT_EQ(companion_count(hut), 2);
    EXPECT_EQ(at(d).status, CHIMP_NEW);
    at(farmer_).serial += 1;  // another person took the hunter's slot
    run(d, behave_dog);
    EXPECT_EQ(at(d).status, CHIMP_REMOVED);
}

TEST_F(FarmAnimals, ADogStoppedByFireFadesAndEverySecondRompEndsInBegging) {
    Structure& hut = farm();
    hut.worker_serials[0] = at(farmer_).serial;
    const int32_t d = spawn(PERSON_DOG, 150, 150);
    at(d).building = FARM;
    at(d).building_serial = FARM_SERIAL;
    at(d).ai_status = DOG_ROMPING;  // standing: the romp is over
    run(d, behave_dog);
    EXPECT_EQ(at(d).ai_status, DOG_GOING_HOME);
    // carried remembers whether the last romp ended at home. The first romp sets it to 1 and sends
    // the dog home; the second finds it set, clears it and ends in begging.
    EXPECT_EQ(at(d).carried, 1);
    at(d).ai_status = DOG_ROMPING;
    run(d, behave_dog);
    EXPECT_EQ(at(d).ai_status, DOG_BEGGING);
    EXPECT_EQ(at(d).carried, 0);
    // This hold breaks off the begging in a single call, and the dog starts to fade instead of
    // vanishing at once.
    at(d).walk_hold = 2;
    run(d, behave_dog);
    EXPECT_EQ(at(d).ai_status, AI_FADE_OUT);
}

TEST_F(FarmAnimals, ABurningAnimalBurnsThroughItsFramesThenGoes) {
    struct Case {
        int32_t type;
        int32_t frames;
    };
    for (const Case& k : {Case{PERSON_BURNING_ANIMAL_BIG, 21}, Case{PERSON_BURNING_ANIMAL_SMALL, 17}}) {
        const int32_t c = spawn(k.type, 150, 150);
        // Taken from the table by type, so the test also checks that both burning animals have
        // their behaviour registered.
        void (*behave)() = chimp_behaviour_table[k.type];
        at(c).ai_status = 1;
        run(c, behave);
        EXPECT_EQ(at(c).ai_status, 2);
        EXPECT_EQ(at(c).dying, 1);
        // Jumps to the last frame to skip the wait. The picture number is one above the frame:
        // frame 20 of the big animal shows 21, and frame 16 of the small one shows 17. One frame
        // further and the animal is removed.
        at(c).anim_frame_no = k.frames - 1;
        run(c, behave);
        EXPECT_EQ(at(c).gfx_no, k.frames);
        at(c).anim_frame_no = k.frames;
        run(c, behave);
        EXPECT_EQ(at(c).status, CHIMP_REMOVED);
        g_chimp_manager.clear_all_chimps();
    }
}

}  // namespace

}  // namespace vk::test
