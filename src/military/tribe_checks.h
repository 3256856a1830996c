// The check of a group record that comes from outside the tick: a saved
// game's chunk 1016, or the host's copy of one record in a
// resynchronisation. Every value of a used record that the groups' code
// takes as an index, a count or a cursor must lie inside its table before
// the record replaces the running game's.
#pragma once

#include "military/tribe_table.h"

#include <cstdint>

namespace vk {

class StagedChunks;

// One record: a free record (state 0) is never read; a used one (state 2
// or 3) names an owner 0..8, a group kind 0..23, persons 0..1499 (leader,
// attackers, person target), a member count 0..1499, a first member word
// 0..99, an attacker cursor 0..9, a linked group 0..499, a waypoint index
// 0..9 with a count 0..10, a stance 0..2, a planner force -1..49 and a
// common person type 0..69.
bool tribe_record_valid(const Tribe& t);

// Chunk 1016: the 500 records (record 0, the selections' scratch copy that
// every selection command writes before it reads it, is not checked).
bool validate_tribe_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);

}  // namespace vk
