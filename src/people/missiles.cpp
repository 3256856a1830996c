// The missile table: slots, spawning, the per-tick pass, the tiles' missile
// lists, the presence marks and the load checks.
#include "people/missiles.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "platform/core/math_scratch.h"
#include "platform/savedata/save_chunk_table.h"
#include "world/screen_order.h"
#include "world/world_map.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace vk {

// Keeps a fixed table of short-lived map objects and moves each of them once per update pass. A
// spawn claims a zeroed slot, fills in the record, sets up its flight and runs its kind's handler
// once; update_missiles then advances state, animation and position before that handler runs
// again. Slot 0 means "none" throughout. Placed records form a doubly linked list per tile: the
// heads lie in g_world_map, the forward links in the records and the backward links in
// prev_on_tile, so a record must be unlinked before it is cleared. Released records keep their
// slot until a later pass frees them. Load checks run on raw bytes, and the repair after a load
// rebuilds the derived values.
MissileTable g_missile_table;
// The slot whose handler is running; update_missiles sets it to 0 when its pass ends.
int32_t current_missile_slot = 0;

namespace {

constexpr int32_t MAP_FINE_LIMIT = MAP_SQUARE * 8;  // fine units across the map square

// Aim points are never clamped by the shooters; a target far off the map
// is drawn in to a point the 16-bit line fields can still hold. Such a
// missile leaves the map long before it gets there.
int32_t clamp_far_point(int32_t v) {
    if (v < -MAP_FINE_LIMIT) return -MAP_FINE_LIMIT;
    if (v > 2 * MAP_FINE_LIMIT) return 2 * MAP_FINE_LIMIT;
    return v;
}

// Saturates instead of wrapping, so 40000 is stored as 32767 and not as -25536, which would put a
// position on the opposite side.
int16_t s16(int32_t v) {
    if (v < -32768) return -32768;
    if (v > 32767) return 32767;
    return static_cast<int16_t>(v);
}

// Kinds whose `shooter` names a person (the others keep a variant or an
// orbit record there).
bool shooter_is_person(int32_t kind) {
    // For the excluded kinds a small variant or record number could equal a person's slot, so
    // serials must not be looked up or compared for them.
    return kind != MISSILE_KIND_STONE_CHIPS && kind != MISSILE_KIND_SPLASH && kind != MISSILE_KIND_BURNING_DEBRIS &&
           kind != MISSILE_KIND_GULL;
}
// Kinds whose `target_chimp` names a person.
bool target_is_person(int32_t kind) { return kind != MISSILE_KIND_STEAM && kind != MISSILE_KIND_DUST_CLOUD; }

}  // namespace

// Converting a NaN or an out-of-range float to an integer is undefined in C++, so those cases are
// settled before the cast. 2147483520 is the largest float below 2^31; that value and everything
// above it gives the integer maximum.
int32_t trunc_to_int(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

namespace {
// Each entry gives a byte offset, a length and a bit mask within a Missile. The four bytes at
// screen_dx also cover screen_dy, which is why the assertion below demands that the two fields are
// adjacent.
const PresentationBits MISSILE_PRESENTATION_BITS[] = {
    {offsetof(Missile, frame), 4, 0xFF},
    {offsetof(Missile, screen_dx), 4, 0xFF},
    {offsetof(Missile, heading), 2, 0xFF},
    {offsetof(Missile, shadow_frame), 2, 0xFF},
};
static_assert(offsetof(Missile, screen_dy) == offsetof(Missile, screen_dx) + 2);
}  // namespace

const PresentationMask MISSILE_PRESENTATION = {sizeof(Missile), MISSILE_PRESENTATION_BITS,
                                               static_cast<int32_t>(std::size(MISSILE_PRESENTATION_BITS))};

MissileTable::MissileTable() {
    fire_count = 0;
    missile_table_reset();
}

// Leaves serial_counter and tick_counter alone, so numbering runs on across a reset.
void MissileTable::missile_table_reset() {
    std::memset(static_cast<void*>(slots), 0, sizeof slots);
    std::memset(static_cast<void*>(birds), 0, sizeof birds);
    std::memset(prev_on_tile, 0, sizeof prev_on_tile);
    live_count = 0;
    // Starts at the full table size; the first update pass lowers it to just past the last slot it
    // found in use.
    high_water = MISSILE_SLOTS;
    search_start = 1;
    grace_result = 0;
    fire_count = 0;
    // Slot 0 is never handed out, so one slot fewer than the table size is available.
    free_slots = MISSILE_SLOTS - 1;
}

void MissileTable::recount_free_slots() {
    free_slots = 0;
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s) free_slots += slots[s].state == MISSILE_FREE ? 1 : 0;
}

// Searches upward from search_start without wrapping round. Slots freed below that point stay
// unused until update_missiles sets search_start back to 1, so the result can be 0 although
// free_slots is above zero.
int32_t MissileTable::find_free_slot() {
    if (search_start < 1) search_start = 1;
    if (free_slots <= 0) return 0;
    for (int32_t s = search_start; s < MISSILE_SLOTS; ++s) {
        if (slots[s].state != MISSILE_FREE) continue;
        // Kept at the slot itself, not one past it. The caller must give the record a state other
        // than free before the next search, or the same slot is handed out twice.
        search_start = s;
        // Raised at once so that update_missiles and the other loops bounded by high_water reach
        // the new slot.
        if (s >= high_water) high_water = s + 1;
        std::memset(static_cast<void*>(&slots[s]), 0, sizeof(Missile));
        --free_slots;
        return s;
    }
    return 0;
}

// Person slots are reused, so the number alone proves nothing: if the shooter is gone and someone
// else holds the slot, the serials differ and the result is 0.
int32_t MissileTable::live_shooter(int32_t slot) const {
    const Missile* m = at(slot);
    if (m == nullptr || !shooter_is_person(m->kind)) return 0;
    const Chimp* c = chimp_at(m->shooter);
    if (c == nullptr || c->status == CHIMP_FREE || c->serial != m->shooter_serial) return 0;
    return m->shooter;
}

int32_t MissileTable::live_target(int32_t slot) const {
    const Missile* m = at(slot);
    if (m == nullptr || !target_is_person(m->kind)) return 0;
    const Chimp* c = chimp_at(m->target_chimp);
    if (c == nullptr || c->status == CHIMP_FREE || c->serial != m->target_serial) return 0;
    return m->target_chimp;
}

// Returns the new slot, or 0 for an unknown kind or when no slot was found. The order matters: the
// target is scattered and clamped before it is stored, the kind is set before the flight, and the
// first frame comes last because it works on the finished record.
int32_t MissileTable::spawn_missile(int32_t shooter, int32_t owner, int32_t extra, int32_t start_x, int32_t start_y,
                                    int32_t start_z, int32_t target_x, int32_t target_y, int32_t target_z, int32_t kind,
                                    int32_t param) {
    // Aliases 91..94 become a plain arrow or short arrow plus variant 1 or 2. The variant is kept
    // in lifetime and also brings its own sprite set and a trail.
    int32_t variant = 0;
    switch (kind) {
        case MISSILE_KIND_BURNING_ARROW: kind = MISSILE_KIND_ARROW, variant = 1; break;
        case MISSILE_KIND_BURNING_SHORT_ARROW: kind = MISSILE_KIND_SHORT_ARROW, variant = 1; break;
        case MISSILE_KIND_DITCH_ARROW: kind = MISSILE_KIND_ARROW, variant = 2; break;
        case MISSILE_KIND_DITCH_SHORT_ARROW: kind = MISSILE_KIND_SHORT_ARROW, variant = 2; break;
        default: break;
    }
    // Checked after the aliases are resolved, since 91..94 would fail this test themselves.
    if (kind < 0 || kind >= MISSILE_KIND_COUNT) return 0;
    const int32_t slot = find_free_slot();
    if (slot == 0) return 0;
    Missile& m = slots[slot];
    RandomTable& random = g_random_table;

    m.lifetime = static_cast<int16_t>(variant);
    const int32_t v = random.value_a;
    if (kind == MISSILE_KIND_STONE_CHIPS) {
        // Stone chips scatter around the target, x and y taking different parts of one random
        // value. With v = 1000, x moves by 4 * 40 - 160 = 0 and y by 4 * 3 - 160 = -148.
        target_x += 4 * (v % 80) - 160;
        target_y += 4 * ((v / 256) % 80) - 160;
    } else if (kind == MISSILE_KIND_BURNING_DEBRIS) {
        target_x += v % 48 - 24;
        target_y += (v / 256) % 48 - 24;
    }
    start_x = clamp_far_point(start_x);
    start_y = clamp_far_point(start_y);
    target_x = clamp_far_point(target_x);
    target_y = clamp_far_point(target_y);

    m.serial = serial_counter++;
    m.spawn_tick = tick_counter;
    m.state = MISSILE_NEW;
    m.shooter = s16(shooter);
    m.target_chimp = s16(param);
    // An owner outside the lord records is stored as 0 rather than refused.
    m.owner = static_cast<int16_t>(owner >= 0 && owner < LORD_RECORDS ? owner : 0);
    // References to persons carry the person's serial.
    if (shooter_is_person(kind))
        if (const Chimp* c = chimp_at(shooter); c != nullptr && c->status != CHIMP_FREE) m.shooter_serial = c->serial;
    if (target_is_person(kind))
        if (const Chimp* c = chimp_at(param); c != nullptr && c->status != CHIMP_FREE) m.target_serial = c->serial;
    m.pos[0] = m.start[0] = s16(start_x);
    m.pos[1] = m.start[1] = s16(start_y);
    m.pos[2] = m.start[2] = s16(start_z);
    m.last_z = m.base_z = s16(start_z);
    m.target[0] = s16(target_x);
    m.target[1] = s16(target_y);
    m.target[2] = s16(target_z);
    m.fade = 0;
    // Taken from the unsaturated heights, unlike start[2] and target[2], which are held to 16
    // bits.
    m.rise = target_z - start_z;
    g_math.direction16_from_delta(start_x, start_y, target_x, target_y);
    m.direction = g_math.direction;
    m.colour = kind >= MISSILE_KIND_FLAG_1 && kind <= MISSILE_KIND_FLAG_4 ? extra : 0;

    set_missile_kind(slot, kind);
    // Comes after set_missile_kind, so that nothing the call stores in sprite_set can replace the
    // burning look.
    if (variant != 0) m.sprite_set = 145;
    m.frame_ticks = 0;
    // For steam, param is a plain number and not a person; 1 starts the animation at picture 200.
    m.anim_frame_no = kind == MISSILE_KIND_STEAM && param == 1 ? 200 : 0;

    if (kind == MISSILE_KIND_BOILING_OIL) {
        const Chimp* c = chimp_at(shooter);
        // Oil takes over its shooter's random value and leaves the shared random table where it
        // was. The other kinds keep the current value and advance the table by one step.
        m.random = c != nullptr ? c->random : 0;
    } else {
        m.random = v;
        random.next_random_a();
        // Uses the value after the step, not the one stored in m.random. For example, 157 gives a
        // lifetime of 57 + 120 = 177.
        if (kind == MISSILE_KIND_GULL) m.lifetime = static_cast<int16_t>(random.value_a % 100 + 120);
        else if (kind == MISSILE_KIND_SPLASH && shooter != 0) m.frame_delay = 2;
        else if (kind == MISSILE_KIND_HEADS_ON_STAKES) {
            // A value of 1234 gives 234 + 300 = 534; the random value stored just above is then
            // replaced by the caller's extra.
            m.lifetime = static_cast<int16_t>(random.value_a % 500 + 300);
            m.random = extra;
        }
    }

    setup_flight(slot, start_x, start_y, start_z, target_x, target_y, target_z);

    // Changed only now, so that set_missile_kind and setup_flight still see the short kind, while
    // the handler and later passes see an ordinary arrow or bolt.
    if (kind == MISSILE_KIND_SHORT_ARROW) m.kind = MISSILE_KIND_ARROW;
    else if (kind == MISSILE_KIND_SHORT_BOLT) m.kind = MISSILE_KIND_BOLT;
    if (variant != 0) m.trail = 1;

    run_first_frame(slot);
    return slot;
}

// A free slot taken for a trail puff or an afterimage at the point; 0 when
// the table is full. The caller sets its look, then starts it.
int32_t MissileTable::claim_piece(int32_t x, int32_t y, int32_t z) {
    const int32_t slot = find_free_slot();
    if (slot == 0) return 0;
    Missile& m = slots[slot];
    m.serial = serial_counter++;
    m.spawn_tick = tick_counter;
    // This state becomes MISSILE_PIECE in the next pass, and update_missiles never moves pieces;
    // it only animates them and runs their handler.
    m.state = MISSILE_NEW_PIECE;
    m.pos[0] = s16(x);
    m.pos[1] = s16(y);
    m.pos[2] = s16(z);
    m.colour = 0;
    return slot;
}

// A claimed piece's first frame, from its first picture.
void MissileTable::start_piece(int32_t slot) {
    Missile& m = slots[slot];
    m.frame_ticks = 0;
    m.anim_frame_no = 0;
    m.fade = 0;
    run_first_frame(slot);
}

// A new missile placed on its tile and run once by its kind.
void MissileTable::run_first_frame(int32_t slot) {
    move_missile(slot);
    subtile_screen_offset(slot);
    // Trail pieces are spawned in the middle of update_missiles, so the slot being handled there
    // is put back after this nested run.
    const int32_t before = current_missile_slot;
    current_missile_slot = slot;
    run_kind_handler(slot);
    current_missile_slot = before;
}

int32_t MissileTable::spawn_trail_puff(int32_t x, int32_t y, int32_t z, int32_t kind, int32_t piece) {
    const int32_t slot = claim_piece(x, y, z);
    if (slot == 0) return 0;
    set_trail_piece(slot, kind, piece);
    start_piece(slot);
    return slot;
}

int32_t MissileTable::spawn_afterimage(int32_t x, int32_t y, int32_t z, int32_t kind, int32_t sprite_set,
                                       int32_t frame) {
    const int32_t slot = claim_piece(x, y, z);
    if (slot == 0) return 0;
    set_afterimage(slot, kind, sprite_set, frame);
    start_piece(slot);
    return slot;
}

// Only marks the record. It stays on its tile's list until update_missiles reaches it and frees
// it, so code walking a list does not lose the record it stands on.
void MissileTable::release_missile(int32_t slot) {
    Missile* m = at(slot);
    if (m == nullptr) return;
    m->state = MISSILE_RELEASED;
    m->lodged = 10;
}

void MissileTable::free_missile(int32_t slot) {
    Missile* m = at(slot);
    if (m == nullptr) return;
    // Must come before the record is cleared, because unlinking reads its tile_index and
    // next_on_tile.
    unlink_missile(slot);
    // A slot that is already free must not be counted again.
    if (m->state != MISSILE_FREE && free_slots < MISSILE_SLOTS - 1) ++free_slots;
    std::memset(static_cast<void*>(m), 0, sizeof(Missile));
}

// Takes the record out of its tile's list but keeps tile_index. With a list 5, 9, 12, removing 9
// makes 5 point to 12 and prev_on_tile[12] become 5, without walking the list.
void MissileTable::unlink_missile(int32_t slot) {
    Missile* m = at(slot);
    if (m == nullptr) return;
    const int32_t tile = m->tile_index;
    const int32_t next = m->next_on_tile;
    // Tile 0 stands for "not placed", so no list can hold the record and only its link is cleared.
    if (tile <= 0 || tile >= MAP_TILES) {
        m->next_on_tile = 0;
        return;
    }
    int16_t& head = g_world_map.missile_list_head[tile];
    // The remembered predecessor, when it still leads here.
    const int32_t p = prev_on_tile[slot];
    const Missile* pm = at(p);
    // The remembered predecessor is trusted only if it is in use, lies on the same tile and points
    // to this slot; with no predecessor, the tile's head must be this slot.
    if ((p == 0 && head == slot) ||
        (pm != nullptr && pm->next_on_tile == slot && pm->tile_index == tile && pm->state != MISSILE_FREE)) {
        if (p == 0) head = static_cast<int16_t>(next);
        else slots[p].next_on_tile = static_cast<int16_t>(next);
        if (Missile* n = at(next)) {
            (void)n;
            prev_on_tile[next] = static_cast<int16_t>(p);
        }
    } else {
        // Otherwise the list is walked; a damaged list cannot hold the walk:
        // it ends after every slot once.
        int16_t* link = &head;
        int32_t before = 0;
        for (int32_t guard = 0; *link != 0 && guard < MISSILE_SLOTS; ++guard) {
            if (*link == slot) {
                *link = static_cast<int16_t>(next);
                if (at(next) != nullptr) prev_on_tile[next] = static_cast<int16_t>(before);
                break;
            }
            Missile* n = at(*link);
            if (n == nullptr) break;
            before = *link;
            link = &n->next_on_tile;
        }
    }
    m->next_on_tile = 0;
    prev_on_tile[slot] = 0;
}

// Puts the record at the front of the list for its tile_index. It must not already stand further
// down that list: with 5, 9, linking 9 again would make 9 and 5 point at each other.
void MissileTable::link_missile(int32_t slot) {
    Missile* m = at(slot);
    if (m == nullptr || m->tile_index <= 0 || m->tile_index >= MAP_TILES) return;
    int16_t& head = g_world_map.missile_list_head[m->tile_index];
    if (head == slot) return;
    m->next_on_tile = head;
    if (at(head) != nullptr) prev_on_tile[head] = static_cast<int16_t>(slot);
    prev_on_tile[slot] = 0;
    head = static_cast<int16_t>(slot);
}

// Derives each backward link from the forward links, which makes the quick path of unlink_missile
// usable again after a load.
void MissileTable::rebuild_prev_links() {
    std::memset(prev_on_tile, 0, sizeof prev_on_tile);
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
        const int32_t next = slots[s].next_on_tile;
        if (slots[s].state != MISSILE_FREE && next > 0 && next < MISSILE_SLOTS)
            prev_on_tile[next] = static_cast<int16_t>(s);
    }
}

// Starting from 0, fade reaches 31 after 31 calls, and the 32nd releases the record.
void MissileTable::fade_out_step(Missile& m) {
    if (m.fade <= 30) ++m.fade;
    else m.state = MISSILE_RELEASED;
}

// Runs over the slots in rising order. high_water is read afresh for each slot, so a missile
// spawned during the pass into a higher slot is still handled in this pass, one in a lower slot
// only in the next.
void MissileTable::update_missiles() {
    // Lets find_free_slot use the low slots again that were freed since the last rewind.
    if (g_lords_state.phase % 10 == 0) search_start = 1;
    // Counted once here so that it is ready for the whole pass; it is set to -1 at the end and so
    // holds no count between passes.
    large_units = 0;
    for (int32_t c = 1; c < g_chimp_manager.high_water && c < CHIMP_SLOTS; ++c)
        if (g_chimp_manager.slots[c].status != CHIMP_FREE && g_chimp_manager.slots[c].large_unit != 0) ++large_units;
    live_count = 0;
    int32_t last = 0;
    const int32_t rotation = g_world_map.rotation;
    for (int32_t s = 1; s < high_water && s < MISSILE_SLOTS; ++s) {
        Missile& m = slots[s];
        if (m.state == MISSILE_FREE) continue;
        current_missile_slot = s;
        // Set before the state is examined, so a slot freed in this pass still counts towards
        // high_water and live_count.
        last = s + 1;
        ++live_count;
        switch (m.state) {
            case MISSILE_NEW: m.state = MISSILE_LIVE; break;
            case MISSILE_NEW_PIECE: m.state = MISSILE_PIECE; break;
            case MISSILE_RELEASED: free_missile(s); continue;
            // A plainly fading record skips movement, animation and handler; the animated kind of
            // fading goes on with all three.
            case MISSILE_FADING: fade_out_step(m); continue;
            case MISSILE_FADING_ANIMATED: fade_out_step(m); break;
            default: break;
        }
        // With a frame_delay of 2, each picture lasts two passes; with 0 the picture changes on
        // every pass.
        if (m.frame_ticks >= m.frame_delay) {
            ++m.anim_frame_no;
            m.frame_ticks = 0;
        }
        ++m.frame_ticks;

        if (m.state != MISSILE_PIECE) {
            const int32_t kind = m.kind;
            if (kind == MISSILE_KIND_FIRE) {
                // A fire stays where it was started.
            } else if (kind >= MISSILE_KIND_FLAG_1 && kind <= MISSILE_KIND_BRAZIER) {
                // This branch ends at the brazier, kind 14; heads on stakes, kind 15, go through
                // the general flight branch below.
                unlink_missile(s);
                move_missile(s);
            } else if (kind == MISSILE_KIND_STEAM) {
                drift_steam(s);
            } else if (kind == MISSILE_KIND_FLY_SWARM) {
                drift_fly_swarm(s);
            } else if (kind == MISSILE_KIND_SMOKE) {
                m.pos[2] = s16(m.pos[2] + 1);
            } else {
                // Directions start at 60, and each map rotation step turns the view by two of the
                // sixteen headings. Direction 62 at rotation 2 gives 2 - 4 = -2, which wraps to
                // 14.
                int32_t heading = (m.direction - 60) - 2 * rotation;
                if (heading < 0) heading += 16;
                m.heading = static_cast<int16_t>(heading);
                if (m.flight_time != 0.0f && m.trail != 0 && m.lodged == 0) {
                    // Trail 3 leaves a copy of the missile's current picture; other values choose
                    // the puff's piece. Both are placed before flight_step, so they lie where the
                    // missile was and not where it goes.
                    if (m.trail == 3)
                        spawn_afterimage(m.pos[0], m.pos[1], m.pos[2], MISSILE_KIND_AFTERIMAGE, m.sprite_set, m.frame);
                    else spawn_trail_puff(m.pos[0], m.pos[1], m.pos[2], MISSILE_KIND_TRAIL_PUFF, m.trail);
                }
                if (m.lodged == 0) flight_step(s);
            }
        }
        current_missile_slot = s;
        run_kind_handler(s);
        // A gull keeps its orbit record number in shooter. The state is tested again because the
        // handler may have freed the slot.
        if (m.kind == MISSILE_KIND_GULL && m.state != MISSILE_FREE) update_circling_bird(m.shooter);
    }
    high_water = last;
    current_missile_slot = 0;
    large_units = -1;
}

// Returns the first fire in the tile's list, or 0. The guard ends the walk even if damaged links
// form a loop.
int32_t MissileTable::find_fire_on_tile(int32_t tile) const {
    if (tile <= 0 || tile >= MAP_TILES) return 0;
    int32_t s = g_world_map.missile_list_head[tile];
    for (int32_t guard = 0; s != 0 && guard < MISSILE_SLOTS; ++guard) {
        const Missile* m = at(s);
        if (m == nullptr || m->state == MISSILE_FREE) break;
        if (m->kind == MISSILE_KIND_FIRE) return s;
        s = m->next_on_tile;
    }
    return 0;
}

void MissileTable::douse_fires_on_tile(int32_t tile) {
    if (tile <= 0 || tile >= MAP_TILES) return;
    int32_t s = g_world_map.missile_list_head[tile];
    for (int32_t guard = 0; s != 0 && guard < MISSILE_SLOTS; ++guard) {
        Missile* m = at(s);
        if (m == nullptr || m->state == MISSILE_FREE) break;
        if (m->kind == MISSILE_KIND_FIRE) {
            // The fire is not removed here: its phase, strength and animation are reset and its
            // handler carries on from there. The walk continues, so other fires on the tile are
            // doused too.
            m->fire_phase = 2;
            m->fire_strength = 1;
            m->anim_frame_no = 0;
        }
        s = m->next_on_tile;
    }
}

// Recounts the live fires and marks their tiles for their owners. Owner 3 sets bit 2, value 4. A
// fire with owner 0 is counted but marks no tile, and bits are only added here, never cleared.
void MissileTable::mark_fire_presence() {
    fire_count = 0;
    for (int32_t s = 1; s < high_water && s < MISSILE_SLOTS; ++s) {
        const Missile& m = slots[s];
        if (m.state != MISSILE_LIVE || m.kind != MISSILE_KIND_FIRE) continue;
        ++fire_count;
        if (m.owner < 1 || m.owner > 8) continue;
        if (m.tile_index > 0 && m.tile_index < MAP_TILES)
            g_world_map.presence_bits[m.tile_index] |= static_cast<uint8_t>(1u << (m.owner - 1));
    }
}

// Goes through live_target, so a newcomer in the slot of a target that is gone is not flagged.
void MissileTable::flag_missile_persons() {
    for (int32_t s = 1; s < high_water && s < MISSILE_SLOTS; ++s) {
        if (slots[s].state != MISSILE_LIVE || slots[s].target_chimp <= 0) continue;
        if (Chimp* c = chimp_at(live_target(s))) c->incoming_missile = 1;
    }
}

// Releases flags, braziers and heads on stakes, kinds 10..15, on the tile; update_missiles frees
// them later. It searches the whole table and not the tile's list, but only if the tile's map
// object bit is set, and clears that bit afterwards.
void MissileTable::drop_missiles_at_tile(int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return;
    WorldMap& map = g_world_map;
    if ((map.appearance_bits[tile] & APPEARANCE_MAP_OBJECTS) == 0) return;
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
        Missile& m = slots[s];
        if (m.state != MISSILE_FREE && m.kind >= MISSILE_KIND_FLAG_1 && m.kind <= MISSILE_KIND_HEADS_ON_STAKES &&
            m.tile_index == tile)
            m.state = MISSILE_RELEASED;
    }
    map.appearance_bits[tile] =
        static_cast<uint16_t>(map.appearance_bits[tile] & ~static_cast<uint32_t>(APPEARANCE_MAP_OBJECTS));
}

// Gulls are removed before the derived values are rebuilt. prev_on_tile may still be stale at that
// point, but unlink_missile checks it and walks the list if it does not fit.
void MissileTable::fix_missiles_after_load(int32_t saved_version, int32_t current_version) {
    if (g_net_session.networked != 0) {
        // Gulls are not part of a networked game's shared world.
        for (int32_t s = 1; s < MISSILE_SLOTS; ++s)
            if (slots[s].state != MISSILE_FREE && slots[s].kind == MISSILE_KIND_GULL) free_missile(s);
        std::memset(static_cast<void*>(birds), 0, sizeof birds);
    }
    // Files before version 145 (version 100 among them) gave flags no colour.
    if (saved_version != current_version && saved_version < 145)
        for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
            Missile& m = slots[s];
            if (m.state != MISSILE_FREE && m.kind >= MISSILE_KIND_FLAG_1 && m.kind <= MISSILE_KIND_FLAG_4)
                m.colour = m.owner;
        }
    // The shooter's and the target's serials lie in bytes that a file of
    // another writer leaves at zero: they are taken again from the persons
    // now in those slots (else the shot would not know its own shooter).
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
        Missile& m = slots[s];
        if (m.state == MISSILE_FREE) continue;
        if (shooter_is_person(m.kind) && m.shooter_serial == 0)
            if (const Chimp* c = chimp_at(m.shooter); c != nullptr && c->status != CHIMP_FREE)
                m.shooter_serial = c->serial;
        if (target_is_person(m.kind) && m.target_serial == 0)
            if (const Chimp* c = chimp_at(m.target_chimp); c != nullptr && c->status != CHIMP_FREE)
                m.target_serial = c->serial;
    }
    // The header is not saved: it is made anew from the loaded records.
    rebuild_prev_links();
    search_start = 1;
    grace_result = 0;
    // Counted from the records, which also replaces whatever the gull removal above did to a stale
    // count.
    recount_free_slots();
    fire_count = 0;
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s)
        fire_count += slots[s].state == MISSILE_LIVE && slots[s].kind == MISSILE_KIND_FIRE ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Load checks.

bool missile_record_is_valid(const Missile& m, int32_t slot) {
    // The other fields of a free record are not looked at, so leftover bytes there do not spoil a
    // load.
    if (m.state == MISSILE_FREE) return true;
    if (slot <= 0 || slot >= MISSILE_SLOTS) return false;
    switch (m.state) {
        case MISSILE_NEW:
        case MISSILE_LIVE:
        case MISSILE_RELEASED:
        case MISSILE_NEW_PIECE:
        case MISSILE_PIECE:
        case MISSILE_FADING:
        case MISSILE_FADING_ANIMATED: break;
        default: return false;
    }
    if (m.kind < 0 || m.kind >= MISSILE_KIND_COUNT) return false;
    if (m.owner < 0 || m.owner > 8) return false;
    if (m.next_on_tile < 0 || m.next_on_tile >= MISSILE_SLOTS || m.next_on_tile == slot) return false;
    if (m.tile_index != 0) {
        if (m.tile_index < 0 || m.tile_index >= MAP_TILES) return false;
        // The tile is stored both as an index and as coordinates, and the two must agree.
        if (tile_at(m.tile_x, m.tile_y) != m.tile_index) return false;
    }
    // A gull's shooter indexes the orbit records, for the other kinds the limit is the person
    // table.
    if (m.kind == MISSILE_KIND_GULL) {
        if (m.shooter < 0 || m.shooter >= BIRD_ORBIT_SLOTS) return false;
    } else if (m.shooter < 0 || m.shooter >= CHIMP_SLOTS) {
        return false;
    }
    if (target_is_person(m.kind) && (m.target_chimp < 0 || m.target_chimp >= CHIMP_SLOTS)) return false;
    if (m.kind == MISSILE_KIND_DUST_CLOUD && m.target_chimp > 0) return false;
    if (m.line_class < 0 || m.line_class > 4) return false;
    // 0 means no direction was set, as in trail pieces. Otherwise 60 is the base that
    // update_missiles subtracts, leaving 0..16.
    if (m.direction != 0 && (m.direction < 60 || m.direction > 76)) return false;
    if (m.frame_count < 0 || m.anim_frame_no < 0) return false;
    // A negative fire_phase is allowed, because set_missile_start_delay stores a waiting time that
    // way.
    if (m.kind == MISSILE_KIND_FIRE && (m.fire_phase > 2 || m.fire_strength < 0 || m.fire_strength > 5)) return false;
    // The flight values are used in arithmetic: they must be numbers.
    for (float f : {m.flight_time, m.velocity_h, m.velocity_v, m.time_step})
        if (!std::isfinite(f)) return false;
    return true;
}

// Checks the chunk on a private copy, so the live table stays untouched. The work arrays are
// static and shared between calls, so two checks must not run at the same time.
bool validate_missile_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged) {
    static Missile records[MISSILE_SLOTS];
    static int16_t heads[MAP_TILES];
    static uint8_t seen[MISSILE_SLOTS];
    if (data == nullptr || size != sizeof records) return false;
    std::memcpy(static_cast<void*>(records), data, sizeof records);
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s)
        if (!missile_record_is_valid(records[s], s)) return false;

    // The tiles' lists (chunk 1026 of the same load, else the map's layer)
    // must reach only live records of their own tile, each at most once.
    uint32_t heads_size = 0;
    const uint8_t* staged_heads = staged.find(1026, &heads_size);
    if (staged_heads != nullptr) {
        // A staged chunk of the wrong size fails the load; the map's present layer is not used in
        // its place.
        if (heads_size != sizeof heads) return false;
        std::memcpy(heads, staged_heads, sizeof heads);
    } else {
        std::memcpy(heads, g_world_map.missile_list_head, sizeof heads);
    }
    std::memset(seen, 0, sizeof seen);
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        for (int32_t s = heads[t]; s != 0;) {
            if (s < 0 || s >= MISSILE_SLOTS) return false;
            const Missile& m = records[s];
            // The seen mark also ends loops: in 7, 9, 7 the second visit to 7 fails. A record
            // shared by two tiles fails as well.
            if (m.state == MISSILE_FREE || m.tile_index != t || seen[s] != 0) return false;
            seen[s] = 1;
            s = m.next_on_tile;
        }
    }
    return true;
}

// Record 0 is not checked. A record is either unused (0) or in use (2), and both angles must be
// whole degrees from 0 to 359.
bool validate_bird_orbit_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (data == nullptr || size != sizeof(BirdOrbit) * BIRD_ORBIT_SLOTS) return false;
    for (int32_t r = 1; r < BIRD_ORBIT_SLOTS; ++r) {
        BirdOrbit b;
        // Copied out because the raw bytes need not be aligned for a BirdOrbit.
        std::memcpy(&b, data + sizeof(BirdOrbit) * static_cast<size_t>(r), sizeof b);
        if (b.in_use == 0) continue;
        if (b.in_use != 2) return false;
        if (b.missile < 0 || b.missile >= MISSILE_SLOTS) return false;
        if (b.drift_class < 0 || b.drift_class > 4) return false;
        if (b.angle < 0 || b.angle > 359 || b.orbit_angle < 0 || b.orbit_angle > 359) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The global table's operations.

void missile_table_reset() { g_missile_table.missile_table_reset(); }
void fix_missiles_after_load(int32_t loaded_version, int32_t current_version) {
    g_missile_table.fix_missiles_after_load(loaded_version, current_version);
}
void update_missiles() { g_missile_table.update_missiles(); }
int32_t spawn_missile(int32_t shooter, int32_t owner, int32_t extra, int32_t start_x, int32_t start_y, int32_t start_z,
                      int32_t target_x, int32_t target_y, int32_t target_z, int32_t kind, int32_t param) {
    return g_missile_table.spawn_missile(shooter, owner, extra, start_x, start_y, start_z, target_x, target_y, target_z,
                                         kind, param);
}
int32_t find_fire_on_tile(int32_t tile) { return g_missile_table.find_fire_on_tile(tile); }
int32_t start_fire_near(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t strength) {
    return g_missile_table.start_fire_near(owner, x, y, z, strength);
}
// Acts only on fires and only for a positive delay, which is stored as a negative phase: 40 ticks
// become -40. Very long delays stop at -32768.
void set_missile_start_delay(int32_t missile, int32_t ticks) {
    Missile* m = missile_at(missile);
    if (m == nullptr || m->kind != MISSILE_KIND_FIRE || ticks <= 0) return;
    m->fire_phase = s16(-ticks);
}
void douse_fires_on_tile(int32_t tile) { g_missile_table.douse_fires_on_tile(tile); }
void drop_missiles_at_tile(int32_t tile) { g_missile_table.drop_missiles_at_tile(tile); }
void spread_fire_near(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t strength) {
    g_missile_table.spread_fire_near(owner, x, y, z, strength);
}
void mark_fire_presence() { g_missile_table.mark_fire_presence(); }
void flag_missile_persons() { g_missile_table.flag_missile_persons(); }
int32_t line_of_flight_clear(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1) {
    return g_missile_table.line_of_flight_clear(x0, y0, z0, x1, y1, z1);
}
int32_t spawn_circling_bird(int32_t x, int32_t y) { return g_missile_table.spawn_circling_bird(x, y); }
int32_t find_nearest_fly_swarm(int32_t chimp) { return g_missile_table.find_nearest_fly_swarm(chimp); }
void disperse_fly_swarms_near(int32_t chimp) { g_missile_table.disperse_fly_swarms_near(chimp); }
int32_t kind14_missile_near(int32_t tile_x, int32_t tile_y, int32_t z) {
    return g_missile_table.kind14_missile_near(tile_x, tile_y, z);
}

}  // namespace vk
