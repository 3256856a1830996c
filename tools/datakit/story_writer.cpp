/*
 * Draws and synthesises the story's data and writes it below the given folder: pictures into gfx/,
 * clips into binks/, speech and a cheer into fx/. The drawing functions only return a Canvas,
 * which save() encodes and writes, so new art needs a drawing function and a save() call.
 * Pictures, clips and speech are written in that order, and the first failure ends the run with
 * false, leaving earlier files in place. Pictures and clips share the table of speaker looks and
 * take the speakers' file names from STORY_SPEAKER_CLIPS, both indexed by the same speaker number.
 */
#include "story_writer.h"

#include "datakit.h"
#include "missions/story_scripts.h"
#include "sprite_art.h"
#include "texts_story.h"
#include "tgx_writer.h"
#include "video_writer.h"
#include "wav_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vk::datakit {

namespace {

// One row per speaker, and the row's position is the speaker number that the clip table and the
// portrait lists also use, so reordering rows puts the wrong face under a file name. If
// STORY_SPEAKERS grew without a new row, the compiler would fill it with a null label, which must
// not reach the std::string built from it.
struct Look {
    const char* label;
    int r, g, b;  // the portrait's colour
};

// The nine speakers as the portraits show them.
const Look SPEAKER_LOOKS[STORY_SPEAKERS] = {
    {"LONGARM", 90, 110, 150}, {"WOOLSACK", 130, 130, 70}, {"PIG", 220, 140, 150},
    {"SNAKE", 60, 150, 70},    {"WOLF", 120, 120, 130},    {"RAT", 130, 90, 60},
    {"MONK", 100, 70, 50},     {"JESTER", 200, 60, 60},    {"KING", 120, 60, 150},
};

bool save(const std::string& folder, const std::string& name, const Canvas& c) {
    const std::vector<uint8_t> bytes = encode_tgx16(c);
    return write_file(folder, "gfx/" + name, bytes.data(), bytes.size());
}

// Centres on the whole canvas; text wider than the canvas gets a negative x and so starts left of
// the edge.
void centred_text(Canvas& c, int y, const std::string& s, int32_t colour, int scale) {
    c.text((c.w - Canvas::text_width(s, scale)) / 2, y, s, colour, scale);
}

// A full picture with a banded sky and a title: the logos and the start-up
// picture.
Canvas titled_picture(const std::string& title, const std::string& line, int r, int g, int b) {
    Canvas c(800, 600);
    for (int y = 0; y < 600; y += 4) {
        // t runs from 0 at the top to 99 in the last band (y = 596), so the colour climbs from
        // 60/160 to 159/160 of its value: a red of 140 goes from 52 to 139. Multiplying before
        // dividing matters, as (60 + t) / 160 alone is 0 in integers.
        const int t = y * 100 / 600;
        c.fill(0, y, 800, 4, rgb555(r * (60 + t) / 160, g * (60 + t) / 160, b * (60 + t) / 160));
    }
    const uint16_t gold = rgb555(230, 200, 90), white = rgb555(250, 250, 240);
    c.frame(60, 60, 680, 480, gold);
    c.frame(66, 66, 668, 468, gold);
    centred_text(c, 230, title, white, 7);
    centred_text(c, 330, line, gold, 3);
    return c;
}

// The map editor's pause panel logo: a grey stone keep with its
// battlements and a red banner on a green hill, over a pale sky.
Canvas builder_logo() {
    Canvas c(260, 260, rgb555(200, 220, 240));
    const uint16_t stone = rgb555(150, 150, 140), dark = rgb555(80, 80, 75);
    c.fill(0, 200, 260, 60, rgb555(70, 140, 60));
    c.fill(70, 90, 120, 120, stone);
    for (int x = 70; x < 190; x += 24) c.fill(x, 74, 14, 16, stone);
    c.fill(40, 120, 36, 90, stone);
    c.fill(184, 120, 36, 90, stone);
    for (int x : {40, 60, 184, 204}) c.fill(x, 108, 12, 12, stone);
    c.fill(112, 160, 36, 50, dark);
    c.fill(94, 110, 14, 20, dark);
    c.fill(152, 110, 14, 20, dark);
    // The pole ends at y = 74, on top of the middle battlement (x 118 to 131), so moving the
    // battlements means moving the pole and banner too.
    c.fill(128, 30, 4, 44, dark);
    c.fill(132, 30, 34, 20, rgb555(200, 40, 30));
    c.frame(0, 0, 260, 260, dark);
    return c;
}

// The narration desk: dark wood, the window where the narration rises,
// the chronicle on the right, and under the candle at the lower left
// (drawn by the game) the bare desk: no word of the kit's own.
Canvas narration_desk() {
    Canvas c(800, 600, rgb555(50, 32, 20));
    for (int y = 0; y < 600; y += 20) c.fill(0, y, 800, 2, rgb555(40, 25, 15));
    c.fill(14, 14, 552, 232, rgb555(120, 90, 50));
    c.fill(20, 20, 540, 220, rgb555(20, 16, 12));
    // Painted after the grain lines to cover those below y = 480, and before the chronicle, whose
    // last 20 rows overlap it.
    c.fill(0, 480, 800, 120, rgb555(70, 45, 25));
    c.fill(600, 300, 160, 200, rgb555(200, 185, 140));
    c.frame(600, 300, 160, 200, rgb555(90, 60, 30));
    c.text(622, 330, "THE", rgb555(90, 60, 30), 3);
    c.text(622, 360, "CHRONICLE", rgb555(90, 60, 30), 2);
    return c;
}

// The candle (step 0-12 shortens it a little), its flame and the flame's
// brightness: all three the same size, so that they lie over each other.
constexpr int CANDLE_W = 170, CANDLE_H = 200;
Canvas candle_picture(int step) {
    Canvas c(CANDLE_W, CANDLE_H);
    c.fill(115, 190, 50, 10, rgb555(90, 80, 70));
    // The top sinks by step / 3 (0 to 4 pixels over steps 0 to 12) while the height shrinks by the
    // same amount, so the foot stays at y = 190 on the holder. The wick below moves down with it.
    c.fill(125, 80 + step / 3, 30, 110 - step / 3, rgb555(235, 225, 190));
    c.fill(139, 70 + step / 3, 2, 10, rgb555(30, 30, 30));
    return c;
}
// Stacks five shrinking discs from the wick upwards, each painted over the one before. The colour
// and alpha versions share the same geometry, so for one step their pixels match; change the shape
// for both or neither.
Canvas flame_picture(int step, bool alpha) {
    Canvas c(CANDLE_W, CANDLE_H);
    // Sways from -3 to 3 and starts again every seven steps: step 3 stands upright, step 8 gives
    // -2.
    const int sway = (step % 7) - 3;
    const int top = 30 + step / 3;
    for (int k = 0; k < 5; ++k) {
        const int r = 12 - 2 * k;
        const int32_t v =
            alpha ? rgb555(255 - 30 * k, 255 - 30 * k, 255 - 30 * k) : rgb555(255, 120 + 30 * k, 20 + 40 * k);
        // The sway grows with k, so the base disc stays over the wick and only the tip takes the
        // full shift. With sway 3 the offsets are 0, 0, 1, 2, 3. The top follows step / 3 as the
        // candle does, which keeps the flame on the shortening wick.
        c.disc(140 + sway * k / 4, top + 30 - 4 * k, r, v);
    }
    return c;
}

// The speaker number indexes the look table unchecked and must be below STORY_SPEAKERS. Only the
// face's radius follows w; eyes, mouth and label use fixed pixel sizes, so a much smaller canvas
// would crowd them.
Canvas portrait(int32_t speaker, bool open_mouth, int w = 128, int h = 128) {
    const Look& l = SPEAKER_LOOKS[speaker];
    Canvas c(w, h, rgb555(l.r / 3, l.g / 3, l.b / 3));
    const uint16_t face = rgb555(l.r, l.g, l.b), dark = rgb555(20, 20, 20), light = rgb555(245, 240, 220);
    c.disc(w / 2, h / 2 - 6, w / 3, face);
    c.disc(w / 2 - 14, h / 2 - 16, 5, light);
    c.disc(w / 2 + 14, h / 2 - 16, 5, light);
    c.disc(w / 2 - 14, h / 2 - 16, 2, dark);
    c.disc(w / 2 + 14, h / 2 - 16, 2, dark);
    if (open_mouth) c.fill(w / 2 - 12, h / 2 + 6, 24, 10, dark);
    else c.fill(w / 2 - 12, h / 2 + 10, 24, 3, dark);
    c.frame(0, 0, w, h, light);
    centred_text(c, h - 14, l.label, light, 1);
    return c;
}

// The big picture of a picture narration: the lord on the left, the right
// half dark for the rising text.
Canvas big_picture(int32_t speaker) {
    const Look& l = SPEAKER_LOOKS[speaker];
    Canvas c(800, 600, rgb555(15, 12, 10));
    c.fill(0, 0, 390, 600, rgb555(l.r / 2, l.g / 2, l.b / 2));
    c.disc(195, 260, 150, rgb555(l.r, l.g, l.b));
    c.disc(140, 200, 22, rgb555(245, 240, 220));
    c.disc(250, 200, 22, rgb555(245, 240, 220));
    c.disc(140, 200, 9, rgb555(20, 20, 20));
    c.disc(250, 200, 9, rgb555(20, 20, 20));
    c.fill(130, 320, 130, 20, rgb555(20, 20, 20));
    const std::string name = std::string("THE ") + l.label;
    // Centred in the 390-pixel left panel, not on the canvas, which is why centred_text does not
    // serve here.
    c.text((390 - Canvas::text_width(name, 5)) / 2, 480, name, rgb555(250, 240, 200), 5);
    return c;
}

Canvas castle_picture() {
    Canvas c(280, 200, rgb555(60, 80, 120));
    c.fill(0, 150, 280, 50, rgb555(60, 110, 50));
    c.fill(60, 70, 160, 90, rgb555(150, 145, 135));
    for (int x = 60; x < 220; x += 20) c.fill(x, 60, 10, 10, rgb555(150, 145, 135));
    // The towers go over the ends of the wall and hide its first and last battlements (x = 60 and
    // 200), leaving six of the eight in view.
    c.fill(40, 40, 40, 120, rgb555(130, 125, 115));
    c.fill(200, 40, 40, 120, rgb555(130, 125, 115));
    c.fill(125, 115, 30, 45, rgb555(60, 40, 25));
    c.text(8, 8, "CASTLE", rgb555(240, 240, 240), 2);
    return c;
}

// Three nested rings, each one pixel further in (130, 128, 126 wide); the canvas starts as CLEAR,
// so the middle stays transparent.
Canvas movie_frame() {
    Canvas c(130, 130);
    c.frame(0, 0, 130, 130, rgb555(200, 170, 80));
    c.frame(1, 1, 128, 128, rgb555(140, 110, 50));
    c.frame(2, 2, 126, 126, rgb555(200, 170, 80));
    return c;
}

// A burst of cheering: noise swelling and falling over two seconds.
std::vector<int16_t> cheer_sound() {
    const int32_t rate = 22050, count = rate * 2;
    std::vector<int16_t> s(static_cast<size_t>(count));
    uint32_t seed = 12345;
    double low = 0;
    for (int32_t i = 0; i < count; ++i) {
        // A linear congruential generator that relies on uint32_t wrapping. The fixed seed gives
        // the same samples on each run, and the shift below drops the low bits, which are the
        // least random.
        seed = seed * 1664525u + 1013904223u;
        // The 24 bits left are 0 to 16777215, which maps to -1 up to just under 1.
        const double n = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
        // A one-pole low-pass filter: each sample moves a fifth of the way to the new noise value,
        // which dulls the hiss. low stays within -1 to 1, so the product below stays within 9000
        // and fits int16_t.
        low += (n - low) * 0.2;
        const double t = static_cast<double>(i) / count;
        s[static_cast<size_t>(i)] = static_cast<int16_t>(9000.0 * low * std::sin(3.14159265 * t));
    }
    return s;
}

bool write_story_pictures(const std::string& folder) {
    bool ok = save(folder, "logo1.tgx", titled_picture("VALDREMARK", "a castle game", 40, 60, 140)) &&
              save(folder, "logo2.tgx", titled_picture("STAND-IN", "pictures and sounds", 140, 50, 40)) &&
              save(folder, "logo3.tgx", titled_picture("THE REALM", "four lords, one crown", 40, 120, 60)) &&
              save(folder, "narrbase.tgx", narration_desk()) && save(folder, "movie_frame.tgx", movie_frame()) &&
              save(folder, "storyscreen_castle.tgx", castle_picture()) &&
              save(folder, "builder_logo.tgx", builder_logo());
    // File numbers run from 01 to 13 but the drawing steps from 0 to 12, hence step - 1.
    for (int step = 1; ok && step <= 13; ++step) {
        char name[32];
        std::snprintf(name, sizeof name, "candle_%02d.tgx", step);
        ok = save(folder, name, candle_picture(step - 1));
        std::snprintf(name, sizeof name, "flame_%02d.tgx", step);
        ok = ok && save(folder, name, flame_picture(step - 1, false));
        std::snprintf(name, sizeof name, "flame_alpha_%02d.tgx", step);
        ok = ok && save(folder, name, flame_picture(step - 1, true));
    }
    struct Named {
        const char* file;
        int32_t speaker;
    };
    const Named portraits[] = {{"longarm.tgx", 0}, {"woolsack.tgx", 1}, {"pig.tgx", 2},
                               {"snake.tgx", 3},   {"wolf.tgx", 4},     {"rat.tgx", 5},
                               {"bmonk.tgx", 6},   {"jester.tgx", 7},   {"king.tgx", 8}};
    for (const Named& p : portraits) ok = ok && save(folder, p.file, portrait(p.speaker, false));
    const Named bigs[] = {{"rat_big.tgx", 5}, {"snake_big.tgx", 3}, {"pig_big.tgx", 2}, {"wolf_big.tgx", 4}};
    for (const Named& p : bigs) ok = ok && save(folder, p.file, big_picture(p.speaker));
    // Clips may share a picture name. The set lets the first speaker and clip that name it draw
    // it; later ones are skipped, so a shared picture shows the lowest-numbered speaker.
    std::set<std::string> written;
    for (int32_t s = 0; ok && s < STORY_SPEAKERS; ++s) {
        for (int32_t c = 0; ok && c < STORY_CLIPS; ++c) {
            // A speaker's row holds three groups at offsets 0, 12 and 24: the closed-mouth
            // picture, the open-mouth picture and the video. STORY_CLIPS must not exceed 12, or
            // the groups would run into each other.
            const std::string first = STORY_SPEAKER_CLIPS[s][c], last = STORY_SPEAKER_CLIPS[s][12 + c];
            // Only the first name is tested, so an empty or repeated one skips its last picture as
            // well.
            if (first.empty() || !written.insert(first).second) continue;
            ok = save(folder, first, portrait(s, false)) && save(folder, last, portrait(s, true));
        }
    }
    return ok;
}

// Without VK_DATAKIT_VIDEO it writes nothing and still returns true, so that write_story_files
// goes on to the speech.
bool write_story_videos(const std::string& folder) {
#ifdef VK_DATAKIT_VIDEO
    std::set<std::string> written;
    // Encodes into memory first, so a clip that fails to encode leaves no file from this call.
    auto put = [&](const std::string& name, const StandInVideo& v) {
        std::vector<uint8_t> bytes;
        return encode_stand_in_video(v, bytes) && write_file(folder, "binks/" + name, bytes.data(), bytes.size());
    };
    for (int32_t s = 0; s < STORY_SPEAKERS; ++s) {
        const Look& l = SPEAKER_LOOKS[s];
        for (int32_t c = 0; c < STORY_CLIPS; ++c) {
            // Videos are deduplicated by their own names, apart from the pictures, so a clip whose
            // picture was skipped can still get its video.
            const std::string name = STORY_SPEAKER_CLIPS[s][24 + c];
            if (name.empty() || !written.insert(name).second) continue;
            // The casts are required, since braces refuse a narrowing from int; the look's
            // channels must therefore stay within 0 to 255.
            StandInVideo v{
                128, 128, 15, 18, static_cast<uint8_t>(l.r), static_cast<uint8_t>(l.g), static_cast<uint8_t>(l.b), 0.0};
            if (!put(name, v)) return false;
        }
    }
    return put("fireplace_01.bik", {280, 200, 15, 30, 200, 90, 20, 0.0}) &&
           put("victory_win_game.bik", {640, 320, 15, 45, 60, 60, 160, 392.0}) &&
           put("well_not_everybody.bik", {640, 320, 15, 60, 120, 40, 120, 261.63});
#else
    (void)folder;
    return true;
#endif
}

bool write_story_speech(const std::string& folder) {
    // Parallel lists: words[i] is the text spoken in paths[i], so both must be filled together and
    // in the same order.
    std::vector<std::string> paths, words;
    for (const StorySpeech& s : STORY_SPEECH) {
        paths.push_back(std::string("fx/speech/") + s.file + ".wav");
        words.push_back(s.words);
    }
    if (!write_spoken_files(folder, paths, words)) return false;
    // The samples carry no rate of their own, so the format named here has to agree with the 22050
    // used in cheer_sound, or pitch and length change.
    const std::vector<uint8_t> cheer = make_wav(cheer_sound(), WavFormat::Pcm16Mono22k);
    return write_file(folder, "fx/cheer2.wav", cheer.data(), cheer.size());
}

}  // namespace

// Nothing is rolled back on failure, and another call starts again from the pictures.
bool write_story_files(const std::string& folder) {
    return write_story_pictures(folder) && write_story_videos(folder) && write_story_speech(folder);
}

}  // namespace vk::datakit
