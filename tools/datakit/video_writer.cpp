#include "video_writer.h"

#include "datakit.h"

namespace vk::datakit {

namespace {

struct NamedVideo {
    const char* name;
    StandInVideo video;
};

}  // namespace

bool write_video_files(const std::string& data_folder) {
#ifdef VK_DATAKIT_VIDEO
    const NamedVideo videos[] = {
        {"binks/intro.bik", {160, 120, 15, 30, 40, 60, 200, 330.0}},
        {"binks/message_default.bik", {160, 120, 15, 22, 200, 170, 60, 523.25}},
        // The enemy lords' attack announcements: the rat grey, the snake
        // green, the pig pink, the wolf brown, each with a tone of its own.
        {"binks/rat_attack.bik", {160, 120, 15, 22, 120, 120, 130, 349.23}},
        {"binks/snake_attack.bik", {160, 120, 15, 22, 60, 170, 60, 440.0}},
        {"binks/pig_attack.bik", {160, 120, 15, 22, 220, 120, 160, 392.0}},
        {"binks/wolf_attack.bik", {160, 120, 15, 22, 140, 90, 50, 293.66}},
        {"binks/rt_angry.bik", {160, 120, 15, 22, 200, 40, 40, 0.0}},
    };
    for (const NamedVideo& v : videos) {
        std::vector<uint8_t> bytes;
        if (!encode_stand_in_video(v.video, bytes)) return false;
        if (!write_file(data_folder, v.name, bytes.data(), bytes.size())) return false;
    }
#else
    (void)data_folder;
#endif
    return true;
}

}  // namespace vk::datakit
