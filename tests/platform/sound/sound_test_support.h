// Shared pieces of the sound tests: WAV and music file images, and a fixture
// with a local sound system and sound director on a scripted sound device
// in a scratch data folder.
#pragma once

#include "buildings/game_tick.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/sound/ima_adpcm.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "support/scripted_host.h"
#include "ui/platform_hooks.h"
#include "ui/screens.h"
#include "world/vegetation.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vk::test {

inline void put_u16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void put_u32(std::string& s, uint32_t v) {
    put_u16(s, v & 0xFFFF);
    put_u16(s, v >> 16);
}

// A 16-bit PCM WAV file of interleaved samples.
inline std::string wav_pcm16(const std::vector<int16_t>& samples, uint32_t channels, uint32_t rate = AUDIO_RATE) {
    std::string s = "RIFF";
    const auto data_bytes = static_cast<uint32_t>(samples.size() * 2);
    put_u32(s, 36 + data_bytes);
    s += "WAVEfmt ";
    put_u32(s, 16);
    put_u16(s, 1);
    put_u16(s, channels);
    put_u32(s, rate);
    put_u32(s, rate * channels * 2);
    put_u16(s, channels * 2);
    put_u16(s, 16);
    s += "data";
    put_u32(s, data_bytes);
    for (int16_t v : samples) put_u16(s, static_cast<uint16_t>(v));
    return s;
}

// Mono sound of `frames` samples all equal to value.
inline std::string wav_constant(int32_t frames, int16_t value) {
    return wav_pcm16(std::vector<int16_t>(static_cast<size_t>(frames), value), 1);
}

// Music file bytes: samples encoded in IMA ADPCM blocks.
inline std::string music_file(const std::vector<int16_t>& samples) {
    std::string out;
    int32_t index = 0;
    for (size_t at = 0; at < samples.size(); at += IMA_BLOCK_SAMPLES) {
        const auto count = static_cast<int32_t>(std::min<size_t>(IMA_BLOCK_SAMPLES, samples.size() - at));
        uint8_t block[IMA_BLOCK_BYTES];
        const int32_t bytes = ima_encode_block(samples.data() + at, count, index, block);
        out.append(reinterpret_cast<const char*>(block), static_cast<size_t>(bytes));
    }
    return out;
}

// Mean of |sample| over the left channel of frames [from, to).
inline double mean_level(const std::vector<int16_t>& stereo, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += std::abs(static_cast<int>(stereo[2 * i]));
    return to > from ? sum / static_cast<double>(to - from) : 0.0;
}

class SoundFixture : public ScratchFolder {
protected:
    ScriptedHost host_;
    std::unique_ptr<SoundSystem> sound_;
    std::unique_ptr<SoundDirector> director_;

    void SetUp() override {
        ScratchFolder::SetUp();
        host_.audio_ok = true;
        set_host(&host_);
        g_display.app_active = 1;
        g_display.restore_pending = 0;
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_world_view = WorldView{};
        g_world_map.rotation = 0;
        g_net_session = NetSession{};
        for (LordRecord& lord : g_lord_records) lord = LordRecord{};
        g_vegetation = Vegetation{};
        scenario_type = 0;
        game_paused = 0;
        install_platform_hooks();  // the sound follows the game as in the program
        sound_ = std::make_unique<SoundSystem>();
        director_ = std::make_unique<SoundDirector>();
        sound_->director = director_.get();
        director_->system = sound_.get();
        sound_->use_music_timer = false;  // the tests run the timer's callback
        sound_->start_sound_system();
        ASSERT_EQ(sound_->driver_open, 1);
    }

    void TearDown() override {
        sound_->stop_sound_system();
        director_.reset();
        sound_.reset();
        set_host(nullptr);
        g_display.app_active = 0;
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        ScratchFolder::TearDown();
    }

    // Writes a data file under the game's name ("fx\\a.wav").
    static void put_data(const std::string& game_name, const std::string& bytes) {
        std::string path = game_name;
        for (char& c : path)
            if (c == '\\') c = '/';
        put(path, bytes);
    }

    std::vector<int16_t> render(int32_t frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        if (host_.audio_source != nullptr) host_.audio_source->render(out.data(), frames);
        return out;
    }
};

}  // namespace vk::test
