// libFuzzer harness of the file-based gm1 reader: the input is a whole gm1
// file, read from the data folder in its five pieces by the catalogue loader
// (twice, between two good collections, so a refused file must leave the
// pool and the image tables as a missing one would), then every frame of
// the three collections is drawn.
// Seeds: the data kit's smaller collections.
#include "fuzz_support.h"
#include "fuzz_surfaces.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace vk;

namespace {

// A good collection of one 2 x 1 run-length image.
std::vector<uint8_t> small_collection() {
    std::vector<uint8_t> file(GM1_HEADER_BYTES + 24, 0);
    const uint8_t stream[] = {0x41, 0x34, 0x12, 0x80};
    Gm1Header h{};
    h.image_count = 1;
    h.data_type = GM1_RLE16;
    h.data_size = sizeof stream;
    std::memcpy(file.data(), &h, GM1_HEADER_BYTES);
    const uint32_t offset = 0, size = sizeof stream;
    std::memcpy(&file[GM1_HEADER_BYTES], &offset, 4);
    std::memcpy(&file[GM1_HEADER_BYTES + 4], &size, 4);
    Gm1ImageHeader ih{};
    ih.width = 2;
    ih.height = 1;
    std::memcpy(&file[GM1_HEADER_BYTES + 8], &ih, sizeof ih);
    file.insert(file.end(), stream, stream + sizeof stream);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SpriteStore* store = [] {
        fuzz::set_up_surfaces();
        fuzz::enter_scratch_data_folder({"gm"});
        const std::vector<uint8_t> good = small_collection();
        fuzz::write_file("gm/good.gm1", good.data(), good.size());
        auto* s = new SpriteStore(size_t{8} << 20, size_t{4} << 20);
        s->set_pool_clip(-10, -10, 5000, 5000);
        return s;
    }();
    SpriteStore& s = *store;
    fuzz::write_file("gm/input.gm1", data, size);
    static const char list[][GM1_NAME_SIZE] = {"good", "input", "input", "good", "null"};
    g_display.pixel_format = (size & 1) ? PIXEL_FORMAT_565 : PIXEL_FORMAT_555;
    s.load_all_gm1(list, 5);
    // The good collections load whatever the input did.
    if (s.frame_count(1) != 1 || s.frame_count(4) != 1) std::abort();
    if (s.frame_count(2) == 0 && s.frame_count(3) == 0 &&
        s.collection_first_image[4] != s.collection_first_image[1] + 1)
        std::abort();
    palette_collection = 2;
    for (int32_t c = 1; c <= 4; ++c) {
        const int32_t frames = s.frame_count(c);
        for (int32_t f = 1; f <= frames && f <= 32; ++f)
            for (const auto& p : fuzz::places()) {
                s.draw_image(c, f, p[0], p[1]);
                s.draw_image_level(c, f, p[0], p[1], 9);
                s.draw_image_clipped(c, f, p[0], p[1]);
                s.draw_image_masked(c, f, p[0], p[1], c, frames + 1 - f, 3);
            }
    }
    palette_collection = 0;
    return 0;
}
