/*
 * Tests the path from a request for an effect, or a count of ambient sources, to what the mixer
 * puts out. A test puts WAV data under the names the tables give, loads the groups or the volume
 * table, makes requests and then calls frame(), in which the director turns waiting requests into
 * voices and fades the ambient loops. Results are read from the director's slots and channels or
 * from rendered samples. The parser of the volume table is also tested by itself, without the
 * fixture. The view centre, map rotation, screen and gust are globals that the director reads, so
 * they must be set before the call that depends on them.
 */
#include "platform/core/random_table.h"
#include "platform/sound/sound_test_support.h"

#include <cstring>

namespace vk {
namespace {

using test::wav_constant;

// Gives one side of what mix_gains works out for a volume and a pan. The factor counts in 1/32768:
// a test multiplies a sample by it and shifts right by 15, which rounds the expected value the way
// the mixer does.
int32_t gain(int32_t volume, int32_t pan, bool right) {
    int32_t l = 0, r = 0;
    mix_gains(volume, pan, l, r);
    return right ? r : l;
}

// The sum over all groups guards the table as a whole, while the cases sample single names. The
// number in a name is not simply the variant plus one: variant 4 of group 44 is bs_anvil8 and
// variant 1 of group 181 is metpush16. A variant past a group's last name, such as 8 in group 52,
// gives Null.wav.
TEST(EffectTable, GroupsNameTheirVariantsBySiblingRule) {
    int32_t total = 0;
    for (int32_t g = 0; g < EFFECT_GROUP_COUNT; ++g) total += effect_group_variants(g);
    EXPECT_EQ(total, 677);
    const struct {
        int32_t group, variant;
        const char* name;
    } cases[] = {
        {1, 0, "fx\\button4 22k.wav"},
        {1, 1, "Null.wav"},
        {2, 1, "fx\\chop2 22k.wav"},
        {2, 3, "fx\\chop4 22k.wav"},
        {5, 3, "fx\\bowtwang4 22k.wav"},
        {8, 1, "fx\\ilplop_02.wav"},
        {44, 4, "fx\\bs_anvil8.wav"},
        {59, 2, "fx\\fletch25.wav"},
        {146, 1, "fx\\shieldrollover2.wav"},
        {181, 1, "fx\\metpush16.wav"},
        {224, 1, "fx\\screamwitch3.wav"},
        {0, 0, "Null.wav"},
        {7, 0, "Null.wav"},
        {225, 0, "Null.wav"},
        {52, 7, "fx\\mudbub8.wav"},
        {52, 8, "Null.wav"},
    };
    // The names are compared as text, and the group and variant are printed because several cases
    // expect the same Null.wav.
    for (const auto& c : cases)
        EXPECT_STREQ(effect_file_name(c.group, c.variant), c.name) << c.group << "/" << c.variant;
}

// Adds the steps the tests below share: files for group 2 and a frame of game time. When nothing
// is loaded ahead of it, group 2 takes slots 1 to 4, so slot n holds the steady level n * 1000.
class SoundDirectorTest : public test::SoundFixture {
protected:
    // Writes group 2's four variants, each a steady level of its own.
    void put_group_two(int32_t variants = 4) {
        // Levels of 1000, 2000, 3000 and 4000 let a rendered sample show which variant is heard. A
        // smaller count leaves the later names without a file.
        for (int32_t v = 0; v < variants; ++v)
            put_data(effect_file_name(2, v), wav_constant(2000, static_cast<int16_t>(1000 * (v + 1))));
    }
    // The clock moves before the update, so the director sees this time as passed since its last
    // frame. The default of 16 ms is one unit of the ambient timing.
    void frame(uint32_t ms = 16) {
        host_.clock_ms += ms;
        director_->sound_frame_update();
    }
};

// named_count keeps the number of names in the table, while loaded_count is what was found. Group
// 1 has no file and takes no slot, group 2 takes slots 1 and 2, and group 3 starts at 1 + 2 = 3,
// so no slots are held back for the two variants that were not loaded.
TEST_F(SoundDirectorTest, GroupsLoadTheirVariantsUntilOneIsMissing) {
    put_group_two(2);  // "fx\chop3 22k.wav" is missing
    put_data(effect_file_name(3, 0), wav_constant(10, 1));
    director_->load_effect_groups();
    const EffectGroup& two = director_->effect_groups[2];
    EXPECT_EQ(two.named_count, 4);
    EXPECT_EQ(two.loaded_count, 2);
    EXPECT_EQ(two.first_slot, 1);
    const EffectGroup& three = director_->effect_groups[3];
    EXPECT_EQ(three.loaded_count, 1);
    EXPECT_EQ(three.first_slot, 3);  // slots follow the loaded files
    EXPECT_STREQ(director_->sample_slots[3].file_name, effect_file_name(3, 0));
    EXPECT_EQ(director_->effect_groups[1].loaded_count, 0);
    director_->play_effect(1);  // a group without a loaded variant is ignored
    EXPECT_EQ(director_->request_count, 0);
}

// The expected pans all fit 62 + 2 * (u - v), held to 0..127, where (u, v) is the offset from the
// view centre after turning. Offset (10, 5) gives 62 + 10 = 72, (36, 37) gives 60, and (45, 0)
// gives 152, held to 127. At rotation 2 the offset (0, -45) turns into (-45, 0) and lands at pan
// 0, where unturned it gives 127.
TEST_F(SoundDirectorTest, PlacedRequestsTakeDistanceAndPanFromTheTurnedOffset) {
    put_group_two();
    director_->load_effect_groups();
    g_world_view.centre_tile_x = 100;
    g_world_view.centre_tile_y = 150;
    // The edges are tested from both sides: across the view 45 sounds and 46 does not, down the
    // view (36, 37) sounds and (37, 37) does not. The volume is still 30 at the edge, so a sound
    // is cut off there rather than faded to nothing.
    const struct {
        int32_t rotation, dx, dy;
        bool plays;
        int32_t volume, pan;
    } cases[] = {
        {0, 0, 0, true, 100, 62},   // at the view centre: the base volume
        {0, 45, 0, true, 30, 127},  // the far right edge
        {0, 46, 0, false, 0, 0},    // past it
        {0, 10, 5, true, 78, 72},   {0, -45, 0, true, 30, 0},
        {0, 0, -45, true, 30, 127}, {0, 36, 37, true, 30, 60},  // the lower edge
        {0, 37, 37, false, 0, 0},                               // past it
        {2, 0, -45, true, 30, 0},                               // turned: (v, -u)
        {4, 45, 0, true, 30, 0},                                // (-u, -v)
        {6, 0, 45, true, 30, 0},                                // (-v, u)
    };
    for (const auto& c : cases) {
        g_world_map.rotation = c.rotation;
        // The slot has to be worked out before the request, because a request that is taken moves
        // next_variant on.
        const int32_t before = director_->effect_groups[2].next_variant;
        const int32_t slot = director_->effect_groups[2].first_slot + before;
        director_->play_effect_at(100 + c.dx, 150 + c.dy, 2);
        const SampleSlot& s = director_->sample_slots[slot];
        if (c.plays) {
            EXPECT_EQ(s.requests, 1) << c.rotation << " " << c.dx << "," << c.dy;
            EXPECT_EQ(s.volume, c.volume) << c.rotation << " " << c.dx << "," << c.dy;
            EXPECT_EQ(s.pan, c.pan) << c.rotation << " " << c.dx << "," << c.dy;
        } else {
            EXPECT_EQ(s.requests, 0) << c.dx << "," << c.dy;
            // A refused request must not use up a variant, or the next audible one would skip a
            // sound.
            EXPECT_EQ(director_->effect_groups[2].next_variant, before) << "the variant advanced";
        }
        // Clears the request just made, so that a slot used again by a later case still shows a
        // single request.
        director_->reset_sound_slots();
    }
    // Panned only: no distance and no range test.
    g_world_map.rotation = 0;
    // The request goes to the group's next variant; setting that to 0 makes it slot 1, the slot
    // read below.
    director_->effect_groups[2].next_variant = 0;
    // 80 tiles is far past the 45 at which play_effect_at falls silent, yet the volume stays at
    // the base of 100. The pan comes to 62 + 160 and is held to 127.
    director_->play_effect_panned(100 + 80, 150, 2);
    EXPECT_EQ(director_->sample_slots[1].volume, 100);
    EXPECT_EQ(director_->sample_slots[1].pan, 127);
}

// Follows placed requests through to rendered samples. The output is interleaved, left at even and
// right at odd indices, so four frames give eight values. Effects are stopped between the cases so
// that just the newest is heard. A taken request moves on to the next variant, which is why the
// second case expects a sample of 2000 instead of 1000.
TEST_F(SoundDirectorTest, PlacedEffectsSoundWhereTheyStand) {
    put_group_two();
    director_->load_effect_groups();
    g_world_view.centre_tile_x = 200;
    g_world_view.centre_tile_y = 200;
    // (45, 0): hard right at 30 % of the base volume.
    director_->play_effect_at(245, 200, 2);
    frame();
    std::vector<int16_t> out = render(4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], (1000 * gain(30, 127, true)) >> 15);
    // A check that does not lean on mix_gains: 1000 * 30 / 127 is 236, with 1 allowed for
    // rounding.
    EXPECT_NEAR(out[1], 1000 * 30 / 127, 1);
    sound_->stop_effects_and_speech();
    // (10, 5): pan 72, volume 78: the left side turned down to 55/63.
    director_->play_effect_at(210, 205, 2);
    frame();
    out = render(4);
    EXPECT_EQ(out[1], (2000 * gain(78, 72, true)) >> 15);
    EXPECT_EQ(out[0], (2000 * gain(78, 72, false)) >> 15);
    // Pan 72 leaves the left side 127 - 72 = 55 of its 63 steps: 2000 * 78 / 127 = 1228, and 1228
    // * 55 / 63 = 1072.
    EXPECT_NEAR(out[0], 2000 * 78 / 127 * 55 / 63, 2);
    sound_->stop_effects_and_speech();
    // (46, 0): nothing.
    director_->play_effect_at(246, 200, 2);
    frame();
    EXPECT_EQ(render(4), std::vector<int16_t>(8, 0));
}

// Requests wait until the frame update, which starts their voices and empties the queue;
// request_peak still holds the 3 afterwards.
TEST_F(SoundDirectorTest, ThreeRequestsOfOneGroupPlayThreeVariants) {
    put_group_two();
    director_->load_effect_groups();
    for (int i = 0; i < 3; ++i) director_->play_effect(2);
    EXPECT_EQ(director_->request_count, 3);
    frame();
    EXPECT_EQ(director_->request_count, 0);
    EXPECT_EQ(director_->request_peak, 3);
    for (int32_t slot = 1; slot <= 3; ++slot) EXPECT_TRUE(sound_->voice_playing(slot)) << slot;
    EXPECT_FALSE(sound_->voice_playing(4));
    std::vector<int16_t> out = render(1);
    const int32_t g = gain(100, 64, false);
    // Each voice is scaled and shifted by itself before the sum. One shift over the summed samples
    // could round differently.
    EXPECT_EQ(out[0], ((1000 * g) >> 15) + ((2000 * g) >> 15) + ((3000 * g) >> 15));
    // The fourth request plays the fourth variant, the fifth the first again.
    director_->play_effect(2);
    // next_variant wraps from 3 to 0 here, so this request falls on slot 1. Its file of 2000
    // samples has played for a single frame, and it keeps voice 1.
    director_->play_effect(2);
    frame();
    EXPECT_TRUE(sound_->voice_playing(4));
    // Slot 1 still plays: it is not started again.
    EXPECT_EQ(sound_->voice_of_slot[1], 1);
}

// Group 1 names one file, so both requests fall on slot 1 and are merged there. The second request
// replaces the centre pan of the first: 45 tiles to the right give 62 + 90, held to 127. The
// missing owner of voice 2 shows that no second voice was started.
TEST_F(SoundDirectorTest, ManyRequestsOfOneSlotPlayItOnceWithTheLastValues) {
    put_data(effect_file_name(1, 0), wav_constant(100, 1000));
    director_->load_effect_groups();
    g_world_view.centre_tile_x = 100;
    g_world_view.centre_tile_y = 100;
    director_->play_effect(1);
    director_->play_effect_panned(145, 100, 1);
    frame();
    std::vector<int16_t> out = render(1);
    EXPECT_EQ(out[0], 0);  // one voice, panned hard right by the last request
    EXPECT_EQ(out[1], (1000 * gain(100, 127, true)) >> 15);
    EXPECT_EQ(sound_->voice_owner[2], 0);
}

// One lookup after parsing a text; a volume of 100 is what a file gets that the text does not
// list.
struct VolumeCase {
    const char* text;
    const char* file;
    int32_t volume;
};

// An offset line is a dash, a first number and then the offset, which is added to the entries
// after it until another offset line replaces it. The sum is held to 0..127: offset -20 with an
// entry of 10 gives -10, held to 0, and offset 15 with an entry of 120 gives 135, held to 127. The
// first number does not change the result: with 0 or 1 there, -20 still turns 50 into 30.
TEST(VolumeTable, EntriesOffsetsAndDamagedLines) {
    const VolumeCase cases[] = {
        {"\"fx\\a.wav\" 90\n", "fx\\a.wav", 90},
        {"\"fx\\a.wav\" 90\n", "fx\\b.wav", 100},                     // not listed
        {"-0 -20\n\"fx\\a.wav\" 10\n", "fx\\a.wav", 0},               // offset -20, clamped
        {"quieter - 1 -20 rest\n\"fx\\a.wav\" 50", "fx\\a.wav", 30},  // ends after its number
        {"- 1\n 15\n\"fx\\a.wav\" 120\n", "fx\\a.wav", 127},          // numbers across lines
        {"-0 -20\n\"fx\\a.wav\" 50\n-0 0\n\"fx\\b.wav\" 50\n", "fx\\b.wav", 50},
        {"\"fx\\a.wav\" 70\r\n\"fx\\a.wav\" 20\r\n", "fx\\a.wav", 70},  // the first counts
        {"\"FX\\A.WAV\"\t 70\n", "fx\\a.wav", 70},                      // case does not matter
        {"\"fx\\a.wav\"\n", "fx\\a.wav", 0},                            // no number
        {"\"fx\\a.wav 80\n\"fx\\b.wav\" 60\n", "fx\\a.wav", 100},       // open name: no file
        {"\"fx\\a.wav 80\n\"fx\\b.wav\" 60\n", "fx\\b.wav", 60},
        {"\"fx\\a.wav\" 99999999999999999999999\n", "fx\\a.wav", 127},
        {"-0 99999999999999999999\n\"fx\\a.wav\" 1\n", "fx\\a.wav", 127},
        {"\"NARRATIVE_VOLUME\" 64\n", "NARRATIVE_VOLUME", 64},
        {"a note\n\"fx\\a.wav\" 9 - 5 -5\n", "fx\\a.wav", 9},  // a dash after an entry
        {"\"fx\\a.wav", "fx\\a.wav", 100},                     // the file ends in a name
    };
    for (const VolumeCase& c : cases) {
        // A new director for each case keeps the entries and the offset of one text out of the
        // next.
        SoundDirector d;
        d.parse_volume_table(c.text, std::strlen(c.text));
        EXPECT_EQ(d.volume_for_sample(c.file), c.volume) << c.text;
    }
    SoundDirector d;
    // The text is 27 characters long, so a length of 26 leaves out the last line end and the
    // number 60 stops where the text does. The count of 2 shows that the line with the open name
    // still takes up an entry, although the cases above find nothing under its file name.
    d.parse_volume_table("\"fx\\a.wav 80\n\"fx\\b.wav\" 60\n", 26);
    EXPECT_EQ(d.volume_count, 2);
}

// The names run from n0 to n1000, which makes 1001 entries. n999 is the thousandth and the last
// one kept; n1000 is dropped and looked up like an unlisted file, at 100.
TEST(VolumeTable, HoldsAThousandEntriesAndIgnoresMore) {
    std::string text;
    for (int i = 0; i < 1001; ++i) text += "\"fx\\n" + std::to_string(i) + ".wav\" 7\n";
    SoundDirector d;
    d.parse_volume_table(text.data(), text.size());
    EXPECT_EQ(d.volume_count, 1000);
    EXPECT_EQ(d.volume_for_sample("fx\\n999.wav"), 7);
    EXPECT_EQ(d.volume_for_sample("fx\\n1000.wav"), 100);
}

// chop1 comes to 10 - 20, held to 0, and chop2 to 100 - 20 = 80. The third variant is not listed
// and stays at 100: the offset goes to listed entries, not to the default. The second offset line
// sets the offset back to 0, so the ocean entry keeps its 40.
TEST_F(SoundDirectorTest, VolumeFileOffsetLinesSetTheEffectsBaseVolumes) {
    put_group_two();
    put(std::string("fx/volume.txt"),
        "Effects of the wood\n"
        "- 0 -20\n"
        "\"fx\\chop1 22k.wav\" 10\n"
        "\"fx\\chop2 22k.wav\" 100\n"
        "- 0 0\n"
        "\"fx\\ocean_short2.wav\" 40\n");
    director_->load_effect_tables();
    EXPECT_EQ(director_->sample_slots[1].base_volume, 0);
    EXPECT_EQ(director_->sample_slots[2].base_volume, 80);
    EXPECT_EQ(director_->sample_slots[3].base_volume, 100);
    EXPECT_EQ(director_->ambience_loops[2].volumes[1], 40);
    director_->play_effect(2);
    director_->play_effect(2);
    EXPECT_EQ(director_->sample_slots[2].volume, 80);
    frame();
    EXPECT_EQ(render(1)[0], (2000 * gain(80, 64, false)) >> 15);  // the first plays at 0
}

// An absent file is no error: the table stays empty, and effects and ambient loops alike fall back
// to 100.
TEST_F(SoundDirectorTest, MissingVolumeFileLeavesEveryVolumeAtAHundred) {
    put_group_two(1);
    director_->load_effect_tables();
    EXPECT_EQ(director_->volume_count, 0);
    EXPECT_EQ(director_->sample_slots[1].base_volume, 100);
    EXPECT_EQ(director_->ambience_loops[0].volumes[0], 100);
}

// The text opens with a valid entry of 10 for the file in slot 1. The base volume of 100 therefore
// shows that nothing of an oversized file is used, not even its start.
TEST_F(SoundDirectorTest, OversizedVolumeFileIsRefusedWithOneLine) {
    put_group_two(1);
    std::string text = "\"fx\\chop1 22k.wav\" 10\n";
    text.resize((1u << 20) + 1, ' ');  // one byte over 1 MiB
    put(std::string("fx/volume.txt"), text);
    testing::internal::CaptureStderr();
    director_->load_effect_tables();
    const std::string err = testing::internal::GetCapturedStderr();
    const size_t at = err.find("sound: fx\\volume.txt refused: 1048577 bytes, more than 1 MiB\n");
    EXPECT_NE(at, std::string::npos) << err;
    // The file name ends 20 characters into the message, so this search starts just behind it and
    // would find a second mention.
    EXPECT_EQ(err.find("volume.txt", at + 20), std::string::npos) << "one line: " << err;
    EXPECT_EQ(director_->volume_count, 0);
    EXPECT_EQ(director_->sample_slots[1].base_volume, 100);
}

// Puts the director on the game screen with files for the waterfall, fire, sea, stream and birds.
// Channel one plays on stream 1 and channel two on stream 2; a channel's kind is the number of the
// source it plays, or -1 for none. No test here renders sound: they count sources, run frames and
// read the channels and streams.
class AmbienceTest : public SoundDirectorTest {
protected:
    void SetUp() override {
        SoundDirectorTest::SetUp();
        g_screen_state.screen = SCREEN_GAME;
        put_data("fx\\waterfalllp_01.wav", wav_constant(20000, 5000));
        put_data("fx\\firelp_1.wav", wav_constant(20000, 6000));
        put_data("fx\\ocean_short1.wav", wav_constant(20000, 7000));
        put_data("fx\\streamlp_02.wav", wav_constant(20000, 8000));
        put_data("fx\\birdsloop_01.wav", wav_constant(20000, 9000));
        // No volume file is put, so the loops have the volume 100 at which the fade below ends.
        director_->load_volume_table();
    }
    // A frame uses up the counters, so a source that should go on being heard has to be counted
    // again before each frame.
    void count(int32_t source, int32_t times) {
        for (int32_t i = 0; i < times; ++i) director_->count_ambient_source(source);
    }
};

// Two counts are the fewest that give the waterfall its level. The fade starts at volume 1 and
// rises by 2 per frame of 16 ms, so the way to 100 takes 99 / 2, about 50 frames.
TEST_F(AmbienceTest, WaterfallFadesInAndOutOverAboutEightHundredMilliseconds) {
    count(AMBIENT_WATERFALL, 2);
    frame();
    EXPECT_EQ(director_->channel_one.kind, 6);
    EXPECT_EQ(director_->channel_one.fade_state, 1);
    EXPECT_TRUE(sound_->stream_playing(1));
    EXPECT_EQ(sound_->stream_applied_volume[1], 1);
    int32_t frames = 0;
    while (director_->channel_one.fade_state == 1 && frames < 200) {
        count(AMBIENT_WATERFALL, 2);
        frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 50, 1);
    EXPECT_EQ(sound_->stream_applied_volume[1], 100);
    // The waterfall leaves the view: 100 to 1 in steps of 2 per 16 ms.
    frames = 0;
    int32_t last = 100;
    // Nothing is counted any more, so the level falls to 0 and the fade turns round. The limit of
    // 200 frames ends the loop should the stream never stop.
    while (sound_->stream_playing(1) && frames < 200) {
        frame();
        ++frames;
        EXPECT_LE(sound_->stream_applied_volume[1], last);
        last = sound_->stream_applied_volume[1];
    }
    EXPECT_NEAR(frames * 16, 800, 32);
    EXPECT_EQ(director_->channel_one.kind, -1);
}

TEST_F(AmbienceTest, LeavingTheGameScreensStopsFireAtOnceButTheSeaPlaysOn) {
    count(AMBIENT_FIRE, 3);
    frame();
    ASSERT_EQ(director_->channel_one.kind, 5);
    g_screen_state.screen = SCREEN_STORY;
    frame();
    EXPECT_FALSE(sound_->stream_playing(1));
    EXPECT_EQ(director_->channel_one.kind, -1);

    // The sea needs a long silence first; the clock runs 320 ms a frame.
    g_screen_state.screen = SCREEN_GAME;
    int32_t frames = 0;
    while (director_->channel_one.kind != 2 && frames < 100) {
        // 64 counts give water a level of 64 / 32 = 2. A frame of 320 ms adds 20 units of silence,
        // so 300 units take 15 frames.
        count(AMBIENT_WATER, 64);
        frame(320);
        ++frames;
    }
    ASSERT_EQ(director_->channel_one.kind, 2);
    EXPECT_GE(frames, 15);  // 300 units of 16 ms
    g_screen_state.screen = SCREEN_STORY;
    frame();
    EXPECT_TRUE(sound_->stream_playing(1));  // protected: it runs to its end
}

TEST_F(AmbienceTest, StreamLoopStartsAtOnceAndBirdsWaitForSilence) {
    count(AMBIENT_STREAM, 16 * 11);
    frame();
    EXPECT_EQ(director_->channel_two.kind, 7);
    EXPECT_TRUE(sound_->stream_playing(2));
    // Only birds now: the stream fades out, then the birds wait 900 units.
    int32_t frames = 0;
    // 30 counts give the birds a level of 15. A frame of 160 ms adds 10 units, so the wait of 900
    // takes 90 frames, on top of those in which the stream fades.
    while (director_->channel_two.kind != 8 && frames < 400) {
        count(AMBIENT_BIRDS, 30);
        frame(160);
        ++frames;
    }
    EXPECT_EQ(director_->channel_two.kind, 8);
    EXPECT_GE(frames, 90);
}

// Plants at level 50 lead water at 45, yet the wind may not start while there is no gust. Choosing
// between such close levels must not draw from the random table either, so cursor_b has to stand
// where it stood before the 40 frames.
TEST_F(AmbienceTest, WindWaitsForAGustAndChoicesLeaveTheRandomTableAlone) {
    const int32_t cursor = g_random_table.cursor_b;
    for (int32_t i = 0; i < 40; ++i) {
        count(AMBIENT_PLANTS, 4 * 50);
        count(AMBIENT_WATER, 32 * 45);  // a close second
        frame(320);
        if (director_->channel_one.kind == 2) {
            // The sea is protected, and stop_stream would leave it playing; a flag value of 1
            // takes the protection off first. The channel is then set to -1 by hand, because this
            // stop does not go through the director.
            sound_->stream_flags[1] = 1;  // let the sea go again
            sound_->stop_stream(1);
            director_->channel_one.kind = -1;
        }
        EXPECT_NE(director_->channel_one.kind, 4) << "wind without a gust";
    }
    EXPECT_EQ(g_random_table.cursor_b, cursor);
    g_vegetation.gust_fast = 1;
    // At 20 units a frame the wind's wait of 150 is over in 8 frames, so the limit of 40 leaves
    // ample room.
    for (int32_t i = 0; i < 40 && director_->channel_one.kind != 4; ++i) {
        count(AMBIENT_PLANTS, 4 * 50);
        frame(320);
    }
    EXPECT_EQ(director_->channel_one.kind, 4);
}

// A frame's levels from its counters: each level is its counter but water
// (/ 32), plants (/ 4), the stream (/ 16) and birds (/ 2); the waterfall is
// 100 above one count, else 0; above 99 a level stays 99, but fire's 101.
TEST_F(AmbienceTest, LevelsFromTheFramesCounters) {
    struct Case {
        int32_t source, counts, level;
    };
    const Case cases[] = {
        {1, 40, 40},    {1, 150, 99},  {2, 32 * 5, 5},  {2, 32 * 120, 99}, {3, 99, 99},   {3, 100, 99},
        {4, 4 * 7, 7},  {4, 4 * 150, 99}, {5, 50, 50},   {5, 99, 99},       {5, 100, 101}, {5, 400, 101},
        {6, 1, 0},      {6, 2, 100},   {6, 300, 100},   {7, 16 * 3, 3},    {7, 16 * 120, 99},
        {8, 2 * 9, 9},  {8, 2 * 120, 99},
    };
    // Each case needs counters at 0, which the frame before it leaves behind. Stopping both
    // streams and clearing kind and fade_state keeps a loop started by one case out of the next.
    for (const Case& c : cases) {
        count(c.source, c.counts);
        frame();
        EXPECT_EQ(director_->levels[c.source], c.level) << "source " << c.source << " counted " << c.counts;
        EXPECT_EQ(director_->ambient_counters[c.source], 0);
        sound_->stop_stream(1);
        sound_->stop_stream(2);
        director_->channel_one.kind = director_->channel_two.kind = -1;
        director_->channel_one.fade_state = director_->channel_two.fade_state = 0;
    }
}

// The first channel waits for 300 units of silence before a new loop, but
// wind (level from the plants, with a gust) comes after 150.
TEST_F(AmbienceTest, WindNeedsOnlyHalfTheSilence) {
    g_vegetation.gust_fast = 1;
    struct Case {
        float silence_before;  // one 16 ms frame adds one unit
        int32_t starts;
    };
    // The frame adds its unit before the wait is tested: 148 becomes 149 and starts nothing, 149
    // becomes 150 and starts the wind. 298 becomes 299, too little for other loops, and the wind
    // starts all the same.
    for (const Case& c : {Case{148.0f, 0}, Case{149.0f, 1}, Case{298.0f, 1}}) {
        director_->channel_one.kind = -1;
        director_->channel_one.fade_state = 0;
        frame();  // the clock of the last frame: the next adds 16 ms, one unit
        director_->channel_one.silence = c.silence_before;
        count(AMBIENT_PLANTS, 4 * 50);
        frame();
        EXPECT_EQ(director_->channel_one.kind == 4, c.starts != 0) << "silence " << c.silence_before + 1;
        sound_->stream_flags[1] = 1;
        sound_->stop_stream(1);
    }
    // Any other loop (the sea) waits for the whole 300.
    g_vegetation.gust_fast = 0;
    // The same edge at 300: 298 becomes 299 and waits, 299 becomes 300 and starts the sea. Water
    // is the one source counted here, at level 1600 / 32 = 50.
    for (const Case& c : {Case{298.0f, 0}, Case{299.0f, 1}}) {
        director_->channel_one.kind = -1;
        director_->channel_one.fade_state = 0;
        frame();  // the clock of the last frame: the next adds 16 ms, one unit
        director_->channel_one.silence = c.silence_before;
        count(AMBIENT_WATER, 32 * 50);
        frame();
        EXPECT_EQ(director_->channel_one.kind == 2, c.starts != 0) << "silence " << c.silence_before + 1;
        sound_->stream_flags[1] = 1;
        sound_->stop_stream(1);
    }
    director_->channel_one.kind = -1;
}

// Counts made during a pause are dropped, not saved up: the counter ends at 5, not 10. The number
// 10 names no source and must leave the counters alone.
TEST_F(AmbienceTest, NothingIsCountedWhileTheGameIsPaused) {
    game_paused = 1;
    count(AMBIENT_FIRE, 5);
    EXPECT_EQ(director_->ambient_counters[AMBIENT_FIRE], 0);
    game_paused = 0;
    count(AMBIENT_FIRE, 5);
    director_->count_ambient_source(10);  // not a source
    EXPECT_EQ(director_->ambient_counters[AMBIENT_FIRE], 5);
}

}  // namespace
}  // namespace vk
