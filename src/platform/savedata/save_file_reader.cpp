#include "platform/savedata/save_file_reader.h"

#include "platform/files/data_paths.h"
#include "platform/files/file_paths.h"
#include "platform/savedata/chunk_block.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VK_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VK_ADDRESS_SANITIZER
#define VK_ADDRESS_SANITIZER 0
#endif
#if VK_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace vk {

SaveFileReader g_save_file_reader;

const char* save_result_text(int32_t result) {
    switch (result) {
        case SAVE_OK: return "loaded";
        case SAVE_ERR_OPEN: return "the file does not open or read";
        case SAVE_ERR_NO_MEMORY: return "out of memory";
        case SAVE_ERR_TRUNCATED: return "the file ends inside a part";
        case SAVE_ERR_HEADER: return "a header section is too long or its block is bad";
        case SAVE_ERR_DIRECTORY_LENGTH: return "directory length other than 2032";
        case SAVE_ERR_BODY_LENGTH: return "body longer than 1,500,000 bytes";
        case SAVE_ERR_CHUNK_COUNT: return "more than 100 chunks";
        case SAVE_ERR_CHUNK_OUTSIDE: return "a chunk reaches outside the body";
        case SAVE_ERR_CHUNK_SIZE: return "a chunk's size differs from its table's";
        case SAVE_ERR_CHUNK_BLOCK: return "a compressed block fails (stream, size or CRC)";
        case SAVE_ERR_CHUNK_INVALID: return "a chunk's values are refused";
        case SAVE_ERR_FILE_TOO_LARGE: return "the file is too large";
        case SAVE_ERR_WRITE: return "the file could not be written";
        case SAVE_ERR_LIMIT: return "the game passes the container's limits";
        default: return "unknown result";
    }
}

namespace {

uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A bounded cursor over the file's bytes.
struct ByteCursor {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    size_t left() const { return size - pos; }
    bool u32(uint32_t& v) {
        if (left() < 4) return false;
        v = get_u32(data + pos);
        pos += 4;
        return true;
    }
    const uint8_t* take(size_t n) {
        if (left() < n) return nullptr;
        const uint8_t* p = data + pos;
        pos += n;
        return p;
    }
};

// Copies the first min(n, size) bytes of a section into a zeroed record and
// returns its u32 at `offset` (0 when the section is shorter).
uint32_t field_u32(const uint8_t* payload, uint32_t n, uint32_t offset) {
    return n >= offset + 4 ? get_u32(payload + offset) : 0;
}

// How much of the header to decode.
struct HeaderWork {
    uint8_t* picture = nullptr;  // decode section 1 here (80,000 bytes), or only bound it
    bool briefing_text = false;  // decode the briefing text of section 2
};

// Reads the header sections after a negative first word, exactly by their
// lengths. Leaves the cursor on the directory length.
int32_t parse_header(ByteCursor& c, SaveHeaderValues& v, const HeaderWork& work, bool* has_picture) {
    ChunkDecompressor unpacker;
    for (int section = 1; section <= 6; ++section) {
        uint32_t n = 0;
        if (!c.u32(n)) return SAVE_ERR_TRUNCATED;
        if (n == 0) return SAVE_OK;  // the header ends at once
        if (section == 1 && n > SAVE_MAX_PREVIEW_SECTION) return SAVE_ERR_HEADER;
        if (section == 2 && (n < 8 || n - 8 > SAVE_MAX_BRIEFING_BLOCK)) return SAVE_ERR_HEADER;
        const uint8_t* p = c.take(n);
        if (!p) return SAVE_ERR_TRUNCATED;
        v.sections = section;
        switch (section) {
            case 1:
                if (work.picture) {
                    const int64_t r = unpacker.unpack_block(p, n, work.picture, SAVE_PREVIEW_AREA_SIZE);
                    if (r != SAVE_PREVIEW_RAW_SIZE) return SAVE_ERR_HEADER;
                    if (has_picture) *has_picture = true;
                }
                break;
            case 2: {
                v.briefing_from_library = get_u32(p);
                v.briefing_message = get_u32(p + 4);
                if (work.briefing_text && n > 8) {
                    const int64_t r = unpacker.unpack_block(p + 8, n - 8, reinterpret_cast<uint8_t*>(v.briefing_text),
                                                            SAVE_BRIEFING_TEXT_MAX);
                    if (r < 0) return SAVE_ERR_HEADER;
                    v.briefing_text[r] = '\0';
                }
                break;
            }
            case 3:
                v.save_check_tick = field_u32(p, n, 0);
                v.save_check_sum = field_u32(p, n, 4);
                break;
            case 4:
                v.map_option_first = field_u32(p, n, 0);
                if (n > 4) std::memcpy(v.map_options, p + 4, std::min<uint32_t>(n - 4, 20));
                v.map_option_last = field_u32(p, n, 24);
                break;
            case 5:
                v.scenario_kind_word = field_u32(p, n, 0);
                v.scenario_type = field_u32(p, n, 4);
                v.map_kind = field_u32(p, n, 8);
                if (n > 12) {
                    std::memcpy(v.scenario_name, p + 12, std::min<uint32_t>(n - 12, SAVE_SCENARIO_NAME_SIZE));
                    v.scenario_name[SAVE_SCENARIO_NAME_SIZE - 1] = '\0';
                }
                break;
            case 6:
                v.multiplayer = field_u32(p, n, 0);
                v.settings_word = field_u32(p, n, 4);
                v.autosave_minutes = field_u32(p, n, 8);
                break;
        }
    }
    uint32_t closing = 0;  // after a complete sixth section
    if (!c.u32(closing)) return SAVE_ERR_TRUNCATED;
    return SAVE_OK;
}

// The first word, the header and the directory. On success the cursor
// stands at the start of the body.
int32_t parse_front(ByteCursor& c, SaveHeaderValues& v, const HeaderWork& work, bool* has_picture, int32_t& first_word,
                    SaveDirectory& dir) {
    uint32_t w = 0;
    if (!c.u32(w)) return SAVE_ERR_TRUNCATED;
    first_word = static_cast<int32_t>(w);
    uint32_t length = w;
    if (first_word < 0) {
        const int32_t r = parse_header(c, v, work, has_picture);
        if (r != SAVE_OK) return r;
        if (!c.u32(length)) return SAVE_ERR_TRUNCATED;
    }
    if (length != SAVE_DIRECTORY_LENGTH) return SAVE_ERR_DIRECTORY_LENGTH;
    const uint8_t* p = c.take(SAVE_DIRECTORY_LENGTH - 4);
    if (!p) return SAVE_ERR_TRUNCATED;
    uint32_t words[SAVE_DIRECTORY_LENGTH / 4];
    words[0] = length;
    for (uint32_t i = 1; i < SAVE_DIRECTORY_LENGTH / 4; ++i) words[i] = get_u32(p + 4 * (i - 1));
    std::memcpy(&dir, words, sizeof dir);
    if (dir.chunk_count > SAVE_MAX_CHUNKS) return SAVE_ERR_CHUNK_COUNT;
    if (dir.body_length > SAVE_MAX_BODY) return SAVE_ERR_BODY_LENGTH;
    if (dir.body_length > c.left()) return SAVE_ERR_TRUNCATED;
    return SAVE_OK;
}

// Every chunk of the directory lies inside the body; a compressed chunk's
// block head agrees with the directory's raw size.
int32_t check_chunk_bounds(const SaveDirectory& dir, const uint8_t* body) {
    const uint32_t body_len = dir.body_length;
    for (uint32_t i = 0; i < dir.chunk_count; ++i) {
        const uint32_t off = dir.offset[i];
        if (off > body_len) return SAVE_ERR_CHUNK_OUTSIDE;
        const uint32_t room = body_len - off;
        if (dir.compressed[i]) {
            if (room < BLOCK_HEAD_SIZE) return SAVE_ERR_CHUNK_OUTSIDE;
            if (get_u32(body + off + 4) > room - BLOCK_HEAD_SIZE) return SAVE_ERR_CHUNK_OUTSIDE;
            if (get_u32(body + off) != dir.raw_size[i]) return SAVE_ERR_CHUNK_SIZE;
        } else if (dir.raw_size[i] > room) {
            return SAVE_ERR_CHUNK_OUTSIDE;
        }
    }
    return SAVE_OK;
}

void report(SaveProgressCallback cb, int32_t permille) {
    if (cb) cb(permille);
}

// Under AddressSanitizer the room past the first `readable` bytes is marked
// unreadable, as it would be past the end of a room of the file's own size:
// a read past a file's bytes is found even where the room is larger.
void room_readable(uint8_t* room, size_t size, size_t readable) {
#if VK_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(room, size);
    ASAN_POISON_MEMORY_REGION(room + readable, size - readable);
#else
    (void)room;
    (void)size;
    (void)readable;
#endif
}
void room_readable(std::vector<uint8_t>& room, size_t readable) { room_readable(room.data(), room.size(), readable); }

// Marks a load under way for its whole course (see `SaveFileReader::load_from`).
struct StagingMark {
    bool& staging;
    explicit StagingMark(bool& flag) : staging(flag) { staging = true; }
    ~StagingMark() { staging = false; }
    StagingMark(const StagingMark&) = delete;
    StagingMark& operator=(const StagingMark&) = delete;
};

// A file's bytes as read, in the reader's room for them.
struct FileBytes {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    const uint8_t* data() const { return bytes; }
};

// Reads the file at the current path into `room`: all of it, or with
// `partial` only its first `limit` bytes (`whole` tells whether that was the
// entire file). The room only grows: a map or a saved game of megabytes is
// read again for each chunk a caller takes, and the map lists read the
// headers of every file, so the same room serves every read.
int32_t read_current_file(std::vector<uint8_t>& room, FileBytes& out, size_t limit, bool partial, bool& whole) {
    out = FileBytes{};
    room_readable(room, room.size());
    const int32_t size = g_file_paths.file_size();
    if (size <= 0) return g_file_paths.file_exists() ? SAVE_ERR_TRUNCATED : SAVE_ERR_OPEN;
    if (!partial && static_cast<size_t>(size) > limit) return SAVE_ERR_FILE_TOO_LARGE;
    const size_t want = std::min<size_t>(static_cast<size_t>(size), limit);
    if (room.size() < want) room.resize(want);
    if (!g_file_paths.read_file(room.data(), static_cast<int32_t>(want))) return SAVE_ERR_OPEN;
    out.bytes = room.data();
    out.size = std::min(want, static_cast<size_t>(std::max(g_file_paths.bytes_read, 0)));
    room_readable(room, out.size);
    whole = out.size == static_cast<size_t>(size);
    return SAVE_OK;
}

// The header-only read looks at this much of a file first.
constexpr size_t HEADER_READ_SIZE = 128 * 1024;

}  // namespace

int32_t SaveFileReader::load_saved_game(const SaveChunkTable& table) {
    FileBytes file;
    bool whole = false;
    const int32_t r = read_current_file(file_room_, file, SAVE_FILE_MAX, false, whole);
    if (r != SAVE_OK) {
        progress_callback = nullptr;
        return r;
    }
    return load_saved_game_from(file.data(), file.size, table);
}

int32_t SaveFileReader::load_save_chunk(const SaveChunkTable& table, uint16_t id) {
    FileBytes file;
    bool whole = false;
    const int32_t r = read_current_file(file_room_, file, SAVE_FILE_MAX, false, whole);
    if (r != SAVE_OK) {
        progress_callback = nullptr;
        return r;
    }
    return load_save_chunk_from(file.data(), file.size, table, id);
}

int32_t SaveFileReader::read_save_header(bool with_preview) {
    FileBytes file;
    bool whole = false;
    int32_t r = read_current_file(file_room_, file, HEADER_READ_SIZE, true, whole);
    if (r == SAVE_OK) {
        r = read_save_header_from(file.data(), file.size, with_preview);
        // A header longer than the first read: read the whole file.
        if (r == SAVE_ERR_TRUNCATED && !whole) {
            r = read_current_file(file_room_, file, SAVE_FILE_MAX, false, whole);
            if (r == SAVE_OK) return read_save_header_from(file.data(), file.size, with_preview);
        } else {
            return r;
        }
    }
    read_save_header_from(nullptr, 0, false);  // the lists must not keep the last file's values
    return r;
}

int32_t SaveFileReader::write_saved_game(const SaveChunkTable& table) {
    std::vector<uint8_t> file;
    const int32_t r = build_saved_game(table, file);
    if (r != SAVE_OK) return r;
    if (!write_file_atomic(g_file_paths.current_path(), file.data(), file.size())) return SAVE_ERR_WRITE;
    return SAVE_OK;
}

bool SaveFileReader::add_before_commit_step(SaveLoadStep step) {
    if (!step || before_commit_count_ >= 16) return false;
    before_commit_[before_commit_count_++] = step;
    return true;
}

bool SaveFileReader::add_before_save_step(SaveWriteStep step) {
    if (!step || before_save_count_ >= 16) return false;
    before_save_[before_save_count_++] = step;
    return true;
}

bool SaveFileReader::add_after_load_step(SaveLoadStep step) {
    if (!step || after_load_count_ >= 16) return false;
    after_load_[after_load_count_++] = step;
    return true;
}

int32_t SaveFileReader::load_saved_game_from(const uint8_t* data, size_t size, const SaveChunkTable& table) {
    return load_from(data, size, table, -1);
}

int32_t SaveFileReader::load_save_chunk_from(const uint8_t* data, size_t size, const SaveChunkTable& table,
                                             uint16_t id) {
    return load_from(data, size, table, id);
}

// only_id < 0: a full load; otherwise only the chunks with that id.
int32_t SaveFileReader::load_from(const uint8_t* data, size_t size, const SaveChunkTable& table, int32_t only_id) {
    const SaveProgressCallback progress = progress_callback;
    progress_callback = nullptr;
    const bool full = only_id < 0;
    if (!data && size) return SAVE_ERR_OPEN;
    if (size > SAVE_FILE_MAX) return SAVE_ERR_FILE_TOO_LARGE;

    // 1. The header and the directory.
    ByteCursor c{data, size};
    std::unique_ptr<SaveHeaderValues> values(new (std::nothrow) SaveHeaderValues());
    std::unique_ptr<uint8_t[]> picture(full ? new (std::nothrow) uint8_t[SAVE_PREVIEW_AREA_SIZE] : nullptr);
    if (!values || (full && !picture)) return SAVE_ERR_NO_MEMORY;
    HeaderWork work;
    work.picture = picture.get();
    work.briefing_text = full;
    SaveDirectory dir{};
    int32_t first = 0;
    int32_t r = parse_front(c, *values, work, nullptr, first, dir);
    if (r != SAVE_OK) return r;
    const uint8_t* body = data + c.pos;
    r = check_chunk_bounds(dir, body);
    if (r != SAVE_OK) return r;
    const int32_t version = static_cast<int32_t>(dir.version);

    // 2. Stage every chunk a table entry takes. A chunk listed twice is
    // staged once; the later one wins, as it would when copied in order.
    int32_t last_index[SAVE_CHUNK_TABLE_CAPACITY];
    std::fill(std::begin(last_index), std::end(last_index), -1);
    for (uint32_t i = 0; i < dir.chunk_count; ++i) {
        if (dir.chunk_id[i] > 0xFFFF) continue;
        const uint16_t id = static_cast<uint16_t>(dir.chunk_id[i]);
        if (!full && id != only_id) continue;
        const int32_t e = table.find(id);
        if (e < 0) continue;  // no table entry names it: skipped
        const SaveChunkEntry& entry = table.entries[e];
        const uint32_t raw = dir.raw_size[i];
        const bool size_ok =
            raw == entry.size || (raw < entry.size && entry.size_rule && entry.size_rule(raw, entry.size, version));
        if (!size_ok) return SAVE_ERR_CHUNK_SIZE;
        last_index[e] = static_cast<int32_t>(i);
    }
    size_t total = 0;
    size_t slot_offset[SAVE_CHUNK_TABLE_CAPACITY] = {};
    for (int32_t e = 0; e < table.count; ++e) {
        if (last_index[e] < 0) continue;
        slot_offset[e] = total;
        total += (static_cast<size_t>(table.entries[e].size) + 15) & ~size_t{15};
    }
    // The chunks are staged in the reader's room, kept between loads (a whole
    // game's chunks are megabytes); a load started by a step of another load
    // stages in a room of its own.
    const size_t need = total ? total : 1;
    std::unique_ptr<uint8_t[]> own_room;
    uint8_t* arena = nullptr;
    if (staging_) {
        own_room.reset(new (std::nothrow) uint8_t[need]);
        arena = own_room.get();
    } else {
        if (stage_room_size_ < need) {
            room_readable(stage_room_.get(), stage_room_size_, stage_room_size_);
            stage_room_.reset(new (std::nothrow) uint8_t[need]);
            stage_room_size_ = stage_room_ ? need : 0;
        }
        arena = stage_room_.get();
        if (arena) room_readable(arena, stage_room_size_, need);
    }
    if (!arena) return SAVE_ERR_NO_MEMORY;
    const StagingMark mark(staging_);
    StagedChunks staged;
    staged.version = version;
    staged.table = &table;
    ChunkDecompressor unpacker;
    for (int32_t e = 0; e < table.count; ++e) {
        if (last_index[e] < 0) continue;
        const uint32_t i = static_cast<uint32_t>(last_index[e]);
        chunk_index = static_cast<int32_t>(i);
        const SaveChunkEntry& entry = table.entries[e];
        uint8_t* slot = arena + slot_offset[e];
        const uint32_t raw = dir.raw_size[i];
        const uint8_t* src = body + dir.offset[i];
        if (dir.compressed[i]) {
            const int64_t got = unpacker.unpack_block(src, dir.body_length - dir.offset[i], slot, entry.size);
            if (got != static_cast<int64_t>(raw)) return SAVE_ERR_CHUNK_BLOCK;
        } else {
            std::memcpy(slot, src, raw);
        }
        staged.data[e] = slot;
        staged.sizes[e] = raw;
    }

    return commit(staged, last_index, *values, dir, first, full, progress);
}

// Steps 3 and 4 of a load: each owner checks its staged chunks; when all
// pass, the tables are replaced in the file's order (`file_order[e]`, -1
// for entries not in the file) and, for a full load, the steps around it run.
int32_t SaveFileReader::commit(const StagedChunks& staged, const int32_t* file_order, const SaveHeaderValues& values,
                               const SaveDirectory& dir, int32_t first, bool full, SaveProgressCallback progress) {
    const SaveChunkTable& table = *staged.table;
    const int32_t version = staged.version;
    // 3. Each owner checks its chunks.
    for (int32_t e = 0; e < table.count; ++e) {
        const SaveChunkEntry& entry = table.entries[e];
        if (staged.data[e] && entry.validate && !entry.validate(staged.data[e], staged.sizes[e], staged))
            return SAVE_ERR_CHUNK_INVALID;
    }
    report(progress, 50);

    // 4. Everything passed: replace the tables, in the order of the file. A
    // full load first puts every entry of the list to its new-game state, so
    // a chunk the file lacks and the state no chunk carries never keep the
    // last game's values.
    if (full) {
        for (int32_t k = 0; k < before_commit_count_; ++k) before_commit_[k](own_version, version);
        table.reset_entries();
    }
    int32_t order[SAVE_CHUNK_TABLE_CAPACITY];
    int32_t n = 0;
    for (int32_t e = 0; e < table.count; ++e)
        if (staged.data[e]) order[n++] = e;
    std::sort(order, order + n, [&](int32_t a, int32_t b) { return file_order[a] < file_order[b]; });
    for (int32_t k = 0; k < n; ++k) {
        const SaveChunkEntry& entry = table.entries[order[k]];
        const uint32_t got = staged.sizes[order[k]];
        std::memcpy(entry.target, staged.data[order[k]], got);
        if (got < entry.size) std::memset(static_cast<uint8_t*>(entry.target) + got, 0, entry.size - got);
        if (full) report(progress, n == 1 ? 1000 : 50 + 950 * k / (n - 1));
    }
    if (!full) {
        // The owners' upgrades of what was read compare it with this version.
        loaded_version = version;
        return n;
    }

    game = values;
    directory = dir;
    first_word = first;
    loaded_version = version;
    for (int32_t k = 0; k < after_load_count_; ++k) after_load_[k](own_version, loaded_version);
    if (n == 0) report(progress, 1000);
    return SAVE_OK;
}

int32_t SaveFileReader::load_unpacked_chunks(const uint8_t* const* chunks, const uint32_t* sizes, int32_t version,
                                             const SaveChunkTable& table) {
    progress_callback = nullptr;
    StagedChunks staged;
    staged.version = version;
    staged.table = &table;
    SaveDirectory dir{};
    dir.length = SAVE_DIRECTORY_LENGTH;
    dir.version = static_cast<uint32_t>(version);
    int32_t file_order[SAVE_CHUNK_TABLE_CAPACITY];
    std::fill(std::begin(file_order), std::end(file_order), -1);
    for (int32_t e = 0; e < table.count; ++e) {
        if (chunks[e] == nullptr) continue;
        const SaveChunkEntry& entry = table.entries[e];
        if (table.find(entry.id) != e) continue;  // a later entry of an id is never read
        const uint32_t raw = sizes[e];
        const bool size_ok =
            raw == entry.size || (raw < entry.size && entry.size_rule && entry.size_rule(raw, entry.size, version));
        if (!size_ok) return SAVE_ERR_CHUNK_SIZE;
        if (dir.chunk_count >= SAVE_MAX_CHUNKS) return SAVE_ERR_CHUNK_COUNT;
        const uint32_t i = dir.chunk_count++;
        dir.chunk_id[i] = entry.id;
        dir.raw_size[i] = raw;
        dir.compressed[i] = entry.compressed;
        staged.data[e] = chunks[e];
        staged.sizes[e] = raw;
        file_order[e] = static_cast<int32_t>(i);
    }
    const std::unique_ptr<SaveHeaderValues> values(new (std::nothrow) SaveHeaderValues());
    if (!values) return SAVE_ERR_NO_MEMORY;
    return commit(staged, file_order, *values, dir, static_cast<int32_t>(SAVE_DIRECTORY_LENGTH), true, nullptr);
}

int32_t SaveFileReader::read_save_header_from(const uint8_t* data, size_t size, bool with_preview) {
    // The header is read straight into the preview, cleared first and again
    // when the read fails: the lists must not show the last file's values
    // for this one. (A map list reads one header per file: no large
    // allocation or copy per file.)
    auto clear = [this] {
        preview.values = SaveHeaderValues{};
        std::memset(preview.picture, 0, sizeof preview.picture);
        preview.has_picture = false;
    };
    clear();
    int32_t r = SAVE_ERR_OPEN;
    if (data || !size) {
        ByteCursor c{data, size};
        HeaderWork work;
        work.picture = with_preview ? preview.picture : nullptr;
        work.briefing_text = with_preview;
        uint32_t w = 0;
        r = SAVE_ERR_TRUNCATED;
        if (c.u32(w)) {
            uint32_t length = w;
            r = static_cast<int32_t>(w) < 0 ? parse_header(c, preview.values, work, &preview.has_picture) : SAVE_OK;
            if (r == SAVE_OK && static_cast<int32_t>(w) < 0 && !c.u32(length)) r = SAVE_ERR_TRUNCATED;
            if (r == SAVE_OK && length != SAVE_DIRECTORY_LENGTH) r = SAVE_ERR_DIRECTORY_LENGTH;
        }
    }
    if (r != SAVE_OK) clear();
    return r;
}

int32_t SaveFileReader::build_saved_game(const SaveChunkTable& table, std::vector<uint8_t>& out) {
    const SaveProgressCallback progress = progress_callback;
    progress_callback = nullptr;
    out.clear();
    for (int32_t i = 0; i < before_save_count_; ++i) before_save_[i]();

    // Header: all six sections and the closing word.
    put_u32(out, 0xFFFFFFFFu);
    std::vector<uint8_t> block;
    if (!pack_block(save_preview, SAVE_PREVIEW_RAW_SIZE, block, 0, 6) || block.size() > SAVE_MAX_PREVIEW_SECTION)
        return SAVE_ERR_LIMIT;
    put_u32(out, static_cast<uint32_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());

    // The briefing with its terminator, at most 1000 bytes.
    const size_t chars = strnlen(game.briefing_text, SAVE_BRIEFING_TEXT_MAX);
    std::vector<uint8_t> text(std::min<size_t>(chars + 1, SAVE_BRIEFING_TEXT_MAX), 0);
    std::memcpy(text.data(), game.briefing_text, chars);
    block.clear();
    std::vector<uint8_t> raw_mode;
    if (!pack_block(text.data(), text.size(), block, 1, 4) || !pack_block(text.data(), text.size(), raw_mode, 0, 4))
        return SAVE_ERR_LIMIT;
    if (raw_mode.size() < block.size()) block.swap(raw_mode);
    if (block.size() > SAVE_MAX_BRIEFING_BLOCK) return SAVE_ERR_LIMIT;
    put_u32(out, static_cast<uint32_t>(8 + block.size()));
    put_u32(out, game.briefing_from_library);
    put_u32(out, game.briefing_message);
    out.insert(out.end(), block.begin(), block.end());

    put_u32(out, 8);
    put_u32(out, game.save_check_tick);
    put_u32(out, game.save_check_sum);

    put_u32(out, 28);
    put_u32(out, game.map_option_first);
    out.insert(out.end(), game.map_options, game.map_options + 20);
    put_u32(out, game.map_option_last);

    put_u32(out, 12 + SAVE_SCENARIO_NAME_SIZE);
    put_u32(out, game.scenario_kind_word);
    put_u32(out, game.scenario_type);
    put_u32(out, game.map_kind);
    out.insert(out.end(), game.scenario_name, game.scenario_name + SAVE_SCENARIO_NAME_SIZE);
    out.back() = 0;

    put_u32(out, 12);
    put_u32(out, game.multiplayer);
    put_u32(out, game.settings_word);
    put_u32(out, game.autosave_minutes);
    put_u32(out, 0);

    // Body: one chunk per entry, less the raw twin of a target that is also
    // written compressed and any later entry of an id already written.
    SaveDirectory dir{};
    dir.length = SAVE_DIRECTORY_LENGTH;
    dir.version = static_cast<uint32_t>(own_version);
    std::vector<uint8_t> body;
    body.reserve(SAVE_MAX_BODY);
    for (int32_t e = 0; e < table.count && table.entries[e].target; ++e) {
        const SaveChunkEntry& entry = table.entries[e];
        if (table.find(entry.id) != e) continue;
        bool twin = false;
        for (int32_t k = 0; k < table.count && entry.flag; ++k)
            twin |= k != e && table.entries[k].target == entry.target && table.entries[k].compressed;
        if (twin) continue;
        if (dir.chunk_count >= SAVE_MAX_CHUNKS) return SAVE_ERR_LIMIT;
        const uint32_t i = dir.chunk_count++;
        dir.raw_size[i] = entry.size;
        dir.chunk_id[i] = entry.id;
        dir.compressed[i] = entry.compressed;
        dir.offset[i] = static_cast<uint32_t>(body.size());
        const uint8_t* src = static_cast<const uint8_t*>(entry.target);
        if (entry.compressed) {
            if (!pack_block(src, entry.size, body)) return SAVE_ERR_LIMIT;
        } else {
            body.insert(body.end(), src, src + entry.size);
        }
        if (body.size() > SAVE_MAX_BODY) return SAVE_ERR_LIMIT;
        report(progress, static_cast<int32_t>(900 * (e + 1) / table.count));
    }
    dir.body_length = static_cast<uint32_t>(body.size());

    uint32_t words[SAVE_DIRECTORY_LENGTH / 4];
    std::memcpy(words, &dir, sizeof dir);
    for (uint32_t w : words) put_u32(out, w);
    out.insert(out.end(), body.begin(), body.end());
    return SAVE_OK;
}

namespace {

bool equal_no_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return *a == *b;
}

constexpr const char* BUILTIN_MAPS[25] = {
    "8 Player Mayhem",
    "8 Player - no walls",
    "Need an Ally",
    "Mountain Fortress",
    "The tactician",
    "The four castles",
    "Wall to Wall",
    "Butterfly Island",
    "King of the Hill",
    "The Island Castle",
    "Fork in the River",
    "Grasslands",
    "Fernhaven",
    "Waterfall Valley",
    "The Rat's Revenge",
    "The Vipers Nest",
    "The Fat Pig (oink, oink)",
    "Who's afraid of the big bad wolf",
    "The weak, the bad, the fat and the slippery",
    "Defending the homeland",
    "A request from the King",
    "The Tyrant",
    "The Forest",
    "Blessing the Peasants",
    "The Emerging City",
};

// The translated title: item `item` of the text group of map titles, or
// nullptr when the text table holds none (the name then stands).
const char* map_title_text(int32_t group, int32_t item) {
    const char* title = get_text(group, item);
    return (title != nullptr && title[0] != '\0') ? title : nullptr;
}

}  // namespace

int32_t builtin_map_title_item(const char* name) {
    if (!name) return 0;
    for (int32_t i = 0; i < 25; ++i)
        if (equal_no_case(name, BUILTIN_MAPS[i])) return i + 1;
    return 0;
}

const char* builtin_map_title(const char* name) {
    const int32_t item = builtin_map_title_item(name);
    if (item == 0) return name;
    const char* title = map_title_text(TEXT_GROUP_MAP_TITLES, item);
    return title ? title : name;
}

}  // namespace vk
