#include "people/chimps.h"

#include <array>
#include <cstring>

namespace vk {

ChimpManager g_chimp_manager;

namespace {

// Rows 1 to 6 of the person-type flags: the person types that may use a
// region link of that type.
constexpr int32_t TYPE_FLAG_ROWS = 7;

constexpr std::array<int8_t, TYPE_FLAG_ROWS * CHIMP_TYPES> make_type_flags() {
    std::array<int8_t, TYPE_FLAG_ROWS * CHIMP_TYPES> f{};
    // 1: ladders raised by laddermen: archer, spearman, maceman.
    for (int32_t t : {22, 24, 26}) f[1 * CHIMP_TYPES + t] = 1;
    // 2: the second ladder kind: archer, crossbowman, spearman, maceman.
    for (int32_t t : {22, 23, 24, 26}) f[2 * CHIMP_TYPES + t] = 1;
    // 3 to 5: the gates, every person type.
    for (int32_t row = 3; row <= 5; ++row)
        for (int32_t t = 0; t < CHIMP_TYPES; ++t) f[static_cast<size_t>(row * CHIMP_TYPES + t)] = 1;
    // 6: every type but 44 to 49.
    for (int32_t t = 0; t < CHIMP_TYPES; ++t)
        if (t < 44 || t > 49) f[static_cast<size_t>(6 * CHIMP_TYPES + t)] = 1;
    return f;
}

constexpr std::array<int8_t, TYPE_FLAG_ROWS * CHIMP_TYPES> CHIMP_TYPE_FLAGS = make_type_flags();

}  // namespace

Chimp* chimp_at(int32_t slot) {
    if (slot <= 0 || slot >= CHIMP_SLOTS) return nullptr;
    return &g_chimp_manager.slots[slot];
}

int32_t chimp_type_flag(int32_t chimp, int32_t row) {
    const Chimp* c = chimp_at(chimp);
    if (c == nullptr || row < 0 || row >= TYPE_FLAG_ROWS) return 0;
    if (c->type < 0 || c->type >= CHIMP_TYPES) return 0;
    return CHIMP_TYPE_FLAGS[static_cast<size_t>(row * CHIMP_TYPES + c->type)];
}

void clear_all_chimps() {
    std::memset(g_chimp_manager.slots, 0, sizeof(g_chimp_manager.slots));
    g_chimp_manager.high_water = CHIMP_SLOTS;
}

void upgrade_chimps_after_load(int32_t, int32_t) {}

void update_all_chimps() {}
void repair_tile_chimp_lists() {}
void build_enemy_list(int32_t) {}
void remove_chimp_if_serial(int32_t, int32_t) {}
void notify_engine_on_removed_tower(int32_t) {}
void transfer_chimps_of_lord(int32_t, int32_t) {}
void kill_player_chimps(int32_t) {}
void hurt_chimp_by_percent(int32_t, int32_t) {}
// The persons' own work builds this.
void kill_unowned_animals() {}

}  // namespace vk
