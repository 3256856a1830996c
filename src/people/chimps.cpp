/*
 * Keeps the person table, the fixed data of the person types and the lists of who stands on which
 * tile. A tile's list starts in the world map, runs through the persons' next_chimp and ends at
 * slot 0. Linking rebuilds the list in slot order and sets the crowding delays. A move therefore
 * takes the person out while its old tile is still stored, changes the tile and links it again. A
 * damaged list leads to a queued repair chore, and a counter decides when the repair pass runs.
 * Saved records are checked against the table limits.
 */
#include "people/chimps.h"

#include "buildings/structures.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "people/work_cycles.h"
#include "people/workers/bread_chain.h"
#include "platform/core/math_scratch.h"
#include "platform/savedata/save_chunk_table.h"
#include "world/region_links.h"
#include "world/world_map.h"

#include <array>
#include <cstring>
#include <iterator>

namespace vk {

// The constructor runs during static initialization and already calls reset_store_warnings and
// reset_bread_chain, so those two must not depend on objects that are built later.
ChimpManager g_chimp_manager;

namespace {
// The frame layout and the parts' offsets are presentation too: the siege
// tower stacks its sprite parts by the view's facing.
const PresentationBits CHIMP_PRESENTATION_BITS[] = {
    {offsetof(Chimp, gfx_no), 4, 0xFF},        {offsetof(Chimp, screen_rect), 8, 0xFF},
    {offsetof(Chimp, sprite_dx), 4, 0xFF},     {offsetof(Chimp, selected), 2, 0xFF},
    {offsetof(Chimp, drop_height), 2, 0xFF},   {offsetof(Chimp, view_facing), 2, 0xFF},
    {offsetof(Chimp, teleport_lift), 4, 0xFF}, {offsetof(Chimp, vanish), 4, 0xFF},
    {offsetof(Chimp, order_mark), 4, 0xFF},    {offsetof(Chimp, part2_gfx_no), 8, 0xFF},
    {offsetof(Chimp, frame_layout), 4, 0xFF},  {offsetof(Chimp, part_offset), 6, 0xFF},
};
// Several rows above name one field but cover two neighbours: the 4 bytes from sprite_dx include
// sprite_dy. These checks stop the build if the record is rearranged and a row would cover the
// wrong bytes.
static_assert(offsetof(Chimp, sprite_dy) == offsetof(Chimp, sprite_dx) + 2);
static_assert(offsetof(Chimp, drop_offset) == offsetof(Chimp, drop_height) + 1);
static_assert(offsetof(Chimp, order_mark_value) == offsetof(Chimp, order_mark) + 2);
static_assert(offsetof(Chimp, part3_gfx_no) == offsetof(Chimp, part2_gfx_no) + 4);
}  // namespace

// The row count comes from the array itself, so a new row above needs no change here.
const PresentationMask CHIMP_PRESENTATION = {sizeof(Chimp), CHIMP_PRESENTATION_BITS,
                                             static_cast<int32_t>(std::size(CHIMP_PRESENTATION_BITS))};

// The index is the type number, so the order of the rows matters: row 22 is the archer, and the
// flag rows and recruit costs below use the same numbers. A row put in the middle would shift the
// later types. Missing rows at the end would be filled with zeros without an error.
const ChimpTypeInfo CHIMP_TYPE_TABLE[CHIMP_TYPES] = {
    {"null", 18, 1, 0, 0, 1, 1, 2500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"peasant", 17, 1, 0, 1, 1, 1, 2500, 15000, 15000, 0, 0, 0, 0, 1, 0, 0, 26, 42},
    {"burning_man", 119, 1, 0, 0, 1, 1, 2500, 15000, 15000, 0, 0, 0, 0, 1, 1, 0, 26, 42},
    {"woodcutter", 19, 1, 1, 1, 2, 1, 10000, 15000, 15000, 0, 0, 0, 0, 0, 0, 1, 26, 42},
    {"fletcher", 20, 1, 1, 1, 3, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"tunneler", 106, 1, 0, 0, 1, 1, 10000, 5000, 15000, 0, 0, 0, 0, 1, 1, 1, 26, 42},
    {"hunter", 89, 1, 1, 1, 1, 1, 5000, 15000, 15000, 0, 0, 0, 0, 0, 0, 1, 26, 42},
    {"quarry_mason", 32, 1, 1, 1, 2, 1, 10000, 15000, 15000, 0, 0, 0, 0, 0, 0, 1, 26, 42},
    {"quarry_grunt", 32, 1, 1, 1, 2, 1, 10000, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"quarry_ox", 21, 1, 0, 0, 3, 1, 2500, 15000, 15000, 0, 0, 1, 1, 1, 1, 0, 26, 42},
    {"pitchman", 73, 1, 1, 1, 1, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"farmer_wheat", 33, 1, 1, 1, 2, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"farmer_hops", 33, 1, 1, 1, 1, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"farmer_apples", 33, 1, 1, 1, 1, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"farmer_cattle", 33, 1, 1, 1, 1, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"miller", 37, 1, 1, 1, 1, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"baker", 36, 1, 1, 1, 2, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"brewer", 53, 1, 1, 1, 3, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"poleturner", 74, 1, 1, 1, 3, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"blacksmith", 59, 1, 1, 1, 3, 1, 10000, 15000, 15000, 0, 0, 0, 0, 0, 0, 1, 26, 42},
    {"armourer", 102, 1, 1, 1, 3, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"tanner", 75, 1, 1, 1, 3, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 1, 26, 42},
    {"archer", 18, 1, 0, 0, 1, 1, 10000, 2000, 15000, 1, 1, 0, 0, 0, 1, 1, 26, 42},
    {"xbowman", 41, 1, 0, 0, 2, 1, 15000, 1500, 5000, 0, 0, 0, 0, 0, 1, 1, 26, 42},
    {"spearman", 39, 1, 0, 0, 1, 1, 10000, 3500, 15000, 1, 1, 0, 0, 0, 1, 1, 26, 42},
    {"pikeman", 40, 1, 0, 0, 2, 1, 50000, 1000, 3000, 0, 1, 0, 0, 0, 1, 1, 26, 42},
    {"maceman", 43, 1, 0, 0, 1, 1, 15000, 1000, 5000, 1, 1, 0, 0, 0, 1, 1, 26, 42},
    {"swordsman", 42, 1, 0, 0, 4, 1, 30000, 150, 2500, 0, 0, 0, 0, 0, 1, 1, 26, 42},
    {"knight", 44, 2, 0, 0, 1, 0, 20000, 150, 2500, 0, 0, 0, 0, 0, 1, 1, 26, 42},
    {"ladderman", 35, 1, 0, 0, 1, 0, 5000, 4000, 15000, 0, 0, 0, 0, 0, 1, 0, 26, 42},
    {"engineer", 86, 1, 0, 0, 1, 1, 5000, 15000, 15000, 0, 1, 0, 0, 0, 1, 0, 26, 42},
    {"miner1", 61, 1, 1, 1, 2, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 1, 0, 26, 42},
    {"miner2", 61, 1, 1, 1, 2, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"priest", 96, 1, 1, 1, 2, 1, 2500, 15000, 15000, 0, 0, 0, 0, 1, 1, 0, 26, 42},
    {"healer", 133, 1, 1, 1, 2, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"drunkard", 81, 1, 0, 0, 5, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 1, 1, 26, 42},
    {"innkeeper", 147, 1, 1, 1, 3, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"monk", 109, 1, 0, 0, 2, 1, 15000, 15000, 15000, 0, 0, 0, 0, 0, 1, 1, 26, 42},
    {"", 18, 1, 0, 0, 1, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 1, 0, 26, 42},
    {"catapult", 62, 2, 0, 0, 6, 0, 10000, 300, 1500, 0, 0, 1, 0, 1, 1, 0, 75, 55},
    {"trebuchet", 84, 3, 0, 0, 1, 0, 12000, 200, 1000, 0, 0, 1, 0, 1, 1, 0, 75, 55},
    {"mangonel", 83, 2, 0, 0, 1, 0, 10000, 1200, 1500, 0, 0, 1, 0, 1, 1, 0, 75, 55},
    {"trader", 78, 1, 0, 0, 2, 1, 2500, 15000, 15000, 0, 0, 0, 0, 1, 1, 0, 26, 42},
    {"trader_horse", 77, 1, 0, 0, 2, 1, 2500, 15000, 15000, 0, 0, 0, 0, 1, 1, 0, 26, 42},
    {"deer", 91, 1, 0, 0, 1, 1, 2500, 15000, 15000, 0, 0, 0, 1, 1, 1, 0, 26, 32},
    {"wolf", 92, 1, 0, 0, 2, 1, 5000, 4000, 10000, 0, 0, 0, 1, 1, 1, 1, 26, 22},
    {"rabbit", 93, 1, 0, 0, 2, 1, 1000, 15000, 15000, 0, 0, 0, 1, 1, 1, 0, 18, 12},
    {"bear", 94, 1, 0, 0, 1, 1, 20000, 15000, 15000, 0, 0, 0, 1, 1, 1, 1, 26, 42},
    {"crow", 17, 1, 0, 0, 1, 1, 2500, 15000, 15000, 0, 0, 0, 1, 1, 1, 0, 26, 42},
    {"seagull", 17, 1, 0, 0, 1, 1, 2500, 15000, 15000, 0, 0, 0, 1, 1, 1, 0, 26, 42},
    {"siege_tent", 82, 1, 0, 0, 1, 1, 2500, 15000, 15000, 0, 0, 1, 0, 1, 1, 0, 75, 55},
    {"cow", 63, 1, 0, 0, 3, 1, 2500, 15000, 15000, 0, 0, 1, 1, 1, 1, 0, 75, 55},
    {"dog", 95, 1, 0, 0, 1, 1, 3000, 15000, 15000, 0, 0, 0, 1, 1, 1, 1, 26, 12},
    {"fireman", 182, 1, 1, 1, 1, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 0, 0, 26, 42},
    {"ghost", 188, 1, 0, 0, 1, 1, 500000, 50, 50, 0, 0, 0, 0, 0, 1, 0, 26, 42},
    {"lord", 100, 1, 0, 0, 2, 1, 50000, 250, 1000, 0, 0, 0, 0, 0, 1, 1, 26, 42},
    {"lady", 99, 1, 0, 0, 5, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 1, 0, 26, 42},
    {"jester", 101, 1, 0, 0, 1, 1, 2500, 15000, 15000, 0, 0, 0, 0, 0, 1, 1, 26, 42},
    {"siege_tower", 124, 3, 0, 0, 3, 0, 240000, 3000, 8000, 0, 0, 1, 0, 1, 1, 0, 75, 55},
    {"battering_ram", 123, 3, 0, 0, 3, 0, 150000, 3000, 8000, 0, 0, 1, 0, 1, 1, 0, 75, 55},
    {"portable_shield", 121, 1, 0, 0, 3, 1, 4000, 50, 150, 0, 0, 1, 0, 1, 1, 0, 75, 55},
    {"ballista", 120, 2, 0, 0, 1, 1, 10000, 2000, 3000, 0, 0, 1, 0, 1, 1, 0, 75, 55},
    {"chicken", 126, 1, 0, 0, 1, 1, 2500, 15000, 15000, 0, 0, 0, 1, 0, 1, 0, 26, 12},
    {"mother", 127, 1, 0, 0, 2, 1, 60000, 15000, 15000, 0, 0, 0, 1, 0, 1, 0, 26, 42},
    {"child", 128, 1, 0, 0, 2, 1, 60000, 15000, 15000, 0, 0, 0, 1, 0, 1, 0, 26, 42},
    {"juggler", 131, 1, 0, 0, 2, 1, 2500, 15000, 15000, 0, 0, 0, 1, 0, 1, 0, 26, 42},
    {"fire_eater", 132, 1, 0, 0, 2, 1, 2500, 150000, 15000, 0, 0, 0, 1, 0, 1, 0, 26, 42},
    {"cage_dog", 92, 1, 0, 0, 2, 1, 6000, 4000, 10000, 0, 0, 0, 1, 0, 1, 1, 26, 42},
    {"burning_animal_big", 185, 1, 0, 0, 1, 1, 2500, 0, 0, 0, 0, 0, 0, 0, 1, 0, 26, 42},
    {"burning_animal_small", 186, 1, 0, 0, 1, 1, 2500, 0, 0, 0, 0, 0, 0, 0, 1, 0, 26, 42},
};

namespace {

// The two table sizes are used by the record check: a group reference may be 0 to 499 and a plant
// reference 0 to 1999.
constexpr int32_t TRIBE_SLOTS = 500;   // the group table (chunk 1016)
constexpr int32_t PLANT_SLOTS = 2000;  // the plant table (chunk 1014)
// Tile flags that keep a ladder off a neighbour.
constexpr uint32_t LADDER_BLOCKING_FLAGS = IMPASSABLE_MASK | TILE_WALL;
// Pins the combined mask, so a change to one of its parts stops the build here instead of silently
// changing where ladders count.
static_assert(LADDER_BLOCKING_FLAGS == 0x4a5015b1u);

// Builds the flags as one flat array with a block of 70 types for each row, so row 1 of type 22 is
// at 1 * 70 + 22 = 92. What is not set stays 0, and type 0 is not set in any row.
constexpr std::array<int8_t, CHIMP_TYPE_FLAG_ROWS * CHIMP_TYPES> make_type_flags() {
    std::array<int8_t, CHIMP_TYPE_FLAG_ROWS * CHIMP_TYPES> f{};
    auto set = [&f](int32_t row, int32_t type) { f[static_cast<size_t>(row * CHIMP_TYPES + type)] = 1; };
    // 0: the persons the fly swarms hurt.
    set(0, 1);
    // The ranges leave gaps on purpose of the table order: types 2, 9 and 34, which are
    // burning_man, quarry_ox and healer, keep 0 in this row.
    for (int32_t t = 3; t <= 8; ++t) set(0, t);
    for (int32_t t = 10; t <= 33; ++t) set(0, t);
    for (int32_t t = 35; t <= 38; ++t) set(0, t);
    for (int32_t t : {53, 56, 57, 65, 66}) set(0, t);
    // 1: ladders raised by laddermen: archer, spearman, maceman.
    for (int32_t t : {22, 24, 26}) set(1, t);
    // 2: the second ladder kind: archer, crossbowman, spearman, maceman.
    for (int32_t t : {22, 23, 24, 26}) set(2, t);
    // 3 to 5: the three gate kinds, every type 1..69.
    for (int32_t row = 3; row <= 5; ++row)
        for (int32_t t = 1; t < CHIMP_TYPES; ++t) set(row, t);
    // 6: every type 1..69 but the wild animals and birds 44..49.
    for (int32_t t = 1; t < CHIMP_TYPES; ++t)
        if (t < 44 || t > 49) set(6, t);
    return f;
}

// Computed when the program is built, so there is no setup call to make before the first lookup.
constexpr std::array<int8_t, CHIMP_TYPE_FLAG_ROWS* CHIMP_TYPES> CHIMP_TYPE_FLAGS = make_type_flags();

// What one recruit costs: gold, up to two goods by number with 0 in an unused place, and whether a
// horse is needed too.
struct RecruitCost {
    int16_t type;
    int16_t gold;
    int16_t goods[2];
    bool horse;
};
// Found by type and not by position, so the order is free. Type 28 costs 40 gold and the goods 22
// and 24 like type 27, and a horse in addition.
constexpr RecruitCost RECRUIT_COSTS[] = {
    {22, 12, {17, 0}, false},  {23, 20, {18, 23}, false}, {24, 8, {19, 0}, false},  {25, 20, {20, 24}, false},
    {26, 20, {21, 23}, false}, {27, 40, {22, 24}, false}, {28, 40, {22, 24}, true}, {5, 30, {0, 0}, false},
    {30, 30, {0, 0}, false},   {29, 4, {0, 0}, false},
};

// Returns null for a type that is not in the list; the three query functions below turn that into
// 0 or false.
const RecruitCost* recruit_cost(int32_t type) {
    for (const RecruitCost& r : RECRUIT_COSTS)
        if (r.type == type) return &r;
    return nullptr;
}

// Both ends belong to the range.
bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The tile a record says it stands on, with its row, or -1.
int32_t row_of_tile(int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return -1;
    return TILE_ROW[static_cast<size_t>(tile)];
}

}  // namespace

// Type 0 is valid and gives the row named "null"; a null pointer comes back just for numbers
// outside the table, so callers have to test for it.
const ChimpTypeInfo* chimp_type_info(int32_t type) {
    if (type < 0 || type >= CHIMP_TYPES) return nullptr;
    return &CHIMP_TYPE_TABLE[type];
}

// A row or type outside the table reads as a flag that is not set.
int32_t chimp_type_flag_of(int32_t type, int32_t row) {
    if (row < 0 || row >= CHIMP_TYPE_FLAG_ROWS || type < 0 || type >= CHIMP_TYPES) return 0;
    return CHIMP_TYPE_FLAGS[static_cast<size_t>(row * CHIMP_TYPES + type)];
}

// 0 means that the type is not in the recruit list, not that it is free.
int32_t chimp_recruit_gold(int32_t type) {
    const RecruitCost* r = recruit_cost(type);
    return r != nullptr ? r->gold : 0;
}

int32_t chimp_recruit_good(int32_t type, int32_t which) {
    const RecruitCost* r = recruit_cost(type);
    // An unlisted type and a wrong index both give 0, the same value as an unused place in the
    // list.
    if (r == nullptr || which < 0 || which > 1) return 0;
    return r->goods[which];
}

bool chimp_recruit_needs_horse(int32_t type) {
    const RecruitCost* r = recruit_cost(type);
    return r != nullptr && r->horse;
}

// ---------------------------------------------------------------------------
// The table.

ChimpManager::ChimpManager() {
    clear_all_chimps();
    // clear_all_chimps leaves this field and lost_chimps alone, so they get their start values
    // here.
    watched_chimp = 0;
    reroutes = 0;
    lost_chimps = 0;
}

// Empties the person table and its counters. The list heads in the world map are not touched, so
// they must not go on naming persons from before the call.
void ChimpManager::clear_all_chimps() {
    live_count = 0;
    reroutes = 0;
    selected_count = 0;
    std::memset(sync_selection_count, 0, sizeof(sync_selection_count));
    std::memset(slots, 0, sizeof(slots));
    // The mark starts at the full table size instead of growing with the persons.
    high_water = CHIMP_SLOTS;
    // A new or loaded game's first store warnings speak at once, and its
    // bread chain is counted from nothing.
    reset_store_warnings();
    reset_bread_chain();
}

// Goes further than clear_all_chimps: the selection bits, category lists, presence map, repair
// counter and the running slot are reset too.
void ChimpManager::reset_manager() {
    clear_all_chimps();
    watched_chimp = lost_chimps = 0;
    std::memset(selection_bits, 0, sizeof(selection_bits));
    box_foreign_owner = single_engine = 0;
    std::memset(category_counts, 0, sizeof(category_counts));
    std::memset(category_list, 0, sizeof(category_list));
    category_flag = push_point_x = push_point_y = 0;
    recruit_fail_reason = repair_counter = 0;
    std::memset(presence, 0, sizeof(presence));
    current_chimp = animation_finished = 0;
}

// ---------------------------------------------------------------------------
// Tile person lists.

void ChimpManager::link_chimp_to_tile(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr) return;
    // A step that has just crossed a tile edge takes over its next tile here. The person must be
    // out of its old list by then, because unlinking looks in the list of the stored tile.
    if (c->crossed != 0) {
        c->tile_x = c->next_tile_x;
        c->tile_y = c->next_tile_y;
        c->tile = c->next_tile;
    }
    insert_chimp_in_tile_list(chimp, c->tile);
}

void ChimpManager::insert_chimp_in_tile_list(int32_t chimp, int32_t tile) {
    Chimp* c = at(chimp);
    if (c == nullptr || tile < 0 || tile >= MAP_TILES) return;
    c->elbowed = 0;
    // Hidden persons are not listed on a tile; relink_chimp_to_tile clears the mark first and then
    // comes here.
    if (c->hidden != 0) return;
    c->neutral_colour = 0;
    int16_t& head = g_world_map.unit_list_head[tile];
    // On an empty tile the person is the whole list: it has place 0 and no successor, and the
    // crowding rule below has nothing to compare.
    if (head == 0) {
        head = static_cast<int16_t>(chimp);
        c->next_chimp = 0;
        return;
    }
    // Copy the list with the chimp in slot order; a damaged list (a slot
    // outside the table, a cycle) ends the copy.
    static int16_t list[CHIMP_LIST_LIMIT + 1];
    int32_t n = 0;
    bool placed = false;
    for (int32_t s = head; s != 0 && n < CHIMP_LIST_LIMIT; s = slots[s].next_chimp) {
        if (at(s) == nullptr) break;
        if (s == chimp) continue;  // already listed: keep one entry
        // The person goes in front of the first higher slot, so 11 put into 4, 9, 15 gives 4, 9,
        // 11, 15. A fixed order keeps the list independent of who arrived first.
        if (!placed && s > chimp) {
            list[n++] = static_cast<int16_t>(chimp);
            placed = true;
            if (n >= CHIMP_LIST_LIMIT) break;
        }
        list[n++] = static_cast<int16_t>(s);
    }
    if (!placed) {
        if (n >= CHIMP_LIST_LIMIT) n = CHIMP_LIST_LIMIT - 1;
        list[n++] = static_cast<int16_t>(chimp);
    }
    // The whole list is chained anew from the copy, the last entry gets 0 as its end, and elbowed
    // becomes the place in the list, counted from 0.
    head = list[0];
    for (int32_t i = 0; i < n; ++i) {
        Chimp& e = slots[list[i]];
        e.next_chimp = i + 1 < n ? list[i + 1] : 0;
        e.elbowed = static_cast<int16_t>(i);
    }
    // Crowding: walkers slower than the fastest on the tile, and every
    // fastest one after the first, are slowed by their place in the list.
    int32_t fastest = 20;
    for (int32_t i = 0; i < n; ++i) {
        const Chimp& e = slots[list[i]];
        // A smaller base_step_delay means a faster walker, so the minimum is sought. Persons that
        // stand do not count.
        if (e.walk_state == WALK_PATH && e.base_step_delay < fastest) fastest = e.base_step_delay;
    }
    bool free_walker_seen = false;
    for (int32_t i = 0; i < n; ++i) {
        Chimp& e = slots[list[i]];
        // A delay that is still running is kept; step_chimp lowers it, and a new one is given at a
        // later linking.
        if (e.walk_state != WALK_PATH || e.sloth != 0) continue;
        if (e.base_step_delay > fastest) {
            // With walkers of delay 1, 1 and 3 in places 0, 1 and 2, the first goes free, the
            // second gets 1 / 2 + 1 = 1 and the third 2 / 2 + 1 = 2. Persons further back
            // therefore fall behind more.
            e.sloth = static_cast<int16_t>(e.elbowed / 2 + 1);
        } else if (e.base_step_delay == fastest) {
            if (free_walker_seen) e.sloth = static_cast<int16_t>(e.elbowed / 2 + 1);
            free_walker_seen = true;
        }
    }
}

// Takes a person out of the list of the given tile. If it is not in that list, the list stays as
// it is, but the person's own link and place are still cleared.
void ChimpManager::unlink_chimp_from_tile_at(int32_t chimp, int32_t tile) {
    Chimp* c = at(chimp);
    if (c == nullptr || tile <= 0 || tile >= MAP_TILES) return;
    c->elbowed = 0;
    int16_t& head = g_world_map.unit_list_head[tile];
    if (head == chimp) {
        head = c->next_chimp;
    } else {
        int32_t s = head;
        // The step limit ends the search in a list that has become a circle.
        for (int32_t steps = 0; s != 0 && steps < CHIMP_LIST_LIMIT; ++steps) {
            Chimp* e = at(s);
            if (e == nullptr) break;
            if (e->next_chimp == chimp) {
                // The predecessor is joined to the successor, which has to happen before the
                // person's own link is cleared below.
                e->next_chimp = c->next_chimp;
                break;
            }
            s = e->next_chimp;
        }
    }
    c->next_chimp = 0;
}

// Works with the tile stored in the record, so it has to be called before that tile is changed.
void ChimpManager::unlink_chimp_from_tile(int32_t chimp) {
    const Chimp* c = at(chimp);
    if (c != nullptr) unlink_chimp_from_tile_at(chimp, c->tile);
}

int32_t ChimpManager::chimp_in_tile_list(int32_t chimp) const {
    const Chimp* c = at(chimp);
    if (c == nullptr) return 0;
    // Persons that are not active or are hidden do not belong in a list, so their absence is
    // reported as being in order.
    if (c->status != CHIMP_ACTIVE || c->hidden != 0) return 1;
    if (c->tile <= 0 || c->tile >= MAP_TILES) return 0;
    int32_t s = g_world_map.unit_list_head[c->tile];
    for (int32_t steps = 0; s != 0 && steps < CHIMP_LIST_LIMIT; ++steps) {
        if (s == chimp) return 1;
        const Chimp* e = at(s);
        if (e == nullptr) break;
        s = e->next_chimp;
    }
    return 0;
}

// Stops the person where it is and hides it from its tile. The path length, route link and
// destination are kept; stop_chimp_movement or relink_chimp_to_tile brings it back into the list.
void ChimpManager::stop_and_unlink_chimp(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr) return;
    c->path_step = 0;
    c->walk_state = WALK_STANDING;
    c->sub_step = 8;
    c->hidden = 1;
    c->crossed = 0;
    c->fight_cooldown = 0;
    unlink_chimp_from_tile(chimp);
}

// Stops the person at once and makes it visible. It is linked again just if it was hidden, since a
// visible person is expected to be in its list already.
void ChimpManager::stop_chimp_movement(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr) return;
    const bool was_hidden = c->hidden != 0;
    c->path_step = 0;
    c->walk_state = WALK_STANDING;
    c->sub_step = 8;
    c->hidden = 0;
    c->crossed = 0;
    c->fight_cooldown = 0;
    if (was_hidden) link_chimp_to_tile(chimp);
}

// Empties the path without a sudden halt: walk_state and sub_step stay, so a walker at sub-step 3
// still goes on to the next tile centre, finds no step left and stands. Clearing route_link keeps
// step_chimp from planning another leg.
void ChimpManager::clear_chimp_path(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr) return;
    c->path_step = 0;
    c->path_length = 0;
    c->fight_cooldown = 0;
    c->route_link = 0;
}

// Does nothing for a person that is not hidden, so calling it twice is harmless.
void ChimpManager::relink_chimp_to_tile(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr || c->hidden == 0) return;
    c->hidden = 0;
    link_chimp_to_tile(chimp);
}

void ChimpManager::place_chimp_at_tile(int32_t chimp, int32_t x, int32_t y, int32_t z) {
    Chimp* c = at(chimp);
    const int32_t tile = tile_at(x, y);
    if (c == nullptr || tile < 0) return;
    c->path_step = 0;
    c->walk_state = WALK_STANDING;
    c->sub_step = 8;
    c->crossed = 0;
    // Has to come before the tile fields change, since it searches the list of the old tile.
    // crossed was cleared above so that the linking below does not put the person on an old next
    // tile.
    unlink_chimp_from_tile(chimp);
    // The centre of the tile in eighths: x = 10 gives 84.
    c->fine_x = static_cast<int16_t>(x * 8 + 4);
    c->fine_y = static_cast<int16_t>(y * 8 + 4);
    c->z = static_cast<int16_t>(z);
    c->tile_x = c->next_tile_x = static_cast<int16_t>(x);
    c->tile_y = c->next_tile_y = static_cast<int16_t>(y);
    c->tile = c->next_tile = tile;
    link_chimp_to_tile(chimp);
    update_sprite_offset(chimp);
}

// Brings the coordinates in line with the stored tile index, which wins when they disagree. The
// tile itself stays the same, so the tile list needs no change.
void ChimpManager::snap_chimp_to_stored_tile(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr) return;
    const int32_t y = row_of_tile(c->tile);
    if (y < 0) return;
    const int32_t x = tile_x(c->tile, y);
    // If both agree nothing is touched, so a person between two centres keeps its fine position.
    if (x == c->tile_x && y == c->tile_y) return;
    c->fine_x = static_cast<int16_t>(x * 8 + 4);
    c->fine_y = static_cast<int16_t>(y * 8 + 4);
    c->tile_x = c->next_tile_x = static_cast<int16_t>(x);
    c->tile_y = c->next_tile_y = static_cast<int16_t>(y);
    c->next_tile = c->tile;
    update_sprite_offset(chimp);
}

int32_t ChimpManager::tile_has_raised_ladder(int32_t tile) const {
    if (tile < 0 || tile >= MAP_TILES) return 0;
    int32_t s = g_world_map.unit_list_head[tile];
    for (int32_t steps = 0; s != 0 && steps < CHIMP_LIST_LIMIT; ++steps) {
        const Chimp* e = at(s);
        if (e == nullptr) break;
        // The ladder is not a mark on the map: it exists as long as a ladderman in the holding
        // state is in the tile's list.
        if (e->type == PERSON_LADDERMAN && e->ai_status == AI_LADDERMAN_HOLDING) return 1;
        s = e->next_chimp;
    }
    return 0;
}

int32_t ChimpManager::neighbour_has_working_ladderman(int32_t tile, int32_t row) const {
    // The neighbour lookup needs the right row, so a row that does not belong to the tile gives 0
    // at once.
    if (row_of_tile(tile) != row) return 0;
    // Every second direction is tried, which makes four of the eight neighbours.
    for (int32_t d = 0; d < 8; d += 2) {
        const int32_t n = neighbour_of(g_world_map, tile, row, d);
        if (n < 0 || n >= MAP_TILES) continue;
        if ((g_world_map.tile_flags[n] & LADDER_BLOCKING_FLAGS) != 0) continue;
        if (g_world_map.unit_list_head[n] == 0) continue;
        if (tile_has_raised_ladder(n) != 0) return 1;
    }
    return 0;
}

void ChimpManager::check_tile_chimp_list(int32_t tile) {
    // In a network game the check pauses while a synchronization or a wait is going on.
    if (g_net_session.networked != 0 && (g_net_session.sync_state != 0 || g_net_session.wait_state != 0)) return;
    // A counter other than 0 means that a repair was already asked for, so no second chore is
    // queued.
    if (repair_counter != 0 || tile < 0 || tile >= MAP_TILES) return;
    bool damaged = false;
    int32_t s = g_world_map.unit_list_head[tile];
    if (s < 0 || s >= CHIMP_SLOTS) {
        damaged = true;
    } else {
        for (int32_t steps = 0; s != 0; ++steps) {
            const Chimp* e = at(s);
            if (e == nullptr || steps >= CHIMP_LIST_LIMIT) {  // a bad link or a cycle
                damaged = true;
                break;
            }
            // A person on another tile is a sign of damage, except while it uses a teleport, when
            // the stored tile and the list may differ.
            if (e->tile != tile && e->using_teleport == 0) {
                damaged = true;
                break;
            }
            s = e->next_chimp;
        }
    }
    if (!damaged) return;
    // Blocks further requests until repair_tile_chimp_lists has put the counter back to 0.
    repair_counter = 1;
    g_net_session.queue_chore(CHORE_REPAIR_TILE_LISTS);
}

// The counter decides what a call does. At 0 nothing happens; from 100, which
// start_tile_list_repair sets, this call goes through the whole map. After a request alone it
// counts from 1, and the call that reaches 50 sets it to 0, so that a chore that did not arrive
// can be asked for again.
void ChimpManager::repair_tile_chimp_lists() {
    if (repair_counter >= 100) {
        repair_counter = 0;
        for (int32_t tile = 0; tile < MAP_TILES; ++tile) {
            int16_t& head = g_world_map.unit_list_head[tile];
            // A head outside the table cannot be followed, so the list of this tile is emptied.
            if (head < 0 || head >= CHIMP_SLOTS) {
                head = 0;
                continue;
            }
            int32_t s = head;
            for (int32_t steps = 0; s != 0; ++steps) {
                const Chimp* e = at(s);
                if (e == nullptr || steps >= CHIMP_LIST_LIMIT) {
                    // A bad link or a cycle: the list ends before it.
                    head = 0;
                    break;
                }
                if (e->tile != tile && e->using_teleport == 0) {
                    head = e->next_chimp >= 0 && e->next_chimp < CHIMP_SLOTS ? e->next_chimp : 0;
                    break;
                }
                s = e->next_chimp;
            }
        }
    } else if (repair_counter > 0) {
        if (++repair_counter >= 50) repair_counter = 0;
    }
}

// Adds the owner's bit to the person's tile and the tiles around it. Bits are combined, so owners
// with the bits 2 and 4 near the same tile leave 6 there; places outside the map are skipped.
void ChimpManager::mark_chimp_presence(int32_t chimp) {
    const Chimp* c = at(chimp);
    if (c == nullptr) return;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t t = tile_at(c->tile_x + dx, c->tile_y + dy);
            if (t >= 0) presence[t] |= c->owner_bit;
        }
}

int32_t ChimpManager::turn_toward(Chimp& c, int32_t x, int32_t y) {
    // The result comes back in a shared field of g_math, so it is read before another calculation
    // can replace it.
    g_math.direction8_from_delta(c.tile_x, c.tile_y, x, y);
    const int32_t dir = g_math.direction;
    if (dir < 0 || dir > 7 || dir == c.facing) return 0;
    // The turn takes the shorter way, one eighth per call. From 1 to 7 the difference is (7 - 1 +
    // 16) % 8 = 6, more than 4, so the person turns back to 0 first. A half turn, 4, goes upward.
    const int32_t clockwise = (dir - c.facing + 16) % 8;  // 1..7
    const int32_t step = clockwise <= 4 ? 1 : -1;
    // The remainder of a negative number is negative in C++, so 8 is added: one step back from 0
    // gives -1 and then 7.
    c.facing = static_cast<int16_t>(((c.facing + step) % 8 + 8) % 8);
    // The facing on the screen depends on the map rotation and has to follow each turn: facing 1
    // with rotation 2 is seen as 7.
    c.view_facing = static_cast<int16_t>(((c.facing - g_world_map.rotation) % 8 + 8) % 8);
    return 1;
}

int32_t ChimpManager::turn_chimp_toward_chimp(int32_t chimp, int32_t other) {
    Chimp* c = at(chimp);
    const Chimp* o = at(other);
    if (c == nullptr || o == nullptr) return 0;
    return turn_toward(*c, o->tile_x, o->tile_y);
}

int32_t ChimpManager::turn_chimp_toward_tile(int32_t chimp, int32_t x, int32_t y) {
    Chimp* c = at(chimp);
    if (c == nullptr) return 0;
    return turn_toward(*c, x, y);
}

int32_t ChimpManager::turn_chimp_toward_building(int32_t chimp, int32_t building) {
    Chimp* c = at(chimp);
    const Structure* b = g_structure_table.at(building);
    if (c == nullptr || b == nullptr) return 0;
    // Turns toward the tile stored for the building, not toward its nearest side.
    return turn_toward(*c, b->tile_x, b->tile_y);
}

// Sets the fight direction in one go, not in steps as turn_toward does, and leaves the walking
// direction alone. Fine positions are compared, so two persons on the same tile can still have a
// direction between them.
void ChimpManager::face_chimp_toward_chimp(int32_t chimp, int32_t other) {
    Chimp* c = at(chimp);
    const Chimp* o = at(other);
    if (c == nullptr || o == nullptr) return;
    g_math.direction8_from_delta(c->fine_x, c->fine_y, o->fine_x, o->fine_y);
    int32_t dir = g_math.direction;
    if (dir < 0 || dir > 7) return;
    // The knight is set one eighth further back, so direction 0 becomes 7 and direction 3 becomes
    // 2.
    if (c->type == PERSON_KNIGHT) dir = (dir + 7) % 8;
    c->fight_facing = static_cast<int16_t>(dir);
}

// Starts the movement from its first frame with sub-state 100, while start_sit_down uses 101. The
// seated mark is tested but not changed here; 0 means that the person was not sitting.
int32_t ChimpManager::start_stand_up(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr || c->seated == 0) return 0;
    c->anim_sub_state = 100;
    c->anim_frame_no = 0;
    return 1;
}

int32_t ChimpManager::start_sit_down(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr || c->seated != 0) return 0;
    c->anim_sub_state = 101;
    c->anim_frame_no = 0;
    return 1;
}

// ---------------------------------------------------------------------------
// The load check of the saved records.

bool chimp_record_is_valid(const Chimp& c) {
    if (!in_range(c.status, 0, CHIMP_STATUS_LAST)) return false;
    if (c.status == CHIMP_FREE) return true;  // never read while free
    // The type fields are used as table indexes later, so a number outside the table must not get
    // in.
    if (!in_range(c.type, 0, CHIMP_TYPES - 1)) return false;
    if (!in_range(c.queued_type, 0, CHIMP_TYPES - 1)) return false;
    if (!in_range(c.previous_type, 0, CHIMP_TYPES - 1)) return false;
    if (!in_range(c.player, 0, 8)) return false;
    // The coordinates and the tile index are each held to the map, but not compared with each
    // other; snap_chimp_to_stored_tile settles a difference when a walk starts.
    if (tile_at(c.tile_x, c.tile_y) < 0 || !in_range(c.tile, 0, MAP_TILES - 1)) return false;
    if (tile_at(c.next_tile_x, c.next_tile_y) < 0 || !in_range(c.next_tile, 0, MAP_TILES - 1)) return false;
    // The highest value is allowed because a finished path stands one past its last step: with 800
    // steps, path_step may be 800.
    if (!in_range(c.path_step, 0, 2 * CHIMP_PATH_BYTES) || !in_range(c.path_length, 0, 2 * CHIMP_PATH_BYTES))
        return false;
    // References to other persons.
    for (int32_t s : {int32_t{c.next_chimp}, int32_t{c.tribe_link}, int32_t{c.melee_target}, int32_t{c.hunt_target},
                      int32_t{c.leader_chimp}, int32_t{c.aim_claim}, int32_t{c.crew_members[0]},
                      int32_t{c.crew_members[1]}, int32_t{c.crew_members[2]}, int32_t{c.crew_members[3]}})
        if (!in_range(s, 0, CHIMP_SLOTS - 1)) return false;
    if (!in_range(c.shot_target, -2, CHIMP_SLOTS - 1)) return false;  // -1 searching, -2 none
    // References to buildings, links, groups and plants.
    for (int32_t b :
         {int32_t{c.building}, int32_t{c.target_building}, int32_t{c.supply_building}, int32_t{c.crew_building}})
        if (!in_range(b, 0, STRUCTURE_SLOTS - 1)) return false;
    if (!in_range(c.route_link, 0, REGION_LINK_GATES_ONLY)) return false;  // 200: a route planned again at its leg end
    if (!in_range(c.ladder_link, 0, REGION_LINK_SLOTS - 1)) return false;
    // The lower limit matters as much as the upper one, because a negative group number would
    // reach in front of its table.
    if (!in_range(c.tribe, 0, TRIBE_SLOTS - 1)) return false;
    if (!in_range(c.target_plant, 0, PLANT_SLOTS - 1)) return false;
    return true;
}

bool validate_chimp_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    // The size has to be exactly that of the full table, so the loop below cannot read past the
    // data.
    if (data == nullptr || size != sizeof(Chimp) * CHIMP_SLOTS) return false;
    // Slot 0 is the walker's scratch copy and never read as a person.
    for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
        Chimp c;
        // Copied into a record of its own, because the bytes of the chunk need not be aligned for
        // direct access.
        std::memcpy(&c, data + static_cast<size_t>(i) * sizeof(Chimp), sizeof(Chimp));
        // One bad record is enough to turn down the whole chunk.
        if (!chimp_record_is_valid(c)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The global table.

int32_t chimp_type_flag(int32_t chimp, int32_t row) {
    // Looks the flag up by the person's present type, so the answer can change when its type does.
    // A missing person has no flags.
    const Chimp* c = chimp_at(chimp);
    if (c == nullptr) return 0;
    return chimp_type_flag_of(c->type, row);
}

void clear_all_chimps() { g_chimp_manager.clear_all_chimps(); }

void repair_tile_chimp_lists() { g_chimp_manager.repair_tile_chimp_lists(); }
// Sets the counter to the value at which the next call of repair_tile_chimp_lists does the work;
// the lists are not touched here.
void start_tile_list_repair() { g_chimp_manager.repair_counter = 100; }

}  // namespace vk
