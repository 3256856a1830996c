// The data kit's music: every file of the music track table as a short
// generated tune, distinct per file, in the game's music format (headerless
// mono IMA ADPCM at 22,050 samples per second in 512-byte blocks,
// platform/sound/ima_adpcm.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::datakit {

// The tune of one music file, as mono samples at 22,050 Hz; `seed` picks
// its notes and tempo.
std::vector<int16_t> make_tune(uint32_t seed, int32_t seconds);

// The samples encoded in whole 512-byte blocks (the last one short).
std::vector<uint8_t> encode_music(const std::vector<int16_t>& samples);

// Writes every distinct file of the track table under fx/music/.
bool write_music_files(const std::string& data_folder);

}  // namespace vk::datakit
