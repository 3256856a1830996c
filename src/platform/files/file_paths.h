// The one place where data file names are put together, the file operations
// on the current path, and the list of file names the load, save and map
// screens show.
//
// Every data file is named by a folder number and a name; make_data_path
// builds the folder's prefix and the name into that folder's path slot and
// makes it the current path. Every operation opens the file read-only and
// closes it again before it returns. Paths use the game's '\' separators and
// are resolved on this machine by resolve_data_path.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t FILE_PATH_SIZE = 81;  // 80 characters and the terminator
constexpr int32_t FILE_LIST_SIZE = 500;
constexpr int32_t DATA_FOLDER_COUNT = 19;

// Data folder numbers.
constexpr int32_t FOLDER_SAVES = 1;
constexpr int32_t FOLDER_CASTLES = 2;
constexpr int32_t FOLDER_SCENARIOS = 6;
constexpr int32_t FOLDER_GM = 10;
constexpr int32_t FOLDER_GFX = 11;
constexpr int32_t FOLDER_HELP = 12;
constexpr int32_t FOLDER_BINKS = 13;
constexpr int32_t FOLDER_FX = 14;
constexpr int32_t FOLDER_MAPS = 15;
constexpr int32_t FOLDER_SCORES = 16;
constexpr int32_t FOLDER_GFX8 = 17;
constexpr int32_t FOLDER_SPEECH = 18;

// The prefix of a data folder ("maps\"), "" for folders without one.
const char* data_folder_prefix(int32_t folder);

class FilePaths {
public:
    int32_t file_count = 0;                 // names in the file list
    int32_t bytes_read = 0;                 // the last whole read, or the running total of piecewise reads
    char chosen_path[FILE_PATH_SIZE] = {};  // the developer file dialogs' choice (unused here)
    char chosen_name[FILE_PATH_SIZE] = {};
    int32_t current_folder = 0;                           // folder of the path last built
    char file_list[FILE_LIST_SIZE][FILE_PATH_SIZE] = {};  // names without folder and extension
    char paths[DATA_FOLDER_COUNT][FILE_PATH_SIZE] = {};   // slot 0 is also the scratch slot
    int32_t file_tags[FILE_LIST_SIZE] = {};               // a value per list entry, moved with its name
    int32_t file_handle = -1;                             // descriptor of the file being read, -1 between calls

    // paths[folder] = prefix + name and current_folder = folder. A folder
    // outside 0..18, a null name or a path longer than 80 characters is
    // refused: false, current_folder = 0 and an empty slot 0, so file
    // operations on the current path fail.
    bool make_data_path(int32_t folder, const char* name);
    const char* current_path() const;

    // The current path can be opened for reading (a regular file).
    bool file_exists();
    // Reads up to size bytes; bytes_read = bytes read. False when the file
    // does not open (the buffer is untouched).
    bool read_file(void* buffer, int32_t size);
    // The file's length, 0 when it does not open (lengths past 2 GiB read
    // as the largest int32).
    int32_t file_size();
    // The current path with its extension replaced, built into the scratch
    // slot, read from its start; bytes_read = bytes read.
    bool read_file_as(void* buffer, int32_t size, const char* extension);
    // The same file read on from offset bytes_read; adds the bytes read.
    bool read_more_as(void* buffer, int32_t size, const char* extension);
    // Sum of all bytes taken as signed bytes; -1 when the file does not open.
    int32_t file_byte_sum();

    // Fills the list with the names matching a pattern "folder\*.ext" (the
    // extension matched without regard to case), without folder and
    // extension, sorted, at most 500. Names that could not be reopened (the
    // folder, name and extension longer than 80 characters) or that the
    // code page cannot show are left out. Returns the count (file_count).
    int32_t list_files(const char* pattern);
    // Name n, or nullptr for n outside 0..499.
    const char* file_list_item(int32_t n) const;
    // Copies the name and tag of entry from over entry to.
    void move_file_list_item(int32_t from, int32_t to);

private:
    bool read_path(const char* path, void* buffer, int32_t size, int64_t offset, int32_t& got);
};

extern FilePaths g_file_paths;

}  // namespace vk
