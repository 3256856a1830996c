// The workers' death animations play their tables as written, each within
// its own frames: the pitchman's 1 to 16 then 16 held, the poleturner's and
// the armourer's 1 to 24, back down to 10 and up to 24, then 24 held, the
// others 1 to 24 then 24 held.
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/people_fixture.h"

#include <vector>

namespace vk {
namespace {

using test::PeopleWorld;

std::vector<int32_t> runs(std::initializer_list<std::array<int32_t, 3>> parts) {
    std::vector<int32_t> e;
    for (const auto& p : parts) {
        const int32_t step = p[0] <= p[1] ? 1 : -1;
        for (int32_t v = p[0];; v += step) {
            for (int32_t k = 0; k < p[2]; ++k) e.push_back(v);
            if (v == p[1]) break;
        }
    }
    return e;
}

struct DeathCase {
    const char* name;
    int32_t type;
    int32_t first, end;  // the frames of death 111: first + entry, and the final frame
    std::vector<int32_t> entries;
};

class DeathTables : public PeopleWorld {};

TEST_F(DeathTables, EachPlaysItsTableWithinItsFrames) {
    const std::vector<DeathCase> cases = {
        // 5.104: a 76-entry table (1 to 16, then 16 held): 256 + entry, end 272.
        {"pitchman", 10, 256, 272, runs({{1, 16, 1}, {16, 16, 60}})},
        // 5.107: a 116-entry table (1 to 24, back down to 10 and up to 24,
        // then 24 held): 680 + entry, end 704 (poleturner); 400, 424 (armourer).
        {"poleturner", 18, 680, 704, runs({{1, 24, 1}, {23, 10, 1}, {11, 24, 1}, {24, 24, 64}})},
        {"armourer", 20, 400, 424, runs({{1, 24, 1}, {23, 10, 1}, {11, 24, 1}, {24, 24, 64}})},
        // 5.102: the 83-entry table (1 to 24, then 24 held): 984 + entry, end 1008.
        {"woodcutter", 3, 984, 1008, runs({{1, 24, 1}, {24, 24, 59}})},
        // 5.106: a 27-entry table (1 to 24, then 24 three more times): 277, 301.
        {"baker", 16, 277, 301, runs({{1, 24, 1}, {24, 24, 3}})},
    };
    for (const DeathCase& k : cases) {
        const int32_t p = spawn(k.type, 150, 150);
        ASSERT_GT(p, 0) << k.name;
        ticks(1);
        Chimp& c = at(p);
        c.ai_status = AI_DEATH_FIRST;
        const int32_t length = static_cast<int32_t>(k.entries.size());
        for (int32_t i = 0; i < length; ++i) {
            c.anim_frame_no = i;
            current_chimp = p;
            chimp_behaviour_table[k.type]();
            ASSERT_EQ(c.ai_status, AI_DEATH_FIRST) << k.name << " entry " << i;
            EXPECT_EQ(c.anim_offset, k.entries[static_cast<size_t>(i)]) << k.name << " entry " << i;
            EXPECT_EQ(c.gfx_no, k.first + k.entries[static_cast<size_t>(i)]) << k.name << " entry " << i;
        }
        c.anim_frame_no = length;
        current_chimp = p;
        chimp_behaviour_table[k.type]();
        EXPECT_EQ(c.gfx_no, k.end) << k.name;
        EXPECT_TRUE(c.ai_status == AI_FADE_OUT || c.status == CHIMP_REMOVED)
            << k.name << ": the table ends after " << length;
        g_chimp_manager.clear_all_chimps();
    }
}

}  // namespace
}  // namespace vk
