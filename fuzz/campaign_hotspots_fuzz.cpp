// libFuzzer harness of the campaign map's hotspot picture
// (gfx8\campaign_map_england_hotspots.bmp): the reader of the 8-bit
// 800 x 600 picture and the regions and anchors it yields. Whatever the file
// holds, every row keeps at most its runs, every run lies inside its row and
// names a region 1 to 20, every anchor lies on the picture (or keeps its
// default), and a point of the map answers a region 0 to 20; a refused file
// leaves every row empty.
//
// Input: a form byte. Even: the rest is the file as it stands. Odd: the rest
// is a picture's first 1,078 bytes (file header, information header,
// palette; missing bytes are 0) followed by its pixels as runs, pairs of a
// count byte and a value (count + 1 pixels of the value), taken again from
// the first when they run out before the picture is full; the file is cut
// to (form >> 1) x 4,096 bytes short of its whole size.
//
// Build and run: `make fuzz`. Seeds: the data kit's hotspot picture in
// runs, and a few rows of it repeated over the picture (vk-fuzz-seeds).
#include "fuzz_support.h"

#include "ui/frontend/campaign_map.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace vk;

namespace {

constexpr size_t HEAD = 1078;
constexpr size_t PIXELS = size_t{CAMPAIGN_MAP_WIDTH} * CAMPAIGN_MAP_HEIGHT;

void check_hotspots(bool read) {
    const CampaignHotspots& h = g_campaign_hotspots;
    for (int32_t y = 0; y < CAMPAIGN_MAP_HEIGHT; ++y) {
        const int32_t n = h.run_count[y];
        if (n < 0 || n > CAMPAIGN_RUNS_PER_ROW || (!read && n != 0)) std::abort();
        for (int32_t i = 0; i < n; ++i) {
            const CampaignRun& r = h.runs[y][i];
            if (r.region < 1 || r.region > CAMPAIGN_REGIONS) std::abort();
            if (r.start < 0 || r.width < 1 || r.start + r.width > CAMPAIGN_MAP_WIDTH + 1) std::abort();
        }
    }
    for (int32_t a = 1; a <= CAMPAIGN_REGIONS; ++a) {
        const bool untouched = h.anchor_x[a] == CAMPAIGN_ANCHOR_DEFAULT && h.anchor_y[a] == CAMPAIGN_ANCHOR_DEFAULT;
        if (untouched) continue;
        if (h.anchor_x[a] < 0 || h.anchor_x[a] >= CAMPAIGN_MAP_WIDTH || h.anchor_y[a] < 0 ||
            h.anchor_y[a] >= CAMPAIGN_MAP_HEIGHT)
            std::abort();
    }
    // Points on a coarse grid and along the edges, and off the map.
    for (int32_t y = -1; y <= CAMPAIGN_MAP_HEIGHT; y += 13)
        for (int32_t x = -1; x <= CAMPAIGN_MAP_WIDTH; x += 7) {
            const int32_t r = campaign_region_at(x, y);
            if (r < 0 || r > CAMPAIGN_REGIONS) std::abort();
        }
    for (int32_t y = 0; y < CAMPAIGN_MAP_HEIGHT; ++y)
        for (int32_t x : {0, CAMPAIGN_MAP_WIDTH - 1}) {
            const int32_t r = campaign_region_at(x, y);
            if (r < 0 || r > CAMPAIGN_REGIONS) std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t form = data[0];
    ++data;
    --size;
    if ((form & 1) == 0) {
        check_hotspots(campaign_hotspots_read(data, size));
        return 0;
    }
    static std::vector<uint8_t>* file = new std::vector<uint8_t>(HEAD + PIXELS);
    std::vector<uint8_t>& f = *file;
    const size_t head = std::min(size, HEAD);
    std::memcpy(f.data(), data, head);
    std::memset(f.data() + head, 0, HEAD - head);
    const uint8_t* runs = data + head;
    const size_t pairs = (size - head) / 2;
    uint8_t* pixels = f.data() + HEAD;
    if (pairs == 0) {
        std::memset(pixels, 0, PIXELS);
    } else {
        for (size_t at = 0, k = 0; at < PIXELS; k = (k + 1) % pairs) {
            const size_t n = std::min<size_t>(size_t{runs[2 * k]} + 1, PIXELS - at);
            std::memset(pixels + at, runs[2 * k + 1], n);
            at += n;
        }
    }
    const size_t cut = std::min(f.size(), static_cast<size_t>(form >> 1) * 4096);
    check_hotspots(campaign_hotspots_read(f.data(), f.size() - cut));
    return 0;
}
