// The checks of the host's copy of one object in a resynchronisation,
// before it replaces this machine's: a record that the tick takes indexes,
// counts and cursors from is held to the rules of the same record in a
// saved game.
#pragma once

#include <cstdint>

namespace vk {

// True when the copy of object `position` of sync table `table` (its bytes
// as received, `length` of them) may be applied: a group record must pass
// the load's check of chunk 1016 (record 0, the selections' scratch copy,
// is written before every read); the other tables' objects are taken as
// they come.
bool resync_copy_acceptable(int32_t table, int32_t position, const uint8_t* bytes, uint32_t length);

}  // namespace vk
