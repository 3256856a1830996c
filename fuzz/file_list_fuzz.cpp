// libFuzzer harness of the names that come from folder listings: the input
// names files (any bytes a Linux name may hold: invalid UTF-8, characters
// outside the code page, separators of the game, very long names) that are
// created in maps/ of a scratch data folder; then the map list is built as
// the editor builds it. Every name the list keeps must fit the list's
// entries and open again through the game's own path building.
//
// Input: records of an extension choice (u8), a kind (u8: bit 0 writes an
// editable map's first word, otherwise a few bytes of junk) and a length
// (u8) with that many bytes of the name.
// Seeds: names of the data kit's maps and saves, and awkward names.
#include "fuzz_support.h"

#include "platform/files/file_paths.h"
#include "platform/savedata/save_file_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::enter_scratch_data_folder({"maps"});
        return true;
    }();
    (void)ready;
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator("maps", ignored))
        std::filesystem::remove(e.path(), ignored);

    static const char* const EXTENSIONS[] = {".map", ".MAP", ".Map", ".sav", "", ".map.map", ".mapx", "."};
    fuzz::Input in{data, size};
    for (int32_t files = 0; files < 64 && !in.done(); ++files) {
        const char* extension = EXTENSIONS[in.u8() % 8];
        const uint8_t kind = in.u8();
        const uint8_t* bytes = nullptr;
        const size_t n = in.take(in.u8(), bytes);
        std::string name;
        for (size_t i = 0; i < n; ++i)
            if (bytes[i] != '/' && bytes[i] != '\0') name += static_cast<char>(bytes[i]);
        name += extension;
        if (name.empty() || name == "." || name == ".." || name.size() > 250) continue;
        const std::string path = "maps/" + name;
        const uint8_t editable[] = {0xF0, 0x07, 0, 0};  // a directory length of 2032: no header
        const uint8_t junk[] = {kind, 1, 2};
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) continue;  // a name this file system refuses
        if (kind & 1) std::fwrite(editable, 1, sizeof editable, f);
        else std::fwrite(junk, 1, sizeof junk, f);
        std::fclose(f);
    }

    FilePaths& files = g_file_paths;
    const int32_t listed = files.list_files("maps\\*.map");
    if (listed < 0 || listed > FILE_LIST_SIZE || listed != files.file_count) std::abort();
    for (int32_t i = 0; i < listed; ++i) {
        const char* item = files.file_list_item(i);
        if (item == nullptr || strnlen(item, FILE_PATH_SIZE) >= static_cast<size_t>(FILE_PATH_SIZE)) std::abort();
        // A listed name opens again.
        const std::string name = std::string(item) + ".map";
        if (!files.make_data_path(FOLDER_MAPS, name.c_str()) || !files.file_exists()) std::abort();
        builtin_map_title(item);
        builtin_map_title_item(item);
    }
    build_map_file_list();
    if (files.file_count < 0 || files.file_count > listed) std::abort();
    return 0;
}
