// The missile table: slots and the update pass, the kinds' hits, landings
// and ends, fires, fly swarms and map objects, and the saved records of
// chunks 1025 and 1077 with their load checks.
#include "people/combat_fixture.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "world/pitch_ditches.h"
#include "support/printed_lists.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace vk {
namespace {

using test::CombatWorld;
using test::tile;
using Bytes = std::vector<uint8_t>;

// Every value of the random table the same: the offsets and scatters that
// read it become fixed (10240: fire offset 0; 10280: no chip scatter).
void constant_random(int16_t v) {
    for (int16_t& e : g_random_table.table) e = v;
    g_random_table.value_a = g_random_table.value_b = v;
}

int32_t fine(int32_t tile_coordinate) { return tile_coordinate * 8 + 4; }

class Missiles : public CombatWorld {};

TEST_F(Missiles, SlotsAreTakenFromTheSearchStartAndNeverWrap) {
    MissileTable& t = g_missile_table;
    const int32_t a = t.spawn_missile(0, 0, 0, fine(150), fine(150), 8, fine(150), fine(150), 8, MISSILE_KIND_SMOKE, 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(t.slots[1].state, MISSILE_NEW);
    EXPECT_EQ(t.slots[1].serial, 1000);
    EXPECT_EQ(serial_counter, 1001);
    // Taken slots above the start: the search fails until the tenth tick.
    for (int32_t s = 2; s < MISSILE_SLOTS; ++s) t.slots[s].state = MISSILE_LIVE;
    t.slots[1].state = MISSILE_FREE;
    t.search_start = 5;
    EXPECT_EQ(t.spawn_missile(0, 0, 0, fine(150), fine(150), 8, fine(150), fine(150), 8, MISSILE_KIND_SMOKE, 0), 0);
    EXPECT_EQ(t.search_start, 5);
    g_lords_state.phase = 20;  // a tenth tick: the search starts at 1 again
    for (int32_t s = 2; s < MISSILE_SLOTS; ++s) t.slots[s].state = MISSILE_FREE;
    t.update_missiles();
    EXPECT_EQ(t.search_start, 1);
    EXPECT_EQ(t.spawn_missile(0, 0, 0, fine(150), fine(150), 8, fine(150), fine(150), 8, MISSILE_KIND_SMOKE, 0), 1);
}

TEST_F(Missiles, TheUpdatePassReachesNewSlotsAndCountsReleasedOnes) {
    MissileTable& t = g_missile_table;
    // Heads on stakes whose timer runs out raise a crow in the next slot,
    // above the high-water mark: the same pass makes it live.
    g_world_map.tile_flags[tile(150, 150)] |= TILE_WALL;  // something to stand on
    const int32_t heads =
        t.spawn_missile(0, 1, 2, fine(150), fine(150), 8, fine(150), fine(150), 8, MISSILE_KIND_HEADS_ON_STAKES, 0);
    t.update_missiles();
    EXPECT_EQ(t.high_water, heads + 1);
    t.slots[heads].lifetime = 1;
    t.update_missiles();
    EXPECT_EQ(t.slots[heads + 1].kind, MISSILE_KIND_CROW);
    EXPECT_EQ(t.slots[heads + 1].state, MISSILE_LIVE);
    EXPECT_EQ(t.high_water, heads + 2);
    EXPECT_EQ(t.slots[heads].frame, 3);  // heads of variant 2
    // A released missile still counts in the pass that frees it.
    t.release_missile(heads + 1);
    t.update_missiles();
    EXPECT_EQ(t.live_count, 2);
    EXPECT_EQ(t.slots[heads + 1].state, MISSILE_FREE);
    t.update_missiles();
    EXPECT_EQ(t.live_count, 1);
}

TEST_F(Missiles, SpawnsTakeTheirKindAndOneRandomValue) {
    MissileTable& t = g_missile_table;
    const int32_t cursor = g_random_table.cursor_a;
    const int32_t v = g_random_table.value_a;
    const int32_t arrow =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 30, fine(170), fine(150), 8, MISSILE_KIND_SHORT_ARROW, 0);
    EXPECT_EQ(t.slots[arrow].kind, MISSILE_KIND_ARROW);
    EXPECT_EQ(t.slots[arrow].speed, 125);  // beyond 150 steps a short shot flies at full speed
    EXPECT_FLOAT_EQ(t.slots[arrow].time_step, 0.14f);
    EXPECT_EQ(t.slots[arrow].random, v);
    EXPECT_EQ(g_random_table.cursor_a, (cursor + 1) % RANDOM_TABLE_SIZE);
    const int32_t bolt =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 30, fine(155), fine(150), 8, MISSILE_KIND_SHORT_BOLT, 0);
    EXPECT_EQ(t.slots[bolt].kind, MISSILE_KIND_BOLT);
    EXPECT_EQ(t.slots[bolt].speed, 81);
    EXPECT_FLOAT_EQ(t.slots[bolt].time_step, 0.16f);
    EXPECT_EQ(t.slots[bolt].direction, 64);

    // Chips take their scatter from the current value without advancing.
    const int32_t w = g_random_table.value_a, c2 = g_random_table.cursor_a;
    const int32_t chips = t.spawn_missile(2, 0, 0, 1600, 1600, 20, 1600, 1600, 8, MISSILE_KIND_STONE_CHIPS, 0);
    EXPECT_EQ(t.slots[chips].target[0], 1600 + 4 * (w % 80) - 160);
    EXPECT_EQ(t.slots[chips].target[1], 1600 + 4 * ((w / 256) % 80) - 160);
    EXPECT_EQ(g_random_table.cursor_a, (c2 + 1) % RANDOM_TABLE_SIZE);
    // Boiling oil takes its shooter's value and draws nothing.
    const int32_t shooter = spawn_at(PERSON_ENGINEER, 150, 150, 1);
    const int32_t c3 = g_random_table.cursor_a;
    const int32_t oil =
        t.spawn_missile(shooter, 1, 0, fine(150), fine(150), 40, fine(151), fine(150), 8, MISSILE_KIND_BOILING_OIL, 0);
    EXPECT_EQ(t.slots[oil].random, at(shooter).random);
    EXPECT_EQ(g_random_table.cursor_a, c3);
    // A burning arrow draws from the burning set and leaves smoke puffs.
    const int32_t fire_arrow =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 30, fine(160), fine(150), 8, MISSILE_KIND_BURNING_ARROW, 0);
    EXPECT_EQ(t.slots[fire_arrow].sprite_set, 145);
    EXPECT_EQ(t.slots[fire_arrow].trail, 1);
    EXPECT_EQ(t.slots[fire_arrow].lifetime, 1);
}

// Every missile kind's row as the kind table prints it, copied into a record:
// sprite set, base frame, frame delay, flight class, the speed (flight
// classes 0, 6 and 9) or the angle (the others), time step, range and trail;
// and the map objects' anchor moves.
TEST_F(Missiles, EveryKindTakesItsPrintedRow) {
    struct Row {
        const char* kinds;
        const char* base_frames;
        int32_t sprite_set, frame_delay, flight_class, speed_or_angle;
        float time_step;
        int32_t range, trail;
    };
    const Row rows[] = {
        {"0", "1", 34, 1, 0, 100, 0.2f, 0, 0},                // none
        {"1", "1", 34, 1, 0, 125, 0.18f, 300, 3},             // arrow
        {"2", "169", 34, 1, 2, 10, 0.08f, 350, 3},            // catapult stone
        {"3", "177", 34, 1, 1, 30, 0.14f, 480, 3},            // trebuchet stone
        {"4", "161", 34, 1, 1, 15, 0.1f, 480, 3},             // mangonel shot
        {"5", "0", 34, 1, 0, 100, 0.2f, 0, 0},                // trail puff
        {"6", "1", 34, 1, 0, 100, 0.2f, 0, 0},                // afterimage
        {"7", "1", 34, 1, 0, 125, 0.2f, 300, 3},              // crossbow bolt
        {"8", "1", 116, 1, 3, 100, 0.2f, 0, 3},               // boiling oil
        {"9", "1", 118, 6, 0, 100, 0.2f, 0, 0},               // fire
        {"10-13", "1, 33, 65, 97", 76, 3, 7, 0, 0.0f, 0, 0},  // flags (four designs)
        {"14", "1", 138, 5, 7, 0, 0.0f, 0, 0},                // brazier
        {"15", "1", 187, 1, 7, 0, 0.0f, 0, 0},                // heads on stakes
        {"16-19", "1", 76, 0, 0, 0, 0.0f, 0, 0},              // none
        {"20", "1", 122, 1, 0, 170, 0.18f, 500, 3},           // ballista bolt
        {"21", "1", 125, 1, 4, 0, 0.0f, 0, 0},                // steam
        {"22", "1", 134, 4, 5, 0, 0.0f, 0, 0},                // fly swarm
        {"23", "1", 135, 4, 1, 30, 0.14f, 350, 3},            // flung cow
        {"24", "1", 34, 1, 6, 81, 0.14f, 250, 3},             // short arrow
        {"25", "1", 34, 1, 6, 81, 0.16f, 250, 3},             // short bolt
        {"26", "1", 141, 1, 0, 0, 0.0f, 0, 0},                // smoke
        {"27", "1", 158, 1, 8, 0, 0.18f, 0, 0},               // stone chips
        {"28", "1", 168, 2, 9, 20, 0.2f, 0, 0},               // crow
        {"29", "1", 167, 4, 9, 10, 0.2f, 0, 0},               // gull
        {"30", "1", 169, 3, 10, 0, 0.0f, 0, 0},               // dust cloud
        {"31", "1", 170, 4, 7, 0, 0.0f, 0, 0},                // splash
        {"32", "25", 158, 1, 8, 0, 0.18f, 0, 0},              // burning debris
    };
    MissileTable& t = g_missile_table;
    const int32_t slot =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 30, fine(170), fine(150), 8, MISSILE_KIND_ARROW, 0);
    ASSERT_GT(slot, 0);
    int32_t kinds_seen = 0;
    for (const Row& r : rows) {
        const std::vector<int32_t> kinds = test::listed(r.kinds), bases = test::listed(r.base_frames);
        for (size_t i = 0; i < kinds.size(); ++i) {
            const int32_t kind = kinds[i];
            ++kinds_seen;
            Missile& m = t.slots[slot];
            m.speed = m.angle = -1;
            t.set_missile_kind(slot, kind);
            EXPECT_EQ(m.kind, kind);
            EXPECT_EQ(m.sprite_set, r.sprite_set) << kind;
            EXPECT_EQ(m.base_frame, bases.size() == 1 ? bases[0] : bases[i]) << kind;
            EXPECT_EQ(m.frame_delay, r.frame_delay) << kind;
            EXPECT_EQ(flight_class_of(kind), r.flight_class) << kind;
            const bool speed = r.flight_class == 0 || r.flight_class == 6 || r.flight_class == 9;
            EXPECT_EQ(speed ? m.speed : m.angle, r.speed_or_angle) << kind;
            EXPECT_EQ(speed ? m.angle : m.speed, -1) << kind;
            EXPECT_FLOAT_EQ(m.time_step, r.time_step) << kind;
            EXPECT_EQ(m.range, r.range) << kind;
            EXPECT_EQ(m.trail, r.trail) << kind;
            // The map objects stand a little off their set's anchor.
            const Gm1Header& h = g_sprite_store.collections[r.sprite_set];
            const int32_t dx = kind == 11                               ? -1
                               : kind == 12 || kind == 13               ? 8
                               : kind == 10 || kind == 14 || kind == 15 ? -1
                                                                        : 0;
            const int32_t dy = kind == 11                                             ? -2
                               : kind == 12                                           ? -8
                               : kind == 13 || kind == 10 || kind == 14 || kind == 15 ? -7
                                                                                      : 0;
            EXPECT_EQ(m.anchor_x, static_cast<int16_t>(h.anchor_x + dx)) << kind;
            EXPECT_EQ(m.anchor_y, static_cast<int16_t>(h.anchor_y + dy)) << kind;
        }
    }
    EXPECT_EQ(kinds_seen, 33);
}

// A fading missile goes from opaque (0) to fully faded (31) one step a tick,
// and is released on the 32nd.
TEST_F(Missiles, AFadeTakesThirtyOneTicksFromOpaque) {
    MissileTable& t = g_missile_table;
    const int32_t a = t.spawn_missile(0, 0, 0, fine(150), fine(150), 8, fine(150), fine(150), 8, MISSILE_KIND_SMOKE, 0);
    Missile& m = t.slots[a];
    m.state = MISSILE_FADING;
    m.fade = 0;
    for (int32_t i = 0; i < 31; ++i) t.update_missiles();
    EXPECT_EQ(m.fade, 31);
    EXPECT_EQ(m.state, MISSILE_FADING);
    t.update_missiles();
    EXPECT_EQ(m.state, MISSILE_RELEASED);
    EXPECT_EQ(m.fade, 31);
}

// A gull's lifetime is the random value taken at its spawn, mod 100, plus
// 120: 250 gives 50 + 120 = 170, and the handler's first run at the spawn
// counts its flapping down by one: 169.
TEST_F(Missiles, AGullsLifetimeComesFromItsRandomValue) {
    MissileTable& t = g_missile_table;
    RandomTable& r = g_random_table;
    const int16_t kept = r.table[r.cursor_a];
    r.table[r.cursor_a] = 250;
    const int32_t gull =
        t.spawn_missile(0, 0, 0, fine(150), fine(150), 250, fine(153), fine(150), 250, MISSILE_KIND_GULL, 0);
    r.table[(r.cursor_a + RANDOM_TABLE_SIZE - 1) % RANDOM_TABLE_SIZE] = kept;
    ASSERT_GT(gull, 0);
    EXPECT_EQ(t.slots[gull].lifetime, 169);
}

TEST_F(Missiles, AShotAtItsOwnStartEndsAtOnce) {
    MissileTable& t = g_missile_table;
    const int32_t s =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 30, fine(150), fine(150), 30, MISSILE_KIND_ARROW, 0);
    EXPECT_EQ(t.slots[s].direction, 60);
    EXPECT_EQ(t.slots[s].state, MISSILE_FADING);
    const int32_t oil =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 30, fine(150), fine(150), 30, MISSILE_KIND_BOILING_OIL, 0);
    EXPECT_EQ(t.slots[oil].state, MISSILE_RELEASED);
}

TEST_F(Missiles, TileListsHoldEveryMissileOnceAndFollowIt) {
    MissileTable& t = g_missile_table;
    const int32_t a = t.spawn_missile(0, 0, 0, fine(150), fine(150), 8, fine(150), fine(150), 8, MISSILE_KIND_SMOKE, 0);
    const int32_t b = t.spawn_missile(0, 0, 0, fine(150), fine(150), 8, fine(150), fine(150), 8, MISSILE_KIND_SMOKE, 0);
    const int32_t here = tile(150, 150);
    EXPECT_EQ(g_world_map.missile_list_head[here], b);  // the last linked first
    EXPECT_EQ(t.slots[b].next_on_tile, a);
    EXPECT_EQ(t.slots[a].tile_index, here);
    t.free_missile(b);
    EXPECT_EQ(g_world_map.missile_list_head[here], a);
    EXPECT_EQ(t.slots[b].serial, 0);  // the whole record is zero
    // An arrow in flight moves from list to list.
    const int32_t arrow =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 30, fine(170), fine(150), 8, MISSILE_KIND_ARROW, 0);
    for (int32_t i = 0; i < 3; ++i) t.update_missiles();
    const int32_t now = t.slots[arrow].tile_index;
    EXPECT_NE(now, here);
    EXPECT_EQ(g_world_map.missile_list_head[now], arrow);
    int32_t found = 0;
    for (int32_t s = g_world_map.missile_list_head[here]; s != 0; s = t.slots[s].next_on_tile) found += s == arrow;
    EXPECT_EQ(found, 0);
}

// An archer on a raised tile (40 above the ground) shoots down.
TEST_F(Missiles, ALaunchedArrowFliesHitsAndKills) {
    test::set_height(150, 150, 48);
    const int32_t archer = spawn_at(PERSON_ARCHER, 150, 150, 1);
    const int32_t peasant = spawn_at(PERSON_PEASANT, 160, 150, 2);
    ticks(1);
    enemy_lists();
    ASSERT_EQ(find_ranged_target(archer), 1);
    EXPECT_EQ(at(archer).shot_target, peasant);
    aim_shot_at_chimp(archer, peasant, 0);
    const int32_t arrow =
        launch_missile(archer, MISSILE_KIND_ARROW, at(archer).aim_x, at(archer).aim_y, at(archer).aim_z);
    ASSERT_GT(arrow, 0);
    EXPECT_EQ(missile(arrow).target_chimp, peasant);
    EXPECT_EQ(missile(arrow).pos[2], 48 + 30);
    world_ticks(2);
    EXPECT_EQ(at(peasant).incoming_missile, 1);  // the flight is known to its target
    int32_t n = 2;
    for (; n < 40 && at(peasant).dying == 0; ++n) world_ticks(1);
    EXPECT_EQ(at(peasant).dying, 1);
    EXPECT_EQ(at(peasant).ai_status, AI_DEATH_FIRST);
    EXPECT_EQ(at(peasant).last_attacker_player, 1);
    EXPECT_GT(n, 5);                                    // it took its flight time
    EXPECT_EQ(missile(arrow).state, MISSILE_RELEASED);  // freed at the next pass
    world_ticks(1);
    EXPECT_EQ(missile(arrow).state, MISSILE_FREE);
}

// A missile keeps its shooter's and its target's serials in bytes that a
// file of another writer leaves at zero: the load takes them again from
// the persons in those slots, so the arrow still passes its own archer and
// is still known to its target.
TEST_F(Missiles, ALoadRelinksTheShooterAndTargetAFileLeftWithoutSerials) {
    test::set_height(150, 150, 48);
    const int32_t archer = spawn_at(PERSON_ARCHER, 150, 150, 1);
    const int32_t peasant = spawn_at(PERSON_PEASANT, 160, 150, 2);
    ticks(1);
    enemy_lists();
    ASSERT_EQ(find_ranged_target(archer), 1);
    aim_shot_at_chimp(archer, peasant, 0);
    const int32_t arrow =
        launch_missile(archer, MISSILE_KIND_ARROW, at(archer).aim_x, at(archer).aim_y, at(archer).aim_z);
    ASSERT_GT(arrow, 0);
    Missile& m = g_missile_table.slots[arrow];
    ASSERT_EQ(m.shooter_serial, at(archer).serial);
    ASSERT_EQ(m.target_serial, at(peasant).serial);
    m.shooter_serial = 0;
    m.target_serial = 0;
    EXPECT_EQ(g_missile_table.live_shooter(arrow), 0) << "without its serial the archer is nobody";
    g_missile_table.fix_missiles_after_load(CURRENT_FILE_VERSION, CURRENT_FILE_VERSION);
    EXPECT_EQ(m.shooter_serial, at(archer).serial);
    EXPECT_EQ(m.target_serial, at(peasant).serial);
    EXPECT_EQ(g_missile_table.live_shooter(arrow), archer);
    EXPECT_EQ(g_missile_table.live_target(arrow), peasant);
}

// The flags of a file from version 145 on have their colour; older ones
// (any version below 145, 100 among them) take their owner's.
TEST_F(Missiles, OlderFilesGiveTheFlagsTheirOwnersColour) {
    MissileTable& t = g_missile_table;
    test::flag(150, 150, TILE_WALL);
    const int32_t flag =
        t.spawn_missile(0, 3, 0, fine(150), fine(150), 8, fine(150), fine(150), 8, MISSILE_KIND_FLAG_1, 0);
    ASSERT_GT(flag, 0);
    struct Case {
        int32_t version;
        bool coloured;
    };
    for (const Case k : {Case{99, true}, Case{100, true}, Case{144, true}, Case{145, false}, Case{156, false}}) {
        t.slots[flag].colour = 0;
        t.fix_missiles_after_load(k.version, CURRENT_FILE_VERSION);
        EXPECT_EQ(t.slots[flag].colour == 3, k.coloured) << k.version;
    }
}

TEST_F(Missiles, AnArrowAtItsOwnTeamPassesThrough) {
    test::set_height(150, 150, 48);
    const int32_t archer = spawn_at(PERSON_ARCHER, 150, 150, 1);
    const int32_t peasant = spawn_at(PERSON_PEASANT, 160, 150, 1);
    ticks(1);
    const int32_t arrow = launch_missile(archer, MISSILE_KIND_ARROW, 160 * 8, 150 * 8, 8);
    int32_t n = 0;
    for (; n < 60 && missile(arrow).lodged == 0; ++n) world_ticks(1);
    EXPECT_EQ(at(peasant).hps, 2500);
    EXPECT_EQ(missile(arrow).lodged, 249);  // lies on open ground, counting down
    EXPECT_GE(missile(arrow).tile_x, 160);  // it came down at or beyond him
}

TEST_F(Missiles, AnArrowRicochetsOffAWallBackTowardWhereItCameFrom) {
    for (int32_t y = 140; y <= 160; ++y) {
        test::flag(165, y, TILE_WALL);
        test::set_height(165, y, 60);
    }
    MissileTable& t = g_missile_table;
    const int32_t arrow =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 30, fine(170), fine(150), 10, MISSILE_KIND_ARROW, 0);
    const int32_t speed = t.slots[arrow].speed;
    int32_t n = 0;
    for (; n < 60 && t.slots[arrow].step_x != -1 && t.slots[arrow].state != MISSILE_FREE; ++n) t.update_missiles();
    ASSERT_EQ(t.slots[arrow].step_x, -1);             // heading back west
    EXPECT_EQ(t.slots[arrow].line_end_x, fine(150));  // straight back (an axis shot)
    EXPECT_EQ(t.slots[arrow].speed, speed / 8);
    EXPECT_EQ(t.slots[arrow].trail, 0);
    EXPECT_EQ(t.slots[arrow].tile_x, 165);  // it turned on the wall's tile
}

TEST_F(Missiles, ReflectionsMirrorTheStartInTheWallStruck) {
    struct Case {
        int32_t direction, fx, fy, mask_x, mask_y, end_x, end_y;  // the wall neighbour (0 none)
    };
    // The missile stands at fine (1600 + fx, 1600 + fy) on tile (200, 200)
    // and came from (1500, 1550).
    const Case cases[] = {
        {64, 3, 3, 0, 0, 1500, 1550},              // an axis: straight back
        {62, 1, 2, 0, 0, 1500, 2 * 1602 - 1550},   // fx + fy < 7: mirrored in x
        {62, 6, 5, 0, 0, 2 * 1606 - 1500, 1550},   // > 7: mirrored in y
        {62, 3, 4, -1, 0, 2 * 1603 - 1500, 1550},  // = 7 with the west wall only: y
        {65, 2, 5, 0, 0, 1500, 2 * 1605 - 1550},   // fx < fy: x
        {70, 1, 1, 0, 0, 2 * 1601 - 1500, 1550},   // fx + fy < 7 going south-west: y
        {73, 5, 2, 0, 0, 1500, 2 * 1602 - 1550},   // fx > fy: x
    };
    MissileTable& t = g_missile_table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        if (c.mask_x != 0 || c.mask_y != 0) test::flag(200 + c.mask_x, 200 + c.mask_y, TILE_WALL);
        Missile& m = t.slots[5];
        m = Missile{};
        m.state = MISSILE_LIVE;
        m.kind = MISSILE_KIND_ARROW;
        m.pos[0] = static_cast<int16_t>(1600 + c.fx);
        m.pos[1] = static_cast<int16_t>(1600 + c.fy);
        m.tile_x = m.tile_y = 200;
        m.start[0] = 1500;
        m.start[1] = 1550;
        m.direction = c.direction;
        m.speed = 125;
        m.pitch = -90;
        t.ricochet_arrow(5);
        EXPECT_EQ(m.line_end_x, c.end_x);
        EXPECT_EQ(m.line_end_y, c.end_y);
        EXPECT_EQ(m.angle, -80);  // the pitch it had, not below -80
        EXPECT_EQ(m.speed, 15);
        if (c.mask_x != 0 || c.mask_y != 0) g_world_map.tile_flags[tile(200 + c.mask_x, 200 + c.mask_y)] &= ~TILE_WALL;
    }
}

TEST_F(Missiles, AStoneOnAWallDamagesItAndShattersBackward) {
    for (int32_t y = 140; y <= 160; ++y) {
        test::flag(160, y, TILE_WALL);
        test::set_height(160, y, 48);
        g_world_map.base_height[tile(160, y)] = 8;
    }
    constant_random(10280);  // chips fly to the mirrored point itself
    MissileTable& t = g_missile_table;
    const int32_t stone =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 60, 160 * 8 + 2, fine(150), 30, MISSILE_KIND_CATAPULT_STONE, 0);
    for (int32_t n = 0; n < 100 && t.slots[stone].state <= MISSILE_LIVE; ++n) t.update_missiles();
    EXPECT_EQ(t.slots[stone].state, MISSILE_FADING);  // it stopped on the wall (lodged 1, counted out)
    EXPECT_EQ(t.slots[stone].tile_x, 160);
    EXPECT_LT(g_world_map.height[tile(160, 150)], 48);  // the wall took the blow
    int32_t chips = 0, dust = 0;
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
        const Missile& m = t.slots[s];
        if (m.state == MISSILE_FREE) continue;
        if (m.kind == MISSILE_KIND_STONE_CHIPS) {
            ++chips;
            EXPECT_EQ(m.target[0], fine(150));  // back toward the catapult
            EXPECT_EQ(m.target[2], 8);
            EXPECT_EQ(m.step_x, -1);
        }
        dust += m.kind == MISSILE_KIND_DUST_CLOUD;
    }
    EXPECT_EQ(chips, 5 + 10280 % 8);
    EXPECT_EQ(dust, 1);
}

TEST_F(Missiles, StonesStrikeWallsByTheirKindAndFourTimesAsHardOnWoodenWalls) {
    struct Case {
        int32_t kind;
        bool wooden;             // the tile struck
        int32_t struck, beside;  // height lost by the tile struck and by its wall neighbours
    };
    // Blow and area blow: catapult 20 and 10, trebuchet 60 and 30, mangonel
    // 5 and 0; four times as much on a wooden wall (flag 0x10000). The tile
    // struck takes both.
    const Case cases[] = {
        {MISSILE_KIND_CATAPULT_STONE, false, 20 + 10, 10}, {MISSILE_KIND_TREBUCHET_STONE, false, 60 + 30, 30},
        {MISSILE_KIND_MANGONEL_SHOT, false, 5, 0},         {MISSILE_KIND_CATAPULT_STONE, true, 80 + 40, 40},
        {MISSILE_KIND_MANGONEL_SHOT, true, 20, 0},         {MISSILE_KIND_TREBUCHET_STONE, true, 200, 120},
    };
    constexpr int32_t TOP = 8 + 200;
    for (const Case& k : cases) {
        clear_missiles();
        // A stone wall along x = 160, its tiles 200 above their base; the
        // tile struck has been hit before (a first blow on a tall wall also
        // knocks its top off).
        for (int32_t y = 140; y <= 160; ++y) {
            test::set_height(160, y, TOP);
            g_world_map.tile_flags[tile(160, y)] = TILE_WALL;
            g_world_map.base_height[tile(160, y)] = 8;
            g_world_map.wall_damage[tile(160, y)] = 0;
        }
        const int32_t struck = tile(160, 150);
        g_world_map.wall_damage[struck] = 1;
        if (k.wooden) g_world_map.tile_flags[struck] |= 0x10000u;
        constant_random(10280);
        MissileTable& t = g_missile_table;
        const int32_t stone = t.spawn_missile(0, 1, 0, fine(150), fine(150), 60, 160 * 8 + 2, fine(150), 30, k.kind, 0);
        ASSERT_GT(stone, 0);
        for (int32_t n = 0; n < 100 && t.slots[stone].state <= MISSILE_LIVE; ++n) t.update_missiles();
        ASSERT_EQ(t.slots[stone].tile_x, 160) << k.kind;
        // A wooden tile struck by a trebuchet stone falls whole.
        const int32_t lost = k.struck >= 200 ? 200 : TOP - g_world_map.height[struck];
        EXPECT_EQ(lost, k.struck) << k.kind << (k.wooden ? " wooden" : "");
        if (k.struck >= 200) {
            EXPECT_EQ(g_world_map.tile_flags[struck] & TILE_WALL, 0u) << k.kind;
        }
        for (const int32_t y : {149, 151})
            EXPECT_EQ(TOP - g_world_map.height[tile(160, y)], k.beside) << k.kind << (k.wooden ? " wooden" : "");
        EXPECT_EQ(g_world_map.height[tile(160, 148)], TOP) << k.kind;
    }
}

TEST_F(Missiles, AStoneOnOpenGroundMarksItCountsAMissAndThrowsChips) {
    const int32_t catapult = spawn_at(PERSON_CATAPULT, 150, 150, 1);
    ticks(1);
    MissileTable& t = g_missile_table;
    const int32_t stone = t.spawn_missile(catapult, 1, 0, fine(150), fine(150), 60, fine(165), fine(150), 8,
                                          MISSILE_KIND_CATAPULT_STONE, 0);
    for (int32_t n = 0; n < 200 && t.slots[stone].lodged == 0; ++n) t.update_missiles();
    const int32_t landed = t.slots[stone].tile_index;
    EXPECT_EQ(t.slots[stone].lodged, 249);  // 250 on open ground, counted down once
    EXPECT_NE(g_world_map.texture_kind[landed] & 0x40, 0);
    EXPECT_EQ(at(catapult).missed_shots, 1);
    const int32_t chips = count_kind(MISSILE_KIND_STONE_CHIPS);
    EXPECT_EQ(chips, 5 + (t.slots[stone].random & 7));
    // A stone whose catapult is gone counts its miss nowhere.
    g_chimp_manager.delete_chimp(catapult);
    const int32_t other = spawn_at(PERSON_CATAPULT, 140, 140, 1);
    ASSERT_EQ(other, catapult);
    const int32_t second =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 60, fine(165), fine(152), 8, MISSILE_KIND_CATAPULT_STONE, 0);
    t.slots[second].shooter = static_cast<int16_t>(catapult);
    t.slots[second].shooter_serial = 1;  // the earlier catapult's
    for (int32_t n = 0; n < 200 && t.slots[second].lodged == 0; ++n) t.update_missiles();
    EXPECT_EQ(at(other).missed_shots, 0);
}

TEST_F(Missiles, AFlungCowReleasesFlySwarms) {
    MissileTable& t = g_missile_table;
    const int32_t noise = g_game_facts.battle_activity;
    const int32_t cow =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 64, fine(165), fine(150), 8, MISSILE_KIND_FLUNG_COW, 0);
    EXPECT_NE(t.slots[cow].shadow_frame, 0);  // a cow in flight has its shadow
    int32_t swarms_expected = 0;
    for (int32_t n = 0; n < 200 && t.slots[cow].high_arc == 0; ++n) {
        swarms_expected = 10 - g_random_table.value_a % 5;
        t.update_missiles();
    }
    ASSERT_EQ(t.slots[cow].high_arc, 1);
    EXPECT_EQ(t.slots[cow].lodged, 249);
    EXPECT_EQ(g_game_facts.battle_activity, noise + 500);
    const int32_t swarms = count_kind(MISSILE_KIND_FLY_SWARM);
    EXPECT_GE(swarms, 6);
    EXPECT_LE(swarms, 10);
    EXPECT_EQ(swarms, swarms_expected);
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s)
        if (t.slots[s].kind == MISSILE_KIND_FLY_SWARM && t.slots[s].state != MISSILE_FREE) {
            EXPECT_EQ(t.slots[s].owner, 1);
        }
    t.update_missiles();
    EXPECT_EQ(t.slots[cow].shadow_frame, 0);  // landed: no shadow
}

TEST_F(Missiles, AFlySwarmHoversStingsAndFadesAtItsAge) {
    const int32_t peasant = spawn_at(PERSON_PEASANT, 151, 150, 1);
    ticks(1);
    MissileTable& t = g_missile_table;
    const int32_t swarm =
        t.spawn_missile(0, 0, 0, fine(150), fine(150), 28, fine(150), fine(150), 28, MISSILE_KIND_FLY_SWARM, 0);
    EXPECT_EQ(at(peasant).hps, 2500 - 200);           // stung from the neighbouring tile at its spawn
    at(peasant).hps = at(peasant).max_hps = 1000000;  // he stays for the rest
    EXPECT_EQ(t.slots[swarm].fade, -1);
    for (int32_t n = 0; n < 900 && t.slots[swarm].anim_frame_no < 1016; ++n) t.update_missiles();
    EXPECT_EQ(t.slots[swarm].anim_frame_no, 1016);
    EXPECT_EQ(t.slots[swarm].lifetime, 800);
    int32_t n = 0;
    for (; n < 100 && t.slots[swarm].state != MISSILE_FREE; ++n) t.update_missiles();
    // Its counter moves every fourth pass (passes 5, 9, ...): 1016 at pass 799,
    // 1024 at pass 829, where it is released; pass 830 frees it.
    EXPECT_EQ(n, 31);
    // The healer's dispersal starts the fade at once.
    const int32_t second =
        t.spawn_missile(0, 0, 0, fine(150), fine(150), 28, fine(150), fine(150), 28, MISSILE_KIND_FLY_SWARM, 0);
    for (int32_t i = 0; i < 40; ++i) t.update_missiles();
    EXPECT_EQ(find_nearest_fly_swarm(peasant), second);
    disperse_fly_swarms_near(peasant);
    EXPECT_EQ(t.slots[second].anim_frame_no, 1016);
    EXPECT_EQ(find_nearest_fly_swarm(peasant), 0);
}

TEST_F(Missiles, FiresBurnSpreadOnLevelGroundAndShareNoTile) {
    constant_random(10240);          // no offset from the point a fire is started at
    test::set_height(151, 150, 40);  // east: too high to spread to
    MissileTable& t = g_missile_table;
    const int32_t fire = t.start_fire_near(2, fine(150), fine(150), 8, 3);
    ASSERT_GT(fire, 0);
    EXPECT_EQ(t.slots[fire].fire_strength, 3);
    EXPECT_EQ(find_fire_on_tile(tile(150, 150)), fire);
    EXPECT_NE(g_world_map.texture_kind[tile(150, 150)] & 0x80, 0);  // burnt ground
    // A second start on the tile only revives it with the larger strength.
    EXPECT_EQ(t.start_fire_near(2, fine(150), fine(150), 8, 5), 0);
    EXPECT_EQ(t.slots[fire].fire_strength, 5);
    t.slots[fire].fire_strength = 3;
    for (int32_t i = 0; i < 30; ++i) t.update_missiles();
    EXPECT_EQ(t.slots[fire].spread_step, 4);
    EXPECT_NE(find_fire_on_tile(tile(149, 150)), 0);  // west
    EXPECT_EQ(find_fire_on_tile(tile(151, 150)), 0);  // east stands 32 higher
    EXPECT_NE(find_fire_on_tile(tile(150, 151)), 0);  // south
    EXPECT_NE(find_fire_on_tile(tile(150, 149)), 0);  // north
    EXPECT_EQ(t.slots[find_fire_on_tile(tile(149, 150))].fire_strength, 2);
    // Presence: the owner's bit on the tile; a fire of nobody only counts.
    t.spawn_missile(0, 0, 0, fine(160), fine(160), 8, fine(160), fine(160), 8, MISSILE_KIND_FIRE, 0);
    t.update_missiles();
    std::memset(g_world_map.presence_bits, 0, sizeof g_world_map.presence_bits);
    t.mark_fire_presence();
    EXPECT_EQ(g_world_map.presence_bits[tile(150, 150)], 0x02);
    EXPECT_EQ(g_world_map.presence_bits[tile(160, 160)], 0);
    int32_t fires = 0;
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s)
        fires += t.slots[s].state == MISSILE_LIVE && t.slots[s].kind == MISSILE_KIND_FIRE;
    EXPECT_GE(fires, 5);
    EXPECT_EQ(t.fire_count, fires);
    // Put out: the fires die down and are gone.
    douse_fires_on_tile(tile(150, 150));
    EXPECT_EQ(t.slots[fire].fire_phase, 2);
    for (int32_t i = 0; i < 200 && t.slots[fire].state != MISSILE_FREE; ++i) t.update_missiles();
    EXPECT_EQ(t.slots[fire].state, MISSILE_FREE);
}

// The falling oil's frame by the steps it has flown (8 up to 13, one more
// each two steps to 15, 16 from 28; 16 more when its random value AND 3 is
// 0), and a fire's fade by its strength (5: 8, 4: 9, 3: 12, 2: 14, 1: 16;
// 32 while its start is delayed).
TEST_F(Missiles, FallingOilTurnsByItsStepsAndFiresFadeByStrength) {
    MissileTable& t = g_missile_table;
    const int32_t oil =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 40, fine(151), fine(150), 8, MISSILE_KIND_BOILING_OIL, 0);
    ASSERT_GT(oil, 0);
    const int32_t oil_frames[][2] = {{0, 8},   {13, 8},  {14, 9},  {15, 9},  {16, 10},
                                     {20, 12}, {26, 15}, {27, 15}, {28, 16}, {40, 16}};
    for (const auto& [steps, frame] : oil_frames) {
        for (const int16_t random : {1, 4}) {
            Missile& m = t.slots[oil];
            m.steps_flown = steps;
            m.random = random;
            m.lodged = 0;
            m.state = MISSILE_LIVE;
            t.run_kind_handler(oil);
            EXPECT_EQ(m.frame, random == 4 ? frame + 16 : frame) << steps << " steps, random " << random;
            EXPECT_EQ(m.state, MISSILE_LIVE) << steps;
        }
    }
    constant_random(10240);
    const int32_t fire = t.start_fire_near(2, fine(160), fine(160), 8, 1);
    ASSERT_GT(fire, 0);
    const int32_t fades[][2] = {{1, 16}, {2, 14}, {3, 12}, {4, 9}, {5, 8}};
    for (const auto& [strength, fade] : fades) {
        Missile& m = t.slots[fire];
        m.fire_strength = static_cast<int16_t>(strength);
        m.fire_phase = 0;
        m.anim_frame_no = 0;
        m.spread_step = 4;
        t.run_kind_handler(fire);
        EXPECT_EQ(m.fade, fade) << "strength " << strength;
        m.fire_phase = -1;
        t.run_kind_handler(fire);
        EXPECT_EQ(m.fade, 32) << "delayed, strength " << strength;
        EXPECT_EQ(m.frame, 1);
        EXPECT_EQ(m.fire_phase, 0);
    }
}

TEST_F(Missiles, AFireOnAReadyPitchDitchLightsIt) {
    constant_random(10240);
    const int32_t ditch = add_pitch_ditch(1, 150, 150);
    ASSERT_GT(ditch, 0);
    g_world_map.pitch_ditches.entries[ditch].stage = 1;
    g_missile_table.start_fire_near(2, fine(150), fine(150), 4, 2);
    EXPECT_EQ(g_world_map.pitch_ditches.entries[ditch].stage, 2);
}

TEST_F(Missiles, MapObjectsStandOnWallsAndFallWithThem) {
    MissileTable& t = g_missile_table;
    const int32_t here = tile(150, 150);
    test::flag(150, 150, TILE_WALL | TILE_WALL_PIECE);
    test::set_height(150, 150, 40);
    const int32_t flag = t.spawn_missile(0, 3, 3, fine(150), fine(150), 60, fine(150), fine(150), 60, 11, 0);
    EXPECT_EQ(t.slots[flag].colour, 3);
    EXPECT_NE(g_world_map.appearance_bits[here] & 0x1000, 0);
    g_world_map.wall_damage[here] = 2;
    t.update_missiles();
    EXPECT_EQ(t.slots[flag].pos[2], 40 + 10);  // seated on the damaged wall piece
    // Without the appearance bit nothing falls; with it the objects do.
    g_world_map.appearance_bits[here] &= ~0x1000;
    drop_missiles_at_tile(here);
    EXPECT_EQ(t.slots[flag].state, MISSILE_LIVE);
    g_world_map.appearance_bits[here] |= 0x1000;
    drop_missiles_at_tile(here);
    EXPECT_EQ(t.slots[flag].state, MISSILE_RELEASED);
    // A brazier off a wall or building is removed at once.
    const int32_t brazier =
        t.spawn_missile(0, 3, 0, fine(170), fine(170), 8, fine(170), fine(170), 8, MISSILE_KIND_BRAZIER, 0);
    EXPECT_EQ(t.slots[brazier].state, MISSILE_RELEASED);
    const int32_t lit =
        t.spawn_missile(0, 3, 0, fine(150), fine(150), 8, fine(150), fine(150), 8, MISSILE_KIND_BRAZIER, 0);
    t.update_missiles();
    EXPECT_EQ(kind14_missile_near(152, 151, 45), 1);
    EXPECT_EQ(kind14_missile_near(153, 150, 45), 0);
    EXPECT_EQ(kind14_missile_near(150, 150, 100), 0);  // 45 apart in height
    EXPECT_EQ(t.slots[lit].state, MISSILE_LIVE);
}

TEST_F(Missiles, IncomingMissilesAreFlaggedOnlyForTheirOwnTarget) {
    const int32_t target = spawn_at(PERSON_PEASANT, 160, 150, 2);
    ticks(1);
    MissileTable& t = g_missile_table;
    const int32_t arrow =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 30, fine(160), fine(150), 8, MISSILE_KIND_ARROW, target);
    t.update_missiles();
    t.flag_missile_persons();
    EXPECT_EQ(at(target).incoming_missile, 1);
    EXPECT_EQ(t.live_target(arrow), target);
    // The target's slot taken over by someone else: the arrow flies on to the
    // same point and flags nobody.
    g_chimp_manager.delete_chimp(target);
    const int32_t newcomer = spawn_at(PERSON_PEASANT, 100, 100, 2);
    ASSERT_EQ(newcomer, target);
    at(newcomer).incoming_missile = 0;
    t.flag_missile_persons();
    EXPECT_EQ(at(newcomer).incoming_missile, 0);
    EXPECT_EQ(t.live_target(arrow), 0);
    EXPECT_EQ(t.slots[arrow].target[0], fine(160));
}

// --- The saved records ----------------------------------------------------

class MissileChunkTest : public CombatWorld {
protected:
    SaveChunkTable table_ = SaveChunkTable::empty();
    std::unique_ptr<SaveFileReader> reader_ = std::make_unique<SaveFileReader>();

    void SetUp() override {
        CombatWorld::SetUp();
        table_.add(g_world_map.missile_list_head, 1026, 160800, true);
        table_.add(g_missile_table.slots, 1025, 392000, true);
        table_.add(g_missile_table.birds, 1077, 10000, true);
        table_.set_validator(1025, validate_missile_chunk);
        table_.set_validator(1077, validate_bird_orbit_chunk);
    }
    Bytes save() {
        Bytes out;
        EXPECT_EQ(reader_->build_saved_game(table_, out), SAVE_OK);
        return out;
    }
    static Bytes records() {
        const auto* p = reinterpret_cast<const uint8_t*>(g_missile_table.slots);
        const auto* b = reinterpret_cast<const uint8_t*>(g_missile_table.birds);
        Bytes out(p, p + sizeof g_missile_table.slots);
        out.insert(out.end(), b, b + sizeof g_missile_table.birds);
        return out;
    }
    // Missiles of many kinds in flight, burning and lying about, and gulls.
    static void fill_world() {
        for (int32_t x = 240; x < 270; ++x)
            for (int32_t y = 240; y < 270; ++y) test::flag(x, y, TILE_WATER);
        MissileTable& t = g_missile_table;
        for (int32_t i = 0; i < 20; ++i)
            t.spawn_missile(0, 1 + i % 8, 0, fine(150), fine(150 + i), 40, fine(190), fine(150 + 2 * i), 8,
                            i % 3 == 0 ? MISSILE_KIND_BOLT : MISSILE_KIND_ARROW, 0);
        t.spawn_missile(0, 2, 0, fine(150), fine(180), 60, fine(170), fine(180), 8, MISSILE_KIND_CATAPULT_STONE, 0);
        t.spawn_missile(0, 2, 0, fine(150), fine(185), 60, fine(170), fine(185), 8, MISSILE_KIND_FLUNG_COW, 0);
        t.start_fire_near(3, fine(120), fine(120), 8, 4);
        test::flag(130, 130, TILE_WALL);
        t.spawn_missile(0, 4, 4, fine(130), fine(130), 8, fine(130), fine(130), 8, 13, 0);
        t.spawn_missile(0, 0, 0, fine(140), fine(140), 8, fine(140), fine(140), 8, MISSILE_KIND_SMOKE, 0);
        t.spawn_missile(0, 0, 0, fine(140), fine(140), 8, fine(140), fine(140), 8, MISSILE_KIND_SMOKE, 0);
        spawn_circling_bird(fine(255), fine(255));
        spawn_circling_bird(fine(250), fine(260));
        for (int32_t i = 0; i < 12; ++i) update_missiles();
    }
};

TEST_F(MissileChunkTest, TheGamesTableTakesTheMissilesAndTheGulls) {
    const SaveChunkTable& t = g_save_chunk_table;
    const int32_t m = t.find(1025), b = t.find(1077);
    ASSERT_GE(m, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(t.entries[m].target, static_cast<void*>(g_missile_table.slots));
    EXPECT_EQ(t.entries[m].size, 392000u);
    EXPECT_EQ(t.entries[m].validate, &validate_missile_chunk);
    EXPECT_EQ(t.entries[b].target, static_cast<void*>(g_missile_table.birds));
    EXPECT_EQ(t.entries[b].size, 10000u);
    EXPECT_EQ(t.entries[b].validate, &validate_bird_orbit_chunk);
}

TEST_F(MissileChunkTest, RecordsRoundTripByteForByte) {
    fill_world();
    ASSERT_GT(g_missile_table.live_count, 30);
    ASSERT_EQ(g_missile_table.birds[1].in_use, 2);
    const Bytes expect = records();
    const Bytes heads(reinterpret_cast<const uint8_t*>(g_world_map.missile_list_head),
                      reinterpret_cast<const uint8_t*>(g_world_map.missile_list_head) + 160800);
    const Bytes file = save();
    clear_missiles();
    ASSERT_EQ(reader_->load_saved_game_from(file.data(), file.size(), table_), SAVE_OK);
    EXPECT_TRUE(records() == expect);
    EXPECT_TRUE(std::memcmp(g_world_map.missile_list_head, heads.data(), heads.size()) == 0);
    // The loaded flights go on.
    g_missile_table.high_water = MISSILE_SLOTS;
    update_missiles();
    EXPECT_GT(g_missile_table.live_count, 30);
}

TEST_F(MissileChunkTest, HostileRecordsRefuseTheFile) {
    fill_world();
    const Bytes before = records();
    int32_t live = 0;
    for (int32_t s = 1; s < MISSILE_SLOTS && live == 0; ++s)
        if (g_missile_table.slots[s].kind == MISSILE_KIND_FIRE && g_missile_table.slots[s].state != MISSILE_FREE)
            live = s;
    ASSERT_NE(live, 0);
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    MissileTable& t = g_missile_table;
    const Case cases[] = {
        {"kind", [&] { t.slots[1].kind = 33; }},
        {"negative kind", [&] { t.slots[1].kind = -1; }},
        {"state", [&] { t.slots[1].state = 4; }},
        {"owner", [&] { t.slots[1].owner = 9; }},
        {"tile index", [&] { t.slots[1].tile_index = MAP_TILES; }},
        {"tile not its x and y", [&] { t.slots[1].tile_x = static_cast<int16_t>(t.slots[1].tile_x + 1); }},
        {"next on tile", [&] { t.slots[1].next_on_tile = 2000; }},
        {"shooter", [&] { t.slots[1].shooter = 1500; }},
        {"target", [&] { t.slots[1].target_chimp = -1; }},
        {"line class", [&] { t.slots[1].line_class = 5; }},
        {"flight time not a number", [&] { t.slots[1].flight_time = std::nanf(""); }},
        {"fire strength", [&] { t.slots[live].fire_strength = 6; }},
        {"list head at a free slot", [&] { g_world_map.missile_list_head[tile(200, 230)] = 1999; }},
        {"list into another tile's missile",
         [&] { g_world_map.missile_list_head[tile(200, 230)] = static_cast<int16_t>(live); }},
        {"gull record in use 1", [&] { t.birds[1].in_use = 1; }},
        {"gull record's missile", [&] { t.birds[1].missile = 2000; }},
        {"gull's record", [&] { t.slots[t.birds[1].missile].shooter = 100; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Bytes keep = records();
        Bytes keep_heads(reinterpret_cast<const uint8_t*>(g_world_map.missile_list_head),
                         reinterpret_cast<const uint8_t*>(g_world_map.missile_list_head) + 160800);
        k.spoil();
        const Bytes file = save();
        std::memcpy(g_missile_table.slots, keep.data(), sizeof g_missile_table.slots);
        std::memcpy(g_missile_table.birds, keep.data() + sizeof g_missile_table.slots, sizeof g_missile_table.birds);
        std::memcpy(g_world_map.missile_list_head, keep_heads.data(), keep_heads.size());
        EXPECT_EQ(reader_->load_saved_game_from(file.data(), file.size(), table_), SAVE_ERR_CHUNK_INVALID);
        EXPECT_TRUE(records() == keep);
    }
    EXPECT_TRUE(records() == before);
    // A list that loops is refused too: the two smokes of tile (140, 140).
    const int32_t b = g_world_map.missile_list_head[tile(140, 140)];
    const int32_t a = t.slots[b].next_on_tile;
    ASSERT_NE(a, 0);
    t.slots[a].next_on_tile = static_cast<int16_t>(b);
    const Bytes looped = save();
    EXPECT_EQ(reader_->load_saved_game_from(looped.data(), looped.size(), table_), SAVE_ERR_CHUNK_INVALID);
    t.slots[a].next_on_tile = 0;
    const Bytes good = save();
    EXPECT_EQ(reader_->load_saved_game_from(good.data(), good.size(), table_), SAVE_OK);
}

}  // namespace
}  // namespace vk
