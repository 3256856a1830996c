// The data kit's pictures of what the game lays on the map besides people
// and buildings: every frame the game draws from them (the frames each
// object's rules name) is in the kit's collection and is a picture of the
// thing, never the kit's stand-in that shows a frame's own number (a box or
// a figure labelled with it), as a flag over Two Keeps' houses once was.
#include "../platform/sprites/sprite_fixture.h"

#include "platform/sprites/sprite_store.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace vk {
namespace {

struct Drawn {
    const char* collection;
    std::vector<std::pair<int32_t, int32_t>> frames;  // runs of frames, first and last
};

// The frames the game draws, by the rules of each object.
const Drawn DRAWN[] = {
    // The flags' four designs from 1, 33, 65 and 97, each 32 frames of wind.
    {"anim_flags", {{1, 128}}},
    // Heads on stakes: the seven variants a placement picks.
    {"anim_heads", {{1, 7}}},
    // Boiling oil: 8 falling to 16, and its second look 16 later.
    {"oil_dropped", {{8, 16}, {24, 32}}},
    // Smoke: 71 puffs, their masks 80 later.
    {"blast3", {{1, 71}, {81, 151}}},
    // Dust: 8 clouds, their masks 8 later.
    {"puff of smoke", {{1, 16}}},
    // The sea's white caps: 8 steps in 4 shapes.
    {"anim_whitecaps", {{1, 32}}},
    // The killing pit's 8 looks, 4 frames each.
    {"killing_pits", {{1, 32}}},
    // A brazier's 8 flames.
    {"body_brazier", {{1, 8}}},
    // Steam: up to base 11 + 4 and base 15 + 1.
    {"body_steam", {{1, 16}}},
    // Flies: hovering 1-8, arriving and leaving 8-16, their masks 16 later.
    {"body_disease", {{1, 32}}},
    // The flung cow: 12 in flight, 5 landed, the flight's shadows 17 later.
    {"body_missile_cow", {{1, 29}}},
    // A big splash 1-16, a small one 17-24.
    {"body_splash", {{1, 24}}},
    // Gulls: 16 headings of 8, their shadows from 129, resting from 145 and
    // its shadows from 161.
    {"body_seagull", {{1, 176}}},
    // Crows: 16 headings of 12.
    {"body_crow", {{1, 192}}},
    // Arrows and bolts: 16 headings in 9 pitch rows; the engines' stones.
    {"body_missile", {{1, 144}, {161, 184}}},
    {"body_missile_2", {{1, 144}}},
    {"body_missile_fire", {{1, 144}}},
    // Stone chips 1-24 and burning debris 25-32.
    {"rock_chips", {{1, 32}}},
    // Fires.
    {"body_fire", {{1, 64}}},
    {"body_fire2", {{1, 49}}},
    // Health bars 17-27, tile markers 55-62 and their lower halves 63-70,
    // the fear factor's bars 118-238.
    {"floats", {{17, 27}, {55, 70}, {118, 238}}},
    // The buildings' flags.
    {"anim_flag_small", {{1, 32}}},
    // The markers, each 16 frames of the pointer's marker step and their
    // masks 16 later: the pointing arrow 1-32, a chosen group's mark
    // 33-64, the targets to go to 117-148 and to attack 149-180; the hit
    // marks 213-220 with their masks 8 later; the route's waypoints 97-106
    // and the rings around targets 229-244, each masked 16 frames on; the
    // tutorial's hand 261-280; the busy icon 281-312.
    // The map pointer's refusal 65 and its move onto a wall top 181, each
    // masked by the next frame.
    {"floats_new", {{1, 66}, {97, 106}, {113, 182}, {213, 260}, {261, 312}}},
    // The map pointer's attack and its mask; a moat target's marker on its
    // tile and its mask.
    {"cursors", {{32, 33}, {78, 78}, {94, 94}}},
    // The campground's gauge for -50 to +50 (1-101) and its masks 101
    // later; the alert icon's 8 frames (203-210) and their masks.
    {"float_pop_circ", {{1, 218}}},
};

// The kit's 3 x 5 digits (rows top to bottom, bit 2 the left column): the
// stand-in pictures show their frame's number in them.
constexpr uint8_t DIGITS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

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
        std::string out = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/map-objects-kit";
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

class KitMapObjectsArt : public ::testing::Test {
protected:
    void SetUp() override {
        if (kit_folder().empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    }

    bool load(const char* name) {
        std::ifstream in(kit_folder() + "/gm/" + name + ".gm1", std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return !bytes.empty() && fx.store->load_gm1_bytes(list_number(name), bytes.data(), bytes.size(), name);
    }

    // The frame drawn at (100, 100): its pixels, BACKGROUND where it left
    // the surface alone.
    std::vector<uint16_t> pixels(int32_t collection, int32_t frame, int& w, int& h) {
        const Gm1ImageHeader* info = fx.store->image_info(fx.store->image_index(collection, frame));
        w = info != nullptr ? info->width : 0;
        h = info != nullptr ? info->height : 0;
        fx.clear(test::SpriteFixture::BACKGROUND);
        fx.store->draw_target = 0;
        palette_collection = collection;
        palette_lord = 1;
        fx.store->draw_image(collection, frame, 100, 100);
        std::vector<uint16_t> out(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[static_cast<size_t>(y) * w + x] = test::SpriteFixture::back(100 + x, 100 + y);
        return out;
    }

    // True when the picture shows `number` in the 3 x 5 digits, one colour
    // on the digits' set cells and another on their clear ones.
    static bool shows_number(const std::vector<uint16_t>& px, int w, int h, int number) {
        const std::string digits = std::to_string(number);
        const int width = static_cast<int>(digits.size()) * 4 - 1;
        for (int y0 = 0; y0 + 5 <= h; ++y0)
            for (int x0 = 0; x0 + width <= w; ++x0) {
                const uint16_t ink = px[static_cast<size_t>(y0) * w + x0 + (DIGITS[digits[0] - '0'][0] & 4 ? 0 : 1)];
                if (ink == test::SpriteFixture::BACKGROUND) continue;
                bool all = true;
                for (size_t k = 0; k < digits.size() && all; ++k)
                    for (int r = 0; r < 5 && all; ++r)
                        for (int c = 0; c < 3 && all; ++c) {
                            const bool set = (DIGITS[digits[k] - '0'][r] & (4 >> c)) != 0;
                            const uint16_t v = px[static_cast<size_t>(y0 + r) * w + x0 + 4 * static_cast<int>(k) + c];
                            all = set == (v == ink);
                        }
                if (all) return true;
            }
        return false;
    }

    test::SpriteFixture fx{PIXEL_FORMAT_555};
};

// The frames the game draws other frames through: their blue channel is
// the opacity, so they hold nothing but blue; the pictures they shape hold
// other colours.
const Drawn MASKS[] = {
    {"blast3", {{81, 151}}},
    {"puff of smoke", {{9, 16}}},
    {"body_disease", {{17, 32}}},
    {"floats_new",
     {{17, 32},
      {49, 64},
      {66, 66},
      {113, 116},
      {133, 148},
      {165, 180},
      {182, 182},
      {221, 228},
      {245, 260},
      {297, 312}}},
    {"float_pop_circ", {{102, 202}, {211, 218}}},
    {"cursors", {{33, 33}, {94, 94}}},
};
const Drawn SHAPED[] = {
    {"blast3", {{1, 71}}},
    {"puff of smoke", {{1, 8}}},
    {"body_disease", {{1, 16}}},
    {"floats_new", {{1, 16}, {33, 48}, {65, 65}, {97, 106}, {149, 164}, {181, 181}, {213, 220}, {281, 296}}},
    {"float_pop_circ", {{1, 101}, {203, 210}}},
    {"cursors", {{32, 32}, {78, 78}}},
};

TEST_F(KitMapObjectsArt, MasksHoldOnlyBlueAndThePicturesTheyShapeOtherColours) {
    for (const bool mask : {true, false})
        for (const Drawn& d : mask ? std::span<const Drawn>(MASKS) : std::span<const Drawn>(SHAPED)) {
            ASSERT_TRUE(load(d.collection)) << d.collection;
            const int32_t n = list_number(d.collection);
            for (const auto& [first, last] : d.frames)
                for (int32_t f = first; f <= last; ++f) {
                    int w = 0, h = 0;
                    const std::vector<uint16_t> px = pixels(n, f, w, h);
                    int blue_only = 0, other = 0;
                    for (uint16_t v : px) {
                        if (v == test::SpriteFixture::BACKGROUND) continue;
                        ((v & 0x7fe0) == 0 ? blue_only : other) += 1;
                    }
                    if (mask) {
                        EXPECT_GT(blue_only, 0) << d.collection << " mask " << f;
                        EXPECT_EQ(other, 0) << d.collection << " mask " << f;
                    } else {
                        EXPECT_GT(other, 0) << d.collection << " picture " << f;
                    }
                }
        }
}

// The map pointer's refusal (frame 65 of floats_new) is red at its heart:
// a ring struck through, red on most of the pixels it covers, not a marker
// of some other meaning; its attack (frame 32 of the cursors) carries a red
// ring too, and the two differ.
TEST_F(KitMapObjectsArt, ThePointersRefusalIsARedSignAndDiffersFromItsAttack) {
    ASSERT_TRUE(load("floats_new"));
    ASSERT_TRUE(load("cursors"));
    const auto reds = [](const std::vector<uint16_t>& px, int& drawn) {
        int n = 0;
        drawn = 0;
        for (uint16_t v : px) {
            if (v == test::SpriteFixture::BACKGROUND) continue;
            ++drawn;
            const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            if (r >= 24 && g <= 8 && b <= 8) ++n;
        }
        return n;
    };
    int w = 0, h = 0, drawn = 0;
    const std::vector<uint16_t> refused = pixels(list_number("floats_new"), 65, w, h);
    EXPECT_GT(2 * reds(refused, drawn), drawn) << "the refusal is mostly red";
    EXPECT_GE(w, 16);
    EXPECT_GE(h, 16);
    const std::vector<uint16_t> attack = pixels(list_number("cursors"), 32, w, h);
    EXPECT_GT(reds(attack, drawn), 0);
    EXPECT_NE(attack, refused);
}

TEST_F(KitMapObjectsArt, EveryFrameTheGameDrawsIsInTheKitAndShowsNoFrameNumber) {
    for (const Drawn& d : DRAWN) {
        ASSERT_TRUE(load(d.collection)) << d.collection;
        const int32_t n = list_number(d.collection);
        const int32_t count = static_cast<int32_t>(fx.store->collections[n].image_count);
        for (const auto& [first, last] : d.frames)
            for (int32_t f = first; f <= last; ++f) {
                ASSERT_LE(f, count) << d.collection << " has no frame " << f;
                int w = 0, h = 0;
                const std::vector<uint16_t> px = pixels(n, f, w, h);
                EXPECT_FALSE(shows_number(px, w, h, f)) << d.collection << " frame " << f << " is a numbered stand-in";
            }
    }
}

}  // namespace
}  // namespace vk
