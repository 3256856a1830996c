// The list of the synchronised state: every entry with its reset and its
// presentation mask, the walk of a new game and of a load, and the sync
// checksum over it.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/game_sync.h"
#include "people/chimps.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "world/vegetation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace vk {
namespace {

// The game's list: the 90 entries of the chunks and the unsaved state, each entry named,
// every mask inside its entry, the after-reset steps registered.
TEST(StateList, TheGameListNamesEveryEntry) {
    const SaveChunkTable& t = g_save_chunk_table;
    ASSERT_EQ(t.count, SAVE_CHUNK_ENTRIES);
    for (int32_t i = 0; i < t.count; ++i) {
        ASSERT_NE(t.entries[i].name, nullptr) << "chunk " << t.entries[i].id;
        ASSERT_NE(t.entries[i].id, 0) << t.entries[i].name;
    }
    EXPECT_GE(t.unsaved_count, 40);
    EXPECT_LT(t.unsaved_count, UNSAVED_STATE_CAPACITY);  // room was never short
    for (int32_t i = 0; i < t.unsaved_count; ++i) {
        ASSERT_NE(t.unsaved[i].name, nullptr);
        EXPECT_EQ(t.unsaved[i].id, 0) << t.unsaved[i].name;
        EXPECT_NE(t.unsaved[i].target, nullptr) << t.unsaved[i].name;
    }
    EXPECT_EQ(t.after_reset_count, 5);
    // The saved person, building, plant and lord records carry their masks.
    EXPECT_EQ(t.entries[t.find(1015)].mask, &CHIMP_PRESENTATION);
    EXPECT_EQ(t.entries[t.find(1013)].mask, &STRUCTURE_PRESENTATION);
    EXPECT_EQ(t.entries[t.find(1014)].mask, &PLANT_PRESENTATION);
    EXPECT_EQ(t.entries[t.find(1022)].mask, &LORD_RECORD_PRESENTATION);
    EXPECT_EQ(t.entries[t.find(1009)].mask, &WHOLLY_PRESENTATION);
    // The local lord's slot is the player's identity: never reset, never summed.
    EXPECT_EQ(t.entries[t.find(1051)].reset, &keep_state);
}

// A small list: two targets with a shared reset, one zeroed, one with a mask.
struct Owner {
    static int32_t resets;
    static std::vector<int32_t> order;
    static void reset() {
        ++resets;
        order.push_back(0);
    }
    static void step_a() { order.push_back(1); }
    static void step_b() { order.push_back(2); }
};
int32_t Owner::resets = 0;
std::vector<int32_t> Owner::order;

TEST(StateList, ANewGameRunsEachResetOnceThenTheStepsInOrder) {
    SaveChunkTable t = SaveChunkTable::empty();
    int32_t a[4] = {1, 2, 3, 4}, b[2] = {5, 6}, c[3] = {7, 8, 9};
    int32_t unsaved = 42;
    ASSERT_TRUE(t.add_chunk<16>(a, 1001, false, Owner::reset));
    ASSERT_TRUE(t.add_chunk<8>(b, 1002, false, Owner::reset));
    ASSERT_TRUE(t.add_chunk<12>(c, 1003, false));  // no reset: zeroed
    ASSERT_TRUE(t.add_unsaved(unsaved, nullptr, "unsaved"));
    ASSERT_TRUE(t.add_after_reset_step(Owner::step_b));
    ASSERT_TRUE(t.add_after_reset_step(Owner::step_a));
    Owner::resets = 0;
    Owner::order.clear();
    t.reset_state();
    EXPECT_EQ(Owner::resets, 1);
    EXPECT_EQ(Owner::order, (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(a[0], 1);  // the owner's reset decides
    EXPECT_EQ(c[0] | c[1] | c[2], 0);
    EXPECT_EQ(unsaved, 0);

    // The unsaved entries alone (a resynchronisation).
    unsaved = 7;
    c[1] = 3;
    t.reset_unsaved_state();
    EXPECT_EQ(unsaved, 0);
    EXPECT_EQ(c[1], 3);
}

TEST(StateList, MasksThatLeaveTheirRecordAreRefused) {
    SaveChunkTable t = SaveChunkTable::empty();
    uint8_t data[12] = {};
    static const PresentationBits past_end[] = {{4, 3, 0xFF}};
    static const PresentationMask bad = {6, past_end, 1};
    static const PresentationBits inside[] = {{4, 2, 0xFF}};
    static const PresentationMask uneven = {5, inside, 1};  // 12 is no multiple of 5
    static const PresentationMask good = {6, inside, 1};
    EXPECT_FALSE(t.add_chunk<12>(data, 1001, false, nullptr, &bad));
    EXPECT_FALSE(t.add_chunk<12>(data, 1001, false, nullptr, &uneven));
    EXPECT_TRUE(t.add_chunk<12>(data, 1001, false, nullptr, &good));
}

// The sum is the platform's checksum: over the single word 1 it is 2, over
// the words 1, 1 it is 6 (rotate left after each addition).
TEST(StateList, TheChecksumIsTheRotatingSumOfTheObjects) {
    SaveChunkEntry e;
    uint32_t one[1] = {1};
    e.target = one;
    e.size = 4;
    EXPECT_EQ(sync_entry_checksum(e), 2u);
    uint32_t two[2] = {1, 1};
    e.target = two;
    e.size = 8;
    EXPECT_EQ(sync_entry_checksum(e), 6u);
    // A last partial word counts, padded with zeros: 2 for the word, 2 more
    // for the two bytes 1, 0.
    uint8_t six[6] = {1, 0, 0, 0, 1, 0};
    e.target = six;
    e.size = 6;
    EXPECT_EQ(sync_entry_checksum(e), 4u);
    // Records of 64 bytes or more are summed one by one: two records of
    // sixteen words 1 give twice the sum of one.
    uint32_t records[32];
    std::fill(std::begin(records), std::end(records), 1u);
    static const PresentationBits none[] = {{0, 0, 0}};
    static const PresentationMask per_record = {64, none, 1};
    e.target = records;
    e.size = sizeof records;
    e.mask = &per_record;
    uint32_t one_record = 0;
    for (int i = 0; i < 16; ++i) one_record = ((one_record + 1) << 1) | ((one_record + 1) >> 31);
    EXPECT_EQ(sync_entry_checksum(e), 2 * one_record);
}

// Presentation bytes and bits change nothing; any other byte does.
TEST(StateList, PresentationNeverReachesTheChecksum) {
    struct Record {
        uint8_t drawn[8];  // presentation
        uint8_t flags[4];  // bit 0x08 of each byte presentation
        uint8_t state[52];
    };
    static_assert(sizeof(Record) == 64);
    static const PresentationBits bits[] = {{0, 8, 0xFF}, {8, 4, 0x08}};
    static const PresentationMask mask = {sizeof(Record), bits, 2};
    Record table[3] = {};
    for (Record& r : table) std::memset(r.state, 0x5A, sizeof r.state);
    SaveChunkTable t = SaveChunkTable::empty();
    ASSERT_TRUE(t.add_chunk<sizeof table>(table, 1001, false, nullptr, &mask));
    const uint32_t before = sync_state_checksum(t);
    table[1].drawn[3] = 99;
    table[2].flags[0] = 0x08;
    EXPECT_EQ(sync_state_checksum(t), before);
    EXPECT_EQ(table[1].drawn[3], 99);  // the tables themselves are untouched
    table[2].flags[0] = 0x01;
    EXPECT_NE(sync_state_checksum(t), before);
    table[2].flags[0] = 0;
    table[0].state[51] = 1;
    EXPECT_NE(sync_state_checksum(t), before);
    // A wholly presentation entry is never summed.
    uint32_t view[2] = {1, 2};
    ASSERT_TRUE(t.add_chunk<8>(view, 1002, false, keep_state, &WHOLLY_PRESENTATION));
    const uint32_t with_view = sync_state_checksum(t);
    view[0] = 1234;
    EXPECT_EQ(sync_state_checksum(t), with_view);
}

// A twin chunk and a second entry of an id are summed once.
TEST(StateList, ATargetIsSummedOnce) {
    uint32_t shared[2] = {3, 4}, other[1] = {5};
    SaveChunkTable t = SaveChunkTable::empty();
    ASSERT_TRUE(t.add_chunk<8>(shared, 1027, false, nullptr, nullptr, nullptr, 1));
    const uint32_t alone = sync_state_checksum(t);
    ASSERT_TRUE(t.add_chunk<8>(shared, 1091, true));
    ASSERT_TRUE(t.add_chunk<4>(other, 1027, false));
    EXPECT_EQ(sync_state_checksum(t), alone);
}

// A full load first resets every entry: a chunk missing from the file and
// the unsaved state start from the new-game state, not the last game's.
TEST(StateList, ALoadResetsWhatTheFileDoesNotCarry) {
    uint32_t saved[4] = {1, 2, 3, 4}, missing[2] = {9, 9}, unsaved = 77;
    SaveChunkTable writer = SaveChunkTable::empty();
    ASSERT_TRUE(writer.add_chunk<16>(saved, 1001, true));
    auto reader = std::make_unique<SaveFileReader>();
    std::vector<uint8_t> file;
    ASSERT_EQ(reader->build_saved_game(writer, file), SAVE_OK);

    SaveChunkTable table = SaveChunkTable::empty();
    ASSERT_TRUE(table.add_chunk<16>(saved, 1001, true));
    ASSERT_TRUE(table.add_chunk<8>(missing, 1002, false));
    ASSERT_TRUE(table.add_unsaved(unsaved, nullptr, "unsaved"));
    saved[0] = 100;
    ASSERT_EQ(reader->load_saved_game_from(file.data(), file.size(), table), SAVE_OK);
    EXPECT_EQ(saved[0], 1u);
    EXPECT_EQ(missing[0] | missing[1], 0u);
    EXPECT_EQ(unsaved, 0u);

    // A load of one chunk changes nothing else.
    missing[0] = 9;
    unsaved = 77;
    ASSERT_EQ(reader->load_save_chunk_from(file.data(), file.size(), table, 1001), 1);
    EXPECT_EQ(missing[0], 9u);
    EXPECT_EQ(unsaved, 77u);
}

}  // namespace
}  // namespace vk
