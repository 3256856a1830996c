// The scenario record, its event list and chunk checks, the message library
// and the start of a map with its start values.
#include "buildings/lords.h"
#include "missions/message_library.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "platform/files/file_paths.h"
#include "net/state_list.h"
#include "net/game_load_steps.h"
#include "platform/savedata/save_file_reader.h"
#include "ui/screens.h"
#include "world/world_chunks.h"
#include "world/world_map.h"
#include "../platform/files/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

// A message event (message 1) in the year 1100.
ScenarioEvent message_event_of_1100() {
    // The empty braces give every field that is not set below a defined value, so the month is 0
    // and no trigger or invasion field holds leftovers when the event is added, written to a map
    // or compared.
    ScenarioEvent e{};
    e.kind = EVENT_MESSAGE;
    e.year = 1100;
    e.message = 1;
    return e;
}

// Appends the value with its lowest byte first. The cast to unsigned comes before the shift so
// that negative numbers yield their two's complement bytes: -5 becomes FB FF FF FF.
void put_i32(std::vector<uint8_t>& out, int32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
}

// Each UTF-16 unit goes out low byte first, followed by a two-byte zero terminator. An empty text
// therefore still takes two bytes.
void put_text(std::vector<uint8_t>& out, const std::u16string& text) {
    for (char16_t c : text) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
}

// An entry with a text: kind, speech, video, length, text and terminator.
void put_entry(std::vector<uint8_t>& out, int32_t kind, int32_t speech, int32_t video, const std::u16string& t) {
    put_i32(out, kind);
    put_i32(out, speech);
    put_i32(out, video);
    // The length counts UTF-16 units, not bytes, and leaves the terminator out: "Sire" writes 4,
    // while 10 bytes of text follow.
    put_i32(out, static_cast<int32_t>(t.size()));
    put_text(out, t);
}

// A message's number is its position in the file. The empty entry at 1 has to use up a number too,
// or "Grain" would be found at 2 instead of 3.
TEST(MessageLibrary, EntriesFillTheirNumbersEmptyOnesIncluded) {
    std::vector<uint8_t> f;
    // The announced count includes the empty entry; the loader has to find exactly this many.
    put_i32(f, 4);
    put_entry(f, SPEAKER_ADVISER, 7, 3, u"Sire");
    put_i32(f, 0);                 // an empty entry: four bytes only
    put_entry(f, 10, 12, 0, u"");  // an empty text still keeps its terminator
    put_entry(f, SPEAKER_CIVIL, 1, 0, u"Grain");
    auto lib = std::make_unique<MessageLibrary>();
    ASSERT_TRUE(lib->load_from(f.data(), f.size(), "test.mlb"));
    EXPECT_EQ(lib->entry_count(), 4);
    EXPECT_EQ(std::u16string(lib->message_text(0)), u"Sire");
    EXPECT_EQ(lib->speaker_kind(0), SPEAKER_ADVISER);
    EXPECT_EQ(lib->video_number(0), 3);
    EXPECT_EQ(lib->speaker_kind(1), 0);
    EXPECT_EQ(std::u16string(lib->message_text(1)), u"");
    EXPECT_EQ(std::u16string(lib->message_text(2)), u"");
    EXPECT_EQ(std::u16string(lib->message_text(3)), u"Grain");
    // The speech name joins a prefix chosen by the speaker kind with the speech number padded to
    // two digits, so 7 becomes 07.
    EXPECT_STREQ(lib->message_speech_name(0), "adviser_07");
    EXPECT_STREQ(lib->message_speech_name(2), "sn_anger_12");
    // Numbers outside the library read as empty.
    EXPECT_EQ(std::u16string(lib->message_text(-1)), u"");
    // The refusal test below treats 1001 as a count too many, so a full library would end at
    // number 999 and 1000 is the first number beyond it.
    EXPECT_EQ(std::u16string(lib->message_text(1000)), u"");
    EXPECT_EQ(lib->speaker_kind(5000), 0);
}

// The two lord kinds give their class straight from the kind, while the civil speaker's class
// follows the running mission, which the lookup reads from g_game_facts at the time of the call.
TEST(MessageLibrary, SpeakerClassesByKindAndMission) {
    std::vector<uint8_t> f;
    put_i32(f, 3);
    put_entry(f, 5, 1, 0, u"a");   // enemy lord 0
    put_entry(f, 18, 1, 0, u"b");  // enemy lord 3
    put_entry(f, SPEAKER_CIVIL, 1, 0, u"c");
    auto lib = std::make_unique<MessageLibrary>();
    ASSERT_TRUE(lib->load_from(f.data(), f.size(), "test.mlb"));
    // The mission is global and outlives this test, so it is held here and put back. The checks in
    // between are EXPECT, not ASSERT, so a failure cannot return before the restore.
    const int32_t held = g_game_facts.mission;
    EXPECT_EQ(lib->speaker_class(0), 0);
    EXPECT_EQ(lib->speaker_class(1), 3);
    g_game_facts.mission = 16;
    EXPECT_EQ(lib->speaker_class(2), 5);
    g_game_facts.mission = 15;
    EXPECT_EQ(lib->speaker_class(2), 4);
    g_game_facts.mission = 11;
    EXPECT_EQ(lib->speaker_class(2), 6);
    g_game_facts.mission = held;
    // A number without an entry gives -1 here rather than 0, because 0 is already the class of the
    // first enemy lord.
    EXPECT_EQ(lib->speaker_class(999), -1);
}

// Each case holds one defect. The load must return false, print a single line that starts with the
// file's name, and leave the library empty even where a valid entry came first.
TEST(MessageLibrary, HostileFilesAreRefusedWhole) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Announces two entries but writes only one valid entry. A case appends its spoilt second
    // entry, so the defect is met after something good has been read, which catches a loader that
    // keeps partial results.
    auto good_start = [] {
        std::vector<uint8_t> f;
        put_i32(f, 2);
        put_entry(f, 4, 1, 0, u"kept only when the whole file passes");
        return f;
    };
    {
        std::vector<uint8_t> f;
        put_i32(f, 1001);
        cases.push_back({"count above 1000", f});
    }
    {
        std::vector<uint8_t> f;
        put_i32(f, -1);
        cases.push_back({"negative count", f});
    }
    {
        auto f = good_start();
        put_entry(f, 25, 1, 0, u"x");
        cases.push_back({"speaker kind 25", f});
    }
    {
        auto f = good_start();
        put_i32(f, 4);
        put_i32(f, 1);
        put_i32(f, 0);
        // Doubling this length to get bytes overflows a signed 32-bit number, so the bound has to
        // be checked without that multiplication wrapping round.
        put_i32(f, 0x7FFFFFFF);  // a length far past the file
        cases.push_back({"length past the end", f});
    }
    {
        auto f = good_start();
        put_i32(f, 4);
        put_i32(f, 1);
        put_i32(f, 0);
        // Turned into an unsigned size, -5 would become a huge length, so the sign has to be
        // checked first.
        put_i32(f, -5);
        cases.push_back({"negative length", f});
    }
    {
        auto f = good_start();  // the second announced entry is missing
        cases.push_back({"truncated", f});
    }
    {
        auto f = good_start();
        put_i32(f, 4);
        put_i32(f, 1);  // the header ends inside
        cases.push_back({"truncated header", f});
    }
    // An empty vector may hand out a null data pointer with size 0, so the size must be tested
    // before the count is read.
    cases.push_back({"empty file", {}});
    for (const Case& c : cases) {
        // A new library for each case, so the emptiness checked below cannot depend on an earlier
        // load.
        auto lib = std::make_unique<MessageLibrary>();
        // GoogleTest allows one stderr capture at a time, so each capture has to be ended by
        // GetCapturedStderr before the next round starts one.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(lib->load_from(c.bytes.data(), c.bytes.size(), "hostile.mlb")) << c.what;
        const std::string line = testing::internal::GetCapturedStderr();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(line.rfind("hostile.mlb: refused (", 0), 0u) << c.what << ": " << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << c.what;
        EXPECT_EQ(lib->entry_count(), 0) << c.what;
        EXPECT_EQ(lib->speaker_kind(0), 0) << c.what;
        EXPECT_EQ(std::u16string(lib->message_text(0)), u"") << c.what;
    }
}

// The events live in the global g_scenario, so it is cleared both before and after each test;
// otherwise a test would inherit the events of the one before.
class ScenarioEvents : public ::testing::Test {
protected:
    void SetUp() override { scenario_clear(); }
    void TearDown() override { scenario_clear(); }

    // Builds a dated message event. Months count from 0 to 11, and the message number also serves
    // as a tag by which the tests recognise an event after sorting.
    static ScenarioEvent message_at(int32_t year, int32_t month, int32_t message) {
        ScenarioEvent e{};
        e.kind = EVENT_MESSAGE;
        e.year = year;
        e.month = month;
        e.message = message;
        return e;
    }
};

TEST_F(ScenarioEvents, KeptSortedByYearThenMonthAndBoundedAt200) {
    const int32_t dates[][2] = {{1070, 3}, {1066, 11}, {1070, 0}, {1066, 2}, {1068, 5}};
    // The message is the index in the dates table, so the sorted list can be read back as a list
    // of insertion numbers.
    for (int32_t i = 0; i < 5; ++i) ASSERT_TRUE(scenario_add_event(message_at(dates[i][0], dates[i][1], i)));
    // The sorted dates are 1066/2, 1066/11, 1068/5, 1070/0 and 1070/3, which were added as numbers
    // 3, 1, 4, 2 and 0.
    const int32_t order[] = {3, 1, 4, 2, 0};  // by the hand-sorted dates
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(g_scenario.events[i].message, order[i]) << i;
    // These 195 events are dated after the first five, so they fill the list to its limit without
    // moving message 3 from the front.
    for (int32_t i = 5; i < SCENARIO_EVENTS; ++i) ASSERT_TRUE(scenario_add_event(message_at(1100, 0, 1)));
    EXPECT_EQ(g_scenario.event_count, 200);
    // This date would sort before all the others. That events[0] is still message 3 afterwards
    // shows that a refused event does not shift the list either.
    EXPECT_FALSE(scenario_add_event(message_at(1066, 0, 1)));  // the 201st
    EXPECT_EQ(g_scenario.event_count, 200);
    EXPECT_EQ(g_scenario.events[0].message, 3);
}

// The insertion has to be stable: an event goes behind those already there with the same date, so
// 10, 11, 12 and 13 come back in that order.
TEST_F(ScenarioEvents, EqualDatesKeepTheirOrder) {
    for (int32_t i = 0; i < 4; ++i) ASSERT_TRUE(scenario_add_event(message_at(1066, 4, 10 + i)));
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(g_scenario.events[i].message, 10 + i);
}

// Each case spoils one field of an otherwise usable event, so a refusal points to that field's
// check. The event variable is reused because push_back stores a copy.
TEST_F(ScenarioEvents, UnusableEventsAreRefused) {
    struct Case {
        const char* what;
        ScenarioEvent e;
    };
    std::vector<Case> cases;
    ScenarioEvent e = message_at(1066, 12, 1);
    cases.push_back({"month 12", e});
    e = message_at(1066, 0, 1000);
    cases.push_back({"message 1000", e});
    e = message_at(1066, 0, 1);
    e.kind = 4;
    cases.push_back({"kind 4", e});
    e = ScenarioEvent{};
    e.kind = EVENT_TRIGGER;
    e.year = 1066;
    e.trigger.action = 31;
    cases.push_back({"action 31", e});
    e.trigger.action = TRIGGER_ACTION_VICTORY;
    // The braces fill amount, parameter and on, in that order. For the food condition the
    // parameter is the number of a good.
    e.trigger.conditions[TRIGGER_COND_FOOD] = {10, 25, 1};
    cases.push_back({"good 25", e});
    // The spoilt condition is emptied again; otherwise the next case would be refused for the bad
    // good and prove nothing about the player number.
    e.trigger.conditions[TRIGGER_COND_FOOD] = {};
    e.trigger.conditions[TRIGGER_COND_UNITS_LOST] = {10, 5, 1};
    cases.push_back({"player 5", e});
    e.trigger.conditions[TRIGGER_COND_UNITS_LOST] = {};
    e.trigger.action = TRIGGER_ACTION_BREAD_STOLEN;
    // With the bread action the message field carries a percentage rather than a message number,
    // so its upper limit is 100 here; the end of the test adds exactly 100.
    e.message = 101;
    cases.push_back({"stolen share 101 %", e});
    e = ScenarioEvent{};
    e.kind = EVENT_INVASION;
    e.year = 1066;
    e.invasion.lord = 4;
    cases.push_back({"lord 4", e});
    // The lord goes back to a valid number so that the negative troop count is the only reason
    // left for a refusal.
    e.invasion.lord = 0;
    e.invasion.troops[3] = -1;
    cases.push_back({"negative troops", e});
    for (const Case& c : cases) EXPECT_FALSE(scenario_add_event(c.e)) << c.what;
    EXPECT_EQ(g_scenario.event_count, 0);
    // The whole share is a usable percentage.
    e = ScenarioEvent{};
    e.kind = EVENT_TRIGGER;
    e.year = 1066;
    e.trigger.action = TRIGGER_ACTION_BREAD_STOLEN;
    e.message = 100;
    EXPECT_TRUE(scenario_add_event(e));
}

// The triggers are dated one month after the current game date, defeat before victory. The
// deadline lookup then searches the same events for a switched-on date condition.
TEST_F(ScenarioEvents, OutcomeTriggersOfASiegeAndTheDeadline) {
    // The month comes first, then the year. Month 11 is the last of the year, so the next month is
    // month 0 of 1067.
    g_lords_state.set_cycle_counters(11, 1066);
    scenario_add_siege_outcome_triggers(1);
    ASSERT_EQ(g_scenario.event_count, 2);
    const ScenarioEvent& defeat = g_scenario.events[0];
    EXPECT_EQ(defeat.month, 0);  // month 11 wraps to the next year
    EXPECT_EQ(defeat.year, 1067);
    EXPECT_EQ(defeat.trigger.action, TRIGGER_ACTION_DEFEAT);
    EXPECT_EQ(defeat.trigger.conditions[TRIGGER_COND_LORD_KILLED].on, 1);
    EXPECT_EQ(defeat.trigger.conditions[TRIGGER_COND_NO_UNITS_LEFT].on, 1);
    EXPECT_EQ(g_scenario.events[1].trigger.action, TRIGGER_ACTION_VICTORY);
    EXPECT_EQ(g_scenario.events[1].trigger.conditions[TRIGGER_COND_ATTACK_REPELLED].on, 1);
    // With 3 as its argument the call adds nothing, so the count stays at the two triggers added
    // with 1.
    scenario_add_siege_outcome_triggers(3);
    EXPECT_EQ(g_scenario.event_count, 2);

    const int32_t mode = g_game_facts.game_mode;
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    // Neither trigger has its date condition on yet, so there is no deadline and the index is -1.
    // Switching it on in event 0 makes the result 0.
    EXPECT_EQ(scenario_deadline_trigger_index(), -1);
    g_scenario.events[0].trigger.conditions[TRIGGER_COND_DATE].on = 1;
    EXPECT_EQ(scenario_deadline_trigger_index(), 0);
    // The same events give no deadline in multiplayer: the mode is checked as well as the
    // condition.
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    EXPECT_EQ(scenario_deadline_trigger_index(), -1);
    g_game_facts.game_mode = mode;
    // The game date is global too and is not covered by the fixture's clearing, so it is set back
    // by hand.
    g_lords_state.set_cycle_counters(0, 0);
}

// A whole map written through the game's chunk table and started again.
class ScenarioStart : public test::ScratchFolder {
protected:
    // The scratch folder is set up first and taken down last, so it exists for as long as the test
    // works with its files. The mode and scenario type are held before anything can change them.
    void SetUp() override {
        test::ScratchFolder::SetUp();
        held_mode_ = g_game_facts.game_mode;
        held_type_ = scenario_type;
        g_world_map.reset_world_for_new_map();
        g_world_map.set_playable_size(160);
        scenario_clear();
    }
    void TearDown() override {
        scenario_clear();
        g_lords_state.clear_lord_records();
        g_world_map.reset_world_for_new_map();
        g_game_facts.game_mode = held_mode_;
        scenario_type = held_type_;
        test::ScratchFolder::TearDown();
    }

    // Writes the running tables as maps/<name>, as a file of that version.
    void write_map(const char* name, int32_t version = SAVE_OWN_VERSION) {
        auto writer = std::make_unique<SaveFileReader>();
        // The version stamped into the file decides whether a load treats it as an old layout. The
        // contents are not converted here, so a test asking for an older version must lay out the
        // old bytes itself.
        writer->own_version = version;
        std::vector<uint8_t> file;
        // The chunk table points at the live globals, so the file holds whatever they contain now.
        // A failing ASSERT returns only from this helper, not from the test, which then goes on
        // without the file.
        ASSERT_EQ(writer->build_saved_game(g_save_chunk_table, file), SAVE_OK);
        // The file goes into maps/, while the loading calls are given the bare name.
        put(std::string("maps/") + name, std::string(file.begin(), file.end()));
    }

    int32_t held_mode_ = 0, held_type_ = 0;
};

// The values travel from the scenario record into a file, back into the record, and from there
// into the game block and the lord records, where some are scaled or moved on the way.
TEST_F(ScenarioStart, StartValuesBecomeGameState) {
    Scenario& s = g_scenario;
    s.start_year = 1123;
    s.start_month = 7;
    s.starting_goods[2] = 100;    // wood
    s.starting_goods[15] = 2500;  // gold
    s.starting_goods[8] = 30;     // pitch as the market names it
    s.starting_troops[1] = 6;
    s.start_popularity = 64;
    s.trade_setting = 4;
    s.market_settings[9] = 1;
    ScenarioEvent e{};
    e.kind = EVENT_MESSAGE;
    e.year = 1124;
    e.message = 3;
    ASSERT_TRUE(scenario_add_event(e));
    // Set before writing so that the zero expected after the start means something.
    s.condition_status[0][1] = 1;
    write_map("start.map");

    // Emptying the record first ensures that the values checked below came from the file and not
    // from memory.
    scenario_clear();
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    ASSERT_EQ(scenario_start_map("start.map"), SAVE_OK);
    const GameBlock& g = g_lords_state.game;
    EXPECT_STREQ(g_scenario.map_name, "start.map");
    EXPECT_EQ(g.scenario_year, 1123);
    EXPECT_EQ(g.scenario_month, 7);
    EXPECT_EQ(g.start_goods[2], 100);
    EXPECT_EQ(g.start_goods[15], 2500);
    EXPECT_EQ(g.start_goods[7], 30);  // moved from good 8
    EXPECT_EQ(g.start_goods[8], 0);
    EXPECT_EQ(g.start_army[1], 6);
    // The popularity is scaled twice: the scenario's 64 is 640 in the game block and 6400 in each
    // lord's record.
    EXPECT_EQ(g.start_popularity, 640);
    EXPECT_EQ(g.trade_setting, 4);
    // The two trader delays, 10 and 6, are derived from trade setting 4 and are not stored in the
    // scenario fields set above.
    EXPECT_EQ(g.trader_return_delay, 10);
    EXPECT_EQ(g.trader_arrival_delay, 6);
    EXPECT_EQ(g.market_prices[2][0], 20);  // wood 20 / 5
    EXPECT_EQ(g.market_prices[2][1], 5);
    EXPECT_EQ(g.default_market_prices[24][0], 290);
    EXPECT_EQ(g.market_flags[9], 1);
    EXPECT_EQ(g.market_flags[2], 0);
    // The start goods are handed to each of the lords 1 to 8; record 0 is not checked.
    for (int32_t lord = 1; lord <= 8; ++lord) {
        const LordRecord& r = g_lord_records[lord];
        EXPECT_EQ(r.start_goods[2], 100) << lord;
        EXPECT_EQ(r.start_goods[15], 2500) << lord;
        EXPECT_EQ(r.popularity, 6400) << lord;
    }
    EXPECT_EQ(g_scenario.event_count, 1);
    EXPECT_EQ(g_scenario.condition_status[0][1], 0);      // cleared at the start
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_CUSTOM);  // kept across the load
}

TEST_F(ScenarioStart, ABadMapIsRefusedBeforeAnythingChanges) {
    const ScenarioEvent e = message_event_of_1100();
    ASSERT_TRUE(scenario_add_event(e));
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing and work on the
        // global scenario.
        void (*spoil)();
    };
    const Case cases[] = {
        {"event count 201", [] { g_scenario.event_count = 201; }},
        {"event kind 9", [] { g_scenario.events[0].kind = 9; }},
        {"message 5000", [] { g_scenario.events[0].message = 5000; }},
        {"month 12", [] { g_scenario.start_month = 12; }},
        {"troops 1501", [] { g_scenario.starting_troops[4] = 1501; }},
        {"negative goods", [] { g_scenario.starting_goods[3] = -1; }},
        {"trade setting 20", [] { g_scenario.trade_setting = 20; }},
        {"map name unended", [] { std::memset(g_scenario.map_name, 'a', sizeof g_scenario.map_name); }},
    };
    for (const Case& c : cases) {
        // The good scenario is kept aside, the spoilt one is written, and the good one is put
        // back, so the defect exists only in the file when the start is tried.
        const Scenario good = g_scenario;
        c.spoil();
        write_map("bad.map");
        g_scenario = good;
        // Marks in the game block and the height layer, outside the scenario record, which have to
        // be unchanged once the start has been refused.
        g_lords_state.game.start_goods[2] = 77;
        g_world_map.height[tile_at(200, 200)] = 99;
        testing::internal::CaptureStderr();
        // Failures are negative codes. Only the sign is checked, since the cases need not share
        // one code.
        EXPECT_LT(scenario_start_map("bad.map"), 0) << c.what;
        const std::string line = testing::internal::GetCapturedStderr();
        EXPECT_EQ(line.rfind("bad.map: refused", 0), 0u) << c.what << ": " << line;
        EXPECT_EQ(g_lords_state.game.start_goods[2], 77) << c.what;
        EXPECT_EQ(g_world_map.height[tile_at(200, 200)], 99) << c.what;
        EXPECT_EQ(g_scenario.event_count, 1) << c.what;
    }
    EXPECT_LT(scenario_start_map("missing.map"), 0);
}

// The briefing's light load of a file whose events are refused leaves the
// running scenario whole: its event count, events, condition results and
// start date, though the file's count was read first.
TEST_F(ScenarioStart, ARefusedBriefingLoadChangesNothing) {
    const ScenarioEvent e = message_event_of_1100();
    ASSERT_TRUE(scenario_add_event(e));
    ASSERT_TRUE(scenario_add_event(e));
    ASSERT_TRUE(scenario_add_event(e));
    // Spoilt directly in the record, because scenario_add_event would refuse such an event.
    g_scenario.events[2].kind = 9;  // refused
    g_scenario.start_year = 1300;
    write_map("briefing_bad.map");

    scenario_clear();
    // The running scenario differs from the file in count, 1 against 3, and in year, 1111 against
    // 1300, so a value leaking from the refused file would show.
    ASSERT_TRUE(scenario_add_event(e));
    g_scenario.condition_status[0][3] = 1;
    g_scenario.start_year = 1111;
    g_scenario.start_month = 5;
    const Scenario before = g_scenario;
    testing::internal::CaptureStderr();
    EXPECT_LT(scenario_load_briefing_chunks("briefing_bad.map"), 0);
    // The text is not examined, but the capture has to be ended before another can begin.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_scenario.event_count, 1);
    // Compares the whole event array, unused slots included, so events written beyond the running
    // count would be noticed too.
    EXPECT_EQ(std::memcmp(g_scenario.events, before.events, sizeof before.events), 0);
    EXPECT_EQ(g_scenario.condition_status[0][3], 1);
    EXPECT_EQ(g_scenario.start_year, 1111);
    EXPECT_EQ(g_scenario.start_month, 5);

    // A good file is read whole.
    scenario_clear();
    ASSERT_TRUE(scenario_add_event(e));
    ASSERT_TRUE(scenario_add_event(e));
    g_scenario.start_year = 1300;
    write_map("briefing_good.map");
    scenario_clear();
    // Success is a positive result, the counterpart of the negative codes for failures.
    EXPECT_GT(scenario_load_briefing_chunks("briefing_good.map"), 0);
    EXPECT_EQ(g_scenario.event_count, 2);
    EXPECT_EQ(g_scenario.start_year, 1300);
}

// A map whose count of events comes without the events' chunk is refused by
// the briefing's load, which leaves the running scenario as it was, rather
// than giving the running (here empty) events the file's count.
TEST_F(ScenarioStart, ABriefingCountWithoutItsEventsIsRefused) {
    const ScenarioEvent e = message_event_of_1100();
    ASSERT_TRUE(scenario_add_event(e));
    ASSERT_TRUE(scenario_add_event(e));
    // Only the count (2) and the start date in the file.
    SaveChunkTable& only = *new SaveChunkTable();
    for (uint16_t id : {uint16_t{1062}, uint16_t{1056}, uint16_t{1057}}) {
        // find gives a chunk's index in the table, or a negative number if the id is absent, so it
        // has to be checked before it is used as an index.
        const int32_t k = g_save_chunk_table.find(id);
        ASSERT_GE(k, 0);
        const SaveChunkEntry& entry = g_save_chunk_table.entries[k];
        // The entry keeps its original target, so the small table saves the same live globals as
        // the full one, just fewer of them.
        ASSERT_TRUE(only.add(entry.target, entry.id, entry.size, entry.compressed != 0));
    }
    std::vector<uint8_t> file;
    auto writer = std::make_unique<SaveFileReader>();
    ASSERT_EQ(writer->build_saved_game(only, file), SAVE_OK);
    delete &only;
    put("maps/count_only.map", std::string(file.begin(), file.end()));

    scenario_clear();
    // One event is running against the file's count of 2, so taking over the count alone would be
    // seen below.
    ASSERT_TRUE(scenario_add_event(e));
    const Scenario before = g_scenario;
    testing::internal::CaptureStderr();
    EXPECT_EQ(scenario_load_briefing_chunks("count_only.map"), SAVE_ERR_CHUNK_INVALID);
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_NE(line.find("count_only.map: refused"), std::string::npos) << line;
    EXPECT_EQ(g_scenario.event_count, 1);
    EXPECT_EQ(std::memcmp(g_scenario.events, before.events, sizeof before.events), 0);
}

// A map of version 152: invasion repeats in years and triggers with 20
// conditions (20 on-flags from byte 28, 20 records from byte 108). The
// load's fix-ups bring it to the current layout before anything reads it;
// a parameter that is bad once converted refuses the file.
TEST_F(ScenarioStart, AnOldMapIsUpgradedByTheLoad) {
    // The program's load steps in its order: the world's fix-up pass, then the game's.
    install_world_load_step();
    install_game_load_steps();
    // Writes a number at a byte offset counted from the start of the event, because the old layout
    // has no struct of its own. memcpy avoids alignment and aliasing trouble.
    auto put32 = [](ScenarioEvent& e, int32_t at, int32_t v) {
        std::memcpy(reinterpret_cast<uint8_t*>(&e) + at, &v, 4);
    };
    auto old_trigger = [&](int32_t good_parameter) {
        ScenarioEvent t{};
        t.kind = EVENT_TRIGGER;
        t.year = 1102;  // after the invasion: the load keeps the events sorted by date
        t.message = -1;
        t.trigger.action = TRIGGER_ACTION_VICTORY;
        // The old on-flags take four bytes each, so 20 of them fill bytes 28 to 107 and the
        // records follow at 108. The number 0x101 has more than its low byte set, so testing the
        // whole number for 1 would miss it.
        put32(t, 28 + 0 * 4, 0x101);                                                       // date: low byte 1, on
        put32(t, 28 + 5 * 4, 1);                                                           // food: on
        // The amount is stored low byte first: 0x2C + 0x01 * 256 = 44 + 256 = 300. The third byte
        // is the good, and the fourth must not end up in the converted on-flag, which is expected
        // to be exactly 1.
        const uint8_t food[4] = {0x2C, 0x01, static_cast<uint8_t>(good_parameter), 0xEE};  // 300 of the good
        // The food condition has index 5, so its record starts at byte 108 + 20 = 128 and its flag
        // at byte 48.
        std::memcpy(reinterpret_cast<uint8_t*>(&t) + 108 + 5 * 4, food, 4);
        return t;
    };
    Scenario& s = g_scenario;
    // The count and events are set directly, because scenario_add_event would judge these old
    // bytes by the current layout. Their date order therefore has to be kept by hand.
    s.event_count = 2;
    s.events[0] = ScenarioEvent{};
    s.events[0].kind = EVENT_INVASION;
    s.events[0].year = 1101;
    s.events[0].invasion.repeat_months = 2;  // years in this version
    s.events[1] = old_trigger(10);
    // Written as 0 so that the 1s expected after the start can only come from the upgrade of an
    // old map.
    for (int16_t& f : s.feature_switches) f = 0;
    write_map("old.map", 152);

    scenario_clear();
    ASSERT_EQ(scenario_start_map("old.map"), SAVE_OK);
    // The reference s still names the global record, so it now shows the loaded values. The repeat
    // of 2 years has become 2 * 12 = 24 months.
    EXPECT_EQ(s.events[0].invasion.repeat_months, 24);
    const TriggerCondition& food = s.events[1].trigger.conditions[TRIGGER_COND_FOOD];
    EXPECT_EQ(food.amount, 300);
    EXPECT_EQ(food.parameter, 10);
    EXPECT_EQ(food.on, 1);
    // The date condition beside another is switched off; the rest stay off.
    EXPECT_EQ(s.events[1].trigger.conditions[TRIGGER_COND_DATE].on, 0);
    // The old layout had only 20 conditions, so those from 20 on have no source in the file and
    // must be off rather than filled from leftover bytes.
    for (int32_t k = 20; k < TRIGGER_CONDITIONS; ++k) EXPECT_EQ(s.events[1].trigger.conditions[k].on, 0) << k;
    for (int16_t f : s.feature_switches) EXPECT_EQ(f, 1);

    // Good 30 does not exist: refused, the running scenario kept.
    s.event_count = 1;
    s.events[0] = old_trigger(30);
    write_map("bad_old.map", 152);
    // The bad trigger is now only in the file. The running event gets good 10 back, and its action
    // and count must survive the refused start.
    s.events[0] = old_trigger(10);
    testing::internal::CaptureStderr();
    EXPECT_LT(scenario_start_map("bad_old.map"), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.events[0].trigger.action, TRIGGER_ACTION_VICTORY);
    EXPECT_EQ(s.event_count, 1);
}

// mission_feature_rows fills two arrays provided by the caller, 7 words and 9 flags, for one
// mission. The same arrays are reused, so each call has to overwrite the row before it.
TEST(MissionStart, FeatureRowsAndMaps) {
    int32_t words[7], flags[9];
    mission_feature_rows(29, words, flags);
    const int32_t w29[7] = {1, 0, 1, 0, 1, 0, 0}, f29[9] = {1, 0, 1, 0, 1, 0, 1, 0, 0};
    EXPECT_TRUE(std::equal(words, words + 7, w29));
    EXPECT_TRUE(std::equal(flags, flags + 9, f29));
    mission_feature_rows(33, words, flags);
    // The first word is on while the first flag is off, so neither row can be derived from the
    // other.
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(flags[0], 0);
    mission_feature_rows(19, words, flags);
    const int32_t f19[9] = {1, 1, 1, 1, 1, 1, 1, 1, 0};
    EXPECT_TRUE(std::equal(flags, flags + 9, f19));
    mission_feature_rows(2, words, flags);
    // Mission 2 has none of the flags on, which also shows that nothing remains from mission 19,
    // where eight were on.
    EXPECT_EQ(std::count(flags, flags + 9, 1), 0);
    // Mission numbers have a gap: 21 exists but 22 does not, so a simple range check would not do.
    EXPECT_EQ(mission_exists(22), 0);
    EXPECT_EQ(mission_exists(21), 1);
    EXPECT_EQ(mission_exists(40), 0);
    EXPECT_STREQ(mission_map_file(39), "mission39.map");
}

}  // namespace
}  // namespace vk
