/*
 * Runs the interior light of a store from its pile timer and turns a granary's or armoury's stock
 * into one picture frame per pile. store_pile_frames copies the stock into a scratch array, and
 * fill_store_piles uses that array up pile by pile, so the building record stays as it was.
 * store_pile_slots has to be asked for the same type, since frame p belongs to slot p.
 */
#include "buildings/stores.h"

#include "buildings/building_types.h"
#include "buildings/goods_ids.h"
#include "buildings/structures.h"

#include <algorithm>

namespace vk {

void light_store_interior(int32_t slot) {
    Structure* s = g_structure_table.used(slot);
    if (s == nullptr) return;
    if (s->pile_timer > 0) {
        s->working = 1;
        --s->pile_timer;
    } else {
        s->pile_timer = 0;
        s->working = 0;
    }
    g_structure_table.fade_working_animation(slot);
}

void fill_store_piles(int32_t* undrawn, const int32_t* units_per_pile, const int32_t* frame_before, int32_t kinds,
                      int32_t* frames, int32_t piles) {
    for (int32_t p = 0; p < piles; ++p) {
        int32_t best = -1;
        for (int32_t k = 0; k < kinds; ++k)
            if (undrawn[k] > 0 && (best < 0 || undrawn[k] > undrawn[best])) best = k;
        if (best < 0) {
            frames[p] = 0;
            continue;
        }
        // The clamp keeps a pile at one unit or more, so a pile that found a kind draws something.
        // With 40 bread and 20 cheese the piles take 32 bread (frame 32), 16 cheese (32 + 16 =
        // 48), 8 bread (frame 8) and 4 cheese (frame 36).
        const int32_t amount = std::min(undrawn[best], std::clamp(units_per_pile[best], 1, STORE_PILE_UNITS_MAX));
        undrawn[best] -= amount;
        frames[p] = frame_before[best] + amount;
    }
}

namespace {

constexpr int32_t FOOD_KINDS = 4;
constexpr int32_t GRANARY_PILES = 16;
// Units of a pile by food kind: bread, cheese, meat, apples.
constexpr int32_t FOOD_PILE_UNITS[FOOD_KINDS] = {32, 16, 16, 8};
constexpr int32_t FOOD_FRAME_BEFORE[FOOD_KINDS] = {0, 32, 64, 96};
// The pile frames' part slots, in pile order.
constexpr int8_t GRANARY_PILE_SLOTS[GRANARY_PILES] = {0, 1, 2, 3, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

constexpr int32_t WEAPON_KINDS = GOOD_METAL_ARMOUR - GOOD_BOWS + 1;
constexpr int32_t ARMOURY_PILES = 4;
constexpr int32_t WEAPON_PILE_UNITS[WEAPON_KINDS] = {16, 16, 16, 16, 16, 16, 16, 16};
// Bows to leather armour after the foods' 128 goods frames; metal armour
// from the shields' pictures.
constexpr int32_t WEAPON_FRAME_BEFORE[WEAPON_KINDS] = {128, 144, 160, 176, 192, 208, 224, 0};
constexpr int8_t ARMOURY_PILE_SLOTS[ARMOURY_PILES] = {9, 11, 17, 19};

static_assert(GRANARY_PILES <= STORE_PILES_MAX && ARMOURY_PILES <= STORE_PILES_MAX);

}  // namespace

int32_t store_pile_slots(int32_t type, const int8_t** slots) {
    if (type == BUILDING_GRANARY) {
        *slots = GRANARY_PILE_SLOTS;
        return GRANARY_PILES;
    }
    if (type == BUILDING_ARMOURY) {
        *slots = ARMOURY_PILE_SLOTS;
        return ARMOURY_PILES;
    }
    *slots = nullptr;
    return 0;
}

bool store_pile_frames(const Structure& s, int32_t* frames) {
    if (s.type == BUILDING_GRANARY) {
        if (s.total_held <= 0) return false;
        int32_t undrawn[FOOD_KINDS];
        // Needs the foods to be numbered in a row from GOOD_BREAD in the tables' order; a negative
        // stock counts as none.
        for (int32_t k = 0; k < FOOD_KINDS; ++k) undrawn[k] = std::max(0, s.stock[GOOD_BREAD + k]);
        fill_store_piles(undrawn, FOOD_PILE_UNITS, FOOD_FRAME_BEFORE, FOOD_KINDS, frames, GRANARY_PILES);
        return true;
    }
    // An empty armoury still answers true, with 0 in its four frames, unlike an empty granary.
    if (s.type == BUILDING_ARMOURY) {
        int32_t undrawn[WEAPON_KINDS];
        for (int32_t k = 0; k < WEAPON_KINDS; ++k) undrawn[k] = std::max(0, s.stock[GOOD_BOWS + k]);
        fill_store_piles(undrawn, WEAPON_PILE_UNITS, WEAPON_FRAME_BEFORE, WEAPON_KINDS, frames, ARMOURY_PILES);
        return true;
    }
    return false;
}

}  // namespace vk
