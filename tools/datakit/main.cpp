// vk-datakit FOLDER [KIND...]: writes the stand-in data set into FOLDER
// (created when missing), in the layout the game reads: gm/, gfx/, fx/,
// maps/ ... With kinds named (as the writers' table names them, "text
// table", "story scenes" ...), only those are written.
#include "datakit.h"
#include "wav_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

int main(int argc, char** argv) {
    using namespace vk::datakit;
    if (argc < 2) {
        std::fprintf(stderr, "usage: vk-datakit FOLDER [KIND...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The writers whose files speak need the speech synthesiser: without it
    // the kit writes nothing.
    for (size_t i = 0; i < WRITER_COUNT; ++i) {
        bool wanted = argc == 2;
        for (int k = 2; k < argc; ++k) wanted = wanted || std::strcmp(argv[k], WRITERS[i].what) == 0;
        if (wanted && WRITERS[i].speaks && !speech_synthesiser_present()) {
            std::fprintf(stderr,
                         "vk-datakit: %s is not installed: the stand-in data's spoken lines need it "
                         "(scripts/install-deps.sh installs it)\n",
                         SPEECH_SYNTHESISER);
            return 1;
        }
    }
    for (size_t i = 0; i < DATA_FOLDER_COUNT; ++i) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(folder) / DATA_FOLDERS[i], ec);
        if (ec) {
            std::fprintf(stderr, "vk-datakit: cannot create %s/%s: %s\n", folder.c_str(), DATA_FOLDERS[i],
                         ec.message().c_str());
            return 1;
        }
    }
    for (size_t i = 0; i < WRITER_COUNT; ++i) {
        bool wanted = argc == 2;
        for (int k = 2; k < argc; ++k) wanted = wanted || std::strcmp(argv[k], WRITERS[i].what) == 0;
        if (!wanted) continue;
        if (!WRITERS[i].write(folder)) {
            std::fprintf(stderr, "vk-datakit: writing %s failed\n", WRITERS[i].what);
            return 1;
        }
    }
    std::printf("vk-datakit: data written to %s\n", folder.c_str());
    return 0;
}
