// The music director's track table. The director itself is part of the
// sound system (set_music_track, update_music, music_file_ended); so far it
// starts requested tracks and runs their fades; the peace cycle, the battle
// pieces and the siege warnings join it later.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t MUSIC_TRACK_COUNT = 47;

struct MusicTrack {
    const char* file;  // "" for track 0
    bool once;         // plays once; otherwise endlessly
};

extern const MusicTrack MUSIC_TRACKS[MUSIC_TRACK_COUNT];

}  // namespace vk
