// What the sound and the music need to know of the game. The sound machinery
// lives at the platform's floor; the facts it follows (the screens shown,
// the kind of game and its mission, the local lord, the siege planner's and
// the battle's counters, where the view looks) belong to the floors above.
// The game fills this table at start-up (`install_platform_hooks`,
// src/ui/platform_hooks.*); until then every entry answers as a front-end
// screen with no game would: no lord, nothing to take, nothing to reset.
//
// Main thread only: the music timer's thread never calls them (what it needs
// of the screens, update_music copies under the music lock).
#pragma once

#include <cstdint>

namespace vk {

// The facts of this moment that the sound reads.
struct SoundGameFacts {
    // This machine's screens.
    bool game_view = false;  // a view of the world shows: the editor's, the game's or its info view
    bool in_game = false;    // a game view shows, or the briefing opened from a game
    bool credits = false;    // the credits show
    // The game.
    int32_t mission = 0;
    bool networked = false;
    bool tutorial = false;      // the tutorial speaks its own lines and has no game music
    bool editor = false;        // the map editor or the scenario editor
    bool custom_siege = false;  // a custom game on a siege map
    // The local lord; all 0 when there is none.
    int32_t popularity = 0;  // in hundredths of a percent
    int32_t population = 0;
    int32_t work_rate = 0;
    int32_t enemy_troops = 0;  // enemy troops counted against him
    bool campground = false;   // his campground stands
    bool lord_lives = false;
    bool decided = false;  // his game is won or lost
};

// Where the listener stands: the tile at the view's centre and the map's
// rotation (0, 2, 4 or 6).
struct SoundListener {
    int32_t tile_x = 0;
    int32_t tile_y = 0;
    int32_t rotation = 0;
};

// The wind in the trees.
enum SoundWind : int32_t { WIND_CALM = 0, WIND_GUST_SLOW = 1, WIND_GUST_FAST = 2 };

// The siege warnings due (take_siege_news).
constexpr int32_t SIEGE_NEWS_WALLS = 1;      // walls were hit and an attacking force re-planned once
constexpr int32_t SIEGE_NEWS_INTRUDERS = 2;  // persons of no player were counted on the lord's keep

// What the single-player music takes from the game (take_music_news).
struct MusicNews {
    bool hidden_piece = false;     // the jester's page was opened a third time
    bool attack_prepared = false;  // an attacking force was set up and enemy troops are counted
    bool enemy_beaten = false;     // the computer's troops are beaten
};

struct SoundGameHooks {
    SoundGameFacts (*facts)() = [] { return SoundGameFacts{}; };
    // The game is paused: the renderer's ambient sources are not counted.
    bool (*game_paused)() = [] { return false; };
    SoundListener (*listener)() = [] { return SoundListener{}; };
    // A SoundWind.
    int32_t (*wind)() = [] { return int32_t{WIND_CALM}; };
    // The siege warnings due now, SIEGE_NEWS_ flags (only in a single-player
    // game, on the game's views, while the local lord lives and his
    // campground stands). The news is taken: the planner's counters move on.
    int32_t (*take_siege_news)() = [] { return int32_t{0}; };
    // The single-player music's news, taken likewise.
    MusicNews (*take_music_news)() = [] { return MusicNews{}; };
    // At the clock now_ms: a battle activity's window of BATTLE_WINDOW_MS
    // that is over becomes the last window and a new one starts. Returns the
    // last window's activity.
    int32_t (*battle_window)(int32_t now_ms) = [](int32_t) { return int32_t{0}; };
    // A new or a loaded game: the battle's activity (its window starting at
    // now_ms), the planner's counters that the music follows and the
    // jester's count start anew.
    void (*reset_music_facts)(int32_t now_ms) = [](int32_t) {};
};

extern SoundGameHooks g_sound_game_hooks;

}  // namespace vk
