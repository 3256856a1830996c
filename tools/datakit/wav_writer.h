// The data kit's sounds: every effect, ambience and speech file the game
// names, as short generated tones and noise bursts (distinct per effect
// group), in several WAV formats, and "fx\volume.txt".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::datakit {

// WAV formats the writer makes; the game reads them all (through SDL).
enum class WavFormat {
    Pcm16Mono22k,    // 16-bit mono, 22,050 Hz: the mixer's own rate
    Pcm8Mono11k,     // 8-bit mono, 11,025 Hz
    Pcm16Stereo44k,  // 16-bit stereo, 44,100 Hz
    ImaMono22k,      // IMA ADPCM mono, 22,050 Hz, 512-byte blocks
};

// A WAV file image of mono samples at 22,050 Hz, turned into the format
// (resampled by repeating or dropping samples, doubled for stereo).
std::vector<uint8_t> make_wav(const std::vector<int16_t>& samples, WavFormat format);

bool write_sound_files(const std::string& data_folder);

// Spoken files: each path (relative to the data folder) says its words, in
// the speech synthesiser's voice where it is installed, else as the kit's
// gliding tone.
bool write_spoken_files(const std::string& data_folder, const std::vector<std::string>& paths,
                        const std::vector<std::string>& words);

}  // namespace vk::datakit
