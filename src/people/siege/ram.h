// The battering ram (type 59): crewed by four engineers, it drives where its
// group sends it; next to its target tile (a wall or a building, given by the
// group in `Chimp.target_tile`, `Chimp.target_x`, `Chimp.target_y`) it turns
// to it and swings, one blow of 50 per swing that always counts in full.
// When the target is gone it follows a breached wall through its region
// link or asks its group task (`Chimp.task`) for the next target.
#pragma once

#include <cstdint>

namespace vk {

// The damage of one blow of the ram.
constexpr int32_t RAM_BLOW_DAMAGE = 50;
// Entries of the swing (1..15, then 16 held 6 times); the blow lands on 10.
constexpr int32_t RAM_SWING_ENTRIES = 21;
constexpr int32_t RAM_BLOW_ENTRY = 10;

void behave_battering_ram();

}  // namespace vk
