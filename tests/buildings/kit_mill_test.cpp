// The data kit's mill as the game draws it: placed through the game's
// placement, worked by its miller through the mill's own tick, drawn by the
// world renderer with the kit's pieces (tile_buildings2) and its parts
// (anim_windmill). Every frame the mill's tick shows in each part (the
// stone turning idle, the miller at the stone, the flour, the sails) is
// drawn over the mill: the parts the game lays at their fixed offsets from
// the footprint's front tile must fall on the drawing the pieces make, the
// sails turning about one hub on the mill's middle, never drifting away
// from it frame by frame.
#include "buildings/placement_fixture.h"

#include "buildings/entrances.h"
#include "buildings/site_parts.h"
#include "buildings/structures.h"
#include "people/ai_states.h"
#include "people/person_types.h"
#include "platform/core/random_table.h"
#include "platform/sprites/sprite_store.h"
#include "support/child_process.h"
#include "support/scripted_host.h"
#include "world/golden_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vk {
namespace {

constexpr int32_t CX = 200, CY = 196;
// The miller's person slot.
constexpr int32_t MILLER = 7;

class KitMill : public test::PlacementTest {
protected:
    static inline std::string kit_;

    static void SetUpTestSuite() {
        const char* kit = std::getenv("VK_DATAKIT");
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (kit == nullptr || kit[0] == '\0') return;
        kit_ = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/mill-kit";
        std::error_code ec;
        std::filesystem::remove_all(kit_, ec);
        test::ChildProcess run;
        const bool written = run.start(kit, {kit_, "folders", "sprite collections", "building pictures", "object art"});
        if (written) run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
        if (!written || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) kit_.clear();
    }

    void SetUp() override {
        if (kit_.empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        PlacementTest::SetUp();
        g_random_table.seed = 1;
        g_random_table.fill_random_table();
        fresh_world();
        g_world_map.set_rotation(0);
        golden_scene::start_view(host_);
        golden_scene::draw_offline();
        ASSERT_TRUE(render_fixture::load_terrain_art());
        load("tile_buildings2");
        load("anim_windmill");
    }
    void TearDown() override {
        if (kit_.empty()) return;
        g_chimp_manager.slots[MILLER] = Chimp{};
        set_host(nullptr);
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
        PlacementTest::TearDown();
    }

    void load(const char* name) {
        const int32_t collection = collection_number(name);
        ASSERT_GT(collection, 0) << name;
        std::ifstream in(kit_ + "/gm/" + name + ".gm1", std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << name;
        ASSERT_TRUE(g_sprite_store.load_gm1_bytes(collection, bytes.data(), bytes.size(), name)) << name;
    }

    struct Drawn {
        std::vector<uint8_t> rgb;
        int32_t w = 0, h = 0;
    };
    Drawn draw() {
        Drawn d;
        render_fixture::ViewSurface surface;
        d.rgb = golden_scene::draw_window(surface, {CX, CY, 250, 0, 300, 420}, d.w, d.h);
        return d;
    }
    static void save(const Drawn& d, const std::string& name) {
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (tmp == nullptr) return;
        std::vector<uint8_t> png;
        if (render_fixture::encode_png(d.rgb, d.w, d.h, png))
            render_fixture::write_bytes(std::string(tmp) + "/" + name + ".png", png);
    }

    struct Box {
        int32_t x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, count = 0;
        void add(int32_t x, int32_t y) {
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            ++count;
        }
        // Twice the middle, to keep the halves whole.
        int32_t mid2_x() const { return x0 + x1; }
        int32_t mid2_y() const { return y0 + y1; }
    };
    // The pixels that differ between two drawings of the same window; with
    // `no_grass`, only those that the second does not show as grass (the
    // land around a new building turns a lighter green, which is not the
    // building).
    static Box changed(const Drawn& a, const Drawn& b, bool no_grass = false) {
        Box box;
        for (int32_t y = 0; y < a.h; ++y)
            for (int32_t x = 0; x < a.w; ++x) {
                const size_t i = (static_cast<size_t>(y) * a.w + x) * 3;
                if (a.rgb[i] == b.rgb[i] && a.rgb[i + 1] == b.rgb[i + 1] && a.rgb[i + 2] == b.rgb[i + 2]) continue;
                const int r = b.rgb[i], g = b.rgb[i + 1], bl = b.rgb[i + 2];
                if (no_grass && g > r + 20 && g > bl + 20) continue;
                box.add(x, y);
            }
        return box;
    }

    // One tick of the structure pass, the miller at work (worker entry 0).
    void tick() {
        ++tick_counter;
        Structure* s = structure_at(mill_);
        ASSERT_NE(s, nullptr);
        s->worker_entries[0] = 1;
        g_structure_table.update_structures();
    }

    // The frames each of the mill's four parts (slots 0 to 3) shows while
    // its miller works: first with no miller at the stone (the sails drive
    // the stone idle), then with one grinding until the flour is done.
    std::map<int32_t, std::set<int32_t>> frames_shown() {
        std::map<int32_t, std::set<int32_t>> out;
        Structure* s = structure_at(mill_);
        if (s == nullptr) return out;
        Chimp& miller = person(MILLER, PERSON_MILLER, 1, CX + 2, CY + 2);
        miller.ai_status = 6;   // about the mill, not at the stone
        s->cattle_timer = 300;  // the sail speed a miller sets when he goes in
        auto note = [&] {
            for (int32_t slot = 0; slot < 4; ++slot)
                if (part_word(*s, slot) != 0) out[slot].insert(part_word(*s, slot));
        };
        for (int32_t t = 0; t < 2 * 40; ++t) tick(), note();
        miller.ai_status = AI_MILLER_AT_STONE;
        s->millstone_user = MILLER;
        s->cattle_timer = 300;
        for (int32_t t = 0; t < 2 * 150; ++t) tick(), note();
        return out;
    }

    test::ScriptedHost host_;
    int32_t mill_ = 0;
};

TEST_F(KitMill, EveryPartOfTheWorkingMillIsDrawnOverTheMillAndTheSailsTurnAboutOneHub) {
    // The land before the mill, in each of the view's four turns.
    constexpr int32_t ROTATIONS[4] = {0, 2, 4, 6};
    Drawn ground[4];
    for (int32_t k = 0; k < 4; ++k) {
        g_world_map.set_rotation(ROTATIONS[k]);
        render_fixture::run_all_passes();
        ground[k] = draw();
    }
    g_world_map.set_rotation(0);
    const int32_t held = debug_free_build;
    debug_free_build = 1;
    mill_ = place(BUILD_CODE_MILL, CX - 1, CY - 1);
    debug_free_build = held;
    Structure* s = structure_at(mill_);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->type, BUILDING_MILL);
    ASSERT_EQ(s->footprint_size, 3);
    const std::map<int32_t, std::set<int32_t>> shown = frames_shown();
    // The Part's loops: the stone idle, the miller at the stone and the
    // sails in 15 steps each, the grinding along its 135-step table.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown.at(0).size(), 15u) << "the stone turning idle";
    EXPECT_EQ(shown.at(1).size(), 15u) << "the miller at the stone";
    EXPECT_EQ(shown.at(2).size(), 135u) << "the grinding";
    EXPECT_EQ(shown.at(3).size(), 15u) << "the sails";

    for (int32_t k = 0; k < 4; ++k) {
        const int32_t r = ROTATIONS[k];
        g_world_map.set_rotation(r);
        recompute_all_entrances();
        render_fixture::run_all_passes();
        // The mill without its parts: what its pieces draw.
        for (int32_t slot = 0; slot < PART_SLOTS; ++slot) part_word(*s, slot) = 0;
        s->parts_shown = 1;
        s->working_fade = 0;
        s->overlay_fade = 0;
        const Drawn bare = draw();
        save(bare, "kit_mill_r" + std::to_string(r));
        const Box mill = changed(ground[k], bare, true);
        ASSERT_GT(mill.count, 1000) << "rotation " << r;
        // The footprint's middle column.
        const int32_t axis2 = mill.mid2_x();

        Box sails_hub;                              // the sails' middles, frame by frame
        std::map<int32_t, Box> feet;                // each part's lowest rows, frame by frame
        std::map<int32_t, std::vector<int>> sizes;  // each part's pixels, frame by frame
        for (const auto& [slot, frames] : shown) {
            Drawn last = bare;
            for (int32_t f : frames) {
                part_word(*s, slot) = f;
                const Drawn d = draw();
                const Box part = changed(bare, d);
                part_word(*s, slot) = 0;
                const std::string at =
                    "rotation " + std::to_string(r) + " slot " + std::to_string(slot) + " frame " + std::to_string(f);
                ASSERT_GT(part.count, 0) << at << " draws nothing";
                feet[slot].add(0, part.y1);
                sizes[slot].push_back(part.count);
                // Over the mill: inside the columns its pieces draw, and (but
                // for the sails, which reach over the tower's cap) inside
                // their rows.
                EXPECT_GE(part.x0, mill.x0) << at;
                EXPECT_LE(part.x1, mill.x1) << at;
                EXPECT_LE(part.y1, mill.y1) << at;
                if (slot != 3) {
                    EXPECT_GE(part.y0, mill.y0) << at;
                } else {
                    // The sails: centred on the mill's middle column, their
                    // middle within the rows of the tower.
                    EXPECT_NEAR(part.mid2_x(), axis2, 4) << at;
                    EXPECT_GT(part.mid2_y(), 2 * mill.y0) << at;
                    sails_hub.add(part.mid2_x(), part.mid2_y());
                }
                last = d;
            }
            if (r == 0) save(last, "kit_mill_slot" + std::to_string(slot));
        }
        // Four sails symmetric about their hub: every frame's middle the
        // same, within a pixel either way.
        EXPECT_LE(sails_hub.x1 - sails_hub.x0, 4) << "rotation " << r;
        EXPECT_LE(sails_hub.y1 - sails_hub.y0, 4) << "rotation " << r;
        // The stone, the miller and the flour each stay in their place:
        // every frame of a part stands on the same lowest row.
        for (int32_t slot = 0; slot < 3; ++slot)
            EXPECT_LE(feet[slot].y1 - feet[slot].y0, 1) << "rotation " << r << " slot " << slot;
        // The miller stands at the stone: each of his frames shows more than
        // any frame of the stone turning alone.
        EXPECT_GT(*std::min_element(sizes[1].begin(), sizes[1].end()),
                  *std::max_element(sizes[0].begin(), sizes[0].end()))
            << "rotation " << r;
    }
}

}  // namespace
}  // namespace vk
