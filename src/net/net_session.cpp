/*
 * Holds who is in a networked game and how a machine enters or leaves one: the slot table, shown
 * names, hosting, joining, searching for games, autosave timing and launch options. Players sit in
 * slots 1 to MAX_PLAYER_SLOTS, where a slot_dpid of -1 marks an empty slot and slot 0 means no
 * player. News for the other machines goes out through queue_chore, with ring.chore_params filled
 * beforehand where the chore needs them. Hosting and joining first close the old session, then
 * reset the per-game state, then take a new link from g_net_link_maker. A join without blocking
 * runs through begin_join and repeated step_join calls until the phase is answered or failed.
 */
#include "net/net_session.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/chat.h"
#include "net/game_end.h"
#include "net/game_facts.h"
#include "net/game_stats.h"
#include "net/game_sync.h"
#include "net/resync.h"
#include "platform/input/text_fields.h"
#include "platform/text/fonts.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <thread>

namespace vk {

NetSession g_net_session;
// A table of functions whose entries may be null, so they are tested before use. Without
// join_begin and join_step the join falls back to the single join call, and without search_open
// the automatic join tries its address directly.
NetLinkMaker g_net_link_maker;

namespace {

constexpr int32_t FIELD_ADDRESS = 5;
constexpr int32_t FIELD_PORT = 6;
constexpr int32_t JOIN_RETRY_MS = 3000;
constexpr int32_t DEFAULT_PORT = 7200;

// Cuts text that is too long and still ends it with a null; a null source gives an empty string.
void copy_text(char* to, size_t size, const char* from) {
    if (size == 0) return;
    std::snprintf(to, size, "%s", from ? from : "");
}

}  // namespace

// When set, it replaces the steady clock for all timing done through net_clock_ms, and its value
// is passed on unchanged, zero included.
uint32_t (*g_net_clock_source)() = nullptr;

// The count wraps after 2^32 ms, about 49.7 days, so times are compared by unsigned subtraction: a
// start of 4294967290 and a now of 10 still give 16 ms. The steady clock's zero becomes 1, because
// last_search_ms and autosave_clock use 0 for "not set".
uint32_t net_clock_ms() {
    if (g_net_clock_source) return g_net_clock_source();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const uint32_t ms = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    return ms == 0 ? 1 : ms;
}

// Without a network any id belongs to the local slot. The ids 0 and -1 are refused first, since -1
// would otherwise match an empty slot.
int32_t NetSession::slot_of_dpid(int32_t dpid) const {
    if (!networked) return local_slot;
    if (dpid == 0 || dpid == -1) return 0;
    for (int32_t slot = MAX_PLAYER_SLOTS; slot >= 1; --slot)
        if (slot_dpid[slot] == dpid) return slot;
    return 0;
}

// The table is searched for the id before a free slot is taken, so adding the same player twice
// gives the same slot. Otherwise the lowest empty slot is used, and 0 means the table is full.
// Only the id is written; names and marks are left as they are.
int32_t NetSession::add_player_dpid(int32_t dpid) {
    if (dpid == 0 || dpid == -1) return 0;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
        if (slot_dpid[s] == dpid) return s;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s) {
        if (slot_dpid[s] == -1) {
            slot_dpid[s] = dpid;
            return s;
        }
    }
    return 0;
}

int32_t NetSession::count_players() const {
    int32_t n = 0;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
        if (slot_dpid[s] != -1) ++n;
    return n;
}

int32_t NetSession::count_ready() const {
    int32_t n = 0;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
        if (slot_dpid[s] != -1 && ready[s] != 0) ++n;
    return n;
}

// A team may have at most two members. Teams 1, 1, 2, 3 give 3, while 1, 1, 1 gives 0 as soon as
// the third member is met. Zero therefore means either a team that is too large or no player with
// a team in range.
int32_t NetSession::count_teams_if_valid() const {
    int32_t members[MAX_PLAYER_SLOTS + 1] = {};
    int32_t teams = 0;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s) {
        if (slot_dpid[s] == -1) continue;
        const int32_t t = g_lords_state.game.teams[s];
        // The range test must come before the count, because the team number indexes members.
        if (t < 1 || t > MAX_PLAYER_SLOTS) continue;
        if (members[t]++ == 0) ++teams;
        if (members[t] > 2) return 0;
    }
    return teams;
}

// Gives the lowest other occupied slot with the same team number, or 0 when the player stands
// alone.
int32_t NetSession::team_mate_slot(int32_t slot) const {
    if (slot < 1 || slot > MAX_PLAYER_SLOTS) return 0;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
        if (s != slot && slot_dpid[s] != -1 && g_lords_state.game.teams[s] == g_lords_state.game.teams[slot]) return s;
    return 0;
}

// Works in two ways. In a running game another player's slot keeps its id and name, and the
// removal goes through a chore so that the worlds stay alike. In the lobby, or for the local slot,
// the slot is emptied at once.
void NetSession::drop_player(int32_t slot) {
    if (slot < 1 || slot > MAX_PLAYER_SLOTS) return;
    player_dropped[slot] = 1;
    const bool in_game = game_started != 0 || g_game_facts.game_view_shown != 0;
    if (in_game && slot != local_slot) {
        // Every machine stops waiting for the player and tells the game, in
        // lock-step, that the player's lord has gone.
        ring.chore_params[0] = slot;
        ring.chore_params[1] = drop_reason;
        // The quit chore is queued only while neither a sync nor a wait is in progress. During a
        // standstill only the host acts; a client queues nothing here and just marks the slot.
        if (sync_state == 0 && wait_state == 0) {
            queue_chore(CHORE_PLAYER_QUIT);
        } else if (is_host) {
            // Every world stands still: the host tells the others at once
            // and removes the player here as they do on receipt.
            queue_chore(CHORE_PLAYER_DROPPED);
            remove_player_slot(*this, slot);
        }
        catch_up_speed += 40;
        sync_excluded[slot] = 1;
    } else {
        // The slot is emptied whole: the next player to take it starts
        // with none of the marks of the one who left.
        slot_dpid[slot] = -1;
        player_name[slot][0] = 0;
        display_name[slot][0] = 0;
        ready[slot] = 0;
        name_received[slot] = 0;
        player_version[slot] = 0;
        joined_flag[slot] = 0;
        // This also clears player_dropped, which was set at the top of the method, so the mark has
        // to be set again afterwards.
        clear_slot_marks(slot);
        // Dropped it stays, until another player takes the slot.
        player_dropped[slot] = 1;
        refresh_display_names();
        lobby_changed = 1;
        if (networked && is_host && link) {
            // The lobby's table changed: everyone learns it.
            queue_chore(CHORE_LOBBY_SLOTS);
            lobby_changed = 1;
        }
    }
}

namespace {

// Two names a player reads as one: alike but for letter case and blanks at
// either end.
bool same_name(const char* a, const char* b) {
    // Moves the start pointer and shortens the length without writing to the string, which is why
    // the comparison below works with lengths and not with the terminating null.
    auto trim = [](const char*& p, size_t& n) {
        n = std::strlen(p);
        while (n > 0 && *p == ' ') ++p, --n;
        while (n > 0 && p[n - 1] == ' ') --n;
    };
    size_t na = 0, nb = 0;
    trim(a, na);
    trim(b, nb);
    return na == nb && strncasecmp(a, b, na) == 0;
}

}  // namespace

// Slots are handled in rising order and each is compared only with the lower ones, so the lowest
// holder of a name keeps it plain. Two players called Ann in slots 1 and 2 are shown as "Ann" and
// "Ann (2)". player_name is left untouched, so the result can be rebuilt whenever a name changes.
void NetSession::refresh_display_names() {
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        const char* own = player_name[k];
        char shown[NET_NAME_BYTES] = {};
        if (own[0] == 0) {
            if (game_started) continue;  // the name of one who left stays on the results
        } else {
            // Compares with the shown names of lower slots, not their own names, so an added
            // suffix counts too. A name kept for a departed player also counts as taken.
            auto taken = [&](const char* name) {
                for (int32_t j = 1; j < k; ++j)
                    if (display_name[j][0] != 0 && same_name(name, display_name[j])) return true;
                return false;
            };
            // The slot's number, and should a lower slot's own name be
            // that already, a count after it: at most seven lower names
            // can stand in the way.
            std::snprintf(shown, sizeof shown, "%s", own);
            int32_t length = static_cast<int32_t>(std::strlen(own));
            while (length > 0 && own[length - 1] == ' ') --length;
            // With "Ann (3)" in slot 1 and "Ann" in slots 2 and 3, slot 3 first tries "Ann", then
            // "Ann (3)", and ends with "Ann (3-2)".
            for (int32_t n = 1; n <= MAX_PLAYER_SLOTS && taken(shown); ++n) {
                char suffix[32];
                if (n == 1) std::snprintf(suffix, sizeof suffix, " (%d)", k);
                else std::snprintf(suffix, sizeof suffix, " (%d-%d)", k, n);
                // The name is shortened to make room, never the suffix, since the suffix is what
                // tells the players apart. " (2)" takes four characters, which leaves
                // NET_NAME_BYTES - 5 for the name.
                const int32_t room = NET_NAME_BYTES - 1 - static_cast<int32_t>(std::strlen(suffix));
                std::snprintf(shown, sizeof shown, "%.*s%s", std::min(length, room), own, suffix);
            }
        }
        // An unchanged name is skipped, so the message entries are renamed only on a real change.
        if (std::strcmp(shown, display_name[k]) == 0) continue;
        std::memcpy(display_name[k], shown, NET_NAME_BYTES);
        // The message line's entries name the players of the one session.
        if (this == &g_net_session) rename_in_messages(k);
    }
}

// Clears the connection and sync marks but not the id, name or ready flag, which are the caller's
// business. Slot 0 is accepted here, unlike in the methods that deal with players.
void NetSession::clear_slot_marks(int32_t slot) {
    if (slot < 0 || slot > MAX_PLAYER_SLOTS) return;
    peer_gone[slot] = 0;
    drop_reasons[slot] = 0;
    player_dropped[slot] = 0;
    sync_excluded[slot] = 0;
    peer_tick[slot] = -1;
    stream_tick[slot] = -1;
    // The new holder starts in the present load epoch, not in the one the previous player had
    // reached.
    peer_epoch[slot] = load_epoch;
    epoch_sequence[slot] = 0;
    ping[slot] = PingRecord{};
    heard_ms[slot] = 0;
}

// Brings the per-game state back to its start values but does not itself touch link, is_host,
// pending_join or migration. Callers that want a new connection must run close_session first;
// restart_net_game relies on the link surviving.
void NetSession::reset_net_game() {
    reset_game_end();
    networked = 0;
    packets_sent = 0;
    late_commands = 0;
    protocol_faults = 0;
    stop_ticks = 0;
    sync_state = 0;
    wait_state = 0;
    ring.received_from = 0;
    local_dpid = -1;
    host_dpid = 0;
    local_slot = 0;
    host_answered = 0;
    catch_up_speed = 1;
    game_started = 0;
    clear_messages();
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    g_lords_state.reset_teams();
    lag_warning_slot = 0;
    lag_notice_text = 0;
    ping_sample_index = -1;
    own_lag = 0;
    heartbeat_count = 0;
    last_heartbeat_tick = -1;
    listened_ms = 0;
    for (int32_t s = 0; s <= MAX_PLAYER_SLOTS; ++s) {
        slot_dpid[s] = -1;
        sync_excluded[s] = 0;
        peer_tick[s] = -1;
        stream_tick[s] = -1;
        peer_gone[s] = 0;
        drop_reasons[s] = 0;
        player_dropped[s] = 0;
        joined_flag[s] = 0;
        lobby_slot_flags[s] = 0;
        slot_remapped[s] = 0;
        sync_total[s] = 0;
        sync_tick[s] = 0;
        player_name[s][0] = 0;
        display_name[s][0] = 0;
        ready[s] = 0;
        save_slot_claimed[s] = 0;
        // Each slot starts in a team of its own.
        lobby_team[s] = s;
        player_version[s] = 0;
        name_received[s] = 0;
        ping[s] = PingRecord{};
        heard_ms[s] = 0;
        survival_tick[s] = 0;
        lords_killed[s] = 0;
        buildings_destroyed[s] = 0;
    }
    game_stats_reset_session();
    setup_options = SetupOptions{};
    hold_countdown_start = 0;
    for (int32_t& a : map_available) a = 1;
    for (int32_t& a : save_available) a = 1;
    // The autosave interval outlives the reset; only a value other than 0, 5, 10 or 20 is replaced
    // by 10.
    if (autosave_minutes != 0 && autosave_minutes != 5 && autosave_minutes != 10 && autosave_minutes != 20)
        autosave_minutes = 10;
    wait_state = 0;
    last_save_time = 0;
    chore_latency = 35;
    reset_sync_check();
    reset_resync();
    reset_chore_ring();
    tick_counter = 0;
    reset_load_epochs();
    sync_state = 0;
    migration_old_host = 0;
    migration_reason = DROP_REASON_LEFT;
    migration_repair = 0;
    migration_skip = 0;
    sync_skip_count = 0;
    host_changes = 0;
}

// Starts another game over the same link with the same players. Ids, names and the host role are
// saved around the reset; ready flags, teams, marks and statistics start afresh.
void NetSession::restart_net_game() {
    // The per-game reset, keeping who is who.
    const int32_t keep_networked = networked, keep_local_dpid = local_dpid, keep_host_dpid = host_dpid,
                  keep_local_slot = local_slot, keep_is_host = is_host;
    int32_t keep_ids[MAX_PLAYER_SLOTS + 1];
    std::memcpy(keep_ids, slot_dpid, sizeof keep_ids);
    // Being static, this buffer is shared between calls, so the method must not run twice at the
    // same time.
    static char keep_names[MAX_PLAYER_SLOTS + 1][NET_NAME_BYTES];
    std::memcpy(keep_names, player_name, sizeof keep_names);
    reset_net_game();
    networked = keep_networked;
    local_dpid = keep_local_dpid;
    host_dpid = keep_host_dpid;
    local_slot = keep_local_slot;
    is_host = keep_is_host;
    std::memcpy(slot_dpid, keep_ids, sizeof keep_ids);
    std::memcpy(player_name, keep_names, sizeof keep_names);
    // The reset emptied the shown names too, so they are built again once the own names are back.
    refresh_display_names();
    if (link && is_host) link->set_joinable(1);
    queue_chore(CHORE_JOIN);
}

// Returns 0 on success and -1 on failure. The player name field and session_name must be filled
// beforehand, as both are handed to the link maker. networked is still 0 on return; wait_for_host
// sets it.
int32_t NetSession::host_session(const char* address, int32_t port) {
    close_session();
    reset_net_game();
    if (!g_net_link_maker.host) return -1;
    link = g_net_link_maker.host(address, port, g_edit_fields.text_field_text(FIELD_PLAYER_NAME));
    if (!link) return -1;
    if (g_net_link_maker.advertise) g_net_link_maker.advertise(link, session_name);
    is_host = 1;
    local_dpid = link->local_id();
    host_dpid = link->host_id();
    return 0;
}

// Makes the connection in one call. As with host_session, networked stays 0 until wait_for_host
// sets it and sends the hello.
int32_t NetSession::join_session(const char* address, int32_t port) {
    close_session();
    reset_net_game();
    if (!g_net_link_maker.join) return -1;
    link = g_net_link_maker.join(address, port, g_edit_fields.text_field_text(FIELD_PLAYER_NAME), 5000);
    if (!link) return -1;
    is_host = 0;
    local_dpid = link->local_id();
    host_dpid = link->host_id();
    return 0;
}

// Starts a join that step_join carries on. Returns 0 when an attempt is under way and -1 when it
// could not begin.
int32_t NetSession::begin_join(const char* address, int32_t port) {
    close_session();
    reset_net_game();
    // Failure is assumed first, so the early returns below leave the right phase. It must follow
    // close_session, which sets JOIN_NONE.
    join_phase = JOIN_FAILED;
    join_phase_ms = net_clock_ms();
    const char* name = g_edit_fields.text_field_text(FIELD_PLAYER_NAME);
    if (g_net_link_maker.join_begin && g_net_link_maker.join_step) {
        pending_join = g_net_link_maker.join_begin(address, port, name, JOIN_CONNECT_MS);
        if (!pending_join) return -1;
        join_phase = JOIN_CONNECTING;
        return 0;
    }
    if (!g_net_link_maker.join) return -1;
    link = g_net_link_maker.join(address, port, name, 0);
    if (!link) return -1;
    join_phase = JOIN_CONNECTING;
    return 0;
}

// To be called repeatedly after begin_join; it returns the phase reached. One call can go from
// connecting to asking and already read the first packets.
int32_t NetSession::step_join() {
    const uint32_t now = net_clock_ms();
    if (join_phase == JOIN_CONNECTING) {
        if (pending_join) {
            NetLink* joined = nullptr;
            const int32_t r = g_net_link_maker.join_step(pending_join, &joined);
            if (r == 0) return join_phase;
            // A nonzero result ends the attempt, so the pointer is dropped before the outcome is
            // examined; otherwise close_session would cancel an attempt that is already over.
            pending_join = nullptr;
            if (r < 0 || !joined) {
                join_phase = JOIN_FAILED;
                return join_phase;
            }
            link = joined;
        }
        if (!link) {
            join_phase = JOIN_FAILED;
            return join_phase;
        }
        is_host = 0;
        local_dpid = link->local_id();
        host_dpid = link->host_id();
        // The session counts as networked before the hello is queued, and the test for an answer
        // below requires this value.
        networked = 1;
        queue_chore(CHORE_CLIENT_HELLO);
        join_phase = JOIN_ASKING;
        // The clock starts again here, so time spent connecting is not taken from the
        // JOIN_ANSWER_MS allowed for the answer.
        join_phase_ms = now;
    }
    if (join_phase == JOIN_ASKING) {
        receive_packets();
        if (host_answered != 0 && networked == 1) {
            join_phase = JOIN_ANSWERED;
        } else if (networked != 1 || !link || now - join_phase_ms > static_cast<uint32_t>(JOIN_ANSWER_MS)) {
            // close_session sets the phase to JOIN_NONE, so the failure has to be recorded after
            // it.
            close_session();
            join_phase = JOIN_FAILED;
        }
    }
    return join_phase;
}

// Collects the answers that have arrived, sends a new question when one is due, and then puts the
// selection back on the same game. With only_if_due at 0 the question goes out on each call.
void NetSession::enum_sessions(int32_t only_if_due, const char* address, int32_t port) {
    const NetLinkMaker& m = g_net_link_maker;
    if (!m.search_open || !m.search_send || !m.search_receive) return;
    if (!search) {
        search = m.search_open();
        if (!search) return;
        last_search_ms = 0;
    }
    const uint32_t now = net_clock_ms();
    // The chosen game, to be found again in the new list.
    SessionFound chosen;
    // session_row counts from session_top, the first row in view, and is -1 when nothing is
    // chosen.
    const bool had = session_row >= 0 && session_top + session_row < session_count;
    if (had) chosen = sessions[session_top + session_row];
    SessionFound f;
    // At most 256 answers are read per call, so a flood of them cannot hold up the caller.
    for (int32_t guard = 0; guard < 256 && m.search_receive(search, &f) != 0; ++guard) {
        // A name from the network is shown: it ends in the record and holds
        // no control characters.
        f.name[SESSION_NAME_BYTES - 1] = 0;
        for (char& c : f.name)
            if (c != 0 && (static_cast<unsigned char>(c) < 32 || c == 127)) c = '?';
        f.address[sizeof f.address - 1] = 0;
        f.seen_ms = now;
        int32_t i = 0;
        // A game is known by port and address together. A repeated answer refreshes its entry and
        // seen_ms; a new game is ignored once the list is full.
        while (i < session_count && !(sessions[i].port == f.port && std::strcmp(sessions[i].address, f.address) == 0))
            ++i;
        if (i < session_count) sessions[i] = f;
        else if (session_count < SESSIONS_LISTED) sessions[session_count++] = f;
    }
    if (!only_if_due || last_search_ms == 0 || now - last_search_ms >= static_cast<uint32_t>(SESSION_SEARCH_MS)) {
        last_search_ms = now;
        m.search_send(search, address ? address : "", port);
        // Games unheard of for longer than SESSION_FORGET_MS are dropped by moving the rest
        // forward in place. This happens only when a question is sent.
        int32_t kept = 0;
        for (int32_t i = 0; i < session_count; ++i)
            if (now - sessions[i].seen_ms <= SESSION_FORGET_MS) sessions[kept++] = sessions[i];
        session_count = kept;
    }
    int32_t at = -1;
    for (int32_t i = 0; had && i < session_count && at < 0; ++i)
        if (sessions[i].port == chosen.port && std::strcmp(sessions[i].address, chosen.address) == 0) at = i;
    constexpr int32_t ROWS = 10;
    // A chosen game that has vanished sends the list back to its top. Without a choice the scroll
    // position is kept unless the list has become too short for it.
    if (at < 0) {
        if (had || session_top > std::max(session_count - ROWS, 0)) session_top = 0;
        session_row = -1;
    } else if (at > session_top && at < session_top + ROWS) {
        session_row = at - session_top;
    } else {
        // The chosen game becomes the first visible row unless that would scroll past the end.
        // With 25 games and the chosen one at 20, the top stops at 15 and the row is 5.
        session_top = at;
        session_row = 0;
        if (at > session_count - ROWS) {
            session_top = std::max(session_count - ROWS, 0);
            session_row = at - session_top;
        }
    }
}

// The next enum_sessions call opens a new search and, with last_search_ms at 0, asks at once.
void NetSession::end_search() {
    if (search && g_net_link_maker.search_close) g_net_link_maker.search_close(search);
    search = nullptr;
    session_count = 0;
    session_top = 0;
    session_row = -1;
    last_search_ms = 0;
}

// Gives up a migration, an unfinished join and the link, clearing each pointer so that a second
// call does nothing more to them. The slot table stays as it was; reset_net_game empties it.
void NetSession::close_session() {
    if (migration) {
        if (g_net_link_maker.migrate_cancel) g_net_link_maker.migrate_cancel(migration);
        migration = nullptr;
    }
    if (pending_join) {
        if (g_net_link_maker.join_cancel) g_net_link_maker.join_cancel(pending_join);
        pending_join = nullptr;
    }
    join_phase = JOIN_NONE;
    silence_limit_set = 0;
    if (link) {
        if (g_net_link_maker.release) g_net_link_maker.release(link);
        link = nullptr;
    }
    command_line_mode = 0;
    if (networked) networked = 0;
    is_host = 0;
    game_started = 0;
}

// Blocks for up to wait_ms and returns 0 if no answer came. The host answers itself at once, so
// for it the call only marks the session as networked and answered.
int32_t NetSession::wait_for_host(int32_t wait_ms) {
    networked = 1;
    if (is_host) {
        host_answered = 1;
        return 1;
    }
    queue_chore(CHORE_CLIENT_HELLO);
    const uint32_t start = net_clock_ms();
    while (host_answered == 0 && static_cast<int32_t>(net_clock_ms() - start) < wait_ms) {
        receive_packets();
        if (host_answered == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return host_answered;
}

// Only the host starts an autosave, and an autosave_clock of 0 means the timing is not running. A
// setting of 10 minutes saves once more than 600000 ms have passed.
void NetSession::autosave_tick() {
    if (networked != 1 || !is_host || autosave_minutes == 0 || autosave_clock == 0) return;
    const uint32_t now = net_clock_ms();
    if (now - autosave_clock <= static_cast<uint32_t>(autosave_minutes) * 60000u) return;
    autosave_clock = now;
    last_save_time = now;
    copy_text(save_name, sizeof save_name, "autosave");
    // The current tick and the table checksum travel with the chore, so they must be set before it
    // is queued.
    ring.chore_params[0] = tick_counter;
    ring.chore_params[1] = chimp_table_checksum();
    ring.chore_params[2] = 1;
    queue_chore(CHORE_SAVE_GAME);
}

void NetSession::remember_address(const char* address) {
    if (!address || address[0] == 0) return;
    // The address is cut to 19 characters before the comparison, so a long one still matches the
    // cut form kept earlier.
    char entry[20];
    copy_text(entry, sizeof entry, address);
    // An address already kept (in any case) stays where it is.
    for (int32_t i = 0; i < ADDRESS_HISTORY; ++i)
        if (strcasecmp(address_history[i], entry) == 0) return;
    for (int32_t i = 0; i < ADDRESS_HISTORY; ++i) {
        if (address_history[i][0] != 0) continue;
        std::memset(address_history[i], 0, sizeof address_history[i]);
        std::memcpy(address_history[i], entry, sizeof entry);
        return;
    }
    // All four kept: the oldest goes, the new one comes last.
    for (int32_t i = 0; i + 1 < ADDRESS_HISTORY; ++i)
        std::memcpy(address_history[i], address_history[i + 1], sizeof address_history[i]);
    std::memset(address_history[ADDRESS_HISTORY - 1], 0, sizeof address_history[ADDRESS_HISTORY - 1]);
    std::memcpy(address_history[ADDRESS_HISTORY - 1], entry, sizeof entry);
}

// Keeps the first two IPv4 addresses outside the 127 loopback range, in host byte order with the
// first number in the top byte. If the list cannot be read, both stay marked absent.
void NetSession::read_local_addresses() {
    local_address_present[0] = local_address_present[1] = 0;
    local_address[0] = local_address[1] = 0;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return;
    int32_t n = 0;
    for (ifaddrs* a = list; a && n < 2; a = a->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        const uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
        if ((ip >> 24) == 127) continue;
        local_address[n] = ip;
        local_address_present[n] = 1;
        ++n;
    }
    freeifaddrs(list);
}

// Splits the line into words, then reads options with their values. Hosting is carried out here; a
// connect request is only prepared, and auto_join_named_session does the joining.
void NetSession::parse_launch_args(const char* command_line) {
    command_line_mode = 0;
    if (!command_line) return;
    // Words: blanks end a word outside double quotes; the quotes go.
    constexpr int32_t MAX_WORDS = 32;
    static char words[MAX_WORDS][256];
    bool quoted_plus[MAX_WORDS] = {};
    int32_t count = 0;
    const char* p = command_line;
    while (*p && count < MAX_WORDS) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        int32_t len = 0;
        bool quoted = false;
        bool first_char = true;
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '"') {
                quoted = !quoted;
                ++p;
                continue;
            }
            // Set for a word that begins with a plus sign, whether or not it is quoted. Such a
            // word is not taken as the value of the one before: in "+host +name Bob", +host gets
            // no value and +name gets Bob.
            if (first_char && *p == '+') quoted_plus[count] = true;
            first_char = false;
            // Characters past the 255th are skipped, yet the word is still read to its end so that
            // the rest does not become a new word.
            if (len < 255) words[count][len++] = *p;
            ++p;
        }
        words[count][len] = 0;
        ++count;
    }
    int32_t host_request = 0;
    for (int32_t i = 0; i < count; ++i) {
        const char* option = words[i];
        const char* value = (i + 1 < count && !quoted_plus[i + 1]) ? words[i + 1] : nullptr;
        // The value is stepped over even when the option is unknown.
        if (value) ++i;
        if (strcasecmp(option, "+connect") == 0) {
            command_line_mode = 1;
            const char* v = value ? value : "";
            const char* colon = std::strchr(v, ':');
            // "box:7300" gives port 7300 and, further down, the address "box". Without a colon the
            // port is 0, which later means DEFAULT_PORT.
            command_line_port = colon ? std::atoi(colon + 1) : 0;
            g_edit_fields.set_text_field(FIELD_ADDRESS, v);
            // The address without its port, for the link.
            const size_t len = colon ? static_cast<size_t>(colon - v) : std::strlen(v);
            std::snprintf(command_line_address, sizeof command_line_address, "%.*s", static_cast<int>(len), v);
            if (command_line_port != 0) g_edit_fields.set_text_field(FIELD_PORT, colon + 1);
        } else if (strcasecmp(option, "+host") == 0) {
            command_line_mode = 1;
            host_request = 1;
            command_line_port = value ? std::atoi(value) : 0;
            if (command_line_port != 0) g_edit_fields.set_text_field(FIELD_PORT, value);
        } else if (strcasecmp(option, "+name") == 0) {
            copy_text(name_option, sizeof name_option, value);
        }
    }
    if (!command_line_mode) return;
    // The name field must be filled before host_session or begin_join reads it for the link; a
    // name already there is kept.
    if (g_edit_fields.text_field_text(FIELD_PLAYER_NAME)[0] == 0)
        g_edit_fields.set_text_field(FIELD_PLAYER_NAME, get_text(74, 48));
    command_line_host = host_request;
    is_host = host_request;
    if (host_request) {
        copy_text(session_name, sizeof session_name, SESSION_NAME);
        read_local_addresses();
        const int32_t port = command_line_port != 0 ? command_line_port : DEFAULT_PORT;
        if (host_session("", port) != 0) {
            close_session();
            return;
        }
        // host_session runs close_session, which cleared this flag, so it is set again.
        command_line_mode = 1;
        command_line_host = 1;
        wait_for_host(JOIN_ANSWER_MS);
        queue_chore(CHORE_JOIN);
    } else {
        entry_popup = 21;
        // The join itself starts when auto_join_named_session next runs and finds this state.
        auto_join_state = AUTO_JOIN_START;
    }
}

// More than a question: on the host, once no saved player is still awaited and the game has not
// started, it also empties the slots the load did not remap. A client just reports whether it has
// received the slots.
int32_t NetSession::all_save_players_present() {
    if (!is_host) return slots_received;
    // A player who left since the load is not waited for.
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
        if (saved_slot_dpid[s] != -1 && save_slot_claimed[s] == 0 && player_dropped[s] == 0 && peer_gone[s] == 0)
            return 0;
    // In a running game a slot empties only in lock-step (a quit), never on
    // the host alone.
    if (game_started) return 1;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
        if (slot_remapped[s] == 0) slot_dpid[s] = -1;
    return 1;
}

// Only the host may kick, and not itself. The id is read first because the link knows the player
// by id, while the chore and peer_left use the slot.
void NetSession::kick_player(int32_t slot) {
    if (!is_host || slot < 1 || slot > MAX_PLAYER_SLOTS || slot == local_slot || slot_dpid[slot] == -1) return;
    const int32_t id = slot_dpid[slot];
    ring.chore_params[0] = slot;
    queue_chore(CHORE_KICK_PLAYER);
    // The link lets the kick go out before the disconnection.
    if (link) link->drop_peer(id, DROP_REASON_LEFT);
    peer_left(slot, DROP_REASON_LEFT);
}

// A command-line join: tries the address every few seconds until a host
// answers (called every frame while the search popup is open).
void auto_join_named_session() {
    NetSession& s = g_net_session;
    if (s.auto_join_state == AUTO_JOIN_JOINED || s.auto_join_state == AUTO_JOIN_UNANSWERED) return;
    const uint32_t now = net_clock_ms();
    const int32_t port = s.command_line_port != 0 ? s.command_line_port : DEFAULT_PORT;
    const bool searching = g_net_link_maker.search_open != nullptr;
    if (s.join_phase == JOIN_NONE || s.join_phase == JOIN_FAILED) {
        if (s.auto_join_state == AUTO_JOIN_START) {
            s.auto_join_state = AUTO_JOIN_SEARCHING;
            // Set back by the full interval so that the first attempt does not have to wait 3
            // seconds. Should the subtraction wrap, the unsigned comparison below still comes out
            // right.
            s.last_join_attempt = now - JOIN_RETRY_MS;
        }
        // The games at the address are asked for every 3 s; the first whose
        // session is named plainly (a command-line host) is joined. Games
        // hosted from the menus carry their host's name and are left alone.
        const SessionFound* named = nullptr;
        if (searching) {
            s.enum_sessions(1, s.command_line_address, port);
            for (int32_t i = 0; i < s.session_count && !named; ++i)
                if (strcasecmp(s.sessions[i].name, SESSION_NAME) == 0) named = &s.sessions[i];
            if (!named) return;
        }
        // After a failed try the next waits its turn.
        if (now - s.last_join_attempt < JOIN_RETRY_MS) return;
        s.last_join_attempt = now;
        char address[sizeof s.command_line_address] = {};
        const char* from = named ? named->address : s.command_line_address;
        // At most one byte less than the buffer is copied, and the buffer starts as zeros, so the
        // address always ends in a null.
        const size_t length = strnlen(from, sizeof address - 1);
        std::memcpy(address, from, length);
        const int32_t join_port = named ? named->port : port;
        if (s.begin_join(address, join_port) != 0) {
            s.close_session();
            return;
        }
    }
    // A host that was reached but gave no answer to the hello in time (or
    // went while it was asked) ends the search: the player is sent back to
    // the connection popup. A join that reached nobody tries again later.
    const bool asking = s.join_phase == JOIN_ASKING;
    const int32_t phase = s.step_join();
    if (phase == JOIN_FAILED) {
        s.close_session();
        // The 3 second pause counts from the failure, not from the start of the attempt.
        s.last_join_attempt = now;
        if (asking) {
            s.end_search();
            s.auto_join_state = AUTO_JOIN_UNANSWERED;
        }
        return;
    }
    if (phase != JOIN_ANSWERED) return;
    s.end_search();
    // With the phase back at JOIN_NONE, only the AUTO_JOIN_JOINED state set below stops the next
    // call from starting another join.
    s.join_phase = JOIN_NONE;
    s.queue_chore(CHORE_JOIN);
    s.auto_join_state = AUTO_JOIN_JOINED;
}

// These plain functions pass their calls to the one session, g_net_session, for callers that do
// not hold the object.
void close_session() { g_net_session.close_session(); }
void parse_launch_args(const char* command_line) { g_net_session.parse_launch_args(command_line); }
void autosave_tick() { g_net_session.autosave_tick(); }

void run_due_chores() { g_net_session.run_due_chores(); }
void net_frame_duties() { g_net_session.net_frame_duties(); }
int32_t ticks_to_run(int32_t slot) { return g_net_session.ticks_to_run(slot); }

}  // namespace vk
