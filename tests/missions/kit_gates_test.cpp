// The gates of the data kit's maps, walked through: every map the kit
// writes is read for its gatehouses and wooden gates, and each gate must
// join its castle's courtyard with the ground outside. A spearman of the
// gate's lord, standing at the castle's campground and sent to the ground
// beyond the gate, stays inside while the gate is shut from its page, and
// passes once the gate is opened from its page (the same page command the
// player's click sends), walking by the game's own orders and paths.
#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "military/group_orders.h"
#include "military/tribes.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/app/headless_run.h"
#include "platform/app/headless_start.h"
#include "ui/ingame/panel_receivers.h"
#include "world/tile_flags.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"
#include "../../tools/datakit/panel_button_art.h"

#include <gtest/gtest.h>

#include "support/child_process.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vk {
namespace {

// The gate's states and page commands as the game's gate page sends them:
// 10 shuts the gate, 11 opens it.
constexpr int32_t PAGE_SHUT = 10, PAGE_OPEN = 11;
constexpr uint8_t STATE_OPEN = 0, STATE_SHUT = 2;
// A stone gate's leaves take 24 steps of 4 ticks to open or to close.
constexpr int32_t GATE_MOVE_TICKS = 96;
// A spearman steps an eighth of a tile every second tick: 16 ticks a tile.
constexpr int32_t SPEARMAN_TICKS_PER_TILE = 16;

class KitGates : public ::testing::Test {
protected:
    static inline std::string kit_;

    static void SetUpTestSuite() {
        const char* kit = std::getenv("VK_DATAKIT");
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (kit == nullptr || kit[0] == '\0') return;
        kit_ = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/gates-kit";
        std::error_code ec;
        std::filesystem::remove_all(kit_, ec);
        // Every writer of maps: the developer's empty maps, the fixtures,
        // the custom and campaign maps, the multiplayer maps.
        test::ChildProcess run;
        const bool written =
            run.start(kit, {kit_, "folders", "sprite collections", "maps", "terrain art and fixture maps",
                            "message library and custom maps", "multiplayer maps"});
        if (written) run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
        if (!written || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) kit_.clear();
    }

    void SetUp() override {
        if (kit_.empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    }
    void TearDown() override { headless_new_world(1); }

    // The maps the kit wrote, by name.
    static std::vector<std::string> kit_maps() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(kit_ + "/maps"))
            if (e.path().extension() == ".map") names.push_back(e.path().stem().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool is_gate(const Structure& s) {
        return s.state != STRUCTURE_FREE &&
               (s.type == BUILDING_GATE_MAIN || s.type == BUILDING_GATE_INNER || s.type == BUILDING_GATE_WOOD);
    }
    // The gates standing in the world, by slot.
    static std::vector<int32_t> gates() {
        std::vector<int32_t> found;
        for (int32_t k = 1; k < STRUCTURE_SLOTS; ++k)
            if (is_gate(g_structure_table.slots[k])) found.push_back(k);
        return found;
    }

    struct Tile {
        int32_t x, y;
    };
    // The two ground tiles a gate's passage joins: beyond its footprint
    // along the middle row (axis 80, the passage along x) or the middle
    // column (axis 81, along y).
    static void passage_ends(const Structure& s, Tile& a, Tile& b) {
        const int32_t x = s.tile_x, y = s.tile_y, n = s.footprint_size;
        if (s.variant == GATE_AXIS_80) {
            a = {x - 1, y + n / 2};
            b = {x + n, y + n / 2};
        } else {
            a = {x + n / 2, y - 1};
            b = {x + n / 2, y + n};
        }
    }
    // Ground a person walks on: a region, and no wall under it.
    static bool open_ground(Tile t) {
        const int32_t i = tile_at(t.x, t.y);
        return i >= 0 && g_world_map.region_id[i] != 0 && (g_world_map.tile_flags[i] & TILE_WALL) == 0;
    }
    static int32_t region_at(Tile t) {
        const int32_t i = tile_at(t.x, t.y);
        return i < 0 ? 0 : g_world_map.region_id[i];
    }
    // The passage's first tile beyond `end`, away from the gate.
    static Tile beyond(const Structure& s, Tile end, int32_t tiles) {
        if (s.variant == GATE_AXIS_80) return {end.x + (end.x < s.tile_x ? -tiles : tiles), end.y};
        return {end.x, end.y + (end.y < s.tile_y ? -tiles : tiles)};
    }
};

// Which kit maps hold a gate (read from the files themselves): the two
// walled castles of the sieges, Stonewatch and Ravenhold, each with its
// great gate, and no other map.
TEST_F(KitGates, TheSiegeCastlesAreTheKitsMapsWithAGate) {
    std::set<std::string> with_gate;
    for (const std::string& name : kit_maps()) {
        SCOPED_TRACE(name);
        headless_new_world(1);
        ASSERT_EQ(headless_load_map((kit_ + "/maps/" + name + ".map").c_str()), 1);
        const std::vector<int32_t> found = gates();
        if (found.empty()) continue;
        with_gate.insert(name);
        EXPECT_EQ(found.size(), 1u);
        EXPECT_EQ(g_structure_table.slots[found[0]].type, BUILDING_GATE_MAIN);
    }
    EXPECT_EQ(with_gate, (std::set<std::string>{"Ravenhold", "Stonewatch"}));
}

// Every gate of every kit map, the map loaded as it stands (the castle's
// lord and his garrison; the siege's army comes only when the scenario
// starts): the passage joins two pieces of open ground, one of
// them the courtyard with the lord's campground; a spearman sent from the
// campground to the ground outside stays in the courtyard for 1,500 ticks
// while the gate is shut from its page (the move itself is refused); once
// it is opened and he is sent again he walks out: not before the leaves
// have risen (96 ticks after the order to open) nor before his walk to the
// passage's outer end can end (16 ticks a tile), and within the opening
// and twice his walk to the target.
TEST_F(KitGates, APersonInsideWalksOutThroughTheOpenGateAndNotThroughTheShutOne) {
    int32_t walked = 0;
    for (const std::string& name : kit_maps()) {
        headless_new_world(1);
        ASSERT_EQ(headless_load_map((kit_ + "/maps/" + name + ".map").c_str()), 1) << name;
        if (gates().empty()) continue;
        SCOPED_TRACE(name);
        for (const int32_t gate : gates()) {
            const Structure& s = g_structure_table.slots[gate];
            const int32_t lord = s.owner;
            SCOPED_TRACE(testing::Message() << "gate " << gate << " at " << s.tile_x << "," << s.tile_y);
            // Nobody of another lord on the map: no enemy shuts the gate,
            // fights or breaks a wall.
            for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
                const Chimp& p = g_chimp_manager.slots[c];
                ASSERT_FALSE(p.status != 0 && p.player != lord && p.player != 0) << "person " << c;
            }
            // Shut from the page, and the leaves down.
            ASSERT_EQ(apply_gate_open_close(lord, gate, PAGE_SHUT, s.serial), 1);
            for (int32_t t = 0; t < 400 && s.gate_state != STATE_SHUT; ++t) headless_run_ticks(1);
            ASSERT_EQ(s.gate_state, STATE_SHUT);
            headless_run_ticks(200);  // the regions relabelled with the gate as it stands

            Tile a{}, b{};
            passage_ends(s, a, b);
            const LordRecord* r = g_lords_state.lord(lord);
            ASSERT_NE(r, nullptr);
            const KeyBuilding& camp = r->key_buildings[KEY_BUILDING_CAMPGROUND];
            ASSERT_GT(camp.slot, 0) << "the castle's lord has a campground";
            const Tile court{camp.x, camp.y};
            const int32_t inside = region_at(court);
            ASSERT_NE(inside, 0);
            ASSERT_TRUE(open_ground(a)) << "the passage's end " << a.x << "," << a.y << " is open ground";
            ASSERT_TRUE(open_ground(b)) << "the passage's end " << b.x << "," << b.y << " is open ground";
            ASSERT_NE(region_at(a), region_at(b)) << "the gate stands between two pieces of ground";
            ASSERT_TRUE(region_at(a) == inside || region_at(b) == inside) << "one end lies in the courtyard";
            const Tile out_end = region_at(a) == inside ? b : a;
            const Tile target = beyond(s, out_end, 2);
            ASSERT_EQ(region_at(target), region_at(out_end));
            // The regions are numbered again as the world changes: the
            // courtyard and the outside are judged by their tiles' numbers
            // of the moment.
            const auto in_court = [&](const Chimp& c) { return region_at({c.tile_x, c.tile_y}) == region_at(court); };
            const auto outside = [&](const Chimp& c) { return region_at({c.tile_x, c.tile_y}) == region_at(out_end); };

            const int32_t ground = g_world_map.height[tile_at(court.x, court.y)];
            const int32_t man =
                g_chimp_manager.spawn_chimp(lord, 0, court.x * 8 + 4, court.y * 8 + 4, ground, PERSON_SPEARMAN);
            ASSERT_NE(man, 0);
            const Chimp& p = g_chimp_manager.slots[man];
            // A group of him alone sent to the target, as a click on him and
            // one on the place give.
            const auto send = [&] {
                const int32_t group = create_group(lord, 0);
                add_group_member(man, group);
                return group != 0 && order_group_move(group, target.x, target.y, 0, 1, 0) == 1;
            };
            headless_run_ticks(10);  // he steps out of the spawn
            ASSERT_EQ(p.status, CHIMP_ACTIVE);
            EXPECT_FALSE(send()) << "a move through the shut gate is refused";
            for (int32_t t = 0; t < 1500; ++t) {
                headless_run_ticks(1);
                ASSERT_TRUE(in_court(p)) << "at " << p.tile_x << "," << p.tile_y << " at tick " << t;
            }

            // Opened from the page, and the order given again once the
            // leaves begin to rise (the gate's next pass takes the command).
            ASSERT_EQ(apply_gate_open_close(lord, gate, PAGE_OPEN, s.serial), 1);
            int32_t ticks = 0;  // since the order to open
            while (s.gate_state == STATE_SHUT && ticks < 10) headless_run_ticks(1), ++ticks;
            ASSERT_TRUE(send()) << "the move through the opening gate";
            // Out not before the leaves have risen nor before he has walked
            // the tiles from the campground to the passage's outer end (at
            // least their greater distance, 16 ticks each); in at most the
            // opening and twice the walk to the target.
            const auto tiles = [](Tile u, Tile v) { return std::max(std::abs(u.x - v.x), std::abs(u.y - v.y)); };
            const int32_t earliest = std::max(GATE_MOVE_TICKS, tiles(court, out_end) * SPEARMAN_TICKS_PER_TILE);
            const int32_t bound = GATE_MOVE_TICKS + 2 * tiles(court, target) * SPEARMAN_TICKS_PER_TILE;
            int32_t out_at = -1;
            while (ticks < bound && out_at < 0) {
                headless_run_ticks(1);
                ++ticks;
                if (outside(p)) out_at = ticks;
            }
            ASSERT_GT(out_at, 0) << "still at " << p.tile_x << "," << p.tile_y << " after " << bound << " ticks";
            EXPECT_GE(out_at, earliest);
            EXPECT_EQ(s.gate_state, STATE_OPEN);
            for (int32_t t = 0; t < bound && (p.tile_x != target.x || p.tile_y != target.y); ++t) headless_run_ticks(1);
            EXPECT_EQ(p.tile_x, target.x);
            EXPECT_EQ(p.tile_y, target.y);
            ++walked;
        }
    }
    EXPECT_EQ(walked, 2) << "Stonewatch's and Ravenhold's gates";
}

// The words on the gatehouse page's two buttons say what a click on each
// does to the kit's great gate: the one that shuts it reads "Close" and
// keeps it shut (the gate's own watch off), the one that opens it reads
// "Open". Each setting sent as the page sends it, on Stonewatch as loaded.
TEST_F(KitGates, ThePageButtonsSayWhatTheyDoToTheGate) {
    headless_new_world(1);
    ASSERT_EQ(headless_load_map((kit_ + "/maps/Stonewatch.map").c_str()), 1);
    const std::vector<int32_t> found = gates();
    ASSERT_EQ(found.size(), 1u);
    const int32_t gate = found[0];
    const Structure& s = g_structure_table.slots[gate];
    // Open as it stands in the file.
    headless_run_ticks(1);
    ASSERT_EQ(s.gate_state, STATE_OPEN);
    for (const int32_t setting : {PAGE_SHUT, PAGE_OPEN, PAGE_SHUT}) {
        SCOPED_TRACE(setting);
        ASSERT_EQ(apply_gate_open_close(s.owner, gate, setting, s.serial), 1);
        // The leaves take 96 ticks; the watch, when it rests, 600 more.
        headless_run_ticks(GATE_MOVE_TICKS + 10);
        const std::string word = datakit::gate_button_word(setting);
        EXPECT_EQ(word, s.gate_state == STATE_OPEN ? "Open" : "Close") << "state " << int(s.gate_state);
        EXPECT_TRUE(s.gate_state == STATE_OPEN || s.gate_state == STATE_SHUT) << int(s.gate_state);
    }
}

}  // namespace
}  // namespace vk
