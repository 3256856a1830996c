/*
 * Checks group records by comparing their indexes, counts and cursors with the tables' limits, and
 * accepts a whole chunk only if each record after record 0 passes.
 */
#include "military/tribe_checks.h"

#include "military/siege_ai.h"
#include "people/chimps.h"
#include "platform/savedata/save_chunk_table.h"

#include <cstring>

namespace vk {
namespace {

bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
// 0, meaning no person, passes.
bool person_ref(int32_t v) { return in_range(v, 0, CHIMP_SLOTS - 1); }

}  // namespace

bool tribe_record_valid(const Tribe& t) {
    if (t.state == TRIBE_FREE) return true;
    // State 1 and all other unknown values are refused.
    if (t.state != TRIBE_ACTIVE && t.state != TRIBE_DISBANDING) return false;
    if (!in_range(t.owner, 0, 8) || !in_range(t.group_type, TRIBE_KIND_NONE, TRIBE_KIND_SIEGE_LAST)) return false;
    if (!person_ref(t.leader) || !person_ref(t.person_target) || !in_range(t.member_count, 0, CHIMP_SLOTS - 1))
        return false;
    for (int16_t a : t.attackers)
        if (!person_ref(a)) return false;
    if (!in_range(t.attacker_cursor, 0, TRIBE_ATTACKERS - 1)) return false;
    if (!in_range(t.first_member_word, 0, TRIBE_MEMBER_WORDS - 1)) return false;
    if (!in_range(t.linked_group, 0, TRIBE_SLOTS - 1)) return false;
    // The index names a point but the count is a length, so a full route may have count 10 while
    // its index ends at 9.
    if (!in_range(t.waypoint_index, 0, TRIBE_WAYPOINTS - 1) || !in_range(t.waypoint_count, 0, TRIBE_WAYPOINTS))
        return false;
    if (!in_range(t.stance, 0, 2) || !in_range(t.force, -1, SIEGE_FORCES - 1)) return false;
    return in_range(t.common_type, 0, CHIMP_TYPES - 1);
}

bool validate_tribe_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    // The exact size, 520 x 500 = 260000 bytes, keeps the copies below inside the data.
    if (data == nullptr || size != sizeof(Tribe) * TRIBE_SLOTS) return false;
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        Tribe t;
        // Copied out because a byte pointer need not be aligned for a `Tribe`.
        std::memcpy(static_cast<void*>(&t), data + static_cast<size_t>(g) * sizeof(Tribe), sizeof t);
        if (!tribe_record_valid(t)) return false;
    }
    return true;
}

}  // namespace vk
