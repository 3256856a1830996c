/*
 * Settles on a new host among the players left in a game and hands the link over, on the socket
 * the link already has. begin copies the candidates and the roster and lets the old server go; the
 * caller then repeats step_handle while it returns 0. Each step takes in ENet's events, then works
 * down the candidates: a machine connects to another whose turn it is, or gathers the others on
 * its own turn. The gatherer ends by sending a frame with the ids that came, a joiner by receiving
 * one that names it. The machines must hold the candidates in one order to meet.
 */
#include "net/transport/enet_migrate.h"

#include "net/net_session.h"
#include "net/transport/enet_link.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>

namespace vk {

// Parts of enet_link.cpp a migration uses (defined there, beside the link).
ENetHost* enet_link_socket(NetLink* link);
const LinkRoster* enet_link_roster(const NetLink* link);
void enet_link_share_roster(NetLink* link);
void enet_link_lose_server(NetLink* link);
bool enet_link_become_host(NetLink* link, ENetPeer* const* peers, const int32_t* ids, int32_t count);
bool enet_link_become_client(NetLink* link, ENetPeer* server, int32_t host_id);

namespace {

constexpr int32_t CHANNELS = LINK_CHANNELS;
constexpr int32_t FRAME_BYTES = MIGRATED_HEAD_BYTES + 4 * ROSTER_PLAYERS;

// Copied into a migration when it begins, so a change reaches only later ones.
uint32_t g_whole_ms = MIGRATION_WAIT_MS;
uint32_t g_connect_ms = MIGRATION_CONNECT_MS;
uint32_t g_gather_ms = MIGRATION_GATHER_MS;

// Cut to 32 bits, so it wraps; the waits subtract unsigned values and stay right across the wrap:
// from 0xFFFFFFF0 to 0x10 is 32 ms.
uint32_t clock_ms() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

}  // namespace

// Writes tag, magic, host id, a count byte and four bytes for each id: two ids make the head plus
// 8 bytes. Returns that size, or 0 with nothing written when an argument is out of range or out is
// too small.
int32_t build_migrated_frame(int32_t host_id, const int32_t* ids, int32_t count, uint8_t* out, int32_t capacity) {
    if (!out || count < 0 || count > ROSTER_PLAYERS || (count > 0 && !ids)) return 0;
    const int32_t size = MIGRATED_HEAD_BYTES + 4 * count;
    if (capacity < size) return 0;
    out[0] = FRAME_MIGRATED;
    link_put32(out + 1, LINK_MAGIC);
    link_put32(out + 5, static_cast<uint32_t>(host_id));
    out[9] = static_cast<uint8_t>(count);
    for (int32_t i = 0; i < count; ++i) link_put32(out + MIGRATED_HEAD_BYTES + 4 * i, static_cast<uint32_t>(ids[i]));
    return size;
}

// host_id and count are set only when the whole frame holds, but ids may be partly written before
// a refusal. ids needs room for ROSTER_PLAYERS entries.
bool read_migrated_frame(const uint8_t* frame, int32_t length, int32_t& host_id, int32_t* ids, int32_t& count) {
    if (!frame || length < MIGRATED_HEAD_BYTES || frame[0] != FRAME_MIGRATED || link_get32(frame + 1) != LINK_MAGIC)
        return false;
    const int32_t n = frame[9];
    // The length must match the count exactly: a count of 3 in a frame holding two ids is refused
    // before any id is read.
    if (n > ROSTER_PLAYERS || length != MIGRATED_HEAD_BYTES + 4 * n) return false;
    const int32_t host = static_cast<int32_t>(link_get32(frame + 5));
    if (host <= 0) return false;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = static_cast<int32_t>(link_get32(frame + MIGRATED_HEAD_BYTES + 4 * i));
        if (id <= 0 || id == host) return false;
        ids[i] = id;
    }
    host_id = host;
    count = n;
    return true;
}

void set_migration_waits(uint32_t whole_ms, uint32_t connect_ms, uint32_t gather_ms) {
    // A wait of 0 leaves that setting as it is.
    if (whole_ms != 0) g_whole_ms = whole_ms;
    if (connect_ms != 0) g_connect_ms = connect_ms;
    if (gather_ms != 0) g_gather_ms = gather_ms;
}

// ---------------------------------------------------------------------------
// A migration under way on one machine.

struct EnetMigration {
    // Link and socket are borrowed; ending the migration frees neither.
    NetLink* link = nullptr;
    ENetHost* host = nullptr;
    int32_t own_id = 0;
    LinkRoster roster;
    // The players still in the game, lowest slot first, and the one this
    // machine tries now.
    int32_t candidates[ROSTER_PLAYERS] = {};
    int32_t count = 0;
    // Only moves up: a candidate once given up is not tried again.
    int32_t at = 0;
    // This machine's connection to the first (when it is another).
    ENetPeer* outgoing = nullptr;
    bool outgoing_up = false;
    uint32_t outgoing_since = 0;
    // The others' connections to this machine, by their place among the players.
    ENetPeer* incoming[ROSTER_PLAYERS] = {};
    uint32_t started = 0;
    uint32_t gathering_since = 0;
    bool gathering = false;
    uint32_t whole_ms = 0, connect_ms = 0, gather_ms = 0;

    int32_t place_of(int32_t id) const {
        for (int32_t i = 0; i < count; ++i)
            if (candidates[i] == id) return i;
        return -1;
    }

    // A connection to this machine: a player of the roster still in the
    // game, once; anything else is sent away.
    void take_incoming(ENetPeer* p) {
        // A player is known by the address and port it connects from, so these must be the ones
        // the roster holds for it.
        const RosterEntry* e = roster.of_address(p->address.host, p->address.port);
        const int32_t place = e ? place_of(e->id) : -1;
        // The first connection of a place is kept and a different second one cut; the same one
        // offered twice changes nothing.
        if (place < 0 || candidates[place] == own_id || (incoming[place] && incoming[place] != p)) {
            enet_peer_disconnect_now(p, 0);
            return;
        }
        incoming[place] = p;
    }

    void forget_incoming(ENetPeer* p) {
        for (ENetPeer*& x : incoming)
            if (x == p) x = nullptr;
    }

    void send_away_incoming() {
        for (ENetPeer*& x : incoming) {
            // enet_peer_disconnect_now raises no event on this side, so the place is cleared here.
            if (x) enet_peer_disconnect_now(x, 0);
            x = nullptr;
        }
    }

    void give_up_outgoing() {
        if (outgoing) enet_peer_reset(outgoing);
        outgoing = nullptr;
        outgoing_up = false;
    }
};

namespace {

// The new host: every player that came is told who came, and the link
// hosts them.
int32_t become_host(EnetMigration& m, int32_t* host_id, int32_t* ids, int32_t* count) {
    ENetPeer* peers[ROSTER_PLAYERS];
    int32_t came[ROSTER_PLAYERS];
    int32_t n = 0;
    for (int32_t i = 0; i < m.count; ++i) {
        if (!m.incoming[i]) continue;
        peers[n] = m.incoming[i];
        came[n] = m.candidates[i];
        ++n;
    }
    uint8_t frame[FRAME_BYTES];
    const int32_t size = build_migrated_frame(m.own_id, came, n, frame, sizeof frame);
    // Queued before the link takes the peers over, so the frame goes ahead of whatever the link
    // then sends reliably on this channel.
    for (int32_t i = 0; i < n; ++i) {
        ENetPacket* packet = enet_packet_create(frame, static_cast<size_t>(size), ENET_PACKET_FLAG_RELIABLE);
        // ENet owns the packet only once the send succeeds; a refused one is still ours to
        // destroy.
        if (packet && enet_peer_send(peers[i], 0, packet) != 0) enet_packet_destroy(packet);
    }
    if (!enet_link_become_host(m.link, peers, came, n)) return -1;
    // The link has these connections now; left here, end_migration would cut them. If the link
    // refuses them they stay listed and are cut there.
    for (ENetPeer*& x : m.incoming) x = nullptr;
    *host_id = m.own_id;
    for (int32_t i = 0; i < n; ++i) ids[i] = came[i];
    *count = n;
    return 1;
}

// One step; 0 under way, 1 done, -1 failed.
int32_t step(EnetMigration& m, int32_t* host_id, int32_t* ids, int32_t* count) {
    const uint32_t now = clock_ms();
    if (now - m.started > m.whole_ms) return -1;
    ENetEvent e;
    // A wait of 0 takes only what is there, so a step does not block the caller.
    while (enet_host_service(m.host, &e, 0) > 0) {
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            if (e.peer == m.outgoing) m.outgoing_up = true;
            else m.take_incoming(e.peer);
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            int32_t host = 0, n = 0;
            int32_t came[ROSTER_PLAYERS];
            // Counts only from the candidate tried now, giving its own id as host and this machine
            // among those who came; other packets are dropped and the migration goes on.
            const bool named =
                e.peer == m.outgoing && m.at < m.count &&
                read_migrated_frame(e.packet->data, static_cast<int32_t>(e.packet->dataLength), host, came, n) &&
                host == m.candidates[m.at] && std::find(came, came + n, m.own_id) != came + n;
            enet_packet_destroy(e.packet);
            if (!named) continue;
            // The first named this machine: its joiner from now on. What the
            // new host sends after this frame waits for the link's poll.
            m.send_away_incoming();
            // Taken out of the migration first, or end_migration would reset the connection the
            // link goes on using.
            ENetPeer* server = m.outgoing;
            m.outgoing = nullptr;
            if (!enet_link_become_client(m.link, server, host)) return -1;
            *host_id = host;
            for (int32_t i = 0; i < n; ++i) ids[i] = came[i];
            *count = n;
            return 1;
        } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
            // ENet has already reset a peer whose disconnect it reports, so the pointer is dropped
            // without another reset.
            if (e.peer == m.outgoing) {
                // The first went away: the next is tried.
                m.outgoing = nullptr;
                m.outgoing_up = false;
                ++m.at;
            } else {
                m.forget_incoming(e.peer);
            }
        }
    }
    // With candidates 2, 3, 5, machine 5 tries 2, then 3 when 2 does not answer, and gathers
    // players itself only when 3 fails too.
    while (m.at < m.count) {
        const int32_t first = m.candidates[m.at];
        if (first == m.own_id) {
            if (!m.gathering) {
                m.gathering = true;
                m.gathering_since = now;
            }
            bool all = true;
            // Only later candidates are waited for, since the earlier ones were given up: with at
            // 1 and count 4, places 2 and 3. The last candidate waits for nobody and may host
            // alone.
            for (int32_t i = m.at + 1; i < m.count; ++i) all = all && m.incoming[i] != nullptr;
            if (all || now - m.gathering_since > m.gather_ms) return become_host(m, host_id, ids, count);
            return 0;
        }
        if (!m.outgoing) {
            const RosterEntry* entry = m.roster.of_id(first);
            ENetAddress a;
            a.host = entry ? entry->address : 0;
            a.port = entry ? entry->port : 0;
            m.outgoing = entry ? enet_host_connect(m.host, &a, CHANNELS, 0) : nullptr;
            // A player missing from the roster, or a connection ENet cannot start, costs no wait:
            // the next candidate is tried in this same step.
            if (!m.outgoing) {
                ++m.at;
                continue;
            }
            // The limit of 0 means ENet's default. The time-out also holds once connected, so a
            // first that falls silent while gathering ends in a disconnect event and the next is
            // tried.
            enet_peer_timeout(m.outgoing, 0, m.connect_ms, m.connect_ms);
            m.outgoing_up = false;
            m.outgoing_since = now;
            return 0;
        }
        if (!m.outgoing_up && now - m.outgoing_since > m.connect_ms) {
            // No answer: that player is gone too.
            m.give_up_outgoing();
            ++m.at;
            continue;
        }
        // Connected: the first names this machine once it gathered everyone.
        return 0;
    }
    return -1;
}

// Serves failure, cancelling and success alike; after success the connections handed to the link
// are no longer listed, so they survive.
void end_migration(EnetMigration* m) {
    if (!m) return;
    m->give_up_outgoing();
    m->send_away_incoming();
    delete m;
}

// The session's handles are this transport's records.
NetMigration* as_handle(EnetMigration* m) { return reinterpret_cast<NetMigration*>(m); }
EnetMigration* as_migration(NetMigration* handle) { return reinterpret_cast<EnetMigration*>(handle); }

NetMigration* begin(NetLink* link, const int32_t* candidates, int32_t count) {
    ENetHost* host = enet_link_socket(link);
    const LinkRoster* roster = enet_link_roster(link);
    if (!link || !host || !roster || !candidates || count <= 0) return nullptr;
    EnetMigration* m = new (std::nothrow) EnetMigration;
    if (!m) return nullptr;
    m->link = link;
    m->host = host;
    m->own_id = link->local_id();
    // A copy, so the addresses no longer depend on what the link does with its own roster.
    m->roster = *roster;
    // Keeps the caller's order and drops repeats and ids that are not positive: 2, 2, 0, 3 becomes
    // 2, 3.
    for (int32_t i = 0; i < count && m->count < ROSTER_PLAYERS; ++i)
        if (candidates[i] > 0 && m->place_of(candidates[i]) < 0) m->candidates[m->count++] = candidates[i];
    // Without its own id among the candidates this machine could neither take a turn as host nor
    // be expected by another.
    if (m->place_of(m->own_id) < 0) {
        delete m;
        return nullptr;
    }
    m->whole_ms = g_whole_ms;
    m->connect_ms = g_connect_ms;
    m->gather_ms = g_gather_ms;
    m->started = clock_ms();
    // Comes after every check that can fail, so a refused begin leaves the link with its server.
    enet_link_lose_server(link);
    // Players whose own migration began first may have reached this socket
    // already.
    for (size_t i = 0; i < host->peerCount; ++i)
        if (host->peers[i].state == ENET_PEER_STATE_CONNECTED) m->take_incoming(&host->peers[i]);
    return as_handle(m);
}

int32_t step_handle(NetMigration* handle, int32_t* host_id, int32_t* ids, int32_t* count) {
    EnetMigration* m = as_migration(handle);
    if (!m || !host_id || !ids || !count) return -1;
    const int32_t r = step(*m, host_id, ids, count);
    if (r == 0) return 0;
    if (r < 0) std::fprintf(stderr, "network: no new host could be found\n");
    // Any result but 0 from the step frees the migration, so the handle must not be stepped or
    // cancelled again.
    end_migration(m);
    return r;
}

void cancel(NetMigration* handle) { end_migration(as_migration(handle)); }

}  // namespace

// Fills only the roster and migration entries of the maker and leaves its others alone.
void install_enet_migration_maker() {
    g_net_link_maker.share_roster = enet_link_share_roster;
    g_net_link_maker.migrate_begin = begin;
    g_net_link_maker.migrate_step = step_handle;
    g_net_link_maker.migrate_cancel = cancel;
}

}  // namespace vk
