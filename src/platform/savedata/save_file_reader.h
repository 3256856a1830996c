// The saved-data container of maps (".map", ".tmp"), scenarios and saved
// games (".sav", ".msv").
//
// Layout (little-endian): an optional header (first i32 negative, then up to
// six sections, each a u32 length and its payload, ended by a zero length or,
// after the sixth, by one more u32), the 2032-byte directory (its first word
// is the directory length) and the body holding the chunks, each raw or as
// one compressed block (chunk_block.h).
//
// Loading is in two steps. First the whole file is parsed and checked into
// staging memory: header sections read exactly by their lengths, directory
// length 2032, at most 100 chunks, body within 1,500,000 bytes and the file,
// every chunk inside the body, every compressed block exploded with its CRC
// and its raw size equal to the table's; then each chunk's owner checks its
// values (SaveChunkTable validators). Only when all of that passed are the
// tables replaced and the after-load steps run. A failed load returns a
// negative SAVE_ERR code and leaves the running game as it was.
#pragma once

#include "platform/savedata/save_chunk_table.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vk {

constexpr int32_t SAVE_OWN_VERSION = 156;
constexpr uint32_t SAVE_DIRECTORY_LENGTH = 2032;
constexpr uint32_t SAVE_MAX_CHUNKS = 100;
constexpr uint32_t SAVE_MAX_BODY = 1500000;
constexpr uint32_t SAVE_MAX_PREVIEW_SECTION = 100000;
constexpr uint32_t SAVE_MAX_BRIEFING_BLOCK = 1100;               // section 2 less its two words
constexpr uint32_t SAVE_BRIEFING_TEXT_MAX = 1000;                // raw briefing bytes
constexpr uint32_t SAVE_PREVIEW_RAW_SIZE = 256 * 2 + 200 * 200;  // 256 colours, 200 x 200 indexes
constexpr uint32_t SAVE_PREVIEW_AREA_SIZE = 80000;
constexpr uint32_t SAVE_SCENARIO_NAME_SIZE = 81;
constexpr size_t SAVE_FILE_MAX = 4u << 20;  // larger files are refused unread

// Results (0 = success).
constexpr int32_t SAVE_OK = 0;
constexpr int32_t SAVE_ERR_OPEN = -1;  // the file does not open or read
constexpr int32_t SAVE_ERR_NO_MEMORY = -2;
constexpr int32_t SAVE_ERR_TRUNCATED = -3;         // the file ends inside a part
constexpr int32_t SAVE_ERR_HEADER = -4;            // a header section is too long or its block is bad
constexpr int32_t SAVE_ERR_DIRECTORY_LENGTH = -5;  // directory length other than 2032
constexpr int32_t SAVE_ERR_BODY_LENGTH = -6;       // body longer than 1,500,000 bytes
constexpr int32_t SAVE_ERR_CHUNK_COUNT = -7;       // more than 100 chunks
constexpr int32_t SAVE_ERR_CHUNK_OUTSIDE = -8;     // a chunk reaches outside the body
constexpr int32_t SAVE_ERR_CHUNK_SIZE = -9;        // raw size other than the table's
constexpr int32_t SAVE_ERR_CHUNK_BLOCK = -10;      // a compressed block fails (stream, size or CRC)
constexpr int32_t SAVE_ERR_CHUNK_INVALID = -11;    // an owner refused a chunk's values
constexpr int32_t SAVE_ERR_FILE_TOO_LARGE = -12;
constexpr int32_t SAVE_ERR_WRITE = -13;  // the file could not be written (old file kept)
constexpr int32_t SAVE_ERR_LIMIT = -14;  // a save passes the container's limits

// A few words for a result code ("unknown result" for any other number).
const char* save_result_text(int32_t result);

// The directory as stored in the file.
struct SaveDirectory {
    uint32_t length;       // 2032, including this word
    uint32_t body_length;  // at most 1,500,000
    uint32_t chunk_count;  // at most 100
    uint32_t version;
    uint32_t unused_words[4];
    uint32_t raw_size[100];
    uint32_t unused_sizes[100];
    uint32_t chunk_id[100];
    uint32_t compressed[100];
    uint32_t offset[100];  // within the body
};
static_assert(offsetof(SaveDirectory, body_length) == 4);
static_assert(offsetof(SaveDirectory, chunk_count) == 8);
static_assert(offsetof(SaveDirectory, version) == 12);
static_assert(offsetof(SaveDirectory, raw_size) == 4 + 28);
static_assert(offsetof(SaveDirectory, chunk_id) == 4 + 828);
static_assert(offsetof(SaveDirectory, compressed) == 4 + 1228);
static_assert(offsetof(SaveDirectory, offset) == 4 + 1628);
static_assert(sizeof(SaveDirectory) == SAVE_DIRECTORY_LENGTH);

// The values of header sections 2 to 6. Absent sections and fields read as 0.
struct SaveHeaderValues {
    // 2 briefing
    uint32_t briefing_from_library = 0;
    uint32_t briefing_message = 0;
    char briefing_text[SAVE_BRIEFING_TEXT_MAX + 1] = {};
    // 3 save check
    uint32_t save_check_tick = 0;
    uint32_t save_check_sum = 0;
    // 4 map options
    uint32_t map_option_first = 0;
    uint8_t map_options[20] = {};
    uint32_t map_option_last = 0;
    // 5 scenario
    uint32_t scenario_kind_word = 0;
    uint32_t scenario_type = 0;  // 0 siege, 1 invasion, 2 economic, 3 free build
    uint32_t map_kind = 0;       // 0 editable, 1 playable only
    char scenario_name[SAVE_SCENARIO_NAME_SIZE] = {};
    // 6 game settings
    uint32_t multiplayer = 0;
    uint32_t settings_word = 0;
    uint32_t autosave_minutes = 0;  // 0, 5, 10, 20

    int32_t sections = 0;  // sections present in the file (0 to 6)
};

// What the header-only read fills for the load, save and map lists.
struct SavePreview {
    SaveHeaderValues values;
    // The preview picture as stored (256 u16 colours, then 200 x 200 colour
    // indexes) at the start of the area; the minimap turns it into a 16-bit
    // picture in the same area.
    uint8_t picture[SAVE_PREVIEW_AREA_SIZE] = {};
    bool has_picture = false;
};

using SaveProgressCallback = void (*)(int32_t permille);
// Steps of other owners: `before_commit` runs once a load has passed every
// check, right before the chunks replace the tables (resets for a new game);
// `after_load` runs after they were replaced (version fix-ups, rebuilding).
using SaveLoadStep = void (*)(int32_t own_version, int32_t loaded_version);
// A step of another owner before a save is written: what it keeps only for
// a saved game goes into the tables the file carries.
using SaveWriteStep = void (*)();

class SaveFileReader {
public:
    int32_t own_version = SAVE_OWN_VERSION;
    int32_t loaded_version = 0;                        // version of the last file loaded
    int32_t chunk_index = 0;                           // chunk being loaded
    int32_t first_word = 0;                            // the last file's first i32
    SaveProgressCallback progress_callback = nullptr;  // taken and cleared by every load and save
    SaveDirectory directory{};                         // of the last file loaded

    // The running game's header values: a full load fills them, a save
    // writes them (until their owners hold copies of their own).
    SaveHeaderValues game;
    // The preview picture a save writes as section 1 (set by the minimap).
    uint8_t save_preview[SAVE_PREVIEW_RAW_SIZE] = {};
    // Filled by read_save_header.
    SavePreview preview;

    // Loads the file at the current path into every table of `table`.
    int32_t load_saved_game(const SaveChunkTable& table);
    // Loads only the chunks with this id. Returns the number of chunks
    // loaded (0 when the file has none) or a SAVE_ERR code.
    int32_t load_save_chunk(const SaveChunkTable& table, uint16_t id);
    // Reads only the header of the file at the current path into `preview`,
    // with the picture and the briefing text when `with_preview` is set.
    int32_t read_save_header(bool with_preview);
    // Writes every chunk of `table` and the header into the file at the
    // current path, replacing it only when the whole file was written.
    int32_t write_saved_game(const SaveChunkTable& table);

    // The same on bytes in memory (the file operations above read or write
    // the whole file and call these).
    int32_t load_saved_game_from(const uint8_t* data, size_t size, const SaveChunkTable& table);
    int32_t load_save_chunk_from(const uint8_t* data, size_t size, const SaveChunkTable& table, uint16_t id);
    int32_t read_save_header_from(const uint8_t* data, size_t size, bool with_preview);
    int32_t build_saved_game(const SaveChunkTable& table, std::vector<uint8_t>& out);

    // The checks and the commit of a full load for chunks already read and
    // unpacked, as if a file held them in table order: `chunks[e]` and
    // `sizes[e]` per table entry (null: not in the file), of a file of
    // `version`. Each size is held to its entry's as a file's would be; then
    // the owners' validators, the steps before the commit, the copy and the
    // after-load steps run exactly as in load_saved_game. For tests and
    // fuzzing of the checks that lie behind the container's CRCs.
    int32_t load_unpacked_chunks(const uint8_t* const* chunks, const uint32_t* sizes, int32_t version,
                                 const SaveChunkTable& table);

    // Registers an owner's step (at most 16 of each); false when full.
    bool add_before_commit_step(SaveLoadStep step);
    bool add_after_load_step(SaveLoadStep step);
    // Registers a step that runs before every save this reader builds (at
    // most 16); false when full.
    bool add_before_save_step(SaveWriteStep step);

private:
    int32_t load_from(const uint8_t* data, size_t size, const SaveChunkTable& table, int32_t only_id);
    int32_t commit(const StagedChunks& staged, const int32_t* file_order, const SaveHeaderValues& values,
                   const SaveDirectory& dir, int32_t first, bool full, SaveProgressCallback progress);

    SaveLoadStep before_commit_[16] = {};
    SaveLoadStep after_load_[16] = {};
    SaveWriteStep before_save_[16] = {};
    int32_t before_commit_count_ = 0;
    int32_t after_load_count_ = 0;
    int32_t before_save_count_ = 0;
    std::vector<uint8_t> file_room_;  // the bytes of the last file read (grows to the largest)
    // The chunks of a load, staged before its commit (grows to the largest).
    std::unique_ptr<uint8_t[]> stage_room_;
    size_t stage_room_size_ = 0;
    bool staging_ = false;  // a load is under way: one started by its steps stages apart
};

extern SaveFileReader g_save_file_reader;

// The title to show for a map's file title: the translated title of a
// built-in map, any other name unchanged.
const char* builtin_map_title(const char* name);
// The text item (1 to 25, group 219) of a built-in map's name compared
// without regard to case, 0 for any other name.
int32_t builtin_map_title_item(const char* name);

// Drops from the file list the maps whose header does not read or whose map
// kind is not 0 (editable), moving the kept names down.
void build_map_file_list();

}  // namespace vk
