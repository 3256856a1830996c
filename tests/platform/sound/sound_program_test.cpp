// The sound system across the program's start-up and shut-down.
#include "platform/app/frame_ticks.h"
#include "platform/app/win_main.h"
#include "platform/core/stopwatch.h"
#include "platform/files/scratch_folder.h"
#include "platform/sound/sound_test_support.h"
#include "support/front_end_state.h"
#include "ui/screens.h"

#include <algorithm>
#include <cstdlib>

namespace vk {
namespace {

// In a scratch folder: the program reads and writes its settings file in
// the working folder.
class SoundInTheProgram : public test::ScratchFolder {
protected:
    test::ScriptedHost host;
    Screen* saved_registry_ = nullptr;

    void SetUp() override {
        test::ScratchFolder::SetUp();
        saved_registry_ = screen_registry;
    }

    // Runs the program to its end with the autotest's instructions.
    void run_program(const char* instructions) {
        host.audio_ok = true;
        set_host(&host);
        setenv("VALDREMARK_AUTOTEST", instructions, 1);
        g_display.shutdown_display();
        g_display = Display{};
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_net_session = NetSession{};
        g_frame_ticks = FrameTicks{};
        g_frame_timer = Stopwatch{};
        WindowMessage activate;
        activate.kind = Msg::ActivateApp;
        activate.key = 1;
        host.queue.push_back(activate);
        g_sound_system.use_music_timer = true;  // as in the program
        EXPECT_EQ(win_main(""), 0);
    }

    void TearDown() override {
        unsetenv("VALDREMARK_AUTOTEST");
        g_display.shutdown_display();
        g_display = Display{};
        set_host(nullptr);
        screen_registry = saved_registry_;  // the program registered its screens
        test::reset_front_end_state();
        test::ScratchFolder::TearDown();
    }
};

TEST_F(SoundInTheProgram, DeviceOpensAtStartUpAndTimerAndDeviceEndAtShutDown) {
    // On the machine's clock, as in play (a clock that moves on as it is read).
    host.millis_step = 1;
    run_program("clock=real,quit=3");
    auto at = [this](const char* entry) {
        return std::find(host.log.begin(), host.log.end(), entry) - host.log.begin();
    };
    const auto size = static_cast<ptrdiff_t>(host.log.size());
    ASSERT_LT(at("open_audio"), size);
    ASSERT_LT(at("close_audio"), size);
    EXPECT_LT(at("create_window:Valdremark"), at("open_audio"));
    EXPECT_LT(at("destroy_window"), at("close_audio"));
    EXPECT_FALSE(g_sound_system.music_timer_running());
    EXPECT_EQ(g_sound_system.driver_open, 0);
    EXPECT_EQ(host.audio_source, nullptr);
}

TEST_F(SoundInTheProgram, AnUnattendedRunOnTheGamesClockOpensNoDevice) {
    // The sound plays by the game's clock: the device is never asked for,
    // no timer thread runs, and the next start is the device's again.
    run_program("quit=3");
    for (const std::string& entry : host.log) {
        EXPECT_NE(entry, "open_audio");
        EXPECT_NE(entry, "close_audio");
    }
    EXPECT_FALSE(g_sound_system.music_timer_running());
    EXPECT_EQ(g_sound_system.driver_open, 0);
    EXPECT_FALSE(g_sound_system.paced_by_game_clock());
}

}  // namespace
}  // namespace vk
