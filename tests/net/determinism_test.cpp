// Lock-step: the same map and the same commands give the same synchronised
// state, whatever one machine does locally. One game runs plain; a second
// runs, after a first game of its own, with every local difference the
// program allows: drawing every frame, rotations, zoom, the flat and the
// schematic views, the other pixel format, another clock with jitter,
// another presentation seed, another local slot, a local screen that stalls
// the frames and then catches up, overlays shown and panel options set.
// After a few thousand ticks of people walking and dying, trees growing,
// seeding, dying and burning, buildings placed and demolished by the lords'
// commands, keeps with their economy (workers, food, taxes, popularity),
// archers shooting and spearmen fighting, siege engines taking in their
// crews and throwing stones and bolts, a tent becoming its engine, a
// siege (a tower docking, a ram battering, a tunneller under the wall),
// the hill of King of the Hill held by a lord, fires and regions split (and
// the players' results figures counting the kills, blows and hold), the
// sync checksum of the two must be equal.
#include "world/object_fixture.h"
#include "world/render_fixture.h"
#include "world/world_fixture.h"

#include "buildings/castle_works.h"
#include "buildings/footprints.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "military/tribe_table.h"
#include "military/selection.h"
#include "military/tribes.h"
#include "platform/input/mouse.h"
#include "missions/scenario.h"
#include "net/chore_types.h"
#include "net/game_stats.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "people/combat.h"
#include "people/missiles.h"
#include "people/person_queries.h"
#include "people/ranged_targeting.h"
#include "people/siege/engines.h"
#include "people/troops/engineer.h"
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "support/scripted_host.h"
#include "ui/ingame/map_pointer.h"
#include "ui/overlays.h"
#include "ui/notice_receiver.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "world/pitch_ditches.h"
#include "world/vegetation.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

constexpr int32_t GAME_TICKS = 3000;
constexpr int32_t CHECK_EVERY = 250;
constexpr uint32_t GAME_SEED = 20240611u;

// What one machine does locally while the game runs.
struct LocalPlay {
    bool draw = false;            // draw the world after every frame
    bool rotate = false;          // turn the view now and then
    bool views = false;           // zoom, flat and schematic views
    bool pixel_565 = false;       // the other pixel format
    uint32_t clock_start = 1000;  // the millisecond clock at the start
    bool jitter = false;          // frames of uneven length, stalls and catch-ups
    uint32_t presentation_seed = 1;
    int32_t local_slot = 1;
    bool other_screen = false;   // a non-game screen for a while
    bool overlays = false;       // the warning overlay and others shown
    bool panel_options = false;  // the local panel's options set
    bool selects = false;        // box-selects and double-clicks troops on screen
    bool hovers = false;         // the pointer rests on the lord's own buildings, their pages open
};

// The scenario's own chooser (never the game's random table): both runs
// issue exactly the same commands.
struct ScriptRandom {
    uint32_t state;
    int32_t below(int32_t n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(n));
    }
};

// A command of a lord, as it arrives from that lord's machine: the same
// bytes, sender and tick on every machine, whichever lord is local.
class Command {
public:
    Command& u8(int32_t v) { return put(v, 1); }
    Command& u16(int32_t v) { return put(v, 2); }
    Command& u32(int32_t v) { return put(v, 4); }
    void send(int32_t type, int32_t lord) {
        g_net_session.receive_chore(type, lord, tick_counter + 2, bytes_.data(), static_cast<int32_t>(bytes_.size()));
    }

private:
    Command& put(int32_t v, int32_t n) {
        for (int32_t i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

void place_command(int32_t lord, int32_t x, int32_t y, int32_t code, int32_t size) {
    Command().u16(x).u16(y).u16(code).u8(size).u8(PLACEMENT_NO_VARIANT).u16(0).send(CHORE_PLACE_BUILDING, lord);
}
void demolish_command(int32_t slot) {
    const Structure& b = g_structure_table.slots[slot];
    Command().u16(slot).u8(50).u32(b.serial).send(CHORE_DEMOLISH, b.owner);
}

// A ring of water around a square: the persons inside get a region of
// their own at the next relabel.
void paint_water_ring(int32_t x0, int32_t y0, int32_t side) {
    for (int32_t i = 0; i <= side; ++i) {
        const int32_t cells[4][2] = {{x0 + i, y0}, {x0 + i, y0 + side}, {x0, y0 + i}, {x0 + side, y0 + i}};
        for (const auto& c : cells) {
            const int32_t t = tile_at(c[0], c[1]);
            if (t >= 0) g_world_map.brush_paint_land(0, t, c[1], 1, TILE_WATER, 0);
        }
    }
}

// The same new game on every machine: the list's reset, a flat map, the
// seed of the game's random table, a networked game of two lords.
void start_game(int32_t local_slot) {
    // The game mode is chosen before the new game's reset, which prepares
    // the lords by it (a multiplayer game keeps the market's defaults).
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    g_random_table.seed = GAME_SEED;
    test::flat_world();
    g_random_table.seed = GAME_SEED;
    g_random_table.fill_random_table();
    g_net_session.networked = 1;
    g_net_session.is_host = local_slot == 1 ? 1 : 0;
    g_net_session.local_slot = local_slot;
    g_net_session.slot_dpid[1] = 1;
    g_net_session.slot_dpid[2] = 2;
    // The session's reset before the setup and the game's start clear the
    // players' results figures, as before every networked game.
    game_stats_reset_session();
    game_stats_start(g_net_session);
    g_net_session.sync_state = 0;
    g_net_session.wait_state = 0;
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    g_game_facts.mission = 0;
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    g_game_facts.game_in_progress = 1;
    g_world_map.pending_rotation = 8;
    for (int32_t lord = 1; lord <= 2; ++lord) g_lords_state.lords[lord].popularity = 5000;
    for (int32_t k = 0; k < LORD_RECORDS; ++k) g_lords_state.game.teams[k] = k;
    // Buildings cost nothing here: the commands place what they ask for.
    g_structure_table.debug_free_build = 1;
    // Both lords' commands arrive as from their machines.
    NetSession& s = g_net_session;
    s.reset_chore_ring();
    s.handlers = chore_handler_table;
    s.local_dpid = local_slot;
    s.chore_latency = 0;
    s.high_peer_tick = 0;
    s.packet_sink = nullptr;
}

constexpr int32_t ARCHERS = 10, SPEARMEN = 10;

// The commands of the game: at tick 0 the forest, the people and the first
// buildings; then orders, deaths, newcomers, fires, buildings made and
// removed and two water rings that split regions.
struct Script {
    ScriptRandom pick{77};
    std::vector<int32_t> troops;
    int32_t shots = 0, blows = 0;
    int32_t siege_people = 0;     // engines, tents and engineers spawned
    int32_t engine_missiles = 0;  // stones, volleys and bolts in the air, summed over the ticks
    int32_t siege_tower = 0, siege_tunneller = 0;
    bool docked = false, dug = false;

    int32_t some_person() {
        for (int32_t tries = 0; tries < 40; ++tries) {
            const int32_t s = 1 + pick.below(CHIMP_SLOTS - 1);
            const Chimp& c = g_chimp_manager.slots[s];
            // The lords themselves stay alive: the game keeps both in play;
            // the siege keeps to its own orders.
            if (c.status == CHIMP_ACTIVE && c.dying == 0 && c.type != PERSON_LORD && c.type != PERSON_TUNNELER &&
                (c.type < PERSON_SIEGE_TOWER || c.type > PERSON_PORTABLE_SHIELD))
                return s;
        }
        return 0;
    }
    void spawn_person(int32_t lord) {
        const int32_t x = 130 + pick.below(140), y = 130 + pick.below(140);
        g_chimp_manager.spawn_chimp(lord, 0, x * 8, y * 8, g_world_map.height[tile_at(x, y)], PERSON_PEASANT);
    }

    void setup() {
        Vegetation& v = g_vegetation;
        // A forest of mature trees, each close to its next growth stage, so
        // that they seed, and die by the spread limit, within the game.
        for (int32_t i = 0; i < 220; ++i) {
            const int32_t x = 150 + pick.below(100), y = 120 + pick.below(40);
            const int32_t type = 1 + pick.below(4);
            const int32_t t = tile_at(x, y);
            if (t < 0 || g_world_map.plant_id[t] != 0) continue;
            const int32_t slot = object_fixture::put_plant(x, y, type, 3);
            if (slot != 0) v.plants[slot].growth = PLANT_GROWTH[type * PLANT_STAGES + 4] - 1 - pick.below(3);
        }
        // Each lord's keep (with its campground and goods yard) and a
        // granary: the economy runs for both.
        place_command(1, 160, 176, BUILD_CODE_KEEP_1, footprint_side_of_code(BUILD_CODE_KEEP_1));
        place_command(2, 226, 176, BUILD_CODE_KEEP_1, footprint_side_of_code(BUILD_CODE_KEEP_1));
        place_command(1, 150, 200, BUILD_CODE_GRANARY, footprint_side_of_code(BUILD_CODE_GRANARY));
        place_command(2, 240, 200, BUILD_CODE_GRANARY, footprint_side_of_code(BUILD_CODE_GRANARY));
        // Lord 1's gatehouse and killing pit in front of lord 2's troops (the
        // gate closes when they come, the pit waits for them) and a wall line
        // of each lord, stone and wood.
        place_command(1, 172, 190, BUILD_CODE_GATE_MAIN, footprint_side_of_code(BUILD_CODE_GATE_MAIN));
        place_command(1, 168, 200, BUILD_CODE_KILLING_PIT, footprint_side_of_code(BUILD_CODE_KILLING_PIT));
        Command()
            .u16(150)
            .u16(214)
            .u16(170)
            .u16(214)
            .u8(BUILD_CODE_WALL_STONE)
            .u16(250)
            .u8(0)
            .send(CHORE_BUILD_WALL_LINE, 1);
        Command()
            .u16(230)
            .u16(214)
            .u16(250)
            .u16(214)
            .u8(BUILD_CODE_WALL_WOOD)
            .u16(250)
            .u8(0)
            .send(CHORE_BUILD_WALL_LINE, 2);
        // A house and a well of each lord: families of the houses, and a
        // fireman at the well for the fires.
        place_command(1, 142, 176, BUILD_CODE_HOUSE, footprint_side_of_code(BUILD_CODE_HOUSE));
        place_command(2, 250, 176, BUILD_CODE_HOUSE, footprint_side_of_code(BUILD_CODE_HOUSE));
        place_command(1, 142, 186, BUILD_CODE_WELL, footprint_side_of_code(BUILD_CODE_WELL));
        place_command(2, 250, 186, BUILD_CODE_WELL, footprint_side_of_code(BUILD_CODE_WELL));
        // The building exclusion zone grows over the game's first ticks.
        g_lords_state.game.exclusion_counter = EXCLUSION_GROWTH_TICKS;
        // King of the Hill: the start gives lord 3, the first empty slot, the
        // hill keep; each player needs 30,000 ticks on it, and an archer of
        // lord 1 holds it.
        hill = start_hill_keep(3, 300, 220);
        for (int32_t lord = 1; lord <= 2; ++lord) g_lords_state.lords[lord].hill_countdown = 30000;
        game_stats_begin_hold(g_net_session, 30000, 1);
    }
    int32_t hill = 0;
    void hold_the_hill() {
        const int32_t x = 302, y = 222;
        g_chimp_manager.spawn_chimp(1, 1, x * 8, y * 8, g_world_map.height[tile_at(x, y)], PERSON_ARCHER);
    }

    // The people come once the keeps stand (no keep goes up with enemies near).
    void people() {
        for (int32_t i = 0; i < 80; ++i) spawn_person(1 + i % 2);
        // Entertainers and a ghost of each lord.
        for (int32_t lord = 1; lord <= 2; ++lord)
            for (const int32_t type : {PERSON_JUGGLER, PERSON_FIRE_EATER, PERSON_GHOST}) {
                const int32_t x = 140 + 100 * (lord - 1) + pick.below(20), y = 205 + pick.below(10);
                const int32_t s =
                    g_chimp_manager.spawn_chimp(lord, 0, x * 8, y * 8, g_world_map.height[tile_at(x, y)], type);
                if (s != 0) g_chimp_manager.slots[s].change_after_fade = type == PERSON_GHOST ? 0 : 1;
            }
        // A mother and a child at each house; with enemies about they run
        // home.
        for (int32_t i = 1; i < g_structure_table.high_water; ++i) {
            const Structure& h = g_structure_table.slots[i];
            if (h.state == STRUCTURE_FREE || h.type != BUILDING_HOUSE) continue;
            for (const int32_t type : {PERSON_MOTHER, PERSON_CHILD}) {
                const int32_t x = h.entrance_x, y = h.entrance_y + 1 + pick.below(3);
                const int32_t s =
                    g_chimp_manager.spawn_chimp(h.owner, 0, x * 8, y * 8, g_world_map.height[tile_at(x, y)], type);
                if (s == 0) continue;
                g_chimp_manager.slots[s].building = static_cast<int16_t>(i);
                g_chimp_manager.slots[s].building_serial = h.serial;
                g_chimp_manager.slots[s].change_after_fade = 1;
            }
        }
        // Archers and spearmen of both lords facing each other.
        for (int32_t i = 0; i < ARCHERS + SPEARMEN; ++i)
            for (int32_t lord = 1; lord <= 2; ++lord) {
                // Archers in rows 238 and 255, the spearmen's lines meet at rows
                // 246 and 247.
                const int32_t x = 170 + 2 * (i % 10) + pick.below(2);
                const int32_t y = i < ARCHERS ? (lord == 1 ? 238 : 255) : (lord == 1 ? 246 : 247);
                const int32_t type = i < ARCHERS ? PERSON_ARCHER : PERSON_SPEARMAN;
                troops.push_back(
                    g_chimp_manager.spawn_chimp(lord, lord, x * 8, y * 8, g_world_map.height[tile_at(x, y)], type));
            }
        // Wild animals away from the keeps: a deer herd, a hungry wolf pack
        // that the scenario releases later, a warren in a field, a bear and
        // two dogs out of a cage.
        animals(TRIBE_KIND_DEER, PERSON_DEER, 280, 140, 6);
        wolves = animals(TRIBE_KIND_WOLVES, PERSON_WOLF, 196, 366, 3);
        g_tribe_table.records[wolves].pack_hunger = 2990;
        hold_herds_of_type(TRIBE_KIND_WOLVES);
        for (int32_t x = 118; x < 124; ++x)
            for (int32_t y = 290; y < 296; ++y) g_world_map.tile_flags[tile_at(x, y)] |= TILE_FIELD_WHEAT;
        animals(TRIBE_KIND_RABBITS, PERSON_RABBIT, 120, 292, 5);
        animals(TRIBE_KIND_BEARS, PERSON_BEAR, 110, 110, 1);
        for (int32_t i = 0; i < 2; ++i) spawn_animal(PERSON_CAGE_DOG, 204 + i, 372);
    }
    int32_t wolves = 0;
    int32_t spawn_animal(int32_t type, int32_t x, int32_t y) {
        return g_chimp_manager.spawn_chimp(0, 0, x * 8, y * 8, g_world_map.height[tile_at(x, y)], type);
    }
    int32_t animals(int32_t kind, int32_t type, int32_t x, int32_t y, int32_t n) {
        const int32_t g = create_group(0, 0);
        g_tribe_table.records[g].group_type = static_cast<int16_t>(kind);
        for (int32_t i = 0; i < n; ++i) add_group_member(spawn_animal(type, x + 2 * i, y + pick.below(3)), g);
        return g;
    }

    // An engine of the lord with its crew inside; a tent's engineers wait
    // beside it for the engine it becomes.
    int32_t engine(int32_t lord, int32_t type, int32_t x, int32_t y, int32_t crew) {
        ChimpManager& m = g_chimp_manager;
        const int32_t z = g_world_map.height[tile_at(x, y)];
        const int32_t e = m.spawn_chimp(lord, lord, x * 8, y * 8, z, type);
        if (e == 0) return 0;
        ++siege_people;
        Chimp& c = m.slots[e];
        for (int32_t i = 0; i < crew; ++i) {
            const int32_t k = m.spawn_chimp(lord, lord, x * 8, y * 8, z, PERSON_ENGINEER);
            if (k == 0) continue;
            ++siege_people;
            Chimp& member = m.slots[k];
            if (type == PERSON_SIEGE_TENT) {
                member.target_type = TARGET_CREW_ENGINE;
                member.order_target = static_cast<int16_t>(e);
                continue;
            }
            member.ai_status = ENGINEER_IN_ENGINE;
            m.stop_and_unlink_chimp(k);
            c.crew_members[c.crew] = static_cast<int16_t>(k);
            c.crew_serials[c.crew] = member.serial;
            ++c.crew;
        }
        return e;
    }
    // Each lord's catapult throws at the other's wall line; ballistas and a
    // mangonel shoot at what comes in range; each lord has a tent.
    void siege() {
        for (int32_t lord = 1; lord <= 2; ++lord) {
            if (const int32_t cat = engine(lord, PERSON_CATAPULT, 205, lord == 1 ? 234 : 259, 2)) {
                Chimp& c = g_chimp_manager.slots[cat];
                c.saved_target_type = TARGET_TILE;
                c.target_x = static_cast<int16_t>(lord == 1 ? 240 : 160);
                c.target_y = 214;
                c.fire_patience = 10;
            }
            engine(lord, PERSON_BALLISTA, 196, lord == 1 ? 236 : 257, 2);
            if (const int32_t tent = engine(lord, PERSON_SIEGE_TENT, 212, lord == 1 ? 230 : 263, 2))
                g_chimp_manager.slots[tent].random = lord == 1 ? 0 : 1;
        }
        engine(2, PERSON_MANGONEL, 200, 260, 2);
    }

    // A siege by lord 1 of a stone wall of lord 2's away from the battle: a
    // crewed siege tower sent to dock at it, a ram battering it, a shield on
    // the move and a tunneller that a construction site placed later sends
    // under the wall.
    static constexpr int32_t SIEGE_WALL_X = 280;
    int32_t mover(int32_t type, int32_t x, int32_t y, int32_t crew) {
        const int32_t s = g_chimp_manager.spawn_chimp(1, 1, x * 8, y * 8, g_world_map.height[tile_at(x, y)], type);
        if (Chimp* c = chimp_at(s)) c->crew = static_cast<int16_t>(crew);
        return s;
    }
    void siege_movers() {
        for (int32_t y = 255; y <= 285; ++y) {
            const int32_t t = tile_at(SIEGE_WALL_X, y);
            g_world_map.tile_flags[t] |= TILE_WALL;
            g_world_map.height[t] = static_cast<uint8_t>(g_world_map.base_height[t] + 30);
            g_world_map.owner[t] = 1;  // lord 2
        }
        const int32_t tower = mover(PERSON_SIEGE_TOWER, 268, 270, 4);
        siege_tower = tower;
        if (Chimp* t = chimp_at(tower)) {
            t->status = CHIMP_ACTIVE;
            t->target_tile = tile_at(SIEGE_WALL_X, 270);
            t->target_x = SIEGE_WALL_X;
            t->target_y = 270;
            t->target_type = 23;
            t->dock_tile() = reachable_tile_beside(tower, t->target_tile);
            const int32_t dock = t->dock_tile();
            if (dock > 0)
                g_chimp_manager.walk_to_tile(tower, tile_x(dock, TILE_ROW[dock]), TILE_ROW[dock], ROUTE_NEW_SEARCH);
            t->ai_status = AI_WALK_TO_ORDER;
        }
        const int32_t ram = mover(PERSON_BATTERING_RAM, SIEGE_WALL_X - 2, 260, 4);
        if (Chimp* r = chimp_at(ram)) {
            r->target_tile = tile_at(SIEGE_WALL_X, 260);
            r->target_x = SIEGE_WALL_X;
            r->target_y = 260;
            r->ai_status = AI_HACK_STRUCTURE;
        }
        const int32_t shield = mover(PERSON_PORTABLE_SHIELD, 265, 262, 1);
        g_chimp_manager.walk_to_tile(shield, 270, 262, ROUTE_NEW_SEARCH);
        g_chimp_manager.slots[shield].ai_status = AI_WALK_TO_ORDER;
        const int32_t tunneller = mover(PERSON_TUNNELER, 262, 280, 0);
        g_chimp_manager.slots[tunneller].new_job = 0;
        siege_tunneller = tunneller;
    }
    // What the siege came to: the tower docked, the tunneller went under ground.
    void watch_siege() {
        Chimp* t = chimp_at(siege_tower);
        if (t != nullptr && t->type == PERSON_SIEGE_TOWER && t->ai_status == 9) docked = true;
        const Chimp* u = chimp_at(siege_tunneller);
        if (u != nullptr && u->type == PERSON_TUNNELER && u->underground != 0) dug = true;
    }

    // Lord 1's troops, box-selected on his machine, become his army (the
    // group at his first reserved slot); it is ordered to walk, to attack a
    // troop of lord 2, to hold in stance 2 and to stand.
    static constexpr int32_t ARMY_SLOT = 499;       // 500 - lord 1
    static constexpr int32_t TUNNELLER_SLOT = 491;  // lord 1's next slot
    int32_t army_members = 0, army_walkers = 0, army_attackers = 0;
    bool army_patrolling = false, army_patrol_ended = false;
    void army(int32_t tick) {
        if (tick == 20) {
            uint8_t bits[200] = {};
            for (const int32_t s : troops) {
                const Chimp* c = chimp_at(s);
                if (c != nullptr && c->player == 1 && c->status == CHIMP_ACTIVE && c->dying == 0)
                    bits[s / 8] = static_cast<uint8_t>(bits[s / 8] | (1u << (s % 8)));
            }
            Command c;
            for (const uint8_t b : bits) c.u8(b);
            c.u16(ARMY_SLOT).send(CHORE_SEND_SELECTION, 1);
        }
        if (tick == 23) army_members = g_tribe_table.records[ARMY_SLOT].member_count;
        // Two engineers of lord 2 join his standing group of engineers, and
        // a rabbit boom starts (counted down by the groups' tick).
        if (tick == 24) {
            for (const int32_t x : {120, 122}) {
                const int32_t e = g_chimp_manager.spawn_chimp(2, 2, x * 8 + 4, 124 * 8 + 4, 8, PERSON_ENGINEER);
                if (e != 0) join_standing_group(2, PERSON_ENGINEER, e);
            }
            rabbit_boom_countdown = 300;
        }
        if (tick == 30) Command().u16(ARMY_SLOT).u16(185).u16(244).u8(0).u8(1).send(CHORE_MOVE_ORDER, 1);
        if (tick == 33) {
            // Every member was sent to a place around the tile.
            const Tribe& t = g_tribe_table.records[ARMY_SLOT];
            for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
                const Chimp& c = g_chimp_manager.slots[s];
                if (member_bit(t.members, s) && std::abs(c.order_x - 185) + std::abs(c.order_y - 244) <= 12)
                    ++army_walkers;
            }
        }
        if (tick == 60) {
            for (const int32_t s : troops) {
                const Chimp* c = chimp_at(s);
                if (c == nullptr || c->player != 2 || c->status != CHIMP_ACTIVE || c->dying != 0) continue;
                Command().u16(ARMY_SLOT).u8(4).u32(s).u32(c->serial).u32(0).send(CHORE_GROUP_ORDER, 1);
                break;
            }
        }
        if (tick == 63) {
            army_attackers = 0;
            const Tribe& t = g_tribe_table.records[ARMY_SLOT];
            for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
                if (member_bit(t.members, s) && g_chimp_manager.slots[s].target_type == 4) ++army_attackers;
        }
        if (tick == 100) Command().u16(ARMY_SLOT).u8(2).send(CHORE_GROUP_STANCE, 1);
        // A patrol in a loop between the army's place and a tile further on.
        if (tick == 105) Command().u16(ARMY_SLOT).u16(185).u16(250).u8(1).u8(1).send(CHORE_MOVE_ORDER, 1);
        if (tick == 110) army_patrolling = g_tribe_table.records[ARMY_SLOT].move_mode == 1;
        if (tick == 140) Command().u16(ARMY_SLOT).u8(3).u32(0).u32(0).u32(0).send(CHORE_GROUP_ORDER, 1);
        // Stop and forget ends the patrol.
        if (tick == 160) Command().u16(ARMY_SLOT).u8(31).u32(0).u32(0).u32(0).send(CHORE_GROUP_ORDER, 1);
        if (tick == 165) army_patrol_ended = g_tribe_table.records[ARMY_SLOT].move_mode == 0;
        // Lord 2 tries to send lord 1's army away: refused on every machine.
        if (tick == 150) Command().u16(ARMY_SLOT).u16(120).u16(120).u8(0).u8(1).send(CHORE_MOVE_ORDER, 2);
    }

    void run(int32_t tick) {
        if (tick == 0) setup();
        army(tick);
        if (tick == 3) {
            people();
            hold_the_hill();
        }
        if (tick == 4) siege();
        for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
            const Missile& m = g_missile_table.slots[s];
            if (m.state != MISSILE_FREE &&
                (m.kind == MISSILE_KIND_CATAPULT_STONE || m.kind == MISSILE_KIND_MANGONEL_SHOT ||
                 m.kind == MISSILE_KIND_BALLISTA_BOLT))
                ++engine_missiles;
        }
        if (tick == 400) siege_movers();
        if (tick > 400) watch_siege();
        // Lord 1 selects his tunneller (his group at his second reserved
        // slot) and places the site with it selected.
        if (tick == 410) {
            uint8_t bits[200] = {};
            bits[siege_tunneller / 8] = static_cast<uint8_t>(1u << (siege_tunneller % 8));
            Command c;
            for (const uint8_t b : bits) c.u8(b);
            c.u16(TUNNELLER_SLOT).send(CHORE_SEND_SELECTION, 1);
        }
        if (tick == 420)
            Command()
                .u16(266)
                .u16(276)
                .u16(BUILD_CODE_TUNNEL_CONSTRUCTION)
                .u8(4)
                .u8(PLACEMENT_NO_VARIANT)
                .u16(TUNNELLER_SLOT)
                .send(CHORE_PLACE_BUILDING, 1);
        if (tick % 7 == 3) {
            if (const int32_t s = some_person()) {
                g_chimp_manager.walk_to_tile(s, 110 + pick.below(180), 110 + pick.below(180), ROUTE_NEW_SEARCH);
                g_chimp_manager.slots[s].ai_status = AI_WALK_TO_ORDER;
            }
        }
        if (tick % 53 == 20) {
            if (const int32_t s = some_person()) g_chimp_manager.slots[s].dying = 1;
        }
        if (tick % 97 == 40) spawn_person(1 + pick.below(2));
        if (tick == 1500) release_herds_of_type(TRIBE_KIND_WOLVES, 1);
        if (tick == 300 || tick == 1100 || tick == 2100) {
            for (int32_t i = 1; i < PLANT_SLOTS; ++i) {
                const Plant& p = g_vegetation.plants[i];
                if (p.status == PLANT_LIVE && p.type <= 4 && p.stage >= 3 && pick.below(3) == 0) {
                    g_vegetation.plant_destroy_on_tile(p.tile);
                    break;
                }
            }
        }
        // Buildings placed and demolished by their lords' commands.
        if (tick % 150 == 60) {
            const int32_t codes[] = {BUILD_CODE_BLACKSMITH, BUILD_CODE_HOUSE, BUILD_CODE_WOODCUTTERS_HUT,
                                     BUILD_CODE_APPLE_FARM};
            const int32_t code = codes[pick.below(4)];
            place_command(1 + pick.below(2), 140 + pick.below(120), 200 + pick.below(30), code,
                          footprint_side_of_code(code));
        }
        if (tick % 400 == 390) {
            const int32_t from = 1 + pick.below(STRUCTURE_SLOTS - 1);
            for (int32_t i = from; i < from + 40 && i < STRUCTURE_SLOTS; ++i) {
                const Structure& b = g_structure_table.slots[i];
                if (b.state == STRUCTURE_LIVE && b.link_id == 0 && b.type != BUILDING_GRANARY) {
                    demolish_command(i);
                    break;
                }
            }
        }
        // Lord 1 shuts his gate and opens it again.
        if (tick == 500 || tick == 1500) {
            for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
                const Structure& b = g_structure_table.slots[i];
                if (b.state == STRUCTURE_LIVE && b.type == BUILDING_GATE_MAIN)
                    Command().u16(i).u8(tick == 500 ? 10 : 11).u32(b.serial).send(CHORE_OPEN_CLOSE_GATE, b.owner);
            }
        }
        // The lords' economy commands.
        if (tick % 250 == 120) Command().u8(pick.below(9)).send(CHORE_SET_TAX, 1 + pick.below(2));
        if (tick % 330 == 200) Command().u8(pick.below(5)).send(CHORE_SET_RATIONS, 1 + pick.below(2));
        // Archers shoot at what they find; spearmen strike an enemy beside them.
        if (tick % 5 == 2) {
            if (tick % 100 == 2)
                for (int32_t k = 0; k < LORD_RECORDS; ++k) build_enemy_list(k);
            for (size_t i = 0; i < troops.size(); ++i) {
                const int32_t s = troops[i];
                Chimp* c = chimp_at(s);
                if (c == nullptr || c->status != CHIMP_ACTIVE || c->dying != 0 || pick.below(3) != 0) continue;
                if (c->type == PERSON_ARCHER) {
                    if (find_ranged_target(s) == 1 && c->shot_target > 0) {
                        aim_shot_at_chimp(s, c->shot_target, 0);
                        shots += launch_missile(s, shooter_missile_kind(c->type), c->aim_x, c->aim_y, c->aim_z) != 0;
                    }
                } else {
                    for (int32_t d = 0; d < 9; ++d) {
                        const int32_t t = tile_at(c->tile_x + d % 3 - 1, c->tile_y + d / 3 - 1);
                        const int32_t e = t >= 0 ? first_enemy_on_tile_of_player(c->player, t) : 0;
                        if (e != 0) {
                            apply_melee_hit(s, e);
                            ++blows;
                            break;
                        }
                    }
                }
            }
        }
        // Spearmen march on the other lord's line now and then.
        if (tick % 120 == 30)
            for (const int32_t s : troops) {
                const Chimp* c = chimp_at(s);
                if (c == nullptr || c->status != CHIMP_ACTIVE || c->type != PERSON_SPEARMAN || pick.below(2) != 0)
                    continue;
                g_chimp_manager.walk_to_tile(s, c->tile_x + pick.below(5) - 2, c->player == 1 ? 250 : 243,
                                             ROUTE_NEW_SEARCH);
                g_chimp_manager.slots[s].ai_status = AI_WALK_TO_ORDER;
            }
        // Fires started among the buildings and the trees.
        if (tick == 700 || tick == 1900)
            start_fire_near(0, (150 + pick.below(100)) * 8, (200 + pick.below(30)) * 8, 8, 5);
        if (tick == 450) paint_water_ring(150, 150, 20);
        if (tick == 1600) paint_water_ring(200, 230, 16);
    }
};

// Frames of this machine: how many ticks each one runs.
int32_t ticks_of_frame(const LocalPlay& local, int32_t frame, int32_t ticks_left) {
    int32_t n = 1;
    if (local.jitter) {
        static constexpr int32_t PATTERN[] = {1, 0, 2, 1, 3, 0, 1, 5, 1, 0, 0, 2};
        n = PATTERN[frame % 12];
        // A stall: no ticks for eighty frames, then the catch-up.
        if (frame >= 300 && frame < 380) n = 0;
        if (frame >= 380 && frame < 420) n = 11;
    }
    return std::min(n, ticks_left);
}

// What this machine shows and sets around a frame.
void local_frame(const LocalPlay& local, int32_t frame, test::ScriptedHost& host) {
    host.clock_ms += local.jitter ? 10 + static_cast<uint32_t>((frame * 37) % 41) : 25;
    WorldMap& m = g_world_map;
    if (local.rotate && frame % 230 == 100) m.request_rotation((m.rotation + 2) % 8);
    if (local.views) {
        if (frame == 150) g_world_view.zoom = 1;
        if (frame == 400) m.start_height_view_change(3);  // flat
        if (frame == 700) m.schematic_view = 1;
        if (frame == 900) m.schematic_view = 0, m.start_height_view_change(0);
        if (frame == 1100) g_world_view.zoom = 0;
    }
    if (local.other_screen) {
        if (frame == 500) g_screen_state.screen = SCREEN_HELP;
        if (frame == 800) g_screen_state.screen = SCREEN_GAME;
        if (frame == 1300) g_screen_state.screen = SCREEN_BRIEFING;
        if (frame == 1400) g_screen_state.screen = SCREEN_GAME_INFO;
    }
    if (local.selects && frame % 50 == 25) {
        // This machine's own picks: never part of the game.
        int32_t* box = g_cursor_set.world_box;
        box[0] = 0, box[1] = 0, box[2] = 800, box[3] = 600;
        if (frame % 100 == 25) box_select();
        else select_all_of_type(local.local_slot, PERSON_ARCHER);
        count_selection_categories();
    }
    if (local.hovers && frame >= 300) {
        // The pointer rests on the local lord's buildings, every frame (the
        // stores' interiors light up for it), and now and then a page opens.
        int32_t nth = 0;
        for (int32_t b = 1; b < STRUCTURE_SLOTS; ++b) {
            const Structure& s = g_structure_table.slots[b];
            if (s.state != STRUCTURE_LIVE || s.owner != local.local_slot) continue;
            mark_hovered_building_type(b);
            if (frame % 120 == 10 && nth++ % 3 == 0) open_building_page(b);
        }
        g_panel_selection = PanelSelection{};
    }
    if (local.overlays) {
        if (frame == 200) show_overlay(20, 1);
        if (frame == 1200) show_overlay(20, 0);
    }
    // As the frame does before its ticks.
    publish_game_facts();
}

struct GameResult {
    int32_t shots = 0, blows = 0;  // what the troops did
    int32_t siege_people = 0, engine_missiles = 0;
    bool docked = false, dug = false;  // the siege tower docked, the tunneller dug in
    int32_t army_members = 0, army_walkers = 0, army_attackers = 0;
    bool army_patrolling = false, army_patrol_ended = false;
    std::vector<uint32_t> totals;   // the sync checksum at every check
    std::vector<uint32_t> entries;  // every entry's sum at the end
    std::vector<std::string> names;
};

GameResult play(const LocalPlay& local, int32_t ticks, uint32_t script_seed = 77) {
    test::ScriptedHost host;
    host.clock_ms = local.clock_start;
    set_host(&host);
    render_fixture::ViewSurface surface;
    g_presentation_random.state = local.presentation_seed;
    g_display.pixel_format = local.pixel_565 ? PIXEL_FORMAT_565 : PIXEL_FORMAT_555;
    g_panel_selection = PanelSelection{};
    if (local.panel_options) {
        g_game_facts.panel_open_count = 17;
        g_map_pointer.execution_armed = 1;
        g_map_pointer.unit_page_sub_mode = 1;
    }
    for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
    g_world_view = WorldView{};
    world_view_init();
    start_game(local.local_slot);
    render_fixture::aim_camera(1, 800, 600, 0, 200, 200);

    Script script;
    script.pick.state = script_seed;
    GameResult r;
    int32_t frame = 0;
    while (tick_counter < ticks) {
        local_frame(local, frame, host);
        const int32_t n = ticks_of_frame(local, frame, ticks - tick_counter);
        for (int32_t i = 0; i < n; ++i) {
            // The commands due at this tick, then the tick.
            script.run(tick_counter);
            run_due_chores();
            run_game_tick();
            if (tick_counter % CHECK_EVERY == 0) r.totals.push_back(sync_state_checksum());
        }
        drain_game_notices();
        if (local.draw) world_draw();
        ++frame;
    }
    r.shots = script.shots;
    r.siege_people = script.siege_people;
    r.engine_missiles = script.engine_missiles;
    r.blows = script.blows;
    r.docked = script.docked;
    r.dug = script.dug;
    r.army_members = script.army_members;
    r.army_walkers = script.army_walkers;
    r.army_attackers = script.army_attackers;
    r.army_patrolling = script.army_patrolling;
    r.army_patrol_ended = script.army_patrol_ended;
    const SaveChunkTable& t = g_save_chunk_table;
    for (int32_t i = 0; i < t.count; ++i) {
        r.entries.push_back(sync_entry_checksum(t.entries[i]));
        r.names.push_back(t.entries[i].name);
    }
    for (int32_t i = 0; i < t.unsaved_count; ++i) {
        r.entries.push_back(sync_entry_checksum(t.unsaved[i]));
        r.names.push_back(t.unsaved[i].name);
    }
    set_host(nullptr);
    return r;
}

class DeterminismTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(render_fixture::load_terrain_art());
        ASSERT_TRUE(object_fixture::add_object_art());
        ASSERT_TRUE(object_fixture::add_plant_art());
    }
    static void TearDownTestSuite() {
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
        g_net_session.reset_chore_ring();
        g_net_session = NetSession{};
        g_game_facts.game_in_progress = 0;
        g_panel_selection = PanelSelection{};
        g_map_pointer = MapPointer{};
        for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
        g_display.pixel_format = PIXEL_FORMAT_555;
        test::flat_world();
    }
};

TEST_F(DeterminismTest, LocalDifferencesNeverReachTheSynchronisedState) {
    const GameResult plain = play(LocalPlay{}, GAME_TICKS);
    ASSERT_EQ(plain.totals.size(), static_cast<size_t>(GAME_TICKS / CHECK_EVERY));
    // The game did what the scenario asks of it.
    int32_t people = 0, dead = 0, buildings = 0, plants = 0, burnt = 0;
    for (const Chimp& c : g_chimp_manager.slots) people += c.status != CHIMP_FREE ? 1 : 0;
    for (const Structure& s : g_structure_table.slots) buildings += s.state != STRUCTURE_FREE ? 1 : 0;
    for (const Plant& p : g_vegetation.plants) {
        plants += p.status != PLANT_FREE ? 1 : 0;
        burnt += p.burning != 0 || p.stage >= 5 ? 1 : 0;
    }
    dead = 80 + 2 * (ARCHERS + SPEARMEN) + 1 + plain.siege_people + (GAME_TICKS - 40) / 97 + 1 - people;
    EXPECT_GT(people, 25);
    EXPECT_GT(dead, 10);
    EXPECT_GT(buildings, 10);
    EXPECT_GT(plants, 150);
    EXPECT_GT(burnt, 0);
    EXPECT_GT(g_tile_searcher.region_count, 2);
    for (int32_t lord = 1; lord <= 2; ++lord)
        EXPECT_NE(g_lords_state.lords[lord].key_buildings[KEY_BUILDING_KEEP].slot, 0) << "lord " << lord;
    EXPECT_GT(plain.shots, 50);
    EXPECT_GT(plain.blows, 10);
    EXPECT_GT(plain.engine_missiles, 0);
    EXPECT_TRUE(plain.docked);
    EXPECT_TRUE(plain.dug);
    EXPECT_GT(plain.army_members, 3) << "lord 1's troops formed his army";
    EXPECT_EQ(plain.army_walkers, plain.army_members) << "the whole army was sent there";
    EXPECT_GT(plain.army_attackers, 0);
    EXPECT_TRUE(plain.army_patrolling) << "the army patrols";
    EXPECT_TRUE(plain.army_patrol_ended) << "until it is stopped";
    EXPECT_EQ(g_lords_state.game.hill_lord, 3);
    EXPECT_LT(g_lords_state.lords[1].hill_countdown, 30000) << "lord 1 holds the hill";
    EXPECT_EQ(g_lords_state.lords[2].hill_countdown, 30000);
    {
        const GameStats& g = g_game_stats;
        int32_t kills = 0;
        for (const auto& row : g.kill_table)
            for (int32_t n : row) kills += n;
        // The players' results figures count in the game: kills, the
        // siege's blows on buildings and walls, the towns' peak and the
        // hold of the hill, a copy of the lord's own countdown.
        EXPECT_GT(kills, 10);
        EXPECT_GT(g.buildings_damaged[1] + g.buildings_damaged[2], 10);
        EXPECT_GT(g.peak_population[1], 25);
        EXPECT_GT(g.peak_population[2], 25);
        EXPECT_EQ(g.hold_countdown[1], g_lords_state.lords[1].hill_countdown);
        EXPECT_EQ(g.hold_countdown[2], 30000);
        EXPECT_EQ(g.hold_countdown[3], HOLD_COUNTDOWN_NONE) << "the computer lord's slot holds nothing";
    }

    // A first game of another kind, then the same game with every local
    // difference.
    LocalPlay busy;
    busy.draw = true;
    busy.rotate = true;
    busy.views = true;
    busy.pixel_565 = true;
    busy.clock_start = 987654;
    busy.jitter = true;
    busy.presentation_seed = 4242;
    busy.local_slot = 2;
    busy.other_screen = true;
    busy.overlays = true;
    busy.panel_options = true;
    busy.selects = true;
    busy.hovers = true;
    play(busy, 700, 5);
    const GameResult varied = play(busy, GAME_TICKS);

    ASSERT_EQ(varied.totals.size(), plain.totals.size());
    for (size_t i = 0; i < plain.totals.size(); ++i)
        EXPECT_EQ(varied.totals[i], plain.totals[i]) << "the state differs at tick " << (i + 1) * CHECK_EVERY;
    for (size_t i = 0; i < plain.entries.size(); ++i)
        EXPECT_EQ(varied.entries[i], plain.entries[i]) << plain.names[i] << " differs at the end";
}

}  // namespace
}  // namespace vk
