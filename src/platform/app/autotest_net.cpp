/*
 * Tells on standard error what changed in a networked game since the last call. Each call compares
 * the session, the message line and the screen with the values kept in g_reported, and a
 * difference is stored and printed once. Lobby counts are told until the game starts, and
 * report_game takes over from there. Leaving a session clears the kept values, so the next one is
 * told afresh.
 */
#include "platform/app/autotest_net.h"

#include "buildings/game_tick.h"
#include "net/chat.h"
#include "net/net_session.h"
#include "ui/overlay_ids.h"
#include "ui/overlays.h"
#include "ui/screens.h"

#include <cstdio>
#include <cstring>

namespace vk {

namespace {

// The counts, ticks and slots start at -1, which differs from an ordinary value, so the first one
// seen is told even when it is 0.
struct NetReport {
    int32_t in_session = 0;  // a session ran in this run: screen changes are told
    int32_t networked = 0;
    int32_t lobby_players = -1;
    int32_t lobby_ready = -1;  // players in the game setup who said they are ready
    int32_t sync_tick = -1;
    int32_t players = -1;
    int32_t lag_slot = -1;
    int32_t lag_text = -1;
    int32_t screen = -1;
    int32_t found = 0;                                      // games on the connection screen's list
    uint32_t message_time = 0;                              // the newest line of the message line told
    char names[MAX_PLAYER_SLOTS + 1][NET_NAME_BYTES] = {};  // the names shown, as told
};
NetReport g_reported;

// The slot check comes first because local indexes the sync arrays. A mark whose total is still 0
// is not stored, so it is told by a later call once the total is there.
void report_game(const NetSession& s, NetReport& r) {
    const int32_t local = s.local_slot;
    if (local < 1 || local > MAX_PLAYER_SLOTS) return;
    // Each sync mark this machine took (at the start and every 200 ticks).
    if (s.sync_tick[local] != r.sync_tick && s.sync_total[local] != 0) {
        r.sync_tick = s.sync_tick[local];
        std::fprintf(stderr, "autotest: net sync tick=%d total=%08x slot=%d host=%d\n", s.sync_tick[local],
                     static_cast<unsigned>(s.sync_total[local]), local, s.is_host);
    }
    const int32_t players = s.count_players();
    if (players != r.players) {
        r.players = players;
        std::fprintf(stderr, "autotest: net players=%d tick=%d\n", players, tick_counter);
    }
    // A hidden notice counts as slot 0 and text -1, so its disappearance is told as a change too.
    const bool shown = overlay_visible(OVERLAY_LAG_NOTICE);
    const int32_t lag_slot = shown ? s.lag_warning_slot : 0;
    const int32_t lag_text = shown ? s.lag_notice_text : -1;
    if (lag_slot != r.lag_slot || lag_text != r.lag_text) {
        r.lag_slot = lag_slot;
        r.lag_text = lag_text;
        std::fprintf(stderr, "autotest: net lag notice slot=%d text=%d tick=%d\n", lag_slot, lag_text, tick_counter);
    }
}

}  // namespace

void autotest_report_network() {
    const NetSession& s = g_net_session;
    NetReport& r = g_reported;
    if (s.networked == 1) r.in_session = 1;
    // Needs the previous call's networked value, so r.networked is updated only afterwards.
    // in_session stays set, which keeps screen changes told after the session has ended.
    if (r.networked == 1 && s.networked != 1) {
        std::fprintf(stderr, "autotest: net left tick=%d\n", tick_counter);
        r.lobby_players = r.lobby_ready = r.players = r.sync_tick = r.lag_slot = r.lag_text = -1;
    }
    r.networked = s.networked;
    if (s.session_count != r.found) {
        r.found = s.session_count;
        std::fprintf(stderr, "autotest: net games found=%d first=%s\n", s.session_count,
                     s.session_count > 0 ? s.sessions[0].name : "-");
    }
    // A host passes at once through is_host; another machine waits until slots_received is no
    // longer 0.
    if (s.networked == 1 && !s.game_started && s.slots_received + s.is_host != 0) {
        const int32_t players = s.count_players();
        if (players != r.lobby_players) {
            r.lobby_players = players;
            std::fprintf(stderr, "autotest: net lobby slot=%d players=%d\n", s.local_slot, players);
        }
        const int32_t ready = s.count_ready();
        if (ready != r.lobby_ready) {
            r.lobby_ready = ready;
            std::fprintf(stderr, "autotest: net ready players=%d\n", ready);
        }
    }
    if (s.networked == 1 && s.game_started) report_game(s, r);
    const MessageEntry& newest = message_entry_back(0);
    // The posting time alone tells messages apart: of several posted between two calls only the
    // newest is told, and a repeated text with a new time is told again.
    if (newest.active != 0 && newest.time_posted != r.message_time) {
        r.message_time = newest.time_posted;
        std::fprintf(stderr, "autotest: net message slot=%d text=%s\n", newest.sender_slot, newest.text);
        std::fprintf(stderr, "autotest: net message line=%s %s\n", newest.sender_name, newest.text);
    }
    // The name the screens show for each player, at every change.
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        // The kept names start empty, so a slot without a name stays silent until it gets one.
        if (std::strcmp(s.display_name[k], r.names[k]) == 0) continue;
        std::memcpy(r.names[k], s.display_name[k], NET_NAME_BYTES);
        std::fprintf(stderr, "autotest: net name slot=%d name=%s\n", k, r.names[k]);
    }
    if (r.in_session && g_screen_state.screen != r.screen) {
        r.screen = g_screen_state.screen;
        std::fprintf(stderr, "autotest: net screen=%d\n", r.screen);
    }
    std::fflush(stderr);
}

}  // namespace vk
