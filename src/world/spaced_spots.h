// Spaced spots for unit formations, taken from the last flood's queue.
#pragma once

#include <cstdint>

namespace vk {

// A formation spot from the last flood's queue (the unit groups'): from the
// group table's spot cursor, the entry with the smallest distance d (0 <
// d < 4,000) whose d differs from the start's by a multiple of the spacing,
// the earliest on ties; the walk ends after the first entry past the end of
// the flood (another stamp than the start's) or at entry 4,000. None found:
// entry 0, the start. The entry's x, y and index go to the group table's
// spot fields; the result is its tile.
int32_t next_spaced_queue_tile(int32_t spacing);

}  // namespace vk
