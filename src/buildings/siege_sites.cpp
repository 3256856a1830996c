// The handlers of the siege-engine sites.
#include "buildings/siege_sites.h"

#include "buildings/building_handlers.h"
#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "people/ranged_targeting.h"
#include "platform/core/math_scratch.h"
#include "platform/core/random_table.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "world/tile_searcher.h"

namespace vk {
namespace {

constexpr SiegeSiteKind SIEGE_SITES[] = {
    {BUILDING_SIEGE_SITE_CATAPULT, 320, PERSON_CATAPULT, 2, 22, true},
    {BUILDING_SIEGE_SITE_TREBUCHET, 640, PERSON_TREBUCHET, 3, 23, false},
    {BUILDING_SIEGE_SITE_TOWER, 1280, PERSON_SIEGE_TOWER, 4, 20, false},
    {BUILDING_SIEGE_SITE_RAM, 640, PERSON_BATTERING_RAM, 4, 19, false},
    {BUILDING_SIEGE_SITE_SHIELD, 120, PERSON_PORTABLE_SHIELD, 1, 21, false},
};

// Where a crew that is not full is set down, from a random start.
constexpr int8_t SET_DOWN[16][2] = {{0, -2},  {2, -1}, {-2, 2}, {2, 1},   {-2, -1}, {2, 0},  {-2, 1}, {2, 2},
                                    {-2, -2}, {1, -2}, {0, 2},  {-1, -2}, {2, -2},  {-1, 2}, {1, 2},  {-2, 0}};

// Work frame of the site's look.
constexpr int32_t SITE_LOOK_FRAME = 2;
// The fade-in of a crew member sent to the engine.
constexpr uint8_t CREW_FADE = 32;
constexpr int8_t CREW_FADE_STEP = -2;

// Sends a crew member out to crew the new engine; those of the larger sites
// are set down around the site first.
void send_out_member(int32_t member, int32_t engine, const Structure& site, bool set_down, int32_t offset) {
    ChimpManager& people = g_chimp_manager;
    Chimp* c = chimp_at(member);
    if (c == nullptr) return;
    c->ai_status = AI_FADE;
    c->fade = CREW_FADE;
    c->fade_step = CREW_FADE_STEP;
    c->resume_ai_status = 0;
    c->path_length = 0;
    c->fight_cooldown = 0;
    c->target_type = TARGET_CREW_ENGINE;
    c->order_target = static_cast<int16_t>(engine);
    if (set_down) {
        TileSearcher& search = g_tile_searcher;
        int32_t x = site.tile_x, y = site.tile_y;
        if (search.find_free_standing_tile(member, site.tile_x + SET_DOWN[offset][0],
                                           site.tile_y + SET_DOWN[offset][1]) != 0) {
            x = search.result_c[0];
            y = search.result_c[1];
        }
        // No free tile: the member stays on the site's origin rather than
        // being lost off the map.
        people.place_chimp_at_tile(member, x, y, site.base_height);
        c->next_tile_x = static_cast<int16_t>(x);
        c->next_tile_y = static_cast<int16_t>(y);
        c->next_tile = c->tile;
        people.update_sprite_offset(member);
    }
    people.stop_chimp_movement(member);
}

// The engine faces: a computer lord's toward the campground of the player
// (in a networked game, where every machine has its own player, direction 0
// like a human player's).
int32_t engine_facing(const Structure& site, const Chimp& engine) {
    if (player_slot_used(site.owner) != 0 || g_net_session.networked != 0) return 0;
    if (campground_point(g_net_session.local_slot) == 0) return 0;
    const StructureTable& t = g_structure_table;
    g_math.direction8_from_delta(engine.tile_x, engine.tile_y, t.ring_dx, t.ring_dy);
    return g_math.direction;
}

void tick_siege_site() {
    StructureTable& table = g_structure_table;
    const int32_t slot = table.current_slot;
    Structure* sp = table.used(slot);
    if (sp == nullptr) return;
    Structure& s = *sp;
    const SiegeSiteKind* kind = siege_site_kind(s.type);
    if (kind == nullptr) return;
    // The force that ordered the site is gone: the site goes at the next
    // structure pass, and runs the rest of this tick as any other.
    if (s.link > 0 && siege_force_activity(s.link) <= 0) s.state = STRUCTURE_REMOVING;
    s.working = 1;
    s.owner_extra = s.owner;
    s.production_switch = 1;
    s.parts_shown = 0;
    s.work_frame = SITE_LOOK_FRAME;
    draw_building_footprint(slot);
    const int32_t crew = s.workers_present < 0 ? 0 : (s.workers_present > 4 ? 4 : s.workers_present);
    s.work_632 += crew;
    if (s.work_632 <= kind->threshold) return;
    ChimpManager& people = g_chimp_manager;
    const int32_t engine =
        people.spawn_chimp(s.owner, s.owner, s.tile_x * 8, s.tile_y * 8, s.base_height, kind->engine);
    if (engine == 0) {
        s.work_632 -= crew;
        return;
    }
    Chimp* e = chimp_at(engine);
    if (crew != kind->crew_size) {
        int32_t offset = g_random_table.value_a % 16;
        if (offset < 0) offset += 16;
        g_random_table.next_random_a();
        for (int32_t k = 0; k < crew; ++k) {
            const int32_t member = s.worker_slots[k];
            const Chimp* c = chimp_at(member);
            if (c == nullptr || c->serial != s.worker_serials[k]) continue;
            send_out_member(member, engine, s, !kind->crew_stays, offset);
            offset = (offset + 1) % 16;
        }
        s.workers_present = 0;
    }
    if (e != nullptr) {
        e->facing = static_cast<int16_t>(engine_facing(s, *e));
        LordRecord* owner = g_lords_state.lord(s.owner);
        if (player_slot_used(s.owner) != 0 && owner != nullptr && owner->key_buildings[KEY_BUILDING_KEEP].slot == 0 &&
            (s.type == BUILDING_SIEGE_SITE_CATAPULT || s.type == BUILDING_SIEGE_SITE_TREBUCHET))
            owner->cows += 2;
    }
    make_force_group(engine, s.link, kind->group_type);
    if (e != nullptr) {
        e->status = CHIMP_DEFERRED;
        e->site_flag = 1;
        const int32_t handed = s.workers_present < 0 ? 0 : (s.workers_present > 4 ? 4 : s.workers_present);
        for (int32_t k = 0; k < handed; ++k) {
            e->crew_members[k] = s.worker_slots[k];
            e->crew_serials[k] = s.worker_serials[k];
        }
        e->crew = static_cast<int16_t>(handed);
    }
    // The page of the site, when shown here, follows its engine.
    if (g_game_facts.info_building == slot) {
        post_game_notice(NOTICE_PAGE_TO_PERSON, slot, engine);
        g_game_facts.info_building = 0;
    }
    table.quiet_removal = 1;
    table.mark_structure_removed(slot);
}

}  // namespace

const SiegeSiteKind* siege_site_kind(int32_t type) {
    for (const SiegeSiteKind& k : SIEGE_SITES)
        if (k.type == type) return &k;
    return nullptr;
}

int32_t siege_engine_crew_missing(int32_t slot) {
    const Structure* s = g_structure_table.used(slot);
    if (s == nullptr) return 0;
    const SiegeSiteKind* kind = siege_site_kind(s->type);
    return kind != nullptr ? kind->crew_size - s->workers_present : 0;
}

void tick_catapult() { tick_siege_site(); }
void tick_trebuchet() { tick_siege_site(); }
void tick_siege_tower() { tick_siege_site(); }
void tick_battering_ram() { tick_siege_site(); }
void tick_portable_shield() { tick_siege_site(); }

}  // namespace vk
