// The SDL host's sound: the output device and WAV decoding.
#include "platform/host/sdl_host.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vk {

namespace {

constexpr int AUDIO_DEVICE_FRAMES = 1024;  // about 46 ms per callback
// A sound whose conversion needs more memory than this is refused.
constexpr int64_t CONVERT_BYTES_MAX = 512LL * 1024 * 1024;

uint32_t le16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }

// The one form of WAV file the game reads: a RIFF header whose form is WAVE,
// then the chunks. SDL's reader also takes a file that starts at "WAVE"
// (no RIFF header, the chunks from byte 4) and reserves whatever its chunks
// claim: such files, and anything else, never reach it.
bool is_riff_wave(const uint8_t* p, size_t size) {
    return size >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0;
}

// Plain 16-bit PCM at the mixer's rate, mono or stereo, whose chunks all lie
// inside the file: most of the game's sounds. Such a file needs no
// conversion but the doubling of a mono sample, done here at once; true
// when the file was of that kind and `out` holds its frames. Any other file
// (another format, rate or depth, a chunk that runs past the end) is left
// to SDL's reader and converter.
bool decode_plain_pcm(const uint8_t* p, size_t size, std::vector<int16_t>& out) {
    if (!is_riff_wave(p, size)) return false;
    uint32_t channels = 0;
    size_t at = 12;
    while (size - at >= 8) {
        const size_t length = le32(p + at + 4);
        const size_t body = at + 8;
        if (length > size - body) return false;
        if (std::memcmp(p + at, "fmt ", 4) == 0) {
            if (length < 16 || le16(p + body) != 1 || le32(p + body + 4) != AUDIO_RATE || le16(p + body + 14) != 16)
                return false;
            channels = le16(p + body + 2);
            if ((channels != 1 && channels != 2) || le16(p + body + 12) != 2 * channels) return false;
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            if (channels == 0) return false;
            const size_t frames = length / (2 * channels);
            if (frames == 0) return false;
            out.resize(2 * frames);
            const uint8_t* in = p + body;
            if (channels == 2) {
                for (size_t i = 0; i < 2 * frames; ++i) out[i] = static_cast<int16_t>(le16(in + 2 * i));
            } else {
                for (size_t i = 0; i < frames; ++i)
                    out[2 * i] = out[2 * i + 1] = static_cast<int16_t>(le16(in + 2 * i));
            }
            return true;
        }
        at = body + length + (length & 1);  // chunks are padded to even sizes
        if (at > size) return false;
    }
    return false;
}

// SDL's reader reserves the length a chunk claims before it reads the
// chunk: a chunk that claims more than the file holds is cut, in a copy, to
// the file's end (where SDL's reader would stop reading it), so that a small
// file cannot make it reserve gigabytes. False when no chunk needed it.
bool cut_chunks_to_file(const uint8_t* p, size_t size, std::vector<uint8_t>& copy) {
    if (!is_riff_wave(p, size)) return false;
    size_t at = 12;
    while (size - at >= 8) {
        const size_t length = le32(p + at + 4);
        const size_t body = at + 8;
        if (length > size - body) {
            copy.assign(p, p + size);
            const size_t held = size - body;
            for (int i = 0; i < 4; ++i) copy[at + 4 + i] = static_cast<uint8_t>(held >> (8 * i));
            return true;
        }
        at = body + length + (length & 1);
        if (at > size) return false;
    }
    return false;
}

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
    if (decode_plain_pcm(static_cast<const uint8_t*>(bytes), size, out)) return true;
    out.clear();
    if (!is_riff_wave(static_cast<const uint8_t*>(bytes), size)) return false;
    std::vector<uint8_t> cut;
    if (cut_chunks_to_file(static_cast<const uint8_t*>(bytes), size, cut)) bytes = cut.data();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (rw == nullptr) return false;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length) == nullptr) return false;
    // Whole frames of the file's format only.
    const Uint32 frame_bytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (frame_bytes > 0) length -= length % frame_bytes;
    SDL_AudioCVT cvt;
    const int built = frame_bytes > 0 ? SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                                          AUDIO_CHANNELS, AUDIO_RATE)
                                      : -1;
    const int64_t work = static_cast<int64_t>(length) * (built == 1 ? cvt.len_mult : 1);
    bool ok = built >= 0 && length > 0 && work <= CONVERT_BYTES_MAX;
    if (ok) {
        // The conversion works in place in a buffer len_mult times the input.
        std::vector<Uint8> work_buffer(static_cast<size_t>(work));
        std::memcpy(work_buffer.data(), buffer, length);
        int out_bytes = static_cast<int>(length);
        if (built == 1) {
            cvt.len = static_cast<int>(length);
            cvt.buf = work_buffer.data();
            ok = SDL_ConvertAudio(&cvt) == 0 && cvt.len_cvt >= 0 && static_cast<int64_t>(cvt.len_cvt) <= work;
            out_bytes = cvt.len_cvt;
        }
        // Whole stereo frames; a sound shorter than one frame decodes to nothing.
        ok = ok && out_bytes >= 4;
        if (ok) {
            out.resize(static_cast<size_t>(out_bytes) / 4 * 2);
            std::memcpy(out.data(), work_buffer.data(), out.size() * sizeof(int16_t));
        }
    }
    SDL_FreeWAV(buffer);
    if (!ok || out.empty()) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace vk
