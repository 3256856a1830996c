// The session: the one object that describes the local player's place in a
// game, present in single player too.
#pragma once

#include <cstdint>

namespace vk {

struct NetSession {
    int32_t networked = 0;    // 1 while a networked game runs
    int32_t local_slot = 1;   // the local lord, 1..8
    int32_t sender_slot = 1;  // the acting lord while a command runs
    int32_t stop_ticks = 0;   // set by a tick: the frame runs no further ticks
    int32_t chore_latency = 0;
    int32_t session_speed = 40;
    int32_t catch_up_speed = 1;
    int32_t sync_state = 0;
};

extern NetSession g_net_session;

void receive_packets();
void close_session();
void parse_launch_args(const char* command_line);
void autosave_tick();
void net_frame_duties();

// The command ring: executes the commands due at the current tick.
void run_due_chores();

// Logic tick pacing: how many ticks this frame owes (0 to 11).
int32_t ticks_to_run(int32_t slot);
// The time owed to the simulation, in milliseconds.
extern int32_t tick_accumulator;

}  // namespace vk
