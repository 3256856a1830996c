/*
 * A ring of 64 slots: `first` is the oldest waiting notice, and a new one goes `count` places
 * after it, wrapping at the end.
 */
#include "net/game_notices.h"

namespace vk {

GameNoticeQueue g_game_notices;

void GameNoticeQueue::post(int32_t kind, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
    const int32_t args[GAME_NOTICE_ARGS] = {a, b, c, d, e, f};
    // Only waiting notices are compared, so one already taken can be posted again.
    for (int32_t i = 0; i < count; ++i) {
        const GameNotice& n = entries[(first + i) % GAME_NOTICE_SLOTS];
        bool same = n.kind == kind;
        for (int32_t k = 0; same && k < GAME_NOTICE_ARGS; ++k) same = n.args[k] == args[k];
        if (same) return;
    }
    if (count >= GAME_NOTICE_SLOTS) {
        // Nobody drains (a machine without screens): the oldest goes.
        first = (first + 1) % GAME_NOTICE_SLOTS;
        // With `first` 5 and `count` 64, `first` becomes 6 and `count` 63; (6 + 63) % 64 is slot
        // 5, just freed.
        --count;
        ++dropped;
    }
    GameNotice& n = entries[(first + count) % GAME_NOTICE_SLOTS];
    n.kind = kind;
    for (int32_t k = 0; k < GAME_NOTICE_ARGS; ++k) n.args[k] = args[k];
    ++count;
}

bool GameNoticeQueue::take(GameNotice& out) {
    if (count == 0) return false;
    out = entries[first];
    first = (first + 1) % GAME_NOTICE_SLOTS;
    --count;
    return true;
}

void GameNoticeQueue::clear() {
    first = 0;
    count = 0;
}

}  // namespace vk
