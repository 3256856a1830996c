/*
 * Turns a refused placement into the number of the text that explains it. placement_refusal_text
 * asks its sources in turn and the first answer wins: the stored reason, the rule for stores, the
 * cells of the footprint, the extra areas, and last a text chosen by the building code. The stored
 * reason lives in g_world_map, so the call must follow the check it explains, with the same
 * arguments and before another check replaces the reason.
 */
#include "ui/ingame/placement_refusals.h"

#include "buildings/building_types.h"
#include "buildings/footprints.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "world/tile_flags.h"
#include "world/tile_searches.h"
#include "world/world_map.h"

namespace vk {

namespace {

// An unlisted refusal gives the general text, which placement_refusal_text takes as no answer, so
// the search then goes on to the next source.
int32_t text_of_tile_refusal(int32_t refusal) {
    switch (refusal) {
        case TILE_REFUSAL_HEIGHT:
        case TILE_REFUSAL_SLOPE: return REFUSAL_TEXT_STEEP;
        case TILE_REFUSAL_BUILT: return REFUSAL_TEXT_BUILT;
        case TILE_REFUSAL_PERSON: return REFUSAL_TEXT_PERSON;
        case TILE_REFUSAL_WATER: return REFUSAL_TEXT_WATER;
        case TILE_REFUSAL_PLANT: return REFUSAL_TEXT_TREES;
        case TILE_REFUSAL_FIELD: return REFUSAL_TEXT_FIELDS;
        case TILE_REFUSAL_GROUND: return REFUSAL_TEXT_GROUND;
        default: return REFUSAL_TEXT_GENERAL;
    }
}

// The first refusing cell of a square, as a text; the general text when
// every cell takes the building.
int32_t square_refusal(int32_t lord, int32_t code, int32_t x, int32_t y, int32_t n) {
    for (int32_t i = 0; i < n * n; ++i) {
        const FootprintCell c = footprint_table_cell(i, n);
        const int32_t t = tile_at(x + c.x, y + c.y);
        // Cells off the map have no tile to ask about and are passed over, so a square wholly off
        // the map ends in the general text.
        if (t < 0) continue;
        const int32_t refusal = placement_tile_refusal(t, lord, code);
        if (refusal != TILE_REFUSAL_NONE) return text_of_tile_refusal(refusal);
    }
    return REFUSAL_TEXT_GENERAL;
}

// A later stockpile, granary or armoury held over one of the lord's own of
// its kind: what fits is the store's rule (against one side of one you
// have), which the text of that rule says; 0 for any other placement.
int32_t store_over_its_kind(int32_t lord, int32_t x, int32_t y, int32_t code, int32_t size) {
    struct Store {
        int32_t code, type, key_kind, text;
    };
    static constexpr Store STORES[] = {
        {BUILD_CODE_GOODS_YARD, BUILDING_GOODS_YARD, KEY_BUILDING_GOODS_YARD, PLACEMENT_REASON_GOODS_YARD},
        {BUILD_CODE_GRANARY, BUILDING_GRANARY, KEY_BUILDING_GRANARY, PLACEMENT_REASON_GRANARY},
        {BUILD_CODE_ARMOURY, BUILDING_ARMOURY, KEY_BUILDING_ARMOURY, PLACEMENT_REASON_ARMOURY},
    };
    const WorldMap& m = g_world_map;
    for (const Store& s : STORES) {
        if (s.code != code) continue;
        const LordRecord* l = g_lords_state.lord(lord);
        // The rule needs an earlier store to build against. With slot 0 in the lord's key building
        // of that kind, the other sources must explain the refusal.
        if (l == nullptr || l->key_buildings[s.key_kind].slot == 0) return 0;
        for (int32_t i = 0; i < size * size; ++i) {
            const FootprintCell c = footprint_table_cell(i, size);
            const int32_t t = tile_at(x + c.x, y + c.y);
            if (t < 0) continue;
            const Structure* b = live_building_on(m, t);
            // Either test is enough: a live building of the same type and owner, or, where no live
            // building stands, a fixed tile whose building code and wall owner match.
            if (b != nullptr && b->type == s.type && b->owner == lord) return s.text;
            // The lanes between a stockpile's piles belong to it too.
            if (b == nullptr && (m.tile_flags[t] & TILE_WALL_FIXED) != 0 && m.building_code[t] == s.type &&
                wall_owner(m, t) == lord)
                return s.text;
        }
    }
    return 0;
}

}  // namespace

int32_t placement_refusal_text(int32_t lord, int32_t x, int32_t y, int32_t code, int32_t size) {
    const WorldMap& m = g_world_map;
    if (m.placement_reason != 0) return m.placement_reason;
    if (const int32_t text = store_over_its_kind(lord, x, y, code, size); text != 0) return text;
    // REFUSAL_TEXT_GENERAL is 0 and also means that no cell gave a reason, so it must not end the
    // search here or in the loop below.
    if (int32_t text = square_refusal(lord, code, x, y, size); text != REFUSAL_TEXT_GENERAL) return text;
    PlacementArea areas[PLACEMENT_AREAS_MAX];
    const int32_t count = placement_extra_areas(code, areas);
    for (int32_t k = 0; k < count; ++k) {
        // The extra areas are squares of their own side, offset from the footprint's corner: with
        // x = 40 and dx = -3 the scan starts at 37.
        const int32_t text = square_refusal(lord, code, x + areas[k].dx, y + areas[k].dy, areas[k].side);
        if (text != REFUSAL_TEXT_GENERAL) return text;
    }
    // Reached only when neither a stored reason nor a cell explained the refusal, so the cause is
    // taken from the kind of building alone.
    switch (code) {
        case BUILD_CODE_QUARRY: return REFUSAL_TEXT_QUARRY;
        case BUILD_CODE_GOODS_YARD:
        case BUILD_CODE_GRANARY:
        case BUILD_CODE_ARMOURY: return REFUSAL_TEXT_STORE_LIMIT;
        case BUILD_CODE_DRAWBRIDGE: return REFUSAL_TEXT_DRAWBRIDGE;
        case BUILD_CODE_TOWER_1: return REFUSAL_TEXT_LOOKOUT;
        default: return REFUSAL_TEXT_GENERAL;
    }
}

}  // namespace vk
