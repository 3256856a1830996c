// The stand-in data kit: writes a data folder in the game's own formats with
// plain generated content, so the game can run without the original data.
#pragma once

#include <cstddef>
#include <string>

namespace vk::datakit {

// The game's data folders, created under the kit's target folder.
extern const char* const DATA_FOLDERS[];
extern const size_t DATA_FOLDER_COUNT;

// Writes one file, its name relative to the data folder with `/` separators.
bool write_file(const std::string& data_folder, const std::string& name, const void* bytes, size_t size);

// One writer per kind of data file; each returns false when it failed.
struct Writer {
    const char* what;
    bool (*write)(const std::string& data_folder);
    bool speaks = false;  // it writes spoken lines (through the speech synthesiser)
};

extern const Writer WRITERS[];
extern const size_t WRITER_COUNT;

}  // namespace vk::datakit
