// The data kit's catalogue as the sprite store numbers it, and the
// stockpile's pieces as the game lays them. The store numbers every image
// of every collection in the built-in list in turn from 1; the tile layers
// keep the terrain's images as 16-bit signed numbers, so the last terrain
// image must stay at 32,767 or below with every frame the terrain passes
// name (the rocks' outcrops to their 544th). The stockpile shows its fill
// level by its pieces: each level's pieces are pictures of the kit's own,
// more goods at each level.
#include "buildings/placement_fixture.h"

#include "buildings/footprints.h"
#include "buildings/structures.h"
#include "platform/sprites/gm1_format.h"
#include "platform/sprites/sprite_store.h"
#include "support/child_process.h"
#include "support/kit_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace vk {
namespace {

// The kit's pictures, written once for the run: every writer of sprite
// collections, in the kit's order, into a folder of this process's own (the
// suites of this file may run side by side), removed at the end.
const std::string& kit_folder() {
    static const test::KitFolder folder(
        "catalogue-kit", {"sprite collections", "building pictures", "object art", "panel art", "interface pieces",
                          "front-end art", "plants and rocks"});
    return folder.path;
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int32_t list_number(const char* name) {
    for (int32_t i = 0; i < GM1_LIST_ENTRIES; ++i)
        if (std::strncmp(GM1_LIST[i], name, GM1_NAME_SIZE) == 0) return i + 1;
    return 0;
}

TEST(KitCatalogue, EveryTerrainImageKeepsANumberTheTileLayersHold) {
    if (kit_folder().empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    int64_t next = 1, last_terrain = 0;
    int32_t rocks = -1;
    for (int32_t i = 0; i < GM1_LIST_ENTRIES; ++i) {
        const std::string name(GM1_LIST[i], strnlen(GM1_LIST[i], GM1_NAME_SIZE));
        if (name == "null") break;
        const std::vector<uint8_t> bytes = read_file(kit_folder() + "/gm/" + name + ".gm1");
        ASSERT_GE(bytes.size(), sizeof(Gm1Header)) << name;
        Gm1Header h{};
        std::memcpy(&h, bytes.data(), sizeof h);
        next += h.image_count;
        if (h.data_type == GM1_TILE || h.data_type == GM1_RAW16) last_terrain = next - 1;
        if (name == "tile_rocks8") rocks = static_cast<int32_t>(h.image_count);
    }
    EXPECT_LE(last_terrain, 32767);
    // The 1x1 rocks' last base frame is 541, each in four turns.
    EXPECT_EQ(rocks, 541 + 3);
}

class KitStockpile : public test::PlacementTest {
protected:
    void SetUp() override {
        if (kit_folder().empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        PlacementTest::SetUp();
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        const std::vector<uint8_t> bytes = read_file(kit_folder() + "/gm/tile_buildings2.gm1");
        ASSERT_TRUE(g_sprite_store.load_gm1_bytes(list_number("tile_buildings2"), bytes.data(), bytes.size(),
                                                  "tile_buildings2"));
    }
    void TearDown() override {
        if (kit_folder().empty()) return;
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        PlacementTest::TearDown();
    }
};

// A pile of the stockpile holding 0, 12, 24, 36 and 48 units (its fill
// level in twelves, 0 to 4): its four pieces are pictures of the kit's
// buildings' collection, and each level's pieces differ from the level's
// before.
TEST_F(KitStockpile, EachFillLevelShowsItsOwnPieces) {
    const int32_t held = debug_free_build;
    debug_free_build = 1;
    place(BUILD_CODE_GOODS_YARD, 200, 196);
    debug_free_build = held;
    int32_t pile = 0;
    for (int32_t i = 1; i < STRUCTURE_SLOTS && pile == 0; ++i)
        if (const Structure* s = structure_at(i); s != nullptr && s->type == BUILDING_GOODS_YARD) pile = i;
    ASSERT_NE(pile, 0);
    Structure& s = *structure_at(pile);
    ASSERT_EQ(s.footprint_size, 2);
    const int32_t first = g_sprite_store.image_index(list_number("tile_buildings2"), 1);
    const int32_t count = static_cast<int32_t>(g_sprite_store.collections[list_number("tile_buildings2")].image_count);
    std::vector<uint8_t> before;
    for (int32_t level = 0; level <= 4; ++level) {
        s.total_held = 12 * level;
        draw_building_footprint(pile);
        std::vector<uint8_t> look;
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t t = test::tile(s.tile_x + k % 2, s.tile_y + k / 2);
            const int32_t image = m.ground_sprite[t];
            ASSERT_GE(image, first) << "level " << level << " cell " << k;
            ASSERT_LT(image, first + count) << "level " << level << " cell " << k;
            const uint8_t* data = g_sprite_store.image_data(image);
            look.insert(look.end(), data, data + g_sprite_store.image_bytes(image));
        }
        if (level > 0) {
            EXPECT_NE(look, before) << "level " << level;
        }
        before = look;
    }
}

}  // namespace
}  // namespace vk
