// The saved-data container: round trips, the header-only read, hostile
// files refused with the game untouched, the file list of maps.
#include "buildings/structures.h"
#include "net/state_list.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "platform/files/file_paths.h"
#include "platform/files/scratch_folder.h"
#include "platform/savedata/chunk_block.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/text/fonts.h"
#include "platform/text/text_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace vk {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads a little-endian word from the highest byte down, whatever the byte order of the machine.
// There is no bounds check: at + 3 must lie inside b.
uint32_t get_u32(const Bytes& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
}
void set_u32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Where the directory starts: after the first word and the header sections.
size_t directory_at(const Bytes& f) {
    // A first word that is not negative is itself the directory length, so the directory starts at
    // 0. Otherwise up to six sections follow, each behind its length. A zero length ends them
    // early: sections of 10 and 20 bytes and then a zero put the directory at 4 + 14 + 24 + 4 =
    // 46.
    if (static_cast<int32_t>(get_u32(f, 0)) >= 0) return 0;
    size_t at = 4;
    for (int s = 0; s < 6; ++s) {
        const uint32_t n = get_u32(f, at);
        at += 4;
        if (n == 0) return at;
        at += n;
    }
    // All six sections were present, so the closing word still has to be stepped over.
    return at + 4;
}

// Word offsets inside the directory.
constexpr size_t DIR_BODY_LENGTH = 4, DIR_COUNT = 8, DIR_RAW = 32, DIR_ID = 832, DIR_COMPRESSED = 1232,
                 DIR_OFFSET = 1632;

// Index of a chunk id in a file's directory, -1 when absent.
int chunk_slot(const Bytes& f, uint32_t id) {
    // The directory keeps one array per property, each with 100 words: ids at 832, compressed
    // flags at 1232, offsets at 1632, ending at the directory length 2032. The index returned here
    // selects the same chunk in all of them. Callers must rule out -1 before using it in an
    // offset.
    const size_t d = directory_at(f);
    for (uint32_t i = 0; i < get_u32(f, d + DIR_COUNT); ++i)
        if (get_u32(f, d + DIR_ID + 4 * i) == id) return static_cast<int>(i);
    return -1;
}

bool rotation_valid(const uint8_t* data, uint32_t size, const StagedChunks&) {
    uint32_t v = 0;
    // Copied instead of cast, since the chunk bytes may not be aligned for a 32-bit read. Data
    // shorter than four bytes leaves the upper bytes of v zero.
    std::memcpy(&v, data, std::min<uint32_t>(size, 4));
    return v == 0 || v == 2 || v == 4 || v == 6;
}

class SaveFileTest : public ::testing::Test {
protected:
    // The table keeps raw pointers into these vectors, so they must never grow or be replaced by
    // other storage after SetUp. Tests change them in place or assign the same number of bytes.
    // Their sizes must equal those given to table.add.
    Bytes layer = Bytes(20000);
    Bytes raw_layer = Bytes(3000);
    Bytes siege = Bytes(600);
    Bytes units = Bytes(1200);
    Bytes unit_flag = Bytes(4);
    Bytes rotation = Bytes(4);
    SaveChunkTable table = SaveChunkTable::empty();
    std::unique_ptr<SaveFileReader> reader = std::make_unique<SaveFileReader>();

    void SetUp() override {
        std::mt19937 gen(42);
        // One block of 300 bytes in five is random and the others change slowly, so the chunk
        // packs to a stream with both literals and copies.
        for (size_t i = 0; i < layer.size(); ++i) layer[i] = static_cast<uint8_t>(i / 300 % 5 == 0 ? gen() : i / 97);
        // Random bytes, as this chunk is stored uncompressed and needs no repeats.
        for (auto& b : raw_layer) b = static_cast<uint8_t>(gen());
        for (size_t i = 0; i < siege.size(); ++i) siege[i] = static_cast<uint8_t>(i * 7);
        for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<uint8_t>(i % 11);
        unit_flag = {9, 9, 9, 9};
        rotation = {4, 0, 0, 0};
        table.add(layer.data(), 1001, 20000, true);
        table.add(raw_layer.data(), 1008, 3000, false);
        // 1027 and 1091 share one buffer. The entry with flag 1 is skipped on saving, so the data
        // is written once, compressed, under 1091.
        table.add(siege.data(), 1027, 600, false, 1);
        table.add(siege.data(), 1091, 600, true);
        table.add(units.data(), 1095, 1200, true);
        // A second entry under id 1095. Both saving and loading take the first entry of an id, so
        // unit_flag never reaches a file. With the flagged twin also left out, the seven entries
        // give five chunks.
        table.add(unit_flag.data(), 1095, 4, false);
        table.add(rotation.data(), 1044, 4, false);
        table.set_validator(1044, rotation_valid);

        // Every value set here differs from zero, so a field that was not saved or not restored
        // shows up against a freshly reset SaveHeaderValues.
        SaveHeaderValues& g = reader->game;
        g.briefing_from_library = 1;
        g.briefing_message = 77;
        std::strcpy(g.briefing_text, "Hold the keep until the spring.");
        g.save_check_tick = 1234;
        g.save_check_sum = 0xDEADBEEF;
        g.map_option_first = 3;
        for (int i = 0; i < 20; ++i) g.map_options[i] = static_cast<uint8_t>(i + 1);
        g.map_option_last = 5;
        g.scenario_kind_word = 8;
        g.scenario_type = 2;
        g.map_kind = 1;
        std::strcpy(g.scenario_name, "Fernhaven");
        g.multiplayer = 1;
        g.settings_word = 6;
        g.autosave_minutes = 10;
        // Runs of 200 equal bytes keep the packed picture far below the size limit of its section.
        for (uint32_t i = 0; i < SAVE_PREVIEW_RAW_SIZE; ++i) reader->save_preview[i] = static_cast<uint8_t>(i / 200);
    }

    Bytes save() {
        Bytes out;
        // EXPECT instead of ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(reader->build_saved_game(table, out), SAVE_OK);
        return out;
    }
    // Every target, in table order.
    Bytes targets() const {
        Bytes all;
        for (const Bytes* b : {&layer, &raw_layer, &siege, &units, &unit_flag, &rotation})
            all.insert(all.end(), b->begin(), b->end());
        return all;
    }
    void scribble() {
        for (Bytes* b : {&layer, &raw_layer, &siege, &units, &unit_flag}) std::fill(b->begin(), b->end(), 0xCD);
        // A value the validator accepts but not the saved 4, so a load that skips this chunk is
        // noticed.
        rotation = {2, 0, 0, 0};
    }
};

bool same_values(const SaveHeaderValues& a, const SaveHeaderValues& b) {
    // `sections` is not compared: it tells how many sections a read found, and values filled in by
    // hand have none. The texts are compared as strings, so bytes behind the terminator do not
    // matter.
    return a.briefing_from_library == b.briefing_from_library && a.briefing_message == b.briefing_message &&
           std::strcmp(a.briefing_text, b.briefing_text) == 0 && a.save_check_tick == b.save_check_tick &&
           a.save_check_sum == b.save_check_sum && a.map_option_first == b.map_option_first &&
           std::memcmp(a.map_options, b.map_options, 20) == 0 && a.map_option_last == b.map_option_last &&
           a.scenario_kind_word == b.scenario_kind_word && a.scenario_type == b.scenario_type &&
           a.map_kind == b.map_kind && std::strcmp(a.scenario_name, b.scenario_name) == 0 &&
           a.multiplayer == b.multiplayer && a.settings_word == b.settings_word &&
           a.autosave_minutes == b.autosave_minutes;
}

TEST_F(SaveFileTest, WrittenFileReadsBackIntoIdenticalTables) {
    // The expected bytes and values are copied before anything is overwritten; the tables are the
    // only other place they exist.
    const Bytes expect = targets();
    const SaveHeaderValues values = reader->game;
    const Bytes file = save();
    EXPECT_EQ(static_cast<int32_t>(get_u32(file, 0)), -1);

    // The raw twin and the second 1095 entry are not written.
    EXPECT_EQ(chunk_slot(file, 1027), -1);
    ASSERT_GE(chunk_slot(file, 1091), 0);
    const size_t d = directory_at(file);
    EXPECT_EQ(get_u32(file, d), SAVE_DIRECTORY_LENGTH);
    EXPECT_EQ(get_u32(file, d + DIR_COUNT), 5u);
    EXPECT_EQ(get_u32(file, d + 12), 156u);
    // The file ends exactly with the body: header, directory and the body length stored in the
    // directory account for every byte.
    EXPECT_EQ(file.size(), d + SAVE_DIRECTORY_LENGTH + get_u32(file, d + DIR_BODY_LENGTH));

    scribble();
    reader->game = SaveHeaderValues{};
    std::vector<int32_t> progress;
    // The callback is a lambda without captures, so it cannot reach a local variable. The static
    // pointer gives it the way to this run's vector.
    static std::vector<int32_t>* seen;
    seen = &progress;
    reader->progress_callback = [](int32_t p) { seen->push_back(p); };
    ASSERT_EQ(reader->load_saved_game_from(file.data(), file.size(), table), SAVE_OK);
    unit_flag = {9, 9, 9, 9};  // never reached by a load: the first 1095 entry takes the chunk
    EXPECT_EQ(targets(), expect);
    EXPECT_TRUE(same_values(reader->game, values));
    EXPECT_EQ(reader->loaded_version, 156);
    EXPECT_EQ(reader->directory.chunk_count, 5u);
    // The loader drops the callback once the load is over. A caller who wants progress again must
    // set it before each load, and the pointer to the local vector is not used after this test.
    EXPECT_EQ(reader->progress_callback, nullptr);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 50);
    EXPECT_EQ(progress.back(), 1000);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(SaveFileTest, HeaderOnlyReadFillsThePreview) {
    const Bytes file = save();
    const SaveHeaderValues values = reader->game;
    // The last argument asks for the picture and the briefing text as well as the plain values.
    ASSERT_EQ(reader->read_save_header_from(file.data(), file.size(), true), SAVE_OK);
    EXPECT_TRUE(same_values(reader->preview.values, values));
    EXPECT_EQ(reader->preview.values.sections, 6);
    EXPECT_TRUE(reader->preview.has_picture);
    EXPECT_EQ(0, std::memcmp(reader->preview.picture, reader->save_preview, SAVE_PREVIEW_RAW_SIZE));
    // The picture area is larger than the raw picture, and the byte right after the picture must
    // stay zero.
    EXPECT_EQ(reader->preview.picture[SAVE_PREVIEW_RAW_SIZE], 0);

    // Without the preview: the values, but neither picture nor briefing text.
    ASSERT_EQ(reader->read_save_header_from(file.data(), file.size(), false), SAVE_OK);
    EXPECT_FALSE(reader->preview.has_picture);
    EXPECT_STREQ(reader->preview.values.briefing_text, "");
    // Nor the last read's picture bytes.
    EXPECT_EQ(std::count(reader->preview.picture, reader->preview.picture + SAVE_PREVIEW_AREA_SIZE, 0),
              static_cast<std::ptrdiff_t>(SAVE_PREVIEW_AREA_SIZE));
    EXPECT_EQ(reader->preview.values.map_kind, 1u);
    EXPECT_STREQ(reader->preview.values.scenario_name, "Fernhaven");

    // The header read needs no body: a file cut after the directory length still reads.
    const Bytes head(file.begin(), file.begin() + static_cast<long>(directory_at(file) + 4));
    // The copy ends after the directory's first word. That word must be there, since the header
    // read checks the directory length before it accepts the file.
    EXPECT_EQ(reader->read_save_header_from(head.data(), head.size(), true), SAVE_OK);
    // A broken header resets the preview rather than keep the last file's.
    Bytes bad = file;
    // Offset 4 holds the length of the first section, the picture.
    set_u32(bad, 4, SAVE_MAX_PREVIEW_SECTION + 1);
    EXPECT_EQ(reader->read_save_header_from(bad.data(), bad.size(), true), SAVE_ERR_HEADER);
    EXPECT_EQ(reader->preview.values.map_kind, 0u);
    EXPECT_FALSE(reader->preview.has_picture);
    // A picture decoded before the fault is not left behind either.
    ASSERT_EQ(reader->read_save_header_from(file.data(), file.size(), true), SAVE_OK);
    Bytes late = file;
    // The directory length comes after the six sections, so by the time this fault is found the
    // picture and values have already been decoded. They must be cleared again, down to the
    // section count and the picture bytes.
    set_u32(late, directory_at(file), SAVE_DIRECTORY_LENGTH + 4);
    EXPECT_EQ(reader->read_save_header_from(late.data(), late.size(), true), SAVE_ERR_DIRECTORY_LENGTH);
    EXPECT_FALSE(reader->preview.has_picture);
    EXPECT_EQ(reader->preview.values.sections, 0);
    EXPECT_EQ(std::count(reader->preview.picture, reader->preview.picture + SAVE_PREVIEW_AREA_SIZE, 0),
              static_cast<std::ptrdiff_t>(SAVE_PREVIEW_AREA_SIZE));
}

TEST_F(SaveFileTest, HeaderForms) {
    const Bytes file = save();
    const size_t d = directory_at(file);
    const Bytes tail(file.begin() + static_cast<long>(d), file.end());

    // No header: the first word is already the directory length.
    reader->game.map_kind = 5;
    // Without a header there is nothing to set the header values from, so the 5 stored just before
    // must turn to 0 and not survive from an earlier game.
    ASSERT_EQ(reader->load_saved_game_from(tail.data(), tail.size(), table), SAVE_OK);
    EXPECT_EQ(reader->game.sections, 0);
    EXPECT_EQ(reader->game.map_kind, 0u);
    EXPECT_EQ(reader->first_word, 2032);

    // Only sections 1 and 2, then a zero length: the other values reset.
    const size_t s2 = 8 + get_u32(file, 4);
    const size_t s3 = s2 + 4 + get_u32(file, s2);
    Bytes two(file.begin(), file.begin() + static_cast<long>(s3));
    two.insert(two.end(), {0, 0, 0, 0});
    two.insert(two.end(), tail.begin(), tail.end());
    // Set to 5 again, because the load before reset it; otherwise a value left untouched would
    // pass as a reset one.
    reader->game.map_kind = 5;
    ASSERT_EQ(reader->load_saved_game_from(two.data(), two.size(), table), SAVE_OK);
    EXPECT_EQ(reader->game.sections, 2);
    EXPECT_STREQ(reader->game.briefing_text, "Hold the keep until the spring.");
    EXPECT_EQ(reader->game.briefing_message, 77u);
    EXPECT_EQ(reader->game.map_kind, 0u);
    EXPECT_EQ(reader->game.autosave_minutes, 0u);
    ASSERT_EQ(reader->read_save_header_from(two.data(), two.size(), false), SAVE_OK);
    EXPECT_EQ(reader->preview.values.sections, 2);
}

// Short and long fixed sections are read by their lengths: missing fields
// read as 0, extra bytes are skipped, the name is terminated.
TEST_F(SaveFileTest, SectionsAreReadByTheirLengths) {
    const Bytes file = save();
    // Section 5 (the scenario) stands before section 6 and the closing word.
    size_t at = 4;
    // Steps over the first four sections, each a length word and its bytes, and leaves `at` on the
    // length word of section 5.
    for (int s = 1; s < 5; ++s) at += 4 + get_u32(file, at);
    // Three words and then 188 bytes of 'x', with no terminator anywhere. Only 80 characters fit
    // the name, so the reader must cut it there and add the terminator itself.
    Bytes section5(200, 'x');
    set_u32(section5, 0, 8);
    set_u32(section5, 4, 3);
    set_u32(section5, 8, 0);
    Bytes longer(file.begin(), file.begin() + static_cast<long>(at));
    longer.insert(longer.end(), {200, 0, 0, 0});
    longer.insert(longer.end(), section5.begin(), section5.end());
    // Skips the original section 5 with its length word and takes over the rest, so section 6
    // directly follows the longer section. If the reader advanced by its own idea of the size,
    // autosave_minutes would be read from the 'x' bytes.
    longer.insert(longer.end(), file.begin() + static_cast<long>(at + 4 + get_u32(file, at)), file.end());
    ASSERT_EQ(reader->read_save_header_from(longer.data(), longer.size(), false), SAVE_OK);
    EXPECT_EQ(reader->preview.values.scenario_type, 3u);
    EXPECT_EQ(std::strlen(reader->preview.values.scenario_name), 80u);
    EXPECT_EQ(reader->preview.values.autosave_minutes, 10u);  // section 6 still found

    Bytes shorter(file.begin(), file.begin() + static_cast<long>(at));
    // Length 6, then the kind word 8 and two bytes of the type. The type's bytes hold 1, but a
    // field that is cut off counts as missing and reads as 0, not as its partial value.
    shorter.insert(shorter.end(), {6, 0, 0, 0, 8, 0, 0, 0, 1, 0});
    shorter.insert(shorter.end(), file.begin() + static_cast<long>(at + 4 + get_u32(file, at)), file.end());
    ASSERT_EQ(reader->load_saved_game_from(shorter.data(), shorter.size(), table), SAVE_OK);
    EXPECT_EQ(reader->game.scenario_kind_word, 8u);
    EXPECT_EQ(reader->game.scenario_type, 0u);  // only 2 of its bytes were there
    EXPECT_STREQ(reader->game.scenario_name, "");
}

TEST_F(SaveFileTest, HostileFilesAreRefusedWithTheGameUntouched) {
    const Bytes good = save();
    const size_t d = directory_at(good);
    const size_t body = d + SAVE_DIRECTORY_LENGTH;
    const uint32_t body_len = get_u32(good, d + DIR_BODY_LENGTH);
    const int layer_slot = chunk_slot(good, 1001);
    const int raw_slot = chunk_slot(good, 1008);
    const int rot_slot = chunk_slot(good, 1044);
    ASSERT_GE(layer_slot, 0);
    ASSERT_GE(raw_slot, 0);
    ASSERT_GE(rot_slot, 0);
    // Chunk offsets in the directory count from the start of the body, not of the file. This is
    // where the head of the layer's compressed block lies.
    const size_t layer_block = body + get_u32(good, d + DIR_OFFSET + 4 * layer_slot);
    const size_t raw_offset_word = d + DIR_OFFSET + 4 * raw_slot;

    // Applies one change to a fresh copy of the good file, so each case has a single fault.
    auto edit = [&](auto f) {
        Bytes b = good;
        f(b);
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
        int32_t expect;
    };
    // The offsets sit at the edge of what is allowed. The raw chunk has 3000 bytes, so starting at
    // body_len - 2999 it ends one byte too far; a block at body_len - 8 has 8 of its 12 head
    // bytes. The damaged picture block is hit at byte 16, the CRC in a block that starts at byte
    // 8.
    std::vector<Case> cases = {
        {"directory length 2031", edit([&](Bytes& b) { set_u32(b, d, 2031); }), SAVE_ERR_DIRECTORY_LENGTH},
        {"directory length 4096", edit([&](Bytes& b) { set_u32(b, d, 4096); }), SAVE_ERR_DIRECTORY_LENGTH},
        {"no header, first word 12", edit([&](Bytes& b) { set_u32(b, 0, 12); }), SAVE_ERR_DIRECTORY_LENGTH},
        {"body over 1,500,000", edit([&](Bytes& b) { set_u32(b, d + DIR_BODY_LENGTH, 1500001); }),
         SAVE_ERR_BODY_LENGTH},
        {"body past the file", edit([&](Bytes& b) { set_u32(b, d + DIR_BODY_LENGTH, body_len + 1); }),
         SAVE_ERR_TRUNCATED},
        {"101 chunks", edit([&](Bytes& b) { set_u32(b, d + DIR_COUNT, 101); }), SAVE_ERR_CHUNK_COUNT},
        {"offset past the body", edit([&](Bytes& b) { set_u32(b, raw_offset_word, body_len + 1); }),
         SAVE_ERR_CHUNK_OUTSIDE},
        {"raw chunk running past the body", edit([&](Bytes& b) { set_u32(b, raw_offset_word, body_len - 2999); }),
         SAVE_ERR_CHUNK_OUTSIDE},
        {"block head past the body", edit([&](Bytes& b) { set_u32(b, d + DIR_OFFSET + 4 * layer_slot, body_len - 8); }),
         SAVE_ERR_CHUNK_OUTSIDE},
        {"packed size past the body", edit([&](Bytes& b) { set_u32(b, layer_block + 4, body_len); }),
         SAVE_ERR_CHUNK_OUTSIDE},
        {"bad CRC", edit([&](Bytes& b) { b[layer_block + 8] ^= 0x40; }), SAVE_ERR_CHUNK_BLOCK},
        {"corrupt stream", edit([&](Bytes& b) { b[layer_block + 40] ^= 0x11; }), SAVE_ERR_CHUNK_BLOCK},
        {"truncated stream", edit([&](Bytes& b) { set_u32(b, layer_block + 4, 30); }), SAVE_ERR_CHUNK_BLOCK},
        {"block raw size differs from the directory", edit([&](Bytes& b) { set_u32(b, layer_block, 19999); }),
         SAVE_ERR_CHUNK_SIZE},
        {"raw size other than the table's", edit([&](Bytes& b) { set_u32(b, d + DIR_RAW + 4 * raw_slot, 2999); }),
         SAVE_ERR_CHUNK_SIZE},
        {"owner refuses a value", edit([&](Bytes& b) { b[body + get_u32(b, d + DIR_OFFSET + 4 * rot_slot)] = 3; }),
         SAVE_ERR_CHUNK_INVALID},
        {"preview section over 100,000", edit([&](Bytes& b) {
             // Zeros fill the section up to 100,001 bytes and the length word is set to match. The
             // file stays consistent in itself, so the size limit is the only rule it breaks.
             b.insert(b.begin() + 8, 100001 - get_u32(b, 4), 0);
             set_u32(b, 4, 100001);
         }),
         SAVE_ERR_HEADER},
        {"preview block damaged", edit([&](Bytes& b) { b[16] ^= 1; }), SAVE_ERR_HEADER},
        {"briefing section under 8 bytes", edit([&](Bytes& b) {
             // Finds section 2 as in the good file, then removes all but its first four bytes and
             // corrects its length. The sections after it still line up, so the refusal comes from
             // the short section itself.
             const size_t s2 = 8 + get_u32(b, 4);
             const uint32_t n = get_u32(b, s2);
             b.erase(b.begin() + static_cast<long>(s2 + 4 + 4), b.begin() + static_cast<long>(s2 + 4 + n));
             set_u32(b, s2, 4);
         }),
         SAVE_ERR_HEADER},
        {"briefing block over 1,100", edit([&](Bytes& b) {
             const size_t s2 = 8 + get_u32(b, 4);
             const uint32_t n = get_u32(b, s2);
             // The extra bytes are added at the end of the section and counted in its length,
             // which pushes the briefing's block over its limit while the rest of the header stays
             // in place.
             b.insert(b.begin() + static_cast<long>(s2 + 4 + n), 1200, 0);
             set_u32(b, s2, n + 1200);
         }),
         SAVE_ERR_HEADER},
        {"section length past the file", edit([&](Bytes& b) { set_u32(b, 4, static_cast<uint32_t>(b.size())); }),
         SAVE_ERR_TRUNCATED},
    };
    // Cuts from nothing at all up to one byte short of the whole, among them just before the
    // directory, inside it, and just before the body. All must end as truncated and not as some
    // other error.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{4}, size_t{100}, d, d + 100, body, good.size() - 1})
        cases.push_back(
            {"truncated file", Bytes(good.begin(), good.begin() + static_cast<long>(cut)), SAVE_ERR_TRUNCATED});

    static int steps_run;
    // A static keeps its value when the test is repeated in one process, so it is set to zero by
    // hand.
    steps_run = 0;
    reader->add_before_commit_step([](int32_t, int32_t) { ++steps_run; });
    reader->add_after_load_step([](int32_t, int32_t) { ++steps_run; });
    for (const Case& c : cases) {
        scribble();
        reader->game = SaveHeaderValues{};
        // Marker values no file here holds (the good one has map kind 1 and version 156), so a
        // refused load that wrote either of them is seen.
        reader->game.map_kind = 3;
        reader->loaded_version = 99;
        // Taken after scribble, so it is the overwritten state that must remain, not the saved
        // one.
        const Bytes before = targets();
        const int32_t r = reader->load_saved_game_from(c.file.data(), c.file.size(), table);
        EXPECT_EQ(r, c.expect) << c.name;
        EXPECT_EQ(targets(), before) << c.name;
        EXPECT_EQ(reader->game.map_kind, 3u) << c.name;
        EXPECT_EQ(reader->loaded_version, 99) << c.name;
        EXPECT_EQ(steps_run, 0) << c.name;
    }
    ASSERT_EQ(reader->load_saved_game_from(good.data(), good.size(), table), SAVE_OK);
    // One run of each step, both from this good load: the refused ones before it ran none.
    EXPECT_EQ(steps_run, 2);
}

TEST_F(SaveFileTest, HundredChunksInAnyOrderFindTheirEntries) {
    SaveChunkTable many = SaveChunkTable::empty();
    // Sized once and never resized, so the buffers whose addresses the table keeps stay where they
    // are.
    std::vector<Bytes> data(100);
    for (uint16_t i = 0; i < 100; ++i) {
        // Every chunk has its own length, 16 to 115 bytes, and its own fill byte, so a chunk that
        // lands in another's target is noticed. Those with an odd index are stored compressed.
        data[i].assign(16 + i, static_cast<uint8_t>(i));
        ASSERT_TRUE(
            many.add(data[i].data(), static_cast<uint16_t>(1001 + i), static_cast<uint32_t>(data[i].size()), i % 2));
    }
    Bytes file;
    ASSERT_EQ(reader->build_saved_game(many, file), SAVE_OK);
    const size_t d = directory_at(file);
    EXPECT_EQ(get_u32(file, d + DIR_COUNT), 100u);

    // Loaded through a table listing the same ids in reverse, into fresh targets.
    SaveChunkTable reversed = SaveChunkTable::empty();
    std::vector<Bytes> got(100);
    for (int i = 99; i >= 0; --i) {
        got[i].assign(data[i].size(), 0xEE);
        // Every entry says uncompressed, though half the chunks in the file are compressed. The
        // load still succeeds, as the file's directory decides how a chunk is unpacked; the
        // table's setting matters for saving.
        reversed.add(got[i].data(), static_cast<uint16_t>(1001 + i), static_cast<uint32_t>(got[i].size()), false);
    }
    ASSERT_EQ(reader->load_saved_game_from(file.data(), file.size(), reversed), SAVE_OK);
    EXPECT_EQ(got, data);
    // No table holds more entries than a file may hold.
    Bytes extra(4);
    // The table is full at 100 entries, and add reports this by returning false, so callers must
    // check the result.
    EXPECT_FALSE(many.add(extra.data(), 1200, 4, false));
}

TEST_F(SaveFileTest, SingleChunkLoadTouchesOnlyThatChunk) {
    const Bytes expect_raw = raw_layer;
    const Bytes file = save();
    scribble();
    const Bytes layer_before = layer;
    reader->loaded_version = 12;
    Bytes older = file;
    // The word at offset 12 of the directory is the version; the good file has 156 there.
    set_u32(older, directory_at(older) + 12, 150);
    // The result is 1 when the chunk was loaded, 0 when there is none with that id, and an error
    // code when the file is refused.
    EXPECT_EQ(reader->load_save_chunk_from(older.data(), older.size(), table, 1008), 1);
    EXPECT_EQ(raw_layer, expect_raw);
    EXPECT_EQ(layer, layer_before);
    EXPECT_EQ(reader->loaded_version, 150) << "the upgrades of the chunk read it";
    EXPECT_EQ(reader->load_save_chunk_from(file.data(), file.size(), table, 1500), 0);
    // The whole directory is still checked.
    Bytes bad = file;
    set_u32(bad, directory_at(bad) + DIR_COUNT, 101);
    // Chunk 1008 itself is intact here, yet the load is refused: the checks on the directory come
    // before the search for the id.
    EXPECT_EQ(reader->load_save_chunk_from(bad.data(), bad.size(), table, 1008), SAVE_ERR_CHUNK_COUNT);
}

TEST_F(SaveFileTest, StepsSeeBothVersions) {
    const Bytes file = save();
    static int32_t own, loaded;
    // Stored in statics, since the step has no captures. The first argument is the version this
    // program writes, the second the one found in the file.
    reader->add_after_load_step([](int32_t o, int32_t l) { own = o, loaded = l; });
    Bytes older = file;
    set_u32(older, directory_at(older) + 12, 150);
    ASSERT_EQ(reader->load_saved_game_from(older.data(), older.size(), table), SAVE_OK);
    EXPECT_EQ(own, 156);
    EXPECT_EQ(loaded, 150);
}

TEST_F(SaveFileTest, SizeRuleAcceptsAnOlderShorterChunk) {
    Bytes file = save();
    // Re-list the raw chunk as 2000 bytes long, as an older version wrote it.
    const size_t d = directory_at(file);
    // Only the size word changes. The body still holds all 3000 bytes, and because the chunk is
    // stored uncompressed the load can simply take the first 2000.
    set_u32(file, d + DIR_RAW + 4 * chunk_slot(file, 1008), 2000);
    set_u32(file, d + 12, 100);
    // Without a rule for the id, a size must equal the table's exactly, whatever version the file
    // names.
    EXPECT_EQ(reader->load_saved_game_from(file.data(), file.size(), table), SAVE_ERR_CHUNK_SIZE);
    // The rule gets the size in the file, the table's size and the file's version. Version 100
    // passes `version < 102`; the same 2000 bytes in a file of version 102 or later would be
    // refused.
    table.set_size_rule(1008, [](uint32_t raw, uint32_t, int32_t version) { return raw == 2000 && version < 102; });
    const Bytes expect(raw_layer.begin(), raw_layer.begin() + 2000);
    ASSERT_EQ(reader->load_saved_game_from(file.data(), file.size(), table), SAVE_OK);
    EXPECT_EQ(Bytes(raw_layer.begin(), raw_layer.begin() + 2000), expect);
    // The last 1000 bytes are not in the file. They must come out as zero and not keep what the
    // table held before the load.
    EXPECT_TRUE(std::all_of(raw_layer.begin() + 2000, raw_layer.end(), [](uint8_t b) { return b == 0; }));
}

// Chunks handed over already unpacked meet the same checks as a file's: the
// sizes, the owners' validators, then the commit (with the new-game reset of
// the whole list) and the after-load steps.
TEST_F(SaveFileTest, UnpackedChunksMeetTheChecksBehindTheContainer) {
    static int32_t steps_run;
    steps_run = 0;
    reader->add_after_load_step([](int32_t, int32_t) { ++steps_run; });
    const Bytes before = targets();
    Bytes new_layer(20000, 0x5A), new_rotation = {6, 0, 0, 0};
    // Both arrays run parallel to the table's entries: index 0 is chunk 1001 and index 6 is the
    // rotation, 1044. A null pointer marks a chunk that is not handed over.
    const uint8_t* chunks[SAVE_CHUNK_TABLE_CAPACITY] = {new_layer.data()};
    uint32_t sizes[SAVE_CHUNK_TABLE_CAPACITY] = {20000};
    chunks[6] = new_rotation.data();
    sizes[6] = 4;
    // A refused rotation leaves every table as it was and runs no step.
    new_rotation[0] = 3;
    // chunks[6] points at the vector's own bytes, so changing new_rotation[0] changes what is
    // handed over. The layer in the same call is valid, yet it must not be written either: every
    // check comes before the first write.
    EXPECT_EQ(reader->load_unpacked_chunks(chunks, sizes, 156, table), SAVE_ERR_CHUNK_INVALID);
    EXPECT_EQ(targets(), before);
    // A size other than the table's is refused as a file's would be.
    new_rotation[0] = 6;
    sizes[0] = 19999;
    EXPECT_EQ(reader->load_unpacked_chunks(chunks, sizes, 156, table), SAVE_ERR_CHUNK_SIZE);
    EXPECT_EQ(steps_run, 0);
    sizes[0] = 20000;
    ASSERT_EQ(reader->load_unpacked_chunks(chunks, sizes, 150, table), SAVE_OK);
    EXPECT_EQ(layer, new_layer);
    EXPECT_EQ(rotation, new_rotation);
    // As in a full load of a file, a chunk not handed over takes its new-game
    // state (this table's entries have no reset: zero).
    EXPECT_TRUE(std::all_of(raw_layer.begin(), raw_layer.end(), [](uint8_t b) { return b == 0; }))
        << "an absent chunk is reset";
    EXPECT_EQ(steps_run, 1);
    EXPECT_EQ(reader->loaded_version, 150);
    // The directory is filled as if the chunks had come from a file: only those handed over count,
    // in table order, so the rotation from entry 6 is chunk 1.
    EXPECT_EQ(reader->directory.chunk_count, 2u);
    EXPECT_EQ(reader->directory.chunk_id[1], 1044u);
}

TEST_F(SaveFileTest, LongBriefingIsLimited) {
    std::mt19937 gen(3);
    // Values from 128 to 255 contain no terminator, so the text really is 1000 long, and random
    // bytes do not shrink. The limit applies to the packed block, not to the number of characters.
    for (int i = 0; i < 1000; ++i) reader->game.briefing_text[i] = static_cast<char>(128 + gen() % 128);
    reader->game.briefing_text[1000] = '\0';
    Bytes out;
    EXPECT_EQ(reader->build_saved_game(table, out), SAVE_ERR_LIMIT);
    // The same length again, but one repeated letter packs to very little. The terminator at index
    // 1000 is not touched.
    std::memset(reader->game.briefing_text, 'a', 1000);
    ASSERT_EQ(reader->build_saved_game(table, out), SAVE_OK);
    ASSERT_EQ(reader->load_saved_game_from(out.data(), out.size(), table), SAVE_OK);
    EXPECT_EQ(std::strlen(reader->game.briefing_text), 1000u);
}

// The container's table of chunks, in its order: 90 entries (1095 twice).
constexpr uint16_t CONTAINER_TABLE_IDS[] = {
    1001, 1033, 1002, 1003, 1037, 1043, 1004, 1020, 1036, 1005, 1045, 1006, 1007, 1008, 1009, 1010, 1030, 1026,
    1012, 1021, 1049, 1028, 1029, 1034, 1041, 1013, 1014, 1038, 1015, 1025, 1077, 1016, 1017, 1027, 1091, 1022,
    1023, 1024, 1095, 1018, 1019, 1044, 1031, 1035, 1046, 1074, 1056, 1057, 1058, 1059, 1067, 1060, 1061, 1073,
    1062, 1063, 1064, 1065, 1040, 1042, 1050, 1052, 1053, 1054, 1047, 1048, 1066, 1068, 1071, 1072, 1075, 1076,
    1051, 1093, 1055, 1078, 1080, 1081, 1090, 1082, 1083, 1084, 1095, 1085, 1086, 1087, 1088, 1089, 1092, 1079,
};

// A saved game holds exactly the chunks of the container's table: every id
// the table names once, the compressed 1091 standing for its raw twin 1027,
// and no chunk of the program's own (a reader of the format refuses those).
TEST(SaveChunkTable, ASavedGameHoldsExactlyTheContainersChunks) {
    const SaveChunkTable& t = g_save_chunk_table;
    ASSERT_EQ(t.count, 90);
    for (int i = 0; i < t.count; ++i) EXPECT_EQ(t.entries[i].id, CONTAINER_TABLE_IDS[i]) << "entry " << i;

    // The table points at the program's global tables, which tests that ran earlier may have
    // changed. Starting from a new game's state makes the result independent of the test order.
    t.reset_state();
    auto reader = std::make_unique<SaveFileReader>();
    Bytes file;
    ASSERT_EQ(reader->build_saved_game(t, file), SAVE_OK);
    const size_t d = directory_at(file);
    std::vector<uint32_t> written;
    for (uint32_t i = 0; i < get_u32(file, d + DIR_COUNT); ++i) written.push_back(get_u32(file, d + DIR_ID + 4 * i));
    std::sort(written.begin(), written.end());
    std::vector<uint32_t> expected(std::begin(CONTAINER_TABLE_IDS), std::end(CONTAINER_TABLE_IDS));
    // std::unique removes only neighbours that are equal, so the ids must be sorted first. The 90
    // entries lose the second 1095 and the raw twin 1027, leaving 88. The written ids are sorted
    // too, as their order in the file is not the point here.
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    expected.erase(std::find(expected.begin(), expected.end(), 1027u));
    ASSERT_EQ(expected.size(), 88u);
    EXPECT_EQ(written, expected);
}

// The game's own table: 90 entries, the twins, and a whole game that fits.
TEST(SaveChunkTable, GameTableRoundTrips) {
    const SaveChunkTable& t = g_save_chunk_table;
    ASSERT_EQ(t.count, SAVE_CHUNK_ENTRIES);
    // The entry after the last has a null target, so code may walk the table until it meets one.
    EXPECT_EQ(t.entries[t.count].target, nullptr);
    EXPECT_EQ(t.entries[t.find(1027)].target, t.entries[t.find(1091)].target);
    EXPECT_EQ(t.entries[t.find(1027)].flag, 1u);
    EXPECT_EQ(t.entries[t.find(1095)].size, 120000u);
    EXPECT_EQ(t.entries[t.find(1040)].target, static_cast<void*>(&g_random_table));
    uint64_t total = 0;
    // The sum runs over all entries, so the buffer shared by 1027 and 1091 counts twice.
    for (int i = 0; i < t.count; ++i) total += t.entries[i].size;
    EXPECT_EQ(total, 7959748u);  // the sizes of the container's table

    // Whatever records earlier tests built by hand (some a validator would
    // refuse), the saved game is a new game's state.
    t.reset_state();
    auto reader = std::make_unique<SaveFileReader>();
    Bytes file;
    ASSERT_EQ(reader->build_saved_game(t, file), SAVE_OK);
    ASSERT_EQ(reader->load_saved_game_from(file.data(), file.size(), t), SAVE_OK);
    EXPECT_EQ(reader->directory.chunk_count, 88u);

    // A random table whose cursor points outside the table refuses the file.
    const int slot = chunk_slot(file, 1040);
    ASSERT_GE(slot, 0);
    const size_t d = directory_at(file);
    Bytes bad = file;
    // The chunk is stored uncompressed, so a word of it can be changed in place: body start, plus
    // the chunk's offset, plus 40008 inside the chunk. No CRC has to be corrected.
    set_u32(bad, d + SAVE_DIRECTORY_LENGTH + get_u32(bad, d + DIR_OFFSET + 4 * slot) + 40008, 20000);
    const RandomTable before = g_random_table;
    EXPECT_EQ(reader->load_saved_game_from(bad.data(), bad.size(), t), SAVE_ERR_CHUNK_INVALID);
    // The random table is live global state, so the whole object is compared with the copy taken
    // before the refused load.
    EXPECT_EQ(std::memcmp(&before, &g_random_table, sizeof before), 0);

    // Values that index tables refuse the file when out of range.
    struct Case {
        uint16_t id;
        uint32_t offset;
        uint32_t value;
    };
    const Case cases[] = {
        {1051, 0, 0},            // local slot 0
        {1051, 0, 9},            // local slot 9
        {1048, 0, 7},            // game mode 7
        {1046, 0, 0x80000000u},  // negative tick counter
        {1078, 12, 10},          // palette 10 of lord 3
        {1079, 0, 3},            // music mood 3
        {1079, 4, 4},            // peace cycle 4
        {1079, 8, 6},            // silence index 6
    };
    for (const Case& c : cases) {
        const int s = chunk_slot(file, c.id);
        ASSERT_GE(s, 0) << c.id;
        Bytes hostile = file;
        // As with the random table, these chunks are stored uncompressed and are patched directly.
        // Expecting exactly SAVE_ERR_CHUNK_INVALID shows that the owner's validator refused the
        // value and not a check of the container.
        set_u32(hostile, d + SAVE_DIRECTORY_LENGTH + get_u32(hostile, d + DIR_OFFSET + 4 * s) + c.offset, c.value);
        EXPECT_EQ(reader->load_saved_game_from(hostile.data(), hostile.size(), t), SAVE_ERR_CHUNK_INVALID)
            << c.id << "+" << c.offset;
    }
}

TEST(BuiltinMapTitle, KnownNamesWithoutRegardToCase) {
    // The result is the item number of the title in the text table, or 0 for a name that is not
    // built in. The whole name must match: neither a longer name nor a shortened one counts.
    EXPECT_EQ(builtin_map_title_item("grasslands"), 12);
    EXPECT_EQ(builtin_map_title_item("THE TYRANT"), 22);
    EXPECT_EQ(builtin_map_title_item("8 Player Mayhem"), 1);
    EXPECT_EQ(builtin_map_title_item("The Emerging City"), 25);
    EXPECT_EQ(builtin_map_title_item("Grasslands of the North"), 0);
    EXPECT_EQ(builtin_map_title_item("Grassland"), 0);
    EXPECT_EQ(builtin_map_title_item(nullptr), 0);
    const char* mine = "My own map";
    // EXPECT_EQ on char pointers compares addresses: for a name it does not know, the function
    // hands back the caller's own pointer.
    EXPECT_EQ(builtin_map_title(mine), mine);

    // A known name shows its title from the text table; without one the
    // name stands.
    const char* grass = "grasslands";
    EXPECT_EQ(builtin_map_title(grass), grass);
    std::vector<std::vector<std::u16string>> groups(TEXT_GROUPS);
    // Twelve fillers take items 0 to 11, so the next string becomes item 12, the number
    // builtin_map_title_item gives for "grasslands".
    for (int i = 0; i < 12; ++i) groups[219].push_back(u"title");  // empty entries would merge
    groups[219].push_back(u"The Grasslands");
    const std::vector<uint8_t> table = test::text_table_bytes(groups);
    ASSERT_EQ(g_text_system.load_text_table_bytes(table.data(), table.size()), 1);
    EXPECT_STREQ(builtin_map_title(grass), "The Grasslands");
    EXPECT_EQ(builtin_map_title(mine), mine);
    // The text system is global, so without this the title loaded here would still be in place for
    // tests that run later.
    g_text_system.load_text_table_bytes(nullptr, 0);
}

class SaveFilesOnDisk : public test::ScratchFolder {};

TEST_F(SaveFilesOnDisk, WriteLoadAndListMaps) {
    // Only the maps folder is created. The saves folder stays missing on purpose, for the failed
    // write at the end of the test.
    std::filesystem::create_directories("maps");
    auto reader = std::make_unique<SaveFileReader>();
    Bytes target(5000);
    std::iota(target.begin(), target.end(), 0);
    SaveChunkTable t = SaveChunkTable::empty();
    t.add(target.data(), 1001, 5000, true);

    // A, C editable; B playable only; D not a container at all.
    for (const char* name : {"A", "B", "C"}) {
        reader->game.map_kind = std::strcmp(name, "B") == 0 ? 1 : 0;
        // The save and load calls take no path; they use the one make_data_path built last. It
        // must therefore be called before each of them whenever the file changes.
        ASSERT_TRUE(g_file_paths.make_data_path(FOLDER_MAPS, (std::string(name) + ".map").c_str()));
        ASSERT_EQ(reader->write_saved_game(t), SAVE_OK) << name;
    }
    put("maps/D.map", "not a map");
    const Bytes expect = target;
    // Cleared before the load, so the comparison cannot pass on the bytes that were there when the
    // file was written.
    std::fill(target.begin(), target.end(), 0);
    ASSERT_TRUE(g_file_paths.make_data_path(FOLDER_MAPS, "A.map"));
    ASSERT_EQ(reader->load_saved_game(t), SAVE_OK);
    EXPECT_EQ(target, expect);
    EXPECT_EQ(reader->read_save_header(true), SAVE_OK);
    EXPECT_TRUE(reader->preview.has_picture);

    // The list is filled by hand with bare names, without ".map". build_map_file_list then reads
    // the header of each file, keeps the editable maps and closes the gaps, so C moves from index
    // 3 - 1 = 2 to index 1.
    g_file_paths.file_count = 4;
    for (int i = 0; i < 4; ++i) std::snprintf(g_file_paths.file_list[i], FILE_PATH_SIZE, "%c", 'A' + i);
    build_map_file_list();
    EXPECT_EQ(g_file_paths.file_count, 2);
    EXPECT_STREQ(g_file_paths.file_list[0], "A");
    EXPECT_STREQ(g_file_paths.file_list[1], "C");

    // A missing file and a folder that does not exist.
    ASSERT_TRUE(g_file_paths.make_data_path(FOLDER_MAPS, "missing.map"));
    EXPECT_EQ(reader->load_saved_game(t), SAVE_ERR_OPEN);
    EXPECT_EQ(reader->read_save_header(false), SAVE_ERR_OPEN);
    ASSERT_TRUE(g_file_paths.make_data_path(FOLDER_SAVES, "x.sav"));
    EXPECT_EQ(reader->write_saved_game(t), SAVE_ERR_WRITE);
    // Neither the failed load nor the failed write has changed the data in the target.
    EXPECT_EQ(target, expect);
}

}  // namespace
}  // namespace vk
