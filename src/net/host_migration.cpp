// A new host when the host of a running networked game goes.
//
// Every machine keeps the slot table of the game, so every machine knows
// the players still in it; the first of them (lowest slot) that answers
// becomes the host and the others reconnect to it (the transport's part,
// src/net/transport/enet_migrate.*). Meanwhile no tick runs and nothing is
// sent. Then:
//  - the new host removes the old host's lord with a lock-step quit, so it
//    goes at one tick on every machine;
//  - it repairs the game with the resynchronisation (net/resync.h), so that
//    every world becomes its own: the old host may have passed some
//    commands on to some machines and not to others. The repair's splinter
//    drops, on every machine, every command that waited when the host
//    changed; those of them whose tick came before it ran on some machines
//    only, and the repair undoes that;
//  - as a machine that becomes the host does, it skips its next two sync
//    checks (after the repair), restarts the autosave clock, zeroes every
//    slot's sync total and tick and posts text 60 of group 76 for itself.
// A player who did not reconnect is gone for everyone: the new host names
// the players that came, and removes the others in lock-step too.
#include "net/chat.h"
#include "net/chore_types.h"
#include "net/game_end.h"
#include "net/game_notices.h"
#include "net/game_sync.h"
#include "net/host_loss.h"
#include "net/net_session.h"
#include "net/resync.h"
#include "platform/text/fonts.h"

#include <algorithm>
#include <cstdio>

namespace vk {

namespace {

constexpr int32_t TEXT_NEW_HOST = 60;
constexpr int32_t OVERLAY_MP_WAITING = 19;
constexpr int32_t POPUP_PROGRESS_PANEL = 14;

bool slot_ok(int32_t slot) { return slot >= 1 && slot <= MAX_PLAYER_SLOTS; }

}  // namespace

void NetSession::host_connection_lost(int32_t reason) {
    if (migration) return;
    const NetLinkMaker& m = g_net_link_maker;
    const int32_t old = slot_of_dpid(host_dpid);
    const bool running = networked == 1 && game_started != 0 && link && !is_host && slot_ok(old) &&
                         slot_ok(local_slot) && m.migrate_begin && m.migrate_step;
    int32_t ids[MAX_PLAYER_SLOTS];
    int32_t count = 0;
    for (int32_t k = 1; running && k <= MAX_PLAYER_SLOTS; ++k)
        if (k != old && slot_dpid[k] != -1 && peer_gone[k] == 0 && player_dropped[k] == 0) ids[count++] = slot_dpid[k];
    if (running) {
        // The old host no longer holds the ticks back; his slot stays until
        // the new host removes him in lock-step.
        peer_gone[old] = 1;
        drop_reasons[old] = reason;
        migration = m.migrate_begin(link, ids, count);
        if (migration) {
            migration_old_host = old;
            migration_reason = reason;
            migration_sought = 0;
            for (int32_t i = 0; i < count; ++i) migration_sought += ids[i] != local_dpid ? 1 : 0;
            std::fprintf(stderr, "network: the host is gone; %d %s for a new host\n", static_cast<int>(count),
                         count == 1 ? "player looks" : "players look");
            return;
        }
        peer_gone[old] = 0;
    }
    if (reason == DROP_REASON_TIMED_OUT && link) link->drop_peer(host_dpid, DROP_REASON_TIMED_OUT);
    end_session_host_gone(*this);
}

bool NetSession::step_host_migration() {
    if (!migration) return false;
    int32_t host_id = 0, count = 0;
    int32_t came[MAX_PLAYER_SLOTS] = {};
    const int32_t r =
        g_net_link_maker.migrate_step ? g_net_link_maker.migrate_step(migration, &host_id, came, &count) : -1;
    if (r == 0) return true;
    migration = nullptr;
    const int32_t old = migration_old_host;
    const int32_t new_slot = r > 0 ? slot_of_dpid(host_id) : 0;
    if (r < 0 || !slot_ok(new_slot) || new_slot == old) {
        // No new host: the game ends here, as everywhere the host left.
        end_session_host_gone(*this);
        return false;
    }
    if (host_id == local_dpid && count == 0 && migration_sought > 0) {
        // Nobody came to this machine, and it reached no other: it is the
        // one cut off from the game, which the others play on without it
        // (the host they still hear removes it for its silence). It does
        // not host a game of its own.
        std::fprintf(stderr, "network: none of the %d other %s came\n", static_cast<int>(migration_sought),
                     migration_sought == 1 ? "player" : "players");
        leave_removed_game(*this, DROP_REASON_TIMED_OUT);
        return false;
    }
    host_dpid = host_id;
    is_host = host_id == local_dpid ? 1 : 0;
    ++host_changes;
    // Whatever held every world still is over; the repair follows.
    if (sync_state != 0) post_game_notice(NOTICE_OVERLAY, OVERLAY_MP_WAITING, 0, 0);
    if (wait_state != 0) post_game_notice(NOTICE_POPUP, 0, POPUP_PROGRESS_PANEL);
    sync_state = 0;
    wait_state = 0;
    g_sync_check.splinter_queued = 0;
    // Everything that waits now may have come to some machines and not to
    // others: the repair drops it.
    for (Chore& c : ring.entries)
        if (c.state >= CHORE_PENDING && c.state < CHORE_EXECUTED) c.before_new_host = 1;
    migration_repair = 1;
    // Every silence counts anew, over the new links.
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) {
        heard_ms[k] = 0;
        ping[k].last_reply_ms = 0;
    }
    if (lag_warning_slot == old) lag_warning_slot = 0;
    // The new connections are patient with silence as the old ones were.
    silence_limit_set = 0;
    std::fprintf(stderr, "network: player %d hosts the game now\n", static_cast<int>(new_slot));
    // The players who did not come back are gone for everyone.
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        if (k == local_slot || k == old || slot_dpid[k] == -1 || peer_gone[k] != 0 || slot_dpid[k] == host_id) continue;
        if (std::find(came, came + count, slot_dpid[k]) == came + count) peer_left(k, DROP_REASON_LEFT);
    }
    if (!is_host) {
        // The new host removes the old one's lord; meanwhile nothing waits for him.
        player_dropped[old] = 1;
        sync_excluded[old] = 1;
        return false;
    }
    // This machine is the host now: every slot's sync figures start anew
    // (its next two sync checks, after the repair, are skipped).
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) {
        sync_total[k] = 0;
        sync_tick[k] = 0;
    }
    autosave_clock = net_clock_ms();
    const char* text = get_text(TEXT_GROUP_MESSAGES, TEXT_NEW_HOST);
    std::snprintf(g_chat.message_text, sizeof g_chat.message_text, "%s", text ? text : "");
    post_message(local_slot, 0);
    if (g_net_link_maker.share_roster) g_net_link_maker.share_roster(link);
    // The old host's lord goes at one tick everywhere...
    drop_reason = migration_reason;
    drop_player(old);
    // ...and every world becomes this one.
    g_sync_check.splinter_queued = 1;
    clear_resync_answers();
    queue_chore(CHORE_SPLINTER);
    migration_skip = 1;
    return false;
}

void NetSession::drop_commands_before_new_host() {
    if (migration_repair == 0) return;
    migration_repair = 0;
    for (int32_t i = 0; i < CHORE_RING_SIZE; ++i) {
        const Chore& c = ring.entries[i];
        if (c.before_new_host != 0 && c.state >= CHORE_PENDING && c.state < CHORE_EXECUTED) free_chore_slot(i);
    }
}

}  // namespace vk
