// The data kit's person bodies: every frame a person's rules name is in the
// kit's collection of its type, and is a picture. A frame past a body's end
// draws nothing: engineers at rest in their guild's yard (frames 377 and
// up) once showed only their health bars over a body of 100 frames.
#include "../platform/sprites/sprite_fixture.h"

#include "platform/sprites/sprite_store.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vk {
namespace {

struct Body {
    const char* collection;
    int32_t highest;  // the highest frame the rules of its persons name
};

// Frames as the rules compose them: a walk from base frame B is B + view
// facing (0-7) + 8 x step (0-15); an eight-way table from F shows F + view
// facing + 8 x (entry - 1); a plain one F + entry - 1; the workers' deaths
// "F + entry, to F + 24".
const Body HELD[] = {
    // The engineer carrying pitch: a walk from 701, to 701 + 7 + 120.
    {"body_siege_engineer", 828},
    // The peasant's deaths 112 and 114-116: 440 + entry, to 464.
    {"body_peasant", 464},
    // The woodcutter's deaths 112-116: 1008 + entry, to 1032.
    {"body_woodcutter", 1032},
    // The pikeman digging: eight-way 483, entries 1-15: 483 + 7 + 112.
    {"body_pikeman", 602},
    // The crossbowman's second swing: eight-way 553, entries 9-16.
    {"body_crossbowman", 680},
    // The maceman digging: eight-way 825, entries 1-16.
    {"body_maceman", 952},
    // The swordsman and the knight strike with the maceman's blows (their
    // last: eight-way 713, entry 6); they climb no ladder, so never fall.
    {"body_swordsman", 760},
    {"body_knight", 760},
    // The lord's death: 736 + entry, to 764.
    {"body_lord", 764},
    // The ladderman's deaths: plain 225, entries 1-24.
    {"body_ladder_bearer", 248},
    // The trader and his horse only walk: from 1, to 1 + 7 + 120.
    {"body_trader", 128},
    {"body_horse_trader", 128},
    // The portable shield's walk from 9 (to 136), its wreck 137.
    {"body_shield", 137},
    // The siege tower's wreck, 85 (its ramp lowered 81-84).
    {"body_siege_tower", 85},
    // The siege tent: (personal value + 1) AND 3.
    {"body_tent", 3},
    // The fireman's deaths 112, 114-116: 452 + entry, to 476.
    {"body_fireman", 476},
    // The ghost only walks: from 1, to 128.
    {"body_ghost", 128},
    // The burning animals: frames 1-21 and 1-17.
    {"body_animal_burning_big", 21},
    {"body_animal_burning_small", 17},
};
// The other persons' bodies (the archer, spearman, workers, townsfolk,
// animals and engines) name frames past what the kit can give them while
// the tile layers hold the terrain's image numbers in 16 bits: every body
// before the last terrain collection pushes the terrain's numbers on.

int32_t list_number(const char* name) {
    for (int32_t i = 0; i < GM1_LIST_ENTRIES; ++i)
        if (std::strncmp(GM1_LIST[i], name, GM1_NAME_SIZE) == 0) return i + 1;
    return 0;
}

const std::string& kit_folder() {
    static const std::string folder = [] {
        const char* kit = std::getenv("VK_DATAKIT");
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (kit == nullptr || kit[0] == '\0') return std::string();
        std::string out = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/person-bodies-kit";
        std::error_code ec;
        std::filesystem::remove_all(out, ec);
        test::ChildProcess run;
        if (!run.start(kit, {out, "folders", "sprite collections", "object art"})) return std::string();
        run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) return std::string();
        return out;
    }();
    return folder;
}

class KitPersonBodies : public ::testing::Test {
protected:
    void SetUp() override {
        if (kit_folder().empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    }

    bool load(const char* name) {
        std::ifstream in(kit_folder() + "/gm/" + name + ".gm1", std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return !bytes.empty() && fx.store->load_gm1_bytes(list_number(name), bytes.data(), bytes.size(), name);
    }

    // The pixels the frame sets when drawn at (100, 100) in lord 1's colours.
    int32_t drawn_pixels(int32_t collection, int32_t frame) {
        const Gm1ImageHeader* info = fx.store->image_info(fx.store->image_index(collection, frame));
        if (info == nullptr) return 0;
        fx.clear(test::SpriteFixture::BACKGROUND);
        fx.store->draw_target = 0;
        palette_collection = collection;
        palette_lord = 1;
        fx.store->draw_image(collection, frame, 100, 100);
        int32_t n = 0;
        for (int y = 0; y < info->height; ++y)
            for (int x = 0; x < info->width; ++x)
                if (test::SpriteFixture::back(100 + x, 100 + y) != test::SpriteFixture::BACKGROUND) ++n;
        return n;
    }

    test::SpriteFixture fx{PIXEL_FORMAT_555};
};

TEST_F(KitPersonBodies, EveryFrameAPersonsRulesNameIsInItsBodyAndIsAPicture) {
    for (const Body& b : HELD) {
        ASSERT_TRUE(load(b.collection)) << b.collection;
        const int32_t n = list_number(b.collection);
        const int32_t count = static_cast<int32_t>(fx.store->collections[n].image_count);
        EXPECT_GE(count, b.highest) << b.collection << " ends before frame " << b.highest;
        for (const int32_t f : {1, b.highest / 2, b.highest})
            EXPECT_GT(drawn_pixels(n, f), 0) << b.collection << " frame " << f << " draws nothing";
    }
}

}  // namespace
}  // namespace vk
