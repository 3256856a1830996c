// The kit's pictures of the buildings' animated parts (the windmill's sails,
// chimney smoke, the iron mine's bucket, the granary's piles, the armoury's
// shields, each workshop's tool or ware): each frame is a thing drawn on a
// clear ground, never a filled box with a label over the building; the
// sails turn from frame to frame and a pile grows with its units.
#include "../platform/sprites/sprite_fixture.h"

#include "buildings/building_types.h"
#include "buildings/goods_ids.h"
#include "buildings/stores.h"
#include "buildings/structures.h"
#include "platform/sprites/sprite_store.h"
#include "support/child_process.h"

#include "world/object_draw.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vk {
namespace {

const char* const PART_COLLECTIONS[] = {
    "anim_goods",    "anim_shields", "anim_woodcutter",     "anim_iron_miner", "anim_hunter",     "anim_blacksmith",
    "anim_baker",    "anim_brewer",  "anim_quarry",         "anim_inn",        "anim_boiled_oil", "anim_farmer",
    "anim_windmill", "anim_stables", "anim_chopping_block", "smoke-30x30",     "anim_castle",
};

// The kit's object art, written once for the suite: the collections' bytes.
const std::map<std::string, std::vector<uint8_t>>& kit_collections() {
    static const std::map<std::string, std::vector<uint8_t>> files = [] {
        std::map<std::string, std::vector<uint8_t>> out;
        const char* kit = std::getenv("VK_DATAKIT");
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (kit == nullptr || kit[0] == '\0') return out;
        const std::string folder = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/parts-art-kit";
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        test::ChildProcess run;
        if (!run.start(kit, {folder, "folders", "object art"})) return out;
        run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) return out;
        for (const char* name : PART_COLLECTIONS) {
            std::ifstream in(folder + "/gm/" + name + ".gm1", std::ios::binary);
            out[name] = std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return out;
    }();
    return files;
}

class WorkshopPartsArt : public ::testing::Test {
protected:
    void SetUp() override {
        const char* kit = std::getenv("VK_DATAKIT");
        if (kit == nullptr || kit[0] == '\0') GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        ASSERT_EQ(kit_collections().size(), std::size(PART_COLLECTIONS));
        for (const char* name : PART_COLLECTIONS) {
            const std::vector<uint8_t>& bytes = kit_collections().at(name);
            ASSERT_FALSE(bytes.empty()) << name;
            const int32_t n = collection_number(name);
            ASSERT_GT(n, 0) << name;
            ASSERT_TRUE(fx.store->load_gm1_bytes(n, bytes.data(), bytes.size(), name)) << name;
        }
    }
    // The pixels frame `frame` of the collection covers, drawn at (100, 100),
    // and its size.
    int drawn(const char* name, int32_t frame, int& w, int& h) {
        const int32_t n = collection_number(name);
        const Gm1ImageHeader* info = fx.store->image_info(fx.store->image_index(n, frame));
        w = h = 0;
        if (info == nullptr) return -1;
        w = info->width;
        h = info->height;
        fx.clear(test::SpriteFixture::BACKGROUND);
        fx.store->draw_target = 0;
        palette_collection = n;
        palette_lord = 1;
        fx.store->draw_image(n, frame, 100, 100);
        return test::SpriteFixture::changed_back();
    }
    // The frame's pixels, drawn at (100, 100), as a string to compare frames.
    std::string look(const char* name, int32_t frame) {
        int w = 0, h = 0;
        drawn(name, frame, w, h);
        std::string out;
        for (int y = 100; y < 100 + h; ++y)
            for (int x = 100; x < 100 + w; ++x) out += std::to_string(test::SpriteFixture::back(x, y)) + ",";
        return out;
    }
    test::SpriteFixture fx{PIXEL_FORMAT_555};
};

TEST_F(WorkshopPartsArt, EveryFrameIsAThingOnAClearGroundNotABox) {
    for (const char* name : PART_COLLECTIONS) {
        const int32_t n = collection_number(name);
        const int32_t frames = static_cast<int32_t>(fx.store->collections[n].image_count);
        EXPECT_GE(frames, 32) << name;
        for (int32_t f = 1; f <= frames; ++f) {
            int w = 0, h = 0;
            const int covered = drawn(name, f, w, h);
            ASSERT_GE(covered, 0) << name << " frame " << f;
            if (w * h <= 1) continue;  // a frame with nothing to show
            EXPECT_GT(covered, 0) << name << " frame " << f;
            // A labelled box filled all but its one-pixel rim (83 % of a
            // 28 x 20 frame and more of larger ones); a stone block of the
            // castle's parts fills 71 % of its frame.
            EXPECT_LT(covered * 10, w * h * 8) << name << " frame " << f << " covers " << covered << " of " << w * h;
        }
    }
}

TEST_F(WorkshopPartsArt, TheSailsTurnAndThePilesGrow) {
    // The mill's parts: the stone turning idle (1-15), the miller at the
    // stone (16-30) and the sails (166-180) move from step to step.
    for (int32_t first : {1, 16, 166})
        for (int32_t f = first; f < first + 14; ++f)
            EXPECT_NE(look("anim_windmill", f), look("anim_windmill", f + 1)) << f;
    // A granary pile: frame = kind x 32 + units; 1 and 32 units of bread,
    // 1 and 8 of cheese.
    int w = 0, h = 0;
    EXPECT_LT(drawn("anim_goods", 1, w, h), drawn("anim_goods", 32, w, h));
    EXPECT_LT(drawn("anim_goods", 33, w, h), drawn("anim_goods", 40, w, h));
    // The armoury's metal armour: one shield for one unit, a stack for 16.
    EXPECT_LT(drawn("anim_shields", 1, w, h), drawn("anim_shields", 16, w, h));
    // The smoke spreads as it rises.
    EXPECT_LT(drawn("smoke-30x30", 1, w, h), drawn("smoke-30x30", 32, w, h));
}

// Every pile a lit store shows, for every amount of each good it holds up
// to two full piles: the granary's foods and the armoury's weapons (a frame
// above 31 from the goods' pictures, 31 or less from the shields'). Each is
// drawn, a full pile more than a pile of one unit, and each good's full
// pile unlike every other's; the last unit of a pile completes its heap.
TEST_F(WorkshopPartsArt, EveryPileTheStoresAskForIsDrawnAndAFullPileIsAFullHeap) {
    struct Kind {
        int32_t type, good, full;
    };
    // A full pile's units: bread 32, cheese 16, meat 16, apples 8; each of
    // the armoury's eight weapons 16.
    std::vector<Kind> kinds = {{BUILDING_GRANARY, GOOD_BREAD, 32},
                               {BUILDING_GRANARY, GOOD_CHEESE, 16},
                               {BUILDING_GRANARY, GOOD_MEAT, 16},
                               {BUILDING_GRANARY, GOOD_APPLES, 8}};
    for (int32_t g = GOOD_BOWS; g <= GOOD_METAL_ARMOUR; ++g) kinds.push_back({BUILDING_ARMOURY, g, 16});
    std::set<std::string> full_looks;
    std::map<int32_t, int> full_heaps;  // pixels of each good's full pile
    for (const Kind& k : kinds) {
        int first_pile[3] = {0, 0, 0};  // pixels of the first pile at one unit, a full pile and one less
        std::string full_look;
        for (int32_t units = 1; units <= 2 * k.full; ++units) {
            Structure s{};
            s.type = static_cast<int16_t>(k.type);
            s.stock[k.good] = units;
            s.total_held = units;
            int32_t frames[STORE_PILES_MAX] = {};
            ASSERT_TRUE(store_pile_frames(s, frames)) << k.good;
            for (int32_t p = 0; p < STORE_PILES_MAX; ++p) {
                const int32_t f = frames[p];
                if (f == 0) continue;
                const char* coll = k.type == BUILDING_ARMOURY && f <= 31 ? "anim_shields" : "anim_goods";
                const int32_t n = collection_number(coll);
                ASSERT_LE(f, static_cast<int32_t>(fx.store->collections[n].image_count))
                    << "good " << k.good << ", " << units << " units: " << coll << " has no frame " << f;
                int w = 0, h = 0;
                const int covered = drawn(coll, f, w, h);
                EXPECT_GT(covered, 0) << "good " << k.good << ", " << units << " units: " << coll << " frame " << f;
                if (p == 0 && units == 1) first_pile[0] = covered;
                if (p == 0 && units == k.full - 1) first_pile[2] = covered;
                if (p == 0 && units == k.full) {
                    first_pile[1] = covered;
                    full_look = look(coll, f);
                }
            }
        }
        EXPECT_GT(first_pile[1], first_pile[0]) << "good " << k.good << ": a full pile against one unit";
        // The last unit completes the heap.
        EXPECT_GT(first_pile[1], first_pile[2]) << "good " << k.good << ": a full pile against one unit less";
        EXPECT_TRUE(full_looks.insert(full_look).second) << "good " << k.good << " looks like another";
        full_heaps[k.good] = first_pile[1];
    }
    // Loaves, cheeses and joints heap alike: their full piles are heaps of
    // one size, whatever a pile's units.
    EXPECT_EQ(full_heaps[GOOD_CHEESE], full_heaps[GOOD_BREAD]);
    EXPECT_EQ(full_heaps[GOOD_MEAT], full_heaps[GOOD_BREAD]);
}

}  // namespace
}  // namespace vk
