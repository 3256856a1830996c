// The first economic mission of the kit, "A Village to Feed" (a store of
// 100 bread before its time runs out), played with no display as a player
// builds it: the keep, the granary, houses, an orchard, wheat farms, a mill
// and bakeries placed through the placement rules at the lord's own cost as
// soon as the stores can pay; nothing bought, nothing given. The bread
// chain alone must win it within its time.
#include "buildings/building_types.h"
#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "missions/availability.h"
#include "missions/message_library.h"
#include "missions/message_queue.h"
#include "missions/scenario.h"
#include "people/workers/bread_chain.h"
#include "platform/app/headless_run.h"
#include "platform/app/headless_start.h"
#include "support/child_process.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vk {
namespace {

class VillageToFeed : public ::testing::Test {
protected:
    static inline std::string kit_;

    static void SetUpTestSuite() {
        const char* kit = std::getenv("VK_DATAKIT");
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (kit == nullptr || kit[0] == '\0') return;
        kit_ = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/village-to-feed-kit";
        std::error_code ec;
        std::filesystem::remove_all(kit_, ec);
        test::ChildProcess run;
        const bool written = run.start(kit, {kit_, "folders", "sprite collections", "terrain art and fixture maps",
                                             "message library and custom maps"});
        if (written) run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
        if (!written || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) kit_.clear();
    }
    void SetUp() override {
        if (kit_.empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    }
    // The mission's scenario (its goods, events and the buildings it
    // allows) goes with it: the next test starts from a plain world.
    void TearDown() override {
        g_message_library.clear();
        g_message_queue = MessageQueue{};
        scenario_clear();
        scenario_reset_availability();
        headless_new_world(7);
    }

    static LordRecord& lord() { return g_lords_state.lords[1]; }

    // Places the code's building of lord 1 as the map pointer does, its
    // footprint centred on the pointer's tile (x, y); its slot, 0 when the
    // rules refuse it or the lord cannot pay.
    static int32_t place_at(int32_t code, int32_t x, int32_t y) {
        const int32_t side = footprint_side_of_code(code);
        WorldMap& m = g_world_map;
        m.last_placed = 0;
        if (place_building(1, x - side / 2, y - side / 2, code, side, PLACEMENT_NO_VARIANT) != 0) return 0;
        return g_structure_table.used(m.last_placed) != nullptr ? m.last_placed : 0;
    }
};

// The town a player builds (the whole-program run tests/program/
// village_to_feed.sh clicks the same tiles): the keep, the granary beside
// the keep's stockpile, a second stockpile (the first one's four piles fill
// with the start's wood, stone and wheat, and the flour needs a pile of its
// own), two wheat farms, a mill, three bakeries, two houses and an orchard,
// each placed as soon as the lord can pay for it. The fields give their
// first sheaves in the ninth month, the start's wheat keeps the bakers busy
// before; the bread store reaches 100 and the mission is won in about 16 of
// its 24 months, with every step of the chain at work.
struct Placement {
    int32_t code, x, y;  // the pointer's tile
};
constexpr Placement VILLAGE[] = {
    {BUILD_CODE_KEEP_1, 192, 197},     {BUILD_CODE_GRANARY, 205, 199},    {BUILD_CODE_GOODS_YARD, 201, 203},
    {BUILD_CODE_WHEAT_FARM, 175, 194}, {BUILD_CODE_WHEAT_FARM, 184, 195}, {BUILD_CODE_MILL, 204, 195},
    {BUILD_CODE_BAKER, 206, 205},      {BUILD_CODE_BAKER, 201, 210},      {BUILD_CODE_BAKER, 197, 212},
    {BUILD_CODE_HOUSE, 185, 206},      {BUILD_CODE_HOUSE, 182, 202},      {BUILD_CODE_APPLE_FARM, 213, 196},
};

TEST_F(VillageToFeed, TheBreadChainWinsItInItsTime) {
    headless_new_world(3);
    ASSERT_EQ(headless_start_map((kit_ + "/maps/mission33.map").c_str(), 1, 1), 1);
    headless_run_ticks(1);
    constexpr int32_t MONTH = 800, MONTHS = 24;
    size_t next = 0;
    std::string log;
    int32_t t = 0;
    for (; t < MONTHS * MONTH && lord().outcome == 0; ++t) {
        // The player places the next building once the stores can pay.
        if (next < std::size(VILLAGE) && t % 50 == 0 &&
            place_at(VILLAGE[next].code, VILLAGE[next].x, VILLAGE[next].y) != 0)
            ++next;
        headless_run_ticks(1);
        if (t % MONTH == 0) {
            g_structure_table.recount_lord_goods(1);
            const BreadChainSteps& b = g_bread_chain[1];
            char line[200];
            std::snprintf(
                line, sizeof line, "month %d: bread %d wheat %d flour %d sheaves %lld ground %lld baked %lld\n",
                t / MONTH, lord().goods[GOOD_BREAD], lord().goods[GOOD_WHEAT], lord().goods[GOOD_FLOUR],
                static_cast<long long>(b.sheaves), static_cast<long long>(b.ground), static_cast<long long>(b.baked));
            log += line;
        }
    }
    EXPECT_EQ(next, std::size(VILLAGE)) << log;
    EXPECT_EQ(lord().outcome, 1) << log;
    // Won by the chain: the fields' sheaves, the mill's flour and the
    // bakers' loaves (the 60 loaves of the start being eaten meanwhile).
    const BreadChainSteps& b = g_bread_chain[1];
    EXPECT_GT(b.sheaves, 0) << log;
    EXPECT_GT(b.ground, 8) << log;  // more than the start's wheat
    EXPECT_GE(b.bread_stored, 40) << log;
    EXPECT_GE(t, 8 * MONTH) << log;  // nothing wins it before the bakers work
    std::fprintf(stderr, "won after %d ticks\n%s", t, log.c_str());
}

// The town a player builds first, by the game's own words (the whole-program
// run tests/program/village_obvious_town.sh clicks the same tiles): the keep
// with its own stockpile, the granary, three wheat farms, the mill, two
// bakeries and a house, and the bread kept back from the people (the
// granary's food switch) to fill the store. The start's wood, stone and
// wheat fill the keep's four piles, so the mill's flour would find no pile:
// a month in the bailiff says so, and only then does the player place a
// second stockpile beside the first. The bread chain then wins the mission:
// the 60 loaves of the start and 40 more, five units of flour baked, in
// about 13 of the 24 months.
constexpr Placement FIRST_TOWN[] = {
    {BUILD_CODE_KEEP_1, 192, 197},     {BUILD_CODE_GRANARY, 205, 199},    {BUILD_CODE_WHEAT_FARM, 175, 194},
    {BUILD_CODE_WHEAT_FARM, 184, 195}, {BUILD_CODE_WHEAT_FARM, 213, 196}, {BUILD_CODE_MILL, 204, 195},
    {BUILD_CODE_BAKER, 206, 205},      {BUILD_CODE_BAKER, 201, 210},      {BUILD_CODE_HOUSE, 185, 206},
};
constexpr Placement SECOND_STOCKPILE = {BUILD_CODE_GOODS_YARD, 201, 203};

// The message the speaker box shows, as plain text ("" when none).
std::string shown_message() {
    const MessageQueue& q = g_message_queue;
    std::string said;
    if (q.playing == 0 || q.text == nullptr) return said;
    if (q.narrow_text != 0) return static_cast<const char*>(q.text);
    for (const char16_t* c = static_cast<const char16_t*>(q.text); *c != 0; ++c)
        said += *c < 128 ? static_cast<char>(*c) : '?';
    return said;
}

TEST_F(VillageToFeed, TheTownBuiltFirstIsToldOfTheFlourAndWins) {
    headless_new_world(3);
    std::ifstream file(kit_ + "/valdremark.mlb", std::ios::binary);
    const std::vector<uint8_t> library((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(g_message_library.load_from(library.data(), library.size(), "valdremark.mlb"));
    ASSERT_EQ(headless_start_map((kit_ + "/maps/mission33.map").c_str(), 1, 1), 1);
    headless_run_ticks(1);
    constexpr int32_t MONTH = 800, MONTHS = 24;
    size_t next = 0;
    // The ticks of the game (one ran before the loop) at the bailiff's word and at the second stockpile.
    int32_t told = -1, second = -1;
    std::string log, heard;
    int32_t t = 0;
    for (; t < MONTHS * MONTH && lord().outcome == 0; ++t) {
        if (t % 50 == 0) {
            if (next < std::size(FIRST_TOWN) &&
                place_at(FIRST_TOWN[next].code, FIRST_TOWN[next].x, FIRST_TOWN[next].y) != 0)
                ++next;
            // The stockpile the game asked for, once it has asked.
            if (told >= 0 && second < 0 && place_at(SECOND_STOCKPILE.code, SECOND_STOCKPILE.x, SECOND_STOCKPILE.y) != 0)
                second = t + 1;
        }
        if (next >= 2) lord().granary_switches[0] = 1;  // bread kept back for the store
        headless_run_ticks(1);
        const std::string shown = shown_message();
        if (!shown.empty() && shown != heard) {
            heard = shown;
            log += "tick " + std::to_string(t) + " message: " + shown + "\n";
            if (told < 0 && shown.find("another stockpile") != std::string::npos) told = t + 1;
        }
        if (t % MONTH == 0) {
            g_structure_table.recount_lord_goods(1);
            const BreadChainSteps& b = g_bread_chain[1];
            char line[200];
            std::snprintf(line, sizeof line, "month %d: bread %d wheat %d flour %d ground %lld baked %lld\n", t / MONTH,
                          lord().goods[GOOD_BREAD], lord().goods[GOOD_WHEAT], lord().goods[GOOD_FLOUR],
                          static_cast<long long>(b.ground), static_cast<long long>(b.baked));
            log += line;
        }
    }
    EXPECT_EQ(next, std::size(FIRST_TOWN)) << log;
    // The bailiff's word comes a month in (the first pass of the mission's
    // second month), while the town goes up, and names the remedy.
    EXPECT_GE(told, MONTH) << log;
    EXPECT_LT(told, 2 * MONTH) << log;
    EXPECT_GE(second, told) << log;
    EXPECT_EQ(lord().outcome, 1) << log;
    // Won by the chain: the mill ground more than the start's wheat, the
    // bakers baked the five units that 40 loaves take.
    const BreadChainSteps& b = g_bread_chain[1];
    EXPECT_GT(b.ground, 8) << log;
    EXPECT_GE(b.baked, 5) << log;
    EXPECT_GE(t, 8 * MONTH) << log;  // nothing wins it before the bakers work
    std::fprintf(stderr, "won after %d ticks\n%s", t, log.c_str());
}

}  // namespace
}  // namespace vk
