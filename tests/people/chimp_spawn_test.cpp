// Spawning, names, recruiting, disbanding, removal, counts, mass changes and
// the load fix-ups of the person table.
#include "people/people_fixture.h"

#include "buildings/structure_types.h"
#include "people/ai_states.h"
#include "people/person_queries.h"
#include "platform/sprites/sprite_store.h"

namespace vk {
namespace {

using test::PeopleWorld;

class ChimpSpawn : public PeopleWorld {};

TEST_F(ChimpSpawn, TheTableHoldsAtMost1499Persons) {
    // Slots are handed out in order from 1. Slot 0 is not used, which lets spawn return 0 for
    // failure. The persons are spread 100 to a row: number 250 stands at x 200, y 152.
    for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
        const int32_t x = 150 + i % 100, y = 150 + i / 100;
        ASSERT_EQ(spawn(PERSON_PEASANT, x, y), i);
    }
    EXPECT_EQ(g_chimp_manager.high_water, CHIMP_SLOTS);
    // A refused spawn must not use up a serial, so the counter is read just before it and compared
    // after.
    const int32_t serial = serial_counter;
    EXPECT_EQ(spawn(PERSON_PEASANT, 150, 150), 0);
    EXPECT_EQ(serial_counter, serial);  // nothing changed
    EXPECT_EQ(g_chimp_manager.high_water, CHIMP_SLOTS);
    ticks(1);
    EXPECT_EQ(g_chimp_manager.live_count, CHIMP_SLOTS - 1);
}

TEST_F(ChimpSpawn, ANewPersonStandsAtTheTileCentreWithItsTypeValues) {
    EXPECT_EQ(g_chimp_manager.high_water, CHIMP_SLOTS);  // until the first update
    ticks(1);
    // high_water is one more than the highest slot in use, so an empty table gives 1 and a single
    // person in slot 1 gives 2.
    EXPECT_EQ(g_chimp_manager.high_water, 1);
    const int32_t serial = serial_counter;
    // Positions are passed in fine units, 8 to a tile. Tile 150 begins at 1200, and the person is
    // put at 1204, the middle of the tile.
    const int32_t k = g_chimp_manager.spawn_chimp(3, 3, 150 * 8, 160 * 8, 12, PERSON_KNIGHT);
    ASSERT_EQ(k, 1);
    const Chimp& c = at(k);
    EXPECT_EQ(c.serial, serial);
    EXPECT_EQ(c.status, CHIMP_NEW);
    EXPECT_EQ(c.fine_x, 150 * 8 + 4);
    EXPECT_EQ(c.fine_y, 160 * 8 + 4);
    EXPECT_EQ(c.tile, test::tile(150, 160));
    EXPECT_EQ(c.dest_x, 150);
    EXPECT_EQ(c.sub_step, 8);
    EXPECT_EQ(c.z, 12);
    // Lord 3 has bit 1 << (3 - 1) = 4, and the mask is every bit but that one: 0xff without 4 is
    // 0xfb. A person of lord 0 has 255 in both fields, as the deer below shows.
    EXPECT_EQ(c.owner_bit, 4);
    EXPECT_EQ(c.owner_mask, 0xfb);
    EXPECT_EQ(c.hps, 20000);
    EXPECT_EQ(c.size_class, 2);
    EXPECT_EQ(c.hunt_pause, 500);
    EXPECT_NE(c.first_name, 0);
    EXPECT_EQ(g_world_map.unit_list_head[c.tile], k);
    EXPECT_EQ(g_chimp_manager.high_water, 2);

    const int32_t deer = spawn(44, 151, 160, 0);
    EXPECT_EQ(at(deer).owner_bit, 255);
    EXPECT_EQ(at(deer).owner_mask, 255);
    EXPECT_EQ(spawn(PERSON_PEASANT, 0, 0, 9), 0);                  // no such lord
    EXPECT_EQ(spawn(70, 150, 150), 0);                             // no such type
    EXPECT_EQ(g_chimp_manager.spawn_chimp(1, 1, -8, 5, 0, 1), 0);  // off the map
}

TEST_F(ChimpSpawn, NamesComeFromTheRandomTable) {
    const int32_t ox = spawn(9, 150, 150);
    const int32_t man = spawn(PERSON_PEASANT, 151, 150);
    const int32_t lady = spawn(56, 152, 150);
    // Fixing the random value makes the names predictable: 123 % 4 = 3 gives the ox name 88, 123 %
    // 50 = 23 gives the man name 24, and 123 % 20 = 3 gives the lady name 55.
    g_random_table.value_a = 123;
    const int32_t cursor = g_random_table.cursor_a;
    g_chimp_manager.pick_chimp_name(ox);
    EXPECT_EQ(at(ox).first_name, 85 + 123 % 4);
    EXPECT_EQ(at(ox).surname, 0);
    EXPECT_EQ(g_random_table.cursor_a, cursor);  // animals draw nothing
    g_chimp_manager.pick_chimp_name(man);
    EXPECT_EQ(at(man).first_name, 1 + 123 % 50);
    // The surname comes from a further draw, so only its range is known here. That draw moves the
    // cursor and changes the value, which is why value_a is set to 123 again for the lady.
    EXPECT_GE(at(man).surname, 1);
    EXPECT_LE(at(man).surname, 70);
    EXPECT_NE(g_random_table.cursor_a, cursor);
    g_random_table.value_a = 123;
    g_chimp_manager.pick_chimp_name(lady);
    EXPECT_EQ(at(lady).first_name, 52 + 123 % 20);

    // Children: a girl (bit 7 of the personal random) has the girls' set and name.
    bool girl = false, boy = false;
    // The personal random value cannot be chosen, so children are spawned until both a girl and a
    // boy have appeared, 40 at most. Bit 7 must agree with both the sprite set and the range of
    // names.
    for (int32_t i = 0; i < 40 && !(girl && boy); ++i) {
        const int32_t c = spawn(64, 100 + i, 170, 1);
        ASSERT_GT(c, 0);
        if ((at(c).random & 0x80) != 0) {
            girl = true;
            EXPECT_EQ(at(c).sprite_set, 129);
            EXPECT_GE(at(c).first_name, 52);
            EXPECT_LE(at(c).first_name, 71);
        } else {
            boy = true;
            EXPECT_EQ(at(c).sprite_set, 128);
            EXPECT_LE(at(c).first_name, 50);
        }
    }
    EXPECT_TRUE(girl && boy);
}

// Every test here starts with lord 1 and one active peasant. As he is the only one, a successful
// recruit can return no slot but his, and when he is busy or fading there is nobody to take his
// place. The tick in SetUp is needed to make him active.
class Recruiting : public PeopleWorld {
protected:
    LordRecord* lord_ = nullptr;
    int32_t peasant_ = 0;
    void SetUp() override {
        PeopleWorld::SetUp();
        lord_ = g_lords_state.lord(1);
        peasant_ = spawn(PERSON_PEASANT, 150, 150);
        ticks(1);
    }
};

TEST_F(Recruiting, RefusalsGiveTheirReasonAndChangeNothing) {
    // In result, -1 stands for a real recruit and is compared with the peasant's slot, 1 is the
    // answer to a test-only call, and 0 is a refusal with its reason. The goods numbers name what
    // the lord owns one of; 0 means none.
    struct Case {
        const char* what;
        int32_t type, gold, good_a, good_b, networked, peasant_state, result, reason;
    };
    const Case cases[] = {
        {"archer", 22, 12, 17, 0, 0, 0, -1, 0},
        {"archer, test only", 22, 12, 17, 0, 0, 0, 1, 0},
        {"too little gold", 22, 11, 17, 0, 0, 0, 0, RECRUIT_FAIL_GOLD},
        {"no bow", 22, 12, 0, 0, 0, 0, 0, RECRUIT_FAIL_GOODS},
        {"crossbow without armour", 23, 20, 18, 0, 0, 0, 0, RECRUIT_FAIL_GOODS},
        {"knight without a horse", 28, 40, 22, 24, 0, 0, 0, RECRUIT_FAIL_GOODS},
        {"peasant busy fighting", 22, 12, 17, 0, 0, AI_FIGHTING, 0, RECRUIT_FAIL_NO_PEASANT},
        {"networked, free", 22, 0, 17, 0, 1, 0, -1, 0},
        {"not a troop", 29, 100, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        Chimp& p = at(peasant_);
        // The rows share one peasant and one lord. A recruit leaves him fading and the gold spent,
        // so his state, the fade mark and all goods are set again for each row.
        p.ai_status = static_cast<int16_t>(k.peasant_state);
        p.change_after_fade = 0;
        std::fill(std::begin(lord_->goods), std::end(lord_->goods), 0);
        lord_->goods[GOOD_GOLD] = k.gold;
        if (k.good_a != 0) lord_->goods[k.good_a] = 1;
        if (k.good_b != 0) lord_->goods[k.good_b] = 1;
        // In a networked game the recruit goes through with no gold at all. The flag is set for
        // this one call and cleared right after it.
        g_net_session.networked = k.networked;
        const bool test_only = k.result == 1;
        const int32_t r = g_chimp_manager.recruit_troop(k.type, 0, 1, test_only ? 1 : 0);
        g_net_session.networked = 0;
        EXPECT_EQ(r, k.result == -1 ? peasant_ : k.result) << k.what;
        EXPECT_EQ(g_chimp_manager.recruit_fail_reason, k.reason) << k.what;
        // A real recruit spends the exact price, 12 of 12 gold for the archer, and only queues the
        // new type, which comes after the fade. A refusal or a test-only call must leave both the
        // peasant and the gold untouched.
        if (k.result == -1) {
            EXPECT_EQ(p.ai_status, AI_FADE) << k.what;
            EXPECT_EQ(p.queued_type, k.type) << k.what;
            EXPECT_EQ(lord_->goods[GOOD_GOLD], 0) << k.what;
        } else {
            EXPECT_EQ(p.ai_status, k.peasant_state) << k.what;
            EXPECT_EQ(lord_->goods[GOOD_GOLD], k.gold) << k.what;
        }
    }
    // A peasant that is still fading in does not join the troops.
    at(peasant_).ai_status = 0;
    at(peasant_).change_after_fade = 1;
    // Gold and a bow are both there, so the fade mark is the only thing that can cause this
    // refusal.
    lord_->goods[GOOD_GOLD] = 100;
    lord_->goods[17] = 1;
    EXPECT_EQ(g_chimp_manager.recruit_troop(22, 0, 1, 0), 0);
    EXPECT_EQ(g_chimp_manager.recruit_fail_reason, RECRUIT_FAIL_NO_PEASANT);
    // ... but it can become a ladderman for 4 gold.
    EXPECT_EQ(g_chimp_manager.recruit_special_unit(29, 0, 1, 0), peasant_);
    EXPECT_EQ(lord_->goods[GOOD_GOLD], 96);
    EXPECT_EQ(g_chimp_manager.recruit_special_unit(22, 0, 1, 0), 0);
}

TEST_F(Recruiting, APeasantSentToAJobTakesTheBuildingAndFades) {
    const int32_t b = g_structure_table.create_structure(1, 140, 140, 8, 3, 3, 0, 0);
    ASSERT_GT(b, 0);
    g_structure_table.slots[b].state = STRUCTURE_LIVE;
    EXPECT_EQ(g_chimp_manager.send_peasant_to_job(3, b, 2, 0), 0);  // another lord's peasants
    EXPECT_EQ(g_chimp_manager.send_peasant_to_job(3, 0, 1, 0), 0);  // no building
    // The two refused calls before this one must not have touched the peasant, or he could not be
    // taken now. The building is stored with its serial, so a later building in the same slot is
    // not mistaken for it.
    ASSERT_EQ(g_chimp_manager.send_peasant_to_job(3, b, 1, 0), peasant_);
    const Chimp& c = at(peasant_);
    EXPECT_EQ(c.building, b);
    EXPECT_EQ(c.building_serial, g_structure_table.slots[b].serial);
    EXPECT_EQ(c.queued_type, 3);
    EXPECT_EQ(c.change_after_fade, 1);
    // This call only asks, but it is refused as well: the sole peasant already has a job waiting
    // behind his fade.
    EXPECT_EQ(g_chimp_manager.send_peasant_to_job(3, b, 1, 1), 0);  // it is fading now
    at(peasant_).carried = 5;                                       // a load of the old job
    // The type changes only when the fade is over, which 34 ticks cover. The load put on him
    // beforehand must be gone by then.
    ticks(34);
    EXPECT_EQ(c.type, 3);  // and its building still stands: it stays a woodcutter
    EXPECT_EQ(c.carried, 0) << "the new worker starts empty-handed";
    ticks(2);
    EXPECT_EQ(c.type, 3);
}

TEST_F(Recruiting, DisbandingGoesHomeOrLeaves) {
    const int32_t t = spawn(24, 152, 150);
    ticks(1);
    // The lord has no campground yet, so the troop has no home to go to and leaves the world.
    g_chimp_manager.disband_troop(t);
    EXPECT_EQ(at(t).ai_status, AI_FADE_OUT);
    EXPECT_EQ(at(t).disbanded, 1);

    const int32_t camp = g_structure_table.create_structure(1, 130, 130, 8, BUILDING_CAMPGROUND, 3, 0, 0);
    ASSERT_GT(camp, 0);
    g_structure_table.slots[camp].state = STRUCTURE_LIVE;
    // The campground must be entered among the lord's key buildings, for disbanding to find it.
    // With it there, the same troop type fades into a peasant instead of leaving.
    lord_->key_buildings[KEY_BUILDING_CAMPGROUND].slot = camp;
    const int32_t u = spawn(24, 153, 150);
    ticks(1);
    g_chimp_manager.disband_troop(u);
    EXPECT_EQ(at(u).ai_status, AI_FADE);
    EXPECT_EQ(at(u).queued_type, PERSON_PEASANT);

    // In the scenario editor the troop is removed at once, without a fade, and its price goes back
    // to the start goods of the lord, not to his current goods.
    g_game_facts.game_mode = GAME_MODE_SCENARIO_EDITOR;
    const int32_t v = spawn(24, 154, 150);
    ticks(1);
    const int32_t before = lord_->start_goods[GOOD_GOLD];
    int32_t cost = 0;
    g_structure_table.chimp_type_cost(24, cost);
    g_chimp_manager.disband_troop(v);
    EXPECT_EQ(at(v).status, CHIMP_REMOVED);
    EXPECT_EQ(lord_->start_goods[GOOD_GOLD], before + cost);
}

TEST_F(ChimpSpawn, RemovalChecksTheSerial) {
    const int32_t a = spawn(PERSON_PEASANT, 150, 150);
    ticks(1);
    // A slot number alone does not name a person, because slots are used again. With a serial that
    // does not match, the call must do nothing.
    g_chimp_manager.remove_chimp_if_serial(a, at(a).serial + 1);
    EXPECT_EQ(at(a).status, CHIMP_ACTIVE);
    // Slot 0, a negative slot and a free slot must all be ignored. The negative one matters most:
    // used as an index it would reach in front of the table.
    g_chimp_manager.remove_chimp_if_serial(0, 0);
    g_chimp_manager.remove_chimp_if_serial(-3, 0);
    g_chimp_manager.remove_chimp_if_serial(77, 0);  // a free slot
    EXPECT_EQ(at(77).status, CHIMP_FREE);
    remove_chimp_if_serial(a, at(a).serial);
    EXPECT_EQ(at(a).status, CHIMP_REMOVED);
    // Removal happens in two stages: the call only marks the person, and the next tick frees the
    // slot.
    ticks(1);
    EXPECT_EQ(at(a).status, CHIMP_FREE);
}

TEST_F(ChimpSpawn, CountsKillsAndTransfers) {
    const int32_t p1 = spawn(PERSON_PEASANT, 150, 150, 1);
    const int32_t p2 = spawn(PERSON_PEASANT, 151, 150, 1);
    const int32_t lord = spawn(55, 152, 150, 1);
    const int32_t deer = spawn(44, 153, 150, 1);
    const int32_t cow = spawn(51, 154, 150, 1);
    const int32_t wild = spawn(45, 155, 150, 0);
    const int32_t other = spawn(PERSON_PEASANT, 156, 150, 2);
    ticks(1);
    // The cow is given param 0 while the peasant's param follows his owner, so the transfer below
    // can show that a cow's param is left alone.
    at(cow).param = 0;
    at(p2).dying = 1;
    EXPECT_EQ(g_chimp_manager.count_chimps_of_type(PERSON_PEASANT), 2);  // the dying one is not counted
    EXPECT_EQ(g_chimp_manager.count_player_chimps_of_type(PERSON_PEASANT, 1), 1);

    // Of lord 1's persons, the living peasant and the cow change sides. The lord himself fades out
    // under his old number, and the deer and the dying peasant stay where they are.
    transfer_chimps_of_lord(1, 3);
    EXPECT_EQ(at(p1).player, 3);
    EXPECT_EQ(at(p1).param, 3);
    EXPECT_EQ(at(p1).owner_bit, 4);  // the owner bits follow the new lord
    EXPECT_EQ(at(p1).owner_mask, 0xfb);
    EXPECT_EQ(at(lord).player, 1);
    EXPECT_EQ(at(lord).ai_status, AI_FADE_OUT);
    EXPECT_EQ(at(deer).player, 1);  // wild animals stay
    EXPECT_EQ(at(cow).player, 3);
    EXPECT_EQ(at(cow).param, 0);
    EXPECT_EQ(at(p2).player, 1);  // dying
    ticks(1);
    // The presence map holds owner bits and is rebuilt by the tick, so the new lord's bit 4 shows
    // only after it.
    EXPECT_EQ(g_chimp_manager.presence[at(p1).tile], 4);

    // The owner decides here, not the type: the wolf of lord 0 dies while the deer, which still
    // belongs to lord 1, lives.
    kill_unowned_animals();
    EXPECT_EQ(at(wild).ai_status, AI_DEATH_OTHER);
    EXPECT_EQ(at(wild).dying, 1);
    EXPECT_EQ(at(deer).dying, 0);
    kill_player_chimps(2);
    EXPECT_EQ(at(other).dying, 1);
    EXPECT_EQ(at(other).disbanded, 1);
    EXPECT_EQ(at(p1).dying, 0);
}

// A fire or a fall on a building takes a share of the maximum hit points of
// everyone on its footprint; at 1 or less a person dies.
TEST_F(ChimpSpawn, PersonsOnABuildingAreHurtByAPercentOfTheirMaximum) {
    const int32_t b = g_structure_table.create_structure(1, 140, 140, 8, 3, 3, 0, 0);
    ASSERT_GT(b, 0);
    g_structure_table.slots[b].state = STRUCTURE_LIVE;
    // The knight and the weak peasant stand on opposite corners of the footprint, tiles 140 to 142
    // on each axis. x 143 is the first tile outside, so the last person must not be hurt.
    const int32_t knight = spawn(PERSON_KNIGHT, 140, 140);
    const int32_t weak = spawn(PERSON_PEASANT, 142, 142);
    const int32_t dying = spawn(PERSON_PEASANT, 141, 140);
    const int32_t outside = spawn(PERSON_PEASANT, 143, 140);
    ticks(1);
    at(knight).hps = at(knight).max_hps = 20000;
    at(weak).max_hps = 1000;
    at(weak).hps = 501;
    // This one is already at entry 6 of its death. Hurting it again must not restart the animation
    // or change the kind of death.
    at(dying).hps = 0;
    at(dying).dying = 1;
    at(dying).ai_status = AI_DEATH_FIRST;
    at(dying).anim_frame_no = 6;
    const int32_t outside_hps = at(outside).hps;

    g_structure_table.hurt_chimps_on_structure(b, 50);
    EXPECT_EQ(at(knight).hps, 10000);
    EXPECT_EQ(at(knight).health_percent, 50);
    EXPECT_EQ(at(knight).health_tenths, 5);
    EXPECT_EQ(at(knight).dying, 0);
    EXPECT_EQ(at(weak).hps, 0) << "501 - 500 = 1 is death";
    EXPECT_EQ(at(weak).dying, 1);
    EXPECT_EQ(at(weak).ai_status, AI_DEATH_OTHER);
    EXPECT_EQ(at(weak).anim_frame_no, 0);
    EXPECT_EQ(at(weak).health_percent, 0);
    EXPECT_EQ(at(dying).ai_status, AI_DEATH_FIRST) << "a death under way goes on";
    EXPECT_EQ(at(dying).anim_frame_no, 6);
    EXPECT_EQ(at(outside).hps, outside_hps);

    // The share is taken from the maximum, not from what is left: 25 % of 20000 is 5000, and 10000
    // - 5000 = 5000. A quarter of the remaining 10000 would have left 7500. health_tenths rounds
    // down, so 25 % gives 2.
    g_structure_table.hurt_chimps_on_structure(b, 25);
    EXPECT_EQ(at(knight).hps, 5000);
    EXPECT_EQ(at(knight).health_percent, 25);
    EXPECT_EQ(at(knight).health_tenths, 2);
}

class FixUps : public PeopleWorld {};

TEST_F(FixUps, EveryLoadRefreshesTheTypeValues) {
    const int32_t hurt = spawn(PERSON_KNIGHT, 150, 150);
    const int32_t whole = spawn(PERSON_KNIGHT, 151, 150);
    ticks(1);
    // Both knights have an outdated maximum of 15000. The one below it keeps his values, while the
    // one whose points equal his maximum counts as unhurt and is raised to the 20000 of his type.
    at(hurt).hps = 5000;
    at(hurt).max_hps = 15000;
    at(hurt).health_percent = 33;
    at(whole).hps = at(whole).max_hps = 15000;
    at(whole).health_percent = 90;
    at(whole).base_step_delay = 9;
    at(whole).fights = 0;
    at(whole).fight_cooldown = 5;
    // param and disbanded are markers: the version steps for older files would clear them. Both
    // versions passed are the current one, so these values must survive.
    at(whole).param = 7;
    at(whole).disbanded = 1;
    upgrade_chimps_after_load(CURRENT_FILE_VERSION, CURRENT_FILE_VERSION);
    EXPECT_EQ(at(hurt).hps, 5000);
    EXPECT_EQ(at(hurt).max_hps, 15000);
    EXPECT_EQ(at(hurt).health_percent, 33);
    EXPECT_EQ(at(whole).hps, 20000);
    EXPECT_EQ(at(whole).max_hps, 20000);
    EXPECT_EQ(at(whole).health_percent, 100);
    EXPECT_EQ(at(whole).health_tenths, 10);
    EXPECT_EQ(at(whole).base_step_delay, 1);
    EXPECT_EQ(at(whole).fights, 1);
    EXPECT_EQ(at(whole).fight_cooldown, 0);
    EXPECT_EQ(at(whole).param, 7);  // the version steps do not run
    EXPECT_EQ(at(whole).disbanded, 1);
}

// The record keeps the hunted person's serial in bytes a file of another
// writer leaves at zero: the load takes it again from the person still in
// that slot, so the hunt and its count are not lost.
TEST_F(FixUps, AHuntWhoseSerialAFileLeftAtZeroIsRelinked) {
    const int32_t wolf = spawn(PERSON_WOLF, 150, 150);
    const int32_t deer = spawn(PERSON_DEER, 152, 150);
    const int32_t gone = spawn(PERSON_DEER, 154, 150);
    ticks(1);
    ASSERT_EQ(start_hunt(wolf, deer), 1);
    const int32_t kept = at(wolf).hunt_target_serial;
    ASSERT_EQ(kept, at(deer).serial);
    // A stored target with a serial of 0 is the case being mended. The deer still fills its slot,
    // so its serial can be read back from there.
    at(wolf).hunt_target_serial = 0;
    upgrade_chimps_after_load(CURRENT_FILE_VERSION, CURRENT_FILE_VERSION);
    EXPECT_EQ(at(wolf).hunt_target_serial, kept);
    // A hunt of a slot now empty stays without a serial (gone).
    at(wolf).hunt_target = static_cast<int16_t>(gone);
    at(wolf).hunt_target_serial = 0;
    // The slot is emptied before the load, so there is no living person to take a serial from and
    // the 0 must stay.
    at(gone).status = CHIMP_FREE;
    upgrade_chimps_after_load(CURRENT_FILE_VERSION, CURRENT_FILE_VERSION);
    EXPECT_EQ(at(wolf).hunt_target_serial, 0);
}

// A map's start army stands in the file as placed, not yet moved (status
// new), with the drawing anchor of whatever wrote the map (0 from a tool
// without the sprite collections): a load gives it the loaded collection's
// anchor, and the pick box and health-bar offset that follow from it, as it
// does for persons already moving; free slots are left alone.
TEST_F(FixUps, APlacedArmyNotYetMovedTakesTheCollectionsAnchor) {
    const int32_t placed = spawn(PERSON_ARCHER, 150, 150);
    const int32_t moving = spawn(PERSON_ARCHER, 151, 150);
    ticks(1);
    ASSERT_EQ(at(moving).status, CHIMP_ACTIVE);
    // The tick above made both archers active, so this one is put back to new by hand. The pair
    // then covers both states.
    at(placed).status = CHIMP_NEW;
    const int32_t set = at(placed).sprite_set;
    Gm1Header& h = g_sprite_store.collections[set];
    const int32_t held_x = h.anchor_x, held_y = h.anchor_y;
    // The collection is changed in the shared sprite store, so the old anchor is kept and put back
    // at the end for the tests that follow.
    h.anchor_x = 10;
    h.anchor_y = 34;
    for (int32_t c : {placed, moving}) {
        at(c).anchor_x = at(c).anchor_y = 0;
        // The pick box is given the value that an anchor of 0 would produce. After the load it
        // must be worked out from the new anchor, 34 - height + 3, and the x from 10 - width / 2.
        at(c).pick_box_y = static_cast<int16_t>(0 - at(c).pick_box_h + 3);
    }
    g_chimp_manager.slots[CHIMP_SLOTS - 1] = Chimp{};
    upgrade_chimps_after_load(CURRENT_FILE_VERSION, CURRENT_FILE_VERSION);
    for (int32_t c : {placed, moving}) {
        EXPECT_EQ(at(c).anchor_x, 10) << c;
        EXPECT_EQ(at(c).anchor_y, 34) << c;
        EXPECT_EQ(at(c).pick_box_y, 34 - at(c).pick_box_h + 3) << c;
        EXPECT_EQ(at(c).pick_box_x, 10 - at(c).pick_box_w / 2) << c;
    }
    EXPECT_EQ(g_chimp_manager.slots[CHIMP_SLOTS - 1].anchor_y, 0) << "a free slot";
    h.anchor_x = held_x;
    h.anchor_y = held_y;
}

TEST_F(FixUps, OlderFilesAreBroughtUpStepByStep) {
    const int32_t b = g_structure_table.create_structure(1, 140, 140, 8, 3, 3, 0, 0);
    ASSERT_GT(b, 0);
    const int32_t w = spawn(3, 150, 150);
    const int32_t cow = spawn(51, 151, 150);
    const int32_t cat = spawn(39, 152, 150);
    const int32_t gone = spawn(PERSON_PEASANT, 153, 150);
    ticks(1);
    at(w).building = static_cast<int16_t>(b);
    at(w).param = 4;
    // The old order fields later supply the target: 12 becomes target_x, and the low 16 bits of
    // 0x12345, which are 0x2345, become target_y. They are set only once, as the loop below does
    // not reset them.
    at(w).order_target = 12;
    at(w).order_serial = 0x12345;
    at(w).fire_patience = 9;
    at(cow).crew = 17;
    at(cat).ammunition = 3;
    at(gone).status = CHIMP_REMOVED;
    at(gone).disbanded = 1;

    // Each flag says whether one upgrade step is expected to run for a file of that version.
    struct Step {
        int32_t version;
        bool relinked, crew_copied, param_cleared, target_copied, cow_cleared, reload_cleared, ammo_set,
            disband_cleared;
    };
    // A step runs for files older than its change, so each column turns from true to false once.
    // The ammunition step, for example, still runs for 150 and no longer for 155. When a step is
    // added, it needs rows on both sides of its limit.
    const Step steps[] = {
        {100, true, true, true, true, true, true, true, true},
        {112, false, true, true, true, true, true, true, true},
        {113, false, false, true, true, true, true, true, true},
        {120, false, false, false, true, true, true, true, true},
        {148, false, false, false, false, false, true, true, true},
        {149, false, false, false, false, false, false, true, true},
        {150, false, false, false, false, false, false, true, true},
        {155, false, false, false, false, false, false, false, false},
    };
    for (const Step& s : steps) {
        Structure& st = g_structure_table.slots[b];
        // Each load changes these fields, so they are put back to their old values for every row.
        // Otherwise a step that did not run would look as if it had.
        st.recorded_person = 0;
        st.recorded_serial = 0;
        at(w).crew_building = 0;
        at(w).param = 4;
        at(w).target_x = at(w).target_y = 0;
        at(w).fire_patience = 9;
        at(cow).crew = 17;
        at(cat).ammunition = 3;
        at(gone).disbanded = 1;
        upgrade_chimps_after_load(s.version, CURRENT_FILE_VERSION);
        // Comparing the outcome with the flag checks both directions: a step that is due must run,
        // and one that is not due must leave the field alone.
        EXPECT_EQ(st.recorded_person == w && st.recorded_serial == at(w).serial, s.relinked) << s.version;
        EXPECT_EQ(at(w).crew_building == b, s.crew_copied) << s.version;
        EXPECT_EQ(at(w).param == 0, s.param_cleared) << s.version;
        EXPECT_EQ(at(w).target_x == 12 && at(w).target_y == 0x2345, s.target_copied) << s.version;
        EXPECT_EQ(at(cow).crew == 0, s.cow_cleared) << s.version;
        EXPECT_EQ(at(w).fire_patience == 0, s.reload_cleared) << s.version;
        EXPECT_EQ(at(cat).ammunition == 20, s.ammo_set) << s.version;
        EXPECT_EQ(at(gone).disbanded == 0, s.disband_cleared) << s.version;
    }
}

}  // namespace
}  // namespace vk
