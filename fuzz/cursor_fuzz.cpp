// libFuzzer harness of the cursor and icon file reader (one frame of an
// animated cursor): a decoded picture must keep its size and hot spot within
// 128 x 128 and its size, and every refusal must say why.
// Seeds: the frames of the data kit's .ani files.
#include "platform/input/ani_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> file(new uint8_t[size + 1]);
    if (size) std::memcpy(file.get(), data, size);
    static CursorPicture* picture = new CursorPicture();
    const char* reason = nullptr;
    if (!decode_cursor_file(file.get(), size, *picture, &reason)) {
        if (reason == nullptr) std::abort();
        return 0;
    }
    if (picture->width < 1 || picture->width > CURSOR_MAX_SIDE || picture->height < 1 ||
        picture->height > CURSOR_MAX_SIDE || picture->hot_x < 0 || picture->hot_x >= picture->width ||
        picture->hot_y < 0 || picture->hot_y >= picture->height)
        std::abort();
    return 0;
}
