// The storyboard player: its waits last the same time at any frame rate,
// its command list holds 288 commands, a damaged command is refused and
// skipped; every story scene runs to its end on the data kit's files, each
// file it names there, and hands on to the screen that follows it.
#include "missions/story_scripts.h"
#include "missions/storyboard.h"

#include "platform/core/stopwatch.h"
#include "platform/display/display.h"
#include "platform/files/data_paths.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "support/child_process.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

constexpr uint64_t COUNTS_PER_SECOND = 1000000;

class StoryboardTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;

    void SetUp() override {
        set_host(&host_);
        host_.frequency = COUNTS_PER_SECOND;
        host_.counter = 5 * COUNTS_PER_SECOND;
        test::reset_front_end_state();
        g_cursor_set = CursorSet{};
        g_storyboard.campaign_completed = 0;
        storyboard_clear();
        story_frame_factor_override = 0.0f;
    }
    void TearDown() override {
        storyboard_clear();
        g_storyboard.campaign_completed = 0;
        g_cursor_set = CursorSet{};
        test::reset_front_end_state();
        set_host(nullptr);
    }

    // One frame of the story screen `seconds` after the last: the clocks move
    // on, the pacer measures the frame, the story runs.
    void frame(double seconds) {
        host_.counter += static_cast<uint64_t>(seconds * COUNTS_PER_SECOND + 0.5);
        host_.clock_ms += static_cast<uint32_t>(seconds * 1000 + 0.5);
        story_on_frame();
    }
};

// A wait of 180 frame units holds the story for three seconds, whether the
// frames come at 60 or at 30 a second (each frame then counts twice).
TEST_F(StoryboardTest, AWaitOf180LastsThreeSecondsAtSixtyAndThirtyFrames) {
    for (const int fps : {60, 30}) {
        storyboard_clear();
        storyboard_add_op1(STORY_OP_WAIT, 180);
        g_frame_pacer.start_frame_pacing();
        int frames = 0;
        while (!storyboard_ended() && frames < 1000) {
            frame(1.0 / fps);
            ++frames;
        }
        const double seconds = static_cast<double>(frames) / fps;
        EXPECT_GE(seconds, 2.95) << fps << " frames a second";
        EXPECT_LE(seconds, 3.05) << fps << " frames a second";
    }
}

// The list holds 288 commands: the 289th appended (a wait that would hold
// the story for good) is dropped, and the story ends once the 288th ran.
TEST_F(StoryboardTest, TheTwoHundredAndEightyNinthCommandIsDropped) {
    for (int i = 0; i < 287; ++i) storyboard_add_marker();
    storyboard_add_speakers(-1, -1, 1);
    EXPECT_EQ(g_storyboard.count, 288);
    storyboard_add_op1(STORY_OP_WAIT, 1000000);
    EXPECT_EQ(g_storyboard.count, 288);
    storyboard_run();
    EXPECT_TRUE(storyboard_ended());
    EXPECT_EQ(g_storyboard.index, 288);
    EXPECT_EQ(g_storyboard.speaker_layout, 1) << "the 288th command ran";
}

// An opcode outside the command set is refused when appended, and a damaged
// command met in the list is skipped: the commands after it still run.
TEST_F(StoryboardTest, ADamagedOpcodeIsRefusedAndSkipped) {
    for (const int32_t op : {0, -3, 40, 1000}) {
        storyboard_add_op(op);
        storyboard_add_op1(op, 5);
    }
    EXPECT_EQ(g_storyboard.count, 0);
    storyboard_add_marker();
    storyboard_add_speakers(-1, -1, 0);
    g_storyboard.commands[0].opcode = 77;  // damaged in the list
    storyboard_add_op1(STORY_OP_PANEL_MODE_2, 0);
    storyboard_run();
    EXPECT_TRUE(storyboard_ended());
    EXPECT_EQ(g_storyboard.panel_mode, 2);
}

// Texts the list cannot hold and commands naming texts outside it are
// refused; a wait for a steady picture passes at once.
TEST_F(StoryboardTest, BadTextsAndPicturesAreRefused) {
    const std::string long_text(1024, 'a');
    EXPECT_EQ(storyboard_add_text(long_text.c_str()), -1);
    EXPECT_EQ(storyboard_add_text("One"), 0);
    storyboard_add_text_box(STORY_OP_SHOW_TEXT, 1, 17, 0, 10, 10, 100, 0);
    storyboard_add_text_box(STORY_OP_SHOW_TEXT, -1, 17, 0, 10, 10, 100, 0);
    storyboard_add_text_fade_out(STORY_OP_FADE_OUT_TEXT, 4);
    storyboard_add_image(STORY_OP_SHOW_IMAGE, -2, 0, 0, 1);
    EXPECT_EQ(g_storyboard.count, 0);
    storyboard_add_image(STORY_OP_SHOW_IMAGE, 3, 0, 0, 1);
    storyboard_add_op1(STORY_OP_WAIT_IMAGE, 3);
    storyboard_add_image(STORY_OP_FADE_IN_IMAGE, 4, 0, 0, 1);
    storyboard_add_op1(STORY_OP_WAIT_IMAGE, 4);
    storyboard_run();
    EXPECT_EQ(g_storyboard.index, 3) << "steady picture 3 passes, fading picture 4 waits";
    for (int i = 0; i < 24; ++i) storyboard_add_image(STORY_OP_SHOW_IMAGE, 9, 0, 0, 1);
    g_storyboard.index = 4;
    storyboard_run();
    int used = 0;
    for (const StoryEffect& e : g_storyboard.effects) used += e.kind != STORY_EFFECT_FREE;
    EXPECT_EQ(used, STORY_EFFECTS) << "a full effect table takes no more";
}

// Skipping to the marker passes the commands before it, and the music of
// the part passed over is started.
TEST_F(StoryboardTest, SkipToMarkerRestartsTheSkippedMusic) {
    storyboard_add_marker();
    storyboard_add_op1(STORY_OP_WAIT, 1000);
    storyboard_add_music(5);
    storyboard_add_op1(STORY_OP_WAIT, 1000);
    storyboard_add_marker();
    storyboard_add_op1(STORY_OP_WAIT, 1000);
    storyboard_run();
    EXPECT_EQ(g_storyboard.index, 1);
    storyboard_skip_to_marker();
    EXPECT_EQ(g_storyboard.index, 4);
    EXPECT_EQ(g_sound_system.requested_track, 5);
}

// A narration line whose speech is missing waits as long as a reader
// takes: 4 frame units a character and 180 more (12 characters: 228).
TEST_F(StoryboardTest, AnUnspokenNarrationLineWaitsByItsLength) {
    for (const char* line : {"A short line", ""}) {
        storyboard_clear();
        const int32_t text = storyboard_add_text(line);
        ASSERT_EQ(text, 0);
        story_narration_line(text, "fx\\speech\\nobody_says_this.wav");
        int32_t wait = -1;
        for (int32_t i = 0; i < g_storyboard.count; ++i)
            if (g_storyboard.commands[i].opcode == STORY_OP_WAIT) wait = g_storyboard.commands[i].a[1];
        EXPECT_EQ(wait, 4 * static_cast<int32_t>(std::strlen(line)) + 180) << line;
    }
    storyboard_clear();
    const int32_t text = storyboard_add_text("A short line");
    story_narration_line(text, nullptr);
    EXPECT_EQ(g_storyboard.commands[g_storyboard.count - 1].a[1], 228);
}

// Each side of a conversation whose speech is missing waits by its own
// line: "Hold the gate!" (14 characters) 4 x 14 + 180 = 236, "Aye, my lord"
// (12) 228.
TEST_F(StoryboardTest, AnUnspokenExchangeWaitsByEachSidesLength) {
    storyboard_clear();
    const int32_t top = storyboard_add_text("Hold the gate!");
    const int32_t bottom = storyboard_add_text("Aye, my lord");
    story_conversation(0, 1);
    story_exchange(top, "fx\\speech\\nobody_says_this.wav", -1, 0, bottom, nullptr, -1, 0, 3);
    std::vector<int32_t> waits;
    for (int32_t i = 0; i < g_storyboard.count; ++i)
        if (g_storyboard.commands[i].opcode == STORY_OP_WAIT) waits.push_back(g_storyboard.commands[i].a[1]);
    EXPECT_EQ(waits, (std::vector<int32_t>{236, 228}));
}

// Which scenes bring their own music: the intro; the openings of missions
// 7, 16, 17, 20 and 21; the closings of 20 and 21 (the closing scene of the
// mission before, at phase 2); the epilogue none.
TEST_F(StoryboardTest, TheScenesThatBringTheirMusic) {
    struct Case {
        int32_t mission, phase, completed;
        bool music;
    };
    const Case cases[] = {
        {STORY_MISSION_INTRO, 0, 0, true},
        {7, 0, 0, true},
        {8, 0, 0, false},
        {16, 0, 0, true},
        {21, 0, 0, true},
        {21, 2, 0, true},
        {16, 2, 0, false},
        {22, 2, 0, true},
        {22, 2, 1, false},
        {22, 0, 0, false},
        {1, 1, 0, false},
        {20, 1, 0, true},
    };
    for (const Case& c : cases) {
        g_storyboard.campaign_completed = c.completed;
        EXPECT_EQ(story_scene_has_music(c.mission, c.phase), c.music) << c.mission << " " << c.phase;
    }
    g_storyboard.campaign_completed = 0;
}

// The story's own clicks: a release whose press came before the screen
// skips nothing; a right click ends the story; a left click skips to the
// next part.
TEST_F(StoryboardTest, ClicksOnTheStorySkip) {
    storyboard_add_op1(STORY_OP_WAIT, 1000);
    storyboard_add_marker();
    storyboard_add_op1(STORY_OP_WAIT, 1000);
    storyboard_add_marker();
    storyboard_add_op1(STORY_OP_WAIT, 1000);
    g_frame_pacer.start_frame_pacing();
    g_cursor_set.left_released = 1;
    frame(1.0 / 60);
    EXPECT_EQ(g_storyboard.index, 0) << "the release of a press made elsewhere";
    g_cursor_set = CursorSet{};
    g_cursor_set.left_pressed = 1;
    frame(1.0 / 60);
    g_cursor_set = CursorSet{};
    g_cursor_set.left_released = 1;
    frame(1.0 / 60);
    EXPECT_EQ(g_storyboard.index, 2);
    g_cursor_set = CursorSet{};
    g_cursor_set.right_pressed = 1;
    frame(1.0 / 60);
    g_cursor_set = CursorSet{};
    g_cursor_set.right_released = 1;
    frame(1.0 / 60);
    EXPECT_TRUE(storyboard_ended());
}

// --- the scenes on the data kit's files ---

class StoryScenes : public StoryboardTest {
protected:
    static std::string kit_;
    static bool kit_written_;
    static std::unique_ptr<TextSystem> saved_texts_;
    std::string previous_;
    Screen* saved_registry_ = nullptr;

    static void SetUpTestSuite() {
        const char* kit = std::getenv("VK_DATAKIT");
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (kit == nullptr || kit[0] == '\0') return;
        kit_ = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/story-kit";
        std::error_code ec;
        std::filesystem::remove_all(kit_, ec);
        // The kit's own output is read and dropped; its refusals go to the
        // test's standard error.
        test::ChildProcess run;
        kit_written_ = run.start(kit, {kit_, "folders", "text table", "story scenes", "front-end art"});
        if (kit_written_) run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
        kit_written_ = kit_written_ && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
    }

    void SetUp() override {
        StoryboardTest::SetUp();
        if (kit_.empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        ASSERT_TRUE(kit_written_) << "the data kit did not write its story files into " << kit_;
        char cwd[PATH_MAX];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        previous_ = cwd;
        ASSERT_EQ(::chdir(kit_.c_str()), 0);
        saved_texts_ = std::make_unique<TextSystem>(g_text_system);
        ASSERT_EQ(g_text_system.load_text_table(), 1);
        saved_registry_ = screen_registry;
        register_all_screens();
        g_display.create_display("test");
        g_sprite_store.bottom_slot_count = 0;
    }
    void TearDown() override {
        if (!previous_.empty()) {
            g_display.shutdown_display();
            screen_registry = saved_registry_;
            g_sprite_store.bottom_slot_count = 0;
            g_text_system = *saved_texts_;
            EXPECT_EQ(::chdir(previous_.c_str()), 0);
        }
        g_frontend_menus = FrontendMenus{};
        StoryboardTest::TearDown();
    }

    // Enters the story screen for the mission and phase and runs it to its
    // end (or the frame bound); returns the screen requested after it.
    int32_t written = 0;  // commands the scene wrote

    int32_t play(int32_t mission, int32_t phase, int32_t& frames) {
        GameFacts& f = g_game_facts;
        f.mission = mission;
        f.campaign_phase = phase;
        f.game_mode = GAME_MODE_MILITARY;
        g_screen_state.requested_screen = -1;
        g_screen_state.request_delay = -1;
        story_on_enter(SCREEN_STORY);
        written = g_storyboard.count;
        frames = 0;
        while (g_screen_state.requested_screen == -1 && frames < 40000) {
            frame(1.0 / 12);  // slow frames: each counts five frame units
            ++frames;
        }
        return g_screen_state.requested_screen;
    }

    static bool kit_has(const char* game_name) {
        std::string path;
        return resolve_data_path(game_name, path) && std::filesystem::is_regular_file(path);
    }
};

std::string StoryScenes::kit_;
bool StoryScenes::kit_written_ = false;
std::unique_ptr<TextSystem> StoryScenes::saved_texts_;

TEST_F(StoryScenes, EverySceneRunsToItsEndWithEveryFileItNames) {
    struct Case {
        int32_t mission, phase;
        int32_t next;
    };
    std::vector<Case> cases = {{1000, 0, SCREEN_PLAYER_NAME}};
    for (int32_t m = 1; m <= 21; ++m) cases.push_back({m, 0, SCREEN_BRIEFING});
    for (int32_t m = 2; m <= 22; ++m) cases.push_back({m, 2, SCREEN_CAMPAIGN_MAP});
    // With the campaign completed by the closing scene of mission 21: the epilogue, then the credits.
    cases.push_back({22, 2, SCREEN_CREDITS});
    for (const Case& c : cases) {
        int32_t frames = 0;
        const int32_t next = play(c.mission, c.phase, frames);
        const std::string what = "mission " + std::to_string(c.mission) + " phase " + std::to_string(c.phase);
        EXPECT_GT(written, 5) << what << ": the scene was written";
        EXPECT_LT(written, STORYBOARD_COMMANDS) << what << ": the whole scene fits the list";
        EXPECT_EQ(next, c.next) << what;
        EXPECT_LT(frames, 40000) << what << " ran to its end";
        EXPECT_GT(g_story_named_files.count, 0) << what;
        for (int32_t i = 0; i < g_story_named_files.count; ++i)
            EXPECT_TRUE(kit_has(g_story_named_files.names[i])) << what << ": " << g_story_named_files.names[i];
        // Every text the scene shows reads as words.
        for (int32_t t = 0; t < g_storyboard.text_count; ++t)
            EXPECT_GT(std::strlen(g_storyboard.texts[t]), 2u) << what << " text " << t;
    }
    EXPECT_EQ(g_frontend_menus.end_credits, 1) << "the epilogue leads to the closing credits";
    EXPECT_EQ(g_storyboard.campaign_completed, 0);
}

// The closing scene of mission 21 completes the campaign: the campaign map
// follows, and the next entry plays the epilogue; a scene whose picture is
// missing is skipped whole and the story hands on.
TEST_F(StoryScenes, TheLastClosingSceneLeadsToTheEpilogueAndAMissingPictureSkipsItsScene) {
    int32_t frames = 0;
    EXPECT_EQ(play(22, 2, frames), SCREEN_CAMPAIGN_MAP);
    EXPECT_EQ(g_storyboard.campaign_completed, 1);
    EXPECT_EQ(g_game_facts.campaign_phase, 2);
    EXPECT_EQ(play(22, 2, frames), SCREEN_CREDITS);
    EXPECT_EQ(g_storyboard.campaign_completed, 0);

    std::filesystem::rename("gfx/narrbase.tgx", "gfx/narrbase.away");
    EXPECT_EQ(play(5, 2, frames), SCREEN_CAMPAIGN_MAP) << "the closing scene of mission 4 is skipped";
    EXPECT_EQ(g_storyboard.count, 0);
    EXPECT_LE(frames, 1);
    std::filesystem::rename("gfx/narrbase.away", "gfx/narrbase.tgx");
}

}  // namespace
}  // namespace vk
