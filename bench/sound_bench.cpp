// Speed of the mixer: one second of audio with every voice and stream busy.
#include "platform/sound/ima_adpcm.h"
#include "platform/sound/mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int32_t RATE = 22050;
constexpr int32_t DEVICE_FRAMES = 1024;  // what the sound device asks for at a time

std::vector<int16_t> tone(int32_t frames, double pitch) {
    std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
    for (int32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(6000 * std::sin(i * pitch));
        s[2 * static_cast<size_t>(i)] = v;
        s[2 * static_cast<size_t>(i) + 1] = static_cast<int16_t>(-v);
    }
    return s;
}

// 31 voices, four disk streams and the music sample (refilled from ADPCM as
// its buffers free up) mixed for one second, in the device's blocks: the
// time of one iteration is the cost of one second of audio.
void BM_mix_31_voices_5_streams_one_second(benchmark::State& state) {
    vk::Mixer mixer;
    std::vector<std::vector<int16_t>> sounds;
    for (int32_t v = 1; v < vk::MIX_VOICES; ++v) sounds.push_back(tone(RATE * 2 + v * 37, 0.01 * v));
    for (int32_t v = 1; v < vk::MIX_VOICES; ++v) {
        mixer.voice_set_volume_pan(v, 40 + v, (v * 4) % 128);
        mixer.voice_start(v, sounds[static_cast<size_t>(v - 1)].data(),
                          static_cast<int32_t>(sounds[static_cast<size_t>(v - 1)].size() / 2), 0);
    }
    for (int32_t s = 1; s < vk::MIX_STREAMS; ++s) mixer.stream_start(s, tone(RATE * 3, 0.02 * s), 90, 0);

    std::vector<int16_t> music(static_cast<size_t>(vk::IMA_BLOCK_SAMPLES) * 128);
    for (size_t i = 0; i < music.size(); ++i)
        music[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.03));
    std::vector<uint8_t> adpcm;
    int32_t index = 0;
    for (size_t at = 0; at < music.size(); at += vk::IMA_BLOCK_SAMPLES) {
        uint8_t block[vk::IMA_BLOCK_BYTES];
        vk::ima_encode_block(music.data() + at, vk::IMA_BLOCK_SAMPLES, index, block);
        adpcm.insert(adpcm.end(), block, block + vk::IMA_BLOCK_BYTES);
    }
    mixer.music_init(100);

    std::vector<int16_t> out(DEVICE_FRAMES * 2);
    auto one_second = [&] {
        for (int32_t done = 0; done < RATE; done += DEVICE_FRAMES) {
            for (int32_t b = mixer.music_buffer_ready(); b >= 0; b = mixer.music_buffer_ready())
                mixer.music_load_buffer(b, adpcm.data(), static_cast<int32_t>(adpcm.size()));
            mixer.render(out.data(), DEVICE_FRAMES);
            benchmark::DoNotOptimize(out.data());
        }
    };
    one_second();  // the first second, untimed
    for (auto _ : state) one_second();
}
BENCHMARK(BM_mix_31_voices_5_streams_one_second)->Unit(benchmark::kMillisecond);

void BM_ima_decode_64k(benchmark::State& state) {
    std::vector<uint8_t> data(65536, 0x5A);
    for (size_t i = 0; i < data.size(); i += vk::IMA_BLOCK_BYTES) data[i + 2] = 40;
    std::vector<int16_t> out(static_cast<size_t>(vk::ima_samples_for_bytes(65536)));
    vk::ima_decode(data.data(), 65536, out.data());  // the first run, untimed
    for (auto _ : state) {
        benchmark::DoNotOptimize(vk::ima_decode(data.data(), 65536, out.data()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 65536);
}
BENCHMARK(BM_ima_decode_64k);

}  // namespace
