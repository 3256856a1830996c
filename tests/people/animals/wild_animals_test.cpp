// The wild animals, the cage dogs and the birds on the flat test world: one
// behaviour call at a time where a decision is checked, whole ticks where
// the animals walk and fight.
#include "people/animals/wild_animals.h"

#include "military/tribe_table.h"
#include "military/tribes.h"
#include "people/combat.h"
#include "people/person_queries.h"
#include "platform/sound/sound_director.h"
#include "support/scripted_host.h"
#include "world/tile_flags.h"
#include "../people_fixture.h"

#include <string>

namespace vk::test {

namespace {

// Tests drive an animal in two ways. decide and step call one behaviour function directly, with
// current_chimp set, so a single decision or animation entry can be checked; ticks runs the whole
// test world. The tribe table is emptied before and after each test, so a group made by herd
// cannot reach the next one.
class WildAnimals : public PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        tribe_table_clear();
    }
    void TearDown() override {
        tribe_table_clear();
        PeopleWorld::TearDown();
    }

    // An animal of no lord, active, in its decision state.
    static int32_t animal(int32_t type, int32_t x, int32_t y) {
        // The owner is 0, which is how these tests mark a wild animal. The values set below put it
        // past its fade and free to hunt, and an enemyD of 10000 makes it calm; the deer tests
        // write 50 there to alarm it.
        const int32_t s = spawn(type, x, y, 0);
        Chimp& c = at(s);
        c.status = CHIMP_ACTIVE;
        c.fade = 0;
        c.hunt_pause = 0;
        c.enemyD = 10000;
        return s;
    }
    // A group of the kind holding the animals.
    static int32_t herd(int32_t kind, std::initializer_list<int32_t> members) {
        // The kind is written straight into the record, since create_group is not given it.
        // Members join in list order and the first one leads, so the order of the list matters. An
        // empty list gives a group without members.
        const int32_t g = create_group(0, 0);
        g_tribe_table.records[g].group_type = static_cast<int16_t>(kind);
        for (const int32_t m : members) add_group_member(m, g);
        return g;
    }
    static Tribe& group(int32_t g) { return g_tribe_table.records[g]; }
    // One behaviour call, with the animation clock moved on by one frame.
    static void step(int32_t slot, void (*behave)(), int32_t n = 1) {
        // The frame number goes up before the call, so after decide has left it at -1 the first
        // step reads entry 0 and the nth step reads entry n - 1. The loop stops early once the
        // animal is removed, so a behaviour is not run on a removed slot.
        for (int32_t i = 0; i < n && at(slot).status != CHIMP_REMOVED; ++i) {
            Chimp& c = at(slot);
            ++c.anim_frame_no;
            c.frame_advanced = 1;
            current_chimp = slot;
            behave();
        }
    }
    static void decide(int32_t slot, void (*behave)()) {
        // Behaviour functions take no argument and work on current_chimp, which is why it is set
        // before the call. Forcing AI_DECIDE makes the call take a fresh decision whatever the
        // animal was doing.
        at(slot).ai_status = AI_DECIDE;
        at(slot).anim_frame_no = 0;
        current_chimp = slot;
        behave();
        // The next step reads the first entry of whatever table it chose.
        at(slot).anim_frame_no = -1;
    }
};

// --- The groups the animals live in ---

TEST_F(WildAnimals, GroupsKeepMembersLeaderAndHeldOrReleasedState) {
    const int32_t a = animal(PERSON_WOLF, 100, 100), b = animal(PERSON_WOLF, 101, 100),
                  c = animal(PERSON_WOLF, 102, 100);
    const int32_t g = herd(TRIBE_KIND_WOLVES, {a, b, c});
    ASSERT_NE(g, 0);
    EXPECT_EQ(group(g).member_count, 3);
    EXPECT_EQ(group(g).leader, a) << "the first member to join leads";
    EXPECT_EQ(group_member(g, 1), b);
    EXPECT_EQ(group_serial_matches(g, at(b).tribe_serial), 1);
    EXPECT_EQ(group_serial_matches(g, 0), 0);

    // The leader is marked dying before it is removed, as in a real death. The lead then passes to
    // b, and the tribe_link of c must follow to the new leader.
    at(a).dying = 1;
    remove_group_member(a, g);
    EXPECT_EQ(group(g).member_count, 2);
    EXPECT_EQ(group(g).leader, b) << "the first living member takes over";
    EXPECT_EQ(at(c).tribe_link, b);

    // The second pack has no members: holding and releasing work on the kind of the group alone.
    // The deer group shows that other kinds are left as they are.
    const int32_t g2 = herd(TRIBE_KIND_WOLVES, {});
    const int32_t deer = herd(TRIBE_KIND_DEER, {});
    hold_herds_of_type(TRIBE_KIND_WOLVES);
    EXPECT_EQ(group(g).herd_held, 1);
    EXPECT_EQ(group(g2).herd_held, 1);
    EXPECT_EQ(group(deer).herd_held, 0);
    // With 1 passed, one of the two held packs goes free. Release clears herd_held and sets
    // herd_released, two separate fields, so a group can also be neither, as the packs in the
    // hunger test are.
    release_herds_of_type(TRIBE_KIND_WOLVES, 1);
    EXPECT_EQ(group(g).herd_held, 0) << "the lowest held pack goes first";
    EXPECT_EQ(group(g).herd_released, 1);
    EXPECT_EQ(group(g2).herd_held, 1);
    EXPECT_EQ(group(g2).herd_released, 0);
}

TEST_F(WildAnimals, HerdsArePlacedWithTheirCountsOnOpenGroundOnly) {
    struct Case {
        int32_t kind;
        int32_t type;
        int32_t fewest, most;
    };
    // Herd sizes vary from one spawn to the next, so each row gives a range. The bear is the
    // exception, with exactly one.
    const Case cases[] = {{ANIMAL_GROUP_DEER, PERSON_DEER, 9, 12},
                          {ANIMAL_GROUP_WOLVES, PERSON_WOLF, 3, 4},
                          {ANIMAL_GROUP_RABBITS, PERSON_RABBIT, 14, 21},
                          {ANIMAL_GROUP_BEAR, PERSON_BEAR, 1, 1}};
    for (const Case& k : cases) {
        const int32_t g = spawn_animal_group(k.kind, 200, 200, 8);
        ASSERT_NE(g, 0) << k.kind;
        const Tribe& t = group(g);
        EXPECT_GE(t.member_count, k.fewest) << k.kind;
        EXPECT_LE(t.member_count, k.most) << k.kind;
        EXPECT_EQ(t.owner, 0);
        // Wolf packs may not grow beyond the number placed, while the other kinds may double: 9
        // deer give a herd_max of 18 and the single bear gives 2.
        EXPECT_EQ(t.herd_max, k.type == PERSON_WOLF ? t.member_count : 2 * t.member_count);
        const Chimp& leader = at(t.leader);
        EXPECT_EQ(leader.type, k.type);
        EXPECT_EQ(leader.player, 0);
        EXPECT_EQ(leader.fade, 32) << "it fades in";
        if (k.type == PERSON_DEER) {
            EXPECT_EQ(at(group_member(g, 0)).variant, 0) << "the first deer is grown";
            EXPECT_EQ(at(group_member(g, 2)).variant, 1);
        }
        ticks(1);
    }
    // Water on the chosen tile makes the placing fail with group 0. The circling bird is refused
    // too, on a tile that was given no water, so there it is the kind that is turned down.
    g_world_map.tile_flags[tile_at(150, 150)] |= TILE_WATER;
    EXPECT_EQ(spawn_animal_group(ANIMAL_GROUP_DEER, 150, 150, 8), 0);
    EXPECT_EQ(spawn_animal_group(ANIMAL_GROUP_CIRCLING_BIRD, 160, 160, 8), 0);
}

// --- Deer ---

TEST_F(WildAnimals, ACalmDeerGrazesThenDecidesAgainWithItsHeadDown) {
    const int32_t d = animal(PERSON_DEER, 150, 150);
    herd(TRIBE_KIND_DEER, {d});
    decide(d, behave_deer);
    EXPECT_EQ(at(d).ai_status, AI_ANIMAL_GRAZE);
    // decide left the frame at -1, so these 82 steps read entries 0 to 81 and the deer is still
    // grazing. The next step runs past the last entry and sends it back to AI_DECIDE.
    step(d, behave_deer, 82);
    EXPECT_EQ(at(d).ai_status, AI_ANIMAL_GRAZE) << "82 entries";
    step(d, behave_deer);
    EXPECT_EQ(at(d).ai_status, AI_DECIDE);
    // These three values are what the head-raising needs later: head_down says it is due, and
    // anim_offset says how far the head must come back. AGrazedDeerRaisesItsHeadBeforeItWalks
    // starts from such a state.
    EXPECT_EQ(at(d).head_down, 1);
    EXPECT_EQ(at(d).anim_sub_state, 1);
    EXPECT_EQ(at(d).alarm_count, 0);
    EXPECT_GT(at(d).anim_offset, 0) << "the last graze entry is kept for raising the head";

    // A herd told to lie down lies.
    group(at(d).tribe).task = TRIBE_TASK_HERD_LIES_DOWN;
    // The task of the herd is read when a member decides, so a new decision is needed before the
    // deer obeys. It is marked seated within 13 steps and stays in AI_ANIMAL_REST.
    decide(d, behave_deer);
    EXPECT_EQ(at(d).ai_status, AI_ANIMAL_REST);
    step(d, behave_deer, 13);
    EXPECT_EQ(at(d).seated, 1);
    EXPECT_EQ(at(d).ai_status, AI_ANIMAL_REST) << "it stays down until the herd moves";
}

TEST_F(WildAnimals, EleventhAlarmedDecisionInARowScattersTheWholeHerd) {
    const int32_t a = animal(PERSON_DEER, 200, 200), b = animal(PERSON_DEER, 202, 200),
                  c = animal(PERSON_DEER, 200, 203);
    herd(TRIBE_KIND_DEER, {a, b, c});
    for (const int32_t s : {a, b, c}) at(s).enemyD = 50;
    // Only deer a decides, so the count is its own: after ten calls its alarm_count is 10, while b
    // and c have counted nothing.
    for (int32_t i = 0; i < 10; ++i) decide(a, behave_deer);
    EXPECT_EQ(at(a).ai_status, AI_ANIMAL_WATCH);
    EXPECT_EQ(at(a).alarm_count, 10);
    EXPECT_EQ(at(b).ai_status, AI_DECIDE) << "ten alarms do not move the herd";

    // A calm decision (grazing) in between starts the count again.
    at(a).enemyD = 10000;
    decide(a, behave_deer);
    step(a, behave_deer);
    EXPECT_EQ(at(a).alarm_count, 0);
    at(a).enemyD = 50;
    // Together with the first ten this makes twenty alarmed decisions, yet b still has not moved.
    // Had the calm one not cleared the count, the first call of this loop would have been the
    // eleventh.
    for (int32_t i = 0; i < 10; ++i) decide(a, behave_deer);
    EXPECT_EQ(at(b).ai_status, AI_DECIDE);

    // The count stands at 10, so this call is the eleventh. One deer's decision changes the state
    // of all three and gives each a point to run to; a and b must get different points so the herd
    // spreads.
    decide(a, behave_deer);
    for (const int32_t s : {a, b, c}) {
        EXPECT_EQ(at(s).ai_status, AI_HERD) << s;
        EXPECT_TRUE(at(s).herd_point[0] != 0 || at(s).herd_point[1] != 0) << s;
    }
    EXPECT_FALSE(at(a).herd_point[0] == at(b).herd_point[0] && at(a).herd_point[1] == at(b).herd_point[1]);

    // The herd walk clears the count.
    current_chimp = a;
    // One call in the AI_HERD state clears the count. Left at 10 or more, it would let the next
    // alarmed decision scatter the herd again at once.
    behave_deer();
    EXPECT_EQ(at(a).alarm_count, 0);
}

TEST_F(WildAnimals, AGrazedDeerRaisesItsHeadBeforeItWalks) {
    const int32_t d = animal(PERSON_DEER, 150, 150);
    Chimp& c = at(d);
    // This sets up by hand a deer that was about to walk with its head still down. anim_offset is
    // the number of entries left to play back: five steps leave one, and the sixth clears
    // head_down, seated and anim_sub_state together.
    c.head_down = 1;
    c.seated = 1;
    c.anim_sub_state = 2;
    c.anim_offset = 6;
    c.ai_status = AI_WALK_TO_ORDER;
    for (int32_t i = 0; i < 5; ++i) step(d, behave_deer);
    EXPECT_EQ(c.head_down, 1);
    EXPECT_EQ(c.base_step_delay, 20) << "it hardly moves while the head comes up";
    EXPECT_EQ(c.frame_delay, 5);
    step(d, behave_deer);
    EXPECT_EQ(c.head_down, 0) << "six entries, six frame advances";
    EXPECT_EQ(c.seated, 0);
    EXPECT_EQ(c.anim_sub_state, 0);
}

// --- Wolves ---

TEST_F(WildAnimals, AHeldPackNeverHuntsAndAReleasedOneHuntsPeopleInItsRange) {
    const int32_t w1 = animal(PERSON_WOLF, 150, 150), w2 = animal(PERSON_WOLF, 151, 151);
    const int32_t g = herd(TRIBE_KIND_WOLVES, {w1, w2});
    const int32_t near = spawn(PERSON_PEASANT, 160, 150);
    // From w2 he is 89 tiles off in x and 179 in y, each below 200, and he must still count as out
    // of reach. Comparing each axis with 200 on its own would therefore break the last check of
    // this test.
    const int32_t far = spawn(PERSON_PEASANT, 240, 330);
    ticks(1);  // the peasants become active
    // The tick that made the peasants active also ran the wolves, so their state is put back to a
    // known one.
    for (const int32_t w : {w1, w2}) at(w).ai_status = AI_STAND;
    group(g).pack_hunger = 5000;
    hold_herds_of_type(TRIBE_KIND_WOLVES);
    // The clock is set by hand because a held wolf chooses its pose from it: odd values make it
    // sit, even values make it rest. A hunger of 5000 is well past the level at which a free pack
    // hunts people.
    for (int32_t i = 0; i < 50; ++i) {
        g_lords_state.game.game_clock = i;
        decide(w1, behave_wolf);
        ASSERT_NE(at(w1).ai_status, AI_HUNTING) << "held, whatever its hunger";
        EXPECT_EQ(at(w1).ai_status, (i & 1) != 0 ? AI_ANIMAL_SIT : AI_ANIMAL_REST);
    }
    EXPECT_EQ(group(g).pack_hunger, 5000) << "a held pack does not grow hungry";

    release_herds_of_type(TRIBE_KIND_WOLVES, 1);
    // The pause is cleared by an ordinary behaviour call, even in AI_STAND, before any decision is
    // taken. The decision that follows can then start a hunt at once.
    at(w1).hunt_pause = 700;
    current_chimp = w1;
    at(w1).ai_status = AI_STAND;
    behave_wolf();
    EXPECT_EQ(at(w1).hunt_pause, 0) << "a released pack has no pause";
    decide(w1, behave_wolf);
    EXPECT_EQ(at(w1).ai_status, AI_HUNTING);
    EXPECT_EQ(at(w1).hunt_target, near);

    // Only people within 200: the far peasant is out of reach.
    at(near).dying = 1;
    decide(w2, behave_wolf);
    EXPECT_NE(at(w2).ai_status, AI_HUNTING);
    EXPECT_EQ(at(w2).hunt_target, 0);
    (void)far;
}

TEST_F(WildAnimals, AFreePackHuntsByItsHunger) {
    const int32_t w = animal(PERSON_WOLF, 150, 150);
    const int32_t g = herd(TRIBE_KIND_WOLVES, {w});
    // The deer is 20 tiles away, inside the reach of 25 for animals, and the man is 40 away,
    // inside the reach of 50 for people. Each hunger level thus has just one valid prey.
    const int32_t deer = animal(PERSON_DEER, 170, 150);
    const int32_t man = spawn(PERSON_PEASANT, 150, 190);
    ticks(1);
    for (const int32_t s : {w, deer}) at(s).ai_status = AI_STAND;
    struct Case {
        int16_t hunger;
        int32_t prey;  // 0: none, it rests; -1 the deer; -2 the man
        int16_t state;
    };
    const Case cases[] = {
        {0, 0, AI_ANIMAL_REST},  // 1 after the decision: not hungry
        {9, -1, AI_HUNTING},     // 10: animals within 25
        {2998, -1, AI_HUNTING},  // 2999: still animals
        {2999, -2, AI_HUNTING},  // 3000: people within 50 (the deer does not count)
    };
    for (const Case& k : cases) {
        // The decision first adds 1 to the hunger and then compares it, so a row holding 9 is
        // judged as 10. The old target is cleared so that a hunt left from the row before cannot
        // pass for a new one.
        group(g).pack_hunger = k.hunger;
        at(w).hunt_target = 0;
        decide(w, behave_wolf);
        EXPECT_EQ(group(g).pack_hunger, k.hunger + 1);
        EXPECT_EQ(at(w).ai_status, k.state) << k.hunger;
        EXPECT_EQ(at(w).hunt_target, k.prey == -1 ? deer : k.prey == -2 ? man : 0) << k.hunger;
    }
    // Starving with nobody in reach: it sits (and howls).
    at(man).dying = 1;
    // At 4001 the wolf wants people only. The deer is still 20 tiles away but is passed over, and
    // the one man is dying, so no prey is left.
    group(g).pack_hunger = 4000;
    decide(w, behave_wolf);
    EXPECT_EQ(at(w).ai_status, AI_ANIMAL_SIT);
    // A pause keeps it from hunting at all.
    group(g).pack_hunger = 20;
    // A hunger of 21 would send it after the deer, so resting here can only come from the pause.
    at(w).hunt_pause = 10;
    decide(w, behave_wolf);
    EXPECT_EQ(at(w).ai_status, AI_ANIMAL_REST);
}

TEST_F(WildAnimals, AReleasedWolfRunsDownAPersonAndBitesHim) {
    const int32_t w = animal(PERSON_WOLF, 150, 150);
    const int32_t g = herd(TRIBE_KIND_WOLVES, {w});
    group(g).herd_released = 1;
    const int32_t man = spawn(PERSON_PEASANT, 160, 152);
    ticks(1);
    const int32_t full = at(man).hps;
    bool hunted = false, bit = false;
    // The wolf may need many ticks to reach the man, so the loop runs until it fights, with 600 as
    // the limit. The hunting state is noted on the way, because it is gone by the time the loop
    // ends.
    for (int32_t i = 0; i < 600 && !bit; ++i) {
        ticks(1);
        hunted = hunted || at(w).ai_status == AI_HUNTING;
        bit = at(w).ai_status == AI_FIGHTING;
    }
    EXPECT_TRUE(hunted);
    ASSERT_TRUE(bit) << "the wolf reached its prey";
    // AI_FIGHTING begins before a bite has done its harm, so the fight is given more ticks before
    // the hit points are compared.
    ticks(40);
    EXPECT_LT(at(man).hps, full);
}

TEST_F(WildAnimals, ABiteCycleEndsWithThePauseOfItsKindAndAFedPack) {
    struct Case {
        int32_t type;
        int32_t pause;
        int32_t entries;  // the first bite table
    };
    // The pauses: a wolf 1,000 ticks, a cage dog 400, a bear 100.
    for (const Case& k : {Case{PERSON_WOLF, 1000, 3}, Case{PERSON_CAGE_DOG, 400, 3}, Case{PERSON_BEAR, 100, 21}}) {
        const int32_t a = animal(k.type, 120, 120);
        // The cage dog and the bear are put into a wolf group as well, so that the hunger reset
        // can be read from a group record for all three kinds.
        const int32_t g = herd(TRIBE_KIND_WOLVES, {a});
        group(g).pack_hunger = 77;
        void (*behave)() = k.type == PERSON_WOLF ? behave_wolf : k.type == PERSON_BEAR ? behave_bear : behave_cage_dog;
        at(a).ai_status = AI_FIGHTING;
        at(a).anim_sub_state = 0;
        at(a).anim_frame_no = -1;
        // Starting from -1, a wolf reads entries 0 to 2 in three steps and has no pause yet. The
        // fourth step passes the end of the table, sets the pause, moves on to bite table 1 and
        // empties the pack's hunger. For the bear it is step 22.
        step(a, behave, k.entries);
        EXPECT_EQ(at(a).hunt_pause, 0) << k.type;
        step(a, behave);
        EXPECT_EQ(at(a).hunt_pause, k.pause) << k.type;
        EXPECT_EQ(at(a).anim_sub_state, 1) << k.type;
        EXPECT_EQ(group(g).pack_hunger, 0) << k.type;
        EXPECT_NE(at(a).ai_status, AI_FIGHTING) << "nobody left to bite: it walks on";
    }
}

TEST_F(WildAnimals, TheBiteWarningIsForTheLocalLordAndAtMostOnceIn90Seconds) {
    ScriptedHost scripted;
    Host* before = vk::host();
    set_host(&scripted);
    // Far from any stamp an earlier game left.
    scripted.clock_ms = 0x40000000u;
    const int32_t w = animal(PERSON_WOLF, 150, 150);
    const int32_t mine = spawn(PERSON_PEASANT, 151, 150, g_net_session.local_slot);
    const int32_t other = spawn(PERSON_PEASANT, 151, 151, 2);
    // One call plays a whole wolf bite, three entries and the step past the end, and returns the
    // speech it caused. The last speech name is emptied first, so an empty result means that this
    // bite was silent. Target and serial are set together to name this very victim.
    auto bite = [&](int32_t victim) {
        g_sound_director.last_speech_name[0] = '\0';
        Chimp& c = at(w);
        c.ai_status = AI_FIGHTING;
        c.anim_sub_state = 0;
        c.anim_frame_no = -1;
        c.melee_target = static_cast<int16_t>(victim);
        c.melee_target_serial = at(victim).serial;
        step(w, behave_wolf, 4);
        return std::string(g_sound_director.last_speech_name);
    };
    EXPECT_EQ(bite(other), "") << "not the local lord's man";
    EXPECT_EQ(bite(mine), "General_Warning8.wav");
    // At 60 s the bite is silent. Another 30,001 ms make 90,001 since the last warning, so the
    // next one speaks; this also shows that a silent bite does not start the wait again.
    scripted.clock_ms += 60000;
    EXPECT_EQ(bite(mine), "") << "within 90 s of the last";
    scripted.clock_ms += 30001;
    EXPECT_EQ(bite(mine), "General_Warning8.wav");
    // The scripted host is a local object, so the old host must be back in place before the test
    // returns.
    set_host(before);
}

// --- Cage dogs ---

TEST_F(WildAnimals, AReleasedCageDogHuntsAtOnceAndSitsWithNobodyNear) {
    // The cage releases its dogs without a pause and without an owner.
    const int32_t dog = spawn(PERSON_CAGE_DOG, 150, 150, 0);
    EXPECT_EQ(at(dog).hunt_pause, 0);
    EXPECT_EQ(at(dog).player, 0);
    ticks(1);
    at(dog).ai_status = AI_STAND;
    decide(dog, behave_cage_dog);
    EXPECT_EQ(at(dog).ai_status, AI_ANIMAL_SIT);

    // The spearman is 150 tiles away, yet the dog hunts him at its first decision, with no group
    // and no hunger needed.
    const int32_t enemy = spawn(PERSON_SPEARMAN, 150, 300, 2);
    ticks(1);
    at(dog).ai_status = AI_STAND;
    decide(dog, behave_cage_dog);
    EXPECT_EQ(at(dog).ai_status, AI_HUNTING);
    EXPECT_EQ(at(dog).hunt_target, enemy);

    // Counted every tick as a cage dog, not as a wolf.
    g_lords_state.game.animal_counts[ANIMAL_COUNT_CAGE_DOGS] = 0;
    g_lords_state.game.animal_counts[ANIMAL_COUNT_WOLVES] = 0;
    current_chimp = dog;
    behave_cage_dog();
    EXPECT_EQ(g_lords_state.game.animal_counts[ANIMAL_COUNT_CAGE_DOGS], 1);
    EXPECT_EQ(g_lords_state.game.animal_counts[ANIMAL_COUNT_WOLVES], 0);
}

// --- Rabbits ---

TEST_F(WildAnimals, ARabbitEatsTheCropsOfItsTileAndItsFourNeighbours) {
    const int32_t r = animal(PERSON_RABBIT, 200, 200);
    WorldMap& m = g_world_map;
    const int32_t here = tile_at(200, 200);
    const int32_t sides[4] = {tile_at(200, 199), tile_at(201, 200), tile_at(200, 201), tile_at(199, 200)};
    const int32_t corner = tile_at(201, 201);
    const int32_t bare = tile_at(199, 199);
    for (const int32_t t : {here, sides[0], sides[1], sides[2], sides[3], corner}) {
        // On a field tile wall_damage is the value the rabbit eats, so it must fall from 50 to 0.
        // The corner is a field too but only touches the rabbit's tile diagonally, and keeps its
        // 50.
        m.tile_flags[t] |= TILE_FIELD_WHEAT;
        m.wall_damage[t] = 50;
    }
    // One neighbour is changed from wheat to hops so that both crops are covered by the same call.
    m.tile_flags[sides[1]] = (m.tile_flags[sides[1]] & ~TILE_FIELD_WHEAT) | TILE_FIELD_HOPS;
    m.wall_damage[bare] = 40;  // not a field: left alone
    current_chimp = r;
    behave_rabbit();
    EXPECT_EQ(m.wall_damage[here], 0);
    for (const int32_t t : sides) EXPECT_EQ(m.wall_damage[t], 0) << t;
    EXPECT_EQ(m.wall_damage[corner], 50);
    EXPECT_EQ(m.wall_damage[bare], 40);
}

TEST_F(WildAnimals, ARabbitsColourFollowsItsRandomValue) {
    const int32_t expected[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 2, 3, 3, 4, 6, 8, 3};
    // Values 0 to 8 give their own colour and 9 to 15 fall back on one of these. The 32 added must
    // make no difference: 41, for example, gives the entry for 9, which is colour 2.
    for (int32_t v = 0; v < 16; ++v) EXPECT_EQ(rabbit_colour(v + 32), expected[v]) << v;
}

// --- The bear ---

TEST_F(WildAnimals, ABearLeavesPeasantsAloneAndFightsOthers) {
    const int32_t bear = animal(PERSON_BEAR, 150, 150);
    const int32_t peasant = spawn(PERSON_PEASANT, 155, 150);
    ticks(1);
    at(bear).ai_status = AI_STAND;
    decide(bear, behave_bear);
    EXPECT_EQ(at(bear).ai_status, AI_ANIMAL_REST);

    // The peasant is taken out of the world first, so that the soldier is the only person the bear
    // could choose.
    at(peasant).status = CHIMP_REMOVED;
    const int32_t soldier = spawn(PERSON_SPEARMAN, 158, 150, 1);
    ticks(1);
    decide(bear, behave_bear);
    ASSERT_EQ(at(bear).ai_status, AI_HUNTING);
    EXPECT_EQ(at(bear).hunt_target, soldier);
    const int32_t full = at(soldier).hps;
    bool fought = false;
    // Animals look for a fight only with somebody near (the game tick keeps
    // the list the distance is measured to).
    auto tick = [bear] {
        // The list is rebuilt and enemyD set to 0 before every tick, since ticks alone would not
        // keep the bear aware of somebody near. Without both it might not start the fight.
        build_enemy_list(0);
        at(bear).enemyD = 0;
        ticks(1);
    };
    for (int32_t i = 0; i < 400 && !fought; ++i) {
        tick();
        fought = at(bear).ai_status == AI_FIGHTING;
    }
    ASSERT_TRUE(fought);
    for (int32_t i = 0; i < 60; ++i) tick();
    EXPECT_LT(at(soldier).hps, full);
}

// --- Deaths and carcasses ---

TEST_F(WildAnimals, ACarcassLiesForItsKindsTimeThenFadesAway) {
    struct Case {
        int32_t type;
        void (*behave)();
        int32_t lifetime;
    };
    const Case cases[] = {{PERSON_DEER, behave_deer, 500},
                          {PERSON_WOLF, behave_wolf, 50},
                          {PERSON_BEAR, behave_bear, 50},
                          {PERSON_CAGE_DOG, behave_cage_dog, 50},
                          {PERSON_RABBIT, behave_rabbit, 5}};
    for (const Case& k : cases) {
        const int32_t a = animal(k.type, 130, 130);
        at(a).dying = 1;
        at(a).ai_status = AI_ANIMAL_CARCASS;
        at(a).state_ticks = 0;
        // The carcass still lies after exactly its lifetime in calls, and the next call starts the
        // fade. Each fade step adds one, so 32 steps reach 32 with the animal still active, and
        // one more removes it. For a deer that is 500 + 1 + 32 + 1 calls.
        step(a, k.behave, k.lifetime);
        EXPECT_EQ(at(a).ai_status, AI_ANIMAL_CARCASS) << k.type;
        step(a, k.behave);
        EXPECT_EQ(at(a).ai_status, AI_FADE_OUT) << k.type;
        step(a, k.behave, 32);
        EXPECT_EQ(at(a).status, CHIMP_ACTIVE) << k.type;
        EXPECT_EQ(at(a).fade, 32);
        step(a, k.behave);
        EXPECT_EQ(at(a).status, CHIMP_REMOVED) << k.type;
        ticks(1);
    }
}

TEST_F(WildAnimals, EveryDeathEndsInACarcass) {
    for (const int32_t type : {PERSON_DEER, PERSON_WOLF, PERSON_RABBIT, PERSON_BEAR, PERSON_CAGE_DOG}) {
        for (const int16_t death : {AI_DEATH_FIRST, AI_DEATH_SLAIN}) {
            const int32_t a = animal(type, 130, 130);
            at(a).dying = 1;
            at(a).ai_status = death;
            at(a).anim_frame_no = 0;
            bool lying = false;
            // Death animations differ in length, so the loop waits for the carcass state and 3000
            // ticks is only a limit. A carcass must face direction 0 whichever way the animal
            // stood.
            for (int32_t i = 0; i < 3000 && !lying; ++i) {
                ticks(1);
                lying = at(a).ai_status == AI_ANIMAL_CARCASS;
            }
            EXPECT_TRUE(lying) << type << " " << death;
            EXPECT_EQ(at(a).facing, 0);
            at(a).status = CHIMP_REMOVED;
            ticks(1);
        }
    }
}

TEST_F(WildAnimals, TheHuntersDeerStillLeavesACarcassHeCanCollect) {
    const int32_t d = animal(PERSON_DEER, 130, 130);
    at(d).dying = 1;
    // 200 ticks are enough to finish dying and still well inside the 500 ticks a deer carcass
    // lies.
    ticks(200);
    ASSERT_EQ(at(d).ai_status, AI_ANIMAL_CARCASS);
    EXPECT_EQ(find_deer_to_hunt(spawn(PERSON_HUNTER, 180, 180)), 0) << "a dying deer is not hunted";
    // Setting state_ticks beyond the lifetime of 500 is how a carcass is ended early: the next
    // tick finds its time over and starts the fade.
    at(d).state_ticks = 1000;  // the hunter picks it up
    ticks(1);
    EXPECT_EQ(at(d).ai_status, AI_FADE_OUT);
}

// --- Birds and the type without a role ---

TEST_F(WildAnimals, CrowsAndSeagullsWanderAWhileThenLeaveTheWorld) {
    for (const int32_t type : {PERSON_CROW, PERSON_SEAGULL}) {
        const int32_t b = spawn(type, 200, 200, 0);
        bool wandered = false;
        // A bird that leaves is first removed and then has its slot freed, so the loop waits for
        // CHIMP_FREE. Wandering is noted as it happens, because the final state no longer shows
        // it.
        for (int32_t i = 0; i < 5000 && at(b).status != CHIMP_FREE; ++i) {
            ticks(1);
            wandered = wandered || at(b).ai_status == AI_WANDER;
        }
        EXPECT_TRUE(wandered) << type;
        EXPECT_EQ(at(b).status, CHIMP_FREE) << type;
    }
}

TEST_F(WildAnimals, ThePersonWithoutARoleStandsHarmlesslyAndDiesCleanly) {
    const int32_t p = spawn(PERSON_UNUSED_38, 200, 200, 0);
    // Its tile and its AI_DECIDE state are unchanged after 300 ticks, so its behaviour neither
    // moves it nor starts anything. Once it is dying it must still give its slot back.
    ticks(300);
    EXPECT_EQ(at(p).status, CHIMP_ACTIVE);
    EXPECT_EQ(at(p).ai_status, AI_DECIDE);
    EXPECT_EQ(at(p).tile_x, 200);
    at(p).dying = 1;
    ticks(200);
    EXPECT_EQ(at(p).status, CHIMP_FREE);
}

}  // namespace

}  // namespace vk::test
