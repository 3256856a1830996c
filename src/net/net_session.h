// The session: the one object that describes the local player's place in a
// game, present in single player too. It holds the command ring (its
// operations are in chore_ring.cpp) and the logic tick pacing
// (tick_pacing.cpp).
#pragma once

#include "net/chore_ring.h"
#include "net/chore_types.h"
#include "net/net_link.h"

#include <cstdint>

namespace vk {

constexpr int32_t MAX_PLAYER_SLOTS = 8;  // lords 1..8; index 0 is "none"

// Why a player was dropped: the text (group 76) the others are shown.
constexpr int32_t DROP_REASON_LEFT = 61;
constexpr int32_t DROP_REASON_TIMED_OUT = 62;
constexpr int32_t DROP_REASON_NO_ANSWER = 63;

constexpr int32_t GAME_VERSION = 196628;  // what CHORE_VERSION carries
constexpr int32_t NET_NAME_BYTES = 250;
constexpr int32_t NET_MAP_NAME_BYTES = 80;
constexpr int32_t NET_SAVE_NAME_BYTES = 33;
constexpr int32_t NET_LIST_ENTRIES = 500;
// The lock-step gate. A peer's commands are stamped at least NET_MIN_LATENCY
// beyond its own tick, so what it sends after a heartbeat of tick H is for
// H + NET_MIN_LATENCY or later. A command whose tick is not above the
// receiver's counter is late (the counter C means that the commands of
// tick C - 1 have run), so a machine's counter never passes any peer's
// last heartbeat tick plus NET_GATE_AHEAD: it runs the tick at counter C
// only when C + 1 is at most that.
constexpr int32_t NET_MIN_LATENCY = 20;
constexpr int32_t NET_GATE_AHEAD = NET_MIN_LATENCY - 1;
// A lock-step command's tick lies within this many ticks beyond its
// sender's last heartbeat; a heartbeat moves at most this far.
constexpr int32_t NET_TICK_WINDOW = 400;
constexpr int32_t PING_SAMPLES = 5;
constexpr int32_t ADDRESS_HISTORY = 4;
constexpr int32_t ADDRESS_ENTRY_BYTES = 21;  // 20 characters and the terminator

// The game-setup option block that CHORE_LOBBY_OPTIONS carries (176 bytes).
struct SetupOptions {
    int32_t switches[4] = {1, 1, 1, 1};
    int32_t value_16 = 0;
    int32_t value_20 = 100;
    int32_t value_24 = 2;
    int32_t value_28 = 2;
    int32_t start_level = 2;
    int32_t value_36 = 30000;
    int32_t value_40 = 0;
    int32_t value_44 = 0;
    int32_t value_48 = 0;
    int32_t value_52 = 0;
    int32_t start_goods[20] = {};
    int32_t start_troops[10] = {};
};
static_assert(sizeof(SetupOptions) == 176);

// The round trips to one player.
struct PingRecord {
    int32_t sent_tick = 0;
    int32_t half_ticks = 0;  // of the last reply
    int32_t sequence = 0;
    int32_t average_ticks = 0;
    uint32_t sent_ms = 0;
    int32_t half_ms = 0;
    int32_t average_ms = 0;
    int32_t answered = 0;
    uint32_t last_reply_ms = 0;  // 0 none
    int32_t sample_ticks[PING_SAMPLES] = {};
    int32_t sample_ms[PING_SAMPLES] = {};
};

// Makes the links of a networked game: the program and the test tool put
// the ENet transport here; without one no session can open.
struct NetJoin;       // a join still under way (the transport's own record)
struct NetSearch;     // a search for games (the transport's own record)
struct NetMigration;  // a change of host under way (the transport's own record)

// A game a search found: its session's name, where it is, how full.
constexpr int32_t SESSION_NAME_BYTES = 32;
constexpr int32_t SESSIONS_LISTED = 50;
struct SessionFound {
    char name[SESSION_NAME_BYTES] = {};
    char address[20] = {};  // dotted IPv4
    int32_t port = 0;
    int32_t players = 0;
    int32_t joinable = 0;
    uint32_t seen_ms = 0;  // when it last answered
};
struct NetLinkMaker {
    NetLink* (*host)(const char* address, int32_t port, const char* name) = nullptr;
    NetLink* (*join)(const char* address, int32_t port, const char* name, int32_t wait_ms) = nullptr;
    void (*release)(NetLink* link) = nullptr;
    // A join that never waits: begun, then stepped once a frame (0 still
    // joining, 1 joined with the link, -1 failed; a finished join is freed),
    // or cancelled. Without them `join` is called with no wait.
    NetJoin* (*join_begin)(const char* address, int32_t port, const char* name, int32_t wait_ms) = nullptr;
    int32_t (*join_step)(NetJoin* join, NetLink** link) = nullptr;
    void (*join_cancel)(NetJoin* join) = nullptr;
    // The games of the local network: a search socket, its queries (to an
    // address, or to everyone when the address is empty), the answers that
    // came (1 each, 0 when none waits), and a host's session name.
    NetSearch* (*search_open)() = nullptr;
    void (*search_send)(NetSearch* search, const char* address, int32_t port) = nullptr;
    int32_t (*search_receive)(NetSearch* search, SessionFound* found) = nullptr;
    void (*search_close)(NetSearch* search) = nullptr;
    void (*advertise)(NetLink* link, const char* session_name) = nullptr;
    // Once a game runs the game's own lag rules judge a silent player (warned
    // at 10 s, dropped at 60 s): the transport gives a connection up only
    // after `ms` of silence.
    void (*set_silence_limit)(NetLink* link, int32_t ms) = nullptr;
    // The host tells every player where the others' connections come from
    // (at the game's start, and again after a change of host).
    void (*share_roster)(NetLink* link) = nullptr;
    // A new host when the host went: begun with the ids of the players still
    // in the game, lowest slot first (this machine's among them; nullptr
    // when it cannot begin), then stepped once a frame: 0 under way; 1 done
    // (the link, in place, hosts the game or joins the new host; the new
    // host's id and the ids of the players it took); -1 failed (the link
    // stays closed). A finished migration is freed; a running one can be
    // cancelled.
    NetMigration* (*migrate_begin)(NetLink* link, const int32_t* candidates, int32_t count) = nullptr;
    int32_t (*migrate_step)(NetMigration* migration, int32_t* host_id, int32_t* ids, int32_t* count) = nullptr;
    void (*migrate_cancel)(NetMigration* migration) = nullptr;
};
// The transport's patience with a silent connection during a game: beyond
// the lag rules' 60 s, so that they decide.
constexpr int32_t GAME_SILENCE_LIMIT_MS = 65000;

// The lag rules: the host warns about a player silent for more than
// LAG_WARN_MS and removes him after more than LAG_DROP_MS; a client gives
// up on a silent host after the same time.
constexpr uint32_t LAG_WARN_MS = 10000;
constexpr uint32_t LAG_DROP_MS = 60000;
// A machine that did not listen for longer than this (its process stopped,
// the machine slept) was silent itself past the drop limit, by a second's
// margin for the frame and the way its last heartbeat took: the others have
// removed it.
constexpr uint32_t OWN_STALL_REMOVED_MS = LAG_DROP_MS + 1000;
// The lag rules judge only what this machine has just listened to: after a
// stall of its own they wait for the next listen (the others' packets of
// that time still wait in its socket).
constexpr uint32_t JUDGE_AFTER_LISTEN_MS = 1000;

// The session names a host answers under: from the command line the plain
// name (the one a command-line join looks for), from the menus with the
// host's player name after it.
constexpr char SESSION_NAME[] = "Valdremark";
constexpr int32_t SESSION_SEARCH_MS = 3000;  // a search is sent again after this
// A game that answered none of the last two searches leaves the list.
constexpr uint32_t SESSION_FORGET_MS = 2 * SESSION_SEARCH_MS + 500;

// Where a join of the frontend stands (NetSession.join_phase).
constexpr int32_t JOIN_NONE = 0;
constexpr int32_t JOIN_CONNECTING = 1;  // the transport's handshake runs
constexpr int32_t JOIN_ASKING = 2;      // joined; the host's answer to the hello awaited
constexpr int32_t JOIN_ANSWERED = 3;    // the host answered: the game can be joined
constexpr int32_t JOIN_FAILED = -1;     // no host there, refused, or no answer in time
constexpr int32_t JOIN_CONNECT_MS = 5000;
constexpr int32_t JOIN_ANSWER_MS = 20000;
// Where a command-line join stands (NetSession.auto_join_state): about to
// search, searching, joined, or given up because the host it reached gave
// no answer in time (the player goes back to the connection popup).
constexpr int32_t AUTO_JOIN_START = 0;
constexpr int32_t AUTO_JOIN_SEARCHING = 1;
constexpr int32_t AUTO_JOIN_JOINED = 2;
constexpr int32_t AUTO_JOIN_UNANSWERED = 3;
extern NetLinkMaker g_net_link_maker;

// Receives every packet the session sends: the transport in a networked
// game, a recorder in tests. Destination 0 means all players.
// The network's millisecond clock (local; never synchronised).
uint32_t net_clock_ms();
// A clock that stands in for it (tests set their own; nullptr: the machine's).
extern uint32_t (*g_net_clock_source)();

using PacketSink = void (*)(void* context, int32_t type, int32_t tick, const uint8_t* payload, int32_t length,
                            int32_t destination);

struct NetSession {
    // Identity. In single player slot 1 holds player id 1.
    int32_t networked = 0;  // 1 while a networked game runs
    int32_t is_host = 0;
    int32_t local_slot = 1;   // the local lord, 1..8
    int32_t local_dpid = 1;   // the local player's id
    int32_t sender_slot = 1;  // the acting lord while a command runs
    int32_t slot_dpid[MAX_PLAYER_SLOTS + 1] = {-1, 1, -1, -1, -1, -1, -1, -1, -1};  // -1 empty
    int32_t stop_ticks = 0;  // set by a tick: the frame runs no further ticks
    int32_t sync_state = 0;  // resynchronisation step, 0 none
    // The sync check: each slot's total of the synchronised state and the
    // tick it was taken at; while the skip count runs down no check runs.
    int32_t sync_total[MAX_PLAYER_SLOTS + 1] = {};
    int32_t sync_tick[MAX_PLAYER_SLOTS + 1] = {};
    int32_t sync_skip_count = 0;
    int32_t wait_state = 0;  // networked save wait, 0 none
    // The lord (1..8) that owns what the map editor places; kept by the
    // editor's tools on this machine only (the editor is never networked).
    int32_t editor_owner = 1;

    // Logic tick pacing.
    int32_t chore_latency = 0;   // ticks added to a command's execute tick
    int32_t session_speed = 40;  // ticks per second of a networked game
    int32_t catch_up_speed = 1;  // ticks per second while held back
    int32_t peer_tick[MAX_PLAYER_SLOTS + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t low_peer_tick = -1;
    int32_t high_peer_tick = 0;
    int32_t own_peer_tick = 0;
    int32_t peer_tick_spread = 0;
    int32_t ticks_ahead = 0;   // own - lowest, when this machine is not the lowest
    int32_t ticks_behind = 0;  // own - highest, when this machine is the lowest (never positive)
    int32_t relative_time = 0;
    int32_t tick_accumulator = 0;  // ms owed to the simulation (local)

    // The hold time every player of a networked game started with (the
    // setup's keep value); each lord's own count is LordRecord.hill_countdown.
    int32_t hold_countdown_start = 0;

    // A game-setup flag of the lobby: while it is clear a networked game
    // charges no gold for recruits.
    int32_t game_setup_flags = 0;

    // Players dropped from this game: the reason sent with the next drop,
    // the slots dropped, and those left out of the sync comparison.
    int32_t drop_reason = DROP_REASON_LEFT;
    int32_t player_dropped[MAX_PLAYER_SLOTS + 1] = {};
    int32_t sync_excluded[MAX_PLAYER_SLOTS + 1] = {};

    // Buildings each player has destroyed (the score tally reads them).
    int32_t buildings_destroyed[MAX_PLAYER_SLOTS + 1] = {};
    // Per lord: the last tick his lord person was alive (the end-of-game
    // tables order the lords by it), the lords he has killed and his score.
    int32_t survival_tick[MAX_PLAYER_SLOTS + 1] = {};
    int32_t lords_killed[MAX_PLAYER_SLOTS + 1] = {};
    int32_t score[MAX_PLAYER_SLOTS + 1] = {};

    // --- The session (net_session.cpp) ---
    NetLink* link = nullptr;
    NetJoin* pending_join = nullptr;
    // The session this machine hosts answers searches under this name.
    char session_name[SESSION_NAME_BYTES] = "Valdremark";
    // The games found (the list of the connection screen): the search's
    // socket, when the last query went out, the games in the order they
    // first answered, the first row shown and the chosen row (-1 none).
    NetSearch* search = nullptr;
    uint32_t last_search_ms = 0;
    SessionFound sessions[SESSIONS_LISTED];
    int32_t session_count = 0;
    int32_t session_top = 0;
    int32_t session_row = -1;
    int32_t join_phase = JOIN_NONE;
    uint32_t join_phase_ms = 0;  // when the join entered its phase
    int32_t host_dpid = 0;       // the host's player id
    int32_t host_answered = 0;
    int32_t join_byte = 1;
    int32_t game_started = 0;  // START_GAME ran: lock-step play
    char player_name[MAX_PLAYER_SLOTS + 1][NET_NAME_BYTES] = {};
    char display_name[MAX_PLAYER_SLOTS + 1][NET_NAME_BYTES] = {};
    int32_t player_version[MAX_PLAYER_SLOTS + 1] = {};
    int32_t name_received[MAX_PLAYER_SLOTS + 1] = {};
    uint8_t joined_flag[MAX_PLAYER_SLOTS + 1] = {};
    uint8_t lobby_slot_flags[MAX_PLAYER_SLOTS + 1] = {};
    int32_t ready[MAX_PLAYER_SLOTS + 1] = {};
    int32_t lobby_team[MAX_PLAYER_SLOTS + 1] = {};
    int32_t slots_received = 0;
    int32_t lobby_changed = 0;
    char map_name[NET_MAP_NAME_BYTES] = {};
    int32_t map_available[NET_LIST_ENTRIES] = {};
    int32_t save_available[NET_LIST_ENTRIES] = {};
    SetupOptions setup_options;
    int32_t random_seed = 0;  // from START_GAME
    int32_t autosave_minutes = 10;
    uint32_t autosave_clock = 0;
    uint32_t last_save_time = 0;
    char save_name[NET_SAVE_NAME_BYTES] = {};
    int32_t saved_slot_dpid[MAX_PLAYER_SLOTS + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    char saved_player_name[MAX_PLAYER_SLOTS + 1][NET_NAME_BYTES] = {};
    int32_t saved_local_slot = 0;
    int32_t slot_remapped[MAX_PLAYER_SLOTS + 1] = {};
    int32_t save_slot_claimed[MAX_PLAYER_SLOTS + 1] = {};
    int32_t save_header_tick = 0;
    int32_t save_header_checksum = 0;
    uint32_t kick_notice_time = 0;
    // Why the last game or lobby ended on this machine, as the connection
    // screen says it under its title until the player hosts, joins or goes
    // back: a player's name and a text of group 76 after it (the host who
    // went and "has left the game.", or this player himself and the reason
    // the others removed him). `end_line_time`: ms of the network's clock
    // when it was set, 0 none.
    uint32_t end_line_time = 0;
    char end_line_name[NET_NAME_BYTES] = {};
    int32_t end_line_text = DROP_REASON_LEFT;
    // The command line of an external lobby, and the join it asks for.
    int32_t command_line_mode = 0;
    int32_t command_line_host = 0;
    int32_t command_line_port = 0;
    char command_line_address[30] = {};
    char name_option[NET_NAME_BYTES] = {};
    int32_t entry_popup = 17;
    int32_t auto_join_state = 0;  // AUTO_JOIN_START .. AUTO_JOIN_UNANSWERED
    uint32_t last_join_attempt = 0;
    int32_t lobby_launcher_found = 0;  // never on this system
    int32_t relaunch_lobby = 0;
    // The typed addresses in the order they were first typed (the oldest
    // gives way to a fifth), the next one the "..." button offers, and this
    // machine's own. An entry keeps the 20 characters the settings file
    // stores for it and its terminator; a join remembers at most 19.
    char address_history[ADDRESS_HISTORY][ADDRESS_ENTRY_BYTES] = {};
    int32_t history_cursor = 0;
    int32_t local_address_present[2] = {};
    uint32_t local_address[2] = {};  // IPv4, host order
    // Set for a game start: builds the multiplayer world (local).
    void (*start_game_hook)() = nullptr;

    // --- Packets, heartbeats and pings (net_packets_io.cpp, heartbeats.cpp) ---
    int32_t own_lag = 0;
    int32_t heartbeat_count = 0;
    uint8_t ping_sequence = 0;
    PingRecord ping[MAX_PLAYER_SLOTS + 1];
    // The write position in every player's ping samples (one for all);
    // -1 after the per-game reset: the next reply fills all of its
    // player's samples.
    int32_t ping_sample_index = -1;
    int32_t lag_warning_slot = 0;
    int32_t lag_notice_text = 0;
    uint32_t lag_notice_time = 0;
    uint32_t last_ping_ms = 0;
    uint32_t last_heartbeat_ms = 0;
    // The lag rules judge each player by his heartbeats: when the last one
    // came that answered (0: not yet armed; the frame duties arm it when a
    // game's ticks may run, and again after a resynchronisation or a save
    // wait). While a player's ticks hold this machine's back, only a
    // heartbeat that tells a later tick answers.
    uint32_t heard_ms[MAX_PLAYER_SLOTS + 1] = {};
    // When this machine last listened to the link (the lag rules' clock; 0
    // not yet). A machine that did not listen for longer than the others
    // keep a silent player was itself the silent one: see
    // `out_after_own_stall`.
    uint32_t listened_ms = 0;
    // The clock of the lag rules (tests and the test player put their own
    // here; nullptr: the network's).
    uint32_t (*lag_clock)() = nullptr;
    uint32_t lag_now() const { return lag_clock ? lag_clock() : net_clock_ms(); }
    // 1 once the link's patience with silence was raised for the game's lag
    // rules (again after every new link or change of host).
    int32_t silence_limit_set = 0;
    // A tool that runs its ticks as fast as the gate lets it sends a
    // heartbeat whenever its clock moved, not only every 100 ms.
    int32_t heartbeat_each_tick = 0;
    int32_t last_heartbeat_tick = -1;
    // Each player's last heartbeat tick as its packets came, -1 none yet.
    int32_t stream_tick[MAX_PLAYER_SLOTS + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Players whose link went: nothing more comes from them.
    int32_t peer_gone[MAX_PLAYER_SLOTS + 1] = {};
    int32_t drop_reasons[MAX_PLAYER_SLOTS + 1] = {};  // why each went
    int32_t received_tick = 0;
    int32_t packets_sent = 0;
    int32_t commands_received = 0;
    int32_t last_packet_size = 0;
    int32_t protocol_faults = 0;  // packets and commands refused as breaking the protocol
    int32_t late_commands = 0;    // lock-step commands that came for a tick already run

    // --- Loads in a running game (chore_ring.cpp, net_packets_io.cpp) ---
    // The lock-step clock is the world's tick counter plus `tick_offset`: a
    // networked load puts the world back to its saved tick while the clock
    // carries on from the load's tick, so no tick of the session is run
    // twice and every stamp, heartbeat and sync mark only grows.
    int32_t tick_offset = 0;
    // Each load in a running game begins an epoch. A machine's heartbeats
    // carry its epoch's parity (type 0 in even epochs, 1 in odd ones) and the
    // first goes out the moment it loaded, so on its ordered channel
    // everything before that heartbeat belongs to the epoch before.
    int32_t load_epoch = 0;
    int32_t load_epoch_tick = 0;  // the clock's tick at which the current epoch began
    // The epoch each player's stream is in (one behind: what still comes
    // from it is refused; one ahead: it loaded first, and its commands wait
    // for this machine's load).
    int32_t peer_epoch[MAX_PLAYER_SLOTS + 1] = {};
    // The numbers of the commands of a player already in the next epoch.
    uint32_t epoch_sequence[MAX_PLAYER_SLOTS + 1] = {};
    int32_t stale_refused = 0;  // heartbeats and commands of an older epoch, refused

    // --- A change of host (host_migration.cpp) ---
    // When the host of a running game goes, the players still in it find a
    // new host (the lowest slot that answers) and reconnect to it; the ticks
    // stand still meanwhile. The new host removes the old one's lord in
    // lock-step and repairs every world to its own; that repair drops the
    // commands that waited anywhere when the host changed (some machines may
    // have had them from the old host and others not).
    NetMigration* migration = nullptr;  // under way
    int32_t migration_old_host = 0;     // the slot of the host that went
    int32_t migration_reason = DROP_REASON_LEFT;
    int32_t migration_repair = 0;  // the repair's splinter drops the commands that waited
    int32_t migration_skip = 0;    // the new host skips two sync checks after its repair
    int32_t host_changes = 0;      // hosts this game had after its first
    int32_t migration_sought = 0;  // the other players this machine looked for

    // Where sent packets go; none: nothing is sent.
    PacketSink packet_sink = nullptr;
    void* packet_sink_context = nullptr;

    // The command ring and its working fields; the handlers by type (tests
    // may put their own table here).
    ChoreRing ring;
    const ChoreHandler* handlers = chore_handler_table;

    // The lock-step clock (the world's tick counter plus tick_offset).
    int32_t session_tick() const;
    // The world was loaded at the clock's tick `at` (by a lock-step command
    // run at that tick on every machine): the clock carries on from `at`, a
    // new epoch begins and its first heartbeat goes out at once; the ring
    // then drops every command of the epoch before (see run_due_chores).
    void enter_load_epoch(int32_t at);
    // A new game: the clock is the world's tick, no load has been.
    void reset_load_epochs();

    // The slot (lord) of a player id: the local slot in single player; in a
    // networked game the highest slot 1..8 holding the id, else 0. The ids 0
    // (all players) and -1 (empty) never name a slot.
    int32_t slot_of_dpid(int32_t dpid) const;
    // Hands a packet to the sink when networked; otherwise nothing is sent.
    void send_packet(int32_t type, int32_t tick, const uint8_t* payload, int32_t length, int32_t destination);

    // --- The command ring (chore_ring.cpp) ---
    // Packs a command of the type from ring.chore_params, stamps and sends it;
    // an immediate type that also runs here runs before this returns. The
    // parameters are cleared afterwards. Returns 1, or 0 when the command was
    // refused (no such type, no local slot, or this player has too many
    // commands waiting): the issuer tells the player, nothing was sent.
    int32_t queue_chore(int32_t type);
    // The bytes a command of the type, packed from ring.chore_params, would
    // carry after its packet's 4-byte header: its payload, or 1 + its
    // run-length block where the packet would be packed. Nothing is sent or
    // run, the parameters stay, and the ring is as it was.
    int32_t pack_chore(int32_t type);
    // Stores or runs a command received from a peer. Returns 1 when it was
    // taken, 0 when it was dropped (then ring.dropped_chore_count grew).
    // A lock-step command of a player in the game is taken even beyond the
    // sender's share while the ring keeps every other player's share free;
    // a player whose lock-step command cannot be taken (malformed, or no
    // room left beyond the others' shares) has broken the protocol and is
    // disconnected, with a message, instead of being left to diverge.
    int32_t receive_chore(int32_t type, int32_t sender_dpid, int32_t tick, const uint8_t* payload, int32_t length);
    // Fills the due list with the commands due at the current tick, in the
    // order (execute tick, sender slot, sender's sequence), at most
    // CHORE_DUE_LIMIT of them. 1 when any is due.
    int32_t collect_due_chores();
    // Runs the commands due at the current tick; the frame loop calls it
    // before each logic tick.
    void run_due_chores();
    int32_t count_pending_chores() const;
    int32_t chore_write_index() const { return ring.ring_write_index; }
    void free_chore_slot(int32_t index);
    void reset_chore_ring();
    // Moves length bytes between a variable and the payload at the cursor
    // (to_slot 1: the current entry's payload, 0: the scratch buffer; read 0
    // packs the variable, 1 unpacks into it) and advances the cursor. Never
    // goes past the payload length: an overrun reads zeros, writes nothing
    // and sets ring.chore_io_overrun. Null or length <= 0 does nothing.
    void chore_io(void* pointer, int32_t length, int32_t to_slot, int32_t read);
    // One integer field of `bytes` (1, 2 or 4) little-endian: packed from the
    // low bytes in pack mode, unpacked (zero- or sign-extended) otherwise.
    void chore_field(int32_t& value, int32_t bytes, bool is_signed, int32_t to_slot);
    // A handler's checks failed: the command is dropped and counted.
    void reject_chore() { ++ring.dropped_chore_count; }

    // Removes a player from the game: on a game screen, for another player,
    // every machine is told (the player's quit command, or the drop command
    // while a resynchronisation or a save waits) and the catch-up speeds up;
    // otherwise the slot is emptied at once. The ending of the player's
    // possessions and the messages join with the session's end-of-game work.
    void drop_player(int32_t slot);
    // Forgets what the connection of the slot's last player left behind
    // (gone, dropped, its stream's ticks and pings): a new player takes it.
    void clear_slot_marks(int32_t slot);
    // The names the screens show (`display_name`) from the players' own
    // names, slot by slot: a name that a lower slot already shows (two
    // copies of the game on one machine share one settings file) takes the
    // slot's number after it, "Tester (2)", so that every line naming a
    // player says which. Every machine derives them alike from the same
    // names; in a running game a player who left keeps the name shown.
    void refresh_display_names();

    // --- Session (net_session.cpp) ---
    // Hosts a session (port 0: any) or joins one; 0 on success, -1 when no
    // link could be had. The session then waits for the handshake of the
    // lobby commands (`wait_for_host`, CHORE_JOIN).
    int32_t host_session(const char* address, int32_t port);
    int32_t join_session(const char* address, int32_t port);
    // The same join without waiting in any frame: `begin_join` starts it
    // (0, or -1 when the address cannot be tried), `step_join` advances it
    // each frame and says where it stands (JOIN_): a joined link sends the
    // hello, and the host's answer ends the join.
    int32_t begin_join(const char* address, int32_t port);
    int32_t step_join();
    // The search for games at `address` (empty: the whole local network) on
    // `port`: takes the answers that came and, unless `only_if_due` and a
    // query went out less than 3 s ago, sends another. The chosen game stays
    // chosen (and in view) while it answers; a game silent for two searches
    // leaves the list.
    void enum_sessions(int32_t only_if_due, const char* address, int32_t port);
    // Ends the search and empties the list.
    void end_search();
    void close_session();
    void reset_net_game();
    void restart_net_game();
    // Client: asks the host to answer and waits for it, at most `wait_ms`;
    // 1 when it answered. The host answers itself.
    int32_t wait_for_host(int32_t wait_ms);
    void autosave_tick();
    void parse_launch_args(const char* command_line);
    // Keeps a typed address (at most 19 characters) unless it is kept
    // already, compared without regard to case: in the first empty entry,
    // or last once the oldest made room.
    void remember_address(const char* address);
    void read_local_addresses();
    // The host: every used slot claimed its saved lord (see CHORE_SLOT_REMAP).
    int32_t all_save_players_present();
    // The host removes a player: it is told, then disconnected.
    void kick_player(int32_t slot);
    // Players: the slot 1..8 of an id not yet used, or the id's slot.
    int32_t add_player_dpid(int32_t dpid);
    int32_t count_players() const;
    // Players who said on the game setup that they are ready.
    int32_t count_ready() const;
    int32_t count_teams_if_valid() const;
    int32_t team_mate_slot(int32_t slot) const;
    // The sender of the command being handled is the host.
    bool sent_by_host() const;

    // --- Packets (net_packets_io.cpp) ---
    void receive_packets();
    // A player broke the protocol: counted, and the player removed (by the
    // host; a client leaves when the host itself did).
    void protocol_fault(int32_t dpid, const char* why);
    // A lock-step command named a lord that is not its sender's: nothing is
    // done and its sender broke the protocol.
    void foreign_lord_fault();
    // The link reported a player gone.
    void peer_left(int32_t slot, int32_t reason);
    // The host's connection is gone (closed, or silent past the lag rules'
    // limit, `reason` 61 or 62): in a running game the players look for a
    // new host; otherwise, or when they cannot, the game ends here as on
    // every other machine the host left.
    void host_connection_lost(int32_t reason);
    // Steps a change of host under way; true while it runs (the link is not
    // polled meanwhile).
    bool step_host_migration();
    // The new host's repair began on this machine: the commands that waited
    // when the host changed go, on every machine alike.
    void drop_commands_before_new_host();
    // Logic ticks the lock-step gate lets this machine run now (networked
    // games in play; otherwise any number).
    int32_t gate_ticks_allowed() const;
    // The player's last heartbeat holds this machine's ticks back: the gate
    // lets none run until he tells a later tick.
    bool holds_gate(int32_t slot) const;

    // --- Heartbeats, pings, latency (heartbeats.cpp) ---
    void send_heartbeat(int32_t type);
    void on_heartbeat(int32_t slot, int32_t tick, int32_t lag);
    void send_ping();
    void on_ping(int32_t slot, bool is_reply, int32_t sequence, uint32_t now_ms);
    // The ping-based latency target: 20 at a half round trip of 1 tick or
    // less, 25 at 2, else 27 more than it, at most 50.
    int32_t latency_target() const;

    // --- Logic tick pacing (tick_pacing.cpp) ---
    // Logic ticks this frame owes (0 to 11), from the frame's duration, the
    // tick rate and the time left owed from earlier frames.
    int32_t ticks_to_run(int32_t slot);
    // The tick rate (ticks per second) for this frame: the game speed in
    // single player; in a networked game the session speed, slowed while this
    // machine runs ahead of the slowest peer.
    int32_t tick_rate(int32_t slot);
    void peer_lag_status(int32_t slot);
    // Every frame of a networked session, whether or not a tick ran and on
    // whatever screen: once the game started, the lag rules (warning at 10 s,
    // drop at 60 s of a player's silence), the pings and the heartbeats; none
    // of them while a resynchronisation or a save holds the ticks.
    void net_frame_duties();
    // The lag rules alone (part of the frame duties).
    void judge_lag(uint32_t now);
    // In a running game, with no save or repair holding the worlds: when
    // this machine last listened more than OWN_STALL_REMOVED_MS before
    // `now`, the others have removed it for its silence, whatever it may
    // still hear of them: it leaves the game told so (true), and neither
    // judges the others nor looks for a new host. Otherwise false.
    bool out_after_own_stall(uint32_t now);
    // The ticks of a frame cut to what the lock-step gate allows.
    int32_t gated(int32_t ticks);

private:
    int32_t store_lockstep(int32_t type, int32_t sender_dpid, int32_t slot, int32_t tick, uint32_t sequence);
    // After a load: the commands of the epoch before go, those that came
    // from players who loaded first join the new one.
    void drop_older_epoch_chores();
    void run_handler(int32_t type, int32_t mode);
    void release_entry(Chore& entry);
    // One more pending command of the slot beyond its share fits while every
    // other player keeps room for its whole share.
    bool room_beyond_share(int32_t slot, bool large) const;
    // A player that broke the protocol's bounds: one line on standard error
    // and the player is dropped (once).
    void disconnect_peer(int32_t slot, const char* why);
};

extern NetSession g_net_session;

// The frame loop's calls, on g_net_session.
void receive_packets();
void close_session();
void parse_launch_args(const char* command_line);
// A command-line join: tries the address until a host answers (every frame
// while the search popup is open).
void auto_join_named_session();
void autosave_tick();
void net_frame_duties();
void run_due_chores();
int32_t ticks_to_run(int32_t slot);

// The time owed to the simulation, in milliseconds; it persists across
// frames and games (NetSession.tick_accumulator, this machine's pacing).
extern int32_t& tick_accumulator;

}  // namespace vk
