// The data kit's great gatehouse as the game draws it: placed across each
// axis through the game's placement, its gate closed, drawn by the world
// renderer with the kit's own pieces (tile_castle) and portcullis
// (body_gate). The passage of axis 80 runs along x, so its opening shows on
// the gatehouse's right front face; axis 81's on the left one. The
// portcullis the game lays at its fixed place over the front tile must fall
// inside the opening the pieces draw, and the pieces of the cells the game
// lifts must show the building, never the ground colour a piece leaves
// where its drawing is empty.
#include "buildings/placement_fixture.h"

#include "buildings/structures.h"
#include "platform/core/random_table.h"
#include "platform/sprites/sprite_store.h"
#include "world/golden_scene.h"
#include "support/child_process.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vk {
namespace {

constexpr int32_t CX = 200, CY = 196;

// The kit's colours, as the 5-5-5 screen shows them (each channel's top
// five bits): the opening's dark (36, 30, 26), the portcullis iron
// (70, 70, 78) and the ground a piece shows where its drawing is empty
// (150, 130, 100).
struct Rgb {
    int r, g, b;
};
constexpr Rgb OPENING = {32, 24, 24}, IRON = {64, 64, 72}, EMPTY_PIECE = {144, 128, 96};

class KitGatehouse : public test::PlacementTest {
protected:
    static inline std::string kit_;

    static void SetUpTestSuite() {
        const char* kit = std::getenv("VK_DATAKIT");
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (kit == nullptr || kit[0] == '\0') return;
        kit_ = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/gatehouse-kit";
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
        load("tile_castle");
        load("body_gate");
    }
    void TearDown() override {
        if (kit_.empty()) return;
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

    // The great gatehouse across the axis, its portcullis down; the window
    // around it drawn.
    struct Drawn {
        std::vector<uint8_t> rgb;
        int32_t w = 0, h = 0;
        bool is(int32_t x, int32_t y, Rgb c) const {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            return rgb[i] == c.r && rgb[i + 1] == c.g && rgb[i + 2] == c.b;
        }
    };
    Drawn closed_gate(int32_t axis) {
        Drawn d;
        const int32_t held = debug_free_build;
        debug_free_build = 1;
        const int32_t slot = place(BUILD_CODE_GATE_MAIN, CX - 3, CY - 3, 1, axis);
        debug_free_build = held;
        Structure* s = structure_at(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) return d;
        EXPECT_EQ(s->type, BUILDING_GATE_MAIN);
        render_fixture::run_all_passes();
        // The leaf slots: axis 80 entry 6 + 6 in slot 9, axis 81 entry 6 in
        // slot 10 (the closed gate's last step).
        s->parts_shown = 1;
        s->work_fields[9] = axis == GATE_AXIS_80 ? 12 : 0;
        s->work_fields[10] = axis == GATE_AXIS_81 ? 6 : 0;
        render_fixture::ViewSurface surface;
        d.rgb = golden_scene::draw_window(surface, {CX, CY, 200, 20, 400, 400}, d.w, d.h);
        return d;
    }

    struct Box {
        int32_t x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, count = 0;
        void add(int32_t x, int32_t y) {
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            ++count;
        }
    };
    static Box box_of(const Drawn& d, Rgb c) {
        Box b;
        for (int32_t y = 0; y < d.h; ++y)
            for (int32_t x = 0; x < d.w; ++x)
                if (d.is(x, y, c)) b.add(x, y);
        return b;
    }

    // The checks of one axis' gatehouse, its opening on the right front face
    // or the left one.
    void expect_gate(int32_t axis, bool right_face) {
        const Drawn d = closed_gate(axis);
        ASSERT_GT(d.w, 0);
        if (const char* tmp = std::getenv("VK_TEST_TMP")) {
            std::vector<uint8_t> png;
            if (render_fixture::encode_png(d.rgb, d.w, d.h, png))
                render_fixture::write_bytes(std::string(tmp) + "/kit_gatehouse_" + std::to_string(axis) + ".png", png);
        }
        const Box opening = box_of(d, OPENING), iron = box_of(d, IRON);
        // The opening is 32 ground units along its face: 32 pixels across
        // the screen, less its outline's column. The lifted cells' pieces
        // stand their upright parts on their diamonds' middle rows, so up to
        // 8 rows over the sill may be left to the ground.
        ASSERT_GT(opening.count, 0);
        EXPECT_EQ(opening.x1 - opening.x0 + 1, 31);
        // The gate stands with its front corner at the window's middle
        // column: the opening lies on the face of the axis.
        if (right_face) EXPECT_GT(opening.x0, d.w / 2);
        else EXPECT_LT(opening.x1, d.w / 2);
        // The closed portcullis: its first and last bars 12 and 87 hundredths
        // along the opening from its outline (3 and 27 pixels), their tops
        // 36 pixels over the sill, which rises or falls 16 pixels along the
        // face (12 rows between those bars); the bars hang 38 pixels (the
        // opening's 44 less 6). Its top is the opening's top (one row under
        // the apex, 44 over the sill's middle) on the left face, and 2 rows
        // lower on the right one, whose sill rises along it.
        ASSERT_GT(iron.count, 100);
        EXPECT_EQ(iron.x0, opening.x0 - 1 + 3);
        EXPECT_EQ(iron.x1, opening.x0 - 1 + 27);
        EXPECT_EQ(iron.y0, opening.y0 + (right_face ? 2 : 0));
        EXPECT_EQ(iron.y1 - iron.y0, 38 + 12);
        EXPECT_LE(iron.y1, opening.y1 + 8);
        // No piece of the lifted cells shows an empty part of its drawing.
        EXPECT_EQ(box_of(d, EMPTY_PIECE).count, 0);
    }

    test::ScriptedHost host_;
};

TEST_F(KitGatehouse, AlongXThePortcullisFallsInsideTheOpeningOfTheRightFace) { expect_gate(GATE_AXIS_80, true); }
TEST_F(KitGatehouse, AlongYThePortcullisFallsInsideTheOpeningOfTheLeftFace) { expect_gate(GATE_AXIS_81, false); }

}  // namespace
}  // namespace vk
