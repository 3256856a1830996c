/*
 * Checks which speech line the sound director picks for units, engineers, the advisor and
 * victories, and when it holds one back. A test sets global game state, asks the director for a
 * line and reads the name it recorded. The name is recorded even when no such file exists, so WAV
 * files are written only where a stream has to play. Speech runs on streams 3 and 4, and the
 * repeat and idle rules depend on whether these still play.
 */
#include "platform/sound/sound_test_support.h"

#include <string>

namespace vk {
namespace {

using test::wav_constant;

class SpeechLinesTest : public test::SoundFixture {
protected:
    void SetUp() override {
        // The base SetUp replaces the whole net session, so a slot set before it would be lost.
        SoundFixture::SetUp();
        g_net_session.local_slot = 1;
        g_net_session.networked = 0;
    }
    void TearDown() override {
        // The base TearDown resets the game facts but not the net session, so this flag would
        // outlive the test.
        g_net_session.networked = 0;
        g_game_facts.game_mode = 0;
        SoundFixture::TearDown();
    }
    // Writes a speech file that plays for `frames` frames.
    void put_speech(const std::string& name, int32_t frames = 5000) {
        put_data("fx\\speech\\" + name, wav_constant(frames, 100));
    }
    std::string last() const { return director_->last_speech_name; }
    void end_speech() {
        sound_->stop_stream(3);
        sound_->stop_stream(4);
    }
};

TEST_F(SpeechLinesTest, SelectedArchersTakeTheirSixLinesInTurn) {
    for (int i = 1; i <= 7; ++i) {
        director_->play_unit_speech(22, 0);
        // Calls 1 to 6 give arch_s1 to arch_s6; call 7 wraps round to arch_s1.
        const int n = i == 7 ? 1 : i;
        EXPECT_EQ(last(), "fx\\speech\\arch_s" + std::to_string(n) + ".wav") << i;
    }
}

TEST_F(SpeechLinesTest, TheSameLineIsNotStartedAgainWhileSpeechPlays) {
    put_speech("arch_m4.wav");
    director_->play_unit_speech(22, 9);  // one variant: always the same line
    ASSERT_TRUE(sound_->stream_playing(3));
    director_->play_unit_speech(22, 9);
    // The first call took stream 3, so a second start would show up on stream 4.
    EXPECT_EQ(sound_->stream_started[4], 0) << "the line started again";
    end_speech();
    // Both streams are free now, yet the line goes to stream 4: the turn passes on from the one
    // used last.
    director_->play_unit_speech(22, 9);
    EXPECT_TRUE(sound_->stream_playing(4));
}

TEST_F(SpeechLinesTest, TroopsAndSiegeEnginesSpeakTheirTablesLines) {
    const struct {
        int32_t type, situation;
        const char* line;  // "" when nothing is spoken
    } cases[] = {
        {39, 0, "engineer_scatplt.wav"},  // a catapult selected
        {40, 6, ""},                      // a trebuchet ordered to move
        {39, 6, "engineer_mcatplt.wav"},
        {39, 16, "engineer_catplt1.wav"},
        {61, 18, "engineer_balis1.wav"},
        {39, 17, "engineer_atks1.wav"},  // any other situation: the engineer's own
        {25, 33, "spear_ladder1.wav"},   // pikemen use the spearmen's ladder lines
        {22, 17, "Null.wav"},            // archers have no such line
        {5, 39, "tunnel_digtunnel1.wav"},
        {31, 0, ""},  // not a speaking type
        {4, 0, ""},
        {62, 0, ""},
        {22, 42, ""},  // no such situation
        {22, 12, ""},  // a row inside a group
    };
    for (const auto& c : cases) {
        // Cleared for each case, else a type that says nothing would still show the line of the
        // case before.
        director_->last_speech_name[0] = '\0';
        director_->play_unit_speech(c.type, c.situation);
        const std::string expect = c.line[0] == '\0' ? "" : std::string("fx\\speech\\") + c.line;
        EXPECT_EQ(last(), expect) << c.type << "/" << c.situation;
    }
}

TEST_F(SpeechLinesTest, MoatLinesRepeatTheFirstTwoExceptForTheSpearman) {
    const char* mace[] = {"mace_moat1", "mace_moat2", "mace_moat3", "mace_moat1", "mace_moat2"};
    const char* spear[] = {"spear_moat1", "spear_moat2", "spear_moat3", "spear_moat4", "spear_moat5"};
    for (int i = 0; i < 5; ++i) {
        // The two types are asked in alternation, so each must keep its own place: one shared
        // count would make the spearman begin with spear_moat2.
        director_->play_unit_speech(26, 11);
        EXPECT_EQ(last(), std::string("fx\\speech\\") + mace[i] + ".wav");
        director_->play_unit_speech(24, 11);
        EXPECT_EQ(last(), std::string("fx\\speech\\") + spear[i] + ".wav");
    }
}

TEST_F(SpeechLinesTest, EngineerLinesWithVariantsTakeThemInTurn) {
    const char* expected[] = {"2", "3", "4", "5", "6", "2"};
    for (const char* n : expected) {
        director_->play_engineer_line(23);
        EXPECT_EQ(last(), std::string("fx\\speech\\engineer_pouroil") + n + ".wav");
    }
    director_->play_engineer_line(36);
    EXPECT_EQ(last(), "fx\\speech\\engineer_pouroil1.wav");
    director_->play_engineer_line(36);
    EXPECT_EQ(last(), "fx\\speech\\engineer_pouroil7.wav");
    director_->last_speech_name[0] = '\0';
    director_->play_engineer_line(24);  // inside a group: no line of its own
    director_->play_engineer_line(40);
    EXPECT_EQ(last(), "");
}

TEST_F(SpeechLinesTest, CustomSiegeKeepsTheEconomyAdvisorQuiet) {
    g_game_facts.game_mode = 2;
    scenario_type = 0;
    director_->play_advisor_line(4);
    director_->play_advisor_line(37);
    EXPECT_EQ(last(), "");
    director_->play_advisor_line(42);
    EXPECT_EQ(last(), "fx\\speech\\resource_need21.wav");
    scenario_type = 2;
    director_->play_advisor_line(4);
    EXPECT_EQ(last(), "fx\\speech\\pop_falling.wav");
    director_->play_advisor_line(65);
    EXPECT_EQ(last(), "fx\\speech\\pop_falling.wav");
}

TEST_F(SpeechLinesTest, BuildingWreckMayRepeatWhileOtherNamedLinesMayNot) {
    put_speech("buildingwreck_01.wav");
    put_speech("General_Warning4.wav");
    director_->play_speech("buildingwreck_01.wav");
    director_->play_speech("buildingwreck_01.wav");
    // Two equal requests in a row fill both streams, so this name is exempt from the repeat rule.
    EXPECT_TRUE(sound_->stream_playing(3));
    EXPECT_TRUE(sound_->stream_playing(4));
    end_speech();
    director_->play_speech("General_Warning4.wav");
    director_->play_speech("general_warning4.wav");  // the same, whatever the case
    EXPECT_TRUE(sound_->stream_playing(3));
    EXPECT_FALSE(sound_->stream_playing(4));
    // play_speech records the bare name as given, without the folder, and the refused second
    // spelling does not replace it.
    EXPECT_EQ(last(), "General_Warning4.wav");
    // Idle only: nothing while speech plays.
    director_->play_speech_if_idle("buildingwreck_01.wav");
    // The wreck line may repeat, so only the idle check can have stopped it.
    EXPECT_EQ(last(), "General_Warning4.wav");
}

TEST_F(SpeechLinesTest, NamesTooLongForThePathAreRefused) {
    const std::string longest(53, 'a');  // "fx\speech\" + 53 characters fill 63 bytes
    director_->play_speech(longest.c_str());
    EXPECT_EQ(last(), longest);
    // One character more makes a path of 64 characters. The refusal leaves the recorded name
    // alone, so the old one still stands.
    director_->play_speech((longest + "b").c_str());
    EXPECT_EQ(last(), longest);
    director_->play_speech(nullptr);
    EXPECT_EQ(last(), longest);
}

TEST_F(SpeechLinesTest, VictoryLinesRunInTurnOrOnlyTheSeventh) {
    g_lord_records[1].key_buildings[KEY_BUILDING_CAMPGROUND].slot = 4;
    g_lord_records[1].lord_chimp = 12;
    g_game_facts.mission = 3;
    const char* with_camp[] = {"6", "7", "8", "6"};
    for (const char* n : with_camp) {
        director_->play_victory_line();
        EXPECT_EQ(last(), std::string("general_victory") + n + ".wav");
    }
    g_lord_records[1].lord_chimp = 0;  // the lord has fallen
    // After 6, 7, 8, 6 the turn stands at 7. Running freely, the checked calls (first, third and
    // fifth) would give 7, 6 and 8, so the later rounds show that the line is held at 7.
    for (int i = 0; i < 3; ++i) {
        director_->play_victory_line();
        EXPECT_EQ(last(), "general_victory7.wav");
        director_->play_victory_line();  // the counter moved on to 8: taken back to 7
    }
    director_->last_speech_name[0] = '\0';
    g_game_facts.game_mode = 6;  // the editor
    director_->play_victory_line();
    // Back to mode 0, so that the networked flag alone has to silence the second call; one check
    // covers both.
    g_game_facts.game_mode = 0;
    g_net_session.networked = 1;
    director_->play_victory_line();
    EXPECT_EQ(last(), "");
}

// Missions 10, 12, 15, 18 and 21 hear only line 7 at the end of a battle,
// as a lord without a campground or without his person does; their
// neighbours run through 6, 7 and 8.
TEST_F(SpeechLinesTest, FiveMissionsHearOnlyTheSeventhVictoryLine) {
    g_lord_records[1].key_buildings[KEY_BUILDING_CAMPGROUND].slot = 4;
    g_lord_records[1].lord_chimp = 12;
    struct Case {
        int32_t mission;
        bool quiet;
    };
    const Case cases[] = {{9, false},  {10, true},  {11, false}, {12, true},  {13, false}, {14, false}, {15, true},
                          {16, false}, {17, false}, {18, true},  {19, false}, {20, false}, {21, true},  {22, false}};
    for (const Case& c : cases) {
        g_game_facts.mission = c.mission;
        director_->victory_counter = 0;
        director_->play_victory_line();
        EXPECT_EQ(last(), c.quiet ? "general_victory7.wav" : "general_victory6.wav") << "mission " << c.mission;
    }
    g_lord_records[1].key_buildings[KEY_BUILDING_CAMPGROUND].slot = 0;
    g_lord_records[1].lord_chimp = 0;
}

TEST_F(SpeechLinesTest, NetworkWarningNeedsAMinuteWithoutHits) {
    director_->warn_at_most_every_minute();  // single player: never
    EXPECT_EQ(last(), "");
    g_net_session.networked = 1;
    host_.clock_ms = 70000;
    director_->warn_at_most_every_minute();
    EXPECT_EQ(last(), "General_Warning10.wav");
    director_->last_speech_name[0] = '\0';
    host_.clock_ms += 59000;
    director_->warn_at_most_every_minute();  // hit again within the minute
    // The clock is now 118 s past the warning but only 59 s past the last hit, and the hit is what
    // counts.
    host_.clock_ms += 59000;
    director_->warn_at_most_every_minute();  // and again: each hit restarts it
    EXPECT_EQ(last(), "");
    host_.clock_ms += 60000;
    // Exactly 60000 ms since the last hit is enough.
    director_->warn_at_most_every_minute();
    EXPECT_EQ(last(), "General_Warning10.wav");
}

}  // namespace
}  // namespace vk
