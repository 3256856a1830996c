/*
 * Turns each distinct file name of the music track table into a short synthetic tune and writes it
 * as ADPCM. The name is hashed to a seed, the seed drives a small random generator that picks
 * tempo, key and notes, and the samples are then encoded block by block. Nothing depends on a
 * clock or on table order, so a name gives the same tune on each run.
 */
#include "music_writer.h"

#include "datakit.h"
#include "platform/sound/ima_adpcm.h"
#include "platform/sound/music_director.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vk::datakit {

namespace {

constexpr int32_t RATE = 22050;
constexpr int32_t TUNE_SECONDS = 3;
constexpr double PI = 3.14159265358979323846;

// A pentatonic scale from A3 (220 Hz), two octaves, in semitones.
constexpr int32_t SCALE[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};

uint32_t name_seed(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// The game's name "fx\music\a.raw" as the kit's "fx/music/a.raw".
std::string kit_name(const char* game_name) {
    std::string s = game_name;
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

}  // namespace

std::vector<int16_t> make_tune(uint32_t seed, int32_t seconds) {
    // Setting the low bit makes seeds 2 and 3 give the same tune. The draws run in a fixed order,
    // tempo, key, then notes, so an added draw changes all that follow it.
    uint32_t state = seed | 1u;
    auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        // The high half is used because the low bits of such a generator repeat after short
        // cycles.
        return (state >> 16) % n;
    };
    // Eighth notes at 90 to 150 beats a minute; a drone a fifth below the tonic.
    const int32_t note_samples = RATE * 30 / static_cast<int32_t>(90 + next(61));
    const double tonic = 220.0 * std::pow(2.0, static_cast<double>(next(7)) / 12.0);
    std::vector<int16_t> out(static_cast<size_t>(RATE) * static_cast<size_t>(seconds));
    double phase = 0, drone = 0;
    double frequency = tonic;
    for (size_t i = 0; i < out.size(); ++i) {
        const int32_t in_note = static_cast<int32_t>(i % static_cast<size_t>(note_samples));
        // True at sample 0 as well, so the first note is drawn before anything sounds.
        if (in_note == 0) {
            const int32_t step = SCALE[next(std::size(SCALE))];
            frequency = tonic * std::pow(2.0, step / 12.0);
        }
        const double t = static_cast<double>(in_note) / note_samples;
        // Rises over the first twentieth of the note, then decays to about 0.05 at its end, which
        // softens the step to the next.
        const double envelope = std::min(1.0, t * 20.0) * std::exp(-3.0 * t);
        // Phase is accumulated rather than computed from the sample index, so a change of
        // frequency causes no jump in the wave.
        phase += 2 * PI * frequency / RATE;
        drone += 2 * PI * tonic * 2.0 / 3.0 / RATE;
        const double v = 9000.0 * envelope * std::sin(phase) + 2500.0 * std::sin(drone);
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
    }
    return out;
}

std::vector<uint8_t> encode_music(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    int32_t step_index = 0;
    for (size_t at = 0; at < samples.size(); at += IMA_BLOCK_SAMPLES) {
        // Three seconds rarely fill whole blocks, so the last one takes just the samples left.
        const auto count = static_cast<int32_t>(std::min<size_t>(IMA_BLOCK_SAMPLES, samples.size() - at));
        uint8_t block[IMA_BLOCK_BYTES];
        const int32_t bytes = ima_encode_block(samples.data() + at, count, step_index, block);
        out.insert(out.end(), block, block + bytes);
    }
    return out;
}

bool write_music_files(const std::string& data_folder) {
    std::set<std::string> written;
    for (const MusicTrack& track : MUSIC_TRACKS) {
        if (track.file[0] == '\0') continue;
        const std::string name = kit_name(track.file);
        // Tracks may share a file; the first one writes it and later ones are skipped.
        if (!written.insert(name).second) continue;
        const std::vector<uint8_t> bytes = encode_music(make_tune(name_seed(name), TUNE_SECONDS));
        if (!write_file(data_folder, name, bytes.data(), bytes.size())) return false;
    }
    return true;
}

}  // namespace vk::datakit
