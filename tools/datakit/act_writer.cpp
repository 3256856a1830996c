#include "act_writer.h"

#include "datakit.h"

#include "platform/gfx/pictures.h"

#include <cstdint>
#include <vector>

namespace vk::datakit {

bool write_campaign_palettes(const std::string& folder) {
    // A colour cube and a grey ramp; each palette has a ramp of its owner's
    // colour in entries 200 to 215 (the basic one, nobody's land, a pale
    // parchment), which the campaign map's region pictures use; entry 255 is
    // the magenta key.
    static constexpr int TINT[CAMPAIGN_PALETTE_COUNT][3] = {{215, 200, 150}, {40, 80, 220},  {210, 40, 40},
                                                            {230, 130, 30},  {230, 210, 50}, {40, 40, 40}};
    for (int p = 0; p < CAMPAIGN_PALETTE_COUNT; ++p) {
        std::vector<uint8_t> rgb(ACT_FILE_BYTES);
        for (int i = 0; i < 256; ++i) {
            uint8_t* e = &rgb[3 * i];
            if (i < 216) {
                e[0] = static_cast<uint8_t>((i / 36) * 51);
                e[1] = static_cast<uint8_t>((i / 6 % 6) * 51);
                e[2] = static_cast<uint8_t>((i % 6) * 51);
            } else {
                const uint8_t g = static_cast<uint8_t>((i - 216) * 255 / 38);
                e[0] = e[1] = e[2] = g;
            }
            if (i >= 200 && i < 216) {
                const int k = i - 199;
                for (int ch = 0; ch < 3; ++ch) e[ch] = static_cast<uint8_t>(TINT[p][ch] * k / 16);
            }
        }
        rgb[765] = 255, rgb[766] = 0, rgb[767] = 255;
        if (!write_file(folder, std::string("gfx8/") + CAMPAIGN_PALETTE_FILES[p], rgb.data(), rgb.size())) return false;
    }
    return true;
}

}  // namespace vk::datakit
