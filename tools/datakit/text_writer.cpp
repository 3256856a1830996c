/*
 * Builds the whole text table in memory before any file is written, so an empty result prints an
 * error and returns false without calling write_file.
 */
#include "text_writer.h"

#include "datakit.h"
#include "text_table_image.h"

#include <cstdio>

namespace vk::datakit {

bool write_text_table(const std::string& data_folder) {
    const std::vector<uint8_t> bytes = make_text_table();
    if (bytes.empty()) {
        std::fprintf(stderr, "vk-datakit: the text table outgrows the game's string area\n");
        return false;
    }
    return write_file(data_folder, "vk.tex", bytes.data(), bytes.size());
}

}  // namespace vk::datakit
