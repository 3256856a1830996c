// The armies a player commands: the unit-group table (reserved selection
// slots, validation, leaders, the saved chunk and its upgrade), the local
// selection by box and double click, and the selection and order commands
// through the command ring, with forged commands for another lord's troops
// that change nothing.
#include "../buildings/buildings_fixture.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/group_orders.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/troops/engineer.h"
#include "platform/input/mouse.h"
#include "platform/savedata/save_file_reader.h"
#include "world/camera.h"
#include "world/pitch_ditches.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace vk {
namespace {

// Builds the payload of one command byte by byte, lowest byte first. Each call returns the object,
// so a test can chain the fields in the order in which the command carries them. Nothing is padded
// or aligned between fields.
class Payload {
public:
    // The value is cut to its low bits with no range check, so a negative number goes out in two's
    // complement: u8(-1) appends 0xff. Tests use this to send values that arrive negative.
    Payload& u8(int32_t v) { return put(v, 1); }
    Payload& u16(int32_t v) { return put(v, 2); }
    Payload& u32(int32_t v) { return put(v, 4); }
    // Appends the block of a selection command in which person p owns bit p % 8 of byte p / 8.
    // Persons 1 and 2 give 0x02 | 0x04 = 0x06 in byte 0, and an empty list gives a block of zeros.
    // The block has its full size however few persons are named, because the field after it has a
    // fixed offset. A person number must lie below 8 * SELECTION_BITS_BYTES, or the write leaves
    // the array.
    Payload& bits(std::initializer_list<int32_t> persons) {
        uint8_t b[SELECTION_BITS_BYTES] = {};
        for (const int32_t p : persons) b[p / 8] = static_cast<uint8_t>(b[p / 8] | (1u << (p % 8)));
        bytes.insert(bytes.end(), b, b + SELECTION_BITS_BYTES);
        return *this;
    }
    std::vector<uint8_t> bytes;

private:
    Payload& put(int32_t v, int32_t n) {
        // The value becomes unsigned before the shift, so a negative one shifts in zeros instead
        // of depending on how signed shifts behave. For 0x1234 with n = 2 the loop appends 0x34,
        // then 0x12.
        for (int32_t i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
};

// Drives the armies through the global session, person table and group table. Commands reach the
// simulation in two ways: deliver() hands a raw payload to the session as if it came from a given
// slot, while the send_ functions queue the local player's own, which run_commands() then
// executes. As this state is global, both SetUp and TearDown put it back.
class ArmiesTest : public test::SimulationTest {
protected:
    // Leaves a single-player game with lord 1 as the local player. The base fixture goes first,
    // since the lines after it overwrite parts of the global state.
    void SetUp() override {
        test::SimulationTest::SetUp();
        tribe_table_clear();
        s.reset_chore_ring();
        s.handlers = chore_handler_table;
        s.networked = 0;
        s.local_slot = 1;
        s.local_dpid = 1;
        s.sender_slot = 1;
        // With no latency a command queued now falls due one tick later, which is why
        // run_commands() advances the counter by one before it runs the ring.
        s.chore_latency = 0;
        s.high_peer_tick = 0;
        s.packet_sink = nullptr;
        // The bound is inclusive: slot 0 and slot MAX_PLAYER_SLOTS are cleared too. After this the
        // value -1 marks a slot without a machine, and the next line gives slot 1 back to the
        // local player.
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = -1;
        s.slot_dpid[1] = 1;
        g_game_facts.game_in_progress = 1;
        g_cursor_set.clear_drag_box();
    }
    void TearDown() override {
        // Undoes what a test may have left in the globals, such as pending commands, the networked
        // flag, the slots filled by networked_lords() and the groups. The base fixture is torn
        // down last, the reverse of SetUp.
        s.reset_chore_ring();
        s.networked = 0;
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = -1;
        s.slot_dpid[1] = 1;
        g_cursor_set.clear_drag_box();
        tribe_table_clear();
        test::SimulationTest::TearDown();
    }

    // Three lords of a networked game, each on his machine (ids 1..3).
    void networked_lords() {
        // The local player remains slot 1 as SetUp left him. The flag also changes how selection
        // slots are numbered and which lords' troops wait for orders, so a test that calls this
        // half way sees different answers before and after.
        s.networked = 1;
        for (int32_t k = 1; k <= 3; ++k) s.slot_dpid[k] = k;
    }

    // A person of the lord standing at the tile, drawn at (sx, sy) with a
    // 10 x 20 rectangle (a never-drawn person has no rectangle).
    int32_t troop(int32_t lord, int32_t type, int32_t x, int32_t y, int32_t sx = 0, int32_t sy = 0) {
        // A tile is 8 units wide and the 4 puts the person in its middle, so tile 150 becomes 150
        // * 8 + 4 = 1204. The result is the person's slot number, by which the tests name him from
        // then on.
        const int32_t p = g_chimp_manager.spawn_chimp(lord, lord, x * 8 + 4, y * 8 + 4, 8, type);
        Chimp& c = g_chimp_manager.slots[p];
        // Status and the military mark are set by hand, so a test can select and order the person
        // without first running ticks.
        c.status = CHIMP_ACTIVE;
        c.military = 1;
        // A test that leaves sx and sy at their default 0, 0 gets a person who counts as not
        // drawn, although the width and height are filled in below. Tests of the box or the double
        // click must therefore pass a real position.
        c.screen_rect[0] = static_cast<int16_t>(sx);
        c.screen_rect[1] = static_cast<int16_t>(sy);
        c.screen_rect[2] = 10;
        c.screen_rect[3] = 20;
        return p;
    }
    // Stores the corners as given, without sorting them, so that a box dragged up or to the left
    // can be tested. It selects nobody until box_select() reads it.
    void drag_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int32_t* b = g_cursor_set.world_box;
        b[0] = x0, b[1] = y0, b[2] = x1, b[3] = y1;
    }
    // Lists the locally selected persons in rising slot order, so an expected list has to be
    // written in that order as well. The scan begins at 1 because slot 0 is a scratch record that
    // can carry a selection mark without being a person.
    std::vector<int32_t> selected() const {
        std::vector<int32_t> out;
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p)
            if (g_chimp_manager.slots[p].selected != 0) out.push_back(p);
        return out;
    }
    // A command from lord `slot`'s machine; it runs at the next tick.
    void deliver(int32_t type, int32_t slot, const Payload& p) {
        // The order matters: the command is stamped for the next tick before the counter moves. At
        // counter 1000 it is stamped 1001, the counter becomes 1001 and the command is due. Only
        // the counter moves here; the simulation itself does not run a tick.
        s.receive_chore(type, slot, tick_counter + 1, p.bytes.data(), static_cast<int32_t>(p.bytes.size()));
        ++tick_counter;
        s.run_due_chores();
    }
    // What the local player queued runs at the next tick.
    void run_commands() {
        ++tick_counter;
        s.run_due_chores();
    }
    // The count runs on through a test, so compare it with a reading taken earlier and not with a
    // fixed number.
    int32_t dropped() const { return s.ring.dropped_chore_count; }
    // The payload bytes of the pending command of the type.
    std::vector<uint8_t> pending_payload(int32_t type) {
        // The length comes from the type table and not from the sender, so a payload packed too
        // short or too long shows up as a difference in the comparison.
        const int32_t length = chore_type_table[type].length;
        for (const Chore& c : s.ring.entries)
            if (c.state == CHORE_PENDING && c.type == type) {
                // Payloads too large for the entry itself sit in a separate block named by
                // large_block; a negative number there means that the bytes are in the entry.
                const uint8_t* p = c.large_block >= 0 ? s.ring.large_payloads[c.large_block] : c.payload;
                return std::vector<uint8_t>(p, p + length);
            }
        // An empty result means that no command of the type is waiting, which tests use to show
        // that nothing was sent.
        return {};
    }

    NetSession& s = g_net_session;
};

// --- The group table ---

TEST_F(ArmiesTest, SelectionSlotsAreReservedInEachPlayersOwnSeries) {
    // Single player: from 499 downward.
    EXPECT_EQ(reserve_group_slot(1), 499);
    // A reservation makes the next call pass over the slot even though no group stands there yet.
    // That keeps two selections sent in quick succession from claiming the same record.
    EXPECT_EQ(reserve_group_slot(1), 498);
    tribe_table_clear();
    networked_lords();
    tick_counter = 1000;
    // Player 3: 500 - 3 = 497, then every eighth slot below.
    EXPECT_EQ(reserve_group_slot(3), 497);
    // The series of player n is 500 - n - 8 * k, so for player 3 it runs 497, 489, 481, 473. The
    // step of eight keeps the series of players 1 to 8 apart, and machines can reserve without
    // asking each other.
    EXPECT_EQ(reserve_group_slot(3), 489);
    EXPECT_EQ(g_tribe_table.records[489].reserved, 1400) << "held 400 ticks";
    create_group_at(5, 0, 481);  // a slot in use is passed over
    EXPECT_EQ(reserve_group_slot(3), 473);
    EXPECT_EQ(reserve_group_slot(8), 492);
    EXPECT_EQ(reserve_group_slot(8), 484);
    // 497 is the head of player 3's series. 496 is 500 - 4 and so belongs to player 4, and 500
    // lies above the highest slot handed out.
    EXPECT_TRUE(group_slot_of_player(497, 3, true));
    EXPECT_FALSE(group_slot_of_player(496, 3, true));
    EXPECT_FALSE(group_slot_of_player(500, 3, true));
}

// The return value tells whether a group was made: 1 for a new one, 0 when the person keeps the
// group he has or must wait for his player.
TEST_F(ArmiesTest, OnlyAComputerLordsTroopGetsAGroupOfItsOwn) {
    const int32_t mine = troop(1, PERSON_MONK, 150, 150);
    const int32_t theirs = troop(3, PERSON_MONK, 152, 150);
    EXPECT_EQ(ensure_chimp_group(mine), 0) << "a player's troop waits for his orders";
    EXPECT_EQ(g_chimp_manager.slots[mine].tribe, 0);
    ASSERT_EQ(ensure_chimp_group(theirs), 1);
    const int32_t g = g_chimp_manager.slots[theirs].tribe;
    EXPECT_EQ(g_tribe_table.records[g].group_type, TRIBE_KIND_MONKS);
    EXPECT_EQ(g_tribe_table.records[g].owner, 3);
    EXPECT_EQ(ensure_chimp_group(theirs), 0) << "a live group is kept";
    networked_lords();
    // Lord 4 has no machine, since networked_lords() fills slots 1 to 3, and still his monk gets
    // no group once the game is networked. In the single-player half above, lord 3's monk did get
    // one.
    const int32_t networked = troop(4, PERSON_MONK, 154, 150);
    EXPECT_EQ(ensure_chimp_group(networked), 0);
}

TEST_F(ArmiesTest, AReservationNeverOutlivesTheGroupMadeAtItsSlot) {
    // The reservation is this machine's own: whatever takes the slot clears it.
    ASSERT_EQ(reserve_group_slot(1), 499);
    EXPECT_EQ(create_group_at(1, 0, 499), 499);
    EXPECT_EQ(g_tribe_table.records[499].reserved, 0);
    // A reserved slot counts as free for a group made by the simulation.
    for (int32_t g = 1; g < 499; ++g) create_group(2, 0);
    // The loop filled slots 1 to 498 and 499 was taken before it, so clearing 499 leaves exactly
    // one free slot. The group made next must land there, reservation or not; refusing it would
    // make the simulation depend on a value that differs between machines.
    clear_group_record(499);
    ASSERT_EQ(reserve_group_slot(1), 499);
    EXPECT_EQ(create_group(2, 0), 499);
    EXPECT_EQ(g_tribe_table.records[499].reserved, 0);
    // 0 is the answer for a full table. It is a usable result and not a group, because record 0 is
    // scratch.
    EXPECT_EQ(create_group(2, 0), 0) << "the table is full";
}

// Covers the two ways in which a group runs empty: its members die while they still belong to it,
// or the last one leaves. The second passes through TRIBE_DISBANDING before the record becomes
// free.
TEST_F(ArmiesTest, AGroupEmptiedByDeathsIsFreedOnTheNextTick) {
    const int32_t a = troop(1, PERSON_ARCHER, 100, 100), b = troop(1, PERSON_ARCHER, 102, 100);
    const int32_t g = create_group(1, 0);
    add_group_member(a, g);
    add_group_member(b, g);
    Tribe& t = g_tribe_table.records[g];
    ASSERT_EQ(t.member_count, 2);
    EXPECT_EQ(t.leader, a);
    // The dying mark is set directly, so the members are still linked to the group when it is
    // validated. The group has to judge their condition, as its member count is still 2 at this
    // point.
    g_chimp_manager.slots[a].dying = 1;
    g_chimp_manager.slots[b].dying = 1;
    validate_groups();
    EXPECT_EQ(t.state, TRIBE_FREE) << "no good member left";
    EXPECT_EQ(g_tribe_table.active_count, 0);

    // The last member leaving marks the group at once; the next tick frees it.
    const int32_t c = troop(1, PERSON_SPEARMAN, 104, 100);
    const int32_t h = create_group(1, 0);
    add_group_member(c, h);
    remove_group_member(c, h);
    // The record is not free yet and cannot be handed out again within the same tick. The person
    // is already out of the group, as the next line shows.
    EXPECT_EQ(g_tribe_table.records[h].state, TRIBE_DISBANDING);
    EXPECT_EQ(g_chimp_manager.slots[c].tribe, 0);
    ticks(1);
    EXPECT_EQ(g_tribe_table.records[h].state, TRIBE_FREE);
}

// The members join in the order c, a, b, so the first leader is the man spawned last. Joining
// order decides who leads at first; the choice of a successor goes by another rule.
TEST_F(ArmiesTest, TheLowestLivingMemberTakesOverFromALeaderWhoLeaves) {
    const int32_t a = troop(1, PERSON_ARCHER, 100, 100), b = troop(1, PERSON_ARCHER, 102, 100),
                  c = troop(1, PERSON_ARCHER, 104, 100);
    const int32_t g = create_group(1, 0);
    add_group_member(c, g);
    add_group_member(a, g);
    add_group_member(b, g);
    EXPECT_EQ(g_tribe_table.records[g].leader, c) << "the first to join";
    // tribe_member counts from 1 in the order of joining, so b as the third has 3. group_member()
    // below counts from 0 and answers 0 when the index lies beyond the last member.
    EXPECT_EQ(g_chimp_manager.slots[b].tribe_member, 3);
    remove_group_member(c, g);
    EXPECT_EQ(g_tribe_table.records[g].leader, a);
    // The members left behind are linked to the new leader. If b kept his link to c, he would
    // follow a man who is no longer in the group.
    EXPECT_EQ(g_chimp_manager.slots[b].tribe_link, a);
    EXPECT_EQ(group_member(g, 0), a);
    EXPECT_EQ(group_member(g, 1), b);
    EXPECT_EQ(group_member(g, 2), 0);
}

TEST_F(ArmiesTest, CappingAGroupRemovesTheMembersBeyondTheCap) {
    // The two sizes stand on both sides of the edge: with 30 members a cap of 30 removes nobody,
    // with 35 it removes the members at index 30 to 34, which are five.
    for (const int32_t size : {30, 35}) {
        const int32_t g = create_group(2, 0);
        std::vector<int32_t> members;
        for (int32_t i = 0; i < size; ++i) {
            // The row depends on the size, so the second group stands on y = 185 and not among the
            // men of the first on y = 180.
            members.push_back(troop(2, PERSON_SPEARMAN, 150 + i, 150 + size));
            add_group_member(members.back(), g);
        }
        cap_group_size(g, 30);
        int32_t removed = 0;
        for (int32_t i = 0; i < size; ++i) {
            // Capping takes the persons themselves out of the game; they do not stay behind as men
            // without a group.
            const bool gone = g_chimp_manager.slots[members[i]].status == CHIMP_REMOVED;
            removed += gone ? 1 : 0;
            EXPECT_EQ(gone, i >= 30) << size << " member " << i;
        }
        EXPECT_EQ(removed, size - 30);
    }
}

TEST_F(ArmiesTest, TheGroupChunkSavesAndLoadsByteExact) {
    const int32_t g = create_group(1, 0);
    add_group_member(troop(1, PERSON_KNIGHT, 100, 100), g);
    Tribe& t = g_tribe_table.records[g];
    t.stance = 2;
    t.waypoints[3][1] = 321;
    t.person_target_last_tile = 0x12345678;
    g_tribe_table.records[0].task = 77;  // the scratch record travels too
    // The image covers the whole array with record 0 and whatever padding the structure has,
    // because the comparison at the end is over raw bytes and not over fields.
    std::vector<uint8_t> before(sizeof g_tribe_table.records);
    std::memcpy(before.data(), g_tribe_table.records, before.size());

    SaveChunkTable table = SaveChunkTable::empty();
    table.add(&g_tribe_table.records, 1016, sizeof g_tribe_table.records, true);
    auto reader = std::make_unique<SaveFileReader>();
    std::vector<uint8_t> file;
    ASSERT_EQ(reader->build_saved_game(table, file), SAVE_OK);
    // The live table is overwritten with a pattern between saving and loading. Without this a load
    // that copied nothing would still pass the comparison.
    std::memset(g_tribe_table.records, 0x5a, sizeof g_tribe_table.records);
    ASSERT_EQ(reader->load_saved_game_from(file.data(), file.size(), table), SAVE_OK);
    EXPECT_EQ(std::memcmp(before.data(), g_tribe_table.records, before.size()), 0);
}

// The old member set takes 0x9c - 0x38 = 100 bytes and the new one 0x100 - 0x38 = 200, room for
// 1600 persons. The block behind it moves from 0x9c to 0x100, exactly its own length, so source
// and destination touch but do not overlap.
TEST_F(ArmiesTest, AVersion136SaveHasItsBlockMovedBehindTheLargerMemberSet) {
    Tribe& t = g_tribe_table.records[7];
    t.state = TRIBE_ACTIVE;
    t.member_count = 2;
    t.force = 3;
    t.task = 1010;
    auto* bytes = reinterpret_cast<uint8_t*>(&t);
    // The old layout: 100 bytes of members (800 persons) at 0x38, then the
    // 100-byte block at 0x9c.
    bytes[0x38] = 0x06;  // persons 1 and 2
    // The bytes hold 1 to 100 and none is zero, so a byte that was shifted, lost or left behind is
    // told apart from a cleared one.
    for (int32_t i = 0; i < 100; ++i) bytes[0x9c + i] = static_cast<uint8_t>(i + 1);
    upgrade_group_data(136, 156);
    for (int32_t i = 0; i < 100; ++i) ASSERT_EQ(bytes[0x100 + i], i + 1) << i;
    // The place the block has left now belongs to the member set. Bytes remaining there would read
    // as members numbered 800 and above.
    for (int32_t i = 0x9c; i < 0x100; ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[0x38], 0x06);
    EXPECT_EQ(t.task, 1010) << "a group of a force keeps its task";
    // These bounds are filled in by the upgrade for a group of two members; the test has not set
    // them before.
    EXPECT_EQ(t.herd_min, 1);
    EXPECT_EQ(t.herd_max, 4);
    // The same save of the running version moves nothing.
    bytes[0x9c] = 9;
    // With equal versions the block must stay put. Moving it a second time would clear the upper
    // half of a member set that is already in the new layout.
    upgrade_group_data(156, 156);
    EXPECT_EQ(bytes[0x9c], 9);
}

// --- The local selection ---

TEST_F(ArmiesTest, TheBoxSelectsByTheRules) {
    // The figures stand 30 pixels apart and are 10 wide, which leaves gaps for the box edges. A
    // box from 90 to 145 takes the ones at 100 and 130 and stops short of the one at 160.
    const int32_t lord = troop(1, PERSON_LORD, 100, 100, 100, 100);
    const int32_t archer = troop(1, PERSON_ARCHER, 101, 100, 130, 100);
    const int32_t catapult = troop(1, PERSON_CATAPULT, 102, 100, 160, 100);
    const int32_t enemy = troop(2, PERSON_SWORDSMAN, 103, 100, 400, 100);
    const int32_t enemy2 = troop(2, PERSON_ARCHER, 104, 100, 430, 100);
    const int32_t never_drawn = troop(1, PERSON_ARCHER, 105, 100, 0, 0);
    (void)never_drawn;
    struct Case {
        int32_t box[4];
        std::vector<int32_t> expected;
        int32_t foreign;
    };
    // The cases run one after the other over the same persons without clearing in between, so each
    // also checks that a new box replaces the earlier selection. In the sixth the box ends at 410
    // and reaches the enemy drawn at 400 but not the one at 430.
    const Case cases[] = {
        {{90, 90, 145, 130}, {archer}, 0},  // the lord and an archer: only the archer
        {{145, 130, 90, 90}, {archer}, 0},  // dragged the other way
        {{90, 90, 115, 130}, {lord}, 0},    // the lord alone
        {{125, 90, 175, 130}, {archer, catapult}, 0},
        {{390, 90, 450, 130}, {enemy, enemy2}, 2},  // another lord's troops: a view, owner noted
        {{155, 90, 410, 130}, {catapult}, 2},       // own and foreign: only the own
        {{0, 0, 5, 5}, {}, 0},                      // the never-drawn one is not at 0, 0
    };
    for (const Case& k : cases) {
        drag_box(k.box[0], k.box[1], k.box[2], k.box[3]);
        box_select();
        EXPECT_EQ(selected(), k.expected) << k.box[0] << "," << k.box[1];
        EXPECT_EQ(g_chimp_manager.selected_count, static_cast<int32_t>(k.expected.size()));
        // The foreign owner is noted even when the lord's own troops win the box, and it goes back
        // to 0 when the next box holds no foreigner.
        EXPECT_EQ(g_chimp_manager.box_foreign_owner, k.foreign);
    }
    // A view of enemies answers nothing.
    drag_box(390, 90, 450, 130);
    box_select();
    // The categories are counted afresh first, because the queries below rest on these counts.
    // With only another lord's men selected they report no archers, no type and no next person, so
    // no order can be built on the view.
    count_selection_categories();
    EXPECT_EQ(selection_has_archers(), 0);
    EXPECT_EQ(selected_type(), -1);
    EXPECT_EQ(next_selected_chimp(0), -1);
}

// No box takes part here: the two archers are drawn far apart and both are found. Each of the
// other persons fails on one point alone, be it the position, the lord, the type or the hidden
// mark.
TEST_F(ArmiesTest, ADoubleClickSelectsEveryDrawnTroopOfTheType) {
    const int32_t a = troop(1, PERSON_ARCHER, 100, 100, 100, 100);
    const int32_t b = troop(1, PERSON_ARCHER, 110, 100, 300, 200);
    troop(1, PERSON_ARCHER, 120, 100, 0, 0);        // not drawn
    troop(2, PERSON_ARCHER, 130, 100, 200, 100);    // another lord's
    troop(1, PERSON_SPEARMAN, 140, 100, 120, 100);  // another type
    const int32_t hidden = troop(1, PERSON_ARCHER, 150, 100, 140, 100);
    // He has a proper drawn position, so it is the hidden mark alone that keeps him out.
    g_chimp_manager.slots[hidden].hidden = 1;
    EXPECT_EQ(select_all_of_type(1, PERSON_ARCHER), 2);
    EXPECT_EQ(selected(), (std::vector<int32_t>{a, b}));
}

TEST_F(ArmiesTest, TheCategoriesListTheFirstEightPresent) {
    const int32_t types[] = {PERSON_ARCHER,    PERSON_SPEARMAN, PERSON_MACEMAN,  PERSON_CROSSBOWMAN, PERSON_PIKEMAN,
                             PERSON_SWORDSMAN, PERSON_KNIGHT,   PERSON_ENGINEER, PERSON_LADDERMAN};
    // The nine are drawn from x = 100 to 260 and all lie inside the box from 90 to 300. Their
    // order in the array is also the order of the category numbers, 0 for archers up to 8 for
    // laddermen.
    for (int32_t i = 0; i < 9; ++i) troop(1, types[i], 100 + i, 100, 100 + 20 * i, 100);
    // This second archer is drawn at 400, outside the box. The count of 1 for category 0 below
    // shows that selected persons are counted and not all archers on the map.
    troop(1, PERSON_ARCHER, 120, 100, 400, 100);
    drag_box(90, 90, 300, 130);
    box_select();
    count_selection_categories();
    const int32_t expected[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(g_chimp_manager.category_list[i], expected[i]);
    EXPECT_EQ(g_chimp_manager.category_counts[0], 1);
    // The ninth type is counted although the list has no place left for it, so the counts and not
    // the list tell whether a type is present.
    EXPECT_EQ(g_chimp_manager.category_counts[8], 1);
    EXPECT_EQ(selection_has_moat_diggers(), 1);
    EXPECT_EQ(selection_has_no_ranged(), 0);
    EXPECT_EQ(selection_only_engineers(), 0);
}

// A walk leaves a copy of its walker in slot 0, his selection mark with it.
// Slot 0 is nobody: right after an order the six selected macemen are
// counted six, not seven, and the other queries over the selection pass it
// over too.
TEST_F(ArmiesTest, TheWalksScratchCopyIsNoPersonOfTheSelection) {
    std::vector<int32_t> macemen;
    for (int32_t i = 0; i < 6; ++i) macemen.push_back(troop(1, PERSON_MACEMAN, 150 + i, 150, 100 + 20 * i, 100));
    drag_box(90, 90, 230, 130);
    box_select();
    ASSERT_EQ(selected(), macemen);
    // The order: the first maceman walks; his copy is left in slot 0.
    ASSERT_EQ(g_chimp_manager.walk_to_tile(macemen[0], 150, 140, ROUTE_NEW_SEARCH), 1);
    // These two lines prove the setup: slot 0 does hold a marked maceman. Without him the count of
    // six below would show nothing.
    ASSERT_EQ(g_chimp_manager.slots[0].selected, 1);
    ASSERT_EQ(g_chimp_manager.slots[0].type, PERSON_MACEMAN);
    count_selection_categories();
    EXPECT_EQ(g_chimp_manager.category_counts[2], 6) << "six macemen selected";
    EXPECT_EQ(g_chimp_manager.category_list[0], 2);
    // -1 ends the list after its last used entry, here directly behind category 2.
    EXPECT_EQ(g_chimp_manager.category_list[1], -1);
    // Dropping the other types drops nobody; dropping the macemen leaves
    // none, and the count 0.
    deselect_other_types(PERSON_MACEMAN);
    EXPECT_EQ(g_chimp_manager.selected_count, 6);
    deselect_type(PERSON_MACEMAN);
    EXPECT_EQ(g_chimp_manager.selected_count, 0);
    EXPECT_TRUE(selected().empty());
}

// A saved list names persons by slot together with their serial. A slot can be given to somebody
// else after a death, and comparing the serial keeps a stranger from being selected in the dead
// man's place.
TEST_F(ArmiesTest, ASavedSelectionReselectsItsLivingTroopsAndSendsThem) {
    const int32_t a = troop(1, PERSON_ARCHER, 150, 150, 100, 100);
    const int32_t b = troop(1, PERSON_ARCHER, 151, 150, 120, 100);
    const int32_t g = create_group(1, 0);
    add_group_member(a, g);
    add_group_member(b, g);
    g_lords_state.fill_unit_list_from_tribe(3, g);
    EXPECT_EQ(g_lords_state.unit_lists[3][0].chimp, a);
    EXPECT_EQ(g_lords_state.unit_lists[3][1].chimp, b);
    // b is gone and his slot holds someone else.
    g_chimp_manager.slots[b].serial += 1000;
    recall_saved_selection(3);
    EXPECT_EQ(selected(), std::vector<int32_t>{a});
    // The dead entry is blanked in place with -1; a keeps his position at index 0.
    EXPECT_EQ(g_lords_state.unit_lists[3][1].chimp, -1);
    run_commands();
    EXPECT_EQ(g_chimp_manager.sync_selection_count[1], 1) << "the selection was sent";
    // All gone: nothing selected, nothing sent.
    g_chimp_manager.slots[a].serial += 1000;
    // Read beforehand to show that recalling an empty list reserves no new slot, since sending a
    // selection would give the local selection another group number.
    const int32_t reserved_before = local_selection_group();
    recall_saved_selection(3);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(local_selection_group(), reserved_before);
    EXPECT_EQ(g_lords_state.unit_lists[3][0].chimp, -1);
}

// --- Selection and order commands ---

// Each issuer packs its command at the offsets and widths of the layout.
TEST_F(ArmiesTest, TheIssuersFollowTheWireLayouts) {
    const int32_t a = troop(1, PERSON_ARCHER, 150, 150, 100, 100);
    g_chimp_manager.slots[a].selected = 1;
    struct Case {
        int32_t type;
        // A plain function pointer cannot carry captured variables, so the person reaches the
        // lambda as an argument. Rows that do not need him leave the parameter unnamed.
        void (*issue)(int32_t person);
        Payload expected;
    };
    // The order of the rows matters. The row that sends the selection reserves slot 499, and the
    // later one that adds a person expects that same number. The stop order follows the attack so
    // that values left over from the attack would show.
    const Case cases[] = {
        {CHORE_TRIM_SELECTION, [](int32_t) { send_drop_type_from_selection(PERSON_ARCHER); },
         Payload().u16(0xffff).u16(PERSON_ARCHER)},
        {CHORE_TRIM_SELECTION, [](int32_t) { send_keep_type_in_selection(PERSON_KNIGHT); },
         Payload().u16(0xfffe).u16(PERSON_KNIGHT)},
        {CHORE_SEND_SELECTION, [](int32_t) { send_local_selection(); }, Payload().bits({a}).u16(499)},
        {CHORE_MOVE_ORDER,
         [](int32_t) {
             // The y of 260 does not fit into one byte, which proves the width of the field, and
             // -1 arrives as 0xff.
             send_move_order(321, TilePlace{150, 260}, -1, 0x81);
         },
         Payload().u16(321).u16(150).u16(260).u8(0xff).u8(0x81)},
        {CHORE_GROUP_ORDER,
         [](int32_t) {
             send_group_order(300, GroupOrder::at<GROUP_ORDER_ATTACK_PERSON>(PersonRef{1234, 0x01020304}, 1));
         },
         Payload().u16(300).u8(4).u32(1234).u32(0x01020304).u32(1)},
        {CHORE_GROUP_ORDER, [](int32_t) { send_group_order(300, GroupOrder::at<GROUP_ORDER_STOP>()); },
         Payload().u16(300).u8(3).u32(0).u32(0).u32(0)},  // no stale values of the order before
        {CHORE_GROUP_STANCE, [](int32_t) { send_group_stance(299, 2); }, Payload().u16(299).u8(2)},
        {CHORE_GROUP_WAYPOINT,
         [](int32_t) {
             // Waypoint 12 is packed as 9, the highest number the command accepts, so the issuer
             // limits it before sending.
             send_waypoint_order(298, TilePlace{120, 130}, 12);
         },
         Payload().u16(298).u16(120).u16(130).u8(9)},
        {CHORE_GROUP_ADD_PERSON, [](int32_t p) { send_add_to_group(p); }, Payload().u16(a).u16(499)},
        {CHORE_SELECT_GROUP, [](int32_t) { send_select_group(297); }, Payload().u16(297)},
        {CHORE_DESELECT_PERSON, [](int32_t p) { send_deselect_person(p); }, Payload().u16(a)},
    };
    for (const Case& k : cases) {
        // Resetting the ring keeps pending_payload() from finding the command of an earlier row,
        // as some types occur twice. The reserved selection slot survives the reset.
        s.reset_chore_ring();
        k.issue(a);
        EXPECT_EQ(pending_payload(k.type), k.expected.bytes) << "type " << k.type;
    }
}

// One order goes to a mixed group and each member turns it into something he can do. The steps
// build on each other with the same group, so a step inserted in the middle changes what the later
// ones find.
TEST_F(ArmiesTest, OrdersGiveEachMemberItsTarget) {
    const int32_t archer = troop(1, PERSON_ARCHER, 150, 150), sword = troop(1, PERSON_SWORDSMAN, 151, 150);
    const int32_t engineer = troop(1, PERSON_ENGINEER, 152, 150), catapult = troop(1, PERSON_CATAPULT, 153, 150);
    const int32_t enemy = troop(2, PERSON_SPEARMAN, 170, 150);
    const int32_t g = create_group(1, 0);
    for (const int32_t p : {archer, sword, engineer, catapult}) add_group_member(p, g);
    const Chimp& e = g_chimp_manager.slots[enemy];
    // A stale serial refuses an attack on a person.
    EXPECT_EQ(order_group_action(g, GROUP_ORDER_ATTACK_PERSON, enemy, e.serial + 1, 0), 0);
    // The answer is 1 for an order taken up and 0 for the refused one above. The serial must match
    // the person now in the slot, as otherwise an order given against a dead man would strike his
    // successor.
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_ATTACK_PERSON, enemy, e.serial, 0), 1);
    EXPECT_EQ(g_chimp_manager.slots[archer].target_type, 4) << "the archer aims at him";
    EXPECT_EQ(g_chimp_manager.slots[archer].shot_target, enemy);
    EXPECT_EQ(g_chimp_manager.slots[catapult].target_type, 5) << "the catapult shells his tile";
    EXPECT_EQ(g_chimp_manager.slots[catapult].target_x, e.tile_x);
    EXPECT_EQ(g_chimp_manager.slots[sword].ai_status, AI_WALK_TO_ORDER) << "the swordsman goes for him";
    EXPECT_EQ(g_chimp_manager.slots[sword].order_target, enemy);
    EXPECT_EQ(g_tribe_table.records[g].person_target, enemy);
    // A building of lord 2: the archer shoots at it, the swordsman goes to
    // a spot beside its footprint.
    const int32_t b = build_live(BUILDING_ARMOURY, 2, 160, 160);
    ASSERT_NE(b, 0);
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_ATTACK_BUILDING, b, at(b).serial, 0), 1);
    EXPECT_EQ(g_chimp_manager.slots[archer].target_type, 9);
    EXPECT_EQ(g_chimp_manager.slots[archer].target_building, b);
    {
        const Chimp& c = g_chimp_manager.slots[sword];
        const int32_t x0 = at(b).tile_x, y0 = at(b).tile_y, x1 = x0 + at(b).footprint_size - 1,
                      y1 = y0 + at(b).footprint_size - 1;
        // The distance from the footprint along one axis, 0 while inside its span. With a span of
        // 160 to 163, for example, order_x = 164 gives 1 and order_x = 158 gives 2. The larger of
        // both axes being 1 means a tile that touches the footprint, corners included.
        const int32_t dx = c.order_x < x0 ? x0 - c.order_x : std::max(0, c.order_x - x1);
        const int32_t dy = c.order_y < y0 ? y0 - c.order_y : std::max(0, c.order_y - y1);
        EXPECT_EQ(std::max(dx, dy), 1) << "beside the footprint";
        EXPECT_EQ(c.target_building, b);
    }
    // Stop and forget: targets and the patrol end.
    g_tribe_table.records[g].move_mode = 1;
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_STOP_AND_FORGET, 0, 0, 0), 1);
    EXPECT_EQ(g_chimp_manager.slots[archer].target_type, 3);
    EXPECT_EQ(g_tribe_table.records[g].move_mode, 0);
    // The engineer crews the catapult and leaves the selection and the group.
    g_chimp_manager.slots[engineer].sync_selection_player = 1;
    // Mark and count are set together by hand, since no selection command has run here. The count
    // has to match the marks, because taking the engineer out lowers it by one to 0.
    g_chimp_manager.sync_selection_count[1] = 1;
    const Chimp& cat = g_chimp_manager.slots[catapult];
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_CREW_ENGINE, catapult, cat.serial, 0), 1);
    EXPECT_EQ(g_chimp_manager.slots[engineer].target_type, 16);
    EXPECT_EQ(g_chimp_manager.slots[engineer].order_target, catapult);
    EXPECT_EQ(g_chimp_manager.slots[engineer].tribe, 0);
    EXPECT_EQ(g_chimp_manager.sync_selection_count[1], 0);
    // A stance-2 group hits back at an enemy archer close by, never at an ally.
    g_lords_state.game.teams[2] = g_lords_state.game.teams[1];
    note_group_attacker(g, enemy, e.serial);
    g_tribe_table.records[g].stance = 2;
    g_tribe_table.records[g].person_target = 0;
    // player_group_tick() takes no argument and works on the group in this global, so it has to be
    // set before the call and put back to 0 afterwards.
    current_group = g;
    player_group_tick();
    EXPECT_EQ(g_tribe_table.records[g].person_target, 0) << "an ally is not counter-attacked";
    // With the teams reset lord 2 is an enemy again and the same attacker now draws the answer. He
    // is noted anew first, so the second run does not rest on what the first one left.
    g_lords_state.reset_teams();
    note_group_attacker(g, enemy, e.serial);
    player_group_tick();
    current_group = 0;
    EXPECT_EQ(g_tribe_table.records[g].person_target, enemy);
}

TEST_F(ArmiesTest, EngineersOrderedIntoTheOilSmelterGoToItsDoor) {
    const int32_t a = troop(1, PERSON_ENGINEER, 150, 150), b = troop(1, PERSON_ENGINEER, 151, 150);
    const int32_t archer = troop(1, PERSON_ARCHER, 152, 150);
    const int32_t g = create_group(1, 0);
    for (const int32_t p : {a, b, archer}) add_group_member(p, g);
    const int32_t smelter = build_live(BUILDING_OIL_SMELTER, 1, 160, 160);
    ASSERT_NE(smelter, 0);
    // Unlike an attack on a person, this order answers 1 even for a stale serial. The return value
    // therefore proves nothing here, and the next line looks at the engineer instead.
    EXPECT_EQ(order_group_action(g, GROUP_ORDER_ENTER_BUILDING, smelter, at(smelter).serial + 1, 0), 1);
    EXPECT_EQ(g_chimp_manager.slots[a].target_building, 0) << "a stale serial orders nothing";
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_ENTER_BUILDING, smelter, at(smelter).serial, 0), 1);
    for (const int32_t p : {a, b}) {
        EXPECT_EQ(g_chimp_manager.slots[p].ai_status, AI_ENGINEER_AT_SMELTER) << p;
        EXPECT_EQ(g_chimp_manager.slots[p].target_building, smelter) << p;
        EXPECT_EQ(g_chimp_manager.slots[p].order_x, at(smelter).entrance_x) << p;
    }
    EXPECT_NE(g_chimp_manager.slots[archer].ai_status, AI_ENGINEER_AT_SMELTER);
    // Through the command, another lord's smelter is refused.
    const int32_t theirs = build_live(BUILDING_OIL_SMELTER, 2, 170, 170);
    // The refusal is read from the drop counter, because a command has no return value that the
    // sender could see.
    const int32_t before = dropped();
    deliver(CHORE_GROUP_ORDER, 1,
            Payload().u16(g).u8(GROUP_ORDER_ENTER_BUILDING).u32(theirs).u32(at(theirs).serial).u32(0));
    EXPECT_EQ(dropped(), before + 1);
}

TEST_F(ArmiesTest, TrimmingTheSelectionByTypeAndByPerson) {
    const int32_t archer = troop(1, PERSON_ARCHER, 150, 150), archer2 = troop(1, PERSON_ARCHER, 151, 150);
    const int32_t knight = troop(1, PERSON_KNIGHT, 152, 150);
    for (const int32_t p : {archer, archer2, knight}) g_chimp_manager.slots[p].selected = 1;
    ASSERT_EQ(send_local_selection(), 3);
    run_commands();
    // Once the command has run, the reserved slot holds the real group, so its number can serve as
    // the target of the commands below.
    const int32_t g = local_selection_group();
    // Mode -1 with the archers' type: only the archers leave, from the
    // selection and from the group.
    deliver(CHORE_TRIM_SELECTION, 1, Payload().u16(0xffff).u16(PERSON_ARCHER));
    EXPECT_EQ(g_chimp_manager.sync_selection_count[1], 1);
    EXPECT_EQ(g_chimp_manager.slots[archer].sync_selection_player, 0);
    EXPECT_EQ(g_chimp_manager.slots[archer].tribe, 0);
    EXPECT_EQ(g_chimp_manager.slots[knight].tribe, g);
    EXPECT_EQ(g_tribe_table.records[g].member_count, 1);
    // Command 78 for a person in no group only clears his mark.
    g_chimp_manager.slots[archer].sync_selection_player = 1;
    // The archer's mark was set by hand, so the count is raised with it, from 1 to 2. Deselecting
    // him brings it back to 1, which stands for the knight.
    ++g_chimp_manager.sync_selection_count[1];
    deliver(CHORE_DESELECT_PERSON, 1, Payload().u16(archer));
    EXPECT_EQ(g_chimp_manager.slots[archer].sync_selection_player, 0);
    EXPECT_EQ(g_chimp_manager.sync_selection_count[1], 1);
    // Mode 0 clears the selection; the groups stay.
    deliver(CHORE_TRIM_SELECTION, 1, Payload().u16(0).u16(0));
    EXPECT_EQ(g_chimp_manager.sync_selection_count[1], 0);
    EXPECT_EQ(g_chimp_manager.slots[knight].sync_selection_player, 0);
    EXPECT_EQ(g_chimp_manager.slots[knight].tribe, g);
    // Out of range: a negative person, a type beyond the table, a waypoint
    // number above 9, a stance above 2, a group number arriving negative.
    const int32_t before = dropped();
    // The first field is read as a signed 16-bit number: 0xffff is -1 and drops a type, 0xfffe is
    // -2 and keeps one, while 0xfffb is -5 and fits no mode.
    deliver(CHORE_TRIM_SELECTION, 1, Payload().u16(0xfffb).u16(0));
    deliver(CHORE_TRIM_SELECTION, 1, Payload().u16(0xffff).u16(70));
    deliver(CHORE_GROUP_WAYPOINT, 1, Payload().u16(g).u16(120).u16(130).u8(10));
    deliver(CHORE_GROUP_STANCE, 1, Payload().u16(g).u8(3));
    // Setting the top bit turns a valid group number into a negative one. Used as an index
    // unchecked, it would reach in front of the table.
    deliver(CHORE_GROUP_STANCE, 1, Payload().u16(0x8000 + g).u8(1));
    EXPECT_EQ(dropped(), before + 5);
    EXPECT_EQ(g_tribe_table.records[g].waypoint_count, 0);
    EXPECT_EQ(g_tribe_table.records[g].stance, 0);
}

TEST_F(ArmiesTest, AnEmptySelectionCommandGivesTheSenderAnEmptySelection) {
    const int32_t a = troop(1, PERSON_ARCHER, 150, 150);
    g_chimp_manager.slots[a].selected = 1;
    ASSERT_EQ(send_local_selection(), 1);
    run_commands();
    ASSERT_EQ(g_chimp_manager.sync_selection_count[1], 1);
    // An empty set of bits is a lawful command and clears the sender's selection. It has to come
    // with a slot of the sender's own series, hence the fresh reservation.
    deliver(CHORE_SEND_SELECTION, 1, Payload().bits({}).u16(reserve_group_slot(1)));
    EXPECT_EQ(g_chimp_manager.sync_selection_count[1], 0);
    EXPECT_EQ(g_chimp_manager.slots[a].sync_selection_player, 0);
    // Nothing selected locally: nothing is sent.
    deselect_all_chimps();
    // Empties the ring so that the check for a waiting selection command cannot meet one from
    // earlier in the test.
    s.reset_chore_ring();
    EXPECT_EQ(send_local_selection(), 0);
    EXPECT_TRUE(pending_payload(CHORE_SEND_SELECTION).empty());
}

// Follows one selection from the box through the command to a group, lets it walk, and then
// selects the same men again. The second selection makes a second group, which has to inherit from
// the first before that one is freed.
TEST_F(ArmiesTest, ASelectionFormsAGroupAtTheSendersReservedSlotAndWalks) {
    const int32_t a = troop(1, PERSON_ARCHER, 100, 100, 100, 100);
    const int32_t b = troop(1, PERSON_SPEARMAN, 101, 100, 120, 100);
    drag_box(90, 90, 140, 130);
    box_select();
    ASSERT_EQ(send_local_selection(), 2);
    EXPECT_EQ(local_selection_group(), 499);
    run_commands();
    // A reference and not a copy, so the later checks read the group as it is after each command.
    const Tribe& t = g_tribe_table.records[499];
    ASSERT_EQ(t.state, TRIBE_ACTIVE);
    EXPECT_EQ(t.owner, 1);
    EXPECT_EQ(t.member_count, 2);
    EXPECT_EQ(t.grouped_count, 2);
    EXPECT_EQ(g_chimp_manager.sync_selection_count[1], 2);
    EXPECT_EQ(g_chimp_manager.slots[a].tribe, 499);
    EXPECT_EQ(g_chimp_manager.slots[b].sync_selection_player, 1);

    send_move_order(499, TilePlace{130, 140}, 0, 1);
    run_commands();
    for (const int32_t p : {a, b}) {
        const Chimp& c = g_chimp_manager.slots[p];
        EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER) << p;
        // The members do not share one tile but get places near the goal. The distance is summed
        // over both axes: a place at 133, 142 would give 3 + 2 = 5 and pass.
        EXPECT_LE(std::abs(c.order_x - 130) + std::abs(c.order_y - 140), 6) << p;
    }
    EXPECT_EQ(t.waypoint_count, 2);
    EXPECT_EQ(t.waypoints[1][0], 130);
    // The way is 30 tiles across and 40 down, and the ticks leave time for both men to cover it.
    ticks(1500);
    for (const int32_t p : {a, b}) {
        const Chimp& c = g_chimp_manager.slots[p];
        EXPECT_LE(std::abs(c.tile_x - 130) + std::abs(c.tile_y - 140), 6) << p << " arrived";
    }
    // A stance for the group, then a new selection of the same group keeps it.
    send_group_stance(499, 2);
    run_commands();
    EXPECT_EQ(group_stance(499), 2);
    box_select();
    ASSERT_EQ(send_local_selection(), 2);
    run_commands();
    const int32_t regrouped = local_selection_group();
    // Slot 499 is still held by the old group when the new selection is sent, so the single-player
    // series moves down to 498.
    EXPECT_EQ(regrouped, 498);
    EXPECT_EQ(g_tribe_table.records[regrouped].stance, 2);
    EXPECT_EQ(g_tribe_table.records[regrouped].waypoints[1][0], 130) << "the whole group keeps its patrol points";
    // The regrouping took the last members out of the old group. Its record is freed by the
    // groups' tick and not by the command, hence this one tick.
    ticks(1);
    EXPECT_EQ(g_tribe_table.records[499].state, TRIBE_FREE) << "the old group, emptied, is freed";
}

TEST_F(ArmiesTest, PlayerThreesSelectionFormsItsGroupAt497) {
    networked_lords();
    const int32_t a = troop(3, PERSON_MACEMAN, 100, 100);
    const int32_t mine = troop(1, PERSON_MACEMAN, 102, 100);
    // Lord 1's man is named in the bits on purpose. The command is not refused as a whole: persons
    // of other lords are passed over and the sender's own form the group.
    deliver(CHORE_SEND_SELECTION, 3, Payload().bits({a, mine}).u16(497));
    const Tribe& t = g_tribe_table.records[497];
    ASSERT_EQ(t.state, TRIBE_ACTIVE);
    EXPECT_EQ(t.owner, 3);
    EXPECT_EQ(t.member_count, 1) << "only the sender's own persons";
    EXPECT_EQ(g_chimp_manager.slots[mine].sync_selection_player, 0);
}

// Each man stands in a group of his own, and the new selection draws them together. The most
// frequent stance wins, and on a tie the higher one does: 0 and 1 give 1, and 1 and 2 give 2.
TEST_F(ArmiesTest, StancesOfSeveralGroupsGiveTheMajority) {
    struct Case {
        std::vector<int32_t> stances;
        int32_t expected;
    };
    const Case cases[] = {{{2, 2, 1}, 2}, {{0, 1}, 1}, {{0, 0, 2}, 0}, {{1, 2}, 2}};
    // Counts on through the cases, so that no two men are placed on the same tile.
    int32_t x = 160;
    for (const Case& k : cases) {
        std::vector<int32_t> persons;
        for (const int32_t st : k.stances) {
            const int32_t p = troop(1, PERSON_PIKEMAN, x++, 160);
            const int32_t g = create_group(1, 0);
            add_group_member(p, g);
            g_tribe_table.records[g].stance = static_cast<int16_t>(st);
            persons.push_back(p);
        }
        // The men of the case before are still selected and would otherwise vote along with the
        // new ones.
        deselect_all_chimps();
        for (const int32_t p : persons) g_chimp_manager.slots[p].selected = 1;
        ASSERT_EQ(send_local_selection(), static_cast<int32_t>(persons.size()));
        run_commands();
        EXPECT_EQ(g_tribe_table.records[local_selection_group()].stance, k.expected);
    }
}

TEST_F(ArmiesTest, ForgedOrdersForAnotherLordsTroopsChangeNothing) {
    networked_lords();
    const int32_t a = troop(1, PERSON_SWORDSMAN, 100, 100), b = troop(1, PERSON_SWORDSMAN, 101, 100);
    const int32_t other = troop(2, PERSON_ARCHER, 120, 100);
    deliver(CHORE_SEND_SELECTION, 1, Payload().bits({a, b}).u16(499));
    ASSERT_EQ(g_tribe_table.records[499].owner, 1);
    // A raw image of the whole table, taken after lord 1's lawful selection. Comparing bytes also
    // catches a change in a field that the test does not name.
    std::vector<uint8_t> groups(sizeof g_tribe_table.records);
    std::memcpy(groups.data(), g_tribe_table.records, groups.size());
    const Chimp before_a = g_chimp_manager.slots[a];
    const int32_t count1 = g_chimp_manager.sync_selection_count[1];

    // Lord 2 sends, one by one, every order for lord 1's group and persons.
    struct Forged {
        int32_t type;
        Payload payload;
    };
    // Each row names lord 1's live group 499 or his man a, and the sender will be slot 2. When a
    // new order command is added, it belongs in this list too.
    const Forged forged[] = {
        {CHORE_MOVE_ORDER, Payload().u16(499).u16(150).u16(150).u8(0).u8(1)},
        {CHORE_GROUP_ORDER, Payload().u16(499).u8(GROUP_ORDER_DISBAND).u32(0).u32(0).u32(0)},
        {CHORE_GROUP_ORDER, Payload().u16(499).u8(GROUP_ORDER_ATTACK_PERSON).u32(other).u32(0).u32(0)},
        {CHORE_GROUP_STANCE, Payload().u16(499).u8(2)},
        {CHORE_GROUP_WAYPOINT, Payload().u16(499).u16(150).u16(150).u8(2)},
        {CHORE_GROUP_ADD_PERSON, Payload().u16(a).u16(499)},
        {CHORE_SELECT_GROUP, Payload().u16(499)},
        {CHORE_DESELECT_PERSON, Payload().u16(a)},
        {CHORE_TRIM_SELECTION, Payload().u16(a).u16(0)},
        // His own selection over lord 1's slot.
        {CHORE_SEND_SELECTION, Payload().bits({other}).u16(499)},
    };
    int32_t expected_drops = dropped();
    for (const Forged& f : forged) {
        deliver(f.type, 2, f.payload);
        ++expected_drops;
        // Checked after each command and not once at the end, so a command that slips through is
        // reported with its type.
        EXPECT_EQ(dropped(), expected_drops) << "type " << f.type << " is refused and counted";
    }
    EXPECT_EQ(std::memcmp(groups.data(), g_tribe_table.records, groups.size()), 0) << "no group changed";
    EXPECT_EQ(g_chimp_manager.slots[a].ai_status, before_a.ai_status);
    EXPECT_EQ(g_chimp_manager.slots[a].tribe, 499);
    EXPECT_EQ(g_chimp_manager.slots[a].sync_selection_player, 1);
    EXPECT_EQ(g_chimp_manager.sync_selection_count[1], count1);
    // Lord 2's selection of lord 1's persons takes none of them.
    deliver(CHORE_SEND_SELECTION, 2, Payload().bits({a, b}).u16(498));
    // Slot 498 is 500 - 2 and thus lord 2's own, so the command itself is accepted and not counted
    // as dropped. It just finds no person of his and leaves him with an empty selection.
    EXPECT_EQ(g_chimp_manager.sync_selection_count[2], 0);
    EXPECT_EQ(g_chimp_manager.slots[a].tribe, 499);
    // Nor when his table was full (slot 0, the scratch record): his own
    // archer is his selection, lord 1's groups stay as they were.
    std::memcpy(groups.data(), g_tribe_table.records, groups.size());
    deliver(CHORE_SEND_SELECTION, 2, Payload().bits({a, other}).u16(0));
    EXPECT_EQ(dropped(), expected_drops) << "a full table's selection is no fault";
    EXPECT_EQ(g_chimp_manager.sync_selection_count[2], 1);
    EXPECT_EQ(g_chimp_manager.slots[other].sync_selection_player, 2);
    // The comparison begins at record 1. Record 0 is the scratch record that a selection with slot
    // 0 may write to, so it is left out on both sides.
    EXPECT_EQ(std::memcmp(groups.data() + sizeof(Tribe), &g_tribe_table.records[1], groups.size() - sizeof(Tribe)), 0)
        << "no group of the table changed";
    EXPECT_EQ(g_chimp_manager.slots[a].tribe, 499);
    EXPECT_EQ(g_chimp_manager.slots[a].sync_selection_player, 1);
    // The owner's own orders go through.
    deliver(CHORE_GROUP_STANCE, 1, Payload().u16(499).u8(1));
    EXPECT_EQ(group_stance(499), 1);
    EXPECT_EQ(dropped(), expected_drops);
}

// --- Standing groups, the groups' tick, the march orders ---

TEST_F(ArmiesTest, RecruitsJoinTheirLordsStandingGroupOfTheirKind) {
    // Two engineers are needed to show both paths: the first finds no standing group and has one
    // made, the second joins it.
    const int32_t e1 = troop(2, PERSON_ENGINEER, 150, 150), e2 = troop(2, PERSON_ENGINEER, 151, 150);
    const int32_t t1 = troop(2, PERSON_TUNNELER, 152, 150), l1 = troop(2, PERSON_LADDERMAN, 153, 150);
    const int32_t archer = troop(2, PERSON_ARCHER, 154, 150);
    for (const int32_t p : {e1, e2, t1, l1, archer}) join_standing_group(2, g_chimp_manager.slots[p].type, p);
    const LordRecord& lord = g_lord_records[2];
    // Index 0 holds the engineers' group, 1 the tunnelers' and 2 the laddermen's. Each entry
    // stores the group's number together with its serial, so a reused record can be recognised.
    const int32_t eg = lord.standing_groups[0].group, tg = lord.standing_groups[1].group,
                  lg = lord.standing_groups[2].group;
    ASSERT_NE(eg, 0);
    EXPECT_EQ(g_chimp_manager.slots[e1].tribe, eg);
    EXPECT_EQ(g_chimp_manager.slots[e2].tribe, eg) << "the second engineer joins the first one's group";
    EXPECT_EQ(g_tribe_table.records[eg].member_count, 2);
    EXPECT_EQ(g_tribe_table.records[eg].owner, 2);
    EXPECT_EQ(lord.standing_groups[0].serial, g_tribe_table.records[eg].serial);
    EXPECT_EQ(g_chimp_manager.slots[t1].tribe, tg);
    EXPECT_EQ(g_chimp_manager.slots[l1].tribe, lg);
    EXPECT_TRUE(eg != tg && tg != lg && eg != lg);
    EXPECT_EQ(g_chimp_manager.slots[archer].tribe, 0) << "only the three kinds stand in groups";
    // A group that was freed and made again for another lord is not joined:
    // the serial tells.
    clear_group_record(eg);
    // The record has the old number again but belongs to lord 5 and has another serial. Going by
    // the number alone would put lord 2's engineer into lord 5's group.
    ASSERT_EQ(create_group_at(5, 0, eg), eg);
    const int32_t e3 = troop(2, PERSON_ENGINEER, 155, 150);
    join_standing_group(2, PERSON_ENGINEER, e3);
    EXPECT_NE(g_chimp_manager.slots[e3].tribe, eg);
    // The lord's record is held by reference, so this reads the entry that was renewed when the
    // engineer joined.
    EXPECT_EQ(g_chimp_manager.slots[e3].tribe, lord.standing_groups[0].group);
    EXPECT_EQ(g_tribe_table.records[lord.standing_groups[0].group].owner, 2);
}

TEST_F(ArmiesTest, TheGroupsTickHandsHerdsToTheirKeeperAndCountsTheRabbitBoomDown) {
    rabbit_boom_countdown = 1200;
    int32_t herds[4] = {};
    // The kinds and the animals below are matched by index, so the two arrays have to be changed
    // together.
    const int16_t kinds[4] = {13, 14, 15, 16};
    const int16_t types[4] = {PERSON_DEER, PERSON_WOLF, PERSON_RABBIT, PERSON_BEAR};
    for (int32_t k = 0; k < 4; ++k) {
        herds[k] = create_group(0, 0);
        g_tribe_table.records[herds[k]].group_type = kinds[k];
        add_group_member(troop(0, types[k], 120 + 2 * k, 120), herds[k]);
    }
    tribe_table_tick();
    EXPECT_EQ(rabbit_boom_countdown, 1199);
    for (const int32_t g : herds) EXPECT_EQ(g_tribe_table.records[g].is_herd, 1) << "group " << g;
}

TEST_F(ArmiesTest, MarchOrdersTakeTheGroupToTheCampgroundOrTheGatheringTile) {
    struct Case {
        int16_t order;
        int32_t x, y;
    };
    // Only the position of the campground is filled in, with no building behind it; the march
    // order to it is expected to work from these coordinates.
    auto& camp = g_lord_records[1].key_buildings[KEY_BUILDING_CAMPGROUND];
    camp.x = 130;
    camp.y = 140;
    for (const Case c : {Case{2, 130, 140}, Case{3, 178, 212}}) {
        // The second case begins with an empty table, so the group of the first cannot take part
        // in it.
        tribe_table_clear();
        const int32_t a = troop(1, PERSON_SPEARMAN, 160, 180);
        const int32_t g = create_group(1, 0);
        add_group_member(a, g);
        Tribe& t = g_tribe_table.records[g];
        t.march_order = c.order;
        t.task_ticks = 50;
        current_group = g;
        player_group_tick();
        current_group = 0;
        // The order is used up once it has been carried out, which keeps the group from setting
        // out again on each later tick.
        EXPECT_EQ(t.march_order, 0);
        const Chimp& p = g_chimp_manager.slots[a];
        EXPECT_EQ(p.ai_status, AI_WALK_TO_ORDER) << "march order " << c.order;
        EXPECT_LE(std::abs(p.order_x - c.x), 2) << "march order " << c.order;
        EXPECT_LE(std::abs(p.order_y - c.y), 2) << "march order " << c.order;
        // Releases the man of this case, whose group is about to be wiped by the clearing at the
        // top of the loop.
        g_chimp_manager.slots[a].status = CHIMP_FREE;
    }
}

// --- The pointer's tests ---

TEST_F(ArmiesTest, OverTheRadarThePointerPicksByTile) {
    // Without a drawn position he cannot be found through a screen rectangle, so a hit on him
    // shows that the radar goes by tile.
    const int32_t near = troop(1, PERSON_ARCHER, 140, 140);  // never drawn
    const int32_t far = troop(1, PERSON_ARCHER, 160, 160, 300, 300);
    const Chimp &n = g_chimp_manager.slots[near], &f = g_chimp_manager.slots[far];
    g_world_view.radar_pointing = 1;
    g_world_view.radar_tile_x = n.tile_x + 1;
    g_world_view.radar_tile_y = n.tile_y - 1;
    EXPECT_EQ(chimp_at_cursor(0), near) << "within one tile each way";
    g_world_view.radar_tile_x = n.tile_x;
    g_world_view.radar_tile_y = n.tile_y + 2;
    // The x matches exactly and the y alone is off by two, so each axis is held to the limit of
    // one tile by itself.
    EXPECT_EQ(chimp_at_cursor(0), 0) << "two tiles away";
    g_world_view.radar_tile_x = f.tile_x - 1;
    g_world_view.radar_tile_y = f.tile_y + 1;
    EXPECT_EQ(chimp_at_cursor(0), far);
    EXPECT_EQ(person_visible_at_pointer(far), 1);
    // The view is global, and with the flag still set the pointer would go on picking by radar
    // tile.
    g_world_view.radar_pointing = 0;
}

TEST_F(ArmiesTest, ATowerFullOfTheLordsMenHasNoRoomForTheSelection) {
    const int32_t b = build_live(BUILDING_TOWER_1, 1, 150, 150);
    ASSERT_NE(b, 0);
    const Structure& st = at(b);
    const int32_t side = st.footprint_size, cells = side * side;
    // Guards the arithmetic below: the footprint must be large enough to leave free cells after
    // half of it is filled.
    ASSERT_GE(cells, 4);
    // The footprint as placing the tower marks it on the map.
    for (int32_t k = 0; k < cells; ++k)
        g_world_map.building_id[tile_at(st.tile_x + k % side, st.tile_y + k / side)] = static_cast<int16_t>(b);
    const int32_t tile = tile_at(st.tile_x, st.tile_y);
    EXPECT_EQ(tower_lacks_room_for_selection(tile), 0) << "an empty tower";
    // Half the cells held: room for (cells - half) means twice that must be
    // outnumbered by the selected men that may go on walls.
    const int32_t half = (cells + 1) / 2;
    // A man on the k-th cell of the footprint.
    auto on_cell = [&](int32_t k) {
        // Spawns the man elsewhere and then moves him onto the cell by hand. The coordinates and
        // the tile index say the same thing twice and have to be set together.
        Chimp& c = g_chimp_manager.slots[troop(1, PERSON_ARCHER, 120, 130)];
        c.tile_x = static_cast<int16_t>(st.tile_x + k % side);
        c.tile_y = static_cast<int16_t>(st.tile_y + k / side);
        c.tile = tile_at(c.tile_x, c.tile_y);
    };
    // Worked through for a side of 5: 25 cells, 13 of them held, room = 12. Then 24 selected
    // archers still fit and the 25th does not.
    for (int32_t k = 0; k < half; ++k) on_cell(k);
    const int32_t room = cells - half;
    std::vector<int32_t> outside;
    for (int32_t k = 0; k < 2 * room; ++k) {
        outside.push_back(troop(1, PERSON_ARCHER, 120 + k, 120));
        g_chimp_manager.slots[outside.back()].selected = 1;
    }
    // He would be the one man too many if he counted. The answer stays 0 with him selected and
    // turns to 1 only with the extra archer.
    const int32_t knight = troop(1, PERSON_KNIGHT, 110, 120);
    g_chimp_manager.slots[knight].selected = 1;
    EXPECT_EQ(tower_lacks_room_for_selection(tile), 0) << "2 x room selected archers fit; a knight does not count";
    const int32_t one_more = troop(1, PERSON_ARCHER, 110, 110);
    g_chimp_manager.slots[one_more].selected = 1;
    EXPECT_EQ(tower_lacks_room_for_selection(tile), 1);
    // Every cell held: no room whatever is selected.
    for (const int32_t p : outside) g_chimp_manager.slots[p].selected = 0;
    g_chimp_manager.slots[one_more].selected = 0;
    // Fills the remaining cells. Now the tower lacks room even though just the knight, who does
    // not count, is still selected.
    for (int32_t k = half; k < cells; ++k) on_cell(k);
    EXPECT_EQ(tower_lacks_room_for_selection(tile), 1);
    EXPECT_EQ(tower_lacks_room_for_selection(tile_at(120, 120)), 0) << "not a tower";
}

// --- Orders of cows and ditches ---

TEST_F(ArmiesTest, ACowIsThrownOnlyWhileTheLordHasOne) {
    const int32_t cat = troop(1, PERSON_CATAPULT, 150, 150), archer = troop(1, PERSON_ARCHER, 151, 150);
    // Set by hand, because no engineers have been ordered into the catapult here.
    g_chimp_manager.slots[cat].crew = 2;  // its crew complete
    const int32_t g = create_group(1, 0);
    add_group_member(cat, g);
    add_group_member(archer, g);
    g_lord_records[1].cows = 0;
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_THROW_COW, 170, 160, 11), 1);
    EXPECT_EQ(g_chimp_manager.slots[cat].saved_target_type, 5) << "stones without a cow";
    // The same order is given again to the same group, so the cow is the one thing that differs
    // between the two results.
    g_lord_records[1].cows = 1;
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_THROW_COW, 170, 160, 11), 1);
    const Chimp& c = g_chimp_manager.slots[cat];
    EXPECT_EQ(c.target_type, 22);
    // The aim is held in world units at 8 to the tile, so tile 170 becomes 1360, with the ground
    // height of the tile as the third coordinate.
    EXPECT_EQ(c.aim_x, 170 * 8);
    EXPECT_EQ(c.aim_y, 160 * 8);
    EXPECT_EQ(c.aim_z, g_world_map.height[tile_at(170, 160)]);
    EXPECT_EQ(g_chimp_manager.slots[archer].target_type, 22) << "archers fire at the place";
}

TEST_F(ArmiesTest, ArchersShootFireAtAPitchDitch) {
    const int32_t archer = troop(1, PERSON_ARCHER, 150, 150), sword = troop(1, PERSON_SWORDSMAN, 151, 150);
    const int32_t g = create_group(1, 0);
    add_group_member(archer, g);
    add_group_member(sword, g);
    const int32_t d = add_pitch_ditch(2, 160, 155);
    ASSERT_NE(d, 0);
    const PitchDitch& ditch = g_world_map.pitch_ditches.entries[d];
    // The stale order still answers 1, so the archer's target is what tells that nothing was done.
    // He is asked first, before the valid order gives him the target.
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_FIRE_AT_DITCH, d, ditch.serial + 1, 0), 1);
    EXPECT_NE(g_chimp_manager.slots[archer].target_type, 34) << "a stale serial does nothing";
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_FIRE_AT_DITCH, d, ditch.serial, 0), 1);
    EXPECT_EQ(g_chimp_manager.slots[archer].target_type, 34);
    EXPECT_EQ(g_chimp_manager.slots[archer].target_x, 160);
    EXPECT_EQ(g_chimp_manager.slots[archer].target_y, 155);
    // The swordsman is in the same group and got the same order, but shooting fire is left to the
    // archer.
    EXPECT_NE(g_chimp_manager.slots[sword].target_type, 34);
}

}  // namespace
}  // namespace vk
