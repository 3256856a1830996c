// Why a placement was refused, as the player reads it: the text of the
// refusals text group (77) that the pointer shows on the hint line.
#pragma once

#include <cstdint>

namespace vk {

// Texts of the refusals group beyond the placement rules' reason words,
// for the refusals the rules give no reason for.
constexpr int32_t REFUSAL_TEXT_GENERAL = 0;
constexpr int32_t REFUSAL_TEXT_STEEP = 8;
constexpr int32_t REFUSAL_TEXT_BUILT = 9;
constexpr int32_t REFUSAL_TEXT_PERSON = 10;
constexpr int32_t REFUSAL_TEXT_WATER = 11;
constexpr int32_t REFUSAL_TEXT_TREES = 12;
constexpr int32_t REFUSAL_TEXT_FIELDS = 13;
constexpr int32_t REFUSAL_TEXT_GROUND = 14;
constexpr int32_t REFUSAL_TEXT_QUARRY = 15;
constexpr int32_t REFUSAL_TEXT_STORE_LIMIT = 16;
constexpr int32_t REFUSAL_TEXT_DRAWBRIDGE = 22;
constexpr int32_t REFUSAL_TEXT_LOOKOUT = 23;

// The text naming why the check just made (`check_placement` for the
// lord, the code, its footprint side and its corner at (x, y)) refused:
// the check's reason word when it gave one; for a later stockpile, granary
// or armoury held over one of the lord's own of its kind, the text of its
// rule (against one side of one you have); else the rule of the first cell
// of the footprint, then of its extra areas (the parade grounds, the keep's
// yards, the gate's towers), that refuses it; else the code's own rule
// (a quarry off stone, a full count of empty stores, a drawbridge without
// its gatehouse, a lookout tower without a wooden wall); else the general
// text.
int32_t placement_refusal_text(int32_t lord, int32_t x, int32_t y, int32_t code, int32_t size);

}  // namespace vk
