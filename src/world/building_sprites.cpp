/*
 * Draws the parts of a building that lie over its tiles: body sprite, moving parts, flags, status
 * icons and health bar. building_look copies the fields needed from the Structure record into a
 * BuildingLook, and building_look_in_view adapts that copy to the turned view, so the record keeps
 * its unturned frames. draw_building_tile_sprites picks the drawing routine from a tile's
 * appearance bits. The routines share the global palette and the store's clip, so those that draw
 * save them first and restore them at the end.
 */
#include "world/building_sprites.h"

#include "buildings/game_tick.h"
#include "buildings/stores.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/sprites/sprite_store.h"
#include "net/game_facts.h"
#include "world/object_draw.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <algorithm>
#include <utility>
#include <cstring>

namespace vk {

// Holds a slot together with its serial. draw_building_parts compares both, so a new building in
// the same slot does not inherit the shown health bar.
ShownForeignBuilding g_shown_foreign_building;


// Where the record keeps the fields that have no name of their own yet:
// the flash request in the word at 194, the busy icon at 198, the parts'
// hidden flag in the word at 220, the type's second state at 282, the
// alert icon and the iron mine's part level in the bytes at 602 and 603,
// the body's hidden flag in the byte at 658.
namespace {

// One more than the tick at which the local player last lit the stores of
// each type (0 never): machine-local, never part of the game.
constexpr int32_t LIT_TYPES = 128;
int32_t g_stores_lit_after[LIT_TYPES] = {};

// A lit store shows its piles, fully faded in.
void show_lit_piles(const Structure& s, BuildingLook& l) {
    // store_pile_slots tells which part slots the piles use, and store_pile_frames fills the
    // frames in the same order. If either yields nothing the look is left as it was.
    const int8_t* slots = nullptr;
    const int32_t piles = store_pile_slots(s.type, &slots);
    int32_t frames[STORE_PILES_MAX];
    if (piles == 0 || !store_pile_frames(s, frames)) return;
    for (int32_t k = 0; k < piles; ++k) l.part_frames[slots[k]] = frames[k];
    l.has_parts = 1;
    // Stage 5 lies outside the fading range 1 to 4 used by draw_building_parts, so the piles come
    // out opaque.
    l.fade_stage = 5;
}

}  // namespace

void light_stores_here(int32_t type) {
    // Stored plus one so that a lighting at tick 0 is not taken for never. Types outside the table
    // are ignored.
    if (type >= 0 && type < LIT_TYPES) g_stores_lit_after[type] = tick_counter + 1;
}

// True on the tick of the lighting and the one after: lit at tick 500, the table holds 501 and the
// answer is yes at 500 and 501. To stay lit, a type must be lit again and again.
bool stores_lit_here(int32_t type) {
    if (type < 0 || type >= LIT_TYPES || g_stores_lit_after[type] == 0) return false;
    const int32_t lit = g_stores_lit_after[type] - 1;
    // The lower bound turns away an entry from a later tick, as may be left when the counter has
    // been set back.
    return tick_counter >= lit && tick_counter <= lit + 1;
}

BuildingLook building_look(const Structure& s) {
    BuildingLook l{};
    l.colour = s.owner_extra;
    l.sprite_dx = s.anchor_x;
    l.sprite_dy = s.anchor_y;
    l.draw_frame = s.work_frame;
    l.draw_collection = s.sprite_set;
    l.draw_enabled = s.may_work;
    l.has_parts = s.parts_shown;
    // Part slot k lies at byte 56 + 4k of the record, so slot 20 falls on byte 136. The check
    // breaks the build if the layout moves, as the copy below would then read other fields.
    static_assert(offsetof(Structure, work_fields) == 56 && offsetof(Structure, work_136) == 136);
    std::memcpy(l.part_frames, reinterpret_cast<const uint8_t*>(&s) + 56, sizeof l.part_frames);
    // Copied as bytes because the record holds this word as raw storage; set_building_parts_hidden
    // writes it the same way.
    std::memcpy(&l.parts_hidden, s.carried_220, sizeof l.parts_hidden);
    l.fade_stage = s.working_fade;
    l.draw_level = s.overlay_fade;
    l.flash = s.carried_194;
    l.busy_icon = s.carried_198;
    l.sprite_hidden = s.carried_658;
    l.alert_icon = s.carried_602[0];
    l.type_state = s.work_state;
    l.type_substate = s.carried_282;
    l.part_level = s.carried_602[1];
    // Must come after the copies, because the lit piles replace frames and the fade stage taken
    // from the record.
    if (stores_lit_here(s.type)) show_lit_piles(s, l);
    return l;
}

// The gates' leaf and crack slots of each axis, and the towers' join slots.
constexpr int32_t LEAF_SLOT_AXIS_80 = 9;
// The slot numbers must agree with the part lists below, where the gates use 9 and 10 for the
// leaves and 13 to 20 for the cracks.
constexpr int32_t LEAF_SLOT_AXIS_81 = 10;
constexpr int32_t CRACK_SLOTS_AXIS_80 = 13;
constexpr int32_t CRACK_SLOTS_AXIS_81 = 17;
constexpr int32_t GATE_CRACK_SLOTS = 4;
constexpr int32_t TOWER_JOIN_SLOTS_A = 1;
constexpr int32_t TOWER_JOIN_SLOTS_B = 3;

// Returns the look as the turned view needs it. Only gates, drawbridges and four tower types
// depend on the turn; for the rest the copy comes back unchanged.
BuildingLook building_look_in_view(const Structure& s, int32_t rotation) {
    BuildingLook l = building_look(s);
    const int32_t turn = (rotation / 2) & 3;  // quarter turns of the view
    if (turn == 0) return l;
    int32_t* f = l.part_frames;
    switch (s.type) {
        case BUILDING_GATE_MAIN:
        case BUILDING_GATE_INNER:
        // A half turn shows the gate along its own axis again, so only odd quarter turns move
        // anything.
        case BUILDING_GATE_WOOD: {
            // A quarter turn shows the gate across the other axis: each axis'
            // leaf and cracks move to the other axis' slots, the leaf in the
            // other axis' numbering (stone gates: entry + 6 on axis 80, the
            // entry on axis 81; the wooden gate's closed leaf: 6 or 8).
            if ((turn & 1) == 0) break;
            const int32_t shift = s.type == BUILDING_GATE_WOOD ? -2 : 6;
            // Both leaves are read before either slot is written. With a stone gate, frame 3 in
            // the axis 81 slot becomes frame 9 in the axis 80 slot; a 0 stays 0, since it means no
            // leaf.
            const int32_t leaf_80 = f[LEAF_SLOT_AXIS_80], leaf_81 = f[LEAF_SLOT_AXIS_81];
            f[LEAF_SLOT_AXIS_80] = leaf_81 != 0 ? leaf_81 + shift : 0;
            f[LEAF_SLOT_AXIS_81] = leaf_80 != 0 ? leaf_80 - shift : 0;
            if (s.type == BUILDING_GATE_WOOD) break;
            for (int32_t k = 0; k < GATE_CRACK_SLOTS; ++k)
                std::swap(f[CRACK_SLOTS_AXIS_80 + k], f[CRACK_SLOTS_AXIS_81 + k]);
            break;
        }
        case BUILDING_DRAWBRIDGE: {
            // The record holds the frames of the bridge's own facing; the view
            // sees facing (variant - rotation) mod 8: the same step of the other
            // facing's run of eight frames, and its chain.
            const int32_t own = (s.variant & 7) / 2;
            // The extra + 8 keeps the remainder positive. With variant 2 and rotation 4, own is 1
            // and seen is (6 / 2) = 3, so the body moves on by 16 frames.
            const int32_t seen = (((s.variant & 7) - rotation) % 8 + 8) % 8 / 2;
            l.draw_frame += (seen - own) * 8;
            // The chains go through a copy because the slots are rewritten in a different order.
            // In the example above, the chain of slot 1 ends up in slot 3.
            int32_t chains[4];
            for (int32_t k = 0; k < 4; ++k) chains[k] = f[k];
            for (int32_t k = 0; k < 4; ++k) f[(k + seen - own + 4) % 4] = chains[k];
            break;
        }
        case BUILDING_TOWER_2:
        case BUILDING_TOWER_3:
        case BUILDING_TOWER_4:
        case BUILDING_TOWER_5: {
            // The joins the record holds are the unturned view's (sides 1 and
            // 2); a turned view shows the pieces of the sides now facing it.
            const int32_t a = s.wall_sides[(1 + turn) % 4] != 0 ? 1 : 0;
            const int32_t b = s.wall_sides[(2 + turn) % 4] != 0 ? 1 : 0;
            f[TOWER_JOIN_SLOTS_A] = f[TOWER_JOIN_SLOTS_A + 1] = a;
            f[TOWER_JOIN_SLOTS_B] = f[TOWER_JOIN_SLOTS_B + 1] = b;
            // The frame serves as a switch here: at 0, draw_building_icons skips the tower's join
            // pieces altogether.
            l.draw_frame = a != 0 || b != 0 ? 1 : 0;
            break;
        }
        default: break;
    }
    return l;
}

// These setters write the same record fields that building_look reads, so the two must be changed
// together. A flash lasts for one drawing, since draw_status_icons resets it.
void set_building_flash(Structure& s, int32_t value) { s.carried_194 = static_cast<int16_t>(value); }
void set_building_icons(Structure& s, int32_t busy, int32_t alert) {
    s.carried_198 = static_cast<int16_t>(busy);
    s.carried_602[0] = static_cast<uint8_t>(alert);
}
// A value other than 0 makes a part list stop at its UnlessHidden step and also suppresses the
// join pieces of the towers.
void set_building_parts_hidden(Structure& s, int32_t hidden) { std::memcpy(s.carried_220, &hidden, sizeof hidden); }
void set_building_sprite_hidden(Structure& s, int32_t hidden) { s.carried_658 = static_cast<uint8_t>(hidden); }
// Only the iron mine's drawing uses these two: the substate places one of its parts, and the level
// sets how strongly that part shows.
void set_building_substate(Structure& s, int32_t substate, int32_t part_level) {
    s.carried_282 = static_cast<int16_t>(substate);
    s.carried_602[1] = static_cast<uint8_t>(part_level);
}

namespace {

using Coll = int32_t ObjectCollections::*;

// The steps of a part list are carried out in order by draw_listed_parts. Flag and Colour change
// the global palette for what follows, so moving a step can recolour the parts after it.
enum class Op : uint8_t {
    Flag,          // slot 19 of anim_flag_small in the building's colour
    Part,          // a slot of a collection, opaque (or at a fixed level)
    PartFade,      // at the fading level m
    PartLevel,     // at the body's level when that is not 0
    Colour,        // palette lord for the parts after it
    UnlessHidden,  // the rest is drawn only while the parts are not hidden
};

// coll is a pointer to a member of ObjectCollections, so the lists can be constants although the
// collection numbers are looked up at drawing time.
struct PartStep {
    Op op;
    int8_t slot;  // the colour for Op::Colour
    Coll coll;
    int16_t dx, dy;
    int8_t level;
};

constexpr PartStep flag(int dx, int dy) { return {Op::Flag, 19, nullptr, int16_t(dx), int16_t(dy), 0}; }
// A level of 0 draws the part opaque; the smoke parts pass 16 as a fixed level.
constexpr PartStep part(Coll c, int slot, int dx, int dy, int level = 0) {
    return {Op::Part, int8_t(slot), c, int16_t(dx), int16_t(dy), int8_t(level)};
}
constexpr PartStep fade_part(Coll c, int slot, int dx, int dy) {
    return {Op::PartFade, int8_t(slot), c, int16_t(dx), int16_t(dy), 0};
}
constexpr PartStep level_part(Coll c, int slot, int dx, int dy) {
    return {Op::PartLevel, int8_t(slot), c, int16_t(dx), int16_t(dy), 0};
}
constexpr PartStep colour(int n) { return {Op::Colour, int8_t(n), nullptr, 0, 0, 0}; }
constexpr PartStep unless_hidden() { return {Op::UnlessHidden, 0, nullptr, 0, 0, 0}; }

constexpr Coll CASTLE = &ObjectCollections::anim_castle;
constexpr Coll CRACKS = &ObjectCollections::cracks;
constexpr Coll GATE = &ObjectCollections::body_gate;
constexpr Coll SMOKE = &ObjectCollections::smoke_30x30;

struct TypeParts {
    int16_t type;
    const PartStep* steps;
    int16_t count;
};

// Builds the step array of one type and the TypeParts entry that points to it. The entry has no
// effect until it is also listed in PART_TABLE.
#define PARTS(type, ...)                               \
    constexpr PartStep PARTS_##type[] = {__VA_ARGS__}; \
    constexpr TypeParts TYPE_##type = {type, PARTS_##type, int16_t(sizeof PARTS_##type / sizeof(PartStep))};

// Offsets are from the drawing position passed in, and later steps are drawn over earlier ones. A
// flag leaves the building's own colour set, which is why colour(0) or another colour follows it
// where the next part needs a fixed palette. The place of unless_hidden() matters as well: type 47
// keeps its first four parts when the parts are hidden and loses only the two after it, while type
// 41 loses everything.
PARTS(6, flag(12, -80))
PARTS(7, flag(-37, -86), colour(0), part(&ObjectCollections::anim_hunter, 0, -35, -60))
PARTS(8, flag(-37, -107))
PARTS(9, flag(-37, -117))
PARTS(12, flag(-37, -130))
PARTS(14, flag(-37, -128))
PARTS(15, flag(-37, -137))
PARTS(16, flag(-37, -128))
PARTS(13, flag(-37, -123), colour(2), part(&ObjectCollections::anim_blacksmith, 0, -35, -73), colour(0),
      part(SMOKE, 1, 3, -124, 16))
PARTS(17, flag(-37, -123), colour(0), part(&ObjectCollections::anim_baker, 0, -20, -95), part(SMOKE, 1, -4, -140, 16))
PARTS(18, flag(-37, -123), colour(2), part(&ObjectCollections::anim_brewer, 0, -60, -68), colour(0),
      part(SMOKE, 1, 7, -124, 16))
PARTS(20, flag(-38, -60), colour(1), part(&ObjectCollections::anim_quarry, 0, 12, -140),
      part(&ObjectCollections::anim_quarry, 1, -49, -136), part(&ObjectCollections::anim_quarry, 2, -32, -107),
      part(&ObjectCollections::anim_quarry, 3, -95, -111))
PARTS(23, flag(5, -177))
PARTS(24, flag(-51, -114))
PARTS(25, flag(-54, -119))
PARTS(26, flag(-39, -106))
PARTS(30, flag(-55, -109))
PARTS(31, flag(-55, -109))
PARTS(32, flag(-55, -109))
PARTS(33, flag(-55, -109), colour(0), level_part(&ObjectCollections::anim_farmer, 0, -35, -81),
      level_part(&ObjectCollections::anim_farmer, 1, -35, -81), part(&ObjectCollections::anim_farmer, 2, -35, -81),
      part(&ObjectCollections::anim_farmer, 3, -35, -81))
PARTS(34, flag(-38, -114), colour(0), part(&ObjectCollections::anim_windmill, 0, -78, -259),
      fade_part(&ObjectCollections::anim_windmill, 1, -78, -259), part(&ObjectCollections::anim_windmill, 2, -78, -208),
      part(&ObjectCollections::anim_windmill, 3, -89, -292))
PARTS(36, flag(-43, -103))
PARTS(37, flag(-6, -296))
PARTS(38, flag(-51, -175))
PARTS(41, unless_hidden(), part(CASTLE, 0, -96, -176))
PARTS(42, unless_hidden(), part(CASTLE, 0, -80, -144))
PARTS(43, unless_hidden(), part(CASTLE, 0, -122, -243))
PARTS(44, unless_hidden(), part(CASTLE, 0, -151, -342))
PARTS(45, part(CASTLE, 0, -7, -210), part(CASTLE, 1, -96, -210), part(CASTLE, 2, 3, -91), part(CASTLE, 3, -51, -91),
      part(CRACKS, 13, -79, -92), part(CRACKS, 14, -36, -118), part(CRACKS, 15, -43, -57), part(CRACKS, 16, -64, -134),
      part(CRACKS, 17, 36, -118), part(CRACKS, 18, 53, -75), part(CRACKS, 19, 72, -103), part(CRACKS, 20, 79, -131),
      part(GATE, 9, 17, -94), part(GATE, 10, -86, -94))
PARTS(46, part(CASTLE, 0, 5, -178), part(CASTLE, 1, -64, -177), part(CASTLE, 2, -13, -83), part(CASTLE, 3, -35, -83),
      part(CRACKS, 13, -20, -104), part(CRACKS, 14, -47, -100), part(CRACKS, 15, -17, -48), part(CRACKS, 16, 23, -119),
      part(CRACKS, 17, 15, -55), part(CRACKS, 18, 56, -61), part(CRACKS, 19, 25, -92), part(CRACKS, 20, -58, -140),
      part(GATE, 9, 0, -88), part(GATE, 10, -70, -88))
PARTS(47, part(CASTLE, 0, 3, -110), part(CASTLE, 1, -32, -106), part(CASTLE, 2, -32, -70), part(CASTLE, 3, 8, -71),
      unless_hidden(), part(CASTLE, 9, 17, -55), part(CASTLE, 10, -21, -55))
PARTS(49, part(CASTLE, 0, 7, -124), part(CASTLE, 3, -51, -126))
PARTS(75, unless_hidden(), part(CRACKS, 13, -9, -75), part(CRACKS, 14, 49, -61), part(CRACKS, 15, -43, -52),
      part(CRACKS, 16, 25, -85), part(CRACKS, 17, -38, -101), part(CRACKS, 18, 22, -52), part(CRACKS, 19, -16, -38),
      part(CRACKS, 20, 50, -110), part(CASTLE, 0, -32, -176), part(CASTLE, 2, -41, -147), part(CASTLE, 9, -2, -140))
PARTS(76, unless_hidden(), part(CRACKS, 13, 57, -112), part(CRACKS, 14, -19, -38), part(CRACKS, 15, -35, -147),
      part(CRACKS, 16, 25, -145), part(CRACKS, 17, 49, -63), part(CRACKS, 18, -46, -112), part(CRACKS, 19, -16, -122),
      part(CRACKS, 20, 32, -107), part(CASTLE, 0, -45, -209), part(CASTLE, 2, -41, -150), part(CASTLE, 9, 13, -147))
PARTS(77, unless_hidden(), part(CRACKS, 13, -65, -175), part(CRACKS, 14, 37, -113), part(CRACKS, 15, 75, -81),
      part(CRACKS, 16, -65, -85), part(CRACKS, 17, -38, -131), part(CRACKS, 18, -19, -75), part(CRACKS, 19, 54, -155),
      part(CRACKS, 20, 66, -126), part(CASTLE, 0, -68, -242), part(CASTLE, 2, -57, -154), part(CASTLE, 9, 15, -150))
PARTS(78, unless_hidden(), part(CRACKS, 13, 51, -143), part(CRACKS, 14, 4, -107), part(CRACKS, 15, -41, -138),
      part(CRACKS, 16, -33, -85), part(CRACKS, 17, 40, -105), part(CRACKS, 18, 22, -71), part(CRACKS, 19, -22, -148),
      part(CRACKS, 20, 58, -82), part(CASTLE, 0, -52, -231), part(CASTLE, 2, -50, -157), part(CASTLE, 9, 16, -151))
PARTS(97, colour(0), part(&ObjectCollections::anim_chopping_block, 0, -35, -76))
#undef PARTS

constexpr const TypeParts* PART_TABLE[] = {
    &TYPE_6,  &TYPE_7,  &TYPE_8,  &TYPE_9,  &TYPE_12, &TYPE_13, &TYPE_14, &TYPE_15, &TYPE_16, &TYPE_17,
    &TYPE_18, &TYPE_20, &TYPE_23, &TYPE_24, &TYPE_25, &TYPE_26, &TYPE_30, &TYPE_31, &TYPE_32, &TYPE_33,
    &TYPE_34, &TYPE_36, &TYPE_37, &TYPE_38, &TYPE_41, &TYPE_42, &TYPE_43, &TYPE_44, &TYPE_45, &TYPE_46,
    &TYPE_47, &TYPE_49, &TYPE_75, &TYPE_76, &TYPE_77, &TYPE_78, &TYPE_97,
};

// A type without a list gives nullptr, and draw_building_parts then draws no parts for it.
const TypeParts* parts_of_type(int32_t type) {
    for (const TypeParts* t : PART_TABLE)
        if (t->type == type) return t;
    return nullptr;
}

// The view's colour classes by building type in the schematic view: -1
// keeps the normal images, 0 and above draw the building as a colour.
constexpr int8_t SCHEMATIC_CLASS[106] = {0,  2,  2,  3,  2, 2,  2, 3,  2, 1,  1,  1,  2,  2,  2,  2,  2,  2, 2, 2, 2, 1,
                                         2,  2,  1,  1,  2, -1, 2, 2,  3, 3,  3,  3,  2,  2,  1,  1,  1,  1, 0, 0, 0, 0,
                                         0,  0,  0,  2,  2, 1,  2, -1, 2, -1, -1, -1, -1, -1, -1, -1, 1,  1, 2, 2, 2, 2,
                                         -1, -1, -1, -1, 0, 0,  0, 0,  2, 0,  0,  0,  0,  0,  2,  2,  2,  2, 2, 2, 0, 0,
                                         0,  0,  -1, -1, 2, 2,  1, 2,  2, 2,  2,  1,  1,  1,  2,  2,  -1, 1};

// Both flags are required; with only one of them set the normal images are drawn.
bool schematic_view() { return g_world_map.schematic_view != 0 && g_world_map.full_height_lock != 0; }

// A height of 0 makes the callers lift icons and bars by the footprint size instead.
int32_t body_height(int32_t type) { return building_type_info(type).height; }

// A footprint tile's index in the building's list of 16 drawn tiles; 16
// when the tile is not listed.
int32_t field_index(const Structure& s, int32_t tile) {
    for (int32_t i = 0; i < 16; ++i)
        if (s.tile_list[i] == tile) return i;
    return 16;
}

// Both values are globals read by the drawing calls, so they must be set before each indexed
// sprite and put back by the outermost routine.
void set_palette(int32_t collection, int32_t lord) {
    palette_collection = collection;
    palette_lord = lord;
}

// The alert or busy icon (lift t) and the one-shot flash (lift f).
void draw_status_icons(Structure& s, const BuildingLook& l, int32_t x, int32_t y, int32_t t, int32_t f) {
    SpriteStore& store = g_sprite_store;
    const ObjectCollections& oc = object_collections();
    const int32_t M = pointer_marker_frame();
    const int32_t bh = body_height(s.type);
    // In this kind of game the alert and busy icons are left out, but the flash below is still
    // drawn.
    const bool siege_scenario = g_game_facts.game_mode == GAME_MODE_CUSTOM && scenario_type == 0;
    if (!siege_scenario) {
        const int32_t ix = x - 35, iy = y - t - bh - 42;
        if (l.alert_icon != 0) {
            // Wraps the marker into 0 to 7, also for a marker of 0, which gives 7. The icon frames
            // are then 203 to 210, and each mask lies eight further on.
            const int32_t a = ((M - 1) % 8 + 8) % 8;
            store.draw_image_masked(oc.float_pop_circ, a + 203, ix, iy, oc.float_pop_circ, a + 211, 0);
        } else if (l.busy_icon != 0) {
            // Reached only without an alert, so an alert hides the busy icon.
            store.draw_image_masked(oc.floats_new, M + 280, ix, iy, oc.floats_new, M + 296, 0);
        }
    }
    if (l.flash == 1 || l.flash == 2) {
        const int32_t ix = x - 35, iy = y - f - bh - 42;
        const int32_t frame = l.flash == 1 ? M : M + 116;
        store.draw_image_masked(oc.floats_new, frame, ix, iy, oc.floats_new, frame + 16, 0);
    }
    // Clears the request in the record, not in the copy, so the next drawing no longer shows it.
    // Values other than 1 and 2 are cleared without being drawn.
    if (l.flash != 0) set_building_flash(s, 0);
}

void draw_part_frame(int32_t collection, int32_t frame, int32_t x, int32_t y, int32_t level) {
    // Frame 0 means the slot is empty, so callers can pass slots on without testing them.
    if (frame == 0) return;
    if (level != 0) g_sprite_store.draw_image_level(collection, frame, x, y, level);
    else g_sprite_store.draw_image(collection, frame, x, y);
}

// A part centred over a footprint tile.
void draw_centred_part(int32_t collection, int32_t frame, int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t lift,
                       int32_t level) {
    if (frame == 0) return;
    const Gm1ImageHeader* h = g_sprite_store.image_info(g_sprite_store.image_index(collection, frame));
    if (h == nullptr) return;
    // The image is centred on x + 15 and stands with its foot at y. Width 40, height 50 and lift 5
    // give x - 5 and y - 55 when ox and oy are 0.
    draw_part_frame(collection, frame, x + ox - h->width / 2 + 15, y + oy - h->height - lift, level);
}

// Runs through a type's list from first to last; m is the level of the fading parts and is 0 once
// they are fully shown.
void draw_listed_parts(const TypeParts& t, const BuildingLook& l, int32_t x, int32_t y, int32_t m) {
    const ObjectCollections& oc = object_collections();
    for (int32_t i = 0; i < t.count; ++i) {
        const PartStep& p = t.steps[i];
        switch (p.op) {
            case Op::UnlessHidden:
                // Leaves the whole list, not just the next step, so parts that must stay visible
                // belong before this step.
                if (l.parts_hidden != 0) return;
                break;
            case Op::Colour: palette_lord = p.slot; break;
            case Op::Flag:
                set_palette(oc.anim_flag_small, l.colour);
                draw_part_frame(oc.anim_flag_small, l.part_frames[19], x + p.dx, y + p.dy, 0);
                break;
            case Op::Part:
            case Op::PartFade:
            case Op::PartLevel: {
                const int32_t c = oc.*(p.coll);
                // Fading parts take the building-wide fade, level parts the body's overlay level,
                // and plain parts the level written in their list.
                const int32_t level = p.op == Op::PartFade ? m : (p.op == Op::PartLevel ? l.draw_level : p.level);
                palette_collection = c;
                draw_part_frame(c, l.part_frames[p.slot], x + p.dx, y + p.dy, level);
                break;
            }
        }
    }
}

void draw_iron_mine(const BuildingLook& l, int32_t x, int32_t y) {
    const int32_t c = object_collections().anim_iron_miner;
    set_palette(c, 0);
    const int32_t* f = l.part_frames;
    // The substate decides where slot 1 stands and whether it is drawn at its part level; in
    // substate 0 it is opaque.
    switch (l.type_substate) {
        case 0: draw_part_frame(c, f[1], x - 31, y - 88, 0); break;
        case 1:
        case 2: draw_part_frame(c, f[1], x - 26, y - 157, l.part_level); break;
        default: draw_part_frame(c, f[1], x, y, l.part_level); break;
    }
    draw_part_frame(c, f[3], x - 31, y - 89, 0);
    draw_part_frame(c, f[9], x - 23, y - 54, 0);
    // The state sets the height at which slot 0 is drawn. States outside 0 to 5 keep dy at -70 and
    // move it left to -51.
    int32_t dx = -35, dy = -70;
    switch (l.type_state) {
        case 0:
        case 2: dy = -70; break;
        case 1: dy = -56; break;
        case 3: dy = -78; break;
        case 4:
        case 5: dy = -89; break;
        default: dx = -51; break;
    }
    draw_part_frame(c, f[0], x + dx, y + dy, 0);
    draw_part_frame(c, f[2], x - 51, y - 84, 0);
}

void draw_stables(const BuildingLook& l, int32_t x, int32_t y) {
    const int32_t c = object_collections().anim_stables;
    struct Spot {
        int16_t near_x, near_y, far_x, far_y;
    };
    static constexpr Spot SPOTS[4] = {
        {-14, -74, -33, -63}, {-36, -85, -55, -74}, {-58, -96, -81, -83}, {-80, -107, -103, -100}};
    // Counts down so that the lower slots are drawn last and cover the higher ones.
    for (int32_t slot = 3; slot >= 0; --slot) {
        const int32_t f = l.part_frames[slot];
        if (f == 0) continue;
        const Spot& s = SPOTS[slot];
        // Frames up to 37 and those above use different offsets, but only while the building is
        // opaque. With a level set, the near offsets serve for both.
        if (l.draw_level == 0) {
            if (f <= 37) draw_part_frame(c, f, x + s.near_x, y + s.near_y, 0);
            else draw_part_frame(c, f, x + s.far_x, y + s.far_y, 0);
            if (slot == 0 && f <= 37) draw_part_frame(c, 38, x - 2, y - 73, 0);
        } else {
            draw_part_frame(c, f, x + s.near_x, y + s.near_y, l.draw_level);
            if (slot == 0 && f <= 37) draw_part_frame(c, 38, x - 13, y - 73, l.draw_level);
        }
    }
}

// The four armoury tiles by rotation, and the tile of its flag.
constexpr int8_t ARMOURY_TILES[4][4] = {{5, 7, 13, 15}, {4, 6, 12, 14}, {0, 2, 8, 10}, {1, 3, 9, 11}};
// Column k of ARMOURY_TILES goes with entry k here: in rotation row 1, tile 6 is column 1 and
// shows slot 11. The columns of the two tables must stay in step.
constexpr int8_t ARMOURY_SLOTS[4] = {9, 11, 17, 19};
// One tile per rotation row, so the flag is drawn once although the routine runs for each
// footprint tile.
constexpr int8_t ARMOURY_FLAG_TILE[4] = {0, 3, 15, 12};
// The tile that carries the health bar of granaries and armouries, for the same reason.
constexpr int8_t BAR_TILE[4] = {15, 12, 0, 3};
// Indexed by the tile's place in the building's tile list: tile 2 shows slot 10. Slots 4 to 8 are
// not used.
constexpr int8_t GRANARY_SLOTS[16] = {0, 2, 10, 14, 1, 3, 12, 17, 9, 11, 15, 19, 13, 16, 18, 20};

int32_t rotation_index() { return (g_world_map.rotation / 2) & 3; }

// Called for one footprint tile at a time and draws only what stands on tile i, so a pile is
// sorted together with its own tile.
void draw_armoury(const BuildingLook& l, int32_t i, int32_t x, int32_t y, int32_t m) {
    const ObjectCollections& oc = object_collections();
    const int32_t r = rotation_index();
    palette_lord = 0;
    for (int32_t k = 0; k < 4; ++k) {
        if (ARMOURY_TILES[r][k] != i) continue;
        const int32_t f = l.part_frames[ARMOURY_SLOTS[k]];
        // The frame number selects the collection: above 31 it is an image of anim_goods,
        // otherwise one of anim_shields.
        if (f > 31) {
            palette_collection = oc.anim_goods;
            draw_centred_part(oc.anim_goods, f, x, y, 0, 0, 15, m);
        } else {
            // The index is tested first, so a collection number of 0 or less gives an anchor of 0
            // instead of being looked up.
            const int32_t anchor_y = oc.anim_shields > 0 ? g_sprite_store.collections[oc.anim_shields].anchor_y : 0;
            palette_collection = oc.anim_shields;
            draw_centred_part(oc.anim_shields, f, x, y, -10, anchor_y, 15, m);
        }
    }
    if (i == ARMOURY_FLAG_TILE[r]) {
        set_palette(oc.anim_flag_small, l.colour);
        draw_part_frame(oc.anim_flag_small, l.part_frames[16], x - 38, y - 136, 0);
    }
}

}  // namespace

// Types outside the table get -1, which keeps their normal images.
int32_t schematic_class(int32_t type) { return type >= 0 && type < 106 ? SCHEMATIC_CLASS[type] : -1; }

// Draws the status icons of small buildings and the body sprite. The last parameter is not used.
void draw_building_icons(int32_t building, int32_t x, int32_t y, int32_t) {
    Structure* s = structure_at(building);
    if (s == nullptr) return;
    SpriteStore& store = g_sprite_store;
    const ObjectCollections& oc = object_collections();
    const BuildingLook l = building_look_in_view(*s, g_world_map.rotation);
    const int32_t held_lord = palette_lord, held_coll = palette_collection;
    const int32_t bh = body_height(s->type);
    // Larger buildings get no icons here; draw_building_parts draws theirs.
    if (s->footprint_size <= 2) {
        const int32_t t = bh != 0 ? 0 : 32 * s->footprint_size;
        draw_status_icons(*s, l, x, y, t, t);
    }
    if (s->type == BUILDING_OXEN_BASE && l.has_parts != 0) {
        set_palette(oc.anim_flag_small, l.colour);
        draw_part_frame(oc.anim_flag_small, l.part_frames[19], x - 30, y - 67, 0);
    }
    // Another player's killing pit stays invisible on this machine while its state is below 1.
    const bool hidden_pit = s->type == BUILDING_KILLING_PIT && s->owner != g_net_session.local_slot && l.type_state < 1;
    if (l.draw_enabled != 0 && l.draw_frame != 0 && !hidden_pit) {
        // The clip is a setting of the whole store. It is saved here because the drawbridge
        // narrows it, and restored below so that later sprites are not cut.
        const int32_t held_clip0 = store.view_clip[0], held_clip1 = store.view_clip[1];
        if (s->type == BUILDING_DRAWBRIDGE && l.sprite_hidden == 0)
            store.set_view_clip(std::max(y - 23, 0), VIEW_VISIBLE_HEIGHT);
        if (s->type >= BUILDING_TOWER_2 && s->type <= BUILDING_TOWER_5) {
            if (l.parts_hidden == 0) {
                static constexpr int16_t SPOTS[4][4] = {
                    {-36, -120, 32, -113}, {-36, -119, 46, -119}, {-52, -124, 48, -121}, {-51, -128, 49, -122}};
                // The row is the type minus 75, so the table relies on BUILDING_TOWER_2 being 75
                // and the four tower types following each other.
                const int16_t* p = SPOTS[s->type - 75];
                palette_collection = oc.anim_castle;
                draw_part_frame(oc.anim_castle, l.part_frames[1], x + p[0], y + p[1], 0);
                draw_part_frame(oc.anim_castle, l.part_frames[3], x + p[2], y + p[3], 0);
            }
        } else {
            set_palette(l.draw_collection, l.colour);
            draw_part_frame(l.draw_collection, l.draw_frame, x + l.sprite_dx, y + l.sprite_dy, l.draw_level);
        }
        store.view_clip[0] = held_clip0;
        store.view_clip[1] = held_clip1;
    }
    palette_lord = held_lord;
    palette_collection = held_coll;
}

// Draws the body sprite alone. With clipped set, rows above y - 39 are cut off, and the limit does
// not go below 0.
void draw_building_base(int32_t building, int32_t x, int32_t y, int32_t, int32_t clipped) {
    const Structure* s = structure_at(building);
    if (s == nullptr) return;
    const BuildingLook l = building_look_in_view(*s, g_world_map.rotation);
    // Checked before the globals are saved, so this early return has nothing to restore.
    if (l.draw_enabled == 0 || l.draw_frame == 0 || l.sprite_hidden != 0) return;
    SpriteStore& store = g_sprite_store;
    const int32_t held_lord = palette_lord, held_coll = palette_collection;
    const int32_t held_clip0 = store.view_clip[0], held_clip1 = store.view_clip[1];
    if (clipped != 0) store.set_view_clip(std::max(y - 39, 0), VIEW_VISIBLE_HEIGHT);
    set_palette(l.draw_collection, l.colour);
    draw_part_frame(l.draw_collection, l.draw_frame, x + l.sprite_dx, y + l.sprite_dy, l.draw_level);
    store.view_clip[0] = held_clip0;
    store.view_clip[1] = held_clip1;
    palette_lord = held_lord;
    palette_collection = held_coll;
}

// Runs per drawn tile with the same building, so anything meant to appear once, such as a
// granary's health bar, must be tied to one tile.
void draw_building_parts(int32_t building, int32_t x, int32_t y, int32_t tile) {
    Structure* s = structure_at(building);
    if (s == nullptr) return;
    SpriteStore& store = g_sprite_store;
    const ObjectCollections& oc = object_collections();
    const BuildingLook l = building_look_in_view(*s, g_world_map.rotation);
    const int32_t held_lord = palette_lord, held_coll = palette_collection;
    const int32_t type = s->type;
    // Stages 1 to 4 give the levels 26, 20, 13 and 7, since the division drops the remainder. Any
    // other stage gives 0, which is opaque.
    const int32_t m = l.fade_stage >= 1 && l.fade_stage <= 4 ? 32 - 32 * l.fade_stage / 5 : 0;
    const int32_t r = rotation_index();
    const int32_t i = field_index(*s, tile);

    if (l.has_parts != 0) {
        palette_lord = l.colour;
        if (type == BUILDING_CAMPGROUND) {
            // The campground's marker is shown only to the player who owns it.
            if (s->owner == g_net_session.local_slot && l.part_frames[0] != 0) {
                const Gm1Header& h = store.collections[oc.float_pop_circ > 0 ? oc.float_pop_circ : 0];
                store.draw_image_masked(oc.float_pop_circ, l.part_frames[0], x - h.anchor_x - 5, y - h.anchor_y - 89,
                                        oc.float_pop_circ, l.part_frames[0] + 101, 0);
            }
        } else if (type == BUILDING_WOODCUTTERS_HUT) {
            set_palette(oc.anim_flag_small, l.colour);
            draw_part_frame(oc.anim_flag_small, l.part_frames[19], x - 39, y - 103, 0);
            // Slots 0 and 1 hold global image numbers.
            set_palette(oc.anim_woodcutter, 0);
            static constexpr int16_t SPOTS[2][2] = {{-35, -57}, {-56, -70}};
            for (int32_t k = 0; k < 2; ++k) {
                const int32_t image = l.part_frames[k];
                // Such numbers bypass draw_part_frame, which expects a frame within a collection,
                // so the missing image and the image kind are checked here.
                const Gm1ImageHeader* h = store.image_info(image);
                if (h != nullptr && store.is_indexed_image(image))
                    store.blit_indexed_rle(x + SPOTS[k][0], y + SPOTS[k][1], h->width, h->height,
                                           store.image_data(image), store.image_bytes(image));
            }
        } else if (type == BUILDING_IRON_MINE) {
            set_palette(oc.anim_flag_small, l.colour);
            draw_part_frame(oc.anim_flag_small, l.part_frames[19], x - 39, y - 33, 0);
            draw_iron_mine(l, x, y);
        } else if (type == BUILDING_INN) {
            set_palette(oc.anim_flag_small, l.colour);
            draw_part_frame(oc.anim_flag_small, l.part_frames[19], x - 69, y - 149, 0);
            palette_collection = oc.anim_inn;
            for (int32_t k = 0; k < 4; ++k)
                draw_part_frame(oc.anim_inn, l.part_frames[k], x + l.sprite_dx, y + l.sprite_dy, 0);
        } else if (type == BUILDING_OIL_SMELTER) {
            set_palette(oc.anim_flag_small, l.colour);
            draw_part_frame(oc.anim_flag_small, l.part_frames[19], x + 3, y - 125, 0);
            set_palette(oc.anim_boiled_oil, 0);
            draw_part_frame(oc.anim_boiled_oil, l.part_frames[0], x - 35, y - 62, 0);
            // Frames above 122 are drawn two pixels higher than those up to it.
            draw_part_frame(oc.anim_boiled_oil, l.part_frames[1], x - 35, y - (l.part_frames[1] <= 122 ? 100 : 102), 0);
        } else if (type == BUILDING_STABLES) {
            set_palette(oc.anim_flag_small, l.colour);
            draw_part_frame(oc.anim_flag_small, l.part_frames[19], x - 18, y - 99, 0);
            set_palette(oc.anim_stables, 0);
            draw_stables(l, x, y);
        } else if (type == BUILDING_GRANARY) {
            // A tile missing from the list has index 16, one past the end of GRANARY_SLOTS.
            if (i < 16) {
                palette_collection = oc.anim_goods;
                draw_centred_part(oc.anim_goods, l.part_frames[GRANARY_SLOTS[i]], x, y, 0, 0, 5, m);
            }
        } else if (type == BUILDING_ARMOURY) {
            if (i < 16) draw_armoury(l, i, x, y, m);
        } else if (const TypeParts* t = parts_of_type(type)) {
            draw_listed_parts(*t, l, x, y, m);
        }
    }

    // The health bar of the building whose page is shown.
    const int32_t bh = body_height(type);
    // Starts the height of the bar. The adjustments per type below also raise the alert and busy
    // icon, since the same lift is handed to draw_status_icons.
    int32_t lift = bh != 0 ? 0 : 16 * s->footprint_size;
    // Its page is shown, or it is another lord's building the player
    // clicked (still the same building).
    const ShownForeignBuilding& foreign = g_shown_foreign_building;
    const bool shown = g_game_facts.info_building == building ||
                       (foreign.building == building && foreign.serial == s->serial);
    const bool bar_tile = (type != BUILDING_GRANARY && type != BUILDING_ARMOURY) || i == BAR_TILE[r];
    // The test for 0 protects the division below. The keeps get no bar.
    if (shown && s->max_hit_points != 0 && (type < BUILDING_KEEP_1 || type > BUILDING_KEEP_5) && bar_tile) {
        const int32_t v = std::clamp(s->hit_points * 100 / s->max_hit_points, 0, 100);
        switch (type) {
            case BUILDING_GATE_MAIN: lift += 20; break;
            case BUILDING_GATE_INNER: lift += 30; break;
            case BUILDING_TOWER_2: lift += 80; break;
            case BUILDING_TOWER_3:
            case BUILDING_TOWER_4: lift += 90; break;
            case BUILDING_TOWER_5: lift += 100; break;
            case BUILDING_SIEGE_PLATFORM: lift -= 30; break;
            default: break;
        }
        // One frame per tenth of health, from 17 when empty to 27 when full: 45 of 120 points are
        // 37 percent and give frame 20.
        store.draw_image(oc.floats, v / 10 + 17, x + 4, y - lift - bh - 12);
    }
    draw_status_icons(*s, l, x, y, lift, bh != 0 ? 0 : 32 * s->footprint_size);
    palette_lord = held_lord;
    palette_collection = held_coll;
}

void draw_building_tile_sprites(int32_t building, int32_t tile, int32_t x, int32_t y, int32_t rise, int32_t elevation) {
    const Structure* s = structure_at(building);
    if (s == nullptr) return;
    const WorldMap& m = g_world_map;
    const int32_t type = s->type;
    // In the schematic view, types with a colour class get no sprites at all; those with -1 go on
    // as usual.
    if (schematic_view() && schematic_class(type) >= 0) return;
    const int32_t bits = m.appearance_bits[tile] & APPEARANCE_BUILDING_DRAW;
    if (type == BUILDING_DRAWBRIDGE) {
        if (m.full_heights_shown == 0) return;
        // One fixed tile of the footprint draws the clipped body; a tile with the full set of bits
        // draws it unclipped and 16 pixels lower.
        if (tile == tile_at(s->tile_x + 2, s->tile_y + 2)) draw_building_base(building, x + 16, y + rise + 24, tile, 1);
        if (bits == APPEARANCE_BUILDING_DRAW) draw_building_base(building, x + 16, y + rise + 40, tile, 0);
        else if (bits == APPEARANCE_BUILDING_PARTS) draw_building_parts(building, x, y + rise - elevation, tile);
        return;
    }
    // Icons are drawn only when theirs is the sole bit set; otherwise the parts bit decides, alone
    // or together with others.
    if (bits == APPEARANCE_BUILDING_ICONS) draw_building_icons(building, x, y + rise - elevation, tile);
    else if ((bits & APPEARANCE_BUILDING_PARTS) != 0) draw_building_parts(building, x, y + rise - elevation, tile);
}

}  // namespace vk
