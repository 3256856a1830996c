// The screens before the main menu: the start-up picture (screen 3), the
// intro video (48) and the greeting (40), which greets the player by name
// and goes on to the main menu, or first asks for a name.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t GREETING_NAME_SIZE = 80;
constexpr int32_t GREETING_FILE_SIZE = 80;

struct GreetingRecord {
    char first_name[GREETING_NAME_SIZE];
    char speech_file[GREETING_FILE_SIZE];
};
static_assert(sizeof(GreetingRecord) == 160);

struct StartupState {
    int32_t greeted = 0;
    uint32_t greeted_time = 0;
    int32_t december_14_greeted = 0;
    int32_t december_25_greeted = 0;
    int32_t startup_pressed = 0;
    uint32_t intro_start_time = 0;
};

extern StartupState g_startup_state;

// The first greeting record whose name stands in the player's name as a
// whole word, -1 for none.
int32_t find_greeting(const char* player_name);
// The greeting of the day for a local date: 1 on 14 December, 2 on 25
// December, 0 otherwise.
int32_t dated_greeting(int32_t month, int32_t day);
// Replaces the local date the greeting reads (tests); null restores it.
using LocalDateSource = void (*)(int32_t& month, int32_t& day);
void set_local_date_source(LocalDateSource source);

// The greeting screen's on_enter.
void greet_player(int32_t screen);
// Screen 48's frame: from 800 ms after the video started, a click closes it,
// and once it has ended the greeting screen follows.
void intro_frame();

struct WidgetList;
extern WidgetList g_startup_list;

void register_startup_screens();

}  // namespace vk
