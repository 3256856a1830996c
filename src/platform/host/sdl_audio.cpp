// The SDL host's sound: the output device and WAV decoding.
#include "platform/host/sdl_host.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace vk {

namespace {

constexpr int AUDIO_DEVICE_FRAMES = 1024;             // about 46 ms per callback
constexpr int DECODED_BYTES_MAX = 256 * 1024 * 1024;  // a longer sound is refused

}  // namespace

void SdlHost::audio_callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlHost*>(user);
    const int frames = len / 4;
    if (self->audio_source_ != nullptr && frames > 0) {
        self->audio_source_->render(reinterpret_cast<int16_t*>(stream), frames);
    } else {
        std::memset(stream, 0, static_cast<size_t>(len));
        return;
    }
    if (len % 4 != 0) std::memset(stream + frames * 4, 0, static_cast<size_t>(len % 4));
}

bool SdlHost::open_audio(AudioSource* source) {
    if (audio_device_ != 0 || source == nullptr) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "valdremark: no sound: %s\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = AUDIO_CHANNELS;
    want.samples = AUDIO_DEVICE_FRAMES;
    want.callback = &SdlHost::audio_callback;
    want.userdata = this;
    SDL_AudioSpec have;
    audio_source_ = source;
    audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_device_ == 0) {
        std::fprintf(stderr, "valdremark: no sound device: %s\n", SDL_GetError());
        audio_source_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(audio_device_, 0);
    return true;
}

void SdlHost::close_audio() {
    if (audio_device_ == 0) return;
    SDL_CloseAudioDevice(audio_device_);  // waits for the device's thread
    audio_device_ = 0;
    audio_source_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlHost::decode_wav(const void* bytes, size_t size, std::vector<int16_t>& out) {
    out.clear();
    if (bytes == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (rw == nullptr) return false;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length) == nullptr) return false;
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq,
                                                 AUDIO_S16SYS, AUDIO_CHANNELS, AUDIO_RATE);
    bool ok = stream != nullptr && length <= static_cast<Uint32>(INT_MAX) &&
              SDL_AudioStreamPut(stream, buffer, static_cast<int>(length)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    SDL_FreeWAV(buffer);
    if (ok) {
        const int available = SDL_AudioStreamAvailable(stream);
        ok = available >= 0 && available <= DECODED_BYTES_MAX;
        if (ok) {
            out.resize(static_cast<size_t>(available) / sizeof(int16_t));
            const int got = SDL_AudioStreamGet(stream, out.data(), available);
            ok = got >= 0;
            // Whole frames only.
            out.resize(ok ? static_cast<size_t>(got) / 4 * 2 : 0);
        }
    }
    if (stream != nullptr) SDL_FreeAudioStream(stream);
    if (!ok || out.empty()) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace vk
