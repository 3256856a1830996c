#include "platform/app/autotest_net.h"

#include "buildings/game_tick.h"
#include "net/net_session.h"
#include "ui/overlay_ids.h"
#include "ui/overlays.h"

#include <cstdio>

namespace vk {

namespace {

struct NetReport {
    int32_t sync_tick = -1;
    int32_t players = -1;
    int32_t lag_slot = -1;
    int32_t lag_text = -1;
};
NetReport g_reported;

}  // namespace

void autotest_report_network() {
    const NetSession& s = g_net_session;
    NetReport& r = g_reported;
    if (s.networked != 1 || !s.game_started) {
        r = NetReport{};
        return;
    }
    const int32_t local = s.local_slot;
    if (local < 1 || local > MAX_PLAYER_SLOTS) return;
    // Each sync mark this machine took (every 200 ticks of the world).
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
    const bool shown = overlay_visible(OVERLAY_LAG_NOTICE);
    const int32_t lag_slot = shown ? s.lag_warning_slot : 0;
    if (lag_slot != r.lag_slot || (shown && s.lag_notice_text != r.lag_text)) {
        r.lag_slot = lag_slot;
        r.lag_text = shown ? s.lag_notice_text : -1;
        std::fprintf(stderr, "autotest: net lag notice slot=%d text=%d tick=%d\n", lag_slot, s.lag_notice_text,
                     tick_counter);
    }
    std::fflush(stderr);
}

}  // namespace vk
