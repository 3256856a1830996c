// The states in which a worker marks himself for the visits of the lord,
// the lady and the jester (`Chimp.visit_kind` 1 on each of their ticks).
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/people_fixture.h"
#include "people/workers/job_cycle.h"

#include <vector>

namespace vk {
namespace {

using test::PeopleWorld;

struct Visitable {
    const char* name;
    int32_t type;
    std::vector<int32_t> states;
};

// The list as the job cycle gives it: woodcutter 7 and 10; fletcher 4, 5, 6
// and 8; hunter 4 and 7; quarry grunt 1, 2 and 7; pitchman 5; wheat farmer
// 1 and 9; hops farmer 1 and 7; apple farmer 1 and 6; cattle farmer 1 and
// 4; miller 1; baker 1 and 5; brewer 1, 5, 6 and 7; poleturner 1, 5, 6 and
// 7; blacksmith 1, 5, 6 and 7; armourer 1, 5, 6, 7 and 9; tanner 1, 5, 6 and
// 9. The peasant, the quarry mason and the ox never.
const Visitable VISITABLE[] = {
    {"woodcutter", 3, {7, 10}},    {"fletcher", 4, {4, 5, 6, 8}},      {"hunter", 6, {4, 7}},
    {"quarry mason", 7, {}},       {"quarry grunt", 8, {1, 2, 7}},     {"ox", 9, {}},
    {"pitchman", 10, {5}},         {"wheat farmer", 11, {1, 9}},       {"hops farmer", 12, {1, 7}},
    {"apple farmer", 13, {1, 6}},  {"cattle farmer", 14, {1, 4}},      {"miller", 15, {1}},
    {"baker", 16, {1, 5}},         {"brewer", 17, {1, 5, 6, 7}},       {"poleturner", 18, {1, 5, 6, 7}},
    {"blacksmith", 19, {1, 5, 6, 7}}, {"armourer", 20, {1, 5, 6, 7, 9}}, {"tanner", 21, {1, 5, 6, 9}},
    {"peasant", 1, {}},
};

bool listed(const Visitable& v, int32_t state) {
    for (const int32_t s : v.states)
        if (s == state) return true;
    return false;
}

class Visits : public PeopleWorld {};

TEST_F(Visits, EachWorkerMarksHimselfInHisVisitableStatesOnly) {
    for (const Visitable& v : VISITABLE)
        for (int32_t state = 0; state <= 15; ++state)
            EXPECT_EQ(worker_visitable(v.type, state), listed(v, state)) << v.name << " state " << state;
}

// Each behaviour marks itself on its tick, whatever it then does in it.
TEST_F(Visits, TheBehavioursMarkOnTheirTick) {
    for (const Visitable& v : VISITABLE) {
        if (v.states.empty()) continue;
        const int32_t p = spawn(v.type, 150, 150);
        ASSERT_GT(p, 0) << v.name;
        ticks(1);
        for (const int32_t state : v.states) {
            at(p).ai_status = static_cast<int16_t>(state);
            at(p).visit_kind = 0;
            current_chimp = p;
            chimp_behaviour_table[v.type]();
            EXPECT_EQ(at(p).visit_kind, 1) << v.name << " state " << state;
        }
        g_chimp_manager.clear_all_chimps();
    }
}

}  // namespace
}  // namespace vk
