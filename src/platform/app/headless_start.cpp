/*
 * Checks a map file in memory, sets the shared game state for a single-player custom game and
 * starts the scenario, then can report how the local lord stands. The start goes from cheap
 * refusals (unreadable file, bad side or level, wrong class of map) to changes of the global
 * session, army, level and mode, and only then to the start itself. The report reads the same
 * globals, so it is meant to follow a start and the ticks run after it.
 */
#include "platform/app/headless_start.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "net/game_facts.h"
#include "net/game_load_steps.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/music_director.h"
#include "ui/frontend/army_purchase.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/platform_hooks.h"
#include "ui/screens.h"
#include "world/world_chunks.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vk {

namespace {

bool read_whole_file(const char* path, std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    uint8_t buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // fread gives 0 both at the end of the file and on an error, so ferror tells them apart; an
    // empty file counts as read, with no bytes added.
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

// The file's name without its folders: the map's name in its record.
const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

}  // namespace

bool headless_is_map_file(const char* path) {
    const size_t n = path != nullptr ? std::strlen(path) : 0;
    // Shorter names would put e before the start of the string; a null path has length 0 and ends
    // here too.
    if (n < 4) return false;
    const char* e = path + n - 4;
    // Setting bit 0x20 turns a capital into its small letter: 'M' is 0x4D and becomes 0x6D, 'm'.
    return e[0] == '.' && (e[1] | 0x20) == 'm' && (e[2] | 0x20) == 'a' && (e[3] | 0x20) == 'p';
}

int32_t headless_start_map(const char* path, int32_t side, int32_t level, const int32_t* bought) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(path, bytes)) {
        std::fprintf(stderr, "%s: refused: cannot be opened\n", path);
        return 0;
    }
    // The side must be 1 or 2 on every map, though only a siege uses it below.
    if (side < 1 || side > 2 || level < 0 || level > 3) {
        std::fprintf(stderr, "%s: refused: side %d or level %d out of range\n", path, side, level);
        return 0;
    }
    // The map's class, as the custom list reads it from the header.
    SaveFileReader& reader = g_save_file_reader;
    if (reader.read_save_header_from(bytes.data(), bytes.size(), false) != SAVE_OK) {
        std::fprintf(stderr, "%s: refused: not a readable map\n", path);
        return 0;
    }
    const int32_t tab = custom_tab_of_scenario_type(reader.preview.values.scenario_type);
    if (tab < 0 || reader.preview.values.multiplayer != 0) {
        std::fprintf(stderr, "%s: refused: not a single-player scenario map\n", path);
        return 0;
    }
    install_world_load_step();
    install_music_load_steps();
    install_game_load_steps();
    // A single-player custom game on the side chosen (only a siege has two);
    // an attacker leads the army bought, or without one the map's own troops.
    NetSession& net = g_net_session;
    net.networked = 0;
    net.is_host = 1;
    // An attacker plays slot 2; on other classes side 2 still gives slot 1.
    net.local_slot = tab == CUSTOM_TAB_SIEGE ? side : 1;
    clear_army();
    // The array must hold at least ARMY_UNITS counts; a defender's or another class's counts are
    // ignored and the army stays cleared.
    if (bought != nullptr && tab == CUSTOM_TAB_SIEGE && side == 2) {
        std::copy(bought, bought + ARMY_UNITS, g_army.army_values);
        g_army.custom_army_on = 1;
    }
    level_choice = tab == CUSTOM_TAB_FREE_BUILD ? 1 : level;
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    for (int16_t& f : g_scenario.feature_switches) f = 1;
    for (int16_t& p : g_scenario.panel_options) p = 1;
    // Starts from the bytes already checked, so the file is read once. On a failure the session,
    // army and mode set above keep their new values.
    if (scenario_start_map_bytes(base_name(path), bytes.data(), bytes.size()) != SAVE_OK) return 0;
    g_game_facts.campaign_phase = 1;
    apply_custom_start(tab);
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    game_paused = 0;
    return 1;
}

void headless_print_scenario(std::FILE* out) {
    const int32_t local = g_net_session.local_slot;
    const LordRecord* l = g_lords_state.lord(local);
    if (l == nullptr) return;
    // One entry more than the slots, so that a lord's number is the index; entry 0 stays unused.
    int32_t troops[MAX_PLAYER_SLOTS + 1] = {};
    const ChimpManager& people = g_chimp_manager;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
        const Chimp& p = people.slots[c];
        if (p.status == CHIMP_ACTIVE && p.dying == 0 && p.military != 0 && p.player >= 1 &&
            p.player <= MAX_PLAYER_SLOTS)
            ++troops[p.player];
    }
    static constexpr const char* OUTCOME[3] = {"playing", "won", "lost"};
    // An outcome outside 0..2 is shown as "playing", which keeps the index inside OUTCOME.
    const int32_t o = l->outcome >= 0 && l->outcome <= 2 ? l->outcome : 0;
    std::fprintf(out, "scenario: lord %d %s, date %d/%d, troops", local, OUTCOME[o], g_lords_state.game.scenario_month,
                 g_lords_state.game.scenario_year);
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (troops[k] != 0) std::fprintf(out, " lord %d: %d", k, troops[k]);
    std::fprintf(out, "\n");
}

}  // namespace vk
