/*
 * Sets, clears and questions the local player's selection. The picks (by box, by type, from a
 * saved list) put the selected mark on persons of the chimp table and keep selected_count in step
 * with it. Two kinds of question follow: walks over the marks, which see a change at once, and the
 * category questions, which read category_counts as count_selection_categories last filled it.
 * That count therefore has to run after a change of selection before the category questions answer
 * for it. The rest finds the person under the pointer and judges whether he can be seen there or a
 * tower still has room for the group.
 */
#include "military/selection.h"

#include "buildings/building_types.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/sync_selection.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/ranged_targeting.h"
#include "platform/input/mouse.h"
#include "world/camera.h"
#include "world/tile_flags.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <span>

namespace vk {

namespace {

// The person type of each selection category.
constexpr int16_t CATEGORY_TYPES[SELECTION_CATEGORIES] = {
    PERSON_ARCHER,    PERSON_SPEARMAN,      PERSON_MACEMAN,     PERSON_CROSSBOWMAN,
    PERSON_PIKEMAN,   PERSON_SWORDSMAN,     PERSON_KNIGHT,      PERSON_ENGINEER,
    PERSON_LADDERMAN, PERSON_TUNNELER,      PERSON_MONK,        PERSON_CATAPULT,
    PERSON_TREBUCHET, PERSON_BATTERING_RAM, PERSON_SIEGE_TOWER, PERSON_PORTABLE_SHIELD,
    PERSON_MANGONEL,  PERSON_BALLISTA,
};
// Each value is an index into both CATEGORY_TYPES and category_counts, so the order here must
// match the table above: CAT_KNIGHT is 6 and entry 6 of the table is PERSON_KNIGHT. A new category
// has to go into both at the same place.
enum Category : int32_t {
    CAT_ARCHER = 0,
    CAT_SPEARMAN = 1,
    CAT_MACEMAN = 2,
    CAT_CROSSBOWMAN = 3,
    CAT_PIKEMAN = 4,
    CAT_SWORDSMAN = 5,
    CAT_KNIGHT = 6,
    CAT_ENGINEER = 7,
    CAT_LADDERMAN = 8,
    CAT_TUNNELLER = 9,
    CAT_MONK = 10,
    CAT_CATAPULT = 11,
    CAT_TREBUCHET = 12,
    CAT_RAM = 13,
    CAT_TOWER = 14,
    CAT_SHIELD = 15,
    CAT_MANGONEL = 16,
    CAT_BALLISTA = 17,
};
// A tunneller under ground: digging or in his tunnel.
constexpr int16_t TUNNELLER_DIGGING = 7;
constexpr int16_t TUNNELLER_IN_TUNNEL = 8;

int32_t local_lord() { return g_net_session.local_slot; }
ChimpManager& people() { return g_chimp_manager; }
// The persons, slots 1 on: slot 0 is nobody (the walks keep a copy of the
// walker there, its selection mark with it).
std::span<Chimp> persons() { return std::span<Chimp>(people().slots).subspan(1); }

bool active_alive(const Chimp& c) { return c.status == CHIMP_ACTIVE && c.dying == 0; }
bool underground_tunneller(const Chimp& c) {
    return c.type == PERSON_TUNNELER && (c.ai_status == TUNNELLER_DIGGING || c.ai_status == TUNNELLER_IN_TUNNEL);
}
// The persons that may not walk on walls.
bool wall_barred_type(int32_t type) {
    // The same six types as the category lists of selection_has_wall_barred and
    // selection_only_wall_barred; a change here belongs there too.
    return type == PERSON_KNIGHT || type == PERSON_LADDERMAN || type == PERSON_CATAPULT || type == PERSON_TREBUCHET ||
           type == PERSON_BATTERING_RAM || type == PERSON_SIEGE_TOWER;
}
// A rectangle with its corner at (0, 0) stands for not drawn; one coordinate other than 0 is
// enough, so (0, 40) counts as drawn.
bool drawn(const Chimp& c) { return c.screen_rect[0] != 0 || c.screen_rect[1] != 0; }
// Selectable on screen: in play, not hidden, a soldier, drawn, not under
// ground.
bool selectable(const Chimp& c) {
    return active_alive(c) && c.hidden == 0 && c.military != 0 && drawn(c) && !underground_tunneller(c);
}
// The person's drawn rectangle meets the box (corners in any order).
bool in_box(const Chimp& c, const int32_t* box) {
    // The box comes from a drag in any direction, so its corners are sorted first. The edges are
    // not treated alike: a person at x 10 with width 20 meets a box that begins at 30, but one at
    // x 30 does not meet a box that ends at 30. A box of no width still finds a person whose
    // rectangle lies across it.
    const int32_t left = std::min(box[0], box[2]), right = std::max(box[0], box[2]);
    const int32_t top = std::min(box[1], box[3]), bottom = std::max(box[1], box[3]);
    const int32_t x = c.screen_rect[0], y = c.screen_rect[1];
    return x < right && y < bottom && x + c.screen_rect[2] >= left && y + c.screen_rect[3] >= top;
}
bool is_engine(int32_t type) { return chimp_is_engine_type(type); }

// The count rises only when the mark changes, so marking a person twice, as a saved list naming
// him twice would, leaves selected_count right.
void select(Chimp& c) {
    if (c.selected == 0) ++people().selected_count;
    c.selected = 1;
}
// Goes over every slot from 1 whatever its status, so marks on dead or hidden persons go too and
// the count of 0 holds.
void clear_all_flags() {
    for (Chimp& c : persons()) c.selected = 0;
    people().selected_count = 0;
}

const int32_t* counts() { return people().category_counts; }
int32_t count_of(std::initializer_list<int32_t> cats) {
    int32_t n = 0;
    for (const int32_t k : cats) n += counts()[k];
    return n;
}
int32_t total_count() {
    int32_t n = 0;
    for (int32_t k = 0; k < SELECTION_CATEGORIES; ++k) n += counts()[k];
    return n;
}
// At least one of the categories and nothing else.
int32_t only(std::initializer_list<int32_t> cats) {
    // An empty selection gives 0, not 1. With 3 archers and 1 knight, only({CAT_ARCHER}) compares
    // 3 with 4 and gives 0. A type without a category, such as the lord, is not in the total: 3
    // archers and the lord still pass as archers only.
    const int32_t n = count_of(cats);
    return n > 0 && n == total_count() ? 1 : 0;
}

// Walks the selected, active, not dying persons in index order: f returns
// true to stop there. A person of another player stops the walk with `foreign`.
template <class F>
int32_t walk_selected(F f, int32_t foreign = 0) {
    // Gives the slot where f stopped, or 0 for nobody; the two cannot be confused because slot 0
    // is not walked. Foreign persons can carry the mark since box_select may pick them, and one at
    // a lower index ends the walk before an own person behind him is reached.
    ChimpManager& m = people();
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = m.slots[s];
        if (c.selected == 0 || !active_alive(c)) continue;
        if (c.player != local_lord()) return foreign;
        if (f(s, c)) return s;
    }
    return foreign == -1 ? -1 : 0;
}

}  // namespace

// Gives -1 for a type without a category, the lord among them; test for it before using the result
// as an index.
int32_t selection_category_of_type(int32_t type) {
    for (int32_t k = 0; k < SELECTION_CATEGORIES; ++k)
        if (CATEGORY_TYPES[k] == type) return k;
    return -1;
}

// Works in two passes, because whom to mark depends on everyone in the box: the first counts the
// own persons by kind, the second marks. Foreign persons are taken only when no own person is in
// the box. A box that meets nobody clears the selection.
void box_select() {
    ChimpManager& m = people();
    const int32_t* box = g_cursor_set.world_box;
    const int32_t lord = local_lord();
    m.box_foreign_owner = 0;
    int32_t lords = 0, troops = 0, engines = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = m.slots[s];
        if (!selectable(c) || !in_box(c, box)) continue;
        // The last foreign owner in slot order stays. Persons of player 0 do not set it, though
        // they can still be marked when the box holds nobody of the local player.
        if (c.player != lord) {
            if (c.player != 0) m.box_foreign_owner = c.player;
            continue;
        }
        if (c.type == PERSON_LORD) ++lords;
        else if (is_engine(c.type)) ++engines;
        else ++troops;
    }
    // The lord is picked only when no other own person is in the box: with 1 lord and 3 archers,
    // the 3 archers are marked and he is left out.
    const bool take_lord = lords > 0 && troops == 0 && engines == 0;
    clear_all_flags();
    const bool own = lords + troops + engines > 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        Chimp& c = m.slots[s];
        if (!selectable(c) || !in_box(c, box)) continue;
        if (own) {
            if (c.player != lord || (c.type == PERSON_LORD && !take_lord)) continue;
        } else if (c.player == lord) {
            continue;
        }
        select(c);
    }
}

// Clears the marks and builds them anew as a union: persons whose sync_selection_player is the
// local lord, and those the box meets. The lord himself is left out of both.
void box_select_add() {
    ChimpManager& m = people();
    const int32_t* box = g_cursor_set.world_box;
    const int32_t lord = local_lord();
    clear_all_flags();
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        Chimp& c = m.slots[s];
        if (c.player != lord || c.type == PERSON_LORD) continue;
        if (!active_alive(c) || c.hidden != 0 || c.military == 0 || !drawn(c)) continue;
        // A tunneller under ground stays selected if he was synced before, but the box cannot
        // newly pick him; that is why selectable is not used here.
        const bool synced = c.sync_selection_player == lord;
        if (synced || (in_box(c, box) && !underground_tunneller(c))) select(c);
    }
}

// Takes the lowest slot the box meets, whoever owns it, and gives 1, or 0 when it meets nobody.
// Own persons have no precedence here, and the lord may be taken even with troops beside him.
int32_t box_select_first_any() {
    ChimpManager& m = people();
    const int32_t* box = g_cursor_set.world_box;
    m.selected_count = 0;
    m.box_foreign_owner = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        Chimp& c = m.slots[s];
        if (selectable(c) && in_box(c, box)) {
            c.selected = 1;
            m.selected_count = 1;
            if (c.player != local_lord()) m.box_foreign_owner = c.player;
            return 1;
        }
        c.selected = 0;
    }
    return 0;
}

int32_t select_all_of_type(int32_t player, int32_t type) {
    ChimpManager& m = people();
    m.selected_count = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        Chimp& c = m.slots[s];
        if (c.player != player || c.type != type || !active_alive(c) || c.hidden != 0 || c.screen_rect[0] == 0)
            continue;
        // The count was restarted at 0 and select counts only unmarked persons, so the mark has to
        // go first; otherwise a person who was already selected would be missing from the result.
        c.selected = 0;
        select(c);
    }
    return m.selected_count;
}

// Gives the lowest slot that lies under the pointer and fits the mode, or 0 for nobody. Slot order
// decides between persons who overlap, not which one is drawn in front. An unlisted mode fits
// nobody.
int32_t chimp_at_cursor(int32_t mode) {
    ChimpManager& m = people();
    const int32_t* box = g_cursor_set.fixed_box;
    const int32_t lord = local_lord();
    const WorldView& v = g_world_view;
    const bool radar = v.radar_pointing != 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = m.slots[s];
        // Hidden persons and tunnellers under ground are ruled out for both views. The test for
        // being drawn waits for the screen branch, since a person picked over the radar may well
        // be off the screen.
        if (!active_alive(c) || c.hidden != 0 || underground_tunneller(c)) continue;
        // Over the radar the pick is by tile: within one tile each way.
        if (radar ? std::abs(c.tile_x - v.radar_tile_x) > 1 || std::abs(c.tile_y - v.radar_tile_y) > 1
                  : !drawn(c) || !in_box(c, box))
            continue;
        // Deer can be pointed at only while the selection has someone who shoots. This reads the
        // category counts, so they must be current.
        if (c.type == PERSON_DEER && selection_has_no_ranged() != 0) continue;
        bool fits = true;
        switch (mode) {
            case 0: break;
            case 1: fits = !lords_allied(c.player, lord); break;
            case 2: fits = c.player == lord && is_engine(c.type); break;
            case 3: fits = c.player == lord; break;
            case 4: fits = c.military != 0 && c.player != 0; break;
            case 5: fits = c.military != 0 && c.player == lord; break;
            case 6: fits = c.type == PERSON_LADDERMAN && c.player == lord; break;
            default: fits = false; break;
        }
        if (fits) return s;
    }
    return 0;
}

void deselect_all_chimps() { clear_all_flags(); }

// A person who is not selected is left alone, which keeps selected_count from falling below the
// number of marks.
void deselect_chimp(int32_t chimp) {
    Chimp* c = chimp_at(chimp);
    if (c == nullptr || c->selected == 0) return;
    c->selected = 0;
    --people().selected_count;
}

void deselect_type(int32_t type) {
    for (Chimp& c : persons())
        if (c.selected != 0 && c.type == type) {
            c.selected = 0;
            --people().selected_count;
        }
}

void deselect_other_types(int32_t type) {
    for (Chimp& c : persons())
        if (c.selected != 0 && c.type != type) {
            c.selected = 0;
            --people().selected_count;
        }
}

// A slot outside the lists changes nothing, not even the present selection. Otherwise the recalled
// list replaces the selection.
void recall_saved_selection(int32_t slot) {
    if (slot < 0 || slot >= UNIT_LISTS) return;
    ChimpManager& m = people();
    for (Chimp& c : persons())
        if (active_alive(c)) c.selected = 0;
    m.selected_count = 0;
    int32_t picked = 0;
    // Slots are used again, so the serial tells whether the same person is still there: an entry
    // of chimp 40, serial 7 fails once slot 40 holds serial 9. A failed entry is emptied in the
    // list itself, so a person hidden or fading at this moment is dropped from later recalls too.
    for (UnitListEntry& e : g_lords_state.unit_lists[slot]) {
        if (e.chimp < 0) continue;
        Chimp* c = chimp_at(e.chimp);
        if (c == nullptr || c->status == CHIMP_FREE || c->serial != e.serial || c->hidden != 0 || c->fade != 0) {
            e = UnitListEntry{-1, -1};
            continue;
        }
        select(*c);
        ++picked;
    }
    if (picked > 0) send_local_selection();
}

// Counts the marked, living persons of the local player by category, then lists the categories
// present. Archers and knights give the list 0, 6 and six times -1. The list stops at 8
// categories, while category_counts keeps them all.
void count_selection_categories() {
    ChimpManager& m = people();
    std::fill(std::begin(m.category_counts), std::end(m.category_counts), 0);
    for (const Chimp& c : persons()) {
        if (c.selected == 0 || !active_alive(c) || c.player != local_lord()) continue;
        const int32_t k = selection_category_of_type(c.type);
        if (k >= 0) ++m.category_counts[k];
    }
    int32_t n = 0;
    for (int32_t k = 0; k < SELECTION_CATEGORIES && n < 8; ++k)
        if (m.category_counts[k] != 0) m.category_list[n++] = k;
    while (n < 8) m.category_list[n++] = -1;
}

// These answers come from the last category count, not from the marks. The "only" questions give 0
// for an empty selection.
int32_t selection_only_engineers() { return only({CAT_ENGINEER}); }
int32_t selection_has_engineers() { return counts()[CAT_ENGINEER] > 0 ? 1 : 0; }
int32_t selection_has_archers() { return counts()[CAT_ARCHER] > 0 ? 1 : 0; }
int32_t selection_has_wall_barred() {
    return count_of({CAT_KNIGHT, CAT_LADDERMAN, CAT_CATAPULT, CAT_TREBUCHET, CAT_RAM, CAT_TOWER}) > 0 ? 1 : 0;
}
int32_t selection_only_wall_barred() {
    return only({CAT_KNIGHT, CAT_LADDERMAN, CAT_CATAPULT, CAT_TREBUCHET, CAT_RAM, CAT_TOWER});
}
int32_t selection_only_tunnellers() { return only({CAT_TUNNELLER}); }
// Mangonels and ballistas count as ranged in selection_has_no_ranged but are not in this list, so
// a single mangonel among archers gives 0.
int32_t selection_only_shooters() { return only({CAT_ARCHER, CAT_CROSSBOWMAN, CAT_CATAPULT, CAT_TREBUCHET}); }
int32_t selection_only_laddermen() { return only({CAT_LADDERMAN}); }
int32_t selection_only_shields() { return only({CAT_SHIELD}); }
int32_t selection_only_rolling_engines() { return only({CAT_RAM, CAT_TOWER, CAT_SHIELD}); }
int32_t selection_only_towers_and_shields() { return only({CAT_TOWER, CAT_SHIELD}); }
// Unlike the "only" questions, this one gives 1 for an empty selection.
int32_t selection_has_no_ranged() {
    return count_of({CAT_ARCHER, CAT_CROSSBOWMAN, CAT_CATAPULT, CAT_TREBUCHET, CAT_MANGONEL, CAT_BALLISTA}) == 0 ? 1
                                                                                                                 : 0;
}
int32_t selection_has_moat_diggers() {
    return count_of({CAT_ARCHER, CAT_SPEARMAN, CAT_MACEMAN, CAT_PIKEMAN, CAT_ENGINEER}) > 0 ? 1 : 0;
}

// The first marked living person decides for the whole selection: his type if he is the local
// player's, -1 if he is foreign. 0 means nobody is selected.
int32_t selected_type() {
    for (const Chimp& c : persons()) {
        if (c.selected == 0 || !active_alive(c)) continue;
        return c.player == local_lord() ? c.type : -1;
    }
    return 0;
}

// To look for one type, pass it twice, as the callers below do.
int32_t first_selected_of_types(int32_t a, int32_t b) {
    return walk_selected([&](int32_t, const Chimp& c) { return c.type == a || c.type == b; });
}
int32_t first_selected_lord() { return first_selected_of_types(PERSON_LORD, PERSON_LORD); }
int32_t first_selected_engineer() { return first_selected_of_types(PERSON_ENGINEER, PERSON_ENGINEER); }
int32_t first_selected_tunneller() { return first_selected_of_types(PERSON_TUNNELER, PERSON_TUNNELER); }
int32_t first_selected_ladderman() { return first_selected_of_types(PERSON_LADDERMAN, PERSON_LADDERMAN); }
int32_t first_selected_shooting_engine() {
    return walk_selected([](int32_t, const Chimp& c) {
        return c.type == PERSON_CATAPULT || c.type == PERSON_TREBUCHET || c.type == PERSON_MANGONEL ||
               c.type == PERSON_BALLISTA;
    });
}
int32_t first_selected_catapult_or_trebuchet() { return first_selected_of_types(PERSON_CATAPULT, PERSON_TREBUCHET); }
// The category count must show engineers and nothing else before the walk begins, so one archer
// among them gives 0 even when an engineer carries a load.
int32_t first_selected_engineer_with_load() {
    if (selection_only_engineers() == 0) return 0;
    return walk_selected([](int32_t, const Chimp& c) { return c.type == PERSON_ENGINEER && c.carried != 0; });
}
// One person who is not a trebuchet, mangonel or ballista is enough, so a mixed group counts as
// movable.
int32_t selection_has_movable() {
    return walk_selected([](int32_t, const Chimp& c) {
               return c.type != PERSON_TREBUCHET && c.type != PERSON_MANGONEL && c.type != PERSON_BALLISTA;
           }) != 0
               ? 1
               : 0;
}
// One climber is enough, and the person's own flag is read; selection_all_can_climb_ladders goes
// by the type's flag and asks it of everyone.
int32_t selection_can_climb_ladders() {
    return walk_selected([](int32_t, const Chimp& c) { return c.can_climb_ladders != 0; }) != 0 ? 1 : 0;
}
// A foreign person or a single type without the flag gives 0 at once, and `any` keeps an empty
// selection from passing as all.
int32_t selection_all_can_climb_ladders() {
    bool any = false;
    for (const Chimp& c : persons()) {
        if (c.selected == 0 || !active_alive(c)) continue;
        if (c.player != local_lord() || chimp_type_flag_of(c.type, 1) == 0) return 0;
        any = true;
    }
    return any ? 1 : 0;
}
// The largest load of one engine, not the sum: loads of 12 and 20 give 20. A foreign person in the
// selection gives 0 even after own engines were seen.
int32_t max_selected_engine_ammunition() {
    int32_t best = 0;
    for (const Chimp& c : persons()) {
        if (c.selected == 0 || !active_alive(c)) continue;
        if (c.player != local_lord()) return 0;
        if (c.type == PERSON_CATAPULT || c.type == PERSON_TREBUCHET) best = std::max<int32_t>(best, c.ammunition);
    }
    return best;
}
// Needs a keep and exactly one such engine; other selected types do not matter. The slot goes to
// single_engine, which is reset first, so it stays 0 on each failing path.
int32_t single_selected_catapult_or_trebuchet() {
    ChimpManager& m = people();
    m.single_engine = 0;
    const LordRecord* l = g_lords_state.lord(local_lord());
    if (l == nullptr || l->key_buildings[KEY_BUILDING_KEEP].slot == 0) return 0;
    int32_t n = 0, engine = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = m.slots[s];
        if (c.selected == 0 || !active_alive(c) || c.player != local_lord()) continue;
        if (c.type == PERSON_CATAPULT || c.type == PERSON_TREBUCHET) {
            ++n;
            engine = s;
        }
    }
    if (n != 1) return 0;
    m.single_engine = engine;
    return 1;
}
// The search includes `from` itself: to go on after a found person, pass his slot plus 1, or the
// same one comes back. The end is -1 here, not 0 as in the first_selected walks.
int32_t next_selected_chimp(int32_t from) {
    ChimpManager& m = people();
    for (int32_t s = std::max(from, 1); s < CHIMP_SLOTS; ++s) {
        const Chimp& c = m.slots[s];
        if (c.selected != 0 && active_alive(c) && c.player == local_lord()) return s;
    }
    return -1;
}

// Gives 1 when the engine is of a type listed here, still lacks crew, and the last category count
// shows engineers.
int32_t engine_accepts_selected_engineers(int32_t engine) {
    const Chimp* c = chimp_at(engine);
    if (c == nullptr) return 0;
    const bool takes_crew = c->type == PERSON_CATAPULT || c->type == PERSON_TREBUCHET ||
                            c->type == PERSON_SIEGE_TOWER || c->type == PERSON_BATTERING_RAM ||
                            c->type == PERSON_PORTABLE_SHIELD;
    return takes_crew && engine_crew_missing(engine) > 0 && selection_has_engineers() != 0 ? 1 : 0;
}

// Over the radar nothing hides a person, and neither does a pointer tile off the map or one
// without a wall or solid footprint. Otherwise the two depths decide.
int32_t person_visible_at_pointer(int32_t chimp) {
    const Chimp* c = chimp_at(chimp);
    const WorldView& v = g_world_view;
    if (c == nullptr) return 0;
    if (v.radar_pointing != 0) return 1;
    const int32_t t = tile_at(v.mouse_tile_x, v.mouse_tile_y);
    if (t < 0 || (g_world_map.tile_flags[t] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) == 0) return 1;
    // The tile nearer the viewer hides what stands behind it.
    const int32_t q = (g_world_map.rotation / 2) & 3;
    // Depth grows toward the viewer, and each quarter turn of the map flips the axes that count.
    // With q 0, a person at (10, 12) has depth 22 and a wall at (12, 12) has 24, so he is hidden;
    // with q 2 the same wall lies behind him and he is seen. Equal depths count as visible.
    auto depth = [q](int32_t x, int32_t y) {
        const int32_t far = MAP_ROWS - 1;
        switch (q) {
            case 1: return (far - x) + y;
            case 2: return (far - x) + (far - y);
            case 3: return x + (far - y);
            default: return x + y;
        }
    };
    return depth(c->tile_x, c->tile_y) < depth(v.mouse_tile_x, v.mouse_tile_y) ? 0 : 1;
}

// Gives 1 when the selection should not be sent up; a tile off the map or without a keep or tower
// of the listed types gives 0.
int32_t tower_lacks_room_for_selection(int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return 0;
    const int32_t b = g_world_map.building_id[tile];
    const Structure* st = g_structure_table.used(b);
    if (st == nullptr) return 0;
    const bool tower = (st->type >= BUILDING_KEEP_2 && st->type <= BUILDING_KEEP_5) ||
                       (st->type >= BUILDING_TOWER_1 && st->type <= BUILDING_TOWER_5);
    if (!tower) return 0;
    const int32_t side = st->footprint_size;
    const int32_t cells = side * side;
    if (cells <= 0) return 0;
    // The local lord's persons standing on its footprint.
    const int32_t lord = local_lord();
    int32_t standing = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = people().slots[s];
        // Unlike the climbers below, the dying are counted here: they still take up a place.
        if (c.status != CHIMP_ACTIVE || c.player != lord) continue;
        const int32_t t = tile_at(c.tile_x, c.tile_y);
        if (t >= 0 && g_world_map.building_id[t] == b) ++standing;
    }
    if (standing >= cells) return 1;
    // Below half full there is room for a selection of any size: with 16 cells, 7 standing gives
    // 14 < 16, so the climbers are not even counted.
    if (standing * 2 < cells) return 0;
    // The selected persons that may go onto walls.
    int32_t climbers = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = people().slots[s];
        if (c.selected == 0 || !active_alive(c) || c.player != lord) continue;
        if (!wall_barred_type(c.type)) ++climbers;
    }
    // Each free cell is reckoned for two climbers: with 16 cells and 10 standing, 6 are free, so
    // 12 climbers still fit and 13 do not.
    return 2 * (cells - standing) < climbers ? 1 : 0;
}

}  // namespace vk
