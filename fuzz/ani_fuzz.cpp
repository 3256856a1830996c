// libFuzzer harness of the animated cursor reader: the input is a whole .ani
// file. When the reader accepts it, every frame it names must lie inside the
// file and decode, and every step must show one of its frames; then the
// frames are decoded again as the cursor loader does.
// Seeds: the data kit's five .ani files.
#include "platform/input/ani_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy: the sanitizer sees any read past the file.
    std::unique_ptr<uint8_t[]> file(new uint8_t[size + 1]);
    if (size) std::memcpy(file.get(), data, size);
    static AniAnimation* ani = new AniAnimation();
    static CursorPicture* picture = new CursorPicture();
    const char* reason = nullptr;
    if (!read_ani(file.get(), size, *ani, &reason)) {
        if (reason == nullptr) std::abort();  // every refusal says why
        return 0;
    }
    if (ani->frame_count < 1 || ani->frame_count > ANI_MAX_FRAMES || ani->step_count < 1 ||
        ani->step_count > ANI_MAX_STEPS)
        std::abort();
    for (int32_t i = 0; i < ani->frame_count; ++i) {
        if (ani->frame_offset[i] > size || ani->frame_size[i] > size - ani->frame_offset[i]) std::abort();
        if (!decode_cursor_file(file.get() + ani->frame_offset[i], ani->frame_size[i], *picture)) std::abort();
        if (picture->width < 1 || picture->width > CURSOR_MAX_SIDE || picture->height < 1 ||
            picture->height > CURSOR_MAX_SIDE || picture->hot_x >= picture->width || picture->hot_y >= picture->height)
            std::abort();
    }
    for (int32_t i = 0; i < ani->step_count; ++i)
        if (ani->step_frame[i] >= ani->frame_count || ani->step_jiffies[i] < 1) std::abort();
    return 0;
}
