// The data kit's sounds: every effect and ambience file the game names, as
// short generated tones and noise bursts (distinct per effect group), in
// several WAV formats; every speech file, saying its words in the espeak-ng
// speech synthesiser's voice (the kit has no other voice: without it the
// kit stops); and "fx\volume.txt".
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

// The program that says the kit's spoken lines (found on PATH).
constexpr const char* SPEECH_SYNTHESISER = "espeak-ng";
// Whether the speech synthesiser is on PATH.
bool speech_synthesiser_present();

// Spoken files: each path (relative to the data folder) says its words in
// the speech synthesiser's voice. False, with a line on standard error
// naming the file, when a line was not said.
bool write_spoken_files(const std::string& data_folder, const std::vector<std::string>& paths,
                        const std::vector<std::string>& words);

}  // namespace vk::datakit
