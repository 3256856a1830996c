/*
 * Holds the tables that describe a data folder, its subfolders and the writers that fill it, and
 * the function that puts a finished buffer on disk. A writer takes the target folder and reports
 * success as a bool, so a new kind of data needs only a function of that shape and a row in the
 * table.
 */
#include "datakit.h"
#include "ani_writer.h"
#include "building_art_writer.h"
#include "campaign_map_writer.h"
#include "credits_writer.h"
#include "text_writer.h"
#include "maps_writer.h"
#include "mp_maps_writer.h"
#include "object_art_writer.h"
#include "interface_pieces_writer.h"
#include "panel_art_writer.h"
#include "music_writer.h"
#include "video_writer.h"
#include "wav_writer.h"

#include "act_writer.h"
#include "gm1_writer.h"
#include "help_writer.h"
#include "fixture_maps_writer.h"
#include "frontend_art_writer.h"
#include "plant_writer.h"
#include "scenario_writer.h"
#include "story_writer.h"
#include "tgx_writer.h"

#include <cstdio>
#include <filesystem>

namespace vk::datakit {

const char* const DATA_FOLDERS[] = {"saves", "castles",  "scenarios", "gm",   "gfx",    "help", "binks",
                                    "fx",    "fx/music", "fx/speech", "maps", "scores", "gfx8"};
// The header declares the array without a size, so the count has to be taken here, where the full
// list is known.
const size_t DATA_FOLDER_COUNT = sizeof(DATA_FOLDERS) / sizeof(DATA_FOLDERS[0]);

bool write_file(const std::string& data_folder, const std::string& name, const void* bytes, size_t size) {
    const std::filesystem::path path = std::filesystem::path(data_folder) / name;
    std::error_code ec;
    // An error here is dropped on purpose: if the folder is still missing, the fopen below fails
    // and reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes, 1, size, f) == size;
    // fclose comes first so the file is closed even after a short write. Its result counts too,
    // since buffered bytes may only reach the disk, or fail to, at that point. A failed write can
    // leave a partial file behind.
    return std::fclose(f) == 0 && ok;
}

// The files each kind of data needs join this table as the game learns to
// read them.
const Writer WRITERS[] = {
    {"folders", [](const std::string&) { return true; }},
    {"sprite collections", write_sprite_collections},
    {"building pictures", write_building_art},
    {"object art", write_object_art},
    {"panel art", write_panel_art},
    {"interface pieces", write_interface_pieces},
    {"front-end art", write_frontend_art},
    {"plants and rocks", write_plant_collections},
    {"pictures", write_pictures},
    {"campaign palettes", write_campaign_palettes},
    {"campaign map", write_campaign_map},
    {"credits pictures", write_credits_pictures},
    {"maps", write_stand_in_maps},
    {"terrain art and fixture maps", write_terrain_kit},
    {"message library and custom maps", write_mission_data},
    {"sounds", write_sound_files, true},
    {"music", write_music_files},
    {"videos", write_video_files},
    {"text table", write_text_table},
    {"cursors", write_cursor_files},
    {"help pages", write_help_file},
    {"story scenes", write_story_files, true},
    // Last: it leaves a built world behind.
    {"multiplayer maps", write_multiplayer_maps},
};
const size_t WRITER_COUNT = sizeof(WRITERS) / sizeof(WRITERS[0]);

}  // namespace vk::datakit
