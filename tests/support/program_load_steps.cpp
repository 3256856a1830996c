// Every test of the program starts with the saved-data reader's steps that
// the program's start-up installs, in its order: the world's rebuild, the
// music's, the game's. Registered once a process can never be taken back,
// so a suite that installed them itself would change every load of the
// suites after it; installed here first, a load runs alike in any order of
// the suites and in a run of one suite alone.
#include "net/game_load_steps.h"
#include "platform/sound/music_director.h"
#include "world/world_chunks.h"

#include <gtest/gtest.h>

namespace vk::test {
namespace {

class ProgramLoadSteps : public ::testing::Environment {
public:
    void SetUp() override {
        install_world_load_step();
        install_music_load_steps();
        install_game_load_steps();
    }
};

[[maybe_unused]] const ::testing::Environment* const g_program_load_steps =
    ::testing::AddGlobalTestEnvironment(new ProgramLoadSteps);

}  // namespace
}  // namespace vk::test
