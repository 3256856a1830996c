// The map lists of the editor: only maps that may be edited.
#include "platform/files/file_paths.h"
#include "platform/savedata/save_file_reader.h"

#include <algorithm>
#include <cstdio>

namespace vk {

// Reads the header of each listed "maps\NAME.map" and keeps the names whose
// map kind is 0 (editable), moving them down over the gaps. A file whose
// header does not read is dropped too: the editor could not load it.
void build_map_file_list() {
    FilePaths& files = g_file_paths;
    int32_t kept = 0;
    const int32_t count = std::clamp(files.file_count, 0, FILE_LIST_SIZE);
    for (int32_t n = 0; n < count; ++n) {
        char name[FILE_PATH_SIZE + 8];
        std::snprintf(name, sizeof name, "%s.map", files.file_list[n]);
        const bool editable = files.make_data_path(FOLDER_MAPS, name) &&
                              g_save_file_reader.read_save_header(false) == SAVE_OK &&
                              g_save_file_reader.preview.values.map_kind == 0;
        if (!editable) continue;
        if (kept != n) files.move_file_list_item(n, kept);
        ++kept;
    }
    files.file_count = kept;
}

}  // namespace vk
