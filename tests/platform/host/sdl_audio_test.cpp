// The SDL host's sound: WAV decoding through SDL and the output device
// (SDL's "disk" driver writes what the device plays into a file).
#include "platform/host/sdl_host.h"
#include "platform/sound/ima_adpcm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace vk {
namespace {

void put_u16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put_u32(std::string& s, uint32_t v) {
    put_u16(s, v & 0xFFFF);
    put_u16(s, v >> 16);
}

// A WAV file: fmt chunk fields and the data bytes.
std::string wav(uint32_t format, uint32_t channels, uint32_t rate, uint32_t bits, uint32_t block_align,
                const std::string& data, const std::string& extra = "") {
    std::string fmt;
    put_u16(fmt, format);
    put_u16(fmt, channels);
    put_u32(fmt, rate);
    put_u32(fmt, rate * block_align);
    put_u16(fmt, block_align);
    put_u16(fmt, bits);
    fmt += extra;
    std::string s = "RIFF";
    put_u32(s, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
    s += "WAVEfmt ";
    put_u32(s, static_cast<uint32_t>(fmt.size()));
    s += fmt;
    s += "data";
    put_u32(s, static_cast<uint32_t>(data.size()));
    s += data;
    return s;
}

std::string pcm16(const std::vector<int16_t>& samples) {
    std::string d;
    for (int16_t v : samples) put_u16(d, static_cast<uint16_t>(v));
    return d;
}

TEST(SdlAudio, PcmAtTheMixersFormatDecodesUnchanged) {
    SdlHost host;
    std::vector<int16_t> samples;
    for (int i = 0; i < 500; ++i) {
        samples.push_back(static_cast<int16_t>(i * 50));
        samples.push_back(static_cast<int16_t>(-i * 50));
    }
    const std::string file = wav(1, 2, AUDIO_RATE, 16, 4, pcm16(samples));
    std::vector<int16_t> out;
    ASSERT_TRUE(host.decode_wav(file.data(), file.size(), out));
    EXPECT_EQ(out, samples);
}

// Mono 16-bit PCM at the mixer's rate: each sample on both sides, exactly;
// chunks before the samples (odd sizes padded) are stepped over.
TEST(SdlAudio, MonoPcmAtTheMixersRateIsDoubledExactly) {
    SdlHost host;
    const std::vector<int16_t> samples = {32767, -32768, 1, -1, 12345, 0, -20000};
    std::string file = wav(1, 1, AUDIO_RATE, 16, 2, pcm16(samples));
    std::vector<int16_t> out;
    ASSERT_TRUE(host.decode_wav(file.data(), file.size(), out));
    ASSERT_EQ(out.size(), 2 * samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(out[2 * i], samples[i]) << i;
        EXPECT_EQ(out[2 * i + 1], samples[i]) << i;
    }
    // A three-byte chunk (and its pad byte) between the format and the data.
    const size_t data_at = file.find("data");
    std::string odd = "LIST";
    put_u32(odd, 3);
    odd += std::string("abc") + '\0';
    file.insert(data_at, odd);
    const uint32_t riff = static_cast<uint32_t>(file.size() - 8);
    for (int b = 0; b < 4; ++b) file[4 + b] = static_cast<char>((riff >> (8 * b)) & 0xFF);
    ASSERT_TRUE(host.decode_wav(file.data(), file.size(), out));
    EXPECT_EQ(out.size(), 2 * samples.size());
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[3], -32768);
    // A trailing odd byte of the samples is no frame.
    const std::string cut = wav(1, 1, AUDIO_RATE, 16, 2, pcm16(samples) + "x");
    ASSERT_TRUE(host.decode_wav(cut.data(), cut.size(), out));
    EXPECT_EQ(out.size(), 2 * samples.size());
}

TEST(SdlAudio, OtherRatesDepthsAndLayoutsAreConverted) {
    SdlHost host;
    // 8-bit mono at 11,025 Hz: twice the frames, on both sides, 16-bit.
    std::string data(1000, static_cast<char>(128 + 64));
    const std::string file = wav(1, 1, 11025, 8, 1, data);
    std::vector<int16_t> out;
    ASSERT_TRUE(host.decode_wav(file.data(), file.size(), out));
    EXPECT_NEAR(static_cast<double>(out.size()) / 2, 2000, 40);
    EXPECT_NEAR(out[2 * 1000], 64 * 256, 300);
    EXPECT_EQ(out[2 * 1000], out[2 * 1000 + 1]);
}

TEST(SdlAudio, ImaAdpcmWavDecodesAsTheMusicDecoderDoes) {
    // One mono IMA ADPCM WAV block of 512 bytes is laid out as a music block.
    std::vector<int16_t> tone(2 * IMA_BLOCK_SAMPLES);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(9000 * std::sin(static_cast<double>(i) * 0.07));
    std::string data;
    int32_t index = 0;
    for (size_t at = 0; at < tone.size(); at += IMA_BLOCK_SAMPLES) {
        uint8_t block[IMA_BLOCK_BYTES];
        ASSERT_EQ(ima_encode_block(tone.data() + at, IMA_BLOCK_SAMPLES, index, block), IMA_BLOCK_BYTES);
        data.append(reinterpret_cast<const char*>(block), IMA_BLOCK_BYTES);
    }
    std::string extra;
    put_u16(extra, 2);                  // extension size
    put_u16(extra, IMA_BLOCK_SAMPLES);  // samples per block
    const std::string file = wav(0x11, 1, AUDIO_RATE, 4, IMA_BLOCK_BYTES, data, extra);

    std::vector<int16_t> ours(tone.size());
    ASSERT_EQ(ima_decode(reinterpret_cast<const uint8_t*>(data.data()), static_cast<int64_t>(data.size()), ours.data()),
              static_cast<int64_t>(tone.size()));
    SdlHost host;
    std::vector<int16_t> sdl;
    ASSERT_TRUE(host.decode_wav(file.data(), file.size(), sdl));
    ASSERT_EQ(sdl.size(), 2 * tone.size());
    for (size_t i = 0; i < tone.size(); ++i) {
        ASSERT_NEAR(sdl[2 * i], ours[i], 1) << i;  // the mono to stereo step may round
        ASSERT_EQ(sdl[2 * i], sdl[2 * i + 1]);
    }
}

TEST(SdlAudio, MalformedFilesAreRefused) {
    SdlHost host;
    const std::string good = wav(1, 2, AUDIO_RATE, 16, 4, pcm16(std::vector<int16_t>(100, 7)));
    std::vector<std::string> bad = {
        "",
        "RIFF",
        good.substr(0, 30),                                    // cut inside the format
        wav(1, 0, AUDIO_RATE, 16, 4, pcm16({1, 2, 3, 4})),     // no channels
        wav(1, 2, AUDIO_RATE, 13, 4, pcm16({1, 2, 3, 4})),     // 13-bit samples
        wav(1, 2, 0, 16, 4, pcm16({1, 2, 3, 4})),              // no rate
        wav(0x55, 2, AUDIO_RATE, 16, 4, pcm16({1, 2, 3, 4})),  // a format SDL does not read
        std::string(200, 'x'),
        wav(1, 1, 48000, 8, 1, std::string(1, 'x')),  // shorter than one frame at 22,050 Hz
    };
    std::string lying = good;
    lying[40] = static_cast<char>(0xFF);  // the data chunk claims more than the file holds
    lying[41] = static_cast<char>(0xFF);
    lying[42] = static_cast<char>(0xFF);
    lying[43] = static_cast<char>(0x7F);
    for (size_t i = 0; i < bad.size(); ++i) {
        std::vector<int16_t> out(3, 1);
        EXPECT_FALSE(host.decode_wav(bad[i].data(), bad[i].size(), out)) << i;
        EXPECT_TRUE(out.empty()) << i;
    }
    // SDL reads a data chunk that claims too much up to the file's end.
    std::vector<int16_t> out;
    if (host.decode_wav(lying.data(), lying.size(), out)) {
        EXPECT_LE(out.size(), 200u);
    }
    EXPECT_FALSE(host.decode_wav(nullptr, 10, out));
}

// Found by wav_fuzz: a file of a few hundred bytes whose data chunk claims
// 2.5 GB made SDL's reader reserve the claimed length. It decodes as the
// file holding the same samples with their true length.
TEST(SdlAudio, DataChunkClaimingGigabytesDecodesWhatTheFileHolds) {
    SdlHost host;
    std::string samples;
    for (int i = 0; i < 350; ++i) samples.push_back(static_cast<char>(128 + (i * 7) % 64));
    const std::string honest = wav(1, 1, 11025, 8, 1, samples);
    std::string lying = honest;
    lying[40] = 0x4F;  // a data length of 0x9700044F
    lying[41] = 0x04;
    lying[42] = 0x00;
    lying[43] = static_cast<char>(0x97);
    std::vector<int16_t> expected, out;
    ASSERT_TRUE(host.decode_wav(honest.data(), honest.size(), expected));

    // SDL's allocations during the decode, the largest kept.
    static SDL_malloc_func malloc_of_sdl;
    static SDL_calloc_func calloc_of_sdl;
    static SDL_realloc_func realloc_of_sdl;
    static SDL_free_func free_of_sdl;
    static size_t largest;
    SDL_GetMemoryFunctions(&malloc_of_sdl, &calloc_of_sdl, &realloc_of_sdl, &free_of_sdl);
    largest = 0;
    SDL_SetMemoryFunctions(
        [](size_t n) {
            largest = std::max(largest, n);
            return malloc_of_sdl(n);
        },
        [](size_t k, size_t n) {
            largest = std::max(largest, k * n);
            return calloc_of_sdl(k, n);
        },
        [](void* p, size_t n) {
            largest = std::max(largest, n);
            return realloc_of_sdl(p, n);
        },
        free_of_sdl);
    const bool decoded = host.decode_wav(lying.data(), lying.size(), out);
    SDL_SetMemoryFunctions(malloc_of_sdl, calloc_of_sdl, realloc_of_sdl, free_of_sdl);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(out, expected);
    EXPECT_LT(largest, size_t{1} << 20);
}

// The largest allocation SDL makes while a function runs.
template <class F>
size_t largest_sdl_allocation(F f) {
    static SDL_malloc_func malloc_of_sdl;
    static SDL_calloc_func calloc_of_sdl;
    static SDL_realloc_func realloc_of_sdl;
    static SDL_free_func free_of_sdl;
    static size_t largest;
    SDL_GetMemoryFunctions(&malloc_of_sdl, &calloc_of_sdl, &realloc_of_sdl, &free_of_sdl);
    largest = 0;
    SDL_SetMemoryFunctions(
        [](size_t n) {
            largest = std::max(largest, n);
            return malloc_of_sdl(n);
        },
        [](size_t k, size_t n) {
            largest = std::max(largest, k * n);
            return calloc_of_sdl(k, n);
        },
        [](void* p, size_t n) {
            largest = std::max(largest, n);
            return realloc_of_sdl(p, n);
        },
        free_of_sdl);
    f();
    SDL_SetMemoryFunctions(malloc_of_sdl, calloc_of_sdl, realloc_of_sdl, free_of_sdl);
    return largest;
}

// SDL's reader also takes a file that starts at "WAVE", without the RIFF
// header (its chunks from byte 4), and reserves what its data chunk claims:
// 44 bytes asked for 2 GiB. The game reads only RIFF files: this form is
// refused before SDL sees it.
TEST(SdlAudio, AFileStartingAtWaveIsRefusedBeforeSdlReadsIt) {
    std::string samples;
    for (int i = 0; i < 350; ++i) samples.push_back(static_cast<char>(128 + (i * 7) % 64));
    const std::string riff = wav(1, 1, 11025, 8, 1, samples);
    const std::string bare = riff.substr(8);  // "WAVE", then the chunks
    ASSERT_EQ(bare.compare(0, 8, "WAVEfmt "), 0);
    // The form SDL takes (so the guard has to know it).
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(
        SDL_LoadWAV_RW(SDL_RWFromConstMem(bare.data(), static_cast<int>(bare.size())), 1, &spec, &buffer, &length),
        nullptr)
        << SDL_GetError();
    EXPECT_EQ(length, 350u);
    SDL_FreeWAV(buffer);

    SdlHost host;
    std::vector<int16_t> out(3, 1);
    EXPECT_FALSE(host.decode_wav(bare.data(), bare.size(), out));
    EXPECT_TRUE(out.empty());
    // 44 bytes whose data chunk claims 2 GiB.
    std::string lying = bare.substr(0, 4 + 8 + 16);
    lying += "data";
    put_u32(lying, 0x7FFFFFF0u);
    lying += std::string(44 - lying.size(), '\x80');
    ASSERT_EQ(lying.size(), 44u);
    bool decoded = true;
    const size_t largest = largest_sdl_allocation([&] { decoded = host.decode_wav(lying.data(), lying.size(), out); });
    EXPECT_FALSE(decoded);
    EXPECT_LT(largest, size_t{1} << 20);
    // The RIFF file of the same samples decodes.
    EXPECT_TRUE(host.decode_wav(riff.data(), riff.size(), out));
}

// Counts frames: left = frame number, right = its negation.
class Counter : public AudioSource {
public:
    std::atomic<int32_t> next{0};
    void render(int16_t* out, int32_t frames) override {
        for (int32_t i = 0; i < frames; ++i) {
            const int32_t n = next.fetch_add(1) & 0x3FFF;
            out[2 * i] = static_cast<int16_t>(n);
            out[2 * i + 1] = static_cast<int16_t>(-n);
        }
    }
};

TEST(SdlAudio, DevicePlaysWhatTheSourceRenders) {
    char folder[] = "/tmp/vk-audio-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    {
        SdlHost host;
        Counter counter;
        ASSERT_TRUE(host.open_audio(&counter)) << SDL_GetError();
        EXPECT_FALSE(host.open_audio(&counter));  // one device at a time
        // The device's thread plays at its own pace (4,096 frames take
        // about 0.2 s); a busy machine only slows it. A bound on a device
        // that never plays, not a timing.
        for (int i = 0; i < 6000 && counter.next.load() < 4096; ++i) SDL_Delay(10);
        host.close_audio();
        EXPECT_GE(counter.next.load(), 4096);
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<int16_t> played;
    int16_t frame[2];
    while (std::fread(frame, 4, 1, f) == 1) played.insert(played.end(), frame, frame + 2);
    std::fclose(f);
    std::remove(path.c_str());
    rmdir(folder);
    const size_t frames = played.size() / 2;
    // SDL opens the device paused, and its thread plays silence until
    // open_audio unpauses it: on a busy machine a buffer or more of it can
    // come first. Before the source's first frame (0, 0), the device played
    // only whole buffers of silence (1,024 frames each, as the host asks);
    // from it on, every frame the source rendered, in order.
    size_t first_sound = 0;
    while (first_sound < frames && played[2 * first_sound] == 0 && played[2 * first_sound + 1] == 0) ++first_sound;
    ASSERT_GE(first_sound, 1u) << "the source's first frame (0, 0) was not played";
    ASSERT_LT(first_sound, frames) << "the device played only silence";
    const size_t start = first_sound - 1;
    EXPECT_EQ(start % 1024, 0u) << start << " frames of silence came first";
    ASSERT_GE(frames - start, 4096u) << frames << " frames in all, " << start << " of them silence first";
    for (int32_t i = 0; i < 4096; ++i) {
        ASSERT_EQ(played[2 * (start + i)], i) << i;
        ASSERT_EQ(played[2 * (start + i) + 1], -i) << i;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace vk
