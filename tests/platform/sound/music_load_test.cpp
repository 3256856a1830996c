#include "buildings/structures.h"
#include "people/chimps.h"
#include "net/state_list.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/sound_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace vk {
namespace {

// A saved game carries the music director's state; the load takes it up under
// the music lock and leaves the lock free for the music timer afterwards.
TEST(MusicLoad, SavedStateComesBackAndTheLockIsFreeAfterwards) {
    // Whatever records earlier tests built by hand, the saved game starts
    // from empty tables.
    clear_structure_slots();
    clear_all_chimps();
    install_music_load_steps();
    MusicDirectorState& state = g_sound_system.music.state;
    state = MusicDirectorState{};
    state.music_mood = 2;
    state.peace_cycle = 3;
    state.silence_index = 4;

    std::vector<uint8_t> file;
    ASSERT_EQ(g_save_file_reader.build_saved_game(g_save_chunk_table, file), SAVE_OK);
    state = MusicDirectorState{};
    ASSERT_EQ(g_save_file_reader.load_saved_game_from(file.data(), file.size(), g_save_chunk_table), SAVE_OK);
    EXPECT_EQ(state.music_mood, 2);
    EXPECT_EQ(state.peace_cycle, 3);
    EXPECT_EQ(state.silence_index, 4);

    // Another thread takes the lock at once (waiting at most five seconds).
    auto locked = std::make_shared<std::promise<void>>();
    std::future<void> done = locked->get_future();
    std::thread([locked] {
        const auto lock = g_sound_system.lock_music();
        locked->set_value();
    }).detach();
    EXPECT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

}  // namespace
}  // namespace vk
