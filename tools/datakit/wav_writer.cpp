/*
 * Makes the kit's sounds and writes them as WAV files with a volume table. Effects and ambience
 * are computed sample by sample; speech comes from an external synthesiser, run as child processes
 * whose files are read back from a scratch folder. Both paths meet in 16-bit mono samples at
 * 22,050 Hz, which make_wav turns into one of four file formats. write_sound_files runs the steps
 * in a fixed order and stops at the first failure, leaving the files already written in place.
 */
#include "wav_writer.h"

#include "datakit.h"
#include "platform/sound/ima_adpcm.h"
#include "platform/sound/sound_tables.h"
#include "texts_campaign.h"
#include "texts_troops.h"
#include "texts_tutorial.h"
#include "texts_warnings.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; start_saying passes it on so that the synthesiser
// inherits the kit's environment.
extern char** environ;

namespace vk::datakit {

namespace {

// The rate of every sample buffer in here. make_wav derives 11,025 and 44,100 Hz from it by
// halving and doubling, so a new value changes those formats too.
constexpr int32_t RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// Low byte first, as RIFF wants it, whatever the byte order of the machine. Bits above the lowest
// 16 are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Builds the whole file in memory: the RIFF header, the fmt chunk with any extra bytes after its
// 16 fixed ones, then the data chunk. The caller must give a byte rate and block align that fit
// the format, as nothing is worked out or checked here.
std::vector<uint8_t> riff(uint32_t format, uint32_t channels, uint32_t rate, uint32_t bits, uint32_t block_align,
                          uint32_t byte_rate, const std::vector<uint8_t>& extra, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    const auto fmt_size = static_cast<uint32_t>(16 + extra.size());
    // Counts all that follows this field, the pad byte included. With plain PCM and 101 data bytes
    // it is 4 + 8 + 16 + 8 + 101 + 1 = 138, while the data chunk's own size stays 101.
    put32(out, static_cast<uint32_t>(4 + 8 + fmt_size + 8 + data.size() + (data.size() & 1)));
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
    put32(out, fmt_size);
    put16(out, format);
    put16(out, channels);
    put32(out, rate);
    put32(out, byte_rate);
    put16(out, block_align);
    put16(out, bits);
    out.insert(out.end(), extra.begin(), extra.end());
    for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
    put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(0);  // chunks are padded to even sizes
    return out;
}

// Small deterministic noise.
struct Noise {
    // The seed is the whole state, so the same group or loop and variant give the same samples on
    // each run.
    uint32_t state;
    double next() {
        // The unsigned arithmetic wraps at 32 bits by design. The lowest 8 bits are left out of
        // the result, since they repeat soonest in such a generator; the value runs from -1 to
        // just below 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<double>((state >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }
};

// Limits before it converts, because a value outside 16 bits would not survive the cast: 40000
// becomes 32767 and not a negative sample.
int16_t clip(double v) {
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<int16_t>(std::lround(v));
}

// A short effect: a tone or a noise burst with a quick attack and a decay;
// the group picks pitch and kind, the variant shifts the pitch a little.
std::vector<int16_t> effect_sound(int32_t group, int32_t variant) {
    // Lasts 100 to 200 ms by the group: group 3 gives 175 ms, which is 3858 samples.
    const int32_t count = RATE * (100 + (group % 5) * 25) / 1000;
    // Group 41 with variant 1 gives 180 + 23 + 40 = 243 Hz. The group's part starts again every 40
    // groups.
    const double pitch = 180.0 + 23.0 * (group % 40) + 40.0 * variant;
    const bool noisy = group % 3 == 0;
    Noise noise{static_cast<uint32_t>(group * 131 + variant * 7 + 1)};
    std::vector<int16_t> s(static_cast<size_t>(count));
    double low = 0;
    for (int32_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        // Rises over the first 60 samples, about 3 ms, so that the sound starts from zero without
        // a click, then decays faster or slower by the group.
        const double envelope = std::min(1.0, i / 60.0) * std::exp(-t * (8.0 + group % 7));
        double v = std::sin(2 * PI * pitch * t) + 0.3 * std::sin(2 * PI * pitch * 2.01 * t);
        if (noisy) {
            // A one-pole low-pass filter: low moves a small part of the way to each new noise
            // value. As just groups divisible by 3 are noisy, group % 9 is 0, 3 or 6 here and the
            // factor 0.05, 0.08 or 0.11.
            low += (noise.next() - low) * (0.05 + 0.01 * (group % 9));
            v = 0.4 * v + 2.5 * low;
        }
        s[static_cast<size_t>(i)] = clip(9000.0 * envelope * v);
    }
    return s;
}

// A loop of ambience, made to repeat without a click.
std::vector<int16_t> ambience_sound(int32_t loop, int32_t variant) {
    const int32_t count = RATE * 3 / 2;
    Noise noise{static_cast<uint32_t>(loop * 977 + variant * 31 + 5)};
    std::vector<int16_t> s(static_cast<size_t>(count));
    double low = 0, lower = 0;
    for (int32_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        // One whole wave in the 1.5 s of the loop, or two for odd variants, so the swell ends at
        // the level it began with. Another length in count needs the same change here.
        const double swell = 0.6 + 0.4 * std::sin(2 * PI * t / 1.5 * (1 + variant % 2));
        // Both filters advance on each sample for every loop, even where the case below uses
        // neither. lower filters low once more, which leaves a deeper and softer rumble.
        low += (noise.next() - low) * 0.08;
        lower += (low - lower) * 0.05;
        double v = 0;
        switch (loop) {
            case 0:
            case 1: v = 3.0 * lower * swell; break;                              // wind, gust
            case 2: v = 2.0 * low * swell; break;                                // sea
            // The crackle: about one sample in 400 exceeds 0.995, and just then a second noise
            // value is drawn and added.
            case 3: v = low + (noise.next() > 0.995 ? noise.next() : 0); break;  // fire
            case 4: v = 1.5 * low; break;                                        // waterfall
            case 5: v = low * (0.8 + 0.2 * std::sin(2 * PI * 7 * t)); break;     // stream
            default: {                                                           // birds
                // Three chirps a second, each sounding for the first 0.15 of its third, or 50 ms.
                // The loop ends halfway through a third, in silence, and starts again from a sine
                // of zero.
                const double chirp = std::fmod(t * 3.0, 1.0);
                v = chirp < 0.15 ? std::sin(2 * PI * (2500 + 6000 * chirp) * t) : 0;
                break;
            }
        }
        s[static_cast<size_t>(i)] = clip(8000.0 * v);
    }
    return s;
}

// The samples of a 16-bit mono WAV file, resampled to the kit's rate; empty
// when the file does not read as one.
std::vector<int16_t> read_wav16(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return {};
    std::vector<uint8_t> d;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
    std::fclose(f);
    // Reads past the end of the file give 0 instead of touching memory outside the buffer, so a
    // cut-off header ends up as a refused format.
    auto u32 = [&](size_t at) {
        return at + 4 <= d.size() ? d[at] | d[at + 1] << 8 | d[at + 2] << 16 | d[at + 3] << 24 : 0u;
    };
    auto u16 = [&](size_t at) { return at + 2 <= d.size() ? static_cast<uint32_t>(d[at] | d[at + 1] << 8) : 0u; };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) return {};
    uint32_t rate = 0, bits = 0, channels = 0;
    // Steps from chunk to chunk and passes over unknown ones. The fmt chunk must come before the
    // data chunk: otherwise bits is still 0 when the data is met and the result is empty.
    for (size_t at = 12; at + 8 <= d.size();) {
        const uint32_t size = u32(at + 4);
        if (std::memcmp(d.data() + at, "fmt ", 4) == 0) {
            channels = u16(at + 10), rate = u32(at + 12), bits = u16(at + 22);
        } else if (std::memcmp(d.data() + at, "data", 4) == 0) {
            if (bits != 16 || channels != 1 || rate == 0) return {};
            // The header may claim more data than the file holds, so the count is cut to the bytes
            // present. The loop's condition ensures at + 8 is within the file, so the subtraction
            // cannot wrap.
            const size_t count = std::min<size_t>(size, d.size() - at - 8) / 2;
            std::vector<int16_t> out;
            // Keeps the duration: 100 samples at 11,025 Hz become 200, at 44,100 Hz they become
            // 50.
            const size_t total = count * RATE / rate;
            out.reserve(total);
            for (size_t i = 0; i < total; ++i) {
                // Takes the source sample at or just before the wanted time, with no
                // interpolation. From 11,025 Hz, outputs 2 and 3 both read sample 1.
                const size_t k = at + 8 + 2 * (i * rate / RATE);
                out.push_back(static_cast<int16_t>(u16(k)));
            }
            return out;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// Declared ahead because write_said uses it before its definition.
bool write_wav(const std::string& folder, const std::string& path, const std::vector<int16_t>& samples,
               WavFormat format);

// The words of a line as the synthesiser is given them: lower case letters,
// digits and single spaces (punctuation becomes a space).
std::string plain_words(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (keep) out += c;
        else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // "Welcome, my lord." has become "welcome my lord". The result is empty or starts with a
    // letter or digit, so the synthesiser cannot take it for an option; spoken_texts refuses the
    // empty one.
    return out;
}

// Runs the synthesiser on one line: it says the words into the WAV file
// `out`. The words and the path are arguments of their own (no shell reads
// them). The process's id, or -1 when it did not start.
pid_t start_saying(const std::string& words, const std::string& out) {
    posix_spawn_file_actions_t actions;
    // The child's output and error streams go to /dev/null, so a failure shows just in its exit
    // status and its file.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // argv needs writable char pointers, hence these local copies. They must live until
    // posix_spawnp returns.
    std::string program = SPEECH_SYNTHESISER, speed_flag = "-s", speed = "150", file_flag = "-w", file = out,
                said = words;
    char* argv[] = {program.data(), speed_flag.data(), speed.data(), file_flag.data(),
                    file.data(),    said.data(),       nullptr};
    pid_t pid = -1;
    // The program is searched in PATH by this literal name, whereas the messages and
    // speech_synthesiser_present use SPEECH_SYNTHESISER; a change of synthesiser has to touch
    // both.
    const int r = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, and pid has no dependable value after a
    // failure, so r decides.
    return r == 0 ? pid : -1;
}

// Every line said by the synthesiser (several at once) into a scratch
// folder and read back. False, with one line on standard error naming the
// file, when a line was not said: the kit has no other voice.
bool spoken_texts(const std::vector<std::string>& texts, const std::vector<std::string>& files,
                  const std::string& scratch, std::vector<std::vector<int16_t>>& out) {
    constexpr size_t AT_ONCE = 8;
    // One slot for each text, set up front: the results are stored by index, so out keeps the
    // order of the texts.
    out.assign(texts.size(), {});
    std::error_code ec;
    std::filesystem::create_directories(scratch, ec);
    bool ok = true;
    std::vector<std::pair<pid_t, size_t>> running;
    // Waits for children, oldest first, until no more than keep are left. A line counts as said
    // when its child exits with 0 and its file yields samples. After a failure it goes on waiting
    // but reports just the first one.
    auto reap = [&](size_t keep) {
        while (running.size() > keep) {
            // Copies the pair, as the erase on the next line destroys the element.
            const auto [pid, i] = running.front();
            running.erase(running.begin());
            int status = 0;
            const bool said = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (said) out[i] = read_wav16(scratch + "/" + std::to_string(i) + ".wav");
            if (out[i].empty() && ok) {
                std::fprintf(stderr, "vk-datakit: %s did not say %s\n", SPEECH_SYNTHESISER, files[i].c_str());
                ok = false;
            }
        }
    };
    for (size_t i = 0; i < texts.size() && ok; ++i) {
        const std::string words = plain_words(texts[i]);
        if (words.empty()) {
            std::fprintf(stderr, "vk-datakit: %s has no words to say\n", files[i].c_str());
            ok = false;
            break;
        }
        const pid_t pid = start_saying(words, scratch + "/" + std::to_string(i) + ".wav");
        if (pid < 0) {
            std::fprintf(stderr, "vk-datakit: %s did not start for %s\n", SPEECH_SYNTHESISER, files[i].c_str());
            ok = false;
            break;
        }
        running.emplace_back(pid, i);
        // Leaves at most 7 running, so that the next start makes 8.
        reap(AT_ONCE - 1);
    }
    // Runs after a failure too: every child must have ended before its folder is removed, and none
    // may be left unwaited for.
    reap(0);
    std::filesystem::remove_all(scratch, ec);
    return ok;
}

// Each file (a path in the data folder) says its text, as 8-bit mono at
// 11,025 Hz; scratch is the synthesiser's folder inside the data folder.
bool write_said(const std::string& folder, const std::vector<std::string>& files, const std::vector<std::string>& texts,
                const char* scratch) {
    std::vector<std::vector<int16_t>> said;
    // files and texts run in parallel, files[i] saying texts[i]. All lines are spoken before the
    // first is written, so a failed line leaves none of this batch in the data folder.
    if (!spoken_texts(texts, files, (std::filesystem::path(folder) / scratch).string(), said)) return false;
    for (size_t i = 0; i < files.size(); ++i)
        if (!write_wav(folder, files[i], said[i], WavFormat::Pcm8Mono11k)) return false;
    return true;
}

// The tutorial's narrator says each page's own words.
bool write_tutorial_speech(const std::string& folder) {
    std::vector<std::string> texts, files;
    for (const TutorialLine& l : TUTORIAL_LINES) {
        texts.push_back(l.words);
        files.push_back(std::string("fx/speech/") + l.file);
    }
    return write_said(folder, files, texts, "fx/speech/.tutorial");
}

// The missions' spoken briefings (each says the mission's number and name;
// mission 6 has a take for its prelude and one for the mission proper), the
// adviser's words on the last economic missions' end and his words in the
// missions (advice and time limits).
bool write_campaign_speech(const std::string& folder) {
    std::vector<std::string> files, texts;
    // An unknown item gives an empty name; the briefing is then spoken without it, as plain_words
    // closes the gap.
    auto name_of = [](int32_t item) -> std::string {
        for (const TextItem& t : MISSION_NAME_TEXTS)
            if (t.item == item) return t.text;
        return "";
    };
    for (int32_t m = 1; m <= 39; ++m) {
        // Missions 22 to 32 get no briefing. The name items run on without that gap, so mission 33
        // uses item 33 - 11 = 22.
        if (m > 21 && m < 33) continue;
        const std::string name = name_of(m <= 21 ? m : m - 11);
        files.push_back("M" + std::to_string(m) + "_Brief1.wav");
        texts.push_back("Mission " + std::to_string(m) + ". " + name + ". Read your orders, my lord.");
        if (m == 6) {
            files.push_back("M6_Brief2.wav");
            texts.push_back("Mission 6. The night is over. Now the real fight begins.");
        }
    }
    const char* const civil[][2] = {{"ap_civil_18.wav", "Splendid, my lord. The valley prospers."},
                                    {"ap_civil_19.wav", "Alas, my lord, the estate is lost."},
                                    {"ap_civil_25.wav", "Victory, my lord! The enemy is broken."},
                                    {"ap_civil_26.wav", "We are defeated, my lord."}};
    for (const auto& c : civil) {
        files.push_back(c[0]);
        texts.push_back(c[1]);
    }
    // The adviser's words of the message library: "adviser_NN.wav".
    for (const AdviserMessage& m : ADVISER_MESSAGES) {
        char advice[32];
        // At least two digits: speech 7 gives "adviser_07.wav".
        std::snprintf(advice, sizeof advice, "adviser_%02d.wav", m.speech);
        files.push_back(advice);
        texts.push_back(m.text);
    }
    // The names were gathered bare; the folder is put before all of them here, once, so a name
    // added above must not carry it.
    for (std::string& f : files) f = "fx/speech/" + f;
    return write_said(folder, files, texts, "fx/speech/.briefing");
}

// The game's tables write paths with backslashes: "fx\mill.wav" becomes "fx/mill.wav".
std::string file_path(const char* game_name) {
    std::string path = game_name;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

bool write_wav(const std::string& folder, const std::string& path, const std::vector<int16_t>& samples,
               WavFormat format) {
    const std::vector<uint8_t> bytes = make_wav(samples, format);
    return write_file(folder, path, bytes.data(), bytes.size());
}

// The volume table: a few quieter effects, the ambience, and the speech
// lowered by an offset line.
constexpr const char* VOLUME_TEXT =
    "Volumes of the sounds, 0 to 127; files not listed play at 100\r\n"
    "\"fx\\button4 22k.wav\" 90\r\n"
    "\"fx\\mill.wav\" 70\r\n"
    "\"fx\\wind_short1.wav\" 60\r\n"
    "\"fx\\wind_short2.wav\" 60\r\n"
    "\"fx\\wind_short3.wav\" 60\r\n"
    "\"fx\\gust1 22k.wav\" 70\r\n"
    "\"fx\\ocean_short1.wav\" 65\r\n"
    "\"fx\\ocean_short2.wav\" 65\r\n"
    "\"fx\\ocean_short3.wav\" 65\r\n"
    "\"fx\\firelp_1.wav\" 90\r\n"
    "\"fx\\waterfalllp_01.wav\" 80\r\n"
    "\"fx\\streamlp_02.wav\" 70\r\n"
    "\"fx\\birdsloop_01.wav\" 60\r\n"
    "\"NARRATIVE_VOLUME\" 110\r\n"
    "Speech lines - 1 -10\r\n"
    "\"fx\\speech\\general_startgame.wav\" 120\r\n"
    "\"fx\\speech\\General_Warning10.wav\" 127\r\n";

}  // namespace

// Expects mono samples at RATE and converts them to the format's own rate, width and channels. The
// numbers given to riff must match what each case puts into data.
std::vector<uint8_t> make_wav(const std::vector<int16_t>& samples, WavFormat format) {
    std::vector<uint8_t> data;
    switch (format) {
        case WavFormat::Pcm16Mono22k:
            for (int16_t v : samples) put16(data, static_cast<uint16_t>(v));
            return riff(1, 1, RATE, 16, 2, RATE * 2, {}, data);
        case WavFormat::Pcm8Mono11k:
            // Halves the rate by taking every second sample. 8-bit WAV is unsigned with silence at
            // 128, so the high byte is shifted up: -32768 gives 0, 0 gives 128, 32767 gives 255.
            for (size_t i = 0; i < samples.size(); i += 2)
                data.push_back(static_cast<uint8_t>((samples[i] >> 8) + 128));
            return riff(1, 1, RATE / 2, 8, 1, RATE / 2, {}, data);
        case WavFormat::Pcm16Stereo44k:
            for (int16_t v : samples) {
                // Four copies are two stereo frames of left and right, which doubles the rate to
                // 44,100 Hz at the same pitch and length.
                for (int k = 0; k < 4; ++k) put16(data, static_cast<uint16_t>(v));
            }
            return riff(1, 2, RATE * 2, 16, 4, RATE * 8, {}, data);
        case WavFormat::ImaMono22k: {
            int32_t index = 0;
            for (size_t at = 0; at < samples.size(); at += IMA_BLOCK_SAMPLES) {
                // Every block of the file is whole: the last is padded with silence.
                std::vector<int16_t> part(IMA_BLOCK_SAMPLES, 0);
                for (size_t i = 0; i < part.size() && at + i < samples.size(); ++i) part[i] = samples[at + i];
                uint8_t block[IMA_BLOCK_BYTES];
                ima_encode_block(part.data(), IMA_BLOCK_SAMPLES, index, block);
                data.insert(data.end(), block, block + IMA_BLOCK_BYTES);
            }
            std::vector<uint8_t> extra;
            // The format's extra part: its size of 2 bytes, then the samples in a block, which a
            // decoder needs to split the data.
            put16(extra, 2);
            put16(extra, IMA_BLOCK_SAMPLES);
            // Format 0x11 is IMA ADPCM. The byte rate is multiplied before it is divided, to lose
            // nothing but the last fraction.
            return riff(0x11, 1, RATE, 4, IMA_BLOCK_BYTES, RATE * IMA_BLOCK_BYTES / IMA_BLOCK_SAMPLES, extra, data);
        }
    }
    return {};
}

// The paths are relative to the data folder and used as given; no speech folder is put before
// them.
bool write_spoken_files(const std::string& folder, const std::vector<std::string>& paths,
                        const std::vector<std::string>& words) {
    return write_said(folder, paths, words, "fx/speech/.story");
}

// Walks PATH as a shell does, without starting anything. With "/usr/bin:/bin" it tries the first
// folder, cuts it off with its colon, then tries "/bin" and gives up when no colon is left.
bool speech_synthesiser_present() {
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "";
    while (true) {
        const size_t colon = rest.find(':');
        std::string dir = rest.substr(0, colon);
        // By POSIX custom an empty entry means the current folder; an unset PATH is treated the
        // same way.
        if (dir.empty()) dir = ".";
        if (access((dir + "/" + SPEECH_SYNTHESISER).c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) return false;
        rest.erase(0, colon + 1);
    }
}

bool write_sound_files(const std::string& folder) {
    // Picked by the group modulo 8: group 7 is written as 44,100 Hz stereo, and group 8 starts
    // again at the first entry.
    static constexpr WavFormat FORMATS[] = {WavFormat::Pcm16Mono22k, WavFormat::Pcm8Mono11k,   WavFormat::ImaMono22k,
                                            WavFormat::Pcm16Mono22k, WavFormat::Pcm8Mono11k,   WavFormat::ImaMono22k,
                                            WavFormat::Pcm16Mono22k, WavFormat::Pcm16Stereo44k};
    std::set<std::string> written;
    for (int32_t g = 1; g < EFFECT_GROUP_COUNT; ++g) {
        for (int32_t v = 0; v < effect_group_variants(g); ++v) {
            const std::string path = file_path(effect_file_name(g, v));
            // The first group to name a file decides its sound and format; later ones leave it
            // alone.
            if (!written.insert(path).second) continue;  // a file two groups share
            if (!write_wav(folder, path, effect_sound(g, v), FORMATS[g % 8])) return false;
        }
    }
    for (int32_t loop = 0; loop < AMBIENCE_LOOP_COUNT; ++loop) {
        for (int32_t v = 0; v < EFFECT_VARIANTS_MAX; ++v) {
            const char* name = AMBIENCE_LOOP_FILES[loop].files[v];
            // The names fill the list from the front, so the first null ends it.
            if (name == nullptr) break;
            if (!write_wav(folder, file_path(name), ambience_sound(loop, v), WavFormat::Pcm16Mono22k)) return false;
        }
    }
    // Every warning and adviser line, and every troop's and engineer's
    // answer, says what it means; a line without words of its own is a
    // fault of the kit, not a file to say its name.
    std::vector<std::string> files, texts;
    // The warnings are asked first, so a name that both tables hold gets the warning's words. The
    // whole list is checked before the synthesiser starts, and one line without words stops the
    // step.
    for (const std::string& line : all_speech_files()) {
        const char* words = speech_words_of(line.c_str());
        if (words == nullptr) words = answer_words_of(line.c_str());
        if (words == nullptr) {
            std::fprintf(stderr, "vk-datakit: the speech line %s has no words\n", line.c_str());
            return false;
        }
        files.push_back("fx/speech/" + line);
        texts.push_back(words);
    }
    if (!write_said(folder, files, texts, "fx/speech/.spoken")) return false;
    if (!write_tutorial_speech(folder)) return false;
    if (!write_campaign_speech(folder)) return false;
    // As a std::string its size leaves out the closing zero, so the file ends with the last line
    // break.
    const std::string text = VOLUME_TEXT;
    return write_file(folder, "fx/volume.txt", text.data(), text.size());
}

}  // namespace vk::datakit
