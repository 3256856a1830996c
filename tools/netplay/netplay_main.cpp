// vk-netplay: one machine of a networked game with no display, for tests
// and benchmarks. Several of these on loopback join one session, exchange
// names and versions, and play a scripted game in lock-step over the real
// transport; each prints the sync checksum of its world at every mark.
//
//   vk-netplay --host PORT --players N [options]    (PORT 0: any; prints "port P")
//   vk-netplay --join PORT [options]
//
//   --name NAME       the player's name
//   --ticks N         ticks to play (default 2000)
//   --every N         print "sync TICK CHECKSUM" every N ticks (default 200)
//   --seed S          the host's seed for the random table (default 7)
//   --paced           run at the session's speed by the clock (default: as
//                     fast as the lock-step gate lets it), and print "latency
//                     L heartbeat H target G" at the start, at every change
//                     of the command latency or of its target, and before
//                     the last line (H: the heartbeats this machine has
//                     sent; G: the target its pings give)
//   --cheat KIND@T    at tick T send a packet that breaks the protocol:
//                     spoof-slot, other-lord, past-tick, far-tick, malformed,
//                     resync-object (a building's repair copy from a player),
//                     save (asked by a client), quit-other, accept (no offer),
//                     bare-frame (a link frame of 5 bytes, all header),
//                     dest-one (a lock-step order sent to one player alone),
//                     unreliable-order (a lock-step order on the channel
//                     that may lose it),
//                     ping-flood (pings at about 7,000 a second for 10 s),
//                     host-heartbeats (from T on its heartbeats go to the
//                     host alone), repeat-heartbeats (from T on it runs no
//                     tick but goes on telling tick T, answering pings)
//   --flip WHAT@T     at tick T change this machine's world alone, as a
//                     fault would: building7 (one byte of building 7) or
//                     persons100 (one byte of each of persons 1 to 100)
//   --stall-resync    stop answering once a resynchronisation starts (the
//                     link stays open; nothing is read or sent)
//   --clock-scale N   the resynchronisation's waits run N times faster
//   --speed N         (host) the session's ticks per second (10 to 90;
//                     default the game's 40)
//   --ready           (joiner) say ready in the lobby, as the game setup's
//                     ready switch does (a host of the game program waits
//                     for every player's)
//   --deadline S      give up after S seconds (default 120): every wait ends
//   --link-timeout MS the transport gives a silent machine up after MS
//                     (default: its own, above the game's 60 s)
//   --map NAME        (host) start the game on maps/NAME.map of the working
//                     folder as the game setup starts it; every machine
//                     prints "start RESULT POSITIONS CHECKSUM" once started
//   --dir DIR         work in DIR (its saves\ folder holds the saved games)
//   --save NAME@T     the host saves the game as NAME at tick T (every
//                     machine writes saves\NAME.msv; prints "saved TICK SUM")
//   --load NAME       the game starts from saves\NAME.msv instead of new towns
//   --reload NAME@T   (host) at tick T of the lock-step clock the game loads
//                     saves\NAME.msv on every machine at one tick and plays on
//                     (prints "reloaded WORLD_TICK CLOCK_TICK CHECKSUM", then
//                     "launched CLOCK_TICK" once every player is back)
//   --stale-order     just before a load, this player sends an order for a
//                     tick after it, held back until another player has
//                     loaded (a slow link): it must never act
//   --leave T         this player leaves the game at tick T
//   --die T           this machine's process is killed at tick T (nothing
//                     is said to the others: its connections fall silent)
//   --lag-scale N     the lag rules' clock runs N times faster (a silent
//                     host is given up after 60 / N s), and, as in the game,
//                     those rules decide about a silence, not the transport
//   --fell SLOT@T     (every machine) lord SLOT falls at tick T, as a death
//                     in battle books it
//   --chat T          at tick T this player sends everyone the line "word T"
//   --end-game T      (host) at tick T the host sends everyone the line
//                     "last T" and, in the same frame, ends the game for
//                     everyone (the end cancels what is still queued)
//   --rename NAME@T   at tick T this player takes the name NAME, as the
//                     options' change of name does in a running game
//
// While it plays it prints "quit SLOT TICK" when a player's lord left the
// game, "warning SLOT TICK" when the lag warning names a player, "host SLOT TICK" when the game took a new host (after the host
// went) and "victory TICK W1..W8" (1 for each slot on the winning team) when
// the game was decided; before its last line, "lord K people P buildings B"
// and "name K NAME" (the name every screen shows) for every lord, and
// "message SLOT TEXT" for every line its message line shows.
//
// At the end of each resynchronisation a line "resync tick=T sent=... applied=...
// globals=G ms=M" gives its tick, the objects the host sent and this machine
// applied per table (CHI,STR,VEG,TRI,PLA,GAM,LAY,FLY,MOAT,TELE,PIDI,ZONE),
// whether the globals came, and its length on the resynchronisation's clock.
//
// Every mark is "sync WORLD_TICK CHECKSUM CLOCK_TICK" (the clock carries on
// through a load, the world's tick goes back to the saved one).
//
// The last line says what happened: "done tick=T late=L faults=F
// latency=X bytes=B ms=M game_ms=G cpu_ms=C dropped=SLOT:REASON,... refused=R
// stale=S epoch=E" (exit 0:
// M is the whole run, G and C the wall and processor time of the ticks
// played), or why it stopped (exit 1: a wait ran out; 3: this machine was
// removed, "removed", or the game ended for everyone, "ended": the line
// before says where the machine goes, "left to setup" while it stays in the
// session with its players, "left to connection" when it leaves it).
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/chat.h"
#include "net/game_end.h"
#include "net/game_facts.h"
#include "net/game_sync.h"
#include "net/game_load_steps.h"
#include "net/game_notices.h"
#include "net/mp_game_start.h"
#include "net/net_session.h"
#include "net/packets.h"
#include "net/resync.h"
#include "net/transport/enet_join.h"
#include "net/transport/enet_link.h"
#include "net/transport/enet_migrate.h"
#include "people/chimps.h"
#include "people/household/lord.h"
#include "platform/app/headless_run.h"
#include "platform/input/text_fields.h"
#include "platform/sound/music_director.h"
#include "world/world_chunks.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <thread>
#include <unistd.h>

namespace {

using namespace vk;

struct Options {
    bool host = false;
    int32_t port = 0;
    int32_t players = 2;
    const char* name = "Player";
    int32_t ticks = 2000;
    int32_t every = 200;
    int32_t seed = 7;
    bool paced = false;
    bool ready = false;
    int32_t speed = 0;
    char cheat[32] = {};
    int32_t cheat_tick = -1;
    int32_t deadline_s = 120;
    int32_t link_timeout_ms = 0;
    char flip[32] = {};
    int32_t flip_tick = -1;
    bool stall_resync = false;
    int32_t clock_scale = 1;
    const char* dir = nullptr;
    char save_name[NET_SAVE_NAME_BYTES] = {};
    int32_t save_tick = -1;
    const char* load_name = nullptr;
    char reload_name[NET_SAVE_NAME_BYTES] = {};
    int32_t reload_tick = -1;
    bool stale_order = false;
    int32_t leave_tick = -1;
    int32_t die_tick = -1;
    int32_t lag_scale = 1;
    int32_t chat_tick = -1;
    int32_t end_tick = -1;
    char rename[NET_NAME_BYTES] = {};
    int32_t rename_tick = -1;
    int32_t fell_slot[MAX_PLAYER_SLOTS] = {};
    int32_t fell_tick[MAX_PLAYER_SLOTS] = {};
    int32_t fells = 0;
    const char* map = nullptr;
};

Options g_options;
uint32_t g_start_ms = 0;

uint32_t elapsed_ms() { return net_clock_ms() - g_start_ms; }

// The game's own span (from the start of play to its last tick): wall time
// and this process's processor time.
uint32_t g_game_start_ms = 0, g_game_end_ms = 0;
double g_game_start_cpu_ms = 0, g_game_end_cpu_ms = 0;
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}
bool past_deadline() { return elapsed_ms() > static_cast<uint32_t>(g_options.deadline_s) * 1000u; }

void nap() { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

// The same world on every machine: a town per lord of the session.
void build_world() {
    NetSession& s = g_net_session;
    if (g_options.load_name != nullptr) {
        // Every machine starts from its own copy of the saved game.
        const int32_t networked = s.networked, local_slot = s.local_slot;
        headless_new_world(static_cast<uint32_t>(s.random_seed));
        s.networked = networked;
        s.local_slot = local_slot;
        const int32_t r = load_networked_game(g_options.load_name);
        std::printf("loaded %d %d\n", r, tick_counter);
        std::fflush(stdout);
        g_game_facts.game_in_progress = 1;
        g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
        return;
    }
    // The new world starts a single-player game: the session stays as it is.
    const int32_t networked = s.networked, local_slot = s.local_slot;
    headless_new_world(static_cast<uint32_t>(s.random_seed));
    s.networked = networked;
    s.local_slot = local_slot;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        if (s.slot_dpid[k] == -1) continue;
        const int32_t cx = 110 + ((k - 1) % 4) * 60, cy = 170 + ((k - 1) / 4) * 70;
        headless_place_town(k, cx, cy, nullptr);
        headless_add_peasants(k, 12);
    }
    g_game_facts.game_in_progress = 1;
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
}

// The chosen map's world, as the game setup starts it.
void start_on_map() {
    // The load's steps as the program installs them, from a new world.
    NetSession& s = g_net_session;
    const int32_t networked = s.networked, local_slot = s.local_slot;
    headless_new_world(static_cast<uint32_t>(s.random_seed));
    s.networked = networked;
    s.local_slot = local_slot;
    install_world_load_step();
    install_music_load_steps();
    install_game_load_steps();
    const int32_t r = start_multiplayer_game();
    std::printf("start %d %d %08x\n", r, g_mp_start.position_count, headless_state_checksum());
    std::fflush(stdout);
}

// The scripted player: what the local lord orders at a tick.
void script(int32_t tick) {
    NetSession& s = g_net_session;
    const int32_t lord = s.local_slot;
    if (tick == g_options.save_tick && s.is_host) {
        std::snprintf(s.save_name, sizeof s.save_name, "%s", g_options.save_name);
        s.ring.chore_params[0] = tick;
        s.ring.chore_params[1] = chimp_table_checksum();
        s.ring.chore_params[2] = 0;
        s.queue_chore(CHORE_SAVE_GAME);
    }
    static bool reload_queued = false;
    if (!reload_queued && s.is_host && g_options.reload_tick >= 0 && s.session_tick() >= g_options.reload_tick) {
        reload_queued = true;
        std::snprintf(s.save_name, sizeof s.save_name, "%s", g_options.reload_name);
        s.queue_chore(CHORE_LOAD_GAME);
    }
    for (int32_t i = 0; i < g_options.fells; ++i) {
        // A fall in battle as the lord's death books it, on every machine.
        LordRecord* l = g_lords_state.lord(g_options.fell_slot[i]);
        if (tick != g_options.fell_tick[i] || l == nullptr || l->defeated_by != 0) continue;
        l->defeated_by = DEFEATED_IN_NETWORK_GAME;
        g_lords_state.remove_lord_possessions(g_options.fell_slot[i]);
    }
    if (tick % 50 == lord) {
        s.ring.chore_params[0] = (tick / 50 + lord) % 10;
        s.queue_chore(CHORE_SET_TAX);
    }
    if (tick % 120 == 2 * lord) {
        s.ring.chore_params[0] = (tick / 120 + lord) % 5;
        s.queue_chore(CHORE_SET_RATIONS);
    }
    if (tick % 75 == lord) {
        // A move order of a group (carried by every machine in lock-step).
        s.ring.chore_params[0] = lord;
        s.ring.chore_params[1] = 100 + tick % 50;
        s.ring.chore_params[2] = 150 + tick % 40;
        s.queue_chore(CHORE_MOVE_ORDER);
    }
    if (tick % 400 == 10 * lord) {
        // A flag in the lord's own town.
        const int32_t cx = 110 + ((lord - 1) % 4) * 60, cy = 170 + ((lord - 1) / 4) * 70;
        s.ring.chore_params[0] = lord;
        s.ring.chore_params[1] = cx - 12 + (tick / 400) % 5;
        s.ring.chore_params[2] = cy + 14;
        s.ring.chore_params[3] = 0;
        s.ring.chore_params[4] = 10;
        s.ring.chore_params[5] = 0;
        s.queue_chore(CHORE_PLACE_OBJECT);
    }
}

// Heartbeats that break the protocol from the cheat's tick on: told to the
// host alone, or repeating the tick this machine stopped at.
bool g_heartbeats_to_host = false;
bool g_repeat_heartbeats = false;

// What this machine's frame sends instead of the game's heartbeats while
// --cheat host-heartbeats runs: one every 100 ms, to the host alone (the
// game's own frame duties are told that theirs went).
void heartbeat_to_host() {
    NetSession& s = g_net_session;
    const uint32_t now = net_clock_ms();
    if (s.link && now - s.last_heartbeat_ms >= 100) {
        uint8_t packet[PACKET_HEARTBEAT_BYTES];
        build_heartbeat_packet(CHORE_HEARTBEAT, s.session_tick(), s.own_lag, packet);
        s.link->send(s.host_dpid, LINK_CHANNEL_ORDERED, packet, PACKET_HEARTBEAT_BYTES);
        s.last_heartbeat_ms = now;
    }
    s.last_heartbeat_tick = s.session_tick();
}

// A packet that breaks the protocol, sent as a faulty client would.
void cheat() {
    NetSession& s = g_net_session;
    uint8_t packet[PACKET_BUFFER_BYTES] = {};
    int32_t size = 0;
    const int32_t other = s.local_slot == 1 ? 2 : 1;
    const int32_t stamp = tick_counter + s.chore_latency;
    if (std::strcmp(g_options.cheat, "spoof-slot") == 0) {
        uint8_t payload[254] = {};
        payload[0] = static_cast<uint8_t>(other);
        std::snprintf(reinterpret_cast<char*>(payload + 4), 250, "Impostor");
        size = build_command_packet(CHORE_PLAYER_NAME, 0, payload, 254, packet, sizeof packet);
    } else if (std::strcmp(g_options.cheat, "other-lord") == 0) {
        // A flag for another lord: owner, x, y, height, kind, variant.
        const uint8_t payload[9] = {static_cast<uint8_t>(other), 120, 0, 180, 0, 0, 0, 10, 0};
        size = build_command_packet(CHORE_PLACE_OBJECT, stamp, payload, 9, packet, sizeof packet);
    } else if (std::strcmp(g_options.cheat, "past-tick") == 0) {
        const uint8_t payload[1] = {3};
        size = build_command_packet(CHORE_SET_TAX, tick_counter > 5 ? tick_counter - 5 : 1, payload, 1, packet,
                                    sizeof packet);
    } else if (std::strcmp(g_options.cheat, "far-tick") == 0) {
        const uint8_t payload[1] = {3};
        size = build_command_packet(CHORE_SET_TAX, tick_counter + 5000, payload, 1, packet, sizeof packet);
    } else if (std::strcmp(g_options.cheat, "resync-object") == 0) {
        // A copy of building 7 that only the host may send, from a player.
        static uint8_t payload[716] = {};
        payload[0] = 7;
        std::memset(payload + 4, 0x5A, sizeof payload - 4);
        size = build_command_packet(CHORE_RESYNC_STRUCTURE, 0, payload, sizeof payload, packet, sizeof packet);
    } else if (std::strcmp(g_options.cheat, "save") == 0) {
        // A save asked by a player who is not the host.
        uint8_t payload[42] = {};
        std::snprintf(reinterpret_cast<char*>(payload + 9), 33, "forged");
        size = build_command_packet(CHORE_SAVE_GAME, stamp, payload, 42, packet, sizeof packet);
    } else if (std::strcmp(g_options.cheat, "quit-other") == 0) {
        // Another player's lord said to quit.
        const uint8_t payload[4] = {static_cast<uint8_t>(other), 0, DROP_REASON_LEFT, 0};
        size = build_command_packet(CHORE_PLAYER_QUIT, stamp, payload, 4, packet, sizeof packet);
    } else if (std::strcmp(g_options.cheat, "accept") == 0) {
        // An alliance accepted that nobody offered.
        const uint8_t payload[3] = {static_cast<uint8_t>(other), 0, 1};
        size = build_command_packet(CHORE_ALLIANCE, stamp, payload, 3, packet, sizeof packet);
    } else if (std::strcmp(g_options.cheat, "bare-frame") == 0) {
        std::printf("cheat %s at %d\n", g_options.cheat, tick_counter);
        std::fflush(stdout);
        const uint8_t frame[5] = {4, 0, 0, 0, 0};
        link_send_frame(s.link, LINK_CHANNEL_ORDERED, frame, 5);
        return;
    } else if (std::strcmp(g_options.cheat, "dest-one") == 0) {
        std::printf("cheat %s at %d\n", g_options.cheat, tick_counter);
        std::fflush(stdout);
        const uint8_t payload[1] = {7};
        size = build_command_packet(CHORE_SET_TAX, stamp, payload, 1, packet, sizeof packet);
        if (size > 0 && s.link) s.link->send(s.slot_dpid[other], LINK_CHANNEL_ORDERED, packet, size);
        return;
    } else if (std::strcmp(g_options.cheat, "unreliable-order") == 0) {
        std::printf("cheat %s at %d\n", g_options.cheat, tick_counter);
        std::fflush(stdout);
        const uint8_t payload[1] = {7};
        size = build_command_packet(CHORE_SET_TAX, stamp, payload, 1, packet, sizeof packet);
        if (size > 0 && s.link) s.link->send(0, LINK_CHANNEL_UNRELIABLE, packet, size);
        return;
    } else if (std::strcmp(g_options.cheat, "host-heartbeats") == 0 ||
               std::strcmp(g_options.cheat, "repeat-heartbeats") == 0) {
        std::printf("cheat %s at %d\n", g_options.cheat, tick_counter);
        std::fflush(stdout);
        if (g_options.cheat[0] == 'h') g_heartbeats_to_host = true;
        else g_repeat_heartbeats = true;
        return;
    } else if (std::strcmp(g_options.cheat, "ping-flood") == 0) {
        std::printf("cheat %s at %d\n", g_options.cheat, tick_counter);
        std::fflush(stdout);
        const uint32_t from = net_clock_ms();
        uint8_t sequence = 0;
        int32_t sent = 0;
        while (s.link && s.networked == 1 && net_clock_ms() - from < 10000) {
            for (int32_t i = 0; i < 7; ++i) {
                build_ping_packet(PACKET_PING, ++sequence, packet);
                s.link->send(0, LINK_CHANNEL_ORDERED, packet, PACKET_PING_BYTES);
                ++sent;
            }
            s.receive_packets();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::printf("flooded %d pings in %u ms\n", sent, net_clock_ms() - from);
        std::fflush(stdout);
        return;
    } else if (std::strcmp(g_options.cheat, "malformed") == 0) {
        packet[0] = CHORE_SET_TAX;
        packet[1] = static_cast<uint8_t>(stamp);
        packet[2] = static_cast<uint8_t>(stamp >> 8);
        packet[3] = static_cast<uint8_t>(stamp >> 16);
        size = 7;  // three payload bytes where the type has one
    }
    std::printf("cheat %s at %d\n", g_options.cheat, tick_counter);
    std::fflush(stdout);
    if (size > 0 && s.link) s.link->send(0, LINK_CHANNEL_ORDERED, packet, size);
}

// A fault of this machine's world alone: the sync check finds it and the
// resynchronisation repairs it.
void flip() {
    std::printf("flip %s at %d\n", g_options.flip, tick_counter);
    std::fflush(stdout);
    if (std::strcmp(g_options.flip, "building7") == 0) {
        auto* bytes = reinterpret_cast<uint8_t*>(&g_structure_table.slots[7]);
        bytes[offsetof(Structure, max_hit_points) + 1] ^= 0x40;
    } else if (std::strcmp(g_options.flip, "persons100") == 0) {
        for (int32_t i = 1; i <= 100; ++i)
            reinterpret_cast<uint8_t*>(&g_chimp_manager.slots[i])[offsetof(Chimp, health_tenths)] ^= 0x01;
    }
}

// A line to every player: "WORD TICK".
void say(const char* word) {
    char line[32];
    std::snprintf(line, sizeof line, "%s %d", word, tick_counter);
    g_edit_fields.set_text_field(FIELD_CHAT, line);
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g_chat.chat_recipients[k] = 1;
    g_chat.chat_taunt = 0;
    g_net_session.queue_chore(CHORE_CHAT);
}

uint32_t scaled_clock() { return net_clock_ms() * static_cast<uint32_t>(g_options.clock_scale); }
uint32_t scaled_lag_clock() { return net_clock_ms() * static_cast<uint32_t>(g_options.lag_scale); }

void print_counts(const char* label, const int32_t* counts) {
    std::printf(" %s=", label);
    for (int32_t t = 0; t < SYNC_TABLE_COUNT; ++t) std::printf("%s%d", t ? "," : "", counts[t]);
}

// A line for each resynchronisation that ended.
void report_resyncs() {
    static int32_t reported = 0;
    const Resync& r = g_resync;
    if (r.done_count == reported) return;
    reported = r.done_count;
    std::printf("resync tick=%d", r.last_tick);
    print_counts("sent", r.sent);
    print_counts("applied", r.applied);
    std::printf(" globals=%d ms=%u\n", g_net_session.is_host ? r.globals_sent : r.globals_applied,
                r.last_ms / static_cast<uint32_t>(g_options.clock_scale));
    std::fflush(stdout);
}

// The lock-step clock's tick of the load waiting in the ring, -1 none.
int32_t pending_load_tick() {
    const ChoreRing& r = g_net_session.ring;
    for (const Chore& c : r.entries)
        if (c.type == CHORE_LOAD_GAME && c.state >= CHORE_PENDING && c.state < CHORE_EXECUTED) return c.execute_tick;
    return -1;
}

// The order of --stale-order: built just before the load, sent once another
// player has loaded.
bool g_stale_built = false, g_stale_sent = false;
uint8_t g_stale_packet[16] = {};
int32_t g_stale_size = 0;

// Within the gate's reach of the load (the others can run its tick: their
// counters may pass it), before it.
bool stale_order_due() {
    if (!g_options.stale_order || g_stale_sent) return false;
    const int32_t load = pending_load_tick(), now = g_net_session.session_tick();
    return load >= 0 && now < load && now + NET_GATE_AHEAD > load;
}

// Holds this machine just before the load until another player loaded,
// then sends the order (for a tick after the load) as a slow link would
// deliver it. True while it holds.
bool hold_for_stale_order() {
    NetSession& s = g_net_session;
    if (!g_stale_built) {
        g_stale_built = true;
        const uint8_t payload[1] = {9};
        const int32_t stamp = pending_load_tick() + 30;
        g_stale_size = build_command_packet(CHORE_SET_TAX, stamp, payload, 1, g_stale_packet, sizeof g_stale_packet);
        std::printf("stale-order for %d at %d\n", stamp, s.session_tick());
        std::fflush(stdout);
    }
    bool ahead = false;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (k != s.local_slot && s.slot_dpid[k] != -1 && s.peer_epoch[k] > s.load_epoch) ahead = true;
    if (!ahead) return true;
    if (s.link && g_stale_size > 0) s.link->send(0, LINK_CHANNEL_ORDERED, g_stale_packet, g_stale_size);
    g_stale_sent = true;
    return false;
}

// A machine that stops answering: the link stays open (its packets are
// taken and dropped) until the host removes it or the deadline.
int stall();

// The players gone (slot:reason), noted when this machine's game ended: a
// player leaving after it played its ticks is not a drop.
char g_dropped[128] = {};
bool g_dropped_noted = false;

void note_dropped() {
    NetSession& s = g_net_session;
    g_dropped[0] = 0;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        if (s.peer_gone[k] == 0) continue;
        char one[16];
        std::snprintf(one, sizeof one, "%s%d:%d", g_dropped[0] ? "," : "", k, s.drop_reasons[k]);
        std::strncat(g_dropped, one, sizeof g_dropped - std::strlen(g_dropped) - 1);
    }
    g_dropped_noted = true;
}

// What changed at this tick: a save made or its wait ended, a player's lord
// gone, the game decided.
int32_t g_known_ids[MAX_PLAYER_SLOTS + 1] = {};
int32_t g_known_host_changes = 0;
int32_t g_known_message = 0;
int32_t g_known_warning = 0;
bool g_ids_noted = false, g_victory_told = false;
int32_t g_was_waiting = 0;

// --paced: the command latency and the pings' target whenever either
// changes, with the heartbeats sent so far (the latency falls at every
// seventh).
int32_t g_latency_told = -1, g_target_told = -1, g_heartbeats = 0;
uint32_t g_heartbeat_seen_ms = 0;
void note_latency() {
    if (!g_options.paced) return;
    const NetSession& s = g_net_session;
    if (s.last_heartbeat_ms != g_heartbeat_seen_ms) {
        g_heartbeat_seen_ms = s.last_heartbeat_ms;
        ++g_heartbeats;
    }
    const int32_t target = s.latency_target();
    if (s.chore_latency == g_latency_told && target == g_target_told) return;
    g_latency_told = s.chore_latency;
    g_target_told = target;
    std::printf("latency %d heartbeat %d target %d\n", s.chore_latency, g_heartbeats, target);
    std::fflush(stdout);
}

void report_changes() {
    NetSession& s = g_net_session;
    const int32_t was_waiting = g_was_waiting;
    g_was_waiting = s.wait_state;
    if (was_waiting == 0 && s.wait_state != 0)
        std::printf("saved %d %08x %d\n", s.save_header_tick, static_cast<uint32_t>(s.save_header_checksum),
                    g_game_end.last_save_result);
    if (was_waiting != 0 && s.wait_state == 0) std::printf("wait-end %d\n", tick_counter);
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        if (g_ids_noted && g_known_ids[k] != -1 && s.slot_dpid[k] == -1) std::printf("quit %d %d\n", k, tick_counter);
        g_known_ids[k] = s.slot_dpid[k];
    }
    g_ids_noted = true;
    if (g_chat.message_index != g_known_message) {
        g_known_message = g_chat.message_index;
        const MessageEntry& m = g_chat.entries[g_known_message];
        std::printf("message %d %s\n", m.sender_slot, m.text);
    }
    if (s.host_changes != g_known_host_changes) {
        g_known_host_changes = s.host_changes;
        std::printf("host %d %d\n", s.slot_of_dpid(s.host_dpid), tick_counter);
    }
    const GameBlock& game = g_lords_state.game;
    if (!g_victory_told && game.game_decided != 0) {
        g_victory_told = true;
        std::printf("victory %d", game.decision_tick);
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) std::printf(" %d", game.winners[k]);
        std::printf("\n");
    }
    std::fflush(stdout);
}

// The lag warning naming a player (it comes while the ticks are held).
void report_warning() {
    NetSession& s = g_net_session;
    if (s.lag_warning_slot == g_known_warning) return;
    g_known_warning = s.lag_warning_slot;
    if (g_known_warning == 0) return;
    std::printf("warning %d %d\n", g_known_warning, tick_counter);
    std::fflush(stdout);
}

// Each lord's people (animals left out) and buildings at the end.
void print_possessions() {
    int32_t people[MAX_PLAYER_SLOTS + 1] = {}, buildings[MAX_PLAYER_SLOTS + 1] = {};
    for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
        const Chimp& c = g_chimp_manager.slots[i];
        if (c.status != CHIMP_FREE && c.status != CHIMP_REMOVED && c.animal == 0 && c.player >= 1 &&
            c.player <= MAX_PLAYER_SLOTS)
            ++people[c.player];
    }
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
        const Structure& b = g_structure_table.slots[i];
        if (b.state != 0 && b.owner >= 1 && b.owner <= MAX_PLAYER_SLOTS) ++buildings[b.owner];
    }
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        std::printf("lord %d people %d buildings %d\n", k, people[k], buildings[k]);
    const NetSession& s = g_net_session;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (s.slot_dpid[k] != -1) std::printf("name %d %s\n", k, s.display_name[k]);
}

// The game ended for everyone here: the leave question answered yes, which
// the game's menus carry out (the notices are the interface's; this tool
// has none, so it reads them). True once it came; it says where the machine
// goes.
bool game_left() {
    GameNotice n;
    bool left = false;
    while (g_game_notices.take(n))
        if (n.kind == NOTICE_ANSWER_YES && n.args[0] == GAME_QUESTION_LEAVE) left = true;
    if (!left) return false;
    std::printf("left to %s at %d\n", g_net_session.networked == 1 ? "setup" : "connection", tick_counter);
    std::fflush(stdout);
    return true;
}

int finish(int status, const char* why) {
    NetSession& s = g_net_session;
    print_possessions();
    if (!g_dropped_noted) note_dropped();
    const char* dropped = g_dropped;
    const int64_t bytes = s.link ? s.link->bytes_sent() : 0;
    if (g_game_end_ms == 0 && g_game_start_ms != 0) {
        g_game_end_ms = net_clock_ms();
        g_game_end_cpu_ms = process_cpu_ms();
    }
    if (g_options.paced) {
        // The last word on the latency: where it stands after every heartbeat sent.
        std::printf("latency %d heartbeat %d target %d\n", s.chore_latency, g_heartbeats, s.latency_target());
    }
    std::printf(
        "%s slot=%d tick=%d late=%d faults=%d latency=%d bytes=%lld ms=%u game_ms=%u cpu_ms=%.1f dropped=%s "
        "refused=%d stale=%d epoch=%d\n",
        why, s.local_slot, tick_counter, s.late_commands + s.ring.late_chore_count / 2, s.protocol_faults,
        s.chore_latency, static_cast<long long>(bytes), elapsed_ms(), g_game_end_ms - g_game_start_ms,
        g_game_end_cpu_ms - g_game_start_cpu_ms, dropped[0] ? dropped : "-", s.ring.dropped_chore_count,
        s.stale_refused, s.load_epoch);
    std::fflush(stdout);
    s.close_session();
    return status;
}

bool parse(int argc, char** argv) {
    Options& o = g_options;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--host") == 0 && more) {
            o.host = true;
            o.port = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--join") == 0 && more) {
            o.port = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--players") == 0 && more) o.players = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--name") == 0 && more) o.name = argv[++i];
        else if (std::strcmp(argv[i], "--ticks") == 0 && more) o.ticks = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--every") == 0 && more) o.every = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--seed") == 0 && more) o.seed = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--deadline") == 0 && more) o.deadline_s = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--link-timeout") == 0 && more) o.link_timeout_ms = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--map") == 0 && more) o.map = argv[++i];
        else if (std::strcmp(argv[i], "--paced") == 0) o.paced = true;
        else if (std::strcmp(argv[i], "--ready") == 0) o.ready = true;
        else if (std::strcmp(argv[i], "--speed") == 0 && more) o.speed = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--stall-resync") == 0) o.stall_resync = true;
        else if (std::strcmp(argv[i], "--clock-scale") == 0 && more) o.clock_scale = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--flip") == 0 && more) {
            const char* v = argv[++i];
            const char* at = std::strchr(v, '@');
            if (!at) return false;
            std::snprintf(o.flip, sizeof o.flip, "%.*s", static_cast<int>(at - v), v);
            o.flip_tick = std::atoi(at + 1);
        } else if (std::strcmp(argv[i], "--dir") == 0 && more) o.dir = argv[++i];
        else if (std::strcmp(argv[i], "--load") == 0 && more) o.load_name = argv[++i];
        else if (std::strcmp(argv[i], "--stale-order") == 0) o.stale_order = true;
        else if (std::strcmp(argv[i], "--reload") == 0 && more) {
            const char* v = argv[++i];
            const char* at = std::strchr(v, '@');
            if (!at) return false;
            std::snprintf(o.reload_name, sizeof o.reload_name, "%.*s", static_cast<int>(at - v), v);
            o.reload_tick = std::atoi(at + 1);
        } else if (std::strcmp(argv[i], "--leave") == 0 && more) o.leave_tick = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--die") == 0 && more) o.die_tick = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--lag-scale") == 0 && more) o.lag_scale = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--chat") == 0 && more) o.chat_tick = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--end-game") == 0 && more) o.end_tick = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--rename") == 0 && more) {
            const char* v = argv[++i];
            const char* at = std::strrchr(v, '@');
            if (!at) return false;
            std::snprintf(o.rename, sizeof o.rename, "%.*s", static_cast<int>(at - v), v);
            o.rename_tick = std::atoi(at + 1);
        } else if (std::strcmp(argv[i], "--save") == 0 && more) {
            const char* v = argv[++i];
            const char* at = std::strchr(v, '@');
            if (!at) return false;
            std::snprintf(o.save_name, sizeof o.save_name, "%.*s", static_cast<int>(at - v), v);
            o.save_tick = std::atoi(at + 1);
        } else if (std::strcmp(argv[i], "--fell") == 0 && more) {
            const char* v = argv[++i];
            const char* at = std::strchr(v, '@');
            if (!at || o.fells >= MAX_PLAYER_SLOTS) return false;
            o.fell_slot[o.fells] = std::atoi(v);
            o.fell_tick[o.fells] = std::atoi(at + 1);
            ++o.fells;
        } else if (std::strcmp(argv[i], "--cheat") == 0 && more) {
            const char* v = argv[++i];
            const char* at = std::strchr(v, '@');
            if (!at) return false;
            std::snprintf(o.cheat, sizeof o.cheat, "%.*s", static_cast<int>(at - v), v);
            o.cheat_tick = std::atoi(at + 1);
        } else return false;
    }
    return o.players >= 1 && o.players <= 8 && o.ticks >= 0 && o.every >= 1 && o.deadline_s >= 1 &&
           o.clock_scale >= 1 && o.clock_scale <= 1000 && o.lag_scale >= 1 && o.lag_scale <= 100 &&
           o.link_timeout_ms >= 0 && (o.speed == 0 || (o.speed >= 10 && o.speed <= 90)) && (o.host || o.port > 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (!parse(argc, argv)) {
        std::fprintf(stderr,
                     "usage: %s (--host PORT --players N | --join PORT) [--name NAME] [--ticks N] [--every N] "
                     "[--seed S] [--paced] [--cheat KIND@TICK] [--flip WHAT@TICK] [--stall-resync] "
                     "[--clock-scale N] [--deadline S] [--dir DIR] [--save NAME@T] [--load NAME] [--leave T] "
                     "[--fell SLOT@T] [--map NAME] [--reload NAME@T] [--stale-order] [--die T] [--lag-scale N] "
                     "[--chat T] [--end-game T] [--rename NAME@T] [--link-timeout MS] [--ready] [--speed N]\n",
                     argv[0]);
        return 2;
    }
    if (g_options.dir != nullptr && chdir(g_options.dir) != 0) {
        std::fprintf(stderr, "%s: no such folder\n", g_options.dir);
        return 2;
    }
    g_start_ms = net_clock_ms();
    install_enet_link_maker();
    install_enet_migration_maker();
    if (g_options.link_timeout_ms > 0) set_link_timeout(static_cast<uint32_t>(g_options.link_timeout_ms));
    if (g_options.clock_scale > 1) g_resync.clock = scaled_clock;
    g_edit_fields.set_text_field(FIELD_PLAYER_NAME, g_options.name);
    NetSession& s = g_net_session;
    if (g_options.lag_scale > 1) {
        s.lag_clock = scaled_lag_clock;
        install_enet_join_maker();
    }
    // A game on a map when the host's start names one (a client learns the
    // name from it), else the scripted towns.
    s.start_game_hook = [] {
        if (g_net_session.map_name[0] != 0) start_on_map();
        else build_world();
    };

    // Into the session and through the lobby.
    if (g_options.host) {
        if (s.host_session("127.0.0.1", g_options.port) != 0) return finish(1, "no-session");
        std::printf("port %d\n", link_port(s.link));
        std::fflush(stdout);
        s.wait_for_host(1000);
        s.queue_chore(CHORE_JOIN);
        // Everyone in, with a name and the same version.
        for (;;) {
            s.receive_packets();
            int32_t ready = 0;
            for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
                if (s.slot_dpid[k] != -1 && s.name_received[k] && s.player_version[k] == GAME_VERSION) ++ready;
            if (ready >= g_options.players) break;
            if (past_deadline()) return finish(1, "no-players");
            nap();
        }
        if (g_options.map) {
            std::snprintf(s.map_name, sizeof s.map_name, "%s", g_options.map);
            s.queue_chore(CHORE_LOBBY_MAP);
        }
        if (g_options.speed != 0) s.session_speed = g_options.speed;
        s.ring.chore_params[0] = g_options.seed;
        s.queue_chore(CHORE_START_GAME);
    } else {
        if (s.join_session("127.0.0.1", g_options.port) != 0) return finish(1, "no-host");
        if (s.wait_for_host(20000) == 0) return finish(1, "no-answer");
        s.queue_chore(CHORE_JOIN);
        bool told = false, said_ready = false;
        while (!s.game_started) {
            if (!told && s.local_slot != 0) {
                std::printf("slot %d\n", s.local_slot);
                std::fflush(stdout);
                told = true;
            }
            if (g_options.ready && !said_ready && s.slots_received && s.local_slot >= 1 &&
                s.local_slot <= MAX_PLAYER_SLOTS) {
                said_ready = true;
                s.ready[s.local_slot] = 1;
                s.queue_chore(CHORE_READY_TEAMS);
            }
            s.receive_packets();
            if (past_deadline() || s.networked != 1) return finish(1, "no-start");
            nap();
        }
        if (!told) std::printf("slot %d\n", s.local_slot);
    }
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (s.slot_dpid[k] != -1) std::printf("player %d %s version %d\n", k, s.player_name[k], s.player_version[k]);
    std::fflush(stdout);

    // The game.
    const uint32_t game_start = net_clock_ms();
    g_game_start_ms = game_start;
    g_game_start_cpu_ms = process_cpu_ms();
    // Unpaced, the ticks run as fast as the gate lets them: a heartbeat goes
    // out whenever the clock moved, not only every 100 ms.
    s.heartbeat_each_tick = g_options.paced ? 0 : 1;
    int32_t last_tick = -1, last_printed = -1, epoch = s.load_epoch;
    bool launch_pending = false;
    g_heartbeat_seen_ms = s.last_heartbeat_ms;
    note_latency();
    while (tick_counter < g_options.ticks) {
        s.receive_packets();
        note_latency();
        if (game_left()) return finish(3, "ended");
        if (s.networked != 1) return finish(3, "removed");
        if (past_deadline()) return finish(1, "deadline");
        if (launch_pending && launch_loaded_game() != 0) {
            launch_pending = false;
            std::printf("launched %d\n", s.session_tick());
            std::fflush(stdout);
        }
        if (stale_order_due() && hold_for_stale_order()) {
            s.net_frame_duties();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        int32_t n = std::min(s.gate_ticks_allowed(), 8);
        // Stopped for good, still telling its tick and answering pings.
        if (g_repeat_heartbeats) n = 0;
        if (g_options.paced) {
            const int32_t due =
                static_cast<int32_t>(static_cast<int64_t>(net_clock_ms() - game_start) * s.session_speed / 1000);
            n = std::min(n, due - tick_counter);
        }
        n = std::min(n, g_options.ticks - tick_counter);
        for (int32_t i = 0; i < n; ++i) {
            if (stale_order_due()) break;
            // A tick that a resynchronisation holds runs again: what the
            // player does at a tick is done once.
            const bool new_tick = tick_counter != last_tick;
            last_tick = tick_counter;
            if (new_tick && s.sync_state == 0) {
                if (tick_counter == g_options.cheat_tick) cheat();
                if (tick_counter == g_options.flip_tick) flip();
                if (tick_counter == g_options.leave_tick) return finish(0, "left");
                if (tick_counter == g_options.chat_tick) say("word");
                if (tick_counter == g_options.rename_tick) {
                    // The options' change of name: the name field, then the command.
                    g_edit_fields.set_text_field(FIELD_PLAYER_NAME, g_options.rename);
                    s.queue_chore(CHORE_PLAYER_RENAME);
                }
                if (tick_counter == g_options.end_tick && s.is_host) {
                    say("last");
                    s.ring.chore_params[0] = 0;
                    s.queue_chore(CHORE_END_GAME);
                }
                if (tick_counter == g_options.die_tick) {
                    std::printf("die at %d\n", tick_counter);
                    std::fflush(stdout);
                    std::raise(SIGKILL);
                }
                if (s.wait_state == 0) script(tick_counter);
            }
            s.run_due_chores();
            if (s.load_epoch != epoch) {
                // The game was loaded at this tick, on every machine.
                epoch = s.load_epoch;
                launch_pending = true;
                last_printed = -1;
                std::printf("reloaded %d %d %08x\n", tick_counter, s.session_tick(), headless_state_checksum());
                std::fflush(stdout);
            }
            run_game_tick();
            report_changes();
            if (tick_counter % g_options.every == 0 && tick_counter != last_printed) {
                last_printed = tick_counter;
                std::printf("sync %d %08x %d\n", tick_counter, headless_state_checksum(), s.session_tick());
                std::fflush(stdout);
            }
            report_resyncs();
            if (g_options.stall_resync && s.sync_state != 0) return stall();
            s.receive_packets();
            note_latency();
        }
        // The game's own frame duties: heartbeats (none while a
        // resynchronisation or a save holds the ticks), pings and the lag
        // rules.
        if (g_heartbeats_to_host) heartbeat_to_host();
        s.net_frame_duties();
        report_warning();
        note_latency();
        if (n <= 0) nap();
    }
    g_game_end_ms = net_clock_ms();
    g_game_end_cpu_ms = process_cpu_ms();
    std::fflush(stdout);
    note_dropped();
    // Stay until every other player has played its ticks too (they wait for
    // this machine's heartbeats), or has gone.
    s.net_frame_duties();
    note_latency();
    for (;;) {
        s.receive_packets();
        note_latency();
        bool all = true;
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
            if (k != s.local_slot && s.slot_dpid[k] != -1 && s.peer_gone[k] == 0 && s.stream_tick[k] < s.session_tick())
                all = false;
        if (all || s.networked != 1) break;
        if (past_deadline()) return finish(1, "deadline");
        s.net_frame_duties();
        note_latency();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return finish(0, "done");
}

namespace {

int stall() {
    NetSession& s = g_net_session;
    std::printf("stalled at %d\n", tick_counter);
    std::fflush(stdout);
    while (!past_deadline()) {
        LinkEvent event;
        while (s.link && s.link->poll(event) != 0)
            if (event.kind == LinkEventKind::Closed) return finish(3, "removed");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return finish(1, "deadline");
}

}  // namespace
