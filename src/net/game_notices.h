// What the simulation asks of this machine's interface: redraw the panel,
// show a hint or an overlay, return to the game view, close or move the
// page of a building that changed. The simulation posts a notice here; the
// interface drains the queue every frame after the ticks
// (`drain_game_notices`, src/ui/notice_receiver.*) and carries it out. The
// simulation never calls up into the screens.
//
// Presentation only: nothing synchronised depends on a notice, and a
// machine that drains none (the headless runner) plays the same game.
#pragma once

#include <cstdint>

namespace vk {

enum GameNoticeKind : int32_t {
    NOTICE_NONE = 0,
    // The panel's figures changed: draw it anew.
    NOTICE_REDRAW_PANEL = 1,
    // A line of the hint line: args are hint_line_set's (slot, text group,
    // index, value, position, duration ms).
    NOTICE_HINT = 2,
    // Back to the game view at once; it opens on GameFacts.game_page.
    NOTICE_GAME_VIEW = 3,
    // A building was removed: a page that shows it (args[0]) goes back to
    // the game view.
    NOTICE_BUILDING_GONE = 4,
    // A building became a person (a siege site its engine): a page that shows
    // building args[0] shows person args[1] from now on.
    NOTICE_PAGE_TO_PERSON = 5,
    // Show overlay args[0] with value args[1] for args[2] ms (0: until hidden).
    NOTICE_OVERLAY = 6,
    // A new or loaded world: the game views drop what their panel showed of
    // the last one (pages, overlays, the map pointer, the drag box).
    NOTICE_VIEW_RESET = 7,
    // The menu panels' question args[0] is answered yes at once, without its
    // panel (the host removed the local player: he leaves the game).
    NOTICE_ANSWER_YES = 8,
    // A speaker message starts: the speaker box (popup 19) opens unless it
    // is open; args[0] 1 when a portrait video plays in the panel (a hidden
    // panel comes back for it).
    NOTICE_SPEAKER_BOX = 9,
    // The outcome countdown ended: both popups and the menu panels close,
    // overlay 17 hides, then args[0] the screen to show (0 none), args[1] 1
    // the continue-or-finish question of a won custom map, args[2] 1 a
    // custom map (whose editor test run returns to the editor instead).
    NOTICE_MISSION_OUTCOME = 10,
    // Back from a hidden panel: the game view's page 60 or 62 is restored
    // and the screen entered again.
    NOTICE_RESTORE_PANEL = 11,
    // A popup of the main window: args[0] opens that popup (with the menu
    // panels' question args[2] when it is not 0); args[0] 0 closes the open
    // popup when it is args[1] (0: whichever is open).
    NOTICE_POPUP = 12,
    // Screen args[0] is requested at once.
    NOTICE_SCREEN = 13,
    // A networked game was decided: the result box counts from now; the
    // unit-command page (or the panel hidden from it) gives way to the saved
    // page, the map pointer drops its mode, and the local selection and the
    // drag box go.
    NOTICE_GAME_DECIDED = 14,
};

// The menu panels' leave-the-game question, for NOTICE_ANSWER_YES.
constexpr int32_t GAME_QUESTION_LEAVE = 7;

constexpr int32_t GAME_NOTICE_ARGS = 6;
constexpr int32_t GAME_NOTICE_SLOTS = 64;

struct GameNotice {
    int32_t kind = NOTICE_NONE;
    int32_t args[GAME_NOTICE_ARGS] = {};
};

class GameNoticeQueue {
public:
    // Appends a notice; one equal to a notice still waiting is not repeated.
    // A full queue drops its oldest notice (counted) to make room.
    void post(int32_t kind, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0, int32_t e = 0, int32_t f = 0);
    // Takes the oldest waiting notice into `out`; false when none waits.
    bool take(GameNotice& out);
    void clear();

    GameNotice entries[GAME_NOTICE_SLOTS];
    int32_t first = 0;
    int32_t count = 0;
    int32_t dropped = 0;
};

extern GameNoticeQueue g_game_notices;

inline void post_game_notice(int32_t kind, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0, int32_t e = 0,
                             int32_t f = 0) {
    g_game_notices.post(kind, a, b, c, d, e, f);
}

}  // namespace vk
