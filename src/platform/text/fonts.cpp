#include "platform/text/fonts.h"

namespace vk {

void set_up_fonts() {}
const char* get_text(int32_t, int32_t) { return ""; }
int32_t draw_text(const char*, int32_t x, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return x;
}
int32_t text_width(const char*, int32_t) { return 0; }

}  // namespace vk
