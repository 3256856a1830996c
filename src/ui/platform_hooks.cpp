/*
 * Connects the platform layer's sound and panel-message code to the game by filling a table of
 * function pointers with small file-local adapters. Some adapters only read the shared game state
 * and return it as a snapshot. The take_ functions also change that state, so that one-off events
 * are reported once, and a second caller would miss what the first took. Control otherwise comes
 * in through the end of a panel video, which is turned into a panel redraw.
 */
#include "ui/platform_hooks.h"

#include "buildings/game_tick.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/person_types.h"
#include "platform/sound/music_director.h"
#include "platform/sound/sound_game_hooks.h"
#include "platform/sound/sound_tables.h"
#include "platform/text/fonts.h"
#include "platform/video/video_player.h"
#include "ui/overlay_ids.h"
#include "ui/overlays.h"
#include "ui/screens.h"
#include "world/vegetation.h"
#include "world/world_map.h"
#include "world/world_view.h"

namespace vk {

// The speech table's speakers are the people's types.
static_assert(SPEAKER_TUNNELER == PERSON_TUNNELER && SPEAKER_ARCHER == PERSON_ARCHER &&
              SPEAKER_CROSSBOWMAN == PERSON_CROSSBOWMAN && SPEAKER_SPEARMAN == PERSON_SPEARMAN &&
              SPEAKER_PIKEMAN == PERSON_PIKEMAN && SPEAKER_MACEMAN == PERSON_MACEMAN &&
              SPEAKER_SWORDSMAN == PERSON_SWORDSMAN && SPEAKER_KNIGHT == PERSON_KNIGHT &&
              SPEAKER_LADDERMAN == PERSON_LADDERMAN && SPEAKER_ENGINEER == PERSON_ENGINEER &&
              SPEAKER_MONK == PERSON_MONK && SPEAKER_CATAPULT == PERSON_CATAPULT &&
              SPEAKER_TREBUCHET == PERSON_TREBUCHET && SPEAKER_MANGONEL == PERSON_MANGONEL &&
              SPEAKER_SIEGE_TOWER == PERSON_SIEGE_TOWER && SPEAKER_BATTERING_RAM == PERSON_BATTERING_RAM &&
              SPEAKER_PORTABLE_SHIELD == PERSON_PORTABLE_SHIELD && SPEAKER_BALLISTA == PERSON_BALLISTA);

namespace {

const LordRecord* local_lord() {
    // Lord slots count from 1, so 0 or anything above 8 gives null, and callers must test for it.
    const int32_t slot = g_net_session.local_slot;
    return slot >= 1 && slot <= 8 ? &g_lord_records[slot] : nullptr;
}

bool lord_at_war(const LordRecord* lord) {
    return lord != nullptr && lord->key_buildings[KEY_BUILDING_CAMPGROUND].slot > 0 && lord->lord_chimp > 0;
}

SoundGameFacts sound_facts() {
    const ScreenState& s = g_screen_state;
    const GameFacts& g = g_game_facts;
    SoundGameFacts f;
    f.game_view = is_game_screen() != 0;
    // A briefing opened from a running game still counts as in game, though it is not a game view.
    f.in_game = f.game_view || (s.screen == SCREEN_BRIEFING && s.briefing_from_game != 0);
    f.credits = s.screen == SCREEN_CREDITS;
    f.mission = g.mission;
    f.networked = g_net_session.networked != 0;
    f.tutorial = g.game_mode == GAME_MODE_TUTORIAL;
    f.editor = g.game_mode == GAME_MODE_MAP_EDITOR || g.game_mode == GAME_MODE_SCENARIO_EDITOR;
    f.custom_siege = g.game_mode == GAME_MODE_CUSTOM && scenario_type == 0;
    // Without a local lord these fields keep the defaults of SoundGameFacts.
    if (const LordRecord* lord = local_lord()) {
        f.popularity = lord->popularity;
        f.population = lord->population;
        f.work_rate = lord->work_rate;
        f.enemy_troops = lord->enemy_troops;
        f.campground = lord->key_buildings[KEY_BUILDING_CAMPGROUND].slot > 0;
        f.lord_lives = lord->lord_chimp > 0;
        f.decided = lord->outcome != 0;
    }
    return f;
}

bool sound_game_paused() { return game_paused > 0; }

SoundListener sound_listener() {
    SoundListener l;
    l.tile_x = g_world_view.centre_tile_x;
    l.tile_y = g_world_view.centre_tile_y;
    l.rotation = g_world_map.rotation;
    return l;
}

int32_t sound_wind() {
    if (g_vegetation.gust_fast != 0) return WIND_GUST_FAST;
    return g_vegetation.gust_slow != 0 ? WIND_GUST_SLOW : WIND_CALM;
}

// The keep warnings are for a single-player lord at war on the game's view.
int32_t take_siege_news() {
    if (g_net_session.networked || !is_game_screen() || g_screen_state.screen == SCREEN_EDITOR_VIEW) return 0;
    SiegeAi& siege = g_siege_ai;
    // Intruders noted while the lord is not at war are dropped, so they are not announced later.
    // The wall state is left as it is.
    if (!lord_at_war(local_lord())) {
        siege.keep_intruders = 0;
        return 0;
    }
    int32_t news = 0;
    // Moving force_replans from 1 to 2 marks the wall news as told: further hits stay silent until
    // it is 1 again.
    if (siege.wall_hits > 0 && siege.force_replans == 1) {
        news |= SIEGE_NEWS_WALLS;
        siege.force_replans = 2;
    }
    if (siege.keep_intruders != 0) {
        news |= SIEGE_NEWS_INTRUDERS;
        siege.keep_intruders = 0;
    }
    return news;
}

MusicNews take_music_news() {
    ScreenState& s = g_screen_state;
    SiegeAi& siege = g_siege_ai;
    const LordRecord* lord = local_lord();
    MusicNews news;
    // The step from 3 to 4 makes the hidden piece a single event; it can come again only after the
    // count is reset and reaches 3 once more.
    if (s.jester_views == 3) {
        s.jester_views = 4;
        news.hidden_piece = true;
    }
    // The flag stays set until enemy troops are counted, so the news waits for them instead of
    // being lost.
    if (siege.forces_prepared != 0 && lord != nullptr && lord->enemy_troops > 0) {
        siege.forces_prepared = 0;
        news.attack_prepared = true;
    }
    // Unlike the two above, this is not cleared here and is reported on every call while it holds.
    news.enemy_beaten = siege.beaten != 0;
    return news;
}

int32_t battle_window(int32_t now_ms) {
    GameFacts& g = g_game_facts;
    // Subtracting as unsigned keeps the elapsed time right when the millisecond clock wraps: from
    // 0xFFFFFFF0 to 0x10 gives 32.
    const auto since =
        static_cast<int32_t>(static_cast<uint32_t>(now_ms) - static_cast<uint32_t>(g.battle_activity_start));
    if (since > BATTLE_WINDOW_MS) {
        g.last_battle_activity = g.battle_activity;
        g.battle_activity = 0;
        g.battle_activity_start = now_ms;
    }
    // This is the count of the last closed window, not the running one, so the result changes only
    // when a window closes.
    return g.last_battle_activity;
}

// The game's own news (battle activity, the siege planner's warnings) is
// reset by the start of a game and a load (reset_battle_news): only this
// machine's count of jester pages goes with the music.
void reset_music_facts(int32_t) { g_screen_state.jester_views = 0; }

void show_panel_message(int32_t slot, int32_t message, int32_t ms) {
    // Slots count from 1: slot 1 gives overlay 4 and slot 2 gives 5, the higher text. A message of
    // 0 shows nothing, and a negative time keeps the text until it is hidden.
    show_overlay_for(OVERLAY_INFO_TEXT + slot - 1, message, ms);
}

}  // namespace

void install_platform_hooks() {
    SoundGameHooks& h = g_sound_game_hooks;
    h.facts = sound_facts;
    h.game_paused = sound_game_paused;
    h.listener = sound_listener;
    h.wind = sound_wind;
    h.take_siege_news = take_siege_news;
    h.take_music_news = take_music_news;
    h.battle_window = battle_window;
    h.reset_music_facts = reset_music_facts;
    g_show_panel_message = show_panel_message;
}

void note_panel_video_end(VideoPlayer& player) {
    // The flag is consumed here, so calling this repeatedly acts once for each closing.
    if (player.panel_closed == 0) return;
    player.panel_closed = 0;
    g_screen_state.panel_video = 0;
    g_screen_state.panel_redraw = 1;
}

}  // namespace vk
