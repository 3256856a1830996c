/*
 * Draws what stands on or flies over a map tile: missile shadows, drawbridge icons, people,
 * missiles and plants, in that order. draw_tile_objects is the entry for a tile; its helpers place
 * each object and either draw it at once or put it into the draw queue, from which people come
 * back through draw_queued_person. The globals palette_lord and palette_collection choose the
 * colours, so they are set before each person or missile is drawn or queued, and draw_tile_objects
 * restores them at the end. Drawing a person also finds out whether it covers the mouse.
 */
#include "world/object_draw.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/display/display.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "net/game_facts.h"
#include "world/building_sprites.h"
#include "world/vegetation.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <algorithm>
#include <cstring>

namespace vk {

// Collection numbers count from 1, so the first list entry gives 1, and 0 means the name is not
// listed. An entry named "null" ends the list early.
int32_t collection_number(const char* name) {
    for (int32_t i = 0; i < GM1_LIST_ENTRIES; ++i) {
        if (std::strncmp(GM1_LIST[i], "null", GM1_NAME_SIZE) == 0) break;
        // The length limit allows for a name that fills its whole field without a terminator.
        if (std::strncmp(GM1_LIST[i], name, GM1_NAME_SIZE) == 0) return i + 1;
    }
    return 0;
}

const ObjectCollections& object_collections() {
    // The names are looked up once, at the first call; later calls return the same numbers, so the
    // string comparisons don't run for each object drawn.
    static const ObjectCollections c = [] {
        ObjectCollections o{};
        o.floats = collection_number("floats");
        o.floats_new = collection_number("floats_new");
        o.float_pop_circ = collection_number("float_pop_circ");
        o.anim_flag_small = collection_number("anim_flag_small");
        o.anim_castle = collection_number("anim_castle");
        o.cracks = collection_number("cracks");
        o.body_gate = collection_number("body_gate");
        o.anim_goods = collection_number("anim_goods");
        o.anim_shields = collection_number("anim_shields");
        o.anim_woodcutter = collection_number("anim_woodcutter");
        o.anim_iron_miner = collection_number("anim_iron_miner");
        o.anim_hunter = collection_number("anim_hunter");
        o.anim_blacksmith = collection_number("anim_blacksmith");
        o.smoke_30x30 = collection_number("smoke-30x30");
        o.anim_baker = collection_number("anim_baker");
        o.anim_brewer = collection_number("anim_brewer");
        o.anim_quarry = collection_number("anim_quarry");
        o.anim_inn = collection_number("anim_inn");
        o.anim_boiled_oil = collection_number("anim_boiled_oil");
        o.anim_farmer = collection_number("anim_farmer");
        o.anim_windmill = collection_number("anim_windmill");
        o.anim_stables = collection_number("anim_stables");
        o.anim_chopping_block = collection_number("anim_chopping_block");
        o.anim_flags = collection_number("anim_flags");
        o.anim_heads = collection_number("anim_heads");
        o.body_brazier = collection_number("body_brazier");
        o.body_tent = collection_number("body_tent");
        o.body_mangonel = collection_number("body_mangonel");
        o.body_ballista = collection_number("body_ballista");
        o.body_fire = collection_number("body_fire");
        o.body_fire2 = collection_number("body_fire2");
        o.body_disease = collection_number("body_disease");
        o.blast3 = collection_number("blast3");
        o.body_missile_cow = collection_number("body_missile_cow");
        return o;
    }();
    return c;
}

// The person record keeps these drawing fields under the names of the
// person table: the link-climb lift, the building-top height, the deferred
// draw mode, the two always-zero words after the teleport lift (the sprite
// offset), the click box top (the bar offset).
PersonLook person_look(const Chimp& c) {
    PersonLook l{};
    l.lift = c.teleport_lift;
    l.height_bonus = c.height_offset;
    l.draw_layer = c.draw_mode;
    int16_t offset[2];
    // Copying the bytes reads them as two 16-bit numbers without casting the pointer, which
    // alignment and aliasing rules could forbid.
    std::memcpy(offset, c.reserved_060, sizeof offset);
    l.sprite_offset_x = offset[0];
    l.sprite_offset_y = offset[1];
    l.bar_offset = c.pick_box_y;
    return l;
}

namespace {

// Both flags must be set; schematic_view alone changes nothing here.
bool schematic_view() { return g_world_map.schematic_view != 0 && g_world_map.full_height_lock != 0; }

// The pixel under the mouse, set to the colour key while an object draws:
// a changed pixel means the object covered the mouse.
class PixelTest {
public:
    // covered() has to follow each construction, since it alone puts the held pixel back;
    // otherwise the key colour would stay in the view.
    PixelTest() {
        const int32_t at = g_world_view.mouse_pixel;
        uint16_t* view = g_display.view_pixels;
        // With no view or the mouse outside it, px_ stays null and covered() answers false.
        if (view == nullptr || at < 0 || at >= VIEW_PITCH * VIEW_HEIGHT) return;
        px_ = view + at;
        key_ = g_display.ui_colours[COLOUR_KEY];
        held_ = *px_;
        *px_ = key_;
    }
    // True when the object covered the mouse pixel; otherwise the pixel
    // gets its value back.
    bool covered() {
        if (px_ == nullptr) return false;
        // The pixel is not restored in this case, because it now shows the object, which is what
        // the view should keep.
        if (*px_ != key_) return true;
        *px_ = held_;
        return false;
    }

private:
    uint16_t* px_ = nullptr;
    uint16_t held_ = 0;
    uint16_t key_ = 0;
};

// An offset in pixels from a person's drawing position. The flag tables add dy to y, while the
// order markers subtract it, so a positive dy there means higher up.
struct FlagSpot {
    int16_t dx, dy;
};
// One place per view facing, so that the flag stays on the engine as it turns.
constexpr FlagSpot SIEGE_TOWER_FLAG[8] = {{34, 0},  {47, -12}, {75, -19}, {101, -10},
                                          {112, 2}, {100, 20}, {70, 19},  {44, 23}};
constexpr FlagSpot RAM_FLAG[8] = {{44, -20}, {44, -20}, {49, -17}, {41, -15},
                                  {34, -17}, {32, -20}, {32, -20}, {40, -23}};

// The place of order markers 2 and 3 over siege engines.
FlagSpot order_marker_spot(int32_t type) {
    switch (type) {
        case PERSON_CATAPULT: return {41, 58};
        case PERSON_TREBUCHET:
        case PERSON_SIEGE_TOWER: return {79, 56};
        case PERSON_MANGONEL: return {43, 35};
        case PERSON_BATTERING_RAM: return {36, 61};
        case PERSON_PORTABLE_SHIELD: return {-3, 60};
        case PERSON_BALLISTA: return {19, 36};
        // Other types get no shift: their marker sits at the sprite's left edge, at the height of
        // the bar offset.
        default: return {0, 0};
    }
}

// One run-length part of a person: drawn from its offset down, the rows
// above the image's end that the offset pushes out left off. People are
// palettised images; an image of another kind draws nothing.
void blit_part(SpriteStore& s, int32_t image, int32_t x, int32_t y, int32_t offset) {
    const Gm1ImageHeader* h = s.image_info(image);
    if (h == nullptr || !s.is_indexed_image(image)) return;
    // An offset of 5 on an image of 40 rows draws 35 of them, 5 pixels lower. A negative offset
    // moves the part up and keeps all 40 rows.
    s.blit_indexed_rle(x, y + offset, h->width, h->height - std::max(offset, 0), s.image_data(image),
                       s.image_bytes(image));
}

// Draws a person at (x, y) with the body image and rectangle size; the
// entry's palette is current. `queued` says it comes from a bucket.
void draw_person(int32_t slot, Chimp& c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t image, bool queued) {
    SpriteStore& s = g_sprite_store;
    const ObjectCollections& oc = object_collections();
    const PersonLook look = person_look(c);
    // For an image that is not palettised the body is left out, but parts, bar and markers are
    // still handled.
    const uint8_t* data = s.is_indexed_image(image) ? s.image_data(image) : nullptr;
    const size_t size = s.image_bytes(image);
    {
        // The test spans the body, its parts and the flag. The health bar and the order markers
        // are drawn after it, so pointing at them does not select the person.
        PixelTest test;
        // A fading person is drawn as its tinted body alone, without parts or flag.
        if (c.fade != 0) {
            if (data != nullptr) s.draw_rle_tinted(x, y, w, h, data, size, c.fade);
        } else {
            const int32_t o = c.part_offset[0];
            if (data != nullptr) s.blit_indexed_rle(x, y + o, w, h - std::max(o, 0), data, size);
            // A size class above 1 allows a second part and one above 2 a third; a picture number
            // of 0 or less leaves the part out.
            if (c.size_class > 1) {
                // The parts have their own colour and sprite set, so the palette changes here and
                // is not put back; draw_tile_people sets it again for the next person.
                palette_lord = c.part_colour;
                palette_collection = c.part_sprite_set;
                if (c.part2_gfx_no > 0)
                    blit_part(s, s.image_index(c.part_sprite_set, c.part2_gfx_no), x, y, c.part_offset[1]);
                if (c.size_class > 2) {
                    if (c.part3_gfx_no > 0)
                        blit_part(s, s.image_index(c.part_sprite_set, c.part3_gfx_no), x, y, c.part_offset[2]);
                    // The lord's flag flies over living siege towers and rams in network games
                    // only.
                    if (g_net_session.networked != 0 && c.dying == 0 &&
                        (c.type == PERSON_SIEGE_TOWER || c.type == PERSON_BATTERING_RAM)) {
                        // The second remainder keeps the phase in 0..63 when the sum is negative:
                        // -3 gives -3 + 64 = 61, and so picture 61 / 2 + 1 = 31. Pictures run from
                        // 1 to 32 and last two ticks each; the person's random number shifts the
                        // phase, so engines need not wave in step.
                        const int32_t turn = ((c.random + tick_counter) % 64 + 64) % 64;
                        const FlagSpot spot =
                            (c.type == PERSON_SIEGE_TOWER ? SIEGE_TOWER_FLAG : RAM_FLAG)[c.view_facing & 7];
                        palette_lord = c.player;
                        palette_collection = oc.anim_flag_small;
                        s.draw_image(oc.anim_flag_small, turn / 2 + 1, x + spot.dx, y + spot.dy);
                    }
                }
            }
        }
        // A person drawn later over the same pixel replaces an earlier one, so the topmost wins,
        // and it takes the mouse from a building found before.
        if (test.covered()) {
            g_world_view.chimp_under_mouse = slot;
            g_world_view.building_under_mouse = 0;
        }
    }
    // The health bar of a selected person, coloured by its lord's fear factor.
    if (c.selected != 0 && c.using_teleport == 0 && (queued || c.fade == 0)) {
        // A player number outside the lord table uses record 0, which keeps the index in range.
        const int32_t lord = c.player >= 0 && c.player < LORD_RECORDS ? c.player : 0;
        const int32_t B = std::clamp(g_lords_state.lords[lord].fear_factor, -5, 5);
        const int32_t tenths = std::clamp<int32_t>(c.health_tenths, 0, 10);
        // Centres a width of 22 pixels on the person: a body 40 wide puts the bar 9 pixels in.
        const int32_t bx = x + (w - 22) / 2;
        // Each bar has 11 pictures, for 0 to 10 tenths of health. The neutral one starts at 17;
        // factor 1 starts at 118 + 11 = 129 and factor 5 at 173, while -1 starts at 173 + 11 = 184
        // and -5 at 228, so the ranges do not overlap. A lord's own figure keeps the neutral bar.
        if (B == 0 || c.type == PERSON_LORD) s.draw_image(oc.floats, tenths + 17, bx, y + look.bar_offset - 6);
        else s.draw_image(oc.floats, (B < 1 ? 173 - 11 * B : 118 + 11 * B) + tenths, bx, y + look.bar_offset - 8);
    }
    if (c.order_mark_value != 0) {
        const int32_t v = c.order_mark_value;
        s.draw_image_masked(oc.floats_new, v + 212, x, y + look.bar_offset - 54, oc.floats_new, v + 220, 0);
        // The mark lasts for one drawing and must be set again to show in the next.
        c.order_mark_value = 0;
    }
    if (c.order_mark != 0) {
        const int32_t M = pointer_marker_frame();
        if (c.order_mark == 1) {
            s.draw_image_masked(oc.floats_new, M + 32, x + c.anchor_x - 53, y + look.bar_offset - 70, oc.floats_new,
                                M + 48, 0);
        } else if (c.order_mark == 2 || c.order_mark == 3) {
            const FlagSpot spot = order_marker_spot(c.type);
            // Each marker picture has its mask 16 pictures further on, so marker 2 with M = 1 uses
            // 117 and 133.
            const int32_t f = c.order_mark == 2 ? M + 116 : M + 148;
            s.draw_image_masked(oc.floats_new, f, x + spot.dx, y + look.bar_offset - spot.dy, oc.floats_new, f + 16, 0);
        }
        // Cleared even for a value that no branch above draws.
        c.order_mark = 0;
    }
}

void draw_missile_at_once(SpriteStore& s, const Missile& mi, int32_t x, int32_t y) {
    // A negative fade carries a mask level counted from -1: -1 gives level 0 and -5 gives level 4.
    // Here shadow_frame holds the mask's picture. A positive fade is passed on as the level
    // itself.
    if (mi.fade < 0) s.draw_image_masked(mi.sprite_set, mi.frame, x, y, mi.sprite_set, mi.shadow_frame, -1 - mi.fade);
    else if (mi.fade > 0) s.draw_image_level(mi.sprite_set, mi.frame, x, y, mi.fade);
    else s.draw_image(mi.sprite_set, mi.frame, x, y);
}

void draw_tile_people(int32_t tile, int32_t x, int32_t y, int32_t drawn_height) {
    WorldMap& m = g_world_map;
    ChimpManager& people = g_chimp_manager;
    if (m.unit_list_head[tile] == 0) return;
    people.check_tile_chimp_list(tile);
    const uint32_t flags = m.tile_flags[tile];
    const uint16_t bits = m.appearance_bits[tile];
    const Structure* building = structure_at(m.building_id[tile]);
    int32_t guard = 0;
    // The step limit ends the walk even if the links should form a loop.
    for (int32_t slot = m.unit_list_head[tile]; guard < CHIMP_LIST_LIMIT; ++guard) {
        Chimp* c = people.at(slot);
        if (c == nullptr || c->status == CHIMP_FREE) break;
        palette_collection = c->sprite_set;
        // Colour 9 replaces the person's own when neutral_colour is set.
        palette_lord = c->neutral_colour != 0 ? 9 : c->param;
        const PersonPlacement p = place_person(*c, x, y, drawn_height);
        // The rectangle is stored before the vanish test, so it is updated for hidden people as
        // well.
        c->screen_rect[0] = static_cast<int16_t>(p.x);
        c->screen_rect[1] = static_cast<int16_t>(p.y);
        c->screen_rect[2] = static_cast<int16_t>(p.w);
        c->screen_rect[3] = static_cast<int16_t>(p.h);
        const int32_t layer = person_look(*c).draw_layer;
        // A value of 1 hides the person. A larger one still draws it and falls by one each time,
        // so 3 is drawn twice more and then hidden; a negative one is drawn and stays. This path
        // skips draw_person, so there is no mouse test, bar or marker.
        if (c->vanish != 0) {
            if (c->vanish != 1) {
                SpriteStore& s = g_sprite_store;
                if (s.is_indexed_image(p.image))
                    s.blit_indexed_rle(p.x, p.y, p.w, p.h, s.image_data(p.image), s.image_bytes(p.image));
                if (c->vanish > 1) --c->vanish;
            }
        } else {
            int32_t delay = -1;  // -1: drawn at once
            // The first rule that fits wins: the person's own layer 1 or 2, then an open top, then
            // the footprint. Layer -1 skips the open-top rule but is still subject to the
            // footprint rules after it. People on an open footprint wait with delay 1, except in a
            // BUILDING_TOWER_2 seen with facing 2 or 6.
            if (layer == 1) delay = 1;
            else if (layer == 2) delay = 0;
            else if ((bits & APPEARANCE_OPEN_TOP) != 0 && layer != -1) delay = 0;
            else if ((flags & TILE_FOOTPRINT_OPEN) == 0) delay = -1;
            else if (building != nullptr && building->type == BUILDING_TOWER_2 &&
                     (c->view_facing == 2 || c->view_facing == 6))
                delay = -1;
            else delay = 1;
            if (delay < 0) draw_person(slot, *c, p.x, p.y, p.w, p.h, p.image, false);
            else draw_queue_add(slot, p.x, p.y, p.w, p.h, p.image, delay);
        }
        if (g_net_session.sync_state != 0) break;
        slot = c->next_chimp;
    }
}

void draw_tile_missiles(int32_t tile, int32_t x, int32_t y, int32_t drawn_height, int32_t object_height, bool shadows) {
    WorldMap& m = g_world_map;
    SpriteStore& s = g_sprite_store;
    const ObjectCollections& oc = object_collections();
    // When flat, most objects that would use their own height are put on the drawn ground instead,
    // to match a map shown without its heights.
    const bool flat = m.full_heights_shown == 0 || schematic_view();
    int32_t guard = 0;
    // The tile's list is walked once for shadows and once for the missiles themselves, so that
    // shadows come before the people.
    for (int32_t slot = m.missile_list_head[tile]; guard < MISSILE_SLOTS; ++guard) {
        Missile* mp = missile_at(slot);
        if (mp == nullptr || mp->state == 0) break;
        const Missile& mi = *mp;
        const int32_t bx = x + mi.screen_dx - mi.anchor_x;
        const int32_t by = y + mi.screen_dy - mi.anchor_y;
        if (shadows) {
            // Cows, crows and gulls have a shadow picture; for other kinds shadow_frame may serve
            // as a mask or an extra queue value and must not be drawn as a shadow.
            if (mi.frame != 0 &&
                (mi.kind == MISSILE_KIND_FLUNG_COW || mi.kind == MISSILE_KIND_CROW || mi.kind == MISSILE_KIND_GULL) &&
                mi.shadow_frame != 0) {
                palette_collection = mi.sprite_set;
                palette_lord = mi.colour;
                // Owner -1 marks an entry that is no person. The shadow is raised by the object
                // height, not by the missile's own, so it lies on the ground, wall or roof below.
                draw_queue_add(-1, bx, by - object_height, mi.shadow_frame, 20, 0, 0);
            }
        } else if (mi.frame != 0) {
            const int32_t coll = mi.sprite_set;
            palette_collection = coll;
            if (coll == oc.body_fire || coll == oc.body_fire2) count_ambient_source(5);
            palette_lord = mi.colour;
            int32_t H = mi.pos[2];
            // Flags and heads are drawn at once, because they stand on the tile; the fires,
            // disease, blasts and cows below go through the queue.
            if (coll == oc.anim_flags || coll == oc.anim_heads) {
                if (flat) H = drawn_height;
                draw_missile_at_once(s, mi, bx, by - H);
            } else if (coll == oc.body_fire || coll == oc.body_disease || coll == oc.blast3 || coll == oc.body_fire2) {
                if (flat) H = drawn_height;
                draw_queue_add(-1, bx, by - H, mi.frame, mi.fade, mi.shadow_frame, 0);
            } else if (coll == oc.body_missile_cow) {
                // A cow is flattened only on a high arc or in state 7; otherwise it keeps its
                // flight height even in a flat view.
                if ((mi.high_arc != 0 || mi.state == 7) && flat) H = drawn_height;
                draw_queue_add(-1, bx, by - H, mi.frame, mi.fade, mi.shadow_frame, 0);
            } else if (coll == oc.body_brazier) {
                // With full heights shown, the brazier keeps its distance above the tile: position
                // 30 on a tile of height 20 drawn at 12 gives 30 + 12 - 20 = 22.
                if (m.full_heights_shown == 0 || schematic_view()) H = drawn_height;
                else H = H + drawn_height - m.height[tile];
                draw_missile_at_once(s, mi, bx, by - H);
            } else {
                // Any other missile keeps its own height, flat view or not.
                draw_queue_add(-1, bx, by - H, mi.frame, mi.fade, mi.shadow_frame, 0);
            }
        }
        // The shadow pass is called without a test of sync_state, so while that is not 0 it stops
        // after one missile.
        if (g_net_session.sync_state != 0) break;
        slot = mi.next_on_tile;
    }
}

}  // namespace

PersonPlacement place_person(const Chimp& c, int32_t tile_x, int32_t tile_y, int32_t drawn_height) {
    const WorldMap& m = g_world_map;
    const SpriteStore& s = g_sprite_store;
    const PersonLook look = person_look(c);
    int32_t H = drawn_height;
    // In the schematic view, lift and jump are built into H so that they cancel out below: drawn
    // height 10, lift 4 and jump 3 give H = 11, and -3 + 4 - 11 = -10, the plain ground height.
    // Otherwise full heights use the person's own z, and lowered heights use the drawn ground.
    if (m.full_heights_shown != 0) H = schematic_view() ? drawn_height + look.lift - c.jump : c.z + look.height_bonus;
    PersonPlacement p{};
    p.image = s.image_index(c.sprite_set, c.gfx_no);
    const Gm1ImageHeader* h = s.image_info(p.image);
    p.x = c.sprite_dx + look.sprite_offset_x - c.anchor_x + tile_x;
    p.y = c.sprite_dy - c.jump + look.sprite_offset_y - c.anchor_y + look.lift - H + tile_y;
    p.w = h != nullptr ? h->width : 0;
    // A lift moves the picture down and cuts its lower rows. With anchor 50, lift 12 and nothing
    // else shifting it, the top is 38 above the tile point and 46 rows are drawn, which end 8
    // below it for any lift. The person thus seems to rise out of the ground as the lift shrinks.
    p.h = look.lift != 0 ? c.anchor_y - look.lift + 8 : (h != nullptr ? h->height : 0);
    return p;
}

int32_t object_height_on_tile(int32_t tile, int32_t drawn_height) {
    const WorldMap& m = g_world_map;
    const uint32_t f = m.tile_flags[tile];
    int32_t h = drawn_height;
    const int32_t b = m.building_id[tile];
    // Both additions can apply to one tile. The result is where a shadow falls: ground drawn at 10
    // with a wall that has no structure gives 14, with a wooden gate 16, and with any other
    // structure 30.
    if ((f & TILE_FOOTPRINT_SOLID) != 0) h += structure_top_height(b);
    if ((f & TILE_WALL) != 0) {
        const Structure* s = structure_at(b);
        h += s == nullptr ? 4 : (s->type == BUILDING_GATE_WOOD ? 6 : 20);
    }
    return h;
}

void draw_tile_objects(int32_t tile, int32_t x, int32_t y, int32_t drawn_height) {
    if (tile < 0 || tile >= MAP_TILES) return;
    WorldMap& m = g_world_map;
    // The helpers overwrite both palette globals, so the caller's values are kept here and put
    // back at the end.
    const int32_t held_lord = palette_lord, held_collection = palette_collection;
    const int32_t object_height = object_height_on_tile(tile, drawn_height);

    if (m.missile_list_head[tile] != 0) draw_tile_missiles(tile, x, y, drawn_height, object_height, true);

    // The drawbridge's icons while the full heights are shown.
    if (const Structure* b = structure_at(m.building_id[tile]);
        b != nullptr && b->type == BUILDING_DRAWBRIDGE && m.full_heights_shown != 0 && !schematic_view() &&
        (m.appearance_bits[tile] & APPEARANCE_BUILDING_DRAW) == APPEARANCE_BUILDING_ICONS)
        draw_building_icons(m.building_id[tile], x, y - drawn_height, tile);

    // People and missiles are left out while sync_state is not 0; the shadows above and the plant
    // below are drawn regardless.
    if (g_world_view.people_shown != 0 && g_net_session.sync_state == 0) draw_tile_people(tile, x, y, drawn_height);
    if (m.missile_list_head[tile] != 0 && g_net_session.sync_state == 0)
        draw_tile_missiles(tile, x, y, drawn_height, object_height, false);

    const int32_t plant = m.plant_id[tile];
    // Plant numbers outside 1..1999 stand for no plant and draw nothing.
    if (plant >= 1 && plant <= 1999) draw_tile_plant(tile, x, y, drawn_height);
    palette_lord = held_lord;
    palette_collection = held_collection;
}

void draw_queued_person(const DrawEntry& e) {
    Chimp* c = g_chimp_manager.at(e.owner);
    // The person may have gone between queuing and drawing, so its slot is checked again.
    if (c == nullptr || c->status == CHIMP_FREE) return;
    // The fields a, b and c carry the width, height and image that draw_tile_people queued.
    // Passing true lets a selected person show its health bar even while fading.
    draw_person(e.owner, *c, e.x, e.y, e.a, e.b, e.c, true);
}

}  // namespace vk
