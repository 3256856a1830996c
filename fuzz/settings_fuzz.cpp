// libFuzzer harness of the settings file (valdremark.cfg): the input is the
// file, read as the program reads it at start-up (load_settings: every field
// checked, a field out of range or past the end keeps its default) and
// applied to its owners. Every value applied must lie in its range, and the
// file the program then writes at exit (save_settings, through the atomic
// writer) must read back into the same values with no field refused.
// Seeds: the settings of a fresh program, whole and cut short, and a few
// values out of range.
#include "fuzz_support.h"

#include "ui/settings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace vk;

namespace {

bool in(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

void check_ranges(const SettingsValues& v) {
    const bool ok =
        in(v.game_speed, 10, 90) && in(v.show_tooltips, 0, 1) && in(v.screen_mode, 1, 4) && in(v.zoom, 0, 1) &&
        in(v.key_scroll_speed, 0, 2) && in(v.sound_enabled, 0, 1) && in(v.music_volume, 0, 100) &&
        in(v.effects_volume, 0, 100) && in(v.speech_volume, 0, 100) &&
        in(v.highest_military_mission, MILITARY_MISSION_FIRST, MILITARY_MISSION_LAST) &&
        in(v.highest_economic_mission, ECONOMIC_MISSION_FIRST, ECONOMIC_MISSION_LAST) && v.best_score >= 0 &&
        in(v.cursor_group, 0, 2) &&
        (v.autosave_minutes == 0 || v.autosave_minutes == 5 || v.autosave_minutes == 10 || v.autosave_minutes == 20);
    if (!ok) std::abort();
    for (int32_t l : v.levels)
        if (!in(l, 0, 3)) std::abort();
    // An address keeps up to SETTINGS_HISTORY_CHARS characters and its end.
    for (const auto& entry : v.address_history)
        if (std::memchr(entry, 0, sizeof entry) == nullptr) std::abort();
    if (std::memchr(v.player_name, 0, sizeof v.player_name) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::enter_scratch_data_folder({});
        return true;
    }();
    (void)ready;
    fuzz::write_file(SETTINGS_FILE_NAME, data, size);
    load_settings();
    const SettingsValues first = gather_settings();
    check_ranges(first);

    save_settings();
    const std::vector<uint8_t> written = settings_to_bytes(first);
    SettingsValues again;
    if (read_settings_bytes(written.data(), written.size(), again) != 0) std::abort();
    load_settings();
    const std::vector<uint8_t> reread = settings_to_bytes(gather_settings());
    if (reread != written) std::abort();
    return 0;
}
